// Windows integer and handle types at their Windows widths, for a native
// 64-bit build.
//
// Integer types keep the widths the Windows ABI gives them (DWORD, UINT and
// LONG are 32 bits even though `long` is 64 bits here), so that every record
// that is stored on disk or shared keeps its byte layout. Handles, message
// parameters and pointers are pointer-sized.
//
// Text: the project has exactly one UTF-16 unit type, WCHAR (char16_t). Every
// wide string of the system, of the host tables and of the tests is a
// NUL-terminated sequence of WCHAR, so u"..." literals can be used directly.
#ifndef QUIB_COMMON_WIN_TYPE_H
#define QUIB_COMMON_WIN_TYPE_H

#include <cstddef>
#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t INT;
typedef int32_t BOOL;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef uint8_t UCHAR;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef char CHAR;
typedef char16_t WCHAR;
typedef unsigned char TBYTE;
typedef char TCHAR;

typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t ULONG_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;

typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef void* HANDLE;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* HMODULE;
typedef void* HINSTANCE;
typedef void* HWND;
typedef void* HDC;
typedef void* HKEY;
typedef void* HGLOBAL;
typedef void* HLOCAL;
typedef void* HRSRC;
typedef void* HIMC;
typedef void* HIMCC;
typedef void* HMENU;
typedef void* HFONT;
typedef void* HBRUSH;
typedef void* HPEN;
typedef void* HBITMAP;
typedef void* HICON;
typedef void* HCURSOR;
typedef void* HRGN;
typedef void* HGDIOBJ;
typedef void* HMONITOR;
typedef void* HKL;
typedef void* HHOOK;

typedef void* HACCEL;
typedef void* HPALETTE;
typedef void* HDESK;

typedef DWORD COLORREF;
typedef WORD ATOM;
typedef WORD LANGID;
typedef DWORD LCID;
typedef int HFILE;
typedef LONG HRESULT;
typedef BYTE BOOLEAN;
typedef DWORD SECURITY_INFORMATION;
typedef void* PSID;
typedef void* PSECURITY_DESCRIPTOR;

typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef void* PVOID;
typedef DWORD* PDWORD;
typedef UINT* PUINT;
typedef ULONG* PULONG;
typedef UCHAR* PUCHAR;
typedef LONG* PLONG;
typedef INT* LPINT;
typedef HANDLE* PHANDLE;
typedef DWORD_PTR* PDWORD_PTR;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;

// Entry points of a loaded module, and the callbacks of the window layer.
typedef INT_PTR (*FARPROC)();
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT (*HOOKPROC)(int code, WPARAM, LPARAM);
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef BOOL (*DRAWSTATEPROC)(HDC, LPARAM, WPARAM, int, int);

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

// Predefined registry roots travel unchanged to the host's registry table.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

static_assert(sizeof(BYTE) == 1 && sizeof(WORD) == 2 && sizeof(DWORD) == 4, "Win32 widths");
static_assert(sizeof(UINT) == 4 && sizeof(LONG) == 4 && sizeof(BOOL) == 4, "Win32 widths");
static_assert(sizeof(WCHAR) == 2, "UTF-16 unit");
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*) &&
                  sizeof(LRESULT) == sizeof(void*) && sizeof(HANDLE) == sizeof(void*),
              "pointer-sized handles and message parameters");

#endif  // QUIB_COMMON_WIN_TYPE_H
