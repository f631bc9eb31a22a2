// Stand-ins for the palette windows that the toolkit's exports make: the
// status window and the function-key guide. Each is declared under its own
// name with the neutral answers that hold while they are not there: no
// window is made (Create answers null), it is horizontal and has no button
// rectangles. Each goes when its window is built; the button tables it
// owns (qb_button_tables.cpp) stay.
#ifndef QUIB_UI_PALETTE_STAND_INS_H
#define QUIB_UI_PALETTE_STAND_INS_H

#include "ui/qb_button.h"
#include "ui/ui_wnd.h"

class CUIState : public CUIWnd {
 public:
  HWND Create(HINSTANCE instance, HWND owner, const char* className, DWORD style, const RECT* rect, int saveBits,
              DWORD exStyle) override;
  BOOL WinProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetVertical(int vertical) override;
  // The screen rectangle of function button `number`: none (0).
  int GetFuncButtonRect(int number, RECT* rect);

  // The button tables of the status window.
  static const tag_QBBUTTON m_satbClose[1];
  static const tag_QBBUTTON m_satbMaxMin[1];
  static const tag_QBBUTTON m_satbFunc[9];
  static const tag_QBBUTTON m_satbMode[5];
  static const tag_QBBUTTON m_satbGrip[1];
  static const tag_QBBUTTON m_satbResize[1];
  static const tag_QBBUTTON m_satbOnOff[1];
  static const tag_QBBUTTON m_satbOnOff2[1];
};

class CFuncKeyGuide : public CUIWnd {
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
