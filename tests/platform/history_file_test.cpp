/*
 * Tests saving and loading of the two history rings with the deleted-word list, and of the
 * correction history in a file of its own. A save goes ahead only when the changed flag is set,
 * the folder is not empty and the save mode allows it, and it clears the flag only after success.
 * A load takes in what the file and the save mode share, converts older records, and treats a
 * damaged file as no history while keeping its bytes under another name. Most tests write from one
 * pair of blocks and load into a fresh pair, so the result can only come from the file.
 */
#include "platform/core/history_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ce/history_words.h"
#include "platform/core/decision_stock.h"
#include "support/hosted_test.h"

namespace {

// The history files through the desktop's history words (ce/history_words.h),
// which hold the engine's side of the deleted-word list, and the correction
// history. A desktop's two blocks, made as OpenDesktop makes them, in a user
// folder of their own.
class HistoryFiles : public quibtest::HostedTest {
 protected:
  struct Blocks {
    std::unique_ptr<tag_Shared_CommonData> common{new tag_Shared_CommonData()};
    std::unique_ptr<tag_SharedData> shared{new tag_SharedData()};
    explicit Blocks(DWORD mode) {
      std::memset(common.get(), 0, sizeof(tag_Shared_CommonData));
      std::memset(shared.get(), 0, sizeof(tag_SharedData));
      // The resets follow the zeroing, which would otherwise wipe the ring size they set.
      ResetDecData(&common->History);
      ResetDecData(&common->GakuHistory);
      shared->dwHistorySaveMode = mode;
    }
  };

  // A new store is bound for each string. A failed ASSERT leaves only this helper, so the calling
  // test goes on with its own checks.
  static void Store(tag_DecData* block, const std::u16string& text) {
    CDecisionStock stock;
    ASSERT_EQ(1, stock.Init(block));
    ASSERT_EQ(1, stock.StoreHistoryNoYomi(nullptr, text.data(), text.size()));
  }
  static std::vector<std::u16string> Texts(tag_DecData* block) {
    std::vector<std::u16string> texts;
    CDecision cursor;
    if (!cursor.Init(block) || !cursor.SetCurrentPosition(0)) return texts;
    do {
      BYTE record[DECISION_MAX_RECORD];
      // An unreadable record ends the walk, and the newer ones already collected are returned.
      if (!cursor.GetCurrentData(record)) break;
      std::u16string text;
      for (int i = 0; i < record[1]; ++i) {
        const BYTE* unit = record + 7 + record[0] + 2 * i;
        text.push_back(static_cast<char16_t>(unit[0] << 8 | unit[1]));
      }
      // The walk goes from newest to oldest, and inserting at the front gives the texts in the
      // order they were stored.
      texts.insert(texts.begin(), text);
    } while (cursor.SetCurrentPosition(1));
    return texts;
  }
  // Blocks with one record in each history and one deleted word, marked
  // changed.
  static void Fill(Blocks& b) {
    Store(&b.common->History, u"履歴");
    Store(&b.common->GakuHistory, u"学習");
    // One deleted word: size 6, "削", 0x0000.
    const BYTE word[] = {0x00, 0x06, 0x52, 0x4A, 0x00, 0x00};
    // The size of 6 covers the whole entry: 2 bytes of size, 2 for the character and 2 for the
    // zero word.
    std::memcpy(b.common->AbbrevDelete, word, sizeof word);
    b.common->bHistoryChanged = 1;
  }
  std::string ResultFile() const { return dir_.File("quibrh.bin"); }
  NSIO_MNG* mng() { return host_.FileManager(); }

  quibtest::TempDir dir_;
};

TEST_F(HistoryFiles, SaveModesDecideWhatTheFileKeeps) {
  struct Case {
    const char* what;
    DWORD written, loaded;
    bool history, learning;
  };
  // Mode 3 covers both rings and mode 2 only the learning history. The second case shows that an
  // unwanted history area must be stepped over to reach the learning area behind it.
  const Case cases[] = {
      {"both kept and loaded", 3, 3, true, true},
      {"written with 3, loaded with 2: the history area is skipped", 3, 2, false, true},
      {"written with 2, loaded with 3: only the learning history", 2, 3, false, true},
      {"learning history only", 2, 2, false, true},
  };
  for (const Case& c : cases) {
    // Without this, a save that wrote nothing would go unnoticed, because the file of the previous
    // case would be loaded.
    unlink(ResultFile().c_str());
    Blocks saved(c.written);
    Fill(saved);
    SaveHistoryWords(saved.common.get(), saved.shared.get(), dir_.path().c_str(), mng());
    EXPECT_EQ(0u, saved.common->bHistoryChanged) << c.what;

    Blocks loaded(c.loaded);
    LoadHistoryWords(loaded.common.get(), loaded.shared.get(), dir_.path().c_str(), mng());
    EXPECT_EQ(c.history ? std::vector<std::u16string>{u"履歴"} : std::vector<std::u16string>{},
              Texts(&loaded.common->History))
        << c.what;
    EXPECT_EQ(c.learning ? std::vector<std::u16string>{u"学習"} : std::vector<std::u16string>{},
              Texts(&loaded.common->GakuHistory))
        << c.what;
    EXPECT_EQ(0, std::memcmp(saved.common->AbbrevDelete, loaded.common->AbbrevDelete,
                             SHARED_ABBREVDEL_SIZE))
        << c.what << ": the deleted-word list";
    EXPECT_EQ(0u, loaded.common->bHistoryChanged) << c.what;
  }
  struct stat st;
  ASSERT_EQ(0, stat(ResultFile().c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  // The last case was written with mode 2, so the file has a 32-byte header, one area and the
  // 1024-byte list. An area is 24 bytes of block header and the ring of 12,288.
  EXPECT_EQ(32 + 12312 + 1024, st.st_size);
}

TEST_F(HistoryFiles, NothingIsSavedWithoutChangeOrFolder) {
  Blocks b(3);
  Fill(b);
  b.common->bHistoryChanged = 0;
  SaveHistoryWords(b.common.get(), b.shared.get(), dir_.path().c_str(), mng());
  EXPECT_NE(0, access(ResultFile().c_str(), F_OK)) << "an unchanged history is not written";

  b.common->bHistoryChanged = 1;
  b.common->bCorrectChanged = 1;
  // Checked beforehand, since a file already there would make the later check fail for the wrong
  // reason.
  ASSERT_NE(0, access("/quibch.bin", F_OK));
  SaveHistoryWords(b.common.get(), b.shared.get(), "", mng());
  SaveCorrectHistory(b.common.get(), "", mng());
  EXPECT_NE(0, access("/quibrh.bin", F_OK));
  EXPECT_NE(0, access("/quibch.bin", F_OK)) << "an empty folder is never the root";
  // The flags stay set, so the changes can still be saved once a folder is known.
  EXPECT_EQ(1u, b.common->bHistoryChanged);
  EXPECT_EQ(1u, b.common->bCorrectChanged);

  // The changed flag is still 1 and the folder is valid, so only the mode can hold the save back.
  b.shared->dwHistorySaveMode = 1;
  SaveHistoryWords(b.common.get(), b.shared.get(), dir_.path().c_str(), mng());
  EXPECT_NE(0, access(ResultFile().c_str(), F_OK)) << "save mode 1 keeps the history in memory";

  char path[HISTORY_PATH_SIZE];
  ASSERT_EQ(1, MakeHistoryFullPath(path, "/home/u/"));
  EXPECT_STREQ("/home/u/quibrh.bin", path) << "no second separator";
  // 255 characters, a separator and the 10 characters of the file name make 266, which is refused.
  EXPECT_EQ(0, MakeHistoryFullPath(path, std::string(255, 'f').c_str()));
}

TEST_F(HistoryFiles, ACutOffSaveLeavesThePreviousFile) {
  Blocks first(3);
  Fill(first);
  SaveHistoryWords(first.common.get(), first.shared.get(), dir_.path().c_str(), mng());
  const std::string before = quibtest::ReadText(ResultFile());
  ASSERT_FALSE(before.empty());

  Blocks next(3);
  Fill(next);
  Store(&next.common->History, u"次");
  // Each round makes a later write fail. If a save takes k writes, rounds 1 to k fail and round k
  // + 1 goes through and ends the loop. The same blocks serve for all rounds because a failed save
  // leaves the changed flag set.
  for (long n = 1;; ++n) {
    long writes = host_.WriteCount();
    host_.FailWritesFrom(n);
    SaveHistoryWords(next.common.get(), next.shared.get(), dir_.path().c_str(), mng());
    host_.FailWritesFrom(0);
    // Fewer than n writes means the failing one was not reached, so this save was complete.
    if (host_.WriteCount() - writes < n) {
      EXPECT_EQ(0u, next.common->bHistoryChanged) << "every write went through";
      break;
    }
    EXPECT_EQ(before, quibtest::ReadText(ResultFile())) << "write " << n << " failed";
    EXPECT_EQ(1u, next.common->bHistoryChanged) << "write " << n << " failed";
    EXPECT_NE(0, access((ResultFile() + ".new").c_str(), F_OK)) << "no left-over";
  }
  Blocks loaded(3);
  LoadHistoryWords(loaded.common.get(), loaded.shared.get(), dir_.path().c_str(), mng());
  // The extra parentheses keep the macro from taking the comma inside the braces as the end of its
  // first argument.
  EXPECT_EQ((std::vector<std::u16string>{u"履歴", u"次"}), Texts(&loaded.common->History));
}

TEST_F(HistoryFiles, AnOlderVersionLoadsAndIsSavedInTheCurrentOne) {
  // A version-5 file with the mask 0x3C and one record in the learning
  // history: 7 raw part-of-speech bytes before the record's length.
  const BYTE mask = 0x3C;
  // The 26 characters and two zero bytes fill bytes 0 to 27, so the version is byte 28, the mask
  // is byte 30 and the header ends at 32.
  std::string file = std::string("QUIB RESULT STRING HISTORY") + '\0' + '\0';
  file += static_cast<char>(5);
  file += static_cast<char>(2);
  file += static_cast<char>(mask);
  file += static_cast<char>(2);
  std::vector<BYTE> area(12312, 0);
  // 7 header bytes, 2 of reading, 2 for one unit, 7 part-of-speech bytes and 2 of length make the
  // 20 written at the end.
  const BYTE record[] = {2, 1, 0, 2, 1, 5, 0, 0xB6, 0xB8, 0x66, 0xF8, 1, 2, 3, 4, 5, 6, 7, 0, 20};
  // Numbers in the file are stored high byte first, whatever the byte order of the machine.
  auto word = [&](size_t at, DWORD v) {
    area[at] = static_cast<BYTE>(v >> 24);
    area[at + 1] = static_cast<BYTE>(v >> 16);
    area[at + 2] = static_cast<BYTE>(v >> 8);
    area[at + 3] = static_cast<BYTE>(v);
  };
  word(0, 1);
  // Byte 12 of an area holds the ring size, byte 16 the write position, and the ring begins at
  // byte 24.
  word(12, 12288);
  word(16, sizeof record);
  std::memcpy(area.data() + 24, record, sizeof record);
  // Only the area is combined with the mask; the header stays readable, as the mask has to be
  // taken from it.
  for (BYTE b : area) file += static_cast<char>(b ^ mask);
  quibtest::WriteText(ResultFile(), file);

  Blocks b(2);
  // A value is planted in the list so that the 0 after the load shows it was really cleared.
  b.common->AbbrevDelete[1] = 0x55;
  LoadHistoryWords(b.common.get(), b.shared.get(), dir_.path().c_str(), mng());
  EXPECT_EQ(std::vector<std::u16string>{u"書"}, Texts(&b.common->GakuHistory));
  EXPECT_EQ(1u, b.common->GakuHistory.dwCount);
  EXPECT_EQ(14u, b.common->GakuHistory.dwWritePos) << "the record is 6 bytes shorter";
  EXPECT_EQ(0, b.common->AbbrevDelete[1]) << "no list in the file: the list starts empty";

  b.common->bHistoryChanged = 1;
  SaveHistoryWords(b.common.get(), b.shared.get(), dir_.path().c_str(), mng());
  std::string saved = quibtest::ReadText(ResultFile());
  ASSERT_GT(saved.size(), 32u);
  EXPECT_EQ(8, saved[28]) << "the next save writes version 8";
  EXPECT_EQ(32u + 12312 + 1024, saved.size());
}

TEST_F(HistoryFiles, DamagedFilesLoadAsNoHistoryAndAreKeptAside) {
  // A good file to damage.
  Blocks good(3);
  Fill(good);
  SaveHistoryWords(good.common.get(), good.shared.get(), dir_.path().c_str(), mng());
  const std::string intact = quibtest::ReadText(ResultFile());

  std::string oversized = intact;
  // Flipping a bit works through the mask, because the exclusive or carries the flip over to the
  // plain value. The size 0x00003000 has its second byte changed and becomes 0x00013000.
  oversized[32 + 12 + 1] ^= 0x01;  // ring size 0x13000 in the history area
  std::string badPosition = intact;
  badPosition[32 + 16] ^= 0x10;  // write position past the ring
  // The fixed seed gives the same noise in each run, so a failure can be repeated.
  std::mt19937 random(20261212);
  std::string noise(intact.size(), '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string noiseWithHeader = intact.substr(0, 32) + noise.substr(32);

  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut inside the header", intact.substr(0, 20)},
      {"cut inside the history area", intact.substr(0, 5000)},
      {"cut inside the learning area", intact.substr(0, 32 + 12312 + 100)},
      {"cut inside the list", intact.substr(0, intact.size() - 10)},
      {"oversized ring", oversized},
      {"write position past the ring", badPosition},
      {"random bytes", noise},
      {"random areas behind a good header", noiseWithHeader},
  };
  for (const Case& c : cases) {
    quibtest::WriteText(ResultFile(), c.bytes);
    // Removed first, so that the copy compared below must come from this load and not from the
    // case before.
    unlink((ResultFile() + ".damaged").c_str());
    Blocks b(3);
    LoadHistoryWords(b.common.get(), b.shared.get(), dir_.path().c_str(), mng());
    EXPECT_TRUE(Texts(&b.common->History).empty()) << c.what;
    EXPECT_TRUE(Texts(&b.common->GakuHistory).empty()) << c.what;
    // A refused file must leave a usable empty ring, not the size that was read from it.
    EXPECT_EQ(DECDATA_RING_SIZE, b.common->History.dwRingSize) << c.what;
    EXPECT_EQ(c.bytes, quibtest::ReadText(ResultFile() + ".damaged")) << c.what << ": kept aside";
    EXPECT_EQ(c.bytes, quibtest::ReadText(ResultFile())) << c.what << ": not overwritten by a load";

    // The next save replaces the file; the damaged bytes stay aside.
    Store(&b.common->History, u"新");
    b.common->bHistoryChanged = 1;
    SaveHistoryWords(b.common.get(), b.shared.get(), dir_.path().c_str(), mng());
    EXPECT_EQ(c.bytes, quibtest::ReadText(ResultFile() + ".damaged")) << c.what;
    Blocks again(3);
    LoadHistoryWords(again.common.get(), again.shared.get(), dir_.path().c_str(), mng());
    // Exactly one record shows that nothing from the damaged file was mixed into the new history.
    EXPECT_EQ(std::vector<std::u16string>{u"新"}, Texts(&again.common->History)) << c.what;
  }
}

TEST_F(HistoryFiles, RandomDamageNeverReadsPastTheFileOrTheRing) {
  // A file with many records in both rings, damaged at random places (fixed
  // seeds): the load must stay inside its buffers whatever it decides.
  Blocks good(3);
  // The records need about 20,700 and 13,500 bytes, so both rings have wrapped before they are
  // saved.
  for (int i = 0; i < 300; ++i) {
    Store(&good.common->History, std::u16string(static_cast<size_t>(5 + i % 50), u'h'));
    Store(&good.common->GakuHistory, std::u16string(static_cast<size_t>(3 + i % 30), u'g'));
  }
  good.common->bHistoryChanged = 1;
  SaveHistoryWords(good.common.get(), good.shared.get(), dir_.path().c_str(), mng());
  const std::string intact = quibtest::ReadText(ResultFile());
  for (unsigned seed = 1; seed <= 64; ++seed) {
    std::mt19937 random(seed);
    std::string bytes = intact;
    // Every fourth seed cuts the file short, possibly to nothing. The others change up to 8 bytes.
    if (seed % 4 == 0) {
      bytes.resize(random() % bytes.size());
    } else {
      for (unsigned k = 0; k < 1 + seed % 8; ++k) {
        // Offsets start at 32, so the header stays intact and the load goes on into the damaged
        // areas.
        size_t at = 32 + random() % (bytes.size() - 32);
        bytes[at] = static_cast<char>(random());
      }
    }
    quibtest::WriteText(ResultFile(), bytes);
    Blocks b(3);
    LoadHistoryWords(b.common.get(), b.shared.get(), dir_.path().c_str(), mng());
    // Whatever was kept can be walked and copied.
    for (tag_DecData* block : {&b.common->History, &b.common->GakuHistory}) {
      EXPECT_LE(Texts(block).size(), 1000u) << "seed " << seed;
      CDecisionStock stock;
      ASSERT_EQ(1, stock.Init(block)) << "seed " << seed;
      // The copy may be null when a kept ring has a broken record, and free accepts null.
      std::free(stock.BearReplica());
    }
  }
}

TEST_F(HistoryFiles, CorrectionHistoryRoundTripsAndCountsAsPresent) {
  Blocks b(3);
  for (int i = 0; i < SHARED_CORRECT_HISTORY_SIZE; ++i) {
    // The pattern runs through all 256 byte values before it repeats, so lost or shifted bytes
    // show up.
    b.common->CorrectHistory[i] = static_cast<BYTE>(i * 7);
  }
  b.common->bCorrectChanged = 1;
  SaveCorrectHistory(b.common.get(), dir_.path().c_str(), mng());
  EXPECT_EQ(0u, b.common->bCorrectChanged);
  const std::string file = quibtest::ReadText(dir_.File("quibch.bin"));
  ASSERT_EQ(32u + 4096, file.size());
  // 21 bytes are compared: the 20 characters of the name and the zero behind them.
  EXPECT_EQ(0, file.compare(0, 21, std::string("QUIB CORRECT HISTORY") + '\0'));

  Blocks loaded(3);
  LoadCorrectHistory(loaded.common.get(), dir_.path().c_str(), mng());
  EXPECT_EQ(1u, loaded.common->bCorrectPresent);
  EXPECT_EQ(0, std::memcmp(b.common->CorrectHistory, loaded.common->CorrectHistory,
                           SHARED_CORRECT_HISTORY_SIZE));

  std::string wrong = file;
  wrong[28] = 1;
  quibtest::WriteText(dir_.File("quibch.bin"), wrong);
  Blocks other(3);
  // The planted value shows whether the load wrote to the buffer at all.
  other.common->CorrectHistory[0] = 0x77;
  LoadCorrectHistory(other.common.get(), dir_.path().c_str(), mng());
  EXPECT_EQ(1u, other.common->bCorrectPresent) << "an opened file counts as present";
  EXPECT_EQ(0x77, other.common->CorrectHistory[0]) << "a file of another kind is not read";

  unlink(dir_.File("quibch.bin").c_str());
  LoadCorrectHistory(other.common.get(), dir_.path().c_str(), mng());
  EXPECT_EQ(0u, other.common->bCorrectPresent);

  // The first write succeeds and the second fails. The file was deleted above, so its absence
  // afterwards shows that no half-written one was left.
  host_.FailWritesFrom(2);
  b.common->bCorrectChanged = 1;
  SaveCorrectHistory(b.common.get(), dir_.path().c_str(), mng());
  host_.FailWritesFrom(0);
  EXPECT_EQ(1u, b.common->bCorrectChanged) << "a failed save keeps the history to be saved";
  EXPECT_NE(0, access(dir_.File("quibch.bin").c_str(), F_OK));
}

TEST_F(HistoryFiles, FlushEmptiesBothHistoriesAndTheList) {
  Blocks b(3);
  Fill(b);
  // Fill sets the flag, so it is cleared here to show that the flush sets it again.
  b.common->bHistoryChanged = 0;
  FlushHistoryWords(b.common.get(), b.shared.get());
  EXPECT_TRUE(Texts(&b.common->History).empty());
  EXPECT_TRUE(Texts(&b.common->GakuHistory).empty());
  EXPECT_EQ(0, b.common->AbbrevDelete[1]);
  EXPECT_EQ(1u, b.common->bHistoryChanged) << "the emptied state is to be saved";
  // Null blocks must be accepted; reaching the end of the test is the check.
  FlushHistoryWords(nullptr, nullptr);
}

}  // namespace
