// The dependency value of one clause on the next: the base rules that end
// a sentence and join a suffix to a noun, the numeral-prefix adjustment
// and the feedback bits it clears, the modori and demerit deductions at
// the end, and the boundary-pattern adjustments of the value; the reduced
// rules of the alternative paths and the correction against a partner
// path.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_text.h"

namespace {

using quibtest::Yomi;

// One clause of the pair: its reading, word end and ending end (0 take
// the reading's length), part-of-speech bytes, summary flags, notation and
// numeral-prefix code.
struct Side {
  Side(std::u16string r, int s = 0, int g = 0) : reading(std::move(r)), stem(s), gobi(g) {}
  std::u16string reading;
  int stem, gobi;
  BYTE v0 = 0, v7 = 0, v13 = 0, v14 = 0, v15 = 0;
  BYTE total = 0;
  std::u16string notation;
  BYTE settou = 0;
  BYTE fuzoClass0 = 0;
};

// Clause A is slot 0's B answer, clause B the row answer after it: sets 2
// and 3 of path 0, which is its own reference path.
class SepSelKakariTest : public ::testing::Test {
 protected:
  SepSelKakariTest() : analysis_(&engine_, nullptr, nullptr, nullptr) {
    EXPECT_EQ(1, analysis_.NakaNewMemory());
    analysis_.NakaInit();
    for (SHORT& valid : analysis_.m_nSlotValid) valid = 1;
  }
  void Pair(const Side& a, const Side& b, int after = 0) {
    yomi_ = Yomi(a.reading + b.reading);
    const int la = static_cast<int>(Yomi(a.reading).size());
    const int lb = static_cast<int>(Yomi(b.reading).size());
    yomi_ += std::string(static_cast<std::size_t>(after), static_cast<char>(0xB1));
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
    engine_.CurKanaLen = static_cast<short>(yomi_.size());
    analysis_.m_nKnblst[0] = 0;
    analysis_.m_nAnsRow[0] = 0;
    KHSUB& ans = analysis_.m_aAnsB[0];
    ans = KHSUB{};
    Fill(ans, a, la);
    ans.abyFuzoClass[0] = a.fuzoClass0;
    Word(analysis_.m_aTangoB[0], a);
    KHTBL& row = analysis_.m_pKhTbl[0];
    row = KHTBL{};
    Fill(row, b, lb);
    BYTE* v = analysis_.m_aHinVecRow[0];
    for (int k = 0; k < kHinVecLen; ++k) v[k] = row.abyHinsi[k];
    Word(analysis_.m_aTangoKh[0], b);
  }
  static void Fill(CKohoCommon& c, const Side& s, int len) {
    c.byState = KHSTATE_CLOSED;
    c.realln = static_cast<BYTE>(len);
    c.byStemEnd = static_cast<BYTE>(s.stem > 0 ? s.stem : len);
    c.byGobiEnd = static_cast<BYTE>(s.gobi > 0 ? s.gobi : c.byStemEnd);
    c.bySettouCode = s.settou;
    c.abyHinsi[0] = s.v0;
    c.abyHinsi[7] = s.v7;
    c.abyHinsi[13] = s.v13;
    c.abyHinsi[14] = s.v14;
    c.abyHinsi[15] = s.v15;
  }
  static void Word(TANGO_INF& t, const Side& s) {
    t.clear();
    t.byTotalHin = s.total;
    for (std::size_t k = 0; k < s.notation.size(); ++k) t.wzHyoki[k] = s.notation[k];
  }
  short Value() { return analysis_.SepSelKakari(ANS_B, ANS_ROW, 0); }

  CConvertEngine engine_{nullptr};
  CAnalysis analysis_;
  std::string yomi_;
};

TEST_F(SepSelKakariTest, APredicateThatEndsTheSentence) {
  Side noun{u"ﾎﾝｦ", 2, 2};
  noun.v13 = 0x80;
  Side verb{u"ｲｸ", 1, 2};
  verb.v14 = 0x04;
  const struct {
    const char* name;
    BYTE fuzoClass0;
    bool wholeA;  // A has no ending after its word
    BYTE totalB;
    int after;
    short expected;
  } cases[] = {
      {"a continuative ending", 0x00, false, 0, 0, 7},
      {"an ending of class 0x10", 0x10, false, 0, 0, 25},
      {"class 0x11 is continuative", 0x11, false, 0, 0, 7},
      {"a bare noun", 0x00, true, 0, 0, 25},
      {"the later clause a demerit word", 0x10, false, TOTALHIN_DEMERIT, 0, 18},
      {"not at the reading's end: no final rule", 0x10, false, 0, 2, 3},
  };
  for (const auto& c : cases) {
    Side a = noun;
    a.fuzoClass0 = c.fuzoClass0;
    if (c.wholeA) a.stem = a.gobi = 3;
    Side b = verb;
    b.total = c.totalB;
    Pair(a, b, c.after);
    EXPECT_EQ(c.expected, Value()) << c.name;
  }
}

TEST_F(SepSelKakariTest, ASuffixBeforeANoun) {
  Side suffix{u"ﾃｷ"};
  suffix.total = TOTALHIN_SETUBI;
  Side noun{u"ﾓﾉ"};
  noun.v13 = 0x80;
  Pair(suffix, noun);
  EXPECT_EQ(20, Value());
  Side boxed = suffix;
  boxed.reading = u"ﾊﾞｺ";  // a suffix of code 9
  Pair(boxed, noun);
  EXPECT_EQ(11, Value());
  Side demerit = noun;
  demerit.total = TOTALHIN_DEMERIT;
  Pair(suffix, demerit);
  EXPECT_EQ(17 - 7, Value()) << "17 for a demerit later word, then its deduction of 7";
  Side demeritA = suffix;
  demeritA.total |= TOTALHIN_DEMERIT;
  Pair(demeritA, noun);
  EXPECT_EQ(20 - 5, Value()) << "a demerit earlier word only loses 5 at the end";
  Side particle = noun;
  particle.total = TOTALHIN_JOSI | TOTALHIN_DEMERIT;
  Pair(suffix, particle);
  EXPECT_EQ(20 - 10 - 7, Value())
      << "a particle keeps 20, loses 10 for an ordinary start, and the demerit";
}

TEST_F(SepSelKakariTest, NumeralPrefixesAndTheFeedbackBitsOfTheLaterClause) {
  Side suffix{u"ﾃｷ"};
  suffix.total = TOTALHIN_SETUBI;
  Side noun{u"ﾓﾉ"};
  noun.v13 = 0x80;
  noun.v0 = 0xF3;
  const struct {
    BYTE sa, sb;
    short expected;
  } cases[] = {
      {0, 1, 20 - 5},  // a later prefix below 16 after none
      {0, 16, 1},      // a later prefix after a numeral
      {1, 16, 2},      // both, on the reference path, the later code without low bits
      {1, 1, 0},       // both, the later code with low bits
      {16, 0, 1},      // the earlier after a numeral
  };
  for (const auto& c : cases) {
    Side a = suffix, b = noun;
    a.settou = c.sa;
    b.settou = c.sb;
    Pair(a, b);
    EXPECT_EQ(c.expected, Value()) << int(c.sa) << " " << int(c.sb);
    EXPECT_EQ(c.sb != 0 ? 0x03 : 0xF3, analysis_.m_aHinVecRow[0][0])
        << "only a prefixed later clause loses its feedback bits";
  }
}

TEST_F(SepSelKakariTest, TheModoriLengthOfTheEarlierClause) {
  Side word{u"ﾃｷ"};
  word.total = TOTALHIN_SETUBI;
  word.v13 = 0x01;
  word.v0 = 0x03;
  word.notation = u"御手洗";
  Side noun{u"ﾓﾉ"};
  noun.v13 = 0x80;
  Pair(word, noun);
  EXPECT_EQ(3, analysis_.SepSelIsModori(ANS_B, 0));
  EXPECT_EQ(20 - 2, Value()) << "values above 5 but 13 drop by 2";
  Side nounOfZero = noun;
  nounOfZero.v13 = 0x04;  // the later clause's class sets the value to 0
  Pair(word, nounOfZero);
  EXPECT_EQ(-1, Value()) << "0 becomes -1";

  // No modori length for a short notation, nor for 2 with a word in ﾃｷ,
  // nor without a class in bytes 13 to 15.
  Side shortWord = word;
  shortWord.notation = u"手洗";
  Pair(shortWord, noun);
  EXPECT_EQ(0, analysis_.SepSelIsModori(ANS_B, 0));
  Side teki = word;
  teki.v0 = 0x02;
  Pair(teki, noun);
  EXPECT_EQ(0, analysis_.SepSelIsModori(ANS_B, 0));
  Side noClass = word;
  noClass.v13 = 0;
  Pair(noClass, noun);
  EXPECT_EQ(0, analysis_.SepSelIsModori(ANS_B, 0));
}

TEST_F(SepSelKakariTest, TheBoundaryPatternsAdjustAValue) {
  const struct {
    const char* name;
    Side a, b;
    short expected;  // from 30
  } cases[] = {
      {"a later word ｼﾃｷ", {u"ﾎﾝ"}, {u"ｼﾃｷ"}, 37},
      {"an earlier clause in ﾏｽ", {u"ｲｷﾏｽ", 1, 1}, {u"ﾓﾉ"}, 16},
      {"an ending shorter than its pattern", {u"ｼﾛ", 1, 1}, {u"ﾓﾉ"}, 30},
      {"an ending ﾖｳ", {u"ｲｺｳﾖｳ", 3, 3}, {u"ﾓﾉ"}, 28},
      {"ﾖｳｶ before a voiced start is no pattern", {u"ｲｺｳﾖｳｶ", 3, 3}, {u"ﾞﾓ"}, 30},
      {"a later ﾘ of one byte", {u"ﾎﾝ"}, {u"ﾘ"}, 24},
  };
  for (const auto& c : cases) {
    Pair(c.a, c.b);
    short value = 30;
    analysis_.SepSelKakariControl(ANS_B, ANS_ROW, 0, value);
    EXPECT_EQ(c.expected, value) << c.name;
  }
  // 20 less for each clause whose byte 7 has 1 or 2 in its low four bits.
  Side a{u"ﾎﾝ"}, b{u"ﾓﾉ"};
  a.v7 = 0x31;
  b.v7 = 0x02;
  Pair(a, b);
  short value = 30;
  analysis_.SepSelKakariControl(ANS_B, ANS_ROW, 0, value);
  EXPECT_EQ(-10, value);
  b.v7 = 0x03;
  Pair(a, b);
  value = 30;
  analysis_.SepSelKakariControl(ANS_B, ANS_ROW, 0, value);
  EXPECT_EQ(10, value);
  // Nothing moves when a record is missing.
  analysis_.m_nAnsRow[0] = -1;
  value = 30;
  analysis_.SepSelKakariControl(ANS_B, ANS_ROW, 0, value);
  EXPECT_EQ(30, value);
  EXPECT_EQ(0, analysis_.SepSelKakari(ANS_B, ANS_ROW, 0));
}

TEST_F(SepSelKakariTest, TheReducedRulesAndTheirDemeritValues) {
  Side adnominal{u"ｺﾉ"};
  adnominal.total = TOTALHIN_RENTAI;
  Side noun{u"ﾎﾝ"};
  noun.v13 = 0x80;
  const struct {
    const char* name;
    BYTE a14, sa, totalB;
    short expected;
  } cases[] = {
      {"an adnominal before a noun", 0, 0, 0, 11},
      {"one of class 0x40 of byte 14", 0x40, 0, 0, 13},
      {"11 before a demerit word", 0, 0, TOTALHIN_DEMERIT, 2},
      {"13 before a demerit word", 0x40, 0, TOTALHIN_DEMERIT, 4},
      {"an earlier numeral prefix", 0x40, 1, 0, 0},
      {"0 before a demerit word", 0x40, 1, TOTALHIN_DEMERIT, -7},
  };
  for (const auto& c : cases) {
    Side a = adnominal, b = noun;
    a.settou = c.sa;
    b.total = c.totalB;
    Pair(a, b);
    analysis_.m_aAnsB[0].abyHinsi[14] = c.a14;
    EXPECT_EQ(c.expected, analysis_.SepSelKakariLow(ANS_B, ANS_ROW, 0)) << c.name;
  }
}

// Route 0 cuts ﾎﾝ|ﾀﾆﾄ|ﾓ (the later clause's word ﾀ, then ﾆﾄ), route 1
// ﾎﾝﾀ|ﾆﾄ|ﾓ: the partner path 4 has the longer earlier clause.
TEST_F(SepSelKakariTest, TheCorrectionAgainstAPartnerWithALongerEarlierClause) {
  yomi_ = Yomi(u"ﾎﾝﾀﾆﾄﾓ");
  analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
  analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
  const auto clause = [](CKohoCommon& c, int len, int stem, int gobi) {
    c.byState = KHSTATE_CLOSED;
    c.realln = static_cast<BYTE>(len);
    c.byStemEnd = static_cast<BYTE>(stem);
    c.byGobiEnd = static_cast<BYTE>(gobi);
  };
  const auto routes = [&](int firstA) {
    clause(analysis_.m_aAnsA[0], firstA, firstA, firstA);
    clause(analysis_.m_aAnsA[1], 3, 3, 3);
    analysis_.m_nKnblst[0] = static_cast<SHORT>(firstA);
    analysis_.m_nKnblst[1] = 3;
    clause(analysis_.m_aAnsB[0], 5 - firstA, 1, 2);
    clause(analysis_.m_aAnsB[4], 2, 2, 2);
    analysis_.m_nAnsRow[0] = 0;
    analysis_.m_nAnsRow[4] = 1;
    clause(analysis_.m_pKhTbl[0], 1, 1, 1);
    clause(analysis_.m_pKhTbl[1], 1, 1, 1);
  };
  routes(2);
  short value = 30;
  EXPECT_EQ(0, analysis_.SepSelKakariHosei(ANS_A, ANS_B, 0, 4, value));
  EXPECT_EQ(10, value) << "ﾆﾄ right after the word, one byte before the partner's: 20 less";
  routes(3);
  value = 30;
  EXPECT_EQ(0, analysis_.SepSelKakariHosei(ANS_A, ANS_B, 0, 4, value));
  EXPECT_EQ(30, value) << "a partner whose earlier clause is not longer changes nothing";
  routes(2);
  analysis_.m_nAnsRow[4] = -1;
  value = 30;
  analysis_.SepSelKakariHosei(ANS_A, ANS_B, 0, 4, value);
  EXPECT_EQ(30, value) << "nor one without a third clause";
}

}  // namespace
