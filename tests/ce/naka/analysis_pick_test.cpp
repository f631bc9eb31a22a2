// The picker of a slot's answer over rows the test writes by hand and a
// small dictionary made by the test: the longest rows first, the shorter
// ones only after every longest one failed, the dictionary hit kept for a
// second pick, and the lookup filter a row asks for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/analysis_dic_fixture.h"

namespace {

using quibtest::Yomi;

class AnalysisPickTest : public quibtest::AnalysisDicFixture {
 protected:
  void SetUp() override {
    AnalysisDicFixture::SetUp();
    analysis_.NakaInit();
    ASSERT_EQ(1, analysis_.NakaNewMemory());
    engine_.m_nSepKind = 1;
  }
  // Slot 1 of route 0 over the reading, without rows.
  void Slot(const std::u16string& kana) {
    yomi_ = Yomi(kana);
    attr_.assign(yomi_.size() + 1, 0);
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_pYomiAtr = attr_.data();
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
    analysis_.m_nParaStep = 1;
    analysis_.ParaInit(0);
    analysis_.m_nKohoFirst = 0;
    analysis_.m_nKohoEnd = kKhTblSlotRows;
    next_ = 0;
  }
  // A complete row of kind `kind` over `len` codes whose word is the first
  // `stem` codes, with bytes 13 to 16 of its vector.
  short Row(int len, int stem, BYTE kind, BYTE h13, BYTE h14 = 0, BYTE h15 = 0, BYTE h16 = 0) {
    KHTBL& row = analysis_.m_pKhTbl[next_];
    row.byState = KHSTATE_COMPLETE;
    row.byKind = kind;
    row.realln = static_cast<BYTE>(len);
    row.byStemEnd = row.byGobiEnd = static_cast<BYTE>(stem);
    row.byParseEnd = static_cast<BYTE>(len);
    row.abyHinsi[13] = h13;
    row.abyHinsi[14] = h14;
    row.abyHinsi[15] = h15;
    row.abyHinsi[16] = h16;
    return next_++;
  }
  short Pick(short limit = 100) { return analysis_.PickHyoki(limit, analysis_.ParaKinshiSet(0)); }
  std::u16string Hit() const { return std::u16string(analysis_.m_wzHyoki, analysis_.m_nHyokiLen); }

  std::string yomi_;
  std::vector<unsigned char> attr_;
  short next_ = 0;
};

TEST_F(AnalysisPickTest, TheShorterRowsAreTriedOnlyAfterEveryLongestOneFailed) {
  struct Case {
    const char* name;
    bool longWordExists;
    short callKind;
    int expected;  // 0, 1: the five-code rows; 2: the three-code row; -1 none
  } cases[] = {
      {"no five-code word: the three-code row answers", false, 1, 2},
      {"a clause of fixed length never falls back", false, 3, -1},
      {"a five-code word: its row answers", true, 1, 0},  // registers it: keep last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.longWordExists) Register(u"ﾃｽﾄﾔﾏ", u"試験山");
    engine_.m_nSepKind = c.callKind;
    Slot(u"ﾃｽﾄﾔﾏ");
    const short rows[] = {Row(5, 5, 0x80, 0x80), Row(5, 5, 0x80, 0x40), Row(3, 3, 0x80, 0x80)};
    const short bare = Row(5, 5, 0x80, 0);  // no part of speech: never listed
    const short chosen = Pick();
    EXPECT_EQ(c.expected < 0 ? -1 : rows[c.expected], chosen);
    if (c.expected == 0) {
      EXPECT_EQ(u"試験山", Hit());
      ASSERT_EQ(2, analysis_.m_nKohoListCnt) << "both five-code rows, not the bare one";
      for (int i = 0; i < 2; ++i) EXPECT_NE(bare, analysis_.m_byKohoList[i]);
      EXPECT_EQ(3, analysis_.m_pKhTbl[rows[2]].realln) << "the shorter row is left alone";
    }
    if (c.expected == 2) {
      EXPECT_EQ(u"試験", Hit());
      EXPECT_EQ(0, analysis_.m_pKhTbl[rows[0]].realln) << "a failed row without ancillary "
                                                          "words is cleared on the way down";
      EXPECT_EQ(0, analysis_.m_pKhTbl[rows[1]].realln);
    }
  }
}

}  // namespace
