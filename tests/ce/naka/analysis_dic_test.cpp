// The analyser's dictionary requests and lookup driver, through the
// session's dictionary handle to the built dictionary-engine library, on a
// small dictionary set made by the test; and the notation and comment
// tests that need no dictionary.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/analysis_dic_fixture.h"

namespace {

using AnalysisDicTest = quibtest::AnalysisDicFixture;
using quibtest::Yomi;

// A lookup takes two steps: Look stores the span and the mode in the analyser, and DicGet reads
// them from there and leaves what it found in the analyser's members. Mode 1 asks only about parts
// of speech and has three answers: 1 for a whole word, 0 when the span merely begins one, as ｸｲ
// begins ｸｲﾌﾞ, and -1 for neither.
TEST_F(AnalysisDicTest, PartOfSpeechLookupAnswersFoundPrefixOrNothing) {
  const struct {
    const char* name;
    std::u16string kana;
    int answer;
  } cases[] = {
      {"a registered word", u"ｸｲﾌﾞ", 1},
      {"only the beginning of one", u"ｸｲ", 0},
      {"nothing", u"ﾎﾆｬ", -1},
  };
  for (const auto& c : cases) {
    Look(c.kana, 1);
    EXPECT_EQ(c.answer, analysis_.DicGet()) << c.name;
  }
  // The loop ended on a reading that isn't in the dictionary, so the word is looked up again
  // before its class bytes are read.
  Look(u"ｸｲﾌﾞ", 1);
  ASSERT_EQ(1, analysis_.DicGet());
  EXPECT_NE(0, analysis_.m_byLookHin[13]) << "the noun's class bits";
  EXPECT_EQ(0xFF, analysis_.m_byLookHin[11]);
}

// The same request goes once straight to the dictionary handle and once through the analyser's
// GetFirst. Comparing the two information records shows what the analyser changes on the way:
// bytes 10 and 11 come back inverted.
TEST_F(AnalysisDicTest, InformationBytesTenAndElevenComeBackRepaired) {
  std::string reading = Yomi(u"ﾃｽﾄ");
  BYTE filter[kKkrHinLen] = {};
  for (int b = 12; b <= 16; ++b) filter[b] = 0xFF;
  WCHAR notation[kHyokiUnits];
  auto first = [&](BYTE* info, bool throughAnalyser) {
    tagDICGET get{};
    get.pYomi = reinterpret_cast<unsigned char*>(reading.data());
    get.pHinsi = filter;
    get.pwzHyoki = notation;
    get.pWordInfo = info;
    if (throughAnalyser) return analysis_.GetFirst(&get, nullptr);
    tagANLPAC raw{};
    raw.pDicGet = &get;
    return dic_.CallDicAnl(DICANL_GET_FIRST, &raw);
  };
  BYTE stored[kWordInfoLen] = {}, repaired[kWordInfoLen] = {};
  ASSERT_EQ(1, first(stored, false));
  ASSERT_EQ(1, first(repaired, true));
  // The operator ~ works on int, so the result is cut back to a byte before the comparison: a
  // stored 0x00 must come back as 0xFF, not as -1.
  EXPECT_EQ(static_cast<BYTE>(~stored[10]), repaired[10]);
  EXPECT_EQ(static_cast<BYTE>(~stored[11]), repaired[11]);
  for (int b = 0; b < kWordInfoLen; ++b) {
    // Bytes 10 and 11 were checked above; byte 9 is not compared, so this test says nothing about
    // it.
    if (b == 9 || b == 10 || b == 11) continue;
    EXPECT_EQ(stored[b], repaired[b]) << "byte " << b;
  }
}

TEST_F(AnalysisDicTest, NotationLookupsTakeTheFirstWordThatFitsTheMode) {
  OpenFilter();
  Look(u"ｸｲﾌﾞ", 2);
  analysis_.m_nHyokiMax = 3;
  ASSERT_EQ(1, analysis_.DicGet());
  const std::u16string first = Current();
  EXPECT_TRUE(first == u"久伊部" || first == u"杭部") << "the set's first word";

  // 久伊部 has three units and 杭部 two, so a limit of 2 leaves only the second and a limit of 1 leaves
  // none. The mode stays 2, and each DicGet searches again from the first word.
  analysis_.m_nHyokiMax = 2;
  ASSERT_EQ(1, analysis_.DicGet());
  EXPECT_EQ(u"杭部", Current()) << "a longer notation is passed over";
  analysis_.m_nHyokiMax = 1;
  EXPECT_EQ(-1, analysis_.DicGet());

  // The notation that replacement lookups look for, alone or in a list.
  std::memcpy(analysis_.m_wzHyokiMatch, u"久伊部", 4 * sizeof(WCHAR));
  Look(u"ｸｲﾌﾞ", 11);
  ASSERT_EQ(1, analysis_.DicGet());
  EXPECT_EQ(u"久伊部", Current());
  // 試験 is in the list too but is registered under ﾃｽﾄ, so for this reading only 杭部 can match.
  const std::u16string list = u"\t試験\t杭部\t";
  std::memcpy(analysis_.m_wzHyokiMatch, list.c_str(), (list.size() + 1) * sizeof(WCHAR));
  Look(u"ｸｲﾌﾞ", 14);
  ASSERT_EQ(1, analysis_.DicGet());
  EXPECT_EQ(u"杭部", Current());
  Look(u"ﾎﾆｬ", 2);
  EXPECT_EQ(-1, analysis_.DicGet()) << "nothing to find";
}

TEST_F(AnalysisDicTest, TheCompoundModeFirstTakesANameWhateverItsPartOfSpeech) {
  Register(u"ﾀﾅｶ", u"田中", 2);  // a family name
  // A filter of family names among numerals: the name is not a numeral.
  analysis_.m_byKkrHin[12] = 0x80;
  analysis_.m_byKkrHin[13] = 0x20;
  for (short mode : {0, 1}) {
    engine_.HenMode = mode;
    Look(u"ﾀﾅｶ", 2);
    // With the largest limit, the length of the notation can't be what makes the lookup fail.
    analysis_.m_nHyokiMax = kHyokiMax;
    if (mode == 1) {
      ASSERT_EQ(1, analysis_.DicGet()) << "the loose first pass";
      EXPECT_EQ(u"田中", Current());
      // HinMatch takes no argument and judges the word DicGet has just left in the analyser, so it
      // has to follow a successful lookup.
      EXPECT_EQ(-1, analysis_.HinMatch()) << "though the filter refuses it";
    } else {
      EXPECT_EQ(-1, analysis_.DicGet()) << "one pass with the filter";
    }
  }
}

// Mode 7 starts the enumeration and mode 8 goes on from the word last given. With two words the
// answers run 1, 1, -1.
TEST_F(AnalysisDicTest, UncheckedEnumerationGivesEachWordOnceThenEnds) {
  Look(u"ｸｲﾌﾞ", 7);
  std::vector<std::u16string> words;
  for (int answer = analysis_.DicGet(); answer == 1; answer = analysis_.DicGet()) {
    words.push_back(Current());
    analysis_.m_nLookMode = 8;
    // Stops the loop at a third word, which would otherwise run without end if mode 8 started over
    // each time.
    ASSERT_LT(words.size(), 3u);
  }
  EXPECT_EQ(2u, words.size());
  EXPECT_NE(words[0], words[1]);

  Look(u"ﾃｽﾄ", 6);
  ASSERT_EQ(1, analysis_.DicGet());
  EXPECT_EQ(0, std::u16string(analysis_.m_wzHyoki).compare(u"試験"));
}

// The reading is a registered one, so the -1 comes from the mode and not from a missing word.
TEST_F(AnalysisDicTest, LookupModesWithoutALookupAnswerNothing) {
  for (short mode : {0, 3, 4, 5, 15, -1}) {
    Look(u"ｸｲﾌﾞ", mode);
    EXPECT_EQ(-1, analysis_.DicGet()) << "mode " << mode;
  }
}

TEST_F(AnalysisDicTest, CommonRequestsReadTheSetState) {
  EXPECT_EQ(0u, analysis_.GetActiveDic());
  EXPECT_EQ(0u, analysis_.GetDefaultDic());
  // Starts at a value other than the expected 0, which shows that SetActiveDic writes the earlier
  // set number.
  DWORD previous = 99;
  EXPECT_EQ(1, analysis_.SetActiveDic(0, &previous));
  EXPECT_EQ(0u, previous);
}

// Requests the analyser refuses before the engine sees them leave the
// record as it was.
TEST(AnalysisRequests, RefusedLearningRequestsSendNothing) {
  CConvertEngine engine(nullptr);
  CAnalysis analysis(&engine, nullptr, nullptr, nullptr);
  // Only its address matters: a request that was filled in would put another pointer into pData1,
  // so finding this one again shows that the record was left alone.
  int sentinel = 0;
  auto untouched = [&]() { return analysis.m_AnlPac.pData1 == &sentinel; };
  analysis.m_AnlPac.pData1 = &sentinel;

  tagGAKTGT target[3] = {};
  tagGAKINF info[2] = {};
  // The length of a word without its ancillary part is what counts: 3 - 3 leaves 0 for the empty
  // second word, and 40 - 5 leaves 35, over the 32 allowed. The rows for the first and third words
  // also set the learn flag in info[0] or info[1].
  const struct {
    const char* name;
    DWORD len1, fuzo1, word1, len0, learn0, len2, learn1;
  } cases[] = {
      {"second word empty", 3, 3, 1, 2, 0, 2, 0},
      {"second word over 32 codes", 40, 5, 1, 2, 0, 2, 0},
      {"second word number too large", 3, 0, 0x20000, 2, 0, 2, 0},
      {"first word empty while learned", 3, 0, 1, 0, 1, 2, 0},
      {"third word over 32 codes while learned", 3, 0, 1, 2, 0, 33, 1},
  };
  for (const auto& c : cases) {
    target[1].dwYomiLen = c.len1;
    target[1].dwFuzoLen = c.fuzo1;
    target[1].dwFlags = c.word1;
    target[0].dwYomiLen = c.len0;
    info[0].dwLearn = c.learn0;
    target[2].dwYomiLen = c.len2;
    info[1].dwLearn = c.learn1;
    EXPECT_EQ(0, analysis.LrnCat(target, info)) << c.name;
    EXPECT_TRUE(untouched()) << c.name;
  }
  EXPECT_EQ(0, analysis.LrnCat(nullptr, info));
  EXPECT_EQ(0, analysis.GetRepData(10, nullptr));
  EXPECT_TRUE(untouched());

  unsigned char reading[] = {0xB8, 0xB2, 0xCC, 0};
  tagDICGET get{};
  get.pYomi = reading;
  // The reading has three codes. A stem of 3 covers all of it, 4 is longer, and 0xFFFFFFFF is huge
  // or, read as signed, -1. Here the answer is 1 although nothing is sent, unlike the 0 of a
  // refused LrnCat.
  for (DWORD stem : {3u, 4u, 0xFFFFFFFFu}) {
    get.nGokanLen = stem;
    EXPECT_EQ(1, analysis.LrnShortGokan(&get)) << "stem " << static_cast<int>(stem);
    EXPECT_TRUE(untouched());
  }
}

TEST(AnalysisNotation, ModeTwoKeepsNotationsWithinTheLimitAndOneHundredUnits) {
  CConvertEngine engine(nullptr);
  CAnalysis analysis(&engine, nullptr, nullptr, nullptr);
  analysis.m_nLookMode = 2;
  // Set above 100 so that the fixed cap decides: 100 units pass and 101 don't. Further down the
  // limit is 4, and then it is the limit that refuses 5 units.
  analysis.m_nHyokiMax = 200;
  WCHAR notation[kHyokiUnits + 1] = {};
  BYTE info[kWordInfoLen] = {};
  tagDICGET get{};
  get.pwzHyoki = notation;
  get.pWordInfo = info;
  for (auto c : {std::make_pair(100u, 1), std::make_pair(101u, 0)}) {
    get.nHyokiLen = c.first;
    EXPECT_EQ(c.second, analysis.DicGetHyokiMatch(&get)) << c.first << " units";
  }
  analysis.m_nHyokiMax = 4;
  get.nHyokiLen = 5;
  EXPECT_EQ(0, analysis.DicGetHyokiMatch(&get));
}

// The notation has to stand between two tabs. In the first row 太郎 is found from the tab at index
// 3, which also closes 山田; in 太郎冠者 the unit after 太郎 is no tab, so it doesn't match.
TEST(AnalysisNotation, ReplacementListsMatchWholeNotationsBetweenTabs) {
  CConvertEngine engine(nullptr);
  CAnalysis analysis(&engine, nullptr, nullptr, nullptr);
  const struct {
    const char* name;
    std::u16string list, notation;
    int match;
  } cases[] = {
      {"held between tabs", u"\t山田\t太郎\t", u"太郎", 1},
      {"the first of the list", u"\t太郎\t", u"太郎", 1},
      {"only a longer notation begins with it", u"\t太郎冠者\t", u"太郎", 0},
      {"list shorter than the pattern", u"\t太\t", u"太郎", 0},
      {"no tabs around it", u"太郎", u"太郎", 0},
  };
  for (const auto& c : cases) {
    // The list is copied without a terminator, so the cleared buffer supplies it and keeps the
    // tail of a longer list from the previous row out of a shorter one.
    std::memset(analysis.m_wzHyokiMatch, 0, sizeof analysis.m_wzHyokiMatch);
    std::memcpy(analysis.m_wzHyokiMatch, c.list.data(), c.list.size() * sizeof(WCHAR));
    std::u16string notation = c.notation;
    tagDICGET get{};
    get.pwzHyoki = notation.data();
    get.nHyokiLen = static_cast<DWORD>(notation.size());
    EXPECT_EQ(c.match, analysis.HyokiMatchReplace2(&get)) << c.name;
  }
}

// The count covers every digit read, leading zeros included, so 0042a gives 42 with count 4. The
// value is kept in 16 bits: 65537 - 65536 = 1, still with count 5. A null count pointer is
// accepted.
TEST(AnalysisComments, DecimalNumbersAtTheStartOfATextWrapAtSixteenBits) {
  const struct {
    std::u16string text;
    WORD value;
    short count;
  } cases[] = {
      {u"0042a", 42, 4}, {u"a42", 0, 0}, {u"", 0, 0}, {u"65537;", 1, 5}, {u"7", 7, 1},
  };
  for (const auto& c : cases) {
    // Set to -1 so that a count of 0 shows that the function writes it even when there are no
    // digits.
    short count = -1;
    EXPECT_EQ(c.value, CAnalysis::__atoi__(c.text.c_str(), &count));
    EXPECT_EQ(c.count, count);
    EXPECT_EQ(c.value, CAnalysis::__atoi__(c.text.c_str(), nullptr));
  }
}

// Only kinds 254 and 255 are parsed. After one 0x7F the number is the new kind, after two it is
// added to 128, so 2 becomes 130. The text after the semicolon moves to the front, except that
// kind 6 turns its two decimal numbers into two units. A kind that doesn't exist leaves the record
// unchanged.
TEST(AnalysisComments, UserCommentsThatNameTheirKindTakeIt) {
  const struct {
    const char* name;
    WORD kind;
    // In the rows the 0x7F mark is a literal piece of its own, because a hex escape takes in all
    // hex digits that follow: written together with the 6 it would be the single unit 0x7F6.
    std::u16string text;
    WORD newKind;
    std::u16string newText;  // units up to the terminator
  } cases[] = {
      {"kind 6 with two numbers", 254,
       u"\x7F"
       u"6;3,12",
       6, u"\x03\x0C"},
      {"kind 6 without the first number", 254,
       u"\x7F"
       u"6;,12",
       6, u""},
      {"kind 6 without a comma", 255,
       u"\x7F"
       u"6;12",
       6, u""},
      {"a kind with its text", 254,
       u"\x7F"
       u"4;商標",
       4, u"商標"},
      {"a kind without a semicolon keeps the text", 255,
       u"\x7F"
       u"12",
       12,
       u"\x7F"
       u"12"},
      {"kind 128 + n", 255,
       u"\x7F\x7F"
       u"2;言葉",
       130, u"言葉"},
      {"kind 128 + 5 does not exist", 255,
       u"\x7F\x7F"
       u"5;言葉",
       255,
       u"\x7F\x7F"
       u"5;言葉"},
      {"kind 17 does not exist", 254,
       u"\x7F"
       u"17;x",
       254,
       u"\x7F"
       u"17;x"},
      {"another kind keeps its text", 4,
       u"\x7F"
       u"6;3,12",
       4,
       u"\x7F"
       u"6;3,12"},
      {"a text without the mark", 254, u"6;3,12", 254, u"6;3,12"},
  };
  for (const auto& c : cases) {
    tagCMNTGET cmnt{};
    cmnt.wKind = c.kind;
    cmnt.dwMark = 1;
    std::memcpy(cmnt.wzCmnt, c.text.data(), c.text.size() * sizeof(WCHAR));
    CAnalysis::ParseCmntPrefix(&cmnt);
    EXPECT_EQ(c.newKind, cmnt.wKind) << c.name;
    EXPECT_EQ(c.newText, std::u16string(cmnt.wzCmnt)) << c.name;
    // The mark set to 1 above survives only if the kind stays the same; taking a new kind clears
    // it, even where the text is kept, as for kind 12.
    EXPECT_EQ(c.newKind == c.kind ? 1u : 0u, cmnt.dwMark) << c.name;
  }
  // Kind 6 keeps both numbers as units, the first possibly 0.
  tagCMNTGET cmnt{};
  cmnt.wKind = 254;
  const std::u16string text =
      u"\x7F"
      u"6;,12";
  std::memcpy(cmnt.wzCmnt, text.data(), text.size() * sizeof(WCHAR));
  CAnalysis::ParseCmntPrefix(&cmnt);
  // A first unit of 0 ends the string at once, which is why the table above sees an empty text for
  // this input. The second number lies behind it and has to be read by index.
  EXPECT_EQ(0, cmnt.wzCmnt[0]);
  EXPECT_EQ(12, cmnt.wzCmnt[1]);
  EXPECT_EQ(0, cmnt.wzCmnt[2]);
}

}  // namespace
