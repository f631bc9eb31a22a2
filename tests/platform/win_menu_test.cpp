// The window layer's popup menus off screen: building them, and tracking
// them with pointer events and keys fed at each WM_ENTERIDLE, as a user
// would click and type while the menu holds the pointer and the keyboard.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/win_menu.h"
#include "platform/windows.h"
#include "support/hosted_test.h"

namespace {

using quibwin::testing::Key;
using quibwin::testing::MenuItems;
using quibwin::testing::Pointer;

// What the owner window saw while a menu was tracked, and the steps it
// feeds: one step at each idle.
struct OwnerLog {
  // Steps may capture a test's locals by reference; they run inside TrackPopupMenu, so those
  // locals must outlive that call.
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  HWND menuWindow = nullptr;
  RECT menuRect{};
  std::vector<UINT> measured;
  std::vector<std::pair<UINT, RECT>> drawn;
  // Filled together with drawn, so the same index in both describes one WM_DRAWITEM.
  std::vector<UINT> drawnStates;
  std::vector<WPARAM> menuChars;
  LRESULT menuCharAnswer = 0;
  std::vector<WPARAM> commands;
};
// A window procedure gets no pointer to the test, so the log is global. Tests that track more than
// once assign a fresh OwnerLog, which also puts next back to 0.
OwnerLog g_log;

LRESULT Owner(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_ENTERIDLE:
      g_log.menuWindow = reinterpret_cast<HWND>(l);
      // The rectangle is stored before the step runs, because ItemPoint turns item numbers into
      // screen points from it.
      GetWindowRect(g_log.menuWindow, &g_log.menuRect);
      // The index advances before the step is called, so an idle raised from within a step would
      // take the following one. Once the steps run out, an idle does nothing.
      if (g_log.next < g_log.steps.size()) g_log.steps[g_log.next++]();
      return 0;
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      g_log.measured.push_back(mis->itemID);
      // The tests' geometry rests on this size: ItemPoint assumes 20-pixel rows, and the expected
      // menu widths add the frame to 100.
      mis->itemWidth = 100;
      mis->itemHeight = 20;
      return 1;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      g_log.drawn.emplace_back(dis->itemID, dis->rcItem);
      g_log.drawnStates.push_back(dis->itemState);
      return 1;
    }
    case WM_MENUCHAR:
      g_log.menuChars.push_back(w);
      return g_log.menuCharAnswer;
    case WM_COMMAND:
      g_log.commands.push_back(w);
      return 0;
    default:
      return DefWindowProcA(h, m, w, l);
  }
}

class WinMenu : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    // Drops the steps of an earlier test, whose captured references point at locals that no longer
    // exist.
    g_log = OwnerLog{};
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Owner;
    wc.lpszClassName = "QuibMenuOwner";
    ASSERT_NE(0, RegisterClassExA(&wc));
    owner_ = CreateWindowExA(0, "QuibMenuOwner", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner_);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    // A class can be unregistered only when no window of it is left, so the owner is destroyed
    // first.
    UnregisterClassA("QuibMenuOwner", nullptr);
  }
  // Four owner-drawn items of 20 pixels (ids 11 to 14), the second greyed.
  HMENU OwnerDrawn() {
    HMENU menu = CreatePopupMenu();
    for (UINT id = 11; id <= 14; ++id) AppendMenuA(menu, MF_OWNERDRAW | (id == 12 ? MF_GRAYED : 0), id, nullptr);
    return menu;
  }

 public:
  // The screen point in the middle of item `i` of a menu of 20-pixel items.
  POINT ItemPoint(int i) const { return POINT{g_log.menuRect.left + 30, g_log.menuRect.top + 3 + 20 * i + 10}; }
  // Public like ItemPoint, because the lambdas in the tables of cases reach both through a plain
  // WinMenu pointer, which protected access would not allow from a derived test class.
  void Click(POINT pt) {
    Pointer(1, 1, pt.x, pt.y);
    Pointer(2, 1, pt.x, pt.y);
  }

 protected:
  HWND owner_ = nullptr;
};

TEST_F(WinMenu, ItemsSubMenusAndTheirLifetimes) {
  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(sub, MF_STRING, 7, "&Seven"));
  HMENU menu = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 1, "One\tCtrl+1"));
  ASSERT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, " "));
  ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub"));
  // The menu already holds sub, so accepting this would close a circle and leave no order in which
  // to destroy the two.
  EXPECT_FALSE(AppendMenuA(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), "loop")) << "a menu never holds itself";
  EXPECT_FALSE(AppendMenuA(nullptr, MF_STRING, 1, "x"));

  auto items = MenuItems(menu);
  ASSERT_EQ(3u, items.size());
  EXPECT_EQ("One\tCtrl+1", items[0].text);
  EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR), items[1].flags);
  EXPECT_EQ(" ", items[1].text);
  EXPECT_EQ(sub, items[2].sub);

  HBITMAP mark = CreateBitmap(13, 13, 1, 1, nullptr);
  EXPECT_TRUE(SetMenuItemBitmaps(menu, 0, MF_BYPOSITION, mark, mark));
  // Position 5 lies past the three items, so the call must fail.
  EXPECT_FALSE(SetMenuItemBitmaps(menu, 5, MF_BYPOSITION, mark, mark));
  // First, last and checked item are all position 0: a radio group of one, which gains both the
  // check and the radio flag.
  EXPECT_TRUE(CheckMenuRadioItem(menu, 0, 0, 0, MF_BYPOSITION));
  items = MenuItems(menu);
  EXPECT_EQ(mark, items[0].checked);
  EXPECT_EQ(static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK), items[0].flags);
  EXPECT_EQ(MAKELONG(13, 13), GetMenuCheckMarkDimensions());

  // Removing the item that opens a sub-menu only detaches the sub-menu.
  EXPECT_TRUE(RemoveMenu(menu, 2, MF_BYPOSITION));
  EXPECT_TRUE(quibwin::testing::MenuExists(sub));
  // The sub-menu is attached again so that destroying the menu has something to take with it.
  ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub"));
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(quibwin::testing::MenuExists(sub)) << "a held sub-menu goes with its menu";
  EXPECT_FALSE(DestroyMenu(menu));
  // The bitmap belongs to the test, and it is deleted only after the menu that refers to it is
  // gone.
  DeleteObject(mark);
}

TEST_F(WinMenu, OwnerDrawnItemsAreMeasuredPlacedAndPaintedByTheOwner) {
  HMENU menu = OwnerDrawn();
  POINT asked{200, 150};
  // Item numbers count from 0, so 2 means id 13. With the menu at 200, 150 the click lands at x
  // 230, y 150 + 3 + 40 + 10 = 203, the middle of the row from 193 to 213.
  g_log.steps = {[&] { Click(ItemPoint(2)); }};
  EXPECT_EQ(13, TrackPopupMenu(menu, TPM_RETURNCMD, asked.x, asked.y, 0, owner_, nullptr));
  EXPECT_EQ((std::vector<UINT>{11, 12, 13, 14}), g_log.measured);
  EXPECT_EQ(200, g_log.menuRect.left);
  EXPECT_EQ(150, g_log.menuRect.top);
  // The 6 is a frame of 3 pixels on either side, the same 3 that ItemPoint adds above the first
  // row.
  EXPECT_EQ(100 + 6, g_log.menuRect.right - g_log.menuRect.left) << "the items and the frame";
  EXPECT_EQ(4 * 20 + 6, g_log.menuRect.bottom - g_log.menuRect.top);
  // Items may be painted more than once, so only a lower bound holds; the checks below look at the
  // second entry of the first pass.
  ASSERT_GE(g_log.drawn.size(), 4u);
  EXPECT_EQ(12u, g_log.drawn[1].first);
  // The item rectangle is relative to the menu's window: 23, not the screen's 173.
  EXPECT_EQ(3 + 20, g_log.drawn[1].second.top);
  EXPECT_EQ(static_cast<UINT>(ODS_GRAYED), g_log.drawnStates[1]);
  EXPECT_FALSE(IsWindow(g_log.menuWindow)) << "the menu's window goes with the loop";
  DestroyMenu(menu);
}

// One scripted choice per row: what the user does, and what tracking answers.
TEST_F(WinMenu, ChoicesByPointerAndKeys) {
  struct Case {
    const char* what;
    std::function<void(WinMenu*)> act;
    int answer;
  };
  const std::vector<Case> cases = {
      {"a click on the fourth item", [](WinMenu* t) { t->Click(t->ItemPoint(3)); }, 14},
      {"a click outside", [](WinMenu* t) { t->Click(POINT{5, 5}); }, 0},
      {"a click on a greyed item chooses nothing; outside ends",
       [](WinMenu* t) {
         t->Click(t->ItemPoint(1));
         t->Click(POINT{5, 5});
       },
       0},
      {"Escape", [](WinMenu*) { Key(VK_ESCAPE, 0); }, 0},
      {"three times down and Enter: the keys step onto the greyed item too",
       [](WinMenu*) {
         // With nothing selected at first, the three presses go to 11, 12 and 13, and Enter takes
         // 13.
         Key(VK_DOWN, 0);
         Key(VK_DOWN, 0);
         Key(VK_DOWN, 0);
         Key(VK_RETURN, 0);
       },
       13},
      {"Enter on the greyed item chooses nothing; Escape ends",
       [](WinMenu*) {
         Key(VK_DOWN, 0);
         Key(VK_DOWN, 0);
         Key(VK_RETURN, 0);
         Key(VK_ESCAPE, 0);
       },
       0},
      {"nothing fed: off screen the menu cannot be chosen from", [](WinMenu*) {}, 0},
  };
  for (const Case& c : cases) {
    // Each row starts with an empty log and a new menu, so neither the step index nor a selection
    // carries over from the row before.
    g_log = OwnerLog{};
    HMENU menu = OwnerDrawn();
    g_log.steps = {[&] { c.act(this); }};
    EXPECT_EQ(c.answer, TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, owner_, nullptr)) << c.what;
    DestroyMenu(menu);
  }
}

TEST_F(WinMenu, TypedCharactersMnemonicsAndTheOwnersAnswer) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 21, "&Copy");
  AppendMenuA(menu, MF_STRING, 22, "&Paste");
  AppendMenuA(menu, MF_OWNERDRAW, 23, nullptr);
  // The character alone is fed, with 0 as the key. A lower-case p matches the P marked in
  // "&Paste", so case does not count.
  g_log.steps = {[] { Key(0, 'p'); }};
  EXPECT_EQ(22, TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner_, nullptr));
  EXPECT_TRUE(g_log.menuChars.empty()) << "a mnemonic of the layer's own items";

  // The half-width kana of the kana keyboard matches nothing of the layer:
  // the owner answers with the position to carry out.
  g_log = OwnerLog{};
  // The low word is a position counted from 0 and the high word the action, so this carries out
  // the third item, id 23, which has no text and so no mnemonic.
  g_log.menuCharAnswer = MAKELONG(2, MNC_EXECUTE);
  g_log.steps = {[] { Key(0, 0xC1); }};
  EXPECT_EQ(23, TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner_, nullptr));
  ASSERT_EQ(1u, g_log.menuChars.size());
  // The low word carries the typed character, the high word the kind of menu that was open.
  EXPECT_EQ(MAKEWPARAM(0xC1, MF_POPUP), g_log.menuChars[0]);

  // Without TPM_RETURNCMD the choice reaches the owner as WM_COMMAND.
  g_log = OwnerLog{};
  g_log.steps = {[] { Key(0, 'c'); }};
  // Without TPM_RETURNCMD the answer only tells success, so it is 1 and not the id 21.
  EXPECT_EQ(1, TrackPopupMenu(menu, 0, 10, 10, 0, owner_, nullptr));
  // The command waits in the message queue, so the queue must be emptied before the owner's log is
  // checked.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ((std::vector<WPARAM>{21}), g_log.commands);
  DestroyMenu(menu);
}

TEST_F(WinMenu, SubMenusOpenBesideTheirItem) {
  HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_OWNERDRAW, 31, nullptr);
  AppendMenuA(sub, MF_OWNERDRAW, 32, nullptr);
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_OWNERDRAW, 11, nullptr);
  AppendMenuA(menu, MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(sub), nullptr);
  RECT top{};
  g_log.steps = {[&] {
    // Kept apart from the log, since every idle writes g_log.menuRect anew.
    top = g_log.menuRect;
    // Onto the second item: its sub-menu opens to the right, level with it.
    Pointer(0, 0, top.left + 30, top.top + 3 + 20 + 10);
  }};
  HWND subWindow = nullptr;
  RECT subRect{};
  // A step of its own, because the sub-menu opens in answer to the pointer event of the first step
  // and can be looked up only at a later idle.
  g_log.steps.push_back([&] {
    // The idle message still names the first menu's window, so the sub-menu is found by a point:
    // 20 pixels right of the first menu and 10 below the sub-menu's expected top.
    subWindow = WindowFromPoint(POINT{top.right + 20, top.top + 20 + 10});
    if (subWindow) GetWindowRect(subWindow, &subRect);
    // The middle of the sub-menu's second row, id 32. If no window was found, subRect is still all
    // zeros and the assertion after tracking reports it.
    Click(POINT{subRect.left + 30, subRect.top + 3 + 20 + 10});
  });
  EXPECT_EQ(32, TrackPopupMenu(menu, TPM_RETURNCMD, 300, 200, 0, owner_, nullptr));
  ASSERT_NE(nullptr, subWindow);
  EXPECT_NE(g_log.menuWindow, subWindow);
  // With the first menu at 200, the sub-menu's top is 220. Its own frame of 3 puts its first row
  // at 223, level with the second row of the first menu, 200 + 3 + 20.
  EXPECT_EQ(top.top + 20, subRect.top);
  // The sub-menu may overlap the first menu by the width of the frame, but no more.
  EXPECT_GE(subRect.left, top.right - 3);

  // By keys: down to the sub-menu's item, right opens it at its first item.
  g_log = OwnerLog{};
  g_log.steps = {[] {
    Key(VK_DOWN, 0);
    Key(VK_DOWN, 0);
    Key(VK_RIGHT, 0);
    Key(VK_RETURN, 0);
  }};
  EXPECT_EQ(31, TrackPopupMenu(menu, TPM_RETURNCMD, 300, 200, 0, owner_, nullptr));
  DestroyMenu(menu);
}

TEST_F(WinMenu, PlacementAlignsFlipsAndKeepsClearOfARectangle) {
  HMENU menu = OwnerDrawn();
  struct Case {
    UINT flags;
    POINT at;
    bool exclude;
    POINT expected;  // the menu's top-left
  };
  // Four rows of 100 by 20 and the frame: 100 + 6 and 4 * 20 + 6.
  const SIZE size{106, 86};
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Aligned right and bottom, the menu ends at the point: 300 - 106 = 194 and 300 - 86 = 214. Ten
  // pixels from the screen's corner it does not fit, so it flips to the same side unasked. In the
  // last row the point lies inside the excluded rectangle; TPM_VERTICAL keeps x at 100 and moves y
  // to that rectangle's bottom, 140.
  const std::vector<Case> cases = {
      {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {300, 300}, false, {300 - size.cx, 300 - size.cy}},
      {0, {sw - 10, sh - 10}, false, {sw - 10 - size.cx, sh - 10 - size.cy}},
      {TPM_VERTICAL, {100, 100}, true, {100, 140}},
  };
  for (const Case& c : cases) {
    g_log = OwnerLog{};
    // The idle handler notes the menu's rectangle before this step closes it, so the placement can
    // be checked after tracking ends.
    g_log.steps = {[] { Key(VK_ESCAPE, 0); }};
    TPMPARAMS params{sizeof(TPMPARAMS), RECT{90, 90, 200, 140}};
    TrackPopupMenuEx(menu, TPM_RETURNCMD | c.flags, c.at.x, c.at.y, owner_, c.exclude ? &params : nullptr);
    EXPECT_EQ(c.expected.x, g_log.menuRect.left) << c.flags;
    EXPECT_EQ(c.expected.y, g_log.menuRect.top) << c.flags;
  }
  DestroyMenu(menu);
}

TEST_F(WinMenu, OneMenuAtATimeAndWindowMenus) {
  HMENU menu = OwnerDrawn();
  // Starts at -1 so that the 0 of a refused call differs from a step that did not run.
  int nested = -1;
  g_log.steps = {[&] {
    nested = TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner_, nullptr);
    // The refused inner call leaves the outer menu open, so Escape is needed to end it.
    Key(VK_ESCAPE, 0);
  }};
  EXPECT_EQ(0, TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner_, nullptr));
  EXPECT_EQ(0, nested);
  EXPECT_EQ(0, TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, nullptr, nullptr)) << "no owner";
  DestroyMenu(menu);

  EXPECT_EQ(nullptr, GetSystemMenu(owner_, 0)) << "no window menu without WS_SYSMENU";
  HWND framed = CreateWindowExA(0, "QuibMenuOwner", "", WS_POPUP | WS_SYSMENU, 0, 0, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
  HMENU system = GetSystemMenu(framed, 0);
  ASSERT_NE(nullptr, system);
  // Asking again gives the same handle: the window keeps one copy of its menu, and the caller does
  // not destroy it.
  EXPECT_EQ(system, GetSystemMenu(framed, 0));
  EXPECT_EQ(static_cast<UINT_PTR>(SC_CLOSE), MenuItems(system).back().id);
  // Besides ending the menu copy, this must happen before TearDown unregisters the class that both
  // windows share.
  DestroyWindow(framed);
  EXPECT_FALSE(quibwin::testing::MenuExists(system)) << "the copy goes with its window";
}

}  // namespace
