// The code-page bits of the attribute words of a notation, shared by the
// width-unification code of both libraries.
#ifndef QUIB_PLATFORM_UCS_CODE_ATTR_H
#define QUIB_PLATFORM_UCS_CODE_ATTR_H

#include "common/win_type.h"

// Attribute bits above the class byte.
constexpr WORD kAttrUserDefined = 0x2000;  // U+E000-U+E757
constexpr WORD kAttrVendorSjis = 0x4000;   // Shift-JIS 0x8540-0x889E or 0xEB40 and above
constexpr WORD kAttrNoRoundTrip = 0x8000;  // lost in UTF-16 → Shift-JIS → UTF-16

// At most this many units are unified or classified.
constexpr int kUnityMaxUnits = 100;

// ORs the Shift-JIS and round-trip bits of s[0..len) into attrs[0..len);
// len is at most kUnityMaxUnits. Shift-JIS has no character outside the
// basic plane, so surrogates never survive; they are converted as "?",
// which makes every unit one Shift-JIS character and every Shift-JIS
// character one unit again, so the three texts can be walked in step.
//
// The conversions are the library's own SJIStoUCS2/UCS2toSJIS: each
// library defines them (the engine's and the core's differ for their other
// callers), and this code is built into both.
void AddCodeAttributes(const WCHAR* s, int len, WORD* attrs);

#endif  // QUIB_PLATFORM_UCS_CODE_ATTR_H
