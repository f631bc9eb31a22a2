// The date and time texts of the text palette's tags, on fixed dates: every
// kind with and without the weekday, the era changes, kanji numerals, the
// full-width forms and the Shift-JIS forms.
#include "ui/tp_date_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/hosted_test.h"

namespace {

// The weekday is not worked out from the date. It defaults to 0, Sunday, so a caller that asks for
// the weekday in the text must pass the right one.
SYSTEMTIME Day(int year, int month, int day, int weekday = 0, int hour = 0, int minute = 0) {
  SYSTEMTIME t = {};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wDayOfWeek = static_cast<WORD>(weekday);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  return t;
}

// Tuesday, 8 March 2005.
const SYSTEMTIME kTuesday = Day(2005, 3, 8, 2);

// The buffer starts as "?", so an empty result shows that the function wrote a terminator and did
// not simply leave the buffer alone.
std::u16string Date(int kind, const SYSTEMTIME& t, bool weekday = false, bool full = false, int* result = nullptr) {
  WCHAR out[kTpDateUnits] = {u'?'};
  const int r = GetDateStringW(kind, &t, weekday, full, out);
  if (result) *result = r;
  return out;
}

std::u16string Time(int kind, const SYSTEMTIME& t, bool full = false) {
  WCHAR out[kTpTimeUnits] = {u'?'};
  GetTimeStringW(kind, &t, full, out);
  return out;
}

TEST(TpDateFormat, EveryKindWithAndWithoutTheWeekday) {
  // The position in the table is the kind number. Kinds 8 and 9 put an English weekday in front;
  // the others add a Japanese one in brackets at the end.
  const struct {
    const char16_t* plain;
    const char16_t* withWeekday;
  } kinds[kTpDateKinds] = {
      {u"05.3.8", u"05.3.8(火)"},
      {u"05/3/8", u"05/3/8(火)"},
      {u"05/03/08", u"05/03/08(火)"},
      {u"2005/3/8", u"2005/3/8(火)"},
      {u"2005/03/08", u"2005/03/08(火)"},
      {u"2005年3月8日", u"2005年3月8日(火)"},
      {u"3/8/05", u"3/8/05(火)"},
      {u"3/8/2005", u"3/8/2005(火)"},
      {u"March 8, 2005", u"Tuesday, March 8, 2005"},
      {u"8 March, 2005", u"Tuesday, 8 March, 2005"},
      {u"H17.3.8", u"H17.3.8(火)"},
      {u"平成17年3月8日", u"平成17年3月8日(火)"},
      {u"平成一七年三月八日", u"平成一七年三月八日(火)"},
      {u"平成十七年三月八日", u"平成十七年三月八日(火)"},
      {u"3月8日", u"3月8日(火)"},
      {u"05.03.08", u"05.03.08(火)"},
      {u"2005.3.8", u"2005.3.8(火)"},
      {u"2005.03.08", u"2005.03.08(火)"},
      {u"2005-03-08", u"2005-03-08(火)"},
  };
  for (int k = 0; k < kTpDateKinds; ++k) {
    EXPECT_EQ(kinds[k].plain, Date(k, kTuesday)) << "kind " << k;
    EXPECT_EQ(kinds[k].withWeekday, Date(k, kTuesday, true)) << "kind " << k;
  }
  int result = -1;
  // Kinds run from 0 to 18, so 19 is the first invalid one: it fails and empties the buffer.
  EXPECT_EQ(u"", Date(19, kTuesday, false, false, &result));
  EXPECT_EQ(0, result);
  EXPECT_EQ(u"00.3.8", Date(0, Day(2000, 3, 8)));
}

TEST(TpDateFormat, ErasChangeOnTheirFirstDay) {
  // The year counts from 1 in the era's first calendar year: 1989 - 1988 = 1 from 8 January on,
  // while the day before is still 1989 - 1925 = 64. Kind 12 writes numbers digit by digit (二二,
  // 一〇). Kind 13 uses the sign for ten (二十二, 十) and writes year 1 as 元.
  const struct {
    int year, month, day, kind;
    const char16_t* text;
  } cases[] = {
      {2010, 10, 10, 13, u"平成二十二年十月十日"},
      {2010, 10, 10, 12, u"平成二二年一〇月一〇日"},
      {1989, 1, 7, 11, u"昭和64年1月7日"},
      {1989, 1, 8, 11, u"平成1年1月8日"},
      {1989, 1, 8, 13, u"平成元年一月八日"},
      {1989, 1, 8, 12, u"平成一年一月八日"},
      {1989, 1, 1, 11, u"昭和64年1月1日"},
      {2019, 4, 30, 11, u"平成31年4月30日"},
      {2019, 5, 1, 13, u"令和元年五月一日"},
      {2019, 5, 1, 10, u"R1.5.1"},
      {1988, 12, 31, 10, u"S63.12.31"},
      {1868, 10, 23, 10, u"M1.10.23"},
      {1868, 10, 22, 12, u""},
      {1868, 10, 22, 13, u""},
  };
  for (const auto& c : cases) {
    int result = -1;
    EXPECT_EQ(c.text, Date(c.kind, Day(c.year, c.month, c.day), false, false, &result))
        << c.year << "-" << c.month << "-" << c.day << " kind " << c.kind;
    // This holds for the two rows without an era as well: kinds 12 and 13 give an empty text there
    // but still report success.
    EXPECT_EQ(1, result);
  }
  // Without an era the era-letter and era-name kinds fail.
  for (int kind : {10, 11}) {
    int result = -1;
    EXPECT_EQ(u"", Date(kind, Day(1868, 10, 22), false, false, &result));
    EXPECT_EQ(0, result) << kind;
  }
  int era = 9;
  // Before the first era the year comes back unchanged and the era is -1. Starting era at 9 shows
  // that it is written.
  EXPECT_EQ(1867, getWareki(Day(1867, 12, 31), &era));
  EXPECT_EQ(-1, era);
}

TEST(TpDateFormat, TimeKinds) {
  // The 12-hour forms use the hour modulo 12, so half past midnight and half past noon are both
  // 0:30 and only AM or PM tells them apart. Minutes keep two digits in every kind.
  const struct {
    int hour, minute;
    const char16_t* texts[kTpTimeKinds];
  } cases[] = {
      {9, 5, {u"9:05", u"09:05", u"9:05 AM", u"9時05分", u"09時05分", u"午前9時05分"}},
      {13, 5, {u"13:05", u"13:05", u"1:05 PM", u"13時05分", u"13時05分", u"午後1時05分"}},
      {0, 30, {u"0:30", u"00:30", u"0:30 AM", u"0時30分", u"00時30分", u"午前0時30分"}},
      {12, 30, {u"12:30", u"12:30", u"0:30 PM", u"12時30分", u"12時30分", u"午後0時30分"}},
  };
  for (const auto& c : cases) {
    const SYSTEMTIME t = Day(2005, 3, 8, 2, c.hour, c.minute);
    for (int k = 0; k < kTpTimeKinds; ++k) EXPECT_EQ(c.texts[k], Time(k, t)) << c.hour << " kind " << k;
    EXPECT_EQ(u"", Time(6, t));
  }
}

TEST(TpDateFormat, FullWidth) {
  // Brackets, slashes and commas are widened along with digits and letters, and a space becomes
  // U+3000.
  EXPECT_EQ(u"２００５／３／８（火）", Date(3, kTuesday, true, true));
  EXPECT_EQ(u"Ｔｕｅｓｄａｙ，\u3000Ｍａｒｃｈ\u3000８，\u3000２００５", Date(8, kTuesday, true, true));
  EXPECT_EQ(u"９：０５\u3000ＡＭ", Time(2, Day(2005, 3, 8, 2, 9, 5), true));
  // The longest text fits its buffer: a Wednesday in September.
  EXPECT_EQ(u"Ｗｅｄｎｅｓｄａｙ，\u3000２８\u3000Ｓｅｐｔｅｍｂｅｒ，\u3000２００５",
            Date(9, Day(2005, 9, 28, 3), true, true));
}

// The 8-bit forms are Shift-JIS, which needs the host's tables.
class TpDateFormat8 : public quibtest::HostedTest {};

TEST_F(TpDateFormat8, ShiftJisFormsAndKanjiNumbers) {
  char out[kTpDateBytes] = "?";
  // Only the kanji take two bytes; the brackets round the weekday stay single-byte.
  ASSERT_EQ(1, GetDateString(13, &kTuesday, 1, 0, out));
  EXPECT_EQ(std::string("\x95\xBD\x90\xAC\x8F\x5C\x8E\xB5\x94\x4E\x8E\x4F\x8C\x8E\x94\xAA\x93\xFA(\x89\xCE)"), out)
      << "平成十七年三月八日(火)";
  const SYSTEMTIME old = Day(1800, 1, 1);
  // A failing 8-bit call leaves the buffer as it was, while the wide form empties it, so callers
  // of this one must look at the result.
  std::strcpy(out, "untouched");
  EXPECT_EQ(0, GetDateString(11, &old, 0, 0, out));
  EXPECT_STREQ("untouched", out);
  char number[kTpKanjiNumberBytes] = "?";
  // With positional set, the signs for ten, hundred and thousand are used and a leading one is
  // left out: 105 is 百五. Without it each digit stands alone, zeros included. Year 1 becomes 元 only
  // when both flags are set. In the positional form 0 and 10000 give an empty text.
  const struct {
    int n, positional, eraYear;
    const char* sjis;
  } numbers[] = {
      {2005, 0, 0, "\x93\xF1\x81\x5A\x81\x5A\x8C\xDC"},  // 二〇〇五
      {2005, 1, 0, "\x93\xF1\x90\xE7\x8C\xDC"},          // 二千五
      {17, 1, 0, "\x8F\x5C\x8E\xB5"},                    // 十七
      {105, 1, 0, "\x95\x53\x8C\xDC"},                   // 百五
      {1, 1, 1, "\x8C\xB3"},                             // 元
      {1, 0, 1, "\x88\xEA"},                             // 一
      {0, 1, 0, ""},
      {10000, 1, 0, ""},
  };
  for (const auto& c : numbers) {
    GetKanjiNumber(c.n, c.positional, c.eraYear, number);
    EXPECT_EQ(std::string(c.sjis), number) << c.n;
  }
  // The input is 8 bytes, each giving one two-byte character, plus the terminator. The voiced mark
  // 0xDE stays a character of its own and is not joined to the kana before it.
  char wide[2 * 8 + 1];
  SkConvHan2ZenT("a \"'\\~\xB1\xDE", wide);
  EXPECT_EQ(std::string("\x82\x81\x81\x40\x81\x68\x81\x66\x81\x8F\x81\x50\x83\x41\x81\x4A"), wide)
      << "ａ　”’￥￣ア゛";
}

}  // namespace
