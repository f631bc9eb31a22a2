// The information tips on the layer's test clock: the wait before the key
// line, the lines of the multi-line tip (at most 20, replaced in place),
// the key line following the cursor line, line picking with the mouse
// reported to the input method, the vertical columns, and the room the
// reference window needs.
#include "ui/info_tip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/quibce_packet.h"
#include "platform/core/dual_string.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/tick_clock.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "ui/ui_placement.h"

namespace {

// The time the tips see. It moves only in Advance, so waits are exact and do not depend on the
// machine's speed; SetUp returns it to 1000.
uint64_t g_now = 1000;
uint64_t FakeClock() { return g_now; }

// The tips keep their key text in narrow form, so the expected texts are converted the same way.
// The result is a string of its own and outlives the temporary it came from.
std::string Sjis(const char16_t* text) { return CDualString(reinterpret_cast<const WCHAR*>(text)).GetStringA(); }
const WCHAR* W(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }

struct Escape {
  UINT code;
  WORD argument;
  bool zeroed;
};
std::vector<Escape> g_escapes;

// The block is the engine's packet, the line in its first argument word.
LRESULT Record(HIMC, UINT escape, LPVOID data) {
  QUIBCEPACKET packet;
  // Works on a copy, so clearing the argument word here does not touch the sender's packet. Once
  // it is cleared, the whole packet must compare equal to a zero one.
  std::memcpy(&packet, data, sizeof packet);
  const WORD argument = packet.wArg[0];
  packet.wArg[0] = 0;
  QUIBCEPACKET zero{};
  const bool zeroed = std::memcmp(&packet, &zero, sizeof packet) == 0;
  g_escapes.push_back({escape, argument, zeroed});
  return 1;
}

std::vector<std::pair<UINT, WPARAM>> g_posted;
// Notes the two messages the tips post to their owner, with their wParam, and stops them there.
// All else gets the default handling.
LRESULT Parent(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == 0x502 || m == 0x48C) {
    g_posted.emplace_back(m, w);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class InfoTip : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    quib::SetTickSource(FakeClock);
    g_now = 1000;
    g_escapes.clear();
    g_posted.clear();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Parent;
    // Extra room in each window of the class. The context handle is stored at offset 0 of it,
    // which would fail without these bytes.
    wc.cbWndExtra = 32;
    wc.lpszClassName = "QuibInfoTipParent";
    ASSERT_NE(0, RegisterClassExA(&wc));
    parent_ = CreateWindowExA(0, "QuibInfoTipParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
    context_ = ImmCreateContext();
    SetWindowLongA(parent_, 0, reinterpret_cast<LONG_PTR>(context_));
    ImmSetImeEscape(Record);
  }
  void TearDown() override {
    ImmSetImeEscape(nullptr);
    // The window goes before its class, as a class cannot be unregistered while one of its windows
    // exists.
    DestroyWindow(parent_);
    ImmDestroyContext(context_);
    UnregisterClassA("QuibInfoTipParent", nullptr);
    quib::SetTickSource(nullptr);
  }
  // Moves the clock, then dispatches what is queued, so timers that have become due run only in
  // here. A step of 0 just delivers messages already posted.
  void Advance(uint64_t ms) {
    g_now += ms;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Paints the tip now: the lines get the rectangles they are picked by.
  static void Paint(CToolTip& tip) {
    InvalidateRect(tip.m_hWnd, nullptr, 1);
    UpdateWindow(tip.m_hWnd);
  }

  HINSTANCE instance_ = reinterpret_cast<HINSTANCE>(1);
  HWND parent_ = nullptr;
  HIMC context_ = nullptr;
};

TEST_F(InfoTip, TheKeyLineComesAfterTheWaitAndOnlyWithAKeyFunction) {
  CInfoTip tip;
  tip.SetStrW(W(u"候補の語"));
  POINT at{150, 150};
  tip.Open(instance_, parent_, &at, nullptr);
  ASSERT_TRUE(IsWindowVisible(tip.m_hWnd)) << "shown at once";
  RECT plain{};
  tip.GetTipRect(&plain);
  EXPECT_EQ(0u, tip.m_nWaitTimer) << "no key function: no wait";
  Advance(2000);
  EXPECT_EQ(0, tip.m_bExpand);
  tip.Close();

  tip.SetStrW(W(u"候補の語"));
  tip.m_nKeyFuncNo = 60;
  tip.Open(instance_, parent_, &at, nullptr);
  EXPECT_EQ(Sjis(u"確定 : (キー割付なし)"), tip.m_szKeyStr) << "no engine context: no key";
  // 1199 ms is just too early, and the 2 ms after it make 1201, so the wait must end in between.
  Advance(1199);
  EXPECT_EQ(0, tip.m_bExpand);
  Advance(2);
  EXPECT_EQ(1, tip.m_bExpand);
  RECT expanded{};
  tip.GetTipRect(&expanded);
  EXPECT_GT(expanded.bottom - expanded.top, plain.bottom - plain.top) << "room for the key line";

  // A 150-unit text keeps 100.
  std::u16string longText(150, u'あ');
  tip.SetStrW(W(longText.c_str()));
  size_t n = 0;
  while (tip.m_wszStr[n]) ++n;
  EXPECT_EQ(100u, n);
}

TEST_F(InfoTip, TwentyLinesAtMostReplacedInPlace) {
  CInfoTipMulti tip;
  auto line = [](int i) { return u"行" + std::u16string(1, static_cast<char16_t>(u'０' + i % 10)); };
  for (int i = 0; i < 5; ++i) tip.AddStr(W(line(i).c_str()), -1);
  // 0 means that nothing changed. The 1 returned below does not prove the text was stored, as
  // ignored calls return it too; that is why the lines are read back after each.
  EXPECT_EQ(0, tip.AddStr(W(u"行３"), 3)) << "the same text again";
  EXPECT_EQ(1, tip.AddStr(W(u"別の行"), 3));
  EXPECT_TRUE(tip.IsStrCmp(W(u"別の行"), 3));
  EXPECT_EQ(5u, tip.m_nLineCount) << "replaced in place";
  EXPECT_EQ(1, tip.AddStr(W(u""), 2)) << "an empty text is ignored";
  EXPECT_TRUE(tip.IsStrCmp(W(u"行２"), 2));
  EXPECT_EQ(1, tip.AddStr(W(u"x"), 20)) << "an index past the lines is ignored";
  EXPECT_EQ(5u, tip.m_nLineCount);
  // Sixteen more after the first five make 21, one beyond the limit.
  for (int i = 5; i < 21; ++i) tip.AddStr(W(line(i).c_str()), -1);
  EXPECT_EQ(20u, tip.m_nLineCount) << "a 21st line is ignored";
  tip.AddStr(W(u"もう一つ"), 4);
  EXPECT_TRUE(tip.IsStrCmp(W(u"行４"), 4)) << "a full tip takes nothing, not even in place";

  // All twenty are drawn, each in its own row.
  POINT at{120, 110};
  tip.Open(instance_, parent_, &at, nullptr);
  Paint(tip);
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(IsRectEmpty(&tip.m_Lines[i].rcLine)) << i;
    if (i) {
      EXPECT_GE(tip.m_Lines[i].rcLine.top, tip.m_Lines[i - 1].rcLine.bottom) << i;
    }
  }

  tip.Clear();
  tip.AddStr(W(u"一"), -1);
  // Index 5 is an unused slot, so the text goes to position 1, right after the only line. Index 20
  // above lay outside the twenty slots and was ignored.
  tip.AddStr(W(u"二"), 5);
  EXPECT_EQ(2u, tip.m_nLineCount) << "an empty slot's index appends after the last line";
  EXPECT_TRUE(tip.IsStrCmp(W(u"二"), 1));
}

TEST_F(InfoTip, TheKeyLineFollowsTheCursorLine) {
  CInfoTipMulti tip;
  tip.m_nKeyFuncNo = 60;
  tip.AddStr(W(u"一つ目"), -1);
  tip.AddStrFunc(W(u"二つ目"), 65, Sjis(u"登録").c_str(), -1);
  tip.AddStr(W(u"三つ目"), -1);
  POINT at{150, 150};
  tip.Open(instance_, parent_, &at, nullptr);
  EXPECT_EQ(Sjis(u"確定: (キー割付なし)"), tip.m_szKeyStr);
  tip.SetCursor(1);
  EXPECT_EQ(Sjis(u"登録: (キー割付なし)"), tip.m_szKeyStr) << "the line's own label";
  // The text is emptied as a marker: if it is filled again, SetCursor has rebuilt the key line,
  // and if it stays empty, the key line was left alone.
  tip.m_szKeyStr[0] = 0;
  tip.SetCursor(2);
  EXPECT_EQ(Sjis(u"確定: (キー割付なし)"), tip.m_szKeyStr) << "back from a line with a function";
  tip.m_szKeyStr[0] = 0;
  tip.SetCursor(0);
  EXPECT_STREQ("", tip.m_szKeyStr) << "between plain lines only the cursor moves";
  EXPECT_EQ(0u, tip.m_nCursor);
  tip.SetCursor(7);
  EXPECT_EQ(0u, tip.m_nCursor) << "no such line";
  // No footer keys: no footer.
  tip.SetFuncNo2(Sjis(u"候補の操作").c_str(), 8, 9);
  tip.SetCursor(1);
  EXPECT_STREQ("", tip.m_szFooter);
}

TEST_F(InfoTip, PickingALineWithTheMouseTellsTheInputMethod) {
  CInfoTipMulti tip;
  tip.m_nKeyFuncNo = 60;
  for (const char16_t* line : {u"一", u"二", u"三", u"四", u"五"}) tip.AddStr(W(line), -1);
  tip.m_bSelectable = 1;
  POINT at{150, 150};
  tip.Open(instance_, parent_, &at, nullptr);
  Paint(tip);
  // Index 3, so the fourth of the five lines. Its rectangle is filled in by painting, which is why
  // Paint runs first.
  const RECT third = tip.m_Lines[3].rcLine;
  POINT over{(third.left + third.right) / 2, (third.top + third.bottom) / 2};
  ClientToScreen(tip.m_hWnd, &over);
  SetCursorPos(over.x, over.y);
  EXPECT_EQ(3, tip.getCursorDataIndex());
  // WM_SETCURSOR carries the mouse message in the high word of its lParam, so this is how the tip
  // learns of a press over itself.
  SendMessageA(tip.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(tip.m_hWnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_EQ(3u, tip.m_nCursor);
  EXPECT_EQ(1, tip.m_bCaptured);
  SendMessageA(tip.m_hWnd, WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(0, tip.m_bCaptured);
  ASSERT_EQ(2u, g_escapes.size()) << "on the press and on the release";
  for (const Escape& e : g_escapes) {
    EXPECT_EQ(CInfoTipMulti::kSelectEscape, e.code);
    EXPECT_EQ(3, e.argument);
    EXPECT_TRUE(e.zeroed) << "the rest of the packet is zero";
  }
  // The command was posted, not sent, so it reaches the parent only when the queue is emptied.
  Advance(0);
  ASSERT_FALSE(g_posted.empty());
  EXPECT_EQ(0x502u, g_posted.back().first);
  EXPECT_EQ(60u, g_posted.back().second) << "the key function runs";

  // A tip whose lines are not selectable tells nothing.
  g_escapes.clear();
  tip.m_bSelectable = 0;
  tip.selectCursor(2);
  EXPECT_TRUE(g_escapes.empty());
}

TEST_F(InfoTip, AVerticalTipLaysItsLinesOutRightToLeft) {
  CInfoTipMulti tip;
  tip.m_bVertical = 1;
  for (const char16_t* line : {u"一行", u"二行", u"三行"}) tip.AddStr(W(line), -1);
  POINT at{300, 120};
  tip.Open(instance_, parent_, &at, nullptr);
  Paint(tip);
  RECT client{};
  GetClientRect(tip.m_hWnd, &client);
  // Two pixels stay free at the right edge. From there each column begins where the one before it
  // ends, without a gap.
  EXPECT_EQ(client.right - 2, tip.m_Lines[0].rcLine.right) << "the first column at the right";
  EXPECT_EQ(tip.m_Lines[0].rcLine.left, tip.m_Lines[1].rcLine.right);
  EXPECT_EQ(tip.m_Lines[1].rcLine.left, tip.m_Lines[2].rcLine.right);
  SIZE size{};
  tip.GetSizePre(parent_, nullptr, -1, 1, 0, &size);
  EXPECT_EQ(tip.m_nStrHeight + 5, size.cx) << "the run of the lines across";
}

TEST_F(InfoTip, TheReferenceWindowNeedsRoomBesideTheTip) {
  RECT area{};
  // The work area is asked for rather than assumed, so the test holds on a screen of any size.
  GetWorkAreaFromPoint(&area, POINT{150, 150});
  CInfoTipMulti tip;
  tip.AddStr(W(u"語"), -1);
  POINT middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  tip.Open(instance_, parent_, &middle, nullptr);
  EXPECT_EQ(0, tip.DrmWindowSide()) << "beside a horizontal tip";
  tip.m_bVertical = 1;
  EXPECT_EQ(0, tip.DrmWindowSide()) << "above or below a vertical one";
  tip.m_bVertical = 0;
  // A tip that fills the work area but for less than 150 pixels a side.
  MoveWindow(tip.m_hWnd, area.left + 100, area.top + 100, area.right - area.left - 200,
             area.bottom - area.top - 200, 0);
  EXPECT_EQ(-1, tip.DrmWindowSide());
  // The flag is static and shared by all tips. With it on, the refusal comes from the lack of
  // room, and it is turned off again so that later tests do not inherit it.
  CInfoTipMulti::m_bDrmFromTips = 1;
  EXPECT_EQ(0, tip.OpenDrmWindow(0, nullptr, nullptr, nullptr));
  CInfoTipMulti::m_bDrmFromTips = 0;
}

}  // namespace
