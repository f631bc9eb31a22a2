// The input method's menus: searches and states of the process-wide
// tables, the run-time titles, and the item lists the host is given for a
// real input context.
#include "shell/ime_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/dual_string.h"
#include "platform/core/shared_data.h"
#include "shell/ime_blocks.h"
#include "shell/qb_menu_row.h"
#include "shell/win_ui_ctrlr.h"
#include "support/test_files.h"
#include "ui/ui_exports.h"
#include "ui/ui_extra.h"
#include "win_ui_ctrlr_fixture.h"

namespace {

// Byte offsets for SharedField and SetSharedField. The first four are used on lpShared. kDisabled
// is used on lpShared_Common and starts a run of DWORDs indexed by function number, so the word of
// function 34 lies at 37656 + 4 * 34 = 37792.
constexpr size_t kStyleWord = 85888;
constexpr size_t kStyleChangedWord = 85892;
constexpr size_t kDicSetWidth = 1280 + 68;
constexpr size_t kZorvetWidth = 1280 + 72;
constexpr size_t kDisabled = 37656;

// A row without text gives an empty string, so a comparison with an expected title fails cleanly
// instead of reading through null.
std::u16string Text(const tagQBMENU& row) {
  return row.pszText != nullptr ? std::u16string(static_cast<const WCHAR*>(row.pszText)) : std::u16string();
}

// Each test starts from style 1, no title width and no dictionary or helper names. The menu tables
// and the shared blocks outlive a test, so a test that edits a row directly has to put it back
// itself; TearDown undoes only the disabled functions and the main menu's states.
class ImeMenuTest : public WinUICtrlrTest {
 protected:
  void SetUp() override {
    WinUICtrlrTest::SetUp();
    ui_ = Initialised();
    ui_->FlushMessage();
    info_ = ui_->GetQuibInfo();
    SetStyle(1);
    // A width of -1 turns cutting off, so titles appear whole unless a test sets its own width.
    SetSharedField<INT>(lpShared, kDicSetWidth, -1);
    SetSharedField<INT>(lpShared, kZorvetWidth, -1);
    for (int n = 0; n < 10; ++n) {
      lpShared->DicSet[n].wzTitle[0] = 0;
      lpShared->szZorvetName[n][0] = 0;
    }
  }
  // Runs even when an ASSERT ends a test early, so the functions that tests disable are enabled
  // again for the next one. The states are set afresh only after that, and the controller goes
  // before the base fixture is taken down.
  void TearDown() override {
    for (int function : {34, 176, 185}) Disable(function, false);
    SetMainMenuDispStatus(nullptr, -1);
    ui_.reset();
    WinUICtrlrTest::TearDown();
  }
  static void SetStyle(int style) { SetSharedField<INT>(lpShared, kStyleWord, style); }
  // The words hold "disabled", not "enabled": 1 switches the function off. Rows already in a table
  // change only when the menu is next reflected or listed.
  static void Disable(int function, bool on) {
    SetSharedField<DWORD>(lpShared_Common, kDisabled + 4 * static_cast<size_t>(function), on ? 1 : 0);
  }
  // Lists into room for 64 items and cuts the vector to the returned count. The size is passed in
  // bytes, and the final true goes with the wide item structure; the 8-bit list passes false.
  std::vector<IMEMENUITEMINFOW> Items(const IMEMENUITEMINFOW* parent = nullptr, DWORD flags = IGIMIF_RIGHTMENU,
                                      DWORD mask = 0xFFFFFFFF) {
    std::vector<IMEMENUITEMINFOW> items(64);
    const DWORD n = ui_->GetMenuItems(flags, mask, items.data(), const_cast<IMEMENUITEMINFOW*>(parent),
                                      static_cast<DWORD>(items.size() * sizeof items[0]), true);
    items.resize(n);
    return items;
  }
  // With no buffer and size 0 the call only counts, which lets a test compare the number with what
  // a real listing returns.
  DWORD Count(const IMEMENUITEMINFOW* parent = nullptr, DWORD flags = IGIMIF_RIGHTMENU) {
    return ui_->GetMenuItems(flags, 0xFFFFFFFF, nullptr, const_cast<IMEMENUITEMINFOW*>(parent), 0, true);
  }
  static std::vector<UINT> Ids(const std::vector<IMEMENUITEMINFOW>& items) {
    std::vector<UINT> ids;
    for (const auto& item : items) ids.push_back(item.wID);
    return ids;
  }
  // Separators are listed with ID 0, so they are skipped here and cannot be mistaken for a
  // command.
  static bool Has(const std::vector<IMEMENUITEMINFOW>& items, UINT id) {
    for (const auto& item : items) {
      if (item.wID == id && item.fType != IMFT_SEPARATOR) return true;
    }
    return false;
  }

  // The controller is made anew for each test. info_ is borrowed from it in SetUp and never freed
  // here; tests write modes through it before they list or prepare a menu.
  std::unique_ptr<CWinUICtrlr> ui_;
  _tagQUIBINFO* info_ = nullptr;
};

// Both rows carry command 7, so the returned address alone tells the order of the search: the
// sub-menu is entered before the outer row itself is compared. kQBMenuEnd in nFunc ends a table,
// which is why each array needs its extra row.
TEST_F(ImeMenuTest, ASearchLooksInsideASubMenuBeforeTheRowThatLeadsToIt) {
  tagQBMENU end{};
  end.nFunc = kQBMenuEnd;
  tagQBMENU inner[2] = {{}, end};
  inner[0].nCommand = 7;
  inner[0].nFunc = -1;
  tagQBMENU outer[2] = {{}, end};
  outer[0].nCommand = 7;
  outer[0].nFunc = -1;
  outer[0].pSubMenu = inner;
  EXPECT_EQ(&inner[0], GetMenuItemforIndex(outer, 7));
  EXPECT_EQ(nullptr, GetMenuItemforIndex(outer, 8));

  // Without a table the top menu of the style is searched.
  SetStyle(2);
  // The same null-table search finds 7433 under style 2 and nothing under style 1, because the
  // style decides which top table it starts from.
  const tagQBMENU* row = GetMenuItemforIndex(nullptr, 7433);
  ASSERT_NE(nullptr, row);
  EXPECT_EQ(169, row->nFunc);
  SetStyle(1);
  EXPECT_EQ(nullptr, GetMenuItemforIndex(nullptr, 7433)) << "the purpose menus are not below the main menu";
}

TEST_F(ImeMenuTest, ADisabledFunctionHidesItsRowAndWhatIsBelowIt) {
  SetMainMenuDispStatus(imc_, -1);
  // Set to a shown state beforehand, so that a -2 left by an earlier pass cannot be confused with
  // one written by the call under test.
  GetMenuItemforIndex(HelpMenuTbl, 4864)->nState = -1;
  Disable(176, true);
  Disable(185, true);
  // Function 176 governs row 32 and function 185 governs row 4864 below it. State -2 means hidden;
  // since row 32 is hidden first, the pass does not go down to 4864.
  EXPECT_EQ(1, ReflectDisabledFuncToMenu(MainMenu));
  EXPECT_EQ(-2, GetMenuItemforIndex(MainMenu, 32)->nState);
  EXPECT_NE(-2, GetMenuItemforIndex(MainMenu, 24)->nState);
  // The help row's own sub-menu is not reached below a hidden row.
  EXPECT_NE(-2, GetMenuItemforIndex(HelpMenuTbl, 4864)->nState);
  // Only 176 is enabled again. Row 32 still holds -2 from the first pass, so the states are set
  // afresh before reflecting; 185 is still disabled and now hides 4864.
  Disable(176, false);
  SetMainMenuDispStatus(imc_, -1);
  ReflectDisabledFuncToMenu(MainMenu);
  EXPECT_EQ(-2, GetMenuItemforIndex(HelpMenuTbl, 4864)->nState) << "below a shown row it is hidden";

  // Function 34 disables every menu: nothing is reflected or listed.
  Disable(34, true);
  EXPECT_EQ(0, ReflectDisabledFuncToMenu(MainMenu));
  EXPECT_EQ(0u, Count());
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(0, ReflectDisabledFuncToMenu(nullptr));
}

TEST_F(ImeMenuTest, DictionarySetTitlesAreCutToTheirWidthAndNumbered) {
  std::u16string longTitle(80, u'辞');
  // Copies 81 units, the 80 characters and the terminator, since the title is read as a
  // null-terminated string.
  std::memcpy(lpShared->DicSet[0].wzTitle, longTitle.c_str(), (longTitle.size() + 1) * sizeof(WCHAR));
  std::memcpy(lpShared->DicSet[9].wzTitle, u"Ten", sizeof u"Ten");
  // The selection counts from 0, so 9 is the tenth set and checks SubMenu11[9].
  info_->dwActiveDicSel = 9;

  // With width 10 the 80-character title keeps its first 10 characters and gains "...", while
  // "Ten" fits and stays whole. A set without a title falls back to its numbered default text, and
  // its bEnableDicSetTitle entry is 0.
  SetSharedField<INT>(lpShared, kDicSetWidth, 10);
  SetDicSetTitle(info_);
  EXPECT_EQ(u"[" + longTitle.substr(0, 10) + u"...]変換(&1)", Text(SubMenu11[0]));
  EXPECT_EQ(u"辞書セット2変換(&2)", Text(SubMenu11[1]));
  EXPECT_EQ(u"[Ten]変換(&0)", Text(SubMenu11[9])) << "the tenth set uses access key 0";
  EXPECT_EQ(1, bEnableDicSetTitle[0]);
  EXPECT_EQ(0, bEnableDicSetTitle[1]);
  EXPECT_EQ(1, SubMenu11[9].fChecked);
  EXPECT_EQ(0, SubMenu11[0].fChecked);

  SetSharedField<INT>(lpShared, kDicSetWidth, -1);
  SetDicSetTitle(info_);
  EXPECT_EQ(u"[" + longTitle + u"]変換(&1)", Text(SubMenu11[0])) << "no width: the whole title";
}

// State -2 hides a row, 0 greys it and -1 shows it here. With no names the ten helper rows are
// hidden and only the no-entry row, index 10, remains.
TEST_F(ImeMenuTest, HelperRowsShowUpToTheLastNamedEntry) {
  EXPECT_EQ(0, SetZORVETTitle());
  for (int n = 0; n < 10; ++n) EXPECT_EQ(-2, SubMenu12[n].nState) << n;
  EXPECT_EQ(0, SubMenu12[10].nState) << "the no-entry row stays greyed";

  // Names at 0 and 2 make index 2 the last named entry, so rows 0 to 2 show. The gap at 1 keeps
  // its place with an empty title, which leaves the later numbers and access keys unchanged.
  std::strcpy(lpShared->szZorvetName[0], "One");
  std::strcpy(lpShared->szZorvetName[2], "Three");
  EXPECT_EQ(1, SetZORVETTitle());
  EXPECT_EQ(u"1:[One](&1)", Text(SubMenu12[0]));
  EXPECT_EQ(u"2:(&2)", Text(SubMenu12[1]));
  EXPECT_EQ(u"3:[Three](&3)", Text(SubMenu12[2]));
  for (int n = 0; n < 3; ++n) EXPECT_EQ(-1, SubMenu12[n].nState) << n;
  for (int n = 3; n < 10; ++n) EXPECT_EQ(-2, SubMenu12[n].nState) << n;
  EXPECT_EQ(-2, SubMenu12[10].nState);
  EXPECT_EQ(0, bEnableZORVETTitle[1]);

  // Index 9 is numbered 0. Width 6 keeps "A long", the first six characters, before the dots.
  std::strcpy(lpShared->szZorvetName[9], "A long helper name");
  SetSharedField<INT>(lpShared, kZorvetWidth, 6);
  SetZORVETTitle();
  EXPECT_EQ(u"0:[A long...](&0)", Text(SubMenu12[9]));
}

TEST_F(ImeMenuTest, TheBasicMenuListsItsRowsWithoutDoubleSeparators) {
  const std::vector<IMEMENUITEMINFOW> items = Items();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.size(), Count()) << "a count request counts what a list gives";
  EXPECT_NE(IMFT_SEPARATOR, items.front().fType);
  // Hidden rows could leave two separators next to each other or one at the top; the listing has
  // to drop the surplus ones.
  for (size_t i = 1; i < items.size(); ++i) {
    EXPECT_FALSE(items[i - 1].fType == IMFT_SEPARATOR && items[i].fType == IMFT_SEPARATOR) << i;
  }
  for (const auto& item : items) {
    EXPECT_EQ(sizeof(IMEMENUITEMINFOW), item.cbSize);
    if (item.fType == IMFT_SEPARATOR) {
      EXPECT_EQ(0u, item.wID);
    }
  }
  EXPECT_TRUE(Has(items, 10)) << "the reset row, enabled with a context";
  EXPECT_TRUE(Has(items, 24));
  for (UINT inputSettings : {1u, 2u, 3u, 8u}) EXPECT_FALSE(Has(items, inputSettings)) << inputSettings;

  // The checked style row is a radio item; the same row as a check box is
  // a plain item that is still checked.
  auto basic = [](const std::vector<IMEMENUITEMINFOW>& list) {
    // A missing row comes back zeroed. Its type would then look like a plain item, but the checked
    // state expected in both cases still tells the two apart.
    for (const auto& item : list) {
      if (item.wID == 5120) return item;
    }
    return IMEMENUITEMINFOW{};
  };
  IMEMENUITEMINFOW row = basic(items);
  EXPECT_EQ(IMFT_RADIOCHECK, row.fType);
  EXPECT_EQ(IMFS_CHECKED, row.fState);
  EXPECT_EQ(u"基本のメニュー(&L)", std::u16string(row.szString));
  // This edits the process-wide table, so the flag is cleared straight after the second listing.
  tagQBMENU* table = GetMenuItemforIndex(MainMenu, 5120);
  table->fCheckBox = 1;
  row = basic(Items());
  table->fCheckBox = 0;
  EXPECT_EQ(0u, row.fType);
  EXPECT_EQ(IMFS_CHECKED, row.fState);
}

// A row whose helper program or module is not in the product folder is
// greyed, where choosing it would open nothing and say nothing; the same
// row is usable once its helper is there.
TEST_F(ImeMenuTest, RowsOfHelpersThatAreNotInstalledAreGreyed) {
  struct Case {
    UINT id;
    const char* helper;
  } const cases[] = {
      {21, "QUIB20CP.EXE"},  // character palette
      {22, "quibsk.so"},     // click palette
      {38, "quibdp.so"},     // date palette
      {34, "quibhw.so"},     // handwriting
      {35, "quibnv.so"},     // navigation
  };
  // The folder starts empty and replaces the install folder in the shared block. EXPECT failures
  // do not leave the test, so the saved path is still copied back at the end.
  quibtest::TempDir folder;
  char saved[sizeof lpShared->szInstallFolder];
  std::memcpy(saved, lpShared->szInstallFolder, sizeof saved);
  std::snprintf(lpShared->szInstallFolder, sizeof lpShared->szInstallFolder, "%s", folder.path().c_str());
  // Lists the menu again on every call, so the check sees a helper file as soon as it is written.
  // The value 0xFFFF for an absent row differs from both expected states.
  auto state = [&](UINT id) {
    for (const auto& item : Items()) {
      if (item.wID == id) return item.fState;
    }
    return static_cast<UINT>(0xFFFF);
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<UINT>(IMFS_GRAYED), state(c.id)) << c.helper << " missing";
    // An empty file is enough: the row depends on the helper being present, not on what it
    // contains.
    quibtest::WriteText(folder.File(c.helper), "");
    EXPECT_EQ(0u, state(c.id)) << c.helper << " installed";
  }
  std::memcpy(lpShared->szInstallFolder, saved, sizeof saved);
}

TEST_F(ImeMenuTest, TheInputSettingsMenuAndASubMenu) {
  SetStyle(3);
  // The top menu must be listed before the sub-menu, because that is when the mode is marked. Mode
  // 2 marks the second row, sub[1], with ID 257.
  info_->dwInputMode = 2;  // marked when the top menu is listed
  const std::vector<IMEMENUITEMINFOW> items = Items();
  EXPECT_TRUE(Has(items, 1));
  EXPECT_TRUE(Has(items, 10));
  EXPECT_FALSE(Has(items, 24)) << "the basic menu's rows are not in this style";
  for (const auto& item : items) {
    if (item.wID == 1) {
      EXPECT_EQ(IMFT_SUBMENU, item.fType & IMFT_SUBMENU);
    }
  }

  // Only the ID is filled in, since the parent row is looked up by it. An ID that no row has gives
  // a count of 0.
  IMEMENUITEMINFOW parent{};
  parent.wID = 1;
  EXPECT_EQ(4u, Count(&parent));
  const std::vector<IMEMENUITEMINFOW> sub = Items(&parent);
  EXPECT_EQ((std::vector<UINT>{256, 257, 258, 259}), Ids(sub));
  EXPECT_EQ(IMFT_RADIOCHECK, sub[1].fType) << "half-width input is the mode";
  EXPECT_EQ(IMFS_CHECKED, sub[1].fState & IMFS_CHECKED);
  EXPECT_EQ(0u, sub[0].fState & IMFS_CHECKED);

  parent.wID = 9999;
  EXPECT_EQ(0u, Count(&parent));
}

TEST_F(ImeMenuTest, TheTrayMenuAndTheEightBitList) {
  // Flags of 0, without IGIMIF_RIGHTMENU, ask for the tray menu. Its single row exists only while
  // dwTrayMode is set.
  std::vector<IMEMENUITEMINFOW> tray = Items(nullptr, 0);
  ASSERT_EQ(1u, tray.size());
  EXPECT_EQ(128u, tray[0].wID);
  EXPECT_EQ(u"トレイから出す", std::u16string(tray[0].szString));
  lpShared_Common->dwTrayMode = 0;
  EXPECT_EQ(0u, Count(nullptr, 0));
  lpShared_Common->dwTrayMode = 1;
  EXPECT_EQ(1u, Count(nullptr, 0));
  IMEMENUITEMINFOW parent{};
  parent.wID = 1;
  EXPECT_EQ(0u, Count(&parent, 0)) << "the tray menu has no sub-menus";

  std::vector<IMEMENUITEMINFOA> items(64);
  const DWORD n = GetImeMenuItems(imc_, info_, IGIMIF_RIGHTMENU, 0xFFFFFFFF, items.data(), nullptr, 0, false);
  ASSERT_EQ(Items().size(), n);
  bool sawSeparator = false;
  for (DWORD i = 0; i < n; ++i) {
    EXPECT_EQ(sizeof(IMEMENUITEMINFOA), items[i].cbSize);
    if (items[i].fType == IMFT_SEPARATOR) sawSeparator = true;
    if (items[i].wID == 5120) {
      // The expected text goes through CDualString too, so the test does not spell out the
      // converted bytes.
      EXPECT_EQ(CDualString(u"基本のメニュー(&L)").GetStringA(), items[i].szString);
    }
  }
  EXPECT_TRUE(sawSeparator);
}

TEST_F(ImeMenuTest, TheResetHidesTheStyleRowsAndTheSeparatorBeforeThem) {
  SetMainMenuDispStatus(imc_, 0);
  // Looks for the first style row by its command, so the test does not depend on its position. The
  // row must be at the top level with its separator directly before it.
  int i = 0;
  while (MainMenu[i].nCommand != 5120) ++i;
  EXPECT_EQ(-2, MainMenu[i - 1].nState);
  for (int k = i; k < i + 3; ++k) EXPECT_EQ(-2, MainMenu[k].nState);
  SetMainMenuDispStatus(imc_, -1);
  EXPECT_EQ(1, MainMenu[i].nState);
  EXPECT_EQ(1, MainMenu[i - 1].nState);
  // A style of 4 is not known and is answered with 0.
  EXPECT_EQ(0, SetMainMenuDispStatus(imc_, 4));
}

TEST_F(ImeMenuTest, ThePurposeMenuFollowsTheContext) {
  SetStyle(2);
  ImmSetOpenStatus(imc_, TRUE);
  EXPECT_EQ(1, SetMainMenuDispStatus(imc_, 2));
  // The row names the action it offers, not the present state: with input open it offers to turn
  // it off, and the other way round.
  EXPECT_EQ(u"日本語入力をオフにする(&J)", Text(PurposeMenu[0]));
  EXPECT_EQ(0, GetMenuItemforIndex(PurposeMenu, 5384)->nState) << "no candidate list is open";
  ImmSetOpenStatus(imc_, FALSE);
  SetMainMenuDispStatus(imc_, 2);
  EXPECT_EQ(u"日本語入力をオンにする(&J)", Text(PurposeMenu[0]));
  EXPECT_EQ(0, SetMainMenuDispStatus(nullptr, 2)) << "without an engine context";
}

TEST_F(ImeMenuTest, PunctuationPairsFollowTheStyleBits) {
  struct Case {
    DWORD bits;
    const char16_t* chosen;
    const char16_t* other;
  };
  const Case cases[] = {
      {15, u"、。「」・ (&A)", u"，．［］／ (&B)"},
      {0, u"，．［］／ (&A)", u"、。「」・ (&B)"},
      {8 | 2, u"、．「」／ (&A)", u"，。［］・ (&B)"},
  };
  for (const Case& c : cases) {
    WCHAR a[kPunctuationUnits], b[kPunctuationUnits];
    // A set bit picks the Japanese form of one mark and a clear bit the full-width Western form;
    // the second buffer receives the opposite of each. For 8 | 2 = 10, the two set bits give 、 and
    // 「」, while the clear ones leave ． and ／.
    getKutoutenModeSub(c.bits, a, b);
    EXPECT_EQ(std::u16string(c.chosen), std::u16string(a)) << c.bits;
    EXPECT_EQ(std::u16string(c.other), std::u16string(b)) << c.bits;
  }
}

TEST_F(ImeMenuTest, RowsSetFromOutsideSwitchTextAndHandler) {
  // The value is the current state and the row offers the way out of it: 1 installs RemoveTaskBar,
  // 0 installs SetTaskBar. Two 16-bit values change the state instead: 0xFFFF greys the row and
  // 0xFFFE, which is -2 in 16 bits, hides it.
  SetQuibPaletteMenuItem(0, 8192, 1);
  tagQBMENU* dock = GetMenuItemforIndex(SubMenuQuibPalette, 8192);
  EXPECT_EQ(u"タスクバーから分離(&S)", Text(*dock));
  EXPECT_EQ(RemoveTaskBar, dock->pfnHandler);
  SetQuibPaletteMenuItem(0, 8192, 0);
  EXPECT_EQ(SetTaskBar, dock->pfnHandler);
  SetQuibPaletteMenuItem(0, 8192, 0xFFFF);
  EXPECT_EQ(0, dock->nState);

  SetQuibPaletteMenuItem(0, 8195, 1);
  EXPECT_EQ(SetOutTray, GetMenuItemforIndex(SubMenuQuibPalette, 8195)->pfnHandler);
  SetQuibPaletteMenuItem(0, 8195, 0xFFFE);
  EXPECT_EQ(-2, GetMenuItemforIndex(SubMenuQuibPalette, 8195)->nState);
  SetQuibPaletteMenuItem(0, 8195, 0);

  SetFKGuideMenuItem(0, 12289, 0);
  EXPECT_EQ(0, GetMenuItemforIndex(qbFKGMenu, 12289)->fChecked);
  SetFKGuideMenuItem(0, 12291, 1);
  EXPECT_EQ(FKGResetV, GetMenuItemforIndex(qbFKGMenu, 12291)->pfnHandler);
  // The guide rows belong to a process-wide table, so both are set once more after the checks.
  SetFKGuideMenuItem(0, 12291, 0);
  SetFKGuideMenuItem(0, 12289, 1);

  // The search goes down from MainMenu into the help table. The return value tells whether the
  // command was found, so 9999 gives 0.
  EXPECT_EQ(1, SetMainMenuItem(MainMenu, 4867, 0xFFFE)) << "found in a sub-menu";
  EXPECT_EQ(-2, GetMenuItemforIndex(HelpMenuTbl, 4867)->nState);
  SetMainMenuItem(MainMenu, 4867, -1);
  EXPECT_EQ(0, SetMainMenuItem(MainMenu, 9999, 1));
}

TEST_F(ImeMenuTest, TheStyleRowsChangeTheStyleOnlyWhenStylesAreOn) {
  // Style 0 means that styles are off, and the handler leaves it alone. From style 1 it moves to 2
  // and raises the changed word; choosing 2 again does not raise it.
  SetStyle(0);
  SetSharedField<INT>(lpShared, kStyleChangedWord, 0);
  SetPurposeMenu(nullptr);
  EXPECT_EQ(0, GetMenuStyle());
  SetStyle(1);
  SetPurposeMenu(nullptr);
  EXPECT_EQ(2, GetMenuStyle());
  EXPECT_EQ(1, SharedField<INT>(lpShared, kStyleChangedWord));
  EXPECT_EQ(PurposeMenu, TopMenu());
  SetSharedField<INT>(lpShared, kStyleChangedWord, 0);
  SetPurposeMenu(nullptr);
  EXPECT_EQ(0, SharedField<INT>(lpShared, kStyleChangedWord)) << "the same style is no change";
  SetInputModeMenu(nullptr);
  EXPECT_EQ(3, GetMenuStyle());
  // Style 3 shares the MainMenu table with the basic style and differs in which rows are shown;
  // only style 2 has a table of its own.
  EXPECT_EQ(MainMenu, TopMenu());
}

TEST_F(ImeMenuTest, AWindowsContextPreparesTheMenusBeforeTheyOpen) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  // The input context is kept in the window's extra bytes. Without this room SetWindowLongA could
  // not store it at kUIWndLongContext, and the menus would find no context.
  wc.cbWndExtra = 16;
  wc.lpszClassName = "QuibMenuTestUI";
  RegisterClassExA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  SetWindowLongA(window, kUIWndLongContext, reinterpret_cast<LONG_PTR>(imc_));

  info_->dwInputMode = 3;
  info_->bRomanInput = 0;
  // A null menu prepares all of them. Mode 3 checks index 2 of SubMenu1, and bRomanInput 0 checks
  // index 1 of SubMenu5; SubMenu1L holds both groups, so it gets marks at 2 and 6.
  getSubMenuMode(window, nullptr, 0);
  EXPECT_EQ(1, SubMenu1[2].fChecked) << "code input";
  EXPECT_EQ(1, SubMenu5[1].fChecked) << "kana input";
  EXPECT_EQ(1, SubMenu1L[2].fChecked);
  EXPECT_EQ(1, SubMenu1L[6].fChecked) << "the combined menu marks both";
  EXPECT_EQ(0, SubMenu1L[5].fChecked);

  // The flag clears the marks and enables every row.
  getSubMenuMode(window, SubMenu1, 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(0, SubMenu1[i].fChecked) << i;
    EXPECT_EQ(1, SubMenu1[i].nState) << i;
  }

  // A menu with every row hidden opens nothing.
  Disable(34, true);
  // Starts at a known row rather than null, so an unchanged pointer proves that the call wrote
  // nothing.
  const tagQBMENU* chosen = &MainMenu[0];
  EXPECT_EQ(0u, PopupMenu(window, nullptr, MainMenu, 0, nullptr, 0, &chosen, 0, 0, 0, nullptr));
  EXPECT_EQ(&MainMenu[0], chosen) << "nothing handed back";
  DestroyWindow(window);
}

// The function buttons of the menus show the context's modes: the
// proof-reading mode's three pictures (on without a context) and the
// incremental candidates' on and off, in the pictures of the device's depth.
TEST_F(ImeMenuTest, FunctionButtonsShowTheContextsModes) {
  auto names = [](int function) {
    return std::string(FuncBtmp[function][0]) + " " + FuncBtmp[function][1];
  };
  // Each state the button switches to has its pictures in the library.
  auto pictured = [](int function) {
    // Each function has a pair of picture names, and both must load. A loaded bitmap belongs to
    // the caller, so it is deleted before the next one is asked for.
    for (int second = 0; second < 2; ++second) {
      HBITMAP picture = GetFuncButtonBitmap(static_cast<UINT>(function), second);
      if (picture == nullptr) return false;
      DeleteFuncButtonBitmap(picture);
    }
    return true;
  };
  // The table is process-wide: put back as found.
  struct Saved {
    // Keeps the name pointers of the three functions used below and writes them back on
    // destruction, so the table is restored however the test ends.
    const char* rows[3][2];
    Saved() {
      for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 2; ++k) rows[i][k] = FuncBtmp[Function(i)][k];
      }
    }
    ~Saved() {
      for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 2; ++k) FuncBtmp[Function(i)][k] = rows[i][k];
      }
    }
    static int Function(int i) { return i == 0 ? 156 : i == 1 ? 164 : 230; }
  } saved;
  const struct {
    DWORD mode;
    const char* expected;
  } proof[] = {{0, "PROOF_OFF LPROOF_OFF"}, {1, "PROOF_ON LPROOF_ON"}, {2, "PROOF_STRONG LPROOF_STRONG"}};
  for (const auto& c : proof) {
    info_->dwProofMode = c.mode;
    SetProofModeMenu(nullptr, imc_);
    EXPECT_EQ(c.expected, names(230)) << c.mode;
    EXPECT_TRUE(pictured(230)) << c.expected;
  }
  // Mode 0 would give the OFF pictures with a context, so getting ON here shows that a null
  // context does not fall back to this field.
  info_->dwProofMode = 0;
  SetProofModeMenu(nullptr, nullptr);
  EXPECT_EQ("PROOF_ON LPROOF_ON", names(230)) << "no input context";

  HDC dc = GetDC(nullptr);
  // Depth is bits per pixel times planes: 32 * 1 counts as deep, while 8 * 1 does not and expects
  // the names ending in _16.
  const bool deep = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) > 8;
  ReleaseDC(nullptr, dc);
  info_->bIncrement = 1;
  SetIncrementalMenu(nullptr, imc_);
  EXPECT_EQ(deep ? "INCRE_ON LINCRE_ON" : "INCRE_ON_16 LINCRE_ON_16", names(156));
  EXPECT_TRUE(pictured(156));
  info_->bIncrement = 0;
  SetIncrementalMenu(nullptr, imc_);
  EXPECT_EQ(deep ? "INCRE_OFF LINCRE_OFF" : "INCRE_OFF_16 LINCRE_OFF_16", names(156));
  EXPECT_TRUE(pictured(156));

  SetExtraTransMenuName(u"翻訳", 0);
  EXPECT_EQ("EXTRATRANS_OFF EXTRATRANS_OFF_L", names(164));
  EXPECT_TRUE(pictured(164));
  SetExtraTransMenuName(u"翻訳", 1);
  EXPECT_EQ("EXTRATRANS_ON EXTRATRANS_ON_L", names(164));
  EXPECT_TRUE(pictured(164));
  SetExtraTransMenuName(nullptr, 0);
}

}  // namespace
