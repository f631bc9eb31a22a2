// The incremental-candidate tip over a context's side-candidate list, off
// screen: its sizes and scroll bar by the number of candidates, the footer's
// counter and key help, shortened texts, the enlarged font, paging, the
// menu and the narrowing by dictionary, the remembered position, and the
// reference window beside the tip for the selected candidate (and beside
// the prediction tip for its cursor line).
#include "ui/increment_tip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/quibce_packet.h"
#include "platform/core/module_instance.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/drm_test_dics.h"
#include "support/hosted_test.h"
#include "ui/drm_glue.h"
#include "ui/drm_wnd_glue.h"
#include "ui/func_tool_tip.h"
#include "ui/ime_ui_wnd.h"
#include "ui/info_tips.h"
#include "ui/ui_drm_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_scroll_bar.h"

namespace {

// Each escape the tip sends, as its code and the first argument word of its packet. SetUp empties
// it, and tests clear it between steps so that index 0 is the first escape of the step being
// checked.
std::vector<std::pair<UINT, WORD>> g_escapes;
// Takes the input method's place: it notes the escape and answers 1 without acting on it, so the
// candidate list does not change when the tip asks for a selection. It reads data as a packet, so
// it suits only escapes that carry one.
LRESULT RecordEscape(HIMC, UINT escape, LPVOID data) {
  g_escapes.emplace_back(escape, static_cast<QUIBCEPACKET*>(data)->wArg[0]);
  return 1;
}

class IncrementTipTest : public quibtest::HostedTest {
 protected:
  // The zeroed common block is put in place before UIInit and before any tip opens, so a position
  // saved by one test is not seen by the next. The old pointer is kept for TearDown to put back.
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    g_escapes.clear();
    ImmSetImeEscape(RecordEscape);
    common_.assign(sizeof(tag_Shared_CommonData), 0);
    keptCommon_ = lpShared_Common;
    lpShared_Common = reinterpret_cast<tag_Shared_CommonData*>(common_.data());
    ASSERT_EQ(1, UIInit());
    ui_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    context_ = ImmCreateContext();
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    // Resizing can give back another handle, so the result must be stored in hPrivate again before
    // it is locked. The new size makes room for the whole _tagQUIBINFO that is written through the
    // lock.
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
    auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    // The context only borrows the fixture's list. TearDown sets this pointer to null before it
    // destroys the context.
    info->pBywayList = &list_;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
    // Open hands the tip only ui_. This slot ties that window to the context, and through the
    // context's private block to list_, so the chain must be complete before a tip is opened.
    SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  }
  // The tip goes first, while its owner window, the context and the list still exist. The window's
  // slot is cleared before the context is destroyed so that ui_ never holds a dead handle, and the
  // common block is put back only after UIDeInit. A test may have closed the tip already; it is
  // then closed a second time here.
  void TearDown() override {
    if (tip_) tip_->Close();
    tip_.reset();
    SetWindowLongA(ui_, kUIWndLongContext, 0);
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))->pBywayList = nullptr;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
    ImmDestroyContext(context_);
    DestroyWindow(ui_);
    UIDeInit();
    lpShared_Common = keptCommon_;
    ImmSetImeEscape(nullptr);
  }
  // Replaces the whole list. The texts end in successive full-width letters, so index 1 is 候補Ｂ
  // and, with 23 entries, index 22 is 候補Ｗ. The cursor is zero-based, and -1 leaves nothing
  // selected.
  void Candidates(int n, int cursor, DWORD type = BYWAY_INCREMENTAL) {
    list_.Reset();
    for (int i = 0; i < n; ++i) {
      const std::u16string text = u"候補" + std::u16string(1, static_cast<char16_t>(u'Ａ' + i));
      list_.Add(reinterpret_cast<const WCHAR*>(text.c_str()), type, 0, 0, nullptr, 0, 0, 0);
    }
    list_.SetCursorPos(cursor);
  }
  // Makes a new tip each time and destroys the one held before, so a reference returned by an
  // earlier call dangles after the next one. Tests that open a second tip close the first
  // beforehand.
  CIncrementTip& Open(int restricted = 0) {
    tip_ = std::make_unique<CIncrementTip>(restricted);
    POINT at{100, 100};
    tip_->Open(hInst, ui_, &at, nullptr);
    return *tip_;
  }
  // Points into the live common block and is no copy, so a read after Close sees what the closing
  // tip has just written there.
  static tag_WindowPosState* Saved() {
    return reinterpret_cast<tag_WindowPosState*>(prof_setting::CommonBytes() + prof_setting::kIncreStatus);
  }

  HWND ui_ = nullptr;
  HIMC context_ = nullptr;
  CBywayCandidateMgr list_;
  std::unique_ptr<CIncrementTip> tip_;
  std::vector<char> common_;
  tag_Shared_CommonData* keptCommon_ = nullptr;
};

TEST_F(IncrementTipTest, TheScrollBarCountsPagesOfTen) {
  // Ten rows fill one page and need no bar, so the page count of that case is not looked at. With
  // 11 there are two pages and with 23 three (10, 10 and 3). The upper end of the range is the
  // number of pages itself, not the last page's index.
  const struct {
    int count;
    bool bar;
    int pages;
  } cases[] = {{10, false, 0}, {11, true, 2}, {23, true, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    Candidates(c.count, 0);
    CIncrementTip& tip = Open();
    ASSERT_TRUE(tip.IsWindow());
    UpdateWindow(tip.m_hWnd);
    RECT client{}, contents{};
    GetClientRect(tip.m_hWnd, &client);
    tip.getContentsRect(contents);
    EXPECT_EQ(c.bar, tip.GetScrollBar() != nullptr);
    EXPECT_EQ(c.bar ? 17 : 0, client.right - contents.right) << "the bar's width beside the rows";
    if (c.bar) {
      ASSERT_NE(nullptr, tip.GetScrollBar());
      int low = -1, high = -1;
      tip.GetScrollBar()->GetScrollRange(&low, &high);
      EXPECT_EQ(0, low);
      EXPECT_EQ(c.pages, high);
    }
    tip.Close();
  }
}

TEST_F(IncrementTipTest, TheFooterCountsAndNamesTheKeys) {
  Candidates(23, -1);
  list_.SetCursorPos(-1);
  CIncrementTip& tip = Open();
  // A confirm function is needed before any confirm help is made; 3 is just some function. With no
  // engine behind the window no key is found for it, and the help says so in place of a key name.
  tip.m_nKeyFuncNo = 3;
  tip.SetStringData();
  EXPECT_EQ(u"0/23", tip.CounterText()) << "no selection";
  EXPECT_EQ(u"確定 : (キー割付なし)", tip.ConfirmHelp()) << "no engine: no key";
  EXPECT_TRUE(tip.SelectHelp().empty());
  // The counter is one-based while the cursor is zero-based: cursor 16 reads as 17/23. Its page
  // starts at 10, the nearest multiple of ten below it. SetStringData must run after each change,
  // as it is what makes the texts anew.
  list_.SetCursorPos(16);
  tip.SetStringData();
  EXPECT_EQ(u"17/23", tip.CounterText());
  EXPECT_EQ(10, tip.GetPageStart());
  tip.m_nKeyFuncNo = -1;
  tip.SetStringData();
  EXPECT_TRUE(tip.ConfirmHelp().empty()) << "no confirm function: no help";
}

TEST_F(IncrementTipTest, LongTextsAreCutBeforeAnEllipsis) {
  HDC dc = GetDC(ui_);
  HUCSDC context = UCSCreateDCU(dc);
  // Measures in the same drawing context that the clipping uses, so a room given as width(text) is
  // exactly what that text needs and the cases sit right on the limit.
  auto width = [&](const std::u16string& text) {
    SIZE size{};
    UCSGetTextExtentPoint32W(context, reinterpret_cast<const WCHAR*>(text.c_str()), static_cast<int>(text.size()),
                             &size);
    return static_cast<int>(size.cx);
  };
  // Gives back the text as clipTextOutW reports it after cutting, which lets the cases compare
  // strings rather than pixels.
  auto shown = [&](const std::u16string& text, int room) {
    std::u16string out;
    clipTextOutW(context, 0, 0, room, reinterpret_cast<const WCHAR*>(text.c_str()), static_cast<int>(text.size()),
                 &out);
    return out;
  };
  EXPECT_EQ(u"あいう", shown(u"あいう", width(u"あいう")));
  EXPECT_EQ(u"あい…", shown(u"あいうえ", width(u"あい…")));
  // The cut falls before a pair, never inside it.
  EXPECT_EQ(u"あい…", shown(u"あい𠀋う", width(u"あい…")));
  // The character is two UTF-16 units but counts as one here. The room is just its own width, so
  // an ellipsis would not fit after it and none is added.
  EXPECT_EQ(u"𠀋", shown(u"𠀋あいう", width(u"𠀋"))) << "one character left: alone";
  EXPECT_EQ(u"", shown(u"あいう", 1));
  EXPECT_EQ(u"", shown(u"", 100));
  // The context was made from dc, so it is deleted while dc is still held.
  UCSDeleteDCU(context);
  ReleaseDC(ui_, dc);
}

TEST_F(IncrementTipTest, TheEnlargedDisplayDoublesTheFont) {
  Candidates(3, 0);
  CIncrementTip& tip = Open();
  const int plain = tip.m_nStrHeight;
  tip.SetExpand(1);
  EXPECT_EQ(200, tip.GetFontScale());
  EXPECT_TRUE(tip.IsExpand());
  // The bound is one and a half times the plain height, not double: a plain row of 20 must grow
  // beyond 30. Going back must restore the old height exactly, so nothing may build up over
  // repeated switching.
  EXPECT_GT(tip.m_nStrHeight, plain + plain / 2) << "rows twice as thick";
  tip.SetExpand(0);
  EXPECT_EQ(plain, tip.m_nStrHeight);
}

TEST_F(IncrementTipTest, LineUpOnTheFirstPageSelectsTheFirstCandidate) {
  Candidates(23, 5);
  CIncrementTip& tip = Open();
  UpdateWindow(tip.m_hWnd);
  ASSERT_NE(nullptr, tip.GetScrollBar());
  ShowWindow(tip.GetScrollBar()->GetWindow(), SW_SHOWNOACTIVATE);
  // The cursor is at 5, on the first page. There is no page above, so the step up goes to
  // candidate 0 rather than being dropped.
  tip.OnScroll(SB_LINEUP, 0);
  ASSERT_EQ(1u, g_escapes.size());
  EXPECT_EQ(CIncrementAccessor::kSelectEscape, g_escapes[0].first);
  EXPECT_EQ(0, g_escapes[0].second);
  g_escapes.clear();
  // The recorder has not moved the list's cursor, so this step starts from candidate 5 again, not
  // from 0. The next page begins at 10.
  tip.OnScroll(SB_LINEDOWN, 0);
  ASSERT_EQ(1u, g_escapes.size());
  EXPECT_EQ(10, g_escapes[0].second) << "the first candidate of the next page";
}

TEST_F(IncrementTipTest, TheNarrowingMenuListsHistoryAndTheHitDictionaries) {
  // The history flag on the candidates is what gives the menu its 確定履歴 row. Dictionary 6 has no
  // hits and is left out, so the four rows are all, history, dictionary 4 and dictionary 9.
  Candidates(4, 0, BYWAY_INCREMENTAL | BYWAY_CORRECT_HISTORY);
  const struct {
    int no, hits;
    const char16_t* name;
  } dics[] = {{4, 2, u"人名"}, {6, 0, u"地名"}, {9, 3, u"専門"}};
  for (const auto& d : dics) {
    auto* info = new CDicInfo;
    info->DicNo = d.no;
    info->HitCnt = d.hits;
    info->Hyoki = d.name;
    list_.m_DicSetInfo.DicList.push_back(info);
  }
  // The narrowing in force is held as a dictionary number, not as a row. 9 is 専門, which stands in
  // row 3 of the menu, so that row alone is checked.
  list_.m_DicSetInfo.nEndValue = 9;
  CIncrementTip& tip = Open();
  ASSERT_EQ(4, tip.createNarrowKohoMenu(context_));
  ASSERT_NE(nullptr, g_pNarrowKohoMenu);
  const char16_t* rows[] = {u"（すべて）", u"（確定履歴）", u"人名", u"専門"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(std::u16string(rows[i]), static_cast<const char16_t*>(g_pNarrowKohoMenu[i].pszText)) << i;
    EXPECT_EQ(i == 3 ? 1 : 0, g_pNarrowKohoMenu[i].fChecked) << "the narrowing dictionary is marked";
  }
  // The entry after the four rows ends the table, so the array holds one more than the count
  // createNarrowKohoMenu returned.
  EXPECT_EQ(kQBMenuEnd, g_pNarrowKohoMenu[4].nFunc);
  // NarrowKoho takes a menu row, but the escape carries a dictionary number. Row 2 is sent as 4,
  // the number of 人名, while the two fixed rows have values of their own: 254 for the history and
  // 255 for all.
  tip.NarrowKoho(2);
  tip.NarrowKoho(1);
  tip.NarrowKoho(0);
  const std::vector<std::pair<UINT, WORD>> sent = {{kIncrNarrowEscape, 4}, {kIncrNarrowEscape, 254},
                                                   {kIncrNarrowEscape, 255}};
  EXPECT_EQ(sent, g_escapes);
  // The menu is a global array, not a member of the tip, and destroying it also sets the pointer
  // back to null.
  tip.destroyNarrowKohoMenu();
  EXPECT_EQ(nullptr, g_pNarrowKohoMenu);
}

TEST_F(IncrementTipTest, TheRestrictedMenuKeepsOnlyPlaceAndSize) {
  Candidates(4, 0);
  // A row whose state is -2 is left out of the menu. The table is shared by all tips and
  // PrepareMenu writes the states into it, so the rows must be read after PrepareMenu and before
  // the next tip prepares its own.
  auto shownRows = [] {
    std::vector<int> rows;
    for (int i = 0; IncrMenuTbl[i].nFunc != kQBMenuEnd; ++i) {
      if (IncrMenuTbl[i].nState != -2) rows.push_back(i);
    }
    return rows;
  };
  Open(1).PrepareMenu();
  EXPECT_EQ((std::vector<int>{0, 1}), shownRows());
  tip_->Close();
  // Opened second on purpose: rows 2 to 4 were hidden by the restricted tip, and an ordinary one
  // must bring them back in the shared table.
  Open(0).PrepareMenu();
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), shownRows()) << "no dictionary: no narrowing row";
}

TEST_F(IncrementTipTest, OnlyAFixedTipLeavesItsPlaceToTheNext) {
  Candidates(3, 0);
  CIncrementTip& tip = Open();
  EXPECT_FALSE(tip.IsFixed());
  tip.SelectPopupMenu(0, nullptr);  // fix the position
  POINT there{300, 200};
  // The qualified call goes straight to the base class's move. The tip's own SetPos, tried further
  // down, leaves a fixed tip where it is.
  tip.CInfoTip::SetPos(there);
  tip.Close();
  EXPECT_EQ(1, Saved()->bHorzFixed);
  EXPECT_EQ(300, Saved()->HorzPos[0]);

  // This destroys the first tip, so from here on only next may be used. The place must come from
  // the saved state; at starts as zeros, and 300 and 200 can only have been read back.
  CIncrementTip& next = Open();
  POINT at{};
  EXPECT_EQ(1, next.GetDefaultPos(&at));
  EXPECT_EQ(300, at.x);
  EXPECT_EQ(200, at.y);
  EXPECT_TRUE(next.IsFixed());
  POINT elsewhere{50, 50};
  next.SetPos(elsewhere);
  RECT r{};
  GetWindowRect(next.m_hWnd, &r);
  EXPECT_NE(50, r.left) << "a fixed tip stays";

  // Unfixed again and moved: closing keeps the place but not the fix.
  next.SelectPopupMenu(0, nullptr);
  next.Close();
  EXPECT_EQ(0, Saved()->bHorzFixed);
  EXPECT_EQ(0, Open().GetDefaultPos(&at));
}

// The mouse: press and release on one row selects and confirms it, a
// release off the rows only selects; the footer drags the tip only after
// more than 2 pixels.
TEST_F(IncrementTipTest, ARowClickedIsConfirmedAndTheFooterDrags) {
  Candidates(5, 0);
  CIncrementTip& tip = Open();
  // 77 is a mark that comes back as the wParam of the posted command, proving that the command
  // carries this tip's own function.
  tip.m_nKeyFuncNo = 77;
  std::vector<WPARAM> confirmed;
  // Empties the message queue. The confirm command is only noted and never dispatched, so nothing
  // is really confirmed, while all other messages reach their windows as usual.
  auto drain = [&confirmed] {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == kIncrMsgCommand) {
        confirmed.push_back(msg.wParam);
      } else {
        DispatchMessageA(&msg);
      }
    }
  };
  // Hands over the commands noted so far and starts a new list, so each check sees only those of
  // the clicks since the last one.
  auto commands = [&confirmed] {
    std::vector<WPARAM> out;
    out.swap(confirmed);
    return out;
  };
  auto screen = [&tip](POINT client) {
    ClientToScreen(tip.m_hWnd, &client);
    return client;
  };
  // Moves, presses, moves and releases, with the queue drained after the press, the second move
  // and the release. The tip has thus dealt with the press before the pointer leaves the spot, as
  // it would with a real hand.
  auto click = [&](POINT down, POINT up) {
    quibwin::testing::Pointer(0, 0, down.x, down.y);
    quibwin::testing::Pointer(1, 1, down.x, down.y);
    drain();
    quibwin::testing::Pointer(0, 0, up.x, up.y);
    drain();
    quibwin::testing::Pointer(2, 1, up.x, up.y);
    drain();
  };
  const RECT row1 = tip.getRowRect(1);
  const POINT onRow1 = screen(POINT{(row1.left + row1.right) / 2, (row1.top + row1.bottom) / 2});
  click(onRow1, onRow1);
  EXPECT_EQ((std::vector<WPARAM>{77}), commands()) << "confirmed with the tip's confirm function";
  ASSERT_FALSE(g_escapes.empty());
  EXPECT_EQ(1, g_escapes.back().second) << "row 1 selected";

  g_escapes.clear();
  const RECT row3 = tip.getRowRect(3);
  const POINT onRow3 = screen(POINT{(row3.left + row3.right) / 2, (row3.top + row3.bottom) / 2});
  RECT frame{};
  GetWindowRect(tip.m_hWnd, &frame);
  // The release lies 40 pixels beyond the tip's lower right corner, so it is over no row. The
  // press alone must have sent the selection, which is why the first escape is the one checked
  // below.
  click(onRow3, POINT{frame.right + 40, frame.bottom + 40});
  EXPECT_TRUE(commands().empty()) << "released off the rows: not confirmed";
  ASSERT_FALSE(g_escapes.empty());
  EXPECT_EQ(3, g_escapes.front().second);

  RECT footer{}, button{};
  ASSERT_TRUE(tip.getFooterRect(footer));
  tip.getMenuBtnRect(button);
  // Halfway between the menu button's right edge and the footer's, so that the press lands on the
  // bare footer and not on the button.
  const POINT onFooter = screen(POINT{(button.right + footer.right) / 2, (footer.top + footer.bottom) / 2});
  GetWindowRect(tip.m_hWnd, &frame);
  click(onFooter, POINT{onFooter.x + 2, onFooter.y + 2});
  RECT after{};
  GetWindowRect(tip.m_hWnd, &after);
  EXPECT_EQ(frame.left, after.left) << "2 pixels do not drag";
  EXPECT_FALSE(tip.IsMovedByUser());
  // Once past the threshold the tip follows by the full distance: 30 and 20 pixels, not 28 and 18.
  click(onFooter, POINT{onFooter.x + 30, onFooter.y + 20});
  GetWindowRect(tip.m_hWnd, &after);
  EXPECT_EQ(frame.left + 30, after.left);
  EXPECT_EQ(frame.top + 20, after.top);
  EXPECT_TRUE(tip.IsMovedByUser());

  // Resting over the menu button shows the button's tip; leaving closes it.
  const POINT onButton = screen(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
  quibwin::testing::Pointer(0, 0, onButton.x, onButton.y);
  drain();
  ASSERT_NE(nullptr, tip.GetHoverTip());
  EXPECT_TRUE(tip.GetHoverTip()->IsWindow());
  // row1 is in client coordinates, so it still holds after the drag; screen() adds the window's
  // new place. Leaving the button closes only the tip's window, and the hover tip object stays and
  // can still be asked.
  const POINT onRow0 = screen(POINT{(row1.left + row1.right) / 2, tip.getRowRect(0).top + 2});
  quibwin::testing::Pointer(0, 0, onRow0.x, onRow0.y);
  drain();
  EXPECT_FALSE(tip.GetHoverTip()->IsWindow());
}

// The input method's side of the reference window: reference on, the
// lookup answering the test's interface with the keyword it was given,
// and the functions it was asked to run. A keyword is searched at once, so
// the lookup returns with the search finished, found or not: the status a
// closed window left (a run due) never outlives it.
struct ReferenceIme {
  // Null makes the consultation fail: the answer word is then 0, which the tests use as nothing
  // found.
  quibtest::TwoDicIF* drm = nullptr;
  std::vector<std::u16string> keywords;
  std::vector<WORD> targets;
  // Numbers, not addresses: the function escape puts the function's number in the pointer argument
  // itself, so it must not be read as a packet.
  std::vector<LONG_PTR> functions;
} g_ref;

LRESULT AnswerReference(HIMC, UINT escape, LPVOID data) {
  auto* packet = static_cast<QUIBCEPACKET*>(data);
  switch (escape) {
    case CDrmReference::kConsultEscape: {
      // The keyword arrives in the fourth pointer and the dictionaries to search in the seventh
      // word. Both are noted before it is known whether there is an interface, so a failed lookup
      // counts as a lookup too.
      const auto* keyword = static_cast<const char16_t*>(packet->pArg[3]);
      g_ref.keywords.push_back(keyword ? keyword : u"");
      g_ref.targets.push_back(packet->wArg[6]);
      packet->pDrmIF = g_ref.drm;
      packet->wArg[0] = g_ref.drm ? 1 : 0;
      if (keyword && g_ref.drm) {
        const CDrmSearchResult* hit = g_ref.drm->GetKeywordSearchResult();
        g_ref.drm->SetSearchStatus(hit && !hit->IsEmpty() ? DRM_STATUS_FOUND : DRM_STATUS_NOT_FOUND);
      }
      return 1;
    }
    case kDrmSearchSwitchEscape:
      // 0xFFFF asks for the present setting and is answered with 1, on. Another value is left as
      // it was sent.
      if (packet->wArg[0] == 0xFFFF) packet->wArg[0] = 1;
      return 1;
    case 0x820:
      g_ref.functions.push_back(reinterpret_cast<LONG_PTR>(data));
      return 1;
    default:
      return RecordEscape(nullptr, escape, data);
  }
}

class IncrementTipReferenceTest : public IncrementTipTest {
 protected:
  // The base part comes first, as it makes ui_ and the context used here. Its recorder is then
  // replaced by AnswerReference, which hands on to it the escapes it does not know.
  void SetUp() override {
    IncrementTipTest::SetUp();
    const RECT area{0, 0, 1024, 768};
    // One screen of 1024 by 768 whose work area is the whole of it, so the room around a tip can
    // be worked out exactly.
    quibwin::testing::SetMonitors(&area, &area, 1);
    shared_.assign(sizeof(tag_SharedData), 0);
    keptShared_ = lpShared;
    lpShared = reinterpret_cast<tag_SharedData*>(shared_.data());
    // Usage examples on: the tips may open the reference window.
    SetSharedField<DWORD>(lpShared, prof_setting::kProfCopy + 412, 1);
    g_ref = ReferenceIme();
    g_ref.drm = &drm_;
    // The search result names record 7 of first.dic, so the same number must hold the text and the
    // keyword, or the window would have a hit with nothing behind it.
    drm_.first.m_records[7] = u"<BL>first entry</BL>\r\nline two";
    drm_.first.m_keywords[7] = u"候補Ｂ";
    const CDrmSearchResult found = quibtest::Result(u"候補Ｂ", {{"first.dic", 7}});
    drm_.SetKeywordSearchResult(&found, 1);
    ImmSetImeEscape(AnswerReference);
    block_ = UIExtraOf(ui_);
    ASSERT_NE(nullptr, block_);
    block_->hIMC = context_;
  }
  // Any reference window left over is closed while block_ and ui_ still exist. The shared data and
  // the monitors go back last, so the base's teardown still runs with the test's own values.
  void TearDown() override {
    if (tip_) tip_->Close();
    CloseDrmWndWithComposition(block_);
    IncrementTipTest::TearDown();
    lpShared = keptShared_;
    quibwin::testing::SetMonitors(nullptr, nullptr, 0);
  }
  // The tip over three candidates, the second selected, shown at `at`.
  CIncrementTip& Shown(POINT at) {
    Candidates(3, 1);
    CIncrementTip& tip = Open();
    tip.CInfoTip::SetPos(at);
    ShowWindow(tip.m_hWnd, SW_SHOWNOACTIVATE);
    return tip;
  }
  CUIDrmWnd* Reference() const { return block_->pDrmWnd; }

  quibtest::TwoDicIF drm_;
  _tagUIEXTRA* block_ = nullptr;
  std::vector<BYTE> shared_;
  tag_SharedData* keptShared_ = nullptr;
};

TEST_F(IncrementTipReferenceTest, TheSelectedCandidateIsLookedUpBesideTheTip) {
  CIncrementTip& tip = Shown(POINT{300, 200});
  ASSERT_EQ(1, tip.OpenDrmWindow(0, nullptr, block_, nullptr));
  EXPECT_EQ((std::vector<std::u16string>{u"候補Ｂ"}), g_ref.keywords) << "the selected candidate is the keyword";
  EXPECT_EQ(1, g_ref.targets.front());
  ASSERT_NE(nullptr, Reference());
  EXPECT_EQ(tip.m_hWnd, Reference()->m_hCandWnd) << "the window hangs on the tip";
  EXPECT_TRUE(Reference()->IsWindowVisible());
  EXPECT_EQ(1, Reference()->IsDrmMode());
  EXPECT_EQ(1, block_->bDrmShow);
  // The keyword's result became the selected candidate's, as a list's.
  const CDrmSearchResult* result = drm_.GetSearchResult(1);
  ASSERT_NE(nullptr, result);
  EXPECT_EQ(u"候補Ｂ", std::u16string(reinterpret_cast<const char16_t*>(result->GetSearchKeyword())));
  EXPECT_EQ(7, drm_.GetQuibStatus());
  EXPECT_EQ(DRM_STATUS_FOUND, drm_.GetSearchStatus());
  RECT tipRect{}, drmRect{}, overlap{};
  GetWindowRect(tip.m_hWnd, &tipRect);
  GetWindowRect(Reference()->m_hWnd, &drmRect);
  EXPECT_FALSE(IntersectRect(&overlap, &tipRect, &drmRect)) << "beside the tip, not over it";

  EXPECT_EQ(1, tip.OpenDrmWindow(0, nullptr, block_, nullptr)) << "a shown window answers at once";
  // Still one keyword, so the second call found the window showing and did not look anything up
  // again.
  EXPECT_EQ(1u, g_ref.keywords.size());

  // Enlarged, the tip keeps its reference window in the same text size.
  tip.SetExpand(1);
  EXPECT_TRUE(Reference()->IsWindowVisible());
  EXPECT_EQ(1, Reference()->IsTextMaximize());

  tip.Close();
  EXPECT_EQ(nullptr, Reference()) << "closing the tip closes its reference window";
  EXPECT_EQ(nullptr, block_->hWndDrm);
}

TEST_F(IncrementTipReferenceTest, NoWindowWithoutRoomTheSettingOrAHit) {
  struct Case {
    const char* name;
    bool crowded, setting, hit;
  };
  const Case cases[] = {
      {"closer than 150 pixels to all four edges", true, true, true},
      {"usage examples off", false, false, true},
      {"nothing found", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSharedField<DWORD>(lpShared, prof_setting::kProfCopy + 412, c.setting ? 1 : 0);
    g_ref.drm = c.hit ? &drm_ : nullptr;
    CIncrementTip& tip = Shown(POINT{300, 200});
    // A width of 726 and a height of 470 from (149, 149) leave 149 pixels on the right and below
    // as well, one short of the 150 a side must have.
    if (c.crowded) MoveWindow(tip.m_hWnd, 149, 149, 1024 - 298, 768 - 298, FALSE);
    EXPECT_EQ(0, tip.OpenDrmWindow(0, nullptr, block_, nullptr));
    EXPECT_TRUE(Reference() == nullptr || !Reference()->IsWindowVisible());
    // The first two cases are turned down before the input method is asked. The third does ask,
    // and its keyword is recorded even though the answer is no.
    if (c.crowded || !c.setting) {
      EXPECT_TRUE(g_ref.keywords.empty()) << "nothing looked up";
    }
    tip.Close();
    CloseDrmWndWithComposition(block_);
    g_ref.keywords.clear();
  }
}

// A new selection is looked up on the reference timer; another list asks
// the comment window away.
TEST_F(IncrementTipReferenceTest, TheWindowFollowsTheSelection) {
  CIncrementTip& tip = Shown(POINT{300, 200});
  ASSERT_EQ(1, tip.OpenDrmWindow(0, nullptr, block_, nullptr));
  const CDrmSearchResult third = quibtest::Result(u"候補Ｃ", {{"first.dic", 7}});
  // The new result is in place before the cursor moves, so the delayed lookup of 候補Ｃ finds its own
  // entry and not the one for 候補Ｂ.
  drm_.SetKeywordSearchResult(&third, 1);
  list_.SetCursorPos(2);
  tip.Update();
  EXPECT_NE(0u, tip.DrmTimer()) << "the lookup waits for the timer";
  EXPECT_EQ(1u, g_ref.keywords.size());
  // Timer 2 is delivered by hand, so the test need not wait. The keyword count was still 1 just
  // before, which shows that Update itself only starts the timer.
  tip.OnTimer(2, 0);
  EXPECT_EQ(0u, tip.DrmTimer());
  ASSERT_EQ(2u, g_ref.keywords.size());
  EXPECT_EQ(u"候補Ｃ", g_ref.keywords.back());
  ASSERT_NE(nullptr, drm_.GetSearchResult(2));
  EXPECT_TRUE(g_ref.functions.empty());

  // Five candidates in place of three make another list. Moving the selection within one list sent
  // no function, as checked just above.
  Candidates(5, 0);
  tip.Update();
  EXPECT_EQ((std::vector<LONG_PTR>{95}), g_ref.functions) << "the comment window goes with another list";
}

TEST_F(IncrementTipReferenceTest, TheMenuOffersTheReferenceWindow) {
  auto shownRows = [] {
    std::vector<int> rows;
    // Starts at 5, past the place, size and narrowing rows. Of the rest, row 6 stays in all three
    // checks, while 7, 9 and 10 come and go with the state.
    for (int i = 5; IncrMenuTbl[i].nFunc != kQBMenuEnd; ++i) {
      if (IncrMenuTbl[i].nState != -2) rows.push_back(i);
    }
    return rows;
  };
  CIncrementTip& tip = Shown(POINT{300, 200});
  tip.PrepareMenu();
  EXPECT_EQ((std::vector<int>{6, 9}), shownRows()) << "reference available: show it";
  ASSERT_EQ(1, tip.OpenDrmWindow(0, nullptr, block_, nullptr));
  tip.PrepareMenu();
  EXPECT_EQ((std::vector<int>{6, 10}), shownRows()) << "shown in reference mode: hide it";
  tip.Close();
  CloseDrmWndWithComposition(block_);

  // A candidate with usage examples that the context holds.
  list_.Reset();
  // The 3 and 1 are the same pair the example below is made with. That pair is how the candidate
  // is matched to an example the context holds.
  list_.Add(reinterpret_cast<const WCHAR*>(u"今日"), BYWAY_INCREMENTAL, 0, 0, nullptr, 3, 1, 0);
  list_.SetCursorPos(0);
  CYoureiComment example(3, 1);
  std::vector<CYoureiComment*> examples{&example};
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))->pHomonymExamples = &examples;
  ImmUnlockIMCC(input->hPrivate);
  ImmUnlockIMC(context_);
  Open().PrepareMenu();
  EXPECT_EQ((std::vector<int>{6, 7}), shownRows()) << "the usage examples";
  // The context points at a vector on this function's stack, so the tip is closed and the pointer
  // cleared before the function returns.
  tip_->Close();
  input = ImmLockIMC(context_);
  static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))->pHomonymExamples = nullptr;
  ImmUnlockIMCC(input->hPrivate);
  ImmUnlockIMC(context_);
}

}  // namespace

namespace {

// The prediction tip's lines: the cursor line is the keyword the reference
// window looks up.
class PredictionTipReferenceTest : public IncrementTipReferenceTest {
 protected:
  // The prediction tip is closed before the base tears down the reference window and ui_, both of
  // which it may still use while closing.
  void TearDown() override {
    if (prediction_) prediction_->Close();
    prediction_.reset();
    IncrementTipReferenceTest::TearDown();
  }
  // Three lines, the cursor on the second (or `lines` of them), shown at `at`.
  CInfoTipMulti& Predicted(POINT at, int lines = 3) {
    if (prediction_) prediction_->Close();
    prediction_ = std::make_unique<CInfoTipMulti>();
    prediction_->m_nTipKind = kInfoTipPrediction;
    for (int i = 0; i < lines; ++i) {
      const std::u16string text = u"候補" + std::u16string(1, static_cast<char16_t>(u'Ａ' + i));
      prediction_->AddStr(reinterpret_cast<const WCHAR*>(text.c_str()), -1);
    }
    prediction_->m_bSelectable = 1;
    prediction_->SetCursor(1);
    prediction_->Open(hInst, ui_, &at, nullptr);
    ShowWindow(prediction_->m_hWnd, SW_SHOWNOACTIVATE);
    return *prediction_;
  }
  // The same with its reference window opened.
  CInfoTipMulti& PredictedWithReference() {
    CInfoTipMulti& tip = Predicted(POINT{300, 200});
    // An EXPECT, because ASSERT returns without a value and cannot be used in a function that
    // returns one. Callers check Reference() themselves before using it.
    EXPECT_EQ(1, tip.OpenDrmWindow(0, nullptr, block_, nullptr));
    return tip;
  }

  std::unique_ptr<CInfoTipMulti> prediction_;
};

TEST_F(PredictionTipReferenceTest, TheCursorLineIsLookedUpBesideTheTip) {
  CInfoTipMulti& tip = PredictedWithReference();
  EXPECT_EQ((std::vector<std::u16string>{u"候補Ｂ"}), g_ref.keywords) << "the cursor line is the keyword";
  EXPECT_EQ(0xFFFF, g_ref.targets.front()) << "in every dictionary";
  ASSERT_NE(nullptr, Reference());
  EXPECT_EQ(tip.m_hWnd, Reference()->m_hCandWnd) << "the window hangs on the tip";
  EXPECT_EQ(Reference()->m_hWnd, block_->hWndDrm);
  EXPECT_TRUE(Reference()->IsWindowVisible());
  EXPECT_EQ(1, Reference()->IsDrmMode());
  EXPECT_EQ(1, block_->bDrmShow);
  ASSERT_NE(nullptr, Reference()->GetCurrentSearchResult());
  EXPECT_EQ(u"候補Ｂ", std::u16string(reinterpret_cast<const char16_t*>(
                         Reference()->GetCurrentSearchResult()->GetSearchKeyword())));
  RECT tipRect{}, drmRect{}, overlap{};
  GetWindowRect(tip.m_hWnd, &tipRect);
  GetWindowRect(Reference()->m_hWnd, &drmRect);
  EXPECT_FALSE(IntersectRect(&overlap, &tipRect, &drmRect)) << "beside the tip, not over it";

  EXPECT_EQ(1, tip.OpenDrmWindow(0, nullptr, block_, nullptr)) << "a shown window answers at once";
  EXPECT_EQ(1u, g_ref.keywords.size());

  // Another tip leaves a window that does not hang on it alone.
  CInfoTipMulti other;
  other.AddStr(reinterpret_cast<const WCHAR*>(u"別"), -1);
  POINT elsewhere{600, 500};
  other.Open(hInst, ui_, &elsewhere, nullptr);
  // The window's m_hCandWnd is the first tip's, so this call must leave it open although both tips
  // share one block.
  other.CloseDrmWindow(block_);
  EXPECT_NE(nullptr, Reference());
  other.Close();

  // Set to found first, so the requested status read after Close can only have come from the
  // closing.
  drm_.SetSearchStatus(DRM_STATUS_FOUND);
  tip.Close();
  EXPECT_EQ(nullptr, Reference()) << "closing the tip closes its reference window";
  EXPECT_EQ(nullptr, block_->hWndDrm);
  EXPECT_EQ(DRM_STATUS_REQUESTED, drm_.GetSearchStatus()) << "the search is due again";
}

TEST_F(PredictionTipReferenceTest, NoWindowWithoutRoomTheSettingALineOrAHit) {
  struct Case {
    const char* name;
    bool crowded, setting, hit;
    int lines;
  };
  const Case cases[] = {
      {"closer than 150 pixels to all four edges", true, true, true, 3},
      {"usage examples off", false, false, true, 3},
      {"no line under the cursor", false, true, true, 0},
      {"nothing found", false, true, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSharedField<DWORD>(lpShared, prof_setting::kProfCopy + 412, c.setting ? 1 : 0);
    g_ref.drm = c.hit ? &drm_ : nullptr;
    CInfoTipMulti& tip = Predicted(POINT{300, 200}, c.lines);
    if (c.crowded) MoveWindow(tip.m_hWnd, 149, 149, 1024 - 298, 768 - 298, FALSE);
    EXPECT_EQ(0, tip.OpenDrmWindow(0, nullptr, block_, nullptr));
    EXPECT_TRUE(Reference() == nullptr || !Reference()->IsWindowVisible());
    EXPECT_EQ(0, block_->bDrmShow);
    // Only the case without a hit gets as far as asking the input method; the other three are
    // turned down earlier.
    if (c.hit) {
      EXPECT_TRUE(g_ref.keywords.empty()) << "nothing looked up";
    }
    tip.Close();
    CloseDrmWndWithComposition(block_);
    g_ref.keywords.clear();
  }
}

// A hidden window about to show itself later gives way to a new one; a
// hidden one without a pending show is taken as it is.
TEST_F(PredictionTipReferenceTest, AHiddenWindowWithAPendingShowIsMadeAnew) {
  for (const bool pending : {true, false}) {
    SCOPED_TRACE(pending ? "show pending" : "none pending");
    CInfoTipMulti& tip = PredictedWithReference();
    ASSERT_NE(nullptr, Reference());
    Reference()->ShowWindow(SW_HIDE);
    const HWND before = Reference()->m_hWnd;
    // Any value but 0 counts as a pending show. Opening must then make a new window with no timer,
    // while without one the hidden window keeps its handle and is only shown again.
    if (pending) Reference()->m_nShortDelayTimer = 1;
    ASSERT_EQ(1, tip.OpenDrmWindow(0, nullptr, block_, nullptr));
    ASSERT_NE(nullptr, Reference());
    EXPECT_EQ(0u, Reference()->m_nShortDelayTimer);
    EXPECT_EQ(!pending, Reference()->m_hWnd == before);
    EXPECT_TRUE(Reference()->IsWindowVisible());
    // One lookup from the first opening and one from the second. A hidden window does not take the
    // quick way out that a shown one does.
    EXPECT_EQ(2u, g_ref.keywords.size()) << "looked up again";
    tip.Close();
    g_ref.keywords.clear();
  }
}

// Widened after its wait, the tip would reach over its reference window:
// the window moves back beside it, unless the user placed it.
TEST_F(PredictionTipReferenceTest, TheWidenedTipKeepsItsReferenceWindowBesideIt) {
  for (const bool placed : {false, true}) {
    SCOPED_TRACE(placed ? "placed by the user" : "beside the tip");
    CInfoTipMulti& tip = PredictedWithReference();
    ASSERT_NE(nullptr, Reference());
    RECT drmBefore{};
    GetWindowRect(Reference()->m_hWnd, &drmBefore);
    // Setting the fixed point to where the window already stands marks it as placed by the user
    // without moving it, so both rounds start from the same picture.
    if (placed) Reference()->m_ptFixed = POINT{drmBefore.left, drmBefore.top};
    // A key function gives the tip a key line to grow by. The wait timer is then delivered by
    // hand, which widens the tip without running a clock.
    tip.m_nKeyFuncNo = 1;
    tip.SetStringData();
    tip.ResetWaitTimer();
    ASSERT_EQ(1, tip.OnTimerforWait(CWaitTip::kWaitTimer));
    RECT tipRect{}, drmRect{}, overlap{};
    GetWindowRect(tip.m_hWnd, &tipRect);
    GetWindowRect(Reference()->m_hWnd, &drmRect);
    // A guard for the test itself: if the wider tip did not reach the old place, the checks below
    // would prove nothing.
    ASSERT_TRUE(IntersectRect(&overlap, &tipRect, &drmBefore)) << "the wider tip reaches the old place";
    if (placed) {
      EXPECT_TRUE(EqualRect(&drmBefore, &drmRect));
    } else {
      EXPECT_EQ(tipRect.right, drmRect.left);
      EXPECT_EQ(tipRect.top, drmRect.top);
      EXPECT_EQ(drmBefore.right - drmBefore.left, drmRect.right - drmRect.left) << "the size is kept";
    }
    tip.Close();
  }
}

}  // namespace
