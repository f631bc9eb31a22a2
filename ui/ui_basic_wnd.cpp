/*
 * Gives a tool window its own caption, close button and sizing band, and drags or resizes it by an
 * outline before the window itself moves. A press arrives in OnSetCursor, which records the start
 * rectangle, the pressed area and the edges, and takes the capture. OnMouseMove then shifts
 * m_rcTrack and redraws the outline, and OnLButtonUp erases it, moves the window once and clears
 * the tracking state. A window moved this way is marked fixed, and the public MoveWindow calls
 * then refuse to place it. The free functions hold the frame geometry without a window object, so
 * they work on plain rectangles and points.
 */
#include "ui/ui_basic_wnd.h"

#include <algorithm>
#include <cstdlib>

#include "platform/windows.h"
#include "ui/ui_draw.h"
#include "ui/ui_layout_panel.h"
#include "ui/ui_placement.h"
#include "ui/ui_scroll_panel.h"
#include "ui/ui_text.h"

namespace {

// The most negative LONG, stored in both coordinates of m_ptFixed at creation. Zero or a small
// negative number would not do as a marker, since both are real positions when a monitor lies left
// of or above the primary one.
constexpr LONG kNeverPlaced = static_cast<LONG>(0x80000000);

// The window rectangle less its dialog frame: the sizing band lies between.
RECT InnerFrame(const RECT& w) {
  const int fx = GetSystemMetrics(SM_CXDLGFRAME), fy = GetSystemMetrics(SM_CYDLGFRAME);
  return RECT{w.left + fx, w.top + fy, w.right - fx, w.bottom - fy};
}

}  // namespace

// The derived part is already gone here, so virtual calls made while the window is destroyed
// resolve to this class's versions. A derived class that needs its own OnDestroy must destroy the
// window earlier.
CUIBasicWnd::~CUIBasicWnd() {
  DropBackground();
  if (IsWindow()) DestroyWindow();
}

// Clearing the handle makes repeated calls harmless; the destructor, InvalidateRect and OnSize
// call this without checking first.
void CUIBasicWnd::DropBackground() {
  if (m_hBkBitmap) DeleteObject(m_hBkBitmap);
  m_hBkBitmap = nullptr;
}

// An exception must not unwind through the system's window procedure call, so it ends here as
// result 0. State that the handler changed before it threw stays changed.
BOOL CUIBasicWnd::WinProc(UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return CUILayoutWnd::WinProc(message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

// The flag also decides the minimum size, which corner moveWindow remembers and which side stays
// put after a resize. The values are compared as plain integers, so going from 1 to 2 counts as a
// change.
void CUIBasicWnd::SetVertical(int vertical) {
  if (vertical == m_bVertical) return;
  m_bVertical = vertical;
  if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// The scroll bar's own window follows only after the base call succeeded. m_pScrollBarPanel is
// looked up lazily by ShowScrollBar and IsScrollBarVisible, so it may still be null here.
BOOL CUIBasicWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  const BOOL done = CUIWnd::SetWindowPos(insertAfter, x, y, cx, cy, flags);
  if (done && m_pScrollBarPanel && m_pScrollBarPanel->GetScrollWnd() &&
      ::IsWindow(m_pScrollBarPanel->GetScrollWnd()->GetWindow())) {
    ::SetWindowPos(m_pScrollBarPanel->GetScrollWnd()->GetWindow(), insertAfter, x, y, cx, cy, flags);
  }
  return done;
}

BOOL CUIBasicWnd::SetWindowPos(HWND insertAfter, POINT point, int cx, int cy, UINT flags) {
  return SetWindowPos(insertAfter, point.x, point.y, cx, cy, flags);
}

// The whole cached background goes, even when rect covers only a part of the window.
BOOL CUIBasicWnd::InvalidateRect(const RECT* rect, BOOL erase) {
  DropBackground();
  return CUIWnd::InvalidateRect(rect, erase);
}

int CUIBasicWnd::OnCreate(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnCreate(wParam, lParam);
  m_ptFixed = POINT{kNeverPlaced, kNeverPlaced};
  return 1;
}

int CUIBasicWnd::OnPaint(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnPaint(wParam, lParam);
  return 1;
}

int CUIBasicWnd::OnSize(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnSize(wParam, lParam);
  DropBackground();
  if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return 1;
}

int CUIBasicWnd::OnMove(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnMove(wParam, lParam);
  if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return 1;
}

int CUIBasicWnd::OnShowWindow(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnShowWindow(wParam, lParam);
  return 1;
}

// Relies on a second drawing of the same rectangle removing the first. A shown outline must
// therefore be erased before m_rcTrack changes: a move step calls this, alters the rectangle and
// calls it again, taking the flag from 1 to 0 and back to 1.
void CUIBasicWnd::Outline() {
  DrawUIBorder(&m_rcTrack);
  m_bOutlineShown = !m_bOutlineShown;
}

void CUIBasicWnd::updateCursor(POINT pt) {
  RECT w{};
  GetWindowRect(&w);
  if (!m_bSizing) {
    // The basic window counts its right and bottom lines in its band.
    m_nSizeEdges = UIFrameEdgesAt(w, pt, &m_nGrabX, &m_nGrabY, true);
  } else {
    // A resize keeps the edges of its press; only the grab follows.
    UIFrameGrab(w, m_nSizeEdges, pt, &m_nGrabX, &m_nGrabY);
  }
  m_nCursorID = UISizeCursorForEdges(m_nSizeEdges, OCR_NORMAL);
  UIShowCursorById(m_hInst, m_nCursorID);
}

// Two adjoining edges give a diagonal: top with right, or bottom with left, gives OCR_SIZENESW.
// Without any edge the caller's own cursor id comes back.
int UISizeCursorForEdges(DWORD edges, int otherwise) {
  const bool right = edges & UIBW_EDGE_RIGHT, left = edges & UIBW_EDGE_LEFT;
  if (edges & UIBW_EDGE_TOP) return right ? OCR_SIZENESW : left ? OCR_SIZENWSE : OCR_SIZENS;
  if (edges & UIBW_EDGE_BOTTOM) return right ? OCR_SIZENWSE : left ? OCR_SIZENESW : OCR_SIZENS;
  if (right || left) return OCR_SIZEWE;
  return otherwise;
}

// The cursor id locks an axis: OCR_SIZENS leaves left and right alone, OCR_SIZEWE top and bottom.
// On an unlocked axis a missing right or bottom bit means left or top. The opposite edge stays,
// and the minimum is kept against it: with left 100, minimum width 200 and a pull to 250, right
// becomes max(300, 250) = 300.
void UIPullFrameEdges(RECT* frame, DWORD edges, POINT to, SIZE minimum, int cursorId) {
  if (cursorId != OCR_SIZENS) {
    if (edges & UIBW_EDGE_RIGHT) {
      frame->right = std::max<LONG>(frame->left + minimum.cx, to.x);
    } else {
      frame->left = std::min<LONG>(frame->right - minimum.cx, to.x);
    }
  }
  if (cursorId != OCR_SIZEWE) {
    if (edges & UIBW_EDGE_BOTTOM) {
      frame->bottom = std::max<LONG>(frame->top + minimum.cy, to.y);
    } else {
      frame->top = std::min<LONG>(frame->bottom - minimum.cy, to.y);
    }
  }
}

// Offsets count inward from the inner frame, so they are negative in the band itself: window top
// 100, frame height 3 and pointer 101 give 101 - 103 = -2. An axis without an edge gets 0.
void UIFrameGrab(const RECT& window, DWORD edges, POINT point, int* grabX, int* grabY) {
  const RECT inner = InnerFrame(window);
  *grabX = *grabY = 0;
  if (edges & UIBW_EDGE_TOP) {
    *grabY = point.y - inner.top;
  } else if (edges & UIBW_EDGE_BOTTOM) {
    *grabY = inner.bottom - point.y;
  }
  if (edges & UIBW_EDGE_LEFT) {
    *grabX = point.x - inner.left;
  } else if (edges & UIBW_EDGE_RIGHT) {
    *grabX = inner.right - point.x;
  }
}

// Only the band between the outer and inner rectangle counts. With a window from 0 to 400, a frame
// of 3 and scroll metrics of 17, the point (10, 1) is top and left, since 10 <= 3 + 17, while
// (200, 1) is top alone. In a window so small that zones overlap, top wins over bottom and right
// over left.
DWORD UIFrameEdgesAt(const RECT& window, POINT point, int* grabX, int* grabY, bool farLinesIn) {
  *grabX = *grabY = 0;
  const RECT& w = window;
  const RECT inner = InnerFrame(w);
  // Right and bottom are normally exclusive; with farLinesIn a point exactly at w.right or
  // w.bottom still counts as inside.
  const LONG farX = farLinesIn ? w.right + 1 : w.right, farY = farLinesIn ? w.bottom + 1 : w.bottom;
  const bool inWindow = point.x >= w.left && point.x < farX && point.y >= w.top && point.y < farY;
  const bool inInner = point.x >= inner.left && point.x < inner.right && point.y >= inner.top && point.y < inner.bottom;
  if (!inWindow || inInner) return 0;
  // A corner's zone reaches a scroll bar's width along each side.
  const int zoneY = GetSystemMetrics(SM_CYVSCROLL), zoneX = GetSystemMetrics(SM_CXHSCROLL);
  DWORD edges = 0;
  if (point.y <= inner.top + zoneY) {
    edges |= UIBW_EDGE_TOP;
  } else if (point.y >= inner.bottom - zoneY) {
    edges |= UIBW_EDGE_BOTTOM;
  }
  if (point.x >= inner.right - zoneX) {
    edges |= UIBW_EDGE_RIGHT;
  } else if (point.x <= inner.left + zoneX) {
    edges |= UIBW_EDGE_LEFT;
  }
  UIFrameGrab(w, edges, point, grabX, grabY);
  return edges;
}

// The caller must have drawn the outline at *frame already, because the first drawing here removes
// it. *cursor is clamped in place even when the result is false; true means that the outline was
// redrawn.
bool UIDragSizeOutline(RECT* frame, DWORD edges, POINT grab, POINT start, SIZE minimum, int cursorId,
                       POINT* cursor, int* moved) {
  POINT& c = *cursor;
  RECT work{};
  GetWorkAreaFromPoint(&work, c);
  // std::clamp is undefined when the upper bound is below the lower one, so the upper bound is
  // raised to at least the lower.
  c.x = std::clamp(c.x, work.left, std::max(work.left, work.right));
  c.y = std::clamp(c.y, work.top, std::max(work.top, work.bottom));
  const POINT d{c.x - start.x, c.y - start.y};
  // The distance is taken from the press, not from the last step: after the first move, with start
  // 500, a pointer at 502 is ignored and one at 503 counts.
  if (*moved && std::abs(d.x) <= 2 && std::abs(d.y) <= 2) return false;
  const bool right = edges & UIBW_EDGE_RIGHT, bottom = edges & UIBW_EDGE_BOTTOM;
  const LONG x = right ? c.x + grab.x : c.x - grab.x;
  const LONG y = bottom ? c.y + grab.y : c.y - grab.y;
  // An edge is never pulled across the one opposite it.
  if (right ? x < frame->left : x > frame->right) return false;
  if (bottom ? y < frame->top : y > frame->bottom) return false;
  // The old outline goes, also the one drawn at the press.
  DrawUIBorder(frame);
  *moved = 1;
  UIPullFrameEdges(frame, edges, POINT{x, y}, minimum, cursorId);
  DrawUIBorder(frame);
  return true;
}

// The system's cursors are tried before the instance's resources, and the current cursor stays if
// neither loads. LoadCursor returns shared cursors, so nothing is destroyed here.
void UIShowCursorById(HINSTANCE instance, int id) {
  HCURSOR cursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(id));
  if (!cursor) cursor = LoadCursorA(instance, MAKEINTRESOURCEA(id));
  if (cursor) SetCursor(cursor);
}

// A missing or hidden panel leaves an empty rectangle, which PtInRect never matches, so
// getMousePosFromPt can ignore the result.
int CUIBasicWnd::getRectCloseBtn(RECT* rect) {
  *rect = RECT{};
  CUIPanel* p = GetPanel(kUIAny, kUIAny, UIBW_ID_CLOSE);
  if (!p || !p->IsVisible(0)) return 0;
  return p->GetRect(rect);
}

int CUIBasicWnd::getRectCaptionArea(RECT* rect) {
  *rect = RECT{};
  CUIPanel* p = GetPanel(kUIAny, kUIAny, UIBW_ID_CAPTION);
  if (!p || !p->IsVisible(0)) return 0;
  return p->GetRect(rect);
}

int CUIBasicWnd::GetContentsRect(RECT* rect) {
  *rect = RECT{};
  CUIPanel* p = GetPanel(kUIAny, kUIAny, UIBW_ID_CONTENTS);
  return p ? p->GetRect(rect) : 0;
}

// Takes screen coordinates and converts a copy, leaving the caller's point unchanged. The close
// button is tested before the caption, so it wins where the two overlap.
int CUIBasicWnd::getMousePosFromPt(POINT& point) {
  POINT p = point;
  ScreenToClient(&p);
  RECT r{};
  getRectCloseBtn(&r);
  if (::PtInRect(&r, p)) return UIBW_AREA_CLOSE;
  getRectCaptionArea(&r);
  if (::PtInRect(&r, p)) return UIBW_AREA_CAPTION;
  GetContentsRect(&r);
  if (::PtInRect(&r, p)) return UIBW_AREA_CONTENTS;
  return UIBW_AREA_NONE;
}

// The high word of lParam names the mouse message that caused WM_SETCURSOR, which is how a press
// is seen here. The message carries no position, so the pointer is read in screen coordinates.
int CUIBasicWnd::OnSetCursor(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnSetCursor(wParam, lParam);
  POINT c{};
  GetCursorPos(&c);
  switch (HIWORD(lParam)) {
    case WM_LBUTTONDOWN: {
      GetWindowRect(&m_rcDragStartWindow);
      m_ptMouse = m_ptPress = c;
      updateCursor(c);
      int area = getMousePosFromPt(c);
      if (area != UIBW_AREA_CLOSE) {
        // updateCursor has just set the id, so any sizing cursor starts a resize, even over the
        // caption. Such a press is stored as UIBW_AREA_NONE with m_bSizing set, the pair
        // OnLButtonUp looks for.
        if (m_nCursorID != OCR_NORMAL) {
          m_rcTrack = m_rcDragStartWindow;
          m_bSizing = 1;
          Outline();
          area = UIBW_AREA_NONE;
        } else if (area == UIBW_AREA_CAPTION) {
          m_rcTrack = m_rcDragStartWindow;
          Outline();
        }
      }
      m_nPressArea = area;
      // Keeps moves and the release coming when the pointer leaves the window. The system sends no
      // WM_SETCURSOR during capture, so OnMouseMove carries on the drag.
      SetCapture();
      m_bTracking = 1;
      return 1;
    }
    case WM_MOUSEMOVE:
      m_ptMouse = c;
      updateCursor(c);
      return 1;
    default:
      return 1;
  }
}

int CUIBasicWnd::OnMouseMove(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnMouseMove(wParam, lParam);
  if (!m_bTracking) return 1;
  POINT c{};
  GetCursorPos(&c);
  m_ptMouse = c;
  if (m_nPressArea == UIBW_AREA_CLOSE) {
    const int area = getMousePosFromPt(c);
    // Leaving the button gives up the close for good, as coming back does not restore the area.
    // Sliding onto the caption turns the press into a caption drag from the next move on.
    if (area != UIBW_AREA_CLOSE) m_nPressArea = area;
    return 1;
  }
  if (m_nPressArea == UIBW_AREA_CAPTION) {
    const POINT d{c.x - m_ptPress.x, c.y - m_ptPress.y};
    // Once the outline moved, a jitter of two pixels leaves it.
    if (m_bMoved && std::abs(d.x) <= 2 && std::abs(d.y) <= 2) return 1;
    m_bMoved = 1;
    if (m_bOutlineShown) Outline();
    // Starts again from the rectangle at the press because d is the total distance: moves to 10
    // and then 15 pixels shift the outline by 15, not 25.
    m_rcTrack = m_rcDragStartWindow;
    OffsetRect(&m_rcTrack, d.x, d.y);
    Outline();
    return 1;
  }
  if (!m_bSizing) return 1;
  // A pointer beyond the work area counts at its edge.
  RECT area{};
  GetWorkAreaFromPoint(&area, c);
  ClipRectToMonitor(&area);
  c.y = std::max(c.y, area.top);
  c.y = std::min(c.y, area.bottom);
  c.x = std::min(c.x, area.right);
  c.x = std::max(c.x, area.left);
  const POINT d{c.x - m_ptPress.x, c.y - m_ptPress.y};
  if (m_bMoved && std::abs(d.x) <= 2 && std::abs(d.y) <= 2) return 1;
  SIZE m{};
  GetMinWindowSize(&m);
  const bool right = m_nSizeEdges & UIBW_EDGE_RIGHT, bottom = m_nSizeEdges & UIBW_EDGE_BOTTOM;
  c.x += right ? m_nGrabX : -m_nGrabX;
  c.y += bottom ? m_nGrabY : -m_nGrabY;
  if (right ? c.x < m_rcTrack.left : c.x > m_rcTrack.right) return 1;
  if (bottom ? c.y < m_rcTrack.top : c.y > m_rcTrack.bottom) return 1;
  m_bMoved = 1;
  if (m_bOutlineShown) Outline();
  UIPullFrameEdges(&m_rcTrack, m_nSizeEdges, c, m, m_nCursorID);
  Outline();
  return 1;
}

int CUIBasicWnd::OnLButtonUp(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnLButtonUp(wParam, lParam);
  if (!m_bTracking) return 1;
  ReleaseCapture();
  GetCursorPos(&m_ptMouse);
  const int area = getMousePosFromPt(m_ptMouse);
  // The close button's own click closes the window.
  if (m_nPressArea == UIBW_AREA_CLOSE && area == UIBW_AREA_CLOSE) return 1;
  if (m_nPressArea == UIBW_AREA_CAPTION) {
    if (m_bOutlineShown) Outline();
    if (m_bMoved) {
      // Uses the inner moveWindow, since MoveWindow would refuse a second drag once m_bFixed is
      // set. m_bMoved must still be 1 here for the new position to be remembered.
      moveWindow(&m_rcTrack, 1);
      m_bFixed = 1;
    }
  } else if (m_nPressArea == UIBW_AREA_NONE && m_bSizing) {
    if (m_bOutlineShown) Outline();
    if (m_bMoved) {
      SIZE size{m_rcTrack.right - m_rcTrack.left, m_rcTrack.bottom - m_rcTrack.top};
      // A derived class may change the size here, so the rectangle is rebuilt with the side
      // opposite the dragged edge held. Dragging left on a frame from 100 to 500 with the width
      // cut to 380 puts left at 120. If only top or bottom was dragged, a vertical window anchored
      // right keeps its right side.
      adjustWindowSize(&size);
      const bool moveLeft = (m_nSizeEdges & UIBW_EDGE_LEFT) ||
                            (!(m_nSizeEdges & UIBW_EDGE_RIGHT) && m_bVertical && m_bAnchorRight);
      if (moveLeft) {
        m_rcTrack.left = m_rcTrack.right - size.cx;
      } else {
        m_rcTrack.right = m_rcTrack.left + size.cx;
      }
      if (m_nSizeEdges & UIBW_EDGE_TOP) {
        m_rcTrack.top = m_rcTrack.bottom - size.cy;
      } else {
        m_rcTrack.bottom = m_rcTrack.top + size.cy;
      }
      m_bMoved = 1;
      moveWindow(&m_rcTrack, 1);
      m_bFixed = 1;
      ShowWindow(SW_SHOWNOACTIVATE);
    }
    m_bSizing = 0;
    m_nSizeEdges = 0;
  }
  m_nPressArea = UIBW_AREA_NONE;
  m_bMoved = 0;
  m_bTracking = 0;
  return 1;
}

// m_ptFixed keeps the requested place, not the one AdjustWindowPos made of it. A vertical window
// stores its top right corner: x 100 and width 300 give 400.
int CUIBasicWnd::moveWindow(int x, int y, int cx, int cy, int repaint) {
  POINT position{x, y};
  AdjustWindowPos(&position, SIZE{cx, cy});
  if (m_bMoved) m_ptFixed = m_bVertical ? POINT{x + cx, y} : POINT{x, y};
  return CUIWnd::MoveWindow(position.x, position.y, cx, cy, repaint);
}

int CUIBasicWnd::moveWindow(const RECT* rect, int repaint) {
  return moveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

int CUIBasicWnd::MoveWindow(int x, int y, int cx, int cy, int repaint) {
  return m_bFixed ? 0 : moveWindow(x, y, cx, cy, repaint);
}

int CUIBasicWnd::MoveWindow(POINT point, int cx, int cy, int repaint) {
  return MoveWindow(point.x, point.y, cx, cy, repaint);
}

int CUIBasicWnd::MoveWindow(const RECT* rect, int repaint) { return m_bFixed ? 0 : moveWindow(rect, repaint); }

// Margins run from the root panel, widened by the system border, to the contents. A root from 0 to
// 300 with a border of 1 and contents from 5 to 280 give left 6 and right 21. On result 0 the
// outputs are untouched.
int CUIBasicWnd::getWindowContentsMargin(int& left, int& top, int& right, int& bottom) {
  if (!m_pRootPanel) return 0;
  CUIPanel* contents = GetPanel(UITYPE_PANEL, kUIAny, UIBW_ID_CONTENTS);
  if (!contents) return 0;
  RECT r{};
  m_pRootPanel->GetRect(&r);
  InflateRect(&r, GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
  RECT c{};
  contents->GetRect(&c);
  left = c.left - r.left;
  top = c.top - r.top;
  right = r.right - c.right;
  bottom = r.bottom - c.bottom;
  return 1;
}

// Hides the scroll bar first, so the margins are measured without it, and leaves it hidden. Side
// margins of 6 and 21 give a minimum width of 227 for a horizontal window and 127 for a vertical
// one.
int CUIBasicWnd::GetMinWindowSize(SIZE* size) {
  if (!size) return 0;
  ShowScrollBar(0, 0);
  int l = 0, t = 0, r = 0, b = 0;
  if (!getWindowContentsMargin(l, t, r, b)) l = t = r = b = 0;
  *size = m_bVertical ? SIZE{l + r + 100, t + b + 200} : SIZE{l + r + 200, t + b + 100};
  return 1;
}

// The panel found first is kept for later calls. Layout is redone only when visibility really
// changes, and the negations make any nonzero value count as shown. A result of 0 is also normal
// when no redraw was asked for.
int CUIBasicWnd::ShowScrollBar(int show, int redraw) {
  if (!m_pScrollBarPanel) m_pScrollBarPanel = dynamic_cast<CUIScrollBar*>(GetPanel(UITYPE_SCROLLBAR, kUIAny, kUIAny));
  if (!m_pScrollBarPanel) return 0;
  if (!show != !m_pScrollBarPanel->IsVisible(0)) {
    m_pScrollBarPanel->SetParentWnd(m_hWnd);
    m_pScrollBarPanel->Show(show);
    if (m_pRootPanel) m_pRootPanel->RecalcLayout();
  }
  if (redraw) return ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return 0;
}

int CUIBasicWnd::IsScrollBarVisible() {
  if (!m_pScrollBarPanel) m_pScrollBarPanel = dynamic_cast<CUIScrollBar*>(GetPanel(UITYPE_SCROLLBAR, kUIAny, kUIAny));
  return m_pScrollBarPanel ? m_pScrollBarPanel->IsVisible(0) : 0;
}

// For an owner-draw notice lParam1 carries the device context and lParam2 the rectangle, and the
// result is that of drawContents. The record is not read again after Close.
int CUIBasicWnd::OnNotify(UINT wParam, LPARAM lParam) {
  const auto* record = reinterpret_cast<const UIPANELNOTIFY*>(lParam);
  if (!record) return 0;
  if (record->hdr.code == UIPN_CLICK && wParam == UIBW_ID_CLOSE) {
    Close(1);
  } else if (record->hdr.code == UIPN_OWNERDRAW && wParam == UIBW_ID_CONTENTS) {
    return drawContents(reinterpret_cast<HDC>(record->lParam1), reinterpret_cast<const RECT*>(record->lParam2));
  }
  return 1;
}

int CUIBasicWnd::OnVScroll(UINT wParam, LPARAM lParam) { return OnHScroll(wParam, lParam); }
// The low word is the scroll code and the high word the thumb position, which is therefore limited
// to 16 bits. Both directions end in the same OnScroll.
int CUIBasicWnd::OnHScroll(UINT wParam, LPARAM) { return OnScroll(LOWORD(wParam), HIWORD(wParam)); }

int CUIBasicWnd::OnDestroy(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnDestroy(wParam, lParam);
  // The window may be destroyed in the middle of a drag, while it still holds the capture.
  ReleaseCapture();
  m_nPressArea = UIBW_AREA_NONE;
  return 1;
}

int CUIBasicWnd::Init() { return 1; }
int CUIBasicWnd::Close(int) { return DestroyWindow(); }
int CUIBasicWnd::OnDrawItem(UINT, LPARAM) { return 1; }
int CUIBasicWnd::OnMeasureItem(UINT, LPARAM) { return 1; }
// Does nothing because the press was already handled in OnSetCursor.
int CUIBasicWnd::OnLButtonDown(UINT, LPARAM) { return 1; }
int CUIBasicWnd::OnSysColorChanged(UINT, LPARAM) { return 1; }
int CUIBasicWnd::OnScroll(UINT, UINT) { return 0; }
int CUIBasicWnd::drawContents(HDC, const RECT*) { return 1; }

// The brush is made anew on each call from m_colBk and must be deleted, or every paint would leak
// a GDI object.
int CUIBasicWnd::drawBackground(HDC dc, const RECT* rect) {
  HBRUSH brush = CreateSolidBrush(m_colBk);
  if (!brush) return 0;
  FillRect(dc, rect, brush);
  DeleteObject(brush);
  return 1;
}

int CUIBasicWnd::adjustWindowSize(SIZE*) { return 0; }
