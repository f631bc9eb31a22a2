// CAgnCat: applying a re-analysis match to the clauses of the current
// input: the new notation, the word information, the deciding pair in the
// engine's pair pool, and the exchange of first and second candidates.
// A change that does not fit is refused with nothing touched.
#include <algorithm>
#include <cstring>
#include <utility>

#include "ce/convert_engine.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cat_kh.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/khsub.h"
#include "ce/naka/kyo_tbl.h"
#include "ce/naka/siji.h"
#include "common/hinsi_view.h"
#include "common/text_units.h"

namespace {

// The two Main methods answer with these codes, while the clause-level helpers below answer 1 or
// 0, so a helper's refusal has to be mapped to 2 by its caller.
constexpr short kChanged = 1;
constexpr short kUnchanged = 2;
// Values of the analyser's m_nCatKh1Mode and m_nCatKh2Mode. A fixed side keeps its word and can at
// most have its dependency distance recorded; a free side may be rewritten.
constexpr short kSideFixed = 1;
constexpr short kSideFree = 2;
constexpr WCHAR kPlus = 0xFF0B;  // ＋, between the two case words of a predicate's partner

}  // namespace

// The notation of a co-occurrence row, bounded by the data area.
short CAgnCat::AgnRowNotation(const CAnalysis* a, const KYO_TBL& row, WCHAR* out) {
  // The start is a byte offset but the length counts units, hence n * 2 in the bound. A row that
  // would run past the data area gives an empty notation instead of a cut one, and out needs room
  // for kHyokiMax units plus the terminator.
  int n = std::clamp<int>(row.nHyokiLen, 0, kHyokiMax);
  if (a->m_pCatBufL == nullptr || row.wHyokiStart + n * 2 > kCatBufLSize) n = 0;
  if (n > 0) std::memcpy(out, a->m_pCatBufL + row.wHyokiStart, n * sizeof(WCHAR));
  out[n] = 0;
  return static_cast<short>(n);
}

// The user cancelled the pair of these two notations, in either order.
bool CAgnCat::AgnPairCancelled(CAnalysis* a, WCHAR* x, WCHAR* y) {
  return a->GetCatCancel(x, y, 1) || a->GetCatCancel(x, y, 2) || a->GetCatCancel(y, x, 1) ||
         a->GetCatCancel(y, x, 2);
}

// Rates the match in m_nCatResult, fills one word slot per side from the two matched rows, then
// lets each side change its clause on its own. The result level is written before the clauses are
// tried, so it stands even when both of them refuse.
short CAgnCat::AgnChgKkrMain() {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr || a->m_pCatWork == nullptr || a->m_nKyoRow1 < 0 || a->m_nKyoRow1 >= kKyoBufRows ||
      a->m_nKyoRow2 < 0 || a->m_nKyoRow2 >= kKyoBufRows)
    return kUnchanged;
  const KYO_TBL& d = a->m_pKyoBuf[a->m_nKyoRow1];
  const KYO_TBL& g = a->m_pKyoBuf[a->m_nKyoRow2];
  // A second candidate that the dependent's word class marks as a bound
  // form is not taken.
  if (m_sKakariMode == 2 && HinsiView(d.abyHin).ProperKind() > 1 &&
      (HinsiView(d.abyHin).NounClass() & hinbit::kNoun))
    return kUnchanged;
  switch (a->m_nCatMatLevel) {
    case 3: {
      WCHAR x[kHyokiUnits], y[kHyokiUnits];
      AgnRowNotation(a, d, x);
      AgnRowNotation(a, g, y);
      // A cancelled pair drops from level 3 to level 2. If an earlier match already left a result,
      // the method leaves here, before either slot is filled.
      if (AgnPairCancelled(a, x, y)) {
        // A cancelled learned pair counts as a stored one, and only when
        // nothing matched before.
        if (a->m_nCatResult != 0) return kUnchanged;
        a->m_nCatResult = 2;
      } else {
        a->m_nCatResult = 3;
      }
      break;
    }
    case 2:
      a->m_nCatResult = 2;
      break;
    case 1:
      a->m_nCatResult = 1;
      break;
    default:
      break;
  }
  CCatTng* first = a->m_pCatKh1 != nullptr ? a->m_pCatKh1->pTng : nullptr;
  CCatTng* second = a->m_pCatKh2 != nullptr ? a->m_pCatKh2->pTng : nullptr;
  if (first == nullptr || second == nullptr || a->m_pCatMng1 == nullptr || a->m_pCatMng2 == nullptr)
    return kUnchanged;
  // The rows are passed in opposite order, so each slot holds its own side's word first and the
  // other side's notation as its partner.
  a->CatGetKyoTbl2CatKh(first, &d, &g);
  a->CatGetKyoTbl2CatKh(second, &g, &d);
  const short r1 = AgnChgKakari(m_sKakari, m_sUke, m_pKakariYomi, m_pKakariAttr, a->m_pCatMng1->pKoho,
                                first, m_sKakariMode);
  // Both calls are made before the results are combined; joining them directly with || would skip
  // the governing clause whenever the dependent one had changed.
  const short r2 =
      AgnChgUke(m_sKakari, m_sUke, m_pUkeYomi, m_pUkeAttr, a->m_pCatMng2->pKoho, second, m_sUkeMode);
  return r1 == 1 || r2 == 1 ? kChanged : kUnchanged;
}

// Applies a case match of three rows: the two case words come from the analyser's current rows and
// the predicate from m_sKakuTblNo. Every row and slot is checked before the first one is filled,
// and each clause is then changed independently, so one refusal does not stop the others.
short CAgnCat::AgnChgKakuMain() {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr || a->m_pCatWork == nullptr || m_pKakuTng == nullptr || a->m_pCatKh1 == nullptr ||
      a->m_pCatKh2 == nullptr || a->m_pCatMng1 == nullptr || a->m_pCatMng2 == nullptr)
    return kUnchanged;
  const auto row = [&](short r) { return r >= 0 && r < kKyoBufRows ? &a->m_pKyoBuf[r] : nullptr; };
  const KYO_TBL* x = row(a->m_nKyoRow1);
  const KYO_TBL* y = row(a->m_nKyoRow2);
  const KYO_TBL* p = row(m_sKakuTblNo);
  CCatTng* s1 = a->m_pCatKh1->pTng;
  CCatTng* s2 = a->m_pCatKh2->pTng;
  CCatTng* s3 = m_pKakuTng->pTng;
  if (x == nullptr || y == nullptr || p == nullptr || s1 == nullptr || s2 == nullptr || s3 == nullptr)
    return kUnchanged;
  a->CatGetKyoTbl2CatKh(s1, x, p);
  a->CatGetKyoTbl2CatKh(s2, y, p);
  // The predicate is first paired with Y alone. That partner is replaced below by the joined
  // notation and stays as it is when the joined one would be too long.
  a->CatGetKyoTbl2CatKh(s3, p, y);
  // The predicate's partner names both case words, the lower one first.
  const short nx = quibtext::UnitLength(s1->tango.wzHyoki, kHyokiMax);
  const short ny = quibtext::UnitLength(s2->tango.wzHyoki, kHyokiMax);
  // The 2 covers the plus sign and the terminator, so the two words may have 98 units together.
  // With 3 and 4 units the plus goes to index 3 and the terminator to index 8.
  if (nx + ny + 2 <= kClauseUnits) {
    const WCHAR* lo = s1->tango.wzHyoki;
    const WCHAR* hi = s2->tango.wzHyoki;
    short nlo = nx, nhi = ny;
    // Ordering by code unit makes the joined partner the same whichever of the two words was
    // matched as X.
    if (std::lexicographical_compare(hi, hi + ny, lo, lo + nx)) {
      std::swap(lo, hi);
      std::swap(nlo, nhi);
    }
    WCHAR* out = s3->wzHyoki2;
    std::memcpy(out, lo, nlo * sizeof(WCHAR));
    out[nlo] = kPlus;
    std::memcpy(out + nlo + 1, hi, nhi * sizeof(WCHAR));
    out[nlo + 1 + nhi] = 0;
  }
  short result = kUnchanged;
  // A case word is rewritten only from the first changeable clause on, and not when it is the
  // clause the running resolver is working on.
  const auto own = [&](short i) { return i >= m_sCnvTop && !(m_pSiji != nullptr && m_pSiji->m_bRunning &&
                                                             i == m_pSiji->m_sSijiPos); };
  if (own(m_sKakuX)) {
    // The mode must be freed first, because AgnChgKakari returns without changing the word when
    // the side is fixed.
    a->m_nCatKh1Mode = kSideFree;
    if (AgnChgKakari(m_sKakuX, m_sUke, m_pKakariYomi, m_pKakariAttr, a->m_pCatMng1->pKoho, s1,
                     m_sKakuModeX) == 1)
      result = kChanged;
  }
  if (own(m_sKakuY)) {
    a->m_nCatKh1Mode = kSideFree;
    // In this pass Y uses the governing side's reading, attributes and answer record, since the
    // dependent side's hold X. The predicate has its own set in the m_pKaku members.
    if (AgnChgKakari(m_sKakuY, m_sUke, m_pUkeYomi, m_pUkeAttr, a->m_pCatMng2->pKoho, s2, m_sKakuModeY) ==
        1)
      result = kChanged;
  }
  a->m_nCatKh2Mode = kSideFree;
  // The distance handed over for the predicate is counted from Y, not from X.
  if (AgnChgUke(m_sKakuY, m_sUke, m_pKakuYomi, m_pKakuAttr, m_pKakuKhsub, s3, m_sUkeMode) == 1)
    result = kChanged;
  return result;
}

short CAgnCat::AgnChgKakari(short kakari, short uke, unsigned char* reading, unsigned char* attributes,
                            KHSUB* khsub, CCatTng* slot, short mode) {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr || slot == nullptr || kakari < 0 || kakari >= kBunInfo) return 0;
  // A fixed dependent keeps its word, but the dependency pass still needs the link: clause 2
  // depending on clause 5 stores 3. The answer is 0 because no notation changed.
  if (a->m_nCatKh1Mode == kSideFixed) {
    if (a->m_nCatPass == CAnalysis::kPassKakari)
      m_aBunInfo[kakari].byKkrDist = static_cast<BYTE>(uke - kakari);
    return 0;
  }
  return AgnChgSide(kakari, static_cast<BYTE>(uke - kakari), reading, attributes, khsub, slot, mode);
}

short CAgnCat::AgnChgUke(short kakari, short uke, unsigned char* reading, unsigned char* attributes,
                         KHSUB* khsub, CCatTng* slot, short mode) {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr || slot == nullptr || uke < 0 || uke >= kBunInfo) return 0;
  const bool resolving = m_pSiji != nullptr && m_pSiji->m_bRunning != 0;
  // While the resolver runs, both of its calls must succeed before anything is recorded, even the
  // distance. The second works on the partner notation, so it has to come before AgnChgSide
  // measures and stores that notation.
  if (resolving &&
      (!m_pSiji->CheckRentaiKeitai(slot->abyHin) || !m_pSiji->InsertSharpInHyoki(slot->wzHyoki2)))
    return 0;
  if (a->m_nCatKh2Mode == kSideFixed) {
    if (a->m_nCatPass == CAnalysis::kPassKakari) m_aBunInfo[uke].byKkrDist = static_cast<BYTE>(uke - kakari);
    return 0;
  }
  // While the resolver runs, whether the stem itself changed is kept in
  // the clause's category byte.
  const HTBL2* w = AgnGetWordInfo(uke);
  WCHAR* old = nullptr;
  AgnGetMentionString(uke, &old);
  const short stemUnits = w != nullptr ? static_cast<short>(w->WordHyoLen / 2) : 0;
  const short e = quibtext::UnitLength(slot->tango.wzHyoki, kHyokiMax);
  const bool stemDiffers = old == nullptr || stemUnits != e ||
                           std::memcmp(old, slot->tango.wzHyoki, e * sizeof(WCHAR)) != 0;
  const short r = AgnChgSide(uke, static_cast<BYTE>(uke - kakari), reading, attributes, khsub, slot, mode);
  // This follows AgnChgSide because AgnChgCat zeroes the same byte. With the resolver running the
  // bits become 0x10 for an unchanged stem and 0x30 for a changed one; otherwise both are cleared.
  if (r == 1 && uke >= m_sPrevNum && m_pEngine != nullptr && m_pEngine->SepAgain.CatPostbl != nullptr) {
    BYTE& cat = m_pEngine->SepAgain.CatPostbl[uke - m_sPrevNum];
    cat &= static_cast<BYTE>(~0x30);
    if (resolving) cat |= static_cast<BYTE>(0x10 | (stemDiffers ? 0x20 : 0));
  }
  return r;
}

// Builds the clause's complete new notation and tests it against all limits before writing to any
// table. Only clauses of the current input are accepted; an index among the previous clauses gives
// 0.
short CAgnCat::AgnChgSide(short index, BYTE dist, unsigned char* reading, unsigned char* attributes,
                          KHSUB* khsub, CCatTng* slot, short mode) {
  CAnalysis* a = m_pAnalysis;
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || index < m_sPrevNum || index >= m_sBunNum) return 0;
  const SepAgainInfo& v = ce->SepAgain;
  if (v.MentionString == nullptr || v.MentionStopTbl == nullptr || v.WordInfo == nullptr ||
      v.pHyokiLen == nullptr || v.CatStatetbl == nullptr || v.CatValbuf == nullptr)
    return 0;
  // The new notation: the word, then its clause's ancillary reading in
  // kana; a clause notation of more than 100 units is refused, never cut.
  WCHAR text[2 * kHyokiUnits];
  const short e = quibtext::UnitLength(slot->tango.wzHyoki, kHyokiMax);
  std::memcpy(text, slot->tango.wzHyoki, e * sizeof(WCHAR));
  short total = e;
  // The reading from the stem end to the real length is the ancillary part. It is turned into kana
  // and appended, so the inflection or particles survive the exchange of the word.
  if (khsub != nullptr && reading != nullptr && khsub->byStemEnd < khsub->realln) {
    const int tail = khsub->realln - khsub->byStemEnd;
    if (tail > kHyokiMax) return 0;
    WCHAR kana[kHyokiUnits];
    const short made = a->Yomi2Hyoki(reading + khsub->byStemEnd, static_cast<unsigned short>(tail), kana,
                                     static_cast<unsigned short>(tail), 0, 1,
                                     attributes != nullptr ? attributes + khsub->byStemEnd : nullptr);
    if (total + made > kClauseUnits) return 0;
    std::memcpy(text + total, kana, made * sizeof(WCHAR));
    total = static_cast<short>(total + made);
  }
  // The notation total and the pair pool must take the change.
  const short d = static_cast<short>(index - m_sPrevNum);
  const int base = ce->pMentionString != nullptr && ce->MentionString != nullptr
                       ? static_cast<int>(ce->pMentionString - ce->MentionString)
                       : 0;
  // The stop table holds byte offsets, and a clause ends where the next one starts, so the table
  // has one entry more than there are clauses.
  const int oldBytes = v.MentionStopTbl[d + 1] - v.MentionStopTbl[d];
  const int newBytes = 2 * total;
  // With a base of 20, a length of 150 and a clause growing from 8 to 40 bytes, the total would be
  // 202 and the change is refused.
  if (base + *v.pHyokiLen + newBytes - oldBytes > kChangedTotal) return 0;
  const int pair = 2 * e + 2 * quibtext::UnitLength(slot->wzHyoki2, kHyokiMax);
  // The clause's old pair is not subtracted here, which makes this test at least as strict as the
  // one in AgnChgCat. A pair that passes therefore cannot be refused there after the notation has
  // already been rewritten.
  if (pair + AgnCatPoolUsed() > kPoolBytes) return 0;
  // A pair the user cancelled is still entered in the pool, with state 3 in place of 1, but the
  // notation and word information stay untouched and the answer is 0.
  if (a->GetCatCancel(slot->tango.wzHyoki, slot->wzHyoki2, 1)) {
    AgnChgCat(index, slot, 3);
    return 0;
  }
  if (a->m_nCatPass == CAnalysis::kPassKakari) m_aBunInfo[index].byKkrDist = dist;
  // The exchange must come before AgnChgWordInfo: the displaced first candidate moves to the
  // second place, and the new word is then written over the entry that has become first. In the
  // other order the new word would end up as the second candidate.
  if (mode == 2) AgnChgKohoReverse(index);
  AgnChgMention(index, text, static_cast<short>(oldBytes), static_cast<short>(newBytes));
  AgnChgCat(index, slot, 1);
  // Only the stem's bytes are passed, not the whole clause, because WordHyoLen marks where the
  // ancillary part begins.
  AgnChgWordInfo(index, slot, static_cast<short>(2 * e));
  return 1;
}

// Whole records are exchanged, so calling it twice restores the original order. Nothing happens
// when the clause has no second candidate.
void CAgnCat::AgnChgKohoReverse(short index) {
  HTBL2* first = AgnGetWordInfo(index);
  HTBL2* second = AgnGetWideInfo(index);
  if (first != nullptr && second != nullptr) std::swap(*first, *second);
}

void CAgnCat::AgnChgWordInfo(short index, const CCatTng* slot, short bytes) {
  HTBL2* w = index >= m_sPrevNum ? AgnGetWordInfo(index) : nullptr;
  if (w == nullptr || slot == nullptr) return;
  w->WordHyoLen = static_cast<BYTE>(bytes);
  w->TangoNo = slot->tango.dwInfo;
  std::memcpy(w->HinsiInfo, slot->abyHin, sizeof w->HinsiInfo);
  const int imi = std::clamp<int>(slot->tango.nImiCount, 0, kImiMax);
  w->TangoFlag = static_cast<BYTE>(imi);
  std::memcpy(w->TangoExt, slot->tango.abyImi, sizeof w->TangoExt);
  w->BunData = slot->tango.data;
}

short CAgnCat::AgnCatPoolUsed() const {
  const SepAgainInfo& v = m_pEngine->SepAgain;
  // Pairs lie in the pool in clause order, own notation before partner, so the end of the last
  // clause with a state is the size in use. A partner at 30 with 6 bytes gives 36; with no pairs
  // the answer is 0.
  for (int i = m_sBunNum - m_sPrevNum - 1; i >= 0; --i) {
    if (v.CatStatetbl[i] != 0) return static_cast<short>(v.CatOthptbl[i] + v.CatOthLentbl[i]);
  }
  return 0;
}

// Replaces or inserts the clause's pair while keeping the pool gapless and in clause order, which
// AgnCatPoolUsed relies on. Later pairs are shifted and their offsets corrected.
void CAgnCat::AgnChgCat(short index, const CCatTng* slot, BYTE state) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || slot == nullptr || index < m_sPrevNum || index >= m_sBunNum) return;
  const SepAgainInfo& v = ce->SepAgain;
  if (v.CatStatetbl == nullptr || v.CatPostbl == nullptr || v.CatOwnptbl == nullptr ||
      v.CatOthptbl == nullptr || v.CatOwnLentbl == nullptr || v.CatOthLentbl == nullptr ||
      v.CatValbuf == nullptr)
    return;
  const int d = index - m_sPrevNum;
  const int own = 2 * quibtext::UnitLength(slot->tango.wzHyoki, kHyokiMax);
  const int other = 2 * quibtext::UnitLength(slot->wzHyoki2, kHyokiMax);
  const int grow = own + other;
  // A clause without a pair has nothing in the pool.
  const int old = v.CatStatetbl[d] != 0 ? v.CatOwnLentbl[d] + v.CatOthLentbl[d] : 0;
  int start = 0;
  if (v.CatStatetbl[d] != 0) {
    start = v.CatOwnptbl[d];
  } else {
    // A clause without a pair is inserted right after the nearest earlier clause that has one, or
    // at the start of the pool when there is none.
    for (int e = d - 1; e >= 0; --e) {
      if (v.CatStatetbl[e] != 0) {
        start = v.CatOthptbl[e] + v.CatOthLentbl[e];
        break;
      }
    }
  }
  // The size must be taken before the state is set below; otherwise a newly added last clause
  // would be measured by offsets not yet written.
  const int used = AgnCatPoolUsed();
  const int delta = grow - old;
  if (used + delta > kPoolBytes) return;
  // With 40 bytes in use, a start of 10, an old pair of 8 and a new one of 12, the 22 bytes at 18
  // move to 22. The ranges can overlap, hence memmove.
  if (start < used && delta != 0)
    std::memmove(v.CatValbuf + start + grow, v.CatValbuf + start + old, used - (start + old));
  v.CatStatetbl[d] = state;
  v.CatPostbl[d] = 0;
  v.CatOwnptbl[d] = static_cast<BYTE>(start);
  v.CatOthptbl[d] = static_cast<BYTE>(start + own);
  v.CatOwnLentbl[d] = static_cast<BYTE>(own);
  v.CatOthLentbl[d] = static_cast<BYTE>(other);
  std::memcpy(v.CatValbuf + start, slot->tango.wzHyoki, own);
  std::memcpy(v.CatValbuf + start + own, slot->wzHyoki2, other);
  // Clauses without a state own no pool bytes, so their offsets carry no meaning and are left
  // alone.
  for (int k = d + 1; k < m_sBunNum - m_sPrevNum; ++k) {
    if (v.CatStatetbl[k] == 0) continue;
    v.CatOwnptbl[k] = static_cast<BYTE>(v.CatOwnptbl[k] + delta);
    v.CatOthptbl[k] = static_cast<BYTE>(v.CatOthptbl[k] + delta);
  }
}

// Replaces one clause's notation in the shared buffer and moves the clauses after it. Room is not
// tested here: the caller must have checked the new total, as AgnChgSide does.
void CAgnCat::AgnChgMention(short index, const WCHAR* notation, short oldBytes, short newBytes) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || index < m_sPrevNum || index >= m_sBunNum) return;
  const SepAgainInfo& v = ce->SepAgain;
  if (v.MentionString == nullptr || v.MentionStopTbl == nullptr || v.pHyokiLen == nullptr) return;
  const int d = index - m_sPrevNum;
  const int last = m_sBunNum - m_sPrevNum - 1;
  const int base = ce->pMentionString != nullptr && ce->MentionString != nullptr
                       ? static_cast<int>(ce->pMentionString - ce->MentionString)
                       : 0;
  unsigned char* at = v.MentionString + base + v.MentionStopTbl[d];
  const int delta = newBytes - oldBytes;
  if (d < last) {
    // The tail is measured with the old offsets, so this must precede their update. For offsets 0,
    // 4, 10, 16 and clause 1 growing from 6 to 8 bytes, 6 bytes move from 10 to 12.
    const int tail = v.MentionStopTbl[last + 1] - v.MentionStopTbl[d] - oldBytes;
    std::memmove(at + newBytes, at + oldBytes, tail);
  }
  // The clause's own start stays, and every later offset moves, including the end entry after the
  // last clause. In the same example the table becomes 0, 4, 12, 18.
  for (int k = d + 1; k <= last + 1; ++k) v.MentionStopTbl[k] = static_cast<short>(v.MentionStopTbl[k] + delta);
  std::memcpy(at, notation, newBytes);
  *v.pHyokiLen = static_cast<short>(*v.pHyokiLen + delta);
}
