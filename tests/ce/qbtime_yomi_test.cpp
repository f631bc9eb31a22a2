/*
 * These tests check ConvertTimeToYomi, which turns a date or time text into a list of readings.
 * Expected readings are written in half-width katakana and passed through R, which makes the
 * reading-code bytes the converter returns. The last test feeds it the output of FormatTime for
 * the whole range of format codes, so the two have to stay in step.
 */
#include "ce/qbtime_yomi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/qbtime_format.h"
#include "reading_text.h"
#include "support/hosted_test.h"

namespace {

using quibtest::R;
using Readings = std::vector<std::string>;

class QbTimeYomiTest : public quibtest::HostedTest {};

// The list starts with an old entry, so a converter that appended to it instead of replacing it
// would fail every case.
Readings Yomi(const std::u16string& text) {
  Readings readings = {"old"};
  const int result = qbtime::ConvertTimeToYomi(text.c_str(), -1, readings);
  EXPECT_EQ(result, readings.empty() ? 0 : 1) << "the result says whether a reading was made";
  return readings;
}

// The order is fixed: digits as typed, numbers spelled out regularly, then the customary forms.
// 24日 gives 24ﾆﾁ, ﾆｼﾞｭｳﾖﾝﾆﾁ and ﾆｼﾞｭｳﾖｯｶ. Equal readings are not merged, so 300 has the same one
// twice. A leading zero is spoken in the second and dropped in the third: 05 is ﾚｲｺﾞ, then ｺﾞ.
TEST_F(QbTimeYomiTest, ThreeWaysOfReadingNumbers) {
  // Table words come out in the table's own spelling, so ｗｅｄ gives Wed. An unknown character ends
  // the reading but keeps what came before it: 5日は今日 is read as 5日.
  const struct {
    std::u16string text;
    std::vector<std::u16string> readings;
  } cases[] = {
      {u"2006年5月3日(水)",
       {u"2006ﾈﾝ5ｶﾞﾂ3ﾆﾁ(ｽｲ)", u"ﾆｾﾝﾛｸﾈﾝｺﾞｶﾞﾂｻﾝﾆﾁ(ｽｲ)", u"ﾆｾﾝﾛｸﾈﾝｺﾞｶﾞﾂﾐｯｶ(ｽｲ)"}},
      {u"4月", {u"4ｶﾞﾂ", u"ﾖﾝｶﾞﾂ", u"ｼｶﾞﾂ"}},
      {u"9時", {u"9ｼﾞ", u"ｷｭｳｼﾞ", u"ｸｼﾞ"}},
      {u"4時", {u"4ｼﾞ", u"ﾖﾝｼﾞ", u"ﾖｼﾞ"}},
      {u"7日", {u"7ﾆﾁ", u"ﾅﾅﾆﾁ", u"ﾅﾉｶ"}},
      {u"17日", {u"17ﾆﾁ", u"ｼﾞｭｳﾅﾅﾆﾁ", u"ｼﾞｭｳｼﾁﾆﾁ"}},
      {u"20日", {u"20ﾆﾁ", u"ﾆｼﾞｭｳﾆﾁ", u"ﾊﾂｶ"}},
      {u"24日", {u"24ﾆﾁ", u"ﾆｼﾞｭｳﾖﾝﾆﾁ", u"ﾆｼﾞｭｳﾖｯｶ"}},
      {u"29日", {u"29ﾆﾁ", u"ﾆｼﾞｭｳｷｭｳﾆﾁ", u"ﾆｼﾞｭｳｸﾆﾁ"}},
      {u"14年", {u"14ﾈﾝ", u"ｼﾞｭｳﾖﾝﾈﾝ", u"ｼﾞｭｳﾖﾈﾝ"}},
      {u"1989", {u"1989", u"ｾﾝｷｭｳﾋｬｸﾊﾁｼﾞｭｳｷｭｳ", u"ｾﾝｷｭｳﾋｬｸﾊﾁｼﾞｭｳｷｭｳ"}},
      {u"300", {u"300", u"ｻﾝﾋﾞｬｸ", u"ｻﾝﾋﾞｬｸ"}},
      {u"600", {u"600", u"ﾛｯﾋﾟｬｸ", u"ﾛｯﾋﾟｬｸ"}},
      {u"800", {u"800", u"ﾊｯﾋﾟｬｸ", u"ﾊｯﾋﾟｬｸ"}},
      {u"8000", {u"8000", u"ﾊｯｾﾝ", u"ﾊｯｾﾝ"}},
      {u"3000", {u"3000", u"ｻﾝｾﾞﾝ", u"ｻﾝｾﾞﾝ"}},
      {u"05", {u"05", u"ﾚｲｺﾞ", u"ｺﾞ"}},
      {u"0", {u"0", u"ﾚｲ", u"ﾚｲ"}},
      {u"1111", {u"1111", u"ｾﾝﾋｬｸｼﾞｭｳｲﾁ", u"ｾﾝﾋｬｸｼﾞｭｳｲﾁ"}},
      // 元 keeps its own reading: the same reading three times.
      {u"平成元年", {u"ﾍｲｾｲｶﾞﾝﾈﾝ", u"ﾍｲｾｲｶﾞﾝﾈﾝ", u"ﾍｲｾｲｶﾞﾝﾈﾝ"}},
      {u"令和元年", {u"ﾚｲﾜｶﾞﾝﾈﾝ", u"ﾚｲﾜｶﾞﾝﾈﾝ", u"ﾚｲﾜｶﾞﾝﾈﾝ"}},
      {u"H18.5.3", {u"H18.5.3", u"Hｼﾞｭｳﾊﾁ.ｺﾞ.ｻﾝ", u"Hｼﾞｭｳﾊﾁ.ｺﾞ.ｻﾝ"}},
      // More than four digits, or full-width digits: only as typed.
      {u"20060503", {u"20060503"}},
      {u"２００６年", {u"2006ﾈﾝ"}},
      {u"二〇〇六年", {u"2006ﾈﾝ", u"ﾆｾﾝﾛｸﾈﾝ", u"ﾆｾﾝﾛｸﾈﾝ"}},
      {u"十二月", {u"12ｶﾞﾂ", u"ｼﾞｭｳﾆｶﾞﾂ", u"ｼﾞｭｳﾆｶﾞﾂ"}},
      {u"May 3, 2006", {u"May 3, 2006", u"May ｻﾝ, ﾆｾﾝﾛｸ", u"May ｻﾝ, ﾆｾﾝﾛｸ"}},
      {u"Wednesday, 3rd May",
       {u"Wednesday, 3rd May", u"Wednesday, ｻﾝrd May", u"Wednesday, ｻﾝrd May"}},
      {u"ｗｅｄ 9:05 pm", {u"Wed 9:05 PM", u"Wed ｷｭｳ:ﾚｲｺﾞ PM", u"Wed ｷｭｳ:ｺﾞ PM"}},
      {u"午後9時05分", {u"ｺﾞｺﾞ9ｼﾞ05ﾌﾝ", u"ｺﾞｺﾞｷｭｳｼﾞﾚｲｺﾞﾌﾝ", u"ｺﾞｺﾞｸｼﾞｺﾞﾌﾝ"}},
      {u"日曜日", {u"ﾆﾁﾖｳﾋﾞ", u"ﾆﾁﾖｳﾋﾞ", u"ﾆﾁﾖｳﾋﾞ"}},
      // Words without a reading: 日曜 and the relative words.
      {u"日曜", {}},
      {u"今日", {}},
      {u"5日は今日", {u"5ﾆﾁ", u"ｺﾞﾆﾁ", u"ｲﾂｶ"}},
      {u"は", {}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    Readings expected;
    for (const auto& r : c.readings) expected.push_back(R(r));
    EXPECT_EQ(Yomi(c.text), expected) << "readings of " << quibhost::Utf16ToUtf8(c.text);
  }
}

TEST_F(QbTimeYomiTest, LengthAndNullText) {
  const std::u16string text = u"4月5日";
  Readings whole;
  Readings exact;
  EXPECT_EQ(qbtime::ConvertTimeToYomi(text.c_str(), -1, whole), 1);
  EXPECT_EQ(qbtime::ConvertTimeToYomi(text.c_str(), static_cast<int>(text.size()), exact), 1);
  EXPECT_EQ(whole, exact);
  Readings part;
  // Two units are 4月, and the 5日 after them must not show in any reading.
  EXPECT_EQ(qbtime::ConvertTimeToYomi(text.c_str(), 2, part), 1);
  EXPECT_EQ(part, (Readings{R(u"4ｶﾞﾂ"), R(u"ﾖﾝｶﾞﾂ"), R(u"ｼｶﾞﾂ")}));
  Readings none = {"old"};
  // A length of 0 empties the list, while null text, tested below, returns the same 0 but leaves
  // the list alone.
  EXPECT_EQ(qbtime::ConvertTimeToYomi(text.c_str(), 0, none), 0);
  EXPECT_TRUE(none.empty());
  Readings kept = {"old"};
  EXPECT_EQ(qbtime::ConvertTimeToYomi(nullptr, -1, kept), 0);
  EXPECT_EQ(kept, Readings{"old"});
}

TEST_F(QbTimeYomiTest, EveryFormattedDateHasItsDigitReading) {
  // What date completion does: format a moment, then read the text.
  qbtime::TimeEx_tag time{};
  // Assigns only the Time_tag base, so the mask has to be set separately. The two 3s agree with
  // each other: May 3, 2006 is a Wednesday, weekday 3 counted from Sunday as 0.
  static_cast<qbtime::Time_tag&>(time) = {2006, 5, 3, 3, 21, 5, 0};
  time.mask = qbtime::kMaskAll;
  for (int date = 0; date < qbtime::kDateFormatCount; ++date) {
    // Weekday and clock start at -1, so each date format is also tried without choosing a format
    // for them.
    for (int weekday = -1; weekday < qbtime::kWeekdayFormatCount; ++weekday) {
      for (int clock = -1; clock < qbtime::kTimeFormatCount; ++clock) {
        std::vector<std::u16string> texts;
        // Stops the test on a failed format, because texts[0] is read next.
        ASSERT_EQ(qbtime::FormatTime(time, qbtime::MakeFormatCode(date, weekday, clock), texts), 1);
        Readings readings;
        EXPECT_EQ(qbtime::ConvertTimeToYomi(texts[0].c_str(), -1, readings), 1)
            << quibhost::Utf16ToUtf8(texts[0]);
      }
    }
  }
}

}  // namespace
