// The guide window (class "QUIB20Guide"): the small caption window in which
// the user-interface window shows its context's guide line. Code input
// shows the code kind, the code typed so far and the character it gives;
// the code candidate list shows the code in brackets, up to ten candidate
// cells and arrows that page the list; any other guide shows its text with
// the highlighted runs. A pin fixes its place, a close button leaves code
// input, a menu button and the right button open its menu. Unless fixed it
// follows the application window.
//
// Also the user-interface window's pass-throughs of private escapes and the
// switch of the function-button pictures between their high-colour and
// 16-colour forms.
#ifndef QUIB_UI_GUIDE_WND_H
#define QUIB_UI_GUIDE_WND_H

#include "common/win_type.h"
#include "platform/win_define.h"
#include "shell/qb_menu_row.h"

struct _tagUIEXTRA;

// The window longs of the guide window (pointer-wide slots named by these
// indexes).
constexpr int kGuideLongUIWindow = 8;
// The guide kind the window was last sized and placed for; 0 lays it out
// again at the next CreateGuideWindow.
constexpr int kGuideLongKind = 12;
constexpr int kGuideLongCells = 16;
// Bit 0 the mouse is captured, bit 1 the window is being moved.
constexpr int kGuideLongCapture = 20;
constexpr int kGuideLongPressed = 24;
constexpr int kGuideLongHot = 28;

// The parts of the window GuideHitTest names (0: none; 1 to 10 the
// candidate cells).
enum GuideItem : int {
  kGuideCaption = 100,
  kGuidePin = 101,
  kGuideClose = 102,
  kGuideCodeKind = 110,
  kGuidePreview = 120,
  kGuidePrevGroup = 130,
  kGuideNextGroup = 131,
  kGuideMenuButton = 132,
};

// The caption's height.
constexpr int kGuideCaptionHeight = 18;

// The private messages of the guide window: open its menu (wParam 1 at the
// request record that lParam names, 0 at the cursor), and open the code-kind
// sub-menu alone (lParam 1).
constexpr UINT kMsgGuideMenu = 1255;
constexpr UINT kMsgGuideCodeKindMenu = 1256;

LRESULT GuideWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the window when missing, lays it out again when its kind changed
// or it is hidden, shows it and repaints it. The caller has checked that
// the context has a guide line to show.
void CreateGuideWindow(HWND uiWindow, _tagUIEXTRA* block);
// Destroys the window, keeping its place when it is fixed.
void DestroyGuideWindow(_tagUIEXTRA* block);
// Repaints a live guide window; 0 when there is none.
int UpdateGuideWindow(_tagUIEXTRA* block);
// From the context's guide kind: bit 0 a guide window is wanted (any kind
// bit but 0x100), bit 1 a comment window (0x100).
int IsDispGuideIndex(HIMC context);
// The item under a screen point.
int GuideHitTest(HWND window, POINT screen);
// Paints the window's client area on a drawing context.
void PaintGuideWindow(HWND window, HDC dc);
// Opens the guide's menu (see kMsgGuideMenu); codeKindOnly 1 opens the
// code-kind sub-menu alone.
void OpenGuideMenu(HWND window, UINT placed, LPARAM request, DWORD codeKindOnly);

// The menus: the code-kind sub-menu, and the menus of code input, of the
// code candidate list and of the list while a radical is chosen.
extern tagQBMENU GuideKcodeMenu[];
extern tagQBMENU GuideCodeMenu[];
extern tagQBMENU GuideKigoMenu[];
extern tagQBMENU GuideBusyuMenu[];
void SelMenu_GuideJis(_tagUIEXTRA* block);
void SelMenu_GuideSjis(_tagUIEXTRA* block);
void SelMenu_GuideKuten(_tagUIEXTRA* block);
void SelMenu_GuideFixPos(_tagUIEXTRA* block);

// Pass-throughs of the private escapes of the user-interface window's
// context. CallEscapePac sends a request packet of its own with the value's
// low 16 bits as its argument: the argument word after the call (-1 for
// 0xFFFF or a failed escape); 0 without a context. CallEscapeArg hands the
// value on as the data: the escape's answer; 0 without a context.
// CallEscapeEx runs the user-interface action of a kind: help, the
// navigation tip, the main menu at the caret tip, the text palette, the
// home page or the support page; 0.
int CallEscapePac(HWND uiWindow, WORD code, DWORD value);
int CallEscapeArg(HWND uiWindow, WORD code, DWORD value);
int CallEscapeEx(HWND uiWindow, WORD kind, DWORD value);
// The address CallEscapeEx kind 9 opens.
extern const char kQuibHomePage[];

// Switches the 22 function-button rows the status window shows between
// their high-colour pictures (hicolor non-zero) and their "_16" forms; only
// a change of the mode rewrites them.
void UpdateFuncBitmap(int hicolor);

namespace guide_testing {
// The process-wide state of the guide windows as at start (display mode
// high colour, no move, no remembered application window).
void Reset();
// Replaces the drawn menu the guide opens (null: the real one).
typedef UINT_PTR (*MenuOpener)(HWND window, const RECT* anchor, tagQBMENU* table, int adjust, const RECT* area);
void SetMenuOpener(MenuOpener opener);
}  // namespace guide_testing

#endif  // QUIB_UI_GUIDE_WND_H
