// The clause-boundary selection over slots built by the test: the length
// scores and their punctuation penalty, a route 1 that is not evaluated,
// the comparison of the two routes' best slots, the full-rule marks, the
// stem comparison, the long-vowel rule, the rare word that a path's extra
// reach takes, a clearly cheaper path among tied slots, a noun read across
// a topic particle against the path that keeps it, the price a path pays
// for a bare noun before a clause with particles, and the compound-word
// weights.
#include <gtest/gtest.h>

#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/ancillary_price.h"
#include "ce/naka/sep_sel_slot_fixture.h"

namespace {

using quibtest::Yomi;

class SepSelMainTest : public quibtest::SepSelSlotFixture {
 protected:
  SepSelMainTest() {
    for (int s = 0; s < kSlotCount; ++s) Slot(s, 0, 0);
  }
};

TEST_F(SepSelMainTest, ThePathOfTheLongestReadingWithinRouteZero) {
  Reading(u"ﾜﾀｼﾊｶﾞｸｾｲﾃﾞｽ");
  Route(0, 1);
  Slot(0, 3, 2);
  Slot(1, 4, 7);
  Slot(2, 5, 3);
  analysis_.SepSelMain();
  EXPECT_EQ(1, analysis_.m_nSelSlot[0]);
  EXPECT_EQ(2, analysis_.m_nSelSlot[1]) << "the longer of the other two is kept beside it";
  EXPECT_EQ(-1, analysis_.m_nSelRouteBest[1]) << "route 1 has no B answer and is not evaluated";
  EXPECT_EQ(0, analysis_.m_nRouteSlot[0]) << "the route slots are left at route 0";
}

TEST_F(SepSelMainTest, AClauseThatStartsWithPunctuationLosesATie) {
  // Two slots of equal length: slot 1's row answer starts with ､.
  Reading(u"ﾜﾀｼﾊ､ｶﾞｸｾｲ");
  Route(0, 0);
  Slot(0, 5, 5);
  Slot(1, 4, 6);
  analysis_.SepSelMain();
  EXPECT_EQ(0, analysis_.m_nSelSlot[0]);
  // Without the mark the tie stands and the later slot is taken.
  Reading(u"ﾜﾀｼﾊﾉｶﾞｸｾｲ");
  analysis_.SepSelMain();
  EXPECT_EQ(1, analysis_.m_nSelSlot[0]);
}

TEST_F(SepSelMainTest, TheRoutesBestSlotsThatDoNotOverlapNeedNoComparison) {
  Reading(u"ﾜﾀｼﾊｶﾞｸｾｲﾃﾞｽ");
  Route(0, 2);
  Slot(0, 2, 2);  // B 2-4, row 4-6
  Route(1, 4);
  Slot(4, 4, 2);  // B 4-8, row 8-10
  analysis_.m_nSelRouteBest[0] = 0;
  analysis_.m_nSelRouteBest[1] = 4;
  short score[kSlotCount] = {}, marks[kSlotCount] = {}, fallback[kRouteCount] = {0, 4};
  EXPECT_EQ(1, analysis_.SepSelMainEx(score, marks, fallback))
      << "slot 0 ends before slot 4's row answer starts";
  Route(1, 1);
  Slot(4, 1, 1);  // B 1-2, row 2-3
  EXPECT_EQ(0, analysis_.SepSelMainEx(score, marks, fallback))
      << "slot 0's row answer starts after slot 4 ends";
  analysis_.m_nSelRouteBest[1] = -1;
  EXPECT_EQ(0, analysis_.SepSelMainEx(score, marks, fallback)) << "no best slot in route 1";
}

TEST_F(SepSelMainTest, CompareLengthCountsTheHighest) {
  const struct {
    short values[3];
    short count;
    int flags[3];
  } cases[] = {
      {{300, 200, 300}, 2, {1, 0, 1}},
      {{100, 100, 100}, 3, {1, 1, 1}},
      {{-1, 500, -1}, 1, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    int flags[4] = {9, 9, 9, 9};
    EXPECT_EQ(c.count, analysis_.CompareLength(c.values, flags));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c.flags[k], flags[k]) << "value " << k;
    EXPECT_EQ(9, flags[3]) << "the fourth flag is not written";
  }
}

TEST_F(SepSelMainTest, WhichSlotsKeepTheFullDependencyRules) {
  Reading(u"ﾄﾏﾀﾞﾁｶﾞｷﾀ");  // no alternative-boundary rule holds after ﾄ
  Route(0, 0);
  Slot(0, 4, 1);
  Slot(1, 1, 2);  // ﾄ as the word
  Slot(2, 2, 2);
  Slot(3, 2, 2);
  analysis_.SepSelSetCorrectLine(nullptr);
  EXPECT_EQ(1, analysis_.m_nSlotValid[1]) << "a word ﾄ";
  EXPECT_EQ(0, analysis_.m_nSlotValid[2])
      << "no alternative boundary is tried: the third slot takes the reduced rules";
  // A word that the first slot's modori length cuts back to keeps them.
  analysis_.m_aAnsB[0].abyHinsi[0] = 2;
  analysis_.SepSelSetCorrectLine(nullptr);
  EXPECT_EQ(1, analysis_.m_nSlotValid[2]);
  analysis_.m_bPickFallback = 1;
  analysis_.m_aAnsB[0].abyHinsi[0] = 0;
  analysis_.m_nSlotValid[2] = 1;
  analysis_.SepSelSetCorrectLine(nullptr);
  EXPECT_EQ(1, analysis_.m_nSlotValid[2]) << "not while the picker fixed a notation";
  engine_.HenMode = 1;
  analysis_.m_bPickFallback = 0;
  analysis_.SepSelSetCorrectLine(nullptr);
  EXPECT_EQ(1, analysis_.m_nSlotValid[2]) << "nothing in the compound-word mode";
  engine_.HenMode = 0;
  Reading(u"ﾄﾓﾀﾞﾁｶﾞｷﾀ");
  analysis_.SepSelSetCorrectLine(nullptr);
  EXPECT_EQ(1, analysis_.m_nSlotValid[2])
      << "ﾄ|ﾓ is a boundary the second slot tries: the third slot keeps the full rules";
}

TEST_F(SepSelMainTest, TheStemComparisonOfTwoSlots) {
  Reading(u"ﾏｯﾀｸｷﾚｲｶﾞｸｾｲ");
  Route(0, 0);
  Slot(0, 4, 3);  // ﾏｯﾀｸ with the word ﾏｯﾀ: its 3 syllables count 1; ｷﾚｲ 3
  analysis_.m_aAnsB[0].byStemEnd = 3;
  Slot(1, 3, 4);  // ﾏｯﾀ 1; ｸｷﾚｲ 4
  EXPECT_EQ((1 + 3) - (1 + 4), analysis_.SepSelGokanchouYuusen(0, 1));
  analysis_.m_aTangoB[1].byTotalHin = TOTALHIN_DEMERIT;
  EXPECT_EQ((1 + 3) - (1 + 4 - 3), analysis_.SepSelGokanchouYuusen(0, 1))
      << "a demerit word counts 3 less";
}

TEST_F(SepSelMainTest, TheLongVowelRule) {
  // Slot 0 ends one byte before slot 1 and the byte after it is ｰ.
  Reading(u"ｺﾝﾋﾟｭｰﾀｰ");
  Route(0, 0);
  Slot(0, 6, 0);
  Slot(1, 5, 3);
  const auto rule = [this] {
    analysis_.m_nSelRouteBest[0] = 1;
    analysis_.m_nSelRouteSecond[0] = 2;
    analysis_.SepSelChoonRule(0);
    return analysis_.m_nSelRouteBest[0];
  };
  EXPECT_EQ(1, rule()) << "slot 0 is not one byte shorter";
  Slot(0, 5, 0);
  Slot(1, 4, 2);
  EXPECT_EQ(0, rule()) << "slot 0 without ancillary words takes the ｰ";
  EXPECT_EQ(-1, analysis_.m_nSelRouteSecond[0]);
  analysis_.m_aAnsB[0].abyFuzoEnd[0] = 1;
  analysis_.m_aAnsB[0].abyFuzoClass[0] = 0x01;
  EXPECT_EQ(1, rule()) << "an ancillary word of that form keeps the longer path";
  analysis_.m_aHinVecRow[1][4] = 0x20;
  EXPECT_EQ(0, rule()) << "unless slot 1's row answer has bit 0x20 of byte 4";
}

TEST_F(SepSelMainTest, ALeadOfOneCodeThatTakesARareWordGoesToTheShorterPath) {
  // Route 0: slot 0 reaches one code further than slot 1 (B 2 and row 3
  // against B 2 and row 2), slot 2 two codes less. The words are bare, so
  // a path's price is the sum of its two cost bytes.
  Reading(u"ｻｷｶﾞｷﾆﾅﾙ");
  Route(0, 0);
  Slot(0, 2, 3);
  Slot(1, 2, 2);
  Slot(2, 1, 2);
  const auto cost = WordCost;
  const struct {
    const char* name;
    BYTE longB, longRow, shortB, shortRow;
    short scores[3];  // the scores going in; which slot should lead after
    short want;
  } cases[] = {
      {"a word more than a decade rarer: the shorter path leads", 2, 15, 2, 4, {500, 400, 300}, 1},
      {"the rarest words a decade apart, exactly", 1, 14, 7, 7, {500, 400, 300}, 1},
      {"less than a decade apart", 2, 10, 2, 4, {500, 400, 300}, 0},
      {"the shorter path's price no lower", 1, 15, 8, 8, {500, 400, 300}, 0},
      {"two longest paths tie: the dependency values decide", 2, 15, 2, 4, {500, 500, 300}, -1},
      {"a lead of two codes", 2, 15, 2, 4, {500, 300, 300}, 0},
  };
  for (const auto& c : cases) {
    cost(analysis_.m_aTangoB[0], c.longB);
    cost(analysis_.m_aTangoKh[0], c.longRow);
    cost(analysis_.m_aTangoB[1], c.shortB);
    cost(analysis_.m_aTangoKh[1], c.shortRow);
    cost(analysis_.m_aTangoB[2], 1);
    cost(analysis_.m_aTangoKh[2], 1);
    short score[kSlotCount] = {c.scores[0], c.scores[1], c.scores[2], -1, -1, -1, -1, -1};
    analysis_.SepSelRareReach(0, score);
    if (c.want < 0) {
      EXPECT_EQ(c.scores[0], score[0]) << c.name;
      EXPECT_EQ(c.scores[1], score[1]) << c.name;
      continue;
    }
    short lead = 0;
    for (short k = 1; k < 3; ++k) {
      if (score[k] > score[lead]) lead = k;
    }
    EXPECT_EQ(c.want, lead) << c.name;
    EXPECT_EQ(c.scores[2], score[2]) << c.name << ": the third slot is left alone";
  }
  // A word without a cost leaves the route as it was.
  analysis_.m_aTangoKh[1].data.SetData(0, nullptr);
  short score[kSlotCount] = {500, 400, 300, -1, -1, -1, -1, -1};
  cost(analysis_.m_aTangoB[0], 2);
  cost(analysis_.m_aTangoKh[0], 15);
  analysis_.SepSelRareReach(0, score);
  EXPECT_EQ(400, score[1]);
}

TEST_F(SepSelMainTest, AClearlyCheaperPathAmongTiedSlotsGoesAhead) {
  // Route 0: slots 0 and 1 reach as far and tie; their words are bare, so
  // a path's price is the sum of its two cost bytes. Slot 2 stays out of
  // the tie.
  Reading(u"ﾜﾀｼﾊｶﾞｸｾｲ");
  Route(0, 0);
  Slot(0, 3, 2);
  Slot(1, 2, 3);
  Slot(2, 1, 2);
  const auto cost = WordCost;
  const struct {
    const char* name;
    BYTE b0, row0, b1, row1;
    short scores[2];
    short want[2];
  } cases[] = {
      {"five steps cheaper: slot 1 goes ahead", 5, 5, 2, 3, {40, 40}, {40, 41}},
      {"four steps: the dependency values stand", 5, 4, 2, 3, {40, 40}, {40, 40}},
      {"slot 0 five steps cheaper", 1, 2, 4, 4, {38, 40}, {41, 40}},
      {"a slot up to twenty points below the top is weighed", 1, 2, 4, 4, {20, 40}, {41, 40}},
      {"a slot more than twenty points below the top is not weighed", 1, 2, 4, 4, {19, 40},
       {19, 40}},
  };
  const int ties[kRouteSlots] = {1, 1, 0, 0};
  for (const auto& c : cases) {
    cost(analysis_.m_aTangoB[0], c.b0);
    cost(analysis_.m_aTangoKh[0], c.row0);
    cost(analysis_.m_aTangoB[1], c.b1);
    cost(analysis_.m_aTangoKh[1], c.row1);
    cost(analysis_.m_aTangoB[2], 1);
    cost(analysis_.m_aTangoKh[2], 1);
    short score[kSlotCount] = {c.scores[0], c.scores[1], 30, -1, -1, -1, -1, -1};
    analysis_.SepSelPriceTie(0, score, ties);
    EXPECT_EQ(c.want[0], score[0]) << c.name;
    EXPECT_EQ(c.want[1], score[1]) << c.name;
    EXPECT_EQ(30, score[2]) << c.name << ": the untied slot is left alone";
  }

  // Slot 2 holds slot 1's path again (the same cut at the same price): a
  // copy is no rival, and slot 1 goes ahead of slot 0; a slot of another
  // cut at that price is one, and the values stand.
  const int allTied[kRouteSlots] = {1, 1, 1, 0};
  for (const bool sameCut : {true, false}) {
    Slot(2, sameCut ? 2 : 1, sameCut ? 3 : 2);
    cost(analysis_.m_aTangoB[0], 5);
    cost(analysis_.m_aTangoKh[0], 5);
    cost(analysis_.m_aTangoB[1], 2);
    cost(analysis_.m_aTangoKh[1], 3);
    cost(analysis_.m_aTangoB[2], 2);
    cost(analysis_.m_aTangoKh[2], 3);
    short score[kSlotCount] = {40, 40, 40, -1, -1, -1, -1, -1};
    analysis_.SepSelPriceTie(0, score, allTied);
    EXPECT_EQ(sameCut ? 41 : 40, score[1]) << (sameCut ? "a copy" : "another cut");
    EXPECT_EQ(40, score[0]);
    EXPECT_EQ(40, score[2]);
  }
}

TEST_F(SepSelMainTest, ThePathThatKeepsATopicParticleBeforeAPredicateGoesAhead) {
  // Route 0 over ﾌﾞﾝﾆﾊｲｲ: slot 0 is ﾌﾞﾝﾆﾊ|ｲｲ, slot 1 ﾌﾞﾝﾆ|ﾊｲｲ, whose row
  // word reads slot 0's は; both B words end at ﾌﾞﾝ (or both at ﾌﾞﾝﾆ,
  // which slot 1 then reads bare) and cost alike, and the row words cost
  // alike, so slot 1 is cheaper by the price of は. Against a predicate
  // after the particle that price does not tell the likelier path, and the
  // path that keeps the particle goes ahead; elsewhere the cheaper path
  // does, and so it does where slot 1 reads its word bare before a
  // predicate no rarer than slot 0's.
  Reading(u"ﾌﾞﾝﾆﾊｲｲ");
  Route(0, 0);
  const auto cost = WordCost;
  constexpr BYTE kNoun = 0x80;       // byte 13: a noun
  constexpr BYTE kAdjective = 0x02;  // byte 15: an adjective
  const struct {
    const char* name;
    int longStem;           // slot 0's B word end
    int shortB, shortStem;  // slot 1's B answer
    BYTE row0Noun, row0Pred, row1Noun, row1Pred;
    short want0, want1;
    BYTE row1Cost = 5;  // slot 1's row word; slot 0's costs 5
  } cases[] = {
      {"a noun across は against a predicate", 3, 4, 3, 0, kAdjective, kNoun, 0, 41, 40},
      {"a noun across は against a noun", 3, 4, 3, kNoun, 0, kNoun, 0, 40, 41},
      {"a predicate across は against a predicate", 3, 4, 3, 0, kAdjective, 0, kAdjective, 41,
       40},
      {"a predicate across は against a noun", 3, 4, 3, kNoun, 0, 0, kAdjective, 40, 41},
      {"the shorter clause has no particle of its own", 3, 4, 4, 0, kAdjective, kNoun, 0, 40, 41},
      // ﾌﾞﾝﾆ as one word: slot 1 reads it bare, slot 0 with は.
      {"a bare word before a noun across は against a predicate", 4, 4, 4, 0, kAdjective, kNoun,
       0, 41, 40},
      {"a bare word before a predicate across は", 4, 4, 4, 0, kAdjective, 0, kAdjective, 40, 41},
      {"a bare word before a rarer predicate across は", 4, 4, 4, 0, kAdjective, 0, kAdjective,
       41, 40, 7},
      {"a bare word before a noun across は against a noun", 4, 4, 4, kNoun, 0, kNoun, 0, 40, 41},
  };
  const int ties[kRouteSlots] = {1, 1, 0, 0};
  for (const auto& c : cases) {
    Slot(0, 5, 2, c.longStem);
    Slot(1, c.shortB, 3, c.shortStem);
    Slot(2, 0, 0);
    for (BYTE* v : {analysis_.m_aHinVecRow[0], analysis_.m_aHinVecRow[1]}) {
      for (int k = 0; k < kHinVecLen; ++k) v[k] = 0;
    }
    analysis_.m_aHinVecRow[0][13] = c.row0Noun;
    analysis_.m_aHinVecRow[0][15] = c.row0Pred;
    analysis_.m_aHinVecRow[1][13] = c.row1Noun;
    analysis_.m_aHinVecRow[1][15] = c.row1Pred;
    cost(analysis_.m_aTangoB[0], 7);
    cost(analysis_.m_aTangoB[1], 7);
    cost(analysis_.m_aTangoKh[0], 5);
    cost(analysis_.m_aTangoKh[1], c.row1Cost);
    ASSERT_LT(analysis_.SepSelPathPrice(1, ANS_B) + 4, analysis_.SepSelPathPrice(0, ANS_B))
        << c.name;
    short score[kSlotCount] = {40, 40, -1, -1, -1, -1, -1, -1};
    analysis_.SepSelPriceTie(0, score, ties);
    EXPECT_EQ(c.want0, score[0]) << c.name;
    EXPECT_EQ(c.want1, score[1]) << c.name;
  }
}

TEST_F(SepSelMainTest, APathPaysForABareNounBeforeAClauseWithParticles) {
  // Route 0's A answer ｶﾚ, slot 0's B answer ﾊｼﾙ (its word ﾊｼ when the
  // case has an ending) and row answer ﾖ; the flags are the words'
  // summary flags. What the path pays beyond the same path with no flags
  // set is the price of the particle the bare noun goes without.
  Reading(u"ｶﾚﾊｼﾙﾖ");
  const auto cost = WordCost;
  constexpr int kMissing = 2 * ancprice::kStepsPerDecade;
  const struct {
    const char* name;
    BYTE a, b, row;  // summary flags
    int bStem;       // B's word end (3: bare)
    short from;
    int want;
  } cases[] = {
      {"a bare noun before a word with an ending", 0, TOTALHIN_MEISI, 0, 3, ANS_B, kMissing},
      {"before another bare noun, a compound's parts", 0, TOTALHIN_MEISI, TOTALHIN_MEISI, 3,
       ANS_B, 0},
      {"before a suffix, one decade", 0, TOTALHIN_MEISI, TOTALHIN_SETUBI, 3, ANS_B,
       ancprice::kStepsPerDecade},
      {"before a suffix that is a noun too", 0, TOTALHIN_MEISI, TOTALHIN_SETUBI | TOTALHIN_MEISI,
       3, ANS_B, 0},
      {"a noun that is an adverb too", 0, TOTALHIN_MEISI | TOTALHIN_HUKUSI, 0, 3, ANS_B, 0},
      {"an attributive", 0, TOTALHIN_MEISI | TOTALHIN_RENTAI, 0, 3, ANS_B, 0},
      {"a clause with an ending is priced by its ending", 0, TOTALHIN_MEISI, 0, 2, ANS_B, 0},
      {"the path's last clause: what follows is unknown", 0, 0, TOTALHIN_MEISI, 3, ANS_B, 0},
      {"the A answer before the B answer", TOTALHIN_MEISI, 0, 0, 3, ANS_A, kMissing},
      {"the A answer is left out of a path from B", TOTALHIN_MEISI, 0, 0, 3, ANS_B, 0},
      {"both", TOTALHIN_MEISI, TOTALHIN_MEISI, 0, 3, ANS_A, kMissing},
  };
  for (const auto& c : cases) {
    Path(0, 2, 3, 1, 0, c.bStem);
    cost(analysis_.m_aTangoA[0], 3);
    cost(analysis_.m_aTangoB[0], 4);
    cost(analysis_.m_aTangoKh[0], 5);
    const auto flags = [this](BYTE a, BYTE b, BYTE row) {
      analysis_.m_aTangoA[0].byTotalHin = a;
      analysis_.m_aTangoB[0].byTotalHin = b;
      analysis_.m_aTangoKh[0].byTotalHin = row;
    };
    flags(0, 0, 0);
    const int plain = analysis_.SepSelPathPrice(0, c.from);
    ASSERT_GT(plain, 0) << c.name;
    flags(c.a, c.b, c.row);
    EXPECT_EQ(c.want, analysis_.SepSelPathPrice(0, c.from) - plain) << c.name;
  }
}

TEST_F(SepSelMainTest, TheOutcomeOfABoundaryShiftBetweenTwoSlots) {
  // Slots 0 (a) and 1 (b) of route 0; slot 2 is a third slot that may have
  // beaten one of them before.
  const struct {
    const char* name;
    short r;
    SHORT markA, markB;
    short scoreA, scoreB;
    SHORT wantMarkA, wantMarkB;
    short wantA, wantB;
  } cases[] = {
      {"no winner", 10, 0x10 | 2, 0, 300, 400, 0x10 | 2, 0, 300, 400},
      {"a wins and rises above b", 1, 0, 0, 300, 400, 0, 0x10 | 0, 401, 400},
      {"the winner's correction mark goes", 2, 0x40 | 0, 0x40 | 1, 500, 400, 0x10 | 1, 0, 500, 501},
      {"a winner that lost to slot 2 is left alone", 1, 0x10 | 2, 0, 300, 400, 0x10 | 2, 0, 300,
       400},
      {"a firm result overrides it, its own mark stays", 11, 0x10 | 2, 0, 300, 400, 0x10 | 2,
       0x10 | 0, 401, 400},
      {"a firm result over the slot it lost to clears its mark", 11, 0x10 | 1, 0, 300, 400, 0,
       0x10 | 0, 401, 400},
      {"a winner already higher keeps its score", 1, 0, 0, 500, 400, 0, 0x10 | 0, 500, 400},
      {"100 and more lower the loser below the winner", 101, 0, 0, 300, 400, 0, 0x10 | 0, 300,
       299},
      {"below a winner of -1 the loser is -1", 102, 0, 0, 300, -1, 0x10 | 1, 0, -1, -1},
  };
  for (const auto& c : cases) {
    analysis_.m_nSlotMark[0] = c.markA;
    analysis_.m_nSlotMark[1] = c.markB;
    short score[kSlotCount] = {c.scoreA, c.scoreB};
    analysis_.SepSelApplyShift(c.r, 0, 1, score);
    EXPECT_EQ(c.wantMarkA, analysis_.m_nSlotMark[0]) << c.name;
    EXPECT_EQ(c.wantMarkB, analysis_.m_nSlotMark[1]) << c.name;
    EXPECT_EQ(c.wantA, score[0]) << c.name;
    EXPECT_EQ(c.wantB, score[1]) << c.name;
  }
}

TEST_F(SepSelMainTest, CompoundWordWeightsForNames) {
  // Slot 0: a surname and a given name, both bare words.
  Reading(u"ﾔﾏﾀﾞﾀﾛｳ");
  engine_.HenMode = 1;
  engine_.FukugougoTransKind = 0;
  Route(0, 0);
  Slot(0, 4, 3);
  BYTE* b = analysis_.m_aAnsB[0].abyHinsi;
  BYTE* row = analysis_.m_aHinVecRow[0];
  b[13] = row[13] = 0x80;
  b[12] = 0x80;  // a surname
  short lengths[kSlotCount] = {7}, score[kSlotCount] = {};
  row[12] = 0x40;  // a given name
  analysis_.SepSelFukugo(lengths, score, 0);
  // ((4 + 4 + 16) * 2 + 3 + 2 + 26) * 2, and 100 for the whole name.
  EXPECT_EQ(258, score[0]);
  row[12] = 0x20;  // a name, not a given one
  score[0] = 0;
  analysis_.SepSelFukugo(lengths, score, 0);
  EXPECT_EQ(((4 + 4 + 16) * 2 + 3 + 2 + 16) * 2, score[0]);
  engine_.FukugougoTransKind = 2;  // place names only
  score[0] = 0;
  analysis_.SepSelFukugo(lengths, score, 0);
  EXPECT_EQ((4 + 4) * 2 + 3 + 2, score[0]) << "no name weights, no doubling of the row";
  analysis_.m_nSlotValid[0] = 0;
  score[0] = 0;
  analysis_.SepSelFukugo(lengths, score, 0);
  EXPECT_EQ(0, score[0]) << "a slot under the reduced rules gets nothing";
}

}  // namespace
