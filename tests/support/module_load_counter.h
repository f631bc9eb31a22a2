// Counts the module loads and releases that go through a host's function
// table, passing each on to the entry it stands in for; the table gets its
// entries back when the counter ends. One counter at a time.
#ifndef QUIB_TESTS_SUPPORT_MODULE_LOAD_COUNTER_H
#define QUIB_TESTS_SUPPORT_MODULE_LOAD_COUNTER_H

#include <map>
#include <mutex>
#include <string>

#include "platform/cm_functable.h"

namespace quibtest {

class ModuleLoadCounter {
 public:
  explicit ModuleLoadCounter(tagCOMMON_FUNCTBL* table)
      : table_(table),
        load_(cmft::EntryIn<CMFT_DlopenFn>(table, CMFT_DLOPEN)),
        release_(cmft::EntryIn<CMFT_DlcloseFn>(table, CMFT_DLCLOSE)) {
    current_ = this;
    cmft::Put<CMFT_DlopenFn>(table, CMFT_DLOPEN, &Load);
    cmft::Put<CMFT_DlcloseFn>(table, CMFT_DLCLOSE, &Release);
  }
  ~ModuleLoadCounter() {
    cmft::Put<CMFT_DlopenFn>(table_, CMFT_DLOPEN, load_);
    cmft::Put<CMFT_DlcloseFn>(table_, CMFT_DLCLOSE, release_);
    current_ = nullptr;
  }
  ModuleLoadCounter(const ModuleLoadCounter&) = delete;
  ModuleLoadCounter& operator=(const ModuleLoadCounter&) = delete;

  // Loads asked for of a path ending in "/file", and releases of what
  // those loads gave (the loader gives one module one handle, so a release
  // of a load made before the counter counts too once any load of the file
  // was seen).
  int Loads(const std::string& file) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = loads_.find(file);
    return it != loads_.end() ? it->second : 0;
  }
  int Releases(const std::string& file) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = releases_.find(file);
    return it != releases_.end() ? it->second : 0;
  }

 private:
  static std::string FileOf(const char* path) {
    std::string p = path != nullptr ? path : "";
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
  }
  static void* Load(const char* path, int flag) {
    ModuleLoadCounter* self = current_;
    void* module = self->load_(path, flag);
    std::lock_guard<std::mutex> lock(self->mutex_);
    ++self->loads_[FileOf(path)];
    if (module != nullptr) self->files_[module] = FileOf(path);
    return module;
  }
  static int Release(void* module) {
    ModuleLoadCounter* self = current_;
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      auto it = self->files_.find(module);
      ++self->releases_[it != self->files_.end() ? it->second : std::string()];
    }
    return self->release_(module);
  }

  static inline ModuleLoadCounter* current_ = nullptr;
  tagCOMMON_FUNCTBL* table_;
  CMFT_DlopenFn load_;
  CMFT_DlcloseFn release_;
  mutable std::mutex mutex_;
  std::map<std::string, int> loads_;
  std::map<std::string, int> releases_;
  std::map<void*, std::string> files_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_MODULE_LOAD_COUNTER_H
