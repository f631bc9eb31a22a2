// The reflection of the system colours into the per-profile colour
// tables, as the IME user-interface window does it.
#ifndef QUIB_UI_SYS_PALETTE_H
#define QUIB_UI_SYS_PALETTE_H

// Each of the 40 colour records whose source names a system colour takes
// that colour now: the foreground (source mode bit 1) and the background
// (bit 0). The window hands it to the settings reader when it starts
// (SetSysPaletteReflector, platform/core/prof_setting.h) and runs it when
// the system's colours change.
void ReflectSysPalette();
// The colour records of the per-profile tables.
constexpr int kColourRecords = 40;

#endif  // QUIB_UI_SYS_PALETTE_H
