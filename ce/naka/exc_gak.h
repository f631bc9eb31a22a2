// EXC_GAK: the learner of segmentation exception rules: after a commit it
// compares the committed segmentation with the rules found in it and
// cancels or restores rules through the dictionary engine. Bound to the
// analyser's EXCEPT by the analyser's constructor.
#ifndef QUIB_CE_NAKA_EXC_GAK_H
#define QUIB_CE_NAKA_EXC_GAK_H

#include "ce/naka/except.h"

constexpr int kExcGakRing = 200;

struct EXC_GAK {
  WORD nRingStart;  // a ring of kExcGakRing positions
  WORD nRingEnd;
  BYTE abyBound[kExcGakRing];  // per position: 0x01 a clause starts, 0x02 changed by the user
  BYTE abyRest[kExcGakRing];   // per position: codes from it to the end of its clause
  WORD nOffset;                // committed reading consumed so far
  tagEXCGET ExcGet;
  CConvertEngine* pEngine;
  CQuibDic* pDic;
  EXCEPT* pExcept;
};

#endif  // QUIB_CE_NAKA_EXC_GAK_H
