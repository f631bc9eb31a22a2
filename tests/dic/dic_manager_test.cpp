// The dictionary manager's sets, properties and modes, and its lookups,
// learning and words on the active set.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dic/dic_hinsi.h"
#include "dic/user_dic_journal.h"
#include "dic_manager_support.h"
#include "file_lock_probe.h"

namespace {

using quibtest::FreeForAWriter;
using quibtest::kWordAi;
using quibtest::kYomiA;
using quibtest::kYomiAi;
using quibtest::MgrWord;
using quibtest::U8;

class DicManagerTest : public quibtest::DicManagerFixture {
 protected:
  void SetUp() override {
    MakeSystems();
    MakeUser();
  }

  // A lookup of `yomi` on the active set for the learning steps.
  using Lookup = quibtest::DicLookup;

  // Reads the lookup's first two words and closes the set, as the
  // analyser does before a learning step.
  void ReadFirstTwo(Lookup& lookup) {
    ASSERT_EQ(1, mgr.Open(DIC_ACCESS_READ));
    ASSERT_EQ(1, mgr.GetFirst(&lookup.get, nullptr));
    ASSERT_EQ(1, mgr.GetNext(&lookup.get, nullptr));
    mgr.Close();
  }
};

TEST_F(DicManagerTest, ASetIsBuiltFromItsNamesAndIndexesPastNineAreRefused) {
  EXPECT_EQ(0, mgr.IsDicSetExist(0));
  ASSERT_EQ(1, BuildSet(0));
  EXPECT_EQ(1, mgr.IsDicSetExist(0));
  char user[kDicPathBufferSize] = {}, first[kDicPathBufferSize] = {};
  tagDICFILESET out{};
  out.pszUserDic = user;
  out.apszDic[0] = first;
  ASSERT_EQ(1, mgr.GetDicName(&out));
  EXPECT_EQ(User("user.dic"), user);
  EXPECT_EQ(Sys("one.dic"), first);
  EXPECT_EQ(1u, out.adwDicFlag[0]);

  // Every operation that takes a set index from its caller refuses 10.
  Names names;
  FillNames(names, 10, "user.dic", {"one.dic"});
  WCHAR title[kDicTitleUnits] = {};
  tagDICTITLESET titles{10, title, {}};
  struct Case {
    const char* what;
    int result;
  } const cases[] = {
      {"SetDicName", mgr.SetDicName(&names.set)},
      {"GetDicName", mgr.GetDicName(&names.set)},
      {"GetDicTitle", mgr.GetDicTitle(&titles)},
      {"SetFwdMatchDic", mgr.SetFwdMatchDic(&names.set)},
      {"GetFwdMatchDic", mgr.GetFwdMatchDic(&names.set)},
      {"CheckFwdMatchDic", mgr.CheckFwdMatchDic(10)},
      {"SetGakuMode", mgr.SetGakuMode(10, 1, nullptr)},
      {"SetActiveDic", mgr.SetActiveDic(10, nullptr)},
      {"SetDefaultDic", mgr.SetDefaultDic(10, nullptr)},
  };
  for (const Case& c : cases) {
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(0, c.result) << c.what;
  }
  EXPECT_EQ(0, mgr.IsDicSetExist(10));
  EXPECT_EQ(0, mgr.GetGakuMode(10));
  EXPECT_EQ(0, mgr.IsDicChanged(10));
  EXPECT_EQ(0u, mgr.GetProperty().GetActiveDic()) << "the refused index changed nothing";
}

TEST_F(DicManagerTest, ASetWithoutOtherDictionariesKeepsItsNamesAndStaysAbsent) {
  ASSERT_EQ(1, BuildSet(3, "user.dic", {}));
  EXPECT_EQ(0, mgr.IsDicSetExist(3));
  char user[kDicPathBufferSize] = {};
  tagDICFILESET out{3, user, {}, {}};
  ASSERT_EQ(1, mgr.GetDicName(&out));
  EXPECT_EQ(User("user.dic"), user);

  ASSERT_EQ(1, mgr.SetActiveDic(3, nullptr));
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, mgr.Open(DIC_ACCESS_READ));
  EXPECT_EQ(DICERR_NO_DICSET, dGetLastError());
  MgrWord word{kYomiAi, u"鮎"};
  tagTANGO t = word.Tango();
  EXPECT_EQ(0, mgr.AppendWord(&t));
  EXPECT_EQ(DICERR_NO_DICSET, mgr.GetAppendWordError()) << "kept for the caller";
  dSetLastError(DICERR_NONE);
  tagDICGET get{};
  EXPECT_EQ(0, mgr.GetHinsi(&get));
  EXPECT_EQ(DICERR_NO_DICSET, dGetLastError());
}

TEST_F(DicManagerTest, AWordIsRegisteredLookedUpAndDeletedInTheActiveSet) {
  ASSERT_EQ(1, BuildSet(0));
  MgrWord word{kYomiAi, u"鮎"};
  tagTANGO t = word.Tango();
  ASSERT_EQ(1, mgr.AppendWord(&t)) << dGetLastError();
  EXPECT_EQ((std::vector<std::u16string>{u"鮎", u"愛", u"藍"}), Candidates(kYomiAi))
      << "a new word comes first";

  EXPECT_EQ(0, mgr.AppendWord(&t));
  EXPECT_EQ(DICERR_EXISTS, mgr.GetAppendWordError());

  {
    // Another manager over the same files finds the word.
    CDicManager other(folders.mng(), 0);
    other.Init(nullptr, nullptr, nullptr);
    other.GetProperty().SetFolders(U8(Sys("")), U8(folders.users()));
    Names names;
    FillNames(names, 0, "user.dic", {"one.dic", "two.dic"});
    ASSERT_EQ(1, other.SetDicName(&names.set));
    ASSERT_EQ(1, other.Open(DIC_ACCESS_READ));
    Lookup lookup(kYomiAi);
    ASSERT_EQ(1, other.GetFirst(&lookup.get, nullptr));
    EXPECT_EQ(u"鮎", std::u16string(lookup.hyoki));
    other.Close();
  }

  ASSERT_EQ(1, mgr.DeleteWord(&t, 0)) << dGetLastError();
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Candidates(kYomiAi));
}

class DicManagerCommandTest : public DicManagerTest {
 protected:
  // Whether the journal beside `path` protects nothing: absent, empty or
  // cleared.
  static bool JournalIsEmpty(const std::string& path) {
    const std::vector<BYTE> journal = quibtest::ReadBytes(path + "-journal");
    return journal.size() < kJournalHeadSize ||
           std::all_of(journal.begin(), journal.begin() + kJournalHeadSize,
                       [](BYTE b) { return b == 0; });
  }
  // The candidates of a reading as one command of the engine object reads
  // them: its user dictionary taken back at the start, parked at the end.
  std::vector<std::u16string> Command(CDicManager& manager, const std::string& yomi) {
    manager.BeginCommand();
    if (!manager.Open(DIC_ACCESS_READ)) {
      manager.EndCommand();
      return {u"<open failed>"};
    }
    Lookup lookup(yomi);
    auto out = lookup.Walk([&](tagDICGET* g) { return manager.GetFirst(g, nullptr); },
                           [&](tagDICGET* g) { return manager.GetNext(g, nullptr); });
    manager.EndCommand();
    return out;
  }
  // Another engine object's manager over the same files, with set 0.
  void BuildOther(CDicManager& other) {
    other.Init(nullptr, nullptr, nullptr);
    other.GetProperty().SetFolders(U8(Sys("")), U8(folders.users()));
    Names names;
    FillNames(names, 0, "user.dic", {"one.dic", "two.dic"});
    ASSERT_EQ(1, other.SetDicName(&names.set));
  }
  int Register(CDicManager& manager, MgrWord word) {
    tagTANGO t = word.Tango();
    manager.BeginCommand();
    const int done = manager.AppendWord(&t);
    manager.EndCommand();
    return done;
  }
};

TEST_F(DicManagerCommandTest, ALookupAfterAnotherWritersChangeFindsItsWordUnderTheSameReading) {
  ASSERT_EQ(1, BuildSet(0));
  CDicManager other(folders.mng(), 0);
  ASSERT_NO_FATAL_FAILURE(BuildOther(other));
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Command(mgr, kYomiAi));
  ASSERT_EQ(1, Register(other, {kYomiAi, u"娃"})) << dGetLastError();
  // The set's line-up of the last reading must not outlive the reload of
  // the user dictionary that the other writer's change caused.
  EXPECT_EQ((std::vector<std::u16string>{u"娃", u"愛", u"藍"}), Command(mgr, kYomiAi));
}

// A held reader keeps its place in the process's list from one command to
// the next (another engine object's writer is refused at once), but takes
// the file's lock only when it reads the file: while its commands find
// everything in memory, another process may write, and the next run reads
// what it wrote.
TEST_F(DicManagerCommandTest, AHoldKeepsTheReaderListedAcrossCommandsUntilTheLastLetGo) {
  ASSERT_EQ(1, BuildSet(0));
  const std::string path = User("user.dic");
  CDicManager other(folders.mng(), 0);
  ASSERT_NO_FATAL_FAILURE(BuildOther(other));
  const std::vector<std::u16string> words{u"愛", u"藍"};
  EXPECT_EQ(words, Command(mgr, kYomiAi));
  EXPECT_TRUE(FreeForAWriter(path)) << "parked between commands";

  mgr.HoldUserDics();
  mgr.HoldUserDics();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(words, Command(mgr, kYomiAi)) << i;
    EXPECT_EQ(0, Register(other, {kYomiAi, u"娃"})) << "held after command " << i;
    EXPECT_TRUE(FreeForAWriter(path)) << "no lock while the commands read only memory";
  }
  mgr.LetGoUserDics();
  EXPECT_EQ(0, Register(other, {kYomiAi, u"娃"})) << "one hold is left";
  mgr.LetGoUserDics();
  ASSERT_EQ(1, Register(other, {kYomiAi, u"娃"})) << "the last let-go parks the handle";
  mgr.LetGoUserDics();
  EXPECT_EQ((std::vector<std::u16string>{u"娃", u"愛", u"藍"}), Command(mgr, kYomiAi))
      << "a let-go too many holds nothing";
  EXPECT_TRUE(FreeForAWriter(path));
}

// Another process of the engine, forked before the test opens anything:
// each Run() has it do `work` once and answers whether that succeeded.
class EngineProcess {
 public:
  explicit EngineProcess(const std::function<bool()>& work) {
    if (pipe(ask_) != 0 || pipe(answer_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ask_[1]);
      close(answer_[0]);
      char c = 0;
      while (read(ask_[0], &c, 1) == 1) {
        c = work() ? 'y' : 'n';
        if (write(answer_[1], &c, 1) != 1) break;
      }
      _exit(0);
    }
    close(ask_[0]);
    close(answer_[1]);
  }
  ~EngineProcess() {
    close(ask_[1]);
    close(answer_[0]);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool Run() {
    char c = 'r';
    return pid_ > 0 && write(ask_[1], &c, 1) == 1 && read(answer_[0], &c, 1) == 1 && c == 'y';
  }

 private:
  int ask_[2] = {-1, -1};
  int answer_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// Another process's registration while a run holds the set: the run reads
// on from the picture it began with, and the next run reads the new word.
TEST_F(DicManagerCommandTest, AnotherProcesssWordWrittenDuringAHeldRunIsReadByTheNextRun) {
  EngineProcess otherProcess([this] {
    CDicManager other(folders.mng(), 0);
    BuildOther(other);
    return Register(other, {kYomiAi, u"娃"}) == 1;
  });
  ASSERT_EQ(1, BuildSet(0));
  const std::vector<std::u16string> words{u"愛", u"藍"};
  EXPECT_EQ(words, Command(mgr, kYomiAi));
  mgr.HoldUserDics();
  EXPECT_EQ(words, Command(mgr, kYomiAi));
  ASSERT_TRUE(otherProcess.Run()) << "another process writes while the run reads memory";
  EXPECT_EQ(words, Command(mgr, kYomiAi)) << "the run's commands keep the picture of its start";
  mgr.LetGoUserDics();
  EXPECT_EQ((std::vector<std::u16string>{u"娃", u"愛", u"藍"}), Command(mgr, kYomiAi))
      << "the next run reads the other process's word";
}

TEST_F(DicManagerCommandTest, WritesWithinAHoldAndAnotherWritersChangeBetweenHoldsAreSeen) {
  ASSERT_EQ(1, BuildSet(0));
  const std::string path = User("user.dic");
  CDicManager other(folders.mng(), 0);
  ASSERT_NO_FATAL_FAILURE(BuildOther(other));

  mgr.HoldUserDics();
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Command(mgr, kYomiAi));
  // A registration inside the hold is a writer's command as ever: saved
  // and the file let go at its end; the next lookup holds it again.
  ASSERT_EQ(1, Register(mgr, {kYomiAi, u"鮎"})) << dGetLastError();
  EXPECT_TRUE(FreeForAWriter(path)) << "the writer parked at its end";
  EXPECT_EQ((std::vector<std::u16string>{u"鮎", u"愛", u"藍"}), Command(mgr, kYomiAi));
  EXPECT_FALSE(FreeForAWriter(path));
  EXPECT_EQ(0, Register(other, {kYomiAi, u"娃"})) << "no other writer while held";
  mgr.LetGoUserDics();

  ASSERT_EQ(1, Register(other, {kYomiAi, u"娃"})) << dGetLastError();
  mgr.HoldUserDics();
  EXPECT_EQ((std::vector<std::u16string>{u"娃", u"鮎", u"愛", u"藍"}), Command(mgr, kYomiAi))
      << "the first command of the next hold reads the other writer's word";
  mgr.LetGoUserDics();
}

// Learning after a commit runs as one hold: its writer keeps handle and
// exclusive lock from one learning step to the next, every step is in the
// file at the end of its command, and the journal protects the run's steps
// as one change until the let-go, which ends it and gives the file up.
TEST_F(DicManagerCommandTest, AHeldWriterKeepsTheFileWhileEachStepEndsInIt) {
  ASSERT_EQ(1, BuildSet(0));
  const std::string path = User("user.dic");
  CDicManager other(folders.mng(), 0);
  ASSERT_NO_FATAL_FAILURE(BuildOther(other));
  Lookup lookup(kYomiAi);
  mgr.BeginCommand();
  ASSERT_NO_FATAL_FAILURE(ReadFirstTwo(lookup));
  mgr.EndCommand();

  mgr.HoldUserDics();
  mgr.BeginCommand();
  ASSERT_EQ(1, mgr.LrnStart(&lookup.get));
  mgr.EndCommand();
  mgr.BeginCommand();
  ASSERT_EQ(1, mgr.LrnTango(&lookup.get)) << dGetLastError();
  mgr.EndCommand();
  EXPECT_FALSE(FreeForAWriter(path)) << "the writer is held";
  EXPECT_FALSE(JournalIsEmpty(path)) << "the run's change is still protected";
  const std::vector<BYTE> learned = quibtest::ReadBytes(path);
  EXPECT_EQ(0, Register(other, {kYomiAi, u"娃"})) << "no other writer while held";
  mgr.BeginCommand();
  ASSERT_EQ(1, mgr.LrnEnd(&lookup.get));
  mgr.EndCommand();
  mgr.LetGoUserDics();
  EXPECT_TRUE(FreeForAWriter(path)) << "the last let-go parks the handle";
  EXPECT_TRUE(JournalIsEmpty(path)) << "the let-go ends the run's change";
  EXPECT_EQ(learned, quibtest::ReadBytes(path)) << "nothing was left to write at the end";
  EXPECT_EQ((std::vector<std::u16string>{u"藍", u"愛"}), Command(other, kYomiAi));
}

// The end of learning leaves the user dictionary's handle parked as a
// reader's for the reads after it, rather than opening the file afresh:
// the next command still reads a change made after the learning, whether
// another writer wrote the file (within the same tick of the file clock,
// which only the change count shows) or a file was put in its place.
TEST_F(DicManagerCommandTest, TheReaderLeftByTheEndOfLearningReadsTheNextChangeOfTheFile) {
  ASSERT_EQ(1, BuildSet(0));
  const std::string path = User("user.dic");
  const std::vector<BYTE> unlearned = quibtest::ReadBytes(path);
  CDicManager other(folders.mng(), 0);
  ASSERT_NO_FATAL_FAILURE(BuildOther(other));
  const struct {
    const char* change;
    std::function<void()> make;
    std::vector<std::u16string> after;
  } cases[] = {
      {"the file before the learning put in its place",
       [&] {
         quibtest::WriteBytes(path + ".new", unlearned);
         ASSERT_EQ(0, chmod((path + ".new").c_str(), 0600));
         ASSERT_EQ(0, rename((path + ".new").c_str(), path.c_str()));
       },
       {u"愛", u"藍"}},
      {"another writer's word",
       [&] { ASSERT_EQ(1, Register(other, {kYomiAi, u"娃"})) << dGetLastError(); },
       {u"娃", u"藍", u"愛"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    // Learns the second word of the reading in one held run, as a commit does.
    Lookup lookup(kYomiAi);
    mgr.BeginCommand();
    ASSERT_NO_FATAL_FAILURE(ReadFirstTwo(lookup));
    mgr.EndCommand();
    mgr.HoldUserDics();
    ASSERT_NO_FATAL_FAILURE(LearnInCommands(&lookup.get));
    mgr.LetGoUserDics();
    EXPECT_TRUE(FreeForAWriter(path)) << "the parked reader holds no lock";
    EXPECT_TRUE(JournalIsEmpty(path));
    EXPECT_EQ((std::vector<std::u16string>{u"藍", u"愛"}), Command(other, kYomiAi))
        << "the learning is in the file";
    ASSERT_NO_FATAL_FAILURE(c.make());
    EXPECT_EQ(c.after, Command(mgr, kYomiAi));
  }
}

// A process that ends in the middle of a learning run (killed, crashed)
// leaves the run's steps in the file under the journal: the next open, in
// another process, undoes them all, and the file is as it was before the
// run, byte for byte; the same learning made again ends whole.
TEST_F(DicManagerCommandTest, ALearningRunCutOffBeforeItsLetGoIsUndoneWhole) {
  const std::string path = User("user.dic");
  const std::vector<BYTE> before = quibtest::ReadBytes(path);
  auto learn = [](CDicManager& manager, bool letGo) {
    Lookup lookup(kYomiAi);
    manager.BeginCommand();
    EXPECT_EQ(1, manager.Open(DIC_ACCESS_READ));
    EXPECT_EQ(1, manager.GetFirst(&lookup.get, nullptr));
    EXPECT_EQ(1, manager.GetNext(&lookup.get, nullptr));
    manager.Close();
    manager.EndCommand();
    manager.HoldUserDics();
    manager.BeginCommand();
    bool ok = manager.LrnStart(&lookup.get) == 1;
    manager.EndCommand();
    manager.BeginCommand();
    ok = ok && manager.LrnTango(&lookup.get) == 1;
    manager.EndCommand();
    if (letGo) {
      manager.BeginCommand();
      ok = ok && manager.LrnEnd(&lookup.get) == 1;
      manager.EndCommand();
      manager.LetGoUserDics();
    }
    return ok;
  };
  const pid_t child = fork();
  if (child == 0) {
    CDicManager other(folders.mng(), 0);
    BuildOther(other);
    // Ends with the run's steps written and the journal protecting them.
    _exit(learn(other, false) && !JournalIsEmpty(path) && quibtest::ReadBytes(path) != before
              ? 0
              : 1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's run";

  ASSERT_EQ(1, BuildSet(0));
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Command(mgr, kYomiAi))
      << "nothing of the cut-off run is learned";
  EXPECT_EQ(before, quibtest::ReadBytes(path));
  EXPECT_TRUE(JournalIsEmpty(path));
  ASSERT_TRUE(learn(mgr, true));
  EXPECT_TRUE(JournalIsEmpty(path));
  CDicManager other(folders.mng(), 0);
  ASSERT_NO_FATAL_FAILURE(BuildOther(other));
  EXPECT_EQ((std::vector<std::u16string>{u"藍", u"愛"}), Command(other, kYomiAi));
}

// The end of learning leaves the default set open for the analyser's
// reads without closing its system dictionaries; one whose file changed
// while learning ran is still read afresh there.
TEST_F(DicManagerTest, TheEndOfLearningReadsASystemDictionaryChangedMeanwhile) {
  ASSERT_EQ(1, BuildSet(0));
  Lookup lookup(kYomiAi);
  ASSERT_NO_FATAL_FAILURE(ReadFirstTwo(lookup));
  ASSERT_EQ(1, mgr.LrnStart(&lookup.get));
  ASSERT_EQ(1, mgr.LrnTango(&lookup.get)) << dGetLastError();

  const MgrWord sweetfish{kYomiAi, u"鮎", 1, TANGO_KIND_SYSTEM};
  // Put in place as an update would: a new file renamed over the one the
  // set has open; its time ten seconds on, so that the change shows
  // whatever the file clock's tick.
  ASSERT_NO_FATAL_FAILURE(
      MakeSystem(Sys("new.dic"), {kWordAi, quibtest::kWordIndigo, sweetfish}));
  ASSERT_EQ(0, rename(Sys("new.dic").c_str(), Sys("two.dic").c_str()));
  struct stat now;
  ASSERT_EQ(0, stat(Sys("two.dic").c_str(), &now));
  struct timespec times[2] = {now.st_atim, now.st_mtim};
  times[1].tv_sec += 10;
  ASSERT_EQ(0, utimensat(AT_FDCWD, Sys("two.dic").c_str(), times, 0));
  ASSERT_EQ(1, mgr.LrnEnd(&lookup.get));

  Lookup after(kYomiAi);
  const std::vector<std::u16string> words =
      after.Walk([&](tagDICGET* g) { return mgr.GetFirst(g, nullptr); },
                 [&](tagDICGET* g) { return mgr.GetNext(g, nullptr); });
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(u"藍", words.front()) << "the learned word first";
  EXPECT_NE(words.end(), std::find(words.begin(), words.end(), u"鮎"))
      << "the system dictionary's new word is read";
  mgr.Close();
}

TEST_F(DicManagerTest, ASetWithoutAUserDictionaryNeverLearns) {
  ASSERT_EQ(1, BuildSet(0, ""));
  DWORD old = 9;
  EXPECT_EQ(1, mgr.SetGakuMode(0, 1, &old));
  EXPECT_EQ(0u, mgr.GetProperty().GetGakuMode(0)) << "stored as 0";
  EXPECT_EQ(0, mgr.GetGakuMode(0));

  // Learning then answers 1 and changes nothing.
  Lookup lookup(kYomiAi);
  ASSERT_NO_FATAL_FAILURE(ReadFirstTwo(lookup));
  EXPECT_EQ(1, mgr.LrnTango(&lookup.get));
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Candidates(kYomiAi));

  ASSERT_EQ(1, BuildSet(1));
  EXPECT_EQ(1, mgr.GetGakuMode(1)) << "a set with a user dictionary learns by default";
}

TEST_F(DicManagerTest, LearningTheChosenCandidateFollowsTheLearningMode) {
  ASSERT_EQ(1, BuildSet(0));
  auto learnSecond = [this]() -> int {
    Lookup lookup(kYomiAi);
    if (!mgr.Open(DIC_ACCESS_READ) || !mgr.GetFirst(&lookup.get, nullptr) ||
        !mgr.GetNext(&lookup.get, nullptr))
      return 0;
    mgr.Close();
    return mgr.LrnStart(&lookup.get) && mgr.LrnTango(&lookup.get) && mgr.LrnEnd(&lookup.get) ? 1
                                                                                             : 0;
  };
  ASSERT_EQ(1, mgr.SetGakuMode(0, 0, nullptr));
  ASSERT_EQ(1, learnSecond());
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Candidates(kYomiAi)) << "learning is off";
  EXPECT_TRUE(UserWords(kYomiAi).empty());

  ASSERT_EQ(1, mgr.SetGakuMode(0, 1, nullptr));
  ASSERT_EQ(1, learnSecond()) << dGetLastError();
  EXPECT_EQ((std::vector<std::u16string>{u"藍", u"愛"}), Candidates(kYomiAi));
}

TEST_F(DicManagerTest, TakenInWordsFollowTheTakeInModeOfTheSetNamed) {
  ASSERT_EQ(1, BuildSet(0));
  CDicHinsiCore hinsi;
  ASSERT_EQ(1, hinsi.SetHinsiNo(1));
  BYTE form[kHinsiAnlSize] = {};
  ASSERT_EQ(1, hinsi.GetHinsiAnl(form, 0));
  std::string reading = kYomiAi;
  std::u16string notation = u"鮎";
  tagDICGET get{};
  get.pYomi = reinterpret_cast<BYTE*>(&reading[0]);
  get.pwzHyoki = &notation[0];
  get.pHinsi = form;

  ASSERT_EQ(0u, mgr.GetProperty().GetTakeInMode(4));
  EXPECT_EQ(1, mgr.AppendWordTorikomi(&get, nullptr, 4));
  EXPECT_TRUE(UserWords(kYomiAi).empty()) << "set 4 takes nothing in";
  EXPECT_EQ(1, mgr.AppendWordTorikomi(&get, nullptr, kDicActiveSet)) << dGetLastError();
  mgr.Close();
  ASSERT_EQ(1u, UserWords(kYomiAi).size());
  EXPECT_EQ(u"鮎", UserWords(kYomiAi)[0].first);
}

TEST_F(DicManagerTest, AChangedFileIsReportedOnce) {
  ASSERT_EQ(1, BuildSet(0));
  ASSERT_EQ(1, mgr.Open(DIC_ACCESS_READ));
  ASSERT_EQ(1, mgr.Close());
  EXPECT_EQ(0, mgr.IsDicChanged(kDicActiveSet));
  struct utimbuf times {
    1000000000, 1000000000
  };
  ASSERT_EQ(0, utime(Sys("two.dic").c_str(), &times));
  EXPECT_EQ(1, mgr.IsDicChanged(kDicActiveSet));
  EXPECT_EQ(0, mgr.IsDicChanged(0)) << "taken in by the first report";
  EXPECT_EQ(0, mgr.IsDicChanged(5)) << "no such set";
}

TEST_F(DicManagerTest, ModeDependentDictionariesAreReplacedNotPiledUp) {
  // They go in front of the main system dictionary, which the first one
  // becomes: its header's system-dictionary type (fixed word 23) is 0.
  {
    std::fstream file(Sys("one.dic"), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(kDicHeaderOffset + 2 * DICHDR_SYSDIC_TYPE);
    file.write("\0\0", 2);
  }
  MakeSystem(Sys("mode.dic"), {{kYomiAi, u"阿井", 1, TANGO_KIND_SYSTEM}});
  ASSERT_EQ(1, BuildSet(0));
  std::string mode = Sys("mode.dic");
  const unsigned char* paths[kDicSetFileCount] = {U8(mode)};
  const WORD masks[kDicSetFileCount] = {1};
  ASSERT_EQ(1, mgr.SetModeDependDic(paths, masks));
  EXPECT_EQ((std::vector<std::u16string>{u"阿井", u"愛", u"藍"}), Candidates(kYomiAi, 1));
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Candidates(kYomiAi, 2))
      << "another mode does not consult it";

  unsigned char stored[kDicSetFileCount][kDicModeDependPathSize] = {};
  unsigned char* out[kDicSetFileCount];
  for (int j = 0; j < kDicSetFileCount; ++j) out[j] = stored[j];
  WORD outMasks[kDicSetFileCount] = {};
  ASSERT_EQ(1, mgr.GetModeDependDic(out, outMasks));
  EXPECT_EQ(mode, reinterpret_cast<char*>(stored[0]));
  EXPECT_EQ(1, outMasks[0]);

  // Named again without it, the set no longer consults it.
  const unsigned char* none[kDicSetFileCount] = {};
  ASSERT_EQ(1, mgr.SetModeDependDic(none, nullptr));
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Candidates(kYomiAi, 1));
  // A set built afterwards has none either.
  ASSERT_EQ(1, mgr.CheckSharedDic());
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Candidates(kYomiAi, 1));
}

TEST_F(DicManagerTest, EverySetIsRebuiltFromTheStoredNames) {
  ASSERT_EQ(1, mgr.CheckSharedDic());
  for (DWORD i = 0; i < kDicSetCount; ++i) EXPECT_EQ(0, mgr.IsDicSetExist(i)) << i;
  ASSERT_EQ(1, BuildSet(0));
  ASSERT_EQ(1, BuildSet(2, "", {"two.dic"}));
  ASSERT_EQ(1, mgr.CheckSharedDic());
  EXPECT_EQ(1, mgr.IsDicSetExist(0));
  EXPECT_EQ(1, mgr.IsDicSetExist(2));
  EXPECT_EQ(0, mgr.IsDicSetExist(1));
  int old = -1;
  EXPECT_EQ(1, mgr.SetShareDic(1, &old));
  mgr.DisableSharedMemory();
  ASSERT_EQ(1, mgr.SetActiveDic(2, nullptr));
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Candidates(kYomiAi));
}

TEST_F(DicManagerTest, ForwardMatchSetsListWordsByTheirBeginning) {
  quibtest::SysWordsAccessible access;
  Names names;
  FillNames(names, 1, "", {"one.dic"});
  ASSERT_EQ(1, mgr.SetFwdMatchDic(&names.set));
  char user[kDicPathBufferSize] = {}, first[kDicPathBufferSize] = {};
  tagDICFILESET out{1, user, {first}, {}};
  ASSERT_EQ(1, mgr.GetFwdMatchDic(&out));
  EXPECT_EQ(Sys("one.dic"), first) << "set 1 keeps its names";
  EXPECT_EQ(1, mgr.CheckFwdMatchDic(1));
  DWORD status = 0;
  MgrWord word{std::string(40, '\0'), std::u16string(101, u'\0')};
  tagTANGO t = word.Tango();
  EXPECT_EQ(1, mgr.SearchFwdMatchDic(1, &t, U8(kYomiA), 0, nullptr, nullptr, &status));
  EXPECT_EQ(static_cast<DWORD>(-1), status) << "set 1 has nothing to list";

  FillNames(names, 0, "", {"one.dic", "two.dic"});
  ASSERT_EQ(1, mgr.SetFwdMatchDic(&names.set));
  EXPECT_EQ(1, mgr.CheckFwdMatchDic(0));
  std::vector<std::u16string> listed;
  DWORD phase = 0;
  for (int guard = 0; guard < 100; ++guard) {
    DWORD count = 0;
    LONG hasCmnt = -1;
    ASSERT_EQ(1, mgr.SearchFwdMatchDic(0, &t, U8(kYomiA), phase, &count, &hasCmnt, &status))
        << dGetLastError();
    if (status == static_cast<DWORD>(-1)) break;
    if (status == 0) listed.push_back(t.pwzHyoki);
    phase = status == 0 ? SRCHPAC_MODE_ENTRY : SRCHPAC_MODE_RECORD;
  }
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), listed);

  dSetLastError(DICERR_NONE);
  EXPECT_EQ(
      0, mgr.SearchFwdMatchDic(0, &t, U8(std::string(33, '\xB1')), 0, nullptr, nullptr, &status));
  EXPECT_EQ(DICERR_YOMI_TOO_LONG, dGetLastError());
  EXPECT_EQ(0, mgr.SearchFwdMatchDic(2, &t, U8(kYomiA), 0, nullptr, nullptr, &status));
  EXPECT_EQ(DICERR_NO_DICSET, dGetLastError());
  EXPECT_EQ(0, mgr.CheckFwdMatchDic(2));
  EXPECT_EQ(1, mgr.CloseFwdMatchDic());
}

}  // namespace
