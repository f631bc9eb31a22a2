/*
 * Keeps one explanation window per UI block, from creation to removal. Opening fills the window,
 * sizes it and only then places it, since the place depends on the size. The bExplainShow flag
 * outlives the window: ShowExplainWindow reads it to decide on reopening, hiding leaves it at 1
 * and destroying sets it to 0. Placement goes next to a visible information tip, otherwise to the
 * tip's own position, moved off the candidate window.
 */
#include "ui/ui_expln_services.h"

// Before the platform's headers, whose own wide-string calls would make
// those <string> uses ambiguous (the tips' headers bring it in).
#include <string>

#include "platform/core/module_instance.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "ui/info_tip.h"
#include "ui/info_tips.h"
#include "ui/locked_context.h"
#include "ui/tip_place.h"
#include "ui/ui_expln_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "ui/ui_wnd.h"

namespace {

bool Visible(HWND window) { return window && IsWindow(window) && IsWindowVisible(window); }

// After a failed Create the object stays in the block without a window, so a non-null pointer
// alone does not count as live.
bool ExplainLive(const _tagUIEXTRA* block) { return block->pExplainWnd && block->pExplainWnd->IsWindow(); }

void Remove(_tagUIEXTRA* block) {
  delete block->pExplainWnd;
  block->pExplainWnd = nullptr;
  block->hWndExplain = nullptr;
}

}  // namespace

void OpenExplainWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context, _tagQUIBINFO* info) {
  if (!block || !info) return;
  if (!block->pExplainWnd) block->pExplainWnd = new CUIExplnWnd;
  CUIExplnWnd* window = block->pExplainWnd;
  if (!window->IsWindow()) {
    window->initAttribute();
    HWND owner = Visible(block->hWndCand) ? block->hWndCand : uiWindow;
    window->Create(hInst, uiWindow, owner, kPopupWindowStyle, block->bVertical);
  }
  block->hWndExplain = window->m_hWnd;
  // A failed Create ends here with bExplainShow untouched; the next call finds the object and
  // tries again.
  if (!window->IsWindow()) return;
  window->SetDataFromExplainView(info->pExplainView);
  window->ReSizeWindowMax();
  UpdateExplainWindowPos(uiWindow, block, context);
  block->bExplainShow = 1;
  window->ShowWindow(SW_SHOWNOACTIVATE);
}

void ShowExplainWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context) {
  // A live window is left as it is; new contents reach it only through OpenExplainWindow.
  if (!block || !block->bExplainShow || ExplainLive(block)) return;
  LockedContext locked(context);
  if (locked.info && locked.info->bHasExplain && locked.info->bExplainWnd) {
    OpenExplainWindow(uiWindow, block, context, locked.info);
  }
}

void HideExplainWindow(_tagUIEXTRA* block) {
  if (!block) return;
  Remove(block);
  block->bExplainShow = 1;
}

void DestroyExplainWindow(_tagUIEXTRA* block) {
  if (!block) return;
  Remove(block);
  block->bExplainShow = 0;
}

void UpdateExplainWindowPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context) {
  if (!block) block = UIExtraOf(uiWindow);
  if (!block || !ExplainLive(block)) return;
  if (!context) context = reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext));
  RECT r{};
  block->pExplainWnd->GetWindowRect(&r);
  POINT at{};
  GetExplainWindowDispPos(&at, uiWindow, block, context, SIZE{r.right - r.left, r.bottom - r.top});
  block->pExplainWnd->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void GetExplainWindowDispPos(POINT* point, HWND uiWindow, _tagUIEXTRA* block, HIMC context, SIZE size) {
  if (!point || !block) return;
  const bool vertical = block->bVertical != 0;
  RECT tip{};
  if (g_pInfoTip && Visible(g_pInfoTip->m_hWnd) && g_pInfoTip->GetTipRect(&tip)) {
    RECT work{};
    GetWorkAreaFromPoint(&work, POINT{tip.left, tip.top});
    if (vertical) {
      // Under the tip, right edges in line; above it when only there is room.
      point->x = tip.right - size.cx;
      point->y = tip.bottom;
      if (tip.bottom + size.cy > work.bottom && tip.top - work.top > work.bottom - tip.bottom) {
        point->y = tip.top - size.cy;
      }
    } else {
      // Right of the tip, tops in line; left of it when only there is room.
      point->x = tip.right;
      point->y = tip.top;
      // With a work area of 0 to 1024, a tip from 700 to 900 and a width of 250, 1150 passes the
      // edge and 700 beats 124, so x becomes 450. When neither side fits, the roomier one is
      // taken.
      if (tip.right + size.cx > work.right && tip.left - work.left > work.right - tip.right) {
        point->x = tip.left - size.cx;
      }
    }
    return;
  }
  POINT at{};
  GetInfoTipDispPos(uiWindow, block, context, &at, 0);
  // The tip position is taken as the right edge here, as vertical text grows leftwards.
  if (vertical) at.x -= size.cx;
  RECT wanted{at.x, at.y, at.x + size.cx, at.y + size.cy};
  RECT cand{}, overlap{};
  // Rectangles that merely touch do not intersect, so the moved window may sit flush against the
  // candidates.
  if (Visible(block->hWndCand) && GetWindowRect(block->hWndCand, &cand) && IntersectRect(&overlap, &wanted, &cand)) {
    if (vertical) {
      at.x = cand.left - size.cx;
    } else {
      at.y = cand.bottom;
    }
  }
  *point = at;
}
