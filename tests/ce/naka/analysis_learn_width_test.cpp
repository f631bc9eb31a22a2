// Width learning of committed characters, and the word classes of the
// co-occurrence learning targets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "common/dic_request.h"

namespace {

// Character class bits; kFull is added to one of them for a full-width character, and its absence
// means half-width.
constexpr int kSymbol = 0x08, kFull = 0x80, kLetter = 0x02, kDigit = 0x04, kKana = 0x01;

class LearnWidthTest : public ::testing::Test {
 protected:
  LearnWidthTest() : a_(&engine_, nullptr, nullptr, nullptr) {
    const char under[] = "()[]{}-+*/=<>@#$%&!?:;,.~^_|'\"`\\";
    // Fills the list of symbols that take part in learning, with its terminating zero. The opening
    // bracket must stay first, because a test below replaces entry 0 to shut it out.
    std::memcpy(engine_.ZnhnLrnKigo, under, sizeof under);
  }
  // Reads the learned symbols as a zero-terminated string, so the learner has to keep the list
  // terminated as it grows and shrinks.
  std::string Learned() const { return reinterpret_cast<const char*>(engine_.ZnhnLrnKigoLearned); }

  CConvertEngine engine_{nullptr};
  CAnalysis a_;
};

TEST_F(LearnWidthTest, ABracketLearnsWithItsPartner) {
  // Half-width symbols are entered in the list and full-width ones taken off. Here one bracket
  // brings in both.
  EXPECT_EQ(1, a_.SetZnhnLrnKigoType(u'(', kSymbol));
  EXPECT_EQ("()", Learned());
  EXPECT_EQ(1, a_.SetZnhnLrnKigoType(u'-', kSymbol));
  EXPECT_EQ("()-", Learned()) << "kept sorted";
  // The full-width bracket takes the pair off again.
  EXPECT_EQ(1, a_.SetZnhnLrnKigoType(u'）', kSymbol | kFull));
  EXPECT_EQ("-", Learned());
  // Not a symbol class, or a symbol outside learning.
  EXPECT_EQ(0, a_.SetZnhnLrnKigoType(u'(', kLetter));
  // Only the opening bracket is replaced; the list of learned symbols is not touched.
  engine_.ZnhnLrnKigo[0] = '0';  // '(' no longer learns
  EXPECT_EQ(0, a_.SetZnhnLrnKigoType(u'(', kSymbol));
  EXPECT_EQ("-", Learned());
}

TEST_F(LearnWidthTest, ACommittedNotationCharacterByCharacter) {
  engine_.ZnhnHykType = 0x040404;
  const std::u16string text = u"(ＡＢ)";
  // The length is in characters. The brackets go to the symbol list, while the two letters between
  // them set the width of the letter class.
  a_.GZenHanLearn(text.data(), static_cast<int>(text.size()));
  EXPECT_EQ("()", Learned());
  EXPECT_EQ(0x200u, engine_.ZnhnLrnData) << "full-width letters";
}

TEST_F(LearnWidthTest, TheHalfWidthListHoldsAtMost38Symbols) {
  // 36 symbols learned: a pair still fits, then no pair does.
  const std::string many = "+*/=<>@#$%&!?:;,.~^_|'\"`\\-+*/=<>@#$%";
  // 26 different symbols and then the first ten again. No bracket is among them, so the pairs
  // tried below are new to the list.
  ASSERT_EQ(36u, many.size());
  std::memcpy(engine_.ZnhnLrnKigoLearned, many.data(), many.size());
  EXPECT_EQ(1, a_.SetZnhnLrnKigoType(u'[', kSymbol));
  EXPECT_EQ(38u, Learned().size());
  // The list is at 38 and the pair would make 40. It is refused whole: neither half is added.
  EXPECT_EQ(0, a_.SetZnhnLrnKigoType(u'{', kSymbol));
  EXPECT_EQ(38u, Learned().size());
  EXPECT_EQ(std::string::npos, Learned().find('{'));
}

TEST_F(LearnWidthTest, ClassWidths) {
  engine_.ZnhnHykType = 0x040404;  // every class learns
  engine_.ZnhnLrnAnkType = 6;
  engine_.ZnhnLrnAnkType2 = 7;
  EXPECT_EQ(1, a_.SetZnhnLrnANKType(kLetter | kFull));
  // Each class has its own byte in ZnhnLrnData: katakana the lowest, letters the next, numerals
  // the third. In each, 1 stands for half-width and 2 for full-width, so full-width letters give
  // 0x200 and half-width numerals add 0x10000.
  EXPECT_EQ(0x200u, engine_.ZnhnLrnData);
  EXPECT_EQ(1, a_.SetZnhnLrnANKType(kDigit));
  EXPECT_EQ(0x10200u, engine_.ZnhnLrnData);
  EXPECT_EQ(7, engine_.ZnhnLrnAnkType) << "the half-width form of the numeral notation";
  EXPECT_EQ(7, engine_.ZnhnLrnAnkType2);
  EXPECT_EQ(1, a_.SetZnhnLrnANKType(kKana | kFull));
  EXPECT_EQ(0x10202u, engine_.ZnhnLrnData);
  a_.SetAlphaZnhnLrn(false);
  // Only the letters' byte changes, from 2 to 1.
  EXPECT_EQ(0x10102u, engine_.ZnhnLrnData);
  // The other two bytes are now zero, so the letter below is refused and the learned widths stay
  // as they were.
  engine_.ZnhnHykType = 0x0004;  // only katakana learns
  EXPECT_EQ(0, a_.SetZnhnLrnANKType(kLetter));
  EXPECT_EQ(0x10102u, engine_.ZnhnLrnData);
}

TEST_F(LearnWidthTest, WordClassesOfALearningTarget) {
  const auto target = [](std::initializer_list<std::pair<int, BYTE>> bytes, const std::string& anc) {
    tagGAKTGT t{};
    for (const auto& b : bytes) t.abyHinsi[b.first] = b.second;
    const std::string yomi = "\xD4\xCF" + anc;  // ﾔﾏ and the ancillary codes
    std::memcpy(t.abyYomi, yomi.data(), yomi.size());
    // The reading's length includes the ancillary codes: with ｼﾀ it is 4, of which dwFuzoLen
    // counts 2.
    t.dwYomiLen = static_cast<DWORD>(yomi.size());
    t.dwFuzoLen = static_cast<DWORD>(anc.size());
    return t;
  };
  // The class depends on the ending as well as on the word: the same sa-verb noun is 2 before ﾉ
  // but 1 before ｼﾀ, and the same adjectival noun 1 before ﾅ but 2 before ﾉ.
  const struct {
    const char* what;
    tagGAKTGT t;
    int cls;
  } cases[] = {
      {"a noun", target({{13, 0x40}}, ""), 2},
      {"an adverb", target({{14, 0x80}}, ""), 3},
      {"neither", target({{12, 0x01}}, ""), 4},
      {"a verb", target({{15, 0x04}}, "\xC0"), 1},
      {"a sa-verb noun without ｽﾙ", target({{13, 0x40}, {15, 0x20}}, "\xC9"), 2},
      {"a sa-verb noun with ｼﾀ", target({{13, 0x40}, {15, 0x20}}, "\xBC\xC0"), 1},
      {"an adjectival noun with ﾅ", target({{13, 0x40}, {14, 0x02}}, "\xC5"), 1},
      {"an adjectival noun with ﾉ", target({{13, 0x40}, {14, 0x02}}, "\xC9"), 2},
  };
  for (const auto& c : cases) EXPECT_EQ(c.cls, CAnalysis::GakHinChk(&c.t)) << c.what;

  // The attributive ending: its last code, or the one before a voicing mark.
  tagGAKTGT ru = target({{15, 0x04}}, "\xD9");
  EXPECT_EQ(1, CAnalysis::GakYogenRentaiChk(&ru));
  tagGAKTGT da = target({{15, 0x04}}, "\xC0\xDE");
  // ﾀﾞ is two codes, 0xC0 and the voicing mark 0xDE, so the code before the mark decides.
  EXPECT_EQ(1, CAnalysis::GakYogenRentaiChk(&da));
  tagGAKTGT te = target({{15, 0x04}}, "\xC3");
  EXPECT_EQ(0, CAnalysis::GakYogenRentaiChk(&te));
  tagGAKTGT bare = target({{15, 0x04}}, "");
  // With no ancillary codes there is no ending to judge, and the answer is 0.
  EXPECT_EQ(0, CAnalysis::GakYogenRentaiChk(&bare));
}

}  // namespace
