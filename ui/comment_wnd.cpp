/*
 * Shows the comments on the clauses of the current composition in a popup window with a caption, a
 * pin, a close button and scroll bars. The text comes from the context's guide line block and is
 * measured on each paint; a changed size lays out the bars and the text area again. CommentState
 * keeps the pin, position and size between windows, while the single state g holds layout,
 * scrolling, dragging and the tip, so the code serves one window at a time. The window class must
 * be registered before CreateCommentWindow is called.
 */
#include "ui/comment_wnd.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/module_instance.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/ime_menu.h"
#include "shell/qb_menu_row.h"
#include "ui/comp_str_wnd.h"
#include "ui/func_tool_tip.h"
#include "ui/ime_ui_wnd.h"
#include "ui/locked_context.h"
#include "ui/qb_menu.h"
#include "ui/ui_color.h"
#include "ui/ui_draw.h"
#include "ui/ui_extra.h"
#include "ui/ui_messages.h"
#include "ui/ui_placement.h"
#include "ui/ui_scroll_bar.h"
#include "ui/ui_wnd.h"

const char cszCommentClassName[] = "QUIB20Comment";

namespace {

// Caption height, and also the side of the square pin and close buttons.
constexpr int C = kCommentCaption;
constexpr int kBar = kCommentBar;
// How far along the frame from a corner a press still sizes two edges at once.
constexpr int kCorner = 17;
constexpr UINT kCommentClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS | CS_IME;
constexpr UINT kSizeGrip = 0x0008;
constexpr UINT_PTR kCommentFollowTimer = 5;
constexpr UINT_PTR kTimerHover = 10;
constexpr int kPinTip = 257;

// Layout and mouse state of the one comment window. The button rectangles and text are in client
// coordinates; the bar rectangles and drag are in screen coordinates, so they must be converted
// before they are compared.
struct State {
  CMyScrollBar* vbar = nullptr;
  CMyScrollBar* hbar = nullptr;
  RECT text{};
  int caption = C;
  // Size in pixels of the whole comment list as last measured; a bar is needed where it exceeds
  // the page.
  SIZE content{};
  int pageV = 0, pageH = 0;
  // Scroll offsets in pixels, used directly as the source position when the text is copied to the
  // window.
  int posV = 0, posH = 0;
  RECT pin{}, close{}, title{};
  RECT vbarRect{}, hbarRect{};
  int hover = 0;
  UINT_PTR hoverTimer = 0;
  UINT_PTR followTimer = 0;
  // The application window's corner at the last follow; kUIUnplaced makes the first check count as
  // a move.
  LONG appLeft = kUIUnplaced, appBottom = kUIUnplaced;
  RECT drag{};
  // Distance from the cursor to the grabbed edges when sizing, or to the left top corner when
  // moving.
  POINT grab{};
  int tipNumber = -1;
  CFuncToolTip* tip = nullptr;
  // The mouse is the window's from a press until the release.
  bool captured = false;
  comment_testing::MenuOpener opener = nullptr;
};
State g;

bool Live(HWND window) { return window && IsWindow(window); }
LONG_PTR Long(HWND window, int index) { return GetWindowLongA(window, index); }
void SetLong(HWND window, int index, LONG_PTR value) { SetWindowLongA(window, index, value); }
HWND UIWindowOf(HWND window) { return reinterpret_cast<HWND>(Long(window, kCommentLongUIWindow)); }
_tagUIEXTRA* BlockOf(HWND window) { return UIExtraOf(UIWindowOf(window)); }
HIMC ContextOfUI(HWND uiWindow) {
  return uiWindow ? reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext)) : nullptr;
}
COLORREF Named(int named) { return CUIColor::QuibColorToRGB(static_cast<QBCOL>(named)); }
// One missing coordinate is enough to make the saved position unusable.
bool Unset(const INT* position) {
  return position[0] == static_cast<INT>(kUIUnplaced) || position[1] == static_cast<INT>(kUIUnplaced);
}
// Keeps a scroll offset between 0 and content minus page: 90 with content 100 and page 30 becomes
// 70. When the content is smaller than the page the difference is negative and the result is 0.
int Limit(int position, int content, int page) { return std::max(0, std::min(position, content - page)); }

SIZE MinimumSize() {
  return SIZE{2 * (GetSystemMetrics(SM_CXBORDER) + htWin1) + 55, C + 2 * GetSystemMetrics(SM_CYBORDER) + 42};
}

// The inner rectangle: the client area inset by 2 pixels, on the screen.
RECT Inner(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT corners[2] = {{client.left + 2, client.top + 2}, {client.right - 2, client.bottom - 2}};
  ClientToScreen(window, &corners[0]);
  ClientToScreen(window, &corners[1]);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

RECT ToClient(HWND window, const RECT& screen) {
  POINT corners[2] = {{screen.left, screen.top}, {screen.right, screen.bottom}};
  ScreenToClient(window, &corners[0]);
  ScreenToClient(window, &corners[1]);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

bool BothBars() { return g.vbar && g.hbar; }

// The corner between the two bars, in client coordinates.
RECT GripRect(HWND window) {
  const RECT inner = ToClient(window, Inner(window));
  return RECT{inner.right - kBar, inner.bottom - kBar, inner.right, inner.bottom};
}

void DrawGrip(HWND window, HDC dc) {
  if (!BothBars()) return;
  RECT grip = GripRect(window);
  DrawFrameControl(dc, &grip, DFC_SCROLL, kSizeGrip);
}

// The composition's text and clause table as the display composition
// holds them; every offset is checked against the block.
struct Composition {
  std::vector<WCHAR> text;
  std::vector<DWORD> clauses;
};

// Copies text and clause table out while the block is locked, so the caller can use them after the
// unlock. Returns false if the block or the display composition is missing or an offset does not
// fit.
bool ReadComposition(INPUTCONTEXT* input, Composition* out) {
  if (!input || !input->hCompStr) return false;
  const auto* base = static_cast<const BYTE*>(ImmLockIMCC(input->hCompStr));
  if (!base) return false;
  bool ok = false;
  DisplayCompRecord record;
  if (FindDisplayComp(base, ImmGetIMCCSize(input->hCompStr), &record)) {
    const COMPOSITIONSTRING& disp = record.header;
    // The lengths are in bytes; dividing drops an incomplete last unit, so 7 bytes give 3
    // characters.
    const size_t units = disp.dwCompStrLen / sizeof(WCHAR);
    const size_t entries = disp.dwCompClauseLen / sizeof(DWORD);
    if (WithinRoom(disp.dwCompStrOffset, units * sizeof(WCHAR), record.room) &&
        WithinRoom(disp.dwCompClauseOffset, entries * sizeof(DWORD), record.room)) {
      out->text.resize(units);
      if (units) std::memcpy(out->text.data(), record.area + disp.dwCompStrOffset, units * sizeof(WCHAR));
      out->clauses.resize(entries);
      if (entries) std::memcpy(out->clauses.data(), record.area + disp.dwCompClauseOffset, entries * sizeof(DWORD));
      ok = true;
    }
  }
  ImmUnlockIMCC(input->hCompStr);
  return ok;
}

// The comment marks the engine keeps: the clause mark at the start of its
// record, the opening and closing marks 16 and 32 bytes into it (each of
// at most 7 units).
std::u16string Mark(const _tagQUIBINFO* info, size_t offset) {
  // The offset is in bytes, so marks lie 8 units apart: at most 7 characters and a terminator.
  // Without an engine record the mark is empty and nothing is drawn for it.
  std::u16string mark;
  if (!info || !info->pCommentMark) return mark;
  const auto* units = reinterpret_cast<const char16_t*>(static_cast<const BYTE*>(info->pCommentMark) + offset);
  for (int i = 0; i < 7 && units[i]; ++i) mark.push_back(units[i]);
  return mark;
}

SIZE Extent(HUCSDC ucs, const std::u16string& text) {
  SIZE size{};
  if (!text.empty()) {
    UCSGetTextExtentPoint32W(ucs, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()), &size);
  }
  return size;
}

// Writes the text at the pen (2 pixels right of and below it) and moves
// the pen past it.
void Put(HUCSDC ucs, int draw, int* x, int y, const std::u16string& text) {
  // With draw 0 the pen advances but nothing is written. Measuring and drawing share this path, so
  // the measured size matches what is drawn.
  if (text.empty()) return;
  if (draw) UCSTextOutW(ucs, *x + 2, y + 2, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()));
  *x += Extent(ucs, text).cx;
}

// The context's font for the comments, at the font height of the windows.
LOGFONTA CommentFont(HIMC context) {
  LOGFONTA font{};
  LockedContext locked(context);
  if (locked.input) {
    font = locked.input->lfFont.A;
    // The context's font is one union read as ANSI or wide; with bUnicode at 1 it holds the wide
    // form and has to be converted.
    if (lpShared_Common && lpShared_Common->bUnicode == 1) ConvLogFontWtoA(&font, &locked.input->lfFont.W);
  }
  // A negative height asks for the character height without the internal leading.
  font.lfHeight = -htWin1;
  font.lfWidth = 0;
  font.lfEscapement = 0;
  // A leading @ selects the rotated glyphs for vertical writing. The comments run horizontally, so
  // the name moves one place left, terminator included.
  if (font.lfFaceName[0] == '@') std::memmove(font.lfFaceName, font.lfFaceName + 1, sizeof font.lfFaceName - 1);
  return font;
}

// The tip object is kept for the next use; resetting the number to -1 lets Hover open it again.
void CloseTip() {
  if (g.tip) g.tip->Close();
  g.tipNumber = -1;
}

void DestroyBars() {
  delete g.vbar;
  g.vbar = nullptr;
  delete g.hbar;
  g.hbar = nullptr;
}

// Places or removes one bar after the content or the page changed.
void UpdateBar(HWND window, CMyScrollBar** bar, const RECT& rect, int vertical, int content, int page, int position) {
  // A null bar pointer means that no bar is needed or that creating it failed; the rest of the
  // code tests the pointers and not the sizes to know whether a bar is there.
  if (content <= page) {
    delete *bar;
    *bar = nullptr;
    return;
  }
  if (!*bar) {
    *bar = new CMyScrollBar(hInst);
    (*bar)->SetScrollSize(kBar, kBar);
    (*bar)->Create(vertical ? 1 : 0, &rect, window, vertical, 0);
    if (!(*bar)->GetWindow()) {
      delete *bar;
      *bar = nullptr;
      return;
    }
  } else {
    (*bar)->ReSizeScroll(&rect, 1);
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // The mask 7 joins SIF_RANGE, SIF_PAGE and SIF_POS, so range, page and position are set in one
  // call.
  info.fMask = 7;
  info.nMin = 0;
  info.nMax = content;
  info.nPage = static_cast<UINT>(page);
  info.nPos = position;
  (*bar)->SetScrollInfo(&info, 1);
  (*bar)->ShowScrollBar(1);
}

// A rectangle of the drag moved by its grabbed edges to the cursor, never
// below the window's minimum size.
RECT SizedRect(HWND window, POINT cursor) {
  // Codes 1 to 4 are the left, top, right and bottom edges; 5 to 8 are the corners, clockwise from
  // the top left. The edge opposite the grabbed one stays put and limits it: with the right edge
  // at 400 and a minimum width of 200, the left edge stops at 200.
  const int code = static_cast<int>(Long(window, kCommentLongDrag)) - kCommentDragSize;
  const SIZE minimum = MinimumSize();
  RECT r = g.drag;
  const bool left = code == 1 || code == 5 || code == 8;
  const bool top = code == 2 || code == 5 || code == 6;
  const bool right = code == 3 || code == 6 || code == 7;
  const bool bottom = code == 4 || code == 7 || code == 8;
  if (left) r.left = std::min(cursor.x - g.grab.x, r.right - minimum.cx);
  if (right) r.right = std::max(cursor.x + g.grab.x, r.left + minimum.cx);
  if (top) r.top = std::min(cursor.y - g.grab.y, r.bottom - minimum.cy);
  if (bottom) r.bottom = std::max(cursor.y + g.grab.y, r.top + minimum.cy);
  return r;
}

void DrawCaptionButton(HWND window, int button, int pressed) {
  HDC dc = GetDC(window);
  if (!dc) return;
  if (button == kCommentButtonPin) {
    DrawFixedButton(dc, CommentState.bFixed, &g.pin, pressed, g.hover == kCommentButtonPin);
  } else {
    DrawCloseButton(dc, &g.close, pressed, g.hover == kCommentButtonClose);
  }
  ReleaseDC(window, dc);
}

int ButtonAt(HWND window, POINT screen) {
  POINT p = screen;
  ScreenToClient(window, &p);
  if (PtInRect(&g.pin, p)) return kCommentButtonPin;
  if (PtInRect(&g.close, p)) return kCommentButtonClose;
  return 0;
}

bool OnTitle(HWND window, POINT screen) {
  POINT p = screen;
  ScreenToClient(window, &p);
  return PtInRect(&g.title, p) != 0;
}

// Keeps an unpinned window below the application window, unless a visible composition window is
// there. The move is posted, not made here, because this also runs while a position change is
// being handled.
void FollowApplication(HWND window) {
  if (CommentState.bFixed || !IsWindowVisible(window)) return;
  _tagUIEXTRA* block = BlockOf(window);
  if (block && Live(block->hWndDefComp) && IsWindowVisible(block->hWndDefComp)) return;
  LockedContext locked(ContextOfUI(UIWindowOf(window)));
  RECT app{};
  if (!locked.input || !Live(locked.input->hWnd) || !GetWindowRect(locked.input->hWnd, &app)) return;
  // Stops the cycle: moving the comment window leads back here, and an unchanged application
  // corner ends it.
  if (app.left == g.appLeft && app.bottom == g.appBottom) return;
  g.appLeft = app.left;
  g.appBottom = app.bottom;
  RECT r{};
  GetWindowRect(window, &r);
  const SIZE size{r.right - r.left, r.bottom - r.top};
  POINT at{app.left, app.bottom};
  AdjustWindowPos(&at, size);
  // The message has room for the left edge and the size only, so the top waits in a window long
  // for kMsgCommentMove to read.
  SetLong(window, kCommentLongFollowTop, at.y);
  // The left goes whole (a monitor left of the primary one has negative
  // coordinates); width and height fit 16 bits each.
  PostMessage(window, kMsgCommentMove, static_cast<WPARAM>(static_cast<LONG_PTR>(at.x)),
              MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

// Starts a drag or a button press. The frame is tested first, then the buttons, then the title, so
// a press at a window corner sizes and does not move.
void LeftPress(HWND window) {
  POINT cursor{};
  GetCursorPos(&cursor);
  // With the capture, moves and the release still arrive when the cursor leaves the window.
  SetCapture(window);
  g.captured = true;
  CloseTip();
  SetLong(window, kCommentLongPressed, 0);
  const int frame = GetCommentFrameHit(window, cursor, kCorner, kCorner);
  if (frame) {
    GetWindowRect(window, &g.drag);
    // Outline calls come in pairs: this first one is matched by a second call with the same
    // rectangle before CapturedMove changes it or LeftRelease ends the drag.
    DrawCommentDragFrame(&g.drag);
    SetLong(window, kCommentLongDrag, kCommentDragSize + frame);
    // How far the grabbed edges are from the cursor.
    const bool left = frame == 1 || frame == 5 || frame == 8;
    const bool top = frame == 2 || frame == 5 || frame == 6;
    // A press at x 398 on a right edge at 400 stores 2, and SizedRect adds it back, so the edge
    // does not jump to the cursor.
    g.grab = POINT{left ? cursor.x - g.drag.left : g.drag.right - cursor.x,
                   top ? cursor.y - g.drag.top : g.drag.bottom - cursor.y};
    return;
  }
  const int button = ButtonAt(window, cursor);
  if (button) {
    SetLong(window, kCommentLongPressed, button);
    DrawCaptionButton(window, button, 1);
  } else if (OnTitle(window, cursor)) {
    GetWindowRect(window, &g.drag);
    DrawCommentDragFrame(&g.drag);
    SetLong(window, kCommentLongDrag, kCommentDragMove);
    g.grab = POINT{cursor.x - g.drag.left, cursor.y - g.drag.top};
  }
}

void Hover(HWND window) {
  if (IsOpenMenu()) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  const int button = ButtonAt(window, cursor);
  if (button == kCommentButtonPin) {
    // Hover runs on each mouse move, so the tip is opened only when it is not already the one
    // shown.
    if (g.tipNumber != kPinTip) {
      if (!g.tip) g.tip = new CFuncToolTip();
      RECT tool = g.pin;
      g.tip->SetFuncNo(kPinTip);
      g.tip->Open(hInst, window, nullptr, &tool, 1, nullptr);
    }
    g.tipNumber = kPinTip;
  } else {
    CloseTip();
  }
  // Nothing reports here that the cursor has left a button, so a 100 ms timer polls for it.
  // OnTimer stops the timer once the cursor is on neither button.
  if (button && !g.hoverTimer) g.hoverTimer = SetTimer(window, kTimerHover, 100, nullptr) ? kTimerHover : 0;
  CallSetCursor(GetCommentFrameHit(window, cursor, kCorner, kCorner));
}

void CapturedMove(HWND window) {
  POINT cursor{};
  GetCursorPos(&cursor);
  const LONG_PTR drag = Long(window, kCommentLongDrag);
  // The size flag is tested before the move value because the drag long also carries the edge code
  // in this case.
  if (drag & kCommentDragSize) {
    DrawCommentDragFrame(&g.drag);
    const RECT sized = SizedRect(window, cursor);
    g.drag = sized;
    // The grab offsets now name the edges' new places.
    DrawCommentDragFrame(&g.drag);
    return;
  }
  if (drag == kCommentDragMove) {
    DrawCommentDragFrame(&g.drag);
    // Shifts the outline by the difference between where its corner should be and where it is:
    // grabbed 10 right of the corner, a cursor at 150 puts the left edge at 140.
    OffsetRect(&g.drag, cursor.x - g.grab.x - g.drag.left, cursor.y - g.grab.y - g.drag.top);
    DrawCommentDragFrame(&g.drag);
    return;
  }
  const int pressed = static_cast<int>(Long(window, kCommentLongPressed));
  // Leaving the button cancels the press for good: coming back with the mouse button still down
  // does not press it again.
  if (pressed && ButtonAt(window, cursor) != pressed) {
    DrawCaptionButton(window, pressed, 0);
    SetLong(window, kCommentLongPressed, 0);
  }
}

void LeftRelease(HWND window) {
  POINT cursor{};
  GetCursorPos(&cursor);
  ReleaseCapture();
  g.captured = false;
  const LONG_PTR drag = Long(window, kCommentLongDrag);
  // The window itself moves only here; until the release just the outline follows the mouse. A
  // moved window is fitted by AdjustWindowPos2, while a sized one takes the outline as it is.
  if (drag) {
    DrawCommentDragFrame(&g.drag);
    RECT r = g.drag;
    if (drag == kCommentDragMove) {
      const SIZE size{r.right - r.left, r.bottom - r.top};
      POINT at{cursor.x - g.grab.x, cursor.y - g.grab.y};
      AdjustWindowPos2(&at, size, C, 2 * C, 2 * C);
      r = RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
    }
    MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    InvalidateRect(window, nullptr, FALSE);
    SetLong(window, kCommentLongDrag, 0);
    return;
  }
  const int pressed = static_cast<int>(Long(window, kCommentLongPressed));
  SetLong(window, kCommentLongPressed, 0);
  // A click counts only if press and release hit the same button.
  if (!pressed || ButtonAt(window, cursor) != pressed) return;
  if (pressed == kCommentButtonPin) {
    CommentState.bFixed = CommentState.bFixed ? 0 : 1;
    DrawCaptionButton(window, pressed, 0);
    CheckCommentStateChanged(1);
  } else {
    // This destroys the window being handled, so nothing after it may use the handle.
    DestroyCommentWindow(BlockOf(window));
  }
}

// Presses and hovering are read from the mouse message that WM_SETCURSOR carries in the high word
// of lParam. Windows does not send WM_SETCURSOR while the mouse is captured, so drags use the
// plain move and release messages.
void OnMouse(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_SETCURSOR) {
    // After a menu has closed, the first message clears the flag and is dropped itself; normal
    // handling starts with the next one.
    if (bMenufl == 1) {
      if (!IsOpenMenu()) bMenufl = 0;
      return;
    }
    switch (HIWORD(lParam)) {
      case WM_LBUTTONDOWN:
        LeftPress(window);
        break;
      case WM_RBUTTONDOWN:
        CloseTip();
        PostMessage(window, kMsgCommentMenu, 0, 0);
        break;
      case WM_MOUSEMOVE:
        Hover(window);
        break;
      default:
        break;
    }
    return;
  }
  if (!g.captured) return;
  if (message == WM_MOUSEMOVE) CapturedMove(window);
  if (message == WM_LBUTTONUP) LeftRelease(window);
}

void OnTimer(HWND window, UINT_PTR id) {
  if (id == kTimerHover) {
    POINT cursor{};
    GetCursorPos(&cursor);
    const int button = ButtonAt(window, cursor);
    if (button != g.hover) {
      g.hover = button;
      InvalidateRect(window, nullptr, FALSE);
    }
    if (!button) {
      KillTimer(window, kTimerHover);
      g.hoverTimer = 0;
    }
  } else if (id == kCommentFollowTimer) {
    // The follow timer fires once per SetTimer, so it is stopped here before the position check
    // below.
    KillTimer(window, kCommentFollowTimer);
    g.followTimer = 0;
  }
  // Also runs on the hover timer's ticks; it returns early when the application window has not
  // moved.
  FollowApplication(window);
}

// Turns a bar's message into a new pixel offset. A line is one font height: with htWin1 16,
// content 100 and page 30, a line down from 60 gives 76, which Limit cuts to 70.
void OnScroll(HWND window, bool vertical, WPARAM wParam) {
  const int code = LOWORD(wParam);
  int& position = vertical ? g.posV : g.posH;
  const int page = vertical ? g.pageV : g.pageH;
  const int content = vertical ? g.content.cy : g.content.cx;
  CMyScrollBar* bar = vertical ? g.vbar : g.hbar;
  int next = position;
  switch (code) {
    case SB_LINEUP:
      next -= htWin1;
      break;
    case SB_LINEDOWN:
      next += htWin1;
      break;
    case SB_PAGEUP:
      next -= page;
      break;
    case SB_PAGEDOWN:
      next += page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      next = HIWORD(wParam);
      break;
    default:
      break;
  }
  next = Limit(next, content, page);
  // While the thumb is being dragged the bar is not told its position; the final SB_THUMBPOSITION
  // sets it, even if the offset has not changed since.
  if (code == SB_THUMBTRACK) {
    position = next;
  } else if (code == SB_THUMBPOSITION || next != position) {
    position = next;
    if (bar) bar->SetScrollPos(next, 1);
  }
  InvalidateRect(window, &g.text, FALSE);
}

void OnPaint(HWND window) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(window, &ps);
  RECT client{};
  GetClientRect(window, &client);
  HBRUSH caption = CreateSolidBrush(Named(3));
  const RECT band{0, 0, client.right, C};
  FillRect(dc, &band, caption);
  DeleteObject(caption);
  PaintUICaption(dc, dc, &g.title);
  // The buttons are drawn from the pressed and hover state on each paint, so a repaint in the
  // middle of a click keeps their look.
  DrawFixedButton(dc, CommentState.bFixed, &g.pin, Long(window, kCommentLongPressed) == kCommentButtonPin,
                  g.hover == kCommentButtonPin);
  DrawCloseButton(dc, &g.close, Long(window, kCommentLongPressed) == kCommentButtonClose,
                  g.hover == kCommentButtonClose);
  PaintCommentText(window, dc, BlockOf(window));
  EndPaint(window, &ps);
}

void OnNcPaint(HWND window) {
  HDC dc = GetWindowDC(window);
  if (!dc) return;
  RECT r{};
  GetWindowRect(window, &r);
  const RECT frame{0, 0, r.right - r.left - 1, r.bottom - r.top - 1};
  DrawRect2(dc, kNoUIColor, Named(1), &frame);
  ReleaseDC(window, dc);
}

tagQBMENU FixRow() {
  tagQBMENU row{};
  row.fMenuFlag = QBMS_UNICODE;
  row.nState = 1;
  row.nFunc = -1;
  row.pfnHandler = SelMenu_CommFixPos;
  row.pszText = u"表示位置を固定(&X)";
  row.nDefState = -1;
  row.fCheckBox = 1;
  return row;
}
tagQBMENU EndRow() {
  tagQBMENU row{};
  row.nFunc = kQBMenuEnd;
  row.nDefState = kQBMenuEnd;
  return row;
}

}  // namespace

// OpenCommentMenu sets the check mark through index 0, so the pin row must stay first.
tagQBMENU CommentMenuTbl[] = {FixRow(), EndRow()};

int RegistUICommentClass() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = kCommentClassStyle;
  wc.lpfnWndProc = CommentWndProc;
  // The window longs used here live in these extra bytes; without them SetWindowLongA would fail
  // for those indexes.
  wc.cbWndExtra = kCommentExtraBytes;
  wc.hInstance = hInst;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = cszCommentClassName;
  if (RegisterClassExA(&wc)) return 1;
  // Registered already (by another window of the process): still usable.
  WNDCLASSA present{};
  return GetClassInfoA(hInst, cszCommentClassName, &present) ? 1 : 0;
}

void UnregistUICommentClass() { UnregisterClassA(cszCommentClassName, hInst); }

// Creates the window if there is none and otherwise just has the text redrawn. Returns 0 without a
// block or when creation fails.
int CreateCommentWindow(HWND uiWindow, _tagUIEXTRA* block) {
  if (!block) return 0;
  if (!Live(block->hWndComment)) {
    // Bars, scroll offsets and measured size left from an earlier window would give the new one a
    // wrong layout.
    DestroyBars();
    g.text = RECT{};
    g.caption = C;
    g.content = SIZE{};
    g.pageV = g.pageH = g.posV = g.posH = 0;
    g.vbarRect = g.hbarRect = RECT{};
    SIZE size{CommentState.Size[0], CommentState.Size[1]};
    // A saved size of -1 by -1 means none yet: 32 font heights wide and 3 high plus borders and
    // caption. With htWin1 16 the width is 512.
    if (size.cx == -1 && size.cy == -1) size = SIZE{32 * htWin1, 3 * htWin1 + 2 * GetSystemMetrics(SM_CYBORDER) + C};
    POINT at{};
    // An unpinned window, or a pinned one with no saved place, goes below the visible composition
    // window, else below the application window, else starts from 0, 0.
    if (!CommentState.bFixed || Unset(CommentState.Pos)) {
      HWND below = nullptr;
      if (Live(block->hWndDefComp) && IsWindowVisible(block->hWndDefComp)) {
        below = block->hWndDefComp;
      } else {
        LockedContext locked(ContextOfUI(uiWindow));
        if (locked.input) below = locked.input->hWnd;
      }
      RECT r{};
      if (below && GetWindowRect(below, &r)) at = POINT{r.left, r.bottom};
    } else {
      at = POINT{CommentState.Pos[0], CommentState.Pos[1]};
    }
    const SIZE minimum = MinimumSize();
    size.cx = std::max(size.cx, minimum.cx);
    size.cy = std::max(size.cy, minimum.cy);
    if (CommentState.bFixed) {
      AdjustWindowPos2(&at, size, C, 2 * C, 2 * C);
    } else {
      AdjustWindowPos(&at, size);
    }
    HWND window = CreateWindowExA(WS_EX_WINDOWEDGE, cszCommentClassName, nullptr, kPopupWindowStyle, at.x, at.y, size.cx,
                                  size.cy, uiWindow, nullptr, hInst, nullptr);
    if (!window) return 0;
    block->hWndComment = window;
    // Must come before the two calls below: BlockOf finds the block through this long, and
    // messages during creation arrive before it is set.
    SetLong(window, kCommentLongUIWindow, reinterpret_cast<LONG_PTR>(uiWindow));
    OnCommentSize(window);
    OnCommentMove(window);
    // Shown without activation, so the application keeps the keyboard focus.
    ShowWindow(window, SW_SHOWNOACTIVATE);
  }
  InvalidateRect(block->hWndComment, &g.text, FALSE);
  return 1;
}

void DestroyCommentWindow(_tagUIEXTRA* block) {
  // The bars are deleted even without a block, and before the window they belong to is destroyed.
  DestroyBars();
  if (!block) return;
  if (Live(block->hWndComment)) {
    RECT r{};
    GetWindowRect(block->hWndComment, &r);
    int changed = 0;
    // The position is saved only for a pinned window, since an unpinned one is placed anew; the
    // size is saved either way. Both must be read while the window still exists.
    if (CommentState.bFixed) {
      changed |= r.left != CommentState.Pos[0] || r.top != CommentState.Pos[1];
      CommentState.Pos[0] = r.left;
      CommentState.Pos[1] = r.top;
    }
    const INT w = r.right - r.left, h = r.bottom - r.top;
    changed |= w != CommentState.Size[0] || h != CommentState.Size[1];
    CommentState.Size[0] = w;
    CommentState.Size[1] = h;
    CheckCommentStateChanged(changed);
    DestroyWindow(block->hWndComment);
  }
  block->hWndComment = nullptr;
}

// Starts from the client area below the caption and gives up the strips of the needed bars. It
// relies on the bar rectangles, so LayoutCommentScrollBars has to run first.
void SetCommentTextRect(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  RECT r{client.left + 2, client.top + C + 2, client.right - 2, client.bottom - 2};
  if (g.content.cy > g.pageV) r.right = ToClient(window, g.vbarRect).left;
  if (g.content.cx > g.pageH) r.bottom = ToClient(window, g.hbarRect).top;
  g.text = r;
}

// Writes or just measures one row per comment line: clause mark, clause text and the comment
// between its opening and closing marks. The size goes to out, which stays zero when there is
// nothing to show.
void DrawCommentList(HUCSDC ucs, SIZE* out, int draw, _tagUIEXTRA* block) {
  if (!out) return;
  *out = SIZE{};
  if (!block) return;
  LockedContext locked(block->hIMC);
  if (!locked.input || !locked.info || !locked.input->hGuideLine ||
      ImmGetIMCCSize(locked.input->hGuideLine) < sizeof(QuibGuideLineBlock)) {
    return;
  }
  Composition comp;
  if (!ReadComposition(locked.input, &comp)) return;
  std::vector<WCHAR> comments;
  std::vector<WORD> offsets;
  if (auto* line = static_cast<QuibGuideLineBlock*>(ImmLockIMCC(locked.input->hGuideLine))) {
    const WCHAR* text = line->wzCommentText;
    size_t n = 0;
    while (n < std::size(line->wzCommentText) && text[n]) ++n;
    // Copied so the guide line block can be unlocked before any drawing.
    comments.assign(text, text + n);
    offsets.assign(line->awCommentOffsets, line->awCommentOffsets + std::size(line->awCommentOffsets));
    ImmUnlockIMCC(locked.input->hGuideLine);
  }
  if (comments.empty()) return;
  const std::u16string clauseMark = Mark(locked.info, 0);
  const std::u16string open = Mark(locked.info, 16);
  const std::u16string close = Mark(locked.info, 32);
  int rowHeight = Extent(ucs, clauseMark).cy;
  // With an empty clause mark there is no height to measure, so the font's own height is used.
  if (rowHeight <= 0) {
    TEXTMETRICA metrics{};
    UCSGetTextMetrics(ucs, &metrics);
    rowHeight = metrics.tmHeight;
  }
  // A clause lies between two neighbouring entries, so both tables must cover it and fewer than
  // two entries mean no clause.
  const size_t entries = std::min(comp.clauses.size(), offsets.size());
  if (entries < 2) return;
  const WORD last = offsets[entries - 1];
  const size_t units = comp.text.size();
  int y = 0;
  for (size_t i = 0; i + 1 < entries; ++i) {
    const WORD from = offsets[i], to = offsets[i + 1];
    // Clauses without a comment have equal offsets and are skipped: with 0, 5, 5, 9 the first and
    // third clauses are shown and the second is not.
    if (!(from < to && from < last)) continue;
    int x = 0;
    Put(ucs, draw, &x, y, clauseMark);
    const size_t start = std::min<size_t>(comp.clauses[i], units);
    size_t end = std::min<size_t>(comp.clauses[i + 1], units);
    // Leaves out the clause mark's length at the end of the clause text: with a mark of 1, a
    // clause from 0 to 4 is written as 0 to 3. A clause no longer than the mark becomes empty.
    end = end > start + clauseMark.size() ? end - clauseMark.size() : start;
    Put(ucs, draw, &x, y, std::u16string(comp.text.begin() + static_cast<long>(start),
                                         comp.text.begin() + static_cast<long>(end)));
    Put(ucs, draw, &x, y, u" ");
    const int lineStart = x;
    const size_t stop = std::min<size_t>(to, comments.size());
    size_t at = std::min<size_t>(from, stop);
    // Splits the comment at line feeds. A comment "ab", line feed, "cd" gives two rows; the second
    // starts at lineStart, under the first comment and not under the clause text.
    while (at < stop) {
      size_t next = at;
      while (next < stop && comments[next] != u'\n') ++next;
      x = lineStart;
      Put(ucs, draw, &x, y, open);
      Put(ucs, draw, &x, y, std::u16string(comments.begin() + static_cast<long>(at),
                                           comments.begin() + static_cast<long>(next)));
      Put(ucs, draw, &x, y, close);
      out->cy += rowHeight;
      out->cx = std::max<LONG>(out->cx, x);
      y += rowHeight;
      // Steps over the line feed itself; at the end of the comment it passes stop and ends the
      // loop.
      at = next + 1;
    }
  }
}

// Returns the edge or corner code for a screen point, 0 outside the window or inside it away from
// the grip. With corners of 17 and a client area starting at (100, 100) and reaching far enough,
// (99, 110) gives 5 and (99, 200) gives 1.
int GetCommentFrameHit(HWND window, POINT screen, int cornerX, int cornerY) {
  RECT outer{};
  GetWindowRect(window, &outer);
  if (!PtInRect(&outer, screen)) return 0;
  RECT client{};
  GetClientRect(window, &client);
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  ClientToScreen(window, &corners[0]);
  ClientToScreen(window, &corners[1]);
  const RECT in{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  if (PtInRect(&in, screen)) {
    if (BothBars()) {
      const RECT inner = Inner(window);
      const RECT grip{inner.right - kBar, inner.bottom - kBar, inner.right, inner.bottom};
      // The square between the two bars lies inside the client area but sizes like the bottom
      // right corner.
      if (PtInRect(&grip, screen)) return 7;
    }
    return 0;
  }
  const bool nearTop = screen.y < in.top + cornerY, nearBottom = screen.y >= in.bottom - cornerY;
  const bool nearLeft = screen.x < in.left + cornerX, nearRight = screen.x >= in.right - cornerX;
  if (screen.x < in.left) return nearTop ? 5 : nearBottom ? 8 : 1;
  if (screen.x >= in.right) return nearTop ? 6 : nearBottom ? 7 : 3;
  if (screen.y < in.top) return nearLeft ? 5 : nearRight ? 6 : 2;
  return nearLeft ? 8 : nearRight ? 7 : 4;
}

void DrawCommentDragFrame(const RECT* rect) { DrawUIBorder(rect); }

void LayoutCommentScrollBars(HWND window) {
  const RECT inner = Inner(window);
  // Each bar takes room from the other, so one pass is not enough. With 200 by 100 of room, bars
  // 16 thick, content 150 by 90 and pageH still 0, the first pass reserves both bars and gets
  // pages of 184 and 84; the second finds that 150 fits, then that 90 fits 100, and drops both.
  for (int pass = 0; pass < 2; ++pass) {
    g.vbarRect = RECT{inner.right - kBar, inner.top + g.caption, inner.right,
                      g.content.cx > g.pageH ? inner.bottom - kBar : inner.bottom};
    g.pageV = g.vbarRect.bottom - g.vbarRect.top;
    // The offset is limited again because a larger page or shorter content may leave it past the
    // end.
    g.posV = Limit(g.posV, g.content.cy, g.pageV);
    g.hbarRect = RECT{inner.left, inner.bottom - kBar, g.content.cy > g.pageV ? inner.right - kBar : inner.right,
                      inner.bottom};
    g.pageH = g.hbarRect.right - g.hbarRect.left;
    g.posH = Limit(g.posH, g.content.cx, g.pageH);
  }
}

void UpdateCommentVScroll(HWND window) { UpdateBar(window, &g.vbar, g.vbarRect, 1, g.content.cy, g.pageV, g.posV); }
void UpdateCommentHScroll(HWND window) { UpdateBar(window, &g.hbar, g.hbarRect, 0, g.content.cx, g.pageH, g.posH); }

void OnCommentMove(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  SetLong(window, kCommentLongLeft, r.left);
  SetLong(window, kCommentLongTop, r.top);
  // The bar rectangles are in screen coordinates, so a plain move makes them stale although no
  // size has changed.
  LayoutCommentScrollBars(window);
  if (g.vbar) g.vbar->ReSizeScroll(&g.vbarRect, 1);
  if (g.hbar) g.hbar->ReSizeScroll(&g.hbarRect, 1);
}

// Recomputes everything that depends on the window size. The order counts: the layout decides
// which bars are needed, the updates create or delete them, and the text rectangle is cut to what
// is left.
void OnCommentSize(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  SetLong(window, kCommentLongWidth, r.right - r.left);
  SetLong(window, kCommentLongHeight, r.bottom - r.top);
  RECT client{};
  GetClientRect(window, &client);
  g.pin = RECT{0, 0, C, C};
  g.close = RECT{client.right - C, 0, client.right, C};
  g.title = RECT{C, 0, client.right - C, C};
  LayoutCommentScrollBars(window);
  UpdateCommentVScroll(window);
  UpdateCommentHScroll(window);
  if (BothBars()) {
    if (HDC dc = GetDC(window)) {
      DrawGrip(window, dc);
      ReleaseDC(window, dc);
    }
  }
  ControlZOrder(BlockOf(window));
  SetCommentTextRect(window);
}

// Draws the list into a bitmap of its full size and copies the visible part. The first
// DrawCommentList call measures, so the bitmap can be made large enough for the second, which
// draws.
void PaintCommentText(HWND window, HDC dc, _tagUIEXTRA* block) {
  HDC memory = CreateCompatibleDC(dc);
  HUCSDC ucs = UCSCreateDCU(memory);
  const LOGFONTA logFont = CommentFont(block ? block->hIMC : nullptr);
  HANDLE font = UCSCreateFontIndirect(ucs, &logFont);
  HANDLE oldFont = UCSSelectFont(ucs, font);
  SIZE content{};
  DrawCommentList(ucs, &content, 0, block);
  RECT client{};
  GetClientRect(window, &client);
  // At least as large as the visible area, so the background fills the window when the text is
  // short.
  const int width = std::max<int>(content.cx, client.right - g.text.left);
  const int height = std::max<int>(content.cy, client.bottom - g.text.top);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max(width, 1), std::max(height, 1));
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  const RECT all{0, 0, width, height};
  FillRect(memory, &all, GetSysColorBrush(COLOR_MENU));
  UCSSetTextColor(ucs, GetSysColor(COLOR_WINDOWTEXT));
  UCSSetBkMode(ucs, TRANSPARENT);
  DrawCommentList(ucs, &content, 1, block);
  const bool changed = content.cx != g.content.cx || content.cy != g.content.cy;
  // New content is laid out before the copy below, so the scroll offsets used there already fit
  // it.
  if (changed) {
    g.content = content;
    LayoutCommentScrollBars(window);
    SetCommentTextRect(window);
  }
  BitBlt(dc, g.text.left, g.text.top, g.text.right - g.text.left, g.text.bottom - g.text.top, memory, g.posH, g.posV,
         SRCCOPY);
  // The old font and bitmap go back in before the new ones are deleted, since GDI objects in use
  // by a DC must not be deleted.
  UCSSelectFont(ucs, oldFont);
  UCSDeleteFont(ucs, font);
  UCSDeleteDCU(ucs);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  // Creating, resizing or removing the bar windows waits until the text is copied and the drawing
  // objects are gone.
  if (changed) {
    UpdateCommentVScroll(window);
    UpdateCommentHScroll(window);
    ControlZOrder(block);
  }
  DrawGrip(window, dc);
}

void OpenCommentMenu(HWND window) {
  HWND uiWindow = UIWindowOf(window);
  LockedContext locked(ContextOfUI(uiWindow));
  if (!locked.input || !locked.info) return;
  CloseTip();
  CommentMenuTbl[0].fChecked = CommentState.bFixed ? 1 : 0;
  POINT cursor{};
  GetCursorPos(&cursor);
  // An empty rectangle 4 pixels right of the cursor; the whole comment window is passed as the
  // area for the menu.
  const RECT anchor{cursor.x + 4, cursor.y, cursor.x + 4, cursor.y};
  RECT area{};
  GetWindowRect(window, &area);
  if (g.opener) {
    g.opener(uiWindow, &anchor, CommentMenuTbl, 1, &area);
  } else {
    PopupMenu(uiWindow, &anchor, CommentMenuTbl, 1, &area, 0, nullptr, 0, 0, 1, nullptr);
  }
}

// Does the same switch as a click on the pin, but redraws the whole window. It works without a
// window too and still reports the change.
void SelMenu_CommFixPos(_tagUIEXTRA* block) {
  CommentState.bFixed = CommentState.bFixed ? 0 : 1;
  if (block && Live(block->hWndComment)) InvalidateRect(block->hWndComment, nullptr, FALSE);
  CheckCommentStateChanged(1);
}

LRESULT CommentWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The class brush is a system brush, which must not be deleted.
      SetClassLongA(window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(GetSysColorBrush(COLOR_MENU)));
      return 0;
    case WM_DESTROY:
      // Frees the tip and the hover timer with the window; the bars are deleted by
      // DestroyCommentWindow.
      delete g.tip;
      g.tip = nullptr;
      g.tipNumber = -1;
      if (g.hoverTimer) KillTimer(window, kTimerHover);
      g.hoverTimer = 0;
      return 0;
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_NCPAINT:
      OnNcPaint(window);
      return 0;
    case WM_SIZE:
      OnCommentSize(window);
      return 0;
    case WM_MOVE:
      OnCommentMove(window);
      return 0;
    case WM_SETCURSOR: {
      OnMouse(window, message, lParam);
      const UINT pressed = HIWORD(lParam);
      if (pressed == WM_LBUTTONDOWN || pressed == WM_RBUTTONDOWN) return 0;
      // A nonzero answer ends the cursor handling; DefWindowProcA is not called here, so it cannot
      // replace the cursor that Hover has set.
      return 1;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      OnMouse(window, message, lParam);
      return 0;
    case WM_TIMER:
      OnTimer(window, wParam);
      return 0;
    case WM_WINDOWPOSCHANGING:
      // Setting a timer with the same number restarts it, so during a run of position changes the
      // follow check waits until 50 ms after the last one.
      if (!CommentState.bFixed) g.followTimer = SetTimer(window, kCommentFollowTimer, 50, nullptr) ? kCommentFollowTimer : 0;
      return 0;
    case WM_WINDOWPOSCHANGED:
      FollowApplication(window);
      // DefWindowProcA turns this message into WM_SIZE and WM_MOVE, on which the layout of the
      // buttons and bars depends.
      return DefWindowProcA(window, message, wParam, lParam);
    case kMsgCommentMove: {
      // The left edge is read as a signed value, so a monitor left of the primary one works; the
      // top comes from the window long FollowApplication has set.
      const int left = static_cast<int>(static_cast<LONG_PTR>(wParam));
      const int top = static_cast<int>(Long(window, kCommentLongFollowTop));
      MoveWindow(window, left, top, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    }
    case kMsgCommentMenu:
      OpenCommentMenu(window);
      return 0;
    case UIWM_VSCROLL:
    case UIWM_HSCROLL:
      OnScroll(window, message == UIWM_VSCROLL, wParam);
      return 0;
    default:
      // Input method messages end here and get no default handling in this window.
      if (MyIsIMEMessage(message)) return 0;
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

namespace comment_testing {
Layout Current() { return Layout{g.content, g.pageV, g.pageH, g.posV, g.posH, g.text, g.vbar != nullptr, g.hbar != nullptr}; }
// Sets the size alone; the layout functions must be called afterwards for pages, offsets and bars
// to follow.
void SetContent(SIZE content) { g.content = content; }
void Reset() {
  // Bars and tip are deleted first, because replacing g drops the pointers to them. The menu
  // opener is cleared as well.
  DestroyBars();
  delete g.tip;
  g = State{};
}
void SetMenuOpener(MenuOpener opener) { g.opener = opener; }
}  // namespace comment_testing
