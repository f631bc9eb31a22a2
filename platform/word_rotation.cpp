/*
 * Turns each word in place, so a second pass with the same counts and the opposite direction
 * restores the bytes.
 */
#include "platform/word_rotation.h"

namespace {

constexpr DWORD kChunkSize = 64;

WORD RotateLeft(WORD value, int count) { return static_cast<WORD>((value << count) | (value >> (16 - count))); }

}  // namespace

void RotateWordGroups(BYTE* buffer, DWORD length, const int (&counts)[8], bool left) {
  if (buffer == nullptr) return;
  const DWORD whole = length / kChunkSize * kChunkSize;
  for (DWORD at = 0; at < whole; at += 2) {
    const int count = counts[(at / 2) % 8];
    const WORD value = static_cast<WORD>(buffer[at] << 8 | buffer[at + 1]);
    // Right by n is left by 16 - n: count 3 takes 0x0001 to 0x2000.
    const WORD rotated = RotateLeft(value, left ? count : 16 - count);
    buffer[at] = static_cast<BYTE>(rotated >> 8);
    buffer[at + 1] = static_cast<BYTE>(rotated & 0xFF);
  }
}
