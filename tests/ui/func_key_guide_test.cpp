// The function-key guide: how many keys the keyboard gives it, its lengths,
// the key table it shows for an input context, its turn to an edge that
// fits when docked, yielding to the status window while always maximised,
// its mouse (a click runs the key's function, a drag moves or resizes it),
// the one-line form, and docking without a tray manager.
#include "ui/func_key_guide.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/win_ui_ctrlr_fixture.h"
#include "support/hosted_test.h"
#include "ui/status_wnd.h"
#include "ui/task_bar_manager.h"
#include "ui/tray_icon.h"

namespace {

constexpr RECT kGuideScreen{0, 0, 1024, 768};
// The work area ends 30 pixels above the screen's bottom. A guide at the lower edge must therefore
// stop at 738, which tells the work area from the screen in the checks below.
constexpr RECT kGuideWork{0, 0, 1024, 738};

// A status window that only answers whether it is docked, and where.
class DockedStatusStub : public CUIState {
 public:
  // Command 6 asks for the docked edge. The answer is 1 with the edge written when a place for it
  // is given, or 0 while docked is -1. Other commands get 0, so the guide learns nothing else from
  // this stub.
  LRESULT CallUIWndProc(UINT command, UINT, LPARAM data1, LPARAM) override {
    if (command == 6 && docked >= 0) {
      if (data1) *reinterpret_cast<UINT*>(data1) = static_cast<UINT>(docked);
      return 1;
    }
    return 0;
  }
  BOOL WinProc(UINT, WPARAM, LPARAM) override { return 0; }
  int docked = -1;
};

// The guide over blocks of its own on one 1024 x 768 screen, its UI window
// a plain window holding the input context, what is posted to that window
// kept.
class KeyGuide : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    quibwin::testing::SetMonitors(&kGuideScreen, &kGuideWork, 1);
    // The three globals are kept before they are replaced, and TearDown puts them back. The guide
    // reads its settings through them, so the replacements must be in place before one is made.
    keptShared_ = lpShared;
    keptCommon_ = lpShared_Common;
    keptState_ = PltState;
    lpShared = reinterpret_cast<tag_SharedData*>(shared_.data());
    lpShared_Common = reinterpret_cast<tag_Shared_CommonData*>(common_.data());
    // A type of -1 gives twelve keys, the count that the lengths in these tests rest on.
    lpShared->nKeyboardType = -1;
    PltState = tag_PltState{};
    // With no stored position and a size of -1 the guide chooses its own place and length: the
    // work area's bottom-right corner and the minimum.
    PltState.GuidePos[0] = PltState.GuidePos[1] = static_cast<INT>(kPalettePosUnset);
    PltState.nGuideSize = -1;
    // Edges are numbered 0 left, 1 top, 2 right and 3 bottom, so everything starts out at the
    // bottom.
    PltState.nGuideTaskbarPos = 3;
    PltState.nTaskbarPos = 3;
    PltState.nGuideAnchor = 3;
    tray_testing::Reset();
    task_bar_testing::Reset();

    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    // Room for the input context that a UI window keeps in its extra bytes. They start as zero, so
    // this owner has no context.
    wc.cbWndExtra = 32;
    wc.lpszClassName = "QuibKeyGuideTestOwner";
    RegisterClassExA(&wc);
    owner_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // The guide goes before its owner window, because destroying an owner also destroys the
    // windows it owns. A test that has deleted the guide itself must leave the pointer null.
    delete guide_;
    status_.DestroyWindow();
    DestroyWindow(owner_);
    UnregisterClassA("QuibKeyGuideTestOwner", nullptr);
    tray_testing::Reset();
    task_bar_testing::Reset();
    quibwin::testing::SetMonitors(nullptr, nullptr, 0);
    PltState = keptState_;
    lpShared = keptShared_;
    lpShared_Common = keptCommon_;
  }
  // Made as the export makes it: command 0, then a bordered, disabled
  // tool window.
  CFuncKeyGuide& Make() {
    guide_ = new CFuncKeyGuide;
    guide_->CallUIWndProc(0, 0, 0, 0);
    // 0x88800000 is WS_POPUP, WS_DISABLED and WS_BORDER together, and 0x80 is WS_EX_TOOLWINDOW.
    // Being disabled decides how the mouse helpers below have to reach the window.
    EXPECT_NE(nullptr, guide_->Create(nullptr, owner_, nullptr, 0x88800000, nullptr, 0, 0x80));
    return *guide_;
  }
  CFuncKeyGuide& Shown() {
    Make();
    guide_->CallUIWndProc(14, SW_SHOWNOACTIVATE, 0, 0);
    Pump();
    return *guide_;
  }
  RECT Window() const {
    RECT r{};
    guide_->GetWindowRect(&r);
    return r;
  }
  static POINT Centre(const CQBButton& b) {
    return POINT{(b.m_rect.left + b.m_rect.right) / 2, (b.m_rect.top + b.m_rect.bottom) / 2};
  }
  // Press and Move send no coordinates, so the guide has to take the position from the cursor.
  // Call this before either of them. Release carries its own client point.
  void CursorAt(POINT client) {
    POINT screen = client;
    ClientToScreen(guide_->m_hWnd, &screen);
    SetCursorPos(screen.x, screen.y);
  }
  // A disabled window gets no button messages from the system. A press reaches it through
  // WM_SETCURSOR, whose high word holds the mouse message.
  void Press() { SendMessageA(guide_->m_hWnd, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)); }
  void Move() { SendMessageA(guide_->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, 0); }
  void Release(POINT client) { SendMessageA(guide_->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y)); }
  // Empties the queue, which also lets waiting paints run. Messages for the owner from WM_USER
  // (0x400) up are kept as message and wParam. Message 1153 is recorded a second time by its
  // lParam, which carries the menu item and its state.
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == owner_ && msg.message >= 0x400) posted_.push_back({msg.message, msg.wParam});
      if (msg.hwnd == owner_ && msg.message == 1153) menuItems_.push_back(msg.lParam);
      DispatchMessageA(&msg);
    }
  }

  std::vector<BYTE> shared_ = std::vector<BYTE>(sizeof(tag_SharedData), 0);
  std::vector<BYTE> common_ = std::vector<BYTE>(sizeof(tag_Shared_CommonData), 0);
  tag_SharedData* keptShared_ = nullptr;
  tag_Shared_CommonData* keptCommon_ = nullptr;
  tag_PltState keptState_{};
  HWND owner_ = nullptr;
  CFuncKeyGuide* guide_ = nullptr;
  DockedStatusStub status_;
  std::vector<std::pair<UINT, WPARAM>> posted_;
  std::vector<LPARAM> menuItems_;
};

TEST_F(KeyGuide, TheKeyboardGivesTheKeysAndTheKeysTheMinimumLength) {
  struct Case {
    int keyboard;
    int vertical;
    int detailed;
    int keys;
    int minimum;
  };
  // The side buttons: both handles (4 + 2), the grip (7 + 2) and the
  // maximise button (10 + 2), and 2.
  const Case cases[] = {
      {0x0D04, 0, 0, 15, 37 * 15 + 35}, {0x0D02, 0, 0, 12, 37 * 12 + 35}, {-1, 0, 0, 12, 37 * 12 + 35},
      {-2, 0, 0, 15, 37 * 15 + 35},     {-1, 1, 0, 12, 31 * 12 + 35},     {-1, 0, 1, 12, 45 * 12 + 35},
      {0x0D07, 1, 1, 15, 39 * 15 + 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyboard);
    // The type must be set before init, which takes the key count from it. A new guide for each
    // case keeps the earlier count out.
    lpShared->nKeyboardType = c.keyboard;
    CFuncKeyGuide guide;
    guide.init();
    EXPECT_EQ(c.keys, guide.m_nKeyCount);
    EXPECT_EQ(c.keys, guide.m_palette.m_nButtonNum);
    guide.setDetailSize(c.detailed);
    guide.SetVertical(c.vertical);
    EXPECT_EQ(c.minimum, guide.getMinimumPaletteSize());
  }
}

TEST_F(KeyGuide, AFloatingGuideShowsAtTheWorkAreasCornerWithItsKeysInARow) {
  CFuncKeyGuide& guide = Shown();
  const RECT w = Window();
  EXPECT_EQ(1023, w.right) << "the bottom-right corner of the work area, unmaximised";
  EXPECT_EQ(737, w.bottom);
  EXPECT_EQ(23, w.bottom - w.top);
  EXPECT_EQ(479, w.right - w.left) << "the minimum length";
  // The keys share the row between the grip and the maximise button.
  EXPECT_EQ(guide.m_btnGrip.m_rect.right, guide.m_aKeyBtn[0].m_rect.left);
  EXPECT_EQ(guide.m_btnMaxMin.m_rect.left, guide.m_aKeyBtn[11].m_rect.right);
  EXPECT_EQ(0, guide.m_btnGripEnd.m_bShow);
  // Stored as distances from the work area's far corner: 1024 - 1023 and 738 - 737, both 1.
  EXPECT_EQ(1, PltState.GuidePos[0]) << "its far corner stored from the bottom-right";
  EXPECT_EQ(1, PltState.GuidePos[1]);
  EXPECT_EQ(479, PltState.nGuideSize);
}

TEST_F(KeyGuide, AlwaysMaximisedItSpansTheWorkAreaAndYieldsToTheStatusWindow) {
  PltState.bAlwaysMax = PltState.bAlwaysMaxWork = 1;
  CFuncKeyGuide& guide = Shown();
  EXPECT_EQ(0, Window().left);
  EXPECT_EQ(1024, Window().right);

  // The status window over its right part: the guide keeps the larger,
  // left side.
  const RECT right{700, 700, 900, 738};
  // The stub reports no docking, so a real window is needed to give the guide a rectangle to
  // avoid.
  ASSERT_NE(nullptr, status_.CUIWnd::Create(nullptr, nullptr, nullptr, WS_POPUP, &right, 0, 0));
  // Command 20 hands the guide its status window and command 4 makes it work out its place again.
  // The first has to come before the second.
  guide.CallUIWndProc(20, 0, reinterpret_cast<LPARAM>(&status_), 0);
  guide.CallUIWndProc(4, 0, 0, 0);
  EXPECT_EQ(0, Window().left);
  EXPECT_EQ(700, Window().right);

  // Over nearly all of it: the sides left are shorter than the guide's side
  // buttons, and its length becomes 0.
  status_.MoveWindow(30, 700, 970, 38, 0);
  // The last placement shortened the guide to 700, so its stored rectangle is set back to the full
  // width before it is placed again.
  guide.m_rcWindow = RECT{0, 715, 1024, 738};
  guide.CallUIWndProc(4, 0, 0, 0);
  EXPECT_EQ(0, Window().right - Window().left);
}

TEST_F(KeyGuide, APressAndReleaseOnAKeyRunsItsFunctionAndADragMovesTheGuide) {
  CFuncKeyGuide& guide = Shown();
  guide.m_aKeyBtn[2].SetButtonFuncNo(34);
  const POINT key = Centre(guide.m_aKeyBtn[2]);
  CursorAt(key);
  Press();
  EXPECT_EQ(&guide.m_aKeyBtn[2], guide.m_pPushBtn);
  CursorAt(POINT{key.x + 2, key.y - 2});
  Move();
  EXPECT_EQ(0, guide.m_bDragging) << "two pixels are still a click";
  Release(key);
  Pump();
  // Message 1282 carries the function number in wParam. It is posted, not sent, so it shows up
  // here after Pump.
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{1282, 34}}), posted_) << "run in the UI window";

  posted_.clear();
  const RECT before = Window();
  CursorAt(key);
  Press();
  // Three pixels are enough to turn the press into a drag, where two were not.
  CursorAt(POINT{key.x - 3, key.y});
  Move();
  EXPECT_EQ(1, guide.m_bDragging);
  CursorAt(POINT{key.x - 40, key.y - 30});
  Move();
  Release(POINT{key.x - 40, key.y - 30});
  Pump();
  EXPECT_TRUE(posted_.empty()) << "a drag runs nothing";
  // The shift is counted from the point of the press: the full 40 pixels, with the 3 that started
  // the drag included.
  EXPECT_EQ(before.left - 40, Window().left);
  EXPECT_EQ(before.top - 30, Window().top);
}

// Command 21 finds the item under a client point (parameter 0) and gives
// the screen rectangle of the one under a screen point (parameter 1).
TEST_F(KeyGuide, TheItemUnderAPointAndItsScreenRectangle) {
  CFuncKeyGuide& guide = Shown();
  for (CQBButton* item : std::initializer_list<CQBButton*>{&guide.m_aKeyBtn[0], &guide.m_aKeyBtn[11], &guide.m_btnGrip,
                                                          &guide.m_btnMaxMin}) {
    const POINT client = Centre(*item);
    CQBButton* found = nullptr;
    EXPECT_EQ(1, guide.CallUIWndProc(21, 0, reinterpret_cast<LPARAM>(&client), reinterpret_cast<LPARAM>(&found)));
    EXPECT_EQ(item, found);
    POINT screen = client;
    ClientToScreen(guide.m_hWnd, &screen);
    RECT r{};
    EXPECT_EQ(1, guide.CallUIWndProc(21, 1, reinterpret_cast<LPARAM>(&screen), reinterpret_cast<LPARAM>(&r)));
    // Item rectangles are in client coordinates, so both corners are converted before they are
    // compared with the screen rectangle from the command.
    POINT corners[2] = {{item->m_rect.left, item->m_rect.top}, {item->m_rect.right, item->m_rect.bottom}};
    for (POINT& p : corners) ClientToScreen(guide.m_hWnd, &p);
    const RECT expected{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    EXPECT_TRUE(EqualRect(&expected, &r));
  }
  RECT untouched{1, 2, 3, 4};
  const POINT outside{Window().left - 20, Window().top - 20};
  EXPECT_EQ(0, guide.CallUIWndProc(21, 1, reinterpret_cast<LPARAM>(&outside), reinterpret_cast<LPARAM>(&untouched)));
  EXPECT_EQ(1, untouched.left) << "nothing found, nothing written";
  // A missing point is answered with 0 as well, and the rectangle is left alone.
  EXPECT_EQ(0, guide.CallUIWndProc(21, 1, 0, reinterpret_cast<LPARAM>(&untouched)));
}

TEST_F(KeyGuide, EndingAResizeWhileMaximisedEndsBothMaximisedStates) {
  PltState.bAlwaysMax = PltState.bAlwaysMaxWork = 1;
  CFuncKeyGuide& guide = Shown();
  ASSERT_EQ(1, guide.m_bMaximize);
  const POINT handle = Centre(guide.m_btnResizeStart);
  CursorAt(handle);
  Press();
  EXPECT_EQ(0x20000001u, guide.m_dwHitArea);
  const POINT to{handle.x + 300, handle.y};
  POINT screen = to;
  // Converted before the move, because the client origin shifts with the window's left edge and
  // the same client point would then lie elsewhere on the screen.
  ClientToScreen(guide.m_hWnd, &screen);
  CursorAt(to);
  Move();
  Release(to);
  Pump();
  EXPECT_EQ(0, PltState.bAlwaysMax);
  EXPECT_EQ(0, PltState.bAlwaysMaxWork);
  EXPECT_EQ(0, guide.m_bMaximize);
  // The high word 0x3001 is 12289, the item's id, and the low word is its new state, 0.
  EXPECT_EQ((std::vector<LPARAM>{0x30010000}), menuItems_) << "item 12289 unchecked";
  EXPECT_EQ(screen.x, Window().left) << "the start edge moved with the cursor";
  EXPECT_EQ(1024, Window().right);
}

TEST_F(KeyGuide, TheMaximiseButtonSwitchesAndUncheckingPostsTheMenuItem) {
  CFuncKeyGuide& guide = Shown();
  const POINT button = Centre(guide.m_btnMaxMin);
  CursorAt(button);
  Press();
  Release(button);
  Pump();
  EXPECT_EQ(1, guide.m_bMaximize);
  EXPECT_EQ(1024, Window().right - Window().left);
  EXPECT_TRUE(menuItems_.empty());
  // The button is looked up again because maximising has moved it. The earlier point would miss
  // it.
  CursorAt(Centre(guide.m_btnMaxMin));
  Press();
  Release(Centre(guide.m_btnMaxMin));
  Pump();
  EXPECT_EQ(0, guide.m_bMaximize);
  // One message after two clicks: switching to the maximised state posted nothing, and leaving it
  // posted the item with state 0.
  EXPECT_EQ((std::vector<LPARAM>{0x30010000}), menuItems_);
}

TEST_F(KeyGuide, DockedItTurnsToAnEdgeThatFitsAndLiesAlongItWithoutATrayManager) {
  // Docking needs both the shared tool bar flag and the guide's own setting, and they must be set
  // before the guide is shown. Edge 2 is the right one, so a guide 23 thick starts at 1024 - 23 =
  // 1001.
  lpShared_Common->bToolBar = 1;
  PltState.bGuideTaskbar = 1;
  PltState.nGuideTaskbarPos = 2;
  CFuncKeyGuide& guide = Shown();
  ASSERT_EQ(1, guide.m_bAppBar);
  EXPECT_EQ(1001, Window().left) << "along its stored right edge";
  EXPECT_EQ(1024, Window().right);
  EXPECT_EQ(1, guide.m_bVertical) << "turned to the edge when painted";

  struct Case {
    int vertical;
    int storedEdge;
    int edge;
  };
  // A vertical guide at the top goes right, at the bottom left; a
  // horizontal one at the left goes to the top, at the right to the bottom.
  const Case cases[] = {{1, 1, 2}, {1, 3, 0}, {0, 0, 1}, {0, 2, 3}, {1, 0, 0}, {0, 3, 3}};
  for (const Case& c : cases) {
    // Edge times two plus direction gives each case its own number in a failure message: a
    // vertical guide stored at the bottom is 3 * 2 + 1 = 7.
    SCOPED_TRACE(c.storedEdge * 2 + c.vertical);
    PltState.nGuideTaskbarPos = c.storedEdge;
    // Set anew for every case, since the command under test clears it.
    PltState.bOneLine = 1;
    guide.CallUIWndProc(1, static_cast<UINT>(c.vertical), 1, 0);
    EXPECT_EQ(c.edge, PltState.nGuideTaskbarPos);
    EXPECT_EQ(0, PltState.bOneLine) << "the one-line form ends";
    const RECT w = Window();
    // Indexed by edge number. Each strip is 23 thick and runs the full length of the work area, so
    // the upright ones and the bottom one end at 738.
    const RECT expected[4] = {{0, 0, 23, 738}, {0, 0, 1024, 23}, {1001, 0, 1024, 738}, {0, 715, 1024, 738}};
    EXPECT_EQ(expected[c.edge].left, w.left);
    EXPECT_EQ(expected[c.edge].top, w.top);
    EXPECT_EQ(expected[c.edge].right, w.right);
    EXPECT_EQ(expected[c.edge].bottom, w.bottom);
  }

  // Undocked through its menu's command: floating again, the setting off.
  guide.CallUIWndProc(5, 0, 0, 0);
  EXPECT_EQ(0, guide.m_bAppBar);
  EXPECT_EQ(0, PltState.bGuideTaskbar);
  EXPECT_EQ(1023, Window().right) << "back at its floating place";
}

TEST_F(KeyGuide, OnTheSharedBarTheStatusWindowShowsIt) {
  lpShared_Common->bToolBar = 1;
  CFuncKeyGuide& guide = Make();
  // The same edge as the guide's stored one from SetUp. The one-line form needs the two to agree,
  // along with the three settings below.
  status_.docked = 3;
  guide.CallUIWndProc(20, 0, reinterpret_cast<LPARAM>(&status_), 0);
  PltState.bTaskbar = PltState.bGuideTaskbar = PltState.bOneLine = 1;
  EXPECT_EQ(1, guide.CallUIWndProc(13, 0, 0, 0));
  EXPECT_EQ(0, guide.CallUIWndProc(14, SW_SHOWNOACTIVATE, 0, 0));
  EXPECT_FALSE(guide.IsWindowVisible()) << "not shown on its own";

  // Each difference between the two palettes' settings ends the form.
  struct Case {
    // A pointer to the member lets one loop change any of these settings by itself.
    INT tag_PltState::*field;
    int value;
  };
  const Case cases[] = {{&tag_PltState::bTaskbar, 0},       {&tag_PltState::bGuideTaskbar, 0},
                        {&tag_PltState::nGuideDispMode, 1}, {&tag_PltState::nGuideTaskbarPos, 1},
                        {&tag_PltState::bOneLine, 0}};
  for (const Case& c : cases) {
    const INT kept = PltState.*c.field;
    PltState.*c.field = c.value;
    EXPECT_EQ(0, guide.isEineLine());
    // Put back so that the next case again differs from a valid one-line form in one setting.
    // Otherwise a later 0 could come from an earlier change.
    PltState.*c.field = kept;
  }
  status_.docked = -1;
  EXPECT_EQ(0, guide.isEineLine()) << "the status window floats";
}

TEST_F(KeyGuide, ASeeThroughGuideIsShapedToWhatItDrawsOverItsLayerWindows) {
  // Written before the guide is shown, so that its first paint already finds the see-through
  // background.
  SetSharedField<INT>(lpShared, prof_setting::kProfCopy + 392, 2);  // the skeleton background
  CFuncKeyGuide& guide = Shown();
  ASSERT_NE(nullptr, guide.m_pBackWnd);
  ASSERT_NE(nullptr, guide.m_pFrontWnd);
  EXPECT_EQ(1, guide.m_bRgnSet);
  EXPECT_TRUE(guide.m_pFrontWnd->IsWindowVisible()) << "the front layer over the guide";
  RECT front{};
  guide.m_pFrontWnd->GetWindowRect(&front);
  EXPECT_EQ(Window().left, front.left);
  EXPECT_EQ(Window().right, front.right);

  // A plain background again: the layers go and the whole window shows.
  SetSharedField<INT>(lpShared, prof_setting::kProfCopy + 392, 0);
  guide.InvalidateRect(nullptr, 0);
  // The layers go while the guide paints. InvalidateRect merely marks the window, and the paint
  // message arrives when Pump empties the queue.
  Pump();
  EXPECT_EQ(0, guide.m_bRgnSet);
  EXPECT_EQ(nullptr, guide.m_pBackWnd);
  EXPECT_EQ(nullptr, guide.m_pFrontWnd);
}

TEST_F(KeyGuide, TheTaskBarManagerForgetsAPaletteThatGoes) {
  Make();
  EXPECT_EQ(guide_, CUIPalWnd::TBManager().m_pFKGuide) << "known from its creation";
  // Deleting the object takes its window without a WM_DESTROY reaching it.
  delete guide_;
  // Cleared so that TearDown does not delete the guide a second time.
  guide_ = nullptr;
  EXPECT_EQ(nullptr, CUIPalWnd::TBManager().m_pFKGuide);
  {
    // The inner scope ends the stub's life before the check, so the manager's pointer must have
    // been cleared by the destructor.
    DockedStatusStub status;
    CUIPalWnd::TBManager().SetStatus(&status);
  }
  EXPECT_EQ(nullptr, CUIPalWnd::TBManager().m_pStatus);
}

// The key table over a live input context: the engine's base context.
class KeyGuideTable : public WinUICtrlrTest {
 protected:
  void SetUp() override {
    WinUICtrlrTest::SetUp();
    keptShared_ = lpShared;
    keptCommon_ = lpShared_Common;
    lpShared = reinterpret_cast<tag_SharedData*>(shared_.data());
    lpShared_Common = reinterpret_cast<tag_Shared_CommonData*>(common_.data());
    // This type gives fifteen keys, enough for a full table row. It is set before command 0
    // prepares the guide.
    lpShared->nKeyboardType = 0x0D04;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbWndExtra = 32;
    wc.lpszClassName = "QuibKeyGuideTableOwner";
    RegisterClassExA(&wc);
    owner_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The UI window holds its input context at offset 0 of its extra bytes, and the guide finds
    // the engine's state from there.
    SetWindowLongA(owner_, 0, reinterpret_cast<LONG_PTR>(imc_));
    guide_.CallUIWndProc(0, 0, 0, 0);
    // This guide never gets a window of its own, so the UI window it would learn at creation is
    // set by hand.
    guide_.m_hUIWnd = owner_;
  }
  void TearDown() override {
    DestroyWindow(owner_);
    UnregisterClassA("QuibKeyGuideTableOwner", nullptr);
    lpShared = keptShared_;
    lpShared_Common = keptCommon_;
    // The base goes last, as it set up the context that the owner window refers to.
    WinUICtrlrTest::TearDown();
  }
  std::vector<BYTE> shared_ = std::vector<BYTE>(sizeof(tag_SharedData), 0);
  std::vector<BYTE> common_ = std::vector<BYTE>(sizeof(tag_Shared_CommonData), 0);
  tag_SharedData* keptShared_ = nullptr;
  tag_Shared_CommonData* keptCommon_ = nullptr;
  HWND owner_ = nullptr;
  CFuncKeyGuide guide_;
};

TEST_F(KeyGuideTable, KeysWithoutAFunctionHereAreEmpty) {
  auto ui = Initialised();
  // A table of rows by keys, one WORD for each key, with 0xFFFF for no function. A row begins at
  // its number times kFKGKeys, so Ctrl's row 2 starts at 2 * kFKGKeys.
  std::vector<WORD> rows(kFKGRows * kFKGKeys, 0xFFFF);
  // Ctrl held: the third row.
  const WORD ctrl[kFKGKeys] = {34, 0xFFFF, 5, 199, 200, 207, 215, 216, 65, 1, 2, 3, 4, 6, 7};
  for (int i = 0; i < kFKGKeys; ++i) rows[2 * kFKGKeys + i] = ctrl[i];
  // One DWORD per function number, so function 5 has its switch at 37656 + 20. A value of 1 turns
  // it off.
  SetSharedField<DWORD>(lpShared_Common, 37656 + 4 * 5, 1);  // function 5 switched off
  guide_.CallUIWndProc(17, 2, reinterpret_cast<LPARAM>(rows.data()), 0);
  // Function 5 is empty because it is switched off, and 200, 207 and 215 because this context has
  // no use for them. 199 and 216 stay, so neighbouring numbers are judged one by one.
  const int shown[kFKGKeys] = {34, 0xFFFF, 0xFFFF, 199, 0xFFFF, 0xFFFF, 0xFFFF, 216, 65, 1, 2, 3, 4, 6, 7};
  for (int i = 0; i < kFKGKeys; ++i) EXPECT_EQ(shown[i], guide_.m_aKeyBtn[i].m_Button.nFuncNo) << i;

  guide_.CallUIWndProc(17, 2, 0, 0);
  // A missing table leaves -1 in the keys, unlike the 0xFFFF of an empty entry. Code that tests
  // for a key without a function has to allow for both.
  for (const CQBButtonFkg& key : guide_.m_aKeyBtn) EXPECT_EQ(-1, key.m_Button.nFuncNo) << "no table: no functions";

  // Without an engine context nothing but the table and the switched-off
  // functions decide.
  ui.reset();
  SetWindowLongA(owner_, 0, 0);
  guide_.CallUIWndProc(17, 2, reinterpret_cast<LPARAM>(rows.data()), 0);
  // Function 200 is back now that no context rules it out, while function 5 stays empty because
  // its switch lies in the shared block.
  EXPECT_EQ(200, guide_.m_aKeyBtn[4].m_Button.nFuncNo);
  EXPECT_EQ(0xFFFF, guide_.m_aKeyBtn[2].m_Button.nFuncNo);
}

}  // namespace
