// Reading tables written as text. The rule tables of clause selection are
// byte strings of 1-byte reading codes; their source here spells each
// reading in half-width katakana (UTF-8), and these constexpr helpers turn
// the text into the bytes at compile time, so a reader checks the words
// against the rules while the compiler checks the encoded size.
//
// A table row gives a code (or cost) and the words that carry it,
// separated by spaces. Each word becomes an entry: the code byte (left out
// in a length-only table), the word's length in bytes and its codes. The
// table ends with a terminator byte and a 0 byte after it, the form the
// stored tables have always had (their stated sizes count both).
#ifndef QUIB_CE_NAKA_YOMI_TABLE_H
#define QUIB_CE_NAKA_YOMI_TABLE_H

#include <array>
#include <cstddef>
#include <stdexcept>

namespace yomi {

struct TableRow {
  unsigned char code;
  const char* words;  // half-width katakana and ASCII, words separated by spaces
};

// The reading code of the character that starts at text[i] (half-width
// katakana U+FF61 to U+FF9F are 0xA1 to 0xDF, ASCII stands for itself);
// i moves past it. Anything else is no reading and stops the compilation.
constexpr unsigned char NextCode(const char* text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  const auto b1 = static_cast<unsigned char>(text[i + 1]);
  const auto b2 = static_cast<unsigned char>(text[i + 2]);
  if (b0 != 0xEF || (b1 != 0xBD && b1 != 0xBE) || b2 < 0x80 || b2 > 0xBF)
    throw std::logic_error("not a half-width katakana reading");
  const unsigned cp = 0xF000u + ((b1 & 0x3Fu) << 6) + (b2 & 0x3Fu);
  if (cp < 0xFF61 || cp > 0xFF9F) throw std::logic_error("not a half-width katakana reading");
  i += 3;
  return static_cast<unsigned char>(cp - 0xFF61 + 0xA1);
}

// Calls word(code, text, begin, end) for every word of the rows, in order;
// a word is text[begin, end).
template <std::size_t N, typename Word>
constexpr void ForEachWord(const TableRow (&rows)[N], Word&& word) {
  for (const TableRow& row : rows) {
    std::size_t i = 0;
    while (row.words[i] != 0) {
      if (row.words[i] == ' ') {
        ++i;
        continue;
      }
      const std::size_t begin = i;
      while (row.words[i] != 0 && row.words[i] != ' ') ++i;
      word(row.code, row.words, begin, i);
    }
  }
}

// The number of entries (words) of the rows.
template <std::size_t N>
constexpr std::size_t EntryCount(const TableRow (&rows)[N]) {
  std::size_t count = 0;
  ForEachWord(rows, [&count](unsigned char, const char*, std::size_t, std::size_t) { ++count; });
  return count;
}

// The bytes the rows encode to, terminator and final 0 included.
template <std::size_t N>
constexpr std::size_t EncodedSize(const TableRow (&rows)[N], bool withCode) {
  std::size_t size = 2;
  ForEachWord(rows, [&](unsigned char, const char* text, std::size_t i, std::size_t end) {
    size += withCode ? 2 : 1;
    while (i < end) {
      NextCode(text, i);
      ++size;
    }
  });
  return size;
}

// The encoded table; Size must be EncodedSize(rows, withCode). A code equal
// to the terminator would end the table early and stops the compilation.
template <std::size_t Size, std::size_t N>
constexpr std::array<unsigned char, Size> EncodeTable(const TableRow (&rows)[N], bool withCode,
                                                      unsigned char end) {
  std::array<unsigned char, Size> out{};
  std::size_t o = 0;
  ForEachWord(rows, [&](unsigned char code, const char* text, std::size_t i, std::size_t stop) {
    if (withCode) {
      if (code == end) throw std::logic_error("a code equal to the table's terminator");
      out[o++] = code;
    }
    const std::size_t lengthAt = o++;
    unsigned char length = 0;
    while (i < stop) {
      out[o++] = NextCode(text, i);
      ++length;
    }
    out[lengthAt] = length;
  });
  out[o++] = end;
  out[o++] = 0;
  if (o != Size) throw std::logic_error("the table's size is not its encoded size");
  return out;
}

// A boundary entry: the reading around a clause boundary, written with a
// bar where the boundary falls ("ﾓﾄﾊ|ｺﾉ"), its code and, for the tables
// whose codes with bit 0x08 carry one, the extra byte m. It encodes as the
// code, the length n, m (only where the table has it), the bytes before
// the bar b and the n reading codes.
struct BoundaryRow {
  unsigned char code;
  unsigned char extra;
  const char* reading;
};

// Whether an entry of the table stores its extra byte.
constexpr bool HasExtra(const BoundaryRow& row, bool extraOn8) {
  return extraOn8 && (row.code & 0x08) != 0;
}

template <std::size_t N>
constexpr std::size_t BoundarySize(const BoundaryRow (&rows)[N], bool extraOn8) {
  std::size_t size = 2;
  for (const BoundaryRow& row : rows) {
    size += HasExtra(row, extraOn8) ? 4 : 3;
    for (std::size_t i = 0; row.reading[i] != 0;) {
      if (row.reading[i] == '|') {
        ++i;
        continue;
      }
      NextCode(row.reading, i);
      ++size;
    }
  }
  return size;
}

// The encoded boundary table; Size must be BoundarySize(rows, extraOn8).
// Every reading holds exactly one bar.
template <std::size_t Size, std::size_t N>
constexpr std::array<unsigned char, Size> EncodeBoundaryTable(const BoundaryRow (&rows)[N],
                                                              bool extraOn8, unsigned char end) {
  std::array<unsigned char, Size> out{};
  std::size_t o = 0;
  for (const BoundaryRow& row : rows) {
    out[o++] = row.code;
    const std::size_t lengthAt = o++;
    if (HasExtra(row, extraOn8)) out[o++] = row.extra;
    const std::size_t backAt = o++;
    unsigned char length = 0;
    int bars = 0;
    for (std::size_t i = 0; row.reading[i] != 0;) {
      if (row.reading[i] == '|') {
        out[backAt] = length;
        ++bars;
        ++i;
        continue;
      }
      out[o++] = NextCode(row.reading, i);
      ++length;
    }
    if (bars != 1) throw std::logic_error("a boundary entry has one bar");
    out[lengthAt] = length;
  }
  out[o++] = end;
  out[o++] = 0;
  if (o != Size) throw std::logic_error("the table's size is not its encoded size");
  return out;
}

}  // namespace yomi

#endif  // QUIB_CE_NAKA_YOMI_TABLE_H
