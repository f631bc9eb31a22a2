// Stand-ins for what the engine binding of the shell calls in parts of the
// shell and its windows that are not built yet: the user interface's
// word-registration dialog's flag and the menu services the drawn menus
// call.
// Each gives the neutral answer its owner gives when
// nothing is there; each goes when its owner lands.
#ifndef QUIB_SHELL_SHELL_STAND_INS_H
#define QUIB_SHELL_SHELL_STAND_INS_H

#include <string>
#include <vector>

#include "platform/core/dual_string.h"
#include "platform/win_define.h"
#include "platform/win_type.h"
#include "shell/ime_menu.h"
#include "shell/menu_keys.h"
#include "shell/qb_menu_row.h"
#include "shell/ui_info.h"
// The candidate window's states the purpose menu reads, and its size row.
#include "ui/cand_glue.h"

// The input method's menu tables and services are built in shell/ime_menu.h
// (the key names, metrics and button bitmaps in shell/menu_keys.h).

// The status window's mode handlers that menu rows run.
#include "ui/status_mode.h"

// The stacking of the palettes and moving the status window to a point
// are the placement services.
#include "ui/ui_placement.h"



// Non-zero while the word-registration dialog is open: never.
extern int fRegWordDlgOpened;

#endif  // QUIB_SHELL_SHELL_STAND_INS_H
