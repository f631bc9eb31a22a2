// Calls into a sibling module through the host's module loader, for the
// handles on the dictionary engine and the prediction module, and for the
// development host, which reaches the dictionary engine the same way. Every
// function takes the host's table to call through: a library passes its own
// copy (cmft_FuncTablep), the development host its table.
//
// A handle keeps its module loaded from its first call until it ends, with
// the instance the module's construct entry made and the entries it looked
// up. Loading and releasing the module around every call took a sixth of a
// conversion's time, since the analyser sends thousands of dictionary
// requests per sentence. Holding the load also keeps the module's code in
// place under the instance, which the per-call release only got from the
// host keeping the module loaded itself.
#ifndef QUIB_PLATFORM_CORE_MODULE_CALL_H
#define QUIB_PLATFORM_CORE_MODULE_CALL_H

#include "platform/cm_functable.h"

namespace modulecall {

// The shapes a handle calls its module's entries with: the construct entry
// makes the instance, the destruct entry ends it, and each command entry
// takes the instance, a command code and that entry's request record. A
// module defines its entries with exactly these types.
typedef void* (*ConstructFn)(NSIO_MNG* mng, NSIO_FLAG flag);
typedef void (*DestructFn)(void* instance);
template <typename Record>
using EntryFn = int (*)(void* instance, DWORD code, Record* record);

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

// What one handle holds of its module. It belongs to its handle, whose
// threads call it one at a time, so it has no lock; two handles (two
// sessions, or two processes) each hold their own load, and the loader
// counts them.
class KeptModule {
 public:
  // Slots for the command entries a handle calls, looked up once each.
  static constexpr int kEntrySlots = 4;

  // `constructName` and `destructName` name the instance's entries; the
  // manager and flag go to the construct entry.
  KeptModule(const char* constructName, const char* destructName, NSIO_MNG* mng, NSIO_FLAG flag)
      : constructName_(constructName), destructName_(destructName), mng_(mng), flag_(flag) {}
  // The holder calls End first; a module still held here stays loaded.
  ~KeptModule() = default;
  KeptModule(const KeptModule&) = delete;
  KeptModule& operator=(const KeptModule&) = delete;

  // Loads the module at path() unless it is held (a module that could not
  // be loaded is tried again on the next call), makes the instance when
  // there is none, and calls the entry `entryName` of slot `slot` with
  // (instance, code, record). 0 when the module, the instance or the entry
  // is missing, with the record untouched.
  template <typename Record, typename PathFn>
  int Call(const tagCOMMON_FUNCTBL* table, PathFn path, int slot, const char* entryName,
           DWORD code, Record* record) {
    if (module_ == nullptr && !Open(table, path())) return 0;
    if (!EnsureInstance(table, module_, constructName_, mng_, flag_, &instance_)) return 0;
    if (entries_[slot] == nullptr) entries_[slot] = Symbol(table, module_, entryName);
    auto entry = reinterpret_cast<EntryFn<Record>>(entries_[slot]);
    return entry != nullptr ? entry(instance_, code, record) : 0;
  }

  // Ends the instance through the destruct entry and releases the module;
  // the next call loads it anew. Nothing happens when no call loaded it.
  void End(const tagCOMMON_FUNCTBL* table);

  bool holds() const { return module_ != nullptr; }

 private:
  bool Open(const tagCOMMON_FUNCTBL* table, const char* path);

  const char* constructName_;
  const char* destructName_;
  NSIO_MNG* mng_;
  NSIO_FLAG flag_;
  void* module_ = nullptr;    // the handle's own load of the module
  void* instance_ = nullptr;  // what the construct entry made
  void* entries_[kEntrySlots] = {};
};

}  // namespace modulecall

#endif  // QUIB_PLATFORM_CORE_MODULE_CALL_H
