// Small helpers shared by the host's tests.
#ifndef QUIB_TESTS_HOST_HOST_TEST_UTIL_H
#define QUIB_TESTS_HOST_HOST_TEST_UTIL_H

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/quibhost.h"
#include "platform/cm_functable.h"

namespace quibhost_test {

// An entry of a host's common function table, typed as the libraries use
// it (the tests do not link a library, so they read the host's own table).
template <typename Fn>
Fn Entry(quibhost::Host& host, CMFT_OFFSET offset) {
  return reinterpret_cast<Fn>(host.FuncTable()->slot[offset / 4]);
}

// A fresh folder under the temporary folder, removed with everything in it
// when the object goes.
class TempDir {
 public:
  TempDir() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quibhost-test-XXXXXX";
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

}  // namespace quibhost_test

#endif  // QUIB_TESTS_HOST_HOST_TEST_UTIL_H
