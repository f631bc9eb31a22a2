// Code-page conversions of the Win32 emulation.
//
// Code pages 932 (CP_ACP, CP_OEMCP and CP_THREAD_ACP are 932 here), 1252,
// 28591 and 65001 (UTF-8) convert as on Windows; 932 needs the host's
// Shift-JIS entries (without the host table it converts nothing). A length
// of -1 takes the text with its terminator; an output size of 0 asks for
// the count alone; an output that is too small gives 0. Characters that
// have no form in the target code page become the default character ("?"
// unless one is given) and set *usedDefault; invalid input becomes U+30FB
// (932) or U+FFFD (UTF-8), or fails with MB_ERR_INVALID_CHARS.
#ifndef QUIB_PLATFORM_WINNLS_H
#define QUIB_PLATFORM_WINNLS_H

#include "common/win_type.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_SJIS = 932;
constexpr UINT CP_LATIN1 = 1252;
constexpr UINT CP_UTF8 = 65001;
constexpr DWORD MB_PRECOMPOSED = 0x1;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
constexpr DWORD WC_COMPOSITECHECK = 0x200;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x400;

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR out,
                        int outUnits);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int units, LPSTR out,
                        int outBytes, LPCSTR defaultChar, LPBOOL usedDefault);

#endif  // QUIB_PLATFORM_WINNLS_H
