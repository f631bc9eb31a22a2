// Saving a user file by a new file renamed over the old one: the new one
// takes the name only once it is on the disk.
#include "platform/core/user_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class UserFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/quib-user-file-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(name));
    folder_ = name;
    path_ = folder_ + "/quibrh.bin";
    Write(path_, "the saved bytes");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string Read(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  }

  std::string folder_;
  std::string path_;
};

TEST_F(UserFileTest, ANewFileOnTheDiskReplacesTheOld) {
  const std::string temp = path_ + ".new";
  Write(temp, "new bytes");
  ASSERT_TRUE(UserFileReplace(temp.c_str(), path_.c_str()));
  EXPECT_EQ("new bytes", Read(path_));
  EXPECT_FALSE(std::filesystem::exists(temp));
}

// A new "file" the save cannot open to flush (here a socket, which any
// user, root too, fails to open) is never renamed over the old file.
TEST_F(UserFileTest, ANewFileThatCannotBeFlushedLeavesTheOldOne) {
  const std::string temp = path_ + ".new";
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  ASSERT_LT(temp.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, temp.c_str());
  ASSERT_EQ(0, bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address));
  close(s);
  EXPECT_FALSE(UserFileReplace(temp.c_str(), path_.c_str()));
  EXPECT_EQ("the saved bytes", Read(path_));
  EXPECT_FALSE(std::filesystem::exists(temp)) << "the unfinished new file is removed";
}

}  // namespace
