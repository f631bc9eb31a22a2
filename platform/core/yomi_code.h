// Reading code to UTF-16.
//
// A reading is an 8-bit string of half-width katakana bytes (0xA1-0xDF,
// voiced and semi-voiced marks as separate bytes 0xDE and 0xDF), printable
// ASCII as itself, and the extension bytes 0xE0-0xE4 for kana that have no
// half-width form.
#ifndef QUIB_PLATFORM_CORE_YOMI_CODE_H
#define QUIB_PLATFORM_CORE_YOMI_CODE_H

#include "platform/win_type.h"

// Converts `length` reading bytes to full-width katakana (hiragana when
// asked), joining a kana and its following mark into the voiced or
// semi-voiced kana. Units are stored while their count does not exceed
// outMax (nothing with a null out); the result is the full count.
int YomiCodeToWideChar(const char* s, int length, WCHAR* out, int outMax, bool hiragana);

// One unit for one reading byte: printable ASCII as itself, 0xA1-0xDF as
// the half-width form, the extension bytes as their kana, anything else a
// space.
WCHAR YomiCodeAsciiToUcs(unsigned char b);

#endif  // QUIB_PLATFORM_CORE_YOMI_CODE_H
