// Reading and character checks of the dictionary engine.
//
// Every reading and notation is checked before a word is stored or looked
// up: a reading is reading code, one byte per character, at most 32 bytes;
// a notation is UTF-16, at most 100 units. Only CheckKey, CheckWord and
// CheckText set the engine's last error; the other functions only answer.
//
// The kana and width tests and HyokiZenHanChk, with the status block KKB
// that it writes, are exports of the library (no caller inside the
// system).
#ifndef QUIB_DIC_DIC_CHECK_H
#define QUIB_DIC_DIC_CHECK_H

#include "common/win_type.h"
#include "platform/quib_export.h"

struct tagTANGO;

// Longest reading of a record key, in bytes (the end mark 0xFD follows).
constexpr int kMaxYomiLen = 32;
// Longest notation of a conforming word, in units.
constexpr int kMaxHyokiLen = 100;

// Fault bits of CheckReading and CheckReading2.
enum : int {
  READING_BAD_CHAR = 1,
  READING_BAD_FIRST_CHAR = 2,
  READING_TOO_LONG = 4,
};

// 0 for ｰ, ﾞ and ﾟ, which cannot begin a reading; else 1.
int CheckStartReading(unsigned char c);
// 0 for control bytes, 0x7F-0xA0, 0xE5-0xFF and the forbidden punctuation
// ! " ( ) , . ? [ ] { | } ｡ ｢ ｣ ､; 1 for the extension codes 0xE0-0xE4 and
// every other byte.
int CheckAvailableReading(unsigned char c);
// The strict rule: fault bits, 0 for a good (or empty) reading.
int CheckReading(const unsigned char* s);
// The eased rule: READING_BAD_CHAR for a byte of 0x20 or below,
// READING_TOO_LONG for more than 32 bytes.
int CheckReading2(const unsigned char* s);
// CheckReading2 while the engine's ease flag is set, else CheckReading.
// 1 for a good reading; otherwise 0 with last error 19 (too long), else 20
// (a character not allowed), else 21 (a bad first character).
int CheckKey(const unsigned char* s);
// 0 with last error 22 for more than 100 units, with 23 for a unit below
// 0x20; else 1.
int CheckWord(const WCHAR* s);
// A word's reading and notation: true when both are given and pass CheckKey
// and CheckWord; false with the last error of the first fault (1 when either
// is missing).
bool CheckText(const tagTANGO* word);

// Class bits of GetUCSStringAttrForRegister2 beyond the class byte.
constexpr WORD kAttrSmallWiWe = 0x100;       // ゐ ゑ
constexpr WORD kAttrKatakanaNoHalf = 0x200;  // ヰ ヱ ヵ ヶ

// Marks of UcsZenToUcsHan's result above the character.
constexpr DWORD kZenHanConverted = 0x10000;     // a katakana made half width
constexpr DWORD kZenHanVoiced = 0x1000000;      // ﾞ must follow
constexpr DWORD kZenHanSemiVoiced = 0x2000000;  // ﾟ must follow
constexpr DWORD kZenHanAlreadyHalf = 0x80000000u;

// The 304-byte status block; bytes 277-281 receive "0010" from
// HyokiZenHanChk the first time a notation holds a character outside the
// common Shift-JIS set, and byte 279 then turns '1' on the next one.
constexpr int kKkbSize = 304;
constexpr int kKkbExtCharMark = 277;
QUIB_EXPORT BYTE KKB[kKkbSize];

// Reading to full-width kana: kind 0 katakana, 1 hiragana; a kana and its
// voiced or semi-voiced mark become one character. `out` is terminated and
// needs one unit per reading byte and the terminator. Answers 0.
QUIB_EXPORT int ConvertAsciiStrToUcs2Zen(WCHAR* out, const unsigned char* reading, int kind);
// Full width to half width: the character in bits 0-15 and the kZenHan*
// marks.
QUIB_EXPORT DWORD UcsZenToUcsHan(WCHAR c);
QUIB_EXPORT int IsKatakana(WCHAR c);
QUIB_EXPORT int IsNumeric(WCHAR c);
QUIB_EXPORT int IsAlphabet(WCHAR c);
QUIB_EXPORT int IsSymbol(WCHAR c);
// Whether the full-width character whose ASCII counterpart depends on a
// rule bit has its bit set in `rules`: ‘ 0x2, ※ 0x4, ～ 0x1.
QUIB_EXPORT int IsZenRuleCode(WCHAR c, DWORD rules);
// The ASCII counterpart under those rules (‘ ` , ※ *, ～ ~), else 0.
QUIB_EXPORT int GetZenRuleCode(WCHAR c);
QUIB_EXPORT int IsHanKatakana(WCHAR c);
// 0 when c is not half-width katakana; for ﾞ whether prev is; else 1.
QUIB_EXPORT int CheckProlong(WCHAR c, WCHAR prev);
// 1 when the notation holds a character with a half-width counterpart
// (class bits 0x01-0x08 of GetUCSStringAttrForRegister2): width
// unification applies to the word. `flags` is not used.
QUIB_EXPORT int HyokiZenHanChk(const WCHAR* notation, unsigned char* flags);

#endif  // QUIB_DIC_DIC_CHECK_H
