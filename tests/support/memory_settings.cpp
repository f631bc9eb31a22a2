/*
 * Keeps profile texts and registry values in maps and serves them to the emulated settings calls
 * while a SettingsBackend lives. On the profile side, keys are written through Store; the
 * overridden calls log a change first, while the test's own Put does not. On the registry side,
 * plain functions in a table turn a handle into a path and the path into a key of the one served
 * instance. Names are folded to lower case before they are compared or used as map keys, so both
 * halves ignore ASCII case.
 */
#include "support/memory_settings.h"

#include <cstdio>
#include <cstring>

#include "platform/win_define.h"
#include "platform/winreg.h"

namespace quibtest {

namespace {

// Folds only A to Z, so the result does not depend on the locale and non-ASCII bytes pass through
// unchanged.
std::string Lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool SameName(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

}  // namespace

// ---------------------------------------------------------------------------
// Profile files

MemoryProfileStore::File* MemoryProfileStore::FindFile(const std::string& file) {
  auto it = files_.find(Lower(file));
  return it == files_.end() ? nullptr : &it->second;
}

const MemoryProfileStore::File* MemoryProfileStore::FindFile(const std::string& file) const {
  auto it = files_.find(Lower(file));
  return it == files_.end() ? nullptr : &it->second;
}

// Takes a null file, so callers can pass the result of FindFile straight in. The pointer returned
// points into the file's vector and is good only until a section is added or erased.
MemoryProfileStore::Section* MemoryProfileStore::FindSection(File* file, const std::string& name) {
  if (!file) return nullptr;
  for (Section& section : *file) {
    if (SameName(section.name, name)) return &section;
  }
  return nullptr;
}

const MemoryProfileStore::Section* MemoryProfileStore::FindSection(const File* file,
                                                                   const std::string& name) {
  // The cast lets both overloads share one search; nothing is changed through it, and the result
  // is const again.
  return FindSection(const_cast<File*>(file), name);
}

// Sets a key, or removes it when text is null. A key already present keeps its place and its first
// spelling: storing "VERSION" over "Version" changes only the text. No change is logged here, so
// callers that must be seen in changes() log it themselves.
void MemoryProfileStore::Store(const std::string& file, const std::string& section,
                               const std::string& key, const char* text) {
  File& f = files_[Lower(file)];
  Section* s = FindSection(&f, section);
  if (!s) {
    // Removing a key from a section that does not exist must not create the section.
    if (!text) return;
    f.push_back(Section{section, {}});
    s = &f.back();
  }
  for (auto it = s->keys.begin(); it != s->keys.end(); ++it) {
    if (!SameName(it->first, key)) continue;
    if (text) {
      it->second = text;
    } else {
      // The erase invalidates the iterator, so the loop has to end here, as it does with the
      // return below.
      s->keys.erase(it);
    }
    return;
  }
  if (text) s->keys.emplace_back(key, text);
}

bool MemoryProfileStore::Exists(const char* file) { return FindFile(file) != nullptr; }

bool MemoryProfileStore::Get(const char* file, const char* section, const char* key,
                             std::string* text) {
  const Section* s = FindSection(FindFile(file), section);
  if (!s) return false;
  for (const auto& entry : s->keys) {
    if (SameName(entry.first, key)) {
      *text = entry.second;
      return true;
    }
  }
  return false;
}

bool MemoryProfileStore::Set(const char* file, const char* section, const char* key,
                             const char* text) {
  // Logged before the store is touched, so a call that writes the same text again, or removes a
  // missing key, also counts as a change.
  changes_.push_back(Change{file, section, key});
  Store(file, section, key, text);
  return true;
}

bool MemoryProfileStore::RemoveSection(const char* file, const char* section) {
  changes_.push_back(Change{file, section, ""});
  File* f = FindFile(file);
  // A missing file or section is a success, since the section is absent afterwards either way.
  if (!f) return true;
  for (auto it = f->begin(); it != f->end(); ++it) {
    if (SameName(it->name, section)) {
      f->erase(it);
      break;
    }
  }
  return true;
}

bool MemoryProfileStore::ReplaceSection(const char* file, const char* section,
                                        const Entries& entries) {
  changes_.push_back(Change{file, section, ""});
  File& f = files_[Lower(file)];
  Section* s = FindSection(&f, section);
  if (!s) {
    f.push_back(Section{section, {}});
    s = &f.back();
  }
  // Only the keys are dropped, so a replaced section keeps its position in the file. The entries
  // then go through Store, where names that differ only in case fall together and the last text
  // wins.
  s->keys.clear();
  for (const auto& entry : entries) Store(file, section, entry.first, entry.second.c_str());
  return true;
}

void MemoryProfileStore::Put(const std::string& file, const std::string& section,
                             const std::string& key, const std::string& text) {
  Store(file, section, key, text.c_str());
}

void MemoryProfileStore::PutValidProfile(const std::string& file) {
  Put(file, "環境", "IDCode", "QUIB20");
  Put(file, "環境", "Version", "12.00");
}

bool MemoryProfileStore::Has(const std::string& file, const std::string& section,
                             const std::string& key) const {
  std::string text;
  // Get is not const in the store interface but changes nothing in this class, which is what
  // permits the cast.
  return const_cast<MemoryProfileStore*>(this)->Get(file.c_str(), section.c_str(), key.c_str(),
                                                    &text);
}

std::string MemoryProfileStore::Text(const std::string& file, const std::string& section,
                                     const std::string& key) const {
  // Get leaves the text alone when it fails, so a missing key reads as an empty one; Has tells the
  // two apart.
  std::string text;
  const_cast<MemoryProfileStore*>(this)->Get(file.c_str(), section.c_str(), key.c_str(), &text);
  return text;
}

std::vector<std::string> MemoryProfileStore::Keys(const std::string& file,
                                                  const std::string& section) const {
  std::vector<std::string> keys;
  if (const Section* s = FindSection(FindFile(file), section)) {
    for (const auto& entry : s->keys) keys.push_back(entry.first);
  }
  return keys;
}

// ---------------------------------------------------------------------------
// Registry

namespace {

// The table's functions carry no instance argument, so they reach the registry's state through
// this pointer. It is set by the constructor and must not be null when one of them needs that
// state.
MemoryRegistry* g_pServed = nullptr;

bool IsRoot(HKEY key) {
  ULONG_PTR value = reinterpret_cast<ULONG_PTR>(key);
  return value >= 0x80000000u && value <= 0x80000003u;
}

// Appends a subkey path to a base in the form used as map key. Empty parts are skipped, so
// "Software\\Quib\" under "80000001" gives "80000001\software\quib", and a null or empty sub gives
// the base itself.
std::string Join(const std::string& base, const char* sub) {
  std::string path = base;
  std::string part;
  for (const char* p = sub ? sub : "";; ++p) {
    if (*p == '\\' || *p == 0) {
      if (!part.empty()) path += "\\" + Lower(part);
      part.clear();
      if (*p == 0) break;
    } else {
      part += *p;
    }
  }
  return path;
}

// Writes the root's handle value as eight hex digits, for example 0x80000001 as "80000001". It
// holds no backslash, which is how KeyExists recognizes a root.
std::string RootPath(HKEY root) {
  char name[16];
  std::snprintf(name, sizeof name, "%08lx",
                static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(root)));
  return name;
}

// The key path a handle stands for; false for an unknown handle.
bool PathOf(HKEY key, std::string* path) {
  // Roots are predefined values that are never entered in handles_, so they are handled before the
  // lookup.
  if (IsRoot(key)) {
    *path = RootPath(key);
    return true;
  }
  auto it = g_pServed->handles_.find(reinterpret_cast<ULONG_PTR>(key));
  if (it == g_pServed->handles_.end()) return false;
  *path = it->second.path;
  return true;
}

bool KeyExists(const std::string& path) {
  return path.find('\\') == std::string::npos || g_pServed->keys_.count(path) != 0;
}

// Handle numbers count up from 0x1000, well below the root values that IsRoot accepts, and are not
// reused after a close. Write access belongs to the handle, not the key, so two handles on one
// path can differ in it.
HKEY NewHandle(const std::string& path, DWORD access) {
  ULONG_PTR id = g_pServed->next_++;
  g_pServed->handles_[id] = MemoryRegistry::Handle{path, (access & KEY_SET_VALUE) != 0};
  return reinterpret_cast<HKEY>(id);
}

// Creates the key and each of its parents: "80000001\a\b" enters "80000001", "80000001\a" and the
// full path. Indexing the map leaves existing keys and their values as they are.
void MakeKey(const std::string& path) {
  for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) {
    g_pServed->keys_[path.substr(0, at)];
  }
  g_pServed->keys_[path];
}

LONG OpenKey(HKEY key, const char* sub, DWORD, DWORD access, HKEY* out, const char*, NSIO_MNG*) {
  std::string base;
  if (!out || !PathOf(key, &base)) return ERROR_INVALID_HANDLE;
  std::string path = Join(base, sub);
  if (!KeyExists(path)) return ERROR_FILE_NOT_FOUND;
  *out = NewHandle(path, access);
  return ERROR_SUCCESS;
}

LONG CloseKey(HKEY key, NSIO_MNG*) {
  if (IsRoot(key)) return ERROR_SUCCESS;
  // The erase yields 0 for a handle not in the map, so closing the same handle twice reports an
  // invalid handle.
  return g_pServed->handles_.erase(reinterpret_cast<ULONG_PTR>(key)) ? ERROR_SUCCESS
                                                                     : ERROR_INVALID_HANDLE;
}

LONG CreateKeyFn(HKEY key, const char* sub, DWORD, char*, DWORD, DWORD access, SECURITY_ATTRIBUTES*,
                 HKEY* out, DWORD* disposition, NSIO_MNG*) {
  std::string base;
  if (!out || !PathOf(key, &base)) return ERROR_INVALID_HANDLE;
  std::string path = Join(base, sub);
  // Must be asked before MakeKey, after which the key exists in every case and the disposition
  // would always say it was opened.
  bool existed = KeyExists(path);
  MakeKey(path);
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *out = NewHandle(path, access);
  return ERROR_SUCCESS;
}

// Resolves a handle to its key, or returns null with the reason in error. PathOf runs first, so
// the handle is known to exist when its writable flag is read. Roots have no such flag and accept
// writes.
MemoryRegistry::Key* KeyOf(HKEY key, bool write, LONG* error) {
  std::string path;
  if (!PathOf(key, &path)) {
    *error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  if (write && !IsRoot(key) && !g_pServed->handles_[reinterpret_cast<ULONG_PTR>(key)].writable) {
    *error = ERROR_ACCESS_DENIED;
    return nullptr;
  }
  return &g_pServed->keys_[path];
}

LONG QueryValue(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size,
                NSIO_MNG*) {
  LONG error = ERROR_SUCCESS;
  MemoryRegistry::Key* k = KeyOf(key, false, &error);
  if (!k) return error;
  auto it = k->values.find(Lower(name ? name : ""));
  if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
  const MemoryRegistry::Value& value = it->second;
  if (type) *type = value.type;
  const DWORD need = static_cast<DWORD>(value.data.size());
  // Without a buffer this is a size query: the caller gets the length needed and success.
  if (!data) {
    if (size) *size = need;
    return ERROR_SUCCESS;
  }
  if (!size) return ERROR_INVALID_PARAMETER;
  // A short buffer receives nothing, only the needed length. Text "abc" set by SetString takes 4
  // bytes with its terminator, so a size of 3 comes back as 4 with ERROR_MORE_DATA.
  if (*size < need) {
    *size = need;
    return ERROR_MORE_DATA;
  }
  if (need) std::memcpy(data, value.data.data(), need);
  *size = need;
  return ERROR_SUCCESS;
}

LONG SetValue(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size,
              NSIO_MNG*) {
  LONG error = ERROR_SUCCESS;
  MemoryRegistry::Key* k = KeyOf(key, true, &error);
  if (!k) return error;
  MemoryRegistry::Value& value = k->values[Lower(name ? name : "")];
  value.type = type;
  // Null data stores an empty value whatever size says.
  value.data.assign(data, data + (data ? size : 0));
  ++g_pServed->writes_;
  return ERROR_SUCCESS;
}

LONG DeleteValue(HKEY key, const char* name, NSIO_MNG*) {
  LONG error = ERROR_SUCCESS;
  MemoryRegistry::Key* k = KeyOf(key, true, &error);
  if (!k) return error;
  ++g_pServed->writes_;
  return k->values.erase(Lower(name ? name : "")) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

}  // namespace

// The functions fill the table by position, so their order must match the members of
// tagWINREG_FUNCTBL. The newest instance becomes the served one.
MemoryRegistry::MemoryRegistry()
    : table_{OpenKey, CloseKey, QueryValue, CreateKeyFn, SetValue, DeleteValue} {
  g_pServed = this;
}

MemoryRegistry::~MemoryRegistry() {
  // Leaves the pointer alone when a later instance has taken over.
  if (g_pServed == this) g_pServed = nullptr;
}

// Call this and the setters below on the served instance, because MakeKey adds to that one's keys.
// They need no handle and do not count in writes().
void MemoryRegistry::CreateKey(HKEY root, const std::string& path) {
  MakeKey(Join(RootPath(root), path.c_str()));
}

void MemoryRegistry::SetDword(HKEY root, const std::string& path, const std::string& name,
                              DWORD value) {
  std::vector<BYTE> bytes(4);
  std::memcpy(bytes.data(), &value, 4);
  std::string key = Join(RootPath(root), path.c_str());
  MakeKey(key);
  keys_[key].values[Lower(name)] = Value{REG_DWORD, bytes};
}

void MemoryRegistry::SetString(HKEY root, const std::string& path, const std::string& name,
                               const std::string& text) {
  std::string key = Join(RootPath(root), path.c_str());
  MakeKey(key);
  keys_[key].values[Lower(name)] = Value{REG_SZ, std::vector<BYTE>(text.begin(), text.end())};
  // The terminating zero is part of the stored data, so a query reports the length including it.
  keys_[key].values[Lower(name)].data.push_back(0);
}

void MemoryRegistry::SetBinary(HKEY root, const std::string& path, const std::string& name,
                               const std::vector<BYTE>& bytes) {
  std::string key = Join(RootPath(root), path.c_str());
  MakeKey(key);
  keys_[key].values[Lower(name)] = Value{REG_BINARY, bytes};
}

bool MemoryRegistry::HasKey(HKEY root, const std::string& path) const {
  return keys_.count(Join(RootPath(root), path.c_str())) != 0;
}

bool MemoryRegistry::HasValue(HKEY root, const std::string& path, const std::string& name) const {
  auto key = keys_.find(Join(RootPath(root), path.c_str()));
  return key != keys_.end() && key->second.values.count(Lower(name)) != 0;
}

long MemoryRegistry::Dword(HKEY root, const std::string& path, const std::string& name) const {
  auto key = keys_.find(Join(RootPath(root), path.c_str()));
  if (key == keys_.end()) return -12345;
  auto value = key->second.values.find(Lower(name));
  if (value == key->second.values.end() || value->second.type != REG_DWORD ||
      value->second.data.size() != 4) {
    return -12345;
  }
  DWORD number = 0;
  std::memcpy(&number, value->second.data.data(), 4);
  return static_cast<long>(number);
}

std::string MemoryRegistry::String(HKEY root, const std::string& path,
                                   const std::string& name) const {
  auto key = keys_.find(Join(RootPath(root), path.c_str()));
  if (key == keys_.end()) return "<none>";
  auto value = key->second.values.find(Lower(name));
  if (value == key->second.values.end() || value->second.type != REG_SZ) return "<none>";
  const std::vector<BYTE>& data = value->second.data;
  std::string text(data.begin(), data.end());
  // Text ends at the first zero, so the terminator is not returned; data without one is taken
  // whole.
  size_t end = text.find('\0');
  return end == std::string::npos ? text : text.substr(0, end);
}

// ---------------------------------------------------------------------------

SettingsBackend::SettingsBackend() {
  SetProfileStore(&profiles);
  SetRegistryStore(registry.table());
}

SettingsBackend::~SettingsBackend() {
  // The members are destroyed only after this body, so both stores are uninstalled while they
  // still exist.
  SetProfileStore(nullptr);
  SetRegistryStore(nullptr);
}

}  // namespace quibtest
