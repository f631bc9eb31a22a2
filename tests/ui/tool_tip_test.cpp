// The tip window on the layer's test clock: opening by function number,
// the show and hide timers, measuring (also vertical), fixed sizes, one
// tip closing another, and the 80-byte text.
#include "ui/tool_tip.h"
#include "ui/spell_tool_tip.h"
#include "ui/conjecture_tip.h"
#include "shell/quib_dialog.h"
#include "platform/core/dual_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/tick_clock.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "support/offscreen_canvas.h"

namespace quibres {
// An incomplete type is enough here, because SetUp only takes the address of kTestFixture.
struct Table;
extern const Table kTestFixture;
}  // namespace quibres

namespace {

// Time in milliseconds as the tip code sees it through FakeClock. It moves only when a test adds
// to it, and SetUp puts it back to 1000 because the variable outlives a single test.
uint64_t g_now = 1000;
uint64_t FakeClock() { return g_now; }

class ToolTip : public quibtest::HostedTest {
 protected:
  // Layer mode, resources and clock are in place before the first window is made. The parent
  // covers x 100 to 300 and y 100 to 200 on the screen, and the pointer at (150, 150) lies inside
  // it. That matters because a plain tip opens only while the pointer is over its parent.
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    quibwin::testing::SetResources(&quibres::kTestFixture);
    quib::SetTickSource(FakeClock);
    g_now = 1000;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "QuibTipParent";
    ASSERT_NE(0, RegisterClassExA(&wc));
    parent_ = CreateWindowExA(0, "QuibTipParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr,
                              nullptr, nullptr);
    SetCursorPos(150, 150);
  }
  void TearDown() override {
    // The window goes before its class, since UnregisterClassA fails while a window of that class
    // still exists.
    DestroyWindow(parent_);
    UnregisterClassA("QuibTipParent", nullptr);
    quib::SetTickSource(nullptr);
    quibwin::testing::SetResources(nullptr);
  }
  // Moves the test clock on and dispatches what became due.
  void Advance(uint64_t ms) {
    // The clock jumps once, before the queue is read, so handlers run at the final time and not at
    // the moment each timer was due. To test a limit, call this once just short of it and once to
    // pass it.
    g_now += ms;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // A tip without a window counts as not visible, so this may be asked before Open and after
  // Close.
  static bool Visible(const CToolTip& tip) { return tip.m_hWnd && IsWindowVisible(tip.m_hWnd); }

  // A made-up handle, not a loaded module; it is only handed on to Open and Create.
  HINSTANCE instance_ = reinterpret_cast<HINSTANCE>(1);
  HWND parent_ = nullptr;
};

TEST_F(ToolTip, OpeningByFunctionNumberAndThePopupTimer) {
  CToolTip tip;
  // The text is the string resource at base index plus function number: 1500 + 2 = 1502.
  tip.SetResourceIndex(1500);
  tip.SetFuncNo(2);
  POINT at{120, 120};
  tip.Open(instance_, parent_, &at, nullptr);
  EXPECT_STREQ("\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8", tip.m_szStr) << "string 1502";
  EXPECT_FALSE(Visible(tip)) << "nothing before the popup timer";
  EXPECT_EQ(0, tip.Hide()) << "not shown yet: Hide does nothing";
  // 499 and then 2 more milliseconds bracket the popup delay of 500: hidden at 499, shown at 501.
  Advance(499);
  EXPECT_FALSE(Visible(tip));
  Advance(2);
  ASSERT_TRUE(Visible(tip));
  RECT r{};
  tip.GetTipRect(&r);
  EXPECT_EQ(120, r.left);
  EXPECT_EQ(120, r.top);

  // The same function again changes nothing while it is open.
  POINT elsewhere{150, 160};
  tip.Open(instance_, parent_, &elsewhere, nullptr);
  tip.GetTipRect(&r);
  EXPECT_EQ(120, r.left);
  // Hide returns 1 because the tip was showing this time. It also ends the state in which a second
  // Open for the same function is passed over, so the next Open takes the new point and left
  // becomes 150.
  EXPECT_EQ(1, tip.Hide());
  tip.Open(instance_, parent_, &elsewhere, nullptr);
  Advance(501);
  tip.GetTipRect(&r);
  EXPECT_EQ(150, r.left) << "after Hide it opens again";

  // Close and a new Show stop a pending popup timer.
  tip.Close();
  Advance(600);
  EXPECT_FALSE(tip.IsWindow());
  tip.SetStr("again");
  tip.Open(instance_, parent_, &at, nullptr);
  // Open starts a delay at 0 and Show starts it anew at 300. At 600 the first delay would have run
  // out, but the new one has only reached 300. Another 201 brings it to 501 and the tip appears.
  Advance(300);
  tip.Show();
  Advance(300);
  EXPECT_FALSE(Visible(tip)) << "the new Show starts its delay anew";
  Advance(201);
  EXPECT_TRUE(Visible(tip));
}

TEST_F(ToolTip, TheDelayTimerHidesAStillPointer) {
  // With 1 the pointer moves before the first two ticks (150 to 151, then 152), so the tip stays,
  // and the third tick finds it still and hides the tip. With 0 the first tick hides it although
  // the pointer has moved.
  for (int whenStill : {1, 0}) {
    CToolTip tip;
    // Without auto-popup Open shows the window itself, so the only timer left to test is the one
    // that hides it.
    tip.SetAutoPopup(0);
    tip.SetAutoDelay(1);
    tip.m_bHideWhenStill = whenStill;
    tip.SetStr("tip");
    POINT at{120, 120};
    tip.Open(instance_, parent_, &at, nullptr);
    ASSERT_TRUE(Visible(tip)) << "shown at once without auto-popup";
    SetCursorPos(151, 150);
    Advance(501);
    EXPECT_EQ(whenStill == 1, Visible(tip)) << "a moved pointer keeps it only when hiding waits for stillness";
    SetCursorPos(152, 150);
    Advance(501);
    EXPECT_EQ(whenStill == 1, Visible(tip));
    Advance(501);
    EXPECT_FALSE(Visible(tip)) << "the first still tick hides it";
    tip.Close();
    // The next round must start from the same pointer position as the first, or its moves to 151
    // and 152 would mean something else.
    SetCursorPos(150, 150);
  }
}

TEST_F(ToolTip, SizesFromTheTextOrFixedAndKeptOnTheWorkArea) {
  CToolTip vertical;
  vertical.m_bVertical = 1;
  vertical.m_nMarginX = 2;
  vertical.m_nMarginY = 3;
  vertical.SetStr("\x88\xea\x93\xf1\x8e\x4f");  // three two-byte characters
  // Create followed by SetPos places a tip without Open and its timers. SetPos measures the text
  // and fills m_rcTip, which the checks below read.
  vertical.Create(instance_, parent_);
  POINT at{10, 10};
  // The layer measures a vertical font's first use differently from later
  // ones (a known quirk of its font cache): the first placing only warms it.
  vertical.SetPos(at);
  vertical.SetPos(at);
  // Each character measured on its own: the widest, and the heights added.
  LONG widest = 0, total = 0;
  // Vertical text puts one character under the other, so the column is as wide as its widest
  // character and as high as all heights together.
  for (const char* c : {"\x88\xea", "\x93\xf1", "\x8e\x4f"}) {
    SIZE one{};
    vertical.GetStrSize(c, &one);
    widest = std::max(widest, one.cx);
    total += one.cy;
  }
  EXPECT_EQ(widest, vertical.m_nTextWidth);
  EXPECT_EQ(total, vertical.m_nTextHeight);
  // Each side is the text plus the margin counted once plus 4 pixels: with margins 2 and 3 that is
  // 6 more in width and 7 more in height.
  EXPECT_EQ(widest + 2 + 4, vertical.m_rcTip.right - vertical.m_rcTip.left);
  EXPECT_EQ(total + 3 + 4, vertical.m_rcTip.bottom - vertical.m_rcTip.top);

  CToolTip fixed;
  fixed.SetStr("fixed");
  // A fixed size replaces the measured one completely: the window is exactly 300 by 40, with
  // neither margins nor the 4 pixels added.
  fixed.m_nFixedWidth = 300;
  fixed.m_nFixedHeight = 40;
  fixed.Create(instance_, parent_);
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Placed here unchanged, the tip would reach 200 pixels past the right edge and 30 past the
  // bottom, so SetPos has to shift it both ways and still keep its size.
  POINT corner{sw - 100, sh - 10};
  fixed.SetPos(corner);
  EXPECT_EQ(300, fixed.m_rcTip.right - fixed.m_rcTip.left);
  EXPECT_EQ(40, fixed.m_rcTip.bottom - fixed.m_rcTip.top);
  EXPECT_LE(fixed.m_rcTip.right, sw) << "still kept on the work area";
  EXPECT_LE(fixed.m_rcTip.bottom, sh);

  LOGFONTA font{};
  EXPECT_NE(0, vertical.GetToolTipLogFont(font));
  // lfEscapement counts tenths of a degree, so 2700 is 270 degrees, text running downwards. A face
  // name starting with '@' selects the Windows variant whose glyphs are turned for vertical
  // writing.
  EXPECT_EQ(2700, font.lfEscapement);
  EXPECT_EQ('@', font.lfFaceName[0]);
}

TEST_F(ToolTip, OneTipClosesAnotherThatAllowsIt) {
  for (int allow : {1, 0}) {
    CToolTip first, second;
    first.SetAutoPopup(0);
    second.SetAutoPopup(0);
    // The permission belongs to the tip that is already open, not to the one that opens after it.
    first.m_bPrevDestroy = allow;
    first.SetStr("first");
    second.SetStr("second");
    POINT at{120, 120};
    first.Open(instance_, parent_, &at, nullptr);
    ASSERT_TRUE(first.IsWindow());
    second.Open(instance_, parent_, &at, nullptr);
    EXPECT_EQ(allow == 0, first.IsWindow() != 0) << allow;
    EXPECT_TRUE(second.IsWindow());
  }
}

TEST_F(ToolTip, TextsKeepEightyBytesAndWholeCharacters) {
  CToolTip tip;
  // One byte plus 50 two-byte characters makes 101 bytes, with every character starting at an odd
  // offset. The cut therefore falls inside a character: 1 + 39 * 2 = 79 bytes fit, and the 80th
  // would be a lead byte alone.
  std::string hundred(1, 'a');
  while (hundred.size() < 100) hundred += "\x82\xa0";  // 'a' then two-byte characters
  EXPECT_NE(0, tip.SetStr(hundred.c_str()));
  EXPECT_EQ(79u, std::strlen(tip.m_szStr)) << "the 80th byte would start a character it cannot end";
  // The full 101 bytes still count as unchanged, although the tip holds only 79 of them.
  EXPECT_EQ(0, tip.SetStr(hundred.c_str())) << "the same text again";
  // A text set directly belongs to no function number.
  EXPECT_EQ(-1, tip.m_nFuncNo);
  tip.SetStr(std::string(100, 'x').c_str());
  // Single-byte text uses all 80 bytes, so the limit leaves out the terminator and m_szStr needs
  // room for 81.
  EXPECT_EQ(80u, std::strlen(tip.m_szStr));
}

TEST_F(ToolTip, NoTipOutsideItsParent) {
  CToolTip tip;
  tip.SetStr("tip");
  // The pointer leaves the parent while the requested point (120, 120) stays inside it, which
  // shows that the pointer decides and not the point.
  SetCursorPos(20, 20);
  POINT at{120, 120};
  tip.Open(instance_, parent_, &at, nullptr);
  EXPECT_FALSE(tip.IsWindow()) << "the pointer is not over the parent";
  tip.Open(instance_, nullptr, &at, nullptr);
  EXPECT_FALSE(tip.IsWindow());
}

TEST_F(ToolTip, ASpellingTipShowsAtOnceAndHidesAfterThreeSeconds) {
  CSpellToolTip tip;
  std::u16string hundred(100, u'綴');
  // The result is the length passed in, 100 units, while only 80 are kept, with the terminator at
  // index 80.
  EXPECT_EQ(100, tip.SetStrW(reinterpret_cast<const WCHAR*>(hundred.c_str())));
  EXPECT_EQ(std::u16string(80, u'綴'), std::u16string(reinterpret_cast<const char16_t*>(tip.m_wszStr)));
  EXPECT_EQ(0, tip.m_wszStr[80]);

  tip.SetStrW(reinterpret_cast<const WCHAR*>(u"spelling"));
  SetCursorPos(20, 20);  // the parent is not asked about the pointer
  POINT at{130, 140};
  // The last argument chooses between showing the tip and, as at the end of this test, only
  // working out its place.
  ASSERT_EQ(1, tip.Open(instance_, parent_, &at, nullptr, 1));
  EXPECT_TRUE(tip.IsSamePoint(at));
  ASSERT_TRUE(Visible(tip)) << "at once";
  SIZE text{};
  tip.GetStrSizeW(reinterpret_cast<const WCHAR*>(u"spelling"), &text);
  EXPECT_EQ(text.cx + 6, tip.m_rcTip.right - tip.m_rcTip.left) << "6 pixels of room, not 4";
  // Painted: text on the information background inside the tip.
  UpdateWindow(tip.m_hWnd);
  // The window's pixels are copied to a canvas so that At can read them. The loops below run over
  // the tip's own size, so a longer text needs a larger canvas.
  quibtest::Canvas canvas(200, 40);
  HDC window = GetDC(tip.m_hWnd);
  BitBlt(canvas.dc, 0, 0, 200, 40, window, 0, 0, SRCCOPY);
  ReleaseDC(tip.m_hWnd, window);
  bool inked = false;
  const int w = tip.m_rcTip.right - tip.m_rcTip.left, h = tip.m_rcTip.bottom - tip.m_rcTip.top;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) inked |= canvas.At(x, y) != GetSysColor(COLOR_INFOBK);
  }
  EXPECT_TRUE(inked);
  SetCursorPos(25, 25);
  // 2999 and 2 more bracket the 3000 millisecond life. The pointer was moved just before, which
  // would keep a CToolTip with m_bHideWhenStill set.
  Advance(2999);
  EXPECT_TRUE(Visible(tip));
  Advance(2);
  EXPECT_FALSE(Visible(tip)) << "the first tick hides it, moved pointer or not";
  tip.Close();
  EXPECT_FALSE(tip.IsWindow());

  // Placed only: the rectangle, no window shown.
  CSpellToolTip placed;
  placed.SetStrW(reinterpret_cast<const WCHAR*>(u"x"));
  // The result is 0 when nothing is shown, yet m_rcTip is filled in.
  EXPECT_EQ(0, placed.Open(instance_, parent_, &at, nullptr, 0));
  EXPECT_FALSE(Visible(placed));
  EXPECT_EQ(130, placed.m_rcTip.left);
}

TEST_F(ToolTip, LayeredWindows) {
  EXPECT_EQ(1, SetLayeredWindow(parent_, 1));
  EXPECT_NE(0, GetWindowLongA(parent_, GWL_EXSTYLE) & WS_EX_LAYERED);
  // Alpha 0 still goes to the attributes call, which a window without the
  // layered style refuses.
  EXPECT_EQ(0, SetLayeredWindow(parent_, static_cast<BYTE>(0)));
  // Alpha 0 takes the layered style away again, so the 0 returned above does not mean that nothing
  // happened.
  EXPECT_EQ(0, GetWindowLongA(parent_, GWL_EXSTYLE) & WS_EX_LAYERED);
}

// The tip keeps its key lines as 8-bit text, so the expected wide texts are converted before
// comparing. The std::string is a copy, made before the temporary CDualString is gone.
std::string Sjis(const char16_t* text) { return CDualString(reinterpret_cast<const WCHAR*>(text)).GetStringA(); }

TEST_F(ToolTip, TheConjectureTipWidensToItsKeyLines) {
  struct Case {
    ULONG kind;
    int dialogOpen;
    const char16_t* first;
    const char16_t* second;  // null: the line stays empty
    int wait;
  };
  // Kind 0 shows its key lines only after 1200 milliseconds, kind 8 at once. With the dialog flag
  // set, kind 8 leaves the second line empty.
  const Case cases[] = {
      {0, 0, u"確定 : (キー割付なし)", u"省入力候補 : (キー割付なし)", 1200},
      {8, 0, u"学習する : (キー割付なし)", u"修正して単語登録 : (キー割付なし)", 0},
      {8, 1, u"学習する : (キー割付なし)", nullptr, 0},
  };
  for (const Case& c : cases) {
    // The flag must be set before Open, after which the key lines are already made up.
    fRegWordDlgOpened = c.dialogOpen;
    CConjectureTip tip;
    tip.SetStrW(reinterpret_cast<const WCHAR*>(u"予測候補"));
    POINT at{130, 140};
    ASSERT_EQ(1, tip.Open(instance_, parent_, c.kind, &at, nullptr));
    EXPECT_STREQ(Sjis(c.first).c_str(), tip.m_szKeyStr);
    EXPECT_STREQ(c.second ? Sjis(c.second).c_str() : "", tip.m_szKeyStr2);
    ASSERT_TRUE(Visible(tip));
    RECT before{};
    tip.GetTipRect(&before);
    EXPECT_EQ(c.wait == 0, tip.m_bExpand != 0) << c.kind;
    if (c.wait) {
      Advance(c.wait - 1);
      EXPECT_EQ(0, tip.m_bExpand);
      Advance(2);
      EXPECT_EQ(1, tip.m_bExpand);
      RECT after{};
      tip.GetTipRect(&after);
      EXPECT_GT(after.bottom - after.top, before.bottom - before.top) << "taller by the key lines";
    }
    tip.Close();
  }
  // The last case leaves the flag at 1, which would empty the second key line in later tests.
  fRegWordDlgOpened = 0;

  CConjectureTip longer;
  std::u16string text(150, u'予');
  longer.SetStrW(reinterpret_cast<const WCHAR*>(text.c_str()));
  // This tip keeps 100 units, 20 more than CSpellToolTip.
  EXPECT_EQ(std::u16string(100, u'予'), std::u16string(reinterpret_cast<const char16_t*>(longer.m_wszStr)));
}

TEST_F(ToolTip, AClickOnTheConjectureTipCommits) {
  for (bool inside : {true, false}) {
    CConjectureTip tip;
    tip.SetStrW(reinterpret_cast<const WCHAR*>(u"候補"));
    POINT at{130, 140};
    tip.Open(instance_, parent_, 8, &at, nullptr);
    RECT r{};
    tip.GetTipRect(&r);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    quibwin::testing::Pointer(0, 0, x, y);
    quibwin::testing::Pointer(1, 1, x, y);
    Advance(1);
    EXPECT_EQ(tip.m_hWnd, GetCapture()) << "the press captures the pointer";
    // Either a release in the middle of the tip or one 40 pixels beyond its right edge. The
    // capture still brings the outside release to the tip, which must then let go of the pointer
    // without committing.
    const int endX = inside ? x : r.right + 40;
    quibwin::testing::Pointer(0, 0, endX, y);
    quibwin::testing::Pointer(2, 1, endX, y);
    // The queue is read here and not through Advance, because the message for the parent has to be
    // seen before it is dispatched: the parent's DefWindowProcA would drop it without a trace.
    g_now += 1;
    MSG msg;
    int commits = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == parent_ && msg.message == 0x502) {
        ++commits;
        EXPECT_EQ(60u, msg.wParam);
      }
      DispatchMessageA(&msg);
    }
    EXPECT_EQ(inside ? 1 : 0, commits) << inside;
    EXPECT_EQ(nullptr, GetCapture());
    tip.Close();
  }
}

}  // namespace
