// The proof-reading comment window over the off-screen window layer: its
// first size and its minimum, when the scroll bars come, the rows of the
// clauses' comments, scrolling, the caption's buttons, the frame, following
// the application, the menu, and what is kept when it goes.
#include "ui/comment_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/ui_window_fixture.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ucs_text.h"
#include "ui/ui_color.h"
#include "ui/ui_extra.h"
#include "ui/ui_scroll_bar.h"

namespace {

// What the last menu request passed, and how many requests there were since SetUp.
struct MenuSeen {
  RECT anchor{};
  tagQBMENU* table = nullptr;
  int count = 0;
};
MenuSeen g_commentMenu;

// Takes the place of the real menu and returns at once, so no test waits on an open menu. The
// anchor is copied because the pointer is good for the call alone, and it must not be null.
UINT_PTR RecordMenu(HWND, const RECT* anchor, tagQBMENU* table, int, const RECT*) {
  g_commentMenu.anchor = *anchor;
  g_commentMenu.table = table;
  ++g_commentMenu.count;
  return 0;
}

// The usual path is that Compose fills the display composition and the comment text, Open creates
// the window, and Press, Move and Release play the mouse on it. Results are read from the window's
// rectangle, its window longs, CommentState and comment_testing. CommentState and lpShared_Common
// are globals, so SetUp saves them and TearDown puts them back.
class CommentWindowTest : public quibtest::UIWindowTest {
 protected:
  void SetUp() override {
    // A fatal failure inside a called function ends that function alone. The macro ends this one
    // too, so nothing below runs on a half-made fixture.
    ASSERT_NO_FATAL_FAILURE(UIWindowTest::SetUp());
    GetUISize();
    comment_testing::Reset();
    comment_testing::SetMenuOpener(RecordMenu);
    g_commentMenu = MenuSeen{};
    savedState_ = CommentState;
    // There is no saved place and no saved size, so the window has to work out both when it first
    // opens.
    CommentState = tag_CommentState{{static_cast<INT>(kUIUnplaced), static_cast<INT>(kUIUnplaced)}, {-1, -1}, 0, 0};
    savedCommon_ = lpShared_Common;
    common_.reset(new tag_Shared_CommonData());
    lpShared_Common = common_.get();

    ASSERT_NO_FATAL_FAILURE(OpenUIWindow());
    // marks_ has no initial value, so it is cleared first, and the zeros then end each mark. The
    // marks sit 8 characters apart, at 0, 8 and 16.
    std::memset(marks_, 0, sizeof marks_);
    std::memcpy(marks_, u"※", 2);
    std::memcpy(marks_ + 8, u"〔", 2);
    std::memcpy(marks_ + 16, u"〕", 2);
    info_->pCommentMark = marks_;
    LockGuideLine();
  }
  void TearDown() override {
    // The window goes before the globals are restored. Destroying it writes its size, and its
    // place when pinned, to CommentState, which would otherwise spoil the restored state.
    DestroyCommentWindow(block_);
    UIWindowTest::TearDown();
    comment_testing::Reset();
    CommentState = savedState_;
    lpShared_Common = savedCommon_;
  }

  // The display composition (its text and clause table) and, per clause
  // entry, where its comments start in the comment text.
  void Compose(const std::u16string& text, const std::vector<DWORD>& clauses, const std::u16string& comments,
               const std::vector<WORD>& offsets) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    // Resizing may give a new handle, so the result is stored back before it is locked.
    input->hCompStr = ImmReSizeIMCC(input->hCompStr, sizeof(QuibCompStrBlock));
    auto* b = static_cast<QuibCompStrBlock*>(ImmLockIMCC(input->hCompStr));
    std::memset(b, 0, sizeof *b);
    b->header.dwSize = sizeof *b;
    // The wide composition lies in the private part of the block, and the outer header leads to it
    // by offset and size.
    b->header.dwPrivateOffset = offsetof(QuibCompStrBlock, wide);
    b->header.dwPrivateSize = sizeof b->wide;
    COMPOSITIONSTRING& w = b->wide.header;
    w.dwSize = sizeof b->wide;
    // These offsets count from the start of the wide part, not from the start of the outer block.
    w.dwCompStrOffset = offsetof(QuibWideCompStr, wzCompStr);
    // Lengths here are in bytes. The six characters of 誤り※正しい make 12, and a clause table of three
    // entries is 12 bytes as well.
    w.dwCompStrLen = static_cast<DWORD>(text.size() * sizeof(WCHAR));
    w.dwCompClauseOffset = offsetof(QuibWideCompStr, adwCompClause);
    w.dwCompClauseLen = static_cast<DWORD>(clauses.size() * sizeof(DWORD));
    // Nothing checks the sizes, so texts and tables have to fit the fixed arrays.
    std::memcpy(b->wide.wzCompStr, text.data(), text.size() * sizeof(WCHAR));
    std::memcpy(b->wide.adwCompClause, clauses.data(), clauses.size() * sizeof(DWORD));
    ImmUnlockIMCC(input->hCompStr);
    ImmUnlockIMC(context_);
    // Cleared before copying, because a test may compose several times and a longer earlier text
    // would leave its tail behind.
    std::memset(line_->wzCommentText, 0, sizeof line_->wzCommentText);
    std::memcpy(line_->wzCommentText, comments.data(), comments.size() * sizeof(WCHAR));
    std::memset(line_->awCommentOffsets, 0, sizeof line_->awCommentOffsets);
    std::memcpy(line_->awCommentOffsets, offsets.data(), offsets.size() * sizeof(WORD));
  }
  // A failed creation is noted without stopping the test, so callers check the returned handle
  // themselves.
  HWND Open() {
    EXPECT_EQ(1, CreateCommentWindow(ui_, block_));
    return block_->hWndComment;
  }
  SIZE Size() const {
    RECT r{};
    GetWindowRect(block_->hWndComment, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
  POINT Corner() const {
    RECT r{};
    GetWindowRect(block_->hWndComment, &r);
    return POINT{r.left, r.top};
  }
  // The mouse helpers take screen coordinates, so places inside the window are converted here.
  POINT At(int x, int y) const {
    POINT p{x, y};
    ClientToScreen(block_->hWndComment, &p);
    return p;
  }
  // WM_SETCURSOR carries the button message in its high word but no position, so the cursor has to
  // be in place before it is sent.
  void Press(POINT at) {
    SetCursorPos(at.x, at.y);
    SendMessageA(block_->hWndComment, WM_SETCURSOR, reinterpret_cast<WPARAM>(block_->hWndComment),
                 MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  }
  void Move(POINT at) {
    SetCursorPos(at.x, at.y);
    SendMessageA(block_->hWndComment, WM_MOUSEMOVE, 0, 0);
  }
  // The message's own position is left at 0. The window goes by the cursor, which is how a release
  // on a button differs from one elsewhere.
  void Release(POINT at) {
    SetCursorPos(at.x, at.y);
    SendMessageA(block_->hWndComment, WM_LBUTTONUP, 0, 0);
  }
  // SendMessageA returns after the window has handled the message, but posted messages wait until
  // this loop takes them out.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // The comments measured in the context's font.
  SIZE Measure() {
    HDC dc = GetDC(nullptr);
    HUCSDC ucs = UCSCreateDCU(dc);
    SIZE size{};
    DrawCommentList(ucs, &size, 0, block_);
    // The text context was made on top of dc, so it goes before dc is released.
    UCSDeleteDCU(ucs);
    ReleaseDC(nullptr, dc);
    return size;
  }
  int Width(const std::u16string& text) {
    HDC dc = GetDC(nullptr);
    HUCSDC ucs = UCSCreateDCU(dc);
    SIZE size{};
    UCSGetTextExtentPoint32W(ucs, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()), &size);
    UCSDeleteDCU(ucs);
    ReleaseDC(nullptr, dc);
    return size.cx;
  }

  char16_t marks_[24];
  tag_CommentState savedState_{};
  tag_Shared_CommonData* savedCommon_ = nullptr;
  std::unique_ptr<tag_Shared_CommonData> common_;
};

TEST_F(CommentWindowTest, TheFirstSizeTheMinimumAndWhatIsKept) {
  ASSERT_NE(nullptr, Open());
  const int border = GetSystemMetrics(SM_CYBORDER);
  // With nothing saved the window is 32 font heights wide and holds three font heights of text
  // besides its borders and caption.
  EXPECT_EQ(32 * htWin1, Size().cx);
  EXPECT_EQ(3 * htWin1 + 2 * border + kCommentCaption, Size().cy);
  EXPECT_EQ(50, Corner().x) << "below the application";
  EXPECT_EQ(160, Corner().y);
  EXPECT_TRUE(IsWindowVisible(block_->hWndComment));
  EXPECT_EQ(1, CreateCommentWindow(ui_, block_)) << "a second call keeps the window";

  // Going, it keeps its size (not its place while unpinned).
  CommentState.bChanged = 0;
  DestroyCommentWindow(block_);
  EXPECT_EQ(nullptr, block_->hWndComment);
  EXPECT_EQ(32 * htWin1, CommentState.Size[0]);
  // An unpinned window leaves its place unset, so the next one is again placed by the application
  // and not where this one stood.
  EXPECT_EQ(static_cast<INT>(kUIUnplaced), CommentState.Pos[0]);

  // A saved size below the minimum is raised to it; a pinned window opens
  // at its saved place and keeps it when it goes.
  CommentState.Size[0] = 10;
  CommentState.Size[1] = 10;
  CommentState.bFixed = 1;
  CommentState.Pos[0] = 300;
  CommentState.Pos[1] = 200;
  ASSERT_NE(nullptr, Open());
  // With a border of 1 and a font height of 12, for example, the least width is 2 * 13 + 55 = 81,
  // so the saved 10 cannot stand.
  EXPECT_EQ(2 * (GetSystemMetrics(SM_CXBORDER) + htWin1) + 55, Size().cx);
  EXPECT_EQ(kCommentCaption + 2 * border + 42, Size().cy);
  EXPECT_EQ(300, Corner().x);
  EXPECT_EQ(200, Corner().y);
  // Moved after opening, so the values checked next must come from the window as it stands and not
  // from the place it was opened at.
  MoveWindow(block_->hWndComment, 320, 210, Size().cx, Size().cy, TRUE);
  DestroyCommentWindow(block_);
  EXPECT_EQ(320, CommentState.Pos[0]);
  EXPECT_EQ(210, CommentState.Pos[1]);
}

TEST_F(CommentWindowTest, TheBarsComeWhenTheContentPassesItsPage) {
  HWND window = Open();
  ASSERT_NE(nullptr, window);
  // The content size is set directly, so the bars can be tested without any comment text. This
  // tiny one needs no bar and gives the full page sizes to compare with.
  comment_testing::SetContent(SIZE{10, 1});
  LayoutCommentScrollBars(window);
  const int page = comment_testing::Current().pageV;
  const int wide = comment_testing::Current().pageH;
  ASSERT_GT(page, 0);
  comment_testing::SetContent(SIZE{10, page});
  LayoutCommentScrollBars(window);
  UpdateCommentVScroll(window);
  EXPECT_FALSE(comment_testing::Current().vbar) << "exactly as tall as the page";
  EXPECT_EQ(wide, comment_testing::Current().pageH);
  comment_testing::SetContent(SIZE{10, page + 1});
  LayoutCommentScrollBars(window);
  UpdateCommentVScroll(window);
  UpdateCommentHScroll(window);
  EXPECT_TRUE(comment_testing::Current().vbar) << "one pixel more";
  EXPECT_FALSE(comment_testing::Current().hbar);
  // The vertical bar takes its width from the horizontal page. The content is 10 wide and still
  // fits, so no second bar follows.
  EXPECT_EQ(wide - kCommentBar, comment_testing::Current().pageH);
  SetCommentTextRect(window);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right - 2 - kCommentBar, comment_testing::Current().text.right);
  EXPECT_EQ(kCommentCaption + 2, comment_testing::Current().text.top);

  // Scrolling: a line is a font height, never before the start or past a
  // page before the end.
  comment_testing::SetContent(SIZE{10, page + 100});
  LayoutCommentScrollBars(window);
  UpdateCommentVScroll(window);
  const int kept = htWin1;
  // A fixed height makes the line step known whatever font is in use. The old value is put back at
  // the end.
  htWin1 = 12;
  const int pageNow = comment_testing::Current().pageV;
  // A line down from 95 would reach 107 and stops at 100, and a line up from 5 would reach -7 and
  // stops at 0. Thumb codes carry the new position in the high word, here 30.
  const struct {
    WPARAM code;
    int from, to;
  } cases[] = {
      {SB_LINEUP, 5, 0},
      {SB_LINEDOWN, 0, 12},
      {SB_LINEDOWN, 95, 100},
      {SB_PAGEUP, 50, std::max(0, 50 - pageNow)},
      {SB_PAGEDOWN, 0, std::min(pageNow, 100)},
      {SB_THUMBTRACK | (30 << 16), 0, 30},
      {7, 30, 30},  // another code keeps the place
  };
  for (const auto& c : cases) {
    // Moves the bar to the row's starting place first, so no row depends on the one before it.
    SendMessageA(window, UIWM_VSCROLL, SB_THUMBPOSITION | (static_cast<WPARAM>(c.from) << 16), 0);
    ASSERT_EQ(c.from, comment_testing::Current().posV);
    SendMessageA(window, UIWM_VSCROLL, c.code, 0);
    EXPECT_EQ(c.to, comment_testing::Current().posV) << c.code << " from " << c.from;
  }
  htWin1 = kept;
}

TEST_F(CommentWindowTest, EachCommentLineIsARowIndentedToTheFirst) {
  // Two clauses; the first carries two comment lines, the second none.
  // The composition shows the clause mark after a commented clause.
  Compose(u"誤り※正しい", {0, 3, 6}, u"短い\n二行目はずっと長いコメント", {0, 16, 16});
  // The first comment takes characters 0 to 16, which are 3 for 短い with its line break and 13 for
  // the second line. The second clause starts at 16 and ends at 16, so it has no comment and adds
  // no row.
  const SIZE size = Measure();
  const int row = [] {
    HDC dc = GetDC(nullptr);
    HUCSDC ucs = UCSCreateDCU(dc);
    SIZE s{};
    UCSGetTextExtentPoint32W(ucs, reinterpret_cast<LPCWSTR>(u"※"), 1, &s);
    UCSDeleteDCU(ucs);
    ReleaseDC(nullptr, dc);
    return static_cast<int>(s.cy);
  }();
  EXPECT_EQ(2 * row, size.cy);
  // The first row begins with the mark, the clause's text without its own mark, and a space. The
  // second row leaves that width blank, and being the longer one it decides the total width.
  const int indent = Width(u"※") + Width(u"誤り") + Width(u" ");
  EXPECT_EQ(indent + Width(u"〔") + Width(u"二行目はずっと長いコメント") + Width(u"〕"), size.cx)
      << "the second line starts where the first did";

  // No comment text: nothing.
  Compose(u"誤り", {0, 2}, u"", {0, 0});
  EXPECT_EQ(0, Measure().cy);
  // A clause whose offset is not below the last entry's has none.
  Compose(u"誤り※正しい", {0, 3, 6}, u"短い", {0, 2, 0});
  // The last entry is 0 and the first clause also starts at 0, so no clause starts below the end
  // and nothing is measured.
  EXPECT_EQ(0, Measure().cy);
}

TEST_F(CommentWindowTest, TheCaptionButtonsActOnlyWhereTheyWereReleased) {
  HWND window = Open();
  ASSERT_NE(nullptr, window);
  RECT client{};
  GetClientRect(window, &client);
  // The pin is in the left end of the caption and the close button in the right end. Both points
  // are the middle of a square as wide as the caption is high.
  const POINT pin = At(kCommentCaption / 2, kCommentCaption / 2);
  const POINT close = At(client.right - kCommentCaption / 2, kCommentCaption / 2);
  const POINT body = At(client.right / 2, client.bottom - 5);

  // Pressed on the pin, released elsewhere: nothing.
  Press(pin);
  EXPECT_EQ(kCommentButtonPin, GetWindowLongA(window, kCommentLongPressed));
  // Leaving the button clears the pressed mark, so the release that follows finds nothing to act
  // on.
  Move(body);
  EXPECT_EQ(0, GetWindowLongA(window, kCommentLongPressed));
  Release(body);
  EXPECT_EQ(0, CommentState.bFixed);
  // Released on it: pinned.
  Press(pin);
  Release(pin);
  EXPECT_EQ(1, CommentState.bFixed);
  // Close pressed and released elsewhere keeps the window; on it, it goes.
  Press(close);
  // No move comes in between this time, so the release itself has to compare its place with the
  // pressed button.
  Release(body);
  EXPECT_TRUE(IsWindow(window));
  Press(close);
  // This destroys the window and clears the handle in the block. The mouse helpers use that
  // handle, so none may follow.
  Release(close);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(nullptr, block_->hWndComment);
}

TEST_F(CommentWindowTest, TheTitleMovesAndTheFrameSizesNeverBelowTheMinimum) {
  HWND window = Open();
  ASSERT_NE(nullptr, window);
  const POINT start = Corner();
  const SIZE size = Size();
  // Ten pixels past the pin's square the caption is plain title, where a press starts a move and
  // not a button.
  Press(At(kCommentCaption + 10, 5));
  EXPECT_EQ(kCommentDragMove, GetWindowLongA(window, kCommentLongDrag));
  // From the pressed point this is 30 to the right and 20 down, which is how far the corner has to
  // travel.
  Move(At(kCommentCaption + 40, 25));
  Release(At(kCommentCaption + 40, 25));
  EXPECT_EQ(start.x + 30, Corner().x);
  EXPECT_EQ(start.y + 20, Corner().y);
  EXPECT_EQ(0, GetWindowLongA(window, kCommentLongDrag));

  // The frame's codes, corners 17 pixels along each side.
  RECT r{};
  GetWindowRect(window, &r);
  // Codes 1 to 4 are left, top, right and bottom, and 5 to 8 the corners clockwise from the top
  // left. Inside the frame and outside the window give 0. The right and bottom of a rectangle lie
  // just past its last pixel, hence the - 1.
  const struct {
    POINT at;
    int code;
  } frames[] = {
      {{r.left, r.top + 30}, 1},   {{r.left + 40, r.top}, 2},       {{r.right - 1, r.top + 30}, 3},
      {{r.left + 40, r.bottom - 1}, 4}, {{r.left, r.top + 5}, 5},   {{r.right - 1, r.top + 5}, 6},
      {{r.right - 1, r.bottom - 5}, 7}, {{r.left + 5, r.bottom - 1}, 8}, {{r.left + 40, r.top + 40}, 0},
      {{r.right + 5, r.top + 30}, 0},
  };
  for (const auto& f : frames) EXPECT_EQ(f.code, GetCommentFrameHit(window, f.at, 17, 17)) << f.at.x << "," << f.at.y;

  // Dragging the right edge far to the left stops at the minimum width.
  Press(POINT{r.right - 1, r.top + 30});
  // The drag value is kCommentDragSize plus the frame code, here 3 for the right side.
  EXPECT_EQ(kCommentDragSize + 3, GetWindowLongA(window, kCommentLongDrag));
  // This lies 200 pixels left of the window's own left side, so without the minimum the width
  // would become negative.
  Move(POINT{r.left - 200, r.top + 30});
  Release(POINT{r.left - 200, r.top + 30});
  EXPECT_EQ(2 * (GetSystemMetrics(SM_CXBORDER) + htWin1) + 55, Size().cx);
  EXPECT_EQ(size.cy, Size().cy);
  EXPECT_EQ(r.left, Corner().x);
}

TEST_F(CommentWindowTest, OnlyAnUnpinnedWindowFollowsTheApplication) {
  HWND window = Open();
  ASSERT_NE(nullptr, window);
  Pump();
  MoveWindow(app_, 80, 90, 200, 100, TRUE);
  // The timer message is sent by hand, so the test need not wait for it. Pump then delivers
  // anything the handler posted.
  SendMessageA(window, WM_TIMER, 5, 0);
  Pump();
  // The window hangs on the application's lower left corner. At (80, 90) and 100 high, that is 80
  // and 190.
  EXPECT_EQ(80, Corner().x);
  EXPECT_EQ(190, Corner().y);

  CommentState.bFixed = 1;
  // The application's lower left corner is now at (120, 230), and a pinned window must ignore it.
  MoveWindow(app_, 120, 130, 200, 100, TRUE);
  SendMessageA(window, WM_TIMER, 5, 0);
  Pump();
  EXPECT_EQ(80, Corner().x) << "pinned";
  EXPECT_EQ(190, Corner().y);

  // The move message carries the left whole: a monitor left of the primary
  // one has negative coordinates.
  SetWindowLongA(window, kCommentLongFollowTop, 40);
  // Widening to LONG_PTR first keeps the sign, so -300 survives the unsigned message word.
  SendMessageA(window, kMsgCommentMove, static_cast<WPARAM>(static_cast<LONG_PTR>(-300)), MAKELPARAM(250, 80));
  EXPECT_EQ(-300, Corner().x);
  EXPECT_EQ(40, Corner().y);
  EXPECT_EQ(250, Size().cx);
  EXPECT_EQ(80, Size().cy);
}

TEST_F(CommentWindowTest, TheMenuPinsTheWindow) {
  HWND window = Open();
  ASSERT_NE(nullptr, window);
  SetCursorPos(100, 100);
  // A right press also arrives inside WM_SETCURSOR, and the menu is checked after Pump has
  // delivered what was posted.
  SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_RBUTTONDOWN));
  Pump();
  ASSERT_EQ(1, g_commentMenu.count);
  EXPECT_EQ(CommentMenuTbl, g_commentMenu.table);
  EXPECT_EQ(104, g_commentMenu.anchor.left) << "4 pixels right of the cursor";
  EXPECT_EQ(0, CommentMenuTbl[0].fChecked);
  CommentState.bChanged = 0;
  // The menu entry's own function turns the pin state from 0 to 1 without a menu being open.
  SelMenu_CommFixPos(block_);
  EXPECT_EQ(1, CommentState.bFixed);
  // The check mark is taken from the pin state when the menu opens, so the menu has to be opened
  // again before the table shows it.
  SendMessageA(window, kMsgCommentMenu, 0, 0);
  EXPECT_EQ(1, CommentMenuTbl[0].fChecked);
  EXPECT_EQ(-2, CommentMenuTbl[1].nFunc);
}

}  // namespace
