// Options of the input method kept as registry values under the product
// key "Software\Morvane\QUIB\20.0" and a few of its sub-keys: tray,
// language-bar and palette modes, the kernel-object mode, the web-page
// entries of the help menu, hints, disabled functions, the extra
// translation engine and the versions of the office applications present.
//
// Most are looked up in the user's registry first and then in the
// machine's. The registry calls go without a registry table, so on this
// platform every key is missing and each function gives its default.
#ifndef QUIB_PLATFORM_CORE_REG_OPTION_H
#define QUIB_PLATFORM_CORE_REG_OPTION_H

#include "common/win_type.h"

// One row of an option table: the value goes to *target when it exists
// with the 32-bit type and lies in minimum..maximum (compared unsigned).
struct tag_RegOptionItem {
  DWORD* target;
  const char* name;
  int where;  // 1 user only, 2 machine only, 3 user first, then machine
  DWORD minimum;
  DWORD maximum;
  DWORD defaultValue;
  int found;  // set when the user's key gave a valid value
};

// The two tables, three rows each and a null row.
extern tag_RegOptionItem g_RegOnceItem[4];
extern tag_RegOptionItem g_RegMiscItem[4];

// A 32-bit value of the product key: the user's when it has one of that
// type, else the machine's; false when neither has.
bool GetProductDwordFromReg(const char* name, DWORD* value);

// Read their table. The second answers 1 when the user's key could be
// opened or the machine's key was read.
int ProfRegGetValueOnce();
int ProfRegGetMiscValue();

int PR_GetHidePrevStatusMode();  // 0 or 1
int PR_GetTBEnableValue();       // 1 before any reading
int PR_GetDisableSetupFodler();
int PR_GetDispTrayMeeseMode();  // 0 or 1
int PR_GetTrayMode();           // 0 or 1
int PR_GetLangBarUIMode();      // 0 or 1
// Write "TrayMessage" = 1, "TrayMode" = 0 or 1 into the user's product key;
// nothing in the browser's protected mode.
void PR_SetTrayMessageDone();
void PR_SetTrayMode(int mode);

// The kernel-object mode, read once ("LILObjectMode": 0, else 1) and cached;
// setting it caches the mode and stores it.
int LoadKernelObjSecuModeFromReg();
int RegSetKernelObjSecuMode(int mode);
// Writes a 32-bit value of the product key: into the machine's key (then
// removed from the user's) unless userOnly, else or when that fails into
// the user's. 1 when a write succeeded.
int RegSetOptionValue(const char* name, int value, int userOnly);

int GetHidePalletModeFromReg();  // 0 .. 2; 1 when missing or above 2
int GetAddWebPageMenuFromReg();  // 0 only for a stored 0
int GetShowHint0ModeFromReg();   // 1 when the first hint was shown

// Sets flags[n] to 1 for every function number n below size that the
// machine's list, or else the user's, names; 1 when a list was read.
int GetDisabledFuncListFromReg(int* flags, unsigned long size);

// 1 when an extra translation engine is usable; with an empty path on
// entry, also its path (260 bytes) and title (81 bytes). The priority is 1
// unless the engine's key says 0.
int getExtraTransProf(char* path, char* title, unsigned long* priority);

// The release year of an office application from its class key
// ("Word.Application\CurVer", ...); 0 when unknown.
int GetMSOfficeApplicationVersion(const char* classKey);
// Stores the four years (Word, Excel, Access, PowerPoint) in the common
// block as 16-bit values and answers the last.
int GetMSOfficeAppVersion();

#endif  // QUIB_PLATFORM_CORE_REG_OPTION_H
