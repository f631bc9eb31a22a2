#include "ui/font_converter.h"

#include <gtest/gtest.h>

#include "platform/core/dual_string.h"
#include "ui/dual_comp_str_with_font.h"
#include "ui/ucs_text.h"

namespace {

TEST(FontConverter, ConvertersFollowTheirOwnDescription) {
  CDualCompStrWithFont named(CDualString("Some Font"), CDualString(u"テキスト"));
  const CAtoWConvByFont* toWide = dynamic_cast<const CAtoWConvByFont*>(named.GetAtoWConverter());
  ASSERT_NE(nullptr, toWide);
  ASSERT_NE(nullptr, toWide->GetFont()) << "a named font gets a description";
  EXPECT_EQ(0, toWide->GetFont()->lfFaceName[0]) << "the enumeration fills nothing here";
  EXPECT_EQ(1, named.GetCompStrW().GetClauseCount());
  EXPECT_EQ(0, named.GetCompStrA().GetLength());

  CDualCompStrWithFont unnamed(CDualString(""), CDualString(u"x"));
  EXPECT_EQ(nullptr, dynamic_cast<const CWtoAConvByFont*>(unnamed.GetWtoAConverter())->GetFont());
}

}  // namespace
