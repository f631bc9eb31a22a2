// The explanation window as the user-interface window opens, places, hides
// and removes it: the window of the current candidate's explanation, beside
// the information tip when one is shown, else at the tip's place clear of
// the candidate window.
#ifndef QUIB_UI_UI_EXPLN_SERVICES_H
#define QUIB_UI_UI_EXPLN_SERVICES_H

#include "common/win_type.h"
#include "platform/win_define.h"

struct _tagUIEXTRA;
struct _tagQUIBINFO;

// Makes the window when needed (owned by the candidate window while that
// shows), fills it with the context's explanation, sizes, places and shows
// it, and remembers it as shown.
void OpenExplainWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context, _tagQUIBINFO* info);
// Opens it again when it is to be shown, is not there and the context has
// an explanation that may use the window.
void ShowExplainWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
// Removes the window but keeps it to be shown.
void HideExplainWindow(_tagUIEXTRA* block);
// Removes the window and forgets it.
void DestroyExplainWindow(_tagUIEXTRA* block);
// Moves a live window to its place for its size (the block and the
// context taken from the window when not given).
void UpdateExplainWindowPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
// The top-left corner for a window of the size.
void GetExplainWindowDispPos(POINT* point, HWND uiWindow, _tagUIEXTRA* block, HIMC context, SIZE size);

#endif  // QUIB_UI_UI_EXPLN_SERVICES_H
