/*
 * These tests run qbtime::ScanTime over tables of Japanese and English date and time texts and
 * compare everything it hands back. A row pairs a text with the day the clock is held at, the
 * expected result, pattern, mask, date, clock and number of units read. Check sets the clock,
 * scans the text and compares the fields one by one, so fields the parser fills in from today are
 * as predictable as those the text gave. The last test calls ScanTime directly, to pin down how it
 * treats refused input and the length argument.
 */
#include "ce/qbtime_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "fixed_clock.h"
#include "support/hosted_test.h"

namespace {

using qbtime::TimeEx_tag;

class QbTimeScanTest : public quibtest::HostedTest {};

// Numbers are not padded, so May 3 comes out as "2006-5-3". A day the text did not give stays 0
// and prints as "2006-5-0".
std::string Date(const TimeEx_tag& t) {
  return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day);
}

// Nothing is checked or wrapped here, so a refused hour shows up as the parser left it, such as
// "24:0" or "25:0".
std::string Clock(const TimeEx_tag& t) {
  return std::to_string(t.hour) + ":" + std::to_string(t.minute);
}

struct Today {
  int year, month, day;
};
// May 7, 2006 is the first day of a Sunday-to-Saturday week. 水曜 therefore gives May 10, three days
// ahead, and the same word on Saturday, May 13 gives May 10 again, three days back.
constexpr Today kSunday{2006, 5, 7};

// What the parser makes of a text. The date and the clock are the fields as
// they stand (filled-in ones included); the mask says what the text gave.
struct Case {
  const char* name;
  std::u16string text;
  // 0 comes in two forms. With pattern 0 nothing was recognised and nothing consumed; with another
  // pattern the shape was recognised but a value is out of range, as in 2006/4/31, which still
  // reports pattern 3 and all 9 units.
  int result;
  int pattern;
  // In these cases 0x1 goes with a year, 0x2 with a month, 0x4 with a day and 0x30 with hour and
  // minute. 0x8 comes with a valid full date and with 0503, but not with 5/3. 今 has the clock
  // filled in as 10:20, yet its mask is 0xF without 0x30.
  int32_t mask;
  const char* date;
  const char* clock;
  // Counted in UTF-16 units from the start of the text, spaces included. Text after the date is
  // not counted: 明後日です gives 3.
  int consumed;
  // 1 when the year or date does not settle within the era that was named. The scan still succeeds
  // and the year is still converted: 昭和70年 gives 1995 with this set.
  int outOfEra;
  Today today;
};

// Uses EXPECT rather than ASSERT throughout, so one bad row reports all its differing fields under
// its name and the rows after it still run.
void Check(const Case& c) {
  // Has to be in place before the scan, because relative words and missing fields are worked out
  // from it. The 10:20 in the rows for 今, 来年 and 先月 comes from here.
  quibtest::FixedClock now(c.today.year, c.today.month, c.today.day, 10, 20, 30);
  TimeEx_tag time{};
  // No row expects -1, so an output that ScanTime forgets to set fails the comparison.
  qbtime::ScanTimeInfo_tag info{-1, -1};
  int consumed = -1;
  EXPECT_EQ(qbtime::ScanTime(c.text.c_str(), -1, time, info, consumed), c.result) << c.name;
  EXPECT_EQ(info.pattern, c.pattern) << c.name;
  EXPECT_EQ(time.mask, c.mask) << c.name;
  EXPECT_EQ(Date(time), c.date) << c.name;
  EXPECT_EQ(Clock(time), c.clock) << c.name;
  EXPECT_EQ(consumed, c.consumed) << c.name;
  EXPECT_EQ(info.outOfEra, c.outOfEra) << c.name;
  // 0x6 is month and day together. The year may be a filled-in one, as for 5/3, and the weekday
  // must then match that year. Refused dates are left out because 2006/4/31 also has both bits but
  // is no real day.
  if (c.result == 1 && (time.mask & 0x6) == 0x6) {
    EXPECT_EQ(time.weekday, qbtime::GetDayOfWeek(time.year, time.month, time.day)) << c.name;
  }
}

// Day words give a whole date and no clock, and they carry over a month end: 明日 on May 31 is June
// 1. Year and month words mark only what they name and keep the rest of today. Month words carry
// into the year: 再来月 from November 15, 2006 is month 13, so January 15, 2007.
TEST_F(QbTimeScanTest, WordsOfTodayAndWeekdays) {
  const Case cases[] = {
      {"today", u"今日", 1, 18, 0xF, "2006-5-7", "0:0", 2, 0, kSunday},
      {"the rest is left", u"明後日です", 1, 18, 0xF, "2006-5-9", "0:0", 3, 0, kSunday},
      {"day before yesterday", u"一昨日", 1, 18, 0xF, "2006-5-5", "0:0", 3, 0, kSunday},
      {"tomorrow over a month end", u"明日", 1, 18, 0xF, "2006-6-1", "0:0", 2, 0, {2006, 5, 31}},
      {"next year", u"来年", 1, 19, 0x1, "2007-5-7", "10:20", 2, 0, kSunday},
      {"last month in January", u"先月", 1, 20, 0x3, "2005-12-15", "10:20", 2, 0, {2006, 1, 15}},
      {"next month in December", u"来月", 1, 20, 0x3, "2007-1-15", "10:20", 2, 0, {2006, 12, 15}},
      {"two months on from November",
       u"再来月",
       1,
       20,
       0x3,
       "2007-1-15",
       "10:20",
       3,
       0,
       {2006, 11, 15}},
      {"now", u"今", 1, 21, 0xF, "2006-5-7", "10:20", 1, 0, kSunday},
      {"Wednesday from a Sunday", u"水曜", 1, 22, 0xF, "2006-5-10", "0:0", 2, 0, kSunday},
      {"Wednesday from a Saturday", u"水曜日", 1, 22, 0xF, "2006-5-10", "0:0", 3, 0, {2006, 5, 13}},
      // Bracketed and English weekdays alone are no date: only today's year
      // and month are in the fields, with a mask of 0.
      {"bracketed weekday", u"(水)", 0, 0, 0, "2006-5-0", "0:0", 0, 0, kSunday},
      {"English weekday", u"Wed", 0, 0, 0, "2006-5-0", "0:0", 0, 0, kSunday},
      {"English weekday, long", u"Wednesday", 0, 0, 0, "2006-5-0", "0:0", 0, 0, kSunday},
  };
  for (const Case& c : cases) Check(c);
}

// The number of digits decides the reading: eight are a full date, six a date with a two-digit
// year, where 06 is 2006 and 30 is 1930. Four are month and day if they can be, so 0503 is May 3,
// and otherwise a year, so 2006 is a year. 1232 is neither and is refused.
TEST_F(QbTimeScanTest, DatesOfDigitsAndSeparators) {
  // A second separator must equal the first, so 2006/5.3 stops after 2006/5 with 6 units read. A
  // single leading digit is a month, not a short year: 6/5/3 is June 5 and the last /3 is left
  // over.
  const Case cases[] = {
      {"eight digits", u"20060503", 1, 1, 0xF, "2006-5-3", "0:0", 8, 0, kSunday},
      {"eight digits before 1873", u"18720503", 0, 0, 0, "2006-5-0", "0:0", 0, 0, kSunday},
      {"eight digits after 2099", u"21000503", 0, 0, 0, "2006-5-0", "0:0", 0, 0, kSunday},
      {"six digits", u"060503", 1, 2, 0xF, "2006-5-3", "0:0", 6, 0, kSunday},
      {"six digits of the 1900s", u"300503", 1, 2, 0xF, "1930-5-3", "0:0", 6, 0, kSunday},
      {"month and day of this year", u"0503", 1, 1, 0xE, "2006-5-3", "0:0", 4, 0, kSunday},
      {"December 31", u"1231", 1, 1, 0xE, "2006-12-31", "0:0", 4, 0, kSunday},
      {"a year", u"2006", 1, 3, 0x1, "2006-5-0", "0:0", 4, 0, kSunday},
      {"0100", u"0100", 0, 0, 0, "2006-5-0", "0:0", 0, 0, kSunday},
      {"1232", u"1232", 0, 0, 0, "2006-5-0", "0:0", 0, 0, kSunday},
      {"1300", u"1300", 0, 0, 0, "2006-5-0", "0:0", 0, 0, kSunday},
      {"slashes", u"2006/5/3", 1, 3, 0xF, "2006-5-3", "0:0", 8, 0, kSunday},
      {"dots", u"2006.5.3", 1, 5, 0xF, "2006-5-3", "0:0", 8, 0, kSunday},
      {"hyphens", u"2006-5-3", 1, 4, 0xF, "2006-5-3", "0:0", 8, 0, kSunday},
      {"full-width", u"２００６／５／３", 1, 3, 0xF, "2006-5-3", "0:0", 8, 0, kSunday},
      {"second separator differs", u"2006/5.3", 1, 3, 0x3, "2006-5-0", "0:0", 6, 0, kSunday},
      {"short year, slashes", u"06/5/3", 1, 6, 0xF, "2006-5-3", "0:0", 6, 0, kSunday},
      {"short year, hyphens", u"06-5-3", 1, 7, 0xF, "2006-5-3", "0:0", 6, 0, kSunday},
      {"short year, dots", u"06.5.3", 1, 8, 0xF, "2006-5-3", "0:0", 6, 0, kSunday},
      {"one digit first is month and day", u"6/5/3", 1, 3, 0x6, "2006-6-5", "0:0", 3, 0, kSunday},
      {"month/day", u"5/3", 1, 3, 0x6, "2006-5-3", "0:0", 3, 0, kSunday},
      {"month-day", u"5-3", 1, 4, 0x6, "2006-5-3", "0:0", 3, 0, kSunday},
      {"month.day", u"5.3", 1, 5, 0x6, "2006-5-3", "0:0", 3, 0, kSunday},
      {"day 31 of April", u"2006/4/31", 0, 3, 0x7, "2006-4-31", "0:0", 9, 0, kSunday},
      {"February 29 of a common year", u"2006/2/29", 0, 3, 0x7, "2006-2-29", "0:0", 9, 0, kSunday},
      {"February 29 of a leap year", u"2004/2/29", 1, 3, 0xF, "2004-2-29", "0:0", 9, 0, kSunday},
      {"month 13", u"13/1", 0, 3, 0x6, "2006-13-1", "0:0", 4, 0, kSunday},
  };
  for (const Case& c : cases) Check(c);
}

// Era years are counted from the year before the era began: 平成18 is 1988 + 18 = 2006, and 昭和64 is
// 1925 + 64 = 1989. 明治5 would be 1872, which is refused just as the eight digits 18720503 are,
// while 明治6 is 1873 and passes.
TEST_F(QbTimeScanTest, DatesWithUnitsAndEras) {
  // The change of era is judged by month and day where they are given: 平成31年4月 is inside Heisei,
  // 平成31年5月1日 is not. 平成元年 without a month is flagged as well.
  const Case cases[] = {
      {"year, month, day", u"2006年5月3日", 1, 11, 0xF, "2006-5-3", "0:0", 9, 0, kSunday},
      {"month and day", u"5月3日", 1, 11, 0x6, "2006-5-3", "0:0", 4, 0, kSunday},
      {"day", u"3日", 1, 11, 0x4, "2006-5-3", "0:0", 2, 0, kSunday},
      {"spaces between", u"2006 年 5 月", 1, 11, 0x3, "2006-5-0", "0:0", 10, 0, kSunday},
      {"era name", u"平成18年5月3日", 1, 12, 0xF, "2006-5-3", "0:0", 9, 0, kSunday},
      {"era letter", u"H18.5.3", 1, 10, 0xF, "2006-5-3", "0:0", 7, 0, kSunday},
      {"era name with dots", u"平成18.5", 1, 9, 0x3, "2006-5-0", "0:0", 6, 0, kSunday},
      {"era letter with units", u"S64年1月7日", 1, 13, 0xF, "1989-1-7", "0:0", 8, 0, kSunday},
      {"first year of an era", u"平成元年", 1, 12, 0x1, "1989-5-0", "0:0", 4, 1, kSunday},
      {"last day of Showa", u"昭和64年1月7日", 1, 12, 0xF, "1989-1-7", "0:0", 9, 0, kSunday},
      {"Showa 70", u"昭和70年", 1, 12, 0x1, "1995-5-0", "0:0", 5, 1, kSunday},
      {"Meiji 5", u"明治5年", 0, 0, 0, "2006-5-0", "0:0", 0, 0, kSunday},
      {"M5", u"M5", 0, 0, 0, "2006-5-0", "0:0", 0, 0, kSunday},
      {"Meiji 6", u"明治6年", 1, 12, 0x1, "1873-5-0", "0:0", 4, 0, kSunday},
      {"first day of Reiwa", u"令和元年5月1日", 1, 12, 0xF, "2019-5-1", "0:0", 8, 0, kSunday},
      {"Reiwa letter", u"R1.5.1", 1, 10, 0xF, "2019-5-1", "0:0", 6, 0, kSunday},
      {"last month of Heisei", u"平成31年4月", 1, 12, 0x3, "2019-4-0", "0:0", 7, 0, kSunday},
      {"Heisei 31-05-01 is Reiwa", u"平成31年5月1日", 1, 12, 0xF, "2019-5-1", "0:0", 9, 1, kSunday},
      {"Heisei 40 is Reiwa", u"平成40年", 1, 12, 0x1, "2028-5-0", "0:0", 5, 1, kSunday},
  };
  for (const Case& c : cases) Check(c);
}

// The range check applies to the hour after PM has been added: 13:00 PM becomes 25 and is refused,
// with 25 left in the field. A time alone leaves the year and month of today and a day of 0.
TEST_F(QbTimeScanTest, TimesOfDay) {
  const Case cases[] = {
      {"afternoon in kanji", u"午後3時15分", 1, 17, 0x30, "2006-5-0", "15:15", 7, 0, kSunday},
      {"morning in kanji", u"午前9時5分", 1, 17, 0x30, "2006-5-0", "9:5", 6, 0, kSunday},
      {"hour and minute in kanji", u"3時15分", 1, 15, 0x30, "2006-5-0", "3:15", 5, 0, kSunday},
      {"colon", u"9:30", 1, 14, 0x30, "2006-5-0", "9:30", 4, 0, kSunday},
      {"5:3", u"5:3", 1, 14, 0x30, "2006-5-0", "5:3", 3, 0, kSunday},
      {"PM", u"9:30 PM", 1, 16, 0x30, "2006-5-0", "21:30", 7, 0, kSunday},
      {"am in small letters", u"9:30am", 1, 16, 0x30, "2006-5-0", "9:30", 6, 0, kSunday},
      // The 12-hour clock: 12 PM is noon, 12 AM midnight.
      {"half past noon", u"12:30 PM", 1, 16, 0x30, "2006-5-0", "12:30", 8, 0, kSunday},
      {"half past midnight", u"12:30 AM", 1, 16, 0x30, "2006-5-0", "0:30", 8, 0, kSunday},
      {"what the formatter writes for noon", u"0:30 PM", 1, 16, 0x30, "2006-5-0", "12:30", 7, 0,
       kSunday},
      {"hour 13 PM", u"13:00 PM", 0, 16, 0x30, "2006-5-0", "25:0", 8, 0, kSunday},
      {"hour 24", u"24:00", 0, 14, 0x30, "2006-5-0", "24:0", 5, 0, kSunday},
      {"a year read as an hour", u"2006:5", 0, 14, 0x30, "2006-5-0", "2006:5", 6, 0, kSunday},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(QbTimeScanTest, TextAndLengthArguments) {
  quibtest::FixedClock now(2006, 5, 7);
  TimeEx_tag time{};
  // A year that no text here produces, so that finding it again shows the refused calls did not
  // touch the record.
  time.year = 77;
  // Starts away from 0, as consumed does, so the zeros expected below show that these outputs are
  // cleared although the record is not.
  qbtime::ScanTimeInfo_tag info{5, 5};
  int consumed = 5;
  // Refused before anything is read: the record stays as it was.
  EXPECT_EQ(qbtime::ScanTime(nullptr, -1, time, info, consumed), 0);
  // Only -1 stands for the whole text; another negative length is refused.
  EXPECT_EQ(qbtime::ScanTime(u"今日", -2, time, info, consumed), 0);
  EXPECT_EQ(qbtime::ScanTime(u"今日", 0, time, info, consumed), 0);
  // は holds no known word at all, so the record is untouched. A lone (水) also returns 0, but there
  // the year and month have already been filled in.
  EXPECT_EQ(qbtime::ScanTime(u"は", -1, time, info, consumed), 0);
  EXPECT_EQ(time.year, 77);
  EXPECT_EQ(info.pattern, 0);
  EXPECT_EQ(info.outOfEra, 0);
  EXPECT_EQ(consumed, 0);

  // -1 and the exact length agree; a shorter length reads less.
  const std::u16string text = u"2006/5/3は";
  TimeEx_tag whole{};
  int wholeConsumed = 0;
  EXPECT_EQ(qbtime::ScanTime(text.c_str(), -1, whole, info, wholeConsumed), 1);
  // The record still holds the year 77 here, so equal dates also show that a successful scan
  // overwrites what was there.
  EXPECT_EQ(qbtime::ScanTime(text.c_str(), static_cast<int>(text.size()), time, info, consumed), 1);
  EXPECT_EQ(Date(time), Date(whole));
  EXPECT_EQ(time.mask, whole.mask);
  EXPECT_EQ(consumed, wholeConsumed);
  // Six units are "2006/5", so only year and month are read, and the mask is 0x3.
  EXPECT_EQ(qbtime::ScanTime(text.c_str(), 6, time, info, consumed), 1);
  EXPECT_EQ(time.mask, 0x3);
  EXPECT_EQ(consumed, 6);
}

}  // namespace
