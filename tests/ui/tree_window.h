// A layout window of a test that shows a tree the test built (the layout
// manager's trees are not used) and gives it back before the test deletes
// it.
#ifndef QUIB_TESTS_UI_TREE_WINDOW_H
#define QUIB_TESTS_UI_TREE_WINDOW_H

#include "ui/ui_layout_panel.h"

namespace quibtest {

template <typename Window>
class TreeWindow : public Window {
 public:
  void Show(CUIWindowPanel* root) {
    this->m_pRootPanel = root;
    root->AttachLayoutWnd(this);
    this->OnSize(0, 0);
  }
  void Forget() {
    if (this->m_pRootPanel) this->m_pRootPanel->DetachLayoutWnd();
    this->m_pRootPanel = nullptr;
  }
};

}  // namespace quibtest

#endif  // QUIB_TESTS_UI_TREE_WINDOW_H
