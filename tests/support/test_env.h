// Test set-up shared by the library tests: a temporary folder, and a
// development host whose tables the library under test uses directly.
#ifndef QUIB_TESTS_SUPPORT_TEST_ENV_H
#define QUIB_TESTS_SUPPORT_TEST_ENV_H

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/quibhost.h"
#include "platform/cm_conf.h"
#include "platform/cm_functable.h"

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
    if (!path_.empty()) {
      // Folders a test made read-only must be writable again to be removed.
      for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
          chmod(entry.path().c_str(), 0700);
        }
      }
      std::filesystem::remove_all(path_, ignored);
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
}

// A development host whose function table is the library's table while the
// object lives. The configuration starts empty; the module-path caches of
// the library are emptied on construction and destruction, so each test
// sees its own configuration.
class HostFixture {
 public:
  HostFixture() {
    ResetPathCaches();
    cmft_FuncTablep = host_.FuncTable();
  }
  ~HostFixture() {
    ResetPathCaches();
    cmft_FuncTablep = nullptr;
  }
  HostFixture(const HostFixture&) = delete;
  HostFixture& operator=(const HostFixture&) = delete;

  quibhost::Host& host() { return host_; }
  NSIO_MNG* mng() { return host_.FileManager(); }
  void Set(const std::string& key, const std::string& value) {
    host_.config().Set("ModulePath", key, value);
  }

  static void ResetPathCaches() { CFreeMemory reset; }

 private:
  quibhost::Host host_;
};

// A host whose configuration names a system-dictionary folder and a user
// folder inside a temporary folder (both made), and an outside folder that
// no configuration names.
class DicFolders {
 public:
  DicFolders()
      : system_(root_.File("systemdic")), users_(root_.File("users")), outside_(root_.File("outside")) {
    for (const std::string* dir : {&system_, &users_, &outside_}) mkdir(dir->c_str(), 0700);
    fixture_.Set("SystemdicDir", system_ + "/");
    fixture_.Set("UsersDir", users_ + "/");
  }

  HostFixture& fixture() { return fixture_; }
  NSIO_MNG* mng() { return fixture_.mng(); }
  std::string System(const std::string& name) const { return system_ + "/" + name; }
  std::string User(const std::string& name) const { return users_ + "/" + name; }
  std::string Outside(const std::string& name) const { return outside_ + "/" + name; }
  const std::string& users() const { return users_; }
  const std::string& root() const { return root_.path(); }

 private:
  TempDir root_;
  std::string system_;
  std::string users_;
  std::string outside_;
  HostFixture fixture_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_TEST_ENV_H
