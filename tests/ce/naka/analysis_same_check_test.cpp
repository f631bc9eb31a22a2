// The derivation tests of the duplicate check (which inflected or derived
// form of a word shows the same text as another word) and the width
// variants of a notation.
#include <gtest/gtest.h>

#include <string>

#include "ce/naka/koho_list_fixture.h"
#include "ce/naka/yomi_kana.h"

namespace {

using namespace yomi;

class AnalysisSameCheckTest : public quibtest::KohoListFixture {};

TEST_F(AnalysisSameCheckTest, EachDerivationHoldsInEitherOrderAndOnlyWithItsLengths) {
  // One candidate A (covered length, ending length, reading after its
  // covered part, the information bytes that matter) against B.
  struct Side {
    short len, gobi;
    unsigned char tail[3];
    int byte3, byte13, byte14, byte15, byte16;
  };
  const struct {
    const char* name;
    Side a, b;
    int derived;
  } cases[] = {
      {"godan continuative (書き) and the noun of it",
       {1, 1, {kKi, 0, 0}, 0, 0, 0, 0x80, 0},
       {2, 0, {0, 0, 0}, 0, 0x80, 0, 0, 0},
       1},
      {"the same with the ending one code short",
       {1, 1, {kKi, 0, 0}, 0, 0, 0, 0x80, 0},
       {3, 0, {0, 0, 0}, 0, 0x80, 0, 0, 0},
       0},
      {"an a-row ending is no continuative",
       {1, 1, {kKa, 0, 0}, 0, 0, 0, 0x80, 0},
       {2, 0, {0, 0, 0}, 0, 0x80, 0, 0, 0},
       0},
      {"godan e-row (書け) and the potential verb",
       {1, 1, {kKe, 0, 0}, 0, 0, 0, 0x80, 0},
       {2, 0, {0, 0, 0}, 0x02, 0, 0, 0x40, 0},
       1},
      {"the potential needs its mark in byte 3",
       {1, 1, {kKe, 0, 0}, 0, 0, 0, 0x80, 0},
       {2, 0, {0, 0, 0}, 0, 0, 0, 0x40, 0},
       0},
      {"godan a-row with ｾ (書かせ) and the causative",
       {1, 1, {kKa, kSe, 0}, 0, 0, 0, 0x80, 0},
       {3, 0, {0, 0, 0}, 0, 0, 0, 0x40, 0},
       1},
      {"one-row verb against a two-row form, B first",
       {2, 1, {kI, 0, 0}, 0, 0, 0, 0, 0x80},
       {3, 0, {0, 0, 0}, 0, 0, 0, 0x40, 0},
       1},
      {"e-row with bit 0x40 only",
       {2, 1, {kE, 0, 0}, 0, 0, 0, 0, 0x40},
       {3, 0, {0, 0, 0}, 0, 0, 0, 0x40, 0},
       1},
      {"an i-row code needs bit 0x80",
       {2, 1, {kI, 0, 0}, 0, 0, 0, 0, 0x40},
       {3, 0, {0, 0, 0}, 0, 0, 0, 0x40, 0},
       0},
      {"a noun against a two-row form",
       {2, 1, {kE, 0, 0}, 0, 0, 0, 0, 0x40},
       {3, 0, {0, 0, 0}, 0, 0, 0x01, 0, 0},
       1},
      {"two plain nouns",
       {1, 1, {kKi, 0, 0}, 0, 0x80, 0, 0, 0},
       {2, 0, {0, 0, 0}, 0, 0x80, 0, 0, 0},
       0},
  };
  auto info = [](const Side& s, BYTE(&out)[20]) {
    for (BYTE& b : out) b = 0;
    out[3] = static_cast<BYTE>(s.byte3);
    out[13] = static_cast<BYTE>(s.byte13);
    out[14] = static_cast<BYTE>(s.byte14);
    out[15] = static_cast<BYTE>(s.byte15);
    out[16] = static_cast<BYTE>(s.byte16);
  };
  for (const auto& c : cases) {
    BYTE ia[20], ib[20];
    info(c.a, ia);
    info(c.b, ib);
    EXPECT_EQ(c.derived, CAnalysis::SameCheckIsDerivative(c.a.len, c.a.gobi, c.a.tail, ia, c.b.len,
                                                          c.b.gobi, c.b.tail, ib))
        << c.name;
    EXPECT_EQ(c.derived, CAnalysis::SameCheckIsDerivative(c.b.len, c.b.gobi, c.b.tail, ib, c.a.len,
                                                          c.a.gobi, c.a.tail, ia))
        << c.name << " (sides swapped)";
  }
}

TEST_F(AnalysisSameCheckTest, WidthVariantsTurnOnlyTheClassesAsked) {
  WCHAR text[kHyokiUnits + 1];
  auto variant = [&](int full, const std::u16string& in, std::u16string* out) {
    std::u16string(in).copy(text, in.size());
    text[in.size()] = 0;
    short len = static_cast<short>(in.size());
    const int made = analysis_.makeZenHanHyoki(full, text, &len);
    *out = std::u16string(text, len);
    return made;
  };
  std::u16string out;
  engine_.KohoZnhnAddMode = 0;
  EXPECT_EQ(0, variant(1, u"ABC", &out)) << "no variant kind asked";
  engine_.KohoZnhnAddMode = 0x0200;  // full-width letters
  EXPECT_EQ(1, variant(1, u"ABC1", &out));
  EXPECT_EQ(u"ＡＢＣ1", out) << "the digit keeps its width";
  EXPECT_EQ(0, variant(0, u"ABC", &out)) << "no half-width kind asked";
  EXPECT_EQ(0, variant(1, u"漢字", &out));
  EXPECT_EQ(u"漢字", out) << "nothing to convert leaves the notation";
  engine_.KohoZnhnAddMode = 0x0001;  // half-width katakana
  EXPECT_EQ(1, variant(0, u"カナ", &out));
  EXPECT_EQ(u"ｶﾅ", out);
}

TEST_F(AnalysisSameCheckTest, WidthUnificationIsOffUntilTheSettingAsksForIt) {
  WCHAR text[kHyokiUnits + 1] = u"ABC";
  short len = 3;
  engine_.ZnhnHykMode = 0;
  engine_.ZnhnHykType = 0x200;  // letters in full width
  EXPECT_EQ(1, analysis_.zenHanUnityHyoki(text, &len, 0));
  EXPECT_EQ(u"ABC", std::u16string(text, len));
  engine_.ZnhnHykMode = 1;
  EXPECT_EQ(1, analysis_.zenHanUnityHyoki(text, &len, 0));
  EXPECT_EQ(u"ＡＢＣ", std::u16string(text, len));
}

}  // namespace
