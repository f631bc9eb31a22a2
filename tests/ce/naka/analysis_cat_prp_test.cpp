// The personal-name rules of co-occurrence matching: the honorific suffix
// a clause begins with, and which words may be the parts of a name pair.
#include <gtest/gtest.h>

#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/cat_fixture.h"

namespace {

using cattest::Clause;

constexpr BYTE kSuffixMark = 0x08;  // vector byte 13 of a word that may be a person suffix

class CatPrpTest : public cattest::CatTest {
 protected:
  // Clause 3 of slot 0 reads `yomi`; its answer's word ends at `answerStem`
  // and its one candidate reads `candLen` codes with its word ending at
  // `candStem`.
  short Suffix(const std::u16string& yomi, int answerStem, int candLen, int candStem,
               BYTE v13 = kSuffixMark) {
    Pair({u"ﾀﾅｶ", 3, 3}, {yomi, answerStem, answerStem});
    Shape(a_.m_pKhTbl[1], candLen, candStem, candStem);
    a_.m_pKhTbl[1].abyHinsi[13] = v13;
    a_.m_byKohoRow[0][1] = kNoRow;
    return a_.CatPrpChkNinsyoSetubi(ANS_ROW, 0);
  }
};

TEST_F(CatPrpTest, TheSuffixAClauseBeginsWith) {
  const struct {
    const char* what;
    std::u16string yomi;
    int answerStem, candLen, candStem;
    BYTE v13;
    short kind;
  } cases[] = {
      {"ｻﾝ", u"ｻﾝﾉ", 2, 3, 2, kSuffixMark, 1},
      {"ｻﾝｶ read as a longer word", u"ｻﾝｶ", 3, 3, 2, kSuffixMark, 0},
      {"ｻﾝｶ with a two-code answer", u"ｻﾝｶ", 2, 3, 2, kSuffixMark, 1},
      {"ｸﾝ", u"ｸﾝ", 2, 2, 2, kSuffixMark, 2},
      {"ｻﾏ", u"ｻﾏﾆ", 2, 3, 2, kSuffixMark, 3},
      {"ﾁｬﾝ", u"ﾁｬﾝ", 3, 3, 3, kSuffixMark, 4},
      {"ｼ", u"ｼﾊ", 1, 2, 1, kSuffixMark, 5},
      {"a word that is no suffix", u"ｻﾝﾉ", 2, 3, 2, 0x80, 0},
      {"a word of another length", u"ｻﾝﾉ", 3, 3, 3, kSuffixMark, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.kind, Suffix(c.yomi, c.answerStem, c.candLen, c.candStem, c.v13)) << c.what;
}

TEST_F(CatPrpTest, ThePartsOfANamePair) {
  Pair({u"ﾀﾅｶ", 3, 3}, {u"ｻﾝ", 2, 2});
  BYTE family[kAnsHinVecLen] = {}, given[kAnsHinVecLen] = {}, suffix[kAnsHinVecLen] = {};
  family[13] = 0x80;
  family[12] = 0x80;
  given[13] = 0x80;
  given[12] = 0x40;
  suffix[13] = kSuffixMark;
  const struct {
    const char* what;
    const BYTE* vec;
    short role, kind;
    bool may;
  } cases[] = {
      {"a family name before a given name", family, 1, 0, true},
      {"a given name first", given, 1, 0, false},
      {"either name before ｻﾝ", given, 1, 1, true},
      {"a family name before ｻﾝ", family, 1, 1, true},
      {"a family name before ﾁｬﾝ", family, 1, 4, false},
      {"a given name before ﾁｬﾝ", given, 1, 4, true},
      {"a given name second", given, 2, 0, true},
      {"a suffix second without a suffix kind", suffix, 2, 0, false},
      {"the suffix second", suffix, 2, 1, true},
      {"a name where the suffix belongs", given, 2, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.may, a_.CatPrpChkHin(ANS_ROW, 0, nullptr, c.vec, c.role, c.kind) != 0) << c.what;

  // Readings that are no names, whatever their vector.
  Pair({u"ﾏｴﾀﾞ", 2, 2}, {u"ｶﾜ", 2, 2});
  const KHSUB* k = a_.m_pCatMng1->pKoho;
  EXPECT_EQ(0, a_.CatPrpChkHin(ANS_B, 0, k, family, 1, 0));
  Pair({u"ﾏｴﾀﾞ", 4, 4}, {u"ｶﾜ", 2, 2});
  EXPECT_NE(0, a_.CatPrpChkHin(ANS_B, 0, a_.m_pCatMng1->pKoho, family, 1, 0))
      << "a four-code word read ﾏｴﾀﾞ";
  // A table row of a proper noun without a name class.
  BYTE proper[kAnsHinVecLen] = {};
  proper[13] = 0x80;
  proper[12] = 0x80;
  proper[18] = 0xFF;
  EXPECT_EQ(0, a_.CatPrpChkHin(ANS_B, 0, nullptr, proper, 1, 0));
}

TEST_F(CatPrpTest, OnlyTheNamedPairsOfClausesAreTried) {
  Pair({u"ﾀﾅｶ", 3, 3}, {u"ﾀﾛｳ", 3, 3});
  a_.m_pCatMng1->nAnsSet = ANS_A;
  a_.m_pCatMng2->nAnsSet = ANS_ROW;
  EXPECT_EQ(0, a_.CatPrpSeiMei(0, 0)) << "clauses a clause apart";
  a_.m_pCatMng1->nAnsSet = ANS_SP;
  a_.m_nCatSelState = 2;
  EXPECT_EQ(0, a_.CatPrpSeiMei(0, 0)) << "the governing clause and clause 3 outside its state";
  // Clauses 1 and 2 of slot 0 without a suffix after them.
  a_.m_pCatMng1->nAnsSet = ANS_A;
  a_.m_pCatMng2->nAnsSet = ANS_B;
  EXPECT_EQ(2, a_.CatPrpSeiMei(0, 0));
}

}  // namespace
