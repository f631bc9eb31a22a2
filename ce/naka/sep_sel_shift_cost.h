// The arithmetic of the boundary shift's cost stage (sep_sel_shift_cost.cpp):
// the totals of two paths and the two tests that may prefer the second.
#ifndef QUIB_CE_NAKA_SEP_SEL_SHIFT_COST_H
#define QUIB_CE_NAKA_SEP_SEL_SHIFT_COST_H

namespace sep {

// The totals (word, ancillary and dependency costs) and the word-cost sums
// of paths p and q; lower is better. While `excluded` is set no test may
// prefer a path.
struct ShiftCostTotals {
  short totP = 0, totQ = 0, wP = 0, wQ = 0;
  bool excluded = false;
};

// True when q is clearly cheaper (totals by more than 3, word costs by
// more than 2). When p is clearly cheaper instead the comparison is
// excluded: the stage never prefers the first path.
bool ShiftCostCheaperQ(ShiftCostTotals& t);

// True when q's connection cost plus its word costs undercuts p's by more
// than 5; a negative connection cost or no word cost is not available.
bool ShiftCostCheaperConnection(const ShiftCostTotals& t, short cP, short cQ);

}  // namespace sep

#endif  // QUIB_CE_NAKA_SEP_SEL_SHIFT_COST_H
