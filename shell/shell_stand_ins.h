// Stand-ins for what the engine binding of the shell calls in parts of the
// shell and its windows that are not built yet: the timed commit of the
// entry points, the user interface's static interfaces, the
// word-registration dialog's flag, the menu services the drawn menus call,
// and the controller's key filtering, open status, completion, correction,
// extra translation, association, substitution-learning and
// delayed-request operations (CWinUICtrlr members defined in
// shell_stand_ins.cpp).
// Each gives the neutral answer its owner's specification gives when
// nothing is there; each goes when its owner lands.
#ifndef QUIB_SHELL_SHELL_STAND_INS_H
#define QUIB_SHELL_SHELL_STAND_INS_H

#include <vector>

#include "platform/core/dual_string.h"
#include "platform/win_define.h"
#include "platform/win_type.h"
#include "shell/qb_menu_row.h"
#include "shell/ui_info.h"

// The menu services of the shell that the drawn menus call:
// The display name of a key code: nothing is written (the key tables are
// not built); 1.
int keycodeToString(WORD keyCode, char* buffer);
// The system's non-client metrics read for the menus and tips: none read
// (null), so the stock GUI font stands in.
NONCLIENTMETRICSA* GetSysInfos();
// The bitmap of a function's button (the 24-pixel one when large is
// non-zero), through the toolkit's function-button bitmaps.
HBITMAP GetFuncButtonBMP(int function, int large);
// The main menu's table: only its end row.
extern tagQBMENU MainMenu[];

// Whether the shell keeps the kana lock of contexts without an input
// context: no.
bool IsNullCtxKanaLockMode();

// Hands the composition to the sibling component's program `item`: not
// handed (0).
int ModifySendZorvetData(HIMC inputContext, int item);

// Moves the status window to a point of the screen: there is none.
void ChangeStatusWindowPosForce(POINT point);

// Starts the extra translation engine: nothing to start.
void InitExtraTransEng();

// Commits a result by timer after erasing `eraseCount` characters the
// application holds: nothing is committed.
void SetTimerCommitStringInfo(HIMC inputContext, const CDualCompStr& result,
                              const CDualCompStr& reading, int eraseCount, int attributeCount,
                              const std::vector<BYTE>& attributes, SpecialFontType font,
                              const CDualString& text);

// The user interface's singletons by number: none (0).
int UI_QueryStaticInterface(int id, void** out);

// Non-zero while the word-registration dialog is open: never.
extern int fRegWordDlgOpened;

#endif  // QUIB_SHELL_SHELL_STAND_INS_H
