// The candidate windows' menu tables, the menu of an extension's candidate
// window and the rows' handlers that need no candidate window of their own.
#include <cstring>
#include <string>

#include "platform/core/prof_setting.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/ime_menu.h"
#include "ui/ext_interfaces.h"
#include "ui/cand_glue.h"
#include "ui/ui_cand_wnd.h"
#include "ui/ui_drm_wnd.h"
#include "ui/ui_extra.h"

namespace {

// Row states, stored in nState and again in nDefState. Rows that run a function number default to
// kAsEngineAllows; rows with a handler of their own pass both values explicitly.
enum : int { kRemoved = -2, kAsEngineAllows = -1, kGreyed = 0, kEnabled = 1 };

// A row that runs its function through the user-interface window.
tagQBMENU Fn(int function, const char16_t* text, int state = kAsEngineAllows) {
  tagQBMENU row{};
  row.fMenuFlag = QBMS_UNICODE;
  row.nState = state;
  row.nFunc = function;
  row.pfnHandler = QBMenuRunsFunction();
  row.pszText = text;
  row.nDefState = state;
  return row;
}

// A row with a handler of its own; `check` rows show a plain check mark.
tagQBMENU Do(const char16_t* text, QBMENUHANDLER handler, int state, bool check, int defaultState) {
  // The handler carries the row, so nFunc stays -1. The text may be null, as in the list-switch
  // rows, which start out removed.
  tagQBMENU row{};
  row.fMenuFlag = QBMS_UNICODE;
  row.nState = state;
  row.nFunc = -1;
  row.pfnHandler = handler;
  row.pszText = text;
  row.nDefState = defaultState;
  row.fCheckBox = check ? 1 : 0;
  return row;
}

// Separators have no text, so the Unicode flag stays off. With kRemoved the line starts out
// hidden, like the removed rows it sets apart.
tagQBMENU Separator(int state = kGreyed) {
  tagQBMENU row{};
  row.nState = state;
  row.nFunc = -1;
  row.nCommand = 255;
  row.dwKindMask = 255;
  row.nDefState = state;
  return row;
}

// The end mark goes into both nFunc and nDefState, while nState stays zero.
tagQBMENU End() {
  tagQBMENU row{};
  row.nFunc = kQBMenuEnd;
  row.nCommand = 255;
  row.dwKindMask = 255;
  row.nDefState = kQBMenuEnd;
  return row;
}

// Fn has already installed the function-running handler; it is cleared because a row with function
// -1 has nothing to run.
tagQBMENU WithSub(tagQBMENU row) {
  row.pfnHandler = nullptr;
  return row;
}

const char16_t kFixPos[] = u"表示位置を固定(&X)";
const char16_t kFontSize[] = u"拡大表示(&Z)";

}  // namespace

// There are 28 rows and the end row, 29 in total. The same size stands in the header's
// declaration, so adding a row means changing both numbers and keeping End() last.
tagQBMENU CandMenuTbl[29] = {
    Fn(8, u"次候補移動(&N)"),
    Fn(9, u"前候補移動(&B)"),
    Fn(62, u"次候補群表示(&F)"),
    Fn(63, u"前候補群表示(&R)"),
    Fn(118, u"次グループ移動(&G)"),
    Fn(119, u"前グループ移動(&P)"),
    Separator(),
    Fn(28, u"全候補表示(&M)"),
    Fn(66, u"英字省入力候補Aa展開(&W)"),
    Separator(),
    Fn(142, u"先頭文字並べ替え(&S)"),
    Fn(143, u"末尾文字並べ替え(&E)"),
    Fn(96, u"部首並べ替え(&V)"),
    Fn(97, u"部首ウィンドウ 上に移動(&A)", kRemoved),
    Fn(98, u"部首ウィンドウ 下に移動(&I)", kRemoved),
    Fn(99, u"部首ウィンドウ 左に移動(&J)", kRemoved),
    Fn(100, u"部首ウィンドウ 右に移動(&K)", kRemoved),
    Fn(101, u"部首ウィンドウ 部首位置切替(&T)", kRemoved),
    Separator(),
    Do(kFixPos, SelMenu_CandFixPos, kEnabled, true, kAsEngineAllows),
    Do(kFontSize, SelMenu_CandFontSize, kEnabled, true, kAsEngineAllows),
    Separator(kRemoved),
    Do(nullptr, SelMenu_CandListChg, kRemoved, false, kRemoved),
    Fn(93, u"別読みに変更(&Y)", kRemoved),
    Separator(kRemoved),
    Fn(94, u"同音語用例表示(&H)", kRemoved),
    Fn(95, u"同音語用例非表示(&C)", kRemoved),
    WithSub(Fn(-1, u"電子辞典(&Q)", kRemoved)),
    End(),
};

// Unlike the ordinary table, this one has no fixed-position row, its radical-window rows are not
// removed at the start, and the enlarged-display row defaults to enabled. The size, 27 with the
// end row, is repeated in the header.
tagQBMENU AllCandMenuTbl[27] = {
    Fn(168, u"次候補移動(&N)"),
    Fn(170, u"前候補移動(&B)"),
    Fn(171, u"次行候補移動(&D)"),
    Fn(172, u"前行候補移動(&U)"),
    Fn(62, u"次候補群表示(&F)"),
    Fn(63, u"前候補群表示(&R)"),
    Fn(118, u"次グループ移動(&G)"),
    Fn(119, u"前グループ移動(&P)"),
    Separator(),
    Fn(173, u"選択確定(&M)"),
    Fn(174, u"選択取消(&L)"),
    Fn(66, u"英字省入力候補Aa展開(&W)"),
    Separator(),
    Fn(142, u"先頭文字並べ替え(&S)"),
    Fn(143, u"末尾文字並べ替え(&E)"),
    Fn(96, u"部首並べ替え(&V)"),
    Fn(97, u"部首ウィンドウ 上に移動(&A)"),
    Fn(98, u"部首ウィンドウ 下に移動(&I)"),
    Fn(99, u"部首ウィンドウ 左に移動(&J)"),
    Fn(100, u"部首ウィンドウ 右に移動(&K)"),
    Fn(101, u"部首ウィンドウ 部首位置切替(&T)"),
    Separator(),
    Do(kFontSize, SelMenu_CandFontSize, kEnabled, true, kEnabled),
    Separator(kRemoved),
    Do(nullptr, SelMenu_CandListChg, kRemoved, false, kRemoved),
    Fn(93, u"別読みに変更(&Y)", kRemoved),
    End(),
};

// The order matters: openCandMenu sets the check marks by index, 0 for the fixed position and 1
// for the enlarged display.
tagQBMENU ExtCandHintMenuTbl[3] = {
    Do(kFixPos, SelMenu_CandFixPos, kEnabled, true, kAsEngineAllows),
    Do(kFontSize, SelMenu_CandFontSize, kEnabled, true, kAsEngineAllows),
    End(),
};

void OpenCandMenu(HWND candWindow, int mode, const void* data) {
  POINT point{};
  int alignment = 0;
  RECT keepClear{};
  const int clear = CandMenuPlace(mode, data, &point, &alignment, &keepClear);
  openCandMenu(candWindow, point, alignment, clear ? &keepClear : nullptr);
}

// Walks from the candidate window to its owner, from there to the input context, and opens nothing
// if a link is missing. Both locks taken here are held until PopupMenu has returned.
void openCandMenu(HWND candWindow, const POINT& point, int alignment, const RECT* keepClear) {
  if (!candWindow || !IsWindow(candWindow)) return;
  HWND ui = reinterpret_cast<HWND>(GetWindowLongA(candWindow, UIWND_WORD_OWNER));
  HIMC context = ui ? reinterpret_cast<HIMC>(GetWindowLongA(ui, kUIWndLongContext)) : nullptr;
  if (!context) return;
  INPUTCONTEXT* input = ImmLockIMC(context);
  if (!input) return;
  // A private block smaller than _tagQUIBINFO counts as absent, so its fields are not read past
  // the end.
  void* info = ImmGetIMCCSize(input->hPrivate) >= sizeof(_tagQUIBINFO) ? ImmLockIMCC(input->hPrivate) : nullptr;
  if (!info) {
    ImmUnlockIMC(context);
    return;
  }
  const RECT anchor{point.x, point.y, point.x, point.y};
  const int kind = GetWindowWord(candWindow, kCandWndWordKind);
  tagQBMENU* table = nullptr;
  CExtMenu* menu = GetExtMenu(static_cast<_tagQUIBINFO*>(info));
  // An extension's menu comes first. The window's own tables serve only when there is no such menu
  // or the list kind is another one, and the window is the block's own.
  if (menu && (kind == CANDKIND_HORZ || kind == CANDKIND_ALL || kind == CANDKIND_VERT)) {
    // The all-candidates list shows the ordinary list's fixed position.
    ExtCandHintMenuTbl[0].fChecked = CandFixedFlag(kind == CANDKIND_VERT ? CANDKIND_VERT : CANDKIND_HORZ);
    if (kind != CANDKIND_VERT) ExtCandHintMenuTbl[1].fChecked = IsCandExpandState(context) ? 1 : 0;
    const int menuKind = kind == CANDKIND_ALL ? 2 : 1;
    table = menu->Build(menuKind, kind == CANDKIND_VERT ? 1 : 0, ExtCandHintMenuTbl);
    // The built table is released after PopupMenu is done with it. When Build gives null no menu
    // opens, and the own tables are not used instead.
    if (table) {
      PopupMenu(ui, &anchor, table, alignment, keepClear, 0, nullptr, 0, 0, 0, nullptr);
      menu->Release(table);
    }
  } else if (_tagUIEXTRA* block = UIExtraOf(ui); block && block->pCandWnd && block->hWndCand == candWindow) {
    // The window's own menu, filled for its list.
    if (kind == CANDKIND_ALL) {
      block->pCandWnd->setAllCandMenuTbl();
      PopupMenu(ui, &anchor, AllCandMenuTbl, alignment, keepClear, 0, nullptr, 0, 0, 0, nullptr);
    } else {
      block->pCandWnd->setCandMenuTbl(kind == CANDKIND_VERT);
      PopupMenu(ui, &anchor, CandMenuTbl, alignment, keepClear, 0, nullptr, 0, 0, 0, nullptr);
    }
  }
  ImmUnlockIMCC(input->hPrivate);
  ImmUnlockIMC(context);
}

void SelMenu_CandFixPos(_tagUIEXTRA* block) {
  if (!block) return;
  // The candidate window's own switch comes with its input handling; the
  // flag of the window's direction is switched as for an extension's.
  HWND window = block->hWndCand;
  // Without a live window the kind becomes -1, so no flag is switched.
  const int kind = window && IsWindow(window) ? GetWindowWord(window, kCandWndWordKind) : -1;
  if (kind == CANDKIND_HORZ || kind == CANDKIND_VERT) {
    if (CandFixedFlag(kind)) {
      SetCandFixedMode(kind, 0);
    } else {
      // Switching on also records where the window stands now; switching off leaves the recorded
      // position alone.
      SetCandFixedMode(kind, 1);
      SaveCandFixedPos(window, kind);
    }
    InvalidateRect(window, nullptr, FALSE);
  }
  // Reached for the all-candidates list and for a missing window too, although no flag has changed
  // then.
  CheckCandStateChanged(1);
}

void SelMenu_CopyCommentToClipboard(_tagUIEXTRA* block) {
  if (block && block->pDrmWnd && block->pDrmWnd->IsWindowVisible()) block->pDrmWnd->CopyDataToClipboard();
}
