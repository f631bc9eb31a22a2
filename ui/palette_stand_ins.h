// Stand-in for the palette window that the toolkit's exports make besides
// the status window: the function-key guide. It is declared under its own
// name with the neutral answers that hold while it is not there: no window
// is made (Create answers null) and it is horizontal. It goes when its
// window is built; the button tables it owns (qb_button_tables.cpp) stay.
#ifndef QUIB_UI_PALETTE_STAND_INS_H
#define QUIB_UI_PALETTE_STAND_INS_H

#include "ui/qb_button.h"
#include "ui/ui_wnd.h"
// The status window itself.
#include "ui/status_wnd.h"

class CFuncKeyGuide : public CUIPalWnd {
 public:
  HWND Create(HINSTANCE instance, HWND owner, const char* className, DWORD style, const RECT* rect, int saveBits,
              DWORD exStyle) override;
  BOOL WinProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetVertical(int vertical) override;

  // The button tables of the function-key guide.
  static const tag_QBBUTTON m_satbFkg[15];
  static const tag_QBBUTTON m_satbResize[1];
  static const tag_QBBUTTON m_satbMaxMin[1];
  static const tag_QBBUTTON m_satbGripAppBar[1];
  static const tag_QBBUTTON m_satbGrip[1];
};

#endif  // QUIB_UI_PALETTE_STAND_INS_H
