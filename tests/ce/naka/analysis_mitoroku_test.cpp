// Unregistered words, personal names and postal codes around phrase
// assembly: the stretch of an unregistered word and where a clause break
// is likely, the re-reading of a name clause over a dictionary made by the
// test, and the postal answers that are left alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/analysis_dic_fixture.h"

namespace {

using quibtest::Yomi;

constexpr DWORD kFamilyName = 2;
constexpr WORD kNoMark = 0xFFFF;

class AnalysisMitorokuTest : public quibtest::AnalysisDicFixture {
 protected:
  void SetUp() override {
    AnalysisDicFixture::SetUp();
    Register(u"ﾓﾘ", u"森", kFamilyName);
    analysis_.NakaInit();
    ASSERT_EQ(1, analysis_.NakaNewMemory());
  }
  // The reading; marks say where a typed unit ends (all of them, or the
  // positions given).
  void Reading(const std::u16string& kana, const std::vector<int>& marked = {}) {
    yomi_ = Yomi(kana);
    attr_.assign(yomi_.size() + 1, 0);
    marks_.assign(yomi_.size() + 1, marked.empty() ? WORD{0} : kNoMark);
    for (int m : marked) marks_[m] = 0;
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_pYomiAtr = attr_.data();
    analysis_.m_pYomiMark = marks_.data();
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
  }

  std::string yomi_;
  std::vector<unsigned char> attr_;
  std::vector<WORD> marks_;
};

TEST_F(AnalysisMitorokuTest, AnUnregisteredStretchIsScannedToThirtyOneAndCutAtAMark) {
  const std::u16string forty(40, u'ｱ');
  const struct {
    const char* name;
    short kind;
    std::vector<int> marks;
    short expected;
  } cases[] = {
      {"while typing the stretch may still grow", 0, {}, -1},
      {"the whole reading: cut back to 32, marked", 1, {}, 32},
      {"cut back to the nearest mark below 32", 1, {20, 35}, 20},
      {"call kind 3 takes the whole reading, cut at a mark", 3, {10, 30}, 30},
  };
  for (const auto& c : cases) {
    Reading(forty, c.marks);
    engine_.m_nSepKind = c.kind;
    analysis_.m_nMitorokuPos = 0;
    EXPECT_EQ(c.expected, analysis_.ParaMitoroku()) << c.name;
  }
}

TEST_F(AnalysisMitorokuTest, AStretchBeforeTheRestartPositionReachesIt) {
  Reading(u"ﾔﾏﾉﾎﾞﾙ");
  engine_.m_nFuzoPreLen = 5;
  analysis_.m_nMitorokuPos = 2;
  EXPECT_EQ(3, analysis_.ParaMitoroku());
}

TEST_F(AnalysisMitorokuTest, TheStretchKeepsToOneRunOfAttributes) {
  engine_.m_nSepKind = 1;
  Reading(u"ｱｲｳｴ");
  attr_[2] = attr_[3] = 0x20;  // typed in alphabet mode from the third code
  analysis_.m_nMitorokuPos = 0;
  EXPECT_EQ(2, analysis_.ParaMitoroku());
  // After a fixed-form code the attributes may change.
  attr_[0] = attr_[1] = 0x10;
  EXPECT_EQ(4, analysis_.ParaMitoroku());
  // A closing symbol at the end of the run is not part of the word (the
  // next-candidate run takes the whole reading).
  engine_.m_nSepKind = 2;
  Reading(u"ｱｲ)");
  EXPECT_EQ(2, analysis_.ParaMitoroku());
}

TEST_F(AnalysisMitorokuTest, WhereAClauseBreakIsLikely) {
  engine_.m_nSepKind = 1;
  // Each reading holds two syllables over `count` codes.
  const struct {
    const char* name;
    std::u16string kana;
    short count, expected;
  } cases[] = {
      {"ｦ before an ordinary kana", u"ｦｱ", 2, 3},
      {"ｦ before a comma", u"ｦ,", 2, 2},
      {"ｦ before a long mark", u"ｦｰ", 2, 2},
      {"a symbol at the position breaks there", u"(ｱ", 2, 3},
      {"ｶ with a voiced mark looks past the mark", u"ｶﾞ､", 3, 2},
      {"ｶ with a voiced mark before a kana", u"ｶﾞｱ", 3, 3},
  };
  for (const auto& c : cases) {
    Reading(c.kana);
    EXPECT_EQ(c.expected, analysis_.OnsetuCheck(0, c.count)) << c.name;
  }
}

// A B answer read as a given name whose reading the dictionary holds as a
// family name, and a given name after it: the pair is one personal name.
TEST_F(AnalysisMitorokuTest, TwoAnswersAreReadAsFamilyAndGivenName) {
  Reading(u"ﾓﾘﾀﾛｳ");
  analysis_.m_nKnblst[0] = 0;
  KHSUB& b = analysis_.m_aAnsB[0];
  b.byState = KHSTATE_CLOSED;
  b.realln = b.byStemEnd = b.byGobiEnd = 2;
  b.abyHinsi[12] = 0x40;  // read as a given name
  b.abyHinsi[13] = 0x80;
  analysis_.m_nAnsRow[0] = 3;
  KHTBL& row = analysis_.m_pKhTbl[3];
  row.byState = KHSTATE_COMPLETE;
  row.realln = row.byStemEnd = row.byGobiEnd = 3;
  analysis_.m_aHinVecRow[0][12] = 0x40;
  analysis_.m_aHinVecRow[0][13] = 0x80;
  analysis_.m_nSlotValid[0] = 1;
  analysis_.m_nJinmeiSel = 0;
  EXPECT_EQ(1, analysis_.ParaChgJinmei(0));
  EXPECT_EQ(std::u16string(u"森"), std::u16string(analysis_.m_aTangoB[0].wzHyoki));
  EXPECT_NE(0, b.abyHinsi[12] & 0x80) << "now the family name";
  EXPECT_NE(0, analysis_.m_aHinVecRow[0][12] & 0x40) << "the given name stays";

  // Already a family name: not looked up again.
  std::memcpy(analysis_.m_szLookYomi, "sentinel", 9);
  analysis_.ParaChgJinmeiMae(0, 0, 0x80);
  EXPECT_STREQ("sentinel", reinterpret_cast<const char*>(analysis_.m_szLookYomi));

  // No name class at all: nothing to do.
  b.abyHinsi[12] = 0;
  EXPECT_EQ(0, analysis_.ParaChgJinmei(0));
}

TEST_F(AnalysisMitorokuTest, PostalAnswersOfTheFirstLearnedRegionAreLeftAlone) {
  Reading(u"1000001");
  analysis_.m_nKnblst[0] = 0;
  analysis_.m_nAnsRow[0] = 3;
  KHTBL& row = analysis_.m_pKhTbl[3];
  row.byState = KHSTATE_COMPLETE;
  row.realln = row.byStemEnd = row.byGobiEnd = 7;
  analysis_.m_aHinVecRow[0][1] = 0x10;  // a postal entry of region 5
  analysis_.m_aHinVecRow[0][2] = 5;
  analysis_.m_nPostalFreq[0] = 5;
  analysis_.m_nPostalFreq[1] = 9;
  std::memcpy(analysis_.m_szLookYomi, "sentinel", 9);
  analysis_.ParaChgPostal();
  EXPECT_STREQ("sentinel", reinterpret_cast<const char*>(analysis_.m_szLookYomi));
  // Another region: looked up; the dictionaries hold no postal entries, so
  // the answer stays as it was.
  analysis_.m_nPostalFreq[0] = 9;
  analysis_.ParaChgPostal();
  EXPECT_STREQ("1000001", reinterpret_cast<const char*>(analysis_.m_szLookYomi));
  EXPECT_EQ(5, analysis_.m_aHinVecRow[0][2]);
}

}  // namespace
