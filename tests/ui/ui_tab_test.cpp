// The tab panels: the current tab and its parts pushed, presses on tabs
// (through the face and the item, as the window routes them) and the
// tab-change notification.
#include "ui/ui_tab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"

namespace {

// The tab panel's notifications are caught in a list instead of going to a window, so a test can
// tell how often the current tab changed and from where to where. The fixture builds a panel with
// two tabs in one row, moves between them by SetCurTab or by a press at the cursor, then reads
// back the states of the items and the recorded notes.
class Tabs : public CUITabPanel {
 public:
  LRESULT SendMessageA(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* record = reinterpret_cast<const UIPANELNOTIFY*>(lParam);
      // A move from tab 0 to tab 1 with code 400 is kept as "400:1,0".
      notes.push_back(std::to_string(record->hdr.code) + ":" + std::to_string(record->lParam1) + "," +
                      std::to_string(record->lParam2));
    }
    (void)wParam;
    return 0;
  }
  std::vector<std::string> notes;
};

class UITabs : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    // The number is the tab's ID in the second argument and its class in the third, so each tab
    // leaves the other one as kUIAny.
    tabs_.AddTabItem(reinterpret_cast<const WCHAR*>(u"一"), 37, kUIAny);
    tabs_.AddTabItem(reinterpret_cast<const WCHAR*>(u"二"), kUIAny, 39);
    const RECT r{0, 0, 100, 20};
    tabs_.SetRect(&r);
  }
  // The cast is unchecked and holds only for the two items added in SetUp, not for the plain panel
  // a test adds at index 2.
  CUITabItem* Item(int i) { return static_cast<CUITabItem*>(tabs_.GetPanel(i)); }
  // The item's own state comes first, then its parts in order, so {4, 4, 4} is item, face and
  // line.
  std::vector<DWORD> States(int i) {
    std::vector<DWORD> s{Item(i)->GetPseudoID()};
    for (int k = 0; k < Item(i)->GetPanelCount(); ++k) s.push_back(Item(i)->GetPanel(k)->GetPseudoID());
    return s;
  }
  Tabs tabs_;
};

TEST_F(UITabs, TheCurrentTabAndItsPartsArePushed) {
  EXPECT_EQ(2, tabs_.GetTabCount());
  EXPECT_EQ(-1, tabs_.GetCurTab());
  EXPECT_EQ(37u, tabs_.GetTabID(0));
  EXPECT_EQ(39u, Item(1)->GetClassID());
  EXPECT_EQ(kUIAny, tabs_.GetTabID(2));
  ASSERT_EQ(2, Item(0)->GetPanelCount()) << "a face and a line";
  EXPECT_EQ(UITYPE_TABBUTTON, Item(0)->GetPanel(0)->GetUIType());
  EXPECT_EQ(UITYPE_TABLINE, Item(0)->GetPanel(1)->GetUIType());
  EXPECT_EQ(1u, Item(0)->GetLayoutType()) << "the face above the line";

  ASSERT_EQ(1, tabs_.SetCurTab(1, 0));
  EXPECT_EQ((std::vector<DWORD>{4, 4, 4}), States(1));
  EXPECT_EQ((std::vector<DWORD>{0, 0, 0}), States(0));
  ASSERT_EQ(1, tabs_.SetCurTab(0, 0));
  EXPECT_EQ((std::vector<DWORD>{0, 0, 0}), States(1));
  EXPECT_EQ((std::vector<DWORD>{4, 4, 4}), States(0));
  // Index 5 is past the end; a refused call must leave the current tab as it was, which is checked
  // below.
  EXPECT_EQ(0, tabs_.SetCurTab(5, 0));
  tabs_.AddPanel(new CUIPanel);
  EXPECT_EQ(0, tabs_.SetCurTab(2, 0)) << "not a tab item";
  EXPECT_EQ(0, tabs_.GetCurTab());
  tabs_.DetachLayoutWnd();
  EXPECT_EQ(-1, tabs_.GetCurTab());
}

TEST_F(UITabs, PressesSwitchTabsOnce) {
  RECT second{};
  Item(1)->GetRect(&second);
  EXPECT_EQ(50, second.left) << "the tabs share the row";
  tabs_.SetCurTab(0, 0);
  // The press itself carries zeros, so the cursor gives the place: the row is 100 wide, x 25 lies
  // in the first tab and 75 in the second.
  SetCursorPos(25, 5);
  Item(0)->GetTabButton()->OnLButtonDown(0, 0);
  EXPECT_TRUE(tabs_.notes.empty()) << "the current tab sends nothing";
  SetCursorPos(75, 5);
  EXPECT_EQ(0, Item(1)->GetTabButton()->OnLButtonDown(0, 0));
  EXPECT_EQ((std::vector<std::string>{"400:1,0"}), tabs_.notes);
  EXPECT_EQ(1, tabs_.GetCurTab());
  EXPECT_EQ(UIPS_PUSH, Item(1)->GetTabButton()->GetPseudoID()) << "the face keeps the pushed look";
  SetCursorPos(75, 5);
  tabs_.OnLButtonDown(0, 0);
  // The list was not cleared, so one note means that this press, now on the current tab, added
  // nothing.
  EXPECT_EQ(1u, tabs_.notes.size());
}

}  // namespace
