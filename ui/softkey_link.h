// The soft keyboard and the handwriting window: two outside modules loaded
// from the module folder and driven through a few entries, and whether the
// palette is stored in the notification area. Without the modules (they are
// not part of this system) neither window appears and the open states are
// cleared as usual.
#ifndef QUIB_UI_SOFTKEY_LINK_H
#define QUIB_UI_SOFTKEY_LINK_H

#include "common/win_type.h"
#include "platform/win_define.h"

struct _tagUIEXTRA;

// The modules' file names in the module folder.
extern const char kSoftkeyModule[];
extern const char kTegakiModule[];

// The sheet byte of a kind: 255 - kind for kinds 1 to 9, else 255 (no
// particular sheet).
BYTE SoftkeySheet(int kind);
// Loads the soft-keyboard module from the folder (absolute paths only); 1
// when loaded, also on later calls.
int loadSoftkeyDLL(const char* folder);
// Opens the keyboard on the kind's sheet, or switches the open one to it.
int OpenSoftkeyPallete(HWND uiWindow, _tagUIEXTRA* block, int kind);
// Closes it: 0 when the module cannot be loaded, else 1 (the busy flag's
// value while busy).
int CloseSoftkeyPalette(_tagUIEXTRA* block);
// Open and close with the open state kept in the block, the context and
// the process.
void SetSoftkeyOpen(HWND uiWindow, int kind);
void SetSoftkeyClose(HWND uiWindow);
void UpdateSoftkeyPaletteStatus(HWND uiWindow, const char* folder);
// Whether the soft keyboard is open for any window.
extern int bSoftKbdAllOpen;

// The handwriting window: form and kind are the module's enumerations.
HWND OpenTegakiWindow(HWND uiWindow, HWND owner, int form, int kind, const char* folder);
void CloseTegakiWindow(HWND uiWindow, int kind);
int IsOpenTegakiWindow(HWND uiWindow);

// Stores the palette in the notification area or takes it out again.
void ChangePltState(HWND uiWindow, HIMC context);

namespace softkey_testing {
// Forgets the loaded modules (the next call loads them again).
void Reset();
}  // namespace softkey_testing

#endif  // QUIB_UI_SOFTKEY_LINK_H
