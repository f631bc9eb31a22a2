// The candidate window over a candidate block written as the controller
// writes it: the page it shows, the all-candidates list on a narrow screen,
// stroke counts and select keys, the fonts' ratio, hiding a list that is not
// to be shown, and where the window goes.
#include "ui/ui_cand_wnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/quibce_packet.h"
#include "platform/core/win/monitor_testing.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "reference/drm_if.h"
#include "reference/drm_search_result.h"
#include "ce/yourei_comment.h"
#include "shell/ime_blocks.h"
#include "support/cand_block.h"
#include "support/drm_test_dics.h"
#include "support/hosted_test.h"
#include "support/offscreen_canvas.h"
#include "support/ui_window_fixture.h"
#include "ui/cand_accessor.h"
#include "ui/cand_glue.h"
#include "ui/dic_switch_menu.h"
#include "ui/drm_glue.h"
#include "ui/drm_wnd_glue.h"
#include "ui/ui_text.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_busyu_wnd.h"
#include "ui/ui_cand_panel.h"
#include "ui/ui_color.h"
#include "ui/ui_drm_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_scroll_bar.h"
#include "ui/ui_scroll_panel.h"
#include "ui/homonym_wnd.h"

namespace {

// A missing panel and a panel without a caption both give an empty text, so a test that needs the
// panel to exist has to check that itself.
std::u16string Caption(CUIPanel* p) {
  const WCHAR* c = p ? p->GetCaption() : nullptr;
  return c ? std::u16string(reinterpret_cast<const char16_t*>(c)) : std::u16string();
}

std::vector<std::u16string> Numbered(int n) {
  std::vector<std::u16string> texts;
  // The letter wraps after 26, so in a list of 40 the texts from place 26 on repeat those from
  // place 0. A test that needs distinct texts must stay at 26 or fewer.
  for (int i = 0; i < n; ++i) texts.push_back(u"候補" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
  return texts;
}

class CandWindowTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    // The screen and the settings are in place before UIInit, and the windows come after it;
    // TearDown goes the opposite way, destroying the windows before UIDeInit and putting the
    // monitors back last.
    Screen(1024, 740);
    blocks_.Clear();
    Setting(44, 1);  // the list at the standard size
    ASSERT_EQ(1, UIInit());
    context_ = ImmCreateContext();
    ui_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, ui_);
    SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
    block_ = UIExtraOf(ui_);
    block_->hIMC = context_;
    app_ = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->hWnd = app_;
    // An index of -1 marks the form as unused in the IMM, so by default the window has no
    // candidate form to go by. CandidateForm sets the index to 0 to switch the form on.
    input->cfCandForm[0].dwIndex = 0xFFFFFFFFu;
    ImmUnlockIMC(context_);
  }
  void TearDown() override {
    DestroyCandWindow(block_);
    DestroyWindow(app_);
    DestroyWindow(ui_);
    ImmDestroyContext(context_);
    UIDeInit();
    blocks_.Restore();
    quibwin::testing::SetMonitors(nullptr, nullptr, 0);
  }
  void Screen(LONG width, LONG workHeight) {
    // The monitor stays 768 pixels high and only the work area varies in height, so a placement
    // that goes by the wrong one of the two shows up.
    const RECT area{0, 0, width, 768}, work{0, 0, width, workHeight};
    quibwin::testing::SetMonitors(&area, &work, 1);
  }
  // field is a byte offset and not a count of DWORDs: the select keys step by 4, so field 500 lies
  // at 1780 and the next one at 1784.
  void Setting(size_t field, DWORD value) { SetSharedField<DWORD>(lpShared, 1280 + field, value); }
  // The list in the context, and the window made and sized for it.
  void Open(const quibtest::CandBlock& list) {
    // The list has to be in the context before the window is made and sized from it. Open may be
    // called again in the same test: the existing window then takes the new list, and panels
    // fetched earlier stay in use.
    list.WriteTo(context_);
    CreateCandWindow(ui_, block_, context_);
    ResizeCandWindow(ui_, block_, context_);
    ASSERT_NE(nullptr, Window());
  }
  CUICandWnd* Window() const { return block_->pCandWnd; }
  CUICandPanel* Panel() const { return Window()->GetCandPanel(); }
  CANDIDATELIST List() {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    void* block = ImmLockIMCC(input->hCandInfo);
    // Copied while the block is locked, as the pointer must not be used after the unlock. The copy
    // holds only the structure's fixed part; the offsets past the first and the texts stay behind
    // in the block.
    const CANDIDATELIST copy = *quibtest::CandBlock::ListOf(block);
    ImmUnlockIMCC(input->hCandInfo);
    ImmUnlockIMC(context_);
    return copy;
  }
  QuibCandListExt Ext() {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    void* block = ImmLockIMCC(input->hCandInfo);
    const QuibCandListExt copy = *CandListExt(quibtest::CandBlock::ListOf(block));
    ImmUnlockIMCC(input->hCandInfo);
    ImmUnlockIMC(context_);
    return copy;
  }
  std::u16string Part(int item, DWORD cls) { return Caption(Panel()->GetItem(item)->Part(cls)); }
  void Font(LONG escapement) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->lfFont.A.lfEscapement = escapement;
    input->lfFont.W.lfEscapement = escapement;
    ImmUnlockIMC(context_);
  }
  // A candidate form at a point of the application window.
  void CandidateForm(LONG x, LONG y) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->cfCandForm[0].dwIndex = 0;
    input->cfCandForm[0].dwStyle = CFS_CANDIDATEPOS;
    input->cfCandForm[0].ptCurrentPos = POINT{x, y};
    ImmUnlockIMC(context_);
  }
  RECT WindowRect() {
    RECT r{};
    GetWindowRect(block_->hWndCand, &r);
    return r;
  }

  quibtest::ClearedSharedBlocks blocks_;
  HIMC context_ = nullptr;
  HWND ui_ = nullptr;
  HWND app_ = nullptr;
  _tagUIEXTRA* block_ = nullptr;
};

TEST_F(CandWindowTest, APageOfNineOfTwelveWithItsScrollBarAndCounter) {
  quibtest::CandBlock list;
  list.Texts(Numbered(12));
  Open(list);
  EXPECT_EQ(CANDKIND_HORZ, Window()->GetListKind());
  EXPECT_EQ(9, Panel()->GetItemCount());
  ASSERT_EQ(1, Window()->FillPage());
  EXPECT_EQ(u"候補A", Part(0, UICLASS_CANDJIRITU));
  EXPECT_EQ(u"1", Part(0, UICLASS_CANDINDEX));
  EXPECT_EQ(0, Panel()->GetSelectItem());
  EXPECT_EQ(u"1/12", Caption(Window()->GetPanelByID(12)));
  auto* bar = dynamic_cast<CUIScrollBar*>(Window()->GetRootPanel()->GetSpecificPanel(UITYPE_SCROLLBAR, kUIAny, kUIAny));
  ASSERT_NE(nullptr, bar);
  EXPECT_TRUE(bar->IsVisible(0));
  SCROLLINFO* info = nullptr;
  ASSERT_TRUE(bar->GetScrollInfo(&info) && info);
  EXPECT_EQ(0, info->nMin);
  // The range covers whole pages: 12 candidates at 9 a page make 2 pages, 2 * 9 = 18, although
  // only 12 places are filled. The second page thus counts as long as the first and starts at 9.
  EXPECT_EQ(18, info->nMax);
  EXPECT_EQ(9u, info->nPage);
  EXPECT_EQ(0, info->nPos);

  // A list that fits its page has no scroll bar.
  quibtest::CandBlock short_list;
  short_list.Texts(Numbered(3));
  Open(short_list);
  EXPECT_EQ(3, Panel()->GetItemCount());
  // bar was fetched while the first list was open and is still asked here, which works because
  // Open keeps the window and its panels.
  EXPECT_FALSE(bar->IsVisible(0));
}

TEST_F(CandWindowTest, TheAllCandidatesListDropsColumnsOnANarrowScreen) {
  quibtest::CandBlock list;
  list.Texts(Numbered(40));
  list.ext.dwWideList = 1;
  list.ext.dwColumns = 7;
  list.pageSize = 35;
  list.selection = 23;
  Open(list);
  EXPECT_EQ(CANDKIND_ALL, Window()->GetListKind());
  EXPECT_EQ(7, Panel()->GetItemsPerLine()) << "a wide screen keeps seven columns";
  EXPECT_EQ(5, Panel()->GetLineCount());

  // Too narrow for seven columns, so the window has to choose its own grid. The checks that follow
  // take the chosen number from the panel, as it depends on the measured texts.
  Screen(260, 740);
  Open(list);
  const int columns = Panel()->GetItemsPerLine();
  const int rows = Panel()->GetLineCount();
  EXPECT_LT(columns, 7);
  EXPECT_GE(columns, 1);
  // Rounds the rows up and holds them at 5: with 6 columns (40 + 5) / 6 = 7 rows would be needed,
  // so 5 are shown and the page holds 30.
  EXPECT_EQ(std::min(5, (40 + columns - 1) / columns), rows);
  const CANDIDATELIST written = List();
  EXPECT_EQ(static_cast<DWORD>(columns), Ext().dwColumns);
  EXPECT_EQ(static_cast<DWORD>(columns * rows), written.dwPageSize);
  // The page start must be a multiple of the new page size with the selection on that page: with 4
  // columns the page is 20, 23 / 20 = 1 and the page starts at 20; with 6 columns it is 30 and
  // starts at 0.
  EXPECT_EQ(written.dwPageSize * (23 / written.dwPageSize), written.dwPageStart);
  EXPECT_LE(WindowRect().right - WindowRect().left, 260);
}

TEST_F(CandWindowTest, QueriesOnTheContextsList) {
  EXPECT_EQ(0, CUICandWnd::getCandidateCount(context_)) << "no candidate block";
  quibtest::CandBlock list;
  list.Texts(Numbered(12));
  list.ext.dwListKind = 3;
  list.ext.dwFlagC = 1;
  list.ext.dwFlagA = 1;
  list.ext.dwSecondKind = 2;
  list.ext.dwFlagDValueE = 0x100;
  Open(list);
  // The result is 1 for a list of 12, so it tells that the context has a list and not how many
  // candidates there are.
  EXPECT_EQ(1, CUICandWnd::getCandidateCount(context_));
  int decoration = -1;
  EXPECT_EQ(3, Window()->GetCandStatus(&decoration));
  EXPECT_EQ(1, decoration);
  EXPECT_EQ(1, Window()->GetCandKoho0DecorationStatus(nullptr));
  EXPECT_EQ(0, Window()->GetCandReYomiStatus());
  EXPECT_EQ(1, Window()->GetCandDispSortBtnStatus()) << "9 of 12 on the page";
  const int sorted[4] = {0, 1, 0, 1};  // by last character, spelling case expanded
  for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(sorted[kind], Window()->GetCandSortStatus(kind)) << kind;
  EXPECT_EQ(0, Window()->GetCandSortStatus(4));
}

TEST_F(CandWindowTest, AStrokeCountShowsOnTheFirstOfARun) {
  quibtest::CandBlock list;
  // The last value of an entry is its stroke count; the first candidate has none and shows an
  // empty part. The comparison goes to the candidate directly before, so the second 8 is left
  // blank while the 11 after it is shown again.
  list.Add({u"一"}).Add({u"二", u"", 0, 0, 0, 2}).Add({u"京", u"", 0, 0, 0, 8}).Add({u"協", u"", 0, 0, 0, 8});
  list.Add({u"強", u"", 0, 0, 0, 11});
  Open(list);
  ASSERT_EQ(1, Window()->FillPage());
  EXPECT_EQ(u"", Part(0, UICLASS_CANDKAKUSU));
  EXPECT_EQ(u"[2画]", Part(1, UICLASS_CANDKAKUSU));
  EXPECT_EQ(u"[8画]", Part(2, UICLASS_CANDKAKUSU));
  EXPECT_EQ(u"", Part(3, UICLASS_CANDKAKUSU)) << "the same count as the candidate before it";
  EXPECT_EQ(u"[11画]", Part(4, UICLASS_CANDKAKUSU));
}

TEST_F(CandWindowTest, SelectKeysNumberTheNormalListOnly) {
  Setting(496, 1);
  const char keys[] = "ASDFGHJKL;";
  for (size_t i = 0; i < 9; ++i) Setting(500 + 4 * i, static_cast<DWORD>(keys[i]));
  quibtest::CandBlock list;
  list.Texts(Numbered(12));
  Open(list);
  ASSERT_EQ(1, Window()->FillPage());
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(std::u16string(1, static_cast<char16_t>(keys[i])), Part(i, UICLASS_CANDINDEX)) << i;
  }

  quibtest::CandBlock all;
  all.Texts(Numbered(14));
  all.ext.dwWideList = 1;
  all.ext.dwColumns = 7;
  // 14 places reach past the nine digits: place 8 is the last to show one, 9, and place 9 goes on
  // with A.
  all.pageSize = 14;
  Open(all);
  ASSERT_EQ(1, Window()->FillPage());
  EXPECT_EQ(u"1", Part(0, UICLASS_CANDINDEX)) << "the all-candidates list ignores the keys";
  EXPECT_EQ(u"9", Part(8, UICLASS_CANDINDEX));
  EXPECT_EQ(u"A", Part(9, UICLASS_CANDINDEX));
  EXPECT_EQ(u"B", Part(10, UICLASS_CANDINDEX));
}

TEST_F(CandWindowTest, AVerticalListGrowsItsItemsByHalfAgainTheirWidth) {
  // The escapement is in tenths of a degree, so this is 270 degrees, the direction of vertical
  // writing; it alone turns the list into the vertical kind.
  Font(2700);
  quibtest::CandBlock list;
  list.Texts(Numbered(4));
  Open(list);
  EXPECT_EQ(CANDKIND_VERT, Window()->GetListKind());
  const SIZE measured = Panel()->GetItemMaxSize();
  EXPECT_EQ(measured.cx, Panel()->GetItemSize().cx);
  // The growth is computed in whole pixels: a measured width of 21 adds 21 * 3 / 2 = 31 to the
  // height. In a horizontal list the two sides change roles and the height of the item is what
  // lengthens it.
  EXPECT_EQ(measured.cy + measured.cx * 3 / 2, Panel()->GetItemSize().cy);

  Font(0);
  Open(list);
  const SIZE horizontal = Panel()->GetItemMaxSize();
  EXPECT_EQ(horizontal.cx + horizontal.cy * 3 / 2, Panel()->GetItemSize().cx) << "a horizontal list grows in width";
}

TEST_F(CandWindowTest, APaintedPageShowsItsRowsAndTheSelection) {
  quibtest::CandBlock list;
  list.Texts({u"今日", u"京", u"強"});
  list.selection = 1;
  Open(list);
  ASSERT_EQ(1, Window()->FillPage());
  RECT client{};
  GetClientRect(block_->hWndCand, &client);
  quibtest::Canvas canvas(client.right, client.bottom);
  ASSERT_EQ(1, Window()->GetRootPanel()->OnPaint(canvas.dc));
  // Each row: its pixels, and how many are dark enough to be text.
  auto row = [&](int index, COLORREF* middle) {
    RECT r{};
    Panel()->GetItem(index)->GetRect(&r);
    int dark = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = canvas.At(x, y);
        // The three channels together must stay below 300: a grey of 99 counts as text with 297,
        // one of 100 does not. The sample taken near the right edge, at half height, stands for
        // the row's background.
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100) ++dark;
      }
    }
    *middle = canvas.At(r.right - 3, (r.top + r.bottom) / 2);
    return dark;
  };
  COLORREF first = 0, selected = 0, third = 0;
  EXPECT_GT(row(0, &first), 10) << "text drawn in the first row";
  EXPECT_GT(row(1, &selected), 10);
  EXPECT_GT(row(2, &third), 10);
  EXPECT_EQ(first, third) << "two rows that are not selected look alike";
  EXPECT_NE(first, selected) << "the selected row has the selection's background";
}

TEST_F(CandWindowTest, TheDecorationLineAndTheSortButtonsFollowTheList) {
  quibtest::CandBlock list;
  list.Texts(Numbered(12));
  // The second candidate, which is the selected one, begins with a surrogate pair, so the captions
  // of the sort buttons show whether a character is taken as a whole. They come from the
  // selection, not from the first candidate.
  list.entries[1].text = u"𠮷野";
  list.selection = 1;
  list.ext.dwFlagA = 1;
  list.ext.dwSecondKind = 1;
  list.title = u"今日の日付";
  Open(list);
  ASSERT_EQ(1, Window()->FillPage());
  auto* abbrev = dynamic_cast<CUICandPanel*>(Window()->GetPanelByID(7));
  ASSERT_NE(nullptr, abbrev);
  // The decoration line is a candidate panel of its own, with the list's title in item 0 and the
  // number 0, ahead of the candidates that count from 1.
  EXPECT_TRUE(abbrev->IsVisible(0));
  EXPECT_EQ(u"今日の日付", Caption(abbrev->GetItem(0)->Part(UICLASS_CANDJIRITU)));
  EXPECT_EQ(u"0", Caption(abbrev->GetItem(0)->Part(UICLASS_CANDINDEX)));
  CUIPanel* head = Window()->GetPanelByID(38);
  ASSERT_NE(nullptr, head);
  EXPECT_TRUE(head->IsVisible(0)) << "a long list of long candidates sorts by first and last character";
  // The split buttons' captions are their main buttons' (16 and 17).
  EXPECT_EQ(u"𠮷", Caption(Window()->GetPanelByID(16))) << "a surrogate pair is one character";
  EXPECT_EQ(u"野", Caption(Window()->GetPanelByID(17)));

  list.ext.dwFlagA = 0;
  Open(list);
  EXPECT_FALSE(abbrev->IsVisible(0)) << "no decoration: no line";
}

TEST_F(CandWindowTest, TheContextsOwnFontKeepsTheTextsReadable) {
  Setting(44, 0);  // the composition's font, as the context gives it
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  // A negative height asks for characters of 30 pixels without the leading, so the height measured
  // from the font is at least 30. If nLogPixelsY12 were 16, the ratio would have to reach 3000 /
  // 17 = 176.
  input->lfFont.A.lfHeight = -30;
  input->lfFont.W.lfHeight = -30;
  ImmUnlockIMC(context_);
  quibtest::CandBlock list;
  list.Texts(Numbered(3));
  Open(list);
  // A 30-pixel font over the 12-point base height: the ratio of the
  // measured height, not of the -1 it was asked with.
  EXPECT_GE(Window()->GetFontRatio(), 30 * 100 / (nLogPixelsY12 + 1)) << nLogPixelsY12;
  EXPECT_GE(block_->nCandFontHeight, 30) << "kept as the normal height";

  Setting(44, 1);
  Open(list);
  EXPECT_EQ(100, Window()->GetFontRatio()) << "the standard size is the base height";
}

TEST_F(CandWindowTest, AListThatIsNotToBeShownHidesTheWindowAtItsNextPaint) {
  quibtest::CandBlock list;
  list.Texts(Numbered(3));
  Open(list);
  MoveCandWindow(ui_, block_, context_, 0, 0);
  EXPECT_TRUE(IsWindowVisible(block_->hWndCand));
  // The list is changed in the context behind the window's back, with no resize or move; FillPage
  // must notice dwShown itself, return 0 and hide the window.
  list.ext.dwShown = 0;
  list.WriteTo(context_);
  EXPECT_EQ(0, Window()->FillPage());
  EXPECT_FALSE(IsWindowVisible(block_->hWndCand));
  EXPECT_EQ(0, block_->bCandShow);
}

TEST_F(CandWindowTest, WithoutACandidateFormTheWindowHangsBelowTheComposition) {
  // The composition window ends at 720 + 16 = 736, which puts the list's top at 737. That leaves 3
  // rows of pixels before the work area's end at 740, and still the list is not moved up to fit.
  HWND comp = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, 100, 720, 200, 16, nullptr, nullptr, nullptr, nullptr);
  block_->hWndDefComp = comp;
  block_->bDefCompShow = 1;
  block_->dwCompStyle = 0;
  quibtest::CandBlock list;
  list.Texts(Numbered(5));
  Open(list);
  MoveCandWindow(ui_, block_, context_, 0, 0);
  const RECT r = WindowRect();
  EXPECT_EQ(100, r.left);
  EXPECT_EQ(737, r.top) << "one pixel below the composition, even past the work area";
  EXPECT_EQ(1, block_->bCandShow);
  EXPECT_EQ(100, block_->ptCand.x);
  DestroyWindow(comp);
}

TEST_F(CandWindowTest, ACompositionAtTheBottomPutsTheListAboveIt) {
  quibtest::CandBlock list;
  list.Texts(Numbered(5));
  Open(list);
  // The application window has its corner at 0, 0 and no frame, so the point is the same in client
  // and screen coordinates. From 700 only 40 pixels are left to the end of the work area.
  CandidateForm(40, 700);
  MoveCandWindow(ui_, block_, context_, 0, 0);
  const RECT low = WindowRect();
  EXPECT_LT(low.bottom, 700) << "no room below: above the composition";
  EXPECT_GE(low.top, 0);

  CandidateForm(40, 100);
  MoveCandWindow(ui_, block_, context_, 0, 0);
  EXPECT_EQ(100, WindowRect().top) << "room below: at the candidate form";
  EXPECT_EQ(40, WindowRect().left);
}

TEST_F(CandWindowTest, TheFixedPointStaysInsideTheWorkArea) {
  quibtest::CandBlock list;
  list.Texts(Numbered(5));
  Open(list);
  auto* state = reinterpret_cast<tag_WindowPosState*>(reinterpret_cast<BYTE*>(lpShared_Common) + 26684);
  state->bHorzFixed = 1;
  // Far outside the screen, as a place saved under a larger one could be; what comes back must lie
  // below 1024 and 740.
  state->HorzPos[0] = 5000;
  state->HorzPos[1] = 5000;
  POINT fixed{};
  ASSERT_EQ(1, Window()->getCandFixedPos(&fixed));
  EXPECT_LT(fixed.x, 1024) << "the point is brought back onto the work area";
  EXPECT_LT(fixed.y, 740);
  CandidateForm(40, 100);
  MoveCandWindow(ui_, block_, context_, 0, 0);
  const RECT r = WindowRect();
  EXPECT_NE(40, r.left) << "the fixed point wins over the candidate form";
  EXPECT_LE(r.right, 1024) << "and the placed window lies inside the work area";
  EXPECT_LE(r.bottom, 740);
  state->bHorzFixed = 0;
  EXPECT_EQ(0, Window()->getCandFixedPos(&fixed));
}

TEST_F(CandWindowTest, TheFixedPositionRowSwitchesTheFlagOfTheWindowsDirection) {
  auto* state = reinterpret_cast<tag_WindowPosState*>(reinterpret_cast<BYTE*>(lpShared_Common) + 26684);
  quibtest::CandBlock list;
  list.Texts(Numbered(5));
  Open(list);
  MoveWindow(block_->hWndCand, 30, 40, 200, 100, FALSE);
  // Each call turns the flag of the horizontal window over. Turning it on also stores the window's
  // present corner, here 30 and 40, in the shared state, and bChanged is set along with it.
  SelMenu_CandFixPos(block_);
  EXPECT_EQ(1, state->bHorzFixed);
  EXPECT_EQ(30, state->HorzPos[0]) << "the window's place is kept";
  EXPECT_EQ(40, state->HorzPos[1]);
  EXPECT_EQ(1, state->bChanged);
  EXPECT_EQ(1, IsCandFixedMode(block_->hWndCand));
  SelMenu_CandFixPos(block_);
  EXPECT_EQ(0, state->bHorzFixed);

  // The all-candidates list has no fixed position of its own.
  list.ext.dwWideList = 1;
  Open(list);
  state->bChanged = 0;
  SelMenu_CandFixPos(block_);
  EXPECT_EQ(0, state->bHorzFixed);
  EXPECT_EQ(0, state->bVertFixed);
  EXPECT_EQ(1, state->bChanged) << "the changed flag is set all the same";
}

TEST(CandMenus, TheTablesEndWhereTheirRowsEnd) {
  const struct {
    const tagQBMENU* table;
    int rows;
  } tables[] = {{CandMenuTbl, 28}, {AllCandMenuTbl, 26}, {ExtCandHintMenuTbl, 2}};
  for (const auto& t : tables) {
    for (int i = 0; i < t.rows; ++i) EXPECT_NE(-2, t.table[i].nFunc) << i;
    // The closing row has -2 as its function, a value no earlier row may have, since it marks the
    // end of the table. A row added to a table shifts the fixed row numbers used in the checks
    // below and in the menu tests.
    EXPECT_EQ(-2, t.table[t.rows].nFunc);
    EXPECT_EQ(-2, t.table[t.rows].nDefState);
    EXPECT_EQ(255u, t.table[t.rows].dwKindMask);
  }
  EXPECT_EQ(SelMenu_CandFixPos, CandMenuTbl[19].pfnHandler);
  EXPECT_EQ(1, CandMenuTbl[19].fCheckBox);
  EXPECT_EQ(-1, CandMenuTbl[20].nDefState);
  EXPECT_EQ(SelMenu_CandFontSize, AllCandMenuTbl[22].pfnHandler);
  EXPECT_EQ(nullptr, CandMenuTbl[6].pszText) << "a separator";
  EXPECT_EQ(255, CandMenuTbl[6].nCommand);
  EXPECT_EQ(171, AllCandMenuTbl[2].nFunc);
  EXPECT_EQ(std::u16string(u"拡大表示(&Z)"), static_cast<const char16_t*>(ExtCandHintMenuTbl[1].pszText));
}

// Both list menus hold the same rows at their own places: the list switch
// pair with the re-reading row after it, and the three spelling rows with
// the expansion row before them and the radical row after them.
TEST_F(CandWindowTest, BothListMenusSetTheirListRowsFromTheList) {
  quibtest::CandBlock list;
  list.Texts(Numbered(3));
  Open(list);
  // For these rows the two tables differ in position only, so one set of cases runs over both: the
  // re-reading row is switchRow + 2, the expansion row spellRow - 1 and the radical row spellRow +
  // 3.
  const struct {
    tagQBMENU* table;
    int switchRow;
    int spellRow;
    void (*make)(CUICandWnd*);
  } menus[] = {{CandMenuTbl, 21, 9, [](CUICandWnd* w) { w->setCandMenuTbl(0); }},
               {AllCandMenuTbl, 23, 12, [](CUICandWnd* w) { w->setAllCandMenuTbl(); }}};
  const struct {
    // decorated, reReading and decoration go to dwFlagA, dwFlagB and dwFlagC. The switch row
    // appears when the list is decorated or has a re-reading, but its text needs the decoration:
    // kind 1 with a re-reading alone gives state 0 and a second row without text.
    DWORD kind, decorated, reReading, decoration;
    int radicals;
    // switchText is an index into switchTexts, or -1 for none. From list kind 0, decoration 1
    // offers the spelling list, text 1, and decoration 2 offers text 2; from the spelling list,
    // kind 3, the row leads back to conversion, text 0.
    int switchState, switchText, reReadState;
    int spellStates[3];
    int radicalState;
    const char16_t* expansion;  // null: the row removed
  } cases[] = {
      {0, 0, 0, 0, 0, -2, -1, -2, {0, -1, -1}, -2, nullptr},
      {0, 1, 0, 1, 1, 0, 1, -2, {0, -1, -1}, -1, nullptr},
      {0, 1, 1, 2, 0, 0, 2, 1, {0, -1, -1}, -2, nullptr},
      {1, 0, 1, 0, 1, 0, -1, 1, {0, -1, -1}, -1, u"英字省入力候補Aa展開(&W)"},
      {3, 1, 0, 1, 1, 0, 0, -2, {-2, -2, -2}, -2, u"スペルチェック候補Aa展開(&W)"},
  };
  const char16_t* const switchTexts[] = {u"変換候補へ切替(&0)", u"スペルチェック候補へ切替(&0)",
                                         u"省入力候補へ切替(&0)"};
  for (const auto& m : menus) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "rows from " << m.switchRow << ", list kind " << c.kind << ", decoration "
                                      << c.decorated << "/" << c.decoration);
      list.ext.dwListKind = c.kind;
      list.ext.dwFlagA = c.decorated;
      list.ext.dwFlagB = c.reReading;
      list.ext.dwFlagC = c.decoration;
      // The window is not opened again between cases, so the menus must read the flags from the
      // context each time they are made; whether there are radicals comes from the extra block
      // instead.
      list.WriteTo(context_);
      block_->bCandHasBusyu = c.radicals;
      m.make(Window());
      const tagQBMENU* t = m.table;
      EXPECT_EQ(c.switchState, t[m.switchRow].nState);
      if (c.switchText < 0) {
        EXPECT_EQ(-2, t[m.switchRow + 1].nState);
        EXPECT_EQ(nullptr, t[m.switchRow + 1].pszText);
      } else {
        EXPECT_EQ(1, t[m.switchRow + 1].nState);
        EXPECT_EQ(std::u16string(switchTexts[c.switchText]),
                  static_cast<const char16_t*>(t[m.switchRow + 1].pszText));
      }
      EXPECT_EQ(c.reReadState, t[m.switchRow + 2].nState);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(c.spellStates[i], t[m.spellRow + i].nState) << i;
      EXPECT_EQ(c.radicalState, t[m.spellRow + 3].nState);
      if (c.expansion) {
        EXPECT_EQ(-1, t[m.spellRow - 1].nState);
        EXPECT_EQ(std::u16string(c.expansion), static_cast<const char16_t*>(t[m.spellRow - 1].pszText));
      } else {
        EXPECT_EQ(-2, t[m.spellRow - 1].nState);
      }
    }
  }
}

// Usage comments a list carries, owned by the test.
struct UsageComments {
  // owned keeps the objects alive and list holds plain pointers to the same ones. A candidate list
  // is given only the address of list, so this object has to outlive every candidate list that
  // points to it.
  UsageComments& Add(SHORT id, SHORT sub, const char16_t* heading) {
    owned.push_back(std::make_unique<CYoureiComment>(id, sub));
    owned.back()->SetMidashiStr(reinterpret_cast<const WCHAR*>(heading));
    owned.back()->AddYoureiStr(reinterpret_cast<const WCHAR*>(u"an example"), 0);
    list.push_back(owned.back().get());
    return *this;
  }
  std::vector<std::unique_ptr<CYoureiComment>> owned;
  std::vector<CYoureiComment*> list;
};

TEST_F(CandWindowTest, HoveringOffersTheReferenceWindowButNotWhereItWasClosed) {
  Setting(412, 1);  // usage examples shown
  UsageComments comments;
  comments.Add(5, 0, u"今日");
  quibtest::CandBlock list;
  list.Add({u"今日", u"", 0, 5}).Add({u"京"});
  list.ext.pGroupData = &comments.list;
  Open(list);
  MoveCandWindow(ui_, block_, context_, 0, 0);
  MoveWindow(block_->hWndCand, 300, 300, 300, 120, FALSE);
  ASSERT_EQ(1, Window()->FillPage());
  RECT item{};
  Panel()->GetItem(0)->GetRect(&item);
  POINT p{item.left + 4, item.top + 4};
  ClientToScreen(block_->hWndCand, &p);
  auto hover = [&](POINT at) {
    SetCursorPos(at.x, at.y);
    SendMessageA(block_->hWndCand, WM_SETCURSOR, reinterpret_cast<WPARAM>(block_->hWndCand),
                 MAKELPARAM(1, WM_MOUSEMOVE));
  };
  hover(p);
  EXPECT_EQ(nullptr, block_->pDrmWnd) << "the first point only tells where the mouse is";
  hover(POINT{p.x + 1, p.y});
  ASSERT_NE(nullptr, block_->pDrmWnd) << "a candidate with a usage example";
  EXPECT_NE(nullptr, block_->hWndDrm);
  EXPECT_EQ(5, block_->pDrmWnd->GetCurID()) << "the pointed candidate's example is current";
  EXPECT_NE(0u, block_->pDrmWnd->m_nShortDelayTimer) << "shown after the short delay";
  Window()->CloseHomonymWnd(block_);
  // This is the point where the mouse stood when the window was closed, so hovering there must not
  // bring it back; one pixel further, at p.x + 2, it opens again.
  hover(POINT{p.x + 1, p.y});
  EXPECT_EQ(nullptr, block_->pDrmWnd) << "back where it was closed";
  hover(POINT{p.x + 2, p.y});
  EXPECT_NE(nullptr, block_->pDrmWnd);
}

// The reference window follows the list it explains: a candidate with an
// example under the mouse opens it again after it was shown once, a new sort
// order resets a visible window to the candidate, and an association list's
// explanation of a new selection reopens where the user had put it, in the
// text size it had.
TEST_F(CandWindowTest, TheReferenceWindowFollowsTheListItExplains) {
  Setting(412, 1);
  UsageComments comments;
  comments.Add(5, 0, u"今日").Add(7, 0, u"京");
  struct Case {
    const char* what;
    DWORD kind;         // 4: an association list
    bool shownBefore;   // the window was opened (and closed) before
    bool sortChanges;   // the list is sorted anew while the window shows
    bool selectionMoves;
  };
  const Case cases[] = {
      {"hovering after the window was shown once", 0, true, false, false},
      {"a new sort order resets the visible window", 0, false, true, false},
      {"the same order leaves it", 0, false, false, false},
      {"an association list's new selection reopens it in place", 4, false, false, true},
  };
  for (const Case& c : cases) {
    quibtest::CandBlock list;
    list.Add({u"今日", u"", 0, 5}).Add({u"京", u"", 0, 7}).Add({u"経"});
    list.ext.pGroupData = &comments.list;
    list.ext.dwListKind = c.kind;
    Open(list);
    MoveCandWindow(ui_, block_, context_, 0, 0);
    MoveWindow(block_->hWndCand, 300, 300, 300, 120, FALSE);
    ASSERT_EQ(1, Window()->FillPage()) << c.what;
    RECT item{};
    Panel()->GetItem(1)->GetRect(&item);
    POINT second{item.left + 4, item.top + 4};
    ClientToScreen(block_->hWndCand, &second);
    // The context and the candidate block stay locked for the rest of the case, because shown
    // points into the block and the test changes the list through it.
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    auto* shown = quibtest::CandBlock::ListOf(ImmLockIMCC(input->hCandInfo));
    ASSERT_EQ(1, Window()->OpenHomonymWnd(block_, shown, 0)) << c.what;
    ASSERT_NE(nullptr, block_->pDrmWnd) << c.what;
    EXPECT_TRUE(IsWindowVisible(block_->hWndDrm)) << c.what;
    EXPECT_EQ(1, block_->bDrmShow) << c.what;
    EXPECT_EQ(5, block_->pDrmWnd->GetCurID()) << c.what;
    if (c.shownBefore) {
      Window()->CloseHomonymWnd(block_);
      // second lies on candidate 1, whose example is 7, while the first window had opened on
      // example 5. The new window exists but bDrmShow is 0, so being made and being shown are
      // separate states.
      EXPECT_EQ(1, Window()->CreateHomonymWnd(&second)) << c.what << ": the example under the mouse";
      ASSERT_NE(nullptr, block_->pDrmWnd) << c.what;
      EXPECT_EQ(7, block_->pDrmWnd->GetCurID()) << c.what;
      EXPECT_EQ(0, block_->bDrmShow) << c.what << ": open again";
    } else if (c.kind == 4) {
      // The place and the large text are given to the window by hand, as a user would do it; they
      // have to reappear in the window made for the next selection.
      block_->pDrmWnd->SpecifyWindowPos(ui_, POINT{40, 50});
      block_->pDrmWnd->SetTextMaximize(1, 0);
      EXPECT_EQ(1, Window()->CreateHomonymWnd(nullptr)) << c.what;  // the selection it shows is remembered
      const CUIDrmWnd* before = block_->pDrmWnd;
      CandListExt(shown)->dwShown = 1;
      // Selection 1 has example 7. The call before this one took note of selection 0, so the next
      // call sees a change; without that first call there would be nothing to compare with.
      shown->dwSelection = 1;
      EXPECT_EQ(1, Window()->CreateHomonymWnd(nullptr)) << c.what;
      ASSERT_NE(nullptr, block_->pDrmWnd) << c.what;
      EXPECT_NE(before, block_->pDrmWnd) << c.what << ": a new window";
      EXPECT_EQ(7, block_->pDrmWnd->GetCurID()) << c.what;
      EXPECT_EQ(1, block_->pDrmWnd->IsTextMaximize()) << c.what;
      EXPECT_EQ(40, block_->pDrmWnd->m_ptFixed.x) << c.what;
      EXPECT_EQ(50, block_->pDrmWnd->m_ptFixed.y) << c.what;
    } else {
      // The window shows the first candidate; the list is sorted while the
      // selection is on the second.
      EXPECT_EQ(1, Window()->CreateHomonymWnd(nullptr)) << c.what;
      // Brings the window's stored order level with the list's, so that the change of dwSecondKind
      // below is the only difference in order the next call can find.
      block_->pDrmWnd->m_nSortState = CandListExt(shown)->dwSecondKind;
      const CUIDrmWnd* before = block_->pDrmWnd;
      block_->pDrmWnd->SetCurrentID(5, 0, 0);
      if (c.sortChanges) CandListExt(shown)->dwSecondKind = 1;
      EXPECT_EQ(1, Window()->CreateHomonymWnd(&second)) << c.what;
      EXPECT_EQ(before, block_->pDrmWnd) << c.what << ": the same window";
      // With the order unchanged the window keeps example 5 even though the point lies on the
      // candidate of example 7; a new order resets it to 7.
      EXPECT_EQ(c.sortChanges ? 7 : 5, block_->pDrmWnd->GetCurID()) << c.what;
    }
    ImmUnlockIMCC(input->hCandInfo);
    ImmUnlockIMC(context_);
    DestroyCandWindow(block_);
  }
}

// Opening the reference window with the radical window up brings the radical
// window back beside it on the tab the user had; a substitute without an
// example and no usage comments opens nothing.
TEST_F(CandWindowTest, OpeningTheReferenceKeepsTheRadicalWindowAndSkipsBareSubstitutes) {
  Setting(412, 1);
  UsageComments comments;
  comments.Add(5, 0, u"今日");
  // Static storage, as the record only holds a pointer to the flags and the list in turn a pointer
  // to the record. The entry at 12 is set to match the record's radical 12.
  static BYTE flags[kBusyuDataLength] = {};
  flags[12] = 1;
  struct {
    SHORT reserved, radical, tab, pad;
    BYTE* flags;
  } record{0, 12, 1, 0, flags};
  quibtest::CandBlock list;
  list.Add({u"今日", u"", 0, 5}).Add({u"京"});
  list.ext.pGroupData = &comments.list;
  list.ext.pWord = &record;
  Open(list);
  MoveWindow(block_->hWndCand, 300, 300, 200, 100, FALSE);
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  auto* shown = quibtest::CandBlock::ListOf(ImmLockIMCC(input->hCandInfo));
  ASSERT_EQ(1, Window()->OpenBusyuWnd(block_, shown, 1));
  // Tab 2 is not the tab in the record, which is 1, so finding 2 afterwards proves that it was
  // carried over from the old window.
  block_->pBusyuWnd->SetCurrentTab(2);
  const HWND oldRadical = block_->hWndBusyu;
  EXPECT_EQ(1, Window()->OpenHomonymWnd(block_, shown, 0, nullptr, 1));
  ASSERT_NE(nullptr, block_->pDrmWnd);
  EXPECT_EQ(1, block_->pDrmWnd->IsTextMaximize()) << "the state asked for";
  ASSERT_NE(nullptr, block_->pBusyuWnd);
  EXPECT_NE(oldRadical, block_->hWndBusyu) << "made again";
  EXPECT_TRUE(IsWindowVisible(block_->hWndBusyu));
  EXPECT_EQ(2, block_->pBusyuWnd->GetCurrentTab());
  ImmUnlockIMCC(input->hCandInfo);
  ImmUnlockIMC(context_);
  DestroyCandWindow(block_);

  quibtest::CandBlock bare;
  // The 1 marks the candidate as a substitute, and no example number follows it; pGroupData is not
  // set either, so OpenHomonymWnd gives 0 and makes no window.
  bare.Add({u"今日", u"", 1}).Add({u"京"});
  Open(bare);
  MoveWindow(block_->hWndCand, 300, 300, 200, 100, FALSE);
  input = ImmLockIMC(context_);
  shown = quibtest::CandBlock::ListOf(ImmLockIMCC(input->hCandInfo));
  EXPECT_EQ(0, Window()->OpenHomonymWnd(block_, shown, 0));
  EXPECT_EQ(nullptr, block_->pDrmWnd);
  ImmUnlockIMCC(input->hCandInfo);
  ImmUnlockIMC(context_);
}

// The list's reference interface over one dictionary.
class OneDicIF : public CDrmIF {
 public:
  OneDicIF() : CDrmIF(nullptr, nullptr, NSIO_FLAG{}) {}
  int GetDicCount(int list) override { return list == 0 ? 1 : 0; }
};

// Dictionary reference shows in the list only while the reference check
// passes (usage comments on, and the input method says reference is on for
// the context, asked once): the mark on the candidates with a hit, and the
// menu's reference rows once the search has finished with hits.
TEST_F(CandWindowTest, TheReferenceMarkAndRowsFollowTheReferenceCheck) {
  // Static, because the escape handler is a lambda turned into a plain function pointer and so
  // cannot capture. Both are set anew for each case.
  static int asked;
  static WORD answer;
  ImmSetImeEscape([](HIMC, UINT escape, LPVOID data) -> LRESULT {
    if (escape != kDrmSearchSwitchEscape) return 0;
    ++asked;
    static_cast<QUIBCEPACKET*>(data)->wArg[0] = answer;
    return 1;
  });
  OneDicIF drm;
  drm.SetIndexBuf(3);
  CDrmSearchResult hit;
  CDrmFindInfo info;
  info.SetDicName("first.dic");
  hit.AddFindInfo(&info);
  // Only candidate 1 of the three has a hit, so the mark's width is checked there and its absence
  // on candidate 0.
  drm.SetSearchResult(1, &hit, 1);
  quibtest::CandBlock list;
  list.Texts({u"今日", u"京", u"強"});
  list.ext.pDrmIF = &drm;
  auto referenceMark = [&](int item) {
    SIZE size{};
    Panel()->GetItem(item)->Part(UICLASS_CANDDRMMARK)->GetMinimumClientSize(&size);
    return size.cx;
  };
  const struct {
    const char* what;
    DWORD usageComments;
    WORD answer;
    int asked;  // escapes for the window's life
    int mark;   // the candidate with a hit
  } cases[] = {
      {"reference on", 1, 1, 1, 5},
      {"the input method says off", 1, 0, 1, 0},
      {"usage comments off: not asked", 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    Setting(412, c.usageComments);
    asked = 0;
    answer = c.answer;
    // Each case has to start with a running search again, as the one before it ended with the
    // status found.
    drm.SetSearchStatus(DRM_STATUS_INCOMPLETE);
    Open(list);
    CandidateForm(10, 10);
    MoveCandWindow(ui_, block_, context_, 0, 0);
    ASSERT_EQ(1, Window()->FillPage());
    EXPECT_EQ(c.mark, referenceMark(1)) << c.what;
    EXPECT_EQ(0, referenceMark(0)) << c.what << ": no hit, no mark";
    EXPECT_EQ(c.mark, Panel()->GetDrmMarkWidth()) << c.what << ": room kept while the list can be searched";
    // The refresh: nothing while the search runs, the rows once it found.
    // The menu's dictionary-switch row asks afresh each time the menu is
    // made; those asks are not the window's.
    int menuAsks = 0;
    auto makeMenu = [&]() {
      // The difference before and after gives the asks that belong to the menu alone. They are
      // taken off at the end: 3 asks with 2 of them from the menus would leave 1 for the window.
      const int before = asked;
      Window()->setCandMenuTbl(0);
      menuAsks += asked - before;
    };
    // Timer 2 is sent by hand, so the test need not wait for it; the same message is sent once
    // while the search runs and once after it has ended, and only the second may bring the rows.
    SendMessageA(block_->hWndCand, WM_TIMER, 2, 0);
    makeMenu();
    EXPECT_EQ(-2, CandMenuTbl[25].nState) << c.what << ": the search still runs";
    drm.SetSearchStatus(DRM_STATUS_FOUND);
    SendMessageA(block_->hWndCand, WM_TIMER, 2, 0);
    makeMenu();
    EXPECT_EQ(c.mark ? -1 : -2, CandMenuTbl[25].nState) << c.what << ": finished with hits";
    EXPECT_EQ(c.asked, asked - menuAsks) << c.what;
    DestroyCandWindow(block_);
  }
  ImmSetImeEscape(nullptr);
}

// The page's reference state: a search that is due while a candidate of
// the page already has a hit; a hit off the page does not count.
TEST_F(CandWindowTest, TheReferenceIsDueOnThePageOnlyWithAHitThere) {
  CDrmSearchResult hit;
  CDrmFindInfo info;
  info.SetDicName("first.dic");
  hit.AddFindInfo(&info);
  const struct {
    const char* what;
    int hitAt;
    int status;
    int due;
  } cases[] = {
      {"a hit on the page, search due", 4, DRM_STATUS_REQUESTED, 1},
      {"a hit on the next page", 10, DRM_STATUS_REQUESTED, 0},
      {"the search already runs", 4, DRM_STATUS_INCOMPLETE, 0},
  };
  for (const auto& c : cases) {
    OneDicIF drm;
    drm.SetIndexBuf(12);
    // With 9 candidates to a page, place 4 is on the first page and place 10 on the second, which
    // is not shown.
    drm.SetSearchResult(static_cast<unsigned>(c.hitAt), &hit, 1);
    quibtest::CandBlock list;
    list.Texts(Numbered(12));
    list.ext.pDrmIF = &drm;
    Open(list);
    // Set after Open, so that the status under test is the one checkDrmInPage finds, whatever
    // opening the window did to it.
    drm.SetSearchStatus(c.status);
    EXPECT_EQ(c.due, Window()->checkDrmInPage()) << c.what;
    DestroyCandWindow(block_);
  }
}

// The longest text a list shows follows its candidate state's setting,
// never cuts a surrogate pair, and does not bind the all-candidates list.
TEST_F(CandWindowTest, TheLengthLimitFollowsTheListsState) {
  const std::u16string pair = u"あいう\U00020B9F";  // 5 units, the last two one character
  const WCHAR* text = reinterpret_cast<const WCHAR*>(pair.c_str());
  Setting(56, 4);
  // The offsets 56, 60 and 64 belong to the states 0, 1 and 2; all bits set reads as -1, no limit.
  // State 3 has no setting, which also gives -1.
  Setting(60, 0xFFFFFFFFu);
  Setting(64, 3);
  const struct {
    const char* what;
    DWORD state;
    int all;
    int limit;
    int over;
    // With limit 4 the cut would fall after the fourth unit, between the halves of the pair, so
    // the length drops to 3. With limit 3 it falls before the pair and gives the same 3.
    int length;
  } cases[] = {
      {"conversion: 4, the pair kept whole", 0, 0, 4, 1, 3},
      {"input saving: no limit", 1, 0, -1, 0, 5},
      {"history: 3", 2, 0, 3, 1, 3},
      {"spelling: no setting", 3, 0, -1, 0, 5},
      {"all candidates", 0, 1, -1, 0, 5},
  };
  for (const auto& c : cases) {
    quibtest::CandBlock list;
    list.Texts(Numbered(12));
    list.ext.dwListKind = c.state;
    if (c.all) {
      list.ext.dwWideList = 1;
      list.ext.dwColumns = 7;
    }
    Open(list);
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    const CANDIDATELIST* shown = quibtest::CandBlock::ListOf(ImmLockIMCC(input->hCandInfo));
    if (c.all) ASSERT_EQ(CANDKIND_ALL, Window()->GetListKind()) << c.what;
    EXPECT_EQ(c.limit, Window()->getExistMaxStrLenW(shown)) << c.what;
    EXPECT_EQ(c.over, Window()->isOverMaxStrLenW(shown, text)) << c.what;
    EXPECT_EQ(c.length, Window()->getLenW_CheckMaxStrLenW(shown, text)) << c.what;
    ImmUnlockIMCC(input->hCandInfo);
    ImmUnlockIMC(context_);
    DestroyCandWindow(block_);
  }
}

// A text cut to a width: a character at a time from its end, a surrogate
// pair as one, with the suffix after what is left.
TEST_F(CandWindowTest, ATextIsCutToItsWidthBeforeItsSuffix) {
  HDC screen = GetDC(nullptr);
  HUCSDC dc = UCSCreateDCU(screen);
  auto width = [&](const std::u16string& text) {
    SIZE size{};
    CUICandWnd::UICand_GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(text.c_str()),
                                             static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  };
  ASSERT_GT(width(u"あ…"), 0);
  EXPECT_EQ(u"あい…", CUICandWnd::addThreePotWstr(dc, u"あいうえ", u"…", width(u"あい…")));
  EXPECT_EQ(u"あいうえ…", CUICandWnd::addThreePotWstr(dc, u"あいうえ", u"…", width(u"あいうえ…")));
  // One pixel short: dropping only the second half of the pair would leave a broken character, so
  // both units go and the first character remains.
  EXPECT_EQ(u"あ…", CUICandWnd::addThreePotWstr(dc, u"あ\U00020B9F", u"…", width(u"あ\U00020B9F…") - 1))
      << "the pair goes whole";
  // A width that cannot hold even the suffix still returns the suffix, so the result can be wider
  // than asked.
  EXPECT_EQ(u"…", CUICandWnd::addThreePotWstr(dc, u"あい", u"…", 1)) << "nothing fits";
  // Starts at 5, 5 to show that the width is set to 0 even though the call returns 0.
  SIZE size{5, 5};
  EXPECT_EQ(0, CUICandWnd::UICand_GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(u"x"), 0, &size));
  EXPECT_EQ(0, size.cx) << "an empty text measures nothing";
  UCSDeleteDCU(dc);
  ReleaseDC(nullptr, screen);
}

// A candidate the reference search has not reached yet: the window waits
// and opens the reference once the result is there.
TEST_F(CandWindowTest, AReferenceStillSearchedOpensOnceItsResultIsThere) {
  Setting(412, 1);
  ImmSetImeEscape([](HIMC, UINT escape, LPVOID data) -> LRESULT {
    if (escape != kDrmSearchSwitchEscape) return 0;
    static_cast<QUIBCEPACKET*>(data)->wArg[0] = 1;
    return 1;
  });
  OneDicIF drm;
  drm.SetIndexBuf(2);
  drm.SetSearchStatus(DRM_STATUS_INCOMPLETE);
  quibtest::CandBlock list;
  list.Texts({u"今日", u"京"});
  list.ext.pDrmIF = &drm;
  Open(list);
  CandidateForm(10, 10);
  MoveCandWindow(ui_, block_, context_, 0, 0);
  ASSERT_EQ(1, Window()->FillPage());
  EXPECT_EQ(0, Window()->CreateHomonymWnd(nullptr)) << "no usage example, no result yet";
  EXPECT_EQ(nullptr, block_->pDrmWnd);
  CDrmSearchResult hit;
  CDrmFindInfo info;
  info.SetDicName("first.dic");
  hit.AddFindInfo(&info);
  // Only this candidate's result is stored, and the test itself sets no new search status, so a
  // result for the selected candidate is enough to end the wait.
  drm.SetSearchResult(0, &hit, 1);
  SendMessageA(block_->hWndCand, WM_TIMER, 3, 0);
  EXPECT_NE(nullptr, block_->pDrmWnd) << "the wait ends with the result";
  ImmSetImeEscape(nullptr);
}

TEST_F(CandWindowTest, ADraggedWindowKeepsItsHeaderOnTheWorkArea) {
  quibtest::CandBlock list;
  list.Texts(Numbered(5));
  Open(list);
  ASSERT_EQ(1, Window()->moveCandPosition(RECT{200, 150, 400, 250}));
  EXPECT_EQ(200, WindowRect().left);
  EXPECT_EQ(150, WindowRect().top);
  Window()->moveCandPosition(RECT{3000, 3000, 3200, 3100});
  EXPECT_LT(WindowRect().left, 1024);
  EXPECT_LT(WindowRect().top, 740);
  EXPECT_EQ(200, WindowRect().right - WindowRect().left) << "the size is kept";
}

TEST(CandCompanions, OpenOnlyWithMoreThan149PixelsBeside) {
  const RECT work{0, 0, 1000, 700};
  struct Case {
    RECT window;
    int vertical;
    int expected;
  };
  const Case cases[] = {
      {{150, 149, 850, 551}, 0, 1},  // left: 150
      {{149, 149, 851, 551}, 0, 0},  // 149 on every side
      {{149, 149, 851, 550}, 0, 2},  // only below: across
      {{149, 150, 851, 551}, 1, 1},  // vertical order: the top first
      {{150, 149, 851, 551}, 1, 2},
  };
  for (const Case& c : cases) {
    // The result is 0 for no room, 1 for the direction tried first and 2 for the other: left and
    // right come first for a horizontal window, top and bottom for a vertical one. In the first
    // case 150 pixels are free at the left and 1000 - 850 = 150 at the right; in the third only
    // the 700 - 550 = 150 below suffice, which gives 2.
    EXPECT_EQ(c.expected, CompanionRoom(c.window, work, c.vertical)) << c.window.left << "," << c.window.top;
  }
}

TEST_F(CandWindowTest, TheRadicalWindowOpensWhereThereIsRoom) {
  quibtest::CandBlock list;
  list.Texts(Numbered(5));
  // The list's radical sort record: current radical 12 on the top tab,
  // and the flags.
  static BYTE flags[kBusyuDataLength] = {};
  flags[12] = 1;
  struct {
    SHORT reserved, radical, tab, pad;
    BYTE* flags;
  } record{0, 12, 1, 0, flags};
  list.ext.pWord = &record;
  Open(list);
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  auto* shown = quibtest::CandBlock::ListOf(ImmLockIMCC(input->hCandInfo));
  MoveWindow(block_->hWndCand, 300, 300, 200, 100, FALSE);
  EXPECT_EQ(1, Window()->OpenBusyuWnd(block_, shown, 1));
  ASSERT_NE(nullptr, block_->pBusyuWnd);
  EXPECT_TRUE(IsWindowVisible(block_->hWndBusyu));
  EXPECT_EQ(12, block_->pBusyuWnd->GetCurrentRadical());
  // The engine's radical keys reach it through the user-interface window.
  SendMessageA(ui_, 1151, 5, 0);
  EXPECT_EQ(1, block_->pBusyuWnd->GetCurrentTab()) << "the next tab";
  Window()->CloseBusyuWnd(block_);
  EXPECT_EQ(nullptr, block_->pBusyuWnd);
  Screen(498, 349);
  // Placed so that 149 pixels are free on each side: 149 to the left and above, 498 - 349 to the
  // right and 349 - 200 below. That is one too few everywhere, so OpenBusyuWnd gives 0 and makes
  // no window.
  MoveWindow(block_->hWndCand, 149, 149, 200, 51, FALSE);
  EXPECT_EQ(0, Window()->OpenBusyuWnd(block_, shown, 1));
  EXPECT_EQ(nullptr, block_->pBusyuWnd);
  ImmUnlockIMCC(input->hCandInfo);
  ImmUnlockIMC(context_);
}

// ---------------------------------------------------------------------------
// Input: the requests the window sends, its menus and what a point is over.

struct Notified {
  DWORD action, index, value;
  // Lets EXPECT_EQ compare whole lists of calls, so their order and number count as well as their
  // values.
  bool operator==(const Notified& o) const { return action == o.action && index == o.index && value == o.value; }
};
std::vector<Notified>& NotifiedCalls() {
  // One list for all tests, since RecordNotify is a plain function without a place for state;
  // hence the clearing in SetUp and before each scroll or wheel case.
  static std::vector<Notified> calls;
  return calls;
}
BOOL RecordNotify(HIMC, DWORD action, DWORD index, DWORD value) {
  NotifiedCalls().push_back({action, index, value});
  return 1;
}

// The input method's notification entry replaced by a recorder.
class CandInputTest : public CandWindowTest {
 protected:
  void SetUp() override {
    // The recorder goes in after the base has made its windows and comes out before they are
    // destroyed, so neither step reaches it.
    CandWindowTest::SetUp();
    NotifiedCalls().clear();
    const ImeEntryTable entries{0, nullptr, RecordNotify};
    ImmSetImeEntries(&entries);
  }
  void TearDown() override {
    ImmSetImeEntries(nullptr);
    CandWindowTest::TearDown();
  }
  void Notify(DWORD panel, UINT code) {
    UIPANELNOTIFY record{};
    record.hdr.code = code;
    record.hdr.idFrom = panel;
    SendMessageA(block_->hWndCand, WM_NOTIFY, panel, reinterpret_cast<LPARAM>(&record));
  }
  bool Posted(HWND window, UINT message, WPARAM* wParam) {
    MSG msg{};
    // The message is its own lower and upper filter bound, so others stay in the queue. A found
    // one is removed, which lets two posts of the same message be checked one after the other.
    if (!PeekMessageA(&msg, window, message, message, PM_REMOVE)) return false;
    if (wParam) *wParam = msg.wParam;
    return true;
  }
};

TEST_F(CandInputTest, PagingByTheScrollBarStopsAtTheFirstAndLastPage) {
  quibtest::CandBlock list;
  list.Texts(Numbered(12));
  Open(list);
  ASSERT_EQ(1, Window()->FillPage());
  const struct {
    DWORD start;
    int code, position;
    // The expected calls come in pairs with the same value, 0x16 first and then 0x12, both
    // carrying the new page start. From start 0 a page forward gives 0 + 9 = 9; from 9 it would
    // give 18, past the 12 candidates, and nothing is sent. A thumb position of 200 is held at 9.
    std::vector<Notified> expected;
    const char* what;
  } cases[] = {
      {9, SB_PAGEDOWN, 0, {}, "forward from the last page's start"},
      {9, SB_LINEDOWN, 0, {}, "a line forward there too"},
      {0, SB_PAGEUP, 0, {{0x16, 1, 0}, {0x12, 1, 0}}, "back from the first page stays at 0"},
      {0, SB_THUMBTRACK, 3, {}, "a thumb track of less than a page"},
      {0, SB_PAGEDOWN, 0, {{0x16, 1, 9}, {0x12, 1, 9}}, "a page forward"},
      {0, SB_THUMBPOSITION, 200, {{0x16, 1, 9}, {0x12, 1, 9}}, "a long thumb drag stops at the last page"},
      {0, 6, 0, {}, "another code"},
  };
  for (const auto& c : cases) {
    list.pageStart = c.start;
    list.WriteTo(context_);
    auto* bar = dynamic_cast<CUIScrollBar*>(Window()->GetPanel(UITYPE_SCROLLBAR, kUIAny, kUIAny));
    ASSERT_NE(nullptr, bar);
    ASSERT_TRUE(bar->IsVisible(0));
    // The bar is set to the same start as the list, so a case does not depend on where the one
    // before it left the bar.
    bar->SetScrollPos(static_cast<int>(c.start), 0);
    NotifiedCalls().clear();
    Window()->onCandScroll(c.code, c.position);
    EXPECT_EQ(c.expected, NotifiedCalls()) << c.what;
  }
  // No page can be computed from a size of 0, so the call gives 0 and sends nothing.
  list.pageSize = 0;
  list.WriteTo(context_);
  NotifiedCalls().clear();
  EXPECT_EQ(0, Window()->onCandScroll(SB_PAGEDOWN, 0)) << "a list without a page size";
  EXPECT_TRUE(NotifiedCalls().empty());
}

TEST_F(CandInputTest, AWheelNotchTurnsAPageAsTheScrollBarDoes) {
  quibtest::CandBlock list;
  list.Texts(Numbered(12));
  Open(list);
  ASSERT_EQ(1, Window()->FillPage());
  const struct {
    DWORD start;
    int delta;
    std::vector<Notified> expected;
    const char* what;
  } cases[] = {
      {0, -WHEEL_DELTA, {{0x16, 1, 9}, {0x12, 1, 9}}, "towards the user: the next page, its first selected"},
      {9, WHEEL_DELTA, {{0x16, 1, 0}, {0x12, 1, 0}}, "away from the user: the previous page"},
      {9, -WHEEL_DELTA, {}, "past the last page: nothing"},
      {0, -2 * WHEEL_DELTA, {{0x16, 1, 9}, {0x12, 1, 9}}, "a fast turn still one page"},
      {0, 0, {}, "no turn"},
  };
  for (const auto& c : cases) {
    list.pageStart = c.start;
    list.WriteTo(context_);
    auto* bar = dynamic_cast<CUIScrollBar*>(Window()->GetPanel(UITYPE_SCROLLBAR, kUIAny, kUIAny));
    ASSERT_NE(nullptr, bar);
    bar->SetScrollPos(static_cast<int>(c.start), 0);
    NotifiedCalls().clear();
    // The turn is a signed value in the high word of wParam; going through SHORT to WORD keeps the
    // bits of -120 as 0xFF88, which the receiver can read back as negative.
    SendMessageA(block_->hWndCand, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(c.delta))),
                 MAKELPARAM(0, 0));
    EXPECT_EQ(c.expected, NotifiedCalls()) << c.what;
    if (!c.expected.empty()) {
      // When a page was turned the bar must stand at the value sent, so that the wheel and the bar
      // do not drift apart.
      EXPECT_EQ(static_cast<int>(c.expected[0].value), bar->GetScrollPos()) << c.what;
    }
  }
}

TEST_F(CandInputTest, TheListsNotificationsSelectAndCommitThePlace) {
  quibtest::CandBlock list;
  list.Texts(Numbered(12));
  list.pageStart = 9;
  list.selection = 9;
  Open(list);
  ASSERT_EQ(1, Window()->FillPage());
  Panel()->SelectItem(1, 0);
  Notify(6, UICPN_SELCHANGE);
  // Page start 9 plus place 1 gives candidate 10. The list holds this one call alone, so opening
  // and filling the window and SelectItem have sent nothing.
  EXPECT_EQ((std::vector<Notified>{{0x12, 1, 10}}), NotifiedCalls()) << "page start + place";
  WPARAM place = 99;
  Notify(6, UICPN_DECIDE);
  ASSERT_TRUE(Posted(ui_, WM_USER + 139, &place));
  // The decision is posted to the user-interface window with the place on the page, 1, and not
  // with the candidate's number 10. The 99 set beforehand shows that the value was really written.
  EXPECT_EQ(1u, place);
  WPARAM function = 0;
  Notify(7, UICPN_DECIDE);
  EXPECT_TRUE(Posted(ui_, WM_USER + 144, &function)) << "the decoration line switches to candidate 0";
  Notify(5, UIPN_CLICK);
  EXPECT_TRUE(Posted(ui_, WM_USER + 144, &function)) << "the close button";
  EXPECT_EQ(0x820u, function);
}

TEST_F(CandInputTest, TheCandidateMenuFollowsTheList) {
  const struct {
    DWORD listKind, decoration, decorationKind;
    // row is a fixed place in CandMenuTbl: 8 is the expansion row, 9 to 11 are the sort rows and
    // 22 holds the text of the list switch. A row put into the table before them shifts these
    // numbers.
    int row;
    int state;
    const char16_t* text;
  } cases[] = {
      {3, 0, 0, 9, -2, nullptr},  // a spelling list has no sort rows
      {3, 0, 0, 10, -2, nullptr},
      {3, 0, 0, 11, -2, nullptr},
      {3, 0, 0, 8, -1, u"スペルチェック候補Aa展開(&W)"},
      {1, 0, 0, 8, -1, u"英字省入力候補Aa展開(&W)"},
      {0, 0, 0, 8, -2, nullptr},
      {0, 0, 0, 10, -1, nullptr},
      {0, 1, 1, 22, 1, u"スペルチェック候補へ切替(&0)"},
      {0, 1, 0, 22, 1, u"省入力候補へ切替(&0)"},
      {1, 1, 1, 22, 1, u"変換候補へ切替(&0)"},
      {0, 0, 0, 22, -2, nullptr},
  };
  for (const auto& c : cases) {
    quibtest::CandBlock list;
    list.Texts(Numbered(3));
    list.ext.dwListKind = c.listKind;
    list.ext.dwFlagA = c.decoration;
    list.ext.dwFlagC = c.decorationKind;
    Open(list);
    Window()->setCandMenuTbl(0);
    EXPECT_EQ(c.state, CandMenuTbl[c.row].nState) << "row " << c.row << " of list kind " << c.listKind;
    if (c.text) {
      EXPECT_EQ(std::u16string(c.text), static_cast<const char16_t*>(CandMenuTbl[c.row].pszText)) << c.row;
    }
  }
}

// The input method answers that reference is on and looks the candidate up
// in the test's dictionaries.
quibtest::TwoDicIF* g_candDrm = nullptr;
// Answers three escapes: whether the reference is on, the lookup and the search mode. g_candDrm
// must point to a living interface whenever the lookup arrives, so the tests set it before they
// install the handler and clear it after taking the handler out. Other escapes get 1 with the
// packet unchanged.
LRESULT AnswerReference(HIMC, UINT escape, LPVOID data) {
  auto* packet = static_cast<QUIBCEPACKET*>(data);
  if (escape == kDrmSearchSwitchEscape) {
    packet->wArg[0] = 1;
  } else if (escape == CDrmReference::kConsultEscape) {
    packet->pDrmIF = g_candDrm;
    packet->wArg[0] = 1;
  } else if (escape == kDrmSearchModeEscape) {
    packet->wArg[0] = 1;
    packet->wArg[1] = 2;
    packet->wArg[2] = 1;
  }
  return 1;
}

TEST_F(CandInputTest, TheDictionaryRowHangsTheSwitchMenuWhileTheReferenceWindowShowsAnEntry) {
  quibtest::TwoDicIF drm;
  drm.SetIndexBuf(2);
  drm.SetSearchInfo(0, 0);
  drm.first.m_records[7] = u"first entry";
  drm.first.m_keywords[7] = u"今日";
  drm.second.m_records[2] = u"second entry";
  drm.second.m_keywords[2] = u"今日";
  const CDrmSearchResult both = quibtest::Result(u"今日", {{"first.dic", 7}, {"second.dic", 2}});
  drm.SetSearchResult(0, &both, 1);
  g_candDrm = &drm;
  ImmSetImeEscape(AnswerReference);
  Setting(412, 1);  // usage examples on
  quibtest::CandBlock list;
  list.Texts({u"今日", u"京"});
  list.ext.pDrmIF = &drm;
  Open(list);
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
  // Locked only after the resize, since resizing may move the block and only then is there room
  // for the whole structure.
  auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
  info->dwSignature = kQuibSignature;
  info->dwMinorSignature = kQuibMinorSignature;
  info->dwInputStatus = 4;  // the list is up
  ImmUnlockIMCC(input->hPrivate);
  ImmUnlockIMC(context_);

  Window()->setCandMenuTbl(0);
  EXPECT_EQ(-2, CandMenuTbl[27].nState) << "no reference window: no dictionary row";
  EXPECT_EQ(-1, g_nDicCount);

  auto* reference = new CUIDrmWnd;
  reference->SetCandWnd(block_->hWndCand);
  reference->m_hSvrWnd = ui_;
  reference->Create(nullptr, block_->hWndCand, cszUICommentClassName, 0x88800000, nullptr, 0, 0);
  ASSERT_EQ(1, reference->ConsultDrmDic(context_, 0, 1, 0xFFFF, nullptr, nullptr));
  reference->ShowWindow(SW_SHOWNOACTIVATE);
  // The window made by hand is entered in the extra block, object and handle together, which is
  // where the candidate window keeps its own reference window.
  block_->pDrmWnd = reference;
  block_->hWndDrm = reference->m_hWnd;
  ASSERT_EQ(u"first entry", std::u16string(reinterpret_cast<const char16_t*>(reference->UICmnt_GetCommentString(0, 0))));

  Window()->setCandMenuTbl(0);
  EXPECT_EQ(std::u16string(u"電子辞典解説のコピー(&H)"), static_cast<const char16_t*>(CandMenuTbl[25].pszText));
  EXPECT_EQ(std::u16string(u"電子辞典解説非表示(&C)"), static_cast<const char16_t*>(CandMenuTbl[26].pszText));
  EXPECT_EQ(1, CandMenuTbl[27].nState);
  ASSERT_EQ(g_pDicSwitchMenu, CandMenuTbl[27].pSubMenu);
  EXPECT_EQ(2, g_nDicCount);
  EXPECT_EQ(SelMenu_DicSwitch, g_pDicSwitchMenu[1].pfnHandler);
  // The second dictionary, behind the rows the candidate menu shows.
  block_->nMenuIndex = static_cast<int>(MenuRowsBefore(CandMenuTbl)) + 1;
  // The handler takes the dictionary from nMenuIndex less the rows that the candidate menu shows
  // before the switch menu; + 1 therefore means the second one, whose entry the window then shows.
  g_pDicSwitchMenu[1].pfnHandler(block_);
  EXPECT_EQ(u"second entry", std::u16string(reinterpret_cast<const char16_t*>(reference->UICmnt_GetCommentString(0, 0))));
  EXPECT_EQ(std::vector<std::string>{"0:second.dic:0"}, drm.moves);
  ImmSetImeEscape(nullptr);
  g_candDrm = nullptr;
}

TEST_F(CandInputTest, ACandidateWithADictionaryEntryOpensTheReferenceWindowOnceItsSearchHasFinished) {
  quibtest::TwoDicIF drm;
  drm.SetIndexBuf(2);
  drm.SetSearchInfo(0, 0);
  drm.first.m_records[7] = u"first entry";
  drm.first.m_keywords[7] = u"今日";
  drm.SetQuibStatus(7);  // the list is up
  g_candDrm = &drm;
  ImmSetImeEscape(AnswerReference);
  Setting(412, 1);  // usage examples on
  quibtest::CandBlock list;
  list.Texts({u"今日", u"京"});  // no usage examples
  list.ext.pDrmIF = &drm;
  Open(list);

  // Still searching: nothing opens, the candidate window asks again.
  drm.SetSearchStatus(DRM_STATUS_INCOMPLETE);
  EXPECT_EQ(0, Window()->CreateHomonymWnd(nullptr));
  EXPECT_EQ(nullptr, block_->pDrmWnd);
  // KillTimer succeeds only if the timer was running, so this both proves that the retry was set
  // and stops it; the test sends the timer message itself.
  EXPECT_TRUE(KillTimer(block_->hWndCand, 3)) << "asked again after 50 ms";
  const CDrmSearchResult found = quibtest::Result(u"今日", {{"first.dic", 7}});
  drm.SetSearchResult(0, &found, 1);
  drm.SetSearchStatus(DRM_STATUS_FOUND);
  SendMessageA(block_->hWndCand, WM_TIMER, 3, 0);
  ASSERT_NE(nullptr, block_->pDrmWnd) << "the entry opens the window";
  CUIDrmWnd* reference = block_->pDrmWnd;
  EXPECT_NE(0u, reference->m_nLongDelayTimer) << "shown after the long delay";
  EXPECT_FALSE(KillTimer(block_->hWndCand, 3)) << "asked once";
  ASSERT_EQ(1, reference->UICmnt_CheckData());
  EXPECT_EQ(1, reference->IsDrmMode());
  EXPECT_EQ(u"first entry", std::u16string(reinterpret_cast<const char16_t*>(reference->UICmnt_GetCommentString(0, 0))));
  RECT window{};
  GetWindowRect(reference->m_hWnd, &window);
  EXPECT_GT(window.right - window.left, 0) << "laid out";

  // A candidate without an entry once the search finished closes it.
  const CDrmSearchResult none = quibtest::Result(u"今日", {});
  // The finished search now has no entry for the candidate and the list has no usage example, so
  // CreateHomonymWnd gives 0, closes the window and, unlike during a running search, sets no
  // timer.
  drm.SetSearchResult(0, &none, 1);
  drm.SetSearchStatus(DRM_STATUS_NOT_FOUND);
  EXPECT_EQ(0, Window()->CreateHomonymWnd(nullptr));
  EXPECT_EQ(nullptr, block_->pDrmWnd);
  EXPECT_FALSE(KillTimer(block_->hWndCand, 3));
  ImmSetImeEscape(nullptr);
  g_candDrm = nullptr;
}

// The reference window opens on the selected candidate's entry, not on the
// first candidate's (a user word without an entry, "not found").
TEST_F(CandInputTest, TheReferenceWindowOpensOnTheSelectedCandidate) {
  quibtest::TwoDicIF drm;
  drm.SetIndexBuf(2);
  drm.SetSearchInfo(0, 0);
  drm.SetSearchInfo(0, 1);
  drm.first.m_records[7] = u"today's entry";
  drm.first.m_keywords[7] = u"今日";
  const CDrmSearchResult none = quibtest::Result(u"狂卯", {});
  const CDrmSearchResult found = quibtest::Result(u"今日", {{"first.dic", 7}});
  // Candidate 0 has a result without entries and candidate 1 one with an entry, so the text can
  // come only from the selected candidate.
  drm.SetSearchResult(0, &none, 1);
  drm.SetSearchResult(1, &found, 1);
  drm.SetQuibStatus(7);  // the list is up
  g_candDrm = &drm;
  ImmSetImeEscape(AnswerReference);
  Setting(412, 1);  // usage examples on
  quibtest::CandBlock list;
  list.Texts({u"狂卯", u"今日"});
  list.selection = 1;
  list.ext.pDrmIF = &drm;
  Open(list);
  Window()->CreateHomonymWnd(nullptr);
  ASSERT_NE(nullptr, block_->pDrmWnd);
  CUIDrmWnd* reference = block_->pDrmWnd;
  reference->UICmnt_CheckData();
  EXPECT_EQ(u"today's entry", std::u16string(reinterpret_cast<const char16_t*>(reference->UICmnt_GetCommentString(0, 0))));
  ImmSetImeEscape(nullptr);
  g_candDrm = nullptr;
}

TEST_F(CandInputTest, TheSortMenuHasEachFirstCharacterOnceWithItsFirstCandidate) {
  quibtest::CandBlock list;
  list.Texts({u"芋虫", u"𠮷野家", u"芋", u"犬"});
  Open(list);
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  // The accessor reads the list through the locked context, so sortMenuRows must run between Lock
  // and Unlock.
  ASSERT_TRUE(Window()->GetAccessor()->Lock(input));
  const auto first = CUICandWnd::sortMenuRows(Window()->GetAccessor(), 0);
  const auto last = CUICandWnd::sortMenuRows(Window()->GetAccessor(), 1);
  Window()->GetAccessor()->Unlock();
  ImmUnlockIMC(context_);
  using Rows = std::vector<std::pair<std::u16string, int>>;
  // By first character the third text, 芋, repeats the first one and is dropped, which keeps 0 as
  // its candidate. By last character a one-character text counts with that character, so 芋 gets a
  // row with candidate 2.
  EXPECT_EQ((Rows{{u"芋", 0}, {u"𠮷", 1}, {u"犬", 3}}), first);
  EXPECT_EQ((Rows{{u"虫", 0}, {u"家", 1}, {u"芋", 2}, {u"犬", 3}}), last);
}

TEST_F(CandInputTest, APointOverTheSortButtonsMenuPartIsTheMenu) {
  quibtest::CandBlock list;
  list.Texts(Numbered(12));
  Open(list);
  ASSERT_EQ(1, Window()->FillPage());
  CUIPanel* whole = Window()->GetPanelByID(38);
  CUIPanel* menuPart = Window()->GetPanelByID(40);
  ASSERT_TRUE(whole && whole->IsVisible(0));
  ASSERT_NE(nullptr, menuPart);
  RECT r{};
  menuPart->GetRect(&r);
  RECT outer{};
  whole->GetRect(&outer);
  POINT inside{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ASSERT_TRUE(PtInRect(&outer, inside));
  ClientToScreen(block_->hWndCand, &inside);
  // The menu part lies inside the whole button, so the inner part has to win: its centre gives
  // 110, and a point in the button's corner outside of it gives 105.
  EXPECT_EQ(110, Window()->getCandNoFromPt(inside));
  POINT mainPart{outer.left + 1, outer.top + 1};
  ASSERT_FALSE(PtInRect(&r, mainPart));
  ClientToScreen(block_->hWndCand, &mainPart);
  EXPECT_EQ(105, Window()->getCandNoFromPt(mainPart));
  RECT item{};
  Panel()->GetItem(2)->GetRect(&item);
  POINT third{item.left + 2, item.top + 2};
  ClientToScreen(block_->hWndCand, &third);
  EXPECT_EQ(3, Window()->getCandNoFromPt(third)) << "place + 1";
}

TEST_F(CandInputTest, ACaptionDragMovesTheWindowAndAButtonPressDoesNot) {
  quibtest::CandBlock list;
  list.Texts(Numbered(5));
  Open(list);
  MoveCandWindow(ui_, block_, context_, 0, 0);
  MoveWindow(block_->hWndCand, 300, 300, 300, 160, FALSE);
  ASSERT_EQ(1, Window()->FillPage());
  auto press = [&](POINT at) {
    // The place is given by the cursor in all three helpers. The press is sent with WM_SETCURSOR,
    // which carries the mouse message in its high word, while move and release call the handlers
    // directly with 0, 0.
    SetCursorPos(at.x, at.y);
    SendMessageA(block_->hWndCand, WM_SETCURSOR, reinterpret_cast<WPARAM>(block_->hWndCand),
                 MAKELPARAM(1, WM_LBUTTONDOWN));
  };
  auto moveTo = [&](POINT at) {
    SetCursorPos(at.x, at.y);
    Window()->OnMouseMove(0, 0);
  };
  auto release = [&](POINT at) {
    SetCursorPos(at.x, at.y);
    Window()->OnLButtonUp(0, 0);
  };
  RECT caption{};
  Window()->GetPanelByID(15)->GetRect(&caption);
  POINT grab{caption.left + 3, (caption.top + caption.bottom) / 2};
  ClientToScreen(block_->hWndCand, &grab);
  const RECT before = WindowRect();
  press(grab);
  moveTo(POINT{grab.x - 50, grab.y - 40});
  release(POINT{grab.x - 50, grab.y - 40});
  // The window follows the mouse by the same distance, so the point grabbed stays under it: a
  // corner at 300, 300 goes to 250, 260.
  EXPECT_EQ(before.left - 50, WindowRect().left);
  EXPECT_EQ(before.top - 40, WindowRect().top);
  EXPECT_TRUE(Window()->IsPlacedByUser());

  RECT close{};
  Window()->GetPanelByID(5)->GetRect(&close);
  POINT button{(close.left + close.right) / 2, (close.top + close.bottom) / 2};
  ClientToScreen(block_->hWndCand, &button);
  const RECT placed = WindowRect();
  press(button);
  moveTo(POINT{button.x + 30, button.y + 30});
  release(POINT{button.x + 30, button.y + 30});
  EXPECT_EQ(placed.left, WindowRect().left) << "a press on a button does not move it";
}

TEST_F(CandInputTest, AReadingWithAnAmpersandIsListedDoubled) {
  quibtest::CandBlock list;
  list.Texts(Numbered(2));
  Open(list);
  // A list with other readings is not built by the block builder: an
  // other-readings list written after the candidates.
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  std::vector<BYTE> copy(ImmGetIMCCSize(input->hCandInfo));
  std::memcpy(copy.data(), ImmLockIMCC(input->hCandInfo), copy.size());
  ImmUnlockIMCC(input->hCandInfo);
  ImmUnlockIMC(context_);
  CANDIDATELIST* main = quibtest::CandBlock::ListOf(copy.data());
  // The readings go to the end of the block, and their offset counts from the start of the
  // candidate list and not of the block. With a block of 500 bytes and the list at 100 it would be
  // 400.
  const DWORD at = static_cast<DWORD>(copy.size() - (reinterpret_cast<BYTE*>(main) - copy.data()));
  const char texts[] = "a&b\0cd";
  // CANDIDATELIST has room for one offset, so the second text needs one DWORD more.
  std::vector<BYTE> readings(sizeof(CANDIDATELIST) + sizeof(DWORD) + sizeof texts, 0);
  auto* other = reinterpret_cast<CANDIDATELIST*>(readings.data());
  other->dwCount = 2;
  other->dwOffset[0] = sizeof(CANDIDATELIST) + sizeof(DWORD);
  // "a&b" with its closing zero takes 4 bytes, which is where "cd" begins.
  other->dwOffset[1] = other->dwOffset[0] + 4;
  std::memcpy(readings.data() + other->dwOffset[0], texts, sizeof texts);
  copy.insert(copy.end(), readings.begin(), readings.end());
  // insert may move the buffer, so the list has to be looked up again; the earlier pointer served
  // only to compute the offset.
  main = quibtest::CandBlock::ListOf(copy.data());
  CandListExt(main)->dwFlagB = 1;
  CandListExt(main)->dwOtherReadingsOffset = at;
  int groups = -1;
  const auto rows = CUICandWnd::readingMenuRows(main, &groups);
  EXPECT_EQ(0, groups);
  // A single ampersand in a menu text underlines the next letter and vanishes, so it is doubled to
  // be shown.
  EXPECT_EQ((std::vector<std::u16string>{u"a&&b", u"cd"}), rows);
}

TEST_F(CandInputTest, AnEnglishListTellsItsSpellingBesideTheWindowWhenShown) {
  Setting(468, 1);  // the spelling tip on
  const struct {
    DWORD state;
    bool tip;
  } cases[] = {{255, true}, {1, true}, {2, true}, {0, false}};
  for (const auto& c : cases) {
    quibtest::CandBlock list;
    list.Texts({u"speling", u"spelling"});
    list.ext.dwListKind = 3;
    list.ext.dwFlagDValueE = c.state;
    Open(list);
    MoveCandWindow(ui_, block_, context_, 0, 0);
    ShowWindow(block_->hWndCand, SW_HIDE);
    // Hiding first makes sure that the window passes from hidden to shown, as the tip is to appear
    // on that change.
    ShowWindow(block_->hWndCand, SW_SHOWNOACTIVATE);
    RECT tip{};
    EXPECT_EQ(c.tip, Window()->GetSpellTooltipRect(&tip) != 0) << c.state;
    ShowWindow(block_->hWndCand, SW_HIDE);
    EXPECT_EQ(0, Window()->GetSpellTooltipRect(&tip)) << "hidden with the window";
    DestroyCandWindow(block_);
  }
}

}  // namespace
