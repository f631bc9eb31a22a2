// The dictionary-switch menu's table: which rows exist in which form, and
// every word of every row.
#include "ui/dic_switch_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds the menu table from a list of dictionaries and option flags, then reads its rows through
// the global g_pDicSwitchMenu. The empty handlers serve only as distinct addresses, so a row's
// pfnHandler shows which command it was given. BuildDicSwitchMenu answers the number of rows
// before the end row, or -1 when there is no dictionary. Since the table and g_nDicCount are
// global, the fixture destroys the menu after each test.
void OnCand(_tagUIEXTRA*) {}
void OnDrm(_tagUIEXTRA*) {}
void Maximize(_tagUIEXTRA*) {}
void Copy(_tagUIEXTRA*) {}
void Kwic(_tagUIEXTRA*) {}
void Prev(_tagUIEXTRA*) {}
void Next(_tagUIEXTRA*) {}
void Org(_tagUIEXTRA*) {}
void Clause(_tagUIEXTRA*) {}
void Select(_tagUIEXTRA*) {}

DicSwitchHandlers Handlers() {
  DicSwitchHandlers h;
  h.dicSwitch = OnCand;
  h.dicSwitchOnDrmWnd = OnDrm;
  h.maximize = Maximize;
  h.copyComment = Copy;
  h.copyKwic = Kwic;
  h.jumpToPrev = Prev;
  h.jumpToNext = Next;
  h.returnToOrg = Org;
  h.searchSingleComp = Clause;
  h.searchSelectString = Select;
  return h;
}

// Two Japanese dictionaries; only the second has a hit and is shown.
DicSwitchMenuItems TwoDictionaries() {
  // All other options keep their defaults, which give the drop-down form; tests switch on further
  // groups of rows themselves.
  DicSwitchMenuItems items;
  items.dics = {{"eiwa", kDicInfoJapanese, 1}, {"kokugo", kDicInfoJapanese | kDicInfoShown | kDicInfoHasHit, 1}};
  return items;
}

// Fits only rows flagged QBMS_UNICODE: pszText is untyped, 8-bit titles are read as char, and a
// separator has a null text.
std::u16string TextW(const tagQBMENU& row) { return static_cast<const char16_t*>(row.pszText); }

class DicSwitchMenuTest : public ::testing::Test {
 protected:
  // Also runs when a test built no menu or has already destroyed it, so the call must accept an
  // empty state.
  void TearDown() override { DestroyDicSwitchMenu(); }
};

TEST_F(DicSwitchMenuTest, NoDictionaryMakesNoMenu) {
  EXPECT_EQ(-1, BuildDicSwitchMenu(DicSwitchMenuItems(), Handlers()));
  EXPECT_EQ(nullptr, g_pDicSwitchMenu);
  EXPECT_EQ(-1, g_nDicCount);
}

TEST_F(DicSwitchMenuTest, TheDropDownFormHoldsOnlyDictionaryRowsAndTheEnd) {
  DicSwitchMenuItems items = TwoDictionaries();
  // Kind 0 keeps this entry out of the table even though it has a hit: three dictionaries give two
  // rows.
  items.dics.push_back({"kind zero", kDicInfoJapanese | kDicInfoHasHit, 0});
  ASSERT_EQ(2, BuildDicSwitchMenu(items, Handlers()));
  EXPECT_EQ(3, g_nDicCount) << "the handlers test against every dictionary";
  const tagQBMENU* rows = g_pDicSwitchMenu;
  // The first has no hit: greyed, no mark.
  EXPECT_EQ(0, rows[0].fChecked);
  EXPECT_EQ(0, rows[0].nState);
  EXPECT_STREQ("eiwa", static_cast<const char*>(rows[0].pszText));
  EXPECT_EQ(0u, rows[0].reserved);
  // onCandidateWindow is unset here, so the rows get the handler for the reference window; the
  // clause test sets it and finds OnCand instead.
  EXPECT_EQ(OnDrm, rows[0].pfnHandler);
  EXPECT_EQ(1, rows[1].fChecked);
  EXPECT_EQ(1, rows[1].nState);
  EXPECT_EQ(1u, rows[1].reserved);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(-1, rows[i].nFunc);
    EXPECT_EQ(0, rows[i].fMenuFlag) << "8-bit titles";
    EXPECT_EQ(1, rows[i].nDefState);
    EXPECT_EQ(0, rows[i].fCheckBox) << "a radio mark";
  }
  EXPECT_EQ(kQBMenuEnd, rows[2].nFunc);
  EXPECT_EQ(-2, rows[2].nState);
  EXPECT_EQ(-2, rows[2].nDefState);
}

TEST_F(DicSwitchMenuTest, TheLongFormForTwoDictionaries) {
  DicSwitchMenuItems items = TwoDictionaries();
  // The count of 11 is two dictionaries, one separator and the eight rows 3 to 10 that these
  // options and words add.
  items.windowItems = items.history = items.clauseSearch = true;
  items.maximised = true;
  items.kwic = u"go";
  items.canPrev = true;
  items.orgKeyword = u"今日";
  // 2 is the smallest target that brings the clause row.
  items.target = 2;
  items.clause = u"今日は";
  items.selection = true;
  const int rows = BuildDicSwitchMenu(items, Handlers());
  ASSERT_EQ(11, rows);
  const tagQBMENU* t = g_pDicSwitchMenu;
  // Separator after the dictionaries.
  EXPECT_EQ(-1, t[2].nState);
  EXPECT_EQ(255, t[2].nCommand);
  EXPECT_EQ(255u, t[2].dwKindMask);
  EXPECT_EQ(nullptr, t[2].pszText);
  EXPECT_STREQ("\x8A\x67\x91\xE5\x95\x5C\x8E\xA6(&Z)", static_cast<const char*>(t[3].pszText));
  EXPECT_EQ(1, t[3].fChecked);
  EXPECT_EQ(1, t[3].fCheckBox);
  EXPECT_EQ(Maximize, t[3].pfnHandler);
  EXPECT_STREQ("\x83\x52\x83\x73\x81\x5B(&C)", static_cast<const char*>(t[4].pszText));
  // The word from kwic is set between the brackets of the title; the rows for orgKeyword and
  // clause are built the same way.
  EXPECT_EQ(u"【go】のコピー(&K)", TextW(t[5]));
  EXPECT_EQ(u"戻る(&B)", TextW(t[6]));
  EXPECT_EQ(1, t[6].nState);
  EXPECT_EQ(u"進む(&F)", TextW(t[7]));
  EXPECT_EQ(0, t[7].nState) << "nothing to go forward to";
  EXPECT_EQ(u"【今日】の検索結果に戻る(&O)", TextW(t[8]));
  EXPECT_EQ(u"【今日は】を検索(&R)", TextW(t[9]));
  EXPECT_EQ(u"選択中の文字を検索(&S)", TextW(t[10]));
  EXPECT_EQ(Select, t[10].pfnHandler);
  for (int i = 5; i <= 10; ++i) {
    EXPECT_EQ(QBMS_UNICODE, t[i].fMenuFlag) << i;
    EXPECT_EQ(-2, t[i].nDefState) << i;
    EXPECT_EQ(-1, t[i].nFunc) << i;
  }
  EXPECT_EQ(kQBMenuEnd, t[11].nFunc);
  // Every word no row sets is 0, in the rows after the end too.
  const size_t capacity = 2 + 10;
  for (size_t i = 0; i < capacity; ++i) {
    EXPECT_EQ(0, t[i].fBitmap) << i;
    EXPECT_EQ(nullptr, t[i].pSubMenu) << i;
    EXPECT_EQ(0u, t[i].dwStyleMask) << i;
    // Rows 0 and 1 use reserved to tell the dictionaries apart and row 2 is the separator, so the
    // check for 0 starts at row 3.
    if (i >= 3) {
      EXPECT_EQ(0u, t[i].reserved) << i;
    }
  }
  // The end row fills the last row of the table: only its three words set.
  tagQBMENU end{};
  end.nState = end.nFunc = end.nDefState = -2;
  // Comparing the whole row as bytes catches any stray value in a member that is not named here.
  EXPECT_EQ(0, std::memcmp(&end, &t[capacity - 1], sizeof end));
  EXPECT_EQ(0, t[capacity - 2].fChecked);
  EXPECT_EQ(0, t[capacity - 2].nCommand);
  EXPECT_EQ(0, t[capacity - 2].fCheckBox);
}

TEST_F(DicSwitchMenuTest, AChosenRowNamesItsDictionaryBehindTheRowsBeforeTheMenu) {
  EXPECT_EQ(-1, DicSwitchMenuDictionary(0, 0)) << "no menu";
  // A dictionary of kind 0 has no row, but the test counts every dictionary.
  DicSwitchMenuItems items = TwoDictionaries();
  // Put in front, the hidden entry shifts the others: it is dictionary 0, "eiwa" is 1 and "kokugo"
  // is 2, while the menu rows still start with "eiwa".
  items.dics.insert(items.dics.begin(), {"hidden", kDicInfoJapanese, 0});
  ASSERT_EQ(2, BuildDicSwitchMenu(items, Handlers()));
  EXPECT_EQ(3, g_nDicCount);
  // The candidate menu's shown rows come first.
  tagQBMENU table[5] = {};
  table[0].nState = 1;
  table[1].nState = -2;  // removed
  table[2].nState = 1;
  table[2].pSubMenu = g_pDicSwitchMenu;  // the row the menu hangs on
  table[3].nState = 0;
  table[4].nFunc = kQBMenuEnd;
  const unsigned before = MenuRowsBefore(table);
  EXPECT_EQ(2u, before);
  // Row 2 less the 2 rows before gives menu row 0, which is dictionary 1 because dictionary 0 has
  // no row. Likewise 3 gives menu row 1 and dictionary 2, and 5 gives menu row 3, past the end.
  EXPECT_EQ(1, DicSwitchMenuDictionary(2, before)) << "the first row is dictionary 1";
  EXPECT_EQ(2, DicSwitchMenuDictionary(3, before));
  EXPECT_EQ(-1, DicSwitchMenuDictionary(5, before)) << "beyond the dictionaries";
  EXPECT_EQ(-1, DicSwitchMenuDictionary(1, before)) << "a row of the candidate menu";
}

TEST_F(DicSwitchMenuTest, TheClauseSearchNeedsATargetOfTwoOrMore) {
  struct Case {
    const char* name;
    WORD target;
    bool row;
  };
  // 0xFFFF is numerically above 2 yet must give no row, so a plain unsigned "two or more"
  // comparison would not be enough.
  const Case cases[] = {{"unknown", 0xFFFF, false}, {"one", 1, false}, {"two", 2, true}, {"three", 3, true}};
  for (const Case& c : cases) {
    DicSwitchMenuItems items = TwoDictionaries();
    items.history = items.clauseSearch = items.onCandidateWindow = true;
    items.target = c.target;
    items.clause = u"kw";
    const int rows = BuildDicSwitchMenu(items, Handlers());
    // Two dictionaries, back and forward, and a separator with the row.
    EXPECT_EQ(c.row ? 6 : 4, rows) << c.name;
    EXPECT_EQ(OnCand, g_pDicSwitchMenu[0].pfnHandler) << c.name;
    if (c.row) {
      EXPECT_EQ(u"【kw】を検索(&R)", TextW(g_pDicSwitchMenu[5])) << c.name;
    }
    // Each case starts without a table, so no row from the case before can satisfy its checks.
    DestroyDicSwitchMenu();
  }
}

}  // namespace
