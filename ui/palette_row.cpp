/*
 * Lays out a row or column of buttons in one rectangle, finds the button under a point and paints
 * them. A cursor rectangle walks along the row: Place stretches it to a button's length and hands
 * it over, Advance moves its near edge to the far one. Resize decides whether scroll buttons are
 * needed and which buttons fit, and leaves the start and end indices that scrolling relies on.
 * Scroll changes only the start index, so a new layout has to follow before the next hit test or
 * paint.
 */
#include "ui/palette_row.h"

#include <initializer_list>

#include "platform/win_api.h"

// The order counts: the layout takes entry 1 for m_qbScrollL and entry 2 for m_qbScrollR.
const char* const CPalette::ResizeBitmap2[3] = {"BMBTN20", "BMBTN21", "BMBTN21_1"};
const char* const CPalette::ResizeBitmap2H[3] = {"BMBTN20H", "BMBTN21H", "BMBTN21_1H"};
COLORREF CPalette::m_colBk = 0xC0C0C0;
COLORREF CPalette::m_colText = 0;

namespace {

CQBButton* NoItem(void*, int) { return nullptr; }

}  // namespace

CPalette::CPalette() : m_pfnAt(NoItem) {
  m_qbScrollR.Init(0);
  m_qbScrollR.SetQBButton(m_satbScrollR);
  m_qbScrollL.Init(1);
  m_qbScrollL.SetQBButton(m_satbScrollL);
  m_qbScrollR.m_Button.colSingle = GetSysColor(COLOR_BTNTEXT);
  m_qbScrollL.m_Button.colSingle = GetSysColor(COLOR_BTNTEXT);
  // Shown only once scroll mode asks for them.
  m_qbScrollR.ShowButton(0);
  m_qbScrollL.ShowButton(0);
}

CPalette::~CPalette() = default;

int CPalette::Init(int startMargin, int endMargin) {
  m_nStartMargin = startMargin;
  m_nEndMargin = endMargin;
  return 1;
}

int CPalette::SetResizeEqual(int equal) {
  const int previous = m_bResizeEqual;
  m_bResizeEqual = equal;
  return previous;
}

int CPalette::SetVertical(int vertical, int detail) {
  const int previous = m_bVertical;
  m_bVertical = vertical;
  // m_bVertical must already hold the new direction, since SetButtonsRect, Place and Advance read
  // it.
  if (previous != vertical) SetButtonsRect(detail);
  m_qbScrollR.SetVertical(vertical);
  m_qbScrollL.SetVertical(vertical);
  return previous;
}

int CPalette::Enable(int enable) {
  const int previous = m_bEnable;
  m_bEnable = enable;
  return previous;
}

int CPalette::SetMaximize(int maximize) {
  const int previous = m_bMaximize;
  m_bMaximize = maximize;
  return previous;
}

int CPalette::SetStartIndex(int index) {
  const int previous = m_nStartIndex;
  m_nStartIndex = index;
  return previous;
}

int CPalette::SetEndIndex(int index) {
  const int previous = m_nEndIndex;
  m_nEndIndex = index;
  return previous;
}

int CPalette::SetScrollMode(int mode) {
  const int previous = m_bScrollMode;
  m_bScrollMode = mode;
  m_bScrollRShow = m_bScrollLShow = mode;
  m_qbScrollR.ShowButton(mode);
  m_qbScrollL.ShowButton(mode);
  return previous;
}

// Sizes of 0 and 0 switch scroll mode off; one nonzero size is enough to switch it on for both
// buttons.
void CPalette::SetScrButtonSize(int start, int end) {
  m_qbScrollL.m_Button.nWidth = start;
  m_qbScrollR.m_Button.nWidth = end;
  m_bScrollMode = (start || end) ? 1 : 0;
  m_bScrollRShow = m_bScrollLShow = m_bScrollMode;
  for (CQBButtonScroll* scroll : {&m_qbScrollL, &m_qbScrollR}) {
    scroll->ShowButton(m_bScrollMode);
    scroll->Enable(m_bScrollMode);
  }
}

int CPalette::Length(const CQBButton& button) const {
  return m_bVertical ? button.GetHeight() : button.GetWidth();
}

int CPalette::Cross(const CQBButton& button) const {
  return m_bVertical ? button.GetWidth() : button.GetHeight();
}

// Moves only the cursor's far edge: from left 10, a length of 30 gives right 40. A negative cross
// size keeps the cursor's own extent, which is how Resize makes the scroll buttons as deep as the
// row.
void CPalette::Place(CQBButton& button, RECT& cursor, int length, int cross, int enable) const {
  if (m_bVertical) {
    cursor.bottom = cursor.top + length;
    if (cross >= 0) cursor.right = cursor.left + cross;
  } else {
    cursor.right = cursor.left + length;
    if (cross >= 0) cursor.bottom = cursor.top + cross;
  }
  button.SetRect(&cursor, enable);
}

void CPalette::Advance(RECT& cursor) const {
  if (m_bVertical) {
    cursor.top = cursor.bottom;
  } else {
    cursor.left = cursor.right;
  }
}

void CPalette::SetButtonsRect(int detail) {
  // Starts from 0,0 and not from m_rect, so this gives the buttons their nominal sizes; Resize
  // later moves them to their place.
  RECT cursor{};
  if (m_bVertical) {
    cursor.top = m_nStartMargin;
  } else {
    cursor.left = m_nStartMargin;
  }
  if (m_bScrollMode && m_bScrollLShow) {
    Place(m_qbScrollL, cursor, m_qbScrollL.m_Button.nWidth, m_qbScrollL.m_Button.nHeight, 0);
    Advance(cursor);
  }
  for (int i = 0; i < m_nButtonNum; ++i) {
    CQBButton& button = *At(i);
    const int width = (detail ? button.m_Button.nDetailWidth : button.m_Button.nWidth) + 2;
    const int height = (detail ? button.m_Button.nDetailHeight : button.m_Button.nHeight) + 2;
    Place(button, cursor, width, height, 1);
    Advance(cursor);
  }
  if (m_bScrollMode && m_bScrollRShow) {
    Place(m_qbScrollR, cursor, m_qbScrollR.m_Button.nWidth, m_qbScrollR.m_Button.nHeight, 0);
    Advance(cursor);
  }
  m_qbScrollL.m_Button.pszBitmap = Bitmaps()[1];
  m_qbScrollR.m_Button.pszBitmap = Bitmaps()[2];
}

int CPalette::SetRect(RECT* rect) {
  m_rect = *rect;
  if (m_rect.left > m_rect.right) m_rect.right = m_rect.left;
  if (m_bResizeEqual) return ResizeEqual(m_rect);
  return Resize(*rect);
}

void CPalette::GetRect(RECT* rect) const { *rect = m_rect; }

void CPalette::ResetButtonPlace() {
  RECT rect = m_rect;
  if (m_bResizeEqual) {
    ResizeEqual(rect);
  } else {
    Resize(rect);
  }
}

// Tells whether the shown buttons need scrolling, counting from button 0. length is the room
// without scroll buttons, rest the room with them. For 100 pixels, scroll buttons of 10 and four
// buttons of 30, rest runs 50, 20, -10: firstHidden is 2 and the 20 left over give a half of 10.
// length falls below 0 at the fourth button, so 10 is returned. With three buttons length ends at
// 10 and no scrolling is needed.
int CPalette::CheckEnough(int length, int* firstHidden, int* odd) {
  *firstHidden = 0;
  *odd = 0;
  int rest = length - m_qbScrollL.m_Button.nWidth - m_qbScrollR.m_Button.nWidth;
  int half = 0;
  bool over = false;
  for (int i = 0; i < m_nButtonNum; ++i) {
    CQBButton& button = *At(i);
    if (!button.m_bShow) continue;
    button.Enable(1);
    const int size = Length(button);
    length -= size;
    rest -= size;
    if (rest < 0 && !over) {
      over = true;
      *firstHidden = i;
      m_nEndIndex = i - 1;
      rest += size;
      half = rest / 2;
      *odd = rest % 2;
    }
    if (length < 0) return half;
  }
  // This switches the mode off for good: a later, smaller rectangle scrolls only if SetScrollMode
  // or SetScrButtonSize has set it again.
  m_bScrollMode = 0;
  return 0;
}

int CPalette::Resize(RECT& rect) {
  m_rect = rect;
  RECT cursor = rect;
  int available;
  if (m_bVertical) {
    cursor.top += m_nStartMargin;
    available = rect.bottom - rect.top;
  } else {
    cursor.left += m_nStartMargin;
    available = rect.right - rect.left;
  }
  available -= m_nStartMargin + m_nEndMargin;
  if (m_bTaskBar) ++available;

  int centring = 0;
  int firstHidden = 0;
  int odd = 0;
  if (m_bScrollMode) centring = CheckEnough(available, &firstHidden, &odd);
  int first = 0;
  if (m_bScrollMode) {
    m_bScrollLShow = m_bScrollRShow = 1;
    m_qbScrollL.Enable(1);
    m_qbScrollR.Enable(1);
    // The scroll buttons absorb the room the buttons leave. In the example of CheckEnough each
    // grows from 10 to 20; an odd pixel goes to the right one.
    Place(m_qbScrollL, cursor, centring + m_qbScrollL.m_Button.nWidth, -1, 0);
    Advance(cursor);
    m_qbScrollL.m_Button.pszBitmap = Bitmaps()[1];
    // Keeps the last page full: with 4 buttons and room for 2, a start index of 3 goes back to 2.
    if (m_nButtonNum - m_nStartIndex < firstHidden) m_nStartIndex = m_nButtonNum - firstHidden;
    first = m_nStartIndex < 0 ? 0 : m_nStartIndex;
    available -= m_qbScrollL.m_Button.nWidth + m_qbScrollR.m_Button.nWidth;
  } else {
    m_qbScrollL.Enable(0);
    m_qbScrollR.Enable(0);
    m_bScrollLShow = m_bScrollRShow = 0;
  }
  if (!m_pItems) return 0;

  int fixed = getFixedButtonIndex();
  int used = 0;
  bool allFit = true;
  for (int i = first; i < m_nButtonNum; ++i) {
    CQBButton* button = (i == m_nButtonNum - 1 && fixed != -1) ? At(fixed) : At(i);
    if (!button->m_bShow) continue;
    Place(*button, cursor, Length(*button), Cross(*button), 1);
    if (button->m_Button.nFuncNo == m_nFixedId) fixed = -1;
    used += Length(*button);
    if (used > available) {
      m_nEndIndex = i - 1;
      allFit = false;
      int disableFrom = i;
      if (getFixedButtonIndex() != -1 && button == At(getFixedButtonIndex())) fixed = getFixedButtonIndex();
      // A fixed button not yet placed takes over the rectangle of the last button that fitted.
      // With 5 buttons, the fixed one at 4 and the overflow at 3, it moves to the place of 2;
      // buttons 2 and 3 are disabled and 4 stays.
      if (fixed != -1 && i > first) {
        RECT previous;
        At(i - 1)->GetRect(&previous);
        At(fixed)->SetRect(&previous, 1);
        disableFrom = i - 1;
      }
      const int keep = m_nEndIndex >= first ? getFixedButtonIndex() : -1;
      for (int j = disableFrom; j < m_nButtonNum; ++j) {
        if (j != keep) At(j)->Enable(0);
      }
      // Leaves before Advance, so the cursor still begins where the overflowing button would have
      // stood and the right scroll button goes there.
      break;
    }
    Advance(cursor);
  }
  if (!m_bScrollMode) {
    m_nEndIndex = -1;
    return 1;
  }
  // An end index equal to the count tells Scroll that nothing lies further on.
  if (allFit) m_nEndIndex = m_nButtonNum;
  Place(m_qbScrollR, cursor, centring + (odd ? 1 : 0) + m_qbScrollR.m_Button.nWidth, -1, 0);
  m_qbScrollR.m_Button.pszBitmap = Bitmaps()[2];
  return 1;
}

int CPalette::ResizeEqual(RECT& rect) {
  (void)rect;
  // Also keeps the division below from a count of 0.
  if (m_nButtonNum <= 0 || !m_pItems) return 1;
  RECT cursor = m_rect;
  const int length = (m_bVertical ? m_rect.bottom - m_rect.top : m_rect.right - m_rect.left) - m_nStartMargin -
                     m_nEndMargin;
  // 100 pixels for 3 buttons give 33 each and 1 extra, so the lengths are 34, 33 and 33 and no gap
  // is left at the end.
  const int each = length / m_nButtonNum;
  const int extra = length % m_nButtonNum;
  if (m_bVertical) {
    cursor.top += m_nStartMargin;
  } else {
    cursor.left += m_nStartMargin;
  }
  for (int i = 0; i < m_nButtonNum; ++i) {
    CQBButton& button = *At(i);
    Place(button, cursor, each + (i < extra ? 1 : 0), Cross(button), 1);
    Advance(cursor);
  }
  return 1;
}

int CPalette::getFixedButtonIndex() const {
  // Scroll mode has no fixed button, since each button can be scrolled to; a hidden one counts as
  // none too.
  if (m_nFixedId == -1 || !m_pItems || m_nButtonNum <= 0 || m_bScrollMode) return -1;
  for (int i = 0; i < m_nButtonNum; ++i) {
    const CQBButton* button = At(i);
    if (button->m_Button.nFuncNo == m_nFixedId) return button->m_bShow ? i : -1;
  }
  return -1;
}

int CPalette::PtInRect(const POINT* point) const {
  return point && point->x >= m_rect.left && point->x < m_rect.right && point->y >= m_rect.top &&
         point->y < m_rect.bottom;
}

CQBButton* CPalette::PtInButton(const POINT* point) {
  if (!m_bEnable || !PtInRect(point)) return nullptr;
  if (m_pItems) {
    for (int i = m_bScrollMode ? m_nStartIndex : 0; i < m_nButtonNum; ++i) {
      // SetStartIndex takes any value, so the loop may begin below 0.
      if (i >= 0 && At(i)->PtInRect(point)) return At(i);
    }
    const int fixed = getFixedButtonIndex();
    if (fixed != -1 && At(fixed)->PtInRect(point)) return At(fixed);
  }
  if (m_qbScrollL.PtInRect(point)) return &m_qbScrollL;
  if (m_qbScrollR.PtInRect(point)) return &m_qbScrollR;
  return nullptr;
}

int CPalette::Scroll(int backward) {
  if (!m_bScrollMode) return 0;
  if (backward) {
    if (m_nStartIndex <= 0) return 0;
    --m_nStartIndex;
    return 1;
  }
  // The end index dates from the last layout, so forward steps stop once that layout showed the
  // last button.
  if (m_nEndIndex < m_nButtonNum && m_nStartIndex - 1 < m_nButtonNum) {
    ++m_nStartIndex;
    return 1;
  }
  return 0;
}

CQBButton* CPalette::GetIndexButton(int index) {
  if (!m_pItems || m_nButtonNum <= 0) return nullptr;
  if (index == -1) return At(m_nButtonNum - 1);
  if (index < 0 || index >= m_nButtonNum) return nullptr;
  return At(index);
}

int CPalette::GetScrollButtonSize() const {
  if (!m_bScrollMode) return 0;
  int size = 0;
  for (const CQBButtonScroll* scroll : {&m_qbScrollL, &m_qbScrollR}) {
    if (scroll->m_bEnable) size += Length(*scroll);
  }
  return size;
}

int CPalette::Draw(HWND window, HDC dc, HDC memory, int work, HPEN pen, HBRUSH brush, HDC mask, HDC mask2) {
  (void)window;
  if (!m_bEnable) return 0;
  // With no outline the fill stops short of the far edges: one more pixel
  // each way covers the row.
  const RECT& r = m_rect;
  // The caller's brush is selected only for the fill and the old one put back, as a brush must not
  // be deleted while a device context holds it.
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  for (HDC m : {mask, mask2}) {
    if (!m) continue;
    SelectObject(m, GetStockObject(WHITE_BRUSH));
    SelectObject(m, GetStockObject(NULL_PEN));
    Rectangle(m, r.left, r.top, r.right + 1, r.bottom + 1);
    // The masks keep the white brush and this black pen selected while the buttons draw into them.
    SelectObject(m, GetStockObject(BLACK_PEN));
  }
  if (m_bTaskBar && m_pItems && m_nButtonNum > 0) At(m_nButtonNum - 1)->m_bEndOfRow = 1;
  // m_colText is shared by the palettes and may have changed since the constructor, so the colour
  // is copied at each paint.
  m_qbScrollL.m_Button.colSingle = m_colText;
  m_qbScrollR.m_Button.colSingle = m_colText;
  if (m_pItems) {
    for (int i = m_bScrollMode ? m_nStartIndex : 0; i < m_nButtonNum; ++i) {
      if (i < 0) continue;
      const int edge = (m_bTaskBar && i == m_nButtonNum - 1) ? 1 : 0;
      At(i)->Draw(0, dc, memory, work, pen, brush, 0, edge, mask, mask2);
    }
  }
  if (m_bScrollMode) {
    if (m_bScrollLShow) m_qbScrollL.Draw(0, dc, memory, work, pen, brush, 0, 0, mask, nullptr);
    if (m_bScrollRShow) m_qbScrollR.Draw(0, dc, memory, work, pen, brush, 0, 0, mask, nullptr);
  }
  return 1;
}
