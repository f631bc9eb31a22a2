// Window, message, timer, drawing, font, menu, dialog, cursor, keyboard,
// display, resource and clipboard calls of the Win32 emulation that do not
// work yet (core library only: the dictionary engine calls none of them).
//
// Each does nothing, touches none of its arguments and answers 0 (null).
#include "platform/win_api.h"

// Regions are never made, so combining them fails.
int CombineRgn(HRGN, HRGN, HRGN, int) { return -1; }
// windows
BOOL UpdateWindow(HWND) { return 0; }
LONG_PTR GetWindowLongA(HWND, int) { return 0; }
BOOL GetClientRect(HWND, LPRECT) { return 0; }
BOOL InvalidateRect(HWND, const RECT*, BOOL) { return 0; }
BOOL GetWindowRect(HWND, LPRECT) { return 0; }
BOOL ShowWindow(HWND, int) { return 0; }
BOOL IsWindowVisible(HWND) { return 0; }
BOOL MoveWindow(HWND, int, int, int, int, BOOL) { return 0; }
BOOL SetWindowPos(HWND, HWND, int, int, int, int, UINT) { return 0; }
LONG_PTR SetWindowLongA(HWND, int, LONG_PTR) { return 0; }
BOOL DestroyWindow(HWND) { return 0; }
BOOL IsWindow(HWND) { return 0; }
HDC GetWindowDC(HWND) { return nullptr; }
int SetWindowRgn(HWND, HRGN, BOOL) { return 0; }
BOOL ShowWindowAsync(HWND, int) { return 0; }
BOOL AdjustWindowRectEx(LPRECT, DWORD, BOOL, DWORD) { return 0; }
BOOL UnhookWindowsHookEx(HHOOK) { return 0; }
HWND GetDesktopWindow() { return nullptr; }
DWORD GetWindowThreadProcessId(HWND, LPDWORD) { return 0; }
HWND GetForegroundWindow() { return nullptr; }
HWND FindWindowA(LPCSTR, LPCSTR) { return nullptr; }
BOOL BringWindowToTop(HWND) { return 0; }
LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }
HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                     LPVOID) {
  return nullptr;
}
BOOL ScreenToClient(HWND, LPPOINT) { return 0; }
UINT RegisterWindowMessage(LPCSTR) { return 0; }
WORD GetWindowWord(HWND, int) { return 0; }
BOOL SetForegroundWindow(HWND) { return 0; }
HWND GetTopWindow(HWND) { return nullptr; }
HWND GetWindow(HWND, UINT) { return nullptr; }
HWND FindWindowExA(HWND, HWND, LPCSTR, LPCSTR) { return nullptr; }
HHOOK SetWindowsHookExA(int, HOOKPROC, HINSTANCE, DWORD) { return nullptr; }
HWND GetLastActivePopup(HWND) { return nullptr; }
HWND GetFocus() { return nullptr; }
BOOL ClientToScreen(HWND, LPPOINT) { return 0; }
BOOL ReleaseCapture() { return 0; }
HWND SetCapture(HWND) { return nullptr; }
HWND GetParent(HWND) { return nullptr; }
DWORD SetClassLongA(HWND, int, LONG_PTR) { return 0; }
BOOL UnregisterClassA(LPCSTR, HINSTANCE) { return 0; }
ATOM RegisterClassExA(const WNDCLASSEXA*) { return 0; }
BOOL GetClassInfoA(HINSTANCE, LPCSTR, LPWNDCLASSA) { return 0; }
HWND WindowFromPoint(POINT) { return nullptr; }
HWND GetCapture() { return nullptr; }
HWND SetFocus(HWND) { return nullptr; }
LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }
BOOL SetPropA(HWND, LPCSTR, HANDLE) { return 0; }
HANDLE GetPropA(HWND, LPCSTR) { return nullptr; }
HANDLE RemovePropA(HWND, LPCSTR) { return nullptr; }
LRESULT CallWindowProcA(WNDPROC, HWND, UINT, WPARAM, LPARAM) { return 0; }

// window messages
BOOL PostMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }
LRESULT SendMessageA(HWND, UINT, WPARAM, LPARAM) { return 0; }
LRESULT SendMessageTimeoutA(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR) { return 0; }
BOOL TranslateMessage(const MSG*) { return 0; }
BOOL MessageBeep(UINT) { return 0; }
int MessageBox(HWND, LPCSTR, LPCSTR, UINT) { return 0; }
LRESULT DispatchMessageA(const MSG*) { return 0; }
BOOL PeekMessageA(LPMSG, HWND, UINT, UINT, UINT) { return 0; }

// window timers
UINT_PTR SetTimer(HWND, unsigned int, UINT, TIMERPROC) { return 0; }
UINT_PTR SetTimer(HWND, unsigned long, UINT, TIMERPROC) { return 0; }
BOOL KillTimer(HWND, UINT_PTR) { return 0; }

// drawing
int ReleaseDC(HWND, HDC) { return 0; }
BOOL DeleteDC(HDC) { return 0; }
BOOL DeleteObject(HGDIOBJ) { return 0; }
HDC GetDC(HWND) { return nullptr; }
HGDIOBJ GetStockObject(int) { return nullptr; }
DWORD GetSysColor(int) { return 0; }
BOOL MoveToEx(HDC, int, int, LPPOINT) { return 0; }
HDC BeginPaint(HWND, LPPAINTSTRUCT) { return nullptr; }
BOOL EndPaint(HWND, const PAINTSTRUCT*) { return 0; }
HPEN CreatePen(int, int, COLORREF) { return nullptr; }
HDC CreateCompatibleDC(HDC) { return nullptr; }
BOOL LineTo(HDC, int, int) { return 0; }
HGDIOBJ SelectObject(HDC, HGDIOBJ) { return nullptr; }
BOOL DrawAnimatedRects(HWND, int, const RECT*, const RECT*) { return 0; }
int FillRect(HDC, const RECT*, HBRUSH) { return 0; }
BOOL DrawFocusRect(HDC, const RECT*) { return 0; }
BOOL Rectangle(HDC, int, int, int, int) { return 0; }
BOOL InvertRect(HDC, const RECT*) { return 0; }
BOOL PatBlt(HDC, int, int, int, int, DWORD) { return 0; }
BOOL BitBlt(HDC, int, int, int, int, HDC, int, int, DWORD) { return 0; }
int GetObject(HANDLE, int, LPVOID) { return 0; }
BOOL DrawIconEx(HDC, int, int, HICON, int, int, UINT, HBRUSH, UINT) { return 0; }
HBRUSH GetSysColorBrush(int) { return nullptr; }
BOOL DestroyIcon(HICON) { return 0; }
HBRUSH CreateSolidBrush(COLORREF) { return nullptr; }
BOOL DrawStateA(HDC, HBRUSH, DRAWSTATEPROC, LPARAM, WPARAM, int, int, int, int, UINT) { return 0; }
HICON CreateIconIndirect(PICONINFO) { return nullptr; }
HANDLE CopyImage(HANDLE, UINT, int, int, UINT) { return nullptr; }
HBITMAP CreateCompatibleBitmap(HDC, int, int) { return nullptr; }
BOOL EndPath(HDC) { return 0; }
BOOL PolyPolyline(HDC, const POINT*, const DWORD*, DWORD) { return 0; }
int GetDIBits(HDC, HBITMAP, UINT, UINT, LPVOID, LPBITMAPINFO, UINT) { return 0; }
BOOL BeginPath(HDC) { return 0; }
HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER*, DWORD, const void*, const BITMAPINFO*, UINT) {
  return nullptr;
}
BOOL Polygon(HDC, const POINT*, int) { return 0; }
int SetPolyFillMode(HDC, int) { return 0; }
HDC CreateDCA(LPCSTR, LPCSTR, LPCSTR, const DEVMODEA*) { return nullptr; }
HBRUSH CreatePatternBrush(HBITMAP) { return nullptr; }
HBITMAP CreateBitmap(int, int, UINT, UINT, const void*) { return nullptr; }
int GetDeviceCaps(HDC, int) { return 0; }
int SetStretchBltMode(HDC, int) { return 0; }
BOOL StretchBlt(HDC, int, int, int, int, HDC, int, int, int, int, DWORD) { return 0; }
COLORREF SetPixel(HDC, int, int, COLORREF) { return 0; }
HDC CreateICA(LPCSTR, LPCSTR, LPCSTR, const DEVMODEA*) { return nullptr; }
BOOL GetIconInfo(HICON, PICONINFO) { return 0; }
BOOL DrawIcon(HDC, int, int, HICON) { return 0; }
BOOL DrawFrameControl(HDC, LPRECT, UINT, UINT) { return 0; }
HGDIOBJ GetCurrentObject(HDC, UINT) { return nullptr; }
BOOL RestoreDC(HDC, int) { return 0; }
int SaveDC(HDC) { return 0; }
BOOL DrawCaption(HWND, HDC, const RECT*, UINT) { return 0; }
BOOL FrameRgn(HDC, HRGN, HBRUSH, int, int) { return 0; }
BOOL GradientFill(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG) { return 0; }
int SelectClipRgn(HDC, HRGN) { return 0; }
BOOL DrawEdge(HDC, LPRECT, UINT, UINT) { return 0; }

// text and fonts
int EnumFontFamiliesA(HDC, LPCSTR, FONTENUMPROCA, LPARAM) { return 0; }
extern "C" int EnumFontFamiliesExA(HDC, LPLOGFONTA, FONTENUMPROCA, LPARAM, DWORD) { return 0; }
BOOL GetTextMetricsA(HDC, LPTEXTMETRICA) { return 0; }
HFONT CreateFontIndirectA(const LOGFONTA*) { return nullptr; }
COLORREF SetTextColor(HDC, COLORREF) { return 0; }
COLORREF GetTextColor(HDC) { return 0; }
UINT SetTextAlign(HDC, UINT) { return 0; }
BOOL TranslateCharsetInfo(DWORD*, LPCHARSETINFO, DWORD) { return 0; }
BOOL ExtTextOutA(HDC, int, int, UINT, const RECT*, LPCSTR, UINT, const INT*) { return 0; }
BOOL ExtTextOutW(HDC, int, int, UINT, const RECT*, LPCWSTR, UINT, const INT*) { return 0; }
BOOL TextOutA(HDC, int, int, LPCSTR, int) { return 0; }
BOOL TextOutW(HDC, int, int, LPCWSTR, int) { return 0; }
BOOL GetTextExtentPoint32A(HDC, LPCSTR, int, LPSIZE) { return 0; }
BOOL GetTextExtentPoint32W(HDC, LPCWSTR, int, LPSIZE) { return 0; }
BOOL GetTextExtentPointA(HDC, LPCSTR, int, LPSIZE) { return 0; }
BOOL GetTextExtentPointW(HDC, LPCWSTR, int, LPSIZE) { return 0; }
int SetBkMode(HDC, int) { return 0; }
COLORREF SetBkColor(HDC, COLORREF) { return 0; }
COLORREF GetBkColor(HDC) { return 0; }
int DrawTextA(HDC, LPCSTR, int, LPRECT, UINT) { return 0; }
int DrawTextExA(HDC, LPSTR, int, LPRECT, UINT, LPDRAWTEXTPARAMS) { return 0; }

// rectangles and regions
BOOL UnionRect(LPRECT, const RECT*, const RECT*) { return 0; }
BOOL PtInRect(const RECT*, POINT) { return 0; }
BOOL IsRectEmpty(const RECT*) { return 0; }
BOOL SetRect(LPRECT, int, int, int, int) { return 0; }
BOOL InflateRect(LPRECT, int, int) { return 0; }
BOOL OffsetRect(LPRECT, int, int) { return 0; }
BOOL SetRectEmpty(LPRECT) { return 0; }
BOOL EqualRect(const RECT*, const RECT*) { return 0; }
BOOL IntersectRect(LPRECT, const RECT*, const RECT*) { return 0; }
BOOL CopyRect(LPRECT, const RECT*) { return 0; }
HRGN PathToRegion(HDC) { return nullptr; }
HRGN CreateRectRgnIndirect(const RECT*) { return nullptr; }
HRGN CreateRectRgn(int, int, int, int) { return nullptr; }

// menus
BOOL DestroyMenu(HMENU) { return 0; }
BOOL CheckMenuRadioItem(HMENU, UINT, UINT, UINT, UINT) { return 0; }
BOOL SetMenuItemBitmaps(HMENU, UINT, UINT, HBITMAP, HBITMAP) { return 0; }
BOOL AppendMenuA(HMENU, UINT, UINT_PTR, LPCSTR) { return 0; }
HMENU CreatePopupMenu() { return nullptr; }
LONG GetMenuCheckMarkDimensions() { return 0; }
BOOL TrackPopupMenu(HMENU, UINT, int, int, int, HWND, const RECT*) { return 0; }
BOOL RemoveMenu(HMENU, UINT, UINT) { return 0; }
HMENU GetSystemMenu(HWND, BOOL) { return nullptr; }

// dialogs
LONG GetDialogBaseUnits() { return 0; }
BOOL CheckDlgButton(HWND, int, UINT) { return 0; }
INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) { return 0; }
HWND GetDlgItem(HWND, int) { return nullptr; }
BOOL SetDlgItemTextA(HWND, int, LPCSTR) { return 0; }
BOOL EndDialog(HWND, INT_PTR) { return 0; }
UINT IsDlgButtonChecked(HWND, int) { return 0; }

// cursor and caret
BOOL ClipCursor(const RECT*) { return 0; }
int ShowCursor(BOOL) { return 0; }
HCURSOR SetCursor(HCURSOR) { return nullptr; }
BOOL GetCursorPos(LPPOINT) { return 0; }
BOOL SetCursorPos(int, int) { return 0; }
UINT GetDoubleClickTime() { return 0; }
BOOL GetCaretPos(LPPOINT) { return 0; }

// keyboard
BOOL SetKeyboardState(LPBYTE) { return 0; }
BOOL GetKeyboardState(PBYTE) { return 0; }
HKL GetKeyboardLayout(DWORD) { return nullptr; }
int GetKeyboardLayoutList(int, HKL*) { return 0; }
UINT MapVirtualKey(UINT, UINT) { return 0; }
SHORT VkKeyScanA(CHAR) { return 0; }
int ToAscii(UINT, UINT, const BYTE*, LPWORD, UINT) { return 0; }
SHORT GetKeyState(int) { return 0; }
int GetKeyboardType(int) { return 0; }
SHORT GetAsyncKeyState(int) { return 0; }
UINT SendInput(UINT, LPINPUT, int) { return 0; }
void keybd_event(BYTE, BYTE, DWORD, ULONG_PTR) {}

// display
HMONITOR MonitorFromRect(LPCRECT, DWORD) { return nullptr; }
HMONITOR MonitorFromPoint(POINT, DWORD) { return nullptr; }
BOOL GetMonitorInfoA(HMONITOR, LPMONITORINFO) { return 0; }
BOOL SystemParametersInfo(UINT, UINT, PVOID, UINT) { return 0; }
int GetSystemMetrics(int) { return 0; }

// resources
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) { return nullptr; }
int LoadString(HINSTANCE, UINT, LPSTR, int) { return 0; }
HBITMAP LoadBitmapA(HINSTANCE, LPCSTR) { return nullptr; }
UINT ExtractIconExA(LPCSTR, int, HICON*, HICON*, UINT) { return 0; }
HICON LoadIconA(HINSTANCE, LPCSTR) { return nullptr; }
HANDLE LoadImageA(HINSTANCE, LPCSTR, UINT, int, int, UINT) { return nullptr; }
HRSRC FindResourceA(HMODULE, LPCSTR, LPCSTR) { return nullptr; }
HGLOBAL LoadResource(HMODULE, HRSRC) { return nullptr; }
LPVOID LockResource(HGLOBAL) { return nullptr; }

// clipboard
BOOL OpenClipboard(HWND) { return 0; }
BOOL CloseClipboard() { return 0; }
BOOL EmptyClipboard() { return 0; }
HANDLE GetClipboardData(UINT) { return nullptr; }
HANDLE SetClipboardData(UINT, HANDLE) { return nullptr; }
UINT RegisterClipboardFormatA(LPCSTR) { return 0; }
