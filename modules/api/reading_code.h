// Kana to the engine's reading code, for the host's command line, the
// dictionary builder and the reading-list module.
//
// A reading is stored as one byte per kana: JIS X 0201 half-width katakana
// (small kana 0xA7-0xAF, ｰ 0xB0), a voiced or semi-voiced kana as its base
// letter followed by 0xDE or 0xDF, and five extension codes for the kana
// that have no half-width form: ヰ 0xE0, ヱ 0xE1, ヵ 0xE2, ヶ 0xE3, ヮ 0xE4.
//
// A small converter of its own: the host drives the libraries through
// their exports only and links none of their string helpers, and the
// reading-list module is built apart from them.
#ifndef QUIB_MODULES_API_READING_CODE_H
#define QUIB_MODULES_API_READING_CODE_H

#include <string>
#include <string_view>

namespace quibhost {

// Longest reading a dictionary key can hold, in bytes.
constexpr size_t kMaxReadingBytes = 32;

// Hiragana U+3041-U+3094 to the katakana of the same sound; any other
// character comes back unchanged.
char16_t FoldToKatakana(char16_t c);

// Converts a kana reading (katakana or hiragana, ー) to reading code and
// appends it to `out`. Answers false, leaving `out` unchanged, when the
// text holds anything else (kanji, letters, iteration marks, punctuation).
bool KanaToReadingCode(std::u16string_view kana, std::string* out);

// A reading as it is shown byte for byte: half-width katakana for the kana
// and mark bytes 0xA1-0xDF, the kana of the extension codes, printable
// ASCII as it is, and U+FFFD for anything else.
std::u16string ReadingCodeToText(std::string_view reading);

// A reading as the kana it spells: hiragana (katakana where hiragana has
// none: ヷ, ヸ, ヹ, ヺ), a voiced mark joined to the letter before it, ー,
// the full-width punctuation of codes 0xA1-0xA5 (。「」、・) and printable
// ASCII as it is. False, with `out` unchanged, for a byte
// that is none of those (a mark with no letter before it that takes it).
bool ReadingCodeToKana(std::string_view reading, std::u16string* out);

}  // namespace quibhost

#endif  // QUIB_MODULES_API_READING_CODE_H
