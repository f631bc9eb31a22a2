// The dependency rules of the grammar styles: a modifier answer (the B
// answer of slot 0) and a head answer (the row answer after it) over one
// reading, the score before and after the rules of a style.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

namespace {

// Half-width kana from U+FF61 on map to single bytes from 0xA1 on, so ｺ, U+FF7A, becomes 0xBA.
// Lower characters such as ! are cut to their low byte, which leaves ASCII as it is. A voiced mark
// is a separate character and so a separate byte: ﾍﾞﾙ has three codes, and every stem, inflection
// and length below counts that way.
std::string Yomi(const std::u16string& kana) {
  std::string out;
  for (char16_t c : kana) out += static_cast<char>(c >= 0xFF61 ? c - 0xFF61 + 0xA1 : c);
  return out;
}

using Bytes = std::vector<std::pair<int, BYTE>>;

// One answer: its reading, stem and inflection ends, vector bytes (V) and
// answer bytes (A; for the modifier, bytes 20 to 39 are its vector).
struct Word {
  // The vector bytes of a head go to the slot's separate row vector, while its answer bytes go
  // into the table row itself. A rule may look at either, so {15, 0x80} in vec and {35, 0x80} in
  // ans are different inputs for a head.
  std::u16string kana;
  int stem = 0, infl = 0;
  Bytes vec = {}, ans = {};
};

// Each case places two answers side by side in one reading, sets the grammar style in the engine
// and calls the rule function directly. Place must come before the call, since the rules read the
// reading, the records and the row vector from the analysis object. The score is passed in and
// changed in place, which lets a case show whether a rule sets it, adds to it or leaves it.
class SepKakariStyleTest : public ::testing::Test {
 protected:
  SepKakariStyleTest() : an_(&engine_, nullptr, nullptr, nullptr) {
    EXPECT_EQ(1, an_.NakaNewMemory());
    an_.NakaInit();
  }

  // Modifier (set 2, slot 0) then head (set 3, slot 0, row 5); `after` is
  // reading that follows the head.
  void Place(const Word& m, const Word& h, const std::u16string& after = u"") {
    // One string holds modifier, head and the text after them, as the rules may read past the end
    // of an answer. It is a member because the analysis keeps only a pointer to it.
    yomi_ = Yomi(m.kana + h.kana + after);
    an_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    an_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
    an_.m_nKnblst[0] = 0;
    Fill(an_.m_aAnsB[0], m);
    // This must follow Fill, which resets the common part of the record first.
    for (const auto& [k, b] : m.vec) an_.m_aAnsB[0].abyHinsi[k] = b;
    // A head without kana means no row answer: the index becomes -1 and the table row is left
    // untouched.
    if (h.kana.empty()) {
      an_.m_nAnsRow[0] = -1;
      return;
    }
    an_.m_nAnsRow[0] = 5;
    Fill(an_.m_pKhTbl[5], h);
    // Fill does not reach the row vector, so it is cleared here; otherwise bits set by one case
    // would still be there for the next.
    std::fill(std::begin(an_.m_aHinVecRow[0]), std::end(an_.m_aHinVecRow[0]), BYTE{0});
    for (const auto& [k, b] : h.vec) an_.m_aHinVecRow[0][k] = b;
  }
  static void Fill(CKohoCommon& a, const Word& w) {
    a = CKohoCommon{};
    a.byState = KHSTATE_CLOSED;
    a.realln = static_cast<BYTE>(Yomi(w.kana).size());
    a.byStemEnd = static_cast<BYTE>(w.stem);
    a.byGobiEnd = static_cast<BYTE>(w.infl);
    // The answer bytes are written last, over the cleared record, so an entry here wins over a
    // field set above if both name the same byte.
    for (const auto& [k, b] : w.ans) a.Bytes()[k] = b;
  }
  short Hanasi(short style, short score) {
    engine_.ExpressionStyle = style;
    // The second output of the rules is required by the call but not compared; only the score is
    // returned.
    short aux = 0;
    an_.SepSelKakariHanasi(ANS_B, ANS_ROW, 0, &score, &aux);
    return score;
  }
  short Bungo(short score) {
    engine_.ExpressionStyle = 0x2000;
    short aux = 0;
    an_.SepSelKakariBungo(ANS_B, ANS_ROW, 0, &score, &aux);
    return score;
  }

  // Declared before the analysis, which takes its address in the constructor; members are built in
  // the order of declaration and destroyed in reverse.
  CConvertEngine engine_{nullptr};
  CAnalysis an_;
  std::string yomi_;
};

constexpr BYTE kVerb15 = 0x80;  // a verb bit of vector byte 15

TEST_F(SepKakariStyleTest, LiteraryRules) {
  // A rule that sets the score to 0 is tried from a score other than 0, such as 30 or 12, so it
  // can't be mistaken for no change. The last case shows the order: 40 is first set to 0 for the
  // head, then the modifier's rule adds 10. The other way round the result would be 0.
  const struct {
    const char* name;
    Word m, h;
    short before, after;
  } cases[] = {
      {"ﾍﾞﾙ after a modifier in ﾊ, head a noun: 0", {u"ｺﾚﾊ", 2, 2}, {u"ﾍﾞﾙ", 3, 3, {{13, 0x80}}},
       30, 0},
      {"the same head without the noun bit keeps its score", {u"ｺﾚﾊ", 2, 2}, {u"ﾍﾞﾙ", 3, 3}, 30,
       30},
      {"ﾔｳ after anything: +10", {u"ｶﾜ", 2, 2}, {u"ﾔｳ", 2, 2, {{14, 0x02}}}, 5, 15},
      {"ｲﾄ as an adverb modifier: +10",
       {u"ｲﾄ", 2, 2, {{14, 0x80}, {15, 0x02}}},
       {u"ｶﾅｼ", 3, 3},
       0,
       10},
      {"a verb head ｸｲﾝ after ｶﾞ: 0", {u"ﾈｺｶﾞ", 2, 2}, {u"ｸｲﾝ", 2, 2, {{15, kVerb15}}}, 12, 0},
      {"ﾏｳ as second and third codes of a verb head: -20",
       {u"ﾈｺ", 2, 2},
       {u"ｼﾏｳ", 1, 1, {{15, kVerb15}}},
       0,
       -20},
      {"a head set to 0 still takes the later +10 of the modifier",
       {u"ｲﾄ", 2, 2, {{14, 0x80}, {15, 0x02}}},
       {u"ﾄﾐｴﾀﾘ", 3, 3, {{13, 0x80}}},
       40,
       10},
  };
  for (const auto& c : cases) {
    Place(c.m, c.h);
    EXPECT_EQ(c.after, Bungo(c.before)) << c.name;
  }
}

TEST_F(SepKakariStyleTest, AMissingAnswerLeavesTheScore) {
  Place({u"ｺﾚﾊ", 2, 2}, {});
  EXPECT_EQ(30, Bungo(30));
  EXPECT_EQ(30, Hanasi(0x1008, 30));
  // The same head that turns 30 into 0 after ｺﾚﾊ, now behind a modifier of length 0.
  Place({u"", 0, 0}, {u"ﾍﾞﾙ", 3, 3, {{13, 0x80}}});
  EXPECT_EQ(30, Bungo(30)) << "the modifier has no reading";
}

TEST_F(SepKakariStyleTest, ColloquialRulesByStyle) {
  const Word tall{u"ﾀｶｲ", 2, 3};
  const Word kotosuru{u"ｺﾄｽﾙ", 2, 2};
  const Word rankattara{u"ﾗﾝｶｯﾀﾗ", 3, 3, {{13, 0x80}}};
  // The bits below 0x1000 choose the regional rules, and one word pair under two styles shows
  // which group a rule belongs to. Order matters in the 0x1020 case of ﾁｮｳｹ: 20 is replaced by -5,
  // then 10 is added, giving 5. In the ﾖｳ pair the first rule gives 4 + 1 = 5 and ends the chain;
  // with ﾖｳﾆ it does not apply, and the second sets 0.
  const struct {
    const char* name;
    short style;
    Word m, h;
    short before, after;
  } cases[] = {
      {"every colloquial style: ｺﾄｽﾙ after ｲ", 0x1000, tall, kotosuru, 0, -20},
      {"the same in a regional style", 0x1004, tall, kotosuru, 0, -20},
      {"plain colloquial applies group A only", 0x1000, tall, rankattara, 0, 0},
      {"a regional style applies group B", 0x1080, tall, rankattara, 0, -10},
      {"ﾖｳ before a verb: +1, and the rest of its chain is skipped",
       0x1008,
       {u"ﾖｳ", 2, 2},
       {u"ﾅｲﾄｲｶﾝ", 2, 2, {{15, kVerb15}}},
       4,
       5},
      {"the chain's second rule when the first does not apply",
       0x1008,
       {u"ﾖｳﾆ", 2, 2},
       {u"ﾅｲﾄｲｶﾝ", 2, 2, {{15, kVerb15}}},
       4,
       0},
      {"a verb modifier ending in one ﾅ after its inflection: 0",
       0x1010,
       {u"ｲｸﾅ", 1, 2, {{15, kVerb15}}},
       {u"ﾖ", 1, 1},
       7,
       0},
      {"ｲｹﾞ verb head in 0x1080: +10", 0x1080, {u"ﾊﾔｸ", 3, 3}, {u"ｲｹﾞ", 1, 1, {{15, kVerb15}}},
       0, 10},
      {"the same head in 0x1004 is not a rule there",
       0x1004,
       {u"ﾊﾔｸ", 3, 3},
       {u"ｲｹﾞ", 1, 1, {{15, kVerb15}}},
       0,
       0},
      {"ﾁ after the inflection, last code of the head: 0",
       0x1004,
       {u"ﾊﾔｸ", 3, 3},
       {u"ﾐﾁ", 1, 1},
       9,
       0},
      {"a verb class by the answer with byte 39 = 6, head and modifier: -20",
       0x1004,
       {u"ｲｸ", 1, 2, {{15, kVerb15}, {19, 6}}},
       {u"ｶｸ", 1, 2, {}, {{35, kVerb15}, {39, 6}}},
       0,
       -20},
      {"0x1020: ｹ after a content head sets -5, then ﾁｮｳ after a verb in ﾃ adds 10",
       0x1020,
       {u"ｲｯﾃ", 2, 2, {{15, kVerb15}}},
       {u"ﾁｮｳｹ", 3, 3, {}, {{33, 0x80}}},
       20,
       5},
      {"0x1008: a verb in ﾃ before ﾂｶ: +20",
       0x1008,
       {u"ﾐﾃ", 1, 1, {{15, kVerb15}}},
       {u"ﾂｶｳ", 2, 2, {{14, 0x10}}},
       0,
       20},
      {"0x1020 and 0x1008: ｲｹﾝ after ﾄｺ: +5",
       0x1020,
       {u"ﾐﾙﾄｺ", 2, 2, {{15, kVerb15}}},
       {u"ｲｹﾝ", 3, 3, {{13, 0x80}}},
       0,
       5},
  };
  for (const auto& c : cases) {
    Place(c.m, c.h);
    EXPECT_EQ(c.after, Hanasi(c.style, c.before)) << c.name;
  }
}

TEST_F(SepKakariStyleTest, TheFourthCodeAfterTheInflectionIsReadFromTheReading) {
  // ｲｯﾀﾞ: a verb by its answer bytes with byte 39 0x10; after the
  // inflection ﾀﾞ and one code more, and the code after the head is ﾞ.
  const Word m{u"ｿｺﾃﾞ", 2, 2};
  // The inflection ends at 2 and the head has five codes, so ﾀ, ﾞ and ﾛ are the three left inside
  // it. The fourth is the first code of the text after the head, outside the answer's own length.
  const Word h{u"ｲｯﾀﾞﾛ", 1, 2, {}, {{35, kVerb15}, {39, 0x10}}};
  Place(m, h, u"ﾞ");
  // 3 - 10 = -7 when that code is the voiced mark; with ｳ there the score stays 3.
  EXPECT_EQ(-7, Hanasi(0x1020, 3));
  Place(m, h, u"ｳ");
  EXPECT_EQ(3, Hanasi(0x1020, 3));
}

TEST_F(SepKakariStyleTest, DemeritFlagsByStyle) {
  // The result is a flag, not a score. In ｿﾚﾃﾖﾘ a stem of 2 leaves the three codes ﾃﾖﾘ and gives
  // 1, while a stem of 3 leaves only two and gives 0.
  const struct {
    const char* name;
    short style;
    Word w;
    short expected;
  } cases[] = {
      {"literary: three codes after the stem ending ﾃﾖﾘ", 0x2000, {u"ｿﾚﾃﾖﾘ", 2, 2}, 1},
      {"literary: two codes after the stem", 0x2000, {u"ｿﾚﾃﾖﾘ", 3, 3}, 0},
      {"0x1004: ｻﾙｸ with stem 2 and inflection 3", 0x1004, {u"ｻﾙｸ", 2, 3}, 1},
      {"0x1004: ﾁｭｳ after more than three codes", 0x1004, {u"ｲｸﾉﾃﾞﾁｭｳ", 1, 2}, 1},
      {"0x1020: ﾀﾞｹﾄﾞ after the inflection", 0x1020,
       {u"ｲｯﾀﾀﾞｹﾄﾞ", 1, 3, {}, {{35, 0x80}}}, 1},
      {"the same word in 0x1008", 0x1008, {u"ｲｯﾀﾀﾞｹﾄﾞ", 1, 3, {}, {{35, 0x80}}}, 0},
  };
  for (const auto& c : cases) {
    // The flag functions are asked about the row answer alone; ﾊ merely fills the modifier's
    // place.
    Place({u"ﾊ", 1, 1}, c.w);
    engine_.ExpressionStyle = c.style;
    // Bit 0x2000 marks the literary style and picks the function; the colloquial styles in the
    // table have 0x1000 instead.
    const short got = c.style & 0x2000 ? an_.SepSelGentenBungo(ANS_ROW, 0)
                                       : an_.SepSelGentenHanasi(ANS_ROW, 0);
    EXPECT_EQ(c.expected, got) << c.name;
  }
}

}  // namespace
