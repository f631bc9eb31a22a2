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

// A class list chooses the notation of the word that holds it; the other
// clause's word, whose codes it read, is evidence and not its choice.
constexpr unsigned char kCatTngClassEvidence = 0x04;

class CCatTng {
 public:
  KHSUB* pKhsub = nullptr;           // the candidate record the slot was made for
  TANGO_INF tango;                   // the word
  // bit 0 the row's first-lookup mark, bit 1 a level-3 match, bit 2
  // (kCatTngClassEvidence) the word was only the evidence of its partner's
  // class list
  BYTE byTngFlags = 0;
  BYTE abyHin[kAnsHinVecLen] = {};   // the word's part-of-speech vector
  WCHAR wzHyoki2[kHyokiUnits] = {};  // the partner word's notation
};

#endif  // QUIB_CE_NAKA_CAT_TNG_H
