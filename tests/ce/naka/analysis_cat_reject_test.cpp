// The co-occurrence rejection checks: spans, clause starts, the reject
// and pair tables, the lexical vetoes of a candidate and of a pair, and the
// part-of-speech vectors of learned data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/cat_fixture.h"
#include "ce/naka/cat_reject_tables.h"

namespace {

using cattest::Clause;
using cattest::U;
using cattest::Yomi;

// GoogleTest builds a new fixture object for each test, but the cases looped over inside one test
// share it, so each case has to set the fields its check depends on.
class CatRejectTest : public cattest::CatTest {};

TEST_F(CatRejectTest, SpansOfAtMost32Codes) {
  const struct {
    short start, end, expected;
  } cases[] = {{0, 31, 1}, {0, 32, 0}, {5, 4, 0}, {3, 3, 1}};
  // Both ends count as part of the span: 0..31 is 32 codes and passes, 0..32 is 33 and fails. An
  // end before the start also gives 0.
  for (const auto& c : cases) {
    a_.m_nLookStart = c.start;
    a_.m_nLookEnd = c.end;
    EXPECT_EQ(c.expected, a_.CatChkLenDicGet()) << c.start << ".." << c.end;
  }
}

TEST_F(CatRejectTest, TheRejectTable) {
  const struct {
    std::u16string yomi;
    short bits;
  } cases[] = {
      {u"ｶﾜﾘﾆ", 2},   {u"ｶﾜﾘﾆﾊ", 2}, {u"ｶﾜﾘﾆｸ", 0},  {u"ｼｶﾓﾉ", 15},  {u"ｼｶﾓﾞ", 0},
      {u"ｲｼﾞｯﾃ", 1},  {u"ｱｲﾃﾄ", 2},  {u"ｱｲﾃ", 0},    {u"ｺﾚﾃﾞﾓ", 2},  {u"ｺﾚﾃﾞ", 0},
  };
  // The matcher returns the bits of the entry it hit, not a plain yes or no, so the exact value is
  // compared. ｶﾜﾘﾆ matches at its end or before ﾊ, but not before ｸ.
  for (const auto& c : cases) {
    const std::string y = Yomi(c.yomi);
    EXPECT_EQ(c.bits, a_.SepSelChkTable(pucCatChkRejectData, U(y), static_cast<short>(y.size()), 1))
        << y;
  }
  // The whole-reading mode of the same matcher: the negated byte stands
  // for one code, so a longer reading is no match.
  std::string y = Yomi(u"ｶﾜﾘﾆﾊ");
  EXPECT_EQ(2, a_.SepSelChkTable(pucCatChkRejectData, U(y), static_cast<short>(y.size()), 0));
  y = Yomi(u"ｶﾜﾘﾆﾊﾊ");
  EXPECT_EQ(0, a_.SepSelChkTable(pucCatChkRejectData, U(y), static_cast<short>(y.size()), 0));
}

TEST_F(CatRejectTest, ClauseStarts) {
  // Six equal codes at the clause start are too many, five are not.
  Reading(u"ｰｰｰｰｰｰｱ");
  a_.m_nCatBun = 0;
  a_.m_nKnblst[0] = 0;
  EXPECT_EQ(0, a_.CatChkRenzokuMoji());
  // Starting one code later leaves five ｰ before the ｱ, which is within the limit.
  a_.m_nKnblst[0] = 1;
  EXPECT_EQ(1, a_.CatChkRenzokuMoji());
  a_.m_nKnblst[0] = 100;
  EXPECT_EQ(1, a_.CatChkRenzokuMoji()) << "a route start of 100 or more";

  for (unsigned char c : {'!', '"', '\'', '(', ')', ',', '.', '?', '[', ']', '{', '}'})
    EXPECT_EQ(1, a_.CatChkErrYomi(c)) << c;
  // These four codes are the half-width ｡ ｢ ｣ ､; the next one, ･ at 0xA5, is already outside the
  // group.
  for (unsigned char c = 0xA1; c <= 0xA4; ++c) EXPECT_EQ(1, a_.CatChkErrYomi(c));
  EXPECT_EQ(0, a_.CatChkErrYomi(0xA5));
  EXPECT_EQ(0, a_.CatChkErrYomi('-'));

  // "､" alone after a noun pairs only when the clauses are adjacent.
  Pair({u"ﾔﾏ", 2, 2}, {u"､", 0, 0});
  Y().abyHinsi[16] = 4;
  const unsigned char ten = 0xA4;
  EXPECT_EQ(1, a_.CatChkYomiRejectX(ten, 0, a_.m_pCatMng2->pKoho));
  EXPECT_EQ(0, a_.CatChkYomiRejectY(ten, 0));
  a_.m_pCatMng1->nAnsSet = ANS_A;  // A and row answers are a clause apart
  EXPECT_EQ(0, a_.CatChkYomiRejectX(ten, 0, a_.m_pCatMng2->pKoho));
  EXPECT_EQ(0, a_.CatChkYomiRejectY(0xB1, '(')) << "a clause apart, after a bracket";
  a_.m_pCatMng1->nAnsSet = ANS_B;
  // The bytes are the same as in the call before. Only the first answer changed, from A to B,
  // which puts the clauses next to each other, so distance decides here and not the bracket alone.
  EXPECT_EQ(1, a_.CatChkYomiRejectY(0xB1, '('));
}

TEST_F(CatRejectTest, LexicalVetoesOfACandidate) {
  const struct {
    const char* what;
    std::u16string yomi;
    int stem, gobi, ansStem;
    BYTE v13, v15;
    LONG fallback;
    short expected;
  } cases[] = {
      {"ﾃﾞﾓ as a verb stem", u"ﾃﾞﾓ", 2, 2, 2, 0, 0x40, 0, 0},
      {"ﾃﾞﾓ as a noun", u"ﾃﾞﾓ", 2, 2, 2, 0x04, 0, 0, 1},
      {"ｼｶﾓ vetoes a noun", u"ｼｶﾓ", 3, 3, 3, 0x04, 0, 0, 0},
      {"ｺﾚﾆ vetoes a predicate", u"ｺﾚﾆ", 2, 2, 2, 0, 0x04, 0, 0},
      {"ｺﾚﾆ keeps a noun", u"ｺﾚﾆ", 2, 2, 2, 0x04, 0, 0, 1},
      {"a one-code verb cut from a longer stem", u"ｶ", 1, 1, 2, 0, 0x04, 0, 0},
      {"unless the picker fell back", u"ｶ", 1, 1, 2, 0, 0x04, 1, 1},
      {"a noun with ﾜ before a longer stem", u"ﾜｶﾞ", 1, 1, 2, 0x04, 0, 0, 1},
      {"a noun with a particle", u"ｶﾉﾃﾞ", 2, 2, 3, 0x04, 0, 0, 1},
      {"a noun with an odd tail", u"ｶﾉﾃﾞﾐ", 2, 2, 3, 0x04, 0, 0, 0},
  };
  // A result of 0 is a veto and 1 lets the candidate stand.
  for (const auto& c : cases) {
    KHSUB koho{}, ans{};
    Shape(koho, static_cast<int>(c.yomi.size()), c.stem, c.gobi);
    koho.abyHinsi[13] = c.v13;
    koho.abyHinsi[15] = c.v15;
    // The answer starts as a copy, so it shares the candidate's part-of-speech bytes and can
    // differ only in where its stem and ending end.
    ans = koho;
    ans.byStemEnd = static_cast<BYTE>(c.ansStem);
    // The ending must not end before the stem. For the one-code verb the answer's stem ends at 2
    // and the candidate's ending at 1, so 2 is taken.
    ans.byGobiEnd = static_cast<BYTE>(c.ansStem > c.gobi ? c.ansStem : c.gobi);
    // Set for every case, or the 1 of the fallback case would carry over into the noun cases after
    // it.
    a_.m_bPickFallback = c.fallback;
    const std::string y = Yomi(c.yomi);
    EXPECT_EQ(c.expected, a_.CatChkLenReject(&koho, &ans, U(y), a_.m_pCatMng1)) << c.what;
  }
}

TEST_F(CatRejectTest, LexicalVetoesOfAPair) {
  const struct {
    const char* what;
    Clause x, y;
    short expected;
  } cases[] = {
      {"the pair table", {u"ﾏﾂ", 2, 2}, {u"ﾜﾙﾓﾉﾊ", 4, 4}, 0},
      {"the pair table needs the second stem", {u"ﾏﾂ", 2, 2}, {u"ﾜﾙﾓﾉﾊ", 3, 3}, 1},
      {"a first clause ending ｼｮｳ", {u"ｲｺｳｼｮｳ", 2, 2}, {u"ｶﾜ", 2, 2}, 0},
      {"ｷｶﾓ", {u"ｷｶﾓ", 1, 1}, {u"ｶﾜ", 2, 2}, 0},
      {"ﾊ before ﾆ alone", {u"ﾔﾏﾊ", 2, 2}, {u"ﾆ", 0, 0}, 0},
      {"ﾊ before ﾆ and more", {u"ﾔﾏﾊ", 2, 2}, {u"ﾆｼ", 0, 0}, 1},
      {"nothing to veto", {u"ﾔﾏﾉ", 2, 2}, {u"ｶﾜ", 2, 2}, 1},
  };
  for (const auto& c : cases) {
    // The check below receives no reading or stem and takes them from the analyser's state, so the
    // pair has to be set up first. With ﾏﾂ before ﾜﾙﾓﾉﾊ, a second stem of 4 is vetoed and one of 3
    // is not.
    Pair(c.x, c.y, u"ｱ");
    EXPECT_EQ(c.expected, a_.CatChkYomiReject(0)) << c.what;
  }
}

TEST(CatLearnedHinTest, UserPartOfSpeechNumbers) {
  const struct {
    BYTE number;
    BYTE bytes[7];  // vector bytes 12 to 18
  } cases[] = {
      {0, {0, 0, 0, 0, 0, 0, 0}},
      {70, {0, 0, 0, 0, 0, 0, 0}},
      {255, {0, 0, 0, 0, 0, 0, 0}},
      {1, {0x00, 0x80, 0x00, 0x00, 0x00, 0, 0}},
      {9, {0x00, 0x40, 0x00, 0x20, 0x00, 0, 0}},
      {23, {0x00, 0x00, 0x00, 0x80, 0x00, 0x40, 0x10}},
      {30, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x88}},
      {33, {0x00, 0x00, 0x00, 0x40, 0x00, 0, 0}},
      {35, {0x00, 0x00, 0x00, 0x28, 0x00, 0, 0}},
      {46, {0x00, 0x00, 0x00, 0x00, 0x80, 0x40, 0x00}},
      {54, {0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x80}},
      {58, {0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x04}},
      {67, {0x00, 0x00, 0x00, 0x00, 0x40, 0x80, 0x00}},
      {68, {0x00, 0x00, 0x00, 0x00, 0x02, 0, 0}},
      {69, {0x00, 0x00, 0x00, 0x00, 0x01, 0, 0}},
  };
  for (const auto& c : cases) {
    BYTE vec[20];
    // The filler shows up any byte the call leaves unwritten: all 20 are compared, and those
    // outside 12 to 18 must come back as zero. Numbers 0, 70 and 255 must clear the whole vector.
    std::memset(vec, 0xEE, sizeof vec);
    CAnalysis::CatChkUsrHin(vec, c.number);
    BYTE expected[20] = {};
    std::memcpy(expected + 12, c.bytes, 7);
    EXPECT_EQ(0, std::memcmp(expected, vec, sizeof vec)) << "number " << int(c.number);
  }

  // The fourth byte decides the length: with 0x80 there six bytes are used, with 0x40 only four.
  // The first four go to vector bytes 12 to 15, and the last two skip byte 16 and land in 17 and
  // 18.
  const BYTE six[] = {1, 2, 3, 0x80, 5, 6};
  const BYTE four[] = {1, 2, 3, 0x40, 5, 6};
  BYTE vec[20];
  EXPECT_EQ(6, CAnalysis::CatChkGakHin(vec, six));
  EXPECT_EQ(0x80, vec[15]);
  EXPECT_EQ(0, vec[16]);
  EXPECT_EQ(5, vec[17]);
  EXPECT_EQ(6, vec[18]);
  EXPECT_EQ(4, CAnalysis::CatChkGakHin(vec, four));
  EXPECT_EQ(1, vec[12]);
  // The first call left 5 here, so a zero proves that the shorter form clears what it does not
  // fill.
  EXPECT_EQ(0, vec[17]);
}

}  // namespace
