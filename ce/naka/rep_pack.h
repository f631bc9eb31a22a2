// REP_PACK: one row of the built-in replacement tables (auxiliary verbs,
// formal nouns, divisions). A dictionary search for a row's substitute
// looks for the word whose reading is the first nSYmL bytes of ucCYm,
// whose notation is the first nSHyL / 2 units of wcSHy and whose user part
// of speech is bySHn.
#ifndef QUIB_CE_NAKA_REP_PACK_H
#define QUIB_CE_NAKA_REP_PACK_H

#include "common/win_type.h"

struct REP_PACK {
  WORD wType;                  // type within its table; 0 an empty row
  const unsigned char* ucCYm;  // condition reading (reading code, NUL-terminated)
  BYTE byCYT;                  // how the condition reading is compared
  short nCYmL;                 // its length in bytes
  const WCHAR* wcSHy;          // substitute notation
  short nSHyL;                 // its length in bytes
  short nSYmL;                 // reading bytes the substitute covers
  BYTE bySHn;                  // user part-of-speech number of the substitute
  BYTE byRGL;                  // division rows: ending length after the substitute
  BYTE byRIf;                  // division rows: conjugation form of that ending
};

#endif  // QUIB_CE_NAKA_REP_PACK_H
