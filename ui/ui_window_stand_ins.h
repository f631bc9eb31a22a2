// What the user-interface window calls on work not built yet: the
// explanation window, the composition font's direction and the caret
// font, the shared settings handed to the engine, the extra-translation
// report, the sibling component's start and the helpers' waiting results.
// Each stands under its owner's name, answers neutrally and notes its call
// (with a number where it takes one) in UIWindowStandIns(), so that the
// window's messages can be watched.
#ifndef QUIB_UI_UI_WINDOW_STAND_INS_H
#define QUIB_UI_UI_WINDOW_STAND_INS_H

#include "ce/soto/stand_in_calls.h"
#include "ui/homonym_wnd.h"
#include "platform/win_define.h"
#include "platform/win_type.h"
#include "ui/status_mode.h"
// Built: the services and the status window's synchronisation.
#include "ui/ui_status_sync.h"
#include "ui/ui_window_services.h"

struct _tagUIEXTRA;
struct INPUTCONTEXT;
struct CANDIDATELIST;
class CUIState;

StandInCalls& UIWindowStandIns();

// The explanation tip beside the candidates.
// Explanation window, its tip and the status-window services.
void DestroyExplainWindow(_tagUIEXTRA* block);
// Keeps whether the context's font is vertical in the block; 1 when that
// changed.
int SetUIVerticalFlg(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
// The status window's mode handlers, by index: ui/status_mode.h.
void UpdateSharedSettings(HIMC context);
// The comment window class (1 when registered); the word-delete question's
// classes are ui/word_del_dlg.h.
// The word-delete window class (1 when registered).

// The explanation window follows the context's place (the UI window's
// services).
void UpdateExplainWindowPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context);

// The caret font's height and whether it is vertical, for the text palette
// (none known yet: 0 and horizontal).
void GetCaretFontInfo(HWND uiWindow, HIMC context, int* height, int* vertical);


// What the composition's notifications call on the explanation window (the
// UI window's services; none is shown yet).
struct _tagQUIBINFO;
void ShowExplainWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
void OpenExplainWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context, _tagQUIBINFO* info);

#endif  // QUIB_UI_UI_WINDOW_STAND_INS_H
