// The caret tip and the navigation window: two aids that live in an outside
// navigation module. The caret tip shows the input mode at the caret for a
// moment after the mode or the composition changed; the navigation window
// lists the input method's functions, and its tip points at its button in
// the status window the first time. This link loads the module from the
// module folder, decides when the caret tip shows, where and when it goes,
// opens and closes the list and forwards the input method's changes to it.
// Without the module (it is not part of this system) neither shows.
#ifndef QUIB_UI_NAVI_LINK_H
#define QUIB_UI_NAVI_LINK_H

#include "common/win_type.h"
#include "platform/win_define.h"

struct _tagUIEXTRA;

// The module's file name in the module folder.
extern const char kNaviModule[];

// The list updates the module is told of.
constexpr DWORD kNaviUpdateStatus = 1;
constexpr DWORD kNaviUpdateHistory = 16;
constexpr DWORD kNaviUpdateComposition = 64;
// The timers of the caret tip: its delayed show and its following of the
// caret.
constexpr UINT_PTR kCaretTipShowTimer = 207;
constexpr UINT_PTR kCaretTipFollowTimer = 211;
// The pane kind of the clipboard viewer, and the clipboard manager's
// program and window class.
constexpr int kNaviPaneClipboard = 4;
extern const char kClipboardManagerProgram[];
extern const char kClipboardManagerClass[];

// Loads the module and its 13 entries; 1 when usable (also on later calls).
int LoadNaviModule();

int IsOpenNaviWindow(HWND uiWindow);
// Opens the navigation window (keepPos: leave it where the module puts it
// and leave the clipboard viewer alone); its handle or null.
HWND OpenNaviWindow(HWND uiWindow, _tagUIEXTRA* block, int keepPos);
// Closes it, telling the clipboard manager unless keepViewer.
int CloseNaviWindow(_tagUIEXTRA* block, int keepViewer);

int IsShowCaretTip(HWND uiWindow);
void ShowCaretTip(HWND uiWindow);
void ShowCaretTipTimer(HWND uiWindow);
// flags: 1 after a status change (then the tip follows the caret), 2 after
// a composition change, 4 styled as 1.
void ShowCaretTipWindow(HWND uiWindow, DWORD flags);
void HideCaretTip(HWND uiWindow);
void UpdateCaretTipPos(HWND uiWindow);
// The caret rectangle beside which the caret's tips open (strict: the
// context's window counts only when the application composes itself or
// the default composition window shows); fromWindow tells that it fell
// back to the context's window.
int CalcCaretTipRect(HWND uiWindow, int strict, RECT& rect, int* fromWindow);
// A corner of that rectangle: the bottom-left (corner 0) or top-left
// (corner 1) for horizontal text; for vertical text the top-left or
// top-right.
int CalcCaretTipPos(HWND uiWindow, int corner, int strict, POINT* point, int* fromWindow);

int IsShowNaviTip(HWND uiWindow);
// Shows the navigation tip of an id (only id 0 has one), once per user.
void ShowNaviTip(HWND uiWindow, int id);
int HideNaviTip(HWND uiWindow);
int SetHintShown(int id, int shown);
int IsShowClipboardViewerSetting();

// What the input method's changes do to the caret tip and the list.
void UpdateNaviOnStatusChanged(HWND uiWindow);
void UpdateNaviOnKeyStateChanged(HWND uiWindow);
void UpdateNaviOnSetContext(HWND uiWindow, int active);
void UpdateNaviOnCompositionChanged(HWND uiWindow);
void UpdateNaviOnKakuteiRirekiChanged(HWND uiWindow);
void UpdateNaviOnSetComposition(HWND uiWindow);
void UpdateNaviOnEraseTip(HWND uiWindow);
void UpdateNaviOnFunction(HWND uiWindow);
struct CANDIDATELIST;
void UpdateNaviKohoStatus(HWND uiWindow, const CANDIDATELIST* list);
void UpdateNaviKohoClosed(HWND uiWindow, const CANDIDATELIST* list);

namespace navi_testing {
// Forgets the module, the trigger's record and the pending show.
void Reset();
// Whether a show is pending, and with which flags.
int PendingShow();
DWORD PendingFlags();
// Starts the programs the link starts in place of the product folder's
// (null: the real start).
typedef int (*ProgramStarter)(const char* name, const char* arguments);
void SetProgramStarter(ProgramStarter starter);
}  // namespace navi_testing

#endif  // QUIB_UI_NAVI_LINK_H
