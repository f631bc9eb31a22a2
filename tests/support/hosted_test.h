// Fixtures for unit tests that link a library's objects and run them over
// the development host's tables, the way the host hands them over.
#ifndef QUIB_TESTS_SUPPORT_HOSTED_TEST_H
#define QUIB_TESTS_SUPPORT_HOSTED_TEST_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/quibhost.h"
#include "platform/cm_functable.h"

// The set-up export of each library (C linkage, defined in
// platform/cm_functable.cpp).
extern "C" void MV_SetCommonFuncTable(tagCOMMON_FUNCTBL* table);

namespace quibtest {

// A fresh folder under the temporary folder, removed with everything in it
// when the object goes.
class TempDir {
 public:
  TempDir() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quib-test-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A development host whose common function table is set on the linked
// library objects for the length of each test.
class HostedTest : public ::testing::Test {
 protected:
  HostedTest() { MV_SetCommonFuncTable(host_.FuncTable()); }
  ~HostedTest() override { MV_SetCommonFuncTable(nullptr); }

  NSIO_MNG* mng() { return host_.FileManager(); }

  quibhost::Host host_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_HOSTED_TEST_H
