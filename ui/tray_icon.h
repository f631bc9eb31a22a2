// The input mode as an icon in the notification area: the tray manager
// program owns the icon and is told by posted messages which UI window and
// which mode to show. Without the tray manager (it is not part of this
// system) nothing is shown, and the open states say so.
#ifndef QUIB_UI_TRAY_ICON_H
#define QUIB_UI_TRAY_ICON_H

#include "common/win_type.h"
#include "platform/win_define.h"
#include "shell/ui_services.h"

struct _tagQUIBINFO;

// One row of the icon table: the icon resource, its key (the row number)
// and its tip (null: none).
struct UITRAYICON {
  UINT uResource;
  UINT uKey;
  const char* pszTip;
};
constexpr int kTrayIcons = 25;
// 25 rows and the ending row of zeros.
extern UITRAYICON uiTrayIcon[kTrayIcons + 1];

// The tray state. Its place in the desktop's common block is not known on
// this platform, so it is kept for the process.
struct TrayState {
  int bTrayIconAdded = 0;
  HWND hWndTrayManager = nullptr;
  HWND hWndTrayOwner = nullptr;
  HWND hWndTrayStatus = nullptr;
  HWND hWndTrayForeground = nullptr;
  int nTrayInitCount = 0;
  int bTrayAreaFound = 0;
  int bTrayMenuOpen = 0;
  int bShutdown = 0;
  int bTrayManagerStarted = 0;
  DWORD dwTrayInitState = 0;
  int bPltInTray = 0;
  int bTrayMsgOff = 0;
  // The palette's task-bar setting, kept while the palette is in the tray.
  int bTaskBarSaved = 0;
  // Of this process: it started the tray manager, and may use one.
  int bMakeWndfl = 0;
  int bMNExec = 1;
};
TrayState& Tray();

// The messages to the tray manager.
constexpr UINT kMsgTrayShow = 1134;
constexpr UINT kMsgTrayRemove = 1135;
constexpr UINT kMsgTrayOwner = 1136;
constexpr UINT kMsgTrayForeground = 1137;

// The icon key of a context's input mode (24 without a private block, 23
// while the input method is off).
int getIconID(const _tagQUIBINFO* info);
// The tip of a key, or null.
const char* getIconTip(int key);
// Starts the tray manager when it is there and of this edition; 0 in the
// processes that show no tray, else 1. (UITrayTerm, GetMyHKL and
// SetLangBarUIMode are declared with the UI services.)
int UITrayInit();
int CheckTrayIconInit();
// Show or update the icon of the UI window's mode (force: with the mode
// even when the palette is not in the tray); 1 on success.
int AddTrayIcon(HWND uiWindow, int force);
int ModifyTrayIcon(HWND uiWindow, int force);
// (DeleteTrayIcon is declared with the UI services.)
// op 0 add, 1 change, 2 remove: 0 nothing done, 1 done, 2 try again with
// the mode.
int SetTrayIcon(HWND uiWindow, int op, int withMode);
// Tells the tray manager that this UI window is in front.
void ActivateTrayIcon(HWND uiWindow);
// Tells the tray managers of earlier editions to quit, once per process.
void DestroyOldMN();
// 1 when the file is of this edition (20.0); no file carries a version
// here.
int CheckVersion(const char* path);
// The menu of the icon while the palette is in the tray: its one row takes
// the palette out again. Answers the chosen command (0: none).
constexpr int kTakeoutCommand = 1;
int OpenMenuTakeoutTaskbar(HWND uiWindow);
// On the systems whose language indicator carries the input method's menu
// items (Windows 98, Me and 2000) it is told to drop them; 1 when told, also
// in the log-on process or after the session ended; 0 elsewhere.
int RemoveDefaultMenuItems();
// (IsLangBarUIMode is declared with the UI services.)
void TsfDeinit();
// The language bar's mode button for an input context's private block:
// there is none to set; answers the block.
void* TsfSetModeButton(void* privateBlock);

namespace tray_testing {
// The tray state and the process's once-only flags as at start.
void Reset();
}  // namespace tray_testing

#endif  // QUIB_UI_TRAY_ICON_H
