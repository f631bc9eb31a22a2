// The store behind the emulated profile-file calls (GetPrivateProfileString,
// GetPrivateProfileInt, WritePrivateProfileString, WritePrivateProfileSection
// of win_api.h).
//
// The calls keep their Windows meaning (a missing key gives the default, a
// string read is cut to the buffer and answers the bytes copied, enclosing
// quotation marks are taken off, a write without a value removes the key, a
// section write replaces the whole section) and ask a store only for the raw
// texts of keys. Sections and keys are found without regard to ASCII case.
//
// No store is installed in the libraries: settings files of the Windows form
// have no place on this platform, so the calls read and write nothing and
// answer 0, and the settings model then gives its defaults. Tests install an
// in-memory store to run the settings model over real texts.
#ifndef QUIB_PLATFORM_PROFILE_STORE_H
#define QUIB_PLATFORM_PROFILE_STORE_H

#include <string>
#include <utility>
#include <vector>

class CProfileStore {
 public:
  typedef std::vector<std::pair<std::string, std::string>> Entries;

  virtual ~CProfileStore() = default;
  // Whether the file exists (has been written).
  virtual bool Exists(const char* file) = 0;
  // The text of the key; false when the file, section or key is missing.
  virtual bool Get(const char* file, const char* section, const char* key, std::string* text) = 0;
  // Sets the key (creating file and section); a null text removes the key.
  virtual bool Set(const char* file, const char* section, const char* key, const char* text) = 0;
  // Removes the section with its keys.
  virtual bool RemoveSection(const char* file, const char* section) = 0;
  // The section afterwards holds exactly these entries, in this order.
  virtual bool ReplaceSection(const char* file, const char* section, const Entries& entries) = 0;
};

// Installs the store of the process (null: none). Each library has its own.
// Only tests install one, before the code they test runs; it is read at each
// call and guarded by nothing else.
void SetProfileStore(CProfileStore* store);
CProfileStore* GetProfileStore();

// Whether a profile file exists: asked of the store when one is installed;
// else the file system through the emulated file calls, which know no file
// without the host's file manager.
bool ProfileFileExists(const char* path);

#endif  // QUIB_PLATFORM_PROFILE_STORE_H
