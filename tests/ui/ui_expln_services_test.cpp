// The explanation window as the user-interface window opens, hides and
// places it (beside a shown information tip, else clear of the candidate
// window), and the composition font's direction and heights.
#include "ui/ui_expln_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ce/explain_view.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/hosted_test.h"
#include "ui/context_ui_window.h"
#include "ui/ime_ui_wnd.h"
#include "ui/info_tip.h"
#include "ui/info_tips.h"
#include "ui/ui_draw.h"
#include "ui/ui_expln_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_status_sync.h"
#include "ui/ui_window_services.h"

namespace {

class ExplanationWindowTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    const RECT area{0, 0, 1024, 768};
    quibwin::testing::SetMonitors(&area, &area, 1);
    ASSERT_EQ(1, UIInit());
    app_ = Window(50, 60, 200, 100, true);
    window_ = std::make_unique<quibtest::ContextUIWindow>(app_);
    context_ = window_->context;
    ui_ = window_->ui;
    block_ = window_->block;
    ASSERT_NE(nullptr, block_);
    const std::u16string line = u"説明";
    std::vector<WORD> attributes(line.size(), 0);
    view_.Add(reinterpret_cast<const WCHAR*>(line.c_str()), attributes.data(), static_cast<int>(line.size()),
              CUIExplnWnd::kLineHeading, 0);
    Info([this](_tagQUIBINFO* i) { i->pExplainView = &view_; });
  }
  void TearDown() override {
    Info([](_tagQUIBINFO* i) { i->pExplainView = nullptr; });
    if (g_pInfoTip) {
      g_pInfoTip->m_hWnd = nullptr;
      delete g_pInfoTip;
      g_pInfoTip = nullptr;
    }
    window_.reset();
    DestroyWindow(app_);
    UIDeInit();
    quibwin::testing::SetMonitors(nullptr, nullptr, 0);
  }
  static HWND Window(int x, int y, int width, int height, bool shown) {
    return CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP | (shown ? WS_VISIBLE : 0), x, y, width, height, nullptr,
                           nullptr, nullptr, nullptr);
  }
  void Info(const std::function<void(_tagQUIBINFO*)>& use) { window_->Info(use); }
  void Open() {
    Info([this](_tagQUIBINFO* i) { OpenExplainWindow(ui_, block_, context_, i); });
  }
  bool Shown() const { return block_->pExplainWnd && block_->hWndExplain && IsWindowVisible(block_->hWndExplain); }
  // An information tip shown over the rectangle.
  HWND InfoTipAt(const RECT& r) {
    HWND window = Window(r.left, r.top, r.right - r.left, r.bottom - r.top, true);
    if (!g_pInfoTip) g_pInfoTip = new CInfoTipMulti;
    g_pInfoTip->m_hWnd = window;
    return window;
  }

  std::unique_ptr<quibtest::ContextUIWindow> window_;
  HIMC context_ = nullptr;
  HWND app_ = nullptr;
  HWND ui_ = nullptr;
  _tagUIEXTRA* block_ = nullptr;
  CExplainView view_;
};

TEST_F(ExplanationWindowTest, OpensHidesComesBackAndGoes) {
  Open();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(block_->pExplainWnd->m_hWnd, block_->hWndExplain);
  EXPECT_EQ(1, block_->bExplainShow);
  EXPECT_EQ(1, block_->pExplainWnd->Block().GetSectionCount()) << "filled with the context's explanation";

  // Hidden, it stays to be shown, and comes back only while the context
  // has an explanation that may use the window.
  struct Case {
    int show;
    DWORD has;
    DWORD window;
    bool comes;
  };
  const Case cases[] = {{1, 1, 1, true}, {0, 1, 1, false}, {1, 0, 1, false}, {1, 1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show * 100 + static_cast<int>(c.has * 10 + c.window));
    HideExplainWindow(block_);
    EXPECT_EQ(nullptr, block_->pExplainWnd);
    EXPECT_EQ(nullptr, block_->hWndExplain);
    EXPECT_EQ(1, block_->bExplainShow);
    block_->bExplainShow = c.show;
    Info([&](_tagQUIBINFO* i) {
      i->bHasExplain = c.has;
      i->bExplainWnd = c.window;
    });
    ShowExplainWindow(ui_, block_, context_);
    EXPECT_EQ(c.comes, Shown());
  }
  Open();
  DestroyExplainWindow(block_);
  EXPECT_EQ(nullptr, block_->pExplainWnd);
  EXPECT_EQ(0, block_->bExplainShow) << "forgotten";
  // A context going inactive hides it, still to be shown.
  Open();
  InactiveUIWindows(ui_, 0, 0);
  EXPECT_EQ(nullptr, block_->pExplainWnd);
  EXPECT_EQ(1, block_->bExplainShow);
}

// Beside a shown information tip: under it (right edges in line) for
// vertical text, right of it (tops in line) for horizontal text, on the
// other side when only that side has room.
TEST_F(ExplanationWindowTest, BesideTheInformationTip) {
  struct Case {
    int vertical;
    RECT tip;
    SIZE size;
    POINT expected;
  };
  const Case cases[] = {
      {0, {100, 100, 300, 150}, {200, 120}, {300, 100}},
      {0, {800, 100, 1000, 150}, {200, 120}, {600, 100}},
      {1, {500, 100, 540, 400}, {150, 200}, {390, 400}},
      {1, {500, 500, 540, 700}, {150, 200}, {390, 300}},
      {1, {500, 100, 540, 600}, {150, 200}, {390, 600}},  // too little room either way: below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.vertical) + "/" + std::to_string(c.tip.left) + "," + std::to_string(c.tip.top));
    block_->bVertical = c.vertical;
    HWND tip = InfoTipAt(c.tip);
    POINT at{};
    GetExplainWindowDispPos(&at, ui_, block_, context_, c.size);
    EXPECT_EQ(c.expected.x, at.x);
    EXPECT_EQ(c.expected.y, at.y);
    g_pInfoTip->m_hWnd = nullptr;
    DestroyWindow(tip);
  }

  // The window itself follows when the tip's place is refreshed.
  block_->bVertical = 0;
  Open();
  RECT r{};
  GetWindowRect(block_->hWndExplain, &r);
  HWND tip = InfoTipAt(RECT{100, 100, 300, 150});
  UpdateExplainWindowPos(ui_, nullptr, nullptr);
  RECT moved{};
  GetWindowRect(block_->hWndExplain, &moved);
  EXPECT_EQ(300, moved.left);
  EXPECT_EQ(100, moved.top);
  EXPECT_EQ(r.right - r.left, moved.right - moved.left) << "its size kept";
  g_pInfoTip->m_hWnd = nullptr;
  DestroyWindow(tip);
}

// Without a tip: at the tip's place (left of it for vertical text), moved
// off a shown candidate window that it would cover.
TEST_F(ExplanationWindowTest, AtTheTipsPlaceClearOfTheCandidateWindow) {
  const SIZE size{150, 100};
  POINT across{}, down{};
  block_->bVertical = 0;
  GetExplainWindowDispPos(&across, ui_, block_, context_, size);
  block_->bVertical = 1;
  GetExplainWindowDispPos(&down, ui_, block_, context_, size);
  EXPECT_EQ(across.x - size.cx, down.x);
  EXPECT_EQ(across.y, down.y);

  HWND cand = Window(across.x - 10, across.y - 10, 300, 200, false);
  block_->hWndCand = cand;
  POINT at{};
  block_->bVertical = 0;
  GetExplainWindowDispPos(&at, ui_, block_, context_, size);
  EXPECT_EQ(across.y, at.y) << "a hidden candidate window is not in the way";
  ShowWindow(cand, SW_SHOWNOACTIVATE);
  GetExplainWindowDispPos(&at, ui_, block_, context_, size);
  EXPECT_EQ(across.x, at.x);
  EXPECT_EQ(across.y + 190, at.y) << "below it";
  SetWindowPos(cand, nullptr, down.x - 10, down.y - 10, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  block_->bVertical = 1;
  GetExplainWindowDispPos(&at, ui_, block_, context_, size);
  EXPECT_EQ(down.x - 10 - size.cx, at.x) << "left of it";
  EXPECT_EQ(down.y, at.y);
  block_->hWndCand = nullptr;
  DestroyWindow(cand);
}

// The windows turn with the context's font (a turned font, unless the
// candidate form asks for the caret's own position), and the input method
// hears of each change once.
TEST_F(ExplanationWindowTest, TheWindowsTurnWithTheContextsFont) {
  static std::vector<std::pair<UINT, UINT_PTR>> escapes;
  escapes.clear();
  ImmSetImeEscape([](HIMC, UINT escape, LPVOID data) -> LRESULT {
    escapes.push_back({escape, reinterpret_cast<UINT_PTR>(data)});
    return 1;
  });
  struct Case {
    LONG escapement;
    DWORD candStyle;
    DWORD compStyle;
    int vertical;
  };
  const Case cases[] = {
      {2700, 0, 0, 1}, {2700, 0, 0, 1}, {0, 0, 0, 0}, {900, 0, 0, 0},
      {2700, CFS_CANDIDATEPOS, CFS_POINT, 1}, {2700, CFS_EXCLUDE, 0, 1},
  };
  int before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.escapement) + "/" + std::to_string(c.candStyle) + "/" + std::to_string(c.compStyle));
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->lfFont.A.lfEscapement = c.escapement;
    input->cfCandForm[0].dwStyle = c.candStyle;
    input->cfCompForm.dwStyle = c.compStyle;
    ImmUnlockIMC(context_);
    escapes.clear();
    const int changed = SetUIVerticalFlg(ui_, block_, context_);
    EXPECT_EQ(c.vertical != before ? 1 : 0, changed);
    EXPECT_EQ(c.vertical, block_->bVertical);
    if (changed) {
      EXPECT_EQ((std::vector<std::pair<UINT, UINT_PTR>>{{0x82D, static_cast<UINT_PTR>(c.vertical)}}), escapes);
    } else {
      EXPECT_TRUE(escapes.empty());
    }
    before = c.vertical;
  }
  ImmSetImeEscape(nullptr);
}

// The caret font: its height on the window and its direction (horizontal
// where the candidate form asks for the caret's position without a
// composition form); the scroll bar's height without a context.
TEST_F(ExplanationWindowTest, TheCaretFontsHeightAndDirection) {
  // The context keeps its font in the wide form where the common block
  // says so.
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  input->lfFont.A.lfHeight = -24;
  input->lfFont.A.lfEscapement = 2700;
  LOGFONTA font = input->lfFont.A;
  if (lpShared_Common && lpShared_Common->bUnicode == 1) ConvLogFontWtoA(&font, &input->lfFont.W);
  ImmUnlockIMC(context_);
  HFONT same = CreateFontIndirectA(&font);
  const int expected = GetTextHeight(ui_, same);
  EXPECT_GT(expected, 0);
  EXPECT_EQ(0, GetTextHeight(nullptr, same)) << "no window";
  DeleteObject(same);

  struct Case {
    DWORD candStyle;
    DWORD compStyle;
    int vertical;
  };
  const Case cases[] = {{0, 0, 1}, {CFS_CANDIDATEPOS, 0, 0}, {CFS_CANDIDATEPOS, CFS_POINT, 1}, {CFS_EXCLUDE, 0, 1}};
  for (const Case& c : cases) {
    input = ImmLockIMC(context_);
    input->cfCandForm[0].dwStyle = c.candStyle;
    input->cfCompForm.dwStyle = c.compStyle;
    ImmUnlockIMC(context_);
    int height = 0, vertical = -1;
    GetCaretFontInfo(ui_, context_, &height, &vertical);
    EXPECT_EQ(expected, height) << c.candStyle;
    EXPECT_EQ(c.vertical, vertical) << c.candStyle << " " << c.compStyle;
  }
  int height = 0, vertical = -1;
  GetCaretFontInfo(ui_, nullptr, &height, &vertical);
  EXPECT_EQ(GetSystemMetrics(SM_CYVSCROLL), height);
  EXPECT_EQ(0, vertical);
  EXPECT_EQ(16, GetCompFontHeight(nullptr));
  EXPECT_GT(GetCompFontHeight(block_), 0);
}

// A turned font for a vertical window loses its turn and the "@" of its
// face; any font not turned for vertical text loses its escapement.
TEST(CompositionFontTest, TheVerticalMarkComesOff) {
  struct Case {
    LONG escapement;
    const char* face;
    int vertUI;
    LONG escapementAfter;
    const char* faceAfter;
  };
  const Case cases[] = {
      {2700, "@Mincho", 1, 0, "Mincho"}, {2700, "@Mincho", 0, 2700, "@Mincho"},
      {900, "@Mincho", 1, 0, "@Mincho"}, {2700, "Gothic", 1, 0, "Gothic"},
  };
  for (const Case& c : cases) {
    LOGFONTA font{};
    font.lfEscapement = c.escapement;
    std::strcpy(font.lfFaceName, c.face);
    ChglfFont(&font, c.vertUI);
    EXPECT_EQ(c.escapementAfter, font.lfEscapement) << c.face << c.vertUI;
    EXPECT_STREQ(c.faceAfter, font.lfFaceName);
  }
}

}  // namespace
