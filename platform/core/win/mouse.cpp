// The mouse, the cursor, mouse hooks and the caret: pointer events become
// Win32 mouse messages routed as Windows routes them.
#include <algorithm>
#include <cstdlib>

#include "platform/core/win/display.h"
#include "platform/core/win/layer.h"
#include "platform/core/win/win_layer_api.h"

namespace quibwin {

namespace {

constexpr uint64_t kDoubleClickTime = 500;
constexpr int kDoubleClickZone = 4;  // pixels, SM_CXDOUBLECLK

UINT ButtonMessage(int kind, int button) {
  switch (button) {
    case 1:
      return kind == 1 ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case 2:
      return kind == 1 ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    case 3:
      return kind == 1 ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default:
      return 0;
  }
}

WPARAM ButtonFlag(int button) {
  return button == 1 ? MK_LBUTTON : button == 2 ? MK_MBUTTON : button == 3 ? MK_RBUTTON : 0;
}

POINT Confined(const RECT& clip, POINT pt) {
  pt.x = std::max(clip.left, std::min(pt.x, clip.right - 1));
  pt.y = std::max(clip.top, std::min(pt.y, clip.bottom - 1));
  return pt;
}

}  // namespace

void PointerEvent(int kind, int button, int x, int y) {
  Layer& l = L();
  POINT pt{x, y};
  if (l.clipCursor) {
    pt = Confined(l.cursorClip, pt);
    // The pointer itself is held inside: put back where it stops.
    if ((pt.x != x || pt.y != y) && l.display) l.display->Warp(pt.x, pt.y);
  }
  l.cursorPos = pt;
  if (button >= 4 && button <= 7) {
    // The wheel's notches are X buttons 4 (up) and 5 (down), 6 (left) and
    // 7 (right), pressed and released at once: one message per press,
    // its turn in the high word, the buttons held in the low word.
    if (kind != 1) return;
    const bool vertical = button <= 5;
    const int delta = (button == 4 || button == 7) ? WHEEL_DELTA : -WHEEL_DELTA;
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(l.buttons), static_cast<WORD>(static_cast<SHORT>(delta)));
    InputEvent event{MSG{nullptr, vertical ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL, wParam, 0, static_cast<DWORD>(Now()), pt},
                     Routing::kDirect};
    event.pointer = true;
    event.aimed = false;
    PostInput(event);
    return;
  }
  UINT message = kind == 0 ? WM_MOUSEMOVE : ButtonMessage(kind, button);
  if (!message) return;
  if (kind == 1) l.buttons |= ButtonFlag(button);
  if (kind == 2) l.buttons &= ~ButtonFlag(button);
  InputEvent event{MSG{nullptr, message, l.buttons, 0, static_cast<DWORD>(Now()), pt}, Routing::kDirect};
  event.pointer = true;
  event.aimed = false;
  PostInput(event);
}

void HoldPointerInClip() {
  Layer& l = L();
  if (!l.clipCursor || !l.display) return;
  POINT at = l.cursorPos;
  l.display->QueryPointer(&at);
  const POINT inside = Confined(l.cursorClip, at);
  if (inside.x != at.x || inside.y != at.y) l.display->Warp(inside.x, inside.y);
  l.cursorPos = inside;
}

bool AimPointer(InputEvent* event) {
  Layer& l = L();
  MSG& msg = event->msg;
  // While a window holds the capture it gets every mouse message in its
  // client coordinates, wherever the pointer is, and no WM_SETCURSOR.
  HWND target = W(l.capture) ? l.capture : WindowFromPoint(msg.pt);
  if (!target) return false;
  Window* w = W(target);
  if (msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL) {
    // The wheel turns the window under the pointer, with the pointer in
    // screen coordinates and no WM_SETCURSOR; a window that does not
    // scroll passes it to its parent. A disabled child does not turn. A
    // disabled top-level window does: that is how the input method's
    // windows stay out of the focus and take the pointer (through
    // WM_SETCURSOR, which cannot carry the turn's direction).
    if ((w->style & WS_DISABLED) && (w->style & WS_CHILD)) return false;
    msg.hwnd = target;
    msg.lParam = MAKELPARAM(msg.pt.x, msg.pt.y);
    event->routing = Routing::kDirect;
    event->aimed = true;
    return true;
  }
  if (msg.message == WM_LBUTTONDOWN || msg.message == WM_MBUTTONDOWN || msg.message == WM_RBUTTONDOWN) {
    // Double clicks: the same button again within the time and the zone,
    // on a window whose class asks for them.
    const bool twice = !l.clickWasDouble && l.lastClickMessage == msg.message && l.lastClickWindow == target &&
                       static_cast<DWORD>(msg.time - static_cast<DWORD>(l.lastClickTime)) <= kDoubleClickTime &&
                       std::abs(msg.pt.x - l.lastClickPos.x) <= kDoubleClickZone &&
                       std::abs(msg.pt.y - l.lastClickPos.y) <= kDoubleClickZone;
    l.lastClickMessage = msg.message;
    if (twice && w->cls && (w->cls->style & CS_DBLCLKS)) {
      msg.message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
      l.clickWasDouble = true;
    } else {
      l.clickWasDouble = false;
    }
    l.lastClickTime = msg.time;
    l.lastClickPos = msg.pt;
    l.lastClickWindow = target;
  }
  POINT o = ClientOrigin(w);
  msg.hwnd = target;
  msg.lParam = MAKELPARAM(msg.pt.x - o.x, msg.pt.y - o.y);
  event->routing = l.capture == target         ? Routing::kDirect
                   : (w->style & WS_DISABLED) ? Routing::kDisabled
                                              : Routing::kEnabled;
  event->aimed = true;
  return true;
}

namespace testing {
void Pointer(int kind, int button, int x, int y) {
  if (!OnOwnerThread()) return;
  EnsureMode();
  PointerEvent(kind, button, x, y);
}
}  // namespace testing

}  // namespace quibwin

using namespace quibwin;

HWND SetCapture(HWND hWnd) {
  if (!OnOwnerThread()) return nullptr;
  Layer& l = L();
  if (!W(hWnd)) return nullptr;
  HWND previous = W(l.capture) ? l.capture : nullptr;
  l.capture = hWnd;
  if (previous && previous != hWnd) {
    SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  }
  Window* w = W(hWnd);
  if (w && l.display) l.display->Grab(w->native ? w->native : nullptr, TopLevelOf(hWnd));
  return previous;
}

BOOL ReleaseCapture() {
  if (!OnOwnerThread()) return 0;
  Layer& l = L();
  HWND previous = l.capture;
  l.capture = nullptr;
  if (l.display) l.display->Ungrab();
  if (W(previous)) SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
  return 1;
}

HWND GetCapture() {
  if (!OnOwnerThread()) return nullptr;
  return W(L().capture) ? L().capture : nullptr;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!OnOwnerThread() || !point) return 0;
  EnsureMode();
  Layer& l = L();
  if (l.display) l.display->QueryPointer(&l.cursorPos);
  HoldPointerInClip();
  *point = l.cursorPos;
  return 1;
}

BOOL SetCursorPos(int x, int y) {
  if (!OnOwnerThread()) return 0;
  EnsureMode();
  Layer& l = L();
  l.cursorPos = l.clipCursor ? Confined(l.cursorClip, POINT{x, y}) : POINT{x, y};
  x = l.cursorPos.x;
  y = l.cursorPos.y;
  if (l.display) l.display->Warp(x, y);
  return 1;
}

BOOL ClipCursor(const RECT* rect) {
  if (!OnOwnerThread()) return 0;
  EnsureMode();
  Layer& l = L();
  l.clipCursor = false;
  if (!rect) return 1;
  // The area is kept within the screen; the pointer moves into it at once.
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT clip{};
  if (!IntersectRect(&clip, rect, &screen)) clip = RECT{rect->left, rect->top, rect->left + 1, rect->top + 1};
  l.clipCursor = true;
  l.cursorClip = clip;
  l.cursorPos = Confined(clip, l.cursorPos);
  HoldPointerInClip();
  return 1;
}

HCURSOR SetCursor(HCURSOR cursor) {
  if (!OnOwnerThread()) return nullptr;
  Layer& l = L();
  HCURSOR previous = l.cursor;
  l.cursor = cursor;
  if (l.display) l.display->SetCursor(cursor, l.cursorShowCount >= 0);
  return previous;
}

int ShowCursor(BOOL show) {
  if (!OnOwnerThread()) return 0;
  Layer& l = L();
  l.cursorShowCount += show ? 1 : -1;
  if (l.display) l.display->SetCursor(l.cursor, l.cursorShowCount >= 0);
  return l.cursorShowCount;
}

// ---------------------------------------------------------------------------
// Hooks: thread mouse hooks only (the layer's own thread).

namespace quibwin {

// The thread's mouse hooks, newest first: the newest is called, and passes
// on through CallNextHookEx. Non-zero swallows the message.
bool CallMouseHooks(UINT message, MOUSEHOOKSTRUCT* info) {
  Layer& l = L();
  for (auto it = l.hooks.rbegin(); it != l.hooks.rend(); ++it) {
    if (it->second.id == WH_MOUSE) {
      HOOKPROC proc = it->second.proc;
      return proc(HC_ACTION, message, reinterpret_cast<LPARAM>(info)) != 0;
    }
  }
  return false;
}

}  // namespace quibwin

HHOOK SetWindowsHookExA(int hookId, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (!OnOwnerThread() || !proc || hookId != WH_MOUSE) return nullptr;
  Layer& l = L();
  if (threadId && threadId != static_cast<DWORD>(l.ownerThread)) return nullptr;
  HHOOK h = MakeHandle(Kind::kHook, l.nextHook++, 1);
  l.hooks.push_back({h, Hook{hookId, proc}});
  return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  if (!OnOwnerThread()) return 0;
  Layer& l = L();
  auto it = std::find_if(l.hooks.begin(), l.hooks.end(), [hook](const auto& p) { return p.first == hook; });
  if (it == l.hooks.end()) return 0;
  l.hooks.erase(it);
  return 1;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  if (!OnOwnerThread()) return 0;
  Layer& l = L();
  // The hooks run newest first: the next one is the one installed before.
  auto it = std::find_if(l.hooks.begin(), l.hooks.end(), [hook](const auto& p) { return p.first == hook; });
  if (it == l.hooks.end() || it == l.hooks.begin()) return 0;
  for (auto prev = it; prev != l.hooks.begin();) {
    --prev;
    if (prev->second.id == it->second.id) return prev->second.proc(code, wParam, lParam);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The caret: its window, place and size, drawn as Windows draws it, by
// inverting its cells; it does not blink, so that a picture of the screen
// does not depend on when it is taken.

namespace quibwin {

namespace {

void InvertCaret() {
  const Caret& c = L().caret;
  HDC dc = GetDC(c.window);
  if (!dc) return;
  PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
  ReleaseDC(c.window, dc);
}

}  // namespace

void UpdateCaret() {
  Caret& c = L().caret;
  const bool wanted = W(c.window) && c.hideCount == 0 && !c.painting && c.height > 0 && IsWindowVisible(c.window);
  if (wanted == c.drawn) return;
  if (W(c.window)) InvertCaret();
  c.drawn = wanted;
}

void CaretPaint(HWND window, bool begin) {
  Caret& c = L().caret;
  if (!window || c.window != window) return;
  c.painting = begin;
  UpdateCaret();
}

}  // namespace quibwin

BOOL CreateCaret(HWND hWnd, HBITMAP bitmap, int width, int height) {
  if (!OnOwnerThread() || !W(hWnd)) return 0;
  Layer& l = L();
  // A thread has one caret: a new one replaces the old.
  l.caret.hideCount = 1;
  UpdateCaret();
  l.caret = Caret{hWnd, bitmap, width ? width : 1, height, POINT{0, 0}, 1};
  return 1;
}

BOOL DestroyCaret() {
  if (!OnOwnerThread()) return 0;
  Layer& l = L();
  if (!l.caret.window) return 0;
  l.caret.hideCount = 1;
  UpdateCaret();
  l.caret = Caret{};
  return 1;
}

BOOL SetCaretPos(int x, int y) {
  if (!OnOwnerThread()) return 0;
  Layer& l = L();
  if (!l.caret.window) return 0;
  if (l.caret.pos.x == x && l.caret.pos.y == y) return 1;
  const int hidden = l.caret.hideCount;
  l.caret.hideCount = 1;
  UpdateCaret();
  l.caret.pos = POINT{x, y};
  l.caret.hideCount = hidden;
  UpdateCaret();
  return 1;
}

BOOL GetCaretPos(LPPOINT point) {
  if (!OnOwnerThread() || !point) return 0;
  Layer& l = L();
  if (!l.caret.window) return 0;
  *point = l.caret.pos;
  return 1;
}

BOOL ShowCaret(HWND hWnd) {
  if (!OnOwnerThread()) return 0;
  Layer& l = L();
  if (!l.caret.window || (hWnd && hWnd != l.caret.window) || l.caret.hideCount == 0) return 0;
  --l.caret.hideCount;
  UpdateCaret();
  return 1;
}

BOOL HideCaret(HWND hWnd) {
  if (!OnOwnerThread()) return 0;
  Layer& l = L();
  if (!l.caret.window || (hWnd && hWnd != l.caret.window)) return 0;
  ++l.caret.hideCount;
  UpdateCaret();
  return 1;
}

BOOL GetGUIThreadInfo(DWORD threadId, GUITHREADINFO* info) {
  if (!info || info->cbSize != sizeof(GUITHREADINFO)) return 0;
  Layer& l = L();
  if (!l.ownerThread || (threadId && threadId != static_cast<DWORD>(l.ownerThread))) return 0;
  if (!OnOwnerThread()) return 0;
  info->flags = (l.caret.window && l.caret.hideCount == 0) ? GUI_CARETBLINKING : 0;
  info->hwndActive = W(l.active) ? l.active : nullptr;
  info->hwndFocus = W(l.focus) ? l.focus : nullptr;
  info->hwndCapture = W(l.capture) ? l.capture : nullptr;
  info->hwndMenuOwner = nullptr;
  info->hwndMoveSize = nullptr;
  info->hwndCaret = W(l.caret.window) ? l.caret.window : nullptr;
  info->rcCaret = info->hwndCaret ? RECT{l.caret.pos.x, l.caret.pos.y, l.caret.pos.x + l.caret.width,
                                         l.caret.pos.y + l.caret.height}
                                  : RECT{};
  return 1;
}
