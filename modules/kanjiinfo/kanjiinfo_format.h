// The character table of the kanji-information module: what the module
// answers for each character (its radicals, and the 300-byte information
// record that the session's sorts and its kanji-information request read),
// written by tools/mkkanjiinfo from the kanjidic file and read by the module.
//
// File (little-endian): a 16-byte header {magic "QKJINF1\0", u32 record
// count, u32 record size}, then the records in ascending code order:
//   +0   u32 code point
//   +4   u16 number of radical pairs (at most 12)
//   +6   12 pairs {u16 radical number, u16 kind}: kind 1 the classical
//        radical, kind 2 the radical of the character dictionaries' other
//        numbering (when it differs)
//   +54  the 300-byte information record (below)
//
// Information record:
//   0    on readings (Shift-JIS, space-separated, NUL-padded), 64 bytes
//   64   kun readings (Shift-JIS), 96 bytes
//   160  meanings (ASCII, "; "-separated), 64 bytes
//   224  u16 ordering number: the rank by frequency of use; characters
//        without a frequency rank follow, by stroke count and then code
//   226  name readings (UTF-16, NUL-ended), 64 bytes
//   290  u16 stroke count, 292 u16 classical radical, 294 u16 school grade
//        (0 none), 296 u16 frequency rank (0 none), 298 u16 0
// Texts too long for their field are cut at a character boundary and keep
// a terminating NUL.
#ifndef QUIB_MODULES_KANJIINFO_KANJIINFO_FORMAT_H
#define QUIB_MODULES_KANJIINFO_KANJIINFO_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kanjiinfo {

constexpr char kMagic[8] = {'Q', 'K', 'J', 'I', 'N', 'F', '1', 0};
constexpr size_t kHeaderSize = 16;
constexpr int kPairsMax = 12;
constexpr size_t kInfoSize = 300;
constexpr size_t kRecordSize = 4 + 2 + 4 * kPairsMax + kInfoSize;
constexpr size_t kRecordInfo = 54;

// Fields of the information record.
constexpr size_t kOnText = 0, kOnBytes = 64;
constexpr size_t kKunText = 64, kKunBytes = 96;
constexpr size_t kMeaningText = 160, kMeaningBytes = 64;
constexpr size_t kSortNo = 224;
constexpr size_t kNameText = 226, kNameBytes = 64;
constexpr size_t kStrokes = 290, kRadical = 292, kGrade = 294, kFrequency = 296;

enum RadicalKind : uint16_t { kClassical = 1, kOther = 2 };

struct Radical {
  uint16_t number;
  uint16_t kind;
};

// One record as the writer fills it.
struct Record {
  uint32_t code = 0;
  std::vector<Radical> radicals;
  uint8_t info[kInfoSize] = {};
};

// The file of `records`, which must be in ascending code order with at
// most kPairsMax radicals each; false with a message otherwise.
bool Write(const std::vector<Record>& records, std::vector<uint8_t>* file, std::string* error);

// The header of a file of `size` bytes (its first kHeaderSize bytes, or
// fewer when the file is shorter): magic, record size and a record count
// that fills the file exactly. What a session checks before it names the
// table: it costs nothing, whereas Load reads and checks every record (the
// module does so when a session first opens the table). False with the
// reason otherwise.
bool CheckHeader(const uint8_t* header, uint64_t size, std::string* error);

// A loaded table. Load checks the whole file: header, size, code order and
// pair counts; a file that fails leaves the table empty.
class Table {
 public:
  bool Load(std::vector<uint8_t> file, std::string* error);
  bool LoadFile(const std::string& path, std::string* error);
  size_t size() const { return count_; }
  // The record of a code point, or null.
  const uint8_t* Find(uint32_t code) const;
  // Record `i` (0 <= i < size()).
  const uint8_t* At(size_t i) const { return data_.data() + kHeaderSize + i * kRecordSize; }

  static uint32_t Code(const uint8_t* record);
  static int PairCount(const uint8_t* record);
  static Radical Pair(const uint8_t* record, int i);
  static const uint8_t* Info(const uint8_t* record) { return record + kRecordInfo; }

 private:
  std::vector<uint8_t> data_;
  size_t count_ = 0;
};

uint16_t ReadU16(const uint8_t* p);
uint32_t ReadU32(const uint8_t* p);
void PutU16(uint8_t* p, uint16_t v);
void PutU32(uint8_t* p, uint32_t v);

}  // namespace kanjiinfo

#endif  // QUIB_MODULES_KANJIINFO_KANJIINFO_FORMAT_H
