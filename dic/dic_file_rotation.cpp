// The word rotation of dictionary texts and tables.
#include "dic/dic_file.h"
#include "platform/word_rotation.h"

namespace {

// One count per place of a word in its group of eight, 1 to 15; a file is
// read back only with the counts it was written with.
constexpr int kRotation[8] = {3, 7, 11, 5, 13, 2, 9, 6};

}  // namespace

int CDicFile::MemoryLeft(BYTE* buffer, DWORD length) {
  RotateWordGroups(buffer, length, kRotation, true);
  return 1;
}

int CDicFile::MemoryRight(BYTE* buffer, DWORD length) {
  RotateWordGroups(buffer, length, kRotation, false);
  return 1;
}
