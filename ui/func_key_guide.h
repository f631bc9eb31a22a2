// The function-key guide: a thin palette with one button per function key,
// each showing the key's picture and the name of the input-method function
// the key runs in the current input state with the Shift and Ctrl keys now
// held; a click runs that function. It floats (across or down, resizable
// along its length, maximised to the work area's length) or docks at a
// screen edge through the task-bar manager, alone or over the start of the
// status window's bar (the one-line form). Everything but its creation
// reaches it through its palette commands and window messages.
#ifndef QUIB_UI_FUNC_KEY_GUIDE_H
#define QUIB_UI_FUNC_KEY_GUIDE_H

#include "common/win_type.h"
#include "platform/win_define.h"
#include "shell/win_ui_palette.h"
#include "ui/palette_row.h"
#include "ui/palette_wnd.h"
#include "ui/qb_button.h"

class CUIState;

class CFuncKeyGuide : public CUIPalWnd {
 public:
  CFuncKeyGuide();
  ~CFuncKeyGuide() override;

  LRESULT CallUIWndProc(UINT command, UINT parameter, LPARAM data1, LPARAM data2) override;
  BOOL WinProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Turns the buttons and the key row (nothing is laid out or stored).
  void SetVertical(int vertical) override;
  using CUIPalWnd::setAppBar;

  int init();
  // The key buttons from a table (null: none) for a shift state.
  int setFKTable(const WORD* table, int state);
  void updateKeyTable();
  void updateFKG();
  void setDetailSize(int detail);
  // Lengths along the guide: the buttons beside the key row, the minimum
  // (with the key length it stores), the minimum at the default key length.
  int getSideButtonWidth() const;
  int getMinimumPaletteSize();
  int getDefMinimumPaletteSize();
  // The key length the one-line bar imposes (or, imposed 0, only keeps).
  void setSpTBResize(int length, int imposed);
  int getEineLineSize(int edge);
  int isEineLine();
  void setButtonRect();
  void setFKGPos();
  void setFKGSizeFromProfile();
  int setVertical(int vertical, int relayout);
  void setVerticalStatus(int vertical);
  int showFKG(int show, int async);
  int cursorPaletteMaxMin(CQBButton* button);
  // Docks (toward a screen point when one is given) or undocks.
  int setAppBar(int dock, const POINT* point);
  int setTaskBar(int dock);
  void removeTaskBar();
  void setTaskBarModeToContext(HIMC context);
  void OpenFKGMenu();
  int getCursorButton(const POINT* point, CQBButton** button) override;
  void createSubWnd();
  void updateBackColor();

  static const tag_QBBUTTON m_satbFkg[15];
  static const tag_QBBUTTON m_satbResize[1];
  static const tag_QBBUTTON m_satbMaxMin[1];
  static const tag_QBBUTTON m_satbGripAppBar[1];
  static const tag_QBBUTTON m_satbGrip[1];

  int m_nKeyLength = 37;
  int m_bOneLineSized = 0;
  int m_nOneLineKeyLength = 19;
  int m_nKeyCount = 12;
  int m_bMaximizeBeforeDock = 0;
  CPalette m_palette;
  CQBButtonFkg m_aKeyBtn[kFKGKeys];
  CQBButtonResize m_btnResizeStart;
  CQBButtonResize m_btnResizeEnd;
  CQBButtonGrip m_btnGrip;
  CQBButtonGrip m_btnGripEnd;
  CQBButtonMaxMin m_btnMaxMin;
  CUIState* m_pStatusWnd = nullptr;

 private:
  int Length(const CQBButton& b) const;
  int KeyLength(bool imposedToo) const;
  // The grips' drawing and rows for the docked or floating form.
  void SetGripForm();
  // Writes the guide's far corner back to the position setting.
  void StorePosition();
  void OnSetCursor(LPARAM lParam);
  void OnMouseMove() override;
  void OnLButtonUp(LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnPaint();
  void OnNcPaint() override;
  void GradationFrame(HDC dc, int width, int height, COLORREF light, COLORREF dark) override;
  void setCursor(int arrow);
  void openToolTipButton(CQBButton* button);
  void setResizePalette(DWORD hit, POINT release, RECT* out) const;
  bool StatusLive() const;

  // Set while the guide moves its own window: the move it causes does not
  // lay the guide out again.
  int m_bPlacing = 0;
};

#endif  // QUIB_UI_FUNC_KEY_GUIDE_H
