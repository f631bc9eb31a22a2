// UTF-8 and UTF-16 conversion helpers of the host (declared in quibhost.h).
// Malformed input becomes U+FFFD, one per bad sequence.
#include "host/quibhost.h"

#include "common/text_units.h"

namespace quibhost {

namespace {

const char32_t kReplacement = quibtext::kReplacementCharacter;

// A valid surrogate pair is read as one code point and uses up two units, so D83D DE00 becomes
// U+1F600. A surrogate without its partner, including a high one as the last unit, becomes U+FFFD
// by itself, and the unit after it is still read normally.
std::string FromUtf16(const char16_t* s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    char32_t c = s[i];
    if (quibtext::IsHighSurrogate(c) && i + 1 < n && quibtext::IsLowSurrogate(s[i + 1])) {
      c = quibtext::CombineSurrogates(c, s[i + 1]);
      ++i;
    } else if (quibtext::IsSurrogate(c)) {
      c = kReplacement;
    }
    quibtext::AppendUtf8(c, &out);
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
    // The smallest code point that needs n bytes; a smaller result is an overlong form, such as E0
    // 80 80, which decodes to 0, below 0x800.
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
      quibtext::AppendUtf16(kReplacement, &out);
      ++i;
      continue;
    }
    // k counts the bytes that belong to this sequence and stops at the first one that is not a
    // continuation byte.
    size_t k = 1;
    for (; k < n && i + k < s.size(); ++k) {
      unsigned char b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) break;
      c = (c << 6) | (b & 0x3F);
    }
    if (k < n || c < min || c > quibtext::kLastCodePoint || quibtext::IsSurrogate(c)) {
      quibtext::AppendUtf16(kReplacement, &out);
      // Skipping k bytes, not n, keeps the byte that broke the sequence: E2 82 41 gives one U+FFFD
      // and then 'A'.
      i += k;
      continue;
    }
    quibtext::AppendUtf16(c, &out);
    i += n;
  }
  return out;
}

// Applies the same lead, continuation and range checks as Utf8ToUtf16, so it answers true exactly
// when that conversion has nothing to replace. The empty string passes.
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
    // i is below the size here, so the subtraction cannot wrap.
    if (s.size() - i < n) return false;
    for (size_t k = 1; k < n; ++k) {
      const unsigned char b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > quibtext::kLastCodePoint || quibtext::IsSurrogate(c)) return false;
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
    // Continuation bytes are not counted, which gives code points because the text has already
    // passed IsUtf8.
    if ((c & 0xC0) != 0x80) ++characters;
    control = control || c < 0x20 || c == 0x7F;
  }
  if (characters > kShownCharacters || control) {
    return " of " + std::to_string(characters) + " characters";
  }
  return quoted ? " '" + arg + "'" : " " + arg;
}

std::string Utf16ToUtf8(const std::u16string& s) { return FromUtf16(s.data(), s.size()); }

// Null gives an empty string, tested before the length is taken.
std::string Utf16ToUtf8(const WCHAR* s) {
  if (!s) return std::string();
  return FromUtf16(s, quibtext::UnitLength(s));
}

}  // namespace quibhost
