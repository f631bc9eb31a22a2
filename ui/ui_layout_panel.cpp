/*
 * Places child panels in one row or one column and works out the smallest client area they need.
 * RecalcLayout and GetMinimumClientSize pass the children to two free functions, which use Axis to
 * write the same arithmetic once for both directions. The layout measures, shares the spare space,
 * then places, and each step relies on the sizes left by the one before. The root panel adds
 * painting through an off-screen bitmap, with children drawn by the base OnPaint.
 */
#include "ui/ui_layout_panel.h"

#include <algorithm>
#include <vector>

#include "platform/windows.h"

namespace {

// A child's figures along the layout: main is the width in a row and the
// height in a column, cross the other; lead and trail are the margins
// before and after it on the main axis, cross1 and cross2 across.
struct Axis {
  bool row;
  LONG& Main(SIZE& s) const { return row ? s.cx : s.cy; }
  LONG& Cross(SIZE& s) const { return row ? s.cy : s.cx; }
  LONG MainStart(const RECT& r) const { return row ? r.left : r.top; }
  LONG MainSize(const RECT& r) const { return row ? r.right - r.left : r.bottom - r.top; }
  LONG CrossStart(const RECT& r) const { return row ? r.top : r.left; }
  LONG CrossEnd(const RECT& r) const { return row ? r.bottom : r.right; }
  LONG CrossSize(const RECT& r) const { return CrossEnd(r) - CrossStart(r); }
  LONG Lead(const RECT& m) const { return row ? m.left : m.top; }
  LONG Trail(const RECT& m) const { return row ? m.right : m.bottom; }
  LONG Cross1(const RECT& m) const { return row ? m.top : m.left; }
  LONG Cross2(const RECT& m) const { return row ? m.bottom : m.right; }
};

// The main size of a child of current size `s` in a cross space: square
// (type 1), kept in proportion (type 2), else its own. A proportional child
// without a cross size keeps its own main size.
LONG MainSizeRule(const Axis& a, CUIPanel* child, SIZE s, LONG crossSpace) {
  switch (child->GetScaleType()) {
    case 1:
      return crossSpace;
    case 2:
      // The percentage is cut to a whole number before it is applied: a child 10 wide and 17 high
      // in a space 24 high gets 2400 / 17 = 141 percent, so 14 wide.
      if (crossSpace > 0 && a.Cross(s) > 0) return (crossSpace * 100) / a.Cross(s) * a.Main(s) / 100;
      return a.Main(s);
    default:
      return a.Main(s);
  }
}

}  // namespace

CUILayoutPanel::CUILayoutPanel(DWORD layoutType) : m_nLayoutType(layoutType) { m_nUIType = UITYPE_LAYOUT; }

DWORD CUILayoutPanel::GetLayoutType() const { return m_nLayoutType; }

int CUILayoutPanel::SetLayoutType(DWORD layoutType) {
  m_nLayoutType = layoutType;
  return 1;
}

int CUILayoutPanel::RecalcLayout() {
  UIBoxLayout(this, m_vecPanels, m_nLayoutType == 0);
  return 1;
}

// Neighbouring margins collapse to the larger one. Take a row 200 wide with a square button in a
// space 20 high, margins 2 and 3, then a text of width 0 and weight 1, margins 5 and 4. Measuring
// leaves 200 - 22 - 5 = 173, less the last margin 169, which goes to the text. The button lies at
// 2 to 22 and the text at 27 to 196.
void UIBoxLayout(CUIPanel* panel, const std::vector<CUIPanel*>& children, bool isRow) {
  const Axis a{isRow};
  RECT c{};
  panel->GetClientRect(&c, 0);
  auto crossSpace = [&](const RECT& m) { return a.CrossSize(c) - a.Cross1(m) - a.Cross2(m); };

  // Measuring.
  LONG remaining = a.MainSize(c);
  int flexSum = 0;
  LONG previousTrail = 0;
  std::vector<CUIPanel*> flexible;
  for (CUIPanel* child : children) {
    if (!child || !child->IsVisible(0)) continue;
    SIZE s{};
    child->GetSize(&s);
    RECT m{};
    child->GetMarginPixel(&m);
    remaining -= std::max(a.Lead(m), previousTrail) + MainSizeRule(a, child, s, crossSpace(m));
    if (child->GetFlex() > 0) {
      flexible.push_back(child);
      flexSum += child->GetFlex();
    }
    previousTrail = a.Trail(m);
  }

  // Sharing the spare space (negative too) by weight, the rest to the
  // last. A column does not keep its last bottom margin free.
  if (flexSum > 0) {
    const LONG space = a.row ? remaining - previousTrail : remaining;
    // A space of 10 over weights 1 and 2 gives a share of 3 and a rest of 1, so the children gain
    // 3 and 7. With -10 they lose 3 and 7.
    const LONG share = space / flexSum, rest = space % flexSum;
    for (size_t i = 0; i < flexible.size(); ++i) {
      CUIPanel* child = flexible[i];
      SIZE s{};
      child->GetSize(&s);
      a.Main(s) += child->GetFlex() * share + (i + 1 == flexible.size() ? rest : 0);
      if (a.Main(s) < 0) a.Main(s) = 0;
      child->SetSize(&s);
    }
  }

  // Placing.
  LONG position = a.MainStart(c);
  previousTrail = 0;
  for (CUIPanel* child : children) {
    if (!child || !child->IsVisible(0)) continue;
    SIZE s{};
    child->GetSize(&s);
    RECT m{};
    child->GetMarginPixel(&m);
    const LONG main = MainSizeRule(a, child, s, crossSpace(m));
    const LONG start = position + std::max(a.Lead(m), previousTrail);
    // A negative main size, possible when the margins exceed the cross space, gives an empty
    // rectangle instead of a reversed one.
    const LONG end = std::max(start + main, start);
    const LONG crossStart = a.CrossStart(c) + a.Cross1(m), crossEnd = a.CrossEnd(c) - a.Cross2(m);
    const RECT r = a.row ? RECT{start, crossStart, end, crossEnd} : RECT{crossStart, start, crossEnd, end};
    child->SetRect(&r);
    position = end;
    previousTrail = a.Trail(m);
  }
}

int CUILayoutPanel::GetMinimumClientSize(SIZE* size) {
  if (!size) return 0;
  UIBoxMinimumSize(m_vecPanels, m_nLayoutType == 0, size);
  return 1;
}

void UIBoxMinimumSize(const std::vector<CUIPanel*>& children, bool isRow, SIZE* size) {
  const Axis a{isRow};
  LONG cross = 0;
  for (CUIPanel* child : children) {
    if (!child || !child->IsVisible(0)) continue;
    SIZE s{};
    child->GetSize(&s);
    RECT m{};
    child->GetMarginPixel(&m);
    LONG own = a.Cross(s);
    if (child->GetScaleType() == 1) own = std::max(own, a.Main(s));
    cross = std::max(cross, own + a.Cross1(m) + a.Cross2(m));
  }
  // The main size needs its own pass, because square and proportional children depend on the final
  // cross figure, which is known only after all children have been seen.
  LONG main = 0, previousTrail = 0;
  for (CUIPanel* child : children) {
    if (!child || !child->IsVisible(0)) continue;
    SIZE s{};
    child->GetSize(&s);
    RECT m{};
    child->GetMarginPixel(&m);
    LONG own = a.Main(s);
    if (child->GetScaleType() == 1) {
      own = std::max(own, cross);
    } else if (child->GetScaleType() == 2 && cross > 0 && a.Cross(s) > 0) {
      // Without a cross size the child keeps its own main size.
      own = (cross * 100) / a.Cross(s) * a.Main(s) / 100;
    }
    main += std::max(a.Lead(m), previousTrail) + own;
    previousTrail = a.Trail(m);
  }
  main += previousTrail;
  *size = a.row ? SIZE{main, cross} : SIZE{cross, main};
}

// Children are fitted first, since this panel's minimum size is computed from their current sizes.
int CUILayoutPanel::FitToClient(int recursive) {
  if (recursive) {
    for (CUIPanel* child : m_vecPanels) {
      if (child) child->FitToClient(recursive);
    }
  }
  return CUIPanel::FitToClient(recursive);
}

// Only the right and bottom edges move, and the panel never shrinks: a client area of 100 x 40
// with a minimum of 120 x 30 becomes 120 x 40. SetRect is skipped when both sides already suffice.
int CUILayoutPanel::AdjustRect() {
  RECT c{};
  GetClientRect(&c, 0);
  SIZE m{};
  GetMinimumClientSize(&m);
  if (c.right - c.left < m.cx) {
    c.right = c.left + m.cx;
  } else if (c.bottom - c.top >= m.cy) {
    return 1;
  }
  if (c.bottom - c.top < m.cy) c.bottom = c.top + m.cy;
  RECT p{};
  calcClientRectToPanelRect(&c, &p);
  return SetRect(&p);
}

int CUILayoutPanel::OnPaint(HDC dc) {
  // A 0 from the panel's own painting leaves the children unpainted too; the children's results
  // are not looked at.
  if (!CUIPanel::OnPaint(dc)) return 0;
  for (CUIPanel* child : m_vecPanels) {
    if (child && child->IsVisible(0)) child->OnPaint(dc);
  }
  return 1;
}

CUIWindowPanel::CUIWindowPanel() : CUILayoutPanel(1) {
  m_nUIType = UITYPE_WINDOW;
  SetBkColor(0xFFFFFF);
}

CUIStyleManager* CUIWindowPanel::GetStyleManager() { return m_pStyleManager; }

int CUIWindowPanel::OnPaint(HDC dc) {
  const RECT r = m_rcPanel;
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC memory = CreateCompatibleDC(dc);
  // Made from dc, not from memory: a new memory device context holds a monochrome bitmap, and one
  // compatible with that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const int result = CUILayoutPanel::OnPaint(memory);
  BitBlt(dc, r.left, r.top, w, h, memory, 0, 0, SRCCOPY);
  // The bitmap has to be out of the device context before it can be deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return result;
}

int CUIWindowPanel::RePaint() {
  HWND window = GetParentWnd();
  if (!window) return 0;
  HDC dc = GetDC(window);
  if (!dc) return 0;
  const int result = OnPaint(dc);
  ReleaseDC(window, dc);
  return result;
}
