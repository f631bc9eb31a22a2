// The guide window over the off-screen window layer: which windows a guide
// line asks for, the items under the mouse, where the window goes, the
// mouse on its buttons and cells (timers fired by the test), its menus, its
// painting, and the escape pass-throughs and picture switch beside it.
#include "ui/guide_wnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/quibce_packet.h"
#include "platform/core/app_detect.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/ui_window_fixture.h"
#include "support/offscreen_canvas.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_color.h"
#include "ui/ui_exports.h"
#include "ui/ui_extra.h"
#include "ui/ui_messages.h"
#include "ui/ui_placement.h"

namespace {

std::vector<std::pair<UINT, UINT_PTR>> g_escapes;

LRESULT RecordEscape(HIMC, UINT escape, LPVOID data) {
  g_escapes.emplace_back(escape, reinterpret_cast<UINT_PTR>(data));
  return 1;
}

struct MenuSeen {
  HWND window = nullptr;
  RECT anchor{};
  tagQBMENU* table = nullptr;
  int adjust = -1;
  RECT area{};
  int count = 0;
};
MenuSeen g_menu;

UINT_PTR RecordMenu(HWND window, const RECT* anchor, tagQBMENU* table, int adjust, const RECT* area) {
  g_menu.window = window;
  g_menu.anchor = *anchor;
  g_menu.table = table;
  g_menu.adjust = adjust;
  g_menu.area = *area;
  ++g_menu.count;
  return 0;
}

class GuideWindowTest : public quibtest::UIWindowTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(UIWindowTest::SetUp());
    GetUISize();
    savedState_ = GuideState;
    GuideState = tag_GuideState{{static_cast<INT>(kUIUnplaced), static_cast<INT>(kUIUnplaced)}, 0, 0};
    savedCommon_ = lpShared_Common;
    common_.reset(new tag_Shared_CommonData());
    lpShared_Common = common_.get();
    guide_testing::Reset();
    guide_testing::SetMenuOpener(RecordMenu);
    g_menu = MenuSeen{};
    g_escapes.clear();
    ImmSetImeEscape(RecordEscape);

    ASSERT_NO_FATAL_FAILURE(OpenUIWindow());
    LockGuideLine();
  }
  void TearDown() override {
    ImmSetImeEscape(nullptr);
    guide_testing::SetMenuOpener(nullptr);
    DestroyGuideWindow(block_);
    UIWindowTest::TearDown();
    guide_testing::Reset();
    GuideState = savedState_;
    lpShared_Common = savedCommon_;
  }

  // A code guide (kind 1 or 2) with `cells` candidate characters.
  HWND Show(DWORD kind, const std::u16string& cells = u"", DWORD selected = 0) {
    line_->dwGuideKind = kind;
    line_->dwGuideCount = static_cast<DWORD>(cells.size());
    line_->dwGuideSel = selected;
    std::memset(line_->wzGuideCells, 0, sizeof line_->wzGuideCells);
    std::memcpy(line_->wzGuideCells, cells.data(), cells.size() * sizeof(WCHAR));
    CreateGuideWindow(ui_, block_);
    // The first look at the application asks the UI window for a layout
    // below it (as a move of the application does).
    Pump();
    HWND guide = block_->hWndGuide;
    // The cells painted set how many the mouse finds.
    SetWindowLongA(guide, kGuideLongCells, static_cast<LONG_PTR>(kind == 2 ? cells.size() : 0));
    return guide;
  }
  // A screen point at client coordinates of the guide window.
  POINT At(int x, int y) const {
    POINT p{x, y};
    ClientToScreen(block_->hWndGuide, &p);
    return p;
  }
  POINT Centre(int item) const {
    const RECT r = Item(item);
    return At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  RECT Item(int item) const {
    RECT client{};
    GetClientRect(block_->hWndGuide, &client);
    const int C = kGuideCaptionHeight, cw = SysCharWidth, R = client.right, B = client.bottom;
    switch (item) {
      case kGuidePrevGroup:
        return RECT{R - 3 * C + 1, C, R - 2 * C, B};
      case kGuideNextGroup:
        return RECT{R - 2 * C + 1, C, R - C, B};
      case kGuidePin:
        return RECT{0, 0, C - 1, C - 1};
      case kGuideCaption:
        return RECT{C, 0, R - C, C - 1};
      default:
        return RECT{22 * cw + 4 * cw * (item - 1), C, 22 * cw + 4 * cw * item, B};
    }
  }
  // The mouse as the disabled window receives it.
  void Press(POINT at, UINT button = WM_LBUTTONDOWN) {
    SetCursorPos(at.x, at.y);
    SendMessageA(block_->hWndGuide, WM_SETCURSOR, reinterpret_cast<WPARAM>(block_->hWndGuide),
                 MAKELPARAM(HTCLIENT, button));
  }
  void Move(POINT at) {
    SetCursorPos(at.x, at.y);
    SendMessageA(block_->hWndGuide, WM_MOUSEMOVE, 0, 0);
  }
  void Release() { SendMessageA(block_->hWndGuide, WM_LBUTTONUP, 0, 0); }
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  int Escapes(UINT code, UINT_PTR data) const {
    int n = 0;
    for (const auto& e : g_escapes) n += e.first == code && e.second == data;
    return n;
  }
  INT GuideChanged() const {
    INT flag = 0;
    std::memcpy(&flag, reinterpret_cast<const char*>(lpShared_Common) + prof_setting::kGuideChanged, sizeof flag);
    return flag;
  }

  tag_GuideState savedState_{};
  tag_Shared_CommonData* savedCommon_ = nullptr;
  std::unique_ptr<tag_Shared_CommonData> common_;
};

TEST_F(GuideWindowTest, TheGuideKindAsksForTheGuideAndTheCommentWindows) {
  const struct {
    DWORD kind;
    int expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {8, 1}, {0x100, 2}, {0x101, 3}};
  for (const auto& c : cases) {
    line_->dwGuideKind = c.kind;
    EXPECT_EQ(c.expected, IsDispGuideIndex(context_)) << c.kind;
  }
  EXPECT_EQ(0, IsDispGuideIndex(nullptr));
}

TEST_F(GuideWindowTest, TheHitTestFindsEachItemInsideItsEdges) {
  const int C = kGuideCaptionHeight, cw = SysCharWidth;
  HWND guide = Show(2, u"亜唖娃阿哀");
  RECT client{};
  GetClientRect(guide, &client);
  const int R = client.right, B = client.bottom;
  EXPECT_EQ(72 * cw + 4, R);
  EXPECT_EQ(htWin1 + 8 + C, B);
  const struct {
    int x, y, item;
  } cases[] = {
      {0, 0, kGuidePin},
      {C - 2, C - 2, kGuidePin},
      {C - 1, 0, 0},                   // the pin ends before C - 1, the caption starts at C
      {R - C, 0, 0},                   // between the caption and the close button
      {R - C + 1, 0, kGuideClose},
      {R - 1, C - 2, kGuideClose},
      {C, C - 2, kGuideCaption},
      {5, C - 1, 0},                   // the caption's last row is no item
      {0, C, kGuideCodeKind},
      {8 * cw - 1, B - 1, kGuideCodeKind},
      {8 * cw, C, 0},
      {22 * cw, C, 1},
      {22 * cw + 4 * cw - 1, B - 1, 1},
      {22 * cw + 4 * cw, C, 2},
      {22 * cw + 4 * cw * 5 - 1, C, 5},
      {22 * cw + 4 * cw * 5, C, 0},    // past the last cell painted
      {R - 3 * C + 1, C, kGuidePrevGroup},
      {R - 2 * C, C, 0},
      {R - 2 * C + 1, C, kGuideNextGroup},
      {R - C + 1, C, kGuideMenuButton},
      {R - 1, B - 1, kGuideMenuButton},
  };
  for (const auto& c : cases) EXPECT_EQ(c.item, GuideHitTest(guide, At(c.x, c.y))) << c.x << "," << c.y;

  // Code input: no arrows, no cells; the preview only with its character.
  guide = Show(1);
  GetClientRect(guide, &client);
  const POINT preview = At(22 * cw + 2, C + 4);
  EXPECT_EQ(0, GuideHitTest(guide, preview));
  line_->dwGuideCount = 1;
  EXPECT_EQ(kGuidePreview, GuideHitTest(guide, preview));
  EXPECT_EQ(0, GuideHitTest(guide, At(client.right - 3 * C + 1, C))) << "no arrow in code input";
  EXPECT_EQ(kGuideMenuButton, GuideHitTest(guide, At(client.right - 1, C)));

  // A plain guide: the caption's buttons only.
  line_->nGuideChars = 3;
  std::memcpy(line_->wzGuideText, u"abc", 6);
  guide = Show(8);
  EXPECT_EQ(0, GuideHitTest(guide, At(0, C)));
  EXPECT_EQ(kGuidePin, GuideHitTest(guide, At(0, 0)));
}

TEST_F(GuideWindowTest, AnUnfixedWindowGoesBelowTheApplicationInsideTheWorkArea) {
  RECT work{};
  GetWorkAreaFromPoint(&work, POINT{50, 160});
  HWND guide = Show(1);
  RECT r{};
  GetWindowRect(guide, &r);
  EXPECT_EQ(50, r.left);
  EXPECT_EQ(160, r.top);
  EXPECT_TRUE(IsWindowVisible(guide));
  const LONG width = r.right - r.left;

  // An application so far right that the window would pass the right edge.
  MoveWindow(app_, work.right - 40, 60, 200, 100, FALSE);
  SetWindowLongA(guide, kGuideLongKind, 0);
  CreateGuideWindow(ui_, block_);
  GetWindowRect(guide, &r);
  EXPECT_EQ(work.right, r.right);
  EXPECT_EQ(width, r.right - r.left);

  // A window wider than the work area stays at its left edge.
  std::u16string wide(127, u'あ');
  line_->nGuideChars = 127;
  std::memcpy(line_->wzGuideText, wide.data(), wide.size() * sizeof(WCHAR));
  line_->dwGuideKind = 8;
  MoveWindow(app_, work.left + 30, 60, 200, 100, FALSE);
  CreateGuideWindow(ui_, block_);
  GetWindowRect(guide, &r);
  EXPECT_EQ(work.left, r.left);

  // The same kind on a visible window only repaints: it does not move.
  MoveWindow(app_, work.left + 300, 60, 200, 100, FALSE);
  CreateGuideWindow(ui_, block_);
  GetWindowRect(guide, &r);
  EXPECT_EQ(work.left, r.left);
}

TEST_F(GuideWindowTest, AnArrowSendsItsFunctionOnceOrRepeatsWhileHeld) {
  Show(2, u"亜唖");
  // A short click: once, at the release.
  Press(Centre(kGuideNextGroup));
  EXPECT_EQ(0, Escapes(0x820, 0x70));
  Release();
  EXPECT_EQ(1, Escapes(0x820, 0x70));

  // Held: after the first delay, then at every repeat, and at the release.
  g_escapes.clear();
  Press(Centre(kGuidePrevGroup));
  SendMessageA(block_->hWndGuide, WM_TIMER, 6, 0);
  EXPECT_EQ(1, Escapes(0x820, 0x71));
  SendMessageA(block_->hWndGuide, WM_TIMER, 7, 0);
  SendMessageA(block_->hWndGuide, WM_TIMER, 7, 0);
  EXPECT_EQ(3, Escapes(0x820, 0x71));
  Release();
  EXPECT_EQ(4, Escapes(0x820, 0x71));
  EXPECT_EQ(4u, g_escapes.size());

  // The pointer off the arrow stops the repeat and releases nothing.
  g_escapes.clear();
  Press(Centre(kGuidePrevGroup));
  Move(Centre(kGuideCaption));
  SetCursorPos(Centre(kGuideCaption).x, Centre(kGuideCaption).y);
  SendMessageA(block_->hWndGuide, WM_TIMER, 6, 0);
  Release();
  EXPECT_TRUE(g_escapes.empty());
}

TEST_F(GuideWindowTest, DraggingOverCellsSelectsEachAndCommitsOnce) {
  Show(2, u"亜唖娃阿哀");
  Press(Centre(1));
  Move(Centre(2));
  Move(Centre(3));
  Release();
  const std::vector<std::pair<UINT, UINT_PTR>> expected = {{0x82B, 0}, {0x82B, 1}, {0x82B, 2}, {0x820, 0xF5}};
  EXPECT_EQ(expected, g_escapes);

  // Leaving the cells for the caption cancels the press.
  g_escapes.clear();
  Press(Centre(4));
  Move(Centre(kGuideCaption));
  Release();
  EXPECT_EQ((std::vector<std::pair<UINT, UINT_PTR>>{{0x82B, 3}}), g_escapes);

  // Right after a palette menu the press is swallowed (still answered as
  // the window's own), and the menu flag goes once no menu is open.
  g_escapes.clear();
  bMenufl = 1;
  SetCursorPos(Centre(2).x, Centre(2).y);
  EXPECT_EQ(0, SendMessageA(block_->hWndGuide, WM_SETCURSOR, reinterpret_cast<WPARAM>(block_->hWndGuide),
                            MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
  EXPECT_TRUE(g_escapes.empty());
  EXPECT_EQ(0, bMenufl);
  EXPECT_EQ(0, GetWindowLongA(block_->hWndGuide, kGuideLongCapture));
}

TEST_F(GuideWindowTest, TheRightButtonOpensTheMenuOfTheKind) {
  Show(2, u"亜唖娃阿哀");
  info_->dwCodeKind = 1;
  Press(Centre(3), WM_RBUTTONDOWN);
  EXPECT_EQ((std::vector<std::pair<UINT, UINT_PTR>>{{0x82B, 2}}), g_escapes);
  EXPECT_EQ(0, g_menu.count) << "posted to the window";
  Pump();
  ASSERT_EQ(1, g_menu.count);
  EXPECT_EQ(GuideKigoMenu, g_menu.table);
  EXPECT_EQ(ui_, g_menu.window);
  const POINT cell = Centre(3);
  EXPECT_EQ(cell.x, g_menu.anchor.left);
  EXPECT_EQ(cell.y, g_menu.anchor.bottom);
  EXPECT_EQ(1, GuideKcodeMenu[0].fChecked) << "JIS";
  EXPECT_EQ(0, GuideKcodeMenu[1].fChecked);

  info_->dwInputState = 9;
  Press(Centre(kGuideCaption), WM_RBUTTONDOWN);
  Pump();
  EXPECT_EQ(GuideBusyuMenu, g_menu.table) << "while a radical is chosen";

  // Code input's menu, and the code-kind sub-menu alone.
  info_->dwInputState = 0;
  info_->dwCodeKind = 0;
  GuideState.bFixed = 1;
  Show(1);
  Press(Centre(kGuideCaption), WM_RBUTTONDOWN);
  Pump();
  EXPECT_EQ(GuideCodeMenu, g_menu.table);
  EXPECT_EQ(1, GuideKcodeMenu[1].fChecked) << "Shift JIS";
  EXPECT_EQ(1, GuideCodeMenu[6].fChecked) << "the fix row follows the fixed flag";
  SendMessageA(block_->hWndGuide, kMsgGuideCodeKindMenu, 0, 1);
  EXPECT_EQ(GuideKcodeMenu, g_menu.table);

  // A plain guide has no menu.
  const int opened = g_menu.count;
  Show(8);
  Press(Centre(kGuideCaption), WM_RBUTTONDOWN);
  Pump();
  SendMessageA(block_->hWndGuide, kMsgGuideMenu, 0, 0);
  EXPECT_EQ(opened, g_menu.count);
}

TEST_F(GuideWindowTest, TheMenuTablesRunTheirFunctionsAndHandlers) {
  EXPECT_EQ(8, GuideCodeMenu[0].nFunc);
  EXPECT_EQ(-1, GuideCodeMenu[1].nFunc) << "separator";
  EXPECT_EQ(GuideKcodeMenu, GuideCodeMenu[5].pSubMenu);
  EXPECT_EQ(nullptr, GuideCodeMenu[5].pfnHandler);
  EXPECT_EQ(SelMenu_GuideFixPos, GuideCodeMenu[6].pfnHandler);
  EXPECT_EQ(1, GuideCodeMenu[6].fCheckBox);
  EXPECT_EQ(180, GuideCodeMenu[8].nFunc);
  EXPECT_EQ(-2, GuideCodeMenu[9].nFunc);
  EXPECT_EQ(109, GuideKigoMenu[9].nFunc);
  EXPECT_EQ(1, GuideKigoMenu[14].nDefState) << "the palette row of the list";
  EXPECT_EQ(241, GuideBusyuMenu[9].nFunc);
  EXPECT_EQ(240, GuideBusyuMenu[10].nFunc);
  EXPECT_EQ(-2, GuideBusyuMenu[16].nFunc);
  EXPECT_EQ(-2, GuideBusyuMenu[16].nDefState);

  SelMenu_GuideJis(block_);
  SelMenu_GuideSjis(block_);
  SelMenu_GuideKuten(block_);
  EXPECT_EQ((std::vector<std::pair<UINT, UINT_PTR>>{{0x81B, 1}, {0x81B, 0}, {0x81B, 2}}), g_escapes);
}

TEST_F(GuideWindowTest, ThePinStoresTheCornerAndTheMenuRowFixesWithoutOne) {
  HWND guide = Show(1);
  RECT r{};
  GetWindowRect(guide, &r);
  Press(Centre(kGuidePin));
  Release();
  EXPECT_EQ(1, GuideState.bFixed);
  EXPECT_EQ(r.left, GuideState.Pos[0]);
  EXPECT_EQ(r.top, GuideState.Pos[1]);
  EXPECT_EQ(1, GuideChanged());
  // A fixed window that did not move reports no change as it goes.
  std::memset(common_.get(), 0, sizeof *common_);
  DestroyGuideWindow(block_);
  EXPECT_EQ(0, GuideChanged());
  EXPECT_EQ(nullptr, block_->hWndGuide);

  // The menu row fixes it and keeps no place: a new window still goes below
  // the application.
  GuideState = tag_GuideState{{static_cast<INT>(kUIUnplaced), static_cast<INT>(kUIUnplaced)}, 0, 0};
  SelMenu_GuideFixPos(block_);
  EXPECT_EQ(1, GuideState.bFixed);
  EXPECT_EQ(static_cast<INT>(kUIUnplaced), GuideState.Pos[0]);
  EXPECT_EQ(1, GuideChanged());
  guide = Show(1);
  GetWindowRect(guide, &r);
  EXPECT_EQ(50, r.left);
  EXPECT_EQ(160, r.top);

  // Fixed with a place, it opens there.
  DestroyGuideWindow(block_);
  GuideState.Pos[0] = 300;
  GuideState.Pos[1] = 250;
  guide = Show(1);
  GetWindowRect(guide, &r);
  EXPECT_EQ(300, r.left);
  EXPECT_EQ(250, r.top);
}

TEST_F(GuideWindowTest, OnlyAnUnfixedWindowFollowsTheApplication) {
  HWND guide = Show(1);
  Pump();
  MSG msg;
  // The first look remembers the application; a move asks the UI window to
  // lay the guide out again.
  SendMessageA(guide, WM_WINDOWPOSCHANGED, 0, 0);
  while (PeekMessageA(&msg, ui_, WM_IME_NOTIFY, WM_IME_NOTIFY, PM_REMOVE)) {
  }
  MoveWindow(app_, 70, 80, 200, 100, FALSE);
  SendMessageA(guide, WM_WINDOWPOSCHANGED, 0, 0);
  ASSERT_TRUE(PeekMessageA(&msg, ui_, WM_IME_NOTIFY, WM_IME_NOTIFY, PM_REMOVE));
  EXPECT_EQ(static_cast<WPARAM>(IMN_GUIDELINE), msg.wParam);
  EXPECT_EQ(0, GetWindowLongA(guide, kGuideLongKind));
  DispatchMessageA(&msg);
  RECT r{};
  GetWindowRect(guide, &r);
  EXPECT_EQ(70, r.left);
  EXPECT_EQ(180, r.top);

  GuideState.bFixed = 1;
  MoveWindow(app_, 90, 80, 200, 100, FALSE);
  SendMessageA(guide, WM_WINDOWPOSCHANGED, 0, 0);
  EXPECT_FALSE(PeekMessageA(&msg, ui_, WM_IME_NOTIFY, WM_IME_NOTIFY, PM_REMOVE)) << "a fixed window stays";
}

TEST_F(GuideWindowTest, TheSelectedCellWinsOverTheHotOne) {
  HWND guide = Show(2, u"■■■■", 2);
  SetWindowLongA(guide, kGuideLongHot, 3);  // cell 3 is index 2
  RECT client{};
  GetClientRect(guide, &client);
  quibtest::Canvas canvas(client.right, client.bottom);
  PaintGuideWindow(guide, canvas.dc);
  const COLORREF selectedBack = CUIColor::QuibColorToRGB(static_cast<QBCOL>(25));
  const COLORREF selectedText = CUIColor::QuibColorToRGB(static_cast<QBCOL>(28));
  const COLORREF hotBack = CUIColor::QuibColorToRGB(static_cast<QBCOL>(24));
  ASSERT_NE(selectedBack, hotBack);
  const RECT cell = Item(3);
  int back = 0, text = 0, hot = 0;
  for (int x = cell.left; x < cell.right; ++x) {
    for (int y = cell.top; y < cell.bottom; ++y) {
      const COLORREF c = canvas.At(x, y);
      back += c == selectedBack;
      text += c == selectedText;
      hot += c == hotBack;
    }
  }
  EXPECT_GT(back, 0);
  EXPECT_GT(text, 0);
  EXPECT_EQ(0, hot);

  // Another hot cell is marked in the hot colours.
  SetWindowLongA(guide, kGuideLongHot, 1);
  PaintGuideWindow(guide, canvas.dc);
  int hotSeen = 0;
  const RECT first = Item(1);
  for (int x = first.left; x < first.right; ++x) {
    for (int y = first.top; y < first.bottom; ++y) hotSeen += canvas.At(x, y) == hotBack;
  }
  EXPECT_GT(hotSeen, 0);
}

TEST_F(GuideWindowTest, CodeInputPaintsTheTypedCodeAndThePreview) {
  const int C = kGuideCaptionHeight, cw = SysCharWidth;
  HWND guide = Show(1);
  RECT client{};
  GetClientRect(guide, &client);
  quibtest::Canvas canvas(client.right, client.bottom);
  auto inked = [&](int left, int right) {
    int n = 0;
    const COLORREF back = GetSysColor(COLOR_MENU);
    for (int x = left; x < right; ++x) {
      for (int y = C + 4; y < client.bottom - 1; ++y) n += canvas.At(x, y) != back;
    }
    return n;
  };
  PaintGuideWindow(guide, canvas.dc);
  const int cursorOnly = inked(12 * cw + 2, 22 * cw);
  EXPECT_EQ(0, inked(22 * cw + 2, 26 * cw)) << "no preview yet";
  line_->dwGuideFlags = 2;
  line_->dwCodeTextKind = 1;
  std::memcpy(line_->wzCodeText, u"3021", 10);
  line_->dwGuideCount = 1;
  line_->wzGuideCells[0] = u'亜';
  PaintGuideWindow(guide, canvas.dc);
  EXPECT_GT(inked(12 * cw + 2, 22 * cw), cursorOnly) << "the code typed";
  EXPECT_GT(inked(22 * cw + 2, 26 * cw), 0) << "the preview character";
}

TEST_F(GuideWindowTest, EscapePassThroughs) {
  static WORD answer = 0;
  static LRESULT result = 1;
  ImmSetImeEscape([](HIMC, UINT escape, LPVOID data) -> LRESULT {
    g_escapes.emplace_back(escape, 0);
    auto* packet = static_cast<QUIBCEPACKET*>(data);
    EXPECT_EQ(0x1234, packet->wArg[0]);
    EXPECT_EQ(0, packet->wArg[1]);
    EXPECT_EQ(nullptr, packet->pArg[0]);
    packet->wArg[0] = answer;
    return result;
  });
  const struct {
    WORD left;
    LRESULT result;
    int expected;
  } cases[] = {{0xFFFF, 1, -1}, {5, 1, 5}, {5, 0, -1}};
  for (const auto& c : cases) {
    answer = c.left;
    result = c.result;
    EXPECT_EQ(c.expected, CallEscapePac(ui_, 0x830, 0xABCD1234)) << c.left;
  }
  EXPECT_EQ(3u, g_escapes.size());
  block_->hIMC = nullptr;
  EXPECT_EQ(0, CallEscapePac(ui_, 0x830, 1)) << "no context";
  EXPECT_EQ(0, CallEscapeArg(ui_, 0x830, 1));
  block_->hIMC = context_;

  // A plain value goes on only with the escapes that take one.
  ImmSetImeEscape([](HIMC, UINT escape, LPVOID data) -> LRESULT {
    g_escapes.emplace_back(escape, reinterpret_cast<UINT_PTR>(data));
    return 7;
  });
  g_escapes.clear();
  EXPECT_EQ(7, CallEscapeArg(ui_, 0x830, 42));
  EXPECT_EQ(0, CallEscapeArg(ui_, 0x850, 42));
  EXPECT_EQ(7, SendMessageA(ui_, 1159, 0x810, 3)) << "through the UI window's message";
  EXPECT_EQ((std::vector<std::pair<UINT, UINT_PTR>>{{0x830, 42}, {0x810, 3}}), g_escapes);

  // The other actions: nothing for the kinds without one.
  for (WORD kind : {2, 4, 5, 6, 11}) EXPECT_EQ(0, CallEscapeEx(ui_, kind, 1)) << kind;
  EXPECT_EQ(0, CallEscapeEx(ui_, 7, 0)) << "no caret tip: no menu";
  // Kind 8 opens the text palette at the caret tip (its menu has tests of
  // its own); in the palette's own process it opens nothing.
  fIsTpProcess = 1;
  EXPECT_EQ(0, SendMessageA(ui_, 1160, 8, 0));
  fIsTpProcess = 0;
  // Kind 3 the navigation tip: id 4 has none, so the one showing only goes.
  block_->hWndNaviTip = app_;
  EXPECT_EQ(0, CallEscapeEx(ui_, 3, 4));
  EXPECT_EQ(nullptr, block_->hWndNaviTip);
}

TEST(GuideFuncBitmap, OnlyAChangeOfTheDisplayModeSwitchesTheRows) {
  guide_testing::Reset();
  const int functions[] = {34, 180, 188, 182, 178, 65, 179, 144, 176, 157, 190,
                           191, 195, 256, 78, 105, 183, 189, 194, 257, 258, 259};
  const char* saved[22][2];
  for (int i = 0; i < 22; ++i) {
    saved[i][0] = FuncBtmp[functions[i]][0];
    saved[i][1] = FuncBtmp[functions[i]][1];
  }
  const char* marker = "MARK";
  FuncBtmp[34][0] = marker;
  UpdateFuncBitmap(1);
  EXPECT_EQ(marker, FuncBtmp[34][0]) << "high colour already";
  UpdateFuncBitmap(0);
  EXPECT_STREQ("B22_16", FuncBtmp[34][0]);
  EXPECT_STREQ("L22_16", FuncBtmp[34][1]);
  EXPECT_STREQ("B9D_ON16", FuncBtmp[157][0]);
  EXPECT_STREQ("L_MVPROOF_16", FuncBtmp[256][1]);
  EXPECT_STREQ("LDMAINTAIN_16", FuncBtmp[259][1]);
  for (int f : functions) EXPECT_NE(nullptr, std::strstr(FuncBtmp[f][0], "16")) << f;
  FuncBtmp[34][0] = marker;
  UpdateFuncBitmap(0);
  EXPECT_EQ(marker, FuncBtmp[34][0]) << "no change, no rewrite";
  UpdateFuncBitmap(1);
  EXPECT_STREQ("B22", FuncBtmp[34][0]);
  EXPECT_STREQ("L9D_ON", FuncBtmp[157][1]);
  for (int i = 0; i < 22; ++i) {
    FuncBtmp[functions[i]][0] = saved[i][0];
    FuncBtmp[functions[i]][1] = saved[i][1];
  }
  guide_testing::Reset();
}

}  // namespace
