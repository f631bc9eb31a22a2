// The alternative-boundary rules over slots the test builds: the lookups
// of the boundary and word tables, the boundary answers of the second and
// the third slot, and the judgements that prune an alternative.
#include <gtest/gtest.h>

#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/sep_sel_slot_fixture.h"
#include "ce/naka/sep_spd_tables.h"

namespace {

class SepSpdTest : public quibtest::SepSelSlotFixture {
 protected:
  // Slot s over the reading: A answer a codes from 0, B answer b codes
  // (word end bStem), row answer row codes.
  void Build(const std::u16string& reading, int s, int a, int b, int row, int bStem = 0) {
    Reading(reading);
    Path(s, a, b, row, 0, bStem);
  }
  void Notation(TANGO_INF& word, const std::u16string& text) {
    for (std::size_t i = 0; i <= text.size(); ++i) word.wzHyoki[i] = i < text.size() ? text[i] : 0;
  }
};

TEST_F(SepSpdTest, TheBoundaryTableLookup) {
  struct Case {
    const char16_t* reading;
    int a, b, bStem, row;
    const unsigned char* table;
    short expected;
    const char* why;
  };
  const Case cases[] = {
      {u"ｱｶﾗｽﾈ", 1, 1, 0, 3, pucSepSpdUra2ChkData, 10, "ｶ|ﾗｽ across the boundary"},
      {u"ｱｶﾗｽﾞ", 1, 1, 0, 3, pucSepSpdUra2ChkData, 0, "ｶ|ﾗｽ never matches before ﾞ"},
      {u"ｱｶﾗｽｧ", 1, 1, 0, 3, pucSepSpdUra2ChkData, 0, "nor before a small kana"},
      {u"ｱﾀｸﾆ", 1, 1, 0, 2, pucSepSpdUra2ChkData, 0, "ﾀ|ｸﾆ stops the search before ﾀ|ｸ"},
      {u"ｱﾀｸﾏ", 1, 1, 0, 2, pucSepSpdUra2ChkData, 10, "ﾀ|ｸ"},
      {u"ｱﾀｸﾏ", 2, 0, 0, 2, pucSepSpdUra2ChkData, 0, "the codes before the bar are no B answer's"},
      {u"ｱｼｷﾘｶｴ", 1, 3, 0, 2, pucSepSpdUra2ChkData, 22, "other codes are answered as they are"},
      {u"ｱﾀｶﾛｳﾉ", 1, 4, 1, 1, pucSepSpdForceData, 1, "code 8 after a tail of 3"},
      {u"ｱﾀｶﾛｳﾉ", 1, 4, 2, 1, pucSepSpdForceData, 0, "code 8 after a tail of 2"},
  };
  for (const Case& c : cases) {
    Build(c.reading, 1, c.a, c.b, c.row, c.bStem);
    EXPECT_EQ(c.expected, analysis_.SepSpdRefTable(c.table, ANS_ROW, 1)) << c.why;
  }
}

TEST_F(SepSpdTest, CodeNineHoldsInsideTheComparedWord) {
  // |ｶﾏﾁ at the start of slot 2's row; the route's first row starts at the
  // same place, and the stretch must end inside its word.
  Reading(u"ｱｲｶﾏﾁﾆ");
  Path(0, 1, 1, 4);
  Path(2, 1, 1, 4);
  EXPECT_EQ(1, analysis_.SepSpdRefTable(pucSepSpdEraseData, ANS_ROW, 2));
  analysis_.m_pKhTbl[0].byStemEnd = 3;
  EXPECT_EQ(0, analysis_.SepSpdRefTable(pucSepSpdEraseData, ANS_ROW, 2));
  analysis_.m_nAnsRow[0] = -1;
  EXPECT_EQ(0, analysis_.SepSpdRefTable(pucSepSpdEraseData, ANS_ROW, 2)) << "no row to compare";
}

TEST_F(SepSpdTest, TheWordTableLookup) {
  struct Case {
    const char16_t* reading;
    const unsigned char* table;
    short expected;
  };
  const Case cases[] = {
      {u"ｼﾞｮｳｼﾞﾏ", pucSepSpdUra2MakeBData, 6},  // the longer entry stands first
      {u"ｼﾞｮｳｶ", pucSepSpdUra2MakeBData, 4},
      {u"ﾀﾞｲｶﾞｸ", pucSepSpdUra2MakeBData, 3},
      {u"ﾀﾞﾏ", pucSepSpdUra2MakeBData, 0},  // ﾀ before ﾞ is no match
      {u"ﾃﾞｱﾙ", pucSepSpdEraseWord, 4},
      {u"ﾃﾞｱ", pucSepSpdEraseWord, 0},  // the reading ends first
  };
  for (const Case& c : cases) {
    Reading(c.reading);
    EXPECT_EQ(c.expected, analysis_.SepSpdChkTable(c.table, 0)) << quibtest::Yomi(c.reading);
  }
  Reading(u"ｱﾃﾞｱﾙ");
  EXPECT_EQ(4, analysis_.SepSpdChkTable(pucSepSpdEraseWord, 1));
  EXPECT_EQ(0, analysis_.SepSpdChkTable(pucSepSpdEraseWord, 5)) << "past the reading";
}

TEST_F(SepSpdTest, TheSecondSlotsBoundary) {
  struct Case {
    const char16_t* reading;
    int a, b, bStem, row;
    short expected;
    const char* why;
  };
  const Case cases[] = {
      {u"ｱ12ｶｲﾆ", 1, 4, 2, 1, 22, "a number and ｶｲ: 20 + (length - 2)"},
      {u"ｱ12ｼﾞｮｳﾆ", 1, 6, 2, 1, 22, "a number and ｼﾞｮｳ: 20 + (length - 4)"},
      {u"ｱｼｷﾘｶｴ", 1, 3, 0, 2, 21, "ｷﾘ|ｶｴ 22 cuts two codes"},
      {u"ｱﾀｸﾏ", 1, 1, 0, 2, 10, "ﾀ|ｸ 10"},
      {u"ｱｺﾉﾋﾄﾆ", 1, 4, 0, 1, 22, "a clause starting with ｺﾉ"},
      {u"ｱｶｸﾁﾆ", 1, 3, 0, 1, 10, "a clause starting with ｶｸ"},
      {u"ｱ)ﾆ", 1, 1, 0, 1, 10, "a closing bracket"},
      {u"ｱﾔﾏﾆ", 1, 2, 0, 1, 0, "no rule: no alternative boundary"},
  };
  for (const Case& c : cases) {
    Build(c.reading, 1, c.a, c.b, c.row, c.bStem);
    EXPECT_EQ(c.expected, analysis_.SepSpdUra2Chk(0)) << c.why;
  }
  EXPECT_EQ(1, analysis_.m_nRouteSlot[1]) << "the route's slots are the ones judged";

  Build(u"ｱﾔﾏﾆ", 1, 1, 2, 1);
  analysis_.m_aAnsB[1].abyHinsi[7] = 0x01;
  EXPECT_EQ(10, analysis_.SepSpdUra2Chk(0)) << "a marked word lets its analysis decide";
  analysis_.m_aAnsB[1].abyHinsi[7] = 0;
  engine_.m_nFuzoPreLen = 3;
  EXPECT_EQ(0, analysis_.SepSpdUra2Chk(0)) << "the third clause starts inside the committed part";
  engine_.m_nFuzoPreLen = 2;
  EXPECT_EQ(10, analysis_.SepSpdUra2Chk(0)) << "the second clause starts before it";
  engine_.m_nFuzoPreLen = 0;
  engine_.HenMode = 1;
  EXPECT_EQ(10, analysis_.SepSpdUra2Chk(0)) << "compound-word conversion";
  EXPECT_EQ(10, analysis_.SepSpdUra2Make(2));
}

TEST_F(SepSpdTest, TheThirdSlotsBoundary) {
  // Slot 1 ｱ|ﾀﾞｲﾐ|ｼﾞ... (word ﾀﾞｲ), the third slot ｱ|ﾀﾞｲ|ﾐ...; slot 0's B
  // answer is ﾀﾞｲﾐ with a word of stem length 3 or 4.
  struct Case {
    const char16_t* reading;
    int mainStem;
    short expected;
    const char* why;
  };
  const Case cases[] = {
      {u"ｱﾀﾞｲﾐｼﾞｮｳ", 3, 23, "the same word: the word start ﾀﾞｲ gives the boundary"},
      {u"ｱﾀﾞｲﾐｼﾞｮｳ", 4, 10, "another word in the main slot"},
      {u"ｱﾀﾞｲﾉｼﾞｮｳ", 3, 10, "slot 1's clause ends in ﾉ"},
  };
  for (const Case& c : cases) {
    Reading(c.reading);
    Path(0, 1, 4, 2, 0, c.mainStem);
    Path(1, 1, 4, 2, 0, 3);
    Path(2, 1, 3, 3);
    EXPECT_EQ(c.expected, analysis_.SepSpdUra2Make(2)) << c.why;
  }
  Reading(u"ｱﾔﾏﾆﾊｲﾙ");
  Path(1, 1, 3, 3);
  Path(2, 1, 2, 2);
  EXPECT_EQ(22, analysis_.SepSpdUra2Make(2)) << "ﾆ|ﾊｲ 21: slot 1's clause less one code";
  engine_.m_nFuzoPreLen = 4;
  EXPECT_EQ(0, analysis_.SepSpdUra2Make(2)) << "slot 1's row starts inside the committed part";
}

TEST_F(SepSpdTest, AParticleAfterAKana) {
  struct Case {
    const char16_t* reading;
    int a, aStem;
    short expected;
  };
  const Case cases[] = {
      {u"ﾉﾔﾏ", 0, 0, 1},     // at the reading's start
      {u"1ﾉﾔﾏ", 1, 0, 1},    // after a digit
      {u"ﾔﾏﾉﾎ", 2, 0, 0},    // after a bare word
      {u"ﾔﾏｦﾄ", 3, 2, 1},    // after ｦ
      {u"ﾔﾏﾊﾄ", 3, 2, 0},    // after ﾊ, a tail of one
      {u"ﾔﾏﾊﾊﾄ", 4, 2, 1},   // after ﾊ, a tail of two
      {u"ﾔﾏｶﾞ", 2, 0, 0},    // no particle
  };
  for (const Case& c : cases) {
    Reading(c.reading);
    Path(1, c.a, 1, 1, c.aStem);
    EXPECT_EQ(c.expected, analysis_.SepSpdCheckTatinaori(1)) << quibtest::Yomi(c.reading);
  }
}

TEST_F(SepSpdTest, WhetherAnAlternativeIsWorthAnalysing) {
  // Slot 0 ｱ|ﾔﾏﾉ|ﾎﾝ, slot 1 ｱ|ﾔﾏ|ﾉﾎﾝ.
  auto build = [this](const std::u16string& reading) {
    Reading(reading);
    Path(0, 1, 3, 2);
    Path(1, 1, 2, 3);
  };
  build(u"ｱﾔﾏﾉﾎﾝ");
  EXPECT_EQ(1, analysis_.SepSpdMain(1));
  analysis_.m_aAnsB[1] = {};
  EXPECT_EQ(0, analysis_.SepSpdMain(1)) << "the main slot has a B answer, the alternative none";
  EXPECT_EQ(0, analysis_.SepSpdMain(5)) << "route 1 has no clause";
  engine_.HenMode = 1;
  EXPECT_EQ(1, analysis_.SepSpdMain(1)) << "compound-word conversion builds everything";
  engine_.HenMode = 0;

  build(u"ｱﾔﾏﾃﾞｱﾙ");
  EXPECT_EQ(0, analysis_.SepSpdMain(1)) << "the alternative's third clause starts with ﾃﾞｱﾙ";
  build(u"ｱﾄｶﾞﾖﾘ");
  EXPECT_EQ(0, analysis_.SepSpdMain(1)) << "the main slot keeps the boundary ｶﾞ|ﾖﾘ";
  build(u"ｱﾔﾏﾃﾞｶﾗ");
  EXPECT_EQ(0, analysis_.SepSpdErase(1, pucSepSpdEraseData)) << "|ﾃﾞｶﾗ";
  EXPECT_EQ(1, analysis_.SepSpdErase(1, pucSepSpdEraseData2));
}

TEST_F(SepSpdTest, TheThirdSlotIsErasedAfterMi) {
  // Slot 1 ends its B answer with ﾐ, its row is the word ｶﾀ: the third
  // slot is dropped; another slot is judged by the table alone.
  Reading(u"ｱﾖﾐｶﾀﾆ");
  Path(1, 1, 2, 3);
  Path(2, 1, 1, 3);
  analysis_.m_pKhTbl[1].byStemEnd = 2;
  EXPECT_EQ(0, analysis_.SepSpdErase(2, pucSepSpdEraseData));
  EXPECT_EQ(1, analysis_.SepSpdErase(1, pucSepSpdEraseData));
  analysis_.m_aAnsB[1].bySettouCode = 1;
  EXPECT_EQ(1, analysis_.SepSpdErase(2, pucSepSpdEraseData)) << "slot 1 has a prefix";
}

TEST_F(SepSpdTest, TheReducedRuleCheck) {
  // Slot 0 ｱ|ﾔﾏﾆ|ｵｲﾃ, slot 1 ｱ|ﾔﾏ|ﾆｵｲﾃ.
  auto build = [this]() {
    Reading(u"ｱﾔﾏﾆｵｲﾃ");
    for (BYTE& b : analysis_.m_aHinVecRow[0]) b = 0;
    Path(0, 1, 3, 3, 0, 2);
    Path(1, 1, 2, 4);
  };
  build();
  EXPECT_EQ(1, analysis_.SepSpdCheck(1, 0)) << "ﾆ|ｵｲﾃ after a tail";
  build();
  analysis_.m_aHinVecRow[0][7] = 0x01;
  EXPECT_EQ(0, analysis_.SepSpdCheck(1, 0)) << "a marked third clause";
  build();
  analysis_.m_nAnsRow[0] = -1;
  EXPECT_EQ(0, analysis_.SepSpdCheck(1, 0)) << "no third clause";

  Reading(u"ｱﾔﾏﾉﾎﾝ");
  Path(0, 1, 3, 2, 0, 2);
  Path(1, 1, 2, 3);
  analysis_.m_aAnsB[0].byKakari = 1;
  EXPECT_EQ(1, analysis_.SepSpdCheck(1, 0)) << "dependency code 1";
  analysis_.m_aAnsB[0].abyHinsi[0] = 0x01;
  EXPECT_EQ(0, analysis_.SepSpdCheck(1, 0)) << "dependency code 1 with a modori length";
}

TEST_F(SepSpdTest, AnAlternativeThatCannotWin) {
  struct Case {
    const char16_t* reading;
    short expected;
    const char* why;
  };
  // Slot 0 ｱ|ﾔﾏX|..., slot 1 ｱ|ﾔﾏ|X....
  const Case cases[] = {
      {u"ｱﾔﾏﾆｵﾙ", 1, "the third clause starts with ﾆｵ"},
      {u"ｱﾔﾏﾉﾉｲﾁﾏﾁ", 0, "a third clause of the keep-whole table"},
      {u"ｱﾔﾏﾄｶｼ", 1, "ﾄｶ before neither ﾞ nor ｲ"},
      {u"ｱﾔﾏﾄｶﾞﾜ", 0, "ﾄｶﾞ"},
      {u"ｱﾔﾏﾀﾞﾆ", 0, "no rule"},
  };
  for (const Case& c : cases) {
    Reading(c.reading);
    Path(0, 1, 3, 2);
    Path(1, 1, 2, 3);
    EXPECT_EQ(c.expected, analysis_.SepSpdMake(1, 0)) << c.why;
  }
  Reading(u"ｱﾀｲｶｲﾆ");
  Path(0, 1, 2, 3);
  Path(1, 1, 4, 1);
  EXPECT_EQ(1, analysis_.SepSpdMake(1, 0)) << "slot 1 begins with ﾀｲ, as long as slot 0's clause";
}

}  // namespace
