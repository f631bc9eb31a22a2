// The dictionary engine through the development host and the built
// quibx3de.so: every command goes through the engine's exports the way the
// core's dictionary handle sends it (the module loaded through the host
// around each command, the engine object made on the first one).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/dic_engine.h"
#include "host/dic_tool.h"
#include "host/host_test_util.h"
#include "host/quibhost.h"
#include "modules/api/reading_code.h"
#include "quib_test_paths.h"

namespace {

using quibhost_test::TempDir;
using quibhost_test::WriteText;

constexpr DWORD kOpenRead = 0x80000000u;
constexpr DWORD kOpenReadWrite = 0xC0000000u;
constexpr DWORD kVersionCurrent = 20;
constexpr DWORD kNoun = 1;  // registration number of 名詞

std::string Code(const char16_t* kana) {
  std::string code;
  EXPECT_TRUE(quibhost::KanaToReadingCode(kana, &code)) << "not kana";
  return code;
}

// A path in a record's path buffer.
struct Path {
  char text[kDicPathBufferSize] = {};
  explicit Path(const std::string& path) { path.copy(text, sizeof text - 1); }
};

// A comment record as analysis commands 280 and 281 hand it out.
struct Comment {
  WORD kind;
  std::u16string text;
  std::vector<std::u16string> lines;
};
using WordComments = std::vector<std::pair<std::u16string, std::vector<Comment>>>;

// A host over a configuration of its own: the built libraries, and a
// system-dictionary folder and a user folder in a temporary folder (or the
// system-dictionary folder given).
class DicSystemTest : public ::testing::Test {
 protected:
  void Load(const std::string& systemFolder = "") {
    system_ = systemFolder.empty() ? root_.File("systemdic") + "/" : systemFolder;
    users_ = root_.File("users") + "/";
    mkdir(root_.File("systemdic").c_str(), 0700);
    mkdir(root_.File("users").c_str(), 0700);
    const std::string config = root_.File("quib.conf");
    WriteText(config, "[ModulePath]\nServerModules = " + std::string(QUIB_TEST_LIB_DIR) +
                          "/\nSystemdicDir = " + system_ + "\nUsersDir = " + users_ + "\n");
    std::string error;
    ASSERT_TRUE(host_.LoadConfig(config, &error)) << error;
    ASSERT_TRUE(host_.LoadLibraries(&error)) << error;
  }

  // Commands 1 and 65: the manager, with the two folders.
  bool Started(quibhost::DicEngine& engine) {
    tagCMNPAC r{};
    if (engine.CallDicCmn(DICCMN_INIT, &r) != 1) return false;
    Path system(system_), users(users_);
    r = tagCMNPAC{};
    r.pData1 = system.text;
    r.pData2 = users.text;
    return engine.CallDicCmn(DICCMN_SET_FOLDERS, &r) == 1;
  }
  void Start(quibhost::DicEngine& engine) { ASSERT_TRUE(Started(engine)); }

  // Command 23: a new dictionary file, a user dictionary when `user`.
  void MakeDic(quibhost::DicEngine& engine, const std::string& path, bool user) {
    Path file(path);
    tagCMNPAC r{};
    r.pszDicPath = file.text;
    r.lParam = user ? 1 : 0;
    WCHAR title[] = u"試験";
    r.pData2 = title;
    ASSERT_EQ(1, engine.CallDicCmn(DICCMN_MAKE_DIC_FILE, &r)) << path << ": error " << r.dwError;
  }

  // Command 3 on set 0 (then 55: the set was built).
  bool NamedSet0(quibhost::DicEngine& engine, const std::string& user, const std::string& system) {
    Path userPath(user), systemPath(system), empty("");
    tagDICFILESET names{};
    names.dwDicSetNo = 0;
    names.pszUserDic = userPath.text;
    names.apszDic[0] = systemPath.text;
    names.adwDicFlag[0] = 1;
    for (int i = 1; i < kDicSetFileCount; ++i) names.apszDic[i] = empty.text;
    tagCMNPAC r{};
    r.pDicFileSet = &names;
    if (engine.CallDicCmn(DICCMN_SET_DIC_NAME, &r) != 1) return false;
    r = tagCMNPAC{};
    r.pDicFileSet = &names;
    return engine.CallDicCmn(DICCMN_IS_DIC_SET_EXIST, &r) == 1 && r.lParam == 1;
  }
  void OpenSet0(quibhost::DicEngine& engine, const std::string& user, const std::string& system) {
    ASSERT_TRUE(NamedSet0(engine, user, system)) << "set 0 was built from its files";
  }

  // Command 24: the active set opened for reading, as the analyser opens
  // it before its lookups.
  DWORD OpenedForReading(quibhost::DicEngine& engine) {
    tagCMNPAC open{};
    open.dwParam = kOpenRead;
    return engine.CallDicCmn(DICCMN_OPEN, &open) == 1 ? 0 : open.dwError + 1000;
  }
  void OpenForReading(quibhost::DicEngine& engine) { ASSERT_EQ(0u, OpenedForReading(engine)); }

  // Command 32; the error word on failure, 0 on success.
  DWORD Register(quibhost::DicEngine& engine, const std::string& reading, std::u16string notation) {
    std::string key = reading;
    tagTANGO word{reinterpret_cast<unsigned char*>(key.data()), notation.data(), kNoun,
                  TANGO_KIND_USER};
    tagCMNPAC r{};
    r.pData1 = &word;
    return engine.CallDicCmn(DICCMN_APPEND_WORD, &r) ? 0 : r.dwError;
  }

  // Analysis 258 and 259: the notations of a reading, in order.
  std::vector<std::u16string> Notations(quibhost::DicEngine& engine, const std::string& reading) {
    std::vector<std::u16string> out;
    quibhost::DicGetRecord lookup(reading);
    bool ok = lookup.Walk(engine, [&]() {
      out.push_back(lookup.Notation());
      EXPECT_EQ(kNoun, lookup.get.dwHinsiNo);
    });
    EXPECT_TRUE(ok) << "error " << lookup.record.dwError;
    return out;
  }

  // The comment records of every word of a reading of the small
  // dictionary, in the dictionary's order, read one word at a time.
  void SmallDicComments(const char16_t* kana, WordComments* words) {
    const std::string small = QUIB_TEST_SMALL_DIC;
    Load(small.substr(0, small.rfind('/') + 1));
    quibhost::DicEngine engine(host_);
    Start(engine);
    OpenSet0(engine, "", small);
    OpenForReading(engine);
    quibhost::DicGetRecord lookup(Code(kana));
    const bool walked = lookup.Walk(engine, [&]() {
      std::vector<Comment> comments;
      tagANLPAC ask{};
      ask.pDicGet = &lookup.get;
      for (DWORD code = DICANL_GET_CMNT_DATA_FIRST;; code = DICANL_GET_CMNT_DATA_NEXT) {
        tagCMNTGET record{};
        ask.pData1 = &record;
        ASSERT_EQ(1, engine.CallDicAnl(code, &ask)) << ask.dwError;
        if (lookup.get.nResult == DICGET_NONE) break;
        Comment c{record.wKind, record.wzCmnt, {}};
        for (WORD i = 0; i < record.wRelatedCount; ++i) c.lines.emplace_back(record.apwzRelated[i]);
        comments.push_back(c);
      }
      words->emplace_back(lookup.Notation(), comments);
    });
    ASSERT_TRUE(walked) << "error " << lookup.record.dwError;
  }

  TempDir root_;
  std::string system_, users_;
  quibhost::Host host_;
};

TEST_F(DicSystemTest, ARegisteredWordIsFoundAndOutlivesTheEngineObject) {
  Load();
  const std::string user = users_ + "user.dic", system = system_ + "system.dic";
  const std::string reading = Code(u"クイブ");
  {
    quibhost::DicEngine engine(host_);
    Start(engine);
    MakeDic(engine, system, false);
    MakeDic(engine, user, true);
    OpenSet0(engine, user, system);
    ASSERT_EQ(0u, Register(engine, reading, u"久伊部"));

    tagCMNPAC open{};
    open.dwParam = kOpenRead;
    ASSERT_EQ(1, engine.CallDicCmn(DICCMN_OPEN, &open)) << open.dwError;
    std::string key = reading;
    BYTE filter[kHinsiAnlSize] = {};
    for (int k = 12; k <= 16; ++k) filter[k] = 0xFF;
    tagDICGET get{};
    get.pYomi = reinterpret_cast<unsigned char*>(key.data());
    get.pHinsi = filter;
    tagANLPAC r{};
    r.pDicGet = &get;
    ASSERT_EQ(1, engine.CallDicAnl(DICANL_GET_HINSI, &r)) << r.dwError;
    EXPECT_EQ(static_cast<DWORD>(DICGET_FOUND), get.nResult);
    EXPECT_EQ(std::vector<std::u16string>{u"久伊部"}, Notations(engine, reading));

    tagCMNPAC close{};
    ASSERT_EQ(1, engine.CallDicCmn(DICCMN_CLOSE, &close)) << close.dwError;
  }
  // A new engine object on the same files.
  quibhost::DicEngine engine(host_);
  Start(engine);
  OpenSet0(engine, user, system);
  tagCMNPAC open{};
  open.dwParam = kOpenRead;
  ASSERT_EQ(1, engine.CallDicCmn(DICCMN_OPEN, &open)) << open.dwError;
  EXPECT_EQ(std::vector<std::u16string>{u"久伊部"}, Notations(engine, reading));
  EXPECT_EQ(9u, Register(engine, reading, u"久伊部")) << "registered already";
}

TEST_F(DicSystemTest, AFailedRegistrationReportsItsOwnErrorWord) {
  Load();
  const std::string user = users_ + "user.dic", system = system_ + "system.dic";
  quibhost::DicEngine engine(host_);
  Start(engine);
  MakeDic(engine, system, false);
  MakeDic(engine, user, true);
  OpenSet0(engine, user, system);

  // No dictionary set (last error 16): 4.
  tagCMNPAC r{};
  r.dwParam = 5;
  ASSERT_EQ(1, engine.CallDicCmn(DICCMN_SET_ACTIVE_DIC, &r));
  EXPECT_EQ(4u, Register(engine, Code(u"カ"), u"蚊"));
  r = tagCMNPAC{};
  r.dwParam = 0;
  ASSERT_EQ(1, engine.CallDicCmn(DICCMN_SET_ACTIVE_DIC, &r));

  // A write that fails (the operating system's failure, last error 0): 6,
  // and the dictionary stays as it was.
  const std::string reading = Code(u"カ");
  host_.FailWritesFrom(1);
  EXPECT_EQ(6u, Register(engine, reading, u"蚊"));
  host_.FailWritesFrom(0);
  EXPECT_EQ(0u, Register(engine, reading, u"蚊"));

  // A block that cannot be split (last error 12): 2. One reading's record
  // grows past a block with words of long notations, and a block holding
  // a single record cannot be divided.
  const std::string crowded = Code(u"クイブ");
  DWORD error = 0;
  int stored = 0;
  for (; stored < 400 && error == 0; ++stored) {
    std::u16string notation;
    for (int k = 0; k < 100; ++k) notation += static_cast<char16_t>(0x4E00 + stored * 100 + k);
    error = Register(engine, crowded, notation);
  }
  EXPECT_EQ(2u, error) << "after " << stored << " words";
  tagCMNPAC open{};
  open.dwParam = kOpenRead;
  ASSERT_EQ(1, engine.CallDicCmn(DICCMN_OPEN, &open)) << open.dwError;
  EXPECT_EQ(static_cast<size_t>(stored - 1), Notations(engine, crowded).size())
      << "the words before the failure stay";
  EXPECT_EQ(std::vector<std::u16string>{u"蚊"}, Notations(engine, reading));
}

TEST_F(DicSystemTest, TheEasedReadingRuleOf548OutlivesCommonAndAnalysisCommands) {
  Load();
  const std::string user = users_ + "user.dic";
  quibhost::DicEngine engine(host_);
  Start(engine);
  MakeDic(engine, user, true);

  // The user dictionary by path, for writing.
  Path path(user);
  tagDICSET selector{};
  selector.lDicSetNo = -1;
  selector.pszDicPath = path.text;
  tagUTPAC u{};
  u.pDicSet = &selector;
  u.dwParam1 = kVersionCurrent;
  u.dwParam2 = kOpenReadWrite;
  ASSERT_EQ(1, engine.CallDicUtl(DICUTL_OPEN, &u)) << u.dwError;
  ASSERT_NE(0u, selector.dwHandle);

  // A reading that begins with ー passes only the eased rule.
  auto append = [&](const char16_t* kana) {
    std::string key = Code(kana);
    std::u16string notation = u"語";
    tagTANGO word{reinterpret_cast<unsigned char*>(key.data()), notation.data(), kNoun,
                  TANGO_KIND_USER};
    tagUTPAC a{};
    a.pDicSet = &selector;
    a.pTango = &word;
    return engine.CallDicUtl(DICUTL_APPEND_WORD, &a) ? 0u : a.dwError;
  };
  auto ease = [&](LONG value) {
    tagUTPAC e{};
    e.lParam1 = value;
    ASSERT_EQ(1, engine.CallDicUtl(DICUTL_SET_EASE_YOMI_LIMITATION, &e));
  };
  EXPECT_EQ(21u, append(u"ーア")) << "strict: a bad first character";
  ease(1);
  tagCMNPAC c{};
  ASSERT_EQ(1, engine.CallDicCmn(DICCMN_GET_ACTIVE_DIC, &c));
  tagANLPAC a{};
  engine.CallDicAnl(DICANL_GET_HINSI, &a);
  EXPECT_EQ(0u, append(u"ーア")) << "still eased after a common and an analysis command";
  ease(0);
  EXPECT_EQ(21u, append(u"ーイ"));

  u = tagUTPAC{};
  u.pDicSet = &selector;
  EXPECT_EQ(1, engine.CallDicUtl(DICUTL_CLOSE, &u)) << u.dwError;
}

// Two engine objects on one user dictionary, as two sessions of one
// process have: each keeps its set open for reading as a session does
// between conversions, and they register in turn. Every word reported
// registered is there afterwards, for a third object too.
TEST_F(DicSystemTest, TwoEngineObjectsRegisteringInTurnKeepEveryWord) {
  Load();
  const std::string user = users_ + "user.dic", system = system_ + "system.dic";
  quibhost::DicEngine first(host_), second(host_);
  Start(first);
  Start(second);
  MakeDic(first, system, false);
  MakeDic(first, user, true);
  quibhost::DicEngine* engines[] = {&first, &second};
  for (quibhost::DicEngine* engine : engines) {
    OpenSet0(*engine, user, system);
    OpenForReading(*engine);
  }
  std::vector<std::pair<std::string, std::u16string>> registered;
  for (int i = 0; i < 20; ++i) {
    for (int e = 0; e < 2; ++e) {
      const std::string reading = {static_cast<char>(0xB1 + e), static_cast<char>(0xB1 + i)};
      const std::u16string notation = {static_cast<char16_t>(0x4E00 + 2 * i + e)};
      const DWORD error = Register(*engines[e], reading, notation);
      EXPECT_EQ(0u, error) << "engine " << e << ", word " << i;
      if (error == 0) registered.emplace_back(reading, notation);
      // A conversion in between: the word just registered is found.
      OpenForReading(*engines[e]);
      EXPECT_EQ(std::vector<std::u16string>{notation}, Notations(*engines[e], reading));
    }
  }
  quibhost::DicEngine third(host_);
  Start(third);
  OpenSet0(third, user, system);
  OpenForReading(third);
  for (const auto& [reading, notation] : registered) {
    EXPECT_EQ(std::vector<std::u16string>{notation}, Notations(third, reading));
  }
}

// Two sessions learning at the same time, their learning sequences
// interleaved command by command: each moves the second candidate of its
// reading to the front, and both moves are kept.
TEST_F(DicSystemTest, TwoEngineObjectsLearningAtOnceKeepBothSessionsLearning) {
  Load();
  const std::string user = users_ + "user.dic", system = system_ + "system.dic";
  quibhost::DicEngine first(host_), second(host_);
  Start(first);
  Start(second);
  MakeDic(first, system, false);
  MakeDic(first, user, true);
  quibhost::DicEngine* engines[] = {&first, &second};
  const std::string readings[] = {Code(u"あい"), Code(u"かい")};
  const std::u16string words[2][2] = {{u"愛", u"藍"}, {u"貝", u"会"}};
  for (quibhost::DicEngine* engine : engines) OpenSet0(*engine, user, system);
  // A registration goes first: the second of each reading is the older.
  for (int e = 0; e < 2; ++e) {
    for (const std::u16string& word : words[e]) ASSERT_EQ(0u, Register(first, readings[e], word));
  }
  // Each session finds the second candidate of its reading.
  std::unique_ptr<quibhost::DicGetRecord> lookups[2];
  for (int e = 0; e < 2; ++e) {
    OpenForReading(*engines[e]);
    lookups[e] = std::make_unique<quibhost::DicGetRecord>(readings[e]);
    ASSERT_EQ(1, engines[e]->CallDicAnl(DICANL_GET_FIRST, &lookups[e]->record))
        << lookups[e]->record.dwError;
    ASSERT_EQ(1, engines[e]->CallDicAnl(DICANL_GET_NEXT, &lookups[e]->record));
    ASSERT_EQ(words[e][0], lookups[e]->Notation());
  }
  for (DWORD code : {DICANL_LRN_START, DICANL_LRN_TANGO, DICANL_LRN_END}) {
    for (int e = 0; e < 2; ++e) {
      tagANLPAC r{};
      r.pDicGet = &lookups[e]->get;
      EXPECT_EQ(1, engines[e]->CallDicAnl(code, &r))
          << "command " << code << " of engine " << e << ": error " << r.dwError;
    }
  }
  quibhost::DicEngine third(host_);
  Start(third);
  OpenSet0(third, user, system);
  OpenForReading(third);
  for (int e = 0; e < 2; ++e) {
    EXPECT_EQ((std::vector<std::u16string>{words[e][0], words[e][1]}),
              Notations(third, readings[e]))
        << "the learned word leads";
  }
}

// Two processes on one user dictionary, each an engine object that
// registers words with pauses and looks each one up after it, as two input
// servers of one user would. Each process notes what it was told; every
// word reported registered is there afterwards, the file passes the file
// test and every lookup succeeds.
TEST_F(DicSystemTest, TwoProcessesRegisteringWithPausesLoseNoReportedWord) {
  Load();
  const std::string user = users_ + "user.dic", system = system_ + "system.dic";
  {
    quibhost::DicEngine maker(host_);
    Start(maker);
    MakeDic(maker, system, false);
    MakeDic(maker, user, true);
  }
  constexpr int kWords = 30;
  auto reading = [](int process, int i) {
    return std::string{static_cast<char>(0xB1 + process), static_cast<char>(0xB1 + i)};
  };
  auto notation = [](int process, int i) {
    return std::u16string{static_cast<char16_t>(0x4E00 + kWords * process + i)};
  };
  // Each line of a process's report: the word, its registration's error
  // word, and the outcome of the lookup after it (0 found, else what failed).
  pid_t children[2] = {};
  for (int process = 0; process < 2; ++process) {
    children[process] = fork();
    ASSERT_NE(-1, children[process]);
    if (children[process] != 0) continue;
    FILE* report = fopen(root_.File("report" + std::to_string(process)).c_str(), "w");
    quibhost::DicEngine engine(host_);
    if (report == nullptr || !Started(engine) || !NamedSet0(engine, user, system)) _exit(2);
    std::mt19937 random(process + 1);
    for (int i = 0; i < kWords; ++i) {
      const DWORD error = Register(engine, reading(process, i), notation(process, i));
      DWORD looked = OpenedForReading(engine);
      if (looked == 0) {
        quibhost::DicGetRecord lookup(reading(process, i));
        bool found = false;
        if (!lookup.Walk(engine, [&]() { found = found || lookup.Notation() == notation(process, i); })) {
          looked = lookup.record.dwError + 2000;
        } else if (error == 0 && !found) {
          looked = 1;
        }
      }
      fprintf(report, "%d %u %u\n", i, error, looked);
      usleep(static_cast<useconds_t>(random() % 20000));
    }
    fclose(report);
    _exit(0);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }

  quibhost::DicEngine third(host_);
  Start(third);
  quibhost::DicTool tool(host_);
  std::string error;
  ASSERT_TRUE(tool.Start(&error)) << error;
  quibhost::DicFileState state;
  ASSERT_TRUE(tool.CheckFile(user, &state, &error)) << error;
  EXPECT_EQ(quibhost::DicFileState::kUser, state);
  OpenSet0(third, user, system);
  OpenForReading(third);
  int registered = 0;
  for (int process = 0; process < 2; ++process) {
    FILE* report = fopen(root_.File("report" + std::to_string(process)).c_str(), "r");
    ASSERT_NE(nullptr, report);
    int i = 0;
    unsigned failed = 0, looked = 0;
    int lines = 0;
    while (fscanf(report, "%d %u %u", &i, &failed, &looked) == 3) {
      ++lines;
      EXPECT_EQ(0u, looked) << "process " << process << ", word " << i << ": the lookup after it";
      if (failed != 0) continue;
      ++registered;
      EXPECT_EQ(std::vector<std::u16string>{notation(process, i)},
                Notations(third, reading(process, i)))
          << "process " << process << ", word " << i << " was reported registered";
    }
    fclose(report);
    EXPECT_EQ(kWords, lines);
  }
  EXPECT_EQ(2 * kWords, registered) << "a writer waits while the other holds the file";
}

// A session keeps its user dictionary open from one command to the next;
// a word that another engine object of the process or another process
// registers in between is found by the session's very next lookup, however
// soon after the last write it comes (the file's times may not have moved).
TEST_F(DicSystemTest, AWordRegisteredElsewhereBetweenTwoLookupsIsFoundByTheNext) {
  Load();
  const std::string user = users_ + "user.dic", system = system_ + "system.dic";
  quibhost::DicEngine session(host_), neighbour(host_);
  Start(session);
  Start(neighbour);
  MakeDic(session, system, false);
  MakeDic(session, user, true);
  OpenSet0(session, user, system);
  OpenSet0(neighbour, user, system);
  const std::string seed = {static_cast<char>(0xB1), static_cast<char>(0xB1)};
  ASSERT_EQ(0u, Register(session, seed, u"種"));
  constexpr int kWords = 10;
  auto reading = [](int i) {
    return std::string{static_cast<char>(0xB2), static_cast<char>(0xB1 + i)};
  };
  auto notation = [](int i) { return std::u16string{static_cast<char16_t>(0x4E00 + i)}; };
  // The other process registers word i when it reads i from `ask`, and
  // answers with the registration's error word.
  int ask[2], told[2];
  ASSERT_EQ(0, pipe(ask));
  ASSERT_EQ(0, pipe(told));
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    close(ask[1]);
    close(told[0]);
    quibhost::DicEngine engine(host_);
    if (!Started(engine) || !NamedSet0(engine, user, system)) _exit(2);
    int i = 0;
    while (read(ask[0], &i, sizeof i) == sizeof i) {
      const DWORD error = Register(engine, reading(i), notation(i));
      if (write(told[1], &error, sizeof error) != sizeof error) _exit(3);
    }
    _exit(0);
  }
  close(ask[0]);
  close(told[1]);
  for (int i = 0; i < kWords; ++i) {
    const bool inProcess = i % 2 == 0;
    SCOPED_TRACE(inProcess ? "another engine object" : "another process");
    OpenForReading(session);
    ASSERT_EQ(std::vector<std::u16string>{u"種"}, Notations(session, seed));
    DWORD error = 0;
    if (inProcess) {
      error = Register(neighbour, reading(i), notation(i));
    } else {
      ASSERT_EQ(static_cast<ssize_t>(sizeof i), write(ask[1], &i, sizeof i));
      ASSERT_EQ(static_cast<ssize_t>(sizeof error), read(told[0], &error, sizeof error));
    }
    ASSERT_EQ(0u, error) << "word " << i;
    OpenForReading(session);
    EXPECT_EQ(std::vector<std::u16string>{notation(i)}, Notations(session, reading(i)))
        << "word " << i;
  }
  close(ask[1]);
  close(told[0]);
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// The small system dictionary of the build, looked up through the exports:
// readings, the notations they must offer and their parts of speech, whole
// words and the verbs and adjectives stored as stems.
TEST_F(DicSystemTest, TheSmallDictionaryAnswersThroughTheExports) {
  const std::string small = QUIB_TEST_SMALL_DIC;
  Load(small.substr(0, small.rfind('/') + 1));
  quibhost::DicTool tool(host_);
  std::string error;
  ASSERT_TRUE(tool.Start(&error)) << error;
  ASSERT_TRUE(tool.OpenSet("", {small}, &error)) << error;
  std::vector<std::pair<DWORD, std::string>> names;
  ASSERT_TRUE(tool.PartOfSpeechNames(&names, &error)) << error;
  ASSERT_EQ(static_cast<size_t>(kHinsiCount), names.size());
  auto name = [&](DWORD n) { return n >= 1 && n <= names.size() ? names[n - 1].second : ""; };

  const struct {
    const char16_t* reading;
    const char16_t* notation;
    const char* pos;
    bool stem;  // found as the dictionary form of a stored stem
  } cases[] = {
      {u"きょう", u"今日", "名詞", false},
      {u"きょう", u"京", "固有人姓", false},
      {u"かみ", u"髪", "名詞", false},
      {u"かみ", u"加味", "名詞サ変", false},
      {u"とうきょう", u"東京", "固有地名", false},
      {u"がっこう", u"学校", "名詞", false},
      {u"かく", u"各", "接頭語", false},
      {u"か", u"書", "カ行五段", false},
      {u"かく", u"書く", "カ行五段", true},
      {u"いく", u"行く", "カ行五段", true},
      {u"とう", u"問う", "ワ行五段", true},
      {u"たべる", u"食べる", "一段動詞", true},
      {u"たかい", u"高い", "形容詞", true},
      {u"くる", u"来る", "カ変動詞", true},
      {u"しんずる", u"信ずる", "ザ変動詞", true},
      {u"さっする", u"察する", "サ変動詞", true},
  };
  for (const auto& c : cases) {
    const std::string label = quibhost::Utf16ToUtf8(std::u16string(c.reading)) + " " +
                              quibhost::Utf16ToUtf8(std::u16string(c.notation));
    std::vector<quibhost::DicWord> words;
    const std::string reading = Code(c.reading);
    ASSERT_TRUE(c.stem ? tool.LookupStems(reading, &words, &error)
                       : tool.Lookup(reading, &words, &error))
        << label << ": " << error;
    bool found = false;
    for (const quibhost::DicWord& w : words) {
      found = found || (w.notation == c.notation && name(w.hinsi) == c.pos);
    }
    EXPECT_TRUE(found) << label << " as " << c.pos;
  }
  // Best first: the words of a reading come in the dictionary's order.
  std::vector<quibhost::DicWord> words;
  ASSERT_TRUE(tool.Lookup(Code(u"かみ"), &words, &error)) << error;
  ASSERT_GE(words.size(), 3u);
  EXPECT_EQ(u"神", words[0].notation);
  EXPECT_EQ(u"髪", words[1].notation);
  EXPECT_EQ(u"紙", words[2].notation);
  ASSERT_TRUE(tool.Lookup(Code(u"きょう"), &words, &error)) << error;
  auto at = [&](const char16_t* notation) {
    return std::find_if(words.begin(), words.end(),
                        [&](const quibhost::DicWord& w) { return w.notation == notation; });
  };
  ASSERT_NE(words.end(), at(u"今日"));
  EXPECT_LT(at(u"今日"), at(u"京")) << "the common word before the name";
}

const Comment* OfKind(const std::vector<Comment>& comments, WORD kind) {
  for (const Comment& c : comments) {
    if (c.kind == kind) return &c;
  }
  return nullptr;
}

// The small dictionary's words of ほしょう carry the homophone group and
// the usage examples the builder takes from SKK-JISYO.L.
TEST_F(DicSystemTest, TheSmallDictionaryCarriesAHomophoneGroupWithExamples) {
  WordComments words;
  SmallDicComments(u"ほしょう", &words);
  const struct {
    const char16_t* notation;
    const char16_t* example;
  } cases[] = {{u"保証", u"保証人"}, {u"保障", u"安全保障"}, {u"補償", u"損害の補償"}};
  std::u16string group;
  for (const auto& c : cases) {
    SCOPED_TRACE(quibhost::Utf16ToUtf8(c.notation));
    const auto it = std::find_if(words.begin(), words.end(),
                                 [&](const auto& w) { return w.first == c.notation; });
    ASSERT_NE(words.end(), it);
    const Comment* homophones = OfKind(it->second, 14);
    const Comment* examples = OfKind(it->second, 7);
    ASSERT_NE(nullptr, homophones);
    ASSERT_NE(nullptr, examples);
    EXPECT_EQ(u'#', homophones->text.empty() ? 0 : homophones->text[0]);
    if (group.empty()) group = homophones->text;
    EXPECT_EQ(group, homophones->text) << "one group for the reading";
    EXPECT_EQ(c.notation, examples->text);
    EXPECT_EQ(std::vector<std::u16string>{c.example}, examples->lines);
  }
}

// A print-standard glyph (kind 15) goes beside the candidate list, where no
// proof-reading shows it: the record of the written source, as stored.
TEST_F(DicSystemTest, TheSmallDictionaryCarriesAPrintStandardGlyph) {
  WordComments words;
  SmallDicComments(u"かもめ", &words);
  const auto it = std::find_if(words.begin(), words.end(),
                               [&](const auto& w) { return w.first == u"鴎"; });
  ASSERT_NE(words.end(), it);
  const Comment* glyph = OfKind(it->second, 15);
  ASSERT_NE(nullptr, glyph);
  EXPECT_EQ(u"鴎", glyph->text);
  EXPECT_EQ(std::vector<std::u16string>{u"印刷標準字体は「鷗」"}, glyph->lines);
}

}  // namespace
