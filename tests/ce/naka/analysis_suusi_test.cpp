// The numeral formatter: every notation kind of one number, the kinds a
// leading zero or the width settings turn into digits, the kanji units of
// large and spoken numbers, and the circled and Roman numerals with their
// fallback to digits.
#include <gtest/gtest.h>

#include <string>

#include "ce/naka/analysis_reading_fixture.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

namespace {

class SuusiHyokiMakeTest : public quibtest::AnalysisReadingFixture {
 protected:
  std::u16string Make(short kind, const std::string& digits) {
    const short bytes = analysis_.SuusiHyokiMake(
        kind, static_cast<short>(digits.size()),
        reinterpret_cast<const unsigned char*>(digits.data()));
    std::u16string out(engine_.SusiHyoki, engine_.SusiHyoki + bytes / 2);
    EXPECT_EQ(0, engine_.SusiHyoki[bytes / 2]) << "terminated";
    return out;
  }
  void HalfWidthVariants() { engine_.KohoZnhnAddMode = 0x10000; }
};

TEST_F(SuusiHyokiMakeTest, EveryKindOfOneNumber) {
  HalfWidthVariants();
  const struct {
    short kind;
    std::u16string expected;
  } cases[] = {
      {0, u"１２３４５"},          {1, u"12345"},        {2, u"一二三四五"},
      {3, u"一万二千三百四十五"},  {4, u"壱万弐千参百四拾五"}, {5, u"壱弐参四五"},
      {6, u"１２，３４５"},        {7, u"12,345"},       {8, u"１２３４５"},
      {9, u"１２３４５"},          {10, u"１２３４５"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Make(c.kind, "12345")) << "kind " << c.kind;
}

TEST_F(SuusiHyokiMakeTest, TheWidthOfDigitsFollowsTheSettings) {
  // Without half-width variants the half-width kinds give full width.
  EXPECT_EQ(u"１２３", Make(1, "123"));
  EXPECT_EQ(u"１２３", Make(6, "123")) << "no comma below four digits";
  EXPECT_EQ(u"１２３，４５６", Make(7, "123456"));
  HalfWidthVariants();
  EXPECT_EQ(u"123,456", Make(7, "123456"));
  // A leading zero: never kanji, a comma or a special character.
  for (short kind : {3, 4, 6, 8, 9, 10}) EXPECT_EQ(u"０１２３", Make(kind, "0123")) << kind;
  EXPECT_EQ(u"0123", Make(7, "0123")) << "half width, but without commas";
  EXPECT_EQ(u"〇一二三", Make(2, "0123"));
  // Under a half-width unification of digits the full-width kinds turn half.
  engine_.KohoZnhnAddMode = 0;
  engine_.ZnhnHykMode = 1;
  engine_.ZnhnUnityType = 0x10000;
  EXPECT_EQ(u"0123", Make(3, "0123"));
  EXPECT_EQ(u"12345", Make(0, "12345"));
  EXPECT_EQ(u"12,345", Make(6, "12345"));
}

TEST_F(SuusiHyokiMakeTest, KanjiUnits) {
  const struct {
    short kind;
    std::string digits;
    std::u16string expected;
  } cases[] = {
      {3, "100000000", u"一億"},  // no 万 after 億
      {3, "110000", u"十一万"},
      {3, "10000000", u"千万"},
      {3, "1000", u"千"},
      {3, ";000", u"一千"},  // a spoken one keeps its 一
      {3, "1;", u"十一"},
      {3, "1000000000000", u"一兆"},
      {3, "100010000", u"一億一万"},
      {3, "2005", u"二千五"},
      {4, "12", u"壱拾弐"},
      {4, "10", u"壱拾"},
      {4, "1000", u"壱千"},
      {2, ";2", u"一二"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Make(c.kind, c.digits)) << c.digits;
}

TEST_F(SuusiHyokiMakeTest, CircledAndRomanNumeralsAndTheirFallback) {
  const struct {
    short kind;
    std::string digits;
    std::u16string expected;
  } cases[] = {
      {8, "1", u"①"},  {8, "20", u"⑳"},  {8, "21", u"２１"}, {8, "15", u"⑮"},
      {9, "10", u"Ⅹ"}, {9, "11", u"１１"}, {9, "4", u"Ⅳ"},   {10, "3", u"ⅲ"},
      {10, "0", u"０"},
  };
  for (const auto& c : cases) {
    for (BYTE& b : analysis_.m_byWordInfo) b = 0xFF;
    EXPECT_EQ(c.expected, Make(c.kind, c.digits)) << c.kind << " " << c.digits;
    const bool special = c.expected.size() == 1 && c.expected[0] > 0x2000 && c.expected[0] < 0x3000;
    EXPECT_EQ(special ? 0x01 : 0, analysis_.m_byWordInfo[4]) << c.digits;
    EXPECT_EQ(special ? 0x80 : 0, analysis_.m_byWordInfo[6]) << c.digits;
  }
}

}  // namespace
