// Character-kind tests on Shift-JIS bytes and UTF-16 units.
#ifndef QUIB_PLATFORM_CHAR_KIND_H
#define QUIB_PLATFORM_CHAR_KIND_H

#include "common/win_type.h"

// 1 when a is a high surrogate (D800-DBFF) and b a low one (DC00-DFFF).
int IsSurrogatePair(WCHAR a, WCHAR b);
// 1 for a Shift-JIS lead byte: high bit set and outside A0-DF (the
// half-width katakana).
int MbyteKorH(unsigned char b);
// Kind of the byte at 1-based position `pos` of a Shift-JIS string: 1 when a
// double-byte character starts there, 2 when it is the second byte of one,
// 0 for a single-byte character or a position beyond the end.
int StrnKorH(const unsigned char* text, int pos);
// 0 for a unit that takes one byte in Shift-JIS (printable ASCII and the
// half-width forms U+FF60-U+FF9F), 1 for every other unit.
int WcharKorH(WCHAR c);

#endif  // QUIB_PLATFORM_CHAR_KIND_H
