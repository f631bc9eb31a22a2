/*
 * Implements the 8-bit and UTF-16 string primitives over shared templates, so both widths run the
 * same loops and the public functions mostly just fix the unit type, argument order or folding.
 * The code keeps no state and allocates nothing: callers own the buffers and must size them, since
 * no copy or append takes a capacity. Pointers are used without a null test.
 */
#include "common/text_units.h"
#include "platform/mstring.h"

#include <cstring>

namespace {

// Stops only at `end`: with a nonzero `end`, a NUL in the source is copied like any other unit.
// Units go in ascending order, so in an overlap dst must not lie after src.
template <typename T>
int CopyThrough(T* dst, const T* src, T end) {
  int i = 0;
  while (src[i] != end) {
    dst[i] = src[i];
    ++i;
  }
  dst[i] = end;
  return i;
}

// The returned terminator address can be the dst of the next append, which then skips rescanning
// the text already built.
template <typename T>
T* Append(T* dst, const T* src) {
  T* p = dst + quibtext::UnitLength(dst);
  while ((*p = *src) != 0) {
    ++p;
    ++src;
  }
  return p;
}

template <typename T>
T* Find(const T* s, T c) {
  for (; *s; ++s) {
    if (*s == c) return const_cast<T*>(s);
  }
  return nullptr;
}

unsigned Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Full-width Ａ-Ｚ fold to ａ-ｚ as well.
unsigned Fold(WCHAR c) {
  if (c >= u'A' && c <= u'Z') return c + (u'a' - u'A');
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;
  return c;
}

// Identity counterpart of Fold, so that CompareN can serve the exact comparisons too.
template <typename T>
unsigned Same(T c) {
  return c;
}

int Order(unsigned a, unsigned b) { return a > b ? 1 : a < b ? -1 : 0; }

template <typename T>
int CompareWhole(const T* a, const T* b) {
  for (int i = 0;; ++i) {
    if (a[i] != b[i]) return Order(a[i], b[i]);
    if (!a[i]) return 0;
  }
}

// Not symmetric: "ab" against "ABC" gives 0, but "ABC" against "ab" gives 1, as 'c' meets the
// terminator. That mismatch also keeps the loop from reading past a shorter b.
template <typename T>
int CompareFoldedOverA(const T* a, const T* b) {
  for (int i = 0; a[i]; ++i) {
    unsigned ca = Fold(a[i]);
    unsigned cb = Fold(b[i]);
    if (ca != cb) return Order(ca, cb);
  }
  return 0;
}

template <typename T, unsigned (*F)(T)>
int CompareN(const T* a, const T* b, int n) {
  for (int i = 0; i < n; ++i) {
    unsigned ca = F(a[i]);
    unsigned cb = F(b[i]);
    if (ca != cb) return Order(ca, cb);
  }
  return 0;
}

// The first difference decides, so pattern units after a wildcard are not examined: B1 FD against
// B1 B2 B3 differs at index 1 and gives 0.
template <typename T>
int MatchReading(const T* pattern, const T* s) {
  int i = 0;
  while (pattern[i] == s[i]) {
    if (!pattern[i]) return 1;
    ++i;
  }
  if (!pattern[i] || pattern[i] == kYomiWildcard) return 0;
  return -1;
}

}  // namespace

int mstrlen(const unsigned char* s) { return static_cast<int>(quibtext::UnitLength(s)); }
int mstrlen_w(const WCHAR* s) { return static_cast<int>(quibtext::UnitLength(s)); }

// The unit type is spelled out because the literal 0 is an int and would clash with the type
// deduced from the pointers.
int mstrcpy(unsigned char* dst, const unsigned char* src) {
  return CopyThrough<unsigned char>(dst, src, 0);
}
int mstrcpy_w(WCHAR* dst, const WCHAR* src) { return CopyThrough<WCHAR>(dst, src, 0); }

int dstrcpy(unsigned char* dst, const unsigned char* src, unsigned char end) {
  return CopyThrough(dst, src, end);
}
int mstrcpy_(unsigned char end, const unsigned char* src, unsigned char* dst) {
  return CopyThrough(dst, src, end);
}
int dstrcpy_w(WCHAR* dst, const WCHAR* src, WCHAR end) { return CopyThrough(dst, src, end); }
int mstrcpy2_w(WCHAR* dst, const WCHAR* src, WCHAR end) { return CopyThrough(dst, src, end); }

void mstring(unsigned char* buf, int n, unsigned char value) {
  // A negative n would turn into a huge size_t, hence the test.
  if (n > 0) memset(buf, value, static_cast<size_t>(n));
}
void mstring_(unsigned char value, int n, unsigned char* buf) { mstring(buf, n, value); }
void mstring_w(WCHAR* buf, unsigned n, WCHAR value) {
  for (unsigned i = 0; i < n; ++i) buf[i] = value;
}
void mstring2_w(WCHAR value, unsigned n, WCHAR* buf) { mstring_w(buf, n, value); }
// n counts bytes here, but WCHARs in m0string_w.
void m0string(void* buf, int n) {
  if (n > 0) memset(buf, 0, static_cast<size_t>(n));
}
void m0string_w(WCHAR* buf, unsigned n) { mstring_w(buf, n, 0); }

// n counts bytes; copynum_w scales its count by the WCHAR size.
void copynum(int n, const void* src, void* dst) {
  if (n > 0) memmove(dst, src, static_cast<size_t>(n));
}
void copynum_(int n, void* dst, const void* src) { copynum(n, src, dst); }
void copynum_w(int n, const WCHAR* src, WCHAR* dst) {
  if (n > 0) memmove(dst, src, static_cast<size_t>(n) * sizeof(WCHAR));
}
void copynum4(const void* src, void* dst) { memmove(dst, src, 4); }

unsigned char* mstrcat(unsigned char* dst, const unsigned char* src) { return Append(dst, src); }
WCHAR* mstrcat_w(WCHAR* dst, const WCHAR* src) { return Append(dst, src); }

unsigned char* mstrchr(const unsigned char* s, unsigned char c) { return Find(s, c); }
WCHAR* mstrchr_w(const WCHAR* s, WCHAR c) { return Find(s, c); }

int yystrcmp(const unsigned char* a, const unsigned char* b) { return CompareWhole(a, b); }
int yystrcmp_w(const WCHAR* a, const WCHAR* b) { return CompareWhole(a, b); }

int yystricmp(const unsigned char* a, const unsigned char* b) { return CompareFoldedOverA(a, b); }
int yystricmp_w(const WCHAR* a, const WCHAR* b) { return CompareFoldedOverA(a, b); }

int yystrincmp(const unsigned char* a, const unsigned char* b, int n) {
  // Naming the unit type also selects the matching Fold overload.
  return CompareN<unsigned char, Fold>(a, b, n);
}
int yystrincmp_w(const WCHAR* a, const WCHAR* b, int n) { return CompareN<WCHAR, Fold>(a, b, n); }

int mstrncmp(const unsigned char* a, const unsigned char* b, int n) {
  return CompareN<unsigned char, Same<unsigned char>>(a, b, n);
}
int mstrncmp_w(const WCHAR* a, const WCHAR* b, int n) {
  return CompareN<WCHAR, Same<WCHAR>>(a, b, n);
}

int ystrcmp(const unsigned char* pattern, const unsigned char* s) {
  return MatchReading(pattern, s);
}
int ystrcmp_w(const WCHAR* pattern, const WCHAR* s) { return MatchReading(pattern, s); }

// Gives no sort order: -1 marks any mismatch within a, whichever unit is larger, and also a b that
// ends early.
int Compare2StringW(const WCHAR* a, const WCHAR* b) {
  int i = 0;
  for (; a[i]; ++i) {
    if (a[i] != b[i]) return -1;
  }
  return b[i] ? 1 : 0;
}
