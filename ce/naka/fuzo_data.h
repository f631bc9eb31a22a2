// FUZODATA: one ancillary word as a grammar-table lookup returns it (one
// element per entry of the row found, in the row's order).
//
// Class bytes 0 to 4 are tested against the independent word's connection
// class, byte 5 is the word's end class and bit 0 of byte 6 forbids ending
// a phrase with it.
#ifndef QUIB_CE_NAKA_FUZO_DATA_H
#define QUIB_CE_NAKA_FUZO_DATA_H

#include "common/win_type.h"

constexpr int kFuzoClassLen = 7;

struct FUZODATA {
  BYTE abyClass[kFuzoClassLen];  // connection-class bytes
  WORD wFuzoNo;                  // ancillary-word number (the connection matrix's index)
};

#endif  // QUIB_CE_NAKA_FUZO_DATA_H
