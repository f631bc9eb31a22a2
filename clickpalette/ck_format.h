// Date and time texts of the palette's date page: 19 date formats, 6 time
// formats, kanji dates, and the half-width to full-width conversion that
// widens them. The era and kanji-number helpers are the palette's own.
#pragma once

#include <cstdint>
#include <string>

#include "clickpalette/ck_types.h"

namespace QUIB_CK {

struct _SYSTEMTIME {
  uint16_t wYear;
  uint16_t wMonth;      // 1 to 12
  uint16_t wDayOfWeek;  // 0 Sunday
  uint16_t wDay;
  uint16_t wHour;
  uint16_t wMinute;
  uint16_t wSecond;
  uint16_t wMilliseconds;
};

enum { kDateFormats = 19, kTimeFormats = 6 };

// The local time now (milliseconds 0).
_SYSTEMTIME LocalNow();
// 1 with the text, 0 (and an empty text) for an unknown format or a year
// without an era in formats 14 to 17.
int GetDateString(int format, const _SYSTEMTIME& time, BOOL weekday, BOOL fullWidth,
                  std::string* out);
int GetTimeString(int format, const _SYSTEMTIME& time, BOOL fullWidth, std::string* out);
int GetKanjiDate(const _SYSTEMTIME& time, BOOL placeWords, BOOL weekday, std::string* out);
// UTF-16, unit by unit, half width to full width.
void SkConvHan2Zen(const WCHAR* source, WCHAR* target);
// The same for UTF-8; the target is left as it is when the source is empty
// or cannot be converted.
void SkConvHan2ZenT(const std::string& source, std::string* target);

}  // namespace QUIB_CK

// The year within the era of a date: era 0 明治 from 1868-10-23, 1 大正
// from 1912-07-30, 2 昭和 from 1926-12-25, 3 平成 from 1989-01-08, 4 令和
// from 2019-05-01; -1 (and the year unchanged) before 1868-10-23.
int getWareki(const QUIB_CK::_SYSTEMTIME& date, int* era);
// A number of 1 to 9999 in kanji, digit by digit or with place words (the
// digit 一 left out before 十, 百, 千; 元 for a first year); empty outside.
void GetKanjiNumber(int number, BOOL placeWords, BOOL firstYear, std::string* out);
// The full-width form of a half-width unit (flags 0; option bit 0 maps ~
// to U+FF5E, else U+FFE3).
WCHAR UCSHanToUCSZen(WCHAR unit, unsigned flags, unsigned options);
