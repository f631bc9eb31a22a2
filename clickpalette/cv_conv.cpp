/*
 * Converts between UTF-8 and UTF-16, and measures or cuts UTF-8 text. Both conversions build the
 * whole result in a string first and hand out a malloc copy at the end, so a malformed text never
 * yields a partial result. Some bad input ends the conversion, while other bad input costs one
 * substitute and sets the lost flag. The lead-byte ranges are tested separately in three places,
 * and the cutting function also accepts 5- and 6-byte forms.
 */
#include "clickpalette/cv_conv.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kDefaultSubstitute[] = "?";

bool IsCont(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// Decodes UTF-8 into UTF-16 units; false on a malformed text.
bool Utf8ToUnits(const char* text, const std::u16string& substitute, std::u16string* out,
                 int* lost) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
  while (*p) {
    unsigned char b = *p;
    if (b < 0x80) {
      out->push_back(b);
      ++p;
      continue;
    }
    int more;
    if (b >= 0xC0 && b <= 0xDF) {
      more = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
    } else if (b >= 0xF0 && b <= 0xF7) {
      more = 3;
    } else {
      return false;  // stray continuation, 5- and 6-byte forms, FE, FF
    }
    // A NUL inside a character fails the whole text. Another wrong byte only clears allCont, and
    // the character's full length is still consumed for one substitute.
    bool allCont = true;
    for (int i = 1; i <= more; ++i) {
      if (!p[i]) return false;
      if (!IsCont(p[i])) allCont = false;
    }
    // The shifted mask leaves the lead byte's payload bits: for E3 81 82, E3 & 0x0F is 3, and two
    // rounds of six bits give U+3042.
    uint32_t cp = b & (0x3F >> more);
    for (int i = 1; i <= more; ++i) cp = (cp << 6) | (p[i] & 0x3F);
    if (allCont && cp <= 0x10FFFF) {
      if (cp >= 0x10000) {
        // U+1F600 leaves F600 here, which splits into D800 + 3D = D83D and DC00 + 200 = DE00.
        cp -= 0x10000;
        out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
      } else {
        out->push_back(static_cast<char16_t>(cp));
      }
    } else {
      *out += substitute;
      if (lost) *lost = 1;
    }
    p += more + 1;
  }
  return true;
}

void PutUtf8(uint32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool UnitsToUtf8(const WCHAR* text, const std::string& substitute, std::string* out, int* lost) {
  for (const WCHAR* p = text ? text : u""; *p; ++p) {
    uint32_t u = *p;
    if (u >= 0xD800 && u <= 0xDBFF) {
      uint32_t next = p[1];
      // A high surrogate as the last unit fails the text; before a wrong unit it costs one
      // substitute.
      if (!next) return false;
      ++p;  // both units are consumed
      if (next >= 0xDC00 && next <= 0xDFFF) {
        PutUtf8(0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00), out);
      } else {
        *out += substitute;
        if (lost) *lost = 1;
      }
    } else if ((u >= 0xDC00 && u <= 0xDFFF) || u == 0xFFFE || u == 0xFFFF) {
      return false;
    } else {
      PutUtf8(u, out);
    }
  }
  return true;
}

template <typename Char>
Char* Duplicate(const std::basic_string<Char>& s) {
  // Allocated with malloc because callers release it with free; the extra element holds the
  // terminator.
  Char* copy = static_cast<Char*>(malloc((s.size() + 1) * sizeof(Char)));
  if (!copy) return nullptr;
  memcpy(copy, s.data(), s.size() * sizeof(Char));
  copy[s.size()] = 0;
  return copy;
}

}  // namespace

int Cvcnv_Utf8ToUtf16(const char* text, WCHAR** out, const char* substitute, int* lost) {
  if (!out) return 0;
  *out = nullptr;
  if (lost) *lost = 0;
  std::u16string sub;
  // The substitute is UTF-8 too and is converted first; a malformed one is replaced by "?" whole,
  // whatever was decoded before the error.
  if (!substitute || !Utf8ToUnits(substitute, u"?", &sub, nullptr)) sub = u"?";
  std::u16string result;
  if (!Utf8ToUnits(text, sub, &result, lost)) return 0;
  *out = Duplicate(result);
  return *out ? 1 : 0;
}

int Cvcnv_Utf16ToUtf8(const WCHAR* text, char** out, const char* substitute, int* lost) {
  if (!out) return 0;
  *out = nullptr;
  if (lost) *lost = 0;
  std::string result;
  if (!UnitsToUtf8(text, substitute ? substitute : kDefaultSubstitute, &result, lost)) return 0;
  *out = Duplicate(result);
  return *out ? 1 : 0;
}

int Cvuni_CharLen(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  if (!p || !*p) return 0;
  if (*p < 0x80) return 1;
  int n;
  if (*p >= 0xC0 && *p <= 0xDF) {
    n = 2;
  } else if (*p >= 0xE0 && *p <= 0xEF) {
    n = 3;
  } else if (*p >= 0xF0 && *p <= 0xF7) {
    n = 4;
  } else {
    return -1;
  }
  // A NUL is no continuation byte, so a cut-off character returns -1 before anything past the
  // terminator is read.
  for (int i = 1; i < n; ++i) {
    if (!IsCont(p[i])) return -1;
  }
  // Four bytes can encode more than Unicode holds: F4 90 80 80 gives 0x110000 and is refused.
  if (n == 4) {
    uint32_t cp = ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) |
                  (p[3] & 0x3Fu);
    if (cp > 0x10FFFF) return -1;
  }
  return n;
}

void Aedp_CopyUtf8Length(const char* source, char* target, size_t size) {
  if (!target || size == 0) return;
  size_t out = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(source ? source : "");
  while (*p) {
    size_t n;
    if (*p < 0x80) {
      n = 1;
    } else if (*p >= 0xC0 && *p <= 0xDF) {
      n = 2;
    } else if (*p >= 0xE0 && *p <= 0xEF) {
      n = 3;
    } else if (*p >= 0xF0 && *p <= 0xF7) {
      n = 4;
    } else if (*p >= 0xF8 && *p <= 0xFB) {
      n = 5;
    } else if (*p == 0xFC || *p == 0xFD) {
      n = 6;
    } else {
      break;  // a stray continuation byte, FE or FF
    }
    // The 1 keeps room for the NUL: a three-byte character needs size 4, and with size 3 the
    // target ends up empty.
    if (out + n + 1 > size) break;
    // Continuation bytes are copied as they are, but never past the source's
    // own terminator.
    size_t i = 0;
    while (i < n && p[i]) {
      target[out + i] = static_cast<char>(p[i]);
      ++i;
    }
    out += i;
    // The source ended inside this character, so stepping on by n would pass its terminator.
    if (i < n) break;
    p += n;
  }
  target[out] = '\0';
}
