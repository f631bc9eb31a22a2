// The palettes' buttons (sizes from their table rows, showing and hiding,
// hit tests, clicks and the function-key labels) and the tab control
// (layout, painting of the current tab and the change notification).
#include "ui/qb_button.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "support/offscreen_canvas.h"
#include "ui/my_tab_ctrl.h"
#include "ui/func_key_guide.h"
#include "ui/status_wnd.h"

namespace quibres {
struct Table;
extern const Table kTestFixture;
}  // namespace quibres

namespace {

std::vector<std::vector<LONG_PTR>> g_seen;

// Each message seen: the window, the message and its two arguments.
LRESULT Palette(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kMsgPaletteRequest || m == kMsgPaletteRunFunc || m == kMsgPaletteHandler || m == kMsgTabChanged) {
    g_seen.push_back({reinterpret_cast<LONG_PTR>(h), static_cast<LONG_PTR>(m), static_cast<LONG_PTR>(w), l});
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class Buttons : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    g_seen.clear();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Palette;
    wc.cbWndExtra = 40;
    wc.lpszClassName = "QuibTestPalette";
    ASSERT_NE(0, RegisterClassExA(&wc));
    palette_ = CreateWindowExA(0, "QuibTestPalette", "", WS_POPUP, 100, 100, 300, 40, nullptr, nullptr, nullptr,
                               nullptr);
    ui_ = CreateWindowExA(0, "QuibTestPalette", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    quibwin::testing::SetResources(nullptr);
    DestroyWindow(palette_);
    DestroyWindow(ui_);
    UnregisterClassA("QuibTestPalette", nullptr);
  }
  std::vector<std::vector<LONG_PTR>> Seen() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    std::vector<std::vector<LONG_PTR>> out;
    out.swap(g_seen);
    return out;
  }
  HWND palette_ = nullptr;
  HWND ui_ = nullptr;  // the user-interface window owning palette_ where a test says so
};

// The library's own pictures of the palette tables: each a mask-and-image
// strip whose cell is the size its row gives, so the face shows it whole.
TEST_F(Buttons, TheLibraryPicturesFitTheirRows) {
  std::vector<const tag_QBBUTTON*> rows = {&CUIState::m_satbMode[0], &CUIState::m_satbResize[0]};
  for (const tag_QBBUTTON& row : CFuncKeyGuide::m_satbFkg) rows.push_back(&row);
  const HINSTANCE library = reinterpret_cast<HINSTANCE>(0x1000);
  for (const tag_QBBUTTON* row : rows) {
    HBITMAP picture = LoadBitmapA(library, row->pszBitmap);
    ASSERT_NE(nullptr, picture) << row->pszBitmap;
    BITMAP info{};
    GetObject(picture, sizeof info, &info);
    EXPECT_EQ(2 * row->nWidth, info.bmWidth) << row->pszBitmap;
    EXPECT_EQ(row->nHeight, info.bmHeight) << row->pszBitmap;
    DeleteObject(picture);
  }
}

TEST_F(Buttons, SizesFromTheirRows) {
  CQBButtonFunc b;
  b.Init();
  EXPECT_EQ(0, b.SetQBButton(&CUIState::m_satbFunc[0])) << "a null bitmap name hides it";
  RECT r{};
  b.GetRect(&r);
  EXPECT_EQ(21, r.right);
  EXPECT_EQ(19, r.bottom);
  b.SetDetailSize(1);
  EXPECT_EQ(29, b.GetWidth());
  EXPECT_EQ(27, b.GetHeight());
  b.SetDetailSize(0);
  b.SetVertical(1);
  EXPECT_EQ(19, b.GetWidth());
  EXPECT_EQ(21, b.GetHeight());

  CQBButton grip;
  EXPECT_EQ(1, grip.SetQBButton(&CUIState::m_satbGrip[0])) << "\"\" shows it";
  const POINT inside{3, 3};
  EXPECT_EQ(0, grip.PtInRect(&inside)) << "never placed";
  const RECT at{0, 0, 9, 19};
  grip.SetRect(&at, 1);
  EXPECT_EQ(1, grip.PtInRect(&inside));
  grip.Validate(0);
  EXPECT_EQ(0, grip.ShowButton(1));
  EXPECT_EQ(0, grip.m_bShow) << "an invalid button stays hidden";
  EXPECT_EQ(0, grip.PtInRect(&inside));

  CQBButtonResize resize;
  resize.Init();
  resize.SetQBButton(&CUIState::m_satbResize[0]);
  resize.SetVertical(1);
  LPCSTR cursor = nullptr;
  resize.GetCursorID(&cursor);
  EXPECT_EQ(MAKEINTRESOURCEA(32645), cursor);
  CQBButtonOnOff onOff;
  EXPECT_EQ(0, onOff.PtInRect(nullptr));
  onOff.GetCursorID(&cursor);
  EXPECT_EQ(MAKEINTRESOURCEA(201), cursor);
}

// A click goes to the user-interface window that owns the palette (the
// palette itself does nothing with it), with the button's place on the
// screen from the palette's client area.
TEST_F(Buttons, ClicksReachTheUserInterfaceWindow) {
  SetWindowLongA(palette_, UIWND_WORD_OWNER, reinterpret_cast<LONG_PTR>(ui_));
  tag_QBBUTTON disabled = CUIState::m_satbFunc[0];
  disabled.nFuncNo = 40;
  disabled.fDisable = 1;
  CQBButtonFunc func;
  func.SetQBButton(&disabled);
  EXPECT_EQ(0, func.Event(palette_)) << "a disabled look without a handler";
  disabled.fDisable = 0;
  func.SetQBButton(&disabled);
  EXPECT_EQ(1, func.Event(palette_));

  tag_QBBUTTON onOffRow = CUIState::m_satbOnOff[0];
  onOffRow.fDisable = 1;
  CQBButtonOnOff onOff;
  onOff.SetQBButton(&onOffRow);
  EXPECT_EQ(1, onOff.Event(palette_)) << "the on/off handler still toggles";

  CQBButton mode;
  mode.SetQBButton(&CUIState::m_satbMode[0]);
  const RECT at{10, 5, 29, 24};
  mode.SetRect(&at, 1);
  EXPECT_EQ(1, mode.Event(palette_, 7));
  // The menu request is sent at once; the others were posted.
  const auto seen = Seen();
  ASSERT_EQ(3u, seen.size());
  const auto ui = reinterpret_cast<LONG_PTR>(ui_);
  EXPECT_EQ((std::vector<LONG_PTR>{ui, kMsgPaletteRequest, 1}), std::vector<LONG_PTR>(seen[0].begin(), seen[0].end() - 1))
      << "a menu request";
  EXPECT_EQ((std::vector<LONG_PTR>{ui, kMsgPaletteRunFunc, 40, 0}), seen[1]);
  EXPECT_EQ((std::vector<LONG_PTR>{ui, kMsgPaletteRequest, 9, 0}), seen[2]);
  const auto* request = reinterpret_cast<const QBBUTTONMENUREQ*>(seen[0][3]);
  EXPECT_EQ(2, request->nMenuNo);
  const RECT& sent = *request->pRect;
  EXPECT_EQ((std::vector<LONG>{110, 105, 129, 124}), (std::vector<LONG>{sent.left, sent.top, sent.right, sent.bottom}))
      << "in screen coordinates";
  EXPECT_EQ(1, request->nOne);
  EXPECT_EQ(7, request->nParam);

  // A palette no user-interface window owns has no-one to tell.
  SetWindowLongA(palette_, UIWND_WORD_OWNER, 0);
  EXPECT_EQ(1, mode.Event(palette_, 7));
  EXPECT_EQ(1, func.Event(palette_));
  EXPECT_TRUE(Seen().empty());
}

// The on/off button asks for the navigation tip after its toggle unless
// the common block's flag holds the tip back; without a common block the
// tip is asked for.
TEST_F(Buttons, TheOnOffButtonAsksForTheNavigationTipUnlessTheCommonBlockHoldsItBack) {
  SetWindowLongA(palette_, UIWND_WORD_OWNER, reinterpret_cast<LONG_PTR>(ui_));
  const auto common = std::make_unique<tag_Shared_CommonData>();
  struct Case {
    tag_Shared_CommonData* block;
    DWORD heldBack;
    bool tip;
  };
  const auto ui = reinterpret_cast<LONG_PTR>(ui_);
  for (const Case c : {Case{common.get(), 0, true}, Case{common.get(), 1, false}, Case{nullptr, 0, true}}) {
    common->bNoOnOffNaviTip = c.heldBack;
    lpShared_Common = c.block;
    CQBButtonOnOff onOff;
    onOff.SetQBButton(&CUIState::m_satbOnOff[0]);
    EXPECT_EQ(1, onOff.Event(palette_)) << c.heldBack;
    const auto seen = Seen();
    lpShared_Common = nullptr;
    EXPECT_EQ(c.tip ? 1u : 0u, seen.size()) << c.heldBack;
    if (c.tip && seen.size() == 1) {
      EXPECT_EQ((std::vector<LONG_PTR>{ui, kMsgPaletteRequest, 9, 0}), seen[0]);
    }
  }
}

TEST_F(Buttons, AFunctionKeyLabelThatDoesNotFitIsCutShort) {
  quibwin::testing::SetResources(&quibres::kTestFixture);
  CQBButton::m_hInstance = reinterpret_cast<HINSTANCE>(1);
  quibtest::Canvas canvas(200, 40);
  HDC memory = CreateCompatibleDC(canvas.dc);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  struct Case {
    int function;
    int width;
    int cut;
  };
  for (const Case c : {Case{9, 80, 0}, Case{8, 40, 1}}) {
    canvas.Clear();
    tag_QBBUTTON row = CFuncKeyGuide::m_satbFkg[0];
    row.nFuncNo = c.function;
    row.pszBitmap = "";
    CQBButtonFkg key;
    key.Init();
    key.SetQBButton(&row);
    const RECT at{0, 0, c.width, 21};
    key.SetRect(&at, 1);
    EXPECT_EQ(1, key.Draw(0, canvas.dc, memory, 0, nullptr, face, 0, 1, nullptr, nullptr));
    EXPECT_EQ(c.cut, key.m_bLabelCut) << c.function;
    // The label's pixels stay inside the button.
    bool outside = false, inside = false;
    const COLORREF text = RGB(0, 0, 0);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (canvas.At(x, y) != text) continue;
        (x < c.width && y < 21 ? inside : outside) = true;
      }
    }
    EXPECT_TRUE(inside) << c.function;
    EXPECT_FALSE(outside) << c.function;
  }
  DeleteDC(memory);
  CQBButton::m_hInstance = nullptr;
}

TEST_F(Buttons, TabsShareTheRowAndReportAChange) {
  CMyTabCtrl tabs(reinterpret_cast<HINSTANCE>(1));
  const RECT at{0, 0, 300, 30};
  ASSERT_NE(nullptr, tabs.Create(palette_, &at, 3));
  EXPECT_EQ(1, tabs.SetItemName(0, "A"));
  EXPECT_EQ(1, tabs.SetItemName(1, "Longer name"));
  EXPECT_EQ(1, tabs.SetItemName(2, "\x82\xa0\x82\xa0"));
  EXPECT_EQ(0, tabs.SetItemName(3, "x"));
  int extra[3];
  for (int i = 0; i < 3; ++i) {
    const RECT& r = tabs.m_Tabs[i].rect;
    extra[i] = r.right - r.left - tabs.m_Tabs[i].width - 1;
  }
  EXPECT_EQ(extra[0], extra[1]) << "the same extra width for each";
  EXPECT_EQ(5, tabs.m_Tabs[0].rect.left);
  EXPECT_EQ(300 - 5, tabs.m_Tabs[2].rect.right);
  EXPECT_EQ(tabs.m_Tabs[0].rect.right + 1, tabs.m_Tabs[1].rect.left);

  ShowWindow(palette_, SW_SHOWNOACTIVATE);
  ShowWindow(tabs.m_hWnd, SW_SHOWNOACTIVATE);
  EXPECT_EQ(-1, tabs.SetCurrent(1));
  EXPECT_EQ(1, tabs.SetCurrent(1));
  auto seen = Seen();
  ASSERT_EQ(1u, seen.size()) << "the current tab again sends nothing";
  EXPECT_EQ((std::vector<LONG_PTR>{reinterpret_cast<LONG_PTR>(palette_), kMsgTabChanged, 1,
                                   reinterpret_cast<LONG_PTR>(tabs.m_hWnd)}),
            seen[0]);

  // A press on the third tab through the cursor message.
  const RECT& third = tabs.m_Tabs[2].rect;
  quibwin::testing::Pointer(1, 1, 100 + (third.left + third.right) / 2, 100 + 15);
  quibwin::testing::Pointer(2, 1, 100 + (third.left + third.right) / 2, 100 + 15);
  seen = Seen();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(2, seen[0][2]);

  // The current tab stands 3 pixels taller, with no base line under it.
  tabs.ReDrawTabCtrl(1);
  UpdateWindow(tabs.m_hWnd);
  quibtest::Canvas canvas(300, 30);
  HDC window = GetDC(tabs.m_hWnd);
  BitBlt(canvas.dc, 0, 0, 300, 30, window, 0, 0, SRCCOPY);
  ReleaseDC(tabs.m_hWnd, window);
  const COLORREF frame = GetActiveFrameColor();
  const int midCurrent = (third.left + third.right) / 2, midOther = (tabs.m_Tabs[1].rect.left + tabs.m_Tabs[1].rect.right) / 2;
  EXPECT_EQ(frame, canvas.At(midCurrent, 2)) << "its top at 5 - 3";
  EXPECT_NE(GetInactiveFrameColor(), canvas.At(midOther, 2));
  EXPECT_EQ(GetInactiveFrameColor(), canvas.At(midOther, 5));
  EXPECT_EQ(frame, canvas.At(midOther, 29)) << "the base line under the others";
  EXPECT_NE(frame, canvas.At(midCurrent, 29)) << "none under the current tab";

  // A name longer than 31 bytes is cut on a character boundary.
  std::string wide;
  for (int i = 0; i < 20; ++i) wide += "\x82\xa0";
  tabs.SetItemName(0, wide.c_str());
  EXPECT_EQ(30u, std::strlen(tabs.m_Tabs[0].name));
}

}  // namespace
