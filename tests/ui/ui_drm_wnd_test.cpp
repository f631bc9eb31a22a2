// The reference window on the off-screen window layer: which mode it takes,
// the record or the not-found message as its items, the maximise button
// stepping the pages and switching modes, and the glue that opens it with
// the composition and switches its dictionary from the menu. The input
// method's escapes are answered by the test over two dictionaries of the
// test; text extents are fixed (10 pixels a character, 12 high).
#include "ui/ui_drm_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/quibce_packet.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/cand_block.h"
#include "support/drm_test_dics.h"
#include "support/hosted_test.h"
#include "support/offscreen_canvas.h"
#include "support/ui_window_fixture.h"
#include "ui/cand_accessor.h"
#include "ui/dic_switch_menu.h"
#include "ui/drm_glue.h"
#include "ui/drm_wnd_glue.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_messages.h"
#include "ui/ui_scroll_bar.h"

namespace {

using quibtest::Result;
using quibtest::TwoDicIF;

// A null string becomes an empty one, so a missing title or comment fails a comparison instead of
// crashing the test. The cast is needed because WCHAR and char16_t are distinct types, though both
// hold UTF-16 units here.
std::u16string U(const WCHAR* text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

// The input method's side: reference on or off, the lookup answering the
// test's interface, the search mode, the current clause and the functions
// it was asked to run.
struct Ime {
  // While this is null the consult escape answers that nothing was found, which is how a test
  // makes the glue open no window.
  TwoDicIF* drm = nullptr;
  WORD enabled = 1;
  // Handed back in the third word of the search mode escape. The menu test sets it to 2, together
  // with the clause, to get the clause search item.
  WORD target = 0xFFFF;
  std::u16string clause;
  int lookups = 0;
  std::vector<LONG_PTR> functions;
} g_ime;

// Installed by SetUp through ImmSetImeEscape, so it stands in for the input method in each test.
// It returns 1 for the escapes it knows and 0 for others. What data points to depends on the
// escape: a packet for the named ones, a character buffer for 0x844, and for 0x820 no pointer but
// the number itself. The packet pointer made at the top may therefore be used only in the packet
// cases.
LRESULT Answer(HIMC, UINT escape, LPVOID data) {
  auto* packet = static_cast<QUIBCEPACKET*>(data);
  switch (escape) {
    case CDrmReference::kConsultEscape:
      ++g_ime.lookups;
      // The interface and the success word go together: without an interface the word is 0, yet
      // the escape itself still counts as answered.
      packet->pDrmIF = g_ime.drm;
      packet->wArg[0] = g_ime.drm ? 1 : 0;
      return 1;
    case kDrmSearchSwitchEscape:
      // 0xFFFF in the first word asks for the current state, and the answer overwrites it. Other
      // values are accepted but change nothing, so the reference stays as the test set it in
      // enabled.
      if (packet->wArg[0] == 0xFFFF) packet->wArg[0] = g_ime.enabled;
      return 1;
    case kDrmSearchModeEscape:
      packet->wArg[0] = 1;
      packet->wArg[1] = 2;
      packet->wArg[2] = g_ime.target;
      return 1;
    case 0x844:
      std::copy(g_ime.clause.begin(), g_ime.clause.end(), static_cast<WCHAR*>(data));
      return 1;
    case 0x820:
      // The pointer's value is the function number, so it is stored and never dereferenced.
      g_ime.functions.push_back(reinterpret_cast<LONG_PTR>(data));
      return 1;
    default:
      return 0;
  }
}

// The reference window with the extents of the test; what it writes is kept.
class FixedDrm : public CUIDrmWnd {
 public:
  // The fixed extents make the layout computable by hand: "lineA" is 5 * 10 = 50 wide and 12 high,
  // whatever font the machine has. An empty run takes no room in either direction, not even a
  // line's height. The positions the tests below expect all rest on these numbers.
  int UICmnt_GetTextExtentPoint32W(HUCSDC, const WCHAR*, int length, SIZE* size, const WORD*) override {
    *size = length > 0 ? SIZE{10 * length, 12} : SIZE{0, 0};
    return 1;
  }
  // Nothing reaches the canvas; each call adds one string in drawing order. A line split by a
  // picture or by wrapping therefore shows up as several entries, and tests can check both the
  // order and the splits.
  int UICmnt_TextOutW(HUCSDC, int, int, const WCHAR* text, int length, const WORD*) override {
    written.emplace_back(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(length));
    return 1;
  }
  std::vector<std::u16string> written;
};

// Each test gets a fresh input context, a UI window with its extra block, a candidate window and
// two dictionaries. The reference window is made later, either by Make or Showing, which keep it
// in window_, or by the glue, which keeps it in block_. TearDown clears up both kinds.
class DrmWindowTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    const RECT area{0, 0, 1024, 768};
    // One monitor of 1024 x 768, given by the same rectangle twice, so that placing the window
    // does not depend on the real screen.
    quibwin::testing::SetMonitors(&area, &area, 1);
    // Clearing comes before the sizes and the setting are written below, since those live in the
    // shared blocks too.
    blocks_.Clear();
    auto* sizes = reinterpret_cast<tag_WindowSizeState*>(lpShared_Common->YoureiCmnt);
    sizes->HorzSize[0] = sizes->HorzSize[1] = sizes->VertSize[0] = sizes->VertSize[1] = -1;
    // Usage examples on: the reference window may open with the composition.
    SetSharedField<DWORD>(lpShared, prof_setting::kProfCopy + 412, 1);
    // The record is global and outlives the fixture, so values left by an earlier test are dropped
    // here before the interface is set.
    g_ime = Ime();
    g_ime.drm = &drm_;
    drm_.SetIndexBuf(2);
    drm_.SetSearchInfo(0, 0);  // searched as Japanese
    g_bForceOpenDrm = 0;
    ImmSetImeEscape(Answer);
    ASSERT_EQ(1, UIInit());
    context_ = ImmCreateContext();
    ui_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, ui_);
    SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
    block_ = UIExtraOf(ui_);
    ASSERT_NE(nullptr, block_);
    block_->hIMC = context_;
    // The candidate window covers 100 to 300 across and 100 to 250 down. The placement tests
    // compare against these edges: a horizontal page starts at x = 300, a vertical one at y = 250.
    cand_ = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, 100, 100, 200, 150, nullptr, nullptr, nullptr, nullptr);
    Status(0);
  }
  // The order undoes SetUp: first the reference windows, then the candidate and UI windows they
  // hang on, then the context and the UI, and the escape handler after those, so that calls made
  // while closing are still answered. Resetting window_ first matters because it was created with
  // cand_ as its parent.
  void TearDown() override {
    window_.reset();
    CloseDrmWndWithComposition(block_);
    DestroyDicSwitchMenu();
    DestroyWindow(cand_);
    DestroyWindow(ui_);
    ImmDestroyContext(context_);
    UIDeInit();
    ImmSetImeEscape(nullptr);
    g_bForceOpenDrm = 0;
    blocks_.Restore();
    quibwin::testing::SetMonitors(nullptr, nullptr, 0);
  }
  // Prepares the context's private part as the input method would: sized for the info record, with
  // both signatures and the given status. The context must exist already, and each lock is paired
  // with an unlock before returning.
  void Status(DWORD status) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    // Resizing may give a different handle, so the result is stored back before the block is
    // locked.
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
    auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    info->dwSignature = kQuibSignature;
    info->dwMinorSignature = kQuibMinorSignature;
    info->dwInputStatus = status;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  }
  // The window made as the candidate window makes it, 350 x 300.
  FixedDrm& Make() {
    // The new object is built before the assignment destroys the previous one, so for a moment
    // both exist. A reference returned by an earlier call is dead afterwards.
    window_ = std::make_unique<FixedDrm>();
    // The accessor, the candidate window and the server window are set before Create, so that they
    // are in place for whatever the window does while it is being created.
    window_->SetCandAccessor(&accessor_);
    window_->SetCandWnd(cand_);
    window_->m_hSvrWnd = ui_;
    window_->Create(nullptr, cand_, cszUICommentClassName, 0x88800000, nullptr, 0, 0);
    EXPECT_TRUE(window_->IsWindow());
    // The qualified name calls the base class's MoveWindow directly, so an override further down
    // cannot change the size the tests start from.
    window_->CUIWnd::MoveWindow(400, 100, 350, 300, FALSE);
    return *window_;
  }
  // Returns the text runs of this one drawing, title included, as a copy. What the engine draws
  // itself does not appear here but in the dictionary's own lists, such as m_paints and
  // m_resourcesDrawn, which a test has to clear for itself.
  std::vector<std::u16string> Draw() {
    window_->written.clear();
    quibtest::Canvas canvas(800, 800);
    window_->drawCommentStrings(window_->m_hWnd, canvas.dc);
    return window_->written;
  }
  // A record of `lines` lines under the keyword 今日 in the first
  // dictionary (and one line in the second).
  void Record(int lines) {
    std::u16string record;
    for (int i = 0; i < lines; ++i) record += u"line" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\r\n";
    drm_.first.m_records[7] = record;
    drm_.first.m_keywords[7] = u"今日";
    drm_.second.m_records[2] = u"<BL>today</BL>";
    drm_.second.m_keywords[2] = u"今日";
  }

  // A new window that looked the keyword 今日 up: its hit in the first
  // dictionary is `record` (Record(lines) where it is empty), in vertical
  // text with `vertical`.
  FixedDrm& Showing(const std::u16string& record, int lines = 1, bool vertical = false) {
    // The sample record is stored first even if it is replaced at once, because this also sets the
    // keywords and the second dictionary's record.
    Record(lines);
    if (!record.empty()) drm_.first.m_records[7] = record;
    const CDrmSearchResult found = Result(u"今日", {{"first.dic", 7}});
    drm_.SetKeywordSearchResult(&found, 1);
    FixedDrm& w = Make();
    // Set before the lookup, which lays the record out: callers find the window in page mode as
    // soon as this method returns, with the direction already applied.
    if (vertical) w.SetVertical(1);
    EXPECT_EQ(1, w.ConsultDrmDic(context_, 0, 1, 0xFFFF, reinterpret_cast<const WCHAR*>(u"今日"), nullptr));
    return w;
  }

  quibtest::ClearedSharedBlocks blocks_;
  HIMC context_ = nullptr;
  HWND ui_ = nullptr;
  HWND cand_ = nullptr;
  // The extra block of ui_. The glue keeps the reference window it opened in pDrmWnd and hWndDrm,
  // and the tests read these to see whether one is open.
  _tagUIEXTRA* block_ = nullptr;
  // Declared before window_, as is the accessor, so both are destroyed after the window that uses
  // them.
  TwoDicIF drm_;
  CNormalCandAccessor accessor_;
  std::unique_ptr<FixedDrm> window_;
};

// A lookup without a hit still gives the window something to show: one item with the ID -1, whose
// title is the keyword and whose only line is the message. The item is checked on all the ways
// out: title, comment, drawing and copied text.
TEST_F(DrmWindowTest, AKeywordWithoutAHitShowsItsTitleAndTheNotFoundLine) {
  struct Case {
    const char* name;
    const char16_t* keyword;
    std::u16string title;
  };
  const Case cases[] = {
      {"a keyword that fits", u"kw", u"kw"},
      {"longer than every dictionary's longest (6)", u"abcdefghij", u"abcdef\u2026"},
  };
  for (const Case& c : cases) {
    // The result knows its keyword but has an empty list of hits, which is different from having
    // no result at all.
    const CDrmSearchResult empty = Result(c.keyword, {});
    drm_.SetKeywordSearchResult(&empty, 1);
    FixedDrm& w = Make();
    // The answer is 1 although nothing was found, because the message is a valid content of the
    // window.
    ASSERT_EQ(1, w.ConsultDrmDic(context_, 0, 1, 0xFFFF, reinterpret_cast<const WCHAR*>(c.keyword), nullptr))
        << c.name;
    ASSERT_EQ(1, w.UICmnt_CheckData()) << c.name;
    EXPECT_EQ(1, w.IsDrmMode()) << c.name << ": no usage examples";
    ASSERT_EQ(1, w.UICmnt_GetDataCount()) << c.name;
    EXPECT_EQ(c.title, U(w.UICmnt_GetTitleString(0))) << c.name;
    // The message quotes the title as shortened, not the keyword as typed: for the ten letters it
    // names abcdef and the ellipsis.
    const std::u16string line = u"「" + c.title + u"」が見つかりません。";
    EXPECT_EQ(line, U(w.UICmnt_GetCommentString(0, 0))) << c.name;
    EXPECT_EQ(-1, w.UICmnt_GetDataID(0));
    const std::vector<std::u16string> drawn = Draw();
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), line)) << c.name << ": the line is drawn";
    // The caller owns the returned array, so it is taken into a unique_ptr at once.
    std::unique_ptr<WCHAR[]> copied(w.UICmnt_GetCurrentCommentData());
    // The copied text ends its line with a line break, which the comment string itself lacks.
    EXPECT_EQ(line + u"\r\n", U(copied.get())) << c.name;
  }
}

// Before the window is shown, checkWickettMode picks the mode anew from four things: whether the
// reference is on, whether there are usage examples, whether one of them belongs to the current
// candidate, and the force flag. After it has been shown the same inputs no longer change the
// mode.
TEST_F(DrmWindowTest, TheModeIsDecidedUntilTheWindowHasBeenShown) {
  Record(2);
  const CDrmSearchResult found = Result(u"今日", {{"first.dic", 7}});
  drm_.SetSearchResult(0, &found, 1);
  // The first vector owns the comments and the second only points to them. The window is given the
  // pointers, so the owners must stay alive while it may read them.
  std::vector<std::unique_ptr<CYoureiComment>> owned;
  std::vector<CYoureiComment*> examples;
  owned.push_back(std::make_unique<CYoureiComment>(1, 1));
  owned.back()->SetMidashiStr(reinterpret_cast<const WCHAR*>(u"今日"));
  owned.back()->AddYoureiStr(reinterpret_cast<const WCHAR*>(u"今日は晴れ"), 0);
  examples.push_back(owned.back().get());
  quibtest::CandBlock list;
  list.Add(quibtest::CandEntry(u"今日", u"", 0, 1, 1)).Add(quibtest::CandEntry(u"京"));
  list.WriteTo(context_);

  struct Case {
    const char* name;
    WORD enabled;
    bool examples;
    SHORT id;
    int force;
    int drmMode;
  };
  // The example is made with the ID 1. With the current ID 1 it matches and the usage examples
  // win; with 0 it matches nothing and the reference is taken. The last row repeats the matching
  // case with the force flag, which outweighs the match. With the reference switched off the mode
  // is 0 even though there are no examples.
  const Case cases[] = {
      {"reference off", 0, false, 0, 0, 0},
      {"no usage examples", 1, false, 0, 0, 1},
      {"examples of the current candidate", 1, true, 1, 0, 0},
      {"examples, none current: the lookup finds the entry", 1, true, 0, 0, 1},
      {"a forced opening", 1, true, 1, 1, 1},
  };
  for (const Case& c : cases) {
    g_ime.enabled = c.enabled;
    FixedDrm& w = Make();
    g_bForceOpenDrm = c.force;
    w.SetCurrentID(c.id, c.id, 0);
    // The qualified call stays in the base class and only hands over the examples, which leaves
    // the decision to checkWickettMode on the next line.
    if (c.examples) w.CHomonymWnd::UpdateHomonym(&examples, 0);
    w.checkWickettMode();
    EXPECT_EQ(c.drmMode, w.IsDrmMode()) << c.name;
    // The flag is the opposite of reference mode: 0 while the reference is shown, 1 for the usage
    // examples.
    EXPECT_EQ(c.drmMode ? 0 : 1, w.m_bLimitCross) << c.name << ": the layout flag";
  }
  // Once shown the mode stays, even when examples come.
  FixedDrm& w = Make();
  // The last row of the table left the flag at 1, which would bring reference mode about by itself
  // and hide the effect of the window having been shown.
  g_bForceOpenDrm = 0;
  ASSERT_EQ(1, w.UICmnt_CheckData());
  ASSERT_EQ(1, w.IsDrmMode());
  w.ShowWindow(SW_SHOWNOACTIVATE);
  EXPECT_EQ(1, w.IsOpened());
  w.CHomonymWnd::UpdateHomonym(&examples, 0);
  // This is the state of the third row, a matching example and no force, which gave homonym mode
  // there. Here the mode stays because the window is open.
  w.SetCurrentID(1, 1, 0);
  w.checkWickettMode();
  EXPECT_EQ(1, w.IsDrmMode());
  EXPECT_EQ(u"今日", U(w.UICmnt_GetTitleString(0)));
  EXPECT_EQ(u"lineA", U(w.UICmnt_GetCommentString(0, 0)));
  EXPECT_EQ(u"lineB", U(w.UICmnt_GetCommentString(1, 0)));
}

// getSwitchStatus tells what the next press of the button will do, and MaximizeWindow does it. The
// first pass has no usage examples, so after the last page the button goes back to page 0. The
// second has one, so the button leaves reference mode instead.
TEST_F(DrmWindowTest, TheMaximiseButtonStepsThePagesThenSwitchesModesOrReturnsToTheFirstPage) {
  Record(60);
  const CDrmSearchResult found = Result(u"今日", {{"first.dic", 7}});
  drm_.SetKeywordSearchResult(&found, 1);
  drm_.SetSearchResult(0, &found, 1);
  std::vector<std::unique_ptr<CYoureiComment>> owned;
  std::vector<CYoureiComment*> examples;
  owned.push_back(std::make_unique<CYoureiComment>(1, 1));
  owned.back()->SetMidashiStr(reinterpret_cast<const WCHAR*>(u"今日"));
  owned.back()->AddYoureiStr(reinterpret_cast<const WCHAR*>(u"今日は晴れ"), 0);
  examples.push_back(owned.back().get());
  quibtest::CandBlock list;
  list.Add(quibtest::CandEntry(u"今日", u"", 0, 1, 1));
  list.WriteTo(context_);

  for (const bool withExamples : {false, true}) {
    FixedDrm& w = Make();
    ASSERT_EQ(1, w.ConsultDrmDic(context_, 0, 1, 0xFFFF, reinterpret_cast<const WCHAR*>(u"今日"), nullptr));
    ASSERT_EQ(1, w.IsDrmMode());
    w.ShowWindow(SW_SHOWNOACTIVATE);
    const int pages = w.GetPageCount();
    ASSERT_GT(pages, 1) << "60 lines of 12 pixels do not fit 300";
    if (withExamples) {
      // Kept while reference mode shows the record.
      w.SetCurrentID(1, 1, 0);
      // The window accepts the examples but keeps showing the record, so they are waiting when the
      // button comes to the end of the pages.
      EXPECT_EQ(1, w.UpdateHomonym(&examples, 0));
      w.CHomonymWnd::UpdateHomonym(&examples, 1);
      ASSERT_EQ(1, w.IsDrmMode());
    }
    // There is one press fewer than there are pages. With three pages the presses lead to pages 1
    // and 2, and on page 2 the status no longer offers a next page.
    for (int page = 1; page < pages; ++page) {
      EXPECT_EQ(CUIDrmWnd::kSwitchNextPage, w.getSwitchStatus());
      EXPECT_EQ(1, w.MaximizeWindow(1));
      EXPECT_EQ(page, w.GetCurPage());
    }
    if (withExamples) {
      EXPECT_EQ(CUIDrmWnd::kSwitchToHomonym, w.getSwitchStatus());
      EXPECT_STREQ("同音語用例に切替", CUIDrmWnd::SwitchText(w.getSwitchStatus(), 0));
      // The return value follows the mode: 1 for the presses that stay in the reference, 0 for the
      // one that leaves it.
      EXPECT_EQ(0, w.MaximizeWindow(1)) << "now in homonym mode";
      EXPECT_EQ(0, w.IsDrmMode());
      EXPECT_EQ(u"今日は晴れ", U(w.UICmnt_GetCommentString(0, 0)));
      EXPECT_EQ(CUIDrmWnd::kSwitchToDrm, w.getSwitchStatus()) << "reference mode has the entry";
    } else {
      EXPECT_EQ(CUIDrmWnd::kSwitchTopPage, w.getSwitchStatus());
      EXPECT_EQ(1, w.MaximizeWindow(1));
      EXPECT_EQ(0, w.GetCurPage());
      EXPECT_EQ(1, w.IsDrmMode());
    }
  }
}

TEST_F(DrmWindowTest, ThePageStandsBesideTheCandidateWindowFitsShortRecordsAndScrollsLongOnesByPixels) {
  // 40 characters of 10 pixels make 400, more than the window's width of 350, so the line has to
  // wrap at least once.
  const std::u16string wide(40, u'字');
  struct Case {
    const char* name;
    std::u16string record;
    bool scrolls;
  };
  // The order matters: the first row records the height of a short page, against which the last
  // row is compared. An empty record stands for the sixty generated lines.
  const Case cases[] = {
      {"two lines", u"lineA\r\nlineB", false},
      {"one line wider than the window, wrapped", wide, false},
      {"sixty lines", u"", true},
  };
  int shortHeight = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedDrm& w = Showing(c.record, 60);
    ASSERT_EQ(1, w.IsPageMode());
    RECT window{}, candidate{};
    w.GetWindowRect(&window);
    ::GetWindowRect(cand_, &candidate);
    EXPECT_EQ(candidate.right, window.left) << "at the candidate window's right edge";
    EXPECT_EQ(candidate.top, window.top) << "and its top";
    const std::vector<std::u16string> drawn = Draw();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(u"今日", drawn[0]) << "the title first";
    std::u16string rows;
    // The rows are joined without separators, so the check holds wherever the wrapping falls, and
    // a character lost or drawn twice would still show.
    for (size_t i = 1; i < drawn.size(); ++i) rows += drawn[i];
    if (c.scrolls) {
      EXPECT_GT(w.GetPageCount(), 1);
      EXPECT_GT(window.bottom - window.top, shortHeight);
      // An estimate of the furthest scroll position: the extent less an average page. An extent of
      // 800 over 3 pages would give 800 - 267 = 533. It only has to show that a step of 10 is not
      // cut short by the end of the page.
      const int last = w.GetContentExtent() - (w.GetContentExtent() / w.GetPageCount() + 1);
      ASSERT_GT(last, 10);
      w.OnVScroll(SB_LINEDOWN, 0);
      EXPECT_EQ(10, w.GetScrollPosition()) << "a line is ten pixels";
      // The value of SB_BOTTOM among the Windows scroll codes.
      constexpr UINT kToTheEnd = 7;
      w.OnVScroll(kToTheEnd, 0);
      const int bottom = w.GetScrollPosition();
      EXPECT_GT(bottom, 10);
      // A further step down from the end must leave the position where it is, so the position is
      // compared with the one just read rather than with a computed number.
      w.OnVScroll(SB_LINEDOWN, 0);
      EXPECT_EQ(bottom, w.GetScrollPosition()) << "never past the last page";
      EXPECT_EQ(w.GetPageCount() - 1, w.GetCurPage());
      EXPECT_NE(u"lineA", Draw()[1]) << "the page drawn from the scroll position";
    } else {
      EXPECT_EQ(1, w.GetPageCount());
      EXPECT_EQ(0, w.OnVScroll(SB_LINEDOWN, 0)) << "no scroll bar";
      if (c.record == wide) {
        EXPECT_GT(w.PageLayout().RowPos().size(), 1u);
        EXPECT_EQ(wide, rows) << "every character drawn once, row by row";
      } else {
        EXPECT_EQ(u"lineAlineB", rows);
        shortHeight = window.bottom - window.top;
        EXPECT_LT(shortHeight, 300) << "shrunk to the record";
      }
    }
  }
}

// In vertical text the roles of the axes change: lines become columns that run from right to left,
// and the extent of the content is measured across. With the candidate window of SetUp the page
// ends at x = 300 and starts at y = 250.
TEST_F(DrmWindowTest, AVerticalPageStandsBelowTheCandidateWindowWithColumnsFromTheRight) {
  FixedDrm& w = Showing(u"lineA\r\nlineB", 1, true);
  ASSERT_EQ(1, w.IsPageMode());
  RECT window{}, candidate{};
  w.GetWindowRect(&window);
  ::GetWindowRect(cand_, &candidate);
  EXPECT_EQ(candidate.right, window.right) << "right-aligned with the candidate window";
  EXPECT_EQ(candidate.bottom, window.top) << "below it";
  const std::vector<DrmRowPos>& columns = w.PageLayout().RowPos();
  // Fatal, because the lines below index both columns.
  ASSERT_EQ(2u, columns.size());
  EXPECT_GT(columns[0].x, columns[1].x) << "the second line left of the first";
  EXPECT_LT(columns[0].x, w.GetContentExtent()) << "the title's column at the right edge";
  EXPECT_EQ(columns[0].y, columns[1].y);
  EXPECT_EQ((std::vector<std::u16string>{u"今日", u"lineA", u"lineB"}), Draw());
}

// A non-zero m_resizeExtent makes the test's engine take over the layout and report that extent.
// The window then only decides on size and scrolling. An extent of 100 fits, so the page shrinks
// and the engine is asked a second time with the smaller height; 2000 does not fit, so one request
// is enough and the page scrolls.
TEST_F(DrmWindowTest, AnEngineThatLaysTheRecordOutDrawsThePageItself) {
  const struct {
    const char* name;
    int extent;
    size_t resizes;
    bool scrolls;
  } cases[] = {
      {"shorter than the window: laid out again on the smaller page", 100, 2, false},
      {"longer: scrolled", 2000, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before Showing, since the layout is done within it. The recorded calls are cleared for
    // the same reason: the requests counted below come from that lookup.
    drm_.first.m_resizeExtent = c.extent;
    drm_.first.m_resizes.clear();
    drm_.first.m_paints.clear();
    FixedDrm& w = Showing(u"", 3);
    ASSERT_EQ(1, w.IsPageMode());
    ASSERT_EQ(c.resizes, drm_.first.m_resizes.size());
    EXPECT_EQ(7, drm_.first.m_resizes[0].number) << "the hit's record";
    // Only the upper half of the flags is compared; the lower half is left open.
    EXPECT_EQ(0xC0000, drm_.first.m_resizes[0].flags & 0xFFFF0000);
    if (c.resizes > 1) {
      EXPECT_LT(drm_.first.m_resizes[1].height, drm_.first.m_resizes[0].height);
    }
    EXPECT_EQ(c.scrolls, w.GetPageCount() > 1);
    if (c.scrolls) w.OnVScroll(SB_LINEDOWN, 0);
    EXPECT_TRUE(Draw().empty()) << "the window draws no text of its own";
    ASSERT_EQ(1u, drm_.first.m_paints.size());
    // One line step is 10 pixels here as well, so after a single step the engine is told to paint
    // from 10, and without scrolling from 0.
    EXPECT_EQ(c.scrolls ? 10 : 0, drm_.first.m_paints[0].second) << "at the scroll position";
  }
  drm_.first.m_resizeExtent = 0;
}

// The engine's code decides what the window does next. For 0 and 4 it does nothing, for 1 and 6 it
// redraws and answers 1, and for 5 it starts to scroll by itself and captures the mouse. A move on
// which nothing is redrawn has its answer left unchecked.
TEST_F(DrmWindowTest, InPageModeTheEngineSeesTheMouseFirstAndItsAnswerDecidesTheRedraw) {
  // The cursor event as the window gets it: the hit code low, no button.
  const LPARAM cursorEvent = HTCLIENT;
  // A mouse move reaches the engine in the form of a cursor event: the move message in the upper
  // word and 0 in the lower, where a real cursor event carries the hit code.
  const LPARAM engineMove = static_cast<LPARAM>(WM_MOUSEMOVE) << 16;
  const struct {
    const char* name;
    bool move;
    int code;
    bool redrawn;
    bool scrolling;
  } cases[] = {
      {"cursor, nothing to do", false, 0, false, false},
      {"cursor, left alone", false, 4, false, false},
      {"cursor over a link", false, 1, true, false},
      {"move, nothing to do", true, 0, false, false},
      {"move extends the selection", true, 6, true, false},
      {"move leaves the page: it scrolls", true, 5, false, true},
  };
  drm_.first.m_resizeExtent = 2000;  // long: the scroll bar is up
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FixedDrm& w = Showing(u"", 3);
    ASSERT_EQ(1, w.IsPageMode());
    drm_.first.m_mouse.clear();
    drm_.first.m_mouseCode = c.code;
    // Showing the window may leave an area waiting to be painted. Validating it first means that
    // an update area found later comes from the mouse event.
    ValidateRect(w.m_hWnd, nullptr);
    RECT dirty{};
    const int answer = c.move ? w.OnMouseMove(0, MAKELPARAM(20, 30)) : w.OnSetCursor(0x0001, cursorEvent);
    ASSERT_EQ(1u, drm_.first.m_mouse.size());
    // Both kinds arrive as WM_SETCURSOR. The real cursor event passes its first argument through,
    // while a move sends 0 there.
    EXPECT_EQ((std::vector<long>{WM_SETCURSOR, c.move ? 0 : 0x0001, static_cast<long>(c.move ? engineMove : cursorEvent)}),
              drm_.first.m_mouse[0]);
    EXPECT_EQ(c.redrawn, GetUpdateRect(w.m_hWnd, &dirty, 0) != 0);
    if (c.redrawn) {
      EXPECT_EQ(1, answer);
    } else if (!c.move) {
      EXPECT_EQ(0, answer) << "the comment window's answer stands";
    }
    EXPECT_EQ(c.scrolling, w.IsAutoScrolling() != 0);
    EXPECT_EQ(c.scrolling, GetCapture() == w.m_hWnd);
    // Destroyed at the end of the case so that neither the mouse capture nor the scrolling started
    // by the last row carries over.
    window_.reset();
  }

  // A border being dragged keeps the mouse from the engine.
  FixedDrm& w = Showing(u"", 3);
  drm_.first.m_mouse.clear();
  // Set by hand in place of a real drag. Both mouse calls below must then leave the engine's list
  // empty, although its last code would have started the scrolling.
  w.m_bSizing = 1;
  w.OnMouseMove(0, MAKELPARAM(20, 30));
  w.OnSetCursor(0x0001, cursorEvent);
  EXPECT_TRUE(drm_.first.m_mouse.empty());
  w.m_bSizing = 0;
  drm_.first.m_resizeExtent = 0;
  drm_.first.m_mouseCode = 0;
}

// While a selection is dragged outside the page, the engine decides the scroll position and the
// window follows it on each timer step. The window stops when a step brings no new position or
// when the engine's code is no longer 5, and it then lets go of the mouse.
TEST_F(DrmWindowTest, ASelectionDraggedOutOfThePageScrollsToTheEnginesPositionUntilItStopsMoving) {
  drm_.first.m_resizeExtent = 2000;
  FixedDrm& w = Showing(u"", 3);
  drm_.first.m_mouseCode = 5;
  drm_.first.m_mouseOut = 40;
  // The point is 400 down, below the height of 300 the window was made with.
  w.OnMouseMove(0, MAKELPARAM(20, 400));
  ASSERT_EQ(1, w.IsAutoScrolling());

  const struct {
    const char* name;
    int code, out;
    int position;
    // The positions run 40, 90, 90. The third step gets the same 90 as the window already has, and
    // this is what tells it that the end has been reached.
    bool goesOn;
  } steps[] = {
      {"the engine moved its page", 5, 40, 40, true},
      {"further", 5, 90, 90, true},
      {"at the end: no move", 5, 90, 90, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    drm_.first.m_mouseCode = s.code;
    drm_.first.m_mouseOut = s.out;
    drm_.first.m_paints.clear();
    // The timer method is called directly, so the test need not wait for the real timer and each
    // call is exactly one step.
    w.OnTimer(CUIDrmWnd::kAutoScrollTimer, 0);
    EXPECT_EQ(s.position, w.GetScrollPosition());
    EXPECT_EQ(s.goesOn, w.IsAutoScrolling() != 0);
    EXPECT_EQ(s.goesOn, GetCapture() == w.m_hWnd) << "the mouse held only while scrolling";
  }
  Draw();
  ASSERT_FALSE(drm_.first.m_paints.empty());
  EXPECT_EQ(90, drm_.first.m_paints.back().second) << "the engine draws from its position";

  // The mouse back inside: the next step stops.
  drm_.first.m_mouseCode = 5;
  // A new position is offered, but the code is back to 0 by the time of the step. The position
  // must stay at 90, which shows that 120 was taken neither from the move nor from the step that
  // stops.
  drm_.first.m_mouseOut = 120;
  w.OnMouseMove(0, MAKELPARAM(20, 400));
  ASSERT_EQ(1, w.IsAutoScrolling());
  drm_.first.m_mouseCode = 0;
  w.OnTimer(CUIDrmWnd::kAutoScrollTimer, 0);
  EXPECT_EQ(90, w.GetScrollPosition());
  EXPECT_EQ(0, w.IsAutoScrolling());
  EXPECT_NE(w.m_hWnd, GetCapture());
  drm_.first.m_resizeExtent = 0;
  drm_.first.m_mouseOut = -1;
}

// The two windows share one stored size only in the direction in which text runs. Dragging the
// horizontal page to 300 x 180 changes HorzSize[0] from 250 to 300, and dragging the vertical one
// to 200 x 310 changes VertSize[1] from 260 to 310. The other extent of the drag must not reach
// these values.
TEST_F(DrmWindowTest, ABorderDragInReferenceModeGivesTheUsageExamplesTheExtentAlongTheText) {
  auto* sizes = reinterpret_cast<tag_WindowSizeState*>(lpShared_Common->YoureiCmnt);
  const struct {
    const char* name;
    bool vertical;
    bool dragging;
    std::vector<int> homonym;  // horizontal, then vertical
  } cases[] = {
      {"horizontal: the width", false, true, {300, 120, 90, 260}},
      {"vertical: the height", true, true, {250, 120, 90, 310}},
      {"a click, no drag: nothing changes", false, false, {250, 120, 90, 260}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FixedDrm& w = Showing(u"", 1, c.vertical);
    ASSERT_EQ(1, w.IsDrmMode());
    // Written after the window has been set up, so that the starting values are known whatever
    // opening it stored.
    sizes->HorzSize[0] = 250;
    sizes->HorzSize[1] = 120;
    sizes->VertSize[0] = 90;
    sizes->VertSize[1] = 260;
    w.SetWindowSize(c.vertical ? 200 : 300, c.vertical ? 310 : 180);  // the reference page's size
    // The flag tells OnLButtonUp whether the button ends a drag or a mere click. The third row has
    // the same new size as the first but no drag, and so leaves the sizes alone.
    w.m_bSizing = c.dragging ? 1 : 0;
    w.OnLButtonUp(0, 0);
    EXPECT_EQ(c.homonym, (std::vector<int>{sizes->HorzSize[0], sizes->HorzSize[1], sizes->VertSize[0],
                                           sizes->VertSize[1]}));
    EXPECT_EQ(1, w.IsDrmMode()) << "still reference mode";
    window_.reset();
  }
}

// On a link the engine answers code 2 and gives the number of the linked keyword, here 12. The
// window fetches that keyword, looks it up and then picks the hit in the dictionary that was
// clicked, even if another one comes first in the result.
TEST_F(DrmWindowTest, ALinkClickedInThePageLooksItsKeywordUpInTheSameDictionary) {
  drm_.first.m_resizeExtent = 2000;
  FixedDrm& w = Showing(u"", 3);
  w.ShowWindow(SW_SHOWNOACTIVATE);
  drm_.first.m_keywords[12] = u"明日";
  drm_.first.m_records[9] = u"tomorrow\r\n";
  // The linked keyword's first hit is in the other dictionary.
  const CDrmSearchResult linked = Result(u"明日", {{"second.dic", 3}, {"first.dic", 9}});
  // From here on a keyword lookup would find the linked word. As long as the first two cases still
  // show the old keyword, no lookup has taken place.
  drm_.SetKeywordSearchResult(&linked, 1);

  const struct {
    const char* name;
    int code, out;
    const char16_t* keyword;
  } cases[] = {
      {"a click on text: nothing to follow", 1, -1, u"今日"},
      {"a link without a keyword", 2, -1, u"今日"},
      {"a link", 2, 12, u"明日"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drm_.first.m_mouse.clear();
    drm_.first.m_mouseCode = c.code;
    drm_.first.m_mouseOut = c.out;
    EXPECT_EQ(1, w.OnLButtonUp(0, MAKELPARAM(20, 30)));
    ASSERT_EQ(1u, drm_.first.m_mouse.size());
    // Unlike a move, the button message is passed to the engine unchanged, with its own message
    // number and the point.
    EXPECT_EQ((std::vector<long>{WM_LBUTTONUP, 0, MAKELPARAM(20, 30)}), drm_.first.m_mouse[0]);
    EXPECT_EQ(c.keyword, U(w.GetCurrentSearchResult()->GetSearchKeyword()));
  }
  EXPECT_STREQ("first.dic", w.Reference().getCurrentDrmInfo()->GetDicName()) << "the dictionary of the click";
  // Position 9 is the hit in first.dic. Taking the first hit of the result would have given 3 in
  // second.dic.
  EXPECT_EQ(9, w.Reference().getCurrentDrmInfo()->GetPosition());
  EXPECT_EQ(1, w.CanJumpToPrevResult()) << "the linked keyword joins the history";
  EXPECT_TRUE(w.IsWindowVisible());
  drm_.first.m_mouseCode = 0;
  drm_.first.m_mouseOut = -1;
  drm_.first.m_resizeExtent = 0;
}

// The engine states a size for the picture and the window leaves that room in the row, then asks
// the engine to draw it at the spot. The text before and after it is drawn as two separate runs.
TEST_F(DrmWindowTest, APictureTakesTheRoomTheEngineGivesItAndTheEngineDrawsIt) {
  SetSharedField<WORD>(lpShared, prof_setting::kRefPlayback, 1);  // pictures on
  drm_.first.m_resourceSize = {40, 30};
  drm_.first.m_resourcesDrawn.clear();
  FixedDrm& w = Showing(u"a<IMG source=\"12\" />b");
  ASSERT_EQ(1, w.IsPageMode());
  const std::vector<DrmRowPos>& rows = w.PageLayout().RowPos();
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ((std::vector<std::u16string>{u"今日", u"a", u"b"}), Draw()) << "the picture is no text";
  ASSERT_EQ(1u, drm_.first.m_resourcesDrawn.size());
  const std::vector<int>& drawn = drm_.first.m_resourcesDrawn[0];
  EXPECT_EQ(12, drawn[0]) << "its source";
  RECT contents{};
  ASSERT_TRUE(w.getContentsRect(&contents));
  // One character of 10 pixels stands before the picture.
  EXPECT_EQ(contents.left + rows[0].x + 10, drawn[1]) << "after the a";
  EXPECT_EQ(contents.top + rows[0].y, drawn[2]);
  // The sum is 51: the title takes 12 of it and the picture's row 30 plus 1, as rows are one pixel
  // apart. With text alone that row would count 12 instead of 30.
  EXPECT_EQ(1 + 12 + 5 + 30 + 1 + 2, w.GetContentExtent()) << "the row as high as the picture";
  drm_.first.m_resourceSize = {0, 0};
  SetSharedField<WORD>(lpShared, prof_setting::kRefPlayback, 0);
}

TEST_F(DrmWindowTest, AWrappedLineFlowsBesideItsPictureUnlessTheRecordKeepsItInTheText) {
  SetSharedField<WORD>(lpShared, prof_setting::kRefPlayback, 1);  // pictures on
  drm_.first.m_resourceSize = {40, 30};
  // 60 characters of 10 pixels make 600, far more than the window's width of 350, so the text
  // needs several rows in both cases.
  const std::u16string text(60, u'x');  // wider than the page
  const struct {
    const char* name;
    std::u16string record;
    bool folds;
  } cases[] = {
      {"folding", u"<IMG source=\"12\" />" + text, true},
      {"kept in the text", u"<IMG source=\"12\" fold=\"false\" />" + text, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drm_.first.m_resourcesDrawn.clear();
    FixedDrm& w = Showing(c.record);
    ASSERT_EQ(1, w.IsPageMode());
    const std::vector<DrmRowPos> rows = w.PageLayout().RowPos();
    // The folding case looks at a third row below, the other one at two, so the number required
    // before indexing differs.
    ASSERT_GE(rows.size(), c.folds ? 3u : 2u);
    Draw();
    ASSERT_EQ(1u, drm_.first.m_resourcesDrawn.size());
    RECT contents{};
    ASSERT_TRUE(w.getContentsRect(&contents));
    EXPECT_EQ(contents.left + rows[0].x, drm_.first.m_resourcesDrawn[0][1]) << "at the line's start";
    // The picture counts as one character of its line, so a first row of length 1 holds the
    // picture and nothing else.
    EXPECT_EQ(c.folds, w.PageLayout().RowLen()[0] == 1) << "a row of its own";
    if (c.folds) {
      // 40 pixels of picture and 1 of space.
      EXPECT_EQ(rows[0].x + 41, rows[1].x) << "the first row past the picture";
      EXPECT_EQ(rows[0].y, rows[1].y) << "beside it";
      EXPECT_EQ(rows[0].x + 41, rows[2].x) << "the second row too: 12 + 1 pixels do not reach below 30";
      EXPECT_EQ(rows[1].y + 13, rows[2].y);
    } else {
      EXPECT_EQ(rows[0].x, rows[1].x);
      // Here the picture stands in the row like a large character: the next row starts at the same
      // x, and 30 + 1 pixels lower instead of the usual 13.
      EXPECT_EQ(rows[0].y + 31, rows[1].y) << "below the row the picture makes high";
    }
    window_.reset();
  }
  drm_.first.m_resourceSize = {0, 0};
  SetSharedField<WORD>(lpShared, prof_setting::kRefPlayback, 0);
}

// The window draws its own sign for a sound when the engine gives no picture. Its size depends on
// the font's height without the sign: 23 still gives the cell of 12, 24 the cell of 20, and a
// height of 0 also falls to the small one.
TEST_F(DrmWindowTest, ASoundTheEngineLeavesToTheWindowIsItsLoudspeakerOfTheTextsSize) {
  SetSharedField<WORD>(lpShared, prof_setting::kRefPlayback, 2);  // sounds on
  const struct {
    const char* what;
    int fontHeight, cell;
  } cases[] = {
      {"no font data: the small one", 0, 12},
      {"23 pixels: still the small one", -23, 12},
      {"above 23 pixels: the large one", -24, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    drm_.first.m_fontHeight = c.fontHeight;
    drm_.first.m_resourcesDrawn.clear();
    FixedDrm& w = Showing(u"a<SOUND source=\"3\" />b");
    ASSERT_EQ(1, w.IsPageMode());
    const std::vector<DrmRowPos>& rows = w.PageLayout().RowPos();
    ASSERT_EQ(1u, rows.size());
    // This comes to 33 with the small cell and to 41 with the large one, which makes the row
    // higher than its text.
    EXPECT_EQ(1 + 12 + 5 + std::max(12, c.cell) + 1 + 2, w.GetContentExtent()) << "the row as high as the picture";
    // Draw cannot be used here, because its canvas is gone when it returns and the pixels are
    // needed below.
    quibtest::Canvas canvas(800, 800);
    window_->written.clear();
    window_->drawCommentStrings(window_->m_hWnd, canvas.dc);
    EXPECT_EQ((std::vector<std::u16string>{u"今日", u"a", u"b"}), window_->written) << "the sound is no text";
    EXPECT_TRUE(drm_.first.m_resourcesDrawn.empty()) << "the engine draws no picture";
    RECT contents{};
    ASSERT_TRUE(w.getContentsRect(&contents));
    const int left = contents.left + rows[0].x + 10, top = contents.top + rows[0].y;  // after the a
    // A point just left of the cell and one pixel below it. Text leaves no pixels in this test, so
    // it holds the plain background colour.
    const COLORREF background = canvas.At(left - 1, top + c.cell);
    int marked = 0;
    for (int y = top; y < top + c.cell; ++y) {
      for (int x = left; x < left + c.cell; ++x) marked += canvas.At(x, y) != background;
    }
    // The exact shape is left open. More changed pixels than one side of the cell, 12 or 20, are
    // enough to know that something was drawn there.
    EXPECT_GT(marked, c.cell) << "the loudspeaker stands after the a";
    for (int y = top; y < top + c.cell; ++y) {
      EXPECT_EQ(background, canvas.At(left + c.cell, y)) << "and no wider than its cell";
    }
  }
  drm_.first.m_fontHeight = 0;
  SetSharedField<WORD>(lpShared, prof_setting::kRefPlayback, 0);
}

// The layout measures a resource, but only drawing gives it a page and a position.
// getResourceFromPoint relies on these, so before the first drawing it finds nothing. Counted from
// the start of the row, the sound covers 10 to 21, the two letters 22 to 41 and the picture 42 to
// 81.
TEST_F(DrmWindowTest, AClickFindsTheResourceDrawnThereOnTheCurrentPage) {
  SetSharedField<WORD>(lpShared, prof_setting::kRefPlayback, 3);  // pictures and sounds on
  drm_.first.m_resourceSize = {40, 30};
  FixedDrm& w = Showing(u"a<SOUND source=\"3\" />bb<IMG source=\"12\" />c");
  ASSERT_EQ(1, w.IsPageMode());
  CDrmEntryText& text = w.Reference().Text();
  ASSERT_EQ(2u, text.GetResourceCount());
  // References into the entry's own list, so the positions filled in by the drawing below are
  // visible through them without fetching them again.
  tag_ResourceInfo& sound = *text.GetResource(0);
  tag_ResourceInfo& picture = *text.GetResource(1);
  // Laid out but not drawn: measured, on no page.
  EXPECT_EQ(12, sound.width) << "half the loudspeaker bitmap";
  EXPECT_EQ(12, sound.height);
  EXPECT_EQ(40, picture.width) << "the engine's size";
  EXPECT_EQ(30, picture.height);
  for (const tag_ResourceInfo* r : {&sound, &picture}) {
    EXPECT_EQ(-1, r->page);
    EXPECT_EQ(kDrmUnplaced, r->x);
    EXPECT_EQ(kDrmUnplaced, r->y);
  }
  WORD kind = 0;
  EXPECT_EQ(-1, w.getResourceFromPoint(POINT{0, 0}, &kind)) << "nothing drawn yet";
  Draw();
  RECT contents{};
  ASSERT_TRUE(w.getContentsRect(&contents));
  const DrmRowPos row = w.PageLayout().RowPos()[0];
  const int left = contents.left + row.x, top = contents.top + row.y;
  EXPECT_EQ(0, sound.page);
  EXPECT_EQ(left + 10, sound.x) << "after the a";
  EXPECT_EQ(top, sound.y);
  EXPECT_EQ(0, picture.page);
  // One letter, the sound's cell and two letters: 10 + 12 + 20 = 42.
  EXPECT_EQ(left + 10 + 12 + 20, picture.x) << "after the bb";
  EXPECT_EQ(top, picture.y);
  const struct {
    const char* what;
    POINT point;
    int index;
    // 1 stands for a picture and 2 for a sound, the same values that switch them on in the
    // setting. 0 is what remains when nothing is hit.
    WORD kind;
  } cases[] = {
      {"the loudspeaker's corner", {left + 10, top}, 0, 2},
      {"the loudspeaker's last pixel", {left + 21, top + 11}, 0, 2},
      {"below the loudspeaker", {left + 15, top + 12}, -1, 0},
      {"the bb between them", {left + 25, top + 5}, -1, 0},
      {"inside the picture", {left + 60, top + 29}, 1, 1},
      {"just past the picture", {left + 82, top + 5}, -1, 0},
      {"the a before them", {left + 5, top + 5}, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set back for each case, so that the kind of an earlier hit cannot be taken for an answer.
    kind = 0;
    EXPECT_EQ(c.index, w.getResourceFromPoint(c.point, &kind));
    EXPECT_EQ(c.kind, kind);
  }
  // Changed by hand. The point tested next lies well inside the picture, so the page is all that
  // can rule it out.
  picture.page = 1;  // drawn on another page
  EXPECT_EQ(-1, w.getResourceFromPoint(POINT{left + 60, top + 5}, &kind)) << "not on the current page";
  drm_.first.m_resourceSize = {0, 0};
  SetSharedField<WORD>(lpShared, prof_setting::kRefPlayback, 0);
}

// The separator becomes a row of its own between the two letters although the record has no line
// breaks. The distances are 13 for the text row and 4 for the rule, both with the one pixel
// between rows.
TEST_F(DrmWindowTest, ASeparatorLineIsARuleThreePixelsHighNotText) {
  FixedDrm& w = Showing(u"a</CONTENTS>b");
  ASSERT_EQ(1, w.IsPageMode());
  const std::vector<DrmRowPos>& rows = w.PageLayout().RowPos();
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ(12 + 1, rows[1].y - rows[0].y) << "a row of text";
  EXPECT_EQ(3 + 1, rows[2].y - rows[1].y) << "the rule";
  EXPECT_EQ((std::vector<std::u16string>{u"今日", u"a", u"b"}), Draw()) << "the rule is no text";
}

// While the search over the candidate list is running the hit is known but its record cannot be
// read. The window then starts a refresh timer instead of building a page, and the timer step
// after the end of the run does the layout and stops the timer.
TEST_F(DrmWindowTest, ARecordUnreadableWhileTheListIsSearchedIsLaidOutOnceTheRunIsOver) {
  Record(2);
  const CDrmSearchResult found = Result(u"今日", {{"first.dic", 7}});
  drm_.SetSearchResult(0, &found, 1);
  drm_.SetQuibStatus(7);
  quibtest::CandBlock list;
  list.Add(quibtest::CandEntry(u"今日"));
  list.WriteTo(context_);
  drm_.SetSearchStatus(DRM_STATUS_REQUESTED);  // the run over the list goes on
  FixedDrm& w = Make();
  w.updateUICmnt(0);
  EXPECT_EQ(0, w.IsPageMode()) << "the record cannot be read yet";
  ASSERT_NE(0u, w.RefreshTimer());
  drm_.SetSearchStatus(DRM_STATUS_FOUND);
  // Called directly in place of the real timer. The status must have changed before it, or the
  // record would still be unreadable.
  w.OnTimer(CUIDrmWnd::kRefreshTimer, 0);
  EXPECT_EQ(0u, w.RefreshTimer());
  EXPECT_EQ(1, w.IsPageMode()) << "the same hit, now laid out";
  EXPECT_EQ(2u, w.Reference().Text().GetLineCount());
}

// A COLORREF has blue in its highest byte and red in its lowest. The background 0xE1FFFF is thus
// full red and green with blue at E1, and that E1 is as much blue as the last row of the table can
// get, while red and the half green come through in full.
TEST_F(DrmWindowTest, RunsOfAStyleTakeItsColourBlendedAgainstTheInformationColours) {
  // Black text on the light yellow of the information colours.
  ASSERT_EQ(0x000000u, GetSysColor(COLOR_INFOTEXT));
  ASSERT_EQ(0xE1FFFFu, GetSysColor(COLOR_INFOBK));
  FixedDrm& w = Make();
  const struct {
    const char* what;
    DWORD attribute;
    COLORREF colour;
  } cases[] = {
      {"plain text", 0, 0x000000},
      {"plain ASCII", 0x8000, 0x000000},
      {"BL: red", 0x100000, 0x0000FF},
      {"IL: green", 0x120000, 0x008000},
      {"HO: blue, as far as the background lets it", 0x140000, 0xE10000},
  };
  for (const auto& c : cases) EXPECT_EQ(c.colour, w.getAttributeTextColor(c.attribute)) << c.what;
}

TEST_F(DrmWindowTest, CopyingTheEntryPutsItsRichTextBesideThePlainText) {
  FixedDrm& w = Showing(u"<BL>today</BL>\r\n{x}");
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Emptied first, so that text left by another test or program cannot pass for the copy. It is
  // closed again before the window does its own copying.
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(1, w.CopyDataToClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Registering a name that exists already returns the same number, so the test finds the format
  // without sharing a constant with the window.
  HANDLE rich = GetClipboardData(RegisterClipboardFormatA("Rich Text Format"));
  ASSERT_NE(nullptr, rich) << "the rich text";
  // Copied into a string while the memory is locked; the handle stays with the clipboard and is
  // not freed here.
  const std::string rtf(static_cast<const char*>(GlobalLock(rich)));
  GlobalUnlock(rich);
  EXPECT_NE(nullptr, GetClipboardData(CF_UNICODETEXT)) << "beside the plain text";
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(0u, rtf.find("{\\rtf1\\ansi"));
  EXPECT_NE(std::string::npos, rtf.find(" today\r\n")) << rtf;
  EXPECT_NE(std::string::npos, rtf.find("\\b")) << "the emphasis in bold: " << rtf;
  // Braces delimit groups in rich text, so those of the record need a backslash to remain text.
  EXPECT_NE(std::string::npos, rtf.find(" \\{x\\}\r\n")) << "braces escaped: " << rtf;
}

// The glue opens a window only if the lookup succeeds and then owns it through block_. What hiding
// does depends on the owner: over the default composition window the reference is closed for good,
// while on another owner it stays and becomes invisible. Closing leaves it alone as long as
// hWndCand is set.
TEST_F(DrmWindowTest, TheWindowOpensWithTheCompositionAndHidingItOnTheDefaultCompositionWindowClosesIt) {
  Record(3);
  const CDrmSearchResult found = Result(u"今日", {{"first.dic", 7}});
  drm_.SetSearchResult(0, &found, 1);
  HWND defComp = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, 10, 10, 100, 20, nullptr, nullptr, nullptr, nullptr);
  block_->hWndDefComp = defComp;
  block_->ptDefComp = POINT{10, 30};

  // The escape now answers without an interface, which counts as nothing found.
  g_ime.drm = nullptr;
  OpenDrmWndWithComposition(ui_, block_, 0);
  EXPECT_EQ(nullptr, block_->pDrmWnd) << "nothing found, no window";

  g_ime.drm = &drm_;
  OpenDrmWndWithComposition(ui_, block_, 0);
  ASSERT_NE(nullptr, block_->pDrmWnd);
  CUIDrmWnd* w = block_->pDrmWnd;
  EXPECT_EQ(w->m_hWnd, block_->hWndDrm);
  EXPECT_EQ(defComp, GetWindow(w->m_hWnd, GW_OWNER));
  EXPECT_TRUE(w->IsWindowVisible());
  EXPECT_EQ(1, block_->bDrmShow);
  EXPECT_EQ(1, w->IsDrmMode());
  EXPECT_EQ(u"今日", U(w->UICmnt_GetTitleString(0)));

  ShowDrmWndWithComposition(block_, 4);
  EXPECT_EQ(w, block_->pDrmWnd) << "already shown";
  ShowDrmWndWithComposition(block_, 0);
  EXPECT_EQ(nullptr, block_->pDrmWnd) << "hidden on the default composition window: closed";
  EXPECT_EQ(nullptr, block_->hWndDrm);

  // On a composition line it only hides; the candidate window's own is
  // left to the candidate window.
  CUIDrmWnd* line = new CUIDrmWnd;
  line->Create(nullptr, cand_, cszUICommentClassName, 0x88800000, nullptr, 0, 0);
  line->ShowWindow(SW_SHOWNOACTIVATE);
  block_->pDrmWnd = line;
  block_->hWndDrm = line->m_hWnd;
  ShowDrmWndWithComposition(block_, 0);
  EXPECT_EQ(line, block_->pDrmWnd);
  EXPECT_FALSE(line->IsWindowVisible());
  // With a candidate window in the block the reference belongs to that one, so the next call must
  // change nothing. Taking the handle out again lets the same call close it.
  block_->hWndCand = cand_;
  CloseDrmWndWithComposition(block_);
  EXPECT_EQ(line, block_->pDrmWnd) << "owned by the candidate window";
  block_->hWndCand = nullptr;
  CloseDrmWndWithComposition(block_);
  EXPECT_EQ(nullptr, block_->pDrmWnd);
  DestroyWindow(defComp);
}

TEST_F(DrmWindowTest, TheEnginesRequestOpensAndClosesTheWindowWithTheComposition) {
  Record(3);
  const CDrmSearchResult found = Result(u"今日", {{"first.dic", 7}});
  drm_.SetSearchResult(0, &found, 1);
  // Writes the request into the context's private record, releases the locks and notifies the UI
  // window. SendMessage returns after the message has been handled, so the result can be checked
  // at once. Of the values used, 0 does nothing, 2 opens the window and 4 closes it.
  auto request = [&](DWORD value) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))->nDrmRequest = value;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
    SendMessageA(ui_, WM_IME_NOTIFY, IMN_PRIVATE, 13);
  };
  request(0);
  EXPECT_EQ(nullptr, block_->pDrmWnd) << "nothing asked";
  request(2);
  ASSERT_NE(nullptr, block_->pDrmWnd);
  EXPECT_TRUE(block_->pDrmWnd->IsWindowVisible());
  EXPECT_EQ(u"lineA", U(block_->pDrmWnd->UICmnt_GetCommentString(0, 0)));
  request(4);
  EXPECT_EQ(nullptr, block_->pDrmWnd) << "closed";
}

// The copy request copies the selection the user made in the shown
// reference window; without one, or with the window hidden, the text the
// engine handed over.
TEST_F(DrmWindowTest, TheCopyRequestTakesTheReferenceWindowsSelectionBeforeTheHandedText) {
  Record(3);
  const CDrmSearchResult found = Result(u"今日", {{"first.dic", 7}});
  drm_.SetSearchResult(0, &found, 1);
  OpenDrmWndWithComposition(ui_, block_, 0);
  ASSERT_NE(nullptr, block_->pDrmWnd);
  CUIDrmWnd* w = block_->pDrmWnd;
  ASSERT_EQ(1, w->IsDrmMode());
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
  static const WCHAR handed[] = u"handed";
  // The field holds a plain pointer without const. The text is static and the pointer is taken out
  // again at the end, so nothing is left pointing into this test.
  info->pClipText = const_cast<WCHAR*>(handed);
  // Empties the clipboard, sends the copy request and returns the Unicode text found afterwards.
  // An empty string means that no such text was put there.
  auto copy = [&] {
    EXPECT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    SendMessageA(ui_, WM_IME_NOTIFY, IMN_PRIVATE, 17);
    std::u16string text;
    EXPECT_TRUE(OpenClipboard(nullptr));
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      text = static_cast<const char16_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
  };
  drm_.first.m_selectionCopies = 0;
  EXPECT_EQ(0, w->IsDataSelected());
  EXPECT_EQ(u"handed", copy()) << "nothing selected";
  EXPECT_EQ(0, drm_.first.m_selectionCopies);

  drm_.first.m_selection = u"今日";
  EXPECT_EQ(1, w->IsDataSelected());
  // The test's engine merely counts the request and puts nothing on the clipboard. The empty text
  // shows that the handed text was not used instead, and the count below shows that the engine was
  // asked.
  EXPECT_EQ(u"", copy()) << "the window's selection, which the engine copies";
  EXPECT_EQ(1, drm_.first.m_selectionCopies);

  w->ShowWindow(SW_HIDE);
  EXPECT_EQ(u"handed", copy()) << "a hidden window's selection is not what the user copies";
  // The count is still 1: the selection exists, but the engine is not asked a second time.
  EXPECT_EQ(1, drm_.first.m_selectionCopies);

  drm_.first.m_selection.clear();
  info->pClipText = nullptr;
  ImmUnlockIMCC(input->hPrivate);
  ImmUnlockIMC(context_);
}

TEST_F(DrmWindowTest, TheMenuSwitchesToTheOnlyOtherDictionaryWithAHit) {
  Record(3);
  // Only the second dictionary has a hit.
  const CDrmSearchResult found = Result(u"今日", {{"second.dic", 2}});
  drm_.SetSearchResult(0, &found, 1);

  // No window in reference mode, no menu.
  EXPECT_EQ(-1, CreateDicSwitchMenu(ui_, context_, block_, 0, 1, 1, 1, nullptr));
  EXPECT_EQ(-1, g_nDicCount);

  OpenDrmWndWithComposition(ui_, block_, 0);
  ASSERT_NE(nullptr, block_->pDrmWnd);
  CUIDrmWnd* w = block_->pDrmWnd;
  EXPECT_EQ(u"today", U(w->UICmnt_GetCommentString(0, 0)));
  // The index -1 asks for the number of dictionaries instead of the state of one.
  EXPECT_EQ(2, GetDicInfo(context_, block_, -1, nullptr, nullptr, nullptr));
  char name[260] = {};
  // The flags tell the two apart: the first dictionary is Japanese but neither shown nor hit, the
  // second is all three. The menu turns this into a grey entry and a checked one.
  EXPECT_EQ(kDicInfoJapanese, GetDicInfo(context_, block_, 0, name, nullptr, nullptr)) << "no hit: grey";
  EXPECT_STREQ("first.dic", name);
  EXPECT_EQ(kDicInfoJapanese | kDicInfoShown | kDicInfoHasHit, GetDicInfo(context_, block_, 1, name, nullptr, nullptr));

  // Both are needed for the last menu item: the search mode escape returns the target, and the
  // clause text is put between the brackets of the caption.
  g_ime.target = 2;
  g_ime.clause = u"今日";
  ASSERT_EQ(6, CreateDicSwitchMenu(ui_, context_, block_, 0, 1, 1, 0, nullptr))
      << "two dictionaries, back, forward, separator, the clause search";
  EXPECT_EQ(2, g_nDicCount);
  EXPECT_EQ(0, g_pDicSwitchMenu[0].nState) << "grey";
  EXPECT_EQ(1, g_pDicSwitchMenu[1].nState);
  EXPECT_EQ(1u, g_pDicSwitchMenu[1].fChecked);
  EXPECT_EQ(u"【今日】を検索(&R)", U(static_cast<const WCHAR*>(g_pDicSwitchMenu[5].pszText)));
  EXPECT_EQ(2, CreateDicSwitchMenu(ui_, context_, block_, 0, 0, 0, 0, nullptr)) << "a menu exists already";

  // Choosing the grey one does nothing; the drop-down opens over the UI
  // window.
  block_->nMenuIndex = 0;
  // The chosen entry is read from nMenuIndex in the block. Its dictionary has no hit, so the
  // window must keep the record it shows.
  SelMenu_DicSwitchOnDrmWnd(block_);
  EXPECT_EQ(u"today", U(w->UICmnt_GetCommentString(0, 0)));
  const POINT below{50, 60};
  ASSERT_EQ(1, OpenDicSwitchMenu(ui_, context_, 0, 0, 0, nullptr, &below));
  EXPECT_EQ(2, g_pDicSwitchMenu[2].nFunc == kQBMenuEnd ? 2 : -1) << "the drop-down form: dictionaries and the end";
  EXPECT_EQ(50, tmpRect.left);

  // With a hit in both, choosing the first shows its record.
  const CDrmSearchResult both = Result(u"今日", {{"second.dic", 2}, {"first.dic", 7}});
  drm_.SetSearchResult(0, &both, 1);
  w->Reference().AddHistory(&both);
  // The new result is made the current one with second.dic selected, so choosing the first entry
  // below is a real change of dictionary.
  w->Reference().History().GetCurrentHistory()->GetSearchResult()->SetCurrentInfo("second.dic");
  block_->nMenuIndex = 0;
  SelMenu_DicSwitchOnDrmWnd(block_);
  // Choosing a dictionary also moves it to position 0 in the engine's order, so the switch goes
  // beyond this one window.
  EXPECT_EQ(std::vector<std::string>{"0:first.dic:0"}, drm_.moves) << "to the front of its list";
  EXPECT_EQ(u"lineA", U(w->UICmnt_GetCommentString(0, 0)));
  EXPECT_STREQ("first.dic", w->Reference().getCurrentDrmInfo()->GetDicName());
}

}  // namespace
