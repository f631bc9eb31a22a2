// The standard CRC-32 (the reflected polynomial 0xEDB88320, as zip and PNG
// use it), shared by the user dictionary's rollback journal and the
// modules' record and reference files. Eight bytes a step over eight
// tables (table k: the CRC of a byte followed by k zero bytes): sessions
// check megabytes of dictionaries as they open them, and learning checksums
// every block it is about to change. The tables are made by the compiler,
// so they lie in read-only memory.
#ifndef QUIB_COMMON_CRC32_H
#define QUIB_COMMON_CRC32_H

#include <cstddef>
#include <cstdint>

namespace quibcrc {

struct Crc32Tables {
  uint32_t t[8][256];
};

constexpr Crc32Tables MakeCrc32Tables() {
  Crc32Tables tables{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables.t[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; ++i) {
    for (int k = 1; k < 8; ++k) tables.t[k][i] = (tables.t[k - 1][i] >> 8) ^ tables.t[0][tables.t[k - 1][i] & 0xFF];
  }
  return tables;
}

inline constexpr Crc32Tables kCrc32Tables = MakeCrc32Tables();

// The CRC of `size` bytes, continuing from `crc` (0 to start).
inline uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  const auto& t = kCrc32Tables.t;
  crc = ~crc;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const uint8_t* p = data + i;
    const uint32_t lo = crc ^ (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
          t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; i < size; ++i) crc = t[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace quibcrc

#endif  // QUIB_COMMON_CRC32_H
