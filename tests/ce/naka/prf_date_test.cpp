// The date offered in the user's formats: a date typed over the unconfirmed
// clauses, written in each chosen format with the particle behind it, and
// what keeps it from being offered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/prf_date.h"
#include "ce/naka/prf_fixture.h"
#include "ce/naka/prf_records.h"
#include "ce/qbtime_format.h"
#include "common/varaz_commondata.h"

namespace {

using quibtest::PrfTest;
using quibtest::S;

constexpr int kNone = 0xFF;
const DWORD kSlash = qbtime::MakeFormatCode(3, kNone, kNone);   // 2006/5/3
const DWORD kKanji = qbtime::MakeFormatCode(5, kNone, kNone);   // 2006年5月3日
const DWORD kEra = qbtime::MakeFormatCode(11, kNone, kNone);    // 平成18年5月3日

class DateOfferTest : public PrfTest {
 protected:
  void SetUp() override {
    PrfTest::SetUp();
    ce_->DateFormatConv = 1;
    Formats({kSlash, kKanji, kEra});
  }
  void Formats(const std::vector<DWORD>& codes) {
    S_VARAZ_DATEFORMATLIST list{};
    list.Count = static_cast<DWORD>(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) list.Format[i] = codes[i];
    ce_->SetDateFormatList(&list);
  }
  // 2006年 + 5月3日に: the date over two clauses, the particle に behind it.
  void YearAndDay(const std::u16string& dayReading = u"ｺﾞｶﾞﾂﾐｯｶﾆ") {
    Clauses({{u"2006ﾈﾝ", u"2006年"}, {dayReading, u"5月3日に"}});
    Word(0, 5, 0);
    Word(1, 4, 1);
  }
  std::u16string Offer(short k, int* answer = nullptr) {
    CBunsetu view(ce_, session_, k);
    tag_PRFREPLACE record{};
    const int a = analysis_->PrfGetReplaceInfoDateFormatConv(view, record);
    if (answer != nullptr) *answer = a;
    return a ? S(record.wzText) : u"";
  }
};

TEST_F(DateOfferTest, ADateOverTwoClausesKeepsItsParticle) {
  YearAndDay();
  CBunsetu view(ce_, session_, 1);
  EXPECT_EQ(1, analysis_->PrfChkDateFormatConv(view));
  tag_PRFREPLACE record{};
  ASSERT_EQ(1, analysis_->PrfGetReplaceInfoDateFormatConv(view, record));
  const std::u16string text = S(record.wzText);
  EXPECT_EQ(PRF_GROUP_OPEN, text.front());
  EXPECT_EQ(PRF_GROUP_CLOSE, text.back());
  EXPECT_NE(std::u16string::npos, text.find(u"2006/5/3に")) << "every candidate ends in に";
  EXPECT_NE(std::u16string::npos, text.find(u"平成18年5月3日に"));
  EXPECT_EQ(std::u16string::npos, text.find(u"2006年5月3日")) << "not the form it was typed in";
  EXPECT_EQ(text.size(), record.wTextLen);
  EXPECT_EQ(5, record.wReplaceLen) << "the current clause";
  EXPECT_EQ(5, record.wLeadLen) << "the clause before it";

  ce_->DateFormatConv = 0;
  EXPECT_EQ(0, analysis_->PrfChkDateFormatConv(view));
  EXPECT_EQ(u"", Offer(1));
}

TEST_F(DateOfferTest, WhatIsNeverOffered) {
  // An ancillary part read as % follows a number.
  YearAndDay(u"ｺﾞｶﾞﾂﾐｯｶﾆ");
  ce_->KanaString[ce_->KanaStopTbl[2] - 1] = '%';  // the fixture lays out half-width katakana only
  CBunsetu percent(ce_, session_, 1);
  EXPECT_EQ(0, analysis_->PrfChkDateFormatConv(percent));
  // Not a date at all.
  Clauses({{u"ｲﾇ", u"犬"}});
  Word(0, 1, 0);
  CBunsetu dog(ce_, session_, 0);
  EXPECT_EQ(0, analysis_->PrfChkDateFormatConv(dog));
  EXPECT_EQ(u"", Offer(0));
}

TEST_F(DateOfferTest, AnEmptyFormatListOffersNothing) {
  std::u16string out;
  EXPECT_EQ(0, MakeDateReplaceString(ce_, u"2006年5月3日", u"", {}, out));
  EXPECT_EQ((std::u16string{PRF_GROUP_OPEN, PRF_GROUP_CLOSE}), out);
  std::u16string none;
  EXPECT_EQ(0, MakeDateReplaceString(ce_, u"犬", u"", {kSlash}, none));
  EXPECT_EQ(u"", none) << "not a date: out unchanged";
  YearAndDay();
  Formats({});
  int answer = -1;
  EXPECT_EQ(u"", Offer(1, &answer));
  EXPECT_EQ(0, answer);
}

}  // namespace
