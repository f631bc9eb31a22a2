/*
 * Lays out, paints and operates a scroll bar whose thumb, arrows and page areas are computed
 * afresh from the client rectangle and one scroll record. ScrollWndProc finds the object in a
 * window long and hands painting, cursor, timer and mouse messages to its handlers. A press is
 * classified by checkPushedScroll, remembered in m_nPushed, and reported to the owner by Notify,
 * at once for arrows and page areas and during the drag for the thumb. The bar does not move its
 * own position: the owner must answer with SetScrollPos or SetScrollInfo. Create and then
 * SetScrollInfo have to run before anything is painted or reported.
 */
#include "ui/ui_scroll_bar.h"

#include <algorithm>

#include "platform/windows.h"
#include "ui/ui_draw.h"
#include "ui/ui_wnd.h"

// CreateWindowExA in Create fails unless a class of this name is registered, with enough extra
// window bytes for the SCROLL_LONG_ offsets.
const char cszScrollClassName[] = "QUIB20Scroll";

namespace {

// The default colours by state (normal, hot, pressed) and role (trough,
// thumb fill, thumb frame, arrow, button gradient start and end, button
// frame, inner frame); 0 is not set.
const int kDefaultColours[3][8] = {
    {69, 83, 86, 80, 70, 71, 76, 0},
    {0, 84, 87, 81, 72, 73, 77, 0},
    {0, 85, 88, 82, 74, 75, 78, 79},
};

// Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2. Hit testing, dragging and painting all
// round through it, which keeps their pixel results close together.
int Trunc(double v) { return static_cast<int>(v); }

// PartRect counts the right and bottom pixel as part of the button, while a fill needs them one
// beyond: a 16-pixel button from 0 to 15 becomes 0 to 16.
RECT Exclusive(const RECT& r) { return RECT{r.left, r.top, r.right + 1, r.bottom + 1}; }

}  // namespace

CMyScrollBar::CMyScrollBar(HINSTANCE instance)
    : m_hInst(instance),
      m_nArrowW(GetSystemMetrics(SM_CXVSCROLL)),
      m_nArrowH(GetSystemMetrics(SM_CXHSCROLL)),
      m_nDefArrowW(m_nArrowW),
      m_nDefArrowH(m_nArrowH) {
  // Entries of 0 are skipped, so those colours stay as CUIColor constructs them.
  for (int s = 0; s < 3; ++s) {
    for (int r = 0; r < 8; ++r) {
      if (kDefaultColours[s][r]) m_colors[s][r].SetQuibColor(static_cast<QBCOL>(kDefaultColours[s][r]));
    }
  }
}

CMyScrollBar::~CMyScrollBar() {
  // The window may already be gone, since the system destroys an owned pop-up together with its
  // owner.
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    // Cleared first because DestroyWindow sends messages synchronously; with no object in the
    // long, ScrollWndProc leaves them to the default procedure instead of calling into an object
    // being destroyed.
    SetWindowLongA(m_hWnd, SCROLL_LONG_OBJECT, 0);
    DestroyWindow(m_hWnd);
  }
  m_hWnd = nullptr;
}

// Answers 1 even when no window could be made, so GetWindow is the way to find out; much of the
// class tests m_hWnd for that reason. The rectangle is in screen coordinates because the window is
// a pop-up.
int CMyScrollBar::Create(DWORD style, const RECT* rect, HWND owner, int direction, int buttonStyle) {
  const RECT r = rect ? *rect : RECT{};
  m_dwStyle = style;
  m_nDirection = direction;
  m_hOwner = owner;
  m_rcScroll = r;
  m_hWnd = CreateWindowExA(0, cszScrollClassName, "", WS_POPUP | WS_DISABLED, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, owner, nullptr, m_hInst, nullptr);
  // Messages sent while the window is being created arrive before this line and therefore get
  // default handling.
  if (m_hWnd) SetWindowLongA(m_hWnd, SCROLL_LONG_OBJECT, reinterpret_cast<LONG_PTR>(this));
  m_bMoved = 0;
  m_nTimerFirst = m_nTimerRepeat = 0;
  m_nPushed = SBHT_NONE;
  m_bFirstMove = 1;
  m_bThumbDrag = 0;
  // A null m_pInfo marks the bar as having no scroll data: OnPaint draws nothing and Notify stays
  // silent until SetScrollInfo is called.
  m_pInfo = nullptr;
  m_info = SCROLLINFO{};
  m_nEnable = 0;
  m_nButtonStyle = buttonStyle;
  return 1;
}

void CMyScrollBar::Redraw() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

int CMyScrollBar::SetScrollInfo(const SCROLLINFO* info, int redraw) {
  if (!info) return 0;
  // The whole record is copied and fMask is not consulted, so a caller must fill in range, page
  // and position even when only one of them changes.
  m_info = *info;
  m_pInfo = &m_info;
  m_bInfoGiven = 1;
  if (redraw) Redraw();
  return 1;
}

int CMyScrollBar::GetScrollInfo(SCROLLINFO** out) {
  // Hands out a pointer to the bar's own record, not a copy; it follows later changes and is valid
  // only as long as the bar.
  if (out) *out = m_pInfo;
  return m_pInfo != nullptr;
}

int CMyScrollBar::GetScrollRange(int* min, int* max) {
  if (!m_pInfo) return 0;
  if (min) *min = m_pInfo->nMin;
  if (max) *max = m_pInfo->nMax;
  return 1;
}

int CMyScrollBar::SetScrollPos(int position, int redraw) {
  // The new position is stored as given, with no clamping to the range.
  const int previous = m_info.nPos;
  m_info.nPos = position;
  if (redraw) Redraw();
  return previous;
}

int CMyScrollBar::SetScrollRange(int min, int max, int redraw) {
  m_info.nMin = min;
  m_info.nMax = max;
  if (redraw) Redraw();
  return 1;
}

int CMyScrollBar::GetScrollPos() const { return m_info.nPos; }
int CMyScrollBar::GetScrollTrackPos() const { return m_info.nTrackPos; }
void CMyScrollBar::setScrollTrackPos(int position) { m_info.nTrackPos = position; }

void CMyScrollBar::SetScrollSize(int width, int height) {
  // The defaults change too, because reSizeScrollWidth restarts from them at each paint and would
  // otherwise undo the new size.
  m_nArrowW = m_nDefArrowW = width;
  m_nArrowH = m_nDefArrowH = height;
}

// Halves the arrows along the bar's length when two full ones do not fit: a default of 17 in a bar
// 20 wide gives 10. Starting from the defaults each time lets the arrows regain full size when the
// bar grows.
void CMyScrollBar::reSizeScrollWidth() {
  const int w = m_rcScroll.right - m_rcScroll.left, h = m_rcScroll.bottom - m_rcScroll.top;
  m_nArrowW = m_nDefArrowW;
  m_nArrowH = m_nDefArrowH;
  if (m_dwStyle == 0) {
    if (2 * m_nDefArrowW > w) m_nArrowW = w / 2;
  } else if (Vertical()) {
    if (2 * m_nDefArrowH > h) m_nArrowH = h / 2;
  }
}

int CMyScrollBar::ReSizeScroll(const RECT* rect, int repaint) {
  if (!rect) return 0;
  // The comparison is with the stored rectangle, not the window, so after setScrollRect with the
  // same values the window is not moved.
  if (EqualRect(rect, &m_rcScroll)) return 1;
  m_rcScroll = *rect;
  if (m_hWnd) MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
  return 1;
}

int CMyScrollBar::ShowScrollBar(int show) {
  // The result is that of ShowWindow, whether the bar was visible before, not whether the call
  // succeeded.
  return m_hWnd ? ::ShowWindow(m_hWnd, show ? SW_SHOWNOACTIVATE : SW_HIDE) : 0;
}

int CMyScrollBar::getScrollStyleType() const { return Vertical() ? 1 : 0; }

int CMyScrollBar::getButtonState(int part, int pressed) const {
  if (pressed) return 2;
  // m_nHot holds a part number (1 and 2 the arrows, 3 the thumb) or -1, which matches no part.
  return part == m_nHot ? 1 : 0;
}

// Disabled, or nothing to scroll: no thumb and no notification. A range or
// page of 0 counts as nothing to scroll, so no scale divides by it.
int CMyScrollBar::checkDisableFlag(int) const {
  // Only the enable state 3 disables the bar; other values leave it working.
  if (m_nEnable == 3 || !m_pInfo) return 1;
  // With nMax 10 and a page of 10 everything fits and the answer is 1; with nMax 11 there is
  // something to scroll.
  if (m_info.nMax <= static_cast<int>(m_info.nPage) || m_info.nMax == m_info.nMin || m_info.nPage == 0) return 1;
  return 0;
}

int CMyScrollBar::SetScrollBarColor(int state, int role, const CUIColor& colour) {
  if (state < 0 || state > 2 || role < 0 || role > 7) return 0;
  m_colors[state][role] = colour;
  return 1;
}

int CMyScrollBar::GetScrollBarColor(int state, int role, CUIColor* colour) const {
  if (state < 0 || state > 2 || role < 0 || role > 7 || !colour) return 0;
  *colour = m_colors[state][role];
  return 1;
}

COLORREF CMyScrollBar::Colour(int state, int role) const {
  return static_cast<COLORREF>(m_colors[state][role].GetColor());
}

double CMyScrollBar::Range() const { return static_cast<double>(m_info.nMax) - m_info.nMin; }

POINT CMyScrollBar::Cursor() const {
  POINT p{};
  GetCursorPos(&p);
  if (m_hWnd) ::ScreenToClient(m_hWnd, &p);
  return p;
}

RECT CMyScrollBar::Client() const {
  RECT c{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &c);
  return c;
}

// Turns the cursor into a hit code by scaling position and page to pixels. With a client width of
// 100, arrows of 16 and a range of 68 the scale is 1; position 10 and page 20 then put the thumb
// at 26 to 46, so x = 30 is the thumb, 20 page up and 50 page down.
int CMyScrollBar::checkPushedScroll() {
  const RECT c = Client();
  const POINT p = Cursor();
  if (!::PtInRect(&c, p)) return SBHT_NONE;
  const int W = m_nArrowW, H = m_nArrowH;
  const bool scale = Range() != 0;
  const double pos = m_info.nPos, page = m_info.nPage;
  if (!Vertical()) {
    const double x = scale ? (c.right - W - (c.left + W)) / Range() : 0;
    if (m_nDirection == 0) {
      if (p.x < c.left + W) return SBHT_LINEUP;
      if (p.x >= c.right - W) return SBHT_LINEDOWN;
      const int s = Trunc(x * pos + c.left + W), e = Trunc(x * page + s);
      return p.x > e ? SBHT_PAGEDOWN : p.x >= s ? SBHT_THUMB : SBHT_PAGEUP;
    }
    // With a non-zero direction the bar runs from right to left: the left arrow means line down,
    // and the thumb is measured from the right end.
    if (p.x < c.left + W) return SBHT_LINEDOWN;
    if (p.x >= c.right - W) return SBHT_LINEUP;
    const int e = Trunc(c.right - W - 3 - x * pos);
    return p.x < Trunc(e - x * page) ? SBHT_PAGEDOWN : p.x <= e ? SBHT_THUMB : SBHT_PAGEUP;
  }
  const double x = scale ? (c.bottom - H - (c.top + H)) / Range() : 0;
  if (p.y > c.bottom - H) return SBHT_LINEDOWN;
  if (p.y < c.top + H) return SBHT_LINEUP;
  const int s = Trunc(x * pos + c.top + H + 2), e = Trunc(x * page + s);
  return p.y > e ? SBHT_PAGEDOWN : p.y >= s ? SBHT_THUMB : SBHT_PAGEUP;
}

void CMyScrollBar::Notify(int hit) {
  if (checkDisableFlag(0) || !m_hOwner) return;
  // Indexed by hit code. Entry 6 has no hit code of its own; OnLButtonUp passes it to report the
  // end of a drag.
  static const int kCodes[] = {-1, SB_PAGEUP, SB_PAGEDOWN, SB_LINEUP, SB_LINEDOWN, SB_THUMBTRACK, SB_THUMBPOSITION};
  if (hit < 1 || hit > 6) return;
  const int position = hit >= 5 ? m_info.nTrackPos : m_info.nPos;
  // Only the low 16 bits of the position survive the shift. Track position 20 with SB_THUMBTRACK
  // (5) gives 0x00140005. An owner with larger positions has to ask the bar itself.
  const WPARAM w = static_cast<WPARAM>((static_cast<DWORD>(position) << 16) | (kCodes[hit] & 0xFFFF));
  SendMessageA(m_hOwner, Vertical() ? UIWM_VSCROLL : UIWM_HSCROLL, w, reinterpret_cast<LPARAM>(m_hWnd));
}

void CMyScrollBar::StopRepeat() {
  if (m_hWnd) KillTimer(m_hWnd, SCROLL_TIMER_REPEAT);
  m_nTimerFirst = m_nTimerRepeat = 0;
}

LRESULT CMyScrollBar::OnSetCursor(WPARAM, LPARAM lParam) {
  const UINT mouse = HIWORD(lParam);
  // -1 tells the caller that the message still needs default handling; 0 means it has been used
  // up.
  if (mouse != WM_MOUSEMOVE && mouse != WM_LBUTTONDOWN) return -1;
  m_nTimerFirst = m_nTimerRepeat = 0;
  // Tells OnLButtonUp to release the capture, which is needed even for a press that hits no part,
  // as the capture is taken before the hit test.
  SetWindowLongA(m_hWnd, SCROLL_LONG_CAPTURE, 1);
  if (mouse == WM_MOUSEMOVE) {
    const int hit = checkPushedScroll();
    // Hit codes 3 to 5 map to parts 1 to 3 by subtracting 2, so an unchanged hot part causes no
    // redraw.
    if (hit != m_nHot + 2) {
      m_nHot = hit >= SBHT_LINEUP && hit <= SBHT_THUMB ? hit - 2 : -1;
      Redraw();
    }
    // Leaving the window sends no message handled here, so a timer polls the cursor until it is
    // outside.
    if (!m_nHoverTimer) m_nHoverTimer = ::SetTimer(m_hWnd, SCROLL_TIMER_HOVER, SCROLL_HOVER_MS, nullptr);
    return -1;  // the default procedure sets the cursor
  }
  ::SetCapture(m_hWnd);
  const int hit = checkPushedScroll();
  if (hit == SBHT_NONE) return 0;
  m_nPushed = hit;
  SetWindowLongA(m_hWnd, SCROLL_LONG_PRESSED, hit);
  if (hit == SBHT_THUMB) {
    // A press on the thumb reports nothing yet; clearing m_bGrabTaken makes DragStep measure anew
    // where the thumb is held.
    m_bThumbDrag = 1;
    m_bGrabTaken = 0;
  } else {
    Notify(hit);
  }
  if (hit == SBHT_LINEUP || hit == SBHT_LINEDOWN) {
    // OnPaint draws this part in the pressed state in preference to its hover state, until the
    // button goes up or the cursor leaves the arrow.
    m_nDrawnPart = hit - 2;
    m_nDrawnState = 2;
  }
  Redraw();
  // Codes 1 to 4, the page areas and arrows, repeat while held; the thumb, 5, does not.
  if (hit <= SBHT_LINEDOWN) m_nTimerFirst = ::SetTimer(m_hWnd, SCROLL_TIMER_REPEAT, SCROLL_FIRST_DELAY_MS, nullptr);
  m_bMoved = 0;
  m_bFirstMove = 1;
  if (hit == SBHT_THUMB) {
    GetCursorPos(&m_ptLast);
    m_nLastMoveHit = SBHT_THUMB;
  }
  return 0;
}

void CMyScrollBar::OnTimer(UINT_PTR id) {
  if (id == SCROLL_TIMER_REPEAT) {
    // Tested again at each tick, because the owner may have moved the thumb under a cursor that
    // stands still. A held page area stops repeating once the thumb reaches the cursor, as the hit
    // code then differs from m_nPushed.
    const int hit = checkPushedScroll();
    if (m_nPushed != SBHT_NONE && m_nPushed != SBHT_THUMB && hit != m_nPushed) {
      if (m_nPushed == SBHT_LINEUP || m_nPushed == SBHT_LINEDOWN) {
        // Off a held arrow: the press is over.
        m_nDrawnPart = 0;
        m_nPushed = SBHT_NONE;
        StopRepeat();
      }
      // Off a held page area: paused until the cursor comes back.
      Redraw();
      return;
    }
    if (hit >= SBHT_PAGEUP && hit <= SBHT_LINEDOWN && hit == m_nPushed) {
      Notify(hit);
      // The first successful tick swaps the long delay for the short one under the same timer
      // identifier: a press reports at once, again after about 150 ms, then about every 50 ms.
      if (m_nTimerFirst) ::KillTimer(m_hWnd, m_nTimerFirst);
      m_nTimerFirst = 0;
      if (!m_nTimerRepeat) m_nTimerRepeat = ::SetTimer(m_hWnd, SCROLL_TIMER_REPEAT, SCROLL_REPEAT_MS, nullptr);
    }
    return;
  }
  if (id == SCROLL_TIMER_HOVER) {
    RECT w{};
    POINT p{};
    ::GetWindowRect(m_hWnd, &w);
    // Both the cursor and the window rectangle are in screen coordinates here, so no conversion is
    // needed.
    GetCursorPos(&p);
    if (!::PtInRect(&w, p)) {
      m_nHot = -1;
      ::KillTimer(m_hWnd, SCROLL_TIMER_HOVER);
      m_nHoverTimer = 0;
      Redraw();
    }
  }
}

void CMyScrollBar::OnMouseMove() {
  if (!m_bThumbDrag) return;
  POINT p{};
  GetCursorPos(&p);
  RECT w{};
  ::GetWindowRect(m_hWnd, &w);
  const bool vertical = Vertical();
  // A step is drawn only when the cursor is on the same part as at the previous move; the move
  // that crosses from one part to another just updates the record.
  const int hit = checkPushedScroll();
  if (m_bFirstMove) {
    // The first move only records where the drag starts from.
    (vertical ? m_ptLast.y : m_ptLast.x) = vertical ? w.top + m_nArrowH : w.right - m_nArrowW;
    m_bFirstMove = 0;
  } else if (hit == m_nLastMoveHit) {
    HDC dc = GetDC(m_hWnd);
    if (dc) {
      DragStep(dc);
      ReleaseDC(m_hWnd, dc);
    }
  }
  // Kept in screen coordinates; DragStep converts it and uses it as the point where the thumb was
  // taken hold of.
  m_ptLast = p;
  m_nLastMoveHit = hit;
}

// Moves the thumb with the cursor, stores the matching nTrackPos, notifies the owner and paints
// the bar through a memory bitmap. nPos is left alone, so the next OnPaint puts the thumb back
// unless the owner has set the new position.
void CMyScrollBar::DragStep(HDC target) {
  const RECT c = Client();
  const int W = m_nArrowW, H = m_nArrowH;
  const double range = Range();
  if (range == 0) return;
  POINT cur{};
  GetCursorPos(&cur);
  POINT last = m_ptLast;
  if (m_hWnd) {
    ::ScreenToClient(m_hWnd, &cur);
    ::ScreenToClient(m_hWnd, &last);
  }
  const int wc = c.right - c.left, hc = c.bottom - c.top;
  HDC dc = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, wc, hc);
  HGDIOBJ old = SelectObject(dc, bitmap);
  if (Colour(0, 0) != kNoUIColor) {
    HBRUSH trough = CreateSolidBrush(Colour(0, 0));
    FillRect(dc, &c, trough);
    DeleteObject(trough);
  }
  DrawPart(dc, 1, 0);
  DrawPart(dc, 2, 0);
  RECT thumb{};
  bool dragged = false;
  if (!Vertical()) {
    const double x = (c.right - W - (c.left + W)) / range;
    const int l = Trunc(x * m_info.nPage);
    const int tl = c.left + W, tr = c.right - W;
    // Too far across the bar the thumb is shown at nPos again and nothing is reported. With arrows
    // 16 wide, y from -16 to 32 still drags.
    if (cur.y < c.top - W || cur.y > c.top + 2 * W || x == 0) {
      thumb = PartRect(3);
    } else {
      if (!m_bGrabTaken) {
        // The distance from the thumb's leading edge to the cursor, taken once per drag so the
        // thumb does not jump. With the thumb at 26 and the cursor at 30 it is 4; a move to 40
        // puts the thumb at 36, which is track position 20 at scale 1 and a trough from 16.
        m_nGrab = last.x - (m_nDirection == 0 ? Trunc(x * m_info.nPos + tl) : Trunc(tr - x * m_info.nPos));
        m_bGrabTaken = 1;
      }
      if (m_nDirection == 0) {
        int start = std::max(std::min(static_cast<int>(cur.x - m_nGrab), tr - l - 1), tl);
        m_info.nTrackPos = Trunc((start - tl) / x);
        thumb = RECT{start, c.top, start + l, c.top + H - 1};
      } else {
        // Here the thumb's right edge is followed. `far` gives the track position, while `right`
        // is only where the edge is drawn, so the two differ at the ends.
        int far = static_cast<int>(cur.x - m_nGrab);
        int right = far;
        if (far > tr - 1) far = tr - 1, right = tr - 4;
        if (far < tl + l) far = tl + l, right = far + 2;
        m_info.nTrackPos = Trunc((tr - far) / x);
        thumb = RECT{right - l, c.top, right, c.top + H - 1};
      }
      dragged = true;
    }
  } else {
    const float x = static_cast<float>((c.bottom - H - (c.top + H)) / range);
    const int l = Trunc(x * m_info.nPage);
    const int tt = c.top + H, tb = c.bottom - H;
    if (cur.x < c.left - W || cur.x > c.left + 2 * W || x == 0) {
      thumb = PartRect(3);
    } else {
      if (!m_bGrabTaken) {
        // For this style the grab is measured from the position rounded down to a multiple of 6:
        // position 17 counts as 12.
        const int reference = m_dwStyle == kScrollStyleVert2 ? m_info.nPos / 6 * 6 : m_info.nPos;
        m_nGrab = last.y - Trunc(x * reference + tt);
        m_bGrabTaken = 1;
      }
      int top = std::min(std::max(static_cast<int>(cur.y - m_nGrab), tt), tb - l + 1);
      // Taken before the next clamp, which holds the drawn thumb two pixels further up than the
      // position allows.
      m_info.nTrackPos = Trunc((top - tt) / x);
      top = std::min(top, tb - l - 1);
      thumb = RECT{c.right - W + 1, top, c.right - 2, top + l};
      dragged = true;
    }
  }
  if (dragged) {
    // SendMessageA returns after the owner has handled the report, so the owner has reacted before
    // the thumb is drawn.
    Notify(SBHT_THUMB);
    m_bMoved = 1;
  }
  if (!checkDisableFlag(3)) DrawThumb(dc, thumb, dragged ? 2 : 0);
  BitBlt(target, 0, 0, wc, hc, dc, 0, 0, SRCCOPY);
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

void CMyScrollBar::OnLButtonUp() {
  m_bThumbDrag = 0;
  // m_bMoved is set only by a drag step that reported, so a plain click on the thumb sends no
  // final position.
  if (m_bMoved) {
    Notify(6);
    m_bMoved = 0;
  }
  m_nDrawnPart = 0;
  const int pressed = m_nPushed;
  m_nPushed = SBHT_NONE;
  if (pressed != SBHT_NONE) Redraw();
  if (GetWindowLongA(m_hWnd, SCROLL_LONG_CAPTURE)) {
    SetWindowLongA(m_hWnd, SCROLL_LONG_CAPTURE, 0);
    ::ReleaseCapture();
  }
  StopRepeat();
}

// The rectangle of part 1 (line up), 2 (line down) or 3 (thumb), with right and bottom counted as
// inside. In a horizontal bar 104 wide with arrows of 16 and a range of 68 the scale is 1;
// position 10 and page 20 put the thumb at 28 to 48.
RECT CMyScrollBar::PartRect(int part) const {
  const RECT c = Client();
  const int W = m_nArrowW, H = m_nArrowH;
  const double range = Range();
  // At the last position the thumb is set against the end instead of being scaled, since
  // truncation could leave a gap: in that 104-wide bar with range 100, page 20 and position 80,
  // scaling gives 72 but the end is 73.
  const bool atEnd = m_info.nPos >= m_info.nMax - static_cast<int>(m_info.nPage);
  if (!Vertical()) {
    const double x = range != 0 ? (c.right - W - W - c.left - 4) / range : 0;
    const int l = Trunc(x * m_info.nPage);
    int at;
    if (part == 3) {
      if (m_nDirection == 0) {
        at = atEnd ? c.right - W - l - 2 : Trunc(x * m_info.nPos + c.left + W + 2);
      } else {
        at = atEnd ? c.left + W + 2 : Trunc(c.right - W - 2 - x * m_info.nPos) - l;
      }
      return RECT{at, c.top, at + l, c.top + H - 1};
    }
    const int second = m_nButtonStyle == 0 ? c.right - W - 2 : c.right - W;
    if (m_nDirection == 0) {
      at = part == 1 ? c.left : second;
    } else {
      // Running right to left, part 1 stays the line-up arrow but sits on the right, in agreement
      // with checkPushedScroll.
      at = part == 1 ? c.right - W : c.left;
    }
    return RECT{at, c.top, at + W - 1, c.top + H - 1};
  }
  const double x = range != 0 ? (c.bottom - H - (c.top + H)) / range : 0;
  const int l = Trunc(x * m_info.nPage);
  if (part == 3) {
    const int top = atEnd ? c.bottom - H - l - 1 : Trunc(x * m_info.nPos + c.top + H);
    return RECT{c.right - W + 1, top, c.right - 2, top + l};
  }
  const int y = part == 1 ? c.top : c.bottom - H + 1;
  return RECT{c.right - W + 1, y, c.right - 2, y + H - 3};
}

void CMyScrollBar::DrawButton(HDC dc, const RECT& r, int part, int state) {
  const COLORREF from = Colour(state, 4), to = Colour(state, 5);
  const RECT fill = Exclusive(r);
  // Painted before the frames and the arrow, which go on top of it; a missing end colour leaves
  // the gradient out.
  if (from != kNoUIColor && to != kNoUIColor) DrawGradation(dc, from, to, 1, &fill);
  DrawRect2(dc, kNoUIColor, Colour(state, 6), &r);
  RECT inner = r;
  InflateRect(&inner, -1, -1);
  DrawRect2(dc, kNoUIColor, Colour(state, 7), &inner);
  const COLORREF mark = Colour(state, 3);
  if (m_nButtonStyle == 0) {
    DrawTriAngleBitmap(dc, r.left, r.top, m_nArrowW, part == 1 ? 1 : 2, Vertical() ? 1 : 0, mark);
  } else if (m_nButtonStyle == 1 && m_nArrowW == m_nArrowH) {
    const RECT c = Client();
    int kind;
    if (Vertical()) {
      kind = part == 1 ? 0 : 1;
    } else {
      // Chosen by where the button lies, not by its part number, because part 1 is on the right in
      // a right-to-left bar.
      kind = r.left == c.left ? 2 : 3;
    }
    DrawSingleTriAngleBitmap(dc, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, kind, mark);
  }
}

void CMyScrollBar::DrawThumb(HDC dc, const RECT& r, int state) {
  const COLORREF fill = Colour(state, 1);
  if (fill == kNoUIColor) return;
  // A thumb without a frame colour is framed in its fill colour.
  const COLORREF frame = Colour(state, 2) != kNoUIColor ? Colour(state, 2) : fill;
  DrawRect2(dc, fill, frame, &r);
}

// Marks the page area being held, in grey while the cursor is still on it and in the trough colour
// otherwise. Does nothing for a press elsewhere or when the arrows are not square.
void CMyScrollBar::PaintPageAreas(HDC dc, bool released) {
  if (m_nArrowW != m_nArrowH || (m_nPushed != SBHT_PAGEUP && m_nPushed != SBHT_PAGEDOWN)) return;
  const double range = Range();
  if (range == 0) return;
  const RECT c = Client();
  const int W = m_nArrowW, H = m_nArrowH;
  RECT a{};
  if (!Vertical()) {
    const double x = (c.right - W - (c.left + W)) / range;
    const int l = Trunc(x * m_info.nPage);
    if (m_nDirection == 0) {
      const int s = Trunc(x * m_info.nPos + c.left + W);
      a = m_nPushed == SBHT_PAGEUP ? RECT{c.left + W, c.top, s - 1, c.bottom}
                                   : RECT{s + l + 1, c.top, c.right - W, c.bottom};
    } else {
      const int s = Trunc(c.right - W - x * m_info.nPos) - l;
      a = m_nPushed == SBHT_PAGEUP ? RECT{s + l - 1, c.top, c.right - W - 2, c.bottom}
                                   : RECT{c.left + W + 2, c.top, s - 5, c.bottom};
    }
  } else {
    const double x = (c.bottom - H - (c.top + H)) / range;
    const int l = Trunc(x * m_info.nPage);
    const int s = Trunc(x * m_info.nPos + c.top + H);
    a = m_nPushed == SBHT_PAGEUP ? RECT{c.left, c.top + W - 1, c.right, s - 1}
                                 : RECT{c.left, s + l + 2, c.right, c.bottom - W};
  }
  // A thumb at the very start or end can turn the area inside out, such as left 16 and right 15 at
  // position 0; it is collapsed to an empty one.
  if (a.right < a.left) a.left = a.right;
  if (a.bottom < a.top) a.top = a.bottom;
  if (!released && checkPushedScroll() == m_nPushed) {
    DrawRect(dc, RGB(128, 128, 128), RGB(128, 128, 128), &a);
  } else if (Colour(0, 0) != kNoUIColor) {
    HBRUSH trough = CreateSolidBrush(Colour(0, 0));
    FillRect(dc, &a, trough);
    DeleteObject(trough);
  }
}

void CMyScrollBar::DrawPart(HDC dc, int part, int state) {
  if (m_nButtonStyle != 0 && m_nButtonStyle != 1) return;
  // Button style 1 needs square arrows, so nothing is drawn once reSizeScrollWidth has shortened
  // them in one direction.
  if (m_nButtonStyle == 1 && m_nArrowW != m_nArrowH) return;
  // Done with the first part so that the arrows and the thumb are drawn over the marked area.
  if (part == 1) PaintPageAreas(dc, false);
  const RECT r = PartRect(part);
  if (part == 3) {
    if (!checkDisableFlag(part)) DrawThumb(dc, r, state);
  } else {
    DrawButton(dc, r, part, state);
  }
}

void CMyScrollBar::OnPaint() {
  PAINTSTRUCT ps{};
  HDC target = BeginPaint(m_hWnd, &ps);
  // BeginPaint and EndPaint run even without scroll data; otherwise the window would stay invalid
  // and WM_PAINT would keep coming.
  if (target && m_pInfo) {
    // Comes before any layout, as PartRect and the later hit tests read the arrow sizes it sets.
    reSizeScrollWidth();
    const RECT c = Client();
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, c.right - c.left, c.bottom - c.top);
    HGDIOBJ old = SelectObject(dc, bitmap);
    if (Colour(0, 0) != kNoUIColor) {
      HBRUSH trough = CreateSolidBrush(Colour(0, 0));
      FillRect(dc, &c, trough);
      DeleteObject(trough);
    }
    for (int part = 1; part <= 3; ++part) {
      const int state = part == m_nDrawnPart ? m_nDrawnState : getButtonState(part, 0);
      DrawPart(dc, part, state);
    }
    // The finished picture is copied in one go, so the trough is never seen without its thumb and
    // buttons.
    BitBlt(target, 0, 0, c.right - c.left, c.bottom - c.top, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  EndPaint(m_hWnd, &ps);
}

LRESULT ScrollWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* bar = reinterpret_cast<CMyScrollBar*>(GetWindowLongA(window, SCROLL_LONG_OBJECT));
  // True before Create has stored the object and after the destructor has cleared it.
  if (!bar) return DefWindowProcA(window, message, wParam, lParam);
  try {
    switch (message) {
      case WM_PAINT:
        bar->OnPaint();
        return 0;
      case WM_NCPAINT:
        bar->OnPaint();
        return DefWindowProcA(window, message, wParam, lParam);
      case WM_ERASEBKGND:
        // No background is erased, which avoids flicker, because OnPaint covers the whole client
        // area.
        return 0;
      case WM_SETCURSOR: {
        const UINT mouse = HIWORD(lParam);
        // A press ends here, while a move also goes to the default procedure, which sets the
        // cursor shape.
        if (mouse == WM_LBUTTONDOWN) {
          bar->OnSetCursor(wParam, lParam);
          return 0;
        }
        if (mouse == WM_MOUSEMOVE) bar->OnSetCursor(wParam, lParam);
        return DefWindowProcA(window, message, wParam, lParam);
      }
      case WM_TIMER:
        bar->OnTimer(wParam);
        return 0;
      case WM_MOUSEMOVE:
        bar->OnMouseMove();
        return 0;
      case WM_LBUTTONUP:
        bar->OnLButtonUp();
        return 0;
      default:
        if (CUIWnd::MyIsIMEMessage(message)) return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    }
  } catch (...) {
    // An exception must not travel out through the system code that called the window procedure.
    return 0;
  }
}

int SubclassScrollBar(HWND bar, int on, WNDPROC hook, const char* property, void* owner, WNDPROC* original) {
  if (!bar) {
    *original = nullptr;
    return 0;
  }
  if (on) {
    auto proc = reinterpret_cast<WNDPROC>(::GetWindowLongA(bar, GWLP_WNDPROC));
    if (!proc) return 0;
    // Hooking twice would store the hook as its own original, and a hook passing messages on would
    // then call itself without end. The owner property also keeps its first value.
    if (proc != hook) {
      *original = proc;
      ::SetWindowLongA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook));
      ::SetPropA(bar, property, owner);
    }
    return 1;
  }
  // A null original means the bar is not hooked, so switching off twice changes nothing and still
  // answers 1.
  if (*original) {
    ::SetWindowLongA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*original));
    ::RemovePropA(bar, property);
    *original = nullptr;
  }
  return 1;
}
