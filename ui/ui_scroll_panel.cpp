/*
 * Puts a separate scroll-bar window behind a panel's interface and forwards scroll calls to it.
 * The window is made by InitDefLayout, which the setters, the handle queries and the size query
 * call when none exists, while the position and info getters answer 0 instead. A change of
 * direction, DetachLayoutWnd and the destructor delete it. Visibility takes two steps: Show and
 * OnShowWindow record the wish and hide at once, and OnPaint later moves the window into place and
 * shows it.
 */
#include "ui/ui_scroll_panel.h"

#include "platform/windows.h"
#include "ui/ui_layout_wnd.h"

CUIScrollBar::~CUIScrollBar() { delete m_pScrollWnd; }

int CUIScrollBar::InitDefLayout() {
  if (m_pScrollWnd) return 0;
  m_pScrollWnd = new CMyScrollBar(nullptr);
  RECT r = m_rcDefault;
  // Only an all-zero default rectangle is replaced by 16 by 16; one with a single nonzero side is
  // kept as it is.
  if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) r = RECT{0, 0, 16, 16};
  m_pScrollWnd->SetScrollSize(r.right - r.left, r.bottom - r.top);
  const DWORD style = m_nDirection == UISCROLL_VERT ? 1 : 0;
  // Style and flag together tell the three directions apart: vertical gives 1 and 1, horizontal 0
  // and 0, right-to-left horizontal 0 and 1.
  const int flag = m_nDirection == UISCROLL_HORZ ? 0 : 1;
  m_pScrollWnd->Create(style, &r, GetParentWnd(), flag, m_nButtonType == 1);
  const SCROLLINFO info{28, 0, 0, 1, 1, 0, 0};
  return m_pScrollWnd->SetScrollInfo(&info, 0);
}

int CUIScrollBar::SetScrollInfo(const SCROLLINFO* info, int redraw) {
  if (!m_pScrollWnd) InitDefLayout();
  if (!m_pScrollWnd) return 0;
  if (!IsWindowVisible(m_pScrollWnd->GetWindow())) redraw = 0;
  return m_pScrollWnd->SetScrollInfo(info, redraw);
}

int CUIScrollBar::GetScrollInfo(SCROLLINFO** out) { return m_pScrollWnd ? m_pScrollWnd->GetScrollInfo(out) : 0; }

int CUIScrollBar::GetScrollTrackPos() const { return m_pScrollWnd ? m_pScrollWnd->GetScrollTrackPos() : 0; }

int CUIScrollBar::SetScrollPos(int position, int redraw) {
  if (!m_pScrollWnd) InitDefLayout();
  if (!m_pScrollWnd) return 0;
  if (!IsWindowVisible(m_pScrollWnd->GetWindow())) redraw = 0;
  return m_pScrollWnd->SetScrollPos(position, redraw);
}

int CUIScrollBar::GetScrollPos() const { return m_pScrollWnd ? m_pScrollWnd->GetScrollPos() : 0; }

int CUIScrollBar::SetScrollDirection(int direction) {
  if (direction < UISCROLL_VERT || direction > UISCROLL_HORZ_RTL) return 0;
  if (direction == m_nDirection) return 1;
  m_nDirection = direction;
  // The direction reaches the window only through Create, so an existing one has to be replaced.
  // The pointer must be null before InitDefLayout, which otherwise returns at once. The new window
  // starts from the default scroll info, not from the old range and position.
  if (m_pScrollWnd) {
    delete m_pScrollWnd;
    m_pScrollWnd = nullptr;
    InitDefLayout();
  }
  return 1;
}

int CUIScrollBar::SetScrollButtonType(int type) {
  if (type != 1 && type != 2) return 0;
  m_nButtonType = type;
  if (m_pScrollWnd) m_pScrollWnd->SetScrollButtonType(type == 1);
  return 1;
}

int CUIScrollBar::GetScrollCheck() {
  if (!m_pScrollWnd) InitDefLayout();
  return m_pScrollWnd ? m_pScrollWnd->GetScrollCheck() : 0;
}

HWND CUIScrollBar::GetWindowHandle() {
  if (!m_pScrollWnd) InitDefLayout();
  return m_pScrollWnd ? m_pScrollWnd->GetWindow() : nullptr;
}

HWND CUIScrollBar::SetParentWnd(HWND owner) {
  if (!m_pScrollWnd) InitDefLayout();
  if (!m_pScrollWnd) return nullptr;
  m_pScrollWnd->SetParentWnd(owner);
  return owner;
}

int CUIScrollBar::Show(int show) {
  CUIPanel::Show(show);
  m_bWantShown = show ? 1 : 0;
  if (!show && m_pScrollWnd) m_pScrollWnd->ShowScrollBar(0);
  return 1;
}

int CUIScrollBar::OnShowWindow(UINT show, LPARAM status) {
  CUIPanel::OnShowWindow(show, status);
  if (m_pScrollWnd) {
    m_bWantShown = show ? 1 : 0;
    if (!show) m_pScrollWnd->ShowScrollBar(0);
  }
  return 1;
}

int CUIScrollBar::DetachLayoutWnd() {
  CUIPanel::DetachLayoutWnd();
  delete m_pScrollWnd;
  m_pScrollWnd = nullptr;
  m_bWantShown = 0;
  return 1;
}

int CUIScrollBar::GetMinimumClientSize(SIZE* size) {
  if (!size) return 0;
  *size = SIZE{0, 0};
  if (!m_pScrollWnd) InitDefLayout();
  if (!m_pScrollWnd || !::IsWindow(m_pScrollWnd->GetWindow())) return 1;
  RECT w{};
  ::GetWindowRect(m_pScrollWnd->GetWindow(), &w);
  // A vertical bar 16 pixels wide asks for 16 by 32, a horizontal one 16 high for 32 by 16.
  const int width = w.right - w.left, height = w.bottom - w.top;
  *size = m_nDirection == UISCROLL_VERT ? SIZE{width, 2 * width} : SIZE{2 * height, height};
  return 1;
}

int CUIScrollBar::OnPaint(HDC dc) {
  if (!CUIPanel::OnPaint(dc)) return 0;
  if (!m_pScrollWnd) return 1;
  RECT c{};
  GetClientRect(&c, 0);
  // The bar is placed in screen coordinates: a client area from 10,20 to 26,120 in a layout window
  // whose client origin is at 300,200 gives 310,220 to 326,320.
  POINT corner{c.left, c.top};
  if (m_pLayoutWnd) m_pLayoutWnd->ClientToScreen(&corner);
  const RECT at{corner.x, corner.y, corner.x + (c.right - c.left), corner.y + (c.bottom - c.top)};
  m_pScrollWnd->ReSizeScroll(&at, 1);
  HWND bar = m_pScrollWnd->GetWindow();
  // Shown only after ReSizeScroll, so the bar doesn't appear at its former place first.
  if (m_bWantShown && IsVisible(0) && !IsWindowVisible(bar)) m_pScrollWnd->ShowScrollBar(1);
  return 1;
}
