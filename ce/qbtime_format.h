// Dates and times written as text in a chosen format: 27 date formats, 4
// weekday formats and 8 time formats, each of which may be absent.
//
// A format code holds the date format in bits 16-23, the weekday format in
// bits 8-15 and the time format in bits 0-7, each a signed byte with -1
// (0xFF) for none; bits 24-31 are not used. An era format may give two texts
// for one date, when an era change falls inside the month or year shown:
// the later era first (1989-01 is 平成元年1月 and 昭和64年1月).
#ifndef QUIB_CE_QBTIME_FORMAT_H
#define QUIB_CE_QBTIME_FORMAT_H

#include <cstdint>
#include <string>
#include <vector>

#include "ce/qbtime_calendar.h"
#include "common/win_type.h"

namespace qbtime {

// Date formats; the examples are 2006-05-03.
enum DateFormat : int {
  kDateNone = -1,
  kDateYYDotMDotD = 0,             // 06.5.3
  kDateYYSlashMSlashD = 1,         // 06/5/3
  kDateYYSlashMMSlashDD = 2,       // 06/05/03
  kDateYYYYSlashMSlashD = 3,       // 2006/5/3
  kDateYYYYSlashMMSlashDD = 4,     // 2006/05/03
  kDateKanjiUnits = 5,             // 2006年5月3日
  kDateMSlashDSlashYY = 6,         // 5/3/06
  kDateMSlashDSlashYYYY = 7,       // 5/3/2006
  kDateMonthNameDYYYY = 8,         // May 3, 2006
  kDateDMonthNameYYYY = 9,         // 3 May, 2006
  kDateEraLetter = 10,             // H18.5.3
  kDateEraName = 11,               // 平成18年5月3日
  kDateEraKanjiDigits = 12,        // 平成一八年五月三日
  kDateEraKanjiUnits = 13,         // 平成十八年五月三日
  kDateMonthDayUnits = 14,         // 5月3日
  kDateYYDotMMDotDD = 15,          // 06.05.03
  kDateYYYYDotMDotD = 16,          // 2006.5.3
  kDateYYYYDotMMDotDD = 17,        // 2006.05.03
  kDateYYYYHyphenMMHyphenDD = 18,  // 2006-05-03
  kDateKanjiNumerals = 19,         // 二〇〇六年五月三日
  kDateMonthDayKanji = 20,         // 五月三日
  kDateOrdinalMonthName = 21,      // 3rd May, 2006
  kDateMSlashD = 22,               // 5/3
  kDateMMSlashDD = 23,             // 05/03
  kDateYYYYMMDD = 24,              // 20060503
  kDateYYMMDD = 25,                // 060503
  kDateKanjiUnitsPadded = 26,      // 2006年05月03日
  kDateFormatCount = 27,
};

enum DayOfWeekFormat : int {
  kWeekdayNone = -1,
  kWeekdayBracketed = 0,     // (水)
  kWeekdayJapanese = 1,      // 水曜日
  kWeekdayShortEnglish = 2,  // Wed
  kWeekdayEnglish = 3,       // Wednesday
  kWeekdayFormatCount = 4,
};

// Time formats; the examples are 21:05.
enum TimeFormat : int {
  kTimeNone = -1,
  kTimeHColonMM = 0,          // 21:05
  kTimeHHColonMM = 1,         // 21:05 (09:05)
  kTimeAmPm = 2,              // 9:05 PM
  kTimeKanjiUnits = 3,        // 21時05分
  kTimeKanjiUnitsPadded = 4,  // 21時05分 (09時05分)
  kTimeGozenGogo = 5,         // 午後9時05分
  kTimeKanjiNumerals = 6,     // 二十一時五分
  kTimeGozenGogoKanji = 7,    // 午後九時五分
  kTimeFormatCount = 8,
};

// Languages of the formats.
enum : int { kFormatNeutral = 0, kFormatJapanese = 1, kFormatEnglish = 2 };

constexpr DWORD MakeFormatCode(int date, int weekday, int time) {
  return (static_cast<DWORD>(date) & 0xFF) << 16 | (static_cast<DWORD>(weekday) & 0xFF) << 8 |
         (static_cast<DWORD>(time) & 0xFF);
}

// The texts of a record in a format code (the date part from the year, month
// and day bits of its mask, the weekday with the day bit, the time with the
// hour, minute or second bits), put in texts. 0 for a format out of range, an
// invalid record, an era date before 1873-01-01 or a time format without the
// hour; texts may then hold partial texts. Without date bits the list is not
// cleared: callers pass an empty list.
int FormatTime(const TimeEx_tag& time, DWORD code, std::vector<std::u16string>& texts);

// The display pattern of a format code ("yyyy年M月d日 EEE H時mm分"); 0 for a
// format out of range.
int GetFormatPattern(DWORD code, std::u16string& text);

// 1 when the formats are in range, a date or a time is given, and the
// weekday and time formats of a language agree with a Japanese or English
// date format.
int IsValidFormat(DWORD code);

// Appends each of count codes and, with variants, right after it its
// kanji-numeral variant when that differs (date formats 5, 11 and 14 become
// 19, 13 and 20, time formats 3 and 5 become 6 and 7, bits 24-31 cleared).
void MakeDateFormatList(const DWORD* codes, int count, int variants, std::vector<DWORD>& list);

}  // namespace qbtime

// Display patterns, or null for a format out of range.
const WCHAR* GetDateFormatPattern(int format);
const WCHAR* GetDayOfWeekFormatPattern(int format);
const WCHAR* GetTimeFormatPattern(int format);
// Languages; neutral for -1 and out of range.
int GetDateFormatLanguage(int format);
int GetDayOfWeekFormatLanguage(int format);
int GetTimeFormatLanguage(int format);

#endif  // QUIB_CE_QBTIME_FORMAT_H
