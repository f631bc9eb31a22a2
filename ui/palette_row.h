// One row of palette buttons inside a palette window (the status window
// holds two, the function-key guide one): lays the owner's buttons out
// along a rectangle, across or down, hit-tests and draws them. In scroll
// mode a row that does not fit shows a run of consecutive buttons between
// two scroll buttons of its own; a row that does not scroll keeps the
// owner's fixed button visible at its end.
#ifndef QUIB_UI_PALETTE_ROW_H
#define QUIB_UI_PALETTE_ROW_H

#include "common/win_type.h"
#include "platform/win_define.h"
#include "ui/qb_button.h"

class CPalette {
 public:
  CPalette();
  virtual ~CPalette();
  CPalette(const CPalette&) = delete;
  CPalette& operator=(const CPalette&) = delete;

  // Pixels kept free before the first and after the last button.
  int Init(int startMargin, int endMargin);
  // The owner's buttons, which stay the owner's (any button class: the row
  // steps through the array by the owner's element type).
  template <class Button>
  int SetItem(Button* buttons, int count) {
    m_pItems = buttons;
    m_pfnAt = [](void* items, int index) -> CQBButton* { return static_cast<Button*>(items) + index; };
    m_nButtonNum = count;
    return 1;
  }
  void SetButtonNum(int count) { m_nButtonNum = count; }
  // The table identifier of the button kept at the end of a row that does
  // not scroll (-1 none).
  void SetButtonFixed(int identifier) { m_nFixedId = identifier; }
  int SetResizeEqual(int equal);
  int GetResizeEqual() const { return m_bResizeEqual; }
  // Lays the buttons out by their natural sizes when the orientation
  // changes; answers the previous one.
  int SetVertical(int vertical, int detail);
  int GetVertical() const { return m_bVertical; }
  int Enable(int enable);
  int SetMaximize(int maximize);
  int SetStartIndex(int index);
  int SetEndIndex(int index);
  int GetStartIndex() const { return m_nStartIndex; }
  int GetEndIndex() const { return m_nEndIndex; }
  int SetScrollMode(int mode);
  // The scroll buttons' lengths along the row; either non-zero turns
  // scroll mode on.
  void SetScrButtonSize(int start, int end);

  void SetButtonsRect(int detail);
  int SetRect(RECT* rect);
  void GetRect(RECT* rect) const;
  void ResetButtonPlace();
  int Resize(RECT& rect);
  int ResizeEqual(RECT& rect);
  // Whether `length` holds the shown buttons; the half of what the shown
  // buttons leave free beside the scroll buttons when it does not, 0 (and
  // scroll mode off) when it does.
  int CheckEnough(int length, int* firstHidden, int* odd);
  int getFixedButtonIndex() const;
  int PtInRect(const POINT* point) const;
  CQBButton* PtInButton(const POINT* point);
  // One button back (non-zero) or forward; 1 when the row moved.
  int Scroll(int backward);
  // The button at `index`, the last one for -1, null past the end.
  CQBButton* GetIndexButton(int index);
  int GetScrollButtonSize() const;
  int GetPaletteMgnSize() const { return m_nStartMargin + m_nEndMargin; }
  int Draw(HWND window, HDC dc, HDC memory, int work, HPEN pen, HBRUSH brush, HDC mask, HDC mask2);

  // Scroll button bitmaps (0 the resize grip, 1 the start and 2 the end
  // scroll button) across and down.
  static const char* const ResizeBitmap2[3];
  static const char* const ResizeBitmap2H[3];
  static const tag_QBBUTTON m_satbScrollL[1];
  static const tag_QBBUTTON m_satbScrollR[1];
  static COLORREF m_colBk;
  static COLORREF m_colText;

  int m_bTaskBar = 0;
  int m_bResizeEqual = 0;
  int m_bVertical = 0;
  int m_bEnable = 1;
  int m_bMaximize = 0;
  int m_nEndIndex = -1;
  int m_nStartIndex = 0;
  RECT m_rect{};
  CQBButtonScroll m_qbScrollR;
  CQBButtonScroll m_qbScrollL;
  int m_bScrollRShow = 0;
  int m_bScrollLShow = 0;
  int m_bScrollMode = 0;
  int m_nButtonNum = 0;
  int m_nStartMargin = 0;
  int m_nEndMargin = 0;
  int m_nFixedId = -1;

 private:
  CQBButton* At(int index) const { return m_pfnAt(m_pItems, index); }
  int Length(const CQBButton& button) const;
  int Cross(const CQBButton& button) const;
  // Gives `button` the cursor rectangle `length` long and `cross` across.
  void Place(CQBButton& button, RECT& cursor, int length, int cross, int enable) const;
  void Advance(RECT& cursor) const;
  const char* const* Bitmaps() const { return m_bVertical ? ResizeBitmap2H : ResizeBitmap2; }

  void* m_pItems = nullptr;
  CQBButton* (*m_pfnAt)(void*, int) = nullptr;
};

#endif  // QUIB_UI_PALETTE_ROW_H
