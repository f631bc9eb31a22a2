// Modal dialogs from templates written in code: the procedure's
// initialisation, the controls found by id, a check box clicked, Enter and
// Escape as OK and Cancel, the owner disabled while the dialog runs, and an
// off-screen dialog that nothing answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/win/dialog_template.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/win_menu.h"
#include "platform/windows.h"
#include "support/hosted_test.h"

namespace {

constexpr int kText = 1000;
constexpr int kBox = 1001;

const quibwin::DialogControl kControls[] = {
    {"STATIC", "Ask again?", kText, 0, 10, 10, 200, 16},
    {"BUTTON", "Do not ask", kBox, quibwin::kButtonAutoCheckBox | WS_TABSTOP, 10, 30, 200, 16},
    {"BUTTON", "OK", IDOK, quibwin::kButtonDefault | WS_TABSTOP, 40, 60, 70, 22},
    {"BUTTON", "Cancel", IDCANCEL, quibwin::kButtonPush | WS_TABSTOP, 120, 60, 70, 22},
};
// The last number is the length of kControls and has to change with it.
const quibwin::DialogTemplate kTemplate = {"QUIB_TEST_DIALOG", "Question", 220, 90, kControls, 4};

// What the procedure saw, and what the owner does when the dialog waits.
struct Seen {
  int inits = 0;
  LPARAM initParam = 0;
  std::vector<int> commands;
  UINT checkedAtEnd = 2;
  bool ownerEnabled = true;
};
// Both variables are global because the window and dialog procedures are plain functions that
// can't carry captured state.
Seen g_seen;
std::function<void(HWND)> g_onIdle;

// Records what arrives and ends the dialog on OK or Cancel. The number passed to EndDialog, 10 or
// 20, is what DialogBoxParamA returns, so the tests can tell the two apart.
INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      ++g_seen.inits;
      g_seen.initParam = lParam;
      CheckDlgButton(dialog, kBox, BST_CHECKED);
      return 1;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      g_seen.commands.push_back(id);
      if (id == IDOK || id == IDCANCEL) {
        // Read before EndDialog, while the check box surely still exists.
        g_seen.checkedAtEnd = IsDlgButtonChecked(dialog, kBox);
        EndDialog(dialog, id == IDOK ? 10 : 20);
        return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// WM_ENTERIDLE reaches the owner once the dialog has no messages left, with the dialog's handle in
// lParam. That is the tests' way in: Run doesn't return until the dialog ends, so their actions
// have to happen from here.
LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE && wParam == quibwin::kIdleDialog) {
    g_seen.ownerEnabled = IsWindowEnabled(window) != 0;
    if (g_onIdle) {
      // The action is taken out and the global cleared before it runs, so it happens once even if
      // the dialog goes idle again. The assignment is needed because a moved-from std::function
      // may still hold something.
      auto act = std::move(g_onIdle);
      g_onIdle = nullptr;
      act(reinterpret_cast<HWND>(lParam));
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class WinDialog : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    quibwin::RegisterDialogTemplate(&kTemplate);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "QuibDialogOwner";
    RegisterClassExA(&wc);
    owner_ = CreateWindowExA(0, "QuibDialogOwner", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
    // Reset after the owner is created, so each test starts from the default values.
    g_seen = Seen{};
  }
  void TearDown() override {
    g_onIdle = nullptr;
    // The window goes before its class, since a class with open windows can't be unregistered.
    DestroyWindow(owner_);
    UnregisterClassA("QuibDialogOwner", nullptr);
  }
  // The 77 arrives as the lParam of WM_INITDIALOG. The call returns only when the dialog has
  // ended.
  INT_PTR Run() { return DialogBoxParamA(nullptr, "QUIB_TEST_DIALOG", owner_, Procedure, 77); }

  HWND owner_ = nullptr;
};

TEST_F(WinDialog, TheControlsAnswerAndEnterIsOk) {
  HWND seenDialog = nullptr;
  g_onIdle = [&](HWND dialog) {
    seenDialog = dialog;
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, kBox)) << "checked by the initialisation";
    ASSERT_NE(nullptr, GetDlgItem(dialog, kText));
    EXPECT_EQ(nullptr, GetDlgItem(dialog, 4711));
    EXPECT_TRUE(SetDlgItemTextA(dialog, kText, "Changed"));
    // A click on the check box (press and release inside it) unticks it.
    HWND box = GetDlgItem(dialog, kBox);
    // SendMessageA returns after the click is handled, so the box is unticked and its command
    // recorded before Enter is even queued. This fixes the order kBox, IDOK checked below.
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    PostMessage(dialog, WM_KEYDOWN, VK_RETURN, 0);
  };
  EXPECT_EQ(10, Run());
  EXPECT_EQ(1, g_seen.inits);
  EXPECT_EQ(77, g_seen.initParam);
  EXPECT_FALSE(g_seen.ownerEnabled) << "the owner waits while the dialog runs";
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(BST_UNCHECKED, g_seen.checkedAtEnd);
  EXPECT_EQ((std::vector<int>{kBox, IDOK}), g_seen.commands);
  EXPECT_FALSE(IsWindow(seenDialog)) << "gone after the run";
}

TEST_F(WinDialog, EscapeAndClosingCancel) {
  // Escape and WM_CLOSE take different ways in but must both reach the procedure as IDCANCEL,
  // giving 20.
  for (UINT how : {static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_CLOSE)}) {
    g_seen = Seen{};
    g_onIdle = [how](HWND dialog) {
      // A press that leaves the button before its release clicks nothing.
      HWND ok = GetDlgItem(dialog, IDOK);
      SendMessageA(ok, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
      // x = 500 is far outside the button, which is 70 wide. If this release counted as a click,
      // IDOK would appear in the commands and Run would return 10.
      SendMessageA(ok, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
      PostMessage(dialog, how, how == WM_KEYDOWN ? VK_ESCAPE : 0, 0);
    };
    EXPECT_EQ(20, Run()) << how;
    EXPECT_EQ((std::vector<int>{IDCANCEL}), g_seen.commands) << how;
    EXPECT_EQ(BST_CHECKED, g_seen.checkedAtEnd);
  }
}

TEST_F(WinDialog, UnknownOrUnansweredDialogs) {
  // Without a known template or a procedure the call fails before anything is initialised, which
  // is why inits stays 0.
  EXPECT_EQ(-1, DialogBoxParamA(nullptr, "NO_SUCH_DIALOG", owner_, Procedure, 0));
  EXPECT_EQ(-1, DialogBoxParamA(nullptr, "QUIB_TEST_DIALOG", owner_, nullptr, 0));
  EXPECT_EQ(0, g_seen.inits);
  // Off screen nothing else can answer: the dialog ends unanswered.
  EXPECT_EQ(0, Run());
  // No idle action is set, so nothing ends the dialog. It was initialised all the same, and its
  // result of 0 differs from both 10 and 20.
  EXPECT_EQ(1, g_seen.inits);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_FALSE(EndDialog(owner_, 1)) << "not a running dialog";
}

}  // namespace
