// What the user-interface window offers its handlers over the aids that
// live in outside modules (the navigation window and the handwriting
// window) and the task-bar manager's call-back.
#ifndef QUIB_UI_UI_WINDOW_AIDS_H
#define QUIB_UI_UI_WINDOW_AIDS_H

#include "common/win_type.h"
#include "platform/win_define.h"

struct _tagUIEXTRA;

// The navigation window after the context's request (bNaviReopen of the
// private block: 0 close, 1 open, any other value turns it over by the
// context's wish); the wish is kept in the block, the context and the
// context's navigation area. keepPos goes to the opening.
void RequestQuibNavi(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int keepPos);
// The navigation window asked to close by the user.
void OnRequestCloseNavi(HWND uiWindow);
// Tells the navigation module of a change: 0 the status, 1 a function, 2
// the composition, 3 the shift keys, 4 the committed-string history.
void UpdateNavi(HWND uiWindow, int function, LPARAM argument);
// The same, later through the window's queue when the navigation's update
// delay setting says so (1 always, 2 inside the spreadsheet application).
void CallUpdateNavi(HWND uiWindow, int function, DWORD argument);

// The handwriting window opened or closed for the context (kind 2 the
// second form); user: the user asked, so the open state is remembered
// for the window, the context and every window.
void OpenTegakiWindowFace(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int open, int kind, int user);
// Whether the handwriting window was opened for any window (the common
// open state).
extern int bTegakiAllOpen;

// The task-bar manager's call-back to the tray icon's owner: notification
// 1 the guide's bar, other values the status window's bar changed; the
// palettes take their bars. 1, or 0 without a block.
LRESULT TaskBarCallBack(HWND uiWindow, WPARAM notification, LPARAM argument);

#endif  // QUIB_UI_UI_WINDOW_AIDS_H
