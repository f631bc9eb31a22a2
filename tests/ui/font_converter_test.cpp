#include "ui/font_converter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/dual_string.h"
#include "platform/core/win/win_layer_api.h"
#include "support/hosted_test.h"
#include "ui/dual_comp_str_with_font.h"
#include "ui/ucs_text.h"

namespace {

// Over the host's tables, so that code page 932 converts.
class FontConverter : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    ucs_testing::Reset();
  }
};

TEST_F(FontConverter, ConvertersFollowTheCharacterSetOfTheNamedFont) {
  // A Japanese face: its character set is Shift-JIS, so the 8-bit form is
  // the text in code page 932.
  CDualCompStrWithFont japanese(CDualString(u"ＭＳ ゴシック"), CDualString(u"テキスト"));
  const CAtoWConvByFont* toWide = dynamic_cast<const CAtoWConvByFont*>(japanese.GetAtoWConverter());
  ASSERT_NE(nullptr, toWide);
  ASSERT_NE(nullptr, toWide->GetFont());
  EXPECT_EQ(SHIFTJIS_CHARSET, toWide->GetFont()->lfCharSet);
  EXPECT_EQ(1, japanese.GetCompStrW().GetClauseCount());
  EXPECT_EQ(8, japanese.GetCompStrA().GetLength()) << "four two-byte characters";

  // An unknown face leaves a zeroed description: the Western set, whose
  // code page has no kana.
  CDualCompStrWithFont unknown(CDualString("Some Font"), CDualString(u"テキスト"));
  toWide = dynamic_cast<const CAtoWConvByFont*>(unknown.GetAtoWConverter());
  ASSERT_NE(nullptr, toWide->GetFont()) << "a named font gets a description";
  EXPECT_EQ(0, toWide->GetFont()->lfFaceName[0]);
  EXPECT_EQ(ANSI_CHARSET, toWide->GetFont()->lfCharSet);

  CDualCompStrWithFont unnamed(CDualString(""), CDualString(u"x"));
  EXPECT_EQ(nullptr, dynamic_cast<const CWtoAConvByFont*>(unnamed.GetWtoAConverter())->GetFont());
}

}  // namespace
