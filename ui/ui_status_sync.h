// The status window, the function-key guide and the other palettes kept in
// step with the input context: after a change of context or open state the
// windows follow and a pending request of the engine (a menu, a palette, a
// tool) is carried out; the palette states the engine stored for the
// context reach the windows and every application.
#ifndef QUIB_UI_UI_STATUS_SYNC_H
#define QUIB_UI_UI_STATUS_SYNC_H

#include "common/win_type.h"
#include "platform/imm.h"
#include "platform/win_define.h"

struct _tagUIEXTRA;

// Shows or hides the palettes for the block's context (create: make the
// status window when it is missing), then carries out the pending request.
void UpdateStatusWindow(_tagUIEXTRA* block, HWND uiWindow, HIMC context, int create);
// Takes the context's pending request (each is carried out once) and
// carries it out; 1 when the context could be read.
int HandlePrivateUI(_tagUIEXTRA* block, HWND uiWindow);
// Applies the palette states of the context's private block to the
// windows and the common block.
void ChangePrivateStatus(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
// The application or the context went inactive: the palettes are hidden
// (with appSwitch only for the moment) and the context's windows and tips
// close.
void InactiveUIWindows(HWND uiWindow, int appSwitch, int force);
// The language bar's mode switched: the tray icon goes or comes back.
void ChangeLangBarUIMode(HWND uiWindow, HIMC context, _tagUIEXTRA* block, INPUTCONTEXT* input);

#endif  // QUIB_UI_UI_STATUS_SYNC_H
