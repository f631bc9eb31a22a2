// Screen areas of the palette windows' placement, which the drawing
// helpers' placement functions use.
//
// Stand-ins until the placement services of the status and palette
// windows are built; each already answers by the rule those services
// follow, over the monitors the window layer reports.
#ifndef QUIB_UI_UI_PLACEMENT_H
#define QUIB_UI_UI_PLACEMENT_H

#include "platform/win_define.h"

// The whole virtual screen (system metrics 76 to 79).
void GetWorkArea(RECT* area);
// The work area of the monitor nearest the point.
void GetWorkAreaFromPoint(RECT* area, POINT point);
// Moves the rectangle, keeping its size, into the work area of the monitor
// nearest it, then cuts its right and bottom to that area; the new bottom.
int ClipRectToMonitor(RECT* rect);
// Moves the rectangle into the work area of the monitor nearest it,
// keeping its size where it fits and shrinking it where it is larger.
void ClipWorkArea(RECT* rect);
// Re-places the windows that follow the caret or the candidate window:
// none of them is built, so nothing moves.
struct _tagUIEXTRA;
void ControlCaretPosWindow(HWND uiWindow, _tagUIEXTRA* block, DWORD flags);

#endif  // QUIB_UI_UI_PLACEMENT_H
