// The composition-string windows: the default window, which shows the
// composition when the application gives no form, and up to ten line
// windows that show it in the application's form (class "QUIB20CompStr").
#ifndef QUIB_UI_COMP_STR_WND_H
#define QUIB_UI_COMP_STR_WND_H

#include "platform/win_define.h"
#include "platform/win_type.h"

struct _tagUIEXTRA;
struct INPUTCONTEXT;

// The window longs of a composition window: the user-interface window.
constexpr int kCompLongUIWindow = 8;

LRESULT CompStrWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the first line window and the default window when they do not
// exist, records the context's composition form and empties the line
// rectangles; the default window starts one pixel below the application
// window's bottom left.
void CreateCompWindow(HWND uiWindow, _tagUIEXTRA* block, INPUTCONTEXT* context);
// Hides the default window and every line window, and clears their shown
// flags.
void HideCompWindow(_tagUIEXTRA* block);
// Destroys the line windows and the default window and clears their
// handles.
void DestroyCompWindow(_tagUIEXTRA* block);

#endif  // QUIB_UI_COMP_STR_WND_H
