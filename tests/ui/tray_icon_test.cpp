// The tray icon over a stand-in tray manager in the test process: the icon
// of each input mode, what the tray manager is told and when nothing is
// shown, the earlier editions' managers, and this input method's layout.
#include "ui/tray_icon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/eng.h"
#include "shell/ime_blocks.h"
#include "shell/ui_services.h"
#include "support/hosted_test.h"
#include "ui/ime_ui_wnd.h"
#include "ui/palette_tray.h"
#include "ui/qb_menu.h"
#include "ui/tray_manager_window.h"
#include "ui/ui_extra.h"

namespace {

// Drives the tray icon code with a recording window in the tray manager's place, and checks the
// messages posted, the return values and the tray state. The first test maps input modes to icon
// numbers; the later ones use a fixture with its own shared data, input context and UI window. The
// hiragana mode set up there comes out as icon 2 in the messages. A test sets flags in Tray(),
// makes the call, then reads what the window recorded.
TEST(TrayIconKey, EachInputModeHasItsIcon) {
  // In mode 1 the type is a set of bits: 8 asks for half width and 0x10 for the fixed form, so 4
  // gives 5, 4 | 8 gives 6 and 0x1C gives 11. In mode 2 the status 128 adds three: 15, 16 and 17
  // become 18, 19 and 20.
  const struct {
    DWORD open, mode, type, hankaku, sbcs;
    int key;
  } cases[] = {
      {0, 1, 1, 0, 0, 23},          // off
      {1, 1, 1, 0, 0, 2},           // hiragana
      {1, 1, 2, 0, 0, 3},           // full-width katakana
      {1, 1, 2 | 8, 0, 0, 4},       // half-width katakana
      {1, 1, 4, 0, 0, 5},           // full-width alphanumerics
      {1, 1, 4 | 8, 0, 0, 6},       // half-width alphanumerics
      {1, 1, 0x11, 0, 0, 7},        // hiragana fixed
      {1, 1, 0x12, 0, 0, 8},
      {1, 1, 0x19, 0, 0, 9},        // hiragana, half-width, fixed: half-width katakana fixed
      {1, 1, 0x14, 0, 0, 10},
      {1, 1, 0x1C, 0, 0, 11},
      {1, 1, 0x18, 0, 0, 7},
      {1, 1, 0x20, 0, 0, 12},
      {1, 1, 0x28, 0, 0, 13},
      {1, 2, 0, 0, 0, 14},
      {1, 2, 0, 1, 0, 15},
      {1, 2, 0, 1, 128, 18},
      {1, 2, 0, 3, 0, 16},
      {1, 2, 0, 3, 128, 19},        // German with the status 128
      {1, 2, 0, 2, 0, 17},
      {1, 2, 0, 2, 128, 20},
      {1, 4, 0, 0, 0, 21},
      {1, 3, 0, 0, 0, 22},
  };
  for (const auto& c : cases) {
    _tagQUIBINFO info{};
    info.bCtxOpen = c.open;
    info.dwInputMode = c.mode;
    info.dwInputCharType = c.type;
    info.dwHankakuMode = c.hankaku;
    info.dwSBCSInputStatus = c.sbcs;
    EXPECT_EQ(c.key, getIconID(&info)) << c.mode << " " << c.type << " " << c.hankaku << " " << c.sbcs;
  }
  // No input state gives the plain icon 24, which has no tip.
  EXPECT_EQ(24, getIconID(nullptr));
  EXPECT_STREQ("半角カタカナ固定", getIconTip(9));
  EXPECT_STREQ("N独語半角入力", getIconTip(19));
  EXPECT_EQ(nullptr, getIconTip(24));
  EXPECT_EQ(nullptr, getIconTip(25));
}

// Gives a test its own shared data, an open hiragana input context and a UI window that holds it,
// with the tray state reset before and after.
class TrayIconTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    ASSERT_EQ(1, UIInit());
    tray_testing::Reset();
    savedShared_ = lpShared;
    shared_.reset(new tag_SharedData());
    lpShared = shared_.get();
    context_ = ImmCreateContext();
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    // The private block must be large enough for the input state before it is written, and
    // resizing may return another handle, so the result is stored back.
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
    auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    info->bCtxOpen = 1;
    info->dwInputMode = 1;
    info->dwInputCharType = 1;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
    ui_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The window carries the link to the context, so AddTrayIcon can learn the mode when it is
    // given ui_ alone.
    SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  }
  void TearDown() override {
    // Unhooks the context first, so that the window does not refer to it while both are destroyed.
    SetWindowLongA(ui_, kUIWndLongContext, 0);
    DestroyWindow(ui_);
    ImmDestroyContext(context_);
    // The test's block is freed with the fixture, so the pointer must leave it before then.
    lpShared = savedShared_;
    tray_testing::Reset();
    UIDeInit();
  }
  // Sets the switch that forbids the tray, an INT at byte 420 of the profile copy in the shared
  // data. It is written as raw bytes, so lpShared must already point to the test's own block.
  void NoTray(bool on) {
    const INT value = on ? 1 : 0;
    std::memcpy(reinterpret_cast<char*>(lpShared) + prof_setting::kProfCopy + 420, &value, sizeof value);
  }

  HIMC context_ = nullptr;
  HWND ui_ = nullptr;
  tag_SharedData* savedShared_ = nullptr;
  std::unique_ptr<tag_SharedData> shared_;
};

TEST_F(TrayIconTest, TheTrayManagerIsToldTheModeOfTheWindowInFront) {
  quibtest::TrayManagerWindow manager;
  manager.Serve();
  EXPECT_EQ(1, AddTrayIcon(ui_, 1));
  EXPECT_EQ(1, Tray().bTrayIconAdded);
  // Reading them dispatches the queue first, since posted messages are recorded when the window
  // procedure runs.
  const std::vector<MSG> seen = manager.Messages();
  ASSERT_EQ(3u, seen.size());
  EXPECT_EQ(kMsgTrayForeground, seen[0].message);
  EXPECT_EQ(kMsgTrayOwner, seen[1].message);
  EXPECT_EQ(reinterpret_cast<LPARAM>(ui_), seen[1].lParam);
  EXPECT_EQ(kMsgTrayShow, seen[2].message);
  EXPECT_EQ(reinterpret_cast<WPARAM>(ui_), seen[2].wParam);
  EXPECT_EQ(2, seen[2].lParam) << "hiragana";
  EXPECT_EQ(ui_, Tray().hWndTrayOwner);

  // Without the mode the plain icon; removing tells the owner, then removes.
  EXPECT_EQ(1, ModifyTrayIcon(ui_, 0));
  EXPECT_TRUE(manager.Got(kMsgTrayShow, reinterpret_cast<WPARAM>(ui_), 24));
  EXPECT_EQ(1, DeleteTrayIcon(ui_));
  EXPECT_TRUE(manager.Got(kMsgTrayRemove, reinterpret_cast<WPARAM>(ui_), 0));
  EXPECT_EQ(0, Tray().bTrayIconAdded);

  // A palette out of the tray shows nothing, yet counts as done.
  Tray().bPltInTray = 0;
  // Messages pile up over the test, so silence is checked by an unchanged count.
  const size_t before = manager.Messages().size();
  EXPECT_EQ(1, AddTrayIcon(ui_, 1));
  EXPECT_EQ(before, manager.Messages().size());
  EXPECT_EQ(0, IsIconicQuibPlt());
  Tray().bPltInTray = 1;
  EXPECT_EQ(1, IsIconicQuibPlt());

  // The last user closes the tray manager.
  Tray().nTrayInitCount = 2;
  // Two users are counted: the first call leaves one and closes nothing, the second brings the
  // count to 0. The recorder swallows WM_CLOSE, so its window can still be asked afterwards.
  EXPECT_EQ(1, UITrayTerm());
  EXPECT_FALSE(manager.Got(WM_CLOSE, 0, 0));
  EXPECT_EQ(1, UITrayTerm());
  EXPECT_TRUE(manager.Got(WM_CLOSE, 0, 0));
}

TEST_F(TrayIconTest, NothingIsShownWhenTheTrayIsForbiddenOrUnavailable) {
  quibtest::TrayManagerWindow manager;
  manager.Serve();
  // Set beforehand to show that the refusal clears it.
  Tray().bTrayIconAdded = 1;
  NoTray(true);
  EXPECT_EQ(0, AddTrayIcon(ui_, 1));
  EXPECT_EQ(0, Tray().bTrayIconAdded);
  EXPECT_TRUE(manager.Messages().empty());
  NoTray(false);

  // No notification area, an open take-out menu, or after the session ended.
  Tray().bTrayAreaFound = 0;
  EXPECT_EQ(0, AddTrayIcon(ui_, 1));
  Tray().bTrayAreaFound = 1;
  Tray().bTrayMenuOpen = 1;
  EXPECT_EQ(0, AddTrayIcon(ui_, 1));
  Tray().bTrayMenuOpen = 0;
  Tray().bShutdown = 1;
  // Stands for an icon already shown; after the session ends the call still has to take it away.
  Tray().bTrayIconAdded = 1;
  EXPECT_EQ(0, ModifyTrayIcon(ui_, 1));
  EXPECT_EQ(0, Tray().bTrayIconAdded);
  EXPECT_TRUE(manager.Got(kMsgTrayRemove, reinterpret_cast<WPARAM>(ui_), 0)) << "the icon shown is removed";

  // Without the tray manager program nothing starts.
  tray_testing::Reset();
  EXPECT_EQ(1, UITrayInit());
  EXPECT_EQ(0, Tray().bMakeWndfl);
  EXPECT_EQ(0, Tray().bMNExec);
  // Set by hand so that neither flag can be the cause of the refusal below.
  Tray().bTrayAreaFound = 1;
  Tray().bPltInTray = 1;
  EXPECT_EQ(0, AddTrayIcon(ui_, 1));
}

TEST_F(TrayIconTest, EarlierEditionsManagersAreClosedOnlyOnce) {
  quibtest::TrayManagerWindow old15("QUIB15TRAYMANAGER");
  quibtest::TrayManagerWindow old19("QUIB19TRAYMANAGER");
  DestroyOldMN();
  EXPECT_TRUE(old15.Got(kMsgTrayRemove, 0, 0));
  EXPECT_EQ(1u, old19.Messages().size());
  DestroyOldMN();
  EXPECT_EQ(1u, old19.Messages().size()) << "once per process";
}

// The UI window under a procedure that answers the take-out menu with one
// key when the menu waits, and keeps the menu messages it is posted.
struct TakeoutOwner {
  // A window procedure has no object to keep state in, so the state lives in function statics;
  // this one is the procedure that was replaced.
  static WNDPROC& Base() {
    static WNDPROC base = nullptr;
    return base;
  }
  static UINT& Answer() {
    static UINT key = 0;
    return key;
  }
  static std::vector<std::pair<UINT, WPARAM>>& Posted() {
    static std::vector<std::pair<UINT, WPARAM>> posted;
    return posted;
  }
  static int& Idles() {
    static int idles = 0;
    return idles;
  }
  // Down onto the row at the first wait, then the answer.
  static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_ENTERIDLE) {
      // The count goes up with the test: wait 0 sends VK_DOWN, later waits send the answer.
      quibwin::testing::Key(Idles()++ == 0 ? VK_DOWN : Answer(), 0);
      return 0;
    }
    // Kept here and not passed on, so the UI window's own procedure does not act on them.
    if (m == kMsgMenuOpened || m == kMsgMenuClosed) {
      Posted().emplace_back(m, w);
      return 0;
    }
    return CallWindowProcA(Base(), h, m, w, l);
  }
};

TEST_F(TrayIconTest, TheTakeOutMenuReturnsThePaletteFromTheTray) {
  quibtest::TrayManagerWindow manager;
  manager.Serve();
  TakeoutOwner::Base() = reinterpret_cast<WNDPROC>(
      SetWindowLongA(ui_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TakeoutOwner::Proc)));
  auto pump = [] {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  };
  const struct {
    const char* what;
    int inTray;
    UINT key;
    int chosen;
    int inTrayAfter;
    bool removed;
  } cases[] = {
      {"the row chosen: the palette comes out and the icon goes", 1, VK_RETURN, kTakeoutCommand, 0, true},
      {"dismissed: the palette stays in the tray", 1, VK_ESCAPE, 0, 1, false},
      {"dismissed with the palette out of the tray: the icon goes", 0, VK_ESCAPE, 0, 0, true},
  };
  for (const auto& c : cases) {
    pump();
    const size_t before = manager.Messages().size();
    TakeoutOwner::Posted().clear();
    Tray().bPltInTray = c.inTray;
    // Set as it is while the menu is up; the call must clear it whether a row is chosen or not.
    Tray().bTrayMenuOpen = 1;
    TakeoutOwner::Answer() = c.key;
    // Starts the waits over; otherwise the answer would come before the move onto the row.
    TakeoutOwner::Idles() = 0;
    EXPECT_EQ(c.chosen, OpenMenuTakeoutTaskbar(ui_)) << c.what;
    pump();
    EXPECT_EQ(c.inTrayAfter, Tray().bPltInTray) << c.what;
    bool removed = false;
    const std::vector<MSG> seen = manager.Messages();
    for (size_t i = before; i < seen.size(); ++i) {
      removed = removed || (seen[i].message == kMsgTrayRemove && seen[i].wParam == reinterpret_cast<WPARAM>(ui_));
    }
    EXPECT_EQ(c.removed, removed) << c.what;
    EXPECT_EQ(0, Tray().bTrayMenuOpen) << c.what;
    const std::vector<std::pair<UINT, WPARAM>> expected = {{kMsgMenuOpened, 0}, {kMsgMenuClosed, 1}};
    EXPECT_EQ(expected, TakeoutOwner::Posted()) << c.what;
  }
  SetWindowLongA(ui_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TakeoutOwner::Base()));
}

TEST_F(TrayIconTest, TheOlderSystemsIndicatorShowsTheModeWithoutATrayManager) {
  tag_Shared_CommonData* keptCommon = lpShared_Common;
  std::unique_ptr<tag_Shared_CommonData> common(new tag_Shared_CommonData());
  lpShared_Common = common.get();
  const std::string kept = szWorkImeFileName;
  std::memset(szWorkImeFileName, 0, sizeof szWorkImeFileName);
  const LPARAM layout = reinterpret_cast<LPARAM>(GetMyHKL(0));
  // The version holds the major number in the high byte and the minor in the low one: 0x40A is
  // 4.10. The two accepted versions, 0x40A and 0x500, lie between the refused 0x400 and 0x501.
  // After the session ended the answer is 1 with nothing posted.
  const struct {
    DWORD version;
    bool indicator;
    int shutdown;
    int answer;
    bool posted;
  } cases[] = {
      {0x500, true, 0, 1, true},    // Windows 2000: the indicator is told
      {0x40A, true, 0, 1, true},    // Windows 98
      {0x501, true, 0, 0, false},   // XP and later have the tray manager
      {0x400, true, 0, 0, false},   // before Windows 98
      {0x500, false, 0, 0, false},  // no indicator
      {0x501, false, 1, 1, false},  // the session ended
  };
  for (const auto& c : cases) {
    tray_testing::Reset();
    common->dwOsVersion = c.version;
    Tray().bShutdown = c.shutdown;
    std::unique_ptr<quibtest::TrayManagerWindow> indicator;
    // Gone at the end of the round, so a row without an indicator does not find the one before.
    if (c.indicator) indicator = std::make_unique<quibtest::TrayManagerWindow>("Indicator");
    EXPECT_EQ(c.answer, RemoveDefaultMenuItems()) << c.version;
    if (indicator) {
      EXPECT_EQ(c.posted, indicator->Got(1126, 2, layout)) << c.version;
    }
  }
  // Starting the tray without its manager tells the indicator of those
  // systems too.
  tray_testing::Reset();
  common->dwOsVersion = 0x500;
  quibtest::TrayManagerWindow indicator("Indicator");
  EXPECT_EQ(1, UITrayInit());
  EXPECT_TRUE(indicator.Got(1126, 2, layout));
  EXPECT_EQ(1, Tray().bTrayManagerStarted);

  // There the indicator shows the icon and tip of the mode, and drops them.
  tray_testing::Reset();
  Tray().bTrayAreaFound = 1;
  Tray().bPltInTray = 1;
  const size_t before = indicator.Messages().size();
  EXPECT_EQ(1, AddTrayIcon(ui_, 1));
  std::vector<MSG> shown = indicator.Messages();
  shown.erase(shown.begin(), shown.begin() + static_cast<long>(before));
  // Got tells whether a message came; this counts, so that a repeat is caught too.
  auto count = [&](const std::vector<MSG>& seen, UINT message, WPARAM wParam) {
    int n = 0;
    for (const MSG& m : seen) n += m.message == message && m.wParam == wParam && m.lParam == layout;
    return n;
  };
  // The indicator is sent 10 for hiragana, where the tray manager gets 2.
  EXPECT_EQ(1, count(shown, 1124, 111 - 101)) << "hiragana's icon";
  // The tip goes as a global atom (this platform keeps no atoms: 0).
  bool tip = false;
  // A wParam of -1 drops the tip, so a tip set is taken as any other value.
  for (const MSG& m : shown) tip = tip || (m.message == 1125 && m.lParam == layout && m.wParam != static_cast<WPARAM>(-1));
  EXPECT_TRUE(tip);
  EXPECT_EQ(1, count(shown, 1126, 2));
  EXPECT_EQ(1, Tray().bTrayIconAdded);
  const size_t added = indicator.Messages().size();
  EXPECT_EQ(1, DeleteTrayIcon(ui_));
  std::vector<MSG> dropped = indicator.Messages();
  dropped.erase(dropped.begin(), dropped.begin() + static_cast<long>(added));
  EXPECT_EQ(1, count(dropped, 1124, static_cast<WPARAM>(-1)));
  EXPECT_EQ(1, count(dropped, 1125, static_cast<WPARAM>(-1)));
  EXPECT_EQ(1, count(dropped, 1126, 0));
  EXPECT_EQ(0, Tray().bTrayIconAdded);
  // The buffer was zeroed above and its last byte is not written here, so the name stays
  // terminated.
  std::strncpy(szWorkImeFileName, kept.c_str(), sizeof szWorkImeFileName - 1);
  lpShared_Common = keptCommon;
}

TEST_F(TrayIconTest, ThisInputMethodsLayout) {
  // With 0 the current layout comes back; with 1 it does so when the working file name matches,
  // and an empty or different name gives null.
  EXPECT_EQ(GetKeyboardLayout(0), GetMyHKL(0));
  const std::string kept = szWorkImeFileName;
  std::memset(szWorkImeFileName, 0, sizeof szWorkImeFileName);
  EXPECT_EQ(nullptr, GetMyHKL(1)) << "no working file name";
  std::strcpy(szWorkImeFileName, "QUIBX3CORE.SO");
  EXPECT_EQ(GetKeyboardLayout(0), GetMyHKL(1)) << "compared without regard to case";
  std::strcpy(szWorkImeFileName, "other.so");
  EXPECT_EQ(nullptr, GetMyHKL(1));
  std::memset(szWorkImeFileName, 0, sizeof szWorkImeFileName);
  std::strncpy(szWorkImeFileName, kept.c_str(), sizeof szWorkImeFileName - 1);
  EXPECT_EQ(0, IsLangBarUIMode());
}

}  // namespace
