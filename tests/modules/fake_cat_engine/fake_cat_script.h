// The scripted dictionary-engine module as a test fixture holds it: a
// development host whose module folder is the module's, the test's own
// load of the module (so that the script stays while the analyser's
// dictionary handle loads and releases the library), and the words the
// test writes, whose texts and bytes live as long as the test. A fixture
// takes it as a base beside its GoogleTest base, so that the host exists
// before the fixture's members that use it.
#ifndef QUIB_TESTS_MODULES_FAKE_CAT_SCRIPT_H
#define QUIB_TESTS_MODULES_FAKE_CAT_SCRIPT_H

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "modules/fake_cat_engine/fake_cat_engine.h"
#include "platform/cm_functable.h"
#include "support/host_fixture.h"
#include "ce/naka/yomi_text.h"
#include "quib_test_paths.h"

class FakeCatScript {
 protected:
  using Bytes = std::vector<BYTE>;

  FakeCatScript() {
    host_.Set("ServerModules", QUIB_TEST_FAKE_CAT_MODULE_DIR);
    module_ = cmft::Entry<CMFT_DlopenFn>(CMFT_DLOPEN)(QUIB_TEST_FAKE_CAT_MODULE_DIR "/quibx3de.so", 1);
    EXPECT_NE(nullptr, module_);
    set_ = Entry<FakeCatSetFn>("FakeCat_Set");
  }
  ~FakeCatScript() {
    if (set_ != nullptr) set_(nullptr, 0);
    if (module_ != nullptr) cmft::Entry<CMFT_DlcloseFn>(CMFT_DLCLOSE)(module_);
  }
  FakeCatScript(const FakeCatScript&) = delete;
  FakeCatScript& operator=(const FakeCatScript&) = delete;

  // An entry point of the module, null when it is not loaded.
  template <typename Fn>
  Fn Entry(const char* name) const {
    if (module_ == nullptr) return nullptr;
    return reinterpret_cast<Fn>(cmft::Entry<CMFT_DlsymFn>(CMFT_DLSYM)(module_, name));
  }

  // A word of the script with its reading (half-width katakana) and
  // notation kept; the caller fills in the rest before Install.
  FakeCatWord& Word(const std::u16string& yomi, DWORD handle, const std::u16string& hyoki) {
    FakeCatWord w;
    w.yomi = reinterpret_cast<const unsigned char*>(
        texts_.emplace_back(quibtest::Yomi(yomi)).c_str());
    w.handle = handle;
    w.hyoki = notations_.emplace_back(hyoki).c_str();
    words_.push_back(w);
    return words_.back();
  }
  const BYTE* Keep(const Bytes& b) { return bytes_.emplace_back(b).data(); }
  void Install() { set_(words_.data(), static_cast<int>(words_.size())); }

  quibtest::HostFixture host_;
  void* module_ = nullptr;
  FakeCatSetFn set_ = nullptr;
  std::vector<FakeCatWord> words_;
  std::deque<std::string> texts_;
  std::deque<std::u16string> notations_;
  std::deque<Bytes> bytes_;
};

#endif  // QUIB_TESTS_MODULES_FAKE_CAT_SCRIPT_H
