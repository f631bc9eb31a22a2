#include "shell/ime_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The arrays and the extension of a list sit by its count: array k right
// after array k - 1, the extension right after array 11, everything before
// the string area of a block of at least that capacity, and the pointers
// of the extension aligned for the machine.
TEST(ImeBlocks, CandidateListPartsFollowTheCount) {
  for (DWORD count : {0u, 1u, 3u, 30u, 31u, 100u}) {
    SCOPED_TRACE(count);
    const DWORD capacity = count > kCandInitialCapacity ? count : kCandInitialCapacity;
    const DWORD blockSize = CandInfoBlockSize(capacity, CandStringAreaSize(capacity));
    std::vector<std::uint64_t> storage((blockSize + 7) / 8);  // as the store's blocks: 8-aligned
    BYTE* block = reinterpret_cast<BYTE*>(storage.data());
    auto* list = reinterpret_cast<CANDIDATELIST*>(block + kCandListOffset);
    list->dwCount = count;
    for (int k = 1; k < kCandArrayCount; ++k)
      EXPECT_EQ(CandListArray(list, k - 1) + count, CandListArray(list, k)) << "array " << k;
    EXPECT_EQ(reinterpret_cast<BYTE*>(CandListArray(list, kCandArrayCount - 1) + count),
              reinterpret_cast<BYTE*>(CandListExt(list)));
    QuibCandListExt* ext = CandListExt(list);
    EXPECT_LE(reinterpret_cast<BYTE*>(ext + 1), reinterpret_cast<BYTE*>(list) + CandStringAreaOffset(capacity));
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(&ext->pKohoGroupList) % alignof(void*));
  }
}

}  // namespace
