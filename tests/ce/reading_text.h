// Test helpers for reading-code text: the tests write readings as
// half-width katakana literals, which these turn into reading-code bytes.
#ifndef QUIB_TESTS_CE_READING_TEXT_H
#define QUIB_TESTS_CE_READING_TEXT_H

#include <string>

namespace quibtest {

// Reading code of a half-width katakana text (ASCII stays as it is).
inline std::string R(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += static_cast<char>(c >= 0xFF61 ? c - 0xFEC0 : c);
  return out;
}

inline const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_READING_TEXT_H
