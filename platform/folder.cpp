/*
 * Locates the user's data folders and the installed program folders, and creates directories on
 * the way. The user-folder getters go through GetSpDataFolderPath, which takes a base folder from
 * memory or from GetSpecialFolderByMode, appends a subfolder and creates it on request. A folder
 * mode, loaded on first use unless set before, picks the source of the base folder; when that
 * source yields nothing the mode drops to 0 and the shell is asked. Lookups therefore also update
 * the shared mode and the remembered folders. Installed folders come straight from the setup keys
 * in the registry and ignore the mode.
 */
#include "platform/folder.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/windows.h"

namespace {

// Process-wide state of the module. It is written by the process start-up
// and the settings model before any request runs and only read afterwards,
// so it takes no lock.
int g_nProtectedMode = 0;
// Nonzero makes GetSpDataFolderPath fail at once with an empty path.
int g_n16bitApp = 0;
// Nonzero lets GetSpDataFolderPath reuse a remembered base folder instead of looking it up again.
int g_nUserShared = 0;
char g_szAppData[FOLDER_PATH_SIZE] = "";
char g_szLocalAppData[FOLDER_PATH_SIZE] = "";
int g_nFolderMode = 0;
// Kept apart from the mode itself, because 0 is a mode in its own right: no source of its own,
// straight to the shell.
bool g_bFolderModeKnown = false;
// Nonzero makes LoadFolderModeFromReg answer 1 without reading the registry.
int g_nFolderModeForce = 0;
int g_nFolderModeDefaultForceReg = 0;
int g_nFolderModeIsDefault = 0;
// 0 means not yet queried; otherwise the major version times 256 plus the minor.
int g_nWinVersion = 0;
// Set once shfolder.dll has been tried, so a null entry point below then means that it is
// unavailable.
bool g_bShFolderLooked = false;
typedef HRESULT (*SHGetFolderPathAFn)(HWND, int, HANDLE, DWORD, char*);
SHGetFolderPathAFn g_pSHGetFolderPathA = nullptr;

const char kProductKey[] = "Software\\Morvane\\QUIB\\20.0";
const char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kQuibSetupKey[] = "Software\\Morvane\\Quib\\SETUP\\Folder";
const char kCommonSetupKey[] = "Software\\Morvane\\Common\\SETUP\\Folder";
const char kCommonUserFlagKey[] = "Software\\Morvane\\Common\\UserCstFlag";
const char kProductFolder[] = "Morvane\\Quib20";
const char kCommonDicFolder[] = "Morvane\\QUIB\\DIC";
const char kCommonDrtFolder[] = "Morvane\\QUIB\\DRT";
// Highest mode FolderOfMode knows; a larger value in the registry is refused on loading.
constexpr int kMaxFolderMode = 5;

// The workstation-user query of the network library (level 1).
struct WkstaUserInfo1 {
  WCHAR* username;
  WCHAR* logonDomain;
  WCHAR* otherDomains;
  WCHAR* logonServer;
};
typedef DWORD (*NetWkstaUserGetInfoFn)(WCHAR* server, DWORD level, BYTE** buffer);
typedef DWORD (*NetApiBufferFreeFn)(void* buffer);

// The shell's known-folder query and the identifier of the low-integrity
// local application-data folder.
struct KnownFolderId {
  DWORD data1;
  WORD data2;
  WORD data3;
  BYTE data4[8];
};
constexpr KnownFolderId kFolderIdLocalAppDataLow = {
    0xA520A1A4, 0x1780, 0x4FF6, {0xBD, 0x18, 0x16, 0x73, 0x43, 0xC5, 0xAF, 0x16}};
typedef HRESULT (*SHGetKnownFolderPathFn)(const KnownFolderId* id, DWORD flags, HANDLE token,
                                          WCHAR** path);

// A looked-up entry as its own type; void (*)() is the neutral function
// type between the two.
template <typename Fn>
Fn ProcAs(FARPROC proc) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
}

// The second byte of a double-byte character can equal the backslash, as in 0x95 0x5C (表). Path
// code asks this so as not to take such a byte for a separator.
bool IsLead(unsigned char b) { return (b >= 0x80 && b <= 0x9F) || b >= 0xE0; }

bool EndsWithSeparator(const char* path) {
  size_t n = std::strlen(path);
  if (n == 0 || path[n - 1] != '\\') return false;
  return !(n >= 2 && IsLead(static_cast<unsigned char>(path[n - 2])));
}

bool IsFolder(const char* path) {
  return GetFileAttributes(path, nullptr, 0) == FILE_ATTRIBUTE_DIRECTORY;
}

// The target must hold FOLDER_PATH_SIZE bytes; a longer path is cut to fit and null becomes an
// empty string.
void CopyPath(char* out, const char* path) {
  std::snprintf(out, FOLDER_PATH_SIZE, "%s", path ? path : "");
}

// A 32-bit value of a key; false when the key or a 32-bit value is missing.
// `present` tells whether the value exists at all.
bool ReadDword(HKEY root, const char* subKey, const char* name, DWORD* value, bool* present) {
  *present = false;
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  DWORD type = 0, size = sizeof *value;
  LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size,
                                 nullptr, nullptr);
  RegCloseKey(key, nullptr, nullptr);
  if (result != ERROR_SUCCESS) return false;
  *present = true;
  // A value of another type returns false but leaves `present` true, which lets a caller tell a
  // malformed value from a missing one.
  return type == REG_DWORD && size == sizeof *value;
}

// A non-empty string value of a key, at most size bytes with its
// terminator; its length, or 0.
int ReadString(HKEY root, const char* subKey, const char* name, char* out, int size,
               bool* keyOpened = nullptr) {
  // Cleared before any early return, so the caller can tell a key that is missing from a value
  // that is missing or unusable.
  if (keyOpened) *keyOpened = false;
  if (size <= 0) return 0;
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  if (keyOpened) *keyOpened = true;
  char value[FOLDER_PATH_SIZE * 4] = {};
  // One byte is held back and the buffer starts zeroed, since registry strings may be stored
  // without a terminator.
  DWORD type = 0, bytes = sizeof value - 1;
  LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes,
                                 nullptr, nullptr);
  RegCloseKey(key, nullptr, nullptr);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return 0;
  value[sizeof value - 1] = 0;
  int length = static_cast<int>(std::strlen(value));
  // A value that does not fit is refused, not shortened, and `out` is left untouched; the longest
  // accepted has size - 1 characters.
  if (length == 0 || length >= size) return 0;
  std::memcpy(out, value, static_cast<size_t>(length) + 1);
  return length;
}

// An environment text that expands to something else than itself.
bool ExpandText(const char* text, char* out) {
  char expanded[FOLDER_PATH_SIZE] = {};
  DWORD n = ExpandEnvironmentStringsA(text, expanded, sizeof expanded);
  if (n == 0 || n > sizeof expanded) return false;
  expanded[sizeof expanded - 1] = 0;
  // An undefined variable is left in the text as it was, so an unchanged result means there is no
  // such folder.
  if (expanded[0] == 0 || strcasecmp(expanded, text) == 0) return false;
  CopyPath(out, expanded);
  return true;
}

// The folder of the mode's own source; false when that source has none.
bool FolderOfMode(int mode, int kind, DWORD flags, char* out) {
  const bool local = kind == FOLDER_KIND_LOCAL_APPDATA;
  switch (mode) {
    case 1:
      return GetShellFolderFromReg(kind, static_cast<int>(flags), out) != 0;
    case 2: {
      if (!ReadString(HKEY_CURRENT_USER, kProductKey,
                      local ? "ImageLocalDataFolder" : "ImageAppDataFolder", out,
                      FOLDER_PATH_SIZE)) {
        return false;
      }
      if (flags & FOLDER_CREATE) CreateFolderPath(out);
      return true;
    }
    case 3:
      // The kind is not looked at here, so a request for the local folder gets the roaming one as
      // well.
      return ExpandText("%APPDATA%", out);
    case 4:
      if (!local) return ExpandText("%APPDATA%", out);
      // Before version 6.0, or when the variable is not defined, the local folder comes from the
      // registry as in mode 1.
      if (GetWinVersion() >= 0x600 && ExpandText("%LocalAppData%", out)) return true;
      return GetShellFolderFromReg(kind, static_cast<int>(flags), out) != 0;
    case 5:
      // Both kinds lead to the same low-integrity folder; on versions before 6.0 the mode has no
      // source.
      return GetWinVersion() >= 0x600 && GetLocalAppDataLowPath(out) != 0;
    default:
      return false;
  }
}

}  // namespace

// Like the other int setters here, it returns the value just stored. Nonzero stops
// RegSetFolderMode from writing.
int SetMlUserCPPProtectedMode(int mode) { return g_nProtectedMode = mode; }
int GetMlUserCPPProtectedMode() { return g_nProtectedMode; }
int Set16bitApp(int value) { return g_n16bitApp = value; }
int Is16bitApp() { return g_n16bitApp; }
int SetUserShared(int value) { return g_nUserShared = value; }
// Marks the mode as known, so GetSpecialFolderByMode will not load it from the registry
// afterwards; this holds for mode 0 too.
int SetGetFolderMode(int mode) {
  g_bFolderModeKnown = true;
  return g_nFolderMode = mode;
}
int SetFolderModeForce(int value) { return g_nFolderModeForce = value; }
int SetFolderModeDefaultForceReg(int value) { return g_nFolderModeDefaultForceReg = value; }
int GetSavedFolderMode() { return g_nFolderMode; }
void SetFolderModeIsDefault() { g_nFolderModeIsDefault = 1; }
int IsFolderModeDefault() { return g_nFolderModeIsDefault; }

// A null path, or one that is not an existing folder, clears the memory, so that the next request
// looks the folder up again.
void SetFolderAppData(const char* path) {
  if (path && IsFolder(path)) {
    CopyPath(g_szAppData, path);
  } else {
    g_szAppData[0] = 0;
  }
}

void SetFolderLocalAppData(const char* path) {
  if (path && IsFolder(path)) {
    CopyPath(g_szLocalAppData, path);
  } else {
    g_szLocalAppData[0] = 0;
  }
}

// The caller's buffer must hold FOLDER_PATH_SIZE bytes; it receives an empty string when nothing
// is remembered.
void GetFolderAppData(char* path) {
  if (path) CopyPath(path, g_szAppData);
}

void GetFolderLocalAppData(char* path) {
  if (path) CopyPath(path, g_szLocalAppData);
}

int LoadFolderModeFromReg() {
  if (g_nFolderModeForce) return 1;
  DWORD value = 0;
  bool present = false;
  bool ok = ReadDword(HKEY_CURRENT_USER, kProductKey, "FolderMode", &value, &present);
  // The machine's setting counts only when the user has none; a user value of the wrong type ends
  // in -1 without this second look.
  if (!present) ok = ReadDword(HKEY_LOCAL_MACHINE, kProductKey, "FolderMode", &value, &present);
  // -1 leaves the choice of a default to the caller. The value is unsigned, so a stored 0xFFFFFFFF
  // also fails the upper bound.
  if (!ok || value > kMaxFolderMode) return -1;
  return static_cast<int>(value);
}

// Tries the machine-wide key first and falls back to the user's key when that cannot be opened or
// written. Only the registry changes: the mode already in use by this process stays. Returns 0 in
// protected mode or when both writes fail.
int RegSetFolderMode(int mode) {
  if (g_nProtectedMode) return 0;
  DWORD value = static_cast<DWORD>(mode);
  const BYTE* data = reinterpret_cast<const BYTE*>(&value);
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                     KEY_ALL_ACCESS, nullptr, &key, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
    LONG written =
        RegSetValueEx(key, "FolderMode", 0, REG_DWORD, data, sizeof value, nullptr, nullptr);
    RegCloseKey(key, nullptr, nullptr);
    if (written == ERROR_SUCCESS) {
      // LoadFolderModeFromReg reads the user's value first, so an old one left there would hide
      // the machine-wide value just written.
      if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_ALL_ACCESS, &key, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS) {
        RegDeleteValue(key, "FolderMode", nullptr, nullptr);
        RegCloseKey(key, nullptr, nullptr);
      }
      return 1;
    }
  }
  if (RegCreateKeyEx(HKEY_CURRENT_USER, kProductKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                     KEY_ALL_ACCESS, nullptr, &key, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  LONG written =
      RegSetValueEx(key, "FolderMode", 0, REG_DWORD, data, sizeof value, nullptr, nullptr);
  RegCloseKey(key, nullptr, nullptr);
  return written == ERROR_SUCCESS;
}

// On NT the top bit is set, which makes the result negative, and GetSpecialFolderByMode tests just
// that sign. Elsewhere it is 2 from version 4.10 on and 1 below.
LONG IsRunOnNT() {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
  GetVersionExA(&info);
  if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    return static_cast<LONG>(info.dwMajorVersion == 3 ? 0x80010000u : 0x80020000u);
  }
  bool from410 = info.dwMajorVersion > 4 || (info.dwMajorVersion == 4 && info.dwMinorVersion >= 10);
  return from410 ? 2 : 1;
}

int GetWinVersion() {
  if (g_nWinVersion) return g_nWinVersion;
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info)) return 0;
  // Version 6.1 becomes 6 * 256 + 1 = 0x601, so versions compare as plain numbers against 0x600. A
  // failed query returns 0 and is not stored, so the next call asks again.
  g_nWinVersion = static_cast<int>(info.dwMajorVersion * 256 + info.dwMinorVersion);
  return g_nWinVersion;
}

// Asks the network library for user and domain, and falls back to GetUserNameA, which leaves the
// domain empty. Both sizes count UTF-16 units including the terminator. The result speaks for the
// name alone: 1 when it was stored, else 0.
int GetUserInfo(WCHAR* name, unsigned long nameSize, WCHAR* domain, unsigned long domainSize) {
  if (!name || nameSize == 0) return 0;
  name[0] = 0;
  if (domain && domainSize > 0) domain[0] = 0;
  HMODULE net = LoadLibrary("netapi32.dll");
  NetWkstaUserGetInfoFn query = nullptr;
  NetApiBufferFreeFn release = nullptr;
  if (net) {
    query = ProcAs<NetWkstaUserGetInfoFn>(GetProcAddress(net, "NetWkstaUserGetInfo"));
    release = ProcAs<NetApiBufferFreeFn>(GetProcAddress(net, "NetApiBufferFree"));
  }
  BYTE* buffer = nullptr;
  // Both entry points are required, because the library allocates the buffer and only its own
  // release function may free it.
  if (query && release && query(nullptr, 1, &buffer) == 0 && buffer) {
    const WkstaUserInfo1* info = reinterpret_cast<const WkstaUserInfo1*>(buffer);
    int result = 0;
    size_t length = info->username ? std::char_traits<WCHAR>::length(info->username) : 0;
    // A name without room for its terminator leaves the result 0 and the output empty; the
    // fallback below is not tried then.
    if (length < nameSize) {
      std::char_traits<WCHAR>::copy(name, info->username ? info->username : u"", length);
      name[length] = 0;
      result = 1;
    }
    size_t domainLength =
        info->logonDomain ? std::char_traits<WCHAR>::length(info->logonDomain) : 0;
    // A domain that does not fit stays empty without failing the call.
    if (domain && info->logonDomain && domainLength < domainSize) {
      std::char_traits<WCHAR>::copy(domain, info->logonDomain, domainLength);
      domain[domainLength] = 0;
    }
    release(buffer);
    return result;
  }
  char user[FOLDER_PATH_SIZE] = {};
  DWORD size = sizeof user;
  if (!GetUserNameA(user, &size)) return 0;
  user[sizeof user - 1] = 0;
  // Length -1 converts up to and including the terminator, so an empty user name still counts one
  // unit; hence the separate test of name[0].
  int units = MultiByteToWideChar(0, 0, user, -1, name, static_cast<int>(nameSize));
  if (units <= 0 || name[0] == 0) {
    name[0] = 0;
    return 0;
  }
  name[nameSize - 1] = 0;
  return 1;
}

int IsUserProfileEnabled() { return 1; }

int GetLocalAppDataLowPath(char* path) {
  if (!path) return 0;
  HMODULE shell = LoadLibrary("shell32.dll");
  if (!shell) return 0;
  // Looked up at run time because shell32.dll has this function only from Windows Vista on;
  // without it the result is 0.
  SHGetKnownFolderPathFn query =
      ProcAs<SHGetKnownFolderPathFn>(GetProcAddress(shell, "SHGetKnownFolderPath"));
  if (!query) return 0;
  WCHAR* wide = nullptr;
  if (query(&kFolderIdLocalAppDataLow, 0, nullptr, &wide) != 0 || !wide) return 0;
  char narrow[FOLDER_PATH_SIZE] = {};
  int n = WideCharToMultiByte(0, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
  // The shell allocates the path and the caller must free it, which has to wait until the narrow
  // copy is made.
  CoTaskMemFree(wide);
  if (n <= 0) return 0;
  narrow[sizeof narrow - 1] = 0;
  CopyPath(path, narrow);
  return 1;
}

// Makes each missing folder along the path, from the outermost inwards. Single failures are not
// reported; the result is whether the whole path is a folder at the end.
int CreateFolderPath(const char* path) {
  if (!path || !*path) return 0;
  if (IsFolder(path)) return 1;
  char full[FOLDER_PATH_SIZE];
  CopyPath(full, path);
  // The loop makes a folder at each separator, so a closing one is needed for the last folder to
  // be made too.
  if (!EndsWithSeparator(full)) {
    size_t n = std::strlen(full);
    if (n + 1 >= sizeof full) return 0;
    full[n] = '\\';
    full[n + 1] = 0;
  }
  // The drive ("C:") is kept in front of every folder made.
  size_t from = (full[0] && full[1] == ':') ? 2 : 0;
  // For C:\A\B the copy ends in a separator: index 2 is passed over, index 4 makes C:\A and index
  // 6 makes C:\A\B.
  for (size_t i = from; full[i]; ++i) {
    if (IsLead(static_cast<unsigned char>(full[i])) && full[i + 1]) {
      ++i;
      continue;
    }
    // A separator at the very start has only the drive, or nothing, in front of it, so there is no
    // folder to make.
    if (full[i] != '\\' || i == from) continue;
    char part[FOLDER_PATH_SIZE];
    std::memcpy(part, full, i);
    part[i] = 0;
    if (!IsFolder(part)) CreateDirectory(part, nullptr);
  }
  return IsFolder(path);
}

int GetShellFolderFromReg(int kind, int flags, char* path) {
  if (!path) return 0;
  const char* name = nullptr;
  // The kind may carry the create flag, which is masked out before comparing.
  if ((kind & ~FOLDER_CREATE) == FOLDER_KIND_APPDATA) name = "AppData";
  if ((kind & ~FOLDER_CREATE) == FOLDER_KIND_LOCAL_APPDATA) name = "Local AppData";
  if (!name || !ReadString(HKEY_CURRENT_USER, kShellFoldersKey, name, path, FOLDER_PATH_SIZE)) {
    return 0;
  }
  // The flag is honoured from either argument. A failed creation does not change the result, which
  // says only that the registry had a path.
  if ((flags | kind) & FOLDER_CREATE) CreateFolderPath(path);
  return 1;
}

// Returns 0 on success and nonzero on failure, the reverse of most functions here. The path buffer
// must hold FOLDER_PATH_SIZE bytes.
int GetSpecialFolderByMode(int kind, HANDLE token, DWORD flags, char* path) {
  if (!path) return 1;
  if (!g_bFolderModeKnown) {
    int mode = LoadFolderModeFromReg();
    // Without a usable setting, NT versions from 6.0 on take mode 4 (environment variables) and
    // the others mode 1 (registry).
    if (mode < 0) mode = (IsRunOnNT() < 0 && GetWinVersion() >= 0x600) ? 4 : 1;
    SetGetFolderMode(mode);
  }
  const int base = kind & ~FOLDER_CREATE;
  const DWORD create = (static_cast<DWORD>(kind) | flags) & FOLDER_CREATE;
  bool found = (base == FOLDER_KIND_APPDATA || base == FOLDER_KIND_LOCAL_APPDATA) &&
               g_nFolderMode >= 1 && g_nFolderMode <= kMaxFolderMode &&
               FolderOfMode(g_nFolderMode, base, create, path);
  if (!found) {
    // The drop to mode 0 lasts: later calls skip the mode's source and go straight to the shell
    // until a mode is set again.
    SetGetFolderMode(0);
    if (!SHGetSpecialFolderPathA(nullptr, path, base, TRUE)) {
      if (!g_bShFolderLooked) {
        // Set before the attempt, so a missing library or entry point is not searched for on each
        // call.
        g_bShFolderLooked = true;
        HMODULE module = LoadLibrary("shfolder.dll");
        if (module) {
          g_pSHGetFolderPathA =
              ProcAs<SHGetFolderPathAFn>(GetProcAddress(module, "SHGetFolderPathA"));
        }
      }
      if (!g_pSHGetFolderPathA) return 1;
      HRESULT result = g_pSHGetFolderPathA(nullptr, kind, token, flags, path);
      if (result != 0) return result;
    }
  }
  // The folder found is remembered for GetSpDataFolderPath, provided that it exists.
  if (base == FOLDER_KIND_APPDATA) SetFolderAppData(path);
  if (base == FOLDER_KIND_LOCAL_APPDATA) SetFolderLocalAppData(path);
  return 0;
}

// Returns 1 with the full path, or 0. The base folder is requested with the create flag whatever
// `create` says; that argument governs the subfolder only.
int GetSpDataFolderPath(int kind, const char* sub, char* path, int create) {
  if (!path) return 0;
  path[0] = 0;
  if (g_n16bitApp) return 0;
  const char* remembered = kind == FOLDER_KIND_LOCAL_APPDATA ? g_szLocalAppData : g_szAppData;
  if (g_nUserShared && remembered[0]) {
    CopyPath(path, remembered);
  } else if (GetSpecialFolderByMode(kind | FOLDER_CREATE, nullptr, 0, path) != 0) {
    path[0] = 0;
    return 0;
  }
  // When the subfolder does not fit, `path` still holds the base folder, so callers must go by the
  // result and not by the text.
  if (sub && !JoinFolderPath(path, FOLDER_PATH_SIZE, sub)) return 0;
  // Without `create` the path is returned unchecked and may name a folder that does not exist yet.
  if (!create) return 1;
  CreateFolderPath(path);
  return IsFolder(path) ? 1 : 0;
}

// This getter and the three after it differ just in base folder and subfolder; the buffer must
// hold FOLDER_PATH_SIZE bytes.
int GetUserDataFolder(char* path, int create) {
  return GetSpDataFolderPath(FOLDER_KIND_APPDATA, kProductFolder, path, create);
}

int GetLocalDataFolder(char* path, int create) {
  return GetSpDataFolderPath(FOLDER_KIND_LOCAL_APPDATA, kProductFolder, path, create);
}

int GetQuibCommonDicUserFolder(char* path, int create) {
  return GetSpDataFolderPath(FOLDER_KIND_APPDATA, kCommonDicFolder, path, create);
}

int GetQuibCommonDrtUserFolder(char* path, int create) {
  return GetSpDataFolderPath(FOLDER_KIND_APPDATA, kCommonDrtFolder, path, create);
}

// Returns the length of the path, or 0. The user's key is consulted only when the machine-wide
// flag is exactly 1.
int GetCommonAppFolder(const char* name, char* path, int size) {
  if (!name || !path) return 0;
  DWORD flag = 0;
  bool present = false;
  if (ReadDword(HKEY_LOCAL_MACHINE, kCommonUserFlagKey, "Flag", &flag, &present) && flag == 1) {
    bool opened = false;
    int length = ReadString(HKEY_CURRENT_USER, kCommonSetupKey, name, path, size, &opened);
    // Once the user's key opens, its answer is final, even 0 for a missing name; the machine's key
    // serves only when there is no such key.
    if (opened) return length;
  }
  return ReadString(HKEY_LOCAL_MACHINE, kCommonSetupKey, name, path, size);
}

int GetMorvAppFolder(const char* name, char* path, int size) {
  if (!name || !path) return 0;
  int length = ReadString(HKEY_LOCAL_MACHINE, kQuibSetupKey, name, path, size);
  // The product's own setup key comes first and the common one fills in when it has no usable
  // value.
  return length ? length : GetCommonAppFolder(name, path, size);
}

int GetQuibFolder(char* path) { return GetMorvAppFolder("QUIB20", path, FOLDER_PATH_SIZE); }

int GetQuibLibraryFolder(char* path) { return GetMorvAppFolder("QUIB20", path, FOLDER_PATH_SIZE); }

// Same lookup as GetQuibFolder, but the result is reduced to 1 or 0 instead of the length.
int GetCommonDataFolder(char* path) {
  return GetMorvAppFolder("QUIB20", path, FOLDER_PATH_SIZE) ? 1 : 0;
}

int GetQuibCommonDicSystemFolder(char* path) {
  return GetMorvAppFolder("QuibDIC", path, FOLDER_PATH_SIZE) ? 1 : 0;
}

// Only network paths (\\server) and full drive paths (C:\) give 0. Relative paths with folders in
// them, C:name and the empty string all count as names.
int IsFileName(const char* name) {
  if (!name) return 0;
  if (name[0] == '\\' && name[1] == '\\') return 0;
  // The tests run left to right and stop at the terminator, so a name shorter than three
  // characters is not read past its end.
  if (name[0] && name[1] == ':' && name[2] == '\\') return 0;
  return 1;
}

// Appends in place, adding a separator only when neither side supplies one. On failure the folder
// text stays unchanged.
bool JoinFolderPath(char* folder, size_t size, const char* name) {
  if (!folder || !name) return false;
  size_t n = std::strlen(folder);
  bool separator = name[0] != '\\' && !EndsWithSeparator(folder);
  size_t need = n + (separator ? 1 : 0) + std::strlen(name);
  // The sum leaves out the terminator, hence >=: C:\A with B needs 4 + 1 + 1 = 6 characters and so
  // a size of at least 7.
  if (need >= size) return false;
  if (separator) folder[n++] = '\\';
  std::memcpy(folder + n, name, std::strlen(name) + 1);
  return true;
}
