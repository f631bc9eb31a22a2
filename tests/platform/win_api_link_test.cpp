// Every call of the Win32 emulation layer exists under its Windows name and
// argument list, and every stub answers 0 (null) without touching its
// arguments (all of them are null or zero here).
#include <gtest/gtest.h>

#include <cstdarg>

#include "platform/imm.h"
#include "platform/mbstring.h"
#include "platform/tchar.h"
#include "platform/windows.h"
#include "platform/windowsx.h"

namespace {

template <typename T>
T Arg() {
  return T();
}

template <typename R>
bool IsZero(R r) {
  return r == R();
}

// Names that work take real arguments elsewhere; here they only have to
// resolve with their exact argument lists: a name without a function of that
// type does not compile.
template <typename F>
constexpr bool Resolves(F*) {
  return true;
}

static_assert(Resolves<HANDLE(const char*, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD, void*,
                              NSIO_MNG*, NSIO_FLAG)>(&CreateFile),
              "CreateFile");
static_assert(Resolves<BOOL(MV_FILEREF*, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD, void*,
                            _MV_FHANDLE**)>(&CreateFile),
              "CreateFile");
static_assert(Resolves<BOOL(void*, void*, DWORD, DWORD*, OVERLAPPED*, NSIO_MNG*)>(&ReadFile),
              "ReadFile");
static_assert(Resolves<BOOL(_MV_FHANDLE*, void*, DWORD, DWORD*, OVERLAPPED*)>(&ReadFile),
              "ReadFile");
static_assert(Resolves<BOOL(void*, const void*, DWORD, DWORD*, OVERLAPPED*, NSIO_MNG*)>(&WriteFile),
              "WriteFile");
static_assert(Resolves<DWORD(void*, LONG, LONG*, DWORD, NSIO_MNG*)>(&SetFilePointer),
              "SetFilePointer");
static_assert(Resolves<DWORD(_MV_FHANDLE*, LONG, LONG*, DWORD)>(&SetFilePointer), "SetFilePointer");
static_assert(Resolves(&SetEndOfFile), "SetEndOfFile");
static_assert(Resolves(&CloseFileHandle), "CloseFileHandle");
static_assert(Resolves<BOOL(_MV_FHANDLE*)>(&CloseHandle), "CloseHandle");
static_assert(Resolves(&GetFileAttributes), "GetFileAttributes");
static_assert(Resolves(&FindFirstFileA), "FindFirstFileA");
static_assert(Resolves(&RegOpenKeyExA), "RegOpenKeyExA");
static_assert(Resolves(&RegCloseKey), "RegCloseKey");
static_assert(Resolves(&RegQueryValueExA), "RegQueryValueExA");
static_assert(Resolves(&RegCreateKeyEx), "RegCreateKeyEx");
static_assert(Resolves(&RegSetValueEx), "RegSetValueEx");
static_assert(Resolves(&RegDeleteValue), "RegDeleteValue");
static_assert(Resolves(&LoadLibrary), "LoadLibrary");
static_assert(Resolves(&GetProcAddress), "GetProcAddress");
static_assert(Resolves(&lstrcpyA), "lstrcpyA");
static_assert(Resolves(&lstrcat), "lstrcat");
static_assert(Resolves(&_mbscpy), "_mbscpy");
static_assert(Resolves(&lstrlenA), "lstrlenA");
static_assert(Resolves(&lstrcpyn), "lstrcpyn");
static_assert(Resolves(&wsprintf), "wsprintf");
static_assert(Resolves(&stricmp), "stricmp");
static_assert(Resolves(&strnicmp), "strnicmp");
static_assert(Resolves(&strcpy_s), "strcpy_s");
static_assert(Resolves(&_mbschr), "_mbschr");
static_assert(Resolves(&_mbsrchr), "_mbsrchr");
static_assert(Resolves<WCHAR*(const WCHAR*, WCHAR)>(&wcschr), "wcschr");
static_assert(Resolves<size_t(const WCHAR*)>(&wcslen), "wcslen");
static_assert(Resolves<WCHAR*(WCHAR*, const WCHAR*)>(&wcscpy), "wcscpy");
static_assert(Resolves<WCHAR*(WCHAR*, const WCHAR*, size_t)>(&wcsncpy), "wcsncpy");
static_assert(Resolves<WCHAR*(WCHAR*, const WCHAR*)>(&wcscat), "wcscat");
static_assert(Resolves<int(const WCHAR*, const WCHAR*)>(&wcscmp), "wcscmp");
static_assert(Resolves<int(const WCHAR*, const WCHAR*, size_t)>(&wcsncmp), "wcsncmp");
static_assert(Resolves(&wcsicmp), "wcsicmp");
static_assert(Resolves(&wcsnicmp), "wcsnicmp");
static_assert(Resolves(&MV_iswdigit), "MV_iswdigit");
static_assert(Resolves(&RtlCopyMemory), "RtlCopyMemory");
static_assert(Resolves(&RtlZeroMemory), "RtlZeroMemory");
static_assert(Resolves(&GetLocalTime), "GetLocalTime");
static_assert(Resolves(&_splitpath), "_splitpath");
static_assert(Resolves(&_makepath), "_makepath");
static_assert(Resolves(&LocalFree), "LocalFree");
static_assert(Resolves(&CombineRgn), "CombineRgn");
static_assert(Resolves(&lstrcmp), "lstrcmp");
static_assert(Resolves(&lstrcmpi), "lstrcmpi");
static_assert(Resolves(&_mbscmp), "_mbscmp");
static_assert(Resolves(&_mbsnicmp), "_mbsnicmp");
static_assert(Resolves(&GlobalAlloc), "GlobalAlloc");
static_assert(Resolves(&GlobalFree), "GlobalFree");
static_assert(Resolves(&GlobalLock), "GlobalLock");
static_assert(Resolves(&GlobalUnlock), "GlobalUnlock");
static_assert(Resolves(&GlobalFlags), "GlobalFlags");
static_assert(Resolves(&GlobalSize), "GlobalSize");
static_assert(Resolves(&GlobalReAlloc), "GlobalReAlloc");
static_assert(Resolves(&GetProcessHeap), "GetProcessHeap");
static_assert(Resolves(&HeapAlloc), "HeapAlloc");
static_assert(Resolves(&HeapFree), "HeapFree");
static_assert(Resolves(&LocalAlloc), "LocalAlloc");
static_assert(Resolves(&GetTickCount), "GetTickCount");
static_assert(Resolves(&MultiByteToWideChar), "MultiByteToWideChar");
static_assert(Resolves(&WideCharToMultiByte), "WideCharToMultiByte");
static_assert(Resolves(&CharUpperA), "CharUpperA");
static_assert(Resolves(&CharUpperBuffA), "CharUpperBuffA");
static_assert(Resolves(&_itoa), "_itoa");
static_assert(Resolves(&itoa), "itoa");
static_assert(Resolves(&MulDiv), "MulDiv");
static_assert(Resolves(&lstrcpyW), "lstrcpyW");
static_assert(Resolves(&lstrlenW), "lstrlenW");
static_assert(Resolves(&_itow), "_itow");
static_assert(Resolves<int(WCHAR*, const WCHAR*, ...)>(&swprintf), "swprintf");

TEST(WinApiLinkTest, StubsAnswerZero) {
  // windows
  EXPECT_TRUE(IsZero(UpdateWindow(Arg<HWND>()))) << "UpdateWindow";
  EXPECT_TRUE(IsZero(GetWindowLongA(Arg<HWND>(), Arg<int>()))) << "GetWindowLongA";
  EXPECT_TRUE(IsZero(GetClientRect(Arg<HWND>(), Arg<LPRECT>()))) << "GetClientRect";
  EXPECT_TRUE(IsZero(InvalidateRect(Arg<HWND>(), Arg<const RECT*>(), Arg<BOOL>())))
      << "InvalidateRect";
  EXPECT_TRUE(IsZero(GetWindowRect(Arg<HWND>(), Arg<LPRECT>()))) << "GetWindowRect";
  EXPECT_TRUE(IsZero(ShowWindow(Arg<HWND>(), Arg<int>()))) << "ShowWindow";
  EXPECT_TRUE(IsZero(IsWindowVisible(Arg<HWND>()))) << "IsWindowVisible";
  EXPECT_TRUE(
      IsZero(MoveWindow(Arg<HWND>(), Arg<int>(), Arg<int>(), Arg<int>(), Arg<int>(), Arg<BOOL>())))
      << "MoveWindow";
  EXPECT_TRUE(IsZero(SetWindowPos(Arg<HWND>(), Arg<HWND>(), Arg<int>(), Arg<int>(), Arg<int>(),
                                  Arg<int>(), Arg<UINT>())))
      << "SetWindowPos";
  EXPECT_TRUE(IsZero(SetWindowLongA(Arg<HWND>(), Arg<int>(), Arg<LONG_PTR>()))) << "SetWindowLongA";
  EXPECT_TRUE(IsZero(DestroyWindow(Arg<HWND>()))) << "DestroyWindow";
  EXPECT_TRUE(IsZero(IsWindow(Arg<HWND>()))) << "IsWindow";
  EXPECT_TRUE(IsZero(GetWindowDC(Arg<HWND>()))) << "GetWindowDC";
  EXPECT_TRUE(IsZero(SetWindowRgn(Arg<HWND>(), Arg<HRGN>(), Arg<BOOL>()))) << "SetWindowRgn";
  EXPECT_TRUE(IsZero(ShowWindowAsync(Arg<HWND>(), Arg<int>()))) << "ShowWindowAsync";
  EXPECT_TRUE(IsZero(AdjustWindowRectEx(Arg<LPRECT>(), Arg<DWORD>(), Arg<BOOL>(), Arg<DWORD>())))
      << "AdjustWindowRectEx";
  EXPECT_TRUE(IsZero(UnhookWindowsHookEx(Arg<HHOOK>()))) << "UnhookWindowsHookEx";
  EXPECT_TRUE(IsZero(GetDesktopWindow())) << "GetDesktopWindow";
  EXPECT_TRUE(IsZero(GetWindowThreadProcessId(Arg<HWND>(), Arg<LPDWORD>())))
      << "GetWindowThreadProcessId";
  EXPECT_TRUE(IsZero(GetForegroundWindow())) << "GetForegroundWindow";
  EXPECT_TRUE(IsZero(FindWindowA(Arg<LPCSTR>(), Arg<LPCSTR>()))) << "FindWindowA";
  EXPECT_TRUE(IsZero(BringWindowToTop(Arg<HWND>()))) << "BringWindowToTop";
  EXPECT_TRUE(IsZero(DefWindowProcA(Arg<HWND>(), Arg<UINT>(), Arg<WPARAM>(), Arg<LPARAM>())))
      << "DefWindowProcA";
  EXPECT_TRUE(IsZero(CreateWindowExA(Arg<DWORD>(), Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<DWORD>(),
                                     Arg<int>(), Arg<int>(), Arg<int>(), Arg<int>(), Arg<HWND>(),
                                     Arg<HMENU>(), Arg<HINSTANCE>(), Arg<LPVOID>())))
      << "CreateWindowExA";
  EXPECT_TRUE(IsZero(ScreenToClient(Arg<HWND>(), Arg<LPPOINT>()))) << "ScreenToClient";
  EXPECT_TRUE(IsZero(RegisterWindowMessage(Arg<LPCSTR>()))) << "RegisterWindowMessage";
  EXPECT_TRUE(IsZero(GetWindowWord(Arg<HWND>(), Arg<int>()))) << "GetWindowWord";
  EXPECT_TRUE(IsZero(SetForegroundWindow(Arg<HWND>()))) << "SetForegroundWindow";
  EXPECT_TRUE(IsZero(GetTopWindow(Arg<HWND>()))) << "GetTopWindow";
  EXPECT_TRUE(IsZero(GetWindow(Arg<HWND>(), Arg<UINT>()))) << "GetWindow";
  EXPECT_TRUE(IsZero(FindWindowExA(Arg<HWND>(), Arg<HWND>(), Arg<LPCSTR>(), Arg<LPCSTR>())))
      << "FindWindowExA";
  EXPECT_TRUE(
      IsZero(SetWindowsHookExA(Arg<int>(), Arg<HOOKPROC>(), Arg<HINSTANCE>(), Arg<DWORD>())))
      << "SetWindowsHookExA";
  EXPECT_TRUE(IsZero(GetLastActivePopup(Arg<HWND>()))) << "GetLastActivePopup";
  EXPECT_TRUE(IsZero(GetFocus())) << "GetFocus";
  EXPECT_TRUE(IsZero(ClientToScreen(Arg<HWND>(), Arg<LPPOINT>()))) << "ClientToScreen";
  EXPECT_TRUE(IsZero(ReleaseCapture())) << "ReleaseCapture";
  EXPECT_TRUE(IsZero(SetCapture(Arg<HWND>()))) << "SetCapture";
  EXPECT_TRUE(IsZero(GetParent(Arg<HWND>()))) << "GetParent";
  EXPECT_TRUE(IsZero(SetClassLongA(Arg<HWND>(), Arg<int>(), Arg<LONG_PTR>()))) << "SetClassLongA";
  EXPECT_TRUE(IsZero(UnregisterClassA(Arg<LPCSTR>(), Arg<HINSTANCE>()))) << "UnregisterClassA";
  EXPECT_TRUE(IsZero(RegisterClassExA(Arg<const WNDCLASSEXA*>()))) << "RegisterClassExA";
  EXPECT_TRUE(IsZero(GetClassInfoA(Arg<HINSTANCE>(), Arg<LPCSTR>(), Arg<LPWNDCLASSA>())))
      << "GetClassInfoA";
  EXPECT_TRUE(IsZero(WindowFromPoint(Arg<POINT>()))) << "WindowFromPoint";
  EXPECT_TRUE(IsZero(GetCapture())) << "GetCapture";
  EXPECT_TRUE(IsZero(SetFocus(Arg<HWND>()))) << "SetFocus";
  EXPECT_TRUE(IsZero(CallNextHookEx(Arg<HHOOK>(), Arg<int>(), Arg<WPARAM>(), Arg<LPARAM>())))
      << "CallNextHookEx";
  EXPECT_TRUE(IsZero(SetPropA(Arg<HWND>(), Arg<LPCSTR>(), Arg<HANDLE>()))) << "SetPropA";
  EXPECT_TRUE(IsZero(GetPropA(Arg<HWND>(), Arg<LPCSTR>()))) << "GetPropA";
  EXPECT_TRUE(IsZero(RemovePropA(Arg<HWND>(), Arg<LPCSTR>()))) << "RemovePropA";
  EXPECT_TRUE(IsZero(
      CallWindowProcA(Arg<WNDPROC>(), Arg<HWND>(), Arg<UINT>(), Arg<WPARAM>(), Arg<LPARAM>())))
      << "CallWindowProcA";
  // window messages
  EXPECT_TRUE(IsZero(PostMessage(Arg<HWND>(), Arg<UINT>(), Arg<WPARAM>(), Arg<LPARAM>())))
      << "PostMessage";
  EXPECT_TRUE(IsZero(SendMessageA(Arg<HWND>(), Arg<UINT>(), Arg<WPARAM>(), Arg<LPARAM>())))
      << "SendMessageA";
  EXPECT_TRUE(IsZero(SendMessageTimeoutA(Arg<HWND>(), Arg<UINT>(), Arg<WPARAM>(), Arg<LPARAM>(),
                                         Arg<UINT>(), Arg<UINT>(), Arg<PDWORD_PTR>())))
      << "SendMessageTimeoutA";
  EXPECT_TRUE(IsZero(TranslateMessage(Arg<const MSG*>()))) << "TranslateMessage";
  EXPECT_TRUE(IsZero(MessageBeep(Arg<UINT>()))) << "MessageBeep";
  EXPECT_TRUE(IsZero(MessageBox(Arg<HWND>(), Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<UINT>())))
      << "MessageBox";
  EXPECT_TRUE(IsZero(DispatchMessageA(Arg<const MSG*>()))) << "DispatchMessageA";
  EXPECT_TRUE(
      IsZero(PeekMessageA(Arg<LPMSG>(), Arg<HWND>(), Arg<UINT>(), Arg<UINT>(), Arg<UINT>())))
      << "PeekMessageA";
  // window timers
  EXPECT_TRUE(IsZero(SetTimer(Arg<HWND>(), Arg<unsigned int>(), Arg<UINT>(), Arg<TIMERPROC>())))
      << "SetTimer";
  EXPECT_TRUE(IsZero(SetTimer(Arg<HWND>(), Arg<unsigned long>(), Arg<UINT>(), Arg<TIMERPROC>())))
      << "SetTimer";
  EXPECT_TRUE(IsZero(KillTimer(Arg<HWND>(), Arg<UINT_PTR>()))) << "KillTimer";
  // drawing
  EXPECT_TRUE(IsZero(ReleaseDC(Arg<HWND>(), Arg<HDC>()))) << "ReleaseDC";
  EXPECT_TRUE(IsZero(DeleteDC(Arg<HDC>()))) << "DeleteDC";
  EXPECT_TRUE(IsZero(DeleteObject(Arg<HGDIOBJ>()))) << "DeleteObject";
  EXPECT_TRUE(IsZero(GetDC(Arg<HWND>()))) << "GetDC";
  EXPECT_TRUE(IsZero(GetStockObject(Arg<int>()))) << "GetStockObject";
  EXPECT_TRUE(IsZero(GetSysColor(Arg<int>()))) << "GetSysColor";
  EXPECT_TRUE(IsZero(MoveToEx(Arg<HDC>(), Arg<int>(), Arg<int>(), Arg<LPPOINT>()))) << "MoveToEx";
  EXPECT_TRUE(IsZero(BeginPaint(Arg<HWND>(), Arg<LPPAINTSTRUCT>()))) << "BeginPaint";
  EXPECT_TRUE(IsZero(EndPaint(Arg<HWND>(), Arg<const PAINTSTRUCT*>()))) << "EndPaint";
  EXPECT_TRUE(IsZero(CreatePen(Arg<int>(), Arg<int>(), Arg<COLORREF>()))) << "CreatePen";
  EXPECT_TRUE(IsZero(CreateCompatibleDC(Arg<HDC>()))) << "CreateCompatibleDC";
  EXPECT_TRUE(IsZero(LineTo(Arg<HDC>(), Arg<int>(), Arg<int>()))) << "LineTo";
  EXPECT_TRUE(IsZero(SelectObject(Arg<HDC>(), Arg<HGDIOBJ>()))) << "SelectObject";
  EXPECT_TRUE(
      IsZero(DrawAnimatedRects(Arg<HWND>(), Arg<int>(), Arg<const RECT*>(), Arg<const RECT*>())))
      << "DrawAnimatedRects";
  EXPECT_TRUE(IsZero(FillRect(Arg<HDC>(), Arg<const RECT*>(), Arg<HBRUSH>()))) << "FillRect";
  EXPECT_TRUE(IsZero(DrawFocusRect(Arg<HDC>(), Arg<const RECT*>()))) << "DrawFocusRect";
  EXPECT_TRUE(IsZero(Rectangle(Arg<HDC>(), Arg<int>(), Arg<int>(), Arg<int>(), Arg<int>())))
      << "Rectangle";
  EXPECT_TRUE(IsZero(InvertRect(Arg<HDC>(), Arg<const RECT*>()))) << "InvertRect";
  EXPECT_TRUE(
      IsZero(PatBlt(Arg<HDC>(), Arg<int>(), Arg<int>(), Arg<int>(), Arg<int>(), Arg<DWORD>())))
      << "PatBlt";
  EXPECT_TRUE(IsZero(BitBlt(Arg<HDC>(), Arg<int>(), Arg<int>(), Arg<int>(), Arg<int>(), Arg<HDC>(),
                            Arg<int>(), Arg<int>(), Arg<DWORD>())))
      << "BitBlt";
  EXPECT_TRUE(IsZero(GetObject(Arg<HANDLE>(), Arg<int>(), Arg<LPVOID>()))) << "GetObject";
  EXPECT_TRUE(IsZero(DrawIconEx(Arg<HDC>(), Arg<int>(), Arg<int>(), Arg<HICON>(), Arg<int>(),
                                Arg<int>(), Arg<UINT>(), Arg<HBRUSH>(), Arg<UINT>())))
      << "DrawIconEx";
  EXPECT_TRUE(IsZero(GetSysColorBrush(Arg<int>()))) << "GetSysColorBrush";
  EXPECT_TRUE(IsZero(DestroyIcon(Arg<HICON>()))) << "DestroyIcon";
  EXPECT_TRUE(IsZero(CreateSolidBrush(Arg<COLORREF>()))) << "CreateSolidBrush";
  EXPECT_TRUE(IsZero(DrawStateA(Arg<HDC>(), Arg<HBRUSH>(), Arg<DRAWSTATEPROC>(), Arg<LPARAM>(),
                                Arg<WPARAM>(), Arg<int>(), Arg<int>(), Arg<int>(), Arg<int>(),
                                Arg<UINT>())))
      << "DrawStateA";
  EXPECT_TRUE(IsZero(CreateIconIndirect(Arg<PICONINFO>()))) << "CreateIconIndirect";
  EXPECT_TRUE(IsZero(CopyImage(Arg<HANDLE>(), Arg<UINT>(), Arg<int>(), Arg<int>(), Arg<UINT>())))
      << "CopyImage";
  EXPECT_TRUE(IsZero(CreateCompatibleBitmap(Arg<HDC>(), Arg<int>(), Arg<int>())))
      << "CreateCompatibleBitmap";
  EXPECT_TRUE(IsZero(EndPath(Arg<HDC>()))) << "EndPath";
  EXPECT_TRUE(
      IsZero(PolyPolyline(Arg<HDC>(), Arg<const POINT*>(), Arg<const DWORD*>(), Arg<DWORD>())))
      << "PolyPolyline";
  EXPECT_TRUE(IsZero(GetDIBits(Arg<HDC>(), Arg<HBITMAP>(), Arg<UINT>(), Arg<UINT>(), Arg<LPVOID>(),
                               Arg<LPBITMAPINFO>(), Arg<UINT>())))
      << "GetDIBits";
  EXPECT_TRUE(IsZero(BeginPath(Arg<HDC>()))) << "BeginPath";
  EXPECT_TRUE(IsZero(CreateDIBitmap(Arg<HDC>(), Arg<const BITMAPINFOHEADER*>(), Arg<DWORD>(),
                                    Arg<const void*>(), Arg<const BITMAPINFO*>(), Arg<UINT>())))
      << "CreateDIBitmap";
  EXPECT_TRUE(IsZero(Polygon(Arg<HDC>(), Arg<const POINT*>(), Arg<int>()))) << "Polygon";
  EXPECT_TRUE(IsZero(SetPolyFillMode(Arg<HDC>(), Arg<int>()))) << "SetPolyFillMode";
  EXPECT_TRUE(
      IsZero(CreateDCA(Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<const DEVMODEA*>())))
      << "CreateDCA";
  EXPECT_TRUE(IsZero(CreatePatternBrush(Arg<HBITMAP>()))) << "CreatePatternBrush";
  EXPECT_TRUE(
      IsZero(CreateBitmap(Arg<int>(), Arg<int>(), Arg<UINT>(), Arg<UINT>(), Arg<const void*>())))
      << "CreateBitmap";
  EXPECT_TRUE(IsZero(GetDeviceCaps(Arg<HDC>(), Arg<int>()))) << "GetDeviceCaps";
  EXPECT_TRUE(IsZero(SetStretchBltMode(Arg<HDC>(), Arg<int>()))) << "SetStretchBltMode";
  EXPECT_TRUE(
      IsZero(StretchBlt(Arg<HDC>(), Arg<int>(), Arg<int>(), Arg<int>(), Arg<int>(), Arg<HDC>(),
                        Arg<int>(), Arg<int>(), Arg<int>(), Arg<int>(), Arg<DWORD>())))
      << "StretchBlt";
  EXPECT_TRUE(IsZero(SetPixel(Arg<HDC>(), Arg<int>(), Arg<int>(), Arg<COLORREF>()))) << "SetPixel";
  EXPECT_TRUE(
      IsZero(CreateICA(Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<const DEVMODEA*>())))
      << "CreateICA";
  EXPECT_TRUE(IsZero(GetIconInfo(Arg<HICON>(), Arg<PICONINFO>()))) << "GetIconInfo";
  EXPECT_TRUE(IsZero(DrawIcon(Arg<HDC>(), Arg<int>(), Arg<int>(), Arg<HICON>()))) << "DrawIcon";
  EXPECT_TRUE(IsZero(DrawFrameControl(Arg<HDC>(), Arg<LPRECT>(), Arg<UINT>(), Arg<UINT>())))
      << "DrawFrameControl";
  EXPECT_TRUE(IsZero(GetCurrentObject(Arg<HDC>(), Arg<UINT>()))) << "GetCurrentObject";
  EXPECT_TRUE(IsZero(RestoreDC(Arg<HDC>(), Arg<int>()))) << "RestoreDC";
  EXPECT_TRUE(IsZero(SaveDC(Arg<HDC>()))) << "SaveDC";
  EXPECT_TRUE(IsZero(DrawCaption(Arg<HWND>(), Arg<HDC>(), Arg<const RECT*>(), Arg<UINT>())))
      << "DrawCaption";
  EXPECT_TRUE(IsZero(FrameRgn(Arg<HDC>(), Arg<HRGN>(), Arg<HBRUSH>(), Arg<int>(), Arg<int>())))
      << "FrameRgn";
  EXPECT_TRUE(IsZero(GradientFill(Arg<HDC>(), Arg<PTRIVERTEX>(), Arg<ULONG>(), Arg<PVOID>(),
                                  Arg<ULONG>(), Arg<ULONG>())))
      << "GradientFill";
  EXPECT_TRUE(IsZero(SelectClipRgn(Arg<HDC>(), Arg<HRGN>()))) << "SelectClipRgn";
  EXPECT_TRUE(IsZero(DrawEdge(Arg<HDC>(), Arg<LPRECT>(), Arg<UINT>(), Arg<UINT>()))) << "DrawEdge";
  // text and fonts
  EXPECT_TRUE(
      IsZero(EnumFontFamiliesA(Arg<HDC>(), Arg<LPCSTR>(), Arg<FONTENUMPROCA>(), Arg<LPARAM>())))
      << "EnumFontFamiliesA";
  EXPECT_TRUE(IsZero(EnumFontFamiliesExA(Arg<HDC>(), Arg<LPLOGFONTA>(), Arg<FONTENUMPROCA>(),
                                         Arg<LPARAM>(), Arg<DWORD>())))
      << "EnumFontFamiliesExA";
  EXPECT_TRUE(IsZero(GetTextMetricsA(Arg<HDC>(), Arg<LPTEXTMETRICA>()))) << "GetTextMetricsA";
  EXPECT_TRUE(IsZero(CreateFontIndirectA(Arg<const LOGFONTA*>()))) << "CreateFontIndirectA";
  EXPECT_TRUE(IsZero(SetTextColor(Arg<HDC>(), Arg<COLORREF>()))) << "SetTextColor";
  EXPECT_TRUE(IsZero(GetTextColor(Arg<HDC>()))) << "GetTextColor";
  EXPECT_TRUE(IsZero(SetTextAlign(Arg<HDC>(), Arg<UINT>()))) << "SetTextAlign";
  EXPECT_TRUE(IsZero(TranslateCharsetInfo(Arg<DWORD*>(), Arg<LPCHARSETINFO>(), Arg<DWORD>())))
      << "TranslateCharsetInfo";
  EXPECT_TRUE(
      IsZero(ExtTextOutA(Arg<HDC>(), Arg<int>(), Arg<int>(), Arg<UINT>(), Arg<const RECT*>(),
                         Arg<LPCSTR>(), Arg<UINT>(), Arg<const INT*>())))
      << "ExtTextOutA";
  EXPECT_TRUE(
      IsZero(ExtTextOutW(Arg<HDC>(), Arg<int>(), Arg<int>(), Arg<UINT>(), Arg<const RECT*>(),
                         Arg<LPCWSTR>(), Arg<UINT>(), Arg<const INT*>())))
      << "ExtTextOutW";
  EXPECT_TRUE(IsZero(TextOutA(Arg<HDC>(), Arg<int>(), Arg<int>(), Arg<LPCSTR>(), Arg<int>())))
      << "TextOutA";
  EXPECT_TRUE(IsZero(TextOutW(Arg<HDC>(), Arg<int>(), Arg<int>(), Arg<LPCWSTR>(), Arg<int>())))
      << "TextOutW";
  EXPECT_TRUE(IsZero(GetTextExtentPoint32A(Arg<HDC>(), Arg<LPCSTR>(), Arg<int>(), Arg<LPSIZE>())))
      << "GetTextExtentPoint32A";
  EXPECT_TRUE(IsZero(GetTextExtentPoint32W(Arg<HDC>(), Arg<LPCWSTR>(), Arg<int>(), Arg<LPSIZE>())))
      << "GetTextExtentPoint32W";
  EXPECT_TRUE(IsZero(GetTextExtentPointA(Arg<HDC>(), Arg<LPCSTR>(), Arg<int>(), Arg<LPSIZE>())))
      << "GetTextExtentPointA";
  EXPECT_TRUE(IsZero(GetTextExtentPointW(Arg<HDC>(), Arg<LPCWSTR>(), Arg<int>(), Arg<LPSIZE>())))
      << "GetTextExtentPointW";
  EXPECT_TRUE(IsZero(SetBkMode(Arg<HDC>(), Arg<int>()))) << "SetBkMode";
  EXPECT_TRUE(IsZero(SetBkColor(Arg<HDC>(), Arg<COLORREF>()))) << "SetBkColor";
  EXPECT_TRUE(IsZero(GetBkColor(Arg<HDC>()))) << "GetBkColor";
  EXPECT_TRUE(IsZero(DrawTextA(Arg<HDC>(), Arg<LPCSTR>(), Arg<int>(), Arg<LPRECT>(), Arg<UINT>())))
      << "DrawTextA";
  EXPECT_TRUE(IsZero(DrawTextExA(Arg<HDC>(), Arg<LPSTR>(), Arg<int>(), Arg<LPRECT>(), Arg<UINT>(),
                                 Arg<LPDRAWTEXTPARAMS>())))
      << "DrawTextExA";
  // rectangles and regions
  EXPECT_TRUE(IsZero(UnionRect(Arg<LPRECT>(), Arg<const RECT*>(), Arg<const RECT*>())))
      << "UnionRect";
  EXPECT_TRUE(IsZero(PtInRect(Arg<const RECT*>(), Arg<POINT>()))) << "PtInRect";
  EXPECT_TRUE(IsZero(IsRectEmpty(Arg<const RECT*>()))) << "IsRectEmpty";
  EXPECT_TRUE(IsZero(SetRect(Arg<LPRECT>(), Arg<int>(), Arg<int>(), Arg<int>(), Arg<int>())))
      << "SetRect";
  EXPECT_TRUE(IsZero(InflateRect(Arg<LPRECT>(), Arg<int>(), Arg<int>()))) << "InflateRect";
  EXPECT_TRUE(IsZero(OffsetRect(Arg<LPRECT>(), Arg<int>(), Arg<int>()))) << "OffsetRect";
  EXPECT_TRUE(IsZero(SetRectEmpty(Arg<LPRECT>()))) << "SetRectEmpty";
  EXPECT_TRUE(IsZero(EqualRect(Arg<const RECT*>(), Arg<const RECT*>()))) << "EqualRect";
  EXPECT_TRUE(IsZero(IntersectRect(Arg<LPRECT>(), Arg<const RECT*>(), Arg<const RECT*>())))
      << "IntersectRect";
  EXPECT_TRUE(IsZero(CopyRect(Arg<LPRECT>(), Arg<const RECT*>()))) << "CopyRect";
  EXPECT_TRUE(IsZero(PathToRegion(Arg<HDC>()))) << "PathToRegion";
  EXPECT_TRUE(IsZero(CreateRectRgnIndirect(Arg<const RECT*>()))) << "CreateRectRgnIndirect";
  EXPECT_TRUE(IsZero(CreateRectRgn(Arg<int>(), Arg<int>(), Arg<int>(), Arg<int>())))
      << "CreateRectRgn";
  // menus
  EXPECT_TRUE(IsZero(DestroyMenu(Arg<HMENU>()))) << "DestroyMenu";
  EXPECT_TRUE(
      IsZero(CheckMenuRadioItem(Arg<HMENU>(), Arg<UINT>(), Arg<UINT>(), Arg<UINT>(), Arg<UINT>())))
      << "CheckMenuRadioItem";
  EXPECT_TRUE(IsZero(
      SetMenuItemBitmaps(Arg<HMENU>(), Arg<UINT>(), Arg<UINT>(), Arg<HBITMAP>(), Arg<HBITMAP>())))
      << "SetMenuItemBitmaps";
  EXPECT_TRUE(IsZero(AppendMenuA(Arg<HMENU>(), Arg<UINT>(), Arg<UINT_PTR>(), Arg<LPCSTR>())))
      << "AppendMenuA";
  EXPECT_TRUE(IsZero(CreatePopupMenu())) << "CreatePopupMenu";
  EXPECT_TRUE(IsZero(GetMenuCheckMarkDimensions())) << "GetMenuCheckMarkDimensions";
  EXPECT_TRUE(IsZero(TrackPopupMenu(Arg<HMENU>(), Arg<UINT>(), Arg<int>(), Arg<int>(), Arg<int>(),
                                    Arg<HWND>(), Arg<const RECT*>())))
      << "TrackPopupMenu";
  EXPECT_TRUE(IsZero(RemoveMenu(Arg<HMENU>(), Arg<UINT>(), Arg<UINT>()))) << "RemoveMenu";
  EXPECT_TRUE(IsZero(GetSystemMenu(Arg<HWND>(), Arg<BOOL>()))) << "GetSystemMenu";
  // dialogs
  EXPECT_TRUE(IsZero(GetDialogBaseUnits())) << "GetDialogBaseUnits";
  EXPECT_TRUE(IsZero(CheckDlgButton(Arg<HWND>(), Arg<int>(), Arg<UINT>()))) << "CheckDlgButton";
  EXPECT_TRUE(IsZero(
      DialogBoxParamA(Arg<HINSTANCE>(), Arg<LPCSTR>(), Arg<HWND>(), Arg<DLGPROC>(), Arg<LPARAM>())))
      << "DialogBoxParamA";
  EXPECT_TRUE(IsZero(GetDlgItem(Arg<HWND>(), Arg<int>()))) << "GetDlgItem";
  EXPECT_TRUE(IsZero(SetDlgItemTextA(Arg<HWND>(), Arg<int>(), Arg<LPCSTR>()))) << "SetDlgItemTextA";
  EXPECT_TRUE(IsZero(EndDialog(Arg<HWND>(), Arg<INT_PTR>()))) << "EndDialog";
  EXPECT_TRUE(IsZero(IsDlgButtonChecked(Arg<HWND>(), Arg<int>()))) << "IsDlgButtonChecked";
  // cursor and caret
  EXPECT_TRUE(IsZero(ClipCursor(Arg<const RECT*>()))) << "ClipCursor";
  EXPECT_TRUE(IsZero(ShowCursor(Arg<BOOL>()))) << "ShowCursor";
  EXPECT_TRUE(IsZero(SetCursor(Arg<HCURSOR>()))) << "SetCursor";
  EXPECT_TRUE(IsZero(GetCursorPos(Arg<LPPOINT>()))) << "GetCursorPos";
  EXPECT_TRUE(IsZero(SetCursorPos(Arg<int>(), Arg<int>()))) << "SetCursorPos";
  EXPECT_TRUE(IsZero(GetDoubleClickTime())) << "GetDoubleClickTime";
  EXPECT_TRUE(IsZero(GetCaretPos(Arg<LPPOINT>()))) << "GetCaretPos";
  // keyboard
  EXPECT_TRUE(IsZero(SetKeyboardState(Arg<LPBYTE>()))) << "SetKeyboardState";
  EXPECT_TRUE(IsZero(GetKeyboardState(Arg<PBYTE>()))) << "GetKeyboardState";
  EXPECT_TRUE(IsZero(GetKeyboardLayout(Arg<DWORD>()))) << "GetKeyboardLayout";
  EXPECT_TRUE(IsZero(GetKeyboardLayoutList(Arg<int>(), Arg<HKL*>()))) << "GetKeyboardLayoutList";
  EXPECT_TRUE(IsZero(MapVirtualKey(Arg<UINT>(), Arg<UINT>()))) << "MapVirtualKey";
  EXPECT_TRUE(IsZero(VkKeyScanA(Arg<CHAR>()))) << "VkKeyScanA";
  EXPECT_TRUE(
      IsZero(ToAscii(Arg<UINT>(), Arg<UINT>(), Arg<const BYTE*>(), Arg<LPWORD>(), Arg<UINT>())))
      << "ToAscii";
  EXPECT_TRUE(IsZero(GetKeyState(Arg<int>()))) << "GetKeyState";
  EXPECT_TRUE(IsZero(GetKeyboardType(Arg<int>()))) << "GetKeyboardType";
  EXPECT_TRUE(IsZero(GetAsyncKeyState(Arg<int>()))) << "GetAsyncKeyState";
  EXPECT_TRUE(IsZero(SendInput(Arg<UINT>(), Arg<LPINPUT>(), Arg<int>()))) << "SendInput";
  keybd_event(Arg<BYTE>(), Arg<BYTE>(), Arg<DWORD>(), Arg<ULONG_PTR>());
  // display
  EXPECT_TRUE(IsZero(MonitorFromRect(Arg<LPCRECT>(), Arg<DWORD>()))) << "MonitorFromRect";
  EXPECT_TRUE(IsZero(MonitorFromPoint(Arg<POINT>(), Arg<DWORD>()))) << "MonitorFromPoint";
  EXPECT_TRUE(IsZero(GetMonitorInfoA(Arg<HMONITOR>(), Arg<LPMONITORINFO>()))) << "GetMonitorInfoA";
  EXPECT_TRUE(IsZero(SystemParametersInfo(Arg<UINT>(), Arg<UINT>(), Arg<PVOID>(), Arg<UINT>())))
      << "SystemParametersInfo";
  EXPECT_TRUE(IsZero(GetSystemMetrics(Arg<int>()))) << "GetSystemMetrics";
  // resources
  EXPECT_TRUE(IsZero(LoadCursorA(Arg<HINSTANCE>(), Arg<LPCSTR>()))) << "LoadCursorA";
  EXPECT_TRUE(IsZero(LoadString(Arg<HINSTANCE>(), Arg<UINT>(), Arg<LPSTR>(), Arg<int>())))
      << "LoadString";
  EXPECT_TRUE(IsZero(LoadBitmapA(Arg<HINSTANCE>(), Arg<LPCSTR>()))) << "LoadBitmapA";
  EXPECT_TRUE(
      IsZero(ExtractIconExA(Arg<LPCSTR>(), Arg<int>(), Arg<HICON*>(), Arg<HICON*>(), Arg<UINT>())))
      << "ExtractIconExA";
  EXPECT_TRUE(IsZero(LoadIconA(Arg<HINSTANCE>(), Arg<LPCSTR>()))) << "LoadIconA";
  EXPECT_TRUE(IsZero(LoadImageA(Arg<HINSTANCE>(), Arg<LPCSTR>(), Arg<UINT>(), Arg<int>(),
                                Arg<int>(), Arg<UINT>())))
      << "LoadImageA";
  EXPECT_TRUE(IsZero(FindResourceA(Arg<HMODULE>(), Arg<LPCSTR>(), Arg<LPCSTR>())))
      << "FindResourceA";
  EXPECT_TRUE(IsZero(LoadResource(Arg<HMODULE>(), Arg<HRSRC>()))) << "LoadResource";
  EXPECT_TRUE(IsZero(LockResource(Arg<HGLOBAL>()))) << "LockResource";
  // input-method context
  EXPECT_TRUE(IsZero(ImmLockIMC(Arg<HIMC>()))) << "ImmLockIMC";
  EXPECT_TRUE(IsZero(ImmUnlockIMC(Arg<HIMC>()))) << "ImmUnlockIMC";
  EXPECT_TRUE(IsZero(ImmLockIMCC(Arg<HIMCC>()))) << "ImmLockIMCC";
  EXPECT_TRUE(IsZero(ImmUnlockIMCC(Arg<HIMCC>()))) << "ImmUnlockIMCC";
  EXPECT_TRUE(IsZero(ImmGetContext(Arg<HWND>()))) << "ImmGetContext";
  EXPECT_TRUE(IsZero(ImmGetIMCCSize(Arg<HIMCC>()))) << "ImmGetIMCCSize";
  EXPECT_TRUE(IsZero(ImmReSizeIMCC(Arg<HIMCC>(), Arg<DWORD>()))) << "ImmReSizeIMCC";
  EXPECT_TRUE(
      IsZero(ImmGetCompositionStringW(Arg<HIMC>(), Arg<DWORD>(), Arg<LPVOID>(), Arg<DWORD>())))
      << "ImmGetCompositionStringW";
  EXPECT_TRUE(IsZero(ImmSetCandidateWindow(Arg<HIMC>(), Arg<LPCANDIDATEFORM>())))
      << "ImmSetCandidateWindow";
  EXPECT_TRUE(IsZero(ImmNotifyIME(Arg<HIMC>(), Arg<DWORD>(), Arg<DWORD>(), Arg<DWORD>())))
      << "ImmNotifyIME";
  EXPECT_TRUE(IsZero(ImmGetIMEFileNameA(Arg<HKL>(), Arg<LPSTR>(), Arg<UINT>())))
      << "ImmGetIMEFileNameA";
  EXPECT_TRUE(IsZero(ImmGetOpenStatus(Arg<HIMC>()))) << "ImmGetOpenStatus";
  EXPECT_TRUE(IsZero(ImmSetOpenStatus(Arg<HIMC>(), Arg<BOOL>()))) << "ImmSetOpenStatus";
  EXPECT_TRUE(IsZero(ImmEscapeA(Arg<HKL>(), Arg<HIMC>(), Arg<UINT>(), Arg<LPVOID>())))
      << "ImmEscapeA";
  EXPECT_TRUE(IsZero(ImmGenerateMessage(Arg<HIMC>()))) << "ImmGenerateMessage";
  EXPECT_TRUE(IsZero(ImmAssociateContext(Arg<HWND>(), Arg<HIMC>()))) << "ImmAssociateContext";
  // clipboard
  EXPECT_TRUE(IsZero(OpenClipboard(Arg<HWND>()))) << "OpenClipboard";
  EXPECT_TRUE(IsZero(CloseClipboard())) << "CloseClipboard";
  EXPECT_TRUE(IsZero(EmptyClipboard())) << "EmptyClipboard";
  EXPECT_TRUE(IsZero(GetClipboardData(Arg<UINT>()))) << "GetClipboardData";
  EXPECT_TRUE(IsZero(SetClipboardData(Arg<UINT>(), Arg<HANDLE>()))) << "SetClipboardData";
  EXPECT_TRUE(IsZero(RegisterClipboardFormatA(Arg<LPCSTR>()))) << "RegisterClipboardFormatA";
  // memory
  EXPECT_TRUE(IsZero(VirtualLock(Arg<LPVOID>(), Arg<SIZE_T>()))) << "VirtualLock";
  EXPECT_TRUE(IsZero(VirtualUnlock(Arg<LPVOID>(), Arg<SIZE_T>()))) << "VirtualUnlock";
  GlobalMemoryStatus(Arg<LPMEMORYSTATUS>());
  CoTaskMemFree(Arg<LPVOID>());
  RtlMoveMemory(Arg<void*>(), Arg<const void*>(), Arg<SIZE_T>());
  RtlFillMemory(Arg<void*>(), Arg<SIZE_T>(), Arg<BYTE>());
  // atoms
  EXPECT_TRUE(IsZero(GlobalAddAtomA(Arg<LPCSTR>()))) << "GlobalAddAtomA";
  EXPECT_TRUE(IsZero(GlobalDeleteAtom(Arg<ATOM>()))) << "GlobalDeleteAtom";
  // synchronisation and handles
  EXPECT_TRUE(IsZero(CreateMutex(Arg<LPSECURITY_ATTRIBUTES>(), Arg<BOOL>(), Arg<LPCSTR>())))
      << "CreateMutex";
  EXPECT_TRUE(IsZero(OpenMutex(Arg<DWORD>(), Arg<BOOL>(), Arg<LPCSTR>()))) << "OpenMutex";
  EXPECT_TRUE(IsZero(ReleaseMutex(Arg<HANDLE>()))) << "ReleaseMutex";
  EXPECT_TRUE(IsZero(WaitForSingleObject(Arg<HANDLE>(), Arg<DWORD>()))) << "WaitForSingleObject";
  EXPECT_TRUE(IsZero(WaitForInputIdle(Arg<HANDLE>(), Arg<DWORD>()))) << "WaitForInputIdle";
  EXPECT_TRUE(IsZero(CloseHandle(Arg<void*>()))) << "CloseHandle";
  // file mappings
  EXPECT_TRUE(IsZero(CreateFileMapping(Arg<HANDLE>(), Arg<LPSECURITY_ATTRIBUTES>(), Arg<DWORD>(),
                                       Arg<DWORD>(), Arg<DWORD>(), Arg<LPCSTR>())))
      << "CreateFileMapping";
  EXPECT_TRUE(IsZero(OpenFileMapping(Arg<DWORD>(), Arg<BOOL>(), Arg<LPCSTR>())))
      << "OpenFileMapping";
  EXPECT_TRUE(
      IsZero(MapViewOfFile(Arg<HANDLE>(), Arg<DWORD>(), Arg<DWORD>(), Arg<DWORD>(), Arg<SIZE_T>())))
      << "MapViewOfFile";
  EXPECT_TRUE(IsZero(UnmapViewOfFile(Arg<LPCVOID>()))) << "UnmapViewOfFile";
  EXPECT_TRUE(IsZero(FlushViewOfFile(Arg<LPCVOID>(), Arg<SIZE_T>()))) << "FlushViewOfFile";
  // files
  EXPECT_TRUE(IsZero(_lopen(Arg<LPCSTR>(), Arg<int>()))) << "_lopen";
  EXPECT_TRUE(IsZero(_lclose(Arg<HFILE>()))) << "_lclose";
  EXPECT_TRUE(IsZero(CreateDirectory(Arg<LPCSTR>(), Arg<LPSECURITY_ATTRIBUTES>())))
      << "CreateDirectory";
  EXPECT_TRUE(IsZero(CopyFile(Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<BOOL>()))) << "CopyFile";
  EXPECT_TRUE(IsZero(DeleteFile(Arg<LPCSTR>()))) << "DeleteFile";
  EXPECT_TRUE(
      IsZero(GetFileSize(Arg<HANDLE>(), Arg<LPDWORD>(), Arg<NSIO_MNG*>(), Arg<NSIO_FLAG>())))
      << "GetFileSize";
  EXPECT_TRUE(IsZero(FlushFileBuffers(Arg<HANDLE>(), Arg<NSIO_MNG*>()))) << "FlushFileBuffers";
  EXPECT_TRUE(IsZero(LockFile(Arg<HANDLE>(), Arg<DWORD>(), Arg<DWORD>(), Arg<DWORD>(), Arg<DWORD>(),
                              Arg<NSIO_MNG*>())))
      << "LockFile";
  EXPECT_TRUE(IsZero(UnlockFile(Arg<HANDLE>(), Arg<DWORD>(), Arg<DWORD>(), Arg<DWORD>(),
                                Arg<DWORD>(), Arg<NSIO_MNG*>())))
      << "UnlockFile";
  EXPECT_TRUE(IsZero(GetDiskFreeSpaceA(Arg<LPCSTR>(), Arg<LPDWORD>(), Arg<LPDWORD>(),
                                       Arg<LPDWORD>(), Arg<LPDWORD>())))
      << "GetDiskFreeSpaceA";
  EXPECT_TRUE(IsZero(FindNextFileA(Arg<HANDLE>(), Arg<LPWIN32_FIND_DATAA>()))) << "FindNextFileA";
  EXPECT_TRUE(IsZero(FindClose(Arg<HANDLE>()))) << "FindClose";
  EXPECT_TRUE(IsZero(SystemTimeToFileTime(Arg<const SYSTEMTIME*>(), Arg<LPFILETIME>())))
      << "SystemTimeToFileTime";
  EXPECT_TRUE(IsZero(SetFileTime(Arg<HANDLE>(), Arg<const FILETIME*>(), Arg<const FILETIME*>(),
                                 Arg<const FILETIME*>())))
      << "SetFileTime";
  EXPECT_TRUE(IsZero(GetDriveTypeA(Arg<LPCSTR>()))) << "GetDriveTypeA";
  // profile files
  EXPECT_TRUE(IsZero(GetPrivateProfileString(Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<LPCSTR>(),
                                             Arg<LPSTR>(), Arg<DWORD>(), Arg<LPCSTR>())))
      << "GetPrivateProfileString";
  EXPECT_TRUE(IsZero(GetPrivateProfileInt(Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<INT>(), Arg<LPCSTR>())))
      << "GetPrivateProfileInt";
  EXPECT_TRUE(
      IsZero(WritePrivateProfileString(Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<LPCSTR>())))
      << "WritePrivateProfileString";
  EXPECT_TRUE(IsZero(WritePrivateProfileSection(Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<LPCSTR>())))
      << "WritePrivateProfileSection";
  // processes and shell
  EXPECT_TRUE(
      IsZero(CreateProcess(Arg<LPCSTR>(), Arg<LPSTR>(), Arg<LPSECURITY_ATTRIBUTES>(),
                           Arg<LPSECURITY_ATTRIBUTES>(), Arg<BOOL>(), Arg<DWORD>(), Arg<LPVOID>(),
                           Arg<LPCSTR>(), Arg<LPSTARTUPINFOA>(), Arg<LPPROCESS_INFORMATION>())))
      << "CreateProcess";
  GetStartupInfo(Arg<LPSTARTUPINFOA>());
  EXPECT_TRUE(IsZero(GetPriorityClass(Arg<HANDLE>()))) << "GetPriorityClass";
  EXPECT_TRUE(IsZero(SetPriorityClass(Arg<HANDLE>(), Arg<DWORD>()))) << "SetPriorityClass";
  EXPECT_TRUE(IsZero(GetCurrentProcess())) << "GetCurrentProcess";
  EXPECT_TRUE(IsZero(GetCurrentProcessId())) << "GetCurrentProcessId";
  EXPECT_TRUE(IsZero(GetProcessVersion(Arg<DWORD>()))) << "GetProcessVersion";
  EXPECT_TRUE(IsZero(ShellExecute(Arg<HWND>(), Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<LPCSTR>(),
                                  Arg<LPCSTR>(), Arg<INT>())))
      << "ShellExecute";
  EXPECT_TRUE(IsZero(WinExec(Arg<LPCSTR>(), Arg<UINT>()))) << "WinExec";
  EXPECT_TRUE(IsZero(WinHelp(Arg<HWND>(), Arg<LPCSTR>(), Arg<UINT>(), Arg<ULONG_PTR>())))
      << "WinHelp";
  EXPECT_TRUE(IsZero(HtmlHelp(Arg<HWND>(), Arg<LPCSTR>(), Arg<UINT>(), Arg<DWORD_PTR>())))
      << "HtmlHelp";
  // system
  EXPECT_TRUE(IsZero(GetUserNameA(Arg<LPSTR>(), Arg<LPDWORD>()))) << "GetUserNameA";
  EXPECT_TRUE(IsZero(GetLastError())) << "GetLastError";
  SetLastError(Arg<DWORD>());
  EXPECT_TRUE(IsZero(SetErrorMode(Arg<UINT>()))) << "SetErrorMode";
  EXPECT_TRUE(IsZero(GetVersionExA(Arg<LPOSVERSIONINFOA>()))) << "GetVersionExA";
  GetSystemTime(Arg<LPSYSTEMTIME>());
  GetSystemInfo(Arg<LPSYSTEM_INFO>());
  EXPECT_TRUE(IsZero(GetWindowsDirectoryA(Arg<LPSTR>(), Arg<UINT>()))) << "GetWindowsDirectoryA";
  EXPECT_TRUE(IsZero(GetSystemDirectory(Arg<LPSTR>(), Arg<UINT>()))) << "GetSystemDirectory";
  EXPECT_TRUE(IsZero(FormatMessageA(Arg<DWORD>(), Arg<LPCVOID>(), Arg<DWORD>(), Arg<DWORD>(),
                                    Arg<LPSTR>(), Arg<DWORD>(), Arg<va_list*>())))
      << "FormatMessageA";
  OutputDebugStringA(Arg<LPCSTR>());
  EXPECT_TRUE(IsZero(SHGetSpecialFolderPathA(Arg<HWND>(), Arg<LPSTR>(), Arg<int>(), Arg<BOOL>())))
      << "SHGetSpecialFolderPathA";
  EXPECT_TRUE(IsZero(ExpandEnvironmentStringsA(Arg<LPCSTR>(), Arg<LPSTR>(), Arg<DWORD>())))
      << "ExpandEnvironmentStringsA";
  Sleep(Arg<DWORD>());
  // version information
  EXPECT_TRUE(IsZero(GetFileVersionInfoSize(Arg<LPCSTR>(), Arg<LPDWORD>())))
      << "GetFileVersionInfoSize";
  EXPECT_TRUE(IsZero(GetFileVersionInfo(Arg<LPCSTR>(), Arg<DWORD>(), Arg<DWORD>(), Arg<LPVOID>())))
      << "GetFileVersionInfo";
  EXPECT_TRUE(IsZero(VerQueryValue(Arg<LPCVOID>(), Arg<LPCSTR>(), Arg<LPVOID*>(), Arg<PUINT>())))
      << "VerQueryValue";
  // security
  EXPECT_TRUE(IsZero(ConvertStringSecurityDescriptorToSecurityDescriptorA(
      Arg<LPCSTR>(), Arg<DWORD>(), Arg<PSECURITY_DESCRIPTOR*>(), Arg<PULONG>())))
      << "ConvertStringSecurityDescriptorToSecurityDescriptorA";
  EXPECT_TRUE(IsZero(GetSecurityDescriptorSacl(Arg<PSECURITY_DESCRIPTOR>(), Arg<LPBOOL>(),
                                               Arg<PACL*>(), Arg<LPBOOL>())))
      << "GetSecurityDescriptorSacl";
  EXPECT_TRUE(IsZero(GetTokenInformation(Arg<HANDLE>(), Arg<TOKEN_INFORMATION_CLASS>(),
                                         Arg<LPVOID>(), Arg<DWORD>(), Arg<PDWORD>())))
      << "GetTokenInformation";
  EXPECT_TRUE(
      IsZero(SetNamedSecurityInfoA(Arg<LPSTR>(), Arg<SE_OBJECT_TYPE>(), Arg<SECURITY_INFORMATION>(),
                                   Arg<PSID>(), Arg<PSID>(), Arg<PACL>(), Arg<PACL>())))
      << "SetNamedSecurityInfoA";
  EXPECT_TRUE(IsZero(GetSidIdentifierAuthority(Arg<PSID>()))) << "GetSidIdentifierAuthority";
  EXPECT_TRUE(IsZero(GetSidSubAuthority(Arg<PSID>(), Arg<DWORD>()))) << "GetSidSubAuthority";
  EXPECT_TRUE(IsZero(GetSidSubAuthorityCount(Arg<PSID>()))) << "GetSidSubAuthorityCount";
  EXPECT_TRUE(IsZero(OpenProcessToken(Arg<HANDLE>(), Arg<DWORD>(), Arg<PHANDLE>())))
      << "OpenProcessToken";
  // 8-bit strings
  EXPECT_TRUE(IsZero(mbstowcs(Arg<WCHAR*>(), Arg<const char*>(), Arg<size_t>()))) << "mbstowcs";
  EXPECT_TRUE(IsZero(strupr(Arg<char*>()))) << "strupr";
  EXPECT_TRUE(IsZero(_strupr(Arg<char*>()))) << "_strupr";
  // multibyte strings
  EXPECT_TRUE(IsZero(_mbsrev(Arg<unsigned char*>()))) << "_mbsrev";
  EXPECT_TRUE(IsZero(_mbsstr(Arg<const unsigned char*>(), Arg<const unsigned char*>())))
      << "_mbsstr";
  EXPECT_TRUE(IsZero(_mbslwr(Arg<unsigned char*>()))) << "_mbslwr";
  EXPECT_TRUE(IsZero(_mbslen(Arg<const unsigned char*>()))) << "_mbslen";
  EXPECT_TRUE(IsZero(_mbsicmp(Arg<const unsigned char*>(), Arg<const unsigned char*>())))
      << "_mbsicmp";
  EXPECT_TRUE(IsZero(_mbstok(Arg<unsigned char*>(), Arg<const unsigned char*>()))) << "_mbstok";
  EXPECT_TRUE(IsZero(_mbsnbcpy(Arg<unsigned char*>(), Arg<const unsigned char*>(), Arg<size_t>())))
      << "_mbsnbcpy";
  EXPECT_TRUE(IsZero(_mbsnbcnt(Arg<const unsigned char*>(), Arg<size_t>()))) << "_mbsnbcnt";
  EXPECT_TRUE(IsZero(_mbscspn(Arg<const unsigned char*>(), Arg<const unsigned char*>())))
      << "_mbscspn";
  EXPECT_TRUE(IsZero(_mbsnextc(Arg<const unsigned char*>()))) << "_mbsnextc";
  EXPECT_TRUE(IsZero(_ismbblead(Arg<unsigned int>()))) << "_ismbblead";
  EXPECT_TRUE(IsZero(_ismbclegal(Arg<unsigned int>()))) << "_ismbclegal";
  // wide-string stubs
  EXPECT_TRUE(IsZero(wcstok(Arg<WCHAR*>(), Arg<const WCHAR*>()))) << "wcstok";
  EXPECT_TRUE(IsZero(wcspbrk(Arg<const WCHAR*>(), Arg<const WCHAR*>()))) << "wcspbrk";
  EXPECT_TRUE(IsZero(wcsstr(Arg<const WCHAR*>(), Arg<const WCHAR*>()))) << "wcsstr";
  EXPECT_TRUE(IsZero(wcsupr(Arg<WCHAR*>()))) << "wcsupr";
  EXPECT_TRUE(IsZero(wcslwr(Arg<WCHAR*>()))) << "wcslwr";
  EXPECT_TRUE(IsZero(wcstol(Arg<const WCHAR*>(), Arg<WCHAR**>(), Arg<int>()))) << "wcstol";
  EXPECT_TRUE(IsZero(wcsncat(Arg<WCHAR*>(), Arg<const WCHAR*>(), Arg<size_t>()))) << "wcsncat";
  // registry: no host slot, so an error rather than success (more in winreg_test)
  EXPECT_EQ(ERROR_CANTOPEN, RegQueryValue(Arg<HKEY>(), Arg<LPCSTR>(), Arg<LPSTR>(), Arg<PLONG>(),
                                          Arg<NSIO_MNG*>(), Arg<tagWINREG_FUNCTBL*>()));
  EXPECT_EQ(ERROR_CANTOPEN, RegSetValue(Arg<HKEY>(), Arg<LPCSTR>(), Arg<DWORD>(), Arg<LPCSTR>(),
                                        Arg<DWORD>(), Arg<NSIO_MNG*>(), Arg<tagWINREG_FUNCTBL*>()));
  EXPECT_EQ(ERROR_CANTOPEN,
            RegDeleteKey(Arg<HKEY>(), Arg<LPCSTR>(), Arg<NSIO_MNG*>(), Arg<tagWINREG_FUNCTBL*>()));
  // modules
  EXPECT_TRUE(IsZero(FreeLibrary(Arg<HMODULE>()))) << "FreeLibrary";
  EXPECT_TRUE(IsZero(GetModuleHandle(Arg<LPCSTR>()))) << "GetModuleHandle";
  EXPECT_TRUE(IsZero(GetModuleFileName(Arg<HMODULE>(), Arg<LPSTR>(), Arg<DWORD>())))
      << "GetModuleFileName";
}

}  // namespace
