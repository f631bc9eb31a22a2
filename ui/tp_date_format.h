// The date and time texts of the text palette's date and time tags: 19 date
// kinds (Western and Japanese-era dates, kanji numerals, English names),
// each optionally followed by the weekday, and 6 time kinds, each optionally
// in full-width characters.
//
// The 8-bit forms are Shift-JIS (code page 932); the UTF-16 forms hold the
// same text. Eras are date-exact (the engine's calendar): 昭和64年1月7日 is
// followed by 平成1年1月8日, and 令和 begins on 2019-05-01; a date before
// 1868-10-23 has no era.
#ifndef QUIB_UI_TP_DATE_FORMAT_H
#define QUIB_UI_TP_DATE_FORMAT_H

#include "common/win_type.h"
#include "platform/win_define.h"

enum : int {
  kTpDateKinds = 19,  // date kinds 0 to 18
  kTpTimeKinds = 6,   // time kinds 0 to 5
  // Buffers that hold any text of a kind, with its terminator.
  kTpDateBytes = 76,
  kTpTimeBytes = 48,
  kTpDateUnits = 60,
  kTpTimeUnits = 40,
  kTpKanjiNumberBytes = 16,
};

// The era of a date (0 明治, 1 大正, 2 昭和, 3 平成, 4 令和; -1 before
// 1868-10-23) through *era; answers the year within the era (the year
// itself when there is none).
int getWareki(const SYSTEMTIME& date, int* era);

// n (1 to 9999) in kanji numerals into out (kTpKanjiNumberBytes): digit by
// digit (二〇〇五), or positional (二千五) when `positional` is set, where
// `eraYear` makes 1 read 元. Any other n gives the empty text.
void GetKanjiNumber(int n, int positional, int eraYear, char* out);
// The era date in kanji numerals (平成十七年三月八日), with the weekday
// (火) when `weekday` is set; the empty text when the date has no era.
void GetKanjiDate(const SYSTEMTIME* date, int positional, int weekday, char* out);

// The date in kind `kind` into out (kTpDateBytes), with the weekday and in
// full width as asked. 0 with out untouched for a kind above 18 and, in
// kinds 10 and 11, for a date without an era; else 1.
int GetDateString(int kind, const SYSTEMTIME* date, int weekday, int fullWidth, char* out);
// The same in UTF-16 (kTpDateUnits); the empty text where the 8-bit form
// fails.
int GetDateStringW(int kind, const SYSTEMTIME* date, int weekday, int fullWidth, WCHAR* out);
// The time in kind `kind` into out (kTpTimeBytes); the empty text for a
// kind above 5.
void GetTimeString(int kind, const SYSTEMTIME* time, int fullWidth, char* out);
void GetTimeStringW(int kind, const SYSTEMTIME* time, int fullWidth, WCHAR* out);

// Full-width form of a Shift-JIS text: ASCII to its full-width forms (the
// space to U+3000, " ' \ ~ to ” ’ ￥ ￣), half-width katakana to full-width
// katakana without joining voiced marks; out holds twice the text's bytes
// and a terminator.
void SkConvHan2ZenT(const char* text, char* out);

#endif  // QUIB_UI_TP_DATE_FORMAT_H
