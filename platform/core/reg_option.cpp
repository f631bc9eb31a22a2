/*
 * Reads and writes options kept in the registry. ProfRegGetValueOnce and ProfRegGetMiscValue run
 * ReadTable over a row table and leave the values in process globals, which the PR_ getters then
 * use without touching the registry; before that they answer from the initial values. The other
 * getters open their keys at each call, except the kernel object mode, which is cached after its
 * first read. The tray setters change the user's key but not the globals, so a new value shows
 * only after the table is read again.
 */
#include "platform/core/reg_option.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "platform/core/app_detect.h"
#include "platform/core/local_folder_path.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/folder.h"
#include "platform/prof_registry.h"
#include "platform/windows.h"

namespace {

// Option values of the process, read once by the start-up and afterwards
// only read, so they take no lock.
DWORD g_dwHidePrevStatus = 1;
DWORD g_dwTBEnable = 1;
DWORD g_dwDisableSetupFolder = 0;
DWORD g_dwTrayMode = 0;
DWORD g_dwTrayMessage = 0;
DWORD g_dwLangBarUI = 0;
int g_nKernelObjMode = -1;  // -1 until read

const char kHintKey[] = "Software\\Morvane\\QUIB\\20.0\\HintFlag";
const char kDisabledFuncKey[] = "Software\\Morvane\\QUIB\\20.0\\DisabledFunc";
const char kExtraTransKey[] = "Software\\Morvane\\QUIB\\20.0\\ExtraTransEngine";
constexpr unsigned long kMaxByteFunction = 255;

bool ProtectedMode() { return GetMlUserCPPProtectedMode() != 0; }

// A failure of any kind gives null, which CloseKey, QueryDword and QueryText accept, so callers
// need no test between the steps.
HKEY OpenKey(HKEY root, const char* path, DWORD access) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path, 0, access, &key, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

void CloseKey(HKEY key) {
  if (key) RegCloseKey(key, nullptr, nullptr);
}

bool QueryDword(HKEY key, const char* name, DWORD* value) {
  if (!key) return false;
  DWORD type = 0;
  DWORD size = sizeof *value;
  // A value of another type or size fails the test but may already have written to the output, so
  // callers use it only after true.
  return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size, nullptr,
                          nullptr) == ERROR_SUCCESS &&
         type == REG_DWORD && size == sizeof *value;
}

// A non-empty string value, terminated within size bytes.
bool QueryText(HKEY key, const char* name, char* out, DWORD size) {
  out[0] = 0;
  if (!key) return false;
  DWORD type = 0;
  DWORD bytes = size;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &bytes, nullptr,
                       nullptr) != ERROR_SUCCESS ||
      type != REG_SZ) {
    out[0] = 0;
    return false;
  }
  // The registry can hold a string without its terminator. One is added when there is room: with a
  // size of 81, 80 bytes get a zero at index 80, while 81 bytes are refused.
  if (std::memchr(out, 0, bytes) == nullptr) {
    if (bytes >= size) {
      out[0] = 0;
      return false;
    }
    out[bytes] = 0;
  }
  return out[0] != 0;
}

// Creates the product key when it is missing. A false result, for instance for lack of rights,
// sends RegSetOptionValue on to the user's key.
bool WriteDword(HKEY root, const char* name, DWORD value) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(root, kQuibProductKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                     nullptr, &key, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const bool written = RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                     sizeof value, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(key, nullptr, nullptr);
  return written;
}

void ReadRow(HKEY key, tag_RegOptionItem* row, bool user) {
  DWORD value = 0;
  // An out-of-range value counts as absent: a user's 5 where the maximum is 1 leaves found at 0,
  // and the machine's value gets its turn.
  if (QueryDword(key, row->name, &value) && value >= row->minimum && value <= row->maximum) {
    *row->target = value;
    if (user) row->found = 1;
  }
}

// Reads a table: the user's key for rows 1 and 3, then the machine's for
// rows 2 and 3 that the user's key left without a valid value. 1 when the
// user's key opened or the machine's was read.
int ReadTable(tag_RegOptionItem* table) {
  HKEY user = OpenKey(HKEY_CURRENT_USER, kQuibProductKey, KEY_READ);
  for (tag_RegOptionItem* row = table; row->target; ++row) {
    *row->target = row->defaultValue;
    row->found = 0;
    if (row->where != 2) ReadRow(user, row, true);
  }
  CloseKey(user);
  HKEY machine = OpenKey(HKEY_LOCAL_MACHINE, kQuibProductKey, KEY_READ);
  for (tag_RegOptionItem* row = table; row->target; ++row) {
    if (row->where == 1 || (row->where == 3 && row->found)) continue;
    ReadRow(machine, row, false);
  }
  CloseKey(machine);
  const int opened = user != nullptr || machine != nullptr;
  return opened;
}

// A list of disabled functions in one key; false when it has none.
bool ReadDisabledList(HKEY root, int* flags, unsigned long size) {
  HKEY key = OpenKey(root, kDisabledFuncKey, KEY_READ);
  if (!key) return false;
  DWORD count = 0;
  if (!QueryDword(key, "count", &count) || count == 0) {
    CloseKey(key);
    return false;
  }
  DWORD type = 0;
  const bool bytes = QueryDword(key, "Type", &type) && type == 1;
  unsigned long limit = size;
  // Byte entries can name functions up to 254 at most, as a number must stay below the limit.
  if (bytes && limit > kMaxByteFunction) limit = kMaxByteFunction;
  // Only what the value holds is read: a count larger than the value
  // names no further functions.
  DWORD stored = 0;
  DWORD valueType = 0;
  bool read = false;
  if (RegQueryValueExA(key, "funcNo", nullptr, &valueType, nullptr, &stored, nullptr, nullptr) ==
          ERROR_SUCCESS &&
      valueType == REG_BINARY) {
    std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[stored ? stored : 1]);
    if (data && RegQueryValueExA(key, "funcNo", nullptr, &valueType, data.get(), &stored, nullptr,
                                 nullptr) == ERROR_SUCCESS) {
      read = true;
      const DWORD width = bytes ? 1 : 2;
      DWORD numbers = stored / width;
      if (numbers > count) numbers = count;
      for (DWORD i = 0; i < numbers; ++i) {
        // Two-byte numbers are stored high byte first: 0x01, 0x2C is 300. A value of five bytes
        // holds two of them, and the odd byte is ignored.
        const unsigned long n =
            bytes ? data[i] : static_cast<unsigned long>(data[2 * i] << 8 | data[2 * i + 1]);
        // Flags are set here but not cleared, so the caller has to initialise the array
        // beforehand.
        if (n < limit) flags[n] = 1;
      }
    }
  }
  CloseKey(key);
  return read;
}

// Whether a "Check" value names an existing key: a root selector (1 the
// user's registry, else the machine's), one further character, the path.
bool NamesExistingKey(HKEY engine, const char* name) {
  char value[PROFILE_PATH_SIZE + 2];
  // The second character must exist, so that value + 2 stays inside the text.
  if (!QueryText(engine, name, value, sizeof value) || value[1] == 0) return false;
  // The selector is the byte value 1, not the digit '1'.
  HKEY root = value[0] == 1 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
  HKEY key = OpenKey(root, value + 2, KEY_READ);
  CloseKey(key);
  return key != nullptr;
}

bool LibraryPresent(HKEY root) {
  HKEY key = OpenKey(root, kExtraTransKey, KEY_READ);
  DWORD value = 0;
  const bool present = QueryDword(key, "CheckLibraryExist", &value) && value == 1;
  CloseKey(key);
  return present;
}

}  // namespace

// The 3 lets a row come from either key; after it stand the lowest, highest and default value, so
// TBENABLE takes 0 to 2 and falls back to 1. ReadTable stores the default before it reads, and the
// defaults repeat the initial values of the globals.
tag_RegOptionItem g_RegOnceItem[4] = {
    {&g_dwHidePrevStatus, "HIDEPREVSTATUS", 3, 0, 1, 1, 0},
    {&g_dwTBEnable, "TBENABLE", 3, 0, 2, 1, 0},
    {&g_dwDisableSetupFolder, "DisableSetupFolder", 3, 0, 1, 0, 0},
    {nullptr, nullptr, 0, 0, 0, 0, 0},
};

tag_RegOptionItem g_RegMiscItem[4] = {
    {&g_dwTrayMode, "TrayMode", 3, 0, 1, 0, 0},
    {&g_dwTrayMessage, "TrayMessage", 3, 0, 1, 0, 0},
    {&g_dwLangBarUI, "LangBarUI", 3, 0, 1, 0, 0},
    {nullptr, nullptr, 0, 0, 0, 0, 0},
};

// No range is checked here, so the user's value hides the machine's even when the caller then
// rejects it.
bool GetProductDwordFromReg(const char* name, DWORD* value) {
  HKEY user = OpenKey(HKEY_CURRENT_USER, kQuibProductKey, KEY_READ);
  bool found = QueryDword(user, name, value);
  CloseKey(user);
  if (found) return true;
  HKEY machine = OpenKey(HKEY_LOCAL_MACHINE, kQuibProductKey, KEY_READ);
  found = QueryDword(machine, name, value);
  CloseKey(machine);
  return found;
}

// Answers 1 even when neither key opened, unlike ProfRegGetMiscValue, which passes on the table's
// result.
int ProfRegGetValueOnce() {
  ReadTable(g_RegOnceItem);
  return 1;
}

int ProfRegGetMiscValue() { return ReadTable(g_RegMiscItem); }

int PR_GetHidePrevStatusMode() { return g_dwHidePrevStatus != 0; }
int PR_GetTBEnableValue() { return static_cast<int>(g_dwTBEnable); }
int PR_GetDispTrayMeeseMode() { return g_dwTrayMessage != 0; }
int PR_GetTrayMode() { return g_dwTrayMode != 0; }
int PR_GetLangBarUIMode() { return g_dwLangBarUI != 0; }

int PR_GetDisableSetupFodler() {
  if (g_dwDisableSetupFolder) return 1;
  return IsFolderModeDefault() && (fIsWINLOGON || fIsSystemUser) && IsRunOn2KorLater() ? 1 : 0;
}

void PR_SetTrayMessageDone() {
  if (!ProtectedMode()) WriteDword(HKEY_CURRENT_USER, "TrayMessage", 1);
}

void PR_SetTrayMode(int mode) {
  // Reduced to 0 or 1, as ReadRow would ignore anything above the row's maximum of 1.
  if (!ProtectedMode()) WriteDword(HKEY_CURRENT_USER, "TrayMode", mode ? 1 : 0);
}

int LoadKernelObjSecuModeFromReg() {
  if (g_nKernelObjMode < 0) {
    DWORD value = 1;
    // A missing value or one above 1 counts as 1. The result is not negative, so later calls skip
    // the registry.
    g_nKernelObjMode =
        GetProductDwordFromReg("LILObjectMode", &value) && value <= 1 ? static_cast<int>(value) : 1;
  }
  return g_nKernelObjMode;
}

int RegSetKernelObjSecuMode(int mode) {
  // The cached mode changes even if the write below fails.
  g_nKernelObjMode = mode;
  return RegSetOptionValue("LILObjectMode", mode, 0);
}

int RegSetOptionValue(const char* name, int value, int userOnly) {
  if (!name) return 0;
  const DWORD stored = static_cast<DWORD>(value);
  if (!userOnly && WriteDword(HKEY_LOCAL_MACHINE, name, stored)) {
    if (!ProtectedMode()) {
      if (HKEY user = OpenKey(HKEY_CURRENT_USER, kQuibProductKey, KEY_ALL_ACCESS)) {
        // Reads look in the user's key first, so an old value there would hide the one just
        // written for the machine.
        RegDeleteValue(user, name, nullptr, nullptr);
        CloseKey(user);
      }
    }
    return 1;
  }
  if (ProtectedMode()) return 0;
  return WriteDword(HKEY_CURRENT_USER, name, stored) ? 1 : 0;
}

int GetHidePalletModeFromReg() {
  DWORD value = 1;
  // A stored value above 2 is answered with 1, the same as no value.
  return GetProductDwordFromReg("HIDEPALLET", &value) && value <= 2 ? static_cast<int>(value) : 1;
}

int GetAddWebPageMenuFromReg() {
  DWORD value = 1;
  return GetProductDwordFromReg("ADDWEBPAGEMENU", &value) && value == 0 ? 0 : 1;
}

int GetShowHint0ModeFromReg() {
  HKEY key = OpenKey(HKEY_CURRENT_USER, kHintKey, KEY_READ);
  DWORD value = 0;
  const bool shown = QueryDword(key, "0", &value) && value != 0;
  CloseKey(key);
  return shown ? 1 : 0;
}

int GetDisabledFuncListFromReg(int* flags, unsigned long size) {
  if (!flags) return 0;
  // The two lists are not merged: the user's is read only when the machine's yields none.
  if (ReadDisabledList(HKEY_LOCAL_MACHINE, flags, size)) return 1;
  return ReadDisabledList(HKEY_CURRENT_USER, flags, size) ? 1 : 0;
}

int getExtraTransProf(char* path, char* title, unsigned long* priority) {
  if (priority) *priority = 1;
  const bool present = LibraryPresent(HKEY_LOCAL_MACHINE) || LibraryPresent(HKEY_CURRENT_USER);
  // This key comes from the machine's registry alone, so a library flag in the user's registry is
  // not enough without it.
  HKEY engine = OpenKey(HKEY_LOCAL_MACHINE, kExtraTransKey, KEY_READ);
  const bool usable = engine && (present || NamesExistingKey(engine, "Check") ||
                                 NamesExistingKey(engine, "Check2"));
  if (!usable) {
    CloseKey(engine);
    if (path) path[0] = 0;
    if (title) title[0] = 0;
    return 0;
  }
  int result = 1;
  // Path and title are filled only when the caller passes an empty path; otherwise a usable engine
  // leaves both as they are.
  if (path && title && path[0] == 0) {
    char name[81];
    char file[263];
    if (QueryText(engine, "Title", name, sizeof name)) {
      // The caller's title needs room for 81 bytes, the size of the local buffer.
      std::snprintf(title, sizeof name, "%s", name);
      if (QueryText(engine, "FileName", file, sizeof file) && file[1] != 0 && file[2] != 0) {
        // The first character selects the folder kind, the second is skipped and the rest is the
        // file: "P:abc" gives "P" and "abc".
        const char kind[2] = {file[0], 0};
        MakeLocalFolderPath(path, file + 2, kind);
      } else {
        result = 0;
      }
    } else {
      title[0] = 0;
      result = 0;
    }
  }
  DWORD value = 0;
  if (priority && QueryDword(engine, "Priority", &value) && value <= 1) *priority = value;
  CloseKey(engine);
  return result;
}

int GetMSOfficeApplicationVersion(const char* classKey) {
  if (!classKey) return 0;
  HKEY key = OpenKey(HKEY_CLASSES_ROOT, classKey, KEY_READ);
  char value[PROFILE_PATH_SIZE];
  const bool read = QueryText(key, "", value, sizeof value);
  CloseKey(key);
  if (!read) return 0;
  // The version is what follows the last dot: Word.Application.8 yields 8 and so 1997, while
  // Word.Application.16 passes the tests below and yields 2007.
  const char* dot = std::strrchr(value, '.');
  if (!dot || dot[1] == 0) return 0;
  const char* number = dot + 1;
  if (number[1] == 0) {
    switch (number[0]) {
      case '6':
        return 1995;
      case '8':
        return 1997;
      case '9':
        return 2000;
      default:
        return 0;
    }
  }
  if (std::strncmp(number, "10", 2) == 0) return 2002;
  if (std::strncmp(number, "11", 2) == 0) return 2003;
  return 2007;
}

int GetMSOfficeAppVersion() {
  static const char* const kClasses[4] = {"Word.Application\\CurVer", "Excel.Application\\CurVer",
                                          "Access.Application\\CurVer",
                                          "PowerPoint.Application\\CurVer"};
  int year = 0;
  for (int i = 0; i < 4; ++i) {
    year = GetMSOfficeApplicationVersion(kClasses[i]);
    if (lpShared_Common) {
      // Each class owns the two bytes at twice its index in kClasses, so the order of that list is
      // fixed; a program not found stores 0.
      SetSharedField<WORD>(lpShared_Common->OfficeVersions, 2 * i, static_cast<WORD>(year));
    }
  }
  // Each pass replaces the year, so the answer is that of the last class, PowerPoint.
  return year;
}
