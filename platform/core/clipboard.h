// Text through the clipboard, over the emulated clipboard calls, which
// hold nothing on this platform.
#ifndef QUIB_PLATFORM_CORE_CLIPBOARD_H
#define QUIB_PLATFORM_CORE_CLIPBOARD_H

#include "common/win_type.h"

// The clipboard's text as a new UTF-16 string (delete[]), or null: its
// Unicode text, else its 8-bit text converted. With checked8bit, 8-bit
// text is taken only when IsValidCompA accepts it.
WCHAR* GetClipboardData();
WCHAR* GetClipboardText(bool checked8bit);
// The selected text of a window as a new string, or null: copied with
// WM_COPY, or with Control+C where the window needs it.
WCHAR* GetSelectionString(HWND window, int emptyFirst);
// Puts the text on the clipboard as Unicode and 8-bit text; 1 when placed.
int SetDataToClipboard(HWND window, const WCHAR* text);

#endif  // QUIB_PLATFORM_CORE_CLIPBOARD_H
