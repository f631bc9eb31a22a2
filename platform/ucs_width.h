// Width and kana conversions between reading code, half-width and
// full-width UTF-16, and the character-class codes on which width
// unification and word registration rest.
//
// Free functions without state, built into both libraries with the same
// behaviour.
#ifndef QUIB_PLATFORM_UCS_WIDTH_H
#define QUIB_PLATFORM_UCS_WIDTH_H

#include "common/win_type.h"

// UTF-16 units the width conversions treat apart.
constexpr WCHAR kIdeographicSpace = 0x3000;
constexpr WCHAR kHalfLongVowel = 0xFF70;   // ｰ
constexpr WCHAR kHalfVoiced = 0xFF9E;      // ﾞ
constexpr WCHAR kHalfSemiVoiced = 0xFF9F;  // ﾟ

// Symbol option bits: they pick the counterpart of three ASCII symbols that
// have two full-width candidates, the same in both directions.
constexpr WORD kSymTildeWave = 0x1;     // ~ ↔ ～ (U+FF5E), else ￣ (U+FFE3)
constexpr WORD kSymGraveQuote = 0x2;    // ` ↔ ‘ (U+2018), else ｀ (U+FF40)
constexpr WORD kSymAsteriskMark = 0x4;  // * ↔ ※ (U+203B), else ＊ (U+FF0A)

// Class bits of a UCSToAscii code (bits 16-23 of the result).
constexpr DWORD kClassKatakana = 0x01;
constexpr DWORD kClassLetter = 0x02;
constexpr DWORD kClassDigit = 0x04;
constexpr DWORD kClassSymbol = 0x08;
constexpr DWORD kClassHiragana = 0x10;
constexpr DWORD kClassPunctuation = 0x20;  // 、。「」・ and their half-width forms
constexpr DWORD kClassUpper = 0x40;
constexpr DWORD kClassFullWidth = 0x80;  // has a half-width counterpart
// The result for a character without a class.
constexpr DWORD kNoClass = 0x20;

// Kind bits of the full-width conversions.
constexpr WORD kKindHiragana = 0x1;      // kana letters become hiragana
constexpr WORD kKindVoiced = 0x100;      // a voiced mark follows
constexpr WORD kKindSemiVoiced = 0x200;  // a semi-voiced mark follows

// Mode bits of width unification.
constexpr DWORD kUnityKatakanaHalf = 0x1;
constexpr DWORD kUnityKatakanaFull = 0x2;
constexpr DWORD kUnityLetterHalf = 0x100;
constexpr DWORD kUnityLetterFull = 0x200;
constexpr DWORD kUnityDigitHalf = 0x10000;
constexpr DWORD kUnityDigitFull = 0x20000;

// Result flags of UCSZorHUnity (a result up to 0xFFFF means unchanged).
constexpr DWORD kUnityMadeFull = 0x10000;
constexpr DWORD kUnityMadeHalf = 0x20000;
constexpr DWORD kUnityAddVoiced = 0x100000;      // append ﾞ after the half-width kana
constexpr DWORD kUnityAddSemiVoiced = 0x200000;  // append ﾟ
constexpr DWORD kUnityMarkConsumed = 0x400000;   // the next unit (a mark) was taken in

// Result bits of UCSZenToUCSHan.
constexpr DWORD kHanFromHiragana = 0x10000;
constexpr DWORD kHanNeedsVoiced = 0x1000000;
constexpr DWORD kHanNeedsSemiVoiced = 0x2000000;
constexpr DWORD kHanAlready = 0x80000000u;

// 1 when a reading-code kana and the byte after it form one voiced or
// semi-voiced sound: ｶ-ﾄ with ﾞ, ﾊ-ﾎ with ﾞ or ﾟ, and ｳ with ﾞ when flag is 0.
int isSonant(unsigned char kana, unsigned char next, int flag);

// Printable ASCII stays, 0xA1-0xDF becomes U+FF61-U+FF9F, any other byte a
// space.
WCHAR AsciiToUCS(unsigned char b);
// AsciiToUCS after mapping an extension byte 0xE0-0xE4 to its half-width
// stand-in.
WCHAR HANCVT_w(unsigned char b);
// code: reading byte in the low byte, mark (0xDE, 0xDF or 0) in the high
// byte; the full-width character of the pair.
WCHAR KCONVE_w(WORD code, WORD kind, WORD symbols);

// One character to full width (kind: kKind* bits).
WCHAR UCSHanToUCSZen(WCHAR c, WORD kind, WORD symbols);
// One character to half width: the character in bits 0-15 with the
// kHan* bits; hiragana convert only when `hiragana` is non-zero.
DWORD UCSZenToUCSHan(WCHAR c, WORD hiragana, WORD symbols);
// Class code: class << 16 | mark << 8 | ASCII or reading-code byte, or
// kNoClass.
DWORD UCSToAscii(WCHAR c, WORD symbols);

// う followed by ゛ gives ヴ (*used = 2); a hiragana its katakana (*used = 1);
// anything else stays (*used = 0).
WCHAR UCSHiraToKana(WCHAR c, WCHAR next, short* used);
// The large kana of a small one (*mapped = 1), else c (*mapped = 0).
WCHAR UCSSmallKanaProhibition(WCHAR c, int* mapped);

// At most n reading bytes (stopping at 0) to full-width kana, hiragana when
// kind is 1; a kana and its mark become one character. The output is
// terminated (it needs n + 1 units); answers the units before the
// terminator.
int SingleByteToWideCharWithCpatchRule(const char* s, int n, WCHAR* out, int kind, WORD symbols);

// Width unification of one character by class (mode: kUnity* bits). Symbols
// move by the two byte lists (each up to its terminator, at most 40 bytes):
// a full-width symbol whose byte is in toHalfSymbols goes to half width, a
// half-width symbol whose byte is in toFullSymbols to full width.
DWORD UCSZorHUnity(WCHAR c, WCHAR next, WORD symbols, DWORD mode,
                   const unsigned char* toHalfSymbols, const unsigned char* toFullSymbols);

#endif  // QUIB_PLATFORM_UCS_WIDTH_H
