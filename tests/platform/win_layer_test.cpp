// The window layer off screen: handles, window order and messages, the
// queue's order, timers on a test clock, mouse routing, drawing and the
// clipboard. Each test runs in a process of its own (ctest), so the layer
// starts fresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/builtin_module.h"
#include "platform/cm_dlopen.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/tick_clock.h"
#include "platform/windows.h"
#include "support/offscreen_canvas.h"
#include "support/hosted_test.h"

namespace {

uint64_t g_now = 1000;
uint64_t FakeClock() { return g_now; }

struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Seen> g_seen;
bool g_recordAll = false;

bool Interesting(UINT m) {
  if (g_recordAll) return true;
  switch (m) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_TIMER:
    case WM_PAINT:
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_APP:
    case WM_APP + 1:
    case WM_APP + 2:
      return true;
    default:
      return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
  }
}

// Set: a press takes the capture, as the palettes do on WM_SETCURSOR.
bool g_captureOnPress = false;

LRESULT Recorder(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (Interesting(m)) g_seen.push_back(Seen{h, m, w, l});
  if (g_captureOnPress && m == WM_SETCURSOR && HIWORD(l) == WM_LBUTTONDOWN) SetCapture(h);
  return DefWindowProcA(h, m, w, l);
}

// Over the host's tables, so that the A-forms convert Shift-JIS.
class WindowLayer : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    g_seen.clear();
    g_now = 1000;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Recorder;
    wc.cbWndExtra = 32;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "QuibTestWindow";
    ASSERT_NE(0, RegisterClassExA(&wc));
  }
  // The suite's cases share one process: each leaves the class table as it
  // found it, even a case that stopped early with its windows still open.
  void TearDown() override {
    while (HWND top = GetTopWindow(nullptr)) {
      if (!DestroyWindow(top)) break;
    }
    UnregisterClassA("QuibTestWindow", nullptr);
    quib::SetTickSource(nullptr);
  }

  HWND Popup(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_BORDER, HWND owner = nullptr) {
    return CreateWindowExA(0, "QuibTestWindow", "", style, x, y, w, h, owner, nullptr, nullptr, nullptr);
  }

  // Everything due, on the test clock.
  void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }

  // On the test clock, a disabled window at (0, 0) and an enabled one at
  // (200, 0), both 100 x 100, shown; nothing seen yet.
  void MouseWindows(HWND* disabled, HWND* enabled) {
    quib::SetTickSource(FakeClock);
    *disabled = Popup(0, 0, 100, 100, WS_POPUP | WS_DISABLED);
    *enabled = Popup(200, 0, 100, 100, WS_POPUP);
    ShowWindow(*disabled, SW_SHOWNA);
    ShowWindow(*enabled, SW_SHOWNA);
    Drain();
    g_seen.clear();
  }

  std::vector<UINT> Messages() {
    std::vector<UINT> out;
    for (const Seen& s : g_seen) out.push_back(s.message);
    return out;
  }
};

TEST_F(WindowLayer, HandlesOfDestroyedWindowsReadAsInvalid) {
  HWND h = Popup(0, 0, 100, 50);
  ASSERT_NE(nullptr, h);
  int local = 0;
  // Long 28 holds a whole pointer; the longs before it are untouched.
  SetWindowLongA(h, 24, 7);
  SetWindowLongA(h, 28, reinterpret_cast<LONG_PTR>(&local));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(&local), GetWindowLongA(h, 28));
  EXPECT_EQ(7, GetWindowLongA(h, 24));
  EXPECT_EQ(0, GetWindowLongA(h, 32)) << "past the extra bytes";
  EXPECT_TRUE(DestroyWindow(h));
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(0, GetWindowLongA(h, 28));
  EXPECT_FALSE(DestroyWindow(h));
  HWND again = Popup(0, 0, 10, 10);
  EXPECT_NE(h, again) << "a reused slot has a new generation";
  EXPECT_FALSE(IsWindow(h));
  DestroyWindow(again);
}

// The shared blocks keep window handles in 32-bit fields: a handle put in a
// DWORD (or a LONG, sign extended on the way back) must find its window
// again, and a heap address, even one whose low bits equal a live handle,
// must never be taken for one.
TEST_F(WindowLayer, HandlesSurviveAThirtyTwoBitFieldAndPointersAreNone) {
  HWND window = Popup(0, 0, 100, 50);
  ASSERT_NE(nullptr, window);
  SetWindowLongA(window, 0, 42);
  LOGFONTW lf{};
  lf.lfHeight = -12;
  HFONT font = CreateFontIndirectW(&lf);
  HDC dc = GetDC(window);
  ASSERT_NE(nullptr, font);
  ASSERT_NE(nullptr, dc);

  struct Block {
    DWORD window;
    LONG font;
    DWORD dc;
  } block{};
  block.window = static_cast<DWORD>(reinterpret_cast<uintptr_t>(window));
  block.font = static_cast<LONG>(reinterpret_cast<intptr_t>(font));
  block.dc = static_cast<DWORD>(reinterpret_cast<uintptr_t>(dc));

  HWND fromField = reinterpret_cast<HWND>(static_cast<uintptr_t>(block.window));
  EXPECT_EQ(window, fromField);
  EXPECT_TRUE(IsWindow(fromField));
  EXPECT_EQ(42, GetWindowLongA(fromField, 0));
  HWND signExtended = reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<LONG>(block.window)));
  EXPECT_EQ(window, signExtended) << "bit 31 stays clear";
  HFONT fontFromField = reinterpret_cast<HFONT>(static_cast<intptr_t>(block.font));
  EXPECT_EQ(font, fontFromField);
  HDC dcFromField = reinterpret_cast<HDC>(static_cast<uintptr_t>(block.dc));
  EXPECT_NE(nullptr, SelectObject(dcFromField, fontFromField)) << "both found through their fields";

  // A heap address is no handle, wherever the heap lies.
  auto heap = std::make_unique<char[]>(64);
  const uintptr_t address = reinterpret_cast<uintptr_t>(heap.get());
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(heap.get())));
  EXPECT_EQ(0, GetWindowLongA(reinterpret_cast<HWND>(heap.get()), 0));
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(heap.get())));
  // A pointer whose low 32 bits are a live handle is still no handle: one
  // with the heap's own high bits (when it lies above 4 GiB) and ones with
  // high bits a 64-bit heap may have.
  const uintptr_t highs[] = {address & ~uintptr_t{0xFFFFFFFF}, uintptr_t{1} << 32,
                             uintptr_t{0x7FFF} << 32, uintptr_t{0xFFFFFFFF} << 32};
  for (const uintptr_t high : highs) {
    if (high == 0) continue;
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(high | block.window))) << std::hex << high;
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(high | static_cast<uint32_t>(block.font))))
        << std::hex << high;
  }
  EXPECT_TRUE(IsWindow(window));

  ReleaseDC(window, dc);
  EXPECT_TRUE(DeleteObject(font));
  DestroyWindow(window);
}

// A table that has handed out every index refuses the next object rather
// than give a handle that names another one, and takes one again once a
// slot is free.
TEST_F(WindowLayer, AFullTableRefusesAndRecovers) {
  LOGFONTW lf{};
  lf.lfHeight = -12;
  std::vector<HFONT> fonts;
  for (;;) {
    HFONT f = CreateFontIndirectW(&lf);
    if (!f) break;
    fonts.push_back(f);
    ASSERT_LT(fonts.size(), size_t{70000}) << "the table never fills";
  }
  EXPECT_GT(fonts.size(), size_t{60000});
  std::vector<HFONT> sorted = fonts;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end())) << "every handle distinct";
  EXPECT_EQ(nullptr, CreateFontIndirectW(&lf));
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_NE(nullptr, dc) << "device contexts are a table of their own";
  DeleteDC(dc);
  ASSERT_TRUE(DeleteObject(fonts.back()));
  fonts.pop_back();
  HFONT again = CreateFontIndirectW(&lf);
  EXPECT_NE(nullptr, again);
  fonts.push_back(again);
  for (HFONT f : fonts) DeleteObject(f);
}

// A window procedure can tell a message SendMessage hands it (its sender
// waits) from one dispatched from the queue, also when one nests in the
// other.
std::vector<std::pair<UINT, bool>> g_delivery;
LRESULT DeliveryRecorder(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP || m == WM_APP + 1) {
    g_delivery.emplace_back(m, quibwin::InSentMessage());
    if (m == WM_APP && w == 1) {
      SendMessageA(h, WM_APP + 1, 0, 0);
      g_delivery.emplace_back(m, quibwin::InSentMessage());
    }
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

TEST_F(WindowLayer, SentAndQueuedMessagesAreToldApart) {
  HWND h = Popup(0, 0, 10, 10);
  SetWindowLongA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DeliveryRecorder));
  g_delivery.clear();
  EXPECT_FALSE(quibwin::InSentMessage());
  SendMessageA(h, WM_APP, 0, 0);
  PostMessage(h, WM_APP, 1, 0);
  Drain();
  const std::vector<std::pair<UINT, bool>> expected{
      {WM_APP, true}, {WM_APP, false}, {WM_APP + 1, true}, {WM_APP, false}};
  EXPECT_EQ(expected, g_delivery);
  EXPECT_FALSE(quibwin::InSentMessage());
  DestroyWindow(h);
}

TEST_F(WindowLayer, ManyCyclesLeaveTheTablesAsTheyWere) {
  const size_t windows = quibwin::testing::WindowCount();
  HDC probe = GetDC(nullptr);
  ReleaseDC(nullptr, probe);
  GetStockObject(WHITE_BRUSH);  // the stock objects exist from here on
  const size_t objects = quibwin::testing::ObjectCount();
  LOGFONTW lf{};
  lf.lfHeight = -12;
  for (int i = 0; i < 10000; ++i) {
    HWND h = Popup(i % 50, 0, 40, 20);
    HDC dc = GetDC(h);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap)) << "a selected bitmap stays";
    SelectObject(mem, oldBitmap);
    DeleteDC(mem);
    SelectObject(dc, oldFont);
    ReleaseDC(h, dc);
    DeleteObject(font);
    DeleteObject(bitmap);
    DestroyWindow(h);
  }
  EXPECT_EQ(windows, quibwin::testing::WindowCount());
  EXPECT_EQ(objects, quibwin::testing::ObjectCount());
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "deleting a stock object is harmless";
  EXPECT_NE(nullptr, GetStockObject(BLACK_PEN));
}

TEST_F(WindowLayer, DestructionOrder) {
  HWND parent = Popup(0, 0, 100, 100);
  HWND child = CreateWindowExA(0, "QuibTestWindow", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  HWND owned = Popup(0, 0, 10, 10, WS_POPUP, parent);
  ASSERT_TRUE(child && owned);
  EXPECT_EQ(parent, GetParent(child));
  EXPECT_EQ(parent, GetWindow(owned, GW_OWNER));
  g_seen.clear();
  DestroyWindow(parent);
  std::vector<std::pair<HWND, UINT>> order;
  for (const Seen& s : g_seen) order.push_back({s.window, s.message});
  std::vector<std::pair<HWND, UINT>> expected{{owned, WM_DESTROY},  {owned, WM_NCDESTROY}, {parent, WM_DESTROY},
                                              {child, WM_DESTROY},  {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(expected, order);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(owned));
}

TEST_F(WindowLayer, PlacementFrameAndOrder) {
  HWND a = Popup(100, 80, 240, 60);
  HWND b = Popup(150, 90, 50, 50, WS_POPUP | WS_THICKFRAME);
  RECT r;
  GetWindowRect(a, &r);
  EXPECT_EQ((RECT{100, 80, 340, 140}).left, r.left);
  EXPECT_EQ(340, r.right);
  GetClientRect(a, &r);
  EXPECT_EQ(238, r.right) << "a border of one pixel each side";
  GetClientRect(b, &r);
  EXPECT_EQ(42, r.right) << "a sizing frame of four";
  RECT adjusted{0, 0, 10, 10};
  AdjustWindowRectEx(&adjusted, WS_POPUP | WS_BORDER, FALSE, WS_EX_CLIENTEDGE);
  EXPECT_EQ(-3, adjusted.left);
  POINT pt{0, 0};
  ClientToScreen(a, &pt);
  EXPECT_EQ(101, pt.x);
  EXPECT_EQ(81, pt.y);

  ShowWindow(a, SW_SHOWNA);
  ShowWindow(b, SW_SHOWNA);
  EXPECT_EQ(b, WindowFromPoint(POINT{160, 100})) << "the later window is on top";
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(a, WindowFromPoint(POINT{160, 100}));
  EXPECT_EQ(a, GetTopWindow(nullptr));
  EXPECT_EQ(b, GetWindow(a, GW_HWNDNEXT));
  g_recordAll = true;
  g_seen.clear();
  MoveWindow(a, 10, 20, 100, 30, TRUE);
  g_recordAll = false;
  std::vector<UINT> m = Messages();
  auto at = [&](UINT id) { return std::find(m.begin(), m.end(), id) - m.begin(); };
  EXPECT_LT(at(WM_WINDOWPOSCHANGING), at(WM_WINDOWPOSCHANGED));
  EXPECT_LT(at(WM_WINDOWPOSCHANGED), at(WM_MOVE));
  EXPECT_LT(at(WM_MOVE), at(WM_SIZE));
  ASSERT_NE(m.end(), std::find(m.begin(), m.end(), WM_SIZE));
  EXPECT_EQ(nullptr, WindowFromPoint(POINT{5, 5}));
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(WindowLayer, QueueOrderAndTimersOnTheTestClock) {
  quib::SetTickSource(FakeClock);
  HWND h = Popup(0, 0, 50, 50);
  ShowWindow(h, SW_SHOWNA);
  Drain();
  g_seen.clear();
  // A timer due, a window to paint, input and a posted message: posted
  // first, then input, then paint, then the timer.
  SetTimer(h, 7u, 10, nullptr);
  g_now += 10;
  InvalidateRect(h, nullptr, TRUE);
  quibwin::testing::Pointer(0, 0, 10, 10);
  PostMessage(h, WM_APP, 1, 2);
  Drain();
  KillTimer(h, 7);
  std::vector<UINT> m = Messages();
  std::vector<UINT> expected{WM_APP, WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_PAINT, WM_TIMER};
  EXPECT_EQ(expected, m);

  // 150 ms, set again to 50 at its first tick: 150, 200, 250.
  g_seen.clear();
  uint64_t start = g_now;
  SetTimer(h, 1u, 150, nullptr);
  std::vector<uint64_t> fired;
  bool reset = false;
  for (uint64_t t = 0; t <= 260; ++t) {
    g_now = start + t;
    size_t before = g_seen.size();
    Drain();
    for (size_t i = before; i < g_seen.size(); ++i) {
      if (g_seen[i].message != WM_TIMER) continue;
      fired.push_back(t);
      if (!reset) {
        SetTimer(h, 1u, 50, nullptr);
        reset = true;
      }
    }
  }
  EXPECT_EQ((std::vector<uint64_t>{150, 200, 250}), fired);
  KillTimer(h, 1);
  g_now += 1000;
  g_seen.clear();
  Drain();
  EXPECT_TRUE(g_seen.empty()) << "no tick after KillTimer";
  DestroyWindow(h);
}

TEST_F(WindowLayer, ThreadTimerCallsItsProcedure) {
  quib::SetTickSource(FakeClock);
  static int calls = 0;
  UINT_PTR id = SetTimer(nullptr, 0u, 5, [](HWND, UINT m, UINT_PTR, DWORD) {
    if (m == WM_TIMER) ++calls;
  });
  ASSERT_NE(0u, id);
  g_now += 9;
  Drain();
  EXPECT_EQ(0, calls) << "at least 10 ms";
  g_now += 1;
  Drain();
  EXPECT_EQ(1, calls);
  KillTimer(nullptr, id);
}

TEST_F(WindowLayer, SyntheticKeysWaitInOrderInABoundedQueue) {
  quibwin::TakeSyntheticKeys();
  keybd_event(0x41, 0x1E, 0, 0);
  INPUT inputs[3] = {};
  inputs[0].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = 0x41;
  inputs[0].ki.dwFlags = KEYEVENTF_KEYUP;
  inputs[1].type = INPUT_MOUSE;
  inputs[2].type = INPUT_KEYBOARD;
  inputs[2].ki.wVk = 0x08;
  EXPECT_EQ(2u, SendInput(3, inputs, sizeof(INPUT))) << "keyboard input only";
  std::vector<quibwin::SyntheticKey> keys = quibwin::TakeSyntheticKeys();
  ASSERT_EQ(3u, keys.size());
  EXPECT_EQ(0x41, keys[0].vk);
  EXPECT_EQ(0x1E, keys[0].scan);
  EXPECT_EQ(static_cast<DWORD>(KEYEVENTF_KEYUP), keys[1].flags);
  EXPECT_EQ(0x08, keys[2].vk);
  EXPECT_TRUE(quibwin::TakeSyntheticKeys().empty()) << "taken once";

  // With nobody taking them, the queue stops at its limit: the oldest keys
  // stay, later ones are refused.
  for (size_t i = 0; i + 1 < quibwin::kSyntheticKeyLimit; ++i) keybd_event(0x30, 0, 0, 0);
  inputs[1].type = INPUT_KEYBOARD;
  EXPECT_EQ(1u, SendInput(3, inputs, sizeof(INPUT))) << "room for one";
  keybd_event(0x31, 0, 0, 0);
  keys = quibwin::TakeSyntheticKeys();
  ASSERT_EQ(quibwin::kSyntheticKeyLimit, keys.size());
  EXPECT_EQ(0x30, keys.front().vk);
  EXPECT_EQ(0x41, keys.back().vk);
}

TEST_F(WindowLayer, PostingFromAnotherThreadAndSendingOnThisOne) {
  HWND h = Popup(0, 0, 10, 10);
  std::thread poster([h] {
    EXPECT_TRUE(PostMessage(h, WM_APP + 1, 1, 0));
    EXPECT_TRUE(PostMessage(h, WM_APP + 2, 2, 0));
    EXPECT_EQ(0, SendMessageA(h, WM_APP, 0, 0)) << "windows answer their own thread only";
    EXPECT_FALSE(IsWindow(h));
  });
  poster.join();
  g_seen.clear();
  EXPECT_EQ(0, SendMessageA(h, WM_APP, 5, 0));
  ASSERT_EQ(1u, g_seen.size()) << "the procedure ran before SendMessageA returned";
  g_seen.clear();
  EXPECT_EQ(2, quibwin::Pump(0));
  EXPECT_EQ((std::vector<UINT>{WM_APP + 1, WM_APP + 2}), Messages());
  DestroyWindow(h);
}

TEST_F(WindowLayer, MouseRoutingCaptureDoubleClicksAndHooks) {
  HWND disabled = nullptr, enabled = nullptr;
  MouseWindows(&disabled, &enabled);
  quibwin::testing::Pointer(1, 1, 50, 50);
  quibwin::testing::Pointer(2, 1, 50, 50);
  Drain();
  ASSERT_EQ(2u, g_seen.size());
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(WM_SETCURSOR, g_seen[i].message);
    EXPECT_EQ(static_cast<WORD>(HTERROR), LOWORD(g_seen[i].lParam));
  }
  EXPECT_EQ(WM_LBUTTONDOWN, HIWORD(g_seen[0].lParam));
  EXPECT_EQ(WM_LBUTTONUP, HIWORD(g_seen[1].lParam));

  g_seen.clear();
  SetCapture(enabled);
  quibwin::testing::Pointer(0, 0, 150, 20);
  Drain();
  ASSERT_EQ(1u, g_seen.size()) << "no hit test or cursor while captured";
  EXPECT_EQ(WM_MOUSEMOVE, g_seen[0].message);
  EXPECT_EQ(-50, static_cast<SHORT>(LOWORD(g_seen[0].lParam)));
  ReleaseCapture();
  g_seen.clear();
  quibwin::testing::Pointer(0, 0, 150, 20);
  Drain();
  EXPECT_TRUE(g_seen.empty() || g_seen[0].window == disabled) << "nothing reaches the window released";

  // Two clicks within 500 ms and 4 pixels.
  g_seen.clear();
  quibwin::testing::Pointer(1, 1, 250, 50);
  quibwin::testing::Pointer(2, 1, 250, 50);
  g_now += 200;
  quibwin::testing::Pointer(1, 1, 252, 51);
  quibwin::testing::Pointer(2, 1, 252, 51);
  g_now += 600;
  quibwin::testing::Pointer(1, 1, 252, 51);
  Drain();
  std::vector<UINT> buttons;
  for (const Seen& s : g_seen) {
    if (s.message >= WM_LBUTTONDOWN && s.message <= WM_LBUTTONDBLCLK) buttons.push_back(s.message);
  }
  EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN}),
            buttons);

  // A thread mouse hook sees the message first and may swallow it.
  static std::vector<WPARAM> hooked;
  HHOOK hook = SetWindowsHookExA(
      WH_MOUSE, [](int code, WPARAM w, LPARAM l) -> LRESULT {
        hooked.push_back(w);
        (void)l;
        return w == WM_RBUTTONDOWN ? 1 : CallNextHookEx(nullptr, code, w, l);
      },
      nullptr, GetCurrentThreadId());
  ASSERT_NE(nullptr, hook);
  g_seen.clear();
  quibwin::testing::Pointer(1, 3, 250, 50);
  quibwin::testing::Pointer(2, 3, 250, 50);
  Drain();
  EXPECT_EQ((std::vector<WPARAM>{WM_RBUTTONDOWN, WM_RBUTTONUP}), hooked);
  std::vector<UINT> m = Messages();
  EXPECT_EQ(m.end(), std::find(m.begin(), m.end(), WM_RBUTTONDOWN)) << "swallowed";
  EXPECT_NE(m.end(), std::find(m.begin(), m.end(), WM_RBUTTONUP));
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  DestroyWindow(disabled);
  DestroyWindow(enabled);
}

// A quick click arrives whole before the press is handled; the capture that
// the press takes still decides where the release goes, over the window or
// off it.
TEST_F(WindowLayer, AReleaseQueuedWithItsPressGoesToTheCaptureThePressTook) {
  HWND disabled = nullptr, enabled = nullptr;
  MouseWindows(&disabled, &enabled);
  g_captureOnPress = true;
  struct Case {
    POINT release;
    const char* what;
  };
  for (const Case c : {Case{{50, 50}, "on the window"}, Case{{250, 20}, "over another window"}}) {
    g_now += 1000;  // no double click
    g_seen.clear();
    quibwin::testing::Pointer(1, 1, 50, 50);
    quibwin::testing::Pointer(2, 1, c.release.x, c.release.y);
    Drain();
    EXPECT_EQ(2u, g_seen.size()) << c.what;
    ReleaseCapture();
    if (g_seen.size() != 2u) continue;
    EXPECT_EQ(disabled, g_seen[0].window) << c.what;
    EXPECT_EQ(WM_SETCURSOR, g_seen[0].message) << c.what;
    EXPECT_EQ(WM_LBUTTONDOWN, HIWORD(g_seen[0].lParam)) << c.what;
    EXPECT_EQ(disabled, g_seen[1].window) << c.what;
    EXPECT_EQ(WM_LBUTTONUP, g_seen[1].message) << c.what;
    EXPECT_EQ(MAKELPARAM(c.release.x, c.release.y), g_seen[1].lParam) << c.what;
  }
  g_captureOnPress = false;
  DestroyWindow(disabled);
  DestroyWindow(enabled);
}

// Pixels of a memory context, as 0xRRGGBB.
COLORREF At(HDC dc, int x, int y) { return GetPixel(dc, x, y); }

TEST_F(WindowLayer, RasterOperations) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  SelectObject(dc, bitmap);
  RECT all{0, 0, 16, 16};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  EXPECT_EQ(RGB(255, 0, 0), At(dc, 3, 3));
  // Inverting twice restores; DSTINVERT alone inverts.
  PatBlt(dc, 0, 0, 8, 8, DSTINVERT);
  EXPECT_EQ(RGB(0, 255, 255), At(dc, 3, 3));
  EXPECT_EQ(RGB(255, 0, 0), At(dc, 12, 12));
  InvertRect(dc, &all);
  InvertRect(dc, &all);
  EXPECT_EQ(RGB(0, 255, 255), At(dc, 3, 3));
  // PATINVERT with a white brush twice restores too.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  PatBlt(dc, 0, 0, 16, 16, PATINVERT);
  PatBlt(dc, 0, 0, 16, 16, PATINVERT);
  EXPECT_EQ(RGB(255, 0, 0), At(dc, 12, 12));

  // A monochrome source takes the text colour for 0 and the background for 1.
  HDC mono = CreateCompatibleDC(dc);
  const BYTE rows[4] = {0xFF, 0x00, 0xFF, 0x00};  // the left half of each row white
  HBITMAP maskBits = CreateBitmap(16, 2, 1, 1, rows);
  SelectObject(mono, maskBits);
  SetTextColor(dc, RGB(0, 0, 255));
  SetBkColor(dc, RGB(0, 255, 0));
  BitBlt(dc, 0, 0, 16, 2, mono, 0, 0, SRCCOPY);
  EXPECT_EQ(RGB(0, 255, 0), At(dc, 1, 0));
  EXPECT_EQ(RGB(0, 0, 255), At(dc, 12, 0));
  // SRCAND and SRCPAINT combine bit by bit.
  FillRect(dc, &all, red);
  HDC other = CreateCompatibleDC(dc);
  HBITMAP otherBits = CreateCompatibleBitmap(dc, 16, 16);
  SelectObject(other, otherBits);
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  FillRect(other, &all, yellow);
  BitBlt(dc, 0, 0, 16, 16, other, 0, 0, SRCPAINT);
  EXPECT_EQ(RGB(255, 255, 0), At(dc, 5, 5));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(other, &all, blue);
  BitBlt(dc, 0, 0, 16, 16, other, 0, 0, SRCAND);
  EXPECT_EQ(RGB(0, 0, 0), At(dc, 5, 5));
  // The focus rectangle is drawn by XOR: twice leaves nothing.
  FillRect(dc, &all, yellow);
  RECT focus{2, 2, 10, 10};
  DrawFocusRect(dc, &focus);
  EXPECT_NE(RGB(255, 255, 0), At(dc, 2, 2));
  DrawFocusRect(dc, &focus);
  EXPECT_EQ(RGB(255, 255, 0), At(dc, 2, 2));
  // A rectangle: the pen's outline inside its right and bottom edges.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, red);
  Rectangle(dc, 1, 1, 6, 6);
  EXPECT_EQ(RGB(0, 0, 0), At(dc, 1, 1));
  EXPECT_EQ(RGB(0, 0, 0), At(dc, 5, 5));
  EXPECT_EQ(RGB(255, 0, 0), At(dc, 3, 3));
  EXPECT_EQ(RGB(255, 255, 0), At(dc, 6, 6));
  // A clip region keeps drawing inside it.
  HRGN clip = CreateRectRgn(0, 0, 4, 16);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  FillRect(dc, &all, blue);
  EXPECT_EQ(RGB(0, 0, 255), At(dc, 2, 10));
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(RGB(255, 255, 0), At(dc, 12, 10));

  // The bits come back out as they went in.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint32_t> bits(256);
  EXPECT_EQ(16, GetDIBits(dc, bitmap, 0, 16, bits.data(), &info, DIB_RGB_COLORS)) << "a selected bitmap reads";
  EXPECT_EQ(0x0000FFu, bits[10 * 16 + 2] & 0xFFFFFF);
  EXPECT_EQ(0xFFFF00u, bits[10 * 16 + 12] & 0xFFFFFF);
  for (HGDIOBJ o : std::vector<HGDIOBJ>{red, yellow, blue}) DeleteObject(o);
  DeleteDC(other);
  DeleteObject(otherBits);
  DeleteDC(mono);
  DeleteObject(maskBits);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST_F(WindowLayer, Regions) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  HRGN c = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(COMPLEXREGION, CombineRgn(c, a, b, RGN_OR));
  EXPECT_TRUE(PtInRegion(c, 12, 12));
  EXPECT_FALSE(PtInRegion(c, 12, 2));
  EXPECT_EQ(SIMPLEREGION, CombineRgn(c, a, b, RGN_AND));
  RECT box;
  GetRgnBox(c, &box);
  EXPECT_EQ(5, box.left);
  EXPECT_EQ(10, box.right);
  EXPECT_EQ(NULLREGION, CombineRgn(c, a, a, RGN_DIFF));
  const POINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
  HRGN t = CreatePolygonRgn(triangle, 3, ALTERNATE);
  EXPECT_TRUE(PtInRegion(t, 1, 1));
  EXPECT_FALSE(PtInRegion(t, 8, 8));
  EXPECT_EQ(ERROR, CombineRgn(c, a, nullptr, RGN_OR)) << "a missing region";
  for (HRGN r : {a, b, c, t}) EXPECT_TRUE(DeleteObject(r));
  EXPECT_EQ(ERROR, OffsetRgn(a, 1, 1)) << "deleted";
}

TEST_F(WindowLayer, ClipboardWithoutADisplay) {
  HWND h = Popup(0, 0, 10, 10);
  ASSERT_TRUE(OpenClipboard(h));
  EXPECT_FALSE(OpenClipboard(h)) << "open already";
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GHND, 8);
  memcpy(GlobalLock(block), u"漢字", 6);
  GlobalUnlock(block);
  EXPECT_EQ(block, SetClipboardData(CF_UNICODETEXT, block));
  CloseClipboard();
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE got = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(nullptr, got);
  EXPECT_EQ(std::u16string(u"漢字"), std::u16string(static_cast<const WCHAR*>(GlobalLock(got))));
  GlobalUnlock(got);
  EXPECT_EQ(RegisterClipboardFormatA("Rich Text Format"), RegisterClipboardFormatA("rich text format"));
  EmptyClipboard();
  EXPECT_EQ(nullptr, GetClipboardData(CF_UNICODETEXT));
  CloseClipboard();
  DestroyWindow(h);
}

TEST_F(WindowLayer, SystemFactsOffScreen) {
  POINT origin{0, 0};
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_EQ(1024, info.rcWork.right);
  EXPECT_EQ(768, info.rcWork.bottom);
  EXPECT_EQ(1024, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(17, GetSystemMetrics(SM_CXVSCROLL));
  HDC dc = GetDC(nullptr);
  EXPECT_EQ(96, GetDeviceCaps(dc, LOGPIXELSX));
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(RGB(0, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(RGB(255, 255, 225), GetSysColor(COLOR_INFOBK));
  // The windows' system module is built in; visual styles stay missing.
  HMODULE user32 = LoadLibrary("user32.dll");
  ASSERT_NE(nullptr, user32);
  EXPECT_EQ(reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&GetGUIThreadInfo)), GetProcAddress(user32, "GetGUIThreadInfo"));
  EXPECT_EQ(nullptr, GetProcAddress(user32, "NoSuchCall"));
}

TEST_F(WindowLayer, TextExtentsOfTheFixedGothicFace) {
  HWND h = Popup(0, 0, 240, 60);
  HDC dc = GetDC(h);
  LOGFONTW lf{};
  lf.lfHeight = -16;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  memcpy(lf.lfFaceName, u"ＭＳ ゴシック", 7 * sizeof(WCHAR));
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32W(dc, u"漢字かなABC", 7, &size));
  EXPECT_EQ(4 * 16 + 3 * 8, size.cx) << "four full-width characters of 16 and three half-width of 8";
  EXPECT_GE(size.cy, 16);
  EXPECT_LE(size.cy, 20);
  // The A-form reads Shift-JIS through the font's code page.
  SIZE narrow{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "\x8A\xBF" "A", 3, &narrow));
  EXPECT_EQ(24, narrow.cx);
  int fit = 0;
  int dx[7];
  GetTextExtentExPointW(dc, u"漢字かなABC", 7, 40, &fit, dx, &size);
  EXPECT_EQ(2, fit);
  EXPECT_EQ(32, dx[1]);
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  EXPECT_EQ(size.cy, tm.tmHeight);
  EXPECT_EQ(8, tm.tmAveCharWidth);

  // A vertical font drawn and measured in between changes none of the
  // horizontal font's measures.
  LOGFONTW vlf = lf;
  memcpy(vlf.lfFaceName, u"@ＭＳ ゴシック", 8 * sizeof(WCHAR));
  vlf.lfEscapement = vlf.lfOrientation = 2700;
  HFONT vertical = CreateFontIndirectW(&vlf);
  SelectObject(dc, vertical);
  SIZE down{};
  ASSERT_TRUE(GetTextExtentPoint32W(dc, u"漢字かなABC", 7, &down));
  TextOutW(dc, 100, 0, u"漢字", 2);
  TEXTMETRICW vtm;
  GetTextMetricsW(dc, &vtm);
  SelectObject(dc, font);
  SIZE again{};
  ASSERT_TRUE(GetTextExtentPoint32W(dc, u"漢字かなABC", 7, &again));
  TEXTMETRICW tmAgain;
  GetTextMetricsW(dc, &tmAgain);
  EXPECT_EQ(4 * 16 + 3 * 8, again.cx);
  EXPECT_EQ(size.cy, again.cy);
  EXPECT_EQ(tm.tmHeight, tmAgain.tmHeight);
  EXPECT_EQ(tm.tmAscent, tmAgain.tmAscent);
  EXPECT_EQ(tm.tmAscent, vtm.tmAscent) << "a face keeps its metrics upright or turned";
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_TRUE(DeleteObject(vertical));
  DestroyWindow(h);
}

}  // namespace

// A polygon's fill meets its outline: between the first and the last pen
// pixel of a row every pixel is the pen's or the brush's, and the brush
// stays inside the outline, for a square, a triangle with diagonal edges
// and an arrow with a notch; between the arms of a U nothing is filled.
TEST_F(WindowLayer, APolygonsFillMeetsItsOutline) {
  const POINT square[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  const POINT triangle[] = {{2, 2}, {12, 12}, {2, 12}};
  const POINT arrow[] = {{3, 1}, {13, 7}, {3, 13}, {6, 7}};
  const struct {
    const POINT* points;
    int count;
  } shapes[] = {{square, 4}, {triangle, 3}, {arrow, 4}};
  const COLORREF penColor = RGB(255, 0, 0), brushColor = RGB(0, 0, 255);
  HPEN pen = CreatePen(PS_SOLID, 1, penColor);
  HBRUSH brush = CreateSolidBrush(brushColor);
  for (const auto& shape : shapes) {
    quibtest::Canvas canvas(20, 20);
    HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
    Polygon(canvas.dc, shape.points, shape.count);
    int penRows = 0;
    for (int y = 0; y < 20; ++y) {
      int first = -1, last = -1;
      for (int x = 0; x < 20; ++x) {
        if (canvas.At(x, y) == penColor) {
          if (first < 0) first = x;
          last = x;
        }
      }
      for (int x = 0; x < 20; ++x) {
        const COLORREF p = canvas.At(x, y);
        const bool between = first >= 0 && x >= first && x <= last;
        EXPECT_TRUE(between ? p == penColor || p == brushColor : p != brushColor)
            << "shape of " << shape.count << " points, (" << x << ", " << y << ")";
      }
      if (first >= 0) ++penRows;
    }
    EXPECT_GE(penRows, 10);
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
  }
  // Between the arms of a U the background stays.
  const POINT u[] = {{2, 2}, {6, 2}, {6, 10}, {10, 10}, {10, 2}, {14, 2}, {14, 14}, {2, 14}};
  quibtest::Canvas canvas(20, 20);
  HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
  HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
  Polygon(canvas.dc, u, 8);
  EXPECT_EQ(brushColor, canvas.At(4, 5));
  EXPECT_EQ(RGB(255, 255, 255), canvas.At(8, 5));
  EXPECT_EQ(brushColor, canvas.At(8, 12));
  SelectObject(canvas.dc, oldPen);
  SelectObject(canvas.dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}
