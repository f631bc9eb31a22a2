// CCatTngMng: the analyser's pool of co-occurrence word slots. A slot is
// addressed only through the pool, and a slot pointer is valid while its
// in-use byte is 1.
#ifndef QUIB_CE_NAKA_CAT_TNG_MNG_H
#define QUIB_CE_NAKA_CAT_TNG_MNG_H

#include "ce/naka/cat_tng.h"

class CCatTngMng {
 public:
  // Every slot free (their contents stay).
  void Init();
  // Gives *p back to the pool and clears it: 1, or 0 for a pointer that is
  // none of the pool's slots.
  int Release(CCatTng** p);

  BYTE abyInUse[kCatTngCount] = {};  // 0 free, 1 taken
  CCatTng aSlot[kCatTngCount];
};

#endif  // QUIB_CE_NAKA_CAT_TNG_MNG_H
