// The dictionary engine's surroundings for the user-dictionary fuzz target
// and its seed: a development host whose configuration names a user folder
// in a private temporary folder, its tables set on the engine's objects.
#ifndef QUIB_TESTS_FUZZ_USER_DIC_ENV_H
#define QUIB_TESTS_FUZZ_USER_DIC_ENV_H

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/dic_request.h"
#include "dic/dic_file_user.h"
#include "host/quibhost.h"
#include "platform/cm_functable.h"

extern "C" void MV_SetCommonFuncTable(tagCOMMON_FUNCTBL* table);

namespace quibfuzz {

// Readings (reading code) of the seed's words, which the target looks up
// in whatever file it is given.
inline const char* const kUserDicReadings[] = {"\xB2\xC7", "\xC8\xBA", "\xB6\xDE\xB8\xBE\xB2",
                                               "\xBC\xDD\xCC\xDE\xDD", "\xB1"};

class UserDicEnv {
 public:
  UserDicEnv() {
    char pattern[] = "/tmp/quib-fuzz-XXXXXX";
    if (mkdtemp(pattern) != nullptr) root_ = pattern;
    users_ = root_ + "/users";
    mkdir(users_.c_str(), 0700);
    host_.config().Set("ModulePath", "SystemdicDir", root_ + "/");
    host_.config().Set("ModulePath", "UsersDir", users_ + "/");
    MV_SetCommonFuncTable(host_.FuncTable());
  }
  ~UserDicEnv() {
    MV_SetCommonFuncTable(nullptr);
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  UserDicEnv(const UserDicEnv&) = delete;
  UserDicEnv& operator=(const UserDicEnv&) = delete;

  bool ok() const { return !root_.empty(); }
  NSIO_MNG* mng() { return host_.FileManager(); }
  std::string User(const std::string& name) const { return users_ + "/" + name; }

  // A user-dictionary object for the file `name` of the user folder.
  std::unique_ptr<CDicFileUser> File(const std::string& name, DWORD mode) {
    auto file = std::make_unique<CDicFileUser>(host_.FileManager(), 0, kDicVersionStandard);
    file->SetFileName(reinterpret_cast<const BYTE*>(User(name).c_str()));
    file->SetOpenMode(mode);
    return file;
  }

 private:
  std::string root_;
  std::string users_;
  quibhost::Host host_;
};

}  // namespace quibfuzz

#endif  // QUIB_TESTS_FUZZ_USER_DIC_ENV_H
