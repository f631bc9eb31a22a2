#include "platform/core/module_call.h"

namespace modulecall {

namespace {
// The host's flag for a module load: resolve symbols now.
constexpr int kLoadFlag = 1;
}  // namespace

void* Load(const char* path) {
  if (path == nullptr || cmft_FuncTablep == nullptr) return nullptr;
  auto load = cmft::Entry<CMFT_DlopenFn>(CMFT_DLOPEN);
  return load != nullptr ? load(path, kLoadFlag) : nullptr;
}

void* Symbol(void* module, const char* name) {
  auto symbol = cmft::Entry<CMFT_DlsymFn>(CMFT_DLSYM);
  return symbol != nullptr ? symbol(module, name) : nullptr;
}

void Release(void* module) {
  auto release = cmft::Entry<CMFT_DlcloseFn>(CMFT_DLCLOSE);
  if (release != nullptr) release(module);
}

bool EnsureInstance(void* module, const char* constructName, NSIO_MNG* mng, NSIO_FLAG flag,
                    void** instance) {
  if (*instance != nullptr) return true;
  typedef void* (*ConstructFn)(NSIO_MNG*, NSIO_FLAG);
  auto construct = reinterpret_cast<ConstructFn>(Symbol(module, constructName));
  if (construct == nullptr) return false;
  // A null answer leaves the handle without an instance; the next call
  // tries again.
  *instance = construct(mng, flag);
  return *instance != nullptr;
}

void Destroy(const char* path, const char* destructName, void** instance) {
  void* module = Load(path);
  if (module == nullptr) return;
  if (*instance != nullptr) {
    typedef void (*DestructFn)(void*);
    auto destruct = reinterpret_cast<DestructFn>(Symbol(module, destructName));
    if (destruct != nullptr) {
      destruct(*instance);
      *instance = nullptr;
    }
  }
  Release(module);
}

}  // namespace modulecall
