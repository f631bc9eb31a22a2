// Desktops and sessions through the development host and the built
// libraries, the way an input-method server's host module drives them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/host_test_util.h"
#include "host/quibhost.h"

namespace {

using quibhost_test::TempDir;

// The tests call the core library's exports directly on raw handles: open a desktop, create
// sessions on it or without one, exchange packets and parameter blocks, destroy the sessions and
// then close the desktop. Histories belong to the desktop and outlast the session that stored
// them, so the history tests close the desktop and open the same folder again to see what was
// saved. Other tests cover settings, key assignments, null or foreign handles and many sessions at
// once.
constexpr int kSaveBoth = 3;

// The two 32-bit words of a history block that say whether it holds
// records: the validity word and the write position.
DWORD HistoryWord(const void* block, size_t offset) {
  // The block arrives as untyped memory, and copying the bytes out reads the word without relying
  // on its alignment or type.
  DWORD v;
  std::memcpy(&v, static_cast<const BYTE*>(block) + offset, sizeof v);
  return v;
}
// Both offsets count bytes from the start of the block.
constexpr size_t kDecValid = 0;
constexpr size_t kDecWritePos = 16;

class SessionSystemTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests can use the exports
  // without checking the loading again. Each test gets a new fixture, hence a newly loaded host
  // and default parameters.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(host_.LoadConfig(quibhost::DefaultConfigPath(), &error)) << error;
    ASSERT_TRUE(host_.LoadLibraries(&error)) << error;
    ASSERT_NE(nullptr, core().OpenDesktop);
    quibhost::DefaultOpenParm(&parm_);
  }
  const quibhost::CoreExports& core() { return host_.core(); }
  NSIO_MNG* io() { return host_.FileManager(); }

  quibhost::Host host_;
  QUIBOPENPARM parm_;
};

TEST_F(SessionSystemTest, DesktopAndSessionLifecycle) {
  DesktopData* desktop = core().OpenDesktop(nullptr, io(), kSaveBoth);
  ASSERT_NE(nullptr, desktop);
  // CreateSession writes to the parameter block as well as reading it: given a desktop, it fills
  // in the two pointers checked below. They lead to the desktop's data and should not be used
  // after it closes.
  void* session = core().CreateSession(&parm_, desktop, nullptr, io(), 0);
  ASSERT_NE(nullptr, session);
  EXPECT_TRUE(QuibOpGiven(parm_.pCommonData)) << "pointed at the desktop's common settings";
  EXPECT_TRUE(QuibOpGiven(parm_.pCorrectHistory)) << "pointed at the desktop's history";

  QUIBCEPACKET packet = {};
  // The 9 is there to be overwritten; the 0 expected below can then only come from the request.
  packet.wArg[0] = 9;
  EXPECT_EQ(1, core().CommunicateSession(QUIBCE_REQ_FUNCTION_KEY_INFO, session, &packet, desktop));
  EXPECT_NE(nullptr, packet.pArg[0]) << "the function-key information of the session block";
  EXPECT_EQ(0, packet.wArg[0]);

  QUIBOPENPARM status;
  quibhost::DefaultOpenParm(&status);
  EXPECT_EQ(1, core().GetSessionStatus(session, &status));
  EXPECT_EQ(100, QuibOpWord(&status, 52));
  // The status just read goes back unchanged, so a block filled by GetSessionStatus must also be
  // acceptable as input.
  EXPECT_EQ(1, core().ChangeSessionStatus(session, &status));

  EXPECT_EQ(1, core().DestroySession(session));
  EXPECT_EQ(0, core().DestroySession(session)) << "a closed session is no longer one";
  EXPECT_EQ(1, core().CloseDesktop(desktop));
}

TEST_F(SessionSystemTest, SettingsTravelThroughTheWholeStateExchange) {
  // The value differs from the default of 100 seen in the lifecycle test, so reading 50 back shows
  // that the session took the setting.
  QuibOpSetWord(&parm_, 52, 50);
  QuibOpSetByte(&parm_, 45, 0);  // no error beep
  void* session = core().CreateSession(&parm_, nullptr, nullptr, io(), 0);
  ASSERT_NE(nullptr, session);
  EXPECT_FALSE(QuibOpGiven(parm_.pCommonData)) << "no desktop: left as given";

  QUIBOPENPARM status;
  quibhost::DefaultOpenParm(&status);
  ASSERT_EQ(1, core().GetSessionStatus(session, &status));
  EXPECT_EQ(50, QuibOpWord(&status, 52));
  EXPECT_EQ(0, QuibOpByte(&status, 45));

  QUIBOPENPARM change;
  quibhost::DefaultOpenParm(&change);
  // A bad value is dropped by itself: the call still answers 1, word 52 stays at 50, and byte 45
  // from the same block changes from 0 to 1.
  QuibOpSetWord(&change, 52, 101);  // out of range: ignored
  QuibOpSetByte(&change, 45, 1);
  ASSERT_EQ(1, core().ChangeSessionStatus(session, &change));
  ASSERT_EQ(1, core().GetSessionStatus(session, &status));
  EXPECT_EQ(50, QuibOpWord(&status, 52));
  EXPECT_EQ(1, QuibOpByte(&status, 45));
  EXPECT_EQ(1, core().DestroySession(session));
}

TEST_F(SessionSystemTest, AssignmentRowsRoundTripThroughTheirRequest) {
  void* session = core().CreateSession(&parm_, nullptr, nullptr, io(), 0);
  ASSERT_NE(nullptr, session);
  FKEYINDEX index[16];
  // Every group starts with the 0xFFFF pair. Only the first and the last are then pointed at rows,
  // and both at the same two, so the exchange must keep shared rows and the groups between them.
  for (FKEYINDEX& g : index) g = {0xFFFF, 0xFFFF};
  index[0] = {0, 2};
  index[15] = {0, 2};
  FKEYASSIGNDATA rows[2] = {{{0x0120, 0xFFFF, 0xFFFF, 0xFFFF}, 8},
                            {{0x010D, 0x0D, 0xFFFF, 0xFFFF}, 29}};
  QUIBCEPACKET packet = {};
  // The request gets bare pointers, so these two counts must match the lengths of the index and
  // row arrays, here 16 and 2.
  packet.wArg[2] = 16;
  packet.wArg[3] = 2;
  packet.pArg[0] = index;
  packet.pArg[1] = rows;
  ASSERT_EQ(1, core().CommunicateSession(QUIBCE_REQ_SET_QUIB_CSTM_DATA, session, &packet, nullptr));
  FKEYINDEX indexOut[16] = {};
  FKEYASSIGNDATA rowsOut[2] = {};
  packet = QUIBCEPACKET{};
  // This value turns the same request into a read; the setting call above left the field at 0. The
  // output arrays start zeroed, so a match with the input must come from the session.
  packet.wArg[0] = 0x8000;
  packet.wArg[2] = 16;
  packet.wArg[3] = 2;
  packet.pArg[0] = indexOut;
  packet.pArg[1] = rowsOut;
  ASSERT_EQ(1, core().CommunicateSession(QUIBCE_REQ_SET_QUIB_CSTM_DATA, session, &packet, nullptr));
  EXPECT_EQ(0, std::memcmp(index, indexOut, sizeof index));
  EXPECT_EQ(0, std::memcmp(rows, rowsOut, sizeof rows));
  EXPECT_EQ(1, core().DestroySession(session));
}

TEST_F(SessionSystemTest, EveryExportAnswersItsValueForNullHandles) {
  auto symbol = [this](const char* name) { return host_.CoreSymbol(name); };
  const quibhost::CoreExports& c = core();
  int local = 0;
  void* stranger = &local;  // a pointer that no export handed out
  QUIBOPENPARM parm;
  quibhost::DefaultOpenParm(&parm);
  QUIBCEPACKET packet = {};
  WCHAR* text = nullptr;
  int type = 0;
  FKEYINDEX index[16];
  FKEYASSIGNDATA rows[4];
  tag_RomaKanaInfo* rules = new tag_RomaKanaInfo();
  // The calls run while this table is being filled, in the order written, so every answer is
  // already taken when the loop below compares them. Exports that return pointers are reduced to
  // whether the result is non-null, to fit the numeric column.
  const struct {
    const char* call;
    long answer;
    long expected;
  } cases[] = {
      {"CloseDesktop", c.CloseDesktop(nullptr), 0},
      {"GetHistory", c.GetHistory(nullptr) != nullptr, 0},
      {"GetGakuHistory", c.GetGakuHistory(nullptr) != nullptr, 0},
      {"SetHistorySaveMode", c.SetHistorySaveMode(nullptr, 1), 0},
      {"CreateSession without parameters",
       c.CreateSession(nullptr, nullptr, nullptr, io(), 0) != nullptr, 0},
      {"DestroySession", c.DestroySession(nullptr), 0},
      {"DestroySession of a stranger", c.DestroySession(stranger), 0},
      {"CommunicateSession",
       c.CommunicateSession(QUIBCE_REQ_FUNCTION_KEY_INFO, nullptr, &packet, nullptr), 0},
      {"CommunicateSession of a stranger",
       c.CommunicateSession(QUIBCE_REQ_FUNCTION_KEY_INFO, stranger, &packet, nullptr), 0},
      {"GetSessionStatus", c.GetSessionStatus(nullptr, &parm), 0},
      {"GetSessionStatus of a stranger", c.GetSessionStatus(stranger, &parm), 0},
      {"ChangeSessionStatus", c.ChangeSessionStatus(nullptr, &parm), 0},
      {"GetBywayCandidate_DataNum", c.GetBywayCandidate_DataNum(nullptr), 0},
      {"GetBywayCandidate_DataNum of a stranger", c.GetBywayCandidate_DataNum(stranger), 0},
      {"GetBywayCandidate_Cursor", c.GetBywayCandidate_Cursor(nullptr), 0},
      {"SetBywayCandidate_CursorPos", c.SetBywayCandidate_CursorPos(nullptr, 0), 0},
      {"GetBywayCandidate_StrAndType", c.GetBywayCandidate_StrAndType(nullptr, -1, &text, &type),
       0},
      {"GetBywayCandidate_CommentStr", c.GetBywayCandidate_CommentStr(nullptr, 0, &text), 0},
      {"IsInTypeBywayCandidate", c.IsInTypeBywayCandidate(nullptr, -1), 0},
      {"GetDecodedFucKeyCustomData", c.GetDecodedFucKeyCustomData(nullptr, index, rows), 0},
      {"GetDecodedRomajiCustomData", c.GetDecodedRomajiCustomData(nullptr, rules), 0},
      {"SizeOfFKEYASSIGNDATA", c.SizeOfFKEYASSIGNDATA(), 2860},
      {"SizeOfVFKEYASSIGNDATA", c.SizeOfVFKEYASSIGNDATA(), 20},
  };
  // The checks up to the delete use EXPECT, which carries on after a failure. An ASSERT would
  // return early and leak the rules block.
  for (const auto& k : cases) EXPECT_EQ(k.expected, k.answer) << k.call;
  EXPECT_EQ(nullptr, text) << "nothing was handed out";
  delete rules;

  for (const char* name : {"IsInTypeBywayCandidate_None", "IsInTypeBywayCandidate_Normal",
                           "IsInTypeBywayCandidate_Correct", "IsInTypeBywayCandidate_Proof",
                           "IsInTypeBywayCandidate_CorrectHistory", "IsInTypeBywayCandidate_Postal",
                           "IsInTypeBywayCandidate_Incremental", "IsInTypeBywayCandidate_Predict",
                           "IsInTypeBywayCandidate_Date", "IsInTypeBywayCandidate_Douongo",
                           "IsInTypeBywayCandidate_UserDefined"}) {
    // The compiler cannot check this cast, so the signature here has to be kept in step with the
    // exports. The lookup is asserted before the call because a missing name would otherwise be
    // called through null.
    auto fn = reinterpret_cast<int (*)(void*)>(symbol(name));
    ASSERT_NE(nullptr, fn) << name;
    EXPECT_EQ(0, fn(nullptr)) << name;
  }
  // The calls without an answer only have to do nothing.
  c.StoreHistory(nullptr, nullptr, &packet);
  c.StoreHistoryWithoutYomi(nullptr, nullptr, u"x", 1);
  c.StoreGakuHistory(nullptr, nullptr, &packet);
  c.ResetGakuHistory(nullptr);
  c.ClearHistory(nullptr);
  c.UpdateCorrectHistory(nullptr, nullptr);
  c.ClearCorrectHistory(nullptr, nullptr);
  // With a real desktop, the calls below get past a check for a null desktop and have to cope with
  // the null or foreign session, or the null packet, themselves.
  DesktopData* desktop = c.OpenDesktop(nullptr, io(), kSaveBoth);
  ASSERT_NE(nullptr, desktop);
  c.UpdateCorrectHistory(desktop, nullptr);
  c.UpdateCorrectHistory(desktop, stranger);
  c.StoreHistory(desktop, nullptr, nullptr);
  // The answer 1 shows that the desktop is still a valid handle after those calls.
  EXPECT_EQ(1, c.CloseDesktop(desktop));
}

TEST_F(SessionSystemTest, HundredSessionsOnOneDesktopOpenAndClose) {
  // The sanitizer build fails this test's process on any leak.
  DesktopData* desktop = core().OpenDesktop(nullptr, io(), kSaveBoth);
  ASSERT_NE(nullptr, desktop);
  // The handles are collected first and destroyed later, so all hundred sessions are open at the
  // same time.
  std::vector<void*> sessions;
  for (int i = 0; i < 100; ++i) {
    // Each session gets its own block, because CreateSession fills pointers into the one it is
    // given.
    QUIBOPENPARM parm;
    quibhost::DefaultOpenParm(&parm);
    // Odd numbers get type 3329 and even ones 0, so fifty sessions of each type share the desktop.
    parm.wKeyboardType = static_cast<WORD>(i % 2 ? 3329 : 0);
    void* session = core().CreateSession(&parm, desktop, nullptr, io(), 0);
    ASSERT_NE(nullptr, session) << i;
    sessions.push_back(session);
  }
  QUIBCEPACKET packet = {};
  for (void* s : sessions)
    EXPECT_EQ(1, core().CommunicateSession(QUIBCE_REQ_FUNCTION_KEY_INFO, s, &packet, desktop));
  for (void* s : sessions) EXPECT_EQ(1, core().DestroySession(s));
  EXPECT_EQ(1, core().CloseDesktop(desktop));
}

TEST_F(SessionSystemTest, HistoriesAreSavedToTheUserFolderAndReadBack) {
  TempDir folder;
  const std::u16string word = u"日本語";
  DesktopData* desktop = core().OpenDesktop(folder.path().c_str(), io(), kSaveBoth);
  ASSERT_NE(nullptr, desktop);
  void* session = core().CreateSession(&parm_, desktop, nullptr, io(), 0);
  ASSERT_NE(nullptr, session);
  core().StoreHistoryWithoutYomi(desktop, session, word.data(), static_cast<int>(word.size()));
  // A committed clause as a session reports it: 日本 read ﾆﾎﾝ.
  const std::u16string text = u"日本";
  const BYTE reading[] = {0xC6, 0xCE, 0xDD, 0};
  // Clause k runs from stop k to stop k + 1, so one clause needs two entries. The text covers
  // characters 0 to 2 and the reading bytes 0 to 3, which leaves out the closing zero.
  DWORD textStops[] = {0, 2};
  DWORD readingStops[] = {0, 3};
  std::vector<BYTE> wordInfo(QUIBCE_HTBL2_SIZE, 0);
  // The length is in bytes: two characters of two bytes each make 4.
  wordInfo[QUIBCE_WI_HYOKI_LEN] = 4;
  QUIBCEPACKET committed = {};
  // The packet's fields are pointers to non-const data, hence the casts. Everything they point to
  // is local and must live until the store call returns.
  committed.pResultText = const_cast<WCHAR*>(text.c_str());
  committed.pResultReading = const_cast<BYTE*>(reading);
  committed.pResultClause = textStops;
  committed.pResultReadingClause = readingStops;
  committed.wResultClauseCount = 1;
  committed.pDecWordInfo = wordInfo.data();
  core().StoreGakuHistory(desktop, session, &committed);
  EXPECT_EQ(1, core().DestroySession(session));
  // The file is looked for only after this close, and the second OpenDesktop below has to find the
  // history on disk, not in a desktop that is still open.
  EXPECT_EQ(1, core().CloseDesktop(desktop));

  const std::string file = folder.File("quibrh.bin");
  struct stat st;
  ASSERT_EQ(0, stat(file.c_str(), &st)) << "the history file was written";
  // The mask removes the file-type bits, leaving the permissions to compare.
  EXPECT_EQ(0600u, st.st_mode & 0777u) << "readable by its owner only";

  desktop = core().OpenDesktop(folder.path().c_str(), io(), kSaveBoth);
  ASSERT_NE(nullptr, desktop);
  // The export hands out an allocated copy that the caller must release with free. This holds for
  // both histories, so the pointer is freed before it is used again.
  void* copy = core().GetHistory(desktop);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(1u, HistoryWord(copy, kDecValid));
  EXPECT_LT(0u, HistoryWord(copy, kDecWritePos)) << "the stored word came back";
  std::free(copy);
  copy = core().GetGakuHistory(desktop);
  ASSERT_NE(nullptr, copy);
  EXPECT_LT(0u, HistoryWord(copy, kDecWritePos)) << "the committed clause came back";
  std::free(copy);
  // A later save only when something changed: clearing is a change.
  core().ClearHistory(desktop);
  // Closing and reopening is what proves the point: the zero write position read afterwards comes
  // from the saved file and not from the memory that was just cleared.
  EXPECT_EQ(1, core().CloseDesktop(desktop));
  desktop = core().OpenDesktop(folder.path().c_str(), io(), kSaveBoth);
  copy = core().GetHistory(desktop);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(0u, HistoryWord(copy, kDecWritePos)) << "cleared, and saved cleared";
  std::free(copy);
  EXPECT_EQ(1, core().CloseDesktop(desktop));
}

TEST_F(SessionSystemTest, SaveModeZeroRecordsAndWritesNothing) {
  TempDir folder;
  // The folder is valid and writable, so the save mode 0 is what keeps the history from being
  // written, not a missing path.
  DesktopData* desktop = core().OpenDesktop(folder.path().c_str(), io(), 0);
  ASSERT_NE(nullptr, desktop);
  const std::u16string secret = u"hunter2";
  core().StoreHistoryWithoutYomi(desktop, nullptr, secret.data(), static_cast<int>(secret.size()));
  void* copy = core().GetHistory(desktop);
  ASSERT_NE(nullptr, copy);
  // A write position of 0 shows that the word was not even recorded in memory, which the missing
  // file alone would not prove.
  EXPECT_EQ(0u, HistoryWord(copy, kDecWritePos));
  std::free(copy);
  EXPECT_EQ(1, core().CloseDesktop(desktop));
  struct stat st;
  // The check comes after the close, the point by which the saving test finds its file. The folder
  // is new, so no file from another test can be in it.
  EXPECT_NE(0, stat(folder.File("quibrh.bin").c_str(), &st)) << "no history file";
}

}  // namespace
