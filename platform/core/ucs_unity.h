// Width unification of a UTF-16 string and the attribute words of its
// characters, in the core library's form.
//
// The dictionary-engine library has namesakes of its own with a different
// behaviour; these are the core's. They build on the per-character helpers
// of platform/ucs_width.h.
#ifndef QUIB_PLATFORM_CORE_UCS_UNITY_H
#define QUIB_PLATFORM_CORE_UCS_UNITY_H

#include "common/win_type.h"
#include "platform/ucs_code_attr.h"

// Attribute bit of the core only, beside those of platform/ucs_code_attr.h.
constexpr WORD kAttrNonPrintStandard = 0x1000;  // second form of a variant kanji

// Unifies the widths of n units of src into dst (mode and symbol lists as
// UCSZorHUnity); at most min(max, 100) units are produced, a kana made half
// width followed by its mark, and ー made half width only after a half-width
// katakana. Answers 1 when something changed, 0 when nothing did (dst and
// *count are set in both cases), -1 when the result does not fit: then dst
// receives the source unchanged, cut to max units, and *count the units
// copied.
int UCSZorHUnityString(const WCHAR* src, short n, WCHAR* dst, short* count, short max, WORD symbols,
                       DWORD mode, const unsigned char* toHalfSymbols,
                       const unsigned char* toFullSymbols);

// One attribute word per unit of s (at most 100) into attrs; answers their
// union. mode 0: the class byte of UCSToAscii; mode 1: the kAttr* bits (a
// surrogate pair is tested as one character and both its units marked);
// any other mode: both.
int GetUCSStringAttrForConvert(int mode, const WCHAR* s, short n, WORD* attrs, WORD symbols);
// GetUCSStringAttrForConvert with the symbol bits 1; unless mode is 1, ‘ ※
// and ￣ count as full-width symbols (0x88) whatever the option bits.
int GetUCSStringAttrForRegister(int mode, const WCHAR* s, short n, WORD* attrs);

#endif  // QUIB_PLATFORM_CORE_UCS_UNITY_H
