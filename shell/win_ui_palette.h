// The function-key guide's texts as the palette asks for them, and the
// candidate window's title.
#ifndef QUIB_SHELL_WIN_UI_PALETTE_H
#define QUIB_SHELL_WIN_UI_PALETTE_H

#include "common/win_type.h"

// The guide's key table of one input state: four rows (no shift, Shift,
// Ctrl, Shift and Ctrl) of fifteen function numbers (0xFFFF none).
constexpr int kFKGRows = 4;
constexpr int kFKGKeys = 15;

// The 60 text codes of guide set `set` (0 to 6) of the private block's
// table (seven sets of 60): sets 0 and 1 as they are, 2 to 6 merged into
// one that keeps a code only where all five agree (0xFFFF elsewhere).
void FKGSetCodes(const WORD* rows, WORD set, WORD* codes);

// The title the candidate window shows.
const char* CandTitleForTest();

#endif  // QUIB_SHELL_WIN_UI_PALETTE_H
