// The engine's date and time module: date records, the Japanese eras and
// calendar arithmetic.
//
// The module keeps no state: every function is re-entrant over plain
// records, and the current time comes from the clock on every call that
// needs it (GetTime). The one setting is the clock itself, which tests
// replace so that nothing depends on today's date.
//
// Day numbers count days of the proleptic Gregorian calendar with
// 0001-01-01 as day 1 (1970-01-01 is 719,163); a day number modulo 7 is the
// weekday, 0 Sunday (day 1 is a Monday). Second counts are seconds since
// 00:00:00 of day number 0: day number x 86,400 plus the time of day. They
// serve to compare and subtract moments and are not the POSIX epoch.
#ifndef QUIB_CE_QBTIME_CALENDAR_H
#define QUIB_CE_QBTIME_CALENDAR_H

#include <cstdint>

#include "common/win_type.h"
#include "platform/qbtime.h"

namespace qbtime {

// Which fields of a TimeEx_tag carry a value. Fields whose bit is clear may
// still hold numbers (the parser fills in the current year); readers decide
// by the mask what to show.
enum : int32_t {
  kMaskYear = 0x01,
  kMaskMonth = 0x02,
  kMaskDay = 0x04,
  kMaskWeekday = 0x08,
  kMaskHour = 0x10,
  kMaskMinute = 0x20,
  kMaskSecond = 0x40,
  kMaskDate = 0x0F,  // year, month, day and weekday
  kMaskAll = 0xFF,   // a full record, as validity checks of whole records use
};

struct TimeEx_tag : Time_tag {
  int32_t mask;
};
static_assert(sizeof(TimeEx_tag) == 32, "a Time_tag and a 32-bit mask");

// The Japanese eras the module knows, from the oldest. Reiwa began on
// 2019-05-01, the day after Heisei 31-04-30.
enum Gengou : int32_t {
  Meiji = 0,
  Taisho = 1,
  Showa = 2,
  Heisei = 3,
  Reiwa = 4,
};
constexpr int kGengouCount = 5;

// The first day of each era at 00:00:00 (weekday field 0), by Gengou.
extern const Time_tag kGengouStart[kGengouCount];

// Years the era dates and the parser accept: dates before 1873-01-01 (Meiji
// 1 to 5) lie before the Gregorian calendar was adopted.
constexpr int kFirstGregorianYear = 1873;

// The day number of a date. Any integers are accepted: a day beyond the
// month's length counts on into the next month (day 31 of April is May 1).
int GetTotalDays(int year, int month, int day);
// Sets year, month, day and weekday of out from a day number (years 1 to
// 9,999); hour, minute and second are left as they are. Answers the weekday.
int DaysToDate(int days, Time_tag& out);
// 0 Sunday to 6 Saturday.
int GetDayOfWeek(int year, int month, int day);
// The second count of a record (its weekday is ignored); 1.
int ConvertToTimet(const Time_tag& time, int64_t& seconds);
// Clears out, then sets the date (with its weekday) and the time of day
// from a second count; 1.
int ConvertFromTimet(const int64_t& seconds, Time_tag& out);

// The current local date and time, all seven fields; 1.
int GetTime(Time_tag& now);

// The clock GetTime reads: fills all seven fields of now. The platform
// clock unless replaced.
typedef void (*ClockFn)(Time_tag& now);
// Replaces the clock for the whole process (null: the platform clock again)
// and answers the one it replaces. The setting is process-wide because every
// caller of GetTime must see the same "now"; it is an atomic pointer, so no
// lock guards it.
ClockFn SetClock(ClockFn clock);

// 1 when every field whose mask bit is set lies in its range: hour 0-23,
// minute and second 0-59, year 1-9,999, month 1-12, day 1-31, and, when
// month and day are both set, within the month's length (February has 29
// days when the year bit is clear or the year is a leap year). The weekday
// is never checked.
int IsValidTime(const TimeEx_tag& time);

// base moved by the days of an offset text into out; hour, minute and second
// stay those of base. The text is six comma-separated segments for year,
// month, day, hour, minute and second, of which only the day segment may be
// non-empty: a sign ("+" or "-") and 1 to 9 digits (ASCII or full-width).
// Empty segments may follow in any number (",,+1" is the next day, "" the
// base date). 0 for a null or ill-formed text, an invalid base, or a result
// outside the years 1 to 9,999.
int AdjustTime(const Time_tag& base, const WCHAR* offset, Time_tag& out);

}  // namespace qbtime

// A two-digit year as a four-digit one: 30 to 99 are 1930 to 1999, anything
// else is 2000 + value (so 0 to 29 are 2000 to 2029). No digit-count check.
int ConvertTo4DigitGregorian(int year);

// The era of a record and its era year (the era's first calendar year is its
// year 1). 1 when found; 0 when the record lies before 1873-01-01: for Meiji
// 1 to 5 both outputs are written all the same, before 1868-10-23 neither.
int GetGengou(const qbtime::Time_tag& time, int& era, int& eraYear);

// The number of days of a month of the Gregorian calendar (February by the
// leap-year rule of year); 31 for a month outside 1 to 12.
int DaysInMonth(int year, int month);

// 1 when the date, as far as the mask gives it, reaches outside the named
// era: a full date outside it; a year and month (or a year) of which the last
// or the first day lies outside it. So a month or a year that an era change
// cuts is outside both eras. 0 when inside, undecided, or the year is not
// set.
int IsOutOfGengoRange(const qbtime::TimeEx_tag& time, qbtime::Gengou era);

#endif  // QUIB_CE_QBTIME_CALENDAR_H
