/*
 * Tests CDicBlock, which joins a trie of readings, a table of links and a tail of record contents.
 * Storing a record puts its reading into the trie, whose leaf names a link, and the link gives the
 * place and size of the content in the tail. The tests follow those addresses and sizes through
 * growth, deletion, compaction and full areas, then walk the readings in both directions. The file
 * tests save a block and load it with or without its tail, using an index entry that carries the
 * address and the three sizes.
 */
#include "dic/dic_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_file.h"
#include "reading_codes.h"
#include "support/host_fixture.h"

namespace {

using quibtest::B;
using quibtest::Key;

// A record content of `size` bytes, every byte `fill`.
std::vector<BYTE> Content(size_t size, BYTE fill) { return std::vector<BYTE>(size, fill); }

class DicBlockTest : public ::testing::Test {
 protected:
  // The sizes are the bytes for the trie, the links and the tail. At 8 bytes a link, 6144 leaves
  // room for 768 links.
  DicBlockTest() : block_(8192, 6144, 20480) { EXPECT_EQ(1, block_.InitBlock(0)); }

  // Stores a record with a content of `size` bytes of `fill`; its link
  // number.
  int Store(const std::string& reading, size_t size, BYTE fill, int* full = nullptr) {
    std::vector<BYTE> content = Content(size, fill);
    tagBTLINK link = {0x10, 0x01, 7, 0, 0};
    int linkNo = 0;
    int fullFlag = 0;
    int result = block_.AppendRecord(B(Key(reading)), link, content.data(), static_cast<WORD>(size),
                                     codes_, &fullFlag, linkNo);
    if (full != nullptr) *full = fullFlag;
    // Link numbers start at 1, so 0 can stand for a refused record.
    return result == 1 ? linkNo : 0;
  }
  tagBTLINK LinkOf(int n) {
    tagBTLINK link = {};
    EXPECT_EQ(1, block_.GetBtLink().GetBcTailLinkInfo(link, n));
    return link;
  }
  // The content of a reading's record, as the block hands it out.
  std::vector<BYTE> ContentOf(CQuibFile& file, const std::string& reading) {
    int out = 0, linkNo = 0;
    tagBTLINK link = {};
    const BYTE* content = nullptr;
    // Search answers 1 even when the reading is missing; `out` says whether it was found, and
    // `content` is used only if it is 1.
    EXPECT_EQ(1, block_.Search(file, B(Key(reading)), codes_, out, linkNo, link, &content));
    if (out != 1) return {};
    return std::vector<BYTE>(content, content + link.wContSize);
  }

  CDicBlock block_;
  quibtest::ReadingCodes codes_;
};

TEST_F(DicBlockTest, ARecordThatGrowsMovesToTheEndUnlessItIsLastAndCompactionFillsTheHole) {
  ASSERT_EQ(1, Store("\xB1", 100, 0xA1));
  ASSERT_EQ(2, Store("\xB2", 100, 0xA2));
  EXPECT_EQ(100, LinkOf(2).wContAddr);
  EXPECT_EQ(200, block_.GetTailSize());

  // Smaller: stays in place.
  ASSERT_EQ(1, Store("\xB1", 60, 0xB1));
  // The shorter content keeps address 0, and the bytes it no longer needs stay unused until
  // compaction.
  EXPECT_EQ(0, LinkOf(1).wContAddr);
  // Larger and not last: to the end of the tail, leaving a hole.
  ASSERT_EQ(1, Store("\xB1", 150, 0xC1));
  EXPECT_EQ(200, LinkOf(1).wContAddr);
  // The move adds 150 bytes behind the 200 in use; bytes 0 to 99 are now the hole.
  EXPECT_EQ(350, block_.GetTailSize());
  // Larger but last: stays.
  ASSERT_EQ(1, Store("\xB1", 180, 0xD1));
  // Being last, the content can grow from 150 to 180 bytes where it is, with nothing behind it to
  // overwrite.
  EXPECT_EQ(200, LinkOf(1).wContAddr);

  // Compaction goes by position in the tail and not by link number: link 2 lay at 100 and moves to
  // 0, link 1 lay at 200 and follows at 100, which gives 100 + 180 = 280 bytes.
  ASSERT_EQ(1, block_.GabCollect());
  EXPECT_EQ(0, LinkOf(2).wContAddr) << "contents keep their order";
  EXPECT_EQ(100, LinkOf(1).wContAddr);
  EXPECT_EQ(280, block_.GetTailSize());
  // The tail of a block built in memory is already there, so Search can be given a file that was
  // not opened.
  CQuibFile none(nullptr, 0, kDicVersionStandard);
  EXPECT_EQ(Content(180, 0xD1), ContentOf(none, "\xB1"));
  EXPECT_EQ(Content(100, 0xA2), ContentOf(none, "\xB2"));
}

TEST_F(DicBlockTest, ATailThatIsFullIsCompactedFirstAndThenReportsTheBlockFull) {
  ASSERT_EQ(1, Store("\xB1", 10000, 1));
  ASSERT_EQ(2, Store("\xB2", 5000, 2));
  ASSERT_EQ(3, Store("\xB3", 5000, 3));
  ASSERT_EQ(2, Store("\xB2", 100, 4));  // a hole of 4900 bytes behind it
  // 20480 - 20000 = 480 free at the end; 5380 after compaction.
  int full = 0;
  ASSERT_EQ(4, Store("\xB4", 5000, 5, &full));
  EXPECT_EQ(0, full);
  // The first content keeps its 10000 bytes and the second now has 100, so the third starts at
  // 10100. The fourth follows at 15100 and ends at 20100, leaving 380 bytes.
  EXPECT_EQ(10100, LinkOf(3).wContAddr) << "compaction moved the third content down";
  EXPECT_EQ(0, Store("\xB5", 1000, 6, &full));
  EXPECT_EQ(1, full) << "no room even after compaction";
  int out = 0, linkNo = 0;
  tagBTLINK link = {};
  CQuibFile none(nullptr, 0, kDicVersionStandard);
  ASSERT_EQ(1, block_.Search(none, B(Key("\xB5")), codes_, out, linkNo, link, nullptr));
  EXPECT_NE(1, out) << "the refused record is not in the block";
  // The 100 bytes fit into the 380 left. Link number 5 shows that the refused attempt did not use
  // up a link either.
  EXPECT_EQ(5, Store("\xB5", 100, 6, &full)) << "the abandoned leaf is free again";
}

TEST_F(DicBlockTest, ALinkDeletedInTheMiddleKeepsTheCountAndTheLastOneDropsTrailingEmptyLinks) {
  for (int i = 0; i < 4; ++i) ASSERT_EQ(i + 1, Store(std::string(1, char(0xB1 + i)), 10, 1));
  CDicBtLink& links = block_.GetBtLink();
  // The links are deleted directly and not through DeleteRecord, so that the count can be watched
  // alone.
  ASSERT_EQ(1, links.DeleteBcTailLinkInfo(2));
  EXPECT_EQ(4, links.GetCount());
  EXPECT_EQ(1, links.IsNullInfo(2));
  ASSERT_EQ(1, links.DeleteBcTailLinkInfo(3));
  ASSERT_EQ(1, links.DeleteBcTailLinkInfo(4));
  // A link in the middle must keep its slot, since the links behind it are known by number. Once
  // link 4 goes, links 3 and 2 are empty as well and the count falls from 4 to 1.
  EXPECT_EQ(1, links.GetCount()) << "links 2 to 4 are empty";
  EXPECT_EQ(8, block_.GetBtLinkSize());
  EXPECT_EQ(0, links.DeleteBcTailLinkInfo(2)) << "beyond the count";
}

TEST_F(DicBlockTest, AFullLinkAreaReusesTheFirstEmptyLink) {
  CDicBlock small(8192, 16, 1024);
  ASSERT_EQ(1, small.InitBlock(0));
  tagBTLINK link = {};
  BYTE content[4] = {1, 2, 3, 4};
  int linkNo = 0, full = 0;
  ASSERT_EQ(1, small.AppendRecord(B(Key("\xB1")), link, content, 4, codes_, &full, linkNo));
  ASSERT_EQ(1, small.AppendRecord(B(Key("\xB2")), link, content, 4, codes_, &full, linkNo));
  EXPECT_EQ(0, small.AppendRecord(B(Key("\xB3")), link, content, 4, codes_, &full, linkNo));
  EXPECT_EQ(1, full) << "two links of 8 bytes";
  ASSERT_EQ(1, small.DeleteRecord(B(Key("\xB1")), codes_));
  // Link 2 is still in use, so the count stays at 2 and the free slot is link 1, not one at the
  // end.
  EXPECT_EQ(2, small.GetBtLink().GetCount());
  ASSERT_EQ(1, small.AppendRecord(B(Key("\xB3")), link, content, 4, codes_, &full, linkNo));
  EXPECT_EQ(1, linkNo);
  EXPECT_EQ(1, small.GetBc().GetCheck(0)) << "node 0 notes the link of the last record stored";
}

TEST_F(DicBlockTest, DeletingARecordRemovesItsKeyAndLinkAndCompactsTheTail) {
  ASSERT_EQ(1, Store("\xB1", 30, 1));
  ASSERT_EQ(2, Store("\xB2", 40, 2));
  ASSERT_EQ(3, Store("\xB3", 50, 3));
  ASSERT_EQ(1, block_.DeleteRecord(B(Key("\xB2")), codes_));
  // The count is still 3, because the deleted link 2 lies in the middle.
  EXPECT_EQ(3, block_.GetBc().GetCheck(0)) << "node 0 takes the link count";
  // The 40 bytes removed lay between the other two contents, so the third moves from 70 to 30 and
  // the tail shrinks from 120 to 80.
  EXPECT_EQ(30, LinkOf(3).wContAddr);
  EXPECT_EQ(80, block_.GetTailSize());
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, block_.DeleteRecord(B(Key("\xB2")), codes_));
  EXPECT_EQ(DICERR_NOT_FOUND, dGetLastError());
}

TEST_F(DicBlockTest, WalkersListTheReadingsInOrderFromAnywhereInTheBlock) {
  const std::vector<std::string> readings = {"\xB1", "\xB1\xB2", "\xB1\xB2\xB3", "\xB3",
                                             "\xB4\xDE"};
  for (size_t i = 0; i < readings.size(); ++i) {
    // Storing in reverse makes link numbers run against the reading order, so a walk that followed
    // the links would fail. The last reading, \xB4\xDE, gets link 1 and \xB3 gets link 2.
    ASSERT_EQ(static_cast<int>(i + 1), Store(readings[readings.size() - 1 - i], 8, 1));
  }
  BYTE reading[kDicYomiBufferSize];
  int linkNo = 0;
  tagBTLINK link = {};
  auto text = [&]() { return std::string(reinterpret_cast<char*>(reading)); };

  std::vector<std::string> forward;
  ASSERT_EQ(1, block_.GetListWord(B(""), reading, linkNo, link, codes_, 1, 0));
  do {
    forward.push_back(text());
  } while (block_.GetListWord(B(text()), reading, linkNo, link, codes_, 0, 0));
  EXPECT_EQ(readings, forward) << "a reading comes before the readings that extend it";

  std::vector<std::string> backward;
  std::string from = "\xFF";
  // backward.empty() is true for the first call alone, which makes that one the restart. The start
  // 0xFF sorts above the stored readings, so the walk begins at the last of them.
  while (block_.GetListWord(B(from), reading, linkNo, link, codes_, backward.empty(), 1)) {
    backward.push_back(text());
    from = text();
  }
  EXPECT_EQ(std::vector<std::string>(readings.rbegin(), readings.rend()), backward);

  // Restarting at a reading that is not there, and at one that is.
  ASSERT_EQ(1, block_.GetListWord(B("\xB2"), reading, linkNo, link, codes_, 1, 0));
  EXPECT_EQ("\xB3", text());
  EXPECT_EQ(2, linkNo) << "the link of the reading found";
  ASSERT_EQ(1, block_.GetListWord(B("\xB3"), reading, linkNo, link, codes_, 1, 0));
  EXPECT_EQ("\xB3", text()) << "at or above when restarting";
  ASSERT_EQ(1, block_.GetListWord(B("\xB2"), reading, linkNo, link, codes_, 1, 1));
  EXPECT_EQ("\xB1\xB2\xB3", text()) << "backwards: the first reading not above";

  ASSERT_EQ(1, block_.GetBlockListWord(B("\xB1\xB2"), reading, linkNo, link, codes_));
  EXPECT_EQ("\xB1\xB2", text());
  ASSERT_EQ(1, block_.GetBlockNextWord(B("\xB1\xB2"), reading, linkNo, link, codes_));
  EXPECT_EQ("\xB1\xB2\xB3", text());
  ASSERT_EQ(1, block_.GetBlockListWord(B("\xB4\xDE"), reading, linkNo, link, codes_));
  EXPECT_EQ(0, block_.GetBlockNextWord(B("\xB4\xDE"), reading, linkNo, link, codes_))
      << "the end of the block";
}

class DicBlockFileTest : public DicBlockTest {
 protected:
  void SetUp() override {
    quibtest::WriteBytes(Path(), std::vector<BYTE>(4096, 0));
    ASSERT_EQ(1, file_.Open(B(Path()), DIC_ACCESS_READWRITE));
  }
  std::string Path() { return dic_.User("block.dic"); }
  // The index entry of the block object at `address`.
  tagBLOCKTBL EntryAt(DWORD address) {
    // The sizes are those of the block at this moment, so the entry has to be made after the last
    // Store and before Save.
    tagBLOCKTBL entry = {};
    entry.dwAddress = address;
    entry.wBcSize = block_.GetBcSize();
    entry.wBtLinkSize = block_.GetBtLinkSize();
    entry.wTailSize = block_.GetTailSize();
    return entry;
  }

  quibtest::DicFolders dic_;
  // Members are set up in the order they are declared, so dic_ has to stay above file_, which asks
  // it for mng().
  CQuibFile file_{dic_.mng(), 0, kDicVersionStandard};
};

TEST_F(DicBlockFileTest, ASavedBlockLoadsWithOrWithoutItsTail) {
  ASSERT_EQ(1, Store("\xB1\xB2", 3000, 0x5A));
  ASSERT_EQ(2, Store("\xB3", 20, 0x33));
  tagBTLINK stored = LinkOf(1);
  tagBLOCKTBL entry = EntryAt(512);
  ASSERT_EQ(1, block_.Save(file_, entry, 1));

  CDicBlock loaded;
  ASSERT_EQ(1, loaded.InitBlock(-1));
  // The last argument says whether the tail is loaded too. With 0 the links are in memory but a
  // content has to come from the file, which is why Search is given one.
  ASSERT_EQ(1, loaded.Load(file_, entry, 4, 0));
  EXPECT_EQ(0, loaded.GetTail().IsLoaded()) << "contents are read one by one";
  int out = 0, linkNo = 0;
  tagBTLINK link = {};
  const BYTE* content = nullptr;
  ASSERT_EQ(1, loaded.Search(file_, B(Key("\xB1\xB2")), codes_, out, linkNo, link, &content));
  ASSERT_EQ(1, out);
  EXPECT_EQ(stored.byAppInfo, link.byAppInfo);
  EXPECT_EQ(stored.wHinOrNo, link.wHinOrNo);
  EXPECT_EQ(Content(3000, 0x5A), std::vector<BYTE>(content, content + link.wContSize))
      << "a content above 2048 bytes comes through the large buffer";
  ASSERT_EQ(1, loaded.Search(file_, B(Key("\xB1")), codes_, out, linkNo, link, nullptr));
  EXPECT_EQ(2, out) << "longer readings follow";

  // Loading again into the same object replaces the block, this time with its tail, and records
  // can then be added.
  ASSERT_EQ(1, loaded.Load(file_, entry, 4, 1));
  EXPECT_EQ(1, loaded.GetTail().IsLoaded());
  int full = 0;
  BYTE more[8] = {};
  EXPECT_EQ(1, loaded.AppendRecord(B(Key("\xB4")), link, more, 8, codes_, &full, linkNo));

  CDicBlock reading;
  ASSERT_EQ(1, reading.InitBlock(-1));
  ASSERT_EQ(1, reading.Load(file_, entry, 4, 0));
  EXPECT_EQ(0, reading.AppendRecord(B(Key("\xB4")), link, more, 8, codes_, nullptr, linkNo))
      << "no record goes into a tail left on disk";
  // Saving is refused as well, since this block does not have its contents in memory.
  EXPECT_EQ(0, reading.Save(file_, entry, 1));
}

TEST_F(DicBlockFileTest, LinksWhoseContentsLieOutsideTheTailMakeTheBlockDamaged) {
  ASSERT_EQ(1, Store("\xB1", 100, 1));
  tagBLOCKTBL entry = EntryAt(0);
  ASSERT_EQ(1, block_.Save(file_, entry, 1));
  entry.wTailSize = 99;  // the link says 100 bytes
  CDicBlock loaded;
  ASSERT_EQ(1, loaded.InitBlock(-1));
  dSetLastError(DICERR_NONE);
  // The content starts at 0 and needs 100 bytes, one more than the entry now allows.
  EXPECT_EQ(0, loaded.Load(file_, entry, 0, 1));
  EXPECT_EQ(DICERR_NOT_DICTIONARY, dGetLastError());
  EXPECT_EQ(-1, loaded.GetBlockNo()) << "no block is loaded";
  // The right tail size is put back first, so that the link size alone causes the next refusal. A
  // link takes 8 bytes, and 12 is no multiple of that.
  entry.wTailSize = 100;
  entry.wBtLinkSize = 12;  // not whole links
  EXPECT_EQ(0, loaded.Load(file_, entry, 0, 1));
}

}  // namespace
