// The exceptional boundary over the two routes' best slots: no best in
// route 1, bests out of their routes, a route that reaches further, and
// third clauses that start together weighed by the dependency values.
#include <gtest/gtest.h>

#include <string>

#include "ce/naka/sep_sel_slot_fixture.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

namespace {

class SepSelExKugiriTest : public quibtest::SepSelSlotFixture {
 protected:
  SepSelExKugiriTest() {
    analysis_.m_nSelSlot[0] = 0;
    analysis_.m_nSelSlot[1] = -1;
  }
  void Bests(short b0, short b1, short k0, short k1) {
    analysis_.m_nSelRouteBest[0] = b0;
    analysis_.m_nSelRouteBest[1] = b1;
    analysis_.m_nSelRouteSecond[0] = analysis_.m_nSelRouteSecond[1] = -1;
    analysis_.m_nRouteValue[0] = k0;
    analysis_.m_nRouteValue[1] = k1;
  }
  short Run() { return analysis_.SepSelExKugiri(nullptr, nullptr); }
};

TEST_F(SepSelExKugiriTest, BestsMissingOrOutOfTheirRoutes) {
  Reading(u"ｱｲｳｴｵｶ");
  Path(1, 2, 2, 2);
  Bests(1, -1, 0, 0);
  EXPECT_EQ(10, Run()) << "no best in route 1";
  Bests(5, 1, 0, 0);
  EXPECT_EQ(1, Run());
  EXPECT_EQ(0, analysis_.m_nSelRouteBest[0]) << "reset";
  EXPECT_EQ(-1, analysis_.m_nSelRouteBest[1]);
}

// ｱｲ|ｳｴ|ｵｶ against ｱｲｳ|ｴ|ｵｶ: third clauses that start together.
TEST_F(SepSelExKugiriTest, ThirdClausesThatStartTogether) {
  Reading(u"ｱｲｳｴｵｶ");
  Path(1, 2, 2, 2);
  Path(5, 3, 1, 2);
  Bests(1, 5, 2, 3);
  EXPECT_EQ(1, Run()) << "a higher value of the first pair, equal values of the second";
  Bests(1, 5, 3, 3);
  EXPECT_EQ(0, Run()) << "equal values of the first pair";
  Bests(0, 4, 2, 3);
  Path(0, 2, 2, 2);
  Path(4, 3, 1, 2);
  EXPECT_EQ(0, Run()) << "never between the first slots of the routes";
  // A second clause ﾃｷ of two bytes objects.
  Reading(u"ｱｲﾃｷｵｶ");
  Bests(1, 5, 2, 3);
  EXPECT_EQ(0, Run());
}

TEST_F(SepSelExKugiriTest, ARouteThatReachesFurther) {
  Reading(u"ﾎﾝﾊｺｶﾗﾀ");
  Path(1, 2, 2, 2);
  Path(5, 3, 1, 3, 2);  // the first clause has an ending
  Bests(1, 5, 0, 0);
  EXPECT_EQ(1, Run());
  // Unless route 0's best is three two-character nouns without endings
  // and route 1's best has an ending.
  const auto noun = [](TANGO_INF& t, CKohoCommon& c) {
    t.wzHyoki[0] = u'本';
    t.wzHyoki[1] = u'箱';
    t.wzHyoki[2] = 0;
    c.abyHinsi[13] = 0x80;
  };
  noun(analysis_.m_aTangoA[0], analysis_.m_aAnsA[0]);
  noun(analysis_.m_aTangoB[1], analysis_.m_aAnsB[1]);
  noun(analysis_.m_aTangoKh[1], analysis_.m_pKhTbl[1]);
  EXPECT_EQ(0, Run());
  analysis_.m_aAnsA[1].byStemEnd = analysis_.m_aAnsA[1].byGobiEnd = 3;
  EXPECT_EQ(1, Run()) << "route 1's best without an ending";
}

}  // namespace
