// The placement services of the user-interface windows: the screen areas a
// window may use, keeping a window on a monitor, the application's caret,
// and raising a window without taking the focus.
#ifndef QUIB_UI_UI_PLACEMENT_H
#define QUIB_UI_UI_PLACEMENT_H

#include "platform/win_define.h"
#include "shell/ui_services.h"

// The whole virtual screen (system metrics 76 to 79).
void GetWorkArea(RECT* area);
// The primary monitor's work area, or the primary screen when it cannot be
// read (answering 0 then).
BOOL GetWorkArea2(RECT* area);
// The work area of the monitor nearest the point.
void GetWorkAreaFromPoint(RECT* area, POINT point);
// Moves the rectangle, keeping its size, into the work area of the monitor
// nearest it, then cuts its right and bottom to that area; the new bottom.
int ClipRectToMonitor(RECT* rect);
// Moves the rectangle into the virtual screen (shrinking it to the screen
// when larger) and then, over several monitors, corner by corner into the
// work area of the monitor nearest each corner; on one monitor as
// ClipRectToMonitor.
void ClipWorkArea(RECT* rect);
// rect moved onto the work area of the monitor nearest it (bottom, right,
// top, left in turn), with shrink also cut to that area's size.
void ClipToMonitor(const RECT& rect, RECT* out, int shrink);
// Raises a window without activating it; a hidden window stays hidden.
BOOL SetWindowPosTop(HWND window);
// 1 when the input context's font is rotated for vertical text.
int IsVerticalFontContext(HIMC context);
// The caret as the application reports it for the first character of the
// composition: a line-high one-pixel rectangle (left of the point for a
// vertical context); 1 when the application answered.
int getCaretRectOnImeRequest(HIMC context, RECT* rect);
// The application's caret in screen coordinates, 3 pixels larger on each
// side; 0 when there is none or it lies outside the context's window.
int GetCaretRect(HWND uiWindow, RECT* rect);
// Moves the caret tip off the tips, windows and composition beside the
// caret and then the explanation and association tips (ui/tip_place.cpp).
struct _tagUIEXTRA;
void ControlCaretPosWindow(HWND uiWindow, _tagUIEXTRA* block, DWORD flags);
// Keeps the status window's top-left corner in the context (when one is
// given); 0 without a window.
class CUIWnd;
struct INPUTCONTEXT;
int SetStatusWindowPosToContext(CUIWnd* window, INPUTCONTEXT* context);
// 1 when the block's first composition line window or its default
// composition window lives.
int IsEnableCompWnd(const _tagUIEXTRA* block);
// Where the mode tip at the caret is anchored; non-zero on success.
int GetModeTipDispPos(HWND uiWindow, RECT* rect);
// The function button under the mouse in the status window or the guide,
// else the mouse point alone (then no menu is adjusted to a button).
void GetButtonRect(RECT* rect, _tagUIEXTRA* block);
// (ChangeStatusWindowPosForce is declared with the UI services.)
// Keeps the input method's own windows stacked: the guide, the status
// window and the candidate window on top, in that order.
void RePosWindowZorder(_tagUIEXTRA* block);
// When any of the side windows is up, raises them and then the palettes.
void ControlZOrder(_tagUIEXTRA* block);

#endif  // QUIB_UI_UI_PLACEMENT_H
