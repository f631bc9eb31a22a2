#include "host/dic_engine.h"

#include "host/quibhost.h"
#include "platform/cm_functable.h"

namespace quibhost {

namespace {

// The host's flag for a module load: resolve symbols now.
constexpr int kLoadFlag = 1;

// The module entries of the host's own table, as a library reads them.
template <typename Fn>
Fn TableEntry(Host& host, CMFT_OFFSET offset) {
  return reinterpret_cast<Fn>(host.FuncTable()->slot[offset / 4]);
}

// The engine library around one call: loaded on construction, released on
// destruction.
class ModuleLoad {
 public:
  ModuleLoad(Host& host, const std::string& path) : host_(host) {
    auto load = TableEntry<CMFT_DlopenFn>(host, CMFT_DLOPEN);
    if (!path.empty() && load != nullptr) module_ = load(path.c_str(), kLoadFlag);
  }
  ~ModuleLoad() {
    auto release = TableEntry<CMFT_DlcloseFn>(host_, CMFT_DLCLOSE);
    if (module_ != nullptr && release != nullptr) release(module_);
  }
  ModuleLoad(const ModuleLoad&) = delete;
  ModuleLoad& operator=(const ModuleLoad&) = delete;

  void* Symbol(const char* name) const {
    auto symbol = TableEntry<CMFT_DlsymFn>(host_, CMFT_DLSYM);
    return module_ != nullptr && symbol != nullptr ? symbol(module_, name) : nullptr;
  }

 private:
  Host& host_;
  void* module_ = nullptr;
};

}  // namespace

DicEngine::DicEngine(Host& host) : host_(host) {}

const std::string& DicEngine::library_path() {
  if (path_.empty()) {
    for (const LoadedLibrary& lib : host_.libraries()) {
      if (lib.file == "quibx3de.so") path_ = lib.path;
    }
  }
  return path_;
}

DicEngine::~DicEngine() {
  if (instance_ == nullptr) return;
  ModuleLoad module(host_, path_);
  auto destruct = reinterpret_cast<QBDE_DestructFn>(module.Symbol("QBDE_Destruct"));
  if (destruct != nullptr) destruct(instance_);
}

template <typename Record>
int DicEngine::Call(const char* entry, DWORD code, Record* record) {
  typedef int (*EntryFn)(void*, DWORD, Record*);
  ModuleLoad module(host_, library_path());
  if (instance_ == nullptr) {
    auto construct = reinterpret_cast<QBDE_ConstructFn>(module.Symbol("QBDE_Construct"));
    if (construct == nullptr) return 0;
    instance_ = construct(host_.FileManager(), 0);
    if (instance_ == nullptr) return 0;
  }
  auto call = reinterpret_cast<EntryFn>(module.Symbol(entry));
  return call != nullptr ? call(instance_, code, record) : 0;
}

int DicEngine::CallDicCmn(DWORD code, tagCMNPAC* record) {
  return Call("QBDE_CallDicCmn", code, record);
}

int DicEngine::CallDicAnl(DWORD code, tagANLPAC* record) {
  return Call("QBDE_CallDicAnl", code, record);
}

int DicEngine::CallDicUtl(DWORD code, tagUTPAC* record) {
  return Call("QBDE_CallDicUtl", code, record);
}

}  // namespace quibhost
