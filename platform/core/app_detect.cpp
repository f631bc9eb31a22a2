/*
 * Works out which program the process is from its executable's name, path and version data, and
 * records the answer in process-wide flags. DetectApps takes the path from GetProcessFileName,
 * reduces it to g_szProcessFileName and compares that name, ignoring case, with fixed names and
 * tables; the maker test needs the path itself, since it reads the file's version resource.
 * CheckApps tests the same global name, so it recognises a program only once that name is filled
 * in. The two profile functions at the end use none of the flags, and GetActiveProfileEx queries
 * the process afresh.
 */
#include "platform/core/app_detect.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/core/shared_data.h"
#include "platform/core/user_setup.h"
#include "platform/folder.h"
#include "platform/mbstring.h"
#include "platform/prof_registry.h"
#include "platform/windows.h"

// Written by the start-up before any request runs and only read later, so
// they take no lock.
int fIsNTDOSPrompt = 0, fIs95DOSPrompt = 0;
int fIsMSWord95 = 0, fIsWordPad = 0, fIsMSWorks = 0, fIsMSAccess95 = 0, fIsMSIME97M = 0,
    fIsPowerPoint = 0, fIsRealJukeBox = 0, fIsExcel = 0;
int fIsNOSHARED = 0;
int fIsWINLOGON = 0, fIsSystemUser = 0, fIsNoWaitInfinite = 0;
int fIsWSKDMN = 0;
int fIsIE = 0;
int fIsNoUseTxiApp = 0;
int fIsGuideProcess = 0;
int fIsNoPltKanjiOff = 0;
int fIsNoCursorPos = 0;
int fIsQuibTools = 0, fIsQuibMN = 0, fIsNoTpSendStr = 0, fIsTpProcess = 0;
int fIsMorv4xxApp = 0;
int fIsMvFerndocApp = 0, fIsNoPltForceHide = 0;
int fIsNo_CTRL_C = 0, fIsFbApp = 0;
int fIsExplorer = 0;
int fIsAutoAbbrevPut = 0;
int fIsWin3xxApp = 0;
int fIsMorv3xxApp = 0;
int fIsMorv346 = 0;
int fIsOrganize = 0, fIsLotus123 = 0, fIsMSWord60 = 0;
int fIsNoPltDisp = 0;

char g_szProcessFileName[PROCESS_NAME_SIZE] = "";
DWORD g_nTAPISRV_mode = 0;

namespace {

const char* const kQuibTools[] = {"QUIB20CP.EXE", "QUIB20MN.EXE", "QUIB20AL.EXE", "QUIB20ES.EXE",
                                  "QUIB20TP.EXE"};
const char kCharPalette[] = "QUIB20CP.EXE";
const char kToolBar[] = "QUIB20MN.EXE";
const char kTextPalette[] = "QUIB20TP.EXE";

// Editions of the maker's word processor.
const char* const kWordProcessors[] = {
    "MVWRITE.EXE",  "MVWRITE2.EXE", "MVWRITE3.EXE", "MVWRITE4.EXE", "MVWRITE5.EXE",
    "MVWRITE6.EXE", "MVWRITE7.EXE", "MVWRITE8.EXE", "MVWRITE9.EXE", "MVWRT10.EXE",
    "MVWRT11.EXE",  "MVWRT12.EXE",  "MVWRTVW.EXE",  "MVWRTLT.EXE",  nullptr,
};
// The maker's applications that put abbreviations on their own.
const char* const kAutoAbbrevPrograms[] = {
    "MVCALC.EXE", "MVSHEET.EXE", "MVPRES.EXE",  "MVNOTE.EXE", "MVMAIL.EXE", "MVCARD.EXE",
    "MVDRAW.EXE", "MVPHOTO.EXE", "MVLABEL.EXE", "MVADDR.EXE", "MVFORM.EXE", "MVDIARY.EXE",
    "MVMEMO.EXE", "MVPLAN.EXE",  "MVPRINT.EXE", "MVSCAN.EXE", "MVWEB.EXE",  "MVBOOK.EXE",
    "MVDOC.EXE",  "MVTABLE.EXE", nullptr,
};
// The maker's programs that must not get Control+C, and its browser.
const char* const kNoCtrlCPrograms[] = {"MVTERM.EXE", nullptr};
const char* const kMakerBrowsers[] = {"MVBROWSE.EXE", nullptr};
// Spellings of the maker's name in a version resource.
const char* const kMakerNames[] = {"MORVANE", "Morvane", "morvane", "モルバーン",
                                   "株式会社モルバーン"};

const char* const kPaletteOffPrograms[] = {
    "CCAPP.EXE",    "CCREGVFY.EXE", "CCEVTMGR.EXE", "CCPXYSVC.EXE", "NAVAPSVC.EXE",
    "NAVAPW32.EXE", "NISUM.EXE",    "RAMASST.EXE",  "UPEKSVR.EXE",
};

bool Is(const char* name) { return strcasecmp(g_szProcessFileName, name) == 0; }

// Walks up to the closing null entry, so a table passed here must end in nullptr. kQuibTools and
// kPaletteOffPrograms have no such entry and are walked by range-for instead; passing them here
// would read past their end.
bool InTable(const char* name, const char* const* table) {
  if (!name) return false;
  for (; *table; ++table) {
    if (strcasecmp(name, *table) == 0) return true;
  }
  return false;
}

// The process-listing functions of the system library, when found.
typedef HANDLE (*SnapshotFn)(DWORD flags, DWORD processId);
// Has the layout of the system's PROCESSENTRY32 record. The walk functions fill it in place, so
// the order and widths of the fields must not change.
struct ProcessEntry {
  DWORD size;
  DWORD usage;
  DWORD processId;
  ULONG_PTR heapId;
  DWORD moduleId;
  DWORD threads;
  DWORD parentId;
  LONG priority;
  DWORD flags;
  char exeFile[PROCESS_NAME_SIZE];
};
typedef BOOL (*ProcessWalkFn)(HANDLE snapshot, ProcessEntry* entry);
SnapshotFn g_pCreateSnapshot = nullptr;
ProcessWalkFn g_pProcessFirst = nullptr;
ProcessWalkFn g_pProcessNext = nullptr;

// The step through void (*)() converts between unlike function pointer types without a direct cast
// from one to the other.
template <typename Fn>
Fn ProcAs(FARPROC proc) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

int InitToolhelp32() {
  HMODULE kernel = LoadLibrary("KERNEL32.DLL");
  if (!kernel) return 0;
  static const char* const kNames[] = {"CreateToolhelp32Snapshot",
                                       "Module32First",
                                       "Module32Next",
                                       "Process32First",
                                       "Process32Next",
                                       "Thread32First",
                                       "Thread32Next"};
  // All seven names must resolve before a pointer is stored, although only three are kept. An
  // answer of 1 therefore means that the three pointers can be called, and a failed lookup leaves
  // them as they were.
  for (const char* name : kNames) {
    if (!GetProcAddress(kernel, name)) return 0;
  }
  g_pCreateSnapshot = ProcAs<SnapshotFn>(GetProcAddress(kernel, "CreateToolhelp32Snapshot"));
  g_pProcessFirst = ProcAs<ProcessWalkFn>(GetProcAddress(kernel, "Process32First"));
  g_pProcessNext = ProcAs<ProcessWalkFn>(GetProcAddress(kernel, "Process32Next"));
  return 1;
}

// Asks the module query when direct is set or the listing functions are missing; otherwise it
// looks for the current process id in a process snapshot. The output is an empty string from the
// start, so a failure that writes nothing still leaves a readable result. The returned length
// counts the terminator: "A.EXE" gives 6.
DWORD GetProcessFileName(char* out, unsigned long size, int direct) {
  if (!out || size == 0) return 0;
  out[0] = 0;
  if (direct || !InitToolhelp32()) {
    const DWORD n = GetModuleFileName(nullptr, out, static_cast<DWORD>(size));
    return n ? n + 1 : 0;
  }
  constexpr DWORD kSnapshotProcesses = 2;
  HANDLE snapshot = g_pCreateSnapshot(kSnapshotProcesses, 0);
  if (!snapshot || snapshot == INVALID_HANDLE_VALUE) return 0;
  DWORD result = 0;
  ProcessEntry entry{};
  // The system checks this size to tell which form of the record it was given, so it must be set
  // before the first walk call.
  entry.size = sizeof entry;
  const DWORD self = GetCurrentProcessId();
  for (BOOL more = g_pProcessFirst(snapshot, &entry); more;
       more = g_pProcessNext(snapshot, &entry)) {
    if (entry.processId != self) continue;
    std::snprintf(out, size, "%s", entry.exeFile);
    // Measured on the output after the copy, so a name cut to fit gives the cut length and not the
    // full one.
    result = static_cast<DWORD>(std::strlen(out)) + 1;
    break;
  }
  CloseHandle(snapshot);
  return result;
}

DWORD GetProcessFileName(char* out, unsigned long size) { return GetProcessFileName(out, size, 0); }

int IsQuibTools(const char* name) {
  if (!name) return 0;
  for (const char* tool : kQuibTools) {
    if (strcasecmp(name, tool) == 0) return 1;
  }
  return 0;
}

int IsNoTpSendStrQuibTools(const char* name) {
  return name && strcasecmp(name, kCharPalette) == 0 ? 1 : 0;
}

int IsMvFerndocApp(const char* name) { return InTable(name, kWordProcessors) ? 1 : 0; }

void CheckAutoAbbrevPutAppl(const char* name) {
  if (InTable(name, kAutoAbbrevPrograms)) fIsAutoAbbrevPut = 1;
}

int IsMorvApplication(const char* path) {
  if (!path) return 0;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(path, &handle);
  if (size == 0) return 0;
  char* block = new char[size];
  int found = 0;
  struct Translation {
    WORD language;
    WORD codePage;
  };
  // Will point into block, as value does below, so neither may be used after the block is deleted.
  Translation* translations = nullptr;
  UINT length = 0;
  if (GetFileVersionInfo(path, handle, size, block) &&
      VerQueryValue(block, "\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translations),
                    &length)) {
    // The length is in bytes and each pair takes 4, so 8 bytes give two passes. A match ends this
    // outer loop, while the inner loops still finish the current pair.
    for (UINT t = 0; t < length / sizeof(Translation) && !found; ++t) {
      for (const char* field : {"CompanyName", "LegalCopyright"}) {
        char query[64];
        // Language 0x0411 with code page 0x04B0 gives \StringFileInfo\041104b0\CompanyName. The
        // longer field name makes 39 characters, which fits the 64-byte buffer.
        std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s",
                      translations[t].language, translations[t].codePage, field);
        char* value = nullptr;
        UINT valueLength = 0;
        if (!VerQueryValue(block, query, reinterpret_cast<LPVOID*>(&value), &valueLength) ||
            !value) {
          continue;
        }
        for (const char* maker : kMakerNames) {
          // The multi-byte search steps by whole characters, so a match cannot begin at the second
          // byte of a double-byte character.
          if (_mbsstr(reinterpret_cast<const unsigned char*>(value),
                      reinterpret_cast<const unsigned char*>(maker))) {
            found = 1;
          }
        }
      }
    }
  }
  delete[] block;
  return found;
}

// Fills g_szProcessFileName first, because Is and the table tests below all read it. Flags are
// only raised here, apart from those assigned from a comparison, so the code relies on their
// starting at 0.
void DetectApps() {
  char path[PROCESS_NAME_SIZE] = {};
  GetProcessFileName(path, sizeof path);
  char name[PROCESS_NAME_SIZE] = {};
  char extension[PROCESS_NAME_SIZE] = {};
  _splitpath(path, nullptr, nullptr, name, extension);
  // The limits of 200 and 50 keep the joined name to 250 characters and its terminator, within the
  // 260-byte global.
  std::snprintf(g_szProcessFileName, sizeof g_szProcessFileName, "%.*s%.*s", 200, name, 50,
                extension);

  const bool consoleHost = IsRunOnNT() < 0 ? Is("CONIME.EXE") : Is("WINOA386.MOD");
  if (consoleHost) {
    fIsNTDOSPrompt = IsRunOnNT() < 0;
    fIs95DOSPrompt = IsRunOnNT() >= 0;
  }

  // A version of 0 is a failed query, not a 16-bit program: taking it for
  // one would switch dictionary reference off in every context.
  const DWORD version = GetProcessVersion(0);
  // The major version is in the high word, so this splits at 4.0: 0x4000A (4.10) takes this branch
  // and 0x30033 (3.51) takes the other. The same name can mean different things on each side, as
  // WINWORD.EXE does.
  if (version == 0 || version > 0x3FFFF) {
    if (Is("WINWORD.EXE")) {
      fIsMSWord95 = 1;
    } else if (Is("WORDPAD.EXE")) {
      fIsWordPad = 1;
    } else if (Is("MSWORKS.EXE")) {
      fIsMSWorks = 1;
    } else if (Is("MSACCESS.EXE")) {
      fIsMSAccess95 = 1;
    } else if (Is("SAGE.EXE") || Is("WUSER32.EXE")) {
      fIsNOSHARED = 1;
    } else if (Is("MSIME97M.EXE")) {
      fIsMSIME97M = 1;
    } else if (Is("WINLOGON.EXE")) {
      fIsWINLOGON = fIsSystemUser = fIsNoWaitInfinite = 1;
    } else if (Is("MSIMN.EXE") || Is("RUNDLL32.EXE")) {
      fIsWSKDMN = 1;
    } else if (Is("IEXPLORE.EXE")) {
      fIsWSKDMN = fIsIE = 1;
    } else if (Is("MSHEARTS.EXE")) {
      if (IsRunOnNT() == 1) fIsNoUseTxiApp = 1;
    } else if (Is("POWERPNT.EXE")) {
      fIsPowerPoint = 1;
    } else if (Is("REALJBOX.EXE")) {
      fIsRealJukeBox = 1;
    } else if (Is("EXCEL.EXE")) {
      fIsExcel = 1;
    } else if (Is("G_QUIB.EXE") || Is("G_QUIB19.EXE") || Is("G_QUIB18.EXE")) {
      fIsGuideProcess = 1;
    }
    // From here on the tests stand outside the chain above, so one program can collect flags from
    // several of them.
    if (Is("TAPISRV.EXE") && g_nTAPISRV_mode == 3) fIsNOSHARED = 1;
    for (const char* program : kPaletteOffPrograms) {
      if (Is(program)) fIsNoPltKanjiOff = 1;
    }
    if (Is("floppy.exe") || Is("be.exe")) {
      fIsNOSHARED = fIsNoPltKanjiOff = fIsNoCursorPos = fIsNoWaitInfinite = 1;
    }
    if (IsQuibTools(g_szProcessFileName)) {
      fIsQuibTools = 1;
      fIsQuibMN = Is(kToolBar);
      fIsNoTpSendStr = IsNoTpSendStrQuibTools(g_szProcessFileName);
      fIsTpProcess = Is(kTextPalette);
    }
    if (IsMorvApplication(path)) {
      fIsMorv4xxApp = 1;
      // Needs both the maker's version resource and a name from the table; another maker's file
      // that shares the name is not flagged.
      if (IsMvFerndocApp(g_szProcessFileName)) fIsMvFerndocApp = fIsNoPltForceHide = 1;
      if (InTable(g_szProcessFileName, kNoCtrlCPrograms)) fIsNo_CTRL_C = 1;
      if (InTable(g_szProcessFileName, kMakerBrowsers)) fIsFbApp = 1;
    }
    if (Is("EXPLORER.EXE")) fIsExplorer = 1;
    CheckAutoAbbrevPutAppl(g_szProcessFileName);
  } else {
    fIsWin3xxApp = 1;
    if (IsMorvApplication(path)) {
      fIsMorv3xxApp = 1;
    } else if (Is("ORGANIZE.EXE") || Is("SCRNCAM.EXE")) {
      fIsOrganize = 1;
    } else if (Is("123W.EXE") || Is("MAIN123W.EXE") || Is("MSACCESS.EXE")) {
      fIsLotus123 = 1;
    } else if (Is("WINWORD.EXE")) {
      fIsMSWord60 = 1;
    } else if (Is("SPOOLSS.EXE")) {
      fIsNOSHARED = 1;
    } else if (Is("_WSKDMN.EXE")) {
      fIsWSKDMN = 1;
    }
  }

  // A process whose module is the system's kernel32.dll but whose own
  // path is another runs 16-bit code.
  char module[PROCESS_NAME_SIZE] = {};
  char system[PROCESS_NAME_SIZE] = {};
  if (GetModuleFileName(nullptr, module, sizeof module) &&
      GetSystemDirectory(system, sizeof system)) {
    // The count passed is the room left after the directory and a terminator, so a long directory
    // cuts the suffix instead of overrunning the buffer.
    std::strncat(system, "\\kernel32.dll", sizeof system - std::strlen(system) - 1);
    if (strcasecmp(module, system) == 0 && strcasecmp(path, system) != 0) fIsWin3xxApp = 1;
  }
}

// Mode 2 refuses the telephony server on every system, mode 1 only from version 0x40A up: 0x400
// still loads. The tablet program is never refused; above 0x500, with its registry mode set, it
// only loses the palette display.
int CheckApps() {
  const int version =
      lpShared_Common ? static_cast<int>(lpShared_Common->dwOsVersion) : GetWinVersion();
  if (Is("TAPISRV.EXE")) {
    g_nTAPISRV_mode = LoadTapiModeFromReg();
    if (g_nTAPISRV_mode == 2) return 0;
    if (g_nTAPISRV_mode == 1 && version >= 0x40A) return 0;
  } else if (Is("TABTIP.EXE")) {
    if (LoadTabtipModeFromReg() && version > 0x500) fIsNoPltDisp = 1;
  }
  return 1;
}

int GetActiveProfileEx(char* out, unsigned long size, unsigned* isApplication, int direct) {
  if (isApplication) *isApplication = 0;
  char path[PROCESS_NAME_SIZE] = {};
  GetProcessFileName(path, sizeof path, direct);
  char name[PROCESS_NAME_SIZE] = {};
  _splitpath(path, nullptr, nullptr, name, nullptr);
  char profile[PROFILE_PATH_SIZE] = {};
  // The length test keeps room for the terminator; a profile path that would not fit falls through
  // to the active profile instead of being cut.
  if (name[0] && GetAppProfile(name, profile, sizeof profile, nullptr) &&
      std::strlen(profile) < size) {
    char id[8] = {};
    GetPrivateProfileString("環境", "IDCode", "", id, sizeof id, profile);
    // Only the first four characters count, in either case, so "quib20" passes. A missing key
    // reads as empty and fails.
    if (strncasecmp(id, "QUIB", 4) == 0) {
      std::snprintf(out, size, "%s", profile);
      if (isApplication) *isApplication = static_cast<unsigned>(-1);
      return 1;
    }
  }
  GetActiveProfile(out, size);
  return 1;
}

int GetUpdateLayeredSecFromIni() {
  constexpr int kDefault = 500;
  char path[PROFILE_PATH_SIZE] = {};
  if (!GetLocalProfile(path, 0)) return kDefault;
  const int value = static_cast<int>(
      GetPrivateProfileInt("ＱＵＩＢパレット", "半透明パレット更新", kDefault, path));
  // The cast to int above lets a stored -1 show as negative here and become 500. A stored 0 is
  // kept.
  return value < 0 ? kDefault : value;
}
