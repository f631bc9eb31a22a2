// Wide-string calls of the Win32 emulation, over the host table.
#include "platform/cm_wcs.h"

#include "platform/cm_functable.h"

size_t wcslen(const WCHAR* text) { return cmft::Entry<CMFT_WcslenFn>(CMFT_WCSLEN)(text); }

// The host's copy and append entries return nothing the callers may read,
// so the target is answered here, as the standard functions do.
WCHAR* wcscpy(WCHAR* dest, const WCHAR* source) {
  cmft::Entry<CMFT_WcscpyFn>(CMFT_WCSCPY)(dest, source);
  return dest;
}

WCHAR* wcsncpy(WCHAR* dest, const WCHAR* source, size_t n) {
  cmft::Entry<CMFT_WcsncpyFn>(CMFT_WCSNCPY)(dest, source, n);
  return dest;
}

WCHAR* wcscat(WCHAR* dest, const WCHAR* source) {
  cmft::Entry<CMFT_WcscatFn>(CMFT_WCSCAT)(dest, source);
  return dest;
}

int wcscmp(const WCHAR* a, const WCHAR* b) { return cmft::Entry<CMFT_WcscmpFn>(CMFT_WCSCMP)(a, b); }

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n) {
  return cmft::Entry<CMFT_WcsncmpFn>(CMFT_WCSNCMP)(a, b, n);
}

int wcsicmp(const WCHAR* a, const WCHAR* b) {
  return cmft::Entry<CMFT_WcscmpFn>(CMFT_WCSICMP)(a, b);
}

int wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n) {
  return cmft::Entry<CMFT_WcsncmpFn>(CMFT_WCSNICMP)(a, b, n);
}

WCHAR* wcschr(const WCHAR* text, WCHAR c) {
  if (!text) return nullptr;
  for (; *text; ++text) {
    if (*text == c) return const_cast<WCHAR*>(text);
  }
  return nullptr;
}

int MV_iswdigit(WCHAR c) {
  return (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19) ? 1 : 0;
}

// Stubs: they change nothing and answer 0.
WCHAR* wcstok(WCHAR*, const WCHAR*) { return nullptr; }
WCHAR* wcspbrk(const WCHAR*, const WCHAR*) { return nullptr; }
WCHAR* wcsstr(const WCHAR*, const WCHAR*) { return nullptr; }
WCHAR* wcsupr(WCHAR*) { return nullptr; }
WCHAR* wcslwr(WCHAR*) { return nullptr; }
long wcstol(const WCHAR*, WCHAR**, int) { return 0; }
WCHAR* wcsncat(WCHAR*, const WCHAR*, size_t) { return nullptr; }
