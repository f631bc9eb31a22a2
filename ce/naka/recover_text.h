// Reading codes and clause-record bytes the recovery files share.
#ifndef QUIB_CE_NAKA_RECOVER_TEXT_H
#define QUIB_CE_NAKA_RECOVER_TEXT_H

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "ce/header/htbl.h"
#include "platform/win_type.h"

namespace recover_text {

// Reading codes (half-width katakana).
enum : unsigned char {
  kKuten = 0xA1,     // ｡
  kTouten = 0xA4,    // ､
  kNakaguro = 0xA5,  // ･
  kWo = 0xA6,
  kSmallA = 0xA7,
  kSmallU = 0xA9,
  kSmallYa = 0xAC,
  kSmallYu = 0xAD,
  kSmallYo = 0xAE,
  kSmallTsu = 0xAF,
  kChoon = 0xB0,
  kA = 0xB1,
  kI = 0xB2,
  kU = 0xB3,
  kE = 0xB4,
  kO = 0xB5,
  kKa = 0xB6,
  kKu = 0xB8,
  kKe = 0xB9,
  kKo = 0xBA,
  kSa = 0xBB,
  kShi = 0xBC,
  kSe = 0xBE,
  kTa = 0xC0,
  kChi = 0xC1,
  kTsu = 0xC2,
  kTe = 0xC3,
  kTo = 0xC4,
  kNa = 0xC5,
  kNi = 0xC6,
  kNo = 0xC9,
  kHa = 0xCA,
  kHi = 0xCB,
  kFu = 0xCC,
  kHe = 0xCD,
  kHo = 0xCE,
  kMo = 0xD3,
  kYo = 0xD6,
  kWa = 0xDC,
  kN = 0xDD,
  kDaku = 0xDE,     // ﾞ
  kHandaku = 0xDF,  // ﾟ
  kSmallKa = 0xE2,  // ヵ
  kSmallKe = 0xE3,  // ヶ
  kSmallWa = 0xE4,  // ヮ
  kKanaFirst = 0xA6,
  kKanaLast = 0xE4,
};

constexpr unsigned char kFixed = 0x10;  // attribute bit: the character may not change

inline bool IsKana(unsigned char c) { return c >= kKanaFirst && c <= kKanaLast; }
inline bool IsAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsSmallKana(unsigned char c) {
  return (c >= kSmallA && c <= kSmallTsu) || c == kSmallKa || c == kSmallKe || c == kSmallWa;
}
// A reading wall: a comma or full stop, ASCII or Japanese.
inline bool IsYomiKabe(unsigned char c) { return c == ',' || c == '.' || c == kKuten || c == kTouten; }
// The characters that break a reading into words.
inline bool IsYomiNG(unsigned char c) {
  static const unsigned char kBreaks[] = {' ', '!', '"', '(', ')', '?', '[', ']', '{', '}',
                                          0xA2, 0xA3, kNakaguro};
  for (unsigned char b : kBreaks) {
    if (c == b) return true;
  }
  return IsYomiKabe(c);
}

// Information byte n of a clause record (the bytes from offset 8 on).
inline BYTE Info(const HTBL2& w, int n) { return reinterpret_cast<const BYTE*>(&w)[8 + n]; }
constexpr DWORD kUnregistered = 0x80000000u;
inline bool IsNumeral(const HTBL2& w) { return (Info(w, 13) & 0x20) != 0; }
// No dictionary word, and neither exempt nor a numeral.
inline bool IsUnknown(const HTBL2& w) {
  return (w.TangoNo & kUnregistered) && !(Info(w, 9) & 0x04) && !IsNumeral(w);
}

// Reading codes of half-width katakana text.
inline std::string Codes(const char16_t* kana) {
  std::string out;
  for (const char16_t* p = kana; *p != 0; ++p)
    out += static_cast<char>(*p >= 0xFF61 ? *p - 0xFF61 + 0xA1 : *p);
  return out;
}
inline std::vector<std::string> CodeTable(std::initializer_list<const char16_t*> rows) {
  std::vector<std::string> out;
  for (const char16_t* r : rows) out.push_back(Codes(r));
  return out;
}
// 1 when `row` begins the text of n characters at `at`.
inline bool Begins(const unsigned char* text, int n, const std::string& row) {
  return static_cast<int>(row.size()) <= n && std::memcmp(text, row.data(), row.size()) == 0;
}

// The cut rules' readings (the jump positions look for them too).
const std::vector<std::string>& RecoverCutTable();

}  // namespace recover_text

#endif  // QUIB_CE_NAKA_RECOVER_TEXT_H
