/*
 * Shows the input mode as a tray icon by posting messages, either to the tray manager's window or,
 * on the older systems, to the language indicator. AddTrayIcon and ModifyTrayIcon pass the checks
 * in AddOrModify and end in SetTrayIcon, which turns the context into a key with getIconID and
 * posts it; DeleteTrayIcon goes there with op 2 and ends in Remove. UITrayInit starts the manager
 * and keeps its window in the state behind Tray(), from which later calls work. UITrayTerm asks
 * the manager to close.
 */
#include "ui/tray_icon.h"

#include <strings.h>

#include <cstdio>
#include <string>

#include "platform/core/app_detect.h"
#include "platform/core/launch.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/eng.h"
#include "shell/ime_blocks.h"
#include "shell/ui_services.h"
#include "ui/ime_ui_wnd.h"
#include "ui/locked_context.h"
#include "ui/palette_tray.h"
#include "ui/qb_menu.h"
#include "ui/softkey_link.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "ui/ui_settings.h"

// The keys equal the row numbers, and getIconID returns them as literals, so moving or inserting a
// row means changing it too. The lookups stop at the row whose resource is 0.
UITRAYICON uiTrayIcon[kTrayIcons + 1] = {
    {101, 0, nullptr},
    {125, 1, "QUIB 20"},
    {111, 2, "ひらがな"},
    {118, 3, "全角カタカナ"},
    {117, 4, "半角カタカナ"},
    {105, 5, "全角英数"},
    {104, 6, "半角英数"},
    {114, 7, "ひらがな固定"},
    {116, 8, "全角カタカナ固定"},
    {115, 9, "半角カタカナ固定"},
    {113, 10, "全角英数固定"},
    {112, 11, "半角英数固定"},
    {107, 12, "全角英字"},
    {106, 13, "半角英字"},
    {109, 14, "半角入力"},
    {110, 15, "発音半角入力"},
    {103, 16, "独語半角入力"},
    {108, 17, "仏語半角入力"},
    {122, 18, "N発音半角入力"},
    {120, 19, "N独語半角入力"},
    {121, 20, "N仏語半角入力"},
    {119, 21, "記号入力"},
    {102, 22, "コード入力"},
    {123, 23, "日本語入力オフ"},
    {124, 24, nullptr},
    {0, 0, nullptr},
};

namespace {

constexpr int kKeyPlain = 24;
constexpr int kKeyOff = 23;
// This library as the keyboard layout names it.
const char kMyImeFileName[] = "quibx3core.so";
const char kTrayManagerProgram[] = "QUIB20MN.EXE";
const char kTrayManagerClass[] = "QUIB20TRAYMANAGER";
constexpr DWORD kEditionVersion = 0x140000;
const char* const kOldTrayManagers[] = {"QUIB15TRAYMANAGER", "QUIB16TRAYMANAGER", "QUIB17TRAYMANAGER",
                                        "QUIB18TRAYMANAGER", "QUIB19TRAYMANAGER"};

int g_oldManagersClosed = 0;

// Window handles are kept across calls in TrayState and g_indicator and can outlive their windows,
// hence the IsWindow test.
bool Live(HWND window) { return window && IsWindow(window); }
bool NoTraySetting() { return UISetting(kSettingNoTray) != 0; }
// The logon processes and those without shared blocks show no tray.
bool TrayExcluded() { return fIsWINLOGON || fIsMSIME97M || fIsNOSHARED; }

HIMC ContextOf(HWND uiWindow) { return reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext)); }

// The systems whose language indicator shows the input method's icon and
// menu items when no tray manager does: Windows 98, Me and 2000.
bool IndicatorSystem() { return IsRunOnVer98orLater() && !IsRunOnXPorLater(); }
constexpr UINT kMsgIndicatorMenu = 1126;
HWND g_indicator = nullptr;
// The language indicator's window, kept for the process.
HWND FindIndicator() {
  if (!Live(g_indicator)) g_indicator = FindWindowA("Indicator", nullptr);
  return g_indicator;
}

// The application in front: the foreground window, else the context's.
HWND FrontWindow(HWND uiWindow) {
  if (HWND front = GetForegroundWindow()) return front;
  LockedContext locked(ContextOf(uiWindow));
  return locked.input ? locked.input->hWnd : nullptr;
}

// The task bar itself in front of the shell's process: the icon is not
// told about it.
bool TaskBarInFront() {
  if (!fIsExplorer) return false;
  HWND bar = FindWindowA("Shell_TrayWnd", nullptr);
  return bar && GetForegroundWindow() == bar;
}

void TellFront(HWND uiWindow, HWND front) {
  TrayState& tray = Tray();
  tray.hWndTrayForeground = front;
  tray.hWndTrayOwner = uiWindow;
  PostMessage(tray.hWndTrayManager, kMsgTrayForeground, 0, reinterpret_cast<LPARAM>(front));
  PostMessage(tray.hWndTrayManager, kMsgTrayOwner, 0, reinterpret_cast<LPARAM>(uiWindow));
}

// The indicator of the older systems shows the icon and tip of each of this
// input method's layouts.
constexpr UINT kMsgIndicatorIcon = 1124;
constexpr UINT kMsgIndicatorTip = 1125;
ATOM g_tipAtom = 0;

// Calls `tell` for both layouts GetMyHKL can look up, leaving out one it does not find. `tell` is
// a plain function pointer, so the lambdas passed in can capture nothing and get the key as an
// argument.
void ForEachLayout(void (*tell)(HWND indicator, LPARAM layout, int key), int key) {
  HWND indicator = FindIndicator();
  if (!indicator) return;
  for (HKL layout : {GetMyHKL(0), GetMyHKL(1)}) {
    if (layout) tell(indicator, reinterpret_cast<LPARAM>(layout), key);
  }
}

UINT IconResource(int key) {
  for (const UITRAYICON& row : uiTrayIcon) {
    if (row.uResource == 0) break;
    if (static_cast<int>(row.uKey) == key) return row.uResource;
  }
  return 0;
}

// A global atom stays in the system's table until it is deleted, so forgetting its number would
// leak it.
void DropTipAtom() {
  if (g_tipAtom) GlobalDeleteAtom(g_tipAtom);
  g_tipAtom = 0;
}

// Answers 1 on each path. When the manager's window is gone just the state is updated, and the
// cleared flag makes the next AddOrModify start with op 0.
int Remove(HWND uiWindow) {
  TrayState& tray = Tray();
  if (IndicatorSystem()) {
    ForEachLayout(
        [](HWND indicator, LPARAM layout, int) {
          PostMessage(indicator, kMsgIndicatorIcon, static_cast<WPARAM>(-1), layout);
          PostMessage(indicator, kMsgIndicatorTip, static_cast<WPARAM>(-1), layout);
          PostMessage(indicator, kMsgIndicatorMenu, 0, layout);
          PostMessage(indicator, kMsgIndicatorMenu, 2, layout);
        },
        0);
    DropTipAtom();
    tray.bTrayIconAdded = 0;
    return 1;
  }
  tray.hWndTrayOwner = uiWindow;
  if (Live(tray.hWndTrayManager)) {
    PostMessage(tray.hWndTrayManager, kMsgTrayOwner, 0, reinterpret_cast<LPARAM>(uiWindow));
    PostMessage(tray.hWndTrayManager, kMsgTrayRemove, reinterpret_cast<WPARAM>(uiWindow), 0);
  }
  tray.bTrayIconAdded = 0;
  return 1;
}

int AddOrModify(HWND uiWindow, int force, bool add) {
  // While bTrayMenuOpen is 1 the icon is not updated; OpenMenuTakeoutTaskbar clears it at its end.
  if (!CheckTrayIconInit() || Tray().bTrayMenuOpen == 1 || IsLangBarUIMode()) return 0;
  if (NoTraySetting()) {
    Tray().bTrayIconAdded = 0;
    return 0;
  }
  // SetTrayIcon tells only 2 apart from the rest, so 0 and 1 take the same path there.
  const int op = Tray().bTrayIconAdded ? 1 : 0;
  int r = SetTrayIcon(uiWindow, op, force);
  // 2 means the manager's window was missing and has now been found, with nothing shown yet, so
  // the call is repeated with the mode. AddTrayIcon takes the second answer; ModifyTrayIcon keeps
  // the 2, which counts as success.
  if (r == 2) {
    const int again = SetTrayIcon(uiWindow, op, 1);
    if (add) r = again;
  }
  return r != 0;
}

}  // namespace

TrayState& Tray() {
  static TrayState state;
  return state;
}

int getIconID(const _tagQUIBINFO* p) {
  if (!p) return kKeyPlain;
  if (!p->bCtxOpen) return kKeyOff;
  switch (p->dwInputMode) {
    case 1: {
      // Bit 8 picks half width, 0x20 the letter rows 12 and 13, and 0x10 the 固定 rows 7 to 11; 0x20
      // is tested first and so wins over 0x10. For example, 0x12 gives 8 (全角カタカナ固定), and 0x1A,
      // with bit 8 added, gives 9.
      const DWORD t = p->dwInputCharType;
      const bool half = (t & 8) != 0;
      if (t & 0x20) return half ? 13 : 12;
      if (t & 0x10) {
        if (half) return (t & 3) ? 9 : (t & 4) ? 11 : 7;
        return (t & 1) ? 7 : (t & 2) ? 8 : (t & 4) ? 10 : 7;
      }
      // The table has no half-width ひらがな row, so bits 1 and 2 both give 4 (半角カタカナ).
      if (half) return (t & 3) ? 4 : (t & 4) ? 6 : 2;
      return (t & 1) ? 2 : (t & 2) ? 3 : (t & 4) ? 5 : 2;
    }
    case 2: {
      // The N rows lie three above the plain ones: 15 becomes 18, 16 becomes 19 and 17 becomes 20.
      // Mode 0 has a single row.
      const bool n = p->dwSBCSInputStatus == 128;
      switch (p->dwHankakuMode) {
        case 0:
          return 14;
        case 1:
          return n ? 18 : 15;
        case 3:
          return n ? 19 : 16;
        default:
          return n ? 20 : 17;
      }
    }
    case 4:
      return 21;
    default:
      return 22;
  }
}

const char* getIconTip(int key) {
  for (const UITRAYICON& row : uiTrayIcon) {
    if (row.uResource == 0) break;
    if (static_cast<int>(row.uKey) == key) return row.pszTip;
  }
  return nullptr;
}

int CheckVersion(const char* path) { return GetFileVersion(path) == kEditionVersion ? 1 : 0; }

int UITrayInit() {
  if (TrayExcluded()) return 0;
  TrayState& tray = Tray();
  char path[260];
  const char* folder = lpShared_Common ? lpShared_Common->szInstallFolder : "";
  const int length = std::snprintf(path, sizeof path, "%s\\%s", folder, kTrayManagerProgram);
  tray.dwTrayInitState = 0;
  DestroyOldMN();
  // A path that does not fit is refused, never cut.
  if (length > 0 && static_cast<size_t>(length) < sizeof path && CheckVersion(path) &&
      LaunchQuibProgramEx(kTrayManagerProgram, nullptr, 1, 1)) {
    tray.bMakeWndfl = 1;
    tray.bTrayManagerStarted = 1;
    tray.hWndTrayManager = FindWindowA(kTrayManagerClass, nullptr);
  } else {
    tray.bMakeWndfl = 0;
    // From here on SetTrayIcon goes further only where the language indicator can show the icon.
    tray.bMNExec = 0;
  }
  if (IndicatorSystem() && !tray.bMakeWndfl) {
    if (HWND indicator = FindIndicator()) {
      PostMessage(indicator, kMsgIndicatorMenu, 2, reinterpret_cast<LPARAM>(GetMyHKL(0)));
    }
    tray.bTrayManagerStarted = 1;
  }
  return 1;
}

int UITrayTerm() {
  TrayState& tray = Tray();
  // A count of 2 becomes 1 and returns; a count of 1 becomes 0 and goes on to close the manager,
  // as does a count that is already 0.
  if (tray.nTrayInitCount) {
    const int was = tray.nTrayInitCount--;
    if (was != 1) return 1;
  }
  tray.bTrayIconAdded = 0;
  if (!fIsQuibMN && Live(tray.hWndTrayManager)) PostMessage(tray.hWndTrayManager, WM_CLOSE, 0, 0);
  tray.bMakeWndfl = 0;
  return 1;
}

int CheckTrayIconInit() {
  TrayState& tray = Tray();
  // Once seen, the task bar is taken as present and is not looked up again.
  if (tray.bTrayAreaFound) return 1;
  if (HWND area = FindWindowA("Shell_TrayWnd", nullptr)) {
    if (IsWindowVisible(area)) tray.bTrayAreaFound = 1;
  }
  return tray.bTrayAreaFound;
}

int AddTrayIcon(HWND uiWindow, int force) { return AddOrModify(uiWindow, force, true); }
int ModifyTrayIcon(HWND uiWindow, int force) { return AddOrModify(uiWindow, force, false); }

int DeleteTrayIcon(HWND uiWindow) { return CheckTrayIconInit() && SetTrayIcon(uiWindow, 2, 1) != 0; }

int SetTrayIcon(HWND uiWindow, int op, int withMode) {
  TrayState& tray = Tray();
  if (NoTraySetting()) return 0;
  if (TrayExcluded() || !tray.bMNExec) {
    // Without the tray manager only the older systems' indicator can show it.
    if (!IndicatorSystem()) return 0;
    if (!FindIndicator()) {
      tray.bMNExec = 0;
      return 0;
    }
  }
  if (tray.bShutdown) {
    if (tray.bTrayIconAdded) Remove(uiWindow);
    tray.bTrayIconAdded = 0;
    return 0;
  }
  // g_indicator may not have been looked up yet, because the branch above is skipped while a
  // manager may be used.
  const bool indicator = IndicatorSystem() && Live(g_indicator);
  // The task bar is there but the manager's window is not. The manager is started again only for a
  // palette in the tray on XP or later.
  if (op != 2 && !indicator && !Live(tray.hWndTrayManager) && FindWindowA("Shell_TrayWnd", nullptr)) {
    if (!tray.bPltInTray || !IsRunOnXPorLater()) return 0;
    UITrayInit();
    return Live(tray.hWndTrayManager) ? 2 : 0;
  }
  // With the palette out of the tray an add or change counts as done: nothing is posted and
  // bTrayIconAdded stays as it was.
  if (!tray.bPltInTray && op != 2) return 1;
  if (op == 2) return Remove(uiWindow);

  // Without the mode the plain icon, key 24, is shown.
  int key = kKeyPlain;
  if (withMode) {
    LockedContext locked(ContextOf(uiWindow));
    key = getIconID(locked.info);
  }
  if (IndicatorSystem()) {
    ForEachLayout(
        [](HWND indicator, LPARAM layout, int shown) {
          // The icon is sent as an offset from 101, the resource of row 0: key 2 has resource 111
          // and posts 10.
          PostMessage(indicator, kMsgIndicatorIcon, static_cast<WPARAM>(IconResource(shown) - 101), layout);
          DropTipAtom();
          const char* tip = getIconTip(shown);
          // A key without a tip, such as 24, posts atom 0.
          g_tipAtom = tip ? GlobalAddAtomA(tip) : 0;
          PostMessage(indicator, kMsgIndicatorTip, g_tipAtom, layout);
          PostMessage(indicator, kMsgIndicatorMenu, 2, layout);
        },
        key);
  } else if (key != 0) {
    // With the task bar in front, the windows recorded earlier stay in place and only the key is
    // sent.
    if (!TaskBarInFront()) {
      TellFront(uiWindow, FrontWindow(uiWindow));
      if (_tagUIEXTRA* block = UIExtraOf(uiWindow)) tray.hWndTrayStatus = block->hWndStatus;
    }
    if (Live(tray.hWndTrayManager)) {
      PostMessage(tray.hWndTrayManager, kMsgTrayShow, reinterpret_cast<WPARAM>(uiWindow), key);
    }
  }
  tray.bTrayIconAdded = 1;
  return 1;
}

void ActivateTrayIcon(HWND uiWindow) {
  TrayState& tray = Tray();
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (!Live(tray.hWndTrayManager) || !block) return;
  DestroyOldMN();
  if (TaskBarInFront()) return;
  TellFront(uiWindow, FrontWindow(uiWindow));
  if (block->hWndStatus) tray.hWndTrayStatus = block->hWndStatus;
}

void DestroyOldMN() {
  if (g_oldManagersClosed || fIsWINLOGON || Tray().bShutdown) return;
  // Set whether or not a window is found, so the search runs once. The early return above leaves
  // it unset, and a later call can still search.
  g_oldManagersClosed = 1;
  for (const char* name : kOldTrayManagers) {
    if (HWND old = FindWindowA(name, name)) PostMessage(old, kMsgTrayRemove, 0, 0);
  }
}

HKL GetMyHKL(int which) {
  // 0 asks for this library's layout, any other value for the one named by szWorkImeFileName.
  const char* wanted = which == 0 ? kMyImeFileName : szWorkImeFileName;
  if (!wanted[0]) return nullptr;
  HKL layouts[32] = {};
  const int count = GetKeyboardLayoutList(32, layouts);
  // Looks at no more than 32 layouts, compares names without regard to case and answers the first
  // match.
  for (int i = 0; i < count; ++i) {
    char file[33] = {};
    if (ImmGetIMEFileNameA(layouts[i], file, sizeof file) == 0) continue;
    if (strcasecmp(file, wanted) == 0) return layouts[i];
  }
  return nullptr;
}

int RemoveDefaultMenuItems() {
  if (fIsWINLOGON || Tray().bShutdown) return 1;
  if (!IndicatorSystem()) return 0;
  HWND indicator = FindIndicator();
  if (!indicator) return 0;
  for (HKL layout : {GetMyHKL(0), GetMyHKL(1)}) {
    if (layout) PostMessage(indicator, kMsgIndicatorMenu, 2, reinterpret_cast<LPARAM>(layout));
  }
  return 1;
}

// The constant 0 means that the language bar test in AddOrModify never holds an icon back.
int IsLangBarUIMode() { return 0; }
void SetLangBarUIMode(int) {}
void TsfDeinit() {}
void* TsfSetModeButton(void* privateBlock) { return privateBlock; }

int IsIconicQuibPlt() { return Tray().bPltInTray; }

int OpenMenuTakeoutTaskbar(HWND uiWindow) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, kTakeoutCommand, "トレイから出す");
  // Read before the menu runs, as the state may change meanwhile. The icon is deleted below only
  // if the palette was out of the tray before and still is.
  const int wasInTray = Tray().bPltInTray;
  PostMessage(uiWindow, kMsgMenuOpened, 0, 0);
  POINT at{};
  GetCursorPos(&at);
  // With TPM_RETURNCMD the answer is the chosen command, or 0 when the menu is dismissed, so
  // kTakeoutCommand must not be 0.
  const int chosen = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, uiWindow, nullptr));
  // TrackPopupMenu handles messages until the menu closes, so the window may be gone by now.
  if (Live(uiWindow)) PostMessage(uiWindow, kMsgMenuClosed, 1, 0);
  if (chosen == kTakeoutCommand) {
    ChangePltState(uiWindow, ContextOf(uiWindow));
    ControlZOrder(UIExtraOf(uiWindow));
  }
  if (!wasInTray && !Tray().bPltInTray) DeleteTrayIcon(uiWindow);
  Tray().bTrayMenuOpen = 0;
  DestroyMenu(menu);
  return chosen;
}

namespace tray_testing {
void Reset() {
  Tray() = TrayState{};
  g_oldManagersClosed = 0;
  g_indicator = nullptr;
  DropTipAtom();
}
}  // namespace tray_testing
