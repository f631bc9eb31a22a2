// The library's two small modal dialogs: whether this input method becomes
// the system's default keyboard layout, and the first-use notice about the
// palette stored in the notification area. Their templates are written in
// code (there are no resource files here) and made known to the window
// layer before each run.
#ifndef QUIB_UI_LIBRARY_DIALOGS_H
#define QUIB_UI_LIBRARY_DIALOGS_H

#include "common/win_type.h"
#include "platform/win_define.h"

// Control ids both templates use: the "do not show again" box, and the
// place beside which the tray dialog shows the icon it speaks of.
constexpr int kDialogDontAskBox = 1001;
constexpr int kDialogTrayIconPlace = 1005;

// Runs the default-IME question over the owner: 1 when the dialog ran, 0
// (after a beep) when it could not be made.
int OpenDefIMEDialog(HINSTANCE instance, HWND owner);
INT_PTR DefIMEDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the tray notice with its top-left corner at the point (kept on the
// work area): 1 when it was confirmed (the tray mode is then recorded in
// the user's settings) or when the owner is not a window, else 0.
int OpenTrayCheckDialog(HINSTANCE instance, HWND owner, POINT* pt);
INT_PTR TrayCheckDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif  // QUIB_UI_LIBRARY_DIALOGS_H
