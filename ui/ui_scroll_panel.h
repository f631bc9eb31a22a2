// CUIScrollBar: the panel that puts a scroll-bar window (CMyScrollBar) into
// a panel tree. The bar window is made on first use and laid over the
// panel's place on the screen at every paint; its scroll messages go to
// the panel's window.
#ifndef QUIB_UI_UI_SCROLL_PANEL_H
#define QUIB_UI_UI_SCROLL_PANEL_H

#include "ui/ui_panel.h"
#include "ui/ui_scroll_bar.h"

class CUIScrollBar : public CUIPanel {
 public:
  // Directions: vertical, horizontal, horizontal growing right to left.
  enum { UISCROLL_VERT = 1, UISCROLL_HORZ = 2, UISCROLL_HORZ_RTL = 3 };

  CUIScrollBar() { m_nUIType = UITYPE_SCROLLBAR; }
  ~CUIScrollBar() override;

  // Hiding hides the bar window at once; showing waits for the next paint.
  int Show(int show) override;
  // A vertical bar: its width by twice its width; a horizontal one twice
  // its height by its height; 0,0 without a bar window.
  int GetMinimumClientSize(SIZE* size) override;
  int RecalcLayout() override { return 1; }
  // Forgets the bar window.
  int DetachLayoutWnd() override;
  // Lays the bar window over the client area, shown when it should be.
  int OnPaint(HDC dc) override;
  int OnShowWindow(UINT show, LPARAM status) override;

  // Makes the bar window: 0 when there is one already.
  int InitDefLayout();
  int SetScrollInfo(const SCROLLINFO* info, int redraw);
  int GetScrollInfo(SCROLLINFO** out);
  int GetScrollTrackPos() const;
  int SetScrollPos(int position, int redraw);
  int GetScrollPos() const;
  int GetScrollDirection() const { return m_nDirection; }
  // 0 outside 1 to 3; a new direction makes a new bar window.
  int SetScrollDirection(int direction);
  int GetScrollButtonType() const { return m_nButtonType; }
  // 0 for other values than 1 and 2.
  int SetScrollButtonType(int type);
  int GetScrollCheck();
  HWND GetWindowHandle();
  HWND SetParentWnd(HWND owner);
  CMyScrollBar* GetScrollWnd() const { return m_pScrollWnd; }

 private:
  CMyScrollBar* m_pScrollWnd = nullptr;  // owned
  int m_nDirection = UISCROLL_VERT;
  int m_nButtonType = 1;
  int m_bWantShown = 0;
};

#endif  // QUIB_UI_UI_SCROLL_PANEL_H
