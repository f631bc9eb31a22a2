// Candidate pruning on rows made by the test: ancillary tails that swallow
// the next word, codes that cannot start a word, commas, fixed-length
// clauses, the restart position, numerals with their counters, euphonic
// forms with nothing after them and a style rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

namespace {

// Half-width kana from U+FF61 up become one byte each from 0xA1 up, and lower characters such as
// the ASCII comma pass through unchanged. ﾔ (U+FF94) gives 0xFF94 - 0xFF61 + 0xA1 = 0xD4. The
// voiced mark ﾞ is a code of its own, so ｶﾞ counts as two. The stem, ending and length numbers in
// the tables below count these codes, not syllables.
std::string Yomi(const std::u16string& kana) {
  std::string out;
  for (char16_t c : kana) out += static_cast<char>(c >= 0xFF61 ? c - 0xFF61 + 0xA1 : c);
  return out;
}

// Holds one engine and one analysis object working on a reading that the fixture owns. A test sets
// the reading, builds a row by hand, passes it to a pruning method and looks at what is left in
// the row. Googletest builds a new fixture for each TEST_F, so a changed engine setting does not
// reach the next test, but it does last from one table case to the next inside a test.
class AnalysisKillTest : public ::testing::Test {
 protected:
  // The analysis takes the engine's address, so both work on the same settings and a test can
  // change the engine after construction. Separation kind 1 is the starting point; tests about
  // kinds 2 and 3 overwrite it.
  AnalysisKillTest() : analysis_(&engine_, nullptr, nullptr, nullptr) {
    analysis_.NakaInit();
    engine_.m_nSepKind = 1;
  }
  // The analysis gets raw pointers into yomi_ and attr_. Assigning either may move its storage, so
  // both pointers and the length are set again on every call. Zeroing the attributes removes a
  // fixed end left by an earlier case. The array has one entry more than the reading, so the
  // position just past the last code can be indexed too: five codes give entries 0 to 5.
  void Reading(const std::u16string& kana) {
    yomi_ = Yomi(kana);
    attr_.assign(yomi_.size() + 1, 0);
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_pYomiAtr = attr_.data();
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
  }
  // A noun of `stem` codes followed by ancillary words ending at `ends`
  // (oldest first).
  static KHTBL Noun(int stem, std::vector<int> ends) {
    // Value initialisation zeroes whatever is not set below, such as the prefix, the numeral
    // length and the state bytes, so a case depends on nothing but the fields it names.
    KHTBL row{};
    row.byState = KHSTATE_COMPLETE;
    row.byKind = 0x80;
    // Stem end and inflection end are equal because a noun does not inflect; ancillary words start
    // right there.
    row.byStemEnd = row.byGobiEnd = static_cast<BYTE>(stem);
    row.abyHinsi[13] = 0x80;
    row.byFuzoCnt = static_cast<BYTE>(ends.size());
    // The row keeps its ancillary words newest first while `ends` lists them oldest first, so the
    // copy runs backwards. For {3, 4, 5, 7} the value 3 goes to index 3 and 7 to index 0. Index 0
    // is therefore the last word of the row.
    for (size_t k = 0; k < ends.size(); ++k) {
      row.abyFuzoEnd[ends.size() - 1 - k] = static_cast<BYTE>(ends[k]);
      row.abyFuzoClass[ends.size() - 1 - k] = 0x01;
    }
    // The length has to match the last ancillary word, or the stem if there is none: 7 for {3, 4,
    // 5, 7} and 2 for a bare two-code noun. The emptiness check also keeps back() from being
    // called on an empty vector, which is undefined.
    row.realln = static_cast<BYTE>(ends.empty() ? stem : ends.back());
    return row;
  }
  // A counter after a numeral prefix (index) and a numeral of n codes.
  static KHTBL Counter(int prefix, int prefixLen, int n, int stem) {
    KHTBL row{};
    row.byState = KHSTATE_COMPLETE;
    row.byKind = 0x80;
    // The index sits in the low half of the byte under 0xF0, so 6 gives 0xF6 and 7 gives 0xF7.
    // Rows without a prefix pass 0 and get 0xF0 together with a prefix length of 0.
    row.bySettouCode = static_cast<BYTE>(0xF0 | prefix);
    row.bySettouLen = static_cast<BYTE>(prefixLen);
    row.bySuusiLen = static_cast<BYTE>(n);
    // `stem` is an end position counted from the start of the reading, not the length of the
    // counter. In ﾍｲｾｲｼﾞｭｳﾈﾝ the prefix takes codes 0 to 3, the numeral 4 to 7 and ﾈﾝ 8 and 9, so
    // the value is 10.
    row.byStemEnd = row.byGobiEnd = row.realln = static_cast<BYTE>(stem);
    row.abyHinsi[13] = 0x04;
    return row;
  }

  // Must stay declared before analysis_: members are built in declaration order and destroyed in
  // reverse, so the engine exists for as long as the analysis that holds its address.
  CConvertEngine engine_{nullptr};
  CAnalysis analysis_;
  std::string yomi_;
  std::vector<unsigned char> attr_;
};

// In the first case the noun ﾔﾏ ends at 2 and the ancillary words end at ﾆ 3, ｼ 4, ﾀ 5 and ｶﾞ 7;
// three of them are dropped and 3 remains. In the second, a row ending at 3 would leave ｯ to open
// the next clause, so ﾉ is given back and the row ends at 2. The ｯｽ case differs from it in one
// code and keeps 3.
TEST_F(AnalysisKillTest, RowsAreShortenedOrKeptByTheReadingAroundThem) {
  const struct {
    const char* name;
    std::u16string reading;
    std::vector<int> ends;
    int len;  // after pruning; 0 cleared
  } cases[] = {
      {"a tail that swallows the next word is cut to ﾆ", u"ﾔﾏﾆｼﾀｶﾞ", {3, 4, 5, 7}, 3},
      {"ｯ cannot start a word", u"ﾔﾏﾉｯﾀ", {3}, 2},
      {"but ｯｽ goes on", u"ﾔﾏﾉｯｽ", {3}, 3},
      {"ﾝ cannot start a word", u"ﾔﾏﾉﾝ", {3}, 2},
      {"one comma ends the row", u"ﾔﾏ,", {3}, 3},
      {"two commas lose one", u"ﾔﾏ,,", {3, 4}, 3},
      {"a bare noun", u"ﾔﾏ", {}, 2},
  };
  for (const auto& c : cases) {
    Reading(c.reading);
    // KillKoho edits the row in place, so each case needs a new one.
    KHTBL row = Noun(2, c.ends);
    analysis_.KillKoho(&row);
    EXPECT_EQ(c.len, row.realln) << c.name;
    // Ties the two signs of a cleared row together: a length of 0 has to come with the free state,
    // and a row that was merely shortened must stay in use.
    EXPECT_EQ(c.len == 0, row.byState == KHSTATE_FREE) << c.name;
  }
}

// All four cases use the same noun and one word ending at 3, and vary the phrase-end flag, the
// class and what follows. The first and third differ in the flag alone, the first and fourth in
// the class alone, so neither of the two is enough by itself to clear the row.
TEST_F(AnalysisKillTest, TheAdnominalNGoesWhereverItsRowEnds) {
  // ﾔﾏﾝ: a noun and one ancillary ﾝ that may not end a phrase. Its end
  // class says which ﾝ it is: the の of 僕んち leans on a noun that is a
  // clause of its own, so it would glue a stray ん to the noun; another
  // word that may not end a phrase stays at the reading's end, as a
  // reading typed so far ends with it.
  constexpr BYTE kNoPhraseEnd = 0x40, kAdnominal = 0x41, kTerm = 0x01;
  const struct {
    const char* name;
    std::u16string reading;
    BYTE end, cls;
    int len;  // after pruning; 0 cleared
  } cases[] = {
      // Without it the row would end before a ﾝ, which cannot start a word.
      {"the adnominal ﾝ at the end goes", u"ﾔﾏﾝ", 3 | kNoPhraseEnd, kAdnominal, 0},
      {"the adnominal ﾝ before more reading goes", u"ﾔﾏﾝﾁ", 3 | kNoPhraseEnd, kAdnominal, 0},
      {"a ﾝ that may end a phrase stays", u"ﾔﾏﾝ", 3, kAdnominal, 3},
      {"another ﾝ that may not end a phrase stays", u"ﾔﾏﾝ", 3 | kNoPhraseEnd, kTerm, 3},
  };
  for (const auto& c : cases) {
    Reading(c.reading);
    KHTBL row = Noun(2, {3});
    // One byte holds both the end position and the flag: 3 | 0x40 is 0x43. It is written after
    // Noun has set realln, which therefore stays a plain 3. Passing 0x43 through `ends` instead
    // would put the flag into the row's length as well.
    row.abyFuzoEnd[0] = c.end;
    row.abyFuzoClass[0] = c.cls;
    analysis_.KillKoho(&row);
    EXPECT_EQ(c.len, row.realln) << c.name;
    EXPECT_EQ(c.len == 0, row.byState == KHSTATE_FREE) << c.name;
  }
}

// The limit is on syllables, not codes. ｶﾞﾚ and ｷｬﾘ take three codes but count as two, since
// neither the voiced mark nor the small ｬ adds one, and their rows go. ｶｯﾀ also takes three codes
// but counts as three, and stays. Two more cases bound the rule: the same ｶﾚ before ｶﾞ keeps its
// row, and so does a noun whose particle stands between it and the mark.
TEST_F(AnalysisKillTest, ABareWordOfOneOrTwoSyllablesGivesWayToTheLongVowelAfterIt) {
  // A word that ends right before ｰ leaves the mark to start the next
  // clause, where no word begins; short words there are mostly the first
  // syllables of a loanword that the mark lengthens.
  const struct {
    const char* name;
    std::u16string reading;
    int stem;
    std::vector<int> ends;
    int len;  // after pruning; 0 cleared
  } cases[] = {
      {"one syllable", u"ｶｰﾄﾞ", 1, {}, 0},
      {"two syllables", u"ｶﾚｰ", 2, {}, 0},
      {"two syllables, one voiced", u"ｶﾞﾚｰ", 3, {}, 0},
      {"two syllables, one with a small ｬ", u"ｷｬﾘｰ", 3, {}, 0},
      {"three syllables stay", u"ｶﾀﾛｰ", 3, {}, 3},
      {"ｯ is a syllable of its own", u"ｶｯﾀｰ", 3, {}, 3},
      {"two syllables before other kana stay", u"ｶﾚｶﾞ", 2, {}, 2},
      {"a word with a particle before the mark stays", u"ﾔﾏﾉｰ", 2, {3}, 3},
  };
  for (const auto& c : cases) {
    Reading(c.reading);
    KHTBL row = Noun(c.stem, c.ends);
    analysis_.KillKoho(&row);
    EXPECT_EQ(c.len, row.realln) << c.name;
    EXPECT_EQ(c.len == 0, row.byState == KHSTATE_FREE) << c.name;
  }
}

// Under separation kind 3 the reading is exactly the clause. A bare noun ending at 2 of 3 codes
// cannot fill it and is cleared rather than shortened or extended, while the same noun with ﾉ
// reaches 3 and is left alone.
TEST_F(AnalysisKillTest, AClauseOfFixedLengthKeepsOnlyRowsOfTheWholeReading) {
  engine_.m_nSepKind = 3;
  Reading(u"ﾔﾏﾉ");
  KHTBL shorter = Noun(2, {});
  analysis_.KillKoho(&shorter);
  EXPECT_EQ(KHSTATE_FREE, shorter.byState);
  KHTBL whole = Noun(2, {3});
  analysis_.KillKoho(&whole);
  EXPECT_EQ(3, whole.realln);
}

// Three things decide a case: the form, whether an ancillary word follows the inflection, and
// where the row ends. At the reading's end under kind 1 the two groups part: the euphonic ｶｲ is
// cleared, but the irrealis ｶｶ stays at 2. Under kind 2 the euphonic form is kept there too,
// though not when more reading follows. An end fixed by the user keeps either form.
TEST_F(AnalysisKillTest, AFormThatAsksForItsEndingEndsNoClauseWithoutIt) {
  // A verb or adjective of `stem` codes, its inflection ending to `gobi` in
  // `form`, and ancillary words ending at `ends`. The euphonic forms
  // (0x42 書い 高かっ, 0x82 読ん) only stand before their endings, the
  // irrealis (0x80 書か) and the volitional's stub (0x22 書こ) before their
  // auxiliaries.
  constexpr BYTE kGodan = 0x80, kAdjective = 0x02;
  // These codes share bits, so a test of one bit cannot replace a comparison of the whole value.
  // 0x42 contains the 0x40 of the continuative, yet a bare 書い is dropped before another clause and
  // a bare 書き is kept.
  constexpr BYTE kEuph = 0x42, kEuphVoiced = 0x82, kRenyou = 0x40, kShushi = 0x30;
  // 0xC0 is 0x80 | 0x40, a form that is irrealis and continuative at once. It must be kept where
  // plain 0x80 is dropped, because the continuative reading of it can end a clause.
  constexpr BYTE kMizen = 0x80, kVolitional = 0x22, kMizenRenyou = 0xC0;
  constexpr unsigned char kFixedEnd = 0x10;
  const struct {
    const char* name;
    std::u16string reading;
    BYTE cls;
    int stem, gobi;
    std::vector<int> ends;
    BYTE form;
    int fixedAt;    // a position the user fixed as a clause end, or -1
    short sepKind;  // 1 the segmentation, 2 a candidate list, 3 a clause the user sized
    int len;        // after pruning; 0 cleared
  } cases[] = {
      {"書い before another clause", u"ｶｲｻｯｷ", kGodan, 1, 2, {}, kEuph, -1, 1, 0},
      {"読ん before another clause", u"ﾖﾝﾓﾃﾞﾙ", kGodan, 1, 2, {}, kEuphVoiced, -1, 1, 0},
      {"高かっ before another clause", u"ﾀｶｶｯｻｯｷ", kAdjective, 2, 4, {}, kEuph, -1, 1, 0},
      {"書い before a comma", u"ｶｲ､", kGodan, 1, 2, {}, kEuph, -1, 1, 0},
      {"書い at the reading's end", u"ｶｲ", kGodan, 1, 2, {}, kEuph, -1, 1, 0},
      {"書い where the user ended the clause stays", u"ｶｲｻｯｷ", kGodan, 1, 2, {}, kEuph, 2, 1, 2},
      {"書い in a clause the user sized stays", u"ｶｲ", kGodan, 1, 2, {}, kEuph, -1, 3, 2},
      {"書い in a list at the reading's end stays", u"ｶｲ", kGodan, 1, 2, {}, kEuph, -1, 2, 2},
      {"but not in the list before more reading", u"ｶｲｻｯｷ", kGodan, 1, 2, {}, kEuph, -1, 2, 0},
      {"書いた", u"ｶｲﾀｻｯｷ", kGodan, 1, 2, {3}, kEuph, -1, 1, 3},
      {"読んで", u"ﾖﾝﾃﾞﾓﾃﾞﾙ", kGodan, 1, 2, {4}, kEuphVoiced, -1, 1, 4},
      {"the continuative 書き", u"ｶｷｻｯｷ", kGodan, 1, 2, {}, kRenyou, -1, 1, 2},
      {"the conclusive 書く", u"ｶｸｻｯｷ", kGodan, 1, 2, {}, kShushi, -1, 1, 2},
      {"書か before another clause", u"ｶｶｻｯｷ", kGodan, 1, 2, {}, kMizen, -1, 1, 0},
      {"書か before a comma", u"ｶｶ､", kGodan, 1, 2, {}, kMizen, -1, 1, 0},
      {"書か in a list before more reading", u"ｶｶｻｯｷ", kGodan, 1, 2, {}, kMizen, -1, 2, 0},
      {"書こ before another clause", u"ｶｺｻｯｷ", kGodan, 1, 2, {}, kVolitional, -1, 1, 0},
      {"高かろ before another clause", u"ﾀｶｶﾛｻｯｷ", kAdjective, 2, 4, {}, kMizen, -1, 1, 0},
      {"書か at the reading's end stays", u"ｶｶ", kGodan, 1, 2, {}, kMizen, -1, 1, 2},
      {"書か where the user ended the clause stays", u"ｶｶｻｯｷ", kGodan, 1, 2, {}, kMizen, 2, 1, 2},
      {"書かない", u"ｶｶﾅｲｻｯｷ", kGodan, 1, 2, {4}, kMizen, -1, 1, 4},
      {"書こう", u"ｶｺｳｻｯｷ", kGodan, 1, 2, {3}, kVolitional, -1, 1, 3},
      {"a form the continuative shares", u"ｷｷｻｯｷ", kGodan, 1, 2, {}, kMizenRenyou, -1, 1, 2},
  };
  for (const auto& c : cases) {
    Reading(c.reading);
    // Set in every case, since the engine keeps the value of the case before.
    engine_.m_nSepKind = c.sepKind;
    // The mark goes on the code after the clause, not on its last code. In ｶｲｻｯｷ the clause ｶｲ
    // covers codes 0 and 1, so position 2, which is ｻ, carries it.
    if (c.fixedAt >= 0) attr_[c.fixedAt] = kFixedEnd;
    // Built by hand and not with Noun, because an inflected row has different stem and inflection
    // ends and needs a class in byte 15 and a form in byte 19. Here 書い has its stem ending at 1
    // and its inflection at 2.
    KHTBL row{};
    row.byState = KHSTATE_COMPLETE;
    row.byKind = 0x20;
    row.byStemEnd = static_cast<BYTE>(c.stem);
    row.byGobiEnd = static_cast<BYTE>(c.gobi);
    row.abyHinsi[15] = c.cls;
    row.abyHinsi[19] = c.form;
    row.byFuzoCnt = static_cast<BYTE>(c.ends.size());
    for (size_t k = 0; k < c.ends.size(); ++k) {
      row.abyFuzoEnd[c.ends.size() - 1 - k] = static_cast<BYTE>(c.ends[k]);
      row.abyFuzoClass[c.ends.size() - 1 - k] = 0x01;
    }
    // Without ancillary words the row ends with the inflection, not with the stem: 2 for ｶｲ, and 3
    // once ﾀ follows.
    row.realln = static_cast<BYTE>(c.ends.empty() ? c.gobi : c.ends.back());
    analysis_.KillKoho(&row);
    EXPECT_EQ(c.len, row.realln) << c.name;
    EXPECT_EQ(c.len == 0, row.byState == KHSTATE_FREE) << c.name;
  }
}

// The restart position is 2, the end of ﾔﾏ, so a single ancillary word running to the end of the
// reading crosses it. With ﾄｺﾛ the row falls back from 5 to 2, with ｼﾀ from 4 to 2. ｼﾀｲ begins
// with the same two codes as ｼﾀ and still keeps its full 5, so the check has to look past them.
TEST_F(AnalysisKillTest, ARowCrossingTheRestartPositionStopsBeforeAWordThatCannotJoin) {
  engine_.m_nFuzoPreLen = 2;
  const struct {
    const char* name;
    std::u16string reading;
    int len;
  } cases[] = {
      {"into ﾄｺﾛ", u"ﾔﾏﾄｺﾛ", 2},
      {"into ｼﾀ", u"ﾔﾏｼﾀ", 2},
      {"ｼﾀｲ survives", u"ﾔﾏｼﾀｲ", 5},
      {"a word that may join", u"ﾔﾏﾉ", 3},
  };
  for (const auto& c : cases) {
    Reading(c.reading);
    KHTBL row = Noun(2, {static_cast<int>(yomi_.size())});
    analysis_.KillKoho(&row);
    EXPECT_EQ(c.len, row.realln) << c.name;
  }
  // A row that ends before the restart position is cleared.
  Reading(u"ﾔﾏﾉ");
  // Ends at 1, one code short of the restart position. The rows cut back to 2 above show that
  // ending exactly on the position is still allowed.
  KHTBL row = Noun(1, {});
  analysis_.KillKoho(&row);
  EXPECT_EQ(KHSTATE_FREE, row.byState);
}

// What follows the prefix and the numeral is taken as the counter: ﾏﾝｲﾁﾆﾝ is 6 codes, less 2 and
// 2, which leaves ﾆﾝ. Which counters pass depends on the prefix, as ﾆﾁ is refused with index 6 and
// accepted with index 7. The last two cases have no prefix and split differently: ﾋﾄ + ﾂﾒ is
// refused, ﾐｯﾂ + ﾒ is kept.
TEST_F(AnalysisKillTest, CountersAfterEraAndNumeralPrefixes) {
  const struct {
    const char* name;
    std::u16string reading;
    int prefix, prefixLen, n;
    bool kept;
  } cases[] = {
      {"ﾍｲｾｲ, a numeral and ﾈﾝ", u"ﾍｲｾｲｼﾞｭｳﾈﾝ", 6, 4, 4, true},
      {"ﾍｲｾｲ, a numeral and ﾆﾁ", u"ﾍｲｾｲｼﾞｭｳﾆﾁ", 6, 4, 4, false},
      {"ﾏﾝ ... ｻｲ", u"ﾏﾝｲﾁｻｲ", 7, 2, 2, true},
      {"ﾏﾝ ... ﾈﾝｶﾝ", u"ﾏﾝｲﾁﾈﾝｶﾝ", 7, 2, 2, true},
      {"ﾏﾝ ... ｼｭｳﾈﾝ", u"ﾏﾝｲﾁｼｭｳﾈﾝ", 7, 2, 2, true},
      {"ﾏﾝ ... ｶｹﾞﾂ", u"ﾏﾝｲﾁｶｹﾞﾂ", 7, 2, 2, true},
      {"ﾏﾝ ... ﾆﾁ", u"ﾏﾝｲﾁﾆﾁ", 7, 2, 2, true},
      {"ﾏﾝ ... ｶ", u"ﾏﾝｲﾁｶ", 7, 2, 2, true},
      {"ﾏﾝ ... ﾆﾝ", u"ﾏﾝｲﾁﾆﾝ", 7, 2, 2, false},
      {"ﾏﾝ ... ﾈ", u"ﾏﾝｲﾁﾈ", 7, 2, 2, false},
      {"ﾋﾄﾂﾒ", u"ﾋﾄﾂﾒ", 0, 0, 2, false},
      {"ﾐｯﾂﾒ", u"ﾐｯﾂﾒ", 0, 0, 3, true},
  };
  for (const auto& c : cases) {
    Reading(c.reading);
    KHTBL row = Counter(c.prefix, c.prefixLen, c.n, static_cast<int>(yomi_.size()));
    // The numeral check answers 1 to refuse and 0 to keep. The same row then goes through
    // KillKoho, which has to come to the same verdict by freeing it or leaving it in use.
    EXPECT_EQ(c.kept ? 0 : 1, analysis_.KillKohoSusi(0, &row)) << c.name;
    analysis_.KillKoho(&row);
    EXPECT_EQ(c.kept, row.byState != KHSTATE_FREE) << c.name;
  }
}

// One row is tried under two styles, so the style alone has to account for the different answer: 1
// (refused) under 0x1080 and 0 (kept) under 0x1008.
TEST_F(AnalysisKillTest, RulesOfTheTwoLastRegionalStylesNeedTheirStyle) {
  Reading(u"ｿｳｽﾍﾞ");
  for (auto c :
       {std::make_pair<short, short>(0x1080, 1), std::make_pair<short, short>(0x1008, 0)}) {
    engine_.ExpressionStyle = c.first;
    KHTBL row = Noun(1, {5});
    // Takes back the noun class that Noun set and puts a class into byte 15 instead, where the
    // inflecting words of the tests above carry theirs.
    row.abyHinsi[13] = 0;
    row.abyHinsi[15] = 0x80;
    EXPECT_EQ(c.second, analysis_.KillKohoHanasiFz(&row, 0)) << "style " << c.first;
  }
  // A bare noun gives the literary check for rows without ancillary words nothing to refuse. The
  // style is still 0x1008 here, from the last pass of the loop.
  KHTBL row = Noun(2, {});
  EXPECT_EQ(0, analysis_.KillKohoBungoKatu(&row, 0));
}

// Every style rule with a row it refuses and a row that differs from it in
// the one respect the rule turns on. Rows: the reading from the phrase start,
// stem end S, inflection end I and length L (-1: the whole reading), the
// part-of-speech bytes 13, 15 and 16, the inflection state (state 0, state 1,
// form code); the answer, and state 0 or state 1 afterwards where a rule only
// changes the state (-1: not looked at).
enum RuleSet { kFz, kKatu, kBungo };
// One row of the style table: the label printed on failure, the method to call, the style to set,
// and the values copied into the row. A `want` of 1 means the rule refuses the row, 0 that the row
// stays.
struct StyleCase {
  const char* rule;
  RuleSet set;
  short style;
  std::u16string reading;
  int s, i, l;
  BYTE b13, b15, b16, st0, st1, form;
  short want;
  // States are bytes, so -1 cannot be mistaken for a real value, and 0 remains usable as an
  // expectation for a state that has to be cleared.
  int wantSt0, wantSt1;
};

// Neighbouring entries belong together, so a changed rule should be checked against both sides.
// Under 10.4 ｼｽ is refused, ｼｽﾙ kept and ｼｽﾙﾖ refused again, so the rule looks further than the
// next code. The method matters as much as the reading: under 0x1004 ｼﾝｼｬｲ is kept as a kFz row
// and refused as a kKatu row, and ｵﾝｼｬｲ the other way round. Entries that answer 0 may still
// change the row, as 9 and 11 do with state 0.
const StyleCase kStyleCases[] = {
    // Colloquial rows with ancillary words, every colloquial style.
    {"1 ｶｲ+ﾅ", kFz, 0x1004, u"ｶｲﾅ", 2, 2, -1, 0, 1, 0, 0, 0, 0, 1, -1, -1},
    {"1 ﾉ before ﾅ", kFz, 0x1004, u"ｺﾉﾅ", 2, 2, -1, 0, 1, 0, 0, 0, 0, 1, -1, -1},
    {"1 ﾅ before ﾅ", kFz, 0x1004, u"ｶﾀﾅﾅ", 3, 3, -1, 0, 1, 0, 0, 0, 0, 1, -1, -1},
    {"1 ｷﾀ is kept", kFz, 0x1004, u"ｷﾀﾅﾅ", 3, 3, -1, 0, 1, 0, 0, 0, 0, 0, -1, -1},
    {"1 ｱﾌﾞ is kept", kFz, 0x1004, u"ｱﾌﾞﾅﾅ", 4, 4, -1, 0, 1, 0, 0, 0, 0, 0, -1, -1},
    {"2 ｳﾗﾒﾝ", kFz, 0x1004, u"ｳﾗﾒﾝ", 3, 3, -1, 0, 0x40, 0, 0, 0, 0, 1, -1, -1},
    {"2 ｳﾗﾒﾝ needs S=3", kFz, 0x1004, u"ｳﾗﾒﾝ", 2, 2, -1, 0, 0x40, 0, 0, 0, 0, 0, -1, -1},
    {"2 ｼﾆﾖ", kFz, 0x1004, u"ｼﾆﾖｳ", 1, 1, -1, 0, 0, 0, 0, 0, 0, 1, -1, -1},
    {"2 ｼﾆﾖ+ｯ", kFz, 0x1004, u"ｼﾆﾖｯ", 1, 1, -1, 0, 0, 0, 0, 0, 0, 0, -1, -1},
    {"2 ｼﾆﾖ in 0x1008", kFz, 0x1008, u"ｼﾆﾖｳ", 1, 1, -1, 0, 0, 0, 0, 0, 0, 0, -1, -1},
    {"3 ｱｯﾄ clears state 1", kFz, 0x1010, u"ｱｯﾄﾓ", 1, 1, -1, 0, 0x80, 0, 0, 0x80, 0, 0, -1, 0},
    {"3 ｱｯﾄ in 0x1004", kFz, 0x1004, u"ｱｯﾄﾓ", 1, 1, -1, 0, 0x80, 0, 0, 0x80, 0, 0, -1, 0x80},
    {"3 ﾎﾝﾉ", kFz, 0x1004, u"ﾎﾝﾉ", 1, 1, -1, 0, 0x80, 0, 0, 0x80, 0, 1, -1, -1},
    {"3 ﾎﾝﾉ needs state 1", kFz, 0x1004, u"ﾎﾝﾉ", 1, 1, -1, 0, 0x80, 0, 0, 0, 0, 0, -1, -1},
    {"4 ｺﾄｼﾖ", kFz, 0x1010, u"ｺﾄｼﾖｳ", 2, 2, -1, 0, 0x20, 0, 0, 0, 0, 1, -1, -1},
    {"4 ｺﾄｼﾖ+comma", kFz, 0x1010, u"ｺﾄｼﾖ､", 2, 2, -1, 0, 0x20, 0, 0, 0, 0, 0, -1, -1},
    // Style 0x1004.
    {"5.1 ｲｶ", kFz, 0x1004, u"ｲｶﾆ", 1, 1, -1, 0, 0x02, 0, 0, 0, 0, 1, -1, -1},
    {"5.1 ｲｶ needs 0x02", kFz, 0x1004, u"ｲｶﾆ", 1, 1, -1, 0, 0x04, 0, 0, 0, 0, 0, -1, -1},
    {"5.2 ｾﾙ", kFz, 0x1004, u"ｱｲｾﾙ", 2, 3, -1, 0, 0x20, 0, 0, 0, 0, 1, -1, -1},
    {"5.2 ｾﾀ", kFz, 0x1004, u"ｱｲｾﾀ", 2, 3, -1, 0, 0x20, 0, 0, 0, 0, 0, -1, -1},
    {"5.3 ｼｮ", kFz, 0x1004, u"ｼｮｳ", 2, 3, -1, 0, 0x80, 0, 0, 0x80, 0, 1, -1, -1},
    {"5.3 ｼｮｯ form 0x42", kFz, 0x1004, u"ｼｮｯﾀ", 2, 3, -1, 0, 0x80, 0, 0, 0x80, 0x42, 0, -1, -1},
    {"5.4 ﾇｯ", kFz, 0x1004, u"ﾇｯﾃ", 2, 3, -1, 0, 0x02, 0, 0, 0, 0, 1, -1, -1},
    {"5.4 ﾇｯｶ", kFz, 0x1004, u"ﾇｯｶ", 2, 2, -1, 0, 0x02, 0, 0, 0, 0, 0, -1, -1},
    {"5.5 ｲ+ﾅｲ", kFz, 0x1004, u"ﾀｶｲﾅｲ", 2, 3, -1, 0, 0x80, 0, 0, 0x08, 0, 1, -1, -1},
    {"5.5 ｲ+ﾅｸ", kFz, 0x1004, u"ﾀｶｲﾅｸ", 2, 3, -1, 0, 0x80, 0, 0, 0x08, 0, 0, -1, -1},
    {"5.6 ｯｼｬ after a verb", kFz, 0x1004, u"ﾍﾝｶｯｼｬ", 2, 3, -1, 0, 0x20, 0, 0, 0, 0, 1, -1, -1},
    {"5.6 ｯｼｬ after ｻ", kFz, 0x1004, u"ﾍﾝｻｯｼｬ", 2, 3, -1, 0, 0x20, 0, 0, 0, 0, 0, -1, -1},
    {"5.6 ｯｼｬ after a noun", kFz, 0x1004, u"ﾀｯｼｬﾉ", 1, 1, -1, 0, 0x08, 0, 0, 0, 0, 1, -1, -1},
    {"5.6 ｻｯｼｬ", kFz, 0x1004, u"ｻｯｼｬﾉ", 1, 1, -1, 0, 0x08, 0, 0, 0, 0, 0, -1, -1},
    {"5.7 ｵﾝｼｬﾚ", kFz, 0x1004, u"ｵﾝｼｬﾚﾀ", 5, 5, -1, 0, 0x40, 0, 0, 0, 0, 1, -1, -1},
    {"5.7 ｵﾝｼｬﾚﾝ", kFz, 0x1004, u"ｵﾝｼｬﾚﾝ", 5, 5, -1, 0, 0x40, 0, 0, 0, 0, 0, -1, -1},
    {"5.8 ﾅｯｾ", kFz, 0x1004, u"ｶｶﾅｯｾ", 2, 2, -1, 0, 0x80, 0, 0, 0, 0x80, 1, -1, -1},
    {"5.8 ﾝ+ﾅｯｾ", kFz, 0x1004, u"ｶﾝﾅｯｾ", 1, 2, -1, 0, 0x80, 0, 0, 0, 0x80, 0, -1, -1},
    {"5.9 ﾃﾞｹﾆ", kFz, 0x1004, u"ﾃﾞｹﾆ", 3, 3, -1, 0, 0x40, 0, 0, 0, 0, 1, -1, -1},
    {"5.9 ﾃﾞｹﾃ", kFz, 0x1004, u"ﾃﾞｹﾃ", 3, 3, -1, 0, 0x40, 0, 0, 0, 0, 0, -1, -1},
    {"5.10 ｺﾞﾀ", kFz, 0x1004, u"ｺﾞﾀﾈ", 3, 3, -1, 0, 0x80, 0, 0, 0x80, 0, 1, -1, -1},
    {"5.10 ｺﾞﾀｯ", kFz, 0x1004, u"ｺﾞﾀｯ", 3, 4, -1, 0, 0x80, 0, 0, 0x80, 0, 0, -1, -1},
    {"5.11 ｲｯﾃｷｹ", kFz, 0x1004, u"ｲｯﾃｷｹ", 4, 4, -1, 0x80, 0, 0, 0, 0, 0, 1, -1, -1},
    {"5.11 ｲｯﾃｷﾏ", kFz, 0x1004, u"ｲｯﾃｷﾏ", 4, 4, -1, 0x80, 0, 0, 0, 0, 0, 0, -1, -1},
    {"5.12 ｹｼ", kFz, 0x1004, u"ｹｼﾃ", 2, 3, -1, 0, 0x80, 0, 0x01, 0, 0, 1, -1, -1},
    {"5.12 ｹｼﾏ", kFz, 0x1004, u"ｹｼﾏ", 2, 3, -1, 0, 0x80, 0, 0x01, 0, 0, 0, -1, -1},
    {"5.13 ﾌｶｶﾁ", kFz, 0x1004, u"ﾌｶｶﾁ", 2, 2, -1, 0, 0x02, 0, 0, 0, 0, 1, -1, -1},
    {"5.13 ﾌｶｶﾘ", kFz, 0x1004, u"ﾌｶｶﾘ", 2, 2, -1, 0, 0x02, 0, 0, 0, 0, 0, -1, -1},
    // Styles 0x1004 and 0x1008.
    {"6.1 ｼﾝｼｬ+ｲ is kept", kFz, 0x1004, u"ｼﾝｼｬｲ", 4, 4, -1, 0, 0x80, 0, 0, 0x08, 0, 0, -1, -1},
    {"6.1 ｵﾝｼｬ+ｲ", kFz, 0x1004, u"ｵﾝｼｬｲ", 4, 4, -1, 0, 0x80, 0, 0, 0x08, 0, 1, -1, -1},
    {"6.1 ｵﾝｼｬ alone", kFz, 0x1008, u"ｵﾝｼｬ", 4, 4, -1, 0, 0x80, 0, 0, 0x08, 0, 1, -1, -1},
    {"6.1 ｵﾝｼｬ+ﾗ", kFz, 0x1008, u"ｵﾝｼｬﾗ", 4, 4, -1, 0, 0x80, 0, 0, 0x08, 0, 0, -1, -1},
    {"6.1 ｼﾝｻﾞ", kFz, 0x1004, u"ｼﾝｻﾞ", 3, 3, -1, 0, 0x80, 0, 0, 0x08, 0, 1, -1, -1},
    {"6.1 ｼﾝｻｲ", kFz, 0x1004, u"ｼﾝｻｲ", 3, 3, -1, 0, 0x80, 0, 0, 0x08, 0, 0, -1, -1},
    {"6.2 ｾﾝ+ｻﾙ", kFz, 0x1004, u"ｶｾﾝｻﾙ", 1, 2, -1, 0, 0x20, 0, 0, 0, 0, 1, -1, -1},
    {"6.2 ｾﾝ+ｼｬｲ", kFz, 0x1004, u"ｶｾﾝｼｬｲ", 1, 2, -1, 0, 0x20, 0, 0, 0, 0, 1, -1, -1},
    {"6.2 ｾﾝ+ﾁｬｲ is no rule", kFz, 0x1004, u"ｶｾﾝﾁｬｲ", 1, 2, -1, 0, 0x20, 0, 0, 0, 0, 0, -1, -1},
    {"6.2 ｾﾝ+ｻﾝ", kFz, 0x1004, u"ｶｾﾝｻﾝ", 1, 2, -1, 0, 0x20, 0, 0, 0, 0, 0, -1, -1},
    {"6.3 ｼﾝｶ", kFz, 0x1004, u"ｼﾝｶ", 1, 1, -1, 0, 0x08, 0, 0, 0, 0, 1, -1, -1},
    {"6.3 ｼﾝ+ｻﾙ", kFz, 0x1004, u"ｼﾝｻﾙ", 1, 1, -1, 0, 0x08, 0, 0, 0, 0, 0, -1, -1},
    {"6.3 ｼﾝ+ﾁｬｯ", kFz, 0x1008, u"ｼﾝﾁｬｯﾃ", 1, 1, -1, 0, 0x08, 0, 0, 0, 0, 0, -1, -1},
    {"6.3 ｼﾝｻﾝ is kept", kFz, 0x1004, u"ｼﾝｻﾝ", 1, 1, -1, 0, 0x08, 0, 0, 0, 0, 0, -1, -1},
    {"6.3 ｼﾝｻﾝ with S<I", kFz, 0x1004, u"ｼﾝｻﾝ", 1, 2, -1, 0, 0x08, 0, 0, 0, 0, 1, -1, -1},
    {"6.4 ｼﾝｶ", kFz, 0x1004, u"ｶｼﾝｶ", 1, 2, -1, 0, 0x20, 0, 0, 0, 0, 1, -1, -1},
    {"6.4 ｼﾝ+ｻﾝ", kFz, 0x1004, u"ｶｼﾝｻﾝ", 1, 2, -1, 0, 0x20, 0, 0, 0, 0, 0, -1, -1},
    {"6.4 ｼﾝ+ｻﾙ", kFz, 0x1008, u"ｶｼﾝｻﾙ", 1, 2, -1, 0, 0x20, 0, 0, 0, 0, 0, -1, -1},
    // Styles 0x1010 and 0x1008.
    {"7.1 ｶｲｾｴ", kFz, 0x1010, u"ｶｲｾｴ", 3, 3, -1, 0, 0x40, 0, 0, 0, 0, 1, -1, -1},
    {"7.1 ｶｲｾﾙ", kFz, 0x1010, u"ｶｲｾﾙ", 3, 3, -1, 0, 0x40, 0, 0, 0, 0, 0, -1, -1},
    {"7.1 ｶｲｾｴ in 0x1004", kFz, 0x1004, u"ｶｲｾｴ", 3, 3, -1, 0, 0x40, 0, 0, 0, 0, 0, -1, -1},
    {"7.2 ｹｴ", kFz, 0x1010, u"ｹｴ", 1, 1, -1, 0, 0x04, 0, 0, 0, 0, 1, -1, -1},
    {"7.2 ｹｴ in 0x1008", kFz, 0x1008, u"ｹｴ", 1, 1, -1, 0, 0x04, 0, 0, 0, 0, 0, -1, -1},
    {"7.2 ｺｴ in 0x1008", kFz, 0x1008, u"ｺｴﾃ", 1, 1, -1, 0, 0x04, 0, 0, 0, 0, 1, -1, -1},
    // Style 0x1020.
    {"8.1 ﾜﾆﾀｯ", kFz, 0x1020, u"ﾜﾆﾀｯﾀ", 2, 2, -1, 0, 0x40, 0, 0, 0, 0, 1, -1, -1},
    {"8.1 ﾜﾆﾀｯ D=2", kFz, 0x1020, u"ﾜﾆﾀｯﾀ", 2, 3, -1, 0, 0x40, 0, 0, 0, 0, 0, -1, -1},
    {"8.2 ｼﾝ", kFz, 0x1020, u"ｼﾝ", 1, 1, -1, 0, 0x08, 0, 0, 0, 0, 1, -1, -1},
    {"8.2 ｼﾝﾃ", kFz, 0x1020, u"ｼﾝﾃ", 1, 1, -1, 0, 0x08, 0, 0, 0, 0, 0, -1, -1},
    {"8.3 ｶﾞ", kFz, 0x1020, u"ﾔﾏｶﾞ", 2, 2, -1, 0, 0, 0x20, 0, 0, 0, 1, -1, -1},
    {"8.3 ｶﾞ with S<I", kFz, 0x1020, u"ﾔﾏｶﾞ", 2, 3, -1, 0, 0, 0x20, 0, 0, 0, 0, -1, -1},
    {"8.4 ｲｯﾃｷｹ､", kFz, 0x1020, u"ｲｯﾃｷｹ､", 4, 4, -1, 0x80, 0, 0, 0, 0, 0, 1, -1, -1},
    {"8.4 ｲｯﾃｷｹﾙ", kFz, 0x1020, u"ｲｯﾃｷｹﾙ", 4, 4, -1, 0x80, 0, 0, 0, 0, 0, 0, -1, -1},
    {"8.5 ｯﾄｶﾝﾄｸﾆ", kFz, 0x1020, u"ｿｯﾄｶﾝﾄｸﾆ", 1, 1, -1, 0, 0x80, 0, 0, 0, 0, 1, -1, -1},
    {"8.5 ｯﾄｶﾝﾄｸﾃ", kFz, 0x1020, u"ｿｯﾄｶﾝﾄｸﾃ", 1, 1, -1, 0, 0x80, 0, 0, 0, 0, 0, -1, -1},
    {"8.6 ﾂﾝﾀﾝﾄ", kFz, 0x1020, u"ﾐﾂﾝﾀﾝﾄ", 1, 1, -1, 0, 0x04, 0, 0, 0, 0, 1, -1, -1},
    {"8.6 ﾂﾝﾀﾝﾄ after no verb", kFz, 0x1020, u"ﾐﾂﾝﾀﾝﾄ", 1, 1, -1, 0, 0x02, 0, 0, 0, 0, 0, -1, -1},
    {"8.7 ﾛｯｾ", kFz, 0x1020, u"ﾄﾛｯｾ", 1, 2, -1, 0, 0x40, 0, 0, 0, 4, 1, -1, -1},
    {"8.7 ﾛｯﾀ", kFz, 0x1020, u"ﾄﾛｯﾀ", 1, 2, -1, 0, 0x40, 0, 0, 0, 4, 0, -1, -1},
    {"8.7 ﾖｼ", kFz, 0x1020, u"ﾄﾖｼ", 1, 2, -1, 0, 0x40, 0, 0, 0, 4, 1, -1, -1},
    {"8.7 ﾖｼ of another form", kFz, 0x1020, u"ﾄﾖｼ", 1, 2, -1, 0, 0x40, 0, 0, 0, 0, 0, -1, -1},
    {"8.8 ﾀﾀｹｼ", kFz, 0x1020, u"ﾀﾀｹｼ", 2, 3, -1, 0, 0x80, 0, 0, 0, 0, 1, -1, -1},
    {"8.8 ﾀﾀｹﾃ", kFz, 0x1020, u"ﾀﾀｹﾃ", 2, 3, -1, 0, 0x80, 0, 0, 0, 0, 0, -1, -1},
    {"8.9 form 10 + ｼ", kFz, 0x1020, u"ﾖﾐｼ", 2, 2, -1, 0, 0x40, 0, 0, 0, 10, 1, -1, -1},
    {"8.9 form 10 after ｰ", kFz, 0x1020, u"ﾖｰｼ", 2, 2, -1, 0, 0x40, 0, 0, 0, 10, 0, -1, -1},
    {"8.9 form 10 + ｾﾝ", kFz, 0x1020, u"ﾖﾐｾﾝ", 2, 2, -1, 0, 0x40, 0, 0, 0, 10, 0, -1, -1},
    {"8.9 ｼｶﾞｻﾝ", kFz, 0x1020, u"ｼｶﾞｻﾝ", 2, 2, -1, 0, 0x80, 0, 0, 0, 0, 1, -1, -1},
    {"8.9 ｼｶﾞｻﾝ of no verb", kFz, 0x1020, u"ｼｶﾞｻﾝ", 2, 2, -1, 0, 0x40, 0, 0, 0, 0, 0, -1, -1},
    {"8.10 ﾆｹ", kFz, 0x1020, u"ﾆｹ", 1, 1, -1, 0x04, 0, 0, 0, 0, 0, 1, -1, -1},
    {"8.10 ﾆｹ of another class", kFz, 0x1020, u"ﾆｹ", 1, 1, -1, 0x01, 0, 0, 0, 0, 0, 0, -1, -1},
    {"8.11 ｿﾝﾅｻｲ", kFz, 0x1020, u"ｿﾝﾅｻｲ", 2, 2, -1, 0, 0x80, 0, 0, 0, 0, 1, -1, -1},
    {"8.11 ｿﾝﾅﾆｲ", kFz, 0x1020, u"ｿﾝﾅﾆｲ", 2, 2, -1, 0, 0x80, 0, 0, 0, 0, 0, -1, -1},
    // Styles 0x1020 and 0x1008: the state 0 bit 0x10 of an ｲ ending.
    {"9 ｶ before ｲ", kFz, 0x1020, u"ｶｲﾀ", 1, 1, -1, 0, 0x80, 0, 0x10, 0, 0, 0, 0, -1},
    {"9 ｻ before ｲ", kFz, 0x1020, u"ｻｲﾀ", 1, 1, -1, 0, 0x80, 0, 0x10, 0, 0, 0, 0x10, -1},
    {"9 ｲ in 0x1004", kFz, 0x1004, u"ｶｲﾀ", 1, 1, -1, 0, 0x80, 0, 0x10, 0, 0, 0, 0x10, -1},
    {"9 ｲ+ｶ", kFz, 0x1008, u"ｻｲｶ", 1, 1, -1, 0, 0x80, 0, 0x10, 0, 0, 0, 0, -1},
    {"9 ｲﾃｷ", kFz, 0x1008, u"ｻｲﾃｷ", 1, 1, -1, 0, 0x80, 0, 0x10, 0, 0, 0, 0, -1},
    {"9 ｲﾃﾙ", kFz, 0x1008, u"ｻｲﾃﾙ", 1, 1, -1, 0, 0x80, 0, 0x10, 0, 0, 0, 0x10, -1},
    {"9 ｲﾃｶﾈ", kFz, 0x1020, u"ｻｲﾃｶﾈ", 1, 1, -1, 0, 0x80, 0, 0x10, 0, 0, 0, 0, -1},
    {"9 ｲﾃｶﾗ", kFz, 0x1020, u"ｻｲﾃｶﾗ", 1, 1, -1, 0, 0x80, 0, 0x10, 0, 0, 0, 0x10, -1},
    {"9 ｲﾁ at the end", kFz, 0x1020, u"ｻｲﾁ", 1, 2, -1, 0, 0x80, 0, 0x10, 0, 0, 0, 0, -1},
    {"9 ｲﾁｮｳ", kFz, 0x1020, u"ｻｲﾁｮｳ", 1, 2, -1, 0, 0x80, 0, 0x10, 0, 0, 0, 0x10, -1},
    {"9 ｲﾁｶﾞ", kFz, 0x1020, u"ｻｲﾁｶﾞ", 1, 2, -1, 0, 0x80, 0, 0x10, 0, 0, 0, 0, -1},
    // Style 0x1008.
    {"10.1 ｳ+ｶ", kFz, 0x1008, u"ｶｳｶﾗ", 1, 2, -1, 0, 0x40, 0, 0, 0, 0x40, 1, -1, -1},
    {"10.1 ｳ+ﾃ", kFz, 0x1008, u"ｶｳﾃﾓ", 1, 2, -1, 0, 0x40, 0, 0, 0, 0x40, 0, -1, -1},
    {"10.1 ｳ+ﾀﾗ", kFz, 0x1008, u"ｶｳﾀﾗ", 1, 2, -1, 0, 0x40, 0, 0, 0, 0x40, 0, -1, -1},
    {"10.1 ｳ+ﾀｯ", kFz, 0x1008, u"ｶｳﾀｯﾃ", 1, 2, -1, 0, 0x40, 0, 0, 0, 0x40, 1, -1, -1},
    {"10.2 ｴｳ", kFz, 0x1008, u"ｴｳ", 2, 2, -1, 0, 0x01, 0, 0, 0, 0, 1, -1, -1},
    {"10.2 ｴｲ", kFz, 0x1008, u"ｴｲ", 2, 2, -1, 0, 0x01, 0, 0, 0, 0, 0, -1, -1},
    {"10.3 ｼｻ", kFz, 0x1008, u"ｼｻﾙ", 2, 2, -1, 0, 0x08, 0, 0, 0, 0, 1, -1, -1},
    {"10.3 ｼｻｴ", kFz, 0x1008, u"ｼｻｴ", 2, 2, -1, 0, 0x08, 0, 0, 0, 0, 0, -1, -1},
    {"10.3 ｼｻ at S", kFz, 0x1008, u"ｶｼｻﾙ", 1, 1, -1, 0, 0x20, 0, 0, 0, 0, 1, -1, -1},
    {"10.3 ｼｻｴ at S", kFz, 0x1008, u"ｶｼｻｴ", 1, 1, -1, 0, 0x20, 0, 0, 0, 0, 0, -1, -1},
    {"10.4 ｼｽ", kFz, 0x1008, u"ｼｽ", 2, 2, -1, 0, 0x08, 0, 0, 0, 0, 1, -1, -1},
    {"10.4 ｼｽﾞ", kFz, 0x1008, u"ｼｽﾞ", 2, 2, -1, 0, 0x08, 0, 0, 0, 0, 1, -1, -1},
    {"10.4 ｼｽﾙ", kFz, 0x1008, u"ｼｽﾙ", 2, 2, -1, 0, 0x08, 0, 0, 0, 0, 0, -1, -1},
    {"10.4 ｼｽﾙﾖ", kFz, 0x1008, u"ｼｽﾙﾖ", 2, 2, -1, 0, 0x08, 0, 0, 0, 0, 1, -1, -1},
    {"10.4 ｼｽｷﾞ", kFz, 0x1008, u"ｼｽｷﾞ", 2, 2, -1, 0, 0x08, 0, 0, 0, 0, 0, -1, -1},
    {"10.5 ｼｽ at S", kFz, 0x1008, u"ｶｼｽ", 1, 2, -1, 0, 0x20, 0, 0, 0, 0, 1, -1, -1},
    {"10.5 ｼｽｷﾞ at S", kFz, 0x1008, u"ｶｼｽｷﾞ", 1, 2, -1, 0, 0x20, 0, 0, 0, 0, 0, -1, -1},
    {"10.6 ｾｽ", kFz, 0x1008, u"ｾｽ", 2, 2, -1, 0, 0x08, 0, 0, 0, 0, 1, -1, -1},
    {"10.6 ｾｽﾞ", kFz, 0x1008, u"ｾｽﾞ", 2, 2, -1, 0, 0x08, 0, 0, 0, 0, 0, -1, -1},
    {"10.6 ｾｽ at S", kFz, 0x1008, u"ｶｾｽﾙ", 1, 2, -1, 0, 0x20, 0, 0, 0, 0, 1, -1, -1},
    {"10.6 ｾｽﾞ at S", kFz, 0x1008, u"ｶｾｽﾞﾙ", 1, 2, -1, 0, 0x20, 0, 0, 0, 0, 0, -1, -1},
    {"10.7 ｼﾏｰ", kFz, 0x1008, u"ｼﾏｰ", 2, 2, -1, 0, 0x08, 0, 0, 0, 0, 1, -1, -1},
    {"10.7 ｼﾏｱﾀ", kFz, 0x1008, u"ｼﾏｱﾀ", 2, 2, -1, 0, 0x08, 0, 0, 0, 0, 1, -1, -1},
    {"10.7 ｼﾏｰｾ", kFz, 0x1008, u"ｼﾏｰｾ", 2, 2, -1, 0, 0x08, 0, 0, 0, 0, 0, -1, -1},
    {"10.8 ｼﾏｰ at S", kFz, 0x1008, u"ｶｼﾏｰ", 1, 2, -1, 0, 0x20, 0, 0, 0, 0, 1, -1, -1},
    {"10.8 ｼﾏｰｾ at S", kFz, 0x1008, u"ｶｼﾏｰｾ", 1, 2, -1, 0, 0x20, 0, 0, 0, 0, 0, -1, -1},
    // Styles 0x1040 and 0x1080.
    {"11 ﾝ+D>=3", kFz, 0x1080, u"ｶﾝﾀﾗ", 1, 1, -1, 0, 0x02, 0, 0, 0, 0, 1, -1, -1},
    {"11 ﾝ in 0x1020", kFz, 0x1020, u"ｶﾝﾀﾗ", 1, 1, -1, 0, 0x02, 0, 0, 0, 0, 0, -1, -1},
    {"11 ｶ after S", kFz, 0x1040, u"ﾖﾑｶ", 1, 1, -1, 0, 0x80, 0, 0x11, 0, 0x40, 1, -1, -1},
    {"11 ｯｶ clears state 0", kFz, 0x1040, u"ﾖｯｶ", 1, 1, -1, 0, 0x80, 0, 0x11, 0, 0x40, 0, 0, -1},
    // Colloquial rows without ancillary words.
    {"katu ﾇｯ", kKatu, 0x1004, u"ﾇｯﾃ", 2, 3, -1, 0, 0x02, 0, 0, 0, 0, 1, -1, -1},
    {"katu ﾇｯｶ", kKatu, 0x1004, u"ﾇｯｶ", 2, 2, -1, 0, 0x02, 0, 0, 0, 0, 0, -1, -1},
    {"katu ﾇｯ in 0x1010", kKatu, 0x1010, u"ﾇｯﾃ", 2, 3, -1, 0, 0x02, 0, 0, 0, 0, 0, -1, -1},
    {"katu ｼﾝｼｬﾚ", kKatu, 0x1004, u"ｼﾝｼｬﾚ", 5, 5, -1, 0, 0x40, 0, 0, 0, 0, 1, -1, -1},
    {"katu ｼﾝｼｬﾚ S=4", kKatu, 0x1004, u"ｼﾝｼｬﾚ", 4, 4, -1, 0, 0x40, 0, 0, 0, 0, 0, -1, -1},
    {"katu ﾃﾞｹ", kKatu, 0x1004, u"ﾃﾞｹ", 3, 3, -1, 0, 0x40, 0, 0, 0, 0, 1, -1, -1},
    {"katu ﾃﾞｹ of an adjective", kKatu, 0x1004, u"ﾃﾞｹ､", 2, 3, -1, 0, 0, 0x40, 0, 0, 0, 1, -1, -1},
    {"katu ﾃﾞｹﾙ", kKatu, 0x1004, u"ﾃﾞｹﾙ", 3, 3, -1, 0, 0x40, 0, 0, 0, 0, 0, -1, -1},
    {"katu ｺﾞﾀ", kKatu, 0x1004, u"ｺﾞﾀﾈ", 3, 3, -1, 0, 0x80, 0, 0, 0x80, 0, 1, -1, -1},
    {"katu ｺﾞﾀﾙ", kKatu, 0x1004, u"ｺﾞﾀﾙ", 3, 4, -1, 0, 0x80, 0, 0, 0x80, 0, 0, -1, -1},
    {"katu ｹｼ", kKatu, 0x1004, u"ｹｼﾃ", 2, 3, -1, 0, 0x80, 0, 0x01, 0, 0, 1, -1, -1},
    {"katu ｹｼﾝ", kKatu, 0x1004, u"ｹｼﾝ", 2, 3, -1, 0, 0x80, 0, 0x01, 0, 0, 0, -1, -1},
    {"katu ｼﾝｼｬ+ｲ", kKatu, 0x1004, u"ｼﾝｼｬｲ", 4, 4, -1, 0, 0x80, 0, 0, 0x08, 0, 1, -1, -1},
    {"katu ｵﾝｼｬ+ｲ", kKatu, 0x1004, u"ｵﾝｼｬｲ", 4, 4, -1, 0, 0x80, 0, 0, 0x08, 0, 0, -1, -1},
    {"katu ｵﾝｼｬ alone", kKatu, 0x1008, u"ｵﾝｼｬ", 4, 4, -1, 0, 0x80, 0, 0, 0x08, 0, 1, -1, -1},
    {"katu ｼﾝｼｬﾙ", kKatu, 0x1008, u"ｼﾝｼｬﾙ", 4, 4, -1, 0, 0x80, 0, 0, 0x08, 0, 0, -1, -1},
    {"katu ｼﾝｻ", kKatu, 0x1008, u"ｼﾝｻ", 3, 3, -1, 0, 0x80, 0, 0, 0x08, 0, 1, -1, -1},
    {"katu ｼﾝｻﾙ", kKatu, 0x1008, u"ｼﾝｻﾙ", 3, 3, -1, 0, 0x80, 0, 0, 0x08, 0, 0, -1, -1},
    // The literary style.
    {"bungo ｺ+ｳﾃﾞ", kBungo, 0x2000, u"ｺｺｳﾃﾞ", 2, 2, -1, 0, 0x80, 0, 0x01, 0, 0, 1, -1, -1},
    {"bungo ｶ+ｳﾃﾞ", kBungo, 0x2000, u"ｶｶｳﾃﾞ", 2, 2, -1, 0, 0x80, 0, 0x01, 0, 0, 0, -1, -1},
    {"bungo ｳﾃﾞ and more", kBungo, 0x2000, u"ｶｶｳﾃﾞﾓﾉ", 2, 2, -1, 0, 0x80, 0, 0x02, 0, 0, 1, -1, -1},
    {"bungo ｴﾏｳ", kBungo, 0x2000, u"ｴﾏｳ", 2, 2, -1, 0, 0x80, 0, 0x03, 0, 0, 0, 0x02, -1},
};

// Runs the whole table on one engine. Style, reading and row are set anew for each entry, so the
// order of the entries has no influence on the answers.
TEST_F(AnalysisKillTest, EachStyleRuleRefusesItsRowAndKeepsItsNeighbour) {
  for (const StyleCase& c : kStyleCases) {
    engine_.ExpressionStyle = c.style;
    Reading(c.reading);
    KHTBL row{};
    row.byState = KHSTATE_COMPLETE;
    row.byStemEnd = static_cast<BYTE>(c.s);
    row.byGobiEnd = static_cast<BYTE>(c.i);
    // A negative length stands for the whole reading, counted in codes after conversion: ｼﾝｼｬﾚ
    // gives 5.
    row.realln = static_cast<BYTE>(c.l < 0 ? static_cast<int>(yomi_.size()) : c.l);
    // kKatu covers rows without ancillary words, so the count is 0 there and 1 for the other two
    // sets. The word's own end and class stay zero; the table describes such rows by reading and
    // positions alone.
    row.byFuzoCnt = c.set == kKatu ? 0 : 1;
    row.abyHinsi[13] = c.b13;
    row.abyHinsi[15] = c.b15;
    row.abyHinsi[16] = c.b16;
    row.abyHinsi[17] = c.st0;
    row.abyHinsi[18] = c.st1;
    row.abyHinsi[19] = c.form;
    // The methods are called directly and not through KillKoho, so an answer comes from the rule
    // set named in the entry and no other pruning step can clear the row first.
    const short got = c.set == kFz     ? analysis_.KillKohoHanasiFz(&row, 0)
                      : c.set == kKatu ? analysis_.KillKohoHanasiKatu(&row, 0)
                                       : analysis_.KillKohoBungoFz(&row, 0);
    EXPECT_EQ(c.want, got) << c.rule;
    // Checked apart from the answer because a rule can keep a row and still take bits from its
    // state. For ｴﾏｳ the answer is 0 while state 0 goes from 0x03 to 0x02, losing one bit and
    // keeping the other.
    if (c.wantSt0 >= 0) {
      EXPECT_EQ(c.wantSt0, row.abyHinsi[17]) << c.rule << ": state 0";
    }
    if (c.wantSt1 >= 0) {
      EXPECT_EQ(c.wantSt1, row.abyHinsi[18]) << c.rule << ": state 1";
    }
  }
}

// ﾔﾏ ends at 2, ｶﾞ at 4 because the voiced mark is a code, and ﾓ at 5, so the row starts with ends
// {5, 4} and a length of 5. Dropping ﾓ has to move the ends down, empty the freed slot, and bring
// back the state that held before it.
TEST_F(AnalysisKillTest, DroppingAWordRestoresTheStateBeforeIt) {
  Reading(u"ﾔﾏｶﾞﾓ");
  KHTBL row = Noun(2, {4, 5});
  // Three different values make the shift visible. One drop moves 0x22 from the first history into
  // the current state and 0x33 from the second history into the first. A state that was not moved,
  // or was moved twice, would show up as the wrong number.
  row.abyHinsi[17] = 0x11;      // after ﾓ
  row.abyPrevState[0] = 0x22;   // after ｶﾞ
  row.abyPrevState2[0] = 0x33;  // before ｶﾞ
  analysis_.DropFuzo(&row, 1);
  EXPECT_EQ(1, row.byFuzoCnt);
  EXPECT_EQ(4, row.realln);
  EXPECT_EQ(4, row.abyFuzoEnd[0]);
  EXPECT_EQ(0, row.abyFuzoEnd[1]);
  EXPECT_EQ(0x22, row.abyHinsi[17]);
  EXPECT_EQ(0x33, row.abyPrevState[0]);
  // No ancillary word is left after this, so the length cannot come from the list of ends and
  // falls back to byGobiEnd, which is 2.
  analysis_.DropFuzo(&row, 1);
  EXPECT_EQ(2, row.realln) << "the inflection end";
}

}  // namespace
