// The status window: the palette that shows the input modes of the current
// input context as a row of mode buttons, beside the on/off button and a
// row of function buttons the user chose, with a grip, two resize handles,
// a button that stores the palette in the notification area and a maximise
// button. One belongs to each user-interface window; the rest of the system
// drives it through its palette commands.
#ifndef QUIB_UI_STATUS_WND_H
#define QUIB_UI_STATUS_WND_H

#include "platform/win_define.h"
#include "platform/imm.h"
#include "common/win_type.h"
#include "ui/palette_row.h"
#include "ui/palette_wnd.h"
#include "ui/qb_button.h"

class CFuncKeyGuide;

constexpr int kStatusFuncButtons = 64;

class CUIState : public CUIPalWnd {
 public:
  CUIState();
  ~CUIState() override;

  LRESULT CallUIWndProc(UINT command, UINT parameter, LPARAM data1, LPARAM data2) override;
  HWND Create(HINSTANCE instance, HWND owner, const char* className, DWORD style, const RECT* rect, int saveBits,
              DWORD exStyle) override;
  BOOL WinProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetVertical(int vertical) override;

  // Before the window is made: buttons from their tables, the last modes
  // from the settings.
  int init();
  // Takes the user's settings: button size, the function buttons the
  // profile names (leaving out those not available here), which mode
  // buttons show.
  void setStatusSizeFromProfile();
  void setModeButtonItem();
  // Opens the function-key guide with the palette when the user keeps it
  // there.
  void setFKGuide();
  // The on/off and mode buttons from the modes of the input context.
  void setModeButton();
  // One merged mode button (1) or the separate ones again (0).
  void setModeButtonSize(int merge);
  void setFuncButtonItem();
  // Refreshes the greyed state and state pictures of the visible function
  // buttons (only while unusable buttons are greyed).
  void updateFuncPalette();
  // Whether function `function` can run in the input context now.
  int UIPal_IsEnableStateFKey(HIMC context, int function);
  // The screen rectangle of the button of function `function`; 1 when it
  // is on the palette and visible, else 0 with the rectangle left alone.
  int GetFuncButtonRect(int function, RECT* rect);
  void updateBackColor();
  void setDetailSize(int detail);
  // Lengths along the palette: the items beside the rows, the rows with
  // their first n buttons, the whole palette.
  int getSideButtonWidth() const;
  int getModePaletteSize(int count);
  int getFuncPaletteSize(int count);
  int getStatusSize(int modes, int funcs);
  // How many mode and function buttons the normal size shows, and how many
  // fit a window rectangle.
  void getPaletteButtonNum(int* modes, int* funcs);
  void getEnableButtonNum(const RECT& rect, int* modes, int* funcs);
  // The normal and maximised forms: each sets the window rectangle and
  // answers the length the rows are laid out for.
  int setNormalPaletteSize();
  int setMaximizePaletteSize();
  // Places every item in the client area.
  void replaceItems(int length);
  // Lays the palette out in its current form; the rows' length.
  int setButtonRect();
  // The window rectangle of a palette `length` long ending at the stored
  // position (the work area's bottom-right corner when none is stored).
  void resetPalettePlace(int length);
  // Moves a floating palette there, kept inside the work area, and stores
  // where it ends; a docked one is placed again by the task-bar manager.
  void setStatusPos();
  // The docked form: the rows fill the bar (the function row scrolls)
  // unless every button fits.
  int setAppBarPaletteSize();
  // The shortest length a docked palette may have.
  int getTBMinimumStatusSize();
  // The docked flag (only where docking can work); the previous one.
  int setTaskBar(int on);
  void setTaskBarModeToContext(INPUTCONTEXT* context);
  // Docks (toward a screen point, or the nearest edge without one),
  // undocks, or moves the docked bar to the edge toward the point.
  using CUIPalWnd::setAppBar;
  int setAppBar(int dock, const POINT* point);
  // The one-line form, in client coordinates for the points: whether a
  // point lies in the guide's part or on the split between the parts; the
  // room the status window leaves the guide on a docked edge; the guide's
  // length that fits before a split at `pos`; the split dragged to `pos`.
  int ptInFkgPalette(POINT point);
  int ptOnSplitter(POINT point);
  int getEineLineSize(int edge);
  int setEineLineSize(int pos);
  int moveSplit(int pos);
  // Shows (with the settings taken again) or hides the palette.
  int showStatus(int show, int async);
  // Orientation: the buttons turn; with `full` the palette is laid out
  // again at its stored place. 0.
  int setVertical(int vertical, int full);
  void setVerticalStatus(int vertical);
  // Moves the palette's start corner to a screen point (none: keeps it
  // inside the work area where it is) and stores where it ends.
  void changeStatusPos(const POINT* point);
  // The layer windows the see-through backgrounds need.
  void createSubWnd();
  void CloseToolTip();
  // The item under a client point: the side buttons first, then the rows.
  int getCursorButton(const POINT* point, CQBButton** button) override;
  // Whether resting at a client point maximises the palette.
  int checkAutoMaximize(const POINT* point);
  // Switches between the normal and the maximised size.
  int cursorPaletteMaxMin(CQBButton* button);
  // Asks the user-interface window to store the palette in the
  // notification area.
  int cursorPaletteGoTray();
  // Inverts the outline of the dragged rectangle on the screen; a second
  // call removes it.
  void DrawFrame();
  // The line a docked palette draws before its grip (two in the one-line
  // form), also into the mask of a see-through background.
  void drawTaskBarBorder(HDC dc, HDC mask);
  // The status window and the function-key guide share one docked line.
  int isEineLine();
  int cursorPaletteScroll(const POINT* point, int backward);
  void setCursor(int wantDefault);
  void setResizePalette(DWORD hit, int x, int y, POINT* start, int* length, int* thickness);
  void ResetPrevFocusBtn();

  // The button tables.
  static const tag_QBBUTTON m_satbClose[1];
  static const tag_QBBUTTON m_satbMaxMin[1];
  static const tag_QBBUTTON m_satbFunc[9];
  static const tag_QBBUTTON m_satbMode[5];
  static const tag_QBBUTTON m_satbGrip[1];
  static const tag_QBBUTTON m_satbResize[1];
  static const tag_QBBUTTON m_satbOnOff[1];
  static const tag_QBBUTTON m_satbOnOff2[1];

  int m_nModePaletteSize = 0;
  int m_nFuncPaletteSize = 0;
  CPalette m_FuncPalette;
  CPalette m_ModePalette;
  CQBButtonResize m_btnResizeStart;
  CQBButtonResize m_btnResizeEnd;
  CQBButtonClose m_btnClose;
  CQBButtonMaxMin m_btnMaxMin;
  CQBButton m_btnMode[5];
  CQBButtonFunc m_btnFunc[kStatusFuncButtons];
  CQBButtonOnOff m_btnOnOff;
  CQBButtonGrip m_btnGrip;
  UINT_PTR m_nAutoMaxTimer = 0;
  COLORREF m_colFixedMode = 255;
  int m_bAnimateTray = 0;
  int m_nFuncBtnNum = -1;
  int m_aFuncNo[kStatusFuncButtons];
  DWORD m_dwFuncAvail = 0xFFFFFFFFu;
  int m_nModeBtnShown = 3;
  // The mode buttons the single-byte modes' merged button stands for
  // (first and last; -1 while the buttons stand apart).
  int m_nMergedFirst = -1;
  int m_nMergedLast = -1;
  int m_nIndicatorStyle = 0;
  int m_bAutoMaximized = 0;
  CFuncKeyGuide* m_pFKGuide = nullptr;
  int m_nLastInputMode = 1;
  DWORD m_dwLastCharMode = 0;
  int m_nLastConvMode = 0;
  int m_bLastRoman = 1;
  int m_nLastSbcsMode = 0;
  int m_nLastConvType = 0;
  // 0 normal, 1 maximised in place, 2 grown toward the end edge, 3 toward
  // the start edge; the grown length (-1 not measured).
  int m_nMaxState = 0;
  int m_nMaxSize = -1;
  // In the one-line form, the screen coordinate where the status window's
  // part begins (-1: as the guide's length leaves it).
  int m_nSplitPos = -1;

 private:
  // How many buttons the normal size shows, and the limit of step merging.
  int ModeLimit() const;
  const char* FuncBitmap(int function, HIMC context) const;
  void OnPaint();
  void OnNcPaint() override;
  void GradationFrame(HDC dc, int width, int height, COLORREF light, COLORREF dark) override;
  void StorePosition(POINT end);
  int ButtonLength(const CQBButton& b) const;
  int ButtonCross(const CQBButton& b) const;
  int FuncCount() const;
  void StartAutoMaxTimer(bool restart);
  void OnSetCursor(WPARAM wParam, LPARAM lParam);
  void OnMouseMove() override;
  void OnLButtonUp(LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  static constexpr UINT_PTR kAutoMaxTimer = 10;
  // What a press holds: the split between the two parts of one line.
  static constexpr DWORD kHitSplitter = 0x40000000;
  // The screen-edge coordinates along the palette of a rectangle.
  LONG& StartOf(RECT& r) const { return m_bVertical ? r.top : r.left; }
  LONG& EndOf(RECT& r) const { return m_bVertical ? r.bottom : r.right; }
};

#endif  // QUIB_UI_STATUS_WND_H
