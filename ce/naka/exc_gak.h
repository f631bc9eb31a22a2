// EXC_GAK: the learner of segmentation exception rules: after a commit it
// compares the committed segmentation with the rules found in it and
// cancels or restores rules through the dictionary engine. Bound to the
// analyser's EXCEPT by the analyser's constructor.
#ifndef QUIB_CE_NAKA_EXC_GAK_H
#define QUIB_CE_NAKA_EXC_GAK_H

#include "ce/naka/except.h"

constexpr int kExcGakRing = 200;

struct EXC_GAK {
  // Binds the learner (the analyser's constructor).
  void InitExcGak(CConvertEngine* engine, CQuibDic* dic, EXCEPT* except);
  // A new paragraph: the ring, the search state and the offset start over.
  void Init();
  // n codes of the committed reading were taken away in front.
  void Hosei(WORD n);
  // One committed clause of `len` codes at nOffset of `yomi` (`total`
  // codes): changed by the user, cut by the user, the last clause, joined
  // to the clause before. 0 when a cancellation could not be written
  // (the caller then starts over), else 1; 0 too without exception data.
  int GakuParagraph(const unsigned char* yomi, WORD total, WORD len, int changed, int userCut,
                    WORD last, int joined);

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
