// The word code of a completion taken from the decision history: which
// clauses of which history the candidate stands for. The completion list
// writes it into a candidate's TangoNo and the commit reads it back to
// rebuild the clauses, so both go through this one pair.
//   bits 0-10   the history position of the text's oldest clause
//   bit 12      that oldest clause contributes only its ancillary part
//   bits 13-16  the number of clauses
//   bit 30      the clauses are the learning history's
#ifndef QUIB_CE_HISTORY_WORD_H
#define QUIB_CE_HISTORY_WORD_H

#include "common/win_type.h"

struct HistoryWord {
  int oldest = 0;       // 0-2047
  bool ancillaryOnly = false;
  int count = 0;        // 0-15
  bool learning = false;
};

constexpr DWORD kHistoryWordBits = 0x7FF | 0x1000 | (0xF << 13) | 0x40000000;

// The history bits of a word code (other bits of `code` are kept).
inline DWORD PackHistoryWord(const HistoryWord& w, DWORD code = 0) {
  code &= ~kHistoryWordBits;
  code |= static_cast<DWORD>(w.oldest) & 0x7FF;
  if (w.ancillaryOnly) code |= 0x1000;
  code |= (static_cast<DWORD>(w.count) & 0xF) << 13;
  if (w.learning) code |= 0x40000000;
  return code;
}

inline HistoryWord UnpackHistoryWord(DWORD code) {
  HistoryWord w;
  w.oldest = static_cast<int>(code & 0x7FF);
  w.ancillaryOnly = (code & 0x1000) != 0;
  w.count = static_cast<int>((code >> 13) & 0xF);
  w.learning = (code & 0x40000000) != 0;
  return w;
}

#endif  // QUIB_CE_HISTORY_WORD_H
