// The controller's key handling on the real engine: which keys it takes
// open and closed, the lone-shift command, the kana and caps locks seen on
// a lock key's release, the Windows conversion words turned into engine
// modes, and results committed from outside the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/comp_str.h"
#include "platform/windows.h"
#include "recording_ui_ctrlr.h"
#include "shell/context.h"
#include "shell/ime_blocks.h"
#include "shell/win_ui_ctrlr.h"
#include "win_ui_ctrlr_fixture.h"

namespace {

// Bits of the key data word, laid out as the high half of a key message's lParam: 0x8000 for a key
// going up, 0x4000 for one that was already down, 0x2000 for Alt held.
constexpr WORD kRelease = 0x8000;
constexpr WORD kRepeat = 0x4000;
constexpr WORD kAlt = 0x2000;
// Codes in the engine's function-key range. The tests find them in the request log through Count,
// never as keys fed in.
constexpr WORD kLoneShiftKey = QUIBCE_KEY_FUNCTION + 247;
constexpr WORD kCancelKey = QUIBCE_KEY_FUNCTION + 243;

class WinUIKeyTest : public WinUICtrlrTest {
 protected:
  // Clears the keyboard state so that no modifier is held over from an earlier test, then builds a
  // controller and drops it at once. Each test makes its own controllers on imc_, and what they
  // share is kept in the context.
  void SetUp() override {
    WinUICtrlrTest::SetUp();
    BYTE none[256] = {};
    SetKeyboardState(none);
    Initialised().reset();
  }

  // Opens both the input context and the engine context.
  void Open() {
    ImmSetOpenStatus(imc_, TRUE);
    CWinUICtrlr ui(imc_, false, false);
    ASSERT_EQ(1, ui.SetOpenStatus(true));
  }

  // Counts over the whole log since g_requests was last cleared, so a test either clears it first
  // or expects a running total.
  int Count(WORD key) const {
    return static_cast<int>(
        std::count_if(g_requests.begin(), g_requests.end(), [&](const Request& r) { return r.code == QUIBCE_REQ_KEY && r.key == key; }));
  }

  // Feeds keys as the key path does: each key is asked about, and fed
  // when it is taken.
  struct Key {
    BYTE vk, ch;
    WORD data;
  };
  // A new controller is made for each key, so anything that must last from one key to the next,
  // such as a shift waiting for its release, has to be kept in the context and not in the
  // controller.
  void Feed(std::initializer_list<Key> keys) {
    for (const Key& k : keys) {
      CWinUICtrlr ui(imc_, false, false);
      if (ui.IsKeyToProcess(k.vk, k.ch, k.data, state_)) ui.ProcessKey(k.vk, k.ch, k.data, state_);
    }
  }

  // dwResultStrLen is in bytes, hence the halving: "abc" is stored as 6 bytes and read back as 3
  // units.
  std::u16string Result(CWinUICtrlr& ui) const {
    const QuibWideCompStr& w = ui.GetCompStrBlock()->wide;
    return std::u16string(reinterpret_cast<const char16_t*>(w.wzResultStr), w.header.dwResultStrLen / 2);
  }

  // The key state handed to the controller with each key: the low bit is a lock's toggle, 0x80 a
  // key held down. It is separate from the state set by SetKeyboardState.
  BYTE state_[256] = {};
};

TEST_F(WinUIKeyTest, ALoneShiftRunsItsCommandOnceAndAnyKeyBetweenCancelsIt) {
  Open();
  {
    CWinUICtrlr ui(imc_, false, false);
    ui.GetQuibInfo()->wShiftKeyWatch = 1;
  }
  Feed({{VK_SHIFT, 0, 0}, {VK_SHIFT, 0, kRepeat}, {VK_SHIFT, 0, kRelease}});
  EXPECT_EQ(1, Count(kLoneShiftKey)) << "press, auto-repeat, release";
  // The log is not cleared before this release, so a count still at 1 means that it added nothing.
  Feed({{VK_SHIFT, 0, kRelease}});
  EXPECT_EQ(1, Count(kLoneShiftKey)) << "a second release alone does nothing";

  g_requests.clear();
  Feed({{VK_SHIFT, 0, 0}, {'A', 'A', 0}, {VK_SHIFT, 0, kRelease}});
  EXPECT_EQ(0, Count(kLoneShiftKey)) << "a letter came between";

  {
    CWinUICtrlr ui(imc_, false, false);
    ui.GetQuibInfo()->wShiftKeyWatch = 0;
  }
  Feed({{VK_SHIFT, 0, 0}, {VK_SHIFT, 0, kRelease}});
  EXPECT_EQ(0, Count(kLoneShiftKey)) << "without the watch";
}

TEST_F(WinUIKeyTest, OpenContextTakesLettersButNotReleasesOrAltPresses) {
  Open();
  CWinUICtrlr ui(imc_, false, false);
  EXPECT_NE(0, ui.IsKeyToProcess('A', 'a', 0, state_));
  EXPECT_EQ(0, ui.IsKeyToProcess('A', 'a', kRelease, state_));
  // Drops whatever the two questions above logged, so that the empty log speaks for the Alt press
  // alone.
  g_requests.clear();
  EXPECT_EQ(0, ui.IsKeyToProcess('A', 'a', kAlt, state_));
  EXPECT_TRUE(g_requests.empty()) << "refused before the engine is asked";
}

// The word-delete dialog takes no focus: while it lives the input method
// hands it every key as the messages a focused window gets, and the engine
// sees none of them.
struct KeyMessage {
  UINT message;
  WPARAM key;
  LPARAM data;
  // Lets the expected and recorded lists be compared whole, in order as well as content.
  bool operator==(const KeyMessage& o) const { return message == o.message && key == o.key && data == o.data; }
};
std::vector<KeyMessage> g_dialogKeys;

// The range from WM_KEYDOWN to WM_SYSKEYUP also holds WM_CHAR and WM_DEADCHAR, so a translated
// character sent to the dialog would be recorded too and break the comparison.
LRESULT RecordingDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) {
    g_dialogKeys.push_back({message, wParam, lParam});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WinUIKeyTest, TheWordDeleteDialogTakesEveryKeyWhileItLives) {
  Open();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RecordingDialog;
  wc.lpszClassName = "QuibRecordingWordDel";
  RegisterClassExA(&wc);
  HWND dialog = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_DISABLED, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  {
    CWinUICtrlr ui(imc_, false, false);
    ui.GetQuibInfo()->hWordDelWnd = dialog;
  }
  g_dialogKeys.clear();
  g_requests.clear();
  Feed({{'Y', 'y', 0}, {'Y', 'y', kRelease}, {VK_ESCAPE, 0, kAlt}, {VK_ESCAPE, 0, kAlt | kRelease}});
  // The data word goes into the high half of lParam over a repeat count of 1, and the Alt bit
  // selects the WM_SYS messages. Releasing Escape with Alt gives 0xA000 above 1, that is
  // 0xA0000001.
  const std::vector<KeyMessage> expected = {
      {WM_KEYDOWN, 'Y', 1},
      {WM_KEYUP, 'Y', (LPARAM{kRelease} << 16) | 1},
      {WM_SYSKEYDOWN, VK_ESCAPE, (LPARAM{kAlt} << 16) | 1},
      {WM_SYSKEYUP, VK_ESCAPE, (LPARAM{kAlt | kRelease} << 16) | 1},
  };
  EXPECT_EQ(expected, g_dialogKeys);
  // Unlike Count, this takes a key request of any value. It reads the log at each call, so it
  // serves both before and after the dialog is gone.
  auto engineKeys = [] {
    return std::count_if(g_requests.begin(), g_requests.end(), [](const Request& r) { return r.code == QUIBCE_REQ_KEY; });
  };
  EXPECT_EQ(0, engineKeys()) << "the engine saw no key";

  // The test leaves the old handle in hWordDelWnd, so a non-null field is not enough to divert a
  // key: the window must still exist. The window also has to go before its class can be
  // unregistered.
  DestroyWindow(dialog);
  g_dialogKeys.clear();
  Feed({{'Y', 'y', 0}});
  EXPECT_TRUE(g_dialogKeys.empty()) << "a gone dialog takes nothing";
  EXPECT_LT(0, engineKeys()) << "the engine has the key again";
  UnregisterClassA(wc.lpszClassName, nullptr);
}

TEST_F(WinUIKeyTest, AClosedContextOpensForAPacketAndRemembersTheLastInputKey) {
  CWinUICtrlr ui(imc_, false, false);
  ASSERT_FALSE(ui.GetInputContext()->fOpen);
  EXPECT_EQ(0, ui.IsKeyToProcess('A', 'a', 0, state_));
  // The letter is refused because the context is closed, yet its code is still recorded.
  const WORD remembered = ui.GetQuibInfo()->wLastKey;
  EXPECT_NE(0, remembered) << "the letter's engine code";
  EXPECT_EQ(0, ui.IsKeyToProcess(VK_MENU, 0, 0, state_));
  EXPECT_EQ(remembered, ui.GetQuibInfo()->wLastKey) << "Alt leaves it";
  EXPECT_EQ(0, ui.IsKeyToProcess(VK_DOWN, 0, 0, state_));
  EXPECT_EQ(0, ui.GetQuibInfo()->wLastKey) << "a key that types nothing clears it";

  EXPECT_NE(0, ui.IsKeyToProcess(VK_PACKET, 0, 0, state_));
  EXPECT_TRUE(ui.GetInputContext()->fOpen);
}

TEST_F(WinUIKeyTest, ALockKeysReleaseRecordsChangedTogglesAndIsRefused) {
  CWinUICtrlr ui(imc_, false, false);
  ui.FlushMessage();
  state_[VK_KANA] = 1;
  EXPECT_EQ(0, ui.IsKeyToProcess(VK_KANA, 0, kRelease, state_));
  EXPECT_EQ(1u, ui.GetQuibInfo()->bKanaLock);
  EXPECT_EQ(0u, ui.GetQuibInfo()->bCapsLockOn);
  EXPECT_EQ(DWORD{kNotifyStatus}, ui.GetNotifyFlags() & kNotifyStatus) << "private notice 0";

  // The kana toggle is still 1 and now matches the recorded lock, and caps is 0 in both, so this
  // release finds no difference to announce.
  ui.FlushMessage();
  ui.IsKeyToProcess(VK_CAPITAL, 0, kRelease, state_);
  EXPECT_EQ(0u, ui.GetNotifyFlags() & kNotifyStatus) << "nothing changed";
}

TEST_F(WinUIKeyTest, ShiftAndControlMakeTheModifierState) {
  CWinUICtrlr ui(imc_, false, false);
  ui.GetQuibInfo()->navi.bNaviOn = 1;
  ui.FlushMessage();
  ui.IsKeyToProcess(VK_SHIFT, 0, 0, state_);
  EXPECT_EQ(1u, ui.GetQuibInfo()->dwModifierState);
  EXPECT_EQ(DWORD{kNotifyPrivate4}, ui.GetNotifyFlags() & kNotifyPrivate4);
  // Shift alone gave 1; with shift held in the keyboard state, pressing control gives 3, so
  // control counts 2.
  BYTE both[256] = {};
  both[VK_SHIFT] = 0x80;
  SetKeyboardState(both);
  ui.IsKeyToProcess(VK_CONTROL, 0, 0, state_);
  EXPECT_EQ(3u, ui.GetQuibInfo()->dwModifierState);
  // The result is 0 and not 2: the state is worked out afresh from the keys held, and control was
  // never marked as held in either array.
  ui.IsKeyToProcess(VK_SHIFT, 0, kRelease, state_);
  EXPECT_EQ(0u, ui.GetQuibInfo()->dwModifierState) << "one shift key up, control not held";
}

// Kana input is 0 in just the rows with IME_CMODE_ROMAN, and IME_SMODE_NONE sends no conversion
// mode at all. Character code, symbol and no-conversion each select their own input mode, 3, 4 and
// 2, in place of 1.
TEST_F(WinUIKeyTest, ConversionWordsBecomeEngineModes) {
  struct Case {
    const char* name;
    DWORD conversion, sentence;
    WORD input, kana, type;
    int conversionMode;  // -1: not sent
  };
  const Case cases[] = {
      {"native full romaji, no sentence mode", IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN, IME_SMODE_NONE,
       1, 0, 6, -1},
      {"full katakana, automatic", IME_CMODE_NATIVE | IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE, IME_SMODE_AUTOMATIC, 1,
       1, 2, 2},
      {"half katakana, prediction", IME_CMODE_NATIVE | IME_CMODE_KATAKANA, IME_SMODE_PHRASEPREDICT, 1, 1, 4, 0},
      {"full alphanumerics in code input", IME_CMODE_FULLSHAPE | IME_CMODE_CHARCODE, IME_SMODE_PLAURALCLAUSE, 3, 1, 3,
       1},
      {"no conversion, half alphanumerics, fixed", IME_CMODE_NOCONVERSION, IME_SMODE_NONE, 2, 1, 10, -1},
      {"symbol input, single clause", IME_CMODE_SYMBOL | IME_CMODE_ROMAN, IME_SMODE_SINGLECONVERT, 4, 0, 5, 1},
  };
  for (const Case& c : cases) {
    g_requests.clear();
    {
      CWinUICtrlr ui(imc_, false, false);
      ui.SetConversionStatus(c.conversion, c.sentence);
    }
    std::vector<std::pair<unsigned short, WORD>> sent;
    // Keeps only the four mode requests, in the order sent, so the comparison also fails on a
    // repeated or reordered one.
    for (const Request& r : g_requests) {
      if (r.code == QUIBCE_REQ_SET_ROT_MODE_F || r.code == QUIBCE_REQ_SET_KAN_MODE ||
          r.code == QUIBCE_REQ_SET_CHAR_ATTRIBUTE || r.code == QUIBCE_REQ_SET_HEN_MODE) {
        sent.emplace_back(r.code, r.arg);
      }
    }
    std::vector<std::pair<unsigned short, WORD>> expected = {{QUIBCE_REQ_SET_ROT_MODE_F, c.input},
                                                             {QUIBCE_REQ_SET_KAN_MODE, c.kana},
                                                             {QUIBCE_REQ_SET_CHAR_ATTRIBUTE, c.type}};
    if (c.conversionMode >= 0) expected.emplace_back(QUIBCE_REQ_SET_HEN_MODE, static_cast<WORD>(c.conversionMode));
    EXPECT_EQ(expected, sent) << c.name;
  }
}

TEST_F(WinUIKeyTest, AnOutsideResultCancelsTheCompositionAndCommitsInTheNamedFont) {
  Open();
  CWinUICtrlr ui(imc_, false, false);
  EXPECT_EQ(0, ui.SetResultString(nullptr, nullptr, nullptr));
  EXPECT_EQ(0, Count(kCancelKey)) << "nothing done for no text";
  EXPECT_EQ(1, ui.SetResultString(nullptr, "abc", nullptr));
  EXPECT_EQ(1, Count(kCancelKey));
  EXPECT_EQ(u"abc", Result(ui));
  // A reference into the composition block, so the font check at the end sees what the second
  // commit wrote there.
  const QuibCompClauseArea& area = ui.GetCompStrBlock()->wide.clauses;
  EXPECT_EQ(0u, area.dwFontNameSize) << "no font name";
  ASSERT_EQ(1u, area.dwResultClauseByteCount);
  EXPECT_EQ(16, area.abResultClauseBytes[0]);
  EXPECT_EQ(0u, ui.GetCompStrBlock()->header.dwCompStrLen);
  EXPECT_NE(0u, ui.GetNotifyFlags() & kNotifyResult);

  EXPECT_EQ(1, ui.SetResultString(reinterpret_cast<const WCHAR*>(u"漢字"), "ignored", "MS Mincho"));
  EXPECT_EQ(u"漢字", Result(ui)) << "the UTF-16 text wins";
  EXPECT_EQ(u"MS Mincho", std::u16string(reinterpret_cast<const char16_t*>(area.wzFontName)));
}

TEST_F(WinUIKeyTest, DecisionStringCommitsTheCompositionJoinedWithTheText) {
  Open();
  // The n is still open when j arrives and becomes ん, so the five letters compose かんじ. The
  // controller made afterwards finds that composition in the context.
  Feed({{'K', 'k', 0}, {'A', 'a', 0}, {'N', 'n', 0}, {'J', 'j', 0}, {'I', 'i', 0}});
  CWinUICtrlr ui(imc_, false, false);
  ASSERT_NE(0u, ui.GetCompStrBlock()->header.dwCompStrLen) << "composing";
  // A null text is refused and leaves the composition alone, as the next call still commits かんじ in
  // front of です.
  EXPECT_EQ(0, ui.DecisionString(nullptr));
  EXPECT_EQ(1, ui.DecisionString(reinterpret_cast<const WCHAR*>(u"です")));
  EXPECT_EQ(u"かんじです", Result(ui));
  EXPECT_EQ(0u, ui.GetCompStrBlock()->header.dwCompStrLen);

  // The earlier result is replaced, not extended: only the new text is read back.
  EXPECT_EQ(1, ui.DecisionString(reinterpret_cast<const WCHAR*>(u"。")));
  EXPECT_EQ(u"。", Result(ui)) << "nothing composed: the text alone";
}

}  // namespace
