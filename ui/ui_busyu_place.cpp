// The radical window's place beside the candidate window (below it for a
// vertical list), the user's caption drag and border resize, and the
// maximised form with doubled cells.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/windows.h"
#include "ui/func_tool_tip.h"
#include "ui/ui_basic_wnd.h"
#include "ui/ui_busyu_wnd.h"
#include "ui/ui_draw.h"
#include "ui/ui_layout_panel.h"
#include "ui/ui_placement.h"
#include "ui/ui_wnd.h"

namespace {

// Must equal the kContentsArea in ui_busyu_wnd.cpp, as both look up the same panel of the layout.
constexpr DWORD kContentsArea = 34;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

// Returns 0 and leaves the four margins untouched while the contents panel is missing or hidden,
// so callers set them to 0 first.
int CBusyuWnd::getWindowContentsMargin(int* left, int* top, int* right, int* bottom) {
  CUIPanel* contents = m_pRootPanel ? GetPanel(kUIAny, kUIAny, kContentsArea) : nullptr;
  if (!contents || !contents->IsVisible(0)) return 0;
  return GetPanelMargins(contents, left, top, right, bottom);
}

BOOL CBusyuWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  if (m_pToolTip) m_pToolTip->Close();
  if (m_pFirstTip) m_pFirstTip->Close();
  const bool dragging = m_nPressArea == 101 && m_bTracking;
  // A place remembered from an earlier drag or resize overrides the x and y asked for, except
  // during a drag or resize, when the outline decides.
  const bool saved = m_ptSaved.x != kPosUnset && m_ptSaved.y != kPosUnset && !dragging && !m_bSizing;
  RECT owner{};
  if (m_hUIWnd) ::GetWindowRect(m_hUIWnd, &owner);
  // For a vertical list m_ptSaved.x holds the right edge, so a change of width leaves that edge
  // still: 500 saved and cx 220 give a left edge of 280.
  POINT p = saved ? POINT{m_bVertical ? m_ptSaved.x - cx : m_ptSaved.x, m_ptSaved.y} : POINT{x, y};
  const SIZE size{cx, cy};
  if (m_bDragMoved || saved) {
    AdjustWindowPos(&p, size);
  } else {
    AdjustWindowPosAt(&p, size, m_bVertical ? POINT{owner.right, owner.bottom} : POINT{owner.right, owner.top});
  }
  if (!(p.x == x && p.y == y) && !saved) {
    const RECT r{p.x, p.y, p.x + cx, p.y + cy};
    RECT work{};
    GetWorkArea(&work);
    ClipRectToMonitor(&work);
    // After a drag only covering the owner completely counts as an overlap. Otherwise an edge
    // strictly within the owner's span counts too, while edges that just touch do not.
    bool overlap = r.left <= owner.left && r.right >= owner.right && r.top <= owner.top && r.bottom >= owner.bottom;
    if (!m_bDragMoved) {
      overlap = overlap || (r.left > owner.left && r.left < owner.right) ||
                (r.right > owner.left && r.right < owner.right) || (r.top > owner.top && r.top < owner.bottom) ||
                (r.bottom > owner.top && r.bottom < owner.bottom);
    }
    if (overlap) {
      bool beside = !m_bVertical;
      // The first try takes the preferred axis; the second, allowed by m_bMaySwitchSides, takes
      // the other one.
      for (int tries = 0; tries < 2; ++tries) {
        // Along x beside the owner, along y below or above it.
        const bool alongX = beside;
        const LONG s = alongX ? cx : cy;
        const LONG oLow = alongX ? owner.left : owner.top, oHigh = alongX ? owner.right : owner.bottom;
        const LONG wLow = alongX ? work.left : work.top, wHigh = alongX ? work.right : work.bottom;
        LONG& at = alongX ? p.x : p.y;
        const LONG oCentre = (oLow + oHigh) / 2, wCentre = (wLow + wHigh) / 2;
        // The side facing the centre of the work area is taken if it has room: with work 0 to
        // 1000, owner 100 to 300 and s 220, the centres are 200 and 500, 700 is free, and the
        // window starts at 300.
        if (oCentre < wCentre && wHigh - oHigh >= s) {
          at = oHigh;
          break;
        }
        if (oCentre > wCentre && oLow - wLow >= s) {
          at = oLow - s;
          break;
        }
        const bool high = wHigh - oHigh >= oLow - wLow;
        // The work area must hold both windows with space to spare. With work 0 to 1000, owner 200
        // to 850 and s 220, 780 exceeds 650, the low side is roomier, the owner moves to 220 and
        // the window starts at 0.
        if (!m_bOwnerMoved && IsWindowVisible() && (wHigh - wLow) - s > oHigh - oLow) {
          // The owner steps aside to leave the window its strip.
          const LONG start = high ? wHigh - s - (oHigh - oLow) : wLow + s;
          if (alongX) {
            ::MoveWindow(m_hUIWnd, start, owner.top, Width(owner), Height(owner), TRUE);
          } else {
            ::MoveWindow(m_hUIWnd, owner.left, start, Width(owner), Height(owner), TRUE);
          }
          at = high ? wHigh - s : wLow;
          break;
        }
        if (m_bMaySwitchSides && tries == 0) {
          beside = !beside;
          continue;
        }
        // The last resort is the end of the work area on the roomier side, even where that covers
        // part of the owner.
        at = high ? wHigh - s : wLow;
        break;
      }
    }
  }
  // Stored in the form the saved branch above reads back: the right edge for a vertical list, the
  // left edge otherwise.
  if (dragging || m_bSizing) m_ptSaved = POINT{m_bVertical ? p.x + cx : p.x, p.y};
  m_bOwnerMoved = 0;
  return CUIWnd::MoveWindow(p.x, p.y, cx, cy, repaint);
}

BOOL CBusyuWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  return MoveWindow(rect->left, rect->top, Width(*rect), Height(*rect), repaint);
}

BOOL CBusyuWnd::MoveWindow(POINT point, int cx, int cy, BOOL repaint) {
  return MoveWindow(point.x, point.y, cx, cy, repaint);
}

int CBusyuWnd::MaximizeWindow(int on) {
  // Both values are compared as truth values, so asking for the present state again keeps the
  // layout and the scroll position.
  if (!on == !m_bMaximized) return on;
  m_bMaximized = on ? 1 : 0;
  const bool visible = IsWindowVisible();
  if (visible) {
    m_nPressArea = 102;
    ShowWindow(SW_HIDE);
  }
  m_nCellSize = on ? 32 : 16;
  resetLayout();
  // The tab of the current radical counts from 1 and m_nCurTab from 0; the list scrolls to the
  // radical only when its own tab is shown.
  m_bScrollToCurrent = m_sCurBusyuTab - 1 == m_nCurTab;
  if (IsWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  if (visible) ShowWindow(SW_SHOWNOACTIVATE);
  return on;
}

// Ends a drag or resize in progress as if the button had been released; returns 0 when there is
// none.
int CBusyuWnd::CompleteDragMove() {
  if (!m_bTracking) return 0;
  ShowWindow(SW_HIDE);
  return OnLButtonUp(0, 0);
}

void CBusyuWnd::updateCursor(POINT point) {
  m_nCursorID = OCR_NORMAL;
  m_nGrabX = m_nGrabY = 0;
  // While resizing, the edges found at the press stay in force, because the outline and
  // OnLButtonUp still depend on them.
  if (!m_bSizing) {
    RECT w{};
    GetWindowRect(&w);
    m_nSizeEdges = UIFrameEdgesAt(w, point, &m_nGrabX, &m_nGrabY);
    m_nCursorID = UISizeCursorForEdges(m_nSizeEdges, m_nCursorID);
  }
  UIShowCursorById(m_hInst, m_nCursorID);
}

int CBusyuWnd::OnMouseMove(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnMouseMove(wParam, lParam);
  if (!m_bTracking) return 1;
  POINT c{};
  ::GetCursorPos(&c);
  m_ptCursor = c;
  if (m_nPressArea == 101) {
    DragOutlineTo(c);
    return 1;
  }
  if (m_nPressArea == 102 || m_nPressArea == 103) {
    const int area = getMousePosFromPt(c);
    if (area != m_nPressArea) m_nPressArea = area;
    return 1;
  }
  if (!m_bSizing) return 1;
  int l = 0, t = 0, r = 0, b = 0;
  getWindowContentsMargin(&l, &t, &r, &b);
  // The same smallest contents, 200 by 150 plus margins, that SetBusyuInfo grants.
  const SIZE minimum{l + r + 200, t + b + 150};
  if (UIDragSizeOutline(&m_rcDrag, m_nSizeEdges, POINT{m_nGrabX, m_nGrabY}, m_ptDragStart, minimum, m_nCursorID, &c,
                        &m_bDragMoved)) {
    updateCursor(c);
  }
  return 1;
}

int CBusyuWnd::OnLButtonUp(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnLButtonUp(wParam, lParam);
  if (m_bTracking) {
    ReleaseCapture();
    if (m_nPressArea == 101) {
      DrawUIBorder(&m_rcDrag);
      // The tracking state is cleared only at the end of this method, since MoveWindow reads it to
      // know that the new place is the user's and must be remembered.
      if (m_bDragMoved) MoveWindow(&m_rcDrag, TRUE);
    } else if (m_bSizing) {
      DrawUIBorder(&m_rcDrag);
      if (m_bDragMoved) {
        int l = 0, t = 0, r = 0, b = 0;
        getWindowContentsMargin(&l, &t, &r, &b);
        m_nContentWidth = Width(m_rcDrag) - l - r;
        m_nContentHeight = Height(m_rcDrag) - t - b;
        ShowWindow(SW_HIDE);
        dropBitmap();
        const int w = m_nContentWidth + l + r, h = m_nContentHeight + t + b;
        SizeOutline(m_nSizeEdges & UIBW_EDGE_LEFT, m_nSizeEdges & UIBW_EDGE_TOP, w, h);
        m_nPageCount = m_nTopRow = m_nRowCount = m_nVisibleRows = 0;
        if (tag_BusyuWndStatus* stored = StoredSize()) {
          // The comparison has to come before the two writes below, which would make the sizes
          // equal.
          CheckBusyuWndStatusChanged(stored->Size[0] != w || stored->Size[1] != h ? 1 : 0);
          stored->Size[0] = w;
          stored->Size[1] = h;
        }
        m_bScrollToCurrent = m_sCurBusyuTab - 1 == m_nCurTab;
        MoveWindow(&m_rcDrag, TRUE);
        ShowWindow(SW_SHOWNOACTIVATE);
      }
    }
    m_bSizing = 0;
    m_nSizeEdges = 0;
  }
  m_bTracking = 0;
  m_nPressArea = -1;
  m_bDragMoved = 0;
  return 1;
}
