// One grammar-table set built from its source: the rows as the analyser
// stores them, the ancillary-word numbers, the connection matrix and the
// first-byte index, after every check that a set must pass.
#ifndef QUIB_TOOLS_MKGRAMMAR_GRAMMAR_SET_H
#define QUIB_TOOLS_MKGRAMMAR_GRAMMAR_SET_H

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/mkgrammar/grammar_source.h"

namespace mkgrammar {

// Limits of the row format and of the lookups' callers.
constexpr int kMaxRowEntries = 10;      // callers keep room for 10 entries of a row
constexpr int kMaxInflKey = 5;          // codes of an inflection key in the built-in sets
constexpr int kMaxAncKey = 7;           // codes of an ancillary-word key
constexpr int kWarnInflEntries = 6;     // the built-in sets' largest inflection row
constexpr int kWarnAncEntries = 8;      // and largest ancillary-word row
constexpr int kIndexSize = 224;         // first-byte index: one value per byte 0x20-0xFF
constexpr uint8_t kRowEnd = 0x80;       // a key's terminator is 0x80 + the number of entries

// Keys compare byte by byte as unsigned values, the terminator counting as
// 0: a key sorts before every longer key that begins with it.
bool KeyLess(const std::string& a, const std::string& b);

struct AncEntry {
  int word = -1;       // number
  ClassBytes cls{};    // F0-F4
  uint8_t end = 0;     // F5
  uint8_t fin = 0;     // F6
};

struct InflRow {
  std::string key;
  std::vector<InflEntry> entries;
};

struct AncRow {
  std::string key;
  std::vector<AncEntry> entries;
};

// head/tail/base per word number and the bit array: q may follow p when
// head[p] <= q <= tail[p] and bit base[p] + q - head[p] is set (bit k in
// byte k / 8, mask 0x80 >> k % 8). A word with no follower has head 1 and
// tail 0, which no q passes.
struct Matrix {
  std::vector<int32_t> head, tail, base;
  std::vector<uint8_t> bits;
  bool Allows(int p, int q) const;
};

struct BuiltSet {
  SetSource source;  // after inheritance
  std::vector<InflRow> infl;
  std::vector<AncRow> anc;
  std::vector<int> byNumber;  // index in source.words of each number, -1 for an unused number
  std::set<std::pair<int, int>> pairs;  // the facts: (p, q), q may follow p
  Matrix matrix;
  std::vector<uint16_t> index;  // the first-byte index
  std::vector<std::string> removedWords;  // inherited words whose every key the set drops
  std::vector<std::string> composites;    // keys that a split parse also reaches (allowed ones)
  std::vector<std::string> shadowed;      // entries a row never gives some kind of word

  int WordCount() const { return static_cast<int>(byNumber.size()); }
  const Word* WordOf(int number) const {
    return number >= 0 && number < WordCount() && byNumber[number] >= 0 ? &source.words[byNumber[number]]
                                                                       : nullptr;
  }
  // The stored bytes of a row: key, terminator, entries (6 bytes, or the
  // number little-endian and the 7 class bytes).
  std::string InflRowBytes(size_t i) const;
  std::string AncRowBytes(size_t i) const;
};

// Builds every set of `sources` (a set that inherits another is built from
// the other's contents, whichever order they come in). Every fault is an
// error; a set with an error is not built. Warnings do not stop the build.
bool BuildSets(const std::vector<SetSource>& sources, std::vector<BuiltSet>* out,
               std::vector<std::string>* errors, std::vector<std::string>* warnings);

}  // namespace mkgrammar

#endif  // QUIB_TOOLS_MKGRAMMAR_GRAMMAR_SET_H
