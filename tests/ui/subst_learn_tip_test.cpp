// The substitution-learning tip: its question (the reading in full width,
// a long notation shortened), when it is shown, and the escape that tells
// the context the question is over.
#include "ui/subst_learn_tip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/quibce_packet.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/hosted_test.h"
#include "ui/conjecture_tip.h"
#include "ui/ui_extra.h"

namespace {

// Runs the tip that asks whether a reading should convert to a notation: the text it builds, when
// it appears and how it ends. Pending writes a question into the private block of the fixture's
// input context, SetSubstLearnInfo decides from it whether the tip comes up, and
// DestroySubstLearnTip takes it away. RecordEscape is installed as the escape handler and appends
// to g_escapes, which SetUp empties, so the counts a test checks are running totals for that test.
struct Escape {
  UINT code;
  WORD arg0, arg1;
};
std::vector<Escape> g_escapes;
LRESULT RecordEscape(HIMC, UINT escape, LPVOID data) {
  const auto* packet = static_cast<QUIBCEPACKET*>(data);
  g_escapes.push_back({escape, packet->wArg[0], packet->wArg[1]});
  return 1;
}

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class SubstLearnTipTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    g_escapes.clear();
    ImmSetImeEscape(RecordEscape);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Plain;
    // SetWindowLongA(ui_, 0, ...) writes into these extra bytes; without them the context could
    // not be stored in the window.
    wc.cbWndExtra = 16;  // the UI window's context and block
    wc.lpszClassName = "QuibSubstLearnUI";
    RegisterClassExA(&wc);
    ui_ = CreateWindowExA(0, "QuibSubstLearnUI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, ui_);
    context_ = ImmCreateContext();
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    // Pending casts the private block to _tagQUIBINFO, so it must have that size first. Resizing
    // can give a new handle, which has to be stored back.
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
    ImmUnlockIMC(context_);
  }
  void TearDown() override {
    // A null context closes the tip without an escape, while the window and the context still
    // exist.
    DestroySubstLearnTip(nullptr);
    ImmDestroyContext(context_);
    DestroyWindow(ui_);
    UnregisterClassA("QuibSubstLearnUI", nullptr);
    ImmSetImeEscape(nullptr);
  }
  // The notation is copied with its terminator and without a length check, so both must fit
  // wzSubstNotation. strncpy fills the rest of the reading with zeros, which wipes a longer one
  // left by an earlier call.
  void Pending(const char* reading, const std::u16string& notation) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    info->bSubstLearn = 1;
    std::strncpy(info->szSubstReading, reading, sizeof info->szSubstReading - 1);
    std::memcpy(info->wzSubstNotation, notation.c_str(), (notation.size() + 1) * sizeof(WCHAR));
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  }
  static bool TipShown() {
    return g_pSubstLearnTip && g_pSubstLearnTip->IsWindow() && IsWindowVisible(g_pSubstLearnTip->m_hWnd);
  }

  HWND ui_ = nullptr;
  HIMC context_ = nullptr;
  _tagUIEXTRA block_{};
};

TEST_F(SubstLearnTipTest, TheQuestion) {
  // 21 characters, one more than the 20 that are still shown whole.
  const std::u16string longer = u"一二三四五六七八九十壱弐参肆伍陸漆捌玖拾廿";
  struct Case {
    const char* reading;
    std::u16string notation, text;
  };
  // An empty reading drops its brackets too. Up to 20 characters stay as they are; the 25 of the
  // fourth case become the first 15, an ellipsis and the last two.
  const Case cases[] = {
      {"\xB6\xDE\xB8", u"学", u"「がく」から【学】に変換できるようにしますか？"},
      {"", u"学", u"から【学】に変換できるようにしますか？"},
      {"\xB6", longer.substr(0, 20), u"「か」から【" + longer.substr(0, 20) + u"】に変換できるようにしますか？"},
      {"\xB6", longer + u"ABCD",
       u"「か」から【" + longer.substr(0, 15) + u"…CD】に変換できるようにしますか？"},
      // A surrogate pair counts as one character and is never cut.
      {"\xB6", std::u16string(20, u'a') + u"\U0002000B",
       u"「か」から【" + std::u16string(15, u'a') + u"…a\U0002000B】に変換できるようにしますか？"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, SubstLearnTipText(c.reading, c.notation.c_str())) << c.reading;
}

TEST_F(SubstLearnTipTest, ClosingTellsTheContext) {
  DestroySubstLearnTip(nullptr);
  EXPECT_TRUE(g_escapes.empty()) << "no context: no escape";
  // No tip was shown in this test, yet closing with a context still sends its one escape.
  DestroySubstLearnTip(context_);
  ASSERT_EQ(1u, g_escapes.size());
  EXPECT_EQ(0xC51u, g_escapes[0].code);
  EXPECT_EQ(0, g_escapes[0].arg0);
  EXPECT_EQ(2, g_escapes[0].arg1);
}

TEST_F(SubstLearnTipTest, ShownOnlyWithAReadingANotationAndACaret) {
  // An empty reading: no tip, and the context hears the question is over.
  Pending("", u"学");
  SetSubstLearnInfo(ui_, &block_, context_);
  EXPECT_FALSE(TipShown());
  ASSERT_EQ(1u, g_escapes.size());
  EXPECT_EQ(0xC51u, g_escapes[0].code);
  // No caret rectangle: the same.
  Pending("\xB6\xDE\xB8", u"学");
  SetSubstLearnInfo(ui_, &block_, context_);
  EXPECT_FALSE(TipShown());
  // One escape for each of the two refusals.
  EXPECT_EQ(2u, g_escapes.size());
  // With a place beside the caret (here the application's window, as no
  // caret is known) the tip asks its question there.
  HWND application = CreateWindowExA(0, "QuibSubstLearnUI", "", WS_POPUP | WS_VISIBLE, 40, 50, 200, 100, nullptr,
                                     nullptr, nullptr, nullptr);
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  input->hWnd = application;
  ImmUnlockIMC(context_);
  SetWindowLongA(ui_, 0, reinterpret_cast<LONG_PTR>(context_));
  // Pending is not called again: the question refused above is still in the context's block.
  SetSubstLearnInfo(ui_, &block_, context_);
  ASSERT_TRUE(TipShown());
  EXPECT_EQ(2u, g_escapes.size()) << "nothing sent while the question stands";
  EXPECT_EQ(u"「がく」から【学】に変換できるようにしますか？",
            std::u16string(reinterpret_cast<const char16_t*>(g_pSubstLearnTip->m_wszStr)));
  EXPECT_EQ(CConjectureTip::kLearnKind, g_pSubstLearnTip->m_nKind);
  DestroySubstLearnTip(context_);
  EXPECT_FALSE(TipShown());
  EXPECT_EQ(3u, g_escapes.size());
  // Cleared before TearDown destroys the context, so the window keeps no dead handle.
  SetWindowLongA(ui_, 0, 0);
  DestroyWindow(application);
}

}  // namespace
