// Short readings written as half-width katakana literals ("ｺﾄ"_yomi) and
// the boundary-shift patterns ("ﾄ|ｶﾞ|"_shift), turned into reading codes
// by the same constexpr decoder as the reading tables, and the tests of a
// clause's reading against them. A clause test never reads outside the
// clause.
#ifndef QUIB_CE_NAKA_YOMI_LITERAL_H
#define QUIB_CE_NAKA_YOMI_LITERAL_H

#include <cstddef>

#include "ce/naka/sep_rule_clause.h"
#include "ce/naka/yomi_table.h"

namespace yomi {

// A reading of at most 15 codes, or a shift pattern: its parts separated
// by 0xFF and ended by 0.
struct Literal {
  unsigned char b[16] = {};
  int n = 0;  // codes (separators included), the 0 not counted
};

constexpr unsigned char kPatternBar = 0xFF;

constexpr Literal MakeLiteral(const char* text, std::size_t len, bool bars) {
  Literal lit;
  for (std::size_t i = 0; i < len;) {
    if (lit.n >= 15) throw std::logic_error("a reading literal holds at most 15 codes");
    if (bars && text[i] == '|') {
      lit.b[lit.n++] = kPatternBar;
      ++i;
    } else {
      lit.b[lit.n++] = NextCode(text, i);
    }
  }
  return lit;
}

namespace literals {
constexpr Literal operator""_yomi(const char* text, std::size_t len) {
  return MakeLiteral(text, len, false);
}
constexpr Literal operator""_shift(const char* text, std::size_t len) {
  return MakeLiteral(text, len, true);
}
}  // namespace literals

// The reading codes stand at offset k of the clause, inside it.
inline bool HasAt(const sep::Clause& c, int k, const Literal& r) {
  if (k < 0 || k + r.n > c.L) return false;
  for (int i = 0; i < r.n; ++i) {
    if (c.at(k + i) != r.b[i]) return false;
  }
  return true;
}
inline bool Starts(const sep::Clause& c, const Literal& r) { return HasAt(c, 0, r); }
inline bool Ends(const sep::Clause& c, const Literal& r) { return HasAt(c, c.L - r.n, r); }
// The clause's reading is exactly the codes.
inline bool Is(const sep::Clause& c, const Literal& r) { return c.L == r.n && Starts(c, r); }

// The same tests on a bare reading y of n codes.
inline bool StartsY(const unsigned char* y, int n, const Literal& r) {
  if (y == nullptr || r.n > n) return false;
  for (int i = 0; i < r.n; ++i) {
    if (y[i] != r.b[i]) return false;
  }
  return true;
}
inline bool EndsY(const unsigned char* y, int n, const Literal& r) {
  return y != nullptr && r.n <= n && StartsY(y + n - r.n, r.n, r);
}

}  // namespace yomi

#endif  // QUIB_CE_NAKA_YOMI_LITERAL_H
