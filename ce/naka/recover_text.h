// Reading codes and clause-record bytes the recovery files share.
#ifndef QUIB_CE_NAKA_RECOVER_TEXT_H
#define QUIB_CE_NAKA_RECOVER_TEXT_H

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "ce/naka/yomi_kana.h"
#include "common/htbl.h"
#include "common/win_type.h"

namespace recover_text {

// Reading codes (half-width katakana): the analyser's names for them, and the
// small kana beyond its table that the recovery also treats as kana.
using yomi::kMaru, yomi::kTen, yomi::kNakaguro, yomi::kWo, yomi::kSmallA, yomi::kSmallU,
    yomi::kSmallYa, yomi::kSmallYu, yomi::kSmallYo, yomi::kSmallTu, yomi::kChoon, yomi::kA,
    yomi::kI, yomi::kU, yomi::kE, yomi::kO, yomi::kKa, yomi::kKu, yomi::kKe, yomi::kKo, yomi::kSa,
    yomi::kSi, yomi::kSe, yomi::kTa, yomi::kTi, yomi::kTu, yomi::kTe, yomi::kTo, yomi::kNa,
    yomi::kNi, yomi::kNo, yomi::kHa, yomi::kHi, yomi::kHu, yomi::kHe, yomi::kHo, yomi::kMo,
    yomi::kYo, yomi::kWa, yomi::kN, yomi::kDakuten, yomi::kHandakuten;
enum : unsigned char {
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
  return (c >= kSmallA && c <= kSmallTu) || c == kSmallKa || c == kSmallKe || c == kSmallWa;
}
// A reading wall: a comma or full stop, ASCII or Japanese.
inline bool IsYomiKabe(unsigned char c) { return c == ',' || c == '.' || c == kMaru || c == kTen; }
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
