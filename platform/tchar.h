// Text macros of the Windows API for this system's 8-bit build: TCHAR is
// char, so the generic-text names map to the 8-bit calls.
#ifndef QUIB_PLATFORM_TCHAR_H
#define QUIB_PLATFORM_TCHAR_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/mbstring.h"
#include "platform/win_api.h"

#define _T(x) x
#define _TEXT(x) x
#define TEXT(x) x

#define _tcslen strlen
#define _tcscpy strcpy
#define _tcsncpy strncpy
#define _tcscat strcat
#define _tcscmp strcmp
#define _tcsncmp strncmp
#define _tcsicmp stricmp
#define _tcsnicmp strnicmp
#define _tcschr strchr
#define _tcsrchr strrchr
#define _tcsstr strstr
#define _tcstol strtol
#define _tcsupr _strupr
#define _stprintf sprintf
#define _sntprintf snprintf
#define _ttoi atoi
#define _itot _itoa
#define _tsplitpath _splitpath
#define _tmakepath _makepath

#endif  // QUIB_PLATFORM_TCHAR_H
