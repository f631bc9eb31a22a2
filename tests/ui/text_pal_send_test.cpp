// Entering a text-palette phrase: the palette's result codes, the delivery
// in pieces with tabs and line breaks as keys, and the UI window's timer
// procedure that drives it and the other deferred work.
#include "ui/text_pal_send.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/win_menu.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/hosted_test.h"
#include "ui/ime_ui_wnd.h"
#include "ui/info_tips.h"
#include "ui/ui_extra.h"
#include "ui/ui_timer.h"

namespace {

class TextPaletteDelivery : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    ASSERT_EQ(1, UIInit());
    TpSendState() = TextPaletteSendState{};
    quibwin::TakeSyntheticKeys();
    target_ = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ui_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(ui_);
    DestroyWindow(target_);
    TpSendState() = TextPaletteSendState{};
    nTextPalTimerID = nTxtPltForegroundID = nZORVETTimerID = g_nAssociateTimerID = g_nExplainTipTimerID =
        nInfoTipTimerID = g_nXPMenuTimerID = 0;
    UIDeInit();
  }

  void Waiting(const std::u16string& text) {
    std::memset(TpSendState().wzTpSendBuf, 0, sizeof TpSendState().wzTpSendBuf);
    std::memcpy(TpSendState().wzTpSendBuf, text.data(), text.size() * sizeof(WCHAR));
    TpSendState().nTpReadPos = 0;
  }
  // One timer tick: what was committed and the keys pressed, as text ("⏎"
  // for Enter, "⇥" for Tab, pressed and released).
  int Tick(std::u16string* entered) {
    const int more = DeliverTextPalettePiece(
        ui_, target_, [&](const WCHAR* piece, const char*) { *entered += std::u16string(piece) + u"|"; },
        [this]() { ++finished_; });
    for (const auto& key : quibwin::TakeSyntheticKeys()) {
      if (key.flags & KEYEVENTF_KEYUP) continue;
      *entered += key.vk == VK_RETURN ? u"⏎" : key.vk == VK_TAB ? u"⇥" : u"?";
    }
    return more;
  }
  bool Posted(UINT message, WPARAM wParam) {
    MSG msg;
    bool found = false;
    while (PeekMessageA(&msg, ui_, 0, 0, PM_REMOVE)) found |= msg.message == message && msg.wParam == wParam;
    return found;
  }

  HWND target_ = nullptr;
  HWND ui_ = nullptr;
  int finished_ = 0;
};

TEST_F(TextPaletteDelivery, APhraseArrivesInPiecesWithItsBreaksAsKeys) {
  const std::u16string long250(250, u'あ');
  const struct {
    std::u16string text;
    std::vector<std::u16string> ticks;  // what each tick enters
    std::vector<int> answers;
    int finishedAt;  // the tick that ended the delivery (-1: none)
  } cases[] = {
      {long250,
       {std::u16string(99, u'あ') + u"|", std::u16string(99, u'あ') + u"|", std::u16string(52, u'あ') + u"|"},
       {1, 1, 0},
       2},
      {u"a\r\nb", {u"a|⏎", u"b|"}, {1, 0}, 1},
      // A lone carriage return: the Enter, then nothing left on the next tick.
      {u"ab\r", {u"ab|⏎", u""}, {1, 0}, -1},
      // A line feed at the end is passed over and the delivery ends at once.
      {u"ab\r\n", {u"ab|⏎"}, {0}, 0},
      {u"a\tb", {u"a|⇥", u"b|"}, {1, 0}, 1},
      {u"a\x01\x02" u"b", {u"a|", u"b|"}, {1, 0}, 1},
      {u"\r\nx", {u"⏎", u"x|"}, {1, 0}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text.size() << " units");
    Waiting(c.text);
    finished_ = 0;
    for (size_t i = 0; i < c.ticks.size(); ++i) {
      std::u16string entered;
      EXPECT_EQ(c.answers[i], Tick(&entered)) << i;
      EXPECT_EQ(c.ticks[i], entered) << i;
      EXPECT_EQ(c.finishedAt >= 0 && static_cast<int>(i) >= c.finishedAt ? 1 : 0, finished_) << i;
    }
  }

  // Nothing goes to a window that is gone.
  Waiting(u"abc");
  DestroyWindow(target_);
  std::u16string entered;
  EXPECT_EQ(0, DeliverTextPalettePiece(ui_, target_, [&](const WCHAR*, const char*) { entered = u"x"; }, [] {}));
  EXPECT_TRUE(entered.empty());
  EXPECT_EQ(u'a', TpSendState().wzTpSendBuf[0]) << "the timer clears it, not the delivery";
  target_ = nullptr;
}

TEST_F(TextPaletteDelivery, TheFirstPieceReleasesShiftAndControlAndTheLastMayRaiseTheSender) {
  BYTE keys[256] = {};
  keys[VK_SHIFT] = keys[VK_CONTROL] = 0x81;
  SetKeyboardState(keys);
  TpSendState().bTpFrontAfter = 1;
  Waiting(u"ok");
  std::u16string entered;
  EXPECT_EQ(0, Tick(&entered));
  GetKeyboardState(keys);
  EXPECT_EQ(0x01, keys[VK_SHIFT]);
  EXPECT_EQ(0x01, keys[VK_CONTROL]);
  EXPECT_EQ(static_cast<UINT_PTR>(kUITimerTextPaletteFront), nTxtPltForegroundID);
  KillTimer(ui_, kUITimerTextPaletteFront);
}

TEST_F(TextPaletteDelivery, TheResultCodesEnterCopyOrChangeTheSettings) {
  // Entering: the phrase waits and the delivery is asked for.
  ActOnTextPalResult(ui_, 1, reinterpret_cast<const WCHAR*>(u"{date}"), reinterpret_cast<const WCHAR*>(u"today"), 0);
  EXPECT_EQ(u"today", std::u16string(TpSendState().wzTpSendBuf));
  EXPECT_EQ(u"{date}", std::u16string(TpSendState().wzTpPrevSendStr));
  EXPECT_TRUE(Posted(kMsgTpStartDelivery, 0));

  // After code 4 every choice goes to the clipboard; nothing is typed.
  ActOnTextPalResult(ui_, 4, nullptr, nullptr, 0);
  EXPECT_EQ(1u, TpSendState().dwTpSendMode);
  EXPECT_EQ(1, TpSendState().bTpSettingChanged);
  ActOnTextPalResult(ui_, 2, reinterpret_cast<const WCHAR*>(u"b"), reinterpret_cast<const WCHAR*>(u"B"), 0);
  EXPECT_EQ(0, TpSendState().wzTpSendBuf[0]);
  EXPECT_FALSE(Posted(kMsgTpStartDelivery, 0));
  ActOnTextPalResult(ui_, 3, nullptr, nullptr, 0);
  EXPECT_EQ(0u, TpSendState().dwTpSendMode);
  ActOnTextPalResult(ui_, 1, nullptr, reinterpret_cast<const WCHAR*>(u"C"), 1);
  EXPECT_FALSE(Posted(kMsgTpStartDelivery, 0)) << "the copy-result setting copies too";

  // Repeating the previous phrase keeps it as the previous one.
  ActOnTextPalResult(ui_, 6, reinterpret_cast<const WCHAR*>(u"x"), reinterpret_cast<const WCHAR*>(u"again"), 0);
  EXPECT_EQ(u"b", std::u16string(TpSendState().wzTpPrevSendStr));
  EXPECT_EQ(u"again", std::u16string(TpSendState().wzTpSendBuf));
  EXPECT_TRUE(Posted(kMsgTpStartDelivery, 0));

  // Longer text is cut at 2,048 units.
  const std::u16string huge(3000, u'x');
  ActOnTextPalResult(ui_, 1, reinterpret_cast<const WCHAR*>(huge.c_str()),
                     reinterpret_cast<const WCHAR*>(huge.c_str()), 0);
  EXPECT_EQ(static_cast<size_t>(kTpSendUnits), std::u16string(TpSendState().wzTpSendBuf).size());
  EXPECT_EQ(static_cast<size_t>(kTpSendUnits), std::u16string(TpSendState().wzTpPrevSendStr).size());
  Posted(0, 0);

  for (int code : {8, 9, 10}) {
    ActOnTextPalResult(ui_, code, nullptr, nullptr, 0);
    EXPECT_EQ(static_cast<DWORD>(code - 8), TpSendState().dwTpDispSize);
  }
  const struct {
    int code;
    WPARAM command;
  } programs[] = {{5, 191}, {7, 196}, {12, 183}};
  for (const auto& p : programs) {
    ActOnTextPalResult(ui_, p.code, nullptr, nullptr, 0);
    EXPECT_TRUE(Posted(kMsgUICommand, p.command)) << p.code;
  }
  ActOnTextPalResult(ui_, 0, nullptr, reinterpret_cast<const WCHAR*>(u"no"), 0);
  EXPECT_FALSE(Posted(kMsgTpStartDelivery, 0));
}

TEST_F(TextPaletteDelivery, TheTimerProcedureDispatchesEachTimer) {
  HIMC context = ImmCreateContext();
  SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context));
  // What the three tips' timers show: a converted word with association
  // candidates, an explanation, a waiting information text.
  {
    LPINPUTCONTEXT input = ImmLockIMC(context);
    input->hWnd = target_;
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
    auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    info->dwOldInputStatus = 2;
    info->wzAssociateWord[0] = u'車';
    info->bHasExplain = 1;
    info->bNaviReopen = 1;
    info->bProof = 1;
    info->wzCorrect[0] = u'候';
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context);
  }
  g_dwAssociateCode = 1;
  nZORVETTimerID = kUITimerZorvet;
  g_nAssociateTimerID = kUITimerAssociate;
  g_nExplainTipTimerID = kUITimerExplainTip;
  nInfoTipTimerID = kUITimerInfoTip;
  const struct {
    UINT_PTR id;
    bool (*made)();  // what the timer did
  } cases[] = {
      // The caret tip's timers 207, 208 and 211 run the built tip
      // (NaviLinkTest).
      // The sibling component's start needs its controller, which is not
      // there: only the timer goes.
      {kUITimerZorvet, [] { return nZORVETTimerID == 0; }},
      {kUITimerAssociate, [] { return g_pAssociateInfoTip != nullptr; }},
      {kUITimerExplainTip, [] { return g_pExplainTip != nullptr; }},
      {kUITimerInfoTip, [] { return g_pInfoTip != nullptr; }},
  };
  for (const auto& c : cases) {
    UIWndTimerProc(ui_, WM_TIMER, c.id, 0);
    EXPECT_TRUE(c.made()) << c.id;
  }
  // The navigation window asked to come back is wanted again.
  UIExtraOf(ui_)->hIMC = context;
  UIWndTimerProc(ui_, WM_TIMER, kUITimerNavi, 0);
  EXPECT_EQ(1, UIExtraOf(ui_)->bNaviOpen);
  DestroyInfoTip(0);
  DestroyExplainTip();
  DestroyAssociateInfo();
  g_dwAssociateCode = 0;
  EXPECT_EQ(0u, nZORVETTimerID + g_nAssociateTimerID + g_nExplainTipTimerID + nInfoTipTimerID)
      << "each one-shot timer is cleared as it fires";
  // A timer no longer running, an unknown one, a null window or another
  // message does nothing but stop it.
  for (UINT_PTR id : {UINT_PTR{200}, UINT_PTR{210}, UINT_PTR{205}, UINT_PTR{0}}) UIWndTimerProc(ui_, WM_TIMER, id, 0);
  UIWndTimerProc(nullptr, WM_TIMER, kUITimerCaretTip, 0);
  UIWndTimerProc(ui_, WM_PAINT, kUITimerCaretTip, 0);
  EXPECT_EQ(nullptr, g_pAssociateInfoTip);
  EXPECT_EQ(nullptr, g_pExplainTip);
  EXPECT_EQ(nullptr, g_pInfoTip) << "no tip was made";
  SetWindowLongA(ui_, kUIWndLongContext, 0);
  ImmDestroyContext(context);
}

TEST_F(TextPaletteDelivery, TheDeliveryTimerStopsWhenTheFocusMoved) {
  HIMC context = ImmCreateContext();
  LPINPUTCONTEXT input = ImmLockIMC(context);
  input->hWnd = target_;
  ImmUnlockIMC(context);
  SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context));
  Waiting(u"abc");
  TpSendState().bTpPending = 1;
  TpSendState().nTpReadPos = 1;
  nTextPalTimerID = ui_SetTimer(ui_, kUITimerTextPalette, 50);
  g_hTpFocusWnd = ui_;  // not the focus
  g_hTpFocusCtxWnd = target_;
  EXPECT_EQ(0, QuibTimerProc(ui_, context, kUITimerTextPalette, 0));
  EXPECT_EQ(0u, nTextPalTimerID);
  EXPECT_EQ(0, TpSendState().wzTpSendBuf[0]);
  EXPECT_EQ(0, TpSendState().nTpReadPos);
  EXPECT_EQ(0, TpSendState().bTpPending);

  // The phrase box's sender comes to the front after a delivery.
  TpSendState().dwTpSenderKind = 1;
  TpSendState().hWndTpSender = target_;
  TpSendState().bTpFrontAfter = 1;
  nTxtPltForegroundID = kUITimerTextPaletteFront;
  EXPECT_EQ(0, QuibTimerProc(ui_, context, kUITimerTextPaletteFront, 0));
  EXPECT_EQ(target_, GetForegroundWindow());
  EXPECT_EQ(0, TpSendState().bTpFrontAfter);
  EXPECT_EQ(0u, nTxtPltForegroundID);
  SetWindowLongA(ui_, kUIWndLongContext, 0);
  ImmDestroyContext(context);
}

TEST_F(TextPaletteDelivery, RepeatingThePreviousPhraseAsksForItsDelivery) {
  std::memcpy(TpSendState().wzTpPrevSendStr, u"again", 12);
  DispTextPal(ui_, 1, 2);
  EXPECT_EQ(u"again", std::u16string(TpSendState().wzTpSendBuf));
  EXPECT_EQ(u"again", std::u16string(TpSendState().wzTpPrevSendStr)) << "kept as the previous phrase";
  EXPECT_TRUE(Posted(kMsgTpStartDelivery, 0));
  // A copying send mode puts it on the clipboard instead.
  TpSendState().dwTpSendMode = 1;
  DispTextPal(ui_, 1, 0);
  EXPECT_EQ(0, TpSendState().wzTpSendBuf[0]);
  EXPECT_FALSE(Posted(kMsgTpStartDelivery, 0));
}

TEST_F(TextPaletteDelivery, ThePaletteOpensAtTheMouseWithoutACaret) {
  SetCursorPos(123, 45);
  POINT pt{};
  int height = -1, vertical = -1;
  EXPECT_EQ(1, GetTextPalDispPos(ui_, nullptr, &pt, 0, &height, &vertical));
  EXPECT_EQ(123, pt.x);
  EXPECT_EQ(45, pt.y);
  EXPECT_EQ(GetSystemMetrics(SM_CYVSCROLL), height) << "no context's font";
  EXPECT_EQ(0, vertical);
  pt = POINT{};
  EXPECT_EQ(1, GetTextPalDispPos(ui_, nullptr, &pt, 1, nullptr, nullptr)) << "nothing composed, no caret";
  EXPECT_EQ(123, pt.x);
}

// The UI window under a procedure that notes where the palette's menu
// opened at its first wait and closes it.
struct PaletteMenuSeen {
  static WNDPROC& Base() {
    static WNDPROC base = nullptr;
    return base;
  }
  static RECT& Menu() {
    static RECT menu{};
    return menu;
  }
  static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_ENTERIDLE) {
      GetWindowRect(reinterpret_cast<HWND>(l), &Menu());
      quibwin::testing::Key(VK_ESCAPE, 0);
      return 0;
    }
    return CallWindowProcA(Base(), h, m, w, l);
  }
};

TEST_F(TextPaletteDelivery, AskedAtTheCaretTipWithoutOneTheMenuOpensAtTheMouse) {
  HIMC context = ImmCreateContext();
  SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context));
  ASSERT_EQ(nullptr, UIExtraOf(ui_)->hWndCaretTip);
  PaletteMenuSeen::Menu() = RECT{};
  PaletteMenuSeen::Base() =
      reinterpret_cast<WNDPROC>(SetWindowLongA(ui_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaletteMenuSeen::Proc)));
  SetCursorPos(300, 220);
  DispTextPal(ui_, 0, 2);
  EXPECT_EQ(300, PaletteMenuSeen::Menu().left);
  EXPECT_EQ(220, PaletteMenuSeen::Menu().top);
  SetWindowLongA(ui_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaletteMenuSeen::Base()));
  SetWindowLongA(ui_, kUIWndLongContext, 0);
  ImmDestroyContext(context);
}

TEST_F(TextPaletteDelivery, TheExtensionPathsAreReadOnceAndFreed) {
  GetExtDataFilePath();
  EXPECT_EQ(1, g_bReadFilePath);
  g_ExtDataPath[3] = new char[8]();
  GetExtDataFilePath();
  EXPECT_NE(nullptr, g_ExtDataPath[3]) << "read once per process";
  DeinitTPData();
  EXPECT_EQ(nullptr, g_ExtDataPath[3]);
  EXPECT_EQ(0, g_bReadFilePath);
  DeinitTPData();
}

}  // namespace
