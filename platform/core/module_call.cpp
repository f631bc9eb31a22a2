#include "platform/core/module_call.h"

namespace modulecall {

namespace {
// The host's flag for a module load: resolve symbols now.
constexpr int kLoadFlag = 1;
}  // namespace

void* Load(const tagCOMMON_FUNCTBL* table, const char* path) {
  if (path == nullptr || table == nullptr) return nullptr;
  auto load = cmft::EntryIn<CMFT_DlopenFn>(table, CMFT_DLOPEN);
  return load != nullptr ? load(path, kLoadFlag) : nullptr;
}

void* Symbol(const tagCOMMON_FUNCTBL* table, void* module, const char* name) {
  auto symbol = cmft::EntryIn<CMFT_DlsymFn>(table, CMFT_DLSYM);
  return symbol != nullptr ? symbol(module, name) : nullptr;
}

void Release(const tagCOMMON_FUNCTBL* table, void* module) {
  auto release = cmft::EntryIn<CMFT_DlcloseFn>(table, CMFT_DLCLOSE);
  if (release != nullptr) release(module);
}

bool EnsureInstance(const tagCOMMON_FUNCTBL* table, void* module, const char* constructName,
                    NSIO_MNG* mng, NSIO_FLAG flag, void** instance) {
  if (*instance != nullptr) return true;
  auto construct = reinterpret_cast<ConstructFn>(Symbol(table, module, constructName));
  if (construct == nullptr) return false;
  // A null answer leaves the handle without an instance; the next call
  // tries again.
  *instance = construct(mng, flag);
  return *instance != nullptr;
}

bool KeptModule::Open(const tagCOMMON_FUNCTBL* table, const char* path) {
  module_ = Load(table, path);
  return module_ != nullptr;
}

void KeptModule::End(const tagCOMMON_FUNCTBL* table) {
  if (module_ == nullptr || table == nullptr) return;
  if (instance_ != nullptr) {
    auto destruct = reinterpret_cast<DestructFn>(Symbol(table, module_, destructName_));
    if (destruct != nullptr) destruct(instance_);
    // The instance belongs to this load of the module: a later load makes
    // its own.
    instance_ = nullptr;
  }
  Release(table, module_);
  module_ = nullptr;
  for (void*& entry : entries_) entry = nullptr;
}

}  // namespace modulecall
