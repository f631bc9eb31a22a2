// The three-clause evaluation: the dependency score of a clause pair (the
// short particles in front, a back clause that is no kana, family and given
// names, the ﾖｳ ending), the path totals with a lone ﾂ, and the comparison of
// the routes' bests within their routes and against each other.
#include <gtest/gtest.h>

#include <string>

#include "ce/naka/sep_sel_slot_fixture.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

namespace {

class SepSelThreeClauseTest : public quibtest::SepSelSlotFixture {
 protected:
  short Score() { return analysis_.SepSelKakari3(ANS_B, ANS_ROW, 1); }
  static void Notation(TANGO_INF& t, const std::u16string& text) {
    for (std::size_t k = 0; k <= text.size(); ++k) t.wzHyoki[k] = k < text.size() ? text[k] : 0;
  }
};

// Slot 1: ｱ|A|B with A the B answer and B the row answer.
TEST_F(SepSelThreeClauseTest, TheScoreOfAClausePair) {
  Reading(u"ｱﾄﾎﾝ");
  Path(1, 1, 1, 2);
  EXPECT_EQ(10, Score()) << "a front ﾄ of one byte";
  analysis_.m_pKhTbl[1].bySettouCode = 1;
  EXPECT_EQ(5, Score()) << "before a numeral prefix";
  analysis_.m_pKhTbl[1].bySettouCode = 0;
  Reading(u"ｱﾄ1ﾝ");
  EXPECT_EQ(0, Score()) << "a back clause that starts with a digit";
  Reading(u"ｱﾄ､ﾝ");
  EXPECT_EQ(0, Score()) << "or with a comma";
}

TEST_F(SepSelThreeClauseTest, AFamilyNameBeforeAGivenName) {
  Reading(u"ｱｻﾄｳﾊﾅｺ");
  Path(1, 1, 3, 3);
  BYTE* a = analysis_.m_aAnsB[1].abyHinsi;
  BYTE* b = analysis_.m_pKhTbl[1].abyHinsi;
  a[13] = b[13] = 0x80;
  Notation(analysis_.m_aTangoB[1], u"佐");
  Notation(analysis_.m_aTangoKh[1], u"花子");
  EXPECT_EQ(6, Score()) << "a one-character noun not of the single-kanji list";
  a[12] = 0x80;
  b[12] = 0x40;
  EXPECT_EQ(10, Score());
}

TEST_F(SepSelThreeClauseTest, TheYouEndingOfTheFrontClause) {
  const auto score = [&](const std::u16string& front) {
    Reading(u"ｱ" + front + u"ﾆ");
    Path(1, 1, 6, 1, 0, 2);
    return Score();
  };
  const short nai = score(u"ｲｶﾅｲﾖｳ");
  EXPECT_EQ(nai - 5, score(u"ｲｶｽﾙﾖｳ"));
  EXPECT_EQ(nai, score(u"ｲｶﾀｼﾖｳ")) << "ｼ before ﾖｳ";
}

TEST_F(SepSelThreeClauseTest, ALoneTsuLowersItsPathsTotal) {
  const auto total = [&](const std::u16string& third) {
    Reading(u"ｱｲ" + third + u"ﾎﾝ");
    Path(0, 1, 1, 1);
    analysis_.m_nSelRouteBest[0] = 0;
    analysis_.SepSelSetTotalKkr(nullptr);
    return analysis_.m_nSlotScore[0];
  };
  EXPECT_EQ(total(u"ﾇ") - 5, total(u"ﾂ"));
}

TEST_F(SepSelThreeClauseTest, TheBestOfARouteByTotals) {
  Reading(u"ｱｲｳｴｵｶｷｸ");
  Path(1, 2, 2, 2);
  Path(2, 2, 3, 1);
  Path(3, 2, 1, 3);
  analysis_.m_nSelRouteBest[1] = -1;
  short marks[kSlotCount] = {};
  const struct {
    short best, slot, above;
    short expected;
  } cases[] = {
      {1, 2, 8, 2},  // a total 8 above the best's replaces it
      {1, 2, 7, 1},  // 7 above does not
      {3, 2, 20, 3},  // a fourth slot stays
  };
  for (const auto& c : cases) {
    for (SHORT& t : analysis_.m_nSlotScore) t = 0;
    analysis_.m_nSlotScore[c.slot] = c.above;
    analysis_.m_nSelRouteBest[0] = c.best;
    analysis_.m_nSelRouteSecond[0] = -1;
    EXPECT_EQ(0, analysis_.SepSelEvaluate3(marks));
    EXPECT_EQ(c.expected, analysis_.m_nSelRouteBest[0]) << c.best << " " << c.above;
    EXPECT_EQ(c.expected != c.best ? c.best : -1, analysis_.m_nSelRouteSecond[0]);
  }
  // A marked slot does not stand.
  for (SHORT& t : analysis_.m_nSlotScore) t = 0;
  analysis_.m_nSlotScore[2] = 8;
  analysis_.m_nSelRouteBest[0] = 1;
  marks[2] = 0x12;
  analysis_.SepSelEvaluate3(marks);
  EXPECT_EQ(1, analysis_.m_nSelRouteBest[0]);
}

TEST_F(SepSelThreeClauseTest, TheRoutesBestsOfEqualLength) {
  Reading(u"ｱｲｳｴｵｶ");
  Path(1, 2, 2, 2);  // ｱｲ|ｳｴ|ｵｶ
  Path(5, 3, 1, 2);  // ｱｲｳ|ｴ|ｵｶ
  short marks[kSlotCount] = {};
  const struct {
    short k;
    short expected;
  } cases[] = {{8, 1}, {7, 0}, {-8, 0}};
  for (const auto& c : cases) {
    for (SHORT& t : analysis_.m_nSlotScore) t = 0;
    analysis_.m_nSlotScore[5] = c.k;
    analysis_.m_nSelRouteBest[0] = 1;
    analysis_.m_nSelRouteBest[1] = 5;
    analysis_.m_nSelRouteSecond[0] = analysis_.m_nSelRouteSecond[1] = -1;
    EXPECT_EQ(c.expected, analysis_.SepSelEvaluate3(marks)) << c.k;
  }
}

}  // namespace
