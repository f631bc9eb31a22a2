// The Win32 emulation layer.
//
// The input-method shell, the user interface and much of the engine are
// written against the Windows API. This layer supplies those calls under
// their Windows names and argument lists so that code builds and runs here.
// A part works: files over the host's file manager, registry calls over the
// host's registry table (winreg.h), module loading over the host table
// (cm_dlopen.h), code pages (winnls.h), movable memory, the string and
// time calls of the working section, profile files over their store, and
// in the core library the window layer (platform/core/win/: windows,
// menus, dialogs, the keyboard). Everything else is a stub that does nothing,
// touches none of its arguments and answers 0 (null), so that callers take
// their failure paths.
//
// Calls that reach files take trailing arguments Windows does not have: the
// host's file manager and often its flag. A file opened by path is named by
// the descriptor the file manager returned, carried in a HANDLE; -1
// (INVALID_HANDLE_VALUE) means failure. The layer keeps no last-error code.
//
// Both libraries carry their own copy of the layer (the window layer is the
// core's alone). None of it is exported.
#ifndef QUIB_PLATFORM_WIN_API_H
#define QUIB_PLATFORM_WIN_API_H

#include <cstdarg>
#include <cstddef>

#include "common/nsio.h"
#include "common/win_type.h"
#include "platform/cm_dlopen.h"
#include "platform/cm_functable.h"
#include "platform/cm_wcs.h"
#include "platform/win_define.h"

// ===========================================================================
// Working calls

// Files opened by path. The disposition keeps its Windows meaning:
// CREATE_NEW fails when the file exists, CREATE_ALWAYS creates or empties,
// OPEN_EXISTING never creates, OPEN_ALWAYS creates a missing file and
// TRUNCATE_EXISTING empties an existing one. Share mode, attributes and
// template are ignored. Without a manager every call fails at once.
HANDLE CreateFile(const char* path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security,
                  DWORD disposition, DWORD attributes, void* templateFile, NSIO_MNG* mng,
                  NSIO_FLAG flag);
// A short count is success; *read receives the count. 1 or 0.
BOOL ReadFile(void* file, void* buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped,
              NSIO_MNG* mng);
BOOL WriteFile(void* file, const void* buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped,
               NSIO_MNG* mng);
// The new position, or INVALID_SET_FILE_POINTER; the high word is ignored.
DWORD SetFilePointer(void* file, LONG offset, LONG* high, DWORD method, NSIO_MNG* mng);
// Cuts or extends the file to `length` bytes.
BOOL SetEndOfFile(void* file, DWORD length, NSIO_MNG* mng);
BOOL CloseFileHandle(void* file, NSIO_MNG* mng);
// FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_NORMAL for a regular file, 0 for
// any other kind, INVALID_FILE_ATTRIBUTES when the status is not available.
DWORD GetFileAttributes(const char* path, NSIO_MNG* mng, NSIO_FLAG flag);
// An existence test only: 0 (not a search handle) when the path exists,
// INVALID_HANDLE_VALUE when not; the find data is never filled.
HANDLE FindFirstFileA(const char* path, WIN32_FIND_DATAA* data, NSIO_MNG* mng, NSIO_FLAG flag);

// Files named by a file reference and a handle record of the host. The
// handle record stays allocated after CloseHandle; only its descriptor is
// closed.
BOOL CreateFile(MV_FILEREF* ref, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security,
                DWORD disposition, DWORD attributes, void* templateFile, _MV_FHANDLE** handle);
BOOL ReadFile(_MV_FHANDLE* handle, void* buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped);
DWORD SetFilePointer(_MV_FHANDLE* handle, LONG offset, LONG* high, DWORD method);
BOOL CloseHandle(_MV_FHANDLE* handle);

// 8-bit strings. lstrcpyA, lstrcat and wsprintf trust the caller for the
// size of the target, as on Windows.
char* lstrcpyA(char* dest, const char* source);
char* lstrcat(char* dest, const char* source);
int lstrlenA(const char* text);  // 0 for null
// Copies at most n - 1 bytes and always terminates when n >= 1; null for a
// null target.
char* lstrcpyn(char* dest, const char* source, int n);
int lstrcmp(const char* a, const char* b);
int lstrcmpi(const char* a, const char* b);  // ASCII letters folded
int wsprintf(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
int stricmp(const char* a, const char* b);
int strnicmp(const char* a, const char* b, size_t n);
// 22 (EINVAL) for a null target or source, 34 (ERANGE) when the source and
// its terminator do not fit (the target is left untouched), else 0.
int strcpy_s(char* dest, unsigned size, const char* source);

// Paths use '/'. _splitpath: the drive is always empty; the folder is what
// comes before the last '/' (without it; "/" for a file in the root, empty
// when there is no '/'); the name runs to the first '.' after the folder;
// the extension is the rest, '.' included. Each output may be null.
void _splitpath(const char* path, char* drive, char* folder, char* name, char* extension);
// Joins the parts: folder, a '/' when the folder does not end in one, name,
// and the extension with a '.' in front when it has none. The target is
// trusted for its size, as on Windows.
void _makepath(char* path, const char* drive, const char* folder, const char* name,
               const char* extension);

// Numbers, case and wide strings. CharUpperA and CharUpperBuffA change the
// ASCII letters of Shift-JIS text (never a trail byte); _itoa and _itow
// write a radix other than 10 as the 32-bit pattern; swprintf takes
// Windows' wide directives (%s and %c wide, %S and %C 8-bit, 'l' 32 bits).
int MulDiv(int number, int numerator, int denominator);  // rounded; -1 on /0 or overflow
char* _itoa(int value, char* buffer, int radix);
char* itoa(int value, char* buffer, int radix);
WCHAR* _itow(int value, WCHAR* buffer, int radix);
LPSTR CharUpperA(LPSTR text);
DWORD CharUpperBuffA(LPSTR text, DWORD length);
LPWSTR lstrcpyW(LPWSTR dest, LPCWSTR source);
int lstrlenW(LPCWSTR text);  // 0 for null
int swprintf(WCHAR* buffer, const WCHAR* format, ...);

// Memory. Global and local blocks keep Win32's semantics on every thread:
// a fixed block is its own address; a movable one (GMEM_MOVEABLE) is a
// handle that stays the same when GlobalReAlloc moves the block, with a
// lock count (GlobalFlags' low byte); GMEM_ZEROINIT zeroes new bytes; a
// locked block moves only with GMEM_MOVEABLE. A freed handle reads as
// invalid. GlobalFree and LocalFree answer null on success and their
// argument when it is no block of this layer. The heap calls are the C
// library's allocator under Win32's names.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL GlobalFree(HGLOBAL mem);
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);  // non-zero while still locked
UINT GlobalFlags(HGLOBAL mem);
SIZE_T GlobalSize(HGLOBAL mem);
HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL LocalFree(HLOCAL mem);
HANDLE GetProcessHeap();
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID mem);
void RtlCopyMemory(void* dest, const void* source, SIZE_T length);
void RtlZeroMemory(void* dest, SIZE_T length);

// Time. GetTickCount reads the clock of platform/tick_clock.h.
void GetLocalTime(SYSTEMTIME* time);
DWORD GetTickCount();

// ===========================================================================
// The window layer (core library only; the dictionary engine calls none of
// it). Windows, messages, timers, drawing, text, the mouse, the caret, the
// display and the clipboard work as on Windows, over X11 (GDK 3, cairo and
// Pango) or, without a display, off screen with the same results; see
// docs/platform.md. Every call but PostMessage, PostThreadMessage and
// GetSysColor must come from the thread that owns the layer (the first
// that used it): from another thread a call fails.

// window classes and windows
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA windowClass);
// GCL_STYLE, GCLP_HCURSOR, GCLP_HBRBACKGROUND, GCLP_HICON(SM), GCLP_WNDPROC,
// or a byte offset into the class's extra bytes (one slot per 4 bytes).
DWORD SetClassLongA(HWND hWnd, int index, LONG_PTR value);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// Owned windows first, then WM_DESTROY, the children, and WM_NCDESTROY.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL enable);
BOOL ShowWindow(HWND hWnd, int cmdShow);
BOOL ShowWindowAsync(HWND hWnd, int cmdShow);
BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hWnd);
BOOL GetWindowRect(HWND hWnd, LPRECT rect);
BOOL GetClientRect(HWND hWnd, LPRECT rect);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL ClientToScreen(HWND hWnd, LPPOINT point);
BOOL ScreenToClient(HWND hWnd, LPPOINT point);
// A byte offset (0, 4, 8, ...) into the extra bytes names slot offset / 4,
// each slot pointer-sized, so a handle or pointer fits every long.
LONG_PTR GetWindowLongA(HWND hWnd, int index);
LONG_PTR SetWindowLongA(HWND hWnd, int index, LONG_PTR value);
WORD GetWindowWord(HWND hWnd, int index);
BOOL SetPropA(HWND hWnd, LPCSTR name, HANDLE data);
HANDLE GetPropA(HWND hWnd, LPCSTR name);
HANDLE RemovePropA(HWND hWnd, LPCSTR name);
HWND GetDesktopWindow();
HWND GetParent(HWND hWnd);
HWND GetTopWindow(HWND hWnd);
HWND GetWindow(HWND hWnd, UINT cmd);
HWND GetLastActivePopup(HWND hWnd);
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD processId);
// Over the process's own windows.
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);
HWND WindowFromPoint(POINT point);
LRESULT DefWindowProcA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The system owns the region from then on.
int SetWindowRgn(HWND hWnd, HRGN region, BOOL redraw);
BOOL SetLayeredWindowAttributes(HWND hWnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hWnd, const RECT* rect);
BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hWnd);
// Focus, activation and the foreground are the layer's bookkeeping: no
// window of the layer takes the display's keyboard focus.
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hWnd);

// messages: posted messages in order, then input, then WM_PAINT, then due
// WM_TIMER messages. PostMessage and PostThreadMessage work from any thread.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageTimeoutA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeout, PDWORD_PTR result);
BOOL PeekMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMsg);
BOOL GetMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);  // keys come from the host: nothing to translate
LRESULT DispatchMessageA(const MSG* msg);
UINT RegisterWindowMessage(LPCSTR name);
DWORD GetMessageTime();
DWORD GetCurrentThreadId();

// timers: on the layer's clock (platform/tick_clock.h), at least 10 ms
UINT_PTR SetTimer(HWND hWnd, unsigned int id, UINT elapse, TIMERPROC proc);
UINT_PTR SetTimer(HWND hWnd, unsigned long id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hWnd, UINT_PTR id);
UINT GetDoubleClickTime();

// mouse, cursor and hooks (thread mouse hooks only)
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
BOOL ClipCursor(const RECT* rect);
HCURSOR SetCursor(HCURSOR cursor);
int ShowCursor(BOOL show);
// The system cursors (null instance) or the library's (any other).
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HHOOK SetWindowsHookExA(int hookId, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// caret
BOOL CreateCaret(HWND hWnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL GetGUIThreadInfo(DWORD threadId, GUITHREADINFO* info);

// device contexts
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC dc);
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* paint);
HDC CreateCompatibleDC(HDC dc);
// "DISPLAY": the screen, which serves the drag outline alone (PatBlt with
// PATINVERT toggles a band); other drawing on it is dropped.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode);
HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode);
BOOL DeleteDC(HDC dc);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
int GetDeviceCaps(HDC dc, int index);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
int SetROP2(HDC dc, int mode);
int SetPolyFillMode(HDC dc, int mode);
int SetStretchBltMode(HDC dc, int mode);
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, LPRECT rect);

// drawing objects: a selected object cannot be deleted; stock objects never are
HGDIOBJ GetStockObject(int object);
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HANDLE object, int size, LPVOID buffer);
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int cx, int cy);
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
              UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage);
HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags);
HICON CreateIconIndirect(PICONINFO info);
BOOL GetIconInfo(HICON icon, PICONINFO info);
BOOL DestroyIcon(HICON icon);

// drawing
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
BOOL GradientFill(HDC dc, PTRIVERTEX vertices, ULONG vertexCount, PVOID mesh, ULONG meshCount,
                  ULONG mode);
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);
BOOL DrawStateA(HDC dc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData, int x, int y,
                int cx, int cy, UINT flags);
BOOL DrawCaption(HWND hWnd, HDC dc, const RECT* rect, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                HBRUSH flickerFree, UINT flags);
BOOL DrawAnimatedRects(HWND hWnd, int animation, const RECT* from, const RECT* to);  // no animation
BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
HRGN PathToRegion(HDC dc);

// regions
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* points, int count, int mode);
HRGN ExtCreateRegion(const XFORM* transform, DWORD size, const RGNDATA* data);
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int x, int y);
BOOL PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);

// rectangles
BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL IsRectEmpty(const RECT* rect);
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL SetRectEmpty(LPRECT rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL CopyRect(LPRECT dest, const RECT* source);

// text and fonts: a LOGFONT becomes a Pango font; the A-forms convert
// through the code page of the font's character set (128: 932)
HFONT CreateFontIndirectA(const LOGFONTA* logFont);
HFONT CreateFontIndirectW(const LOGFONTW* logFont);
BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentPointW(HDC dc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx,
                           LPSIZE size);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* dx);
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
int DrawTextExA(HDC dc, LPSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params);
int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam);
extern "C" int EnumFontFamiliesExA(HDC dc, LPLOGFONTA logFont, FONTENUMPROCA proc, LPARAM lParam,
                                   DWORD flags);
BOOL TranslateCharsetInfo(DWORD* source, LPCHARSETINFO info, DWORD flags);

// display and system facts
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags);
BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);
BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data);
BOOL SystemParametersInfo(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);
int GetSystemMetrics(int index);

// clipboard: the X11 CLIPBOARD selection (UTF-8 text; "Rich Text Format" as
// text/rtf), or an in-process clipboard without a display
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE GetClipboardData(UINT format);
HANDLE SetClipboardData(UINT format, HANDLE data);
UINT RegisterClipboardFormatA(LPCSTR name);

// the library's own resources (tools/data/ui_resources.txt): bitmaps, icons
// and cursors by name or number (MAKEINTRESOURCE or "#N"; names compared
// without case) under any non-null instance; strings by number, in the
// system code page, cut on a character boundary. A missing one answers
// null (0). LoadImageA never reads a file (LR_LOADFROMFILE answers null).
// FindResourceA finds RT_BITMAP (a packed DIB of 24 bits), RT_ICON and
// RT_CURSOR (a DIB of twice the height: the image, then the AND mask; a
// cursor's hot spot in front) by the picture's name, and RT_STRING blocks
// of sixteen counted UTF-16 strings; the data stays for the process.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resource);

// Profile files, over the store of profile_store.h; without one they read
// and write nothing and answer 0.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                              DWORD size, LPCSTR file);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file);
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR text, LPCSTR file);

// ===========================================================================
// Calls that the core library's window layer (platform/core/win/) answers:
// menus (win_menu.h), modal dialogs and their controls, and the keyboard.

// menus
BOOL DestroyMenu(HMENU menu);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR item);
HMENU CreatePopupMenu();
LONG GetMenuCheckMarkDimensions();
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND hWnd,
                    const RECT* rect);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
HMENU GetSystemMenu(HWND hWnd, BOOL revert);

// dialogs
LONG GetDialogBaseUnits();
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                        LPARAM initParam);
HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
BOOL EndDialog(HWND dialog, INT_PTR result);
UINT IsDlgButtonChecked(HWND dialog, int id);

// keyboard: the key state table and the synthetic-key queue of
// platform/core/win/keyboard_state.cpp; the one layout, the Japanese
// 106-key keyboard, and its translation in keyboard_layout.cpp.
BOOL SetKeyboardState(LPBYTE keyState);
BOOL GetKeyboardState(PBYTE keyState);
HKL GetKeyboardLayout(DWORD threadId);
int GetKeyboardLayoutList(int count, HKL* list);
UINT MapVirtualKey(UINT code, UINT mapType);
SHORT VkKeyScanA(CHAR ch);
int ToAscii(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWORD chars, UINT flags);
SHORT GetKeyState(int virtualKey);
int GetKeyboardType(int typeFlag);
SHORT GetAsyncKeyState(int virtualKey);
UINT SendInput(UINT count, LPINPUT inputs, int size);
void keybd_event(BYTE virtualKey, BYTE scan, DWORD flags, ULONG_PTR extraInfo);

// ===========================================================================
// Stubs: each does nothing and answers 0 (null).

// messages
BOOL MessageBeep(UINT type);
int MessageBox(HWND hWnd, LPCSTR text, LPCSTR caption, UINT type);

// icons of other programs' files
UINT ExtractIconExA(LPCSTR file, int index, HICON* large, HICON* small, UINT count);

// files
HFILE _lopen(LPCSTR path, int mode);
HFILE _lclose(HFILE file);
BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES attributes);
BOOL CopyFile(LPCSTR existing, LPCSTR target, BOOL failIfExists);
BOOL DeleteFile(LPCSTR path);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh, NSIO_MNG* mng, NSIO_FLAG flag);
BOOL FlushFileBuffers(HANDLE file, NSIO_MNG* mng);
BOOL LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD bytesLow, DWORD bytesHigh,
              NSIO_MNG* mng);
BOOL UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD bytesLow, DWORD bytesHigh,
                NSIO_MNG* mng);
BOOL GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD freeClusters, LPDWORD totalClusters);
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE find);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                 const FILETIME* lastWrite);
UINT GetDriveTypeA(LPCSTR root);
// memory
BOOL VirtualLock(LPVOID address, SIZE_T size);
BOOL VirtualUnlock(LPVOID address, SIZE_T size);
void GlobalMemoryStatus(LPMEMORYSTATUS status);
extern "C" void CoTaskMemFree(LPVOID mem);
void RtlMoveMemory(void* dest, const void* source, SIZE_T length);
void RtlFillMemory(void* dest, SIZE_T length, BYTE fill);

// atoms
ATOM GlobalAddAtomA(LPCSTR name);
ATOM GlobalDeleteAtom(ATOM atom);

// synchronisation and handles
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
HANDLE OpenMutex(DWORD access, BOOL inherit, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);
BOOL CloseHandle(void* handle);

// file mappings
HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect,
                         DWORD sizeHigh, DWORD sizeLow, LPCSTR name);
HANDLE OpenFileMapping(DWORD access, BOOL inherit, LPCSTR name);
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
BOOL UnmapViewOfFile(LPCVOID base);
BOOL FlushViewOfFile(LPCVOID base, SIZE_T bytes);

// processes and shell
BOOL CreateProcess(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                   LPPROCESS_INFORMATION processInfo);
void GetStartupInfo(LPSTARTUPINFOA startupInfo);
DWORD GetPriorityClass(HANDLE process);
BOOL SetPriorityClass(HANDLE process, DWORD priorityClass);
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
DWORD GetProcessVersion(DWORD processId);
HINSTANCE ShellExecute(HWND hWnd, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                       LPCSTR directory, INT showCmd);
UINT WinExec(LPCSTR commandLine, UINT showCmd);
BOOL WinHelp(HWND hWnd, LPCSTR helpFile, UINT command, ULONG_PTR data);
HWND HtmlHelp(HWND hWnd, LPCSTR file, UINT command, DWORD_PTR data);

// system
BOOL GetUserNameA(LPSTR buffer, LPDWORD size);
DWORD GetLastError();
void SetLastError(DWORD error);
UINT SetErrorMode(UINT mode);
BOOL GetVersionExA(LPOSVERSIONINFOA info);
void GetSystemTime(LPSYSTEMTIME systemTime);
void GetSystemInfo(LPSYSTEM_INFO info);
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
UINT GetSystemDirectory(LPSTR buffer, UINT size);
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer,
                     DWORD size, va_list* arguments);
void OutputDebugStringA(LPCSTR text);
extern "C" BOOL SHGetSpecialFolderPathA(HWND hWnd, LPSTR path, int folder, BOOL create);
DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR dest, DWORD size);
void Sleep(DWORD milliseconds);

// version information
DWORD GetFileVersionInfoSize(LPCSTR file, LPDWORD handle);
BOOL GetFileVersionInfo(LPCSTR file, DWORD handle, DWORD length, LPVOID data);
BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);

// security
BOOL ConvertStringSecurityDescriptorToSecurityDescriptorA(LPCSTR text, DWORD revision,
                                                          PSECURITY_DESCRIPTOR* descriptor,
                                                          PULONG size);
BOOL GetSecurityDescriptorSacl(PSECURITY_DESCRIPTOR descriptor, LPBOOL present, PACL* sacl,
                               LPBOOL defaulted);
BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS infoClass, LPVOID info, DWORD length,
                         PDWORD returnLength);
DWORD SetNamedSecurityInfoA(LPSTR name, SE_OBJECT_TYPE type, SECURITY_INFORMATION info, PSID owner,
                            PSID group, PACL dacl, PACL sacl);
PSID_IDENTIFIER_AUTHORITY GetSidIdentifierAuthority(PSID sid);
PDWORD GetSidSubAuthority(PSID sid, DWORD index);
PUCHAR GetSidSubAuthorityCount(PSID sid);
BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token);
// 8-bit strings
size_t mbstowcs(WCHAR* out, const char* text, size_t count);
char* strupr(char* text);
char* _strupr(char* text);

#endif  // QUIB_PLATFORM_WIN_API_H
