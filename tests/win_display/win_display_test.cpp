// The window layer as a program sees it, run three times by ctest: under
// a virtual X server, without DISPLAY, and under the server with
// "[Window] Display = offscreen". The same program must give the same
// window, the same picture and the same messages each time. Pictures are
// checked by measurement: a window of the expected size at the expected
// place, pixels where text must be, a colour at a point.
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/quibhost.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/core/win/window_exports.h"
#include "platform/windows.h"
#include "support/screen_picture.h"

extern "C" void MV_SetCommonFuncTable(tagCOMMON_FUNCTBL* table);

namespace {

constexpr COLORREF kFill = RGB(200, 230, 120);
const WCHAR kText[] = u"漢字かなABC";

struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Seen> g_seen;

LRESULT PopupProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SETCURSOR || m == WM_TIMER || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || m == WM_MOUSEHWHEEL ||
      m >= WM_APP) {
    g_seen.push_back(Seen{h, m, w, l});
  }
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT client;
    GetClientRect(h, &client);
    HBRUSH fill = CreateSolidBrush(kFill);
    FillRect(dc, &client, fill);
    DeleteObject(fill);
    LOGFONTW lf{};
    lf.lfHeight = -16;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    memcpy(lf.lfFaceName, u"ＭＳ ゴシック", 7 * sizeof(WCHAR));
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, 4, 4, kText, 7);
    SelectObject(dc, old);
    DeleteObject(font);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

using quibtest::Offscreen;
using quibtest::Picture;
using quibtest::Rgb;
using quibtest::Settle;

// Pumps until `done` holds or about two seconds pass.
template <typename F>
bool PumpUntil(F done) {
  for (int i = 0; i < 200 && !done(); ++i) QuibWindowPump(10);
  return done();
}

Picture Snapshot() { return quibtest::Snapshot("quib_snapshot.png"); }
Picture Screen() { return quibtest::Screen("quib_snapshot.png"); }

// Moves the pointer and clicks: the display's own events through xdotool,
// or off screen the same events through the layer's entry for them.
void Mouse(const char* what, int x, int y) {
  if (Offscreen()) {
    std::string w = what;
    if (w == "move") quibwin::testing::Pointer(0, 0, x, y);
    if (w.compare(0, 5, "wheel") == 0) {
      quibwin::testing::Pointer(1, w[5] - '0', x, y);
      quibwin::testing::Pointer(2, w[5] - '0', x, y);
    }
    if (w == "click" || w == "double") {
      quibwin::testing::Pointer(1, 1, x, y);
      quibwin::testing::Pointer(2, 1, x, y);
    }
    if (w == "double") {
      quibwin::testing::Pointer(1, 1, x, y);
      quibwin::testing::Pointer(2, 1, x, y);
    }
    return;
  }
  std::string command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y);
  std::string w = what;
  if (w == "click") command += " click 1";
  // The wheel's notches: X buttons 4 (up), 5 (down), 6 (left), 7 (right).
  for (const char* notch : {"4", "5", "6", "7"}) {
    if (w == std::string("wheel") + notch) command += std::string(" click ") + notch;
  }
  if (w == "double") command += " click --repeat 2 --delay 60 1";
  ASSERT_EQ(0, system(command.c_str())) << command;
}

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    host_ = std::make_unique<quibhost::Host>();
    // The configuration of QUIB_CONFIG: one run asks for no display.
    std::string error;
    ASSERT_TRUE(host_->LoadConfig(quibhost::DefaultConfigPath(), &error)) << error;
    MV_SetCommonFuncTable(host_->FuncTable());
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = "QuibDisplayTest";
    ASSERT_NE(0, RegisterClassExA(&wc));
  }
  void TearDown() override {
    MV_SetCommonFuncTable(nullptr);
    host_.reset();
  }

 private:
  std::unique_ptr<quibhost::Host> host_;
};

HWND MakePopup(DWORD style, int x, int y, int w, int h) {
  return CreateWindowExA(0, "QuibDisplayTest", "", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

TEST(WindowDisplay, DisabledPopupWithText) {
  const bool expectOffscreen = getenv("QUIB_EXPECT_OFFSCREEN") != nullptr;
  HWND h = MakePopup(WS_POPUP | WS_BORDER | WS_DISABLED, 100, 80, 240, 60);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(expectOffscreen, Offscreen());
  Picture before = Screen();
  ShowWindow(h, SW_SHOWNOACTIVATE);
  Settle();
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(100, r.left);
  EXPECT_EQ(80, r.top);
  EXPECT_EQ(340, r.right);
  EXPECT_EQ(140, r.bottom);

  HDC dc = GetDC(h);
  LOGFONTW lf{};
  lf.lfHeight = -16;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  memcpy(lf.lfFaceName, u"ＭＳ ゴシック", 7 * sizeof(WCHAR));
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, kText, 7, &size);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(h, dc);
  EXPECT_EQ(4 * 16 + 3 * 8, size.cx);
  EXPECT_GE(size.cy, 16);
  EXPECT_LE(size.cy, 20);

  // The screen as the display (or, off screen, the layer) shows it, and the
  // layer's snapshot, which is the same with and without a display.
  const uint32_t desktop = Rgb(GetSysColor(COLOR_BACKGROUND));
  const std::pair<Picture, bool> pictures[] = {{Screen(), Offscreen()}, {Snapshot(), true}};
  for (const auto& [p, snapshot] : pictures) {
    SCOPED_TRACE(snapshot ? "the snapshot" : "the root window");
    ASSERT_EQ(1024, p.width);
    ASSERT_EQ(768, p.height);
    // A black border all round, the fill inside, the screen outside.
    for (int y : {90, 110, 130}) {
      EXPECT_EQ(0u, p.At(100, y));
      EXPECT_EQ(0u, p.At(339, y));
    }
    for (int x : {150, 250, 330}) {
      EXPECT_EQ(0u, p.At(x, 80));
      EXPECT_EQ(0u, p.At(x, 139));
    }
    EXPECT_EQ(Rgb(kFill), p.At(330, 130));
    EXPECT_EQ(Rgb(kFill), p.At(102, 82));
    EXPECT_EQ(snapshot ? desktop : before.At(99, 79), p.At(99, 79));
    EXPECT_EQ(snapshot ? desktop : before.At(340, 140), p.At(340, 140));
    // Text pixels in the box at client 4,4 of the text's size, none right of it.
    int inked = 0, stray = 0;
    const int left = 101 + 4, top = 81 + 4;
    for (int y = top; y < top + size.cy; ++y) {
      for (int x = left; x < left + size.cx; ++x) inked += p.At(x, y) != Rgb(kFill);
      for (int x = left + size.cx + 2; x < 339; ++x) stray += p.At(x, y) != Rgb(kFill);
    }
    EXPECT_GT(inked, 200);
    EXPECT_EQ(0, stray);
  }
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_EQ(0, info.rcWork.left);
  EXPECT_EQ(0, info.rcWork.top);
  EXPECT_EQ(1024, info.rcWork.right);
  EXPECT_EQ(768, info.rcWork.bottom);
  DestroyWindow(h);
}

TEST(WindowDisplay, MessagesAndTimersOnTheRealClock) {
  HWND h = MakePopup(WS_POPUP, 0, 0, 20, 20);
  g_seen.clear();
  std::thread poster([h] {
    PostMessage(h, WM_APP + 1, 0, 0);
    PostMessage(h, WM_APP + 2, 0, 0);
  });
  poster.join();
  QuibWindowPump(1000);
  ASSERT_EQ(2u, g_seen.size()) << "both in one pump call, once each";
  EXPECT_EQ(WM_APP + 1, g_seen[0].message);
  EXPECT_EQ(WM_APP + 2, g_seen[1].message);

  g_seen.clear();
  auto start = std::chrono::steady_clock::now();
  SetTimer(h, 1u, 50, nullptr);
  ASSERT_TRUE(PumpUntil([] { return !g_seen.empty(); }));
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(WM_TIMER, g_seen[0].message);
  EXPECT_GE(ms, 50);
  // Well short of the pump's two seconds: the timer wakes the pump, it does
  // not wait for another event. A loaded machine may stretch it past 150 ms.
  EXPECT_LE(ms, 1000);
  KillTimer(h, 1);
  g_seen.clear();
  QuibWindowPump(120);
  QuibWindowPump(0);
  EXPECT_TRUE(g_seen.empty());

  static bool called = false;
  UINT_PTR id = SetTimer(nullptr, 0u, 10, [](HWND, UINT, UINT_PTR, DWORD) { called = true; });
  EXPECT_TRUE(PumpUntil([] { return called; }));
  KillTimer(nullptr, id);
  DestroyWindow(h);
}

TEST(WindowDisplay, ClicksCaptureAndDoubleClicks) {
  HWND disabled = MakePopup(WS_POPUP | WS_BORDER | WS_DISABLED, 100, 80, 240, 60);
  ShowWindow(disabled, SW_SHOWNOACTIVATE);
  Mouse("move", 500, 500);
  Settle();
  g_seen.clear();
  Mouse("click", 150, 100);
  ASSERT_TRUE(PumpUntil([] {
    for (const Seen& s : g_seen) {
      if (s.message == WM_SETCURSOR && HIWORD(s.lParam) == WM_LBUTTONUP) return true;
    }
    return false;
  }));
  std::vector<WORD> cursorMessages;
  for (const Seen& s : g_seen) {
    EXPECT_TRUE(s.message == WM_SETCURSOR || s.message == WM_MOUSEMOVE) << s.message;
    EXPECT_NE(static_cast<UINT>(WM_LBUTTONDOWN), s.message);
    if (s.message == WM_SETCURSOR && HIWORD(s.lParam) != WM_MOUSEMOVE) cursorMessages.push_back(HIWORD(s.lParam));
  }
  EXPECT_EQ((std::vector<WORD>{WM_LBUTTONDOWN, WM_LBUTTONUP}), cursorMessages);
  DestroyWindow(disabled);

  HWND enabled = MakePopup(WS_POPUP | WS_BORDER, 100, 80, 240, 60);
  ShowWindow(enabled, SW_SHOWNOACTIVATE);
  Settle();
  SetCapture(enabled);
  g_seen.clear();
  Mouse("move", 40, 100);
  ASSERT_TRUE(PumpUntil([] { return !g_seen.empty(); }));
  EXPECT_EQ(WM_MOUSEMOVE, g_seen.back().message);
  EXPECT_LT(static_cast<SHORT>(LOWORD(g_seen.back().lParam)), 0) << "left of the window";
  ReleaseCapture();
  g_seen.clear();
  Mouse("move", 30, 100);
  Settle();
  EXPECT_TRUE(g_seen.empty()) << "nothing after ReleaseCapture";

  g_seen.clear();
  Mouse("double", 200, 100);
  EXPECT_TRUE(PumpUntil([] {
    for (const Seen& s : g_seen) {
      if (s.message == WM_LBUTTONDBLCLK) return true;
    }
    return false;
  }));
  DestroyWindow(enabled);
}

// Each notch of the wheel is one WM_MOUSEWHEEL (up +120, down -120) or
// WM_MOUSEHWHEEL (right +120, left -120) for the window under the pointer,
// the pointer in screen coordinates; a child that does not scroll passes
// the turn to its parent; a disabled child is passed over, a disabled
// popup turns.
TEST(WindowDisplay, TheWheelTurnsTheWindowUnderThePointer) {
  HWND popup = MakePopup(WS_POPUP | WS_BORDER, 100, 80, 240, 100);
  HWND child = CreateWindowExA(0, "QuibDisplayTest", "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 40, popup, nullptr,
                               nullptr, nullptr);
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  Settle();
  struct Case {
    const char* notch;
    UINT message;
    int delta;
  };
  const Case cases[] = {{"wheel4", WM_MOUSEWHEEL, 120},
                        {"wheel5", WM_MOUSEWHEEL, -120},
                        {"wheel6", WM_MOUSEHWHEEL, -120},
                        {"wheel7", WM_MOUSEHWHEEL, 120}};
  auto turns = [] {
    std::vector<Seen> out;
    for (const Seen& s : g_seen) {
      if (s.message == WM_MOUSEWHEEL || s.message == WM_MOUSEHWHEEL) out.push_back(s);
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notch);
    g_seen.clear();
    Mouse(c.notch, 300, 150);
    ASSERT_TRUE(PumpUntil([&] { return !turns().empty(); }));
    Settle();
    const std::vector<Seen> seen = turns();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(popup, seen[0].window);
    EXPECT_EQ(c.message, seen[0].message);
    EXPECT_EQ(c.delta, static_cast<SHORT>(HIWORD(seen[0].wParam)));
    EXPECT_EQ(300, static_cast<SHORT>(LOWORD(seen[0].lParam)));
    EXPECT_EQ(150, static_cast<SHORT>(HIWORD(seen[0].lParam)));
  }
  // Over the child (client 10,10 of the popup at 101,81): the child, then
  // its parent through the default procedure.
  g_seen.clear();
  Mouse("wheel5", 130, 110);
  ASSERT_TRUE(PumpUntil([&] { return turns().size() >= 2; }));
  EXPECT_EQ(child, turns()[0].window);
  EXPECT_EQ(popup, turns()[1].window);
  EXPECT_EQ(130, static_cast<SHORT>(LOWORD(turns()[1].lParam)));

  EnableWindow(child, FALSE);
  g_seen.clear();
  Mouse("wheel4", 130, 110);
  ASSERT_TRUE(PumpUntil([&] { return !turns().empty(); }));
  Settle();
  ASSERT_EQ(1u, turns().size());
  EXPECT_EQ(popup, turns()[0].window) << "a disabled child is passed over: its parent turns";

  // A disabled popup (as the input method's windows are) turns.
  EnableWindow(popup, FALSE);
  g_seen.clear();
  Mouse("wheel4", 300, 150);
  ASSERT_TRUE(PumpUntil([&] { return !turns().empty(); }));
  EXPECT_EQ(popup, turns()[0].window) << "a disabled popup turns";
  DestroyWindow(popup);
}

// ClipCursor holds the pointer inside its rectangle: it moves there at
// once, moves stop at the edge, and SetCursorPos stays inside too, until
// the clip is taken away.
TEST(WindowDisplay, ClipCursorConfinesThePointer) {
  Mouse("move", 500, 500);
  Settle();
  const RECT clip{100, 120, 200, 220};
  ASSERT_TRUE(ClipCursor(&clip));
  POINT at{};
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(199, at.x);
  EXPECT_EQ(219, at.y);
  Mouse("move", 20, 30);
  PumpUntil([] {
    POINT p{};
    GetCursorPos(&p);
    return p.x == 100 && p.y == 120;
  });
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(100, at.x);
  EXPECT_EQ(120, at.y);
  SetCursorPos(600, 150);
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(199, at.x);
  EXPECT_EQ(150, at.y);
  ASSERT_TRUE(ClipCursor(nullptr));
  Mouse("move", 20, 30);
  PumpUntil([] {
    POINT p{};
    GetCursorPos(&p);
    return p.x == 20;
  });
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(20, at.x);
  EXPECT_EQ(30, at.y);
}

// The caret of a window is drawn by inverting its cells, on the screen and
// in the snapshot: while it is shown, at its place, once however often the
// window paints, and gone when hidden or destroyed.
TEST(WindowDisplay, TheCaretIsDrawnWhereItIsShown) {
  HWND h = MakePopup(WS_POPUP, 100, 80, 240, 40);
  ShowWindow(h, SW_SHOWNOACTIVATE);
  Settle();
  const uint32_t fill = Rgb(kFill), inverted = Rgb(kFill) ^ 0xFFFFFF;
  auto check = [&](const char* when, bool shown, int x) {
    SCOPED_TRACE(when);
    Settle();
    for (const Picture& p : {Snapshot(), Screen()}) {
      EXPECT_EQ(shown ? inverted : fill, p.At(100 + x, 80 + 10)) << "the caret's top cell";
      EXPECT_EQ(shown ? inverted : fill, p.At(100 + x + 1, 80 + 25)) << "its second column, lower";
      EXPECT_EQ(fill, p.At(100 + x + 2, 80 + 15)) << "right of it";
      EXPECT_EQ(fill, p.At(100 + x, 80 + 26)) << "below it";
    }
  };
  ASSERT_TRUE(CreateCaret(h, nullptr, 2, 16));
  ASSERT_TRUE(SetCaretPos(190, 10));
  check("created: hidden", false, 190);
  ASSERT_TRUE(ShowCaret(h));
  check("shown", true, 190);
  InvalidateRect(h, nullptr, TRUE);
  UpdateWindow(h);
  check("after a paint", true, 190);
  ASSERT_TRUE(SetCaretPos(150, 10));
  check("moved", true, 150);
  EXPECT_EQ(fill, Snapshot().At(290, 90)) << "nothing left at the old place";
  ASSERT_TRUE(HideCaret(h));
  check("hidden", false, 150);
  ASSERT_TRUE(ShowCaret(h));
  ASSERT_TRUE(DestroyCaret());
  check("destroyed", false, 150);
  DestroyWindow(h);
}

TEST(WindowDisplay, ClipboardText) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const WCHAR text[] = u"クリップ board";
  HGLOBAL block = GlobalAlloc(GHND, sizeof text);
  memcpy(GlobalLock(block), text, sizeof text);
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  if (Offscreen()) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE got = GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, got);
    EXPECT_STREQ("\x83N\x83\x8A\x83\x62\x83v board", static_cast<const char*>(GlobalLock(got)));
    GlobalUnlock(got);
    CloseClipboard();
    return;
  }
  // Another program reads it while this one pumps.
  std::string read;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    FILE* p = popen("xclip -o -selection clipboard", "r");
    char buffer[256];
    size_t n;
    while (p && (n = fread(buffer, 1, sizeof buffer, p)) > 0) read.append(buffer, n);
    if (p) pclose(p);
    done = true;
  });
  PumpUntil([&] { return done.load(); });
  reader.join();
  EXPECT_EQ("クリップ board", read);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new Environment);
  return RUN_ALL_TESTS();
}
