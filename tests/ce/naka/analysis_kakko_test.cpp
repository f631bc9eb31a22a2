// Bracket and symbol conversion: the readings that are brackets and
// symbols, their notation lists and the learned order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

namespace {

// Half-width katakana and its punctuation, from U+FF61 up, become single bytes starting at 0xA1;
// other characters keep their low byte. So ｱ (U+FF71) gives 0xB1, while [ stays 0x5B.
std::string Yomi(const std::u16string& kana) {
  std::string out;
  for (char16_t c : kana) out += static_cast<char>(c >= 0xFF61 ? c - 0xFF61 + 0xA1 : c);
  return out;
}

// The notations of a list: each a length and its units, ended by 0.
std::vector<std::u16string> Notations(const WCHAR* list) {
  std::vector<std::u16string> out;
  // A null list reads as no notations, so a reading that doesn't convert can be tested with
  // empty().
  if (list == nullptr) return out;
  while (*list != 0) {
    out.emplace_back(list + 1, *list);
    // Steps over the length unit and the text it counts: from a 2 followed by two units, three
    // places on to the next length or the closing 0.
    list += *list + 1;
  }
  return out;
}

class AnalysisKakkoTest : public ::testing::Test {
 protected:
  AnalysisKakkoTest() : analysis_(&engine_, nullptr, nullptr, nullptr) {
    engine_.KakkoTransMode = 1;
    analysis_.NakaInit();
  }
  // The pointer leads into yomi_ and holds only until the next Y call; Len() likewise speaks of
  // the latest reading.
  const unsigned char* Y(const std::u16string& kana) {
    yomi_ = Yomi(kana);
    return reinterpret_cast<const unsigned char*>(yomi_.data());
  }
  short Len() const { return static_cast<short>(yomi_.size()); }
  std::vector<std::u16string> Kakko(char16_t code) {
    const unsigned char* y = Y(std::u16string(1, code));
    return Notations(analysis_.GetKakkoHenkanHyoki(y[0]));
  }
  std::vector<std::u16string> Kigou(const std::u16string& kana) {
    // Y runs in its own statement because the order in which arguments are evaluated is
    // unspecified: inside the call below, Len() could still measure the previous reading.
    const unsigned char* y = Y(kana);
    return Notations(analysis_.GetKigouHenkanHyoki(y, Len()));
  }

  // Declared before analysis_, which keeps its address, so the engine is built first and destroyed
  // last.
  CConvertEngine engine_{nullptr};
  CAnalysis analysis_;
  std::string yomi_;
};

// The open and close tests accept a bracket with kana behind it, as in [ｱ, but not one followed by
// another bracket, as in [(. IsKakkoYomi wants the bracket alone.
TEST_F(AnalysisKakkoTest, BracketReadingsAreOneBracketAndNoOther) {
  const struct {
    std::u16string kana;
    int open, close, kakko;
  } cases[] = {
      {u"[", 1, 0, 1},  {u"]", 0, 1, 1},  {u"｢", 1, 0, 1},  {u"[ｱ", 1, 0, 0},
      {u"[(", 0, 0, 0}, {u"ｱ[", 0, 0, 0}, {u")ｶ", 0, 1, 0}, {u"<", 0, 0, 0},
  };
  for (const auto& c : cases) {
    const unsigned char* y = Y(c.kana);
    EXPECT_EQ(c.open, analysis_.IsOpenKakkoYomi(y, Len())) << yomi_;
    EXPECT_EQ(c.close, analysis_.IsCloseKakkoYomi(y, Len())) << yomi_;
    EXPECT_EQ(c.kakko, analysis_.IsKakkoYomi(y, Len())) << yomi_;
  }
  EXPECT_EQ(1, analysis_.IsMatchKakko('(', ')'));
  EXPECT_EQ(0, analysis_.IsMatchKakko('(', ']'));
}

// The setting is cleared after NakaInit has run and still takes effect. It governs the tests on
// readings and the notation lists, while IsKakko and IsOpenKakko classify a bare code regardless
// of it.
TEST_F(AnalysisKakkoTest, WithTheSettingOffNothingConvertsButBracketsAreStillKnown) {
  engine_.KakkoTransMode = 0;
  const unsigned char* y = Y(u"[");
  EXPECT_EQ(0, analysis_.IsOpenKakkoYomi(y, 1));
  EXPECT_EQ(0, analysis_.IsKakkoYomi(y, 1));
  EXPECT_EQ(nullptr, analysis_.GetKakkoHenkanHyoki('['));
  EXPECT_EQ(1, analysis_.IsKakko('['));
  EXPECT_EQ(1, analysis_.IsOpenKakko('['));
  EXPECT_EQ(0, analysis_.IsKigouYomi(Y(u"･･"), 2));
  EXPECT_TRUE(Kigou(u"!").empty());
  EXPECT_TRUE(Kigou(u"･･").empty());
}

TEST_F(AnalysisKakkoTest, ChoosingABracketReordersBothListsOfItsPair) {
  ASSERT_EQ(u"［", Kakko(u'[').front());
  EXPECT_EQ(17u, Kakko(u'[').size());
  // Only the opening code is passed; the closing list must move in step, so that both lists still
  // pair up position by position.
  EXPECT_EQ(1, analysis_.GakuKakkoOrder('[', u'「'));
  EXPECT_EQ(u"「", Kakko(u'[').front());
  EXPECT_EQ(u"［", Kakko(u'[')[1]) << "the notations before it move back";
  EXPECT_EQ(u"」", Kakko(u']').front());
  EXPECT_EQ(u"］", Kakko(u']')[1]);
  EXPECT_EQ(u"「", Kakko(u'｢').front()) << "another pair keeps its order";

  // A copy of the whole list, to show that a refused choice moves nothing.
  const auto before = Kakko(u'[');
  EXPECT_EQ(0, analysis_.GakuKakkoOrder('[', u'」')) << "a closing character for an opening code";
  EXPECT_EQ(before, Kakko(u'['));

  analysis_.InitKakkoHenkanData();
  EXPECT_EQ(u"［", Kakko(u'[').front()) << "the built-in order again";
}

// The lookup works from either side of a pair; a straight quote is its own partner, and a
// character that is no bracket gives 0.
TEST_F(AnalysisKakkoTest, MatchingBracketCharacters) {
  EXPECT_EQ(u'」', CAnalysis::GetMatchKakkoHyoki(u'「'));
  EXPECT_EQ(u'（', CAnalysis::GetMatchKakkoHyoki(u'）'));
  EXPECT_EQ(u'"', CAnalysis::GetMatchKakkoHyoki(u'"'));
  EXPECT_EQ(0, CAnalysis::GetMatchKakkoHyoki(u'A'));
}

// The answer is 1 for a complete entry, 0 for a reading that so far only begins longer ones, and
// -1 when no entry starts that way: - may still grow into ->, but -< cannot. The list is set only
// with 1.
TEST_F(AnalysisKakkoTest, ExtendedSymbolReadingsAndTheirBeginnings) {
  const struct {
    std::u16string kana;
    int answer;
  } cases[] = {
      {u"･･", 1}, {u"･･･", 1}, {u"･", 0}, {u"-", 0}, {u"->", 1}, {u"-<", -1}, {u"ｱ", -1},
  };
  for (const auto& c : cases) {
    const WCHAR* list = nullptr;
    const unsigned char* y = Y(c.kana);
    EXPECT_EQ(c.answer, analysis_.GetKigouEx(y, Len(), &list)) << yomi_;
    EXPECT_EQ(c.answer == 1, list != nullptr) << yomi_;
  }
  EXPECT_EQ((std::vector<std::u16string>{u"・・", u"･･", u"‥", u"／／", u"//"}), Kigou(u"･･"));
  EXPECT_EQ(u"・", Kigou(u"･").front()) << "a lone ･ converts through its symbol record";
  EXPECT_EQ(1, analysis_.IsKigouYomi(Y(u"･･"), 2));
  EXPECT_EQ(0, analysis_.IsKigouYomi(Y(u"ｱ"), 1));

  // The last two arguments are the first and last index, both included. The span 0 to 2 takes in
  // the 0x10 mark at index 1 and is refused, although ･･･ is an entry; the span 2 to 2 misses the
  // mark.
  const unsigned char attr[] = {0, 0x10, 0};
  EXPECT_EQ(-1, analysis_.CheckKigouExYomi(Y(u"･･･"), attr, 0, 2)) << "a fixed-form code";
  EXPECT_EQ(0, analysis_.CheckKigouExYomi(Y(u"･･･"), attr, 2, 2)) << "one ･ begins entries";
}

TEST_F(AnalysisKakkoTest, SingleSymbolsConvertByTheirRecordOrTheEngine) {
  EXPECT_EQ((std::vector<std::u16string>{u"、", u"，", u"､", u","}), Kigou(u"､"));
  EXPECT_EQ((std::vector<std::u16string>{u"！", u"!"}), Kigou(u"!")) << "the engine's two forms";
  EXPECT_TRUE(Kigou(u"A").empty());
  EXPECT_EQ(1, analysis_.IsKigou(0xB0)) << "ｰ is one of the nineteen";
  EXPECT_EQ(0, analysis_.IsKigou('A'));
}

// The chosen notation goes to the front and the others keep their relative order. The last
// argument counts the units of the notation, not of the reading. ｰ> and -> are separate readings,
// as their first bytes are 0xB0 and 0x2D.
TEST_F(AnalysisKakkoTest, ChoosingASymbolMovesItToTheFront) {
  EXPECT_EQ(1, analysis_.GakuKigouOrder(Y(u"ｰ>"), 2, u"\u2192", 1));
  EXPECT_EQ((std::vector<std::u16string>{u"\u2192", u"ー＞", u"ｰ>"}), Kigou(u"ｰ>"));
  EXPECT_EQ((std::vector<std::u16string>{u"－＞", u"ｰ>", u"\u2192"}), Kigou(u"->"))
      << "another reading keeps its order";

  EXPECT_EQ(1, analysis_.GakuKigouOrder(Y(u"､"), 1, u",", 1));
  EXPECT_EQ((std::vector<std::u16string>{u",", u"、", u"，", u"､"}), Kigou(u"､"));
  EXPECT_EQ(0, analysis_.GakuKigouOrder(Y(u"､"), 1, u"x", 1)) << "not in the list";
  EXPECT_EQ(0, analysis_.GakuKigouOrder(Y(u"ｱ"), 1, u"ｱ", 1)) << "no symbol";

  // One reset restores both the multi-code entries and the single-symbol records, along with the
  // bracket lists tested above.
  analysis_.InitKakkoHenkanData();
  EXPECT_EQ(u"ー＞", Kigou(u"ｰ>").front());
  EXPECT_EQ(u"、", Kigou(u"､").front());
}

}  // namespace
