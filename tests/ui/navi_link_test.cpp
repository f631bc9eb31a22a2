// The caret tip and the navigation window over a stand-in navigation
// module: when the engine's mode changes start the caret tip, with which
// style it shows, where it opens, the navigation tip shown once, and the
// clipboard manager started beside the navigation window.
#include "ui/navi_link.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/quibce_packet.h"
#include "modules/fake_navi/fake_navi.h"
#include "platform/cm_dlopen.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "quib_test_paths.h"
#include "shell/ime_blocks.h"
#include "support/ui_window_fixture.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_timer.h"

namespace {

// What each private escape answers: the argument word (0xFFFF: the query
// left unanswered) and, for the escapes that answer in the packet's first
// bits, that value.
std::map<UINT, DWORD> g_answers;

LRESULT Answer(HIMC, UINT escape, LPVOID data) {
  auto* packet = static_cast<QUIBCEPACKET*>(data);
  const auto found = g_answers.find(escape);
  if (found == g_answers.end()) return 0;
  if (escape == 0x845 || escape == 0x846 || escape == 0x847) {
    std::memcpy(packet, &found->second, escape == 0x847 ? sizeof(WORD) : sizeof(DWORD));
  } else {
    packet->wArg[0] = static_cast<WORD>(found->second);
  }
  return 1;
}

std::vector<std::string> g_started;
int RecordStart(const char* name, const char* arguments) {
  g_started.push_back(std::string(name) + (arguments ? arguments : ""));
  return 1;
}

class NaviLinkTest : public quibtest::UIWindowTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(UIWindowTest::SetUp());
    navi_testing::Reset();
    navi_testing::SetProgramStarter(RecordStart);
    g_started.clear();
    savedShared_ = lpShared;
    shared_.reset(new tag_SharedData());
    lpShared = shared_.get();
    std::strncpy(lpShared->szInstallFolder, QUIB_TEST_FAKE_NAVI_DIR, sizeof lpShared->szInstallFolder - 1);
    savedCommon_ = lpShared_Common;
    common_.reset(new tag_Shared_CommonData());
    lpShared_Common = common_.get();
    savedNavi_ = NaviState;
    NaviState = tag_NaviState{};
    Setting(364, 1);  // the caret tip
    Setting(400, 1);  // in its detailed form
    Setting(548, 1000);
    g_answers = {{0xE52, 1}, {0x845, 0}};
    ImmSetImeEscape(Answer);

    module_ = LoadLibrary(QUIB_TEST_FAKE_NAVI_DIR "/quibnv.so");
    ASSERT_NE(nullptr, module_);
    auto control = reinterpret_cast<FakeNaviControlFn>(
        reinterpret_cast<void*>(GetProcAddress(module_, "FakeNaviControlBlock")));
    ASSERT_NE(nullptr, control);
    nv_ = control();
    *nv_ = FakeNaviControl{};

    tip_ = Window(0, 0, 40, 20);
    ASSERT_NO_FATAL_FAILURE(OpenUIWindow());
    ImmLockIMC(context_)->cfCompForm.dwStyle = 2;  // the application composes at its own point
    ImmUnlockIMC(context_);
    info_->bCtxActive = 1;
    info_->dwActiveTick = GetTickCount() - 10000;
  }
  void TearDown() override {
    ImmSetImeEscape(nullptr);
    DestroyWindow(tip_);
    CloseUIWindow();
    FreeLibrary(module_);
    navi_testing::Reset();
    NaviState = savedNavi_;
    lpShared_Common = savedCommon_;
    lpShared = savedShared_;
    UIWindowTest::TearDown();
  }
  HWND Window(int x, int y, int w, int h, const char* title = "") { return ApplicationWindow(x, y, w, h, title); }
  void Setting(size_t field, DWORD value) {
    std::memcpy(reinterpret_cast<char*>(lpShared) + prof_setting::kProfCopy + field, &value, sizeof value);
  }
  void CapsLock(bool on) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CAPITAL] = on ? 1 : 0;
    SetKeyboardState(keys);
  }

  HMODULE module_ = nullptr;
  FakeNaviControl* nv_ = nullptr;
  HWND tip_ = nullptr;
  tag_SharedData* savedShared_ = nullptr;
  std::unique_ptr<tag_SharedData> shared_;
  tag_Shared_CommonData* savedCommon_ = nullptr;
  std::unique_ptr<tag_Shared_CommonData> common_;
  tag_NaviState savedNavi_{};
};

TEST_F(NaviLinkTest, ModeChangesStartTheCaretTipOrHideIt) {
  // The first look only records what it sees.
  UpdateNaviOnStatusChanged(ui_);
  ASSERT_EQ(0, navi_testing::PendingShow());

  // Caps Lock alone, with the mode status 0, starts the show; the
  // half-width mode alone does not.
  CapsLock(true);
  UpdateNaviOnStatusChanged(ui_);
  EXPECT_EQ(1, navi_testing::PendingShow());
  EXPECT_EQ(1u, navi_testing::PendingFlags());
  CapsLock(false);
  UpdateNaviOnStatusChanged(ui_);
  KillTimer(ui_, kCaretTipShowTimer);
  navi_testing::Reset();
  UpdateNaviOnStatusChanged(ui_);
  g_answers[0x91A] = 1;
  UpdateNaviOnStatusChanged(ui_);
  EXPECT_EQ(0, navi_testing::PendingShow()) << "the half-width mode while the status is 0";
  // With another status it counts.
  g_answers[0x845] = 4;
  UpdateNaviOnStatusChanged(ui_);
  g_answers[0x91A] = 2;
  UpdateNaviOnStatusChanged(ui_);
  EXPECT_EQ(1, navi_testing::PendingShow());

  // Status 3 to 0 hides the tip that shows; 8 to 0 shows it again.
  const struct {
    DWORD from;
    bool shows;
  } cases[] = {{3, false}, {8, true}, {1, true}, {12, false}};
  for (const auto& c : cases) {
    navi_testing::Reset();
    g_answers[0x845] = c.from;
    UpdateNaviOnStatusChanged(ui_);
    HideCaretTip(ui_);  // what the first look started
    block_->hWndCaretTip = tip_;
    const int hidesBefore = nv_->caretHides;
    LoadNaviModule();
    g_answers[0x845] = 0;
    UpdateNaviOnStatusChanged(ui_);
    EXPECT_EQ(c.shows ? 1 : 0, navi_testing::PendingShow()) << c.from;
    EXPECT_EQ(c.shows ? tip_ : nullptr, block_->hWndCaretTip) << c.from;
    EXPECT_EQ(c.shows ? hidesBefore : hidesBefore + 1, nv_->caretHides) << c.from;
    block_->hWndCaretTip = nullptr;
  }

  // The context's own caret-tip mode 0, or the setting off, hides.
  block_->hWndCaretTip = tip_;
  g_answers[0xE52] = 0;
  CapsLock(true);
  UpdateNaviOnStatusChanged(ui_);
  EXPECT_EQ(nullptr, block_->hWndCaretTip);
  EXPECT_EQ(0, navi_testing::PendingShow());
  CapsLock(false);
}

TEST_F(NaviLinkTest, TheTipShowsInTheStyleOfWhatChanged) {
  nv_->caretTipAnswer = tip_;
  g_answers[0x845] = 4;
  UpdateNaviOnCompositionChanged(ui_);
  ASSERT_EQ(1, navi_testing::PendingShow());
  EXPECT_EQ(2u, navi_testing::PendingFlags());

  // Timer 207 makes the pending show: the tip at the bottom-left corner of
  // the application's window (it composes itself), shown without focus.
  QuibTimerProc(ui_, context_, kUITimerCaretTip, 0);
  EXPECT_EQ(1, nv_->caretTips);
  EXPECT_EQ(0x200u, nv_->caretStyle) << "the composition changed, no shift watched";
  EXPECT_EQ(50, nv_->caretX);
  EXPECT_EQ(160, nv_->caretY);
  EXPECT_EQ(tip_, block_->hWndCaretTip);
  EXPECT_EQ(1u, info_->bCaretTipShown);
  // Nothing pending: the timer shows nothing more.
  QuibTimerProc(ui_, context_, kUITimerCaretTip, 0);
  EXPECT_EQ(1, nv_->caretTips);

  const struct {
    DWORD flags;
    DWORD detail;
    DWORD shift;
    DWORD activeAgo;
    DWORD style;
  } cases[] = {
      {2, 1, 1, 10000, 0x202},  // the composition changed while a shift is watched
      {2, 1, 0, 10000, 0x200},
      {1, 1, 1, 10000, 0x222},  // the status changed
      {4, 1, 0, 10000, 0x222},
      {2, 0, 1, 10000, 0x201},  // the plain tip
      {1, 1, 0, 0, 0x232},      // just after the context came to the front
  };
  for (const auto& c : cases) {
    Setting(400, c.detail);
    g_answers[0x847] = c.shift;
    info_->dwActiveTick = GetTickCount() - c.activeAgo;
    ShowCaretTipWindow(ui_, c.flags);
    EXPECT_EQ(c.style, nv_->caretStyle) << c.flags << " " << c.detail << " " << c.shift << " " << c.activeAgo;
  }
  // Timer 208 hides it, timer 211 follows the caret only while it shows.
  const int hides = nv_->caretHides;
  QuibTimerProc(ui_, context_, kUITimerHideCaretTip, 0);
  EXPECT_EQ(hides + 1, nv_->caretHides);
  EXPECT_EQ(nullptr, block_->hWndCaretTip);
  EXPECT_EQ(0u, info_->bCaretTipShown);
  QuibTimerProc(ui_, context_, kUITimerCaretTipPos, 0);
  EXPECT_EQ(nullptr, block_->hWndCaretTip);

  // An inactive context, or no place for the tip, shows nothing.
  const int shown = nv_->caretTips;
  info_->bCtxActive = 0;
  ShowCaretTipWindow(ui_, 1);
  info_->bCtxActive = 1;
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  input->cfCompForm.dwStyle = 0;
  ImmUnlockIMC(context_);
  ShowCaretTipWindow(ui_, 1);
  EXPECT_EQ(shown, nv_->caretTips);
}

TEST_F(NaviLinkTest, TheCaretTipsCornerFollowsTheTextDirection) {
  POINT p{};
  int fromWindow = 0;
  ASSERT_EQ(1, CalcCaretTipPos(ui_, 1, 1, &p, &fromWindow));
  EXPECT_EQ(50, p.x);
  EXPECT_EQ(60, p.y) << "corner 1: the top";
  EXPECT_EQ(1, fromWindow);
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  input->lfFont.A.lfEscapement = 2700;
  ImmUnlockIMC(context_);
  ASSERT_EQ(1, CalcCaretTipPos(ui_, 1, 1, &p, nullptr));
  EXPECT_EQ(250, p.x) << "vertical text: the right edge";
  EXPECT_EQ(60, p.y);
  // Strictly, the application's window counts only where the composition
  // is drawn beside it.
  input = ImmLockIMC(context_);
  input->cfCompForm.dwStyle = 0;
  ImmUnlockIMC(context_);
  EXPECT_EQ(0, CalcCaretTipPos(ui_, 0, 1, &p, nullptr));
  EXPECT_EQ(0, p.x);
  EXPECT_EQ(1, CalcCaretTipPos(ui_, 0, 0, &p, nullptr));
}

TEST_F(NaviLinkTest, TheNavigationTipShowsOnceAndOnlyForItsId) {
  HWND status = Window(300, 400, 120, 24);
  block_->hWndStatus = status;
  const INT savedMode = PltState.nDispMode;
  PltState.nDispMode = 0;
  nv_->naviTipAnswer = tip_;
  // Another id only hides the tip that shows.
  block_->hWndNaviTip = tip_;
  LoadNaviModule();
  ShowNaviTip(ui_, 3);
  EXPECT_EQ(1, nv_->naviHides);
  EXPECT_EQ(0, nv_->naviTips);
  EXPECT_EQ(nullptr, block_->hWndNaviTip);

  ShowNaviTip(ui_, 0);
  ASSERT_EQ(1, nv_->naviTips);
  EXPECT_EQ(0, nv_->naviId);
  EXPECT_EQ(0x3202100u + 0x10C0000u, nv_->naviStyle) << "no button: at the status window, horizontal";
  EXPECT_EQ(300, nv_->target.left);
  EXPECT_EQ(424, nv_->frame.bottom);
  EXPECT_EQ(tip_, block_->hWndNaviTip);
  EXPECT_EQ(1u, info_->bNaviTipShown);
  EXPECT_EQ(1u, SharedField<DWORD>(lpShared_Common, kSharedHintShownBits) & 1);
  // Shown once: the next time nothing opens.
  ShowNaviTip(ui_, 0);
  EXPECT_EQ(1, nv_->naviTips);
  EXPECT_EQ(2, nv_->naviHides);
  EXPECT_EQ(0u, info_->bNaviTipShown);
  PltState.nDispMode = savedMode;
  DestroyWindow(status);
}

TEST_F(NaviLinkTest, TheClipboardViewerStartsTheNextClipboardManager) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = kClipboardManagerClass;
  RegisterClassExA(&wc);
  HWND first = CreateWindowExA(0, kClipboardManagerClass, "QUIB20ClipBoardManager1", WS_POPUP, 0, 0, 1, 1,
                               nullptr, nullptr, nullptr, nullptr);
  HWND second = CreateWindowExA(0, kClipboardManagerClass, "QUIB20ClipBoardManager2", WS_POPUP, 0, 0, 1, 1,
                                nullptr, nullptr, nullptr, nullptr);
  NaviState.Section[2] = kNaviPaneClipboard;
  const INT order[16] = {1, 2, 156, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 47, 14};
  std::memcpy(NaviState.OpenGroup, order, sizeof order);
  nv_->listAnswer = tip_;
  EXPECT_EQ(tip_, OpenNaviWindow(ui_, block_, 0));
  EXPECT_EQ(std::vector<std::string>{"QUIB20CB.EXE /ID:3"}, g_started);
  const INT expected[16] = {47, 156, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  EXPECT_EQ(0, std::memcmp(expected, NaviState.OpenGroup, sizeof expected));
  EXPECT_EQ(1, nv_->listOpens);

  // Busy: nothing opens; keeping the place leaves the viewer alone.
  block_->bNaviBusy = 1;
  EXPECT_EQ(nullptr, OpenNaviWindow(ui_, block_, 0));
  block_->bNaviBusy = 0;
  g_started.clear();
  EXPECT_EQ(tip_, OpenNaviWindow(ui_, block_, 1));
  EXPECT_TRUE(g_started.empty());

  block_->hWndNavi = tip_;
  EXPECT_EQ(0, CloseNaviWindow(block_, 0));
  EXPECT_EQ(nullptr, block_->hWndNavi);
  EXPECT_EQ(1, nv_->listCloses);
  DestroyWindow(second);
  DestroyWindow(first);
  UnregisterClassA(kClipboardManagerClass, nullptr);
}

TEST_F(NaviLinkTest, TheListHearsOfChangesAndWithoutTheModuleNothingShows) {
  LoadNaviModule();
  block_->hWndNavi = tip_;
  UpdateNaviOnStatusChanged(ui_);
  UpdateNaviOnCompositionChanged(ui_);
  UpdateNaviOnKakuteiRirekiChanged(ui_);
  EXPECT_EQ((std::vector<unsigned int>{1, 64, 16}), nv_->updates);
  block_->hWndNavi = nullptr;

  navi_testing::Reset();
  std::strcpy(lpShared->szInstallFolder, "/nonexistent");
  nv_->caretTipAnswer = tip_;
  ShowCaretTipWindow(ui_, 1);
  EXPECT_EQ(0, nv_->caretTips);
  EXPECT_EQ(nullptr, block_->hWndCaretTip);
  EXPECT_EQ(nullptr, OpenNaviWindow(ui_, block_, 1));
  std::strcpy(lpShared->szInstallFolder, "relative/folder");
  EXPECT_EQ(0, LoadNaviModule()) << "only an absolute folder is searched";
}

}  // namespace
