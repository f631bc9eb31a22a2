// CUILayoutManager: the owner of the panel trees of the layout windows.
// A stand-in until the layout manager is built: it knows no layout, so a
// layout window keeps the tree it has.
#ifndef QUIB_UI_UI_LAYOUT_MANAGER_H
#define QUIB_UI_UI_LAYOUT_MANAGER_H

#include "platform/win_type.h"

class CUIWindowPanel;

class CUILayoutManager {
 public:
  // The root of the layout's tree; null: no such layout.
  CUIWindowPanel* GetWindowPanel(DWORD) { return nullptr; }
};

#endif  // QUIB_UI_UI_LAYOUT_MANAGER_H
