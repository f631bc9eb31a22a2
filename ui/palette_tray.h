// The palette's tray state, as the status windows keep it.
#ifndef QUIB_UI_PALETTE_TRAY_H
#define QUIB_UI_PALETTE_TRAY_H

// Whether the status palette is stored in the notification area (the tray
// state, ui/tray_icon.cpp).
int IsIconicQuibPlt();

#endif  // QUIB_UI_PALETTE_TRAY_H
