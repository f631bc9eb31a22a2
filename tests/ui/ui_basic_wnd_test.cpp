// The framed layout window off screen, driven by pointer events: moving by
// the caption with the two-pixel rule, the fixed state, resizing by frame
// corners and edges within the minimum size and the work area.
#include "ui/ui_basic_wnd.h"

#include <gtest/gtest.h>

#include "platform/core/win/win_layer_api.h"
#include "platform/tick_clock.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "ui/ui_button.h"
#include "ui/ui_layout_panel.h"
#include "ui/ui_placement.h"
#include "ui/tree_window.h"

namespace {

// A clock moved by hand: only Drag advances it, so the time between presses does not depend on how
// fast the test runs.
uint64_t g_now = 1000;
uint64_t FakeClock() { return g_now; }

typedef quibtest::TreeWindow<CUIBasicWnd> Framed;

// Fixture for a framed window holding a header row, with a caption and a close button, above a
// contents area. Tests open it at a screen rectangle, send pointer events in screen coordinates,
// drain the message queue so that the window handles them, and then read the outcome from the
// window's rectangle and state.
class UIBasicWindow : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    quib::SetTickSource(FakeClock);
    root_ = new CUIWindowPanel;
    auto* header = new CUILayoutPanel(0);
    const RECT line{0, 0, 10, 16};
    header->SetRect(&line);
    auto* caption = new CUIText;
    caption->SetID(UIBW_ID_CAPTION);
    // The caption stretches over what the 16-pixel close button leaves of the header, so its
    // 10-pixel rectangle is just a starting size. Drags can therefore grab it well to the right of
    // the corner.
    caption->SetFlex(1);
    caption->SetRect(&line);
    auto* close = new CUIButton;
    close->SetID(UIBW_ID_CLOSE);
    const RECT square{0, 0, 16, 16};
    close->SetRect(&square);
    header->AddPanel(caption);
    header->AddPanel(close);
    auto* contents = new CUIOwnerDrawPanel;
    contents->SetID(UIBW_ID_CONTENTS);
    contents->SetFlex(1);
    root_->AddPanel(header);
    root_->AddPanel(contents);
  }
  void TearDown() override {
    window_.Forget();
    window_.DestroyWindow();
    // The window is destroyed before the tree it shows is deleted, so no late message can reach
    // freed panels.
    delete root_;
    quib::SetTickSource(nullptr);
  }
  void Open(RECT at) {
    // A failed ASSERT leaves this helper only; the calling test would go on.
    ASSERT_NE(nullptr, window_.Create(nullptr, nullptr, nullptr, WS_POPUP | WS_DISABLED, &at, 0, 0));
    window_.Show(root_);
    window_.ShowWindow(SW_SHOWNOACTIVATE);
    // Handles what creating and showing the window queued, so that a test starts from a settled
    // layout.
    Drain();
  }
  void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // One press, moves and a release; the clock runs on between drags so
  // that two presses never make a double click.
  void Drag(std::initializer_list<POINT> path) {
    g_now += 1000;
    const POINT* p = path.begin();
    // The first argument is the kind of event: 0 a move, 1 a press, 2 a release. The pointer is
    // brought to the start before the button goes down.
    quibwin::testing::Pointer(0, 0, p->x, p->y);
    quibwin::testing::Pointer(1, 1, p->x, p->y);
    Drain();
    for (++p; p != path.end(); ++p) {
      quibwin::testing::Pointer(0, 0, p->x, p->y);
      // Each move is handled before the next is sent, so the window sees every point of the path.
      // The one-pixel-and-back case depends on that.
      Drain();
    }
    // For a path of one point the loop above does nothing, and the release falls where the press
    // was.
    const POINT last = *(path.end() - 1);
    quibwin::testing::Pointer(2, 1, last.x, last.y);
    Drain();
  }
  RECT Where() {
    RECT r{};
    GetWindowRect(window_.m_hWnd, &r);
    return r;
  }
  Framed window_;
  CUIWindowPanel* root_ = nullptr;
};

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

// One step of a resize: the dragged edges follow the point, never closer to
// the opposite edge than the minimum; a one-direction cursor keeps the other
// pair of edges.
TEST(UIFrameEdges, DraggedEdgesFollowThePointDownToTheMinimum) {
  const RECT frame{100, 100, 300, 250};
  const SIZE minimum{50, 40};
  constexpr int kCorner = 32642, kWestEast = 32644, kNorthSouth = 32645;
  // The second row stops at the minimum: the point (110, 110) would leave 10 x 10, so right
  // becomes 100 + 50 = 150 and bottom 100 + 40 = 140. In the fourth, left stops at 300 - 50 = 250
  // and top at 250 - 40 = 210. The rows with one-direction cursors move the point on both axes to
  // show that one is ignored.
  const struct {
    DWORD edges;
    POINT to;
    int cursor;
    RECT expected;
  } cases[] = {
      {UIBW_EDGE_RIGHT | UIBW_EDGE_BOTTOM, {350, 300}, kCorner, {100, 100, 350, 300}},
      {UIBW_EDGE_RIGHT | UIBW_EDGE_BOTTOM, {110, 110}, kCorner, {100, 100, 150, 140}},
      {UIBW_EDGE_LEFT | UIBW_EDGE_TOP, {60, 70}, kCorner, {60, 70, 300, 250}},
      {UIBW_EDGE_LEFT | UIBW_EDGE_TOP, {290, 240}, kCorner, {250, 210, 300, 250}},
      {UIBW_EDGE_RIGHT, {400, 500}, kWestEast, {100, 100, 400, 250}},
      {UIBW_EDGE_LEFT, {20, 500}, kWestEast, {20, 100, 300, 250}},
      {UIBW_EDGE_BOTTOM, {400, 500}, kNorthSouth, {100, 100, 300, 500}},
      {UIBW_EDGE_TOP, {400, 20}, kNorthSouth, {100, 20, 300, 250}},
  };
  for (const auto& c : cases) {
    RECT r = frame;
    UIPullFrameEdges(&r, c.edges, c.to, minimum, c.cursor);
    EXPECT_TRUE(EqualRect(&c.expected, &r)) << c.edges << " to " << c.to.x << "," << c.to.y << ": " << r.left << ","
                                            << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST(UIFrameEdges, TheSizingBandPullsTheEdgesNearestThePointAndSaysWhereItWasGrabbed) {
  const RECT window{100, 100, 400, 300};
  // Frame sizes come from the system, so the expected values are computed from them and not
  // written as fixed numbers.
  const int fx = GetSystemMetrics(SM_CXDLGFRAME), fy = GetSystemMetrics(SM_CYDLGFRAME);
  const int zoneX = GetSystemMetrics(SM_CXHSCROLL);
  ASSERT_GT(fx, 0);
  // The grab is the signed distance from the frame's inner line, negative toward the outside. With
  // a frame of 3 pixels the left border at x 100 gives 100 - 103 = -3, and the right one at x 399
  // gives 397 - 399 = -2. It is positive when a corner is caught along the other border, as in the
  // zoneX row.
  const struct {
    const char* name;
    POINT at;
    DWORD edges;
    int grabX, grabY;
    // By default the right and bottom lines lie outside, as usual for a RECT: x 400 misses. When
    // they are counted in, 400 hits and 401 still misses.
    bool farLinesIn = false;
  } cases[] = {
      {"the left border", {100, 200}, UIBW_EDGE_LEFT, -fx, 0},
      {"the right border, one in", {399, 200}, UIBW_EDGE_RIGHT, 400 - fx - 399, 0},
      {"the top-left corner", {100, 100}, UIBW_EDGE_TOP | UIBW_EDGE_LEFT, -fx, -fy},
      {"the bottom border a zone from the right", {400 - fx - zoneX, 299}, UIBW_EDGE_BOTTOM | UIBW_EDGE_RIGHT, zoneX,
       300 - fy - 299},
      {"the bottom border mid-way", {250, 299}, UIBW_EDGE_BOTTOM, 0, 300 - fy - 299},
      {"inside the frame", {250, 200}, 0, 0, 0},
      {"just outside on the left", {99, 200}, 0, 0, 0},
      {"the right end is outside", {400, 200}, 0, 0, 0},
      {"the right end counted in", {400, 200}, UIBW_EDGE_RIGHT, 400 - fx - 400, 0, true},
      {"the bottom-right corner counted in", {400, 300}, UIBW_EDGE_BOTTOM | UIBW_EDGE_RIGHT, 400 - fx - 400,
       300 - fy - 300, true},
      {"past the right end counted in", {401, 200}, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    // Values that no row expects, so a call that finds no edge must still write 0 to both.
    int grabX = 99, grabY = 99;
    EXPECT_EQ(c.edges, UIFrameEdgesAt(window, c.at, &grabX, &grabY, c.farLinesIn)) << c.name;
    EXPECT_EQ(c.grabX, grabX) << c.name;
    EXPECT_EQ(c.grabY, grabY) << c.name;
  }
}

TEST_F(UIBasicWindow, CaptionMovesAndFixes) {
  Open(RECT{300, 200, 500, 300});
  const RECT start = Where();
  // A path of one point is a press and a release without a move.
  Drag({{310, 205}});
  EXPECT_TRUE(Same(start, Where())) << "a press and release in place moves nothing";
  EXPECT_EQ(0, window_.IsWindowFixed());

  // One pixel and back: the outline moved once and stays (jitter of two
  // pixels no longer counts), and the release puts the window there.
  Drag({{310, 205}, {311, 205}, {310, 205}});
  EXPECT_EQ(start.left + 1, Where().left);
  EXPECT_EQ(start.top, Where().top);
  // The drag by the user is what marks the window as fixed; from then on MoveWindow returns 0 and
  // changes nothing.
  EXPECT_EQ(1, window_.IsWindowFixed());
  const RECT placed = Where();
  EXPECT_EQ(0, window_.MoveWindow(0, 0, 200, 100, 1)) << "a placed window stays";
  EXPECT_TRUE(Same(placed, Where()));

  Drag({{320, 205}, {350, 225}, {360, 235}});
  // The whole path counts: 360 - 320 = 40 across and 235 - 205 = 30 down, measured from where the
  // last drag left the window.
  EXPECT_EQ(placed.left + 40, Where().left) << "the user still moves it";
  EXPECT_EQ(placed.top + 30, Where().top);
}

TEST_F(UIBasicWindow, UnfixedWindowsFollowMoveWindow) {
  Open(RECT{300, 200, 500, 300});
  EXPECT_NE(0, window_.MoveWindow(100, 120, 200, 100, 1));
  EXPECT_EQ(100, Where().left);
  EXPECT_EQ(120, Where().top);
}

TEST_F(UIBasicWindow, CornerResizesTwoEdges) {
  Open(RECT{300, 200, 500, 300});
  const int fx = GetSystemMetrics(SM_CXDLGFRAME), fy = GetSystemMetrics(SM_CYDLGFRAME);
  // The top-left corner (the top-right one holds the close button).
  quibwin::testing::Pointer(0, 0, 301, 201);
  // The events are sent singly because Drag would release the button, and the cursor and the edges
  // are checked while it is still down.
  quibwin::testing::Pointer(1, 1, 301, 201);
  Drain();
  EXPECT_EQ(32642, window_.GetCursorID()) << "the diagonal cursor of the top-left corner";
  EXPECT_EQ(UIBW_EDGE_TOP | UIBW_EDGE_LEFT, window_.GetSizeEdges());
  quibwin::testing::Pointer(0, 0, 281, 181);
  Drain();
  quibwin::testing::Pointer(2, 1, 281, 181);
  Drain();
  // The dragged edge lands at the pointer less the grab. With a frame of 3 pixels grabX is 301 -
  // 303 = -2, so left becomes 281 + 2 = 283.
  const int grabX = 301 - (300 + fx), grabY = 201 - (200 + fy);
  EXPECT_EQ(281 - grabX, Where().left);
  EXPECT_EQ(181 - grabY, Where().top);
  EXPECT_EQ(500, Where().right);
  EXPECT_EQ(300, Where().bottom);
  EXPECT_EQ(1, window_.IsWindowFixed());
}

TEST_F(UIBasicWindow, ResizesKeepTheMinimumAndTheWorkArea) {
  Open(RECT{300, 200, 560, 340});
  SIZE min{};
  window_.GetMinWindowSize(&min);
  EXPECT_EQ(200, min.cx) << "the contents area is owner-drawn: no margins";
  EXPECT_EQ(100, min.cy);
  // The vertical setting exchanges the two minimum sides. It is switched back below because the
  // drags count on 200 x 100.
  window_.SetVertical(1);
  window_.GetMinWindowSize(&min);
  EXPECT_EQ(100, min.cx);
  EXPECT_EQ(200, min.cy);
  window_.SetVertical(0);

  // The last point would leave the window far too small, so the right edge stops at 300 + 200 =
  // 500 and the bottom at 200 + 100 = 300, while the top-left corner stays.
  Drag({{559, 339}, {400, 260}, {320, 220}});
  EXPECT_EQ(300, Where().left);
  EXPECT_EQ(200, Where().top);
  EXPECT_EQ(500, Where().right) << "never below the minimum";
  EXPECT_EQ(300, Where().bottom);

  RECT area{};
  GetWorkAreaFromPoint(&area, POINT{400, 250});
  const int fx = GetSystemMetrics(SM_CXDLGFRAME);
  // The press is on the right border, away from the corners, so the height must not change. The
  // last point is far past the work area and is taken as area.right; with a frame of 3 pixels the
  // grab is 497 - 499 = -2, and the edge ends 2 pixels short of it.
  Drag({{499, 250}, {600, 250}, {area.right + 4000, 250}});
  EXPECT_EQ(area.right + (500 - fx) - 499, Where().right) << "the pointer counts at the work area's edge";
  EXPECT_EQ(300, Where().bottom);
}

}  // namespace
