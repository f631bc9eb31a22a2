// What a span of the reading is: fixed forms, brackets and symbols,
// prefix words, the dependency filter of a word, free rows and syllables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

namespace {

// Maps a half-width character to its one-byte JIS X 0201 code: ｱ is U+FF71, so 0xFF71 - 0xFF61 +
// 0xA1 gives 0xB1. Anything below 0xFF61 keeps only its low byte, so it has to be ASCII. A voiced
// mark is a code of its own: ｶﾞ takes two positions.
std::string Yomi(const std::u16string& kana) {
  std::string out;
  for (char16_t c : kana) out += static_cast<char>(c >= 0xFF61 ? c - 0xFF61 + 0xA1 : c);
  return out;
}

// An analyser without a dictionary: every dictionary request fails, which
// shows as a lookup that finds nothing; a request that is sent replaces the
// analysis record's pointer arguments.
class AnalysisReadDicTest : public ::testing::Test {
 protected:
  AnalysisReadDicTest() : analysis_(&engine_, nullptr, nullptr, nullptr) {
    engine_.KakkoTransMode = 1;
    analysis_.NakaInit();
    EXPECT_EQ(1, analysis_.NakaNewMemory());
    analysis_.m_AnlPac.pData1 = &sentinel_;
  }
  // The analyser gets raw pointers into yomi_ and attr_, so both must stay unchanged in size while
  // it uses them. The attributes hold one entry more than the reading.
  void Reading(const std::u16string& kana, unsigned char attr = 0) {
    yomi_ = Yomi(kana);
    attr_.assign(yomi_.size() + 1, attr);
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_pYomiAtr = attr_.data();
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
  }
  // The sentinel is set only in the constructor, so once a request has been sent this stays false
  // for the rest of the test.
  bool NoRequest() const { return analysis_.m_AnlPac.pData1 == &sentinel_; }
  std::u16string Notation() const {
    return std::u16string(analysis_.m_wzHyoki, analysis_.m_nHyokiLen);
  }

  // Declared before analysis_, which keeps its address: members are built in this order and
  // destroyed in reverse.
  CConvertEngine engine_{nullptr};
  CAnalysis analysis_;
  std::string yomi_;
  std::vector<unsigned char> attr_;
  int sentinel_ = 0;
};

TEST_F(AnalysisReadDicTest, AFixedSpanIsAnsweredWithoutTheDictionary) {
  Reading(u"ABC", 0x10);
  analysis_.m_nLookMode = 1;
  // Both ends of the span are inclusive: 0 to 2 covers the three codes of ABC.
  EXPECT_EQ(1, analysis_.ReadDic(0, 2, 0));
  EXPECT_TRUE(NoRequest());
  EXPECT_EQ(0x04, analysis_.m_byLookHin[9]);
  EXPECT_EQ(0x40, analysis_.m_byLookHin[13]);
  EXPECT_EQ(0x20, analysis_.m_byLookHin[15]);

  // In a notation mode the fixed form is its own notation.
  analysis_.m_nLookMode = 10;
  EXPECT_EQ(1, analysis_.ReadDic(0, 2, 0));
  EXPECT_TRUE(NoRequest());
  EXPECT_EQ(3, analysis_.m_nKoteiLen);
  EXPECT_EQ(9, analysis_.m_byHyokiKind);
  EXPECT_NE(0u, analysis_.m_dwWordInfo & 0x80000000u) << "a fixed form marks its word";

  // Some codes fixed, some not: nothing.
  attr_[1] = 0;
  analysis_.m_nLookMode = 1;
  // The attributes are now 0x10, 0, 0x10; the analyser sees the change because it reads attr_ in
  // place.
  EXPECT_EQ(-1, analysis_.ReadDic(0, 2, 0));
}

TEST_F(AnalysisReadDicTest, BracketsAndSymbolsOfOneCode) {
  const struct {
    std::u16string code;
    short answer;
    BYTE b13, b14, kind;
  } cases[] = {
      {u")", 1, 0x0C, 0x00, 21},  // a closing bracket
      {u"!", 1, 0x00, 0x08, 41},  // a symbol
      {u"A", -1, 0, 0, 0},        // a letter is no symbol
  };
  for (const auto& c : cases) {
    Reading(c.code);
    analysis_.m_nLookMode = 7;
    // Cleared for each case, else the letter, which must leave zeros, would show what the symbol
    // before it left, such as kind 41.
    std::memset(analysis_.m_byWordInfo, 0, sizeof analysis_.m_byWordInfo);
    analysis_.m_byHyokiKind = 0;
    EXPECT_EQ(c.answer, analysis_.ReadDic(0, 0, 0)) << yomi_;
    EXPECT_EQ(c.b13, analysis_.m_byWordInfo[13]) << yomi_;
    EXPECT_EQ(c.b14, analysis_.m_byWordInfo[14]) << yomi_;
    EXPECT_EQ(c.kind, analysis_.m_byHyokiKind) << yomi_;
  }
  // In the part-of-speech mode a symbol or a closing bracket is a row.
  Reading(u"!");
  analysis_.m_nLookMode = 1;
  EXPECT_EQ(1, analysis_.ReadDic(0, 0, 0));
  EXPECT_EQ(0x08, analysis_.m_byLookHin[14]);
}

TEST_F(AnalysisReadDicTest, PrefixWordsAreFoundOnlyWithACodeAfterThem) {
  const struct {
    std::u16string kana;
    short prefix;
  } cases[] = {
      {u"ﾀﾞｲｲﾁ", 5}, {u"ｺﾞｺﾞ", -1}, {u"ｺﾞｺﾞｲ", 1}, {u"ﾍｲｾｲ2", 6}, {u"ﾔﾏ", -1}, {u"ﾏﾝｲ", 7},
  };
  for (const auto& c : cases) {
    Reading(c.kana);
    // ｺﾞｺﾞ fills its four codes and gives -1, no prefix; with ｲ as a fifth code the same word is
    // prefix 1.
    EXPECT_EQ(c.prefix, analysis_.Settou()) << yomi_;
  }
}

TEST_F(AnalysisReadDicTest, TheDependencyFilterOfAWord) {
  // Each pair is a byte index and its value. Both vectors are zeroed first, so a byte that is not
  // named is 0 and nothing carries over between calls.
  auto match = [this](std::vector<std::pair<int, BYTE>> word,
                      std::vector<std::pair<int, BYTE>> filter) {
    std::memset(analysis_.m_byWordInfo, 0, sizeof analysis_.m_byWordInfo);
    std::memset(analysis_.m_byKkrHin, 0, sizeof analysis_.m_byKkrHin);
    for (auto [b, v] : word) analysis_.m_byWordInfo[b] = v;
    for (auto [b, v] : filter) analysis_.m_byKkrHin[b] = v;
    return analysis_.HinMatch();
  };
  EXPECT_EQ(-1, match({{13, 0x80}}, {{14, 0xFF}})) << "no class in common";
  EXPECT_EQ(1, match({{13, 0x80}}, {{13, 0xE0}})) << "a noun where a noun may stand";
  // Byte 13 alone would match (0x80 & 0xE0 is 0x80), but bit 0x08 of byte 6, set on both sides,
  // rejects the word.
  EXPECT_EQ(-1, match({{13, 0x80}, {6, 0x08}}, {{13, 0xE0}, {6, 0x08}})) << "an excluded bit";
  // A godan verb needs a conjugation row in common.
  EXPECT_EQ(-1, match({{15, 0x80}}, {{15, 0x80}}));
  EXPECT_EQ(1, match({{15, 0x80}, {17, 0x40}}, {{15, 0x80}, {17, 0x40}}));
  // Proper names only while the names are tried.
  const std::vector<std::pair<int, BYTE>> name = {{13, 0x80}, {12, 0x80}, {6, 0x40}};
  analysis_.m_bNameSwitch = 0;
  // Word and filter are the same in both calls; only the switch decides.
  EXPECT_EQ(-1, match(name, {{13, 0xE0}, {12, 0xFE}, {6, 0x40}}));
  analysis_.m_bNameSwitch = 1;
  EXPECT_EQ(1, match(name, {{13, 0xE0}, {12, 0xFE}, {6, 0x40}}));
}

TEST_F(AnalysisReadDicTest, AFullSlotGivesUpItsShortestRowButNotTheOneToKeep) {
  // The slot's rows run from 32 up to but not including 64.
  analysis_.m_nKohoFirst = 32;
  analysis_.m_nKohoEnd = 64;
  for (int r = 32; r < 64; ++r) {
    analysis_.m_pKhTbl[r].byState = KHSTATE_COMPLETE;
    analysis_.m_pKhTbl[r].realln = 5;
  }
  analysis_.m_pKhTbl[40].realln = 2;
  analysis_.m_pKhTbl[41].realln = 2;
  analysis_.m_pKhTbl[45].realln = 1;
  EXPECT_EQ(45, analysis_.GetFreeKoho(50));
  EXPECT_EQ(0, analysis_.m_pKhTbl[45].byState) << "cleared";
  // The call above cleared row 45. It is filled again so that the slot is full and the shortest
  // row is the one to keep.
  analysis_.m_pKhTbl[45].byState = KHSTATE_COMPLETE;
  analysis_.m_pKhTbl[45].realln = 1;
  // Rows 40 and 41 tie at length 2, and the lower one goes.
  EXPECT_EQ(40, analysis_.GetFreeKoho(45)) << "the shortest row but the one to keep";
  for (int r = 32; r < 64; ++r) {
    analysis_.m_pKhTbl[r].byState = KHSTATE_COMPLETE;
    analysis_.m_pKhTbl[r].realln = 5;
  }
  EXPECT_EQ(33, analysis_.GetFreeKoho(32)) << "the first row kept: the second goes";
  // Row 33 was given up by the last call; putting it back leaves 60 as the one free row.
  analysis_.m_pKhTbl[33].byState = KHSTATE_COMPLETE;
  analysis_.m_pKhTbl[60].byState = KHSTATE_FREE;
  EXPECT_EQ(60, analysis_.GetFreeKoho(32)) << "a free row first";
}

TEST_F(AnalysisReadDicTest, SyllableStarts) {
  const struct {
    std::u16string kana;
    short pos;
    short start;
    short style;
  } cases[] = {
      {u"ｼｭ", 1, 1, 0},       {u"ｱｧ", 1, -1, 0},  {u"ｶﾞ", 1, -1, 0}, {u"ｶﾞ", 2, 0, 0},
      {u"ﾞｱ", 0, 1, 0},       {u"(ｧ", 1, 1, 0},   {u"ｷｮ", 1, -1, 0}, {u"ｷｮ", 1, 1, 0x1008},
      {u"ﾍﾞｨ", 2, 1, 0x1080}, {u"ﾍﾞｨ", 2, -1, 0}, {u"ｶｰ", 1, 1, 0},  {u"ｷｬ", 1, -1, 0},
  };
  for (const auto& c : cases) {
    Reading(c.kana);
    engine_.ExpressionStyle = c.style;
    // 1 means a syllable starts at the position, -1 that the code belongs to the syllable before,
    // and 0 that the position is past the end, as 2 is in the two codes of ｶﾞ. The style can split
    // a pair: ｷｮ is one syllable in style 0 and two in 0x1008.
    EXPECT_EQ(c.start, analysis_.knspchk(c.pos)) << yomi_ << " at " << c.pos;
  }
  Reading(u"ｷｬｯﾄ");
  engine_.ExpressionStyle = 0;
  // Four codes, three syllables: ｷｬ, ｯ and ﾄ.
  EXPECT_EQ(3, analysis_.Onsetu(0, 4));
  EXPECT_EQ(3, analysis_.Onsetu(0, 6)) << "positions beyond the reading do not count";
  engine_.m_nSepKind = 1;
  // The two positions past the end now count one each: 3 + 2.
  EXPECT_EQ(5, analysis_.Onsetu(0, 6)) << "unless the segmentation asks";
}

TEST_F(AnalysisReadDicTest, AttributeClassesOfASpan) {
  const struct {
    std::vector<unsigned char> attr;
    short answer;
  } cases[] = {
      {{0x10, 0x10, 0x10}, 1},
      {{0, 0, 0}, -1},
      {{0x10, 0x10, 0}, 2},
      {{0, 0x10, 0}, -2},
  };
  for (const auto& c : cases) {
    Reading(u"ｱｲｳ");
    attr_ = c.attr;
    analysis_.m_pYomiAtr = attr_.data();
    analysis_.m_nLookStart = 0;
    analysis_.m_nLookEnd = 2;
    // The sign tells whether the first code has the attribute, and a 2 that the span is mixed:
    // 0x10, 0x10, 0 gives 2, while 0, 0x10, 0 gives -2.
    EXPECT_EQ(c.answer, analysis_.AtrCheck(0x10));
  }
  // The end is inclusive, so an end one below the start 0 makes the span empty.
  analysis_.m_nLookEnd = -1;
  EXPECT_EQ(0, analysis_.AtrCheck(0x10)) << "an empty span";
}

}  // namespace
