// The reflection of the system colours into the per-profile colour
// tables, as the IME user-interface window does it.
#ifndef QUIB_UI_SYS_PALETTE_H
#define QUIB_UI_SYS_PALETTE_H

// Stand-in until the user-interface window is built: no window shows
// colours on this platform, and the tables keep what the settings gave.
// The window hands it to the settings reader when it starts
// (SetSysPaletteReflector, platform/core/prof_setting.h).
void ReflectSysPalette();

#endif  // QUIB_UI_SYS_PALETTE_H
