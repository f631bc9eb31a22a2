// 8-bit and wide string calls of the Win32 emulation.
#include <strings.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/text_units.h"
#include "platform/win_api.h"

namespace {

// errno values that strcpy_s answers, as the C library numbers them.
constexpr int kEinval = 22;
constexpr int kErange = 34;

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

char* lstrcpyA(char* dest, const char* source) { return strcpy(dest, source); }

char* lstrcat(char* dest, const char* source) { return strcat(dest, source); }

int lstrlenA(const char* text) { return text ? static_cast<int>(strlen(text)) : 0; }

char* lstrcpyn(char* dest, const char* source, int n) {
  if (!dest) return nullptr;
  if (n < 1) return dest;
  int i = 0;
  if (source) {
    for (; i < n - 1 && source[i]; ++i) dest[i] = source[i];
  }
  dest[i] = 0;
  return dest;
}

// A null string sorts before every other, as on Windows.
int lstrcmp(const char* a, const char* b) {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  return Sign(strcmp(a, b));
}

int lstrcmpi(const char* a, const char* b) {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  return Sign(strcasecmp(a, b));
}

int wsprintf(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = vsprintf(buffer, format, args);
  va_end(args);
  return n;
}

int stricmp(const char* a, const char* b) { return strcasecmp(a, b); }

int strnicmp(const char* a, const char* b, size_t n) { return strncasecmp(a, b, n); }

int strcpy_s(char* dest, unsigned size, const char* source) {
  if (!dest || !source) return kEinval;
  size_t length = strlen(source);
  if (size == 0 || size < length + 1) return kErange;
  memcpy(dest, source, length + 1);
  return 0;
}

void _splitpath(const char* path, char* drive, char* folder, char* name, char* extension) {
  if (!path || !*path) return;
  size_t length = strlen(path);
  const char* slash = strrchr(path, '/');
  size_t nameStart = slash ? static_cast<size_t>(slash - path) + 1 : 0;
  // The extension starts at the first '.' of the last part, so
  // "help.tar.gz" has the name "help" and the extension ".tar.gz".
  const char* dot = strchr(path + nameStart, '.');
  size_t dotPos = dot ? static_cast<size_t>(dot - path) : length;
  if (drive) drive[0] = 0;
  if (folder) {
    // A file in the root keeps "/" as its folder, so that joining the parts
    // again gives the same absolute path.
    size_t n = slash ? static_cast<size_t>(slash - path) : 0;
    if (slash && n == 0) n = 1;
    memcpy(folder, path, n);
    folder[n] = 0;
  }
  if (name) {
    memcpy(name, path + nameStart, dotPos - nameStart);
    name[dotPos - nameStart] = 0;
  }
  if (extension) {
    memcpy(extension, path + dotPos, length - dotPos);
    extension[length - dotPos] = 0;
  }
}

void _makepath(char* path, const char* drive, const char* folder, const char* name,
               const char* extension) {
  if (!path) return;
  std::string out;
  if (drive) out += drive;
  if (folder && *folder) {
    out += folder;
    if (out.back() != '/') out += '/';
  }
  if (name) out += name;
  if (extension && *extension) {
    if (extension[0] != '.') out += '.';
    out += extension;
  }
  memcpy(path, out.c_str(), out.size() + 1);
}

// Numbers and case.

// number * numerator / denominator, rounded half away from zero, from a
// 64-bit product; -1 when the denominator is 0 or the result overflows.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  long long d = denominator;
  bool negative = (product < 0) != (d < 0);
  unsigned long long p = product < 0 ? 0ULL - static_cast<unsigned long long>(product)
                                     : static_cast<unsigned long long>(product);
  unsigned long long q = d < 0 ? 0ULL - static_cast<unsigned long long>(d)
                               : static_cast<unsigned long long>(d);
  unsigned long long r = (p + q / 2) / q;
  if (r > 0x7FFFFFFFULL + (negative ? 1 : 0)) return -1;
  return negative ? static_cast<int>(0LL - static_cast<long long>(r)) : static_cast<int>(r);
}

namespace {

// Digits of a value in a radix from 2 to 36: decimal is signed, every other
// radix shows the 32-bit pattern, as the C runtime's _itoa does.
template <typename Char>
Char* IntegerToText(int value, Char* buffer, int radix) {
  if (!buffer) return nullptr;
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return buffer;
  }
  char digits[40];
  int n = 0;
  bool negative = radix == 10 && value < 0;
  unsigned int v = negative ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
  do {
    unsigned int d = v % static_cast<unsigned int>(radix);
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10));
    v /= static_cast<unsigned int>(radix);
  } while (v);
  int out = 0;
  if (negative) buffer[out++] = '-';
  while (n) buffer[out++] = static_cast<Char>(digits[--n]);
  buffer[out] = 0;
  return buffer;
}

bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Upper-cases the ASCII letters of n bytes of Shift-JIS text; the second
// byte of a double-byte character is never touched (it may be a letter).
void UpperSjis(char* text, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsSjisLead(c) && i + 1 < n) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      text[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
}

}  // namespace

char* _itoa(int value, char* buffer, int radix) { return IntegerToText(value, buffer, radix); }
char* itoa(int value, char* buffer, int radix) { return IntegerToText(value, buffer, radix); }
WCHAR* _itow(int value, WCHAR* buffer, int radix) { return IntegerToText(value, buffer, radix); }

// A pointer whose high bits are all zero carries one character in its low
// word, as on Windows: the upper-case character comes back the same way.
LPSTR CharUpperA(LPSTR text) {
  uintptr_t v = reinterpret_cast<uintptr_t>(text);
  if (v <= 0xFFFF) {
    unsigned char c = static_cast<unsigned char>(v & 0xFF);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c));
  }
  UpperSjis(text, strlen(text));
  return text;
}

DWORD CharUpperBuffA(LPSTR text, DWORD length) {
  if (!text) return 0;
  UpperSjis(text, length);
  return length;
}

// ---------------------------------------------------------------------------
// Wide strings.

int lstrlenW(LPCWSTR text) { return static_cast<int>(quibtext::UnitLength(text)); }

LPWSTR lstrcpyW(LPWSTR dest, LPCWSTR source) {
  if (!dest || !source) return nullptr;
  int i = 0;
  for (; source[i]; ++i) dest[i] = source[i];
  dest[i] = 0;
  return dest;
}

namespace {

void AppendNarrow(std::u16string* out, const char* text, int precision) {
  if (!text) text = "(null)";
  for (int i = 0; text[i] && (precision < 0 || i < precision); ++i) {
    out->push_back(static_cast<unsigned char>(text[i]));
  }
}

void AppendWide(std::u16string* out, const WCHAR* text, int precision) {
  if (!text) text = u"(null)";
  for (int i = 0; text[i] && (precision < 0 || i < precision); ++i) out->push_back(text[i]);
}

}  // namespace

// Windows' wide formatting: the directives of printf, where %s and %c take
// wide text and %S and %C 8-bit text. Numbers are formatted by the C
// library; the buffer is trusted for its size, as on Windows.
int swprintf(WCHAR* buffer, const WCHAR* format, ...) {
  if (!buffer || !format) return -1;
  va_list args;
  va_start(args, format);
  std::u16string out;
  for (const WCHAR* f = format; *f; ++f) {
    if (*f != u'%') {
      out.push_back(*f);
      continue;
    }
    // Gather the directive into an 8-bit printf directive.
    std::string spec = "%";
    const WCHAR* p = f + 1;
    while (*p && std::strchr("-+ #0", static_cast<char>(*p)) && *p < 0x80) {
      spec.push_back(static_cast<char>(*p++));
    }
    int width = -1;
    if (*p == u'*') {
      width = va_arg(args, int);
      spec += std::to_string(width);
      ++p;
    } else {
      while (*p >= u'0' && *p <= u'9') spec.push_back(static_cast<char>(*p++));
    }
    int precision = -1;
    if (*p == u'.') {
      spec.push_back('.');
      ++p;
      precision = 0;
      if (*p == u'*') {
        precision = va_arg(args, int);
        spec += std::to_string(precision);
        ++p;
      } else {
        while (*p >= u'0' && *p <= u'9') {
          precision = precision * 10 + (*p - u'0');
          spec.push_back(static_cast<char>(*p++));
        }
      }
    }
    int longs = 0;
    bool shortArg = false;
    bool wideArg = false;
    bool narrowArg = false;
    for (;; ++p) {
      if (*p == u'l') {
        ++longs;
      } else if (*p == u'h') {
        shortArg = true;
      } else if (*p == u'w') {
        wideArg = true;
      } else if (*p == u'I' && p[1] == u'6' && p[2] == u'4') {
        longs = 2;
        p += 2;
      } else {
        break;
      }
    }
    const WCHAR conversion = *p;
    if (!conversion) break;
    f = p;
    char text[128];
    std::string flagsAndWidth = spec;
    switch (conversion) {
      case u'%':
        out.push_back(u'%');
        continue;
      case u'd':
      case u'i': {
        long long v = longs >= 2 ? va_arg(args, long long) : va_arg(args, int);
        if (shortArg) v = static_cast<short>(v);
        snprintf(text, sizeof text, (spec + "lld").c_str(), v);
        break;
      }
      case u'u':
      case u'x':
      case u'X':
      case u'o': {
        unsigned long long v =
            longs >= 2 ? va_arg(args, unsigned long long) : va_arg(args, unsigned int);
        if (shortArg) v = static_cast<unsigned short>(v);
        spec += "ll";
        spec.push_back(static_cast<char>(conversion));
        snprintf(text, sizeof text, spec.c_str(), v);
        break;
      }
      case u'p':
        snprintf(text, sizeof text, "%p", va_arg(args, void*));
        break;
      case u'e':
      case u'E':
      case u'f':
      case u'g':
      case u'G':
        spec.push_back(static_cast<char>(conversion));
        snprintf(text, sizeof text, spec.c_str(), va_arg(args, double));
        break;
      case u'c':
      case u'C': {
        narrowArg = conversion == u'C' ? !wideArg : shortArg;
        int c = va_arg(args, int);
        std::u16string one(1, narrowArg ? static_cast<WCHAR>(static_cast<unsigned char>(c))
                                        : static_cast<WCHAR>(c));
        // The width pads with spaces.
        int w = 0;
        for (char ch : flagsAndWidth) {
          if (ch >= '0' && ch <= '9') w = w * 10 + (ch - '0');
        }
        bool left = flagsAndWidth.find('-') != std::string::npos;
        std::u16string pad(w > 1 ? static_cast<size_t>(w - 1) : 0, u' ');
        out += left ? one + pad : pad + one;
        continue;
      }
      case u's':
      case u'S': {
        narrowArg = conversion == u'S' ? !wideArg : shortArg;
        std::u16string piece;
        if (narrowArg) {
          AppendNarrow(&piece, va_arg(args, const char*), precision);
        } else {
          AppendWide(&piece, va_arg(args, const WCHAR*), precision);
        }
        size_t w = 0;
        bool left = false;
        for (size_t i = 1; i < flagsAndWidth.size() && flagsAndWidth[i] != '.'; ++i) {
          char ch = flagsAndWidth[i];
          if (ch == '-') left = true;
          else if (ch >= '0' && ch <= '9') w = w * 10 + static_cast<size_t>(ch - '0');
        }
        if (width >= 0) w = static_cast<size_t>(width);
        std::u16string pad(w > piece.size() ? w - piece.size() : 0, u' ');
        out += left ? piece + pad : pad + piece;
        continue;
      }
      default:
        // An unknown directive is written as it stands.
        out.push_back(u'%');
        out.push_back(conversion);
        continue;
    }
    for (const char* t = text; *t; ++t) out.push_back(static_cast<unsigned char>(*t));
  }
  va_end(args);
  std::memcpy(buffer, out.c_str(), (out.size() + 1) * sizeof(WCHAR));
  return static_cast<int>(out.size());
}

// ---------------------------------------------------------------------------
// Stubs: they change nothing and answer 0.
// 8-bit strings
size_t mbstowcs(WCHAR*, const char*, size_t) { return 0; }
char* strupr(char*) { return nullptr; }
char* _strupr(char*) { return nullptr; }
