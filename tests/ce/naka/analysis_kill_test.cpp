// Candidate pruning on rows made by the test: ancillary tails that swallow
// the next word, codes that cannot start a word, commas, fixed-length
// clauses, the restart position, numerals with their counters and a style
// rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

namespace {

std::string Yomi(const std::u16string& kana) {
  std::string out;
  for (char16_t c : kana) out += static_cast<char>(c >= 0xFF61 ? c - 0xFF61 + 0xA1 : c);
  return out;
}

class AnalysisKillTest : public ::testing::Test {
 protected:
  AnalysisKillTest() : analysis_(&engine_, nullptr, nullptr, nullptr) {
    analysis_.NakaInit();
    engine_.m_nSepKind = 1;
  }
  void Reading(const std::u16string& kana) {
    yomi_ = Yomi(kana);
    attr_.assign(yomi_.size() + 1, 0);
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_pYomiAtr = attr_.data();
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
  }
  // A noun of `stem` codes followed by ancillary words ending at `ends`
  // (oldest first).
  static KHTBL Noun(int stem, std::vector<int> ends) {
    KHTBL row{};
    row.byState = KHSTATE_COMPLETE;
    row.byKind = 0x80;
    row.byStemEnd = row.byGobiEnd = static_cast<BYTE>(stem);
    row.abyHinsi[13] = 0x80;
    row.byFuzoCnt = static_cast<BYTE>(ends.size());
    for (size_t k = 0; k < ends.size(); ++k) {
      row.abyFuzoEnd[ends.size() - 1 - k] = static_cast<BYTE>(ends[k]);
      row.abyFuzoClass[ends.size() - 1 - k] = 0x01;
    }
    row.realln = static_cast<BYTE>(ends.empty() ? stem : ends.back());
    return row;
  }
  // A counter after a numeral prefix (index) and a numeral of n codes.
  static KHTBL Counter(int prefix, int prefixLen, int n, int stem) {
    KHTBL row{};
    row.byState = KHSTATE_COMPLETE;
    row.byKind = 0x80;
    row.bySettouCode = static_cast<BYTE>(0xF0 | prefix);
    row.bySettouLen = static_cast<BYTE>(prefixLen);
    row.bySuusiLen = static_cast<BYTE>(n);
    row.byStemEnd = row.byGobiEnd = row.realln = static_cast<BYTE>(stem);
    row.abyHinsi[13] = 0x04;
    return row;
  }

  CConvertEngine engine_{nullptr};
  CAnalysis analysis_;
  std::string yomi_;
  std::vector<unsigned char> attr_;
};

TEST_F(AnalysisKillTest, RowsAreShortenedOrKeptByTheReadingAroundThem) {
  const struct {
    const char* name;
    std::u16string reading;
    std::vector<int> ends;
    int len;  // after pruning; 0 cleared
  } cases[] = {
      {"a tail that swallows the next word is cut to ﾆ", u"ﾔﾏﾆｼﾀｶﾞ", {3, 4, 5, 7}, 3},
      {"ｯ cannot start a word", u"ﾔﾏﾉｯﾀ", {3}, 2},
      {"but ｯｽ goes on", u"ﾔﾏﾉｯｽ", {3}, 3},
      {"ﾝ cannot start a word", u"ﾔﾏﾉﾝ", {3}, 2},
      {"one comma ends the row", u"ﾔﾏ,", {3}, 3},
      {"two commas lose one", u"ﾔﾏ,,", {3, 4}, 3},
      {"a bare noun", u"ﾔﾏ", {}, 2},
  };
  for (const auto& c : cases) {
    Reading(c.reading);
    KHTBL row = Noun(2, c.ends);
    analysis_.KillKoho(&row);
    EXPECT_EQ(c.len, row.realln) << c.name;
    EXPECT_EQ(c.len == 0, row.byState == KHSTATE_FREE) << c.name;
  }
}

TEST_F(AnalysisKillTest, AClauseOfFixedLengthKeepsOnlyRowsOfTheWholeReading) {
  engine_.m_nSepKind = 3;
  Reading(u"ﾔﾏﾉ");
  KHTBL shorter = Noun(2, {});
  analysis_.KillKoho(&shorter);
  EXPECT_EQ(KHSTATE_FREE, shorter.byState);
  KHTBL whole = Noun(2, {3});
  analysis_.KillKoho(&whole);
  EXPECT_EQ(3, whole.realln);
}

TEST_F(AnalysisKillTest, ARowCrossingTheRestartPositionStopsBeforeAWordThatCannotJoin) {
  engine_.m_nFuzoPreLen = 2;
  const struct {
    const char* name;
    std::u16string reading;
    int len;
  } cases[] = {
      {"into ﾄｺﾛ", u"ﾔﾏﾄｺﾛ", 2},
      {"into ｼﾀ", u"ﾔﾏｼﾀ", 2},
      {"ｼﾀｲ survives", u"ﾔﾏｼﾀｲ", 5},
      {"a word that may join", u"ﾔﾏﾉ", 3},
  };
  for (const auto& c : cases) {
    Reading(c.reading);
    KHTBL row = Noun(2, {static_cast<int>(yomi_.size())});
    analysis_.KillKoho(&row);
    EXPECT_EQ(c.len, row.realln) << c.name;
  }
  // A row that ends before the restart position is cleared.
  Reading(u"ﾔﾏﾉ");
  KHTBL row = Noun(1, {});
  analysis_.KillKoho(&row);
  EXPECT_EQ(KHSTATE_FREE, row.byState);
}

TEST_F(AnalysisKillTest, CountersAfterEraAndNumeralPrefixes) {
  const struct {
    const char* name;
    std::u16string reading;
    int prefix, prefixLen, n;
    bool kept;
  } cases[] = {
      {"ﾍｲｾｲ, a numeral and ﾈﾝ", u"ﾍｲｾｲｼﾞｭｳﾈﾝ", 6, 4, 4, true},
      {"ﾍｲｾｲ, a numeral and ﾆﾁ", u"ﾍｲｾｲｼﾞｭｳﾆﾁ", 6, 4, 4, false},
      {"ﾏﾝ ... ｻｲ", u"ﾏﾝｲﾁｻｲ", 7, 2, 2, true},
      {"ﾏﾝ ... ﾈﾝｶﾝ", u"ﾏﾝｲﾁﾈﾝｶﾝ", 7, 2, 2, true},
      {"ﾏﾝ ... ｼｭｳﾈﾝ", u"ﾏﾝｲﾁｼｭｳﾈﾝ", 7, 2, 2, true},
      {"ﾏﾝ ... ｶｹﾞﾂ", u"ﾏﾝｲﾁｶｹﾞﾂ", 7, 2, 2, true},
      {"ﾏﾝ ... ﾆﾁ", u"ﾏﾝｲﾁﾆﾁ", 7, 2, 2, true},
      {"ﾏﾝ ... ｶ", u"ﾏﾝｲﾁｶ", 7, 2, 2, true},
      {"ﾏﾝ ... ﾆﾝ", u"ﾏﾝｲﾁﾆﾝ", 7, 2, 2, false},
      {"ﾏﾝ ... ﾈ", u"ﾏﾝｲﾁﾈ", 7, 2, 2, false},
      {"ﾋﾄﾂﾒ", u"ﾋﾄﾂﾒ", 0, 0, 2, false},
      {"ﾐｯﾂﾒ", u"ﾐｯﾂﾒ", 0, 0, 3, true},
  };
  for (const auto& c : cases) {
    Reading(c.reading);
    KHTBL row = Counter(c.prefix, c.prefixLen, c.n, static_cast<int>(yomi_.size()));
    EXPECT_EQ(c.kept ? 0 : 1, analysis_.KillKohoSusi(0, &row)) << c.name;
    analysis_.KillKoho(&row);
    EXPECT_EQ(c.kept, row.byState != KHSTATE_FREE) << c.name;
  }
}

TEST_F(AnalysisKillTest, RulesOfTheTwoLastRegionalStylesNeedTheirStyle) {
  Reading(u"ｿｳｽﾍﾞ");
  for (auto c :
       {std::make_pair<short, short>(0x1080, 1), std::make_pair<short, short>(0x1008, 0)}) {
    engine_.ExpressionStyle = c.first;
    KHTBL row = Noun(1, {5});
    row.abyHinsi[13] = 0;
    row.abyHinsi[15] = 0x80;
    EXPECT_EQ(c.second, analysis_.KillKohoHanasiFz(&row, 0)) << "style " << c.first;
  }
  KHTBL row = Noun(2, {});
  EXPECT_EQ(0, analysis_.KillKohoBungoKatu(&row, 0));
}

TEST_F(AnalysisKillTest, DroppingAWordRestoresTheStateBeforeIt) {
  Reading(u"ﾔﾏｶﾞﾓ");
  KHTBL row = Noun(2, {4, 5});
  row.abyHinsi[17] = 0x11;      // after ﾓ
  row.abyPrevState[0] = 0x22;   // after ｶﾞ
  row.abyPrevState2[0] = 0x33;  // before ｶﾞ
  analysis_.DropFuzo(&row, 1);
  EXPECT_EQ(1, row.byFuzoCnt);
  EXPECT_EQ(4, row.realln);
  EXPECT_EQ(4, row.abyFuzoEnd[0]);
  EXPECT_EQ(0, row.abyFuzoEnd[1]);
  EXPECT_EQ(0x22, row.abyHinsi[17]);
  EXPECT_EQ(0x33, row.abyPrevState[0]);
  analysis_.DropFuzo(&row, 1);
  EXPECT_EQ(2, row.realln) << "the inflection end";
}

}  // namespace
