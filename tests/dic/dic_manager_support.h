// A dictionary manager over small dictionaries that the tests make in a
// temporary folder: two plain system dictionaries and a user dictionary,
// and helpers to build a set from them and to read what it answers.
#ifndef QUIB_TESTS_DIC_DIC_MANAGER_SUPPORT_H
#define QUIB_TESTS_DIC_DIC_MANAGER_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_file_user.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_manager.h"
#include "dic/dic_set.h"
#include "dic_lookup.h"
#include "support/host_fixture.h"

namespace quibtest {

// Readings in the reading code.
inline const std::string kYomiAi = "\xB1\xB2";  // ｱｲ
inline const std::string kYomiA = "\xB1";       // ｱ
inline const std::string kYomiKa = "\xB6";      // ｶ

inline const BYTE* U8(const std::string& s) { return reinterpret_cast<const BYTE*>(s.c_str()); }

// One word: a reading, a notation, a part-of-speech number and a kind.
struct MgrWord {
  std::string yomi;
  std::u16string hyoki;
  DWORD hinsi = 1;
  DWORD kind = TANGO_KIND_USER;

  tagTANGO Tango() { return {reinterpret_cast<BYTE*>(&yomi[0]), &hyoki[0], hinsi, kind}; }
};

// The words of the system dictionaries: 愛 in both, 藍 in the second
// only, 蚊 in the first only.
inline const MgrWord kWordAi{kYomiAi, u"愛", 1, TANGO_KIND_SYSTEM};
inline const MgrWord kWordIndigo{kYomiAi, u"藍", 1, TANGO_KIND_SYSTEM};
inline const MgrWord kWordMosquito{kYomiKa, u"蚊", 1, TANGO_KIND_SYSTEM};

// System words are listed and commented only while they are accessible.
class SysWordsAccessible {
 public:
  SysWordsAccessible() : saved_(g_bSysTangoInaccessible) { g_bSysTangoInaccessible = 0; }
  ~SysWordsAccessible() { g_bSysTangoInaccessible = saved_; }
  SysWordsAccessible(const SysWordsAccessible&) = delete;
  SysWordsAccessible& operator=(const SysWordsAccessible&) = delete;

 private:
  int saved_;
};

class DicManagerFixture : public ::testing::Test {
 protected:
  DicManagerFixture() : mgr(folders.mng(), 0) {
    mgr.Init(nullptr, nullptr, nullptr);
    mgr.GetProperty().SetFolders(U8(Sys("")), U8(folders.users()));
  }

  std::string Sys(const std::string& name) { return folders.System(name); }
  std::string User(const std::string& name) { return folders.User(name); }

  // A new plain system dictionary holding the words.
  void MakeSystem(const std::string& path, std::vector<MgrWord> words) {
    CDicFile file(folders.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, file.SetFileName(U8(path)));
    ASSERT_EQ(1, file.SetOpenMode(DIC_ACCESS_READWRITE));
    ASSERT_EQ(1, file.Create());
    ASSERT_EQ(1, file.WriteNewFile(U8("test"), nullptr, nullptr));
    ASSERT_EQ(1, file.Close());
    ASSERT_EQ(1, file.DicOpen(0));
    tagHYOKIMODE mode{};
    for (MgrWord& w : words) {
      tagTANGO t = w.Tango();
      ASSERT_EQ(1, file.AppendWord(&t, mode, nullptr, 0, 0, 0)) << dGetLastError();
    }
    ASSERT_EQ(1, file.DicClose());
  }

  // A new, empty user dictionary.
  void MakeUser(const std::string& name = "user.dic") {
    CDicFileUser file(folders.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, file.SetFileName(U8(User(name))));
    ASSERT_EQ(1, file.SetOpenMode(DIC_ACCESS_READWRITE));
    ASSERT_EQ(1, file.Create());
    ASSERT_EQ(1, file.WriteNewFile(nullptr, nullptr, nullptr));
    ASSERT_EQ(1, file.Close());
  }

  void MakeSystems() {
    MakeSystem(Sys("one.dic"), {kWordAi, kWordMosquito});
    MakeSystem(Sys("two.dic"), {kWordAi, kWordIndigo});
  }

  // The names of set `index`: the user dictionary (none for an empty
  // name) and the system dictionaries named.
  struct Names {
    std::string user;
    std::string paths[kDicSetFileCount];
    tagDICFILESET set{};
  };
  void FillNames(Names& names, DWORD index, const std::string& userName,
                 const std::vector<std::string>& systems) {
    names.user = userName.empty() ? "" : User(userName);
    names.set.dwDicSetNo = index;
    names.set.pszUserDic = &names.user[0];
    for (size_t j = 0; j < systems.size(); ++j) {
      names.paths[j] = Sys(systems[j]);
      names.set.apszDic[j] = &names.paths[j][0];
      names.set.adwDicFlag[j] = 1;
    }
    for (size_t j = systems.size(); j < kDicSetFileCount; ++j)
      names.set.apszDic[j] = &names.paths[j][0];
  }
  int BuildSet(DWORD index, const std::string& userName = "user.dic",
               const std::vector<std::string>& systems = {"one.dic", "two.dic"}) {
    Names names;
    FillNames(names, index, userName, systems);
    return mgr.SetDicName(&names.set);
  }

  // The candidates of a reading in the active set, as the analyser reads
  // them (the set opened for reading around the walk).
  std::vector<std::u16string> Candidates(const std::string& yomi, WORD select = 0) {
    DicLookup lookup(yomi);
    lookup.get.wDicSelect = select;
    if (!mgr.Open(DIC_ACCESS_READ)) return {u"<open failed>"};
    auto out = lookup.Walk([&](tagDICGET* g) { return mgr.GetFirst(g, nullptr); },
                           [&](tagDICGET* g) { return mgr.GetNext(g, nullptr); });
    mgr.Close();
    return out;
  }

  // The words of the user dictionary under a reading, with their deleted
  // marks, read by a file object of its own.
  std::vector<std::pair<std::u16string, bool>> UserWords(const std::string& yomi,
                                                         const std::string& name = "user.dic") {
    CDicFileUser file(folders.mng(), 0, kDicVersionStandard);
    std::vector<std::pair<std::u16string, bool>> out;
    if (!file.SetFileName(U8(User(name))) || !file.SetOpenMode(DIC_ACCESS_READ) || !file.DicOpen(0))
      return {{u"<open failed>", false}};
    int found = 0;
    if (!file.GetCont(U8(yomi), found, 1)) return {{u"<failed>", false}};
    const CDicContEdit& cont = file.GetRecord().GetCont();
    for (WORD i = 0; found == 1 && i < cont.GetTangoCount(); ++i) {
      WCHAR hyoki[101] = {};
      DWORD variant = 0;
      tagHYOKIMODE mode{};
      cont.GetTango(i)->GetHyoki(U8(yomi), hyoki, mode, nullptr, variant);
      out.emplace_back(hyoki, cont.IsDeleted(i) != 0);
    }
    file.DicClose();
    return out;
  }

  // Learns the word `get` last read as a commit does: the start, the word
  // and the end of learning, each a command of its own.
  void LearnInCommands(tagDICGET* get) {
    for (int step = 0; step < 3; ++step) {
      mgr.BeginCommand();
      const int done = step == 0   ? mgr.LrnStart(get)
                       : step == 1 ? mgr.LrnTango(get)
                                   : mgr.LrnEnd(get);
      mgr.EndCommand();
      ASSERT_EQ(1, done) << "step " << step << ": " << dGetLastError();
    }
  }

  DicFolders folders;
  CDicManager mgr;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_DIC_DIC_MANAGER_SUPPORT_H
