// A fixture for the settings model: the in-memory profile and registry
// stores, the user's folders (folder mode 2: the product key names them),
// and the two shared blocks with a profile in effect and a common profile.
#ifndef QUIB_TESTS_SUPPORT_SETTINGS_FIXTURE_H
#define QUIB_TESTS_SUPPORT_SETTINGS_FIXTURE_H

#include <cstring>
#include <memory>
#include <string>

#include "platform/core/shared_data.h"
#include "platform/folder.h"
#include "platform/prof_registry.h"
#include "platform/winreg.h"
#include "support/hosted_test.h"
#include "support/memory_settings.h"

namespace quibtest {

class SettingsTest : public HostedTest {
 protected:
  static constexpr const char* kProfile = "C:\\Users\\u\\AppData\\Morvane\\Quib20\\quib20w.aen";
  static constexpr const char* kCommon = "C:\\Users\\u\\AppData\\Morvane\\Quib20\\common.aen";
  static constexpr const char* kLocal = "C:\\Users\\u\\Local\\Morvane\\Quib20\\quib20wl.aen";

  SettingsTest() : shared_(new tag_SharedData()), common_(new tag_Shared_CommonData()) {
    SetGetFolderMode(2);
    backend_.registry.SetString(HKEY_CURRENT_USER, kQuibProductKey, "ImageAppDataFolder",
                                "C:\\Users\\u\\AppData");
    backend_.registry.SetString(HKEY_CURRENT_USER, kQuibProductKey, "ImageLocalDataFolder",
                                "C:\\Users\\u\\Local");
    std::memset(shared_.get(), 0, sizeof *shared_);
    std::memset(common_.get(), 0, sizeof *common_);
    std::strcpy(shared_->szProfile, kProfile);
    std::strcpy(common_->szCommonProfile, kCommon);
    lpShared = shared_.get();
    lpShared_Common = common_.get();
  }
  ~SettingsTest() override {
    lpShared = nullptr;
    lpShared_Common = nullptr;
  }

  MemoryProfileStore& files() { return backend_.profiles; }
  MemoryRegistry& reg() { return backend_.registry; }

  template <typename T>
  T Shared(size_t offset) const {
    return SharedField<T>(shared_.get(), offset);
  }
  template <typename T>
  T Common(size_t offset) const {
    return SharedField<T>(common_.get(), offset);
  }
  const char* SharedText(size_t offset) const {
    return reinterpret_cast<const char*>(shared_.get()) + offset;
  }

  SettingsBackend backend_;
  std::unique_ptr<tag_SharedData> shared_;
  std::unique_ptr<tag_Shared_CommonData> common_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_SETTINGS_FIXTURE_H
