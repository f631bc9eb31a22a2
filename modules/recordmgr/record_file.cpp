/*
 * Turns a record file between its byte image and its form in memory, and holds the rules both must
 * meet. DescribeFile builds an empty file from descriptions and ParseFile a filled one from an
 * image; both pass each key through TakeKey and touch the result only on success. FormatFile
 * writes the layout ParseFile reads, so the two must change together. ReadWhole and
 * WriteAtomically move images to and from disk without knowing the layout. RecordFits and
 * CompareKey work on the lengths and keys checked here. The code keeps no state between calls, so
 * locking is left to the callers.
 */
#include "modules/recordmgr/record_file.h"

#include <fcntl.h>
#include <sha2.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "common/crc32.h"

namespace recordmgr {

namespace {

const char kMagic[4] = {'Q', 'R', 'M', 'F'};
constexpr uint16_t kRecordFileVersion = 1;
// The CRC covers bytes 0 to 59 and then all from kHeaderSize on. The rest of the header, which is
// this field and the text, is left out, so a changed text goes unnoticed by the check.
constexpr int kCrcOffset = 60;
constexpr int kRecordFileHead = 8;

// Numbers are stored low byte first whatever the machine: bytes 34 12 (hex) read as 0x1234.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
  // Each byte is widened before its shift; p[3] as a plain int would reach the sign bit when
  // shifted by 24.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Put16(std::string* out, uint16_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8));
}
void Put32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Set32(std::string* out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Takes and checks one key description.
bool TakeKey(const uint8_t* desc, uint16_t fixedLength, KeyDesc* key) {
  std::memcpy(key->raw, desc, kKeyDescSize);
  key->start = Get16(desc);
  key->length = Get16(desc + 2);
  key->flags = Get16(desc + 4);
  key->type = (key->flags & kKeyTyped) ? desc[10] : kTypeText;
  if (key->start < 1 || key->length < 1) return false;
  // The key must end inside the fixed part, so that each record RecordFits accepts holds it whole.
  // With fixedLength 10, start 7 and length 4 give 6 + 4 = 10 and pass; length 5 gives 11 and
  // fails.
  if (static_cast<uint32_t>(key->start) - 1 + key->length > fixedLength) return false;
  if (key->type == kTypeInteger) {
    // CompareKey gathers an integer key in 32 bits, so no longer one may pass here.
    return key->length == 1 || key->length == 2 || key->length == 4;
  }
  return key->type == kTypeText;
}

void Digest(const uint8_t salt[16], const char* word, uint8_t out[16]) {
  SHA2_CTX context;
  SHA256Init(&context);
  SHA256Update(&context, salt, 16);
  // The salt goes in first, and the word without its closing zero. Changing either makes the
  // digests in existing files useless.
  SHA256Update(&context, reinterpret_cast<const uint8_t*>(word), std::strlen(word));
  uint8_t full[SHA256_DIGEST_LENGTH];
  SHA256Final(full, &context);
  std::memcpy(out, full, 16);
}

// One character of a text key folded for comparing; `i` moves past it.
// A lead byte of Shift-JIS takes the next byte with it, unchanged.
uint32_t NextUnit(const uint8_t* p, int length, int* i) {
  const uint8_t c = p[*i];
  ++*i;
  const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
  // A lead byte at the end of the key, or before a zero, stands alone, so nothing is read past the
  // field or its terminator.
  if (lead && *i < length && p[*i] != 0) {
    const uint8_t d = p[*i];
    ++*i;
    return static_cast<uint32_t>(c) << 8 | d;
  }
  // A single byte goes in the high half, to rank against the lead byte of a pair: 'A' gives
  // 0x6100, the pair 83 41 gives 0x8341 with its 0x41 not folded.
  if (c >= 'A' && c <= 'Z') return static_cast<uint32_t>(c - 'A' + 'a') << 8;
  return static_cast<uint32_t>(c) << 8;
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) { return quibcrc::Crc32(data, size, crc); }

int DescribeFile(const uint8_t* fileDesc, int keyCount, const uint8_t* keyDescs, RecordFile* out) {
  if (!fileDesc || !keyDescs || keyCount < 1 || keyCount > kMaxKeys) return kErrArgument;
  RecordFile file;
  file.fixedLength = Get16(fileDesc);
  file.pageSize = Get16(fileDesc + 2);
  file.fileFlags = Get16(fileDesc + 10) & kFileVaryingLength;
  // The key count is given twice, in the description and as an argument, and the two must agree.
  if (Get16(fileDesc + 4) != keyCount || file.fixedLength < 4 || file.fixedLength > kMaxFixed) {
    return kErrArgument;
  }
  file.keys.resize(static_cast<size_t>(keyCount));
  for (int k = 0; k < keyCount; ++k) {
    if (!TakeKey(keyDescs + k * kKeyDescSize, file.fixedLength, &file.keys[static_cast<size_t>(k)])) {
      return kErrArgument;
    }
  }
  *out = std::move(file);
  return kErrNone;
}

int ParseFile(const std::string& image, RecordFile* out) {
  const auto* p = reinterpret_cast<const uint8_t*>(image.data());
  const size_t size = image.size();
  if (size < kHeaderSize || std::memcmp(p, kMagic, 4) != 0 || Get16(p + 4) != kRecordFileVersion) {
    return kErrDamaged;
  }
  // The second call goes on from the first one's result, as if the two ranges lay side by side;
  // FormatFile must take them in the same order.
  uint32_t crc = Crc32(p, kCrcOffset);
  crc = Crc32(p + kHeaderSize, size - kHeaderSize, crc);
  if (crc != Get32(p + kCrcOffset)) return kErrDamaged;
  RecordFile file;
  file.fixedLength = Get16(p + 6);
  file.pageSize = Get16(p + 8);
  file.fileFlags = Get16(p + 10);
  const uint16_t keyCount = Get16(p + 12);
  const uint32_t count = Get32(p + 16);
  file.nextPosition = Get32(p + 20);
  file.wordKind = Get16(p + 24);
  std::memcpy(file.salt, p + 28, 16);
  std::memcpy(file.digest, p + 44, 16);
  std::memcpy(file.text, p + kTextOffset, kTextSize);
  if (file.fixedLength < 4 || file.fixedLength > kMaxFixed || (file.fileFlags & ~kFileVaryingLength) ||
      keyCount < 1 || keyCount > kMaxKeys || file.wordKind > 1 || file.nextPosition < 1) {
    return kErrDamaged;
  }
  size_t at = kHeaderSize;
  // Cannot wrap below zero, since the size was checked against kHeaderSize above.
  if (size - at < static_cast<size_t>(keyCount) * kKeyDescSize) return kErrDamaged;
  file.keys.resize(keyCount);
  for (uint16_t k = 0; k < keyCount; ++k, at += kKeyDescSize) {
    if (!TakeKey(p + at, file.fixedLength, &file.keys[k])) return kErrDamaged;
  }
  // Every record must lie within the file; the count is checked against
  // what is left before anything is reserved for it.
  if (count > (size - at) / kRecordFileHead) return kErrDamaged;
  file.records.reserve(count);
  uint32_t last = 0;
  for (uint32_t r = 0; r < count; ++r) {
    if (size - at < kRecordFileHead) return kErrDamaged;
    Record record;
    record.position = Get32(p + at);
    const uint32_t length = Get32(p + at + 4);
    at += kRecordFileHead;
    // Positions must rise strictly from at least 1 and stay below nextPosition. Gaps are fine: 1,
    // 4 with nextPosition 6 passes, 4, 4 does not. Lookups by binary search and the numbering of
    // new records depend on this.
    if (record.position <= last || record.position >= file.nextPosition || length > size - at ||
        !RecordFits(file, length)) {
      return kErrDamaged;
    }
    record.bytes.assign(image, at, length);
    at += length;
    last = record.position;
    file.records.push_back(std::move(record));
  }
  // Bytes left over after the last record also count as damage.
  if (at != size) return kErrDamaged;
  *out = std::move(file);
  return kErrNone;
}

std::string FormatFile(const RecordFile& file) {
  std::string out(kMagic, 4);
  Put16(&out, kRecordFileVersion);
  Put16(&out, file.fixedLength);
  Put16(&out, file.pageSize);
  Put16(&out, file.fileFlags);
  Put16(&out, static_cast<uint16_t>(file.keys.size()));
  // The two zero fields are padding that keeps the offsets ParseFile reads: the record count at
  // 16, and the salt at 28 after the second one.
  Put16(&out, 0);
  Put32(&out, static_cast<uint32_t>(file.records.size()));
  Put32(&out, file.nextPosition);
  Put16(&out, file.wordKind);
  Put16(&out, 0);
  out.append(reinterpret_cast<const char*>(file.salt), 16);
  out.append(reinterpret_cast<const char*>(file.digest), 16);
  Put32(&out, 0);  // the CRC, below
  out.append(reinterpret_cast<const char*>(file.text), kTextSize);
  for (const KeyDesc& key : file.keys) out.append(reinterpret_cast<const char*>(key.raw), kKeyDescSize);
  for (const Record& record : file.records) {
    Put32(&out, record.position);
    Put32(&out, static_cast<uint32_t>(record.bytes.size()));
    out += record.bytes;
  }
  const auto* p = reinterpret_cast<const uint8_t*>(out.data());
  uint32_t crc = Crc32(p, kCrcOffset);
  crc = Crc32(p + kHeaderSize, out.size() - kHeaderSize, crc);
  // Filled in last, when all the bytes it covers are in place.
  Set32(&out, kCrcOffset, crc);
  return out;
}

int ReadWhole(const std::string& path, std::string* out) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? kErrNoFile : kErrIo;
  struct stat st = {};
  // Folders and devices can be opened too, but only a regular file is read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return kErrIo;
  }
  out->clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      return kErrIo;
    }
    if (got == 0) break;
    out->append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return kErrNone;
}

int WriteAtomically(const std::string& path, const std::string& image) {
  std::string temp = path + ".XXXXXX";
  // The temporary file lies beside the target because rename cannot cross file systems. It starts
  // out readable by its owner alone, hence the fchmod below.
  const int fd = mkostemp(&temp[0], O_CLOEXEC);
  if (fd < 0) return kErrIo;
  // A new file keeps the mode the old one had.
  struct stat st = {};
  fchmod(fd, stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  size_t done = 0;
  bool ok = true;
  while (ok && done < image.size()) {
    const ssize_t wrote = write(fd, image.data() + done, image.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    // A write may take only part of the data, so the loop goes on from `done`; a result of 0
    // counts as failure rather than looping forever.
    ok = wrote > 0;
    if (ok) done += static_cast<size_t>(wrote);
  }
  // Flushed before the rename, so that the name does not come to stand for data that has not
  // reached the disk.
  ok = ok && fsync(fd) == 0;
  // close stands first in the condition so that it runs even after an earlier failure.
  ok = close(fd) == 0 && ok;
  if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return kErrIo;
  }
  return kErrNone;
}

void SetWord(RecordFile* file, const char* word) {
  std::memset(file->salt, 0, sizeof file->salt);
  std::memset(file->digest, 0, sizeof file->digest);
  file->wordKind = 0;
  if (!word || !*word) return;
  if (getrandom(file->salt, sizeof file->salt, 0) != static_cast<ssize_t>(sizeof file->salt)) {
    // Without the system's randomness a salt from the clock still keeps
    // equal words of two files apart.
    const uint64_t now = static_cast<uint64_t>(time(nullptr)) ^ reinterpret_cast<uintptr_t>(file);
    std::memcpy(file->salt, &now, sizeof now);
  }
  file->wordKind = 1;
  // The salt must be final by now, as WordOpens repeats this digest from the stored salt.
  Digest(file->salt, word, file->digest);
}

bool WordOpens(const RecordFile& file, const char* word) {
  // A file without a word opens with any word, even null.
  if (file.wordKind == 0) return true;
  if (!word) return false;
  uint8_t digest[16];
  Digest(file.salt, word, digest);
  return std::memcmp(digest, file.digest, sizeof digest) == 0;
}

bool RecordFits(const RecordFile& file, size_t length) {
  if (length < file.fixedLength) return false;
  if (file.fileFlags & kFileVaryingLength) {
    return length <= static_cast<size_t>(file.fixedLength) + kMaxRecord;
  }
  return length == file.fixedLength;
}

int CompareKey(const KeyDesc& key, const uint8_t* a, const uint8_t* b) {
  const int length = key.length;
  if (key.type == kTypeInteger) {
    uint32_t x = 0, y = 0;
    // Runs from the last byte down, since the low byte comes first, and compares unsigned: 2C 01
    // is 300 and ranks above FF 00, which is 255.
    for (int i = length - 1; i >= 0; --i) {
      x = x << 8 | a[i];
      y = y << 8 | b[i];
    }
    return x < y ? -1 : x > y ? 1 : 0;
  }
  int i = 0, j = 0;
  for (;;) {
    const bool endA = i >= length || a[i] == 0;
    const bool endB = j >= length || b[j] == 0;
    // A text value ends at its first zero byte or at the full length, and what follows the zero is
    // ignored. The shorter of two values that agree so far comes first: "ab" before "ABC", while
    // "ab" and "AB" are equal.
    if (endA || endB) return endA && endB ? 0 : endA ? -1 : 1;
    const uint32_t x = NextUnit(a, length, &i);
    const uint32_t y = NextUnit(b, length, &j);
    if (x != y) return x < y ? -1 : 1;
  }
}

}  // namespace recordmgr
