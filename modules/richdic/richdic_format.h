// The rich reference dictionary file that modules/richdic serves and
// tools/mkrefdic writes, version 1.
//
// Little-endian throughout. Offsets are byte offsets from the start of the
// file; texts live in one area of UTF-16 units and are named by a text
// reference: the 32-bit unit offset into that area, then the 32-bit unit
// count (texts carry no terminator and hold no NUL unit).
//
// Header (72 bytes):
//    0  8  magic "QRICHDIC"
//    8  4  version, 1
//   12  4  file size in bytes
//   16  4  CRC-32 (IEEE) of the whole file, computed with these 4 bytes 0
//   20  2  search-target bits the dictionary adds (low 5 bits used)
//   22  2  reserved, 0
//   24  4  longest contents, in units
//   28  8  title (text reference; at most 255 units)
//   36  8  copyright (text reference; at most 255 units)
//   44  4  tag table offset      48  4  tag count (at most 256)
//   52  4  index offset          56  4  entry count
//   60  4  text area offset      64  4  text area size in units
//   68  4  reserved, 0
// Tag table: per tag 16 bytes, the name then the tag text (text
// references): BASE (the style of plain text), EXT01 ... (the style of
// extension tag 1 ...), I1 to I3 (indent levels), each text one tag such as
//   <EXT01 color="navy" font-weight="bold">
// Index: per entry 16 bytes, the keyword (1 to 64 units) then the contents
// (at most the longest contents); sorted by keyword, unit by unit, so that
// a keyword is found by binary search. Several keys may name one contents.
//
// A reader takes a file only when every offset, count and text reference
// lies inside the file, every limit above holds, the index is sorted and
// the checksum matches: a damaged file is refused whole.
#ifndef QUIB_MODULES_RICHDIC_RICHDIC_FORMAT_H
#define QUIB_MODULES_RICHDIC_RICHDIC_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace richdic {

constexpr char kMagic[8] = {'Q', 'R', 'I', 'C', 'H', 'D', 'I', 'C'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 72;
constexpr size_t kRecordSize = 16;  // a tag or an index entry
constexpr size_t kChecksumAt = 16;
constexpr uint32_t kKeywordMax = 64;
constexpr uint32_t kTitleMax = 255;
constexpr uint32_t kTagCountMax = 256;
constexpr uint32_t kTagNameMax = 16;
constexpr uint32_t kTagTextMax = 4096;
constexpr uint32_t kContentsMax = 1u << 20;
constexpr uint64_t kFileMax = 256u << 20;  // larger files are refused before they are read

// CRC-32 (IEEE 802.3, reflected), continuing from `crc` (0 to start).
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

// What a dictionary holds, as the writer takes it and the reader gives it.
struct Dictionary {
  std::u16string title;
  std::u16string copyright;
  uint16_t searchTarget = 0;
  std::vector<std::pair<std::u16string, std::u16string>> tags;     // name, text
  std::vector<std::pair<std::u16string, std::u16string>> entries;  // keyword, contents
};

// The file of a dictionary: entries sorted by keyword (equal keywords keep
// their order), equal contents stored once. False with a message when a
// limit is broken (an empty or over-long keyword, a NUL unit, ...).
bool Write(const Dictionary& dic, std::vector<uint8_t>* file, std::string* error);

// The header of a file of `size` bytes (its first kHeaderSize bytes): magic,
// version, size, reserved fields, limits and every section inside the file.
// What a session checks before it names a dictionary: it costs nothing
// however large the file, whereas View::Parse reads and checks all of it
// (the module does so when a search first opens the dictionary). False
// with the reason otherwise.
bool CheckHeader(const uint8_t* header, uint64_t size, std::string* why);

// A file read back: every text in one area, the index in keyword order.
class View {
 public:
  struct Text {
    uint32_t offset = 0;
    uint32_t count = 0;
  };
  // False with the reason, and the view left empty, for a file that is not
  // a whole, undamaged dictionary of this format.
  bool Parse(const uint8_t* data, size_t size, std::string* why);

  int Count() const { return static_cast<int>(keys_.size()); }
  std::u16string_view Keyword(int i) const { return Of(keys_[i]); }
  std::u16string_view Contents(int i) const { return Of(contents_[i]); }
  std::u16string_view Title() const { return Of(title_); }
  std::u16string_view Copyright() const { return Of(copyright_); }
  uint16_t SearchTarget() const { return searchTarget_; }
  uint32_t ContentsMax() const { return contentsMax_; }
  // The text of the tag of that name; false when there is none.
  bool Tag(std::u16string_view name, std::u16string_view* text) const;
  // The first entry whose keyword is not below `key` (Count() when none).
  int LowerBound(std::u16string_view key) const;

 private:
  std::u16string_view Of(Text t) const { return std::u16string_view(text_.data() + t.offset, t.count); }

  std::u16string text_;
  std::vector<Text> keys_, contents_;
  std::vector<std::pair<Text, Text>> tags_;
  Text title_, copyright_;
  uint16_t searchTarget_ = 0;
  uint32_t contentsMax_ = 0;
};

}  // namespace richdic

#endif  // QUIB_MODULES_RICHDIC_RICHDIC_FORMAT_H
