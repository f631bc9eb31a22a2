// FUZO_STACK: one record of the ancillary-word parse. The analyser keeps
// the records of one phrase in a ring of kFuzoStackSize; a row's open
// parses are the records its last successful extension pushed.
#ifndef QUIB_CE_NAKA_FUZO_STACK_H
#define QUIB_CE_NAKA_FUZO_STACK_H

#include "ce/naka/koho_common.h"

constexpr int kFuzoStackSize = 90;

struct FUZO_STACK {
  BYTE byStart;     // offset from the phrase start where the word being matched begins
  BYTE bDone;       // 1 when the record was pushed for a completed word
  SHORT nPrevFuzo;  // number of the word before the one being matched; -1 the independent word
  SHORT nLastFuzo;  // number of the word just completed; -1 none
  // Newest first: the reading end of each completed word (0x40: may not
  // end a phrase), its end class (class byte 5), its final class (byte 6).
  BYTE abyEnd[kFuzoHistoryLen];
  BYTE abyEndClass[kFuzoHistoryLen];
  BYTE abyFinal[kFuzoHistoryLen];
  BYTE byCount;  // ancillary words in this parse
};

#endif  // QUIB_CE_NAKA_FUZO_STACK_H
