// CAT_LOC: where the blocks of one co-occurrence table row's data lie: 19
// offsets into the row's data area, 0 where a block is absent. The list
// offsets point at their count.
#ifndef QUIB_CE_NAKA_CAT_LOC_H
#define QUIB_CE_NAKA_CAT_LOC_H

#include "common/win_type.h"

struct CAT_LOC {
  // The stored part, in the order of its flag bits.
  WORD wMeisiKey;
  WORD wMeisiList;
  WORD wMeisiKey2;
  WORD wMeisiList2;
  WORD wStKey;
  WORD wStList;
  WORD wSpKey;
  WORD wSpList;
  WORD wYogenKey;
  WORD wYogenList;
  WORD wMeisiZokList;
  WORD wYogenZokList;
  WORD wSyKey;
  WORD wSyList;
  WORD wCodeList;
  WORD wTail;
  // The user part and the semantic codes.
  WORD wGakList;  // the count byte of the learned pair list
  WORD wGakTbl;   // the first byte after it: the learned class table
  WORD wImi;      // the row's semantic-code block
};

static_assert(sizeof(CAT_LOC) == 38, "19 offsets");

#endif  // QUIB_CE_NAKA_CAT_LOC_H
