// CAnalysis: the reading lookup of the segmentation check tables and the
// part-of-speech class comparison that the selection rules and the
// co-occurrence checks share.
//
// A table is a run of entries ended by the byte 0x63 where the next entry
// would begin: in modes 0 and 1 a code byte, a length n and n pattern
// bytes; in mode 2 a length n and n pattern bytes. A pattern byte of 0x80
// or above must equal the reading's code there; one below 0x80 stands for
// any code but its complement, and also matches past the reading's end.
// The tables are the system's own constants.
#include "ce/naka/analysis.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_kana.h"

short CAnalysis::SepSelChkTable(const unsigned char* table, const unsigned char* yomi, short len,
                                short mode) {
  if (table == nullptr) return 0;
  const int n = len > 0 && yomi != nullptr ? len : 0;
  for (const unsigned char* e = table; *e != kSepTableEnd;) {
    const unsigned char code = mode == 2 ? 0 : *e++;
    const int m = *e++;
    const unsigned char* pattern = e;
    e += m;
    // Mode 0 matches the reading whole: a shorter pattern cannot.
    if (mode == 0 && m < n) continue;
    bool fits = true;
    for (int k = 0; k < m && fits; ++k) {
      const unsigned char b = pattern[k];
      if (b >= 0x80)
        fits = k < n && yomi[k] == b;
      else
        fits = k >= n || yomi[k] != static_cast<unsigned char>(~b);
    }
    // A word never matches the front of a voiced kana.
    if (fits && m < n && (yomi[m] == yomi::kDakuten || yomi[m] == yomi::kHandakuten)) fits = false;
    if (fits) return mode == 2 ? static_cast<short>(m) : code;
  }
  return 0;
}

int CAnalysis::IsExistSameHinsi(const unsigned char* vec1, const unsigned char* vec2,
                                unsigned char flags) {
  if (vec1 == nullptr || vec2 == nullptr) return 0;
  if ((flags & 0x01) && vec1[13] >= 64 && vec2[13] >= 64) return 1;
  for (int b = 13; b <= 16; ++b) {
    if (vec1[b] & vec2[b]) return 1;
  }
  return 0;
}
