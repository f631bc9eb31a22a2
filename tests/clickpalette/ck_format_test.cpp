/*
 * Pins the text of each date and time format, and the half-width to full-width conversion that
 * both can apply. A format is a number from 0, the same as its position in the tables here. Date
 * formats 14 to 17 count years by Japanese era, so they have no text for days before the first
 * era; the call then returns 0 and leaves the output empty.
 */
#include "clickpalette/ck_format.h"

#include <gtest/gtest.h>

namespace {

using QUIB_CK::_SYSTEMTIME;

// Saturday 5 January 2008, 9:05.
const _SYSTEMTIME kDay = {2008, 1, 6, 5, 9, 5, 0, 0};

// The return value is dropped on purpose of brevity: a refused date gives an empty string, which
// the comparisons would show.
std::string Date(int format, bool weekday, const _SYSTEMTIME& t = kDay, bool full = false) {
  std::string out;
  QUIB_CK::GetDateString(format, t, weekday, full, &out);
  return out;
}

TEST(DateFormats, AllNineteenWithAndWithoutTheWeekday) {
  const struct {
    const char* plain;
    const char* withWeekday;
  } formats[QUIB_CK::kDateFormats] = {
      {"08.1.5", "08.1.5(土)"},
      {"08.01.05", "08.01.05(土)"},
      {"2008.1.5", "2008.1.5(土)"},
      {"2008.01.05", "2008.01.05(土)"},
      {"2008-01-05", "2008-01-05(土)"},
      {"08/1/5", "08/1/5(土)"},
      {"08/01/05", "08/01/05(土)"},
      {"2008/1/5", "2008/1/5(土)"},
      {"2008/01/05", "2008/01/05(土)"},
      {"2008年1月5日", "2008年1月5日(土)"},
      {"1/5/08", "1/5/08(土)"},
      {"1/5/2008", "1/5/2008(土)"},
      {"January 5, 2008", "Saturday, January 5, 2008"},
      {"5 January, 2008", "Saturday, 5 January, 2008"},
      {"H20.1.5", "H20.1.5(土)"},
      {"平成20年1月5日", "平成20年1月5日(土)"},
      {"平成二〇年一月五日", "平成二〇年一月五日(土)"},
      {"平成二十年一月五日", "平成二十年一月五日(土)"},
      {"1月5日", "1月5日(土)"},
  };
  // The weekday goes behind the date in brackets, except in formats 12 and 13, where its English
  // name comes first.
  for (int f = 0; f < QUIB_CK::kDateFormats; ++f) {
    EXPECT_EQ(formats[f].plain, Date(f, false)) << "format " << f;
    EXPECT_EQ(formats[f].withWeekday, Date(f, true)) << "format " << f;
  }
  // Starting from "x" shows that a refused format clears the output. The 19 formats are numbered 0
  // to 18, so 19 is the first one out of range.
  std::string out = "x";
  EXPECT_EQ(0, QUIB_CK::GetDateString(19, kDay, false, false, &out));
  EXPECT_EQ("", out);
}

// An era year is the year minus the era's first year plus 1: 2008 - 1989 + 1 = 20. Format 17
// writes year 1 as 元 and counts with tens (二十), while format 16 goes digit by digit (二〇).
TEST(DateFormats, EraBoundariesAndKanjiNumbers) {
  const struct {
    uint16_t year, month, day;
    int format;
    const char* text;
  } cases[] = {
      // Eras change on their first day, not with the year.
      {1989, 1, 7, 15, "昭和64年1月7日"},
      {1989, 1, 8, 15, "平成1年1月8日"},
      {1989, 1, 8, 17, "平成元年一月八日"},
      {1989, 1, 8, 16, "平成一年一月八日"},
      {1989, 1, 1, 14, "S64.1.1"},
      {2019, 4, 30, 15, "平成31年4月30日"},
      {2019, 5, 1, 15, "令和1年5月1日"},
      {2019, 5, 1, 17, "令和元年五月一日"},
      {2019, 5, 1, 14, "R1.5.1"},
      {1926, 12, 24, 15, "大正15年12月24日"},
      {1926, 12, 25, 15, "昭和1年12月25日"},
      {1912, 7, 29, 14, "M45.7.29"},
      {1912, 7, 30, 14, "T1.7.30"},
      {1868, 10, 23, 14, "M1.10.23"},
      {2008, 1, 10, 17, "平成二十年一月十日"},
      {2008, 1, 11, 17, "平成二十年一月十一日"},
      {2008, 1, 20, 17, "平成二十年一月二十日"},
      {2008, 1, 10, 16, "平成二〇年一月一〇日"},
      {2008, 1, 11, 16, "平成二〇年一月一一日"},
  };
  for (const auto& c : cases) {
    // The third field is the weekday; 0 will do, since these texts are made without it.
    _SYSTEMTIME t = {c.year, c.month, 0, c.day, 0, 0, 0, 0};
    EXPECT_EQ(c.text, Date(c.format, false, t)) << c.year << " format " << c.format;
  }
  // One day before 23 October 1868, which the table above expects as M1.10.23.
  _SYSTEMTIME before = {1868, 10, 0, 22, 0, 0, 0, 0};
  std::string out;
  for (int f : {14, 15, 16, 17}) {
    EXPECT_EQ(0, QUIB_CK::GetDateString(f, before, false, false, &out)) << "no era before 明治";
    EXPECT_EQ("", out);
  }
  std::string kanji;
  // The leading 1 of 1999 gets no 一 before 千. Five digits are refused with an empty text.
  GetKanjiNumber(1999, TRUE, FALSE, &kanji);
  EXPECT_EQ("千九百九十九", kanji);
  GetKanjiNumber(10000, TRUE, FALSE, &kanji);
  EXPECT_EQ("", kanji);
}

TEST(DateFormats, FullWidthTurnsTheWholeTextWide) {
  EXPECT_EQ("２００８／０１／０５（土）", Date(8, true, kDay, true));
  // The longest English text: a Wednesday in September.
  _SYSTEMTIME wednesday = {2008, 9, 3, 24, 0, 0, 0, 0};
  // The text has 29 characters of 3 bytes each, 87 in all, so with a closing NUL it fills 88 bytes
  // exactly.
  std::string text = Date(12, true, wednesday, true);
  EXPECT_EQ("Ｗｅｄｎｅｓｄａｙ，\u3000Ｓｅｐｔｅｍｂｅｒ\u3000２４，\u3000２００８", text);
  EXPECT_EQ(87u, text.size()) << "fits the 88-byte limit of labels and commits";
  std::string quotes;
  // Straight quotes turn into the closing curly ones, not into their full-width forms.
  QUIB_CK::SkConvHan2ZenT("'\"~ ", &quotes);
  EXPECT_EQ("\u2019\u201D\uFF5E\u3000", quotes);
  std::string kana;
  // Characters are converted one at a time: カ and its voicing mark stay two characters and aren't
  // joined to ガ.
  QUIB_CK::SkConvHan2ZenT("\xEF\xBD\xB6\xEF\xBE\x9E", &kana);  // ｶﾞ
  EXPECT_EQ("カ゛", kana);
}

// Formats 2 and 5 take the hour modulo 12, so half past noon is 0:30 PM and not 12:30 PM. Minutes
// have two digits in all six formats.
TEST(TimeFormats, SixFormatsAroundNoonAndMidnight) {
  const struct {
    uint16_t hour, minute;
    const char* texts[QUIB_CK::kTimeFormats];
  } cases[] = {
      {0, 30, {"0:30", "00:30", "0:30 AM", "0時30分", "00時30分", "午前0時30分"}},
      {9, 5, {"9:05", "09:05", "9:05 AM", "9時05分", "09時05分", "午前9時05分"}},
      {12, 30, {"12:30", "12:30", "0:30 PM", "12時30分", "12時30分", "午後0時30分"}},
      {14, 5, {"14:05", "14:05", "2:05 PM", "14時05分", "14時05分", "午後2時05分"}},
  };
  for (const auto& c : cases) {
    _SYSTEMTIME t = {2008, 1, 6, 5, c.hour, c.minute, 0, 0};
    for (int f = 0; f < QUIB_CK::kTimeFormats; ++f) {
      std::string out;
      EXPECT_EQ(1, QUIB_CK::GetTimeString(f, t, false, &out));
      EXPECT_EQ(c.texts[f], out) << c.hour << ":" << c.minute << " format " << f;
    }
  }
  _SYSTEMTIME t = {2008, 1, 6, 5, 14, 5, 0, 0};
  std::string out;
  QUIB_CK::GetTimeString(2, t, true, &out);
  EXPECT_EQ("２：０５\u3000ＰＭ", out);
  EXPECT_EQ(0, QUIB_CK::GetTimeString(6, t, false, &out));
}

}  // namespace
