// CUILayoutWnd: the window that shows a panel tree. Only what the panels
// call of it is here, as a stand-in with the neutral answers, until the
// layout windows are built: no repaint, no panel timer (0), no capture.
#ifndef QUIB_UI_UI_LAYOUT_WND_H
#define QUIB_UI_UI_LAYOUT_WND_H

#include "platform/win_define.h"
#include "ui/ui_wnd.h"

class CUIPanel;

class CUILayoutWnd : public CUIWnd {
 public:
  BOOL WinProc(UINT, WPARAM, LPARAM) override { return 0; }
  void SetVertical(int vertical) override { m_bVertical = vertical; }

  // Paints the attached tree; 0 (nothing attached).
  int RePaint() { return 0; }
  // The previous capturing panel: none.
  CUIPanel* SetPanelCapture(CUIPanel*) { return nullptr; }
  // 1 without a capturing panel.
  int ReleasePanelCapture() { return 1; }
  // The key of the started timer, 0 when none was started.
  DWORD SetPanelTimer(CUIPanel*, DWORD, UINT) { return 0; }
  // 1 when a timer was stopped.
  int KillPanelTimer(CUIPanel*, DWORD) { return 0; }
};

#endif  // QUIB_UI_UI_LAYOUT_WND_H
