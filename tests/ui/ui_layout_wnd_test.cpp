// The layout window off screen on the test clock: panel timers and their
// ids, the mouse routed to the panel under the pointer (and the hover
// notice through the panel's own timer), and the messages that go on to
// the default procedure.
#include "ui/ui_layout_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/tick_clock.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "ui/ui_layout_panel.h"
#include "ui/tree_window.h"

namespace {

// The tick source is a plain function, so the time it returns has to be a global.
uint64_t g_now = 1000;
uint64_t FakeClock() { return g_now; }
std::vector<std::string> g_events;

// A panel that notes what reaches it.
class Probe : public CUIPanel {
 public:
  explicit Probe(const char* name) : name_(name) {}
  int OnLButtonDown(UINT, LPARAM) override {
    g_events.push_back(name_ + " down");
    return 0;
  }
  int OnLButtonUp(UINT, LPARAM) override {
    g_events.push_back(name_ + " up");
    return 0;
  }
  int OnMouseOver(int entering) override {
    g_events.push_back(name_ + (entering ? " over" : " out"));
    return 0;
  }
  // The hover timer is left out of the notes because it fires repeatedly, but it must still reach
  // the base class, which ends the hover and so causes the "out" note.
  int OnTimer(DWORD key) override {
    if (key != UIPANEL_HOVER_TIMER) g_events.push_back(name_ + " timer " + std::to_string(key));
    return CUIPanel::OnTimer(key);
  }

 private:
  std::string name_;
};

class TreeWnd : public quibtest::TreeWindow<CUILayoutWnd> {
 public:
  void SetVertical(int vertical) override { m_bVertical = vertical; }
};

std::vector<UINT> g_defaulted;
// Notes each message that the window hands on and then treats it as the system would.
LRESULT Defaulted(HWND h, UINT m, WPARAM w, LPARAM l) {
  g_defaulted.push_back(m);
  return DefWindowProcA(h, m, w, l);
}

class UILayoutWindow : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    quib::SetTickSource(FakeClock);
    g_now = 1000;
    g_events.clear();
    // The tree is window, row, then two panels of 50 x 40 side by side. The window lies at (200,
    // 200), so on the screen left covers x 200 to 249 and right x 250 to 299.
    root_ = new CUIWindowPanel;
    left_ = new Probe("left");
    right_ = new Probe("right");
    auto* row = new CUILayoutPanel(0);
    const RECT half{0, 0, 50, 40};
    left_->SetRect(&half);
    right_->SetRect(&half);
    row->AddPanel(left_);
    row->AddPanel(right_);
    row->SetFlex(1);
    root_->AddPanel(row);
    const RECT at{200, 200, 300, 240};
    ASSERT_NE(nullptr, window_.Create(nullptr, nullptr, nullptr, WS_POPUP | WS_DISABLED, &at, 0, 0));
    window_.Show(root_);
    window_.ShowWindow(SW_SHOWNOACTIVATE);
    // Messages from creating and showing the window are handled here, before the test starts.
    Drain();
  }
  // The window must let go of the tree before root_ is deleted. Only root_ is deleted, because the
  // row and the probes belong to the tree.
  void TearDown() override {
    window_.Forget();
    window_.DestroyWindow();
    delete root_;
    uiwnd_testing::SetDefaultProc(nullptr);
    quib::SetTickSource(nullptr);
  }
  void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Time moves one millisecond per step with the queue emptied each time, so a timer is handled at
  // each of its due times and timers fire in order.
  void Run(uint64_t ms) {
    for (uint64_t i = 0; i < ms; ++i) {
      ++g_now;
      Drain();
    }
  }
  TreeWnd window_;
  CUIWindowPanel* root_ = nullptr;
  Probe* left_ = nullptr;
  Probe* right_ = nullptr;
};

TEST_F(UILayoutWindow, PanelTimersHaveTheirOwnIds) {
  // The return value is the caller's key, not the id used inside the window. A timer is known by
  // its panel and key together.
  EXPECT_EQ(7u, window_.SetPanelTimer(left_, 7, 10));
  EXPECT_EQ(7u, window_.SetPanelTimer(right_, 7, 10)) << "the same key on another panel";
  EXPECT_EQ(9u, window_.SetPanelTimer(left_, 9, 30));
  EXPECT_EQ(9u, window_.SetPanelTimer(left_, 9, 30)) << "set again: still one timer";
  Run(10);
  EXPECT_EQ((std::vector<std::string>{"left timer 7", "right timer 7"}), g_events);
  // Now 30 ms have passed: the 10 ms timers fired at 10, 20 and 30, the 30 ms timer once. A
  // duplicate from setting key 9 twice would show as a count of 2.
  Run(20);
  auto count = [](const char* event) { return std::count(g_events.begin(), g_events.end(), event); };
  EXPECT_EQ(3, count("left timer 7"));
  EXPECT_EQ(3, count("right timer 7"));
  EXPECT_EQ(1, count("left timer 9"));
  EXPECT_EQ(1, window_.KillPanelTimer(right_, 7));
  EXPECT_EQ(0, window_.KillPanelTimer(right_, 7));
  EXPECT_EQ(0u, window_.SetPanelTimer(nullptr, 1, 10));

  // Every id from 3000 to 4000 taken: the next panel timer is refused.
  window_.clearTimerInfo();
  // 3000 to 4000 inclusive makes 1001 ids. The long interval keeps these timers from firing.
  for (DWORD key = 1; key <= 1001; ++key) ASSERT_EQ(key, window_.SetPanelTimer(left_, key, 100000)) << key;
  // 0 means that no id is left, and SetPanelTimer passes the refusal on as 0.
  EXPECT_EQ(0u, window_.getNewLocalTimerID());
  EXPECT_EQ(0u, window_.SetPanelTimer(right_, 1, 10));
  window_.clearTimerInfo();
  EXPECT_EQ(UIPANEL_TIMER_FIRST, window_.getNewLocalTimerID());
}

TEST_F(UILayoutWindow, MouseGoesToThePanelUnderThePointer) {
  // The first argument is 0 for a move, 1 for a press and 2 for a release. Screen x 220 is 20 in
  // the window, over the left panel; 280 is 80, over the right one.
  quibwin::testing::Pointer(0, 0, 220, 210);
  Drain();
  quibwin::testing::Pointer(1, 1, 280, 210);
  quibwin::testing::Pointer(2, 1, 280, 210);
  Drain();
  EXPECT_EQ((std::vector<std::string>{"left over", "right down", "right up"}), g_events);
  g_events.clear();
  // The press on the right panel did not end the left one's hover. That happens only when the left
  // panel's timer finds the pointer elsewhere.
  Run(250);
  EXPECT_EQ((std::vector<std::string>{"left out"}), g_events) << "the hover ends on the panel's own timer";
  EXPECT_EQ(nullptr, window_.GetPanel(kUIAny, kUIAny, kUIAny));
  EXPECT_EQ(0, window_.LoadLayout(3)) << "no such layout: the tree stays";
  EXPECT_EQ(root_, window_.GetRootPanel());
  ASSERT_EQ(1, window_.LoadLayout(32));
  CUIWindowPanel* explain = window_.GetRootPanel();
  EXPECT_EQ(32u, explain->GetID());
  EXPECT_NE(nullptr, window_.GetPanel(kUIAny, kUIAny, 5)) << "the close button of the new tree";
  // left_ may still be used here because loading a layout detaches the old tree without deleting
  // it; the fixture keeps root_.
  EXPECT_EQ(nullptr, left_->GetLayoutWnd()) << "the old tree was detached";
  EXPECT_EQ(1, window_.LoadLayout(32));
  EXPECT_EQ(explain, window_.GetRootPanel());
}

TEST_F(UILayoutWindow, DestroyAndColourChangesGoOnToTheDefault) {
  uiwnd_testing::SetDefaultProc(Defaulted);
  // Cleared after the hook is set, so only messages from here on are counted.
  g_defaulted.clear();
  SendMessageA(window_.m_hWnd, WM_SYSCOLORCHANGE, 0, 0);
  // Timer messages must end in the window, even with an id that no panel timer has.
  SendMessageA(window_.m_hWnd, WM_TIMER, 1, 0);
  // A timer is left running on purpose, so the last check can show that destroying the window
  // gives its id back.
  window_.SetPanelTimer(left_, 3, 10);
  window_.DestroyWindow();
  EXPECT_NE(g_defaulted.end(), std::find(g_defaulted.begin(), g_defaulted.end(), WM_SYSCOLORCHANGE));
  EXPECT_NE(g_defaulted.end(), std::find(g_defaulted.begin(), g_defaulted.end(), WM_DESTROY));
  EXPECT_EQ(g_defaulted.end(), std::find(g_defaulted.begin(), g_defaulted.end(), WM_TIMER));
  EXPECT_EQ(UIPANEL_TIMER_FIRST, window_.getNewLocalTimerID()) << "the timers went with the window";
}

}  // namespace
