// In-memory stores behind the emulated profile and registry calls, for the
// tests of the settings model. The libraries install no store, so on this
// platform those calls read and write nothing; a test installs these to run
// the model over real texts and values and to see what it writes.
#ifndef QUIB_TESTS_SUPPORT_MEMORY_SETTINGS_H
#define QUIB_TESTS_SUPPORT_MEMORY_SETTINGS_H

#include <map>
#include <string>
#include <vector>

#include "common/win_type.h"
#include "platform/cm_functable.h"
#include "platform/profile_store.h"

namespace quibtest {

// Profile files by path: sections and keys in the order they were first
// written, names found without regard to ASCII case. Every change through
// the emulated calls is logged.
class MemoryProfileStore : public CProfileStore {
 public:
  // One change: a key set or removed, or a section removed or replaced
  // (key empty).
  struct Change {
    std::string file;
    std::string section;
    std::string key;
  };

  bool Exists(const char* file) override;
  bool Get(const char* file, const char* section, const char* key, std::string* text) override;
  bool Set(const char* file, const char* section, const char* key, const char* text) override;
  bool RemoveSection(const char* file, const char* section) override;
  bool ReplaceSection(const char* file, const char* section, const Entries& entries) override;

  // Fills a key without logging a change.
  void Put(const std::string& file, const std::string& section, const std::string& key,
           const std::string& text);
  // A profile file with the identity of this version ("QUIB20", "12.00").
  void PutValidProfile(const std::string& file);
  bool Has(const std::string& file, const std::string& section, const std::string& key) const;
  // The key's raw text; "" when missing.
  std::string Text(const std::string& file, const std::string& section,
                   const std::string& key) const;
  // The keys of a section in their order.
  std::vector<std::string> Keys(const std::string& file, const std::string& section) const;

  const std::vector<Change>& changes() const { return changes_; }
  void ClearChanges() { changes_.clear(); }

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  typedef std::vector<Section> File;

  File* FindFile(const std::string& file);
  const File* FindFile(const std::string& file) const;
  static Section* FindSection(File* file, const std::string& name);
  static const Section* FindSection(const File* file, const std::string& name);
  void Store(const std::string& file, const std::string& section, const std::string& key,
             const char* text);

  std::map<std::string, File> files_;  // by the path in lower case
  std::vector<Change> changes_;
};

// Registry keys under the predefined roots, as a registry table. Key paths
// and value names are found without regard to ASCII case; a key opened
// without KEY_SET_VALUE refuses writes. One instance is served at a time.
class MemoryRegistry {
 public:
  MemoryRegistry();
  ~MemoryRegistry();
  MemoryRegistry(const MemoryRegistry&) = delete;
  MemoryRegistry& operator=(const MemoryRegistry&) = delete;

  tagWINREG_FUNCTBL* table() { return &table_; }

  void SetDword(HKEY root, const std::string& path, const std::string& name, DWORD value);
  void SetString(HKEY root, const std::string& path, const std::string& name,
                 const std::string& text);
  void SetBinary(HKEY root, const std::string& path, const std::string& name,
                 const std::vector<BYTE>& bytes);
  void CreateKey(HKEY root, const std::string& path);
  bool HasKey(HKEY root, const std::string& path) const;
  bool HasValue(HKEY root, const std::string& path, const std::string& name) const;
  // The value as a 32-bit number; -12345 when missing or not 32-bit.
  long Dword(HKEY root, const std::string& path, const std::string& name) const;
  // The value as text; "<none>" when missing or not text.
  std::string String(HKEY root, const std::string& path, const std::string& name) const;
  // Keys opened and not closed.
  size_t OpenKeys() const { return handles_.size(); }
  // Values written or deleted through the table.
  int writes() const { return writes_; }

  struct Value {
    DWORD type = 0;
    std::vector<BYTE> data;
  };
  struct Key {
    std::map<std::string, Value> values;  // by the name in lower case
  };
  struct Handle {
    std::string path;
    bool writable = false;
  };

  // The served instance's state, for the table's functions.
  std::map<std::string, Key> keys_;  // by "root\path" in lower case
  std::map<ULONG_PTR, Handle> handles_;
  ULONG_PTR next_ = 0x1000;
  int writes_ = 0;

 private:
  tagWINREG_FUNCTBL table_;
};

// Both stores installed for the length of a test.
class SettingsBackend {
 public:
  SettingsBackend();
  ~SettingsBackend();
  SettingsBackend(const SettingsBackend&) = delete;
  SettingsBackend& operator=(const SettingsBackend&) = delete;

  MemoryProfileStore profiles;
  MemoryRegistry registry;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_MEMORY_SETTINGS_H
