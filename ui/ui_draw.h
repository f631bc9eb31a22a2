// Drawing helpers of the user interface: button faces, frames,
// gradations, the marks drawn from the library's bitmaps, triangles and
// scroll-bar bitmaps, and the placement of windows on the screen. They keep
// no state; every object they select is restored and every object they
// make is deleted, except the bitmaps they return (the caller's).
//
// Button-face states: 0 normal, 1 pressed, 2 hot, 3 fixed (a toggle that
// is on); state 4 draws like 0. Colours are 0x00BBGGRR; 0xFFFFFFFF is no
// colour.
#ifndef QUIB_UI_UI_DRAW_H
#define QUIB_UI_UI_DRAW_H

#include "common/win_type.h"
#include "platform/win_define.h"

constexpr COLORREF kNoUIColor = 0xFFFFFFFF;

// ---------------------------------------------------------------------------
// Faces and frames (ui_draw_face.cpp).

// colour1 at the top (mode 1) or the left (mode 0) to colour2; a solid fill
// when the two are equal.
BOOL DrawGradation(HDC dc, COLORREF colour1, COLORREF colour2, int mode, const RECT* rect);
void DrawGradButton(HDC dc, const RECT* rect, int state);
void DrawFlatButton(HDC dc, const RECT* rect, int state);
void DrawWindowFrame(HDC dc, const RECT* rect);
// A rectangle from (left, top) to (right + 1, bottom + 1): the frame pen and
// a fill (no fill for kNoUIColor); nothing when both are kNoUIColor.
void DrawRect2(HDC dc, COLORREF fill, COLORREF frame, const RECT* rect);
// With different colours, a one-pixel frame on the rectangle shrunk by one
// on the right and bottom, and the fill inside that frame; with equal ones
// a fill of the whole rectangle.
void DrawRect(HDC dc, COLORREF fill, COLORREF frame, const RECT* rect);
// Mode 0x10000: the rectangle copied from the source at (sourceX, sourceY),
// or filled with the brush without a source; mode 0x20000: the halftone in
// the button-face and button-highlight colours. 0 for a null dc.
int PaintUIFace(HDC dc, DWORD style, DWORD mode, const RECT* rect, HBRUSH brush, HDC source, int sourceX,
                int sourceY);
void Draw3DHalftonBrush(HDC dc, const RECT* rect);
int PaintUICaption(HDC dc, HDC target, const RECT* rect);
// The drag outline of a moved or sized window, inverted on the screen:
// drawing it twice removes it.
void DrawUIBorder(const RECT* rect);
// The frame lines of a raised or pressed rectangle. Side bits leave out
// sides (1 left, 2 top, 4 right, 8 bottom); corner bit 2 joins the top
// and right sides one pixel further, bit 1 lengthens the bottom to the
// left. DrawUIFrame draws every side with the dark pen and no outer lines.
// A mask dc receives the whole outline in black. 1.
int DrawUIFrame2(HDC dc, DWORD style, int pushed, int left, int top, int right, int bottom, HPEN light,
                 HPEN dark, HPEN outer, int corners, int sides, HDC mask);
int DrawUIFrame(HDC dc, DWORD style, int pushed, int left, int top, int right, int bottom, HPEN light,
                HPEN dark, HPEN outer, int corners, int sides, HDC mask);
void DrawButtonFrame1(HDC dc, const RECT* rect, int pushed);
void DrawButtonFrame2(HDC dc, const RECT* rect, int pushed);
void DrawButtonFrame3(HDC dc, const RECT* rect, int pushed);
void DrawButtonFrame4(HDC dc, const RECT* rect, int pushed);
// A separator line in the button-shadow colour.
void DrawKugiriLine(HDC dc, POINT point, int length, int vertical, int reserved);
// The 8 x 8 checkerboard as a pattern brush; the caller deletes it.
HBRUSH GetHalftoneBrush();

// ---------------------------------------------------------------------------
// Marks, buttons, triangles (ui_draw_mark.cpp). A mark is a strip of two
// square cells of the library's bitmaps, mask then image, centred in the
// rectangle; the "_f" bitmap for states other than 0 and 4. Each answers 0
// when its bitmap cannot be loaded.

BOOL DrawCloseBitmap(HDC dc, const RECT* rect, int state);
BOOL DrawFixedBitmap(HDC dc, const RECT* rect, int state);
BOOL DrawExpandBitmap(HDC dc, const RECT* rect, int state);
BOOL DrawSpellAaBitmap(HDC dc, const RECT* rect, int state);
BOOL DrawMenuBitmap(HDC dc, const RECT* rect, int state);
// Kind 0 the homonym switch, 1 the other switch, 2 and 3 the comment
// scroll; other kinds draw nothing.
BOOL DrawSwitchBitmap(HDC dc, const RECT* rect, int kind, int state);
void DrawCloseButton(HDC dc, const RECT* rect, int pressed, int hot);
void DrawFixedButton(HDC dc, int fixed, const RECT* rect, int pressed, int hot);
void DrawMenuButton(HDC dc, const RECT* rect, int pressed, int hot, int flat);
// A button whose right quarter is a drop-down part; inversion 1 inverts
// it whole, 2 the drop-down part.
void DrawSortButton(HDC dc, int pressed, const RECT* rect, int inversion, int kind);
void DrawExpandButton(HDC dc, int reserved, const RECT* rect, int inverted);
// A double chevron: vertical type 1 up, 2 down; horizontal 1 right, 2 left.
void DrawTriAngleBitmap(HDC dc, int x, int y, int size, int type, int vertical, COLORREF colour);
// One triangle: type 0 up, 1 down, 2 left, 3 right.
void DrawSingleTriAngleBitmap(HDC dc, int x, int y, int width, int height, int type, COLORREF colour);
// The sub-menu mark, pointing right.
void DrawTriAngleMenuMark(HDC dc, int x, int y, int size, int enabled);
// A new width x height bitmap of a scroll-bar arrow (type 0 up, 1 down, 2
// left, 3 right; kNoUIColor draws it disabled).
HBITMAP CreateScrollBarBitmap(HDC dc, int width, int height, int type, COLORREF colour);

// ---------------------------------------------------------------------------
// Placement and small services (ui_draw_place.cpp).

// Keeps a window of the size inside the virtual screen, then on one monitor.
void AdjustWindowPos(POINT* position, SIZE size);
// The same inside the work area of the monitor nearest `reference`.
void AdjustWindowPosAt(POINT* position, SIZE size, POINT reference);
// The same for a window of which the top `visibleHeight` rows and the
// left or right part must stay visible.
void AdjustWindowPos2(POINT* position, SIZE size, int visibleHeight, int leftWidth, int rightWidth);
// Centres the window in the work area of the monitor under its centre, its
// left edge on a multiple of 8.
void moveWindowCenter(HWND window);
// 1 when a click at `time` and `point` makes a double click with the one
// before it.
int IsDblclkFromTimePt(DWORD time, DWORD previousTime, POINT point, POINT previousPoint);
// The first visible top-level window without an owner that has a title.
HWND GetActiveWindowUILIB();
// The centre of the notification area: 1, or 0 when there is none.
int FindTrayIconPos(POINT* point);
// The sizing cursor of a frame edge (1 to 8), else the arrow.
void CallSetCursor(int code);
void ConvLogFontWtoA(LOGFONTA* narrow, const LOGFONTW* wide);
// Refreshes the per-profile block's colour table from the system colours
// its entries follow.
void UpdateSystemColor();
// The local server of the sibling component's programmatic id: 1 when its
// class was found in the registry, else 0 (no registry table: always 0).
int GetZorvetAppPath(const char* progId, char* path, int size);
void InitSystemForCaretTip();

#endif  // QUIB_UI_UI_DRAW_H
