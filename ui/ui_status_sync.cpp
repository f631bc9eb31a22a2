/*
 * Brings the palettes into line with an input context and carries out what the engine asks of the
 * user interface. UpdateStatusWindow decides whether the status window shows, lets the guide, soft
 * keyboard, handwriting, navigation and date windows follow, and ends in HandlePrivateUI, which
 * takes one request number from the context's private block. ChangePrivateStatus goes the other
 * way round, comparing the states stored in that block with the windows and the process-wide
 * records and acting on differences. InactiveUIWindows hides or closes the windows when the
 * context or application loses its place. They share the window's extra block, PltState and the
 * common block, which may be absent and is tested before use.
 */
#include "ui/info_tips.h"
#include "ui/ui_status_sync.h"

#include <string>

#include "platform/core/app_detect.h"
#include "platform/core/launch.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/ime_menu.h"
#include "shell/qb_menu_row.h"
#include "ui/cand_glue.h"
#include "ui/comp_menu.h"
#include "ui/comment_wnd.h"
#include "ui/comp_str_wnd.h"
#include "ui/drm_wnd_glue.h"
#include "ui/guide_wnd.h"
#include "ui/ime_ui_wnd.h"
#include "ui/info_tips.h"
#include "ui/locked_context.h"
#include "ui/navi_link.h"
#include "ui/func_key_guide.h"
#include "ui/qb_button.h"
#include "ui/status_wnd.h"
#include "ui/palette_tray.h"
#include "ui/softkey_link.h"
#include "ui/tray_icon.h"
#include "ui/subst_learn_tip.h"
#include "ui/ui_cand_wnd.h"
#include "ui/ui_drm_wnd.h"
#include "ui/ui_expln_services.h"
#include "ui/ui_extra.h"
#include "ui/ui_messages.h"
#include "ui/ui_placement.h"
#include "ui/ui_timer.h"
#include "ui/ui_window_services.h"
#include "ui/ui_notify.h"
#include "ui/ui_window_aids.h"
#include "ui/word_del_dlg.h"
#include "ui/ui_settings.h"
#include "ui/palette_wnd.h"

namespace {

// The user interface window's messages that open menus and palettes.
constexpr UINT kMsgOpenMenu = 1126;
constexpr UINT kMsgCompMenu = 1127;
constexpr UINT kMsgOpenSubMenu = 1128;
constexpr UINT kMsgTrayMenu = 1129;
constexpr UINT kMsgTextPalette = 1152;
// The navigation window's re-opening timer.
constexpr UINT kNaviReopenTimer = 209;

// A stored handle can outlast its window, so a non-null value alone proves nothing.
bool Live(HWND window) { return window && IsWindow(window); }

// Both the object and its window are required, because callers go on to call through pStatusWnd
// and to query hWndStatus without further tests.
bool StatusLive(const _tagUIEXTRA* block) { return block->pStatusWnd && Live(block->hWndStatus); }

bool GuideLive(const _tagUIEXTRA* block) { return block->pFKG && Live(block->hWndFKG); }

int TrayMode() { return lpShared_Common ? static_cast<int>(lpShared_Common->dwTrayMode) : 0; }

// The Explorer window whose status window was shown last, and whether the
// palette of another Explorer window is hidden first (the tray code would
// say; none runs here).
HWND hExplorerWnd = nullptr;
constexpr int g_bHidePalletForce = 0;

// Opens a sub-menu at the palette's button, as the menu requests do.
void OpenSubMenu(HWND uiWindow, tagQBMENU* rows) {
  // Set before the post, since the message is handled only after this function has returned. For
  // the same reason the rows must outlive the call.
  bFuncMenu = bFuncSubMenu != 0 ? 1 : 0;
  PostMessage(uiWindow, kMsgOpenSubMenu, 1, reinterpret_cast<LPARAM>(rows));
}

// Docks a palette at the middle of an edge of the work area, or undocks it.
void Dock(CUIWnd* palette, int docked, int edge) {
  if (!docked) {
    palette->CallUIWndProc(kPaletteDock, 0, 0, 0);
    return;
  }
  // The point is the middle of the chosen edge. With a work area of 0,0 to 1920,1040, edge 0 gives
  // 0,520, edge 1 gives 960,0, edge 2 gives 1920,520 and other values 960,1040. It lives on the
  // stack, so the palette has to use it before the call returns.
  RECT area{};
  GetWorkArea2(&area);
  POINT at{};
  switch (edge) {
    case 0: at = POINT{area.left, (area.top + area.bottom) / 2}; break;
    case 1: at = POINT{(area.left + area.right) / 2, area.top}; break;
    case 2: at = POINT{area.right, (area.top + area.bottom) / 2}; break;
    default: at = POINT{(area.left + area.right) / 2, area.bottom}; break;
  }
  palette->CallUIWndProc(kPaletteDock, 1, reinterpret_cast<LPARAM>(&at), 0);
}

}  // namespace

// Returns 1 once the private block could be read, even when no request was waiting or its number
// has no action; 0 means there was no block or no readable context.
int HandlePrivateUI(_tagUIEXTRA* block, HWND uiWindow) {
  if (!block) return 0;
  LockedContext locked(block->hIMC);
  if (!locked.info) return 0;
  const DWORD request = locked.info->dwUIRequest;
  // Cleared before the request is carried out, so that an UpdateStatusWindow reached from one of
  // the cases, which ends in this function again, finds 0 instead of running the same request
  // twice.
  if (request != 0) locked.info->dwUIRequest = 0;
  HIMC context = block->hIMC;
  switch (request) {
    case 1:
      // The button's rectangle goes into the global before the menu message is posted, as the
      // handler runs later and the message carries only the rows.
      tmpRect = RECT{};
      GetButtonRect(&tmpRect, block);
      bFuncMenu = bFuncSubMenu != 0 ? 1 : 0;
      if (bSubMenuAdjust) {
        PostMessage(uiWindow, kMsgOpenMenu, 0, reinterpret_cast<LPARAM>(MainMenu));
      } else {
        PostMessage(uiWindow, kMsgTrayMenu, 1, reinterpret_cast<LPARAM>(MainMenu));
      }
      break;
    case 2: case 3: case 4: case 5: case 6: case 8: case 9: case 11: case 20: case 21: case 24: case 25: case 35: {
      tmpRect = RECT{};
      GetButtonRect(&tmpRect, block);
      tagQBMENU* rows = nullptr;
      // Request numbers and menu numbers don't run in parallel: 4 opens SubMenu5 and 9 opens
      // SubMenu4. The default stands for 35, the one value of the outer list not named here, so a
      // request added to that list needs its own case.
      switch (request) {
        case 2: rows = SubMenu1; break;
        case 3: rows = SubMenu2; break;
        case 4: rows = SubMenu5; break;
        case 5: rows = SubMenu3; break;
        case 6: rows = SubMenu6; break;
        case 8: rows = SubMenu10; break;
        case 9: rows = SubMenu4; break;
        case 11: rows = SubMenu7; break;
        case 20: rows = SubMenu11; break;
        case 21: rows = SubMenu12; break;
        case 24: rows = CompMenuTbl; break;
        case 25: rows = HelpMenuTbl; break;
        default: rows = SubMenu21; break;
      }
      OpenSubMenu(uiWindow, rows);
      break;
    }
    case 7:
      // The character palette, a program of the product folder.
      LaunchQuibProgram("QUIB20CP.EXE");
      break;
    case 10:
      if (Live(block->hWndGuide)) PostMessage(block->hWndGuide, kMsgGuideCodeKindMenu, 0, 1);
      break;
    case 13:
      OpenWorddelDlg(uiWindow, block);
      break;
    case 14:
      CloseWorddelDlg(block);
      break;
    case 15:
      ChangePltState(uiWindow, context);
      break;
    case 16:
      PostMessage(uiWindow, kMsgCompMenu, 0, 0);
      break;
    case 17:
      // The candidate list's menu, at its window.
      if (Live(block->hWndCand)) OpenCandMenu(block->hWndCand, 0, nullptr);
      break;
    case 18:
      // The guide window's menu, at the pointer.
      if (Live(block->hWndGuide)) PostMessage(block->hWndGuide, kMsgGuideMenu, 0, 0);
      break;
    case 19:
      if (!block->bSoftKbdOpen) {
        SetSoftkeyOpen(uiWindow, -1);
      } else {
        SetSoftkeyClose(uiWindow);
      }
      break;
    case 22:
      // The common flag decides, not the block's own bFKGOpen, so the request turns over the state
      // shared by the windows of this process.
      if (g_nCommonFKGShow) {
        CloseFKG(block, 1);
        ControlZOrder(block);
        if (PltState.bGuideTaskbar && PltState.bOneLine && StatusLive(block) && IsWindowVisible(block->hWndStatus)) {
          block->pStatusWnd->CallUIWndProc(kPaletteShow, SW_SHOWNOACTIVATE, 0, 0);
          SetTrayMenu(TrayMode());
        }
      } else {
        OpenFKG(uiWindow, block, context);
        ControlZOrder(block);
      }
      break;
    case 27:
      if (block->pCandWnd && Live(block->hWndCand)) block->pCandWnd->OpenReYomiMenu();
      break;
    case 28:
      OpenTegakiWindowFace(uiWindow, block, context, block->bTegakiOpen ? 0 : 1, 0, 1);
      break;
    case 29:
    case 30:
      tmpRect = RECT{};
      GetButtonRect(&tmpRect, block);
      // Request 29 posts 0 with bMenuFuncEvent reduced to 0 or 1; request 30 posts 1 with 0.
      PostMessage(uiWindow, kMsgTextPalette, request == 29 ? 0 : 1,
                   request == 29 ? (bMenuFuncEvent != 0 ? 1 : 0) : 0);
      break;
    case 31:
      // The engine leaves its request (0 close, 1 open, 2 turn over) in
      // the context's navigation area.
      locked.info->bNaviReopen = locked.info->navi.dwNaviFlag;
      RequestQuibNavi(uiWindow, block, context, 0);
      break;
    case 32:
      DecExtraTransResultString(uiWindow, context);
      break;
    case 33:
      if (block->pDrmWnd && Live(block->hWndDrm) && IsWindowVisible(block->hWndDrm)) block->pDrmWnd->OpenDropDownMenu();
      break;
    case 34: {
      // The old state picks the command after the flag is turned over: a closed palette becomes 1
      // and gets command 1, an open one becomes 0 and gets command 2.
      const int wasOpen = block->bDatePaletteOpen;
      block->bDatePaletteOpen = wasOpen ? 0 : 1;
      UpdateDatePalette(uiWindow, wasOpen ? 2 : 1);
      break;
    }
    default:
      // 0, 12, 23, 26 and anything above 35 do nothing.
      break;
  }
  return 1;
}

void UpdateStatusWindow(_tagUIEXTRA* block, HWND uiWindow, HIMC context, int create) {
  if (!block) return;
  if (block->hIMC && g_bCheckReset) UpdateSharedSettings(block->hIMC);
  // Made before the visibility is worked out, so that a new status window can be shown in this
  // same call.
  if (create && !block->pStatusWnd && context && block->bStatusShow) CreateStatusWindow(uiWindow, block);
  const bool open = block->hIMC && ImmGetOpenStatus(block->hIMC);
  SetTrayMenu(TrayMode());
  if (IsLangBarUIMode()) {
    if (StatusLive(block) && IsWindowVisible(block->hWndStatus)) {
      block->pStatusWnd->CallUIWndProc(kPaletteShow, 0, 0, 0);
    }
    // One flag for the whole process, not for each window. It is set only after the icon was
    // really deleted, so a call that fails one of the conditions leaves the deletion to a later
    // call.
    static bool trayIconDeleted = false;
    if (create && !trayIconDeleted && TrayMode() && Live(Tray().hWndTrayManager)) {
      DeleteTrayIcon(uiWindow);
      trayIconDeleted = true;
    }
    if (context) {
      LockedContext locked(context);
      TsfSetModeButton(locked.info);
    }
  } else if (create) {
    TsfDeinit();
  }
  // Every clause must hold. With input closed but a context present, the window shows if
  // IsPaletteShow is nonzero and fIsNoPltKanjiOff is 0; setting fIsNoPltKanjiOff hides it. The
  // last clause matters only without a context, when the setting alone decides it.
  const bool show = !fIsNoPltDisp && (!fIsNoPltKanjiOff || open) && StatusLive(block) && block->bStatusShow &&
                    (open || IsPaletteShow()) && (UISetting(kSettingShowWhenOff) != 0 || block->hIMC);
  if (show) {
    if (fIsExplorer && Live(hExplorerWnd) && hExplorerWnd != uiWindow && !IsWindowVisible(block->hWndStatus) &&
        !IsIconicQuibPlt() && g_bHidePalletForce == 1) {
      InactiveUIWindows(hExplorerWnd, 1, 1);
    }
    block->pStatusWnd->CallUIWndProc(kPaletteShow, SW_SHOWNOACTIVATE, 0, 0);
    if (fIsExplorer) hExplorerWnd = uiWindow;
    ControlZOrder(block);
    // Raised after ControlZOrder so the word deletion dialog ends up above the palettes. The flags
    // keep its place and size and don't activate it, so the focus stays in the application.
    auto wordDel = reinterpret_cast<HWND>(GetWindowLongA(uiWindow, kUIWndLongWordDel));
    if (Live(wordDel) && IsWindowVisible(wordDel)) {
      SetWindowPos(wordDel, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    }
  } else {
    if (StatusLive(block)) block->pStatusWnd->CallUIWndProc(kPaletteShow, 0, 0, 0);
    if (GuideLive(block)) {
      // Hidden with the status window, the guide stays what the user chose:
      // this close is not saved as a change.
      const int common = g_nCommonFKGShow;
      const int changed = lpShared_Common ? SharedField<INT>(lpShared_Common, prof_setting::kPltChanged) : 0;
      const int processChanged = g_bPltStausChenged;
      CloseFKG(block, 0);
      // The block's flag takes the common choice although the window has just been closed: it
      // records whether the guide is wanted, not whether it is on the screen. The values put back
      // here must be read before CloseFKG runs.
      block->bFKGOpen = common;
      g_nCommonFKGShow = common;
      if (lpShared_Common) SetSharedField<INT>(lpShared_Common, prof_setting::kPltChanged, changed);
      g_bPltStausChenged = processChanged;
    }
  }
  if (block->hIMC && block->bSoftKbdOpen) {
    OpenSoftkeyPallete(uiWindow, block, -1);
  } else if (Live(block->hWndSoftKbd)) {
    CloseSoftkeyPalette(block);
  }
  OpenTegakiWindowFace(uiWindow, block, context, open || IsPaletteShow() ? 1 : 0, 0, 0);
  if (context && block->hIMC) {
    // This lock ends with the enclosing braces, before HandlePrivateUI takes its own on the
    // block's context, which need not be the same one as the parameter.
    LockedContext locked(context);
    if (locked.info) {
      // Two mismatches are handled: the context wants the navigation window and the block has it
      // closed, which is requested directly; or the block has it open but the window is gone,
      // which goes through the timer. Restarting that timer puts the reopening 10 ms after the
      // latest call.
      if (!block->bNaviOpen && locked.info->bNaviWanted) {
        locked.info->bNaviReopen = 0;
        RequestQuibNavi(uiWindow, block, context, 1);
      } else if (block->bNaviOpen && !Live(block->hWndNavi)) {
        locked.info->bNaviReopen = 1;
        KillTimer(uiWindow, kNaviReopenTimer);
        SetTimer(uiWindow, kNaviReopenTimer, 10, nullptr);
      }
    }
  }
  if (context && block->hIMC) UpdateDatePalette(uiWindow, 4);
  UpdateSoftkeyPaletteStatus(uiWindow, lpShared ? lpShared->szInstallFolder : "");
  // Kept last, so that a menu request measures its button after the palettes have been shown or
  // hidden.
  if (block->hIMC) HandlePrivateUI(block, uiWindow);
}

// Does nothing without a readable private block. Each part acts on a difference, or on a window
// already visible, so repeated calls with unchanged states open no closed guide or status window
// while input is inactive.
void ChangePrivateStatus(HWND uiWindow, _tagUIEXTRA* block, HIMC context) {
  if (!block || !context) return;
  LockedContext locked(context);
  if (!locked.info) return;
  _tagQUIBINFO* info = locked.info;
  const bool open = locked.input->fOpen != 0;
  if (StatusLive(block) && !bPltHidden) {
    const bool visible = IsWindowVisible(block->hWndStatus) != 0;
    if (open || IsPaletteShow()) {
      if (!visible) block->pStatusWnd->CallUIWndProc(kPaletteShow, SW_SHOWNOACTIVATE, 0, 0);
    } else if (visible) {
      block->pStatusWnd->CallUIWndProc(kPaletteShow, 0, 0, 0);
    }
  }
  if (lpShared_Common && lpShared_Common->dwTrayMode != info->dwTrayMode) ChangePltState(uiWindow, context);
  const bool active = open || IsPaletteShow();
  if (!active && GuideLive(block) && IsWindowVisible(block->hWndFKG)) HideFKG(block, 0, 0);
  // Both flags are reduced to 0 or 1 first, so a stored 4 and a 1 count as equal. While input is
  // inactive the block's flag is left behind, and the difference is taken up by a later call that
  // finds it active.
  if (static_cast<int>(info->bGuideOpen != 0) != static_cast<int>(block->bFKGOpen != 0) && active) {
    if (info->bGuideOpen) {
      OpenFKG(uiWindow, block, context);
      ControlZOrder(block);
    } else {
      CloseFKG(block, 1);
    }
    block->bFKGFollow = static_cast<int>(info->bGuideFollow);
    block->bFKGOpen = info->bGuideOpen ? 1 : 0;
    // The comparison has to come before the assignment below, after which the two are equal and no
    // change would be reported.
    CheckPaletteStateChanged(g_nCommonFKGShow != block->bFKGOpen);
    g_nCommonFKGShow = block->bFKGOpen;
  }
  const int kind = static_cast<int>(info->nSoftKbdKind);
  // An open keyboard is opened again when the context names a kind: state 1, already open, kind 2
  // calls OpenSoftkeyPallete with 2, while kind -1 leaves it alone. A closed state with the
  // keyboard already closed does nothing, whatever the kind.
  if (static_cast<int>(info->bSoftKbdState != 0) != static_cast<int>(block->bSoftKbdOpen != 0) ||
      (info->bSoftKbdState && kind != -1)) {
    if (info->bSoftKbdState) {
      OpenSoftkeyPallete(uiWindow, block, kind);
    } else {
      CloseSoftkeyPalette(block);
    }
    block->bSoftKbdOpen = info->bSoftKbdState ? 1 : 0;
    bSoftKbdAllOpen = block->bSoftKbdOpen;
  }
  // The docked states: the windows follow what the context asks.
  {
    // A live status window is asked itself; PltState answers only when there is none.
    const int docked = StatusLive(block) ? (block->pStatusWnd->CallUIWndProc(kPaletteDocked, 0, 0, 0) != 0)
                                         : PltState.bTaskbar;
    const int wanted = info->bStatusTaskBar ? 1 : 0;
    // The edge counts only when both sides are docked. Docked at edge 3 with edge 1 wanted docks
    // again; two undocked states with different edges change nothing.
    if (docked != wanted || (docked && wanted && PltState.nTaskbarPos != static_cast<int>(info->dwStatusTaskBarEdge))) {
      CheckPaletteStateChanged(1);
      PltState.bTaskbar = wanted;
      PltState.nTaskbarPos = static_cast<int>(info->dwStatusTaskBarEdge);
      if (StatusLive(block)) Dock(block->pStatusWnd, wanted, PltState.nTaskbarPos);
    }
  }
  {
    const int wanted = info->bGuideTaskBar ? 1 : 0;
    // Unlike the status window, the guide isn't asked for its state: the record alone is compared,
    // and it is updated even when no guide window exists to be docked.
    if (PltState.bGuideTaskbar != wanted ||
        (wanted && PltState.nGuideTaskbarPos != static_cast<int>(info->dwGuideTaskBarEdge))) {
      CheckPaletteStateChanged(1);
      PltState.bGuideTaskbar = wanted;
      PltState.nGuideTaskbarPos = static_cast<int>(info->dwGuideTaskBarEdge);
      if (GuideLive(block)) Dock(block->pFKG, wanted, PltState.nGuideTaskbarPos);
    }
  }
  OpenTegakiWindowFace(uiWindow, block, context, info->bTegakiState ? 1 : 0, info->bTegakiKind ? 2 : 1, 1);
  // Only a guide already visible is shown again; a hidden one isn't opened here.
  if (GuideLive(block) && IsWindowVisible(block->hWndFKG)) block->pFKG->CallUIWndProc(kPaletteShow, SW_SHOWNOACTIVATE, 0, 0);
  if (StatusLive(block) && IsWindowVisible(block->hWndStatus)) {
    const int vertical = PltState.nDispMode == 1 ? 1 : 0;
    // The window's answer, as 0 or 1, is compared with the wanted layout, so kPaletteVertical is
    // sent only on a difference. The show follows, after the layout has been settled.
    if ((block->pStatusWnd->CallUIWndProc(2, 0, 0, 0) != 0 ? 1 : 0) != vertical) {
      block->pStatusWnd->CallUIWndProc(kPaletteVertical, static_cast<UINT>(vertical), 1, 0);
    }
    block->pStatusWnd->CallUIWndProc(kPaletteShow, SW_SHOWNOACTIVATE, 0, 0);
  }
}

void InactiveUIWindows(HWND uiWindow, int appSwitch, int force) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (!block) return;
  // Hiding applies on an application switch, or in Explorer while the status window is wanted.
  // With appSwitch 0 outside Explorer and bStatusShow 1, the status window stays and only the
  // windows further down are closed.
  const bool hide = appSwitch || (fIsExplorer == 1 && block->bStatusShow == 1);
  if (hide || (!block->bStatusShow && IsPaletteShow())) {
    if (StatusLive(block)) {
      // The position is read while the window is still in place and kept in the block as screen
      // coordinates.
      RECT r{};
      GetWindowRect(block->hWndStatus, &r);
      block->ptStatus = POINT{r.left, r.top};
      block->pStatusWnd->CallUIWndProc(kPaletteShow, 0, 0, force);
      SetTrayMenu(TrayMode());
      // Without an application switch the flag is 0 while HideUITemporary runs and is set back to
      // 1 afterwards, so the hiding is not remembered as the user's choice. If only the second
      // condition led here, the flag was 0 already and stays so.
      if (!appSwitch) block->bStatusShow = 0;
    }
    if (hide) {
      // Ownership of the tray is given up only if this window holds it; another window's claim is
      // left untouched.
      if (Tray().hWndTrayOwner == uiWindow) Tray().hWndTrayOwner = nullptr;
      HideUITemporary(uiWindow, block, 1, force);
      if (!appSwitch) block->bStatusShow = 1;
    }
  }
  // On a switch in Explorer the work ends here: the candidate, composition and guide windows and
  // the tips below aren't closed by this function.
  if (appSwitch && fIsExplorer) return;
  DestroyCandWindow(block);
  ShowDrmWndWithComposition(block, 0);
  if (Live(block->hWndDefComp) && block->bDefCompShow) DestroyCompWindow(block);
  DestroyGuideWindow(block);
  DestroyCommentWindow(block);
  if (Live(block->hWndSoftKbd)) CloseSoftkeyPalette(block);
  OpenTegakiWindowFace(uiWindow, block, nullptr, 0, 0, 0);
  UpdateDatePalette(uiWindow, 3);
  // Stopped before the window is closed, since a pending timer could otherwise open the navigation
  // window again after this cleanup.
  KillTimer(uiWindow, kNaviReopenTimer);
  if (Live(block->hWndNavi)) CloseNaviWindow(block, 1);
  HideExplainWindow(block);
  HideNaviTip(uiWindow);
  HideCaretTip(uiWindow);
  ReleaseConjToolTip();
  if (nInfoTipTimerID) KillTimer(uiWindow, nInfoTipTimerID);
  DestroyInfoTip(1);
  DestroyAssociateInfo();
  DestroyExplainTip();
  DestroySubstLearnTip(reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext)));
}

void ChangeLangBarUIMode(HWND uiWindow, HIMC context, _tagUIEXTRA* block, INPUTCONTEXT*) {
  if (IsLangBarUIMode()) {
    DeleteTrayIcon(uiWindow);
  } else {
    TsfDeinit();
    if (lpShared_Common && lpShared_Common->dwTrayMode) {
      // Cleared before ChangePltState, so that the palette change already finds the tray mode off.
      lpShared_Common->dwTrayMode = 0;
      ChangePltState(uiWindow, context);
    }
  }
  // With create 0 a missing status window isn't made, and UpdateStatusWindow doesn't run its own
  // TsfDeinit after the one above.
  UpdateStatusWindow(block, uiWindow, context, 0);
}
