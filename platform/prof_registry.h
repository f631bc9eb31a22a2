// The lists of profiles in the registry and the profile files they name.
//
// A user may keep several profiles (settings files) and tie one to an
// application. The user's profile list, with its active entry, and the
// application-profile list are numbered lists of names and file paths under
// one key each, below the product key; CProfileRegistry reads and writes
// such a list. File values are stored relative to the user's product folder
// when they lie inside it.
//
// Both libraries carry this module. Every registry and file call is one of
// the Win32 layer, the registry calls without a registry table: on this
// platform no key opens, so every list is empty and the functions take the
// fallbacks they document.
#ifndef QUIB_PLATFORM_PROF_REGISTRY_H
#define QUIB_PLATFORM_PROF_REGISTRY_H

#include "common/win_type.h"

extern const char kQuibProductKey[];  // "Software\Morvane\QUIB\20.0"
extern const char kQuibProfileKey[];  // the user's profile list (and the machine's preset)
extern const char kQuibAppProfKey[];  // the application-profile list

enum {
  PROFILE_PATH_SIZE = 260,
  // The list index that stands for the active entry.
  PROFILE_ACTIVE = -1,
};

// A numbered list under one key: "Number", "Active" and, per index i from
// 0, "Name<i>", "File<i>" and further "<text><i>" strings.
class CProfileRegistry {
 public:
  // Opens the key for reading and writing, creating it (not in the
  // protected mode); else for reading only; in the protected mode, when
  // that fails too, tries once more to create it. Not open when all fail.
  CProfileRegistry(HKEY root, const char* path);
  // With readOnly non-zero opens the key for reading only; with 0 makes
  // sure the key exists and keeps it closed.
  CProfileRegistry(HKEY root, const char* path, int readOnly);
  ~CProfileRegistry();
  CProfileRegistry(const CProfileRegistry&) = delete;
  CProfileRegistry& operator=(const CProfileRegistry&) = delete;

  bool IsOpen() const { return m_hKey != nullptr; }

  // "Number": 0 when absent or without a key.
  unsigned long GetCount();
  int SetCount(unsigned long count);
  // "Active": -1 when absent or without a key.
  long GetActive();
  int SetActive(unsigned long index);
  int GetName(unsigned long index, char* out, unsigned long size);
  int SetName(unsigned long index, const char* name);
  // The file of an entry into out (260 bytes): as stored, or with resolve
  // as a full path in the user's product folder (a value stored as a full
  // path stays itself). 1 when the value exists.
  int GetFile(unsigned long index, char* out, int resolve);
  // Stores a file; with relative, a path inside the user's product folder
  // loses that folder.
  int SetFile(unsigned long index, const char* path, int relative);
  // Removes "File<i>" and, when that went, "Name<i>"; 1 when the file went.
  int DeleteFile(unsigned long index);
  int GetInfo(unsigned long index, const char* text, char* out, unsigned long size);
  int SetInfo(unsigned long index, const char* text, const char* value);
  int DeleteInfo(unsigned long index, const char* text);
  // "EnvConverted" of this key (0 when absent).
  int IsConverted();
  int SetConverted(int converted);

 private:
  HKEY m_hKey = nullptr;
};

// The user's profile list.
int SetupProfileList(int copyFiles);
int SetupProfileList();
// The full path of entry index, or of the active entry for PROFILE_ACTIVE,
// copied when shorter than size; 1 also for an entry without a file.
int GetProfile(unsigned long index, char* out, unsigned long size, int copyFiles);
int GetProfile(unsigned long index, char* out, unsigned long size);
unsigned long GetProfileNum();
// The index of the entry whose full path equals path ignoring case, or -1.
long SearchProfile(const char* path);
int SetProfileNickname(const char* path, const char* name);
int GetProfileNickname(const char* path, char* out, unsigned long size);
int AddProfileToList(const char* path);
// Refused for entry 0, an unlisted path, or a list of one entry; the last
// entry moves into the freed index.
int DeleteProfileFromList(const char* path);
int SetUserProfile(const char* path);
int SetActiveProfile(const char* path);
// The active profile's full path (260 bytes); with create a missing file
// is made with its identity keys.
int GetUserProfile(char* out, int create);
int GetActiveProfile(char* out, unsigned long size);
int SetDefaultProfilePath(const char* path);
// "quib20wl.aen" in the product folder of the local application-data
// folder; with create the folders and the file are made when missing. 0
// when the folder is not found.
int GetLocalProfile(char* out, int create);
// 1 when the profile has this version's identity.
int IsValidProfile(const char* path);
int SetEnvConverted(int converted);
int IsEnvConverted();
int IsUserProfileEnabledEx();
int SetPrivateSetting(int, char*);
int GetDefaultProfile(char*, unsigned long);

// The application-profile list.
int GetAppProfile(const char* application, char* out, unsigned long size, unsigned int* flags);
int SetAppProfile(const char* application, const char* path, unsigned int flags);
unsigned long GetAppProfNum();
int GetAppProfileFile(int index, char* out);
int SetAppProfileFile(int index, const char* path);
int GetRegisteredApplicationName(unsigned long index, char* out, unsigned long size);
int GetApplicationInfo(const char* application, const char* text, char* out, unsigned long size);
int SetApplicationInfo(const char* application, const char* text, const char* value);
int IsEnableAppProf();
int SetupAppProfileList();
int IsAppProfEnabled();
int IsAppProfileModified(int);
void SetAppProfEnabled(int);

#endif  // QUIB_PLATFORM_PROF_REGISTRY_H
