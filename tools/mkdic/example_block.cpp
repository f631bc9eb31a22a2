/*
 * Builds the example block in two passes. The first checks the kind-6 records, gathers their texts
 * as entries and rewrites each record to point at its entry. The second, knowing all sizes, lays
 * out header, index and text in one buffer. A failure leaves the block empty, but records handled
 * before it are already rewritten.
 */
#include "tools/mkdic/example_block.h"

#include "dic/dic_bytes.h"

namespace mkdic {

namespace {

constexpr uint16_t kFormat = 0x0D00;
constexpr uint32_t kHeaderSize = 16;
constexpr char16_t kLineFeed = 0x000A;
// Entry numbers share the candidates' example identifiers with the
// examples a record carries itself, which count down from 0x7FFF to 0x4000.
constexpr uint32_t kEntriesMax = 0x3FFF;

}  // namespace

bool MakeExampleBlock(std::vector<CommentSourceRecord>* records, std::vector<uint8_t>* block,
                      std::string* error) {
  block->clear();
  std::vector<std::u16string> entries;
  for (CommentSourceRecord& r : *records) {
    if (r.comment.kind != kExampleCommentKind) continue;
    if (r.comment.text.empty() || r.comment.lines.empty()) {
      *error = "line " + std::to_string(r.line) + ": an example needs a heading and a line";
      return false;
    }
    if (entries.size() == kEntriesMax) {
      *error = "line " + std::to_string(r.line) + ": more than " + std::to_string(kEntriesMax) +
               " examples";
      return false;
    }
    // Heading A with lines b and c becomes A, 0, b, line feed, c, 0: six units.
    std::u16string pair = r.comment.text;
    pair += char16_t{0};
    for (size_t i = 0; i < r.comment.lines.size(); ++i) {
      if (i > 0) pair += kLineFeed;
      pair += r.comment.lines[i];
    }
    pair += char16_t{0};
    entries.push_back(std::move(pair));
    // Taken after the push, so numbers start at 1.
    const auto number = static_cast<char16_t>(entries.size());
    r.comment.text = {number, char16_t{1}};
    r.comment.lines.clear();
  }
  if (entries.empty()) return true;
  // The added entry has no units, so its start equals its end.
  if (entries.size() == 1) entries.emplace_back();

  const auto last = static_cast<uint32_t>(entries.size());
  // One index slot more than entries, for the closing end: two entries put the text at 16 + 4 * 3
  // = 28.
  const uint32_t text = kHeaderSize + 4 * (last + 1);
  // At most 0x3FFF entries of 607 units: the offsets stay far below 4 GB.
  size_t units = 0;
  for (const std::u16string& e : entries) units += e.size();
  block->assign(text + 2 * units, 0);
  BYTE* out = block->data();
  Dword2Byte_BE(static_cast<DWORD>(block->size()), out);
  Word2Byte_BE(kFormat, out + 4);
  Dword2Byte_BE(text, out + 8);
  Word2Byte_BE(1, out + 12);
  Word2Byte_BE(static_cast<WORD>(last), out + 14);
  uint32_t at = 0;
  for (uint32_t i = 0; i < last; ++i) {
    // Offsets count 16-bit units, not bytes, and run on across entries: a six-unit entry and an
    // empty one give 0, 6 and the end 6.
    Dword2Byte_BE(at, out + kHeaderSize + 4 * i);
    for (char16_t u : entries[i]) Word2Byte_BE(u, out + text + 2 * at++);
  }
  Dword2Byte_BE(at, out + kHeaderSize + 4 * last);
  return true;
}

}  // namespace mkdic
