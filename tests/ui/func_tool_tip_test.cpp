// The function tip over a real input context of the store: the state and
// mode lines read from its private block, the key request sent to the
// input method, the bounded state line, the show and leave timers on the
// layer's test clock, placement against the work area, and the tip placed
// at a point.
#include "ui/func_tool_tip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/quibce_packet.h"
#include "platform/core/dual_string.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/tick_clock.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/ui_services.h"
#include "support/hosted_test.h"
#include "ui/ui_placement.h"

namespace quibres {
// Only the address of the fixture is taken here, so the type can stay incomplete.
struct Table;
extern const Table kTestFixture;
}  // namespace quibres

namespace {

// Time in milliseconds as the tip's timers see it. SetUp puts it back to 1000 and Advance moves
// it, so no test waits in real time.
uint64_t g_now = 1000;
uint64_t FakeClock() { return g_now; }

// Turns a UTF-16 literal into the narrow string the tip keeps in its char buffers. A kana takes
// two bytes there, which the length checks below count on.
std::string Sjis(const char16_t* text) { return CDualString(reinterpret_cast<const WCHAR*>(text)).GetStringA(); }

// The key requests the input method was sent: the function number, and
// whether the rest of the packet came zeroed.
struct KeyRequest {
  WORD function;
  bool zeroed;
};
std::vector<KeyRequest> g_keyRequests;
// Static because AnswerKeys hands out its address: the caller reads the table after the handler
// has returned.
const WORD kKeys[4] = {0xFFFF, 0x20, 0x1C, 0xFFFF};

// Stands in for the input method. Any escape other than the key request answers 0 and leaves no
// record, so g_keyRequests holds key requests alone.
LRESULT AnswerKeys(HIMC, UINT escape, LPVOID data) {
  if (escape != CFuncToolTip::kKeyEscape) return 0;
  // The block is the engine's packet: the function in its first argument
  // word, the keys' table answered in its first argument pointer.
  auto* packet = static_cast<QUIBCEPACKET*>(data);
  // The function word is cleared in a copy, so that the remainder can be compared with a zeroed
  // packet while the original keeps its number. This has to come before pArg[0] is filled in
  // below, or the answer itself would count as a non-zero byte.
  QUIBCEPACKET rest = *packet;
  rest.wArg[0] = 0;
  QUIBCEPACKET zero{};
  g_keyRequests.push_back({packet->wArg[0], std::memcmp(&rest, &zero, sizeof rest) == 0});
  packet->pArg[0] = const_cast<WORD*>(kKeys);
  return 1;
}

// Builds the chain the tip follows to its state: the palette names the user-interface window at
// offset 8, that window names the input context at offset 0, and the context's private block holds
// the modes. Breaking one link is enough to take the state away.
class FuncTip : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    quibwin::testing::SetResources(&quibres::kTestFixture);
    quib::SetTickSource(FakeClock);
    g_now = 1000;
    g_keyRequests.clear();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    // The window longs at offsets 0 and 8 live in these extra bytes; without them the handles
    // could not be stored.
    wc.cbWndExtra = 32;
    wc.lpszClassName = "QuibFuncTipWindow";
    ASSERT_NE(0, RegisterClassExA(&wc));
    ui_ = CreateWindowExA(0, "QuibFuncTipWindow", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // A popup without a border, so client and screen coordinates differ by just (100, 100). The
    // pointer at (150, 150) is client (50, 50), inside Button().
    parent_ = CreateWindowExA(0, "QuibFuncTipWindow", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
    context_ = ImmCreateContext();
    ASSERT_NE(nullptr, context_);
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    // Resizing may move the block and return another handle, so the result is stored back in the
    // context.
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
    ImmUnlockIMC(context_);
    Info()->dwSignature = kQuibSignature;
    Unlock();
    ImmSetOpenStatus(context_, 1);
    // The palette names the user-interface window, which holds the context.
    SetWindowLongA(parent_, 8, reinterpret_cast<LONG_PTR>(ui_));
    SetWindowLongA(ui_, 0, reinterpret_cast<LONG_PTR>(context_));
    ImmSetImeEscape(AnswerKeys);
    SetCursorPos(150, 150);
  }
  void TearDown() override {
    ImmSetImeEscape(nullptr);
    // The dictionary test points this at memory owned by its own body, which is already freed when
    // TearDown runs.
    lpShared = nullptr;
    // Both windows go before their class, since a class with live windows cannot be unregistered.
    DestroyWindow(parent_);
    DestroyWindow(ui_);
    ImmDestroyContext(context_);
    UnregisterClassA("QuibFuncTipWindow", nullptr);
    quib::SetTickSource(nullptr);
    quibwin::testing::SetResources(nullptr);
  }
  // Returns with the private block still locked; only the context's own lock is released. Each
  // call needs one Unlock() after the last use of the pointer.
  _tagQUIBINFO* Info() {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    ImmUnlockIMC(context_);
    return info;
  }
  // Locks the context again just to reach the block's handle, then drops the lock that Info() left
  // on the block.
  void Unlock() {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  }
  // The pointer given to the change is valid only during the call, as the block is unlocked right
  // after it.
  void Set(const std::function<void(_tagQUIBINFO*)>& change) {
    change(Info());
    Unlock();
  }
  // Moves the clock in one jump and then dispatches until the queue is empty. Timers that fell due
  // run here, at the new time, not at the moment each was due.
  void Advance(uint64_t ms) {
    g_now += ms;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  static bool Visible(const CToolTip& tip) { return tip.m_hWnd && IsWindowVisible(tip.m_hWnd); }
  // A button under the pointer, in the palette's client coordinates.
  RECT Button() const { return RECT{40, 40, 60, 60}; }

  HINSTANCE instance_ = reinterpret_cast<HINSTANCE>(1);
  HWND parent_ = nullptr;
  HWND ui_ = nullptr;
  HIMC context_ = nullptr;
};

TEST_F(FuncTip, StateAndModeLinesFollowTheContext) {
  struct Case {
    int function;
    std::function<void(_tagQUIBINFO*)> state;
    bool open;
    const char16_t* expected;
  };
  auto none = [](_tagQUIBINFO*) {};
  // The rows also fix which field wins: a fixed character mode hides dwConvMode, and kana lock
  // hides caps lock. With the input method closed, 516 and 520 offer to turn it on instead of
  // naming their mode, while 519 still reports the keyboard.
  const Case cases[] = {
      {517, [](_tagQUIBINFO* i) { i->dwFixedCharMode = 1; i->dwConvMode = 0; }, true, u"入力文字種：固定入力"},
      {517, [](_tagQUIBINFO* i) { i->dwFixedCharMode = 1; i->dwConvMode = 2; }, true, u"入力文字種：固定入力"},
      {517, [](_tagQUIBINFO* i) { i->dwConvMode = 1; i->dwFukugougoSubMode = 1; }, true,
       u"変換モード：複合語変換･人名優先"},
      {520, none, false, u"日本語入力オン"},
      {516, none, false, u"日本語入力オン"},
      {520, [](_tagQUIBINFO* i) { i->dwConvType = 3; }, true, u"表現モード：話し言葉関西"},
      {518, [](_tagQUIBINFO* i) { i->dwInputMode = 1; i->bRomanInput = 1; }, true, u"入力モード：ローマ字漢字入力"},
      {518, [](_tagQUIBINFO* i) { i->dwInputMode = 3; }, true, u"入力モード：コード入力"},
      {519, [](_tagQUIBINFO* i) { i->bKanaLock = 1; i->bCapsLockOn = 1; }, false, u"キーボード状態：カナ"},
      {516, [](_tagQUIBINFO* i) { i->dwCharMode = 4; }, true, u"入力文字種：半角カタカナ"},
      {516, [](_tagQUIBINFO* i) { i->dwLettersMode = 3; }, true, u"入力文字種：全角英字"},
      {80, [](_tagQUIBINFO* i) { i->dwConvMode = 1; i->dwConvType = 3; }, true, u"一般"},
      {80, [](_tagQUIBINFO* i) { i->dwConvType = 256; }, true, u"文語"},
      {223, [](_tagQUIBINFO* i) { i->dwOkuriganaMode = 7; }, true, u"全て"},
      {512, [](_tagQUIBINFO* i) { i->dwGakusyuMode = 2; }, true, u"学習メモリ"},
      {515, none, true, u"日本語入力オン／オフ切替"},
  };
  for (const Case& c : cases) {
    // Each case starts from a zeroed block, so no mode leaks in from the row before. The signature
    // is carried across the reset.
    Set([](_tagQUIBINFO* i) {
      const DWORD signature = i->dwSignature;
      std::memset(i, 0, sizeof *i);
      i->dwSignature = signature;
    });
    Set(c.state);
    ImmSetOpenStatus(context_, c.open);
    CFuncToolTip tip;
    char out[CFuncToolTip::kStateBytes + 1] = {};
    EXPECT_EQ(1, tip.checkFuncKeyDisp(parent_, c.function, out)) << c.function;
    EXPECT_EQ(Sjis(c.expected), out) << c.function;
  }
  ImmSetOpenStatus(context_, 1);

  // Without a context nothing is read; a function without a state has none.
  CFuncToolTip tip;
  char out[CFuncToolTip::kStateBytes + 1] = {};
  SetWindowLongA(parent_, 8, 0);
  EXPECT_EQ(0, tip.checkFuncKeyDisp(parent_, 518, out));
  EXPECT_STREQ("", out);
  // The link is restored first, so the 0 for function 8 comes from the function and not from a
  // missing context.
  SetWindowLongA(parent_, 8, reinterpret_cast<LONG_PTR>(ui_));
  EXPECT_EQ(0, tip.checkFuncKeyDisp(parent_, 8, out));
  EXPECT_STREQ("", out);
}

TEST_F(FuncTip, KeysAreAskedOnlyForFunctionsThatShowThem) {
  // 299 and 300 are the two sides of the limit. 512 has a state line, as the table above shows,
  // yet asks for no keys.
  for (int function : {8, 299, 300, 301, 512}) {
    g_keyRequests.clear();
    CFuncToolTip tip;
    tip.SetFuncNo(function);
    RECT button = Button();
    tip.Open(instance_, parent_, nullptr, &button, 1, "name");
    if (function < 300 && function != 512) {
      ASSERT_EQ(1u, g_keyRequests.size()) << function;
      EXPECT_EQ(function, g_keyRequests[0].function);
      EXPECT_TRUE(g_keyRequests[0].zeroed) << "the request block is zero-filled";
    } else {
      EXPECT_TRUE(g_keyRequests.empty()) << function;
      EXPECT_STREQ("", tip.m_szKeyLine);
    }
  }
  // Without the key flag nothing is asked.
  g_keyRequests.clear();
  CFuncToolTip tip;
  tip.SetFuncNo(8);
  RECT button = Button();
  tip.Open(instance_, parent_, nullptr, &button, 0, nullptr);
  EXPECT_TRUE(g_keyRequests.empty());
}

TEST_F(FuncTip, ALongDictionarySetNameLeavesAWholeStateLine) {
  auto shared = std::make_unique<tag_SharedData>();
  std::memset(shared.get(), 0, sizeof *shared);
  for (int i = 0; i < 80; ++i) shared->DicSet[2].wzTitle[i] = u'あ';
  lpShared = shared.get();
  CFuncToolTip tip;
  char out[CFuncToolTip::kStateBytes + 1] = {};
  EXPECT_EQ(1, tip.checkFuncKeyDisp(parent_, 19, out));
  // 80 characters of two bytes each: checkFuncKeyDisp itself does not shorten the name.
  EXPECT_EQ(160u, std::strlen(out)) << "the whole name";
  tip.SetFuncNo(19);
  RECT button = Button();
  tip.Open(instance_, parent_, nullptr, &button, 1, nullptr);
  const std::string line = tip.m_szStateLine;
  // The line is cut to 80 bytes: two for the opening bracket and 78 for 39 whole characters, so
  // the last two bytes form a complete one.
  EXPECT_EQ(80u, line.size());
  EXPECT_EQ(Sjis(u"【あ"), line.substr(0, 4));
  EXPECT_EQ(Sjis(u"あ"), line.substr(78)) << "never half a character";
  // An empty name gives no state, but the function is one of a context.
  std::memset(out, 'x', 4);
  // The buffer is non-empty beforehand, so an empty string proves that the call wrote the
  // terminator itself.
  EXPECT_EQ(1, tip.checkFuncKeyDisp(parent_, 20, out));
  EXPECT_STREQ("", out);
}

TEST_F(FuncTip, ShowsAfterTheDelayAndClosesWhenThePointerLeaves) {
  CFuncToolTip tip;
  tip.SetFuncNo(2);
  RECT button = Button();
  tip.Open(instance_, parent_, nullptr, &button, 0, nullptr);
  EXPECT_EQ(Sjis(u"あいうえお"), tip.m_szLine) << "string 1502";
  // Opened at 1000, the tip is still hidden at 1499 and visible at 1501, which brackets a delay of
  // 500 ms.
  Advance(499);
  EXPECT_FALSE(Visible(tip));
  Advance(2);
  ASSERT_TRUE(Visible(tip));
  RECT r{};
  tip.GetTipRect(&r);
  // The pointer is at (150, 150), so the offsets are 5 across and 18 down.
  EXPECT_EQ(155, r.left) << "right of the pointer";
  EXPECT_EQ(168, r.top) << "below it";
  EXPECT_EQ(tip.m_nTipWidth, r.right - r.left);
  Advance(100);
  EXPECT_TRUE(Visible(tip)) << "no hide timer while the pointer stays";
  // Moves over the same button leave it.
  tip.Open(instance_, parent_, nullptr, &button, 0, nullptr);
  EXPECT_TRUE(Visible(tip));
  // Client (150, 50): still over the palette, but outside the button. Leaving the button alone
  // must close the tip.
  SetCursorPos(250, 150);
  // The 5 ms poll runs at the layer's shortest timer interval, 10 ms.
  Advance(11);
  EXPECT_FALSE(tip.IsWindow()) << "closed once the pointer left the button";

  // A pointer that leaves before the delay sees nothing.
  SetCursorPos(150, 150);
  tip.SetFuncNo(2);
  tip.Open(instance_, parent_, nullptr, &button, 0, nullptr);
  SetCursorPos(250, 150);
  Advance(501);
  EXPECT_FALSE(Visible(tip));
}

TEST_F(FuncTip, ATipThatWouldPassTheBottomOpensAboveThePointer) {
  RECT area{};
  GetWorkAreaFromPoint(&area, POINT{150, 150});
  MoveWindow(parent_, 100, area.bottom - 40, 200, 40, 0);
  // Placed below, the tip would start 18 under the pointer, only 2 above the bottom of the work
  // area.
  SetCursorPos(150, area.bottom - 20);
  CFuncToolTip tip;
  tip.SetFuncNo(2);
  RECT button{40, 10, 60, 30};
  tip.Open(instance_, parent_, nullptr, &button, 0, nullptr);
  Advance(501);
  ASSERT_TRUE(Visible(tip));
  RECT r{};
  tip.GetTipRect(&r);
  // The usual 18 down, then up by the tip's height plus 30. A tip 20 high gets its top 32 above
  // the pointer and its bottom 12 above it.
  EXPECT_EQ(area.bottom - 20 + 18 - (tip.m_nTipHeight + 30), r.top);
  EXPECT_LT(r.bottom, area.bottom - 20) << "above the pointer";
}

TEST_F(FuncTip, AModeButtonIsLaidOutAgainOnlyWhenItsModeChanged) {
  Set([](_tagQUIBINFO* i) { i->dwInputMode = 1; i->bRomanInput = 1; });
  CFuncToolTip tip;
  tip.SetFuncNo(518);
  RECT button = Button();
  tip.Open(instance_, parent_, nullptr, &button, 0, nullptr);
  Advance(501);
  ASSERT_TRUE(Visible(tip));
  EXPECT_EQ(Sjis(u"入力モード：ローマ字漢字入力"), tip.m_szLine);
  tip.Open(instance_, parent_, nullptr, &button, 0, nullptr);
  EXPECT_TRUE(Visible(tip)) << "the same mode: nothing happens";
  Set([](_tagQUIBINFO* i) { i->dwInputMode = 2; });
  tip.Open(instance_, parent_, nullptr, &button, 0, nullptr);
  // The new text is there as soon as Open returns, before the clock moves; only the window waits
  // for a fresh delay.
  EXPECT_EQ(Sjis(u"入力モード：半角入力"), tip.m_szLine);
  EXPECT_FALSE(Visible(tip)) << "laid out again, waiting for its delay";
  Advance(501);
  EXPECT_TRUE(Visible(tip));
}

TEST_F(FuncTip, AFixedPositionTipStandsAtItsPointForItsHideTime) {
  CFixedPosTip tip;
  // A time of -1 selects the default, 500 ms to show and 5000 ms to stay.
  tip.SetAutoPopTime(-1);
  tip.SetAutoHideTime(-1);
  EXPECT_EQ(500, tip.m_nAutoPopupTime);
  EXPECT_EQ(5000, tip.m_nAutoDelayTime);
  tip.SetFuncNo(2);
  POINT at{300, 200};
  tip.Open(instance_, parent_, &at, nullptr, 0, nullptr);
  Advance(501);
  ASSERT_TRUE(Visible(tip));
  RECT r{};
  tip.GetTipRect(&r);
  // The point is used as it stands, without the 5 and 18 added beside a pointer.
  EXPECT_EQ(300, r.left);
  EXPECT_EQ(200, r.top);
  SetCursorPos(20, 20);
  // Shown at 1501, the tip is due to close near 6501. The two steps look at 6491 and 6511, on
  // either side of it.
  Advance(4990);
  EXPECT_TRUE(tip.IsWindow()) << "no button to leave: it stays";
  Advance(20);
  EXPECT_FALSE(tip.IsWindow()) << "closed 5,000 ms after it showed";
}

// Outside the fixture, so it has to force the layer's mode itself.
TEST(GUIThreadInfo, TheBoundQueryAnswersAsTheLayer) {
  quibwin::testing::ForceMode(true);
  GUITHREADINFO direct{};
  direct.cbSize = sizeof direct;
  GUITHREADINFO bound{};
  bound.cbSize = sizeof bound;
  // The bound query is compared with the direct call, not with a fixed result, so the test holds
  // whether or not a window has the focus.
  const BOOL expected = GetGUIThreadInfo(0, &direct);
  EXPECT_EQ(expected, QbGetGUIThreadInfo(0, &bound));
  EXPECT_EQ(direct.hwndFocus, bound.hwndFocus);
  // cbSize stays 0 here; the caller has to fill it in before the query accepts the record.
  GUITHREADINFO wrong{};
  EXPECT_EQ(0, QbGetGUIThreadInfo(0, &wrong)) << "a record of the wrong size";
}

}  // namespace
