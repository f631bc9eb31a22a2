// Where a tip opens beside the candidate and reference windows: its own
// place when it covers neither, else below (or beside) them.
#include "ui/tip_place.h"

#include <gtest/gtest.h>

#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_placement.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "ui/info_tip.h"
#include "ui/info_tips.h"
#include "ui/spell_tool_tip.h"
#include "ui/ui_extra.h"

namespace {

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class TipPlaceTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "QuibTipPlace";
    RegisterClassExA(&wc);
    block_.hWndCand = Make(RECT{0, 0, 200, 100});
    block_.hWndDrm = Make(RECT{200, 0, 300, 150});
  }
  void TearDown() override {
    DestroyWindow(block_.hWndCand);
    DestroyWindow(block_.hWndDrm);
    UnregisterClassA("QuibTipPlace", nullptr);
  }
  static HWND Make(const RECT& r) {
    return CreateWindowExA(0, "QuibTipPlace", "", WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           nullptr, nullptr, nullptr, nullptr);
  }
  POINT Place(const RECT& wanted, int toLeft) {
    POINT out{-1, -1};
    EXPECT_EQ(1, RepCandPos(&out, nullptr, &block_, &wanted, toLeft));
    return out;
  }

  _tagUIEXTRA block_{};
};

TEST_F(TipPlaceTest, ATipThatCoversNeitherWindowKeepsItsPlace) {
  const RECT over{150, 50, 250, 80};
  // Hidden windows are no obstacle.
  EXPECT_EQ(150, Place(over, 0).x);
  EXPECT_EQ(250, Place(over, 1).x) << "the right corner for a tip that opens to the left";
  ShowWindow(block_.hWndCand, SW_SHOWNOACTIVATE);
  ShowWindow(block_.hWndDrm, SW_SHOWNOACTIVATE);
  const RECT clear{400, 300, 500, 330};
  const POINT own = Place(clear, 0);
  EXPECT_EQ(400, own.x);
  EXPECT_EQ(300, own.y);
  const POINT ownLeft = Place(clear, 1);
  EXPECT_EQ(500, ownLeft.x);
  EXPECT_EQ(300, ownLeft.y);
  const POINT none = [] {
    POINT out{};
    const RECT r{150, 50, 250, 80};
    RepCandPos(&out, nullptr, nullptr, &r, 0);
    return out;
  }();
  EXPECT_EQ(150, none.x) << "no block: no windows";
}

TEST_F(TipPlaceTest, ACoveredWindowPushesTheTipBelow) {
  // No caret is found yet: the tip starts again at the screen's corner,
  // where the candidate window stands.
  ShowWindow(block_.hWndCand, SW_SHOWNOACTIVATE);
  const POINT belowCand = Place(RECT{150, 50, 250, 80}, 0);
  EXPECT_EQ(0, belowCand.x);
  EXPECT_EQ(100, belowCand.y) << "below the candidate window";
  // The reference window below the candidates: below the two of them.
  MoveWindow(block_.hWndDrm, 0, 100, 200, 150, FALSE);
  ShowWindow(block_.hWndDrm, SW_SHOWNOACTIVATE);
  const POINT belowBoth = Place(RECT{150, 50, 250, 80}, 0);
  EXPECT_EQ(0, belowBoth.x);
  EXPECT_EQ(250, belowBoth.y);
  // The reference window alone over the corner.
  ShowWindow(block_.hWndCand, SW_HIDE);
  MoveWindow(block_.hWndDrm, 0, 0, 150, 80, FALSE);
  const POINT belowDrm = Place(RECT{100, 50, 140, 70}, 0);
  EXPECT_EQ(0, belowDrm.x);
  EXPECT_EQ(80, belowDrm.y);
}

// A spelling tip stays where it stands unless another tip covers it; then
// it moves just right of that tip, at the information tip's top.
TEST_F(TipPlaceTest, ASpellTipMakesWayForTheInformationTip) {
  HWND ui = Make(RECT{0, 0, 1, 1});
  CSpellToolTip tip;
  tip.SetStrW(reinterpret_cast<const WCHAR*>(u"連想変換候補があります"));
  POINT at{300, 300};
  tip.Open(nullptr, ui, &at, nullptr, 1);
  ASSERT_TRUE(tip.IsWindow());
  POINT out{-1, -1};
  EXPECT_EQ(0, RePosToolTip(&tip, &block_, &out)) << "nothing in the way: it stays";
  EXPECT_EQ(-1, out.x);
  EXPECT_EQ(0, RePosToolTip(nullptr, &block_, &out));
  EXPECT_EQ(0, RePosToolTip(&tip, nullptr, &out));

  g_pInfoTip = new CInfoTipMulti;
  g_pInfoTip->AddStr(reinterpret_cast<const WCHAR*>(u"候補"), 0);
  POINT infoAt{290, 295};
  g_pInfoTip->Open(nullptr, ui, &infoAt, nullptr);
  RECT info{};
  ASSERT_TRUE(g_pInfoTip->GetTipRect(&info));
  ASSERT_GT(info.right, 300);
  EXPECT_EQ(1, RePosToolTip(&tip, &block_, &out));
  EXPECT_EQ(info.right + 1, out.x);
  EXPECT_EQ(info.top, out.y);
  DestroyInfoTip(0);
  tip.Close();
  DestroyWindow(ui);
}

// The caret tip beside vertical text: left of the caret first; with no room
// there, right of it; fitting nowhere, the second place moved into the
// monitor's work area.
class CaretTipPlaceTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    ASSERT_EQ(1, UIInit());
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "QuibCaretTipPlace";
    RegisterClassExA(&wc);
    app_ = CreateWindowExA(0, "QuibCaretTipPlace", "", WS_POPUP, 0, 100, 600, 300, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(app_, SW_SHOWNOACTIVATE);
    ui_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    context_ = ImmCreateContext();
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->hWnd = app_;
    input->lfFont.A.lfEscapement = 2700;
    ImmUnlockIMC(context_);
    SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
    tip_ = CreateWindowExA(0, "QuibCaretTipPlace", "", WS_POPUP, 0, 0, 60, 30, nullptr, nullptr, nullptr, nullptr);
    UIExtraOf(ui_)->hWndCaretTip = tip_;
  }
  void TearDown() override {
    UIExtraOf(ui_)->hWndCaretTip = nullptr;
    DestroyCaret();
    SetWindowLongA(ui_, kUIWndLongContext, 0);
    ImmDestroyContext(context_);
    DestroyWindow(tip_);
    DestroyWindow(ui_);
    DestroyWindow(app_);
    UnregisterClassA("QuibCaretTipPlace", nullptr);
    quibwin::testing::SetMonitors(nullptr, nullptr, 0);
    UIDeInit();
  }
  // The caret at a client point of the application; the tip over it.
  RECT CaretAt(int x, int y) {
    CreateCaret(app_, nullptr, 16, 2);
    SetCaretPos(x, y);
    RECT caret{};
    EXPECT_EQ(1, GetCaretRect(ui_, &caret));
    MoveWindow(tip_, caret.left, caret.top, 60, 30, FALSE);
    return caret;
  }
  RECT TipRect() {
    RECT r{};
    GetWindowRect(tip_, &r);
    return r;
  }

  HWND app_ = nullptr, ui_ = nullptr, tip_ = nullptr;
  HIMC context_ = nullptr;
};

TEST_F(CaretTipPlaceTest, VerticalTextWithoutRoomOnTheLeftPutsTheTipRight) {
  const RECT area{0, 0, 1024, 768};
  quibwin::testing::SetMonitors(&area, &area, 1);
  const RECT caret = CaretAt(4, 50);
  ControlCaretPosWindow(ui_, nullptr, 0);
  EXPECT_EQ(caret.right + 1, TipRect().left);
  EXPECT_EQ(caret.top, TipRect().top);
}

TEST_F(CaretTipPlaceTest, FittingNowhereTheSecondPlaceIsKeptInTheWorkArea) {
  const RECT area{0, 0, 100, 768};
  quibwin::testing::SetMonitors(&area, &area, 1);
  const RECT caret = CaretAt(40, 50);
  ControlCaretPosWindow(ui_, nullptr, 0);
  EXPECT_EQ(100 - 60, TipRect().left) << "right of the caret, moved back into the work area";
  EXPECT_EQ(caret.top, TipRect().top);
}

}  // namespace
