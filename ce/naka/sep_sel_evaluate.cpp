// CAnalysis: a route's evaluation (its best slot and the runner-up kept
// beside it), the confirmation of a restart at the fallback slot, and the
// feedback rules that compare two slots cutting the same stretch of
// reading differently and mark the one that loses.
//
// Slots are paths of three clauses (set 1 the route's A answer, set 2 the
// slot's B answer, set 3 its row answer); a slot "has both clauses" when
// its B and row answers exist.
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/sep_hinsi.h"
#include "ce/naka/sep_rule_clause.h"
#include "ce/naka/sep_spd_tables.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_match.h"
#include "common/hinsi_view.h"

namespace {

using namespace yomi;
using sep::Clause;

// The tie scores of the driver for dependency values 0 and 25.
constexpr short kTieOfZero = 30;
constexpr short kTieOfTop = 55;

// The particles of the feedback comparison: the first kana of the later
// clause, then the masks of byte 1 and byte 2 of a vector. The first ten
// rows serve a clause whose second byte is not the voicing mark, the last
// two one whose second byte is.
struct FbJosi {
  unsigned char kana, mask1, mask2;
};
constexpr FbJosi kFbJosi[] = {
    {kNo, 0x04, 0}, {kNi, 0x02, 0}, {kTo, 0x01, 0}, {kYa, 0, 0x80}, {kHa, 0, 0x40},
    {kMo, 0, 0x20}, {kKa, 0, 0x10}, {kHe, 0, 0x08}, {kTe, 0, 0x02}, {kTa, 0, 0x01},
    {kKa, 0x08, 0}, {kTe, 0, 0x04},
};
// kKa and kTe stand in both halves, so this split is what keeps their plain and voiced rows apart.
// A new plain row goes before it and raises this count.
constexpr int kFbJosiPlain = 10;

}  // namespace

// Picks the route's best from its first three slots, then a runner-up only when the fallback is
// the route's first slot. Results go to m_nSelRouteBest and m_nSelRouteSecond, with -1 for no
// runner-up; the return value carries nothing.
short CAnalysis::SepSelEvaluate(short route, const short* score, short fallback, short ties) {
  const short f = static_cast<short>(route * kRouteSlots);
  for (short k = 0; k < kRouteSlots; ++k) m_nRouteSlot[k] = static_cast<SHORT>(f + k);
  const auto hasRow = [this](short s) { return GetYomiLen(ANS_ROW, s) > 0; };
  const auto both = [&](short s) { return GetYomiLen(ANS_B, s) > 0 && hasRow(s); };

  // Only slots with both clauses compete, so a high score on an incomplete slot cannot win. If
  // none qualifies, high stays -1, the later search matches nothing and best remains the route's
  // first slot.
  short high = -1;
  for (short s = f; s < f + 3; ++s) {
    if (both(s) && score[s] > high) high = score[s];
  }
  short best = f, second = -1;
  bool searched = false;
  if (!hasRow(f) && !hasRow(static_cast<short>(f + 1)) && !hasRow(static_cast<short>(f + 2))) {
    best = f;
  } else if (m_bPickFallback && GetYomiLen(ANS_ROW, 2) >= GetYomiLen(ANS_ROW, 0)) {
    // The picker fixed a notation: slot 2 of the whole set, whatever the route.
    best = 2;
  } else if ((score[f] == kTieOfZero && score[f + 1] == kTieOfZero && score[f + 2] == kTieOfZero) ||
             (ties > 1 && score[f] == kTieOfTop && score[f + 1] == kTieOfTop)) {
    // Scores that are all 30, or a tie whose first two are 55, say nothing about which cut is
    // better, so the fallback is taken without a search.
    best = fallback;
    if (fallback == f) second = static_cast<short>(f + 1);
  } else {
    searched = true;
    // Walking down lets the later slot win a tie: with scores 40, 55, 55 on complete slots, the
    // third is taken.
    for (short s = static_cast<short>(f + 2); s >= f; --s) {
      if (both(s) && score[s] == high) {
        best = s;
        break;
      }
    }
    // Only a fallback later than the winner can displace it, and only when the confirmation
    // returns 0. Such a fallback is past the route's first slot, so no runner-up is kept either.
    if (best < fallback && SepSelTatinaoriConfirm(best, fallback) == 0) {
      best = fallback;
      searched = false;
    }
  }

  // The runner-up of a searched best: the other two of the first three.
  if (fallback != f) {
    second = -1;
  } else if (searched) {
    // A searched best is one of the first three, so both places get filled, with a always the
    // lower slot.
    short a = -1, b = -1;
    for (short s = f; s < f + 3; ++s) {
      if (s == best) continue;
      (a < 0 ? a : b) = s;
    }
    const short la = GetYomiLen(ANS_SUM, a), lb = GetYomiLen(ANS_SUM, b);
    const short lbest = GetYomiLen(ANS_SUM, best);
    short sa = score[a], sb = score[b];
    // Tied scores give way to the slot values, which from here on matter only to byScore.
    if (sa == sb) {
      sa = m_nSlotValue[a];
      sb = m_nSlotValue[b];
    }
    short F = 0, G = 0;
    // The shift test is asked in both orders, so its digits read crosswise: a last digit of 1 in F
    // or 2 in G speaks for a, while 2 in F or 1 in G speaks for b. A nonzero tens digit makes the
    // verdict firm. F = 11 is a firm vote for a, F = 2 a loose one for b.
    if (la == lb) {
      const short ca = static_cast<short>(getConnectionCost(ANS_B, ANS_ROW, a, 2, 1));
      const short cb = static_cast<short>(getConnectionCost(ANS_B, ANS_ROW, b, 2, 1));
      F = SepSelShift(ANS_B, ANS_ROW, a, b, ca, cb);
      G = SepSelShift(ANS_B, ANS_ROW, b, a, cb, ca);
    }
    const short f1 = static_cast<short>(F % 10), g1 = static_cast<short>(G % 10);
    const bool fFirm = (F / 10) % 10 != 0, gFirm = (G / 10) % 10 != 0;
    // Any vote for a settles it for a, even against a better score. Without one, b wins on a vote
    // or on an equal or higher score.
    const auto byScore = [&]() -> short {
      if (f1 != 1 && g1 != 2) return sb >= sa || g1 == 1 || f1 == 2 ? b : a;
      return a;
    };
    second = a;
    // Length comes first: the longer of the two is the runner-up. Only equal lengths go on to the
    // firm votes, where a vote for a is tested before one for b.
    if (lb > la) {
      second = b;
    } else if (la == lb) {
      if ((fFirm && f1 == 1) || (gFirm && g1 == 2)) {
        second = a;
      } else if ((fFirm && f1 == 2) || (gFirm && g1 == 1)) {
        second = b;
      } else if (la >= lbest) {
        second = byScore();
      } else {
        // Both candidates fall short of the best here, so the feedback rules are asked before the
        // scores. FeedBackOK speaks against its first slot and FeedBackNG against its second, and
        // each counts only if FeedBackSChk agrees.
        const bool rows = lb < lbest && hasRow(a) && hasRow(b);
        if (rows && FeedBackOK(ANS_ROW, a, b) && FeedBackSChk(ANS_ROW, a, b))
          second = b;
        else if (rows && FeedBackNG(ANS_ROW, a, b) && FeedBackSChk(ANS_ROW, a, b))
          second = a;
        else
          second = byScore();
      }
    }
    if (!hasRow(second)) second = -1;
  }

  // Third clauses that make a runner-up not worth keeping.
  for (const short s : {best, second}) {
    // The pair was copied before the loop, so a cleared runner-up is noticed through second, not
    // through s.
    if (s < 0 || second < 0 || !hasRow(s)) continue;
    const Clause c = sep::ClauseOf(*this, ANS_ROW, s);
    const int J = c.S, L = c.L;
    const bool verb = sep::IsVerb(c.v);
    // A match on either slot removes the runner-up only; the best slot stays even when it is the
    // one that matched. The kTo kU kNo reading is tested on the best alone, and the table on route
    // 1 alone.
    bool erase =
        (verb && J == 1 && c.at(-1) == kTo && c.begins({kI}) &&
         !(L >= 4 && (c.beginsAt(1, {kU, kTo, kKi}) || c.beginsAt(1, {kU, kKa, kRa})))) ||
        (verb && J == 2 && c.begins({kTo, kI})) ||
        ((c.v[13] & 0x80) && J == 4 && c.begins({kSu, kRu, kKo, kTo})) ||
        ((c.v[15] & 0x02) && L > 3 && c.begins({kNa, kI, kTo, kMo})) ||
        (s == best && L > 2 && c.begins({kTo, kU, kNo})) ||
        (route == 1 && SepSpdRefTable(pucSepSpdEraseData, ANS_ROW, s) != 0);
    if (erase) second = -1;
  }
  // The pair is asked in both orders, since the answer names a position: 2 with the best given
  // second and 1 with the best given first both drop the runner-up.
  if (second >= 0 && (SepSelIsRokuiin(ANS_B, second, best, 1) == 2 ||
                      SepSelIsRokuiin(ANS_B, best, second, 1) == 1))
    second = -1;
  // Slots are stored as numbers in the whole set, not within the route, which lets SepSelExKugiri
  // check the route by dividing by kRouteSlots.
  m_nSelRouteBest[route] = best;
  m_nSelRouteSecond[route] = second;
  return 0;
}

// Returns 0 to accept the restart at the fallback slot and 1 to keep slot p. The fallback's third
// clause must start at or before front, and p's one or two places after it.
int CAnalysis::SepSelTatinaoriConfirm(short p, short fallback) {
  const short front = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  const Clause a2 = sep::ClauseOf(*this, ANS_B, p);
  const Clause a3 = sep::ClauseOf(*this, ANS_ROW, p);
  const Clause b2 = sep::ClauseOf(*this, ANS_B, fallback);
  const Clause b3 = sep::ClauseOf(*this, ANS_ROW, fallback);
  const short previous = m_nSelSlot[0];
  if (!b3.exists() || b3.pos > front) return 1;
  if (!SlotOkIndex(previous) || GetYomiLen(ANS_ROW, previous) == 0) return 1;
  // Clauses two and three must add up to the same length in both slots, for example 5 + 2 against
  // 4 + 3.
  if (a2.L + a3.L != b2.L + b3.L) return 1;
  if (m_pYomi == nullptr || front < 0 || front >= m_nYomiLen) return 1;
  const unsigned char* r = m_pYomi + front;
  const int left = m_nYomiLen - front;
  const int d = a3.pos - front;
  // One place past front, the kana at front decides. kTo is settled here either way, kTe may be
  // accepted early, kNi goes on to the closing test, and anything else is refused.
  if (d == 1) {
    if (a2.E - a2.S == 1 && (a2.h[15] & 0x02)) return 0;
    switch (r[0]) {
      case kTo:
        if (m_pEngine->PreKakuKakari == 2) return 0;
        return a2.L - a2.E >= 2 && front > 0 && m_pYomi[front - 1] == kMo ? 0 : 1;
      case kTe:
        if (a3.S == 1 && a3.L > 1 && left >= 3 && Begins(r + 1, left - 1, {kSu, kTo})) return 0;
        break;
      case kNi:
        break;
      default:
        return 1;
    }
  } else if (d == 2) {
    // The voicing mark is a byte of its own, so one voiced kana fills the two places between front
    // and the third clause.
    if (!(left >= 2 && r[1] == kDakuten && (r[0] == kKa || r[0] == kTa || r[0] == kTe))) return 1;
  } else {
    return 1;
  }
  // The last condition is that both third clauses have the same length left after E.
  return a3.L - a3.E == b3.L - b3.E ? 0 : 1;
}

// Settles ties between the first three slots. The loser's mark holds the winner's slot with 0x10
// added, so 0x12 on slot 1 means slot 2 beat it, and the winner's score is lifted above the
// loser's. FeedBackOK makes the first slot of a pair lose, FeedBackNG the second.
short CAnalysis::SepSelFeedBack(short route, short* score, short fallback, short ties,
                                const int* tieFlags, short* marks) {
  const short f = static_cast<short>(route * kRouteSlots);
  for (short k = 0; k < 3; ++k) m_nRouteSlot[k] = static_cast<SHORT>(f + k);
  const auto hasRow = [this](short s) { return GetYomiLen(ANS_ROW, s) > 0; };
  // A winner already ahead keeps its score; otherwise it gets one more than the loser, so 55
  // against 55 becomes 56.
  const auto raise = [score](short s, short above) {
    if (score[s] <= score[above]) score[s] = static_cast<short>(score[above] + 1);
  };
  // The pairs (P0, P1), (P0, P2), (P1, P2) with the third path of each.
  const short pairs[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
  if (ties == 2) {
    for (const auto& pair : pairs) {
      // In a two-way tie the pair to compare is the one whose third path has no tie flag. That
      // third path is put out with -1 before any rule is asked, so it stays out even if the rules
      // reach no verdict.
      if (tieFlags[pair[2]] != 0) continue;
      const short x = static_cast<short>(f + pair[0]), y = static_cast<short>(f + pair[1]);
      score[f + pair[2]] = -1;
      if (hasRow(x) && hasRow(y) && FeedBackOK(ANS_ROW, x, y)) {
        if (!FeedBackSChk(ANS_ROW, x, y)) break;
        marks[x] = static_cast<short>(y | 0x10);
        raise(y, x);
      } else if (hasRow(x) && (!hasRow(y) || !FeedBackNG(ANS_ROW, x, y))) {
        // With both row answers present, neither rule fired, so marks and the pair's scores stay
        // as they were.
        if (hasRow(y)) break;
        marks[x] = 0x10;
      } else {
        if (!FeedBackSChk(ANS_ROW, x, y)) break;
        // The fallback slot is not marked as the loser on this branch, and the other slot then
        // gets no lift.
        if (y != fallback) {
          marks[y] = static_cast<short>(x | 0x10);
          raise(x, y);
        }
      }
      break;
    }
  } else if (ties == 3 && hasRow(f)) {
    // All three pairs are tried with no early exit, so a lift from one pair feeds the next. From
    // 55, 55, 55 with each pair going to its later slot, the scores end as 55, 56, 57.
    for (const auto& pair : pairs) {
      const short x = static_cast<short>(f + pair[0]), y = static_cast<short>(f + pair[1]);
      if (FeedBackOK(ANS_ROW, x, y) && FeedBackSChk(ANS_ROW, x, y)) {
        marks[x] = static_cast<short>(y | 0x10);
        raise(y, x);
      } else if (FeedBackNG(ANS_ROW, x, y) && FeedBackSChk(ANS_ROW, x, y) &&
                 !(x == f && y == f + 2 && y == fallback)) {
        marks[y] = static_cast<short>(x | 0x10);
        raise(x, y);
      }
    }
  } else if (ties == 3) {
    // If the first slot has no row answer, a three-way tie is not compared at all; the other two
    // are put out and the first keeps its score.
    score[f + 1] = score[f + 2] = -1;
  }
  return 0;
}

// Compares the best slots of both routes, so it needs m_nSelRouteBest filled for each. Their third
// clauses must start at the same place, which leaves the cut between the first two clauses as the
// question.
void CAnalysis::SepSelFeedBackAB(short* marks, short*, const short*) {
  const short b0 = m_nSelRouteBest[0], b1 = m_nSelRouteBest[1];
  if (b1 < 0 || b0 < 0) return;
  if (GetYomiLen(ANS_ROW, b0) == 0 || GetYomiLen(ANS_ROW, b1) == 0) return;
  if (GetYomiPos(ANS_ROW, b0) != GetYomiPos(ANS_ROW, b1)) return;
  if (GetYomiLen(ANS_A, b0) == 0 || GetYomiLen(ANS_A, b1) == 0) return;
  // The slot with the longer first clause goes first into the rules, since they expect the slot
  // whose clause begins later as p. Equal lengths put route 1 first.
  const bool first = GetYomiLen(ANS_A, b0) > GetYomiLen(ANS_A, b1);
  const short a = first ? b0 : b1, b = first ? b1 : b0;
  if (FeedBackOK(ANS_B, a, b)) {
    // Together with the matching test in the other branch, this keeps slot 0 from being marked in
    // favour of route 1's first slot.
    if (FeedBackSChk(ANS_B, a, b) && !(a == 0 && b == kRouteSlots))
      marks[a] = static_cast<short>(b | 0x10);
  } else if (FeedBackNG(ANS_B, a, b) && FeedBackSChk(ANS_B, a, b) &&
             !(a == kRouteSlots && b == 0)) {
    marks[b] = static_cast<short>(a | 0x10);
  }
}

// Returns 1 when p should lose to q: bit 0x10 in byte 0 of p's vector must meet bit 0x20 in q's.
// The tests after that only withdraw the verdict for particular readings.
short CAnalysis::FeedBackOK(short set, short p, short q) {
  const BYTE* vp = GetTngVec(set, p);
  const BYTE* vq = GetTngVec(set, q);
  if (vp == nullptr || vq == nullptr || !(vp[0] & 0x10) || !(vq[0] & 0x20)) return 0;
  const short before = static_cast<short>(set - 1);
  const Clause P = sep::ClauseOf(*this, set, p);
  const Clause Q = sep::ClauseOf(*this, set, q);
  const Clause Pb = sep::ClauseOf(*this, before, p);
  const Clause Qb = sep::ClauseOf(*this, before, q);
  // The exceptions need both clauses and the ones before them; if one is absent they cannot apply
  // and the verdict stands.
  if (!P.exists() || !Q.exists() || !Pb.exists() || !Qb.exists()) return 1;
  if (P.S == 2 && Q.S == 4 && Q.begins({kKo, kU, kTo, kU})) return 0;
  if (P.S == 3 && Q.S == 5 && Q.begins({kKa, kDakuten, kI, kRa, kI})) return 0;
  if (Qb.h[13] != 0 && !IsTotalHinJosi(before, q) && Qb.tail() == 0 && P.S == 2 && Q.S == 3 &&
      Q.begins({kHa, kNa}))
    return Q.at(2) == kSi ? 0 : 1;
  return 1;
}

// The counterpart of FeedBackOK, using bits 0x40 and 0x80 of byte 0; here 1 means that q should
// lose to p.
short CAnalysis::FeedBackNG(short set, short p, short q) {
  const BYTE* vp = GetTngVec(set, p);
  const BYTE* vq = GetTngVec(set, q);
  if (vp == nullptr || vq == nullptr || !(vp[0] & 0x40) || !(vq[0] & 0x80)) return 0;
  const Clause Pb = sep::ClauseOf(*this, static_cast<short>(set - 1), p);
  if (Pb.exists()) {
    // The verdict is withdrawn if the clause before p ends in kTa or kTe preceded by kTe, plain or
    // voiced. The voiced form needs a tail of three because the mark takes a byte.
    const int t = Pb.tail();
    const unsigned char last = Pb.at(Pb.L - 1);
    if ((last == kTa || last == kTe) &&
        ((t >= 2 && Pb.at(Pb.L - 2) == kTe) ||
         (t >= 3 && Pb.at(Pb.L - 3) == kTe && Pb.at(Pb.L - 2) == kDakuten)))
      return 0;
  }
  const Clause P = sep::ClauseOf(*this, set, p);
  const Clause Q = sep::ClauseOf(*this, set, q);
  return P.S == 1 && Q.S == 2 && Q.begins({kKi, kKi}) ? 0 : 1;
}

// Second opinion on a verdict of the two rules: 1 lets it stand, 0 blocks it. A missing clause
// cannot block.
short CAnalysis::FeedBackSChk(short set, short p, short q) {
  const Clause P = sep::ClauseOf(*this, set, p);
  const Clause Q = sep::ClauseOf(*this, set, q);
  if (!P.exists() || !Q.exists()) return 1;
  if (Q.ans->bySettouCode != 0 && P.pos >= Q.pos + Q.J) return 0;
  const BYTE* vp = P.v;
  const BYTE* vq = Q.v;
  // The earlier cut's clause found inside the later cut's ancillary tail.
  const int tail = Q.tail() < 32 ? Q.tail() : 32;
  // Looks for p's reading at each offset of q's tail, of which at most 32 bytes are searched. With
  // a length of 2 and a tail of 5, offsets 0 to 3 are tried. The first match decides from p's
  // vector alone.
  if (P.L <= tail && m_pYomi != nullptr) {
    const unsigned char* t = m_pYomi + Q.pos + Q.S;
    const unsigned char* a = m_pYomi + P.pos;
    for (int k = 0; k + P.L <= tail; ++k) {
      if (MemCmp(t + k, a, static_cast<short>(P.L)) == 0) {
        if (vp[1] & 0x10) return 0;
        return (vp[1] & 0x40) ? 1 : 0;
      }
    }
  }
  // Bit 0x10 of byte 1 switches off the 0x80 and 0x20 bits of the same vector. If both sides share
  // one of those, the particle table decides; if they do not, a single one is enough to block.
  const bool plain = !(vp[1] & 0x10), plainQ = !(vq[1] & 0x10);
  const bool a80 = plain && (vp[1] & 0x80), a20 = plain && (vp[1] & 0x20);
  const bool c80 = plainQ && (vq[1] & 0x80), c20 = plainQ && (vq[1] & 0x20);
  if ((a80 && c80) || (a20 && c20)) return Is_fbjosi(set, p, q);
  return a80 || a20 || c80 || c20 ? 0 : 1;
}

// Returns 1 when both vectors accept the particle that q begins with, or when that kana is not in
// the table. For kNo, bit 0x04 of byte 1 must be set in p and in q.
short CAnalysis::Is_fbjosi(short set, short p, short q) {
  const Clause Q = sep::ClauseOf(*this, set, q);
  const BYTE* vp = GetTngVec(set, p);
  const BYTE* vq = GetTngVec(set, q);
  if (!Q.exists() || vp == nullptr || vq == nullptr) return 1;
  const bool voiced = Q.L > 1 && Q.at(1) == kDakuten;
  const int from = voiced ? kFbJosiPlain : 0;
  const int to = voiced ? static_cast<int>(sizeof kFbJosi / sizeof kFbJosi[0]) : kFbJosiPlain;
  for (int k = from; k < to; ++k) {
    const FbJosi& row = kFbJosi[k];
    // Within each half a kana occurs once, so the first matching row is final.
    if (row.kana != Q.at(0)) continue;
    const bool in1 = (vp[1] & row.mask1) != 0, in2 = (vp[2] & row.mask2) != 0;
    if (!in1 && !in2) return 0;
    return ((in1 && (vq[1] & row.mask1)) || (in2 && (vq[2] & row.mask2))) ? 1 : 0;
  }
  return 1;
}

namespace {

// Bytes after which, or at which, a restart never starts: full stops and
// commas, brackets and other symbols.
bool IsRestartStop(unsigned char c) {
  static const unsigned char kStops[] = {
      ',', '.', 0xA1, 0xA4,                                                     // stops
      ' ', '!', '"', '(', ')', '?', '[', ']', '{', '}', 0xA2, 0xA3, 0xA5,      // brackets
      '#', '$', '%', '&', '\'', '*', '+', '-', '/', ':', ';', '<', '=', '>', '@',
      '\\', '^', '_', '|', '~', 0xB0};                                          // symbols
  for (unsigned char s : kStops) {
    if (c == s) return true;
  }
  return false;
}
// These four stops are tested on the byte before a restart, while the full list above is tested on
// the byte at the restart itself.
bool IsKuten(unsigned char c) { return c == ',' || c == '.' || c == 0xA1 || c == 0xA4; }

}  // namespace

// Names the slot a restart should favour, or 0 for none. Callers have to allow for the fallback
// coming back as well as 1 or 2.
short CAnalysis::IsTatinaoriRestrict(const short* score, short fallback) {
  if (m_pEngine == nullptr || m_pYomi == nullptr) return 0;
  const short front = m_pEngine->m_nFuzoPreLen;
  const short s = GetYomiPos(ANS_B, 0);
  const auto hasRow = [this](short p) { return GetYomiLen(ANS_ROW, p) > 0; };
  if (score[0] == 0 || GetYomiLen(ANS_B, 0) <= 1 || s >= front || (!hasRow(1) && !hasRow(2)))
    return 0;
  short m = score[0];
  for (short k = 1; k < 3; ++k) {
    if (score[k] > m) m = score[k];
  }
  // The highest score is used as a length counted from the start of the first clause. With slot
  // 0's second clause at 3, a first clause of 3 and a top score of 7, o is 3 + 7 - 3 = 7. An
  // offset outside the reading ends the test.
  const int o = s + m - GetYomiLen(ANS_A, 0);
  if (o < 0 || o >= m_nYomiLen) return 0;
  const unsigned char* attr = m_pEngine->pKanaAttribute;
  if (attr != nullptr && (attr[o] & 0x10)) return 0;
  if ((o > 0 && IsKuten(m_pYomi[o - 1])) || IsRestartStop(m_pYomi[o])) return 0;
  // A numeral followed by a counter in the fallback slot is taken at once, before the kana at
  // front are looked at.
  if (fallback > 0 && GetYomiLen(ANS_B, fallback) > 0 && hasRow(fallback) &&
      (HinsiView(GetAns(ANS_B, fallback)->abyHinsi).NounClass() & hinbit::kNumeral) &&
      (HinsiView(GetAns(ANS_ROW, fallback)->abyHinsi).NounClass() & hinbit::kCounter))
    return fallback;
  const int d = GetYomiPos(ANS_ROW, 0) - front;
  const unsigned char* r = m_pYomi + front;
  const int left = m_nYomiLen - front;
  const auto endsAtFront = [&](short p) {
    return GetYomiLen(ANS_B, p) > 0 && GetYomiPos(ANS_ROW, p) == front;
  };
  // Slot 0's third clause starts one place past front, so slot 1 must have its own third clause
  // exactly at front to be offered instead.
  if (d == 1) {
    if (!endsAtFront(1)) return 0;
    switch (r[0]) {
      case kKa:
      case kSi:
      case kTo:
      case kNi:
      case kHe:
      case kYa:
        return 1;
      case kMo:
        return m_pEngine->PreKakuKakari == 2 ? 1 : 0;
      case kHa: {
        const CKohoCommon* b = GetAns(ANS_B, 0);
        return b->realln - b->byGobiEnd == 1 && (HinsiView(b->abyHinsi).NounClass() & (0xCC | 0x20)) ? 0 : 1;
      }
      default:
        return 0;
    }
  }
  if (d == 2) {
    if (!(Begins(r, left, {kTo, kNo}) || Begins(r, left, {kKa, kDakuten}) ||
          Begins(r, left, {kTa, kDakuten}) || Begins(r, left, {kTa, kI})))
      return 0;
    // Slot 1 is preferred when both slots cut at front.
    if (endsAtFront(1)) return 1;
    return endsAtFront(2) ? 2 : 0;
  }
  return 0;
}

// Adjusts the first three scores in place. The result is 1 only if the restart slot was raised;
// scores set to 0 further down are not reported.
int CAnalysis::SepSelFuzoTatinaori(short* score, short fallback) {
  int raised = 0;
  const short d = IsTatinaoriRestrict(score, fallback);
  if (d > 0 && d < 3) {
    short high = -1;
    for (short k = 0; k < 3; ++k) {
      if (k != d && score[k] > high) high = score[k];
    }
    // The slot is raised to equal the best of the other two, not to pass it.
    if (high > score[d]) {
      score[d] = high;
      raised = 1;
    }
  }
  if (m_pEngine == nullptr || m_pYomi == nullptr) return raised;
  const short front = m_pEngine->m_nFuzoPreLen;
  const auto hasRow = [this](short p) { return GetYomiLen(ANS_ROW, p) > 0; };
  for (short i = 0; i < 2; ++i) {
    const bool examine =
        i == 0 ? score[0] != 0 && ((score[1] != 0 && hasRow(1)) || (score[2] != 0 && hasRow(2)))
               : score[1] != 0 && score[2] != 0 && hasRow(2);
    if (!examine || GetYomiLen(ANS_B, i) == 0 || !hasRow(i)) continue;
    const short third = GetYomiPos(ANS_ROW, i);
    // Only a second clause that runs past front is examined, and the amount it runs over is what
    // SearchFuzoOut is given.
    if (third <= front) continue;
    const KHSUB* b = &m_aAnsB[i];
    const KHTBL* row = static_cast<const KHTBL*>(GetAns(ANS_ROW, i));
    if (SearchFuzoOut(m_pYomi + GetYomiPos(ANS_B, i), static_cast<short>(third - front), b, row) ==
        0)
      continue;
    // The slot under test must be at least level with the other. Slot 1 is spared when it is the
    // fallback; otherwise both drop to 0, and the second pass then ends on its own score test.
    if ((i == 0 && score[0] >= score[1]) || (i == 1 && fallback != 1 && score[1] >= score[0])) {
      score[0] = 0;
      if (fallback != 1) score[1] = 0;
    }
  }
  return raised;
}
