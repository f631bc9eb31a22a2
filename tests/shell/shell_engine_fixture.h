// A fixture for the shell's engine binding over the real engine: the two
// shared blocks as the process start fills them, pointed at the build's
// small system dictionary and a user folder of the test's own, the host's
// file manager for the engine contexts the shell opens, and the module
// folder of the build, so that the sessions reach the built dictionary
// engine as an installed system does.
#ifndef QUIB_TESTS_SHELL_SHELL_ENGINE_FIXTURE_H
#define QUIB_TESTS_SHELL_SHELL_ENGINE_FIXTURE_H

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/soto/if.h"
#include "platform/core/shared_mem.h"
#include "shell/eng.h"
#include "shell/local_engine.h"
#include "shell/reconv_lib.h"
#include "support/host_fixture.h"
#include "support/settings_fixture.h"
#include "quib_test_paths.h"

namespace quibtest {

class ShellEngineTest : public SettingsTest {
 protected:
  static constexpr const char* kDicFolder = QUIB_TEST_BINARY_DIR "/dic/";

  void SetUp() override {
    HostFixture::ResetPathCaches();
    host_.config().Set("ModulePath", "ServerModules", std::string(QUIB_TEST_LIB_DIR) + "/");
    // The core loads the engine around each call and relies on the host
    // keeping it loaded from start, as the development host does; the test
    // holds it for the life of the process the same way.
    static void* const engine = dlopen(QUIB_TEST_LIB_DIR "/quibx3de.so", RTLD_NOW);
    ASSERT_NE(nullptr, engine) << dlerror();
    SetUpSharedBlocks("", 0, true, false);
    CopyPath(shared_->szInstallFolder, kDicFolder);
    CopyPath(shared_->szUserFolder, (users_.path() + "/").c_str());
    tag_SharedDicSet& set = shared_->DicSet[0];
    CopyPath(set.szSysDic[0], (std::string(kDicFolder) + "quib20_small.dic").c_str());
    EngSetFileManager(mng());
    ResetReconvLibForTest();
  }
  void TearDown() override {
    EngSetFileManager(nullptr);
    ResetWordStyleCacheForTest();
    ResetReconvLibForTest();
    HostFixture::ResetPathCaches();
  }

  static void CopyPath(char* field, const char* path) {
    std::memset(field, 0, SHARED_PATH_SIZE);
    std::strncpy(field, path, SHARED_PATH_SIZE - 1);
  }

  TempDir users_;
};

// The composition a session shows after the same keys, driven through the
// engine entry as the command line drives one.
inline std::u16string SessionComposition(const std::string& keys, WORD last) {
  void* session = EngOpenCtx();
  QUIBCEPACKET packet = {};
  QUIBcmmu(QUIBCE_REQ_KANJI_ON, session, &packet);
  std::vector<WORD> codes(keys.begin(), keys.end());
  codes.push_back(last);
  for (WORD code : codes) {
    packet = QUIBCEPACKET{};
    packet.wKeyCode = code;
    QUIBcmmu(QUIBCE_REQ_KEY, session, &packet);
  }
  std::u16string text(packet.pCompText, packet.wCompLen);
  QUIBclose(session);
  return text;
}

}  // namespace quibtest

#endif  // QUIB_TESTS_SHELL_SHELL_ENGINE_FIXTURE_H
