// Where a new candidate goes in the list: behind the current candidate,
// never between a candidate and its sub-candidates, variants right behind
// the entry they vary, learned words by priority, and the reading rule of
// ｶｸ; the case comparison and the personal-suffix forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/koho_list_fixture.h"

namespace {

using quibtest::kDicWord;
using quibtest::kVariant;
using Strings = std::vector<std::u16string>;

class AnalysisKohoPosTest : public quibtest::KohoListFixture {};

TEST_F(AnalysisKohoPosTest, NothingGoesBeforeTheCurrentCandidate) {
  Add(u"角", 2);
  ASSERT_EQ(0, Add(u"核", 2));
  EXPECT_EQ((Strings{u"角", u"核"}), Texts()) << "an unlearned word behind the current candidate";
  // Even this priority does not displace 角 at index 0. It does pass 核, which was added earlier
  // without one.
  ASSERT_EQ(0, Add(u"格", 2, kDicWord, 0xFFFFFFF0));
  EXPECT_EQ((Strings{u"角", u"格", u"核"}), Texts()) << "the highest priority stops at index 1";
}

// The variant is added last but lands at index 2, right behind ＡＢＣ and ahead of 他, so its place
// comes from the entry it matches and not from the order of adding.
TEST_F(AnalysisKohoPosTest, AHalfWidthLatinVariantStaysBehindItsFullWidthCapitalForm) {
  Reading(u"abc", 0x20);
  Add(u"英字", 3);
  Add(u"ＡＢＣ", 3);
  Add(u"他", 3);
  ASSERT_EQ(0, Add(u"ABC", 3));
  EXPECT_EQ((Strings{u"英字", u"ＡＢＣ", u"ABC", u"他"}), Texts());
  EXPECT_EQ(kVariant, Entry(2).Priority);
  // A learned word goes in front of both without parting them.
  ASSERT_EQ(0, Add(u"亜", 3, kDicWord, 20));
  EXPECT_EQ((Strings{u"英字", u"亜", u"ＡＢＣ", u"ABC", u"他"}), Texts());
}

TEST_F(AnalysisKohoPosTest, LearnedWordsByPriorityNeverBetweenACandidateAndItsSubCandidates) {
  Add(u"角", 2);
  Add(u"核", 2, kDicWord, 100);
  short main = 1, sub = -1;
  Word(u"格");
  // Attaches 格 to the entry at index 1, which is 核, and reports the new entry's own index through
  // `sub`. 閣, with priority 10, then follows at index 3.
  ASSERT_EQ(0, analysis_.ZzbufWriteSub(2, 1, 1, &main, nullptr, &sub));
  ASSERT_EQ(2, sub);
  Add(u"閣", 2, kDicWord, 10);
  // Priority 50 sorts between 100 and 10, which is behind 核's substitute.
  ASSERT_EQ(0, Add(u"覚", 2, kDicWord, 50));
  EXPECT_EQ((Strings{u"角", u"核", u"格", u"覚", u"閣"}), Texts());
}

// 書 covers one of the two codes, and the rest of the reading is appended as く. It lands at index
// 2, behind the current candidate and the learned 格, and ahead of 核.
TEST_F(AnalysisKohoPosTest, AOneCodeWordOfKakuGoesBeforeTheFirstUnlearnedTwoCodeWord) {
  Add(u"角", 2);
  Add(u"格", 2, kDicWord, 5);
  Add(u"核", 2);
  Add(u"閣", 2);
  ASSERT_EQ(0, Add(u"書", 1));  // 書 + く
  EXPECT_EQ((Strings{u"角", u"格", u"書く", u"核", u"閣"}), Texts());

  // Any other reading leaves the word at the end.
  engine_.KohoCount = 0;
  // The count and the used buffer size are reset together, so the second list starts empty.
  engine_.KohoBufUsed = 0;
  Reading(u"ｶｷ");
  Add(u"柿", 2);
  Add(u"牡蠣", 2);
  ASSERT_EQ(0, Add(u"書", 1));
  EXPECT_EQ((Strings{u"柿", u"牡蠣", u"書き"}), Texts());
}

// Region 7 comes first in the learned order and region 3 second. 三区 goes to index 1 and 九区 behind
// it; 七区 is added last, yet takes index 1 and pushes both back.
TEST_F(AnalysisKohoPosTest, PostalCodesFollowTheRegionsInTheirLearnedOrder) {
  Reading(u"100");
  analysis_.m_nPostalFreq[0] = 7;
  analysis_.m_nPostalFreq[1] = 3;
  auto postal = [&](const std::u16string& notation, BYTE region) {
    Word(notation);
    analysis_.m_byWordInfo[1] = 0x10;
    analysis_.m_byWordInfo[2] = region;
    analysis_.m_byWordInfo[14] = 0x08;
    return Write(3);
  };
  Add(u"百", 3);
  postal(u"三区", 3);
  postal(u"九区", 9);  // no learned region: the end
  postal(u"七区", 7);  // learned first
  EXPECT_EQ((Strings{u"百", u"七区", u"三区", u"九区"}), Texts());
}

// The starting list is rebuilt for each case as 角, 加來, 覚, 核. 核 was added before 覚 but ends up
// behind it. The index expected for 賀来 then depends on its class and on its split.
TEST_F(AnalysisKohoPosTest, CompoundWordConversionOrdersByTheWordClassOfTheCurrentCandidate) {
  // Conversion mode 1 preferring personal names: the current candidate is
  // a family name (class 0x80 of byte 12).
  engine_.HenMode = 1;
  engine_.FukugougoTransKind = 1;
  auto add = [&](const std::u16string& notation, BYTE cls, short len = 2) {
    Word(notation);
    analysis_.m_byWordInfo[12] = cls;
    analysis_.m_byWordInfo[14] = 0x08;
    return Write(len);
  };
  const struct {
    const char* name;
    BYTE cls;
    short len;
    int at;
  } cases[] = {
      {"another family name goes behind the family names", 0x80, 2, 2},
      {"a given name goes behind the family and the given names", 0x40, 2, 3},
      {"a word of no name class goes to the end", 0x00, 2, 4},
      {"a word of another split goes to the end", 0x80, 1, 4},
  };
  for (const auto& c : cases) {
    engine_.KohoCount = 0;
    engine_.KohoBufUsed = 0;
    add(u"角", 0x80);
    add(u"加來", 0x80);
    add(u"核", 0x00);
    add(u"覚", 0x40);
    ASSERT_EQ((Strings{u"角", u"加來", u"覚", u"核"}), Texts()) << "names before other words";
    ASSERT_EQ(0, add(u"賀来", c.cls, c.len)) << c.name;
    const Strings list = Texts();
    int at = -1;
    for (size_t i = 0; i < list.size(); ++i) {
      // Compares the beginning only, because a word covering one code has the rest of the reading
      // appended, as 書く does above. An exact match would miss the last case.
      if (list[i].rfind(u"賀来", 0) == 0) at = static_cast<int>(i);
    }
    EXPECT_EQ(c.at, at) << c.name;
  }
}

// The result says only whether the strings differ, 0 or 1, and gives no order. Lengths are in
// UTF-16 units.
TEST_F(AnalysisKohoPosTest, TheCaseComparisonFoldsCapitalsWithinOneWidthOnly) {
  const struct {
    const char* name;
    std::u16string a, b;
    int differ;
  } cases[] = {
      {"ASCII capitals and small letters", u"Abc", u"aBC", 0},
      {"full-width capital and small", u"Ａｂ", u"ａＢ", 0},
      {"half-width capital and full-width small", u"A", u"ａ", 1},
      {"different lengths", u"ab", u"abc", 1},
      {"kana compare as they are", u"かな", u"カナ", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.differ, CAnalysis::kohoBufStricmp(c.a.data(), static_cast<int>(c.a.size()),
                                                  c.b.data(), static_cast<int>(c.b.size())))
        << c.name;
  }
}

// The whole notation has to match: さん is accepted for ｻﾝ, but さんま, which begins with it, is not. A
// form also counts for its own reading only, so 様 passes for ｻﾏ and fails for ｸﾝ.
TEST_F(AnalysisKohoPosTest, APersonalSuffixIsOneOfTheFormsListedForItsReading) {
  const struct {
    std::u16string kana, notation;
    int listed;
  } cases[] = {
      {u"ｸﾝ", u"君", 1}, {u"ｸﾝ", u"様", 0},      {u"ｸﾝ", u"クン", 1}, {u"ｻﾝ", u"さん", 1},
      {u"ｻﾏ", u"様", 1}, {u"ﾁｬﾝ", u"ちゃん", 1}, {u"ｼ", u"氏", 0},    {u"ｻﾝ", u"さんま", 0},
  };
  for (const auto& c : cases) {
    const std::string y = quibtest::Yomi(c.kana);
    std::string bytes;
    for (char16_t u : c.notation) {
      // The notation is passed as bytes, low byte first, whatever the host's byte order: 君
      // (U+541B) becomes 1B 54. The length handed over therefore counts bytes, 4 for さん.
      bytes += static_cast<char>(u & 0xFF);
      bytes += static_cast<char>(u >> 8);
    }
    EXPECT_EQ(
        c.listed,
        CAnalysis::check_ninshou_setsubisi(
            reinterpret_cast<const unsigned char*>(y.data()), static_cast<short>(y.size()),
            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<short>(bytes.size())))
        << std::string(y) << " " << c.notation.size();
  }
}

}  // namespace
