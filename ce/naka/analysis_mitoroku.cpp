// CAnalysis: four services of segmentation around phrase assembly: the
// stretch of an unregistered word (a word no dictionary holds) at the
// start of a clause, the alternative pick of a shorter or differently cut
// clause for a slot, the re-reading of two neighbouring answers as a
// family and a given name, and the re-reading of a postal-code answer as
// the entry of the region the user chose last.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/sep_symbols.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_match.h"
#include "common/hinsi_view.h"

using namespace yomi;

// Readings across a clause end that lower the alternative pick's limit:
// records of a code, a length n, a split count c (the first c codes end
// the clause) and n codes; code 10 lowers the limit by 1, 22 by 2.
const unsigned char pucUraPickData[] = {
    10, 7, 2, kI, kTi, kSi, kDakuten, kRu, kSi, kI,
    10, 3, 1, kU, kNi, kSmallYu,
    10, 4, 4, kHi, kNo, kKi, kO,
    10, 5, 2, kKa, kRa, kKa, kDakuten, kA,
    10, 4, 2, kWa, kKa, kRa, kNa,
    10, 3, 2, kYo, kU, kKa,
    10, 6, 2, kSi, kTe, kKi, kKi, kNo, kU,
    10, 6, 2, kKo, kKu, kTo, kDakuten, kKo, kU,
    10, 6, 3, kHi, kKa, kHe, kI, kSe, kI,
    22, 7, 3, kNi, kSi, kTa, kKa, kSi, kDakuten, kMa,
    10, 7, 2, kKa, kI, kKa, kDakuten, kI, kSo, kU,
    10, 5, 4, kTo, kKi, kTa, kI, kSi,
    10, 5, 4, kTo, kKi, kTa, kI, kSu,
    10, 4, 2, kTa, kI, kKe, kI,
    99,
};

namespace {

// An unregistered word is scanned at most this far, and kept at most one
// code longer.
constexpr short kMitorokuWindow = 60;
constexpr short kMitorokuScanMax = 31;
constexpr short kMitorokuCut = 32;
// Stands for "no limit yet" in UraPick, where the third-clause rule tests for this very value to
// replace it with the second clause's length.
constexpr short kPickNoLimit = 100;
constexpr int kPostalHitMax = 1000;
constexpr short kLookNochkStart = 7;
constexpr short kLookNochkNext = 8;
constexpr short kLookHyokiMax = 2;
// A mark of this value means that no clause may end at the position; ParaMitoroku accepts other
// values as a possible end.
constexpr WORD kNoMark = 0xFFFF;

bool IsSmallKana(unsigned char c) { return c >= kSmallA && c <= kSmallTu; }

}  // namespace

// ---- Unregistered words -----------------------------------------------------

short CAnalysis::ParaMitoroku() {
  // The result is a length in codes from m_nMitorokuPos: 0 without a reading, and -1 when sentence
  // kind 0 finds no way to go on.
  if (m_pYomi == nullptr) return 0;
  const short a = m_nMitorokuPos;
  const short restart = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  const short kind = m_pEngine != nullptr ? m_pEngine->m_nSepKind : 0;
  // A start in front of the restart position yields just the codes up to it: start 3 and restart 5
  // give 2.
  if (a < restart) return static_cast<short>(restart - a);
  const auto marked = [this](int pos) {
    return m_pYomiMark != nullptr && pos >= 0 && pos <= m_nYomiLen && m_pYomiMark[pos] != kNoMark;
  };
  short len = 0;
  if (kind == 0 || kind == 1) {
    short window = static_cast<short>(m_nYomiLen - a);
    if (window > kMitorokuWindow) window = kMitorokuWindow;
    if (window < 0) window = 0;
    // Each round adds the shortest step that OnsetuCheck accepts, i being one more than the number
    // of codes added. The scan ends at a marked position, once a break was reported or the window
    // is used up.
    for (;;) {
      const short before = len;
      short last = 0;
      for (short i = 1; i <= window - len + 1; ++i) {
        const short r = OnsetuCheck(static_cast<short>(a + len), i);
        if (r != 2 && r != 3) continue;
        // A step that would pass 31 is not taken, so the length stands still and the stuck test
        // below ends the scan. At length 30 a step of two codes is refused: kind 0 then returns
        // -1, and kind 1 takes the whole window.
        if (len + i - 1 <= kMitorokuScanMax) len = static_cast<short>(len + i - 1);
        last = r;
        break;
      }
      if ((last == 3 || len == window) && marked(a + len)) break;
      if (len == before) {  // stuck
        if (kind == 0) return -1;
        len = window;
        break;
      }
    }
  } else {
    len = static_cast<short>(m_nYomiLen - a);
  }
  if (len >= kMitorokuCut) {
    // Walks back from 32 to the nearest marked position; if none is marked down to 1, the cut
    // stays at 32.
    short cut = kMitorokuCut;
    while (cut > 1 && !marked(a + cut)) --cut;
    len = marked(a + cut) ? cut : kMitorokuCut;
  }
  // Kind 3 keeps the stretch whole, without the attribute and symbol rules that follow.
  if (kind == 3 || len <= 0) return len;
  // The run of equal attribute bytes; a change is allowed after a fixed-form
  // code.
  short j = 1;
  if (m_pYomiAtr != nullptr) {
    while (j < len && (m_pYomiAtr[a + j] == m_pYomiAtr[a + j - 1] ||
                       (m_pYomiAtr[a + j - 1] & 0x10)))
      ++j;
  } else {
    j = len;
  }
  if (j <= 1) return j;
  const unsigned char lastCode = m_pYomi[a + j - 1];
  // A closing symbol is left out of the word. The stretch has at least two codes here, so the
  // result never drops to 0.
  if (lastCode <= kNakaguro && InSepTable(MitTabl1, lastCode)) return static_cast<short>(j - 1);
  return j;
}

// Refines Onsetu: only its result 2 is looked at further, and it is either kept or raised to 3,
// which lets ParaMitoroku end the word there. The decision rests on up to two codes on either side
// of pos.
short CAnalysis::OnsetuCheck(short pos, short count) {
  short r = Onsetu(pos, count);
  if (r != 2) return r;
  // Positions outside the reading give 0, so the tests on neighbours need no bounds checks of
  // their own.
  const auto at = [this](int p) -> unsigned char {
    return m_pYomi != nullptr && p >= 0 && p < m_nYomiLen ? m_pYomi[p] : 0;
  };
  const unsigned char a = at(pos - 2), b = at(pos - 1);
  unsigned char c = at(pos), e = at(pos + 1);
  const bool voiced = e == kDakuten;
  // 1. A symbol at pos breaks the clause there.
  if (InSepTable(MitTabl1, c) || InSepTable(MitTabl2_Kuten, c)) {
    r = 3;
    // With the code cleared, none of the kana cases below can match, and the result stays 3.
    c = 0;
  }
  // 2.
  if (e == kSmallTu) return r;
  // 3 to 6: where the next code makes a break unlikely.
  int step = 4;
  // The step chosen here selects the closing test. Step 5 reports a break only before a symbol of
  // the first table; step 6 reports one unless the reading ends or the next code is in one of two
  // other tables. Step 4 first looks at the code pairs.
  if (c == kChoon) {
    if (IsSmallKana(e)) return r;
    if (e != kChoon && e != kN) return 3;
  } else if (c == kWo || c == kNi || c == kNo || c == kYa || c == kRu || (c == kTo && !voiced) ||
             (c == kHa && !voiced && e != kHandakuten)) {
    step = e != kChoon ? 6 : 4;
  } else if (c == kMo) {
    step = e != kChoon ? 6 : 5;
  }
  if (step == 4) {
    if ((b == kKa && c == kRa) || (b == kYo && c == kRi) ||
        (c == kHe && !voiced && e != kHandakuten)) {
      step = e != kChoon ? 6 : 5;
    } else if (voiced && (c == kKa || c == kTe)) {
      // The next code is the voicing mark itself, so the test has to look at the code beyond it.
      e = at(pos + 2);
      step = 6;
    } else {
      step = 5;
    }
  }
  if (step == 5) {
    // This one sequence of three kana is passed on to the wider test of step 6.
    if (!(a == kNa && b == kN && c == kTe)) return InSepTable(MitTabl1, e) ? 3 : r;
  }
  if (e == 0 || InSepTable(MitTabl2_Kuten, e) || InSepTable(MitTabl2_Moji, e)) return r;
  return 3;
}

// ---- Alternative picks ------------------------------------------------------

short CAnalysis::ParaUraGet(short levels, short slot, short length) {
  if (m_pEngine != nullptr && m_pEngine->m_nSepKind == 3) return -1;
  const short current = static_cast<short>(m_nParaStep - 1);
  if (!SlotOkIndex(current)) return -1;
  // Aims the row range at the block of the current slot, as ParaMake does before its own pick.
  m_nKohoFirst = static_cast<SHORT>(kKhTblSlotRows * current);
  m_nKohoEnd = static_cast<SHORT>(m_nKohoFirst + kKhTblSlotRows);
  m_nParaOfs = 0;
  return UraPick(levels, slot, length);
}

// Works out the length limit C and hands it to PickHyoki. The limit starts from the answers found,
// is lowered by the readings around the clause end, is reworked for the route's third clause, and
// is last fitted to the restart position. A result of -1 means that no alternative exists.
short CAnalysis::UraPick(short levels, short slot, short length) {
  const short s = static_cast<short>(slot - 1);
  const short current = static_cast<short>(m_nParaStep - 1);
  const CKohoCommon* A = GetAns(ANS_ROW, current);
  const CKohoCommon* B = GetAns(ANS_B, s);
  if (A == nullptr || B == nullptr || m_pYomi == nullptr) return -1;
  m_nAltPick = slot + 0x100;

  // 2, 3. The limit from the answer already found.
  short L = B->byStemEnd != 0 ? B->realln : (A->realln > 1 ? A->realln : kPickNoLimit);
  const short v = SepSpdRefTable(pucUraPickData, ANS_ROW, s);
  if (v >= 1 && v <= 19) {
    L = static_cast<short>(L - 1);
  } else if (v >= 20) {
    // Codes from 20 up carry the amount themselves: 22 turns a limit of 6 into 4.
    L = static_cast<short>(L - v + 20);
  }

  // 4. Readings around the end of A.
  const unsigned char* ay = GetYomiFrom(ANS_ROW, current);
  const int alen = A->realln;
  const int m = GetYomiPos(ANS_B, slot) + alen;
  const auto at = [this](int p) -> unsigned char { return p >= 0 && p < m_nYomiLen ? m_pYomi[p] : 0; };
  const unsigned char o = at(m);
  // The number of codes after the stem. The endings below require at least their own length here,
  // so they match only inside the tail and never reach into the stem.
  const int w = alen - A->byStemEnd;
  short C = L;
  if (w >= 2 && Ends(ay, alen, {kKa, kNo}) && o == kU) C = static_cast<short>(L - 1);
  if (w >= 3) {
    if ((Ends(ay, alen, {kNo, kMi, kTo}) && o == kO) || Ends(ay, alen, {kNo, kMo, kTo}))
      C = static_cast<short>(L - 1);
    if (Ends(ay, alen, {kKa, kKa, kDakuten}) && o == kKu) C = static_cast<short>(L - 2);
  }
  if (w >= 3 && Ends(ay, alen, {kTo, kNa, kRi}) && o == kNi) {
    C = static_cast<short>(C - 2);
  } else if (w >= 2 && Ends(ay, alen, {kTa, kRa}) && o == kSu && at(m + 1) == kDakuten) {
    C = static_cast<short>(C - 1);
  }

  // 5. The third clause of the route, from the first two.
  bool thirdRule = false;
  if (slot == m_nRouteSlot[2]) {
    if (C <= 1) return -1;
    thirdRule = true;
    const short first = m_nRouteSlot[0], second = m_nRouteSlot[1];
    const CKohoCommon* f = GetAns(ANS_B, first);
    const CKohoCommon* g = GetAns(ANS_B, second);
    if (f == nullptr || g == nullptr) return -1;
    // Without a limit so far, the second clause's length serves, provided that it has a stem.
    if (C == kPickNoLimit && g->byStemEnd != 0) C = g->realln;
    const int H = f->byStemEnd, I = g->realln;
    const int J = SlotOkIndex(current) ? (m_aHinVecRow[current][0] & 0x07) : 0;
    const int K = (H - I < 0 || H - I >= J) ? C : H - J + 1;
    int M = K;
    const int start = GetKnblst(first);
    const unsigned char* y0 = m_pYomi + start;
    const int rest = m_nYomiLen - start;
    const short henMode = m_pEngine != nullptr ? m_pEngine->HenMode : 0;
    const short sub = m_pEngine != nullptr ? m_pEngine->FukugougoTransKind : 0;
    // The name rules of compound mode: the end of the clause whose length
    // is O decides whether a given name is cut shorter.
    const auto nameRule = [&](const CKohoCommon* whole, const CKohoCommon* part, int& result) {
      const unsigned char* wy = GetYomiFrom(ANS_B, whole == f ? first : second);
      if (whole->realln >= 5 && Ends(wy, whole->realln, {kTa, kKa, kTo, kSi})) return false;
      const int O = part->realln;
      // The end is measured from the first clause's start whichever clause `part` is, so O codes
      // are counted off there even when it is the second.
      const int p = start + O;
      const auto before = [&](Codes c) { return Ends(m_pYomi, p <= m_nYomiLen ? p : 0, c); };
      const bool moto = before({kMo, kTo}) && at(p - 3) != kNo && at(p) != kMo;
      const bool tomo = before({kTo, kMo}) && at(p) != kTo;
      // Returning false leaves the result untouched, and it also tells the caller that it may
      // apply its other rules.
      if (moto || tomo) return false;
      if (O >= 4 && before({kTa, kTa, kDakuten})) {
        result = M - 2;
        return true;
      }
      if ((O >= 4 && before({kYo, kSi})) || before({kKu, kNi})) return false;
      if (before({kMa, kSa}) || before({kTa, kKa})) {
        result = M - 1;
        return true;
      }
      return false;
    };
    const auto clearThird = [&]() {
      // Drops the third slot only when J is set, the second clause's notation is at most two units
      // long and that clause has no tail.
      if (J > 0 && GetTangoHyokiLen(ANS_B, second) <= 2 && g->realln == g->byStemEnd)
        m_nSlotValid[m_nRouteSlot[2]] = 0;
    };
    int result = M;
    if (henMode == 1 && sub == 1) {
      nameRule(f, g, result);
    } else if (henMode == 1 && sub == 0) {
      // The roles of the two clauses are swapped against the case above, and the rules on the
      // third slot and the opening reading apply only if no name rule has set a limit.
      if (!nameRule(g, f, result)) {
        clearThird();
        if (J == 0 && H > 3 && Begins(y0, rest, {kTo, kDakuten, kU}) &&
            GetTangoHyokiLen(ANS_B, first) <= 2)
          result = 4;
      }
    } else {
      clearThird();
      if (J == 0) {
        if (H >= 4 && g->realln - g->byStemEnd <= 1 && Begins(y0, rest, {kTo, kDakuten, kU}) &&
            GetTangoHyokiLen(ANS_B, first) <= 2) {
          // A result of 1 asks for no pick at all, since a limit of 1 or less returns -1 below.
          // With M = 3 this gives 1, with M = 6 it gives 4.
          result = M < 4 ? 1 : 4;
        } else if (g->realln > 2 && Begins(y0, rest, {kYo, kKu}) && at(start + 2) != kNa) {
          result = M < 3 ? 1 : 3;
        }
      }
    }
    // A positive length caps the limit at one more than itself: length 4 turns 7 into 5.
    if (length > 0 && result > length + 1) result = length + 1;
    C = static_cast<short>(result);
  }

  // 6. The restart position.
  if (C <= 1) return -1;
  const short R = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  const short E = GetKnblst(s);
  // The clause must not end in front of the restart position. With E = 0, R = 4 and C = 3 it
  // would, so C is raised to 5 if L allows that much; for the third clause the reworked C has to
  // allow it instead.
  if (E + C - 1 < R) {
    if ((thirdRule ? C : L) < R + 1) return -1;
    C = static_cast<short>(R + 1);
  }
  if (E < R && slot == m_nRouteSlot[2] && E + C - 1 >= R) C = static_cast<short>(R + 1);

  // 7, 8. The pick.
  if (SlotOkIndex(current) && current % kRouteSlots == kRouteSlots - 1 && m_nUraLen[current] > 0)
    m_bNameSwitch = 1;
  const short r = PickHyoki(C, levels);
  m_bNameSwitch = 0;
  if (r < 0 || r >= kKhTblRows || m_pKhTbl == nullptr) return -1;

  LeadKohoList(r);
  return r;
}

// ---- Personal names ---------------------------------------------------------

short CAnalysis::ParaChgJinmei(short k) {
  // Returns 1 after trying to re-read both answers, whether or not the lookups succeed; otherwise
  // 2 if the B answer ends with its inflection and 0 if more follows or it is no person's name.
  if (!SlotOkIndex(k)) return 0;
  const KHSUB& b = m_aAnsB[k];
  if (b.realln == 0 || !(HinsiView(b.abyHinsi).ProperKind() & hinbit::kPersonKinds)) return 0;
  const bool bare = b.realln == b.byGobiEnd;
  if (m_nJinmeiSel == 0) {
    if (bare && GetAns(ANS_ROW, k) != nullptr && m_nSlotValid[k] != 0 &&
        (m_aHinVecRow[k][12] & 0xE0)) {
      ParaChgJinmeiMae(k, GetYomiPos(ANS_B, k), 0x80);
      ParaChgJinmeiAto(k, GetYomiPos(ANS_ROW, k), 0x40);
      return 1;
    }
  } else if (m_nJinmeiSel == 1) {
    // In this selection only the B answer is re-read, with the mask that the other branch uses for
    // the row answer.
    ParaChgJinmeiMae(k, GetYomiPos(ANS_B, k), 0x40);
  }
  return bare ? 2 : 0;
}

// Looks the word of an answer up again as the name part `mask`; 1 with the
// current word holding it.
short CAnalysis::LookUpNamePart(const CKohoCommon& ans, short pos, BYTE mask) {
  if (m_pYomi == nullptr) return 0;
  std::memset(m_byKkrHin, 0, kHinVecLen);
  HinsiView(m_byKkrHin).ProperKind() = mask;
  HinsiView(m_byKkrHin).NounClass() = hinbit::kNoun;
  // The word alone is looked up, so the numeral and prefix lengths are taken off the stem end: a
  // stem end of 5 with a prefix of 1 gives 4 codes.
  int n = ans.byStemEnd - (ans.bySuusiLen + ans.bySettouLen);
  if (n < 0 || pos < 0 || pos + n > m_nYomiLen) return 0;
  if (n > kLookYomiRoom - 1) n = kLookYomiRoom - 1;
  std::memcpy(m_szLookYomi, m_pYomi + pos, n);
  m_szLookYomi[n] = 0;
  m_nLookMode = kLookHyokiMax;
  // The notation left for the word: 100 units less its tail's kana.
  WCHAR tail[kHyokiUnits];
  const int tailLen = ans.realln - ans.byStemEnd;
  const short tailUnits =
      tailLen > 0 && pos + ans.byStemEnd + tailLen <= m_nYomiLen
          ? Yomi2Hyoki(m_pYomi + pos + ans.byStemEnd, static_cast<unsigned short>(tailLen), tail,
                       kHyokiMax, 0, 1, nullptr)
          : 0;
  m_nHyokiMax = static_cast<SHORT>(kHyokiMax - tailUnits);
  // Only one lookup is made; a hit that lacks the wanted name bit counts as a failure.
  if (DicGet() == -1 || !(m_byWordInfo[12] & mask)) return 0;
  // The notation has to be terminated here, because TakeCurrentWord copies the buffer as it
  // stands.
  if (m_nHyokiLen >= 0 && m_nHyokiLen < kHyokiUnits) m_wzHyoki[m_nHyokiLen] = 0;
  return 1;
}

// The current word becomes a word record.
void CAnalysis::TakeCurrentWord(TANGO_INF& word) {
  word.dwInfo = m_dwWordInfo;
  std::memcpy(word.wzHyoki, m_wzHyoki, sizeof word.wzHyoki);
  word.byHyokiKind = m_byHyokiKind;
  word.nImiCount = m_nImiCount;
  std::memcpy(word.abyImi, m_abyImi, sizeof word.abyImi);
  word.data = m_WordData;
  word.byTotalHin = 0;
}

BYTE CAnalysis::ProperNounByte() const {
  // Byte 17 counts only if byte 13 has its top bit and byte 12 is above 1; otherwise the result is
  // 0.
  return (m_byWordInfo[13] & 0x80) && m_byWordInfo[12] > 1 ? m_byWordInfo[17] : 0;
}

void CAnalysis::ParaChgJinmeiMae(short k, short pos, unsigned char mask) {
  if (!SlotOkIndex(k)) return;
  KHSUB& b = m_aAnsB[k];
  // An answer that already carries the wanted name part keeps its word.
  if (HinsiView(b.abyHinsi).ProperKind() & mask) return;
  if (!LookUpNamePart(b, pos, mask)) return;
  std::memcpy(b.abyHinsi, m_byWordInfo, kHinVecLen);
  if ((m_byWordInfo[13] & 0x80) && m_byWordInfo[12] > 1) HinsiView(b.abyHinsi).Row2() = m_byWordInfo[17];
  TakeCurrentWord(m_aTangoB[k]);
}

// Counterpart of ParaChgJinmeiMae for the row answer. Its part-of-speech vector lives outside the
// answer, in m_aHinVecRow, and the proper-noun byte goes to m_byKoyuNot instead of into the
// vector.
void CAnalysis::ParaChgJinmeiAto(short k, short pos, unsigned char mask) {
  if (!SlotOkIndex(k)) return;
  const CKohoCommon* a = GetAns(ANS_ROW, k);
  if (a == nullptr || (m_aHinVecRow[k][12] & mask)) return;
  if (!LookUpNamePart(*a, pos, mask)) return;
  std::memcpy(m_aHinVecRow[k], m_byWordInfo, kHinVecLen);
  TakeCurrentWord(m_aTangoKh[k]);
  m_byKoyuNot[k] = ProperNounByte();
}

// ---- Postal codes -----------------------------------------------------------

void CAnalysis::ParaChgPostal() {
  const short restart = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  for (short i = 0; i < kSlotCount; ++i) {
    const CKohoCommon* ans = GetAns(ANS_ROW, i);
    const unsigned char* y = GetYomiFrom(ANS_ROW, i);
    const BYTE* v = m_aHinVecRow[i];
    // Passes over answers before the restart position, empty ones, those without a region, and
    // those that already have the region at the head of the list.
    if (ans == nullptr || y == nullptr || GetYomiPos(ANS_ROW, i) < restart || ans->realln == 0 ||
        !(v[1] & 0x10) || v[2] == 0 || v[2] == m_nPostalFreq[0])
      continue;
    std::memset(m_byKkrHin, 0, kHinVecLen);
    HinsiView(m_byKkrHin).ProperKind() = 0xFF;
    HinsiView(m_byKkrHin).NounClass() = hinbit::kNoun;
    int n = ans->byStemEnd - (ans->bySuusiLen + ans->bySettouLen);
    if (n < 0) n = 0;
    if (n > kLookYomiRoom - 1) n = kLookYomiRoom - 1;
    std::memcpy(m_szLookYomi, y, n);
    m_szLookYomi[n] = 0;
    bool found = false, done = false;
    // Regions are tried in list order and the lookup starts afresh for each, so an earlier region
    // wins over a later one even if its entry comes later in the dictionary.
    for (int j = 0; j < 8 && !found && !done; ++j) {
      if (m_nPostalFreq[j] == 0) continue;
      m_nLookMode = kLookNochkStart;
      for (int hits = 0; hits < kPostalHitMax; ++hits) {
        if (DicGet() == -1) break;
        m_nLookMode = kLookNochkNext;
        if (m_dwWordPriority != 0) {  // the user's own word: left as it is
          done = true;
          break;
        }
        if ((m_byWordInfo[13] & 0x80) && (m_byWordInfo[1] & 0x10) &&
            m_byWordInfo[2] == static_cast<BYTE>(m_nPostalFreq[j])) {
          found = true;
          break;
        }
      }
    }
    // With no matching entry, or when a word of the user's own came up first, the slot keeps its
    // answer.
    if (!found) continue;
    if (m_nHyokiLen >= 0 && m_nHyokiLen < kHyokiUnits) m_wzHyoki[m_nHyokiLen] = 0;
    std::memcpy(m_aHinVecRow[i], m_byWordInfo, kHinVecLen);
    TakeCurrentWord(m_aTangoKh[i]);
    m_byKoyuNot[i] = ProperNounByte();
  }
}
