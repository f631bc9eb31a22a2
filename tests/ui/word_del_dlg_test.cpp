// The word-delete question with the keys and mouse messages the input
// method and the capture would bring: what it shows of the word, its size,
// and which actions answer yes (key 0xF1), no (0xF0) or nothing.
#include "ui/word_del_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/shared_data.h"
#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/hosted_test.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"

namespace {

// Drives the question dialog with window messages and reads its state back through
// worddel_testing::Current(). The fixture ties an application window and a user-interface window
// to one input context, whose private block carries the word to the dialog and the dialog's handle
// back. Ask writes the record, Open shows the dialog, and Key or a sent mouse message acts on it.
// Answers come back through the escape hook into g_answers, which the tests share, so it is
// emptied in SetUp and again wherever a test counts afresh. FitWordDelWord is tested apart from
// this, with no window.
std::vector<UINT_PTR> g_answers;
// The data pointer is itself the answer, 0xF1 or 0xF0, and is never dereferenced. Escapes other
// than 0x820 are accepted with 1 but not recorded, so they cannot upset the comparisons of
// g_answers.
LRESULT RecordEscape(HIMC, UINT escape, LPVOID data) {
  if (escape == 0x820) g_answers.push_back(reinterpret_cast<UINT_PTR>(data));
  return 1;
}

LPARAM At(LONG x, LONG y) { return MAKELPARAM(x, y); }
// The result goes into the lParam of button messages, so the rectangle has to be in client
// coordinates.
LPARAM Centre(const RECT& r) { return At((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

TEST(WordDelFit, UnitsAreDroppedFromTheEndAndPairsStayWhole) {
  // Ten pixels a unit, a tail of 30.
  auto width = [](int n) { return 10 * n + 30; };
  const std::u16string plain = u"abcdef";
  // The pair takes two UTF-16 units, so this word is five units long.
  const std::u16string pair = u"abc\U0002000B";  // a pair at the end
  struct Case {
    const std::u16string* word;
    int room;
    int kept;
  };
  // The width includes the tail even for a whole word: six units need 10 * 6 + 30 = 90, so 89
  // leaves five. One unit needs 40, so 31 keeps none, and a negative room also gives 0. For the
  // pair, 79 would hold four units (70), but that would split it, so three remain.
  const Case cases[] = {
      {&plain, 90, 6}, {&plain, 89, 5}, {&plain, 31, 0}, {&plain, -5, 0},
      {&pair, 80, 5},  {&pair, 79, 3},  // the pair goes whole, never half
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.kept, FitWordDelWord(reinterpret_cast<const WCHAR*>(c.word->c_str()),
                                     static_cast<int>(c.word->size()), c.room, width))
        << c.room;
  }
}

class WordDelQuestion : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    ASSERT_EQ(1, UIInit());
    kept_ = lpShared_Common;
    // The shared block is replaced by a zeroed buffer of the fixture. GoogleTest builds a new
    // fixture for each test, so bHistoryChanged starts at 0 whatever ran before.
    lpShared_Common = reinterpret_cast<tag_Shared_CommonData*>(common_.data());
    context_ = ImmCreateContext();
    app_ = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 200, nullptr, nullptr,
                           nullptr, nullptr);
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->hWnd = app_;
    // Resizing may return another handle, so the result is stored back. The block must hold a
    // whole _tagQUIBINFO because Ask and Slot cast it to one.
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
    ImmUnlockIMC(context_);
    ui_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
    ImmSetImeEscape(RecordEscape);
    g_answers.clear();
  }
  void TearDown() override {
    // The dialog is closed first, while its window, its context and the shared buffer still exist.
    // This also runs after tests whose dialog has already been answered.
    CloseWorddelDlg(UIExtraOf(ui_));
    ImmSetImeEscape(nullptr);
    SetWindowLongA(ui_, kUIWndLongContext, 0);
    DestroyWindow(ui_);
    DestroyWindow(app_);
    ImmDestroyContext(context_);
    // common_ dies with the fixture, so the pointer must be put back before then.
    lpShared_Common = kept_;
    UIDeInit();
  }
  // The question's record in the private block.
  void Ask(const std::u16string& word, DWORD kind = 0) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    info->wordDel.dwKind = kind;
    // Clearing the whole array first keeps the end of a longer earlier word from trailing a
    // shorter one.
    std::fill(std::begin(info->wordDel.wzWord), std::end(info->wordDel.wzWord), 0);
    // At most 65 units are stored, one more than the 64 the dialog is expected to show. A word of
    // 70 therefore tests the dialog's own limit and not just this loop's.
    for (size_t i = 0; i < word.size() && i < 65; ++i) info->wordDel.wzWord[i] = word[i];
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  }
  HWND Slot() {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    HWND slot = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))->hWordDelWnd;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
    return slot;
  }
  // The dialog must be closed beforehand, because a second OpenWorddelDlg closes an open one;
  // tests that reopen it answer first. UpdateWindow sends a pending paint at once, as no message
  // loop runs here.
  HWND Open() {
    EXPECT_EQ(1, OpenWorddelDlg(ui_, UIExtraOf(ui_)));
    HWND dialog = worddel_testing::Current().dialog;
    UpdateWindow(dialog);
    return dialog;
  }
  // SendMessageA returns only after the dialog has handled the key, so the answer can be checked
  // on the next line.
  void Key(HWND dialog, WPARAM key) { SendMessageA(dialog, WM_KEYDOWN, key, 0); }

  std::vector<BYTE> common_ = std::vector<BYTE>(sizeof(tag_Shared_CommonData), 0);
  tag_Shared_CommonData* kept_ = nullptr;
  HIMC context_ = nullptr;
  HWND app_ = nullptr;
  HWND ui_ = nullptr;
};

TEST_F(WordDelQuestion, TheWordTheTitleAndTheSize) {
  Ask(std::u16string(70, u'a'));
  HWND dialog = Open();
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(dialog, Slot()) << "the input method forwards its keys while the slot names it";
  EXPECT_EQ(dialog, reinterpret_cast<HWND>(GetWindowLongA(ui_, 28)));
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(dialog, GetCapture());
  worddel_testing::View v = worddel_testing::Current();
  EXPECT_EQ(64, v.shownUnits) << "at most 64 units of the record";
  EXPECT_FALSE(v.ellipsis);
  EXPECT_FALSE(v.completionTitle);
  RECT work{};
  // The work area is looked up from the window's own centre, so the width is compared with the
  // monitor the window is on.
  GetWorkAreaFromPoint(&work, POINT{(v.window.left + v.window.right) / 2, (v.window.top + v.window.bottom) / 2});
  const LONG width = v.window.right - v.window.left;
  EXPECT_GE(width, 46 * v.hc);
  EXPECT_GE(width, v.titleWidth);
  EXPECT_LE(width, work.right - work.left);

  // A short word makes a narrower window, still 46 half characters wide
  // at least; a completion candidate has the other title.
  Key(dialog, 'N');
  Ask(u"x", 1);
  dialog = Open();
  v = worddel_testing::Current();
  EXPECT_GE(v.window.right - v.window.left, std::max(46 * v.hc, v.titleWidth));
  EXPECT_LT(v.window.right - v.window.left, width);
  EXPECT_TRUE(v.completionTitle);

  // On a narrow screen a long word is cut at its end and "..." follows; the
  // window is no wider than the work area.
  Key(dialog, 'N');
  const RECT narrow[1] = {{0, 0, 400, 300}};
  quibwin::testing::SetMonitors(narrow, narrow, 1);
  // The word is exactly 64 units, within the unit limit, so only the lack of width can shorten it.
  Ask(std::u16string(64, u'\u3042'));
  dialog = Open();
  v = worddel_testing::Current();
  EXPECT_LT(v.shownUnits, 64);
  EXPECT_GT(v.shownUnits, 0);
  EXPECT_TRUE(v.ellipsis);
  EXPECT_LE(v.window.right - v.window.left, 400);
  // The narrow screen is meant for this test alone and is withdrawn before it returns.
  quibwin::testing::SetMonitors(nullptr, nullptr, 0);
}

TEST_F(WordDelQuestion, OpeningAgainClosesWithoutAnAnswer) {
  Ask(u"word");
  HWND dialog = Open();
  // Closing returns 1 just as opening does, so the visibility and the slot have to tell the two
  // apart.
  EXPECT_EQ(1, OpenWorddelDlg(ui_, UIExtraOf(ui_)));
  EXPECT_FALSE(IsWindowVisible(dialog));
  EXPECT_EQ(nullptr, Slot());
  EXPECT_TRUE(g_answers.empty());
}

// The dialog serves the window that asks: a new user-interface window whose
// block has the address of a freed one (passed here as the same pointer)
// is not mistaken for the old window.
TEST_F(WordDelQuestion, ANewWindowWithAReusedBlockAddressIsServed) {
  Ask(u"word");
  HWND dialog = Open();
  Key(dialog, 'N');
  g_answers.clear();
  HIMC other = ImmCreateContext();
  LPINPUTCONTEXT input = ImmLockIMC(other);
  input->hWnd = app_;
  input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
  ImmUnlockIMC(other);
  HWND ui = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  SetWindowLongA(ui, kUIWndLongContext, reinterpret_cast<LONG_PTR>(other));
  EXPECT_EQ(1, OpenWorddelDlg(ui, UIExtraOf(ui_)));
  dialog = worddel_testing::Current().dialog;
  EXPECT_EQ(dialog, reinterpret_cast<HWND>(GetWindowLongA(ui, 28))) << "the asking window knows its dialog";
  input = ImmLockIMC(other);
  EXPECT_EQ(dialog, static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))->hWordDelWnd);
  ImmUnlockIMCC(input->hPrivate);
  ImmUnlockIMC(other);
  EXPECT_EQ(nullptr, Slot()) << "the old context is not asked";
  // TearDown knows only ui_ and context_, so this dialog is closed here, before its window and
  // context are destroyed.
  CloseWorddelDlg(UIExtraOf(ui));
  SetWindowLongA(ui, kUIWndLongContext, 0);
  DestroyWindow(ui);
  ImmDestroyContext(other);
}

TEST_F(WordDelQuestion, AButtonAnswersOnlyWhenReleasedOnIt) {
  Ask(u"word");
  HWND dialog = Open();
  const worddel_testing::View v = worddel_testing::Current();
  SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, Centre(v.yes));
  EXPECT_TRUE(worddel_testing::Current().yesPressed);
  // The point lies just below the caption at the left edge, away from the button.
  SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, At(2, 2 + v.caption.bottom));
  EXPECT_FALSE(worddel_testing::Current().yesPressed) << "off the button";
  SendMessageA(dialog, WM_LBUTTONUP, 0, At(2, 2 + v.caption.bottom));
  EXPECT_TRUE(g_answers.empty());
  EXPECT_TRUE(IsWindowVisible(dialog));

  // Leaving the button does not cancel the press: coming back before the release still answers
  // yes.
  SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, Centre(v.yes));
  SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, At(2, 2 + v.caption.bottom));
  SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, Centre(v.yes));
  SendMessageA(dialog, WM_LBUTTONUP, 0, Centre(v.yes));
  EXPECT_EQ((std::vector<UINT_PTR>{0xF1}), g_answers);
  EXPECT_FALSE(IsWindowVisible(dialog));
  EXPECT_EQ(nullptr, Slot());
  EXPECT_EQ(1u, lpShared_Common->bHistoryChanged);

  g_answers.clear();
  dialog = Open();
  SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, Centre(v.no));
  SendMessageA(dialog, WM_LBUTTONUP, 0, Centre(v.no));
  EXPECT_EQ((std::vector<UINT_PTR>{0xF0}), g_answers);
}

TEST_F(WordDelQuestion, EscapeUndoesADragAndOtherwiseAnswersNo) {
  Ask(u"word");
  HWND dialog = Open();
  const worddel_testing::View v = worddel_testing::Current();
  SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 5));  // on the caption
  SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, At(60, 45));
  Key(dialog, VK_ESCAPE);
  EXPECT_TRUE(g_answers.empty()) << "the drag ends";
  // Outlines are taken in pairs, one drawing to show and one to remove, so a total of 2 or 4
  // leaves nothing while 3 would leave one.
  EXPECT_EQ(0, worddel_testing::Current().outlines % 2) << "no outline left on the screen";
  RECT now{};
  GetWindowRect(dialog, &now);
  EXPECT_EQ(v.window.left, now.left);
  EXPECT_EQ(v.window.top, now.top);
  // With no drag left to undo, the same key now answers no.
  Key(dialog, VK_ESCAPE);
  EXPECT_EQ((std::vector<UINT_PTR>{0xF0}), g_answers);
}

TEST_F(WordDelQuestion, YAndNAnswerInEveryState) {
  struct Case {
    const char* state;
    WPARAM key;
    UINT_PTR answer;
  };
  // The move state is reached through the menu, so that case passes through both.
  const Case cases[] = {{"plain", 'Y', 0xF1}, {"menu", 'N', 0xF0}, {"alt", 'Y', 0xF1}, {"move", 'N', 0xF0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    g_answers.clear();
    Ask(u"word");
    HWND dialog = Open();
    // A std::string makes the comparisons below compare text; on the plain pointers == would
    // compare addresses.
    const std::string state = c.state;
    if (state == "menu" || state == "move") {
      SendMessageA(dialog, WM_RBUTTONDOWN, MK_RBUTTON, At(10, 5));
      EXPECT_TRUE(worddel_testing::Current().menuShown);
    }
    if (state == "move") {
      Key(dialog, 'M');
      EXPECT_TRUE(worddel_testing::Current().moveMode);
    }
    if (state == "alt") {
      SendMessageA(dialog, WM_SYSKEYDOWN, VK_MENU, 0);
      EXPECT_TRUE(worddel_testing::Current().altArmed);
    }
    Key(dialog, c.key);
    EXPECT_EQ((std::vector<UINT_PTR>{c.answer}), g_answers);
    EXPECT_FALSE(IsWindowVisible(dialog));
  }
}

TEST_F(WordDelQuestion, EnterBeforeTheMoveStartedLeavesMoveModeWithoutAnOutline) {
  Ask(u"word");
  HWND dialog = Open();
  SendMessageA(dialog, WM_RBUTTONDOWN, MK_RBUTTON, At(10, 5));
  Key(dialog, 'M');
  ASSERT_TRUE(worddel_testing::Current().moveMode);
  Key(dialog, VK_RETURN);
  // This snapshot is taken before the second move and is the starting place for the last
  // comparison.
  const worddel_testing::View v = worddel_testing::Current();
  EXPECT_FALSE(v.moveMode);
  EXPECT_EQ(0, v.outlines % 2);
  EXPECT_TRUE(g_answers.empty());
  // An arrow in move mode moves the place by a line; Enter then puts the
  // window there.
  SendMessageA(dialog, WM_RBUTTONDOWN, MK_RBUTTON, At(10, 5));
  Key(dialog, 'M');
  Key(dialog, VK_DOWN);
  EXPECT_TRUE(worddel_testing::Current().moveStarted);
  Key(dialog, VK_RETURN);
  RECT now{};
  GetWindowRect(dialog, &now);
  // Screen coordinates grow downwards, so a larger top means the window went down. Only the
  // direction is checked, not the distance.
  EXPECT_GT(now.top, v.window.top);
  EXPECT_EQ(0, worddel_testing::Current().outlines % 2);
  EXPECT_TRUE(g_answers.empty());
}

}  // namespace
