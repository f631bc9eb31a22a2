// FUZO_OUT: one learned join of a new reading's ancillary words to the
// committed clause before it. The analyser keeps the 32 newest; later
// segmentations consult them so that the same join is not broken up again.
// An all-zero record matches nothing.
#ifndef QUIB_CE_NAKA_FUZO_OUT_H
#define QUIB_CE_NAKA_FUZO_OUT_H

#include <cstddef>

#include "common/win_type.h"

constexpr int kFuzoOutCount = 32;

struct FUZO_OUT {
  SHORT nHeadLen;   // codes of the new reading joined (a final punctuation code not counted)
  BYTE byHead[8];   // the last codes (at most 8) of the joined new reading
  SHORT nPreLen;    // the committed clause's reading length when no word followed, else 0
  SHORT nNextLen;   // length of the independent word that followed the join, else 0
  BYTE byTail[16];  // the committed reading (nPreLen used), else the following word's codes
};

static_assert(sizeof(FUZO_OUT) == 30 && offsetof(FUZO_OUT, nPreLen) == 10 &&
                  offsetof(FUZO_OUT, byTail) == 14,
              "a learned join is 30 bytes");

#endif  // QUIB_CE_NAKA_FUZO_OUT_H
