// The status window's buttons over an input context of its own: which
// function buttons the settings give (and which they leave out here), which
// mode buttons show, the pictures the modes choose, the merged button of
// the single-byte modes, the greyed colour of a switched-off input method,
// and the screen rectangle of a function button.
#include "ui/status_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/dialog_template.h"
#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/shape_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/tick_clock.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/hosted_test.h"
#include "support/test_files.h"
#include "ui/func_key_guide.h"
#include "ui/library_dialogs.h"
#include "ui/status_mode.h"
#include "ui/task_bar_manager.h"
#include "ui/tray_icon.h"
#include "ui/tray_manager_window.h"
#include "ui/ui_bitmap.h"
#include "ui/ui_exports.h"

namespace {

uint64_t g_now = 1000;
uint64_t FakeClock() { return g_now; }

class StatusButtons : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    keptShared_ = lpShared;
    keptCommon_ = lpShared_Common;
    keptState_ = PltState;
    lpShared = reinterpret_cast<tag_SharedData*>(shared_.data());
    lpShared_Common = reinterpret_cast<tag_Shared_CommonData*>(common_.data());
    PltState.nNormalButtons = 8;
    PltState.nDispMode = 0;
    Set(80, -1);      // the default function row
    Set(560, 63);     // every mode button
    Set(448, -1);     // no automatic maximising
    Set(456, 0x2000002);
    Set(460, 0x2000001);
    Set(464, 0x1000012);

    context_ = ImmCreateContext();
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
    info_ = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    info_->dwSignature = kQuibSignature;
    info_->dwMinorSignature = kQuibMinorSignature;
    info_->dwInputMode = 1;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
    ImmSetOpenStatus(context_, 1);

    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbWndExtra = 32;
    wc.lpszClassName = "QuibStatusTestOwner";
    RegisterClassExA(&wc);
    owner_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongA(owner_, 0, reinterpret_cast<LONG_PTR>(context_));
    status_.m_hUIWnd = owner_;
  }
  void TearDown() override {
    status_.DestroyWindow();
    DestroyWindow(owner_);
    UnregisterClassA("QuibStatusTestOwner", nullptr);
    ImmDestroyContext(context_);
    quibwin::testing::SetMonitors(nullptr, nullptr, 0);
    PltState = keptState_;
    lpShared = keptShared_;
    lpShared_Common = keptCommon_;
  }
  // Writes a setting where the profile's settings record lies in the block.
  void Set(size_t offset, int value) { SetSharedField<INT>(lpShared, prof_setting::kProfCopy + offset, value); }
  // Takes the settings as a show does.
  void Refresh() {
    status_.init();
    status_.setStatusSizeFromProfile();
    status_.setButtonRect();
  }
  static std::string Bitmap(const CQBButton& b) { return b.m_Button.pszBitmap ? b.m_Button.pszBitmap : "(null)"; }

  std::vector<BYTE> shared_ = std::vector<BYTE>(sizeof(tag_SharedData), 0);
  std::vector<BYTE> common_ = std::vector<BYTE>(sizeof(tag_Shared_CommonData), 0);
  tag_SharedData* keptShared_ = nullptr;
  tag_Shared_CommonData* keptCommon_ = nullptr;
  tag_PltState keptState_{};
  HIMC context_ = nullptr;
  _tagQUIBINFO* info_ = nullptr;
  HWND owner_ = nullptr;
  CUIState status_;
};

TEST_F(StatusButtons, TheFunctionRowFromTheSettings) {
  Refresh();
  EXPECT_EQ(-1, status_.m_nFuncBtnNum);
  EXPECT_EQ(9, status_.m_FuncPalette.m_nButtonNum);
  const int defaults[9] = {34, 180, 188, 182, 178, 65, 179, 144, 176};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(-1, status_.m_btnFunc[i].m_Button.nFuncNo) << i;
    EXPECT_EQ(std::string(FuncBtmp[defaults[i]][0]), Bitmap(status_.m_btnFunc[i])) << i;
    EXPECT_EQ(1, status_.m_btnFunc[i].m_bShow) << i;
  }

  // Optional functions that are not available here never become buttons.
  Set(80, 4);
  const int row[4] = {157, 5, 256, 164};
  for (int i = 0; i < 4; ++i) Set(84 + 4 * i, row[i]);
  Refresh();
  EXPECT_EQ(1, status_.m_nFuncBtnNum);
  EXPECT_EQ(5, status_.m_aFuncNo[0]);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(-1, status_.m_aFuncNo[i]) << i;
  EXPECT_EQ(5, status_.m_btnFunc[0].m_Button.nFuncNo);
  EXPECT_EQ(0, status_.m_btnFunc[1].m_bShow);

  // A switched-off function goes too; function 157 stays once available.
  lpShared_Common->dwExtSetUp = 2;
  SetSharedField<DWORD>(lpShared_Common, 37656 + 4 * 5, 1);
  Refresh();
  EXPECT_EQ(1, status_.m_nFuncBtnNum);
  EXPECT_EQ(157, status_.m_aFuncNo[0]);
}

TEST_F(StatusButtons, WhichModeButtonsShow) {
  Set(560, 0x03);
  Refresh();
  EXPECT_EQ(1, status_.m_btnOnOff.m_bShow);
  EXPECT_EQ(1, status_.m_btnMode[0].m_bShow);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(0, status_.m_btnMode[i].m_bShow) << i;
  EXPECT_EQ(1, status_.m_nModeBtnShown);
  Set(560, 0x3C);
  Refresh();
  EXPECT_EQ(0, status_.m_btnOnOff.m_bShow);
  EXPECT_EQ(0, status_.m_btnMode[0].m_bShow);
  EXPECT_EQ(2, status_.m_nModeBtnShown) << "buttons 1 and 2 of the first three";
}

TEST_F(StatusButtons, ThePicturesOfTheModes) {
  struct Case {
    DWORD charMode;
    const char* bitmap;
  };
  const Case cases[] = {{0x28, "BMBTN5_2"}, {0x09, "BMBtn3"}, {0x01, "BMBtn1"}, {0x02, "BMBtn2"}, {0x0C, "BMBtn5"}};
  for (const Case& c : cases) {
    info_->dwInputCharType = c.charMode;
    Refresh();
    EXPECT_EQ(std::string(c.bitmap), Bitmap(status_.m_btnMode[0])) << c.charMode;
  }
  // Fixed input: the conversion-mode button shows it in the background
  // colour of display record 6.
  SetSharedField(lpShared, 53848 + 12 * 6 + 4, DWORD{0x00FF00});
  info_->dwInputCharType = 0x11;
  Refresh();
  EXPECT_EQ("BMBtn9", Bitmap(status_.m_btnMode[1]));
  EXPECT_EQ(0x00FF00u, status_.m_btnMode[1].m_Button.colSingle);
  EXPECT_EQ(515, status_.m_btnMode[1].m_Button.nMenuNo);
  // Conversion type 3, vertical and detailed.
  info_->dwConvType = 3;
  info_->dwConvMode = 0;
  PltState.nDispMode = 1;
  Set(76, 1);
  Refresh();
  EXPECT_EQ("BMBTN_TYPEKANSAI_L_V", Bitmap(status_.m_btnMode[3]));
}

TEST_F(StatusButtons, TheSingleByteModesShowOneMergedButton) {
  info_->dwInputMode = 2;
  info_->dwHankakuMode = 2;
  Set(560, 0x1F);  // on/off and buttons 0 to 3
  Refresh();
  const CQBButton& merged = status_.m_btnMode[3];
  EXPECT_EQ(518, merged.m_Button.nFuncNo);
  EXPECT_EQ(94, merged.m_rect.right - merged.m_rect.left) << "19 + 20 + 33 + 22";
  EXPECT_EQ("BMBtn18", Bitmap(merged));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, status_.m_btnMode[i].m_bShow) << i;

  Set(560, 0x07);  // on/off and buttons 0 and 1
  Refresh();
  const CQBButton& narrow = status_.m_btnMode[1];
  EXPECT_EQ(518, narrow.m_Button.nFuncNo);
  EXPECT_EQ(39, narrow.m_rect.right - narrow.m_rect.left);
  EXPECT_EQ("BMBTN_16FUTU", Bitmap(narrow)) << "too narrow for the full picture";

  // Back in double-byte input the buttons come apart again.
  info_->dwInputMode = 1;
  Set(560, 0x1F);
  Refresh();
  EXPECT_EQ(520, status_.m_btnMode[3].m_Button.nFuncNo);
  EXPECT_EQ(22, status_.m_btnMode[3].m_rect.right - status_.m_btnMode[3].m_rect.left);
  EXPECT_EQ(1, status_.m_btnMode[0].m_bShow);
}

// In every input mode the mode row is long enough for the buttons it
// shows, each enabled and inside it: the merged button of the single-byte
// modes counts the length of the buttons it stands for (counted alone, the
// row left it and the shift-state button disabled, and nothing showed).
TEST_F(StatusButtons, TheModeRowHoldsTheButtonsItShows) {
  info_->dwHankakuMode = 2;
  const struct {
    DWORD inputMode;
    int shown;
  } cases[] = {{1, 5}, {2, 2}, {1, 5}};
  for (const auto& c : cases) {
    info_->dwInputMode = c.inputMode;
    Refresh();
    RECT row{};
    status_.m_ModePalette.GetRect(&row);
    int shown = 0;
    for (int i = 0; i < 5; ++i) {
      const CQBButton& b = status_.m_btnMode[i];
      if (!b.m_bShow) continue;
      ++shown;
      EXPECT_EQ(1, b.m_bEnable) << "input mode " << c.inputMode << ", button " << i;
      EXPECT_TRUE(b.m_rect.left >= row.left && b.m_rect.right <= row.right)
          << "input mode " << c.inputMode << ", button " << i << " at " << b.m_rect.left << ".." << b.m_rect.right
          << " in the row " << row.left << ".." << row.right;
    }
    EXPECT_EQ(c.shown, shown) << "input mode " << c.inputMode;
  }
}

TEST_F(StatusButtons, ASwitchedOffInputMethodGreysTheModesIntoThePlainBackground) {
  Set(464, 0x000000);
  Set(460, 0xC0C0C0);
  Set(392, 0);
  ImmSetOpenStatus(context_, 0);
  Refresh();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(0x959595u, status_.m_btnMode[i].m_Button.colSingle) << i;
    EXPECT_EQ(0, status_.m_btnMode[i].m_Button.fDisable) << "the colour already shows it";
    EXPECT_EQ(0, status_.m_btnMode[i].m_Button.nMenuNo) << i;
  }
  ImmSetOpenStatus(context_, 1);
  Refresh();
  EXPECT_EQ(0x000000u, status_.m_btnMode[0].m_Button.colSingle);
  EXPECT_EQ(2, status_.m_btnMode[0].m_Button.nMenuNo);
}

// With a real profile the block starts with its paths and names; the
// palette's settings are those of the profile's record after them.
TEST_F(StatusButtons, TheProfilesPathsAreNotReadAsItsSettings) {
  std::string path = "C:\\Documents and Settings\\someone\\Application Data\\";
  while (path.size() < sizeof lpShared->szProfile - 1) path += "Profiles\\";
  path.resize(sizeof lpShared->szProfile - 1);
  for (char* text : {lpShared->szProfile, lpShared->szInstallFolder, lpShared->szUserFolder, lpShared->szThirdFolder}) {
    std::memcpy(text, path.c_str(), path.size() + 1);
  }
  for (WCHAR& unit : lpShared->wzUserName) unit = u'x';
  Set(76, 1);  // detailed
  Set(80, 2);
  Set(84, 34);
  Set(88, 65);
  Set(560, 0x03);  // on/off and the first mode button
  Set(456, 0x0000FF);
  Set(460, 0x00FF00);
  Set(464, 0xFF0000);
  Refresh();
  EXPECT_EQ(1, status_.m_bLargeFont);
  ASSERT_EQ(2, status_.m_nFuncBtnNum);
  EXPECT_EQ(34, status_.m_aFuncNo[0]);
  EXPECT_EQ(65, status_.m_aFuncNo[1]);
  EXPECT_EQ(1, status_.m_btnMode[0].m_bShow);
  EXPECT_EQ(0, status_.m_btnMode[1].m_bShow);
  EXPECT_EQ(0x0000FFu, CUIPalWnd::m_colBk1);
  EXPECT_EQ(0x00FF00u, CUIWnd::m_colBk);
  EXPECT_EQ(0xFF0000u, CUIPalWnd::m_colText);
}

TEST_F(StatusButtons, AFunctionButtonsScreenRectangle) {
  Set(80, 2);
  Set(84, 34);
  Set(88, 65);
  status_.CallUIWndProc(0, 0, 0, 0);
  ASSERT_NE(nullptr, status_.Create(nullptr, owner_, nullptr, WS_POPUP, nullptr, 0, 0x80));
  status_.CallUIWndProc(14, SW_SHOWNOACTIVATE, 0, 0);
  RECT r{1, 2, 3, 4};
  EXPECT_EQ(0, status_.GetFuncButtonRect(5, &r)) << "not on the palette";
  EXPECT_EQ(1, r.left);
  EXPECT_EQ(4, r.bottom);
  ASSERT_EQ(1, status_.GetFuncButtonRect(65, &r));
  RECT window{};
  status_.GetWindowRect(&window);
  EXPECT_EQ(window.left + status_.m_btnFunc[1].m_rect.left, r.left);
  EXPECT_EQ(window.top + status_.m_btnFunc[1].m_rect.top, r.top);
  status_.ShowWindow(SW_HIDE);
  EXPECT_EQ(0, status_.GetFuncButtonRect(65, &r)) << "a hidden palette";
}

TEST_F(StatusButtons, AnUnplacedPaletteShowsAtTheBottomRightOfTheWorkArea) {
  const RECT area{0, 0, 1024, 768}, work{0, 0, 1024, 738};
  quibwin::testing::SetMonitors(&area, &work, 1);
  PltState.Pos[0] = PltState.Pos[1] = static_cast<INT>(0x80000000u);
  status_.CallUIWndProc(0, 0, 0, 0);
  ASSERT_NE(nullptr, status_.Create(nullptr, owner_, nullptr, WS_POPUP, nullptr, 0, 0x80));
  status_.CallUIWndProc(14, SW_SHOWNOACTIVATE, 0, 0);
  EXPECT_TRUE(status_.IsWindowVisible());
  RECT r{};
  ASSERT_TRUE(status_.GetWindowRect(&r));
  const LONG length = r.right - r.left;
  EXPECT_GT(length, 100) << "the side buttons, the mode row and nine function buttons";
  EXPECT_EQ((std::vector<LONG>{1023 - length, 714, 1023, 737}), (std::vector<LONG>{r.left, r.top, r.right, r.bottom}));
  EXPECT_EQ(1, PltState.Pos[0]);
  EXPECT_EQ(1, PltState.Pos[1]);
  EXPECT_EQ(3, PltState.nAnchor) << "from the bottom-right corner";
  // Each mode button lies inside the window.
  for (int i = 0; i < 5; ++i) {
    EXPECT_GE(status_.m_btnMode[i].m_rect.left, 0) << i;
    EXPECT_LE(status_.m_btnMode[i].m_rect.right, length) << i;
  }
  status_.CallUIWndProc(14, 0, 0, 0);
  EXPECT_FALSE(status_.IsWindowVisible());
}

// The palette shown on the off-screen layer with its clock in the test's
// hands: presses and moves arrive as the system sends them (the mouse
// message in the high word of WM_SETCURSOR), releases as WM_LBUTTONUP.
class StatusMouse : public StatusButtons {
 protected:
  void SetUp() override {
    StatusButtons::SetUp();
    quib::SetTickSource(FakeClock);
    g_now = 1000;
    const RECT area{0, 0, 1024, 768}, work{0, 0, 1024, 738};
    quibwin::testing::SetMonitors(&area, &work, 1);
    PltState.Pos[0] = PltState.Pos[1] = static_cast<INT>(0x80000000u);
    Set(80, 2);
    Set(84, 34);
    Set(88, 65);
  }
  void TearDown() override {
    StatusButtons::TearDown();
    quib::SetTickSource(nullptr);
  }
  void Show() {
    status_.CallUIWndProc(0, 0, 0, 0);
    // As the export makes it: a bordered, disabled tool window.
    ASSERT_NE(nullptr, status_.Create(nullptr, owner_, nullptr, 0x88800000, nullptr, 0, 0x80));
    status_.CallUIWndProc(14, SW_SHOWNOACTIVATE, 0, 0);
    Pump();
  }
  POINT Centre(const CQBButton& b) const {
    return POINT{(b.m_rect.left + b.m_rect.right) / 2, (b.m_rect.top + b.m_rect.bottom) / 2};
  }
  void CursorAt(POINT client) {
    POINT screen = client;
    ClientToScreen(status_.m_hWnd, &screen);
    SetCursorPos(screen.x, screen.y);
  }
  void Mouse(UINT message) { SendMessageA(status_.m_hWnd, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, message)); }
  void Release(POINT client) { SendMessageA(status_.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y)); }
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == owner_ && msg.message >= 0x400) posted_.push_back({msg.message, msg.wParam});
      if (msg.hwnd == owner_ && msg.message == 1284) handler_ = msg.lParam;
      DispatchMessageA(&msg);
    }
  }
  void Advance(uint64_t ms) {
    g_now += ms;
    Pump();
  }
  std::vector<std::pair<UINT, WPARAM>> posted_;
  LPARAM handler_ = -1;  // what the last message 1284 names
};

TEST_F(StatusMouse, AClickOnAFunctionButtonRunsItsFunction) {
  Show();
  const POINT first = Centre(status_.m_btnFunc[0]);
  const POINT second = Centre(status_.m_btnFunc[1]);
  CursorAt(first);
  Mouse(WM_LBUTTONDOWN);
  EXPECT_EQ(&status_.m_btnFunc[0], status_.m_pPushBtn);
  // Two pixels are still a click: no drag, the button stays pressed.
  CursorAt(POINT{first.x + 2, first.y + 2});
  SendMessageA(status_.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, 0);
  EXPECT_EQ(0, status_.m_bDragging);
  EXPECT_EQ(&status_.m_btnFunc[0], status_.m_pPushBtn);
  Release(first);
  Pump();
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{1282, 34}}), posted_);

  // Released over another button: nothing runs.
  posted_.clear();
  CursorAt(first);
  Mouse(WM_LBUTTONDOWN);
  Release(second);
  Pump();
  EXPECT_TRUE(posted_.empty());

  // Three pixels begin a drag: the palette moves with the cursor and runs
  // nothing.
  RECT before{};
  status_.GetWindowRect(&before);
  CursorAt(first);
  Mouse(WM_LBUTTONDOWN);
  CursorAt(POINT{first.x - 30, first.y - 40});
  SendMessageA(status_.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, 0);
  EXPECT_EQ(1, status_.m_bDragging);
  Release(POINT{first.x - 30, first.y - 40});
  Pump();
  RECT after{};
  status_.GetWindowRect(&after);
  EXPECT_EQ(before.left - 30, after.left);
  EXPECT_EQ(before.top - 40, after.top);
  EXPECT_TRUE(posted_.empty());
}

// A button drawn hot, then pressed, is drawn normal again once the pointer
// leaves it: by the hover timer, and when a drag begins from it.
TEST_F(StatusMouse, AButtonLooksNormalAgainOnceThePointerLeavesIt) {
  Show();
  const CQBButton& onOff = status_.m_btnOnOff;
  // A point of the button's face beside its picture.
  const POINT face{onOff.m_rect.right - 3, (onOff.m_rect.top + onOff.m_rect.bottom) / 2};
  auto pixel = [&] {
    HDC dc = GetDC(status_.m_hWnd);
    const COLORREF c = GetPixel(dc, face.x, face.y);
    ReleaseDC(status_.m_hWnd, dc);
    return c;
  };
  const COLORREF normal = pixel();
  CursorAt(Centre(onOff));
  Mouse(WM_MOUSEMOVE);
  ASSERT_NE(normal, pixel()) << "hot";
  CursorAt(POINT{face.x, face.y - 100});
  Advance(30);
  EXPECT_EQ(normal, pixel()) << "the hover timer finds the pointer gone";

  CursorAt(Centre(onOff));
  Mouse(WM_MOUSEMOVE);
  Mouse(WM_LBUTTONDOWN);
  ASSERT_NE(normal, pixel()) << "pressed";
  CursorAt(POINT{Centre(onOff).x, Centre(onOff).y - 40});
  SendMessageA(status_.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, 0);
  ASSERT_EQ(1, status_.m_bDragging);
  EXPECT_EQ(normal, pixel()) << "a drag takes the press away";
  Release(POINT{Centre(onOff).x, Centre(onOff).y - 40});
  Pump();
}

// The on/off button and, while input is off, a mode button name the toggle
// by its place in the status commands, which the user-interface window runs
// for the context.
TEST_F(StatusMouse, TheOnOffButtonAsksForTheToggleByItsIndex) {
  Show();
  const POINT onOff = Centre(status_.m_btnOnOff);
  CursorAt(onOff);
  Mouse(WM_LBUTTONDOWN);
  Release(onOff);
  Pump();
  const auto context = reinterpret_cast<WPARAM>(context_);
  EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{1284, context}, {1153, 9}}), posted_);
  ASSERT_NE(nullptr, GetStatusModeHandler(static_cast<UINT_PTR>(handler_)));
  GetStatusModeHandler(static_cast<UINT_PTR>(handler_))(context_);
  EXPECT_FALSE(ImmGetOpenStatus(context_));
}

TEST_F(StatusMouse, TheCloseButtonDoesNothingWhileStoringInTheTrayIsRefused) {
  Set(420, 1);
  Show();
  EXPECT_EQ(-1, status_.m_btnClose.m_Button.nFuncNo);
  const POINT close = Centre(status_.m_btnClose);
  CursorAt(close);
  Mouse(WM_LBUTTONDOWN);
  Release(close);
  Pump();
  EXPECT_TRUE(posted_.empty());
  EXPECT_TRUE(status_.IsWindowVisible());
}

TEST_F(StatusMouse, RestingOnAModeButtonMaximisesAndLeavingReturnsTheSize) {
  Set(448, 500);
  Show();
  RECT normal{};
  status_.GetWindowRect(&normal);
  CursorAt(Centre(status_.m_btnMode[0]));
  Mouse(WM_MOUSEMOVE);
  Advance(499);
  EXPECT_EQ(0, status_.m_bMaximize);
  Advance(1);
  EXPECT_EQ(1, status_.m_bMaximize) << "after resting 500 ms";
  EXPECT_EQ(1, status_.m_bAutoMaximized);
  // At the right edge of the work area it grows to the left.
  RECT grown{};
  status_.GetWindowRect(&grown);
  EXPECT_EQ(normal.right, grown.right);
  EXPECT_LT(grown.left, normal.left);
  EXPECT_EQ(3, status_.m_nMaxState);
  SetCursorPos(10, 10);  // away from the palette
  Advance(1000);
  EXPECT_EQ(0, status_.m_bMaximize) << "back within 1,000 ms";
  EXPECT_EQ(0, status_.m_bAutoMaximized);

  // Resting on the grip or the on/off button does not maximise.
  EXPECT_EQ(0, status_.checkAutoMaximize(nullptr));
  const POINT grip = Centre(status_.m_btnGrip);
  EXPECT_EQ(0, status_.checkAutoMaximize(&grip));
  const POINT onOff = Centre(status_.m_btnOnOff);
  EXPECT_EQ(0, status_.checkAutoMaximize(&onOff));
  Set(448, -1);
  const POINT mode = Centre(status_.m_btnMode[0]);
  EXPECT_EQ(0, status_.checkAutoMaximize(&mode)) << "automatic maximising off";
}

TEST_F(StatusButtons, TheNormalSizeShowsTheStoredNumberOfButtons) {
  struct Case {
    int stored;
    int functionButtons;  // "ボタン数"
    int modes;
    int funcs;
  };
  const Case cases[] = {{7, -1, 5, 2}, {7, 1, 5, 1}, {4, -1, 4, 0}, {2, -1, 3, 0}, {20, -1, 5, 9}};
  for (const Case& c : cases) {
    PltState.nNormalButtons = c.stored;
    Set(80, c.functionButtons);
    Set(84, 34);
    Refresh();
    int modes = 0;
    int funcs = 0;
    status_.getPaletteButtonNum(&modes, &funcs);
    EXPECT_EQ(c.modes, modes) << c.stored << "/" << c.functionButtons;
    EXPECT_EQ(c.funcs, funcs) << c.stored << "/" << c.functionButtons;
  }
}

TEST_F(StatusMouse, TurningMovingAndFindingTheItemUnderAPoint) {
  Show();
  RECT across{};
  status_.GetWindowRect(&across);
  // Turned down the screen, it ends at the same stored corner.
  EXPECT_EQ(0, status_.CallUIWndProc(1, 1, 1, 0));
  EXPECT_EQ(1, PltState.nDispMode);
  RECT down{};
  status_.GetWindowRect(&down);
  EXPECT_EQ(23, down.right - down.left);
  EXPECT_EQ(across.right, down.right);
  EXPECT_EQ(across.bottom, down.bottom);
  EXPECT_GT(status_.m_btnMode[1].m_rect.top, status_.m_btnMode[0].m_rect.top) << "the buttons run downwards";
  status_.CallUIWndProc(1, 0, 1, 0);

  // Moved by its start corner; the end corner is what is stored.
  const POINT to{200, 300};
  status_.CallUIWndProc(4, 0, reinterpret_cast<LPARAM>(&to), 0);
  RECT moved{};
  status_.GetWindowRect(&moved);
  EXPECT_EQ(200, moved.left);
  EXPECT_EQ(300, moved.top);
  EXPECT_EQ(moved.right, PltState.Pos[0]) << "from the top-left corner";
  EXPECT_EQ(moved.bottom, PltState.Pos[1]);
  EXPECT_EQ(0, PltState.nAnchor);

  const POINT mode = Centre(status_.m_btnMode[0]);
  CQBButton* found = nullptr;
  EXPECT_EQ(1, status_.CallUIWndProc(21, 0, reinterpret_cast<LPARAM>(&mode), reinterpret_cast<LPARAM>(&found)));
  EXPECT_EQ(&status_.m_btnMode[0], found);
  POINT screen = mode;
  ClientToScreen(status_.m_hWnd, &screen);
  RECT r{};
  EXPECT_EQ(1, status_.CallUIWndProc(21, 1, reinterpret_cast<LPARAM>(&screen), reinterpret_cast<LPARAM>(&r)));
  EXPECT_TRUE(PtInRect(&r, screen));
  const POINT outside{-50, -50};
  EXPECT_EQ(0, status_.CallUIWndProc(21, 1, reinterpret_cast<LPARAM>(&outside), reinterpret_cast<LPARAM>(&r)));
}

TEST_F(StatusMouse, TipsOnlyForButtonsWithAFunctionAndOnlyWhenAsked) {
  Set(340, 1);
  Show();
  CursorAt(Centre(status_.m_btnFunc[0]));
  Mouse(WM_MOUSEMOVE);
  ASSERT_NE(nullptr, status_.m_pToolTip) << "function 34's button";
  EXPECT_EQ(&status_.m_btnFunc[0], status_.m_pPrevFocusBtn);
  status_.CallUIWndProc(14, 0, 0, 0);  // hiding drops the tip
  EXPECT_EQ(nullptr, status_.m_pToolTip);

  // The built-in row's buttons have no function number: no tip.
  Set(80, -1);
  status_.CallUIWndProc(14, SW_SHOWNOACTIVATE, 0, 0);
  ASSERT_EQ(-1, status_.m_btnFunc[0].m_Button.nFuncNo);
  CursorAt(Centre(status_.m_btnFunc[0]));
  Mouse(WM_MOUSEMOVE);
  EXPECT_EQ(nullptr, status_.m_pToolTip);

  // Tips switched off.
  Set(340, 0);
  CursorAt(Centre(status_.m_btnMode[0]));
  Mouse(WM_MOUSEMOVE);
  EXPECT_EQ(&status_.m_btnMode[0], status_.m_pPrevFocusBtn);
  EXPECT_EQ(nullptr, status_.m_pToolTip);
}

TEST_F(StatusMouse, ADragShowsItsOutlineUntilTheRelease) {
  Show();
  RECT before{};
  status_.GetWindowRect(&before);
  const POINT grip = Centre(status_.m_btnGrip);
  CursorAt(grip);
  Mouse(WM_LBUTTONDOWN);
  // The outline: four bands along the rectangle the palette would take,
  // moved with each step of the drag (the old one removed).
  for (const int dx : {-20, -40}) {
    CursorAt(POINT{grip.x + dx, grip.y - 30});
    SendMessageA(status_.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, 0);
    const std::vector<RECT> bands = quibwin::testing::DragBands();
    ASSERT_EQ(4u, bands.size()) << dx;
    RECT outline = bands[0];
    for (const RECT& band : bands) UnionRect(&outline, &outline, &band);
    RECT expected = before;
    OffsetRect(&expected, dx, -30);
    EXPECT_TRUE(EqualRect(&expected, &outline)) << dx;
  }
  Release(POINT{grip.x - 40, grip.y - 30});
  Pump();
  EXPECT_TRUE(quibwin::testing::DragBands().empty()) << "the release takes the outline away";
  RECT after{};
  status_.GetWindowRect(&after);
  EXPECT_EQ(before.left - 40, after.left);
  EXPECT_EQ(before.top - 30, after.top);
}

TEST_F(StatusButtons, AResizeHandleDraggedPastTheOtherEndTurnsTheRectangle) {
  struct Case {
    DWORD handle;
    int at;  // along the palette
    LONG start;
    int length;
  };
  const Case cases[] = {
      {0x20000002, 250, 100, 150}, {0x20000002, 40, 40, 60},  // the end handle before the start
      {0x20000001, 150, 150, 150}, {0x20000001, 350, 300, 50}, {0x20000001, 300, 300, 0},
      {0x20000002, 100, 100, 0},
  };
  for (const int vertical : {0, 1}) {
    status_.m_bVertical = vertical;
    status_.m_rcDown = vertical ? RECT{1000, 100, 1023, 300} : RECT{100, 700, 300, 723};
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (vertical ? "down " : "across ") << c.handle << " at " << c.at);
      POINT start{};
      int length = 0;
      int thickness = 0;
      status_.setResizePalette(c.handle, vertical ? 1010 : c.at, vertical ? c.at : 710, &start, &length, &thickness);
      EXPECT_EQ(c.start, vertical ? start.y : start.x);
      EXPECT_EQ(vertical ? 1000 : 700, vertical ? start.x : start.y) << "across it the palette stays";
      EXPECT_EQ(c.length, length);
      EXPECT_EQ(23, thickness);
    }
  }
  status_.m_bVertical = 0;
}

// What the user-interface window is sent while the test runs.
std::vector<std::pair<UINT, WPARAM>> g_ownerSent;
// The button the owner presses in a question waiting over it (0: none).
int g_ownerAnswers = 0;
LRESULT RecordingOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == 1153 && wParam != 0) g_ownerSent.push_back({message, wParam});
  if (message == WM_ENTERIDLE && wParam == quibwin::kIdleDialog && g_ownerAnswers) {
    HWND dialog = reinterpret_cast<HWND>(lParam);
    SendMessageA(GetDlgItem(dialog, g_ownerAnswers), quibwin::kButtonClick, 0, 0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(StatusMouse, TheCloseButtonAsksTheFirstTimeAndStoresThePaletteInTheTray) {
  SetWindowLongA(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingOwner));
  g_ownerSent.clear();
  Show();
  const POINT close = Centre(status_.m_btnClose);
  auto click = [&]() {
    CursorAt(close);
    Mouse(WM_LBUTTONDOWN);
    Release(close);
    Pump();
  };
  const std::vector<std::pair<UINT, WPARAM>> toTray{{1153, 4}};
  // The question is asked over the application's window (here the recording
  // owner, which answers it).
  if (LPINPUTCONTEXT input = ImmLockIMC(context_)) {
    input->hWnd = owner_;
    ImmUnlockIMC(context_);
  }
  // Declined: the palette stays.
  g_ownerAnswers = IDCANCEL;
  click();
  EXPECT_TRUE(g_ownerSent.empty());
  EXPECT_EQ(0u, lpShared_Common->dwTrayMode);
  // Agreed: the user-interface window is asked to store it.
  g_ownerAnswers = IDOK;
  click();
  EXPECT_EQ(toTray, g_ownerSent);
  // Once the tray mode is recorded nobody is asked; command 3 does the same.
  lpShared_Common->dwTrayMode = 1;
  g_ownerAnswers = IDCANCEL;
  g_ownerSent.clear();
  click();
  g_ownerAnswers = 0;
  EXPECT_EQ(toTray, g_ownerSent) << "not asked, so not declined";
  g_ownerSent.clear();
  status_.CallUIWndProc(3, 0, 0, 0);
  EXPECT_EQ(toTray, g_ownerSent);
  SetWindowLongA(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
}

TEST_F(StatusMouse, SeeThroughBackgroundsCutTheShapeAndThePlainOneGivesItBack) {
  Set(392, 2);  // skeleton
  Show();
  UpdateWindow(status_.m_hWnd);
  RECT window{};
  status_.GetWindowRect(&window);
  std::vector<RECT> region;
  ASSERT_TRUE(quibwin::testing::WindowRegion(status_.m_hWnd, &region));
  EXPECT_GT(region.size(), 1u) << "only what is drawn";
  RECT box{};
  for (const RECT& r : region) UnionRect(&box, &box, &r);
  EXPECT_GE(box.left, 0);
  EXPECT_LE(box.right, window.right - window.left);
  const POINT frame{0, (window.bottom - window.top) / 2};
  EXPECT_TRUE(std::any_of(region.begin(), region.end(), [&](const RECT& r) { return PtInRect(&r, frame); }))
      << "the frame round the palette";
  EXPECT_EQ(1, status_.m_bRgnSet);
  ASSERT_NE(nullptr, status_.m_pBackWnd);
  EXPECT_TRUE(status_.m_pBackWnd->IsWindowVisible()) << "the layer behind catches the clicks between";
  ASSERT_NE(nullptr, status_.m_pFrontWnd);

  // The transparent background has no layer in front.
  Set(392, 3);
  status_.CallUIWndProc(14, SW_SHOWNOACTIVATE, 0, 0);
  UpdateWindow(status_.m_hWnd);
  EXPECT_EQ(nullptr, status_.m_pFrontWnd);
  EXPECT_TRUE(quibwin::testing::WindowRegion(status_.m_hWnd, nullptr));

  // Plain again: the whole window, no layers.
  Set(392, 0);
  InvalidateRect(status_.m_hWnd, nullptr, 0);
  UpdateWindow(status_.m_hWnd);
  EXPECT_FALSE(quibwin::testing::WindowRegion(status_.m_hWnd, nullptr));
  EXPECT_EQ(0, status_.m_bRgnSet);
  EXPECT_EQ(nullptr, status_.m_pBackWnd);
}

// A 24-bit picture file of one colour.
std::string OneColourBmp(int width, int height, COLORREF colour) {
  const int row = (width * 3 + 3) & ~3;
  const uint32_t image = static_cast<uint32_t>(row * height);
  std::string out(54 + image, '\0');
  auto put = [&out](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  out[0] = 'B';
  out[1] = 'M';
  put(2, static_cast<uint32_t>(out.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(width), 4);
  put(22, static_cast<uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, image, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = 54 + static_cast<size_t>(y * row + x * 3);
      out[at] = static_cast<char>(GetBValue(colour));
      out[at + 1] = static_cast<char>(GetGValue(colour));
      out[at + 2] = static_cast<char>(GetRValue(colour));
    }
  }
  return out;
}

TEST_F(StatusButtons, TheImageBackgroundTakesThePictureOfTheButtonSize) {
  quibtest::TempDir dir;
  const std::string normal = dir.File("normal.bmp");
  const std::string detailed = dir.File("detailed.bmp");
  quibtest::WriteText(normal, OneColourBmp(2, 2, RGB(200, 0, 0)));
  quibtest::WriteText(detailed, OneColourBmp(2, 2, RGB(0, 0, 200)));
  char* block = reinterpret_cast<char*>(lpShared);
  SetUIFileManager(mng(), 0);
  HDC screen = GetDC(nullptr);
  struct Case {
    int background;
    const char* path;  // the picture of the size
    int detailed;
    COLORREF corner;  // kGradation or CLR_INVALID: none
  };
  constexpr COLORREF kGradation = 0x1000000;
  const Case cases[] = {
      {4, normal.c_str(), 0, RGB(200, 0, 0)},
      {4, detailed.c_str(), 1, RGB(0, 0, 200)},
      {4, "/nonexistent/picture.bmp", 0, kGradation},  // unreadable: the gradation
      {1, normal.c_str(), 0, kGradation},
      {0, normal.c_str(), 0, CLR_INVALID},
  };
  for (const Case& c : cases) {
    Set(392, c.background);
    std::memset(block + 2596, 0, 2 * 264);
    std::strcpy(block + (c.detailed ? 2860 : 2596), c.path);
    status_.m_bLargeFont = c.detailed;
    HBITMAP picture = status_.CreatePaletteBackground(screen, 6, 4);
    if (c.corner == CLR_INVALID) {
      EXPECT_EQ(nullptr, picture) << c.background;
      continue;
    }
    ASSERT_NE(nullptr, picture) << c.background << " " << c.path;
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, picture);
    const COLORREF corner = GetPixel(memory, 5, 3);
    if (c.corner == kGradation) {
      EXPECT_NE(RGB(200, 0, 0), corner) << c.path;
    } else {
      EXPECT_EQ(c.corner, corner) << c.path;
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
  }
  status_.m_bLargeFont = 0;
  ReleaseDC(nullptr, screen);
  SetUIFileManager(nullptr, 0);
}

TEST_F(StatusMouse, DockingGoesThroughTheTaskBarManagerAndTurnsWithThePalette) {
  lpShared_Common->bToolBar = 1;
  Show();
  RECT floating{};
  status_.GetWindowRect(&floating);
  POINT bottom{500, 730};
  RECT r{};
  {
    // A tray manager that refuses the bar: the palette stays afloat and is
    // laid out so.
    quibtest::TrayManagerWindow refusing;
    refusing.Serve();
    Tray().bPltInTray = 0;
    EXPECT_EQ(0, status_.CallUIWndProc(5, 1, reinterpret_cast<LPARAM>(&bottom), 0));
    EXPECT_EQ(0, status_.m_bAppBar);
    EXPECT_EQ(0, PltState.bTaskbar);
    EXPECT_EQ(1, status_.m_btnClose.m_bShow);
    status_.GetWindowRect(&r);
    EXPECT_TRUE(EqualRect(&floating, &r));
  }
  tray_testing::Reset();

  // Without a tray manager the bar lies along the edge toward the point:
  // the side buttons go and the items gather at the end of the bar.
  EXPECT_EQ(1, status_.CallUIWndProc(5, 1, reinterpret_cast<LPARAM>(&bottom), 0));
  EXPECT_EQ(1, status_.m_bAppBar);
  EXPECT_EQ(1, PltState.bTaskbar);
  EXPECT_EQ(3, PltState.nTaskbarPos);
  status_.GetWindowRect(&r);
  const RECT bar{0, 715, 1024, 738};
  EXPECT_TRUE(EqualRect(&bar, &r)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  EXPECT_EQ(0, status_.m_btnClose.m_bShow);
  EXPECT_EQ(0, status_.m_btnResizeEnd.m_bShow);
  EXPECT_GT(status_.m_btnGrip.m_rect.left, 512);
  UpdateWindow(status_.m_hWnd);  // paints the docked border

  // Turned, a docked palette goes to the neighbouring edge.
  struct Turn {
    int edge;
    int vertical;
    int after;
  };
  const Turn turns[] = {{1, 1, 2}, {3, 1, 0}, {0, 0, 1}, {2, 0, 3}, {0, 1, 0}, {3, 0, 3}};
  for (const Turn& t : turns) {
    PltState.nTaskbarPos = t.edge;
    status_.CallUIWndProc(1, static_cast<UINT>(t.vertical), 1, 0);
    EXPECT_EQ(t.after, PltState.nTaskbarPos) << t.edge << " " << t.vertical;
    status_.GetWindowRect(&r);
    const LONG at[4] = {r.left, r.top, 1024 - r.right, 738 - r.bottom};
    EXPECT_EQ(0, at[t.after]) << t.edge << " " << t.vertical;
    EXPECT_EQ(23, t.after % 2 ? r.bottom - r.top : r.right - r.left) << t.edge << " " << t.vertical;
  }

  // Dragged about, the bar stays docked (without a tray manager at the
  // stored edge) and the outline goes with the release.
  const POINT grip = Centre(status_.m_btnGrip);
  CursorAt(grip);
  Mouse(WM_LBUTTONDOWN);
  POINT to = grip;
  ClientToScreen(status_.m_hWnd, &to);
  to = POINT{1000 - to.x + grip.x, 400 - to.y + grip.y};  // (1000, 400) on the screen
  CursorAt(to);
  SendMessageA(status_.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, 0);
  Release(to);
  EXPECT_TRUE(quibwin::testing::DragBands().empty());
  EXPECT_EQ(1, status_.m_bAppBar);
  status_.GetWindowRect(&r);
  EXPECT_EQ(738, r.bottom);
  EXPECT_EQ(23, r.bottom - r.top);

  // Undocked: afloat again.
  EXPECT_EQ(1, status_.CallUIWndProc(5, 0, 0, 0));
  EXPECT_EQ(0, status_.m_bAppBar);
  EXPECT_EQ(0, PltState.bTaskbar);
  EXPECT_EQ(1, status_.m_btnClose.m_bShow);
  tray_testing::Reset();
}

TEST_F(StatusMouse, AStoredDockedSettingDocksThePaletteWhenItShows) {
  lpShared_Common->bToolBar = 1;
  PltState.bTaskbar = 1;
  PltState.nTaskbarPos = 1;
  Show();
  EXPECT_EQ(1, status_.m_bAppBar);
  RECT r{};
  status_.GetWindowRect(&r);
  const RECT top{0, 0, 1024, 23};
  EXPECT_TRUE(EqualRect(&top, &r)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  EXPECT_EQ(0, status_.m_btnClose.m_bShow);
  // Without docking the setting is only kept.
  status_.CallUIWndProc(5, 0, 0, 0);
  lpShared_Common->bToolBar = 0;
  PltState.bTaskbar = 1;
  status_.CallUIWndProc(14, SW_SHOWNOACTIVATE, 0, 0);
  EXPECT_EQ(0, status_.m_bAppBar);
  tray_testing::Reset();
}

TEST_F(StatusMouse, TheOneLineFormSharesTheBarWithTheGuideSplitWhereDragged) {
  lpShared_Common->bToolBar = 1;
  lpShared->nKeyboardType = -1;
  PltState.bTaskbar = PltState.bGuideTaskbar = PltState.bOneLine = 1;
  PltState.nTaskbarPos = PltState.nGuideTaskbarPos = 3;
  PltState.GuidePos[0] = PltState.GuidePos[1] = static_cast<INT>(kPalettePosUnset);
  PltState.nGuideSize = -1;
  Show();
  CFuncKeyGuide guide;
  guide.CallUIWndProc(0, 0, 0, 0);
  ASSERT_NE(nullptr, guide.Create(nullptr, owner_, nullptr, 0x88800000, nullptr, 0, 0x80));
  guide.CallUIWndProc(20, 0, reinterpret_cast<LPARAM>(&status_), 0);
  status_.CallUIWndProc(20, 0, reinterpret_cast<LPARAM>(&guide), 0);
  CUIPalWnd::TBManager().SetStatus(&status_);
  CUIPalWnd::TBManager().SetFKGuide(&guide);
  CUIPalWnd::TBManager().MoveEineLine(3);
  status_.CallUIWndProc(16, 1, 0, 0);
  ASSERT_EQ(1, status_.CallUIWndProc(13, 0, 0, 0)) << "one line";
  EXPECT_GT(status_.CallUIWndProc(12, 3, 0, 0), 0) << "room left for the guide";

  // The split lies where the guide ends; dragged, both parts follow.
  RECT g{};
  guide.GetWindowRect(&g);
  POINT split{g.right, (g.top + g.bottom) / 2};
  ScreenToClient(status_.m_hWnd, &split);
  EXPECT_TRUE(status_.ptOnSplitter(split));
  EXPECT_FALSE(status_.ptOnSplitter(POINT{split.x + 100, split.y}));
  const int pos = g.right + 40;
  EXPECT_EQ(1, status_.moveSplit(pos));
  EXPECT_EQ(pos, status_.m_nSplitPos);
  guide.GetWindowRect(&g);
  EXPECT_EQ(pos, g.right);
  EXPECT_GE(status_.m_rcWindow.left, pos) << "the palette's part begins after the split";
  // A split that leaves the palette less than its mode row comes back.
  EXPECT_EQ(1, status_.moveSplit(1020));
  EXPECT_LT(status_.m_nSplitPos, 1020 - status_.m_nModePaletteSize);

  // Undocked, the form ends.
  status_.CallUIWndProc(5, 0, 0, 0);
  EXPECT_EQ(0, status_.CallUIWndProc(13, 0, 0, 0));
  status_.CallUIWndProc(20, 0, 0, 0);
  guide.CallUIWndProc(20, 0, 0, 0);
  guide.DestroyWindow();
  tray_testing::Reset();
  task_bar_testing::Reset();
}

TEST_F(StatusMouse, TheOneLineLengths) {
  Show();
  EXPECT_EQ(0, status_.CallUIWndProc(12, 3, 0, 0)) << "afloat: no room for a guide";
  EXPECT_EQ(0, status_.CallUIWndProc(11, 100, 0, 0));
  EXPECT_EQ(0, status_.CallUIWndProc(13, 0, 0, 0)) << "no guide, no one-line form";
  // Docked: the guide's length before a split; a split that leaves the
  // palette too little room answers the last length again.
  status_.m_bAppBar = 1;
  const LONG end = status_.m_btnFunc[1].m_rect.right;
  const int fits = status_.setEineLineSize(end - 400);
  EXPECT_GT(fits, 0);
  EXPECT_EQ(fits, status_.setEineLineSize(end - 1));
  status_.m_bAppBar = 0;
}

}  // namespace
