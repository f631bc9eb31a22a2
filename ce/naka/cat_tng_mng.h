// CCatTngMng: the analyser's pool of co-occurrence word slots. A slot is
// addressed only through the pool, and a slot pointer is valid while its
// in-use byte is 1.
#ifndef QUIB_CE_NAKA_CAT_TNG_MNG_H
#define QUIB_CE_NAKA_CAT_TNG_MNG_H

#include "ce/naka/cat_tng.h"

struct CAT_KH;

class CCatTngMng {
 public:
  // Every slot free; their contents stay.
  void Init();
  // With *p null: takes the lowest free slot into *p (1), or 0 when all
  // are taken. With *p set: 1 when it is one of the slots, else 0; nothing
  // changes either way.
  int Secure(CCatTng** p);
  // Gives *p back and clears it: 1 (also for null), or 0 for a pointer
  // that is none of the slots (cleared all the same).
  int Release(CCatTng** p);
  // Copies src into dst with a slot of dst's own holding a copy of src's
  // word; 0 (and dst empty) when no slot is free.
  int CopyCat(CAT_KH* dst, CAT_KH* src);
  // Hands src's record and slot to dst; src keeps its other fields. A slot
  // dst held before is not given back. Always 1.
  int MoveCat(CAT_KH* dst, CAT_KH* src);
  // The pool's index of a slot pointer, -1 for any other pointer.
  int IndexOf(const CCatTng* p) const;

  BYTE abyInUse[kCatTngCount] = {};  // 0 free, 1 taken
  CCatTng aSlot[kCatTngCount];
};

#endif  // QUIB_CE_NAKA_CAT_TNG_MNG_H
