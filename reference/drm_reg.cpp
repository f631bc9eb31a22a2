/*
 * Reads and writes the registry's record of the installed dictionaries and the order in which each
 * language uses them. ReadDrmDic builds the list of registered dictionaries from up to two
 * sources, and ReadOrder then resolves the stored order names against that list, so the registered
 * list must be filled first. The order lists hold copies, so changing an order entry leaves the
 * registered one alone. On writing, a path directly inside the dictionary folder is shortened to
 * its bare name, and reading puts the folder back. All lists own their entries through raw
 * pointers and free them in the Clear methods.
 */
#include "reference/drm_reg.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <new>

#include "platform/core/user_setup.h"
#include "platform/windows.h"
#include "reference/engine_link.h"

namespace {

// The key itself holds the registered dictionaries as numbered File, Title and Type values. Its
// subkeys English and Japanese hold the two orders as numbered File and Enable values.
const char kOwnKey[] = "Software\\Morvane\\QUIB\\DRT\\1.0";
const char kSearchAppKey[] = "Software\\Morvane\\RirAruziv\\2.0\\USER\\Dictionary";
const char kAutoSwitchKey[] = "Software\\Morvane\\RirAruziv\\2.0\\USER\\AutoSwitch";
const char kMachineKey[] = "Software\\Morvane";
// Numbered values looked at below a "Count": the lists hold at most 30
// dictionaries, and a damaged count must not make a reader or writer walk
// billions of numbers.
constexpr DWORD kMaxNumbers = 256;

// Builds a value or subkey name from a stem and a number, such as File and 3 giving File3.
void Numbered(char* out, size_t size, const char* name, DWORD number) {
  std::snprintf(out, size, "%s%u", name, number);
}

// A name with no separator and no drive colon is taken as relative to the dictionary folder.
bool IsBareName(const char* value) {
  return !std::strchr(value, '\\') && !std::strchr(value, '/') && !std::strchr(value, ':');
}

// The output must have room for DRM_PATH_SIZE bytes; longer text is cut to fit.
void Copy(char* out, const char* text) { std::snprintf(out, DRM_PATH_SIZE, "%s", text); }

void DeleteAll(std::vector<tagDRMDIC*>& list) {
  for (tagDRMDIC* entry : list) delete entry;
  list.clear();
}

// A folder ending in its separator. The folders of the configuration end in
// "/" already; a Windows "\\" after them would name a file "\\name".
void EndWithSeparator(char* folder, size_t size) {
  const size_t n = std::strlen(folder);
  if (n > 0 && folder[n - 1] != '/' && n + 1 < size) std::strcat(folder, "/");
}

// Whether the file lies directly in the folder (which ends in "/"): its
// bare name then stands for it.
bool DirectlyIn(const char* file, const char* folder) {
  const size_t n = std::strlen(folder);
  return n > 0 && strncasecmp(file, folder, n) == 0 && file[n] != 0 && !std::strchr(file + n, '/');
}

bool SameFile(const tagDRMDIC* a, const tagDRMDIC* b) {
  return strcasecmp(a->szFile, b->szFile) == 0;
}

}  // namespace

// The folder starts out empty, and OpenKey passes an empty folder on as null.
CDrmReg::CDrmReg(const char* userFolder, NSIO_MNG* mng, NSIO_FLAG flag, int listSwitches)
    : m_nSwitches(listSwitches), m_szUserFolder(), m_pMng(mng), m_Flag(flag) {
  if (userFolder) Copy(m_szUserFolder, userFolder);
}

CDrmReg::~CDrmReg() {
  ClearDrmDic(0);
  ClearOrderInfo(1);
  ClearOrderInfo(0);
}

// Returns null on any failure, so callers test the handle alone. A key that was opened has to go
// back through CloseKey, which accepts null.
HKEY CDrmReg::OpenKey(HKEY root, const char* path, DWORD access) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path, 0, access, &key, m_szUserFolder[0] ? m_szUserFolder : nullptr,
                    m_pMng, g_pWinRegFuncTbl) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

HKEY CDrmReg::CreateKey(HKEY root, const char* path) {
  // The root is opened first so that the key is made in the user folder's
  // registry, as the reading side finds it.
  HKEY base = OpenKey(root, "", KEY_READ | KEY_WRITE);
  if (!base) return nullptr;
  HKEY key = nullptr;
  const LONG rc = RegCreateKeyEx(base, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                 nullptr, &key, nullptr, m_pMng, g_pWinRegFuncTbl);
  CloseKey(base);
  return rc == ERROR_SUCCESS ? key : nullptr;
}

// The stored size counts the terminator, as REG_SZ data should.
bool CDrmReg::SetText(HKEY key, const char* name, const char* value) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1), m_pMng,
                       g_pWinRegFuncTbl) == ERROR_SUCCESS;
}

bool CDrmReg::SetNumber(HKEY key, const char* name, DWORD value) {
  return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value,
                       m_pMng, g_pWinRegFuncTbl) == ERROR_SUCCESS;
}

void CDrmReg::CloseKey(HKEY key) {
  if (key) RegCloseKey(key, m_pMng, g_pWinRegFuncTbl);
}

// An empty string counts as missing, and out is left empty on every failure. The buffer must hold
// DRM_PATH_SIZE bytes.
bool CDrmReg::QueryText(HKEY key, const char* name, char* out) {
  out[0] = 0;
  DWORD type = 0;
  // One byte is held back for the terminator written below, since registry text need not be stored
  // with one.
  DWORD size = DRM_PATH_SIZE - 1;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &size, m_pMng,
                       g_pWinRegFuncTbl) != ERROR_SUCCESS ||
      type != REG_SZ) {
    out[0] = 0;
    return false;
  }
  out[size < DRM_PATH_SIZE ? size : DRM_PATH_SIZE - 1] = 0;
  return out[0] != 0;
}

// The value may be used only when this returns true. Callers that have a default set it again
// after a failure, because a value of the wrong type or size may already have been written over
// it.
bool CDrmReg::QueryNumber(HKEY key, const char* name, DWORD* value) {
  DWORD type = 0;
  DWORD size = sizeof *value;
  return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size, m_pMng,
                          g_pWinRegFuncTbl) == ERROR_SUCCESS &&
         type == REG_DWORD && size == sizeof *value;
}

bool CDrmReg::FileExists(const char* path) {
  const DWORD attributes = GetFileAttributes(path, m_pMng, m_Flag);
  return attributes != INVALID_FILE_ATTRIBUTES && attributes != FILE_ATTRIBUTE_DIRECTORY;
}

// The length returned is the one GetMVPath gave, before a separator may have been added.
int CDrmReg::GetDrmFolder(char* out) {
  if (!out) return 0;
  const int length = GetMVPath("QuibDRT", out, DRM_PATH_SIZE);
  EndWithSeparator(out, DRM_PATH_SIZE);
  return length;
}

// Calls take for each number below Count whose text is present and not empty. Gaps are skipped
// without renumbering, so the number passed on also names the companion values, such as Title2 for
// File2. Without a Count nothing is read.
void CDrmReg::ForEachText(HKEY key, const char* stem,
                          const std::function<void(DWORD, const char*)>& take) {
  DWORD count = 0;
  if (!QueryNumber(key, "Count", &count)) return;
  for (DWORD i = 0; i < count && i < kMaxNumbers; ++i) {
    char name[32];
    char value[DRM_PATH_SIZE];
    Numbered(name, sizeof name, stem, i);
    if (QueryText(key, name, value)) take(i, value);
  }
}

void CDrmReg::ReadOwnList(HKEY root) {
  HKEY key = OpenKey(root, kOwnKey);
  if (!key) return;
  char folder[DRM_PATH_SIZE];
  GetDrmFolder(folder);
  ForEachText(key, "File", [&](DWORD i, const char* value) {
    if (m_Dics.size() >= DRM_MAX_DICS) return;
    // Twice the usual size, so that folder and name join uncut and the length test below sees the
    // full path.
    char file[DRM_PATH_SIZE * 2];
    if (IsBareName(value)) {
      std::snprintf(file, sizeof file, "%s%s", folder, value);
    } else {
      Copy(file, value);
    }
    if (std::strlen(file) >= DRM_PATH_SIZE) return;  // a path that does not fit names no file
    // A file already listed is passed over, so the hive read first keeps its entry.
    if (!FileExists(file) || GetDrmDic(file)) return;
    char name[32];
    char title[DRM_PATH_SIZE];
    Numbered(name, sizeof name, "Title", i);
    if (!QueryText(key, name, title)) return;
    // Type 0 means English only and 1 Japanese only; any other or missing value means both. Type 0
    // thus makes bEnglish true and bJapanese false in the two tests below.
    DWORD type = 0xFFFFFFFFu;
    Numbered(name, sizeof name, "Type", i);
    if (!QueryNumber(key, name, &type)) type = 0xFFFFFFFFu;
    tagDRMDIC* entry = new (std::nothrow) tagDRMDIC();
    if (!entry) return;
    Copy(entry->szFile, file);
    Copy(entry->szTitle, title);
    entry->bEnglish = type != 1;
    entry->bJapanese = type != 0;
    entry->bEnabled = 1;
    // The root handle, cut to 32 bits, records the hive the entry came from. WriteDrmDic makes the
    // same cut before comparing, so both sides must stay alike.
    entry->dwHive = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(root));
    m_Dics.push_back(entry);
  });
  CloseKey(key);
}

// Takes the current user's list if its key exists and the machine's otherwise, never a mix of
// both. Entries from here have an index path, and a non-empty szIndex is what tells them from own
// entries in the rest of the class.
void CDrmReg::ReadSearchAppList() {
  HKEY root = HKEY_CURRENT_USER;
  HKEY key = OpenKey(root, kSearchAppKey);
  if (!key) {
    root = HKEY_LOCAL_MACHINE;
    key = OpenKey(root, kSearchAppKey);
  }
  if (!key) return;
  char multi[DRM_PATH_SIZE];
  GetMVPath("MVDICMULTIDIC", multi, sizeof multi);
  EndWithSeparator(multi, sizeof multi);
  // Own entries have already used part of the limit. The rest bounds the numbers tried, so an
  // incomplete dictionary uses up a try as well.
  const size_t tries = DRM_MAX_DICS - m_Dics.size();
  for (size_t n = 0; n < tries; ++n) {
    char name[32];
    Numbered(name, sizeof name, "Dictionary", static_cast<DWORD>(n));
    HKEY sub = OpenKey(key, name);
    // The subkeys are numbered without gaps, so the first one missing ends the list. One that
    // exists but lacks a value or a file is only skipped.
    if (!sub) break;
    char data[DRM_PATH_SIZE];
    char index[DRM_PATH_SIZE];
    char title[DRM_PATH_SIZE];
    const bool complete = QueryText(sub, "DicPath", data) && QueryText(sub, "IdxPath", index) &&
                          QueryText(sub, "Name", title);
    CloseKey(sub);
    if (!complete || !FileExists(data) || !FileExists(index)) continue;
    tagDRMDIC* entry = new (std::nothrow) tagDRMDIC();
    if (!entry) break;
    char stem[DRM_PATH_SIZE] = {};
    char extension[DRM_PATH_SIZE] = {};
    _splitpath(data, nullptr, nullptr, stem, extension);
    // Inside the shared folder only the stem is kept: dictA.bin becomes dict. Elsewhere the folder
    // stays in front, and the cut is the extension with its dot plus one letter: /d/dictA.bin has
    // 12 characters, the cut is 5, and /d/dict remains.
    if (strncasecmp(data, multi, std::strlen(multi)) == 0) {
      // The file name less its extension and its last (file-kind) letter.
      const size_t n = std::strlen(stem);
      if (n > 0) stem[n - 1] = 0;
      Copy(entry->szFile, stem);
    } else {
      Copy(entry->szFile, data);
      const size_t cut = std::strlen(extension) + 1;
      const size_t n = std::strlen(entry->szFile);
      entry->szFile[n > cut ? n - cut : 0] = 0;
    }
    Copy(entry->szIndex, index);
    Copy(entry->szTitle, title);
    entry->bEnglish = 1;
    entry->bJapanese = 1;
    entry->bEnabled = 1;
    entry->dwHive = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(root));
    m_Dics.push_back(entry);
  }
  CloseKey(key);
  // Titles the application switches to one language.
  for (int english = 1; english >= 0; --english) {
    char path[DRM_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s\\%s", kAutoSwitchKey, english ? "English" : "Japanese");
    HKEY names = OpenKey(root, path);
    if (!names) continue;
    ForEachText(names, "Name", [&](DWORD, const char* title) {
      for (tagDRMDIC* entry : m_Dics) {
        if (std::strcmp(entry->szTitle, title) != 0) continue;
        if (english) {
          entry->bJapanese = 0;
        } else if (entry->bJapanese) {
          entry->bEnglish = 0;
        } else {
          entry->bEnglish = 1;
          entry->bJapanese = 1;
        }
        break;
      }
    });
    CloseKey(names);
  }
}

// The order of the sources decides who wins: the machine's own list comes before the user's, and
// the application's list fills what room is left.
int CDrmReg::ReadDrmDic() {
  ClearDrmDic(0);
  if (m_nSwitches & DRM_LIST_OWN) {
    ReadOwnList(HKEY_LOCAL_MACHINE);
    ReadOwnList(HKEY_CURRENT_USER);
  }
  if (m_nSwitches & DRM_LIST_SEARCH_APP) ReadSearchAppList();
  return GetDrmDicCount();
}

int CDrmReg::ReadOrder() {
  if (ReadDrmDic() <= 0) return 0;
  readOrder(1);
  readOrder(0);
  return 1;
}

// Builds one language's order in two steps: first the stored entries in their stored sequence,
// then the registered dictionaries of that language that the stored order lacks. A newly installed
// dictionary therefore shows up at the end without being written first.
int CDrmReg::readOrder(int english) {
  ClearOrderInfo(english);
  std::vector<tagDRMDIC*>& order = Order(english);
  char path[DRM_PATH_SIZE];
  std::snprintf(path, sizeof path, "%s\\%s", kOwnKey, english ? "English" : "Japanese");
  char folder[DRM_PATH_SIZE];
  GetDrmFolder(folder);
  if (HKEY key = OpenKey(HKEY_CURRENT_USER, path)) {
    ForEachText(key, "File", [&](DWORD i, const char* value) {
      // The stored name may be a full path, a bare name or a stem. GetDrmDic is tried with it as
      // it stands, then with the folder and its separator put in front.
      const tagDRMDIC* registered = GetDrmDic(value);
      if (!registered) {
        char joined[DRM_PATH_SIZE * 2];
        std::snprintf(joined, sizeof joined, "%s%s", folder, value);
        registered = GetDrmDic(joined);
      }
      if (!registered) return;
      DWORD enabled = 0;
      char name[32];
      Numbered(name, sizeof name, "Enable", i);
      // An entry without its Enable value is dropped from the stored sequence; the second step can
      // still append it.
      if (!QueryNumber(key, name, &enabled)) return;
      tagDRMDIC* entry = new (std::nothrow) tagDRMDIC(*registered);
      if (!entry) return;
      entry->bEnabled = enabled != 0;
      order.push_back(entry);
    });
    CloseKey(key);
  }
  // Dictionaries enabled in the stored order count towards DRM_MAX_ENABLED first. Appended ones
  // are enabled only while the total is below that limit and are listed as disabled afterwards.
  int enabled = 0;
  for (const tagDRMDIC* entry : order) enabled += entry->bEnabled ? 1 : 0;
  for (const tagDRMDIC* registered : m_Dics) {
    if (!(english ? registered->bEnglish : registered->bJapanese)) continue;
    bool held = false;
    for (const tagDRMDIC* entry : order) {
      held = held || strcasecmp(entry->szFile, registered->szFile) == 0;
    }
    if (held) continue;
    tagDRMDIC* entry = new (std::nothrow) tagDRMDIC(*registered);
    if (!entry) break;
    entry->bEnabled = enabled < DRM_MAX_ENABLED;
    if (entry->bEnabled) ++enabled;
    order.push_back(entry);
  }
  return static_cast<int>(order.size());
}

// Matches the full stored path, or the part after the dictionary folder. The folder is used here
// just as GetMVPath gives it, without adding a separator. The entry returned still belongs to the
// list and is gone after the next ClearDrmDic.
tagDRMDIC* CDrmReg::GetDrmDic(const char* name) {
  if (!name) return nullptr;
  char folder[DRM_PATH_SIZE];
  GetMVPath("QuibDRT", folder, sizeof folder);
  const size_t n = std::strlen(folder);
  for (tagDRMDIC* entry : m_Dics) {
    if (strcasecmp(entry->szFile, name) == 0) return entry;
    if (n > 0 && std::strncmp(entry->szFile, folder, n) == 0 &&
        strcasecmp(entry->szFile + n, name) == 0) {
      return entry;
    }
  }
  return nullptr;
}

tagDRMDIC* CDrmReg::GetDrmDic(int index) {
  return index >= 0 && index < GetDrmDicCount() ? m_Dics[static_cast<size_t>(index)] : nullptr;
}

tagDRMDIC* CDrmReg::GetOrderInfo(int english, int index) {
  std::vector<tagDRMDIC*>& order = Order(english);
  return index >= 0 && static_cast<size_t>(index) < order.size() ? order[static_cast<size_t>(index)]
                                                                 : nullptr;
}

int CDrmReg::GetOrderInfoCount(int english) const {
  return static_cast<int>(english ? m_English.size() : m_Japanese.size());
}

// With ownOnly set, only entries without an index path go, and those of the search application
// stay.
void CDrmReg::ClearDrmDic(int ownOnly) {
  if (!ownOnly) {
    DeleteAll(m_Dics);
    return;
  }
  // Walking from the end keeps the indexes still to be visited valid after an erase.
  for (size_t i = m_Dics.size(); i-- > 0;) {
    if (m_Dics[i]->szIndex[0] == 0) {
      delete m_Dics[i];
      m_Dics.erase(m_Dics.begin() + static_cast<long>(i));
    }
  }
}

void CDrmReg::ClearOrderInfo(int english) { DeleteAll(Order(english)); }

// Finds out by opening the key for writing; the handle is closed at once and afterwards only
// compared with null.
int CDrmReg::CanWriteLocalMachineReg() {
  HKEY key = OpenKey(HKEY_LOCAL_MACHINE, kMachineKey, KEY_READ | KEY_WRITE);
  CloseKey(key);
  return key ? 1 : 0;
}

// Gives the name to store for an entry. With a folder of /drt/, /drt/a.dic is stored as a.dic,
// while /drt/sub/a.dic keeps its full path because it does not lie directly in the folder. An
// entry with an index path is checked against the other folder and stored without an extension.
// The out buffer must hold DRM_PATH_SIZE bytes.
void CDrmReg::StoredFile(const tagDRMDIC* entry, char* out) {
  char folder[DRM_PATH_SIZE];
  char name[DRM_PATH_SIZE] = {};
  char extension[DRM_PATH_SIZE] = {};
  if (entry->szIndex[0]) {
    GetMVPath("MVDICMULTIDIC", folder, sizeof folder);
    EndWithSeparator(folder, sizeof folder);
    if (!DirectlyIn(entry->szFile, folder)) return Copy(out, entry->szFile);
    _splitpath(entry->szFile, nullptr, nullptr, name, nullptr);
    return Copy(out, name);
  }
  GetDrmFolder(folder);
  if (!DirectlyIn(entry->szFile, folder)) return Copy(out, entry->szFile);
  _splitpath(entry->szFile, nullptr, nullptr, name, extension);
  char joined[DRM_PATH_SIZE * 2];
  _makepath(joined, nullptr, nullptr, name, extension);
  Copy(out, joined);
}

// Writes count numbered groups and returns count, or -1 when the key cannot be made. The stems
// array must end in null and name every value that write sets, or leftovers of a longer list would
// remain.
int CDrmReg::WriteNumbered(HKEY root, const char* path, const char* const* stems, int count,
                           const std::function<void(HKEY, DWORD)>& write) {
  HKEY key = CreateKey(root, path);
  if (!key) return -1;
  // The former count has to be read before it is overwritten, since it tells which numbers are
  // left over. Going from 5 entries to 3 deletes numbers 3 and 4 for each stem.
  DWORD old = 0;
  if (!QueryNumber(key, "Count", &old)) old = 0;
  for (int i = 0; i < count; ++i) write(key, static_cast<DWORD>(i));
  SetNumber(key, "Count", static_cast<DWORD>(count));
  for (DWORD i = static_cast<DWORD>(count); i < old && i < kMaxNumbers; ++i) {
    for (const char* const* stem = stems; *stem; ++stem) {
      char name[32];
      Numbered(name, sizeof name, *stem, i);
      RegDeleteValue(key, name, m_pMng, g_pWinRegFuncTbl);
    }
  }
  CloseKey(key);
  return count;
}

int CDrmReg::writeDic(HKEY hive, const std::vector<tagDRMDIC*>& entries) {
  static const char* const kStems[] = {"File", "Title", "Type", nullptr};
  return WriteNumbered(hive, kOwnKey, kStems, static_cast<int>(entries.size()),
                       [&](HKEY key, DWORD i) {
                         const tagDRMDIC* entry = entries[i];
                         char name[32];
                         char file[DRM_PATH_SIZE];
                         StoredFile(entry, file);
                         Numbered(name, sizeof name, "File", i);
                         SetText(key, name, file);
                         Numbered(name, sizeof name, "Title", i);
                         SetText(key, name, entry->szTitle);
                         // The reverse of the reading in ReadOwnList: 0 for English only, 1 for
                         // Japanese only, and all bits set for the rest.
                         const DWORD type = entry->bEnglish && !entry->bJapanese   ? 0
                                            : !entry->bEnglish && entry->bJapanese ? 1
                                                                                   : 0xFFFFFFFFu;
                         Numbered(name, sizeof name, "Type", i);
                         SetNumber(key, name, type);
                       });
}

// Writes each own entry back to the hive it was read from. Entries of the search application are
// left out, as their list belongs to that application. A hive with no entries is still written,
// which sets its Count to 0 and deletes the old values.
int CDrmReg::WriteDrmDic(int userOnly) {
  const DWORD machine = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(HKEY_LOCAL_MACHINE));
  const DWORD user = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(HKEY_CURRENT_USER));
  auto own = [this](DWORD hive) {
    std::vector<tagDRMDIC*> entries;
    for (tagDRMDIC* entry : m_Dics) {
      if (entry->dwHive == hive && entry->szIndex[0] == 0) entries.push_back(entry);
    }
    return entries;
  };
  if (!userOnly && CanWriteLocalMachineReg()) writeDic(HKEY_LOCAL_MACHINE, own(machine));
  writeDic(HKEY_CURRENT_USER, own(user));
  return 1;
}

// The order goes to the current user's hive whatever hive a dictionary came from, and it includes
// the search application's entries.
int CDrmReg::writeOrder(int english) {
  static const char* const kStems[] = {"File", "Enable", nullptr};
  char path[DRM_PATH_SIZE];
  std::snprintf(path, sizeof path, "%s\\%s", kOwnKey, english ? "English" : "Japanese");
  const std::vector<tagDRMDIC*>& order = Order(english);
  return WriteNumbered(HKEY_CURRENT_USER, path, kStems, static_cast<int>(order.size()),
                       [&](HKEY key, DWORD i) {
                         char name[32];
                         char file[DRM_PATH_SIZE];
                         StoredFile(order[i], file);
                         Numbered(name, sizeof name, "File", i);
                         SetText(key, name, file);
                         Numbered(name, sizeof name, "Enable", i);
                         SetNumber(key, name, order[i]->bEnabled ? 1 : 0);
                       });
}

int CDrmReg::WriteOrder() {
  writeOrder(0);
  writeOrder(1);
  return 1;
}

int CDrmReg::AddDrmDic(const tagDRMDIC* entry) {
  if (!entry || m_Dics.size() >= DRM_MAX_DICS) return 0;
  // An entry read from the search application has its extension cut from szFile, so its index file
  // is what shows that it exists.
  if (!FileExists(entry->szFile) && !FileExists(entry->szIndex)) return 0;
  for (tagDRMDIC* registered : m_Dics) {
    // Overwriting in place keeps the position in the list and the pointers already handed out.
    if (SameFile(registered, entry)) {
      *registered = *entry;
      return 1;
    }
  }
  tagDRMDIC* copy = new (std::nothrow) tagDRMDIC(*entry);
  if (!copy) return 0;
  m_Dics.push_back(copy);
  return 1;
}

// Replaces the entry for the same file where it stands, or appends a copy. The caller keeps its
// own entry either way.
int CDrmReg::AddOrderInfo(int english, const tagDRMDIC* entry) {
  if (!entry) return 0;
  std::vector<tagDRMDIC*>& order = Order(english);
  for (tagDRMDIC* held : order) {
    if (SameFile(held, entry)) {
      *held = *entry;
      return 1;
    }
  }
  tagDRMDIC* copy = new (std::nothrow) tagDRMDIC(*entry);
  if (!copy) return 0;
  order.push_back(copy);
  return 1;
}

// Fills paths and flags with the first entries of one language's order, English when kind is not
// zero. Disabled entries are included with their flag at 0. Returns 1 when at least one was
// filled, not how many, and leaves the remaining slots untouched.
int ReadDrmOrder(int kind, int multiEnable, char (*paths)[DRM_PATH_SIZE], int* flags, int count,
                 NSIO_MNG* mng) {
  if (!paths || !flags || count <= 0) return 0;
  // multiEnable serves as the list switches, so its bits choose which sources ReadDrmDic reads.
  // With neither bit set nothing is registered and the result is 0.
  CDrmReg reg(nullptr, mng, 2, multiEnable);
  if (reg.ReadOrder() <= 0) return 0;
  const int english = kind ? 1 : 0;
  int filled = 0;
  for (int i = 0; i < count && i < reg.GetOrderInfoCount(english); ++i) {
    const tagDRMDIC* entry = reg.GetOrderInfo(english, i);
    if (!entry) break;
    std::snprintf(paths[i], DRM_PATH_SIZE, "%s", entry->szFile);
    flags[i] = entry->bEnabled;
    ++filled;
  }
  return filled > 0 ? 1 : 0;
}
