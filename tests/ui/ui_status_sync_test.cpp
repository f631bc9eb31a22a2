// The palettes kept in step with the input context: the guide's remembered
// state, the date palette's events, a tip's place beside the caret, the
// requests the engine leaves for the window (each carried out once) and the
// palette states of the context reaching the windows. The soft keyboard and
// the date palette are the stand-in modules.
#include "ui/ui_status_sync.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/fake_softkey/fake_softkey.h"
#include "platform/core/app_detect.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "quib_test_paths.h"
#include "shell/ime_blocks.h"
#include "shell/ime_menu.h"
#include "shell/qb_menu_row.h"
#include "support/fake_softkey_module.h"
#include "support/ui_window_fixture.h"
#include "ui/date_palette.h"
#include "ui/ime_ui_wnd.h"
#include "ui/func_key_guide.h"
#include "ui/qb_button.h"
#include "ui/status_wnd.h"
#include "ui/softkey_link.h"
#include "ui/tray_icon.h"
#include "ui/ui_extra.h"
#include "ui/ui_window_services.h"

namespace {

class PaletteSyncTest : public quibtest::UIWindowTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(UIWindowTest::SetUp());
    softkey_testing::Reset();
    date_palette_testing::Reset();
    savedShared_ = lpShared;
    shared_.reset(new tag_SharedData());
    lpShared = shared_.get();
    std::strncpy(lpShared->szInstallFolder, QUIB_TEST_FAKE_SOFTKEY_DIR, sizeof lpShared->szInstallFolder - 1);
    savedPalette_ = PltState;
    savedCommon_ = g_nCommonFKGShow;
    ASSERT_NO_FATAL_FAILURE(OpenUIWindow(Window(50, 60, 200, 100)));
    sk_ = Control("quibsk.so");
    dp_ = Control("quibdp.so");
    ASSERT_NE(nullptr, sk_);
    ASSERT_NE(nullptr, dp_);
    *sk_ = FakeSoftkeyControl{};
    *dp_ = FakeSoftkeyControl{};
  }
  void TearDown() override {
    CloseUIWindow();
    PltState = savedPalette_;
    g_nCommonFKGShow = savedCommon_;
    g_bPltStausChenged = 0;
    lpShared = savedShared_;
    softkey_testing::Reset();
    date_palette_testing::Reset();
    UIWindowTest::TearDown();
  }
  static HWND Window(int x, int y, int width, int height) {
    return CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, x, y, width, height, nullptr, nullptr, nullptr, nullptr);
  }
  static FakeSoftkeyControl* Control(const char* file) {
    return quibtest::SoftkeyControlAt(std::string(QUIB_TEST_FAKE_SOFTKEY_DIR) + "/" + file);
  }
  void Info(const std::function<void(_tagQUIBINFO*)>& use) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    use(static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate)));
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  }
  bool Posted(HWND window, UINT message) {
    MSG msg;
    bool any = false;
    while (PeekMessageA(&msg, window, message, message, PM_REMOVE)) any = true;
    return any;
  }

  FakeSoftkeyControl* sk_ = nullptr;
  FakeSoftkeyControl* dp_ = nullptr;
  tag_SharedData* savedShared_ = nullptr;
  std::unique_ptr<tag_SharedData> shared_;
  tag_PltState savedPalette_{};
  int savedCommon_ = 0;
};

// A closed guide is remembered as closed by the window, by every
// application and by the context, also when no guide was made.
TEST_F(PaletteSyncTest, ClosingTheGuideForgetsItEvenWithoutAGuide) {
  block_->bFKGOpen = 1;
  g_nCommonFKGShow = 1;
  Info([](_tagQUIBINFO* i) { i->bGuideOpen = 1; });
  g_bPltStausChenged = 0;
  CloseFKG(block_, 1);
  EXPECT_EQ(0, block_->bFKGOpen);
  EXPECT_EQ(0, g_nCommonFKGShow);
  EXPECT_EQ(1, g_bPltStausChenged) << "a change to save";
  Info([](_tagQUIBINFO* i) { EXPECT_EQ(0u, i->bGuideOpen); });

  // A guide object goes with its window.
  HWND guide = Window(0, 0, 10, 10);
  block_->pFKG = new CFuncKeyGuide;
  block_->hWndFKG = guide;
  CloseFKG(block_, 0);
  EXPECT_EQ(nullptr, block_->pFKG);
  EXPECT_FALSE(IsWindow(guide));
}

// The date palette's events, and request 34 that toggles it: twice leaves
// it as it was. A palette that closed itself is forgotten without a call
// to its module.
TEST_F(PaletteSyncTest, TheDatePalettesEventsAndItsToggle) {
  HWND palette = Window(0, 0, 5, 5);
  dp_->openAnswer = palette;
  UpdateDatePalette(ui_, 1);
  EXPECT_EQ(1, block_->bDatePaletteOpen);
  EXPECT_EQ(palette, block_->hWndDatePalette);
  Info([](_tagQUIBINFO* i) { EXPECT_EQ(1u, i->dwDatePaletteStatus); });

  UpdateDatePalette(ui_, 5);
  EXPECT_EQ(0, block_->bDatePaletteOpen);
  EXPECT_EQ(nullptr, block_->hWndDatePalette);
  EXPECT_EQ(0, dp_->closes) << "the palette closed itself";
  Info([](_tagQUIBINFO* i) { EXPECT_EQ(0u, i->dwDatePaletteStatus); });

  for (int before : {0, 1}) {
    block_->bDatePaletteOpen = before;
    for (int i = 0; i < 2; ++i) {
      Info([](_tagQUIBINFO* info) { info->dwUIRequest = 34; });
      ASSERT_EQ(1, HandlePrivateUI(block_, ui_));
    }
    EXPECT_EQ(before, block_->bDatePaletteOpen) << "open before: " << before;
  }
  UpdateDatePalette(ui_, 2);
  EXPECT_EQ(nullptr, block_->hWndDatePalette);
  DestroyWindow(palette);
}

// Each request the engine leaves is carried out once: the next update
// without a new request does nothing more.
TEST_F(PaletteSyncTest, ARequestIsCarriedOutOnce) {
  Posted(ui_, 1127);
  Info([](_tagQUIBINFO* i) { i->dwUIRequest = 16; });
  UpdateStatusWindow(block_, ui_, context_, 0);
  EXPECT_TRUE(Posted(ui_, 1127)) << "the composition menu";
  Info([](_tagQUIBINFO* i) { EXPECT_EQ(0u, i->dwUIRequest); });
  UpdateStatusWindow(block_, ui_, context_, 0);
  EXPECT_FALSE(Posted(ui_, 1127));

  // Without a context nothing is taken.
  block_->hIMC = nullptr;
  Info([](_tagQUIBINFO* i) { i->dwUIRequest = 16; });
  UpdateStatusWindow(block_, ui_, context_, 0);
  EXPECT_FALSE(Posted(ui_, 1127));
  block_->hIMC = context_;
}

// The status window of a closed context is hidden while the palette is not
// always shown; the guide closes with it but stays remembered as open, and
// that close is not a change to save.
TEST_F(PaletteSyncTest, AClosedContextHidesThePalettesButKeepsTheGuideRemembered) {
  lpShared->nPaletteShow = 0;
  ImmSetOpenStatus(context_, FALSE);
  HWND status = Window(0, 0, 40, 20);
  HWND guide = Window(0, 30, 40, 20);
  CUIState state;
  block_->pStatusWnd = &state;
  block_->hWndStatus = status;
  block_->bStatusShow = 1;
  block_->pFKG = new CFuncKeyGuide;
  block_->hWndFKG = guide;
  block_->bFKGOpen = 1;
  g_nCommonFKGShow = 1;
  g_bPltStausChenged = 0;
  UpdateStatusWindow(block_, ui_, context_, 0);
  EXPECT_EQ(nullptr, block_->pFKG) << "the guide is closed";
  EXPECT_EQ(1, block_->bFKGOpen) << "and remembered as open";
  EXPECT_EQ(1, g_nCommonFKGShow);
  EXPECT_EQ(0, g_bPltStausChenged) << "not a change to save";
  block_->pStatusWnd = nullptr;
  block_->hWndStatus = nullptr;
  DestroyWindow(status);
}

// The soft keyboard the context asks for opens on the kind it names, also
// when it is open already.
TEST_F(PaletteSyncTest, TheContextsSoftKeyboardKindReachesAnOpenKeyboard) {
  HWND keyboard = Window(0, 0, 5, 5);
  sk_->openAnswer = keyboard;
  ASSERT_EQ(1, OpenSoftkeyPallete(ui_, block_, 1));
  block_->bSoftKbdOpen = 1;
  Info([](_tagQUIBINFO* i) {
    i->bSoftKbdState = 1;
    i->nSoftKbdKind = 2;
  });
  ChangePrivateStatus(ui_, block_, context_);
  EXPECT_EQ(1, sk_->sheetSets) << "the open keyboard switches to the kind";
  EXPECT_EQ(SoftkeySheet(2), sk_->lastSheet);
  EXPECT_EQ(1, block_->bSoftKbdOpen);

  Info([](_tagQUIBINFO* i) { i->bSoftKbdState = 0; });
  ChangePrivateStatus(ui_, block_, context_);
  EXPECT_EQ(1, sk_->closes);
  EXPECT_EQ(0, block_->bSoftKbdOpen);

  // The user's own opening and closing are kept in the context.
  SetSoftkeyOpen(ui_, 1);
  Info([](_tagQUIBINFO* i) { EXPECT_EQ(1u, i->bSoftKbdState); });
  SetSoftkeyClose(ui_);
  Info([](_tagQUIBINFO* i) { EXPECT_EQ(0u, i->bSoftKbdState); });
  DestroyWindow(keyboard);
}

// Where a tip beside the caret goes: from the composition's line windows
// (the first and the last shown one), from the default composition window,
// or from the candidate form in the application's window.
TEST_F(PaletteSyncTest, ACaretTipsPlaceFollowsTheCompositionsWindows) {
  HWND lines[3] = {Window(100, 10, 80, 20), Window(100, 30, 60, 20), Window(100, 50, 40, 20)};
  for (int i = 0; i < 3; ++i) {
    block_->aCompLine[i].hWnd = lines[i];
    block_->aCompLine[i].bShow = 1;
  }
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  struct Case {
    const char* what;
    DWORD compStyle;
    int vertical;
    int above;
    LONG x, y;
  } cases[] = {
      {"horizontal, below the last line", CFS_POINT, 0, 0, 100, 71},
      {"horizontal, above the first line", CFS_POINT, 0, 1, 100, 9},
      {"vertical, left of the last line", CFS_POINT, 1, 0, 99, 50},
      {"vertical, right of the first line", CFS_POINT, 1, 1, 181, 50},
  };
  for (const Case& c : cases) {
    block_->dwCompStyle = c.compStyle;
    block_->bVertical = c.vertical;
    POINT p{};
    EXPECT_EQ(1, GetCaretTipPos(block_, input, &p, c.above)) << c.what;
    EXPECT_EQ(c.x, p.x) << c.what;
    EXPECT_EQ(c.y, p.y) << c.what;
  }

  // No line windows: the candidate form, in the application's window.
  for (auto& line : block_->aCompLine) line.bShow = 0;
  block_->bVertical = 0;
  input->cfCandForm[0].dwStyle = CFS_EXCLUDE;
  input->cfCandForm[0].ptCurrentPos = POINT{5, 6};
  input->cfCandForm[0].rcArea = RECT{1, 2, 30, 40};
  POINT p{};
  EXPECT_EQ(1, GetCaretTipPos(block_, input, &p, 1));
  EXPECT_EQ(50 + 5, p.x);
  EXPECT_EQ(60 + 2, p.y);
  EXPECT_EQ(1, GetCaretTipPos(block_, input, &p, 0));
  EXPECT_EQ(60 + 40, p.y);
  input->cfCandForm[0].dwStyle = CFS_CANDIDATEPOS;
  EXPECT_EQ(1, GetCaretTipPos(block_, input, &p, 0));
  EXPECT_EQ(55, p.x);
  EXPECT_EQ(66, p.y);
  ImmUnlockIMC(context_);
  for (HWND line : lines) DestroyWindow(line);
}

// A menu row the engine chose runs through the window's messages: a
// function row by its function number (never its item number, which would
// run another function), another row by itself; 128 moves the palette and
// ends the tray menu.
TEST_F(PaletteSyncTest, TheEnginesMenuChoiceRunsItsRow) {
  const tagQBMENU* function = nullptr;
  const tagQBMENU* handled = nullptr;
  for (const tagQBMENU* row = MainMenu; row->nFunc != kQBMenuEnd; ++row) {
    if (row->nCommand <= 0 || row->nCommand == 128) continue;
    if (!function && row->pfnHandler == QBMenuRunsFunction()) function = row;
    if (!handled && row->pfnHandler && row->pfnHandler != QBMenuRunsFunction()) handled = row;
  }
  ASSERT_NE(nullptr, function);
  ASSERT_NE(nullptr, handled);
  auto take = [this](UINT message, MSG* msg) { return PeekMessageA(msg, ui_, message, message, PM_REMOVE) != 0; };
  MSG msg{};
  Info([function](_tagQUIBINFO* i) { i->nMenuRequest = static_cast<DWORD>(function->nCommand); });
  SelectImeMenu(ui_, block_, context_);
  ASSERT_NE(function->nCommand, function->nFunc);
  ASSERT_TRUE(take(1282, &msg));
  EXPECT_EQ(static_cast<WPARAM>(function->nFunc), msg.wParam);
  Info([handled](_tagQUIBINFO* i) { i->nMenuRequest = static_cast<DWORD>(handled->nCommand); });
  SelectImeMenu(ui_, block_, context_);
  ASSERT_TRUE(take(1283, &msg));
  EXPECT_EQ(reinterpret_cast<LPARAM>(handled), msg.lParam);

  Tray().bTrayMenuOpen = 1;
  Info([](_tagQUIBINFO* i) { i->nMenuRequest = 128; });
  SelectImeMenu(ui_, block_, context_);
  EXPECT_EQ(0, Tray().bTrayMenuOpen);
  EXPECT_FALSE(take(1282, &msg) || take(1283, &msg));
  tray_testing::Reset();
}

// Hidden for the moment, the guide is hidden but stays open; shown again
// while the palette is always shown, its keys are refreshed.
TEST_F(PaletteSyncTest, TheGuideHiddenForTheMomentStaysOpen) {
  struct Guide : CFuncKeyGuide {
    LRESULT CallUIWndProc(UINT command, UINT parameter, LPARAM, LPARAM) override {
      commands.push_back(command * 100 + parameter);
      return 0;
    }
    std::vector<UINT> commands;
  } guide;
  HWND window = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, nullptr, nullptr, nullptr,
                                nullptr);
  block_->pFKG = &guide;
  block_->hWndFKG = window;
  block_->bFKGOpen = 1;
  HideUITemporary(ui_, block_, 1, 0);
  EXPECT_EQ(std::vector<UINT>{1400}, guide.commands) << "hidden";
  EXPECT_EQ(1, block_->bFKGOpen);
  guide.commands.clear();
  lpShared->nPaletteShow = 1;
  HideUITemporary(ui_, block_, 0, 0);
  ASSERT_FALSE(guide.commands.empty());
  EXPECT_EQ(17u, guide.commands.front() / 100) << "its keys refreshed";
  block_->pFKG = nullptr;
  block_->hWndFKG = nullptr;
  DestroyWindow(window);
}

// An application switch hides the status window (its place kept, still to
// be shown); in Explorer that is all, otherwise the context's windows and
// tips close, as they do when only the context goes inactive.
TEST_F(PaletteSyncTest, GoingInactiveHidesTheStatusWindowAndClosesTheTips) {
  struct Status : CUIState {
    LRESULT CallUIWndProc(UINT command, UINT parameter, LPARAM, LPARAM) override {
      if (command == 14) shows.push_back(static_cast<int>(parameter));
      return 0;
    }
    std::vector<int> shows;
  } status;
  HWND window = Window(30, 40, 41, 23);
  block_->pStatusWnd = &status;
  block_->hWndStatus = window;
  block_->bStatusShow = 1;
  struct Case {
    int explorer;
    int appSwitch;
    bool hidden;
    bool tipsClose;
  } cases[] = {{1, 1, true, false}, {0, 1, true, true}, {0, 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.explorer * 10 + c.appSwitch);
    fIsExplorer = c.explorer;
    status.shows.clear();
    block_->ptStatus = POINT{};
    block_->hWndTegaki = app_;
    InactiveUIWindows(ui_, c.appSwitch, 0);
    EXPECT_EQ(c.hidden, !status.shows.empty() && status.shows.front() == 0);
    EXPECT_EQ(c.hidden ? 30 : 0, block_->ptStatus.x) << "its place kept";
    EXPECT_EQ(1, block_->bStatusShow) << "still to be shown";
    EXPECT_EQ(c.tipsClose, block_->hWndTegaki == nullptr) << "the handwriting window closes";
  }
  fIsExplorer = 0;
  block_->pStatusWnd = nullptr;
  block_->hWndStatus = nullptr;
  DestroyWindow(window);
}

}  // namespace
