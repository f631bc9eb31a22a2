// Code-page conversions of the Win32 emulation.
//
// Both are stubs that convert nothing and answer 0: code conversion goes
// through the host table instead (SJIStoUCS2 and UCS2toSJIS, and the string
// converters built on them). Converters over these two calls therefore
// produce empty strings on this platform.
#ifndef QUIB_PLATFORM_WINNLS_H
#define QUIB_PLATFORM_WINNLS_H

#include "platform/win_type.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_SJIS = 932;
constexpr UINT CP_LATIN1 = 1252;
constexpr UINT CP_UTF8 = 65001;
constexpr DWORD MB_PRECOMPOSED = 0x1;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
constexpr DWORD WC_COMPOSITECHECK = 0x200;

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR out,
                        int outUnits);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int units, LPSTR out,
                        int outBytes, LPCSTR defaultChar, LPBOOL usedDefault);

#endif  // QUIB_PLATFORM_WINNLS_H
