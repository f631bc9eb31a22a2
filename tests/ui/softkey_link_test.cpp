// The soft keyboard and handwriting links over stand-in modules loaded from
// a folder of the build, and the palette's move into the tray and back.
#include "ui/softkey_link.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "modules/fake_softkey/fake_softkey.h"
#include "platform/cm_dlopen.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "quib_test_paths.h"
#include "support/fake_softkey_module.h"
#include "support/hosted_test.h"
#include "ui/ime_ui_wnd.h"
#include "ui/tray_icon.h"
#include "ui/tray_manager_window.h"
#include "ui/ui_extra.h"

namespace {

// The tested kinds from 1 to 9 give 255 minus the kind, so 3 gives 252; 0, 10 and -1 lie outside
// that range and give 255.
TEST(SoftkeySheets, EachKindHasItsSheet) {
  const struct {
    int kind;
    int sheet;
  } cases[] = {{1, 254}, {3, 252}, {9, 246}, {0, 255}, {10, 255}, {-1, 255}};
  for (const auto& c : cases) EXPECT_EQ(c.sheet, SoftkeySheet(c.kind)) << c.kind;
}

// Builds a UI window with an input context and points lpShared at a block whose install folder
// holds the two modules. Each module has a control record, through which a test sets the window it
// answers with and reads the calls it received. lpShared and PltState belong to the process, so
// they are saved first and restored afterwards.
class SoftkeyLinkTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    ASSERT_EQ(1, UIInit());
    softkey_testing::Reset();
    tray_testing::Reset();
    savedShared_ = lpShared;
    shared_.reset(new tag_SharedData());
    lpShared = shared_.get();
    // One byte fewer than the field is copied, so the zero in the last byte of the
    // value-initialised block still ends the string.
    std::strncpy(lpShared->szInstallFolder, QUIB_TEST_FAKE_SOFTKEY_DIR, sizeof lpShared->szInstallFolder - 1);
    savedPalette_ = PltState;
    context_ = ImmCreateContext();
    ui_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
    block_ = UIExtraOf(ui_);
    block_->hIMC = context_;
    keyboard_ = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    sk_ = Control("quibsk.so");
    hw_ = Control("quibhw.so");
    // A missing module stops the setup here, before its null control is dereferenced.
    ASSERT_NE(nullptr, sk_);
    ASSERT_NE(nullptr, hw_);
    *sk_ = FakeSoftkeyControl{};
    *hw_ = FakeSoftkeyControl{};
  }
  void TearDown() override {
    DestroyWindow(keyboard_);
    // The context is detached before the window is destroyed and is itself destroyed last, so the
    // window never refers to a dead context.
    SetWindowLongA(ui_, kUIWndLongContext, 0);
    DestroyWindow(ui_);
    ImmDestroyContext(context_);
    PltState = savedPalette_;
    // This comes before shared_ frees its block along with the fixture, or lpShared would dangle.
    lpShared = savedShared_;
    softkey_testing::Reset();
    tray_testing::Reset();
    UIDeInit();
  }
  static FakeSoftkeyControl* Control(const char* file) {
    return quibtest::SoftkeyControlAt(std::string(QUIB_TEST_FAKE_SOFTKEY_DIR) + "/" + file);
  }

  HIMC context_ = nullptr;
  HWND ui_ = nullptr;
  HWND keyboard_ = nullptr;
  _tagUIEXTRA* block_ = nullptr;
  FakeSoftkeyControl* sk_ = nullptr;
  FakeSoftkeyControl* hw_ = nullptr;
  tag_SharedData* savedShared_ = nullptr;
  std::unique_ptr<tag_SharedData> shared_;
  tag_PltState savedPalette_{};
};

TEST_F(SoftkeyLinkTest, TheKeyboardOpensOnItsSheetOrSwitchesIt) {
  sk_->openAnswer = keyboard_;
  // The block holds no keyboard window yet, so the module is asked for one, with sheet 255 - 3 =
  // 252. Its answer is kept in hWndSoftKbd, which tells the later calls that the keyboard is open.
  EXPECT_EQ(1, OpenSoftkeyPallete(ui_, block_, 3));
  EXPECT_EQ(1, sk_->opens);
  EXPECT_EQ(252, sk_->lastSheet);
  EXPECT_EQ(static_cast<void*>(ui_), sk_->lastWindow) << "owned by the UI window";
  EXPECT_EQ(keyboard_, block_->hWndSoftKbd);

  // Open already: kind 0 only raises it, another kind switches the sheet.
  EXPECT_EQ(1, OpenSoftkeyPallete(ui_, block_, 0));
  EXPECT_EQ(1, sk_->opens);
  EXPECT_EQ(0, sk_->sheetSets);
  EXPECT_EQ(1, OpenSoftkeyPallete(ui_, block_, 5));
  EXPECT_EQ(1, sk_->sheetSets);
  EXPECT_EQ(250, sk_->lastSheet);

  // Busy: no second window is asked for.
  block_->hWndSoftKbd = nullptr;
  block_->bSoftKbdBusy = 1;
  // With the handle cleared this call would otherwise open a window; the busy flag is what makes
  // it answer 0.
  EXPECT_EQ(0, OpenSoftkeyPallete(ui_, block_, 1));
  EXPECT_EQ(1, sk_->opens);
  block_->bSoftKbdBusy = 0;

  // The UI window's request opens it on no particular sheet and keeps the
  // open state.
  SendMessageA(ui_, 1155, 0, 0);
  EXPECT_EQ(2, sk_->opens);
  EXPECT_EQ(255, sk_->lastSheet);
  EXPECT_EQ(1, block_->bSoftKbdOpen);
  EXPECT_EQ(1, bSoftKbdAllOpen);
  // The first message parameter picks the direction: 0 opened the keyboard above, 1 closes it and
  // clears the kept handle.
  SendMessageA(ui_, 1155, 1, 0);
  EXPECT_EQ(1, sk_->closes);
  EXPECT_EQ(nullptr, block_->hWndSoftKbd);
  EXPECT_EQ(0, block_->bSoftKbdOpen);
}

TEST_F(SoftkeyLinkTest, ClosingClearsTheOpenStateAlsoWhenTheWindowIsGone) {
  block_->bSoftKbdOpen = 1;
  bSoftKbdAllOpen = 1;
  block_->hWndSoftKbd = keyboard_;
  DestroyWindow(keyboard_);
  // Nulled so that TearDown does not destroy the same handle again. The block still holds the
  // stale handle, which is the case under test.
  keyboard_ = nullptr;
  ImmLockIMC(context_);  // the context locks
  ImmUnlockIMC(context_);
  SetSoftkeyClose(ui_);
  EXPECT_EQ(0, block_->bSoftKbdOpen);
  EXPECT_EQ(0, bSoftKbdAllOpen);
  EXPECT_EQ(0, sk_->closes) << "no window to close";
}

TEST_F(SoftkeyLinkTest, WithoutTheModulesNothingOpens) {
  softkey_testing::Reset();
  std::strcpy(lpShared->szInstallFolder, "relative/folder");
  EXPECT_EQ(0, loadSoftkeyDLL(lpShared->szInstallFolder)) << "only an absolute path is loaded";
  // This call takes no folder, so the relative one in the shared block is what it has to go by.
  EXPECT_EQ(0, OpenSoftkeyPallete(ui_, block_, 3));
  EXPECT_EQ(0, CloseSoftkeyPalette(block_));
  EXPECT_EQ(0, sk_->opens);
  EXPECT_EQ(nullptr, OpenTegakiWindow(ui_, ui_, 0, 0, "/nonexistent"));
  EXPECT_EQ(0, IsOpenTegakiWindow(ui_));
  const std::string tooLong(300, 'a');
  // The leading slash makes the path absolute, so the rule about relative paths is not what
  // refuses these 301 characters.
  EXPECT_EQ(0, loadSoftkeyDLL(("/" + tooLong).c_str())) << "a path that does not fit is refused";
}

TEST_F(SoftkeyLinkTest, TheHandwritingWindowComesFromItsModule) {
  hw_->openAnswer = keyboard_;
  EXPECT_EQ(keyboard_, OpenTegakiWindow(ui_, ui_, 1, 2, QUIB_TEST_FAKE_SOFTKEY_DIR));
  EXPECT_EQ(1, IsOpenTegakiWindow(ui_));
  CloseTegakiWindow(ui_, 2);
  EXPECT_EQ(0, IsOpenTegakiWindow(ui_));
  EXPECT_EQ(0, sk_->opens) << "each module its own";
}

TEST_F(SoftkeyLinkTest, ThePaletteGoesIntoTheTrayAndBackWithItsTaskBarSetting) {
  quibtest::TrayManagerWindow manager;
  manager.Serve();
  Tray().bPltInTray = 0;
  PltState.bTaskbar = 1;
  // The same call moves the palette both ways, depending on bPltInTray. Going in, it copies the
  // task-bar flag to bTaskBarSaved; coming back, it restores the flag and clears the copy.
  ChangePltState(ui_, context_);
  EXPECT_EQ(1, Tray().bPltInTray);
  EXPECT_EQ(1, Tray().bTaskBarSaved);
  EXPECT_TRUE(manager.Got(kMsgTrayShow, reinterpret_cast<WPARAM>(ui_), 24)) << "no private block: the plain icon";
  // Cleared by hand, so that the 1 found after the return has to come from the saved copy.
  PltState.bTaskbar = 0;
  ChangePltState(ui_, context_);
  EXPECT_EQ(0, Tray().bPltInTray);
  EXPECT_EQ(1, PltState.bTaskbar) << "the earlier task-bar setting is back";
  EXPECT_EQ(0, Tray().bTaskBarSaved);
  EXPECT_TRUE(manager.Got(kMsgTrayRemove, reinterpret_cast<WPARAM>(ui_), 0));

  // When the icon cannot be shown the palette stays out of the tray.
  Tray().bTrayAreaFound = 0;
  ChangePltState(ui_, context_);
  EXPECT_EQ(0, Tray().bPltInTray);
}

}  // namespace
