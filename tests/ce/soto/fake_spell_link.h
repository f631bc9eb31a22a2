// A session's spell-check link over the stand-in spell-check library, whose
// control block the test reaches through its own handle on the same file:
// the suggestions it hands back for any misspelled word.
#ifndef QUIB_TESTS_CE_SOTO_FAKE_SPELL_LINK_H
#define QUIB_TESTS_CE_SOTO_FAKE_SPELL_LINK_H

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "manager_peer.h"
#include "modules/fake_spell/fake_spell.h"
#include "quib_test_paths.h"

namespace quibtest {

class FakeSpellLink {
 public:
  ~FakeSpellLink() {
    if (module_ != nullptr) dlclose(module_);
  }
  // Gives the session the link with checking on.
  void Attach(CManager* session) {
    module_ = dlopen(QUIB_TEST_FAKE_SPELL, RTLD_NOW);
    ASSERT_NE(nullptr, module_) << dlerror();
    auto control = reinterpret_cast<FakeSpellControlFn>(dlsym(module_, "FakeSpellControlBlock"));
    ASSERT_NE(nullptr, control);
    fake_ = control();
    *fake_ = FakeSpellControl{};
    fake_->status = 2;
    static char library[] = QUIB_TEST_FAKE_SPELL;
    static char dictionary[] = "/spell/en.dic";
    data_.pLibPath = library;
    data_.pDicPath[0] = dictionary;
    ASSERT_EQ(1, CManagerTestPeer::InitSpellCheckIF(session, &data_));
    CManagerTestPeer::Data(session).m_pConvertEngine->SpellCheckMode = 1;
  }
  // The library's suggestions for any misspelled word.
  void Suggest(const std::vector<std::string>& words) {
    std::string list;
    for (const std::string& w : words) list += w + '\0';
    ASSERT_LT(list.size(), sizeof fake_->list);
    std::memset(fake_->list, 0, sizeof fake_->list);
    std::memcpy(fake_->list, list.data(), list.size());
    fake_->candidates = static_cast<int>(words.size());
  }
  FakeSpellControl* fake() { return fake_; }

 private:
  void* module_ = nullptr;
  FakeSpellControl* fake_ = nullptr;
  SPELLCHECKDATA data_{};
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_SOTO_FAKE_SPELL_LINK_H
