// Phrase assembly over a small dictionary made by the test and the
// standard grammar set: the candidate rows of nouns, verb stems and their
// endings, adjectives, fixed forms and numerals after a prefix, and the
// limits of the lookup loop.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/analysis_dic_fixture.h"
#include "platform/mstring.h"

namespace {

using quibtest::Yomi;

class AnalysisParaTest : public quibtest::AnalysisDicFixture {
 protected:
  void SetUp() override {
    AnalysisDicFixture::SetUp();
    analysis_.NakaInit();
    ASSERT_EQ(1, analysis_.NakaNewMemory());
    engine_.m_nSepKind = 1;  // the whole reading
  }
  // Builds and settles slot 1 of route 0 at the start of the reading.
  void Phrase(const std::u16string& kana, unsigned char attr = 0) {
    Reading(kana, attr);
    EXPECT_EQ(1, analysis_.ParaMake());
  }
  // Only the rows of slot 1, as the lookup loop leaves them before the
  // picker prunes them.
  void Assemble(const std::u16string& kana) {
    Reading(kana, 0);
    analysis_.m_nMaxLen = static_cast<SHORT>(yomi_.size());
    analysis_.m_nKohoFirst = 0;
    analysis_.m_nKohoEnd = kKhTblSlotRows;
    EXPECT_EQ(1, analysis_.KaiBun());
  }
  void Reading(const std::u16string& kana, unsigned char attr) {
    yomi_ = Yomi(kana);
    attr_.assign(yomi_.size() + 1, attr);
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_pYomiAtr = attr_.data();
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
    analysis_.m_nParaStep = 1;
    analysis_.ParaInit(0);
    analysis_.m_nSettouCnt = 0;
    analysis_.m_AnlPac.pData1 = &sentinel_;
  }
  std::vector<KHTBL> Rows() const {
    std::vector<KHTBL> rows;
    for (int r = 0; r < kKhTblSlotRows; ++r) {
      if (analysis_.m_pKhTbl[r].byState != KHSTATE_FREE) rows.push_back(analysis_.m_pKhTbl[r]);
    }
    return rows;
  }

  std::string yomi_;
  std::vector<unsigned char> attr_;
  int sentinel_ = 0;
};

TEST_F(AnalysisParaTest, ANounIsOneCompleteRow) {
  Phrase(u"ﾔﾏ");
  const auto rows = Rows();
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(KHSTATE_COMPLETE, rows[0].byState);
  EXPECT_EQ(0x80, rows[0].byKind);
  EXPECT_EQ(2, rows[0].realln);
  EXPECT_EQ(2, rows[0].byStemEnd);
  EXPECT_NE(0, rows[0].abyHinsi[13] & 0x80) << "the noun's class";
}

TEST_F(AnalysisParaTest, AVerbStemRowAndTheRowOfItsParsedEnding) {
  Assemble(u"ｶｸ");
  const KHTBL* stem = nullptr;
  const KHTBL* inflected = nullptr;
  const auto rows = Rows();
  for (const KHTBL& row : rows) {
    if (row.byState == KHSTATE_STEM) stem = &row;
    if (row.byState == KHSTATE_COMPLETE && row.realln == 2) inflected = &row;
  }
  ASSERT_NE(nullptr, stem) << "a stem row whose ending is parsed next";
  EXPECT_EQ(0x20, stem->byKind);
  EXPECT_EQ(1, stem->byStemEnd);
  EXPECT_EQ(0x80, stem->abyHinsi[15]) << "godan, masked by the class";
  ASSERT_NE(nullptr, inflected) << "the conclusive ending";
  EXPECT_EQ(1, inflected->byStemEnd);
  EXPECT_EQ(2, inflected->byGobiEnd);
  EXPECT_NE(0, inflected->abyHinsi[15] & 0x80);
  EXPECT_EQ(inflected->abyHinsi[19], inflected->abyFuzoClass[0]);
}

TEST_F(AnalysisParaTest, AnAdjectiveIsACompleteWordAndAStem) {
  Phrase(u"ﾀｶｲ");
  bool complete = false, stem = false, inflected = false;
  for (const KHTBL& row : Rows()) {
    if (row.byKind == 0x80 && row.byStemEnd == 2) complete = true;
    if (row.byKind == 0x20 && row.byStemEnd == 2 && row.byGobiEnd == 2) stem = true;
    if (row.byKind == 0x20 && row.byGobiEnd == 3 && row.byState == KHSTATE_COMPLETE)
      inflected = true;
  }
  EXPECT_TRUE(complete);
  EXPECT_TRUE(stem);
  EXPECT_TRUE(inflected) << "ﾀｶ + the ending ｲ";
}

TEST_F(AnalysisParaTest, AFixedSpanMakesARowWithoutADictionaryRequest) {
  Phrase(u"ABC", 0x10);
  EXPECT_EQ(&sentinel_, analysis_.m_AnlPac.pData1) << "no request was sent";
  bool fixedWord = false;
  for (const KHTBL& row : Rows()) fixedWord = fixedWord || row.abyHinsi[13] == 0x40;
  EXPECT_TRUE(fixedWord) << "a word of the fixed-form class";
}

TEST_F(AnalysisParaTest, AfterTheNumeralPrefixOnlyTheNumeralIsARow) {
  Phrase(u"ﾀﾞｲｲﾁ");
  const auto rows = Rows();
  ASSERT_EQ(1u, rows.size()) << "ｲﾁ as a numeral, not as a noun";
  EXPECT_EQ(5, rows[0].bySettouCode) << "prefix ﾀﾞｲ";
  EXPECT_EQ(3, rows[0].bySettouLen);
  EXPECT_EQ(0x20, rows[0].abyHinsi[13]);
  EXPECT_EQ(5, rows[0].byStemEnd);
}

TEST_F(AnalysisParaTest, ANumeralThatIsTheWholeReadingEndsTheLookup) {
  // The numeral test turns the numeral mode on; the prefix test that
  // follows finds no prefix and must leave that mode, else the numeral
  // row is taken again and again.
  Phrase(u"ｲﾁ");
  EXPECT_EQ(0xF0, analysis_.m_nAffix & 0xF0) << "still in numeral mode";
  EXPECT_EQ(0, analysis_.m_nAffix & 0x0F) << "no prefix";
  EXPECT_EQ(2, analysis_.m_nSuusiLen);
}

TEST_F(AnalysisParaTest, AStretchOfThirtyThreeCodesStopsTheLookup) {
  const std::u16string kana(40, u'ｱ');
  for (bool comma : {false, true}) {
    yomi_ = Yomi(kana);
    attr_.assign(yomi_.size() + 1, 0);
    if (comma) {
      yomi_[33] = ',';
      attr_[33] = 0x20;
    }
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_pYomiAtr = attr_.data();
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
    analysis_.m_nParaStep = 1;
    analysis_.ParaInit(0);
    analysis_.m_nKohoFirst = 0;
    analysis_.m_nKohoEnd = kKhTblSlotRows;
    analysis_.m_nCurLen = 34;
    analysis_.m_szLookYomi[0] = 0;
    analysis_.YomiMake();
    // A span this long is never sent to the dictionaries; the one that
    // ends on a comma typed in alphabet mode is still looked at.
    EXPECT_EQ(comma ? 34 : 0, mstrlen(analysis_.m_szLookYomi)) << (comma ? "comma" : "plain");
    EXPECT_NE(0, analysis_.m_nParaStop);
  }
}

TEST_F(AnalysisParaTest, TheSlotIsAnsweredWithThePickedRowAndItsWord) {
  struct Case {
    const char16_t* kana;
    int length, stem;  // of the answer row
    const char16_t* notation;
  } cases[] = {
      {u"ﾔﾏ", 2, 2, u"山"},
      {u"ｶｸ", 2, 1, u"書"},
      {u"ﾀｶｲ", 3, 2, u"高"},
      {u"ﾃｽﾄﾔﾏ", 4, 3, u"試験"},  // the longest row: 試験 and the particle ﾔ
      {u"ﾔﾏﾃｽﾄ", 2, 2, u"山"},     // ﾃｽﾄ is the next clause's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Yomi(c.kana)));
    Phrase(c.kana);
    const short r = analysis_.m_nAnsRow[0];
    ASSERT_GE(r, 0);
    const KHTBL& row = analysis_.m_pKhTbl[r];
    EXPECT_EQ(c.length, row.realln);
    EXPECT_EQ(c.stem, row.byStemEnd);
    EXPECT_EQ(std::u16string(c.notation), std::u16string(analysis_.m_aTangoKh[0].wzHyoki));
    const BYTE* hit = analysis_.m_aHinVecRow[0];
    EXPECT_TRUE(hit[13] | hit[14] | hit[15] | hit[16]) << "the hit's part of speech";
    EXPECT_EQ(r, analysis_.m_byKohoRow[0][0]) << "the answer leads the slot's list";
  }
}

TEST_F(AnalysisParaTest, AnEmptyFourthSlotAtTheEndAnswersAtOnce) {
  yomi_ = Yomi(u"ﾔﾏ");
  analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
  analysis_.m_nYomiLen = 2;
  analysis_.m_nParaStep = 4;
  analysis_.m_nParaOfs = 2;
  analysis_.m_AnlPac.pData1 = &sentinel_;
  EXPECT_EQ(1, analysis_.ParaMake());
  EXPECT_EQ(&sentinel_, analysis_.m_AnlPac.pData1);
}

}  // namespace
