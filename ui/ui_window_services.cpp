/*
 * Runs the UI window's services: the status window and function key guide, the date palette, menu
 * requests, tip positions, fonts and shared settings. Most functions take the window's extra block
 * for handles and open flags, and lock the input context briefly to read or write its private
 * block. The two palettes are reached through CallUIWndProc with a kPalette code, after a test
 * that both object and window exist. What is open is recorded in the block and copied to the
 * context, so the order of state change and copy matters.
 */
#include "ui/ui_window_services.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "common/quibce_packet.h"
#include "platform/core/module_instance.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/ime_menu.h"
#include "shell/qb_menu_row.h"
#include "ui/ui_placement.h"
#include "ui/cand_glue.h"
#include "ui/date_palette.h"
#include "ui/ime_ui_wnd.h"
#include "ui/locked_context.h"
#include "ui/palette_context.h"
#include "ui/func_key_guide.h"
#include "ui/qb_button.h"
#include "ui/qb_menu.h"
#include "ui/softkey_link.h"
#include "ui/tray_icon.h"
#include "ui/status_wnd.h"
#include "ui/ui_draw.h"
#include "ui/ui_exports.h"
#include "ui/ui_extra.h"
#include "ui/word_del_dlg.h"
#include "ui/ui_settings.h"
#include "ui/ucs_text.h"
#include "ui/palette_wnd.h"
#include "ui/ui_wnd.h"

namespace {

// Stride of the key rows: UpdateFkgTable goes this many bytes further for each input status.
constexpr DWORD kFuncKeyRowBytes = 120;
constexpr int kMenuPaletteTray = 8195;
// The engine's menu request that moves the palette into or out of the tray,
// and the UI window's messages that run a chosen row.
constexpr DWORD kMenuPaletteState = 128;
constexpr UINT kMsgRunMenuRow = 1283;

bool Live(HWND window) { return window && IsWindow(window); }

bool GuideLive(const _tagUIEXTRA* block) { return block->pFKG && Live(block->hWndFKG); }

bool StatusLive(const _tagUIEXTRA* block) { return block->pStatusWnd && Live(block->hWndStatus); }

// The block's context, locked while the copy of the guide's state is made.
void GuideModeToContext(_tagUIEXTRA* block) {
  // A block without a context has nowhere to copy the guide's state to, so this does nothing.
  if (!block->hIMC) return;
  INPUTCONTEXT* input = ImmLockIMC(block->hIMC);
  if (!input) return;
  SetFKGModeToContext(block, input);
  ImmUnlockIMC(block->hIMC);
}

}  // namespace

// Builds the palette object the first time. Later, if its window has died, the same object gets a
// new window. The answer 1 says that the object exists, not that its window does.
int CreateStatusWindow(HWND uiWindow, _tagUIEXTRA* block) {
  if (!block) return 0;
  if (!block->pStatusWnd) {
    ::CreateStatusWindow(hInst, uiWindow, kPopupWindowStyle, block);
    if (UISetting(kSettingNoTray)) SetQuibPaletteMenuItem(0, kMenuPaletteTray, -2);
  } else if (!Live(block->hWndStatus)) {
    block->pStatusWnd->CallUIWndProc(0, 0, 0, 0);
    block->hWndStatus = block->pStatusWnd->Create(hInst, uiWindow, nullptr, kPopupWindowStyle, nullptr, 0, 128);
  }
  return block->pStatusWnd ? 1 : 0;
}

// Sends both live palettes the shift keys and the rows for the current input status. Shift gives
// 1, Control 2, both 3; status 2 starts at byte 240 of the rows. Without a private block they get
// 0 and a null pointer.
void UpdateFkgTable(HWND, _tagUIEXTRA* block, HIMC context) {
  if (!block) return;
  DWORD keys = 0;
  const void* rows = nullptr;
  // Held to the end of the function, so the context stays locked while the palettes use rows.
  LockedContext locked(context);
  if (locked.info) {
    keys = ((GetAsyncKeyState(VK_SHIFT) & 0x8000) ? 1u : 0u) | ((GetAsyncKeyState(VK_CONTROL) & 0x8000) ? 2u : 0u);
    locked.info->dwKeyState = keys;
    if (locked.info->pFuncKeyRows) {
      rows = static_cast<const BYTE*>(locked.info->pFuncKeyRows) + kFuncKeyRowBytes * locked.info->dwInputStatus;
    }
  }
  const auto data = reinterpret_cast<LPARAM>(rows);
  if (GuideLive(block)) block->pFKG->CallUIWndProc(kPaletteTable, keys, data, 0);
  if (StatusLive(block)) block->pStatusWnd->CallUIWndProc(kPaletteTable, keys, data, 0);
}

// Does nothing while the status window is not meant to show. A live guide is just refreshed;
// otherwise one is created, linked with the status window, filled and shown.
void OpenFKG(HWND uiWindow, _tagUIEXTRA* block, HIMC context) {
  if (!block || !block->bStatusShow) return;
  if (GuideLive(block)) {
    const bool oneLine = block->pFKG->CallUIWndProc(kPaletteOneLine, 0, 0, 0) != 0;
    if (IsWindowVisible(block->hWndFKG) || oneLine) UpdateFkgTable(uiWindow, block, context);
    if (!oneLine) block->pFKG->CallUIWndProc(kPaletteTable, static_cast<UINT>(-1), 0, 0);
    return;
  }
  // Creating a window runs messages, so the UI window is tested again before the palettes are
  // linked.
  if (CreateFKGuide(hInst, uiWindow, kPopupWindowStyle, block) && Live(uiWindow)) {
    if (block->pStatusWnd) block->pStatusWnd->CallUIWndProc(kPaletteLink, 0, reinterpret_cast<LPARAM>(block->pFKG), 0);
    if (block->pFKG) block->pFKG->CallUIWndProc(kPaletteLink, 0, reinterpret_cast<LPARAM>(block->pStatusWnd), 0);
  }
  if (!block->hWndFKG || !block->pFKG) return;
  // The table is filled before the guide is shown, so it appears with its keys in place.
  UpdateFkgTable(uiWindow, block, context);
  block->pFKG->CallUIWndProc(kPaletteShow, SW_SHOWNOACTIVATE, 0, 0);
  SetFKGTBMenu(PltState.bGuideTaskbar);
  SetFKGVertMenu(PltState.nGuideDispMode == 1);
  SetFKGAutoMaxMinMenu(PltState.bAlwaysMax);
  block->bFKGOpen = 1;
  // Must come before the assignment below: the argument tells whether the common state really
  // changes, 1 when it was 0.
  CheckPaletteStateChanged(g_nCommonFKGShow == 0);
  g_nCommonFKGShow = 1;
  block->bFKGFollow = 1;
  GuideModeToContext(block);
}

// Takes the guide down completely, window first and object second, since the window's procedure
// may still need the object while it is destroyed. HideFKG, by contrast, keeps both.
void CloseFKG(_tagUIEXTRA* block, int appBar) {
  if (!block) return;
  if (block->pFKG) {
    if (Live(block->hWndFKG)) {
      if (appBar) block->pFKG->CallUIWndProc(kPaletteDock, 0, 0, 1);
      DestroyWindow(block->hWndFKG);
    }
    DestroyFKGuide(block);
  }
  block->hWndFKG = nullptr;
  block->bFKGOpen = 0;
  // The old common state is the argument, so it is passed before being cleared: closing an open
  // guide reports a change, closing again does not.
  CheckPaletteStateChanged(g_nCommonFKGShow);
  g_nCommonFKGShow = 0;
  GuideModeToContext(block);
  // Drops the status window's link, which would otherwise point to the destroyed guide.
  if (block->pStatusWnd) block->pStatusWnd->CallUIWndProc(kPaletteLink, 0, 0, 0);
}

void HideFKG(_tagUIEXTRA* block, int appBar, int force) {
  if (!block) return;
  if (GuideLive(block)) {
    if (appBar) block->pFKG->CallUIWndProc(kPaletteDock, 0, 0, 1);
    block->pFKG->CallUIWndProc(kPaletteShow, 0, 0, force);
  }
  GuideModeToContext(block);
}

// GetKeyState gives the keys as of the message being handled. If the guide is live, UpdateFkgTable
// then overwrites the value with the keys' state at this moment.
void UpdateContextKeyState(HWND uiWindow, HIMC context) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  {
    LockedContext locked(context);
    if (locked.info) {
      locked.info->dwKeyState =
          ((GetKeyState(VK_SHIFT) & 0x8000) ? 1u : 0u) | ((GetKeyState(VK_CONTROL) & 0x8000) ? 2u : 0u);
    }
  }
  if (block && GuideLive(block)) UpdateFkgTable(uiWindow, block, context);
}

// Despite the name, hide 0 can keep the palettes up: those that are visible and still wanted are
// refreshed. In any other case they are hidden. A palette that is already invisible is not brought
// back here.
void HideUITemporary(HWND uiWindow, _tagUIEXTRA* block, int hide, int force) {
  if (!block) return;
  const bool always = IsPaletteShow() != 0;
  if (StatusLive(block)) {
    if (always && !hide && block->bStatusShow && IsWindowVisible(block->hWndStatus) &&
        (UISetting(kSettingShowWhenOff) != 0 || block->hIMC)) {
      block->pStatusWnd->CallUIWndProc(kPaletteShow, SW_SHOWNOACTIVATE, 0, 0);
    } else {
      block->pStatusWnd->CallUIWndProc(kPaletteShow, 0, 0, force);
    }
    SetTrayMenu(lpShared_Common ? static_cast<int>(lpShared_Common->dwTrayMode) : 0);
  }
  if (GuideLive(block)) {
    if (always && !hide && block->bFKGOpen && IsWindowVisible(block->hWndFKG)) {
      UpdateFkgTable(uiWindow, block, block->hIMC);
    } else {
      // appBar 0 hides the guide without the kPaletteDock call.
      HideFKG(block, 0, force);
    }
  }
  if (IsLangBarUIMode() && block->hIMC) {
    LockedContext locked(block->hIMC);
    TsfSetModeButton(locked.info);
  }
}

void UpdateSystemColorUI(_tagUIEXTRA* block) {
  if (!block) return;
  if (StatusLive(block)) block->pStatusWnd->CallUIWndProc(kPaletteAppearance, 0, 0, 0);
  if (GuideLive(block)) block->pFKG->CallUIWndProc(kPaletteAppearance, 0, 0, 0);
}

// Releases the tip once the input status is anything but 2. Without a private block the status is
// unknown and the tip stays.
void UpdateAutoAbbrevTip(HWND, _tagUIEXTRA*, HIMC context) {
  if (!pConjToolTip) return;
  LockedContext locked(context);
  if (locked.info && locked.info->dwInputStatus != 2) ReleaseConjToolTip();
}

void UpdateWordDelDlgMode(HWND uiWindow, _tagUIEXTRA* block, HIMC context) {
  auto dialog = reinterpret_cast<HWND>(GetWindowLongA(uiWindow, kUIWndLongWordDel));
  if (!block || !Live(dialog)) return;
  LockedContext locked(context);
  // Statuses 0 and 1 close the dialog; from 2 upwards it stays.
  if (locked.info && locked.info->dwInputStatus < 2) CloseWorddelDlg(block);
}

// Carries out the menu request stored in the context. The palette request is handled at once; a
// menu row is posted, so it runs after this call and its lock have ended.
void SelectImeMenu(HWND uiWindow, _tagUIEXTRA* block, HIMC context) {
  LockedContext locked(context);
  if (!locked.info) return;
  const DWORD request = locked.info->nMenuRequest;
  if (request == kMenuPaletteState) {
    ChangePltState(uiWindow, context);
    ControlZOrder(block);
    Tray().bTrayMenuOpen = 0;
    return;
  }
  tagQBMENU* row = GetMenuItemforIndex(nullptr, static_cast<int>(request));
  if (!row) return;
  if (row->pfnHandler == QBMenuRunsFunction()) {
    // The message runs a function number, as a click on the drawn menu's
    // row posts it; the row's command is only the menu's own item number.
    PostMessage(uiWindow, kMsgRunMenuFunc, static_cast<WPARAM>(row->nFunc), 0);
  } else {
    // The pointer itself is posted, so the row must still exist when the window handles the
    // message.
    PostMessage(uiWindow, kMsgRunMenuRow, 0, reinterpret_cast<LPARAM>(row));
  }
}

// A context without an application window is left unchanged.
void SetSKPModeToContext(HIMC context, int open) {
  LockedContext locked(context);
  if (!locked.info || !locked.input->hWnd) return;
  locked.info->bSoftKbdState = open ? 1 : 0;
}

void SetTrayModeToContext(HWND, HIMC context) {
  LockedContext locked(context);
  if (!locked.info || !locked.input->hWnd || !lpShared_Common) return;
  locked.info->dwTrayMode = lpShared_Common->dwTrayMode;
}

// Events: 1 opens, 2 closes, 3 closes but keeps the remembered state, 4 restores the palette from
// that state, 5 records that the window has gone. After a 3, a 4 can therefore open it again.
// Other numbers are ignored.
void UpdateDatePalette(HWND uiWindow, int event) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (!block || event < 1 || event > 5) return;
  HIMC context = reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext));
  if (event == 4) {
    {
      LockedContext locked(context);
      if (locked.info) locked.info->dwDatePaletteStatus = block->bDatePaletteOpen ? 1 : 0;
    }
    // The context has its status by now; the palette is opened only if it is remembered as open
    // and no other call is working on it.
    if (!block->bDatePaletteOpen || block->bDatePaletteBusy) return;
    block->bDatePaletteBusy = 1;
    if (!Live(block->hWndDatePalette)) block->hWndDatePalette = OpenDatePalette(uiWindow, 0);
    block->bDatePaletteBusy = 0;
    return;
  }
  // The palette's own calls back may come while it is worked on.
  if (block->bDatePaletteBusy) return;
  block->bDatePaletteBusy = 1;
  // Writes the state to the block and the context. The lock ends with each call, so it is not held
  // while the palette opens or closes.
  auto setState = [&](int open) {
    block->bDatePaletteOpen = open;
    LockedContext locked(context);
    if (locked.info) locked.info->dwDatePaletteStatus = static_cast<DWORD>(open);
  };
  switch (event) {
    case 1:
      setState(1);
      if (!Live(block->hWndDatePalette)) {
        block->hWndDatePalette = OpenDatePalette(uiWindow, 1);
        if (Live(block->hWndDatePalette)) ControlZOrder(block);
      } else {
        // A live palette is updated only when its layered style and the translucency setting
        // disagree.
        const bool translucent = (GetWindowLongA(block->hWndDatePalette, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        if (translucent != (UISetting(kSettingTranslucent) != 0)) UpdateDatePaletteSetting(block->hWndDatePalette);
      }
      break;
    case 2:
      setState(0);
      if (block->hWndDatePalette) CloseDatePalette(block->hWndDatePalette);
      block->hWndDatePalette = nullptr;
      break;
    case 3:
      if (block->hWndDatePalette) {
        CloseDatePalette(block->hWndDatePalette);
        block->hWndDatePalette = nullptr;
      }
      break;
    case 5:
      setState(0);
      // The handle is dropped without CloseDatePalette, which events 2 and 3 do call.
      block->hWndDatePalette = nullptr;
      break;
    default:
      break;
  }
  block->bDatePaletteBusy = 0;
}

// Finds a screen point beside the text, trying the composition lines, the default composition
// window and the candidate form in turn. For vertical text, "above" means to the right and "below"
// to the left. The point lies one pixel outside a window: a top of 100 gives 99.
int GetCaretTipPos(_tagUIEXTRA* block, INPUTCONTEXT* context, POINT* point, int above) {
  if (!block || !context || !point) return 0;
  const bool vertical = block->bVertical != 0;
  // Ends as the highest shown line, even if lines before it are hidden; -1 means none.
  int last = -1;
  for (int i = 0; i < kUICompLines; ++i) {
    if (block->aCompLine[i].bShow && Live(block->aCompLine[i].hWnd)) last = i;
  }
  if (block->dwCompStyle && last >= 0) {
    RECT first{}, end{};
    GetWindowRect(block->aCompLine[0].hWnd, &first);
    GetWindowRect(block->aCompLine[last].hWnd, &end);
    if (vertical) {
      *point = POINT{above ? first.right + 1 : end.left - 1, end.top};
    } else {
      *point = POINT{end.left, above ? first.top - 1 : end.bottom + 1};
    }
    return 1;
  }
  if (!block->dwCompStyle && block->bDefCompShow && Live(block->hWndDefComp)) {
    RECT r{};
    GetWindowRect(block->hWndDefComp, &r);
    *point = POINT{r.left, above ? r.top - 1 : r.bottom + 1};
    return 1;
  }
  const CANDIDATEFORM& form = context->cfCandForm[0];
  if (form.dwStyle == CFS_EXCLUDE) {
    if (vertical) {
      *point = POINT{above ? form.rcArea.right : form.rcArea.left, form.ptCurrentPos.y};
    } else {
      *point = POINT{form.ptCurrentPos.x, above ? form.rcArea.top : form.rcArea.bottom};
    }
  } else if (form.dwStyle == CFS_CANDIDATEPOS) {
    *point = form.ptCurrentPos;
  } else {
    return GetCandPosFromCompWnd(block, point);
  }
  // Form positions are relative to the application's client area, while the window rectangles used
  // above are already in screen coordinates.
  ClientToScreen(context->hWnd, point);
  return 1;
}

namespace {

constexpr UINT kEscapeVerticalUI = 0x82D;

// The context's font as an 8-bit record, narrowed from the wide form when
// the common block says contexts keep that.
LOGFONTA ContextFont(const INPUTCONTEXT* input) {
  LOGFONTA font = input->lfFont.A;
  if (lpShared_Common && lpShared_Common->bUnicode == 1) ConvLogFontWtoA(&font, &input->lfFont.W);
  return font;
}

LONG CharacterHeight(HDC dc, HFONT font) {
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICA metrics{};
  const BOOL measured = GetTextMetricsA(dc, &metrics);
  // Selecting the previous font back lets the caller delete its own.
  SelectObject(dc, previous);
  return measured ? metrics.tmHeight : 0;
}

}  // namespace

// Any escapement but the vertical one is reset to 0. A vertical font stays as it is unless vertUI
// is set; then it is laid flat and loses the "@" of its vertical face, so "@Face" becomes "Face".
void ChglfFont(LOGFONTA* font, int vertUI) {
  if (!font) return;
  if (font->lfEscapement != kVerticalEscapement) {
    font->lfEscapement = 0;
    return;
  }
  if (!vertUI) return;
  font->lfEscapement = 0;
  if (font->lfFaceName[0] == '@') {
    // The ranges overlap, hence memmove. The terminator moves along, and the last byte is cleared
    // as well.
    std::memmove(font->lfFaceName, font->lfFaceName + 1, sizeof font->lfFaceName - 1);
    font->lfFaceName[sizeof font->lfFaceName - 1] = 0;
  }
}

int IsUIVertFont(_tagUIEXTRA* block, HIMC context) {
  LockedContext locked(context);
  if (!locked.input || ContextFont(locked.input).lfEscapement != kVerticalEscapement) return 0;
  // A vertical font counts only while bCheckCandStyle answers 0.
  return bCheckCandStyle(block, context) ? 0 : 1;
}

// Returns 1 only when the direction changed, and the escape is sent only then, so repeated calls
// cost the engine nothing.
int SetUIVerticalFlg(HWND, _tagUIEXTRA* block, HIMC context) {
  if (!block) return 0;
  const int vertical = IsUIVertFont(block, context);
  if (vertical == (block->bVertical != 0 ? 1 : 0)) return 0;
  block->bVertical = vertical;
  // The value itself travels in the escape's data argument.
  ImmEscapeA(GetKeyboardLayout(0), context, kEscapeVerticalUI,
             reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(vertical)));
  return 1;
}

// Measures the context's font laid flat, so a vertical font gives its line height too. Answers 16
// without a context and 0 when the font or device context cannot be made.
int GetCompFontHeight(_tagUIEXTRA* block) {
  constexpr int kNoContext = 16;
  LockedContext locked(block ? block->hIMC : nullptr);
  if (!locked.input) return kNoContext;
  LOGFONTA font = ContextFont(locked.input);
  ChglfFont(&font, 1);
  HFONT made = CreateFontIndirectA(&font);
  // An information context is enough for measuring and needs no window.
  HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  const int height = made && dc ? static_cast<int>(CharacterHeight(dc, made)) : 0;
  if (dc) DeleteDC(dc);
  if (made) DeleteObject(made);
  return height;
}

int GetTextHeight(HWND window, HFONT font) {
  if (!Live(window) || !font) return 0;
  HDC dc = GetDC(window);
  if (!dc) return 0;
  const int height = static_cast<int>(CharacterHeight(dc, font));
  ReleaseDC(window, dc);
  return height;
}

// The height starts as that of a scroll bar arrow and stays so without a context or when the font
// cannot be created. Either result pointer may be null.
void GetCaretFontInfo(HWND window, HIMC context, int* height, int* vertical) {
  int h = GetSystemMetrics(SM_CYVSCROLL);
  int down = 0;
  LockedContext locked(context);
  if (locked.input) {
    const LOGFONTA font = ContextFont(locked.input);
    // A candidate position asked for without a composition form is the
    // application's own horizontal caret.
    const bool caretOnly = locked.input->cfCandForm[0].dwStyle == CFS_CANDIDATEPOS && !locked.input->cfCompForm.dwStyle;
    down = font.lfEscapement == kVerticalEscapement && !caretOnly ? 1 : 0;
    if (HFONT made = CreateFontIndirectA(&font)) {
      h = GetTextHeight(window, made);
      DeleteObject(made);
    }
  }
  if (height) *height = h;
  if (vertical) *vertical = down;
}

namespace {

constexpr UINT kEscapeSharedSettings = 0x908;

}  // namespace

// Sends the context's settings mode to the engine if the shared block reports a change and either
// side has a pending mark. Returns 1 when a packet was sent, whatever the engine answered.
int UpdateSharedSettings(HIMC context) {
  if (!context) return 0;
  g_bCheckReset = 0;
  if (!lpShared || !lpShared->bSettingsChanged) return 0;
  DWORD pending = 0;
  DWORD mode = 0;
  {
    LockedContext locked(context);
    if (!locked.info) return 0;
    // Both values are copied out so that the escape below runs with the context unlocked.
    pending = locked.info->dwSettingsPending;
    mode = locked.info->dwSettingsMode;
  }
  int sent = 0;
  if (lpShared->dwSettingsPending || pending) {
    std::unique_ptr<QUIBCEPACKET> packet(new (std::nothrow) QUIBCEPACKET());
    if (packet) {
      packet->wArg[0] = static_cast<WORD>(mode);
      ImmEscapeA(GetKeyboardLayout(0), context, kEscapeSharedSettings, packet.get());
      sent = 1;
    }
  }
  // The shared mark follows this context: a shared 1 with a context 0 sends once and is then
  // cleared, while a context 1 leaves it set.
  lpShared->dwSettingsPending = pending;
  return sent;
}
