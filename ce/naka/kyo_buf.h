// KYO_BUF: one of the twelve co-occurrence buffers, each a cached table
// filed under the lookup that produced it; all share one row store and one
// data area, in which each owns one contiguous run.
#ifndef QUIB_CE_NAKA_KYO_BUF_H
#define QUIB_CE_NAKA_KYO_BUF_H

#include "common/win_type.h"

constexpr int kKyoBufCount = 12;
constexpr int kKyoBufRows = 192;    // rows of the shared row store
constexpr int kKyoWorkRows = 64;    // rows of the work store
constexpr short kGoverningRows = 64;  // the governing side's first row in the work store
constexpr int kCatBufLSize = 8192;  // the shared data area
constexpr int kCatBufSSize = 4096;  // the work data area

struct KYO_BUF {
  SHORT nRow;       // first row in the row store; -1 none
  SHORT nDataOff;   // offset of the buffer's bytes in the data area; -1 none
  BYTE szYomi[32];  // the reading looked up, zero-terminated
  BYTE abyHin[6];   // bytes 13 to 18 of the lookup's part-of-speech filter
  DWORD dwWord;     // word handle of a lookup by word; 0 when cleared
  SHORT nSub;       // sub-side: 0, or side + 1 in the case pass
  SHORT nLookKind;  // 1, 2 or 3; 0 cleared; -1 reordered (never found again)
  SHORT nLock;      // lock count; a locked buffer is never erased
};

#endif  // QUIB_CE_NAKA_KYO_BUF_H
