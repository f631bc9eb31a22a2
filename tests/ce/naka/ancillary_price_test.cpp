// The ancillary words' prices over the tables built from libkkc-data's
// model: readings priced on the words' scale, read whole with their voicing
// marks, and what no unit reads priced as rare.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/naka/ancillary_price.h"
#include "ce/naka/yomi_text.h"

namespace {

using quibtest::Yomi;

using ancprice::Opening;

int PriceOf(const std::u16string& kana, Opening opening = Opening::kAfterWord) {
  const std::string y = Yomi(kana);
  return ancprice::Price(reinterpret_cast<const unsigned char*>(y.data()), 0,
                         static_cast<int>(y.size()), opening);
}

TEST(AncillaryPrice, ReadsTheStretchAsTheModelsUnits) {
  for (size_t i = 1; i < ancprice::kUnitCount; ++i) {
    const ancprice::Unit& a = ancprice::kUnits[i - 1];
    const ancprice::Unit& b = ancprice::kUnits[i];
    const int c = std::memcmp(ancprice::Code(a), ancprice::Code(b), std::min(a.length, b.length));
    ASSERT_TRUE(c < 0 || (c == 0 && a.length < b.length)) << "units sorted for the lookup at " << i;
  }
  EXPECT_EQ(0, PriceOf(u""));
  // A particle people write after words costs less than the syllable it
  // ends with, which the model mostly sees as a suffix (今日から, 強化ら).
  EXPECT_LT(PriceOf(u"ｶﾗ"), PriceOf(u"ﾗ"));
  // A voiced syllable is one: ﾃﾞ is no ﾃ with a stray mark.
  EXPECT_LT(PriceOf(u"ﾃﾞ"), 50);
  EXPECT_LT(PriceOf(u"ﾆﾊ"), PriceOf(u"ﾆ") + PriceOf(u"ﾊ", Opening::kAnywhere) + 3)
      << "the second particle is priced after the first";
  // What no unit reads costs 50 steps a syllable, its marks with it.
  EXPECT_EQ(100, PriceOf(u"%%"));
  EXPECT_EQ(50 + PriceOf(u"ﾉ", Opening::kAnywhere), PriceOf(u"%ﾉ"));
  // Long stretches are priced in pieces, never past their end.
  const std::u16string many(200, u'ﾉ');
  EXPECT_GT(PriceOf(many), 100);
}

}  // namespace
