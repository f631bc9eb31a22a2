// The extra translation engine's shared block as a test fills it: the size
// and version words, the tip and result flags and the result text, over a
// zeroed block of the engine's size.
#ifndef QUIB_TESTS_SUPPORT_ENG_SHARED_BLOCK_H
#define QUIB_TESTS_SUPPORT_ENG_SHARED_BLOCK_H

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ui/subst_learn_tip.h"

namespace quibtest {

struct EngBlock {
  std::u16string text;
  DWORD present = 1;
  DWORD tip = 0;
  DWORD size = kEngSharedBytes;
  DWORD version = kEngSharedVersion;
};

inline void FillEngBlock(std::vector<BYTE>& block, const EngBlock& e) {
  if (block.size() < kEngSharedBytes) block.resize(kEngSharedBytes);
  std::fill(block.begin(), block.begin() + kEngSharedBytes, 0);
  const DWORD words[] = {e.size, e.version};
  std::memcpy(block.data(), words, sizeof words);
  std::memcpy(block.data() + kEngTipFlag, &e.tip, sizeof e.tip);
  std::memcpy(block.data() + kEngResultFlag, &e.present, sizeof e.present);
  std::memcpy(block.data() + kEngResultText, e.text.data(), e.text.size() * sizeof(char16_t));
}

inline std::vector<BYTE> EngSharedBlock(const EngBlock& e) {
  std::vector<BYTE> block(kEngSharedBytes, 0);
  FillEngBlock(block, e);
  return block;
}

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_ENG_SHARED_BLOCK_H
