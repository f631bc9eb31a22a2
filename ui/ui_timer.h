// The user-interface window's deferred work: one timer procedure for the
// whole window, the function that starts its timers, and the identifiers of
// the timers that run (each holds what ui_SetTimer answered while its timer
// runs, 0 otherwise). The identifiers are process-wide: a timer started for
// one UI window blocks starting the same timer for another until it fired.
#ifndef QUIB_UI_UI_TIMER_H
#define QUIB_UI_UI_TIMER_H

#include "common/win_type.h"
#include "platform/win_define.h"

// The timers of the UI window.
enum : UINT_PTR {
  kUITimerZorvet = 200,
  kUITimerTextPalette = 202,
  kUITimerTextPaletteFront = 203,
  kUITimerTrayMenu = 204,
  kUITimerCaretTip = 207,
  kUITimerHideCaretTip = 208,
  kUITimerNavi = 209,
  kUITimerAssociate = 210,
  kUITimerCaretTipPos = 211,
  kUITimerExplainTip = 212,
  kUITimerInfoTip = 213,
};

extern UINT_PTR nZORVETTimerID;
extern UINT_PTR nTextPalTimerID;
extern UINT_PTR nTxtPltForegroundID;
extern UINT_PTR g_nXPMenuTimerID;
extern UINT_PTR g_nAssociateTimerID;
extern UINT_PTR g_nExplainTipTimerID;
extern UINT_PTR nInfoTipTimerID;
// Where the delivery of text-palette text was asked for: the focus window
// and the context's window then.
extern HWND g_hTpFocusWnd;
extern HWND g_hTpFocusCtxWnd;
// The tray menu the UI window keeps for timer 204 to open.
struct tagQBMENU;
extern tagQBMENU* g_pTrayMenu;

// Starts a timer of the UI window on UIWndTimerProc; its identifier, 0 on
// failure.
UINT_PTR ui_SetTimer(HWND uiWindow, UINT_PTR id, UINT periodMs);
// The timer callback: a timer of a live window runs QuibTimerProc with the
// window's context; anything else only stops the timer.
void UIWndTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
// Does the work of a fired timer; 1 only when a finished delivery brought
// the application to the front, else 0.
int QuibTimerProc(HWND uiWindow, HIMC context, UINT_PTR id, DWORD reserved);

#endif  // QUIB_UI_UI_TIMER_H
