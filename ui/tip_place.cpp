/*
 * Finds places for the small windows around the caret and moves them off each other. It works on
 * screen rectangles: a tip that overlaps an obstacle is shifted to that obstacle's edge, and the
 * other side is tried when the work area ends. CandWindowPosChanged runs the whole chain: the
 * information tip is updated, then ControlCaretPosWindow moves the caret tip, and last
 * RePosToolTip moves the two spelling tips. Later stages read the positions that earlier ones
 * left, so the order matters.
 */
#include "ui/tip_place.h"

#include <string>

#include "platform/imm.h"
#include "platform/windows.h"
#include "ui/ime_ui_wnd.h"
#include "ui/info_tip.h"
#include "ui/info_tips.h"
#include "ui/conjecture_tip.h"
#include "ui/navi_link.h"
#include "ui/spell_tool_tip.h"
#include "ui/subst_learn_tip.h"
#include "ui/ui_cand_wnd.h"
#include "shell/ui_services.h"
#include "ui/ui_draw.h"
#include "ui/ui_expln_services.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "ui/ui_window_services.h"
#include "ui/ui_settings.h"

namespace {

// Edges that merely touch do not count: a tip whose top is 300 is clear of a window whose bottom
// is 300.
bool Overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Overlaps can be true for a rectangle without area that lies inside another, so hidden windows
// have to be sorted out with this test first.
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

POINT CaretCorner(const RECT& c, bool vertical, int other) {
  if (vertical) return POINT{other ? c.right : c.left, c.top};
  return POINT{c.left, other ? c.top : c.bottom};
}

}  // namespace

// Tries places in turn: the wanted one, one beside the caret, then one beside whichever window is
// still covered. Without a block both windows count as hidden and the wanted corner is returned
// unchanged.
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
    // The second call asks for the caret's other point. A tip that would cross the left edge then
    // opens rightwards from it, and one that would cross the bottom opens above it.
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
      // Being brought back on screen can push the tip onto the candidate window again. It then
      // goes above if there is room, else below: with top 300, height 40 and a screen top of 0 it
      // lands at 260.
      if (Overlaps(r, cand)) r = OnScreen(cand.left, screen.top < cand.top - h ? cand.top - h : cand.bottom, w, h);
    } else {
      r = OnScreen(cand.left, cand.bottom, w, h);
      if (Overlaps(r, cand)) {
        // Beside the window with bottom edges level, on the right if it fits: right edge 1800 plus
        // width 200 passes a screen edge of 1920, so the left side is taken.
        r = OnScreen(cand.right + w > screen.right ? cand.left - w : cand.right, cand.bottom - h, w, h);
      }
    }
  }
  if (!Empty(drm) && Overlaps(r, drm)) {
    RECT both = drm;
    // Both windows are avoided as one box, or stepping off the second could land on the first. A
    // hidden candidate window is left out, because its zero rectangle would stretch the box to the
    // origin.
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

// Sources are tried in order: the composition's point, the caret rectangle (setting 0), the
// thread's caret (any setting but 2), then the context's point without a composition (setting 1).
// The context stays locked throughout, so each path has to reach the unlock at the end.
int GetInfoTipDispPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context, POINT* out, int other) {
  LPINPUTCONTEXT input = context ? ImmLockIMC(context) : nullptr;
  const bool vertical = input && input->lfFont.A.lfEscapement == 2700;
  const DWORD setting = UISetting(kSettingTipAtInput);
  const bool composition = IsEnableCompWnd(block) != 0;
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
      // rcCaret is relative to the window that owns the caret, while the result is in screen
      // coordinates.
      ClientToScreen(thread.hwndCaret, &corner);
      *out = corner;
      found = 1;
    } else if (!composition && setting == 1 && input && GetCaretTipPos(block, input, out, other)) {
      found = 1;
    }
  }
  // Without a locked context there is no window to fall back on, and this step leaves out as it
  // was.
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
    // Moved before the call below, which reads the information tip's rectangle as an obstacle for
    // the caret tip.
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

// Jumps one pixel past the first obstacle found and tests again from there. A tip 200 wide at 500
// that meets a caret tip spanning 480 to 560 moves to 561. Next to the information tip it takes
// over that tip's top; otherwise it keeps its own. block must not be null.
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
    // Free but past the right edge: the walk starts again flush with that edge and goes left. Once
    // it goes left, the first free place is accepted.
    rect = RECT{screen.right - w, top, screen.right, top + h};
    right = false;
  }
}

// Stacks the tip clear of the other spelling tip, below first and then upwards from the screen's
// bottom. It does nothing while the candidates are visible; RePosToolTipHorz tests the same tips
// while hWndCand shows, and sets them side by side.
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

// With a work area ending at 1040 and a height of 60, a list ending at 980 still has the tip below
// it; one spanning 800 to 1000 gets it at 740.
POINT TipCornerBesideList(const RECT& list, LONG height) {
  RECT work{};
  GetWorkArea(&work);
  return POINT{list.left, list.bottom + height <= work.bottom ? list.bottom : list.top - height};
}

int RePosToolTip(CSpellToolTip* tip, _tagUIEXTRA* block, POINT* out) {
  if (!tip || !block) return 0;
  RECT r{};
  if (!tip->GetTipDisplayRect(&r, 0)) return 0;
  if (block->pCandWnd && CandidatesVisible(block)) {
    RECT cand{};
    GetWindowRect(block->pCandWnd->m_hWnd, &cand);
    const POINT corner = TipCornerBesideList(cand, r.bottom - r.top);
    OffsetRect(&r, corner.x - r.left, corner.y - r.top);
  }
  RePosToolTipHorz(tip, block, r);
  RePosToolTipVert(tip, block, r);
  const POINT corner{r.left, r.top};
  // Returning 0 for an unchanged corner spares the caller a needless move. out may be null when
  // just the answer is wanted.
  if (tip->IsSamePoint(corner)) return 0;
  if (out) *out = corner;
  return 1;
}

// ---------------------------------------------------------------------------
// The caret tip kept clear of the other windows beside the caret.

namespace {

enum class Way { kBelow, kAbove, kLeft, kRight };

// Moves r into the work area: up, left, down, right in turn.
void FitInto(RECT& r, const RECT& w) {
  // Top and left come last, so they win when r is larger than the area: a height of 1200 in an
  // area from 0 to 1040 ends with its top at 0 and its bottom cut off.
  if (r.bottom > w.bottom) OffsetRect(&r, 0, w.bottom - r.bottom);
  if (r.right > w.right) OffsetRect(&r, w.right - r.right, 0);
  if (r.top < w.top) OffsetRect(&r, 0, w.top - r.top);
  if (r.left < w.left) OffsetRect(&r, w.left - r.left, 0);
}

// r next to `by` on the way's side, aligned with its near corner.
void PlaceNext(RECT& r, const RECT& by, Way way) {
  const LONG w = r.right - r.left, h = r.bottom - r.top;
  switch (way) {
    case Way::kBelow: r = RECT{by.left, by.bottom + 1, by.left + w, by.bottom + 1 + h}; break;
    case Way::kAbove: r = RECT{by.left, by.top - 1 - h, by.left + w, by.top - 1}; break;
    case Way::kLeft: r = RECT{by.left - 1 - w, by.top, by.left - 1, by.top + h}; break;
    case Way::kRight: r = RECT{by.right + 1, by.top, by.right + 1 + w, by.top + h}; break;
  }
}

// r moved along the way's axis just past `by` when they overlap.
void PushPast(RECT& r, const RECT& by, Way way) {
  // The other axis stays as it is. Going below, a tip from 100 to 120 that meets a window from 90
  // to 130 moves to 131 to 151. Hidden windows arrive as empty rectangles and are passed over.
  if (Empty(by) || !Overlaps(r, by)) return;
  const LONG w = r.right - r.left, h = r.bottom - r.top;
  switch (way) {
    case Way::kBelow: r.top = by.bottom + 1; r.bottom = r.top + h; break;
    case Way::kAbove: r.bottom = by.top - 1; r.top = r.bottom - h; break;
    case Way::kLeft: r.right = by.left - 1; r.left = r.right - w; break;
    case Way::kRight: r.left = by.right + 1; r.right = r.left + w; break;
  }
}

// Tests just the edge the tip was pushed towards; FitInto deals with the others afterwards.
bool Fits(const RECT& r, const RECT& w, Way way) {
  switch (way) {
    case Way::kBelow: return r.bottom <= w.bottom;
    case Way::kAbove: return r.top >= w.top;
    case Way::kLeft: return r.left >= w.left;
    case Way::kRight: return r.right <= w.right;
  }
  return true;
}

RECT TipRectOf(CToolTip* tip) {
  RECT r{};
  if (tip) tip->GetTipRect(&r);
  return r;
}

}  // namespace

// Makes up to two passes, each starting from the tip's present rectangle: below then above for
// horizontal text, left then right for vertical. A pass pushes the tip past the obstacles in one
// direction, and the second runs if the first left the work area. The explanation window and the
// spelling tips are updated even when there is no caret tip.
void ControlCaretPosWindow(HWND uiWindow, _tagUIEXTRA* block, DWORD) {
  if (!block && uiWindow) block = UIExtraOf(uiWindow);
  if (uiWindow && block && block->hWndCaretTip && IsWindow(block->hWndCaretTip)) {
    HIMC context = reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext));
    RECT tip{};
    GetWindowRect(block->hWndCaretTip, &tip);
    RECT caret{};
    const bool found = GetModeTipDispPos(uiWindow, &caret) && !Empty(caret);
    if (!found) {
      if (LPINPUTCONTEXT input = context ? ImmLockIMC(context) : nullptr) {
        // With no caret known, the whole application window stands in for it, so the tip is pushed
        // past that window.
        GetWindowRect(input->hWnd, &caret);
        ImmUnlockIMC(context);
      }
    }
    RECT work{};
    GetWorkAreaFromPoint(&work, POINT{caret.left, caret.top});
    const bool vertical = IsVerticalFontContext(context) != 0;
    const RECT windows[] = {ShownRect(block->hWndBusyu), ShownRect(block->hWndComment), ShownRect(block->hWndGuide),
                            ShownRect(block->hWndDrm), ShownRect(block->hWndExplain)};
    RECT first{};
    for (const RECT& r : {TipRectOf(g_pSubstLearnTip), TipRectOf(g_pInfoTip), TipRectOf(pConjToolTip),
                          ShownRect(block->hWndCand)}) {
      if (!Empty(r)) {
        first = r;
        break;
      }
    }
    RECT r = tip;
    for (int pass = 0; pass < 2; ++pass) {
      r = tip;
      FitInto(r, work);
      const Way way = vertical ? (pass ? Way::kRight : Way::kLeft) : (pass ? Way::kAbove : Way::kBelow);
      if (pass == 1 && found) PlaceNext(r, caret, way);
      if (!Empty(first)) {
        // On the first horizontal pass the tip goes right under this window even if they do not
        // overlap; in the other cases it moves just when it covers it.
        if (!vertical && pass == 0) {
          PlaceNext(r, first, way);
        } else {
          PushPast(r, first, way);
        }
      }
      for (const RECT& w : windows) PushPast(r, w, way);
      PushPast(r, caret, way);
      // Past the composition: its default window, or each line's window.
      if (LPINPUTCONTEXT input = context ? ImmLockIMC(context) : nullptr) {
        bool any = false;
        if (input->cfCompForm.dwStyle == 0) {
          if (block->hWndDefComp && IsWindow(block->hWndDefComp)) {
            RECT c{};
            GetWindowRect(block->hWndDefComp, &c);
            PushPast(r, c, way);
            any = true;
          }
        } else {
          for (const tagUICOMPLINE& line : block->aCompLine) {
            if (!line.hWnd || !IsWindow(line.hWnd)) {
              // Missing windows ahead of the first line are skipped; after a line has been found,
              // the next gap ends the list.
              if (any) break;
              continue;
            }
            RECT c{};
            GetWindowRect(line.hWnd, &c);
            PushPast(r, c, way);
            any = true;
          }
        }
        if (!any && found) {
          RECT window{};
          GetWindowRect(input->hWnd, &window);
          // With no composition window to avoid, the caret's whole line across the application
          // window is kept free. A caret from 200 to 216 in a window 800 wide gives a strip of
          // that width, and a tip below it starts at 217.
          PushPast(r, vertical ? RECT{caret.left, window.top, caret.right, window.bottom}
                               : RECT{window.left, caret.top, window.right, caret.bottom},
                   way);
        }
        ImmUnlockIMC(context);
      }
      if (Fits(r, work, way)) break;
    }
    if (r.bottom > work.bottom) OffsetRect(&r, 0, work.bottom - r.bottom);
    FitInto(r, work);
    if (!EqualRect(&r, &tip)) {
      SetWindowPos(block->hWndCaretTip, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  UpdateExplainWindowPos(uiWindow, block, nullptr);
  // Done after the caret tip has moved, since RePosToolTip tests against its new rectangle.
  for (CSpellToolTip* spell : {g_pAssociateInfoTip, g_pExplainTip}) {
    POINT at{};
    if (spell && block && RePosToolTip(spell, block, &at)) {
      spell->SetPos(at, 1);
      SetWindowPosTop(spell->m_hWnd);
    }
  }
}
