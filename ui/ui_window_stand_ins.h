// What the user-interface window calls on windows of later work: the
// candidate, comment, explanation and navigation windows, the status
// window's and the guide's steps, the UI timers' work, the process-wide
// tips and the text palette. Each stands under its owner's name, answers
// neutrally and notes its call (with a number where it takes one) in
// UIWindowStandIns(), so that the window's messages can be watched.
#ifndef QUIB_UI_UI_WINDOW_STAND_INS_H
#define QUIB_UI_UI_WINDOW_STAND_INS_H

#include "ce/soto/stand_in_calls.h"
#include "ui/homonym_wnd.h"
#include "platform/win_define.h"
#include "platform/win_type.h"
#include "ui/status_mode.h"
// Built: the services and the status window's synchronisation.
#include "ui/ui_status_sync.h"
#include "ui/ui_window_services.h"

struct _tagUIEXTRA;
struct INPUTCONTEXT;
struct CANDIDATELIST;
class CUIState;

StandInCalls& UIWindowStandIns();

class CCandAccessor;
// An extension context's candidate window and menu builder (no extension
// context exists yet: both answer none).
class CExtCandWnd {
 public:
  virtual ~CExtCandWnd() = default;
  virtual void Create(HWND uiWindow, _tagUIEXTRA* block, HIMC context) = 0;
  virtual void Destroy(_tagUIEXTRA* block) = 0;
  virtual void Hide(_tagUIEXTRA* block) = 0;
  virtual void Move(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int moved) = 0;
  virtual void Resize(_tagUIEXTRA* block, HIMC context) = 0;
};
CExtCandWnd* GetExtCandWnd(HIMC context);
struct tagQBMENU;
class CExtMenu {
 public:
  virtual ~CExtMenu() = default;
  // Menu kind 0 composition, 1 candidate list, 2 all-candidates list; the
  // system's rows it may include.
  virtual tagQBMENU* Build(int kind, int vertical, const tagQBMENU* rows) = 0;
  virtual void Release(tagQBMENU* table) = 0;
};
CExtMenu* GetExtMenu(void* privateBlock);
// The navigation's view of the list.
// The explanation tip beside the candidates.
// Explanation window, its tip and the status-window services.
void DestroyExplainWindow(_tagUIEXTRA* block);
// Keeps whether the context's font is vertical in the block; 1 when that
// changed.
int SetUIVerticalFlg(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
// The navigation's updates.
void CallUpdateNavi(HWND uiWindow, int kind, DWORD argument);
// The status window's mode handlers, by index: ui/status_mode.h.
void UpdateSharedSettings(HIMC context);
// The comment window class (1 when registered); the word-delete question's
// classes are ui/word_del_dlg.h.
// The word-delete window class (1 when registered).

// What the window's private messages call (turning the input method on or
// off is ui/status_mode.h): the handwriting window (open 0 closes; type 0 plain, 1 and 2 the
// two kinds), the text palette, the navigation window and its tip, the mode
// tip at the caret and the date palette.
void OpenTegakiWindowFace(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int open, int type, int remember);
void OnRequestCloseNavi(HWND uiWindow);
void UpdateNavi(HWND uiWindow, int function, LPARAM argument);

// What the engine's private notifications call: the input method's menu
// request, the private status, the guide's keys after a mode change, the
// completion tip and the word-delete dialog following the input status,
// whether the handwriting window is open, the learned-substitution tip and
// the language bar's mode.
int IsOpenTegakiWindow(_tagUIEXTRA* block);

// The function-key guide opened for the context, and the task-bar
// manager's call-back (the UI window's services).
LRESULT TaskBarCallBack(HWND uiWindow, WPARAM notification, LPARAM argument);
// The explanation window follows the context's place (the UI window's
// services).
void UpdateExplainWindowPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context);

// What the UI window's timers run: the navigation request (the sibling
// component's start is shell/helper_links.h).
void RequestQuibNavi(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int kind);
// The caret font's height and whether it is vertical, for the text palette
// (none known yet: 0 and horizontal).
void GetCaretFontInfo(HWND uiWindow, HIMC context, int* height, int* vertical);


// What the composition's notifications call on the explanation window (the
// UI window's services; none is shown yet).
struct _tagQUIBINFO;
void ShowExplainWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
void OpenExplainWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context, _tagQUIBINFO* info);

#endif  // QUIB_UI_UI_WINDOW_STAND_INS_H
