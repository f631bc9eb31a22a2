// Calls of the Win32 emulation that do not work yet (core library only):
// message boxes, the dialog units and other programs' icons.
//
// Each does nothing, touches none of its arguments and answers 0 (null).
#include "platform/win_api.h"

BOOL MessageBeep(UINT) { return 0; }
int MessageBox(HWND, LPCSTR, LPCSTR, UINT) { return 0; }

// dialogs
LONG GetDialogBaseUnits() { return 0; }

// icons of other programs' files
UINT ExtractIconExA(LPCSTR, int, HICON*, HICON*, UINT) { return 0; }

