// KHTBL: one row of the analyser's candidate-row table (63 one-byte
// fields). Phrase assembly creates rows, the inflection and ancillary-word
// parses extend them one reading code at a time, and segmentation copies a
// chosen row into an answer (KHSUB). Bytes 0 to 39 are CKohoCommon's.
#ifndef QUIB_CE_NAKA_KHTBL_H
#define QUIB_CE_NAKA_KHTBL_H

#include "ce/naka/koho_common.h"

// Rows of the table: 8 slots of 32 rows.
constexpr int kKhTblRows = 256;
constexpr int kKhTblSlotRows = 32;
// Row lists hold row numbers in a BYTE: any of them indexes the table.
static_assert(kKhTblRows == 256, "a BYTE row number must index every row and no more");

struct KHTBL : CKohoCommon {
  BYTE byParseEnd;  // 40: end of the span analysed so far
  // 41-45: final classes (class byte 6) of the last five ancillary words.
  BYTE abyFuzoFinal[kFuzoHistoryLen];
  BYTE abyPrevState[3];   // 46-48: the previous value of bytes 37-39
  BYTE abyPrevState2[9];  // 49-57: the previous value of bytes 46-54
  BYTE byFuzoOneBit;      // 58: bit 0 of class byte 4 when the parse has exactly one word
  BYTE byFuzoReach;       // 59: end reached at the last successful extension (0 before)
  BYTE byStackFirst;      // 60: first ring slot of the row's open parses (mod 90)
  BYTE byStackLast;       // 61: last ring slot of the row's open parses (mod 90)
  BYTE bySplitLen;        // 62: stem length of a shorter word the span may begin with
};

static_assert(sizeof(KHTBL) == 63, "a candidate row is 63 bytes");

#endif  // QUIB_CE_NAKA_KHTBL_H
