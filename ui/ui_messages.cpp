#include "ui/ui_messages.h"

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/core/app_detect.h"
#include "platform/core/clipboard.h"
#include "platform/core/module_instance.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/ime_menu.h"
#include "shell/ime_query.h"
#include "shell/helper_links.h"
#include "shell/win_ui_ctrlr.h"
#include "ui/comp_menu.h"
#include "ui/conjecture_tip.h"
#include "ui/guide_wnd.h"
#include "ui/ime_ui_wnd.h"
#include "ui/library_dialogs.h"
#include "ui/locked_context.h"
#include "ui/navi_link.h"
#include "ui/func_key_guide.h"
#include "ui/status_wnd.h"
#include "ui/qb_button.h"
#include "ui/qb_menu.h"
#include "ui/ui_busyu_wnd.h"
#include "ui/softkey_link.h"
#include "ui/tray_icon.h"
#include "ui/text_pal_send.h"
#include "ui/ui_draw.h"
#include "ui/ui_expln_services.h"
#include "ui/ui_extra.h"
#include "ui/info_tips.h"
#include "ui/ui_expln_wnd.h"
#include "ui/ui_placement.h"
#include "ui/ui_timer.h"
#include "ui/ui_window_aids.h"
#include "ui/status_mode.h"
#include "ui/ui_window_services.h"
#include "ui/ui_settings.h"
#include "ui/ucs_text.h"
#include "shell/ime_entry.h"
#include "ui/palette_wnd.h"

int bMenufl = 0;
int bFuncMenu = 0;
int bFuncSubMenu = 0;
int bMenuFuncEvent = 0;
int bSubMenuAdjust = 0;
RECT tmpRect{0, 0, 0, 0};

namespace {

// The status window's command that closes its tool tip.
constexpr UINT kStatusCloseTip = 22;
constexpr UINT kEscapeValue1 = 0x81D;
constexpr UINT kEscapeValue2 = 0x839;

// The window long of the UI window that names the window which asked the
// character palette for text, and the common block's target windows of the
// helpers (the character palette's, the sibling controller's result window).
constexpr int kUIWndLongCharTarget = 24;
constexpr size_t kCommonCharPaletteTarget = 26924;
constexpr size_t kCommonZorvetResultWindow = 27112;
// The key code that tells the context a text-palette result comes.
constexpr UINT kKeyTextPaletteResult = 0xF3;
constexpr int kVkReturn = 13;

// The completion tip's memory: skip the next following showing once, and
// the point it was last placed at beside the caret (0, 0: none).
int g_bConjSkip = 0;
POINT g_ptConjLast{0, 0};

// The library's own menu tables: a message names rows to open or run only
// among them, as the rows carry code to run.
const tagQBMENU* const kMenuTables[] = {
    MainMenu,       PurposeMenu,     SubMenu1,       SubMenu1L,      SubMenu2,          SubMenu3,
    SubMenu3K,      SubMenu4,        SubMenu5,       SubMenu6,       SubMenu7,          SubMenu10,
    SubMenu11,      SubMenu12,       SubMenu20,      SubMenu21,      HelpMenuTbl,       DicToolsMenu,
    SubMenuQuibPalette, qbFKGMenu,   InputCharMenu,  InputSymbolMenu, ReferenceMenu,   InputMiscMenu,
    CorrectMenu,    ConvertMenu,     EditCompMenu,   SelectCandMenu, SearchCandMenu,    DecisionMenu,
    CompMenuTbl,
    ExplainMenuTbl,
};

bool IsMenuTable(const void* rows) {
  for (const tagQBMENU* table : kMenuTables) {
    if (table == rows) return true;
  }
  return false;
}

// A row of one of the library's tables (its end row included).
bool IsMenuRow(const void* row) {
  for (const tagQBMENU* table : kMenuTables) {
    int end = 0;
    while (table[end].nFunc != kQBMenuEnd) ++end;
    for (int i = 0; i <= end; ++i) {
      if (&table[i] == row) return true;
    }
  }
  return false;
}

// A palette button's sub-menu: the request record lives with the button
// that sends it, so it is read only while that send lasts; its id names one
// of the library's sub-menus.
void OpenButtonSubMenu(HWND window, LPARAM lParam) {
  if (!lParam || !quibwin::InSentMessage()) return;
  const auto* request = reinterpret_cast<const QBBUTTONMENUREQ*>(lParam);
  tagQBMENU* rows = nullptr;
  switch (request->nMenuNo) {
    case 1: rows = SubMenu1; break;
    case 2: rows = SubMenu2; break;
    case 3: rows = SubMenu3; break;
    case 20: rows = SubMenu20; break;
    case 257: rows = SubMenu1L; break;
    case 515: rows = SubMenu3K; break;
    case 516: rows = SubMenu7; break;
    default: return;
  }
  OpenSubMenuPallete(window, request->pRect, rows, 0, 1, request->nOne, request->nParam);
}

// The function-key guide's menu, its rows set from the guide's common
// states first. The rectangle is read only while its sender waits (the
// guide itself posts the request without one: the menu opens at the
// pointer).
void OpenGuideMenu(HWND window, _tagUIEXTRA* block, LPARAM lParam) {
  bFuncMenu = 1;
  SetFKGTBMenu(PltState.bGuideTaskbar);
  SetFKGVertMenu(PltState.nGuideDispMode == 1);
  SetFKGAutoMaxMinMenu(PltState.bAlwaysMax);
  if (block && block->pStatusWnd && block->hWndStatus && IsWindow(block->hWndStatus)) {
    block->pStatusWnd->CallUIWndProc(kStatusCloseTip, 0, 0, 0);
  }
  const RECT* at = quibwin::InSentMessage() ? reinterpret_cast<const RECT*>(lParam) : nullptr;
  OpenMenuPallete(window, at, qbFKGMenu, 1, nullptr, 1);
  bFuncMenu = 0;
}

// A palette window made again: the guide's (wParam set) or the status
// window's; without a status window only the guide is named, and nothing is
// rebuilt.
void RebuildPalette(_tagUIEXTRA* block, WPARAM guide) {
  if (!block) return;
  CUIWnd* target = nullptr;
  HWND targetWindow = nullptr;
  if (guide) {
    target = block->pFKG;
    targetWindow = block->hWndFKG;
  } else if (block->pStatusWnd) {
    target = block->pStatusWnd;
    targetWindow = block->hWndStatus;
  }
  if (!target || !targetWindow || !IsWindow(targetWindow)) return;
  target->CallUIWndProc(kPaletteMakeSubWindows, 0, 0, 0);
  target->CallUIWndProc(kPaletteAppearance, 2, 0, 0);
  InvalidateRect(targetWindow, nullptr, 1);
}

// The handwriting window: 0 opens it, 1 closes it, 2 and 3 open it again
// in its two kinds.
void Handwriting(HWND window, _tagUIEXTRA* block, HIMC context, WPARAM request) {
  LockedContext locked(context);
  if (!block || !locked.input || request > 3) return;
  if (request >= 1) OpenTegakiWindowFace(window, block, context, 0, 0, 1);
  if (request != 1) OpenTegakiWindowFace(window, block, context, 1, request == 0 ? 0 : static_cast<int>(request) - 1, 1);
}

// A menu row's state by its command: the palette's sub-menu and the
// guide's menu by their command ranges, any other command in the main menu.
void SetMenuRowState(int command, int state) {
  const auto rowIndex = [](const tagQBMENU* table, int wanted) {
    int i = 0;
    while (table[i].nFunc != kQBMenuEnd && table[i].nCommand != wanted) ++i;
    return i;
  };
  if (command >= 0x2000 && command <= 0x2FFF) {
    SetQuibPaletteMenuItem(rowIndex(SubMenuQuibPalette, command), command, state);
  } else if (command >= 0x3000 && command <= 0x3FFF) {
    SetFKGuideMenuItem(rowIndex(qbFKGMenu, command), command, state);
  } else {
    SetMainMenuItem(MainMenu, command, state);
  }
}

HIMC ContextOf(HWND window) { return reinterpret_cast<HIMC>(GetWindowLongA(window, kUIWndLongContext)); }

void Escape(HIMC context, UINT code, UINT_PTR value) {
  ImmEscapeA(GetKeyboardLayout(0), context, code, reinterpret_cast<LPVOID>(value));
}

// A packed point: two signed 16-bit values, as a monitor left of or above
// the primary one has negative coordinates.
POINT Unpack(LPARAM lParam) {
  return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

// Where the completion tip goes: beside the caret tip's place, at the caret
// (keeping its last place while typing moves on), or at the application
// window's bottom left; caretPlaced tells whether the caret gave it.
POINT CompletionTipPoint(HWND window, _tagUIEXTRA* block, INPUTCONTEXT* input, WPARAM follows, bool fresh,
                         bool* caretPlaced) {
  *caretPlaced = true;
  POINT pt{};
  const bool lastSet = g_ptConjLast.x != 0 || g_ptConjLast.y != 0;
  RECT caret{};
  const DWORD forced = UISetting(kSettingTipAtInput);
  if (follows != 1 || g_bConjSkip || fIsAutoAbbrevPut || forced == 1) {
    if (!GetCaretTipPos(block, input, &pt, 0)) {
      pt = input->cfCandForm[0].ptCurrentPos;
      ClientToScreen(input->hWnd, &pt);
    }
  } else if (forced == 0 && GetCaretRect(window, &caret)) {
    pt = POINT{caret.left, caret.bottom};
    const bool vertical = input->lfFont.A.lfEscapement == kVerticalEscapement;
    const bool further = vertical ? g_ptConjLast.x <= pt.x && g_ptConjLast.y <= pt.y
                                  : g_ptConjLast.x <= pt.x && g_ptConjLast.y >= pt.y;
    if (!fresh && lastSet && further) {
      pt = g_ptConjLast;
    } else {
      g_ptConjLast = pt;
    }
  } else if (fresh || !lastSet) {
    RECT r{};
    GetWindowRect(input->hWnd, &r);
    pt = POINT{r.left, r.bottom};
    *caretPlaced = false;
  } else {
    pt = g_ptConjLast;
  }
  return pt;
}

// Shows, moves or releases the completion tip for the private block's
// completion text.
void CompletionTip(HWND window, _tagUIEXTRA* block, HIMC context, WPARAM follows) {
  LockedContext locked(context);
  LPINPUTCONTEXT input = locked.input;
  const _tagQUIBINFO* info = locked.info;
  if (!block || !info) return;
  WCHAR text[101] = {};
  if (info->dwAutoAbbrevMode == 0) return ReleaseConjToolTip();
  for (size_t i = 0; i < 100 && info->wzAutoAbbrev[i]; ++i) text[i] = info->wzAutoAbbrev[i];
  if (!text[0]) return ReleaseConjToolTip();
  if (follows == 1 && g_bConjSkip) {
    g_bConjSkip = 0;
    return;
  }
  bool fresh = false;
  if (!pConjToolTip) {
    pConjToolTip = new (std::nothrow) CConjectureTip;
    if (!pConjToolTip) return;
    g_ptConjLast = POINT{0, 0};
    fresh = true;
  }
  bool caretPlaced = true;
  POINT pt = CompletionTipPoint(window, block, input, follows, fresh, &caretPlaced);
  g_bConjSkip = follows == 0 ? 1 : 0;
  pConjToolTip->m_bVertical = caretPlaced && input->lfFont.A.lfEscapement == kVerticalEscapement ? 1 : 0;
  const int changed = pConjToolTip->SetStrW(text);
  if (!changed && pConjToolTip->IsWindow() && pConjToolTip->IsSamePoint(pt)) {
    pConjToolTip->ResetWaitTimer();
    return;
  }
  dwPrevConjDispMode = static_cast<int>(follows);
  // (The information tip, whose face is reset otherwise, is a later
  // issue's.)
  if (UISetting(kSettingTipFontOfContext) && (input->fdwInit & INIT_LOGFONT)) {
    LOGFONTA font = input->lfFont.A;
    if (lpShared_Common && lpShared_Common->bUnicode == 1) ConvLogFontWtoA(&font, &input->lfFont.W);
    pConjToolTip->SetTipFont(&font);
  }
  pConjToolTip->Open(hInst, window, info->dwAutoAbbrevMode, &pt, nullptr);
}

// A menu of the notification area: at once at the remembered rectangle, or
// a moment later from the UI timer (the area's own click must end first),
// or at the pointer and the icon back when nothing was chosen. The icon is
// left alone while the menu is open.
void TrayMenuMessage(HWND window, HIMC context, WPARAM wParam, tagQBMENU* rows) {
  Tray().bTrayMenuOpen = 1;
  if (wParam) {
    OpenMenuPallete(window, &tmpRect, rows, 0, nullptr, 0);
    Tray().bTrayMenuOpen = 0;
  } else if (IsRunOnVer2KorLater()) {
    if (g_nXPMenuTimerID) {
      KillTimer(window, g_nXPMenuTimerID);
      g_nXPMenuTimerID = 0;
    }
    g_pTrayMenu = rows;
    g_nXPMenuTimerID = ui_SetTimer(window, kUITimerTrayMenu, 300);
  } else {
    const int chosen = OpenMenuPallete(window, nullptr, rows, 0, nullptr, 0);
    Tray().bTrayMenuOpen = 0;
    if (chosen != 0 || !IsWindow(window)) return;
    AddTrayIcon(window, 1);
    LockedContext locked(context);
    if (locked.input) SetTrayModeToContext(window, context);
  }
}

HWND LiveCommonWindow(size_t offset) {
  if (!lpShared_Common) return nullptr;
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(SharedField<DWORD>(lpShared_Common, offset)));
  return window && IsWindow(window) ? window : nullptr;
}

// A helper process left a result in the common block for the window it
// aimed at: that window's context commits it.
LRESULT HelperResult(HWND window, size_t commonTarget, int (*receive)(CWinUICtrlr&)) {
  HWND target = reinterpret_cast<HWND>(GetWindowLongA(window, kUIWndLongCharTarget));
  if (!target || !IsWindow(target)) target = LiveCommonWindow(commonTarget);
  if (!target) return 0;
  if (HIMC context = ImmGetContext(target)) {
    try {
      CWinUICtrlr controller(context, false, false);
      receive(controller);
    } catch (CWinUICError* error) {
      delete error;
    }
    ImmReleaseContext(target, context);
  }
  if (fIsMorv346) {
    SetForegroundWindow(target);
    return 1;
  }
  return 0;
}

// The text palette's result is typed into the focus from the UI timer, or
// copied; while the palette is about to take the front again in a code
// input mode it only waits.
void TextPaletteResult(HWND window, HIMC context, _tagUIEXTRA* block) {
  TextPaletteSendState& state = TpSendState();
  if (state.wzTpSendBuf[0] == 0) return;
  {
    LockedContext locked(context);
    if (locked.info && ImmGetOpenStatus(context) &&
        (locked.info->dwInputMode == 3 || locked.info->dwInputMode == 4) && state.bTpFrontAfter) {
      state.wzTpSendBuf[0] = 0;
      nTxtPltForegroundID = ui_SetTimer(window, kUITimerTextPaletteFront, 300);
      return;
    }
  }
  if (block) ImmEscapeA(GetKeyboardLayout(0), context, kEscapeRunFunction, reinterpret_cast<LPVOID>(kKeyTextPaletteResult));
  // A result the settings would copy is typed all the same while the
  // common block forces typing.
  if (!IsTpResultCopy() || (lpShared_Common && lpShared_Common->bTpForceTyping)) {
    g_hTpFocusWnd = GetFocus();
    LockedContext locked(context);
    g_hTpFocusCtxWnd = locked.input ? locked.input->hWnd : nullptr;
    BYTE keys[256];
    if (GetKeyboardState(keys)) {
      keys[kVkReturn] &= static_cast<BYTE>(~0x80);
      SetKeyboardState(keys);
    }
    nTextPalTimerID = ui_SetTimer(window, kUITimerTextPalette, 50);
    return;
  }
  SetDataToClipboard(window, state.wzTpSendBuf);
  state.wzTpSendBuf[0] = 0;
  if (state.bTpFrontAfter) nTxtPltForegroundID = ui_SetTimer(window, kUITimerTextPaletteFront, 300);
}

}  // namespace

bool UIPrivateMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  HIMC context = ContextOf(window);
  _tagUIEXTRA* block = UIExtraOf(window);
  *result = 0;
  switch (message) {
    case 1126:
      // No rows is the main menu (the status window's right click).
      if (lParam == 0 || IsMenuTable(reinterpret_cast<const void*>(lParam))) {
        if (block && block->pStatusWnd && block->hWndStatus && IsWindow(block->hWndStatus)) {
          block->pStatusWnd->CallUIWndProc(kStatusCloseTip, 0, 0, 0);
        }
        OpenMenuPallete(window, reinterpret_cast<const RECT*>(wParam), reinterpret_cast<tagQBMENU*>(lParam), 1,
                        nullptr, bFuncMenu);
        bFuncMenu = 0;
      }
      return true;
    case 1127:
      OpenCmnCompMenu(window, context);
      return true;
    case 1128:
      if (IsMenuTable(reinterpret_cast<const void*>(lParam))) {
        OpenSubMenuPallete(window, wParam ? &tmpRect : nullptr, reinterpret_cast<tagQBMENU*>(lParam), 0, 1,
                           bSubMenuAdjust, bFuncMenu);
      }
      return true;
    case 1129:
      if (IsMenuTable(reinterpret_cast<const void*>(lParam))) {
        TrayMenuMessage(window, context, wParam, reinterpret_cast<tagQBMENU*>(lParam));
      }
      return true;
    case 1130:
      // The take-out menu clears the flag when it closes.
      Tray().bTrayMenuOpen = 1;
      if (OpenMenuTakeoutTaskbar(window) == 0 && IsWindow(window)) {
        AddTrayIcon(window, 1);
        LockedContext locked(context);
        if (locked.input) SetTrayModeToContext(window, context);
      }
      return true;
    case 3044:
      *result = HelperResult(window, kCommonCharPaletteTarget, RecieveCharPaletteString);
      return true;
    case 3046:
      *result = HelperResult(window, kCommonZorvetResultWindow, ReceiveZorvetResultString);
      return true;
    case 3047:
      TextPaletteResult(window, context, block);
      return true;
    case 1131: {
      AddTrayIcon(window, 1);
      LockedContext locked(context);
      if (locked.input) SetTrayModeToContext(window, context);
      return true;
    }
    case 1136:
      // Asks to make this input method the default, unless it is.
      if (!IsDefIME()) {
        LockedContext locked(context);
        if (locked.input && locked.input->hWnd && IsWindow(locked.input->hWnd)) {
          OpenDefIMEDialog(hInst, locked.input->hWnd);
        }
      }
      return true;
    case 1149:
      RebuildPalette(block, wParam);
      return true;
    case 1150:
      if (block) {
        LockedContext locked(context);
        if (wParam == 0 || locked.input) UpdateFkgTable(window, block, context);
      }
      return true;
    case 1133:
      if (context) SetKanjiONOFF(context);
      return true;
    case kMsgCompletionTip:
      CompletionTip(window, block, context, wParam);
      return true;
    case 1146:
      Handwriting(window, block, context, wParam);
      return true;
    case 1148:
      if (block && context) OpenTegakiWindowFace(window, block, context, 1, 0, 0);
      return true;
    case 1152:
      DispTextPal(window, wParam != 0, lParam);
      return true;
    case 1154:
      OnRequestCloseNavi(window);
      return true;
    case 1155:
      if (wParam == 0) SetSoftkeyOpen(window, -1);
      if (wParam == 1) SetSoftkeyClose(window);
      return true;
    case 1156:
      if (wParam == 0) ShowCaretTip(window);
      if (wParam == 1) HideCaretTip(window);
      return true;
    case 1157:
      HideNaviTip(window);
      return true;
    case 1158:
      *result = CallEscapePac(window, LOWORD(wParam), static_cast<DWORD>(lParam));
      return true;
    case 1159:
      *result = CallEscapeArg(window, LOWORD(wParam), static_cast<DWORD>(lParam));
      return true;
    case 1160:
      *result = CallEscapeEx(window, LOWORD(wParam), static_cast<DWORD>(lParam));
      return true;
    case 1161:
      UpdateNavi(window, static_cast<int>(wParam), lParam);
      return true;
    case 1167:
      if (wParam == 1) UpdateDatePalette(window, 5);
      return true;
    case 1153:
      if (wParam == 0) {
        if (lParam >= 1) {
          *result = IsOpenMenu() ? 1 : 0;
        } else {
          *result = bMenufl ? 1 : 0;
          if (!IsOpenMenu()) bMenufl = 0;
        }
      } else if (wParam == 1) {
        OpenButtonSubMenu(window, lParam);
      } else if (wParam == 2) {
        OpenGuideMenu(window, block, lParam);
      } else if (wParam == 3) {
        SetMenuRowState(static_cast<int>(HIWORD(lParam)), static_cast<int>(LOWORD(lParam)));
      } else if (wParam == 4) {
        // The palette into the tray or back; lParam names the UI window.
        LockedContext locked(context);
        ChangePltState(reinterpret_cast<HWND>(lParam), locked.input ? context : nullptr);
      } else if (wParam == 5) {
        if (CheckTrayIconInit()) UITrayInit();
      } else if (wParam == 6) {
        LockedContext locked(context);
        if (block && locked.input) OpenFKG(window, block, context);
      } else if (wParam == 7) {
        HideNaviTip(window);
      } else if (wParam == 9) {
        ShowNaviTip(window, 0);
      }
      // The other services come with the palettes and menus they open.
      return true;
    case 1162:
    case 1164: {
      LockedContext locked(context);
      if (!block || !locked.input) return true;
      if (message == 1164) UpdateInfoTipPos(window, block, context, static_cast<int>(wParam));
      SetCtxInfoTipData(window, block, context, static_cast<int>(wParam));
      UpdateExplainWindowPos(window, block, context);
      return true;
    }
    case 1163:
      if (context) Escape(context, kEscapeValue1, wParam);
      return true;
    case 1165:
      if (!context) return true;
      Escape(context, kEscapeRunFunction, 0x5F);
      if (wParam != 1) {
        if (block) block->bDrmShow = 0;
        Escape(context, kEscapeRunFunction, 0x5E);
      }
      return true;
    case 1151:
      // The engine's radical-window key, posted at the list's change.
      if (block && block->pBusyuWnd && block->hWndBusyu && IsWindow(block->hWndBusyu)) {
        block->pBusyuWnd->BusyuCursorKey(static_cast<UINT>(wParam));
      }
      return true;
    case 1166:
      if (context) Escape(context, kEscapeValue2, wParam);
      return true;
    case 1168:
      // The data goes on as a plain value: an escape that would read it as
      // a packet is refused.
      if (context && wParam >= kFirstValueEscape && wParam <= kLastValueEscape) {
        Escape(context, static_cast<UINT>(wParam), static_cast<UINT_PTR>(lParam));
      }
      return true;
    case 1280:
      bMenufl = 1;
      return true;
    case 1281:
      bMenufl = wParam == 0 ? 1 : 0;
      bFuncMenu = 0;
      UpdateContextKeyState(window, context);
      return true;
    case kMsgRunMenuFunc:
      bFuncSubMenu = lParam == 1 ? 1 : 0;
      bMenuFuncEvent = lParam == 2 ? 1 : 0;
      CQBMenu::MenuFunc(window, static_cast<int>(wParam));
      bFuncSubMenu = bMenuFuncEvent = 0;
      return true;
    case 1283:
      // Only a row of the library's own tables runs its handler.
      if (lParam && block && IsMenuRow(reinterpret_cast<const void*>(lParam))) {
        const auto* row = reinterpret_cast<const tagQBMENU*>(lParam);
        if (row->pfnHandler && row->pfnHandler != QBMenuRunsFunction()) row->pfnHandler(block);
      }
      return true;
    case 1284:
      // An index into the status window's mode handlers, never an address.
      if (context) {
        if (StatusModeHandler handler = GetStatusModeHandler(static_cast<UINT_PTR>(lParam))) handler(context);
      }
      return true;
    case 1844:
      *result = TaskBarCallBack(window, wParam, lParam);
      return true;
    case 1625:
      if (block) block->ptStatus = Unpack(lParam);
      return true;
    case 1626:
      if (block && block->dwCompStyle == 0) block->ptDefComp = Unpack(lParam);
      return true;
    case 1627:
      if (block) block->ptCand = Unpack(lParam);
      return true;
    default:
      return false;
  }
}
