// Services of the IME user-interface window and its window layer that the
// process start-up and the system queries use.
//
// Stand-ins (all but the thread query, the classes, the layout and the
// engine-context lookup) until the user-interface windows are built. No
// tray icon exists on this platform, so each answers as the emulated window
// calls would: nothing made, nothing found. The keyboard layout is the layer's one layout.
#ifndef QUIB_UI_UI_SERVICES_H
#define QUIB_UI_UI_SERVICES_H

#include "platform/win_define.h"
#include "platform/win_type.h"

// The user interface's window classes: 1 when registered (with the
// user-interface window, ui/ime_ui_wnd.cpp).
int UIInit();
void UIDeInit();
// Releases one tray user.
void UITrayTerm();
// This input method's keyboard layout.
HKL GetMyHKL(int reserved);
// The engine context (its extension when one is selected) behind an input
// context's private block, or null when the block is not this input
// method's live one.
void* GetAbsEngContext(HIMC inputContext);
void SetLangBarUIMode(int mode);
// Nonzero when the caret, focus and active windows of the thread were read
// (the system's query, bound by name once per process; built with the
// function tips).
int QbGetGUIThreadInfo(DWORD threadId, GUITHREADINFO* info);

#endif  // QUIB_UI_UI_SERVICES_H
