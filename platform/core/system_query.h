// Small queries of the per-profile settings used across the core.
#ifndef QUIB_PLATFORM_CORE_SYSTEM_QUERY_H
#define QUIB_PLATFORM_CORE_SYSTEM_QUERY_H

// The palette-shown state of the process, used while the per-profile word
// says "as saved" (-1).
extern int g_bPaletteShow;

// The per-profile palette-shown word as 0 or 1, or g_bPaletteShow when the
// word is -1; 0 without a per-profile block.
int IsPaletteShow();

#endif  // QUIB_PLATFORM_CORE_SYSTEM_QUERY_H
