#include "clickpalette/ck_format.h"

#include <gtest/gtest.h>

namespace {

using QUIB_CK::_SYSTEMTIME;

// Saturday 5 January 2008, 9:05.
const _SYSTEMTIME kDay = {2008, 1, 6, 5, 9, 5, 0, 0};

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
  for (int f = 0; f < QUIB_CK::kDateFormats; ++f) {
    EXPECT_EQ(formats[f].plain, Date(f, false)) << "format " << f;
    EXPECT_EQ(formats[f].withWeekday, Date(f, true)) << "format " << f;
  }
  std::string out = "x";
  EXPECT_EQ(0, QUIB_CK::GetDateString(19, kDay, false, false, &out));
  EXPECT_EQ("", out);
}

TEST(DateFormats, EraBoundariesAndKanjiNumbers) {
  const struct {
    uint16_t year, month, day;
    int format;
    const char* text;
  } cases[] = {
      {1989, 1, 1, 14, "H1.1.1"},
      {1989, 1, 1, 17, "平成元年一月一日"},
      {1989, 1, 1, 16, "平成一年一月一日"},
      {1988, 12, 31, 14, "S63.12.31"},
      {1926, 1, 1, 15, "昭和1年1月1日"},
      {1925, 1, 1, 15, "大正14年1月1日"},
      {1912, 1, 1, 14, "T1.1.1"},
      {1911, 1, 1, 14, "M44.1.1"},
      {1868, 1, 1, 14, "M1.1.1"},
      {2008, 1, 10, 17, "平成二十年一月十日"},
      {2008, 1, 11, 17, "平成二十年一月十一日"},
      {2008, 1, 20, 17, "平成二十年一月二十日"},
      {2008, 1, 10, 16, "平成二〇年一月一〇日"},
      {2008, 1, 11, 16, "平成二〇年一月一一日"},
  };
  for (const auto& c : cases) {
    _SYSTEMTIME t = {c.year, c.month, 0, c.day, 0, 0, 0, 0};
    EXPECT_EQ(c.text, Date(c.format, false, t)) << c.year << " format " << c.format;
  }
  _SYSTEMTIME before = {1867, 12, 0, 31, 0, 0, 0, 0};
  std::string out;
  for (int f : {14, 15, 16, 17}) {
    EXPECT_EQ(0, QUIB_CK::GetDateString(f, before, false, false, &out)) << "no era before 1868";
    EXPECT_EQ("", out);
  }
  std::string kanji;
  GetKanjiNumber(1999, TRUE, FALSE, &kanji);
  EXPECT_EQ("千九百九十九", kanji);
  GetKanjiNumber(10000, TRUE, FALSE, &kanji);
  EXPECT_EQ("", kanji);
}

TEST(DateFormats, FullWidthTurnsTheWholeTextWide) {
  EXPECT_EQ("２００８／０１／０５（土）", Date(8, true, kDay, true));
  // The longest English text: a Wednesday in September.
  _SYSTEMTIME wednesday = {2008, 9, 3, 24, 0, 0, 0, 0};
  std::string text = Date(12, true, wednesday, true);
  EXPECT_EQ("Ｗｅｄｎｅｓｄａｙ，\u3000Ｓｅｐｔｅｍｂｅｒ\u3000２４，\u3000２００８", text);
  EXPECT_EQ(87u, text.size()) << "fits the 88-byte limit of labels and commits";
  std::string quotes;
  QUIB_CK::SkConvHan2ZenT("'\"~ ", &quotes);
  EXPECT_EQ("\u2019\u201D\uFF5E\u3000", quotes);
  std::string kana;
  QUIB_CK::SkConvHan2ZenT("\xEF\xBD\xB6\xEF\xBE\x9E", &kana);  // ｶﾞ
  EXPECT_EQ("カ゛", kana);
}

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
