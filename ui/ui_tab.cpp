/*
 * Implements a row of tabs in which one is current. A press travels up from button to item to tab
 * panel, which finds the tab under the cursor, makes it current and notifies. The pushed look
 * travels down, from SetCurTab through the item's Push to its button and line. m_nCurTab holds the
 * current index, or -1 for none.
 */
#include "ui/ui_tab.h"

#include "platform/windows.h"

int CUITabButton::OnLButtonDown(UINT flags, LPARAM point) {
  if (CUIPanel* item = GetParent()) item->OnLButtonDown(flags, point);
  return 0;
}

int CUITabLine::Push(int push, int redraw) {
  SetPseudoID(push ? UIPS_PUSH : UIPS_NORMAL);
  if (redraw) RePaint();
  return 1;
}

int CUITabItem::SetCaption(const WCHAR* text, int redraw) {
  return m_pTabButton ? m_pTabButton->SetCaption(text, redraw) : 0;
}

int CUITabItem::OnLButtonDown(UINT flags, LPARAM point) {
  if (CUIPanel* tabs = GetParent()) tabs->OnLButtonDown(flags, point);
  return 0;
}

int CUITabItem::Init(int vertical, const WCHAR* caption, DWORD id, DWORD classId) {
  SetLayoutType(vertical ? 0 : 1);
  if (id != kUIAny) SetID(id);
  if (classId != kUIAny) SetClassID(classId);
  if (!m_pTabButton) {
    m_pTabButton = new CUITabButton;
    AddPanel(m_pTabButton);
    m_pTabButton->SetCaption(caption, 1);
  }
  auto* line = new CUITabLine;
  // The line is 1 wide in a vertical item and 1 high otherwise.
  const RECT across = vertical ? RECT{0, 0, 1, 0} : RECT{0, 0, 0, 1};
  line->SetDefRect(&across);
  AddPanel(line);
  return 1;
}

int CUITabItem::Push(int push, int redraw) {
  SetPseudoID(push ? UIPS_PUSH : UIPS_NORMAL);
  for (CUIPanel* child : m_vecPanels) {
    if (!child) continue;
    // The type test must come before the cast, since children are stored as plain CUIPanel
    // pointers.
    if (child->GetUIType() == UITYPE_TABBUTTON) {
      static_cast<CUITabButton*>(child)->Push(push, 0);
    } else if (child->GetUIType() == UITYPE_TABLINE) {
      static_cast<CUITabLine*>(child)->Push(push, 0);
    }
  }
  if (redraw) RePaint();
  return 1;
}

int CUITabPanel::DetachLayoutWnd() {
  // Without this reset, SetCurTab would take its early return for the old index.
  m_nCurTab = -1;
  return CUICompoundPanel::DetachLayoutWnd();
}

int CUITabPanel::AddTabItem(const WCHAR* caption, DWORD id, DWORD classId) {
  auto* item = new CUITabItem;
  AddPanel(item);
  item->Init(0, caption, id, classId);
  item->SetFlex(1);
  item->UpdateStyle(1);
  return 1;
}

DWORD CUITabPanel::GetTabID(int index) {
  CUIPanel* item = GetPanel(index);
  return item ? item->GetID() : kUIAny;
}

// Sends no notification itself; only a click does. Both tabs change without redraw, so one repaint
// covers them.
int CUITabPanel::SetCurTab(int index, int redraw) {
  if (index == m_nCurTab) return 1;
  CUIPanel* next = GetPanel(index);
  if (!next || next->GetUIType() != UITYPE_TABITEM) return 0;
  static_cast<CUITabItem*>(next)->Push(1, 0);
  CUIPanel* previous = GetPanel(m_nCurTab);
  if (previous && previous->GetUIType() == UITYPE_TABITEM) static_cast<CUITabItem*>(previous)->Push(0, 0);
  m_nCurTab = index;
  if (redraw) RePaint();
  return 1;
}

int CUITabPanel::OnLButtonDown(UINT, LPARAM) {
  // The point passed in is ignored and the cursor is read afresh in the panel's coordinates.
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(&p);
  for (int i = 0; i < GetPanelCount(); ++i) {
    CUIPanel* item = GetPanel(i);
    if (!item || !item->IsVisible(0) || !item->PtInRect(p)) continue;
    // Pressing the current tab again sends no change notification.
    if (i == m_nCurTab) return 1;
    SetCurTab(i, 1);
    SendPanelNotify(this, GetID(), UIPN_TABCHANGE, i, 0);
    return 1;
  }
  return 1;
}
