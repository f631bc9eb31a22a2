// The palette button row: where its layouts put the owner's buttons and its
// own scroll buttons, how the fit test and scrolling move the run of
// buttons shown, the fixed button of a row that does not scroll, and which
// button a point hits.
#include "ui/palette_row.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/win/win_layer_api.h"

namespace {

// Buttons of one size (natural length `length` + 2 with the edges),
// identifiers 100, 101, ...
class PaletteRowTest : public ::testing::Test {
 protected:
  void SetUp() override { quibwin::testing::ForceMode(true); }
  void Buttons(int count, int length = 10) {
    buttons_.assign(count, CQBButton());
    for (int i = 0; i < count; ++i) {
      const tag_QBBUTTON row{length, 17, length + 8, 25, 100 + i, "", 0, 0, nullptr, 0, 0};
      buttons_[i].SetQBButton(&row);
    }
    row_.Init(0, 0);
    row_.SetItem(buttons_.data(), count);
    row_.SetButtonsRect(0);
  }
  int Lay(int length) {
    RECT r{0, 0, length, 19};
    return row_.SetRect(&r);
  }
  static std::pair<int, int> Span(const CQBButton& b) { return {b.m_rect.left, b.m_rect.right}; }

  std::vector<CQBButton> buttons_;
  CPalette row_;
};

TEST_F(PaletteRowTest, ScrollButtonsShareTheLeftoverTheEndOneTakingTheOddPixel) {
  Buttons(5);  // 12 pixels each
  row_.SetScrollMode(1);
  // 47 less the two 8-pixel scroll buttons leaves 31: two buttons and 7.
  ASSERT_EQ(1, Lay(47));
  EXPECT_EQ(1, row_.m_bScrollMode);
  EXPECT_EQ((std::pair<int, int>{0, 11}), Span(row_.m_qbScrollL)) << "3 more pixels";
  EXPECT_EQ((std::pair<int, int>{11, 23}), Span(buttons_[0]));
  EXPECT_EQ((std::pair<int, int>{23, 35}), Span(buttons_[1]));
  EXPECT_EQ((std::pair<int, int>{35, 47}), Span(row_.m_qbScrollR)) << "4 more pixels";
  EXPECT_EQ(1, row_.GetEndIndex());
  EXPECT_EQ(0, buttons_[2].m_bEnable);
  EXPECT_EQ(11 + 12, row_.GetScrollButtonSize()) << "both scroll buttons, with their shares";
  EXPECT_STREQ("BMBTN21", row_.m_qbScrollL.m_Button.pszBitmap);
  EXPECT_STREQ("BMBTN21_1", row_.m_qbScrollR.m_Button.pszBitmap);

  // Scrolling forward stops once the tail is shown; a relayout after
  // scrolling past it pulls the start back so the run is full.
  EXPECT_EQ(1, row_.Scroll(0));
  row_.ResetButtonPlace();
  EXPECT_EQ(1, row_.GetStartIndex());
  row_.SetStartIndex(4);
  row_.ResetButtonPlace();
  EXPECT_EQ(3, row_.GetStartIndex());
  EXPECT_EQ(5, row_.GetEndIndex()) << "every button from the start on fits";
  EXPECT_EQ((std::pair<int, int>{11, 23}), Span(buttons_[3]));
  EXPECT_EQ(0, row_.Scroll(0));
  row_.SetStartIndex(0);
  EXPECT_EQ(0, row_.Scroll(1)) << "nothing before the first";
}

TEST_F(PaletteRowTest, ARowThatFitsWithoutItsScrollButtonsStopsScrolling) {
  Buttons(3);  // 36 pixels: more than 40 less the scroll buttons, not more than 40
  row_.SetScrollMode(1);
  ASSERT_EQ(1, Lay(40));
  EXPECT_EQ(0, row_.m_bScrollMode);
  EXPECT_EQ(-1, row_.GetEndIndex());
  EXPECT_EQ(0, row_.m_qbScrollL.m_bEnable);
  EXPECT_EQ(0, row_.m_qbScrollR.m_bEnable);
  EXPECT_EQ(0, row_.GetScrollButtonSize());
  EXPECT_EQ((std::pair<int, int>{0, 12}), Span(buttons_[0]));
  EXPECT_EQ(0, row_.Scroll(0)) << "outside scroll mode";
}

TEST_F(PaletteRowTest, AnOverflowingRowKeepsItsFixedButtonInTheLastSlotThatFits) {
  Buttons(5);
  row_.SetButtonFixed(104);
  ASSERT_EQ(4, row_.getFixedButtonIndex());
  ASSERT_EQ(1, Lay(40));  // three buttons fit
  EXPECT_EQ(-1, row_.GetEndIndex()) << "a row that does not scroll";
  EXPECT_EQ((std::pair<int, int>{24, 36}), Span(buttons_[4])) << "the fixed button in the third slot";
  EXPECT_EQ(1, buttons_[4].m_bEnable);
  for (int i : {2, 3}) EXPECT_EQ(0, buttons_[i].m_bEnable) << i;
  for (int i : {0, 1}) EXPECT_EQ(1, buttons_[i].m_bEnable) << i;
  POINT inThird{30, 5};
  EXPECT_EQ(&buttons_[4], row_.PtInButton(&inThird));

  // A fixed identifier of a hidden button names none.
  buttons_[4].ShowButton(0);
  EXPECT_EQ(-1, row_.getFixedButtonIndex());
  row_.SetButtonFixed(-1);
}

TEST_F(PaletteRowTest, LayoutsAndLookups) {
  Buttons(3);
  // The equal layout spreads the remainder over the first buttons.
  RECT ten{0, 0, 10, 19};
  row_.SetResizeEqual(1);
  row_.SetRect(&ten);
  EXPECT_EQ(4, buttons_[0].GetWidth());
  EXPECT_EQ(3, buttons_[1].GetWidth());
  EXPECT_EQ(3, buttons_[2].GetWidth());
  EXPECT_EQ((std::pair<int, int>{7, 10}), Span(buttons_[2]));
  row_.SetResizeEqual(0);

  // The task bar's extra pixel lets one more pixel of buttons fit.
  row_.SetButtonsRect(0);
  row_.Init(2, 3);
  row_.m_bTaskBar = 1;
  Lay(36 + 2 + 3 - 1);
  EXPECT_EQ(1, buttons_[2].m_bEnable);
  row_.m_bTaskBar = 0;
  Lay(36 + 2 + 3 - 1);
  EXPECT_EQ(0, buttons_[2].m_bEnable);
  row_.Init(0, 0);

  EXPECT_EQ(&buttons_[2], row_.GetIndexButton(-1));
  EXPECT_EQ(&buttons_[1], row_.GetIndexButton(1));
  EXPECT_EQ(nullptr, row_.GetIndexButton(3));

  // Hits: a button, outside the row, a disabled row.
  Lay(100);
  POINT second{13, 3};
  POINT outside{13, 30};
  EXPECT_EQ(&buttons_[1], row_.PtInButton(&second));
  EXPECT_EQ(nullptr, row_.PtInButton(&outside));
  row_.Enable(0);
  EXPECT_EQ(nullptr, row_.PtInButton(&second));
  EXPECT_EQ(0, row_.Draw(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr));
  row_.Enable(1);

  // Turning the row down lays the buttons out down it.
  EXPECT_EQ(0, row_.SetVertical(1, 0));
  EXPECT_EQ(12, buttons_[0].GetHeight());
  EXPECT_EQ(19, buttons_[0].GetWidth());
  EXPECT_EQ(12, buttons_[1].m_rect.top);
}

}  // namespace
