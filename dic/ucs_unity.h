// Width unification and attribute words of notations, in the dictionary
// engine's form.
//
// The core library has namesakes with another behaviour
// (platform/core/ucs_unity.h); these are the engine's. Both build on the
// per-character helpers of platform/ucs_width.h. The differences: the
// engine never splits a surrogate pair at the 100-unit limit, keeps the
// converted units when the output is cut, and never marks a character as
// outside the print standard (0x1000).
#ifndef QUIB_DIC_UCS_UNITY_H
#define QUIB_DIC_UCS_UNITY_H

#include "common/win_type.h"
#include "platform/ucs_code_attr.h"


// Unifies the widths of n units of src into dst (mode and symbol lists as
// UCSZorHUnity). The output holds at most min(max, 100) units (99 when the
// 100th source unit is a high surrogate) plus a mark that a half-width
// kana needs, and is then cut to max units: dst must hold max units, or
// 101 when max is larger. *count receives the output length. Answers 1
// when something changed, 0 when nothing did, -1 when the output was cut.
int UCSZorHUnityString(const WCHAR* src, short n, WCHAR* dst, short* count, short max, WORD symbols,
                       DWORD mode, const unsigned char* toHalfSymbols,
                       const unsigned char* toFullSymbols);

// One attribute word per unit of s (at most 100, or 99 when the 100th is
// a high surrogate) into attrs; answers their union. mode 0: the class
// byte of UCSToAscii; mode 1: the kAttr* bits; any other mode: both.
int GetUCSStringAttrForConvert(int mode, const WCHAR* s, short n, WORD* attrs, WORD symbols);
// GetUCSStringAttrForConvert with the symbol bits 1; unless mode is 1, ‘ ※
// and ￣ count as full-width symbols (0x88) whatever the option bits.
int GetUCSStringAttrForRegister(int mode, const WCHAR* s, short n, WORD* attrs);
// The registration form of the word record: exactly 100 units at most are
// classed, ゐ ゑ get kAttrSmallWiWe and ヰ ヱ ヵ ヶ kAttrKatakanaNoHalf
// (dic_check.h) in place of their kana class, and unless mode is 1 every ‘
// ※ ￣ among all n units gets 0x88: attrs must hold n words.
int GetUCSStringAttrForRegister2(int mode, const WCHAR* s, short n, WORD* attrs);

#endif  // QUIB_DIC_UCS_UNITY_H
