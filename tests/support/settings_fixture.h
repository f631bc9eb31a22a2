// A fixture for the settings model: the in-memory profile and registry
// stores, the user's folders (folder mode 2: the product key names them),
// and the two shared blocks with a profile in effect and a common profile.
#ifndef QUIB_TESTS_SUPPORT_SETTINGS_FIXTURE_H
#define QUIB_TESTS_SUPPORT_SETTINGS_FIXTURE_H

#include <cstring>
#include <memory>
#include <string>

#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/shared_data.h"
#include "platform/folder.h"
#include "platform/prof_registry.h"
#include "platform/winreg.h"
#include "support/hosted_test.h"
#include "support/memory_settings.h"

namespace quibtest {

// The settings model keeps the window states it stages between the files
// and the shared blocks in process-wide records (a save copies a block's
// record, changed flag and all, into them). The tests of one suite share a
// process, so each test starts from the records as the process began.
class ProcessSettingsState {
 public:
  static void Restore() {
    static const ProcessSettingsState first;
    first.Put();
  }

 private:
  ProcessSettingsState()
      : datePalette_(DatePaletteState), softkey_(SoftkeyState), incremental_(IncreWndStatus),
        candidate_(ProCandState), explain_(ExplainWndStatus), usage_(YoureiCmntStatus),
        radical_(BusyuWndStatus), navi_(NaviState), handwriting_(TegakiStatus),
        comment_(CommentState), guide_(GuideState), palette_(PltState),
        paletteChanged_(g_bPltStausChenged) {}
  void Put() const {
    DatePaletteState = datePalette_;
    SoftkeyState = softkey_;
    IncreWndStatus = incremental_;
    ProCandState = candidate_;
    ExplainWndStatus = explain_;
    YoureiCmntStatus = usage_;
    BusyuWndStatus = radical_;
    NaviState = navi_;
    TegakiStatus = handwriting_;
    CommentState = comment_;
    GuideState = guide_;
    PltState = palette_;
    g_bPltStausChenged = paletteChanged_;
  }

  tag_DatePaletteState datePalette_;
  tag_SoftkeyState softkey_;
  tag_WindowPosState incremental_;
  tag_WindowPosState candidate_;
  tag_WindowSizeState explain_;
  tag_WindowSizeState usage_;
  tag_BusyuWndStatus radical_;
  tag_NaviState navi_;
  tag_TegakiStatus handwriting_;
  tag_CommentState comment_;
  tag_GuideState guide_;
  tag_PltState palette_;
  int paletteChanged_;
};

class SettingsTest : public HostedTest {
 protected:
  static constexpr const char* kProfile = "C:\\Users\\u\\AppData\\Morvane\\Quib20\\quib20w.aen";
  static constexpr const char* kCommon = "C:\\Users\\u\\AppData\\Morvane\\Quib20\\common.aen";
  static constexpr const char* kLocal = "C:\\Users\\u\\Local\\Morvane\\Quib20\\quib20wl.aen";

  SettingsTest() : shared_(new tag_SharedData()), common_(new tag_Shared_CommonData()) {
    ProcessSettingsState::Restore();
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
