// A development host held as a member, with the server configuration a
// test sets, for tests of the module paths and of what depends on them.
#ifndef QUIB_TESTS_SUPPORT_HOST_FIXTURE_H
#define QUIB_TESTS_SUPPORT_HOST_FIXTURE_H

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cm_conf.h"
#include "support/hosted_test.h"

namespace quibtest {

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
}

// The host's function table is the library's while the object lives. The
// configuration starts empty; the library's module-path caches are emptied
// on construction and destruction, so each test sees its own configuration.
class HostFixture {
 public:
  HostFixture() {
    ResetPathCaches();
    MV_SetCommonFuncTable(host_.FuncTable());
  }
  ~HostFixture() {
    ResetPathCaches();
    MV_SetCommonFuncTable(nullptr);
  }
  HostFixture(const HostFixture&) = delete;
  HostFixture& operator=(const HostFixture&) = delete;

  quibhost::Host& host() { return host_; }
  NSIO_MNG* mng() { return host_.FileManager(); }
  // Sets a key of the section "ModulePath".
  void Set(const std::string& key, const std::string& value) {
    host_.config().Set("ModulePath", key, value);
  }

  static void ResetPathCaches() { CFreeMemory reset; }

 private:
  quibhost::Host host_;
};

// A host whose configuration names a system-dictionary folder and a user
// folder inside a temporary folder (both made), beside an outside folder
// that no configuration names.
class DicFolders {
 public:
  DicFolders()
      : system_(root_.File("systemdic")),
        users_(root_.File("users")),
        outside_(root_.File("outside")) {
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

 private:
  TempDir root_;
  std::string system_;
  std::string users_;
  std::string outside_;
  HostFixture fixture_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_HOST_FIXTURE_H
