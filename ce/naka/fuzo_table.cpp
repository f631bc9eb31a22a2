// The grammar-table sets: the choice by style and the row format.
#include "ce/naka/fuzo_table.h"

namespace {

// A key ends at its terminator (0x80 + n) or, for a looked-up text, at 0.
bool IsKeyEnd(unsigned char c) { return c == 0 || (c & 0xF0) == kFuzoRowTerminator; }

// The style words of the sets other than the standard one.
struct StyleSet {
  short style;
  const FUZO_TABLE* set;
};
const StyleSet kStyleSets[] = {
    {0x1000, &KougoFuzoTable},      // colloquial
    {0x1010, &HougenKS_FuzoTable},  // regional
    {0x1080, &HougenHT_FuzoTable},  // regional
    {0x1004, &HougenKY_FuzoTable},  // regional
    {0x1020, &HougenCH_FuzoTable},  // regional
    {0x1008, &HougenCS_FuzoTable},  // regional
    {0x1040, &HougenKT_FuzoTable},  // regional
    {0x2000, &BungoFuzoTable},      // literary
};

}  // namespace

const FUZO_TABLE* FuzoTableForStyle(short henMode, short style) {
  if (henMode != 1) {
    for (const StyleSet& s : kStyleSets) {
      if (s.style == style) return s.set;
    }
  }
  return &HyoujunFuzoTable;
}

int FuzoKeyCompare(const unsigned char* a, const unsigned char* b) {
  for (;; ++a, ++b) {
    const unsigned ca = IsKeyEnd(*a) ? 0 : *a;
    const unsigned cb = IsKeyEnd(*b) ? 0 : *b;
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

const unsigned char* FuzoRowEntries(const unsigned char* row) {
  while (!IsKeyEnd(*row)) ++row;
  return row + 1;
}

int FuzoRowEntryCount(const unsigned char* row) {
  while (!IsKeyEnd(*row)) ++row;
  return *row == 0 ? 0 : *row & 0x0F;
}

int FuzoMayFollow(const FUZO_TABLE& set, int p, int q) {
  if (p < 0 || q < 0 || p >= set.nFuzoNoCount) return 0;
  const int32_t head = set.pFzHead[p];
  if (q < head || q > set.pFzTail[p]) return 0;
  const int32_t bit = set.pFzBase[p] + q - head;
  if (bit < 0) return 0;
  return (set.pFzValue[bit / 8] & (0x80 >> (bit % 8))) != 0 ? 1 : 0;
}
