/*
 * Turns window messages into calls on a tree of panels. WinProc sorts the messages to virtual
 * handlers, which pass painting, sizing and showing to the root panel and mouse input to
 * m_pCurPanel. LoadLayout must have attached a tree before these have anything to work on;
 * OnSetCursor then picks the current panel, which the later move and release handlers reuse. Panel
 * timers live in m_vecTimers, which links each window timer id to a panel and its key, so OnTimer
 * can find its way back.
 */
#include "ui/ui_layout_wnd.h"

#include <cstdlib>

#include "platform/windows.h"
#include "ui/ui_draw.h"
#include "ui/ui_layout_panel.h"

CUILayoutManager CUILayoutWnd::m_LayoutManager;

CUILayoutWnd::~CUILayoutWnd() {
  if (m_hFont) DeleteObject(m_hFont);
  if (m_pRootPanel) m_pRootPanel->DetachLayoutWnd();
  m_pRootPanel = nullptr;
  clearTimerInfo();
}

BOOL CUILayoutWnd::WinProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Handlers get only the low 32 bits of wParam, so a 64-bit value does not survive the trip.
  const UINT w = static_cast<UINT>(wParam);
  switch (message) {
    case WM_CREATE:
      return OnCreate(w, lParam);
    case WM_DESTROY:
      OnDestroy(w, lParam);
      return 0;
    case WM_MOVE:
      return OnMove(w, lParam);
    case WM_SIZE:
      return OnSize(w, lParam);
    case WM_PAINT:
      return OnPaint(w, lParam);
    case WM_SYSCOLORCHANGE:
      OnSysColorChange(w, lParam);
      return 0;
    case WM_SHOWWINDOW:
      return OnShowWindow(w, lParam);
    case WM_SETCURSOR:
      return OnSetCursor(w, lParam);
    case WM_NOTIFY:
      return OnNotify(w, lParam);
    case WM_NCPAINT:
      return OnNcPaint(w, lParam);
    case WM_TIMER:
      return OnTimer(w, lParam);
    case WM_MOUSEMOVE:
      return OnMouseMove(w, lParam);
    case WM_LBUTTONUP:
      return OnLButtonUp(w, lParam);
    case WM_RBUTTONUP:
      return OnRButtonUp(w, lParam);
    case WM_USER + 605:
      OnVScroll(w, lParam);
      return 0;
    case WM_USER + 606:
      OnHScroll(w, lParam);
      return 0;
    default:
      return 0;
  }
}

int CUILayoutWnd::OnCreate(UINT, LPARAM) { return 1; }

int CUILayoutWnd::OnPaint(UINT, LPARAM) {
  // BeginPaint and EndPaint also validate the update region; without the pair Windows would keep
  // sending WM_PAINT, even when there is no tree to draw.
  HDC dc = BeginPaint(m_hWnd, &m_ps);
  if (dc && m_pRootPanel) m_pRootPanel->OnPaint(dc);
  if (dc) OnPaint(dc);
  EndPaint(m_hWnd, &m_ps);
  return 1;
}

int CUILayoutWnd::OnPaint(HDC) { return 0; }

int CUILayoutWnd::OnNcPaint(UINT wParam, LPARAM lParam) {
  OnPaint(wParam, lParam);
  if (IsWindowVisible()) {
    HDC dc = GetWindowDC(m_hWnd);
    if (dc) {
      RECT r{};
      GetWindowRect(&r);
      // A window device context has its origin at the window's top left corner, so the screen
      // rectangle is shifted there: (100,50)-(300,150) becomes (0,0)-(200,100).
      OffsetRect(&r, -r.left, -r.top);
      DrawWindowFrame(dc, &r);
      ::ReleaseDC(m_hWnd, dc);
    }
  }
  return 1;
}

int CUILayoutWnd::OnSize(UINT, LPARAM) {
  if (m_pRootPanel) {
    RECT client{};
    GetClientRect(&client);
    m_pRootPanel->SetRect(&client);
  }
  return 1;
}

// The panel under the cursor (or the capturing one) takes the press, move
// or release that the message carries; panels read the cursor themselves.
int CUILayoutWnd::OnSetCursor(UINT wParam, LPARAM lParam) {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(&p);
  if (m_pRootPanel) m_pCurPanel = m_pCapturePanel ? m_pCapturePanel : m_pRootPanel->FindPanel(p);
  if (m_pCurPanel) {
    // The high word of lParam holds the mouse message that caused WM_SETCURSOR and the low word
    // the hit-test code, so no cursor position is passed on here.
    switch (HIWORD(lParam)) {
      case WM_MOUSEMOVE:
        m_pCurPanel->OnMouseMove(wParam, lParam);
        break;
      case WM_LBUTTONDOWN:
        m_pCurPanel->OnLButtonDown(wParam, lParam);
        break;
      case WM_LBUTTONUP:
        m_pCurPanel->OnLButtonUp(wParam, lParam);
        break;
      default:
        break;
    }
  }
  return 1;
}

// Windows sends no WM_SETCURSOR while the mouse is captured, so the panel chosen by the last
// OnSetCursor stays the receiver.
int CUILayoutWnd::OnMouseMove(UINT wParam, LPARAM lParam) {
  if (m_pCurPanel) m_pCurPanel->OnMouseMove(wParam, lParam);
  return 1;
}

int CUILayoutWnd::OnLButtonUp(UINT wParam, LPARAM lParam) {
  if (m_pCurPanel) m_pCurPanel->OnLButtonUp(wParam, lParam);
  return 1;
}

int CUILayoutWnd::OnRButtonUp(UINT, LPARAM) { return 1; }

int CUILayoutWnd::OnMove(UINT, LPARAM) {
  if (m_pRootPanel) m_pRootPanel->RecalcLayout();
  return 1;
}

int CUILayoutWnd::OnTimer(UINT wParam, LPARAM) {
  for (const auto& t : m_vecTimers) {
    if (t->nTimerID != wParam) continue;
    if (t->pPanel) t->pPanel->OnTimer(t->nKey);
    // Leaving at once matters beyond ids being unique: a panel may start or stop timers in its
    // OnTimer, which changes the vector this loop walks.
    break;
  }
  return 1;
}

int CUILayoutWnd::OnShowWindow(UINT wParam, LPARAM lParam) {
  if (m_pRootPanel) m_pRootPanel->OnShowWindow(wParam, lParam);
  return 1;
}

int CUILayoutWnd::OnNotify(UINT, LPARAM) { return 1; }
int CUILayoutWnd::OnVScroll(UINT, LPARAM) { return 0; }
int CUILayoutWnd::OnHScroll(UINT, LPARAM) { return 0; }

int CUILayoutWnd::OnDestroy(UINT, LPARAM) {
  clearTimerInfo();
  return 1;
}

int CUILayoutWnd::OnSysColorChange(UINT, LPARAM) { return 1; }

int CUILayoutWnd::LoadLayout(DWORD layoutId) {
  // The lookup comes first, so an unknown layout number leaves the present tree attached.
  CUIWindowPanel* tree = m_LayoutManager.GetWindowPanel(layoutId);
  if (!tree) return 0;
  if (tree == m_pRootPanel) return 1;
  if (m_pRootPanel) m_pRootPanel->DetachLayoutWnd();
  m_pRootPanel = tree;
  tree->AttachLayoutWnd(this);
  tree->UpdateStyle(1);
  tree->FitToClient(1);
  return 1;
}

int CUILayoutWnd::RePaint() {
  if (!m_pRootPanel) return 0;
  HDC dc = GetDC();
  if (!dc) return 0;
  // This draws outside BeginPaint, so the update region stays as it was, and the window's own
  // OnPaint(HDC) drawing is not repeated.
  const int result = m_pRootPanel->OnPaint(dc);
  ReleaseDC(dc);
  return result;
}

CUIPanel* CUILayoutWnd::SetPanelCapture(CUIPanel* panel) {
  CUIPanel* previous = m_pCapturePanel;
  m_pCapturePanel = panel;
  SetCapture();
  return previous;
}

int CUILayoutWnd::ReleasePanelCapture() {
  if (!m_pCapturePanel) return 1;
  const int result = ReleaseCapture();
  m_pCapturePanel = nullptr;
  return result;
}

CUIPanel* CUILayoutWnd::GetPanel(DWORD type, DWORD classId, DWORD id) {
  return m_pRootPanel ? m_pRootPanel->GetSpecificPanel(type, classId, id) : nullptr;
}

UINT_PTR CUILayoutWnd::getNewLocalTimerID() const {
  // With 3000 and 3002 in use the result is 3001; both ends count, which gives 1001 ids.
  for (UINT_PTR id = UIPANEL_TIMER_FIRST; id <= UIPANEL_TIMER_LAST; ++id) {
    bool used = false;
    for (const auto& t : m_vecTimers) used = used || t->nTimerID == id;
    if (!used) return id;
  }
  return 0;
}

DWORD CUILayoutWnd::SetPanelTimer(CUIPanel* panel, DWORD key, UINT ms) {
  if (!panel) return 0;
  // Stopping the old timer first keeps one timer per panel and key, and frees its id, so a restart
  // finds one even when all were taken.
  KillPanelTimer(panel, key);
  const UINT_PTR id = getNewLocalTimerID();
  // Every id taken: no timer rather than one that stops another's.
  if (id == 0) return 0;
  if (!m_hWnd || !::SetTimer(m_hWnd, id, ms, nullptr)) return 0;
  // The record is added only once Windows has accepted the timer.
  m_vecTimers.push_back(std::make_unique<_UITIMERINFO>(_UITIMERINFO{id, key, panel}));
  return key;
}

int CUILayoutWnd::KillPanelTimer(CUIPanel* panel, DWORD key) {
  for (auto it = m_vecTimers.begin(); it != m_vecTimers.end(); ++it) {
    if ((*it)->pPanel != panel || (*it)->nKey != key) continue;
    if (m_hWnd) ::KillTimer(m_hWnd, (*it)->nTimerID);
    m_vecTimers.erase(it);
    // The erase has invalidated the iterator, so the loop must not go on.
    return 1;
  }
  return 0;
}

// Runs from OnDestroy and again from the destructor; the second run finds an empty list unless
// timers were started in between.
void CUILayoutWnd::clearTimerInfo() {
  for (const auto& t : m_vecTimers) {
    if (m_hWnd) ::KillTimer(m_hWnd, t->nTimerID);
  }
  m_vecTimers.clear();
}

int CUILayoutWnd::GetPanelMargins(CUIPanel* panel, int* left, int* top, int* right, int* bottom) {
  if (!m_pRootPanel || !panel) return 0;
  RECT root{}, inner{};
  m_pRootPanel->GetRect(&root);
  // Widening the root by the border makes the margins count from the outer edge. With a border of
  // 1, root (0,0)-(200,100) becomes (-1,-1)-(201,101), and a panel at (10,20)-(150,90) gets 11,
  // 21, 51 and 11.
  InflateRect(&root, GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
  panel->GetRect(&inner);
  *left = inner.left - root.left;
  *top = inner.top - root.top;
  *right = root.right - inner.right;
  *bottom = root.bottom - inner.bottom;
  return 1;
}

void CUILayoutWnd::DragOutlineTo(POINT cursor) {
  const POINT d{cursor.x - m_ptDragStart.x, cursor.y - m_ptDragStart.y};
  // The distance is taken from the drag's start, not from the last position: an offset of (2,-1)
  // is ignored once the outline has moved, (3,0) is not.
  if (m_bDragMoved && std::abs(d.x) <= 2 && std::abs(d.y) <= 2) return;
  // The old outline goes, also the one drawn at the press.
  DrawUIBorder(&m_rcDrag);
  m_bDragMoved = 1;
  // The offset is the total since the press, so it is applied to the starting rectangle; adding it
  // to the current outline would count earlier moves twice.
  m_rcDrag = m_rcDragStartWindow;
  OffsetRect(&m_rcDrag, d.x, d.y);
  DrawUIBorder(&m_rcDrag);
}

void CUILayoutWnd::SizeOutline(bool fromLeft, bool fromTop, int width, int height) {
  if (fromLeft) {
    // With left 100, right 300 and a width of 250, left becomes 50 and right stays; dragging the
    // other edge would give right 350 instead.
    m_rcDrag.left = m_rcDrag.right - width;
  } else {
    m_rcDrag.right = m_rcDrag.left + width;
  }
  if (fromTop) {
    m_rcDrag.top = m_rcDrag.bottom - height;
  } else {
    m_rcDrag.bottom = m_rcDrag.top + height;
  }
}
