// Where the candidate window goes, and its companions beside it.
#include <algorithm>
#include <cstring>

#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/windows.h"
#include "reference/drm_if.h"
#include "reference/drm_search_result.h"
#include "shell/ime_blocks.h"
#include "ce/koho_group_list.h"
#include "ui/cand_accessor.h"
#include "ui/cand_glue.h"
#include "ui/ime_ui_wnd.h"
#include "ui/tool_tip.h"
#include "ui/ucs_text.h"
#include "ui/ui_busyu_wnd.h"
#include "ui/ui_cand_panel.h"
#include "ui/ui_cand_wnd.h"
#include "ui/ui_draw.h"
#include "ui/ui_drm_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "ui/ui_scroll_bar.h"
#include "ui/homonym_wnd.h"
#include "ui/ui_settings.h"

namespace {

// The reference search's refresh, and the wait for a result under the
// cursor.
constexpr UINT_PTR kRefTimer = 2;
constexpr UINT_PTR kRefDelayTimer = 3;
// The period of both timers, in milliseconds, so a running search is polled about twenty times a
// second.
constexpr UINT kRefTimerMs = 50;

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// The block is cast to bytes before the offset is added, so kCandState counts bytes and not whole
// structures. The result points into the shared block itself, and it is null while that block is
// not available, which callers have to check.
tag_WindowPosState* FixedState() {
  if (!lpShared_Common) return nullptr;
  return reinterpret_cast<tag_WindowPosState*>(reinterpret_cast<BYTE*>(lpShared_Common) + prof_setting::kCandState);
}

// The work area of the monitor the rectangle is on.
RECT MonitorWork(const RECT& r) {
  // GetMonitorInfo fails unless cbSize is filled in before the call.
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST);
  if (monitor && GetMonitorInfoA(monitor, &info)) return info.rcWork;
  // Without monitor data the work area is looked up from the rectangle's top left corner alone.
  RECT area{};
  GetWorkAreaFromPoint(&area, POINT{r.left, r.top});
  return area;
}

// The shown flag is the caller's own record of visibility; IsWindowVisible is not asked. IsWindow
// guards against a handle whose window has been destroyed meanwhile.
bool Live(HWND window, int shown) { return window && IsWindow(window) && shown; }

}  // namespace

int CUICandWnd::CheckCandStyle(const INPUTCONTEXT* input) {
  // Both conditions must hold: the application positions the candidates itself and leaves the
  // composition at its default place. A null context gives 0.
  return input && input->cfCandForm[0].dwStyle == CFS_CANDIDATEPOS && input->cfCompForm.dwStyle == CFS_DEFAULT ? 1
                                                                                                              : 0;
}

// The horizontal and the vertical list each have their own flag. Any other list kind, or a missing
// shared block, counts as not fixed.
int CUICandWnd::IsFixedMode() const {
  tag_WindowPosState* state = FixedState();
  if (!state) return 0;
  if (m_nListKind == CANDKIND_HORZ) return state->bHorzFixed ? 1 : 0;
  if (m_nListKind == CANDKIND_VERT) return state->bVertFixed ? 1 : 0;
  return 0;
}

// On 0 the point is left untouched, so a caller can keep the position it has already worked out.
// The result is in screen coordinates.
int CUICandWnd::getCandFixedPos(POINT* point) {
  if (!IsWindow() || !IsFixedMode() || !point) return 0;
  tag_WindowPosState* state = FixedState();
  // IsFixedMode has let only the horizontal and the vertical kind through, so "not vertical" means
  // horizontal here.
  const INT* stored = m_nListKind == CANDKIND_VERT ? state->VertPos : state->HorzPos;
  *point = POINT{stored[0], stored[1]};
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  // The stored corner is adjusted for the window's present size, with the same margins that
  // moveCandPosition uses, since the list may have another size than when the corner was stored.
  AdjustWindowPos2(point, SIZE{Width(window), Height(window)}, 3 * m_nHeaderHeight, m_nHeaderHeight,
                   Width(window));
  return 1;
}

// Gives screen coordinates: just under the composition window if it is live, otherwise the client
// origin of the application's window. Which composition window is asked depends on dwCompStyle:
// the default one for 0, else the first line window.
int CUICandWnd::GetCandPosFromCompWnd(_tagUIEXTRA* block, POINT* point) {
  if (!block || !block->hIMC || !point) return 0;
  HWND comp = block->dwCompStyle == 0 ? block->hWndDefComp : block->aCompLine[0].hWnd;
  const int shown = block->dwCompStyle == 0 ? block->bDefCompShow : block->aCompLine[0].bShow;
  if (Live(comp, shown)) {
    RECT r{};
    ::GetWindowRect(comp, &r);
    *point = POINT{r.left, r.bottom + 1};
    return 1;
  }
  INPUTCONTEXT* input = ImmLockIMC(block->hIMC);
  if (!input) return 0;
  POINT origin{0, 0};
  ::ClientToScreen(input->hWnd, &origin);
  ImmUnlockIMC(block->hIMC);
  *point = origin;
  return 1;
}

// Measures the composition font by selecting it into a temporary device context. 16 is the answer
// whenever there is no block, no context, no font or no metrics.
int CUICandWnd::getCompFontHeight(_tagUIEXTRA* block) {
  if (!block) return 16;
  INPUTCONTEXT* input = ImmLockIMC(block->hIMC);
  if (!input) return 16;
  // The font is copied so that the context can be unlocked before the drawing calls start.
  LOGFONTA lf = input->lfFont.A;
  // The context holds the font as either the A or the W structure; in Unicode mode the W form has
  // to be converted first.
  if (lpShared_Common && lpShared_Common->bUnicode == 1) ConvLogFontWtoA(&lf, &input->lfFont.W);
  ImmUnlockIMC(block->hIMC);
  // Only the vertical escapement is kept. Any other rotation is dropped before the font is created
  // and measured.
  if (lf.lfEscapement != kVerticalEscapement) lf.lfEscapement = 0;
  HDC screen = ::GetDC(nullptr);
  HUCSDC text = UCSCreateDCU(screen);
  HANDLE font = UCSCreateFontIndirect(text, &lf);
  HANDLE old = UCSSelectFont(text, font);
  TEXTMETRICA metrics{};
  const int height = font && UCSGetTextMetrics(text, &metrics) ? metrics.tmHeight : 16;
  // The old font goes back in before the new one is deleted, because a font still selected into a
  // device context must not be deleted.
  UCSSelectFont(text, old);
  UCSDeleteFont(text, font);
  UCSDeleteDCU(text);
  ::ReleaseDC(nullptr, screen);
  return height;
}

// Gives client coordinates of the application's window, the form that CANDIDATEFORM expects. With
// a composition style other than 0 the place comes from the composition form, otherwise from the
// composition window.
int CUICandWnd::GetCandPosFromCompForm(_tagUIEXTRA* block, HIMC context, POINT* point) {
  if (!block || !point) return 0;
  if (block->dwCompStyle != 0) {
    INPUTCONTEXT* input = ImmLockIMC(context);
    if (!input) return 0;
    int result = 0;
    // Without this bit the position in the form is not used: the result stays 0 and the point is
    // unchanged.
    if (input->fdwInit & 0x10) {
      *point = input->cfCompForm.ptCurrentPos;
      // The list has to clear the text line, so the point moves by one font height across the
      // writing direction. With height 16, (100, 40) becomes (100, 56) for horizontal text and
      // (84, 40) for vertical text.
      const int h = getCompFontHeight(block);
      // Reading the A structure is enough in Unicode mode too: LOGFONTA and LOGFONTW differ only
      // in the face name at the end.
      if (input->lfFont.A.lfEscapement == kVerticalEscapement) {
        point->x -= h;
      } else {
        point->y += h;
      }
      result = 1;
    }
    ImmUnlockIMC(context);
    return result;
  }
  if (!GetCandPosFromCompWnd(block, point)) return 0;
  INPUTCONTEXT* input = ImmLockIMC(context);
  // GetCandPosFromCompWnd answered in screen coordinates, so they are converted back here to match
  // the other branch.
  if (!input) return 0;
  ::ScreenToClient(input->hWnd, point);
  ImmUnlockIMC(context);
  return 1;
}

// Fills in a candidate position only where none seems to be set, and returns 1 only if it did so.
int CUICandWnd::MoveCandPosFromComp(_tagUIEXTRA* block, HIMC context) {
  INPUTCONTEXT* input = ImmLockIMC(context);
  if (!input) return 0;
  const POINT current = input->cfCandForm[0].ptCurrentPos;
  ImmUnlockIMC(context);
  // One coordinate of 1 or more is enough for the position to count as set. (0, 0) is replaced,
  // (0, 5) is kept.
  if (current.x >= 1 || current.y >= 1) return 0;
  POINT at{};
  if (!GetCandPosFromCompForm(block, context, &at)) return 0;
  CANDIDATEFORM form{};
  form.dwIndex = 0;
  form.dwStyle = CFS_CANDIDATEPOS;
  form.ptCurrentPos = at;
  ImmSetCandidateWindow(context, &form);
  return 1;
}

// The extent the list must skip when it flips to the other side of the composition, measured
// across the writing direction. The caller must hold the context locked, since input is read
// without a check.
int CUICandWnd::getCompHeight(_tagUIEXTRA* block, INPUTCONTEXT* input) {
  const CANDIDATEFORM& form = input->cfCandForm[0];
  if (form.dwStyle == CFS_EXCLUDE) {
    // Vertical text is skipped sideways, so the width of the excluded area counts; horizontal text
    // is skipped by its height.
    return block && block->bVertical ? Width(form.rcArea) : Height(form.rcArea);
  }
  if (input->cfCompForm.dwStyle != CFS_DEFAULT) return getCompFontHeight(block);
  return m_nTextHeight;
}

// Tells whether the window's layout no longer fits the list: the stroke count column or the group
// buttons are present but not wanted, or the reverse. Move then calls Resize. It answers 0 when
// the context or the list cannot be read.
int CUICandWnd::checkResizeStatus(HIMC context) {
  if (m_nListKind == CANDKIND_ALL) return 0;
  INPUTCONTEXT* input = ImmLockIMC(context);
  if (!input) return 0;
  int result = 0;
  // The block may be missing or too small for the header, so its size is checked before any offset
  // in it is used.
  if (ImmGetIMCCSize(input->hCandInfo) >= sizeof(CANDIDATEINFO)) {
    auto* info = static_cast<BYTE*>(ImmLockIMCC(input->hCandInfo));
    if (info) {
      // dwOffset counts bytes from the start of the candidate block, hence the byte pointer.
      const auto* list = reinterpret_cast<const CANDIDATELIST*>(info + reinterpret_cast<CANDIDATEINFO*>(info)->dwOffset[0]);
      bool strokes = false;
      // One candidate with a stroke count is enough to need the column, so the loop stops at the
      // first.
      for (DWORD i = 0; i < list->dwCount && !strokes; ++i) {
        strokes = static_cast<SHORT>(CandListArray(list, kCandValue3)[i]) != 0;
      }
      CUICandPanel* panel = GetCandPanel();
      // The panel has the column if the widest stroke count it measured takes at least one pixel.
      const bool column = panel && panel->GetKakusuWidth() >= 1;
      result = strokes != column ? 1 : 0;
      // An association list shows its group buttons only while unsorted.
      const QuibCandListExt* ext = CandListExt(list);
      if (ext->dwListKind == 4) {
        const auto* groups = static_cast<const CKohoGroupList*>(ext->pKohoGroupList);
        const bool sorted = ext->dwSecondKind != 0;
        // Shown buttons must go once the list is sorted; hidden ones must appear when it is
        // unsorted and has at least two groups. With three groups, unsorted and no buttons shown,
        // the result is 1; with one group it is left as it was.
        if (m_bGroupListShown ? sorted : (groups && groups->GetDataNum() >= 2 && !sorted)) result = 1;
      }
      ImmUnlockIMCC(input->hCandInfo);
    }
  }
  ImmUnlockIMC(context);
  return result;
}

// Keeps the reference and the radical window attached to the list after it moved to x, y. Position
// only: SWP_NOSIZE keeps each companion's size.
void CUICandWnd::moveCompanions(int x, int y) {
  _tagUIEXTRA* block = Block();
  if (!block) return;
  const int w = GetWidth(), h = GetHeight();
  auto place = [&](HWND companion, bool keepForAll) {
    if (!companion || !::IsWindow(companion)) return;
    // In the list of all candidates only the radical window follows.
    if (m_nListKind == CANDKIND_ALL && !keepForAll) return;
    RECT r{};
    ::GetWindowRect(companion, &r);
    const int cx = Width(r), cy = Height(r);
    const bool beside = m_nListKind == CANDKIND_HORZ;
    // A horizontal list has its companion at the right with equal tops; otherwise it goes
    // underneath with the right edges aligned. For a 300 by 200 list at (100, 50) and a companion
    // 120 wide, that is (400, 50) or (280, 250).
    const int nx = beside ? x + w : x + w - cx, ny = beside ? y : y + h;
    ::SetWindowPos(companion, nullptr, nx, ny, cx, cy, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
  };
  place(block->hWndDrm, false);
  place(block->hWndBusyu, true);
}

// Brings the window's layout up to date, finds its place, moves and shows it, and starts polling
// the reference search. Layout comes first because the placement needs the final size. The return
// value is 0 if there is no window, block, context or candidate to show.
int CUICandWnd::Move(_tagUIEXTRA* block, HIMC context, int moved, int update) {
  if (!IsWindow() || !block) return 0;
  m_hContext = context;
  int relayout = 0;
  if (checkResizeStatus(context)) {
    Resize(block, context);
    ControlCaretPosWindow(m_hUIWnd, block, 0);
    // A new layout forces the MoveWindow below even if the corner stays the same.
    relayout = 1;
  } else if (static_cast<DWORD>(IsCandExpandState(context)) != m_dwWndExtra2) {
    ImmEscapeA(GetKeyboardLayout(0), context, 0x83D, reinterpret_cast<LPVOID>(static_cast<LONG_PTR>(IsCandExpandState(context))));
    // Hiding first makes wasVisible false further down, so the window goes through the full show
    // path again in its new layout.
    Hide(block);
    Resize(block, context);
    INPUTCONTEXT* input = ImmLockIMC(context);
    if (input) {
      BYTE* info = static_cast<BYTE*>(ImmLockIMCC(input->hCandInfo));
      if (info) {
        auto* list = reinterpret_cast<CANDIDATELIST*>(info + reinterpret_cast<CANDIDATEINFO*>(info)->dwOffset[0]);
        CandListExt(list)->dwThirdKind = 0;
        ImmUnlockIMCC(input->hCandInfo);
      }
      ImmUnlockIMC(context);
    }
    moved = 1;
    // The repaint is then only requested and not carried out at once by UpdateWindow.
    update = 0;
  }

  INPUTCONTEXT* input = ImmLockIMC(context);
  if (!input) return 0;
  // Read after a possible Resize, so that width and height are the new ones.
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const int w = Width(window), h = Height(window);
  const bool wasVisible = IsWindowVisible() != 0;

  if (input->cfCandForm[0].dwIndex == 0xFFFFFFFFu) {
    ImmUnlockIMC(context);
    // Without a candidate form the window hangs below the composition.
    POINT at{};
    if (!GetCandPosFromCompWnd(block, &at)) return 0;
    // ptCand keeps the place computed from the composition even when a fixed position overrides it
    // on screen.
    block->ptCand = at;
    POINT fixed{};
    if (getCandFixedPos(&fixed)) at = fixed;
    MoveWindow(at.x, at.y, w, h, TRUE);
    m_rcWindow = RECT{at.x, at.y, at.x + w, at.y + h};
    ShowWindow(SW_SHOWNOACTIVATE);
    block->bCandShow = 1;
    InvalidateRect(nullptr, FALSE);
    return 1;
  }

  // Stays 1 if the candidate block is missing, too small or cannot be locked, so such a list is
  // neither moved nor shown.
  int empty = 1;
  if (ImmGetIMCCSize(input->hCandInfo) >= sizeof(CANDIDATEINFO)) {
    if (auto* info = static_cast<BYTE*>(ImmLockIMCC(input->hCandInfo))) {
      const auto* list = reinterpret_cast<const CANDIDATELIST*>(info + reinterpret_cast<CANDIDATEINFO*>(info)->dwOffset[0]);
      empty = list->dwCount == 0;
      ImmUnlockIMCC(input->hCandInfo);
    }
  }
  if (empty) {
    ImmUnlockIMC(context);
    return 0;
  }
  // Once the user has placed the window, no position is computed any more; it is only shown and
  // repainted.
  if (m_bPlacedByUser) {
    ImmUnlockIMC(context);
    ShowWindow(SW_SHOWNOACTIVATE);
    block->bCandShow = 1;
    InvalidateRect(nullptr, FALSE);
    startRefTimer();
    return 1;
  }

  POINT pt{window.left, window.top};
  const bool vertical = block->bVertical != 0;
  POINT fixed{};
  const bool isFixed = getCandFixedPos(&fixed) != 0;
  if (isFixed) {
    pt = fixed;
  } else {
    const CANDIDATEFORM& form = input->cfCandForm[0];
    if (form.dwStyle == CFS_CANDIDATEPOS) {
      pt = form.ptCurrentPos;
    } else if (form.dwStyle == CFS_EXCLUDE) {
      // The list starts at the edge of the excluded area but level with the current position: its
      // left edge for vertical text, its bottom edge for horizontal text.
      pt = vertical ? POINT{form.rcArea.left, form.ptCurrentPos.y} : POINT{form.ptCurrentPos.x, form.rcArea.bottom};
    }
    ::ClientToScreen(input->hWnd, &pt);
  }
  RECT work{};
  GetWorkAreaFromPoint(&work, pt);
  // A fixed position is not moved out of the composition's way; flipping applies to computed ones
  // only.
  if (!isFixed) {
    const int comp = getCompHeight(block, input);
    if (vertical) {
      // For vertical text the list goes to the left of the composition. With the text at x 300 and
      // a width of 200 it starts at 100. With the text at 150 it would start at -50, so on a work
      // area from 0 it flips to the right, past the composition's width.
      int x = pt.x - w, y = pt.y;
      if (x < work.left) {
        x = pt.x + comp;
        if (x + w > work.right) {
          x = 0;
          y -= h;
        }
      }
      // The bottom is corrected before the top, so a window taller than the work area keeps its
      // top visible.
      if (y + h > work.bottom) y = work.bottom - h;
      if (y < work.top) y = work.top;
      pt = POINT{x, y};
    } else {
      int x = pt.x, y = pt.y;
      // With y 1000, height 200 and a work area ending at 1080 the list would end at 1200. Flipped
      // over a composition 20 high it starts at 780.
      if (y + h > work.bottom) {
        // No room below: above the composition.
        y = y - comp - h;
        // No room above either: the list moves left by its own width and rests on the bottom of
        // the work area.
        if (y < work.top) {
          x -= w;
          y = work.bottom - h;
        }
      }
      // The right edge is corrected before the left, so a window wider than the work area keeps
      // its left side visible.
      if (x + w > work.right) x = work.right - w;
      if (x < work.left) x = work.left;
      pt = POINT{x, y};
    }
  }
  ImmUnlockIMC(context);
  AdjustWindowPos(&pt, SIZE{w, h});

  if (pt.x != window.left || pt.y != window.top || relayout) {
    MoveWindow(pt.x, pt.y, w, h, TRUE);
    m_rcWindow = RECT{pt.x, pt.y, pt.x + w, pt.y + h};
    moved = 1;
    moveCompanions(pt.x, pt.y);
    // A window that was hidden gets this call further down instead, after it is shown and
    // bCandShow is set.
    if (wasVisible) ControlCaretPosWindow(m_hUIWnd, block, 0);
  }
  if (!wasVisible) {
    ShowWindow(SW_SHOWNOACTIVATE);
    block->bCandShow = 1;
    ControlCaretPosWindow(m_hUIWnd, block, 0);
  }
  if (!wasVisible || moved) {
    InvalidateRect(nullptr, FALSE);
    // UpdateWindow paints at once instead of waiting for the next WM_PAINT.
    if (update) ::UpdateWindow(m_hWnd);
  }
  startRefTimer();
  return 1;
}

void CUICandWnd::startRefTimer() {
  // m_nRefTimer is nonzero while the timer runs, so repeated calls from Move do not restart it. If
  // SetTimer fails it stays 0 and the next call tries again.
  if (m_nRefTimer || !IsWindow() || !isDrtEnabled()) return;
  // The flag tells of this search: a new run starts without it.
  m_bRefComplete = 0;
  m_nRefTimer = ::SetTimer(m_hWnd, kRefTimer, kRefTimerMs, nullptr);
}

// Serves two timers: one polls the search until its thread ends, the other asks once more whether
// the candidate now has a reference to open.
int CUICandWnd::OnTimer(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnTimer(wParam, lParam);
  _tagUIEXTRA* block = Block();
  // KillTimer does not remove a WM_TIMER already in the queue; the check on the stored id makes
  // such a late message do nothing.
  if (wParam == kRefTimer && m_nRefTimer) {
    CDrmIF* drm = nullptr;
    // If the context or the list cannot be locked these values remain, so polling ends without the
    // search being marked complete.
    int status = DRM_STATUS_OFF;
    bool running = false;
    if (INPUTCONTEXT* input = m_hContext ? ImmLockIMC(m_hContext) : nullptr) {
      if (m_pAccessor->Lock(input)) {
        drm = m_pAccessor->GetDrmIF();
        if (drm) {
          running = drm->IsSearchThreadRunning();
          status = drm->GetSearchStatus();
        }
        m_pAccessor->Unlock();
      }
      ImmUnlockIMC(m_hContext);
    }
    // The timer is left alive and looks again at the next tick.
    if (running) return 1;
    ::KillTimer(m_hWnd, kRefTimer);
    // Clearing the id lets startRefTimer start another run.
    m_nRefTimer = 0;
    if (status == DRM_STATUS_FOUND) {
      m_bRefComplete = 1;
      InvalidateRect(nullptr, FALSE);
      if (block && block->pDrmWnd && block->pDrmWnd->IsWindowVisible()) block->pDrmWnd->InvalidateRect(nullptr, FALSE);
    }
  } else if (wParam == kRefDelayTimer && m_nDelayTimer) {
    ::KillTimer(m_hWnd, kRefDelayTimer);
    // Cleared before CreateHomonymWnd, because decideReference sets the timer again only if the id
    // is 0.
    m_nDelayTimer = 0;
    // A reference with a delay of its own still pending is left to that delay; otherwise it is
    // shown here.
    if (CreateHomonymWnd(nullptr) && block && block->pDrmWnd && !block->pDrmWnd->m_nLongDelayTimer &&
        !block->pDrmWnd->m_nShortDelayTimer) {
      block->pDrmWnd->Show(0);
    }
  }
  return 1;
}

// The list window is only hidden and can be shown again, while its companions are destroyed.
int CUICandWnd::Hide(_tagUIEXTRA* block) {
  if (IsWindow()) {
    ShowWindow(SW_HIDE);
    // This has to come before CloseHomonymWnd, which deletes the reference and clears the pointer
    // tested here.
    if (block && block->pDrmWnd) ImmEscapeA(GetKeyboardLayout(0), m_hContext, 0x820, reinterpret_cast<LPVOID>(95));
  }
  if (!block) return 0;
  block->bCandShow = 0;
  CloseHomonymWnd(block);
  block->bDrmShow = 0;
  CloseBusyuWnd(block);
  if (m_pToolTip) m_pToolTip->Close();
  ControlCaretPosWindow(m_hUIWnd, block, 0);
  return 1;
}

// Ends the window and both companions, and resets the block's handle, position and shown flag.
// Without a block only the window's own parts are released and the result is 0.
int CUICandWnd::Destroy(_tagUIEXTRA* block) {
  HideSpellTool();
  delete m_pToolTip;
  m_pToolTip = nullptr;
  if (IsWindow()) {
    DestroyWindow();
    if (block) block->hWndCand = nullptr;
    // The scroll bar object is deleted only after DestroyWindow, so it still exists while the
    // windows are being torn down.
    delete m_pScrollWnd;
    m_pScrollWnd = nullptr;
  }
  if (!block) return 0;
  block->ptCand = POINT{-1, -1};
  block->bCandShow = 0;
  CloseHomonymWnd(block);
  CloseBusyuWnd(block);
  ControlCaretPosWindow(m_hUIWnd, block, 0);
  return 1;
}

// ---------------------------------------------------------------------------
// Companions.

int CUICandWnd::OpenBusyuWnd(_tagUIEXTRA* block, const CANDIDATELIST* list, int show) {
  // Builds the radical window from the list's sort record and hands it to the block. The result is
  // 1 only for a newly opened window; one that is already open gives 0.
  if (!block || !list || !IsWindow() || !CandListExt(list)->dwShown) return 0;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const int room = CompanionRoom(window, MonitorWork(window), m_nListKind != CANDKIND_HORZ);
  if (!room) return 0;
  if (block->pBusyuWnd) {
    if (block->hWndBusyu && ::IsWindow(block->hWndBusyu)) return 0;
    // The object is still there but its window is gone, so the remains are released before a new
    // one is made.
    CloseBusyuWnd(block);
  }
  const auto* record = static_cast<const BYTE*>(CandListExt(list)->pWord);
  if (!record) return 0;
  // The sort record: the current radical and its tab (plus 1) at bytes 2
  // and 4, the radical flags behind the pointer at byte 8.
  SHORT current = 0, tab = 0;
  BYTE* flags = nullptr;
  // memcpy reads the fields without assuming that the record is aligned for SHORT or for a
  // pointer.
  std::memcpy(&current, record + 2, sizeof current);
  std::memcpy(&tab, record + 4, sizeof tab);
  std::memcpy(&flags, record + 8, sizeof flags);
  if (!flags) return 0;
  auto* radical = new CBusyuWnd;
  radical->Init();
  radical->Create(m_hInst, m_hWnd, "QUIB20BusyuWnd", 0x88800000, nullptr, 0, 0);
  radical->SetVertical(m_nListKind != CANDKIND_HORZ);
  // Room on both sides, reported as 2, is what permits the window to change sides.
  radical->m_bMaySwitchSides = room == 2;
  radical->SetBusyuInfo(flags, kBusyuDataLength, 0);
  radical->SetCurrent(current, tab, 0);
  radical->MaximizeWindow(CUICandWnd::GetBusyuWndExpandState(m_hContext));
  if (show && radical->IsWindow()) radical->ShowWindow(SW_SHOWNOACTIVATE);
  // From here the block owns the object, and CloseBusyuWnd deletes it.
  block->pBusyuWnd = radical;
  block->hWndBusyu = radical->m_hWnd;
  return 1;
}

int CUICandWnd::CloseBusyuWnd(_tagUIEXTRA* block) {
  if (!block) return 0;
  // The window is destroyed before its object is deleted, so messages sent during destruction
  // still find the object. Clearing both fields makes a second call harmless.
  if (block->hWndBusyu && ::IsWindow(block->hWndBusyu)) ::DestroyWindow(block->hWndBusyu);
  delete block->pBusyuWnd;
  block->pBusyuWnd = nullptr;
  block->hWndBusyu = nullptr;
  return 1;
}

int CUICandWnd::CloseHomonymWnd(_tagUIEXTRA* block) {
  if (!block) return 0;
  if (block->hWndDrm && ::IsWindow(block->hWndDrm)) ::DestroyWindow(block->hWndDrm);
  delete block->pDrmWnd;
  block->pDrmWnd = nullptr;
  block->hWndDrm = nullptr;
  POINT cursor{};
  if (IsWindow() && ::GetCursorPos(&cursor)) {
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    // Remembers the cursor if it is over the list, so that OnSetCursor does not reopen the
    // reference until the mouse really moves.
    if (::PtInRect(&window, cursor)) m_ptCursor = cursor;
  }
  return 1;
}

// Opens the reference for the selected candidate at once, without the delays that decideReference
// respects. A negative textMaximise means that the text size follows the radical window's expand
// state.
int CUICandWnd::OpenHomonymWnd(_tagUIEXTRA* block, const CANDIDATELIST* list, int maximise, const POINT* point,
                               int textMaximise) {
  if (!block || !list || !list->dwCount || !IsWindow() || !UISetting(kSettingUsageExamples)) return 0;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const int room = CompanionRoom(window, MonitorWork(window), m_nListKind == CANDKIND_VERT);
  if (!room) return 0;
  if (g_bForceOpenDrm) point = nullptr;
  // A selection outside the list falls back to the first candidate; dwCount is known to be at
  // least 1.
  const DWORD s = list->dwSelection < list->dwCount ? list->dwSelection : 0;
  const bool ids = static_cast<SHORT>(CandListArray(list, kCandValue1)[s]) != 0 ||
                   static_cast<SHORT>(CandListArray(list, kCandValue2)[s]) != 0;
  const auto* comments = static_cast<const std::vector<CYoureiComment*>*>(CandListExt(list)->pGroupData);
  const bool usage = comments && !comments->empty();
  // A flagged candidate with neither usage examples nor ids has only the search to offer, so
  // nothing opens until the search is complete.
  if (!usage && !ids && CandListArray(list, kCandBit24)[s] != 0 && !m_bRefComplete) return 0;
  CBusyuWnd* radical = block->pBusyuWnd && block->hWndBusyu && ::IsWindow(block->hWndBusyu) ? block->pBusyuWnd : nullptr;
  const bool radicalShown = radical && radical->IsWindowVisible();
  if (block->pDrmWnd && block->hWndDrm && ::IsWindow(block->hWndDrm)) {
    if (block->pDrmWnd->IsWindowVisible()) return 1;
  }
  // Reached with a hidden, dead or absent reference; the old object must be released before
  // makeReference overwrites the pointer.
  CloseHomonymWnd(block);
  const bool association = CandListExt(list)->dwListKind == 4;
  CUIDrmWnd* reference = makeReference(block, static_cast<int>(s), list);
  if (association && point) {
    // Placed where the user asked, it may lie across the list.
    reference->SpecifyWindowPos(m_hUIWnd, *point);
    reference->m_bFlipOrientation = 1;
  }
  reference->SetTextMaximize(textMaximise >= 0 ? textMaximise : GetBusyuWndExpandState(m_hContext), 0);
  if (!reference->IsWindow()) return 0;
  if (!reference->UICmnt_CheckData()) {
    // A window without data is not shown; once the search is over it is told so.
    CDrmIF* drm = isDrtEnabled() ? static_cast<CDrmIF*>(CandListExt(list)->pDrmIF) : nullptr;
    if (drm && !drm->IsSearchThreadRunning()) reference->NotifyUpdate(0);
    // The window stays in the block unshown; a later CloseHomonymWnd releases it.
    return 0;
  }
  reference->MaximizeWindow(maximise);
  reference->ShowWindow(SW_SHOWNOACTIVATE);
  block->bDrmShow = 1;
  if (radicalShown) {
    // The radical window comes back on top of the new one, as the user left it.
    const int tab = radical->GetCurrentTab();
    // Tab and rectangle are read before CloseBusyuWnd deletes the object they come from.
    RECT place{};
    ::GetWindowRect(block->hWndBusyu, &place);
    CloseBusyuWnd(block);
    // Reopened with show 0, so that tab and place are restored before the window becomes visible.
    if (OpenBusyuWnd(block, list, 0) && block->pBusyuWnd) {
      block->pBusyuWnd->SetCurrentTab(tab);
      block->pBusyuWnd->MoveWindow(place.left, place.top, Width(place), Height(place), TRUE);
      block->pBusyuWnd->ShowWindow(SW_SHOWNOACTIVATE);
    }
  }
  return 1;
}

// Creates the reference window hidden and stores it in the block, which owns it from then on. An
// earlier one must be closed first, or its pointer is lost. The object is returned even if no
// window could be created, so callers test IsWindow.
CUIDrmWnd* CUICandWnd::makeReference(_tagUIEXTRA* block, int index, const CANDIDATELIST* list) {
  auto* reference = new CUIDrmWnd;
  reference->SetCandAccessor(m_pAccessor);
  reference->SetCandWnd(m_hWnd);
  reference->m_bVertical = m_nListKind == CANDKIND_VERT;
  reference->Create(m_hInst, m_hWnd, cszUICommentClassName, 0x88800000, nullptr, 0, 0);
  block->pDrmWnd = reference;
  block->hWndDrm = reference->m_hWnd;
  // An index outside the list gives a reference without a current candidate.
  if (list && index >= 0 && static_cast<DWORD>(index) < list->dwCount) {
    const SHORT id = static_cast<SHORT>(CandListArray(list, kCandValue1)[index]);
    const SHORT sub = static_cast<SHORT>(CandListArray(list, kCandValue2)[index]);
    reference->SetCurrentID(id, sub, CandListArray(list, kCandBit24)[index] != 0 ? 1 : 0);
    reference->UpdateHomonym(static_cast<const std::vector<CYoureiComment*>*>(CandListExt(list)->pGroupData), 0);
  }
  return reference;
}

// Holds the context and the accessor locked around decideReference, so that its many returns need
// no unlocking. A null point means that the request does not come from the mouse.
int CUICandWnd::CreateHomonymWnd(const POINT* point) {
  _tagUIEXTRA* block = Block();
  if (!block || m_nListKind == CANDKIND_ALL || !UISetting(kSettingUsageExamples)) return 0;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  if (!CompanionRoom(window, MonitorWork(window), m_nListKind == CANDKIND_VERT)) return 0;
  if (g_bForceOpenDrm) point = nullptr;
  INPUTCONTEXT* input = ImmLockIMC(m_hContext);
  if (!input) return 0;
  if (!m_pAccessor->Lock(input)) {
    ImmUnlockIMC(m_hContext);
    return 0;
  }
  const int result = decideReference(block, point);
  m_pAccessor->Unlock();
  ImmUnlockIMC(m_hContext);
  return result;
}

// Decides for the candidate under the point, or else the selected one, whether the reference is
// updated, rebuilt, opened or closed. A result of 1 means that a reference exists; showing it is
// often left to the caller. The accessor must be locked.
int CUICandWnd::decideReference(_tagUIEXTRA* block, const POINT* point) {
  const CANDIDATELIST* list = m_pAccessor->GetList();
  const int count = m_pAccessor->GetCount();
  if (!list || count <= 0) return 0;
  const int selection = m_pAccessor->GetSelectIndex();
  int index = selection;
  if (point) {
    const int row = GetListNoFromPt(*point);
    // Rows count from 1 and 0 is none. With a page starting at index 9, row 3 is candidate 11.
    const int under = row > 0 ? m_pAccessor->GetPageStartIndex() + row - 1 : -1;
    // A point over no candidate counts as none.
    if (under >= 0 && under < count) {
      index = under;
    } else {
      point = nullptr;
    }
  }
  if (index < 0 || index >= count) return 0;
  const SHORT id = static_cast<SHORT>(m_pAccessor->GetYoureiID(index));
  const SHORT sub = static_cast<SHORT>(m_pAccessor->GetYoureiSubID(index));
  const bool ids = id != 0 || sub != 0;
  const bool substitute = m_pAccessor->IsSubstitute(index);
  CDrmIF* drm = isDrtEnabled() ? m_pAccessor->GetDrmIF() : nullptr;
  const CDrmSearchResult* found = drm ? drm->GetSearchResult(static_cast<unsigned>(index)) : nullptr;
  const bool hasResult = found && !found->IsEmpty();
  const auto* comments = static_cast<const std::vector<CYoureiComment*>*>(CandListExt(list)->pGroupData);
  const bool usage = comments && !comments->empty();
  const bool association = CandListExt(list)->dwListKind == 4;

  CUIDrmWnd* reference = block->pDrmWnd && block->hWndDrm && ::IsWindow(block->hWndDrm) ? block->pDrmWnd : nullptr;
  const bool visible = reference && reference->IsWindowVisible();
  // A candidate with something to show under the mouse may open the window
  // anew once the old one is gone or hidden.
  if (point && (ids || hasResult) && !visible) block->bDrmShow = 0;

  // A reference in dictionary mode, or for a list that is not an association, is kept and told the
  // new selection. An association without usage examples closes it, and one with them rebuilds it
  // below.
  if ((visible && reference->IsDrmMode()) || !association) {
    // The last handled selection is compared so that mouse moves over an unchanged list do not
    // reload the reference.
    if (reference && selection != m_nLastDrmSel && selection >= 0 && selection < count) {
      g_bForceOpenDrm = 0;
      reference->SetCurrentID(static_cast<SHORT>(m_pAccessor->GetYoureiID(selection)),
                              static_cast<SHORT>(m_pAccessor->GetYoureiSubID(selection)),
                              m_pAccessor->IsSubstitute(selection) ? 1 : 0);
      if (association) reference->UpdateHomonym(comments, 0);
      reference->NotifyUpdate(point ? 1 : 0);
      if (reference->m_nLongDelayTimer || reference->m_nShortDelayTimer) reference->Show(0);
    }
  } else if (!usage) {
    closeReference(block);
    reference = nullptr;
  } else {
    const bool radicalSorted = m_pAccessor->GetSortState() == 4;
    const int tab = block->pBusyuWnd && block->hWndBusyu && ::IsWindow(block->hWndBusyu)
                        ? block->pBusyuWnd->GetCurrentTab()
                        : -1;
    const bool tabChanged = tab != m_nLastBusyuTab;
    m_nLastBusyuTab = tab;
    // Under the radical sort another tab can put a different candidate at index 0, so an unchanged
    // selection of 0 still counts as new when the tab changed.
    if (selection != m_nLastDrmSel || (selection == 0 && radicalSorted && tabChanged)) {
      // The explanation of the new selection replaces the old one where the
      // user had put it, in the same text size.
      const int textMaximise = reference ? reference->IsTextMaximize() : -1;
      POINT corner{};
      const bool placed = reference && reference->m_bUserMoved;
      // The corner is copied now because CloseHomonymWnd deletes the reference.
      if (placed) corner = reference->m_ptFixed;
      // Recorded here because this path returns before the common assignment below.
      m_nLastDrmSel = selection;
      CloseHomonymWnd(block);
      OpenHomonymWnd(block, list, 1, placed ? &corner : nullptr, textMaximise);
      if (textMaximise >= 0 && block->pDrmWnd) block->pDrmWnd->SetTextMaximize(textMaximise, 1);
      return 1;
    }
  }
  m_nLastDrmSel = selection;

  // visible was taken before the branches above, which may have closed the reference, so the
  // pointer is tested as well.
  if (visible && reference) {
    if (reference->m_hCandWnd == m_hWnd || !reference->m_hCandWnd) {
      // A new sort order, or another radical or tab within the radical sort, makes the displayed
      // reference outdated, so it is reloaded in place.
      if (m_pAccessor->GetSortState() != reference->m_nSortState ||
          (reference->m_nSortState == 4 && radicalSortKey() != reference->m_nRadicalSortKey)) {
        reference->SetCurrentID(id, sub, substitute ? 1 : 0);
        reference->UpdateHomonym(nullptr, 0);
        reference->NotifyUpdate(point ? 1 : 0);
      }
      if (!point) reference->InvalidateRect(nullptr, FALSE);
      return 1;
    }
    // The visible reference belongs to another list window and is replaced rather than reused.
    closeReference(block);
    reference = nullptr;
  }

  bool open = false;
  if (point || UISetting(kSettingReferenceAutoOpen)) {
    const bool worth = substitute || usage;
    const bool pending = reference && (reference->m_nLongDelayTimer || reference->m_nShortDelayTimer);
    // Without the mouse the candidate needs ids and something worth showing. With the mouse a
    // pending reference can stand in for the ids, but only while none is marked as shown.
    if (!point) {
      open = ids && worth;
    } else if (!block->bDrmShow) {
      open = worth && (ids || pending);
    }
  }
  // A dictionary entry of the candidate always opens it.
  if (hasResult) open = true;

  if (!open) {
    // No result at all while the thread runs means not searched yet; an empty result means
    // searched without success, and then the reference is closed.
    if (drm && !found && drm->IsSearchThreadRunning()) {
      // The search has not reached the candidate yet: look again shortly.
      if (!m_nDelayTimer) m_nDelayTimer = ::SetTimer(m_hWnd, kRefDelayTimer, kRefTimerMs, nullptr);
    } else {
      closeReference(block);
    }
    return 0;
  }
  // A reference still waiting for its delay is redirected to the new candidate instead of being
  // created again.
  if (reference && (reference->m_nLongDelayTimer || reference->m_nShortDelayTimer)) {
    if (ids) reference->SetCurrentID(id, sub, substitute ? 1 : 0);
    if (point && ids && reference->m_nLongDelayTimer) reference->Show(1);
    return 1;
  }
  if (!block->bDrmShow || (point && id != 0 && sub != 0)) {
    closeReference(block);
    CUIDrmWnd* made = makeReference(block, index, list);
    made->m_bAssociate = association ? 1 : 0;
    // The window is made but not shown; OnTimer and OnSetCursor call Show afterwards.
    return made->IsWindow() ? 1 : 0;
  }
  closeReference(block);
  return 0;
}

// Unlike CloseHomonymWnd this also sends the escape, which needs pDrmWnd still set. The block must
// not be null.
int CUICandWnd::closeReference(_tagUIEXTRA* block) {
  if (block->pDrmWnd) ImmEscapeA(GetKeyboardLayout(0), m_hContext, 0x820, reinterpret_cast<LPVOID>(95));
  return CloseHomonymWnd(block);
}

// Packs the radical and the tab of the sort record into one value, so that a change of either
// shows in a single comparison. Radical 5 and tab field 3 give 0x00030005; no sort data gives 0.
DWORD CUICandWnd::radicalSortKey() {
  const auto* sort = static_cast<const BYTE*>(m_pAccessor->GetBusyuSortData());
  if (!sort) return 0;
  WORD low = 0, high = 0;
  std::memcpy(&low, sort + 2, 2);
  std::memcpy(&high, sort + 4, 2);
  return static_cast<DWORD>(low) | static_cast<DWORD>(high) << 16;
}

int CUICandWnd::GetListNoFromPt(const POINT& point) {
  CUICandPanel* panel = GetCandPanel();
  if (!panel || !IsWindow()) return 0;
  POINT p = point;
  ::ScreenToClient(m_hWnd, &p);
  // The panel answers -1 for no candidate, so adding 1 yields 0 for none and rows from 1. The
  // point comes in screen coordinates and is converted in a copy.
  return panel->GetCandItemIndexFromPt(p) + 1;
}

int CUICandWnd::OnSetCursor(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnSetCursor(wParam, lParam);
  buttonCand(WM_SETCURSOR, wParam, lParam);
  // The high word of WM_SETCURSOR's lParam is the mouse message that caused it.
  const UINT mouse = HIWORD(lParam);
  // A click closes the reference instead of opening one.
  if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN) {
    QuitHomonymWnd(m_hWnd);
    return 1;
  }
  if (mouse != WM_MOUSEMOVE) return 1;
  POINT p{};
  ::GetCursorPos(&p);
  if (m_ptCursor.x == static_cast<LONG>(0x80000000)) {
    // The first point only tells where the mouse is.
    m_ptCursor = p;
    return 1;
  }
  // The mouse back where a reference window was closed does not reopen it.
  if (p.x == m_ptCursor.x && p.y == m_ptCursor.y) return 1;
  // Stored before the call below, so the same position is not handled twice.
  m_ptCursor = p;
  if (CreateHomonymWnd(&p)) {
    _tagUIEXTRA* block = Block();
    if (block && block->pDrmWnd && !block->pDrmWnd->m_nLongDelayTimer && !block->pDrmWnd->m_nShortDelayTimer) block->pDrmWnd->Show(1);
  }
  return 1;
}

// Moves the window to a rectangle in screen coordinates, size included, after its corner has been
// adjusted.
int CUICandWnd::moveCandPosition(const RECT& rect) {
  if (!IsWindow()) return 0;
  POINT corner{rect.left, rect.top};
  const int w = Width(rect), h = Height(rect);
  AdjustWindowPos2(&corner, SIZE{w, h}, 3 * m_nHeaderHeight, m_nHeaderHeight, w);
  MoveWindow(corner.x, corner.y, w, h, TRUE);
  m_rcWindow = RECT{corner.x, corner.y, corner.x + w, corner.y + h};
  InvalidateRect(nullptr, FALSE);
  _tagUIEXTRA* block = Block();
  ControlCaretPosWindow(m_hUIWnd, block, 0);
  // The companions follow the adjusted corner and not the requested one, otherwise they would come
  // apart from the list.
  moveCompanions(corner.x, corner.y);
  return 1;
}
