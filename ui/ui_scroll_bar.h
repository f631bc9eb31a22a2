// CMyScrollBar: the toolkit's own scroll bar, a small disabled pop-up of the
// class "QUIB20Scroll" that draws a trough, two arrow buttons and a thumb,
// tracks presses (which reach it through WM_SETCURSOR), hovering,
// auto-repeat and thumb dragging, and reports each scroll action to its
// owner with a message shaped like a scroll notification: 1629 from a
// vertical bar, 1630 from a horizontal one, the scroll code in the low word
// of wParam and the position in the high word, the bar's window in lParam.
#ifndef QUIB_UI_UI_SCROLL_BAR_H
#define QUIB_UI_UI_SCROLL_BAR_H

#include "common/win_type.h"
#include "platform/win_define.h"
#include "ui/ui_color.h"

// The scroll record and codes of the system's scroll bars.
struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
// fMask: range, page, position and track position together.
constexpr UINT SIF_ALL = 0x17;
enum : int {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
};

// The messages to the owner, and the class of the bar's window.
enum : UINT { UIWM_VSCROLL = WM_USER + 605, UIWM_HSCROLL = WM_USER + 606 };
extern const char cszScrollClassName[];
// Window longs of the bar's window: a press or move arrived (release the
// capture at the button-up), the object, the hit code of the last press.
enum { SCROLL_LONG_CAPTURE = 12, SCROLL_LONG_OBJECT = 16, SCROLL_LONG_PRESSED = 20, SCROLL_EXTRA_BYTES = 40 };
// Hit codes: outside, the page areas before and after the thumb, the two
// arrows, the thumb.
enum { SBHT_NONE = 0, SBHT_PAGEUP = 1, SBHT_PAGEDOWN = 2, SBHT_LINEUP = 3, SBHT_LINEDOWN = 4, SBHT_THUMB = 5 };
// Styles: 0 horizontal, 1 or this one vertical.
constexpr DWORD kScrollStyleVert2 = 0x200000;
// Timers: the first delay then the repeat, and the hover watch.
enum : UINT_PTR { SCROLL_TIMER_REPEAT = 1, SCROLL_TIMER_HOVER = 2 };
enum : UINT { SCROLL_FIRST_DELAY_MS = 150, SCROLL_REPEAT_MS = 50, SCROLL_HOVER_MS = 50 };

LRESULT ScrollWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class CMyScrollBar {
 public:
  explicit CMyScrollBar(HINSTANCE instance);
  CMyScrollBar(const CMyScrollBar&) = delete;
  CMyScrollBar& operator=(const CMyScrollBar&) = delete;
  virtual ~CMyScrollBar();

  // Makes the disabled pop-up over `rect` with `owner` as its parent; 1.
  int Create(DWORD style, const RECT* rect, HWND owner, int direction, int buttonStyle);
  int SetScrollInfo(const SCROLLINFO* info, int redraw);
  // Null before the first SetScrollInfo.
  int GetScrollInfo(SCROLLINFO** out);
  int GetScrollRange(int* min, int* max);
  // The previous position.
  int SetScrollPos(int position, int redraw);
  int SetScrollRange(int min, int max, int redraw);
  int GetScrollPos() const;
  int GetScrollTrackPos() const;
  void setScrollTrackPos(int position);
  // Whether scroll information was given since the bar was made.
  int GetScrollCheck() const { return m_bInfoGiven; }
  void SetScrollSize(int width, int height);
  void reSizeScrollWidth();
  int ReSizeScroll(const RECT* rect, int repaint);
  void setScrollRect(const RECT* rect) { m_rcScroll = *rect; }
  void getScrollRect(RECT* rect) const { *rect = m_rcScroll; }
  int ShowScrollBar(int show);
  void EnableScrollBar(int state) { m_nEnable = state; }
  void SetScrollButtonType(int style) { m_nButtonStyle = style; }
  int getScrollStyleType() const;
  int getButtonState(int part, int pressed) const;
  int checkDisableFlag(int part) const;
  int SetScrollBarColor(int state, int role, const CUIColor& colour);
  int GetScrollBarColor(int state, int role, CUIColor* colour) const;
  void SetParentWnd(HWND owner) { m_hOwner = owner; }
  HWND GetWindow() const { return m_hWnd; }
  int GetArrowWidth() const { return m_nArrowW; }
  int GetArrowHeight() const { return m_nArrowH; }

  // The message handlers of ScrollWndProc.
  LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void OnMouseMove();
  void OnLButtonUp();
  void OnPaint();
  // The part under the cursor (a hit code).
  int checkPushedScroll();

 private:
  bool Vertical() const { return m_dwStyle == 1 || m_dwStyle == kScrollStyleVert2; }
  double Range() const;
  POINT Cursor() const;
  RECT Client() const;
  void Notify(int hit);
  void Redraw();
  // Paints the whole bar (or, during a drag, the drag) on the window.
  void PaintAll(bool dragStep);
  void DrawPart(HDC dc, int part, int state);
  void DrawButton(HDC dc, const RECT& r, int part, int state);
  void DrawThumb(HDC dc, const RECT& r, int state);
  void PaintPageAreas(HDC dc, bool released);
  RECT PartRect(int part) const;
  // One drag step at the cursor; false when the thumb went back.
  void DragStep(HDC dc);
  void StopRepeat();
  COLORREF Colour(int state, int role) const;

  int m_bMoved = 0;
  UINT_PTR m_nTimerFirst = 0;
  UINT_PTR m_nTimerRepeat = 0;
  int m_nPushed = SBHT_NONE;
  POINT m_ptLast{};
  int m_bFirstMove = 0;
  int m_nLastMoveHit = SBHT_NONE;
  int m_nGrab = 0;
  int m_bGrabTaken = 0;
  int m_nDrawnPart = 0;
  int m_nDrawnState = 0;
  int m_bThumbDrag = 0;
  HWND m_hOwner = nullptr;
  HWND m_hWnd = nullptr;
  HINSTANCE m_hInst;
  int m_nDirection = 0;
  DWORD m_dwStyle = 0;
  RECT m_rcScroll{};
  int m_nEnable = 0;
  SCROLLINFO* m_pInfo = nullptr;
  SCROLLINFO m_info{};
  int m_bInfoGiven = 0;
  int m_nArrowW;
  int m_nArrowH;
  int m_nDefArrowW;
  int m_nDefArrowH;
  int m_nButtonStyle = 0;
  int m_nHot = -1;
  UINT_PTR m_nHoverTimer = 0;
  CUIColor m_colors[3][8];
};

// A window that owns a bar sees the presses on it by putting `hook` in
// place of the bar's own procedure (on) and giving it back (off). The owner
// is kept under `property` for the hook to find; *original keeps the bar's
// procedure, which a bar already hooked does not overwrite. 0 without a bar
// or a procedure of its own, else 1.
int SubclassScrollBar(HWND bar, int on, WNDPROC hook, const char* property, void* owner, WNDPROC* original);

#endif  // QUIB_UI_UI_SCROLL_BAR_H
