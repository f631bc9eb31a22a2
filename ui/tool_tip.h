// CToolTip: the small borderless pop-up that every tip of the user
// interface is built on. It owns its window (class "QUIB20ToolTip"), one
// text of at most 80 bytes (Shift-JIS), the tip font, the size and place
// rules, and two window timers: timer 2 shows the tip after a delay
// (auto-popup), timer 1 hides it again (auto-delay). The tips of the
// buttons, the caret, the predictions and the information lines derive
// from it and override drawing, placing, closing and the timers.
#ifndef QUIB_UI_TOOL_TIP_H
#define QUIB_UI_TOOL_TIP_H

#include <cstddef>

#include "common/win_type.h"
#include "platform/win_define.h"

extern const char* cszToolTipClassName;

LRESULT ToolTipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class CToolTip {
 public:
  static constexpr int kTextBytes = 80;
  static constexpr UINT_PTR kDelayTimer = 1;
  static constexpr UINT_PTR kPopupTimer = 2;

  CToolTip();
  virtual BOOL GetTipRect(RECT* rect);
  virtual BOOL GetTipDisplayRect(RECT* rect, int visibleOnly);
  virtual void Close();
  virtual void Open(HINSTANCE instance, HWND parent, POINT* point, RECT* tool);
  virtual void Draw(HDC dc, RECT& rect, COLORREF* text, COLORREF* background, int left);
  virtual void SetPos(POINT& point);
  virtual BOOL WndProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual void OnPaint(WPARAM wParam, LPARAM lParam);
  virtual ~CToolTip();
  virtual void OnTimer(UINT id, LPARAM lParam);

  CToolTip(const CToolTip&) = delete;
  CToolTip& operator=(const CToolTip&) = delete;

  void init_data();
  ATOM RegisterClassA();
  int Create(HINSTANCE instance, HWND parent);
  BOOL IsWindow() const;
  // Non-zero when the text changes; keeps at most 80 bytes, cut on a
  // character boundary.
  int SetStr(const char* text);
  // The bytes of the longest start of a Shift-JIS text that fits in limit
  // bytes without cutting a character.
  static size_t FitBytes(const char* text, size_t limit);
  void Show();
  void Show(POINT& point);
  int Hide();
  BOOL GetToolTipLogFont(LOGFONTA& font);
  BOOL GetStrSize(const char* text, SIZE* size);
  static int IsTTOTFont(const LOGFONTA& font);
  int SetAutoPopup(int on);
  int SetAutoDelay(int on);
  int SetAutoPopupTime(int ms);
  int SetAutoDelayTime(int ms);
  int SetFuncNo(int function);
  void SetResourceIndex(int index) { m_nResourceIndex = index; }
  int IsPrevDestroy() const { return m_bPrevDestroy; }
  void ClosePrevWindowHelp();
  int CheckParentWnd(HWND parent);

  static HWND m_hPrevWnd;

  int m_nMarginX = 0;
  int m_nMarginY = 0;
  LOGFONTA m_lfCur{};
  int m_bVertical = 0;
  int m_bPrevDestroy = 1;
  int m_bNoClip = 0;
  int m_nFixedWidth = -1;
  int m_nFixedHeight = -1;
  int m_bCheckParent = 1;
  int m_nResourceIndex = 0;
  UINT m_nExtraTimer = 0;
  int m_nFuncNo = -1;
  int m_nShownFuncNo = -1;
  RECT m_rcTool{};
  int m_bCloseOnCursor = 1;
  int m_bShown = 0;
  int m_bAutoDelay = 0;
  char m_szStr[kTextBytes + 1] = {};
  RECT m_rcTip{};
  char m_szDispStr[kTextBytes + 1] = {};
  UINT_PTR m_nPopupTimer = 0;
  POINT m_ptCursor{};
  UINT_PTR m_nDelayTimer = 0;
  int m_bAutoPopup = 1;
  int m_nAutoDelayTime = 500;
  int m_nAutoPopupTime = 500;
  int m_nTextWidth = 0;
  int m_nTextHeight = 0;
  HINSTANCE m_hInst = nullptr;
  HWND m_hParent = nullptr;
  HWND m_hWnd = nullptr;
  int m_nLineHeight = 0;
  int m_bHideWhenStill = 1;
  int m_bNoMeiryo = 0;

 protected:
  void StopTimers();
  // Places and shows the window, and starts timer 1 with auto-delay.
  void ShowNow();
  // Frames a measured text (8 pixels across, 5 down; an empty one stays
  // empty), lays the frame out from the tip's corner (down and right, or
  // down and left for vertical text) within the work area, and moves the
  // window there hidden before showing it again.
  void PlaceFramed(int& width, int& height);
};

#endif  // QUIB_UI_TOOL_TIP_H
