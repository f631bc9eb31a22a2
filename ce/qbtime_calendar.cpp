#include "ce/qbtime_calendar.h"

#include <atomic>

#include "platform/cm_wcs.h"
#include "platform/mv_osdepend.h"

namespace qbtime {

const Time_tag kGengouStart[kGengouCount] = {
    {1868, 10, 23, 0, 0, 0, 0},  // Meiji
    {1912, 7, 30, 0, 0, 0, 0},   // Taisho
    {1926, 12, 25, 0, 0, 0, 0},  // Showa
    {1989, 1, 8, 0, 0, 0, 0},    // Heisei
    {2019, 5, 1, 0, 0, 0, 0},    // Reiwa
};

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The year part of the day number formula: March 1 of year y is day
// YearBase(y) - 305, and the March-based year y runs to the end of February
// of year y + 1.
int64_t YearBase(int64_t y) { return 365 * y + y / 4 - y / 100 + y / 400; }

// The first day of month m (3 to 14: March to February) of the March-based
// year, counted from its March 1.
int64_t MonthStart(int64_t m) { return 306 * (m + 1) / 10 - 122; }

void PlatformClock(Time_tag& now) { QbGetTime2(now); }

std::atomic<ClockFn> g_clock{&PlatformClock};

}  // namespace

// The arithmetic runs in 64 bits so that no input overflows; the callers
// keep to years 1 to 9,999, where every value fits in an int.
int GetTotalDays(int year, int month, int day) {
  int64_t y = year;
  int64_t m = month;
  if (m == 1 || m == 2) {
    m += 12;
    y -= 1;
  }
  return static_cast<int>(YearBase(y) + (306 * m + 306) / 10 + day - 428);
}

int DaysToDate(int days, Time_tag& out) {
  const int64_t b = static_cast<int64_t>(days) + 305;
  const int64_t r = b % 146097 % 36524;
  int64_t y = 400 * (b / 146097) + 100 * (b % 146097 / 36524) + 4 * (r / 1461) + r % 1461 / 365;
  int64_t e = days - YearBase(y) + 305;
  // The estimate overshoots by one on the last day of a cycle; the loops
  // also keep a day number outside years 1 to 9,999 from leaving the month
  // search without a month.
  while (e < 0) {
    --y;
    e = days - YearBase(y) + 305;
  }
  while (e >= YearBase(y + 1) - YearBase(y)) {
    ++y;
    e = days - YearBase(y) + 305;
  }
  int64_t m = 3;
  while (m < 14 && e >= MonthStart(m + 1)) ++m;
  const int64_t d = e - MonthStart(m) + 1;
  if (m > 12) {
    m -= 12;
    ++y;
  }
  out.year = static_cast<int32_t>(y);
  out.month = static_cast<int32_t>(m);
  out.day = static_cast<int32_t>(d);
  out.weekday = GetDayOfWeek(out.year, out.month, out.day);
  return out.weekday;
}

int GetDayOfWeek(int year, int month, int day) {
  // Floored, so a day number below 1 still gives 0 to 6.
  const int w = GetTotalDays(year, month, day) % 7;
  return w < 0 ? w + 7 : w;
}

int ConvertToTimet(const Time_tag& time, int64_t& seconds) {
  seconds = GetTotalDays(time.year, time.month, time.day) * kSecondsPerDay +
            static_cast<int64_t>(time.hour) * 3600 + static_cast<int64_t>(time.minute) * 60 +
            time.second;
  return 1;
}

int ConvertFromTimet(const int64_t& seconds, Time_tag& out) {
  out = Time_tag{};
  DaysToDate(static_cast<int>(seconds / kSecondsPerDay), out);
  const int64_t rest = seconds % kSecondsPerDay;
  out.hour = static_cast<int32_t>(rest / 3600);
  out.minute = static_cast<int32_t>(rest % 3600 / 60);
  out.second = static_cast<int32_t>(rest % 60);
  return 1;
}

int GetTime(Time_tag& now) {
  g_clock.load()(now);
  return 1;
}

ClockFn SetClock(ClockFn clock) { return g_clock.exchange(clock ? clock : &PlatformClock); }

int IsValidTime(const TimeEx_tag& time) {
  const int32_t mask = time.mask;
  if ((mask & kMaskHour) && static_cast<uint32_t>(time.hour) > 23) return 0;
  if ((mask & kMaskMinute) && static_cast<uint32_t>(time.minute) > 59) return 0;
  if ((mask & kMaskSecond) && static_cast<uint32_t>(time.second) > 59) return 0;
  if ((mask & kMaskYear) && (time.year < 1 || time.year > 9999)) return 0;
  if ((mask & kMaskMonth) && (time.month < 1 || time.month > 12)) return 0;
  if ((mask & kMaskDay) && (time.day < 1 || time.day > 31)) return 0;
  if ((mask & kMaskMonth) && (mask & kMaskDay)) {
    // Without a year, February 29 may still be meant.
    const int days =
        time.month == 2 && !(mask & kMaskYear) ? 29 : DaysInMonth(time.year, time.month);
    if (time.day > days) return 0;
  }
  return 1;
}

int AdjustTime(const Time_tag& base, const WCHAR* offset, Time_tag& out) {
  if (offset == nullptr) return 0;
  TimeEx_tag checked{};
  static_cast<Time_tag&>(checked) = base;
  checked.mask = kMaskAll;
  if (!IsValidTime(checked)) return 0;
  out = base;

  constexpr int kDaySegment = 2;
  constexpr int kMaxDigits = 9;
  int64_t shift = 0;
  int segment = 0;
  for (const WCHAR* p = offset; *p != 0; ++segment) {
    if (*p == u',') {
      ++p;
      continue;
    }
    if (segment != kDaySegment) return 0;
    if (*p != u'+' && *p != u'-') return 0;
    const bool negative = *p++ == u'-';
    int digits = 0;
    for (; *p != 0 && *p != u','; ++p, ++digits) {
      if (!MV_iswdigit(*p) || digits == kMaxDigits) return 0;
      // A full-width digit counts as the digit it shows.
      const int value = *p >= 0xFF10 ? *p - 0xFF10 : *p - u'0';
      shift = shift * 10 + value;
    }
    if (digits == 0) return 0;
    if (negative) shift = -shift;
    if (*p == u',') ++p;
  }

  const int64_t day = GetTotalDays(base.year, base.month, base.day) + shift;
  if (day < GetTotalDays(1, 1, 1) || day > GetTotalDays(9999, 12, 31)) return 0;
  DaysToDate(static_cast<int>(day), out);
  return 1;
}

}  // namespace qbtime

int ConvertTo4DigitGregorian(int year) { return year > 29 ? 1900 + year : 2000 + year; }

int DaysInMonth(int year, int month) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2: {
      const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
      return leap ? 29 : 28;
    }
    default:
      return 31;
  }
}

int GetGengou(const qbtime::Time_tag& time, int& era, int& eraYear) {
  int64_t when = 0;
  qbtime::ConvertToTimet(time, when);
  for (int e = qbtime::kGengouCount - 1; e >= 0; --e) {
    int64_t start = 0;
    qbtime::ConvertToTimet(qbtime::kGengouStart[e], start);
    if (start > when) continue;
    era = e;
    eraYear = time.year - qbtime::kGengouStart[e].year + 1;
    // The Gregorian calendar begins with Meiji 6.
    return e == qbtime::Meiji && eraYear <= 5 ? 0 : 1;
  }
  return 0;
}

namespace {

// 1 when the lookup of the date succeeds with an era other than `era`.
bool OutsideEra(qbtime::Time_tag probe, int month, int day, qbtime::Gengou era) {
  probe.month = month;
  probe.day = day;
  int found = 0;
  int eraYear = 0;
  return GetGengou(probe, found, eraYear) && found != era;
}

}  // namespace

int IsOutOfGengoRange(const qbtime::TimeEx_tag& time, qbtime::Gengou era) {
  const int32_t mask = time.mask;
  if (!(mask & qbtime::kMaskYear)) return 0;
  if ((mask & qbtime::kMaskMonth) && (mask & qbtime::kMaskDay)) {
    return OutsideEra(time, time.month, time.day, era) ? 1 : 0;
  }
  // The month's (or the year's) last day, then its first: an era that begins
  // on a first of the month (Reiwa) must not be met by a day beyond the
  // month's end.
  if (mask & qbtime::kMaskMonth) {
    if (OutsideEra(time, time.month, DaysInMonth(time.year, time.month), era)) return 1;
    return OutsideEra(time, time.month, 1, era) ? 1 : 0;
  }
  if (OutsideEra(time, 12, 31, era)) return 1;
  return OutsideEra(time, 1, 1, era) ? 1 : 0;
}
