// Readings for the analyser's tests: reading codes written as half-width
// katakana text.
#ifndef QUIB_TESTS_CE_NAKA_YOMI_TEXT_H
#define QUIB_TESTS_CE_NAKA_YOMI_TEXT_H

#include <string>

namespace quibtest {

// Reading codes of half-width katakana text (ASCII as itself).
inline std::string Yomi(const std::u16string& kana) {
  std::string out;
  for (char16_t c : kana) out += static_cast<char>(c >= 0xFF61 ? c - 0xFF61 + 0xA1 : c);
  return out;
}

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_NAKA_YOMI_TEXT_H
