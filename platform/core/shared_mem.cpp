/*
 * Gives the process its two settings blocks, fills them in and releases them. MapSharedMem settles
 * the folder mode and the profile, then opens or creates two named mappings, or takes zero-filled
 * heap memory when it gets neither. A block whose dwSetUp is still 0 goes through
 * SetUpSharedBlocks, while one already set up has just its changed parts reread; FinishSetUp then
 * follows in both cases. The steps pass data through lpShared and lpShared_Common rather than
 * arguments, so both must be set first. fUseSharedMem records where the memory came from, and
 * UnmapSharedMem relies on it to release the blocks the right way.
 */
#include "platform/core/shared_mem.h"

#include <strings.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/app_detect.h"
#include "platform/core/history_file.h"
#include "platform/core/private_setting.h"
#include "platform/core/prof_item.h"
#include "platform/core/prof_setting.h"
#include "platform/core/reg_option.h"
#include "platform/core/shared_data.h"
#include "platform/core/shared_name.h"
#include "platform/core/system_query.h"
#include "platform/core/user_setup.h"
#include "platform/folder.h"
#include "platform/prof_registry.h"
#include "platform/windows.h"

// Process-wide state of the start-up, written by the attach and detach of
// the library, which the loader serialises.
char g_szSharedNameExt[SHARED_NAME_EXT_SIZE] = "";
// 1 while the blocks are views of named mappings, 0 while they are heap memory or absent.
int fUseSharedMem = 0;

namespace {

// Stem of the per-profile block's name; MapSharedMem may add "_" and a suffix made from the
// profile. The common block's name takes no suffix, so processes with different profiles still
// meet in one common block.
const char kSharedName[] = "MvMmfQuib20wSharedMemory";
const char kCommonName[] = "MvMmfQuib20wShared_CommonMemory";
const char kStartMutex[] = "MvMtxQuib20wSharedMemory";
constexpr DWORD kQuibVersionBase = 20;  // g_dwQUIBPRVVERSION
// Milliseconds to wait for the start-up mutex in a process flagged fIsNoWaitInfinite; others take
// LoadTimeOutCountFromReg.
constexpr DWORD kNoWaitLimit = 5000;
constexpr DWORD kDefaultTimeOut = 20000;
// Byte offsets in the common block, for use with SharedField(). This one falls inside
// WindowStates, the next three inside Area28588.
constexpr size_t kAttachCounter = 26880;
constexpr size_t kExtraEnginePath = 37300;
constexpr size_t kExtraEngineTitle = 37560;
constexpr size_t kExtraEngineResult = 37640;

// Null until SetExtraEngineNamer is called, and FinishSetUp then skips the call. Being atomic, it
// may be set while another thread reads it.
std::atomic<void (*)(const char*)> g_extraEngineNamer{nullptr};

// Both stay null in the heap form.
HANDLE g_hSharedMap = nullptr;
HANDLE g_hCommonMap = nullptr;
HMODULE g_hModule = nullptr;

// Cuts the text to 259 bytes and a terminator; null gives an empty text. The target needs
// SHARED_PATH_SIZE bytes and must not overlap the source.
void CopyFolder(char* out, const char* text) {
  std::snprintf(out, SHARED_PATH_SIZE, "%.*s", SHARED_PATH_SIZE - 1, text ? text : "");
}

// Rereads the common profile's states into the common block.
void RestoreCommonStates(bool keepPalette) {
  tag_Shared_CommonData* common = lpShared_Common;
  // An unfit profile leaves an empty path and a cleared flag, and that flag makes the next joining
  // process run this function again.
  int valid = CheckProfileVersion(common->szCommonProfile);
  if (!valid) common->szCommonProfile[0] = 0;
  common->bCommonProfileValid = valid ? 1 : 0;
  RestoreVarAzCommonData();
  if (!fIsQuibMN) {
    BYTE palette[144];
    // These 144 bytes start at block offset 26540 (26500 + 40), so the position words at 26548 and
    // 26552 lie within them. They are saved first because RestorePaletteStatus writes the palette
    // state anew.
    std::memcpy(palette, common->WindowStates + 40, sizeof palette);
    const INT x = SharedField<INT>(common, 26548);
    const INT y = SharedField<INT>(common, 26552);
    RestorePaletteStatus();
    // The palette keeps where it was unless it never had a place.
    if (keepPalette && !(x == INT(0x80000000) && y == INT(0x80000000))) {
      std::memcpy(common->WindowStates + 40, palette, sizeof palette);
    }
  }
  RestoreCandStatus();
  RestoreGuideStatus();
  RestoreCommentStatus();
  RestoreSoftkeyStatus();
  RestoreTegakiStatus();
  RestoreIncreWndStatus();
  RestoreDatePaletteState();
}

void RecordSystemWords(tag_Shared_CommonData* common) {
  const LONG kind = IsRunOnNT();
  common->dwOsKind = static_cast<DWORD>(kind);
  common->dwPrivateSetting = 1;
  common->dwOsVersion = static_cast<DWORD>(GetWinVersion());
  // Kind 1 and kinds with bit 16 set give 0: 2 gives 1, 0x10002 gives 0.
  common->bNotClassicKind = !(kind == 1 || (static_cast<DWORD>(kind) & 0x10000u)) ? 1 : 0;
}

// Steps 8 to 10 of the start-up, once the blocks are there.
void FinishSetUp() {
  tag_SharedData* shared = lpShared;
  tag_Shared_CommonData* common = lpShared_Common;
  common->dwExtSetUp = static_cast<DWORD>(GetExtensionSetupInfoFromRegistry());
  SetSharedField<INT>(common, kAttachCounter, SharedField<INT>(common, kAttachCounter) + 1);
  // The old value is read before it is overwritten, because the search switch is restored just on
  // the change from 0 to 1, and then only if it is off. A status of 0 turns the switch off.
  const DWORD before = common->dwRefSetUp;
  const DWORD now = GetWickettSetupStatusFromReg() ? 1 : 0;
  common->dwRefSetUp = now;
  shared->wMultiDic = static_cast<WORD>(g_nMultiDicEnable);
  if (!before && now && shared->dwRefSearch == 0) RestoreDrmSearchEnable();
  if (!now) shared->dwRefSearch = 0;
  // One empty list is enough to have both rebuilt.
  if (common->bReload || shared->szEngRefDic[0][0] == 0 || shared->szJpnRefDic[0][0] == 0) {
    int flags[SHARED_REFDIC_COUNT] = {};
    GetDefaultQuibMultiDic(1, g_nMultiDicEnable, shared->szEngRefDic, flags, SHARED_REFDIC_COUNT);
    for (int i = 0; i < SHARED_REFDIC_COUNT; ++i) shared->dwEngRefFlags[i] = flags[i];
    GetDefaultQuibMultiDic(0, g_nMultiDicEnable, shared->szJpnRefDic, flags, SHARED_REFDIC_COUNT);
    for (int i = 0; i < SHARED_REFDIC_COUNT; ++i) shared->dwJpnRefFlags[i] = flags[i];
  }
  char* path = reinterpret_cast<char*>(common) + kExtraEnginePath;
  char* title = reinterpret_cast<char*>(common) + kExtraEngineTitle;
  unsigned long priority = 1;
  // The path stays in the block, so a later attach passes it in nonempty and the lookup of path
  // and title is not repeated. The priority is not kept.
  SetSharedField<INT>(common, kExtraEngineResult, getExtraTransProf(path, title, &priority));
  if (path[0] != 0) {
    if (void (*name)(const char*) = g_extraEngineNamer.load()) name(path);
  }
  CheckQuibSyncEnabled();
  if (fUseSharedMem) {
    GetFolderAppData(common->szAppData);
    GetFolderLocalAppData(common->szLocalAppData);
  }
  // The histories belong to the desktops here: without a folder these
  // calls read nothing.
  ReadHistoryFile(common, shared, nullptr, nullptr, nullptr);
  if (!common->bCorrectChanged) LoadCorrectHistory(nullptr, nullptr, nullptr);

  g_bPaletteShow = shared->nPaletteShow;
  // "As saved" turns into hidden in one case: system version 5.1 (0x501), a user other than
  // SYSTEM, and a user folder under the system directory's CONFIG folder, compared without regard
  // to case. The logon screen's process keeps -1.
  if (shared->nPaletteShow == -1 && strcasecmp(g_szProcessFileName, "LOGONUI.EXE") != 0 &&
      std::u16string(shared->wzUserName) != u"SYSTEM" &&
      std::u16string(shared->wzUserName) != u"system" && GetWinVersion() == 0x501) {
    char system[SHARED_PATH_SIZE] = {};
    GetSystemDirectory(system, sizeof system);
    std::strncat(system, "\\CONFIG", sizeof system - std::strlen(system) - 1);
    if (system[0] && strncasecmp(common->szUserFolder, system, std::strlen(system)) == 0) {
      g_bPaletteShow = 0;
    }
  }
  shared->bAppProfileEnabled = IsEnableAppProf();
  // The table is read even when fIsQuibMN is set, since that call comes first; then just the copy
  // into the block is skipped.
  if (ProfRegGetMiscValue() && !fIsQuibMN) {
    common->dwTrayMode = static_cast<DWORD>(PR_GetTrayMode());
    common->dwTrayDisplayMode = static_cast<DWORD>(PR_GetDispTrayMeeseMode());
  }
  // Cleared last, because the dictionary lists above still depend on it.
  common->bReload = 0;
}

}  // namespace

// Call before MapSharedMem: the first set-up takes the version word from this module's file.
void SetSharedModule(HMODULE module) { g_hModule = module; }

// Versions are major * 256 + minor, so the registry is asked from 6.0 (0x600) on; 5.1 (0x501)
// gives 0 without a look.
void GetLILObjectMode() {
  g_nLILObjectMode = 0;
  if (GetWinVersion() > 0x5FF && LoadKernelObjSecuModeFromReg() == 1) g_nLILObjectMode = 1;
}

// Packs a file version into a word, one byte for the first two parts and one for the last two. A
// null name, a file without version data or a failed query gives 0x0101.
WORD GetMVVersion(const char* file) {
  DWORD handle = 0;
  const DWORD size = file ? GetFileVersionInfoSize(file, &handle) : 0;
  if (size == 0) return 0x0101;
  char* block = new char[size];
  DWORD* fixed = nullptr;
  UINT length = 0;
  WORD version = 0x0101;
  // Sixteen bytes are required because fixed[3] is read. The pointer leads into block, so the
  // values must be taken before the delete.
  if (GetFileVersionInfo(file, handle, size, block) &&
      VerQueryValue(block, "\\", reinterpret_cast<LPVOID*>(&fixed), &length) && fixed &&
      length >= 4 * sizeof(DWORD)) {
    const DWORD ms = fixed[2];
    const DWORD ls = fixed[3];
    const BYTE high =
        static_cast<BYTE>((ms & 0xFFFF) + 16 * (ms >> 16) - 16 * kQuibVersionBase + 16);
    const BYTE low = static_cast<BYTE>((ls & 0xFFFF) + 16 * (ls >> 16));
    version = static_cast<WORD>(high << 8 | low);
  }
  delete[] block;
  return version;
}

// In milliseconds. A stored 0 is taken as it is and means no waiting; only a missing value gives
// 20,000.
DWORD LoadTimeOutCountFromReg() {
  DWORD value = 0;
  return GetProductDwordFromReg("TimeOutCount", &value) ? value : kDefaultTimeOut;
}

// Just a stored 1 turns reloading on; other numbers count as 0.
DWORD LoadReloadProfileModeFromReg() {
  DWORD value = 0;
  return GetProductDwordFromReg("ReloadProfile", &value) && value == 1 ? 1 : 0;
}

// Fills new blocks; does nothing while either pointer is null. first says that the common block is
// new as well: without it, the histories, window states and user names already there are left
// alone, while folders, common profile and disabled functions are determined again. folderStep
// matters only together with first.
void SetUpSharedBlocks(const char* profile, unsigned isApplication, bool first, bool folderStep) {
  tag_SharedData* shared = lpShared;
  tag_Shared_CommonData* common = lpShared_Common;
  if (!shared || !common) return;
  if (first) {
    if (folderStep) {
      common->szAppData[0] = 0;
      common->szLocalAppData[0] = 0;
      common->dwFolderUpdate = 0;
    }
    char module[SHARED_PATH_SIZE] = {};
    GetModuleFileName(g_hModule, module, sizeof module);
    common->wVersion = GetMVVersion(module);
    // The input contexts of this platform speak UTF-16 only.
    common->bUnicode = 1;
    RecordSystemWords(common);
    ProfRegGetValueOnce();
    common->dwNoUserFolderSetUp = static_cast<DWORD>(PR_GetDisableSetupFodler());
    char install[SHARED_PATH_SIZE] = {};
    const int length = GetMVPath("QUIB20", install, sizeof install);
    if (length >= 0 && length < SHARED_PATH_SIZE) install[length] = 0;
    const size_t n = std::strlen(install);
    // The stored folder carries no trailing backslash: "C:\X\" becomes "C:\X".
    if (n && install[n - 1] == '\\') install[n - 1] = 0;
    CopyFolder(common->szInstallFolder, install);
    common->szThirdFolder[0] = 0;
  }
  char folder[SHARED_PATH_SIZE] = {};
  if (!GetUserDataFolder(folder, 0)) folder[0] = 0;  // the set-up below makes it
  common->dwPrivateSetting =
      static_cast<DWORD>(GetPrivateSetting(common->szUserFolder, SHARED_PATH_SIZE, folder));
  // These copies must follow the steps that fill the common block's folders, or the per-profile
  // block would keep empty ones.
  CopyFolder(shared->szInstallFolder, common->szInstallFolder);
  CopyFolder(shared->szUserFolder, common->szUserFolder);
  CopyFolder(shared->szThirdFolder, common->szThirdFolder);
  SetupUserFolder();
  RecordSystemWords(common);
  GetUserProfile(common->szCommonProfile, 0);
  const int valid = CheckProfileVersion(common->szCommonProfile);
  if (!valid) common->szCommonProfile[0] = 0;
  common->bCommonProfileValid = valid ? 1 : 0;
  // Starts as zeros and is copied whole, so a function no longer listed is switched on again. The
  // 512 words take 2,048 bytes and end right before dwNoUserFolderSetUp at 39704.
  int disabled[kDisabledFunctionWords] = {};
  GetDisabledFuncListFromReg(disabled, kDisabledFunctionWords);
  std::memcpy(reinterpret_cast<BYTE*>(common) + kDisabledFunctions, disabled, sizeof disabled);

  // ReadProfileSetting takes no arguments, so the path and kind go into the block first.
  CopyFolder(shared->szProfile, profile);
  shared->nAppProfile = static_cast<INT>(isApplication);
  ReadProfileSetting();

  if (first) {
    // A new block has no palette position worth keeping, hence false.
    RestoreCommonStates(false);
    RestoreGeneralCommonProf();
    ResetDecData(&common->History);
    ResetDecData(&common->GakuHistory);
    common->bHistoryChanged = 0;
    common->dw1304 = 0;
    common->dw1844 = 0;
    common->n1860 = -1;
    common->n1864 = -1;
    GetUserInfo(common->wzUserName, 80, common->wzOrganization, 40);
    common->dwHidePrevStatus = static_cast<DWORD>(PR_GetHidePrevStatusMode());
    const int toolBar = PR_GetTBEnableValue();
    // 2 means on for any version, 1 means on below 5.1: with 1, version 0x500 gives 1 and 0x601
    // gives 0.
    common->bToolBar = toolBar == 2 || (toolBar == 1 && GetWinVersion() < 0x501) ? 1 : 0;
    GetMSOfficeAppVersion();
    common->bCorrectChanged = 0;
    common->bCorrectPresent = 0;
  }
  // A process that finds this nonzero joins the block instead of setting it up.
  shared->dwSetUp = 1;
  std::memcpy(shared->wzUserName, common->wzUserName, sizeof shared->wzUserName);
  std::memcpy(shared->wzOrganization, common->wzOrganization, sizeof shared->wzOrganization);
}

// Answers 1 when the blocks are there and filled, 0 when they cannot be had or a step throws.
int MapSharedMem() {
  HANDLE startMutex = nullptr;
  try {
    // 1. Folder mode.
    const LONG kind = IsRunOnNT();
    if ((static_cast<DWORD>(kind) & 0x20000u) && fIsExplorer) SetFolderModeForce(1);
    if (fIsSystemUser || fIsWINLOGON) SetFolderModeDefaultForceReg(1);
    const int mode = RegGetFolderMode(kind);
    SetGetFolderMode(mode);
    bool folderStep = false;
    if (kind == 1 || kind == 2) {
      SetUserShared(1);
      folderStep = mode == 0;
    } else if (fIsWin3xxApp && mode == 0) {
      Set16bitApp(1);
      folderStep = true;
    }
    // 2, 3. The system version and the profile of this process.
    GetWinVersion();
    char profile[SHARED_PATH_SIZE] = {};
    unsigned isApplication = 0;
    GetActiveProfileEx(profile, sizeof profile, &isApplication, 0);
    CopyFolder(g_szSharedNameExt, profile);
    char name[SHARED_NAME_SIZE];
    std::snprintf(name, sizeof name, "%s", kSharedName);
    // An application with its own profile gets its own per-profile block; other processes share
    // the one with the plain name.
    if (isApplication && !fIsNOSHARED) {
      char user[kUserNameBuffer] = {};
      DWORD userSize = sizeof user;
      if (!GetUserNameA(user, &userSize)) userSize = 0;
      // The stem has 24 characters. A three-letter user name counts 4 with its terminator, which
      // leaves 256 - 24 - 4 = 228 for the suffix; a negative rest becomes 0 below.
      const int limit = 256 - static_cast<int>(sizeof kSharedName - 1) - static_cast<int>(userSize);
      char suffix[SHARED_NAME_EXT_SIZE] = {};
      conv_for_sharedname(profile, suffix, limit > 0 ? limit : 0);
      // The limit keeps the name, the user part added later and its
      // terminator within the name buffer.
      const std::string joined = std::string(kSharedName) + "_" + suffix;
      std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof name - 1), joined.c_str());
      CopyFolder(g_szSharedNameExt, suffix);
    } else {
      g_szSharedNameExt[0] = 0;
    }
    // 4. The start-up mutex.
    startMutex = QB_CreateMutex(nullptr, FALSE, kStartMutex);
    if (startMutex && GetLastError() == static_cast<DWORD>(ERROR_ALREADY_EXISTS)) {
      WaitForSingleObject(startMutex, fIsNoWaitInfinite ? kNoWaitLimit : LoadTimeOutCountFromReg());
    }
    // 5 to 7. Join the blocks, or make them.
    const BOOL perUser = IsUserProfileEnabledEx();
    // Opening comes before creating, so that a missing handle shows which block is new. If the
    // common block exists and the per-profile one does not, as for a second application profile,
    // first stays false and the common data survive.
    g_hSharedMap = QbOpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, name, perUser);
    g_hCommonMap = QbOpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, kCommonName, perUser);
    bool first = false;
    if (!g_hSharedMap) {
      g_hSharedMap = QbCreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                         SHARED_DATA_SIZE, name, perUser);
      if (!g_hCommonMap) {
        g_hCommonMap = QbCreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                           SHARED_COMMONDATA_SIZE, kCommonName, perUser);
        first = true;
      }
    }
    // Where no named mapping can be had at all (the emulation keeps none
    // between processes), this process's own blocks stand for them, as for
    // the first process of a desktop.
    const bool alone = !g_hSharedMap && !g_hCommonMap;
    if (g_hSharedMap && g_hCommonMap) {
      lpShared = static_cast<tag_SharedData*>(
          MapViewOfFile(g_hSharedMap, FILE_MAP_ALL_ACCESS, 0, 0, SHARED_DATA_SIZE));
      lpShared_Common = static_cast<tag_Shared_CommonData*>(
          MapViewOfFile(g_hCommonMap, FILE_MAP_ALL_ACCESS, 0, 0, SHARED_COMMONDATA_SIZE));
    } else if (alone) {
      // Zero-filled like a fresh mapping, so dwSetUp reads 0 and the full set-up runs.
      lpShared = static_cast<tag_SharedData*>(std::calloc(1, SHARED_DATA_SIZE));
      lpShared_Common = static_cast<tag_Shared_CommonData*>(std::calloc(1, SHARED_COMMONDATA_SIZE));
      first = true;
    }
    // Also reached when just one of the two mappings could be had, as neither branch above then
    // sets the pointers.
    if (!lpShared || !lpShared_Common) {
      // Set before UnmapSharedMem, which chooses by it between unmapping and free().
      fUseSharedMem = alone ? 0 : 1;
      UnmapSharedMem();
      if (startMutex) {
        ReleaseMutex(startMutex);
        CloseHandle(startMutex);
      }
      return 0;
    }
    fUseSharedMem = alone ? 0 : 1;
    if (lpShared->dwSetUp) {
      // 6. Join: reread what changed.
      SetupUserFolder();
      const bool reload = LoadReloadProfileModeFromReg() == 1;
      if (reload) lpShared_Common->bReload = 1;
      // Paths differing only in case count as the same profile, and its settings in the block then
      // stand without a reread.
      if (reload || strcasecmp(profile, lpShared->szProfile) != 0 || lpShared->dwValid == 0) {
        CopyFolder(lpShared->szProfile, profile);
        ReadProfileSetting();
      } else if (lpShared->nCustomReload) {
        ReloadCustomData();
      }
      // true keeps the palette where the running processes have it.
      if (reload || !lpShared_Common->bCommonProfileValid) RestoreCommonStates(true);
    } else {
      SetUpSharedBlocks(profile, isApplication, first, folderStep);
    }
    // 8 to 10.
    FinishSetUp();
    // 11.
    if (startMutex) {
      ReleaseMutex(startMutex);
      CloseHandle(startMutex);
    }
    return 1;
  } catch (...) {
    if (startMutex) {
      ReleaseMutex(startMutex);
      CloseHandle(startMutex);
    }
    return 0;
  }
}

// With the flag at 0 the pointers go to free(), so they must then be null or come from the C heap.
// A second call finds nulls and does nothing.
void UnmapSharedMem() {
  if (fUseSharedMem) {
    if (lpShared) UnmapViewOfFile(lpShared);
    if (lpShared_Common) UnmapViewOfFile(lpShared_Common);
    if (g_hSharedMap) CloseHandle(g_hSharedMap);
    if (g_hCommonMap) CloseHandle(g_hCommonMap);
    g_hSharedMap = nullptr;
    g_hCommonMap = nullptr;
  } else {
    std::free(lpShared);
    std::free(lpShared_Common);
  }
  lpShared = nullptr;
  lpShared_Common = nullptr;
}

// Turns the mapped blocks into a private copy, after which changes by other processes no longer
// arrive. Pointers into the old views become invalid. If memory runs out, the mapping stays in
// use.
void MoveSharedToHeap() {
  if (!fUseSharedMem || !lpShared || !lpShared_Common) return;
  void* shared = std::calloc(1, SHARED_DATA_SIZE);
  void* common = std::calloc(1, SHARED_COMMONDATA_SIZE);
  if (!shared || !common) {
    std::free(shared);
    std::free(common);
    return;
  }
  std::memcpy(shared, lpShared, SHARED_DATA_SIZE);
  std::memcpy(common, lpShared_Common, SHARED_COMMONDATA_SIZE);
  // Must run while the flag is still 1 and before the new pointers are stored, because it releases
  // by that flag and sets both pointers to null.
  UnmapSharedMem();
  lpShared = static_cast<tag_SharedData*>(shared);
  lpShared_Common = static_cast<tag_Shared_CommonData*>(common);
  fUseSharedMem = 0;
}

// Takes effect at the next FinishSetUp, so set it before MapSharedMem; null removes it.
void SetExtraEngineNamer(void (*name)(const char* path)) { g_extraEngineNamer = name; }
