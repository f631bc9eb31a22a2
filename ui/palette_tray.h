// The palette's tray state, as the status windows keep it.
#ifndef QUIB_UI_PALETTE_TRAY_H
#define QUIB_UI_PALETTE_TRAY_H

// Whether the status palette is minimised to the notification area. No
// palette window exists on this platform, so it never is.
int IsIconicQuibPlt();

#endif  // QUIB_UI_PALETTE_TRAY_H
