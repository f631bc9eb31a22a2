#include "ui/tip_place.h"

#include <string>

#include "platform/windows.h"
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
