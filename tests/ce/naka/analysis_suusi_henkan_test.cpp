// Numbers as words: the kana numeral parser (values, spoken ones, large
// units after smaller groups, the sequences that are no number), the probe
// of the phrase analysis, and the notations a lookup of a numeral span
// makes one after another, typed as digits or read in kana.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/analysis_reading_fixture.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

namespace {

constexpr unsigned char kTypedDigit = 0x80;

class SuusiHenkanTest : public quibtest::AnalysisReadingFixture {
 protected:
  // The span is the whole reading; digits carry the typed-digit attribute.
  void Span(const std::u16string& kana, unsigned char attr) {
    Reading(kana);
    attr_.assign(yomi_.size() + 1, attr);
    analysis_.m_pYomiAtr = attr_.data();
  }
  // Parses a kana reading in lookup mode `mode`; the digits, or the answer
  // when it is not 1.
  std::string Parse(const std::u16string& kana, short mode = 7) {
    const std::string yomi = quibtest::Yomi(kana);
    unsigned char digits[kSusiYomiRoom];
    std::memset(digits, 0x55, sizeof digits);
    analysis_.m_nLookMode = mode;
    const short r =
        analysis_.SuusiYomi(digits, reinterpret_cast<const unsigned char*>(yomi.c_str()));
    if (r != 1) return "answer " + std::to_string(r);
    return std::string(reinterpret_cast<const char*>(digits));
  }
  // Every notation the notation lookups of the span make, the way the
  // candidate list asks for them: the first lookup, then "next" with the
  // word code advanced by one, until there is no more.
  std::vector<std::u16string> Notations() {
    std::vector<std::u16string> out;
    std::memset(analysis_.m_byKkrHin, 0, sizeof analysis_.m_byKkrHin);
    analysis_.m_byKkrHin[13] = 0x20;
    analysis_.m_nLookMode = 7;
    analysis_.m_dwWordInfo = 0;
    const short end = static_cast<short>(yomi_.size() - 1);
    while (out.size() < 20 && analysis_.ReadDic(0, end, 0) == 1) {
      out.emplace_back(analysis_.m_wzHyoki, analysis_.m_nHyokiLen);
      analysis_.m_nLookMode = 8;
      ++analysis_.m_dwWordInfo;
    }
    return out;
  }
  void HalfWidthVariants() { engine_.KohoZnhnAddMode = 0x10000; }

  std::vector<unsigned char> attr_;
};

TEST_F(SuusiHenkanTest, KanaNumeralsAndTheirDigits) {
  const struct {
    std::u16string kana;
    std::string digits;
  } cases[] = {
      {u"ｻﾝｾﾞﾝﾛｯﾋﾟｬｸｺﾞｼﾞｭｳｲﾁ", "365;"},  // ';' a one read aloud
      {u"ｼﾞｭｳﾏﾝ", "100000"},
      {u"ｾﾝ", "1000"},
      {u"ｲｯｾﾝ", ";000"},
      {u"ﾖﾝﾋｬｸﾅﾅｼﾞｭｳﾊﾁ", "478"},
      {u"ｷｭｳ", "9"},
      {u"ﾆｾﾝｺﾞ", "2005"},
      {u"ｾﾝﾋｬｸ", "1100"},
      // A large unit applies to the group written before it, never to a
      // larger unit before that.
      {u"ｲﾁｵｸﾆｾﾝﾏﾝ", ";20000000"},
      {u"ｲﾁｵｸｲﾁﾏﾝ", ";000;0000"},
      {u"ｲﾁｵｸﾆｾﾝｻﾝﾋﾞｬｸﾏﾝｼﾞｭｳ", ";23000010"},
      {u"ｻﾝｾﾞﾝﾆﾋｬｸﾏﾝ", "32000000"},
      {u"ﾆｼﾞｭｳｻﾝﾏﾝ", "230000"},
      {u"ｾﾝﾏﾝ", "10000000"},
      {u"ﾆｼﾞｭｳｵｸ", "2000000000"},
      {u"ｲｯﾁｮｳﾆｵｸｻﾝｾﾞﾝﾏﾝ", ";000230000000"},
      // Sequences that are no number.
      {u"ｼﾞｭｳﾋｬｸ", "answer -1"},       // a small unit after a smaller one
      {u"ﾆｾﾝｻﾝｾﾞﾝ", "answer -1"},       // the thousands twice
      {u"ﾆｼﾞｭｳｻﾝﾋﾞｬｸ", "answer -1"},
      {u"ｲﾁﾏﾝｾﾝﾏﾝ", "answer -1"},       // 万 after a group that holds 万
      {u"ｲﾁﾏﾝｵｸ", "answer -1"},
      {u"ｼﾞｭｳﾁｮｳ", "answer -1"},        // more than 13 places
      {u"ﾆﾆ", "answer -1"},             // two digits in a row
      {u"ﾏﾝ", "answer -1"},             // a large unit first
      {u"ｸ", "answer -1"},
      {u"ﾋﾟｬｸ", "answer -1"},
      {u"ﾛｸﾋﾟｬｸ", "answer -1"},         // ﾋﾟｬｸ only after ﾛｯ and ﾊｯ
      {u"ｲﾁｵｸﾏﾝ", "answer -1"},
      {u"ｼﾞｭｯｲﾁ", "answer -1"},         // nothing follows ｼﾞｭｯ
      {u"ﾔﾏ", "answer -1"},
      {u"ｻﾝｾ", "answer -1"},            // ends inside ｾﾝ
  };
  for (const auto& c : cases) EXPECT_EQ(c.digits, Parse(c.kana)) << quibtest::Yomi(c.kana);
}

TEST_F(SuusiHenkanTest, TheProbeTellsANumeralItsBeginningAndNone) {
  const struct {
    std::u16string kana;
    unsigned char attr;
    short answer;
  } cases[] = {
      {u"ｻﾝ", 0, 1},         {u"12345", kTypedDigit, 1}, {u"ｻﾝｾ", 0, 0},
      {u"ｲ", 0, 0},          {u"ｼﾞｭｳﾋｬｸ", 0, -1},        {u"ﾔﾏ", 0, -1},
      {u"1A", kTypedDigit, -1},  // only digits are numbers
  };
  for (const auto& c : cases) {
    Span(c.kana, c.attr);
    analysis_.m_nLookMode = 1;
    analysis_.m_nSuusiState = 0;
    std::memset(analysis_.m_byLookHin, 0, sizeof analysis_.m_byLookHin);
    analysis_.ReadDic(0, static_cast<short>(yomi_.size() - 1), 0);
    EXPECT_EQ(c.answer, analysis_.m_nSuusiState) << yomi_;
    EXPECT_EQ(c.answer == 1 ? 0x20 : 0, analysis_.m_byLookHin[13] & 0x20) << yomi_;
  }
}

TEST_F(SuusiHenkanTest, AKanaNumeralOffersItsKindFirstThenKindsZeroToSeven) {
  Span(u"ｲﾁｵｸﾆｾﾝﾏﾝ", 0);
  EXPECT_EQ((std::vector<std::u16string>{u"一億二千万", u"１２０００００００",
                                         u"１２０００００００", u"一二〇〇〇〇〇〇〇",
                                         u"一億二千万", u"壱億弐千万", u"壱弐〇〇〇〇〇〇〇",
                                         u"１２０，０００，０００", u"１２０，０００，０００"}),
            Notations());
  EXPECT_EQ(0, analysis_.m_nSusiKohoCnt) << "the count starts again after the last kind";

  HalfWidthVariants();
  const auto half = Notations();
  ASSERT_EQ(9u, half.size());
  EXPECT_EQ(u"120000000", half[2]);
  EXPECT_EQ(u"120,000,000", half[8]);
}

TEST_F(SuusiHenkanTest, ADigitNumberOffersItsKindFirstThenEveryKind) {
  HalfWidthVariants();
  Span(u"12", kTypedDigit);
  EXPECT_EQ((std::vector<std::u16string>{u"１２", u"１２", u"12", u"一二", u"十二", u"壱拾弐",
                                         u"壱弐", u"１２", u"12", u"⑫", u"１２", u"１２"}),
            Notations());
  engine_.SusiHyokiType = 8;
  const auto circled = Notations();
  ASSERT_FALSE(circled.empty());
  EXPECT_EQ(u"⑫", circled[0]) << "the learned kind first";
  EXPECT_EQ(u"１２", circled[1]) << "then kind 0";
}

TEST_F(SuusiHenkanTest, TheCurrentWordOfANumeral) {
  for (const bool kana : {true, false}) {
    Span(kana ? u"ﾆｼﾞｭｳｻﾝ" : u"23", kana ? 0 : kTypedDigit);
    analysis_.m_nImiCount = 3;
    analysis_.m_dwWordPriority = 9;
    analysis_.m_byKkrHin[13] = 0x20;
    analysis_.m_nLookMode = 7;
    analysis_.m_dwWordInfo = 0;
    ASSERT_EQ(1, analysis_.ReadDic(0, static_cast<short>(yomi_.size() - 1), 0));
    EXPECT_EQ(kana ? 0x28000000u : 0x20000000u, analysis_.m_dwWordInfo & 0x7FFE0000u);
    EXPECT_EQ(0x20, analysis_.m_byWordInfo[13]);
    EXPECT_NE(0, analysis_.m_byWordInfo[9] & 0x04);
    EXPECT_EQ(13, analysis_.m_byHyokiKind);
    EXPECT_EQ(0, analysis_.m_nImiCount);
    EXPECT_EQ(0u, analysis_.m_dwWordPriority);
  }
}

TEST_F(SuusiHenkanTest, ANewLookupStartsFromTheFirstKindAfterOneLeftUnfinished) {
  Span(u"ｲﾁｵｸ", 0);
  analysis_.m_byKkrHin[13] = 0x20;
  const short end = static_cast<short>(yomi_.size() - 1);
  analysis_.m_nLookMode = 7;
  analysis_.m_dwWordInfo = 0;
  ASSERT_EQ(1, analysis_.ReadDic(0, end, 0));
  analysis_.m_nLookMode = 8;
  ++analysis_.m_dwWordInfo;
  ASSERT_EQ(1, analysis_.ReadDic(0, end, 0));
  EXPECT_EQ(u"１" + std::u16string(8, u'０'), std::u16string(analysis_.m_wzHyoki, analysis_.m_nHyokiLen));
  // The list stops here; a single lookup of the same span follows.
  analysis_.m_nLookMode = 2;
  analysis_.m_dwWordInfo = 0;
  ASSERT_EQ(1, analysis_.ReadDic(0, end, 0));
  EXPECT_EQ(u"一億", std::u16string(analysis_.m_wzHyoki, analysis_.m_nHyokiLen));
}

TEST_F(SuusiHenkanTest, MoreThanThirteenDigitsGiveTheirDigitsOnly) {
  Span(u"12345678901234", kTypedDigit);
  EXPECT_EQ((std::vector<std::u16string>{u"１２３４５６７８９０１２３４"}), Notations());
  // Only as the first word of the lookup.
  analysis_.m_nLookMode = 8;
  analysis_.m_dwWordInfo = 5;
  EXPECT_EQ(-1, analysis_.SuusiHenkan());
}

// The first notation of a number under the kind it is offered in first.
TEST_F(SuusiHenkanTest, GoldenNotations) {
  const struct {
    std::u16string reading;
    bool typed;
    DWORD kind;
    std::u16string first;
  } cases[] = {
      {u"12345", true, 0, u"１２３４５"},
      {u"12345", true, 3, u"一万二千三百四十五"},
      {u"0123", true, 3, u"０１２３"},  // a leading zero keeps the digits
      {u"100000000", true, 3, u"一億"},
      {u"ｲﾁｵｸ", false, 3, u"一億"},
      {u"12", true, 4, u"壱拾弐"},
      {u"ｼﾞｭｳﾆ", false, 4, u"壱拾弐"},
      {u"1000", true, 3, u"千"},
      {u"ｲｯｾﾝ", false, 3, u"一千"},  // the one read aloud stays
      {u"ｾﾝ", false, 3, u"千"},
      {u"20", true, 8, u"⑳"},
      {u"21", true, 8, u"２１"},  // no circled number: the digits
      {u"10", true, 9, u"Ⅹ"},
      {u"11", true, 9, u"１１"},
      {u"123", true, 6, u"１２３"},
      {u"123456", true, 6, u"１２３，４５６"},
  };
  for (const auto& c : cases) {
    engine_.SusiHyokiType = c.kind;
    engine_.KanSusiHyokiType = c.kind;
    Span(c.reading, c.typed ? kTypedDigit : 0);
    const auto notations = Notations();
    ASSERT_FALSE(notations.empty()) << yomi_;
    EXPECT_EQ(c.first, notations[0]) << yomi_ << " kind " << c.kind;
  }
}

}  // namespace
