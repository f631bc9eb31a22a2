// The word rotation that stored texts and tables of the dictionary and the
// user interface's data files go through: every 16-bit big-endian word of
// whole 64-byte blocks is rotated within its 16 bits by a count fixed for
// its place in its group of eight. Each file kind keeps its own counts.
#ifndef QUIB_PLATFORM_WORD_ROTATION_H
#define QUIB_PLATFORM_WORD_ROTATION_H

#include "common/win_type.h"

// counts: eight values of 1 to 15. Bytes past the last whole block stay.
void RotateWordGroups(BYTE* buffer, DWORD length, const int (&counts)[8], bool left);

#endif  // QUIB_PLATFORM_WORD_ROTATION_H
