// Kana to reading code, for the dictionary builder.
//
// A reading is stored as one byte per kana: JIS X 0201 half-width katakana
// (small kana 0xA7-0xAF, ｰ 0xB0), a voiced or semi-voiced kana as its base
// letter followed by 0xDE or 0xDF, and five extension codes for the kana
// that have no half-width form: ヰ 0xE0, ヱ 0xE1, ヵ 0xE2, ヶ 0xE3, ヮ 0xE4.
//
// The conversion itself is the one the host and the reading-list module
// share (modules/api/reading_code), so that the builder does not depend on
// the libraries' string helpers; it only ever converts kana readings.
#ifndef QUIB_TOOLS_MKDIC_READING_CODE_H
#define QUIB_TOOLS_MKDIC_READING_CODE_H

#include <string>
#include <string_view>

namespace mkdic {

// Longest reading a dictionary key can hold, in bytes.
constexpr size_t kMaxReadingBytes = 32;

// Hiragana U+3041-U+3094 to the katakana of the same sound; any other
// character comes back unchanged.
char16_t FoldToKatakana(char16_t c);

// Converts a kana reading (katakana or hiragana, ー) to reading code and
// appends it to `out`. Answers false, leaving `out` unchanged, when the
// text holds anything else (kanji, letters, iteration marks, punctuation).
bool KanaToReadingCode(std::u16string_view kana, std::string* out);

// The reading code of a kana reading in UTF-8, or "" when it is not one.
std::string ReadingCodeOf(const std::string& kana);

// Fault bits of a reading under the dictionary's strict key rule: 1 a byte
// that a reading may not hold, 2 a first byte that cannot begin a reading
// (ｰ, ﾞ, ﾟ), 4 longer than kMaxReadingBytes. 0 for a good reading.
int CheckReadingFaults(std::string_view reading);

// The reading as UTF-8 text for people: half-width katakana, the extension
// codes as their full-width kana, other bytes as \xNN.
std::string ReadingCodeToDisplay(std::string_view reading);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_READING_CODE_H
