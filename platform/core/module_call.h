// Calls into a sibling module through the host's module loader, for the
// handles on the dictionary engine and the prediction module, and for the
// development host, which reaches the dictionary engine the same way. Every
// function takes the host's table to call through: a library passes its own
// copy (cmft_FuncTablep), the development host its table.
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

// The module at `path` (host entry 512 with flag 1), or null (also without
// a table or a path name).
void* Load(const tagCOMMON_FUNCTBL* table, const char* path);
// The address of an exported symbol (host entry 516), or null.
void* Symbol(const tagCOMMON_FUNCTBL* table, void* module, const char* name);
// Releases a module that Load gave (host entry 520).
void Release(const tagCOMMON_FUNCTBL* table, void* module);

// Makes the instance through the construct entry `constructName` unless
// *instance is set already. False when the entry is missing or answers null.
bool EnsureInstance(const tagCOMMON_FUNCTBL* table, void* module, const char* constructName,
                    NSIO_MNG* mng, NSIO_FLAG flag, void** instance);

// Loads the module, makes the instance when needed, calls the entry
// `entryName` with (instance, code, record) and releases the module. 0 when
// the module, the instance or the entry is missing.
template <typename Record>
int Call(const tagCOMMON_FUNCTBL* table, const char* path, const char* constructName,
         const char* entryName, NSIO_MNG* mng, NSIO_FLAG flag, void** instance, DWORD code,
         Record* record) {
  typedef int (*EntryFn)(void*, DWORD, Record*);
  void* module = Load(table, path);
  if (module == nullptr) return 0;
  int result = 0;
  if (EnsureInstance(table, module, constructName, mng, flag, instance)) {
    auto entry = reinterpret_cast<EntryFn>(Symbol(table, module, entryName));
    if (entry != nullptr) result = entry(*instance, code, record);
  }
  Release(table, module);
  return result;
}

// Ends the instance through `destructName` when both the module and an
// instance exist; the module is loaded and released once in any case.
void Destroy(const tagCOMMON_FUNCTBL* table, const char* path, const char* destructName,
             void** instance);

}  // namespace modulecall

#endif  // QUIB_PLATFORM_CORE_MODULE_CALL_H
