// The user dictionary: new files and the user open, registration with time
// stamps and candidate order, learning entries and learning steps, the
// learning areas saved at close, and writes cut off part-way.
#include "dic/dic_file_user.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_resource.h"
#include "dic_file_support.h"
#include "file_lock_probe.h"

namespace {

using quibtest::FreeForAWriter;
using quibtest::TestWord;
using Bytes = std::vector<BYTE>;

const BYTE* B(const std::string& s) { return reinterpret_cast<const BYTE*>(s.c_str()); }

class UserDicTest : public quibtest::DicFileFixture {
 protected:
  std::unique_ptr<CDicFileUser> User(const std::string& name = "user.dic",
                                     DWORD mode = DIC_ACCESS_READWRITE) {
    auto file = std::make_unique<CDicFileUser>(dic_.mng(), 0, kDicVersionStandard);
    EXPECT_EQ(1, file->SetFileName(B(Path(name))));
    EXPECT_EQ(1, file->SetOpenMode(mode));
    return file;
  }

  void CreateUser(const std::string& name = "user.dic", const char* title = nullptr) {
    auto file = User(name);
    ASSERT_EQ(1, file->Create());
    ASSERT_EQ(1, file->WriteNewFile(reinterpret_cast<const BYTE*>(title), nullptr, nullptr));
    ASSERT_EQ(1, file->Close());
  }

  // Moves the file's modification time ten seconds on, so that a change
  // shows in its status whatever the file clock's tick.
  void MoveModifiedTimeOn(const std::string& name = "user.dic") {
    struct stat now;
    ASSERT_EQ(0, stat(Path(name).c_str(), &now));
    struct timespec times[2] = {now.st_atim, now.st_mtim};
    times[1].tv_sec += 10;
    ASSERT_EQ(0, utimensat(AT_FDCWD, Path(name).c_str(), times, 0));
  }

  std::unique_ptr<CDicFileUser> OpenUser(const std::string& name = "user.dic",
                                         DWORD mode = DIC_ACCESS_READWRITE) {
    auto file = User(name, mode);
    EXPECT_EQ(1, file->DicOpen(0)) << "last error " << dGetLastError();
    return file;
  }

  // The stored word of a reading with that notation, or null.
  const CTangoInfoEdit* Find(CDicFileUser& file, TestWord& word, WORD* index = nullptr) {
    int found = 0;
    if (!file.GetCont(B(word.yomi), found, 1) || found != 1) return nullptr;
    const CDicContEdit& cont = file.GetRecord().GetCont();
    tagTANGO t = word.Tango();
    tagHYOKIMODE mode = quibtest::PlainMode();
    WORD at = 0;
    if (!cont.IsSameTangoExist(&t, mode, at, 0, nullptr)) return nullptr;
    if (index != nullptr) *index = at;
    return cont.GetTango(at);
  }

  int Register(CDicFileUser& file, TestWord& word, int invisible = 0, int deleted = 0) {
    tagTANGO t = word.Tango();
    return file.AppendWord(&t, quibtest::PlainMode(), nullptr, 0, invisible, deleted);
  }
};

TEST_F(UserDicTest, ANewUserDictionaryCarriesTheBuiltInTextsAndOpensWithTheUserOpen) {
  CreateUser();
  {
    auto file = User("user.dic", DIC_ACCESS_READ);
    int kind = 0;
    DWORD user = 9, subKind = 9;
    ASSERT_EQ(1, file->CheckQuibDic(&kind, &subKind, &user, nullptr, nullptr));
    EXPECT_EQ(DICKIND_V15, kind);
    EXPECT_EQ(1u, user);
    EXPECT_EQ(1u, subKind);
  }
  auto file = OpenUser();
  const CDicHeader& header = file->GetDicHeader();
  EXPECT_EQ(255, header.GetFixedWord(DICHDR_SYSDIC_TYPE));
  EXPECT_EQ(20, header.GetFixedWord(DICHDR_KIND));
  for (int n = DICTBL_KYOKI; n <= DICTBL_ANL_LEARN; ++n) {
    EXPECT_EQ(0u, header.GetTableSize(n)) << "table " << n;
    EXPECT_EQ(2304u + 1024u * (n - DICTBL_KYOKI), header.GetTableOffset(n)) << "table " << n;
  }
  EXPECT_EQ(6400u, header.GetTableOffset(DICTBL_NION));
  EXPECT_EQ(8448u, header.GetTableOffset(DICTBL_BLOCK_INFO));
  EXPECT_GT(file->GetBlockKosu(), 1) << "one block per key of the index template";
  EXPECT_EQ(file->GetBlockInfo().GetEndAddress(), file->GetLength());
  ASSERT_EQ(1, file->DicClose());

  // The title of the file is the built-in one; the user dictionary answers
  // it without reading the file.
  CDicResource resource;
  auto plain = File("user.dic", DIC_ACCESS_READ);
  char title[kDicTitleBufferSize] = {};
  ASSERT_EQ(1, plain->GetDicTitle(title));
  EXPECT_STREQ(reinterpret_cast<const char*>(resource.GetUserDicTopic()), title);
  plain->Close();
  WCHAR guidance[kDicGuidanceUnits + 1] = {};
  ASSERT_EQ(1, plain->GetDicGuidance(guidance));
  EXPECT_EQ(std::u16string(g_USERDIC_GUIDANCE), std::u16string(guidance));
  char answered[kDicTitleBufferSize] = {};
  ASSERT_EQ(1, file->GetDicTitle(answered));
  EXPECT_STREQ(title, answered);
  EXPECT_EQ(0, file->IsSystemDic());
}

TEST_F(UserDicTest, TheUserOpenAndTheSystemOpenEachRefuseTheOtherKind) {
  CreateUser();
  CreateDic("plain.dic");
  struct Case {
    const char* name;
    const char* file;
    bool user;
    DWORD error;
  } cases[] = {
      {"a user dictionary through the system open", "user.dic", false, DICERR_NO_DICSET},
      {"a plain (version 160) dictionary through the user open", "plain.dic", true,
       DICERR_WRONG_VERSION},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CDicFile> file =
        c.user ? std::unique_ptr<CDicFile>(User(c.file)) : File(c.file);
    dSetLastError(0);
    EXPECT_EQ(0, file->DicOpen(0)) << c.name;
    EXPECT_EQ(c.error, dGetLastError()) << c.name;
    EXPECT_FALSE(file->IsOpen()) << c.name;
  }
  // A version-15 file with user flag 0.
  Bytes bytes = quibtest::ReadBytes(Path("user.dic"));
  Word2Byte_BE(0, &bytes[768 + 44]);
  quibtest::WriteBytes(Path("flag0.dic"), bytes);
  auto file = User("flag0.dic");
  dSetLastError(0);
  EXPECT_EQ(0, file->DicOpen(0));
  EXPECT_EQ(DICERR_NO_DICSET, dGetLastError());
}

TEST_F(UserDicTest, RegistrationsAreStampedOneApartAndGoFirstInTheCandidateOrder) {
  CreateUser();
  auto file = OpenUser();
  TestWord first{"\xB6\xB2", u"\u4F1A", 1};
  TestWord second{"\xB6\xB2", u"\u8C9D", 1};
  DWORD clock = file->GetDicHeader().GetTimeInfo();
  ASSERT_EQ(1, Register(*file, first));
  ASSERT_EQ(1, Register(*file, second));
  ASSERT_EQ(1, file->DicClose());

  auto back = OpenUser();
  WORD a = 0, b = 0;
  const CTangoInfoEdit* one = Find(*back, first, &a);
  ASSERT_NE(nullptr, one);
  DWORD stampA = one->GetTimeInfo();
  EXPECT_EQ(TANGO_KIND_USER, one->GetTangoKind());
  const CTangoInfoEdit* two = Find(*back, second, &b);
  ASSERT_NE(nullptr, two);
  EXPECT_EQ(clock + 1, stampA);
  EXPECT_EQ(stampA + 1, two->GetTimeInfo());
  EXPECT_EQ(clock + 2, back->GetDicHeader().GetTimeInfo()) << "the clock is saved";
  const CLineupInfo* order = back->GetRecord().GetCont().GetLineupInfo();
  ASSERT_NE(nullptr, order);
  ASSERT_EQ(2, order->GetCount());
  EXPECT_EQ(b, order->Get(0) & 0x3FF) << "the newest registration leads";
  EXPECT_EQ(a, order->Get(1) & 0x3FF);

  // The same word again is there already; deleted, it is registered again.
  dSetLastError(0);
  EXPECT_EQ(0, Register(*back, first));
  EXPECT_EQ(DICERR_EXISTS, dGetLastError());
  tagTANGO t = first.Tango();
  ASSERT_EQ(1, back->DeleteWord(&t, quibtest::PlainMode()));
  EXPECT_EQ(nullptr, Find(*back, first));
  TestWord missing{"\xC0", u"x", 1};
  tagTANGO m = missing.Tango();
  dSetLastError(0);
  EXPECT_EQ(0, back->DeleteWord(&m, quibtest::PlainMode()));
  EXPECT_EQ(DICERR_NOT_FOUND, dGetLastError());
}

TEST_F(UserDicTest, ALearningEntryBecomesARegisteredWordWithANewStamp) {
  CreateUser();
  auto file = OpenUser();
  TestWord word{"\xBB\xB8\xD7", u"\u685C", 3, TANGO_KIND_SYSTEM};
  // A learning entry: the user copy of a system word, stored by learning
  // without a stamp (a negative flags value).
  CTangoInfoEdit system(kDicVersionStandard);
  tagTANGO t = word.Tango();
  ASSERT_EQ(1, system.SetTangoInfo(&t));
  CTangoInfoEdit entry(kDicVersionStandard);
  ASSERT_EQ(1, entry.MakeAppendTango(system));
  ASSERT_EQ(1, file->AppendWord(B(word.yomi), entry, quibtest::PlainMode(), 0x80000000u, 0));
  const CTangoInfoEdit* stored = Find(*file, word);
  ASSERT_NE(nullptr, stored);
  EXPECT_EQ(1, stored->IsAppendTango());
  EXPECT_EQ(0u, stored->GetTimeInfo());

  DWORD clock = file->GetDicHeader().GetTimeInfo();
  word.kind = TANGO_KIND_USER;
  ASSERT_EQ(1, Register(*file, word));
  ASSERT_EQ(1, file->DicClose());
  auto back = OpenUser();
  stored = Find(*back, word);
  ASSERT_NE(nullptr, stored);
  EXPECT_EQ(0, stored->IsAppendTango());
  EXPECT_EQ(TANGO_KIND_USER, stored->GetTangoKind());
  EXPECT_EQ(clock + 1, stored->GetTimeInfo());
  EXPECT_EQ(1, back->GetRecord().GetCont().GetTangoCount()) << "converted, not added";
}

TEST_F(UserDicTest, MergingALearnedWordAsRegisteredPutsItFirstAsAUserWord) {
  CreateUser();
  auto file = OpenUser();
  TestWord old{"\xB1\xB2", u"\u611B", 1};
  TestWord learned{"\xB1\xB2", u"\u85CD", 1, TANGO_KIND_AUTO};
  ASSERT_EQ(1, Register(*file, old));
  tagTANGO t = learned.Tango();
  ASSERT_EQ(1, file->MergeWord(&t, quibtest::PlainMode(), nullptr, 1, 0, 0));
  WORD at = 0;
  const CTangoInfoEdit* stored = Find(*file, learned, &at);
  ASSERT_NE(nullptr, stored);
  EXPECT_EQ(TANGO_KIND_USER, stored->GetTangoKind());
  EXPECT_NE(0u, stored->GetTimeInfo());
  const CLineupInfo* order = file->GetRecord().GetCont().GetLineupInfo();
  ASSERT_NE(nullptr, order);
  EXPECT_EQ(at, order->Get(0) & 0x3FF);

  // An automatic word merged without the flag stays automatic, unstamped,
  // behind the others.
  TestWord automatic{"\xB1\xB2", u"\u4E9C", 1, TANGO_KIND_AUTO};
  t = automatic.Tango();
  ASSERT_EQ(1, file->MergeWord(&t, quibtest::PlainMode(), nullptr, 0, 0, 0));
  stored = Find(*file, automatic, &at);
  ASSERT_NE(nullptr, stored);
  EXPECT_EQ(TANGO_KIND_AUTO, stored->GetTangoKind());
  EXPECT_EQ(0u, stored->GetTimeInfo());
  order = file->GetRecord().GetCont().GetLineupInfo();
  EXPECT_EQ(at, order->Get(order->GetCount() - 1) & 0x3FF);
}

TEST_F(UserDicTest, LearningTablesGrowFromNothingToAKilobyteAtClose) {
  CreateUser();
  BYTE learn[kUserAreaSize];
  for (DWORD i = 0; i < kUserAreaSize; ++i) learn[i] = static_cast<BYTE>(i * 3);
  tagRECOUT kept = {7, 1, {1, 2, 3}};
  tagRECOUT dropped = {7, 2, {4, 5, 6}};
  {
    auto file = OpenUser();
    BYTE zeros[16] = {1};
    ASSERT_EQ(1, file->GetAnlLearnData(zeros, 16));
    EXPECT_EQ(Bytes(16, 0), Bytes(zeros, zeros + 16)) << "table 6 is empty";
    ASSERT_EQ(1, file->SetCatCancel(u"\u4E00", u"\u4E8C", 1));
    ASSERT_EQ(1, file->SetRecCancel(&kept, 1));
    ASSERT_EQ(1, file->SetAnlLearnData(learn, kUserAreaSize));
    ASSERT_EQ(1, file->DicClose());
    // The exception cancel list is read while the file is closed; the set
    // writes into it and marks it changed.
    BYTE* exc = file->GetExcCancel(0);
    ASSERT_NE(nullptr, exc);
    EXPECT_EQ(Bytes(kUserAreaSize, 0), Bytes(exc, exc + kUserAreaSize));
    exc[1] = 4;
    exc[3] = 4;
    file->SetExcChanged(1);
    ASSERT_EQ(1, file->SetOpenMode(DIC_ACCESS_READWRITE));
    ASSERT_EQ(1, file->DicOpen(0));
    EXPECT_EQ(nullptr, file->GetExcCancel(0)) << "open, and no reread asked";
    ASSERT_EQ(1, file->SetRecCancel(&dropped, 0));
    EXPECT_EQ(1, file->GetRecCancel(&dropped)) << "kept in memory";
    EXPECT_EQ(0, file->GetRecoverBuf().IsChanged());
    ASSERT_EQ(1, file->DicClose());
  }
  auto back = OpenUser();
  for (int n = DICTBL_KYOKI; n <= DICTBL_ANL_LEARN; ++n) {
    EXPECT_EQ(kUserAreaSize, back->GetDicHeader().GetTableSize(n)) << "table " << n;
  }
  EXPECT_EQ(1, back->GetCatCancel(u"\u4E00", u"\u4E8C", 1));
  EXPECT_EQ(1, back->GetRecCancel(&kept));
  EXPECT_EQ(0, back->GetRecCancel(&dropped)) << "an entry kept only in memory is not saved";
  BYTE read[kUserAreaSize];
  ASSERT_EQ(1, back->GetAnlLearnData(read, kUserAreaSize));
  EXPECT_EQ(0, memcmp(learn, read, kUserAreaSize));
  ASSERT_EQ(1, back->DicClose());
  BYTE* exc = back->GetExcCancel(0);
  ASSERT_NE(nullptr, exc);
  EXPECT_EQ(4, exc[1]);
  EXPECT_EQ(4, exc[3]);
}

TEST_F(UserDicTest, AUserDictionaryEndedWhileOpenKeepsWhatWasLearned) {
  CreateUser();
  BYTE learn[8] = {9, 8, 7, 6, 5, 4, 3, 2};
  {
    auto file = OpenUser();
    ASSERT_EQ(1, file->SetCatCancel(u"\u5C71", u"\u5DDD", 1));
    ASSERT_EQ(1, file->SetAnlLearnData(learn, sizeof learn));
    // Ended without a close, as a set rebuilt while open ends it.
  }
  auto back = OpenUser();
  EXPECT_EQ(1, back->GetCatCancel(u"\u5C71", u"\u5DDD", 1));
  BYTE read[8] = {};
  ASSERT_EQ(1, back->GetAnlLearnData(read, sizeof read));
  EXPECT_EQ(0, memcmp(learn, read, sizeof read));
  ASSERT_EQ(1, back->DicClose());
}

TEST_F(UserDicTest, AnOpenReadsTheFileAgainAfterAnotherWritersChange) {
  CreateUser();
  TestWord mine{"\xB1", u"\u4E9C", 1}, theirs{"\xB1\xB2", u"\u85CD", 1},
      later{"\xB1\xB3", u"\u9B8E", 1};
  auto first = OpenUser();
  ASSERT_EQ(1, Register(*first, mine));
  ASSERT_EQ(1, first->DicClose());
  const DWORD count = first->GetDicHeader().GetChangeCount();
  EXPECT_GT(count, 0u) << "every change counts";
  struct stat before;
  ASSERT_EQ(0, stat(Path("user.dic").c_str(), &before));
  {
    auto second = OpenUser();
    ASSERT_EQ(1, Register(*second, theirs));
    ASSERT_EQ(1, second->DicClose());
    EXPECT_GT(second->GetDicHeader().GetChangeCount(), count);
  }
  // Two changes in one tick of the file clock leave the same time, and
  // often the same size: put the time back, so that only the count tells.
  struct stat after;
  ASSERT_EQ(0, stat(Path("user.dic").c_str(), &after));
  ASSERT_EQ(before.st_size, after.st_size);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(0, utimensat(AT_FDCWD, Path("user.dic").c_str(), times, 0));

  ASSERT_EQ(1, first->SetOpenMode(DIC_ACCESS_READWRITE));
  ASSERT_EQ(1, first->DicOpen(0));
  EXPECT_NE(nullptr, Find(*first, theirs)) << "the other writer's word is seen";
  ASSERT_EQ(1, Register(*first, later));
  ASSERT_EQ(1, first->DicClose());
  auto back = OpenUser();
  for (TestWord* w : {&mine, &theirs, &later}) EXPECT_NE(nullptr, Find(*back, *w)) << w->yomi;
}

// A user dictionary that its set parks between two commands.
class ParkedUser : public CDicFileUser {
 public:
  using CDicFileUser::CDicFileUser;
  // The file's status now stands for the one at the park, as when another
  // writer's change fell within the tick of the file clock of the write
  // before it (same times, same size).
  void TakeStatusOfNow(const std::string& path) {
    ASSERT_EQ(0, lstat(path.c_str(), &m_ParkedStat));
  }
  // Whether the last DicOpen went through the checks of a full open, which
  // record the file's information.
  void ForgetFileInfo() { m_FileInfo.dwRecorded = 0; }
  bool FullyOpened() const { return m_FileInfo.dwRecorded == 1; }
};

TEST_F(UserDicTest, AParkedUserDictionaryComesBackAsItIsOrReadsAnotherWritersChange) {
  CreateUser();
  TestWord theirs{"\xB1\xB2", u"\u85CD", 1}, later{"\xB1\xB3", u"\u9B8E", 1};
  ParkedUser first(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, first.SetFileName(B(Path("user.dic"))));
  ASSERT_EQ(1, first.SetOpenMode(DIC_ACCESS_READ));
  ASSERT_EQ(1, first.DicOpen(0));
  ASSERT_EQ(1, first.DicSuspend());
  EXPECT_TRUE(first.IsParked());
  EXPECT_FALSE(first.IsOpen());
  first.ForgetFileInfo();
  ASSERT_EQ(1, first.DicOpen(0));
  EXPECT_FALSE(first.FullyOpened()) << "nothing changed: the parked handle came back";

  // What these lookups read stays with the parked handle; the other
  // writer's word must come through all the same.
  TestWord far{"\xDC", u"\u548C", 1};
  EXPECT_EQ(nullptr, Find(first, theirs));
  EXPECT_EQ(nullptr, Find(first, far));
  ASSERT_EQ(1, first.DicSuspend());
  {
    auto second = OpenUser();
    ASSERT_EQ(1, Register(*second, theirs));
    ASSERT_EQ(1, second->DicClose());
  }
  first.TakeStatusOfNow(Path("user.dic"));
  ASSERT_EQ(1, first.DicOpen(0));
  EXPECT_NE(nullptr, Find(first, theirs)) << "the count on disk told of the other writer's word";

  ASSERT_EQ(1, first.DicSuspend());
  {
    auto second = OpenUser();
    ASSERT_EQ(1, Register(*second, later));
    ASSERT_EQ(1, second->DicClose());
  }
  // Its times moved this time, whatever the file clock's tick.
  ASSERT_NO_FATAL_FAILURE(MoveModifiedTimeOn());
  ASSERT_EQ(1, first.DicOpen(0));
  EXPECT_TRUE(first.FullyOpened()) << "the file's status moved: a full open";
  EXPECT_NE(nullptr, Find(first, later));
  ASSERT_EQ(1, first.DicClose());
  EXPECT_FALSE(first.IsParked());
}

// Readings of three kana (shorter ones are answered from the tables in
// memory), each in a block of its own, more than a file keeps aside.
const char* const kSpreadReadings[] = {"\xB1\xB2\xB3", "\xB6\xB7\xB8", "\xBB\xBC\xBD",
                                       "\xC0\xC1\xC2", "\xC5\xC6\xC7", "\xCA\xCB\xCC",
                                       "\xCF\xD0\xD1", "\xD4\xD5\xD6", "\xD7\xD8\xD9",
                                       "\xDC\xA6\xDD"};

// The analyser's lookups, of the part-of-speech summary and of the words
// (which must agree): 1 when the reading has a record.
int HasRecord(CDicFile& file, const std::string& reading) {
  BYTE row[kDicHinOrSize] = {};
  DWORD flags = 0;
  int found = -1;
  EXPECT_EQ(1, file.GetHinsi(B(reading), row, flags, found)) << "last error " << dGetLastError();
  int words = -1;
  EXPECT_EQ(1, file.GetCont(B(reading), words, 0)) << "last error " << dGetLastError();
  EXPECT_EQ(found == 1 ? 1 : 0, words) << "reading " << reading;
  return found == 1 ? 1 : 0;
}

void LookUpEverySpreadReading(CDicFile& file) {
  for (const char* reading : kSpreadReadings) HasRecord(file, reading);
}

TEST_F(UserDicTest, LookupsBetweenCommandsSeeEveryChangeMadeSinceTheBlocksTheyRead) {
  // Each change falls between two rounds of lookups that leave the blocks
  // they read aside, the word's own block among them.
  // A close sets them aside, and the open after it takes them back unless
  // the file changed.
  enum class Change {
    kOwnRegistration,
    kOtherWriterInTheSameTick,
    kOtherWriterLater,
    kOtherWriterWhileClosed
  };
  const struct {
    Change change;
    const char* name;
  } cases[] = {{Change::kOwnRegistration, "a registration of this object"},
               {Change::kOtherWriterInTheSameTick, "another writer, in the same clock tick"},
               {Change::kOtherWriterLater, "another writer, with the file's times moved"},
               {Change::kOtherWriterWhileClosed,
                "another writer while this object is closed, the times put back"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(Path("user.dic").c_str());
    CreateUser();
    ParkedUser reader(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, reader.SetFileName(B(Path("user.dic"))));
    ASSERT_EQ(1, reader.SetOpenMode(DIC_ACCESS_READ));
    ASSERT_EQ(1, reader.DicOpen(0));
    LookUpEverySpreadReading(reader);
    LookUpEverySpreadReading(reader);
    ASSERT_EQ(1, reader.DicSuspend());
    ASSERT_EQ(1, reader.DicOpen(0));
    LookUpEverySpreadReading(reader);
    for (const char* reading : kSpreadReadings) ASSERT_EQ(0, HasRecord(reader, reading));

    TestWord word{kSpreadReadings[1], u"\u67FF", 1};
    if (c.change == Change::kOwnRegistration) {
      ASSERT_EQ(1, reader.SetOpenMode(DIC_ACCESS_READWRITE));
      ASSERT_EQ(1, reader.DicOpen(0));
      ASSERT_EQ(1, Register(reader, word));
      ASSERT_EQ(1, reader.SetOpenMode(DIC_ACCESS_READ));
      ASSERT_EQ(1, reader.DicOpen(0));
    } else if (c.change == Change::kOtherWriterWhileClosed) {
      ASSERT_EQ(1, reader.DicClose());
      struct stat before;
      ASSERT_EQ(0, stat(Path("user.dic").c_str(), &before));
      {
        auto other = OpenUser();
        ASSERT_EQ(1, Register(*other, word));
        ASSERT_EQ(1, other->DicClose());
      }
      // Only the change count tells: the size stays, the times go back.
      struct stat after;
      ASSERT_EQ(0, stat(Path("user.dic").c_str(), &after));
      ASSERT_EQ(before.st_size, after.st_size);
      const struct timespec times[2] = {before.st_atim, before.st_mtim};
      ASSERT_EQ(0, utimensat(AT_FDCWD, Path("user.dic").c_str(), times, 0));
      ASSERT_EQ(1, reader.DicOpen(0));
    } else {
      ASSERT_EQ(1, reader.DicSuspend());
      {
        auto other = OpenUser();
        ASSERT_EQ(1, Register(*other, word));
        ASSERT_EQ(1, other->DicClose());
      }
      if (c.change == Change::kOtherWriterInTheSameTick) {
        reader.TakeStatusOfNow(Path("user.dic"));
      } else {
        ASSERT_NO_FATAL_FAILURE(MoveModifiedTimeOn());
      }
      ASSERT_EQ(1, reader.DicOpen(0));
    }
    for (const char* reading : kSpreadReadings) {
      EXPECT_EQ(reading == word.yomi ? 1 : 0, HasRecord(reader, reading)) << "reading " << reading;
    }
    ASSERT_EQ(1, reader.DicClose());
  }
}

// The summary lookup's answer for a reading: 0, 1 (a record) or 2 (longer
// readings begin with it).
int Summary(CDicFile& file, const std::string& reading) {
  BYTE row[kDicHinOrSize] = {};
  DWORD flags = 0;
  int found = -1;
  EXPECT_EQ(1, file.GetHinsi(B(reading), row, flags, found)) << "last error " << dGetLastError();
  return found;
}

TEST_F(UserDicTest, ABlockWithoutRecordsAnswersAsReadingItWould) {
  // The index tells a block that holds no record; such a block is answered
  // without reading it, and must answer as the block read gives. The block
  // read comes from a lookup with its tails, which makes it the current
  // block; a lookup in another block first sets it aside.
  CreateUser();
  for (DWORD mode : {DIC_ACCESS_READ, DIC_ACCESS_READWRITE}) {
    SCOPED_TRACE(mode == DIC_ACCESS_READ ? "a reader" : "a writer");
    auto file = OpenUser("user.dic", mode);
    const CBlockInfo& index = file->GetBlockInfo();
    // Readings of three and four bytes (shorter ones are answered from the
    // tables in memory) in every block: its first key filled to that
    // length, and the same less one at its end, which sorts into the
    // block before.
    std::vector<std::string> probes;
    for (DWORD n = 0; n < index.GetBlockKosu(); ++n) {
      BYTE key[kBlockKeyBufferSize] = {};
      ASSERT_EQ(1, index.GetBlockIndex(n, key));
      for (size_t length : {3, 4}) {
        std::string reading(reinterpret_cast<const char*>(key));
        reading.resize(length, '\xB1');
        probes.push_back(reading);
        if (static_cast<BYTE>(reading[length - 1]) > 0xA6) {
          reading[length - 1] = static_cast<char>(reading[length - 1] - 1);
          probes.push_back(reading);
        }
      }
    }
    std::vector<bool> probed(index.GetBlockKosu());
    for (const std::string& reading : probes) {
      SCOPED_TRACE(testing::Message() << "reading " << reading);
      const int n = index.GetBlockNo(B(reading));
      ASSERT_GE(n, 0);
      probed[static_cast<size_t>(n)] = true;
      tagBLOCKTBL entry = {};
      ASSERT_EQ(1, index.GetBlockInfo(static_cast<DWORD>(n), &entry));
      ASSERT_EQ(0, entry.wBtLinkSize) << "a new dictionary's blocks hold nothing";
      const char* elsewhere =
          index.GetBlockNo(B("\xDC\xDC\xDC")) != n ? "\xDC\xDC\xDC" : "\xB1\xB1\xB1";
      int found = -1;
      ASSERT_EQ(1, file->GetCont(B(elsewhere), found, 1));
      const int fromIndex = Summary(*file, reading);
      ASSERT_EQ(1, file->GetCont(B(reading), found, 0));
      EXPECT_EQ(0, found);
      ASSERT_EQ(1, file->GetCont(B(reading), found, 1));
      EXPECT_EQ(0, found);
      EXPECT_EQ(Summary(*file, reading), fromIndex) << "the block read";
    }
    EXPECT_EQ(index.GetBlockKosu(),
              static_cast<DWORD>(std::count(probed.begin(), probed.end(), true)))
        << "every block was looked up";
    ASSERT_EQ(1, file->DicClose());
  }
}

// Another process's finished change as the file sees it: under that
// process's write lock, the bytes of the file become `image`.
bool ChangedByAnotherProcess(const std::string& path, const Bytes& image) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool done = fcntl(fd, F_OFD_SETLK, &lock) == 0 &&
                    pwrite(fd, image.data(), image.size(), 0) == static_cast<ssize_t>(image.size()) &&
                    ftruncate(fd, static_cast<off_t>(image.size())) == 0;
  close(fd);
  return done;
}

// A reader taken back after a park holds no lock while its commands find
// what they need in memory, so that checking the file costs no lock and
// release; it takes the lock before it reads the file itself, and then
// only while the file is still as the command found it.
TEST_F(UserDicTest, AReaderResumedWithoutItsLockTakesItOnlyForTheFileAndOnlyIfUnchanged) {
  // The block of the reading looked up last holds a record (a longer
  // reading), so that its lookup has to read the block from the file.
  TestWord beside{std::string(kSpreadReadings[6]) + "\xB1", u"\u4E00", 1};
  auto createUser = [&] {
    CreateUser();
    auto file = OpenUser();
    ASSERT_EQ(1, Register(*file, beside));
    ASSERT_EQ(1, file->DicClose());
  };
  ASSERT_NO_FATAL_FAILURE(createUser());
  // The file as another process leaves it after registering a word.
  ASSERT_NO_FATAL_FAILURE(quibtest::WriteBytes(Path("theirs.dic"),
                                               quibtest::ReadBytes(Path("user.dic"))));
  TestWord theirs{kSpreadReadings[1], u"\u67FF", 1};
  {
    auto other = OpenUser("theirs.dic");
    ASSERT_EQ(1, Register(*other, theirs));
    ASSERT_EQ(1, other->DicClose());
  }
  const Bytes changed = quibtest::ReadBytes(Path("theirs.dic"));
  const std::string path = Path("user.dic");

  for (bool change : {false, true}) {
    SCOPED_TRACE(change ? "another process changes the file meanwhile" : "nothing changes");
    std::remove(path.c_str());
    ASSERT_NO_FATAL_FAILURE(createUser());
    ParkedUser reader(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, reader.SetFileName(B(path)));
    ASSERT_EQ(1, reader.SetOpenMode(DIC_ACCESS_READ));
    ASSERT_EQ(1, reader.DicOpen(0));
    EXPECT_FALSE(reader.IsLockDeferred()) << "a full open locks the file";
    EXPECT_EQ(0, HasRecord(reader, theirs.yomi));
    ASSERT_EQ(1, reader.DicSuspend());
    EXPECT_TRUE(FreeForAWriter(path)) << "parked";

    ASSERT_EQ(1, reader.DicOpen(0));
    EXPECT_TRUE(reader.IsLockDeferred());
    EXPECT_EQ(0, HasRecord(reader, theirs.yomi)) << "from the blocks kept in memory";
    EXPECT_TRUE(reader.IsLockDeferred()) << "nothing was read from the file";
    EXPECT_TRUE(FreeForAWriter(path));
    if (change) {
      ASSERT_TRUE(ChangedByAnotherProcess(path, changed));
      EXPECT_EQ(0, HasRecord(reader, theirs.yomi))
          << "the command goes on with the picture it began with";
      // A block never read must come from the file, which is no longer the
      // file of the tables in memory: the lookup fails as one that met a
      // busy file, and nothing of the new file is read under the old tables.
      BYTE row[kDicHinOrSize] = {};
      DWORD flags = 0;
      int found = -1;
      EXPECT_EQ(0, reader.GetHinsi(B(kSpreadReadings[6]), row, flags, found));
      EXPECT_FALSE(reader.IsOpen());
      EXPECT_TRUE(FreeForAWriter(path)) << "the handle is gone";
      // The next command opens the file afresh and reads the change.
      ASSERT_EQ(1, reader.DicSuspend());
      ASSERT_EQ(1, reader.DicOpen(0));
      EXPECT_EQ(1, HasRecord(reader, theirs.yomi));
    } else {
      EXPECT_EQ(0, HasRecord(reader, kSpreadReadings[6]));
      EXPECT_FALSE(reader.IsLockDeferred()) << "that lookup read the file";
      EXPECT_FALSE(FreeForAWriter(path)) << "under the reader's lock";
      ASSERT_EQ(1, reader.DicSuspend());
      EXPECT_TRUE(FreeForAWriter(path)) << "the park lets the lock go";
    }
    ASSERT_EQ(1, reader.DicClose());
  }
}

TEST_F(UserDicTest, RegistrationsAfterLookupsAcrossManyBlocksStoreWhatTheyStoreWithout) {
  // The blocks the lookups leave aside trade buffers with the block a
  // registration fills: the file must come out as if no lookup had run.
  std::vector<TestWord> words;
  for (const char* reading : kSpreadReadings) {
    for (const char16_t* hyoki : {u"\u4E00", u"\u4E8C", u"\u4E09"}) {
      words.push_back({std::string(reading) + "\xB1", hyoki, 1});
      words.push_back({reading, hyoki, 1});
    }
  }
  auto registerAll = [&](const std::string& name, bool lookUp) {
    CreateUser(name);
    auto file = User(name, DIC_ACCESS_READ);
    for (TestWord& word : words) {
      if (lookUp) {
        ASSERT_EQ(1, file->SetOpenMode(DIC_ACCESS_READ));
        ASSERT_EQ(1, file->DicOpen(0));
        LookUpEverySpreadReading(*file);
      }
      ASSERT_EQ(1, file->SetOpenMode(DIC_ACCESS_READWRITE));
      ASSERT_EQ(1, file->DicOpen(0));
      ASSERT_EQ(1, Register(*file, word)) << word.yomi << " last error " << dGetLastError();
    }
    ASSERT_EQ(1, file->DicClose());
  };
  registerAll("looked.dic", true);
  registerAll("plain.dic", false);
  EXPECT_EQ(quibtest::ReadBytes(Path("plain.dic")), quibtest::ReadBytes(Path("looked.dic")));
}

TEST_F(UserDicTest, AnEntryNotToKeepDoesNotDropTheEntriesKeptBeforeIt) {
  CreateUser();
  tagRECOUT kept = {2, 1, {9}};
  tagRECOUT passing = {2, 2, {8}};
  {
    auto file = OpenUser();
    ASSERT_EQ(1, file->SetRecCancel(&kept, 1));
    ASSERT_EQ(1, file->SetRecCancel(&passing, 0));
    EXPECT_EQ(1, file->GetRecoverBuf().IsChanged());
    ASSERT_EQ(1, file->DicClose());
  }
  auto back = OpenUser();
  EXPECT_EQ(1, back->GetRecCancel(&kept));
}

TEST_F(UserDicTest, LearningBuffersOfAnOlderDictionaryAreCarriedOver) {
  CreateUser();
  Bytes data(2 * kUserAreaSize, 0);
  {
    // The learning of an older dictionary: a pair in table 3, an entry in
    // table 4.
    CKyokiBuf kyoki;
    ASSERT_EQ(1, kyoki.Init());
    ASSERT_EQ(1, kyoki.SetCatLrn(u"\u5C71", u"\u5DDD", 2));
    memcpy(data.data(), kyoki.GetData(), kUserAreaSize);
    CRecoverBuf recover;
    ASSERT_EQ(1, recover.Init());
    tagRECOUT entry = {4, 4, {4}};
    recover.SetRecOut(&entry);
    recover.GetData()[1] = 1;  // the next position, as Write stores it
    memcpy(data.data() + kUserAreaSize, recover.GetData(), kUserAreaSize);
  }
  {
    auto file = OpenUser();
    EXPECT_EQ(0, file->SetBuffer(data.data(), 2048, 1024, 1024)) << "a table of 1024 bytes";
    ASSERT_EQ(1, file->SetBuffer(data.data(), 1024, 1024, 1024));
    // The buffers in memory are the file's at its next load.
    ASSERT_EQ(1, file->DicClose());
  }
  auto back = OpenUser();
  EXPECT_EQ(1, back->GetCatCancel(u"\u5C71", u"\u5DDD", 2));
  tagRECOUT entry = {4, 4, {4}};
  EXPECT_EQ(1, back->GetRecCancel(&entry));
  EXPECT_EQ(kUserAreaSize, back->GetDicHeader().GetTableSize(DICTBL_EXC_CANCEL));
}

TEST_F(UserDicTest, AFailedCloseKeepsTheFileTheHandleAndWhatIsStillToSave) {
  CreateUser();
  const std::string path = Path("user.dic");
  Bytes before = quibtest::ReadBytes(path);
  quibhost::Host& host = dic_.fixture().host();
  BYTE learn[8] = {'Q', 'U', 'I', 'B', '2', '0', '0', '1'};
  auto learnAndClose = [&](CDicFileUser& file, long failFrom) {
    EXPECT_EQ(1, file.SetCatCancel(u"\u4E00", u"\u4E8C", 2));
    EXPECT_EQ(1, file.SetAnlLearnData(learn, 8));
    host.FailWritesFrom(failFrom);
    int closed = file.DicClose();
    host.FailWritesFrom(0);
    return closed;
  };
  auto saved = [&]() {
    auto back = OpenUser();
    BYTE read[8] = {};
    EXPECT_EQ(1, back->GetAnlLearnData(read, 8));
    return back->GetCatCancel(u"\u4E00", u"\u4E8C", 2) == 1 && memcmp(learn, read, 8) == 0;
  };
  long point = 1;
  for (;; ++point) {
    ASSERT_LT(point, 60);
    // A save cut off at this write: the file stays open and the areas
    // still to save; the next close saves them.
    quibtest::WriteBytes(path, before);
    auto file = OpenUser();
    if (learnAndClose(*file, point)) break;
    EXPECT_TRUE(file->IsOpen()) << point;
    EXPECT_EQ(1, file->GetKyokiBuf().IsChanged()) << point;
    EXPECT_EQ(1, file->IsAnlLearnChanged()) << point;
    ASSERT_EQ(1, file->DicClose()) << "the close after write " << point << " failed";
    file.reset();
    EXPECT_TRUE(saved()) << point;

    // The same cut, and then the object goes while writes still fail: the
    // file is as it was.
    quibtest::WriteBytes(path, before);
    file = OpenUser();
    ASSERT_EQ(0, learnAndClose(*file, point));
    host.FailWritesFrom(1);
    file.reset();
    host.FailWritesFrom(0);
    auto reopened = OpenUser();
    reopened.reset();
    EXPECT_EQ(before, quibtest::ReadBytes(path)) << "after a failure at write " << point;

    // The same cut, and then the object goes with writes working again: it
    // saves what the failed close left, whole.
    quibtest::WriteBytes(path, before);
    file = OpenUser();
    ASSERT_EQ(0, learnAndClose(*file, point));
    file.reset();
    EXPECT_TRUE(saved()) << "saved on the way out after a failure at write " << point;
  }
  EXPECT_GT(point, 4) << "the save takes several writes";
  EXPECT_TRUE(saved());
}

TEST_F(UserDicTest, ADependencyLearningStepIsStoredWithItsWord) {
  CreateUser();
  auto file = OpenUser();
  TestWord word{"\xC0\xCF", u"\u7389", 1};
  ASSERT_EQ(1, Register(*file, word));
  tagTANGO t = word.Tango();
  ASSERT_EQ(1, file->LrnKakari(&t));
  tagDICGET get = {};
  BYTE info[kHinsiAnlSize] = {};
  get.pYomi = reinterpret_cast<unsigned char*>(&word.yomi[0]);
  get.pWordInfo = info;
  ASSERT_EQ(1, file->GetKakari(&get, 0));
  EXPECT_EQ(1u, get.nResult);
  EXPECT_NE(0, file->GetRecord().GetAppInfo() & 0x01) << "the record carries dependency data";
  TestWord none{"\xC1", u"x", 1};
  tagTANGO n = none.Tango();
  EXPECT_EQ(1, file->LrnKakari(&n)) << "no record: nothing to learn";
  get.pYomi = reinterpret_cast<unsigned char*>(&none.yomi[0]);
  ASSERT_EQ(1, file->GetKakari(&get, 0));
  EXPECT_EQ(0u, get.nResult);
}

// A user dictionary whose table area in front of the blocks grows far.
class TableGrowth : public CDicFileUser {
 public:
  using CDicFileUser::CDicFileUser;
  int PushBlockArea(DWORD bytes) {
    m_DicHeader.SetTableEntry(DICTBL_BLOCK_AREA,
                              m_DicHeader.GetTableOffset(DICTBL_BLOCK_AREA) + bytes, 0);
    return MoveTopBlocks();
  }
};

TEST_F(UserDicTest, EveryBlockMovesOutOfTheWayOfAGrowingTableArea) {
  // A new user dictionary starts with hundreds of small blocks side by
  // side; the ones a growing table area covers must each go behind it,
  // never into the gap of a neighbour that is in the way too.
  std::vector<TestWord> words = quibtest::GenerateWords(30, 9);
  for (DWORD bytes : {1024u, 20480u, 65536u}) {
    CreateUser();
    TableGrowth file(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, file.SetFileName(B(Path("user.dic"))));
    ASSERT_EQ(1, file.SetOpenMode(DIC_ACCESS_READWRITE));
    ASSERT_EQ(1, file.DicOpen(0));
    for (TestWord& w : words) ASSERT_EQ(1, Register(file, w));
    DWORD start = file.GetDicHeader().GetTableOffset(DICTBL_BLOCK_AREA) + bytes;
    ASSERT_EQ(1, file.PushBlockArea(bytes)) << bytes << ": last error " << dGetLastError();
    const CBlockInfo& index = file.GetBlockInfo();
    for (DWORD n = 0; n < index.GetBlockKosu(); ++n) {
      ASSERT_GE(index.GetBlockTbl()[n].dwAddress, start) << bytes << ": block " << n;
    }
    for (TestWord& w : words) EXPECT_NE(nullptr, Find(file, w)) << bytes;
  }
}

// --- Writes in front of the block area ---------------------------------------------------

TEST_F(UserDicTest, ATableWriteSavesAndWritesOnlyTheBytesItChanges) {
  // A save of the analysis learning area, saved once before, with some of
  // its bytes changed: the file must end as before with those bytes and the
  // next change count; every range the journal saved from inside the area
  // must begin at a changed byte; a save that changes nothing must write
  // nothing at all; and a write cut off anywhere must leave a file that
  // opens as it was before the save or after it, never in between.
  quibhost::Host& host = dic_.fixture().host();
  const std::string path = Path("user.dic");
  const std::string journal = path + "-journal";
  CreateUser();
  Bytes learn(kUserAreaSize);
  for (DWORD i = 0; i < kUserAreaSize; ++i) learn[i] = static_cast<BYTE>(i * 5 + 1);
  DWORD area = 0;
  DWORD count = 0;
  {
    auto file = OpenUser();
    std::vector<TestWord> words = quibtest::GenerateWords(20, 11);
    for (TestWord& w : words) ASSERT_EQ(1, Register(*file, w));
    ASSERT_EQ(1, file->SetAnlLearnData(learn.data(), kUserAreaSize));
    ASSERT_EQ(1, file->DicClose());
    area = file->GetDicHeader().GetTableOffset(DICTBL_ANL_LEARN);
    count = file->GetDicHeader().GetChangeCount();
  }
  const Bytes start = quibtest::ReadBytes(path);
  ASSERT_GT(start.size(), area + kUserAreaSize);

  struct Case {
    const char* what;
    std::vector<DWORD> changed;  // offsets in the area whose byte changes
  };
  const Case cases[] = {
      {"nothing changes", {}},
      {"one byte in the middle", {500}},
      {"the first and the last byte", {0, kUserAreaSize - 1}},
      {"a run near the end", {1000, 1001, 1002, 1003, 1010}},
  };
  for (const Case& c : cases) {
    Bytes now = learn;
    Bytes expected = start;
    for (DWORD at : c.changed) {
      now[at] = static_cast<BYTE>(~now[at]);
      expected[area + at] = now[at];
    }
    if (!c.changed.empty()) {
      Dword2Byte_BE(count + 1, expected.data() + kDicHeaderOffset + kDicChangeCountOffset);
    }
    auto save = [&](CDicFileUser& file) {
      return file.SetAnlLearnData(now.data(), kUserAreaSize) == 1 && file.DicSave() == 1;
    };

    quibtest::WriteBytes(path, start);
    quibtest::WriteBytes(journal, {});
    long writes = 0;
    {
      auto file = OpenUser();
      const long before = host.WriteCount();
      ASSERT_TRUE(save(*file)) << c.what;
      writes = host.WriteCount() - before;
      EXPECT_EQ(expected, quibtest::ReadBytes(path)) << c.what;
      // The journal keeps its length until the handle gives the file up.
      const Bytes saved = quibtest::ReadBytes(journal);
      if (c.changed.empty()) {
        EXPECT_EQ(0, writes) << c.what;
        EXPECT_TRUE(saved.empty()) << c.what << ": the journal is untouched";
      }
      for (size_t at = kJournalHeadSize; at + 12 <= saved.size();) {
        const DWORD offset = Byte2Dword_BE(saved.data() + at);
        const DWORD length = Byte2Dword_BE(saved.data() + at + 4);
        const bool inArea = offset >= area && offset < area + kUserAreaSize;
        EXPECT_TRUE(!inArea || std::find(c.changed.begin(), c.changed.end(), offset - area) !=
                                   c.changed.end())
            << c.what << ": the journal saved the unchanged byte " << offset - area;
        at += 12 + length;
      }
      ASSERT_EQ(1, file->DicClose());
    }
    if (c.changed.empty()) continue;

    for (long point = 1; point <= writes; ++point) {
      quibtest::WriteBytes(path, start);
      quibtest::WriteBytes(journal, {});
      Bytes cutFile, cutJournal;
      {
        auto file = OpenUser();
        host.FailWritesFrom(point);
        EXPECT_FALSE(save(*file)) << c.what << ", write " << point;
        // What the disk holds when the process ends at the failed write.
        cutFile = quibtest::ReadBytes(path);
        cutJournal = quibtest::ReadBytes(journal);
        host.FailWritesFrom(0);
        file->DicClose();
      }
      quibtest::WriteBytes(Path("cut.dic"), cutFile);
      quibtest::WriteBytes(Path("cut.dic") + "-journal", cutJournal);
      OpenUser("cut.dic")->DicClose();
      const Bytes back = quibtest::ReadBytes(Path("cut.dic"));
      EXPECT_TRUE(back == start || back == expected)
          << c.what << ": the file after a cut at write " << point << " is neither state";
    }
  }
}

TEST_F(UserDicTest, ATableWriteComparesWithWhatTheFileHoldsNow) {
  // A write in front of the block area writes only the bytes that differ
  // from the file's. What it compares with must be the file as it is now:
  // after this object's own writes while it held the file, and after
  // another writer's change while it had given the file up (its handle
  // kept, the change within the tick of the file clock, or closed). A save
  // that puts back bytes the file held earlier must still land.
  const std::string path = Path("user.dic");
  Bytes earlier(kUserAreaSize), later(kUserAreaSize);
  for (DWORD i = 0; i < kUserAreaSize; ++i) {
    earlier[i] = static_cast<BYTE>(i * 7 + 3);
    later[i] = static_cast<BYTE>(i * 11 + 5);
  }
  auto save = [](CDicFileUser& file, const Bytes& area) {
    return file.SetAnlLearnData(area.data(), kUserAreaSize) == 1 && file.DicSave() == 1;
  };
  enum class Between { kHeld, kParked, kClosed };
  struct Case {
    const char* what;
    Between between;
  };
  const Case cases[] = {
      {"held throughout, changed and changed back", Between::kHeld},
      {"parked while another writer put the earlier bytes back", Between::kParked},
      {"closed while another writer put the earlier bytes back", Between::kClosed},
  };
  for (const Case& c : cases) {
    CreateUser();
    {
      auto file = OpenUser();
      ASSERT_TRUE(save(*file, earlier)) << c.what;
      ASSERT_EQ(1, file->DicClose()) << c.what;
    }
    ParkedUser file(dic_.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, file.SetFileName(B(path)));
    ASSERT_EQ(1, file.SetOpenMode(DIC_ACCESS_READWRITE));
    ASSERT_EQ(1, file.DicOpen(0)) << c.what;
    ASSERT_TRUE(save(file, later)) << c.what;
    const Bytes* expected = &later;
    if (c.between == Between::kHeld) {
      ASSERT_TRUE(save(file, earlier)) << c.what;
      expected = &earlier;
    } else {
      ASSERT_EQ(1, c.between == Between::kParked ? file.DicSuspend() : file.DicClose()) << c.what;
      {
        auto other = OpenUser();
        ASSERT_TRUE(save(*other, earlier)) << c.what;
        ASSERT_EQ(1, other->DicClose()) << c.what;
      }
      if (c.between == Between::kParked) file.TakeStatusOfNow(path);
      ASSERT_EQ(1, file.DicOpen(0)) << c.what;
      ASSERT_TRUE(save(file, later)) << c.what;
    }
    ASSERT_EQ(1, file.DicClose()) << c.what;
    const DWORD area = file.GetDicHeader().GetTableOffset(DICTBL_ANL_LEARN);
    const Bytes stored = quibtest::ReadBytes(path);
    ASSERT_GE(stored.size(), area + kUserAreaSize) << c.what;
    EXPECT_EQ(*expected, Bytes(stored.begin() + area, stored.begin() + area + kUserAreaSize))
        << c.what;
    auto back = OpenUser();
    Bytes read(kUserAreaSize);
    ASSERT_EQ(1, back->GetAnlLearnData(read.data(), kUserAreaSize)) << c.what;
    EXPECT_EQ(*expected, read) << c.what;
    back->DicClose();
  }
}

// --- Writes cut off part-way --------------------------------------------------------------

class UserDicCutOffTest : public UserDicTest {
 protected:
  // Runs `change` on a copy of `start` once to count its writes, then once
  // for every write point with the writes failing from there. After each
  // failure the dictionary must open (in the same object and in a new one)
  // and hold `kept`; the change is then made again and must succeed.
  template <typename Change>
  void CutAtEveryWrite(const Bytes& start, std::vector<TestWord> kept, Change change,
                       const char* what) {
    quibhost::Host& host = dic_.fixture().host();
    const std::string path = Path("user.dic");
    const std::string journal = path + "-journal";
    quibtest::WriteBytes(path, start);
    quibtest::WriteBytes(journal, {});
    long writes = 0;
    {
      auto file = OpenUser();
      long before = host.WriteCount();
      ASSERT_TRUE(change(*file)) << what;
      writes = host.WriteCount() - before;
    }
    ASSERT_GT(writes, 0) << what;
    for (long point = 1; point <= writes; ++point) {
      quibtest::WriteBytes(path, start);
      quibtest::WriteBytes(journal, {});
      auto file = OpenUser();
      host.FailWritesFrom(point);
      bool done = change(*file);
      host.FailWritesFrom(0);
      if (!done) {
        // The same object goes on after the failure...
        ASSERT_EQ(1, file->DicOpen(0)) << what << ", write " << point;
        for (TestWord& w : kept) {
          ASSERT_NE(nullptr, Find(*file, w)) << what << ", write " << point << ": " << w.yomi;
        }
        file->DicClose();
      }
      file.reset();
      // ...and so does a new one.
      auto back = OpenUser();
      for (TestWord& w : kept) {
        ASSERT_NE(nullptr, Find(*back, w)) << what << ", write " << point;
      }
      ASSERT_TRUE(change(*back)) << what << ": the change succeeds after write " << point;
    }
  }
};

TEST_F(UserDicCutOffTest, ARegistrationCutOffAnywhereLeavesEveryEarlierWord) {
  CreateUser();
  std::vector<TestWord> words = quibtest::GenerateWords(40, 17);
  {
    auto file = OpenUser();
    for (TestWord& w : words) ASSERT_EQ(1, Register(*file, w));
    ASSERT_EQ(1, file->DicClose());
  }
  Bytes start = quibtest::ReadBytes(Path("user.dic"));
  TestWord added{"\xB1\xB1\xB1", u"\u963F", 2};
  CutAtEveryWrite(
      start, words, [&](CDicFileUser& file) { return Register(file, added) == 1; },
      "a registration");
}

TEST_F(UserDicCutOffTest, ARegistrationThatSplitsABlockCutOffAnywhereLeavesEveryEarlierWord) {
  // Words with long notations that all fall into the block of readings
  // from "\xB1\xB1": the first registration that splits it is the one cut
  // off.
  std::vector<TestWord> words = quibtest::GenerateWords(1000, 5);
  for (TestWord& w : words) {
    w.yomi = "\xB1\xB1" + w.yomi;
    while (w.hyoki.size() < 90) w.hyoki += w.hyoki;
    w.hyoki.resize(90);
  }
  size_t split = 0;
  {
    CreateUser("probe.dic");
    auto probe = OpenUser("probe.dic");
    int blocks = probe->GetBlockKosu();
    for (size_t i = 0; i < words.size() && split == 0; ++i) {
      int ok = Register(*probe, words[i]);
      ASSERT_TRUE(ok || dGetLastError() == DICERR_EXISTS)
          << i << " error " << dGetLastError() << " blocks " << probe->GetBlockKosu();
      if (probe->GetBlockKosu() > blocks) split = i;
    }
    ASSERT_NE(0u, split) << "no registration split the block";
  }
  CreateUser();
  std::vector<TestWord> kept;
  {
    auto file = OpenUser();
    for (size_t i = 0; i < split; ++i) {
      if (Register(*file, words[i])) kept.push_back(words[i]);
    }
    ASSERT_EQ(1, file->DicClose());
  }
  Bytes start = quibtest::ReadBytes(Path("user.dic"));
  TestWord splitting = words[split];
  CutAtEveryWrite(
      start, kept, [&](CDicFileUser& file) { return Register(file, splitting) == 1; },
      "a registration with a block split");
}

TEST_F(UserDicCutOffTest, SavingTheLearningAreasCutOffAnywhereLeavesTheWords) {
  CreateUser();
  std::vector<TestWord> words = quibtest::GenerateWords(10, 3);
  {
    auto file = OpenUser();
    for (TestWord& w : words) ASSERT_EQ(1, Register(*file, w));
    ASSERT_EQ(1, file->DicClose());
  }
  Bytes start = quibtest::ReadBytes(Path("user.dic"));
  CutAtEveryWrite(
      start, words,
      [&](CDicFileUser& file) {
        BYTE learn[64] = {1, 2, 3};
        tagRECOUT entry = {3, 3, {3}};
        TestWord w{"\xC4\xC4", u"\u6597", 4};
        // The registration may have been finished before a cut.
        bool registered = Register(file, w) || dGetLastError() == DICERR_EXISTS;
        return file.SetCatCancel(u"a", u"b", 1) && file.SetRecCancel(&entry, 1) &&
               file.SetAnlLearnData(learn, 64) && registered && file.DicClose();
      },
      "a registration and the save of the learning areas");
}

// The changes of a held run (registrations, a save of the learning areas
// at a command's end) are steps of one journal change: cut off anywhere,
// the file keeps all of the run or none of it, and a learning area the
// undone run had saved is still saved by the same object afterwards.
TEST_F(UserDicCutOffTest, ABatchedRunCutOffAnywhereKeepsAllOfItOrNone) {
  CreateUser();
  std::vector<TestWord> words = quibtest::GenerateWords(10, 9);
  {
    auto file = OpenUser();
    for (TestWord& w : words) ASSERT_EQ(1, Register(*file, w));
    ASSERT_EQ(1, file->DicClose());
  }
  const Bytes start = quibtest::ReadBytes(Path("user.dic"));
  quibhost::Host& host = dic_.fixture().host();
  const BYTE learn[8] = {'Q', 'U', 'I', 'B', '2', '0', '0', '1'};
  TestWord first{"\xC4\xC4", u"\u6597", 4};
  TestWord second{"\xB1\xB2", u"\u963F", 2};
  bool learnSet = false;
  auto run = [&](CDicFileUser& file) {
    file.BatchChanges(1);
    learnSet = false;
    bool ok = Register(file, first) == 1;
    ok = ok && file.SetAnlLearnData(learn, sizeof learn) == 1;
    learnSet = ok;
    ok = ok && file.DicSave() == 1 && Register(file, second) == 1 && file.DicSave() == 1;
    file.BatchChanges(0);
    return ok && file.DicClose() == 1;
  };
  long writes = 0;
  {
    quibtest::WriteBytes(Path("user.dic") + "-journal", {});
    auto file = OpenUser();
    const long before = host.WriteCount();
    ASSERT_TRUE(run(*file));
    writes = host.WriteCount() - before;
  }
  const Bytes finished = quibtest::ReadBytes(Path("user.dic"));
  ASSERT_GT(writes, 4);
  for (long point = 1; point <= writes; ++point) {
    quibtest::WriteBytes(Path("user.dic"), start);
    quibtest::WriteBytes(Path("user.dic") + "-journal", {});
    auto file = OpenUser();
    host.FailWritesFrom(point);
    const bool done = run(*file);
    host.FailWritesFrom(0);
    if (!done) {
      // The same object goes on after the failure, and saves what it
      // still has to save.
      ASSERT_EQ(1, file->DicOpen(0)) << "write " << point;
      for (TestWord& w : words) ASSERT_NE(nullptr, Find(*file, w)) << "write " << point;
      EXPECT_EQ(1, file->DicClose()) << "write " << point;
    }
    file.reset();
    auto back = OpenUser();
    for (TestWord& w : words) ASSERT_NE(nullptr, Find(*back, w)) << "write " << point;
    const bool hasFirst = Find(*back, first) != nullptr;
    EXPECT_EQ(hasFirst, Find(*back, second) != nullptr) << "the steps end together, write " << point;
    if (hasFirst) EXPECT_EQ(finished, quibtest::ReadBytes(Path("user.dic"))) << "write " << point;
    BYTE read[8] = {};
    ASSERT_EQ(1, back->GetAnlLearnData(read, sizeof read));
    if (learnSet) {
      EXPECT_EQ(0, memcmp(learn, read, sizeof learn)) << "the area is saved again, write " << point;
    }
    back->DicClose();
  }
}

}  // namespace

// --- Damaged blocks ----------------------------------------------------------------

class DamagedUserDicTest : public UserDicTest {
 protected:
  // The place in the file of the block that holds a reading's record.
  tagBLOCKTBL BlockOf(CDicFileUser& file, const std::string& yomi) {
    tagBLOCKTBL entry = {};
    int n = -1;
    EXPECT_EQ(1, file.GetBlockInfo().GetBlockInfo(B(yomi), &entry, &n));
    return entry;
  }
};

TEST_F(DamagedUserDicTest, ARegistrationMeetingANodeOwnedFromPastTheArrayIsRefusedAsDamaged) {
  CreateUser();
  TestWord first{"\xB1", u"\u4E9C", 1}, elsewhere{"\xDC", u"\u8F2A", 1};
  tagBLOCKTBL block = {};
  DWORD node = 0;
  {
    auto file = OpenUser();
    ASSERT_EQ(1, Register(*file, first));
    ASSERT_EQ(1, Register(*file, elsewhere));
    block = BlockOf(*file, first.yomi);
    ASSERT_NE(block.dwAddress, BlockOf(*file, elsewhere.yomi).dwAddress);
    ASSERT_EQ(1, file->ReadBlock(B(first.yomi), 0));
    node = static_cast<DWORD>(file->GetBlock().GetBc().GetBase(1) +
                              file->GetCode().GetDicCode(0xB1));
    ASSERT_EQ(1, file->DicClose());
  }
  // The node of ｱ under the root names the owner 0xC001, far past the
  // block's node array, as a journal rolled back from damaged bytes left it.
  Bytes damaged = quibtest::ReadBytes(Path("user.dic"));
  damaged[block.dwAddress + kDicBcNodeSize * node + 2] = 0xC0;
  damaged[block.dwAddress + kDicBcNodeSize * node + 3] = 0x01;
  quibtest::WriteBytes(Path("user.dic"), damaged);

  auto file = OpenUser();
  TestWord longer{"\xB1\xB2", u"\u85CD", 1};
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, Register(*file, longer));
  EXPECT_EQ(DICERR_NOT_DICTIONARY, dGetLastError());
  EXPECT_EQ(nullptr, Find(*file, longer));
  // What is sound stays readable and writable.
  EXPECT_NE(nullptr, Find(*file, elsewhere));
  TestWord more{"\xDC\xB2", u"\u548C", 1};
  EXPECT_EQ(1, Register(*file, more));
  ASSERT_EQ(1, file->DicClose());
  file.reset();
  auto back = OpenUser();
  EXPECT_NE(nullptr, Find(*back, more));
  EXPECT_EQ(nullptr, Find(*back, longer));
}

// Random bytes changed inside the blocks that hold words, then words
// registered and looked up: nothing reads past an area (the sanitizers
// watch), a refused registration says why, and a word reported registered
// is found.
TEST_F(DamagedUserDicTest, RegistrationIntoRandomlyDamagedBlocksStaysInsideThem) {
  CreateUser();
  std::vector<TestWord> words = quibtest::GenerateWords(60, 29);
  std::vector<tagBLOCKTBL> blocks;
  {
    auto file = OpenUser();
    for (TestWord& w : words) ASSERT_EQ(1, Register(*file, w));
    for (TestWord& w : words) blocks.push_back(BlockOf(*file, w.yomi));
    ASSERT_EQ(1, file->DicClose());
  }
  const Bytes pristine = quibtest::ReadBytes(Path("user.dic"));
  const std::vector<TestWord> added = quibtest::GenerateWords(4, 31);
  std::mt19937 random(0xDA11A6E);
  int refused = 0, registered = 0;
  for (int round = 0; round < 100; ++round) {
    Bytes bytes = pristine;
    const size_t pick = random() % words.size();
    const tagBLOCKTBL& block = blocks[pick];
    const DWORD span = static_cast<DWORD>(block.wBcSize) + block.wBtLinkSize + block.wTailSize;
    for (int k = 0, n = 1 + static_cast<int>(random() % 4); k < n; ++k) {
      bytes[block.dwAddress + random() % span] = static_cast<BYTE>(random());
    }
    quibtest::WriteBytes(Path("user.dic"), bytes);
    auto file = User();
    if (!file->DicOpen(0)) continue;
    // Words into the damaged block (a longer reading and a new notation of
    // a stored one) and elsewhere.
    std::vector<TestWord> tries = {{words[pick].yomi + "\xB2", u"\u4E00", 1},
                                   {words[pick].yomi, u"\u4E8C\u4E09", 2},
                                   added[round % added.size()]};
    for (TestWord& w : tries) {
      const std::string label = "round " + std::to_string(round) + ", " + w.yomi;
      if (Register(*file, w)) {
        ++registered;
        EXPECT_NE(nullptr, Find(*file, w)) << label << ": reported registered";
      } else {
        ++refused;
        EXPECT_NE(DICERR_NONE, dGetLastError()) << label;
      }
    }
    for (TestWord& w : words) Find(*file, w);
    file->DicClose();
  }
  EXPECT_GT(registered, 0);
  EXPECT_GT(refused, 0);
}
