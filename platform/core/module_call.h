// Calls into a sibling module through the host's module loader, for the
// handles on the dictionary engine and the prediction module.
//
// A handle loads its module around every call and releases it afterwards;
// only the instance that the module's construct entry made lives on between
// calls. That relies on the host keeping the module's code and data in
// place between a release and the next load of the same path, as it does
// for the modules it loads itself at start.
#ifndef QUIB_PLATFORM_CORE_MODULE_CALL_H
#define QUIB_PLATFORM_CORE_MODULE_CALL_H

#include "platform/cm_functable.h"

namespace modulecall {

// The module at `path` (host entry 512 with flag 1), or null.
void* Load(const char* path);
// The address of an exported symbol (host entry 516), or null.
void* Symbol(void* module, const char* name);
// Releases a module that Load gave (host entry 520).
void Release(void* module);

// Makes the instance through the construct entry `constructName` unless
// *instance is set already. False when the entry is missing or answers null.
bool EnsureInstance(void* module, const char* constructName, NSIO_MNG* mng, NSIO_FLAG flag,
                    void** instance);

// Loads the module, makes the instance when needed, calls the entry
// `entryName` with (instance, code, record) and releases the module. 0 when
// the module, the instance or the entry is missing.
template <typename Record>
int Call(const char* path, const char* constructName, const char* entryName, NSIO_MNG* mng,
         NSIO_FLAG flag, void** instance, DWORD code, Record* record) {
  typedef int (*EntryFn)(void*, DWORD, Record*);
  void* module = Load(path);
  if (module == nullptr) return 0;
  int result = 0;
  if (EnsureInstance(module, constructName, mng, flag, instance)) {
    auto entry = reinterpret_cast<EntryFn>(Symbol(module, entryName));
    if (entry != nullptr) result = entry(*instance, code, record);
  }
  Release(module);
  return result;
}

// Ends the instance through `destructName` when both the module and an
// instance exist; the module is loaded and released once in any case.
void Destroy(const char* path, const char* destructName, void** instance);

}  // namespace modulecall

#endif  // QUIB_PLATFORM_CORE_MODULE_CALL_H
