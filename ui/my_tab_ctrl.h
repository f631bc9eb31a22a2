// The toolkit's own tab control: a child window of class "QUIB20TabCtrl"
// that lays out up to 20 named tabs in one row, draws the current one
// raised, makes a clicked tab current and tells its parent (message 1631,
// the new tab and the control's window).
#ifndef QUIB_UI_MY_TAB_CTRL_H
#define QUIB_UI_MY_TAB_CTRL_H

#include "common/win_type.h"
#include "platform/win_define.h"

constexpr UINT kMsgTabChanged = 1631;

LRESULT TabCtrlWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

COLORREF GetActiveFaceColor();
COLORREF GetActiveFrameColor();
COLORREF GetInactiveFaceColor();
COLORREF GetInactiveFrameColor();

class CMyTabCtrl {
 public:
  static constexpr int kMaxTabs = 20;
  static constexpr int kNameBytes = 32;

  explicit CMyTabCtrl(HINSTANCE instance);
  virtual ~CMyTabCtrl();
  CMyTabCtrl(const CMyTabCtrl&) = delete;
  CMyTabCtrl& operator=(const CMyTabCtrl&) = delete;

  HWND Create(HWND parent, const RECT* rect, int tabCount);
  // A copy of the name, cut to 31 bytes on a character boundary.
  int SetItemName(int index, const char* name);
  int SetCurrent(int index);
  int GetCurrent() const { return m_nCurrent; }
  int TagFromPoint(POINT screenPoint) const;
  void ReDrawTabCtrl(int redraw);
  int GetCharSize() const;
  HFONT CreateFontA(int size) const;

  struct Tab {
    char* name = nullptr;
    int width = 0;
    RECT rect{};
  };

  HWND m_hWnd = nullptr;
  HINSTANCE m_hInst = nullptr;
  RECT m_rcClient{};
  int m_nCurrent = -1;
  int m_nCount = 0;
  Tab m_Tabs[kMaxTabs];

  // What the window procedure calls.
  void OnSize(int width, int height);
  void OnPaint();
  void OnSetCursor(UINT mouseMessage);
  void updateTextInfo();
  void DrawTabs(HDC dc);
};

#endif  // QUIB_UI_MY_TAB_CTRL_H
