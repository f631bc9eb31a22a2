// The radical window over a fixture of radical flags on the off-screen
// window layer (no radical module: the cells hold no glyph): how the
// groups fill the grid, the engine's cursor keys and tabs, choosing a
// radical, the first-use tip, and where the window goes and how it is
// dragged, resized and maximised.
#include "ui/ui_busyu_wnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/builtin_module.h"
#include "platform/cm_dlopen.h"
#include "platform/core/dual_string.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/shape_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "support/ui_window_fixture.h"
#include "support/offscreen_canvas.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_layout_panel.h"

namespace {

// A stand-in of the outside radical module: a filled square in the text
// colour for every radical; radical n is named "部首n" with n % 20 strokes.
int StandInDraw(HDC dc, int x, int y, int, int size) {
  const RECT r{x, y, x + size, y + size};
  HBRUSH brush = CreateSolidBrush(GetTextColor(dc));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  return 1;
}
int StandInInfo(int radical, BushuInfo* info) {
  std::snprintf(info->szName, sizeof info->szName, "\x95\x94\x8E\xF1%d", radical);  // 部首n
  // Radical 11 gets 11 strokes, and that is the 11 in front of 画 in the name text the module tests
  // expect.
  info->nStroke = radical % 20;
  return 1;
}
int StandInCount() { return 0; }
// Plays the part of the module's export lookup. The two info names share one function and so do
// the two count names, and a name it does not know gives null.
FARPROC StandInLookup(const char* name) {
  const std::string n(name);
  if (n == "DrawBushu") return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&StandInDraw));
  if (n == "GetBushuInfo" || n == "GetBushuYomiInfo") {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&StandInInfo));
  }
  if (n == "GetBushuIDCount" || n == "GetBushuYomiCount") {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&StandInCount));
  }
  return nullptr;
}

// Owns what the tests share: data_, one flag byte per radical, and the window built over it. A
// test sets its flags first and then calls Make, which hands the bytes to the window. cand_ is the
// window's owner, and choices of a radical arrive as messages on ui_.
class BusyuWindowTest : public quibtest::CandidateSideTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CandidateSideTest::SetUp());
    // With -1 in both slots the window opens at its default size. A resize by dragging writes its
    // result here, so each test starts from the unset state.
    StoredSize()->Size[0] = StoredSize()->Size[1] = -1;
    // Puts the handle of ui_ in the owner's extra window bytes at offset 8. PostedChoice looks for
    // the choice messages on that same window.
    SetWindowLongA(cand_, 8, reinterpret_cast<LONG_PTR>(ui_));
    data_.assign(kBusyuDataLength, 0);
  }
  void TearDown() override {
    // The window was created under cand_ and reads data_, so it goes before the base class takes
    // its part down.
    window_.reset();
    CandidateSideTest::TearDown();
  }
  // Builds a new window and drops the one from an earlier call. The reference is good only until
  // the next Make or window_.reset(). Flags belong in data_ before this call, because SetBusyuInfo
  // is its last step.
  CBusyuWnd& Make() {
    window_ = std::make_unique<CBusyuWnd>();
    window_->Init();
    window_->Create(nullptr, cand_, "QUIB20BusyuWnd", 0x88800000, nullptr, 0, 0);
    EXPECT_TRUE(window_->IsWindow());
    // The qualified name calls the CUIWnd version whatever CBusyuWnd defines. The position does
    // not last, since SetBusyuInfo places the window beside its owner: a test below finds the left
    // edge at 300, not 400.
    window_->CUIWnd::MoveWindow(400, 100, 220, 250, FALSE);
    window_->SetBusyuInfo(data_.data(), kBusyuDataLength, 0);
    return *window_;
  }
  // Sizes the window until the list holds this many columns and rows (the
  // scroll bar, when the rows overflow, takes some of the width).
  void Grid(int columns, int rows) {
    // Looks for a height with the right number of rows at a trial width of 300, then tries widths
    // at that height. The row count is checked again with the columns because the width may change
    // it. If no width fits, the search goes on with the next height.
    for (int h = 60; h < 700; h += 2) {
      window_->CUIWnd::MoveWindow(400, 100, 300, h, FALSE);
      window_->updateBusyuLayout();
      if (window_->GetVisibleRows() != rows) continue;
      for (int w = 120; w < 600; ++w) {
        window_->CUIWnd::MoveWindow(400, 100, w, h, FALSE);
        window_->updateBusyuLayout();
        if (window_->GetColumns() == columns && window_->GetVisibleRows() == rows) return;
      }
    }
    ADD_FAILURE() << "no size gives " << columns << " x " << rows;
  }
  // Lays the list out and then paints it on a throwaway canvas. The key tests call it between key
  // presses, so that each key acts on a list drawn in its present state.
  void Draw() {
    quibtest::Canvas canvas(700, 700);
    window_->updateBusyuLayout();
    window_->drawBusyuListArea(canvas.dc);
  }
  void Flag(int from, int to, BYTE flag) {
    // Both ends are included, so 10 to 17 marks eight radicals. The flag is ORed in, so a radical
    // can be on several tabs.
    for (int n = from; n <= to; ++n) data_[static_cast<size_t>(n)] |= flag;
  }
  RECT Rect() {
    RECT r{};
    window_->GetWindowRect(&r);
    return r;
  }
  // Takes one choice message off the queue of ui_, oldest first. The value has the radical in its
  // low word and the second argument of SetCurrent in its high word: radical 11 with 1 gives 65536
  // + 11 = 65547. Without a message, *value keeps what it had.
  bool PostedChoice(WPARAM* value) {
    MSG msg{};
    if (!PeekMessageA(&msg, ui_, kBusyuMsgChosen, kBusyuMsgChosen, PM_REMOVE)) return false;
    *value = msg.wParam;
    return true;
  }
  void Press(POINT at) {
    // WM_SETCURSOR carries the hit code and the mouse message but no position, so the pointer has
    // to be in place before it is sent.
    SetCursorPos(at.x, at.y);
    SendMessageA(window_->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_->m_hWnd),
                 MAKELPARAM(1, WM_LBUTTONDOWN));
  }
  void Drag(POINT to) {
    SetCursorPos(to.x, to.y);
    // Both arguments are 0, so the handler can only take the position from the pointer set just
    // above. Release works the same way.
    window_->OnMouseMove(0, 0);
  }
  void Release(POINT at) {
    SetCursorPos(at.x, at.y);
    window_->OnLButtonUp(0, 0);
  }
  // The screen shows the drag outline of that rectangle and nothing else.
  static bool OutlineAt(const RECT& r) {
    const RECT outline = quibtest::DragOutline();
    return EqualRect(&outline, &r);
  }

  std::vector<BYTE> data_;
  std::unique_ptr<CBusyuWnd> window_;
};

TEST_F(BusyuWindowTest, EachGroupStartsARowAndFillsItsColumns) {
  Flag(10, 17, 1);  // eight radicals of the group 8-40 on the top tab
  Flag(50, 51, 1);  // two of the group 41-105
  Flag(60, 60, 2);  // one on the bottom tab only
  CBusyuWnd& w = Make();
  // The first argument is the tab and the second the group. Flag 1 puts a radical on tab 0 and
  // flag 2 on tab 1, so radical 60 counts only in the last of these checks.
  EXPECT_EQ(8, w.GetCount(0, 1));
  EXPECT_EQ(2, w.GetCount(0, 2));
  EXPECT_EQ(1, w.GetCount(1, 2));
  // Four rows fit but only three are filled: GetVisibleRows tells the room in the list,
  // GetRowCount the rows in use.
  Grid(5, 4);
  EXPECT_EQ(3, w.GetRowCount());
  EXPECT_EQ((std::vector<SHORT>{10, 15, 50}), w.GetRowStarts()) << "5 and 3, then the next group on row 3";
  const RECT list = w.ListRect();
  // Cells are 4 pixels further apart than their size, so a cell of 16 gives a pitch of 20. The
  // point of column 2 in row 1 is then 41 across and 21 down, and the radical there is 15 + 2 =
  // 17.
  const int pitch = w.GetCellSize() + 4;
  EXPECT_EQ(17, w.getBusyuNoFromPt(POINT{list.left + 2 * pitch + 1, list.top + pitch + 1}, 0));
  EXPECT_EQ(-1, w.getBusyuNoFromPt(POINT{list.left + 3 * pitch + 1, list.top + pitch + 1}, 0)) << "past the group";
  EXPECT_EQ(5, w.getCountInLine(0));
  EXPECT_EQ(3, w.getCountInLine(1));
}

TEST_F(BusyuWindowTest, TheCursorKeysWalkTheRowsAndScrollAtTheEdges) {
  Flag(10, 17, 1);
  Flag(50, 51, 1);
  CBusyuWnd& w = Make();
  // The rows start at 10, 15 and 50 as in the test before, but only two of the three are in view,
  // so reaching 50 needs a scroll.
  Grid(5, 2);
  w.SetCurrent(14, 1, 0);  // the last of row 0
  Draw();
  WPARAM posted = 0;
  // Code 4 goes right, 3 goes left and 5 goes to the next tab.
  w.BusyuCursorKey(4);
  EXPECT_EQ(15, w.GetCurrentRadical()) << "right on a row's last radical: the next row's first";
  // The first message found is for 15 and not 14, so SetCurrent with 0 as its last argument posted
  // nothing.
  ASSERT_TRUE(PostedChoice(&posted));
  EXPECT_EQ((1u << 16) | 15u, posted);
  Draw();
  w.BusyuCursorKey(4);
  Draw();
  w.BusyuCursorKey(4);
  Draw();
  EXPECT_EQ(17, w.GetCurrentRadical());
  w.BusyuCursorKey(4);
  EXPECT_EQ(50, w.GetCurrentRadical()) << "on the last visible row it scrolls";
  // Row 2 came into view by moving the top row from 0 to 1, so rows 1 and 2 are now visible.
  EXPECT_EQ(1, w.GetTopRow());
  // Back: left through row 1, then off the top row scrolls up.
  for (int i = 0; i < 4; ++i) {
    // The four steps go 50, 17, 16, 15, 14. Radical 15 is the first cell of the top row by then,
    // so only the last step scrolls.
    Draw();
    w.BusyuCursorKey(3);
  }
  EXPECT_EQ(14, w.GetCurrentRadical()) << "left on the top row's first cell: up a row, its last radical";
  EXPECT_EQ(0, w.GetTopRow());
  // From 14 down to 10 all steps stay within row 0.
  for (int i = 0; i < 4; ++i) {
    Draw();
    w.BusyuCursorKey(3);
  }
  EXPECT_EQ(10, w.GetCurrentRadical());
  Draw();
  // Empties the queue of the messages from the moves above, so that the check after the next key
  // sees only what that key posts.
  while (PostedChoice(&posted)) {
  }
  w.BusyuCursorKey(3);
  EXPECT_EQ(10, w.GetCurrentRadical()) << "nothing above row 0";
  EXPECT_FALSE(PostedChoice(&posted));
  w.BusyuCursorKey(9);
  EXPECT_EQ(10, w.GetCurrentRadical()) << "not a direction";
}

TEST_F(BusyuWindowTest, TabsWrapAndATabWithoutRadicalsSaysSo) {
  Flag(10, 12, 1);
  CBusyuWnd& w = Make();
  w.SetCurrentTab(4);
  w.BusyuCursorKey(5);
  EXPECT_EQ(0, w.GetCurrentTab()) << "from the fifth tab to the first";
  w.updateBusyuLayout();
  w.updateBusyuNameArea();
  EXPECT_EQ(std::u16string(u"部首を選んでください。"), w.GetNameText());
  // None of the flagged radicals has the bit of tab 3, so the layout comes out with no rows.
  w.SetCurrentTab(3);
  w.updateBusyuLayout();
  w.updateBusyuNameArea();
  EXPECT_EQ(0, w.GetRowCount());
  EXPECT_EQ(std::u16string(u"該当する部首がありません。"), w.GetNameText());
  w.BusyuCursorKey(4);
  EXPECT_EQ(0, w.GetCurrentRadical()) << "no radical to move to";
}

TEST_F(BusyuWindowTest, ChoosingTheCurrentRadicalAgainPostsNothing) {
  Flag(10, 12, 1);
  CBusyuWnd& w = Make();
  WPARAM posted = 0;
  w.SetCurrent(11, 1, 1);
  ASSERT_TRUE(PostedChoice(&posted));
  EXPECT_EQ((1u << 16) | 11u, posted);
  w.SetCurrent(11, 1, 1);
  EXPECT_FALSE(PostedChoice(&posted));
  w.SetCurrent(11, 2, 1);
  EXPECT_TRUE(PostedChoice(&posted)) << "another tab";
}

TEST_F(BusyuWindowTest, TheFirstUseTipOpensOncePerData) {
  Flag(10, 12, 1);
  CBusyuWnd& w = Make();
  w.ShowWindow(SW_SHOWNOACTIVATE);
  EXPECT_TRUE(w.HasFirstUseTip());
  EXPECT_EQ(255, data_[0]) << "marked as shown";
  // Destroys the window but not data_. The mark in byte 0 therefore reaches the second window, and
  // w is not to be used from here on.
  window_.reset();
  CBusyuWnd& again = Make();
  again.ShowWindow(SW_SHOWNOACTIVATE);
  EXPECT_FALSE(again.HasFirstUseTip());
}

TEST_F(BusyuWindowTest, TheWindowOpensBesideItsOwnerWithTheStoredOrDefaultSize) {
  Flag(10, 12, 1);
  CBusyuWnd& w = Make();
  EXPECT_EQ(300, Rect().left) << "the owner in the left half: on its right";
  EXPECT_EQ(100, Rect().top) << "at the owner's top";
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_TRUE(w.getWindowContentsMargin(&l, &t, &r, &b));
  // The default is 220 by 250, raised where the margins plus a content area of 200 by 150 need
  // more. Margins of 12 in all give 212, so 220 stays; margins of 30 would give 230.
  EXPECT_EQ(std::max(220, l + r + 200), Rect().right - Rect().left);
  EXPECT_EQ(std::max(250, t + b + 150), Rect().bottom - Rect().top);
  StoredSize()->Size[0] = 150;
  StoredSize()->Size[1] = 300;
  // Handing over the data again makes the window read the stored size and the owner's place
  // afresh, which is how the cases below are set up without a new window.
  w.SetBusyuInfo(data_.data(), kBusyuDataLength, 0);
  EXPECT_EQ(std::max(200, l + r + 200), Rect().right - Rect().left) << "a stored width of 150 is raised";
  EXPECT_GE(Rect().right - Rect().left, 200);
  // An owner in the right half opens it on its left.
  MoveWindow(cand_, 700, 100, 200, 150, FALSE);
  StoredSize()->Size[0] = StoredSize()->Size[1] = -1;
  w.SetBusyuInfo(data_.data(), kBusyuDataLength, 0);
  EXPECT_EQ(700, Rect().right);
}

TEST_F(BusyuWindowTest, WithRoomOnNeitherSideTheOwnerMoves) {
  Flag(10, 12, 1);
  CBusyuWnd& w = Make();
  w.ShowWindow(SW_SHOWNOACTIVATE);
  // The owner covers 150 to 874 of a work area 1024 wide. The window is at least 200 wide, so it
  // fits on neither side.
  MoveWindow(cand_, 150, 100, 724, 150, FALSE);  // 150 pixels either side
  w.SetBusyuInfo(data_.data(), kBusyuDataLength, 0);
  const int width = Rect().right - Rect().left;
  RECT owner{};
  GetWindowRect(cand_, &owner);
  // With a window 220 wide, its left edge is at 804 and the owner, still 724 wide, now covers 80
  // to 804.
  EXPECT_EQ(1024 - width, Rect().left) << "at the work area's right edge";
  EXPECT_EQ(Rect().left, owner.right) << "the owner moved to leave the window its strip";
  EXPECT_EQ(724, owner.right - owner.left);
}

TEST_F(BusyuWindowTest, ACaptionDragIgnoresTwoPixelsAndAResizeFromTheLeftKeepsTheRightEdge) {
  Flag(10, 12, 1);
  CBusyuWnd& w = Make();
  w.ShowWindow(SW_SHOWNOACTIVATE);
  RECT caption{};
  w.GetRootPanel()->GetSpecificPanel(kUIAny, kUIAny, 15)->GetRect(&caption);
  POINT grab{caption.left + 5, (caption.top + caption.bottom) / 2};
  // The panel's rectangle is in client coordinates, while Press and Drag take screen points.
  w.ClientToScreen(&grab);
  Press(grab);
  ASSERT_EQ(101, w.GetPressArea());
  Drag(POINT{grab.x + 10, grab.y + 10});
  const RECT moved = w.m_rcDrag;
  EXPECT_TRUE(OutlineAt(moved)) << "the frame drawn at the press is gone";
  // The distance is measured from the press and not from the last move. This point is 2 and 1
  // pixels from the grab, so the frame stays where the 10 pixel move put it.
  Drag(POINT{grab.x + 2, grab.y + 1});
  EXPECT_EQ(moved.left, w.m_rcDrag.left) << "within two pixels of the press: the frame stays";
  Release(POINT{grab.x + 10, grab.y + 10});
  EXPECT_TRUE(quibwin::testing::DragBands().empty()) << "the release takes the outline away";
  // The window itself takes the place of the frame once the button is up.
  EXPECT_EQ(moved.left, Rect().left);

  const RECT before = Rect();
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_TRUE(w.getWindowContentsMargin(&l, &t, &r, &b));
  Press(POINT{before.left + 1, (before.top + before.bottom) / 2});
  ASSERT_NE(32512, w.GetCursorID()) << "the left border";
  Drag(POINT{before.left + 6, (before.top + before.bottom) / 2});
  EXPECT_TRUE(OutlineAt(w.m_rcDrag)) << "the frame drawn at the press is gone";
  // Following the pointer would leave a width of about 5. The left edge stops instead where the
  // contents are still 200 wide.
  Drag(POINT{before.right - 5, (before.top + before.bottom) / 2});
  Release(POINT{before.right - 5, (before.top + before.bottom) / 2});
  EXPECT_TRUE(quibwin::testing::DragBands().empty()) << "the release takes the outline away";
  EXPECT_EQ(before.right, Rect().right) << "the right edge stays";
  EXPECT_EQ(l + r + 200, Rect().right - Rect().left) << "no narrower than 200";
  EXPECT_EQ(Rect().right - Rect().left, StoredSize()->Size[0]) << "the size is kept for the next opening";
}

TEST_F(BusyuWindowTest, MaximisingDoublesTheCellsAtTheSameWindowSize) {
  Flag(10, 12, 1);
  CBusyuWnd& w = Make();
  w.ShowWindow(SW_SHOWNOACTIVATE);
  const RECT before = Rect();
  // The pitch goes from 16 + 4 = 20 to 32 + 4 = 36 in a window of the same size, so fewer cells
  // fit.
  EXPECT_EQ(16, w.GetCellSize());
  EXPECT_EQ(1, w.MaximizeWindow(1));
  EXPECT_EQ(32, w.GetCellSize());
  EXPECT_TRUE(w.IsWindowVisible()) << "shown again";
  EXPECT_EQ(before.right - before.left, Rect().right - Rect().left);
  EXPECT_EQ(before.bottom - before.top, Rect().bottom - Rect().top);
  w.MaximizeWindow(0);
  EXPECT_EQ(16, w.GetCellSize());
}

TEST_F(BusyuWindowTest, AnAlreadyLoadedRadicalModuleDrawsTheCellsAndNamesTheRadical) {
  Flag(10, 12, 1);
  {
    // The reference stays inside this block because the second Make below destroys the window it
    // refers to.
    CBusyuWnd& w = Make();
    w.SetCurrent(11, 1, 0);
    w.updateBusyuLayout();
    w.updateBusyuNameArea();
    EXPECT_EQ(std::u16string(u"部首を選んでください。"), w.GetNameText()) << "no module: the fixed text";
  }
  // The module is bound only when it is loaded already: here as one of the
  // library's own modules, beside the system's.
  const auto* system = reinterpret_cast<const BuiltinModule*>(GetModuleHandle("user32.dll"));
  ASSERT_NE(nullptr, system);
  // The table is replaced as a whole, so the two system entries are listed again in front of the
  // added one.
  const BuiltinModule modules[] = {system[0], system[1], {"QUIB20TE.DLL", StandInLookup}};
  SetBuiltinModules(modules, 3);
  CBusyuWnd& w = Make();
  EXPECT_EQ(1, w.setupTELib());
  w.SetCurrent(11, 1, 0);
  w.updateBusyuLayout();
  w.updateBusyuNameArea();
  EXPECT_EQ(std::u16string(u"11画：部首11"), w.GetNameText());
  quibtest::Canvas canvas(700, 700);
  w.drawBusyuListArea(canvas.dc);
  const RECT list = w.ListRect();
  const int pitch = w.GetCellSize() + 4;
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  EXPECT_NE(window, canvas.At(list.left + pitch / 2, list.top + pitch / 2)) << "radical 10's square";
  EXPECT_NE(window, canvas.At(list.left + pitch + pitch / 2, list.top + pitch / 2)) << "radical 11's square";
  // One pixel in from the corner shows the cell's background beside the square, so this compares
  // the backgrounds of radicals 10 and 11.
  EXPECT_NE(canvas.At(list.left + 1, list.top + 1), canvas.At(list.left + pitch + 1, list.top + 1))
      << "the current radical on its own background";
  EXPECT_EQ(window, canvas.At(list.left + 3 * pitch + pitch / 2, list.top + pitch / 2)) << "no fourth radical";
  // The window goes first, while the module whose functions it was given is still in the table.
  // Then the table of two is put back for later tests.
  window_.reset();
  SetBuiltinModules(system, 2);
}

// A mouse move brings the tip of what is under the pointer: a radical
// cell's (its number after the first cell's, with the radical's name), the
// maximise button's (to maximise, or back once maximised), the tabs' in the
// fixed-position tip; a cell the outside module cannot name has none.
TEST_F(BusyuWindowTest, MouseMovesShowTheTipOfWhatIsUnderThePointer) {
  Flag(10, 12, 1);
  const auto* system = reinterpret_cast<const BuiltinModule*>(GetModuleHandle("user32.dll"));
  ASSERT_NE(nullptr, system);
  const BuiltinModule modules[] = {system[0], system[1], {"QUIB20TE.DLL", StandInLookup}};
  data_[0] = 255;  // the first-use tip was shown for this data
  CBusyuWnd& w = Make();
  w.ShowWindow(SW_SHOWNOACTIVATE);  // a tip opens only over a window the pointer is on
  auto move = [&](POINT screen) {
    SetCursorPos(screen.x, screen.y);
    SendMessageA(w.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(w.m_hWnd), MAKELPARAM(1, WM_MOUSEMOVE));
  };
  // A screen point of the window over the area of that code.
  auto pointOf = [&](int area) {
    // Goes through the window row by row, so the point found is the topmost one of that area, and
    // the leftmost in its row.
    const RECT r = Rect();
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        if (w.getMousePosFromPt(POINT{x, y}) == area) return POINT{x, y};
      }
    }
    ADD_FAILURE() << "no point of area " << area;
    return POINT{r.left, r.top};
  };
  w.updateBusyuLayout();
  const RECT list = w.ListRect();
  const int pitch = w.GetCellSize() + 4;
  POINT cell{list.left + pitch + pitch / 2, list.top + pitch / 2};  // radical 11
  ClientToScreen(w.m_hWnd, &cell);
  move(cell);
  EXPECT_EQ(-1, w.ToolTipFunction()) << "no module to name the radical: no tip";

  SetBuiltinModules(modules, 3);
  ASSERT_EQ(1, w.setupTELib());
  move(cell);
  EXPECT_EQ(1011, w.ToolTipFunction());
  // The tip text is narrow, so the expected wide text is converted before the two are compared.
  EXPECT_EQ(CDualString(u"11画：部首11").GetStringA(), std::string(w.ToolTipText()));

  const int kMaximizeArea = 102, kTabArea = 104;
  move(pointOf(kMaximizeArea));
  EXPECT_EQ(258, w.ToolTipFunction()) << "to maximise";
  w.MaximizeWindow(1);
  // The button is looked up again because the layout may have changed with the larger cells.
  move(pointOf(kMaximizeArea));
  EXPECT_EQ(267, w.ToolTipFunction()) << "back from maximised";

  move(pointOf(kTabArea));
  // The tabs' tip is read through its own function, since it is not the tip that the cells and the
  // button use.
  EXPECT_EQ(266, w.FixedTipFunction());
  window_.reset();
  SetBuiltinModules(system, 2);
}

}  // namespace
