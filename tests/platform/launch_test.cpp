/*
 * Checks how program paths and command lines are built, which start requests are turned down, and
 * which web addresses are accepted. The path helpers and launch functions work from global state,
 * so the fixture supplies a block with an install folder and clears the globals again. Command
 * lines are compared as text, since no program is started here, and the launch functions are
 * checked by their result of 0.
 */
#include "platform/core/launch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app_detect.h"
#include "platform/core/shared_data.h"
#include "support/hosted_test.h"

namespace {

class LaunchTest : public quibtest::HostedTest {
 protected:
  LaunchTest() : shared_(new tag_SharedData()) {
    std::memset(shared_.get(), 0, sizeof *shared_);
    // The folder has no backslash at its end. The path helpers put one between it and the file
    // name, as the first expected path shows.
    std::strcpy(shared_->szInstallFolder, "C:\\Quib");
    lpShared = shared_.get();
  }
  ~LaunchTest() override {
    // The pointer is cleared before shared_ is destroyed, which happens after this body. The flag
    // is reset because one test sets it to 1 and it would otherwise carry over into later tests.
    lpShared = nullptr;
    fIsWINLOGON = 0;
  }
  std::unique_ptr<tag_SharedData> shared_;
};

TEST_F(LaunchTest, PathsOfTheProductFolder) {
  // The helpers return arrays that the caller owns, so each result goes straight into a unique_ptr
  // that frees it with delete[].
  std::unique_ptr<char[]> path(MakeFullPathToQuibDir("QUIB20CP.EXE"));
  EXPECT_STREQ("C:\\Quib\\QUIB20CP.EXE", path.get());
  std::unique_ptr<char[]> quoted(MakeFullPathToQuibDir2("QUIB20CP.EXE", "/x"));
  EXPECT_STREQ("\"C:\\Quib\\QUIB20CP.EXE\" /x", quoted.get());
  // This path does not depend on the install folder set by the fixture.
  std::unique_ptr<char[]> lan(MakeFullPathToLanDir("lan.exe"));
  EXPECT_STREQ("/opt/quibx3/share/systemdic/\\lan.exe", lan.get());
  EXPECT_EQ(nullptr, MakeFullPathToQuibDir(nullptr));
}

TEST_F(LaunchTest, ProgramsStartByPathWithTheirArgumentsOnly) {
  struct Case {
    const char* name;
    const char* path;
    const char* arguments;
    const char* line;
  } cases[] = {
      {"plain arguments", "C:\\Quib\\a.exe", "/x  /y", "C:\\Quib\\a.exe /x /y"},
      {"a blank in the path", "C:\\Program Files\\a.exe", nullptr, "\"C:\\Program Files\\a.exe\""},
      {"shell characters are only text", "C:\\Quib\\a.exe", "&del;|x>y",
       "C:\\Quib\\a.exe &del;|x>y"},
      {"a quotation mark cannot end an argument", "C:\\Quib\\a.exe", "a\"b",
       "C:\\Quib\\a.exe \"a\\\"b\""},
      {"backslashes before a quotation mark", "C:\\Quib\\a.exe", "c:\\d\\\"",
       "C:\\Quib\\a.exe \"c:\\d\\\\\\\"\""},
  };
  // Arguments are split at blanks and joined with a single one, and quotation marks are added
  // where a part needs them. A backslash is doubled only in front of a quotation mark, so c:\d\"
  // keeps its first backslash and ends in three backslashes and the mark, before the closing one.
  for (const Case& c : cases) EXPECT_EQ(c.line, ProgramCommandLine(c.path, c.arguments)) << c.name;
  // Arguments given one by one stay whole, blanks and quotation marks too.
  EXPECT_EQ("C:\\Quib\\a.exe /DSET1 \"/READ0\\\"C:\\My Docs\\b.txt\\\"\"",
            ProgramCommandLine("C:\\Quib\\a.exe", std::vector<std::string>{"/DSET1", "/READ0\"C:\\My Docs\\b.txt\""}));
}

TEST_F(LaunchTest, NothingStartsOnThisPlatformAndNothingOutsideItsFolder) {
  struct Case {
    const char* name;
    const char* folder;
    const char* path;
  } cases[] = {
      {"a program of the folder (the emulation starts none)", "C:\\Quib", "C:\\Quib\\a.exe"},
      {"another folder", "C:\\Quib", "C:\\Other\\a.exe"},
      {"a sub-folder", "C:\\Quib", "C:\\Quib\\sub\\a.exe"},
      {"a climb out", "C:\\Quib", "C:\\Quib\\..\\a.exe"},
      {"a folder that is no full path", "Quib", "Quib\\a.exe"},
      {"a folder prefix of another", "C:\\Quib", "C:\\QuibX\\a.exe"},
  };
  for (const Case& c : cases) {
    // The result 0 covers both a path that is turned down and one the emulation cannot start.
    // C:\QuibX begins with the text C:\Quib, so the folder has to match as a whole name and not as
    // leading characters.
    EXPECT_EQ(0, StartProgramInFolder(c.folder, c.path, nullptr, 1, 0)) << c.name;
  }
  EXPECT_EQ(0, LaunchQuibProgram("QUIB20CP.EXE"));
  EXPECT_EQ(0, LaunchQuibProgramEx("..\\cmd.exe", "/c x", 0, 0));
  EXPECT_EQ(0, LaunchLanProgramEx("lan.exe", 0, nullptr, 0, 0));
  EXPECT_EQ(0u, GetFileVersion("C:\\Quib\\a.exe"));
  EXPECT_EQ(0, IsIEonProtectMode());
  EXPECT_EQ(0, IsLILProcess());
  fIsWINLOGON = 1;
  EXPECT_EQ(0, LaunchQuibProgram("QUIB20CP.EXE"));
}

TEST_F(LaunchTest, OnlyCheckedHttpsAddressesAreOpened) {
  // The scheme matches in any letter case and a host must follow it, so an address with nothing or
  // a slash after the two slashes fails. Blanks, quotation marks, backslashes and control
  // characters are refused.
  struct Case {
    const char* address;
    bool safe;
  } cases[] = {
      {"https://www.example.com/quib?x=1", true},
      {"HTTPS://example.com", true},
      {"http://example.com", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\"x", false},
      {"https://example.com/\\x", false},
      {"https://example.com/\x01", false},
      {"C:\\Windows\\notepad.exe", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.safe, IsSafeWebAddress(c.address)) << (c.address ? c.address : "null");
  }
  ExecuteRelatedApl(nullptr, "cmd.exe");  // refused, and nothing to see here
}

}  // namespace
