/*
 * Runs a popup that shows comments beside the candidate list, split into pages of items. Show
 * starts a delay timer, and OnTimer then asks the IME through ImmEscapeA to run the show function.
 * Mouse presses are taken up in OnSetCursor, which records the pressed part and captures the
 * mouse; OnMouseMove drags an outline, and OnLButtonUp moves or resizes the window or selects the
 * clicked item's candidate. The pressed part, m_bSizing and m_bDragMoved also steer MoveWindow, so
 * they must keep their values until the release is finished. Page changes drop the cached page
 * bitmap and invalidate the window.
 */
#include "ui/ui_cmnt_wnd.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/clipboard.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "ui/cand_accessor.h"
#include "ui/ui_basic_wnd.h"
#include "ui/func_tool_tip.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_button.h"
#include "ui/ui_draw.h"
#include "ui/ui_extra.h"
#include "ui/ui_layout_panel.h"
#include "ui/ui_placement.h"
#include "ui/ui_scroll_bar.h"
#include "ui/ui_scroll_panel.h"
#include "ui/ui_text.h"
#include "ui/tip_place.h"
#include "ui/homonym_wnd.h"
#include "ui/ui_settings.h"
#include "ui/ui_wnd.h"

const char cszUICommentClassName[] = "QUIB20UIComment";

namespace {

// Panels of the tree the window looks up.
enum : DWORD {
  kExpandButton = 4,
  kCloseButton = 5,
  kCandTitleText = 15,
  kGuideButton = 28,
  kHomonymTopBarArea = 29,
  kDrmChangeButton = 30,
  kContentsArea = 34,
  kMainArea = 45,
};
// The function tip of the expand button.
constexpr int kExpandFunction = 258;
// The scroll bar's window carries the CUICmntWnd pointer under this property name, which is how
// the static ScrollBarProc finds its object.
const char kWindowProperty[] = "CUICmntWnd";

// One coordinate that differs from kPosUnset is enough to count as a fixed position; only a point
// with both unset means there is no anchor.
bool Fixed(POINT p) { return p.x != kPosUnset || p.y != kPosUnset; }
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

CUICmntWnd::CUICmntWnd() {
  m_dwWndExtra2 = 1;  // full view
  m_ptFixed = POINT{kPosUnset, kPosUnset};
}

CUICmntWnd::~CUICmntWnd() {
  // The hook comes off first, while the panel tree and the scroll bar's window can still be
  // reached; otherwise that window would keep calling ScrollBarProc with a pointer to a dead
  // object.
  hookScrollBar(0);
  dropPageImage();
  delete m_pToolTip;
  m_pToolTip = nullptr;
  m_nSortState = 0;
  m_ptFixed = POINT{kPosUnset, kPosUnset};
  m_vPageStarts.clear();
  // Read before DestroyWindow because the server is still to be told, as the last step, that the
  // window layout has changed.
  HWND server = GetSvrWnd();
  // The window goes first so that the class is free to go.
  DestroyWindow();
  UnregisterClassA(cszUICommentClassName, m_hInst);
  CandWindowPosChanged(server, nullptr);
}

HWND CUICmntWnd::Create(HINSTANCE instance, HWND owner, const char* className, DWORD style, const RECT* rect,
                        int saveBits, DWORD exStyle) {
  HWND made = CUIWnd::Create(instance, owner, className, style, rect, saveBits, exStyle);
  // The layout is loaded only once the window exists. SetVertical has the matching rule: without a
  // window it just stores the orientation, and this line picks it up later.
  if (made) LoadLayout(m_bVertical ? UILAYOUT_VERTHOMONYM : UILAYOUT_HORZHOMONYM);
  return made;
}

BOOL CUICmntWnd::WinProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CUILayoutWnd::WinProc(message, wParam, lParam);
}

void CUICmntWnd::SetVertical(int vertical) {
  m_bVertical = vertical;
  if (IsWindow()) LoadLayout(vertical ? UILAYOUT_VERTHOMONYM : UILAYOUT_HORZHOMONYM);
  // The cached pointer belongs to the panel tree that was just replaced, so it is cleared and
  // scrollBar() looks the bar up again in the new tree.
  m_pScrollBar = nullptr;
}

BOOL CUICmntWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  const BOOL done = CUIWnd::SetWindowPos(insertAfter, x, y, cx, cy, flags);
  if (CUIScrollBar* bar = scrollBar(); bar && bar->GetScrollWnd() && ::IsWindow(bar->GetScrollWnd()->GetWindow())) {
    ::SetWindowPos(bar->GetScrollWnd()->GetWindow(), insertAfter, x, y, cx, cy, flags);
  }
  return done;
}

BOOL CUICmntWnd::SetWindowPos(HWND insertAfter, POINT point, int cx, int cy, UINT flags) {
  return SetWindowPos(insertAfter, point.x, point.y, cx, cy, flags);
}

int CUICmntWnd::OnCreate(UINT, LPARAM) { return 1; }

int CUICmntWnd::OnPaint(UINT wParam, LPARAM lParam) {
  // Caption, button states and the drop-down title are refreshed on every paint, before the base
  // class draws the panels that show them.
  setCaptionTitle();
  updateButton();
  if (m_pRootPanel) {
    if (auto* drop = dynamic_cast<CUIButton*>(GetPanel(UITYPE_BUTTON, kUIAny, kDrmChangeButton))) {
      WCHAR title[256] = {};
      const int length = std::min(getDropDownTitleLength(), 255);
      if (length > 0) getDropDownTitle(title);
      // The max keeps a negative length from indexing in front of the buffer; a length of zero or
      // less gives an empty caption.
      title[std::max(0, length)] = 0;
      drop->SetCaption(title, 0);
      drop->Enable(getDropDownState(), 0);
    }
  }
  return CUILayoutWnd::OnPaint(wParam, lParam);
}

int CUICmntWnd::OnMove(UINT, LPARAM) {
  CandWindowPosChanged(GetSvrWnd(), nullptr);
  if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return 1;
}

int CUICmntWnd::OnDrawItem(UINT, LPARAM) { return 1; }
int CUICmntWnd::OnMeasureItem(UINT, LPARAM) { return 1; }
int CUICmntWnd::OnLButtonDown(UINT, LPARAM) { return 1; }

// Missing or empty text measures 0 by 0 and still reports success, so a caller can add up sizes
// without a special case. The last parameter is ignored.
int CUICmntWnd::UICmnt_GetTextExtentPoint32W(HUCSDC dc, const WCHAR* text, int length, SIZE* size, const WORD*) {
  if (!text || length <= 0) {
    *size = SIZE{0, 0};
    return 1;
  }
  return UCSGetTextExtentPoint32W(dc, text, length, size);
}

int CUICmntWnd::UICmnt_TextOutW(HUCSDC dc, int x, int y, const WCHAR* text, int length, const WORD*) {
  if (!text || length <= 0) return 0;
  return UCSTextOutW(dc, x, y, text, length);
}

COLORREF CUICmntWnd::UICmnt_GetBkColor(int) { return GetSysColor(COLOR_INFOBK); }
COLORREF CUICmntWnd::UICmnt_GetTextColor(int) { return GetSysColor(COLOR_INFOTEXT); }

// ---------------------------------------------------------------------------
// Owners, context and the show delays.

int CUICmntWnd::Init() {
  // The handle is only forgotten, not destroyed, so this belongs before the window is created and
  // not during its life.
  m_hWnd = nullptr;
  m_rcWindow = RECT{};
  m_bPainted = 0;
  return 1;
}

HWND CUICmntWnd::GetCandWnd() const { return m_hCandWnd ? m_hCandWnd : m_hUIWnd; }

// A server given through SpecifyWindowPos wins. Otherwise the server is read from the owner slot
// of the candidate window, which must still be a live window; failing that the result is null, and
// callers have to allow for it.
HWND CUICmntWnd::GetSvrWnd() const {
  if (m_hSvrWnd) return m_hSvrWnd;
  HWND candidate = GetCandWnd();
  return candidate && ::IsWindow(candidate) ? reinterpret_cast<HWND>(::GetWindowLongA(candidate, UIWND_WORD_OWNER))
                                            : nullptr;
}

// The input context is kept in the server window's own extra data, so it is read afresh on each
// call instead of being cached here.
HIMC CUICmntWnd::GetContext() const {
  HWND server = GetSvrWnd();
  return server && ::IsWindow(server) ? reinterpret_cast<HIMC>(::GetWindowLongA(server, kUIWndLongContext))
                                      : nullptr;
}

// Kind 0 uses the long delay, any other kind the short one. Only the timer of the same kind is
// restarted, so one of the other kind may stay pending; OnTimer stops both when either fires. As
// m_nShowKind holds the latest request, that one decides which checks are made. If the window is
// already visible the result is 0 and no timer is started.
UINT_PTR CUICmntWnd::Show(int kind) {
  if (kind == 0) {
    if (m_nLongDelayTimer) ::KillTimer(m_hWnd, kLongDelayTimer);
    m_nLongDelayTimer = 0;
  } else {
    if (m_nShortDelayTimer) ::KillTimer(m_hWnd, kShortDelayTimer);
    m_nShortDelayTimer = 0;
  }
  if (IsWindowVisible()) return 0;
  m_nShowKind = kind;
  if (kind == 0) return m_nLongDelayTimer = ::SetTimer(m_hWnd, kLongDelayTimer, m_nLongDelay, nullptr);
  return m_nShortDelayTimer = ::SetTimer(m_hWnd, kShortDelayTimer, m_nShortDelay, nullptr);
}

// Returns the result of the last KillTimer made, or 0 when no delay was pending.
BOOL CUICmntWnd::QuitUICmnt() {
  BOOL result = 0;
  if (m_nLongDelayTimer) result = ::KillTimer(m_hWnd, kLongDelayTimer);
  if (m_nShortDelayTimer) result = ::KillTimer(m_hWnd, kShortDelayTimer);
  m_nLongDelayTimer = m_nShortDelayTimer = 0;
  return result;
}

// Posted rather than sent, so the click handler that calls this returns before the server acts on
// the request.
BOOL CUICmntWnd::Close(WPARAM parameter) {
  HWND server = GetSvrWnd();
  return server ? ::PostMessage(server, kCmntMsgClose, parameter, 0) : 0;
}

int CUICmntWnd::CopyDataToClipboard() {
  WCHAR* text = UICmnt_GetCurrentCommentData();
  if (!text) return 0;
  const int result = SetDataToClipboard(GetSvrWnd(), text);
  // The text is an array this method owns once it has been returned, so it is freed here whether
  // or not the clipboard took it.
  delete[] text;
  return result;
}

// Nothing moves yet: the point becomes the anchor that the next MoveWindow uses. In vertical
// layout its x is the window's right edge, in horizontal layout the left one.
void CUICmntWnd::SpecifyWindowPos(HWND server, POINT point) {
  m_hSvrWnd = server;
  m_ptFixed = point;
  m_bUserMoved = 1;
}

// Does nothing when the view is already the wanted one. A visible window is hidden while
// updateUICmnt rebuilds it, so the half-changed layout is not seen, and comes back without taking
// the focus.
int CUICmntWnd::MaximizeWindow(int fullView) {
  if (static_cast<DWORD>(fullView) == m_dwWndExtra2) return fullView;
  m_dwWndExtra2 = static_cast<DWORD>(fullView);
  if (IsWindowVisible()) {
    m_nPressedPart = CMNTHIT_MAXIMIZE;
    ShowWindow(SW_HIDE);
    updateUICmnt(0);
    ShowWindow(SW_SHOWNOACTIVATE);
    m_nPressedPart = CMNTHIT_NONE;
  } else {
    updateUICmnt(0);
  }
  return fullView;
}

int CUICmntWnd::OnTimer(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnTimer(wParam, lParam);
  const UINT_PTR id = wParam;
  // The hover timer polls the cursor, since leaving the window brings no mouse move to it. As soon
  // as the cursor is off the part that was lit, the timer stops and the window is redrawn without
  // the highlight.
  if (m_nHoverTimer && id == m_nHoverTimer) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (getMousePosFromPt(cursor) != m_nHoverPart) {
      ::KillTimer(m_hWnd, m_nHoverTimer);
      m_nHoverTimer = 0;
      m_nHoverPart = CMNTHIT_NONE;
      InvalidateRect(nullptr, TRUE);
    }
    return 1;
  }
  if (id != kLongDelayTimer && id != kShortDelayTimer) return 1;
  // Windows timers repeat until they are killed, so both delays are stopped here to make each
  // request fire once.
  if (m_nLongDelayTimer) ::KillTimer(m_hWnd, kLongDelayTimer);
  if (m_nShortDelayTimer) ::KillTimer(m_hWnd, kShortDelayTimer);
  m_nLongDelayTimer = m_nShortDelayTimer = 0;
  if (m_nShowKind != 0) {
    // The short delay shows only while the mouse stays over the candidates.
    RECT candidate{};
    POINT cursor{};
    HWND candWindow = GetCandWnd();
    if (!candWindow || !::GetWindowRect(candWindow, &candidate) || !::GetCursorPos(&cursor) ||
        !::PtInRect(&candidate, cursor)) {
      return 1;
    }
    if (UICmnt_CheckMousePoint()) return 1;
  }
  // The window may have been shown during the delay. It is not shown directly here: the IME is
  // asked to run its show function, which needs the input context, so without one nothing happens.
  if (!IsWindowVisible()) {
    HIMC context = GetContext();
    if (context) {
      ImmEscapeA(GetKeyboardLayout(0), context, kEscapeRunFunction,
                 reinterpret_cast<LPVOID>(static_cast<LONG_PTR>(kCmntShowFunction)));
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Panels.

CUIPanel* CUICmntWnd::visiblePanel(DWORD id) {
  // A hidden panel counts as absent. The rectangle getters below then leave an empty rectangle,
  // which PtInRect never matches, so hidden buttons cannot be hit.
  CUIPanel* panel = GetPanel(kUIAny, kUIAny, id);
  return panel && panel->IsVisible(0) ? panel : nullptr;
}

// The lookup is cached only when it succeeds; while the layout has no scroll bar, or is not
// loaded, each call searches again.
CUIScrollBar* CUICmntWnd::scrollBar() {
  if (!m_pScrollBar && m_pRootPanel) {
    m_pScrollBar = dynamic_cast<CUIScrollBar*>(GetPanel(UITYPE_SCROLLBAR, kUIAny, kUIAny));
  }
  return m_pScrollBar;
}

CUIPanel* CUICmntWnd::getContentsPanel() { return GetPanel(kUIAny, kUIAny, kContentsArea); }

int CUICmntWnd::getContentsRect(RECT* rect) {
  *rect = RECT{};
  CUIPanel* panel = getContentsPanel();
  return panel ? (panel->GetRect(rect), 1) : 0;
}

void CUICmntWnd::getRectCaptionArea(HWND, RECT* rect) {
  *rect = RECT{};
  if (CUIPanel* panel = visiblePanel(kCandTitleText)) panel->GetRect(rect);
}

void CUICmntWnd::getRectCloseBtn(HWND, RECT* rect) {
  *rect = RECT{};
  if (CUIPanel* panel = visiblePanel(kCloseButton)) panel->GetRect(rect);
}

int CUICmntWnd::getRectMaximizeBtn(HWND, RECT* rect) {
  *rect = RECT{};
  CUIPanel* panel = visiblePanel(kGuideButton);
  return panel ? panel->GetRect(rect) : 0;
}

int CUICmntWnd::getRectExpandButton(HWND, RECT* rect) {
  *rect = RECT{};
  CUIPanel* panel = visiblePanel(kExpandButton);
  return panel ? panel->GetRect(rect) : 0;
}

int CUICmntWnd::getRectDropDownArea(RECT* rect) {
  *rect = RECT{};
  if (!IsDropDownMenuVisible()) return 0;
  CUIPanel* panel = visiblePanel(kHomonymTopBarArea);
  return panel ? panel->GetRect(rect) : 0;
}

int CUICmntWnd::getWindowMainMargin(int* left, int* top, int* right, int* bottom) {
  return GetPanelMargins(GetPanel(kUIAny, kUIAny, kMainArea), left, top, right, bottom);
}

// Measures how far each side of the contents lies inside the main area. With a main area from 0 to
// 300 and contents from 8 to 280 across, left is 8 and right is 20. On a result of 0 the outputs
// are left untouched.
int CUICmntWnd::getMainContentsMargin(int* left, int* top, int* right, int* bottom) {
  CUIPanel* main = GetPanel(kUIAny, kUIAny, kMainArea);
  CUIPanel* contents = getContentsPanel();
  if (!main || !contents) return 0;
  RECT outer{}, inner{};
  main->GetRect(&outer);
  contents->GetRect(&inner);
  *left = inner.left - outer.left;
  *top = inner.top - outer.top;
  *right = outer.right - inner.right;
  *bottom = outer.bottom - inner.bottom;
  return 1;
}

int CUICmntWnd::isScrollBarVisible() {
  CUIScrollBar* bar = scrollBar();
  return bar && bar->IsVisible(0);
}

// Shifts both corners by one border width and height, so the size of the rectangle stays the same.
void CUICmntWnd::convWindowToClient(int* left, int* top, int* right, int* bottom) {
  const int x = GetSystemMetrics(SM_CXBORDER), y = GetSystemMetrics(SM_CYBORDER);
  *left -= x;
  *right -= x;
  *top -= y;
  *bottom -= y;
}

// Takes a screen point. The tests run in a fixed order and the first hit wins: buttons, then
// caption, drop-down area and last the items. OnLButtonUp treats a result of zero or more as an
// item number.
int CUICmntWnd::getMousePosFromPt(POINT screenPoint) {
  POINT p = screenPoint;
  ScreenToClient(&p);
  RECT r{};
  getRectCloseBtn(m_hWnd, &r);
  if (::PtInRect(&r, p)) return CMNTHIT_CLOSE;
  r = RECT{};
  getRectMaximizeBtn(m_hWnd, &r);
  if (::PtInRect(&r, p)) return CMNTHIT_MAXIMIZE;
  getRectExpandButton(m_hWnd, &r);
  if (::PtInRect(&r, p)) return CMNTHIT_EXPAND;
  getRectCaptionArea(m_hWnd, &r);
  if (::PtInRect(&r, p)) return CMNTHIT_CAPTION;
  if (getRectDropDownArea(&r) && ::PtInRect(&r, p)) return CMNTHIT_DROPDOWN;
  return getListNoFromPt(m_hWnd, p);
}

// ---------------------------------------------------------------------------
// The mouse: frame zones, presses, drags and releases.

void CUICmntWnd::updateCursor(POINT point) {
  // The cursor id doubles as a test result: OnSetCursor takes anything but OCR_NORMAL to mean that
  // the press landed on the sizing band of the frame.
  m_nCursorID = OCR_NORMAL;
  m_nGrabX = m_nGrabY = 0;
  if (!m_bSizing) {
    RECT w{};
    GetWindowRect(&w);
    // Off the band the edges of the last zone stay; only a press on the band sizes.
    if (const DWORD edges = UIFrameEdgesAt(w, point, &m_nGrabX, &m_nGrabY)) {
      m_nSizeEdges = edges;
      m_nCursorID = UISizeCursorForEdges(edges, m_nCursorID);
    }
  }
  UIShowCursorById(m_hInst, m_nCursorID);
}

// The high word of lParam is the mouse message that led to this WM_SETCURSOR, so presses are
// handled here and OnLButtonDown has nothing to do. Windows sends no WM_SETCURSOR while the mouse
// is captured, which is why drags continue in OnMouseMove.
int CUICmntWnd::OnSetCursor(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnSetCursor(wParam, lParam);
  const UINT mouse = HIWORD(lParam);
  if (mouse != WM_MOUSEMOVE && m_pToolTip) m_pToolTip->Close();
  POINT cursor{};
  ::GetCursorPos(&cursor);
  switch (mouse) {
    case WM_LBUTTONDOWN: {
      adjustZOrder();
      GetWindowRect(&m_rcDragStartWindow);
      m_ptDragStart = cursor;
      updateCursor(cursor);
      int part = getMousePosFromPt(cursor);
      // The frame band goes before whatever part lies under it. Its press is recorded as
      // CMNTHIT_NONE so that the release cannot select an item.
      if (m_nCursorID != OCR_NORMAL) {
        m_rcDrag = m_rcDragStartWindow;
        m_bSizing = 1;
        DrawUIBorder(&m_rcDrag);
        part = CMNTHIT_NONE;
      } else if (part == CMNTHIT_CAPTION) {
        m_rcDrag = m_rcDragStartWindow;
        // The outline starts at the window's present place. OnLButtonUp makes the matching
        // DrawUIBorder call on m_rcDrag, so the two calls must stay paired.
        DrawUIBorder(&m_rcDrag);
      }
      m_nPressedPart = part;
      // With the capture, moves and the release arrive even outside the window. m_bTracking tells
      // OnMouseMove and OnLButtonUp that the press began here.
      SetCapture();
      m_bTracking = 1;
      return 1;
    }
    case WM_RBUTTONDOWN:
      openRClickMenu();
      return 1;
    case WM_MOUSEMOVE: {
      const int part = getMousePosFromPt(cursor);
      if (part == CMNTHIT_MAXIMIZE) {
        openMaxMinButtonTooltip();
      } else if (part == CMNTHIT_EXPAND) {
        // The tip is created at first need and reused until the destructor deletes it.
        if (!m_pToolTip) m_pToolTip = new CFuncToolTip;
        auto* tip = static_cast<CFuncToolTip*>(m_pToolTip);
        RECT button{};
        getRectExpandButton(m_hWnd, &button);
        tip->SetFuncNo(kExpandFunction);
        tip->Open(m_hInst, m_hWnd, &cursor, &button, 0, nullptr);
      } else if (part != CMNTHIT_DROPDOWN && m_pToolTip) {
        m_pToolTip->Close();
      }
      // Only the step onto the drop-down area starts the 20 millisecond poll; further moves within
      // it leave the timer alone. OnTimer undoes the highlight.
      if (part == CMNTHIT_DROPDOWN && m_nHoverPart != CMNTHIT_DROPDOWN) {
        if (m_nHoverTimer) ::KillTimer(m_hWnd, m_nHoverTimer);
        m_nHoverTimer = ::SetTimer(m_hWnd, kHoverTimer, 20, nullptr);
        m_nHoverPart = CMNTHIT_DROPDOWN;
        InvalidateRect(nullptr, TRUE);
      }
      updateCursor(cursor);
      return 1;
    }
    default:
      return 0;
  }
}

int CUICmntWnd::OnMouseMove(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnMouseMove(wParam, lParam);
  if (m_pToolTip) m_pToolTip->Close();
  if (!m_bTracking) return 1;
  POINT c{};
  ::GetCursorPos(&c);
  m_ptCursor = c;
  if (m_nPressedPart == CMNTHIT_CAPTION) {
    DragOutlineTo(c);
    return 1;
  }
  if (!m_bSizing) return 1;
  int L = 0, T = 0, R = 0, B = 0;
  getWindowMainMargin(&L, &T, &R, &B);
  // At least 200 pixels along the lines and five rows across them.
  const int along = 200, across = 5 * m_nRowHeight;
  // The minimum swaps its sides with the orientation. With margins of 10 across and 30 down and
  // rows of 18, it is 210 by 120 in horizontal layout and 100 by 230 in vertical layout.
  const SIZE minimum{L + R + (m_bVertical ? across : along), T + B + (m_bVertical ? along : across)};
  UIDragSizeOutline(&m_rcDrag, m_nSizeEdges, POINT{m_nGrabX, m_nGrabY}, m_ptDragStart, minimum, m_nCursorID, &c,
                    &m_bDragMoved);
  return 1;
}

int CUICmntWnd::OnLButtonUp(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnLButtonUp(wParam, lParam);
  if (m_pToolTip) m_pToolTip->Close();
  // Kept in a local because the member is cleared before the return; without a press of our own
  // the release is only cleaned up after.
  const int tracking = m_bTracking;
  if (tracking) {
    ReleaseCapture();
    POINT c{};
    ::GetCursorPos(&c);
    const int part = getMousePosFromPt(c);
    if (m_nPressedPart == CMNTHIT_CAPTION) {
      DrawUIBorder(&m_rcDrag);
      // A click on the caption without movement leaves the window alone. After a real drag,
      // MoveWindow must still see the caption as pressed and m_bDragMoved set: the first makes it
      // ignore the old anchor, the second makes it store the new one.
      if (m_bDragMoved) {
        MoveWindow(&m_rcDrag, TRUE);
        m_bUserMoved = 1;
      }
    } else if (m_bSizing) {
      DrawUIBorder(&m_rcDrag);
      if (m_bDragMoved) {
        int L = 0, T = 0, R = 0, B = 0;
        getWindowMainMargin(&L, &T, &R, &B);
        const int width = Width(m_rcDrag) - L - R, height = Height(m_rcDrag) - T - B;
        // The main extent runs along the lines and the cross extent across them, both without
        // margins. An outline of 420 by 200 with margins of 20 and 50 gives 400 and 150 in
        // horizontal layout, and the reverse in vertical.
        m_nMainExtent = m_bVertical ? height : width;
        m_nCrossExtent = m_bVertical ? width : height;
        ShowWindow(SW_HIDE);
        updateUICmnt(0);
        // The size is worked out again from the members because updateUICmnt has run in between,
        // and the outline is corrected to it before the window moves.
        const int w = L + R + (m_bVertical ? m_nCrossExtent : m_nMainExtent);
        const int h = T + B + (m_bVertical ? m_nMainExtent : m_nCrossExtent);
        SizeOutline(m_nSizeEdges & UIBW_EDGE_LEFT, m_nSizeEdges & UIBW_EDGE_TOP, w, h);
        MoveWindow(&m_rcDrag, TRUE);
        ShowWindow(SW_SHOWNOACTIVATE);
      }
    } else if (part >= 0 && part == m_nPressedPart) {
      // A click counts only when press and release hit the same item, so sliding off before
      // letting go cancels it.
      const SHORT id = UICmnt_GetDataID(part), subId = UICmnt_GetDataSubID(part);
      const int kind = UICmnt_CompareData(part, id, subId, 1);
      selectCandidate(id, subId, kind);
    }
    // These flags are cleared only after the moves above, because MoveWindow reads them.
    m_bSizing = 0;
    m_nSizeEdges = 0;
  }
  m_nPressedPart = CMNTHIT_NONE;
  m_bDragMoved = 0;
  m_bTracking = 0;
  return tracking ? 1 : 0;
}

BOOL CUICmntWnd::openRClickMenu() {
  HWND candidate = GetCandWnd();
  return candidate ? ::PostMessage(candidate, kCmntMsgRClickMenu, 0, 0) : 0;
}

// ---------------------------------------------------------------------------
// Placement.

BOOL CUICmntWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  if (m_pToolTip) m_pToolTip->Close();
  // The anchor rules except during a caption drag or a resize, when the rectangle the user drew
  // has to be taken as it is.
  const bool anchored = Fixed(m_ptFixed) && m_nPressedPart != CMNTHIT_CAPTION && !m_bSizing;
  POINT p{x, y};
  // The vertical anchor is the right edge, so the window grows to the left: an anchor at 900 and a
  // width of 300 put it at 600.
  if (anchored) p = POINT{m_bVertical ? m_ptFixed.x - cx : m_ptFixed.x, m_ptFixed.y};
  const POINT wanted = p;
  RECT candidate{};
  HWND candWindow = GetCandWnd();
  if (candWindow) ::GetWindowRect(candWindow, &candidate);
  // A dragged or anchored window is only adjusted by itself; otherwise the adjustment also gets a
  // corner of the candidate window as its reference, top right in vertical layout and bottom right
  // in horizontal.
  if (m_bDragMoved || anchored) {
    AdjustWindowPos(&p, SIZE{cx, cy});
  } else {
    const POINT reference{candidate.right, m_bVertical ? candidate.top : candidate.bottom};
    AdjustWindowPosAt(&p, SIZE{cx, cy}, reference);
  }
  const bool changed = p.x != wanted.x || p.y != wanted.y;
  if (changed && !anchored && !m_bDragMoved && candWindow) {
    // Moved into the screen: it must not lie across the candidates.
    const RECT w{p.x, p.y, p.x + cx, p.y + cy};
    const bool edgeInsideX = (w.left > candidate.left && w.left < candidate.right) ||
                             (w.right > candidate.left && w.right < candidate.right);
    const bool edgeInsideY = (w.top > candidate.top && w.top < candidate.bottom) ||
                             (w.bottom > candidate.top && w.bottom < candidate.bottom);
    const bool covers = w.left <= candidate.left && w.right >= candidate.right && w.top <= candidate.top &&
                        w.bottom >= candidate.bottom;
    if (edgeInsideX || edgeInsideY || covers) {
      RECT screen{};
      GetWorkArea(&screen);
      ClipRectToMonitor(&screen);
      const bool vertical = m_bVertical != 0;
      // The first pass tries the window's own axis, vertical layout above or below the candidates
      // and horizontal layout beside them. With m_bFlipOrientation a second pass tries the other
      // axis.
      for (int pass = 0; pass < (m_bFlipOrientation ? 2 : 1); ++pass) {
        const bool alongY = vertical != (pass == 1);
        const LONG size = alongY ? cy : cx;
        const LONG cLow = alongY ? candidate.top : candidate.left;
        const LONG cHigh = alongY ? candidate.bottom : candidate.right;
        const LONG sLow = alongY ? screen.top : screen.left;
        const LONG sHigh = alongY ? screen.bottom : screen.right;
        const LONG cCentre = (cLow + cHigh) / 2, sCentre = (sLow + sHigh) / 2;
        // A reference into p, so the same steps serve both axes and change only one coordinate.
        LONG& at = alongY ? p.y : p.x;
        // Candidates in the lower half of the axis get the window right after them, if it fits. On
        // a screen from 0 to 1920 with candidates from 400 to 700, a size of 300 goes to 700. The
        // next test mirrors this: candidates from 1500 to 1800 put it at 1200. Equal centres pass
        // neither test.
        if (cCentre < sCentre && size <= sHigh - cHigh) {
          at = cHigh;
          break;
        }
        if (cCentre > sCentre && size <= cLow - sLow) {
          at = cLow - size;
          break;
        }
        // The other axis is tried before anything is squeezed against the screen edge.
        if (m_bFlipOrientation && pass == 0) continue;
        const bool roomLow = sHigh - cHigh < cLow - sLow;
        if (IsWindowVisible() && (cHigh - cLow) < (sHigh - sLow) - size) {
          // The candidate window steps aside.
          const LONG start = roomLow ? sLow + size : sHigh - size - (cHigh - cLow);
          if (alongY) {
            ::MoveWindow(candWindow, candidate.left, start, Width(candidate), Height(candidate), TRUE);
          } else {
            ::MoveWindow(candWindow, start, candidate.top, Width(candidate), Height(candidate), TRUE);
          }
        }
        at = roomLow ? sLow : sHigh - size;
        break;
      }
    }
  }
  // The place where a drag ended becomes the anchor for later moves, stored by its right edge in
  // vertical layout to match the reading above.
  if (m_bDragMoved) m_ptFixed = POINT{m_bVertical ? p.x + cx : p.x, p.y};
  return CUIWnd::MoveWindow(p.x, p.y, cx, cy, repaint);
}

BOOL CUICmntWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  return MoveWindow(rect->left, rect->top, Width(*rect), Height(*rect), repaint);
}

BOOL CUICmntWnd::MoveWindow(POINT point, int cx, int cy, BOOL repaint) {
  return MoveWindow(point.x, point.y, cx, cy, repaint);
}

int SetWindowPosUnderBusyuWnd(_tagUIEXTRA* block, HWND window) {
  if (!block || !window || !::IsWindow(window)) return 0;
  HWND above = HWND_TOP;
  // SetWindowPos puts a window behind the one it is given, so a visible busyu window stays in
  // front; otherwise this window goes to the top. The flags leave position, size and activation as
  // they are.
  if (block->pBusyuWnd && block->hWndBusyu && ::IsWindowVisible(block->hWndBusyu)) above = block->hWndBusyu;
  return ::SetWindowPos(window, above, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

int CUICmntWnd::adjustZOrder() {
  _tagUIEXTRA* block = UIExtraOf(GetSvrWnd());
  if (!block || !IsWindow()) return 0;
  return SetWindowPosUnderBusyuWnd(block, m_hWnd);
}

// ---------------------------------------------------------------------------
// The scroll bar and paging.

int CUICmntWnd::hookScrollBar(int on) {
  CUIScrollBar* bar = m_pRootPanel ? scrollBar() : nullptr;
  HWND window = bar && bar->GetScrollWnd() ? bar->GetScrollWnd()->GetWindow() : nullptr;
  if (!window || !::IsWindow(window)) return 0;
  if (on) {
    // A saved procedure means the hook is in place. Hooking twice would save ScrollBarProc as the
    // old procedure, and HookScrollBarProc would then call itself without end.
    if (!m_pfnScrollBarProc) {
      m_pfnScrollBarProc = reinterpret_cast<WNDPROC>(
          ::SetWindowLongA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CUICmntWnd::ScrollBarProc)));
      ::SetPropA(window, kWindowProperty, this);
    }
  } else if (m_pfnScrollBarProc) {
    ::SetWindowLongA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnScrollBarProc));
    ::RemovePropA(window, kWindowProperty);
    m_pfnScrollBarProc = nullptr;
  }
  return 1;
}

LRESULT CUICmntWnd::ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<CUICmntWnd*>(::GetPropA(window, kWindowProperty));
  return self ? self->HookScrollBarProc(window, message, wParam, lParam) : 0;
}

LRESULT CUICmntWnd::HookScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A press on the bar goes to the bar's own window and not to OnSetCursor, so the stacking order
  // is put right here too. The message still goes on to the saved procedure.
  if (message == WM_SETCURSOR && HIWORD(lParam) == WM_LBUTTONDOWN) adjustZOrder();
  return m_pfnScrollBarProc ? ::CallWindowProcA(m_pfnScrollBarProc, window, message, wParam, lParam) : 0;
}

int CUICmntWnd::ShowScrollBar(int show) {
  CUIScrollBar* bar = scrollBar();
  if (!bar) return 0;
  bar->Show(show);
  // The bar gets its parent before the hook is set, and the layout is recalculated last, when the
  // bar's visibility is settled.
  if (show) bar->SetParentWnd(m_hWnd);
  hookScrollBar(show);
  if (m_pRootPanel) m_pRootPanel->RecalcLayout();
  return 1;
}

void CUICmntWnd::setScrollBarInfo(HWND) {
  CUIScrollBar* bar = scrollBar();
  if (!bar) return;
  SCROLLINFO info{};
  // The size in bytes of SCROLLINFO, seven fields of four bytes.
  info.cbSize = 28;
  info.fMask = 7;  // range, page and position
  info.nMin = 0;
  // The bar counts in rows although scrolling goes by whole pages. Three pages of 10 rows give a
  // maximum of 30 and a page of 10, and page index 2 stands at 20.
  info.nMax = m_nPageCount * m_nPageRows;
  info.nPage = static_cast<UINT>(m_nPageRows);
  info.nPos = m_nCurPage * m_nPageRows;
  info.nTrackPos = bar->GetScrollTrackPos();
  int redraw = m_bScrollRedraw;
  SCROLLINFO* present = nullptr;
  // A redraw is asked for only when some value differs from what the bar holds, which spares
  // needless repainting. If the bar gives no values, the request stays as it was.
  if (redraw && bar->GetScrollInfo(&present) && present) {
    redraw = present->nMin != info.nMin || present->nMax != info.nMax || present->nPage != info.nPage ||
             present->nPos != info.nPos || present->nTrackPos != info.nTrackPos;
  }
  bar->SetScrollInfo(&info, redraw);
}

int CUICmntWnd::OnVScroll(UINT wParam, LPARAM) {
  CUIScrollBar* bar = scrollBar();
  if (!bar || !bar->IsVisible(0)) return 0;
  const UINT code = LOWORD(wParam);
  // The bar is not redrawn while its thumb is being dragged. This is set before the code is
  // checked, so the SB_ENDSCROLL that follows a drag turns redrawing on again even though it
  // returns 0.
  m_bScrollRedraw = code != SB_THUMBTRACK;
  // Without rows per page nothing is scrolled (the bar is disabled).
  if (code > SB_THUMBTRACK || m_nPageRows <= 0) return 0;
  const int unit = m_nPageRows;
  int position = m_nCurPage * unit;
  switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
      position = std::max(0, position - unit);
      break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
      if (m_nCurPage >= m_nPageCount - 1) return 1;
      position += unit;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // Whole pages between the thumb and the bar's position, cut toward zero. With 10 rows a page
      // and the bar at 10, a thumb at 27 gives 1 and a thumb at 5 gives 0, which ends a track
      // message with nothing redrawn.
      const int k = (static_cast<int>(HIWORD(wParam)) - bar->GetScrollPos()) / unit;
      if (k == 0 && code == SB_THUMBTRACK) return 1;
      // Five pages of 10 rows allow positions from 0 to 40. The inner max keeps the upper bound
      // from going below zero when there are no pages.
      position = std::clamp(position + k * unit, 0, std::max(0, m_nPageCount - 1) * unit);
      break;
    }
    default:
      break;
  }
  m_nCurPage = position / unit;
  // The bitmap shows the page just left, so it has to go before the window repaints.
  dropPageImage();
  InvalidateRect(nullptr, TRUE);
  bar->SetScrollPos(m_nCurPage * unit, m_bScrollRedraw);
  return 1;
}

int CUICmntWnd::OnHScroll(UINT wParam, LPARAM lParam) { return OnVScroll(wParam, lParam); }

int CUICmntWnd::OnDestroy(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnDestroy(wParam, lParam);
  ReleaseCapture();
  m_nPressedPart = CMNTHIT_NONE;
  // Timers and the scroll bar hook are tied to this window, so both are released with it, along
  // with the mouse capture.
  QuitUICmnt();
  if (m_nHoverTimer) ::KillTimer(m_hWnd, m_nHoverTimer);
  m_nHoverTimer = 0;
  m_nHoverPart = CMNTHIT_NONE;
  hookScrollBar(0);
  return 1;
}

// ---------------------------------------------------------------------------
// Items: hit test, the current item, selecting its candidate.

int CUICmntWnd::getListNoFromPt(HWND, POINT clientPoint) {
  CUIPanel* contents = getContentsPanel();
  if (!contents || !contents->IsVisible(0)) return CMNTHIT_NONE;
  RECT r{};
  contents->GetRect(&r);
  if (!::PtInRect(&r, clientPoint) || m_vItemPos.empty()) return CMNTHIT_NONE;
  const DWORD start = UICmnt_GetPageStart(-1), end = UICmnt_GetPageEnd(-1);
  if (LOWORD(start) == 0xFFFF || LOWORD(end) == 0xFFFF) return CMNTHIT_NONE;
  const int first = LOWORD(start), last = LOWORD(end);
  if (first >= last) return CMNTHIT_NONE;
  // Items are laid out by x in vertical layout, running from right to left, and by y in horizontal
  // layout, running downward. That is why the comparison below changes direction.
  const DWORD at = static_cast<DWORD>(m_bVertical ? clientPoint.x : clientPoint.y);
  bool startedBefore = false;
  for (int item = first; item < last; ++item) {
    const size_t slot = static_cast<size_t>(item - first);
    // Slots count from the first item of the page, and -1 marks an item without a position, which
    // is skipped.
    if (slot >= m_vItemPos.size() || m_vItemPos[slot] == -1) continue;
    const DWORD begins = static_cast<DWORD>(m_vItemPos[slot]);
    // A point on an item's start belongs to the item before it.
    const bool beyond = m_bVertical ? begins <= at : begins >= at;
    // The first item starting past the point ends the search and the one before it is the hit.
    // With items 5, 6 and 7 starting at 0, 40 and 90, y 60 finds item 6, and y 40 still finds 5. A
    // point ahead of the first start hits nothing.
    if (beyond) return startedBefore ? item - 1 : CMNTHIT_NONE;
    startedBefore = true;
  }
  return startedBefore ? last - 1 : CMNTHIT_NONE;
}

// Turns to the page that holds the item. When no page has it, the current page stays, though the
// window is still redrawn; the same item as before does nothing at all.
void CUICmntWnd::SetCurrentID(SHORT id, SHORT subId, int kind) {
  if (id == m_sCurID && subId == m_sCurSubID && kind == m_nCurKind) return;
  m_sCurID = id;
  m_sCurSubID = subId;
  m_nCurKind = kind;
  bool found = false;
  for (int page = 0; page < m_nPageCount && !found; ++page) {
    const int first = LOWORD(UICmnt_GetPageStart(page)), end = LOWORD(UICmnt_GetPageEnd(page));
    for (int item = first; item < end; ++item) {
      if (!UICmnt_CompareData(item, id, subId, kind)) continue;
      m_nCurPage = page;
      // An item can end one page and begin the next. If page 0 ends with item 4 and page 1 starts
      // with 4 again, page 1 is chosen.
      if (item == end - 1 && page + 1 < m_nPageCount && LOWORD(UICmnt_GetPageStart(page + 1)) == item) {
        m_nCurPage = page + 1;
      }
      found = true;
      break;
    }
  }
  dropPageImage();
  InvalidateRect(nullptr, TRUE);
}

void CUICmntWnd::selectCandidate(SHORT id, SHORT subId, int kind) {
  HIMC context = GetContext();
  LockedAccessor lock(context, m_pCandAccessor);
  if (!lock.locked || m_pCandAccessor->GetCandState() == 4) return;
  const int count = m_pCandAccessor->GetCount(), selected = m_pCandAccessor->GetSelectIndex();
  auto matches = [&](int k) {
    return static_cast<SHORT>(m_pCandAccessor->GetYoureiID(k)) == id &&
           static_cast<SHORT>(m_pCandAccessor->GetYoureiSubID(k)) == subId &&
           (m_pCandAccessor->IsSubstitute(k) != 0) == (kind != 0);
  };
  int found = -1;
  // The search starts after the selected candidate and wraps round to end on it. With six
  // candidates and number 3 selected the order is 4, 5, 0, 1, 2, 3, so repeated clicks step
  // through candidates that share a comment.
  for (int k = selected + 1; k < count && found < 0; ++k) {
    if (matches(k)) found = k;
  }
  for (int k = 0; k <= selected && k < count && found < 0; ++k) {
    if (matches(k)) found = k;
  }
  if (found < 0) return;
  // The selected candidate is the only match, so the selection stays and just the page is brought
  // to the item.
  if (found == selected) {
    SetCurrentID(id, subId, kind);
  } else {
    m_pCandAccessor->SelectCand(context, found);
  }
}

// ---------------------------------------------------------------------------
// Buttons.

int CUICmntWnd::OnNotify(UINT wParam, LPARAM lParam) {
  const auto* record = reinterpret_cast<const UIPANELNOTIFY*>(lParam);
  if (!record) return 0;
  if (record->hdr.code == UIPN_CLICK) {
    switch (wParam) {
      case kCloseButton:
        Close(1);
        break;
      case kExpandButton:
        SetTextMaximize(!IsTextMaximize(), 1);
        break;
      case kDrmChangeButton:
        OpenDropDownMenu();
        PostMessage(kCmntMsgDropDown, 0, 40);
        break;
      case kGuideButton:
        if (HIMC context = GetContext()) {
          ImmEscapeA(GetKeyboardLayout(0), context, kEscapeRunFunction,
                     reinterpret_cast<LPVOID>(static_cast<LONG_PTR>(kCmntShowFunction)));
        }
        break;
      default:
        break;
    }
  } else if (record->hdr.code == UIPN_OWNERDRAW && wParam == kContentsArea) {
    // The contents panel leaves its drawing to this window and hands over the device context in
    // lParam1.
    Paint(reinterpret_cast<HDC>(record->lParam1));
  }
  return 1;
}

// Without redo only the flag is stored, to be used by the next rebuild. With redo the window ends
// up shown, even if it was hidden before.
void CUICmntWnd::SetTextMaximize(int on, int redo) {
  m_bTextMaximize = on;
  if (!redo) return;
  ShowWindow(SW_HIDE);
  updateUICmnt(0);
  ShowWindow(SW_SHOWNOACTIVATE);
}

// ---------------------------------------------------------------------------
// Fonts.

int CUICmntWnd::getTextMagnification() {
  int percent = 100;
  if (UISetting(kSettingSizeMode) == 2) percent = static_cast<int>(UISetting(kSettingSizePercent));
  // The two percentages multiply: a size of 150 with an expansion of 120 gives 180. A result of
  // zero or less falls back to 100 below, so fonts never get a zero height from it.
  if (m_bTextMaximize) percent = percent * static_cast<int>(UISetting(kSettingExpandPercent)) / 100;
  return percent > 0 ? percent : 100;
}

HANDLE CUICmntWnd::createMagnifiedFont(HUCSDC dc, const LOGFONTA& font) {
  LOGFONTA scaled = font;
  // MulDiv rounds and keeps the sign, so a height of -12 at 150 percent becomes -18 and still
  // means character height.
  scaled.lfHeight = MulDiv(font.lfHeight, getTextMagnification(), 100);
  return UCSCreateFontIndirect(dc, &scaled);
}

// Call this whenever the page or its contents change. Clearing the handle makes a repeated call
// harmless.
void CUICmntWnd::dropPageImage() {
  if (m_hPageBitmap) DeleteObject(m_hPageBitmap);
  m_hPageBitmap = nullptr;
}
