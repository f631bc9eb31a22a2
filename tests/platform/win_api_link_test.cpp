// Every call of the Win32 emulation layer exists under its Windows name and
// argument list, and every stub answers 0 (null) without touching its
// arguments (all of them are null or zero here). The window layer's calls
// work, and have tests of their own.
#include <gtest/gtest.h>

#include <cstdarg>

#include "platform/imm.h"
#include "platform/mbstring.h"
#include "platform/tchar.h"
#include "platform/windows.h"
#include "platform/windowsx.h"

namespace {

// Makes the argument for a call from its type alone: null for a pointer or handle type, 0 for a
// number, the zero value for an enum. T has to be named at the call, since there is no parameter
// to deduce it from. The result carries that exact type, so it can pick one overload out of
// several, which a bare 0 or nullptr may not be able to do.
template <typename T>
T Arg() {
  // The parentheses value-initialise, so scalars come out as zero. A local variable declared
  // without an initialiser would hold an indeterminate value instead.
  return T();
}

// Compares a result with the zero value of its own type, so one helper serves BOOL, DWORD, handles
// and pointers without casts. R is deduced from the call. A void function has no result to pass
// in, which is why such functions are called bare in the test below.
template <typename R>
bool IsZero(R r) {
  return r == R();
}

// Names that work take real arguments elsewhere; here they only have to
// resolve with their exact argument lists: a name without a function of that
// type does not compile.
template <typename F>
constexpr bool Resolves(F*) {
  // The pointer is neither called nor read; the check is that the argument compiles. Given an
  // explicit F, the compiler must find a function of exactly that type, and given none, it must
  // find a single one to deduce F from. The function is constexpr so that static_assert can
  // evaluate it.
  return true;
}

// CreateFile is overloaded, so its address alone does not say which function is meant. The written
// type selects the one that takes a path and returns a HANDLE. Default arguments are not part of a
// function type, so the trailing NSIO_MNG* and NSIO_FLAG have to be listed even if callers may
// leave them out.
static_assert(Resolves<HANDLE(const char*, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD, void*,
                              NSIO_MNG*, NSIO_FLAG)>(&CreateFile),
              "CreateFile");
// The second CreateFile takes an MV_FILEREF* instead of a path, returns BOOL instead of HANDLE,
// and ends in a _MV_FHANDLE** in place of the two NSIO parameters: eight parameters against nine.
// Both assertions must hold together, so replacing one overload by the other breaks the build
// here.
static_assert(Resolves<BOOL(MV_FILEREF*, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD, void*,
                            _MV_FHANDLE**)>(&CreateFile),
              "CreateFile");
// The form for a void* handle has a sixth parameter, NSIO_MNG*, that the _MV_FHANDLE* form lacks.
static_assert(Resolves<BOOL(void*, void*, DWORD, DWORD*, OVERLAPPED*, NSIO_MNG*)>(&ReadFile),
              "ReadFile");
// In an ordinary call a _MV_FHANDLE* would convert silently to void*. Function types get no such
// conversion, so this passes only if a separate overload for _MV_FHANDLE* is declared.
static_assert(Resolves<BOOL(_MV_FHANDLE*, void*, DWORD, DWORD*, OVERLAPPED*)>(&ReadFile),
              "ReadFile");
// The buffer is const void* here and plain void* in ReadFile. Dropping the const would make a
// different function type and fail the assertion, before any caller with a const buffer noticed.
static_assert(Resolves<BOOL(void*, const void*, DWORD, DWORD*, OVERLAPPED*, NSIO_MNG*)>(&WriteFile),
              "WriteFile");
// The distance is a signed LONG, so backward moves can be expressed, and the second LONG is passed
// by pointer. Changing either to DWORD would no longer match this type.
static_assert(Resolves<DWORD(void*, LONG, LONG*, DWORD, NSIO_MNG*)>(&SetFilePointer),
              "SetFilePointer");
// Same call for a _MV_FHANDLE*, again without the NSIO_MNG* at the end.
static_assert(Resolves<DWORD(_MV_FHANDLE*, LONG, LONG*, DWORD)>(&SetFilePointer), "SetFilePointer");
// With no type written, F is deduced from the name, which works only while the name stands for one
// function. Adding an overload makes the line ambiguous and stops the build; the cure is to write
// out the type of each overload, as for ReadFile above. The deduced form accepts whatever
// signature that one function has.
static_assert(Resolves(&SetEndOfFile), "SetEndOfFile");
static_assert(Resolves(&CloseFileHandle), "CloseFileHandle");
// Only the _MV_FHANDLE* overload is checked here. The void* overload is called in the test body
// with a null handle.
static_assert(Resolves<BOOL(_MV_FHANDLE*)>(&CloseHandle), "CloseHandle");
static_assert(Resolves(&GetFileAttributes), "GetFileAttributes");
static_assert(Resolves(&FindFirstFileA), "FindFirstFileA");
// The dialog calls work over the window layer (their own tests).
static_assert(Resolves<BOOL(HWND, int, UINT)>(&CheckDlgButton), "CheckDlgButton");
// The result is INT_PTR, the same type that EndDialog takes as its second argument below. On
// Windows the value given to EndDialog becomes the result of DialogBoxParamA, so the two types
// have to stay the same width or a pointer-sized result would be cut.
static_assert(Resolves<INT_PTR(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM)>(&DialogBoxParamA), "DialogBoxParamA");
static_assert(Resolves<HWND(HWND, int)>(&GetDlgItem), "GetDlgItem");
static_assert(Resolves<BOOL(HWND, int, LPCSTR)>(&SetDlgItemTextA), "SetDlgItemTextA");
static_assert(Resolves<BOOL(HWND, INT_PTR)>(&EndDialog), "EndDialog");
// Returns a UINT state rather than a BOOL, matching the UINT that CheckDlgButton takes: on Windows
// a button can also be indeterminate, which is neither checked nor unchecked.
static_assert(Resolves<UINT(HWND, int)>(&IsDlgButtonChecked), "IsDlgButtonChecked");
// These registry calls only have to resolve. RegQueryValue, RegSetValue and RegDeleteKey are
// called at the end of the test instead, where they must return an error code.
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
// The C library has wide-string functions of the same names for wchar_t, and C++ splits wcschr
// into const and non-const versions. Writing the type in terms of WCHAR asks for one exact
// signature, whatever other overloads are visible: const text in, non-const pointer out.
static_assert(Resolves<WCHAR*(const WCHAR*, WCHAR)>(&wcschr), "wcschr");
static_assert(Resolves<size_t(const WCHAR*)>(&wcslen), "wcslen");
static_assert(Resolves<WCHAR*(WCHAR*, const WCHAR*)>(&wcscpy), "wcscpy");
// The count is a size_t at the end. As in the C library, wcsncpy differs from wcscpy by that one
// parameter, so the full type keeps the two checks distinct.
static_assert(Resolves<WCHAR*(WCHAR*, const WCHAR*, size_t)>(&wcsncpy), "wcsncpy");
static_assert(Resolves<WCHAR*(WCHAR*, const WCHAR*)>(&wcscat), "wcscat");
static_assert(Resolves<int(const WCHAR*, const WCHAR*)>(&wcscmp), "wcscmp");
static_assert(Resolves<int(const WCHAR*, const WCHAR*, size_t)>(&wcsncmp), "wcsncmp");
// wcsicmp and wcsnicmp are not standard C functions, so no library overload is expected to compete
// with them and the deduced form is enough.
static_assert(Resolves(&wcsicmp), "wcsicmp");
static_assert(Resolves(&wcsnicmp), "wcsnicmp");
static_assert(Resolves(&MV_iswdigit), "MV_iswdigit");
static_assert(Resolves(&RtlCopyMemory), "RtlCopyMemory");
static_assert(Resolves(&RtlZeroMemory), "RtlZeroMemory");
static_assert(Resolves(&GetLocalTime), "GetLocalTime");
static_assert(Resolves(&_splitpath), "_splitpath");
static_assert(Resolves(&_makepath), "_makepath");
// The matching LocalAlloc is checked further down, with the heap calls.
static_assert(Resolves(&LocalFree), "LocalFree");
static_assert(Resolves(&lstrcmp), "lstrcmp");
static_assert(Resolves(&lstrcmpi), "lstrcmpi");
static_assert(Resolves(&_mbscmp), "_mbscmp");
static_assert(Resolves(&_mbsnicmp), "_mbsnicmp");
// From here to WindowFromPoint the names stand in ASCII order, capitals before small letters, so
// CreateDIBSection comes before CreateDIBitmap and GetDIBits before GetDesktopWindow. Keeping that
// order makes a missing or doubled name easy to spot.
static_assert(Resolves(&AdjustWindowRectEx), "AdjustWindowRectEx");
static_assert(Resolves(&BeginPaint), "BeginPaint");
static_assert(Resolves(&BeginPath), "BeginPath");
static_assert(Resolves(&BitBlt), "BitBlt");
static_assert(Resolves(&BringWindowToTop), "BringWindowToTop");
static_assert(Resolves(&CallNextHookEx), "CallNextHookEx");
static_assert(Resolves(&CallWindowProcA), "CallWindowProcA");
static_assert(Resolves(&ClientToScreen), "ClientToScreen");
static_assert(Resolves(&ClipCursor), "ClipCursor");
static_assert(Resolves(&CloseClipboard), "CloseClipboard");
static_assert(Resolves(&CombineRgn), "CombineRgn");
static_assert(Resolves(&CopyImage), "CopyImage");
static_assert(Resolves(&CopyRect), "CopyRect");
static_assert(Resolves(&CreateBitmap), "CreateBitmap");
static_assert(Resolves(&CreateCaret), "CreateCaret");
static_assert(Resolves(&CreateCompatibleBitmap), "CreateCompatibleBitmap");
static_assert(Resolves(&CreateCompatibleDC), "CreateCompatibleDC");
static_assert(Resolves(&CreateDCA), "CreateDCA");
static_assert(Resolves(&CreateDIBSection), "CreateDIBSection");
static_assert(Resolves(&CreateDIBitmap), "CreateDIBitmap");
// The A and W forms are separate functions with different structure types, so each gets a line of
// its own; one resolving says nothing about the other.
static_assert(Resolves(&CreateFontIndirectA), "CreateFontIndirectA");
static_assert(Resolves(&CreateFontIndirectW), "CreateFontIndirectW");
static_assert(Resolves(&CreateICA), "CreateICA");
static_assert(Resolves(&CreateIconIndirect), "CreateIconIndirect");
static_assert(Resolves(&CreatePatternBrush), "CreatePatternBrush");
static_assert(Resolves(&CreatePen), "CreatePen");
static_assert(Resolves(&CreatePolygonRgn), "CreatePolygonRgn");
static_assert(Resolves(&CreateRectRgn), "CreateRectRgn");
static_assert(Resolves(&CreateRectRgnIndirect), "CreateRectRgnIndirect");
static_assert(Resolves(&CreateSolidBrush), "CreateSolidBrush");
static_assert(Resolves(&DefWindowProcA), "DefWindowProcA");
static_assert(Resolves(&DeleteDC), "DeleteDC");
static_assert(Resolves(&DeleteObject), "DeleteObject");
static_assert(Resolves(&DestroyCaret), "DestroyCaret");
static_assert(Resolves(&DestroyIcon), "DestroyIcon");
static_assert(Resolves(&DestroyWindow), "DestroyWindow");
static_assert(Resolves(&DispatchMessageA), "DispatchMessageA");
static_assert(Resolves(&DrawAnimatedRects), "DrawAnimatedRects");
static_assert(Resolves(&DrawCaption), "DrawCaption");
static_assert(Resolves(&DrawEdge), "DrawEdge");
static_assert(Resolves(&DrawFocusRect), "DrawFocusRect");
static_assert(Resolves(&DrawFrameControl), "DrawFrameControl");
static_assert(Resolves(&DrawIcon), "DrawIcon");
static_assert(Resolves(&DrawIconEx), "DrawIconEx");
static_assert(Resolves(&DrawStateA), "DrawStateA");
static_assert(Resolves(&DrawTextA), "DrawTextA");
static_assert(Resolves(&DrawTextExA), "DrawTextExA");
static_assert(Resolves(&DrawTextW), "DrawTextW");
static_assert(Resolves(&EmptyClipboard), "EmptyClipboard");
static_assert(Resolves(&EnableWindow), "EnableWindow");
static_assert(Resolves(&EndPaint), "EndPaint");
static_assert(Resolves(&EndPath), "EndPath");
static_assert(Resolves(&EnumDisplayMonitors), "EnumDisplayMonitors");
static_assert(Resolves(&EnumFontFamiliesA), "EnumFontFamiliesA");
static_assert(Resolves(&EqualRect), "EqualRect");
static_assert(Resolves(&ExcludeClipRect), "ExcludeClipRect");
static_assert(Resolves(&ExtCreateRegion), "ExtCreateRegion");
static_assert(Resolves(&ExtTextOutA), "ExtTextOutA");
static_assert(Resolves(&ExtTextOutW), "ExtTextOutW");
static_assert(Resolves(&FillRect), "FillRect");
static_assert(Resolves(&FillRgn), "FillRgn");
static_assert(Resolves(&FindWindowA), "FindWindowA");
static_assert(Resolves(&FindWindowExA), "FindWindowExA");
static_assert(Resolves(&FrameRect), "FrameRect");
static_assert(Resolves(&FrameRgn), "FrameRgn");
// In the Windows headers GCLP_HICON is a numeric index, not a call. Here its address is taken, so
// it must be declared as something that has one; turning it into a macro for a number or into an
// enumerator would break this line.
static_assert(Resolves(&GCLP_HICON), "GCLP_HICON");
static_assert(Resolves(&GetActiveWindow), "GetActiveWindow");
static_assert(Resolves(&GetBkColor), "GetBkColor");
static_assert(Resolves(&GetCapture), "GetCapture");
static_assert(Resolves(&GetCaretPos), "GetCaretPos");
static_assert(Resolves(&GetClassInfoA), "GetClassInfoA");
static_assert(Resolves(&GetClientRect), "GetClientRect");
static_assert(Resolves(&GetClipBox), "GetClipBox");
static_assert(Resolves(&GetClipboardData), "GetClipboardData");
static_assert(Resolves(&GetCurrentObject), "GetCurrentObject");
// The thread id call only has to resolve, while GetCurrentProcess and GetCurrentProcessId are
// called below and must answer 0.
static_assert(Resolves(&GetCurrentThreadId), "GetCurrentThreadId");
static_assert(Resolves(&GetCursorPos), "GetCursorPos");
static_assert(Resolves(&GetDC), "GetDC");
static_assert(Resolves(&GetDIBits), "GetDIBits");
static_assert(Resolves(&GetDesktopWindow), "GetDesktopWindow");
static_assert(Resolves(&GetDeviceCaps), "GetDeviceCaps");
static_assert(Resolves(&GetDoubleClickTime), "GetDoubleClickTime");
static_assert(Resolves(&GetFocus), "GetFocus");
static_assert(Resolves(&GetForegroundWindow), "GetForegroundWindow");
static_assert(Resolves(&GetGUIThreadInfo), "GetGUIThreadInfo");
static_assert(Resolves(&GetIconInfo), "GetIconInfo");
static_assert(Resolves(&GetLastActivePopup), "GetLastActivePopup");
static_assert(Resolves(&GetMessageA), "GetMessageA");
static_assert(Resolves(&GetMessageTime), "GetMessageTime");
static_assert(Resolves(&GetMonitorInfoA), "GetMonitorInfoA");
static_assert(Resolves(&GetObject), "GetObject");
static_assert(Resolves(&GetParent), "GetParent");
static_assert(Resolves(&GetPixel), "GetPixel");
static_assert(Resolves(&GetPropA), "GetPropA");
static_assert(Resolves(&GetRgnBox), "GetRgnBox");
static_assert(Resolves(&GetStockObject), "GetStockObject");
static_assert(Resolves(&GetSysColor), "GetSysColor");
static_assert(Resolves(&GetSysColorBrush), "GetSysColorBrush");
static_assert(Resolves(&GetSystemMetrics), "GetSystemMetrics");
static_assert(Resolves(&GetTextColor), "GetTextColor");
static_assert(Resolves(&GetTextExtentExPointW), "GetTextExtentExPointW");
static_assert(Resolves(&GetTextExtentPoint32A), "GetTextExtentPoint32A");
static_assert(Resolves(&GetTextExtentPoint32W), "GetTextExtentPoint32W");
static_assert(Resolves(&GetTextExtentPointA), "GetTextExtentPointA");
static_assert(Resolves(&GetTextExtentPointW), "GetTextExtentPointW");
static_assert(Resolves(&GetTextMetricsA), "GetTextMetricsA");
static_assert(Resolves(&GetTextMetricsW), "GetTextMetricsW");
static_assert(Resolves(&GetTopWindow), "GetTopWindow");
static_assert(Resolves(&GetUpdateRect), "GetUpdateRect");
static_assert(Resolves(&GetWindow), "GetWindow");
static_assert(Resolves(&GetWindowDC), "GetWindowDC");
static_assert(Resolves(&GetWindowLongA), "GetWindowLongA");
static_assert(Resolves(&GetWindowRect), "GetWindowRect");
static_assert(Resolves(&GetWindowThreadProcessId), "GetWindowThreadProcessId");
static_assert(Resolves(&GetWindowWord), "GetWindowWord");
static_assert(Resolves(&GradientFill), "GradientFill");
static_assert(Resolves(&HideCaret), "HideCaret");
static_assert(Resolves(&InflateRect), "InflateRect");
static_assert(Resolves(&IntersectClipRect), "IntersectClipRect");
static_assert(Resolves(&IntersectRect), "IntersectRect");
static_assert(Resolves(&InvalidateRect), "InvalidateRect");
static_assert(Resolves(&InvertRect), "InvertRect");
static_assert(Resolves(&IsRectEmpty), "IsRectEmpty");
static_assert(Resolves(&IsWindow), "IsWindow");
static_assert(Resolves(&IsWindowEnabled), "IsWindowEnabled");
static_assert(Resolves(&IsWindowVisible), "IsWindowVisible");
static_assert(Resolves(&KillTimer), "KillTimer");
static_assert(Resolves(&LineTo), "LineTo");
static_assert(Resolves(&LoadCursorA), "LoadCursorA");
static_assert(Resolves(&MonitorFromPoint), "MonitorFromPoint");
static_assert(Resolves(&MonitorFromRect), "MonitorFromRect");
static_assert(Resolves(&MonitorFromWindow), "MonitorFromWindow");
static_assert(Resolves(&MoveToEx), "MoveToEx");
static_assert(Resolves(&MoveWindow), "MoveWindow");
static_assert(Resolves(&OffsetRect), "OffsetRect");
static_assert(Resolves(&OffsetRgn), "OffsetRgn");
static_assert(Resolves(&OpenClipboard), "OpenClipboard");
static_assert(Resolves(&PatBlt), "PatBlt");
static_assert(Resolves(&PathToRegion), "PathToRegion");
static_assert(Resolves(&PeekMessageA), "PeekMessageA");
static_assert(Resolves(&PolyPolyline), "PolyPolyline");
static_assert(Resolves(&Polygon), "Polygon");
static_assert(Resolves(&Polyline), "Polyline");
// Some names carry the A suffix and some, like this one, do not. If a header defines the plain
// name as a macro, the operand after the ampersand is expanded before the compiler sees it, but
// the string is not, so a failure message still shows the name as written here.
static_assert(Resolves(&PostMessage), "PostMessage");
static_assert(Resolves(&PostQuitMessage), "PostQuitMessage");
static_assert(Resolves(&PostThreadMessage), "PostThreadMessage");
static_assert(Resolves(&PtInRect), "PtInRect");
static_assert(Resolves(&PtInRegion), "PtInRegion");
static_assert(Resolves(&Rectangle), "Rectangle");
static_assert(Resolves(&RegisterClassExA), "RegisterClassExA");
static_assert(Resolves(&RegisterClipboardFormatA), "RegisterClipboardFormatA");
static_assert(Resolves(&RegisterWindowMessage), "RegisterWindowMessage");
static_assert(Resolves(&ReleaseCapture), "ReleaseCapture");
static_assert(Resolves(&ReleaseDC), "ReleaseDC");
static_assert(Resolves(&RemovePropA), "RemovePropA");
static_assert(Resolves(&RestoreDC), "RestoreDC");
static_assert(Resolves(&SaveDC), "SaveDC");
static_assert(Resolves(&ScreenToClient), "ScreenToClient");
static_assert(Resolves(&SelectClipRgn), "SelectClipRgn");
static_assert(Resolves(&SelectObject), "SelectObject");
static_assert(Resolves(&SendMessageA), "SendMessageA");
static_assert(Resolves(&SendMessageTimeoutA), "SendMessageTimeoutA");
static_assert(Resolves(&SetBkColor), "SetBkColor");
static_assert(Resolves(&SetBkMode), "SetBkMode");
static_assert(Resolves(&SetCapture), "SetCapture");
static_assert(Resolves(&SetCaretPos), "SetCaretPos");
static_assert(Resolves(&SetClassLongA), "SetClassLongA");
static_assert(Resolves(&SetClipboardData), "SetClipboardData");
static_assert(Resolves(&SetCursor), "SetCursor");
static_assert(Resolves(&SetCursorPos), "SetCursorPos");
static_assert(Resolves(&SetDIBits), "SetDIBits");
static_assert(Resolves(&SetFocus), "SetFocus");
static_assert(Resolves(&SetForegroundWindow), "SetForegroundWindow");
static_assert(Resolves(&SetLayeredWindowAttributes), "SetLayeredWindowAttributes");
static_assert(Resolves(&SetPixel), "SetPixel");
static_assert(Resolves(&SetPolyFillMode), "SetPolyFillMode");
static_assert(Resolves(&SetPropA), "SetPropA");
static_assert(Resolves(&SetROP2), "SetROP2");
static_assert(Resolves(&SetRect), "SetRect");
static_assert(Resolves(&SetRectEmpty), "SetRectEmpty");
static_assert(Resolves(&SetStretchBltMode), "SetStretchBltMode");
static_assert(Resolves(&SetTextAlign), "SetTextAlign");
static_assert(Resolves(&SetTextColor), "SetTextColor");
static_assert(Resolves(&SetWindowLongA), "SetWindowLongA");
static_assert(Resolves(&SetWindowPos), "SetWindowPos");
static_assert(Resolves(&SetWindowRgn), "SetWindowRgn");
static_assert(Resolves(&SetWindowsHookExA), "SetWindowsHookExA");
static_assert(Resolves(&ShowCaret), "ShowCaret");
static_assert(Resolves(&ShowCursor), "ShowCursor");
static_assert(Resolves(&ShowWindow), "ShowWindow");
static_assert(Resolves(&ShowWindowAsync), "ShowWindowAsync");
static_assert(Resolves(&StretchBlt), "StretchBlt");
static_assert(Resolves(&SystemParametersInfo), "SystemParametersInfo");
static_assert(Resolves(&TextOutA), "TextOutA");
static_assert(Resolves(&TextOutW), "TextOutW");
static_assert(Resolves(&TranslateCharsetInfo), "TranslateCharsetInfo");
static_assert(Resolves(&TranslateMessage), "TranslateMessage");
static_assert(Resolves(&UnhookWindowsHookEx), "UnhookWindowsHookEx");
static_assert(Resolves(&UnionRect), "UnionRect");
static_assert(Resolves(&UnregisterClassA), "UnregisterClassA");
static_assert(Resolves(&UpdateWindow), "UpdateWindow");
static_assert(Resolves(&ValidateRect), "ValidateRect");
static_assert(Resolves(&WaitMessage), "WaitMessage");
static_assert(Resolves(&WindowFromPoint), "WindowFromPoint");
// The global and process heap calls resolve here and are not run with zero arguments below, unlike
// VirtualLock and GlobalMemoryStatus, which are.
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
// Both spellings, with and without the underscore, are checked, since source code may use either
// one.
static_assert(Resolves(&_itoa), "_itoa");
static_assert(Resolves(&itoa), "itoa");
static_assert(Resolves(&MulDiv), "MulDiv");
static_assert(Resolves(&lstrcpyW), "lstrcpyW");
static_assert(Resolves(&lstrlenW), "lstrlenW");
static_assert(Resolves(&_itow), "_itow");
// The C standard's swprintf takes a size_t buffer length as its second parameter; this type has
// none, so it selects the form with just buffer, format and ellipsis. With no length passed, the
// caller has to provide a buffer large enough for the whole result. The ellipsis is part of the
// type and must be written.
static_assert(Resolves<int(WCHAR*, const WCHAR*, ...)>(&swprintf), "swprintf");

// Runs the calls for real, so they have to link as well as compile. EXPECT macros go on after a
// failure, so one run reports all the wrong answers, and the streamed name says which call each
// belongs to. A call that reads through a null argument would instead crash the whole test, so
// when a stub gains a working body that needs real arguments, move its name up to the
// static_assert list.
TEST(WinApiLinkTest, StubsAnswerZero) {
  // windows
  // window messages
  EXPECT_TRUE(IsZero(MessageBeep(Arg<UINT>()))) << "MessageBeep";
  // On Windows the button ids returned here start at 1 (IDOK) and 0 means the box could not be
  // shown, so code that tests for a particular button matches none of them.
  EXPECT_TRUE(IsZero(MessageBox(Arg<HWND>(), Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<UINT>())))
      << "MessageBox";
  // window timers
  // drawing
  // text and fonts
  // rectangles and regions
  // dialogs
  EXPECT_TRUE(IsZero(GetDialogBaseUnits())) << "GetDialogBaseUnits";
  // cursor and caret
  // keyboard
  EXPECT_TRUE(IsZero(SendInput(Arg<UINT>(), Arg<LPINPUT>(), Arg<int>()))) << "SendInput";
  // Returns void, so nothing can be compared; the check is that the call links and comes back. The
  // other bare calls below work the same way.
  keybd_event(Arg<BYTE>(), Arg<BYTE>(), Arg<DWORD>(), Arg<ULONG_PTR>());
  // display
  // resources
  EXPECT_TRUE(IsZero(LoadString(Arg<HINSTANCE>(), Arg<UINT>(), Arg<LPSTR>(), Arg<int>())))
      << "LoadString";
  EXPECT_TRUE(IsZero(LoadBitmapA(Arg<HINSTANCE>(), Arg<LPCSTR>()))) << "LoadBitmapA";
  // The result is a count on Windows, so 0 reads as no icons. Both icon arrays are null and the
  // number wanted is 0.
  EXPECT_TRUE(
      IsZero(ExtractIconExA(Arg<LPCSTR>(), Arg<int>(), Arg<HICON*>(), Arg<HICON*>(), Arg<UINT>())))
      << "ExtractIconExA";
  EXPECT_TRUE(IsZero(LoadIconA(Arg<HINSTANCE>(), Arg<LPCSTR>()))) << "LoadIconA";
  EXPECT_TRUE(IsZero(LoadImageA(Arg<HINSTANCE>(), Arg<LPCSTR>(), Arg<UINT>(), Arg<int>(),
                                Arg<int>(), Arg<UINT>())))
      << "LoadImageA";
  // FindResourceA, LoadResource and LockResource form a chain on Windows, each taking what the one
  // before returned: HRSRC, then HGLOBAL, then a pointer. Null at the first step fits the null
  // arguments used in the next two.
  EXPECT_TRUE(IsZero(FindResourceA(Arg<HMODULE>(), Arg<LPCSTR>(), Arg<LPCSTR>())))
      << "FindResourceA";
  EXPECT_TRUE(IsZero(LoadResource(Arg<HMODULE>(), Arg<HRSRC>()))) << "LoadResource";
  EXPECT_TRUE(IsZero(LockResource(Arg<HGLOBAL>()))) << "LockResource";
  // input-method context: answers nothing without a live context
  EXPECT_TRUE(IsZero(ImmSetCandidateWindow(Arg<HIMC>(), Arg<LPCANDIDATEFORM>())))
      << "ImmSetCandidateWindow";
  EXPECT_TRUE(IsZero(ImmNotifyIME(Arg<HIMC>(), Arg<DWORD>(), Arg<DWORD>(), Arg<DWORD>())))
      << "ImmNotifyIME";
  // Both the buffer and its size are zero, so there is no room to write a name; the 0 stands for
  // no characters copied.
  EXPECT_TRUE(IsZero(ImmGetIMEFileNameA(Arg<HKL>(), Arg<LPSTR>(), Arg<UINT>())))
      << "ImmGetIMEFileNameA";
  EXPECT_TRUE(IsZero(ImmEscapeA(Arg<HKL>(), Arg<HIMC>(), Arg<UINT>(), Arg<LPVOID>())))
      << "ImmEscapeA";
  // clipboard
  // memory
  EXPECT_TRUE(IsZero(VirtualLock(Arg<LPVOID>(), Arg<SIZE_T>()))) << "VirtualLock";
  // On Windows 0 from either call means failure, so callers learn that no pages were pinned.
  EXPECT_TRUE(IsZero(VirtualUnlock(Arg<LPVOID>(), Arg<SIZE_T>()))) << "VirtualUnlock";
  // The structure pointer is null, so coming back from this call shows that the stub does not
  // write to it.
  GlobalMemoryStatus(Arg<LPMEMORYSTATUS>());
  CoTaskMemFree(Arg<LPVOID>());
  // Null pointers go with a length of 0, so there is nothing to move.
  RtlMoveMemory(Arg<void*>(), Arg<const void*>(), Arg<SIZE_T>());
  // The order is destination, length, fill byte, whereas memset takes the value before the count.
  // Swapping the last two would still compile after implicit conversions, so the typed arguments
  // document the order.
  RtlFillMemory(Arg<void*>(), Arg<SIZE_T>(), Arg<BYTE>());
  // atoms
  EXPECT_TRUE(IsZero(GlobalAddAtomA(Arg<LPCSTR>()))) << "GlobalAddAtomA";
  // Here 0 is the normal answer on Windows too: GlobalDeleteAtom returns 0 whether or not it
  // removed something.
  EXPECT_TRUE(IsZero(GlobalDeleteAtom(Arg<ATOM>()))) << "GlobalDeleteAtom";
  // synchronisation and handles
  EXPECT_TRUE(IsZero(CreateMutex(Arg<LPSECURITY_ATTRIBUTES>(), Arg<BOOL>(), Arg<LPCSTR>())))
      << "CreateMutex";
  EXPECT_TRUE(IsZero(OpenMutex(Arg<DWORD>(), Arg<BOOL>(), Arg<LPCSTR>()))) << "OpenMutex";
  // On Windows 0 here means the mutex was not released.
  EXPECT_TRUE(IsZero(ReleaseMutex(Arg<HANDLE>()))) << "ReleaseMutex";
  // Zero is WAIT_OBJECT_0 on Windows, so unlike the null handles from CreateMutex and OpenMutex
  // this answer reads as a successful wait that ended at once.
  EXPECT_TRUE(IsZero(WaitForSingleObject(Arg<HANDLE>(), Arg<DWORD>()))) << "WaitForSingleObject";
  // Zero means success for this call as well: the process is ready for input.
  EXPECT_TRUE(IsZero(WaitForInputIdle(Arg<HANDLE>(), Arg<DWORD>()))) << "WaitForInputIdle";
  // The typed null picks the void* overload. A plain nullptr converts equally well to void* and to
  // _MV_FHANDLE*, so the call would be ambiguous.
  EXPECT_TRUE(IsZero(CloseHandle(Arg<void*>()))) << "CloseHandle";
  // file mappings
  EXPECT_TRUE(IsZero(CreateFileMapping(Arg<HANDLE>(), Arg<LPSECURITY_ATTRIBUTES>(), Arg<DWORD>(),
                                       Arg<DWORD>(), Arg<DWORD>(), Arg<LPCSTR>())))
      << "CreateFileMapping";
  EXPECT_TRUE(IsZero(OpenFileMapping(Arg<DWORD>(), Arg<BOOL>(), Arg<LPCSTR>())))
      << "OpenFileMapping";
  // The three DWORDs are the access mode and then the file offset, high half before low half; the
  // SIZE_T is the number of bytes to map. A null view means failure on Windows.
  EXPECT_TRUE(
      IsZero(MapViewOfFile(Arg<HANDLE>(), Arg<DWORD>(), Arg<DWORD>(), Arg<DWORD>(), Arg<SIZE_T>())))
      << "MapViewOfFile";
  EXPECT_TRUE(IsZero(UnmapViewOfFile(Arg<LPCVOID>()))) << "UnmapViewOfFile";
  EXPECT_TRUE(IsZero(FlushViewOfFile(Arg<LPCVOID>(), Arg<SIZE_T>()))) << "FlushViewOfFile";
  // files
  EXPECT_TRUE(IsZero(_lopen(Arg<LPCSTR>(), Arg<int>()))) << "_lopen";
  // _lopen and _lclose report failure as HFILE_ERROR, which is -1, and not as 0. To code that
  // tests for that value, the 0 expected from both reads as success.
  EXPECT_TRUE(IsZero(_lclose(Arg<HFILE>()))) << "_lclose";
  EXPECT_TRUE(IsZero(CreateDirectory(Arg<LPCSTR>(), Arg<LPSECURITY_ATTRIBUTES>())))
      << "CreateDirectory";
  EXPECT_TRUE(IsZero(CopyFile(Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<BOOL>()))) << "CopyFile";
  EXPECT_TRUE(IsZero(DeleteFile(Arg<LPCSTR>()))) << "DeleteFile";
  // Zero is a valid size; on Windows failure is INVALID_FILE_SIZE, with all 32 bits set. The null
  // second argument is where the high half of the size would go.
  EXPECT_TRUE(
      IsZero(GetFileSize(Arg<HANDLE>(), Arg<LPDWORD>(), Arg<NSIO_MNG*>(), Arg<NSIO_FLAG>())))
      << "GetFileSize";
  EXPECT_TRUE(IsZero(FlushFileBuffers(Arg<HANDLE>(), Arg<NSIO_MNG*>()))) << "FlushFileBuffers";
  // The four DWORDs are two 64-bit values in halves: the offset, low then high, and the length,
  // low then high. UnlockFile takes them in the same order.
  EXPECT_TRUE(IsZero(LockFile(Arg<HANDLE>(), Arg<DWORD>(), Arg<DWORD>(), Arg<DWORD>(), Arg<DWORD>(),
                              Arg<NSIO_MNG*>())))
      << "LockFile";
  EXPECT_TRUE(IsZero(UnlockFile(Arg<HANDLE>(), Arg<DWORD>(), Arg<DWORD>(), Arg<DWORD>(),
                                Arg<DWORD>(), Arg<NSIO_MNG*>())))
      << "UnlockFile";
  EXPECT_TRUE(IsZero(GetDiskFreeSpaceA(Arg<LPCSTR>(), Arg<LPDWORD>(), Arg<LPDWORD>(),
                                       Arg<LPDWORD>(), Arg<LPDWORD>())))
      << "GetDiskFreeSpaceA";
  // On Windows 0 ends a search loop, so a loop written around this call stops after the entry that
  // FindFirstFileA delivered.
  EXPECT_TRUE(IsZero(FindNextFileA(Arg<HANDLE>(), Arg<LPWIN32_FIND_DATAA>()))) << "FindNextFileA";
  EXPECT_TRUE(IsZero(FindClose(Arg<HANDLE>()))) << "FindClose";
  EXPECT_TRUE(IsZero(SystemTimeToFileTime(Arg<const SYSTEMTIME*>(), Arg<LPFILETIME>())))
      << "SystemTimeToFileTime";
  // The three times are creation, last access and last write. On Windows a null pointer leaves
  // that time unchanged, so this argument list asks for no change at all.
  EXPECT_TRUE(IsZero(SetFileTime(Arg<HANDLE>(), Arg<const FILETIME*>(), Arg<const FILETIME*>(),
                                 Arg<const FILETIME*>())))
      << "SetFileTime";
  // On Windows 0 is DRIVE_UNKNOWN, a type of its own and different from a missing root directory,
  // which is 1.
  EXPECT_TRUE(IsZero(GetDriveTypeA(Arg<LPCSTR>()))) << "GetDriveTypeA";
  // profile files
  EXPECT_TRUE(IsZero(GetPrivateProfileString(Arg<LPCSTR>(), Arg<LPCSTR>(), Arg<LPCSTR>(),
                                             Arg<LPSTR>(), Arg<DWORD>(), Arg<LPCSTR>())))
      << "GetPrivateProfileString";
  // The third argument is the default for a missing key. It is 0 here, so the expected answer is
  // also what a lookup that falls back to its default would give.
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
  // Windows returns a pseudo handle with the value -1 here, so the null expected from this layer
  // differs from the real call.
  EXPECT_TRUE(IsZero(GetCurrentProcess())) << "GetCurrentProcess";
  EXPECT_TRUE(IsZero(GetCurrentProcessId())) << "GetCurrentProcessId";
  EXPECT_TRUE(IsZero(GetProcessVersion(Arg<DWORD>()))) << "GetProcessVersion";
  // On Windows a result above 32 means success and smaller values are error codes, so 0 counts as
  // an error. WinExec below follows nearly the same rule, with success above 31.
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
  // Zero is ERROR_SUCCESS, so code that asks for the reason after a failed stub is told that there
  // was no error.
  EXPECT_TRUE(IsZero(GetLastError())) << "GetLastError";
  // The value stored is 0 as well, so this call cannot disturb a later expectation even if the
  // layer kept it.
  SetLastError(Arg<DWORD>());
  EXPECT_TRUE(IsZero(SetErrorMode(Arg<UINT>()))) << "SetErrorMode";
  EXPECT_TRUE(IsZero(GetVersionExA(Arg<LPOSVERSIONINFOA>()))) << "GetVersionExA";
  GetSystemTime(Arg<LPSYSTEMTIME>());
  GetSystemInfo(Arg<LPSYSTEM_INFO>());
  // The result is a length on Windows, and 0 means failure. The buffer is null and its size 0, so
  // nothing could be written.
  EXPECT_TRUE(IsZero(GetWindowsDirectoryA(Arg<LPSTR>(), Arg<UINT>()))) << "GetWindowsDirectoryA";
  EXPECT_TRUE(IsZero(GetSystemDirectory(Arg<LPSTR>(), Arg<UINT>()))) << "GetSystemDirectory";
  // The last parameter is a pointer to va_list, which is what cstdarg is included for. Arg works
  // on the pointer type; va_list itself is an array on some platforms and could not be returned by
  // value.
  EXPECT_TRUE(IsZero(FormatMessageA(Arg<DWORD>(), Arg<LPCVOID>(), Arg<DWORD>(), Arg<DWORD>(),
                                    Arg<LPSTR>(), Arg<DWORD>(), Arg<va_list*>())))
      << "FormatMessageA";
  OutputDebugStringA(Arg<LPCSTR>());
  EXPECT_TRUE(IsZero(SHGetSpecialFolderPathA(Arg<HWND>(), Arg<LPSTR>(), Arg<int>(), Arg<BOOL>())))
      << "SHGetSpecialFolderPathA";
  EXPECT_TRUE(IsZero(ExpandEnvironmentStringsA(Arg<LPCSTR>(), Arg<LPSTR>(), Arg<DWORD>())))
      << "ExpandEnvironmentStringsA";
  // Zero milliseconds, so the test loses no time even where Sleep really waits.
  Sleep(Arg<DWORD>());
  // version information
  EXPECT_TRUE(IsZero(GetFileVersionInfoSize(Arg<LPCSTR>(), Arg<LPDWORD>())))
      << "GetFileVersionInfoSize";
  // Callers normally ask GetFileVersionInfoSize first; its 0 already tells them that there is no
  // version data to fetch here.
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
  // TOKEN_INFORMATION_CLASS is an enum whose Windows values start at 1. Value-initialising it
  // still gives 0, which is allowed although no enumerator has that value.
  EXPECT_TRUE(IsZero(GetTokenInformation(Arg<HANDLE>(), Arg<TOKEN_INFORMATION_CLASS>(),
                                         Arg<LPVOID>(), Arg<DWORD>(), Arg<PDWORD>())))
      << "GetTokenInformation";
  // This call returns an error code rather than a BOOL, so 0 is ERROR_SUCCESS and reads as
  // success, the opposite of the 0 from GetTokenInformation just above.
  EXPECT_TRUE(
      IsZero(SetNamedSecurityInfoA(Arg<LPSTR>(), Arg<SE_OBJECT_TYPE>(), Arg<SECURITY_INFORMATION>(),
                                   Arg<PSID>(), Arg<PSID>(), Arg<PACL>(), Arg<PACL>())))
      << "SetNamedSecurityInfoA";
  // This and the next two calls return pointers into the SID on Windows, so the expected zero is a
  // null pointer and must not be dereferenced.
  EXPECT_TRUE(IsZero(GetSidIdentifierAuthority(Arg<PSID>()))) << "GetSidIdentifierAuthority";
  EXPECT_TRUE(IsZero(GetSidSubAuthority(Arg<PSID>(), Arg<DWORD>()))) << "GetSidSubAuthority";
  EXPECT_TRUE(IsZero(GetSidSubAuthorityCount(Arg<PSID>()))) << "GetSidSubAuthorityCount";
  EXPECT_TRUE(IsZero(OpenProcessToken(Arg<HANDLE>(), Arg<DWORD>(), Arg<PHANDLE>())))
      << "OpenProcessToken";
  // 8-bit strings
  EXPECT_TRUE(IsZero(mbstowcs(Arg<WCHAR*>(), Arg<const char*>(), Arg<size_t>()))) << "mbstowcs";
  // strupr and _strupr are separate names for the same operation, so each is called once.
  EXPECT_TRUE(IsZero(strupr(Arg<char*>()))) << "strupr";
  EXPECT_TRUE(IsZero(_strupr(Arg<char*>()))) << "_strupr";
  // multibyte strings
  EXPECT_TRUE(IsZero(_mbsrev(Arg<unsigned char*>()))) << "_mbsrev";
  EXPECT_TRUE(IsZero(_mbsstr(Arg<const unsigned char*>(), Arg<const unsigned char*>())))
      << "_mbsstr";
  EXPECT_TRUE(IsZero(_mbslwr(Arg<unsigned char*>()))) << "_mbslwr";
  EXPECT_TRUE(IsZero(_mbslen(Arg<const unsigned char*>()))) << "_mbslen";
  // For a comparison 0 means equal, so the expected answer is not a failure value here.
  EXPECT_TRUE(IsZero(_mbsicmp(Arg<const unsigned char*>(), Arg<const unsigned char*>())))
      << "_mbsicmp";
  // Null is the usual sign that no token is left, so a tokenising loop ends straight away.
  EXPECT_TRUE(IsZero(_mbstok(Arg<unsigned char*>(), Arg<const unsigned char*>()))) << "_mbstok";
  EXPECT_TRUE(IsZero(_mbsnbcpy(Arg<unsigned char*>(), Arg<const unsigned char*>(), Arg<size_t>())))
      << "_mbsnbcpy";
  EXPECT_TRUE(IsZero(_mbsnbcnt(Arg<const unsigned char*>(), Arg<size_t>()))) << "_mbsnbcnt";
  EXPECT_TRUE(IsZero(_mbscspn(Arg<const unsigned char*>(), Arg<const unsigned char*>())))
      << "_mbscspn";
  EXPECT_TRUE(IsZero(_mbsnextc(Arg<const unsigned char*>()))) << "_mbsnextc";
  // Zero means that the byte does not start a two-byte character, so code that steps through text
  // by this test moves one byte at a time.
  EXPECT_TRUE(IsZero(_ismbblead(Arg<unsigned int>()))) << "_ismbblead";
  EXPECT_TRUE(IsZero(_ismbclegal(Arg<unsigned int>()))) << "_ismbclegal";
  // wide-string stubs
  EXPECT_TRUE(IsZero(wcstok(Arg<WCHAR*>(), Arg<const WCHAR*>()))) << "wcstok";
  // The arguments are typed as const WCHAR* so that the WCHAR form is chosen, even where the C
  // library's wchar_t versions are visible too.
  EXPECT_TRUE(IsZero(wcspbrk(Arg<const WCHAR*>(), Arg<const WCHAR*>()))) << "wcspbrk";
  EXPECT_TRUE(IsZero(wcsstr(Arg<const WCHAR*>(), Arg<const WCHAR*>()))) << "wcsstr";
  EXPECT_TRUE(IsZero(wcsupr(Arg<WCHAR*>()))) << "wcsupr";
  EXPECT_TRUE(IsZero(wcslwr(Arg<WCHAR*>()))) << "wcslwr";
  // A null end pointer means that the caller does not want to know where parsing stopped, and base
  // 0 would take the base from the prefix of the number.
  EXPECT_TRUE(IsZero(wcstol(Arg<const WCHAR*>(), Arg<WCHAR**>(), Arg<int>()))) << "wcstol";
  EXPECT_TRUE(IsZero(wcsncat(Arg<WCHAR*>(), Arg<const WCHAR*>(), Arg<size_t>()))) << "wcsncat";
  // registry: no host slot, so an error rather than success (more in winreg_test)
  EXPECT_EQ(ERROR_CANTOPEN, RegQueryValue(Arg<HKEY>(), Arg<LPCSTR>(), Arg<LPSTR>(), Arg<PLONG>(),
                                          Arg<NSIO_MNG*>(), Arg<tagWINREG_FUNCTBL*>()));
  // IsZero would be the wrong check for this group: registry functions return an error code, and 0
  // is ERROR_SUCCESS. EXPECT_EQ compares with the exact code and prints both values on failure.
  EXPECT_EQ(ERROR_CANTOPEN, RegSetValue(Arg<HKEY>(), Arg<LPCSTR>(), Arg<DWORD>(), Arg<LPCSTR>(),
                                        Arg<DWORD>(), Arg<NSIO_MNG*>(), Arg<tagWINREG_FUNCTBL*>()));
  EXPECT_EQ(ERROR_CANTOPEN,
            RegDeleteKey(Arg<HKEY>(), Arg<LPCSTR>(), Arg<NSIO_MNG*>(), Arg<tagWINREG_FUNCTBL*>()));
  // modules
  EXPECT_TRUE(IsZero(FreeLibrary(Arg<HMODULE>()))) << "FreeLibrary";
  // On Windows a null name asks for the module of the running program and gives a valid handle;
  // this layer is expected to answer null even then.
  EXPECT_TRUE(IsZero(GetModuleHandle(Arg<LPCSTR>()))) << "GetModuleHandle";
  // The result is a length on Windows, so 0 says that no path was written.
  EXPECT_TRUE(IsZero(GetModuleFileName(Arg<HMODULE>(), Arg<LPSTR>(), Arg<DWORD>())))
      << "GetModuleFileName";
}

}  // namespace
