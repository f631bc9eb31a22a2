/*
 * Checks how a record and a format code become text, and how codes are validated, described as
 * patterns and expanded into variants. Most tests go through Format, which packs three format
 * numbers into a code, calls FormatTime and flattens the resulting list into one bracketed string.
 * That lets a table row state in one literal both the wording and the number of texts, which
 * matters for periods shared by two eras.
 */
#include "ce/qbtime_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/quibhost.h"

namespace {

using qbtime::MakeFormatCode;
using qbtime::TimeEx_tag;
using Texts = std::vector<std::u16string>;

// Passed for the date, weekday or time number, it leaves that part out of the code.
constexpr int kNone = -1;

// The weekday stays 0 whatever the date, so a correct weekday in the output must have been worked
// out from year, month and day.
TimeEx_tag Ex(int year, int month, int day, int hour, int minute, int32_t mask) {
  TimeEx_tag t{};
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.mask = mask;
  return t;
}

TimeEx_tag Date(int year, int month, int day, int32_t mask = 0x7) {
  return Ex(year, month, day, 0, 0, mask);
}

// The brackets keep results apart that would otherwise look alike: one empty text gives "[]", no
// texts give an empty string, and two texts give "[a][b]".
std::string Show(const Texts& texts) {
  std::string out;
  for (const auto& t : texts) out += "[" + quibhost::Utf16ToUtf8(t) + "]";
  return out;
}

// The texts, or "fails" when formatting answers 0.
std::string Format(const TimeEx_tag& time, int date, int weekday, int clock) {
  Texts texts;
  // Whatever may be in the list after a refusal is dropped, so these tests say nothing about it.
  if (!qbtime::FormatTime(time, MakeFormatCode(date, weekday, clock), texts)) return "fails";
  return Show(texts);
}

TEST(QbTimeFormatTest, EveryDateFormatOfOneDate) {
  // The position in the array is the date format number. A new format needs its text at the same
  // index, since a missing entry would be a null pointer in the string built below.
  const char* const expected[qbtime::kDateFormatCount] = {
      "06.5.3",
      "06/5/3",
      "06/05/03",
      "2006/5/3",
      "2006/05/03",
      "2006年5月3日",
      "5/3/06",
      "5/3/2006",
      "May 3, 2006",
      "3 May, 2006",
      "H18.5.3",
      "平成18年5月3日",
      "平成一八年五月三日",
      "平成十八年五月三日",
      "5月3日",
      "06.05.03",
      "2006.5.3",
      "2006.05.03",
      "2006-05-03",
      "二〇〇六年五月三日",
      "五月三日",
      "3rd May, 2006",
      "5/3",
      "05/03",
      "20060503",
      "060503",
      "2006年05月03日",
  };
  for (int f = 0; f < qbtime::kDateFormatCount; ++f) {
    EXPECT_EQ(Format(Date(2006, 5, 3), f, kNone, kNone), std::string("[") + expected[f] + "]")
        << "date format " << f;
  }
}

TEST(QbTimeFormatTest, WeekdaysAndTimesJoinedToTheDate) {
  // Only the three date bits are set. May 3, 2006 was a Wednesday, which the rows below expect as
  // 水, 水曜日, Wed or Wednesday depending on the weekday format.
  const TimeEx_tag may3 = Date(2006, 5, 3);
  // Mask 0x37 is the date (0x7) plus hour (0x10) and minute (0x20).
  const TimeEx_tag may3At905 = Ex(2006, 5, 3, 9, 5, 0x37);
  // The date format decides where the weekday goes: after a Japanese or numeric date, but in front
  // of an English one, followed by a comma. With no part chosen, formatting still succeeds with
  // one empty text.
  const struct {
    TimeEx_tag time;
    int date, weekday, clock;
    const char* texts;
  } cases[] = {
      {may3, 5, 0, 0, "[2006年5月3日(水)]"},
      {may3, 5, 1, kNone, "[2006年5月3日 水曜日]"},
      {may3, 8, 3, kNone, "[Wednesday, May 3, 2006]"},
      {may3, 21, 2, kNone, "[Wed, 3rd May, 2006]"},
      {may3, kNone, kNone, kNone, "[]"},
      {may3, kNone, 1, kNone, "[水曜日]"},
      {may3At905, 3, kNone, 1, "[2006/5/3 09:05]"},
      {may3At905, 11, kNone, 5, "[平成18年5月3日 午前9時05分]"},
      {may3At905, 5, 0, 3, "[2006年5月3日(水) 9時05分]"},
      {may3At905, 8, 2, 2, "[Wed, May 3, 2006 9:05 AM]"},
      // The weekday comes from the date fields even when the year is not
      // shown; the separators of missing parts are left out.
      {Date(2006, 5, 3, 0x6), 3, 0, kNone, "[5/3(水)]"},
      {Date(2006, 5, 3, 0x6), 8, kNone, kNone, "[May 3]"},
      {Date(2006, 5, 3, 0x5), 3, kNone, kNone, "[2006/3]"},
      // A day alone, with no calendar month, has no weekday to show.
      {Date(0, 0, 3, 0x4), 14, 0, kNone, "[3日]"},
      {Date(1872, 12, 31), 3, kNone, kNone, "[1872/12/31]"},
      {Date(5, 12, 31), 3, kNone, kNone, "[5/12/31]"},
      {Date(5, 12, 31), 0, kNone, kNone, "[05.12.31]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(c.time, c.date, c.weekday, c.clock), c.texts)
        << "(" << c.date << ", " << c.weekday << ", " << c.clock << ")";
  }
}

TEST(QbTimeFormatTest, TimeFormats) {
  // Indexed by time format like the dates above. Formats 2, 5 and 7 use the 12-hour clock, so
  // 21:05 becomes 9:05 with an afternoon mark.
  const char* const morning[] = {"9:05",     "09:05",       "9:05 AM",  "9時05分",
                                 "09時05分", "午前9時05分", "九時五分", "午前九時五分"};
  const char* const evening[] = {"21:05",    "21:05",       "9:05 PM",      "21時05分",
                                 "21時05分", "午後9時05分", "二十一時五分", "午後九時五分"};
  for (int f = 0; f < qbtime::kTimeFormatCount; ++f) {
    // Mask 0x30 names only hour and minute, so the zero date fields are not held against the
    // record.
    EXPECT_EQ(Format(Ex(0, 0, 0, 9, 5, 0x30), kNone, kNone, f),
              std::string("[") + morning[f] + "]");
    EXPECT_EQ(Format(Ex(0, 0, 0, 21, 5, 0x30), kNone, kNone, f),
              std::string("[") + evening[f] + "]");
  }
  // The 12-hour forms take the hour modulo 12, so noon is 0:00 PM and not 12:00 PM. Without the
  // minute bit its separator goes too, giving "9 AM". Kanji hours are written as numbers, 21 as
  // 二十一, with 〇 for zero.
  const struct {
    TimeEx_tag time;
    int clock;
    const char* texts;
  } cases[] = {
      {Ex(0, 0, 0, 0, 0, 0x10), 7, "[午前〇時]"},
      {Ex(0, 0, 0, 12, 0, 0x30), 2, "[0:00 PM]"},
      {Ex(0, 0, 0, 12, 0, 0x30), 7, "[午後〇時〇分]"},
      {Ex(0, 0, 0, 21, 0, 0x30), 6, "[二十一時〇分]"},
      {Ex(0, 0, 0, 10, 10, 0x30), 6, "[十時十分]"},
      {Ex(0, 0, 0, 9, 5, 0x10), 2, "[9 AM]"},
      {Ex(0, 0, 0, 9, 5, 0x20), 0, "fails"},  // a time format needs the hour
      {Ex(0, 0, 0, 24, 0, 0x30), 0, "fails"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.time, kNone, kNone, c.clock), c.texts);
}

TEST(QbTimeFormatTest, EraDatesAcrossEraChanges) {
  // A period that touches two eras gives one text for each. Formats 11 to 13 write an era's first
  // year as 元年, while format 10 keeps the digit, as in H1. Month and day without a year need no
  // era and give a single text.
  const struct {
    TimeEx_tag time;
    int date;
    const char* texts;
  } cases[] = {
      // A month or year cut by an era change: the later era first.
      {Date(1989, 1, 0, 0x3), 11, "[平成元年1月][昭和64年1月]"},
      {Date(1989, 1, 7), 11, "[昭和64年1月7日]"},
      {Date(1989, 1, 8), 12, "[平成元年一月八日]"},
      {Date(1989, 1, 7), 13, "[昭和六十四年一月七日]"},
      {Date(1989, 0, 0, 0x1), 10, "[H1][S64]"},
      {Date(1926, 0, 0, 0x1), 11, "[昭和元年][大正15年]"},
      {Date(1912, 7, 0, 0x3), 11, "[大正元年7月][明治45年7月]"},
      {Date(1989, 2, 0, 0x3), 11, "[平成元年2月]"},
      // Reiwa began on the first of May: April 2019 is all Heisei.
      {Date(2019, 4, 30), 10, "[H31.4.30]"},
      {Date(2019, 5, 1), 13, "[令和元年五月一日]"},
      {Date(2019, 4, 0, 0x3), 11, "[平成31年4月]"},
      {Date(2019, 5, 0, 0x3), 11, "[令和元年5月]"},
      {Date(2019, 0, 0, 0x1), 11, "[令和元年][平成31年]"},
      {Date(2028, 0, 0, 0x1), 11, "[令和10年]"},
      {Date(2019, 5, 1), 10, "[R1.5.1]"},
      // The month alone in an era format.
      {Date(2006, 5, 3, 0x6), 11, "[5月3日]"},
      // Before the Gregorian calendar there is no era date.
      {Date(1872, 12, 31), 11, "fails"},
      {Date(1872, 0, 0, 0x1), 10, "fails"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(c.time, c.date, kNone, kNone), c.texts)
        << c.time.year << "-" << c.time.month << "-" << c.time.day << " format " << c.date;
  }
}

TEST(QbTimeFormatTest, OrdinalDays) {
  // 11, 12 and 13 take "th" despite their last digit, while 21, 22, 23 and 31 go back to "st",
  // "nd" and "rd".
  const struct {
    int day;
    const char* text;
  } cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"}, {12, "12th"},
               {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {31, "31st"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Format(Date(2006, 1, c.day), 21, kNone, kNone),
              std::string("[") + c.text + " January, 2006]");
  }
}

TEST(QbTimeFormatTest, RefusedCodesAndRecords) {
  // 27, 4 and 8 are the first numbers past the date, weekday and time formats.
  EXPECT_EQ(Format(Date(2006, 5, 3), 27, kNone, kNone), "fails");
  EXPECT_EQ(Format(Date(2006, 5, 3), 5, 4, kNone), "fails");
  EXPECT_EQ(Format(Date(2006, 5, 3), 5, kNone, 8), "fails");
  // Here the code is fine and the record is not: 2006 has no February 29, and month 13 has no name
  // to print.
  EXPECT_EQ(Format(Date(2006, 2, 29), 5, kNone, kNone), "fails");
  EXPECT_EQ(Format(Date(2006, 13, 1), 8, kNone, kNone), "fails");
  // Bits 24-31 are ignored.
  Texts texts;
  EXPECT_EQ(
      qbtime::FormatTime(Date(2006, 5, 3), 0xAB000000u | MakeFormatCode(3, kNone, kNone), texts),
      1);
  EXPECT_EQ(Show(texts), "[2006/5/3]");
}

TEST(QbTimeFormatTest, PatternsLanguagesAndVariants) {
  const struct {
    int date, weekday, clock;
    const char* pattern;
  } patterns[] = {
      {5, 0, 3, "yyyy年M月d日 EEE H時mm分"},
      {8, 3, kNone, "EEEE, MMMM d,yyyy"},
      {kNone, kNone, 2, "h:mm a"},
      {11, kNone, kNone, "gy.M.d"},
      {kNone, kNone, kNone, ""},
  };
  for (const auto& p : patterns) {
    // The old content must be replaced. The last row shows it best, where the call succeeds with
    // an empty pattern.
    std::u16string text = u"old";
    EXPECT_EQ(qbtime::GetFormatPattern(MakeFormatCode(p.date, p.weekday, p.clock), text), 1);
    EXPECT_EQ(quibhost::Utf16ToUtf8(text), p.pattern);
  }
  std::u16string text;
  EXPECT_EQ(qbtime::GetFormatPattern(MakeFormatCode(27, kNone, kNone), text), 0);
  EXPECT_EQ(GetDateFormatPattern(27), nullptr);
  EXPECT_EQ(GetTimeFormatPattern(-1), nullptr);

  // Parts must agree in language: Japanese date 5 refuses the AM/PM time 2, and English date 8
  // refuses the Japanese weekday 0. Numeric date 3 goes with both. A weekday with neither date nor
  // time is refused.
  const struct {
    int date, weekday, clock;
    int valid;
  } checks[] = {
      {5, kNone, 3, 1}, {5, 0, 2, 0}, {kNone, 3, 0, 1}, {kNone, 3, kNone, 0}, {27, kNone, 0, 0},
      {8, 0, kNone, 0}, {8, 3, 2, 1}, {3, 1, 2, 1},     {kNone, kNone, 2, 1}, {5, kNone, 1, 1},
  };
  for (const auto& c : checks) {
    EXPECT_EQ(qbtime::IsValidFormat(MakeFormatCode(c.date, c.weekday, c.clock)), c.valid)
        << "(" << c.date << ", " << c.weekday << ", " << c.clock << ")";
  }

  // The first and third codes have kanji-numeral counterparts, the second has none. The third also
  // carries high bits to show what happens to them.
  const DWORD codes[] = {MakeFormatCode(5, 0, 3), MakeFormatCode(3, 0, kNone),
                         MakeFormatCode(11, 0, 5) | 0x7F000000u};
  std::vector<DWORD> list;
  // With 1 as the third argument each variant directly follows its source, so three codes become
  // five: date 5 with time 3 adds 19 with 6, and 11 with 5 adds 13 with 7. The source keeps its
  // high bits, the variant has none.
  qbtime::MakeDateFormatList(codes, 3, 1, list);
  const std::vector<DWORD> expected = {
      MakeFormatCode(5, 0, 3), MakeFormatCode(19, 0, 6), MakeFormatCode(3, 0, kNone),
      MakeFormatCode(11, 0, 5) | 0x7F000000u, MakeFormatCode(13, 0, 7)};
  EXPECT_EQ(list, expected);
  list.clear();
  // With 0 the codes are copied as they are, and the count of 2 leaves the third out.
  qbtime::MakeDateFormatList(codes, 2, 0, list);
  EXPECT_EQ(list, std::vector<DWORD>(codes, codes + 2));
  // A null array or a count of 0 leaves the list untouched, so the two codes from the call before
  // are still there.
  qbtime::MakeDateFormatList(nullptr, 2, 1, list);
  qbtime::MakeDateFormatList(codes, 0, 1, list);
  EXPECT_EQ(list.size(), 2u);
}

}  // namespace
