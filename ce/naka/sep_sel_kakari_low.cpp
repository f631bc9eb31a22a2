// CAnalysis: the reduced dependency rules that judge the clause pairs of
// the alternative paths, and the correction of a path's dependency value
// against a partner path whose earlier clause is longer.
#include "ce/naka/analysis.h"
#include "ce/naka/sep_rule_clause.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_kana.h"

namespace {

using namespace yomi;
using sep::Clause;

// The count covers the codes from offset J up to S, so a clause whose word has no length beyond J
// gives 0 and passes the "< 2" and "< 3" tests of the correction.
short WordMorae(const Clause& c) {
  if (c.reading == nullptr || c.S <= c.J) return 0;
  return CAnalysis::GetOnsetuLen(c.reading + c.pos + c.J, static_cast<short>(c.S - c.J));
}

short Morae(const Clause& c) {
  if (c.reading == nullptr || c.L <= 0) return 0;
  return CAnalysis::GetOnsetuLen(c.reading + c.pos, static_cast<short>(c.L));
}

// No verb or adjective class in bytes 15 and 16, or the class of bit 0x20
// of byte 15.
bool NoPredicateClass(const BYTE* v) {
  // The first half leaves little room: below 4 with the two low bits clear makes byte 15 zero, and
  // byte 16 can then only be 0 or 4. The second half accepts bit 0x20 of byte 15 whatever else the
  // two bytes hold.
  return (v[15] < 4 && v[16] < 8 && !((v[15] | v[16]) & 0x03)) || (v[15] & 0x20);
}

}  // namespace

// SepSelMain and SepSelMainEx call this where a slot or route is not marked for the full rules.
// The first branch that fits sets a base value G, so the order of the branches is part of the
// rule. A shorter path of the same group then lowers G, and the demerits of either clause come off
// last. The result can be negative, and 0 is both an ordinary value and the answer for a missing
// clause.
short CAnalysis::SepSelKakariLow(short s1, short s2, short p) {
  const Clause A = sep::ClauseOf(*this, s1, p);
  const Clause B = sep::ClauseOf(*this, s2, p);
  if (!A.exists() || !B.exists()) return 0;
  // The earlier clause is judged by its h vector and the later one by its v vector, so the same
  // byte number read through a and b comes from different members.
  const BYTE* a = A.h;
  const BYTE* b = B.v;
  const int tailA = A.tail(), LB = B.L, JB = B.S;
  const int kA = A.kakari;
  const bool gA = SepSelIsKkrGenten(s1, p) != 0;
  const bool gB = SepSelIsKkrGenten(s2, p) != 0;
  const bool predB = sep::IsPredicate(b);
  const Clause before = sep::ClauseOf(*this, static_cast<short>(s1 - 1), p);

  short G;
  if ((b[13] != 0 && B.tail() > 0 && B.at(JB) == kSmallTu) || A.ans->bySettouCode != 0 ||
      B.ans->bySettouCode != 0) {
    G = 0;
  } else if ((IsTotalHinHukusiT(s1, p) || ((a[3] & 0x10) && tailA == 0)) && predB) {
    // Two openings leave the common value of 11: a one-code word with と, わ, れ in a clause of three
    // or more codes gets 15, and a two-code word と, な gets 0.
    if (LB >= 3 && JB == 1 && B.begins({kTo, kWa, kRe}))
      G = 15;
    else if (LB >= 3 && JB == 1 && B.begins({kTo}))
      G = 11;
    else if (JB == 2 && B.begins({kTo, kNa}))
      G = 0;
    else
      G = 11;
    // A demerit earlier clause replaces whatever was chosen above. Its 7 still loses the 5 points
    // taken off further down, which leaves 2 when no shorter path cuts in.
    if (gA) G = 7;
  } else if (IsTotalHinRentai(s1, p) && (b[13] != 0 || (b[14] & 0x81) || IsTotalHinMeisi(s2, p))) {
    const int kk0 = A.ans->abyFuzoClass[0];
    if ((kk0 & 0x40) && (kk0 & 0x01))
      G = 3;
    else if (GetTangoLengthType(s2, p, nullptr) == 3)
      G = 10;
    else if ((a[14] & 0x40) && A.ans->abyFuzoEnd[0] == 0 && !B.begins({kMu}))
      G = 13;
    else
      G = 11;
  } else if (kA == 4 && (b[13] & 0x08)) {
    // The length of the written form decides here, not that of the reading: two characters give 6,
    // any other length 0.
    G = GetTangoHyokiLen(s1, p) == 2 ? 6 : 0;
  } else if ((a[13] & 0x80) && (a[12] & 0x80) && tailA == 0 && (b[13] & 0x80) && (b[12] & 0x40)) {
    G = 5;
  } else if (kA == 2 && (a[13] != 0 || (a[14] & 0x81)) && predB) {
    G = 5;
  } else if (IsTotalHinSetubi(s1, p) && tailA == 0 && b[13] != 0 && before.exists() &&
             before.v[13] != 0 && !(before.v[0] & 0x08) && before.tail() == 0) {
    G = 6;
  } else if (kA == 5 && b[13] >= 64) {
    G = SepSelChkTable(pucSepSelSettouData, s1, p) == 9 ? 0 : 5;
  } else if (IsTotalHinHukusiT(s1, p)) {
    // An adverb before a predicate was taken by an earlier branch, so predB is false here and a
    // shorter path costs this value 5 points, for example 11 to 6.
    G = SepSelChkTable(pucSepSelHukusiData, s1, p) == 1 ? 11 : 5;
  } else if (IsTotalHinHukusiT(s2, p)) {
    G = 2;
  } else if (a[13] != 0 && tailA == 0 && b[13] != 0) {
    G = A.S == 1 && A.begins({kNa}) ? 1 : 2;
  } else if (kA == 3 && predB && !(b[15] & 0x20)) {
    // が takes two codes, か and the dakuten, hence the tail of at least two. A three-code clause
    // that begins with い before another clause in い is held at 2.
    G = tailA >= 2 && A.ends({kKa, kDakuten}) &&
                !(A.L == 3 && LB > 0 && A.begins({kI}) && B.begins({kI}))
            ? 3
            : 2;
  } else if (kA == 2 && predB && !(b[15] & 0x20)) {
    G = 2;
  } else {
    G = a[13] != 0 && tailA == 0 && predB ? 1 : 0;
  }

  // A path of the group that reaches as far with a shorter earlier clause
  // and a later word end more than a syllable further on.
  const short f = static_cast<short>(p - p % kRouteSlots);
  // Only slots below p qualify, so the first slot of a group has no rival and the second has just
  // the first. With groups of four, slot 6 is held against 4 and 5.
  const auto shorter = [&](short q) {
    if (q >= p || GetYomiLen(ANS_SUM, q) != GetYomiLen(ANS_SUM, p)) return false;
    const Clause Aq = sep::ClauseOf(*this, s1, q);
    if (tailA < Aq.tail()) return false;
    const short from = SepSelGetJiPos(s2, p), to = SepSelGetJiPos(s2, q);
    // The distance is tested before the syllable count, so GetOnsetuLen gets a positive length
    // from here.
    return m_pYomi != nullptr && to - from > 1 &&
           GetOnsetuLen(m_pYomi + from, static_cast<short>(to - from)) > 1;
  };
  if (shorter(f) || shorter(static_cast<short>(f + 1))) {
    // The floor of 0 applies before the demerits: a G of 2 without a predicate goes to -3, then 0,
    // and a demerit earlier clause still takes it to -5.
    G = static_cast<short>(G - (predB ? 2 : 5));
    if (G < 0) G = 0;
  }
  if (gA) G = static_cast<short>(G - 5);
  if (!gB) return G;
  // 13 and 11 lose nine points to a demerit later clause where other values lose seven. The test
  // sees G after the cuts above: a 13 lowered by 2 for a shorter path arrives as 11 and returns 2.
  if (G == 13) return 4;
  if (G == 11) return 2;
  return static_cast<short>(G - 7);
}

// Corrects value in place for path p against partner q. The steps run in order, and each tests the
// value the earlier ones left, so moving one shifts the thresholds of the rest. The return value
// is 1 only when step 6 made a change, and the callers then mark the slot with 0x40; the other
// steps may alter value and still return 0.
short CAnalysis::SepSelKakariHosei(short s1, short s2, short p, short q, short& value) {
  const Clause A = sep::ClauseOf(*this, s1, p);
  const Clause B = sep::ClauseOf(*this, s2, p);
  const Clause A2 = sep::ClauseOf(*this, s1, q);
  const Clause B2 = sep::ClauseOf(*this, s2, q);
  if (!A.exists() || !B.exists() || !A2.exists() || !B2.exists()) return 0;
  // Nothing is corrected unless both paths have a row answer, even when the pair judged is the A
  // and B answers, and unless the partner's earlier clause is strictly longer.
  if (GetYomiLen(ANS_ROW, p) == 0 || GetYomiLen(ANS_ROW, q) == 0 || A.L >= A2.L) return 0;
  const BYTE* a = A.h;
  const BYTE* b = B.v;
  const BYTE* a2 = A2.h;
  const BYTE* b2 = B2.v;
  // The locals JA, JB and JB2 hold the member S of their clauses, not the member J that WordMorae
  // starts from.
  const int LA = A.L, JA = A.S, LB = B.L, JB = B.S, EB = B.E;
  const int LA2 = A2.L, LB2 = B2.L, JB2 = B2.S, EB2 = B2.E;
  const int tailA = A.tail(), tailA2 = A2.tail(), tailB = B.tail();
  const int SA2 = A2.ans->bySettouCode, SB = B.ans->bySettouCode, SB2 = B2.ans->bySettouCode;
  const short hA = GetTangoHyokiLen(s1, p), hB = GetTangoHyokiLen(s2, p);
  const short hA2 = GetTangoHyokiLen(s1, q), hB2 = GetTangoHyokiLen(s2, q);
  const bool gA = SepSelIsKkrGenten(s1, p) != 0, gB = SepSelIsKkrGenten(s2, p) != 0;
  const short jiP = SepSelGetJiPos(s2, p), jiQ = SepSelGetJiPos(s2, q);
  bool applied = false;

  // 1.
  if (tailA == 0 && tailA2 > 0 && b2[13] != 0 && WordMorae(B2) > 2 && sep::IsPredicate(b) &&
      LA2 >= LA + JB)
    value = static_cast<short>(value - 2);
  // 2. A one-character earlier clause.
  if (hA == 1 && tailA == 0 && !IsTotalHinHukusi(s1, p) && !IsTotalHinSettou(s1, p) &&
      !IsTotalHinJosi(s1, p) && !A.begins({kNa}) && SB == 0) {
    // Both earlier words have one character here, so the sum comparison comes down to hB < hB2.
    // The three cases exclude each other: a value of 10 that meets the second becomes 1 and never
    // reaches the third.
    if (tailA2 == 0 && SA2 == 0 && hA2 == 1 && hA + hB < hA2 + hB2) {
      value = static_cast<short>(value - 1);
    } else if (value == 10 && Morae(A) == 1 && LA + JB < LA2 + JB2) {
      value = 1;
    } else if (value > 9 && LA + LB == LA2 + LB2 && LA + JB < LA2 + JB2 && a[13] != 0 &&
               a2[13] != 0 && tailA2 == 0 && hA2 > 1 && hB2 > 1) {
      value = static_cast<short>(value - 1);
    }
  }
  // 3.
  if (A2.kakari == 7 && sep::IsPredicate(b2) && !(b2[15] & 0x20) && a[13] != 0 && !(a[0] & 0x08) &&
      (b[13] & 0x08))
    value = static_cast<short>(value - 2);
  // 4. The partner's later clause is an ancillary-like word.
  if (SepSelChkTable(pucSepSelKeisikiMeisiData, s2, p) != 1 && SA2 == 0 &&
      (!sep::IsPredicate(b) || (b[15] & 0x20)) && LA2 >= LA + EB) {
    // h collects the exceptions that leave value alone. Without one, the partner's longer earlier
    // clause, which covers p's earlier clause and the later one up to E, pulls the value down.
    bool h = IsTotalHinJosi(s2, q) || (JB2 == 1 && (B2.begins({'%'}) || B2.begins({kYo}))) ||
             (JB2 >= 2 && (B2.begins({kNi, kSi}) || B2.begins({kTa, kDakuten}))) ||
             (JB2 != 0 && B2.begins({kNo})) ||
             (JB2 == 1 && (B2.begins({kSi}) || B2.begins({kRa})));
    if (a[13] >= 64 && tailA == 0 && (b[13] & 0x08)) h = true;
    if ((a2[15] & 0x20) && tailA2 == 1 && A2.ends({kSi}) && LA2 == LA + EB) h = true;
    if (!h && !(LB >= 2 && B.begins({kTo, kMo}))) {
      // The bands do not keep the order of values: 18 becomes 11, 12 becomes 1, but 8 becomes 3
      // and 4 becomes -1.
      if (value >= 18)
        value = 11;
      else if (value >= 13)
        value = IsTotalHinRentai(s1, p) && B.at(-1) != kNo ? 1 : 6;
      else if (value >= 9)
        value = 1;
      else
        value = static_cast<short>(value - 5);
    }
  }
  // 5.
  if (LA + EB + 1 == LA2 + EB2 && B2.at(EB2 - 1) == kKa && WordMorae(B2) > 2) {
    // With the same rowNo, values from 3 up all drop to 1, while 2 becomes 0.
    if (A.rowNo == A2.rowNo && !A2.ends({kRo}))
      value = value < 3 ? static_cast<short>(value - 2) : 1;
    else if ((IsTotalHinHukusi(s1, p) || (a[14] & 0x30)) && value > 10)
      value = 10;
  }
  // 6. The main correction: a two-character pair of the partner against a
  // three-character later word.
  if (NoPredicateClass(a2) && a2[12] < 2 && NoPredicateClass(b2) && b2[12] < 2 && SA2 == 0 &&
      tailA2 == 0 && SB2 == 0 && GetTangoLengthType(s2, q, nullptr) == 2 &&
      (!IsTotalHinSettou(s1, p) || IsTotalHinHukusi(s1, p)) && A.E == LA && NoPredicateClass(b) &&
      GetTangoLengthType(s2, p, nullptr) == 3 && hB == 3) {
    const Clause before = sep::ClauseOf(*this, static_cast<short>(s1 - 1), p);
    const bool suffixAfterNoun = before.exists() && before.tail() == 0 && before.v[13] >= 64 &&
                                 !(before.v[0] & 0x08) && IsTotalHinSetubi(s1, p) &&
                                 !IsTotalHinHukusi(s1, p);
    if (!suffixAfterNoun && !(a[3] & 0x10) && !IsTotalHinRentai(s1, p) &&
        !(IsTotalHinHukusiT(s1, p) && sep::ModoriLen(b) == 2 && B.endsAt(JB, {kTe, kKi}))) {
      if (Morae(A) == 2 && GetTangoLengthType(s1, q, nullptr) == 2 &&
          !(LA == 2 && (A.begins({kMo, kU}) || A.begins({kYo, kKu})))) {
        // 21 is singled out and falls to 10 rather than 16; otherwise 9 becomes 7 and 12 also
        // becomes 7.
        value = value == 21 ? 10 : value < 10 ? static_cast<short>(value - 2)
                                              : static_cast<short>(value - 5);
        applied = true;
      } else if (!IsTotalHinJosi(s1, p)) {
        const short t = GetTangoLengthType(s1, q, nullptr);
        const short u = GetTangoLengthType(s1, p, nullptr);
        if ((t == u && t != 0) || t == 2) {
          value = static_cast<short>(value - 5);
          applied = true;
        } else if (t > 2) {
          if ((b2[13] & 0x08) && !(b[13] & 0x08)) {
            value = static_cast<short>(value - 3);
            applied = true;
          } else if (((b2[13] & 0x08) || !(b[13] & 0x08)) && sep::ModoriLen(b) == 0 &&
                     (B.begins({kI}) || B.begins({kKa}) || B.begins({kKi}) ||
                      B.begins({kKe}) || B.begins({kKo, kDakuten}) ||
                      B.begins({kSi, kSmallYo}) || B.begins({kTi}) || B.begins({kTe}) ||
                      B.begins({kTo}))) {
            // Bit 0x08 of byte 13 is set in both later words or in neither here, since the other
            // two combinations were taken or refused by the tests above.
            value = static_cast<short>(value - 3);
            applied = true;
          }
        }
      }
    }
  }
  // 7. A demerit later word of p.
  if (gB) {
    short bonus = 0;
    if (SepSelIsKkrGenten(s1, q) == 0 && SepSelIsKkrGenten(s2, q) == 0 && (b[13] & 0x80) &&
        (b2[13] & 0x80) && b[12] > 1 && b2[12] > 1)
      bonus = 3;
    if (tailA2 > 0 && A2.ends({kHe})) bonus = 7;
    // The 7 points for した are added at once, and done keeps the bonus of 3 from coming on top,
    // which would make 10.
    bool done = false;
    if (JA == A2.S && tailA2 >= 2) {
      if (A2.ends({kTe, kDakuten})) bonus = 7;
      if (A2.ends({kSi, kTa})) {
        value = static_cast<short>(value + 7);
        done = true;
      }
    }
    if (!done) value = static_cast<short>(value + bonus);
  }
  // 8. A demerit earlier word of the partner.
  if (SepSelIsKkrGenten(s1, q) != 0 && !gA && !gB) {
    // h picks the deduction: 1 takes 7, 2 takes 1, 3 takes 2 and 0 nothing. Later lines override
    // earlier ones, so the modori test wins even over a prefix. A value of 10 ends as 3, 9 or 8;
    // above 10 nothing is taken.
    int h;
    if (Morae(A) > 2 || value <= 4)
      h = 0;
    else if (GetTangoLengthType(s2, p, nullptr) == 3 && hB == 3 && sep::ModoriLen(b) == 0)
      h = 1;
    else
      h = WordMorae(B2) < 2 && WordMorae(B) < 3 ? 0 : 2;
    if (Morae(A) < 3 && jiQ - jiP > 1) h = 1;
    if (IsTotalHinSettou(s1, p)) h = 0;
    if (SepSelIsModori(s1, q) != 0 && !gA) h = 3;
    if (value <= 10) {
      if (h == 1)
        value = static_cast<short>(value - 7);
      else if (h == 2)
        value = static_cast<short>(value - 1);
      else if (h == 3)
        value = static_cast<short>(value - 2);
    }
  }
  // 9 to 11.
  if (A2.kakari == 4 && SB == 0 && IsTotalHinSetubi(s2, q) && value == 14 && jiQ < jiP) value = 21;
  if (tailA2 > 2 && tailA >= 2 && A.ends({kYo, kU}) && B.begins({kNi}))
    value = static_cast<short>(value - 1);
  // This cut has no floor, so a value of 15 leaves as -5.
  if (jiQ - jiP == 1 && tailB >= 2 && B.beginsAt(JB, {kNi, kTo})) value = static_cast<short>(value - 20);
  return applied ? 1 : 0;
}
