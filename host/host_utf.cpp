// UTF-8 and UTF-16 conversion helpers of the host (declared in quibhost.h).
// Malformed input becomes U+FFFD, one per bad sequence.
#include "host/quibhost.h"

namespace quibhost {

namespace {

const char32_t kReplacement = 0xFFFD;

void PutUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (c >> 18));
    *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void PutUtf16(char32_t c, std::u16string* out) {
  if (c < 0x10000) {
    *out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    *out += static_cast<char16_t>(0xD800 | (c >> 10));
    *out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
  }
}

std::string FromUtf16(const char16_t* s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    PutUtf8(c, &out);
  }
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(const std::string& s) {
  std::u16string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char lead = static_cast<unsigned char>(s[i]);
    size_t n;
    char32_t c;
    char32_t min;
    if (lead < 0x80) {
      n = 1, c = lead, min = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      n = 2, c = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      n = 3, c = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      n = 4, c = lead & 0x07, min = 0x10000;
    } else {
      PutUtf16(kReplacement, &out);
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k < n && i + k < s.size(); ++k) {
      unsigned char b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) break;
      c = (c << 6) | (b & 0x3F);
    }
    if (k < n || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      PutUtf16(kReplacement, &out);
      i += k;
      continue;
    }
    PutUtf16(c, &out);
    i += n;
  }
  return out;
}

bool IsUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    size_t n;
    char32_t c;
    char32_t min;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      n = 2, c = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      n = 3, c = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      n = 4, c = lead & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (s.size() - i < n) return false;
    for (size_t k = 1; k < n; ++k) {
      const unsigned char b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

std::string Described(const std::string& arg, bool quoted) {
  // Longer arguments are named by their length: a message stays a line.
  constexpr size_t kShownCharacters = 64;
  if (!IsUtf8(arg)) return " of " + std::to_string(arg.size()) + " bytes that are not UTF-8";
  size_t characters = 0;
  bool control = false;
  for (unsigned char c : arg) {
    if ((c & 0xC0) != 0x80) ++characters;
    control = control || c < 0x20 || c == 0x7F;
  }
  if (characters > kShownCharacters || control) {
    return " of " + std::to_string(characters) + " characters";
  }
  return quoted ? " '" + arg + "'" : " " + arg;
}

std::string Utf16ToUtf8(const std::u16string& s) { return FromUtf16(s.data(), s.size()); }

std::string Utf16ToUtf8(const WCHAR* s) {
  if (!s) return std::string();
  size_t n = 0;
  while (s[n]) ++n;
  return FromUtf16(s, n);
}

}  // namespace quibhost
