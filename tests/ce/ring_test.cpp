#include "ce/ring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ce/correct_history.h"

namespace {

constexpr DWORD kArea = 4096;
constexpr DWORD kDataSize = kArea - CRing::kHeaderSize;  // 4,072

DWORD BE32(const std::vector<BYTE>& area, size_t offset) {
  return (DWORD(area[offset]) << 24) | (DWORD(area[offset + 1]) << 16) |
         (DWORD(area[offset + 2]) << 8) | area[offset + 3];
}

// A record content of `n` bytes that says which record it is.
std::vector<BYTE> Content(int id, size_t n) {
  std::vector<BYTE> c(n);
  for (size_t i = 0; i < n; ++i) c[i] = BYTE(id * 31 + i);
  return c;
}

std::vector<BYTE> CurrentContent(const CRing& ring) {
  std::vector<BYTE> c(ring.GetRecordContentSize());
  if (!c.empty()) {
    EXPECT_EQ(1, ring.GetRecordContent(c.data()));
  }
  return c;
}

// The records met walking from the newest one with `move`, newest first.
std::vector<std::vector<BYTE>> WalkBack(CRing& ring) {
  std::vector<std::vector<BYTE>> seen;
  if (!ring.SetCurrentPosition(CRing::Newest)) return seen;
  do {
    seen.push_back(CurrentContent(ring));
  } while (seen.size() < 10000 && ring.SetCurrentPosition(CRing::Previous));
  return seen;
}

class RingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area.assign(kArea, 0xCC);
    ASSERT_EQ(1, ring.Initialize(area.data(), kArea));
  }
  void Add(int id, size_t n) { ASSERT_EQ(1, ring.AddRecord(Content(id, n).data(), WORD(n))); }

  std::vector<BYTE> area;
  CRing ring;
};

TEST_F(RingTest, InitializeWritesABigEndianHeaderAndLeavesTheDataArea) {
  EXPECT_EQ(0x12345678u, BE32(area, 0));
  EXPECT_EQ(kDataSize, BE32(area, 4));
  EXPECT_EQ(0u, BE32(area, 8));
  EXPECT_EQ(0u, BE32(area, 12));
  EXPECT_EQ(0u, BE32(area, 16));
  EXPECT_EQ(0u, BE32(area, 20));
  EXPECT_EQ(0xCC, area[24]) << "the data area is left as it is";
  EXPECT_EQ(0, ring.IsModified());
  EXPECT_EQ(0, ring.Initialize(nullptr, kArea));
  EXPECT_EQ(0, ring.Initialize(area.data(), 23));
}

TEST_F(RingTest, EmptyRingHasNoRecordAndAppendsAtOffsetZero) {
  EXPECT_EQ(0, ring.SetCurrentPosition(CRing::Newest));
  EXPECT_EQ(0, ring.GetRecordContentSize());
  const BYTE abc[] = {'a', 'b', 'c'};
  ASSERT_EQ(1, ring.AddRecord(abc, 3));
  const std::vector<BYTE> expected = {0x00, 0x07, 'a', 'b', 'c', 0x00, 0x07};
  EXPECT_EQ(expected, std::vector<BYTE>(area.begin() + 24, area.begin() + 31));
  EXPECT_EQ(7u, BE32(area, 8)) << "write position";
  EXPECT_EQ(CRing::kFlagModified, BE32(area, 16));
  EXPECT_EQ(0, ring.GetRecordContentSize()) << "appending does not move the current position";
  ASSERT_EQ(1, ring.SetCurrentPosition(CRing::Newest));
  EXPECT_EQ(std::vector<BYTE>(abc, abc + 3), CurrentContent(ring));
  EXPECT_EQ(0, ring.SetCurrentPosition(7)) << "unknown move";
}

TEST_F(RingTest, WalksBackToTheOldestAndForwardToTheNewest) {
  for (int id = 0; id < 5; ++id) Add(id, 10 + id);
  const BYTE none = 0;
  ASSERT_EQ(1, ring.AddRecord(&none, 0)) << "an empty content is a record like any other";
  const auto back = WalkBack(ring);
  ASSERT_EQ(6u, back.size());
  EXPECT_TRUE(back[0].empty());
  for (int id = 0; id < 5; ++id) EXPECT_EQ(Content(id, 10 + id), back[5 - id]) << id;
  EXPECT_EQ(0, ring.SetCurrentPosition(CRing::Previous)) << "stays at the oldest";
  for (int id = 1; id < 5; ++id) {
    ASSERT_EQ(1, ring.SetCurrentPosition(CRing::Next)) << id;
    EXPECT_EQ(Content(id, 10 + id), CurrentContent(ring));
  }
  ASSERT_EQ(1, ring.SetCurrentPosition(CRing::Next));
  EXPECT_EQ(0, ring.SetCurrentPosition(CRing::Next)) << "no record is newer than the newest";
}

TEST_F(RingTest, RecordEndingAtTheEndOfTheDataStaysAndTheNextOneWraps) {
  // Four records of 1,018 framed bytes fill the 4,072 bytes exactly.
  for (int id = 0; id < 4; ++id) Add(id, 1014);
  EXPECT_EQ(kDataSize, BE32(area, 8));
  EXPECT_EQ(0u, BE32(area, 16) & CRing::kFlagWrapped);
  // A linear ring filled to the end does not show its first record.
  EXPECT_EQ(3u, WalkBack(ring).size());

  Add(4, 96);  // framed 100: wraps, nothing to zero-fill
  EXPECT_EQ(100u, BE32(area, 8));
  EXPECT_EQ(0u, BE32(area, 12)) << "tail";
  EXPECT_NE(0u, BE32(area, 16) & CRing::kFlagWrapped);
  EXPECT_EQ(0x00, area[24]);
  EXPECT_EQ(100, area[25]);
  // Record 0 is cut by the new one; records 1 to 3 remain, oldest last.
  const auto back = WalkBack(ring);
  ASSERT_EQ(4u, back.size());
  EXPECT_EQ(Content(4, 96), back[0]);
  EXPECT_EQ(Content(3, 1014), back[1]);
  EXPECT_EQ(Content(1, 1014), back[3]);
}

TEST_F(RingTest, WrapZeroFillsTheTailAndOverwritesTheOldestRecords) {
  for (int id = 0; id < 4; ++id) Add(id, 996);  // framed 1,000: used 4,000, 72 left
  Add(4, 1496);                                 // framed 1,500: wraps
  EXPECT_EQ(72u, BE32(area, 12)) << "tail after the wrap";
  EXPECT_EQ(1500u, BE32(area, 8));
  for (DWORD i = 4000; i < kDataSize; ++i) ASSERT_EQ(0, area[24 + i]) << i;

  auto back = WalkBack(ring);
  ASSERT_EQ(3u, back.size()) << "records 0 and 1 are gone";
  EXPECT_EQ(Content(4, 1496), back[0]);
  EXPECT_EQ(Content(3, 996), back[1]);
  EXPECT_EQ(Content(2, 996), back[2]);

  // Forward from the oldest: across the tail to the record at offset 0.
  ASSERT_EQ(1, ring.SetCurrentPosition(CRing::Next));
  EXPECT_EQ(Content(3, 996), CurrentContent(ring));
  ASSERT_EQ(1, ring.SetCurrentPosition(CRing::Next));
  EXPECT_EQ(Content(4, 1496), CurrentContent(ring));

  // A record written after the next wrap that reaches past the used end
  // leaves no older region.
  Add(5, 2996);  // 1,500 + 3,000 > 4,072: wraps again, ends at 3,000
  EXPECT_EQ(4072u - 3000u, BE32(area, 12)) << "the used end moved up to the write position";
  back = WalkBack(ring);
  ASSERT_EQ(1u, back.size());
  EXPECT_EQ(Content(5, 2996), back[0]);
}

TEST_F(RingTest, NewestRecordStaysReadableWhenItCoversTheWholeOlderRegion) {
  // In a small area, a record written after a wrap that is longer than the
  // older region leaves it empty; the record itself must still be found.
  std::vector<BYTE> small(24 + 100);
  CRing r;
  ASSERT_EQ(1, r.Initialize(small.data(), DWORD(small.size())));
  ASSERT_EQ(1, r.AddRecord(Content(0, 26).data(), 26));  // 0..30
  ASSERT_EQ(1, r.AddRecord(Content(1, 76).data(), 76));  // wraps: 0..80
  const auto back = WalkBack(r);
  ASSERT_EQ(1u, back.size());
  EXPECT_EQ(Content(1, 76), back[0]);
  CRing again;
  EXPECT_EQ(1, again.SetData(small.data(), DWORD(small.size())));
}

TEST_F(RingTest, OversizedContentIsRefusedAndLeavesTheImage) {
  const std::vector<BYTE> before = area;
  const std::vector<BYTE> big(70000, 1);
  EXPECT_EQ(0, ring.AddRecord(big.data(), 65531));
  EXPECT_EQ(0, ring.AddRecord(big.data(), WORD(kDataSize - 3))) << "framed length over the area";
  EXPECT_EQ(0, ring.AddRecord(nullptr, 0));
  EXPECT_EQ(before, area);
  EXPECT_EQ(1, ring.AddRecord(big.data(), WORD(kDataSize - 4))) << "exactly the data area";

  // The content limit itself, in an area large enough to hold it.
  std::vector<BYTE> large(24 + 70000);
  CRing r;
  ASSERT_EQ(1, r.Initialize(large.data(), DWORD(large.size())));
  EXPECT_EQ(0, r.AddRecord(big.data(), 65531));
  EXPECT_EQ(1, r.AddRecord(big.data(), 65530));
  ASSERT_EQ(1, r.SetCurrentPosition(CRing::Newest));
  EXPECT_EQ(65530, r.GetRecordContentSize());
}

TEST_F(RingTest, ViewsRefuseTheImagesOfOtherClasses) {
  Add(0, 5);
  CCorrectHistory history;
  EXPECT_EQ(0, history.SetData(area.data(), kArea));
  EXPECT_EQ(0, history.IsValidBuffer()) << "left detached";

  std::vector<BYTE> other(kArea);
  ASSERT_EQ(1, history.Initialize(other.data(), kArea));
  EXPECT_EQ(0x1234567Cu, BE32(other, 0));
  CRing plain;
  EXPECT_EQ(0, plain.SetData(other.data(), kArea));
  CCorrectHistory again;
  EXPECT_EQ(1, again.SetData(other.data(), kArea));
}

TEST_F(RingTest, ClearKeepsTheImageAttachableAndMarksItModified) {
  Add(0, 5);
  Add(1, 6);
  ring.ClearModifiedFlag();
  EXPECT_EQ(0, ring.IsModified());
  ring.Clear();
  EXPECT_EQ(1, ring.IsModified());
  EXPECT_EQ(0x12345678u, BE32(area, 0));
  EXPECT_EQ(kDataSize, BE32(area, 4));
  EXPECT_EQ(0u, BE32(area, 8));
  CRing again;
  ASSERT_EQ(1, again.SetData(area.data(), kArea));
  EXPECT_EQ(0, again.SetCurrentPosition(CRing::Newest));
  ring.SetModifiedFlag();
  EXPECT_EQ(CRing::kFlagModified, BE32(area, 16));
}

TEST_F(RingTest, SetDataStandsOnTheNewestRecord) {
  Add(0, 5);
  Add(1, 6);
  CRing view;
  ASSERT_EQ(1, view.SetData(area.data(), kArea));
  EXPECT_EQ(Content(1, 6), CurrentContent(view));
}

// Images that must not be attached: each row damages one thing.
TEST_F(RingTest, SetDataRefusesDamagedImages) {
  Add(0, 5);
  Add(1, 6);  // records end at 9 and 19
  struct Case {
    const char* name;
    size_t offset;
    std::vector<BYTE> bytes;
    DWORD length;
  };
  const Case cases[] = {
      {"size field differs from the length", 4, {0, 0, 0x0F, 0xE9}, kArea},
      {"area length given differs", 0, {0x12}, kArea - 1},
      {"tail past the data area", 12, {0, 0, 0x0F, 0xE9}, kArea},
      {"write position past the data area", 8, {0, 0, 0x0F, 0xE9}, kArea},
      {"newest record longer than its end", 24 + 17, {0x01, 0x00}, kArea},
      {"newest record's lengths disagree", 24 + 9, {0x00, 0x0B}, kArea},
      {"write position inside a record", 8, {0, 0, 0, 18}, kArea},
      {"newest record shorter than a frame", 24 + 17, {0x00, 0x02}, kArea},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> image = area;
    std::memcpy(image.data() + c.offset, c.bytes.data(), c.bytes.size());
    CRing view;
    EXPECT_EQ(0, view.SetData(image.data(), c.length)) << c.name;
    EXPECT_EQ(0, view.IsValidBuffer()) << c.name;
  }
  CRing view;
  EXPECT_EQ(0, view.SetData(nullptr, kArea));
  EXPECT_EQ(0, view.SetData(area.data(), 10));
}

// Random damage to a wrapped image: whatever is attached must walk to an end
// in both directions without reading outside the area (the sanitizer build
// reports any stray read).
TEST_F(RingTest, DamagedImagesNeverLeadAWalkOutsideTheArea) {
  for (int id = 0; id < 40; ++id) Add(id, 40 + (id * 37) % 300);
  uint32_t seed = 12345;
  auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
  int attached = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<BYTE> image(area);
    const int hits = 1 + next() % 4;
    for (int h = 0; h < hits; ++h) {
      // Aim at the header and at the length fields as often as at content.
      const uint32_t r = next();
      const size_t at = r % 3 == 0 ? (r >> 8) % 24 : (r >> 8) % kArea;
      image[at] = BYTE(next() >> 16);
    }
    CRing view;
    if (!view.SetData(image.data(), kArea)) continue;
    ++attached;
    int steps = 0;
    do {
      std::vector<BYTE> content(view.GetRecordContentSize() + 1);
      view.GetRecordContent(content.data());
    } while (view.SetCurrentPosition(CRing::Previous) && ++steps < 5000);
    ASSERT_LT(steps, 5000) << "backward walk does not end, round " << round;
    steps = 0;
    while (view.SetCurrentPosition(CRing::Next) && ++steps < 5000) {
    }
    ASSERT_LT(steps, 5000) << "forward walk does not end, round " << round;
    view.AddRecord(Content(99, 50).data(), 50);
  }
  EXPECT_GT(attached, 100) << "the damage should leave many images attachable";
}

}  // namespace
