// CAnalysis: the accessors of the analysis tables. Segmentation keeps its
// clause results in parallel tables (answers, candidates, word records,
// part-of-speech vectors, co-occurrence results, positions); every other
// part of the engine reads them by answer set and index, so that the same
// code runs over the current clause, the A, B and row answers, the answer
// of a pre-confirmed clause and the two co-occurrence sides. Indexes out of a table's range
// reach nothing.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/header/pre_kaku.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

namespace {

using namespace yomi;

// Slots are numbered route by route: the quotient is the route and the remainder the slot within
// it, which GetLocalKugiri hands out. Division truncates toward zero, so a small negative slot
// would land on route 0; SlotOk has to be tested first.
int Route(short i) { return i / kRouteSlots; }
bool SlotOk(short i) { return i >= 0 && i < kSlotCount; }

// Readings of the rules, as code sequences.
using Codes = std::initializer_list<unsigned char>;

// 1 when the n codes of y begin with the codes.
bool Begins(const unsigned char* y, int n, Codes codes) {
  // The length test comes before the loop, so no code beyond the n given is read. A zero or
  // negative n fails against a non-empty sequence, which lets callers pass a remaining length
  // without testing it.
  if (static_cast<int>(codes.size()) > n) return false;
  int k = 0;
  for (unsigned char c : codes) {
    if (y[k++] != c) return false;
  }
  return true;
}

// 1 when the first n codes of y end with the codes.
bool Ends(const unsigned char* y, int n, Codes codes) {
  const int len = static_cast<int>(codes.size());
  return n >= len && Begins(y + n - len, len, codes);
}

// Covers the unified and the compatibility ideograph blocks only. The repetition mark 々 (U+3005)
// lies outside both and counts as not kanji in GetTangoLengthType.
bool IsKanji(WCHAR c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF); }

}  // namespace

// ---- Records by answer set ---------------------------------------------------------

CKohoCommon* CAnalysis::GetAns(short set, short i) {
  // The granularity differs by set: the current clause has one record whatever i is, A has one per
  // route, B one per slot. The pointer leads into the live tables, so writing through it changes
  // the stored answer.
  switch (set) {
    case ANS_CUR:
      return &m_AnsCur;
    case ANS_A:
      return SlotOk(i) ? &m_aAnsA[Route(i)] : nullptr;
    case ANS_B:
      return SlotOk(i) ? &m_aAnsB[i] : nullptr;
    case ANS_ROW: {
      if (!SlotOk(i) || m_pKhTbl == nullptr) return nullptr;
      // A row answer is not stored per slot but named by its row in the shared table. A row number
      // outside the table, negative ones included, means there is no row answer.
      const SHORT row = m_nAnsRow[i];
      return row >= 0 && row < kKhTblRows ? &m_pKhTbl[row] : nullptr;
    }
    case ANS_SP:
      return &m_AnsSp;
    case ANS_CAT1:
      return m_pCatMng1 != nullptr ? m_pCatMng1->pKoho : nullptr;
    case ANS_CAT2:
      return m_pCatMng2 != nullptr ? m_pCatMng2->pKoho : nullptr;
    default:
      return nullptr;
  }
}

// Fetches candidate k of a set. A null may stand for a free record in the middle of the list, so
// loops must go on to the next k instead of stopping at the first null.
CKohoCommon* CAnalysis::GetKoho(short set, short i, short k) {
  CKohoCommon* koho = nullptr;
  switch (set) {
    case ANS_CUR:
      if (k >= 0 && k < kKohoCurCount) koho = &m_aKohoCur[k];
      break;
    case ANS_A:
      if (SlotOk(i) && k >= 0 && k < kKohoCurCount) koho = &m_aKohoA[Route(i)][k];
      break;
    case ANS_B:
      if (SlotOk(i) && k >= 0 && k < kKohoBCount) koho = &m_aKohoB[i][k];
      break;
    case ANS_ROW:
      if (SlotOk(i) && k >= 0 && k < kKohoRowCount && m_pKhTbl != nullptr) {
        const BYTE row = m_byKohoRow[i][k];
        if (row != kNoRow) koho = &m_pKhTbl[row];
      }
      break;
    case ANS_SP:
      // This set and the two co-occurrence sides have a single record, which serves as its own
      // candidate: here only k = 0 finds it, while for the co-occurrence sides k is not looked at.
      if (k == 0) koho = &m_AnsSp;
      break;
    case ANS_CAT1:
    case ANS_CAT2:
      koho = GetAns(set, i);
      break;
    default:
      break;
  }
  return koho != nullptr && koho->byState != KHSTATE_FREE ? koho : nullptr;
}

// The co-occurrence sides have no word record and fall to the default. Whatever depends on it,
// such as the word summary bits, therefore comes out as 0 for them.
TANGO_INF* CAnalysis::GetTango(short set, short i) {
  switch (set) {
    case ANS_CUR:
      return &m_TangoCur;
    case ANS_A:
      return SlotOk(i) ? &m_aTangoA[Route(i)] : nullptr;
    case ANS_B:
      return SlotOk(i) ? &m_aTangoB[i] : nullptr;
    case ANS_ROW:
      return SlotOk(i) ? &m_aTangoKh[i] : nullptr;
    case ANS_SP:
      return &m_TangoSp;
    default:
      return nullptr;
  }
}

BYTE* CAnalysis::GetTngVec(short set, short i) {
  switch (set) {
    case ANS_CUR:
      return m_AnsCur.abyHinsi;
    case ANS_A:
      return SlotOk(i) ? m_aAnsA[Route(i)].abyHinsi : nullptr;
    case ANS_B:
      return SlotOk(i) ? m_aAnsB[i].abyHinsi : nullptr;
    case ANS_ROW:
      // Row answers use a vector kept per slot, not the one in the table row. SetTangoTotalHinInfo
      // clears a bit through this pointer, and thereby leaves the row, which other slots may name
      // too, unchanged.
      return SlotOk(i) ? m_aHinVecRow[i] : nullptr;
    case ANS_SP:
      return m_AnsSp.abyHinsi;
    case ANS_CAT1:
      return m_pCatMng1 != nullptr && m_pCatMng1->pAns != nullptr ? m_pCatMng1->pAns->abyHinsi
                                                                  : nullptr;
    case ANS_CAT2:
      return m_pCatMng2 != nullptr && m_pCatMng2->pAns != nullptr ? m_pCatMng2->pAns->abyHinsi
                                                                  : nullptr;
    default:
      return nullptr;
  }
}

CAT_KH* CAnalysis::GetCat(short set, short i) {
  // The slot is checked before the set is looked at, so here even the current clause needs a valid
  // i: its results are kept per route. Those of A are kept per slot, although the A answer itself
  // is per route.
  if (!SlotOk(i)) return nullptr;
  switch (set) {
    case ANS_CUR:
      return &m_aCatCur[Route(i)];
    case ANS_A:
      return &m_aCatA[i];
    case ANS_B:
      return &m_aCatB[i];
    case ANS_ROW:
      return &m_aCatKh[i];
    default:
      return nullptr;
  }
}

// ---- Lengths and positions --------------------------------------------------------

short CAnalysis::GetYomiLen(short set, short i) {
  // The sum covers the A, B and row answers of the slot. An answer that does not exist adds 0, so
  // a slot without a row still gives the length of A and B.
  if (set == ANS_SUM) return GetYomiLen(ANS_A, i) + GetYomiLen(ANS_B, i) + GetYomiLen(ANS_ROW, i);
  const CKohoCommon* ans = GetAns(set, i);
  return ans != nullptr ? ans->realln : 0;
}

short CAnalysis::GetYomiPos(short set, short i) {
  // Positions are offsets into m_pYomi. Only the starts of the current clause, A and B are stored;
  // the row start and the end follow from B's start and the lengths. With B at 3, B's length 2 and
  // a row length of 4, the row starts at 5 and ANS_END is 9.
  switch (set) {
    case ANS_CUR:
      return m_nYomiPosCur;
    case ANS_A:
      return GetYomiFromA(i);
    case ANS_B:
      return GetKnblst(i);
    case ANS_ROW:
      return static_cast<short>(GetKnblst(i) + GetYomiLen(ANS_B, i));
    case ANS_END:
      return static_cast<short>(GetKnblst(i) + GetYomiLen(ANS_B, i) + GetYomiLen(ANS_ROW, i));
    default:
      return 0;
  }
}

void CAnalysis::SetYomiPos(short set, short i, short pos) {
  // Row and end positions are derived, so setting them does nothing. They move by themselves when
  // B's start or the lengths of the B and row answers change.
  switch (set) {
    case ANS_CUR:
      m_nYomiPosCur = pos;
      break;
    case ANS_A:
      SetYomiFromA(i, pos);
      break;
    case ANS_B:
      SetKnblst(i, pos);
      break;
    default:
      break;
  }
}

const unsigned char* CAnalysis::GetYomiFrom(short set, short i) {
  switch (set) {
    case ANS_CUR:
    case ANS_A:
    case ANS_B:
    case ANS_ROW:
    case ANS_END:
      // These sets all lie in the one input reading and differ only by offset. The sets below have
      // buffers of their own and start at the beginning of them, so GetYomiPos must not be added
      // there.
      return m_pYomi != nullptr ? m_pYomi + GetYomiPos(set, i) : nullptr;
    case ANS_SP:
      return m_pPreKaku != nullptr ? m_pPreKaku->abyYomi : nullptr;
    case ANS_CAT1:
      return m_pAgnCat != nullptr ? m_pAgnCat->m_pKakariYomi : nullptr;
    case ANS_CAT2:
      return m_pAgnCat != nullptr ? m_pAgnCat->m_pUkeYomi : nullptr;
    default:
      return nullptr;
  }
}

// The start of A is held once, in the engine. The slot index is ignored, and setting the position
// through one slot moves it for all of them.
short CAnalysis::GetYomiFromA(short) { return m_pEngine != nullptr ? m_pEngine->m_nSepAPos : 0; }

void CAnalysis::SetYomiFromA(short, short pos) {
  if (m_pEngine != nullptr) m_pEngine->m_nSepAPos = pos;
}

// One boundary serves every slot of a route. Changing it through any slot moves the B, row and end
// positions of the whole route.
short CAnalysis::GetKnblst(short i) const { return SlotOk(i) ? m_nKnblst[Route(i)] : 0; }

void CAnalysis::SetKnblst(short i, short pos) {
  if (SlotOk(i)) m_nKnblst[Route(i)] = pos;
}

short CAnalysis::GetTangoHyokiLen(short set, short i) {
  const CKohoCommon* ans = GetAns(set, i);
  if (ans == nullptr) return 0;
  // A few two-code words of one kanji (相, 訳, 束) count as one unit
  // whatever their notation.
  const unsigned char* y = GetYomiFrom(set, i);
  // Only a bare two-code stem qualifies: an ending would make byGobiEnd larger than byStemEnd. The
  // test runs before the word record is fetched, so the notation has no say in it.
  if (y != nullptr && ans->byStemEnd == 2 && ans->byGobiEnd == 2) {
    const unsigned char* w = y + ans->bySuusiLen + ans->bySettouLen;
    if (Begins(w, 2, {kA, kI}) || Begins(w, 2, {kWa, kKe}) || Begins(w, 2, {kTa, kHu})) return 1;
  }
  const TANGO_INF* tango = GetTango(set, i);
  if (tango == nullptr) return 0;
  // The bound also ends the count for a notation that fills the whole field and has no terminator
  // within it.
  short n = 0;
  while (n < kHyokiMax && tango->wzHyoki[n] != 0) ++n;
  return n;
}

// ---- Word summary -----------------------------------------------------------------

void CAnalysis::SetTangoTotalHinInfo(short set, short i) {
  TANGO_INF* tango = GetTango(set, i);
  if (tango == nullptr) return;
  // Cleared before the other checks, so a word lacking its answer, vector or reading does not keep
  // the bits of an earlier one. The new bits gather in a local and are stored only at the end.
  tango->byTotalHin = 0;
  CKohoCommon* ans = GetAns(set, i);
  BYTE* v = GetTngVec(set, i);
  const unsigned char* y = GetYomiFrom(set, i);
  if (ans == nullptr || v == nullptr || y == nullptr) return;
  // The three offsets cut the reading into stem [0, stem), ending [stem, gobi) and the part behind
  // it [gobi, n). With stem 2, gobi 3 and n 5, codes 3 and 4 follow the ending.
  const int n = ans->realln, stem = ans->byStemEnd, gobi = ans->byGobiEnd;
  // Gives 0 outside the word, so the rules can look at following codes without a length test; a
  // missing code simply matches no kana.
  auto at = [&](int k) -> unsigned char { return k >= 0 && k < n ? y[k] : 0; };
  BYTE total = 0;

  // 1. The tables.
  const short suffix = SepSelChkTable(pucTotalHinSetubiData, set, i);
  const short prefix = SepSelChkTable(pucSepSelSettouData, y, static_cast<short>(n), 0);
  // Only results 1 to 7 count as a hit. The TABLE bit goes along with the class, since
  // IsTotalHinSettouT and IsTotalHinHukusiT ask for both together.
  if (prefix >= 1 && prefix <= 7) total |= TOTALHIN_SETTOU | TOTALHIN_TABLE;
  const short adverb = SepSelChkTable(pucSepSelHukusiData, y, static_cast<short>(n), 0);
  if (adverb >= 1 && adverb <= 7) total |= TOTALHIN_HUKUSI | TOTALHIN_TABLE;

  // 2. A bare noun before the word.
  bool bareNoun = false;
  if (set == ANS_A || set == ANS_B || set == ANS_ROW) {
    // The word before is found as set - 1, so the codes of the current clause, A, B and the row
    // must stay consecutive and in reading order.
    const CKohoCommon* prev = GetAns(static_cast<short>(set - 1), i);
    const BYTE* pv = GetTngVec(static_cast<short>(set - 1), i);
    // Bare means that the previous word is not empty and consists of its stem alone, with a class
    // bit in byte 13 and without bit 0x08 of byte 0.
    bareNoun = prev != nullptr && pv != nullptr && prev->realln != 0 &&
               prev->realln == prev->byStemEnd && pv[13] != 0 && (pv[0] & 0x08) == 0;
  }

  // 3. A suffix by its candidates.
  const int candidates = set == ANS_CUR || set == ANS_A ? kKohoCurCount
                         : set == ANS_B                 ? kKohoBCount
                         : set == ANS_ROW               ? kKohoRowCount
                                                        : 1;
  // One matching candidate is enough to set the suffix bit. Free entries are skipped because used
  // ones may follow them.
  for (short k = 0; k < candidates; ++k) {
    const CKohoCommon* koho = GetKoho(set, i, k);
    if (koho == nullptr) continue;
    const CHinsiConstView kohoPos(koho->abyHinsi);
    // This stands before the cut is compared, so a final-particle candidate of any cut clears the
    // bit. It writes to the stored vector, not to a copy, so the change outlasts this call and is
    // seen by the demerit rules below.
    if (kohoPos.OtherClass() & hinbit::kFinalParticle) v[11] &= static_cast<BYTE>(~0x01);
    // A suffix candidate counts only if it cuts the word as the answer does, the suffix table gave
    // no result for the word, and a bare noun comes before.
    if (!SameCut(*koho, *ans) || !(kohoPos.NounClass() & hinbit::kSuffix) || suffix != 0 || !bareNoun)
      continue;
    const bool ending = n > stem;
    const unsigned char next = at(stem);
    // What directly follows the stem can rule the suffix out: さ, し, す, せ, a percent sign, or な
    // unless ら comes next. With stem 1 and なら behind it, n is 3 and at(2) is ら, so the word is
    // still a suffix; with な alone it is not.
    const bool excepted = (ending && (next == kSa || next == kSi || next == kSu || next == kSe)) ||
                          (ending && next == kNa && (n - stem == 1 || at(stem + 1) != kRa)) ||
                          (ending && next == '%');
    if (!excepted) total |= TOTALHIN_SETUBI;
  }

  // 4. Other suffixes.
  if ((v[13] & 0x08) && bareNoun) total |= TOTALHIN_SETUBI;
  // A lone closing bracket or quotation mark is a suffix whatever stands before it; no bare noun
  // is required here.
  if (n == 1 && (y[0] == kCloseKagi || y[0] == ')' || y[0] == '"')) total |= TOTALHIN_SETUBI;
  if ((v[14] & 0x02) && stem == 2 && Begins(y, n, {kTe, kKi})) total |= TOTALHIN_SETUBI;
  if ((v[15] & 0x20) && stem == 1 && Begins(y, n, {kKa})) total |= TOTALHIN_SETUBI;

  // 5, 6. Prefix, adverb and noun by class.
  if (!(total & (TOTALHIN_SETTOU | TOTALHIN_HUKUSI))) {
    // The class bits decide only if the tables found neither a prefix nor an adverb; a hit for one
    // of them keeps the other from being added here.
    if (v[13] & 0x02) total |= TOTALHIN_SETTOU;
    if (v[14] & 0x80) total |= TOTALHIN_HUKUSI;
  }
  if ((v[13] & 0xC0) && n == stem) total |= TOTALHIN_MEISI;
  // The TABLE bit is thus also set for a word that is all stem. A prefix or adverb known only by
  // its class then passes the T queries too.
  if (n == stem) total |= TOTALHIN_TABLE;

  // 7. Readings; L leaves out a final symbol after the ending.
  int len = n;
  // Example: n = 4, gobi = 3 and a last code '.' (0x2E) lie outside 0xA6 to 0xE4, so len becomes
  // 3. Only one symbol is dropped, and none if the ending reaches the end of the word.
  if (gobi < n && !(at(n - 1) >= 0xA6 && at(n - 1) <= 0xE4)) --len;
  // A voicing mark is a code of its own, so が takes two codes and きが three. That is why the rule
  // for きが below looks at index 3 for what follows and needs len above 3.
  if (bareNoun && len == 2) {
    if (Begins(y, n, {kNa, kI}) || Begins(y, n, {kNa, kSi}) || Begins(y, n, {kA, kRi}))
      total |= TOTALHIN_SETUBI;
  } else if ((len > 3 && Begins(y, n, {kKi, kKa, kDakuten}) &&
              (at(3) == kA || at(3) == kNa || (v[15] & 0x20))) ||
             (len > 2 && (Begins(y, n, {kSo, kU, kSa}) || Begins(y, n, {kNi, kO, kI})))) {
    total |= TOTALHIN_MEISI;
  }

  // 8. Attributive.
  if (set == ANS_CUR || set == ANS_A || set == ANS_B) {
    // These sets answer with whole records, dependency code and all.
    if (static_cast<const KHSUB*>(ans)->byKakari == 8) total |= TOTALHIN_RENTAI;
  } else if ((len == 3 && (Begins(y, n, {kA, kRa, kI}) || Begins(y, n, {kO, kO, kI}) ||
                           Begins(y, n, {kO, kSo, kI}) || Begins(y, n, {kO, kMo, kI}) ||
                           Begins(y, n, {kKu, kRa, kI}) || Begins(y, n, {kTi, kKa, kI}) ||
                           Begins(y, n, {kHi, kRo, kI}) || Begins(y, n, {kHu, kRu, kI}))) ||
             (len == 2 &&
              (Begins(y, n, {kI, kI}) || Begins(y, n, {kKo, kI}) || Begins(y, n, {kNa, kI}) ||
               Begins(y, n, {kYo, kI}) || Begins(y, n, {kI, kKu}) || Begins(y, n, {kNa, kKu})))) {
    total |= TOTALHIN_RENTAI;
  }
  // Placed after both branches, so it also takes back a bit granted by the dependency code. でた is
  // three codes, て, the mark and た; as only two codes are required behind the ending, its て may be
  // the last code of the ending.
  if (len - gobi >= 2 && (Ends(y, len, {kTe, kTa}) || Ends(y, len, {kTe, kDakuten, kTa})))
    total &= static_cast<BYTE>(~TOTALHIN_RENTAI);

  // 9. A particle at the end.
  if (v[4] & 0x80) total |= TOTALHIN_JOSI;

  // 10. Demerit.
  if (TotalHinDemerit(set, i, *ans, v, y, len)) total |= TOTALHIN_DEMERIT;
  // The two style bits switch on separate rule sets. Both may be on, and a single objection from
  // either is enough.
  const short style = Style();
  if ((style & 0x1000) && SepSelGentenHanasi(set, i)) total |= TOTALHIN_DEMERIT;
  if ((style & 0x2000) && SepSelGentenBungo(set, i)) total |= TOTALHIN_DEMERIT;
  tango->byTotalHin = total;
}

// The segmentations of a word that are dispreferred.
bool CAnalysis::TotalHinDemerit(short set, short i, const CKohoCommon& ans, const BYTE* v,
                                const unsigned char* y, int len) {
  const int n = ans.realln, stem = ans.byStemEnd, gobi = ans.byGobiEnd;
  const CHinsiConstView ansPos(ans.abyHinsi);
  const unsigned char* z = y + gobi;
  const int zn = n - gobi;
  auto at = [&](int k) -> unsigned char { return k >= 0 && k < n ? y[k] : 0; };
  auto zat = [&](int k) -> unsigned char { return k >= 0 && k < zn ? z[k] : 0; };
  // True for the codes from さ to そ. A voiced kana passes as well, since its mark only follows as
  // the next code; rules that mean the unvoiced kana must test for the mark themselves.
  auto kaRange = [](unsigned char c) { return c >= kSa && c <= kSo; };
  // The table result is a set of bits. The three low ones each object to the word only together
  // with certain classes; 0x80 works the other way and lifts the objection to bit 0x10 of byte 4.
  const short g = SepSelChkTable(pucSepSelGentenData, set, i);
  const bool content = v[13] != 0 || (v[14] & (0x80 | 0x01 | 0x02)) || (v[15] & 0x20);
  const bool verbLike = (v[15] & 0xFC) || (v[16] & 0xF8);

  if ((g & 0x01) && content) return true;
  if ((g & 0x02) && ((v[15] & 0xFF) || (v[16] & 0xFB)) && !(v[15] & 0x20)) return true;
  if ((g & 0x04) && (v[14] & 0x7C)) return true;
  if (!(g & 0x80) && (v[4] & 0x10)) return true;
  if ((v[13] != 0 || (v[14] & (0x80 | 0x01))) && (v[0] & 0x07) == 1 &&
      Ends(y, n, {kKa, kDakuten, kI}))
    return true;
  // The part behind the ending must be exactly さ and one full stop or comma, in Japanese or ASCII
  // form. Form() is compared as a whole here, while the rule for ん further down tests only its
  // 0x80 bit.
  if ((v[15] & 0x80) && ansPos.Form() == 0x80 && zn == 2 && zat(0) == kSa &&
      (zat(1) == kMaru || zat(1) == '.' || zat(1) == kTen || zat(1) == ','))
    return true;
  if ((v[15] & 0x20) &&
      ((n == stem + 1 && at(gobi - 1) == kSe) ||
       (zn >= 3 && Begins(z, zn, {kSe, kRa, kRe}) && !(stem == 1 && at(0) == kKa))))
    return true;
  if ((v[15] & 0x20) && gobi - stem == 1 && zn > 0 && at(gobi - 1) == kSi && at(gobi) == kMo)
    return true;
  // うから before さ to そ is refused, but not before the voiced kana. うからさ has 4 codes and is refused;
  // うからざ has 5, with the mark at zat(1), and passes this rule.
  if (gobi == 3 && Begins(y, n, {kU, kKa, kRa}) && zn > 0 && kaRange(zat(0)) &&
      !(n > 4 && zat(1) == kDakuten))
    return true;
  if ((v[15] & 0x80) && (ansPos.Row1() & 0x20) && stem == 1 && at(0) == kNa) return true;
  // These readings are refused at the start of a word whatever its class or cut. notVoiced is
  // needed where a following mark would make another kana of the last one: さいす is refused, さいず is
  // not.
  const struct {
    Codes codes;
    bool notVoiced;
  } fixed[] = {
      {{kKa, kRa, kNu}, false},      {{kKi, kTa, kNa, kKi}, false},
      {{kKo, kNo, kMa, kSu}, true},  {{kSa, kI, kSu}, true},
      {{kTa, kSe, kMa, kI}, false},  {{kTo, kMo, kU}, false},
      {{kNo, kKo, kU}, false},       {{kNo, kRi, kSo, kU}, false},
      {{kHa, kKa, kRa, kSu}, false}, {{kKa, kI, kSa, kSa, kRe}, false},
      {{kMo, kYa, kSa, kSi}, false},
  };
  for (const auto& f : fixed) {
    const int flen = static_cast<int>(f.codes.size());
    // When the word ends right after the sequence, at(flen) is 0 and not the mark, so the match
    // stands.
    if (n >= flen && Begins(y, n, f.codes) && !(f.notVoiced && at(flen) == kDakuten)) return true;
  }
  // The negation of verbLike. A one-code stem も before さ to そ is refused in both branches; しさ is
  // refused only for the verb-like classes.
  if (!(v[15] & 0xFC) && !(v[16] & 0xF8)) {
    if (stem == 1 && at(0) == kMo && kaRange(at(1))) return true;
  } else if (n >= 2) {
    if (stem == 1 && (Begins(y, n, {kSi, kSa}) || (at(0) == kMo && kaRange(at(1))))) return true;
  }
  if ((v[15] & 0x40) && at(0) == kNi &&
      (at(1) == kU || at(1) == kKi || (at(1) == kTi && at(2) == kSmallYa)))
    return true;
  // These readings are refused only when something follows the stem. わたし alone has n = stem = 3
  // and passes; わたし with one more code has n = 4 and is refused.
  if ((v[15] & 0x20) && n != stem) {
    if (stem == 3 && (Begins(y, n, {kI, kHu, kKu}) || Begins(y, n, {kKu, kRa, kI}) ||
                      Begins(y, n, {kWa, kTa, kSi}) || Begins(y, n, {kYo, kU, kKa}) ||
                      Begins(y, n, {kYo, kU, kSi})))
      return true;
    if (stem == 4 && Begins(y, n, {kKa, kI, kSi, kSmallYa})) return true;
    if (stem == 2 &&
        (Begins(y, n, {kTo, kKa}) || Begins(y, n, {kNo, kKi}) || Begins(y, n, {kNo, kRi})))
      return true;
  }
  // はやめ is accepted only if の comes right behind the ending; standing alone it is refused, since
  // the exception needs n to differ from stem.
  if (n >= 3 && Begins(y, n, {kHa, kYa, kMe}) && !(n != stem && zat(0) == kNo)) return true;
  if (stem == 1 && at(0) == kE && (at(1) == kRi || at(1) == kSmallTu)) return true;
  if (verbLike && gobi < n && (ansPos.Form() & 0x80) && at(gobi) == kN) {
    const short style = Style();
    // Bit 0x1000 alone does not excuse ん after the ending; one of the bits in 0x3C must be set
    // too. A style of 0x1004 lifts the objection, 0x1000 does not, and 0x2000 lifts it by itself.
    const bool regionalColloquial = (style & 0x1000) && (style & 0x3C);
    if (!regionalColloquial && !(style & 0x2000)) return true;
  }
  if ((v[15] & 0x02) && n == stem && !(Style() & 0x2000)) return true;
  // Uses len, not n, so a closing symbol does not hide the pair: てた followed by a full stop is
  // refused just like てた.
  if (zn >= 2 && (Ends(y, len, {kTe, kTa}) || Ends(y, len, {kTe, kTe}))) return true;
  // Word sequences that the parse should not have joined.
  const Codes always[] = {{kKa, kRa, kNu}, {kNo, kMi, kNi}, {kNi, kTo, kSi, kTe},
                          {kMo, kSi, kTe}, {kTo, kNo, kMi}, {kNa, kSa, kSo, kU},
                          {kA, kTo, kMo},  {kNo, kTo, kWo}};
  const Codes verbs[] = {{kYo, kKu}, {kKo, kU, kNi}, {kNu, kNo}};
  // Tries each offset behind the ending, not only the first. Begins gets the shrinking rest zn -
  // p: in five codes with からぬ at offset 2, three are left and match, while at offset 3 the rest is
  // too short.
  for (int p = 0; p < zn; ++p) {
    for (const Codes& w : always) {
      if (Begins(z + p, zn - p, w)) return true;
    }
    if (!verbLike) continue;
    for (const Codes& w : verbs) {
      if (Begins(z + p, zn - p, w)) return true;
    }
  }
  return false;
}

int CAnalysis::IsTotalHinSetubi(short set, short i) {
  // This and the plain queries below return the masked bit itself, not 1, so test the result for
  // non-zero. The two T queries return 1 or 0.
  return TotalHinBits(set, i, TOTALHIN_SETUBI);
}
int CAnalysis::IsTotalHinSettou(short set, short i) {
  return TotalHinBits(set, i, TOTALHIN_SETTOU);
}
int CAnalysis::IsTotalHinHukusi(short set, short i) {
  return TotalHinBits(set, i, TOTALHIN_HUKUSI);
}
int CAnalysis::IsTotalHinMeisi(short set, short i) { return TotalHinBits(set, i, TOTALHIN_MEISI); }
int CAnalysis::IsTotalHinRentai(short set, short i) {
  return TotalHinBits(set, i, TOTALHIN_RENTAI);
}
int CAnalysis::IsTotalHinJosi(short set, short i) { return TotalHinBits(set, i, TOTALHIN_JOSI); }
int CAnalysis::IsTotalHinHukusiT(short set, short i) {
  const BYTE both = TOTALHIN_HUKUSI | TOTALHIN_TABLE;
  // Compared with the whole mask, because a non-zero result could come from just one of the two
  // bits.
  return TotalHinBits(set, i, both) == both ? 1 : 0;
}
int CAnalysis::IsTotalHinSettouT(short set, short i) {
  const BYTE both = TOTALHIN_SETTOU | TOTALHIN_TABLE;
  return TotalHinBits(set, i, both) == both ? 1 : 0;
}

BYTE CAnalysis::TotalHinBits(short set, short i, BYTE bits) {
  // The bits are those of the last SetTangoTotalHinInfo call for this set and index. It has to run
  // again after the answer changes, as nothing is computed here.
  const TANGO_INF* tango = GetTango(set, i);
  return tango != nullptr ? tango->byTotalHin & bits : 0;
}

// ---- Part-of-speech vectors and readings -------------------------------------------

namespace {
// A proper noun of one of the kinds given.
bool ProperNounOf(const BYTE* vec, BYTE kinds) {
  // The kind bits count only together with the noun bit. kinds may hold several bits, and any one
  // of them is enough.
  return (HinsiView(vec).NounClass() & hinbit::kNoun) && (HinsiView(vec).ProperKind() & kinds);
}
}  // namespace

int CAnalysis::IsHinJinmeiSei(const BYTE* vec) { return ProperNounOf(vec, hinbit::kSurname); }
int CAnalysis::IsHinJinmeiMei(const BYTE* vec) { return ProperNounOf(vec, hinbit::kGivenName); }
int CAnalysis::IsHinJinmeiAll(const BYTE* vec) { return ProperNounOf(vec, hinbit::kPersonKinds); }
int CAnalysis::IsHinTimei(const BYTE* vec) { return ProperNounOf(vec, hinbit::kPlaceName); }
int CAnalysis::IsHinKoyuAll(const BYTE* vec) { return ProperNounOf(vec, hinbit::kProperKinds); }

short CAnalysis::GetOnsetuLen(const unsigned char* yomi, short n) {
  if (n <= 0 || yomi == nullptr) return 0;
  // The exception holds for exactly these two codes; a longer reading that begins with them is
  // counted by the loop.
  if (n == 2 && yomi[0] == kRo && yomi[1] == kChoon) return 1;  // ﾛｰ
  short morae = 0;
  for (short k = 0; k < n; ++k) {
    const unsigned char c = yomi[k];
    // Small kana and voicing marks belong to the kana before them: き with small ょ is one mora, and
    // so is か with its mark, though each takes two codes.
    const bool small = c >= kSmallA && c <= kSmallYo;
    if (!small && c != kDakuten && c != kHandakuten) ++morae;
  }
  return morae;
}

short CAnalysis::GetOnsetuLen(short set, short i) {
  // Each part is counted by itself, so the two-code exception above applies to every part and the
  // sum can be lower than a count over the joined reading.
  if (set == ANS_SUM) {
    return static_cast<short>(GetOnsetuLen(ANS_A, i) + GetOnsetuLen(ANS_B, i) +
                              GetOnsetuLen(ANS_ROW, i));
  }
  return GetOnsetuLen(GetYomiFrom(set, i), GetYomiLen(set, i));
}

short CAnalysis::GetOnsetuDif(short set, short a, short b) {
  const short sa = GetYomiPos(set, a), sb = GetYomiPos(set, b);
  // The end of a word is taken as the start of the next set, so the codes of A, B, the row and
  // ANS_END must follow one another. The result is positive when a reaches further than b and
  // negative when it falls short.
  const short ea = GetYomiPos(static_cast<short>(set + 1), a);
  const short eb = GetYomiPos(static_cast<short>(set + 1), b);
  auto morae = [this](short from, short to) {
    return m_pYomi != nullptr ? GetOnsetuLen(m_pYomi + from, static_cast<short>(to - from)) : 0;
  };
  const bool rowA = GetYomiLen(ANS_ROW, a) > 0, rowB = GetYomiLen(ANS_ROW, b) > 0;
  if (set == ANS_ROW && sa > sb && rowB && !rowA) return morae(sb, sa);
  // If a starts at or behind b's end, the distance between the starts counts: with a at 6 to 8 and
  // b at 2 to 4 it is the morae from 2 to 6.
  if (sa >= eb) return morae(sb, sa);
  if (set == ANS_ROW && sa < sb && ((rowA && !rowB) || sb >= ea))
    return static_cast<short>(-morae(sa, sb));
  // Overlapping words are compared by their ends. With a at 3 to 7 and b at 3 to 5 the result is
  // the morae from 5 to 7; with a and b exchanged it is the same number, negative.
  if (ea > eb) return morae(eb, ea);
  if (ea < eb) return static_cast<short>(-morae(ea, eb));
  return 0;
}

short CAnalysis::GetLocalKugiri(short set, short i) {
  if (!SlotOk(i)) return 0;
  if (set == ANS_B) return static_cast<short>(i % kRouteSlots);
  if (set == ANS_A) {
    // A is shared by the slots of a route, so i names only the route and the local number comes
    // from its best slot. A route without one gives 0, the same as a best slot in first place.
    const SHORT best = m_nRouteBest[Route(i)];
    return best >= 0 ? static_cast<short>(best % kRouteSlots) : 0;
  }
  return 0;
}

short CAnalysis::GetTangoLengthType(short set, short i, const WCHAR* notation) {
  const CKohoCommon* ans = GetAns(set, i);
  if (ans == nullptr) return 0;
  const unsigned char* y = GetYomiFrom(set, i);
  const int word = ans->bySuusiLen + ans->bySettouLen;
  // Counts the stem without a leading numeral or prefix, and without ending or particles.
  const short m =
      y != nullptr ? GetOnsetuLen(y + word, static_cast<short>(ans->byStemEnd - word)) : 0;
  int len = 0;
  if (notation != nullptr) {
    len = mstrlen_w(notation);
  } else {
    const TANGO_INF* tango = GetTango(set, i);
    notation = tango != nullptr ? tango->wzHyoki : nullptr;
    // May be 1 for the special two-code words whatever their notation; then only the first
    // character is examined below.
    len = GetTangoHyokiLen(set, i);
  }
  const BYTE* v = GetTngVec(set, i);
  if (v != nullptr && (v[13] & 0x20)) return 0;
  int kanji = 0;
  for (int k = 0; k < len; ++k) kanji += IsKanji(notation[k]) ? 1 : 0;
  // An empty notation also ends here, with 0, before the mora rules are reached.
  if (kanji == len) return static_cast<short>(len);
  // One character that is not kanji counts in front but not at the end: of three characters, kana
  // first gives 3 and kana last gives 2. In the middle it decides nothing, and the morae do.
  if (len > 1 && kanji == len - 1) {
    if (!IsKanji(notation[0])) return static_cast<short>(len);
    if (!IsKanji(notation[len - 1])) return static_cast<short>(len - 1);
  }
  const bool wordClass =
      v != nullptr && ((v[14] & 0x80) || (v[14] & 0x40) || (v[3] & 0x10) || (v[14] & 0x20));
  // Half the morae, rounded up: 5 give 3 and 1 gives 1. The listed classes get a fixed 2 instead
  // once they have two morae or more.
  if (m < 2 || !wordClass) return static_cast<short>((m + 1) / 2);
  return 2;
}

int CAnalysis::MemCmp(const unsigned char* a, short na, const unsigned char* b, short nb) {
  const short n = na < nb ? na : nb;
  for (short k = 0; k < n; ++k) {
    if (a[k] != b[k]) return a[k] - b[k];
  }
  // Reached only when the common part is equal, so the shorter reading sorts first: 3 codes
  // against the same 3 and one more give -1. An earlier difference outweighs any length.
  return na - nb;
}

int CAnalysis::MemCmp(const unsigned char* a, const unsigned char* b, short n) {
  // There is no length to fall back on, so both readings must hold at least n codes. With n of 0
  // they are equal.
  for (short k = 0; k < n; ++k) {
    if (a[k] != b[k]) return a[k] - b[k];
  }
  return 0;
}

// The mark is kept per slot only. The set is ignored, so a value stored through one set is read
// back through all the others.
BYTE CAnalysis::GetKoyuNot(short, short i) { return SlotOk(i) ? m_byKoyuNot[i] : 0; }

void CAnalysis::SetKoyuNot(short, short i, BYTE value) {
  if (SlotOk(i)) m_byKoyuNot[i] = value;
}
