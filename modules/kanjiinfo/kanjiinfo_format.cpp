/*
 * Turns records into the bytes of a table file and reads such a file back for lookup by code
 * point. Write lays out a header and fixed 354-byte records; LoadFile reads a file whole and hands
 * it to Load, which checks the header and each record before it keeps the bytes. Find then
 * searches those bytes in place, and the static accessors decode the record it returns. The search
 * rests on strictly ascending codes, which both Write and Load enforce.
 */
#include "modules/kanjiinfo/kanjiinfo_format.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>

namespace kanjiinfo {

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t ReadU32(const uint8_t* p) {
  // Each byte is widened before its shift, since p[3] << 24 on a plain int would overflow for
  // bytes from 0x80 up.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool Write(const std::vector<Record>& records, std::vector<uint8_t>* file, std::string* error) {
  // The zero fill covers the pair slots a record does not use; the loop writes only the pairs it
  // has.
  file->assign(kHeaderSize + records.size() * kRecordSize, 0);
  uint8_t* p = file->data();
  std::memcpy(p, kMagic, sizeof kMagic);
  PutU32(p + 8, static_cast<uint32_t>(records.size()));
  PutU32(p + 12, static_cast<uint32_t>(kRecordSize));
  p += kHeaderSize;
  for (size_t i = 0; i < records.size(); ++i, p += kRecordSize) {
    const Record& r = records[i];
    if (i > 0 && r.code <= records[i - 1].code) {
      *error = "records out of code order at U+" + std::to_string(r.code);
      return false;
    }
    if (r.radicals.size() > static_cast<size_t>(kPairsMax)) {
      *error = "more than 12 radicals at U+" + std::to_string(r.code);
      return false;
    }
    PutU32(p, r.code);
    PutU16(p + 4, static_cast<uint16_t>(r.radicals.size()));
    for (size_t k = 0; k < r.radicals.size(); ++k) {
      // The last pair allowed, k = 11, takes bytes 50 to 53 and so ends where the information
      // record starts.
      PutU16(p + 6 + 4 * k, r.radicals[k].number);
      PutU16(p + 8 + 4 * k, r.radicals[k].kind);
    }
    std::memcpy(p + kRecordInfo, r.info, kInfoSize);
  }
  return true;
}

bool CheckHeader(const uint8_t* header, uint64_t size, std::string* error) {
  // The size is tested first, so a header shorter than 16 bytes is not read.
  if (size < kHeaderSize || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    *error = "not a kanji-information table";
    return false;
  }
  const uint64_t body = size - kHeaderSize;
  // Two records give 724 bytes: the body of 708 divides evenly by 354 into 2, which must equal the
  // stored count.
  if (ReadU32(header + 12) != kRecordSize || body % kRecordSize != 0 ||
      body / kRecordSize != ReadU32(header + 8)) {
    *error = "kanji-information table of a wrong size";
    return false;
  }
  return true;
}

bool Table::Load(std::vector<uint8_t> file, std::string* error) {
  data_.clear();
  count_ = 0;
  if (!CheckHeader(file.data(), file.size(), error)) return false;
  const uint32_t count = ReadU32(file.data() + 8);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = file.data() + kHeaderSize + i * kRecordSize;
    if (ReadU16(r + 4) > kPairsMax || (i > 0 && ReadU32(r) <= ReadU32(r - kRecordSize))) {
      *error = "kanji-information table with a bad record";
      return false;
    }
  }
  // Kept only after every record has passed, so a failed load leaves the table empty.
  data_ = std::move(file);
  count_ = count;
  return true;
}

bool Table::LoadFile(const std::string& path, std::string* error) {
  data_.clear();
  count_ = 0;
  struct stat st;
  std::ifstream in(path, std::ios::binary);
  if (!in || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = "cannot open " + path;
    return false;
  }
  // Read whole in one call: a character at a time, the 2 MB table cost
  // tens of millions of instructions.
  std::vector<uint8_t> file(static_cast<size_t>(st.st_size));
  // The read fails if the file shrank since stat, and the peek catches one that grew.
  if (!in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size())) ||
      in.peek() != std::char_traits<char>::eof()) {
    *error = "cannot read " + path + " whole";
    return false;
  }
  return Load(std::move(file), error);
}

const uint8_t* Table::Find(uint32_t code) const {
  size_t lo = 0, hi = count_;
  while (lo < hi) {
    // The code, if present, lies in [lo, hi); with 5 records the first probe is 2.
    const size_t mid = lo + (hi - lo) / 2;
    const uint32_t c = Code(At(mid));
    if (c == code) return At(mid);
    if (c < code) lo = mid + 1;
    else hi = mid;
  }
  return nullptr;
}

uint32_t Table::Code(const uint8_t* record) { return ReadU32(record); }

int Table::PairCount(const uint8_t* record) { return ReadU16(record + 4); }

Radical Table::Pair(const uint8_t* record, int i) {
  return Radical{ReadU16(record + 6 + 4 * i), ReadU16(record + 8 + 4 * i)};
}

}  // namespace kanjiinfo
