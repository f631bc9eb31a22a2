/*
 * Checks the qbtime calendar functions by sending records through them and comparing the outcome
 * with literal values or with a second calculation. Day numbers and second counts are converted
 * both ways, while the era, validity and offset tests loop over tables of cases and print the
 * failing row. Ex builds records whose mask says which fields count, and Date turns a record into
 * text for comparison. The clock is state shared between calls, so the last test puts the platform
 * clock back after replacing it.
 */
#include "ce/qbtime_calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "fixed_clock.h"

namespace {

using qbtime::Time_tag;
using qbtime::TimeEx_tag;

// Weekday and time are left out and numbers are not padded (2006-5-3), so tests that care about
// the other fields compare them separately.
std::string Date(const Time_tag& t) {
  return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day);
}

// In the mask 0x1 stands for the year, 0x2 the month, 0x4 the day, 0x8 the weekday, 0x10 the hour
// and 0x20 the minute. Fields without a parameter stay 0.
TimeEx_tag Ex(int year, int month, int day, int32_t mask) {
  TimeEx_tag t{};
  t.year = year;
  t.month = month;
  t.day = day;
  t.mask = mask;
  return t;
}

TEST(QbTimeCalendarTest, DayNumbersRoundTripOverEveryDayOfYearsOneTo9999) {
  // Day numbers start at 1, not 0, for January 1 of year 1. Weekdays count from Sunday as 0, so 4
  // is a Thursday and 6 a Saturday.
  EXPECT_EQ(qbtime::GetTotalDays(1, 1, 1), 1);
  EXPECT_EQ(qbtime::GetTotalDays(1970, 1, 1), 719163);
  EXPECT_EQ(qbtime::GetDayOfWeek(1970, 1, 1), 4);
  EXPECT_EQ(qbtime::GetDayOfWeek(2000, 1, 1), 6);
  // A day beyond the month's length counts on into the next month.
  EXPECT_EQ(qbtime::GetTotalDays(2006, 2, 31), qbtime::GetTotalDays(2006, 3, 3));

  // Walk the calendar day by day (day 1 is a Monday) and compare both ways.
  Time_tag expected{1, 1, 1, 1, 0, 0, 0};
  const int last = qbtime::GetTotalDays(9999, 12, 31);
  // Stopping after five failures keeps one broken rule from printing a message for millions of
  // days.
  int failures = 0;
  for (int n = 1; n <= last && failures < 5; ++n) {
    // The 7, 8, 9 in the time fields must survive the call: DaysToDate may write only the date and
    // the weekday.
    Time_tag got{0, 0, 0, 0, 7, 8, 9};
    const int weekday = qbtime::DaysToDate(n, got);
    const bool same = got.year == expected.year && got.month == expected.month &&
                      got.day == expected.day && got.weekday == expected.weekday &&
                      weekday == expected.weekday && got.hour == 7 && got.minute == 8 &&
                      got.second == 9 &&
                      qbtime::GetTotalDays(expected.year, expected.month, expected.day) == n;
    if (!same) {
      ADD_FAILURE() << "day " << n << " gave " << Date(got) << " weekday " << got.weekday
                    << ", expected " << Date(expected) << " weekday " << expected.weekday;
      ++failures;
    }
    // Saturday (6) wraps to Sunday (0). The weekday is stepped here without the day number, so it
    // is an independent check of DaysToDate.
    expected.weekday = (expected.weekday + 1) % 7;
    // The carry runs from day to month to year: after 2006-12-31 the day becomes 32, then 1, the
    // month 13, then 1, and the year 2007.
    if (++expected.day > DaysInMonth(expected.year, expected.month)) {
      expected.day = 1;
      if (++expected.month > 12) {
        expected.month = 1;
        ++expected.year;
      }
    }
  }
  // The step after 9999-12-31 carries into year 10000, which shows that the walk reached the end
  // and was not cut short by failures.
  EXPECT_EQ(expected.year, 10000);
}

TEST(QbTimeCalendarTest, LeapDaysOfTheGregorianRule) {
  // Years divisible by 400 (2000, 2400) keep February 29. Other century years (1900, 2100) do not,
  // so there March 1 is the day at risk of being shifted.
  const struct {
    int year, month, day;
  } days[] = {{2000, 2, 29}, {1900, 3, 1}, {2400, 2, 29}, {2100, 3, 1}};
  for (const auto& d : days) {
    Time_tag t{};
    qbtime::DaysToDate(qbtime::GetTotalDays(d.year, d.month, d.day), t);
    EXPECT_EQ(Date(t), Date({d.year, d.month, d.day, 0, 0, 0, 0}));
  }
  // From February 28 to March 1 is one day in 1900 and two in 2000, where the 29th lies between.
  EXPECT_EQ(qbtime::GetTotalDays(1900, 3, 1) - qbtime::GetTotalDays(1900, 2, 28), 1);
  EXPECT_EQ(qbtime::GetTotalDays(2000, 3, 1) - qbtime::GetTotalDays(2000, 2, 28), 2);
}

TEST(QbTimeCalendarTest, SecondCountsRoundTripAndRecomputeTheWeekday) {
  const Time_tag records[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1970, 1, 1, 0, 0, 0, 0},
      {2006, 5, 3, 6, 23, 59, 59},  // a wrong weekday comes back right (3)
      {9999, 12, 31, 0, 12, 30, 1},
  };
  for (const Time_tag& r : records) {
    int64_t seconds = 0;
    EXPECT_EQ(qbtime::ConvertToTimet(r, seconds), 1);
    // No record holds a 9 in these fields, so a field that ConvertFromTimet failed to write would
    // show up in the comparisons.
    Time_tag back{9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(qbtime::ConvertFromTimet(seconds, back), 1);
    EXPECT_EQ(Date(back), Date(r));
    // Compared with the computed weekday and not with r.weekday, because the records hold
    // placeholder or wrong weekdays that ConvertToTimet must ignore.
    EXPECT_EQ(back.weekday, qbtime::GetDayOfWeek(r.year, r.month, r.day)) << Date(r);
    EXPECT_EQ(back.hour, r.hour);
    EXPECT_EQ(back.minute, r.minute);
    EXPECT_EQ(back.second, r.second);
  }
  int64_t epoch = 0;
  qbtime::ConvertToTimet({1970, 1, 1, 0, 0, 0, 1}, epoch);
  // The count is the day number times 86400 plus the seconds of the day, so 1970-01-01 00:00:01
  // gives 62135683201 and not the 1 of Unix time. The LL suffix keeps the product from overflowing
  // an int.
  EXPECT_EQ(epoch, 719163LL * 86400 + 1);
}

TEST(QbTimeCalendarTest, TwoDigitYears) {
  // The pivot lies between 29 and 30: 0 to 29 belong to the 2000s, 30 to 99 to the 1900s.
  const int cases[][2] = {{29, 2029}, {30, 1930}, {0, 2000}, {99, 1999}, {6, 2006}};
  for (const auto& c : cases) EXPECT_EQ(ConvertTo4DigitGregorian(c[0]), c[1]) << c[0];
}

TEST(QbTimeCalendarTest, EraOfADateAtEveryEraChange) {
  // An era's first calendar year counts as year 1 however short it is, so 2026 is Reiwa 2026 -
  // 2019 + 1 = 8. Pairs of neighbouring days pin each change to its exact date.
  const struct {
    Time_tag date;
    int result;
    int era;
    int eraYear;
  } cases[] = {
      {{2019, 5, 1, 0, 0, 0, 0}, 1, qbtime::Reiwa, 1},
      {{2019, 4, 30, 0, 23, 59, 59}, 1, qbtime::Heisei, 31},
      {{2026, 1, 1, 0, 0, 0, 0}, 1, qbtime::Reiwa, 8},
      {{1989, 1, 8, 0, 0, 0, 0}, 1, qbtime::Heisei, 1},
      {{1989, 1, 7, 0, 23, 59, 59}, 1, qbtime::Showa, 64},
      {{1926, 12, 25, 0, 0, 0, 0}, 1, qbtime::Showa, 1},
      {{1926, 12, 24, 0, 0, 0, 0}, 1, qbtime::Taisho, 15},
      {{1912, 7, 30, 0, 0, 0, 0}, 1, qbtime::Taisho, 1},
      {{1912, 7, 29, 0, 0, 0, 0}, 1, qbtime::Meiji, 45},
      {{1873, 1, 1, 0, 0, 0, 0}, 1, qbtime::Meiji, 6},
      // Before the Gregorian calendar: both outputs written, but refused.
      {{1872, 12, 31, 0, 0, 0, 0}, 0, qbtime::Meiji, 5},
      {{1868, 10, 23, 0, 0, 0, 0}, 0, qbtime::Meiji, 1},
      // Before the first era: nothing written.
      {{1868, 10, 22, 0, 0, 0, 0}, 0, -7, -7},
  };
  for (const auto& c : cases) {
    // -7 can be neither output's proper value, so the last row can tell "not written" from
    // "written but refused".
    int era = -7;
    int eraYear = -7;
    EXPECT_EQ(GetGengou(c.date, era, eraYear), c.result) << Date(c.date);
    EXPECT_EQ(era, c.era) << Date(c.date);
    EXPECT_EQ(eraYear, c.eraYear) << Date(c.date);
  }
}

TEST(QbTimeCalendarTest, AMonthOrYearCutByAnEraChangeIsOutsideBothEras) {
  // An out of 1 means outside. The whole period named by the mask must lie within the era, so
  // January 1989 is outside both Showa and Heisei. Without the year bit there is nothing to place,
  // and the answer is 0.
  const struct {
    const char* name;
    TimeEx_tag date;
    qbtime::Gengou era;
    int out;
  } cases[] = {
      {"last day of Showa", Ex(1989, 1, 7, 0x7), qbtime::Showa, 0},
      {"January 1989 in Showa", Ex(1989, 1, 0, 0x3), qbtime::Showa, 1},
      {"1989 in Showa", Ex(1989, 0, 0, 0x1), qbtime::Showa, 1},
      {"1988 in Showa", Ex(1988, 0, 0, 0x1), qbtime::Showa, 0},
      {"first day of Heisei", Ex(1989, 1, 8, 0x7), qbtime::Heisei, 0},
      {"January 1989 in Heisei", Ex(1989, 1, 0, 0x3), qbtime::Heisei, 1},
      {"no year", Ex(1989, 1, 7, 0x6), qbtime::Heisei, 0},
      // Reiwa began on the first of a month: April 2019 is Heisei's whole.
      {"April 2019 in Heisei", Ex(2019, 4, 0, 0x3), qbtime::Heisei, 0},
      {"April 2019 in Reiwa", Ex(2019, 4, 0, 0x3), qbtime::Reiwa, 1},
      {"May 2019 in Reiwa", Ex(2019, 5, 0, 0x3), qbtime::Reiwa, 0},
      {"May 2019 in Heisei", Ex(2019, 5, 0, 0x3), qbtime::Heisei, 1},
      {"2019 in Reiwa", Ex(2019, 0, 0, 0x1), qbtime::Reiwa, 1},
      {"2019 in Heisei", Ex(2019, 0, 0, 0x1), qbtime::Heisei, 1},
      {"Heisei 40 is Reiwa 10", Ex(2028, 0, 0, 0x1), qbtime::Heisei, 1},
      {"February 1989 in Showa", Ex(1989, 2, 0, 0x3), qbtime::Showa, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsOutOfGengoRange(c.date, c.era), c.out) << c.name;
  }
}

TEST(QbTimeCalendarTest, ValidityOfTheFieldsTheMaskNames) {
  // The hour is stored whether or not the mask names it, which lets one row carry hour 24 with
  // mask 0x7 and still be valid.
  auto full = [](int year, int month, int day, int hour, int32_t mask) {
    TimeEx_tag t = Ex(year, month, day, mask);
    t.hour = hour;
    return t;
  };
  // Mask 0xF does name the weekday, yet the record must pass: the weekday is not part of the
  // validity check.
  TimeEx_tag weekday9 = Ex(2006, 5, 3, 0xF);
  weekday9.weekday = 9;
  TimeEx_tag negativeMinute = Ex(2006, 5, 3, 0x27);
  negativeMinute.minute = -1;
  // A day is judged only by the fields given. February 29 passes without a year because some years
  // have it, and day 31 passes with mask 0x5 although the month field holds April.
  const struct {
    const char* name;
    TimeEx_tag time;
    int valid;
  } cases[] = {
      {"February 29 without a year", Ex(0, 2, 29, 0x6), 1},
      {"2100-02-29", Ex(2100, 2, 29, 0x7), 0},
      {"2000-02-29", Ex(2000, 2, 29, 0x7), 1},
      {"February 30 without a year", Ex(0, 2, 30, 0x6), 0},
      {"April 31", Ex(2006, 4, 31, 0x7), 0},
      {"day 31 without a month", Ex(2006, 4, 31, 0x5), 1},
      {"hour 24", full(2006, 5, 3, 24, 0x17), 0},
      {"hour 23", full(2006, 5, 3, 23, 0x17), 1},
      {"hour 24 not given", full(2006, 5, 3, 24, 0x7), 1},
      {"weekday 9", weekday9, 1},
      {"negative minute", negativeMinute, 0},
      {"year 0", Ex(0, 1, 1, 0x7), 0},
      {"year 10000", Ex(10000, 1, 1, 0x1), 0},
      {"month 13", Ex(2006, 13, 1, 0x2), 0},
      {"day 0", Ex(2006, 1, 0, 0x4), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(qbtime::IsValidTime(c.time), c.valid) << c.name;
}

TEST(QbTimeCalendarTest, DayOffsets) {
  // The text is split at commas and the third segment holds the days, with a sign and one to nine
  // digits. The limit is on digits, not value: +0000000001 is refused though it means 1.
  const struct {
    const char* name;
    Time_tag base;
    const char16_t* offset;
    int result;
    Time_tag out;
  } cases[] = {
      {"next day over a year end",
       {2006, 12, 31, 0, 10, 20, 30},
       u",,+1",
       1,
       {2007, 1, 1, 1, 10, 20, 30}},
      {"day before March 1 of a leap year",
       {2004, 3, 1, 1, 0, 0, 0},
       u",,-1",
       1,
       {2004, 2, 29, 0, 0, 0, 0}},
      {"empty text", {2006, 5, 3, 3, 0, 0, 0}, u"", 1, {2006, 5, 3, 3, 0, 0, 0}},
      {"two days earlier", {2006, 5, 3, 3, 0, 0, 0}, u",,-2", 1, {2006, 5, 1, 1, 0, 0, 0}},
      {"empty segments after the days",
       {2006, 5, 3, 3, 0, 0, 0},
       u",,+1,,,,",
       1,
       {2006, 5, 4, 4, 0, 0, 0}},
      {"full-width digits", {2006, 5, 3, 3, 0, 0, 0}, u",,+１２", 1, {2006, 5, 15, 1, 0, 0, 0}},
      {"nine digits", {1, 1, 1, 1, 0, 0, 0}, u",,+000000031", 1, {1, 2, 1, 4, 0, 0, 0}},
      {"a year offset", {2006, 5, 3, 3, 0, 0, 0}, u"+1", 0, {}},
      {"no sign", {2006, 5, 3, 3, 0, 0, 0}, u",,1", 0, {}},
      {"sign without digits", {2006, 5, 3, 3, 0, 0, 0}, u",,+", 0, {}},
      {"ten digits", {2006, 5, 3, 3, 0, 0, 0}, u",,+0000000001", 0, {}},
      {"a letter", {2006, 5, 3, 3, 0, 0, 0}, u",,+1a", 0, {}},
      {"a seventh segment", {2006, 5, 3, 3, 0, 0, 0}, u",,+1,,,,+1", 0, {}},
      {"an hour offset", {2006, 5, 3, 3, 0, 0, 0}, u",,,+1", 0, {}},
      {"invalid base", {2006, 2, 30, 0, 0, 0, 0}, u",,+1", 0, {}},
      {"past the last year", {9999, 12, 31, 5, 0, 0, 0}, u",,+1", 0, {}},
      {"before the first day", {1, 1, 1, 1, 0, 0, 0}, u",,-1", 0, {}},
      {"far past the last year", {2006, 5, 3, 3, 0, 0, 0}, u",,+999999999", 0, {}},
  };
  for (const auto& c : cases) {
    Time_tag out{};
    EXPECT_EQ(qbtime::AdjustTime(c.base, c.offset, out), c.result) << c.name;
    // Refused rows have an empty expected record, so there is nothing to compare.
    if (c.result != 1) continue;
    EXPECT_EQ(Date(out), Date(c.out)) << c.name;
    EXPECT_EQ(out.weekday, c.out.weekday) << c.name;
    // One number covers the time of day, 10:20:30 being 37230, and shows that a day offset carries
    // it over unchanged.
    EXPECT_EQ(out.hour * 3600 + out.minute * 60 + out.second,
              c.out.hour * 3600 + c.out.minute * 60 + c.out.second)
        << c.name;
  }
  Time_tag out{};
  // Null is refused, unlike the empty text above, which gives back the base date.
  EXPECT_EQ(qbtime::AdjustTime({2006, 5, 3, 3, 0, 0, 0}, nullptr, out), 0);
}

void FixedNoon(Time_tag& now) { now = {2006, 5, 3, 3, 12, 0, 0}; }

TEST(QbTimeCalendarTest, TheClockIsReadOnEveryCallAndCanBeReplaced) {
  Time_tag now{};
  {
    quibtest::FixedClock clock(1999, 12, 31, 23, 59, 58);
    EXPECT_EQ(qbtime::GetTime(now), 1);
    EXPECT_EQ(Date(now), "1999-12-31");
    EXPECT_EQ(now.weekday, 5);
    EXPECT_EQ(now.second, 58);
  }
  // SetClock returns the clock it replaces. This runs after the block has ended, so the value kept
  // is the clock in place without the FixedClock.
  const qbtime::ClockFn platform = qbtime::SetClock(&FixedNoon);
  qbtime::GetTime(now);
  EXPECT_EQ(now.hour, 12);
  // The first null call hands back FixedNoon, and the second hands back whatever the first one
  // installed.
  EXPECT_EQ(qbtime::SetClock(nullptr), &FixedNoon);
  EXPECT_EQ(qbtime::SetClock(nullptr), platform) << "null puts the platform clock back";

  // The platform clock gives a whole, valid record.
  TimeEx_tag real{};
  // An impossible year makes the validity check fail if the clock writes nothing.
  real.year = -1;
  qbtime::GetTime(real);
  // The mask is set by hand so that IsValidTime looks at the fields. It does not judge the
  // weekday, hence the separate comparison below.
  real.mask = 0x7F;
  EXPECT_EQ(qbtime::IsValidTime(real), 1);
  EXPECT_EQ(real.weekday, qbtime::GetDayOfWeek(real.year, real.month, real.day));
}

}  // namespace
