// CAnalysis: how segmentation turns a phrase's candidate rows into
// answers: the B answer and the B candidates of a slot, the route for the
// next clause after an output, the clause of an unregistered word, the
// context of the first clause taken from a pre-confirmed clause, and the
// dependency code and route class of an answer.
#include <cstring>
#include <functional>

#include "ce/convert_engine.h"
#include "ce/header/pre_kaku.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cat_tng.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/sep_symbols.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_match.h"
#include "common/hinsi_view.h"

using namespace yomi;

namespace {

constexpr DWORD kPlainWord = 0x80000000u;
constexpr short kLiterary = 0x2000;

// The slot of a route where its alternative lies (0 to 3).
int Alternative(short slot) { return slot % kRouteSlots; }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The phrase-table row that a co-occurrence result's candidate was made
// from. A row answer's candidate is the table's row itself, a 63-byte
// record that the result names through a KHSUB pointer: its bytes 40-41
// are the row's own parse state, not a row number. Any other candidate is
// a record that carries its row number there. -1: no row.
int HeldRowNo(const void* held, const KHTBL* table) {
  if (held == nullptr) return -1;
  const BYTE* p = static_cast<const BYTE*>(held);
  const BYTE* first = reinterpret_cast<const BYTE*>(table);
  const std::less<const BYTE*> before;
  if (table != nullptr && !before(p, first) && before(p, first + kKhTblRows * sizeof(KHTBL))) {
    const size_t at = static_cast<size_t>(p - first);
    return at % sizeof(KHTBL) == 0 ? static_cast<int>(at / sizeof(KHTBL)) : -1;
  }
  WORD row = 0;
  std::memcpy(&row, p + sizeof(CKohoCommon), sizeof row);  // KHSUB::wRowNo
  return row;
}

}  // namespace

// ---- B answers and candidates -------------------------------------------------

void CAnalysis::SepGetAnsB(short slot, short src) {
  if (!SlotOkIndex(slot) || m_pKhTbl == nullptr) return;
  KHSUB& b = m_aAnsB[slot];
  TANGO_INF& word = m_aTangoB[slot];
  const CKohoCommon* row = nullptr;
  WORD rowNo = 0;
  const BYTE* vec = nullptr;
  BYTE koyu = 0;
  if (Alternative(slot) == 0 || Alternative(slot) == 3) {
    // From the row answer of slot src, with its word.
    row = SlotOkIndex(src) ? GetAns(ANS_ROW, src) : nullptr;
    if (row == nullptr) return;
    rowNo = static_cast<WORD>(m_nAnsRow[src]);
    word = m_aTangoKh[src];
    vec = m_aHinVecRow[src];
    koyu = m_byKoyuNot[src];
  } else {
    // From row src of the phrase just analysed, with the current word.
    if (src < 0 || src >= kKhTblRows) return;
    row = &m_pKhTbl[src];
    rowNo = static_cast<WORD>(src);
    TakeCurrentWord(word);
    vec = m_byAnsHit;
    koyu = m_byHitKoyu;
  }
  std::memcpy(b.Bytes(), row->Bytes(), sizeof(CKohoCommon));
  b.wRowNo = rowNo;
  std::memcpy(b.abyHinsi, vec, kHinVecLen);
  if (IsHinKoyuAll(vec)) HinsiView(b.abyHinsi).Row2() = koyu;
  b.byKakari = SepGetAnsKakari(&b);
}

void CAnalysis::SepGetKohoB(short slot, short src) {
  if (!SlotOkIndex(slot) || m_pKhTbl == nullptr) return;
  BYTE list[kKohoRowCount];
  std::memset(list, kNoRow, sizeof list);
  if (Alternative(slot) == 0 || Alternative(slot) == 3) {
    if (!SlotOkIndex(src)) return;
    std::memcpy(list, m_byKohoRow[src], sizeof list);
  } else {
    const int n = m_nKohoListCnt < kKohoRowCount ? m_nKohoListCnt : kKohoRowCount;
    if (n > 0) std::memcpy(list, m_byKohoList, n);
  }
  // The row that a co-occurrence match chose leads the list; its word slot
  // then names the B candidate made from it.
  CAT_KH* cat = slot == m_nRouteSlot[0] ? GetCat(ANS_B, slot) : nullptr;
  if (cat != nullptr && (cat->nKind == 0 || cat->pTng == nullptr)) cat = nullptr;
  const int heldRow = cat != nullptr ? HeldRowNo(cat->pTng->pKhsub, m_pKhTbl) : -1;
  if (cat != nullptr) {
    const CAT_KH* first = GetCat(ANS_B, 0);
    const int lead = slot == 4 && first != nullptr && first->nKind != 0 ? 1 : 0;
    for (int i = 1; heldRow >= 0 && i < kKohoRowCount && list[i] != kNoRow; ++i) {
      if (list[i] != heldRow) continue;
      const BYTE r = list[i];
      list[i] = list[lead];
      list[lead] = r;
      break;
    }
  }
  const BYTE bLen = m_aAnsB[slot].realln;
  const WORD answerRow = m_aAnsB[slot].wRowNo;
  int k = 0;
  int heldAt = -1;  // the B candidate that stands for the chosen row
  for (int e = 0; e < kKohoBCount - 1 && list[e] != kNoRow; ++e) {
    const KHTBL& row = m_pKhTbl[list[e]];
    const BYTE* v = row.abyHinsi;
    if (row.realln != bLen || (v[13] == 0 && v[14] == 8 && v[15] == 0 && v[16] == 0)) continue;
    // A row whose last ancillary word may not end a phrase (the copula's
    // な that asks for の: 刃 + な of はな) is no other reading of the clause,
    // as the candidate list leaves it out: only the pick's own row may
    // end so, where nothing else reads the stretch.
    if (list[e] != answerRow && row.byFuzoCnt > 0 && (row.abyFuzoEnd[0] & kFuzoNoPhraseEnd))
      continue;
    if (k > 0) {
      const KHSUB& p = m_aKohoB[slot][k - 1];
      // The numeral, prefix, word and ending ends and the vector's bytes 12
      // to 18 alike.
      if (row.bySuusiLen == p.bySuusiLen && row.bySettouLen == p.bySettouLen &&
          row.byStemEnd == p.byStemEnd && row.byGobiEnd == p.byGobiEnd &&
          std::memcmp(row.abyHinsi + 12, p.abyHinsi + 12, 7) == 0) {
        // The same cut as the candidate before: that one stands for it.
        if (list[e] == heldRow && heldAt < 0) heldAt = k - 1;
        continue;
      }
    }
    if (list[e] == heldRow && heldAt < 0) heldAt = k;
    KHSUB& cand = m_aKohoB[slot][k++];
    std::memcpy(cand.Bytes(), row.Bytes(), sizeof(CKohoCommon));
    cand.wRowNo = list[e];
    cand.byKakari = 0;
  }
  if (cat != nullptr) {
    if (heldAt >= 0) {
      cat->pTng->pKhsub = &m_aKohoB[slot][heldAt];
    } else {
      // The chosen row made no candidate of the clause (another length):
      // its word cannot be put in with another candidate's cut, whose
      // reading it does not cover, so the clause keeps its own answer.
      m_aCatTng.Release(&cat->pTng);
      *cat = CAT_KH{};
    }
  }
  if (k < kKohoBCount) m_aKohoB[slot][k] = KHSUB{};
}

// ---- The route for the next clause ----------------------------------------------

// The clause of `slot` may not be cut shorter: it ends the reading, ends
// in punctuation, stands before a bracket, a sign or a digit, or ends in
// ｦ outside the literary style (the last three only outside the
// compound-word mode).
bool CAnalysis::SepGetMainBStops(short slot, bool compound) {
  const KHSUB& b = m_aAnsB[slot];
  const int start = GetKnblst(slot);
  const int end = start + b.realln;
  if (end >= m_nYomiLen) return true;
  for (short s : {short{0}, short{4}}) {
    if (s > slot) continue;
    const int len = m_aAnsB[s].realln;
    const int last = GetKnblst(s) + len - 1;
    if (len > 0 && last >= 0 && last < m_nYomiLen &&
        (IsPunctuation(m_pYomi[last]) || m_pYomi[last] == ' '))
      return true;
  }
  if (compound) return false;
  const unsigned char next = m_pYomi[end];
  if (OneOf(next, {'(', '{', '[', kOpenKagi, ')', '}', ']', kCloseKagi, '"', '\'', '?', '!',
                   kNakaguro}) ||
      IsDigit(next))
    return true;
  if (b.realln > 0 && m_pYomi[end - 1] == kWo && !(Style() & kLiterary)) return true;
  return SepSpdChkTable(pucSepGetChkSpdData, static_cast<short>(start)) == b.realln;
}

void CAnalysis::SepGetMainB(short slot, short levels) {
  if (m_pYomi == nullptr || !SlotOkIndex(slot)) return;
  const short r0 = m_nRouteSlot[0];
  if (!SlotOkIndex(r0)) return;
  SepGetAnsB(r0, slot);
  SepGetKohoB(r0, slot);
  SetTangoTotalHinInfo(ANS_B, r0);
  m_nRouteSlot[3] = static_cast<SHORT>(r0 + 3);
  const short u = m_nRouteSlot[3];
  if (GetAns(ANS_ROW, u) != nullptr && slot == m_nUraSrc[u / kRouteSlots]) {
    SepGetAnsB(u, u);
    SepGetKohoB(u, u);
    SetTangoTotalHinInfo(ANS_B, u);
  }
  const bool compound = m_pEngine != nullptr && m_pEngine->HenMode == 1;
  int notation = 0;
  while (notation < kHyokiMax && m_aTangoB[0].wzHyoki[notation] != 0) ++notation;
  const bool plus = SepSelChkBunsetuPlus(ANS_B, -1) != 0 || (r0 == 4 && notation > 2);
  if (!plus && SepGetMainBStops(r0, compound)) return;
  const short restart = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  if (GetKnblst(r0) + m_aAnsB[r0].realln - 1 < restart) return;

  // The first alternative: a shorter pick from the same rows.
  ParaInit(1);
  const short r1 = m_nRouteSlot[1];
  const short r = ParaUraGet(levels, r1, 0);
  if (r == -1) return;
  SepGetAnsB(r1, r);
  SepGetKohoB(r1, r);
  SetTangoTotalHinInfo(ANS_B, r1);

  // The second alternative, with the length the rule tables give. Where
  // they name none, the next shorter pick is tried: the longest words need
  // not be the right cut (浅尾|着て against 朝|起きて), and the selection
  // weighs paths by how far their clauses reach, so the shorter clause wins
  // only where the clauses after it read the rest as far or better.
  short t = 0;
  bool nextShorter = false;
  if (!compound) {
    if (!plus) {
      const KHSUB& b1 = m_aAnsB[r1];
      const int end = GetKnblst(r1) + b1.realln;
      if (SepSpdChkTable(pucSepGetChkSpdData, GetKnblst(r1)) == b1.realln) return;
      if (b1.realln > 0 && end - 1 < m_nYomiLen && m_pYomi[end - 1] == kWo &&
          !(Style() & kLiterary))
        return;
    }
    t = SepSpdUra2Chk(static_cast<short>(m_nRouteSlot[2] / kRouteSlots));
    const short made = SepSpdUra2Make(m_nRouteSlot[2]);
    if (t == 0) t = made;
    nextShorter = t == 0;
  }
  const short r2slot = m_nRouteSlot[2];
  m_nNextShorter[r2slot] = nextShorter ? 1 : 0;
  const short r2 = ParaUraGet(levels, r2slot, static_cast<short>(t % 10));
  if (r2 == -1 || r2 >= kKhTblRows) return;
  if (r2slot == 6 && !compound &&
      !(GetYomiLen(ANS_A, 4) + m_pKhTbl[r2].realln > GetYomiLen(ANS_A, 0)))
    return;
  SepGetAnsB(r2slot, r2);
  SepGetKohoB(r2slot, r2);
  SetTangoTotalHinInfo(ANS_B, r2slot);
}

// ---- Unregistered words -----------------------------------------------------------

void CAnalysis::SepGetMitHyoki() {
  const short r0 = m_nRouteSlot[0];
  if (!SlotOkIndex(r0) || m_pYomi == nullptr) return;
  KHSUB& b = m_aAnsB[r0];
  TANGO_INF& word = m_aTangoB[r0];
  word.wzHyoki[0] = 0;
  const int start = GetKnblst(r0);
  short n = m_nMitorokuLen;
  if (n <= 0 || start + n > m_nYomiLen) return;
  // A final punctuation code typed as such is not part of the word.
  short dropped = 0;
  const int last = start + n - 1;
  if (n >= 2 && IsPunctuation(m_pYomi[last]) &&
      !(m_pYomiAtr != nullptr && (m_pYomiAtr[last] & 0x10))) {
    --n;
    dropped = 1;
    m_nMitorokuLen = n;
  }
  Yomi2Hyoki(m_pYomi + start, static_cast<unsigned short>(n), word.wzHyoki, kHyokiMax, 0, 1,
             m_pYomiAtr != nullptr ? m_pYomiAtr + start : nullptr);
  if (b.byState == KHSTATE_FREE) b.byState = KHSTATE_CLOSED;
  b.byStemEnd = static_cast<BYTE>(n);
  b.byGobiEnd = static_cast<BYTE>(n);
  b.realln = static_cast<BYTE>(n + dropped);
  word.byHyokiKind = 0;
  word.dwInfo = kPlainWord;
  word.nImiCount = 0;
  word.data.clear();
  word.byTotalHin = 0;
}

// ---- The first clause's context from a pre-confirmed clause -------------------------

void CAnalysis::SepGetMainP() {
  if (m_pEngine == nullptr) return;
  CConvertEngine& ce = *m_pEngine;
  const short first = ce.PreKakuKind(0), second = ce.PreKakuKind(1);
  m_pPreKaku = second != 0 ? &ce.m_PreKaku[1] : first != 0 ? &ce.m_PreKaku[0] : nullptr;
  if (second == 2) return;
  const short r0 = m_nRouteSlot[0];
  if (second == 1 || first == 1) {
    m_nCatSelState = 0x1014;
    SepGetYomiP();
    if (second != 1 && SlotOkIndex(r0)) {
      BYTE dep = ce.m_byPreKakuDep[0];
      const BYTE cls = ce.m_byPreKakuDep[1];
      if (dep == 4 || dep == 6 || dep == 0x16) dep = 0;
      m_aAnsB[r0].byKakari = dep;
      m_aAnsB[r0].byKind = cls;
      m_AnsSp.byKakari = dep;
      m_AnsSp.byKind = cls;
    }
  } else if (first == 2) {
    SepGetKakariP();
  }
}

void CAnalysis::SepGetYomiP() {
  SepInitP();
  if (m_pPreKaku == nullptr) return;
  PRE_KAKU& rec = *m_pPreKaku;
  const int len = rec.byYomiLen < kPreKakuYomiMax ? rec.byYomiLen : kPreKakuYomiMax;
  m_AnsSp.byState = KHSTATE_CLOSED;
  m_AnsSp.realln = static_cast<BYTE>(len);
  const int stem = len - rec.byFuzoLen > 0 ? len - rec.byFuzoLen : 0;
  m_AnsSp.byStemEnd = static_cast<BYTE>(stem);
  m_AnsSp.byGobiEnd = static_cast<BYTE>(stem);
  if (len < kPreKakuYomiMax) rec.abyYomi[len] = 0;
  std::memcpy(m_AnsSp.abyHinsi, rec.abyHinsi, kAnsHinVecLen);
  TANGO_INF& word = m_TangoSp;
  word.dwInfo = rec.dwInfo;
  int units = rec.byHyokiLen / 2;
  if (units > kHyokiMax) units = kHyokiMax;
  std::memcpy(word.wzHyoki, rec.wzHyoki, units * sizeof(WCHAR));
  word.wzHyoki[units] = 0;
  word.nImiCount = 0;
  word.data.clear();
  SetTangoTotalHinInfo(ANS_SP, 0);
}

void CAnalysis::SepGetKakariP() {
  const short r0 = m_nRouteSlot[0];
  if (m_pPreKaku == nullptr || !SlotOkIndex(r0)) return;
  const int len = m_pPreKaku->byYomiLen;
  if (len > 0 && len <= kPreKakuYomiMax && IsDigit(m_pPreKaku->abyYomi[len - 1])) {
    m_aAnsB[r0].byKakari = 0x10;
    m_aAnsB[r0].byKind = 0x80;
  }
}

// ---- Dependency code and route class -------------------------------------------------

BYTE CAnalysis::SepGetAnsKakari(KHSUB* ans) {
  if (ans == nullptr) return 0;
  const BYTE* V = ans->abyHinsi;
  const BYTE c = ans->abyFuzoClass[0];
  const int n = ans->realln, f = ans->byGobiEnd;
  const bool content = V[13] != 0 || (V[14] & (0x80 | 0x01 | 0x7C));
  if (n == f && content) {
    if (V[14] & 0x40) return 8;
    if (V[14] & 0x30) return 1;
    if (V[14] & 0x08) return 0x20;
    if (V[13] & 0x03) return 5;
    if (V[13] & 0xC0) return (V[0] & 0x08) ? 0x14 : 4;
    if (V[13] & 0x20) return 0x10;
    if (V[14] & 0x80) return 2;
    if (V[13] & 0x0C) {
      return (V[13] & 0x04) && (ans->bySuusiLen != 0 || !(V[13] & 0x08) || (V[9] & 0x04)) ? 0x16 : 6;
    }
    if (V[14] & 0x01) return c == 1 ? 1 : c == 0x10 ? 8 : c == 0x40 ? 2 : 0;
    return 0;
  }
  if (!(c & 0x01)) {
    if (c & 0x10) return 8;
    if ((V[14] & 0x80) && (c & 0x40) && n - f == 1) return 2;
    if (n == f && (c & 0x40)) return 2;
    return c == 10 ? 2 : 0;
  }
  if ((c & 0x81) == 0x81) return 3;
  if ((c & 0x41) == 0x41) return 8;
  if (c & 0x30) return 2;
  if ((c & 0x09) == 0x09 && (V[13] & 0xCC) && n - f == 1) return 7;
  if ((c & 0x05) == 0x05 && ((V[15] & 0xFF) || (V[16] & 0xFB) || (V[14] & 0x02))) return 9;
  return 0;
}

BYTE CAnalysis::SepGetAnsRoute(KHSUB* ans) {
  if (ans == nullptr) return 0x40;
  const BYTE* V = ans->abyHinsi;
  if ((V[15] & 0xFF) || (V[16] & 0xFB) || (V[14] & 0x02)) return 0x20;
  if (V[13] & (0xCC | 0x20)) return 0x80;
  if ((V[14] & 0x01) && ans->byKakari == 2) return 0x80;
  return (V[14] & 0x80) ? 0x80 : 0x40;
}
