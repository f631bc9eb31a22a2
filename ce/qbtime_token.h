// Tokens of date and time texts: the word table of the date module and the
// tokenizer that both the expression parser and the reading builder run
// first.
//
// A text (UTF-16: a notation or what the user typed, never reading code) is
// cut into words of the table, runs of Arabic digits and, when asked, runs of
// kanji numerals. Table words match regardless of ASCII case, full or half
// width, hiragana or katakana, and voiced marks on kana. The tokenizer does
// not judge whether the tokens form a date.
#ifndef QUIB_CE_QBTIME_TOKEN_H
#define QUIB_CE_QBTIME_TOKEN_H

#include <cstdint>
#include <string>
#include <vector>

#include "common/win_type.h"

// Token kinds, and what a token's value holds for each.
enum : int32_t {
  kTokenWeekday = 1,      // 0 Sunday to 6 Saturday
  kTokenMonthName = 2,    // English month name, 0 January to 11 December
  kTokenEra = 3,          // era name or letter: qbtime::Gengou
  kTokenAmPm = 4,         // 0 morning (AM, 午前), 1 afternoon (PM, 午後)
  kTokenGan = 5,          // the first-year mark 元, 1
  kTokenNumber = 6,       // the number
  kTokenSeparator = 7,    // separator or unit, kSep* below
  kTokenOrdinal = 8,      // English ordinal suffix, 0 st, 1 nd, 2 rd, 3 th
  kTokenRelativeDay = 9,  // days from today, -2 to 2
  kTokenRelativeYear = 10,
  kTokenRelativeMonth = 11,
  kTokenPresent = 12,  // 時刻, 日時, 今: 0
};

// Values of separator tokens.
enum : int32_t {
  kSepSpace = 0,
  kSepSlash = 1,
  kSepDot = 2,
  kSepHyphen = 3,
  kSepColon = 4,
  kSepComma = 5,
  kSepYear = 6,     // 年
  kSepMonth = 7,    // 月
  kSepDay = 8,      // 日
  kSepHour = 9,     // 時
  kSepMinute = 10,  // 分
  kSepSecond = 11,  // 秒
};

// Word flags (numbers carry only kWordKanjiNumeral).
enum : int32_t {
  kWordKanjiNumeral = 0x1,  // a number written in kanji numerals
  kWordJapanese = 0x10,
  kWordEnglish = 0x20,
  kWordShort = 0x100,  // (水), Wed, and the one-letter era forms
  kWordLong = 0x200,   // 水曜日, Wednesday
};

// Flags of TokenizeTimeString.
enum : int {
  kTokenizeKanjiNumerals = 0x1,
  kTokenizeCleanUp = 0x2,  // PreProcessTokenList on the result
};

struct TokenInfo {
  int32_t kind;
  int32_t flags;   // the word's flags; for numbers 0 or kWordKanjiNumeral
  int32_t value;   // the word's value or the number's
  int32_t digits;  // numbers: the characters of the number as written; words 0
  int32_t valid;   // 0 for a number that broke a rule
  int32_t start;   // first UTF-16 unit in the text
  int32_t length;  // UTF-16 units in the text
  int32_t row;     // words: the row of g_TimeWords; 0 otherwise
  // Words and Arabic numbers: the text as typed. Kanji numerals: the value in
  // ASCII digits (二〇〇六 is "2006", 〇三 is "03").
  std::u16string text;
};

// One row of the word table. Readings are written in half-width katakana
// and ASCII, whose units stand one to one for reading-code bytes
// (AppendReadingCode).
// Zero-ended arrays, not pointers: the table then needs no relocation when
// the library loads.
struct TimeWord {
  WCHAR notation[10];  // empty in the row that ends the table
  WCHAR reading[10];
  int32_t kind;
  int32_t flags;
  int32_t value;
};

// The word table, ended by a row without notation. The tokenizer takes the
// first row that matches, so the order of the rows matters (一昨日 before
// 昨日, 今日 before 今). Rows 0 to 95 keep their numbers; the rows of later
// eras follow them.
extern const TimeWord g_TimeWords[];
constexpr int kTimeWordCount = 98;

// The unit folded for comparison with the table: kana to the half-width
// katakana of their base letter (ゎ, ゐ, ゑ and their katakana to the
// hiragana), full-width ASCII to ASCII, the ideographic space, comma, full
// stop, corner brackets, sound marks, middle dot and long-vowel mark to
// their half-width forms, and a few typographic marks to ASCII.
WCHAR ToHalfWidthChar(WCHAR c);

// Appends the reading-code bytes of a reading written in half-width
// katakana and ASCII (each unit one byte).
void AppendReadingCode(const WCHAR* halfWidth, std::string& out);

// Cuts up to `length` units of text (at most the first 256, and not past a
// NUL) into tokens; cutting stops at the first unit that starts no token.
// Without kTokenizeCleanUp, out is replaced by the tokens; with it, the
// cleaned tokens are appended to out. 1.
int TokenizeTimeString(const WCHAR* text, int length, int flags, std::vector<TokenInfo>& out);

// Appends the tokens of in to out without the spaces, and with 元 after an
// era made the number 1. 1.
int PreProcessTokenList(const std::vector<TokenInfo>& in, std::vector<TokenInfo>& out);

// One kanji digit 〇 to 九 (value 0 to 9) or one unit 十, 百, 千 (multiplier
// 10, 100, 1000) at text, compared exactly, within `left` units. Both clear
// their outputs first; 1 when matched, with the units matched in length.
int MatchKanjiDigit(const WCHAR* text, int left, int& value, int& length);
int MatchKanjiUnit(const WCHAR* text, int left, int& multiplier, int& length);

#endif  // QUIB_CE_QBTIME_TOKEN_H
