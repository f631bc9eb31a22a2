// The date palette: a calendar window of an outside module, opened for a UI
// window with the date the user is typing. Without the module (it is not
// part of this system) no palette opens.
#ifndef QUIB_UI_DATE_PALETTE_H
#define QUIB_UI_DATE_PALETTE_H

#include "common/win_type.h"
#include "platform/win_define.h"

// The module's file name in the module folder.
extern const char cszDatePaletteDllFilename[];

// Binds the module when needed and opens the palette: mode 0 when the user
// asked for it (requested non-zero; it then shows the date that the whole
// composition spells), else mode 2. Null without a usable module.
HWND OpenDatePalette(HWND uiWindow, int requested);
// The module's answers, or 0 while no module is loaded or the palette is
// gone.
int UpdateDatePaletteSetting(HWND palette);
int CloseDatePalette(HWND palette);

namespace date_palette_testing {
// Forgets the bound module (the next opening binds it again).
void Reset();
}  // namespace date_palette_testing

#endif  // QUIB_UI_DATE_PALETTE_H
