// The stand-in soft-keyboard modules (soft keyboard, handwriting, date
// palette) as the tests reach them: loaded by path, read through their
// control export.
#ifndef QUIB_TESTS_SUPPORT_FAKE_SOFTKEY_MODULE_H
#define QUIB_TESTS_SUPPORT_FAKE_SOFTKEY_MODULE_H

#include <string>

#include "modules/fake_softkey/fake_softkey.h"
#include "platform/cm_dlopen.h"
#include "platform/windows.h"

namespace quibtest {

// The control block of the module at `path`; null when it does not load or
// has no control export.
inline FakeSoftkeyControl* SoftkeyControlAt(const std::string& path) {
  HMODULE module = LoadLibrary(path.c_str());
  if (!module) return nullptr;
  auto control = reinterpret_cast<FakeSoftkeyControlFn>(
      reinterpret_cast<void*>(GetProcAddress(module, "FakeSoftkeyControlBlock")));
  return control ? control() : nullptr;
}

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_FAKE_SOFTKEY_MODULE_H
