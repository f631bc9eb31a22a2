// The window object on the window layer, off screen: creation and its
// rectangle, the words that tie a window to its object, and where each
// message goes (the object, or the default procedure) before, during and
// after the object's life.
#include "ui/ui_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"

namespace {

// Two recorders show where a message ends up: the window object's WinProc writes to the fixture's
// list and the default procedure to a global one. Each test creates real windows through the
// object, clears the lists just before the step it looks at, and then asks which of them holds the
// message. The three private messages choose WinProc's outcome: handled, not handled, or an
// exception. The default recorder must be installed before a window is created, because creation
// already sends messages to it.
constexpr UINT kHandled = WM_APP + 1;
constexpr UINT kNotHandled = WM_APP + 2;
constexpr UINT kThrows = WM_APP + 3;

// Global because a window procedure is a plain function with no place for a pointer to the
// fixture.
std::vector<UINT> g_default;  // messages that reached the default procedure

LRESULT RecordingDefault(HWND h, UINT m, WPARAM w, LPARAM l) {
  g_default.push_back(m);
  // The message is still passed on: creation fails, for one, unless WM_NCCREATE gets a nonzero
  // answer.
  return DefWindowProcA(h, m, w, l);
}

// Looks for one message instead of comparing whole lists, since the window layer may send others
// along with it.
bool Reached(const std::vector<UINT>& seen, UINT message) {
  return std::find(seen.begin(), seen.end(), message) != seen.end();
}

// The list is borrowed and must outlive the object; the fixture's member does, as the objects are
// locals of the tests.
class TestWnd : public CUIWnd {
 public:
  explicit TestWnd(std::vector<UINT>* seen) : seen_(seen) {}
  BOOL WinProc(UINT message, WPARAM, LPARAM) override {
    // Noted before the throw, so that kThrows also counts as having reached the object.
    seen_->push_back(message);
    if (message == kThrows) throw std::runtime_error("window object failed");
    return message == kHandled || message == WM_CREATE;
  }
  void SetVertical(int vertical) override { m_bVertical = vertical; }

 private:
  std::vector<UINT>* seen_;
};

class UIWindow : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    g_default.clear();
    uiwnd_testing::SetDefaultProc(RecordingDefault);
  }
  void TearDown() override {
    uiwnd_testing::SetDefaultProc(nullptr);
    // This flag is global; left set, it would keep messages from the objects of later tests.
    fDllDetached = 0;
  }
  std::vector<UINT> seen_;
};

TEST_F(UIWindow, CreateOnceAtTheRectangle) {
  // Windows are counted against this starting number, so any that exist already do not matter.
  const size_t windows = quibwin::testing::WindowCount();
  {
    TestWnd w(&seen_);
    EXPECT_EQ(0, w.ShowWindow(SW_SHOW)) << "no window yet: the wrappers answer 0";
    EXPECT_EQ(0, w.MoveWindow(1, 2, 3, 4, 0));
    EXPECT_EQ(static_cast<LONG>(0x80000000), w.m_ptCursor.x);

    HWND h = w.Create(nullptr, nullptr, nullptr, 0x88800000, nullptr, 0, 0);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(windows + 1, quibwin::testing::WindowCount());
    RECT r{};
    ASSERT_TRUE(w.GetWindowRect(&r));
    // Without a rectangle the window is created empty at the origin.
    EXPECT_EQ((std::vector<LONG>{0, 0, 0, 0}), (std::vector<LONG>{r.left, r.top, r.right, r.bottom}));
    EXPECT_EQ(h, w.Create(nullptr, nullptr, nullptr, 0x88800000, nullptr, 0, 0)) << "the same window";
    EXPECT_EQ(windows + 1, quibwin::testing::WindowCount());
    EXPECT_TRUE(Reached(seen_, WM_CREATE)) << "WM_CREATE reaches the object being created";
    EXPECT_TRUE(Reached(g_default, WM_NCCREATE)) << "what comes before it does not";
    EXPECT_FALSE(Reached(seen_, WM_NCCREATE));
  }
  EXPECT_EQ(windows, quibwin::testing::WindowCount()) << "the object takes its window with it";

  TestWnd owner(&seen_);
  ASSERT_NE(nullptr, owner.Create(nullptr, nullptr, nullptr, WS_POPUP, nullptr, 0, 0));
  TestWnd w(&seen_);
  const RECT at{100, 50, 110, 60};
  HWND h = w.Create(nullptr, owner.m_hWnd, "QuibUIWndTestClass", 0x88800000, &at, 1, WS_EX_TOOLWINDOW);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(100, w.m_rcWindow.left);
  EXPECT_EQ(50, w.m_rcWindow.top);
  EXPECT_EQ(10, w.GetWidth());
  EXPECT_EQ(10, w.GetHeight());
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(owner.m_hWnd), GetWindowLongA(h, UIWND_WORD_OWNER));
  // The object word is how a message finds its object; the second test empties it to show this.
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(&w), GetWindowLongA(h, UIWND_WORD_OBJECT));
  EXPECT_EQ(owner.m_hWnd, w.m_hUIWnd);
  EXPECT_TRUE(w.PtInRect(POINT{105, 55}));
  // The right edge is outside: the rectangle runs from 100 to 110, so 105 is in and 110 is not.
  EXPECT_FALSE(w.PtInRect(POINT{110, 55}));

  // A rectangle moves and converts by both corners.
  const RECT moved{200, 100, 230, 120};
  EXPECT_TRUE(w.MoveWindow(&moved, 0));
  RECT r{};
  w.GetWindowRect(&r);
  EXPECT_EQ(200, r.left);
  EXPECT_EQ(30, r.right - r.left);
  POINT client{0, 0};
  // The client origin is read from the window instead of being assumed, because the border shifts
  // it. With a border 1 wide, client.x would be 201 and the converted left edge 200 - 201 = -1.
  ASSERT_TRUE(w.ClientToScreen(&client));  // inside the thin border
  RECT screen = moved;
  EXPECT_TRUE(w.ScreenToClient(&screen));
  EXPECT_EQ(200 - client.x, screen.left);
  EXPECT_EQ(230 - client.x, screen.right);
  EXPECT_EQ(120 - client.y, screen.bottom);
  EXPECT_TRUE(w.ClientToScreen(&screen));
  EXPECT_EQ(200, screen.left);
  // Only the window goes here; the object lives on and has to cope with calls that no longer have
  // a window.
  DestroyWindow(h);
  EXPECT_EQ(0, w.ClientToScreen(&screen)) << "the window is gone";
  EXPECT_EQ(200, screen.left) << "and the rectangle stays";
  // A class can be unregistered only when none of its windows is left, so this has to follow
  // DestroyWindow.
  UnregisterClassA("QuibUIWndTestClass", nullptr);
}

TEST_F(UIWindow, WhereMessagesGo) {
  TestWnd w(&seen_);
  HWND h = w.Create(nullptr, nullptr, nullptr, 0x88800000, nullptr, 0, 0);
  ASSERT_NE(nullptr, h);
  struct Case {
    UINT message;
    bool toObject, toDefault;
  };
  const Case cases[] = {
      {kHandled, true, false},
      {kNotHandled, true, true},
      {WM_IME_NOTIFY, true, false},  // unhandled, but never to the default procedure
      {WM_IME_STARTCOMPOSITION, true, false},
      {WM_IME_CHAR, true, false},
      {kThrows, true, false},  // an exception answers 0
  };
  for (const Case& c : cases) {
    // Both lists are emptied for each case, or a message from an earlier step could count for this
    // one.
    seen_.clear();
    g_default.clear();
    const LRESULT answer = SendMessageA(h, c.message, 0, 0);
    EXPECT_EQ(c.toObject, Reached(seen_, c.message)) << c.message;
    EXPECT_EQ(c.toDefault, Reached(g_default, c.message)) << c.message;
    // Where the default procedure is not asked, the sender gets 0, even for kHandled, where
    // WinProc itself returns 1. Where it is asked, the answer is its own and is not checked.
    if (!c.toDefault) {
      EXPECT_EQ(0, answer) << c.message;
    }
  }

  // While the library is being unloaded everything goes to the default.
  fDllDetached = 1;
  // kHandled is used because the object would normally keep it, so finding it in the default list
  // proves that the object was passed over.
  seen_.clear();
  g_default.clear();
  SendMessageA(h, kHandled, 0, 0);
  EXPECT_TRUE(seen_.empty());
  EXPECT_TRUE(Reached(g_default, kHandled));
  fDllDetached = 0;

  // A window whose object word is empty has no object to go to.
  SetWindowLongA(h, UIWND_WORD_OBJECT, 0);
  seen_.clear();
  g_default.clear();
  SendMessageA(h, kHandled, 0, 0);
  EXPECT_TRUE(seen_.empty());
  EXPECT_TRUE(Reached(g_default, kHandled));
  // The word is put back so that the window leads to its object again for the rest of the test.
  SetWindowLongA(h, UIWND_WORD_OBJECT, reinterpret_cast<LONG_PTR>(&w));

  // The IME messages lie in two separate ranges: 0x10D is WM_IME_STARTCOMPOSITION, the start of
  // the first, and 0x286 is WM_IME_CHAR. The three numbers refused below lie just outside the
  // ranges.
  EXPECT_TRUE(CUIWnd::MyIsIMEMessage(0x10D));
  EXPECT_TRUE(CUIWnd::MyIsIMEMessage(0x286));
  EXPECT_FALSE(CUIWnd::MyIsIMEMessage(0x110));
  EXPECT_FALSE(CUIWnd::MyIsIMEMessage(0x280));
  EXPECT_FALSE(CUIWnd::MyIsIMEMessage(0x287));
}

TEST_F(UIWindow, TheMessagesOfItsDestructionGoToTheDefault) {
  // Held by pointer so that the object can be destroyed at a chosen moment, after the lists are
  // cleared and while they can still be read.
  auto w = std::make_unique<TestWnd>(&seen_);
  ASSERT_NE(nullptr, w->Create(nullptr, nullptr, nullptr, 0x88800000, nullptr, 0, 0));
  seen_.clear();
  g_default.clear();
  w.reset();
  EXPECT_TRUE(seen_.empty()) << "nothing reaches the object being destroyed";
  EXPECT_TRUE(Reached(g_default, WM_DESTROY));
  // With its window gone, a class that was still registered could be unregistered here, so the
  // failure shows that it no longer exists.
  EXPECT_FALSE(UnregisterClassA(cszUIWndClassName, nullptr)) << "the object took its class away";
}

TEST_F(UIWindow, CaptureItsOwnOnly) {
  TestWnd w(&seen_), other(&seen_);
  ASSERT_NE(nullptr, w.Create(nullptr, nullptr, nullptr, WS_POPUP, nullptr, 0, 0));
  ASSERT_NE(nullptr, other.Create(nullptr, nullptr, nullptr, WS_POPUP, nullptr, 0, 0));
  SetCapture(other.m_hWnd);
  // The system's ReleaseCapture would drop the capture whichever window of the thread held it, so
  // the object must check that it is its own first. Having nothing to release still answers 1.
  EXPECT_EQ(1, w.ReleaseCapture()) << "without its own capture";
  EXPECT_EQ(other.m_hWnd, GetCapture()) << "another window's capture stays";
  w.SetCapture();
  EXPECT_EQ(w.m_hWnd, GetCapture());
  EXPECT_EQ(1, w.m_bCapture);
  EXPECT_TRUE(w.ReleaseCapture());
  EXPECT_EQ(nullptr, GetCapture());
  EXPECT_EQ(0, w.m_bCapture);
}

TEST_F(UIWindow, ContextOfTheOwnerAndTheDefaultFont) {
  TestWnd owner(&seen_), w(&seen_);
  ASSERT_NE(nullptr, owner.Create(nullptr, nullptr, nullptr, WS_POPUP, nullptr, 0, 0));
  EXPECT_EQ(nullptr, w.GetContext()) << "no owner";
  ASSERT_NE(nullptr, w.Create(nullptr, owner.m_hWnd, nullptr, WS_POPUP, nullptr, 0, 0));
  // The owner exists now, but its first window word is still 0, so there is no context yet.
  EXPECT_EQ(nullptr, w.GetContext());
  EXPECT_EQ(0, w.CallSendVKey(VK_RETURN)) << "no context to send to";
  // The value is only compared and never used as a context, which is why CallSendVKey is tried
  // before it is set.
  SetWindowLongA(owner.m_hWnd, 0, 0x1234);
  EXPECT_EQ(reinterpret_cast<HIMC>(0x1234), w.GetContext());

  struct Case {
    int large, vertical;
    LONG height, escapement;
    char first;
  };
  // A negative height asks for a character height instead of a cell height. The escapement is in
  // tenths of a degree, so 2700 turns the line by 270 degrees, and a face name starting with @
  // selects the font's form for vertical writing.
  for (const Case& c : {Case{0, 0, -12, 0, '\x82'}, Case{1, 0, -20, 0, '\x82'}, Case{0, 1, -12, 2700, '@'}}) {
    w.m_bLargeFont = c.large;
    w.SetVertical(c.vertical);
    HFONT font = w.CreateDefFontIndirect();
    ASSERT_NE(nullptr, font);
    LOGFONTA lf{};
    GetObject(font, sizeof lf, &lf);
    EXPECT_EQ(c.height, lf.lfHeight);
    EXPECT_EQ(c.escapement, lf.lfEscapement);
    EXPECT_EQ(c.escapement, lf.lfOrientation);
    EXPECT_EQ(SHIFTJIS_CHARSET, lf.lfCharSet);
    EXPECT_EQ(c.first, lf.lfFaceName[0]);
    // Each pass gets a font of its own, which the caller has to delete.
    DeleteObject(font);
  }
}

}  // namespace
