// CCatTngMng: the analyser's pool of co-occurrence word slots. A slot is
// addressed only through the pool, and a slot pointer is valid while its
// in-use byte is 1.
#ifndef QUIB_CE_NAKA_CAT_TNG_MNG_H
#define QUIB_CE_NAKA_CAT_TNG_MNG_H

#include "ce/naka/cat_tng.h"

class CCatTngMng {
 public:
  BYTE abyInUse[kCatTngCount] = {};  // 0 free, 1 taken
  CCatTng aSlot[kCatTngCount];
};

#endif  // QUIB_CE_NAKA_CAT_TNG_MNG_H
