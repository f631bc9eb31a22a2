// Date keyword candidates on a fixed clock: what each keyword names, in
// the user's formats, with its comment.
#include "ce/naka/date_keyword_koho.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/fixed_clock.h"
#include "ce/qbtime_format.h"
#include "support/hosted_test.h"

namespace {

using Results = std::vector<std::pair<std::u16string, std::u16string>>;  // text, comment

class DateKeywordKohoTest : public quibtest::HostedTest {
 protected:
  // The user's date-format list.
  void Formats(std::vector<DWORD> codes) {
    S_VARAZ_DATEFORMATLIST list{};
    list.Count = static_cast<DWORD>(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) list.Format[i] = codes[i];
    engine_.SetDateFormatList(&list);
  }
  Results Make(const std::u16string& keyword) {
    std::vector<DateKohoWork_tag> out;
    const int n = MakeDateKeywordKoho(&engine_, keyword.c_str(), out);
    EXPECT_EQ(static_cast<int>(out.size()), n) << "the answer counts the results";
    Results r;
    for (const DateKohoWork_tag& w : out) r.emplace_back(w.hyoki, w.cmnt);
    return r;
  }

  CConvertEngine engine_{nullptr};
};

constexpr DWORD kSlashDate = qbtime::MakeFormatCode(qbtime::kDateYYYYSlashMMSlashDD, -1, -1);
constexpr DWORD kKanjiDate = qbtime::MakeFormatCode(qbtime::kDateKanjiUnits, -1, -1);
constexpr DWORD kMonthDay = qbtime::MakeFormatCode(qbtime::kDateMonthDayUnits, -1, -1);
constexpr DWORD kColonTime = qbtime::MakeFormatCode(-1, -1, qbtime::kTimeHColonMM);

TEST_F(DateKeywordKohoTest, ADayExpressionNamesTheDayItMovesTo) {
  quibtest::FixedClock clock(2024, 3, 15, 21, 5);  // a Friday
  // The default list: 2006/05/03 with a time, of which a date keyword
  // takes the date.
  EXPECT_EQ((Results{{u"2024/03/16", u"明日の日付"}}), Make(u"1,,,+1"));
  Formats({kSlashDate, kKanjiDate, kColonTime});
  const struct {
    std::u16string keyword;
    Results results;
  } cases[] = {
      {u"1,,,+1", {{u"2024/03/16", u"明日の日付"}, {u"2024年3月16日", u"明日の日付"}}},
      {u"1,,,-2", {{u"2024/03/13", u"一昨日の日付"}, {u"2024年3月13日", u"一昨日の日付"}}},
      {u"1,,,+0", {{u"2024/03/15", u"今日の日付"}, {u"2024年3月15日", u"今日の日付"}}},
      {u"1,,,+3", {{u"2024/03/18", u"日付候補"}, {u"2024年3月18日", u"日付候補"}}},
      {u"1,+1,,", {}},  // only the day field may move
      {u"1,,,1", {}},   // a count needs its sign
      {u"2", {{u"21:05", u"現在時刻"}}},
      {u"3", {}},  // no format has both a date and a time
      // A year keyword shows the year alone, in each format's way.
      {u"4", {{u"2024", u"今年"}, {u"2024年", u"今年"}}},
      {u"4,-1", {{u"2023", u"去年"}, {u"2023年", u"去年"}}},
      {u"4,+2", {{u"2026", u"再来年"}, {u"2026年", u"再来年"}}},
      {u"4,3", {}},
      {u"7", {}},
      {u"今日", {}},  // no kind digit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.results, Make(c.keyword)) << std::string(c.keyword.begin(), c.keyword.end());
  }
}

TEST_F(DateKeywordKohoTest, MonthsWrapWithinTheYearShown) {
  quibtest::FixedClock clock(2024, 1, 20);
  Formats({kKanjiDate});
  std::vector<DateKohoWork_tag> out;
  ASSERT_EQ(1, MakeDateKeywordKoho(&engine_, u"5,-2", out));
  EXPECT_EQ(u"先々月", out[0].cmnt);
  EXPECT_EQ(11, out[0].time.month);
  EXPECT_EQ(2024, out[0].time.year) << "the year is not changed";
  EXPECT_EQ(u"11月", out[0].hyoki) << "only the month is shown";
}

TEST_F(DateKeywordKohoTest, AWeekdayOfThisWeekAndOfTheWeekBeforeOrAfter) {
  quibtest::FixedClock clock(2024, 3, 17);  // a Sunday
  Formats({kMonthDay});
  EXPECT_EQ((Results{{u"3月17日", u"今週の日曜"}, {u"3月24日", u"来週の日曜"}}), Make(u"6,0"));
  EXPECT_EQ((Results{{u"3月23日", u"今週の土曜"}, {u"3月16日", u"先週の土曜"}}), Make(u"6,6"));
  EXPECT_EQ((Results{}), Make(u"6,7"));
}

TEST_F(DateKeywordKohoTest, TheFullWidthSettingAddsTheFullWidthFormOfEachText) {
  quibtest::FixedClock clock(2024, 3, 15, 9, 30);
  Formats({kSlashDate, kKanjiDate});
  engine_.ZenDateKoho = 1;
  EXPECT_EQ((Results{{u"2024/03/16", u"明日の日付"},
                     {u"２０２４／０３／１６", u"明日の日付"},
                     {u"2024年3月16日", u"明日の日付"},
                     {u"２０２４年３月１６日", u"明日の日付"}}),
            Make(u"1,,,+1"));
  // A text that is full width already is offered once.
  Formats({qbtime::MakeFormatCode(qbtime::kDateKanjiNumerals, -1, -1)});
  EXPECT_EQ((Results{{u"二〇二四年三月十六日", u"明日の日付"}}), Make(u"1,,,+1"));
}

TEST_F(DateKeywordKohoTest, KeywordsNeedAnEngineAndText) {
  std::vector<DateKohoWork_tag> out(1);
  EXPECT_EQ(0, MakeDateKeywordKoho(nullptr, u"2", out));
  EXPECT_TRUE(out.empty()) << "the list is cleared first";
  EXPECT_EQ(0, MakeDateKeywordKoho(&engine_, nullptr, out));
  EXPECT_EQ(0, MakeDateKeywordKoho(&engine_, u"", out));
}

}  // namespace
