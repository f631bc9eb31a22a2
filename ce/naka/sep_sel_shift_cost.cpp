// CAnalysis: the cost stage of the boundary shift. Two paths that cover
// the same reading are weighed by the word, ancillary-word and dependency
// costs of the clauses where they differ and by their connection costs;
// lower is better. The stage only ever prefers the second path firmly
// (112): the callers ask in both orders for the other answer. A few
// readings and clause pairs whose costs are known to mislead exclude the
// comparison.
#include "ce/naka/analysis.h"
#include "ce/naka/sep_rule_clause.h"
#include "ce/naka/sep_sel_shift_cost.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_literal.h"

namespace {

using namespace yomi;
using namespace yomi::literals;
using sep::Clause;

using sep::ShiftCostTotals;

bool SameCounts(const Clause& a, const Clause& b) {
  return a.ans->bySuusiLen == b.ans->bySuusiLen && a.ans->bySettouLen == b.ans->bySettouLen;
}

// A front clause ending in ﾄｲｳ against one ending in ﾄ: the quoting
// particle costs the two cuts alike.
bool QuoteEnding(const Clause& p, const Clause& q) {
  return p.tail() > 2 && Ends(p, "ﾄｲｳ"_yomi) && q.tail() > 0 && Ends(q, "ﾄ"_yomi);
}

}  // namespace

short CAnalysis::SepSelShiftCost(short x, short y, short p, short q, short cP, short cQ) {
  const Clause FP = sep::ClauseOf(*this, x, p), BP = sep::ClauseOf(*this, y, p);
  const Clause FQ = sep::ClauseOf(*this, x, q), BQ = sep::ClauseOf(*this, y, q);
  if (!FP.exists() || !BP.exists() || !FQ.exists() || !BQ.exists()) return 0;
  // The stage weighs each word's cost alone, and a bare noun before
  // another noun pays nothing for the particle it goes without: where the
  // model's prices find the path that keeps a reading's opening particle
  // apart the likelier, the stage does not take a word read across the
  // particle over it (画像|線 against が|造船).
  if (x == ANS_B && OpeningRunPath(p) && !OpeningRunPath(q) && GetYomiPos(ANS_B, q) == 0) {
    const int priceP = SepSelPathPrice(p, ANS_B), priceQ = SepSelPathPrice(q, ANS_B);
    if (priceP >= 0 && priceQ >= 0 && priceP < priceQ) return 0;
  }
  const short next = static_cast<short>(y + 1);
  const bool sameEnd = GetYomiPos(next, p) == GetYomiPos(next, q);
  Clause MP, MQ;
  if (!sameEnd) {
    if (next >= ANS_END) return 0;
    MP = sep::ClauseOf(*this, next, p);
    MQ = sep::ClauseOf(*this, next, q);
    const short after = static_cast<short>(next + 1);
    if (GetYomiPos(after, p) != GetYomiPos(after, q) || !MP.exists() || !MQ.exists()) return 0;
  }
  const auto settogo = [](const Clause& c) { return c.ans->bySettouCode != 0; };
  const auto yomiOf = [](const Clause& c) {
    return c.reading != nullptr ? c.reading + c.pos : nullptr;
  };
  const auto out1 = [this, yomiOf](const Clause& c) {
    return checkObjectOutsideOfConnectionCost1(c.ans, c.h, yomiOf(c)) != 0;
  };
  const auto out2 = [this, yomiOf](const Clause& a, const Clause& b) {
    return checkObjectOutsideOfConnectionCost2(a.ans, a.h, yomiOf(a), b.ans, b.h, yomiOf(b)) != 0;
  };

  ShiftCostTotals t;
  const short cBP = SepSelGetCost(y, p), cBQ = SepSelGetCost(y, q);
  bool backs = cBP > 0 && cBQ > 0;
  short cMP = 0, cMQ = 0;
  if (!sameEnd) {
    cMP = SepSelGetCost(next, p);
    cMQ = SepSelGetCost(next, q);
    backs = backs && cMP > 0 && cMQ > 0;
  }
  if (backs) {
    t.wP = static_cast<short>(cBP + cMP);
    t.wQ = static_cast<short>(cBQ + cMQ);
    t.totP = static_cast<short>(t.wP + SepSelGetCostFuzo(y, p));
    t.totQ = static_cast<short>(t.wQ + SepSelGetCostFuzo(y, q));
    if (!sameEnd) {
      t.totP = static_cast<short>(t.totP + SepSelGetCostFuzo(next, p) +
                                  SepSelGetCostKkr(y, next, p));
      t.totQ = static_cast<short>(t.totQ + SepSelGetCostFuzo(next, q) +
                                  SepSelGetCostKkr(y, next, q));
    }
    const short cFP = SepSelGetCost(x, p), cFQ = SepSelGetCost(x, q);
    const short frontP = static_cast<short>(SepSelGetCostKkr(x, y, p) + SepSelGetCostFuzo(x, p));
    const short frontQ = static_cast<short>(SepSelGetCostKkr(x, y, q) + SepSelGetCostFuzo(x, q));
    const TANGO_INF* tP = GetTango(x, p);
    const TANGO_INF* tQ = GetTango(x, q);
    const bool sameFront = SameCounts(FP, FQ) && FP.ans->bySettouCode == FQ.ans->bySettouCode &&
                           FP.S == FQ.S && FP.E == FQ.E && tP != nullptr && tQ != nullptr &&
                           tP->dwInfo == tQ->dwInfo;
    if (cFP > 0 && cFQ > 0) {
      t.totP = static_cast<short>(t.totP + cFP + frontP);
      t.wP = static_cast<short>(t.wP + cFP);
      t.totQ = static_cast<short>(t.totQ + cFQ + frontQ);
      t.wQ = static_cast<short>(t.wQ + cFQ);
    } else if (sameFront) {
      t.totP = static_cast<short>(t.totP + frontP);
      t.totQ = static_cast<short>(t.totQ + frontQ);
    } else {
      t.excluded = true;
    }
  }
  if (settogo(BP) || settogo(BQ) || !SameCounts(FP, FQ)) t.excluded = true;

  if (sameEnd) {
    const bool feedback =
        (FP.L > FQ.L && FeedBackNG(y, p, q) && FeedBackSChk(y, p, q)) ||
        (FQ.L > FP.L && FeedBackOK(y, q, p) && FeedBackSChk(y, q, p));
    if (feedback) {
      t.excluded = true;
    } else if (sep::ShiftCostCheaperQ(t)) {
      return 112;
    }
    if (out1(BP) || out1(BQ) || out2(FP, BP) || out2(FQ, BQ) || QuoteEnding(FP, FQ))
      t.excluded = true;
  } else {
    if (settogo(MP) || settogo(MQ)) t.excluded = true;
    if (!SameCounts(BP, BQ)) {
      t.excluded = true;
      sep::ShiftCostCheaperQ(t);
    } else if (sep::ShiftCostCheaperQ(t)) {
      return 112;
    }
    if (out1(BP) || out1(MP) || out1(BQ) || out1(MQ) || out2(FP, BP) || out2(BP, MP) ||
        out2(FQ, BQ) || out2(BQ, MQ) || QuoteEnding(FP, FQ) || QuoteEnding(BP, BQ))
      t.excluded = true;
  }
  return sep::ShiftCostCheaperConnection(t, cP, cQ) ? 112 : 0;
}

short CAnalysis::checkObjectOutsideOfConnectionCost1(const CKohoCommon* ans, const BYTE* hinsi,
                                                     const unsigned char* y) {
  if (ans == nullptr || hinsi == nullptr || y == nullptr) return 0;
  const int S = ans->byStemEnd, L = ans->realln;
  const auto is = [y, L](const Literal& r) { return StartsY(y, L, r); };
  if (S == 2 && sep::HasStrongPredicateBits(hinsi) && is("ﾄｲ"_yomi)) return 1;
  if (S == 3 && is("ﾄｵﾓ"_yomi)) return 1;
  if (L >= 4 && is("ｶﾃﾞｷ"_yomi)) return 1;
  if (L >= 3 && S == 2 && is("ｻﾚｷ"_yomi)) return 1;
  if (L == 2) return S == 1 && is("ｶﾉ"_yomi) ? 1 : 0;
  if (L > 4 && (is("ﾌｹｲｿｳ"_yomi) || is("ﾂｶﾞｻｾ"_yomi))) return 1;
  if (L >= 7 && is("ﾊﾃﾞﾅｶﾞﾗ"_yomi)) return 1;
  if (L >= 4 && is("ﾄﾊﾞﾚ"_yomi)) return 1;
  if (L >= 3 && S == 2 && is("ｶﾗﾖ"_yomi)) return 1;
  if (L >= 3 && S == 2 && is("ｶﾗｶ"_yomi) && !(L > 3 && y[3] == kDakuten)) return 1;
  if (L >= 3 && S == 1 && is("ｼｶｼ"_yomi)) return 1;
  if (L >= 4 && is("ｷﾇﾓﾉ"_yomi)) return 1;
  if (L >= 3 && is("ﾊｶﾚ"_yomi)) return 1;
  if (L >= 4 && is("ﾎﾄﾞﾖ"_yomi)) return 1;
  if (L >= 4 && S == 2 && is("ｻﾚﾀﾞ"_yomi)) return 1;
  if (L > 4 && S == 3 && is("ﾅﾄﾞﾅﾗ"_yomi)) return 1;
  if (L >= 4 && S == 2 && is("ﾊｷｻｾ"_yomi)) return 1;
  if (L > 4 && S == 1 && is("ﾅﾘｽｷﾞ"_yomi)) return 1;
  return 0;
}

short CAnalysis::checkObjectOutsideOfConnectionCost2(const CKohoCommon* front, const BYTE*,
                                                     const unsigned char* fy,
                                                     const CKohoCommon* back, const BYTE*,
                                                     const unsigned char* by) {
  if (front == nullptr || back == nullptr || fy == nullptr || by == nullptr) return 0;
  const int L = front->realln, tail = L - front->byStemEnd;
  if (tail > 0 && EndsY(fy, L, "ｶ"_yomi) && back->realln == 1 && by[0] == kNo) return 1;
  if (tail >= 2 && (EndsY(fy, L, "ｷﾀ"_yomi) || EndsY(fy, L, "ﾅｸ"_yomi))) return 1;
  return 0;
}

namespace sep {

bool ShiftCostCheaperQ(ShiftCostTotals& t) {
  if (!t.excluded && t.totP > 0 && t.totQ > 0 && t.totQ < t.totP && t.wQ < t.wP &&
      t.totP - t.totQ > 3 && t.wP - t.wQ > 2)
    return true;
  if (t.totP > 0 && t.totQ > 0 && t.totP < t.totQ && t.wP < t.wQ && t.totQ - t.totP > 3 &&
      t.wQ - t.wP > 2)
    t.excluded = true;
  return false;
}

bool ShiftCostCheaperConnection(const ShiftCostTotals& t, short cP, short cQ) {
  const int p = cP >= 0 && t.wP >= 1 ? cP + t.wP : -1;
  const int q = cQ >= 0 && t.wQ >= 1 ? cQ + t.wQ : -1;
  return !t.excluded && p > 0 && q > 0 && q < p && p - q > 5;
}

}  // namespace sep
