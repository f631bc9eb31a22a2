// The context pass driver over an engine of a few clauses: which clauses
// its per-clause steps visit, which clauses stay targets, the records of the clauses
// around the current one, the reading checks, the stem lengthening of a
// word's dictionary data, the pass-kind switch and the work areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/context_fixture.h"

namespace {

using ctxtest::Bytes;
using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::WordData;


// The mark the part-of-speech step leaves on a noun clause that reached
// it: the clause already is a noun and stays open to the other passes.
constexpr DWORD kNounKept = 0x20000000 | 0x300000 | 254;

bool Visited(const HTBL2& w) {
  return std::find(w.BunRep.Ids.begin(), w.BunRep.Ids.end(), kNounKept) != w.BunRep.Ids.end();
}

class BunmyakuTest : public ContextTest {
 protected:
  // Nouns with a particle each: no check of the part-of-speech step but
  // the noun's own answers for them, so that every clause the driver
  // visits is marked.
  void ThreeClauses() {
    Clauses({{u"ｱﾒｶﾞ", u"雨が", 2, 1}, {u"ｿﾗｶﾞ", u"空が", 2, 1}, {u"ﾐﾁｶﾞ", u"道が", 2, 1}});
  }
  // The part-of-speech step starts switched off; these tests watch it.
  void SetUp() override { engine_.m_wBunPassOff = 0; }
  // The pass after a conversion; which clauses it visited.
  std::vector<bool> Run() {
    B().SepBunyaCall();
    std::vector<bool> out;
    for (short i = 0; i < engine_.PreBunsetuNum + engine_.CurBunsetuNum; ++i)
      out.push_back(Visited(engine_.WordInfo[i]));
    return out;
  }
};

TEST_F(BunmyakuTest, TheDriverRunsTheStepsOfEachTargetClause) {
  Install();
  ThreeClauses();
  analysis_.m_byWordInfo[13] = 0x80;
  EXPECT_EQ((std::vector<bool>{true, true, true}), Run());
  EXPECT_EQ(1, B().m_bPointerReady);
  EXPECT_EQ(0, analysis_.m_byWordInfo[13]) << "the analyser's hit vector is cleared";
}

TEST_F(BunmyakuTest, ThePopOfTheKeepStemFlagsRunsOnlyForTheClauseAfterTheFirstChangeable) {
  Install();
  // One clause kept ahead: the first that may change is 1. The flags the
  // keep-stem step saved come back only after the clause that kept its
  // stem, when that clause is the first changeable one.
  for (const auto& [kept, restored] : std::vector<std::pair<int, bool>>{{1, true}, {2, false}}) {
    Clauses({{u"ｱﾒ", u"雨"}, {u"ｶﾞｸ", u"額"}, {u"ﾌﾙｶﾞ", u"降るが", 2, 1}, {u"ｿﾗｶﾞ", u"空が", 2, 1}}, 1);
    engine_.WordInfo[kept].BunRep.Ids = {0x5000000};
    ASSERT_EQ(1, B().BunInitPointer());
    BUN_LEARN_DATA& d = *B().m_pBunLearn;
    d.nSaveKind = 4096;
    d.abySaveCancel[3] = 1;
    d.abyAuxCancel[3] = 0;
    const auto visited = Run();
    EXPECT_EQ(restored, d.abyAuxCancel[3] == 1) << "kept stem at " << kept;
    EXPECT_FALSE(visited[0]) << "a clause kept ahead of the conversion is never visited";
  }
}

TEST_F(BunmyakuTest, ConversionModesWithoutContextWorkChangeNothing) {
  Install();
  ThreeClauses();
  const std::u16string before = Notation();
  for (short mode : {short{1}, short{3}}) {
    engine_.HenMode = mode;
    EXPECT_EQ((std::vector<bool>{false, false, false}), Run()) << "mode " << mode;
    EXPECT_EQ(0, B().m_bPointerReady) << "no work areas in mode " << mode;
  }
  EXPECT_EQ(before, Notation());
  engine_.HenMode = 2;
  EXPECT_EQ((std::vector<bool>{true, true, true}), Run()) << "the partial re-conversion has its pass";
}

TEST_F(BunmyakuTest, AClauseWithADigitOrAProtectedCharacterGetsNoPass) {
  Install();
  Clauses({{u"3ﾆﾝｶﾞ", u"3人が", 2, 2}, {u"ｱﾒｶﾞ", u"雨が", 2, 1}, {u"ﾌﾙｶﾞ", u"降るが", 2, 1}});
  engine_.KanaAttribute[engine_.KanaStopTbl[1] + 1] |= 0x10;  // ﾒ typed in a fixed mode
  EXPECT_EQ((std::vector<bool>{false, false, true}), Run()) << "a digit in the stem; a protected character";
}

TEST_F(BunmyakuTest, WhatMakesAClauseNoTarget) {
  const struct {
    const char* what;
    std::vector<DWORD> ids;
    BYTE cat;
    short learned;
    int kind;
  } cases[] = {
      {"no mark", {}, 0, 0, 1},
      {"chosen by the field pass (0x10000)", {0x10005}, 0, 0, 2},
      {"a formal-noun replacement (0x500000)", {0x500002}, 0, 0, 2},
      {"a kind-2 rule id", {0x300007}, 0, 0, 2},
      {"a kind-2 rule id with 0x20000000", {0x20300007}, 0, 0, 1},
      {"a candidate exchanged by a search (0x80000000) only", {0x80000000}, 0, 0, 1},
      {"settled by the co-occurrence selection", {}, 1, 0, 2},
      {"a candidate from learning", {}, 0, 0x100, 2},
  };
  for (const auto& c : cases) {
    Clauses({{u"ｱﾒ", u"雨", -1, -1, {{13, ctxtest::kNoun13}}, {}, c.ids}, {u"ﾌﾙ", u"降る"}});
    engine_.CatStatetbl[0] = c.cat;
    engine_.bunGakuTbl[0] = c.learned;
    Focus(0);
    EXPECT_EQ(c.kind, B().m_apParInfo[0]->nParKind) << c.what;
    engine_.CatStatetbl[0] = 0;
    engine_.bunGakuTbl[0] = 0;
  }
  // A word of a grammar style is no target while that style is in force.
  Clauses({{u"ｱﾒ", u"雨", -1, -1, {{13, ctxtest::kNoun13}, {7, 0x80}}}, {u"ﾌﾙ", u"降る"}});
  Focus(0);
  EXPECT_EQ(1, B().m_apParInfo[0]->nParKind);
  engine_.ExpressionStyle = 0x1000;
  Focus(0);
  EXPECT_EQ(2, B().m_apParInfo[0]->nParKind);
}

TEST_F(BunmyakuTest, TheRecordsAroundASingleClause) {
  Clauses({{u"ｱﾒ", u"雨"}});
  Focus(0);
  CBunmyaku& b = B();
  EXPECT_EQ(0x131B, b.m_apParInfo[0]->wChkDone);
  EXPECT_EQ(0, b.m_apParInfo[5]->wChkDone) << "no clause after it";
  EXPECT_EQ(nullptr, b.BunGetNextParInfo(b.m_apParInfo[0]));
  EXPECT_EQ(0, b.m_apParInfo[1]->wChkDone) << "no committed clause: empty";
  EXPECT_EQ(nullptr, b.BunGetPrevParInfo(b.m_apParInfo[0]));
}

TEST_F(BunmyakuTest, TheRecordsMoveWithTheCurrentClauseAndReachIntoTheCommittedClauses) {
  Committed({{u"ｷﾉｳ", u"昨日"}, {u"ﾊ", u"は"}});
  Clauses({{u"ｱﾒ", u"雨"}, {u"ﾌﾙ", u"降る"}, {u"ｿﾗ", u"空"}});
  Focus(2);
  CBunmyaku& b = B();
  EXPECT_EQ(2, b.m_nConfParNum);
  struct Want {
    int pos, kind;
    std::u16string notation;
  };
  const Want want[] = {{2, 1, u"空"}, {1, 1, u"降る"}, {0, 1, u"雨"}, {1, 3, u"は"}, {0, 3, u"昨日"}};
  for (int i = 0; i < 5; ++i) {
    const BUN_PAR_INFO& r = *b.m_apParInfo[i];
    EXPECT_EQ(want[i].pos, r.nParPos) << "record " << i;
    EXPECT_EQ(want[i].kind, r.nParKind) << "record " << i;
    EXPECT_EQ(want[i].notation,
              std::u16string(reinterpret_cast<const char16_t*>(r.pucParHyoki), r.nParHyokiLen / 2))
        << "record " << i;
  }
  EXPECT_EQ(b.m_apParInfo[1], b.BunGetNextParInfo(b.m_apParInfo[2]));
  EXPECT_EQ(nullptr, b.BunGetPrevParInfo(b.m_apParInfo[4]));

  // Without the committed tables, the records before the conversion are
  // empty.
  engine_.PreKakuFlg = 0;
  Focus(1);
  EXPECT_EQ(0, b.m_nConfParNum);
  EXPECT_EQ(0, b.m_apParInfo[2]->wChkDone);
  EXPECT_EQ(nullptr, b.BunGetPrevParInfo(b.m_apParInfo[1]));
}

TEST_F(BunmyakuTest, AReadingInAFieldCancelListIsFlagged) {
  Clauses({{u"ABC", u"ABC"}, {u"ﾌﾙ", u"降る"}});
  ASSERT_EQ(1, B().BunInitPointer());
  BUN_CANCEL_PACK& pack = B().m_pBunLearn->pack[0];
  std::memcpy(pack.aucCancelYomi, "xyabc", 5);  // entries "xy" and "abc"
  pack.anCancelPos[1] = 2;
  pack.anCancelPos[2] = 5;
  pack.nCancelNum = 2;
  Focus(0);
  EXPECT_EQ(0, B().m_apParInfo[0]->wParFlags & 0x0100) << "letters compared without their case";
  EXPECT_NE(0, B().m_apParInfo[0]->wParFlags & 0x0008) << "not in the enumeration list";
  EXPECT_NE(0, B().m_apParInfo[5]->wParFlags & 0x0100);
}

TEST_F(BunmyakuTest, TheStemOfTheDictionaryDiffersByAReadingAfterIt) {
  const BYTE kGa = 1, kShorter = 0x20;
  const struct {
    const char* what;
    std::u16string reading;
    int stem;
    BYTE code, flags;
    bool inUnit;  // the position after the lengthened stem lies inside a typed unit
    short want;
  } cases[] = {
      {"ｶﾞ and a full stop", u"ｱﾒｶﾞ｡", 2, kGa, 0, false, 2},
      {"ｶﾞ and a full stop inside a typed unit", u"ｱﾒｶﾞ｡", 2, kGa, 0, true, 0},
      {"ｶﾞ alone", u"ｱﾒｶﾞ", 2, kGa, 0, false, 2},
      {"ｶﾞﾜ", u"ｱﾒｶﾞﾜ", 2, kGa, 0, false, 0},
      {"ｶ, not ｶﾞ", u"ｱﾒｶ", 2, kGa, 0, false, 0},
      {"a shorter stem of three bytes", u"ｱﾒｶ", 3, kGa, kShorter, false, -2},
      {"a shorter stem of two bytes", u"ｱﾒ", 2, kGa, kShorter, false, 0},
      {"a shorter stem and a comma", u"ｱﾒｶ､", 3, kGa, kShorter, false, -2},
      {"a shorter stem and another byte", u"ｱﾒｶﾉ", 3, kGa, kShorter, false, 0},
      {"code 12 has no reading", u"ｱﾒｶﾞ", 2, 12, 0, false, 0},
  };
  for (const auto& c : cases) {
    Clause clause{c.reading, u"雨", c.stem, 1};
    clause.data = WordData().Stem(c.code, c.flags).Encode();
    Clauses({clause});
    if (c.inUnit) engine_.RomaAdjust[c.stem + 2] = -1;
    Focus(0);
    EXPECT_EQ(c.want, B().m_apParInfo[0]->nStemDifLen) << c.what;
    EXPECT_EQ(c.want != 0 ? 0x300 : 0x100, B().m_apParInfo[0]->nNmlSearch) << c.what;
  }
}

TEST_F(BunmyakuTest, APassKindSwitchedOffDoesNotRun) {
  Install();
  ThreeClauses();
  EXPECT_EQ(0, ctxtest::AllocatedEngine().m_wBunPassOff) << "an engine starts with every pass on";
  engine_.m_wBunPassOff = CBunmyaku::kPassHinsi | CBunmyaku::kPassDivide;
  EXPECT_EQ((std::vector<bool>{false, false, false}), Run());
  engine_.m_wBunPassOff = CBunmyaku::kPassDriver;
  EXPECT_EQ((std::vector<bool>{false, false, false}), Run()) << "the driver switched off visits no clause";
  engine_.m_wBunPassOff = 0;
  EXPECT_EQ((std::vector<bool>{true, true, true}), Run());
}

TEST_F(BunmyakuTest, ForgettingTheLearningDropsOnlyItsAreasUntilTheyAreMadeAgain) {
  CBunmyaku& b = B();
  ASSERT_EQ(1, b.BunInitPointer());
  EXPECT_EQ(1, b.m_bLearnSw);
  EXPECT_EQ(1, b.m_nRepState);
  b.m_pBunLearn->pack[2].nCancelNum = 1;
  const BUN_PAR_INFO* record = b.m_apParInfo[3];
  b.BunDeleteLearnMemory();
  EXPECT_EQ(nullptr, b.m_pBunLearn);
  EXPECT_EQ(nullptr, b.m_pBunyaData);
  EXPECT_EQ(0, b.m_bPointerReady);
  EXPECT_EQ(0, b.m_bLearnSw);
  EXPECT_EQ(0, b.m_nRepState);
  EXPECT_FALSE(b.IsActive());
  ASSERT_EQ(1, b.BunInitPointer());
  EXPECT_EQ(0, b.m_pBunLearn->pack[2].nCancelNum) << "made again, empty";
  EXPECT_EQ(record, b.m_apParInfo[3]) << "the other areas stay";
  EXPECT_EQ(1, b.m_bLearnSw);
}

}  // namespace
