/*
 * Gives the header's extern flag its one definition.
 */
#include "shell/shell_stand_ins.h"

#include "shell/win_ui_ctrlr.h"
#include "ui/ui_exports.h"



// Zero means no dialog is open.
int fRegWordDlgOpened = 0;

