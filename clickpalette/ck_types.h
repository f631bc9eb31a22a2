// Integer and text types of the click palette. The palette keeps the
// Windows API's names and numbers over GTK, but shares no code with the two
// libraries, so it carries its own few definitions.
#pragma once

#include <cstdint>

typedef int BOOL;
typedef unsigned int UINT;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef unsigned int COLORREF;  // 0x00BBGGRR

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// One UTF-16 unit; palette texts in UTF-16 are NUL-terminated arrays of it.
typedef char16_t WCHAR;
