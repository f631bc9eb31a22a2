// The output of a clause joined to the committed clause in front of the
// reading, and the learned table of such joins: what a join records, how
// it is learned and found again, and the table's limits.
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

const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

class SepFuzoOutTest : public ::testing::Test {
 protected:
  SepFuzoOutTest() : an_(&engine_, nullptr, nullptr, nullptr) {
    EXPECT_EQ(1, an_.NakaNewMemory());
    an_.NakaInit();
    an_.InitFuzoOut();
  }
  void Reading(const std::u16string& kana) {
    yomi_ = Yomi(kana);
    an_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    an_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
  }
  // The engine's join record of a committed clause `pre` and the new codes
  // joined to it, then the word that followed.
  void Join(const std::u16string& pre, const std::u16string& joined,
            const std::u16string& next = u"") {
    const std::string all = Yomi(pre + joined + next);
    std::memset(engine_.LastSaveYomi, 0, sizeof engine_.LastSaveYomi);
    std::memcpy(engine_.LastSaveYomi, all.data(), all.size());
    engine_.LastSaveYomiLen = static_cast<short>(Yomi(pre + joined).size());
    engine_.m_nFuzoNewLen = static_cast<short>(Yomi(joined).size());
    engine_.m_nFuzoNextLen = static_cast<short>(Yomi(next).size());
    an_.SetFuzoOut();
  }
  static KHTBL Row(int len, int stem = 0) {
    KHTBL row{};
    row.byState = KHSTATE_COMPLETE;
    row.realln = static_cast<BYTE>(len);
    row.byStemEnd = static_cast<BYTE>(stem);
    return row;
  }

  CConvertEngine engine_{nullptr};
  CAnalysis an_;
  std::string yomi_;
};

TEST_F(SepFuzoOutTest, BoundedCopiesAndComparisons) {
  EXPECT_EQ(1, CAnalysis::memcmp_max(U("ab"), U("xy"), 0, 8)) << "nothing to compare";
  EXPECT_EQ(1, CAnalysis::memcmp_max(U("abcX"), U("abcY"), 4, 3));
  EXPECT_EQ(0, CAnalysis::memcmp_max(U("abcX"), U("abcY"), 4, 4));
  char out[4] = {'-', '-', '-', '-'};
  CAnalysis::copynum_max(6, "abcdef", out, 3);
  EXPECT_EQ(std::string("abc-"), std::string(out, 4));
  EXPECT_EQ(1, CAnalysis::IsKigou_sep(':'));
  EXPECT_EQ(1, CAnalysis::IsKigou_sep(0xB0)) << "ｰ";
  EXPECT_EQ(0, CAnalysis::IsKigou_sep(0xB1)) << "ｱ";
  EXPECT_EQ(1, CAnalysis::IsKutouten(0xA1)) << "｡";
  EXPECT_EQ(0, CAnalysis::IsKutouten('!'));
}

TEST_F(SepFuzoOutTest, TheThirtyThirdJoinDropsTheOldestAndTheNewestComesFirst) {
  for (int i = 0; i < 33; ++i) {
    engine_.LastSaveYomi[0] = static_cast<unsigned char>(0xB1 + i % 40);  // the committed code
    engine_.LastSaveYomi[1] = static_cast<unsigned char>(i);               // the joined code
    engine_.LastSaveYomiLen = 2;
    engine_.m_nFuzoNewLen = 1;
    engine_.m_nFuzoNextLen = 0;
    an_.SetFuzoOut();
  }
  EXPECT_EQ(32, an_.m_aFuzoOut[0].byHead[0]) << "the newest first";
  EXPECT_EQ(1, an_.m_aFuzoOut[31].byHead[0]) << "the first join is gone";
  EXPECT_EQ(1, an_.m_aFuzoOut[0].nPreLen);
}

TEST_F(SepFuzoOutTest, AJoinEndingInAFullStopMatchesTheReadingWithoutIt) {
  Join(u"ﾀﾍﾞ", u"ﾀ｡");
  EXPECT_EQ(1, an_.m_aFuzoOut[0].nHeadLen) << "the full stop is not counted";
  const std::string plain = Yomi(u"ﾀﾍﾞﾀ");
  const KHSUB none{};
  const KHTBL row = Row(4);
  EXPECT_EQ(1, an_.SearchFuzoOut(U(plain), 1, &none, &row));
  const std::string other = Yomi(u"ﾀﾍﾞﾙ");
  EXPECT_EQ(0, an_.SearchFuzoOut(U(other), 1, &none, &row));
  const std::string pre = Yomi(u"ﾐﾍﾞﾀ");
  EXPECT_EQ(0, an_.SearchFuzoOut(U(pre), 1, &none, &row)) << "another committed clause";
}

TEST_F(SepFuzoOutTest, LongHeadsAndTailsAreComparedOverTheirFirstCodes) {
  // Ten joined codes (8 kept) after a committed clause of 18 codes (16 kept).
  const std::u16string pre = u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂ";
  const std::u16string joined = u"ﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎ";
  Join(pre, joined);
  EXPECT_EQ(10, an_.m_aFuzoOut[0].nHeadLen);
  EXPECT_EQ(18, an_.m_aFuzoOut[0].nPreLen);
  std::string y = Yomi(pre + joined);
  const KHSUB none{};
  const KHTBL row = Row(28);
  y[26] = static_cast<char>(0xD0);  // the ninth joined code differs
  y[16] = static_cast<char>(0xD0);  // the committed clause's seventeenth code differs
  EXPECT_EQ(1, an_.SearchFuzoOut(U(y), 10, &none, &row));
  y[25] = static_cast<char>(0xD0);  // the eighth joined code differs
  EXPECT_EQ(0, an_.SearchFuzoOut(U(y), 10, &none, &row));
}

TEST_F(SepFuzoOutTest, AJoinFollowedByAWordIsFoundAfterAClause) {
  // ｺﾚﾃﾞ committed, ﾓ joined, then the word ｲｲ.
  Join(u"ｺﾚﾃﾞ", u"ﾓ", u"ｲｲ");
  EXPECT_EQ(0, an_.m_aFuzoOut[0].nPreLen);
  EXPECT_EQ(2, an_.m_aFuzoOut[0].nNextLen);
  const std::string y = Yomi(u"ｺﾚﾃﾞﾓｲｲ");
  KHSUB clause{};
  clause.byState = KHSTATE_CLOSED;
  clause.realln = 5;
  const KHTBL next = Row(2, 2);
  EXPECT_EQ(1, an_.SearchFuzoOut(U(y), 1, &clause, &next));
  const KHTBL shorter = Row(2, 1);
  EXPECT_EQ(0, an_.SearchFuzoOut(U(y), 1, &clause, &shorter)) << "the word's stem differs";
  const std::string sign = Yomi(u"ｺﾚﾃﾞﾓ!");
  EXPECT_EQ(0, an_.SearchFuzoOut(U(sign), 1, &clause, &next)) << "a symbol after the clause";
}

// A clause of the committed word ﾀﾍﾞ with the joined ending ﾀ: only the new
// part is output, the join is recorded, learned, and found again.
TEST_F(SepFuzoOutTest, AJoinedClauseOutputsItsNewPartAndIsLearned) {
  Reading(u"ﾀﾍﾞﾀ");
  engine_.m_nFuzoPreLen = 3;
  an_.m_nYomiPosCur = 0;
  an_.m_AnsCur.byState = KHSTATE_CLOSED;
  an_.m_AnsCur.realln = 4;
  an_.m_AnsCur.byStemEnd = 2;
  engine_.OutHyokiLen = 6;
  std::memcpy(engine_.OutHyoki, u"食べた", 8);
  engine_.OutWordInfo.TangoNo = 0x1234;  // a dictionary word
  engine_.OutWordInfo.FuzoYomiLen = 1;
  an_.SepOutFuzoA(ANS_CUR, 0);
  EXPECT_EQ(1, engine_.m_bFuzoFirstOut);
  EXPECT_EQ(1, engine_.m_nFuzoNewLen);
  EXPECT_EQ(4, engine_.LastSaveYomiLen);
  EXPECT_EQ(6, engine_.LastSaveHyokiLen) << "the notation as it was output";
  EXPECT_EQ(std::u16string(u"た"), std::u16string(engine_.OutHyoki));
  EXPECT_EQ(2, engine_.OutHyokiLen);
  EXPECT_EQ(0x80000000u, engine_.OutWordInfo.TangoNo);
  EXPECT_EQ(0x80, engine_.OutWordInfo.HinsiInfo[4]);

  an_.SetFuzoOut();
  const KHSUB none{};
  const KHTBL row = Row(4);
  EXPECT_EQ(1, an_.SearchFuzoOut(U(yomi_), 1, &none, &row));
}

TEST_F(SepFuzoOutTest, AClauseThatIsTheCommittedClauseOutputsNothing) {
  Reading(u"ﾀﾍﾞﾀ");
  engine_.m_nFuzoPreLen = 3;
  an_.m_AnsCur.byState = KHSTATE_CLOSED;
  an_.m_AnsCur.realln = 3;
  engine_.OutHyokiLen = 4;
  engine_.m_nKomagireStat = 1;
  an_.SepOutFuzoA(ANS_CUR, 0);
  EXPECT_EQ(0, engine_.OutHyokiLen);
  EXPECT_EQ(1, engine_.m_bFuzoFirstOut);
  EXPECT_EQ(0, engine_.m_nKomagireStat) << "the reading goes on after it";
  // Without a committed clause in front nothing happens.
  engine_.m_nFuzoPreLen = 0;
  engine_.OutHyokiLen = 4;
  engine_.m_bFuzoFirstOut = 0;
  an_.SepOutFuzoA(ANS_CUR, 0);
  EXPECT_EQ(4, engine_.OutHyokiLen);
  EXPECT_EQ(0, engine_.m_bFuzoFirstOut);
}

}  // namespace
