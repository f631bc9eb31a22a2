// A route's evaluation over slots built by the test: the tie of three
// slots of value 0, the searched best and its runner-up, the picker's
// slot, the third clauses that drop a runner-up; the particle comparison
// of the feedback rules, the feedback between the routes' best slots, and
// the restart test of a reading that continues a committed clause.
#include <gtest/gtest.h>

#include <string>

#include "ce/naka/sep_sel_slot_fixture.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

namespace {

using quibtest::Yomi;

class SepSelEvaluateTest : public quibtest::SepSelSlotFixture {
 protected:
  SepSelEvaluateTest() {
    for (short s = 0; s < kSlotCount; ++s) Slot(s, 0, 0);
  }
  void Evaluate(short route, std::initializer_list<short> scores, short fallback, short ties) {
    short score[kSlotCount] = {};
    short k = static_cast<short>(route * kRouteSlots);
    for (short v : scores) score[k++] = v;
    analysis_.SepSelEvaluate(route, score, fallback, ties);
  }
  short Best(short route = 0) const { return analysis_.m_nSelRouteBest[route]; }
  short Second(short route = 0) const { return analysis_.m_nSelRouteSecond[route]; }
};

TEST_F(SepSelEvaluateTest, SlotsTiedAtTheScoresOfTheLowestAndHighestValues) {
  Reading(u"ﾜﾀｼﾊｶﾞｸｾｲﾃﾞｽ");
  Route(0, 1);
  Slot(0, 3, 2);
  Slot(1, 4, 2);
  Slot(2, 2, 4);
  Evaluate(0, {30, 30, 30}, 0, 3);
  EXPECT_EQ(0, Best());
  EXPECT_EQ(1, Second()) << "the fallback is the first slot: the second is kept";
  EXPECT_EQ(2, analysis_.m_nRouteSlot[2]);
  Evaluate(0, {30, 30, 30}, 1, 3);
  EXPECT_EQ(1, Best()) << "the fallback";
  EXPECT_EQ(-1, Second());
  Evaluate(0, {55, 55, -1}, 0, 2);
  EXPECT_EQ(0, Best());
  EXPECT_EQ(1, Second());
  Evaluate(0, {55, 55, -1}, 0, 1);
  EXPECT_EQ(1, Best()) << "without a tie the highest is searched from the third slot down";
  EXPECT_EQ(2, Second()) << "the longer of the other two";
}

TEST_F(SepSelEvaluateTest, TheSearchedBestAndItsRunnerUp) {
  Reading(u"ﾜﾀｼﾊｶﾞｸｾｲﾃﾞｽﾈ");
  Route(0, 1);
  Slot(0, 3, 2);  // 6 in all
  Slot(1, 4, 2);  // 7
  Slot(2, 5, 3);  // 9
  Evaluate(0, {500, 700, 700}, 0, 1);
  EXPECT_EQ(2, Best()) << "the later of two highest";
  EXPECT_EQ(1, Second()) << "the longer of the other two";
  Slot(2, 6, 0);  // no third clause: never a searched best
  Evaluate(0, {500, 700, 900}, 0, 1);
  EXPECT_EQ(1, Best());
  EXPECT_EQ(-1, Second()) << "the longer other slot has no third clause";
  Evaluate(0, {500, 700, 900}, 2, 1);
  EXPECT_EQ(1, Best());
  EXPECT_EQ(-1, Second()) << "no runner-up when the fallback is not the first slot";
  analysis_.m_bPickFallback = 1;
  Slot(2, 2, 3);
  Evaluate(0, {500, 700, 300}, 0, 1);
  EXPECT_EQ(2, Best()) << "the picker fixed a notation: slot 2's third clause is as long";
  EXPECT_EQ(-1, Second());
}

TEST_F(SepSelEvaluateTest, ThirdClausesThatDropTheRunnerUp) {
  Route(0, 1);
  Slot(0, 3, 3);
  Slot(1, 4, 2);
  Slot(2, 2, 3);
  Reading(u"ｱｲｳｴﾄｳﾉｷｸｹｺ");
  Evaluate(0, {30, 30, 30}, 0, 3);
  EXPECT_EQ(-1, Second()) << "the best slot's third clause starts with ﾄｳﾉ";
  Reading(u"ｱｲｳｴﾄｵﾉｷｸｹｺ");
  Evaluate(0, {30, 30, 30}, 0, 3);
  EXPECT_EQ(1, Second());
  // A verb ｲ after ﾄ in the runner-up.
  Reading(u"ｱｲｳｴﾄｲｷｸｹｺ");
  analysis_.m_aHinVecRow[1][15] = 0x04;
  analysis_.m_pKhTbl[1].byStemEnd = 1;
  Evaluate(0, {30, 30, 30}, 0, 3);
  EXPECT_EQ(-1, Second());
}

TEST_F(SepSelEvaluateTest, RouteOnesRunnerUpAcrossAnAlternativeBoundaryToDrop) {
  // The runner-up (slot 1 of the route) cuts ｲｳﾃﾞ|ｱｲﾆｷ, a boundary that
  // the alternative-boundary rules drop, on route 1 only.
  Reading(u"ｱｲｳﾃﾞｱｲﾆｷ");
  for (short route : {0, 1}) {
    const short f = static_cast<short>(route * kRouteSlots);
    Route(route, 1);
    Slot(f, 3, 3);
    Slot(f + 1, 4, 2);
    Slot(f + 2, 2, 3);
    Evaluate(route, {30, 30, 30}, f, 3);
    EXPECT_EQ(route == 0 ? 1 : -1, Second(route)) << "route " << route;
  }
}

// Is_fbjosi over the third clauses of slots 0 and 1, which start at the
// same position.
TEST_F(SepSelEvaluateTest, TheParticleComparisonOfTheFeedbackRules) {
  const struct {
    std::u16string later;
    BYTE p1, p2, q1, q2;
    short expected;
  } cases[] = {
      {u"ｱｲ", 0x04, 0, 0x04, 0, 1},  // no row for ｱ
      {u"ﾉﾆ", 0x04, 0, 0x04, 0, 1},  // both have ﾉ's bit
      {u"ﾉﾆ", 0x04, 0, 0x00, 0, 0},  // the later lacks it
      {u"ﾉﾆ", 0x00, 0, 0x04, 0, 0},  // the earlier lacks it
      {u"ﾊﾆ", 0, 0x40, 0, 0x40, 1},  // a byte-2 row
      {u"ｶﾞﾆ", 0x08, 0, 0x08, 0, 1},  // the voiced row of ｶ
      {u"ｶﾆ", 0x08, 0, 0x08, 0, 0},  // plain ｶ reads byte 2
      {u"ﾃﾞﾆ", 0, 0x04, 0, 0x04, 1},
  };
  for (const auto& c : cases) {
    Reading(u"ｱｲ" + c.later);
    Route(0, 1);
    Slot(0, 1, 1);
    Slot(1, 1, 2);
    BYTE* p = analysis_.m_aHinVecRow[0];
    BYTE* q = analysis_.m_aHinVecRow[1];
    p[1] = c.p1;
    p[2] = c.p2;
    q[1] = c.q1;
    q[2] = c.q2;
    EXPECT_EQ(c.expected, analysis_.Is_fbjosi(ANS_ROW, 0, 1)) << int(c.later[0]);
  }
}

// Route 0's slot 0 and route 1's slot 4 with third clauses at position 4;
// byte 0 of the B answers' vectors carries the feedback bits.
TEST_F(SepSelEvaluateTest, FeedbackBetweenTheRoutesNeverMarksTheFirstSlotsAgainstEachOther) {
  Reading(u"ｱｲｳｴｵｶｷ");
  const struct {
    const char* name;
    int a0, a1;        // the routes' first clauses
    BYTE bits0, bits4;  // byte 0 of the B answers of slots 0 and 4
    SHORT mark0, mark4;
  } cases[] = {
      {"the first rule never marks slot 0 against slot 4", 2, 1, 0x10, 0x20, 0, 0},
      {"route 1's longer first clause: slot 4 against slot 0", 1, 2, 0x20, 0x10, 0, 0x10},
      {"the second rule never marks slot 0 for slot 4", 1, 2, 0x80, 0x40, 0, 0},
      {"slot 4 loses to slot 0 by the second rule", 2, 1, 0x40, 0x80, 0, 0x10},
  };
  short unused[kSlotCount] = {};
  for (const auto& c : cases) {
    Path(0, c.a0, 4 - c.a0, 2);
    Path(kRouteSlots, c.a1, 4 - c.a1, 2);
    analysis_.m_nSelRouteBest[0] = 0;
    analysis_.m_nSelRouteBest[1] = kRouteSlots;
    for (SHORT& m : analysis_.m_nSlotMarkEx) m = 0;
    analysis_.m_aAnsB[0].abyHinsi[0] = c.bits0;
    analysis_.m_aAnsB[kRouteSlots].abyHinsi[0] = c.bits4;
    analysis_.SepSelFeedBackAB(analysis_.m_nSlotMarkEx, unused, unused);
    EXPECT_EQ(c.mark0, analysis_.m_nSlotMarkEx[0]) << c.name;
    EXPECT_EQ(c.mark4, analysis_.m_nSlotMarkEx[kRouteSlots]) << c.name;
  }
}

// The committed part ｱｲｳｴ; slot 0 cuts ｱ|ｲｳｴﾄ|ｶｷ, slot 1 ｱ|ｲｳｴ|ﾄｶｷ: the
// restart after the committed part promotes slot 1.
TEST_F(SepSelEvaluateTest, TheRestartAfterACommittedClause) {
  engine_.m_nFuzoPreLen = 4;
  Route(0, 1);
  Slot(0, 4, 2);
  Slot(1, 3, 3);
  const short score[kSlotCount] = {7, 7, 0};
  const struct {
    std::u16string reading;
    short expected;
  } cases[] = {
      {u"ｱｲｳｴﾄｶｷｸｹ", 1},
      {u"ｱｲｳｴﾓｶｷｸｹ", 0},  // ﾓ only after a committed clause of dependency 2
      {u"ｱｲｳｴﾄｶ｡ｸｹ", 0},  // a full stop before where the path ends
      {u"ｱｲｳｴﾄｶｷ(ｹ", 0},  // a bracket where it ends
  };
  for (const auto& c : cases) {
    Reading(c.reading);
    EXPECT_EQ(c.expected, analysis_.IsTatinaoriRestrict(score, 0)) << int(c.reading[4]);
  }
  Reading(u"ｱｲｳｴﾓｶｷｸｹ");
  engine_.PreKakuKakari = 2;
  EXPECT_EQ(1, analysis_.IsTatinaoriRestrict(score, 0));
  unsigned char attr[16] = {};
  attr[7] = 0x10;
  engine_.pKanaAttribute = attr;
  EXPECT_EQ(0, analysis_.IsTatinaoriRestrict(score, 0)) << "the attribute byte where it ends";
  engine_.pKanaAttribute = nullptr;
}

}  // namespace
