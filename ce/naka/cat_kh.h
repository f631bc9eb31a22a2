// CAT_KH: the co-occurrence result of one answer (one per answer set and
// index, reached through CAnalysis::GetCat). The record owns its word slot
// through the pool: whoever clears a record releases its slot first.
#ifndef QUIB_CE_NAKA_CAT_KH_H
#define QUIB_CE_NAKA_CAT_KH_H

#include "common/win_type.h"

class CCatTng;

struct CAT_KH {
  SHORT nKind;    // 0 empty; 1 filled from the pair's rows; 2 the row answer's own slot
  SHORT nCode1;   // relation with the next clause
  SHORT nCode2;   // relation with the clause after next
  SHORT nCode3;   // relation with the clause before
  SHORT nCode4;   // relation with the clause two before
  CCatTng* pTng;  // the word slot, or null
};

#endif  // QUIB_CE_NAKA_CAT_KH_H
