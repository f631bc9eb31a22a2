/*
 * Converts text between UTF-8 and UTF-16 one code point at a time; malformed UTF-8 ends the
 * decoding with false, while UTF-16 input has no failing case.
 */
#include "tools/mkdic/utf8.h"

#include <cstdint>

#include "common/text_units.h"

namespace mkdic {

// On false, `out` keeps what was decoded before the bad sequence.
bool Utf8ToUtf16(std::string_view in, std::u16string* out) {
  out->clear();
  out->reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const uint8_t lead = static_cast<uint8_t>(in[i]);
    const int bytes = quibtext::Utf8SequenceBytes(lead);
    if (bytes == 0) return false;
    if (in.size() - i < static_cast<size_t>(bytes)) return false;  // sequence cut off at the end
    char32_t cp = quibtext::Utf8LeadBits(lead, bytes);
    for (int k = 1; k < bytes; ++k) {
      const uint8_t c = static_cast<uint8_t>(in[i + k]);
      if (!quibtext::IsUtf8Continuation(c)) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // An overlong form decodes below the smallest value of its length: E0 80 AF would give U+002F.
    if (cp < quibtext::Utf8Smallest(bytes) || cp > quibtext::kLastCodePoint ||
        quibtext::IsSurrogate(cp)) {
      return false;
    }
    quibtext::AppendUtf16(cp, out);
    i += bytes;
  }
  return true;
}

std::string Utf16ToUtf8(std::u16string_view in) {
  std::string out;
  // Enough without regrowth: a unit takes at most three bytes, a surrogate pair four for its two.
  out.reserve(in.size() * 3);
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    if (quibtext::IsHighSurrogate(cp) && i + 1 < in.size() && quibtext::IsLowSurrogate(in[i + 1])) {
      cp = quibtext::CombineSurrogates(cp, in[i + 1]);
      ++i;
    } else if (quibtext::IsSurrogate(cp)) {
      cp = quibtext::kReplacementCharacter;
    }
    quibtext::AppendUtf8(cp, &out);
  }
  return out;
}

}  // namespace mkdic
