// Calls of the Win32 emulation that do not work yet (core library only):
// message boxes, dialogs and other programs' icons.
//
// Each does nothing, touches none of its arguments and answers 0 (null).
#include "platform/win_api.h"

BOOL MessageBeep(UINT) { return 0; }
int MessageBox(HWND, LPCSTR, LPCSTR, UINT) { return 0; }

// dialogs
LONG GetDialogBaseUnits() { return 0; }
BOOL CheckDlgButton(HWND, int, UINT) { return 0; }
INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) { return 0; }
HWND GetDlgItem(HWND, int) { return nullptr; }
BOOL SetDlgItemTextA(HWND, int, LPCSTR) { return 0; }
BOOL EndDialog(HWND, INT_PTR) { return 0; }
UINT IsDlgButtonChecked(HWND, int) { return 0; }

// icons of other programs' files
UINT ExtractIconExA(LPCSTR, int, HICON*, HICON*, UINT) { return 0; }

