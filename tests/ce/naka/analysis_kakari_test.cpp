// The dependency tests of a candidate row, on rows made by the test: the
// rules on the stem, the ending and the first ancillary words, the clause
// before the phrase, and the companion test of rows sharing a stem end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_text.h"

namespace {

using quibtest::Yomi;

// A row: stem end S, inflection end I, length L, ancillary words n and
// bytes 13 and 15 of its vector.
struct RowSpec {
  int S, I, L, n;
  BYTE p13, p15;
};

class AnalysisKakariTest : public ::testing::Test {
 protected:
  AnalysisKakariTest() : analysis_(&engine_, nullptr, nullptr, nullptr) {
    analysis_.NakaInit();
    engine_.m_nSepKind = 1;
  }
  void SetUp() override { ASSERT_EQ(1, analysis_.NakaNewMemory()); }
  // Slot 1 over the reading with the given rows; the first is the current
  // row, and the union vector is theirs.
  void Phrase(const std::u16string& kana, const std::vector<RowSpec>& rows) {
    yomi_ = Yomi(kana);
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
    analysis_.m_nParaStep = 1;
    analysis_.ParaInit(0);
    analysis_.m_nKohoFirst = 0;
    analysis_.m_nKohoEnd = kKhTblSlotRows;
    std::memset(analysis_.m_byUnionHin, 0, sizeof analysis_.m_byUnionHin);
    for (size_t r = 0; r < rows.size(); ++r) {
      const RowSpec& s = rows[r];
      KHTBL& row = analysis_.m_pKhTbl[r];
      row.byState = KHSTATE_COMPLETE;
      row.byKind = s.p13 != 0 ? 0x80 : 0x20;
      row.byStemEnd = static_cast<BYTE>(s.S);
      row.byGobiEnd = static_cast<BYTE>(s.I);
      row.realln = static_cast<BYTE>(s.L);
      row.byFuzoCnt = static_cast<BYTE>(s.n);
      if (s.n > 0) row.abyFuzoEnd[0] = static_cast<BYTE>(s.L);
      row.abyHinsi[13] = s.p13;
      row.abyHinsi[15] = s.p15;
      analysis_.m_byUnionHin[13] |= s.p13;
      analysis_.m_byUnionHin[15] |= s.p15;
    }
    analysis_.m_nKohoCur = 0;
  }
  KHTBL& Current() { return analysis_.m_pKhTbl[0]; }

  CConvertEngine engine_{nullptr};
  CAnalysis analysis_;
  std::string yomi_;
};

TEST_F(AnalysisKakariTest, TheRulesOfTheRowDecide) {
  const struct {
    const char* name;
    std::u16string kana;
    RowSpec row;
    short level, cls;
    short pass;
  } cases[] = {
      {"a bare noun", u"ﾔﾏ", {2, 2, 2, 0, 0x80, 0}, 0, 3, 1},
      {"level 1, class 5: a word without ending", u"ﾔﾏ", {2, 2, 2, 0, 0x80, 0}, 1, 5, 0},
      {"level 1, another class", u"ﾔﾏ", {2, 2, 2, 0, 0x80, 0}, 1, 3, 1},
      {"a symbol word before a lone ｶ", u"ｶｯｺｶ", {3, 3, 4, 1, 0x04, 0}, 0, 3, 0},
      {"... but not before ｶﾗ", u"ｶｯｺｶﾗ", {3, 3, 5, 1, 0x04, 0}, 0, 3, 1},
      {"a noun before ｯﾃ", u"ﾔﾏｯﾃ", {2, 2, 4, 1, 0x80, 0}, 0, 3, 0},
      {"a noun before ﾉﾃﾞ", u"ﾔﾏﾉﾃﾞ", {2, 2, 4, 1, 0x80, 0}, 0, 3, 1},
      {"an ichidan verb before ﾆ", u"ﾐﾙﾆ", {1, 2, 3, 1, 0, 0x40}, 0, 3, 0},
      {"... but not before ﾆｬ", u"ﾐﾙﾆｬ", {1, 2, 4, 1, 0, 0x40}, 0, 3, 1},
      {"an adjective before ﾔ", u"ﾀｶﾔ", {2, 2, 3, 1, 0, 0x02}, 0, 3, 0},
      {"an adjective before ｶﾞ", u"ﾀｶｶﾞ", {2, 2, 4, 1, 0, 0x02}, 0, 3, 1},
  };
  for (const auto& c : cases) {
    Phrase(c.kana, {c.row});
    EXPECT_EQ(c.pass, analysis_.PassKakari(c.cls, c.level)) << c.name;
  }
}

TEST_F(AnalysisKakariTest, AVerbGoingOnWithAParticleIsAPredicateAfterAnObject) {
  // Level 1 follows an object or a complement; a verb there may go on with
  // a conjunctive particle (its last ancillary word's end class 0x21) and
  // still play the predicate class, or a noun of the same reading takes it.
  const struct {
    const char* name;
    std::u16string kana;
    RowSpec row;
    BYTE endClass;
  } cases[] = {
      {"a godan te form", u"ﾖﾝﾃﾞ", {1, 2, 4, 1, 0, 0x80}, 0x21},
      {"a godan te form after a geminate", u"ｶｯﾃ", {1, 2, 3, 1, 0, 0x80}, 0x21},
      {"an ichidan verb before ﾄ", u"ﾐﾙﾄ", {1, 2, 3, 1, 0, 0x40}, 0x21},
      {"a verb before an adnominal word", u"ﾖﾑﾖｳﾅ", {1, 2, 5, 1, 0, 0x80}, 0x41},
  };
  for (const auto& c : cases) {
    Phrase(c.kana, {c.row});
    Current().abyFuzoClass[0] = c.endClass;
    EXPECT_EQ(1, analysis_.PassKakari(6, 1)) << c.name;
    EXPECT_EQ(1, analysis_.PassKakari(6, 0)) << c.name << ", level 0";
  }
}

TEST_F(AnalysisKakariTest, ARowAfterAPrefixOrANumeralFailsEveryClass) {
  Phrase(u"ﾔﾏ", {{2, 2, 2, 0, 0x80, 0}});
  Current().bySettouCode = 0xF0;
  for (short cls = 0; cls < 16; ++cls) EXPECT_EQ(0, analysis_.PassKakari(cls, 0)) << cls;
}

TEST_F(AnalysisKakariTest, AMarkedRowFailsInEveryStyle) {
  for (short style : {0, 0x1000, 0x2000, 0x1008}) {
    engine_.ExpressionStyle = style;
    Phrase(u"ﾀｶﾔ", {{2, 2, 3, 1, 0, 0x02}});
    EXPECT_EQ(0, analysis_.PassKakari(3, 0)) << "style " << style;
    Phrase(u"ﾀｶｶﾞ", {{2, 2, 4, 1, 0, 0x02}});
    EXPECT_EQ(1, analysis_.PassKakari(3, 0)) << "style " << style;
  }
}

TEST_F(AnalysisKakariTest, AClauseThatAsksForANounNeedsItsEnding) {
  // A B answer of an attributive kind before a word of the symbol class.
  KHSUB& b = analysis_.m_aAnsB[0];
  const auto attributive = [&b] {
    b.Bytes()[42] = 0x02;
    b.Bytes()[33] = 0x04;
    b.Bytes()[29] = 0x04;
  };
  Phrase(u"ﾊﾅﾉﾃﾞ", {{2, 2, 4, 1, 0x04, 0}});
  EXPECT_EQ(1, analysis_.PassKakari(3, 0)) << "after any clause";
  attributive();
  EXPECT_EQ(0, analysis_.PassKakari(3, 0)) << "ﾉﾃﾞ cannot follow it";
  Phrase(u"ﾊﾅﾀﾞｯﾀ", {{2, 2, 5, 1, 0x04, 0}});
  EXPECT_EQ(1, analysis_.PassKakari(3, 0)) << "ﾀﾞ can";
}

TEST_F(AnalysisKakariTest, RowsSharingAStemEndAreTestedByTheirEnding) {
  const struct {
    const char* name;
    std::u16string kana;
    std::vector<RowSpec> rows;
    short pass;
  } cases[] = {
      {"an adjective before ﾔ", u"ｻﾑﾔ", {{2, 2, 3, 1, 0, 0x02}}, 0},
      {"... but ﾖｲﾔﾗ", u"ﾖｲﾔﾗ", {{2, 2, 4, 1, 0, 0x02}}, 1},
      {"an ichidan verb before ﾔ after nouns",
       u"ﾏﾂﾔ",
       {{2, 2, 3, 1, 0, 0x40}, {2, 2, 3, 1, 0x80, 0}},
       0},
      {"ﾅｶﾞ with ｿｳ where a verb ends too",
       u"ﾅｶﾞｿｳ",
       {{3, 3, 5, 1, 0, 0x02}, {3, 3, 5, 1, 0, 0x80}},
       0},
      {"... not before ﾅ", u"ﾅｶﾞｿｳﾅ", {{3, 3, 6, 1, 0, 0x02}, {3, 3, 6, 1, 0, 0x80}}, 1},
      {"... nor with only the adjective", u"ﾅｶﾞｿｳ", {{3, 3, 5, 1, 0, 0x02}}, 1},
      {"another stem with ｿｳ", u"ﾀｶｿｳ", {{2, 2, 4, 1, 0, 0x02}, {2, 2, 4, 1, 0, 0x80}}, 1},
  };
  for (const auto& c : cases) {
    Phrase(c.kana, c.rows);
    EXPECT_EQ(c.pass, analysis_.PassKakari2(0, 0)) << c.name;
  }
}

}  // namespace
