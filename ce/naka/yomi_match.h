// Comparisons of reading codes with the fixed readings that segmentation
// rules name: a reading begins or ends with some codes, a code is one of a
// few. Readings are spans with a length; nothing is read beyond it.
#ifndef QUIB_CE_NAKA_YOMI_MATCH_H
#define QUIB_CE_NAKA_YOMI_MATCH_H

#include <initializer_list>

namespace yomi {

using Codes = std::initializer_list<unsigned char>;

// The first n codes of y begin with the codes.
inline bool Begins(const unsigned char* y, int n, Codes codes) {
  if (y == nullptr || static_cast<int>(codes.size()) > n) return false;
  int k = 0;
  for (unsigned char c : codes) {
    if (y[k++] != c) return false;
  }
  return true;
}

// The first n codes of y end with the codes.
inline bool Ends(const unsigned char* y, int n, Codes codes) {
  const int len = static_cast<int>(codes.size());
  return n >= len && Begins(y + n - len, len, codes);
}

inline bool OneOf(unsigned char c, Codes codes) {
  for (unsigned char k : codes) {
    if (c == k) return true;
  }
  return false;
}

}  // namespace yomi

#endif  // QUIB_CE_NAKA_YOMI_MATCH_H
