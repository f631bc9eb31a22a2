// The association module (quib20se.so): an association engine over word
// groups. A word finds, as headwords, its own entry in every group that
// holds it; the related words of a headword are its group's words, under
// the group's broader term.
//
// Dictionary 0 is quib20se_groups.txt beside the module unless the session
// names other files (SetDic). Each object keeps the result of its last
// search and selection; the module owns every object it made and frees
// them when it is unloaded, as the session never destroys one. The groups
// of a file are read once and shared (Shared).
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "modules/api/association_engine.h"
#include "modules/association/association_groups.h"

namespace association {
namespace {

constexpr char kDefaultGroups[] = "quib20se_groups.txt";
constexpr DWORD kIdGroupMask = 0x00FFFFFF;

// The folder this module was loaded from, with its '/'.
std::string ModuleFolder() {
  Dl_info info = {};
  if (dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) == 0 || info.dli_fname == nullptr) {
    return std::string();
  }
  std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Copies at most max - 1 units and a NUL.
void CopyOut(const std::u16string& s, WCHAR* out, size_t max) {
  const size_t n = s.size() < max - 1 ? s.size() : max - 1;
  std::memcpy(out, s.data(), n * sizeof(WCHAR));
  out[n] = 0;
}

// Every session makes an object of its own and none is ever destroyed, so
// the groups read from one file are shared by the objects that name it
// (reread when the file changes): a process that opens session after
// session keeps one copy, not one a session.
std::shared_ptr<const Thesaurus> Shared(const std::string& path) {
  struct stat st = {};
  if (stat(path.c_str(), &st) != 0) return nullptr;
  const std::string key = path + '\n' + std::to_string(st.st_size) + '\n' +
                          std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec);
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const Thesaurus>> loaded;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto kept = loaded[key].lock()) return kept;
  auto t = std::make_shared<Thesaurus>();
  if (!t->Load(path)) return nullptr;
  loaded[key] = t;
  return t;
}

const Thesaurus& Empty() {
  static const Thesaurus empty;
  return empty;
}

struct Dictionary {
  std::string path;
  DWORD flag = 0;
  std::shared_ptr<const Thesaurus> shared;
  const Thesaurus& thesaurus() const { return shared ? *shared : Empty(); }
};

class Engine final : public CQuibAssocEngine {
 public:
  int Reserved0() override { return 0; }
  int Reserved1() override { return 0; }
  // Every session initialises the engine as it starts, and few of them
  // ever search it: the default groups (megabytes of text to parse) are
  // read when an entry first needs them (Settle), not here.
  int Initialize() override {
    if (dics_[0].path.empty() && defaultPending_.empty()) {
      const std::string folder = ModuleFolder();
      if (!folder.empty()) defaultPending_ = folder + kDefaultGroups;
    }
    return 1;
  }
  int Reserved3() override { return 0; }
  int SetOnMemoryOn() override { return 1; }   // the groups are in memory anyway
  int SetOnMemoryOff() override { return 1; }
  int Reserved6() override { return 0; }
  int Reserved7() override { return 0; }
  int Reserved8() override { return 0; }
  int Reserved9() override { return 0; }
  int Reserved10() override { return 0; }
  int Reserved11() override { return 0; }
  int SetDic(const char* name, DWORD flag, int index) override {
    Settle();
    if (index < 0 || index >= kAssocDicCount || name == nullptr) return 0;
    Dictionary& d = dics_[index];
    if (name[0] == 0) {
      d = Dictionary();
      return 1;
    }
    std::shared_ptr<const Thesaurus> t = Shared(name);
    if (!t) return 0;
    d.path = name;
    d.flag = flag;
    d.shared = std::move(t);
    hits_.clear();
    selected_ = nullptr;
    return 1;
  }
  int GetDic(int index, const char** name, DWORD* flag) override {
    Settle();
    if (index < 0 || index >= kAssocDicCount || dics_[index].path.empty()) return 0;
    if (name != nullptr) *name = dics_[index].path.c_str();
    if (flag != nullptr) *flag = dics_[index].flag;
    return 1;
  }
  int GetDicNames(WCHAR (*names)[kAssocNameUnits], int count) override {
    Settle();
    if (names == nullptr) return 0;
    for (int i = 0; i < count; ++i) {
      names[i][0] = 0;
      if (i < kAssocDicCount && !dics_[i].path.empty()) CopyOut(u"連想", names[i], kAssocNameUnits);
    }
    return 1;
  }
  int Reserved15() override { return 0; }
  void* CreateContext() override {
    contexts_.push_back(std::make_unique<int>(0));
    return contexts_.back().get();
  }
  int CloseContext(void* context) override {
    for (auto it = contexts_.begin(); it != contexts_.end(); ++it) {
      if (it->get() == context) {
        contexts_.erase(it);
        return 1;
      }
    }
    return 0;
  }
  int Search(void* context, const WCHAR* key, const BYTE* filter, DWORD* count) override {
    Settle();
    hits_.clear();
    selected_ = nullptr;
    if (count != nullptr) *count = 0;
    if (!Known(context) || key == nullptr) return 0;
    size_t n = 0;
    while (n <= static_cast<size_t>(kAssocKeyUnits) && key[n] != 0) ++n;
    if (n == 0 || n > static_cast<size_t>(kAssocKeyUnits)) return 0;
    const std::u16string word(reinterpret_cast<const char16_t*>(key), n);
    for (int d = 0; d < kAssocDicCount; ++d) {
      const std::vector<Group>& groups = dics_[d].thesaurus().groups();
      for (const auto& hit : dics_[d].thesaurus().Find(word)) {
        if (hit.first >= kIdGroupMask) continue;
        const Word& w = groups[hit.first].words[hit.second];
        if (!Allowed(filter, w.hinsi)) continue;
        hits_.push_back({d, hit.first, hit.second});
      }
    }
    if (count != nullptr) *count = static_cast<DWORD>(hits_.size());
    return 1;
  }
  int GetKey(DWORD index, QBSE_WORD* record) override {
    if (record == nullptr || index >= hits_.size()) return 0;
    const Hit& h = hits_[index];
    FillWord(WordOf(h), record, Id(h), 0);
    return 1;
  }
  int SelectKey(void* context, DWORD id, DWORD* count) override {
    Settle();
    selected_ = nullptr;
    if (count != nullptr) *count = 0;
    const DWORD d = id >> 24;
    const DWORD g = (id & kIdGroupMask) - 1;
    if (!Known(context) || d >= static_cast<DWORD>(kAssocDicCount) ||
        (id & kIdGroupMask) == 0 || g >= dics_[d].thesaurus().groups().size()) {
      return 0;
    }
    selected_ = &dics_[d].thesaurus().groups()[g];
    selectedId_ = id;
    if (count != nullptr) *count = static_cast<DWORD>(selected_->words.size());
    return 1;
  }
  int GetSupConcept(WCHAR* text) override {
    if (text == nullptr) return 0;
    text[0] = 0;
    if (selected_ == nullptr) return 0;
    CopyOut(selected_->term, text, kAssocNameUnits);
    return 1;
  }
  int GetWord(DWORD index, QBSE_WORD* record) override {
    if (record == nullptr || selected_ == nullptr || index >= selected_->words.size()) return 0;
    FillWord(selected_->words[index], record, selectedId_, kAssocWordOffered);
    return 1;
  }
  int Reserved23() override { return 0; }
  int KanjiOn() override { return 1; }

 private:
  struct Hit {
    int dic;
    size_t group, word;
  };

  // Reads the default groups Initialize left for later, as it read them
  // before: a file that cannot be read leaves dictionary 0 without one.
  void Settle() {
    if (defaultPending_.empty()) return;
    std::string path;
    path.swap(defaultPending_);
    SetDic(path.c_str(), 0, 0);
  }
  bool Known(void* context) const {
    for (const auto& c : contexts_) {
      if (c.get() == context) return true;
    }
    return false;
  }
  // An empty filter takes every word; otherwise the word's number must be
  // listed.
  static bool Allowed(const BYTE* filter, unsigned char hinsi) {
    if (filter == nullptr || filter[0] == 0) return true;
    for (int i = 0; i <= kAssocFilterBytes && filter[i] != 0; ++i) {
      if (filter[i] == hinsi) return true;
    }
    return false;
  }
  static DWORD Id(const Hit& h) {
    return static_cast<DWORD>(h.dic) << 24 | static_cast<DWORD>(h.group + 1);
  }
  const Word& WordOf(const Hit& h) const {
    return dics_[h.dic].thesaurus().groups()[h.group].words[h.word];
  }
  static void FillWord(const Word& w, QBSE_WORD* record, DWORD id, DWORD flags) {
    if (record->pHyoki != nullptr) CopyOut(w.notation, record->pHyoki, kAssocNotation);
    if (record->pYomi != nullptr) {
      const size_t n = w.reading.size() < kAssocReadingBytes - 1u ? w.reading.size()
                                                                  : kAssocReadingBytes - 1u;
      std::memcpy(record->pYomi, w.reading.data(), n);
      record->pYomi[n] = 0;
    }
    if (record->pExplain != nullptr) record->pExplain[0] = 0;
    record->dwHinsi = w.hinsi;
    record->dwKeyId = id;
    record->dwFlags = flags;
    record->dwSenseId = 0;
  }

  Dictionary dics_[kAssocDicCount];
  std::string defaultPending_;  // the default groups, not read yet
  std::vector<std::unique_ptr<int>> contexts_;
  std::vector<Hit> hits_;
  const Group* selected_ = nullptr;
  DWORD selectedId_ = 0;
};

std::mutex g_enginesMutex;
std::vector<std::unique_ptr<Engine>>& Engines() {
  static std::vector<std::unique_ptr<Engine>> engines;
  return engines;
}

}  // namespace
}  // namespace association

extern "C" __attribute__((visibility("default"))) CQuibAssocEngine* QBSE_Construct() {
  try {
    auto engine = std::make_unique<association::Engine>();
    std::lock_guard<std::mutex> lock(association::g_enginesMutex);
    association::Engines().push_back(std::move(engine));
    return association::Engines().back().get();
  } catch (...) {
    return nullptr;
  }
}

static_assert(std::is_same_v<decltype(&QBSE_Construct), QBSE_ConstructFn>,
              "the entry keeps the shape the session calls it with");
