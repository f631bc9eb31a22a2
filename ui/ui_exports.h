// The user interface's edge: the C exports through which the host and the
// UI window create and destroy the status window and the function-key
// guide and get the function buttons' bitmaps and rectangles; the one-shot
// mouse hook that reports the first left press after a commit to the
// input method; the stores of menu bitmaps; and the forwarding of the
// owner-drawn menu messages to the open menu.
#ifndef QUIB_UI_UI_EXPORTS_H
#define QUIB_UI_UI_EXPORTS_H

#include "common/quibce_packet.h"
#include "platform/quib_export.h"
#include "platform/win_menu.h"
#include "shell/qb_menu_row.h"
#include "shell/ui_services.h"
#include "ui/ui_extra.h"

QUIB_EXPORT int CreateStatusWindow(HINSTANCE instance, HWND parent, DWORD style, _tagUIEXTRA* block);
QUIB_EXPORT int CreateFKGuide(HINSTANCE instance, HWND parent, DWORD style, _tagUIEXTRA* block);
QUIB_EXPORT void DestroyStatusWindow(_tagUIEXTRA* block);
QUIB_EXPORT void DestroyFKGuide(_tagUIEXTRA* block);
// (GetFuncButtonBitmap, the picture of a function's button, is declared
// with the UI services.)
QUIB_EXPORT void DeleteFuncButtonBitmap(HBITMAP bitmap);
QUIB_EXPORT int GetFuncButtonRect(HWND uiWindow, int number, RECT* rect);
QUIB_EXPORT DWORD GetUIVersion();

// The function-button pictures, one row per function 0 to 259. Writable:
// the menus switch rows that show an on state.
constexpr int kFuncButtonRows = 260;
extern const char* FuncBtmp[kFuncButtonRows][2];

// The escape the mouse hook sends, and the size of its request block: the
// engine's request packet, as the input method reads an engine request's
// block as one.
constexpr UINT kEscapeMousePressed = 0x9A2;
constexpr size_t kEscapePacketSize = sizeof(QUIBCEPACKET);
// StartMouseHook is declared with the UI services.
void EndMouseHook();

// The first row of the main menu with the command, or null.
const tagQBMENU* getMainMenuElement(int command);

void UIMenuBitmapInit();
void UIMenuBitmapDeInit();
int GetIndex(int command);
void SetMenuBitmap(HBITMAP bitmap, int command);
HBITMAP GetSavedMenuBitmap(int command);
int GetZorvetIndex(int command);
void SetZorvetMenuBitmap(HBITMAP bitmap, int command);
HBITMAP GetSavedZorvetMenuBitmap(int command);

void OpenMenuPalleteOnMeasureItem(HWND window, WPARAM wParam, MEASUREITEMSTRUCT* record);
void OpenMenuPalleteOnDrawItem(HWND window, WPARAM wParam, const DRAWITEMSTRUCT* record);
LRESULT OpenMenuPalleteOnMenuChar(HWND window, WPARAM wParam, HMENU menu);

#endif  // QUIB_UI_UI_EXPORTS_H
