// Readings as the co-occurrence rules compare them.
//
// The rules name fixed readings in half-width katakana; u"ｼｶﾓ"_y turns such
// a literal into its reading codes at compile time (one code per
// character: U+FF61 to U+FF9F become 0xA1 to 0xDF, ASCII stays), so a rule
// reads as the reading it tests.
//
// CatYomi is a clause reading together with how many codes may be read
// after and before its start, so that a rule that looks past a clause or
// at the codes in front of it never leaves the reading it came from.
#ifndef QUIB_CE_NAKA_CAT_YOMI_H
#define QUIB_CE_NAKA_CAT_YOMI_H

#include <cstddef>
#include <initializer_list>

namespace catyomi {

constexpr int kLitMax = 12;

struct YomiLit {
  unsigned char c[kLitMax] = {};
  int n = 0;
};

constexpr unsigned char Code(char16_t u) {
  return u >= 0xFF61 && u <= 0xFF9F ? static_cast<unsigned char>(u - 0xFF61 + 0xA1)
                                    : static_cast<unsigned char>(u);
}

// A literal longer than kLitMax codes does not compile (the throw is not
// a constant expression).
constexpr YomiLit operator""_y(const char16_t* s, std::size_t n) {
  YomiLit r{};
  if (n > static_cast<std::size_t>(kLitMax)) throw "reading literal too long";
  for (std::size_t i = 0; i < n; ++i) r.c[i] = Code(s[i]);
  r.n = static_cast<int>(n);
  return r;
}

// Kana codes of the rules (the katakana and marks 0xA6 to 0xE4), and the
// punctuation codes "｡", "､", "." and ",".
inline bool IsKana(unsigned char c) { return c >= 0xA6 && c <= 0xE4; }
inline bool IsKutou(unsigned char c) { return c == 0xA1 || c == 0xA4 || c == '.' || c == ','; }

inline bool OneOf(unsigned char c, std::initializer_list<unsigned char> codes) {
  for (unsigned char k : codes) {
    if (c == k) return true;
  }
  return false;
}

// 1 when the n codes at p begin with the literal.
inline bool Begins(const unsigned char* p, int n, const YomiLit& lit) {
  if (p == nullptr || n < lit.n) return false;
  for (int k = 0; k < lit.n; ++k) {
    if (p[k] != lit.c[k]) return false;
  }
  return true;
}

// 1 when the n codes at p are exactly the literal.
inline bool Is(const unsigned char* p, int n, const YomiLit& lit) {
  return n == lit.n && Begins(p, n, lit);
}

// 1 when the n codes at p end with the literal.
inline bool Ends(const unsigned char* p, int n, const YomiLit& lit) {
  return p != nullptr && n >= lit.n && Begins(p + n - lit.n, lit.n, lit);
}

struct CatYomi {
  const unsigned char* p = nullptr;
  int avail = 0;   // codes readable from p on
  int before = 0;  // codes readable in front of p

  // The code at k (negative: in front of the start), 0 outside.
  unsigned char at(int k) const { return p != nullptr && k >= -before && k < avail ? p[k] : 0; }
  // The codes from k on begin with the literal.
  bool beginsAt(int k, const YomiLit& lit) const {
    if (p == nullptr || k < -before || k + lit.n > avail) return false;
    return Begins(p + k, lit.n, lit);
  }
  bool begins(const YomiLit& lit) const { return beginsAt(0, lit); }
  // The codes right in front of the start are the literal.
  bool preceded(const YomiLit& lit) const { return beginsAt(-lit.n, lit); }
  // The first n codes are exactly / end with the literal.
  bool is(int n, const YomiLit& lit) const { return n == lit.n && n <= avail && begins(lit); }
  bool ends(int n, const YomiLit& lit) const {
    return n >= lit.n && n <= avail && beginsAt(n - lit.n, lit);
  }
};

}  // namespace catyomi

#endif  // QUIB_CE_NAKA_CAT_YOMI_H
