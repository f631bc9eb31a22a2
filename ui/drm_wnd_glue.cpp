/*
 * Ties the reference window to the composition and to the dictionary-switch menu, with the
 * _tagUIEXTRA block as the shared state. The block holds the window object in pDrmWnd and its
 * handle in hWndDrm; opening sets both only after a lookup has succeeded, and closing clears both
 * before it destroys anything. For the menu, the dictionaries of the current result are gathered
 * into DicSwitchMenuItems and passed on with the handlers of the rows. A chosen row comes back
 * through nMenuIndex, becomes a dictionary number and then a file name, and that name switches the
 * result and the visible window.
 */
#include "ui/drm_wnd_glue.h"

#include <memory>
#include <new>
#include <string>

#include "common/quibce_packet.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "reference/drm_engine.h"
#include "reference/drm_if.h"
#include "shell/ime_blocks.h"
#include "ui/cand_accessor.h"
#include "ui/cand_glue.h"
#include "ui/dic_switch_menu.h"
#include "ui/drm_glue.h"
#include "ui/ime_ui_wnd.h"
#include "ui/locked_context.h"
#include "ui/ui_drm_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_messages.h"
#include "ui/ui_placement.h"
#include "ui/ui_settings.h"
#include "shell/ime_entry.h"

namespace {

// The input method's escape for the current clause's text, and the function
// that brings the comment window back.
constexpr UINT kClauseTextEscape = 0x844;
constexpr LONG_PTR kCommentOnFunction = 94;
// The last unit is forced to zero after the escape, so at most 100 units of clause text are used.
constexpr size_t kClauseTextUnits = 101;
constexpr UINT kOpenSubMenuMessage = WM_USER + 104;

bool Live(HWND window) { return window && ::IsWindow(window); }

// Null stands for a missing block, a missing object and an object whose window is gone, so callers
// need to test only the result.
CUIDrmWnd* LiveDrmWnd(_tagUIEXTRA* block) {
  return block && block->pDrmWnd && block->pDrmWnd->IsWindow() ? block->pDrmWnd : nullptr;
}

// A context without readable info gives 0, the same as a status of 0.
DWORD InputStatus(HIMC context) {
  LockedContext locked(context);
  return locked.info ? locked.info->dwInputStatus : 0;
}

// The reference interface and the candidate whose result counts: the
// list's while it is up, else the reference window's with candidate 0.
// With `windowWhenListHasNone` a list without an interface falls back to
// the window's.
CDrmIF* FindDrmIF(HIMC context, _tagUIEXTRA* block, unsigned* candidate, bool windowWhenListHasNone) {
  *candidate = 0;
  {
    // The inner scope ends the lock's life before the reference window is asked for its interface.
    LockedContext locked(context);
    if (locked.info && locked.info->dwInputStatus == kInputStatusCandidates) {
      CNormalCandAccessor accessor;
      CDrmIF* drm = nullptr;
      bool listed = false;
      if (accessor.Lock(locked.input)) {
        // A list without candidates does not count as listed, so the search goes on to the window
        // even when windowWhenListHasNone is false.
        if (accessor.GetCount() > 0) {
          listed = true;
          drm = accessor.GetDrmIF();
          // No selection becomes the first candidate: -1 gives 0, while 3 stays 3.
          const int selected = accessor.GetSelectIndex();
          *candidate = selected > 0 ? static_cast<unsigned>(selected) : 0;
        }
        accessor.Unlock();
      }
      // Going on from here means the window's result is used, so the index taken from the list
      // must be set back to 0 below.
      if (listed && (drm || !windowWhenListHasNone)) return drm;
      *candidate = 0;
    }
  }
  return block && block->pDrmWnd ? block->pDrmWnd->GetDrmIF() : nullptr;
}

// A null pointer gives an empty string; otherwise the copy ends at the first zero unit.
std::u16string Text(const WCHAR* text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

HIMC ContextOf(_tagUIEXTRA* block) { return block ? block->hIMC : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
// The window with the composition.

void OpenDrmWndWithComposition(HWND uiWindow, _tagUIEXTRA* block, int maximize) {
  if (!block || !lpShared || !UISetting(kSettingUsageExamples)) return;
  HIMC context = block->hIMC;
  HWND owner = nullptr;
  POINT anchor{};
  {
    LockedContext locked(context);
    RECT caret{};
    // The first source that applies decides owner and anchor: the caret if the forced position is
    // set and a caret rectangle is found, then the composition lines, then the default composition
    // window.
    if (SharedField<INT>(lpShared, prof_setting::kRefForcedPos) && GetCaretRect(uiWindow, &caret)) {
      owner = uiWindow;
      anchor = POINT{caret.left, caret.bottom};
    } else if (locked.input && locked.input->cfCompForm.dwStyle != 0) {
      // The last composition line that stands.
      for (const tagUICOMPLINE& line : block->aCompLine) {
        if (!Live(line.hWnd) || ::IsRectEmpty(&line.rc)) break;
        owner = line.hWnd;
        // Vertical writing anchors at the line's top left corner, horizontal writing at its bottom
        // left.
        anchor = block->bVertical ? POINT{line.rc.left, line.rc.top} : POINT{line.rc.left, line.rc.bottom};
      }
    } else if (block->hWndDefComp) {
      owner = block->hWndDefComp;
      anchor = block->ptDefComp;
    }
    // Also reached when a composition style is set but no line stands. Without an application
    // window the rectangle stays zero and the anchor is (0, 0).
    if (!owner) {
      owner = uiWindow;
      RECT r{};
      if (locked.input && locked.input->hWnd) ::GetWindowRect(locked.input->hWnd, &r);
      anchor = POINT{r.left, r.bottom};
    }
  }
  // The owner and anchor found above serve only a new window; for an existing one no lookup is
  // made here.
  if (!block->pDrmWnd) {
    auto* window = new (std::nothrow) CUIDrmWnd;
    if (!window) return;
    window->Init();
    window->Create(reinterpret_cast<HINSTANCE>(::GetWindowLongA(uiWindow, GWL_HINSTANCE)), owner,
                   cszUICommentClassName, 0x88800000, nullptr, 1, 0x100);
    window->SpecifyWindowPos(uiWindow, anchor);
    window->SetVertical(block->bVertical);
    // The lookup comes before the block takes the window, so a failure leaves the block unchanged
    // and the new window is disposed of on the spot.
    if (!window->ConsultDrmDic(context, 0, 1, 0xFFFF, nullptr, nullptr)) {
      if (window->IsWindow()) ::DestroyWindow(window->m_hWnd);
      delete window;
      return;
    }
    block->pDrmWnd = window;
    block->hWndDrm = window->m_hWnd;
  }
  CUIDrmWnd* window = LiveDrmWnd(block);
  if (!window) return;
  block->bDrmShow = 1;
  // A hidden window is updated before it is shown; one already on screen is left with what it
  // displays.
  if (!window->IsWindowVisible()) window->UpdateContent(nullptr, 0);
  window->MaximizeWindow(maximize);
  // Shown without activation, so the keyboard focus stays where the user is typing.
  window->ShowWindow(SW_SHOWNOACTIVATE);
}

void CloseDrmWndWithComposition(_tagUIEXTRA* block) {
  if (!block || !block->pDrmWnd) return;
  CUIDrmWnd* window = block->pDrmWnd;
  // The candidate window manages its own.
  if (window->IsWindow() && Live(block->hWndCand) && ::GetWindow(window->m_hWnd, GW_OWNER) == block->hWndCand) return;
  // The block lets go first, because DestroyWindow sends messages before it returns, and code run
  // by them must not find the dying window here.
  block->pDrmWnd = nullptr;
  block->hWndDrm = nullptr;
  // The window may already be gone while the object remains, so the object is deleted in either
  // case.
  if (window->IsWindow()) ::DestroyWindow(window->m_hWnd);
  delete window;
}

void ShowDrmWndWithComposition(_tagUIEXTRA* block, int show) {
  CUIDrmWnd* window = LiveDrmWnd(block);
  // Both sides are reduced to true or false before they are compared; a window already in the
  // wanted state is left alone.
  if (!window || (window->IsWindowVisible() != 0) == (show != 0)) return;
  const bool onDefault = block->hWndDefComp && ::GetWindow(window->m_hWnd, GW_OWNER) == block->hWndDefComp;
  if (show || !onDefault) {
    // The value goes on as the ShowWindow command itself: 0 is SW_HIDE and 1 is SW_SHOWNORMAL,
    // while another nonzero value would select another command.
    window->ShowWindow(show);
  } else {
    CloseDrmWndWithComposition(block);
  }
}

// ---------------------------------------------------------------------------
// The dictionaries of the current result.

int GetDicInfo(HIMC context, _tagUIEXTRA* block, int index, char* fileName, char* title, int* kind) {
  unsigned candidate = 0;
  // Without the fallback, a filled list that has no interface answers -1 here, even if the
  // reference window has a result.
  CDrmIF* drm = FindDrmIF(context, block, &candidate, false);
  if (!drm) return -1;
  const CDrmReference* shown = block && block->pDrmWnd ? &block->pDrmWnd->Reference() : nullptr;
  return DrmDicInfo(drm, candidate, shown, index, fileName, title, kind);
}

// ---------------------------------------------------------------------------
// The dictionary-switch menu.

int CreateDicSwitchMenu(HWND, HIMC context, _tagUIEXTRA* block, int withWindowItems, int withHistory,
                        int withClauseSearch, int onCandidateWindow, const WCHAR* selection) {
  CUIDrmWnd* window = LiveDrmWnd(block);
  if (!IsDrtEnabled(context) || !window || !window->IsWindowVisible() || !window->IsDrmMode()) return -1;
  // Any count but -1 is returned as it stands and the arguments are ignored. That is why
  // OpenDicSwitchMenu calls DestroyDicSwitchMenu first.
  if (g_nDicCount != -1) return g_nDicCount;
  const int count = GetDicInfo(context, block, -1, nullptr, nullptr, nullptr);
  // Covers both -1 for no interface and 0 for no dictionaries.
  if (count <= 0) return -1;
  DicSwitchMenuItems items;
  CheckRirAruzivMode(context, items.target);
  for (int i = 0; i < count; ++i) {
    char title[260] = {};
    DicSwitchMenuItems::Dic dic;
    dic.flags = GetDicInfo(context, block, i, nullptr, title, &dic.kind);
    dic.title = title;
    items.dics.push_back(dic);
  }
  items.windowItems = withWindowItems != 0;
  items.history = withHistory != 0;
  items.clauseSearch = withClauseSearch != 0;
  items.onCandidateWindow = onCandidateWindow != 0;
  // Only the presence of a selection is passed on, not its text.
  items.selection = selection != nullptr;
  items.maximised = window->IsTextMaximize() != 0;
  if (window->IsKwicExist()) {
    CDrmEngine* engine = window->Reference().GetDrmEngine();
    const int line = static_cast<int>(window->Reference().GetKwicIndex());
    const int size = engine ? engine->GetKwicSize(line) : 0;
    if (size > 0) {
      // One zeroed unit more than the size keeps the text terminated: a size of 10 gives 11 units.
      // Text then cuts the copy at the first zero.
      std::u16string kwic(static_cast<size_t>(size) + 1, u'\0');
      engine->GetKwic(line, reinterpret_cast<WCHAR*>(&kwic[0]));
      items.kwic = Text(reinterpret_cast<const WCHAR*>(kwic.c_str()));
    }
  }
  items.canPrev = window->CanJumpToPrevResult() != 0;
  items.canNext = window->CanJumpToNextResult() != 0;
  items.orgKeyword = Text(window->GetOrgKeyword());
  // The clause is fetched only for a target of 2 or more: 1 and 0xFFFF leave it empty.
  if (items.clauseSearch && items.target != 0xFFFF && items.target >= 2) {
    WCHAR clause[kClauseTextUnits] = {};
    ImmEscapeA(GetKeyboardLayout(0), context, kClauseTextEscape, clause);
    clause[kClauseTextUnits - 1] = 0;
    items.clause = Text(clause);
  }
  DicSwitchHandlers handlers;
  handlers.dicSwitch = SelMenu_DicSwitch;
  handlers.dicSwitchOnDrmWnd = SelMenu_DicSwitchOnDrmWnd;
  handlers.maximize = SelMenu_Maximize;
  handlers.copyComment = SelMenu_CopyCommentToClipboard;
  handlers.copyKwic = SelMenu_CopyKwictoClipboard;
  handlers.jumpToPrev = SelMenu_JumpToPrevResult;
  handlers.jumpToNext = SelMenu_JumpToNextResult;
  handlers.returnToOrg = SelMenu_ReturnToOrgResult;
  handlers.searchSingleComp = SelMenu_SearchSingleComp;
  handlers.searchSelectString = SelMenu_SearchSelectString;
  return BuildDicSwitchMenu(items, handlers);
}

int OpenDicSwitchMenu(HWND uiWindow, HIMC context, int withWindowItems, int withHistory, int withClauseSearch,
                      const WCHAR* selection, const POINT* point) {
  if (!context) return 0;
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (!block) return 0;
  DestroyDicSwitchMenu();
  if (CreateDicSwitchMenu(uiWindow, context, block, withWindowItems, withHistory, withClauseSearch, 0, selection) ==
      -1) {
    return 0;
  }
  bFuncMenu = 0;
  bSubMenuAdjust = 0;
  // Only left and top are set; right and bottom keep their old values. The message's first
  // parameter is 1 when a point was given. The message is posted, so the menu must still exist
  // when it is handled.
  if (point) {
    tmpRect.left = point->x;
    tmpRect.top = point->y;
  }
  ::PostMessage(uiWindow, kOpenSubMenuMessage, point ? 1 : 0, reinterpret_cast<LPARAM>(g_pDicSwitchMenu));
  return 1;
}

void selMenu_DicSwitchMain(_tagUIEXTRA* block, unsigned rowOffset) {
  if (!block) return;
  const int dictionary = DicSwitchMenuDictionary(block->nMenuIndex, rowOffset);
  // A negative number means that the chosen row names no dictionary.
  if (dictionary < 0) return;
  HIMC context = ContextOf(block);
  char fileName[260] = {};
  // The -1 must be tested by itself, since it has every bit set and would pass the hit test.
  const int flags = GetDicInfo(context, block, dictionary, fileName, nullptr, nullptr);
  // Only a dictionary with a hit can be chosen.
  if (flags == -1 || !(flags & kDicInfoHasHit)) return;
  unsigned candidate = 0;
  // Here the fallback is wanted: a list without an interface hands over to the window's, with
  // candidate 0.
  CDrmIF* drm = FindDrmIF(context, block, &candidate, true);
  if (!drm) return;
  const CDrmReference* shown = block->pDrmWnd ? &block->pDrmWnd->Reference() : nullptr;
  DrmSwitchDictionary(drm, candidate, shown, fileName);
  CUIDrmWnd* window = LiveDrmWnd(block);
  // The result has been switched by now; only a visible window is told to change as well.
  if (window && window->IsWindowVisible()) window->ChangeDic(fileName);
}

void SelMenu_DicSwitchOnDrmWnd(_tagUIEXTRA* block) { selMenu_DicSwitchMain(block, 0); }

void SelMenu_DicSwitch(_tagUIEXTRA* block) {
  if (!block) return;
  unsigned offset = 0;
  if (InputStatus(ContextOf(block)) == kInputStatusCandidates) {
    if (Live(block->hWndCand)) ::InvalidateRect(block->hWndCand, nullptr, TRUE);
    // While the list is up, the rows counted in CandMenuTbl are given as the offset for
    // nMenuIndex; otherwise the offset stays 0.
    offset = MenuRowsBefore(CandMenuTbl);
  }
  selMenu_DicSwitchMain(block, offset);
}

void SelMenu_ReturnToOrgResult(_tagUIEXTRA* block) {
  if (CUIDrmWnd* window = LiveDrmWnd(block)) window->ReturnToOrgResult();
}

void SelMenu_JumpToPrevResult(_tagUIEXTRA* block) {
  if (CUIDrmWnd* window = LiveDrmWnd(block)) window->JumpToPrevResult();
}

void SelMenu_JumpToNextResult(_tagUIEXTRA* block) {
  if (CUIDrmWnd* window = LiveDrmWnd(block)) window->JumpToNextResult();
}

void SelMenu_CopyKwictoClipboard(_tagUIEXTRA* block) {
  CUIDrmWnd* window = LiveDrmWnd(block);
  if (!window || !window->IsKwicExist()) return;
  if (CDrmEngine* engine = window->Reference().GetDrmEngine()) {
    engine->CopyKwicToClipboard(window->m_hWnd, static_cast<int>(window->Reference().GetKwicIndex()));
  }
}

void SelMenu_SearchSelectString(_tagUIEXTRA* block) {
  if (CUIDrmWnd* window = LiveDrmWnd(block)) window->SearchSelectString();
}

void SelMenu_Maximize(_tagUIEXTRA* block) {
  if (CUIDrmWnd* window = LiveDrmWnd(block)) window->SetTextMaximize(!window->IsTextMaximize(), 1);
}

void SelMenu_SearchSingleComp(_tagUIEXTRA* block) {
  CUIDrmWnd* window = LiveDrmWnd(block);
  if (!window) return;
  HIMC context = ContextOf(block);
  // Read before the search is switched and the lookup made; the choice at the end relies on this
  // earlier value.
  const DWORD status = InputStatus(context);
  // Reference search off and on again, so that it starts afresh.
  if (auto packet = std::unique_ptr<QUIBCEPACKET>(new (std::nothrow) QUIBCEPACKET())) {
    // If the packet cannot be allocated, the switching is skipped and the lookup still takes
    // place.
    packet->wArg[0] = 0;
    ImmEscapeA(GetKeyboardLayout(0), context, kDrmSearchSwitchEscape, packet.get());
    packet->wArg[0] = 1;
    ImmEscapeA(GetKeyboardLayout(0), context, kDrmSearchSwitchEscape, packet.get());
  }
  window->ShowWindow(SW_HIDE);
  // A failed lookup ends the command with the window left hidden.
  if (!window->ConsultDrmDic(context, 0, 1, 1, nullptr, nullptr)) return;
  if (status == kInputStatusCandidates) {
    CloseHomonymWnd(block);
    block->bDrmShow = 0;
    g_bForceOpenDrm = 1;
  } else {
    // This may delete the object, so window must not be used after it.
    CloseDrmWndWithComposition(block);
  }
  // The function number itself travels in the pointer argument; it is not an address to read from.
  ImmEscapeA(GetKeyboardLayout(0), context, kEscapeRunFunction, reinterpret_cast<LPVOID>(kCommentOnFunction));
}
