// The candidate panels on the off-screen layer: the grid and its minimum
// size, the item layout with and without a stroke column, hit tests and the
// notifications of the mouse.
#include "ui/ui_cand_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "tree_window.h"
#include "ui/ui_layout_wnd.h"
#include "ui/ui_text.h"

namespace {

// A null text stays null through the cast, which Fill relies on for rows without a stroke text.
const WCHAR* W(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }

// A null panel gives an empty rectangle, so Along reports a missing part as 0 wide.
RECT RectOf(CUIPanel* p) {
  RECT r{};
  if (p) p->GetRect(&r);
  return r;
}

// A layout window that keeps the codes of the panel notifications.
class CandNotifyWnd : public quibtest::TreeWindow<CUILayoutWnd> {
 public:
  void SetVertical(int vertical) override { m_bVertical = vertical; }
  int OnNotify(UINT, LPARAM lParam) override {
    codes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
    return 1;
  }
  std::vector<UINT> codes;
};

class CandPanels : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    sheet_.InitDefaultStyle();
    root_ = new CUIWindowPanel;
    root_->SetStyleManager(&sheet_);
    panel_ = new CUICandPanel;
    panel_->SetID(6);  // the list, "Cand"
    panel_->SetClassID(44);
    root_->AddPanel(panel_);
    root_->UpdateStyle(1);
  }
  void TearDown() override {
    // The tree is deleted last, after the window that showed it; panel_ hangs below root_ and gets
    // no delete of its own.
    window_.Forget();
    window_.DestroyWindow();
    delete root_;
  }
  // Measures the candidates (text, comment, stroke text) and lays out a
  // grid of one column at `width` pixels.
  void Fill(const std::vector<std::vector<const char16_t*>>& rows, int width) {
    ASSERT_EQ(1, panel_->Init(1, static_cast<int>(rows.size()), 0, nullptr, nullptr));
    // A row holds text, comment and stroke text, but the call takes the stroke text before the
    // comment, hence r[2] ahead of r[1]. All rows are measured before the item size is taken, as
    // the size must suit the largest of them.
    for (const auto& r : rows) panel_->SetCalcCandItem(W(u"1"), W(r[0]), nullptr, W(r[2]), W(r[1]), 0);
    panel_->SetItemSize(panel_->GetItemMaxSize());
    SIZE min{};
    panel_->GetMinimumClientSize(&min);
    // The 4 pixels are the panel's padding above and below the items; the grid test has the same
    // 44 for two rows of 20 and finds row 1 at 22, so 2 of them lie above.
    const RECT area{0, 0, width, min.cy + 4};
    panel_->SetRect(&area);
    for (size_t i = 0; i < rows.size(); ++i) {
      panel_->SetCandItem(static_cast<int>(i), W(u"1"), W(rows[i][0]), nullptr, W(rows[i][2]), W(rows[i][1]), 0);
    }
  }
  CUIPanel* Part(int item, DWORD cls) { return panel_->GetItem(item)->Part(cls); }
  LONG Along(int item, DWORD cls) {
    const RECT r = RectOf(Part(item, cls));
    return r.right - r.left;
  }
  void Attach() {
    // The window's corner at 100, 100 is the offset that Mouse adds to reach screen coordinates.
    const RECT at{100, 100, 400, 300};
    ASSERT_NE(nullptr, window_.Create(nullptr, nullptr, nullptr, WS_POPUP | WS_DISABLED, &at, 0, 0));
    window_.Show(root_);
  }
  // A press, move or release at a point of the window's client area.
  void Mouse(UINT message, int x, int y) {
    SetCursorPos(100 + x, 100 + y);
    // A disabled window gets no mouse messages; Windows tells it of them through WM_SETCURSOR,
    // with the hit code in the low word, here 1 for the client area, and the mouse message in the
    // high word.
    SendMessageA(window_.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_.m_hWnd), MAKELPARAM(1, message));
  }

  CUIStyleManager sheet_;
  CUIWindowPanel* root_ = nullptr;
  CUICandPanel* panel_ = nullptr;
  CandNotifyWnd window_;
};

TEST_F(CandPanels, AGridOfNoLinesHasNoItemsAndNoSize) {
  EXPECT_EQ(0, panel_->Init(1, 0, 0, nullptr, nullptr));
  EXPECT_EQ(0, panel_->GetItemCount());
  // Starts at 1, 1 so that a size left unwritten does not pass for 0.
  SIZE min{1, 1};
  panel_->GetMinimumClientSize(&min);
  EXPECT_EQ(0, min.cx);
  EXPECT_EQ(0, min.cy);
  EXPECT_EQ(0, panel_->ChangeRowLine(0, 3));

  ASSERT_EQ(1, panel_->Init(3, 2, 0, nullptr, nullptr));
  EXPECT_EQ(6, panel_->GetItemCount());
  panel_->SetItemSize(SIZE{40, 20});
  panel_->GetMinimumClientSize(&min);
  EXPECT_EQ(120, min.cx) << "items without margins side by side";
  EXPECT_EQ(40, min.cy);
  const RECT area{0, 0, 120, 44};
  panel_->SetRect(&area);
  // 5 = 1 * 3 + 2, so the item is in row 1 and column 2: its left is 2 * 40 = 80 and its top 2 +
  // 20 = 22.
  EXPECT_EQ(80, RectOf(panel_->GetItem(5)).left) << "item 5: column 2";
  EXPECT_EQ(22, RectOf(panel_->GetItem(5)).top) << "row 1 under the panel's top padding";
  EXPECT_EQ(1, panel_->ChangeRowLine(2, 5));
  EXPECT_EQ(10, panel_->GetItemCount());
}

TEST_F(CandPanels, TheCommentFollowsTheTextUntilOneStrokeCountAlignsEveryColumn) {
  Fill({{u"今日", u"きょう", nullptr}, {u"京都府", u"みやこ", nullptr}}, 400);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(RectOf(Part(i, UICLASS_CANDKOHO)).right, RectOf(Part(i, UICLASS_CANDCOMMENT)).left)
        << "item " << i << ": the comment right after the candidate";
  }
  // With no stroke text anywhere each comment starts where its own candidate ends, and three
  // characters end further right than two.
  EXPECT_LT(RectOf(Part(0, UICLASS_CANDCOMMENT)).left, RectOf(Part(1, UICLASS_CANDCOMMENT)).left);

  Fill({{u"今日", u"きょう", nullptr}, {u"京都府", u"みやこ", u"[12画]"}}, 400);
  EXPECT_EQ(RectOf(Part(0, UICLASS_CANDCOMMENT)).left, RectOf(Part(1, UICLASS_CANDCOMMENT)).left)
      << "aligned columns once any candidate has a stroke count";
  EXPECT_GT(Along(0, UICLASS_CANDKAKUSU), 0) << "the column is kept on an item without a count";
}

TEST_F(CandPanels, AShortItemGivesUpItsCommentBeforeItsText) {
  Fill({{u"京都府", u"みやこのみやこ", u"[12画]"}}, 1000);
  const LONG text = panel_->GetKohoWidth(), comment = panel_->GetCommentWidth();
  const SIZE full = panel_->GetItemMaxSize();
  // The case below takes 4 pixels off the comment, which needs a comment wider than that.
  ASSERT_GT(comment, 4);
  auto layOut = [&](LONG width) {
    const RECT area{0, 0, width, full.cy + 4};
    panel_->SetRect(&area);
  };
  layOut(full.cx + 30);
  EXPECT_EQ(text + 30, Along(0, UICLASS_CANDKOHO)) << "room to spare goes to the candidate";
  layOut(full.cx - 4);
  EXPECT_EQ(text, Along(0, UICLASS_CANDKOHO));
  EXPECT_EQ(comment - 4, Along(0, UICLASS_CANDCOMMENT)) << "a shortfall below the comment shrinks it";
  // Short by the comment's width plus 6: the comment goes to 0 first, and the remaining 6 come off
  // the candidate.
  layOut(full.cx - comment - 6);
  EXPECT_EQ(0, Along(0, UICLASS_CANDCOMMENT));
  EXPECT_EQ(text - 6, Along(0, UICLASS_CANDKOHO)) << "a larger one cuts the candidate";
}

TEST_F(CandPanels, HitsOnlyItemsWithData) {
  Fill({{u"今日", u"", nullptr}, {u"京", u"", nullptr}, {u"強", u"", nullptr}}, 200);
  // The item keeps its rectangle and loses only its data, so the point below lies inside an item
  // that must not count.
  panel_->GetItem(2)->ClearData();
  const RECT second = RectOf(panel_->GetItem(1)), third = RectOf(panel_->GetItem(2));
  EXPECT_EQ(1, panel_->GetCandItemIndexFromPt(POINT{second.left + 2, second.top + 2}));
  EXPECT_EQ(-1, panel_->GetCandItemIndexFromPt(POINT{third.left + 2, third.top + 2})) << "an empty item";
  EXPECT_EQ(1, panel_->SelectItem(-1, 0)) << "no selection is a selection";
  EXPECT_EQ(-1, panel_->GetSelectItem());
  EXPECT_EQ(0, panel_->SelectItem(3, 0));
}

TEST_F(CandPanels, ThePressMovesTheSelectionAndTheReleaseDecidesOrCancels) {
  Fill({{u"今日", u"", nullptr}, {u"京", u"", nullptr}}, 200);
  Attach();
  const RECT first = RectOf(panel_->GetItem(0)), second = RectOf(panel_->GetItem(1));
  // Selected beforehand so that the first press changes nothing; SelectItem itself sends no
  // notification here, as the empty list of codes shows.
  panel_->SelectItem(0, 0);
  Mouse(WM_LBUTTONDOWN, first.left + 3, first.top + 3);
  EXPECT_TRUE(window_.codes.empty()) << "a press on the selected item";
  Mouse(WM_MOUSEMOVE, second.left + 3, second.top + 3);
  EXPECT_EQ(std::vector<UINT>{UICPN_SELCHANGE}, window_.codes);
  EXPECT_EQ(1, panel_->GetSelectItem());
  EXPECT_EQ(UIPS_SELECT, panel_->GetItem(1)->GetPseudoID());
  Mouse(WM_LBUTTONUP, second.left + 3, second.top + 3);
  EXPECT_EQ(UICPN_DECIDE, window_.codes.back());

  window_.codes.clear();
  Mouse(WM_LBUTTONDOWN, first.left + 3, first.top + 3);
  // The cursor at client 250, 150 is right of the 200-pixel panel. The message carries 0, 0, so
  // the place of the release has to come from the cursor.
  SetCursorPos(100 + 250, 100 + 150);
  SendMessageA(window_.m_hWnd, WM_LBUTTONUP, 0, 0);
  EXPECT_EQ((std::vector<UINT>{UICPN_SELCHANGE, UICPN_CANCEL}), window_.codes) << "released outside every item";
}

TEST_F(CandPanels, MarksAreFivePixelsAlongTheItem) {
  ASSERT_EQ(1, panel_->Init(1, 2, 0, nullptr, nullptr));
  panel_->SetCalcCandItem(W(u"1"), W(u"京"), nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(0, panel_->GetHomonymMarkWidth());
  EXPECT_EQ(0, panel_->GetDrmMarkWidth());
  // The width covers all candidates measured so far: one with the mark is enough to reserve its 5
  // pixels, and the two marks are counted apart.
  panel_->SetCalcCandItem(W(u"2"), W(u"今日"), nullptr, nullptr, nullptr, UICAND_HOMONYMMARK);
  EXPECT_EQ(5, panel_->GetHomonymMarkWidth());
  EXPECT_EQ(0, panel_->GetDrmMarkWidth());
  panel_->SetCalcCandItem(W(u"3"), W(u"強"), nullptr, nullptr, nullptr, UICAND_DRMMARK);
  EXPECT_EQ(5, panel_->GetDrmMarkWidth());
}

TEST_F(CandPanels, AVerticalListKeepsItsNumbersUpright) {
  ASSERT_EQ(1, panel_->Init(2, 1, 1, nullptr, nullptr));
  CUICandItem* item = panel_->GetItem(0);
  EXPECT_TRUE(item->IsVertical());
  EXPECT_EQ(0, item->Part(UICLASS_CANDINDEX)->IsTextVertical());
  EXPECT_EQ(1, item->Part(UICLASS_CANDCOMMENT)->IsTextVertical());
  // A standing part carries its class number plus one, while Part still looks it up by the plain
  // number.
  EXPECT_EQ(UICLASS_CANDCOMMENT + 1, item->Part(UICLASS_CANDCOMMENT)->GetClassID());
}

}  // namespace
