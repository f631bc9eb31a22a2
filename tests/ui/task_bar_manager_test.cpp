// The task-bar manager between the two palettes and the tray manager: a
// stand-in tray manager in this process (a window of its class that answers
// the bar requests, writing rectangles into the common block the way the
// real program would) and two scripted palettes that answer the palette
// commands the manager asks.
#include "ui/task_bar_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "ui/func_key_guide.h"
#include "ui/qb_button.h"
#include "ui/palette_wnd.h"
#include "ui/status_wnd.h"
#include "ui/tray_icon.h"

namespace {

// Checks how the task-bar manager docks the status window and the guide at the edges of the work
// area, each on its own bar or both on a shared one. The manager's calls go two ways: bar requests
// reach TrayManagerProc, which records them in g_sent and writes rectangles into the common block,
// and numbered commands reach the palettes, which PaletteScript records and answers from its
// fields. A test sets the scripted answers, calls tbm_ and compares requests, commands and window
// rectangles. Target 0 is the status window, 1 the guide; edges are 0 left, 1 top, 2 right, 3
// bottom.
constexpr RECT kScreen{0, 0, 1024, 768};
// 30 shorter than the screen at the bottom, so a bar wrongly placed by the screen would end at 768
// instead of 738.
constexpr RECT kWork{0, 0, 1024, 738};

// What a palette is asked, and its scripted answers.
struct PaletteScript {
  std::vector<std::pair<UINT, UINT>> commands;
  int dockedEdge = -1;  // -1: floating
  int thickness = 23;
  int oneLineRoom = 0;   // command 12 with an edge
  int minimum = 300;     // command 12 with -2
  int more = 0;          // command 11
  RECT bars[4]{};        // command 8 keeps, 9 reads
  // Starts at -1 so that "never asked" differs from the 0 and 1 the manager passes.
  LPARAM imposed = -1;   // command 11's second argument

  // Each command is recorded before it is answered, unknown ones too. Commands 7, 8 and 9 read or
  // write through data1, so it must point to a point or rectangle; command 6 also takes null.
  LRESULT Answer(UINT command, UINT parameter, LPARAM data1) {
    commands.emplace_back(command, parameter);
    switch (command) {
      case 6:
        // Floating: the caller's edge is left unwritten.
        if (dockedEdge < 0) return 0;
        if (data1) *reinterpret_cast<UINT*>(data1) = static_cast<UINT>(dockedEdge);
        return 1;
      case 7:
        // Not scripted: the palette's own edge test runs on the point, so the drag test depends on
        // its real result.
        return CUIPalWnd::getAppBarEdge(reinterpret_cast<const POINT*>(data1), nullptr);
      case 8:
        if (parameter < 4) bars[parameter] = *reinterpret_cast<const RECT*>(data1);
        return 0;
      case 9:
        *reinterpret_cast<RECT*>(data1) = bars[parameter < 4 ? parameter : 3];
        return 0;
      case 10:
        return thickness;
      case 11:
        imposed = data1;
        return more;
      case 12:
        // The parameter arrives unsigned, so -2 is only recognised after the cast back to int.
        return static_cast<int>(parameter) == -2 ? minimum : oneLineRoom;
      default:
        return 0;
    }
  }
  // Looks through everything since the list was last cleared, without regard to order or number.
  // Clear the list before checking that a command was not sent.
  bool Got(UINT command, UINT parameter) const {
    for (const auto& c : commands) {
      if (c.first == command && c.second == parameter) return true;
    }
    return false;
  }
};

// A real palette window with scripted command answers: the manager can move it, and the tests read
// the outcome from its window rectangle.
class ScriptedStatus : public CUIState {
 public:
  LRESULT CallUIWndProc(UINT command, UINT parameter, LPARAM data1, LPARAM) override {
    return script.Answer(command, parameter, data1);
  }
  BOOL WinProc(UINT, WPARAM, LPARAM) override { return 0; }
  PaletteScript script;
};

class ScriptedGuide : public CFuncKeyGuide {
 public:
  LRESULT CallUIWndProc(UINT command, UINT parameter, LPARAM data1, LPARAM) override {
    return script.Answer(command, parameter, data1);
  }
  BOOL WinProc(UINT, WPARAM, LPARAM) override { return 0; }
  PaletteScript script;
};

// The stand-in tray manager: answers each bar request with `answer`
// (messages it does not answer return 0), giving a bar along the work area
// at the asked edge and thickness.
struct BarRequest {
  UINT message;
  WPARAM wParam;
  int target;
};
std::vector<BarRequest> g_sent;
// Answers by message; a message without an entry is answered 1, which means done.
std::map<UINT, LRESULT> g_answers;

// A bar as long as the work area, with its outer side on the edge: BarAt(3, 23) is 0, 715, 1024,
// 738. Any edge other than 0 to 2 counts as the bottom.
RECT BarAt(int edge, int thickness) {
  RECT r = kWork;
  switch (edge) {
    case 0: r.right = r.left + thickness; break;
    case 1: r.bottom = r.top + thickness; break;
    case 2: r.left = r.right - thickness; break;
    default: r.top = r.bottom - thickness; break;
  }
  return r;
}

LRESULT TrayManagerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < kMsgAppBarSet || message > kMsgAppBarActivate) return DefWindowProcA(window, message, wParam, lParam);
  tag_AppBarShared& f = AppBarShared();
  // Recorded before the answer is chosen, so a refused request counts as sent as well.
  g_sent.push_back(BarRequest{message, wParam, f.nAppBarTarget});
  const auto found = g_answers.find(message);
  const LRESULT answer = found == g_answers.end() ? 1 : found->second;
  // A refusal leaves the rectangles in the common block as they were.
  if (answer != 1) return answer;
  if (message == kMsgAppBarSet || message == kMsgAppBarMove) {
    // The request itself only names the palette. Its edge and the thickness are read from the
    // common block, so the manager must write them there before it sends.
    if (wParam == 1) {
      f.rcGuideAppBar = BarAt(f.nGuideAppBarEdge, f.nAppBarThickness);
    } else {
      f.rcStatusAppBar = BarAt(f.nStatusAppBarEdge, f.nAppBarThickness);
    }
  } else if (message == kMsgAppBarDefaults) {
    // 40 is thicker than both button sizes used here, 23 and 31, so a cut to either can be seen.
    for (int edge = 0; edge < 4; ++edge) f.rcDefAppBar[edge] = BarAt(edge, 40);
  }
  return 1;
}

class TaskBarDocking : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    quibwin::testing::SetMonitors(&kScreen, &kWork, 1);
    // These are globals that outlive the test; TearDown puts them back.
    keptCommon_ = lpShared_Common;
    keptState_ = PltState;
    // Must come before the first use of AppBarShared(), whose fields lie inside this block.
    lpShared_Common = reinterpret_cast<tag_Shared_CommonData*>(common_.data());
    lpShared_Common->bToolBar = 1;
    // Each test starts with the shared bar on and both palettes set to the bottom edge; tests that
    // need something else change it themselves.
    PltState.bOneLine = 1;
    PltState.bTaskbar = 1;
    PltState.bGuideTaskbar = 1;
    PltState.nTaskbarPos = 3;
    PltState.nGuideTaskbarPos = 3;
    tray_testing::Reset();
    task_bar_testing::Reset();
    g_sent.clear();
    g_answers.clear();

    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = TrayManagerProc;
    wc.lpszClassName = "QUIB20TRAYMANAGER";
    RegisterClassExA(&wc);
    manager_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // Entered after the reset above, so that the reset cannot take it away again.
    Tray().hWndTrayManager = manager_;

    // 23 high and clear of every edge, so a palette that was docked can be told from one left
    // alone.
    const RECT at{100, 100, 300, 123};
    ASSERT_NE(nullptr, status_.Create(nullptr, nullptr, nullptr, WS_POPUP, &at, 0, 0));
    ASSERT_NE(nullptr, guide_.CUIWnd::Create(nullptr, nullptr, nullptr, WS_POPUP, &at, 0, 0));
    tbm_.SetStatus(&status_);
    tbm_.SetFKGuide(&guide_);
  }
  void TearDown() override {
    // The palettes go while the test's common block is still in place. Some tests have already
    // destroyed the manager window; destroying it again merely fails.
    status_.DestroyWindow();
    guide_.DestroyWindow();
    DestroyWindow(manager_);
    UnregisterClassA("QUIB20TRAYMANAGER", nullptr);
    tray_testing::Reset();
    task_bar_testing::Reset();
    quibwin::testing::SetMonitors(nullptr, nullptr, 0);
    PltState = keptState_;
    lpShared_Common = keptCommon_;
  }
  // Counts requests since g_sent was last cleared; each match adds 1.
  static int Count(UINT message, WPARAM target) {
    int n = 0;
    for (const BarRequest& s : g_sent) n += s.message == message && s.wParam == target;
    return n;
  }
  static RECT WindowRect(CUIWnd& w) {
    RECT r{};
    w.GetWindowRect(&r);
    return r;
  }

  std::vector<BYTE> common_ = std::vector<BYTE>(sizeof(tag_Shared_CommonData), 0);
  tag_Shared_CommonData* keptCommon_ = nullptr;
  tag_PltState keptState_{};
  HWND manager_ = nullptr;
  ScriptedStatus status_;
  ScriptedGuide guide_;
  CTaskBarManager tbm_;
};

TEST_F(TaskBarDocking, TheFieldsLieInTheCommonBlockAtTheirPlace) {
  // Written through the structure and read back by its byte offset, so a field that moves is
  // noticed. The tray manager uses the same block and relies on this layout.
  AppBarShared().nAppBarThickness = 31;
  EXPECT_EQ(31, SharedField<INT>(lpShared_Common, kAppBarFieldsOffset + 20));
  EXPECT_EQ(static_cast<void*>(&AppBarShared()),
            static_cast<void*>(reinterpret_cast<BYTE*>(lpShared_Common) + kAppBarFieldsOffset));
}

TEST_F(TaskBarDocking, TheGuideJoiningTheDockedStatusWindowsEdgeBuildsTheSharedBar) {
  // The guide will ask for this same edge, and that is what makes the two share a bar. With no
  // room reported the guide falls back to its minimum of 300.
  status_.script.dockedEdge = 3;
  status_.script.oneLineRoom = 0;
  AppBarShared().nAppBarThickness = 23;
  // Shown first, so that there is something to hide while the bar is built.
  guide_.ShowWindow(SW_SHOWNOACTIVATE);
  _AppBarData abd{};
  EXPECT_EQ(1, tbm_.SetAppBar(1, 3, 23, &abd));
  EXPECT_EQ(0, Count(kMsgAppBarSet, 0) + Count(kMsgAppBarSet, 1)) << "no bar of its own is asked for";
  EXPECT_EQ(1, Count(kMsgAppBarMove, 0)) << "the status window's bar moves to the edge";
  EXPECT_EQ(1, Count(kMsgAppBarRemove, 1)) << "the guide's own bar goes";
  const RECT window = WindowRect(guide_);
  EXPECT_EQ(window.left, abd.rc.left);
  EXPECT_EQ(window.right, abd.rc.right);
  EXPECT_EQ(window.top, abd.rc.top);
  // The shared bar: the status window across the whole bottom edge, the
  // guide over its start, its default minimum long.
  EXPECT_EQ(RECT(BarAt(3, 23)).top, WindowRect(status_).top);
  EXPECT_EQ(0, WindowRect(status_).left);
  EXPECT_EQ(1024, WindowRect(status_).right);
  EXPECT_EQ(0, window.left);
  EXPECT_EQ(302, window.right) << "the guide's default minimum plus 2";
  EXPECT_TRUE(status_.script.Got(1, 0)) << "both turned to the edge";
  EXPECT_TRUE(guide_.script.Got(1, 0));
  EXPECT_TRUE(guide_.script.Got(14, 0)) << "a visible guide is hidden while the bar is built";
  EXPECT_TRUE(status_.script.Got(14, SW_SHOWNOACTIVATE)) << "the status window shows the bar";
  EXPECT_TRUE(status_.script.Got(15, 3));

  // Another edge than the status window's: a bar of its own.
  g_sent.clear();
  // Status window at the top, guide asking for the bottom: nothing to share.
  status_.script.dockedEdge = 1;
  EXPECT_EQ(1, tbm_.SetAppBar(1, 3, 23, &abd));
  EXPECT_EQ(1, Count(kMsgAppBarSet, 1));
  EXPECT_EQ(3, AppBarShared().nGuideAppBarEdge);
  // The bar's top is the work area's bottom less the thickness, 715.
  EXPECT_EQ(738 - 23, abd.rc.top);
  EXPECT_EQ(738 - 23, guide_.script.bars[3].top) << "the guide keeps its docked rectangle";
}

TEST_F(TaskBarDocking, TheSharedBarKeepsTheThickness) {
  struct Case {
    int edge;
    RECT bar;
    RECT status;
  };
  // The bar is stretched to the full work area along its edge, and only its inner side moves to
  // give the thickness: at edge 2 the left becomes 1024 - 23 = 1001, at edge 1 a bar from 5 to 900
  // becomes 0 to 1024.
  const Case cases[] = {
      {3, {0, 698, 1024, 738}, {0, 715, 1024, 738}},  // 40 high: the top comes down to bottom - 23
      {3, {0, 715, 1024, 738}, {0, 715, 1024, 738}},  // already 23 high: as it is
      {1, {5, 0, 900, 40}, {0, 0, 1024, 23}},
      {0, {0, 10, 40, 700}, {0, 0, 23, 738}},
      {2, {984, 10, 1024, 700}, {1001, 0, 1024, 738}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    AppBarShared().rcStatusAppBar = c.bar;
    AppBarShared().nAppBarThickness = 23;
    // A guide length of 100 gives a window 102 long, the same 2 extra as with the minimum of 300.
    tbm_.SetEineRect(c.edge, 100);
    const RECT s = AppBarShared().rcStatusAppBar;
    EXPECT_EQ(c.status.left, s.left);
    EXPECT_EQ(c.status.top, s.top);
    EXPECT_EQ(c.status.right, s.right);
    EXPECT_EQ(c.status.bottom, s.bottom);
    const RECT g = WindowRect(guide_);
    if (c.edge == 1 || c.edge == 3) {
      EXPECT_EQ(102, g.right) << "the guide spans its length from the work area's start";
    } else {
      EXPECT_EQ(102, g.bottom);
    }
    EXPECT_EQ(c.edge, PltState.nTaskbarPos);
    EXPECT_EQ(c.edge, PltState.nGuideTaskbarPos);
  }
}

TEST_F(TaskBarDocking, TheSharedBarsGuideLength) {
  struct Case {
    int room;
    int more;
    int length;
    LPARAM imposed;
  };
  // The guide's default minimum is 300.
  const Case cases[] = {{0, 0, 300, 0}, {300, 0, 300, 0}, {420, 0, 420, 0},
                        {200, 40, 340, 0}, {200, -30, 270, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    status_.script.oneLineRoom = c.room;
    status_.script.more = c.more;
    // Got searches the whole list, so commands from the case before would spoil the checks that
    // nothing was asked.
    guide_.script.commands.clear();
    status_.script.commands.clear();
    guide_.script.imposed = -1;
    int length = -1;
    tbm_.SetEineSize(3, &length);
    EXPECT_EQ(c.length, length);
    const bool asked = c.room > 0 && c.room < 300;
    EXPECT_EQ(asked, guide_.script.Got(11, static_cast<UINT>(300 + c.more)));
    EXPECT_EQ(asked, status_.script.Got(11, 300));
    if (asked) {
      EXPECT_EQ(c.imposed, guide_.script.imposed) << "imposed when the status window gives room back";
    }
  }
}

TEST_F(TaskBarDocking, DefaultBarsAreFetchedOnceAndCutToTheButtonSize) {
  // The tray manager refuses, so the rectangle set next stays as the one to be cut.
  g_answers[kMsgAppBarDefaults] = 0;
  AppBarShared().rcDefAppBar[3] = RECT{0, 600, 1024, 738};
  EXPECT_EQ(0, tbm_.SetDefaultAppBar(&status_, 0));
  EXPECT_EQ(738 - 23, AppBarShared().rcDefAppBar[3].top) << "cut even without an answer";
  // This rectangle was still all zeros; it gets its thickness all the same.
  EXPECT_EQ(23, AppBarShared().rcDefAppBar[0].right - AppBarShared().rcDefAppBar[0].left);
  EXPECT_FALSE(status_.script.Got(8, 3)) << "nothing handed on without an answer";
  AppBarShared().rcDefAppBar[3] = RECT{0, 600, 1024, 738};
  EXPECT_EQ(0, tbm_.SetDefaultAppBar(&guide_, 0));
  EXPECT_EQ(600, AppBarShared().rcDefAppBar[3].top) << "the guide cuts only for the detailed size";

  g_answers.clear();
  // The refusals above did not count as a fetch: this call asks again, gets bars 40 thick and cuts
  // them to 31.
  EXPECT_EQ(1, tbm_.SetDefaultAppBar(&guide_, 1));
  EXPECT_EQ(738 - 31, AppBarShared().rcDefAppBar[3].top);
  EXPECT_EQ(738 - 31, guide_.script.bars[3].top) << "the guide keeps each edge's default bar";
  EXPECT_EQ(31, guide_.script.bars[0].right);
  g_sent.clear();
  EXPECT_EQ(1, tbm_.SetDefaultAppBar(1)) << "fetched once";
  EXPECT_TRUE(g_sent.empty());
  EXPECT_EQ(1, tbm_.SetDefaultAppBar(0));
  EXPECT_EQ(1, Count(kMsgAppBarDefaults, 0)) << "the status window's are its own";
}

TEST_F(TaskBarDocking, AGuideWithoutAnAnsweredBarLiesAlongItsStoredEdge) {
  // The stored edge, top, differs from the bottom edge asked for below, so the result shows which
  // one was used.
  PltState.nGuideTaskbarPos = 1;
  tbm_.SetEineLineMode(0);
  // The manager window is there but refuses the move.
  g_answers[kMsgAppBarMove] = 0;
  tbm_.MoveAppWindow(&guide_, 3, 23);
  EXPECT_EQ(1, Count(kMsgAppBarMove, 1)) << "the tray manager was asked";
  const RECT top{0, 0, 1024, 23};
  const RECT g = WindowRect(guide_);
  EXPECT_EQ(top.bottom, g.bottom) << "the stored top edge, not the bottom edge asked for";
  EXPECT_EQ(top.right, g.right);
  EXPECT_EQ(1, AppBarShared().nGuideAppBarEdge);
  EXPECT_EQ(23, AppBarShared().rcGuideAppBar.bottom);
  EXPECT_TRUE(guide_.script.Got(1, 0)) << "horizontal along the top";
  EXPECT_EQ(23, guide_.script.bars[1].bottom);

  // No tray manager at all: the same, and nothing is sent.
  DestroyWindow(manager_);
  g_sent.clear();
  PltState.nGuideTaskbarPos = 2;
  // 31 thick at the stored right edge: the left side comes to 1024 - 31 = 993.
  tbm_.MoveAppWindow(&guide_, 3, 31);
  EXPECT_TRUE(g_sent.empty());
  EXPECT_EQ(RECT(BarAt(2, 31)).left, WindowRect(guide_).left);
  EXPECT_EQ(738, WindowRect(guide_).bottom);
  EXPECT_TRUE(guide_.script.Got(1, 1)) << "vertical along the right";

  // A palette asking for a bar at an edge without a tray manager gets it
  // there.
  _AppBarData abd{};
  // With no tray manager the manager works out the bar itself and reports success, unlike a
  // refusal by one that is running, which returns 0.
  EXPECT_EQ(1, tbm_.SetAppBar(0, 0, 23, &abd));
  EXPECT_EQ(0u, abd.uEdge);
  EXPECT_EQ(23, abd.rc.right);
  EXPECT_EQ(738, abd.rc.bottom);
  EXPECT_EQ(23, status_.script.bars[0].right);
}

TEST_F(TaskBarDocking, ARefusedOrUnansweredBarLeavesThePaletteFloating) {
  g_answers[kMsgAppBarSet] = 0;
  _AppBarData abd{};
  EXPECT_EQ(0, tbm_.SetAppBar(0, 2, 23, &abd));
  EXPECT_EQ(2u, abd.uEdge);
  EXPECT_EQ(0, abd.rc.right);
  // The edge asked for stays in the common block even though the bar was refused.
  EXPECT_EQ(2, AppBarShared().nStatusAppBarEdge);
  EXPECT_EQ(0, AppBarShared().nAppBarTarget);
}

TEST_F(TaskBarDocking, TheUIWindowIsAskedToStartTheTrayManagerUnlessTheSessionEnds) {
  // The tray manager's window exists, so there is nothing to start.
  EXPECT_EQ(1, tbm_.InitTrayIcon());
  // Static, because the window procedure below is a lambda without captures and could not reach a
  // local. Cleared at once, as it would keep its contents if the test ran again.
  static std::vector<std::pair<UINT, WPARAM>> asked;
  asked.clear();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == 1153) asked.emplace_back(m, w);
    return DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "QuibTaskBarTestOwner";
  RegisterClassExA(&wc);
  HWND owner = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  Tray().hWndTrayOwner = owner;
  Tray().hWndTrayManager = nullptr;
  // 0 means there is no tray manager yet; the owner window has only been asked to start one.
  EXPECT_EQ(0, tbm_.InitTrayIcon());
  ASSERT_EQ(1u, asked.size());
  EXPECT_EQ(5u, asked[0].second);
  Tray().bShutdown = 1;
  EXPECT_EQ(0, tbm_.InitTrayIcon());
  EXPECT_EQ(1u, asked.size()) << "not while the session ends";
  DestroyWindow(owner);
  UnregisterClassA("QuibTaskBarTestOwner", nullptr);
}

TEST_F(TaskBarDocking, DraggingADockedStatusWindowOntoTheGuidesBarJoinsThem) {
  guide_.script.dockedEdge = 3;
  // The point 100, 730 lies inside this bar, and 700, 730 further down lies to the right of it at
  // the same edge.
  guide_.script.bars[3] = RECT{0, 715, 300, 738};
  tbm_.SetEineLineMode(0);
  // Off at the start, so the check below shows that the drag itself turned the shared form on.
  PltState.bOneLine = 0;
  POINT inside{100, 730};
  tbm_.MoveAppBar(&status_, inside, 23);
  EXPECT_EQ(1, tbm_.IsEineLine());
  EXPECT_EQ(1, PltState.bOneLine);
  // The same pair of requests as when the guide joins through SetAppBar: the status window's bar
  // moves and the guide's own is removed.
  EXPECT_EQ(1, Count(kMsgAppBarMove, 0));
  EXPECT_EQ(1, Count(kMsgAppBarRemove, 1));

  // Outside the guide's bar: docked alone, the form off, the guide on a bar
  // of its own again.
  g_sent.clear();
  status_.script.bars[3] = RECT{0, 715, 300, 738};
  POINT outside{700, 730};
  tbm_.MoveAppBar(&status_, outside, 23);
  // Leaving the shared bar clears both the manager's mode and the stored setting.
  EXPECT_EQ(0, tbm_.IsEineLine());
  EXPECT_EQ(0, PltState.bOneLine);
  EXPECT_EQ(1, Count(kMsgAppBarSet, 1)) << "the guide gets its own bar";
  EXPECT_EQ(1, Count(kMsgAppBarRemove, 0)) << "the shared bar goes";
  EXPECT_EQ(738 - 23, WindowRect(status_).top);
  EXPECT_TRUE(status_.script.Got(15, 1));
  EXPECT_TRUE(guide_.script.Got(18, 0));
}

TEST_F(TaskBarDocking, RemovingTheGuidesBarDocksTheStatusWindowAlone) {
  // The status window is docked at the left and reports a thickness of 31, both different from the
  // fixture's defaults, so the new bar must come from its answers.
  status_.script.dockedEdge = 0;
  status_.script.thickness = 31;
  EXPECT_EQ(1, tbm_.RemoveAppBar(1));
  EXPECT_EQ(0, tbm_.IsEineLine());
  EXPECT_EQ(1, Count(kMsgAppBarMove, 0));
  EXPECT_EQ(31, AppBarShared().nAppBarThickness);
  EXPECT_EQ(31, WindowRect(status_).right);
  EXPECT_TRUE(status_.script.Got(14, SW_SHOWNOACTIVATE));

  // Without a tray manager nothing changes.
  DestroyWindow(manager_);
  // Both lists are emptied so that they prove no palette was asked anything.
  status_.script.commands.clear();
  guide_.script.commands.clear();
  EXPECT_EQ(0, tbm_.RemoveAppBar(0));
  EXPECT_TRUE(status_.script.commands.empty());
  EXPECT_TRUE(guide_.script.commands.empty());
}

}  // namespace
