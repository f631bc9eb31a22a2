// KAKKO_CNV: one bracket pair of bracket conversion (the engine keeps four):
// the reading codes of its opening and closing bracket and the notations
// each converts to, in the user's order; the k-th closing notation pairs
// with the k-th opening one. A list shorter than its room ends with 0.
#ifndef QUIB_CE_HEADER_KAKKO_CNV_H
#define QUIB_CE_HEADER_KAKKO_CNV_H

#include <cstddef>

#include "common/win_type.h"

constexpr int kKakkoHyokiMax = 18;

struct KAKKO_CNV {
  BYTE byOpen;                    // reading code of the opening bracket
  BYTE byClose;                   // reading code of the closing bracket
  WCHAR wzOpen[kKakkoHyokiMax];   // opening notations
  WCHAR wzClose[kKakkoHyokiMax];  // closing notations
};

static_assert(sizeof(KAKKO_CNV) == 74 && offsetof(KAKKO_CNV, wzClose) == 38,
              "a bracket record is 74 bytes");

#endif  // QUIB_CE_HEADER_KAKKO_CNV_H
