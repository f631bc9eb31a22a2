// The library's two notices run as modal dialogs over an owner that answers
// them when they wait: what each answer keeps in the common block and the
// tray state, and where the tray notice goes.
#include "ui/library_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/shared_data.h"
#include "platform/core/win/dialog_template.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/win_menu.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "ui/tray_icon.h"
#include "ui/ui_placement.h"

namespace {

std::function<void(HWND)> g_answer;
RECT g_dialogRect{};

LRESULT AnsweringOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE && wParam == quibwin::kIdleDialog && g_answer) {
    HWND dialog = reinterpret_cast<HWND>(lParam);
    GetWindowRect(dialog, &g_dialogRect);
    auto answer = std::move(g_answer);
    g_answer = nullptr;
    answer(dialog);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Ticks the box (or not) and presses a button.
std::function<void(HWND)> Press(int button, bool tick) {
  return [button, tick](HWND dialog) {
    if (tick) SendMessageA(GetDlgItem(dialog, kDialogDontAskBox), quibwin::kButtonClick, 0, 0);
    SendMessageA(GetDlgItem(dialog, button), quibwin::kButtonClick, 0, 0);
  };
}

class LibraryDialogs : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    kept_ = lpShared_Common;
    lpShared_Common = reinterpret_cast<tag_Shared_CommonData*>(common_.data());
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = AnsweringOwner;
    wc.lpszClassName = "QuibAnsweringOwner";
    RegisterClassExA(&wc);
    owner_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
    tray_testing::Reset();
  }
  void TearDown() override {
    g_answer = nullptr;
    DestroyWindow(owner_);
    UnregisterClassA("QuibAnsweringOwner", nullptr);
    lpShared_Common = kept_;
    tray_testing::Reset();
  }

  std::vector<BYTE> common_ = std::vector<BYTE>(sizeof(tag_Shared_CommonData), 0);
  tag_Shared_CommonData* kept_ = nullptr;
  HWND owner_ = nullptr;
};

TEST_F(LibraryDialogs, TheDefaultImeQuestionKeepsOnlyItsTwoFlags) {
  struct Case {
    int button;
    bool tick;
    DWORD askAgain;
  };
  const Case cases[] = {
      {IDOK, false, 1},
      {IDOK, true, 0},
      {IDCANCEL, true, 0},  // Cancel with the box ticked also stops the asking
      {IDCANCEL, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + (c.tick ? " ticked" : ""));
    lpShared_Common->bDispDefIME = 7;
    lpShared_Common->bDispDefIMEChanged = 0;
    g_answer = Press(c.button, c.tick);
    EXPECT_EQ(1, OpenDefIMEDialog(nullptr, owner_)) << "the dialog ran";
    EXPECT_EQ(c.askAgain, lpShared_Common->bDispDefIME);
    EXPECT_EQ(1u, lpShared_Common->bDispDefIMEChanged);
  }
  // Unanswered (nothing else can answer off screen): the flags stay.
  lpShared_Common->bDispDefIME = 7;
  lpShared_Common->bDispDefIMEChanged = 0;
  EXPECT_EQ(1, OpenDefIMEDialog(nullptr, owner_));
  EXPECT_EQ(7u, lpShared_Common->bDispDefIME);
  EXPECT_EQ(0u, lpShared_Common->bDispDefIMEChanged);
}

TEST_F(LibraryDialogs, TheTrayNoticeOpensAtThePointAndKeepsTheBox) {
  RECT work{};
  GetWorkArea(&work);
  POINT at{work.left + 40, work.top + 30};
  g_answer = Press(IDOK, true);
  EXPECT_EQ(1, OpenTrayCheckDialog(nullptr, owner_, &at));
  EXPECT_EQ(at.x, g_dialogRect.left);
  EXPECT_EQ(at.y, g_dialogRect.top);
  EXPECT_EQ(1, Tray().bTrayMsgOff);

  // Past the work area's corner it is moved back onto it, at its size.
  POINT corner{work.right - 5, work.bottom - 5};
  g_answer = Press(IDCANCEL, false);
  EXPECT_EQ(0, OpenTrayCheckDialog(nullptr, owner_, &corner));
  EXPECT_EQ(work.right, g_dialogRect.right);
  EXPECT_EQ(work.bottom, g_dialogRect.bottom);
  EXPECT_EQ(0, Tray().bTrayMsgOff) << "the box is read on every answer";

  // Without an owner window there is nothing to ask over.
  EXPECT_EQ(1, OpenTrayCheckDialog(nullptr, nullptr, &at));
}

}  // namespace
