// Services of the IME user-interface window and its window layer that the
// process start-up and the system queries use.
//
// The tray and the keyboard layout are built with the tray icon
// (ui/tray_icon.cpp); the engine-context lookup reads the private block.
#ifndef QUIB_SHELL_UI_SERVICES_H
#define QUIB_SHELL_UI_SERVICES_H

#include "common/win_type.h"
#include "platform/win_define.h"

// The user interface's window classes: 1 when registered (with the
// user-interface window, ui/ime_ui_wnd.cpp).
int UIInit();
void UIDeInit();
// Releases one tray user; 1.
int UITrayTerm();
// This input method's keyboard layout: which 0 by this library's file name,
// 1 by the process's working input-method file name (0 when that is empty).
HKL GetMyHKL(int which);
// The engine context (its extension when one is selected) behind an input
// context's private block, or null when the block is not this input
// method's live one.
void* GetAbsEngContext(HIMC inputContext);
// The language bar is never used here: nothing to set.
void SetLangBarUIMode(int mode);
// Nonzero when the caret, focus and active windows of the thread were read
// (the system's query, bound by name once per process; built with the
// function tips).
int QbGetGUIThreadInfo(DWORD threadId, GUITHREADINFO* info);

#endif  // QUIB_SHELL_UI_SERVICES_H
