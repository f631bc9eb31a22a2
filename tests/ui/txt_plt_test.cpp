// The text palette's menu: the rows it builds from the phrase files in a
// temporary folder (user collection, extension collections, greetings),
// what a chosen row records, the settings sub-menu and the clear area
// around the caret; the menu is opened off screen and driven with keys.
#include "ui/txt_plt.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data_header_fixture.h"
#include "platform/core/clipboard.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "support/menu_owner.h"
#include "support/test_files.h"
#include "ui/tp_data.h"
#include "ui/tp_data_file.h"
#include "ui/text_pal_send.h"
#include "ui/ui_bitmap.h"

namespace {

using quibwin::testing::Key;

// Opens the palette's menu, steers it with keys and checks the table of rows it built and the
// choice it recorded. A test writes its phrase files into temporary folders, makes a palette that
// looks there and calls Run, which stores the key steps in the two globals here and opens the
// menu. While the menu waits, its owner gets WM_ENTERIDLE and performs the next step. Rows, result
// code and texts are read from the palette afterwards.
std::vector<std::function<void()>> g_steps;
// The step the next wait will run; Run puts it back to 0.
size_t g_next = 0;

// A wait of the menu runs one step, and waits after the last step do nothing. Messages the menu
// forwarder takes are answered with its result, the rest by the default procedure.
LRESULT PaletteOwner(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_ENTERIDLE) {
    if (g_next < g_steps.size()) g_steps[g_next++]();
    return 0;
  }
  LRESULT result = 0;
  return quibtest::ForwardMenuMessage(h, m, w, l, &result) ? result : DefWindowProcA(h, m, w, l);
}

// A separator has no text pointer and reads as empty, so both kinds of row can be compared alike.
std::u16string TextOf(const tagQBMENU& row) {
  return row.pszText ? std::u16string(static_cast<const char16_t*>(row.pszText)) : std::u16string();
}

// Its identifier is its place in the list passed to WriteFile, from 1; members are phrase
// identifiers.
struct Category {
  std::u16string name;
  std::vector<BYTE> members;
};
struct Phrase {
  DWORD id;
  std::u16string text;
};

// Gives a test two temporary folders and a menu owner, and keeps the global extension paths from
// leaking between tests.
class TxtPltMenu : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    SetUIFileManager(mng(), 0);
    for (char*& path : g_ExtDataPath) path = nullptr;
    // The paths a test puts in place count as read: nothing reads the
    // settings over them.
    g_bReadFilePath = 1;
    g_steps.clear();
    g_next = 0;
    owner_ = std::make_unique<quibtest::MenuOwner>("QuibTxtPltOwner", PaletteOwner);
    ASSERT_TRUE(owner_->Ready());
  }
  void TearDown() override {
    // The paths point into strings local to a test, which are gone by now, so they are cleared and
    // not freed.
    for (char*& path : g_ExtDataPath) path = nullptr;
    g_bReadFilePath = 0;
    owner_.reset();
    SetUIFileManager(nullptr, 0);
  }

  // A phrase file of the user's kind ("TPU") or an extension collection
  // ("TPE") at `path`.
  void WriteFile(const std::string& path, const char* kind, const std::vector<Category>& categories,
                 const std::vector<Phrase>& phrases) {
    CTPData maker(mng());
    maker.SetUserFolder(user_.path().c_str());
    for (const Phrase& p : phrases) ASSERT_GE(maker.GetTextObject().AppendTextData(p.text.c_str(), p.id, 0), 0);
    DWORD id = 1;
    for (const Category& c : categories) {
      std::vector<BYTE> members = c.members;
      // The list is handed over as a bare pointer without a length, so it is padded to 20 places:
      // {2, 1, 9} gets 17 empty ones.
      members.resize(20, CTPCategory::kEmpty);
      ASSERT_GE(maker.GetCategoryObject().AppendCategoryData(c.name.c_str(), id++, members.data()), 0);
    }
    const CQBDataCommonHeader header = quibtest::UsableHeader(kind);
    ASSERT_EQ(1, std::string(kind) == "TPE" ? maker.MakeExtData(path.c_str(), header)
                                            : maker.MakeNewUserData(path.c_str(), header));
  }
  // The fixed-tag file of a user who has used the palette before.
  void WriteUsedFixedTags() {
    CFixedTagFile fixed(mng());
    fixed.SetDataFilePath(user_.File("quibtp.tpf").c_str());
    fixed.Header() = quibtest::UsableHeader("TPF");
    ASSERT_EQ(1, fixed.MakeNewHeader());
    // The flag must be set before saving; the file then keeps the first-time row out of the menu.
    fixed.SetFlag(1);
    ASSERT_EQ(1, fixed.Save());
  }
  // Points the palette at the test's folders; the position (200, 150) is the one the clear area is
  // worked out from.
  std::unique_ptr<CUITxtPlt> Palette() {
    auto palette = std::make_unique<CUITxtPlt>();
    palette->SetUserFolder(user_.path().c_str());
    palette->SetQuibFolder(program_.path().c_str());
    palette->SetDispPos(POINT{200, 150});
    return palette;
  }
  // Runs the menu with the keys given at its first idle (none: it closes).
  int Run(CUITxtPlt& palette, std::vector<std::function<void()>> steps = {}) {
    g_steps = std::move(steps);
    g_next = 0;
    return palette.Exec(owner_->window);
  }

  quibtest::TempDir user_;
  quibtest::TempDir program_;
  std::unique_ptr<quibtest::MenuOwner> owner_;
};

TEST_F(TxtPltMenu, WithoutFilesTheFirstTimeMenu) {
  auto palette = Palette();
  EXPECT_EQ(0, Run(*palette)) << "nothing chosen";
  const tagQBMENU* rows = palette->GetMainTable();
  ASSERT_NE(nullptr, rows);
  struct Expected {
    std::u16string text;
    int state, func, item;
    const tagQBMENU* sub;
  };
  // Settings and help also have the function -1, so it is the missing text that marks a separator.
  const Expected expected[] = {
      {u"「お気に入り文書」を初めてお使いの方へ", -1, 196, 0x1505, nullptr},
      {u"", 0, -1, 0, nullptr},
      {u"前回選択した文書(&A)", 0, 195, 0x1501, nullptr},
      {u"", 0, -1, 0, nullptr},
      {u"定型文書入力(&T)", -1, 183, 0x150A, nullptr},
      {u"", 0, -1, 0, nullptr},
      {u"設定(&S)", 1, -1, 0, CUITxtPlt::s_SettingsMenu},
      {u"お気に入り文書ボックス(&E)", -1, 191, 0x1504, nullptr},
      {u"", 0, -1, 0, nullptr},
      {u"ヘルプ(&H)", 1, -1, 0x1509, nullptr},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].text, TextOf(rows[i]));
    EXPECT_EQ(expected[i].state, rows[i].nState);
    EXPECT_EQ(expected[i].func, rows[i].nFunc);
    EXPECT_EQ(expected[i].item, rows[i].nCommand);
    EXPECT_EQ(expected[i].sub, rows[i].pSubMenu);
  }
  EXPECT_EQ(kQBMenuEnd, rows[10].nFunc);
  // Without the fixed-form entry the greeting entry goes too, and the
  // separator after them.
  palette->SetShowFixedForm(0);
  Run(*palette);
  // Rows 4 and 5 are gone, so settings moves up from 6 to 4.
  EXPECT_EQ(u"設定(&S)", TextOf(rows[4]));
}

TEST_F(TxtPltMenu, CategoriesShowTheirPhrasesExpanded) {
  WriteUsedFixedTags();
  WriteFile(user_.File("quibtp.tpu"), "TPU",
            {{u"挨拶", {2, 1, 9}}, {u"空", {}}},
            {{1, u"一つ目"}, {2, {u'[', 0x1F, 0x0401, u']'}}});
  // Serves the tag 0x1F 0x0401 in phrase 2, which stands for the clipboard's text.
  ASSERT_EQ(1, SetDataToClipboard(nullptr, u"貼付"));
  auto palette = Palette();
  palette->SetPrevSendStr(u"前回");
  Run(*palette);
  const tagQBMENU* rows = palette->GetMainTable();
  EXPECT_EQ(u"前回選択した文書(&A)", TextOf(rows[0])) << "no first-time row once the tags were saved";
  EXPECT_EQ(1, rows[0].nState) << "a previous text is held";
  EXPECT_EQ(u"挨拶", TextOf(rows[1]));
  EXPECT_EQ(1, rows[1].nState);
  const tagQBMENU* sub = rows[1].pSubMenu;
  ASSERT_NE(nullptr, sub);
  // The listed order; phrase 9 is not in the collection and takes no row.
  EXPECT_EQ(u"[貼付]", TextOf(sub[0])) << "the clipboard's text in place of its tag";
  // The command is 0x1000 plus the phrase identifier, so it follows the phrase and not its place:
  // phrase 2 is listed first.
  EXPECT_EQ(0x1002, sub[0].nCommand);
  EXPECT_EQ(60, sub[0].fMenuFlag);
  EXPECT_EQ(nullptr, sub[1].pszText) << "a separator between two phrases";
  EXPECT_EQ(u"一つ目", TextOf(sub[2]));
  EXPECT_EQ(0x1001, sub[2].nCommand);
  EXPECT_EQ(kQBMenuEnd, sub[3].nFunc);
  // A category without phrases: a greyed row without a sub-menu.
  EXPECT_EQ(u"空", TextOf(rows[2]));
  EXPECT_EQ(0, rows[2].nState);
  EXPECT_EQ(nullptr, rows[2].pSubMenu);
  EXPECT_EQ(nullptr, rows[3].pszText);

  // Choosing the first phrase (down to the category, into it, enter).
  ASSERT_EQ(1, SetDataToClipboard(nullptr, u"新"));
  EXPECT_EQ(1, Run(*palette, {[] {
                 // The first down lands on the previous-text row, which is enabled, the second on
                 // the category.
                 Key(VK_DOWN, 0);
                 Key(VK_DOWN, 0);
                 Key(VK_RIGHT, 0);
                 Key(VK_RETURN, 0);
               }}));
  EXPECT_EQ(CUITxtPlt::kResultPhrase, palette->GetResult());
  EXPECT_EQ((std::u16string{u'[', 0x1F, 0x0401, u']'}), palette->GetSelectStr());
  EXPECT_EQ(u"[新]", std::u16string(palette->GetExpandStr())) << "expanded afresh with the clipboard of now";
}

TEST_F(TxtPltMenu, ExtensionCollectionsTakeARowEach) {
  WriteFile(user_.File("ext2.tpe"), "TPE", {{u"拡張", {7, 45}}}, {{7, u"七番"}, {45, u"範囲外"}});
  // A phrase file of the user's kind is no extension collection.
  WriteFile(user_.File("user.tpu"), "TPU", {{u"別", {1}}}, {{1, u"一"}});
  // The global array takes raw pointers into these strings, so they must outlive the palette's use
  // of it.
  std::string missing = user_.File("none.tpe"), broken = user_.File("user.tpu"), ext2 = user_.File("ext2.tpe");
  g_ExtDataPath[0] = &missing[0];
  g_ExtDataPath[1] = &broken[0];
  g_ExtDataPath[2] = &ext2[0];
  auto palette = Palette();
  // Counts paths up to the first null, whether or not they load.
  EXPECT_EQ(3, palette->GetAddDataNum());
  // First-use, previous (both greyed), the collection's row, then the rest.
  EXPECT_EQ(1, Run(*palette, {[] {
                 // The cursor stops at greyed rows and skips separators: rows 0, 2, 4.
                 for (int i = 0; i < 3; ++i) Key(VK_DOWN, 0);
                 Key(VK_RIGHT, 0);
                 Key(VK_RETURN, 0);
               }}));
  const tagQBMENU* rows = palette->GetMainTable();
  EXPECT_EQ(u"拡張", TextOf(rows[4])) << "the two collections that do not load take no row";
  EXPECT_EQ(nullptr, rows[5].pszText);
  const tagQBMENU* sub = rows[4].pSubMenu;
  ASSERT_NE(nullptr, sub);
  // The command carries the collection as well: 0x1657 is 0x1600 + 87, which fits 2 x 40 + 7 for
  // path 2 and phrase 7. Phrase 45 would come to 2 x 40 + 45, the same as phrase 5 of path 3.
  EXPECT_EQ(0x1657, sub[0].nCommand);
  EXPECT_EQ(kQBMenuEnd, sub[1].nFunc) << "phrase 45 would read as the next collection's: left out";
  EXPECT_EQ(CUITxtPlt::kResultPhrase, palette->GetResult());
  EXPECT_EQ(u"七番", std::u16string(palette->GetSelectStr()));
  EXPECT_EQ(u"七番", std::u16string(palette->GetExpandStr()));
  // A gap in the paths ends the list.
  g_ExtDataPath[1] = nullptr;
  EXPECT_EQ(1, palette->GetAddDataNum());
}

TEST_F(TxtPltMenu, TheGreetingCollection) {
  const std::u16string longName(26, u'長');
  // A file of the user's kind, read from the program folder. The long name shows the limit for an
  // accelerator, the last category the empty case.
  WriteFile(program_.File(CUITxtPlt::kGreetingFile), "TPU",
            {{u"季節", {1}}, {u"お礼", {2}}, {longName, {1}}, {u"なし", {}}}, {{1, u"春"}, {2, u"感謝"}});
  auto palette = Palette();
  Run(*palette);
  const tagQBMENU* rows = palette->GetMainTable();
  EXPECT_EQ(u"あいさつ文例(&B)", TextOf(rows[5]));
  const tagQBMENU* greetings = palette->GetAisatuTable();
  ASSERT_EQ(greetings, rows[5].pSubMenu);
  // The accelerator letter follows the category's place: A, then B.
  EXPECT_EQ(u"季節(&A)", TextOf(greetings[0]));
  EXPECT_EQ(u"お礼(&B)", TextOf(greetings[1]));
  EXPECT_EQ(longName, TextOf(greetings[2])) << "26 units: no accelerator";
  EXPECT_EQ(0, greetings[3].nState) << "a category without phrases is greyed";
  EXPECT_EQ(kQBMenuEnd, greetings[4].nFunc);
  // Greeting commands count from 0x1900: phrase 2 gives 0x1902.
  EXPECT_EQ(0x1902, greetings[1].pSubMenu[0].nCommand);
  palette->SelectAisatuText(2);
  EXPECT_EQ(u"感謝", std::u16string(palette->GetExpandStr()));

  // Shown only when asked for, and only with a program folder to load from.
  palette->SetShowGreeting(0);
  Run(*palette);
  // Row 5 is now the separator that follows the fixed-form entry.
  EXPECT_EQ(u"", TextOf(rows[5]));
  palette->SetShowGreeting(1);
  palette->SetQuibFolder(nullptr);
  Run(*palette);
  EXPECT_EQ(u"", TextOf(rows[5]));
}

TEST_F(TxtPltMenu, CommandEntriesAndThePreviousText) {
  auto palette = Palette();
  struct Case {
    WORD item;
    int result;
  };
  // The cases share one palette and their order matters: 0x150B and 0x1500 are not commands here
  // and must leave the 12 that 0x150A set.
  const Case cases[] = {{0x1502, 3}, {0x1503, 4}, {0x1504, 5}, {0x1505, 7}, {0x1506, 8},
                        {0x1507, 9}, {0x1508, 10}, {0x1509, 11}, {0x150A, 12}, {0x150B, 12}, {0x1500, 12}};
  for (const Case& c : cases) {
    palette->SelectEvent(c.item);
    EXPECT_EQ(c.result, palette->GetResult()) << std::hex << c.item << " (others change nothing)";
  }
  palette->SelectEvent(0x1501);
  EXPECT_EQ(2, palette->GetResult());
  EXPECT_EQ(nullptr, palette->GetSelectStr()) << "no previous text";
  // The previous text is expanded at the new choice.
  const std::u16string previous = {u'A', 0x1F, 0x0401, u'B'};
  EXPECT_EQ(1, palette->SetPrevSendStr(previous.c_str()));
  EXPECT_EQ(0, palette->SetPrevSendStr(u"")) << "an empty text leaves none";
  palette->SetPrevSendStr(previous.c_str());
  ASSERT_EQ(1, SetDataToClipboard(nullptr, u"XY"));
  palette->SelectEvent(0x1501);
  EXPECT_EQ(previous, palette->GetSelectStr());
  EXPECT_EQ(u"AXYB", std::u16string(palette->GetExpandStr()));
  // Repeating it without a menu: the composed text too.
  palette->SetCompStr(u"今日");
  const std::u16string withComp = {u'[', 0x1F, 0x0400, u']'};
  // A null buffer asks for the length alone: two brackets and two characters make 4 units, the
  // terminator not counted.
  EXPECT_EQ(4, palette->GetExpandStrDirect(nullptr, withComp.c_str()));
  WCHAR out[8] = {};
  EXPECT_EQ(4, palette->GetExpandStrDirect(out, withComp.c_str()));
  EXPECT_EQ(u"[今日]", std::u16string(out));
  EXPECT_EQ(CUITxtPlt::kResultDirect, palette->GetResult());
  palette->DeInit();
  EXPECT_EQ(-1, palette->GetExpandStrDirect(out, withComp.c_str())) << "not ready";
  EXPECT_EQ(0, Run(*palette));
}

TEST_F(TxtPltMenu, TheSettingsSubMenuFollowsTheSettings) {
  auto palette = Palette();
  palette->SetSendMode(1);
  palette->SetDispSize(2);
  Run(*palette);
  // The tables are static and shared by palettes, so a mark left by an earlier run must be cleared
  // as well as the new one set.
  EXPECT_EQ(0, CUITxtPlt::s_BehaviourMenu[0].fChecked);
  EXPECT_EQ(1, CUITxtPlt::s_BehaviourMenu[1].fChecked);
  EXPECT_EQ(0, CUITxtPlt::s_SizeMenu[0].fChecked);
  EXPECT_EQ(1, CUITxtPlt::s_SizeMenu[2].fChecked);
  // Results always copied: the behaviour entry is a greyed notice, and it
  // comes back once they are not.
  palette->SetResultCopy(1);
  Run(*palette);
  EXPECT_EQ(u"項目の選択でコピーする", TextOf(CUITxtPlt::s_SettingsMenu[0]));
  EXPECT_EQ(0, CUITxtPlt::s_SettingsMenu[0].nState);
  EXPECT_EQ(nullptr, CUITxtPlt::s_SettingsMenu[0].pSubMenu);
  palette->SetResultCopy(0);
  palette->SetSendMode(0);
  Run(*palette);
  EXPECT_EQ(u"項目選択の動作(&P)", TextOf(CUITxtPlt::s_SettingsMenu[0]));
  EXPECT_EQ(CUITxtPlt::s_BehaviourMenu, CUITxtPlt::s_SettingsMenu[0].pSubMenu);
  EXPECT_EQ(1, CUITxtPlt::s_BehaviourMenu[0].fChecked);
  // Choosing a size through the menu: settings, into it, size, into it, small.
  EXPECT_EQ(1, Run(*palette, {[] {
                 // Four stops lead past the first-time, previous-text and fixed-form rows to
                 // settings at row 6; separators are skipped.
                 for (int i = 0; i < 4; ++i) Key(VK_DOWN, 0);
                 Key(VK_RIGHT, 0);
                 Key(VK_DOWN, 0);
                 Key(VK_RIGHT, 0);
                 // Entering lands on the first size, so two downs reach the third, the one
                 // SetDispSize(2) marks.
                 Key(VK_DOWN, 0);
                 Key(VK_DOWN, 0);
                 Key(VK_RETURN, 0);
               }}));
  EXPECT_EQ(CUITxtPlt::kResultSmall, palette->GetResult());
}

TEST_F(TxtPltMenu, TheAreaKeptClearAroundTheCaret) {
  auto palette = Palette();
  struct Case {
    int height, stored;
    RECT area;
  };
  // The area runs up and to the right from (200, 150) by the height plus 3: for 20 the right edge
  // is 200 + 23 = 223 and the top 150 - 23 = 127. 100 is taken; 150 and -1 are stored as 0, which
  // leaves a square of 3.
  const Case cases[] = {
      {20, 20, {200, 127, 223, 150}},
      {100, 100, {200, 47, 303, 150}},
      {150, 0, {200, 147, 203, 150}},
      {-1, 0, {200, 147, 203, 150}},
  };
  for (const Case& c : cases) {
    palette->SetCaretHeight(c.height);
    EXPECT_EQ(c.stored, palette->GetCaretHeight()) << c.height;
    const RECT area = palette->GetClearArea();
    EXPECT_EQ(c.area.left, area.left);
    EXPECT_EQ(c.area.top, area.top);
    EXPECT_EQ(c.area.right, area.right);
    EXPECT_EQ(c.area.bottom, area.bottom);
  }
  palette->SetExcludeRect(RECT{10, 20, 30, 40});
  EXPECT_EQ(30, palette->GetClearArea().right) << "an exclusion rectangle takes its place";
}

}  // namespace
