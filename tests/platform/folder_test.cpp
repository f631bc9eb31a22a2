/*
 * Tests how folder paths are joined, how plain file names are told from absolute paths, how a
 * settings file's path is chosen by kind, and what the folder queries answer when no folder can be
 * found. MakeLocalFolderPath takes its folders from the block that the global lpShared points to,
 * so that test installs a block of its own and takes it away again. The queries also depend on
 * process-wide settings, a forced mode and a 16-bit flag, which their test sets and puts back.
 */
#include "platform/folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/core/local_folder_path.h"
#include "platform/core/shared_data.h"
#include "support/hosted_test.h"

namespace {

TEST(Folder, JoiningPutsOneSeparator) {
  struct Case {
    const char* what;
    const char* folder;
    const char* name;
    const char* joined;
  };
  // In code page 932, 0x95 begins a double-byte character, so the 0x5C after it is part of that
  // character and a separator is still added. An empty folder also gets the separator.
  const Case cases[] = {
      {"plain folder", "c:\\data", "x.aen", "c:\\data\\x.aen"},
      {"folder ending in a separator", "c:\\data\\", "x.aen", "c:\\data\\x.aen"},
      {"name starting with a separator", "c:\\data", "\\x.aen", "c:\\data\\x.aen"},
      {"empty folder", "", "x.aen", "\\x.aen"},
      {"final 0x5C of a double-byte character", "c:\\\x95\\", "x.aen", "c:\\\x95\\\\x.aen"},
  };
  for (const Case& c : cases) {
    char path[FOLDER_PATH_SIZE];
    std::strcpy(path, c.folder);
    ASSERT_TRUE(JoinFolderPath(path, sizeof path, c.name)) << c.what;
    EXPECT_STREQ(c.joined, path) << c.what;
  }
  // The joined path would need 9 characters and a terminator, more than the 8 bytes given.
  char small[8] = "abc";
  EXPECT_FALSE(JoinFolderPath(small, sizeof small, "defgh"));
  EXPECT_STREQ("abc", small) << "a path that does not fit leaves the folder";
}

TEST(Folder, FileNamesAreNotAbsolutePaths) {
  EXPECT_EQ(0, IsFileName("C:\\x"));
  EXPECT_EQ(0, IsFileName("\\\\server\\share"));
  EXPECT_EQ(0, IsFileName(nullptr));
  EXPECT_EQ(1, IsFileName("x.aen"));
  // A relative path with a subfolder still counts as a file name; only a drive or a leading double
  // separator makes it absolute in these cases.
  EXPECT_EQ(1, IsFileName("sub\\x.aen"));
}

TEST(Folder, SettingsFilePathsByKind) {
  auto shared = std::make_unique<tag_SharedData>();
  std::memset(shared.get(), 0, sizeof(tag_SharedData));
  lpShared = shared.get();
  std::strcpy(shared->szUserFolder, "u:\\user");
  // 250 characters, the separator and a name of 10 make 261, over the limit of 259.
  std::string longFolder(250, 'i');
  std::strcpy(shared->szInstallFolder, longFolder.c_str());

  char out[FOLDER_PATH_SIZE];
  MakeLocalFolderPath(out, "x.aen", 1ul);
  EXPECT_STREQ("u:\\user\\x.aen", out);
  MakeLocalFolderPath(out, "x.aen", "1");
  EXPECT_STREQ("u:\\user\\x.aen", out);
  MakeLocalFolderPath(out, "abcdefghij", 2ul);
  EXPECT_STREQ("", out) << "a path longer than 259 characters is empty";
  MakeLocalFolderPath(out, "c:\\own.aen", "5");
  EXPECT_STREQ("c:\\own.aen", out) << "another kind copies the name";
  MakeLocalFolderPath(out, "c:\\own.aen", "01");
  EXPECT_STREQ("c:\\own.aen", out) << "kind texts compare exactly";
  MakeLocalFolderPath(out, "", 1ul);
  EXPECT_STREQ("", out);
  // The block belongs to this test and is freed at its end, so the global must not keep pointing
  // to it.
  lpShared = nullptr;
  MakeLocalFolderPath(out, "x.aen", 1ul);
  EXPECT_STREQ("", out) << "no block, no folder";
}

class FolderQueries : public quibtest::HostedTest {};

TEST_F(FolderQueries, FindNoFolderOnThisPlatform) {
  EXPECT_EQ(-1, LoadFolderModeFromReg()) << "there is no registry table";
  SetFolderModeForce(1);
  EXPECT_EQ(1, LoadFolderModeFromReg());
  SetFolderModeForce(0);
  // The buffer is filled first, so that the empty string afterwards shows that the failing call
  // cleared it.
  char path[FOLDER_PATH_SIZE] = "x";
  EXPECT_EQ(0, GetUserDataFolder(path, 0));
  EXPECT_STREQ("", path);
  EXPECT_EQ(0, GetSavedFolderMode()) << "the failed source falls back to mode 0";
  EXPECT_EQ(0, GetQuibFolder(path));
  Set16bitApp(1);
  std::strcpy(path, "x");
  EXPECT_EQ(0, GetLocalDataFolder(path, 1));
  EXPECT_STREQ("", path);
  // The flag outlives the test and is put back for the tests that run after it.
  Set16bitApp(0);
  SetFolderAppData("/");
  GetFolderAppData(path);
  EXPECT_STREQ("", path) << "a folder is remembered only when the file calls find it";
  WCHAR name[16];
  EXPECT_EQ(0, GetUserInfo(name, 16, nullptr, 0));
  EXPECT_EQ(1, IsUserProfileEnabled());
}

}  // namespace
