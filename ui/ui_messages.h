// The private messages of the user-interface window: what the palettes,
// menus, tips and timers of the interface ask of it.
#ifndef QUIB_UI_UI_MESSAGES_H
#define QUIB_UI_UI_MESSAGES_H

#include "common/win_type.h"
#include "platform/win_define.h"

// The menu state the messages keep: a palette's popup menu is open, the
// menu being opened is the function-key guide's, and where the command of
// the menu being run comes from.
extern int bMenufl;
extern int bFuncMenu;
extern int bFuncSubMenu;
extern int bMenuFuncEvent;
// Where a sub-menu opened by message 1128 goes, and whether it may be moved
// to stay on the screen.
extern RECT tmpRect;
extern int bSubMenuAdjust;

// Handles a private message of the window; false for a message that takes
// the default path.
bool UIPrivateMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

#endif  // QUIB_UI_UI_MESSAGES_H
