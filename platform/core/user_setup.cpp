/*
 * Reads the installation's settings from the registry, finds the registered reference dictionaries
 * and fills a new user folder with default files. Two small readers open a key, check the type of
 * one value and close the key again; the settings and dictionary queries are built on them. The
 * dictionary reference hands in its own reader through SetDrmOrderReader, and until then the
 * dictionary order is empty. That reader is held in an atomic, while the set-up bits are a plain
 * global that each GetWickettSetupStatusFromReg call rebuilds.
 */
#include "platform/core/user_setup.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/core/history_file.h"
#include "platform/core/reg_option.h"
#include "platform/core/shared_data.h"
#include "platform/folder.h"
#include "platform/prof_registry.h"
#include "platform/windows.h"

const char kQuibSystemDicFolder[] = "/opt/quibx3/share/systemdic/";

int g_nMultiDicEnable = 0;

namespace {

// The dictionary reference's reader of its orders, handed in by the
// library's start (the platform reaches nothing above it by itself).
std::atomic<DrmOrderReader> g_pDrmOrderReader{nullptr};

// The trailing backslash lets a subkey be appended directly, as in
// "Software\Morvane\Common\HomePageURL".
const char kCommonKey[] = "Software\\Morvane\\Common\\";
const char kCommonUserFlagKey[] = "Software\\Morvane\\Common\\UserCstFlag";
const char kReferenceKey[] = "Software\\Morvane\\QUIB\\DRT\\1.0";
constexpr int kFixedFolderNeeds = 29;  // the folder and its terminator

// Copied into a new user folder, in this order.
const char* const kDefaultUserFiles[] = {
    "Quib20w.aen", "Qbk20ms.aen",  "Qbk20msi.aen", "Quib20it.aen", "Qb20xl.aen",
    "Qb20wd.aen",  "Qb20msxl.aen", "Qb20mswd.aen", "Quib20mu.lex", "Quibtp.tpu",
    "Quibtp.tpf",  "Quib20su.dss", "Quibar.dar",
};

// File-group identifiers of the reference-dictionary packages.
const char* const kReferencePackages[] = {"10856", "6006",  "6007",  "10765", "10766",
                                          "11007", "11006", "11136", "11137"};

// The value may have been overwritten even when the answer is false, for instance by data of
// another type, so callers look at it only after true.
bool ReadDword(HKEY root, const char* path, const char* name, DWORD* value) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  DWORD type = 0;
  DWORD size = sizeof *value;
  const bool read = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value),
                                     &size, nullptr, nullptr) == ERROR_SUCCESS &&
                    type == REG_DWORD && size == sizeof *value;
  RegCloseKey(key, nullptr, nullptr);
  return read;
}

// A string value of a key; its length, or 0 when the key does not open
// (*opened false), the value is missing, is no string or does not fit.
int ReadText(HKEY root, const char* path, const char* name, char* out, int size, bool* opened) {
  *opened = false;
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  *opened = true;
  DWORD type = 0;
  DWORD bytes = static_cast<DWORD>(size);
  const bool read = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out),
                                     &bytes, nullptr, nullptr) == ERROR_SUCCESS &&
                    type == REG_SZ;
  RegCloseKey(key, nullptr, nullptr);
  if (!read) return 0;
  // A registry string may lack its terminator. One is added when there is room: three bytes in a
  // buffer of four get a NUL at index 3, while four unterminated bytes are refused and the buffer
  // is emptied.
  if (std::memchr(out, 0, bytes) == nullptr) {
    if (bytes >= static_cast<DWORD>(size)) {
      out[0] = 0;
      return 0;
    }
    out[bytes] = 0;
  }
  return static_cast<int>(std::strlen(out));
}

}  // namespace

int GetMVCommon(const char* subkey, const char* name, char* out, int size) {
  if (!subkey || !name || !out || size <= 0) return 0;
  out[0] = 0;
  char path[MV_PATH_SIZE];
  std::snprintf(path, sizeof path, "%s%s", kCommonKey, subkey);
  DWORD flag = 0;
  // Only a flag of exactly 1 sends the query to the user's key first.
  if (ReadDword(HKEY_LOCAL_MACHINE, kCommonUserFlagKey, "Flag", &flag) && flag == 1) {
    bool opened = false;
    const int length = ReadText(HKEY_CURRENT_USER, path, name, out, size, &opened);
    // Once the user's key opens, its answer stands: a value missing there gives 0 and the
    // machine's key is not asked.
    if (opened) return length;
  }
  bool opened = false;
  return ReadText(HKEY_LOCAL_MACHINE, path, name, out, size, &opened);
}

int GetMVPath(const char* name, char* out, int size) {
  if (out && size >= kFixedFolderNeeds) {
    std::memcpy(out, kQuibSystemDicFolder, sizeof kQuibSystemDicFolder);
    // The array is 29 bytes with its terminator; less that and the final slash, the answer is 27.
    // The copied text keeps its slash, so its strlen is 28.
    return static_cast<int>(sizeof kQuibSystemDicFolder) - 2;
  }
  return GetMVCommon("SETUP\\Folder", name, out, size);
}

int GetWickettSetupStatusFromReg() {
  g_nMultiDicEnable = 0;
  DWORD count = 0;
  if (ReadDword(HKEY_LOCAL_MACHINE, kReferenceKey, "Count", &count) && count != 0) {
    g_nMultiDicEnable |= 1;
  }
  // The user's list is read only when the machine's gave no dictionary, and the reader below only
  // when neither did.
  if (!(g_nMultiDicEnable & 1) && ReadDword(HKEY_CURRENT_USER, kReferenceKey, "Count", &count) &&
      count != 0) {
    g_nMultiDicEnable |= 1;
  }
  if (!(g_nMultiDicEnable & 1)) {
    // Where the process has no registry store, the dictionary reference
    // reads its own registered list through its own table: a dictionary
    // there is registered too.
    const DrmOrderReader reader = g_pDrmOrderReader.load();
    char path[1][MV_PATH_SIZE] = {};
    int enabled[1] = {};
    // One entry is enough to know that something is registered; the English order is tried only
    // when the Japanese one filled nothing.
    if (reader && (reader(0, 1, path, enabled, 1) || reader(1, 1, path, enabled, 1))) {
      g_nMultiDicEnable |= 1;
    }
  }
  // Any package with a non-empty text sets the bit, so the search ends at the first.
  for (const char* id : kReferencePackages) {
    char value[4] = {};
    if (GetMVCommon("Setup\\FileGroupSelection", id, value, sizeof value) > 0) {
      g_nMultiDicEnable |= 2;
      break;
    }
  }
  return g_nMultiDicEnable != 0;
}

int GetDefaultQuibMultiDic(int kind, int multiEnable, char (*paths)[MV_PATH_SIZE], int* flags,
                           int count) {
  if (!paths || !flags || count <= 0) return 0;
  // The entries are cleared first, so that a caller sees empty paths and zero flags when no reader
  // has been handed in.
  for (int i = 0; i < count; ++i) {
    paths[i][0] = 0;
    flags[i] = 0;
  }
  const DrmOrderReader reader = g_pDrmOrderReader.load();
  return reader ? reader(kind, multiEnable, paths, flags, count) : 0;
}

void SetDrmOrderReader(DrmOrderReader reader) { g_pDrmOrderReader = reader; }

int SetupUserFolder() {
  try {
    const DWORD disabled = lpShared_Common ? lpShared_Common->dwNoUserFolderSetUp : 0;
    // The profile list is handled even when the folder set-up is disabled; the flag only changes
    // the argument.
    SetupProfileList(!disabled);
    char folder[MV_PATH_SIZE] = {};
    char install[MV_PATH_SIZE] = {};
    // Having nothing to copy is not a failure, hence 1. With a buffer of 260 bytes GetMVPath takes
    // its fixed-folder branch, so the name given here has no effect.
    if (disabled || !GetUserDataFolder(folder, 1) || !GetMVPath("QUIB20", install, MV_PATH_SIZE)) {
      return 1;
    }
    for (const char* file : kDefaultUserFiles) {
      char source[MV_PATH_SIZE];
      char target[MV_PATH_SIZE];
      std::snprintf(source, sizeof source, "%s", install);
      std::snprintf(target, sizeof target, "%s", folder);
      // CatFilePath extends the path in place, which is why both are rebuilt for each file. A name
      // that cannot be appended skips that file only.
      if (!CatFilePath(source, file) || !CatFilePath(target, file)) continue;
      // In protected mode a target that already exists is passed over without calling CopyFile.
      if (GetMlUserCPPProtectedMode() &&
          GetFileAttributes(target, nullptr, 0) != INVALID_FILE_ATTRIBUTES) {
        continue;
      }
      // Never over a file the user has.
      CopyFile(source, target, TRUE);
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

DWORD LoadTapiModeFromReg() {
  DWORD mode = 1;
  // A failed read and an out-of-range number both give 1; the mode is set again because the read
  // may have changed it.
  if (!GetProductDwordFromReg("TAPIMODE", &mode) || mode > 3) mode = 1;
  return mode;
}

DWORD LoadTabtipModeFromReg() {
  DWORD mode = 1;
  if (!GetProductDwordFromReg("TABTIPMODE", &mode) || mode > 1) mode = 1;
  return mode;
}

int RegGetFolderMode(LONG kindWord) {
  const int mode = LoadFolderModeFromReg();
  // Any stored mode other than -1 wins over the defaults below.
  if (mode != -1) return mode;
  SetFolderModeIsDefault();
  if (kindWord == 1 || kindWord == 2) return 1;
  // From version 0x600 the default is 4, below it 1; a kind word of 1 or 2 gives 1 whatever the
  // version.
  return GetWinVersion() > 0x5FF ? 4 : 1;
}
