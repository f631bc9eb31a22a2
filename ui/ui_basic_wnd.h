// CUIBasicWnd: a free-standing framed layout window. The user drags it by
// its caption area (panel id 15) and resizes it by its frame, both shown as
// an inverted outline and applied at the release, after which the window
// stays where the user put it ("fixed"); the close button (id 5) closes it;
// the contents area (id 34, an owner-draw panel) is drawn by the derived
// window; a scroll-bar panel of the tree can be shown and hidden.
#ifndef QUIB_UI_UI_BASIC_WND_H
#define QUIB_UI_UI_BASIC_WND_H

#include "ui/ui_layout_wnd.h"

class CUIScrollBar;

// Where a press went down: the caption, the close button, the contents,
// elsewhere (the frame).
enum { UIBW_AREA_CAPTION = 101, UIBW_AREA_CLOSE = 102, UIBW_AREA_CONTENTS = 103, UIBW_AREA_NONE = -1 };
// Panel ids the window looks for.
enum : DWORD { UIBW_ID_CLOSE = 5, UIBW_ID_CAPTION = 15, UIBW_ID_CONTENTS = 34 };
// Edges being dragged.
enum : DWORD { UIBW_EDGE_BOTTOM = 1, UIBW_EDGE_TOP = 2, UIBW_EDGE_RIGHT = 4, UIBW_EDGE_LEFT = 8 };
// The sizing cursor for the edges being dragged (a corner takes its
// diagonal); `otherwise` when no edge is.
int UISizeCursorForEdges(DWORD edges, int otherwise);
// One step of a resize by the mouse: the dragged edges of the frame move to
// the point, the frame staying at least `minimum` large; the north-south
// and the west-east cursors move only their pair of edges.
void UIPullFrameEdges(RECT* frame, DWORD edges, POINT to, SIZE minimum, int cursorId);
// The edges a screen point on the sizing band of the window rectangle
// `window` pulls (0 off the band: inside or outside the window), and how
// far inside each pulled edge's frame line it lies (0 for an edge not
// pulled). The rectangle's right and bottom lines lie outside the window
// unless `farLinesIn`.
DWORD UIFrameEdgesAt(const RECT& window, POINT point, int* grabX, int* grabY, bool farLinesIn = false);
// How far inside the frame lines of `edges` (one of top and bottom, one of
// left and right) a screen point lies; 0 for an edge not in `edges`.
void UIFrameGrab(const RECT& window, DWORD edges, POINT point, int* grabX, int* grabY);
// One mouse move of a resize drag of the outline `frame`, whose edges
// were grabbed `grab` inside: the cursor is kept in its work area, and once
// the outline has moved a slip of two pixels from the press at `start`
// still leaves it alone; else the outline is pulled (inverted off and on
// again) no smaller than `minimum` and *moved set. Whether it was pulled.
// The cursor comes back kept in its work area.
bool UIDragSizeOutline(RECT* frame, DWORD edges, POINT grab, POINT start, SIZE minimum, int cursorId,
                       POINT* cursor, int* moved);
// Shows the cursor of that id: the system's, else the module's own.
void UIShowCursorById(HINSTANCE instance, int id);

class CUIBasicWnd : public CUILayoutWnd {
 public:
  CUIBasicWnd() = default;
  ~CUIBasicWnd() override;

  // Any exception of a handler answers 0.
  BOOL WinProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetVertical(int vertical) override;
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) override;
  BOOL SetWindowPos(HWND insertAfter, POINT point, int cx, int cy, UINT flags) override;
  BOOL InvalidateRect(const RECT* rect, BOOL erase) override;
  int OnCreate(UINT wParam, LPARAM lParam) override;
  int OnPaint(UINT wParam, LPARAM lParam) override;
  using CUILayoutWnd::OnPaint;
  int OnSize(UINT wParam, LPARAM lParam) override;
  int OnSetCursor(UINT wParam, LPARAM lParam) override;
  int OnMouseMove(UINT wParam, LPARAM lParam) override;
  int OnLButtonUp(UINT wParam, LPARAM lParam) override;
  int OnMove(UINT wParam, LPARAM lParam) override;
  int OnShowWindow(UINT wParam, LPARAM lParam) override;
  int OnNotify(UINT wParam, LPARAM lParam) override;
  int OnVScroll(UINT wParam, LPARAM lParam) override;
  int OnHScroll(UINT wParam, LPARAM lParam) override;
  int OnDestroy(UINT wParam, LPARAM lParam) override;

  virtual int Init();
  virtual int Close(int reason);
  virtual int OnDrawItem(UINT wParam, LPARAM lParam);
  virtual int OnMeasureItem(UINT wParam, LPARAM lParam);
  virtual int OnLButtonDown(UINT wParam, LPARAM lParam);
  virtual int OnSysColorChanged(UINT wParam, LPARAM lParam);
  // The smallest window the user may make: 200 x 100 around the contents
  // (100 x 200 vertical) plus the tree's margins around it.
  virtual int GetMinWindowSize(SIZE* size);
  virtual int OnScroll(UINT code, UINT position);
  virtual int drawContents(HDC dc, const RECT* rect);
  virtual int drawBackground(HDC dc, const RECT* rect);
  virtual int adjustWindowSize(SIZE* size);

  int GetContentsRect(RECT* rect);
  int getRectCloseBtn(RECT* rect);
  int getRectCaptionArea(RECT* rect);
  // The area under a screen point.
  int getMousePosFromPt(POINT& point);
  void updateCursor(POINT point);
  int ShowScrollBar(int show, int redraw);
  int IsScrollBarVisible();
  int IsWindowFixed() const { return m_bFixed; }
  int moveWindow(int x, int y, int cx, int cy, int repaint);
  int moveWindow(const RECT* rect, int repaint);
  // Nothing (0) once the user placed the window.
  int MoveWindow(int x, int y, int cx, int cy, int repaint);
  int MoveWindow(POINT point, int cx, int cy, int repaint);
  int MoveWindow(const RECT* rect, int repaint);
  int getWindowContentsMargin(int& left, int& top, int& right, int& bottom);
  int GetCursorID() const { return m_nCursorID; }
  DWORD GetSizeEdges() const { return m_nSizeEdges; }
  const RECT& GetTrackRect() const { return m_rcTrack; }

 protected:
  // The inverted outline, drawn or taken away.
  void Outline();
  void DropBackground();

  CUIScrollBar* m_pScrollBarPanel = nullptr;
  int m_nPressArea = 0;
  POINT m_ptPress{};
  POINT m_ptMouse{};
  RECT m_rcTrack{};
  int m_nGrabX = 0;
  int m_nGrabY = 0;
  int m_bMoved = 0;
  DWORD m_dwBasicExtra1 = 0;
  int m_bSizing = 0;
  DWORD m_dwBasicExtra2 = 0;
  DWORD m_dwBasicExtra3 = 0;
  DWORD m_nSizeEdges = 0;
  int m_nCursorID = 32512;
  HBITMAP m_hBkBitmap = nullptr;
  DWORD m_dwBasicExtra4 = 0;
  POINT m_ptFixed{};
  int m_bFixed = 0;
  int m_bAnchorRight = 1;

 private:
  bool m_bOutlineShown = false;
};

#endif  // QUIB_UI_UI_BASIC_WND_H
