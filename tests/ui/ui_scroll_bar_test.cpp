// The toolkit's scroll-bar window off screen, on the test clock, with
// pointer events fed through the layer's input entry: auto-repeat of held
// arrows and page areas, cancelling and pausing, bars with nothing to
// scroll, the reversed horizontal bar and the thumb at the end of the track.
#include "ui/ui_scroll_bar.h"
#include "ui/ui_scroll_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/tick_clock.h"
#include "platform/windows.h"
#include "support/hosted_test.h"

namespace {

// The time seen by the code under test. It moves only when a test moves it, which makes the repeat
// times exact.
uint64_t g_now = 1000;
uint64_t FakeClock() { return g_now; }

struct Scroll {
  uint64_t at;
  UINT message;
  int code, position;
};
// A global because the window procedure that fills it has no fixture object to reach.
std::vector<Scroll> g_scrolls;

LRESULT Owner(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == UIWM_VSCROLL || m == UIWM_HSCROLL) {
    // Code and position share one wParam, 16 bits each, so a position beyond 65535 or below 0
    // would not arrive intact. The time is the fake clock's at the moment of delivery.
    g_scrolls.push_back(Scroll{g_now, m, static_cast<int>(LOWORD(w)), static_cast<int>(HIWORD(w))});
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// Hosts one scroll bar at a time under an owner window that records the scroll messages. A test
// calls Make, then Press, which marks the zero point of time, and then moves the clock with RunTo;
// Times reports the recorded messages relative to that press.
class UIScrollBarWindow : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    quib::SetTickSource(FakeClock);
    g_now = 1000;
    g_scrolls.clear();
    // Registered as the interface's start-up registers it.
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ScrollWndProc;
    wc.cbWndExtra = SCROLL_EXTRA_BYTES;
    wc.lpszClassName = cszScrollClassName;
    ASSERT_NE(0, RegisterClassExA(&wc));
    wc.lpfnWndProc = Owner;
    wc.cbWndExtra = 0;
    wc.lpszClassName = "QuibScrollOwner";
    ASSERT_NE(0, RegisterClassExA(&wc));
    owner_ = CreateWindowExA(0, "QuibScrollOwner", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner_);
  }
  void TearDown() override {
    // The bar goes first, while its owner window and both window classes still exist.
    bar_.reset();
    DestroyWindow(owner_);
    UnregisterClassA(cszScrollClassName, nullptr);
    UnregisterClassA("QuibScrollOwner", nullptr);
    // Given back last, so that the teardown above still runs on the test clock.
    quib::SetTickSource(nullptr);
  }
  void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Runs the clock to `until` ms after the press, one millisecond at a time.
  void RunTo(uint64_t until) {
    // The target counts from the last press and not from the current time: RunTo(260) followed by
    // RunTo(320) adds 60 ms. Draining after each single millisecond lets whatever falls due be
    // recorded at its own time.
    while (g_now < start_ + until) {
      ++g_now;
      Drain();
    }
  }
  // Style 1 makes a vertical bar and 0 a horizontal one; direction 1 reverses it. The returned
  // pointer belongs to the fixture and lasts until the next Make or the teardown.
  CMyScrollBar* Make(DWORD style, int direction, RECT at, int min, int max, UINT page, int pos, int buttons = 1) {
    bar_ = std::make_unique<CMyScrollBar>(nullptr);
    bar_->SetScrollSize(16, 16);
    bar_->Create(style, &at, owner_, direction, buttons);
    // The mask is 0, yet range, page and position take effect, as the thumb places in the tests
    // below show.
    SCROLLINFO info{sizeof(SCROLLINFO), 0, min, max, page, pos, 0};
    bar_->SetScrollInfo(&info, 0);
    bar_->ShowScrollBar(1);
    Drain();
    return bar_.get();
  }
  void Press(int x, int y) {
    start_ = g_now;
    // Pointer takes screen coordinates. A first argument of 0 moves, 1 presses and 2 releases; the
    // move comes first so that the pointer is already over the bar when the button goes down.
    quibwin::testing::Pointer(0, 0, x, y);
    quibwin::testing::Pointer(1, 1, x, y);
    Drain();
  }
  std::vector<uint64_t> Times() {
    std::vector<uint64_t> t;
    // The times are unsigned, so a scroll recorded before the latest press would wrap to a huge
    // number. Clear g_scrolls before pressing again if the times matter.
    for (const Scroll& s : g_scrolls) t.push_back(s.at - start_);
    return t;
  }
  HWND owner_ = nullptr;
  std::unique_ptr<CMyScrollBar> bar_;
  uint64_t start_ = 0;
};

// A vertical bar 16 x 160 at (100, 100): arrows of 16, the thumb of a page
// of 10 out of 100 from 18 to 30 at position 0, so client y 100 is in the
// page area after it.
TEST_F(UIScrollBarWindow, HeldPageAreaRepeatsAndPausesOffIt) {
  Make(1, 0, RECT{100, 100, 116, 260}, 0, 100, 10, 0);
  Press(108, 200);
  RunTo(260);
  // One scroll at the press, the next after 150 ms, then one each 50 ms.
  EXPECT_EQ((std::vector<uint64_t>{0, 150, 200, 250}), Times());
  for (const Scroll& s : g_scrolls) {
    EXPECT_EQ(UIWM_VSCROLL, s.message);
    EXPECT_EQ(SB_PAGEDOWN, s.code);
  }
  quibwin::testing::Pointer(0, 0, 108, 110);  // onto the page area before the thumb
  Drain();
  // Passes the beat due at 300, which must be skipped.
  RunTo(320);
  EXPECT_EQ(4u, g_scrolls.size()) << "paused off the page area";
  quibwin::testing::Pointer(0, 0, 108, 200);
  Drain();
  RunTo(360);
  // The pointer is back at 320 and the next scroll comes at 350, so the 50 ms beat ran on during
  // the pause and neither restarted nor caught up on the missed one.
  EXPECT_EQ((std::vector<uint64_t>{0, 150, 200, 250, 350}), Times()) << "and going on when back";
  quibwin::testing::Pointer(2, 1, 108, 200);
  Drain();
  RunTo(600);
  EXPECT_EQ(5u, g_scrolls.size()) << "nothing after the release";
}

TEST_F(UIScrollBarWindow, MovingOffAHeldArrowCancels) {
  Make(1, 0, RECT{100, 100, 116, 260}, 0, 100, 10, 0);
  // Client y 155, inside the second arrow, which covers 144 to 160.
  Press(108, 255);
  RunTo(100);
  // Leaves at 100 ms, before the first repeat is due at 150. Unlike a page area, the arrow does
  // not resume when the pointer comes back, so the scroll of the press stays the only one up to
  // 400 ms.
  quibwin::testing::Pointer(0, 0, 108, 200);
  Drain();
  RunTo(160);
  quibwin::testing::Pointer(0, 0, 108, 255);
  Drain();
  RunTo(400);
  ASSERT_EQ((std::vector<uint64_t>{0}), Times());
  EXPECT_EQ(SB_LINEDOWN, g_scrolls[0].code);
  quibwin::testing::Pointer(2, 1, 108, 255);
  Drain();
}

TEST_F(UIScrollBarWindow, BarsWithNothingToScrollSendNothing) {
  const struct {
    const char* what;
    int min, max;
    UINT page;
  } cases[] = {{"a maximum not above the page", 0, 10, 10}, {"minimum equal to maximum", 5, 5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_scrolls.clear();
    Make(1, 0, RECT{100, 100, 116, 260}, c.min, c.max, c.page, 0);
    EXPECT_EQ(1, bar_->checkDisableFlag(3));
    // Client y 5, 50 and 155: the first arrow, the track and the second arrow. Each is held for
    // 300 ms, long enough for the repeats at 150, 200 and 250 that a live bar would send.
    for (int y : {105, 150, 255}) {
      Press(108, y);
      RunTo(300);
      quibwin::testing::Pointer(2, 1, 108, y);
      Drain();
    }
    EXPECT_TRUE(g_scrolls.empty());
  }
}

TEST_F(UIScrollBarWindow, ReversedHorizontalBarAndTheThumbAtTheEnd) {
  Make(0, 1, RECT{100, 300, 260, 316}, 0, 100, 10, 0);
  // Client x 5, inside the left arrow. The scroll is sent by the press itself, so the clock need
  // not move.
  Press(105, 308);
  ASSERT_EQ(1u, g_scrolls.size());
  EXPECT_EQ(UIWM_HSCROLL, g_scrolls[0].message);
  EXPECT_EQ(SB_LINEDOWN, g_scrolls[0].code) << "the left arrow of a right-to-left bar";
  quibwin::testing::Pointer(2, 1, 105, 308);
  Drain();

  // Horizontal, left to right, at the end: the thumb (12 wide) ends two
  // pixels before the second arrow.
  Make(0, 0, RECT{100, 400, 260, 416}, 0, 100, 10, 95);
  HDC dc = GetDC(bar_->GetWindow());
  // The expected colours are looked up by index as CUIColor resolves them, so the test does not
  // depend on fixed RGB values.
  const COLORREF thumbFrame = CUIColor(static_cast<QBCOL>(86)).GetColor();
  const COLORREF trough = CUIColor(static_cast<QBCOL>(69)).GetColor();
  const COLORREF arrowFrame = CUIColor(static_cast<QBCOL>(76)).GetColor();
  EXPECT_EQ(thumbFrame, GetPixel(dc, 130, 8));
  EXPECT_EQ(thumbFrame, GetPixel(dc, 142, 8));
  EXPECT_EQ(trough, GetPixel(dc, 143, 8));
  EXPECT_EQ(arrowFrame, GetPixel(dc, 144, 8));
  EXPECT_EQ(trough, GetPixel(dc, 129, 8));
  ReleaseDC(bar_->GetWindow(), dc);
}

// The thumb (18 to 30 at position 0) dragged: the first move only records,
// a move onto another part is passed over, then each step sends the track
// position, and the release the final one.
TEST_F(UIScrollBarWindow, ThumbDragTracksAndEndsWithThePosition) {
  Make(1, 0, RECT{100, 100, 116, 260}, 0, 100, 10, 0);
  Press(108, 124);
  EXPECT_TRUE(g_scrolls.empty()) << "a press on the thumb sends nothing";
  // In client coordinates 30, 60 and 70. Only the last move sends anything, and its distance is
  // taken from 60, not from the press at 24.
  for (int y : {130, 160, 170}) {
    quibwin::testing::Pointer(0, 0, 108, y);
    Drain();
  }
  ASSERT_EQ(1u, g_scrolls.size());
  EXPECT_EQ(SB_THUMBTRACK, g_scrolls[0].code);
  // The track between the arrows is 160 - 2 * 16 = 128 pixels for 100 units. 10 / 1.28 is 7.8, cut
  // to 7; measured from the press, 46 pixels would have given 35.
  const int track = static_cast<int>(10 / (128.0f / 100));  // 10 pixels on a scale of 1.28
  EXPECT_EQ(track, g_scrolls[0].position);
  EXPECT_EQ(track, bar_->GetScrollTrackPos());
  quibwin::testing::Pointer(2, 1, 108, 170);
  Drain();
  ASSERT_EQ(2u, g_scrolls.size());
  EXPECT_EQ(SB_THUMBPOSITION, g_scrolls[1].code);
  EXPECT_EQ(track, g_scrolls[1].position);
}

TEST(UIScrollBarObject, ColoursAndArrowSizes) {
  CMyScrollBar bar(nullptr);
  CUIColor c;
  // A first index of 3 and a second index of 8 are refused with 0, while 2 and 7 are still
  // accepted below.
  EXPECT_EQ(0, bar.SetScrollBarColor(3, 0, c));
  EXPECT_EQ(0, bar.GetScrollBarColor(0, 8, &c));
  ASSERT_EQ(1, bar.GetScrollBarColor(2, 7, &c));
  QBCOL named = QBCOL_NONE;
  EXPECT_TRUE(c.GetQuibColor(named));
  EXPECT_EQ(79, named);
  ASSERT_EQ(1, bar.GetScrollBarColor(1, 0, &c));
  EXPECT_TRUE(c.NoSet());
  SCROLLINFO dummy{};
  // Starts at a real structure so that the null expected below must have been written by the call.
  SCROLLINFO* info = &dummy;
  bar.GetScrollInfo(&info);
  EXPECT_EQ(nullptr, info) << "no information before it is given";
  EXPECT_EQ(0, bar.GetScrollCheck());

  // Two arrows of 16 need 32 pixels and the bar has only 20, so each is cut to 10. The height of
  // 16 fits and stays.
  const RECT narrow{0, 0, 20, 16};
  bar.Create(0, &narrow, nullptr, 0, 1);
  bar.SetScrollSize(16, 16);
  bar.reSizeScrollWidth();
  EXPECT_EQ(10, bar.GetArrowWidth()) << "half the bar";
  EXPECT_EQ(16, bar.GetArrowHeight());
}

}  // namespace

namespace {

// Reuses the fixture for its registered scroll-bar class, which the panel's own bar needs, under a
// separate suite name.
class UIScrollBarPanel : public UIScrollBarWindow {};

TEST_F(UIScrollBarPanel, MadeOnFirstUseAndShownAtThePaint) {
  CUIScrollBar panel;
  EXPECT_EQ(nullptr, panel.GetScrollWnd());
  EXPECT_EQ(0, panel.GetScrollPos());
  // Asking for the window handle creates the bar; the two queries above must work without one and
  // must not create it.
  ASSERT_NE(nullptr, panel.GetWindowHandle());
  CMyScrollBar* first = panel.GetScrollWnd();
  EXPECT_EQ(16, first->GetArrowWidth()) << "no default rectangle: 16 x 16 arrows";
  EXPECT_EQ(16, first->GetArrowHeight());
  EXPECT_EQ(1, panel.GetScrollCheck());
  SIZE min{};
  panel.GetMinimumClientSize(&min);
  EXPECT_EQ(16, min.cx);
  // The least length is the two arrows end to end, 2 * 16.
  EXPECT_EQ(32, min.cy) << "a vertical bar 16 wide";

  EXPECT_EQ(0, panel.SetScrollDirection(4));
  EXPECT_EQ(1, panel.SetScrollDirection(1));
  EXPECT_EQ(first, panel.GetScrollWnd()) << "the same direction keeps the bar";
  EXPECT_EQ(0, panel.SetScrollButtonType(0));
  EXPECT_EQ(1, panel.SetScrollButtonType(2));
  // Turns the bar horizontal, which swaps the minimum size to 32 x 16. The pointer in first is not
  // used from here on.
  EXPECT_EQ(1, panel.SetScrollDirection(2));
  EXPECT_NE(nullptr, panel.GetScrollWnd());
  panel.GetMinimumClientSize(&min);
  EXPECT_EQ(32, min.cx);
  EXPECT_EQ(16, min.cy);

  const RECT r{10, 10, 110, 26};
  panel.SetRect(&r);
  // Fetched only after the change of direction, so that it names the window of the present bar.
  HWND bar = panel.GetWindowHandle();
  panel.Show(1);
  EXPECT_FALSE(IsWindowVisible(bar)) << "shown at the next paint";
  HDC screen = GetDC(nullptr);
  panel.OnPaint(screen);
  EXPECT_TRUE(IsWindowVisible(bar));
  RECT w{};
  GetWindowRect(bar, &w);
  EXPECT_EQ(10, w.left);
  EXPECT_EQ(110, w.right);
  panel.Show(0);
  EXPECT_FALSE(IsWindowVisible(bar)) << "hidden at once";
  ReleaseDC(nullptr, screen);
  // Afterwards the panel reports no bar, as before its first use.
  panel.DetachLayoutWnd();
  EXPECT_EQ(nullptr, panel.GetScrollWnd());
}

}  // namespace
