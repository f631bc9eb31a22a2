// Stand-in for the input on/off handler that the status buttons' tables
// name (qb_button.h): the buttons use it only as a marker. The palettes
// themselves are built: the status window and the function-key guide.
#ifndef QUIB_UI_PALETTE_STAND_INS_H
#define QUIB_UI_PALETTE_STAND_INS_H

#include "ui/qb_button.h"
#include "ui/func_key_guide.h"
#include "ui/status_wnd.h"

#endif  // QUIB_UI_PALETTE_STAND_INS_H
