// The composition menu: what a right press on the composition offers (the
// conversion functions, the dictionary sets, committing, deleting and
// moving between clauses). Its rows run their functions through the
// user-interface window.
#ifndef QUIB_UI_COMP_MENU_H
#define QUIB_UI_COMP_MENU_H

#include "common/win_type.h"
#include "shell/qb_menu_row.h"

// 40 rows and the end row; rows 9, 11 to 20 and 25 change with the context
// (setEnableCompMenuTbl).
extern tagQBMENU CompMenuTbl[];

// Shows the dictionary-set rows of the sets that have a title, the
// completion commit while a completion tip was shown, and association
// conversion when the engine allows it (only with a private block).
void setEnableCompMenuTbl(HIMC inputContext, void* privateBlock);

// Opens the composition menu 4 pixels right of the pointer.
void OpenCmnCompMenu(HWND uiWindow, HIMC inputContext);

#endif  // QUIB_UI_COMP_MENU_H
