// Multibyte (Shift-JIS) string calls of the Win32 emulation.
#include "platform/mbstring.h"

#include <cstring>

#include "platform/char_kind.h"

namespace {

// Reads one character at *p and moves past it: a lead byte and the byte after
// it form one double-byte character; a single-byte ASCII letter is folded to
// lower case. 0 at the terminator, which is not passed.
unsigned NextFoldedChar(const unsigned char** p) {
  unsigned c = **p;
  if (c == 0) return 0;
  if (MbyteKorH(static_cast<unsigned char>(c)) && (*p)[1]) {
    c = (c << 8) | (*p)[1];
    *p += 2;
    return c;
  }
  ++*p;
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

}  // namespace

unsigned char* _mbscpy(unsigned char* dest, const unsigned char* source) {
  strcpy(reinterpret_cast<char*>(dest), reinterpret_cast<const char*>(source));
  return dest;
}

unsigned char* _mbschr(const unsigned char* text, unsigned int c) {
  if (!text) return nullptr;
  for (; *text; ++text) {
    if (*text == c) return const_cast<unsigned char*>(text);
  }
  return nullptr;
}

unsigned char* _mbsrchr(const unsigned char* text, unsigned int c) {
  if (!text) return nullptr;
  const unsigned char* found = nullptr;
  for (; *text; ++text) {
    if (*text == c) found = text;
  }
  return const_cast<unsigned char*>(found);
}

// A null string sorts before every other.
int _mbscmp(const unsigned char* a, const unsigned char* b) {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  int r = strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b));
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int _mbsnicmp(const unsigned char* a, const unsigned char* b, size_t n) {
  if (a == b || n == 0) return 0;
  if (!a) return -1;
  if (!b) return 1;
  for (size_t i = 0; i < n; ++i) {
    unsigned ca = NextFoldedChar(&a);
    unsigned cb = NextFoldedChar(&b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Stubs: they change nothing and answer 0.
// multibyte strings
unsigned char* _mbsrev(unsigned char*) { return nullptr; }
unsigned char* _mbsstr(const unsigned char*, const unsigned char*) { return nullptr; }
unsigned char* _mbslwr(unsigned char*) { return nullptr; }
size_t _mbslen(const unsigned char*) { return 0; }
int _mbsicmp(const unsigned char*, const unsigned char*) { return 0; }
unsigned char* _mbstok(unsigned char*, const unsigned char*) { return nullptr; }
unsigned char* _mbsnbcpy(unsigned char*, const unsigned char*, size_t) { return nullptr; }
size_t _mbsnbcnt(const unsigned char*, size_t) { return 0; }
size_t _mbscspn(const unsigned char*, const unsigned char*) { return 0; }
unsigned int _mbsnextc(const unsigned char*) { return 0; }
int _ismbblead(unsigned int) { return 0; }
int _ismbclegal(unsigned int) { return 0; }
