// Colours of the user interface: the modifier arithmetic, the named
// colours against the standard system colours (and a table of zeros), high
// contrast, and the UI size figures; lengths with units.
#include "ui/ui_color.h"

#include <gtest/gtest.h>

#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "ui/ui_value.h"

namespace {

// Over the host's tables: the theme module is looked for through its loader.
class UIColor : public quibtest::HostedTest {
 protected:
  // The high-contrast flag is a static of CUIColor and outlives a test, so each test starts by
  // clearing it, whatever ran before.
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    CUIColor::g_bHighContrast = 0;
  }
  // Runs even when an ASSERT has ended the test early, so neither a raised flag nor the table of
  // zeros can reach the next test.
  void TearDown() override {
    CUIColor::g_bHighContrast = 0;
    quibwin::testing::SetSysColors(nullptr);
  }
};

// A positive modifier moves a channel c to c + (255 - c) * m / 100, rounded half up; a negative
// one scales it to c * (100 + m) / 100, cut down. For 0x10 with 10: 16 + 23.9 = 39.9 gives 40,
// 0x28, while the zero channels get 25.5 and so 26, 0x1A.
TEST_F(UIColor, ModifiersMoveEachChannelTowardWhiteOrBlack) {
  struct Case {
    unsigned long value;
    int modifier;
    unsigned long expected;
  };
  const Case cases[] = {
      {0x000000, 50, 0x808080},  // 127.5 rounds half up
      {0xFFFFFF, -50, 0x7F7F7F},  // 127.5 truncates
      {0x123456, 0, 0x123456},
      {0x12345678, 0, 0x12345678},  // no modifier: the value as it is
      {0xFF000010, 10, 0x1A1A28},  // the top byte goes
      {0x0000FF, 100, 0xFFFFFF},
      {0xC8D0D4, -100, 0x000000},
  };
  for (const Case& c : cases) {
    // The value is printed in hex to match the table; std::dec follows so that the modifier reads
    // as a percentage.
    EXPECT_EQ(c.expected, CUIColor::FixedColorToRGB(c.value, c.modifier)) << std::hex << c.value << " " << std::dec
                                                                           << c.modifier;
  }
  // With the flag up the modifier is ignored altogether: black stays black at 50 and white stays
  // white at -50, where the table above gives grey.
  CUIColor::g_bHighContrast = 1;
  EXPECT_EQ(0x000000u, CUIColor::FixedColorToRGB(0x000000, 50)) << "high contrast keeps the value";
  EXPECT_EQ(0xFFFFFFu, CUIColor::FixedColorToRGB(0xFFFFFF, -50));
}

// Every named colour on the standard system colours, and in high contrast
// (the high-contrast base, no modifier): {named, normal, high contrast}.
TEST_F(UIColor, NamedColoursOnTheStandardTable) {
  struct Row {
    int named;
    unsigned long normal, highContrast;
  };
  // Values are COLORREFs, blue in the high byte and red in the low one. Row 97 is the face
  // 0xC8D0D4 darkened by 9 percent: 200, 208 and 212 become 182, 189.28 and 192.92, cut to
  // 0xB6BDC0. The high-contrast column often rests on another system colour, so it can't be
  // derived from the normal one.
  const Row rows[] = {
      {1, 0x333333, 0x000000}, {2, 0xFFFFFF, 0xFFFFFF}, {3, 0x808080, 0x000000},
      {4, 0xE4E8EA, 0xC8D0D4}, {5, 0xBEC5C9, 0xC8D0D4}, {6, 0x8C8C8C, 0x000000},
      {7, 0xE4E8EA, 0xC8D0D4}, {8, 0xBEC5C9, 0xC8D0D4}, {9, 0xE4E8EA, 0xC8D0D4},
      {10, 0xBEC5C9, 0xC8D0D4}, {11, 0xE9DEDA, 0x6A240A}, {12, 0xAD8778, 0x6A240A},
      {13, 0xAD8778, 0x6A240A}, {14, 0xD2BDB6, 0x6A240A}, {15, 0xA67C6C, 0x6A240A},
      {16, 0xA67C6C, 0x6A240A}, {17, 0x88503B, 0x6A240A}, {18, 0xA67C6C, 0x6A240A},
      {19, 0xA6A6A6, 0x808080}, {20, 0x737373, 0x000000}, {21, 0x000000, 0xFFFFFF},
      {22, 0x000000, 0xFFFFFF}, {23, 0xE4E8EA, 0xC8D0D4}, {24, 0xDECFC9, 0x6A240A},
      {25, 0xC3A79D, 0x6A240A}, {26, 0x000000, 0x000000}, {27, 0x000000, 0xFFFFFF},
      {28, 0x000000, 0xFFFFFF}, {29, 0x000000, 0x000000}, {30, 0x000000, 0xFFFFFF},
      {31, 0x000000, 0xFFFFFF}, {32, 0x808080, 0x808080}, {33, 0xFFFFFF, 0xFFFFFF},
      {34, 0xFBFFFF, 0xE1FFFF}, {35, 0xD1EDED, 0x808080}, {36, 0xF4FBFB, 0x808080},
      {37, 0x5A6666, 0x6A240A}, {38, 0x949C9C, 0x6A240A}, {39, 0x9DB2B2, 0xC56A31},
      {40, 0xE7ECEC, 0xC56A31}, {41, 0x434C4C, 0xC56A31}, {42, 0x858B8B, 0xC56A31},
      {43, 0x000000, 0xC8D0D4}, {44, 0xFFFFFF, 0xFFFFFF}, {45, 0x4D4D4D, 0x000000},
      {46, 0x000000, 0x000000}, {47, 0xFFFFFF, 0xFFFFFF}, {48, 0x000000, 0x000000},
      {49, 0x000000, 0xFFFFFF}, {50, 0x8C8C8C, 0x808080}, {51, 0x8C8C8C, 0x808080},
      {52, 0x000000, 0xFFFFFF}, {53, 0x793A23, 0x6A240A}, {54, 0xCBB2A9, 0x6A240A},
      {55, 0xD2BDB6, 0x6A240A}, {56, 0xE9DEDA, 0x6A240A}, {57, 0xC8D0D4, 0xC8D0D4},
      {58, 0xFFFFFF, 0xFFFFFF}, {59, 0x8C8C8C, 0x000000}, {60, 0x000000, 0xFFFFFF},
      {61, 0xF4F6F6, 0xC8D0D4}, {62, 0x595959, 0x000000}, {63, 0xF4F6F6, 0xC8D0D4},
      {64, 0xDECFC9, 0x6A240A}, {65, 0xC3A79D, 0x6A240A}, {66, 0x000000, 0x000000},
      {67, 0x000000, 0xFFFFFF}, {68, 0x000000, 0xFFFFFF}, {69, 0xEFF1F2, 0xC8D0D4},
      {70, 0xEFF1F2, 0xC8D0D4}, {71, 0xEFF1F2, 0xC8D0D4}, {72, 0xE9DEDA, 0x6A240A},
      {73, 0xAD8778, 0x6A240A}, {74, 0xD2BDB6, 0x6A240A}, {75, 0xA67C6C, 0x6A240A},
      {76, 0xEFF1F2, 0xC8D0D4}, {77, 0x88503B, 0x6A240A}, {78, 0x88503B, 0x6A240A},
      {79, 0xA67C6C, 0x6A240A}, {80, 0x595959, 0x000000}, {81, 0x595959, 0xFFFFFF},
      {82, 0x595959, 0xFFFFFF}, {83, 0xF4F6F6, 0xC8D0D4}, {84, 0xDECFC9, 0x6A240A},
      {85, 0xC3A79D, 0x6A240A}, {86, 0xC0C0C0, 0x808080}, {87, 0xAD8778, 0x6A240A},
      {88, 0xAD8778, 0x6A240A}, {89, 0x999999, 0x000000}, {90, 0x808080, 0xFFFFFF},
      {91, 0x000000, 0xFFFFFF}, {92, 0x000000, 0x000000}, {93, 0xC6C6C6, 0x808080},
      {94, 0xDECFC9, 0x6A240A}, {95, 0xFFFFFF, 0xFFFFFF}, {96, 0xFFFFFF, 0xFFFFFF},
      {97, 0xB6BDC0, 0xC8D0D4}, {98, 0xB4BBBE, 0xC8D0D4}, {99, 0xFAFAFB, 0xC8D0D4},
      {100, 0xC2C9CD, 0xC8D0D4}, {101, 0x9B9B9B, 0x808080}, {102, 0x676767, 0x808080},
      {103, 0xC8D0D4, 0xC8D0D4}, {104, 0xA6A6A6, 0x808080}, {105, 0xE4E8EA, 0xC8D0D4},
      {106, 0xDEE3E5, 0xC8D0D4}, {107, 0xC8D0D4, 0xC8D0D4}, {108, 0x000000, 0x000000},
      {109, 0x999999, 0x000000}, {110, 0x808080, 0x000000}, {111, 0x333333, 0x000000},
      {112, 0xFAFAFB, 0xC8D0D4}, {113, 0xC2C9CD, 0xC8D0D4}, {114, 0x88503B, 0x6A240A},
      {115, 0xA67C6C, 0x6A240A}, {116, 0x6A240A, 0x6A240A},
  };
  // Ties the table to the named range 1 to 116, whose outer neighbours 0 and 117 are refused
  // below; a named colour added to the range needs a row here.
  ASSERT_EQ(116u, sizeof rows / sizeof rows[0]);
  for (const Row& r : rows) {
    // Both routes must agree: the static lookup and an object built from the name, which resolves
    // when GetColor is called.
    EXPECT_EQ(r.normal, CUIColor::QuibColorToRGB(static_cast<QBCOL>(r.named))) << "named " << r.named;
    EXPECT_EQ(r.normal, CUIColor(static_cast<QBCOL>(r.named)).GetColor()) << "named " << r.named;
  }
  // Raised between two passes over the same rows, which shows that the flag is read on each lookup
  // and no earlier result is kept.
  CUIColor::g_bHighContrast = 1;
  for (const Row& r : rows) {
    EXPECT_EQ(r.highContrast, CUIColor::QuibColorToRGB(static_cast<QBCOL>(r.named))) << "named " << r.named;
  }
  // Must be down again before the comparisons below: with it up, the modifiers drop out and named
  // 36 would give 0x808080 against an info background of 0xE1FFFF.
  CUIColor::g_bHighContrast = 0;
  // Named 4 is the button face lightened by half; 36 the info background
  // darkened by 7 percent and then lightened by 75.
  EXPECT_EQ(CUIColor::FixedColorToRGB(GetSysColor(COLOR_BTNFACE), 50), CUIColor::QuibColorToRGB(QBCOL(4)));
  // The order and the rounding between the steps both count. 0xE1FFFF darkened by 7 gives 209.25
  // and 237.15, cut to 0xD1EDED, which is also named 35; lightened by 75 that gives 243.5 and
  // 250.5, rounded up to 0xF4FBFB.
  EXPECT_EQ(CUIColor::FixedColorToRGB(CUIColor::FixedColorToRGB(GetSysColor(COLOR_INFOBK), -7), 75),
            CUIColor::QuibColorToRGB(QBCOL(36)));

  // The values next to the range on both sides, and a negative one. The answer has all 32 bits
  // set, which no 24-bit colour can equal.
  for (int named : {0, 117, -1}) {
    EXPECT_EQ(0xFFFFFFFFul, CUIColor::QuibColorToRGB(static_cast<QBCOL>(named))) << named;
    EXPECT_EQ(0xFFFFFFFFul, CUIColor(static_cast<QBCOL>(named)).GetColor()) << named;
    unsigned long base = 1;
    int modifier = 1;
    EXPECT_FALSE(CUIColor::QuibColorToFixedColor(static_cast<QBCOL>(named), base, modifier));
  }
}

TEST_F(UIColor, NamedColoursOnAZeroTable) {
  // One entry for each system colour index from 0 to 30.
  const COLORREF zeros[31] = {};
  quibwin::testing::SetSysColors(zeros);
  // Black lightened by half is 127.5, rounded up to 0x80. Named 2 has no modifier, so it shows the
  // bare table entry: white before, black here, hence looked up and not a constant.
  EXPECT_EQ(0x808080u, CUIColor::QuibColorToRGB(QBCOL(4)));
  EXPECT_EQ(0x000000u, CUIColor::QuibColorToRGB(QBCOL(2)));
}

// A CUIColor holds one kind at a time: each setter replaces the kind before it, and a getter
// answers true only for the kind now held.
TEST_F(UIColor, KindsResolveOrSayNotSet) {
  CUIColor colour;
  EXPECT_TRUE(colour.NoSet());
  EXPECT_EQ(0xFFFFFFFFul, colour.GetColor()) << "not set";
  // The standard window colour is white, so -50 gives 127.5, cut to 0x7F in each channel.
  colour.SetSysColor(COLOR_WINDOW, -50);
  EXPECT_EQ(0x7F7F7Fu, colour.GetColor());
  int index = 0, modifier = 0;
  EXPECT_TRUE(colour.GetSysColor(index, modifier));
  EXPECT_EQ(COLOR_WINDOW, index);
  EXPECT_EQ(-50, modifier);
  // The 7 is a marker: it must survive the refused call, so callers can preload a default.
  unsigned long fixed = 7;
  EXPECT_FALSE(colour.GetFixedColor(fixed));
  EXPECT_EQ(7u, fixed) << "outputs untouched for another kind";
  colour.SetFixedColor(0x0000FFul, 0);
  EXPECT_EQ(0x0000FFu, colour.GetColor());
  colour.SetQuibColor(QBCOL(2));
  QBCOL named = QBCOL_NONE;
  EXPECT_TRUE(colour.GetQuibColor(named));
  EXPECT_EQ(2, named);
  // Taken while the colour is still a named one; the last check of the test shows that making the
  // original transparent leaves the copy's kind alone.
  CUIColor copy(colour);
  EXPECT_EQ(0xFFFFFFu, copy.GetColor());
  colour.SetTransparent();
  EXPECT_TRUE(colour.IsTransparent());
  // Transparent resolves to the same value as not set, so a caller has to ask IsTransparent or
  // NoSet to tell the two apart.
  EXPECT_EQ(0xFFFFFFFFul, colour.GetColor());
  EXPECT_EQ(CUIColor::UICOLOR_QUIB, copy.GetColorType());
}

TEST_F(UIColor, HighContrastIsDetectedAfresh) {
  // Starts from the wrong answer, so that a 0 afterwards can only come from InitColor having
  // detected the mode again.
  CUIColor::g_bHighContrast = 1;
  CUIColor::InitColor();
  EXPECT_EQ(0, CUIColor::IsHighContrastMode()) << "the layer's display: 32 bits, no high contrast";
  EXPECT_EQ(0, CUIColor::IsVisualStyleActive()) << "no theme module";
}

TEST_F(UIColor, UISizeFromTheSystemFontAt96Dpi) {
  EXPECT_EQ(1, GetUISize());
  // Points become pixels as points * 96 / 72: 12 gives 16, 10 gives 13.33 and so 13, 9 gives 12.
  EXPECT_EQ(16, nLogPixelsY12);
  EXPECT_EQ(13, nLogPixelsY10);
  EXPECT_EQ(12, nLogPixelsY9);
  EXPECT_GE(htWin1, 16) << "the fixed gothic face at 16 pixels";
  EXPECT_EQ(8, SysCharWidth) << "its widest character is full width";
}

// A margin counts as not set only while all four sides are, so setting the top alone is enough to
// change the answer. No fixture is needed, since nothing here touches the system tables.
TEST(UIValue, AMarginIsSetWhenAnySideIs) {
  CUIMargin margin;
  EXPECT_TRUE(margin.NoSet());
  margin.top = CUIValue(0, CUIValue::UIMT_PIXEL);
  EXPECT_FALSE(margin.NoSet()) << "a set zero counts";
  margin.SetAll(150, CUIValue::UIMT_EM);
  // SetAll has to write number and unit to every side; the number is sampled on one side and the
  // unit on another.
  EXPECT_EQ(150, margin.right.GetValue());
  EXPECT_EQ(CUIValue::UIMT_EM, margin.bottom.GetType());
  CUIValue value(12, CUIValue::UIMT_NOSET);
  EXPECT_TRUE(value.NoSet()) << "unit 0 is not set whatever the number";
}

}  // namespace
