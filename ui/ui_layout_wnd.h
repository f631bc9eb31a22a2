// CUILayoutWnd: a window whose contents are a panel tree. It takes a tree
// from the layout manager by layout number, sizes its root to the client
// area, paints it, routes the mouse to the panel under the cursor (or to
// the panel holding the capture) and runs the panels' timers as window
// timers 3000 to 4000. The windows are disabled pop-ups: presses and moves
// arrive through WM_SETCURSOR, and, while the window holds the capture,
// as WM_MOUSEMOVE and WM_LBUTTONUP.
#ifndef QUIB_UI_UI_LAYOUT_WND_H
#define QUIB_UI_UI_LAYOUT_WND_H

#include <memory>
#include <string>
#include <vector>

#include "platform/win_define.h"
#include "ui/ui_fill.h"
#include "ui/ui_layout_manager.h"
#include "ui/ui_wnd.h"

class CUIPanel;
class CUIWindowPanel;

// One running panel timer: the window timer, the panel's own key, the panel.
struct _UITIMERINFO {
  UINT_PTR nTimerID;
  DWORD nKey;
  CUIPanel* pPanel;
};

// The window timers of panels.
enum : UINT_PTR { UIPANEL_TIMER_FIRST = 3000, UIPANEL_TIMER_LAST = 4000 };

class CUILayoutWnd : public CUIWnd {
 public:
  CUILayoutWnd() = default;
  // Detaches the tree (the layout manager keeps it) and stops the timers.
  ~CUILayoutWnd() override;

  BOOL WinProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  virtual int OnCreate(UINT wParam, LPARAM lParam);
  virtual int OnPaint(UINT wParam, LPARAM lParam);
  // The window's own drawing over the tree.
  virtual int OnPaint(HDC dc);
  virtual int OnNcPaint(UINT wParam, LPARAM lParam);
  virtual int OnSize(UINT wParam, LPARAM lParam);
  virtual int OnSetCursor(UINT wParam, LPARAM lParam);
  virtual int OnMouseMove(UINT wParam, LPARAM lParam);
  virtual int OnLButtonUp(UINT wParam, LPARAM lParam);
  virtual int OnRButtonUp(UINT wParam, LPARAM lParam);
  virtual int OnMove(UINT wParam, LPARAM lParam);
  virtual int OnTimer(UINT wParam, LPARAM lParam);
  virtual int OnShowWindow(UINT wParam, LPARAM lParam);
  virtual int OnNotify(UINT wParam, LPARAM lParam);
  virtual int OnVScroll(UINT wParam, LPARAM lParam);
  virtual int OnHScroll(UINT wParam, LPARAM lParam);
  virtual int OnDestroy(UINT wParam, LPARAM lParam);
  virtual int OnSysColorChange(UINT wParam, LPARAM lParam);

  // Shows the layout's tree: attached, restyled and fitted; 0 when the
  // layout manager has none.
  int LoadLayout(DWORD layoutId);
  // Paints the tree on a device context of the window; 0 without a tree.
  int RePaint();
  // The previous capturing panel.
  CUIPanel* SetPanelCapture(CUIPanel* panel);
  // 1 without a capturing panel.
  int ReleasePanelCapture();
  CUIPanel* GetPanel(DWORD type, DWORD classId, DWORD id);
  // The key, or 0 when no timer was started (no free id, or refused).
  DWORD SetPanelTimer(CUIPanel* panel, DWORD key, UINT ms);
  // 1 when a timer was stopped.
  int KillPanelTimer(CUIPanel* panel, DWORD key);
  // The smallest free id from 3000 to 4000; 0 when all are taken.
  UINT_PTR getNewLocalTimerID() const;
  void clearTimerInfo();
  CUIWindowPanel* GetRootPanel() const { return m_pRootPanel; }

  // The one layout manager of the process.
  static CUILayoutManager m_LayoutManager;

 protected:
  // The space between the window's edge (the root panel and the border)
  // and a panel of its tree; 0 without the root panel or the panel.
  int GetPanelMargins(CUIPanel* panel, int* left, int* top, int* right, int* bottom);
  // The outline of the moved window (drawn at the press) follows the cursor
  // from where the drag began; once it moved, a jitter of two pixels leaves
  // it.
  void DragOutlineTo(POINT cursor);
  // The sized outline at its final size: the edges opposite the dragged
  // ones stay.
  void SizeOutline(bool fromLeft, bool fromTop, int width, int height);

  HFONT m_hFont = nullptr;
  std::string m_strWndText;
  CUIFill m_fillWnd;
  DWORD m_dwLayoutExtra1 = 0;
  DWORD m_dwLayoutExtra2 = 0;
  CUIWindowPanel* m_pRootPanel = nullptr;
  CUIPanel* m_pCurPanel = nullptr;
  CUIPanel* m_pCapturePanel = nullptr;
  std::vector<std::unique_ptr<_UITIMERINFO>> m_vecTimers;
};

#endif  // QUIB_UI_UI_LAYOUT_WND_H
