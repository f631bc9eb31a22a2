// A key session whose server-modules folder holds the scripted association
// module (tests/modules/scripted_assoc): the session binds it at kanji-on, and
// the test scripts its thesaurus and reads what the session searched.
#ifndef QUIB_TESTS_CE_SOTO_ASSOC_SESSION_H
#define QUIB_TESTS_CE_SOTO_ASSOC_SESSION_H

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

#include "key_session.h"
#include "modules/scripted_assoc/scripted_assoc.h"
#include "platform/cm_conf.h"
#include "quib_test_paths.h"

namespace quibtest {

// A text into a fixed field of the control block, cut to fit.
template <size_t N>
void PutText(const std::u16string& s, char16_t (&out)[N]) {
  const size_t n = s.size() < N - 1 ? s.size() : N - 1;
  std::memcpy(out, s.data(), n * sizeof(char16_t));
  out[n] = 0;
}

inline std::string ScriptedAssocDir() { return std::string(QUIB_TEST_BINARY_DIR) + "/tests/scripted_assoc"; }

class AssocSession : public KeySession {
 protected:
  void SetUp() override {
    host_.config().Set("ModulePath", "ServerModules", ScriptedAssocDir());
    { CFreeMemory reset; }
    module_ = dlopen((ScriptedAssocDir() + "/quib20se.so").c_str(), RTLD_NOW);
    ASSERT_NE(nullptr, module_) << dlerror();
    auto block = reinterpret_cast<ScriptedAssocControlFn>(dlsym(module_, "ScriptedAssocControlBlock"));
    ASSERT_NE(nullptr, block);
    control_ = block();
    std::memset(control_, 0, sizeof *control_);
    KeySession::SetUp();
    ce_->AssociateConvMode = 1;
    ce_->AssociateConvCheckMode = 1;
  }
  void TearDown() override {
    KeySession::TearDown();
    { CFreeMemory reset; }
    if (module_ != nullptr) dlclose(module_);
  }

  // The keys searched, in order (the first kRecorded).
  std::vector<std::u16string> Searched() const {
    std::vector<std::u16string> keys;
    for (int i = 0; i < control_->searches && i < ScriptedAssocControl::kRecorded; ++i) {
      keys.emplace_back(control_->keys[i]);
    }
    return keys;
  }
  // The thesaurus: a headword and the words listed under it.
  void Head(const std::u16string& notation, DWORD id, const std::u16string& term = u"",
            DWORD hinsi = 1) {
    ScriptedAssocHead& h = control_->heads[control_->headCount++];
    Put(notation, h.notation);
    Put(term, h.term);
    h.id = id;
    h.hinsi = hinsi;
  }
  void Word(DWORD head, const std::u16string& notation, DWORD flags = kAssocWordOffered,
            DWORD sense = 0, const std::u16string& explanation = u"", const char* reading = "",
            DWORD hinsi = 1) {
    ScriptedAssocWord& w = control_->words[control_->wordCount++];
    w.head = head;
    Put(notation, w.notation);
    Put(explanation, w.explanation);
    std::strncpy(w.reading, reading, sizeof w.reading - 1);
    w.hinsi = hinsi;
    w.flags = flags;
    w.sense = sense;
  }
  template <size_t N>
  static void Put(const std::u16string& s, char16_t (&out)[N]) {
    PutText(s, out);
  }

  void* module_ = nullptr;
  ScriptedAssocControl* control_ = nullptr;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_SOTO_ASSOC_SESSION_H
