/*
 * Checks the table that places a dictionary's blocks in their file: finding the block of a
 * reading, making room when a block changes size, adding, deleting and relocating blocks, and
 * writing and reading the table. Many tests build an index from tail sizes and gaps with
 * MakeIndex, hand it changed blocks from MakeBlock, then compare single entries with worked
 * numbers and walk the whole chain with ExpectChain. The chain follows file order, which may
 * differ from number order. Its end entry, one past the last block, holds the address where the
 * last gap ends.
 */
#include "dic/block_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dic/dic_block.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_file.h"
#include "reading_codes.h"
#include "support/host_fixture.h"

namespace {

using quibtest::B;

// A multiple of 256 (17 * 256), so a top block placed at the start is aligned as well.
constexpr DWORD kStart = 4352;
constexpr DWORD kDisk = 0x7FFFFFFF;

// A block object numbered n whose tail holds one record of `tail` bytes
// (none for 0).
std::unique_ptr<CDicBlock> MakeBlock(int n, WORD tail) {
  static quibtest::ReadingCodes codes;
  auto block = std::make_unique<CDicBlock>();
  EXPECT_EQ(1, block->InitBlock(n));
  if (tail != 0) {
    std::vector<BYTE> content(tail, 0x11);
    tagBTLINK link = {};
    int linkNo = 0, full = 0;
    // The key is the same for each block, so two blocks with a record differ in size only by their
    // tails; the worked numbers below rely on that.
    EXPECT_EQ(1, block->AppendRecord(B(quibtest::Key("\xB1")), link, content.data(), tail, codes,
                                     &full, linkNo));
  }
  return block;
}

// An index of `count` blocks of the sizes of MakeBlock(n, tails[n]), laid
// out in number order from kStart with the given gaps.
std::unique_ptr<CBlockInfo> MakeIndex(const std::vector<WORD>& tails,
                                      const std::vector<WORD>& gaps) {
  auto owner = std::make_unique<CBlockInfo>(0, 0, kStart);
  CBlockInfo& index = *owner;
  EXPECT_EQ(1, index.MakeBlockInfo(static_cast<DWORD>(tails.size())));
  DWORD address = kStart;
  for (DWORD n = 0; n < tails.size(); ++n) {
    auto block = MakeBlock(static_cast<int>(n), tails[n]);
    // The sizes go in before the address step below, since GetBlockSize depends on them. The links
    // stay as MakeBlockInfo leaves them, each block to the next number, which matches this layout.
    index.SetBcSize(n, block->GetBcSize());
    index.SetBtLinkSize(n, block->GetBtLinkSize());
    index.SetTailSize(n, block->GetTailSize());
    index.SetGabSize(n, gaps[n]);
    index.SetBlockAddress(n, address);
    address += index.GetBlockSize(n) + gaps[n];
  }
  // The end entry takes the address behind the last gap; GetEndAddress reports it and ExpectChain
  // needs it for the last block's step.
  index.SetBlockAddress(static_cast<DWORD>(tails.size()), address);
  return owner;
}

// The chain from the top block visits every block once in address order,
// each block starting where its predecessor's data and gap end, and ends
// at the end entry; nothing lies in front of the block area.
void ExpectChain(const CBlockInfo& index, const std::string& step) {
  const tagBLOCKTBL* table = index.GetBlockTbl();
  DWORD count = index.GetBlockKosu();
  // A top out of range would index past the table in the next line. An ASSERT leaves only this
  // function, so a caller that loops must check for failures itself.
  ASSERT_LT(index.GetBlockNoTop(), count) << step;
  EXPECT_GE(table[index.GetBlockNoTop()].dwAddress, index.GetBlockStart()) << step;
  std::vector<bool> seen(count, false);
  DWORD n = index.GetBlockNoTop();
  for (DWORD steps = 0; steps < count; ++steps) {
    ASSERT_LT(n, count) << step << ": the chain ends after " << steps << " blocks";
    ASSERT_FALSE(seen[n]) << step << ": block " << n << " twice";
    seen[n] = true;
    // Links are signed: -1 marks the end entry, and count is a valid link since it names that
    // entry.
    short next = table[n].sLinkNo;
    ASSERT_GE(next, 0) << step;
    ASSERT_LE(static_cast<DWORD>(next), count) << step;
    // Block and gap together must reach exactly to the next block, so no byte is lost or claimed
    // twice.
    EXPECT_EQ(table[next].dwAddress, table[n].dwAddress + index.GetBlockSize(n) + table[n].wGabSize)
        << step << ": block " << n << " to " << next;
    n = static_cast<DWORD>(next);
  }
  EXPECT_EQ(count, n) << step << ": the chain ends at the end entry";
  EXPECT_EQ(-1, table[count].sLinkNo) << step;
}

TEST(BlockInfoTest, AReadingBelongsToTheLastBlockWhoseFirstKeyIsNotGreater) {
  CBlockInfo index(0, 0, kStart);
  ASSERT_EQ(1, index.MakeBlockInfo(3));
  // In byte order 30 36 37 lies between the keys of blocks 1 and 2 and so belongs to 1; 2F FF is
  // below 30 and belongs to 0.
  index.SetBlockIndex(0, B("\x21"));
  index.SetBlockIndex(1, B("\x30"));
  index.SetBlockIndex(2, B("\x30\x36\x38"));
  const struct {
    const char* name;
    std::string reading;
    int block;
  } cases[] = {
      {"equal to a first key", "\x30", 1},
      {"between two first keys", "\x30\x36\x37", 1},
      {"equal to the last first key", "\x30\x36\x38", 2},
      {"after every first key", "\xDC", 2},
      {"below the second key", "\x2F\xFF", 0},
      {"at the end mark", "\xFD\xFD", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(c.block, index.GetBlockNo(B(c.reading))) << c.name;
  // The error is cleared first to tell this call's from an earlier one. 20 30 sorts before the
  // first key 21, so no block can hold it.
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(-1, index.GetBlockNo(B("\x20\x30")));
  EXPECT_EQ(DICERR_YOMI_BAD_FIRST_CHAR, dGetLastError());
  BYTE key[kBlockKeyBufferSize];
  ASSERT_EQ(1, index.GetBlockIndex(3, key));
  EXPECT_EQ(std::string("\xFD"), reinterpret_cast<char*>(key)) << "the end entry's empty key";
}

TEST(BlockInfoTest, AFirstKeyThatFillsAllItsBytesComparesOverThemAlone) {
  // Such a key has no ending NUL in the index: the lookup stops after its
  // 32 bytes, so a longer reading that begins with it belongs to its block.
  CBlockInfo index(0, 0, kStart);
  ASSERT_EQ(1, index.MakeBlockInfo(3));
  const std::string full(kBlockKeySize, '\x40');
  index.SetBlockIndex(0, B("\x21"));
  index.SetBlockIndex(1, B(full));
  // Equal to block 1's key but for the last byte, 41 against 40. A reading of 32 bytes 40 and two
  // 7F therefore stays with block 1: the 32nd byte decides, not what follows it.
  index.SetBlockIndex(2, B(full.substr(0, kBlockKeySize - 1) + "\x41"));
  const struct {
    const char* name;
    std::string reading;
    int block;
  } cases[] = {
      {"the key itself", full, 1},
      {"the key and more", full + "\x7F\x7F", 1},
      {"below the key", full.substr(0, kBlockKeySize - 1), 0},
      {"past the next key", full.substr(0, kBlockKeySize - 1) + "\x42", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(c.block, index.GetBlockNo(B(c.reading))) << c.name;
}

TEST(BlockInfoTest, ABlockThatShrinksKeepsItsPlaceAndGainsTheDifferenceAsGap) {
  auto indexOwner = MakeIndex({400, 400, 400}, {100, 100, 100});
  CBlockInfo& index = *indexOwner;
  DWORD address = index.GetBlockTbl()[1].dwAddress;
  // The tail loses 40 bytes, which join the gap of 100 behind it.
  auto block = MakeBlock(1, 360);
  ASSERT_EQ(1, index.ManageMemory(*block, kDisk));
  EXPECT_EQ(address, index.GetBlockTbl()[1].dwAddress);
  EXPECT_EQ(140, index.GetBlockTbl()[1].wGabSize);
  EXPECT_EQ(360, index.GetBlockTbl()[1].wTailSize);
  ExpectChain(index, "shrink");
}

TEST(BlockInfoTest, ABlockThatGrowsIntoTheTwoGapsAroundItSharesWhatIsLeftEvenly) {
  auto indexOwner = MakeIndex({400, 400, 400}, {100, 101, 100});
  CBlockInfo& index = *indexOwner;
  // The tail grows by 150, more than either gap holds alone. The two gaps' 201 bytes leave 51, of
  // which 25 stay in front and 26 behind, so the block starts 75 bytes earlier.
  auto block = MakeBlock(1, 550);
  ASSERT_EQ(1, index.ManageMemory(*block, kDisk));
  const tagBLOCKTBL* table = index.GetBlockTbl();
  EXPECT_EQ(0, table[0].sLinkNo == 1 ? 0 : 1) << "the neighbours stay";
  EXPECT_EQ(25, table[0].wGabSize) << "201 - 150 = 51 free bytes";
  EXPECT_EQ(26, table[1].wGabSize);
  ExpectChain(index, "mixup");
}

TEST(BlockInfoTest, ABlockWithNoRoomAroundItMovesIntoTheSmallestFittingGapOrToTheEnd) {
  auto indexOwner = MakeIndex({400, 400, 400, 400}, {10, 10, 3000, 2000});
  CBlockInfo& index = *indexOwner;
  // Growth of 1100 does not fit the 10 bytes behind block 0. The gaps of 3000 and 2000 would both
  // hold the block, and the smaller one, behind block 3, is taken.
  auto block = MakeBlock(0, 1500);
  ASSERT_EQ(1, index.ManageMemory(*block, kDisk));
  const tagBLOCKTBL* table = index.GetBlockTbl();
  EXPECT_EQ(3, table[3].sLinkNo == 0 ? 3 : -1) << "block 3's gap is the smallest that fits";
  EXPECT_EQ(1U, index.GetBlockNoTop()) << "block 0 left the top";
  ExpectChain(index, "absorb");

  auto large = MakeBlock(1, 5000);
  DWORD end = index.GetEndAddress();
  ASSERT_EQ(1, index.ManageMemory(*large, kDisk));
  EXPECT_GE(index.GetBlockTbl()[1].dwAddress, end) << "moved to the end of the file";
  EXPECT_EQ(4, index.GetBlockTbl()[1].sLinkNo);
  ExpectChain(index, "move");
}

TEST(BlockInfoTest, AMoveWithoutDiskSpaceFailsWithError11AndChangesNothing) {
  auto indexOwner = MakeIndex({400, 400, 400}, {10, 10, 10});
  CBlockInfo& index = *indexOwner;
  std::vector<tagBLOCKTBL> before(index.GetBlockTbl(), index.GetBlockTbl() + 4);
  auto block = MakeBlock(0, 4000);
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, index.ManageMemory(*block, 5000));
  EXPECT_EQ(DICERR_NO_ROOM, dGetLastError());
  EXPECT_EQ(0, memcmp(before.data(), index.GetBlockTbl(), sizeof(tagBLOCKTBL) * 4));
}

TEST(BlockInfoTest, CutLastGabLeavesAtMost512BytesBehindTheLastBlock) {
  for (WORD gap : {4000, 300}) {
    auto indexOwner = MakeIndex({400, 400}, {100, gap});
    CBlockInfo& index = *indexOwner;
    const tagBLOCKTBL& last = index.GetBlockTbl()[1];
    // Of 4000 bytes 512 remain, while 300 are below the limit and stay; the returned length is the
    // new end address.
    DWORD length = index.CutLastGab();
    WORD kept = gap > 512 ? 512 : gap;
    EXPECT_EQ(kept, last.wGabSize) << gap;
    EXPECT_EQ(last.dwAddress + index.GetBlockSize(1) + kept, length);
    EXPECT_EQ(length, index.GetEndAddress());
  }
}

TEST(BlockInfoTest, DeleteNoUseBlockNeverRemovesBlock0AndFallsBackToAnEmptyTopBlock) {
  {
    auto indexOwner = MakeIndex({0, 400, 0, 400}, {50, 50, 50, 50});
    CBlockInfo& index = *indexOwner;
    DWORD current = 3;
    ASSERT_EQ(1, index.DeleteNoUseBlock(current));
    EXPECT_EQ(3U, index.GetBlockKosu());
    EXPECT_EQ(2U, current) << "the current block moved down one number";
    EXPECT_EQ(0, index.GetBlockTbl()[0].wTailSize) << "block 0 stays, empty as it is";
    EXPECT_EQ(50 + 12 + 50, index.GetBlockTbl()[1].wGabSize)
        << "block 1 took the space of block 2 (12 bytes of nodes) and its gap";
    ExpectChain(index, "delete 2");
    EXPECT_EQ(0, index.DeleteNoUseBlock(current)) << "no empty block but block 0";
  }
  {
    // Block 2 is empty and the top block; block 1 is not empty.
    auto indexOwner = MakeIndex({400, 400, 0}, {50, 50, 50});
    CBlockInfo& index = *indexOwner;
    // Makes the file order 2, 0, 1 while the numbers stay; link 3 is the end entry.
    index.SetLinkNo(2, 0);
    index.SetLinkNo(1, 3);
    index.SetBlockNoTop(2);
    DWORD address = kStart;
    for (DWORD n : {2u, 0u, 1u}) {
      index.SetBlockAddress(n, address);
      address += index.GetBlockSize(n) + 50;
    }
    index.SetBlockAddress(3, address);
    ExpectChain(index, "set-up");
    DWORD current = 0;
    ASSERT_EQ(1, index.DeleteNoUseBlock(current));
    EXPECT_EQ(2U, index.GetBlockKosu());
    EXPECT_EQ(0U, index.GetBlockNoTop()) << "its successor is the top block";
    // The end entry moved from 3 to 2, so block 1's link must have been renumbered for the chain
    // to hold.
    ExpectChain(index, "delete top");
  }
}

TEST(BlockInfoTest, ANewBlockAfterASplitTakesTheNextNumberAndGoesToTheEndOfTheFile) {
  std::vector<WORD> tails(10, 300);
  auto indexOwner = MakeIndex(tails, std::vector<WORD>(10, 40));
  CBlockInfo& index = *indexOwner;
  DWORD end = index.GetEndAddress();
  auto block = MakeBlock(6, 700);
  // Inserted behind block 5 in number order: old blocks 6 to 9 become 7 to 10 and the end entry
  // 11, while the new block's place is at the file's end.
  ASSERT_EQ(1, index.InsertBlockInfo(5, B("\xB5\xB6"), *block));
  EXPECT_EQ(11U, index.GetBlockKosu());
  const tagBLOCKTBL& added = index.GetBlockTbl()[6];
  EXPECT_EQ(end, added.dwAddress);
  EXPECT_EQ(11, added.sLinkNo) << "last in file order";
  EXPECT_EQ(added.wBcSize, added.wGabSize) << "its gap is its node array's size";
  EXPECT_EQ(7, index.GetBlockTbl()[5].sLinkNo) << "old block 6 is number 7 now";
  EXPECT_EQ(6, index.GetBlockTbl()[10].sLinkNo) << "the old last block links to the new one";
  BYTE key[kBlockKeyBufferSize];
  index.GetBlockIndex(6, key);
  EXPECT_EQ(std::string("\xB5\xB6"), reinterpret_cast<char*>(key));
  ExpectChain(index, "insert");
}

TEST(BlockInfoTest, GapCollectionLaysBlocksOutAgainAndHandsAnyDifferenceDownTheChain) {
  auto indexOwner = MakeIndex({2000, 2000, 2000}, {0, 0, 700});
  CBlockInfo& index = *indexOwner;
  // Everything shifts by 300, the end entry included, which leaves free space in front of block 0
  // without breaking the chain.
  index.SetBlockAddress(0, kStart + 300);
  index.SetBlockAddress(1, index.GetBlockTbl()[1].dwAddress + 300);
  index.SetBlockAddress(2, index.GetBlockTbl()[2].dwAddress + 300);
  index.SetBlockAddress(3, index.GetBlockTbl()[3].dwAddress + 300);
  // Each tail gives up 1000 bytes; with 300 in front and 700 behind, 4000 are free to hand out.
  // The calls go in chain order, as each block's place depends on the one before.
  for (DWORD n = 0; n < 3; ++n) {
    auto block = MakeBlock(static_cast<int>(n), 1000);
    ASSERT_EQ(1, index.RemakeBlockInfo(*block, n)) << n;
  }
  const tagBLOCKTBL* table = index.GetBlockTbl();
  EXPECT_EQ(kStart, table[0].dwAddress) << "the top block moves to the start";
  EXPECT_EQ(0U, (table[1].dwAddress) % 256) << "a large free total aligns the next block";
  DWORD length = index.CutLastGab();
  EXPECT_EQ(length, table[2].dwAddress + index.GetBlockSize(2) + table[2].wGabSize);
  EXPECT_LE(table[2].wGabSize, 512);
  ExpectChain(index, "gap collection");
}

TEST(BlockInfoTest, RandomGrowthShrinkageAndTopMovesOver50BlocksKeepTheChain) {
  // The fixed seed makes a failing step repeatable, and plain remainders keep the sequence the
  // same with other standard libraries.
  std::mt19937 random(20240601);
  std::vector<WORD> tails(50);
  std::vector<WORD> gaps(50);
  for (auto& t : tails) t = static_cast<WORD>(random() % 2000);
  for (auto& g : gaps) g = static_cast<WORD>(random() % 600);
  auto indexOwner = MakeIndex(tails, gaps);
  CBlockInfo& index = *indexOwner;
  ExpectChain(index, "start");
  DWORD end = index.GetEndAddress();
  for (int step = 0; step < 1500; ++step) {
    std::string name = "step " + std::to_string(step);
    if (random() % 40 == 0) {
      // A table in front of the block area grows by a kilobyte: the blocks
      // in the way move.
      index.SetBlockStart(index.GetBlockStart() + 1024);
      // Each call moves one block out of the way and leaves another on top, so several calls may
      // be needed. The guard turns a loop without progress into a failure.
      for (int guard = 0;
           index.GetBlockTbl()[index.GetBlockNoTop()].dwAddress < index.GetBlockStart(); ++guard) {
        ASSERT_LT(guard, 100) << name;
        ASSERT_EQ(1, index.MoveTopBlock(kDisk)) << name;
      }
    } else {
      DWORD n = random() % 50;
      WORD tail = static_cast<WORD>(random() % 6 == 0 ? 0 : random() % 8000);
      auto block = MakeBlock(static_cast<int>(n), tail);
      ASSERT_EQ(1, index.ManageMemory(*block, kDisk)) << name;
      EXPECT_EQ(tail, index.GetBlockTbl()[n].wTailSize) << name;
    }
    ExpectChain(index, name);
    // ExpectChain cannot stop this loop; after a first broken chain the later steps would mostly
    // repeat the same failure.
    if (HasFatalFailure() || HasNonfatalFailure()) break;
  }
  EXPECT_GT(index.GetEndAddress(), end) << "some blocks moved to the end of the file";
}

// Gives each test a set of dictionary folders and one index path among them. dic_ also supplies
// the manager that CQuibFile is built with, and as a member it outlives the file objects of the
// test bodies.
class BlockInfoFileTest : public ::testing::Test {
 protected:
  std::string Path() { return dic_.User("index.dic"); }
  quibtest::DicFolders dic_;
};

TEST_F(BlockInfoFileTest, TheIndexRoundTripsAndABrokenChainIsRefusedAsDamaged) {
  quibtest::WriteBytes(Path(), std::vector<BYTE>(2048, 0xEE));
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.Open(B(Path()), DIC_ACCESS_READWRITE));
  auto indexOwner = MakeIndex({100, 200, 300}, {10, 20, 30});
  CBlockInfo& index = *indexOwner;
  index.SetBlockIndex(1, B("\xB1\xB2"));
  ASSERT_EQ(1, index.Write(file, 0, 1024));
  std::vector<BYTE> bytes = quibtest::ReadBytes(Path());
  // Entries are 46 bytes: the key comes first and the link is in bytes 44 and 45, so block 1's
  // link 2 reads 00 02.
  EXPECT_EQ(0xB1, bytes[46]) << "entry 1 starts at byte 46";
  EXPECT_EQ(0, bytes[46 + 44]) << "its link number, big-endian";
  EXPECT_EQ(2, bytes[46 + 45]);
  EXPECT_EQ(0xFF, bytes[3 * 46 + 44]) << "the end entry's link -1";
  EXPECT_EQ(0, bytes[4 * 46]) << "zero after the entries";

  CBlockInfo loaded(3, 0, kStart);
  ASSERT_EQ(1, loaded.Read(file, 0, 1024));
  EXPECT_EQ(0, memcmp(index.GetBlockTbl(), loaded.GetBlockTbl(), sizeof(tagBLOCKTBL) * 4));
  EXPECT_EQ(1, loaded.IsInsideFile(index.GetEndAddress()));
  // The gap behind the last block is 30 bytes, so a file 100 bytes shorter cuts 70 bytes into the
  // block itself.
  EXPECT_EQ(0, loaded.IsInsideFile(index.GetEndAddress() - 100))
      << "the last block runs past the file";

  // Links may be 0 to 3 here. 9 is outside, 1 to 0 never reaches the end entry, and 0 to 2 reaches
  // it without block 1.
  const struct {
    const char* name;
    DWORD entry;
    short link;
  } damages[] = {
      {"a link out of range", 0, 9}, {"a loop", 1, 0}, {"a chain that skips a block", 0, 2}};
  for (const auto& d : damages) {
    auto damagedOwner = MakeIndex({100, 200, 300}, {10, 20, 30});
    CBlockInfo& damaged = *damagedOwner;
    damaged.SetLinkNo(d.entry, d.link);
    // Write does not refuse a broken chain, so the damage reaches the file and Read has to find
    // it.
    ASSERT_EQ(1, damaged.Write(file, 0, 1024));
    CBlockInfo read(3, 0, kStart);
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(0, read.Read(file, 0, 1024)) << d.name;
    EXPECT_EQ(DICERR_NOT_DICTIONARY, dGetLastError()) << d.name;
  }
  // 30 blocks and the end entry need 31 * 46 = 1426 bytes.
  CBlockInfo small(30, 0, kStart);
  EXPECT_EQ(0, small.Read(file, 0, 1024)) << "31 entries do not fit 1024 bytes";
}

// The same index written again after it lost a block: the entry that
// fell off its end is zero in the file, as after a first write.
TEST_F(BlockInfoFileTest, AnIndexThatLostABlockWritesZerosWhereItsLastEntryWas) {
  quibtest::WriteBytes(Path(), std::vector<BYTE>(2048, 0xEE));
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.Open(B(Path()), DIC_ACCESS_READWRITE));
  auto indexOwner = MakeIndex({0, 400, 0, 400}, {50, 50, 50, 50});
  CBlockInfo& index = *indexOwner;
  ASSERT_EQ(1, index.Write(file, 0, 1024));
  EXPECT_NE(0, quibtest::ReadBytes(Path())[4 * 46 + 44]) << "the end entry's link -1";
  DWORD current = 3;
  ASSERT_EQ(1, index.DeleteNoUseBlock(current));
  ASSERT_EQ(3U, index.GetBlockKosu());
  ASSERT_EQ(1, index.Write(file, 0, 1024));
  const std::vector<BYTE> bytes = quibtest::ReadBytes(Path());
  EXPECT_TRUE(std::all_of(bytes.begin() + 4 * 46, bytes.begin() + 1024, [](BYTE b) { return b == 0; }))
      << "zero after the four entries left";
  EXPECT_EQ(0xEE, bytes[1024]) << "nothing past the table";
}

TEST_F(BlockInfoFileTest, AHeaderBehindTheIndexIsCorrectedFromTheIndexItself) {
  quibtest::WriteBytes(Path(), std::vector<BYTE>(2048, 0xEE));
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.Open(B(Path()), DIC_ACCESS_READWRITE));
  // The index after a store moved block 0 behind block 2 and a split added
  // block 3; the header still counts three blocks with block 0 on top.
  auto indexOwner = MakeIndex({100, 200, 300, 50}, {10, 20, 30, 40});
  CBlockInfo& index = *indexOwner;
  auto moved = MakeBlock(0, 100);
  // Block 0 goes behind block 3 to the end, which makes the chain 1, 2, 3, 0 and block 1 the top.
  ASSERT_EQ(1, index.Relocate(0, index.GetEndAddress(), 3, *moved));
  ASSERT_EQ(1u, index.GetBlockNoTop());
  ASSERT_EQ(1, index.Write(file, 0, 1024));

  // Whichever of these counts and tops the header gives, reading must arrive at 4 blocks with
  // block 1 on top.
  const struct {
    const char* name;
    DWORD count, top;
  } stale[] = {{"the count and top before", 3, 0},
               {"the count before", 3, 1},
               {"the top before", 4, 0},
               {"the index's own", 4, 1}};
  for (const auto& h : stale) {
    CBlockInfo read(h.count, h.top, kStart);
    ASSERT_EQ(1, read.Read(file, 0, 1024)) << h.name;
    EXPECT_EQ(4u, read.GetBlockKosu()) << h.name;
    EXPECT_EQ(1u, read.GetBlockNoTop()) << h.name;
    ExpectChain(read, h.name);
  }
  CBlockInfo beyond(4, 4, kStart);
  EXPECT_EQ(0, beyond.Read(file, 0, 1024)) << "a top block beyond the count is damage";
}

TEST(BlockInfoTest, RelocateMovesABlockIntoFreeSpaceAndKeepsTheChain) {
  auto indexOwner = MakeIndex({400, 400, 400}, {1000, 100, 100});
  CBlockInfo& index = *indexOwner;
  const tagBLOCKTBL* t = index.GetBlockTbl();
  CBlockInfo::State before;
  index.SaveState(before);

  // Block 2 into the gap after block 0: its own place becomes block 1's gap.
  auto two = MakeBlock(2, 420);
  // Leaves 100 of block 0's 1000 gap bytes in front of block 2, which takes the rest as its place
  // and its own gap.
  DWORD inGap = t[0].dwAddress + index.GetBlockSize(0) + 100;
  ASSERT_EQ(1, index.Relocate(2, inGap, 0, *two));
  ExpectChain(index, "into a gap");
  EXPECT_EQ(inGap, t[2].dwAddress);
  EXPECT_EQ(420, t[2].wTailSize);
  EXPECT_EQ(1, t[0].sLinkNo == 2 && t[2].sLinkNo == 1);
  EXPECT_EQ(3, t[1].sLinkNo) << "block 1 is the last block now";

  // Block 0 to the end of the file, block 2 on top.
  ASSERT_EQ(1, index.RestoreState(before));
  DWORD end = index.GetEndAddress();
  auto zero = MakeBlock(0, 400);
  // The third argument names the block that comes before the new place; here it is 2, the last in
  // the file.
  ASSERT_EQ(1, index.Relocate(0, end, 2, *zero));
  ExpectChain(index, "to the end");
  EXPECT_EQ(1u, index.GetBlockNoTop());
  // The moved block gets no gap: the file grows by exactly its size.
  EXPECT_EQ(end + index.GetBlockSize(0), index.GetEndAddress());

  // In front of the top block, and refusals that change nothing.
  ASSERT_EQ(1, index.RestoreState(before));
  // Opens 2000 bytes in front of block 0. Predecessor -1 puts block 1 there as the new top, with
  // the rest of the space up to block 0 as its gap.
  index.SetBlockStart(kStart - 2000);
  ASSERT_EQ(1, index.Relocate(1, kStart - 1500, -1, *MakeBlock(1, 400)));
  ExpectChain(index, "in front");
  EXPECT_EQ(1u, index.GetBlockNoTop());
  ASSERT_EQ(1, index.RestoreState(before));
  EXPECT_EQ(0, index.Relocate(1, kStart - 3000, -1, *MakeBlock(1, 400)))
      << "before the start of the block area";
  EXPECT_EQ(0, index.Relocate(1, t[2].dwAddress - 10, 0, *MakeBlock(1, 400)))
      << "over the next block";
  // wGabSize is a WORD, so block 0 could not record a gap of nearly 100000.
  EXPECT_EQ(0, index.Relocate(1, t[0].dwAddress + 100000, 0, *MakeBlock(1, 400)))
      << "a gap beyond 16 bits";
  EXPECT_EQ(0, memcmp(before.table.data(), t, sizeof(tagBLOCKTBL) * 4)) << "nothing changed";
}

}  // namespace
