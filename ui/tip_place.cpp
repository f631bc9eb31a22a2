#include "ui/tip_place.h"

#include <string>

#include "platform/imm.h"
#include "platform/windows.h"
#include "ui/ime_ui_wnd.h"
#include "ui/info_tip.h"
#include "ui/info_tips.h"
#include "ui/navi_link.h"
#include "ui/spell_tool_tip.h"
#include "ui/ui_cand_wnd.h"
#include "ui/ui_services.h"
#include "ui/ui_draw.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "ui/ui_window_stand_ins.h"

namespace {

bool Overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The window's rectangle while it is shown, else an empty one.
RECT ShownRect(HWND window) {
  RECT r{};
  if (window && IsWindow(window) && IsWindowVisible(window)) GetWindowRect(window, &r);
  return r;
}

// A rectangle of w x h at (x, y), brought back on screen.
RECT OnScreen(LONG x, LONG y, LONG w, LONG h) {
  POINT p{x, y};
  AdjustWindowPos(&p, SIZE{w, h});
  return RECT{p.x, p.y, p.x + w, p.y + h};
}

// "推測変換候補の入力位置強制表示": 0 no, 1 yes, 2 compatibility.
constexpr size_t kSettingTipAtInput = 424;

// The block has a composition window of its own: its first line's window
// or the default composition window lives.
bool HasCompositionWindow(const _tagUIEXTRA* block) {
  if (!block) return false;
  const HWND line = block->aCompLine[0].hWnd;
  return (line && IsWindow(line)) || (block->hWndDefComp && IsWindow(block->hWndDefComp));
}

POINT CaretCorner(const RECT& c, bool vertical, int other) {
  if (vertical) return POINT{other ? c.right : c.left, c.top};
  return POINT{c.left, other ? c.top : c.bottom};
}

}  // namespace

int RepCandPos(POINT* out, HWND uiWindow, _tagUIEXTRA* block, const RECT* wanted, int toLeft) {
  const RECT cand = block ? ShownRect(block->hWndCand) : RECT{};
  const RECT drm = block ? ShownRect(block->hWndDrm) : RECT{};
  RECT r = *wanted;
  const bool onCand = !Empty(cand) && Overlaps(r, cand);
  const bool onDrm = !Empty(drm) && Overlaps(r, drm);
  if (!onCand && !onDrm) {
    *out = POINT{toLeft ? r.right : r.left, r.top};
    return 1;
  }
  const LONG w = r.right - r.left, h = r.bottom - r.top;
  POINT p{};
  int fromWindow = 0;
  const bool caret = CalcCaretTipPos(uiWindow, 0, 0, &p, &fromWindow) != 0;
  if (!caret) toLeft = 0;
  r = toLeft ? RECT{p.x - w, p.y, p.x, p.y + h} : RECT{p.x, p.y, p.x + w, p.y + h};
  if (!fromWindow) {
    RECT primary{};
    GetWorkArea2(&primary);
    if (toLeft && r.left < primary.left) {
      CalcCaretTipPos(uiWindow, 1, 0, &p, &fromWindow);
      r = RECT{p.x, p.y, p.x + w, p.y + h};
    } else if (!toLeft && r.bottom > primary.bottom) {
      CalcCaretTipPos(uiWindow, 1, 0, &p, &fromWindow);
      r = RECT{p.x, p.y - h, p.x + w, p.y};
    }
  }
  r = OnScreen(r.left, r.top, w, h);
  RECT screen{};
  GetWorkArea(&screen);
  bool moved = false;
  if (!Empty(cand) && Overlaps(r, cand)) {
    moved = true;
    if (toLeft) {
      r = OnScreen(cand.left - w, cand.top, w, h);
      if (Overlaps(r, cand)) r = OnScreen(cand.left, screen.top < cand.top - h ? cand.top - h : cand.bottom, w, h);
    } else {
      r = OnScreen(cand.left, cand.bottom, w, h);
      if (Overlaps(r, cand)) {
        r = OnScreen(cand.right + w > screen.right ? cand.left - w : cand.right, cand.bottom - h, w, h);
      }
    }
  }
  if (!Empty(drm) && Overlaps(r, drm)) {
    RECT both = drm;
    if (!Empty(cand)) {
      both = RECT{cand.left < drm.left ? cand.left : drm.left, cand.top < drm.top ? cand.top : drm.top,
                  cand.right > drm.right ? cand.right : drm.right, cand.bottom > drm.bottom ? cand.bottom : drm.bottom};
    }
    if (toLeft) {
      r = OnScreen(both.left - w, moved ? r.top : both.top, w, h);
      if (Overlaps(r, both)) r = OnScreen(both.left, screen.top < both.top - h ? both.top - h : both.bottom, w, h);
    } else {
      r = OnScreen(moved ? r.left : both.left, both.bottom, w, h);
      if (Overlaps(r, both)) {
        r = OnScreen(both.right + w > screen.right ? both.left - w : both.right, both.bottom - h, w, h);
      }
    }
  }
  *out = POINT{toLeft ? r.right : r.left, r.top};
  return 1;
}

int GetInfoTipDispPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context, POINT* out, int other) {
  LPINPUTCONTEXT input = context ? ImmLockIMC(context) : nullptr;
  const bool vertical = input && input->lfFont.A.lfEscapement == 2700;
  const DWORD setting = UISetting(kSettingTipAtInput);
  const bool composition = HasCompositionWindow(block);
  int found = 0;
  RECT caret{};
  if (composition && input && GetCaretTipPos(block, input, out, other)) {
    found = 1;
  } else if (setting == 0 && GetCaretRect(uiWindow, &caret)) {
    *out = CaretCorner(caret, vertical, other);
    found = 1;
  } else {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (setting != 2 && QbGetGUIThreadInfo(GetWindowThreadProcessId(uiWindow, nullptr), &thread) &&
        thread.hwndCaret && !IsRectEmpty(&thread.rcCaret)) {
      POINT corner = CaretCorner(thread.rcCaret, vertical, other);
      ClientToScreen(thread.hwndCaret, &corner);
      *out = corner;
      found = 1;
    } else if (!composition && setting == 1 && input && GetCaretTipPos(block, input, out, other)) {
      found = 1;
    }
  }
  if (!found && input) {
    RECT window{};
    GetWindowRect(input->hWnd, &window);
    *out = POINT{window.left, window.bottom};
  }
  if (input) ImmUnlockIMC(context);
  return found;
}

int CandWindowPosChanged(HWND uiWindow, _tagUIEXTRA* block) {
  if (!uiWindow) return 0;
  if (!block) block = UIExtraOf(uiWindow);
  HIMC context = block ? block->hIMC : nullptr;
  if (LPINPUTCONTEXT input = context ? ImmLockIMC(context) : nullptr) {
    (void)input;
    UpdateInfoTipPos(uiWindow, block, context, 0);
    ImmUnlockIMC(context);
  }
  ControlCaretPosWindow(uiWindow, block, 0);
  return 0;
}

namespace {

bool VisibleWindow(HWND window) { return window && IsWindow(window) && IsWindowVisible(window); }

bool CandidatesVisible(_tagUIEXTRA* block) {
  return block->pCandWnd && block->pCandWnd->IsWindow() && block->pCandWnd->IsWindowVisible();
}

// A spelling tip other than the one placed, counted while its window shows.
bool OtherSpellTip(CSpellToolTip* other, CSpellToolTip* placed, RECT* rect) {
  return other && other != placed && VisibleWindow(other->m_hWnd) && other->GetTipRect(rect);
}

}  // namespace

void RePosToolTipHorz(CSpellToolTip* tip, _tagUIEXTRA* block, RECT& rect) {
  RECT screen{};
  GetWorkArea(&screen);
  const LONG top = rect.top;
  const LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
  bool right = true;
  // Each obstacle is passed at most once per direction: the walk ends.
  for (int step = 0; step < 16; ++step) {
    RECT hit{};
    bool found = false, info = false;
    RECT r{};
    if (block->hWndCaretTip && IsWindow(block->hWndCaretTip) && GetWindowRect(block->hWndCaretTip, &r) &&
        Overlaps(r, rect)) {
      hit = r;
      found = true;
    } else if (g_pInfoTip && g_pInfoTip->GetTipRect(&r) && !Empty(r) && Overlaps(r, rect)) {
      hit = r;
      found = info = true;
    } else if (block->pCandWnd && block->pCandWnd->GetSpellTooltipRect(&r) && Overlaps(r, rect)) {
      hit = r;
      found = true;
    } else if (VisibleWindow(block->hWndCand) &&
               ((OtherSpellTip(g_pExplainTip, tip, &r) && Overlaps(r, rect)) ||
                (OtherSpellTip(g_pAssociateInfoTip, tip, &r) && Overlaps(r, rect)))) {
      hit = r;
      found = true;
    }
    if (found) {
      const LONG y = info ? hit.top : top;
      rect = right ? RECT{hit.right + 1, y, hit.right + 1 + w, y + h} : RECT{hit.left - 1 - w, y, hit.left - 1, y + h};
      continue;
    }
    if (rect.right <= screen.right || !right) return;
    rect = RECT{screen.right - w, top, screen.right, top + h};
    right = false;
  }
}

void RePosToolTipVert(CSpellToolTip* tip, _tagUIEXTRA* block, RECT& rect) {
  if (block->pCandWnd && CandidatesVisible(block)) return;
  RECT screen{};
  GetWorkArea(&screen);
  const LONG left = rect.left;
  const LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
  bool down = true;
  for (int step = 0; step < 8; ++step) {
    RECT r{};
    const bool found = (OtherSpellTip(g_pExplainTip, tip, &r) && Overlaps(r, rect)) ||
                       (OtherSpellTip(g_pAssociateInfoTip, tip, &r) && Overlaps(r, rect));
    if (found) {
      rect = down ? RECT{left, r.bottom + 1, left + w, r.bottom + 1 + h} : RECT{left, r.top - 1 - h, left + w, r.top - 1};
      continue;
    }
    if (rect.bottom <= screen.bottom || !down) return;
    rect = RECT{left, screen.bottom - h, left + w, screen.bottom};
    down = false;
  }
}

int RePosToolTip(CSpellToolTip* tip, _tagUIEXTRA* block, POINT* out) {
  if (!tip || !block) return 0;
  RECT r{};
  if (!tip->GetTipDisplayRect(&r, 0)) return 0;
  if (block->pCandWnd && CandidatesVisible(block)) {
    RECT cand{};
    GetWindowRect(block->pCandWnd->m_hWnd, &cand);
    OffsetRect(&r, cand.left - r.left, cand.top - r.top);
  }
  RePosToolTipHorz(tip, block, r);
  RePosToolTipVert(tip, block, r);
  const POINT corner{r.left, r.top};
  if (tip->IsSamePoint(corner)) return 0;
  if (out) *out = corner;
  return 1;
}
