// The word rotation of dictionary texts and tables.
#include <cstring>

#include "dic/dic_bytes.h"
#include "dic/dic_file.h"

namespace {

constexpr DWORD kChunkSize = 64;
constexpr int kGroupWords = 8;
// One count per place of a word in its group of eight, 1 to 15; a file is
// read back only with the counts it was written with.
constexpr int kRotation[kGroupWords] = {3, 7, 11, 5, 13, 2, 9, 6};

WORD RotateLeft(WORD value, int count) {
  return static_cast<WORD>((value << count) | (value >> (16 - count)));
}

void Rotate(BYTE* buffer, DWORD length, bool left) {
  if (buffer == nullptr) return;
  DWORD whole = length / kChunkSize * kChunkSize;
  for (DWORD at = 0; at < whole; at += 2) {
    int count = kRotation[(at / 2) % kGroupWords];
    WORD value = Byte2Word_BE(buffer + at);
    Word2Byte_BE(RotateLeft(value, left ? count : 16 - count), buffer + at);
  }
}

}  // namespace

int CDicFile::MemoryLeft(BYTE* buffer, DWORD length) {
  Rotate(buffer, length, true);
  return 1;
}

int CDicFile::MemoryRight(BYTE* buffer, DWORD length) {
  Rotate(buffer, length, false);
  return 1;
}
