// The system side as the library's own process sees it: the keyboard state
// a fed key leaves, the synthetic keys of a timed commit fed back through
// the same key path, and the document requests the application window
// answers through the manager's request entry.
#include "shell/ime_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/comp_str.h"
#include "platform/core/dual_string.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/tick_clock.h"
#include "platform/windows.h"
#include "shell/ime_entry.h"
#include "support/hosted_test.h"

namespace {

// The clock moves only when a test adds to it, so elapsed times are exact. Nothing sets it back,
// which is why a test measures from a start value it reads itself.
uint64_t g_systemTick = 7000000;
uint64_t SystemTick() { return g_systemTick; }

// Each test gets its own client, open and working in a temporary user folder. Tests drive it
// through the QbIme calls and read what reached the windows with Take, or look into the context
// directly.
class ImeSystemTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    // Key state and queued synthetic keys are reached without a client, so a former test could
    // leave some behind. A Caps Lock left on would turn round the toggle checks, which count from
    // 0.
    BYTE none[256] = {};
    SetKeyboardState(none);
    quibwin::TakeSyntheticKeys();
    const std::string folder = users_.path() + "/";
    const QbImeInstallation installation{mng(), nullptr, folder.c_str(), nullptr, 0, nullptr, nullptr, 0, nullptr};
    client_ = QbImeOpenClient(&installation);
    ASSERT_NE(nullptr, client_);
    QbImeSetOpen(client_, 1);
    QbImeTakeMessages(client_, nullptr, 0);
  }
  void TearDown() override {
    // Null when opening failed or when a test closed the client itself; such a test clears the
    // pointer so that the client is not closed a second time here.
    if (client_ != nullptr) QbImeCloseClient(client_);
    // Reset after every test, since a source left behind would freeze time for the tests after it.
    quib::SetTickSource(nullptr);
  }
  std::vector<QbImeMessage> Take() {
    std::vector<QbImeMessage> m(256);
    // The returned count is cut to the buffer's size, because a larger one would make resize
    // append blank messages that nobody wrote.
    m.resize(std::min<size_t>(QbImeTakeMessages(client_, m.data(), 256), 256));
    return m;
  }

  quibtest::TempDir users_;
  QbImeClient* client_ = nullptr;
};

TEST_F(ImeSystemTest, ThePredictionDictionaryIsTheFirstAbbreviationFileSwitchedOn) {
  QbImeCloseClient(client_);
  client_ = nullptr;
  // SHARED_PATH_SIZE characters need one more place for the terminator, so this is the shortest
  // text that overflows a field of that size.
  const std::string folder = users_.path() + "/", tooLong(SHARED_PATH_SIZE, 'p');
  QbImeInstallation installation{mng(), nullptr, folder.c_str(), nullptr, 0, nullptr, tooLong.c_str(), 0, nullptr};
  EXPECT_EQ(nullptr, QbImeOpenClient(&installation)) << "a path too long for its field is refused, not cut";
  installation.predictionDictionary = "/dic/quib20_predict.dic";
  client_ = QbImeOpenClient(&installation);
  ASSERT_NE(nullptr, client_);
  EXPECT_STREQ("/dic/quib20_predict.dic", reinterpret_cast<const char*>(lpShared) + prof_setting::kAbbrevSystem);
  EXPECT_EQ(1u, SharedField<DWORD>(lpShared, prof_setting::kAbbrevSwitch));
}

TEST_F(ImeSystemTest, AFedKeyLeavesTheKeyboardStateTheSystemWould) {
  QbImeSetOpen(client_, 0);
  QbImeFeedKey(client_, VK_LSHIFT, 0);
  EXPECT_NE(0, GetKeyState(VK_SHIFT) & 0x8000) << "the left Shift holds Shift";
  EXPECT_NE(0, GetKeyState(VK_LSHIFT) & 0x8000);
  QbImeFeedKey(client_, VK_LSHIFT, 1);
  EXPECT_EQ(0, GetKeyState(VK_SHIFT) & 0x8000);
  for (int vk : {VK_CAPITAL, VK_KANA}) {
    QbImeFeedKey(client_, vk, 0);
    QbImeFeedKey(client_, vk, 1);
    // Bit 0 is the toggle and flips on the press alone: one press and release gives 1, a second
    // gives 0. If the release flipped it too, the first pair would already end at 0.
    EXPECT_EQ(1, GetKeyState(vk) & 1) << vk << " toggles on its press";
    QbImeFeedKey(client_, vk, 0);
    QbImeFeedKey(client_, vk, 1);
    EXPECT_EQ(0, GetKeyState(vk) & 1) << vk;
  }
  Take();
  // Shift and a letter on a closed input method: the window gets them as
  // keys, and the capital.
  QbImeFeedKey(client_, VK_SHIFT, 0);
  // A result of 0 means that the input method did not take the key, so it goes on to the window.
  // Both toggles ended at 0 above, so the capital A is due to Shift alone.
  EXPECT_EQ(0, QbImeFeedKey(client_, 'A', 0));
  std::vector<std::pair<uint32_t, uint64_t>> seen;
  for (const QbImeMessage& m : Take()) seen.emplace_back(m.message, m.wParam);
  const std::vector<std::pair<uint32_t, uint64_t>> expected = {
      {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}};
  EXPECT_EQ(expected, seen);
  QbImeFeedKey(client_, 'A', 1);
  QbImeFeedKey(client_, VK_SHIFT, 1);
  EXPECT_EQ(0, QbImeFeedKey(client_, 0, 0)) << "no key";
  EXPECT_EQ(0, QbImeFeedKey(client_, 0x1FF, 0)) << "no virtual key";
}

TEST_F(ImeSystemTest, ATimedCommitsBackspacesReachTheWindowThroughTheKeyPath) {
  quib::SetTickSource(SystemTick);
  const std::u16string text = u"変換";
  CDualCompStr composition(reinterpret_cast<const WCHAR*>(text.c_str()), 2, 0, nullptr, nullptr, 0, 0);
  // The 3 is the number of Backspaces due before the two characters are committed.
  SetTimerCommitStringInfo(static_cast<HIMC>(QbImeContext(client_)), composition, CDualCompStr(), 3, 0, {},
                           FONT_NONE, CDualString());
  std::vector<uint64_t> presses;
  const uint64_t start = g_systemTick;
  // One tick passes per round, ahead of the pump. With USER_TIMER_MINIMUM at its Windows value of
  // 10, three presses and the commit fit well into 120 ticks, and a fourth press would still be
  // seen.
  for (int step = 0; step < 120; ++step) {
    ++g_systemTick;
    QbImePump(0);
    for (const QbImeMessage& m : Take()) {
      if (m.message == WM_KEYDOWN && m.wParam == VK_BACK && m.toUIWindow == 0) presses.push_back(g_systemTick - start);
    }
  }
  ASSERT_EQ(3u, presses.size()) << "each Backspace comes to the window as a key";
  EXPECT_EQ(static_cast<uint64_t>(USER_TIMER_MINIMUM), presses[1] - presses[0]);
  EXPECT_EQ(static_cast<uint64_t>(USER_TIMER_MINIMUM), presses[2] - presses[1]);
  EXPECT_TRUE(quibwin::TakeSyntheticKeys().empty()) << "all fed";
  WCHAR result[4] = {};
  // The count is in bytes: two characters of two bytes each. No terminator is counted, so the text
  // is built below with its length of 2.
  EXPECT_EQ(4, QbImeReadString(client_, GCS_RESULTSTR, result, sizeof result)) << "committed after erasing";
  EXPECT_EQ(text, std::u16string(result, 2));
}

TEST_F(ImeSystemTest, TheWindowAnswersTheManagersRequestsFromItsDocument) {
  using Request = LRESULT (*)(HIMC, WPARAM, LPARAM);
  HMODULE imm = GetModuleHandle("IMM32.DLL");
  ASSERT_NE(nullptr, imm) << "the system's module is always there";
  // The entry is looked up by name in the module. The step through void (*)() keeps compilers from
  // warning about a cast between unlike function types.
  const auto request = reinterpret_cast<Request>(reinterpret_cast<void (*)()>(GetProcAddress(imm, "ImmRequestMessageW")));
  ASSERT_NE(nullptr, request);
  HIMC context = static_cast<HIMC>(QbImeContext(client_));
  EXPECT_EQ(0, request(context, IMR_RECONVERTSTRING, 0)) << "no document: as an application without reconversion";

  const std::u16string document = u"変換する";
  QbImeSetDocument(client_, reinterpret_cast<const uint16_t*>(document.c_str()), 4, 2);
  const LRESULT size = request(context, IMR_RECONVERTSTRING, 0);
  // A null record asks for the size needed: the header of eight DWORDs, 32 bytes, plus four
  // characters and a terminator at 2 bytes each, 42 in all.
  ASSERT_EQ(static_cast<LRESULT>(sizeof(RECONVERTSTRING) + 5 * sizeof(WCHAR)), size);
  std::vector<BYTE> bytes(static_cast<size_t>(size));
  auto* record = reinterpret_cast<RECONVERTSTRING*>(bytes.data());
  record->dwSize = static_cast<DWORD>(size) - 1;
  EXPECT_EQ(0, request(context, IMR_RECONVERTSTRING, reinterpret_cast<LPARAM>(record))) << "a record too small";
  record->dwSize = static_cast<DWORD>(size);
  EXPECT_EQ(size, request(context, IMR_DOCUMENTFEED, reinterpret_cast<LPARAM>(record)));
  EXPECT_EQ(4u, record->dwStrLen);
  EXPECT_EQ(sizeof(RECONVERTSTRING), record->dwStrOffset);
  // dwStrLen counts characters while this offset counts bytes, so the two 4s differ in meaning:
  // the cursor after 2 characters stands at byte 4.
  EXPECT_EQ(4u, record->dwCompStrOffset) << "the cursor, in bytes";
  EXPECT_EQ(0u, record->dwCompStrLen);
  EXPECT_EQ(document, std::u16string(reinterpret_cast<const char16_t*>(bytes.data() + sizeof(RECONVERTSTRING)), 4));
  EXPECT_EQ(1, request(context, IMR_CONFIRMRECONVERTSTRING, reinterpret_cast<LPARAM>(record)));
  QbImeSetDocument(client_, nullptr, -1, 0);
  EXPECT_EQ(0, request(context, IMR_RECONVERTSTRING, 0)) << "the document is gone";
}

// The context gaining the focus is activated and has its status window
// opened, as the system does; losing it opens nothing.
TEST_F(ImeSystemTest, TheFocusOpensTheStatusWindowOfTheContext) {
  // The activation and the status window's notices (the input method's
  // own private notices come between them as they will).
  auto toUIWindow = [&] {
    // Take empties the queue, so each call of this lambda reports what came since the one before.
    std::vector<std::pair<uint32_t, uint64_t>> seen;
    for (const QbImeMessage& m : Take()) {
      const bool status = m.message == WM_IME_NOTIFY && (m.wParam == IMN_OPENSTATUSWINDOW ||
                                                         m.wParam == IMN_CLOSESTATUSWINDOW);
      if (m.toUIWindow == 1 && (m.message == WM_IME_SETCONTEXT || status)) seen.emplace_back(m.message, m.wParam);
    }
    return seen;
  };
  ASSERT_EQ(1, QbImeFocus(client_, 0));
  EXPECT_EQ((std::vector<std::pair<uint32_t, uint64_t>>{{WM_IME_SETCONTEXT, 0}}), toUIWindow());
  ASSERT_EQ(1, QbImeFocus(client_, 1));
  EXPECT_EQ((std::vector<std::pair<uint32_t, uint64_t>>{{WM_IME_SETCONTEXT, 1},
                                                         {WM_IME_NOTIFY, IMN_OPENSTATUSWINDOW}}),
            toUIWindow());
}

// A client the host closed is refused, not followed.
TEST_F(ImeSystemTest, AClosedClientIsNoClient) {
  // The old pointer is kept so that each entry can be asked about a client that is gone; those
  // with a result answer 0 or null.
  QbImeClient* closed = client_;
  QbImeCloseClient(client_);
  client_ = nullptr;
  EXPECT_EQ(0, QbImeFeedKey(closed, 'A', 0));
  EXPECT_EQ(nullptr, QbImeContext(closed));
  QbImeStatus status{};
  EXPECT_EQ(0, QbImeReadStatus(closed, &status));
  EXPECT_EQ(0u, QbImeTakeMessages(closed, nullptr, 0));
  QbImeCloseClient(closed);
}

// The caret sets the forms the composition and candidate windows follow,
// and the input method's window hears of both.
TEST_F(ImeSystemTest, TheCaretPlacesTheCompositionAndCandidateForms) {
  EXPECT_EQ(0, QbImeSetCaret(client_, 10, 20, 5, 40)) << "no rectangle";
  ASSERT_EQ(1, QbImeSetCaret(client_, 100, 200, 102, 218));
  HIMC context = static_cast<HIMC>(QbImeContext(client_));
  LPINPUTCONTEXT ic = ImmLockIMC(context);
  ASSERT_NE(nullptr, ic);
  EXPECT_EQ(CFS_POINT, ic->cfCompForm.dwStyle);
  EXPECT_EQ(100, ic->cfCompForm.ptCurrentPos.x);
  EXPECT_EQ(200, ic->cfCompForm.ptCurrentPos.y);
  // CFS_EXCLUDE gives an area the candidate window must keep clear of, here the caret's rectangle,
  // so the candidates do not cover the text at the caret.
  EXPECT_EQ(CFS_EXCLUDE, ic->cfCandForm[0].dwStyle);
  EXPECT_EQ(218, ic->cfCandForm[0].ptCurrentPos.y) << "below the caret";
  EXPECT_EQ(218, ic->cfCandForm[0].rcArea.bottom);
  ImmUnlockIMC(context);
  std::vector<WPARAM> notices;
  for (const QbImeMessage& m : Take()) {
    if (m.message == WM_IME_NOTIFY && m.toUIWindow == 1) notices.push_back(static_cast<WPARAM>(m.wParam));
  }
  EXPECT_EQ((std::vector<WPARAM>{IMN_SETCOMPOSITIONWINDOW, IMN_SETCANDIDATEPOS}), notices);
}

// The application window stands where the host says, cut to the screen,
// and the caret's forms are counted from its client area, as an
// application's are: the composition's lines wrap inside that window.
TEST_F(ImeSystemTest, TheWindowIsPlacedOnTheScreenAndTheCaretCountsFromIt) {
  HIMC context = static_cast<HIMC>(QbImeContext(client_));
  LPINPUTCONTEXT ic = ImmLockIMC(context);
  ASSERT_NE(nullptr, ic);
  // The handle is copied out while the context is locked, because the INPUTCONTEXT pointer must
  // not be used after the unlock.
  HWND window = ic->hWnd;
  ImmUnlockIMC(context);
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  // The rows run in order and build on each other: the last two are refused and expect {0, 0, 50,
  // 60}, the place the third row left.
  const struct {
    const char* name;
    RECT asked;
    int answer;
    RECT placed;
  } cases[] = {
      {"on the screen", {200, 100, 700, 400}, 1, {200, 100, 700, 400}},
      {"past the far edges, cut", {width - 100, height - 50, width + 65536, height + 65536}, 1,
       {width - 100, height - 50, width, height}},
      {"before the origin, cut", {-30, -20, 50, 60}, 1, {0, 0, 50, 60}},
      {"off the screen: left where it was", {width + 10, 0, width + 500, 300}, 0, {0, 0, 50, 60}},
      {"empty: left where it was", {10, 10, 10, 300}, 0, {0, 0, 50, 60}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.answer, QbImeSetWindow(client_, c.asked.left, c.asked.top, c.asked.right, c.asked.bottom)) << c.name;
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_EQ(c.placed.left, r.left) << c.name;
    EXPECT_EQ(c.placed.top, r.top) << c.name;
    EXPECT_EQ(c.placed.right, r.right) << c.name;
    EXPECT_EQ(c.placed.bottom, r.bottom) << c.name;
    EXPECT_FALSE(IsWindowVisible(window)) << c.name << ": the window is never shown";
  }
  // With the window's corner at (200, 100), the screen rectangle (220, 380)-(221, 396) becomes
  // (20, 280)-(21, 296) in the client area, which the checks below expect in the forms and in the
  // system caret.
  ASSERT_EQ(1, QbImeSetWindow(client_, 200, 100, 700, 400));
  ASSERT_EQ(1, QbImeSetCaret(client_, 220, 380, 221, 396));
  ic = ImmLockIMC(context);
  ASSERT_NE(nullptr, ic);
  EXPECT_EQ(20, ic->cfCompForm.ptCurrentPos.x);
  EXPECT_EQ(280, ic->cfCompForm.ptCurrentPos.y);
  EXPECT_EQ(296, ic->cfCandForm[0].ptCurrentPos.y) << "below the caret";
  EXPECT_EQ(21, ic->cfCandForm[0].rcArea.right);
  ImmUnlockIMC(context);
  POINT caret{};
  GetCaretPos(&caret);
  EXPECT_EQ(20, caret.x);
  EXPECT_EQ(280, caret.y);
}

}  // namespace
