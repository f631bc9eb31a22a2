// The co-occurrence post-checks and the style rules.
#include <gtest/gtest.h>

#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cat_fixture.h"

namespace {

using cattest::Clause;
using cattest::U;
using cattest::Yomi;

class CatPostTest : public cattest::CatTest {};

TEST_F(CatPostTest, ASlotLongerThanTheSelectedOneMayBeMatched) {
  Pair({u"ﾔﾏﾉ", 2, 2}, {u"ｶﾜ", 2, 2});
  // Slot 1 holds no clauses 2 and 3.
  a_.m_nAnsRow[1] = -1;
  a_.m_nSelSlot[0] = 1;
  EXPECT_EQ(1, a_.CatPostChkMain(0));
  EXPECT_EQ(0, a_.CatPostChkMain(1)) << "a slot without clauses 2 and 3";
  a_.m_nSelSlot[0] = 0;
  a_.m_nAnsRow[1] = 0;
  a_.m_aAnsB[1] = a_.m_aAnsB[0];
  a_.m_nSlotScore[1] = 0;
  a_.m_nSlotScore[0] = 0;
  EXPECT_EQ(1, a_.CatPostChkMain(1)) << "the same length and score, route 0";
}

TEST_F(CatPostTest, StyleParticles) {
  const struct {
    short style;
    std::u16string reading;
    DWORD bits;
  } cases[] = {
      {0, u"ﾊﾞ", 0},
      {0, u"ｻ", 0},
      {0, u"ｿﾞ", 0},
      {4224, u"ﾊﾞ", 0x40000000},
      {4224, u"ｻ", 0x30000000},
      {4160, u"ｻ", 0x30000000},
      {4160, u"ﾊﾞ", 0},
      {4100, u"ﾊﾞ", 0x40000000},
      {4104, u"ﾊﾞｱ", 0x100000},
      {4104, u"ﾊﾞｰ", 0x100000},
      {4104, u"ﾊﾞ", 0},
      {8192, u"ｿﾞ", 0x80000000},
      {8192, u"ﾊﾞ", 0},
  };
  for (const auto& c : cases) {
    engine_.ExpressionStyle = c.style;
    const std::string y = Yomi(c.reading);
    DWORD bits = 0xDEAD;
    const short fits = a_.CatExRuleHyogenMode(U(y), static_cast<short>(y.size()), &bits);
    EXPECT_EQ(c.bits, bits) << c.style << " " << y;
    EXPECT_EQ(c.bits != 0 ? 1 : 0, fits) << c.style << " " << y;
  }
}

TEST_F(CatPostTest, PairsAStyleReadsOtherwise) {
  // ｲｹﾊﾞ then ｱｲ: a conditional before ｱｲ.
  Pair({u"ｲｹﾊﾞ", 2, 2}, {u"ｱｲﾆ", 2, 2});
  const struct {
    short style;
    short refused;
  } cases[] = {{0, 0}, {8192, 0}, {4160, 0}, {4224, 1}, {4100, 1}};
  for (const auto& c : cases) {
    engine_.ExpressionStyle = c.style;
    EXPECT_EQ(c.refused, a_.CatRejectHyogenMode()) << c.style;
  }
  // One ancillary ｻ before a word that does not conjugate.
  Pair({u"ｲｸｻ", 2, 2}, {u"ﾔﾏ", 2, 2});
  engine_.ExpressionStyle = 4160;
  EXPECT_EQ(1, a_.CatRejectHyogenMode());
  Y().abyHinsi[15] = 0x04;  // a verb
  EXPECT_EQ(0, a_.CatRejectHyogenMode());
  engine_.ExpressionStyle = 4100;
  EXPECT_EQ(0, a_.CatRejectHyogenMode());
}

}  // namespace
