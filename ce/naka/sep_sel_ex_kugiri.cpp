// CAnalysis: the exceptional boundary. When the dependency comparison has
// not settled which route's best slot wins, this test weighs the routes'
// lengths, the dependency values the driver kept, the word classes of the
// clauses and a few readings, and may take route 1's best slot by
// exception. The steps run in order; each may set the answer, and the
// last one that does decides.
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/sep_hinsi.h"
#include "ce/naka/sep_rule_clause.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_kana.h"

namespace {

using namespace yomi;
using sep::Clause;

bool HasTail(const Clause& c) { return c.tail() > 0; }

}  // namespace

// Returns 10 when route 1 has no best slot to weigh. In the weighing itself, 1 speaks for route 1
// and 0 leaves route 0.
short CAnalysis::SepSelExKugiri(const short*, const short*) {
  const short b0 = m_nSelRouteBest[0], b1 = m_nSelRouteBest[1];
  if (b1 == -1) return 10;
  // The steps below assume that b0 lies in route 0 and b1 in route 1. If not, the stored bests are
  // reset to slot 0 and none.
  if (b0 < 0 || b0 / kRouteSlots != 0 || b1 / kRouteSlots != 1) {
    m_nSelRouteBest[0] = 0;
    m_nSelRouteBest[1] = -1;
    return 1;
  }
  const Clause F0 = sep::ClauseOf(*this, ANS_A, b0), M0 = sep::ClauseOf(*this, ANS_B, b0),
               T0 = sep::ClauseOf(*this, ANS_ROW, b0);
  const Clause F1 = sep::ClauseOf(*this, ANS_A, b1), M1 = sep::ClauseOf(*this, ANS_B, b1),
               T1 = sep::ClauseOf(*this, ANS_ROW, b1);
  const auto len = [this](short p) { return GetYomiLen(ANS_SUM, p); };
  // Working copies: the steps may add to them without changing the stored route values.
  short K0 = m_nRouteValue[0], K1 = m_nRouteValue[1];
  const short V0 = m_nSlotValue[b0], V1 = m_nSlotValue[b1];
  short result = 0;

  // 4. A route that reaches further.
  short m0 = 0, m1 = 0;
  // Reach is the longest total among a route's first three slots, not the length of its best slot.
  for (short k = 0; k < 3; ++k) {
    if (len(k) > m0) m0 = len(k);
    if (len(static_cast<short>(kRouteSlots + k)) > m1) m1 = len(static_cast<short>(kRouteSlots + k));
  }
  if (m0 < m1) {
    result = 1;
    // The written length is looked up through b0, so this helper fits only route 0's clauses.
    const auto twoCharNoun = [this, b0](const Clause& c, short set) {
      return GetTangoHyokiLen(set, b0) == 2 && !HasTail(c) && (c.h[13] & 0xC0);
    };
    // Three bare two-character nouns in route 0 outweigh the longer reach if any clause of route 1
    // has a tail.
    if (twoCharNoun(F0, ANS_A) && twoCharNoun(M0, ANS_B) && twoCharNoun(T0, ANS_ROW) &&
        (HasTail(F1) || HasTail(M1) || HasTail(T1)))
      result = 0;
  }
  // 5.
  if (len(b0) <= len(b1) && T1.L == 0) result = 1;
  // 6. Equal values: the previous pass's order and the stems decide.
  if (K0 == K1 && m_nSelSlot[0] < m_nSelSlot[1] && SepSelGokanchouYuusen(b0, b1) < 1) ++K1;
  // 7. The rest needs three clauses in both.
  if (!T0.exists() || !T1.exists() || T0.L == 0 || T1.L == 0) return result;

  // 8. Third clauses that start together.
  bool skip85 = false;
  if (T0.pos == T1.pos && !(b0 == 0 && b1 == kRouteSlots) && K0 < K1) {
    // An objection, like two adnominal clauses in route 0, stops the value comparison but not the
    // tail test that closes this step.
    bool objection = false;
    const short t = SepSelChkTable(pucSepSelSettouData, ANS_B, b0);
    if (!(F1.h[14] & 0x60) && HasTail(F0) && !HasTail(M0) &&
        ((T0.h[13] & 0xCC) || (T0.h[15] & 0x20)) && t >= 1 && t <= 3) {
      ++K0;
      objection = true;
    }
    if (!HasTail(M0) &&
        (((M0.h[14] & 0x40) && SepSelChkTable(pucSepSelDenyRentaiData, ANS_B, b0) == 0) ||
         (M0.S == 2 && (M0.begins({kKe, kI}) || M0.begins({kTe, kKi}) || M0.begins({kMo, kNo}) ||
                        M0.begins({kTo, kU})))))
      objection = true;
    if (IsTotalHinHukusiT(ANS_B, b0) && sep::HasPredicateBits(T0.h)) objection = true;
    const bool bothAdnominal = IsTotalHinRentai(ANS_B, b0) && IsTotalHinRentai(ANS_ROW, b0) &&
                               (M0.h[15] & 0x02) && (T0.h[15] & 0x02);
    if (!bothAdnominal && !objection) {
      // D is at least 1 here, because K0 < K1 held on entry and the only increase of K0 also
      // raises an objection.
      const short D = static_cast<short>(K1 - K0);
      // Two bare second clauses of these classes decide for route 1 whatever the values are, which
      // makes the closing tail test needless.
      if ((M0.h[13] & 0xCC) && !HasTail(M0) && (M1.h[13] & 0xCC) && !HasTail(M1)) {
        result = 1;
        skip85 = true;
      } else if (V1 >= 6 && V1 >= V0 && IsExistSameHinsi(M0.h, M1.h, 1) &&
                 IsExistSameHinsi(T0.h, T1.h, 1) && (D >= 4 || (K1 <= 5 && D >= 2))) {
        result = 1;
      } else if ((K1 > 1 && D >= 0 && V1 > 5 && V0 < 4) || (D > 0 && V1 - V0 >= -2) ||
                 (K1 > 9 && K0 < 3 && V1 - V0 >= -1) || (K1 > 2 && V1 >= V0) ||
                 (D > 8 && V1 > 2) || (K1 > 5 && K0 < 1) || (K1 > 11 && K0 < 4) ||
                 (D > 1 && V0 > 6 && V1 > 6) || (D > 0 && V0 > 13 && V1 > 13) ||
                 (K1 > 9 && K0 < 6 && (V0 < 11 || (V1 > 5 && V0 < 14))) ||
                 (K0 < 3 && K1 > 10 && V0 < 12 && V1 > 1)) {
        result = 1;
      }
    }
    // Equal nonempty tails count only if the two bests sit at different places within their
    // routes.
    if (!skip85 && HasTail(M0) && M0.tail() == M1.tail() && b1 - b0 != kRouteSlots) result = 1;
  }

  // 9. Equal lengths.
  if (len(b0) == len(b1) && V1 >= 3 && !(K1 < 2 && K0 > 2)) {
    if ((M1.L == 2 && !HasTail(M1) && M1.begins({kMo, kU})) ||
        (M1.L > 2 && M1.begins({kTu, kMo, kRi})))
      result = 1;
    if (HasTail(F1) || (IsTotalHinJosi(ANS_A, b1) && F1.S == 1)) {
      // The four-byte form is kNa kRa kHi plus the voicing mark, which counts as a byte.
      if (F1.ends({kTo}) && M1.begins({kNa, kRa}) &&
          (M1.S == 2 || (M1.S == 4 && M1.at(2) == kHi && M1.at(3) == kDakuten)))
        result = 1;
    }
    if (F1.h[13] != 0) {
      // A kakari of 3 is enough alone; otherwise the tail must be one byte and route 0's second
      // clause must not open with the listed kana.
      if (F1.kakari == 3 ||
          (F1.tail() == 1 && !M0.begins({kKa}) && !M0.begins({kYa}) && !M0.begins({kTo, kSi}))) {
        if (IsTotalHinHukusi(ANS_B, b1) && sep::HasPredicateBits(T1.h) &&
            !M1.begins({kKa, kRi, kNi}))
          result = 1;
      }
      // The first clause must be bare or end in voiced kTe, whose mark makes the tail 2. The
      // listed openings of the second clause are excluded because they can be read as particles.
      if ((F1.tail() == 0 || (F1.tail() == 2 && F1.ends({kTe, kDakuten}))) &&
          (M1.h[14] & 0x20) && !HasTail(M1) &&
          !(M1.L > 1 && (M1.begins({kNi, kMo}) || M1.begins({kKa, kRa}) ||
                         M1.begins({kTo, kI}) || M1.begins({kTo, kHa})))) {
        if ((T1.h[13] & 0xC0) || IsTotalHinSettou(ANS_ROW, b1) || (T1.h[13] & 0x01) ||
            (T1.h[14] & 0x02))
          result = 1;
      }
    }
    const short t = SepSelChkTable(pucSepSelSetubiData, ANS_B, b1);
    if (T0.pos != T1.pos && (t == 1 || t == 2) && (F1.h[13] & 0xC0) && !HasTail(F1) &&
        (M1.h[13] & 0xCC) && !HasTail(M1) && ((T1.h[13] & 0xC0) || (T1.h[14] & 0x02)) &&
        (T1.tail() <= T0.tail() || T1.at(T1.S) != kKa))
      result = 1;
    if (F0.tail() > 1 && F1.h[13] != 0 && F1.tail() == 1 && F1.ends({kNo}) &&
        sep::HasPredicateBits(M1.h) && IsTotalHinRentai(ANS_B, b1) && T1.h[13] != 0)
      result = 1;
  }

  // 10. Totals.
  const short second = m_nSelRouteSecond[0];
  // Route 1 must lead by at least 4 in slot score, and route 0's runner-up must not reach that
  // line. With 10 for b0, b1 needs 14, and a runner-up at 14 blocks the step.
  if (len(b0) == len(b1) && T0.pos != T1.pos && m_nSlotScore[b1] >= m_nSlotScore[b0] + 4 &&
      K1 - K0 > 1 && V1 > 0 &&
      (second == -1 || m_nSlotScore[second] < m_nSlotScore[b0] + 4)) {
    bool flag = (F0.S != F1.S || HasTail(F1)) && (!HasTail(F0) || !F0.ends({kHa})) &&
                (!F0.exists() || F0.ans->bySettouCode == 0 || F0.S < 2 || HasTail(F0) || !F0.ends({kNi, kN}));
    // A lead of more than 10 in K with a higher V overrides the clause conditions, but not the
    // adverb test that follows.
    if (K1 - K0 > 10 && V1 > V0) flag = true;
    if (flag && !IsTotalHinHukusi(ANS_B, b0)) result = 1;
  }
  // After step 4 no step sets the answer back to 0, so a 1 reached early survives to this point.
  return result;
}
