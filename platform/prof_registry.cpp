/*
 * Keeps two lists in the registry: the user's profiles, and the applications with a profile of
 * their own. Both store entries as numbered values ("Name0", "File0", and so on) with their count
 * in "Number"; the profile list also has "Active". CProfileRegistry wraps one open key, and the
 * free functions open one for each call, so the registry is the only state they share. Paths
 * inside the user's product folder are stored without that folder and joined to it again when
 * read. GetProfile first has SetupProfileList fill an empty list, then resolves the entry asked
 * for.
 */
#include "platform/prof_registry.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/folder.h"
#include "platform/profile_store.h"
#include "platform/windows.h"

// Holds the settings outside the lists: the "EnvConverted" flag and, for a moment, the probe value
// of IsUserProfileEnabledEx.
const char kQuibProductKey[] = "Software\\Morvane\\QUIB\\20.0";
// Used under two roots: the user's own list, and the machine's preset list that SetupProfileList
// copies from.
const char kQuibProfileKey[] = "Software\\Morvane\\QUIB\\20.0\\Profile";
const char kQuibAppProfKey[] = "Software\\Morvane\\QUIB\\20.0\\AppProf";

namespace {

// Section of a profile file that WriteProfileIdentity writes and IsValidProfile checks; the two
// must keep using the same keys and version.
const char kIdentitySection[] = "環境";
const char kLocalProfileName[] = "quib20wl.aen";
// File name of the active profile when the user's registry key cannot be opened at all.
const char kUserProfileName[] = "quib20w.aen";
// Nickname answered for entry 0 when it has no readable name; the same text as the first built-in
// profile's name.
const char kFirstProfileName[] = "標準設定";
// Counted in bytes, not characters, because the precision of %s counts bytes.
constexpr size_t kPresetNameSize = 30;

struct ProfileEntry {
  const char* name;
  const char* file;
};

// The list a user starts with when the machine has no preset list.
const ProfileEntry kDefaultProfiles[] = {
    {"標準設定", "Quib20w.aen"},
    {"メールソフト用入力設定", "Quib20it.aen"},
    {"MS-IME設定", "Qbk20ms.aen"},
    {"MS-IME メールソフト用入力設定", "Qbk20msi.aen"},
    {"Excel用入力設定", "Qb20xl.aen"},
    {"Word用入力設定", "Qb20wd.aen"},
    {"MS-IME Excel用入力設定", "Qb20msxl.aen"},
    {"MS-IME Word用入力設定", "Qb20mswd.aen"},
};

// In such a process the list yields no paths: SetupProfileList does nothing, a resolving GetFile
// answers an empty path and SetFile stores an empty text.
bool Is16bitProcess() { return Is16bitApp() != 0; }

// Builds the name of a numbered value: "File" and 3 give "File3".
void ValueName(char* out, size_t size, const char* text, unsigned long index) {
  std::snprintf(out, size, "%s%lu", text, index);
}

// A string value into out (size bytes), always terminated; false when it is
// missing or does not fit.
bool QueryString(HKEY key, const char* name, char* out, unsigned long size) {
  if (!key || !out || size == 0) return false;
  // Goes in as the room in the buffer and comes back as the number of bytes stored.
  DWORD bytes = static_cast<DWORD>(size);
  DWORD type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &bytes, nullptr,
                       nullptr) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    // Clears whatever a failed read or a value of another type may have left, so the caller sees
    // an empty text.
    out[0] = 0;
    return false;
  }
  // A stored text may lack its terminator; one that fills the buffer
  // without one did not fit.
  if (bytes == 0 || std::memchr(out, 0, bytes) == nullptr) {
    if (bytes >= size) {
      out[0] = 0;
      return false;
    }
    out[bytes] = 0;
  }
  return true;
}

// A value of another type or length counts as missing, so a "Number" stored as text makes GetCount
// answer 0. The output may be used only after true.
bool QueryDword(HKEY key, const char* name, DWORD* value) {
  if (!key) return false;
  DWORD type = 0;
  DWORD bytes = sizeof *value;
  return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes,
                          nullptr, nullptr) == ERROR_SUCCESS &&
         type == REG_DWORD && bytes == sizeof *value;
}

// The text must not be null; SetInfo checks that before calling.
bool SetString(HKEY key, const char* name, const char* text) {
  if (!key) return false;
  // The extra byte stores the terminator along with the text.
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>(std::strlen(text) + 1), nullptr,
                       nullptr) == ERROR_SUCCESS;
}

bool SetDword(HKEY key, const char* name, DWORD value) {
  if (!key) return false;
  return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value,
                       nullptr, nullptr) == ERROR_SUCCESS;
}

// Cuts the text to size - 1 bytes and terminates it. Callers that must not hand out a shortened
// path compare its length with the size first.
void CopyCut(char* out, unsigned long size, const char* text) {
  if (!out || size == 0) return;
  std::snprintf(out, size, "%s", text);
}

// The user's product folder ("...\Morvane\Quib20"); empty when unknown.
void UserProductFolder(char* folder) {
  if (!GetUserDataFolder(folder, 0)) folder[0] = 0;
}

// A path that cannot be joined onto a folder: a drive or network path. A
// value stored that way is the path itself.
bool IsFullPath(const char* value) { return !IsFileName(value); }

// Makes a new profile file with the identity of this version.
void WriteProfileIdentity(const char* path) {
  // IsValidProfile later needs the first four letters of "IDCode" and exactly this "Version"; it
  // does not look at "Revision".
  WritePrivateProfileString(kIdentitySection, "IDCode", "QUIB20", path);
  WritePrivateProfileString(kIdentitySection, "Version", "12.00", path);
  WritePrivateProfileString(kIdentitySection, "Revision", "1.00", path);
}

void CopyDefaultFile(const char* file) {
  char source[PROFILE_PATH_SIZE] = {};
  char target[PROFILE_PATH_SIZE] = {};
  // The join extends the folder buffer in place, so each buffer ends up holding the complete file
  // path.
  if (!GetQuibFolder(source) || !JoinFolderPath(source, sizeof source, file)) return;
  if (!GetUserDataFolder(target, 1) || !JoinFolderPath(target, sizeof target, file)) return;
  // TRUE makes the copy fail when the target exists, so a file the user already has is kept. The
  // result is ignored: the list entry stands even when nothing was copied.
  CopyFile(source, target, TRUE);
}

// The index of the application's entry in the list, or -1.
long FindApplication(CProfileRegistry& list, const char* application) {
  if (!application) return -1;
  const unsigned long count = list.GetCount();
  for (unsigned long i = 0; i < count; ++i) {
    char name[PROFILE_PATH_SIZE];
    // The comparison ignores ASCII case. An entry whose name cannot be read is passed over and
    // does not end the search.
    if (list.GetName(i, name, sizeof name) && strcasecmp(name, application) == 0) {
      return static_cast<long>(i);
    }
  }
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// CProfileRegistry

CProfileRegistry::CProfileRegistry(HKEY root, const char* path) {
  // Outside protected mode the key is created or opened for writing first, and read-only opening
  // is the fallback. In protected mode an existing key is opened read-only, and creation is tried
  // only when that fails. An open object can therefore still refuse writes, so a setter's result
  // matters.
  const bool protectedMode = GetMlUserCPPProtectedMode() != 0;
  if (!protectedMode &&
      RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                     &m_hKey, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
    return;
  }
  // Reset after each failed attempt, because the destructor closes any handle that is not null.
  m_hKey = nullptr;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &m_hKey, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
    return;
  }
  m_hKey = nullptr;
  if (protectedMode &&
      RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                     &m_hKey, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
    return;
  }
  m_hKey = nullptr;
}

CProfileRegistry::CProfileRegistry(HKEY root, const char* path, int readOnly) {
  // Opens without creating, so looking at a list that does not exist leaves no empty key behind.
  if (readOnly) {
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &m_hKey, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      m_hKey = nullptr;
    }
    return;
  }
  CProfileRegistry made(root, path);
}

CProfileRegistry::~CProfileRegistry() {
  if (m_hKey) RegCloseKey(m_hKey, nullptr, nullptr);
}

// A missing count, or a key that did not open, reads as an empty list.
unsigned long CProfileRegistry::GetCount() {
  DWORD value = 0;
  return QueryDword(m_hKey, "Number", &value) ? value : 0;
}

int CProfileRegistry::SetCount(unsigned long count) {
  return SetDword(m_hKey, "Number", static_cast<DWORD>(count)) ? 1 : 0;
}

long CProfileRegistry::GetActive() {
  DWORD value = 0;
  // Going through LONG keeps the sign where long has 64 bits: a stored 0xFFFFFFFF reads as -1, not
  // 4294967295.
  return QueryDword(m_hKey, "Active", &value) ? static_cast<long>(static_cast<LONG>(value)) : -1;
}

// Does not compare the index with the count; GetProfile puts an index outside the list right when
// it next reads it.
int CProfileRegistry::SetActive(unsigned long index) {
  return SetDword(m_hKey, "Active", static_cast<DWORD>(index)) ? 1 : 0;
}

int CProfileRegistry::GetName(unsigned long index, char* out, unsigned long size) {
  return GetInfo(index, "Name", out, size);
}

int CProfileRegistry::SetName(unsigned long index, const char* name) {
  return SetInfo(index, "Name", name);
}

// The buffer must hold PROFILE_PATH_SIZE bytes. A result of 1 means that the entry has a value,
// not that a path was made: out is empty in a 16-bit process, when the folder is unknown or when
// the join fails.
int CProfileRegistry::GetFile(unsigned long index, char* out, int resolve) {
  if (!out) return 0;
  char value[PROFILE_PATH_SIZE];
  // Returns before out is touched, so callers clear their buffer beforehand.
  if (!GetInfo(index, "File", value, sizeof value)) return 0;
  out[0] = 0;
  if (!resolve) {
    // The stored text as it stands, which is what copying an entry from one place to another
    // needs.
    CopyCut(out, PROFILE_PATH_SIZE, value);
    return 1;
  }
  if (Is16bitProcess()) return 1;
  // A value stored as a full path names a file of its own; joined onto
  // the folder it would be no path at all.
  if (IsFullPath(value) && std::strchr(value, '\\')) {
    CopyCut(out, PROFILE_PATH_SIZE, value);
    return 1;
  }
  char path[PROFILE_PATH_SIZE];
  UserProductFolder(path);
  if (!path[0]) return 1;
  if (JoinFolderPath(path, sizeof path, value)) CopyCut(out, PROFILE_PATH_SIZE, path);
  return 1;
}

int CProfileRegistry::SetFile(unsigned long index, const char* path, int relative) {
  if (!path) return 0;
  const char* stored = path;
  char folder[PROFILE_PATH_SIZE];
  if (Is16bitProcess()) {
    stored = "";
  } else if (relative) {
    UserProductFolder(folder);
    if (folder[0] && JoinFolderPath(folder, sizeof folder, "")) {
      const size_t n = std::strlen(folder);
      if (strncasecmp(path, folder, n) == 0) stored = path + n;
    }
  }
  return SetInfo(index, "File", stored);
}

int CProfileRegistry::DeleteFile(unsigned long index) {
  if (!m_hKey) return 0;
  char name[32];
  ValueName(name, sizeof name, "File", index);
  // The file value decides the result: if it cannot be removed, the name is left alone too.
  if (RegDeleteValue(m_hKey, name, nullptr, nullptr) != ERROR_SUCCESS) return 0;
  ValueName(name, sizeof name, "Name", index);
  // The result is ignored, since an entry added by AddProfileToList has no name until one is set.
  RegDeleteValue(m_hKey, name, nullptr, nullptr);
  return 1;
}

// Common reader for names, files and further texts: index 2 with "Name" reads "Name2". It fails
// rather than cuts when the value does not fit.
int CProfileRegistry::GetInfo(unsigned long index, const char* text, char* out,
                              unsigned long size) {
  if (!text) return 0;
  char name[PROFILE_PATH_SIZE];
  ValueName(name, sizeof name, text, index);
  return QueryString(m_hKey, name, out, size) ? 1 : 0;
}

int CProfileRegistry::SetInfo(unsigned long index, const char* text, const char* value) {
  // An empty value is allowed and stored; only null is refused.
  if (!text || !value) return 0;
  char name[PROFILE_PATH_SIZE];
  ValueName(name, sizeof name, text, index);
  return SetString(m_hKey, name, value) ? 1 : 0;
}

int CProfileRegistry::DeleteInfo(unsigned long index, const char* text) {
  if (!m_hKey || !text) return 0;
  char name[PROFILE_PATH_SIZE];
  ValueName(name, sizeof name, text, index);
  return RegDeleteValue(m_hKey, name, nullptr, nullptr) == ERROR_SUCCESS ? 1 : 0;
}

int CProfileRegistry::IsConverted() {
  DWORD value = 0;
  // Answers the stored number itself, so a caller should test for nonzero rather than for 1.
  return QueryDword(m_hKey, "EnvConverted", &value) ? static_cast<int>(value) : 0;
}

int CProfileRegistry::SetConverted(int converted) {
  return SetDword(m_hKey, "EnvConverted", static_cast<DWORD>(converted)) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The user's profile list

int SetupProfileList(int copyFiles) {
  if (Is16bitProcess()) return 0;
  CProfileRegistry user(HKEY_CURRENT_USER, kQuibProfileKey);
  // A list that already has entries is never overwritten, which makes repeated calls harmless.
  if (user.GetCount() > 0) return 1;

  CProfileRegistry machine(HKEY_LOCAL_MACHINE, kQuibProfileKey, 1);
  const unsigned long preset = machine.GetCount();
  // Without a machine preset the eight built-in entries are used.
  const unsigned long count =
      preset > 0 ? preset : sizeof kDefaultProfiles / sizeof *kDefaultProfiles;
  unsigned long active = 0;
  if (preset > 0) {
    long machineActive = machine.GetActive();
    // An active index outside the preset falls back to entry 0: with three presets, a stored 5 or
    // a missing value gives 0.
    if (machineActive >= 0 && static_cast<unsigned long>(machineActive) < preset) {
      active = static_cast<unsigned long>(machineActive);
    }
  }
  for (unsigned long i = 0; i < count; ++i) {
    char name[kPresetNameSize + 1] = {};
    char file[PROFILE_PATH_SIZE] = {};
    if (preset > 0) {
      char fullName[PROFILE_PATH_SIZE];
      if (machine.GetName(i, fullName, sizeof fullName)) {
        std::snprintf(name, sizeof name, "%.*s", static_cast<int>(kPresetNameSize), fullName);
      }
      // Read unresolved, so a bare file name stays one and can later be joined to this user's
      // folder.
      machine.GetFile(i, file, 0);
    } else {
      CopyCut(name, sizeof name, kDefaultProfiles[i].name);
      CopyCut(file, sizeof file, kDefaultProfiles[i].file);
    }
    // An entry without a readable name is written with an empty one, so the indices stay the same
    // as in the machine's list.
    user.SetName(i, name);
    user.SetFile(i, file, 1);
    if (copyFiles && file[0]) CopyDefaultFile(file);
  }
  // The count is written after the entries. A setup broken off halfway still looks empty and runs
  // again at the next call.
  user.SetCount(count);
  user.SetActive(active);
  // Reads the count back, so a key that cannot be written answers 0.
  return user.GetCount() > 0 ? 1 : 0;
}

int SetupProfileList() { return SetupProfileList(1); }

int GetProfile(unsigned long index, char* out, unsigned long size, int copyFiles) {
  SetupProfileList(copyFiles);
  // Cleared before anything can fail. Later paths may return 1 without filling it, so callers look
  // at the text as well as the result.
  if (out && size > 0) out[0] = 0;
  CProfileRegistry user(HKEY_CURRENT_USER, kQuibProfileKey);
  const bool active = index == static_cast<unsigned long>(PROFILE_ACTIVE);
  if (!user.IsOpen()) {
    // Without the registry only the active profile has an answer, made from the fixed file name; a
    // numbered entry answers 0.
    if (!active) return 0;
    char path[PROFILE_PATH_SIZE];
    UserProductFolder(path);
    if (path[0] && JoinFolderPath(path, sizeof path, kUserProfileName)) CopyCut(out, size, path);
    return 1;
  }
  const unsigned long count = user.GetCount();
  long current = user.GetActive();
  // Repairs a missing or outdated active index and writes it back: with three entries a stored 5
  // becomes 0. This happens even when another entry was asked for.
  if (current < 0 || static_cast<unsigned long>(current) >= count) {
    current = 0;
    user.SetActive(0);
  }
  char path[PROFILE_PATH_SIZE] = {};
  user.GetFile(active ? static_cast<unsigned long>(current) : index, path, 1);
  // A path that does not fit is not cut: out stays empty while the result is still 1.
  if (out && std::strlen(path) < size) CopyCut(out, size, path);
  return 1;
}

int GetProfile(unsigned long index, char* out, unsigned long size) {
  return GetProfile(index, out, size, 1);
}

// Does not set the list up, so it answers 0 until GetProfile or SetupProfileList has run for this
// user.
unsigned long GetProfileNum() {
  CProfileRegistry user(HKEY_CURRENT_USER, kQuibProfileKey);
  return user.GetCount();
}

long SearchProfile(const char* path) {
  if (!path) return -1;
  CProfileRegistry user(HKEY_CURRENT_USER, kQuibProfileKey);
  const unsigned long count = user.GetCount();
  for (unsigned long i = 0; i < count; ++i) {
    char file[PROFILE_PATH_SIZE] = {};
    // Compares resolved paths without regard to ASCII case, so the argument must be the full path
    // even for an entry stored as a bare file name. The first match wins.
    if (user.GetFile(i, file, 1) && strcasecmp(file, path) == 0) return static_cast<long>(i);
  }
  return -1;
}

int SetProfileNickname(const char* path, const char* name) {
  long index = SearchProfile(path);
  if (index < 0) return 0;
  CProfileRegistry user(HKEY_CURRENT_USER, kQuibProfileKey);
  return user.SetName(static_cast<unsigned long>(index), name);
}

int GetProfileNickname(const char* path, char* out, unsigned long size) {
  long index = SearchProfile(path);
  if (index < 0) return 0;
  CProfileRegistry user(HKEY_CURRENT_USER, kQuibProfileKey);
  if (user.GetName(static_cast<unsigned long>(index), out, size)) return 1;
  // Only entry 0 has a substitute name; any other entry without a readable one answers 0.
  if (index == 0 && out && std::strlen(kFirstProfileName) < size) {
    CopyCut(out, size, kFirstProfileName);
    return 1;
  }
  return 0;
}

int AddProfileToList(const char* path) {
  // A path already in the list also answers 0, so a caller that accepts this must search first, as
  // SetUserProfile does.
  if (!path || SearchProfile(path) >= 0) return 0;
  CProfileRegistry user(HKEY_CURRENT_USER, kQuibProfileKey);
  if (!user.IsOpen()) return 0;
  const unsigned long count = user.GetCount();
  // Written just past the end before the count grows; if this fails, the list is unchanged.
  if (!user.SetFile(count, path, 1)) return 0;
  return user.SetCount(count + 1);
}

int DeleteProfileFromList(const char* path) {
  long found = SearchProfile(path);
  CProfileRegistry user(HKEY_CURRENT_USER, kQuibProfileKey);
  const unsigned long count = user.GetCount();
  // Entry 0 cannot be deleted: it is the one that takes over when the active entry goes.
  if (count <= 1 || found <= 0) return 0;
  const unsigned long freed = static_cast<unsigned long>(found);
  const unsigned long last = count - 1;
  // The last entry moves into the gap so that the numbers stay continuous. Deleting entry 1 of
  // four puts entry 3 in its place; entries 0 and 2 keep their numbers.
  if (freed != last) {
    char name[PROFILE_PATH_SIZE] = {};
    char file[PROFILE_PATH_SIZE] = {};
    // Read and written without resolving, so the stored text moves unchanged.
    user.GetFile(last, file, 0);
    user.SetFile(freed, file, 0);
    if (user.GetName(last, name, sizeof name)) {
      user.SetName(freed, name);
    } else {
      // The moved entry has no name: the freed index must not keep the
      // deleted entry's one.
      user.DeleteInfo(freed, "Name");
    }
  }
  user.DeleteFile(last);
  user.SetCount(last);
  const long active = user.GetActive();
  // This test must come first. If the deleted entry was both active and last, the second branch
  // would make the deleted index active again.
  if (active == found) {
    user.SetActive(0);
  } else if (active >= 0 && static_cast<unsigned long>(active) == last) {
    // The active entry was the one moved, so its index follows it into the gap.
    user.SetActive(freed);
  }
  return 1;
}

int SetUserProfile(const char* path) {
  if (!path) return 0;
  long index = SearchProfile(path);
  if (index < 0) {
    if (!AddProfileToList(path)) return 0;
    // Searches again instead of assuming the new index, which also confirms that the stored path
    // resolves to the one given.
    index = SearchProfile(path);
    if (index < 0) return 0;
  }
  CProfileRegistry user(HKEY_CURRENT_USER, kQuibProfileKey);
  return user.SetActive(static_cast<unsigned long>(index));
}

int SetActiveProfile(const char* path) { return SetUserProfile(path); }

int GetUserProfile(char* out, int create) {
  if (!out) return 0;
  GetProfile(static_cast<unsigned long>(PROFILE_ACTIVE), out, PROFILE_PATH_SIZE);
  // GetProfile can answer 1 without a path, so the text is tested and not its result.
  if (!out[0]) return 0;
  // The identity is written only when the file does not exist; an existing profile is left as it
  // is.
  if (create && !ProfileFileExists(out)) WriteProfileIdentity(out);
  return 1;
}

int GetActiveProfile(char* out, unsigned long size) {
  char path[PROFILE_PATH_SIZE] = {};
  GetProfile(static_cast<unsigned long>(PROFILE_ACTIVE), path, sizeof path);
  // Fails when the path does not fit, but an empty path counts as success if size is at least 1.
  if (!out || std::strlen(path) >= size) return 0;
  CopyCut(out, size, path);
  return 1;
}

int SetDefaultProfilePath(const char* path) {
  if (!path || !IsUserProfileEnabledEx()) return 0;
  CProfileRegistry user(HKEY_CURRENT_USER, kQuibProfileKey);
  // Replaces the file of entry 0 and changes neither the count nor the active index.
  return user.SetFile(0, path, 1);
}

int GetLocalProfile(char* out, int create) {
  if (!out) return 0;
  out[0] = 0;
  char path[PROFILE_PATH_SIZE];
  if (!GetLocalDataFolder(path, 0)) return 0;
  // Must come before the join, which turns the folder in this buffer into a file path.
  if (create) CreateFolderPath(path);
  if (!JoinFolderPath(path, sizeof path, kLocalProfileName)) return 0;
  CopyCut(out, PROFILE_PATH_SIZE, path);
  if (create && !ProfileFileExists(out)) WriteProfileIdentity(out);
  return 1;
}

int IsValidProfile(const char* path) {
  if (!path || !*path) return 0;
  char id[8] = {};
  char version[6] = {};
  // A missing file or key gives the empty default, so the check fails. Only the first four letters
  // of the code count, while the version must match whole.
  GetPrivateProfileString(kIdentitySection, "IDCode", "", id, sizeof id, path);
  GetPrivateProfileString(kIdentitySection, "Version", "", version, sizeof version, path);
  return std::strncmp(id, "QUIB", 4) == 0 && std::strcmp(version, "12.00") == 0;
}

int SetEnvConverted(int converted) {
  CProfileRegistry product(HKEY_CURRENT_USER, kQuibProductKey);
  return product.SetConverted(converted);
}

int IsEnvConverted() {
  CProfileRegistry product(HKEY_CURRENT_USER, kQuibProductKey);
  return product.IsConverted();
}

int IsUserProfileEnabledEx() {
  // A negative answer skips the probe and counts as enabled.
  if (IsRunOnNT() < 0) return 1;
  char user[PROFILE_PATH_SIZE] = {};
  DWORD size = sizeof user;
  if (!GetUserNameA(user, &size)) return 0;
  user[sizeof user - 1] = 0;
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, kQuibProductKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                     KEY_ALL_ACCESS, nullptr, &key, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  // Tests whether the current user's key and the key under HKEY_USERS with the user's name are the
  // same: a value written through the first must be readable through the second. The tick count
  // changes between runs, so an old leftover would hardly match.
  const DWORD stored = GetTickCount();
  SetDword(key, "ProbeValue", stored);
  // Twice the usual size, since a user name of nearly PROFILE_PATH_SIZE is followed by the whole
  // key path.
  char path[PROFILE_PATH_SIZE * 2];
  std::snprintf(path, sizeof path, "%s\\%s", user, kQuibProductKey);
  DWORD read = ~stored;
  bool same = false;
  HKEY all = nullptr;
  if (RegOpenKeyExA(HKEY_USERS, path, 0, KEY_READ, &all, nullptr, nullptr, nullptr) ==
      ERROR_SUCCESS) {
    same = QueryDword(all, "ProbeValue", &read) && read == stored;
    RegCloseKey(all, nullptr, nullptr);
  }
  // Removes the probe value whatever the outcome; the product key stays, even if this call created
  // it.
  RegDeleteValue(key, "ProbeValue", nullptr, nullptr);
  RegCloseKey(key, nullptr, nullptr);
  return same ? 1 : 0;
}

int SetPrivateSetting(int, char*) { return 1; }

int GetDefaultProfile(char*, unsigned long) { return 0; }

// ---------------------------------------------------------------------------
// Application profiles

int GetAppProfile(const char* application, char* out, unsigned long size, unsigned int*) {
  CProfileRegistry list(HKEY_CURRENT_USER, kQuibAppProfKey, 1);
  long index = FindApplication(list, application);
  if (index < 0) return 0;
  char path[PROFILE_PATH_SIZE] = {};
  if (!list.GetFile(static_cast<unsigned long>(index), path, 1)) return 0;
  // A path that does not fit is refused, not cut, so out is written only on success.
  if (!out || std::strlen(path) >= size) return 0;
  CopyCut(out, size, path);
  return 1;
}

int SetAppProfile(const char* application, const char* path, unsigned int) {
  if (!application || !path) return 0;
  CProfileRegistry list(HKEY_CURRENT_USER, kQuibAppProfKey);
  if (!list.IsOpen()) return 0;
  long index = FindApplication(list, application);
  // A known application only gets a new file; its name, its index and the count stay.
  if (index >= 0) return list.SetFile(static_cast<unsigned long>(index), path, 1);
  const unsigned long count = list.GetCount();
  list.SetName(count, application);
  list.SetFile(count, path, 1);
  // Raised after the name and file are in place, because FindApplication looks only at entries
  // below the count.
  list.SetCount(count + 1);
  return 1;
}

unsigned long GetAppProfNum() {
  CProfileRegistry list(HKEY_CURRENT_USER, kQuibAppProfKey, 1);
  return list.GetCount();
}

int GetAppProfileFile(int index, char* out) {
  if (!out) return 0;
  out[0] = 0;
  // A negative index would turn into a huge number in the conversion below.
  if (index < 0) return 0;
  CProfileRegistry list(HKEY_CURRENT_USER, kQuibAppProfKey, 1);
  return list.GetFile(static_cast<unsigned long>(index), out, 1);
}

int SetAppProfileFile(int index, const char* path) {
  if (index < 0) return 0;
  CProfileRegistry list(HKEY_CURRENT_USER, kQuibAppProfKey);
  // Neither compares the index with the count nor raises it; SetAppProfile is the call that adds
  // entries.
  return list.SetFile(static_cast<unsigned long>(index), path, 1);
}

int GetRegisteredApplicationName(unsigned long index, char* out, unsigned long size) {
  CProfileRegistry list(HKEY_CURRENT_USER, kQuibAppProfKey, 1);
  return list.GetName(index, out, size);
}

int GetApplicationInfo(const char* application, const char* text, char* out, unsigned long size) {
  CProfileRegistry list(HKEY_CURRENT_USER, kQuibAppProfKey, 1);
  long index = FindApplication(list, application);
  if (index < 0) return 0;
  // With "File" this gives the stored text, possibly a bare file name, where GetAppProfileFile
  // gives the resolved path.
  return list.GetInfo(static_cast<unsigned long>(index), text, out, size);
}

int SetApplicationInfo(const char* application, const char* text, const char* value) {
  CProfileRegistry list(HKEY_CURRENT_USER, kQuibAppProfKey);
  long index = FindApplication(list, application);
  if (index < 0) return 0;
  // Works only for an application already listed, and the text picks the value: "Name" would
  // rename the entry that was just found.
  return list.SetInfo(static_cast<unsigned long>(index), text, value);
}

int IsEnableAppProf() {
  CProfileRegistry list(HKEY_CURRENT_USER, kQuibAppProfKey, 1);
  return list.GetCount() != 0 ? 1 : 0;
}

int SetupAppProfileList() { return 0; }

// A fixed answer, as SetAppProfEnabled keeps nothing. IsEnableAppProf is the call that depends on
// the list, answering 1 when it has entries.
int IsAppProfEnabled() { return 1; }

int IsAppProfileModified(int) { return 1; }

void SetAppProfEnabled(int) {}
