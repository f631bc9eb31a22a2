// The caret tip with the library's own pictures: the picture and size of
// each state and form, the tip beside (or, vertical, left of) the caret,
// and the hide time on the layer's test clock.
#include "ui/caret_tool_tip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/tick_clock.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "support/offscreen_canvas.h"

namespace {

// The time the layer sees. It moves when a test moves it, so a hide time can be checked to the
// millisecond without waiting.
uint64_t g_now = 1000;
uint64_t FakeClock() { return g_now; }

// The same value goes to Open and to LoadBitmapA, so the tip and the test ask the same module for
// a picture.
HINSTANCE Library() { return reinterpret_cast<HINSTANCE>(0x1000); }

// Each test gets a visible parent window and a clock starting at 1000. The large-tip and hide-time
// settings are static members that outlast a tip, so TearDown sets them back to 0 before the next
// test.
class CaretTip : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    // Installed before any tip opens, so that a hide time is counted from g_now.
    quib::SetTickSource(FakeClock);
    g_now = 1000;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "QuibCaretTipParent";
    ASSERT_NE(0, RegisterClassExA(&wc));
    parent_ = CreateWindowExA(0, "QuibCaretTipParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    CCaretToolTip::m_bLargeTip = 0;
    CCaretToolTip::m_nHideTime = 0;
    DestroyWindow(parent_);
    UnregisterClassA("QuibCaretTipParent", nullptr);
    quib::SetTickSource(nullptr);
  }
  // Moving the clock hides nothing by itself. The loop then delivers the waiting messages, among
  // them the timers that have become due.
  void Advance(uint64_t ms) {
    g_now += ms;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }

  HWND parent_ = nullptr;
};

TEST_F(CaretTip, EachStateAndFormHasItsPictureSizeAndPlace) {
  struct Case {
    int large;
    int vertical;
    int state;
    const char* picture;
    int width;
    int height;
  };
  // A small tip has one picture for both directions, while a large one adds D to the name, or V
  // when vertical. States 7 and -1 lie outside 0 to 5 and take the picture of state 0.
  const Case cases[] = {
      {0, 0, 0, "ONEISHO", 4, 4},      {0, 0, 2, "ONKANA", 4, 4},      {0, 0, 4, "OFFEIDAI", 2, 4},
      {0, 1, 5, "OFFKANA", 2, 4},      {1, 0, 1, "ONEIDAID", 35, 12},  {1, 0, 3, "OFFEISHOD", 28, 12},
      {1, 1, 2, "ONKANAV", 14, 33},    {1, 1, 4, "OFFEIDAIV", 14, 30}, {0, 0, 7, "ONEISHO", 4, 4},
      {1, 0, -1, "ONEISHOD", 35, 12},
  };
  const POINT caret{200, 150};
  for (const Case& c : cases) {
    const std::string what = std::string(c.picture) + " state " + std::to_string(c.state);
    CCaretToolTip::m_bLargeTip = c.large;
    CCaretToolTip tip;
    tip.m_bVertical = c.vertical;
    tip.SetFuncNo(c.state);
    POINT at = caret;
    ASSERT_EQ(1, tip.Open(Library(), parent_, &at)) << what;
    EXPECT_STREQ(c.picture, tip.BitmapName()) << what;
    EXPECT_EQ(1, bCaretToolTipShow);
    ASSERT_TRUE(IsWindowVisible(tip.m_hWnd)) << "shown at once: " << what;
    RECT r{};
    tip.GetTipRect(&r);
    // The window is one pixel larger on every side than the shown part, so a part of 35 by 12
    // gives 37 by 14.
    EXPECT_EQ(c.width + 2, r.right - r.left) << what;
    EXPECT_EQ(c.height + 2, r.bottom - r.top) << what;
    EXPECT_EQ(caret.y, r.top) << what;
    if (c.vertical) {
      // A vertical tip ends at the caret. With a part 14 wide the window is 16 wide and runs from
      // x 184 to 200.
      EXPECT_EQ(caret.x, r.right) << "left of the caret: " << what;
    } else {
      EXPECT_EQ(caret.x, r.left) << what;
    }
    // The picture holds the shown part from (1, 1) on.
    HBITMAP picture = LoadBitmapA(Library(), c.picture);
    ASSERT_NE(nullptr, picture) << what;
    BITMAP info{};
    GetObject(picture, sizeof info, &info);
    EXPECT_EQ(c.width + 2, info.bmWidth) << what;
    EXPECT_EQ(c.height + 2, info.bmHeight) << what;
    // LoadBitmapA hands out a bitmap that the caller has to delete.
    DeleteObject(picture);
    tip.Close();
    EXPECT_EQ(0, bCaretToolTipShow);
  }
}

TEST_F(CaretTip, AnUnknownStateDrawsTheFirstStatesPicture) {
  CCaretToolTip::m_bLargeTip = 1;
  // Draws into the canvas and not to the screen, so the pixels of different states can be
  // compared. The tip is gone again when the lambda returns.
  auto paint = [&](int state, quibtest::Canvas& canvas) {
    CCaretToolTip tip;
    tip.SetFuncNo(state);
    POINT at{200, 150};
    tip.Open(Library(), parent_, &at);
    RECT r{0, 0, 40, 20};
    tip.Draw(canvas.dc, r, nullptr, nullptr, 0);
  };
  quibtest::Canvas first(40, 20), unknown(40, 20), capitals(40, 20);
  paint(0, first);
  paint(7, unknown);
  paint(1, capitals);
  int differ = 0, inked = 0;
  // 35 by 12 is the shown part of the large pictures for states 0 and 1. The canvas is larger, and
  // the rest is not compared.
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 35; ++x) {
      EXPECT_EQ(GetPixel(first.dc, x, y), GetPixel(unknown.dc, x, y)) << x << "," << y;
      // A comparison adds 0 or 1, so both sums are pixel counts.
      differ += GetPixel(first.dc, x, y) != GetPixel(capitals.dc, x, y);
      inked += GetPixel(first.dc, x, y) != 0xFFFFFF;
    }
  }
  // Without this count two blank canvases would pass as equal pictures.
  EXPECT_GT(inked, 10) << "the mark is drawn";
  EXPECT_GT(differ, 0) << "capitals look different";
}

TEST_F(CaretTip, TheHideTimeHidesTheTipAndOtherTipsLeaveIt) {
  CCaretToolTip::m_nHideTime = 800;
  CCaretToolTip tip;
  tip.SetFuncNo(0);
  POINT at{200, 150};
  tip.Open(Library(), parent_, &at);
  ASSERT_TRUE(IsWindowVisible(tip.m_hWnd));
  // Opened at 1000 with 800 to live, the tip is still there at 1799 and gone at 1801.
  Advance(799);
  EXPECT_TRUE(IsWindowVisible(tip.m_hWnd));
  Advance(2);
  EXPECT_FALSE(IsWindowVisible(tip.m_hWnd));
  // Another tip opening does not close a caret tip.
  tip.Open(Library(), parent_, &at);
  CToolTip other;
  other.SetAutoPopup(0);
  other.m_bCheckParent = 0;
  other.SetStr("x");
  POINT elsewhere{20, 20};
  other.Open(Library(), parent_, &elsewhere, nullptr);
  EXPECT_TRUE(tip.IsWindow());
}

// With a per-profile block the hide time is the profile's display time of
// the mode at the caret.
TEST_F(CaretTip, TheHideTimeIsTheProfilesDisplayTimeOfTheMode) {
  std::vector<BYTE> shared(sizeof(tag_SharedData), 0);
  tag_SharedData* kept = lpShared;
  lpShared = reinterpret_cast<tag_SharedData*>(shared.data());
  // The profile says 300 and the process-wide value 5000. Hidden after 301 milliseconds, the tip
  // can only have used the profile's.
  SetSharedField<DWORD>(lpShared, 1280 + 368, 300);
  CCaretToolTip::m_nHideTime = 5000;
  CCaretToolTip tip;
  tip.SetFuncNo(0);
  POINT at{200, 150};
  tip.Open(Library(), parent_, &at);
  ASSERT_TRUE(IsWindowVisible(tip.m_hWnd));
  Advance(301);
  EXPECT_FALSE(IsWindowVisible(tip.m_hWnd));
  tip.Close();
  // The local buffer is about to go, so the global must point to the old block again.
  lpShared = kept;
}

// With a per-profile block the large tip is the profile's detailed display
// of the mode at the caret, whatever the process-wide value says.
TEST_F(CaretTip, TheLargeTipIsTheProfilesDetailedModeDisplay) {
  std::vector<BYTE> shared(sizeof(tag_SharedData), 0);
  tag_SharedData* kept = lpShared;
  lpShared = reinterpret_cast<tag_SharedData*>(shared.data());
  // The fallback is the opposite of the detail value in each row, so a tip that read the
  // process-wide value would show the wrong picture. The last row has 2, since any value but 0
  // asks for the large tip here.
  const struct {
    DWORD detail;
    int fallback;
    int vertical;
    const char* picture;
    int width;
  } cases[] = {
      {1, 0, 0, "ONKANAD", 35}, {1, 0, 1, "ONKANAV", 14}, {0, 1, 0, "ONKANA", 4}, {2, 0, 0, "ONKANAD", 35}};
  for (const auto& c : cases) {
    SetSharedField<DWORD>(lpShared, 1280 + 400, c.detail);
    CCaretToolTip::m_bLargeTip = c.fallback;
    CCaretToolTip tip;
    tip.m_bVertical = c.vertical;
    // State 2 stays fixed, so only the ending of the name and the width vary between the rows.
    tip.SetFuncNo(2);
    POINT at{200, 150};
    ASSERT_EQ(1, tip.Open(Library(), parent_, &at));
    EXPECT_STREQ(c.picture, tip.BitmapName()) << "detail " << c.detail;
    RECT r{};
    tip.GetTipRect(&r);
    EXPECT_EQ(c.width + 2, r.right - r.left) << c.picture;
    tip.Close();
  }
  lpShared = kept;
}

}  // namespace
