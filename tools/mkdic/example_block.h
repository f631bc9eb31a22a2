// The usage-example block of a system dictionary (its table 7): example
// pairs of texts stored by entry number, which a word's comment record of
// kind 6 names by its first two text units (entry number, pair number).
//
// The block, before the file's word rotation; numbers big-endian:
//    0   4  total size of the block in bytes
//    4   2  format word 0x0D00 (the reader wants 13 in the high byte)
//    6   2  0
//    8   4  offset of the text area from the start of the block
//   12   2  first entry number (1)
//   14   2  last entry number, above the first
//   16      index: per entry, the start of its texts in the text area in
//           16-bit units, then the end of the last entry (4 bytes each)
//   text    16-bit units: per entry, its pairs, each a heading and the
//           example lines parted by line feeds, both ended by a 0 unit
#ifndef QUIB_TOOLS_MKDIC_EXAMPLE_BLOCK_H
#define QUIB_TOOLS_MKDIC_EXAMPLE_BLOCK_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkdic/comment_records.h"

namespace mkdic {

constexpr uint16_t kExampleCommentKind = 6;

// The block of the kind-6 records among `records`, each record an entry of
// one pair (its text the heading, its substitutions the lines), numbered
// from 1 in the order of the source. Each kind-6 record then names its
// entry: its text becomes the entry and pair numbers as two units and its
// substitutions are dropped, which is what the dictionary word carries.
// An empty block when there is no such record. A block of one entry gets
// an empty second one, since the reader wants the last entry number above
// the first. False with a message naming the line when a record has no
// heading or no line, or when there are more entries than the numbers
// below the identifiers of the records' own examples (0x3FFF).
bool MakeExampleBlock(std::vector<CommentSourceRecord>* records, std::vector<uint8_t>* block,
                      std::string* error);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_EXAMPLE_BLOCK_H
