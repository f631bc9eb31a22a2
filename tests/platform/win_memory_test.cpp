// Movable memory of the Win32 emulation: handles that stay while their
// block moves, lock counts, zeroed blocks, and handles that read as invalid
// once freed.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/windows.h"

namespace {

bool AllZero(const void* p, size_t n) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) {
    if (b[i]) return false;
  }
  return true;
}

TEST(MovableMemory, ZeroedBlockKeepsItsHandleWhenItGrows) {
  // GHND joins GMEM_MOVEABLE and GMEM_ZEROINIT, so the return value is a handle, and the bytes can
  // be reached only through GlobalLock.
  HGLOBAL mem = GlobalAlloc(GHND, 100);
  ASSERT_NE(nullptr, mem);
  EXPECT_EQ(100u, GlobalSize(mem));
  unsigned char* p = static_cast<unsigned char*>(GlobalLock(mem));
  ASSERT_NE(nullptr, p);
  EXPECT_NE(static_cast<void*>(p), mem) << "a movable block is named by a handle";
  EXPECT_TRUE(AllZero(p, 100));
  // The low byte of GlobalFlags holds the lock count, hence the 0xFF mask.
  EXPECT_EQ(1u, GlobalFlags(mem) & 0xFF) << "one lock";
  // A non-zero fill lets the checks after the growth tell kept bytes from new ones: 0 to 99 must
  // still be 0x5A, 100 to 199 must be 0.
  std::memset(p, 0x5A, 100);
  EXPECT_EQ(0, GlobalUnlock(mem)) << "the last unlock answers 0";

  EXPECT_EQ(mem, GlobalReAlloc(mem, 200, GMEM_ZEROINIT)) << "an unlocked block moves";
  EXPECT_EQ(200u, GlobalSize(mem));
  // The handle outlives the reallocation but the old address may not, so the block is locked again
  // before it is read.
  p = static_cast<unsigned char*>(GlobalLock(mem));
  ASSERT_NE(nullptr, p);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(0x5A, p[i]) << i;
  EXPECT_TRUE(AllZero(p + 100, 100)) << "the new bytes are zeroed";
  GlobalUnlock(mem);
  EXPECT_EQ(nullptr, GlobalFree(mem));
}

TEST(MovableMemory, LockedBlockMovesOnlyWhenAskedTo) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 16);
  void* p = GlobalLock(mem);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(p, GlobalLock(mem)) << "a second lock gives the same address";
  EXPECT_EQ(2u, GlobalFlags(mem) & 0xFF);
  // Growing from 16 to 4096 bytes without GMEM_MOVEABLE fails and leaves the block and its two
  // locks as they were, so the shrink to 8 can follow.
  EXPECT_EQ(nullptr, GlobalReAlloc(mem, 4096, 0)) << "a locked block is not moved unasked";
  EXPECT_EQ(mem, GlobalReAlloc(mem, 8, 0)) << "shrinking stays in place";
  // This third lock is carried through the moving reallocation: the unlocks below count 3 to 2, 1
  // and 0, and a fourth finds nothing to release. After the move p must not be used.
  EXPECT_EQ(p, GlobalLock(mem));
  EXPECT_EQ(mem, GlobalReAlloc(mem, 4096, GMEM_MOVEABLE));
  EXPECT_EQ(4096u, GlobalSize(mem));
  EXPECT_NE(0, GlobalUnlock(mem)) << "still locked twice";
  GlobalUnlock(mem);
  GlobalUnlock(mem);
  EXPECT_EQ(0, GlobalUnlock(mem)) << "an unlocked block cannot be unlocked";
  EXPECT_EQ(nullptr, GlobalFree(mem));
}

TEST(MovableMemory, FreedAndForeignHandlesAreInvalid) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 8);
  ASSERT_EQ(nullptr, GlobalFree(mem));
  EXPECT_EQ(nullptr, GlobalLock(mem));
  EXPECT_EQ(0u, GlobalSize(mem));
  // GlobalFree answers null on success and the handle itself on failure.
  EXPECT_EQ(mem, GlobalFree(mem)) << "a second free fails";
  HGLOBAL reused = GlobalAlloc(GMEM_MOVEABLE, 8);
  EXPECT_NE(mem, reused) << "a reused slot gets a new generation";
  EXPECT_EQ(nullptr, GlobalLock(mem));
  GlobalFree(reused);

  int local = 0;
  EXPECT_EQ(static_cast<HLOCAL>(&local), LocalFree(&local)) << "not a block of ours";
  EXPECT_EQ(nullptr, LocalFree(nullptr));
}

TEST(MovableMemory, FixedBlocksAreTheirOwnAddress) {
  char* p = static_cast<char*>(GlobalAlloc(GPTR, 10));
  ASSERT_NE(nullptr, p);
  EXPECT_TRUE(AllZero(p, 10));
  EXPECT_EQ(static_cast<void*>(p), GlobalLock(p));
  EXPECT_EQ(10u, GlobalSize(p));
  EXPECT_EQ(nullptr, GlobalReAlloc(p, 1000, 0)) << "a fixed block grows only in place";
  // GMEM_MOVEABLE lets this block change address, so from here p is stale and only the returned
  // pointer may be freed.
  char* moved = static_cast<char*>(GlobalReAlloc(p, 1000, GMEM_MOVEABLE | GMEM_ZEROINIT));
  ASSERT_NE(nullptr, moved);
  EXPECT_TRUE(AllZero(moved, 1000));
  EXPECT_EQ(nullptr, GlobalFree(moved));

  HLOCAL local = LocalAlloc(LPTR, 4);
  ASSERT_NE(nullptr, local);
  EXPECT_TRUE(AllZero(local, 4));
  EXPECT_EQ(nullptr, LocalFree(local));

  void* heap = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 32);
  ASSERT_NE(nullptr, heap);
  EXPECT_TRUE(AllZero(heap, 32));
  // HeapFree reports success as non-zero, the reverse of GlobalFree's null.
  EXPECT_NE(0, HeapFree(GetProcessHeap(), 0, heap));
}

TEST(MovableMemory, BlocksOfManyThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread works on handles of its own. A failed ASSERT returns from this lambda only,
    // which ends that thread's loop and leaves the others running.
    threads.emplace_back([] {
      for (int i = 0; i < 500; ++i) {
        HGLOBAL mem = GlobalAlloc(GHND, 64);
        unsigned char* p = static_cast<unsigned char*>(GlobalLock(mem));
        ASSERT_NE(nullptr, p);
        p[63] = 1;
        GlobalUnlock(mem);
        ASSERT_EQ(mem, GlobalReAlloc(mem, 128, GMEM_ZEROINIT));
        ASSERT_EQ(nullptr, GlobalFree(mem));
      }
    });
  }
  // Destroying a std::thread that is still joinable ends the process, so all are joined before the
  // vector goes.
  for (std::thread& t : threads) t.join();
}

}  // namespace
