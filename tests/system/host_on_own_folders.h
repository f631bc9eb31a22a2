// A host over a configuration of its own, shared by the system tests that
// need a real host but must not touch the user's folders.
#ifndef QUIB_TESTS_SYSTEM_HOST_ON_OWN_FOLDERS_H
#define QUIB_TESTS_SYSTEM_HOST_ON_OWN_FOLDERS_H

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/dic_tool.h"
#include "host/host_test_util.h"
#include "quib_test_paths.h"

namespace quibhost_test {

// Loads `host` from dir/quib.conf, written here: the built libraries, a
// system-dictionary folder holding a copy of the small dictionary
// (dir/systemdic/quib20_small.dic), a user folder and any further folders
// named. A failure is a fatal failure of the calling test (check
// HasFatalFailure after the call).
inline void HostOnOwnFolders(const TempDir& dir, quibhost::Host* host,
                             const std::vector<std::string>& more = {}) {
  for (const char* folder : {"systemdic", "users"}) mkdir(dir.File(folder).c_str(), 0700);
  for (const std::string& folder : more) mkdir(dir.File(folder).c_str(), 0700);
  std::filesystem::copy_file(QUIB_TEST_SMALL_DIC, dir.File("systemdic/quib20_small.dic"));
  WriteText(dir.File("quib.conf"), std::string("[ModulePath]\nServerModules = ") +
                                       QUIB_TEST_LIB_DIR + "/\nSystemdicDir = " +
                                       dir.File("systemdic") + "/\nUsersDir = " +
                                       dir.File("users") + "/\n");
  std::string error;
  ASSERT_TRUE(host->LoadConfig(dir.File("quib.conf"), &error)) << error;
  ASSERT_TRUE(host->LoadLibraries(&error)) << error;
}

// HostOnOwnFolders, and a new, empty user dictionary (dir/users/user.dic)
// made by a dictionary tool that does `more` before it ends. A failure is a
// fatal failure of the calling test, as above.
inline void HostWithEmptyUserDic(const TempDir& dir, quibhost::Host* host,
                                 const std::function<void(quibhost::DicTool&)>& more = {}) {
  HostOnOwnFolders(dir, host);
  if (::testing::Test::HasFatalFailure()) return;
  std::string error;
  quibhost::DicTool tool(*host);
  ASSERT_TRUE(tool.Start(&error)) << error;
  ASSERT_TRUE(tool.MakeUserDic(dir.File("users/user.dic"), &error)) << error;
  if (more) more(tool);
}

}  // namespace quibhost_test

#endif  // QUIB_TESTS_SYSTEM_HOST_ON_OWN_FOLDERS_H
