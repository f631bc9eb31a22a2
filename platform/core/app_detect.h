// The program the core runs in: process flags that tune its behaviour
// there, whether it may load at all, and the profile it uses.
//
// The flags are process-wide ints, 0 until the application detection of
// the process start-up sets them; on this platform the start-up of the
// Windows form never runs, so they stay 0. The process queries go through
// the emulated process functions, which find nothing here.
#ifndef QUIB_PLATFORM_CORE_APP_DETECT_H
#define QUIB_PLATFORM_CORE_APP_DETECT_H

#include "common/win_type.h"

extern int fIsNTDOSPrompt, fIs95DOSPrompt;
extern int fIsMSWord95, fIsWordPad, fIsMSWorks, fIsMSAccess95, fIsMSIME97M, fIsPowerPoint,
    fIsRealJukeBox, fIsExcel;
extern int fIsNOSHARED;  // the blocks are not shared
extern int fIsWINLOGON, fIsSystemUser, fIsNoWaitInfinite;
extern int fIsWSKDMN;  // no settings saved at detach
extern int fIsIE;
extern int fIsNoUseTxiApp;
extern int fIsGuideProcess;
extern int fIsNoPltKanjiOff;  // no palette while the input method is off
extern int fIsNoCursorPos;
extern int fIsQuibTools, fIsQuibMN, fIsNoTpSendStr, fIsTpProcess;
extern int fIsMorv4xxApp;
extern int fIsMvFerndocApp, fIsNoPltForceHide;
extern int fIsNo_CTRL_C, fIsFbApp;
extern int fIsExplorer;
extern int fIsAutoAbbrevPut;
extern int fIsWin3xxApp;  // a 16-bit process
extern int fIsMorv3xxApp;
extern int fIsMorv346;  // the maker's application of version 3.46
extern int fIsOrganize, fIsLotus123, fIsMSWord60;
extern int fIsNoPltDisp;

enum { PROCESS_NAME_SIZE = 260 };

// The executable's file name with its extension.
extern char g_szProcessFileName[PROCESS_NAME_SIZE];
// The telephony mode read by CheckApps.
extern DWORD g_nTAPISRV_mode;

// 1 when the process-listing functions of the system library are found.
int InitToolhelp32();
// The executable's path into out; its length + 1, or 0.
DWORD GetProcessFileName(char* out, unsigned long size, int direct);
DWORD GetProcessFileName(char* out, unsigned long size);

// Whether a file name (ignoring case) is one of the product's tools, the
// character palette, or a program of the word-processor table.
int IsQuibTools(const char* name);
int IsNoTpSendStrQuibTools(const char* name);
int IsMvFerndocApp(const char* name);
// Sets fIsAutoAbbrevPut for a program of the auto-abbreviation table.
void CheckAutoAbbrevPutAppl(const char* name);
// 1 when the file's version resource names the maker.
int IsMorvApplication(const char* path);

// Sets the process flags from the program's name.
void DetectApps();
// 0 when the library must not load in this process.
int CheckApps();

// The profile of this process: the application's profile when one is
// registered and valid (isApplication then -1), else the active profile.
// 1.
int GetActiveProfileEx(char* out, unsigned long size, unsigned* isApplication, int direct);

// Milliseconds between updates of a translucent palette: the integer
// "半透明パレット更新" of section "ＱＵＩＢパレット" of the local profile;
// 500 when it is missing or negative, or without a local profile.
int GetUpdateLayeredSecFromIni();

#endif  // QUIB_PLATFORM_CORE_APP_DETECT_H
