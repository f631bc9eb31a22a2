/*
 * Works out where the input method's windows go on the screen and how they stack. One group of
 * functions measures work areas and pushes rectangles back into them; another finds the caret or a
 * palette button, in screen coordinates, as an anchor for tips and menus; the last restacks the
 * palettes, the candidate window and their helpers without activating them. State comes from the
 * UI extra block, from the input context held in the UI window's long, and from global application
 * flags. Contexts are locked just while they are read, and each successful lock is paired with an
 * unlock.
 */
#include "ui/info_tips.h"
#include "ui/ui_placement.h"

#include <algorithm>
#include <string>

#include "platform/core/app_detect.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "ui/ime_ui_wnd.h"
#include "ui/func_key_guide.h"
#include "ui/qb_button.h"
#include "ui/spell_tool_tip.h"
#include "ui/status_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_messages.h"
#include "shell/ui_services.h"
#include "ui/ui_window_services.h"
#include "ui/ui_wnd.h"
#include "ui/palette_wnd.h"

namespace {

// Offset of the window long in which a UI window keeps its input context handle.
constexpr int kWindowLongContext = 0;

// Falls back to the whole virtual screen when there is no monitor or the query fails, so callers
// get a usable rectangle either way.
RECT WorkAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  RECT work{};
  if (monitor && GetMonitorInfoA(monitor, &info)) {
    work = info.rcWork;
  } else {
    GetWorkArea(&work);
  }
  return work;
}

RECT WorkAreaNear(const RECT& rect) { return WorkAreaOf(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST)); }

RECT WorkAreaAt(LONG x, LONG y) { return WorkAreaOf(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST)); }

bool Live(HWND window) { return window && IsWindow(window); }

// Asks the palette through its own window procedure; the answer is an integer that carries a
// window handle.
HWND SubWindowOf(CUIWnd* palette, UINT which) {
  return reinterpret_cast<HWND>(palette->CallUIWndProc(kPaletteSubWindow, which, 0, 0));
}

void Move(RECT* r, LONG dx, LONG dy) {
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}

}  // namespace

// Covers the bounding box of all monitors, taskbars included. Left and top are negative when a
// monitor lies left of or above the primary one, so never assume an origin of 0,0.
void GetWorkArea(RECT* area) {
  if (!area) return;
  area->left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  area->top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  area->right = area->left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  area->bottom = area->top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

// Primary monitor only, without the taskbar. On 0 the area is still filled, with the full primary
// screen.
BOOL GetWorkArea2(RECT* area) {
  if (!area) return 0;
  const BOOL ok = SystemParametersInfo(SPI_GETWORKAREA, 0, area, 0);
  if (!ok) *area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return ok;
}

void GetWorkAreaFromPoint(RECT* area, POINT point) {
  if (!area) return;
  *area = WorkAreaAt(point.x, point.y);
}

// Slides the rectangle into the nearest monitor's work area and cuts it where it is too large.
// With a work area 0 to 1920 wide, 1900..2000 becomes 1820..1920, while a width of 2000 gives left
// 0 and right 1920. The result is the new bottom edge, or 0 for null.
int ClipRectToMonitor(RECT* rect) {
  if (!rect) return 0;
  const LONG w = rect->right - rect->left, h = rect->bottom - rect->top;
  const RECT work = WorkAreaNear(*rect);
  rect->left = std::max(std::min(rect->left, work.right - w), work.left);
  rect->top = std::max(std::min(rect->top, work.bottom - h), work.top);
  rect->right = std::min(rect->left + w, work.right);
  rect->bottom = std::min(rect->top + h, work.bottom);
  return rect->bottom;
}

// First fits the rectangle into the virtual screen, cutting its size if need be, then into the
// work areas of the monitors it touches.
void ClipWorkArea(RECT* rect) {
  if (!rect) return;
  RECT screen{};
  GetWorkArea(&screen);
  LONG w = rect->right - rect->left, h = rect->bottom - rect->top;
  if (screen.right - screen.left < w) {
    rect->left = screen.left;
    w = screen.right - screen.left;
  }
  if (screen.bottom - screen.top < h) {
    rect->top = screen.top;
    h = screen.bottom - screen.top;
  }
  rect->left = std::max(rect->left, screen.left);
  rect->top = std::max(rect->top, screen.top);
  if (rect->left + w > screen.right) rect->left = screen.right - w;
  if (rect->top + h > screen.bottom) rect->top = screen.bottom - h;
  rect->right = rect->left + w;
  rect->bottom = rect->top + h;
  // The same monitor at both far corners of the virtual screen is taken to mean a single monitor,
  // where one clip is enough.
  const HMONITOR first = MonitorFromPoint(POINT{screen.left, screen.top}, MONITOR_DEFAULTTONEAREST);
  const HMONITOR last = MonitorFromPoint(POINT{screen.right - 1, screen.bottom - 1}, MONITOR_DEFAULTTONEAREST);
  if (first == last) {
    ClipRectToMonitor(rect);
    return;
  }
  // Several monitors: each corner in turn onto the work area of the monitor
  // nearest it, the size kept.
  RECT work = WorkAreaAt(rect->left, rect->top);
  if (rect->left < work.left) Move(rect, work.left - rect->left, 0);
  if (rect->top < work.top) Move(rect, 0, work.top - rect->top);
  // Right and bottom are exclusive, so the corner pixel is one less. Without the -1, a rectangle
  // flush with a monitor's edge would be looked up on the neighbour. The work area is fetched
  // again for each corner because earlier moves may have changed the nearest monitor.
  work = WorkAreaAt(rect->left, rect->bottom - 1);
  if (rect->left < work.left) Move(rect, work.left - rect->left, 0);
  if (rect->bottom > work.bottom) Move(rect, 0, work.bottom - rect->bottom);
  work = WorkAreaAt(rect->right - 1, rect->top);
  if (rect->right > work.right) Move(rect, work.right - rect->right, 0);
  if (rect->top < work.top) Move(rect, 0, work.top - rect->top);
  work = WorkAreaAt(rect->right - 1, rect->bottom - 1);
  if (rect->right > work.right) Move(rect, work.right - rect->right, 0);
  if (rect->bottom > work.bottom) Move(rect, 0, work.bottom - rect->bottom);
}

// The input is copied before the output is written, so both may be the same rectangle.
void ClipToMonitor(const RECT& rect, RECT* out, int shrink) {
  if (!out) return;
  const RECT work = WorkAreaNear(rect);
  RECT r = rect;
  // Bottom and right go first so that top and left win when the rectangle is too large. With a
  // work area 0 to 1080 high, 100..1300 moves to -120..1080, then to 0..1200; shrink cuts that to
  // 0..1080.
  if (r.bottom > work.bottom) Move(&r, 0, work.bottom - r.bottom);
  if (r.right > work.right) Move(&r, work.right - r.right, 0);
  if (r.top < work.top) Move(&r, 0, work.top - r.top);
  if (r.left < work.left) Move(&r, work.left - r.left, 0);
  if (shrink) {
    r.right = std::min(r.right, r.left + (work.right - work.left));
    r.bottom = std::min(r.bottom, r.top + (work.bottom - work.top));
  }
  *out = r;
}

BOOL SetWindowPosTop(HWND window) {
  if (!window || !IsWindow(window)) return 0;
  UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  // A hidden window is restacked but stays hidden.
  if (IsWindowVisible(window)) flags |= SWP_SHOWWINDOW;
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, flags);
}

int IsVerticalFontContext(HIMC context) {
  LPINPUTCONTEXT input = context ? ImmLockIMC(context) : nullptr;
  if (!input) return 0;
  // Escapement counts tenths of a degree, so 2700 is text turned by 270 degrees, the vertical
  // writing direction.
  const int vertical = input->lfFont.A.lfEscapement == 2700 ? 1 : 0;
  ImmUnlockIMC(context);
  return vertical;
}

// Asks the application itself for the character position. The rectangle is written only on
// success. For a point 100,200 and a line height of 20, horizontal text gives 100,200,101,220 and
// vertical text 80,200,100,201.
int getCaretRectOnImeRequest(HIMC context, RECT* rect) {
  LPINPUTCONTEXT input = context ? ImmLockIMC(context) : nullptr;
  if (!input) return 0;
  const bool vertical = input->lfFont.A.lfEscapement == 2700;
  IMECHARPOSITION position{};
  position.dwSize = sizeof position;
  DWORD_PTR answer = 0;
  int found = 0;
  // The timeout keeps a stuck application from blocking the input method. The send must complete
  // and the answer must be non-zero, since an application that ignores the request answers 0.
  if (SendMessageTimeoutA(input->hWnd, WM_IME_REQUEST, IMR_QUERYCHARPOSITION, reinterpret_cast<LPARAM>(&position),
                          SMTO_ABORTIFHUNG, 2000, &answer) &&
      answer != 0) {
    const LONG line = static_cast<LONG>(position.cLineHeight);
    const POINT pt = position.pt;
    // A vertical line runs down from the point; its caret lies to the left.
    *rect = vertical ? RECT{pt.x - line, pt.y, pt.x, pt.y + 1} : RECT{pt.x, pt.y, pt.x + 1, pt.y + line};
    found = 1;
  }
  ImmUnlockIMC(context);
  return found;
}

// Tries the system caret of the UI window's thread and the application's own answer, in an order
// set by the application flags. On 0 the rectangle may still hold a rejected caret, so go by the
// result.
int GetCaretRect(HWND uiWindow, RECT* rect) {
  if (!rect) return 0;
  *rect = RECT{};
  HIMC context = uiWindow ? reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kWindowLongContext)) : nullptr;
  int found = 0;
  if (fIsMSWord95 || fIsPowerPoint) found = getCaretRectOnImeRequest(context, rect);
  if (!found) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (QbGetGUIThreadInfo(GetWindowThreadProcessId(uiWindow, nullptr), &info) && info.hwndCaret &&
        IsWindow(info.hwndCaret) && !IsRectEmpty(&info.rcCaret)) {
      // The thread information gives the caret in client coordinates of its window, while callers
      // need screen coordinates.
      POINT corner{info.rcCaret.left, info.rcCaret.top};
      ClientToScreen(info.hwndCaret, &corner);
      *rect = RECT{corner.x, corner.y, corner.x + (info.rcCaret.right - info.rcCaret.left),
                   corner.y + (info.rcCaret.bottom - info.rcCaret.top)};
      found = 1;
    }
  }
  if (!found) {
    // With this flag the request was already made above and failed, so it is not repeated.
    if (fIsMSWord95) return 0;
    if (!getCaretRectOnImeRequest(context, rect)) return 0;
  }
  if (LPINPUTCONTEXT input = context ? ImmLockIMC(context) : nullptr) {
    RECT window{}, overlap{};
    const bool outside = GetWindowRect(input->hWnd, &window) && !IntersectRect(&overlap, rect, &window);
    ImmUnlockIMC(context);
    // A caret the application reports outside its own window is not shown at.
    if (outside) return 0;
  }
  // Leaves a margin around the caret: 1 by 20 pixels becomes 7 by 26.
  InflateRect(rect, 3, 3);
  return 1;
}

// Records the window's current screen position in the context; the result is 1 even when there was
// nothing to copy.
int SetStatusWindowPosToContext(CUIWnd* window, INPUTCONTEXT* context) {
  if (!window) return 0;
  RECT r{};
  if (context && window->m_hWnd && GetWindowRect(window->m_hWnd, &r)) context->ptStatusWndPos = POINT{r.left, r.top};
  return 1;
}

// Either the first composition line or the default composition window is enough.
int IsEnableCompWnd(const _tagUIEXTRA* block) {
  if (!block) return 0;
  return Live(block->aCompLine[0].hWnd) || Live(block->hWndDefComp) ? 1 : 0;
}

int GetModeTipDispPos(HWND uiWindow, RECT* rect) {
  if (!rect) return 0;
  // One word processor reports no caret of its own: the composition's
  // caret point stands in for it.
  if (fIsMSWord95) {
    _tagUIEXTRA* block = uiWindow ? UIExtraOf(uiWindow) : nullptr;
    HIMC context = uiWindow ? reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kWindowLongContext)) : nullptr;
    if (IsEnableCompWnd(block) && context) {
      if (LPINPUTCONTEXT input = ImmLockIMC(context)) {
        POINT pt{};
        const int found = GetCaretTipPos(block, input, &pt, 0);
        ImmUnlockIMC(context);
        if (found) {
          *rect = RECT{pt.x, pt.y, pt.x + 1, pt.y + 1};
          return found;
        }
      }
    }
  }
  return GetCaretRect(uiWindow, rect);
}

// The status window is asked before the other palette, and the first with a button under the mouse
// supplies the rectangle. Otherwise the result is an empty rectangle at the mouse, and both menu
// flags are cleared.
void GetButtonRect(RECT* rect, _tagUIEXTRA* block) {
  if (!rect) return;
  POINT mouse{};
  GetCursorPos(&mouse);
  if (block) {
    CUIWnd* palettes[] = {block->pStatusWnd, block->pFKG};
    const HWND windows[] = {block->hWndStatus, block->hWndFKG};
    for (int i = 0; i < 2; ++i) {
      if (palettes[i] && Live(windows[i]) &&
          palettes[i]->CallUIWndProc(kPaletteButtonRect, 1, reinterpret_cast<LPARAM>(&mouse),
                                     reinterpret_cast<LPARAM>(rect)) > 0) {
        bSubMenuAdjust = 1;
        return;
      }
    }
  }
  *rect = RECT{mouse.x, mouse.y, mouse.x, mouse.y};
  bFuncMenu = 0;
  bSubMenuAdjust = 0;
}

int ChangeStatusWindowPosForce(const POINT* point) {
  if (!point || !Live(hWndNotifyParent)) return 0;
  _tagUIEXTRA* block = UIExtraOf(hWndNotifyParent);
  if (block && block->pStatusWnd && Live(block->hWndStatus)) {
    // The status window takes the point to move to as a pointer.
    block->pStatusWnd->CallUIWndProc(4, 0, reinterpret_cast<LPARAM>(point), 0);
  }
  return 1;
}

// Each call puts its window on top, so later ones end above earlier ones: each palette's
// sub-windows above the palette, then the candidate window, then its tip.
void RePosWindowZorder(_tagUIEXTRA* block) {
  if (!block) return;
  if (block->pFKG) {
    SetWindowPosTop(block->hWndFKG);
    SetWindowPosTop(SubWindowOf(block->pFKG, 1));
    // (The application that wants the second one restacked without a
    // redraw has no flag on this platform.)
    SetWindowPosTop(SubWindowOf(block->pFKG, 0));
  }
  if (block->pStatusWnd) {
    SetWindowPosTop(block->hWndStatus);
    SetWindowPosTop(SubWindowOf(block->pStatusWnd, 1));
    SetWindowPosTop(SubWindowOf(block->pStatusWnd, 0));
  }
  // The visibility test matters because the flags below would show a hidden candidate window.
  if (Live(block->hWndCand) && IsWindowVisible(block->hWndCand)) {
    SetWindowPos(block->hWndCand, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    HWND tip = g_pExplainTip ? g_pExplainTip->m_hWnd : nullptr;
    if (Live(tip) && IsWindowVisible(tip)) SetWindowPosTop(tip);
  }
}

// Does nothing unless at least one of the listed windows exists; a status window alone does not
// trigger restacking.
void ControlZOrder(_tagUIEXTRA* block) {
  if (!block) return;
  const HWND sides[] = {block->pFKG ? block->hWndFKG : nullptr, block->hWndNavi, block->hWndSoftKbd, block->hWndCand,
                        block->hWndNaviTip, block->hWndDatePalette, block->hWndTegaki};
  bool any = false;
  for (HWND window : sides) any = any || Live(window);
  if (!any) return;
  // Listed from lowest to highest. Null or dead handles are skipped by SetWindowPosTop, and the
  // palettes and candidate window are raised over these afterwards.
  for (HWND window : {block->hWndNaviTip, block->hWndNavi, block->hWndTegaki, block->hWndDatePalette,
                      block->hWndSoftKbd}) {
    SetWindowPosTop(window);
  }
  RePosWindowZorder(block);
}
