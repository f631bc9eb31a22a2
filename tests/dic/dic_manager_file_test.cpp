// One dictionary file by path through the manager: what the file is, new
// dictionaries, texts and permission bits, user dictionary paths, and the
// conversion of older dictionaries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dic_manager_support.h"

namespace {

using quibtest::U8;

// Each test passes file paths straight to the manager, with no set built and no handle opened by
// the test. Files are made in the fixture's folders, one call works on them, and the outcome is
// read back through another manager method or as raw bytes. Several methods return 1 when the
// operation could be carried out and put the real answer in output arguments, so the tests check
// both. The last error persists between calls, so it is set to a known value before a failure
// whose code matters.
class DicManagerFileTest : public quibtest::DicManagerFixture {};

TEST_F(DicManagerFileTest, TheFileTestSaysWhatAFileIs) {
  MakeSystem(Sys("sys.dic"), {});
  MakeSystem(Sys("stored.dic"), {quibtest::kWordAi});
  MakeUser();
  quibtest::WriteText(User("text.txt"), std::string(2048, 'x'));
  struct Case {
    const char* name;
    std::string path;
    tagDICCHECK check;
    // The value -7 stands for an output the call must leave alone, as it does for a missing file.
    int update;
  } const cases[] = {
      {"a missing file", User("missing.dic"), {0, 0, 0, 0, 0, 0}, -7},
      {"a plain system dictionary",
       Sys("sys.dic"),
       {1, FILEINFO_ATTR_NORMAL, 1, DICKIND_PLAIN, 0, 0},
       0},
      {"a system dictionary that stored words",
       Sys("stored.dic"),
       {1, FILEINFO_ATTR_NORMAL, 1, DICKIND_PLAIN, 0, 0},
       1},
      {"a user dictionary", User("user.dic"), {1, FILEINFO_ATTR_NORMAL, 1, DICKIND_V15, 1, 0}, 1},
      {"a file of another kind", User("text.txt"), {1, FILEINFO_ATTR_NORMAL, 0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    // The nines must be overwritten: even a missing file has to give zeros in the compared fields.
    tagDICCHECK check{9, 9, 9, 9, 9, 9};
    int update = -7;
    // The return value only says that the test could be made. A missing file and a text file also
    // give 1, and the check structure tells them apart.
    EXPECT_EQ(1, mgr.CheckQuibDic(U8(c.path), &check, &update, nullptr, nullptr)) << c.name;
    EXPECT_EQ(c.check.bExist, check.bExist) << c.name;
    // The read-only bit is masked out, so the rows hold whether or not the answer carries it.
    EXPECT_EQ(c.check.dwAttributes, check.dwAttributes & ~FILEINFO_ATTR_READONLY) << c.name;
    EXPECT_EQ(c.check.bQuibDic, check.bQuibDic) << c.name;
    EXPECT_EQ(c.check.dwKind, check.dwKind) << c.name;
    EXPECT_EQ(c.check.dwUserFlag, check.dwUserFlag) << c.name;
    EXPECT_EQ(c.update, update) << c.name;
  }

  DWORD kind = 0;
  int writable = 0, update = -1, exists = -1;
  EXPECT_EQ(1, mgr.CheckUserDic(U8(User("user.dic")), DIC_ACCESS_READWRITE, &kind, writable, update,
                                exists));
  EXPECT_EQ(1, exists);
  EXPECT_EQ(static_cast<DWORD>(DICKIND_V15), kind);
  // CheckQuibDic reports update 1 for this same file in the table above, so the two answers are
  // not interchangeable.
  EXPECT_EQ(0, update) << "the user dictionary's own flag";
  EXPECT_EQ(0,
            mgr.CheckUserDic(U8(Sys("sys.dic")), DIC_ACCESS_READ, &kind, writable, update, exists))
      << "no user dictionary";
  // The return is 0 as for a file of the wrong kind; the cleared exists flag is what marks the
  // file as missing.
  EXPECT_EQ(0, mgr.CheckUserDic(U8(User("missing.dic")), DIC_ACCESS_READ, &kind, writable, update,
                                exists));
  EXPECT_EQ(0, exists);
}

TEST_F(DicManagerFileTest, AFileHeldForWritingElsewhereFailsTheTestInsteadOfBeingNoDictionary) {
  MakeUser();
  // Another open file of it holds the write lock, as another process's
  // engine does while it registers.
  int fd = open(User("user.dic").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // Zeroed start and length make the lock cover the whole file, and this kind of lock requires a
  // process id field of 0.
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // The lock belongs to the open file, not to the process, so it conflicts with the manager's own
  // open in this same process. An ordinary F_SETLK lock would not.
  ASSERT_EQ(0, fcntl(fd, F_OFD_SETLK, &lock));
  tagDICCHECK check{};
  // A 0 here means "could not tell". Returning 1 with bQuibDic 0 would make a busy dictionary look
  // like a foreign file.
  EXPECT_EQ(0, mgr.CheckQuibDic(U8(User("user.dic")), &check, nullptr, nullptr, nullptr));
  // Closing the only descriptor drops the lock, so the same call now gets its answer.
  close(fd);
  EXPECT_EQ(1, mgr.CheckQuibDic(U8(User("user.dic")), &check, nullptr, nullptr, nullptr));
  EXPECT_EQ(1u, check.bQuibDic);
  EXPECT_EQ(1u, check.dwUserFlag);
}

TEST_F(DicManagerFileTest, NewDictionariesAreMadeOnlyWhereNoFileIs) {
  std::u16string title = u"辞書";
  // The second argument picks the kind: 0 makes a plain dictionary, and 1, used further down, a
  // user dictionary.
  ASSERT_EQ(1,
            mgr.MakeDicFile(U8(User("new.dic")), 0, U8("unused"), title.c_str(), u"(c)", u"guide"))
      << dGetLastError();
  tagDICCHECK check{};
  ASSERT_EQ(1, mgr.CheckQuibDic(U8(User("new.dic")), &check, nullptr, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(DICKIND_PLAIN), check.dwKind);
  // One buffer, sized for a guidance text and its terminator, serves all three texts.
  WCHAR text[kDicGuidanceUnits + 1] = {};
  ASSERT_EQ(1, mgr.GetDicTitle(U8(User("new.dic")), text)) << dGetLastError();
  EXPECT_EQ(title, std::u16string(text)) << "the wide title stands for the 8-bit one";
  ASSERT_EQ(1, mgr.GetDicCopyright(U8(User("new.dic")), text));
  EXPECT_EQ(u"(c)", std::u16string(text));
  ASSERT_EQ(1, mgr.GetDicGuidance(U8(User("new.dic")), text));
  EXPECT_EQ(u"guide", std::u16string(text));

  // A new user dictionary may leave out all its texts.
  ASSERT_EQ(1, mgr.MakeDicFile(U8(User("mine.dic")), 1, nullptr, nullptr, nullptr, nullptr));
  DWORD kind = 0;
  int writable = 0, update = 0, exists = 0;
  EXPECT_EQ(1, mgr.CheckUserDic(U8(User("mine.dic")), DIC_ACCESS_READWRITE, &kind, writable, update,
                                exists));

  // The whole content is kept, so that even a partly rewritten file would be noticed after the
  // refusal.
  const std::vector<unsigned char> before = quibtest::ReadBytes(User("mine.dic"));
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, mgr.MakeDicFile(U8(User("mine.dic")), 0, U8("t"), nullptr, nullptr, nullptr));
  EXPECT_EQ(DICERR_FILE_EXISTS, dGetLastError());
  EXPECT_EQ(before, quibtest::ReadBytes(User("mine.dic"))) << "left untouched";

  // A request's path is confined to the dictionary folders.
  const std::string escapes[] = {User("../outside/escaped.dic"), folders.Outside("new.dic")};
  // One path climbs out of the user folder through "..", the other names an outside folder
  // directly; both must be refused.
  for (const std::string& path : escapes) {
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(0, mgr.MakeDicFile(U8(path), 1, nullptr, nullptr, nullptr, nullptr)) << path;
    EXPECT_EQ(DICERR_BAD_ARGUMENT, dGetLastError()) << path;
  }
  EXPECT_TRUE(quibtest::ReadBytes(folders.Outside("escaped.dic")).empty());
  EXPECT_TRUE(quibtest::ReadBytes(folders.Outside("new.dic")).empty());
}

TEST_F(DicManagerFileTest, TextsAndPermissionBitsOfAFile) {
  ASSERT_EQ(1, mgr.MakeDicFile(U8(User("new.dic")), 0, U8("old"), nullptr, nullptr, nullptr));
  // The string must outlive path, which would dangle if it were taken from User's temporary
  // result.
  const std::string name = User("new.dic");
  const unsigned char* path = U8(name);
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, mgr.SetDicTitle(path, u""));
  EXPECT_EQ(DICERR_BAD_ARGUMENT, dGetLastError()) << "a title that converts to nothing";
  ASSERT_EQ(1, mgr.SetDicTitle(path, u"新しい辞書")) << dGetLastError();
  WCHAR text[kDicGuidanceUnits + 1] = {};
  ASSERT_EQ(1, mgr.GetDicTitle(path, text));
  EXPECT_EQ(u"新しい辞書", std::u16string(text));
  ASSERT_EQ(1, mgr.SetDicGuidance(path, u"案内"));
  ASSERT_EQ(1, mgr.SetDicCopyright(path, u"著作"));
  ASSERT_EQ(1, mgr.GetDicGuidance(path, text));
  EXPECT_EQ(u"案内", std::u16string(text));
  ASSERT_EQ(1, mgr.GetDicCopyright(path, text));
  EXPECT_EQ(u"著作", std::u16string(text));

  int answer = -1;
  // The return value reports that the file could be handled; the permission itself comes back in
  // answer.
  ASSERT_EQ(1, mgr.SetDicMigratability(path, 0));
  ASSERT_EQ(1, mgr.IsDicMigratable(path, answer));
  EXPECT_EQ(0, answer);
  ASSERT_EQ(1, mgr.SetRegChangeability(path, 0));
  ASSERT_EQ(1, mgr.IsRegChangeable(path, answer));
  EXPECT_EQ(0, answer);
  // The bit is set again after being cleared, so the change must work in both directions.
  ASSERT_EQ(1, mgr.SetRegChangeability(path, 1));
  ASSERT_EQ(1, mgr.IsRegChangeable(path, answer));
  EXPECT_EQ(1, answer);

  EXPECT_EQ(0, mgr.GetDicTitle(U8(User("missing.dic")), text));
}

TEST_F(DicManagerFileTest, CopiesPartOfSpeechNamesAndUserPaths) {
  // A non-zero code is preset so that clearing the last error would be noticed as well as setting
  // it.
  dSetLastError(DICERR_NO_ROOM);
  EXPECT_EQ(0, mgr.CopyDicFile(U8(User("a.dic")), U8(User("b.dic"))));
  EXPECT_EQ(0, mgr.CopyDicFile(U8(""), U8(User("b.dic"))));
  EXPECT_EQ(DICERR_NO_ROOM, dGetLastError()) << "copying leaves the last error alone";

  tagHINSTR list[kHinsiCount] = {};
  ASSERT_EQ(1, mgr.GetRegisterWordStyle(list));
  for (int i = 0; i < kHinsiCount; ++i) {
    // Part of speech numbers start at 1, so entry 0 carries number 1.
    EXPECT_EQ(static_cast<DWORD>(i + 1), list[i].dwHinsiNo);
    EXPECT_NE(0, list[i].szName[0]) << "part of speech " << i + 1;
  }

  unsigned char name[kDicPathBufferSize] = {};
  std::string path = User("user.dic");
  // std::copy adds no terminator; the zero-filled buffer supplies it. GetUserDic then takes the
  // name and returns it in the same buffer.
  std::copy(path.begin(), path.end(), name);
  ASSERT_EQ(1, mgr.GetUserDic(name, U8(folders.users())));
  EXPECT_EQ(path, reinterpret_cast<char*>(name)) << "a full path stays as it is";
}

TEST_F(DicManagerFileTest, ConversionOfCurrentAndOldDictionaries) {
  // The nines let the zeros expected below prove that both outputs were written.
  DWORD source = 9, target = 9, progress = 0;
  LONG state = 0;
  // This test makes no current.dic: with the source already at kDicVersionStandard the call
  // succeeds without one.
  ASSERT_EQ(1, mgr.ConvertDic(U8(User("current.dic")), source, kDicVersionStandard,
                              U8(User("target.dic")), target, 1, nullptr, nullptr, nullptr, 0,
                              &progress, state, 0));
  EXPECT_EQ(-1, state) << "nothing to convert";
  // Progress still reaches 100, so a caller that waits for it is not left waiting.
  EXPECT_EQ(100u, progress);
  EXPECT_EQ(0u, source);
  EXPECT_EQ(0u, target);

  // An old dictionary needs the old-format module, which is not there; the
  // failed step leaves no handle and no target behind.
  quibtest::WriteText(User("old.dic"), "old");
  // The second attempt must fail for the same reason as the first; a handle left open would change
  // the answer.
  for (int attempt = 0; attempt < 2; ++attempt) {
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(0, mgr.ConvertDic(U8(User("old.dic")), source, 13, U8(User("target.dic")), target, 1,
                                nullptr, nullptr, nullptr, 0, &progress, state, 0));
    EXPECT_EQ(DICERR_NO_OLD_MODULE, dGetLastError()) << "attempt " << attempt;
  }
  EXPECT_TRUE(quibtest::ReadBytes(User("target.dic")).empty());
}

}  // namespace
