// Reading code to UTF-16.
//
// A reading is an 8-bit string of half-width katakana bytes (0xA1-0xDF,
// voiced and semi-voiced marks as separate bytes 0xDE and 0xDF), printable
// ASCII as itself, and the extension bytes 0xE0-0xE4 for kana that have no
// half-width form.
#ifndef QUIB_PLATFORM_CORE_YOMI_CODE_H
#define QUIB_PLATFORM_CORE_YOMI_CODE_H

#include "common/win_type.h"

// Converts `length` reading bytes to full-width katakana (hiragana when
// asked), joining a kana and its following mark into the voiced or
// semi-voiced kana. Units are stored while their count does not exceed
// outMax (nothing with a null out); the result is the full count.
int YomiCodeToWideChar(const char* s, int length, WCHAR* out, int outMax, bool hiragana);

// The same with the hiragana switch as an int.
inline int YomiCodeToWideChar(const char* s, int length, WCHAR* out, int outMax, int hiragana) {
  return YomiCodeToWideChar(s, length, out, outMax, hiragana != 0);
}

// The reading in hiragana, then in the 8-bit code page, terminated: the
// bytes written, or needed with a null out.
int convHan2ZenA(char* out, int size, const char* reading);

// Replaces every small kana of the text by its large form (hiragana,
// katakana and half-width katakana); true when it replaced any.
bool SmallKanaProhibition(WCHAR* text, int count);

// 0 when a byte is a control character (0x01-0x1F), 0x80 or 0xFD-0xFF
// outside a double-byte character (lead bytes 0x81-0x9F and 0xE0-0xFC);
// else 1.
int IsValidCompA(const char* text, int length);

// One unit for one reading byte: printable ASCII as itself, 0xA1-0xDF as
// the half-width form, the extension bytes as their kana, anything else a
// space.
WCHAR YomiCodeAsciiToUcs(unsigned char b);

#endif  // QUIB_PLATFORM_CORE_YOMI_CODE_H
