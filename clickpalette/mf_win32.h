// Free functions with the names, arguments and numbers of the Windows API,
// on GTK widgets: a widget stands for a window, and the window object
// behind it is found with CWnd::FromHandle.
#pragma once

#include <gtk/gtk.h>

#include "clickpalette/ck_types.h"

// Offers Windows-style calls that take a GtkWidget where Windows takes a window handle. Most of
// the window calls go through the CWnd object behind the widget, so a widget without one gets 0 or
// null from them. The structures are only declared here; a caller that fills in a RECT or POINT
// also needs mf_mfc.h.
struct RECT;
struct POINT;

// One value from each group can be combined: the lowest hex digit picks the buttons, the next the
// picture, the third the default button. MB_YESNO | MB_ICONQUESTION is 0x24.
enum : UINT {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONHAND = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONASTERISK = 0x40,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
};

// The id of the button that ended the box (1 OK ... 7 No).
int MessageBox(GtkWidget* widget, const char* text, const char* caption, UINT style);

GtkWidget* GetDlgItem(GtkWidget* widget, int id);
// Command 0 hides and 5 shows; others have no effect.
BOOL ShowWindow(GtkWidget* widget, int command);
BOOL EnableWindow(GtkWidget* widget, BOOL enable);
BOOL SetWindowText(GtkWidget* widget, const char* text);
BOOL SetDlgItemText(GtkWidget* widget, int id, const char* text);
BOOL SetDlgItemTextW(GtkWidget* widget, int id, const WCHAR* text);
int GetDlgItemText(GtkWidget* widget, int id, char* buffer, int size);
int GetDlgItemTextW(GtkWidget* widget, int id, WCHAR* buffer, int count);
LRESULT SendDlgItemMessage(GtkWidget* widget, int id, UINT message, WPARAM first, LPARAM second);
LRESULT SendMessage(GtkWidget* widget, UINT message, WPARAM first, LPARAM second);
// Not deferred: the message is handled before the call returns.
BOOL PostMessage(GtkWidget* widget, UINT message, WPARAM first, LPARAM second);
BOOL EndDialog(GtkWidget* widget, int result);
BOOL CheckDlgButton(GtkWidget* widget, int id, UINT state);
BOOL KillTimer(GtkWidget* widget, UINT id);
int SetFocus(GtkWidget* widget);
int MV_XSetCursor(GtkWidget* widget, int cursor);
BOOL InvalidateRect(GtkWidget* widget, const RECT* rect, BOOL erase);
BOOL UpdateWindow(GtkWidget* widget);
BOOL ScreenToClient(GtkWidget* widget, POINT* point);

// The instance is ignored, because the strings come from the application object's table.
int LoadString(uintptr_t instance, UINT id, char* buffer, int size);
// Takes a string, or one character passed as the pointer value.
char* CharUpper(char* text);
char* CharLower(char* text);
UINT CharUpperBuff(char* buffer, UINT length);
UINT CharLowerBuff(char* buffer, UINT length);
// A positive result is the buffer size needed, terminator included.
short GetFileTitle(const char* path, char* buffer, unsigned short size);
UINT SetErrorMode(UINT mode);

int GetSystemMetrics(int index);
int GetKeyboardType(int which);
long GetDialogBaseUnits();
int LoadCursor(uintptr_t instance, uintptr_t name);
BOOL SystemParametersInfo(UINT action, UINT param, void* record, UINT flags);
int MulDiv(int a, int b, int c);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL IsRectEmpty(const RECT* rect);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL MV_SetCursorPos(const POINT* point);
BOOL GetCursorPos(POINT* point);
// Stores the state that GetAsyncKeyState reads.
void MV_SetAsyncKeyState(unsigned state);
short GetAsyncKeyState(int key);
BOOL MessageBeep(UINT type);
