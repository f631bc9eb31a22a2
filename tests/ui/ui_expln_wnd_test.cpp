// The explanation window off screen: its opening size per direction, the
// sections and styles made from the engine's explanation, the scroll bar
// shown only while the lines do not fit, scrolling by lines, the height
// snapped to the contents, the copied text and closing.
#include "ui/ui_expln_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ce/explain_view.h"
#include "platform/core/clipboard.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_scroll_bar.h"

namespace {

// Only the pointer type changes and no text is copied, so the result lives no longer than the
// argument.
const WCHAR* W(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }

// Each test gets its own shared block, because the window reads and saves its sizes there. Without
// the swap a size saved by one test would decide how the next one opens.
class ExplnWindowTest : public quibtest::HostedTest {
 protected:
  // The shared block is replaced before any window exists, so each window opened later finds the
  // test's sizes.
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    const RECT area{0, 0, 1024, 768};
    quibwin::testing::SetMonitors(&area, &area, 1);
    common_.assign(sizeof(tag_Shared_CommonData), 0);
    keptCommon_ = lpShared_Common;
    lpShared_Common = reinterpret_cast<tag_Shared_CommonData*>(common_.data());
    // -1 in all four fields is the state that counts as never saved: Open(0) then gives 350 x 250
    // and Open(1) gives 250 x 350.
    Sizes()->HorzSize[0] = Sizes()->HorzSize[1] = Sizes()->VertSize[0] = Sizes()->VertSize[1] = -1;
    ASSERT_EQ(1, UIInit());
    // This window is passed to Create as parent and receives what the explanation window posts,
    // which Posted then reads.
    ui_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, ui_);
  }
  // SetUp is undone in reverse: the tested window goes before ui_, and the shared pointer is put
  // back last, so both windows are destroyed while it still points to live memory. It has to be
  // put back, since common_ is freed with the fixture.
  void TearDown() override {
    window_.reset();
    DestroyWindow(ui_);
    UIDeInit();
    quibwin::testing::SetMonitors(nullptr, nullptr, 0);
    lpShared_Common = keptCommon_;
  }
  // The address is worked out on each call from the current shared block, so call it only after
  // SetUp has swapped that block.
  static tag_WindowSizeState* Sizes() {
    return reinterpret_cast<tag_WindowSizeState*>(prof_setting::CommonBytes() + prof_setting::kExplainStatus);
  }
  // Opening again replaces window_, which destroys the previous window; a reference from an
  // earlier call must not be used after that. The check is an EXPECT because ASSERT needs a
  // function returning void.
  CUIExplnWnd& Open(int vertical) {
    window_ = std::make_unique<CUIExplnWnd>();
    EXPECT_EQ(1, window_->Create(nullptr, ui_, ui_, WS_POPUP, vertical));
    return *window_;
  }
  static SIZE SizeOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
  // A view of lines (kind, text); emphasised units marked by '*' in marks.
  static void Fill(CExplainView& view, const std::vector<std::pair<DWORD, std::u16string>>& lines) {
    for (const auto& line : lines) {
      std::vector<WORD> attributes(line.second.size(), 0);
      view.Add(W(line.second.c_str()), attributes.data(), static_cast<int>(line.second.size()), line.first, 0);
    }
  }
  // Takes only the given message out of ui_'s queue and leaves others there. The count starts
  // afresh each time, and with several matches the out parameters keep the values of the last one.
  int Posted(UINT message, WPARAM* wParam = nullptr, LPARAM* lParam = nullptr) {
    MSG msg;
    int n = 0;
    while (PeekMessageA(&msg, ui_, message, message, PM_REMOVE)) {
      ++n;
      if (wParam) *wParam = msg.wParam;
      if (lParam) *lParam = msg.lParam;
    }
    return n;
  }

  HWND ui_ = nullptr;
  std::unique_ptr<CUIExplnWnd> window_;
  std::vector<char> common_;
  tag_Shared_CommonData* keptCommon_ = nullptr;
};

TEST_F(ExplnWindowTest, NeverSavedSizesOpenAtTheirDefaults) {
  EXPECT_EQ(350, SizeOf(Open(0).m_hWnd).cx);
  EXPECT_EQ(250, SizeOf(window_->m_hWnd).cy);
  EXPECT_EQ(250, SizeOf(Open(1).m_hWnd).cx);
  EXPECT_EQ(350, SizeOf(window_->m_hWnd).cy);
  // A saved size opens as it was; the window keeps its size per direction.
  Sizes()->HorzSize[0] = 420;
  Sizes()->HorzSize[1] = 300;
  EXPECT_EQ(420, SizeOf(Open(0).m_hWnd).cx);
  EXPECT_EQ(300, SizeOf(window_->m_hWnd).cy);
  // Resizing writes straight into the saved pair, index 0 the width and index 1 the height.
  window_->MoveWindow(0, 0, 400, 280, 1);
  EXPECT_EQ(400, Sizes()->HorzSize[0]);
  EXPECT_EQ(280, Sizes()->HorzSize[1]);
  // SetUp stored -1 here, so 250 also shows that the earlier Open(1) saved its opening size.
  EXPECT_EQ(250, Sizes()->VertSize[0]) << "the vertical window's own size stays";
}

TEST_F(ExplnWindowTest, HeadingsSeparatorsAndBodiesTakeTheirStyles) {
  CUIExplnWnd& window = Open(0);
  CExplainView view;
  Fill(view, {{2, u"見出し"}, {1, u"-"}, {0, u"本文"}, {2, u"次の見出し"}, {3, u"字下げ"}, {4, u"さらに"}});
  ASSERT_EQ(1, window.SetDataFromExplainView(&view));
  CUIExplnBlock& block = window.Block();
  ASSERT_EQ(6, block.GetSectionCount());
  // In order of the lines: kind 2 gives 5 at the top and 1 further down, kinds 1 and 0 both give
  // 4, kind 3 gives 2 and kind 4 gives 3. A separator and a body therefore share a style number,
  // and only the section's class tells them apart.
  const DWORD styles[] = {5, 4, 4, 1, 2, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(styles[i], block.GetSection(i)->GetLineAttr()) << i;
  EXPECT_NE(nullptr, dynamic_cast<CUIExplnSeparator*>(block.GetSection(1)));
  // The first heading: bold on a gradient without a rule; a later one has
  // the rule.
  tagUIEXPLN_LINEATTR first{}, later{};
  ASSERT_TRUE(block.GetSection(0)->GetAttribute(&first));
  ASSERT_TRUE(block.GetSection(3)->GetAttribute(&later));
  EXPECT_EQ(1, first.bBold);
  EXPECT_NE(-1, first.crBackStart);
  // -1 means that no colour is set, here for the rule's start colour.
  EXPECT_EQ(-1, first.crRuleStart);
  EXPECT_NE(-1, later.crRuleStart);
  EXPECT_EQ(0, window.SetDataFromExplainView(nullptr));
}

TEST_F(ExplnWindowTest, TheCopyPutsAnEmptyLineBeforeLaterHeadings) {
  CUIExplnWnd& window = Open(0);
  CExplainView view;
  Fill(view, {{2, u"見出し"}, {1, u"-"}, {0, u"本文"}, {2, u"次"}});
  window.SetDataFromExplainView(&view);
  ASSERT_EQ(1, window.CopyDataToClipboard());
  // The overload without arguments returns an array that the caller owns, hence the array form of
  // unique_ptr.
  std::unique_ptr<WCHAR[]> copied(GetClipboardData());
  ASSERT_NE(nullptr, copied);
  // The first empty line is the separator's own. The second is added before the later heading, and
  // the heading at the very top gets none.
  EXPECT_EQ(u"見出し\r\n\r\n本文\r\n\r\n次\r\n", std::u16string(reinterpret_cast<const char16_t*>(copied.get())));
}

TEST_F(ExplnWindowTest, TheScrollBarShowsOnlyWhileTheLinesDoNotFit) {
  CUIExplnWnd& window = Open(0);
  CExplainView many;
  std::vector<std::pair<DWORD, std::u16string>> lines;
  for (int i = 0; i < 40; ++i) lines.push_back({0, u"行" + std::u16string(1, static_cast<char16_t>(u'０' + i % 10))});
  Fill(many, lines);
  window.SetDataFromExplainView(&many);
  ASSERT_EQ(1, window.IsScrollBarVisible());
  CUIExplnBlock& block = window.Block();
  // The last start line depends on the font's height, so it is measured instead of being written
  // as a number.
  const int last = block.GetLastDispStartLine(GetDC(window.m_hWnd));
  ASSERT_GT(last, 0);

  // Line up at the top and line down at the bottom change nothing.
  window.OnScroll(SB_LINEUP, 0);
  EXPECT_EQ(0, block.GetDispStartLine());
  window.OnScroll(SB_LINEDOWN, 0);
  EXPECT_EQ(1, block.GetDispStartLine());
  // For thumb codes the second argument is the line to go to; for the line and page codes it is 0
  // here.
  window.OnScroll(SB_THUMBTRACK, static_cast<UINT>(last));
  EXPECT_EQ(last, block.GetDispStartLine());
  window.OnScroll(SB_LINEDOWN, 0);
  EXPECT_EQ(last, block.GetDispStartLine());
  window.OnScroll(SB_PAGEUP, 0);
  EXPECT_LT(block.GetDispStartLine(), last);

  // A short explanation fits: the bar goes and the start is line 0 again.
  window.OnScroll(SB_THUMBPOSITION, 3);
  // The start must differ from 0 at this point, or the reset checked below would prove nothing.
  ASSERT_EQ(3, block.GetDispStartLine());
  CExplainView few;
  Fill(few, {{2, u"見出し"}, {0, u"本文"}});
  window.SetDataFromExplainView(&few);
  EXPECT_EQ(0, window.IsScrollBarVisible());
  EXPECT_EQ(0, block.GetDispStartLine());
  EXPECT_EQ(0, window.OnScroll(SB_LINEDOWN, 0)) << "nothing scrolls without the bar";
}

TEST_F(ExplnWindowTest, AWindowTallerThanItsContentsSnapsToThem) {
  CUIExplnWnd& window = Open(0);
  CExplainView view;
  Fill(view, {{2, u"見出し"}, {0, u"本文"}});
  window.SetDataFromExplainView(&view);
  SIZE proposed{350, 600};
  // The return value says whether the size was changed: 600 is cut to the height of two lines and
  // gives 1, and the same height passed in again gives 0. The width stays as proposed.
  EXPECT_EQ(1, window.adjustWindowSize(&proposed));
  EXPECT_EQ(350, proposed.cx);
  EXPECT_LT(proposed.cy, 600);
  SIZE again = proposed;
  EXPECT_EQ(0, window.adjustWindowSize(&again)) << "already the contents' height";
  EXPECT_EQ(proposed.cy, again.cy);

  // Sized to the whole contents: the same height.
  window.ReSizeWindowMax();
  EXPECT_EQ(proposed.cy, SizeOf(window.m_hWnd).cy);
}

TEST_F(ExplnWindowTest, ClosingAsksTheEngineOnlyWithAFlag) {
  CUIExplnWnd& window = Open(0);
  EXPECT_EQ(0, window.Close(0));
  // Posted also empties the queue of this message, so the count after Close(1) covers that call
  // alone.
  EXPECT_EQ(0, Posted(kExplnMsgEscape));
  EXPECT_NE(0, window.Close(1));
  WPARAM escape = 0;
  LPARAM function = 0;
  EXPECT_EQ(1, Posted(kExplnMsgEscape, &escape, &function));
  EXPECT_EQ(0x820u, escape);
  EXPECT_EQ(225, function);
}

}  // namespace
