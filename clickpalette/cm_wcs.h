// NUL-terminated UTF-16 strings of the palette.
#pragma once

#include <cstddef>

#include "clickpalette/ck_types.h"

size_t WcsLen(const WCHAR* text);
WCHAR* WcsCpy(WCHAR* target, const WCHAR* source);
// Copies at most count units and fills the rest of count with NUL units; no
// NUL is added when the source is count units or longer.
WCHAR* WcsNCpy(WCHAR* target, const WCHAR* source, size_t count);
// 0 when equal, else the difference of the first differing units; null
// sorts before any string.
int WcsNCmp(const WCHAR* a, const WCHAR* b, size_t count);
// Printable ASCII as itself, every other unit as "(x" + 4 hex digits + ")";
// stops at what does not fit; always terminated. Length -1 means all.
int Wcs2CharStr(char* target, size_t size, const WCHAR* text, int length);
