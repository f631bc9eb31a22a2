// The placement services over two monitors of different heights given to
// the off-screen layer, the application's caret (from the thread's caret
// and from the application's answer to the position request), and raising
// a window without showing it.
#include "ui/ui_placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/app_detect.h"
#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_draw.h"
#include "ui/ui_extra.h"
#include "ui/ui_messages.h"

namespace {

// RECT has no comparison operator of its own, so the four edges are compared one by one.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult Is(const RECT& expected, const RECT& actual) {
  if (Same(expected, actual)) return ::testing::AssertionSuccess();
  // The failure text prints the actual rectangle first and the expected one second, the reverse of
  // the parameter order.
  return ::testing::AssertionFailure() << "(" << actual.left << "," << actual.top << "," << actual.right << ","
                                       << actual.bottom << ") instead of (" << expected.left << ","
                                       << expected.top << "," << expected.right << "," << expected.bottom << ")";
}

class TwoMonitors : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    // A taller primary monitor with a task bar, and a shorter one to its
    // right.
    const RECT areas[2] = {{0, 0, 1024, 768}, {1024, 0, 1824, 600}};
    // The work areas are 28 and 20 pixels shorter than their monitors, so a result ending at 740
    // or 580 shows that the work area was used and not the full 768 or 600.
    const RECT works[2] = {{0, 0, 1024, 740}, {1024, 0, 1824, 580}};
    quibwin::testing::SetMonitors(areas, works, 2);
  }
  // The monitor list is held outside the fixture, so it is emptied here and does not carry over
  // into a later test.
  void TearDown() override { quibwin::testing::SetMonitors(nullptr, nullptr, 0); }
};

TEST_F(TwoMonitors, RectanglesAreKeptOnTheMonitors) {
  // 1200 pixels wide against a work area of 1024, so no shift can make it fit. The vertical edges
  // already fit and must come back untouched.
  RECT wide{100, 100, 1300, 200};
  ClipRectToMonitor(&wide);
  EXPECT_TRUE(Is(RECT{0, 100, 1024, 200}, wide)) << "wider than the work area: spans it exactly";

  struct Case {
    RECT in;
    RECT out;
    const char* what;
  };
  // Rectangles that fit are moved with their size kept. In the first case the bottom of 700 lies
  // 120 below 580, so both vertical edges go up by 120. In the second, 110 high, the taller
  // monitor alone would give 630 to 740, and the shorter one it also touches lifts it on to 470 to
  // 580.
  const Case cases[] = {
      {{900, 500, 1200, 700}, {900, 380, 1200, 580}, "below the shorter monitor: lifted onto its work area"},
      {{1000, 650, 1300, 760}, {1000, 470, 1300, 580}, "below both: the taller one's bar, then the shorter one"},
      {{200, 300, 500, 400}, {200, 300, 500, 400}, "inside one work area: unchanged"},
      {{1700, -50, 1900, 50}, {1624, 0, 1824, 100}, "past the right and top edges of the screen"},
      {{-100, 0, 2000, 50}, {0, 0, 1824, 50}, "wider than the screen: the screen's width, over both"},
  };
  for (const Case& c : cases) {
    RECT r = c.in;
    ClipWorkArea(&r);
    EXPECT_TRUE(Is(c.out, r)) << c.what;
  }

  RECT area{};
  GetWorkAreaFromPoint(&area, POINT{1500, 300});
  EXPECT_TRUE(Is(RECT{1024, 0, 1824, 580}, area));
  RECT moved{};
  // With a last argument of 0 the 300 x 200 size is kept and only the place changes: 1824 - 300 =
  // 1524 and 580 - 200 = 380.
  ClipToMonitor(RECT{1700, 500, 2000, 700}, &moved, 0);
  EXPECT_TRUE(Is(RECT{1524, 380, 1824, 580}, moved));
  // With 1 the size may shrink too: 1000 x 700 does not fit into 800 x 580, so the result is the
  // whole work area.
  ClipToMonitor(RECT{1100, 100, 2100, 800}, &moved, 1);
  EXPECT_TRUE(Is(RECT{1024, 0, 1824, 580}, moved)) << "cut to the work area's size";
}

// A side window is kept inside the work area of the monitor its owner's
// corner lies on, not the one it was asked for.
TEST_F(TwoMonitors, ASideWindowStaysInTheWorkAreaOfItsReference) {
  struct Case {
    POINT asked;
    POINT reference;
    POINT placed;
    const char* what;
  };
  // For the 200 x 100 window used below, the furthest corner on the shorter monitor is 1824 - 200
  // = 1624 and 580 - 100 = 480, and the furthest left edge on the primary one is 1024 - 200 = 824.
  // The second and third cases ask for the same point and differ only in the reference, which
  // alone decides the side.
  const Case cases[] = {
      {{1750, 550}, {1500, 300}, {1624, 480}, "past the right and bottom of the shorter monitor's work area"},
      {{900, 100}, {1500, 300}, {1024, 100}, "on the primary monitor, its reference on the other: moved right"},
      {{900, 100}, {100, 100}, {824, 100}, "hanging over the primary monitor's right edge: moved left"},
      {{1100, -30}, {1500, 300}, {1100, 0}, "above the screen"},
      {{300, 200}, {100, 100}, {300, 200}, "inside: unchanged"},
  };
  for (const Case& c : cases) {
    POINT p = c.asked;
    AdjustWindowPosAt(&p, SIZE{200, 100}, c.reference);
    EXPECT_EQ(c.placed.x, p.x) << c.what;
    EXPECT_EQ(c.placed.y, p.y) << c.what;
  }
}

// The application: answers the position request with a point and a line
// height.
LRESULT Application(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_IME_REQUEST && w == IMR_QUERYCHARPOSITION) {
    auto* position = reinterpret_cast<IMECHARPOSITION*>(l);
    position->pt = POINT{200, 150};
    position->cLineHeight = 16;
    // Nonzero tells the sender that the structure was filled in.
    return 1;
  }
  return DefWindowProcA(h, m, w, l);
}

// Sets up an application window and a separate, hidden window standing for the user interface,
// tied together by an input context. The context names app_ as its window, and ui_ carries the
// context handle in its extra bytes, so a caret query that is given only ui_ can reach the
// application.
class Caret : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Application;
    // Room for the context handle that SetUp stores at offset 0 of ui_; without extra bytes that
    // store would fail.
    wc.cbWndExtra = 16;
    wc.lpszClassName = "QuibCaretApplication";
    ASSERT_NE(0, RegisterClassExA(&wc));
    // A popup without a border, so its client origin is the window corner (100, 100), which the
    // expected caret rectangles build on.
    app_ = CreateWindowExA(0, "QuibCaretApplication", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                           nullptr, nullptr, nullptr);
    ui_ = CreateWindowExA(0, "QuibCaretApplication", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    context_ = ImmCreateContext();
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->hWnd = app_;
    ImmUnlockIMC(context_);
    SetWindowLongA(ui_, 0, reinterpret_cast<LONG_PTR>(context_));
  }
  void TearDown() override {
    // These flags are globals and one test ends with fIsMSWord95 still set, so they are cleared
    // here, where a failed assertion cannot skip it.
    fIsPowerPoint = 0;
    fIsMSWord95 = 0;
    DestroyCaret();
    DestroyWindow(ui_);
    DestroyWindow(app_);
    ImmDestroyContext(context_);
    // A class can be unregistered only once its windows are gone, hence after both DestroyWindow
    // calls.
    UnregisterClassA("QuibCaretApplication", nullptr);
  }
  void SetVertical(bool vertical) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    // Escapement is counted in tenths of a degree, so 2700 is text turned by 270 degrees, running
    // downwards.
    input->lfFont.A.lfEscapement = vertical ? 2700 : 0;
    ImmUnlockIMC(context_);
  }

  HWND app_ = nullptr;
  HWND ui_ = nullptr;
  HIMC context_ = nullptr;
};

TEST_F(Caret, TheThreadsCaretInsideTheContextsWindow) {
  ASSERT_TRUE(CreateCaret(app_, nullptr, 2, 16));
  SetCaretPos(10, 20);
  RECT r{};
  ASSERT_EQ(1, GetCaretRect(ui_, &r));
  // The caret covers (10, 20) to (12, 36) in the client area, which is (110, 120) to (112, 136) on
  // the screen; 3 pixels more on each side give the expected values.
  EXPECT_TRUE(Is(RECT{107, 117, 115, 139}, r)) << "in screen coordinates, 3 pixels larger";
  // A caret the application puts outside its window is refused, although the
  // position request would answer.
  SetCaretPos(400, 20);
  EXPECT_EQ(0, GetCaretRect(ui_, &r));
}

TEST_F(Caret, ThePositionRequestOfAVerticalContextLiesLeftOfThePoint) {
  RECT r{};
  ASSERT_EQ(1, getCaretRectOnImeRequest(context_, &r));
  // Horizontal text: one pixel wide from the point, and as high as the answered line height of 16.
  EXPECT_TRUE(Is(RECT{200, 150, 201, 166}, r));
  SetVertical(true);
  EXPECT_EQ(1, IsVerticalFontContext(context_));
  ASSERT_EQ(1, getCaretRectOnImeRequest(context_, &r));
  // Vertical text turns the line height sideways: 200 - 16 = 184 is the left edge and the point
  // itself the right one.
  EXPECT_TRUE(Is(RECT{184, 150, 200, 151}, r)) << "left of the point, one pixel high";
  // Without a caret of the thread the application is asked; an application
  // flagged to be asked first is asked before the thread.
  ASSERT_EQ(1, GetCaretRect(ui_, &r));
  // The same request rectangle, grown by 3 pixels on each side as the thread's caret is.
  EXPECT_TRUE(Is(RECT{181, 147, 203, 154}, r));
  ASSERT_TRUE(CreateCaret(app_, nullptr, 2, 16));
  SetCaretPos(10, 20);
  // The thread has a caret now, which would give the left edge 107 as in the test above; getting
  // 181 proves that the request came first.
  fIsPowerPoint = 1;
  ASSERT_EQ(1, GetCaretRect(ui_, &r));
  EXPECT_TRUE(Is(RECT{181, 147, 203, 154}, r));
  fIsPowerPoint = 0;
  DestroyCaret();
  fIsMSWord95 = 1;
  EXPECT_EQ(1, GetCaretRect(ui_, &r)) << "asked first";
  EXPECT_EQ(0, getCaretRectOnImeRequest(nullptr, &r));
}

TEST(PlacementTop, AHiddenWindowIsRaisedWithoutBeingShown) {
  quibwin::testing::ForceMode(true);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "QuibRaised";
  ASSERT_NE(0, RegisterClassExA(&wc));
  HWND hidden = CreateWindowExA(0, "QuibRaised", "", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr, nullptr, nullptr);
  HWND shown =
      CreateWindowExA(0, "QuibRaised", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(0, SetWindowPosTop(hidden));
  EXPECT_FALSE(IsWindowVisible(hidden));
  // GetTopWindow also returns hidden windows, so it can tell the stacking apart from the
  // visibility.
  EXPECT_EQ(hidden, GetTopWindow(nullptr)) << "above the shown one";
  ASSERT_NE(0, SetWindowPosTop(shown));
  EXPECT_TRUE(IsWindowVisible(shown));
  EXPECT_EQ(shown, GetTopWindow(nullptr));
  EXPECT_EQ(0, SetWindowPosTop(nullptr));
  DestroyWindow(hidden);
  DestroyWindow(shown);
  UnregisterClassA("QuibRaised", nullptr);
}

TEST(PlacementStacking, TheSideWindowsAndThenTheCandidatesGoOnTop) {
  quibwin::testing::ForceMode(true);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "QuibStacked";
  ASSERT_NE(0, RegisterClassExA(&wc));
  auto make = [](DWORD shown) {
    // Pass 0 for a hidden window; WS_VISIBLE is merged into the style otherwise.
    return CreateWindowExA(0, "QuibStacked", "", WS_POPUP | shown, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
  };
  _tagUIEXTRA block{};
  HWND cand = block.hWndCand = make(WS_VISIBLE);
  HWND soft = block.hWndSoftKbd = make(WS_VISIBLE);
  HWND date = block.hWndDatePalette = make(0);
  HWND tegaki = block.hWndTegaki = make(WS_VISIBLE);
  HWND navi = block.hWndNavi = make(WS_VISIBLE);
  HWND tip = block.hWndNaviTip = make(WS_VISIBLE);
  // A new window starts on top, so the stack is now the exact reverse of the expected order and
  // the test cannot pass by leaving it alone.
  HWND other = make(WS_VISIBLE);
  auto order = [] {
    std::vector<HWND> list;
    // Walks the top-level windows from top to bottom. The lists are compared whole, so a window
    // left behind by another test would show up here.
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) list.push_back(h);
    return list;
  };

  ControlZOrder(&block);
  const std::vector<HWND> expected{cand, soft, date, tegaki, navi, tip, other};
  EXPECT_EQ(expected, order()) << "the candidates above the side windows, which are above the rest";
  EXPECT_FALSE(IsWindowVisible(date)) << "a hidden one is raised, not shown";

  // A hidden candidate window is left where it is.
  ShowWindow(cand, SW_HIDE);
  // The order is now other, cand, then the side windows. Raising only the side windows leaves
  // other and cand in that sequence at the bottom.
  SetWindowPosTop(other);
  ControlZOrder(&block);
  const std::vector<HWND> hidden{soft, date, tegaki, navi, tip, other, cand};
  EXPECT_EQ(hidden, order());

  // Without any side window up nothing is restacked (the handles left in
  // the block name no window now).
  for (HWND h : {cand, soft, date, tegaki, navi, tip}) DestroyWindow(h);
  HWND below = make(WS_VISIBLE);
  // Puts other back over the newer window, so that a restacking would be noticed.
  SetWindowPosTop(other);
  ControlZOrder(&block);
  EXPECT_EQ(other, order().front());
  EXPECT_EQ(below, order()[1]);
  // A null block must be accepted; the call only has to return.
  ControlZOrder(nullptr);

  DestroyWindow(below);
  DestroyWindow(other);
  UnregisterClassA("QuibStacked", nullptr);
}

TEST(PlacementStacking, WithoutAPaletteButtonTheMenuOpensAtThePointer) {
  quibwin::testing::ForceMode(true);
  _tagUIEXTRA block{};
  SetCursorPos(40, 60);
  POINT mouse{};
  GetCursorPos(&mouse);
  // Both globals start as 1 so that the zeros expected below can only come from GetButtonRect.
  bFuncMenu = 1;
  bSubMenuAdjust = 1;
  RECT r{1, 2, 3, 4};
  GetButtonRect(&r, &block);
  // The result is an empty rectangle at the pointer, compared with the position read back and not
  // with the one requested.
  EXPECT_TRUE(Is(RECT{mouse.x, mouse.y, mouse.x, mouse.y}, r));
  EXPECT_EQ(0, bFuncMenu);
  EXPECT_EQ(0, bSubMenuAdjust);
  // No composition window, no last user-interface window: nothing to use.
  EXPECT_EQ(0, IsEnableCompWnd(&block));
  EXPECT_EQ(0, IsEnableCompWnd(nullptr));
  // A global used beyond this test, so its value is kept and put back.
  const HWND last = hWndNotifyParent;
  hWndNotifyParent = nullptr;
  const POINT to{5, 5};
  EXPECT_EQ(0, ChangeStatusWindowPosForce(&to));
  hWndNotifyParent = last;
}

}  // namespace
