// Unicode units every floor shares: surrogate tests, a code point written
// as UTF-8 or UTF-16, the length of a UTF-8 sequence from its lead byte,
// and the length of zero-ended text (16-bit units, or the bytes of a
// reading).
//
// What a converter does with a malformed sequence (stop, replace it with
// U+FFFD once per byte or once per sequence) differs by caller on purpose:
// the host names bad input, the Win32 layer answers as Windows does, the
// generators refuse a source. So the decoders stay with their callers and
// are built from these pieces.
#ifndef QUIB_COMMON_TEXT_UNITS_H
#define QUIB_COMMON_TEXT_UNITS_H

#include <cstddef>
#include <type_traits>

namespace quibtext {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The code point of a high and a low surrogate.
constexpr char32_t CombineSurrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Appends a code point (at most U+10FFFF) as UTF-8 bytes to a string of
// char (or anything with push_back of char).
template <typename Bytes>
void AppendUtf8(char32_t cp, Bytes* out) {
  using Byte = typename Bytes::value_type;
  if (cp < 0x80) {
    out->push_back(static_cast<Byte>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<Byte>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<Byte>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<Byte>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<Byte>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<Byte>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<Byte>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<Byte>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<Byte>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<Byte>(0x80 | (cp & 0x3F)));
  }
}

// Appends a code point as one UTF-16 unit or a surrogate pair.
template <typename Units>
void AppendUtf16(char32_t cp, Units* out) {
  using Unit = typename Units::value_type;
  if (cp < 0x10000) {
    out->push_back(static_cast<Unit>(cp));
  } else {
    cp -= 0x10000;
    out->push_back(static_cast<Unit>(0xD800 + (cp >> 10)));
    out->push_back(static_cast<Unit>(0xDC00 + (cp & 0x3FF)));
  }
}

// The bytes of the UTF-8 sequence a lead byte starts (1 to 4), or 0 for a
// byte no well-formed sequence starts with: a continuation byte, C0 and C1
// (overlong forms of ASCII), F5 to FF (past U+10FFFF).
constexpr int Utf8SequenceBytes(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead <= 0xDF ? 2 : lead <= 0xEF ? 3 : lead <= 0xF4 ? 4 : 0;
}

// The payload bits of a lead byte of a sequence of that many bytes.
constexpr char32_t Utf8LeadBits(unsigned char lead, int bytes) {
  return bytes == 1 ? lead : bytes == 2 ? (lead & 0x1F) : bytes == 3 ? (lead & 0x0F) : (lead & 0x07);
}

constexpr bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The smallest code point a sequence of that many bytes may carry: a
// smaller one is an overlong form.
constexpr char32_t Utf8Smallest(int bytes) {
  return bytes <= 1 ? 0 : bytes == 2 ? 0x80 : bytes == 3 ? 0x800 : 0x10000;
}

// Units of zero-ended text, 0 for null.
template <typename Unit>
constexpr std::size_t UnitLength(const Unit* text) {
  std::size_t n = 0;
  if (text) {
    while (text[n]) ++n;
  }
  return n;
}

// The same for text that may lack its terminator: counting stops at
// `most` units, and the count comes in the bound's integer type (0 for a
// bound below 1), so a caller keeps the integer its record or loop uses;
// an enumerator's bound counts in std::size_t.
template <typename Unit, typename Count, std::enable_if_t<std::is_integral_v<Count>, int> = 0>
constexpr Count UnitLength(const Unit* text, Count most) {
  Count n = 0;
  if (text) {
    while (n < most && text[n]) ++n;
  }
  return n;
}

template <typename Unit, typename Enum, std::enable_if_t<std::is_enum_v<Enum>, int> = 0>
constexpr std::size_t UnitLength(const Unit* text, Enum most) {
  return UnitLength(text, static_cast<std::size_t>(most));
}

}  // namespace quibtext

#endif  // QUIB_COMMON_TEXT_UNITS_H
