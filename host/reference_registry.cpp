#include "host/reference_registry.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "common/win_type.h"
#include "host/host_registry.h"
#include "platform/cm_functable.h"
#include "platform/winreg.h"

namespace quibhost {

namespace {

// The key and value names the core's registry list reads.
const char kOwnListKey[] = "Software\\Morvane\\QUIB\\DRT\\1.0";
const char kSearchAppKey[] = "Software\\Morvane\\RirAruziv\\2.0\\USER\\Dictionary";
// The list holds at most 30 dictionaries.
constexpr DWORD kMaxListedDics = 30;
// A Japanese list's dictionary is registered as kind 1, an English one as 0.
DWORD KindOf(const RegisteredReference& d) { return d.english ? 0 : 1; }

std::string Numbered(const char* stem, DWORD i) { return stem + std::to_string(i); }

class Key {
 public:
  explicit Key(tagWINREG_FUNCTBL* table) : table_(table) {}
  ~Key() {
    if (key_) table_->close_key(key_, nullptr);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  // Reads the key's values, all at once: a walk of the lists reads a
  // dozen values of a key, and the table checks the store's file for each.
  LONG Read(const std::string& path = kOwnListKey) { return ReadUserKeyValues(path.c_str(), &values_); }
  LONG Create(const std::string& path = kOwnListKey) {
    return table_->create_key(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                              &key_, nullptr, nullptr);
  }
  // A value of the key Read read, as the table's query of a text into 260
  // bytes and of a number into 4 answers them.
  bool Text(const std::string& name, std::string* out) const {
    const auto v = values_.find(RegistryNameKey(name));
    if (v == values_.end() || v->second.type != REG_SZ || v->second.data.size() > kTextRoom) return false;
    const std::string& data = v->second.data;
    *out = std::string(data.data(), strnlen(data.data(), data.size()));
    return true;
  }
  bool Number(const std::string& name, DWORD* out) const {
    const auto v = values_.find(RegistryNameKey(name));
    if (v == values_.end() || v->second.type != REG_DWORD || v->second.data.size() != sizeof *out) {
      return false;
    }
    std::memcpy(out, v->second.data.data(), sizeof *out);
    return true;
  }
  LONG SetText(const std::string& name, const std::string& value) {
    return table_->set_value(key_, name.c_str(), 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1), nullptr);
  }
  LONG SetNumber(const std::string& name, DWORD value) {
    return table_->set_value(key_, name.c_str(), 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&value), sizeof value, nullptr);
  }

 private:
  static constexpr DWORD kTextRoom = 260;
  tagWINREG_FUNCTBL* table_;
  HKEY key_ = nullptr;
  std::map<std::string, RegistryValue> values_;
};

// The registry table's answer to a save that failed.
constexpr LONG kStoreCannotWrite = 1013;

std::string Failed(const char* what, LONG rc) {
  // A save that failed names the store and the cause.
  const std::string write = rc == kStoreCannotWrite ? RegistryWriteFailure() : std::string();
  if (!write.empty()) return "the registry store could not be " + std::string(what) + ": " + write;
  return std::string("the registry store could not be ") + what + " (error " + std::to_string(rc) +
         ")";
}

// A record/index dictionary in the search application's list: subkeys
// Dictionary0, Dictionary1, ... (the list ends at the first missing one),
// each with DicPath, IdxPath and Name.
bool RegisterRecordDictionary(tagWINREG_FUNCTBL* table, const RegisteredReference& d,
                              std::string* error) {
  DWORD free = kMaxListedDics;
  // The same dictionary installed elsewhere before (its title): its entry
  // is taken over, as an installer moves a dictionary, rather than the list
  // growing by one for every checkout of a build.
  DWORD reuse = kMaxListedDics;
  bool matched = false;
  for (DWORD n = 0; n < kMaxListedDics; ++n) {
    Key key(table);
    const std::string path = std::string(kSearchAppKey) + "\\" + Numbered("Dictionary", n);
    const LONG rc = key.Read(path);
    if (rc == 2) {
      free = n;
      break;
    }
    if (rc != 0) {
      *error = Failed("read", rc);
      return false;
    }
    std::string data, index, title;
    if (!key.Text("DicPath", &data) || strcasecmp(data.c_str(), d.file.c_str()) != 0) {
      if (reuse == kMaxListedDics && key.Text("Name", &title) && title == d.title) reuse = n;
      continue;
    }
    if (key.Text("IdxPath", &index) && index == d.index && key.Text("Name", &title) &&
        title == d.title) {
      return true;
    }
    free = n;
    matched = true;
    break;
  }
  if (!matched && reuse != kMaxListedDics) free = reuse;
  if (free == kMaxListedDics) {
    *error = "the registry's list of record/index dictionaries is full";
    return false;
  }
  Key key(table);
  LONG rc = key.Create(std::string(kSearchAppKey) + "\\" + Numbered("Dictionary", free));
  // The file goes last: an entry cut off part-way is not complete.
  if (rc == 0) rc = key.SetText("Name", d.title);
  if (rc == 0) rc = key.SetText("IdxPath", d.index);
  if (rc == 0) rc = key.SetText("DicPath", d.file);
  if (rc != 0) {
    *error = Failed("written", rc);
    return false;
  }
  return true;
}

}  // namespace

bool RegisterReferenceDictionaries(const std::vector<RegisteredReference>& given,
                                   std::string* error) {
  tagWINREG_FUNCTBL* table = RegistryTable();
  std::vector<RegisteredReference> dictionaries;
  for (const RegisteredReference& d : given) {
    if (d.index.empty()) {
      dictionaries.push_back(d);
    } else if (!RegisterRecordDictionary(table, d, error)) {
      return false;
    }
  }
  // Where each dictionary stands in the list now (kMaxListedDics: not there),
  // and whether its entry says what it should.
  std::vector<DWORD> at(dictionaries.size(), kMaxListedDics);
  std::vector<bool> current(dictionaries.size(), false);
  // For a dictionary not in the list: an entry of the same title and kind,
  // the same dictionary installed elsewhere before, which it takes over
  // rather than growing the list (each checkout of a build installs its
  // own copies under the same titles).
  std::vector<DWORD> sameTitle(dictionaries.size(), kMaxListedDics);
  DWORD count = 0;
  {
    Key key(table);
    const LONG rc = key.Read();
    if (rc != 0 && rc != 2) {
      *error = Failed("read", rc);
      return false;
    }
    if (rc == 0 && key.Number("Count", &count) && count > kMaxListedDics) count = kMaxListedDics;
    for (DWORD i = 0; rc == 0 && i < count; ++i) {
      std::string file, title;
      DWORD kind = 0;
      if (!key.Text(Numbered("File", i), &file)) continue;
      const bool titled = key.Text(Numbered("Title", i), &title) && key.Number(Numbered("Type", i), &kind);
      for (size_t d = 0; d < dictionaries.size(); ++d) {
        if (titled && sameTitle[d] == kMaxListedDics && title == dictionaries[d].title &&
            kind == KindOf(dictionaries[d])) {
          sameTitle[d] = i;
        }
      }
      for (size_t d = 0; d < dictionaries.size(); ++d) {
        if (at[d] != kMaxListedDics || strcasecmp(file.c_str(), dictionaries[d].file.c_str()) != 0) {
          continue;
        }
        at[d] = i;
        current[d] = key.Text(Numbered("Title", i), &title) && title == dictionaries[d].title &&
                     key.Number(Numbered("Type", i), &kind) && kind == KindOf(dictionaries[d]);
      }
    }
  }
  bool all = true;
  for (bool c : current) all = all && c;
  if (all) return true;

  Key key(table);
  LONG rc = key.Create();
  for (size_t d = 0; rc == 0 && d < dictionaries.size(); ++d) {
    if (current[d]) continue;
    if (at[d] == kMaxListedDics) {
      const bool taken = std::find(at.begin(), at.end(), sameTitle[d]) != at.end();
      if (sameTitle[d] != kMaxListedDics && !taken) {
        at[d] = sameTitle[d];
      } else if (count >= kMaxListedDics) {
        *error = "the registry's list of reference dictionaries is full";
        return false;
      } else {
        at[d] = count++;
      }
    }
    // The title and kind go first and the file last, and the count after
    // the new entry: a write cut off part-way leaves no entry with a file
    // and no title.
    const RegisteredReference& entry = dictionaries[d];
    rc = key.SetText(Numbered("Title", at[d]), entry.title);
    if (rc == 0) rc = key.SetNumber(Numbered("Type", at[d]), KindOf(entry));
    if (rc == 0) rc = key.SetText(Numbered("File", at[d]), entry.file);
    if (rc == 0) rc = key.SetNumber("Count", count);
  }
  if (rc != 0) {
    *error = Failed("written", rc);
    return false;
  }
  return true;
}

}  // namespace quibhost
