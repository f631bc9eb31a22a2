// The symbol classes of segmentation's reading rules: codes that end an
// unregistered word (MitTabl1), punctuation (MitTabl2_Kuten), the kana
// after which a clause break is unlikely (MitTabl2_Moji), the other ASCII
// signs (MitTabl3), and the closing brackets (MigiTbl).
#ifndef QUIB_CE_NAKA_SEP_SYMBOLS_H
#define QUIB_CE_NAKA_SEP_SYMBOLS_H

#include <cstddef>

extern const unsigned char MitTabl1[13];
extern const unsigned char MitTabl2_Kuten[4];
extern const unsigned char MitTabl2_Moji[4];
extern const unsigned char MitTabl3[21];
extern const unsigned char MigiTbl[6];

template <size_t N>
bool InSepTable(const unsigned char (&table)[N], unsigned char c) {
  for (unsigned char t : table) {
    if (t == c) return true;
  }
  return false;
}

#endif  // QUIB_CE_NAKA_SEP_SYMBOLS_H
