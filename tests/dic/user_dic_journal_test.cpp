// The rollback journal: a change that finishes stays, one that does not is
// undone, whichever write of it failed; a damaged journal undoes nothing.
#include "dic/user_dic_journal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dic/dic_bytes.h"
#include "dic/dic_header.h"
#include "dic/dic_lib_unix.h"
#include "reading_codes.h"
#include "support/host_fixture.h"

namespace {

using quibtest::B;
using Bytes = std::vector<BYTE>;

Bytes Pattern(size_t size, BYTE seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(seed + i * 7);
  return bytes;
}

class UserDicJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dic_.User("user.dic");
    original_ = Pattern(3000, 1);
    quibtest::WriteBytes(path_, original_);
  }

  // One change: three protected writes, one of them over an earlier one,
  // one past the end of the file. False when a step failed.
  bool Change(CQuibFile& dic, CUserDicJournal& journal) {
    struct Write {
      DWORD offset;
      Bytes bytes;
    } writes[] = {{100, Bytes(50, 0xA1)}, {120, Bytes(300, 0xB2)}, {2900, Bytes(400, 0xC3)}};
    if (!journal.Begin(dic)) return false;
    for (const Write& w : writes) {
      DWORD size = static_cast<DWORD>(w.bytes.size());
      if (!journal.Keep(dic, w.offset, size) || !dic.Seek(w.offset) ||
          !dic.Write(w.bytes.data(), size)) {
        return false;
      }
    }
    return true;
  }

  Bytes Changed() const {
    Bytes bytes = original_;
    bytes.resize(3300);
    std::fill(bytes.begin() + 100, bytes.begin() + 150, 0xA1);
    std::fill(bytes.begin() + 120, bytes.begin() + 420, 0xB2);
    std::fill(bytes.begin() + 2900, bytes.begin() + 3300, 0xC3);
    return bytes;
  }

  std::string Journal() const { return path_ + "-journal"; }

  // What the next opener of the file does with the journal beside it.
  void RollBackAsTheNextOpener() {
    CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
    CUserDicJournal journal(dic_.mng(), 0);
    ASSERT_EQ(1, journal.SetDicName(B(path_)));
    ASSERT_EQ(1, journal.Rollback(dic));
    ASSERT_EQ(1, dic.Close());
  }

  quibtest::DicFolders dic_;
  std::string path_;
  Bytes original_;
};

TEST_F(UserDicJournalTest, AFinishedChangeStaysAndEmptiesTheJournal) {
  CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
  CUserDicJournal journal(dic_.mng(), 0);
  ASSERT_EQ(1, journal.SetDicName(B(path_)));
  ASSERT_TRUE(Change(dic, journal));
  EXPECT_EQ(1, journal.IsActive());
  EXPECT_GT(quibtest::ReadBytes(Journal()).size(), kJournalHeadSize);
  ASSERT_EQ(1, journal.Commit(dic));
  EXPECT_EQ(0, journal.IsActive());
  EXPECT_TRUE(quibtest::ReadBytes(Journal()).empty());
  EXPECT_EQ(1, journal.Rollback(dic)) << "nothing to undo";
  ASSERT_EQ(1, dic.Close());
  EXPECT_EQ(Changed(), quibtest::ReadBytes(path_));
}

// Journals left behind by a crash are read by whichever build comes next:
// both checksums of the head are the standard CRC-32 (of the saved ranges
// and of the file's first bytes), computed here the slow way.
TEST_F(UserDicJournalTest, TheHeadHoldsTheStandardCrcOfTheRangesAndTheFirstBytes) {
  const auto crc32 = [](const BYTE* bytes, size_t n) {
    DWORD crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
      crc ^= bytes[i];
      for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
  };
  const BYTE check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  ASSERT_EQ(0xCBF43926u, crc32(check, sizeof check)) << "the reference itself";

  CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
  CUserDicJournal journal(dic_.mng(), 0);
  ASSERT_EQ(1, journal.SetDicName(B(path_)));
  ASSERT_TRUE(Change(dic, journal));
  const Bytes head = quibtest::ReadBytes(Journal());
  ASSERT_GT(head.size(), kJournalHeadSize);
  constexpr size_t kBytes = 16, kCrc = 20, kIdentityCrc = 24, kIdentityLength = 28;
  const DWORD used = Byte2Dword_BE(head.data() + kBytes);
  ASSERT_EQ(head.size(), kJournalHeadSize + used);
  EXPECT_EQ(crc32(head.data() + kJournalHeadSize, used), Byte2Dword_BE(head.data() + kCrc));
  const DWORD first = Byte2Dword_BE(head.data() + kIdentityLength);
  ASSERT_EQ(1024u, first);
  EXPECT_EQ(crc32(original_.data(), first), Byte2Dword_BE(head.data() + kIdentityCrc));
  ASSERT_EQ(1, journal.Commit(dic));
  ASSERT_EQ(1, dic.Close());
}

// The emptying at a commit is made durable only by the journal's next
// synchronisation: a crash before it leaves the finished change's journal
// beside the file, whose rollback must give the file as it was before that
// change, never a mix of the two.
TEST_F(UserDicJournalTest, AFinishedChangeWhoseEmptyingWasLostIsUndoneWhole) {
  Bytes unsettled;
  {
    CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
    CUserDicJournal journal(dic_.mng(), 0);
    ASSERT_EQ(1, journal.SetDicName(B(path_)));
    ASSERT_TRUE(Change(dic, journal));
    unsettled = quibtest::ReadBytes(Journal());
    ASSERT_EQ(1, journal.Commit(dic));
    ASSERT_EQ(1, dic.Close());
  }
  ASSERT_EQ(Changed(), quibtest::ReadBytes(path_));
  quibtest::WriteBytes(Journal(), unsettled);
  ASSERT_NO_FATAL_FAILURE(RollBackAsTheNextOpener());
  EXPECT_EQ(original_, quibtest::ReadBytes(path_));
  EXPECT_TRUE(quibtest::ReadBytes(Journal()).empty());
}

// A range saved on ahead of its write (and one included for a later
// write) protects the writes it covers without a range of their own, and
// stops at the file's old length; the rollback still gives the file back.
TEST_F(UserDicJournalTest, RangesSavedAheadCoverTheWritesAfterThem) {
  {
    CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
    CUserDicJournal journal(dic_.mng(), 0);
    ASSERT_EQ(1, journal.SetDicName(B(path_)));
    ASSERT_EQ(1, journal.Begin(dic));
    ASSERT_EQ(1, journal.Include(dic, 0, 64));
    struct Write {
      DWORD offset, size, saveTo;
    } writes[] = {{100, 50, 1000}, {600, 100, 0}, {10, 20, 0}, {2900, 50, 5000}, {2990, 300, 0}};
    for (const Write& w : writes) {
      ASSERT_EQ(1, journal.Keep(dic, w.offset, w.size, w.saveTo)) << w.offset;
      const Bytes bytes(w.size, 0xD4);
      ASSERT_TRUE(dic.Seek(w.offset) && dic.Write(bytes.data(), w.size)) << w.offset;
    }
    const Bytes head = quibtest::ReadBytes(Journal());
    ASSERT_GE(head.size(), kJournalHeadSize);
    EXPECT_EQ(3u, Byte2Dword_BE(head.data() + 12)) << "the first bytes, 100 to 1000, 2900 to 3000";
    // Closed without a commit, as a process that ends part-way.
  }
  ASSERT_NO_FATAL_FAILURE(RollBackAsTheNextOpener());
  EXPECT_EQ(original_, quibtest::ReadBytes(path_));
}

TEST_F(UserDicJournalTest, AnUnfinishedChangeIsUndoneByTheNextOpener) {
  {
    CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
    CUserDicJournal journal(dic_.mng(), 0);
    ASSERT_EQ(1, journal.SetDicName(B(path_)));
    ASSERT_TRUE(Change(dic, journal));
    // Closed without a commit, as a process that ends part-way.
  }
  EXPECT_EQ(Changed(), quibtest::ReadBytes(path_));

  CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
  CUserDicJournal journal(dic_.mng(), 0);
  ASSERT_EQ(1, journal.SetDicName(B(path_)));
  EXPECT_EQ(1, journal.IsHot());
  ASSERT_EQ(1, journal.Rollback(dic));
  EXPECT_EQ(0, journal.IsHot());
  ASSERT_EQ(1, dic.Close());
  EXPECT_EQ(original_, quibtest::ReadBytes(path_));
}

TEST_F(UserDicJournalTest, AWriteCutOffAtAnyPointLeavesTheFileWholeOrUndoable) {
  quibhost::Host& host = dic_.fixture().host();
  long before = host.WriteCount();
  {
    CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
    CUserDicJournal journal(dic_.mng(), 0);
    ASSERT_EQ(1, journal.SetDicName(B(path_)));
    ASSERT_TRUE(Change(dic, journal));
    ASSERT_EQ(1, journal.Commit(dic));
  }
  long writes = host.WriteCount() - before;
  ASSERT_GT(writes, 3);

  for (long point = 1; point <= writes; ++point) {
    quibtest::WriteBytes(path_, original_);
    quibtest::WriteBytes(Journal(), {});
    {
      CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
      ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
      CUserDicJournal journal(dic_.mng(), 0);
      ASSERT_EQ(1, journal.SetDicName(B(path_)));
      host.FailWritesFrom(point);
      bool changed = Change(dic, journal) && journal.Commit(dic);
      EXPECT_FALSE(changed) << "write " << point << " failed";
      journal.Rollback(dic);  // fails while writes fail, unless nothing changed yet
      host.FailWritesFrom(0);
    }
    CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
    CUserDicJournal journal(dic_.mng(), 0);
    ASSERT_EQ(1, journal.SetDicName(B(path_)));
    ASSERT_EQ(1, journal.Rollback(dic)) << "write " << point;
    ASSERT_EQ(1, dic.Close());
    EXPECT_EQ(original_, quibtest::ReadBytes(path_)) << "after a failure at write " << point;
  }
}

TEST_F(UserDicJournalTest, ANewChangeUndoesAnUnfinishedOneFirst) {
  {
    CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
    CUserDicJournal journal(dic_.mng(), 0);
    ASSERT_EQ(1, journal.SetDicName(B(path_)));
    ASSERT_TRUE(Change(dic, journal));
  }
  CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
  CUserDicJournal journal(dic_.mng(), 0);
  ASSERT_EQ(1, journal.SetDicName(B(path_)));
  ASSERT_EQ(1, journal.Begin(dic));
  EXPECT_EQ(original_, quibtest::ReadBytes(path_))
      << "the half-changed bytes are never taken for the ones to keep";
  ASSERT_EQ(1, journal.Commit(dic));
}

TEST_F(UserDicJournalTest, ADamagedJournalUndoesNothing) {
  {
    CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
    CUserDicJournal journal(dic_.mng(), 0);
    ASSERT_EQ(1, journal.SetDicName(B(path_)));
    ASSERT_TRUE(Change(dic, journal));
  }
  Bytes good = quibtest::ReadBytes(Journal());
  struct Case {
    const char* name;
    size_t at;  // a byte flipped, or past the end: cut there
    bool cut;
  } cases[] = {
      {"another mark", 0, false},
      {"a saved byte changed", kJournalHeadSize + 20, false},
      {"more bytes counted than the ranges hold", 19, false},
      {"cut inside the ranges", kJournalHeadSize + 10, true},
      {"cut inside the head", 12, true},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    if (c.cut) {
      bad.resize(c.at);
    } else {
      bad[c.at] ^= 0x40;
    }
    quibtest::WriteBytes(Journal(), bad);
    quibtest::WriteBytes(path_, Changed());
    CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
    CUserDicJournal journal(dic_.mng(), 0);
    ASSERT_EQ(1, journal.SetDicName(B(path_)));
    EXPECT_EQ(0, journal.IsHot()) << c.name;
    EXPECT_EQ(1, journal.Rollback(dic)) << c.name;
    ASSERT_EQ(1, dic.Close());
    EXPECT_EQ(Changed(), quibtest::ReadBytes(path_)) << c.name;
  }
}

// A journal applies only to the state of the file it was written beside:
// one left by a crash, found beside a backup the user copied over the
// file since, is renamed aside and the file kept as the user put it.
TEST_F(UserDicJournalTest, AJournalOfAnotherStateOfTheFileIsSetAside) {
  {
    CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
    CUserDicJournal journal(dic_.mng(), 0);
    ASSERT_EQ(1, journal.SetDicName(B(path_)));
    ASSERT_TRUE(Change(dic, journal));
  }
  const Bytes good = quibtest::ReadBytes(Journal());
  Bytes firstLayout = good;
  firstLayout[7] = '1';  // the head of the first layout, which names no state
  // The same bytes but for the change count of the header.
  Bytes counted = original_;
  counted[kDicHeaderOffset + kDicChangeCountOffset + 3] ^= 1;
  const struct {
    const char* name;
    Bytes file;
    Bytes journal;
    bool applies;
  } cases[] = {
      {"the file the change was cut off in", Changed(), good, true},
      {"a copy of the file from before the change", original_, good, true},
      {"an older backup copied over it", Pattern(3000, 9), good, false},
      {"a backup of another change count", counted, good, false},
      {"a file shorter than the saved first bytes", Bytes(50, 1), good, false},
      {"a journal of the first layout", Changed(), firstLayout, false},
  };
  const std::string stale = Journal() + ".stale";
  for (const auto& c : cases) {
    std::remove(stale.c_str());
    quibtest::WriteBytes(path_, c.file);
    quibtest::WriteBytes(Journal(), c.journal);
    CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
    CUserDicJournal journal(dic_.mng(), 0);
    ASSERT_EQ(1, journal.SetDicName(B(path_)));
    EXPECT_EQ(1, journal.Rollback(dic)) << c.name;
    EXPECT_EQ(0, journal.IsHot()) << c.name;
    ASSERT_EQ(1, dic.Close());
    EXPECT_EQ(c.applies ? original_ : c.file, quibtest::ReadBytes(path_)) << c.name;
    EXPECT_EQ(c.applies ? Bytes() : c.journal, quibtest::ReadBytes(c.applies ? Journal() : stale))
        << c.name << ": the journal is " << (c.applies ? "emptied" : "kept aside whole");
  }
}

TEST_F(UserDicJournalTest, ANameThatDoesNotFitIsRefused) {
  CUserDicJournal journal(dic_.mng(), 0);
  std::string longName(kDicFileNameSize - 4, 'a');
  EXPECT_EQ(0, journal.SetDicName(B(longName)));
  EXPECT_EQ(0, journal.IsHot());
  CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
  EXPECT_EQ(0, journal.Begin(dic)) << "no change without a journal";
}

}  // namespace
