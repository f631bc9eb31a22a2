// The engine object's dispatch: the frames of the three families, the
// unpacking of records into the manager's arguments, the commands it
// answers from the properties itself, and its refusals of what a record
// cannot give.
#include "dic/quib_dic.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "dic/dic_error.h"
#include "dic/dic_hinsi.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_manager.h"
#include "dic/dic_set.h"
#include "dic/quib_file.h"
#include "support/host_fixture.h"
#include "support/hosted_test.h"

namespace {

// A record filled with a marker, so that any write shows.
template <typename T>
T Marked() {
  T record;
  memset(&record, 0xA5, sizeof record);
  return record;
}
constexpr DWORD kMarkWord = 0xA5A5A5A5u;

class QuibDicTest : public quibtest::HostedTest {
 protected:
  QuibDicTest() : dic_(mng(), 0) {}
  void SetUp() override {
    saved_ease_ = g_bEaseYomiLimitation;
    saved_access_ = g_bSysTangoInaccessible;
    tagCMNPAC init{};
    ASSERT_EQ(dic_.CallDicCmn(DICCMN_INIT, &init), 1);
    ASSERT_NE(dic_.GetManager(), nullptr);
  }
  void TearDown() override {
    g_bEaseYomiLimitation = saved_ease_;
    g_bSysTangoInaccessible = saved_access_;
  }

  // A common command on a set index.
  int OnSet(DWORD code, DWORD set, tagCMNPAC& r) {
    names_ = tagDICFILESET{};
    names_.dwDicSetNo = set;
    r.pDicFileSet = &names_;
    return dic_.CallDicCmn(code, &r);
  }

  CQuibDic dic_;
  tagDICFILESET names_{};
  int saved_ease_ = 0;
  int saved_access_ = 0;
};

TEST_F(QuibDicTest, CommandOneMakesTheManagerAndFiftyFourEndsIt) {
  CDicManager* first = dic_.GetManager();
  // Command 1 again initialises the same manager afresh.
  tagCMNPAC r{};
  r.dwParam = 7;
  r.dwOldParam = kMarkWord;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_SET_OKURI, &r), 1);
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_INIT, &r), 1);
  EXPECT_EQ(dic_.GetManager(), first);
  r = tagCMNPAC{};
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_OKURI, &r), 1);
  EXPECT_EQ(r.dwParam, 0u) << "the notation mode is back at its default";

  r = tagCMNPAC{};
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_END, &r), 1);
  EXPECT_EQ(dic_.GetManager(), nullptr);
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_END, nullptr), 1) << "nothing to end";

  // Without a manager every command that needs one fails with 16.
  struct {
    const char* name;
    DWORD code;
  } const needsManager[] = {{"active set", DICCMN_GET_ACTIVE_DIC},
                            {"open", DICCMN_OPEN},
                            {"notation word", DICCMN_GET_OKURI}};
  for (const auto& c : needsManager) {
    tagCMNPAC m = Marked<tagCMNPAC>();
    EXPECT_EQ(dic_.CallDicCmn(c.code, &m), 0) << c.name;
    EXPECT_EQ(m.dwError, static_cast<DWORD>(DICERR_NO_DICSET)) << c.name;
  }
  tagANLPAC a = Marked<tagANLPAC>();
  EXPECT_EQ(dic_.CallDicAnl(DICANL_GET_HINSI, &a), 0);
  EXPECT_EQ(a.dwError, static_cast<DWORD>(DICERR_NO_DICSET));
  // The commands that need nothing still answer.
  dSetLastError(DICERR_NOT_FOUND);
  tagCMNPAC last = Marked<tagCMNPAC>();
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_GET_LAST_ERROR, &last), 1);
  EXPECT_EQ(last.dwError, static_cast<DWORD>(DICERR_NOT_FOUND));
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_NOTHING_60, nullptr), 1);
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_HOLD_USER_DICS, nullptr), 1) << "nothing to hold";
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_LET_GO_USER_DICS, nullptr), 1);
  // Codes that are no commands fail with error word 0, not with the
  // missing manager's 16.
  for (DWORD code : {66u, 67u, 68u, 0u, 96u}) {
    tagCMNPAC m = Marked<tagCMNPAC>();
    EXPECT_EQ(dic_.CallDicCmn(code, &m), 0) << code;
    EXPECT_EQ(m.dwError, 0u) << "code " << code << " without a manager";
  }

  // A fresh manager after 54 has default properties.
  r = tagCMNPAC{};
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_INIT, &r), 1);
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_OKURI, &r), 1);
  EXPECT_EQ(r.dwParam, 0u);
}

TEST_F(QuibDicTest, ErrorWordsOfTheFrames) {
  struct {
    const char* name;
    DWORD code;
    DWORD error;  // expected error word
  } const cmnCases[] = {
      {"66 is no command", 66, 0},
      {"68 is no command", 68, 0},
      {"past the family", 96, 0},
  };
  for (const auto& c : cmnCases) {
    dSetLastError(DICERR_NOT_FOUND);
    tagCMNPAC r = Marked<tagCMNPAC>();
    EXPECT_EQ(dic_.CallDicCmn(c.code, &r), 0) << c.name;
    EXPECT_EQ(r.dwError, c.error) << c.name;
  }

  // 286 of an unknown kind: error word 0.
  tagDICGET get{};
  tagANLPAC a = Marked<tagANLPAC>();
  a.pDicGet = &get;
  a.dwParam = 8;
  dSetLastError(DICERR_NOT_FOUND);
  EXPECT_EQ(dic_.CallDicAnl(DICANL_APPEND_WORD_AUTO, &a), 0);
  EXPECT_EQ(a.dwError, 0u);

  // 269 and 270 fail at the walk's dead ends without an error word.
  tagEXCGET exc{};
  for (DWORD code : {DICANL_SEARCH_EXC, DICANL_GET_EXC}) {
    tagANLPAC w = Marked<tagANLPAC>();
    w.pData1 = &exc;
    dic_.CallDicAnl(code, &w);
    EXPECT_EQ(w.dwError, kMarkWord) << code;
  }

  // Utility: 522 reports the last error and fails; 537 fails with it too;
  // a code past the family leaves the record alone; 540 keeps the word.
  dSetLastError(DICERR_NOT_FOUND);
  tagUTPAC u = Marked<tagUTPAC>();
  EXPECT_EQ(dic_.CallDicUtl(DICUTL_GET_LAST_ERROR, &u), 0);
  EXPECT_EQ(u.dwError, static_cast<DWORD>(DICERR_NOT_FOUND));
  u = Marked<tagUTPAC>();
  EXPECT_EQ(dic_.CallDicUtl(DICUTL_NOTHING_537, &u), 0);
  EXPECT_EQ(u.dwError, static_cast<DWORD>(DICERR_NOT_FOUND));
  u = Marked<tagUTPAC>();
  EXPECT_EQ(dic_.CallDicUtl(600, &u), 0);
  EXPECT_EQ(u.dwError, kMarkWord);
  EXPECT_EQ(u.lState, static_cast<LONG>(kMarkWord));
  // 540 keeps the error word however it fails: no handle open, or a
  // record without what the search reads.
  tagDICSET selector{};
  tagTANGO w1{}, w2{};
  BYTE masks[4] = {};
  const struct {
    const char* name;
    tagDICSET* selector;
    tagTANGO* first;
    tagTANGO* second;
    BYTE* masks;
  } searchAi[] = {
      {"no handle open", &selector, &w1, &w2, masks},
      {"no selector", nullptr, &w1, &w2, masks},
      {"no first word", &selector, nullptr, &w2, masks},
      {"no second word", &selector, &w1, nullptr, masks},
      {"no masks", &selector, &w1, &w2, nullptr},
  };
  for (const auto& c : searchAi) {
    dSetLastError(DICERR_NOT_FOUND);
    u = Marked<tagUTPAC>();
    u.pDicSet = c.selector;
    u.pTango = c.first;
    u.pTango2 = c.second;
    u.pData1 = c.masks;
    EXPECT_EQ(dic_.CallDicUtl(DICUTL_SEARCH_AI, &u), 0) << c.name;
    EXPECT_EQ(u.dwError, kMarkWord) << c.name;
  }
}

TEST_F(QuibDicTest, RegistrationErrorOfCommand32) {
  // The kept last error of a failed registration, as the caller reads it.
  const struct {
    DWORD last;
    DWORD reported;
  } table[] = {{9, 9},  {11, 3},  {12, 2}, {14, 2}, {15, 1}, {16, 4}, {17, 4}, {19, 7},
               {20, 8}, {21, 10}, {22, 5}, {23, 5}, {0, 6},  {1, 6},  {10, 6}, {28, 6}};
  for (const auto& row : table) {
    EXPECT_EQ(DicAppendWordError(row.last), row.reported) << "last error " << row.last;
  }
  // A record without a word is a bad argument, reported in the
  // registration's terms.
  tagCMNPAC r = Marked<tagCMNPAC>();
  r.pData1 = nullptr;
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_APPEND_WORD, &r), 0);
  EXPECT_EQ(r.dwError, 6u);
  // Without a manager: no set (4), not the raw 16.
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_END, nullptr), 1);
  unsigned char yomi[] = {0xB6, 0};
  WCHAR hyoki[] = u"蚊";
  tagTANGO word{yomi, hyoki, 1, TANGO_KIND_USER};
  r = Marked<tagCMNPAC>();
  r.pData1 = &word;
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_APPEND_WORD, &r), 0);
  EXPECT_EQ(r.dwError, 4u);
}

TEST_F(QuibDicTest, SetIndexesAboveNineAreRefused) {
  const struct {
    const char* name;
    DWORD code;
  } cases[] = {{"title", DICCMN_GET_SET_TITLE},
               {"set title", DICCMN_SET_SET_TITLE},
               {"learning mode", DICCMN_GET_GAKU_MODE},
               {"set learning", DICCMN_SET_GAKU_MODE},
               {"auto mode", DICCMN_GET_AUTO_APPEND_MODE},
               {"set auto mode", DICCMN_SET_AUTO_APPEND_MODE},
               {"AI mode", DICCMN_GET_AI_GAKU_MODE},
               {"set AI mode", DICCMN_SET_AI_GAKU_MODE},
               {"caps", DICCMN_GET_APPEND_CAPS},
               {"set caps", DICCMN_SET_APPEND_CAPS},
               {"set exists", DICCMN_IS_DIC_SET_EXIST},
               {"take-in", DICCMN_GET_TAKE_IN_MODE},
               {"set take-in", DICCMN_SET_TAKE_IN_MODE},
               {"file names", DICCMN_GET_DIC_NAME},
               {"set file names", DICCMN_SET_DIC_NAME}};
  WCHAR title[kDicTitleUnits] = u"unchanged";
  for (const auto& c : cases) {
    for (DWORD set : {10u, 0xFFFFFFFFu}) {
      tagCMNPAC r = Marked<tagCMNPAC>();
      r.pData1 = title;
      EXPECT_EQ(OnSet(c.code, set, r), 0) << c.name << " set " << set;
      EXPECT_EQ(r.dwError, static_cast<DWORD>(DICERR_NO_DICSET)) << c.name;
      EXPECT_EQ(r.dwParam, kMarkWord) << c.name << ": nothing answered";
      EXPECT_EQ(r.lParam, static_cast<LONG>(kMarkWord)) << c.name;
    }
  }
  EXPECT_EQ(std::u16string(title), u"unchanged");
  // Command 59 takes the active set's -1 as well as 0 to 9.
  tagCMNPAC r = Marked<tagCMNPAC>();
  r.dwParam = 10;
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_IS_DIC_CHANGED, &r), 0);
  EXPECT_EQ(r.dwError, static_cast<DWORD>(DICERR_NO_DICSET));
  // A record without its file-name record is a bad argument.
  r = Marked<tagCMNPAC>();
  r.pDicFileSet = nullptr;
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_IS_DIC_SET_EXIST, &r), 0);
  EXPECT_EQ(r.dwError, static_cast<DWORD>(DICERR_BAD_ARGUMENT));
}

TEST_F(QuibDicTest, SetTitlesAndModesTravelThroughTheRecord) {
  WCHAR title[kDicTitleUnits + 1] = u"ユーザー辞書";
  tagCMNPAC r{};
  r.pData1 = title;
  ASSERT_EQ(OnSet(7, 4, r), 1);
  WCHAR out[kDicTitleUnits + 1] = {};
  r = tagCMNPAC{};
  r.pData1 = out;
  ASSERT_EQ(OnSet(6, 4, r), 1);
  EXPECT_EQ(std::u16string(out), u"ユーザー辞書");
  r = tagCMNPAC{};
  r.pData1 = out;
  ASSERT_EQ(OnSet(6, 9, r), 1);
  EXPECT_EQ(std::u16string(out), u"辞書０") << "set 9's default title";

  // Modes answered from the properties: defaults, then a change and its
  // old value.
  r = tagCMNPAC{};
  ASSERT_EQ(OnSet(15, 2, r), 1);
  EXPECT_EQ(r.dwParam, 2u) << "AI learning mode";
  r = tagCMNPAC{};
  r.dwParam = 0;
  ASSERT_EQ(OnSet(16, 2, r), 1);
  EXPECT_EQ(r.dwOldParam, 2u);
  r = tagCMNPAC{};
  ASSERT_EQ(OnSet(15, 2, r), 1);
  EXPECT_EQ(r.dwParam, 0u);
  r = tagCMNPAC{};
  r.dwParam = 1;
  ASSERT_EQ(OnSet(72, 3, r), 1);
  r = tagCMNPAC{};
  ASSERT_EQ(OnSet(71, 3, r), 1);
  EXPECT_EQ(r.dwParam, 1u) << "take-in mode";
  r = tagCMNPAC{};
  ASSERT_EQ(OnSet(19, 0, r), 1);
  EXPECT_EQ(r.dwParam, 1u) << "capital-letter registration";
}

TEST_F(QuibDicTest, NotationWordsAndStrings) {
  tagCMNPAC r{};
  // Width unification: each byte alone, the top byte cleared by any set.
  r.dwParam = 0xFFFFFFFFu;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_SET_UNIFY_MID, &r), 1);
  EXPECT_EQ(r.dwOldParam, 0u);
  r = tagCMNPAC{};
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_UNIFY_MID, &r), 1);
  EXPECT_EQ(r.dwParam, 0xFF00u);
  r.dwParam = 0x00120000u;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_SET_UNIFY_HIGH, &r), 1);
  r.dwParam = 0x34u;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_SET_UNIFY_LOW, &r), 1);
  EXPECT_EQ(dic_.GetManager()->GetProperty().GetHyokiMode().dwUnify, 0x0012FF34u);
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_UNIFY_HIGH, &r), 1);
  EXPECT_EQ(r.dwParam, 0x120000u);
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_UNIFY_LOW, &r), 1);
  EXPECT_EQ(r.dwParam, 0x34u);

  // Word 4: bits 1 and 2 read; set makes it 7 or 1.
  r = tagCMNPAC{};
  r.lParam = 5;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_SET_UNIFY_KIND, &r), 1);
  EXPECT_EQ(r.lOldParam, 0) << "default 1 has neither bit";
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_UNIFY_KIND, &r), 1);
  EXPECT_EQ(r.lParam, 6);
  r.lParam = 0;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_SET_UNIFY_KIND, &r), 1);
  EXPECT_EQ(r.lOldParam, 6);
  EXPECT_EQ(dic_.GetManager()->GetProperty().GetHyokiMode().dwUnifyKind, 1u);

  // Words 1, 2 and 5.
  r = tagCMNPAC{};
  r.lParam = 1;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_SET_ITAIJI, &r), 1);
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_ITAIJI, &r), 1);
  EXPECT_EQ(r.lParam, 1);
  r.dwParam = 3;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_SET_OKURI, &r), 1);
  r.dwParam = 9;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_SET_ZEN_CODE, &r), 1);
  EXPECT_EQ(r.dwOldParam, 1u) << "full-width code rule default";
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_OKURI, &r), 1);
  EXPECT_EQ(r.dwParam, 3u);

  // Strings: a long one is cut to the list's room and stays terminated.
  std::string longList(100, '!');
  r = tagCMNPAC{};
  r.pData1 = longList.data();
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_SET_ZENKAKU_SYMBOLS, &r), 1);
  char out[kHyokiModeSymbols];
  memset(out, 'x', sizeof out);
  r.pData1 = out;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_ZENKAKU_SYMBOLS, &r), 1);
  EXPECT_EQ(std::string(out), std::string(kHyokiModeSymbols - 1, '!'));
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_HANKAKU_SYMBOLS, &r), 1);
  EXPECT_EQ(strlen(out), 30u) << "the default half-width symbols";
  r.pData1 = nullptr;
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_SET_HANKAKU_SYMBOLS, &r), 0);
  EXPECT_EQ(r.dwError, static_cast<DWORD>(DICERR_BAD_ARGUMENT));
}

TEST_F(QuibDicTest, PropertyBlockMovesTheSelectedPartsOnly) {
  tagHYOKIMODE in = Marked<tagHYOKIMODE>();
  in.dwWork = HYOKIMODE_OKURI | HYOKIMODE_ZENKAKU;
  in.dwOkuri = 2;
  memcpy(in.szZenkaku, "+-", 3);
  tagCMNPAC r{};
  r.pData1 = &in;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_SET_PROPERTY_BLOCK, &r), 1);
  const tagHYOKIMODE& mode = dic_.GetManager()->GetProperty().GetHyokiMode();
  EXPECT_EQ(mode.dwOkuri, 2u);
  EXPECT_STREQ(mode.szZenkaku, "+-");
  EXPECT_EQ(mode.dwItaiji, 0u) << "not selected";
  EXPECT_EQ(mode.dwZenCode, 1u) << "not selected";

  // Reading with flag 0x08 alone copies string 1 and nothing else.
  tagHYOKIMODE out = Marked<tagHYOKIMODE>();
  out.dwWork = HYOKIMODE_HANKAKU;
  r.pData1 = &out;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_PROPERTY_BLOCK, &r), 1);
  EXPECT_EQ(strlen(out.szHankaku), 30u);
  EXPECT_EQ(out.dwOkuri, kMarkWord);
  EXPECT_EQ(static_cast<unsigned char>(out.szZenkaku[0]), 0xA5);
  EXPECT_EQ(out.dwWork, static_cast<DWORD>(HYOKIMODE_HANKAKU)) << "the flags stay";
}

TEST_F(QuibDicTest, FoldersAndSettingsOfTheProperties) {
  char system[kDicPathBufferSize] = "/dic/system/";
  char user[kDicPathBufferSize] = "/dic/users/";
  tagCMNPAC r{};
  r.pData1 = system;
  r.pData2 = user;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_SET_FOLDERS, &r), 1);
  char systemOut[kDicPathBufferSize] = {}, userOut[kDicPathBufferSize] = {};
  r.pData1 = systemOut;
  r.pData2 = userOut;
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_FOLDERS, &r), 1);
  EXPECT_STREQ(systemOut, "/dic/system/");
  EXPECT_STREQ(userOut, "/dic/users/");

  r = Marked<tagCMNPAC>();
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_SHARE_DIC, &r), 1);
  EXPECT_EQ(r.lParam, 0) << "share setting";
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_ON_MEMORY_DIC, &r), 1);
  EXPECT_EQ(r.lParam, 0) << "on-memory setting";
  ASSERT_EQ(dic_.CallDicCmn(DICCMN_GET_ACTIVE_DIC, &r), 1);
  EXPECT_EQ(r.dwParam, 0u) << "active set";
}

TEST_F(QuibDicTest, RecordsWithoutWhatACommandReads) {
  // A null record for a command that reads fields.
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_GET_DIC_NAME, nullptr), 0);
  EXPECT_EQ(dic_.CallDicAnl(DICANL_GET_HINSI, nullptr), 0);
  EXPECT_EQ(dic_.CallDicUtl(DICUTL_OPEN, nullptr), 0);
  // Commands that read no field take a null record.
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_DISABLE_SHARED_MEMORY, nullptr), 1);
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_ACTIVATE_DEFAULT_DIC, nullptr), 1);

  struct {
    const char* name;
    DWORD code;
  } const cmn[] = {{"title of a set's files", DICCMN_GET_DIC_TITLE},
                   {"file title", DICCMN_GET_FILE_TITLE},
                   {"file test", DICCMN_CHECK_FILE},
                   {"property block", DICCMN_GET_PROPERTY_BLOCK},
                   {"registration list", DICCMN_GET_REGISTER_WORD_STYLE},
                   {"new file", DICCMN_MAKE_DIC_FILE},
                   {"delete word", DICCMN_DELETE_WORD},
                   {"user names", DICCMN_GET_USER_NAME},
                   {"guidance", DICCMN_GET_DIC_GUIDANCE},
                   {"forward-match search", DICCMN_SEARCH_FWD_MATCH_DIC},
                   {"mode-dependent", DICCMN_GET_MODE_DEPEND_DIC},
                   {"file title set", DICCMN_SET_DIC_TITLE}};
  for (const auto& c : cmn) {
    tagCMNPAC r{};
    EXPECT_EQ(dic_.CallDicCmn(c.code, &r), 0) << c.name;
    EXPECT_EQ(r.dwError, static_cast<DWORD>(DICERR_BAD_ARGUMENT)) << c.name;
  }
  // A path that does not end within a path buffer.
  std::string longPath(kDicPathBufferSize + 10, 'a');
  WCHAR title[kDicTitleUnits];
  tagCMNPAC r{};
  r.pszDicPath = longPath.data();
  r.pData1 = title;
  EXPECT_EQ(dic_.CallDicCmn(DICCMN_GET_FILE_TITLE, &r), 0);
  EXPECT_EQ(r.dwError, static_cast<DWORD>(DICERR_BAD_ARGUMENT));

  for (DWORD code :
       {DICANL_GET_HINSI, DICANL_GET_FIRST, DICANL_GET_CAT_PRONOUN, DICANL_GET_CAT_CANCEL,
        DICANL_GET_REC_CANCEL, DICANL_INIT_EXC, DICANL_GET_CMNT_DATA_FIRST, DICANL_LRN_CAT,
        DICANL_GET_YOUREI_CMNT_DATA, DICANL_GET_ANL_LEARN_DATA}) {
    tagANLPAC a{};
    EXPECT_EQ(dic_.CallDicAnl(code, &a), 0) << code;
    EXPECT_EQ(a.dwError, static_cast<DWORD>(DICERR_BAD_ARGUMENT)) << code;
  }
  for (DWORD code :
       {DICUTL_CHECK_QUIB_DIC, DICUTL_OPEN, DICUTL_SEARCH, DICUTL_APPEND_WORD, DICUTL_GAB_COLLECT,
        DICUTL_MAKE_DIC_FILE, DICUTL_HINSI_ANL, DICUTL_SORT_HOMONYM}) {
    tagUTPAC u{};
    EXPECT_EQ(dic_.CallDicUtl(code, &u), 0) << code;
    EXPECT_EQ(u.dwError, static_cast<DWORD>(DICERR_BAD_ARGUMENT)) << code;
  }
  // A selector without the word a word command needs.
  tagDICSET selector{};
  tagUTPAC u{};
  u.pDicSet = &selector;
  EXPECT_EQ(dic_.CallDicUtl(DICUTL_DELETE_WORD, &u), 0);
  EXPECT_EQ(u.dwError, static_cast<DWORD>(DICERR_BAD_ARGUMENT));
}

TEST_F(QuibDicTest, SelectorPathsThatDoNotEndAreRefused) {
  // Path buffers filled to the last byte, without a terminator.
  std::vector<char> file(kDicPathBufferSize, 'a');
  std::vector<char> user(kDicPathBufferSize, 'u');
  std::vector<char> system(kDicPathBufferSize, 's');
  char fine[] = "fine.dic";
  char empty[] = "";
  tagDICFILESET userList{};
  userList.pszUserDic = user.data();
  tagDICFILESET systemList{};
  systemList.pszUserDic = fine;
  systemList.apszDic[0] = fine;
  systemList.apszDic[1] = system.data();
  systemList.apszDic[2] = empty;
  const struct {
    const char* name;
    char* path;
    tagDICFILESET* list;
  } selectors[] = {
      {"a file's path", file.data(), nullptr},
      {"a list's user path", nullptr, &userList},
      {"a list's second path", nullptr, &systemList},
  };
  for (DWORD code : {DICUTL_CHECK_QUIB_DIC, DICUTL_OPEN}) {
    for (const auto& c : selectors) {
      tagDICSET selector{0, -1, c.path, c.list};
      tagUTPAC u = Marked<tagUTPAC>();
      u.pDicSet = &selector;
      u.dwParam1 = kDicVersionStandard;
      u.dwParam2 = kDicOpenRead;
      EXPECT_EQ(dic_.CallDicUtl(code, &u), 0) << code << ": " << c.name;
      EXPECT_EQ(u.dwError, static_cast<DWORD>(DICERR_BAD_ARGUMENT)) << code << ": " << c.name;
      EXPECT_EQ(selector.dwHandle, 0u) << code << ": " << c.name;
    }
  }
}

TEST_F(QuibDicTest, RegistrationNumberToAnalysisForm) {
  BYTE form[kHinsiAnlLen];
  tagUTPAC u{};
  u.dwParam1 = 23;  // a godan verb
  u.pData1 = form;
  ASSERT_EQ(dic_.CallDicUtl(DICUTL_HINSI_ANL, &u), 1);
  CDicHinsiCore expected;
  ASSERT_TRUE(expected.SetHinsiNo(23));
  BYTE want[kHinsiAnlLen];
  expected.GetHinsiAnl(want, 0);
  EXPECT_EQ(memcmp(form, want, sizeof form), 0);
  EXPECT_EQ(form[15], 0x80) << "the godan bit of the analysis form";
}

TEST_F(QuibDicTest, TheEasedReadingRuleSetBy548OutlivesOtherCommands) {
  g_bEaseYomiLimitation = 0;
  tagUTPAC u{};
  u.lParam1 = 1;
  ASSERT_EQ(dic_.CallDicUtl(DICUTL_SET_EASE_YOMI_LIMITATION, &u), 1);
  EXPECT_EQ(g_bEaseYomiLimitation, 1);
  tagCMNPAC r{};
  dic_.CallDicCmn(DICCMN_GET_ACTIVE_DIC, &r);
  dic_.CallDicCmn(DICCMN_OPEN, &r);
  tagANLPAC a{};
  dic_.CallDicAnl(DICANL_GET_HINSI, &a);
  EXPECT_EQ(g_bEaseYomiLimitation, 1) << "restored after each family's own rule";
  u.lParam1 = 0;
  ASSERT_EQ(dic_.CallDicUtl(DICUTL_SET_EASE_YOMI_LIMITATION, &u), 1);
  EXPECT_EQ(g_bEaseYomiLimitation, 0);

  // 547 allows system words; the forward-match commands allow them for
  // their own run only.
  g_bSysTangoInaccessible = 1;
  u.lParam1 = 1;
  ASSERT_EQ(dic_.CallDicUtl(DICUTL_SET_SYSTEM_TANGO_ACCESS, &u), 1);
  EXPECT_EQ(g_bSysTangoInaccessible, 0);
  g_bSysTangoInaccessible = 1;
  tagTANGO word{};
  unsigned char yomi[] = {0xB6, 0};
  r = tagCMNPAC{};
  r.pData1 = &word;
  r.pData2 = yomi;
  dic_.CallDicCmn(DICCMN_SEARCH_FWD_MATCH_DIC, &r);
  EXPECT_EQ(g_bSysTangoInaccessible, 1);
}

// A file manager that hands every operation to the host's, except that,
// armed, the first shared lock asked for on the watched file first moves
// the file's times, as another process's registration finished just then
// would.
class ChangingManager : public NSIO_MNG {
 public:
  ChangingManager(NSIO_MNG* inner, std::string watched) : inner_(inner), watched_(watched) {
    ops_ = *inner->ops;
    ops_.slot[NSIO_OP_OPEN] = reinterpret_cast<void*>(
        +[](NSIO_MNG* m, NSIO_FLAG f, const char* p, int mode, int perm) {
          return nsio::Open(In(m), f, p, mode, perm);
        });
    ops_.slot[NSIO_OP_READ] = reinterpret_cast<void*>(
        +[](NSIO_MNG* m, int fd, void* b, long n) { return nsio::Read(In(m), fd, b, n); });
    ops_.slot[NSIO_OP_STAT] = reinterpret_cast<void*>(
        +[](NSIO_MNG* m, NSIO_FLAG f, const char* p, struct stat* st) {
          return nsio::Stat(In(m), f, p, st);
        });
    ops_.slot[NSIO_OP_LSTAT] = reinterpret_cast<void*>(
        +[](NSIO_MNG* m, NSIO_FLAG f, const char* p, struct stat* st) {
          return nsio::LStat(In(m), f, p, st);
        });
    ops_.slot[NSIO_OP_CREATE] = reinterpret_cast<void*>(
        +[](NSIO_MNG* m, NSIO_FLAG f, const char* p, int perm) {
          return nsio::Create(In(m), f, p, perm);
        });
    ops_.slot[NSIO_OP_WRITE] = reinterpret_cast<void*>(
        +[](NSIO_MNG* m, int fd, const void* b, long n) { return nsio::Write(In(m), fd, b, n); });
    ops_.slot[NSIO_OP_CLOSE] =
        reinterpret_cast<void*>(+[](NSIO_MNG* m, int fd) { return nsio::Close(In(m), fd); });
    ops_.slot[NSIO_OP_FCNTL] = reinterpret_cast<void*>(+[](NSIO_MNG* m, int fd, int c, void* a) {
      static_cast<ChangingManager*>(m)->BeforeFcntl(fd, c, a);
      return nsio::Fcntl(In(m), fd, c, a);
    });
    ops_.slot[NSIO_OP_TRUNCATE] = reinterpret_cast<void*>(
        +[](NSIO_MNG* m, int fd, long n) { return nsio::Truncate(In(m), fd, n); });
    ops_.slot[NSIO_OP_SEEK] =
        reinterpret_cast<void*>(+[](NSIO_MNG* m, int fd, long offset, int origin) {
          return nsio::Seek(In(m), fd, offset, origin);
        });
    if (ops_.slot[NSIO_OP_PREAD] != nullptr) {
      ops_.slot[NSIO_OP_PREAD] =
          reinterpret_cast<void*>(+[](NSIO_MNG* m, int fd, void* b, long n, long at) {
            return nsio::PRead(In(m), fd, b, n, at);
          });
    }
    if (ops_.slot[NSIO_OP_PWRITE] != nullptr) {
      ops_.slot[NSIO_OP_PWRITE] =
          reinterpret_cast<void*>(+[](NSIO_MNG* m, int fd, const void* b, long n, long at) {
            return nsio::PWrite(In(m), fd, b, n, at);
          });
    }
    ops = &ops_;
  }

  bool armed = false;
  int changes = 0;  // how many times the file's times were moved

 private:
  static NSIO_MNG* In(NSIO_MNG* m) { return static_cast<ChangingManager*>(m)->inner_; }

  void BeforeFcntl(int fd, int command, void* arg) {
    if (!armed || command != NSIO_FCNTL_SETLK ||
        static_cast<const NSIO_LOCK*>(arg)->l_type != NSIO_LOCK_READ)
      return;
    struct stat held, named;
    if (fstat(fd, &held) != 0 || stat(watched_.c_str(), &named) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino)
      return;
    armed = false;
    const struct timespec times[2] = {{1, 0}, {1, 0}};
    if (futimens(fd, times) == 0) ++changes;
  }

  NSIO_OPS ops_;
  NSIO_MNG* inner_;
  std::string watched_;
};

// A reader's user dictionary comes back at a command's start without its
// lock; when the command then needs a block from the file and the lock
// finds the file changed since (another process's registration landed in
// between), the command fails as one that met a busy file. The other
// writer is done by then: a command that starts a lookup afresh runs once
// more, opens the file afresh and answers from the file as it is now.
TEST(QuibDicChangedFileTest, ALookupBegunAfreshRunsAgainAfterAChangeSinceTheResume) {
  constexpr DWORD kOpenForReading = 0x80000000u;  // command 24's mode word
  quibtest::DicFolders folders;
  const std::string user = folders.User("user.dic"), system = folders.System("system.dic");
  char systemFolder[kDicPathBufferSize] = {}, userFolder[kDicPathBufferSize] = {};
  folders.System("").copy(systemFolder, sizeof systemFolder - 1);
  folders.User("").copy(userFolder, sizeof userFolder - 1);
  char userPath[kDicPathBufferSize] = {}, systemPath[kDicPathBufferSize] = {}, none[4] = {};
  user.copy(userPath, sizeof userPath - 1);
  system.copy(systemPath, sizeof systemPath - 1);
  auto cmn = [](CQuibDic& engine, DWORD code, tagCMNPAC& r) {
    const int result = engine.CallDicCmn(code, &r);
    EXPECT_EQ(result, 1) << "command " << code << ": error " << r.dwError;
    return result == 1;
  };
  // Commands 1 and 65, and set 0 named on the two files.
  auto start = [&](CQuibDic& engine) {
    tagCMNPAC r{};
    if (!cmn(engine, DICCMN_INIT, r)) return false;
    r = tagCMNPAC{};
    r.pData1 = systemFolder;
    r.pData2 = userFolder;
    if (!cmn(engine, DICCMN_SET_FOLDERS, r)) return false;
    tagDICFILESET names{};
    names.pszUserDic = userPath;
    names.apszDic[0] = systemPath;
    names.adwDicFlag[0] = 1;
    for (int i = 1; i < kDicSetFileCount; ++i) names.apszDic[i] = none;
    r = tagCMNPAC{};
    r.pDicFileSet = &names;
    return cmn(engine, DICCMN_SET_DIC_NAME, r);
  };

  ChangingManager mng(folders.mng(), user);
  CQuibDic reader(&mng, 0);
  // The other writer: another engine object, which the file's lock and the
  // process's list of open files treat as another process between commands.
  CQuibDic writer(folders.mng(), 0);
  tagCMNPAC r{};
  ASSERT_TRUE(cmn(writer, DICCMN_INIT, r));
  WCHAR title[] = u"試験";
  for (char* path : {systemPath, userPath}) {
    r = tagCMNPAC{};
    r.pszDicPath = path;
    r.lParam = path == userPath ? 1 : 0;
    r.pData2 = title;
    ASSERT_TRUE(cmn(writer, DICCMN_MAKE_DIC_FILE, r));
  }
  ASSERT_TRUE(start(writer));
  ASSERT_TRUE(start(reader));

  const struct {
    const char* name;
    DWORD code;
  } cases[] = {
      {"first word", DICANL_GET_FIRST},
      {"first word with its fields", DICANL_GET_CAT_FIRST},
      {"parts of speech", DICANL_GET_HINSI},
  };
  BYTE kana = 0xB1;  // ｱ, then the next kana for each case
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Three kana: the parts of speech of a shorter reading come from a
    // table of the header, not from a block.
    std::string reading{static_cast<char>(kana), static_cast<char>(0xB2),
                        static_cast<char>(0xB3)};
    std::u16string notation{static_cast<char16_t>(0x4E00 + kana++)};
    tagTANGO word{reinterpret_cast<unsigned char*>(&reading[0]), &notation[0], 1,
                  TANGO_KIND_USER};
    r = tagCMNPAC{};
    r.pData1 = &word;
    ASSERT_TRUE(cmn(writer, DICCMN_APPEND_WORD, r));
    // The reader's open reads the changed file's tables afresh and parks
    // it; the lookup takes it back without its lock and must read the
    // word's block from the file.
    r = tagCMNPAC{};
    r.dwParam = kOpenForReading;
    ASSERT_TRUE(cmn(reader, DICCMN_OPEN, r));

    WCHAR found[101] = {};
    BYTE filter[kHinsiAnlSize] = {}, form[kHinsiAnlSize] = {};
    for (int k = 12; k <= 16; ++k) filter[k] = 0xFF;
    tagDICGET get{};
    get.pYomi = reinterpret_cast<unsigned char*>(&reading[0]);
    get.pwzHyoki = found;
    get.pHinsi = filter;
    get.pWordInfo = form;
    tagANLPAC a{};
    a.pDicGet = &get;
    a.dwError = kMarkWord;
    mng.armed = true;
    const int changesBefore = mng.changes;
    ASSERT_EQ(reader.CallDicAnl(c.code, &a), 1) << "error " << a.dwError;
    mng.armed = false;
    EXPECT_EQ(mng.changes, changesBefore + 1) << "the file changed under the lookup";
    EXPECT_EQ(a.dwError, kMarkWord) << "a lookup that answered leaves the error word";
    EXPECT_EQ(get.nResult, DICGET_FOUND);
    if (c.code != DICANL_GET_HINSI) {
      EXPECT_EQ(std::u16string(found, get.nHyokiLen), notation);
    }
  }
}

}  // namespace
