// The box layout: CUILayoutPanel arranges its children in one row or one
// column, with collapsing margins, flexible children that share the spare
// space by weight, square and proportional children, and every child
// stretched across the line. CUIWindowPanel is the column at the root of a
// window's tree: it holds the tree's style manager and paints the whole
// tree off screen.
#ifndef QUIB_UI_UI_LAYOUT_PANEL_H
#define QUIB_UI_UI_LAYOUT_PANEL_H

#include <vector>

#include "ui/ui_panel.h"

// The box layout of `children` (null and hidden ones skipped) in the
// panel's client area, as a row or a column; the layout panels and the
// split button use it.
void UIBoxLayout(CUIPanel* panel, const std::vector<CUIPanel*>& children, bool isRow);
// The client size those children need.
void UIBoxMinimumSize(const std::vector<CUIPanel*>& children, bool isRow, SIZE* size);

class CUILayoutPanel : public CUICompoundPanel {
 public:
  // 0: a row; anything else: a column.
  explicit CUILayoutPanel(DWORD layoutType);

  int GetMinimumClientSize(SIZE* size) override;
  int FitToClient(int recursive) override;
  int RecalcLayout() override;
  // Grows the panel until its client area holds its minimum client size.
  int AdjustRect() override;
  // Itself, then every shown child in child order.
  int OnPaint(HDC dc) override;

  virtual DWORD GetLayoutType() const;
  virtual int SetLayoutType(DWORD layoutType);

 protected:
  DWORD m_nLayoutType;
};

class CUIWindowPanel : public CUILayoutPanel {
 public:
  // A column on a solid white background.
  CUIWindowPanel();

  CUIStyleManager* GetStyleManager() override;
  // The tree painted into a bitmap of the panel's size, then copied to the
  // panel's place.
  int OnPaint(HDC dc) override;
  // OnPaint on a device context of the window; 0 when not attached.
  virtual int RePaint();

  // Not owned: the layout manager keeps the sheets.
  void SetStyleManager(CUIStyleManager* manager) { m_pStyleManager = manager; }

 private:
  CUIStyleManager* m_pStyleManager = nullptr;
};

#endif  // QUIB_UI_UI_LAYOUT_PANEL_H
