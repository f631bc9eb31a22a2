// PRE_KAKU: a pre-confirmed clause record of the engine: a committed
// clause whose reading and word give the context of the first clause of
// the next conversion.
#ifndef QUIB_CE_HEADER_PRE_KAKU_H
#define QUIB_CE_HEADER_PRE_KAKU_H

#include "common/htbl.h"
#include "common/win_type.h"

constexpr int kPreKakuYomiMax = 60;

struct PRE_KAKU {
  DWORD dwInfo;                   // information word
  BYTE byHyokiLen;                // notation length in bytes
  BYTE byFuzoLen;                 // ancillary-word length in reading codes
  BYTE byYomiLen;                 // reading length (below kPreKakuYomiMax)
  BYTE abyYomi[kPreKakuYomiMax];  // reading codes
  BYTE abyAtr[kPreKakuYomiMax];   // their attribute bytes
  WCHAR wzHyoki[101];             // notation, zero-terminated
  BYTE abyHinsi[HINSI_TBL_SIZE];  // part-of-speech vector
};

#endif  // QUIB_CE_HEADER_PRE_KAKU_H
