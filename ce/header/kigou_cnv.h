// KIGOU_CNV: one symbol of symbol conversion (the engine keeps nineteen):
// its reading code and the notations it converts to, in the user's order
// (a list shorter than its room ends with 0). The record is 25 bytes of
// data; the notation units are aligned, so one byte of padding follows
// the code.
#ifndef QUIB_CE_HEADER_KIGOU_CNV_H
#define QUIB_CE_HEADER_KIGOU_CNV_H

#include "common/win_type.h"

constexpr int kKigouHyokiMax = 12;

struct KIGOU_CNV {
  BYTE byCode;                    // reading code of the symbol
  WCHAR wzHyoki[kKigouHyokiMax];  // its notations
};

#endif  // QUIB_CE_HEADER_KIGOU_CNV_H
