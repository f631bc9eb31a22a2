/*
 * Pins down how a byte buffer manages its memory: capacity grows in steps of 16 and outlasts
 * smaller stores and clear(), its size must fit a short, and copies get memory of their own.
 * Capacity, content length and pointer are checked side by side because an operation has to leave
 * all three in agreement.
 */
#include "common/bun_data.h"

#include <gtest/gtest.h>

namespace {

const unsigned char kBytes[40] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

TEST(BunDataTest, CapacityRoundsUpToSixteenAndNeverShrinks) {
  BUN_DATA d;
  EXPECT_EQ(d.BufSize, 0);
  EXPECT_EQ(d.pData, nullptr);

  ASSERT_EQ(d.SetData(17, kBytes), 1);
  EXPECT_EQ(d.BufSize, 32);
  EXPECT_EQ(d.DataLen, 17);
  EXPECT_EQ(d.pData[16], 17);

  const unsigned char* buffer = d.pData;
  ASSERT_EQ(d.SetData(5, kBytes), 1);
  EXPECT_EQ(d.BufSize, 32) << "a smaller SetData keeps the buffer";
  EXPECT_EQ(d.pData, buffer);
  EXPECT_EQ(d.DataLen, 5);

  d.clear();
  EXPECT_EQ(d.BufSize, 32);
  EXPECT_EQ(d.DataLen, 0);
  EXPECT_EQ(d.pData, buffer);
}

TEST(BunDataTest, RoundSizeTable) {
  struct Case {
    int request;
    int capacity;
  };
  // 32,752 is 2,047 * 16, the largest multiple of 16 a short can hold. 32,753 would round up to
  // 32,768, hence -1. Zero and negative requests still get one step of 16.
  const Case cases[] = {{-5, 16}, {0, 16},        {1, 16},     {16, 16},
                        {17, 32}, {32752, 32752}, {32753, -1}, {32767, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(BUN_DATA::RoundSize(c.request), c.capacity) << "request " << c.request;
  }
  BUN_DATA zero(0);
  EXPECT_EQ(zero.BufSize, 16) << "BUN_DATA(0) allocates 16 bytes";
  EXPECT_EQ(zero.DataLen, 0);
}

TEST(BunDataTest, SizesThatDoNotFitAShortAreRefused) {
  BUN_DATA d(3, kBytes);
  ASSERT_EQ(d.DataLen, 3);
  // The rounded capacity of 32,753 would not fit the 16-bit size field:
  // the allocation fails like an out-of-memory one.
  EXPECT_EQ(d.AllocateBuf(32753), 0);
  // The failed allocation also gives up the three bytes held before.
  EXPECT_EQ(d.BufSize, 0);
  EXPECT_EQ(d.DataLen, 0);
  EXPECT_EQ(d.pData, nullptr);
  EXPECT_EQ(d.SetData(-1, kBytes), 0) << "a negative length is refused";
  EXPECT_EQ(d.SetData(0, nullptr), 1);
  EXPECT_EQ(d.pData, nullptr) << "storing nothing allocates nothing";
}

TEST(BunDataTest, CopiesAreDeep) {
  BUN_DATA a(4, kBytes);
  BUN_DATA b(a);
  ASSERT_NE(b.pData, a.pData);
  EXPECT_EQ(b.DataLen, 4);
  b.pData[0] = 99;
  EXPECT_EQ(a.pData[0], 1);

  BUN_DATA c;
  c = a;
  EXPECT_EQ(c.DataLen, 4);
  EXPECT_NE(c.pData, a.pData);
  BUN_DATA& self = c;
  // An assignment that released its buffer before copying would lose the 4 bytes here.
  c = self;
  EXPECT_EQ(c.DataLen, 4) << "self-assignment changes nothing";

  BUN_DATA empty;
  BUN_DATA copy(empty);
  EXPECT_EQ(copy.pData, nullptr) << "a copy of an empty buffer holds no buffer";
}

}  // namespace
