// The accessors of the analysis tables: answers, candidates, words and
// positions by answer set, the word summary, morae and length classes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/analysis_reading_fixture.h"

namespace {

using quibtest::Yomi;

// The tests of this class set up answers by hand instead of running an analysis, so each one
// starts from the tables as the base fixture leaves them.
class AnalysisAccessTest : public quibtest::AnalysisReadingFixture {
 protected:
  // Takes the common base, so an entry of m_aAnsA or m_aAnsB and a row of m_pKhTbl can all be
  // passed. It sets four fields and leaves the part-of-speech bytes alone, so a test that depends
  // on those must clear them itself.
  static void Answer(CKohoCommon& a, int len, int stem, int gobi) {
    a.byState = KHSTATE_CLOSED;
    a.realln = static_cast<BYTE>(len);
    a.byStemEnd = static_cast<BYTE>(stem);
    a.byGobiEnd = static_cast<BYTE>(gobi);
  }
};

TEST_F(AnalysisAccessTest, AnswersAndCandidatesByAnswerSet) {
  EXPECT_EQ(&analysis_.m_AnsCur, analysis_.GetAns(ANS_CUR, 5)) << "the index is not used";
  EXPECT_EQ(&analysis_.m_aAnsA[1], analysis_.GetAns(ANS_A, 5)) << "slot 5 is of route 1";
  EXPECT_EQ(&analysis_.m_aAnsB[5], analysis_.GetAns(ANS_B, 5));
  EXPECT_EQ(nullptr, analysis_.GetAns(ANS_ROW, 5)) << "no row answer";
  EXPECT_EQ(0, analysis_.GetYomiLen(ANS_ROW, 5));
  // A row answer is indirect: m_nAnsRow holds the number of a row in m_pKhTbl, and until it is set
  // GetAns gives null and GetYomiLen gives 0.
  analysis_.m_nAnsRow[5] = 40;
  EXPECT_EQ(&analysis_.m_pKhTbl[40], analysis_.GetAns(ANS_ROW, 5));
  EXPECT_EQ(nullptr, analysis_.GetAns(ANS_B, 8)) << "no slot 8";
  EXPECT_EQ(nullptr, analysis_.GetAns(7, 0)) << "no set 7";
  EXPECT_EQ(nullptr, analysis_.GetTango(ANS_CAT1, 0));
  EXPECT_EQ(nullptr, analysis_.GetCat(ANS_SP, 0));

  // Candidates exist while their state byte is set, and only within the
  // set's count.
  analysis_.m_aKohoB[2][9].byState = KHSTATE_CLOSED;
  analysis_.m_pKhTbl[7].byState = KHSTATE_COMPLETE;
  // Row candidates also take two steps: candidate 31 of slot 2 names row 7, whose state was set
  // just above, so GetKoho answers &m_pKhTbl[7].
  analysis_.m_byKohoRow[2][31] = 7;
  analysis_.m_AnsSp.byState = KHSTATE_CLOSED;
  const struct {
    short set, i, k;
    const CKohoCommon* expected;
  } cases[] = {
      {ANS_B, 2, 9, &analysis_.m_aKohoB[2][9]},
      {ANS_B, 2, 8, nullptr},
      {ANS_B, 2, 10, nullptr},
      {ANS_ROW, 2, 31, &analysis_.m_pKhTbl[7]},
      {ANS_ROW, 2, 30, nullptr},
      {ANS_ROW, 2, 32, nullptr},
      {ANS_SP, 0, 0, &analysis_.m_AnsSp},
      {ANS_SP, 0, 1, nullptr},
      {ANS_CUR, 0, 4, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, analysis_.GetKoho(c.set, c.i, c.k))
        << "set " << c.set << " slot " << c.i << " candidate " << c.k;
  }
}

TEST_F(AnalysisAccessTest, PositionsAndLengthsOfTheThreeClausesOfASlot) {
  // A voiced mark is a code of its own, so ｶﾞｯｺｳﾆ takes six codes and the three clauses cover 4 +
  // 3 + 6 = 13 of the 15 codes.
  Reading(u"ﾜﾀｼﾊｷｮｳｶﾞｯｺｳﾆｲｸ");
  analysis_.m_nKnblst[0] = 0;
  analysis_.m_nKnblst[1] = 4;
  engine_.m_nSepAPos = 0;
  Answer(analysis_.m_aAnsA[1], 4, 3, 3);    // ﾜﾀｼﾊ
  Answer(analysis_.m_aAnsB[5], 3, 3, 3);    // ｷｮｳ
  Answer(analysis_.m_pKhTbl[33], 6, 5, 5);  // ｶﾞｯｺｳﾆ
  analysis_.m_nAnsRow[5] = 33;
  // Slot 5 starts its second clause at m_nKnblst[1] = 4. The third follows at 4 + 3 = 7 and ends
  // at 7 + 6 = 13.
  EXPECT_EQ(4, analysis_.GetYomiPos(ANS_B, 5));
  EXPECT_EQ(7, analysis_.GetYomiPos(ANS_ROW, 5));
  EXPECT_EQ(13, analysis_.GetYomiPos(ANS_END, 5));
  EXPECT_EQ(13, analysis_.GetYomiLen(ANS_SUM, 5));
  // Morae: ﾜﾀｼﾊ 4, ｷｮｳ 2, ｶﾞｯｺｳﾆ 5.
  EXPECT_EQ(2, analysis_.GetOnsetuLen(ANS_B, 5));
  EXPECT_EQ(11, analysis_.GetOnsetuLen(ANS_SUM, 5));
  EXPECT_EQ(yomi_.data() + 7, reinterpret_cast<const char*>(analysis_.GetYomiFrom(ANS_ROW, 5)));

  analysis_.SetYomiPos(ANS_ROW, 5, 2);
  EXPECT_EQ(7, analysis_.GetYomiPos(ANS_ROW, 5)) << "set 3 is not written";
  // Slot 5 writes entry 1 of m_nKnblst, the same entry its position was read from above.
  analysis_.SetYomiPos(ANS_B, 5, 1);
  EXPECT_EQ(1, analysis_.m_nKnblst[1]);
  // The start of the first clause is kept in the engine, not in the analysis tables.
  analysis_.SetYomiPos(ANS_A, 0, 9);
  EXPECT_EQ(9, engine_.m_nSepAPos);
  // The index plays no part for ANS_CUR: a position set with 0 is read back with 6.
  analysis_.SetYomiPos(ANS_CUR, 0, 3);
  EXPECT_EQ(3, analysis_.GetYomiPos(ANS_CUR, 6));
}

// A small ｬ or ｨ and a voiced mark join the code before, while ｯ counts by itself: ｷｬ, ｯ, ﾄ make
// 3. The long mark counts in ﾛｰﾏ and twice in ﾊﾟｰﾃｨｰ (ﾊﾟ, ｰ, ﾃｨ, ｰ), yet ﾛｰ alone gives 1.
TEST_F(AnalysisAccessTest, MoraeCountSmallKanaAndMarksWithTheCodeBefore) {
  const struct {
    std::u16string kana;
    short morae;
  } cases[] = {
      {u"ｷｬｯﾄ", 3}, {u"ﾛｰ", 1}, {u"ﾛｰﾏ", 3}, {u"ｶﾞｯｺｳ", 4}, {u"ﾊﾟｰﾃｨｰ", 4}, {u"", 0},
  };
  for (const auto& c : cases) {
    const std::string y = Yomi(c.kana);
    EXPECT_EQ(c.morae, CAnalysis::GetOnsetuLen(reinterpret_cast<const unsigned char*>(y.data()),
                                               static_cast<short>(y.size())))
        << y.size() << " codes";
  }
}

TEST_F(AnalysisAccessTest, MoraeBetweenTheEndsOfTwoAnswers) {
  Reading(u"ｶﾀｶﾅﾉﾖﾐ");
  analysis_.m_nKnblst[0] = 0;
  Answer(analysis_.m_aAnsB[0], 4, 4, 4);  // ｶﾀｶﾅ
  Answer(analysis_.m_aAnsB[1], 5, 4, 4);  // ｶﾀｶﾅﾉ
  Answer(analysis_.m_aAnsB[2], 4, 2, 2);  // ends with slot 0
  // The result is the first slot's end less the second's, in morae: 4 - 5 = -1. Slot 2 has a
  // shorter stem but the same total length as slot 0, so the stem does not enter into it.
  EXPECT_EQ(-1, analysis_.GetOnsetuDif(ANS_B, 0, 1));
  EXPECT_EQ(1, analysis_.GetOnsetuDif(ANS_B, 1, 0));
  EXPECT_EQ(0, analysis_.GetOnsetuDif(ANS_B, 0, 2)) << "ends at the same place";
}

TEST_F(AnalysisAccessTest, SuffixBitByReadingAndClass) {
  // An adjectival-noun suffix "ﾃｷ" (stem of two codes) attaches to the
  // clause before; "ﾃﾞｷ" does not.
  const struct {
    std::u16string kana;
    BYTE total;
  } cases[] = {{u"ﾃｷﾅ", 0x01}, {u"ﾃﾞｷﾅ", 0x00}};
  for (const auto& c : cases) {
    Reading(c.kana);
    analysis_.m_nKnblst[0] = 0;
    KHSUB& b = analysis_.m_aAnsB[0];
    b = KHSUB{};
    // Both cases use the same lengths, so only the codes differ: the two-code stem covers ﾃｷ in
    // the first and ﾃ with its voiced mark in the second.
    Answer(b, 3, 2, 2);
    b.abyHinsi[14] = 0x02;
    analysis_.SetTangoTotalHinInfo(ANS_B, 0);
    EXPECT_EQ(c.total, analysis_.m_aTangoB[0].byTotalHin & TOTALHIN_SETUBI)
        << yomi_.size() << " codes";
    EXPECT_EQ(0, analysis_.IsTotalHinMeisi(ANS_B, 0));
  }
  // A bare noun: noun bit and the bare-word bit; an adverb by class.
  Reading(u"ﾔﾏ");
  KHSUB& b = analysis_.m_aAnsB[0];
  b = KHSUB{};
  Answer(b, 2, 2, 2);
  b.abyHinsi[13] = 0x80;
  analysis_.SetTangoTotalHinInfo(ANS_B, 0);
  EXPECT_NE(0, analysis_.IsTotalHinMeisi(ANS_B, 0));
  EXPECT_EQ(0, analysis_.IsTotalHinHukusiT(ANS_B, 0));
  // The class moves from byte 13 to byte 14, and SetTangoTotalHinInfo has to run again before the
  // tests of the total see the change.
  b.abyHinsi[13] = 0;
  b.abyHinsi[14] = 0x80;
  analysis_.SetTangoTotalHinInfo(ANS_B, 0);
  EXPECT_EQ(1, analysis_.IsTotalHinHukusiT(ANS_B, 0)) << "adverb, bare";
  EXPECT_EQ(0, analysis_.IsTotalHinMeisi(ANS_B, 0));
}

TEST_F(AnalysisAccessTest, LengthClassOfAWordByItsNotation) {
  Reading(u"ﾔﾏﾀﾞ");
  KHSUB& b = analysis_.m_aAnsB[0];
  Answer(b, 3, 3, 3);  // three morae: a kana notation is of class (3 + 1) / 2
  TANGO_INF& word = analysis_.m_aTangoB[0];
  const struct {
    std::u16string notation;
    BYTE b13;
    short type;
  } cases[] = {
      {u"山田", 0, 2}, {u"", 0, 0},       {u"山田", 0x20, 0}, {u"お山", 0, 2},
      {u"山だ", 0, 1}, {u"やまだ", 0, 2}, {u"ヤマダ", 0, 2},
  };
  for (const auto& c : cases) {
    // Clearing the whole field keeps the tail of a longer notation from showing behind a shorter
    // one; without it the empty notation would still read 山田.
    std::memset(word.wzHyoki, 0, sizeof word.wzHyoki);
    std::memcpy(word.wzHyoki, c.notation.data(), c.notation.size() * sizeof(WCHAR));
    b.abyHinsi[13] = c.b13;
    EXPECT_EQ(c.type, analysis_.GetTangoLengthType(ANS_B, 0, nullptr))
        << c.notation.size() << " units, byte 13 " << int{c.b13};
  }
  // A notation given is used instead of the word's.
  EXPECT_EQ(3, analysis_.GetTangoLengthType(ANS_B, 0, u"山田川"));
}

TEST_F(AnalysisAccessTest, NotationLengthOfAWord) {
  Reading(u"ｱｲｼﾃ");
  KHSUB& b = analysis_.m_aAnsB[0];
  Answer(b, 4, 2, 2);
  // Four units are copied: the three of the notation and the terminating zero.
  std::memcpy(analysis_.m_aTangoB[0].wzHyoki, u"愛して", 4 * sizeof(WCHAR));
  EXPECT_EQ(1, analysis_.GetTangoHyokiLen(ANS_B, 0)) << "ｱｲ counts as one unit";
  // Only the stem end changes, from 2 to 3, and the count goes from 1 to all 3 units, so the
  // result depends on the reading split as well as on the notation.
  b.byStemEnd = 3;
  EXPECT_EQ(3, analysis_.GetTangoHyokiLen(ANS_B, 0));
  EXPECT_EQ(0, analysis_.GetTangoHyokiLen(ANS_ROW, 0)) << "no answer";
}

TEST(AnalysisAccessStatic, PartOfSpeechTestsAndReadingComparison) {
  BYTE vec[20] = {};
  vec[13] = 0x80;
  vec[12] = 0x40;
  EXPECT_FALSE(CAnalysis::IsHinJinmeiSei(vec));
  EXPECT_TRUE(CAnalysis::IsHinJinmeiMei(vec));
  EXPECT_TRUE(CAnalysis::IsHinJinmeiAll(vec));
  EXPECT_FALSE(CAnalysis::IsHinTimei(vec));
  EXPECT_TRUE(CAnalysis::IsHinKoyuAll(vec));
  // Byte 12 is unchanged here, so its bits count only while byte 13 has 0x80.
  vec[13] = 0x40;
  EXPECT_FALSE(CAnalysis::IsHinKoyuAll(vec)) << "not a proper noun";

  const unsigned char a[] = {0xB1, 0xB2, 0xB3}, b[] = {0xB1, 0xB4};
  // The first differing code decides, whatever the lengths: 0xB2 - 0xB4 = -2. Length matters only
  // when the shorter reading is a prefix of the longer.
  EXPECT_EQ(0xB2 - 0xB4, CAnalysis::MemCmp(a, 3, b, 2));
  EXPECT_EQ(1, CAnalysis::MemCmp(a, 2, a, 1)) << "the longer one after";
  EXPECT_EQ(0, CAnalysis::MemCmp(a, a, 3));
  EXPECT_EQ(0xB4 - 0xB2, CAnalysis::MemCmp(b, a, 2));
}

}  // namespace
