// Popup menus of the window layer (platform/core/win/menu.cpp): the records
// and constants of owner-drawn items and tracking, and TrackPopupMenuEx.
//
// The menu calls declared among the stubs of win_api.h work: items are
// appended with their flags, identifiers, texts, check bitmaps and
// sub-menus (a sub-menu is destroyed with the menu that holds it;
// RemoveMenu detaches it). Tracking shows the menu as windows of the layer
// and runs a modal loop on the pump that holds the pointer and the
// keyboard: owner-drawn items are measured and painted by the owner
// (WM_MEASUREITEM, WM_DRAWITEM), the others drawn in the UI gothic face; a
// character that matches no mnemonic goes to the owner as WM_MENUCHAR; the
// owner gets WM_ENTERIDLE whenever the queue is empty. A click outside
// cancels. Off screen, where no input can come but what the owner feeds
// at WM_ENTERIDLE, an idle loop with nothing queued cancels. One menu is
// tracked at a time. GetSystemMenu gives a window with WS_SYSMENU its
// window menu's copy (made on the first call; revert destroys it).
#ifndef QUIB_PLATFORM_WIN_MENU_H
#define QUIB_PLATFORM_WIN_MENU_H

#include "common/win_type.h"
#include "platform/win_define.h"

constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_VERTICAL = 0x0040;
// Owner-drawn items: control type, actions and states.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
// The answer to WM_MENUCHAR (high word).
constexpr UINT MNC_IGNORE = 0;
constexpr UINT MNC_CLOSE = 1;
constexpr UINT MNC_EXECUTE = 2;
constexpr UINT MNC_SELECT = 3;
// WM_ENTERIDLE's first parameter for a menu.
constexpr UINT MSGF_MENU = 2;
// The commands of a window menu.
constexpr UINT SC_SIZE = 0xF000;
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;

struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;  // for a menu item: the menu
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
};
typedef TPMPARAMS* LPTPMPARAMS;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hWnd, LPTPMPARAMS params);

#endif  // QUIB_PLATFORM_WIN_MENU_H
