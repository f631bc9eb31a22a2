/*
 * Loads two optional modules at run time, forwards window requests to the entry points they
 * export, and moves the palette in and out of the notification area. The soft-keyboard calls bind
 * g_sk through loadSoftkeyDLL, while g_hw is bound by OpenTegakiWindow alone. What belongs to one
 * window sits in its _tagUIEXTRA block, where bSoftKbdBusy keeps an open and a close from running
 * inside each other. SetSoftkeyOpen and SetSoftkeyClose wrap the plain open and close and also
 * record the open state.
 */
#include "ui/softkey_link.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/cm_dlopen.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/reg_option.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_menu.h"
#include "ui/ime_ui_wnd.h"
#include "ui/locked_context.h"
#include "ui/palette_tray.h"
#include "ui/tray_icon.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "ui/ui_window_services.h"
#include "ui/ui_settings.h"

const char kSoftkeyModule[] = "quibsk.so";
const char kTegakiModule[] = "quibhw.so";
int bSoftKbdAllOpen = 0;

namespace {

// Lies outside 246 to 254, the range SoftkeySheet yields for kinds 9 to 1, so it cannot be
// mistaken for a real sheet.
constexpr BYTE kNoSheet = 255;
constexpr LONG kLayered = 0x80000;

typedef HWND (*SkOpen)(HWND owner, BYTE sheet);
typedef void (*SkClose)(HWND window);
typedef void (*SkSetSheet)(HWND window, BYTE sheet);
typedef BYTE (*SkGetSheet)(HWND window);
typedef void (*SkUpdate)(HWND window);
typedef HWND (*HwOpen)(HWND uiWindow, HWND owner, int form, int kind);
typedef void (*HwClose)(HWND uiWindow, int kind);
typedef int (*HwIsOpen)(HWND uiWindow);

// Either empty or completely bound: loadSoftkeyDLL fills a local copy and assigns it to g_sk after
// all five entries are found. A non-null module therefore means the function pointers can be
// called without further tests.
struct Softkey {
  HMODULE module = nullptr;
  SkOpen open = nullptr;
  SkClose close = nullptr;
  SkSetSheet setSheet = nullptr;
  SkGetSheet getSheet = nullptr;
  SkUpdate update = nullptr;
} g_sk;

struct Tegaki {
  HMODULE module = nullptr;
  HwOpen open = nullptr;
  HwClose close = nullptr;
  HwIsOpen isOpen = nullptr;
} g_hw;

const char* ProgramFolder() { return lpShared ? lpShared->szInstallFolder : ""; }

// The pointer type is deduced from the variable passed in, so the compiler cannot check it against
// the exported function; name and typedef must be kept in step by hand.
template <typename T>
bool Entry(HMODULE module, const char* name, T* out) {
  *out = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return *out != nullptr;
}

// A module of the folder by its absolute path: a bare name would let the
// loader's search path pick whichever file carries that name. A path that
// does not fit is refused.
HMODULE LoadFromFolder(const char* folder, const char* file) {
  if (!folder || folder[0] != '/') return nullptr;
  char path[260];
  const size_t length = strnlen(folder, sizeof path);
  const bool slash = length > 0 && folder[length - 1] == '/';
  const int n = std::snprintf(path, sizeof path, slash ? "%s%s" : "%s/%s", folder, file);
  // snprintf returns the length it wanted to write. A folder of 250 characters, a slash and the
  // nine of "quibsk.so" make 260, which leaves no room for the terminator and is refused instead
  // of loading a cut path.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return nullptr;
  return LoadLibrary(path);
}

bool LoadTegaki(const char* folder) {
  if (g_hw.module) return true;
  HMODULE module = LoadFromFolder(folder, kTegakiModule);
  if (!module) return false;
  Tegaki hw;
  hw.module = module;
  if (!Entry(module, "HW_Open", &hw.open) || !Entry(module, "HW_Close", &hw.close) ||
      !Entry(module, "HW_IsOpen", &hw.isOpen)) {
    // Gives back the reference LoadLibrary took. g_hw stays empty, so the next call starts over
    // from the load.
    FreeLibrary(module);
    return false;
  }
  g_hw = hw;
  return true;
}

// A stored handle can outlast its window, so a non-null value alone does not prove that the window
// is there.
bool LiveWindow(HWND window) { return window && IsWindow(window); }

// Brings the floating windows over the application (their order is the
// placement services' business).
void RaiseFloating(_tagUIEXTRA* block) {
  if (block && LiveWindow(block->hWndSoftKbd)) SetWindowPosTop(block->hWndSoftKbd);
}

}  // namespace

BYTE SoftkeySheet(int kind) { return kind >= 1 && kind <= 9 ? static_cast<BYTE>(255 - kind) : kNoSheet; }

// After the first success the folder argument is no longer looked at. A failure is not remembered,
// so each later call tries the load again.
int loadSoftkeyDLL(const char* folder) {
  if (g_sk.module) return 1;
  HMODULE module = LoadFromFolder(folder, kSoftkeyModule);
  if (!module) return 0;
  Softkey sk;
  sk.module = module;
  if (!Entry(module, "SK_OpenSoftkey", &sk.open) || !Entry(module, "SK_CloseSoftkey", &sk.close) ||
      !Entry(module, "SK_SetCurrentSheet", &sk.setSheet) || !Entry(module, "SK_GetCurrentSheet", &sk.getSheet) ||
      !Entry(module, "SK_UpdateStatus", &sk.update)) {
    FreeLibrary(module);
    return 0;
  }
  g_sk = sk;
  return 1;
}

int OpenSoftkeyPallete(HWND uiWindow, _tagUIEXTRA* block, int kind) {
  if (!block || !loadSoftkeyDLL(ProgramFolder())) return 0;
  const BYTE sheet = SoftkeySheet(kind);
  if (LiveWindow(block->hWndSoftKbd)) {
    // Kinds outside 1 to 9 leave an open keyboard on its present sheet, while a new keyboard gets
    // the 255 passed on to the module.
    if (sheet != kNoSheet) g_sk.setSheet(block->hWndSoftKbd, sheet);
    RaiseFloating(block);
    return 1;
  }
  // The handle is stored after the module's open call returns. Should that call lead back here,
  // the flag stops a second keyboard from being created.
  if (block->bSoftKbdBusy) return 0;
  block->bSoftKbdBusy = 1;
  block->hWndSoftKbd = g_sk.open(uiWindow, sheet);
  if (block->hWndSoftKbd) RaiseFloating(block);
  block->bSoftKbdBusy = 0;
  return block->hWndSoftKbd ? 1 : 0;
}

int CloseSoftkeyPalette(_tagUIEXTRA* block) {
  if (!block || !loadSoftkeyDLL(ProgramFolder())) return 0;
  if (block->bSoftKbdBusy) return block->bSoftKbdBusy;
  block->bSoftKbdBusy = 1;
  if (LiveWindow(block->hWndSoftKbd)) {
    HWND window = block->hWndSoftKbd;
    // Cleared before the module closes the window, so code that runs during the close does not
    // find a handle that is about to die.
    block->hWndSoftKbd = nullptr;
    g_sk.close(window);
  }
  block->bSoftKbdBusy = 0;
  return 1;
}

void SetSoftkeyOpen(HWND uiWindow, int kind) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (!block || !loadSoftkeyDLL(ProgramFolder())) return;
  OpenSoftkeyPallete(uiWindow, block, kind);
  // Set whatever OpenSoftkeyPallete returned: this flag tells the wanted state, hWndSoftKbd tells
  // whether a window exists.
  block->bSoftKbdOpen = 1;
  LockedContext locked(block->hIMC);
  if (locked.input) SetSKPModeToContext(block->hIMC, 1);
  bSoftKbdAllOpen = 1;
}

void SetSoftkeyClose(HWND uiWindow) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (!block || !loadSoftkeyDLL(ProgramFolder())) return;
  block->bSoftKbdOpen = 0;
  {
    // The inner scope ends the lock before CloseSoftkeyPalette calls into the module.
    LockedContext locked(block->hIMC);
    if (locked.input) SetSKPModeToContext(block->hIMC, 0);
  }
  bSoftKbdAllOpen = 0;
  CloseSoftkeyPalette(block);
}

void UpdateSoftkeyPaletteStatus(HWND uiWindow, const char* folder) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (!block || !LiveWindow(block->hWndSoftKbd)) return;
  const bool layered = (GetWindowLongA(block->hWndSoftKbd, GWL_EXSTYLE) & kLayered) != 0;
  const bool translucent = UISetting(kSettingTranslucent) != 0;
  // The module is asked to update just when the window's layered bit and the setting disagree;
  // both on or both off needs no call.
  if (layered != translucent && loadSoftkeyDLL(folder)) g_sk.update(block->hWndSoftKbd);
}

HWND OpenTegakiWindow(HWND uiWindow, HWND owner, int form, int kind, const char* folder) {
  if (!LoadTegaki(folder)) return nullptr;
  HWND window = g_hw.open(uiWindow, owner, form, kind);
  return LiveWindow(window) ? window : nullptr;
}

void CloseTegakiWindow(HWND uiWindow, int kind) {
  // Does not load the module: without an earlier OpenTegakiWindow there is nothing to close.
  if (g_hw.module) g_hw.close(uiWindow, kind);
}

int IsOpenTegakiWindow(HWND uiWindow) { return g_hw.module ? g_hw.isOpen(uiWindow) : 0; }

void ChangePltState(HWND uiWindow, HIMC context) {
  TrayState& tray = Tray();
  if (tray.bPltInTray == 1) {
    tray.bPltInTray = 0;
    DeleteTrayIcon(uiWindow);
    // The task-bar docking given up for the tray comes back with the palette.
    if (tray.bTaskBarSaved) PltState.bTaskbar = 1;
    tray.bTaskBarSaved = 0;
  } else {
    tray.bPltInTray = 1;
    // A refused icon takes the flag back to 0, so the calls below record and publish the state
    // that was reached, not the one asked for.
    if (!ModifyTrayIcon(uiWindow, 1)) tray.bPltInTray = 0;
    tray.bTaskBarSaved = PltState.bTaskbar;
  }
  PR_SetTrayMode(tray.bPltInTray);
  CheckPaletteStateChanged(1);
  SetTrayMenu(tray.bPltInTray);
  if (context) SetTrayModeToContext(uiWindow, context);
}

namespace softkey_testing {
void Reset() {
  g_sk = Softkey{};
  g_hw = Tegaki{};
  bSoftKbdAllOpen = 0;
}
}  // namespace softkey_testing
