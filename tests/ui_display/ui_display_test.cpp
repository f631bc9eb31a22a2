// A window of the user interface as a program sees it, run by ctest under
// a virtual X server and again without a display: a window object draws
// button faces in each state, the close mark and a text through the text
// layer, and the screen (or off screen the layer's snapshot) is measured.
#include <cairo.h>
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/quibhost.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/core/win/window_exports.h"
#include "platform/windows.h"
#include "support/menu_owner.h"
#include "support/screen_picture.h"
#include "ui/ucs_text.h"
#include "ui/ui_color.h"
#include "support/test_files.h"
#include "ui/ui_basic_wnd.h"
#include "ui/ui_bitmap.h"
#include "ui/ui_draw.h"
#include "ui/ui_layout_panel.h"
#include "ui/ui_style.h"
#include "ui/ui_wnd.h"
#include "ui/qb_menu.h"
#include "ui/qb_button.h"
#include "ui/func_tool_tip.h"
#include "ui/my_tab_ctrl.h"
#include "ui/func_key_guide.h"
#include "ui/status_wnd.h"
#include "ui/ui_exports.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "shell/ui_services.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"

extern "C" void MV_SetCommonFuncTable(tagCOMMON_FUNCTBL* table);

namespace quibres {
struct Table;
extern const Table kTestFixture;
}  // namespace quibres

namespace {

constexpr COLORREF kBackground = RGB(255, 255, 255);
const WCHAR kText[] = u"候補";

// Client rectangles of the picture.
RECT Face(int state) { return RECT{4 + 48 * state, 8, 44 + 48 * state, 32}; }
const RECT kMark{196, 8, 216, 28};
constexpr int kTextX = 222, kTextY = 10;

class SampleWnd : public CUIWnd {
 public:
  BOOL WinProc(UINT message, WPARAM, LPARAM) override {
    if (message != WM_PAINT) return 0;
    HDC dc = BeginPaint(m_hWnd, &m_ps);
    RECT client;
    GetClientRect(&client);
    HBRUSH fill = CreateSolidBrush(kBackground);
    FillRect(dc, &client, fill);
    DeleteObject(fill);
    for (int state = 0; state < 4; ++state) {
      const RECT r = Face(state);
      DrawGradButton(dc, &r, state);
    }
    DrawCloseBitmap(dc, &kMark, 0);
    HUCSDC text = UCSCreateDCU(dc);
    LOGFONTA lf{};
    lf.lfHeight = -16;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(lf.lfFaceName, "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E");
    HANDLE font = UCSCreateFontIndirect(text, &lf);
    HANDLE old = UCSSelectFont(text, font);
    UCSSetBkMode(text, TRANSPARENT);
    UCSSetTextColor(text, RGB(0, 0, 0));
    UCSTextOutW(text, kTextX, kTextY, kText, 2);
    UCSSelectFont(text, old);
    UCSDeleteFont(text, font);
    UCSDeleteDCU(text);
    EndPaint(m_hWnd, &m_ps);
    m_bPainted = 1;
    return 1;
  }
  void SetVertical(int vertical) override { m_bVertical = vertical; }
};

using quibtest::Offscreen;
using quibtest::Picture;
using quibtest::Rgb;
using quibtest::Settle;

Picture Snapshot() { return quibtest::Snapshot("quib_ui_snapshot.png"); }
Picture Screen() { return quibtest::Screen("quib_ui_snapshot.png"); }
uint32_t Named(int n) { return Rgb(static_cast<COLORREF>(CUIColor::QuibColorToRGB(static_cast<QBCOL>(n)))); }

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    host_ = std::make_unique<quibhost::Host>();
    std::string error;
    ASSERT_TRUE(host_->LoadConfig(quibhost::DefaultConfigPath(), &error)) << error;
    MV_SetCommonFuncTable(host_->FuncTable());
    SetUIFileManager(host_->FileManager(), 0);
    UcsSetUseTxiLib(0);
  }
  void TearDown() override {
    SetUIFileManager(nullptr, 0);
    MV_SetCommonFuncTable(nullptr);
    host_.reset();
  }

 private:
  std::unique_ptr<quibhost::Host> host_;
};

TEST(UIDisplay, ButtonFacesMarkAndText) {
  const bool expectOffscreen = getenv("QUIB_EXPECT_OFFSCREEN") != nullptr;
  SampleWnd w;
  const RECT at{200, 150, 470, 194};
  ASSERT_NE(nullptr, w.Create(nullptr, nullptr, nullptr, 0x88800000, &at, 0, 0));
  EXPECT_EQ(expectOffscreen, Offscreen());
  w.ShowWindow(SW_SHOWNOACTIVATE);
  Settle();
  ASSERT_TRUE(w.m_bPainted);
  RECT r{};
  w.GetWindowRect(&r);
  EXPECT_EQ(200, r.left);
  EXPECT_EQ(150, r.top);
  POINT origin{0, 0};
  ASSERT_TRUE(w.ClientToScreen(&origin));

  const std::pair<Picture, bool> pictures[] = {{Screen(), Offscreen()}, {Snapshot(), true}};
  for (const auto& [p, snapshot] : pictures) {
    SCOPED_TRACE(snapshot ? "the snapshot" : "the root window");
    ASSERT_EQ(1024, p.width);
    auto at = [&, &p = p](int x, int y) { return p.At(origin.x + x, origin.y + y); };
    EXPECT_EQ(Rgb(kBackground), at(1, 1)) << "the window's own paint at its place";

    // State 0: a gradation from colour 9 on its first line to 10 on its last.
    const RECT normal = Face(0);
    EXPECT_EQ(Named(9), at(normal.left + 5, normal.top));
    EXPECT_EQ(Named(10), at(normal.left + 5, normal.bottom - 1));
    // States 1 to 3: the outer ring on the rectangle taken inclusively, and
    // in states 1 and 3 the inner ring one pixel inside.
    for (int state = 1; state < 4; ++state) {
      const RECT f = Face(state);
      for (int x = f.left; x <= f.right; x += 4) {
        EXPECT_EQ(Named(17), at(x, f.top)) << state;
        EXPECT_EQ(Named(17), at(x, f.bottom)) << state;
      }
      for (int y = f.top; y <= f.bottom; y += 4) {
        EXPECT_EQ(Named(17), at(f.left, y)) << state;
        EXPECT_EQ(Named(17), at(f.right, y)) << state;
      }
      if (state != 2) {
        EXPECT_EQ(Named(18), at(f.left + 1, f.top + 10)) << state;
        EXPECT_EQ(Named(18), at(f.left + 10, f.top + 1)) << state;
        EXPECT_EQ(Named(18), at(f.right - 1, f.top + 10)) << state;
        EXPECT_EQ(Named(18), at(f.left + 10, f.bottom - 1)) << state;
      }
    }
    // The close mark in its 12-pixel cell, the text in its box.
    auto inked = [&](int left, int top, int right, int bottom) {
      int n = 0;
      for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) n += at(x, y) != Rgb(kBackground);
      }
      return n;
    };
    const int cellX = kMark.left + (20 - 12) / 2, cellY = kMark.top + (20 - 12) / 2;
    EXPECT_GT(inked(cellX, cellY, cellX + 12, cellY + 12), 0);
    EXPECT_EQ(0, inked(kMark.left, kMark.top, cellX, kMark.bottom)) << "nothing beside the cell";
    EXPECT_GT(inked(kTextX, kTextY, kTextX + 32, kTextY + 16), 10);
  }
}

// A text panel as the tree's text panels draw: the background, then the
// caption at the client area's corner in the panel's colour and size.
class CaptionPanel : public CUIPanel {
 public:
  CaptionPanel() { m_nUIType = UITYPE_TEXT; }
  int OnPaint(HDC dc) override {
    if (!CUIPanel::OnPaint(dc) || !GetCaption()) return 0;
    RECT client{};
    GetClientRect(&client, 0);
    HUCSDC text = UCSCreateDCU(dc);
    HANDLE font = CreateFixedFontIndirect(text, GetFontPixelSize(), 0, GetFont());
    HANDLE old = UCSSelectFont(text, font);
    UCSSetBkMode(text, TRANSPARENT);
    UCSSetTextColor(text, static_cast<COLORREF>(GetColor().GetColor()));
    UCSTextOutW(text, client.left, client.top, GetCaption(), 1);
    UCSSelectFont(text, old);
    UCSDeleteFont(text, font);
    UCSDeleteDCU(text);
    return 1;
  }
};

// A window whose contents are a panel tree, painted through its root.
class TreeWnd : public CUIWnd {
 public:
  BOOL WinProc(UINT message, WPARAM, LPARAM) override {
    if (message != WM_PAINT) return 0;
    HDC dc = BeginPaint(m_hWnd, &m_ps);
    root.OnPaint(dc);
    EndPaint(m_hWnd, &m_ps);
    m_bPainted = 1;
    return 1;
  }
  void SetVertical(int vertical) override { m_bVertical = vertical; }
  CUIWindowPanel root;
};

TEST(UIDisplay, StyledRowOfPanels) {
  const bool expectOffscreen = getenv("QUIB_EXPECT_OFFSCREEN") != nullptr;
  quibtest::TempDir dir;
  const std::string sheetPath = dir.File("row.css");
  quibtest::WriteText(sheetPath,
                      "Text { color: #000000; font-size: 9pt; margin: 2px; }\n"
                      ".First { background-color: #0000FF; }\n"
                      ".Second { background-color: #00FF00; }\n"
                      ".Third { background-color: #FF0000; }\n");
  CUIStyleManager sheet;
  ASSERT_TRUE(sheet.LoadStyleFile(sheetPath.c_str()));

  TreeWnd w;
  w.root.SetStyleManager(&sheet);
  // The row has its own size, so the root lays it out once, with the
  // children at the sizes they were made with.
  auto* row = new CUILayoutPanel(0);
  const RECT rowSize{0, 0, 200, 40};
  row->Create(&rowSize, nullptr, kUIAny);
  w.root.AddPanel(row);
  const char* classes[] = {"First", "Second", "Third"};
  const WCHAR* captions[] = {u"あ", u"い", u"う"};
  const int widths[] = {50, 10, 10};
  for (int i = 0; i < 3; ++i) {
    auto* p = new CaptionPanel;
    const RECT r{0, 0, widths[i], 20};
    p->Create(&r, nullptr, kUIAny);
    p->SetClassID(sheet.GetClassID(classes[i]));
    p->SetFlex(i);
    p->SetCaption(captions[i], 0);
    row->AddPanel(p);
  }
  w.root.UpdateStyle(1);  // 0: nothing styles the root and the row
  const RECT client{0, 0, 200, 40};
  w.root.SetRect(&client);

  const RECT at{300, 320, 500, 360};
  ASSERT_NE(nullptr, w.Create(nullptr, nullptr, nullptr, 0x88000000, &at, 0, 0));
  EXPECT_EQ(expectOffscreen, Offscreen());
  w.ShowWindow(SW_SHOWNOACTIVATE);
  Settle();
  ASSERT_TRUE(w.m_bPainted);
  POINT origin{0, 0};
  ASSERT_TRUE(w.ClientToScreen(&origin));

  const uint32_t white = Rgb(RGB(255, 255, 255)), red = Rgb(RGB(255, 0, 0)), green = Rgb(RGB(0, 255, 0)),
                 blue = Rgb(RGB(0, 0, 255));
  const std::pair<Picture, bool> pictures[] = {{Screen(), Offscreen()}, {Snapshot(), true}};
  for (const auto& [p, snapshot] : pictures) {
    SCOPED_TRACE(snapshot ? "the snapshot" : "the root window");
    auto at = [&, &p = p](int x, int y) { return p.At(origin.x + x, origin.y + y); };
    // The colour along the middle line changes exactly at the panels'
    // edges: 2-52, 54-104, 106-198.
    std::vector<int> changes;
    for (int x = 1; x < 200; ++x) {
      if (at(x, 20) != at(x - 1, 20)) changes.push_back(x);
    }
    EXPECT_EQ((std::vector<int>{2, 52, 54, 104, 106, 198}), changes);
    EXPECT_EQ(white, at(0, 20));
    EXPECT_EQ(red, at(27, 20));
    EXPECT_EQ(green, at(79, 20));
    EXPECT_EQ(blue, at(150, 20));
    EXPECT_EQ(white, at(53, 20));
    // Each caption inked inside its own box.
    const int boxes[3][3] = {{2, 52, static_cast<int>(red)}, {54, 104, static_cast<int>(green)},
                             {106, 198, static_cast<int>(blue)}};
    for (const auto& b : boxes) {
      int inked = 0;
      for (int y = 2; y < 20; ++y) {
        for (int x = b[0]; x < b[1]; ++x) inked += at(x, y) != static_cast<uint32_t>(b[2]);
      }
      EXPECT_GT(inked, 10) << b[0];
    }
  }
}

// The pointer: xdotool on the display, the layer's input entry off screen.
void PointerAt(int kind, int x, int y) {
  if (Offscreen()) {
    quibwin::testing::Pointer(0, 0, x, y);
    if (kind) quibwin::testing::Pointer(kind, 1, x, y);
  } else {
    std::string command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y);
    if (kind == 1) command += " mousedown 1";
    if (kind == 2) command += " mouseup 1";
    ASSERT_EQ(0, std::system(command.c_str()));
  }
  Settle();
}

TEST(UIDisplay, FramedWindowMovedByItsCaption) {
  const bool expectOffscreen = getenv("QUIB_EXPECT_OFFSCREEN") != nullptr;
  CUIBasicWnd w;
  const RECT at{300, 200, 500, 300};
  ASSERT_NE(nullptr, w.Create(nullptr, nullptr, nullptr, 0x88000000, &at, 0, 0));
  EXPECT_EQ(expectOffscreen, Offscreen());
  ASSERT_EQ(1, w.LoadLayout(32));  // the explanation window's tree
  // As a derived window sizes itself from the tree: the size change sets
  // the root to the client area.
  ASSERT_NE(0, w.MoveWindow(300, 200, 199, 100, 1));
  ASSERT_NE(0, w.MoveWindow(300, 200, 200, 100, 1));
  w.ShowWindow(SW_SHOWNOACTIVATE);
  Settle();
  RECT caption{}, close{};
  ASSERT_EQ(1, w.getRectCaptionArea(&caption));
  ASSERT_EQ(1, w.getRectCloseBtn(&close));
  EXPECT_EQ(200, close.right) << "the close button at the right of the header";
  EXPECT_EQ(close.left, caption.right + 1) << "its one-pixel margin after the caption";

  const Picture before = Screen();
  // The outline is drawn on the screen's device context, which the layer
  // keeps in its own picture of the screen: the bands are measured there.
  const Picture snapBefore = Snapshot();
  // The caption's and the close button's faces, the gradations of the
  // default sheet, at the places the tree gives (the frame covers the
  // window's edge).
  auto face = [](int from, int to, const RECT& r, int y) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, r.right - r.left, r.bottom - r.top};
    DrawGradation(dc, CUIColor::QuibColorToRGB(static_cast<QBCOL>(from)), CUIColor::QuibColorToRGB(static_cast<QBCOL>(to)),
                  1, &all);
    const COLORREF c = GetPixel(dc, 1, y);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return Rgb(c);
  };
  const int mid = (caption.bottom - caption.top) / 2;
  EXPECT_EQ(face(4, 5, caption, mid), before.At(300 + caption.left + 5, 200 + caption.top + mid));
  EXPECT_EQ(face(9, 10, close, 2), before.At(300 + close.left + 1, 200 + close.top + 2));

  // Press on the caption and move by 40, 30: the outline stands at the
  // moved rectangle, the window stays until the release.
  const int px = 300 + caption.left + 10, py = 200 + caption.top + 5;
  PointerAt(1, px, py);
  PointerAt(0, px + 20, py + 15);
  PointerAt(0, px + 40, py + 30);
  const Picture during = Snapshot();
  RECT r{};
  w.GetWindowRect(&r);
  EXPECT_EQ(300, r.left) << "the window moves at the release";
  // A point on each band of the outline 340,230-540,330 outside the window,
  // inverted against the picture before; the pixels just inside are not.
  const POINT bands[][2] = {{{440, 329}, {440, 327}}, {{539, 310}, {537, 310}}, {{520, 230}, {520, 232}},
                            {{340, 315}, {342, 315}}};
  const POINT along[] = {{1, 0}, {0, 1}, {1, 0}, {0, 1}};
  for (size_t i = 0; i < 4; ++i) {
    const auto& b = bands[i];
    int changed = 0;
    for (int k = 0; k < 4; ++k) {
      const int x = b[0].x + along[i].x * k, y = b[0].y + along[i].y * k;
      changed += during.At(x, y) != snapBefore.At(x, y);
    }
    EXPECT_GT(changed, 0) << "the outline at " << b[0].x << "," << b[0].y;
    EXPECT_EQ(snapBefore.At(b[1].x, b[1].y), during.At(b[1].x, b[1].y)) << b[1].x << "," << b[1].y;
  }
  PointerAt(2, px + 40, py + 30);
  w.GetWindowRect(&r);
  EXPECT_EQ(340, r.left);
  EXPECT_EQ(230, r.top);
  EXPECT_EQ(1, w.IsWindowFixed());
  const Picture after = Screen();
  EXPECT_EQ(before.At(300 + caption.left + 5, 200 + caption.top + mid), after.At(340 + caption.left + 5, 230 + caption.top + mid))
      << "the window painted at its place";
  EXPECT_EQ(0, w.MoveWindow(0, 0, 200, 100, 1));
  w.GetWindowRect(&r);
  EXPECT_EQ(340, r.left) << "a placed window stays where the user put it";
  PointerAt(0, 10, 10);
}

// A drawn menu tracked on the display: the menu's window stands at the
// asked point with rows of the measured height, and a click on its third
// item (xdotool on the display, the layer's input entry off screen) answers
// that item and runs its row.
std::vector<std::function<void()>> g_menuSteps;
size_t g_menuStep = 0;
HWND g_menuWindow = nullptr;
std::vector<UINT> g_menuPosted;

LRESULT MenuOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_ENTERIDLE:
      g_menuWindow = reinterpret_cast<HWND>(l);
      if (g_menuStep < g_menuSteps.size()) g_menuSteps[g_menuStep++]();
      return 0;
    case kMsgRunMenuFunc:
      g_menuPosted.push_back(static_cast<UINT>(w));
      return 0;
    default: {
      LRESULT result = 0;
      return quibtest::ForwardMenuMessage(h, m, w, l, &result) ? result : DefWindowProcA(h, m, w, l);
    }
  }
}

TEST(UIDisplay, DrawnMenuAtAPointAndAClickOnItsThirdItem) {
  quibtest::MenuOwner host("QuibMenuOwnerDisplay", MenuOwnerProc);
  ASSERT_TRUE(host.Ready());
  HWND owner = host.window;
  const tagQBMENU rows[] = {
      {0, QBMS_UNICODE, 1, 0, 30, QBMenuRunsFunction(), u"一番目(&A)", nullptr, 0, 0, 0, 0, 0, 0},
      {0, QBMS_UNICODE, 1, 0, 31, QBMenuRunsFunction(), u"二番目(&B)", nullptr, 0, 0, 0, 0, 0, 0},
      {0, QBMS_UNICODE, 1, 0, 32, QBMenuRunsFunction(), u"三番目(&C)", nullptr, 0, 0, 0, 0, 0, 0},
      {0, QBMS_UNICODE, 1, 0, 33, QBMenuRunsFunction(), u"四番目(&D)", nullptr, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, kQBMenuEnd, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0}};
  CQBMenu menu;
  menu.SetMenu(owner, rows, 0, 0, 0, nullptr);
  const int rowHeight = std::max(menu.m_nTextHeight, 16);
  const int x = 240, y = 180;
  Picture shown;
  RECT frame{};
  g_menuSteps = {[&] {
    GetWindowRect(g_menuWindow, &frame);
    shown = Screen();
    // Onto the third row and click.
    PointerAt(1, x + 20, y + 3 + 2 * rowHeight + rowHeight / 2);
    PointerAt(2, x + 20, y + 3 + 2 * rowHeight + rowHeight / 2);
  }};
  const UINT_PTR chosen = quibtest::MenuOwner::OpenAt(&menu, x, y);
  Settle();
  EXPECT_EQ(18u, chosen);
  EXPECT_EQ((std::vector<UINT>{32}), g_menuPosted) << "its row runs its function";
  EXPECT_EQ(x, frame.left);
  EXPECT_EQ(y, frame.top);
  EXPECT_EQ(4 * rowHeight + 6, frame.bottom - frame.top) << "four rows of the measured height and the frame";
  // The menu's face at the point, and the rows' text inside it.
  const uint32_t menuFace = Rgb(GetSysColor(COLOR_MENU));
  EXPECT_EQ(menuFace, shown.At(x + 3, y + 3 + rowHeight / 2));
  int inked = 0;
  for (int yy = y + 3; yy < y + 3 + rowHeight; ++yy) {
    for (int xx = x + 18; xx < frame.right - 3; ++xx) inked += shown.At(xx, yy) != menuFace;
  }
  EXPECT_GT(inked, 10) << "the first row's label";
  EXPECT_FALSE(IsWindow(g_menuWindow));
  PointerAt(0, 10, 10);
}

// A palette window with a row of function-key buttons and the tab control
// below them: each button's label stands inside its face, and the current
// tab stands taller than the others with no base line under it.
std::vector<CQBButtonFkg*> g_keys;

LRESULT PaletteProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m != WM_PAINT) return DefWindowProcA(h, m, w, l);
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(h, &ps);
  RECT client{};
  GetClientRect(h, &client);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  FillRect(dc, &client, face);
  HDC memory = CreateCompatibleDC(dc);
  for (CQBButtonFkg* key : g_keys) key->Draw(0, dc, memory, 0, nullptr, face, 0, 1, nullptr, nullptr);
  DeleteDC(memory);
  EndPaint(h, &ps);
  return 0;
}

TEST(UIDisplay, PaletteButtonsAndTheTabControl) {
  quibwin::testing::SetResources(&quibres::kTestFixture);
  CQBButton::m_hInstance = reinterpret_cast<HINSTANCE>(1);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PaletteProc;
  wc.lpszClassName = "QuibPaletteDisplay";
  ASSERT_NE(0, RegisterClassExA(&wc));
  const int px = 200, py = 300;
  HWND palette = CreateWindowExA(0, "QuibPaletteDisplay", "", WS_POPUP, px, py, 240, 60, nullptr, nullptr,
                                 nullptr, nullptr);
  CQBButtonFkg keys[2];
  const int functions[2] = {9, 8};
  const RECT places[2] = {{4, 4, 84, 25}, {88, 4, 128, 25}};
  for (int i = 0; i < 2; ++i) {
    tag_QBBUTTON row = CFuncKeyGuide::m_satbFkg[i];
    row.nFuncNo = functions[i];
    row.pszBitmap = "";
    keys[i].Init();
    keys[i].SetQBButton(&row);
    keys[i].SetRect(&places[i], 1);
    g_keys.push_back(&keys[i]);
  }
  CMyTabCtrl tabs(reinterpret_cast<HINSTANCE>(1));
  const RECT tabPlace{0, 30, 240, 60};
  ASSERT_NE(nullptr, tabs.Create(palette, &tabPlace, 3));
  tabs.SetItemName(0, "one");
  tabs.SetItemName(1, "two");
  tabs.SetItemName(2, "three");
  ShowWindow(palette, SW_SHOWNOACTIVATE);
  ShowWindow(tabs.m_hWnd, SW_SHOWNOACTIVATE);
  tabs.SetCurrent(1);
  tabs.ReDrawTabCtrl(1);
  Settle();
  const Picture shown = Screen();
  const Picture layer = Snapshot();
  const uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE));
  for (int i = 0; i < 2; ++i) {
    const RECT& r = places[i];
    int inked = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y) {
      for (int x = r.left + 19; x < r.right - 2; ++x) inked += shown.At(px + x, py + y) != face;
    }
    EXPECT_GT(inked, 10) << "the label of button " << i;
  }
  EXPECT_EQ(1, keys[1].m_bLabelCut) << "the long label is cut short";
  int beyond = 0;
  for (int y = 4; y < 25; ++y) {
    for (int x = 130; x < 240; ++x) beyond += shown.At(px + x, py + y) != face;
  }
  EXPECT_EQ(0, beyond) << "no label pixels past the last button";
  const RECT current = tabs.m_Tabs[1].rect, other = tabs.m_Tabs[0].rect;
  const int cx = (current.left + current.right) / 2, ox = (other.left + other.right) / 2;
  const uint32_t frame = Rgb(GetActiveFrameColor());
  // The tab control is a child window: its pixels read from the server as
  // from the layer's own picture.
  for (const Picture* picture : {&shown, &layer}) {
    EXPECT_EQ(frame, picture->At(px + cx, py + 30 + current.top - 3)) << "the current tab 3 px taller";
    EXPECT_NE(frame, picture->At(px + ox, py + 30 + other.top - 3));
    EXPECT_EQ(frame, picture->At(px + ox, py + 30 + 29)) << "the base line under the others";
    EXPECT_NE(frame, picture->At(px + cx, py + 30 + 29)) << "none under the current tab";
  }
  g_keys.clear();
  DestroyWindow(palette);
  UnregisterClassA("QuibPaletteDisplay", nullptr);
  CQBButton::m_hInstance = nullptr;
  quibwin::testing::SetResources(nullptr);
}

// A function tip under the pointer resting on a palette's button: after
// the popup delay it stands just below and right of the pointer with the
// function's name inked in it, and it is gone once the pointer leaves.
CFuncToolTip* g_buttonTip = nullptr;
const RECT kTipButton{10, 10, 50, 40};

LRESULT TipPaletteProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_MOUSEMOVE && g_buttonTip) {
    const POINT at{static_cast<SHORT>(LOWORD(l)), static_cast<SHORT>(HIWORD(l))};
    if (PtInRect(&kTipButton, at)) {
      g_buttonTip->SetFuncNo(0);
      RECT tool = kTipButton;
      g_buttonTip->Open(reinterpret_cast<HINSTANCE>(1), h, nullptr, &tool, 0, nullptr);
    }
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

TEST(UIDisplay, AFunctionTipBelowThePointerOnAButton) {
  quibwin::testing::SetResources(&quibres::kTestFixture);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = TipPaletteProc;
  wc.cbWndExtra = 16;
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = "QuibTipPaletteDisplay";
  ASSERT_NE(0, RegisterClassExA(&wc));
  const int px = 300, py = 200;
  HWND palette = CreateWindowExA(0, "QuibTipPaletteDisplay", "", WS_POPUP, px, py, 200, 60, nullptr, nullptr,
                                 nullptr, nullptr);
  ShowWindow(palette, SW_SHOWNOACTIVATE);
  Settle();
  CFuncToolTip tip;
  g_buttonTip = &tip;
  const int x = px + 30, y = py + 25;
  // Onto the palette beside the button, then onto the button: the tip opens
  // at the first move over it and follows no further moves.
  PointerAt(0, px + 150, y);
  PointerAt(0, x, y);
  // The popup delay and a margin.
  for (int i = 0; i < 30 && !(tip.m_hWnd && IsWindowVisible(tip.m_hWnd)); ++i) QuibWindowPump(30);
  Settle();
  ASSERT_TRUE(tip.m_hWnd && IsWindowVisible(tip.m_hWnd));
  RECT r{};
  tip.GetTipRect(&r);
  EXPECT_EQ(x + 5, r.left);
  EXPECT_EQ(y + 18, r.top);
  const Picture shown = Screen();
  const uint32_t back = Rgb(GetSysColor(COLOR_INFOBK));
  int inked = 0, backs = 0;
  for (int yy = r.top + 1; yy < r.bottom - 1; ++yy) {
    for (int xx = r.left + 1; xx < r.right - 1; ++xx) {
      inked += shown.At(xx, yy) != back;
      backs += shown.At(xx, yy) == back;
    }
  }
  EXPECT_GT(inked, 10) << "the function's name";
  EXPECT_GT(backs, inked) << "on the tip's background";
  // Off the button: the tip closes.
  PointerAt(0, px + 150, py + 25);
  for (int i = 0; i < 10 && tip.IsWindow(); ++i) QuibWindowPump(30);
  Settle();
  EXPECT_FALSE(tip.IsWindow());
  // The palette under the tip is drawn again when the server exposes it.
  const Picture after = Screen();
  int left = 0;
  for (int yy = r.top + 1; yy < r.bottom - 1; ++yy) {
    for (int xx = r.left + 1; xx < r.right - 1; ++xx) left += after.At(xx, yy) == back;
  }
  EXPECT_LT(left, backs / 4) << "the tip is gone from the screen";
  g_buttonTip = nullptr;
  DestroyWindow(palette);
  UnregisterClassA("QuibTipPaletteDisplay", nullptr);
  quibwin::testing::SetResources(nullptr);
}

// The status window as the user-interface window has it made and shown:
// one tool-window thickness high at the bottom-right corner of the work
// area, each mode button's cell inked with its picture, gone once destroyed.
TEST(UIDisplay, TheStatusWindowAtTheBottomRightOfTheWorkArea) {
  std::vector<BYTE> shared(sizeof(tag_SharedData), 0), common(sizeof(tag_Shared_CommonData), 0);
  tag_SharedData* keptShared = lpShared;
  tag_Shared_CommonData* keptCommon = lpShared_Common;
  const tag_PltState keptState = PltState;
  lpShared = reinterpret_cast<tag_SharedData*>(shared.data());
  lpShared_Common = reinterpret_cast<tag_Shared_CommonData*>(common.data());
  SetSharedField<INT>(lpShared, prof_setting::kProfCopy + 80, -1);   // the default function row
  SetSharedField<INT>(lpShared, prof_setting::kProfCopy + 560, 63);  // every mode button
  SetSharedField<INT>(lpShared, prof_setting::kProfCopy + 448, -1);  // no automatic maximising
  PltState.nNormalButtons = 8;
  ASSERT_EQ(1, UIInit());
  // The standard and the detailed button size.
  for (const int detailed : {0, 1}) {
    SCOPED_TRACE(detailed);
    SetSharedField<INT>(lpShared, prof_setting::kProfCopy + 76, detailed);
    PltState.Pos[0] = PltState.Pos[1] = static_cast<INT>(0x80000000u);
    HWND ui = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, ui);
    _tagUIEXTRA* block = UIExtraOf(ui);
    ASSERT_NE(nullptr, block);
    ASSERT_EQ(1, CreateStatusWindow(reinterpret_cast<HINSTANCE>(1), ui, 0x88800000, block));
    ASSERT_NE(nullptr, block->pStatusWnd);
    ASSERT_NE(nullptr, block->hWndStatus);
    block->pStatusWnd->CallUIWndProc(14, SW_SHOWNOACTIVATE, 0, 0);
    Settle();
    RECT r{};
    ASSERT_TRUE(GetWindowRect(block->hWndStatus, &r));
    RECT work{};
    GetWorkAreaFromPoint(&work, POINT{0, 0});
    EXPECT_EQ(detailed ? 31 : 23, r.bottom - r.top);
    EXPECT_EQ(work.right - 1, r.right);
    EXPECT_EQ(work.bottom - 1, r.bottom);
    EXPECT_GT(r.right - r.left, 100);
    const Picture shown = Screen();
    const uint32_t back = Rgb(CUIWnd::m_colBk);
    POINT origin{0, 0};
    ClientToScreen(block->hWndStatus, &origin);
    for (int i = 0; i < 5; ++i) {
      const RECT cell = block->pStatusWnd->m_btnMode[i].m_rect;
      int inked = 0;
      for (int y = cell.top + 1; y < cell.bottom - 1; ++y) {
        for (int x = cell.left + 1; x < cell.right - 1; ++x) inked += shown.At(origin.x + x, origin.y + y) != back;
      }
      EXPECT_GT(inked, 0) << "mode button " << i;
    }
    // The line between the mode row and the function row.
    const RECT modeRow = block->pStatusWnd->m_ModePalette.m_rect;
    EXPECT_EQ(Rgb(GetSysColor(COLOR_BTNSHADOW)),
              shown.At(origin.x + modeRow.right - 1, origin.y + (modeRow.top + modeRow.bottom) / 2));
    HWND status = block->hWndStatus;
    DestroyStatusWindow(block);
    Settle();
    EXPECT_FALSE(IsWindow(status));
    DestroyWindow(ui);
  }
  UIDeInit();
  PltState = keptState;
  lpShared = keptShared;
  lpShared_Common = keptCommon;
}

TEST(UIDisplay, TheFunctionKeyGuideAlongTheBottomWithItsKeys) {
  std::vector<BYTE> shared(sizeof(tag_SharedData), 0), common(sizeof(tag_Shared_CommonData), 0);
  tag_SharedData* keptShared = lpShared;
  tag_Shared_CommonData* keptCommon = lpShared_Common;
  const tag_PltState keptState = PltState;
  lpShared = reinterpret_cast<tag_SharedData*>(shared.data());
  lpShared_Common = reinterpret_cast<tag_Shared_CommonData*>(common.data());
  lpShared->nKeyboardType = -1;
  PltState = tag_PltState{};
  PltState.GuidePos[0] = PltState.GuidePos[1] = static_cast<INT>(0x80000000u);
  PltState.nGuideSize = -1;
  PltState.nGuideAnchor = 3;
  // Always maximised, as the settings start.
  PltState.bAlwaysMax = PltState.bAlwaysMaxWork = 1;
  ASSERT_EQ(1, UIInit());
  HWND ui = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, ui);
  _tagUIEXTRA* block = UIExtraOf(ui);
  ASSERT_NE(nullptr, block);
  ASSERT_EQ(1, CreateFKGuide(reinterpret_cast<HINSTANCE>(1), ui, 0x88800000, block));
  ASSERT_NE(nullptr, block->pFKG);
  ASSERT_NE(nullptr, block->hWndFKG);
  // The palettes' colours as the settings give them.
  SetSharedField<INT>(lpShared, prof_setting::kProfCopy + 456, 0x2000002);
  SetSharedField<INT>(lpShared, prof_setting::kProfCopy + 460, 0x2000001);
  SetSharedField<INT>(lpShared, prof_setting::kProfCopy + 464, 0x1000012);
  block->pFKG->CallUIWndProc(15, 0, 0, 0);
  // A function name on the first key: the unshifted row of a table.
  std::vector<WORD> rows(4 * 15, 0xFFFF);
  rows[0] = 65;
  block->pFKG->CallUIWndProc(17, 0, reinterpret_cast<LPARAM>(rows.data()), 0);
  block->pFKG->CallUIWndProc(14, SW_SHOWNOACTIVATE, 0, 0);
  Settle();
  RECT r{};
  ASSERT_TRUE(GetWindowRect(block->hWndFKG, &r));
  RECT work{};
  GetWorkAreaFromPoint(&work, POINT{0, 0});
  EXPECT_EQ(23, r.bottom - r.top);
  EXPECT_EQ(work.left, r.left) << "the work area's width";
  EXPECT_EQ(work.right, r.right);
  EXPECT_EQ(work.bottom - 1, r.bottom);
  const Picture shown = Screen();
  const uint32_t back = Rgb(CUIWnd::m_colBk);
  POINT origin{0, 0};
  ClientToScreen(block->hWndFKG, &origin);
  ASSERT_EQ(12, block->pFKG->m_nKeyCount);
  for (int i = 0; i < 12; ++i) {
    const RECT cell = block->pFKG->m_aKeyBtn[i].m_rect;
    ASSERT_GT(cell.right - cell.left, 30) << "key " << i;
    int inked = 0;
    for (int y = cell.top + 1; y < cell.bottom - 1; ++y) {
      for (int x = cell.left + 1; x < cell.right - 1; ++x) inked += shown.At(origin.x + x, origin.y + y) != back;
    }
    EXPECT_GT(inked, 0) << "key " << i;
  }
  // A key with a function name carries more ink than its picture alone.
  auto ink = [&](int key) {
    const RECT cell = block->pFKG->m_aKeyBtn[key].m_rect;
    int n = 0;
    for (int y = cell.top + 1; y < cell.bottom - 1; ++y) {
      for (int x = cell.left + 19; x < cell.right - 1; ++x) n += shown.At(origin.x + x, origin.y + y) != back;
    }
    return n;
  };
  EXPECT_GT(ink(0), ink(5)) << "the first key's label";
  HWND guide = block->hWndFKG;
  DestroyFKGuide(block);
  Settle();
  EXPECT_FALSE(IsWindow(guide));
  DestroyWindow(ui);
  UIDeInit();
  PltState = keptState;
  lpShared = keptShared;
  lpShared_Common = keptCommon;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new Environment);
  return RUN_ALL_TESTS();
}
