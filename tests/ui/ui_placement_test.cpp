// The placement services over two monitors of different heights given to
// the off-screen layer, the application's caret (from the thread's caret
// and from the application's answer to the position request), and raising
// a window without showing it.
#include "ui/ui_placement.h"

#include <gtest/gtest.h>

#include "platform/core/app_detect.h"
#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "support/hosted_test.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult Is(const RECT& expected, const RECT& actual) {
  if (Same(expected, actual)) return ::testing::AssertionSuccess();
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
    const RECT works[2] = {{0, 0, 1024, 740}, {1024, 0, 1824, 580}};
    quibwin::testing::SetMonitors(areas, works, 2);
  }
  void TearDown() override { quibwin::testing::SetMonitors(nullptr, nullptr, 0); }
};

TEST_F(TwoMonitors, RectanglesAreKeptOnTheMonitors) {
  RECT wide{100, 100, 1300, 200};
  ClipRectToMonitor(&wide);
  EXPECT_TRUE(Is(RECT{0, 100, 1024, 200}, wide)) << "wider than the work area: spans it exactly";

  struct Case {
    RECT in;
    RECT out;
    const char* what;
  };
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
  ClipToMonitor(RECT{1700, 500, 2000, 700}, &moved, 0);
  EXPECT_TRUE(Is(RECT{1524, 380, 1824, 580}, moved));
  ClipToMonitor(RECT{1100, 100, 2100, 800}, &moved, 1);
  EXPECT_TRUE(Is(RECT{1024, 0, 1824, 580}, moved)) << "cut to the work area's size";
}

// The application: answers the position request with a point and a line
// height.
LRESULT Application(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_IME_REQUEST && w == IMR_QUERYCHARPOSITION) {
    auto* position = reinterpret_cast<IMECHARPOSITION*>(l);
    position->pt = POINT{200, 150};
    position->cLineHeight = 16;
    return 1;
  }
  return DefWindowProcA(h, m, w, l);
}

class Caret : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Application;
    wc.cbWndExtra = 16;
    wc.lpszClassName = "QuibCaretApplication";
    ASSERT_NE(0, RegisterClassExA(&wc));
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
    fIsPowerPoint = 0;
    fIsMSWord95 = 0;
    DestroyCaret();
    DestroyWindow(ui_);
    DestroyWindow(app_);
    ImmDestroyContext(context_);
    UnregisterClassA("QuibCaretApplication", nullptr);
  }
  void SetVertical(bool vertical) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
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
  EXPECT_TRUE(Is(RECT{107, 117, 115, 139}, r)) << "in screen coordinates, 3 pixels larger";
  // A caret the application puts outside its window is refused, although the
  // position request would answer.
  SetCaretPos(400, 20);
  EXPECT_EQ(0, GetCaretRect(ui_, &r));
}

TEST_F(Caret, ThePositionRequestOfAVerticalContextLiesLeftOfThePoint) {
  RECT r{};
  ASSERT_EQ(1, getCaretRectOnImeRequest(context_, &r));
  EXPECT_TRUE(Is(RECT{200, 150, 201, 166}, r));
  SetVertical(true);
  EXPECT_EQ(1, IsVerticalFontContext(context_));
  ASSERT_EQ(1, getCaretRectOnImeRequest(context_, &r));
  EXPECT_TRUE(Is(RECT{184, 150, 200, 151}, r)) << "left of the point, one pixel high";
  // Without a caret of the thread the application is asked; an application
  // flagged to be asked first is asked before the thread.
  ASSERT_EQ(1, GetCaretRect(ui_, &r));
  EXPECT_TRUE(Is(RECT{181, 147, 203, 154}, r));
  ASSERT_TRUE(CreateCaret(app_, nullptr, 2, 16));
  SetCaretPos(10, 20);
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
  EXPECT_EQ(hidden, GetTopWindow(nullptr)) << "above the shown one";
  ASSERT_NE(0, SetWindowPosTop(shown));
  EXPECT_TRUE(IsWindowVisible(shown));
  EXPECT_EQ(shown, GetTopWindow(nullptr));
  EXPECT_EQ(0, SetWindowPosTop(nullptr));
  DestroyWindow(hidden);
  DestroyWindow(shown);
  UnregisterClassA("QuibRaised", nullptr);
}

}  // namespace
