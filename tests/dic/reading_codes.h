// The reading-code table of every dictionary the system creates, built
// from its rule: the reading bytes met most get the smallest codes.
#ifndef QUIB_TESTS_DIC_READING_CODES_H
#define QUIB_TESTS_DIC_READING_CODES_H

#include <string>
#include <vector>

#include "dic/dic_bytes.h"
#include "dic/dic_code.h"

namespace quibtest {

// 512 bytes, big-endian, the code of byte b at offset 2b.
inline std::vector<BYTE> ReadingCodeImage() {
  const int runs[][2] = {{0xFD, 0xFD}, {0xDE, 0xDF}, {0xB1, 0xDD}, {0xA6, 0xAF}, {0xA1, 0xA5},
                         {0xB0, 0xB0}, {0x40, 0x7F}, {0x20, 0x3F}, {0x80, 0x9F}, {0xE0, 0xFC},
                         {0xFE, 0xFF}, {0x00, 0x1F}, {0xA0, 0xA0}};
  std::vector<BYTE> image(512, 0);
  WORD code = 1;
  for (const auto& run : runs) {
    for (int b = run[0]; b <= run[1]; ++b) Word2Byte_BE(code++, &image[2 * b]);
  }
  return image;
}

// A reading-code table object holding that table.
class ReadingCodes {
 public:
  ReadingCodes() { codes_.SetDicCode(ReadingCodeImage().data()); }
  const CDicCode& get() const { return codes_; }
  operator const CDicCode&() const { return codes_; }

 private:
  CDicCode codes_;
};

// The bytes of a string as a reading, and as a key (the reading and the
// end mark 0xFD).
inline std::string Key(const std::string& reading) { return reading + "\xFD"; }
inline const BYTE* B(const std::string& s) { return reinterpret_cast<const BYTE*>(s.c_str()); }

}  // namespace quibtest

#endif  // QUIB_TESTS_DIC_READING_CODES_H
