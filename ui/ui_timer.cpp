#include "ui/ui_timer.h"

#include <string>

#include "platform/core/app_detect.h"
#include "platform/windows.h"
#include "shell/helper_links.h"
#include "shell/ime_menu.h"
#include "shell/win_ui_ctrlr.h"
#include "ui/locked_context.h"
#include "ui/navi_link.h"
#include "ui/text_pal_send.h"
#include "ui/ui_extra.h"
#include "ui/info_tips.h"
#include "ui/tray_icon.h"
#include "ui/ui_window_aids.h"
#include "ui/ui_window_services.h"

UINT_PTR nZORVETTimerID = 0;
UINT_PTR nTextPalTimerID = 0;
UINT_PTR nTxtPltForegroundID = 0;
UINT_PTR g_nXPMenuTimerID = 0;
UINT_PTR g_nAssociateTimerID = 0;
UINT_PTR g_nExplainTipTimerID = 0;
UINT_PTR nInfoTipTimerID = 0;
HWND g_hTpFocusWnd = nullptr;
HWND g_hTpFocusCtxWnd = nullptr;
tagQBMENU* g_pTrayMenu = nullptr;

namespace {

// The phrase box, found by its dialog class and title when it sent the text.
const char kPhraseBoxClass[] = "#32770";
const char kPhraseBoxTitle[] = "QUIB お気に入り文書ボックス";

void Stop(HWND uiWindow, UINT_PTR id, UINT_PTR* variable = nullptr) {
  KillTimer(uiWindow, id);
  if (variable) *variable = 0;
}

int TextPaletteTick(HWND uiWindow, HIMC context) {
  bool focusKept = false;
  HWND target = nullptr;
  {
    LockedContext locked(context);
    if (locked.input) {
      target = locked.input->hWnd;
      focusKept = GetFocus() == g_hTpFocusWnd && target == g_hTpFocusCtxWnd;
    }
  }
  if (context && focusKept) {
    int more = 0;
    try {
      CWinUICtrlr controller(context, false, false);
      more = RecieveTextPaletteString(uiWindow, controller);
    } catch (CWinUICError* error) {
      delete error;
      more = 0;
    }
    if (more) return 0;
    if (fIsMorv346) {
      // That application wants its window brought back once the text is in.
      // Only once: the delivery ends here rather than waking every 50 ms to
      // bring the window forward again.
      SetForegroundWindow(target);
      ClearTextPaletteDelivery();
      Stop(uiWindow, kUITimerTextPalette, &nTextPalTimerID);
      return 1;
    }
  }
  ClearTextPaletteDelivery();
  Stop(uiWindow, kUITimerTextPalette, &nTextPalTimerID);
  return 0;
}

void PhraseBoxToFront(HWND uiWindow) {
  TextPaletteSendState& state = TpSendState();
  if (state.dwTpSenderKind == 0) {
    if (HWND box = FindWindowA(kPhraseBoxClass, kPhraseBoxTitle)) SetForegroundWindow(box);
  } else if (state.hWndTpSender && IsWindow(state.hWndTpSender)) {
    SetForegroundWindow(state.hWndTpSender);
  }
  state.bTpFrontAfter = 0;
  Stop(uiWindow, kUITimerTextPaletteFront, &nTxtPltForegroundID);
}

void TrayMenu(HWND uiWindow) {
  Stop(uiWindow, kUITimerTrayMenu, &g_nXPMenuTimerID);
  const int chosen = OpenMenuPallete(uiWindow, nullptr, g_pTrayMenu, 0, nullptr, 0);
  // The tray menu message marked the menu open; it is closed now.
  Tray().bTrayMenuOpen = 0;
  if (chosen != 0 || !IsWindow(uiWindow)) return;
  // Nothing was chosen: the icon comes back with the context's tray mode.
  AddTrayIcon(uiWindow, 1);
  HIMC context = reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext));
  LockedContext locked(context);
  if (locked.input) SetTrayModeToContext(uiWindow, context);
}

}  // namespace

UINT_PTR ui_SetTimer(HWND uiWindow, UINT_PTR id, UINT periodMs) {
  // The window layer answers any non-zero value for a window's timer; the
  // timer is known by the number asked for.
  return SetTimer(uiWindow, static_cast<unsigned long>(id), periodMs, UIWndTimerProc) ? id : 0;
}

void UIWndTimerProc(HWND window, UINT message, UINT_PTR id, DWORD) {
  if (window && message == WM_TIMER) {
    QuibTimerProc(window, reinterpret_cast<HIMC>(GetWindowLongA(window, kUIWndLongContext)), id, 0);
  } else {
    KillTimer(window, id);
  }
}

int QuibTimerProc(HWND uiWindow, HIMC context, UINT_PTR id, DWORD) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  // Compared in this order; the first match decides. A variable that holds
  // 0 matches no timer.
  if (nZORVETTimerID && id == nZORVETTimerID) {
    ZorvetExec(context);
    Stop(uiWindow, kUITimerZorvet, &nZORVETTimerID);
  } else if (nTextPalTimerID && id == nTextPalTimerID) {
    return TextPaletteTick(uiWindow, context);
  } else if (nTxtPltForegroundID && id == nTxtPltForegroundID) {
    PhraseBoxToFront(uiWindow);
  } else if (id == kUITimerCaretTip) {
    Stop(uiWindow, kUITimerCaretTip);
    ShowCaretTipTimer(uiWindow);
  } else if (id == kUITimerHideCaretTip) {
    Stop(uiWindow, kUITimerHideCaretTip);
    HideCaretTip(uiWindow);
  } else if (id == kUITimerNavi) {
    Stop(uiWindow, kUITimerNavi);
    LockedContext locked(context);
    if (block && locked.input) RequestQuibNavi(uiWindow, block, context, 1);
  } else if (g_nAssociateTimerID && id == g_nAssociateTimerID) {
    Stop(uiWindow, kUITimerAssociate, &g_nAssociateTimerID);
    if (block && context) SetAssociateInfo(uiWindow, block, context);
  } else if (g_nExplainTipTimerID && id == g_nExplainTipTimerID) {
    Stop(uiWindow, kUITimerExplainTip, &g_nExplainTipTimerID);
    if (block && context) SetExplainTip(uiWindow, block, context);
  } else if (id == kUITimerCaretTipPos) {
    UpdateCaretTipPos(uiWindow);
    Stop(uiWindow, kUITimerCaretTipPos);
  } else if (g_nXPMenuTimerID && id == g_nXPMenuTimerID) {
    TrayMenu(uiWindow);
  } else if (nInfoTipTimerID && id == nInfoTipTimerID) {
    Stop(uiWindow, kUITimerInfoTip, &nInfoTipTimerID);
    if (block && context) SetCtxInfoTipData(uiWindow, block, context, 1);
  }
  return 0;
}
