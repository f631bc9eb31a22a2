/*
 * Provides string functions over 16-bit units and stores them in the function table, through which
 * callers reach them. The unbounded compares run the bounded ones with the largest count, and the
 * searches share the small helpers for case, sets and digits. Buffers belong to the caller, and
 * the copying functions cannot check that the target has room. The tokenizer alone keeps state
 * from one call to the next.
 */
#include "host/host_wcs.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/text_units.h"

namespace quibhost {

namespace {

WCHAR Lower(WCHAR c) { return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c + 32) : c; }
WCHAR Upper(WCHAR c) { return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - 32) : c; }

size_t Wcslen(const WCHAR* s) { return quibtext::UnitLength(s); }

WCHAR* Wcscpy(WCHAR* target, const WCHAR* source) {
  WCHAR* t = target;
  // The assignment happens before the test, so the terminator is copied too: target needs room for
  // the length of source plus one unit.
  while ((*t++ = *source++) != 0) {
  }
  return target;
}

// The target gets the source up to and including its terminator, at most n
// units; when the source has n units or more no terminator is written.
// Units after a copied terminator are left as they were.
WCHAR* Wcsncpy(WCHAR* target, const WCHAR* source, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    target[i] = source[i];
    if (source[i] == 0) break;
  }
  return target;
}

WCHAR* Wcscat(WCHAR* target, const WCHAR* source) {
  Wcscpy(target + Wcslen(target), source);
  return target;
}

int Compare(WCHAR a, WCHAR b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Stops at the first difference, after n units, or at a terminator both strings share; without
// that last stop, equal strings would be read past their ends.
int Wcsncmp(const WCHAR* a, const WCHAR* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return Compare(a[i], b[i]);
    if (a[i] == 0) break;
  }
  return 0;
}

int Wcscmp(const WCHAR* a, const WCHAR* b) { return Wcsncmp(a, b, SIZE_MAX); }

// Both units are folded to small letters before the order is decided. So '_' (0x5F) sorts before
// 'A', which counts as 0x61, while the exact compare puts 'A' (0x41) first.
int Wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    WCHAR x = Lower(a[i]);
    WCHAR y = Lower(b[i]);
    if (x != y) return Compare(x, y);
    if (x == 0) break;
  }
  return 0;
}

int Wcsicmp(const WCHAR* a, const WCHAR* b) { return Wcsnicmp(a, b, SIZE_MAX); }

WCHAR* Wcsdup(const WCHAR* s) {
  if (!s) return nullptr;
  size_t bytes = (Wcslen(s) + 1) * sizeof(WCHAR);
  // The copy comes from malloc, so whoever receives it releases it with free. A null source and a
  // failed allocation both give null.
  WCHAR* copy = static_cast<WCHAR*>(malloc(bytes));
  if (copy) memcpy(copy, s, bytes);
  return copy;
}

// As the standard: the terminator itself can be found.
WCHAR* Wcschr(const WCHAR* s, WCHAR c) {
  for (;; ++s) {
    if (*s == c) return const_cast<WCHAR*>(s);
    if (*s == 0) return nullptr;
  }
}

// Unlike Wcsncpy this writes a terminator in every case, so target needs room for up to n + 1
// units after its text: "ab" with "cdef" and n = 2 becomes "abcd" plus the terminator.
WCHAR* Wcsncat(WCHAR* target, const WCHAR* source, size_t n) {
  WCHAR* t = target + Wcslen(target);
  size_t i = 0;
  for (; i < n && source[i]; ++i) t[i] = source[i];
  t[i] = 0;
  return target;
}

WCHAR* Wcsstr(const WCHAR* s, const WCHAR* sub) {
  size_t n = Wcslen(sub);
  // An empty sub is found at the start, even in an empty string.
  if (n == 0) return const_cast<WCHAR*>(s);
  for (; *s; ++s) {
    if (*s == sub[0] && Wcsncmp(s, sub, n) == 0) return const_cast<WCHAR*>(s);
  }
  return nullptr;
}

bool InSet(WCHAR c, const WCHAR* set) {
  for (; *set; ++set) {
    if (*set == c) return true;
  }
  return false;
}

WCHAR* Wcspbrk(const WCHAR* s, const WCHAR* set) {
  for (; *s; ++s) {
    if (InSet(*s, set)) return const_cast<WCHAR*>(s);
  }
  return nullptr;
}

int DigitValue(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  // 99 lies above the highest base, 36, so a unit that is no digit ends the digit loop of Wcstol.
  return 99;
}

bool IsSpace(WCHAR c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// As the standard strtol: leading white space, an optional sign, an optional
// 0x prefix (base 16 or 0), digits of the base; out-of-range values are
// clamped. Without digits the result is 0 and the end is the string itself.
long Wcstol(const WCHAR* s, WCHAR** end, int base) {
  const WCHAR* p = s;
  // Set before anything can fail, so a bad base or missing digits leave the end at the string
  // itself, not after the blanks or sign.
  if (end) *end = const_cast<WCHAR*>(s);
  if (base < 0 || base == 1 || base > 36) return 0;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = (*p++ == u'-');
  // The prefix counts when a hex digit follows it; "0xg" is read as the digit 0 with the end at
  // the x.
  if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') &&
      DigitValue(p[2]) < 16) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = (p[0] == u'0') ? 8 : 10;
  }
  const WCHAR* digits = p;
  // A negative number may be one larger in magnitude than a positive one.
  unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
  unsigned long value = 0;
  bool overflow = false;
  for (int d; (d = DigitValue(*p)) < base; ++p) {
    // Tests before multiplying, so value cannot wrap. Were the limit 127 in base 10, 12 followed
    // by 7 passes, as (127 - 7) / 10 is 12, but 12 followed by 8 overflows, as (127 - 8) / 10 is
    // 11. The loop runs on after an overflow so that the end lies past the last digit.
    if (value > (limit - d) / base) {
      overflow = true;
    } else {
      value = value * base + d;
    }
  }
  if (p == digits) return 0;
  if (end) *end = const_cast<WCHAR*>(p);
  if (overflow) return negative ? LONG_MIN : LONG_MAX;
  // The magnitude of LONG_MIN does not fit a long, so it cannot be cast and negated.
  if (negative) return value == limit ? LONG_MIN : -static_cast<long>(value);
  return static_cast<long>(value);
}

// The continuation point of the tokenizer, one per thread so that two
// threads splitting their own strings do not disturb each other.
thread_local WCHAR* t_token_next = nullptr;

// Cuts the caller's string in place and keeps a pointer into it, so the string must be writable
// and stay alive until the last call. With "a,,b" and "," the first call gives "a", the next (with
// null) skips the second comma and gives "b", and the one after gives null.
WCHAR* Wcstok(WCHAR* s, const WCHAR* delimiters) {
  if (!s) s = t_token_next;
  if (!s) return nullptr;
  while (*s && InSet(*s, delimiters)) ++s;
  if (*s == 0) {
    t_token_next = nullptr;
    return nullptr;
  }
  WCHAR* token = s;
  while (*s && !InSet(*s, delimiters)) ++s;
  if (*s) {
    *s = 0;
    t_token_next = s + 1;
  } else {
    t_token_next = nullptr;
  }
  return token;
}

WCHAR* Wcslwr(WCHAR* s) {
  for (WCHAR* p = s; *p; ++p) *p = Lower(*p);
  return s;
}

WCHAR* Wcsupr(WCHAR* s) {
  for (WCHAR* p = s; *p; ++p) *p = Upper(*p);
  return s;
}

using cmft::Put;

}  // namespace

void FillWcsEntries(tagCOMMON_FUNCTBL* table) {
  Put<CMFT_WcslenFn>(table, CMFT_WCSLEN, Wcslen);
  Put<CMFT_WcscpyFn>(table, CMFT_WCSCPY, Wcscpy);
  Put<CMFT_WcsncpyFn>(table, CMFT_WCSNCPY, Wcsncpy);
  Put<CMFT_WcscatFn>(table, CMFT_WCSCAT, Wcscat);
  Put<CMFT_WcscmpFn>(table, CMFT_WCSCMP, Wcscmp);
  Put<CMFT_WcsncmpFn>(table, CMFT_WCSNCMP, Wcsncmp);
  Put<CMFT_WcsdupFn>(table, CMFT_WCSDUP, Wcsdup);
  Put<CMFT_WcschrFn>(table, CMFT_WCSCHR, Wcschr);
  Put<CMFT_WcsncatFn>(table, CMFT_WCSNCAT, Wcsncat);
  Put<CMFT_WcsstrFn>(table, CMFT_WCSSTR, Wcsstr);
  Put<CMFT_WcstolFn>(table, CMFT_WCSTOL, Wcstol);
  Put<CMFT_WcspbrkFn>(table, CMFT_WCSPBRK, Wcspbrk);
  Put<CMFT_WcstokFn>(table, CMFT_WCSTOK, Wcstok);
  Put<CMFT_WcsncmpFn>(table, CMFT_WCSNICMP, Wcsnicmp);
  Put<CMFT_WcscmpFn>(table, CMFT_WCSICMP, Wcsicmp);
  Put<CMFT_WcscaseFn>(table, CMFT_WCSLWR, Wcslwr);
  Put<CMFT_WcscaseFn>(table, CMFT_WCSUPR, Wcsupr);
}

}  // namespace quibhost
