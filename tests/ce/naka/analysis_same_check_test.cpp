// The width variants of a notation.
#include <gtest/gtest.h>

#include <string>

#include "ce/naka/koho_list_fixture.h"

namespace {

// Checks two in-place width conversions of a notation: makeZenHanHyoki, steered by
// KohoZnhnAddMode, and zenHanUnityHyoki, steered by ZnhnHykMode and ZnhnHykType. Each case sets
// the engine's fields, passes a buffer with its length and reads both back.
class AnalysisSameCheckTest : public quibtest::KohoListFixture {};

TEST_F(AnalysisSameCheckTest, WidthVariantsTurnOnlyTheClassesAsked) {
  WCHAR text[kHyokiUnits + 1];
  // Works on a copy because the conversion overwrites its text and length; the answer is 1 when a
  // character changed and 0 when none did.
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
  // The answer is 1 with or without a conversion, so only the text shows whether one took place.
  EXPECT_EQ(1, analysis_.zenHanUnityHyoki(text, &len, 0));
  EXPECT_EQ(u"ABC", std::u16string(text, len));
  engine_.ZnhnHykMode = 1;
  EXPECT_EQ(1, analysis_.zenHanUnityHyoki(text, &len, 0));
  EXPECT_EQ(u"ＡＢＣ", std::u16string(text, len));
}

}  // namespace
