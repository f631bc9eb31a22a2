// A row of tabs made of panels: CUITabPanel (the row, which keeps the
// current tab and tells its window when the user picks another), CUITabItem
// (one tab: a face above a thin line), CUITabButton (the face) and
// CUITabLine (the line). The current tab and its parts are in state 4
// ("push"), so the style sheet can join it to the content below.
#ifndef QUIB_UI_UI_TAB_H
#define QUIB_UI_UI_TAB_H

#include "ui/ui_button.h"

class CUITabButton : public CUIButton {
 public:
  CUITabButton() { m_nUIType = UITYPE_TABBUTTON; }
  // A press goes to the tab item; the face keeps its look.
  int OnLButtonDown(UINT flags, LPARAM point) override;
};

class CUITabLine : public CUIPanel {
 public:
  CUITabLine() { m_nUIType = UITYPE_TABLINE; }
  int Push(int push, int redraw);
  int IsPushed() { return m_nPseudoID == UIPS_PUSH; }
};

class CUITabItem : public CUILayoutPanel {
 public:
  CUITabItem() : CUILayoutPanel(0) { m_nUIType = UITYPE_TABITEM; }

  using CUIPanel::SetCaption;
  // The face's caption.
  int SetCaption(const WCHAR* text, int redraw) override;
  // A press goes to the tab panel.
  int OnLButtonDown(UINT flags, LPARAM point) override;

  // A column of the face (made once) above a line one pixel high (a row
  // with the line beside it for vertical tabs); id and class unless -1.
  int Init(int vertical, const WCHAR* caption, DWORD id, DWORD classId);
  int Push(int push, int redraw);
  int IsPushed() { return m_nPseudoID == UIPS_PUSH; }
  CUITabButton* GetTabButton() const { return m_pTabButton; }

 private:
  CUITabButton* m_pTabButton = nullptr;
};

class CUITabPanel : public CUILayoutPanel {
 public:
  CUITabPanel() : CUILayoutPanel(0) { m_nUIType = UITYPE_TABPANEL; }

  // Forgets the current tab.
  int DetachLayoutWnd() override;
  // A press on another tab makes it current and sends the tab-change
  // notification with its index.
  int OnLButtonDown(UINT flags, LPARAM point) override;

  int AddTabItem(const WCHAR* caption, DWORD id, DWORD classId);
  int GetTabCount() const { return GetPanelCount(); }
  int GetCurTab() const { return m_nCurTab; }
  // The tab's id, -1 without that tab.
  DWORD GetTabID(int index);
  // 0 for an index that names no tab item.
  int SetCurTab(int index, int redraw);

 private:
  int m_nCurTab = -1;
};

#endif  // QUIB_UI_UI_TAB_H
