// The property and word-registration dialogs, which live in modules of
// the product outside the system. A module is loaded only by its full path
// in the product folder, never by a bare name that the loader would look
// for elsewhere; on this platform no such module exists, and the dialogs
// are not shown.
#ifndef QUIB_SHELL_QUIB_DIALOG_H
#define QUIB_SHELL_QUIB_DIALOG_H

#include "common/win_type.h"

// The dialog's result, 0 when it is not shown: refused in the log-on
// process, while it is open, in the organiser and in a spreadsheet on NT.
// *page (may be null) gives the page to show and receives the last one.
int PropertyDialog(HWND window, LPARAM argument, HIMC inputContext, unsigned long* page);
// Whether the property dialog is open (the kana lock is then left alone).
bool IsPropertyDialogOpen();
// Non-zero while the word-registration dialog is open (from the call into
// its module until that call returns); a second request is refused then,
// and the engine's registration request and the conjecture tip hold back.
extern int fRegWordDlgOpened;
// The dialog's result, 0 when it is not shown; *out receives its result
// word.
int RegWordDialog(HWND window, HIMC inputContext, const WCHAR* notation, const char* reading,
                  int readingGiven, unsigned long* out, int a, int b);
// Registers the window's selected text; 1 while waiting for the clipboard.
int RegSelectedWord(HWND window, HIMC inputContext);
void RegWordTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
// Registers a word of that reading (reading code).
int RegWordWithReading(HWND window, HIMC inputContext, const char* reading, unsigned long* out,
                       int a);

#endif  // QUIB_SHELL_QUIB_DIALOG_H
