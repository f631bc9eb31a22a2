// A session on a dictionary set the test makes: the built dictionary-engine
// library, an empty system dictionary and a user dictionary with the test's
// words, in temporary folders that the host's configuration names, opened
// through the session's own dictionary handle. Keys go through the request
// cycle as a host sends them; Reopen closes the session and opens a new one
// on the same dictionaries.
#ifndef QUIB_TESTS_CE_SOTO_DIC_SESSION_H
#define QUIB_TESTS_CE_SOTO_DIC_SESSION_H

#include <sys/stat.h>

#include <string>

#include "ce/naka/yomi_text.h"
#include "edit_session.h"
#include "platform/core/quib_dic.h"
#include "support/host_fixture.h"
#include "quib_test_paths.h"

namespace quibtest {

// Registration numbers of parts of speech.
constexpr DWORD kNounWord = 1;

struct DicPath {
  char text[kDicPathBufferSize] = {};
  explicit DicPath(const std::string& path) { path.copy(text, sizeof text - 1); }
};

class DicSession : public EditSession {
 protected:
  void SetUp() override {
    mkdir(System("").c_str(), 0700);
    mkdir(User("").c_str(), 0700);
    host_.config().Set("ModulePath", "ServerModules", QUIB_TEST_LIB_DIR);
    host_.config().Set("ModulePath", "SystemdicDir", System(""));
    host_.config().Set("ModulePath", "UsersDir", User(""));
    HostFixture::ResetPathCaches();
    // The session's handle reaches the engine library the host loaded.
    std::string error;
    ASSERT_TRUE(host_.LoadLibraries(&error)) << error;
    EditSession::SetUp();
    MakeDic(System("system.dic"), false);
    MakeDic(User("user.dic"), true);
    OpenSet();
  }
  void TearDown() override {
    EditSession::TearDown();
    HostFixture::ResetPathCaches();
  }

  std::string System(const std::string& name) const { return root_.File("system") + "/" + name; }
  std::string User(const std::string& name) const { return root_.File("users") + "/" + name; }
  CQuibDic& Dic() { return *Data(session_).m_pQuibDic; }

  void MakeDic(const std::string& path, bool user) {
    DicPath file(path);
    tagCMNPAC r{};
    r.pszDicPath = file.text;
    r.lParam = user ? 1 : 0;
    WCHAR title[] = u"試験";
    r.pData2 = title;
    ASSERT_EQ(1, Dic().CallDicCmn(DICCMN_MAKE_DIC_FILE, &r)) << path << ": error " << r.dwError;
  }
  // Set 0 of the two dictionaries, opened for reading and learning.
  void OpenSet() {
    DicPath system(System("")), users(User(""));
    tagCMNPAC r{};
    r.pData1 = system.text;
    r.pData2 = users.text;
    ASSERT_EQ(1, Dic().CallDicCmn(DICCMN_SET_FOLDERS, &r));
    DicPath user(User("user.dic")), systemDic(System("system.dic")), empty("");
    tagDICFILESET names{};
    names.pszUserDic = user.text;
    names.apszDic[0] = systemDic.text;
    names.adwDicFlag[0] = 1;
    for (int i = 1; i < kDicSetFileCount; ++i) names.apszDic[i] = empty.text;
    r = tagCMNPAC{};
    r.pDicFileSet = &names;
    ASSERT_EQ(1, Dic().CallDicCmn(DICCMN_SET_DIC_NAME, &r)) << r.dwError;
    r = tagCMNPAC{};
    r.dwParam = 0x80000000u;
    ASSERT_EQ(1, Dic().CallDicCmn(DICCMN_OPEN, &r)) << r.dwError;
  }
  void Register(const std::u16string& kana, std::u16string notation, DWORD hinsi = kNounWord) {
    std::string reading = Yomi(kana);
    tagTANGO word{reinterpret_cast<unsigned char*>(reading.data()), notation.data(), hinsi,
                  TANGO_KIND_USER};
    tagCMNPAC r{};
    r.pData1 = &word;
    ASSERT_EQ(1, Dic().CallDicCmn(DICCMN_APPEND_WORD, &r)) << r.dwError;
  }
  // A new session on the same dictionaries, switched on.
  void Reopen() {
    QUIBclose(session_);
    session_ = nullptr;
    EditSession::SetUp();
    OpenSet();
  }

  TempDir root_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_SOTO_DIC_SESSION_H
