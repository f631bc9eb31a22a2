// Built-in kana tables of the width and reading-code conversions.
//
// Reading code: JIS X 0201 half-width katakana bytes (0xA1-0xDF), with the
// voiced and semi-voiced marks as separate bytes 0xDE and 0xDF, and five
// extension bytes for kana that have no half-width form: 0xE0 ヰ, 0xE1 ヱ,
// 0xE2 ヵ, 0xE3 ヶ, 0xE4 ヮ.
#ifndef QUIB_PLATFORM_KANA_TABLES_H
#define QUIB_PLATFORM_KANA_TABLES_H

#include "common/win_type.h"

constexpr unsigned char kDakuten = 0xDE;     // ﾞ, voiced mark
constexpr unsigned char kHandakuten = 0xDF;  // ﾟ, semi-voiced mark
constexpr unsigned char kHalfU = 0xB3;       // ｳ, the base of ｳﾞ

// The reading-code byte of a kana's base sound and the mark that follows it
// (kDakuten, kHandakuten or 0).
struct KanaSound {
  unsigned char code;
  unsigned char mark;
};

// One entry per hiragana U+3041-U+3094; the katakana U+30A1-U+30F4 share
// them (katakana = hiragana + 0x60).
constexpr int kKanaSoundCount = 84;
extern const KanaSound kKanaSounds[kKanaSoundCount];
// Katakana U+30F5-U+30FA, which have no hiragana of their own.
extern const KanaSound kKatakanaExtraSounds[6];

// The half-width kana shown for each extension byte 0xE0-0xE4.
extern const unsigned char HhcvtTbl[5];

// Full-width forms of the half-width characters U+FF61-U+FF9F; kana letters
// map to hiragana.
constexpr int kHalfWidthCount = 63;
// (The array holds one more unit, the terminator of its string literal.)
extern const WCHAR kHalfWidthToFull[kHalfWidthCount + 1];

struct SmallKanaPair {
  WCHAR small;
  WCHAR large;
};
constexpr int kSmallKanaCount = 31;
extern const SmallKanaPair kSmallKana[kSmallKanaCount];

// Reading-code entry of a hiragana (U+3041-U+3094) or katakana
// (U+30A1-U+30FA): mark << 8 | code; -1 for any other character.
int KanaReadingCode(WCHAR c);

// Hiragana-table entry (U+3041-U+3094): the half-width katakana of the base
// sound in bits 0-15, bit 16 when the kana has a half-width form, bit 24
// when ﾞ must follow and bit 25 when ﾟ must follow. ゎ, ゐ and ゑ, which have
// no half-width form, give the kana itself and no bits.
DWORD HiraganaHalfEntry(WCHAR hiragana);

#endif  // QUIB_PLATFORM_KANA_TABLES_H
