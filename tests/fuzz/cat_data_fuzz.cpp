// The walkers of a word's co-occurrence data over any bytes, as the
// dictionary engine hands them from a file: the first byte picks the
// stored or the user part.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ce/naka/cat_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0x7FFF) return 0;
  const bool user = data[0] & 1;
  // The part in a buffer of its own size, so that a read past it is seen.
  BYTE* part = new BYTE[size - 1];
  memcpy(part, data + 1, size - 1);
  CAT_LOC loc;
  memset(&loc, 0, sizeof loc);
  const int len = static_cast<int>(size - 1);
  if (user) {
    catdata::WalkUser(part, len, 0, &loc);
  } else {
    catdata::WalkStored(part, len, 0, &loc);
  }
  int value = 0;
  catdata::ReadCount(part, len, &value);
  delete[] part;
  return 0;
}
