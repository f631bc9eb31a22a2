// Storing records into a dictionary file: growth from an empty new file
// through block splits and table growth, removal, gap collection, block
// extension, and what a store cut off at any write leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic_file_support.h"
#include "reading_codes.h"

namespace {

using quibtest::TestWord;

class DicStoreTest : public quibtest::DicFileFixture {
 protected:
  void Append(CDicFile& file, TestWord word) {
    tagTANGO t = word.Tango();
    tagHYOKIMODE mode = quibtest::PlainMode();
    ASSERT_EQ(1, file.AppendWord(&t, mode, nullptr, 0, 0, 0))
        << "error " << dGetLastError() << " for reading of " << word.yomi.size() << " bytes";
  }
};

TEST_F(DicStoreTest, WordsStoredInANewFileAreFoundAfterReopening) {
  auto words = quibtest::GenerateWords(50, 7);
  {
    auto file = OpenNew();
    for (auto& w : words) Append(*file, w);
    for (auto& w : words) EXPECT_TRUE(Has(*file, w)) << "before closing";
    ASSERT_EQ(1, file->DicClose());
  }
  auto file = File("new.dic", DIC_ACCESS_READ);
  ASSERT_EQ(1, file->DicOpen(0));
  for (auto& w : words) EXPECT_TRUE(Has(*file, w));
  EXPECT_EQ(1, file->GetUpdateFlag());
}

TEST_F(DicStoreTest, TwentyThousandWordsSplitBlocksAndSurviveReopeningDeletionAndGapCollection) {
  auto words = quibtest::GenerateWords(20000, 2024);
  DWORD unsafe = 0;
  {
    auto file = OpenNew();
    for (auto& w : words) Append(*file, w);
    EXPECT_GT(file->GetBlockKosu(), 10) << "the blocks were split";
    unsafe = file->GetUnsafePlacements();
    ASSERT_EQ(1, file->DicClose());
  }
  EXPECT_EQ(0u, unsafe) << "every block found free space that the file does not use";
  std::vector<TestWord> deleted;
  {
    auto file = File();
    ASSERT_EQ(1, file->DicOpen(0));
    for (size_t i = 0; i < words.size(); ++i) {
      if (!Has(*file, words[i])) ADD_FAILURE() << "word " << i << " not found";
    }
    tagHYOKIMODE mode = quibtest::PlainMode();
    for (size_t i = 0; i < words.size(); i += 7) {
      tagTANGO t = words[i].Tango();
      ASSERT_EQ(1, file->DeleteWord(&t, mode)) << "error " << dGetLastError();
      deleted.push_back(words[i]);
    }
    ASSERT_EQ(1, file->DicClose());
  }
  auto file = File();
  ASSERT_EQ(1, file->DicOpen(0));
  EXPECT_EQ(0u, file->GetUnsafePlacements());
  for (size_t i = 0; i < words.size(); ++i) {
    bool gone = i % 7 == 0;
    if (Has(*file, words[i]) == gone) {
      ADD_FAILURE() << "word " << i << (gone ? " still found" : " lost");
    }
  }
  // Gap collection block by block from the top block.
  DWORD block = 0xFFFFFFFFu;
  int more = 1;
  for (int steps = 0; more && steps < 10000; ++steps) {
    DWORD next = 0;
    ASSERT_EQ(1, file->GabCollect(block, &next, more));
    block = next;
  }
  ASSERT_EQ(0, more);
  const CBlockInfo& index = file->GetBlockInfo();
  int last = index.GetPreBlockNo(index.GetBlockKosu());
  ASSERT_GE(last, 0);
  tagBLOCKTBL entry;
  index.GetBlockInfo(static_cast<DWORD>(last), &entry);
  DWORD lastEnd = entry.dwAddress + index.GetBlockSize(static_cast<DWORD>(last));
  DWORD length = file->GetLength();
  EXPECT_LE(length, lastEnd + 512);
  EXPECT_GE(length, lastEnd);
  ASSERT_EQ(1, file->DicClose());
  auto again = File("new.dic", DIC_ACCESS_READ);
  ASSERT_EQ(1, again->DicOpen(0));
  for (size_t i = 0; i < words.size(); i += 13) {
    EXPECT_EQ(i % 7 != 0, Has(*again, words[i])) << "word " << i << " after gap collection";
  }
}

// --- A store cut off at every write -------------------------------------------------

class DicCrashTest : public DicStoreTest {
 protected:
  // A store cut off after the block index named the new blocks has stored
  // the word; a second registration finds it there.
  static int Stored(int result) { return result || dGetLastError() == DICERR_EXISTS ? 1 : 0; }

  // Runs `store` on a fresh copy of `before` with every write from the n-th
  // on failing, for n = 1, 2, ... until the store needs fewer writes. Each
  // time the file must open and hold every word of `committed`; the same
  // object must then store the word again. Answers the writes of a whole
  // store.
  long CutEveryWrite(const std::vector<BYTE>& before, const std::vector<TestWord>& committed,
                     const std::function<int(CDicFile&)>& store,
                     const std::function<bool(CDicFile&)>& done) {
    quibhost::Host& host = dic_.fixture().host();
    for (long n = 1;; ++n) {
      quibtest::WriteBytes(Path(), before);
      auto file = File();
      EXPECT_EQ(1, file->DicOpen(0));
      long writes = host.WriteCount();
      host.FailWritesFrom(n);
      int result = store(*file);
      host.FailWritesFrom(0);
      long used = host.WriteCount() - writes;
      if (used < n) {
        EXPECT_EQ(1, result) << "the store needs " << used << " writes";
        EXPECT_TRUE(done(*file));
        return used;
      }
      EXPECT_EQ(0, result) << "write " << n << " failed";
      // The object reads the file again after a failed store and goes on.
      EXPECT_EQ(1, store(*file)) << "the store again after write " << n << " failed (error "
                                 << dGetLastError() << ")";
      EXPECT_TRUE(done(*file)) << "write " << n;
      EXPECT_EQ(1, file->DicClose());

      quibtest::WriteBytes(Path(), before);
      auto cut = File();
      EXPECT_EQ(1, cut->DicOpen(0));
      host.FailWritesFrom(n);
      store(*cut);
      host.FailWritesFrom(0);
      cut->DicClose();
      auto check = File("new.dic", DIC_ACCESS_READ);
      if (check->DicOpen(0) != 1) {
        ADD_FAILURE() << "the file does not open after write " << n << " failed";
        continue;
      }
      size_t lost = 0;
      for (const auto& w : committed) lost += Has(*check, w) ? 0 : 1;
      EXPECT_EQ(0u, lost) << "words lost when write " << n << " failed";
    }
  }
};

TEST_F(DicCrashTest, AStoreCutOffAtAnyWriteLeavesEveryEarlierWord) {
  auto words = quibtest::GenerateWords(301, 99);
  TestWord last = words.back();
  words.pop_back();
  {
    auto file = OpenNew();
    for (auto& w : words) Append(*file, w);
    ASSERT_EQ(1, file->DicClose());
  }
  auto before = quibtest::ReadBytes(Path());
  tagHYOKIMODE mode = quibtest::PlainMode();
  long writes = CutEveryWrite(
      before, words,
      [&](CDicFile& f) {
        tagTANGO t = last.Tango();
        return Stored(f.AppendWord(&t, mode, nullptr, 0, 0, 0));
      },
      [&](CDicFile& f) { return Has(f, last); });
  EXPECT_GE(writes, 4) << "block (its three areas in one write), tables, index and header";
}

TEST_F(DicCrashTest, AStoreThatSplitsABlockCutOffAtAnyWriteLeavesEveryEarlierWord) {
  auto words = quibtest::GenerateWords(3000, 5);
  std::vector<TestWord> stored;
  std::vector<BYTE> before;
  TestWord splitting;
  {
    auto file = OpenNew();
    for (auto& w : words) {
      int blocks = file->GetBlockKosu();
      ASSERT_EQ(1, file->DicClose());
      auto bytes = quibtest::ReadBytes(Path());
      ASSERT_EQ(1, file->DicOpen(0));
      Append(*file, w);
      if (file->GetBlockKosu() > blocks && blocks >= 2) {
        before = bytes;
        splitting = w;
        break;
      }
      stored.push_back(w);
    }
  }
  ASSERT_FALSE(before.empty()) << "no store split a block";
  tagHYOKIMODE mode = quibtest::PlainMode();
  CutEveryWrite(
      before, stored,
      [&](CDicFile& f) {
        tagTANGO t = splitting.Tango();
        return Stored(f.AppendWord(&t, mode, nullptr, 0, 0, 0));
      },
      [&](CDicFile& f) { return Has(f, splitting) && f.GetBlockKosu() >= 3; });
}

TEST_F(DicCrashTest, RemovingARecordCutOffAtAnyWriteLeavesEveryOtherWord) {
  auto words = quibtest::GenerateWords(200, 11);
  {
    auto file = OpenNew();
    for (auto& w : words) Append(*file, w);
    ASSERT_EQ(1, file->DicClose());
  }
  auto before = quibtest::ReadBytes(Path());
  // A word alone in its record: deleting it removes the record.
  size_t alone = words.size();
  for (size_t i = 0; i < words.size() && alone == words.size(); ++i) {
    bool shared = false;
    for (size_t j = 0; j < words.size(); ++j) shared |= j != i && words[j].yomi == words[i].yomi;
    if (!shared) alone = i;
  }
  ASSERT_LT(alone, words.size());
  TestWord gone = words[alone];
  std::vector<TestWord> others = words;
  others.erase(others.begin() + static_cast<long>(alone));
  tagHYOKIMODE mode = quibtest::PlainMode();
  CutEveryWrite(
      before, others,
      [&](CDicFile& f) {
        tagTANGO t = gone.Tango();
        int found = 0;
        if (f.GetCont(t.pYomi, found, 1) && found == 0) return 1;  // removed already
        return f.DeleteWord(&t, mode);
      },
      [&](CDicFile& f) { return !Has(f, gone); });
}

// A file of several blocks with holes in their tails to squeeze out: every
// third word deleted, and every third record grown by a second word, which
// moves it to the end of its tail; `kept` takes the words the file holds.
class DicGapCrashTest : public DicCrashTest {
 protected:
  void BuildThinnedFile(std::vector<TestWord>& kept) {
    auto words = quibtest::GenerateWords(2500, 77);
    auto file = OpenNew();
    for (auto& w : words) Append(*file, w);
    ASSERT_GE(file->GetBlockKosu(), 4) << "several blocks to walk";
    tagHYOKIMODE mode = quibtest::PlainMode();
    for (size_t i = 0; i < words.size(); ++i) {
      if (i % 3 != 0) {
        kept.push_back(words[i]);
        continue;
      }
      tagTANGO t = words[i].Tango();
      ASSERT_EQ(1, file->DeleteWord(&t, mode)) << "error " << dGetLastError();
    }
    for (size_t i = 1; i < words.size(); i += 3) {
      TestWord second = words[i];
      second.hyoki += u'\u9FA0';  // beyond the generated notations
      Append(*file, second);
      kept.push_back(second);
    }
    ASSERT_EQ(1, file->DicClose());
  }

  // The walk from `first` (the top block by default) to the cut behind the
  // last block.
  static int Walk(CDicFile& f, DWORD first = 0xFFFFFFFFu) {
    DWORD block = first;
    int more = 1;
    for (int steps = 0; more && steps < 1000; ++steps) {
      DWORD next = 0;
      if (f.GabCollect(block, &next, more) != 1) return 0;
      block = next;
    }
    return more == 0 ? 1 : 0;
  }

  static bool CutBehindLastBlock(CDicFile& f) {
    const CBlockInfo& index = f.GetBlockInfo();
    int last = index.GetPreBlockNo(index.GetBlockKosu());
    if (last < 0) return false;
    tagBLOCKTBL entry;
    index.GetBlockInfo(static_cast<DWORD>(last), &entry);
    return f.GetLength() <= entry.dwAddress + index.GetBlockSize(static_cast<DWORD>(last)) + 512;
  }

  // The block index of the file at Path(), and where it lies in the file.
  void ReadIndex(std::vector<tagBLOCKTBL>& table, DWORD& top, DWORD& offset) {
    auto file = File("new.dic", DIC_ACCESS_READ);
    ASSERT_EQ(1, file->DicOpen(0));
    const CBlockInfo& index = file->GetBlockInfo();
    table.assign(index.GetBlockTbl(), index.GetBlockTbl() + index.GetBlockKosu() + 1);
    top = index.GetBlockNoTop();
    offset = file->GetDicHeader().GetTableOffset(DICTBL_BLOCK_INFO);
    ASSERT_EQ(1, file->DicClose());
  }
};

// Gap collection squeezes each block where it lies: a walk cut off at any
// write leaves a file that opens with every word, and the walk run again
// ends with the file cut behind its last block.
TEST_F(DicGapCrashTest, GapCollectionCutOffAtAnyWriteLeavesEveryWord) {
  std::vector<TestWord> kept;
  BuildThinnedFile(kept);
  auto before = quibtest::ReadBytes(Path());
  long writes = CutEveryWrite(before, kept, [](CDicFile& f) { return Walk(f); }, [&](CDicFile& f) {
    return CutBehindLastBlock(f) && Has(f, kept.front()) && Has(f, kept.back());
  });
  EXPECT_GT(writes, 3 * 4) << "each block's areas, twice, and the index";
}

// A block that neither fits its squeezed place (which overlaps its own old
// bytes) nor can leave its place (the gap in front of it and its own bytes
// together are more than a gap entry holds, and so are its bytes and the gap
// behind it) stays where it is, unsqueezed; so does one whose two gaps are
// each as wide as a gap entry holds, as no split of the room it frees
// between them fits. Such layouts are made here by spreading the blocks of a built file apart; the walk starts at that block
// (callers pass the block to go on from), as the blocks before it would hand
// the room they free down the chain and change the gap in front of it. A
// walk cut off at any write must still leave every word.
TEST_F(DicGapCrashTest, ABlockThatCannotLeaveItsPlaceStaysUnsqueezedUnderEveryCut) {
  std::vector<TestWord> kept;
  BuildThinnedFile(kept);
  std::vector<tagBLOCKTBL> table;
  DWORD top = 0;
  DWORD offset = 0;
  ReadIndex(table, top, offset);
  const DWORD count = static_cast<DWORD>(table.size()) - 1;
  std::vector<DWORD> chain;
  for (long b = top; b >= 0 && b < static_cast<long>(count); b = table[b].sLinkNo) {
    chain.push_back(static_cast<DWORD>(b));
  }
  ASSERT_EQ(count, chain.size());
  const DWORD pre = chain[1];
  const DWORD n = chain[2];  // neither the top block nor the last
  auto used = [&](DWORD b) {
    return static_cast<DWORD>(table[b].wBcSize) + table[b].wBtLinkSize + table[b].wTailSize;
  };
  const DWORD nUsed = used(n);

  auto bytes = quibtest::ReadBytes(Path());
  DWORD squeezed = 0;
  {
    // On the file as built, the walk does squeeze that block.
    auto file = File();
    ASSERT_EQ(1, file->DicOpen(0));
    ASSERT_EQ(1, Walk(*file, n));
    squeezed = file->GetBlockInfo().GetBlockSize(n);
    EXPECT_LT(squeezed, nUsed) << "block " << n << " has room";
    ASSERT_EQ(1, file->DicClose());
  }
  const std::vector<tagBLOCKTBL> built = table;

  // The blocks in file order from the top block's place on. The gaps in
  // front of and behind n are each `wide` less what keeps the next block
  // on a 256-byte boundary; the other gaps are as they were. Either gap and
  // n together overflow a gap entry, so n cannot leave its place. Of the
  // two widths, the first still lets both gaps and what n frees fit the
  // two entries around n's squeezed place; the second, both gaps as wide
  // as an entry holds, does not.
  for (const DWORD wide : {0xFFFF - nUsed + 1024, DWORD{0xFFFF}}) {
    SCOPED_TRACE(wide);
    table = built;
    ASSERT_LE(offset + (count + 1) * kBlockInfoEntrySize, table[top].dwAddress);
    std::vector<BYTE> spread(bytes.begin(), bytes.begin() + table[top].dwAddress);
    DWORD cursor = table[top].dwAddress;
    for (DWORD b : chain) {
      ASSERT_LE(table[b].dwAddress + used(b), bytes.size());
      spread.insert(spread.end(), bytes.begin() + table[b].dwAddress,
                    bytes.begin() + table[b].dwAddress + used(b));
      DWORD end = cursor + used(b);
      DWORD gap = table[b].wGabSize;
      if (b == pre || b == n) gap = wide - (end + wide) % 256;
      table[b].dwAddress = cursor;
      table[b].wGabSize = static_cast<WORD>(gap);
      cursor = end + gap;
      spread.resize(cursor, 0);
    }
    table[count].dwAddress = cursor;
    ASSERT_GT(table[pre].wGabSize + nUsed, 0xFFFFu);
    ASSERT_GT(nUsed + table[n].wGabSize, 0xFFFFu);
    if (wide == 0xFFFF) {
      ASSERT_GT(table[pre].wGabSize + table[n].wGabSize + nUsed - squeezed, 2 * 0xFFFFu - 255)
          << "no split of the room between the two gaps fits";
    }
    for (DWORD b = 0; b <= count; ++b) {
      BYTE* entry = &spread[offset + b * kBlockInfoEntrySize];
      Dword2Byte_BE(table[b].dwAddress, entry + 32);
      Word2Byte_BE(table[b].wGabSize, entry + 42);
    }
    quibtest::WriteBytes(Path(), spread);
    {
      auto file = File();
      ASSERT_EQ(1, file->DicOpen(0)) << "the spread file opens";
      for (const auto& w : kept) ASSERT_TRUE(Has(*file, w));
      ASSERT_EQ(1, Walk(*file, n));
      tagBLOCKTBL entry;
      file->GetBlockInfo().GetBlockInfo(n, &entry);
      EXPECT_EQ(nUsed, file->GetBlockInfo().GetBlockSize(n))
          << "block " << n << " is left as it was";
      EXPECT_EQ(table[n].dwAddress, entry.dwAddress);
      EXPECT_LT(file->GetBlockInfo().GetBlockSize(chain[3]), used(chain[3]))
          << "the walk goes on behind it";
      ASSERT_EQ(1, file->DicClose());
    }

    CutEveryWrite(spread, kept, [n](CDicFile& f) { return Walk(f, n); }, [&](CDicFile& f) {
      return CutBehindLastBlock(f) && Has(f, kept.front()) && Has(f, kept.back());
    });
  }
}

TEST_F(DicCrashTest, GrowingTheOrderTableCutOffAtAnyWriteLeavesEveryEarlierWord) {
  // Records of two or three words of many parts of speech until the order
  // table is one row short of its first 1024 bytes; then a store that adds
  // a row moves the block index and the blocks in the way.
  std::mt19937 random(8);
  std::vector<TestWord> stored;
  std::vector<BYTE> before;
  TestWord growing;
  auto file = OpenNew();
  const DWORD rowsInArea = 1024 / 5;
  for (int i = 0; i < 5000 && before.empty(); ++i) {
    TestWord w;
    w.yomi = std::string(1, static_cast<char>(0xB1 + random() % 6)) +
             static_cast<char>(0xB1 + random() % 6) + static_cast<char>(0xB1 + random() % 6);
    w.hyoki = {static_cast<char16_t>(0x4E00 + i)};
    w.hinsi = 1 + random() % 70;
    if (file->GetHinOrTbl().GetHinOrKosu() == rowsInArea) {
      ASSERT_EQ(1, file->DicClose());
      auto bytes = quibtest::ReadBytes(Path());
      ASSERT_EQ(1, file->DicOpen(0));
      Append(*file, w);
      if (file->GetHinOrTbl().GetHinOrKosu() > rowsInArea) {
        before = bytes;
        growing = w;
      } else {
        stored.push_back(w);
      }
      continue;
    }
    Append(*file, w);
    stored.push_back(w);
  }
  ASSERT_FALSE(before.empty()) << "the order table never grew: "
                               << file->GetHinOrTbl().GetHinOrKosu() << " rows";
  file.reset();
  quibtest::WriteBytes(Path(), before);
  {
    auto check = File();
    ASSERT_EQ(1, check->DicOpen(0));
    EXPECT_EQ(1024u, check->GetDicHeader().GetTableSize(DICTBL_HINOR));
  }
  tagHYOKIMODE mode = quibtest::PlainMode();
  long writes = CutEveryWrite(
      before, stored,
      [&](CDicFile& f) {
        tagTANGO t = growing.Tango();
        return Stored(f.AppendWord(&t, mode, nullptr, 0, 0, 0));
      },
      [&](CDicFile& f) {
        return Has(f, growing) && f.GetDicHeader().GetTableSize(DICTBL_HINOR) == 2048;
      });
  EXPECT_GE(writes, 10) << "the moves are stored on their own first";
}

class DicTableGrowthTest : public DicCrashTest, public ::testing::WithParamInterface<size_t> {};

// Two-byte readings until the next one outgrows the two-sound table's
// first 1024 bytes: the order table and the block index move behind it,
// the index (in the larger dictionary) by more than its own 1024 bytes.
TEST_P(DicTableGrowthTest, GrowingTheTwoSoundTableCutOffAtAnyWriteLeavesEveryEarlierWord) {
  std::vector<TestWord> stored;
  std::vector<BYTE> before;
  TestWord growing;
  auto file = OpenNew();
  auto prefill = quibtest::GenerateWords(GetParam(), 77);
  for (size_t i = 0; i < prefill.size(); ++i) {
    if (prefill[i].yomi.size() == 2) continue;
    Append(*file, prefill[i]);
    if (i % 13 == 0) stored.push_back(prefill[i]);
  }
  for (int i = 0; i < 45 * 45 && before.empty(); ++i) {
    TestWord w;
    w.yomi = std::string(1, static_cast<char>(0xB1 + i / 45)) + static_cast<char>(0xB1 + i % 45);
    w.hyoki = {static_cast<char16_t>(0x4E00 + i)};
    w.hinsi = 1 + i % 70;
    ASSERT_EQ(1, file->DicClose());
    auto bytes = quibtest::ReadBytes(Path());
    ASSERT_EQ(1, file->DicOpen(0));
    Append(*file, w);
    if (file->GetDicHeader().GetTableSize(DICTBL_NION) > 1024) {
      before = bytes;
      growing = w;
    } else {
      stored.push_back(w);
    }
  }
  ASSERT_FALSE(before.empty()) << "the two-sound table never grew";
  EXPECT_EQ(GetParam() > 0, file->GetDicHeader().GetTableSize(DICTBL_BLOCK_INFO) > 1024)
      << "the index area before";
  file.reset();
  tagHYOKIMODE mode = quibtest::PlainMode();
  CutEveryWrite(
      before, stored,
      [&](CDicFile& f) {
        tagTANGO t = growing.Tango();
        return Stored(f.AppendWord(&t, mode, nullptr, 0, 0, 0));
      },
      [&](CDicFile& f) {
        // The reading's part of speech: from the two-sound table, or (when
        // only the header naming its new entry was cut off) from its block.
        BYTE row[5];
        DWORD flags = 0;
        int found = 0;
        f.GetHinsi(quibtest::B(growing.yomi), row, flags, found);
        return Has(f, growing) && f.GetDicHeader().GetTableSize(DICTBL_NION) == 2048 &&
               found == DICFOUND_RECORD;
      });
  // The part-of-speech rows of the words before survive every cut too.
  auto check = File("new.dic", DIC_ACCESS_READ);
  ASSERT_EQ(1, check->DicOpen(0));
  for (const auto& w : stored) {
    BYTE row[5];
    DWORD flags = 0;
    int found = 0;
    ASSERT_EQ(1, check->GetHinsi(quibtest::B(w.yomi), row, flags, found));
    EXPECT_EQ(DICFOUND_RECORD, found);
    EXPECT_NE(0, row[0] | row[1] | row[2] | row[3] | row[4]);
  }
}

INSTANTIATE_TEST_SUITE_P(SmallAndLargeIndex, DicTableGrowthTest, ::testing::Values(0, 9000));

// --- Records stored from outside, extension and the tables --------------------------

TEST_F(DicStoreTest, RecordsStoredInKeyOrderFillTheirBlocksAndExtensionSplitsLargeOnes) {
  // Long notations: the tails fill before the node arrays do.
  auto words = quibtest::GenerateWords(3000, 41);
  for (auto& w : words) w.hyoki += std::u16string(40, u'\u3042');
  std::map<std::string, std::vector<TestWord>> byReading;
  for (auto& w : words) byReading[w.yomi].push_back(w);
  {
    auto file = OpenNew();
    for (auto& entry : byReading) {
      CDicRecord record(kDicVersionPlain);
      ASSERT_EQ(1, record.SetKey(quibtest::B(entry.first)));
      for (auto& w : entry.second) {
        tagTANGO t = w.Tango();
        CTangoInfoEdit word(kDicVersionPlain);
        ASSERT_EQ(1, word.SetTangoInfo(&t));
        ASSERT_EQ(1, record.SetTangoInfo(word));
      }
      ASSERT_EQ(1, file->AppendRecord(record)) << dGetLastError();
    }
    const CBlockInfo& index = file->GetBlockInfo();
    ASSERT_GE(index.GetBlockKosu(), 3u);
    for (DWORD n = 0; n + 1 < index.GetBlockKosu(); ++n) {
      tagBLOCKTBL entry;
      index.GetBlockInfo(n, &entry);
      EXPECT_GT(entry.wTailSize, 20480 - 300) << "block " << n << " is filled";
    }
    ASSERT_EQ(1, file->DicClose());
  }
  auto file = File();
  ASSERT_EQ(1, file->DicOpen(0));
  int blocks = file->GetBlockKosu();
  DWORD next = 0, percent = 0;
  int more = 1;
  for (int steps = 0; more && steps < 1000; ++steps) {
    ASSERT_EQ(1, file->ExtendBlock(next, &next, &percent, more));
  }
  EXPECT_EQ(100u, percent);
  EXPECT_GE(file->GetBlockKosu(), 2 * blocks - 1) << "every filled block was split";
  ASSERT_EQ(1, file->DicClose());
  auto again = File("new.dic", DIC_ACCESS_READ);
  ASSERT_EQ(1, again->DicOpen(0));
  for (auto& w : words) EXPECT_TRUE(Has(*again, w));
  // Nothing more to split: done at once.
  auto small = OpenNew("small.dic");
  percent = 0;
  more = 1;
  ASSERT_EQ(1, small->ExtendBlock(0, &next, &percent, more));
  EXPECT_EQ(0, more);
  EXPECT_EQ(100u, percent);
}

TEST_F(DicStoreTest, EmptyingARecordTakesItsEntryOutOfTheSoundTables) {
  auto file = OpenNew();
  TestWord one;
  one.yomi = "\xB1";
  one.hyoki = u"\u4E9C";
  TestWord two;
  two.yomi = "\xB2\xB3";
  two.hyoki = u"\u5BB6";
  Append(*file, one);
  Append(*file, two);
  WORD value = 0;
  BYTE info = 0;
  int flag = 0;
  ASSERT_NE(kDicIchionNone, file->GetIchion().GetIchion(0xB1));
  ASSERT_EQ(1, file->GetNion().Search(quibtest::B("\xB2\xB3"), file->GetCode(), value, info, flag));
  tagHYOKIMODE mode = quibtest::PlainMode();
  tagTANGO t1 = one.Tango(), t2 = two.Tango();
  ASSERT_EQ(1, file->DeleteWord(&t1, mode));
  ASSERT_EQ(1, file->DeleteWord(&t2, mode));
  ASSERT_EQ(1, file->DicClose());
  auto again = File();
  ASSERT_EQ(1, again->DicOpen(0));
  EXPECT_EQ(kDicIchionNone, again->GetIchion().GetIchion(0xB1));
  EXPECT_EQ(0,
            again->GetNion().Search(quibtest::B("\xB2\xB3"), again->GetCode(), value, info, flag));
  BYTE row[5];
  DWORD flags = 0;
  int found = -1;
  ASSERT_EQ(1, again->GetHinsi(quibtest::B("\xB1"), row, flags, found));
  EXPECT_EQ(DICFOUND_NONE, found);
}

TEST_F(DicStoreTest, OrderRowsAreWidenedToFiveBytesAndWiderOnesKeepTheirOwnBits) {
  CreateDic();
  auto bytes = quibtest::ReadBytes(Path());
  bytes[768 + 13] = 3;  // rows of 3 bytes
  quibtest::WriteBytes(Path(), bytes);
  TestWord w;
  w.yomi = "\xB1\xB2\xB3";
  w.hyoki = u"\u611B";
  {
    auto file = File();
    ASSERT_EQ(1, file->DicOpen(0));
    Append(*file, w);
    EXPECT_EQ(5u, file->GetHinOrTbl().GetHinOrLen());
    ASSERT_EQ(1, file->DicClose());
  }
  EXPECT_EQ(5, quibtest::ReadBytes(Path())[768 + 13]) << "the width is stored";

  // Rows of 7 bytes: bytes 6 and 7 and the masked bits stay as stored.
  CreateDic("wide.dic");
  bytes = quibtest::ReadBytes(Path("wide.dic"));
  bytes[768 + 13] = 7;
  quibtest::WriteBytes(Path("wide.dic"), bytes);
  auto file = File("wide.dic");
  ASSERT_EQ(1, file->DicOpen(0));
  Append(*file, w);
  ASSERT_EQ(1, file->DicClose());
  bytes = quibtest::ReadBytes(Path("wide.dic"));
  DWORD rows = file->GetDicHeader().GetTableOffset(DICTBL_HINOR);
  BYTE first[7];
  std::copy(bytes.begin() + rows, bytes.begin() + rows + 7, first);
  bytes[rows + 5] = 0x5A;
  bytes[rows + 6] = 0xA5;
  bytes[rows + 0] |= 0x01;
  bytes[rows + 4] |= 0x04;
  quibtest::WriteBytes(Path("wide.dic"), bytes);
  auto again = File("wide.dic");
  ASSERT_EQ(1, again->DicOpen(0));
  TestWord more = w;
  more.hyoki = u"\u85CD";
  Append(*again, more);
  BYTE row[7];
  ASSERT_EQ(1, again->GetHinOrTbl().GetHinOrRow(static_cast<DWORD>(again->GetRecord().GetHinOrNo()),
                                                row));
  EXPECT_EQ(0x5A, row[5]);
  EXPECT_EQ(0xA5, row[6]);
  EXPECT_EQ(0x01, row[0] & 0x01);
  EXPECT_EQ(0x04, row[4] & 0x04);
  EXPECT_EQ(first[1] & 0xEF, row[1] & 0xEF) << "the other bits come from the words";
}

}  // namespace
