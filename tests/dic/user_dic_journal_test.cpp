// The rollback journal: a change that finishes stays, one that does not is
// undone, whichever write of it failed or whichever of its journal's bytes
// a crash kept from the disk; a journal whose head is damaged undoes
// nothing.
#include "dic/user_dic_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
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

// Journals left behind by a crash are read by whichever build comes next:
// their checksums are the standard CRC-32, computed here the slow way.
DWORD Crc32(const BYTE* bytes, size_t n, DWORD crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

void PutDword(Bytes& bytes, DWORD value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<BYTE>(value >> shift));
}

// A range of a journal image: where it lies in the journal, and what it
// puts back where.
struct ImageRange {
  size_t at;
  DWORD offset;
  DWORD length;
};

// The ranges of a journal image of the current layout, by their lengths
// alone (checksums unchecked): from where the head says to the end.
std::vector<ImageRange> RangesOf(const Bytes& journal) {
  std::vector<ImageRange> ranges;
  if (journal.size() < kJournalHeadSize) return ranges;
  for (size_t at = Byte2Dword_BE(journal.data() + 12); at + 12 <= journal.size();) {
    const DWORD length = Byte2Dword_BE(journal.data() + at + 4);
    if (length > journal.size() - at - 12) break;
    ranges.push_back({at, Byte2Dword_BE(journal.data() + at), length});
    at += 12 + length;
  }
  return ranges;
}

// A journal of the previous layout, as the build before wrote it: one
// checksum over all its ranges, which the head counts.
Bytes CountedJournal(const Bytes& fileAtStart, const std::vector<std::pair<DWORD, Bytes>>& saved) {
  Bytes ranges;
  for (const auto& range : saved) {
    PutDword(ranges, range.first);
    PutDword(ranges, static_cast<DWORD>(range.second.size()));
    ranges.insert(ranges.end(), range.second.begin(), range.second.end());
  }
  const DWORD first = static_cast<DWORD>(std::min<size_t>(fileAtStart.size(), 1024));
  Bytes journal = {'Q', 'U', 'I', 'B', 'J', 'N', 'L', '2'};
  PutDword(journal, static_cast<DWORD>(fileAtStart.size()));
  PutDword(journal, static_cast<DWORD>(saved.size()));
  PutDword(journal, static_cast<DWORD>(ranges.size()));
  PutDword(journal, Crc32(ranges.data(), ranges.size()));
  PutDword(journal, Crc32(fileAtStart.data(), first));
  PutDword(journal, first);
  journal.insert(journal.end(), ranges.begin(), ranges.end());
  return journal;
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

  // What the build before saved of Change(): the bytes that give the
  // original back from Changed().
  std::vector<std::pair<DWORD, Bytes>> SavedByTheBuildBefore() const {
    return {{100, Bytes(original_.begin() + 100, original_.begin() + 420)},
            {2900, Bytes(original_.begin() + 2900, original_.end())}};
  }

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

TEST_F(UserDicJournalTest, AFinishedChangeStaysAndItsJournalIsClearedThenEmptied) {
  CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
  CUserDicJournal journal(dic_.mng(), 0);
  ASSERT_EQ(1, journal.SetDicName(B(path_)));
  ASSERT_TRUE(Change(dic, journal));
  EXPECT_EQ(1, journal.IsActive());
  EXPECT_GT(quibtest::ReadBytes(Journal()).size(), kJournalHeadSize);
  ASSERT_EQ(1, journal.Commit(dic));
  EXPECT_EQ(0, journal.IsActive());
  const Bytes cleared = quibtest::ReadBytes(Journal());
  ASSERT_GE(cleared.size(), kJournalHeadSize);
  EXPECT_EQ(Bytes(kJournalHeadSize, 0), Bytes(cleared.begin(), cleared.begin() + kJournalHeadSize))
      << "the head is cleared at the commit";
  ASSERT_EQ(1, journal.Settle());
  EXPECT_TRUE(quibtest::ReadBytes(Journal()).empty()) << "and the journal emptied as it is settled";
  EXPECT_EQ(1, journal.Rollback(dic)) << "nothing to undo";
  ASSERT_EQ(1, dic.Close());
  EXPECT_EQ(Changed(), quibtest::ReadBytes(path_));
}

TEST_F(UserDicJournalTest, TheHeadAndEachRangeHoldTheStandardCrc) {
  const BYTE check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  ASSERT_EQ(0xCBF43926u, Crc32(check, sizeof check)) << "the reference itself";

  CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
  CUserDicJournal journal(dic_.mng(), 0);
  ASSERT_EQ(1, journal.SetDicName(B(path_)));
  ASSERT_TRUE(Change(dic, journal));
  const Bytes image = quibtest::ReadBytes(Journal());
  ASSERT_GT(image.size(), kJournalHeadSize);
  EXPECT_EQ(Bytes({'Q', 'U', 'I', 'B', 'J', 'N', 'L', '3'}), Bytes(image.begin(), image.begin() + 8));
  EXPECT_EQ(3000u, Byte2Dword_BE(image.data() + 8)) << "the old length";
  EXPECT_EQ(Crc32(original_.data(), 1024), Byte2Dword_BE(image.data() + 20)) << "the first bytes'";
  EXPECT_EQ(1024u, Byte2Dword_BE(image.data() + 24));
  EXPECT_EQ(Crc32(image.data(), 28), Byte2Dword_BE(image.data() + 28)) << "the head's own";
  // Each range under the change's mark: the writes at 100 and 120 save
  // apart (the second is not inside the first), the one at 2900 up to the
  // old length.
  const BYTE* mark = image.data() + 16;
  const std::vector<ImageRange> ranges = RangesOf(image);
  ASSERT_EQ(3u, ranges.size());
  const DWORD expected[][2] = {{100, 50}, {120, 300}, {2900, 100}};
  for (size_t n = 0; n < ranges.size(); ++n) {
    const BYTE* range = image.data() + ranges[n].at;
    EXPECT_EQ(expected[n][0], ranges[n].offset);
    EXPECT_EQ(expected[n][1], ranges[n].length);
    EXPECT_EQ(Crc32(range + 12, ranges[n].length, Crc32(range, 8, Crc32(mark, 4))), Byte2Dword_BE(range + 8))
        << "range " << n;
  }
  EXPECT_EQ(image.size(), ranges.back().at + 12 + ranges.back().length) << "nothing after the ranges";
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
    EXPECT_EQ(3u, RangesOf(head).size()) << "the first bytes, 100 to 1000, 2900 to 3000";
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

TEST_F(UserDicJournalTest, AJournalWhoseHeadIsDamagedUndoesNothing) {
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
      {"another old length", 11, false},
      {"the ranges elsewhere", 15, false},
      {"another mark of the change", 16, false},
      {"another checksum of the first bytes", 23, false},
      {"the head's checksum changed", 31, false},
      {"cut inside the head", 12, true},
      {"cleared", 0, true},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    if (c.cut) {
      if (c.at == 0) {
        std::fill(bad.begin(), bad.begin() + kJournalHeadSize, 0);
      } else {
        bad.resize(c.at);
      }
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

// A crash during a synchronisation may keep from the disk any part of what
// the journal wrote since the last one: the newest range cut where it
// begins or inside, some of its bytes never written over what the journal
// held there before. The writes protected by the ranges before it have
// happened (in whole or in part: the dictionary is not synchronised
// between them), and they are undone still; the newest range's write never
// began.
TEST_F(UserDicJournalTest, TheRangesBeforeOneCutByACrashStillRollBack) {
  struct Write {
    DWORD offset, size;
    BYTE fill;
  } writes[] = {{100, 50, 0xA1}, {1200, 300, 0xB2}, {120, 60, 0xC3}, {2900, 400, 0xD4}};
  // What the journal held when each write's synchronisation ended, and the
  // file before each write.
  std::vector<Bytes> journals;
  std::vector<Bytes> files = {original_};
  {
    CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
    CUserDicJournal journal(dic_.mng(), 0);
    ASSERT_EQ(1, journal.SetDicName(B(path_)));
    ASSERT_EQ(1, journal.Begin(dic));
    for (const Write& w : writes) {
      ASSERT_EQ(1, journal.Keep(dic, w.offset, w.size)) << w.offset;
      journals.push_back(quibtest::ReadBytes(Journal()));
      const Bytes bytes(w.size, w.fill);
      ASSERT_TRUE(dic.Seek(w.offset) && dic.Write(bytes.data(), w.size)) << w.offset;
      files.push_back(quibtest::ReadBytes(path_));
    }
  }
  const struct {
    const char* name;
    // What of the bytes [from, to) that the cut synchronisation wrote
    // reached the disk.
    void (*cut)(Bytes& journal, size_t from, size_t to);
  } cuts[] = {
      {"cut where the range begins", [](Bytes& j, size_t from, size_t) { j.resize(from); }},
      {"cut inside the range", [](Bytes& j, size_t from, size_t to) { j.resize((from + to) / 2); }},
      {"the range never written over zeros",
       [](Bytes& j, size_t from, size_t to) { std::fill(j.begin() + from, j.begin() + to, 0); }},
      {"the range over the bytes of an older journal",
       [](Bytes& j, size_t from, size_t to) {
         for (size_t i = from; i < to; ++i) j[i] = static_cast<BYTE>(i * 13);
       }},
      {"only the range's first bytes lost",
       [](Bytes& j, size_t from, size_t) { std::fill(j.begin() + from, j.begin() + from + 8, 0); }},
      {"only the range's last bytes lost",
       [](Bytes& j, size_t, size_t to) { std::fill(j.begin() + to - 8, j.begin() + to, 0); }},
  };
  for (size_t n = 0; n < journals.size(); ++n) {
    const size_t from = n == 0 ? kJournalHeadSize : journals[n - 1].size();
    const size_t to = journals[n].size();
    ASSERT_GT(to, from + 16);
    // The file as the crash left it: the writes before this one done, the
    // last of them in whole or in half.
    Bytes halfDone = files[n];
    if (n > 0) {
      const Write& last = writes[n - 1];
      const DWORD half = last.offset + last.size / 2;
      std::copy(files[n - 1].begin() + half, files[n - 1].begin() + last.offset + last.size,
                halfDone.begin() + half);
    }
    for (const auto& cut : cuts) {
      for (const bool half : {false, true}) {
        Bytes journal = journals[n];
        cut.cut(journal, from, to);
        quibtest::WriteBytes(Journal(), journal);
        quibtest::WriteBytes(path_, half ? halfDone : files[n]);
        ASSERT_NO_FATAL_FAILURE(RollBackAsTheNextOpener());
        EXPECT_EQ(original_, quibtest::ReadBytes(path_))
            << cut.name << ", at the synchronisation of write " << n + 1
            << (half ? ", the write before in half" : "");
        EXPECT_TRUE(quibtest::ReadBytes(Journal()).empty()) << cut.name << ", write " << n + 1;
      }
    }
  }
}

// Until the clearing at a commit is durable, the disk may still hold the
// finished change's journal, head and all. A crash during the next
// change's first synchronisation may then give it with any of what the
// next change wrote since (which began with the clearing): putting back
// part of the finished change would mix it with the file as it left it.
// The file must come back as it was before that change or after it. So
// too when the process that finished the change ended before the emptying
// and another opener makes the next change.
TEST_F(UserDicJournalTest, AFinishedChangeIsUndoneWholeOrNotAtAll) {
  for (const bool anotherOpener : {false, true}) {
    const char* setup = anotherOpener ? "another opener" : "the same journal";
    quibtest::WriteBytes(path_, original_);
    quibtest::WriteBytes(Journal(), {});
    Bytes finished;  // the finished change's journal as its last synchronisation left it
    Bytes next;      // the journal as the next change's first one leaves it
    {
      CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
      ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
      CUserDicJournal journal(dic_.mng(), 0);
      ASSERT_EQ(1, journal.SetDicName(B(path_)));
      ASSERT_TRUE(Change(dic, journal));
      finished = quibtest::ReadBytes(Journal());
      ASSERT_EQ(1, journal.Commit(dic));
      if (!anotherOpener) {
        ASSERT_EQ(1, journal.Begin(dic));
        ASSERT_EQ(1, journal.Keep(dic, 200, 500)) << setup;
        next = quibtest::ReadBytes(Journal());
      } else {
        const Bytes cleared = quibtest::ReadBytes(Journal());
        journal.Close();
        quibtest::WriteBytes(Journal(), cleared);  // as a process ended before the emptying left it
      }
    }
    if (anotherOpener) {
      CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
      ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
      CUserDicJournal journal(dic_.mng(), 0);
      ASSERT_EQ(1, journal.SetDicName(B(path_)));
      ASSERT_EQ(1, journal.Begin(dic));
      ASSERT_EQ(1, journal.Keep(dic, 200, 500)) << setup;
      next = quibtest::ReadBytes(Journal());
    }
    ASSERT_GT(next.size(), kJournalHeadSize);
    // Where the next change wrote, in order: its head, then its ranges from
    // where the head says.
    std::vector<size_t> written;
    for (size_t i = 0; i < kJournalHeadSize; ++i) written.push_back(i);
    for (size_t i = Byte2Dword_BE(next.data() + 12); i < next.size(); ++i) written.push_back(i);
    // Of that, what lies from `k` on reached the disk, or what lies before.
    for (size_t k = 0; k <= written.size(); k += 8) {
      for (const bool suffix : {true, false}) {
        Bytes disk = finished;
        disk.resize(std::max(finished.size(), next.size()), 0);
        for (size_t j = suffix ? k : 0; j < (suffix ? written.size() : k); ++j) {
          disk[written[j]] = next[written[j]];
        }
        quibtest::WriteBytes(Journal(), disk);
        quibtest::WriteBytes(path_, Changed());
        ASSERT_NO_FATAL_FAILURE(RollBackAsTheNextOpener());
        const Bytes file = quibtest::ReadBytes(path_);
        EXPECT_TRUE(file == original_ || file == Changed())
            << setup << ": the next change's bytes " << (suffix ? "from " : "before ") << k
            << " of " << written.size() << " gave a mix of the states before and after the finished change";
      }
    }
  }
}

// Each change's first ranges keep off the last one's: the journal takes
// turns between two places and does not grow with a run of changes.
TEST_F(UserDicJournalTest, ALongRunOfChangesKeepsItsJournalSmall) {
  CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
  CUserDicJournal journal(dic_.mng(), 0);
  ASSERT_EQ(1, journal.SetDicName(B(path_)));
  const DWORD writes[][2] = {{100, 50}, {2000, 200}};
  size_t largest = 0;
  for (int n = 0; n < 12; ++n) {
    ASSERT_EQ(1, journal.Begin(dic));
    for (const auto& w : writes) {
      ASSERT_EQ(1, journal.Keep(dic, w[0] + n, w[1])) << n;
      const Bytes bytes(w[1], static_cast<BYTE>(n));
      ASSERT_TRUE(dic.Seek(w[0] + n) && dic.Write(bytes.data(), w[1])) << n;
    }
    ASSERT_EQ(1, journal.Commit(dic)) << n;
    largest = std::max(largest, quibtest::ReadBytes(Journal()).size());
  }
  const size_t ranges = 12 + 50 + 12 + 200;
  EXPECT_LE(largest, kJournalHeadSize + 2 * ranges) << "two changes' ranges at most";
  ASSERT_EQ(1, journal.Settle());
  EXPECT_TRUE(quibtest::ReadBytes(Journal()).empty());
  ASSERT_EQ(1, dic.Close());
}

// A crash under the build before leaves a journal of its layout, which
// this one rolls back as that build did: whole, or not at all when any of
// it does not hold.
TEST_F(UserDicJournalTest, AJournalOfThePreviousLayoutIsUndoneWholeOrNotAtAll) {
  const Bytes good = CountedJournal(original_, SavedByTheBuildBefore());
  struct Case {
    const char* name;
    size_t at;  // a byte flipped, or past the end: cut there (none: SIZE_MAX)
    bool cut;
  } cases[] = {
      {"whole", SIZE_MAX, false},
      {"a saved byte changed", kJournalHeadSize + 20, false},
      {"more bytes counted than the ranges hold", 19, false},
      {"a range fewer counted", 15, false},
      {"cut inside the ranges", kJournalHeadSize + 10, true},
      {"cut inside the head", 12, true},
  };
  for (const Case& c : cases) {
    Bytes journal = good;
    if (c.cut) {
      journal.resize(c.at);
    } else if (c.at != SIZE_MAX) {
      journal[c.at] ^= 0x40;
    }
    const bool whole = c.at == SIZE_MAX;
    quibtest::WriteBytes(Journal(), journal);
    quibtest::WriteBytes(path_, Changed());
    {
      CQuibFile dic(dic_.mng(), 0, kDicVersionStandard);
      ASSERT_EQ(1, dic.Open(B(path_), DIC_ACCESS_READWRITE));
      CUserDicJournal rollback(dic_.mng(), 0);
      ASSERT_EQ(1, rollback.SetDicName(B(path_)));
      EXPECT_EQ(whole ? 1 : 0, rollback.IsHot()) << c.name;
      EXPECT_EQ(1, rollback.Rollback(dic)) << c.name;
      ASSERT_EQ(1, dic.Close());
    }
    EXPECT_EQ(whole ? original_ : Changed(), quibtest::ReadBytes(path_)) << c.name;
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
  const Bytes previousLayout = CountedJournal(original_, SavedByTheBuildBefore());
  Bytes firstLayout = previousLayout;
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
      {"a journal of the previous layout", Changed(), previousLayout, true},
      {"the previous layout over an older backup", Pattern(3000, 9), previousLayout, false},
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
