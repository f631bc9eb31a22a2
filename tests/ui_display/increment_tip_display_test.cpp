// The incremental-candidate tip on the display (or off screen without
// one): a context's side-candidate list of twelve incremental candidates,
// left for the tip as the controller leaves it and announced by the
// engine's private notification of side candidates, gives a
// framed tip below the application's window with ten rows, each inked, and
// the counter in its footer; the end of the composition takes it away.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ce/byway_candidate_mgr.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/screen_picture.h"
#include "support/signed_context.h"
#include "ui/ime_ui_wnd.h"
#include "ui/increment_tip.h"
#include "ui/info_tips.h"
#include "ui/ui_extra.h"

namespace {

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

TEST(IncrementTipDisplay, TwelveCandidatesShowTenRowsAndTheCounter) {
  ASSERT_EQ(1, UIInit());
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = "QuibIncrementApp";
  RegisterClassExA(&wc);
  HWND application = CreateWindowExA(0, "QuibIncrementApp", "", WS_POPUP, 60, 40, 400, 60, nullptr, nullptr,
                                     nullptr, nullptr);
  ShowWindow(application, SW_SHOWNOACTIVATE);
  HWND ui = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, ui);
  CBywayCandidateMgr list;
  for (int i = 0; i < 12; ++i) {
    const std::u16string text = u"きょうの予定" + std::u16string(1, static_cast<char16_t>(u'Ａ' + i));
    list.Add(reinterpret_cast<const WCHAR*>(text.c_str()), BYWAY_INCREMENTAL, 0, 0, nullptr, 0, 0, 0);
  }
  list.SetCursorPos(2);
  HIMC context = ImmCreateContext();
  LPINPUTCONTEXT input = ImmLockIMC(context);
  input->hWnd = application;
  _tagQUIBINFO* info = quibtest::SignPrivateBlock(input);
  // As the controller leaves side candidates for the tip.
  info->bProof = 1;
  info->bByway = 1;
  info->pBywayList = &list;
  ImmUnlockIMCC(input->hPrivate);
  ImmUnlockIMC(context);
  SetWindowLongA(ui, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context));

  // The notification posts the user-interface window its information-tip
  // message.
  SendMessageA(ui, WM_IME_NOTIFY, IMN_PRIVATE, 12);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  auto* tip = dynamic_cast<CIncrementTip*>(g_pInfoTip);
  ASSERT_NE(nullptr, tip);
  ASSERT_TRUE(tip->IsWindow());
  quibtest::Settle();
  const quibtest::Picture shown = quibtest::Screen("quib_increment_tip_snapshot.png");
  RECT frame{}, client{};
  GetWindowRect(tip->m_hWnd, &frame);
  GetClientRect(tip->m_hWnd, &client);
  RECT app{};
  GetWindowRect(application, &app);
  RECT overlap{};
  EXPECT_FALSE(IntersectRect(&overlap, &frame, &app)) << "beside the application's window, not over it";
  EXPECT_EQ(10 * tip->GetRowThick() + 4 + tip->GetFooterThick(), client.bottom - client.top)
      << "ten rows of twelve candidates and the footer";
  POINT origin{0, 0};
  ClientToScreen(tip->m_hWnd, &origin);
  const uint32_t back = quibtest::Rgb(GetSysColor(COLOR_WINDOW));
  for (int k = 0; k < 10; ++k) {
    const RECT row = tip->getRowRect(k);
    std::set<uint32_t> colours;
    for (int y = row.top; y < row.bottom; ++y) {
      for (int x = row.left; x < row.right; ++x) colours.insert(shown.At(origin.x + x, origin.y + y));
    }
    EXPECT_GT(colours.size(), 2u) << "row " << k << " holds drawn text";
    if (k != 2) {
      EXPECT_TRUE(colours.count(back)) << "row " << k << " on the window's background";
    }
  }
  RECT footer{};
  ASSERT_TRUE(tip->getFooterRect(footer));
  std::set<uint32_t> counter;
  for (int y = footer.top + 2; y < footer.bottom - 2; ++y) {
    for (int x = footer.right - 30; x < footer.right - 2; ++x) counter.insert(shown.At(origin.x + x, origin.y + y));
  }
  EXPECT_GT(counter.size(), 3u) << "the counter's ink over the footer's gradient";
  EXPECT_EQ(u"3/12", tip->CounterText());
  // The frame differs from the window's background around the client.
  EXPECT_NE(back, shown.At(frame.left, frame.top + (frame.bottom - frame.top) / 2));

  SendMessageA(ui, WM_IME_ENDCOMPOSITION, 0, 0);
  EXPECT_EQ(nullptr, g_pInfoTip) << "the end of the composition takes the tip away";

  SetWindowLongA(ui, kUIWndLongContext, 0);
  input = ImmLockIMC(context);
  info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
  info->pBywayList = nullptr;
  ImmUnlockIMCC(input->hPrivate);
  ImmUnlockIMC(context);
  ImmDestroyContext(context);
  DestroyWindow(ui);
  DestroyWindow(application);
  UnregisterClassA("QuibIncrementApp", nullptr);
  UIDeInit();
}

}  // namespace
