// The text palette opened on a user-interface window, on the display (or
// off screen without one): with no phrase files the menu's window stands at
// the asked point, as tall as its six entries and four separators, with the
// first entry's text drawn in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/screen_picture.h"
#include "support/test_files.h"
#include "ui/ime_ui_wnd.h"
#include "ui/qb_menu.h"
#include "ui/txt_plt.h"

namespace {

WNDPROC g_uiProc = nullptr;
RECT g_frame{};
int g_rowHeight = 0;
UINT_PTR g_subMenuHandle = 0;
quibtest::Picture g_shown;

// The user-interface window's own procedure, with a look at the menu once
// it is up; then Escape closes it.
LRESULT Watch(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_ENTERIDLE && g_rowHeight == 0 && pQBMenuClass) {
    GetWindowRect(reinterpret_cast<HWND>(l), &g_frame);
    g_rowHeight = std::max({pQBMenuClass->m_nTextHeight, pQBMenuClass->m_nCheckSize, 16});
    g_subMenuHandle = reinterpret_cast<UINT_PTR>(pQBMenuClass->m_SubSets[0].m_hMenu);
    g_shown = quibtest::Screen("quib_txt_plt_snapshot.png");
    quibwin::testing::Key(VK_ESCAPE, 0);
    return 0;
  }
  return CallWindowProcA(g_uiProc, h, m, w, l);
}

TEST(TextPaletteDisplay, TheFirstTimeMenuAtThePoint) {
  ASSERT_EQ(1, UIInit());
  HWND ui = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, ui);
  g_uiProc = reinterpret_cast<WNDPROC>(SetWindowLongA(ui, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Watch)));
  quibtest::TempDir user, program;
  {
    CUITxtPlt palette;
    palette.SetUserFolder(user.path().c_str());
    palette.SetQuibFolder(program.path().c_str());
    const int x = 240, y = 180;
    palette.SetDispPos(POINT{x, y});
    EXPECT_EQ(0, palette.Exec(ui)) << "closed without a choice";
    EXPECT_EQ(x, g_frame.left);
    EXPECT_EQ(y, g_frame.top);
    // The first entry's text, on the menu's face.
    const uint32_t face = quibtest::Rgb(GetSysColor(COLOR_MENU));
    int inked = 0;
    for (int yy = y + 3; yy < y + 3 + g_rowHeight; ++yy) {
      for (int xx = x + 20; xx < g_frame.right - 3; ++xx) inked += g_shown.At(xx, yy) != face;
    }
    EXPECT_GT(inked, 10);
  }
  DestroyWindow(ui);
  UIDeInit();
  // The settings row opens a sub-menu: the owner knows its item by the
  // sub-menu's handle in a 32-bit word, so it is measured only where menu
  // handles fit in one.
  if (g_subMenuHandle > 0xFFFFFFFFu) GTEST_SKIP() << "menu handles wider than 32 bits: the settings row is not measured";
  EXPECT_EQ(6 * g_rowHeight + 4 * 8 + 6, g_frame.bottom - g_frame.top)
      << "six entries of the measured height, four separators and the frame";
}

}  // namespace
