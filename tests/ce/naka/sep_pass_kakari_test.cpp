// The dependency-passing rules of the styles: which candidate rows each
// style's rules refuse as the receiver of the clause before's dependency,
// and how the rule groups of the regional styles combine.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/analysis_reading_fixture.h"

namespace {

using quibtest::Yomi;

enum Rule { kHanasi, kBungo, kHanasiFz, kBungoFz };

// One candidate: its reading (the whole clause), word end J and extension
// end X, its part-of-speech bytes 13 to 17 and 19, and the clause before's
// bytes 13 to 16.
struct Case {
  const char* name;
  Rule rule;
  short style;
  std::u16string reading;
  int j, x;
  std::array<BYTE, 6> r;  // bytes 13, 14, 15, 16, 17 and 19
  std::array<BYTE, 4> k;  // bytes 13 to 16
  short testKind;
  short expected;
};

class SepPassKakariTest : public quibtest::AnalysisReadingFixture {
 protected:
  short Run(const Case& c) {
    // Two bytes of an earlier clause before the candidate, which starts at
    // the phrase offset 1 from the route start 1.
    yomi_ = Yomi(u"ﾜﾆ" + c.reading);
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
    analysis_.m_nRouteSlot[0] = 0;
    analysis_.m_nKnblst[0] = 1;
    engine_.ExpressionStyle = c.style;
    KHTBL& row = analysis_.m_pKhTbl[40];
    row = KHTBL{};
    row.byState = KHSTATE_COMPLETE;
    row.realln = static_cast<BYTE>(Yomi(c.reading).size());
    row.byStemEnd = static_cast<BYTE>(c.j);
    row.byGobiEnd = static_cast<BYTE>(c.x);
    const int rBytes[] = {13, 14, 15, 16, 17, 19};
    for (int b = 0; b < 6; ++b) row.abyHinsi[rBytes[b]] = c.r[b];
    BYTE* k = analysis_.m_byUnionHin;
    for (int b = 0; b < kHinVecLen; ++b) k[b] = b >= 13 ? c.k[b - 13] : 0;
    switch (c.rule) {
      case kHanasi:
        return analysis_.PassKakariHanasi(0, c.testKind, 40, 1);
      case kBungo:
        return analysis_.PassKakariBungo(0, c.testKind, 40, 1);
      case kHanasiFz:
        return analysis_.PassKakariHanasiFz(0, c.testKind, 40, 1);
      case kBungoFz:
        return analysis_.PassKakariBungoFz(0, c.testKind, 40, 1);
    }
    return -1;
  }
};

TEST_F(SepPassKakariTest, TheRulesOfEachStyle) {
  const Case cases[] = {
      // The word rules of the colloquial and regional styles name a
      // regional style each.
      {"a verb of byte 19 10 in 4100", kHanasi, 4100, u"ｲｸ", 1, 2,
       {0, 0, 0x40, 0, 0, 10}, {0, 0, 0, 0}, 0, 1},
      {"the same in 4104", kHanasi, 4104, u"ｲｸ", 1, 2, {0, 0, 0x40, 0, 0, 10}, {0, 0, 0, 0}, 0, 1},
      {"not in the plain colloquial style", kHanasi, 4096, u"ｲｸ", 1, 2,
       {0, 0, 0x40, 0, 0, 10}, {0, 0, 0, 0}, 0, 0},
      {"byte 19 6 in 4100", kHanasi, 4100, u"ｶｯﾀ", 1, 2, {0, 0, 0x40, 0, 0, 6}, {0, 0, 0, 0}, 0, 1},
      {"but not ｲｯ followed by ﾄﾞ", kHanasi, 4100, u"ｲｯﾄﾞ", 1, 2,
       {0, 0, 0x40, 0, 0, 6}, {0, 0, 0, 0}, 0, 0},
      {"ﾅｹﾞｸ of an adjective in 4160", kHanasi, 4160, u"ﾅｹﾞｸﾅ", 3, 4,
       {0, 0, 0x01, 0, 0, 0}, {0, 0, 0, 0}, 0, 1},
      // The literary word rules.
      {"ｽ after the word", kBungo, 8192, u"ｱｲｽ", 2, 2,
       {0, 0, 0x20, 0, 0, 0}, {0, 0, 0x80, 0}, 0, 1},
      {"ｽﾄ after the word", kBungo, 8192, u"ｱｲｽﾄ", 2, 2,
       {0, 0, 0x20, 0, 0, 0}, {0, 0, 0x80, 0}, 0, 1},
      {"but not ｽﾙ", kBungo, 8192, u"ｱｲｽﾙ", 2, 2, {0, 0, 0x20, 0, 0, 0}, {0, 0, 0x80, 0}, 0, 0},
      {"byte 16 of 64 after a clause of bit 0x40", kBungo, 8192, u"ﾅﾘ", 2, 2,
       {0, 0, 0, 0x40, 0, 0}, {0, 0, 0x40, 0}, 0, 1},
      {"ﾀﾘ after a noun", kBungoFz, 8192, u"ｾｲﾀﾘ", 2, 2,
       {0x80, 0, 0, 0, 0, 0}, {0, 0, 0x40, 0}, 0, 1},
      {"ﾀﾘ after a noun, the clause before no predicate", kBungoFz, 8192, u"ｾｲﾀﾘ", 2, 2,
       {0x80, 0, 0, 0, 0, 0}, {0x80, 0, 0, 0}, 0, 0},
      {"ﾅﾅﾘ after a noun", kBungoFz, 8192, u"ｶﾞｸﾅﾅﾘ", 3, 3,
       {0x40, 0, 0, 0, 0, 0}, {0, 0x02, 0, 0}, 0, 1},
      {"ﾅﾅﾄ is no rule", kBungoFz, 8192, u"ｶﾞｸﾅﾅﾄ", 3, 3,
       {0x40, 0, 0, 0, 0, 0}, {0, 0x02, 0, 0}, 0, 0},
      // Group A, every colloquial style.
      {"ﾀﾗ after a noun", kHanasiFz, 4096, u"ﾎﾝﾀﾗ", 2, 2,
       {0x80, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, 0, 1},
      {"ｯﾀﾝ of test kind 1", kHanasiFz, 4096, u"ｲｯﾀﾝﾖ", 1, 2,
       {0, 0, 0x80, 0, 0, 0}, {0x40, 0, 0, 0}, 1, 1},
      {"ｯﾀﾝ of another test kind", kHanasiFz, 4096, u"ｲｯﾀﾝﾖ", 1, 2,
       {0, 0, 0x80, 0, 0, 0}, {0x40, 0, 0, 0}, 2, 0},
      // Group B, the regional styles only.
      {"ﾃﾅ after a verb clause in 4112", kHanasiFz, 4112, u"ﾎﾝﾃﾅ", 2, 2,
       {0x80, 0, 0, 0, 0, 0}, {0, 0, 0, 0x08}, 0, 1},
      {"not in 4096", kHanasiFz, 4096, u"ﾎﾝﾃﾅ", 2, 2, {0x80, 0, 0, 0, 0, 0}, {0, 0, 0, 0x08}, 0, 0},
      {"ﾕｳｺﾄ only for test kind 4", kHanasiFz, 4112, u"ﾕｳｺﾄ", 3, 3,
       {0x80, 0, 0, 0, 0, 0}, {0, 0, 0, 0x08}, 4, 1},
      {"ﾕｳｺﾄ of test kind 1", kHanasiFz, 4112, u"ﾕｳｺﾄ", 3, 3,
       {0x80, 0, 0, 0, 0, 0}, {0, 0, 0, 0x08}, 1, 0},
      // Group C1 (4224) and C2 (4112, 4128).
      {"ﾊﾞ after a noun in 4224", kHanasiFz, 4224, u"ﾎﾝﾊﾞ", 2, 2,
       {0x80, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, 0, 1},
      {"ﾄｳ in 4112", kHanasiFz, 4112, u"ｶｸﾄｳ", 2, 2, {0, 0, 0x40, 0, 0, 0}, {0x40, 0, 0, 0}, 0, 1},
      // Group D (4100).
      {"ﾁｮｳ after a predicate", kHanasiFz, 4100, u"ｶｸﾁｮｳ", 1, 2,
       {0, 0, 0x40, 0, 0, 0}, {0, 0, 0, 0}, 0, 1},
      {"ﾄﾞ after ｲｯ is excepted", kHanasiFz, 4100, u"ｲｯﾄﾞ", 1, 2,
       {0, 0, 0x40, 0, 0, 0}, {0, 0, 0, 0}, 0, 0},
      {"ﾄﾞ after ｶｯ is not", kHanasiFz, 4100, u"ｶｯﾄﾞ", 1, 2,
       {0, 0, 0x40, 0, 0, 0}, {0, 0, 0, 0}, 0, 1},
      {"ｸｻ at the clause's end", kHanasiFz, 4100, u"ﾎﾝｸｻ", 2, 2,
       {0x80, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, 0, 1},
      {"ｸｻ and a full stop", kHanasiFz, 4100, u"ﾎﾝｸｻ｡", 2, 2,
       {0x80, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, 0, 1},
      // Group G (4160, 4224), only for clauses of more than two codes.
      {"ﾖﾝﾈ of a verb in 4160", kHanasiFz, 4160, u"ﾖﾝﾈ", 1, 2,
       {0, 0, 0x80, 0, 0, 0}, {0, 0, 0, 0}, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, Run(c)) << c.name;
}

TEST_F(SepPassKakariTest, TheLastAncillaryWordKeOrKi) {
  // ﾎﾝﾀﾞｯｹ: the last ancillary word ｹ of one code with form bit 0x01.
  Case c{"", kHanasiFz, 4100, u"ﾎﾝﾀﾞｯｹ", 2, 2, {0x80, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0};
  KHTBL& row = analysis_.m_pKhTbl[40];
  const auto run = [&](BYTE count, BYTE end0, BYTE end1, BYTE form) {
    Run(c);
    row.byFuzoCnt = count;
    row.abyFuzoEnd[0] = end0;
    row.abyFuzoEnd[1] = end1;
    row.abyFuzoClass[0] = form;
    return analysis_.PassKakariHanasiFz(0, 0, 40, 1);
  };
  EXPECT_EQ(1, run(2, 6, 5, 0x01));
  EXPECT_EQ(0, run(2, 6, 5, 0x02)) << "another form";
  EXPECT_EQ(0, run(2, 6, 4, 0x01)) << "a word of two codes";
}

TEST_F(SepPassKakariTest, ARuleOfALaterGroupTakesARefusalBack) {
  // ｲｯﾃﾝ followed by a full stop: group C2 refuses it by its ﾃﾝ rule, and
  // in 4128 group E's ﾃﾝ rule takes the refusal back for ｲ and ｯ.
  const Case c{"", kHanasiFz, 4128, u"ｲｯﾃﾝ｡", 1, 2, {0, 0, 0x40, 0, 0, 0}, {0x80, 0, 0, 0}, 0, 0};
  EXPECT_EQ(0, Run(c));
  Case regional = c;
  regional.style = 4112;
  EXPECT_EQ(1, Run(regional)) << "without group E the refusal stands";
  // Without the full stop group C2 ends at its ﾃﾝ rule with nothing.
  regional.reading = u"ｲｯﾃﾝﾀﾞ";
  EXPECT_EQ(0, Run(regional));
  Case other = c;
  other.reading = u"ｶｯﾃﾝ｡";
  EXPECT_EQ(1, Run(other)) << "any other word keeps the refusal";
}

}  // namespace
