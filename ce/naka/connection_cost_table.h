// The built-in connection-cost table: one read-only block of 41,006 bytes,
// generated at build time by tools/mkcosttable from the texts of
// tools/data/cost_table_*.txt and mecab-ipadic.
//
// Layout (offsets from the start of the block). The name rows are UTF-8
// text padded with NUL bytes; everything after them is little-endian signed
// 16-bit words. No section has a count: each ends with a marker, and zero
// bytes pad the gap up to the next section.
//
//   0      24 name rows of 102 bytes (codes 1-24; bytes 2448-2463 zero)
//   2464   subsidiary words: cost, code, length n, n reading units;
//          ends with a record whose cost and code are both 255
//   5728   part-of-speech-to-class costs: cost, code, class   } each ends
//   11328  class-to-part-of-speech costs: cost, class, code   } with three
//   21824  part-of-speech pairs: cost, left code, right code  } words of
//   23968  class pairs: cost, left class, right class         } 255
//   37152  ancillary-word classes: id, class, word cost; ends with two
//          words 255 (id and class)
//   39200  ancillary-word readings: length n, n units; a length of 255
//          ends the section and the block
//
// Shared by the generator and the calculator, which parses the block.
#ifndef QUIB_CE_NAKA_CONNECTION_COST_TABLE_H
#define QUIB_CE_NAKA_CONNECTION_COST_TABLE_H

#include <cstddef>

namespace ccc {

constexpr size_t kCostTableSize = 41006;
constexpr size_t kCostNameRows = 24;
constexpr size_t kCostNameRowBytes = 102;
constexpr size_t kCostOffsetSubsidiary = 2464;
constexpr size_t kCostOffsetHinshiToClass = 5728;
constexpr size_t kCostOffsetClassToHinshi = 11328;
constexpr size_t kCostOffsetHinshiToHinshi = 21824;
constexpr size_t kCostOffsetClassToClass = 23968;
constexpr size_t kCostOffsetClasses = 37152;
constexpr size_t kCostOffsetReadings = 39200;
// The word that ends every section.
constexpr short kCostEndMark = 255;

// The block itself (generated source).
extern const unsigned char g_abyConnectionCostTable[kCostTableSize];

}  // namespace ccc

#endif  // QUIB_CE_NAKA_CONNECTION_COST_TABLE_H
