// CCatTng: one co-occurrence word slot: the word that a co-occurrence
// match proposes for a clause, laid out as a word record so that it can be
// read as one, with its part of speech and the partner word's notation.
// Slots live in the analyser's pool of kCatTngCount (CCatTngMng).
#ifndef QUIB_CE_NAKA_CAT_TNG_H
#define QUIB_CE_NAKA_CAT_TNG_H

#include "ce/naka/koho_common.h"
#include "ce/naka/tango_inf.h"

struct KHSUB;

constexpr int kCatTngCount = 15;

class CCatTng {
 public:
  KHSUB* pKhsub = nullptr;           // the candidate record the slot was made for
  TANGO_INF tango;                   // the word
  BYTE byTngFlags = 0;               // bit 0 the row's first-lookup mark, bit 1 a level-3 match
  BYTE abyHin[kAnsHinVecLen] = {};   // the word's part-of-speech vector
  WCHAR wzHyoki2[kHyokiUnits] = {};  // the partner word's notation
};

#endif  // QUIB_CE_NAKA_CAT_TNG_H
