// Wide-string calls of the Win32 emulation over the host table.
//
// Wide strings are NUL-terminated WCHAR (UTF-16) arrays, not the C
// library's 32-bit wchar_t strings, so these are overloads of their own on
// WCHAR and live beside the C library's functions of the same names. The
// working ones forward to the host's wide-string entries and need the host
// table set; wcschr and MV_iswdigit work without it. The rest are stubs that
// change nothing and answer 0 (null).
#ifndef QUIB_PLATFORM_CM_WCS_H
#define QUIB_PLATFORM_CM_WCS_H

#include <cstddef>
// <string> binds std::wcstol and its kin to the C library's functions when
// it is first read, so it is read before the WCHAR overloads below join
// them; a header read later may then bring in <string> freely.
#include <string>

#include "common/win_type.h"

size_t wcslen(const WCHAR* text);
WCHAR* wcscpy(WCHAR* dest, const WCHAR* source);
// As the standard wcsncpy: no terminator when the source has n units or more.
WCHAR* wcsncpy(WCHAR* dest, const WCHAR* source, size_t n);
WCHAR* wcscat(WCHAR* dest, const WCHAR* source);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
// Ignoring letter case; 0 when equal.
int wcsicmp(const WCHAR* a, const WCHAR* b);
int wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);

// First unit equal to c, or null (also for a null text and for c = 0: the
// terminator is not searched).
WCHAR* wcschr(const WCHAR* text, WCHAR c);
// 1 for 0-9 and for the full-width digits U+FF10-U+FF19, else 0.
int MV_iswdigit(WCHAR c);

// Stubs.
WCHAR* wcstok(WCHAR* text, const WCHAR* delimiters);
WCHAR* wcspbrk(const WCHAR* text, const WCHAR* set);
WCHAR* wcsstr(const WCHAR* text, const WCHAR* search);
WCHAR* wcsupr(WCHAR* text);
WCHAR* wcslwr(WCHAR* text);
long wcstol(const WCHAR* text, WCHAR** end, int base);
WCHAR* wcsncat(WCHAR* dest, const WCHAR* source, size_t count);

#endif  // QUIB_PLATFORM_CM_WCS_H
