// The input method's user-interface window (class "QUIB20UI"), one per
// thread that uses the input method: the input-method framework talks to
// the user interface through it, and it drives every window of the
// interface, kept in its block (ui/ui_extra.h). Also what every window of
// the interface asks of it.
#ifndef QUIB_UI_IME_UI_WND_H
#define QUIB_UI_IME_UI_WND_H

#include <cstddef>

#include "common/win_type.h"
#include "platform/win_define.h"
#include "shell/ui_services.h"

// 1 for the input-method messages a window of the user interface leaves
// alone: composition start, end and change, and set context to character.
int MyIsIMEMessage(UINT message);
// Whether the user interface may serve an input context: 1 unless its
// private block can be read and lacks this input method's signatures
// ("QUIB" and "QB20").
int CheckQuibContext(HIMC context);

class CConjectureTip;

// Registers the window classes of the user interface ("QUIB20UI",
// "QUIB20CompStr", "QUIB20Guide", "QUIB20Scroll"; a class found registered
// counts); 1, or 0 with nothing left registered.
int UIInit();
// Removes the classes and the process-wide tips.
void UIDeInit();
LRESULT QUIBWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The window's message that shows the completion tip (wParam: whether it
// follows the caret).
constexpr UINT kMsgCompletionTip = 1137;
// A per-profile setting by its field in the profile's settings, as the
// profile reader copied them into the shared block (0 without one).
DWORD UISetting(size_t field);
// Closes the conjecture tip, and lets it go once its window is gone.
void ReleaseConjToolTip();

// (g_hWndLastContext and hWndNotifyParent are declared with the UI
// services.)
// The conjecture tip (made on demand) and the display mode it showed last
// (-1 once released).
extern CConjectureTip* pConjToolTip;
extern int dwPrevConjDispMode;
extern int bHideInfoTip;
// Set when an application became active without a context: the shared
// settings are read again at the next chance.
extern int g_bCheckReset;
// Set once the session ends.
extern int fIsEndSession;
// The common block's "guide shown" state: its place in the block is not
// known on this platform, so it is kept for the process.
extern int g_nCommonFKGShow;

#endif  // QUIB_UI_IME_UI_WND_H
