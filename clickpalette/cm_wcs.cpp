/*
 * Implements the palette's basic operations on NUL-terminated UTF-16, with a null source read as
 * an empty string. The functions share no state, and WcsCpy relies on the caller for a target that
 * is large enough.
 */
#include "clickpalette/cm_wcs.h"

#include <cstdio>

size_t WcsLen(const WCHAR* text) {
  size_t n = 0;
  if (text) {
    while (text[n]) ++n;
  }
  return n;
}

WCHAR* WcsCpy(WCHAR* target, const WCHAR* source) {
  size_t i = 0;
  if (source) {
    for (; source[i]; ++i) target[i] = source[i];
  }
  target[i] = 0;
  return target;
}

WCHAR* WcsNCpy(WCHAR* target, const WCHAR* source, size_t count) {
  size_t i = 0;
  if (source) {
    for (; i < count && source[i]; ++i) target[i] = source[i];
  }
  for (; i < count; ++i) target[i] = 0;
  return target;
}

int WcsNCmp(const WCHAR* a, const WCHAR* b, size_t count) {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  for (size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    if (!a[i]) break;
  }
  return 0;
}

int Wcs2CharStr(char* target, size_t size, const WCHAR* text, int length) {
  if (!target || size == 0) return 0;
  size_t out = 0;
  for (int i = 0; text && text[i] && (length < 0 || i < length); ++i) {
    WCHAR unit = text[i];
    if (unit >= 32 && unit <= 126) {
      if (out + 2 > size) break;
      target[out++] = static_cast<char>(unit);
    } else {
      // An escape takes seven characters and snprintf adds the NUL, hence the eight: U+3042
      // becomes "(x3042)". One that does not fit whole is left out.
      if (out + 8 > size) break;
      snprintf(target + out, 8, "(x%04x)", static_cast<unsigned>(unit));
      out += 7;
    }
  }
  target[out] = '\0';
  return static_cast<int>(out);
}
