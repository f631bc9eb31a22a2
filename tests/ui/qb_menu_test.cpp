// The drawn menus: tables built into real popup menus of the window layer,
// tracked off screen with pointer events and keys fed at each idle, the
// chosen rows carried out, and the owner-drawn items measured and drawn.
#include "ui/qb_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "support/menu_owner.h"
#include "support/offscreen_canvas.h"
#include "ui/ui_exports.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"

namespace quibres {
// Builds menus from tables of rows, opens them in the window layer and checks the items made, the
// row chosen, the messages sent and the pixels drawn. A test queues input steps; the owner window
// runs one each time the open menu reports that it is idle, which is how input reaches a call that
// returns only when the menu closes. Results come back through globals filled by the window
// procedure, the input-method escape and a row handler, and the fixture clears the recorded lists
// before each test. A second fixture adds a canvas and calls the drawing code directly, without
// opening a menu.
struct Table;
extern const Table kTestFixture;
}  // namespace quibres

namespace {

using quibwin::testing::Key;
using quibwin::testing::MenuItems;
using quibwin::testing::Pointer;

// Input for the menu being tracked. g_next is the step to run at the next idle; once the steps are
// used up, further idle messages do nothing.
std::vector<std::function<void()>> g_steps;
size_t g_next = 0;
// The open menu's window on the screen, refreshed before each step runs so that a step can aim its
// clicks at a row.
RECT g_menuRect{};
std::vector<std::vector<LONG_PTR>> g_posted;
bool g_zeroPacket = false;

// The user-interface window as far as the menus use it: it hands the
// owner-drawn requests to the open menu, and feeds the test's input when
// the menu is idle.
LRESULT UIWindow(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_ENTERIDLE:
      GetWindowRect(reinterpret_cast<HWND>(l), &g_menuRect);
      // The index moves on before the step is called, so an idle message that arrives during a
      // step runs the following one and not the same step again.
      if (g_next < g_steps.size()) g_steps[g_next++]();
      return 0;
    case kMsgMenuOpened:
    case kMsgMenuClosed:
    case kMsgRunMenuFunc:
      g_posted.push_back({static_cast<LONG_PTR>(m), static_cast<LONG_PTR>(w), l});
      return 0;
    default: {
      LRESULT result = 0;
      // The open menu gets the first chance at a message; what it does not claim takes the default
      // handling.
      return quibtest::ForwardMenuMessage(h, m, w, l, &result) ? result : DefWindowProcA(h, m, w, l);
    }
  }
}

std::vector<std::pair<UINT, LPVOID>> g_escapes;
LRESULT RecordEscape(HIMC, UINT escape, LPVOID data) {
  // The data is kept as a bare pointer value and not read, because a menu command passes a number
  // in it.
  g_escapes.emplace_back(escape, data);
  return 1;
}

// -1 means that no handler ran, since 0 is a valid row index.
int g_handled = -1;
void Handler(_tagUIEXTRA* block) { g_handled = block->nMenuIndex; }

tagQBMENU Row(int func, const void* text, int state = 1, int style = 0, const tagQBMENU* sub = nullptr,
              QBMENUHANDLER handler = nullptr) {
  // Value-initialised, so fields not set below, such as the bitmap flag, are zero.
  tagQBMENU row{};
  row.fMenuFlag = style;
  row.nState = state;
  row.nFunc = func;
  row.pfnHandler = handler;
  row.pszText = text;
  row.pSubMenu = sub;
  return row;
}
// A table carries no length. Its reader stops at this row, so each table has to end with one.
tagQBMENU End() { return Row(kQBMenuEnd, nullptr); }

class QBMenu : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    // These globals outlive a fixture, so whatever an earlier test left has to go before the owner
    // window can add to them.
    g_steps.clear();
    g_next = 0;
    g_escapes.clear();
    g_posted.clear();
    g_handled = -1;
    host_ = std::make_unique<quibtest::MenuOwner>("QuibTestUI", UIWindow);
    ASSERT_TRUE(host_->Ready());
    owner_ = host_->window;
    block_ = host_->block;
    ImmSetImeEscape(RecordEscape);
  }
  void TearDown() override {
    // The recorder is taken out before the owner window goes, and it must not stay installed for
    // later tests.
    ImmSetImeEscape(nullptr);
    host_.reset();
  }
  // Builds and opens a menu as the shell's PopupMenu does, with the test's
  // input; the identifier chosen.
  UINT_PTR Open(CQBMenu* menu, const tagQBMENU* table, std::vector<std::function<void()>> steps, int checkSize = 0) {
    menu->SetMenu(owner_, table, 0, 0, checkSize, nullptr);
    g_steps = std::move(steps);
    // Back to the first step, as several tests open more than one menu.
    g_next = 0;
    return quibtest::MenuOwner::OpenAt(menu, 120, 80);
  }
  // The messages the menu posted to its window, as (message, wParam, lParam).
  std::vector<std::vector<LONG_PTR>> Posted() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    std::vector<std::vector<LONG_PTR>> out;
    // The swap also empties the record, so each call answers only what came since the one before.
    // The queue is drained first, because posted messages reach the window procedure only when
    // dispatched.
    out.swap(g_posted);
    return out;
  }
  _tagUIEXTRA* Block() { return block_; }
  static void Click(POINT pt) {
    // Press and release at one point, so both fall on the same row.
    Pointer(1, 1, pt.x, pt.y);
    Pointer(2, 1, pt.x, pt.y);
  }

  std::unique_ptr<quibtest::MenuOwner> host_;
  HWND owner_ = nullptr;
  _tagUIEXTRA* block_ = nullptr;
};

TEST_F(QBMenu, TablesBecomeItems) {
  {
    const tagQBMENU empty[] = {End()};
    CQBMenu menu;
    menu.SetMenu(owner_, empty, 0, 0, 0, nullptr);
    EXPECT_EQ(0, menu.m_nItems);
    EXPECT_TRUE(MenuItems(menu.m_TopSet.m_hMenu).empty());
  }
  const tagQBMENU sub[] = {Row(40, "Inner"), End()};
  // State -2 leaves a row out altogether. State -1 keeps it but greys it here, with or without a
  // command number, as there is no input context.
  const tagQBMENU table[] = {
      Row(1, "Removed", -2),
      Row(2, "Open", 1, QBMS_ELLIPSIS),
      Row(-1, nullptr),
      Row(-1, "Greyed by the context", -1),
      Row(3, "Asks the context", -1),
      Row(4, u"Wide", 1, QBMS_UNICODE | QBMS_ELLIPSIS),
      Row(5, "Sub", 1, 0, sub),
      End(),
  };
  CQBMenu menu;
  menu.SetMenu(owner_, table, 0, 0, 0, nullptr);
  EXPECT_EQ(0, menu.m_nCheckSize) << "no bitmaps in the table";
  // Seven rows stand before the end row; the removed one is not counted and the sub-menu's inner
  // row is, so 7 - 1 + 1 = 7.
  ASSERT_EQ(7, menu.m_nItems);
  // The sub-menu's item comes before the row that opens it.
  EXPECT_EQ(menu.m_SubSets[0].m_hMenu, menu.m_Items[5].pMenuSet->m_hMenu);
  // A command's identifier is 16 plus its index in the item list, so item 5 has 21. A row that
  // opens a sub-menu carries the sub-menu's handle instead.
  EXPECT_EQ(21u, menu.m_Items[5].uID);
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(menu.m_SubSets[0].m_hMenu), menu.m_Items[6].uID);

  const auto items = MenuItems(menu.m_TopSet.m_hMenu);
  ASSERT_EQ(6u, items.size()) << "the removed row takes no position";
  EXPECT_EQ("Open...", items[0].text);
  EXPECT_EQ(16u, items[0].id);
  EXPECT_EQ(0u, items[0].flags) << "a plain 8-bit row is drawn by the layer";
  EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR), items[1].flags);
  EXPECT_EQ(" ", items[1].text);
  EXPECT_EQ(static_cast<UINT>(MF_GRAYED), items[2].flags) << "state -1 without a command";
  EXPECT_EQ(static_cast<UINT>(MF_GRAYED), items[3].flags) << "no input context to allow it";
  EXPECT_EQ(static_cast<UINT>(MF_OWNERDRAW), items[4].flags);
  EXPECT_EQ(u"Wide", menu.m_Items[4].str.GetStringW()) << "no ellipsis on a UTF-16 row";
  EXPECT_EQ(static_cast<UINT>(MF_POPUP), items[5].flags);
  EXPECT_EQ(menu.m_SubSets[0].m_hMenu, items[5].sub);
  // The position counts within the item's own menu. The inner item takes index 5 of the list but
  // no place in the top menu, so item 6 is at position 5.
  EXPECT_EQ(5, menu.m_Items[6].nPos);
}

TEST_F(QBMenu, ABitmapRowMakesTheTableOwnerDrawn) {
  const tagQBMENU table[] = {Row(7, "Plain"), Row(-1, nullptr), Row(8, "&Apple"), End()};
  tagQBMENU withBitmap[4] = {table[0], table[1], table[2], table[3]};
  // One bitmap is enough to change the whole table: the third row has none, yet it is owner-drawn
  // below as well.
  withBitmap[0].fBitmap = 1;
  CQBMenu menu;
  menu.SetMenu(owner_, withBitmap, 0, 0, 0, nullptr);
  EXPECT_EQ(13, menu.m_nCheckSize) << "the system check mark's height";
  const auto items = MenuItems(menu.m_TopSet.m_hMenu);
  ASSERT_EQ(3u, items.size());
  EXPECT_EQ(static_cast<UINT>(MF_OWNERDRAW | MF_CHECKED), items[0].flags & (MF_OWNERDRAW | MF_CHECKED))
      << "its bitmap sits in the check column";
  EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR), items[1].flags);
  EXPECT_EQ(static_cast<UINT>(MF_OWNERDRAW), items[2].flags);
}

TEST_F(QBMenu, AChosenRowRunsAndTheOwnerHearsOfIt) {
  const tagQBMENU table[] = {Row(9, u"One", 1, QBMS_UNICODE, nullptr, Handler),
                             Row(10, u"Two", 1, QBMS_UNICODE),
                             Row(11, u"Three", 1, QBMS_UNICODE, nullptr, QBMenuRunsFunction()), End()};
  CQBMenu menu;
  const UINT_PTR chosen = Open(&menu, table, {[] {
                                 // The items are as tall as the menu font's text height plus 2 (16 at least).
                                 const int h = pQBMenuClass->m_nTextHeight > 16 ? pQBMenuClass->m_nTextHeight : 16;
                                 // Aims at the middle of the third row: 3 pixels of border, two
                                 // full rows, then half a row. With rows of 16 pixels that is 3 +
                                 // 32 + 8 = 43 below the menu's top.
                                 Click(POINT{g_menuRect.left + 20, g_menuRect.top + 3 + 2 * h + h / 2});
                               }});
  EXPECT_EQ(18u, chosen);
  EXPECT_EQ(table + 2, menu.m_pChosenRow);
  EXPECT_EQ(2, Block()->nMenuIndex);
  // The order matters to the owner: opened, then the function with its number 11 and row index 2,
  // then closed with the identifier 18.
  EXPECT_EQ((std::vector<std::vector<LONG_PTR>>{{1280, 0, 0}, {1282, 11, 2}, {1281, 18, 0}}), Posted());

  // A handler is called with the block; a click outside runs nothing and
  // still reports the close.
  CQBMenu second;
  // Nothing is selected when the menu opens, so one Down reaches the first row and Return chooses
  // it, giving identifier 16.
  EXPECT_EQ(16u, Open(&second, table, {[] { Key(VK_DOWN, 0); Key(VK_RETURN, 0); }}));
  EXPECT_EQ(0, g_handled);
  // Called only to throw away the second menu's messages, so that the last comparison sees the
  // third menu alone.
  Posted();
  g_handled = -1;
  CQBMenu third;
  EXPECT_EQ(0u, Open(&third, table, {[] { Click(POINT{2, 2}); }}));
  EXPECT_EQ(-1, g_handled);
  EXPECT_EQ((std::vector<std::vector<LONG_PTR>>{{1280, 0, 0}, {1281, 0, 0}}), Posted());
}

TEST_F(QBMenu, KanaKeysFindTheirLatinMnemonic) {
  const tagQBMENU table[] = {Row(12, u"&Copy", 1, QBMS_UNICODE), Row(13, u"&Apple", 1, QBMS_UNICODE),
                             Row(14, u"&Zero", 1, QBMS_UNICODE | QBMS_NOMNEMONIC), End()};
  CQBMenu menu;
  // 0xC1 is the half-width katakana that shares a key with the letter A on a Japanese keyboard. It
  // picks "&Apple", the second row, hence 16 + 1 = 17.
  EXPECT_EQ(17u, Open(&menu, table, {[] { Key(0, 0xC1); }})) << "the kana key of a";
  CQBMenu second;
  // The first step chooses nothing, so the menu stays open and the second step has to close it
  // with Escape; otherwise Open would not return.
  EXPECT_EQ(0u, Open(&second, table, {[] { Key(0, 'z'); }, [] { Key(VK_ESCAPE, 0); }}))
      << "an item without mnemonic";
  // The constant is unsigned, so where LRESULT has 64 bits the expected answer is 4294967295 and
  // not -1.
  EXPECT_EQ(static_cast<LRESULT>(0xFFFFFFFFu), OpenMenuPalleteOnMenuChar(owner_, 'a', nullptr)) << "no open menu";
}

TEST_F(QBMenu, MenuFunctionsGoToTheInputMethod) {
  CQBMenu::MenuFunc(owner_, 42);
  ASSERT_EQ(1u, g_escapes.size());
  EXPECT_EQ(kEscapeMenuCommand, g_escapes[0].first);
  // The function number itself travels as the pointer value; there is no memory behind it to read.
  EXPECT_EQ(reinterpret_cast<LPVOID>(42), g_escapes[0].second);
  CQBMenu::MenuFunc(owner_, kMenuProofAddIn);
  EXPECT_EQ(1u, g_escapes.size()) << "the add-in, not an escape (and without a context, nothing)";
  // The block is found through the window's extra long, so clearing that cuts the window off from
  // it.
  SetWindowLongA(owner_, kUIWndLongExtra, 0);
  CQBMenu::MenuFunc(owner_, 42);
  EXPECT_EQ(1u, g_escapes.size()) << "no block, nothing";
}

TEST_F(QBMenu, MeasuringItems) {
  const tagQBMENU table[] = {Row(15, u"", 1, QBMS_UNICODE), Row(16, u"A\r\nB\n\rC", 1, QBMS_UNICODE),
                             Row(17, u"Wide", 1, QBMS_UNICODE, nullptr), End()};
  CQBMenu menu;
  menu.SetMenu(owner_, table, 0, 0, 0, nullptr);
  EXPECT_EQ(0u, menu.m_Items[0].nTextHeight) << "an empty label measures nothing";
  EXPECT_EQ(3, menu.m_Items[1].nLineNum) << "CR LF and LF CR break once";
  EXPECT_EQ(0, CQBMenuSet::GetStringLineNum(reinterpret_cast<const WCHAR*>(u"")));

  // Identifier 18 is the third row, 16 + 2. Its width is the text's width with a 16-pixel column
  // on either side.
  MEASUREITEMSTRUCT one{ODT_MENU, 0, 18, 0, 0, 0};
  menu.OnMeasureItem(owner_, 0, &one);
  const int column = 16;
  EXPECT_EQ(menu.m_TopSet.m_nWidth + 2 * column, one.itemWidth);
  EXPECT_EQ(static_cast<UINT>(std::max(menu.m_nTextHeight, 16)), one.itemHeight);
  MEASUREITEMSTRUCT three{ODT_MENU, 0, 17, 0, 0, 0};
  menu.OnMeasureItem(owner_, 0, &three);
  EXPECT_EQ(one.itemHeight + menu.m_Items[1].nTextHeight, three.itemHeight) << "several lines add their height";

  // Deeper than one sub-menu, an item is at most two fifths of the work
  // area wide.
  menu.m_Items[2].nDepth = 2;
  menu.m_TopSet.m_nWidth = 5000;
  MEASUREITEMSTRUCT deep{ODT_MENU, 0, 18, 0, 0, 0};
  menu.OnMeasureItem(owner_, 0, &deep);
  RECT work{};
  POINT cursor{};
  GetCursorPos(&cursor);
  GetWorkAreaFromPoint(&work, cursor);
  const int w = work.right - work.left;
  // Written as the subtraction because integer division rounds: for a width of 1024 it gives 1024
  // - 614 = 410, where 2 * 1024 / 5 would give 409.
  EXPECT_EQ(static_cast<UINT>(w - 3 * w / 5), deep.itemWidth);
  // The size starts as 7 by 7, so a value left unwritten can be told from a measured one.
  MEASUREITEMSTRUCT unknown{ODT_MENU, 0, 99, 7, 7, 0};
  menu.OnMeasureItem(owner_, 0, &unknown);
  EXPECT_EQ(7u, unknown.itemWidth) << "an unknown item is left unanswered";
}

// A label is measured as it is drawn: only the mnemonic "&" is left out, so
// a label without one keeps the room of its last glyph.
TEST_F(QBMenu, LabelsMeasureAsDrawn) {
  struct Case {
    const char16_t* label;
    int style;
    const char16_t* drawnAlike;
    int drawnStyle;
  } const cases[] = {
      {u"\u300c\u304a\u300d\u3078", 0, u"\u300c\u304a\u300d\u3078", QBMS_NOMNEMONIC},
      {u"Menu", 0, u"&Menu", 0},
      {u"A & B", 0, u"A & B", QBMS_NOMNEMONIC},
  };
  // Each label gets a menu with just that row, so the top set's text width is the width of the
  // label itself.
  auto width = [&](const char16_t* label, int style) {
    const tagQBMENU table[] = {Row(15, label, 1, QBMS_UNICODE | style), End()};
    CQBMenu menu;
    menu.SetMenu(owner_, table, 0, 0, 0, nullptr);
    return menu.m_TopSet.m_nTextWidth;
  };
  for (const Case& c : cases) {
    const int shown = width(c.label, c.style);
    // Without this, two labels that both measured 0 would pass as equal.
    EXPECT_GT(shown, 0);
    EXPECT_EQ(width(c.drawnAlike, c.drawnStyle), shown) << "case " << (&c - cases);
  }
}

// Draws item `index` of a one-row menu into a canvas and answers it.
class DrawnItem : public QBMenu {
 protected:
  void SetUp() override {
    // The base comes first, as it makes the owner window that Draw passes to the menu; TearDown
    // goes the other way round.
    QBMenu::SetUp();
    canvas = std::make_unique<quibtest::Canvas>(400, 200);
  }
  void TearDown() override {
    canvas.reset();
    QBMenu::TearDown();
  }
  void Draw(const tagQBMENU* table, RECT box, UINT state = 0) {
    menu_.SetMenu(owner_, table, 0, 0, 0, nullptr);
    // 16 is the identifier of a table's first item, so whatever the table holds, its first item is
    // the one drawn.
    DRAWITEMSTRUCT dis{ODT_MENU, 0, 16, ODA_DRAWENTIRE, state, nullptr, canvas->dc, box, 0};
    menu_.OnDrawItem(owner_, 0, &dis);
  }
  // Whether anything is drawn in the rectangle over the background (the
  // text is smoothed: its pixels need not be the text colour itself).
  bool Ink(const RECT& r, COLORREF background) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        if (canvas->At(x, y) != background) return true;
      }
    }
    return false;
  }
  // A member and not a local of Draw, so a test can read the measured widths afterwards or change
  // the item and draw it again.
  CQBMenu menu_;
  std::unique_ptr<quibtest::Canvas> canvas;
};

TEST_F(DrawnItem, AnEmptyLabelDrawsOnlyItsBackground) {
  const tagQBMENU table[] = {Row(15, u"", 1, QBMS_UNICODE), End()};
  Draw(table, RECT{0, 0, 200, 20});
  EXPECT_FALSE(Ink(RECT{0, 0, 200, 20}, GetSysColor(COLOR_MENU)));
}

TEST_F(DrawnItem, TheMnemonicIsUnderlinedAndTheAmpersandHidden) {
  // Against the same text drawn without a mnemonic: the only pixels that
  // differ are the underline under the C.
  const RECT box{0, 0, 300, 24};
  const tagQBMENU marked[] = {Row(15, u"コピー(&C)", 1, QBMS_UNICODE), End()};
  Draw(marked, box);
  const std::vector<COLORREF> withMark = canvas->Pixels();
  // Both drawings must start from the same empty canvas, or leftovers of the first would count as
  // differences.
  canvas->Clear();
  CQBMenu plain;
  const tagQBMENU unmarked[] = {Row(15, u"コピー(C)", 1, QBMS_UNICODE | QBMS_NOMNEMONIC), End()};
  plain.SetMenu(owner_, unmarked, 0, 0, 0, nullptr);
  DRAWITEMSTRUCT dis{ODT_MENU, 0, 16, ODA_DRAWENTIRE, 0, nullptr, canvas->dc, box, 0};
  plain.OnDrawItem(owner_, 0, &dis);
  const std::vector<COLORREF> without = canvas->Pixels();
  // The bounds start inside out, so the first differing pixel sets all four. If right is still -1
  // afterwards, the two pictures were the same.
  int left = 400, right = -1, top = 200, bottom = -1;
  for (size_t i = 0; i < withMark.size(); ++i) {
    if (withMark[i] == without[i]) continue;
    // The pixels lie row by row, 400 to a row: index 4410 is x 10, y 11.
    const int x = static_cast<int>(i % 400), y = static_cast<int>(i / 400);
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  ASSERT_GE(right, 0) << "an underline is drawn";
  EXPECT_LE(bottom - top, 1) << "one line";
  EXPECT_LT(right - left, 12) << "under one character";
  EXPECT_GT(left, 18 + 30) << "under the C, after the katakana and the bracket";

  // With the no-mnemonic flag the "&" is drawn: the text runs further.
  canvas->Clear();
  CQBMenu literal;
  const tagQBMENU amp[] = {Row(15, u"コピー(&C)", 1, QBMS_UNICODE | QBMS_NOMNEMONIC), End()};
  literal.SetMenu(owner_, amp, 0, 0, 0, nullptr);
  // Draws with the structure used for the unmarked text, so the box and the item number are the
  // same. The pixels kept in "without" are a copy and still show that earlier text.
  literal.OnDrawItem(owner_, 0, &dis);
  const COLORREF menuFace = GetSysColor(COLOR_MENU);
  int runsTo = 0, plainTo = 0;
  for (int x = 0; x < 300; ++x) {
    // Each column is tested as a strip one pixel wide and later hits overwrite earlier ones, which
    // leaves the rightmost column with ink.
    if (Ink(RECT{x, 0, x + 1, 24}, menuFace)) runsTo = x;
    for (int y = 0; y < 24; ++y) {
      if (without[static_cast<size_t>(y) * 400 + x] != menuFace) plainTo = x;
    }
  }
  EXPECT_GT(runsTo, plainTo + 3);
}

TEST_F(DrawnItem, LongLinesAreShortenedAndTooManyLinesCut) {
  std::u16string longLine(60, u'あ');
  const tagQBMENU wide[] = {Row(15, longLine.c_str(), 1, QBMS_UNICODE | QBMS_NOMNEMONIC), End()};
  Draw(wide, RECT{0, 0, 150, 24});
  EXPECT_FALSE(Ink(RECT{150, 0, 400, 24}, RGB(255, 255, 255))) << "shortened to fit the item";
  // The counterpart of the check before: the text still reaches the last third of the box, so it
  // was shortened and not dropped.
  EXPECT_TRUE(Ink(RECT{100, 0, 150, 24}, GetSysColor(COLOR_MENU)));

  // Ten lines in a box three lines high: two lines and the middle dots.
  canvas->Clear();
  std::u16string ten;
  for (int i = 0; i < 10; ++i) ten += i ? u"\n一" : u"一";
  const tagQBMENU tall[] = {Row(15, ten.c_str(), 1, QBMS_UNICODE), End()};
  CQBMenu menu;
  menu.SetMenu(owner_, tall, 0, 0, 0, nullptr);
  const int line = static_cast<int>(menu.m_Items[0].nTextHeight) / 10;
  // The item was measured for ten lines. Lowering its height to three here stands for a menu too
  // tall for its place and makes the drawing cut lines.
  menu.m_Items[0].nTextHeight = static_cast<UINT>(3 * line);
  DRAWITEMSTRUCT dis{ODT_MENU, 0, 16, ODA_DRAWENTIRE, 0, nullptr, canvas->dc, RECT{0, 0, 200, 3 * line}, 0};
  menu.OnDrawItem(owner_, 0, &dis);
  const COLORREF face = GetSysColor(COLOR_MENU);
  EXPECT_TRUE(Ink(RECT{18, 0, 200, line}, face));
  EXPECT_TRUE(Ink(RECT{18, line, 200, 2 * line}, face));
  EXPECT_TRUE(Ink(RECT{18, 2 * line, 200, 3 * line}, face)) << "the dots";
  EXPECT_FALSE(Ink(RECT{0, 3 * line, 400, 200}, RGB(255, 255, 255))) << "nothing below the box";
}

TEST_F(DrawnItem, KeyColumnsAndCheckColumn) {
  const tagQBMENU keyed[] = {Row(15, u"A\tCtrl", 1, QBMS_UNICODE), End()};
  Draw(keyed, RECT{0, 0, 300, 24});
  // The key column begins after the label column: 18 pixels, half the widest character, then the
  // width of the label text.
  const int keyX = 18 + menu_.m_nMaxCharWidth / 2 + menu_.m_TopSet.m_nTextWidth;
  EXPECT_TRUE(Ink(RECT{keyX + 4, 0, 300, 24}, GetSysColor(COLOR_MENU))) << "the key name in its column";

  // As spaces, the TAB starts no key column: the text runs on after two
  // ideographic spaces, and the item measures wider than with a column.
  canvas->Clear();
  CQBMenu spaced;
  const tagQBMENU asSpaces[] = {Row(15, u"A\tCtrl", 1, QBMS_UNICODE | QBMS_TABSPACE), End()};
  spaced.SetMenu(owner_, asSpaces, 0, 0, 0, nullptr);
  EXPECT_EQ(0u, spaced.m_TopSet.m_nKeyWidth);
  EXPECT_GT(spaced.m_TopSet.m_nTextWidth, menu_.m_TopSet.m_nTextWidth);

  // A checked item with a bitmap shows the bitmap (mask, then image) and no mark.
  canvas->Clear();
  HDC screen = GetDC(nullptr);
  // Two 16-pixel cells side by side, the mask on the left and the image on the right. An all-black
  // mask makes each pixel of the cell part of the picture.
  HBITMAP picture = CreateCompatibleBitmap(screen, 32, 16);
  ReleaseDC(nullptr, screen);
  HDC memory = CreateCompatibleDC(canvas->dc);
  HGDIOBJ old = SelectObject(memory, picture);
  RECT maskHalf{0, 0, 16, 16}, imageHalf{16, 0, 32, 16};
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(memory, &maskHalf, black);
  FillRect(memory, &imageHalf, red);
  // A bitmap can be selected into only one device context at a time, so it is released here before
  // the menu draws with it.
  SelectObject(memory, old);
  DeleteDC(memory);
  menu_.m_Items[0].uFlags |= MF_CHECKED;
  menu_.m_Items[0].hBitmap = picture;
  DRAWITEMSTRUCT dis{ODT_MENU, 0, 16, ODA_DRAWENTIRE, ODS_CHECKED, nullptr, canvas->dc, RECT{0, 0, 300, 24}, 0};
  menu_.OnDrawItem(owner_, 0, &dis);
  // The middle of the 16-pixel check column: plain red there means that no check mark was drawn
  // over the bitmap.
  EXPECT_EQ(RGB(255, 0, 0), canvas->At(8, 8));
  // menu_ lives on until the fixture ends, so it must let go of the handle before the bitmap is
  // deleted.
  menu_.m_Items[0].hBitmap = nullptr;
  DeleteObject(picture);
  DeleteObject(red);
}

TEST_F(QBMenu, ExportsStoresAndTheMouseHook) {
  EXPECT_EQ(983040u, GetUIVersion());
  EXPECT_STREQ("LDMAINTAIN", FuncBtmp[259][1]);
  EXPECT_STREQ("INCRE_ON", FuncBtmp[156][0]);
  EXPECT_STREQ("BDF", FuncBtmp[223][0]);
  EXPECT_STREQ("L0A", FuncBtmp[10][1]) << "two digits, the first a zero";
  EXPECT_STREQ("DATEPALETTE_16", FuncBtmp[229][0]);
  EXPECT_EQ(nullptr, GetFuncButtonBitmap(260, 0));
  quibwin::testing::SetResources(&quibres::kTestFixture);
  HBITMAP maintain = GetFuncButtonBitmap(259, 1);
  EXPECT_NE(nullptr, maintain) << "the second picture of row 259";
  DeleteFuncButtonBitmap(maintain);
  // Row 259 has two names, and only the second has a picture in the fixture, so a name in the
  // table does not promise a bitmap.
  EXPECT_EQ(nullptr, GetFuncButtonBitmap(259, 0)) << "BDMAINTAIN is not in the fixture";
  quibwin::testing::SetResources(nullptr);

  _tagUIEXTRA block{};
  EXPECT_EQ(0, CreateStatusWindow(reinterpret_cast<HINSTANCE>(1), reinterpret_cast<HWND>(5), 0, &block))
      << "a parent that is not a window";
  EXPECT_EQ(nullptr, block.pStatusWnd);
  EXPECT_EQ(1, CreateStatusWindow(reinterpret_cast<HINSTANCE>(1), owner_, 0x88800000, &block));
  CUIState* made = block.pStatusWnd;
  EXPECT_NE(nullptr, made);
  EXPECT_EQ(1, CreateStatusWindow(reinterpret_cast<HINSTANCE>(1), owner_, 0x88800000, &block));
  // The second call also answers 1, but it keeps the object already in the block and makes no new
  // one.
  EXPECT_EQ(made, block.pStatusWnd) << "one object per block";
  DestroyStatusWindow(&block);
  EXPECT_EQ(nullptr, block.pStatusWnd);
  EXPECT_EQ(0, GetFuncButtonRect(nullptr, 1, nullptr));

  EXPECT_EQ(nullptr, GetSavedMenuBitmap(5));
  HBITMAP b = CreateBitmap(4, 4, 1, 1, nullptr);
  SetMenuBitmap(b, 260);
  // Index 260 is refused without a word: SetMenuBitmap returns nothing, and slot 5 stays empty
  // until it is set by its own number.
  EXPECT_EQ(nullptr, GetSavedMenuBitmap(5));
  SetMenuBitmap(b, 5);
  EXPECT_EQ(b, GetSavedMenuBitmap(5));
  UIMenuBitmapDeInit();
  EXPECT_EQ(nullptr, GetSavedMenuBitmap(5));
  EXPECT_EQ(-1, GetZorvetIndex(144));
  EXPECT_EQ(-1, GetZorvetIndex(155));
  EXPECT_EQ(5, GetZorvetIndex(150));

  // The hook reports the first left press once, with a zeroed block, and
  // ends; a press while a menu is tracked leaves it waiting.
  ImmSetImeEscape([](HIMC, UINT escape, LPVOID data) -> LRESULT {
    g_escapes.emplace_back(escape, data);
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // This handler reads the data as a packet and does so during the call, as the sender's memory
    // need not last longer. RecordEscape could not be used here, since it keeps only the pointer.
    g_zeroPacket = std::all_of(bytes, bytes + kEscapePacketSize, [](BYTE b) { return b == 0; });
    return 1;
  });
  ASSERT_NE(nullptr, StartMouseHook(reinterpret_cast<HIMC>(7)));
  ShowWindow(owner_, SW_SHOWNOACTIVATE);
  bOpenfl = 1;
  Click(POINT{3, 3});
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_TRUE(g_escapes.empty());
  // The press made while the flag was set was neither reported nor used up, so the hook is still
  // there for the next one.
  bOpenfl = 0;
  Click(POINT{3, 3});
  Click(POINT{3, 3});
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  ASSERT_EQ(1u, g_escapes.size()) << "one press reported, then the hook is gone";
  EXPECT_EQ(kEscapeMousePressed, g_escapes[0].first);
  EXPECT_TRUE(g_zeroPacket);
  EndMouseHook();
}

// The function buttons' pictures are drawn at build time from the function
// names and key labels: a masked strip (mask, then image) of 16 or 24 px
// cells, the label's ink on the face, the switched-on rows on a dark face.
TEST_F(QBMenu, FunctionButtonPicturesShowTheirLabelOnAFace) {
  // Holds the bitmap without owning it, so cells can be copied into the vector; the pictures are
  // deleted once, at the end of the test.
  struct Cell {
    HBITMAP picture;
    int size;
    COLORREF At(int x, int y) const {
      // Selecting and deselecting for each pixel is slow, but it leaves the bitmap free between
      // calls, as its deletion needs.
      HDC memory = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(memory, picture);
      const COLORREF c = GetPixel(memory, x, y);
      SelectObject(memory, old);
      DeleteDC(memory);
      return c;
    }
    // The image half's pixels in one colour.
    int Count(COLORREF colour) const {
      int n = 0;
      for (int y = 0; y < size; ++y) {
        // Adding the cell size to x skips the mask half of the strip and reads the image half.
        for (int x = 0; x < size; ++x) n += At(size + x, y) == colour;
      }
      return n;
    }
    // Turns the black pixels into a string, so that two labels can be compared as a whole.
    std::string Image() const {
      std::string s;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) s += At(size + x, y) == RGB(0, 0, 0) ? '#' : '.';
      }
      return s;
    }
  };
  const COLORREF face = RGB(0xD4, 0xD0, 0xC8), pressed = RGB(0x40, 0x40, 0x40), ink = RGB(0, 0, 0);
  const struct {
    UINT function;
    int second;
    int size;
    COLORREF face;
  } rows[] = {{8, 0, 16, face}, {8, 1, 24, face}, {9, 0, 16, face}, {156, 0, 16, pressed}, {259, 0, 16, face}};
  std::vector<Cell> cells;
  for (const auto& row : rows) {
    // A different number for each row: function 8 gives 16 for its first picture and 17 for its
    // second, and function 9 gives 18.
    SCOPED_TRACE(row.function * 2 + row.second);
    HBITMAP picture = GetFuncButtonBitmap(row.function, row.second);
    ASSERT_NE(nullptr, picture);
    BITMAP info{};
    GetObject(picture, sizeof info, &info);
    EXPECT_EQ(2 * row.size, info.bmWidth);
    EXPECT_EQ(row.size, info.bmHeight);
    Cell cell{picture, row.size};
    EXPECT_EQ(RGB(255, 255, 255), cell.At(0, 0)) << "a corner is left out of the mask";
    EXPECT_EQ(RGB(0, 0, 0), cell.At(row.size / 2, row.size / 2)) << "the face is in the mask";
    // The bound is a third of the cell: more than 85 of the 256 pixels at size 16, more than 192
    // of 576 at size 24.
    EXPECT_GT(cell.Count(row.face), row.size * row.size / 3) << "mostly face";
    // The label: ink (white on a pressed face) in the middle of the face.
    EXPECT_GT(cell.Count(row.face == pressed ? RGB(255, 255, 255) : ink), 10);
    cells.push_back(cell);
  }
  // Cells 0 and 2 are functions 8 and 9 at the same size of 16, so only the label can make them
  // differ; cell 1 is the 24-pixel picture of function 8.
  EXPECT_NE(cells[0].Image(), cells[2].Image()) << "two functions, two labels";
  for (Cell& cell : cells) DeleteFuncButtonBitmap(cell.picture);
  EXPECT_EQ(nullptr, GetFuncButtonBitmap(0, 0)) << "a function without a name has no picture";
}

}  // namespace
