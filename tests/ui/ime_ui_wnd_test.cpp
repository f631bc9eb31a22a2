// The user-interface window: its classes, its block, its messages to the
// windows it drives, and what it answers every window of
// the interface (which messages are the input method's, which input
// contexts it serves by the private block's signatures).
#include "ui/ime_ui_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/app_detect.h"
#include "platform/core/clipboard.h"
#include "platform/core/module_instance.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/ime_menu.h"
#include "shell/helper_links.h"
#include "shell/ime_query.h"
#include "support/eng_shared_block.h"
#include "support/hosted_test.h"
#include "ui/cand_glue.h"
#include "ui/conjecture_tip.h"
#include "ui/info_tip.h"
#include "ui/info_tips.h"
#include "ui/func_key_guide.h"
#include "ui/status_wnd.h"
#include "ui/qb_button.h"
#include "ui/qb_menu.h"
#include "ui/text_pal_send.h"
#include "ui/spell_tool_tip.h"
#include "ui/tray_icon.h"
#include "ui/tray_manager_window.h"
#include "ui/ui_expln_services.h"
#include "ui/ui_expln_wnd.h"
#include "ui/ui_exports.h"
#include "ui/ui_cand_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_messages.h"
#include "ui/ui_notify.h"
#include "ui/ui_placement.h"
#include "ui/ui_timer.h"

namespace {

TEST(UIWindowServices, TheInputMethodsMessages) {
  struct Case {
    UINT message;
    int expected;
  };
  const Case cases[] = {
      {WM_IME_STARTCOMPOSITION - 1, 0}, {WM_IME_STARTCOMPOSITION, 1}, {WM_IME_COMPOSITION, 1},
      {WM_IME_COMPOSITION + 1, 0},      {WM_IME_SETCONTEXT - 1, 0},   {WM_IME_SETCONTEXT, 1},
      {WM_IME_NOTIFY, 1},               {WM_IME_CHAR, 1},             {WM_IME_CHAR + 1, 0},
      {WM_IME_REQUEST, 0},              {WM_KEYDOWN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, MyIsIMEMessage(c.message)) << c.message;
}

class QuibContext : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    context_ = ImmCreateContext();
    ASSERT_NE(nullptr, context_);
  }
  void TearDown() override { ImmDestroyContext(context_); }
  // Gives the context a private block of `size` bytes with the signatures.
  void Block(DWORD size, DWORD signature, DWORD minor) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, size);
    if (size >= sizeof(_tagQUIBINFO)) {
      auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
      info->dwSignature = signature;
      info->dwMinorSignature = minor;
      ImmUnlockIMCC(input->hPrivate);
    }
    ImmUnlockIMC(context_);
  }

  HIMC context_ = nullptr;
};

TEST_F(QuibContext, ServedByItsSignatures) {
  EXPECT_EQ(1, CheckQuibContext(nullptr)) << "no context";
  Block(sizeof(_tagQUIBINFO), kQuibSignature, kQuibMinorSignature);
  EXPECT_EQ(1, CheckQuibContext(context_));
  Block(sizeof(_tagQUIBINFO), kQuibSignature, 0);
  EXPECT_EQ(0, CheckQuibContext(context_)) << "another minor signature";
  Block(sizeof(_tagQUIBINFO), 0, kQuibMinorSignature);
  EXPECT_EQ(0, CheckQuibContext(context_)) << "no signature";
  Block(16, 0, 0);
  EXPECT_EQ(0, CheckQuibContext(context_)) << "a block too small to be ours";
}

// The user-interface window and the windows it drives.
class QuibUIWindow : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    ASSERT_EQ(1, UIInit());
    context_ = ImmCreateContext();
    ASSERT_NE(nullptr, context_);
    window_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window_);
    savedNavi_ = NaviState;
    NaviState.nUpdateDelay = 1;
  }
  void TearDown() override {
    NaviState = savedNavi_;
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    ImmDestroyContext(context_);
    UIDeInit();
  }
  // Runs `use` on the context's private block, locked for the call.
  void WithInfo(const std::function<void(_tagQUIBINFO*)>& use) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    use(static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate)));
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  }
  // Gives the context a private block with the signatures.
  void PrivateBlock(DWORD minor) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
    auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    info->dwSignature = kQuibSignature;
    info->dwMinorSignature = minor;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  }
  // The navigation update the window queued for itself (the update delay
  // set to always), or -1.
  int QueuedNaviUpdate() {
    MSG msg;
    int function = -1;
    while (PeekMessageA(&msg, window_, 1161, 1161, PM_REMOVE)) function = static_cast<int>(msg.wParam);
    return function;
  }
  // One candidate list of one candidate in the context, shown or not.
  void CandidateList(DWORD shown) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    const DWORD size = kCandListOffset + 24 + 48 + sizeof(QuibCandListExt);
    input->hCandInfo = ImmReSizeIMCC(input->hCandInfo, size);
    auto* info = static_cast<CANDIDATEINFO*>(ImmLockIMCC(input->hCandInfo));
    std::memset(info, 0, size);
    info->dwSize = size;
    info->dwCount = 1;
    info->dwOffset[0] = kCandListOffset;
    auto* first = reinterpret_cast<CANDIDATELIST*>(reinterpret_cast<BYTE*>(info) + kCandListOffset);
    first->dwCount = 1;
    CandListExt(first)->dwShown = shown;
    ImmUnlockIMCC(input->hCandInfo);
    ImmUnlockIMC(context_);
  }
  // The application's window of the context, at (50, 60), 200 x 100.
  HWND ApplicationWindow() {
    HWND app = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, 50, 60, 200, 100, nullptr, nullptr, nullptr, nullptr);
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->hWnd = app;
    ImmUnlockIMC(context_);
    return app;
  }

  HIMC context_ = nullptr;
  HWND window_ = nullptr;
  tag_NaviState savedNavi_{};
};

TEST_F(QuibUIWindow, TheClassesComeAndGoWithTheLibrary) {
  const char* names[] = {"QUIB20UI", "QUIB20CompStr", "QUIB20Guide", "QUIB20Scroll"};
  WNDCLASSA found{};
  for (const char* name : names) EXPECT_NE(0, GetClassInfoA(hInst, name, &found)) << name;
  EXPECT_EQ(1, UIInit()) << "classes registered before count as registered";
  DestroyWindow(window_);
  UIDeInit();
  for (const char* name : names) EXPECT_EQ(0, GetClassInfoA(hInst, name, &found)) << name;
  EXPECT_EQ(1, UIInit());
}

TEST_F(QuibUIWindow, TheBlockLivesFromCreationToDestruction) {
  _tagUIEXTRA* block = UIExtraOf(window_);
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(-1, block->ptCand.x);
  EXPECT_EQ(-1, block->ptDefComp.y);
  EXPECT_EQ(kUIUnplaced, block->ptStatus.x);
  EXPECT_EQ(kUIUnplaced, block->ptDatePalette.y);
  EXPECT_EQ(1, block->bFKGFollow);
  EXPECT_EQ(0, block->bFKGOpen);
  EXPECT_EQ(window_, g_hWndLastContext);
  EXPECT_EQ(window_, hWndNotifyParent);

  // Closing the guide as the window goes leaves it remembered as open when
  // it showed, and as it was when it did not.
  struct Case {
    bool guideLive;
    int open;
    int common;
    int openAfter;
    int commonAfter;
  };
  const Case cases[] = {{true, 1, 1, 1, 1}, {true, 0, 0, 1, 1}, {false, 1, 0, 1, 0}, {false, 0, 1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guideLive * 4 + c.open * 2 + c.common);
    HWND ui = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    HWND guide = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    _tagUIEXTRA* b = UIExtraOf(ui);
    ASSERT_NE(nullptr, b);
    b->hWndFKG = c.guideLive ? guide : nullptr;
    b->pFKG = c.guideLive ? new CFuncKeyGuide : nullptr;
    b->bFKGOpen = c.open;
    g_nCommonFKGShow = c.common;
    // The status window goes last: what it sees is what stays remembered.
    struct Witness : CUIState {
      ~Witness() override { *seen = block->bFKGOpen; }
      _tagUIEXTRA* block = nullptr;
      int* seen = nullptr;
    };
    int openSeen = -1;
    auto* witness = new Witness;
    witness->block = b;
    witness->seen = &openSeen;
    b->pStatusWnd = witness;
    DestroyWindow(ui);
    EXPECT_EQ(c.openAfter, openSeen);
    EXPECT_EQ(c.commonAfter, g_nCommonFKGShow);
    DestroyWindow(guide);
  }
  g_nCommonFKGShow = 0;

  g_pInfoTip = new CInfoTipMulti;
  g_pAssociateInfoTip = new CSpellToolTip;
  block->pExplainWnd = new CUIExplnWnd;
  DestroyWindow(window_);
  EXPECT_EQ(nullptr, g_pInfoTip) << "the information tip goes with the window";
  EXPECT_EQ(nullptr, g_pAssociateInfoTip);
}

TEST_F(QuibUIWindow, MessagesWithoutAContext) {
  _tagUIEXTRA* block = UIExtraOf(window_);
  ASSERT_NE(nullptr, block);
  block->hIMC = reinterpret_cast<HIMC>(9);
  const _tagUIEXTRA before = *block;
  for (UINT message : {WM_IME_STARTCOMPOSITION, WM_IME_ENDCOMPOSITION, WM_IME_COMPOSITION, WM_IME_CONTROL,
                       WM_IME_COMPOSITIONFULL, WM_IME_SELECT, WM_IME_CHAR, WM_IME_REQUEST, WM_IME_KEYDOWN}) {
    EXPECT_EQ(0, SendMessageA(window_, message, 1, 1)) << message;
  }
  EXPECT_EQ(0, std::memcmp(&before, block, sizeof before)) << "the block is left alone";

  // A menu character no open menu takes goes to the default procedure.
  EXPECT_EQ(0, SendMessageA(window_, WM_MENUCHAR, 'x', 0));
}

TEST_F(QuibUIWindow, AForeignContextChangesNoWindowButEndsTheMouseHook) {
  static std::vector<UINT> escapes;
  escapes.clear();
  ImmSetImeEscape([](HIMC, UINT escape, LPVOID) -> LRESULT {
    escapes.push_back(escape);
    return 1;
  });
  for (DWORD minor : {DWORD{0}, kQuibMinorSignature}) {
    SCOPED_TRACE(minor);
    PrivateBlock(minor);
    SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->lfFont.A.lfEscapement = 2700;
    ImmUnlockIMC(context_);
    UIExtraOf(window_)->bVertical = 0;
    g_hWndLastContext = nullptr;
    ASSERT_NE(nullptr, StartMouseHook(context_));
    EXPECT_EQ(0, SendMessageA(window_, WM_IME_SETCONTEXT, 1, static_cast<LPARAM>(ISC_SHOWUIALL)));
    EXPECT_EQ(minor ? window_ : nullptr, g_hWndLastContext);
    EXPECT_EQ(minor != 0 ? 1 : 0, UIExtraOf(window_)->bVertical) << "the context's windows are set up again";
    EXPECT_EQ(minor != 0 ? std::vector<UINT>{0x82D} : std::vector<UINT>{}, escapes) << "the turn is told";
    escapes.clear();
    EXPECT_EQ(context_, UIExtraOf(window_)->hIMC);
    quibwin::testing::Pointer(1, 1, 3, 3);
    quibwin::testing::Pointer(2, 1, 3, 3);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_TRUE(escapes.empty()) << "the hook was ended";
  }
  ImmSetImeEscape(nullptr);
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, TheExtraTranslationResultIsReportedAndNotPassedOn) {
  // The engine's block with a result, which the report takes.
  std::vector<BYTE> shared = quibtest::EngSharedBlock({u"訳"});
  g_lpEngShared = shared.data();
  auto reported = [] {
    const bool taken = g_strExtraTransResult.GetStringW() == u"訳";
    g_strExtraTransResult = CDualString();
    return taken;
  };
  g_strExtraTransResult = CDualString();
  g_uTransEngResultMessage = 0xC123;
  EXPECT_EQ(0, SendMessageA(window_, 0xC123, 0, 0));
  EXPECT_TRUE(reported());
  SendMessageA(window_, 0xC124, 0, 0);
  EXPECT_FALSE(reported());
  g_uTransEngResultMessage = 0;
  SendMessageA(window_, 0xC123, 0, 0);
  EXPECT_FALSE(reported()) << "no message registered";
  g_lpEngShared = nullptr;
}

TEST_F(QuibUIWindow, NotificationsReachTheirWindowsOrLeaveTheBlockAlone) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  auto setFlags = [this](DWORD flags) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))->dwNaviFlags = flags;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  };
  auto flags = [this] {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    const DWORD f = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))->dwNaviFlags;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
    return f;
  };
  // The navigation's pending flags: the kind of update they ask for, none
  // for flags without the composition bit; cleared either way.
  const struct {
    DWORD pending;
    int update;
  } navi[] = {{0, 0}, {1, 4}, {3, 4}, {2, -1}};
  for (const auto& c : navi) {
    SCOPED_TRACE(c.pending);
    setFlags(c.pending);
    EXPECT_EQ(0, SendMessageA(window_, WM_IME_NOTIFY, IMN_PRIVATE, 10));
    EXPECT_EQ(c.update, QueuedNaviUpdate());
    EXPECT_EQ(0u, flags());
  }
  // Notifications the window takes no part in leave its block alone.
  auto unchanged = [this](WPARAM code, LPARAM kind) {
    const _tagUIEXTRA before = *UIExtraOf(window_);
    SendMessageA(window_, WM_IME_NOTIFY, code, kind);
    return std::memcmp(&before, UIExtraOf(window_), sizeof before) == 0;
  };
  for (WPARAM code : {WPARAM{0}, WPARAM{6}, WPARAM{7}, WPARAM{15}}) EXPECT_TRUE(unchanged(code, 0)) << code;
  EXPECT_TRUE(unchanged(IMN_PRIVATE, 19)) << "kind 19";
  CreateCandWindow(window_, UIExtraOf(window_), context_);
  ASSERT_NE(nullptr, UIExtraOf(window_)->pCandWnd);
  SendMessageA(window_, WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 0);
  EXPECT_EQ(nullptr, UIExtraOf(window_)->pCandWnd) << "the candidate window goes";

  // Another input method's context hears nothing: its candidate window
  // stays.
  CreateCandWindow(window_, UIExtraOf(window_), context_);
  PrivateBlock(0);
  EXPECT_TRUE(unchanged(IMN_CLOSECANDIDATE, 0));
  EXPECT_NE(nullptr, UIExtraOf(window_)->pCandWnd);
  DestroyCandWindow(UIExtraOf(window_));
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, TheStatusWindowsPlaceIsAnsweredAsTwoShortValues) {
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  input->ptStatusWndPos = POINT{-40, 700};
  input->cfCompForm.dwStyle = CFS_POINT;
  ImmUnlockIMC(context_);
  SHORT place[3] = {1, 1, 77};
  EXPECT_EQ(0, SendMessageA(window_, WM_IME_CONTROL, IMC_GETSTATUSWINDOWPOS, reinterpret_cast<LPARAM>(place)));
  EXPECT_EQ(-40, place[0]);
  EXPECT_EQ(700, place[1]);
  EXPECT_EQ(77, place[2]) << "two values only";
  EXPECT_EQ(1, SendMessageA(window_, WM_IME_CONTROL, IMC_GETSTATUSWINDOWPOS, 0));
  COMPOSITIONFORM form{};
  EXPECT_EQ(0, SendMessageA(window_, WM_IME_CONTROL, IMC_GETCOMPOSITIONWINDOW, reinterpret_cast<LPARAM>(&form)));
  EXPECT_EQ(static_cast<DWORD>(CFS_POINT), form.dwStyle);
  EXPECT_EQ(1, SendMessageA(window_, WM_IME_CONTROL, 99, reinterpret_cast<LPARAM>(&form)));
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, PrivateMessages) {
  static std::vector<std::pair<UINT, UINT_PTR>> escapes;
  escapes.clear();
  ImmSetImeEscape([](HIMC, UINT escape, LPVOID data) -> LRESULT {
    escapes.emplace_back(escape, reinterpret_cast<UINT_PTR>(data));
    return 1;
  });
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  _tagUIEXTRA* block = UIExtraOf(window_);
  ASSERT_NE(nullptr, block);

  // The menu flag: asked and cleared when no menu is open, or only asked.
  bMenufl = 1;
  EXPECT_EQ(0, SendMessageA(window_, 1153, 0, 1)) << "no menu is open";
  EXPECT_EQ(1, bMenufl);
  EXPECT_EQ(1, SendMessageA(window_, 1153, 0, 0));
  EXPECT_EQ(0, bMenufl);
  SendMessageA(window_, 1280, 0, 0);
  EXPECT_EQ(1, bMenufl);
  SendMessageA(window_, 1281, 1, 0);
  EXPECT_EQ(0, bMenufl);

  // Packed points are signed; the default composition window keeps its
  // place while the application has a composition form.
  SendMessageA(window_, 1626, 0, MAKELPARAM(-20, 30));
  EXPECT_EQ(-20, block->ptDefComp.x);
  EXPECT_EQ(30, block->ptDefComp.y);
  block->dwCompStyle = CFS_POINT;
  SendMessageA(window_, 1626, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(-20, block->ptDefComp.x);
  block->dwCompStyle = 0;
  SendMessageA(window_, 1625, 0, MAKELPARAM(7, static_cast<WORD>(-8)));
  EXPECT_EQ(-8, block->ptStatus.y);

  // Closing the reference window: one key, or two and the flag cleared.
  const struct {
    WPARAM keep;
    std::vector<std::pair<UINT, UINT_PTR>> sent;
    int shown;
  } closing[] = {{1, {{0x820, 0x5F}}, 1}, {0, {{0x820, 0x5F}, {0x820, 0x5E}}, 0}};
  for (const auto& c : closing) {
    escapes.clear();
    block->bDrmShow = 1;
    SendMessageA(window_, 1165, c.keep, 0);
    EXPECT_EQ(c.sent, escapes) << c.keep;
    EXPECT_EQ(c.shown, block->bDrmShow) << c.keep;
  }

  // Neither a code address nor a packet escape is taken from a message.
  escapes.clear();
  const _tagUIEXTRA before = *block;
  SendMessageA(window_, 1284, 0, 0x12345678);
  SendMessageA(window_, 1168, 0x9A2, 0x1000);
  EXPECT_TRUE(escapes.empty()) << "an engine request's escape";
  EXPECT_EQ(0, std::memcmp(&before, block, sizeof before));
  SendMessageA(window_, 1168, 0x820, 0x5F);
  EXPECT_EQ((std::vector<std::pair<UINT, UINT_PTR>>{{0x820, 0x5F}}), escapes);

  ImmSetImeEscape(nullptr);
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

// A menu row's state set by its command: a palette command touches only
// the palette's sub-menu, another command the main menu.
TEST_F(QuibUIWindow, MenuRowStatesByCommand) {
  auto states = [](const tagQBMENU* table) {
    std::vector<int> s;
    for (int i = 0; table[i].nFunc != kQBMenuEnd; ++i) s.push_back(table[i].nState);
    return s;
  };
  const std::vector<int> main = states(MainMenu), palette = states(SubMenuQuibPalette);
  SendMessageA(window_, 1153, 3, MAKELPARAM(0xFFFF, 0x2005));
  EXPECT_EQ(main, states(MainMenu));
  EXPECT_EQ(palette, states(SubMenuQuibPalette)) << "no row of that command";
  SendMessageA(window_, 1153, 3, MAKELPARAM(0xFFFF, 0x2000));
  EXPECT_EQ(0, SubMenuQuibPalette[0].nState) << "taken off while the palette cannot join the task bar";
  EXPECT_EQ(main, states(MainMenu));
  const int command = MainMenu[0].nCommand;
  SendMessageA(window_, 1153, 3, MAKELPARAM(0xFFFE, command));
  EXPECT_EQ(-2, MainMenu[0].nState);
  EXPECT_EQ(palette[1], SubMenuQuibPalette[1].nState);
  MainMenu[0].nState = main[0];
  SubMenuQuibPalette[0].nState = palette[0];
}

// Rows named by a message run only when they are the library's own: a row
// of one of its tables runs its handler with the block, a copy of it does
// not, and rows that are no table open no menu.
_tagUIEXTRA* g_ranWith = nullptr;
void RecordRun(_tagUIEXTRA* block) { g_ranWith = block; }

TEST_F(QuibUIWindow, MenuRowsComeOnlyFromTheLibrarysTables) {
  const tagQBMENU kept = SubMenuQuibPalette[0];
  SubMenuQuibPalette[0].pfnHandler = RecordRun;
  tagQBMENU copy[2] = {SubMenuQuibPalette[0], SubMenuQuibPalette[0]};
  copy[1].nFunc = kQBMenuEnd;
  g_ranWith = nullptr;
  SendMessageA(window_, 1283, 0, reinterpret_cast<LPARAM>(&copy[0]));
  EXPECT_EQ(nullptr, g_ranWith) << "a row of no table";
  SendMessageA(window_, 1283, 0, reinterpret_cast<LPARAM>(&SubMenuQuibPalette[0]));
  EXPECT_EQ(UIExtraOf(window_), g_ranWith);
  SubMenuQuibPalette[0] = kept;
  RECT at{10, 10, 20, 20};
  bFuncMenu = 1;
  SendMessageA(window_, 1126, reinterpret_cast<WPARAM>(&at), reinterpret_cast<LPARAM>(&copy[0]));
  SendMessageA(window_, 1128, 1, reinterpret_cast<LPARAM>(&copy[0]));
  EXPECT_FALSE(IsOpenMenu());
  EXPECT_EQ(1, bFuncMenu) << "nothing opened, nothing reset";
  bFuncMenu = 0;
}

// A palette button asks for its sub-menu with a record it keeps while its
// send lasts: the menu opens at the record's rectangle only for a sent
// request naming one of the library's sub-menus.
WNDPROC g_uiProc = nullptr;
std::vector<RECT> g_menusShown;
std::vector<int> g_funcMenuWhileShown;
std::vector<const tagQBMENU*> g_tablesShown;
LRESULT WatchMenus(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_ENTERIDLE) {
    RECT r{};
    GetWindowRect(reinterpret_cast<HWND>(l), &r);
    g_menusShown.push_back(r);
    g_funcMenuWhileShown.push_back(bFuncMenu);
    g_tablesShown.push_back(pQBMenuClass ? pQBMenuClass->m_pTable : nullptr);
    quibwin::testing::Key(VK_ESCAPE, 0);
    return 0;
  }
  return CallWindowProcA(g_uiProc, h, m, w, l);
}

TEST_F(QuibUIWindow, AButtonsSubMenuOpensOnlyWhileItsRequestIsSent) {
  g_uiProc = reinterpret_cast<WNDPROC>(GetWindowLongA(window_, GWLP_WNDPROC));
  SetWindowLongA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchMenus));
  RECT button{300, 200, 320, 220};
  QBBUTTONMENUREQ request{2, &button, 1, 0};
  QBBUTTONMENUREQ unknown{4, &button, 1, 0};
  auto shownAfter = [](const std::function<void()>& send) {
    g_menusShown.clear();
    send();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return g_menusShown;
  };
  const std::vector<RECT> sent =
      shownAfter([&] { SendMessageA(window_, 1153, 1, reinterpret_cast<LPARAM>(&request)); });
  ASSERT_EQ(1u, sent.size());
  EXPECT_TRUE(sent[0].left >= button.left - 4 && sent[0].left <= button.right + 4) << sent[0].left;
  EXPECT_FALSE(IsOpenMenu());
  EXPECT_TRUE(shownAfter([&] { PostMessage(window_, 1153, 1, reinterpret_cast<LPARAM>(&request)); }).empty())
      << "a posted request's record may be gone";
  EXPECT_TRUE(shownAfter([&] { SendMessageA(window_, 1153, 1, reinterpret_cast<LPARAM>(&unknown)); }).empty())
      << "no sub-menu 4";
  EXPECT_TRUE(shownAfter([&] { SendMessageA(window_, 1153, 1, 0); }).empty());
  SetWindowLongA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_uiProc));
}

// The status window's right click posts the request with no rows and no
// rectangle: that is the input method's top menu, opened where it is.
TEST_F(QuibUIWindow, ARequestWithoutRowsOpensTheTopMenu) {
  g_uiProc = reinterpret_cast<WNDPROC>(GetWindowLongA(window_, GWLP_WNDPROC));
  SetWindowLongA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchMenus));
  g_tablesShown.clear();
  bFuncMenu = 1;
  PostMessage(window_, 1126, 0, 0);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  ASSERT_EQ(1u, g_tablesShown.size());
  EXPECT_EQ(TopMenu(), g_tablesShown[0]);
  EXPECT_FALSE(IsOpenMenu());
  EXPECT_EQ(0, bFuncMenu) << "the next menu is no longer the guide's";
  SetWindowLongA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_uiProc));
}

// The guide asks for its menu by posting: the rows follow the guide's
// common states, the menu is the guide's while it shows, and a rectangle
// is taken only from a sender that waits.
TEST_F(QuibUIWindow, TheGuidesMenuFollowsItsStates) {
  g_uiProc = reinterpret_cast<WNDPROC>(GetWindowLongA(window_, GWLP_WNDPROC));
  SetWindowLongA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchMenus));
  const tag_PltState kept = PltState;
  auto text = [](int command) {
    for (const tagQBMENU* row = qbFKGMenu; row->nFunc != kQBMenuEnd; ++row) {
      if (row->nCommand == command) return std::u16string(static_cast<const char16_t*>(row->pszText));
    }
    return std::u16string();
  };
  for (int vertical : {1, 0}) {
    SCOPED_TRACE(vertical);
    PltState.nGuideDispMode = vertical;
    g_menusShown.clear();
    g_funcMenuWhileShown.clear();
    PostMessage(window_, 1153, 2, 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    ASSERT_EQ(1u, g_menusShown.size());
    EXPECT_EQ(1, g_funcMenuWhileShown[0]);
    EXPECT_EQ(0, bFuncMenu);
    EXPECT_EQ(vertical ? u"横型表示(&H)" : u"縦型表示(&V)", text(12291));
  }
  RECT at{400, 300, 420, 320};
  g_menusShown.clear();
  SendMessageA(window_, 1153, 2, reinterpret_cast<LPARAM>(&at));
  ASSERT_EQ(1u, g_menusShown.size());
  EXPECT_TRUE(g_menusShown[0].left >= at.left - 4 && g_menusShown[0].left <= at.right + 4) << g_menusShown[0].left;
  PltState = kept;
  SetWindowLongA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_uiProc));
}

// The messages that hand a request on to a window of its own, one row each
// (their effects are tested with those windows): over the user-interface
// window and its context they leave both in place.
TEST_F(QuibUIWindow, PrivateMessagesHandedOnToTheirWindows) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  struct Case {
    UINT message;
    WPARAM wParam;
  };
  const Case cases[] = {
      {1131, 0},  // the tray icon itself is built (TrayIcon tests)
      // Nothing chosen from the take-out menu: the icon comes back with the
      // context's tray mode.
      {1130, 0},  // the take-out menu itself: TrayIcon tests
      {1133, 0},  // toggles the context's open status (StatusModeCommandTest)
      {1153, 6},  // the guide opens only beside a shown status window
      {1153, 7},  // the navigation tip goes (NaviLinkTest)
      {1844, 2},  // the palettes take their bars (UIWindowAidsTest)
      {1153, 9},  // the navigation tip of id 0 (NaviLinkTest)
      // The information tip itself: InfoTipsTest.
      // 1162 and 1164 move the explanation window along (ExplanationWindowTest).
      {1162, 3},
      {1164, 2},
      {1153, 8},
      // 1146 and 1148: the handwriting window (UIWindowAidsTest).
      // 1152 opens the text palette at the caret, whose font it asks for.
      {1152, 7},
      {1154, 0},  // the navigation window closes (UIWindowAidsTest)
      // 1155 opens and closes the soft keyboard (its own test).
      {1155, 2},
      {1156, 0},  // the caret tip shows and goes (NaviLinkTest)
      {1156, 1},
      {1157, 0},
      {1161, 6},  // no such update (UIWindowAidsTest)
      {1167, 1},  // the palette closed itself (PaletteSyncTest)
      {1167, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.message) + "/" + std::to_string(c.wParam));
    SendMessageA(window_, c.message, c.wParam, 0);
    EXPECT_TRUE(IsWindow(window_)) << "the window lives on";
    EXPECT_EQ(context_, reinterpret_cast<HIMC>(GetWindowLongA(window_, kUIWndLongContext)));
  }
  // (The take-out menu clears the tray's menu flag that 1130 set when it
  // closes; here it is a stand-in.)
  Tray().bTrayMenuOpen = 0;
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

// The engine's private notifications that reach other windows, one row a
// kind: the call they make or the message they post, and what the private
// block's state turns off.
TEST_F(QuibUIWindow, PrivateNotificationsOfTheEngine) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  auto posted = [this](UINT message) {
    MSG msg;
    bool any = false;
    while (PeekMessageA(&msg, window_, message, message, PM_REMOVE)) any = true;
    return any;
  };
  struct Case {
    LPARAM kind;
    int ie;
    int word6;
    UINT posts;
    // The palettes follow the context: its closed handwriting window goes.
    bool handwritingCloses;
  };
  const Case cases[] = {
      {0, 0, 0, 0, true},  // the palettes follow the context
      {0, 1, 0, 0, false},  // the browser asks for no refresh (the setting is on by default)
      {2, 0, 0, 0, false},  // the chosen row runs by the window's messages
      {3, 0, 0, 0, true},  // the context's palette states
      {4, 0, 0, 1161, false},  // the guide, the tips and the navigation follow the mode
      {7, 0, 0, 1137, false},
      {7, 0, 1, 0, false},  // the old word processor before any completion
      {12, 0, 0, 1162, false},
      {16, 0, 0, 0, false},  // the substitution-learning tip (its own test)
      {18, 0, 0, 0, true},  // the palettes follow the language bar's mode
  };
  WithInfo([](_tagQUIBINFO* i) {
    i->bSubstLearn = 1;
    std::strcpy(i->szSubstReading, "\xB6");
    i->wzSubstNotation[0] = u'学';
  });
  std::vector<BYTE> shared(sizeof(tag_SharedData), 0);
  tag_SharedData* kept = lpShared;
  lpShared = reinterpret_cast<tag_SharedData*>(shared.data());
  SetSharedField<DWORD>(lpShared, 1280 + 932, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.ie + c.word6 * 2);
    fIsIE = c.ie;
    fIsMSWord60 = c.word6;
    dwPrevConjDispMode = -1;
    UIExtraOf(window_)->hWndTegaki = window_;
    SendMessageA(window_, WM_IME_NOTIFY, IMN_PRIVATE, c.kind);
    EXPECT_EQ(c.handwritingCloses, UIExtraOf(window_)->hWndTegaki == nullptr);
    UIExtraOf(window_)->hWndTegaki = nullptr;
    if (c.posts) {
      EXPECT_TRUE(posted(c.posts)) << c.posts;
    }
    posted(1137);
    posted(1161);
    posted(1162);
  }
  fIsIE = fIsMSWord60 = 0;
  lpShared = kept;
  // A handwriting window that is gone is forgotten.
  WithInfo([](_tagQUIBINFO* i) { i->bTegakiState = 1; });
  UIExtraOf(window_)->hWndTegaki = window_;
  SendMessageA(window_, WM_IME_NOTIFY, IMN_PRIVATE, 8);
  EXPECT_EQ(nullptr, UIExtraOf(window_)->hWndTegaki);
  WithInfo([](_tagQUIBINFO* i) { EXPECT_EQ(0u, i->bTegakiState); });
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

// A guide that notes the palette commands it is given.
class RecordingGuide : public CFuncKeyGuide {
 public:
  LRESULT CallUIWndProc(UINT command, UINT parameter, LPARAM, LPARAM) override {
    commands.emplace_back(command, parameter);
    return 0;
  }
  std::vector<std::pair<UINT, UINT>> commands;
};

// The palette windows are made again on request, and the guide's table
// refreshed; the default-IME request does nothing while this input method
// is the default.
TEST_F(QuibUIWindow, PaletteWindowsRebuiltAndTheGuidesTableRefreshed) {
  PrivateBlock(kQuibMinorSignature);
  _tagUIEXTRA* block = UIExtraOf(window_);
  HWND guideWindow =
      CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP | WS_VISIBLE, 30, 40, 50, 20, nullptr, nullptr, nullptr, nullptr);
  RecordingGuide guide;
  block->pFKG = &guide;
  block->hWndFKG = guideWindow;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  SendMessageA(window_, 1149, 1, 0);
  const std::vector<std::pair<UINT, UINT>> rebuilt{{18, 0}, {15, 2}};
  EXPECT_EQ(rebuilt, guide.commands);
  RECT dirty{};
  EXPECT_TRUE(GetUpdateRect(guideWindow, &dirty, 0)) << "the whole window to paint";
  EXPECT_EQ(50, dirty.right);
  // The status window's rebuild without a status window names the guide
  // and rebuilds nothing; a guide whose window is gone is left alone.
  guide.commands.clear();
  SendMessageA(window_, 1149, 0, 0);
  EXPECT_TRUE(guide.commands.empty());
  block->hWndFKG = nullptr;
  SendMessageA(window_, 1149, 1, 0);
  EXPECT_TRUE(guide.commands.empty());

  // The guide's table (command 17): without a context only when wParam is 0.
  block->hWndFKG = guideWindow;
  const auto refreshed = [&guide] {
    const bool any = std::find_if(guide.commands.begin(), guide.commands.end(),
                                  [](const std::pair<UINT, UINT>& c) { return c.first == 17; }) != guide.commands.end();
    guide.commands.clear();
    return any;
  };
  SendMessageA(window_, 1150, 1, 0);
  EXPECT_FALSE(refreshed());
  SendMessageA(window_, 1150, 0, 0);
  EXPECT_TRUE(refreshed());
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  SendMessageA(window_, 1150, 1, 0);
  EXPECT_TRUE(refreshed());
  block->pFKG = nullptr;
  block->hWndFKG = nullptr;
  DestroyWindow(guideWindow);
  ASSERT_EQ(1, IsDefIME());
  SendMessageA(window_, 1136, 0, 0);
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

// A status window that notes where it is asked to move.
class RecordingStatus : public CUIState {
 public:
  LRESULT CallUIWndProc(UINT command, UINT, LPARAM data1, LPARAM) override {
    if (command == 4 && data1) moves.push_back(*reinterpret_cast<const POINT*>(data1));
    return 0;
  }
  std::vector<POINT> moves;
};

TEST_F(QuibUIWindow, TheStatusWindowMovesWhereTheApplicationSays) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  _tagUIEXTRA* block = UIExtraOf(window_);
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  input->ptStatusWndPos = POINT{-40, 700};
  ImmUnlockIMC(context_);
  RecordingStatus status;
  block->pStatusWnd = &status;
  SendMessageA(window_, WM_IME_NOTIFY, IMN_SETSTATUSWINDOWPOS, 0);
  EXPECT_TRUE(status.moves.empty()) << "no status window lives";
  HWND window = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
  block->hWndStatus = window;
  SendMessageA(window_, WM_IME_NOTIFY, IMN_SETSTATUSWINDOWPOS, 0);
  ASSERT_EQ(1u, status.moves.size());
  EXPECT_EQ(-40, status.moves[0].x);
  EXPECT_EQ(700, status.moves[0].y);
  block->pStatusWnd = nullptr;
  block->hWndStatus = nullptr;
  DestroyWindow(window);
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, TheStatusWindowClosesAndOpens) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  _tagUIEXTRA* block = UIExtraOf(window_);
  HWND status = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, 30, 40, 50, 20, nullptr, nullptr, nullptr, nullptr);
  CUIState object;
  // Without a live status window closing changes nothing.
  block->bStatusShow = 1;
  SendMessageA(window_, WM_IME_NOTIFY, IMN_CLOSESTATUSWINDOW, 0);
  EXPECT_EQ(1, block->bStatusShow);
  block->pStatusWnd = &object;
  block->hWndStatus = status;
  bPltHidden = 0;
  SendMessageA(window_, WM_IME_NOTIFY, IMN_CLOSESTATUSWINDOW, 0);
  EXPECT_EQ(0, block->bStatusShow);
  EXPECT_EQ(30, block->ptStatus.x);
  EXPECT_EQ(40, block->ptStatus.y);
  // Opening follows the context's choice for the guide.
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))->bGuideFollow = 0;
  ImmUnlockIMCC(input->hPrivate);
  ImmUnlockIMC(context_);
  bPltHidden = 1;
  quibtest::TrayManagerWindow tray;
  tray.Serve();
  block->hWndTegaki = status;
  SendMessageA(window_, WM_IME_NOTIFY, IMN_OPENSTATUSWINDOW, 0);
  EXPECT_EQ(nullptr, block->hWndTegaki) << "the palettes follow the context: no handwriting while input is off";
  EXPECT_TRUE(tray.Got(kMsgTrayShow, reinterpret_cast<WPARAM>(window_), 23))
      << "the tray icon comes back with the context's mode (input method off)";
  tray_testing::Reset();
  EXPECT_EQ(1, block->bStatusShow);
  EXPECT_EQ(0, block->bFKGFollow);
  EXPECT_EQ(0, bPltHidden);
  block->pStatusWnd = nullptr;
  block->hWndStatus = nullptr;
  DestroyWindow(status);
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, SelectingAndActivatingMarkTheContextForTheCaretTip) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  // Without the caret tip's mode nothing is marked.
  SendMessageA(window_, WM_IME_SETCONTEXT, 1, 0);
  WithInfo([](_tagQUIBINFO* i) { EXPECT_EQ(0u, i->bCtxActive); });
  WithInfo([](_tagQUIBINFO* i) { i->bCaretTipMode = 1; });
  SendMessageA(window_, WM_IME_SETCONTEXT, 1, 0);
  WithInfo([](_tagQUIBINFO* i) {
    EXPECT_EQ(1u, i->bCtxActive);
    EXPECT_NE(0u, i->dwActiveTick);
  });
  UIExtraOf(window_)->hWndTegaki = window_;
  SendMessageA(window_, WM_IME_SETCONTEXT, 0, 0);
  WithInfo([](_tagQUIBINFO* i) { EXPECT_EQ(0u, i->bCtxActive); });
  EXPECT_EQ(nullptr, UIExtraOf(window_)->hWndTegaki) << "the context's windows close";

  UIExtraOf(window_)->hIMC = nullptr;
  SendMessageA(window_, WM_IME_SELECT, 1, 0);
  EXPECT_EQ(context_, UIExtraOf(window_)->hIMC);
  WithInfo([](_tagQUIBINFO* i) {
    EXPECT_EQ(1u, i->bCtxActive);
    i->bCaretTipShown = 1;
  });
  SendMessageA(window_, WM_IME_SELECT, 0, 0);
  // Deselected, the caret tip goes.
  WithInfo([](_tagQUIBINFO* i) {
    EXPECT_EQ(0u, i->bCtxActive);
    EXPECT_EQ(0u, i->bCaretTipShown);
  });
  EXPECT_EQ(0, SetStatusWindowPosToContext(nullptr, nullptr)) << "no status window";
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, TheCompletionTipSkipsOneFollowingShowingAfterAPlacedOne) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  auto completion = [this](DWORD mode, const char16_t* text) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    info->dwAutoAbbrevMode = mode;
    std::memset(info->wzAutoAbbrev, 0, sizeof info->wzAutoAbbrev);
    std::memcpy(info->wzAutoAbbrev, text, std::char_traits<char16_t>::length(text) * 2);
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  };
  auto shown = [] { return std::u16string(reinterpret_cast<const char16_t*>(pConjToolTip->m_wszStr)); };
  completion(1, u"今日");
  SendMessageA(window_, 1137, 0, 0);
  ASSERT_NE(nullptr, pConjToolTip);
  EXPECT_TRUE(pConjToolTip->IsWindow());
  EXPECT_EQ(u"今日", shown());
  EXPECT_EQ(0, dwPrevConjDispMode);
  completion(1, u"今日は");
  SendMessageA(window_, 1137, 1, 0);
  EXPECT_EQ(u"今日", shown()) << "the first following showing is skipped";
  SendMessageA(window_, 1137, 1, 0);
  EXPECT_EQ(u"今日は", shown()) << "then it follows again";
  EXPECT_EQ(1, dwPrevConjDispMode);
  // No completion any more: the tip goes.
  completion(0, u"");
  SendMessageA(window_, 1137, 1, 0);
  EXPECT_EQ(nullptr, pConjToolTip);
  EXPECT_EQ(-1, dwPrevConjDispMode);
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, AStartingCompositionMakesItsWindowsBelowTheApplication) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  HWND app = ApplicationWindow();
  _tagUIEXTRA* block = UIExtraOf(window_);
  block->aCompLine[3].rc = RECT{1, 2, 3, 4};
  SendMessageA(window_, WM_IME_STARTCOMPOSITION, 0, 0);
  ASSERT_TRUE(block->hWndDefComp && IsWindow(block->hWndDefComp));
  ASSERT_TRUE(block->aCompLine[0].hWnd && IsWindow(block->aCompLine[0].hWnd));
  EXPECT_EQ(50, block->ptDefComp.x);
  EXPECT_EQ(161, block->ptDefComp.y) << "one pixel below the application window";
  RECT at{};
  GetWindowRect(block->hWndDefComp, &at);
  EXPECT_EQ(50, at.left);
  EXPECT_EQ(161, at.top);
  EXPECT_FALSE(IsWindowVisible(block->hWndDefComp));
  EXPECT_FALSE(IsWindowVisible(block->aCompLine[0].hWnd));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(window_), GetWindowLongA(block->aCompLine[0].hWnd, 8));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(window_), GetWindowLongA(block->hWndDefComp, 8));
  EXPECT_TRUE(IsRectEmpty(&block->aCompLine[3].rc));
  // A second start keeps the windows and the place once known.
  HWND first = block->aCompLine[0].hWnd;
  MoveWindow(app, 0, 0, 10, 10, FALSE);
  SendMessageA(window_, WM_IME_STARTCOMPOSITION, 0, 0);
  EXPECT_EQ(first, block->aCompLine[0].hWnd);
  EXPECT_EQ(161, block->ptDefComp.y);
  SendMessageA(window_, WM_IME_ENDCOMPOSITION, 0, 0);
  EXPECT_EQ(nullptr, block->hWndDefComp);
  EXPECT_EQ(nullptr, block->aCompLine[0].hWnd);
  EXPECT_FALSE(IsWindow(first));
  DestroyWindow(app);
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, AChangedCompositionMovesTheCompletionTipAndEndsTheAssociationTip) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  auto set = [this](DWORD mode, DWORD status) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    info->dwAutoAbbrevMode = mode;
    info->dwInputStatus = status;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  };
  auto posted = [this] {
    MSG msg;
    return PeekMessageA(&msg, window_, 1137, 1137, PM_REMOVE) != 0;
  };
  set(1, 0);
  SendMessageA(window_, WM_IME_COMPOSITION, 0, 0);
  EXPECT_TRUE(posted()) << "a completion is pending";
  set(0, 0);
  SendMessageA(window_, WM_IME_COMPOSITION, 0, 0);
  EXPECT_FALSE(posted());

  g_dwAssociateCode = 7;
  const struct {
    DWORD status;
    bool ends;
  } cases[] = {{1, false}, {2, true}, {3, true}, {4, true}, {5, false}};
  for (const auto& c : cases) {
    set(0, c.status);
    if (!g_pAssociateInfoTip) g_pAssociateInfoTip = new CSpellToolTip;
    SendMessageA(window_, WM_IME_COMPOSITION, 0, 0);
    EXPECT_EQ(c.ends, g_pAssociateInfoTip == nullptr) << c.status;
  }
  // Status 4 keeps it while the candidate window shows.
  HWND candidates = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, nullptr, nullptr,
                                    nullptr, nullptr);
  UIExtraOf(window_)->hWndCand = candidates;
  set(0, 4);
  if (!g_pAssociateInfoTip) g_pAssociateInfoTip = new CSpellToolTip;
  SendMessageA(window_, WM_IME_COMPOSITION, 0, 0);
  EXPECT_NE(nullptr, g_pAssociateInfoTip);
  DestroyAssociateInfo();
  UIExtraOf(window_)->hWndCand = nullptr;
  DestroyWindow(candidates);
  g_dwAssociateCode = 0;
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, TheDefaultCompositionWindowTellsWhereItWent) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  HWND app = ApplicationWindow();
  SendMessageA(window_, WM_IME_STARTCOMPOSITION, 0, 0);
  _tagUIEXTRA* block = UIExtraOf(window_);
  ASSERT_TRUE(block->hWndDefComp && IsWindow(block->hWndDefComp));
  // A move message in the layer's packed form: a place left of the primary
  // monitor stays negative.
  SendMessageA(block->hWndDefComp, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(-30), 40));
  EXPECT_EQ(-30, block->ptDefComp.x);
  EXPECT_EQ(40, block->ptDefComp.y);
  EXPECT_EQ(0, SendMessageA(block->hWndDefComp, WM_IME_COMPOSITION, 0, 0)) << "left to the UI window";
  // A right press asks for the composition menu; after a menu only the
  // menu flag is put right.
  bMenufl = 1;
  SendMessageA(block->hWndDefComp, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_RBUTTONDOWN));
  EXPECT_EQ(0, bMenufl);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, block->hWndDefComp, 1235, 1235, PM_REMOVE));
  SendMessageA(block->hWndDefComp, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_RBUTTONDOWN));
  EXPECT_TRUE(PeekMessageA(&msg, block->hWndDefComp, 1235, 1235, PM_REMOVE));
  SendMessageA(window_, WM_IME_ENDCOMPOSITION, 0, 0);
  DestroyWindow(app);
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, TheCandidatePositionAndTheGuideLineNotifications) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  _tagUIEXTRA* block = UIExtraOf(window_);
  const struct {
    LPARAM form;
    int candShown;
    DWORD listShown;
    bool moves;
  } cases[] = {{1, 1, 1, true}, {2, 1, 1, false}, {1, 0, 1, false}, {1, 1, 0, false}};
  CandidateList(1);
  CreateCandWindow(window_, block, context_);
  ResizeCandWindow(window_, block, context_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form * 100 + c.candShown * 10 + static_cast<int>(c.listShown));
    CandidateList(c.listShown);
    block->bCandShow = c.candShown;
    ShowWindow(block->hWndCand, SW_HIDE);
    SendMessageA(window_, WM_IME_NOTIFY, IMN_SETCANDIDATEPOS, c.form);
    // Moving the candidate window shows it.
    EXPECT_EQ(c.moves, IsWindowVisible(block->hWndCand) != 0);
  }
  DestroyCandWindow(block);
  block->bCandShow = 0;

  // The guide line's kind says which of the guide and comment windows show.
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  input->hGuideLine = ImmReSizeIMCC(input->hGuideLine, sizeof(QuibGuideLineBlock));
  auto* line = static_cast<QuibGuideLineBlock*>(ImmLockIMCC(input->hGuideLine));
  std::memset(line, 0, sizeof *line);
  for (DWORD kind : {DWORD{0}, DWORD{1}, DWORD{0x100}, DWORD{0x101}, DWORD{0}}) {
    line->dwGuideKind = kind;
    const bool guide = (kind & 0xFF) != 0;
    const bool comment = (kind & 0x100) != 0;
    SendMessageA(window_, WM_IME_NOTIFY, IMN_GUIDELINE, 0);
    EXPECT_EQ(guide, block->hWndGuide && IsWindowVisible(block->hWndGuide)) << kind;
    EXPECT_EQ(comment, block->hWndComment && IsWindowVisible(block->hWndComment)) << kind;
    EXPECT_EQ(!comment, block->hWndComment == nullptr) << kind;
  }
  EXPECT_EQ(nullptr, block->hWndGuide);
  ImmUnlockIMCC(input->hGuideLine);
  ImmUnlockIMC(context_);
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

// Kind 6 starts the Zorvet controller after the profile's delay, at once
// without one or while its timer runs; kind 14 keeps the association code
// and starts the association tip's wait once (not for the old word
// processor without a code).
// The tray menu comes only from the library's tables, and after the
// notification area's click a moment later from the UI timer.
TEST_F(QuibUIWindow, TheTrayMenuWaitsForItsTimer) {
  std::vector<BYTE> common(sizeof(tag_Shared_CommonData), 0);
  tag_Shared_CommonData* kept = lpShared_Common;
  lpShared_Common = reinterpret_cast<tag_Shared_CommonData*>(common.data());
  lpShared_Common->dwOsVersion = 0x501;
  tagQBMENU copy[2] = {SubMenu1[0], SubMenu1[0]};
  copy[1].nFunc = kQBMenuEnd;
  g_nXPMenuTimerID = 0;
  g_pTrayMenu = nullptr;
  Tray().bTrayMenuOpen = 0;
  SendMessageA(window_, 1129, 0, reinterpret_cast<LPARAM>(&copy[0]));
  EXPECT_EQ(0u, g_nXPMenuTimerID);
  EXPECT_EQ(0, Tray().bTrayMenuOpen);
  ASSERT_TRUE(IsRunOnVer2KorLater());
  SendMessageA(window_, 1129, 0, reinterpret_cast<LPARAM>(SubMenu1));
  EXPECT_EQ(1, Tray().bTrayMenuOpen) << "the icon waits while the menu is open";
  EXPECT_EQ(SubMenu1, g_pTrayMenu);
  EXPECT_EQ(static_cast<UINT_PTR>(kUITimerTrayMenu), g_nXPMenuTimerID);
  // When the timer opens it (off screen it closes unchosen at once), the
  // icon may come back.
  QuibTimerProc(window_, nullptr, kUITimerTrayMenu, 0);
  EXPECT_EQ(0, Tray().bTrayMenuOpen);
  EXPECT_EQ(0u, g_nXPMenuTimerID);
  // At the remembered rectangle it opens at once.
  SendMessageA(window_, 1129, 1, reinterpret_cast<LPARAM>(SubMenu1));
  EXPECT_EQ(0, Tray().bTrayMenuOpen);
  EXPECT_EQ(0u, g_nXPMenuTimerID);
  g_pTrayMenu = nullptr;
  lpShared_Common = kept;
}

// What a helper process left for a window is committed by that window's
// context; a text-palette result is typed from the UI timer, or only waits
// while the palette comes back in front in a code input mode.
TEST_F(QuibUIWindow, HelperResultsAndTheTextPalettesResult) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  HWND app = ApplicationWindow();
  EXPECT_EQ(0, SendMessageA(window_, 3044, 0, 0)) << "no window asked";
  // (This context has no engine's blocks, so its controller is refused and
  // nothing is committed; the application that wants its window back gets
  // it all the same.)
  ImmAssociateContext(app, context_);
  SetWindowLongA(window_, 24, reinterpret_cast<LONG_PTR>(app));
  EXPECT_EQ(0, SendMessageA(window_, 3044, 0, 0));
  fIsMorv346 = 1;
  SetForegroundWindow(window_);
  EXPECT_EQ(1, SendMessageA(window_, 3046, 0, 0));
  EXPECT_EQ(app, GetForegroundWindow());
  fIsMorv346 = 0;
  SetWindowLongA(window_, 24, 0);

  TextPaletteSendState& state = TpSendState();
  auto mode = [this](DWORD inputMode) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))->dwInputMode = inputMode;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  };
  ImmSetOpenStatus(context_, TRUE);
  nTextPalTimerID = nTxtPltForegroundID = 0;
  state.wzTpSendBuf[0] = u'\u3042';
  state.wzTpSendBuf[1] = 0;
  state.bTpFrontAfter = 1;
  mode(3);
  SendMessageA(window_, 3047, 0, 0);
  EXPECT_EQ(0, state.wzTpSendBuf[0]) << "emptied";
  EXPECT_EQ(static_cast<UINT_PTR>(kUITimerTextPaletteFront), nTxtPltForegroundID);
  EXPECT_EQ(0u, nTextPalTimerID) << "not typed";
  KillTimer(window_, kUITimerTextPaletteFront);
  nTxtPltForegroundID = 0;

  mode(1);
  state.wzTpSendBuf[0] = u'\u3042';
  g_hTpFocusCtxWnd = nullptr;
  SendMessageA(window_, 3047, 0, 0);
  EXPECT_EQ(u'\u3042', state.wzTpSendBuf[0]) << "kept for the timer to type";
  EXPECT_EQ(static_cast<UINT_PTR>(kUITimerTextPalette), nTextPalTimerID);
  EXPECT_EQ(app, g_hTpFocusCtxWnd);
  KillTimer(window_, kUITimerTextPalette);
  nTextPalTimerID = 0;

  // A host that takes results only from the clipboard (a tool of the
  // product, with the profile's row on) gets it there, untyped.
  {
    std::vector<BYTE> shared(sizeof(tag_SharedData), 0);
    tag_SharedData* kept = lpShared;
    lpShared = reinterpret_cast<tag_SharedData*>(shared.data());
    SetSharedField<INT>(lpShared, 1280 + 476, 1);
    fIsNoTpSendStr = 1;
    state.wzTpSendBuf[0] = u'\u3044';
    SendMessageA(window_, 3047, 0, 0);
    fIsNoTpSendStr = 0;
    lpShared = kept;
    EXPECT_EQ(0, state.wzTpSendBuf[0]) << "emptied";
    EXPECT_EQ(0u, nTextPalTimerID) << "not typed";
    WCHAR* copied = GetClipboardData();
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(u"\u3044", std::u16string(copied));
    delete[] copied;
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }

  state.wzTpSendBuf[0] = 0;
  SendMessageA(window_, 3047, 0, 0);
  EXPECT_EQ(0u, nTextPalTimerID) << "no result, nothing to do";
  state.bTpFrontAfter = 0;
  ImmAssociateContext(app, nullptr);
  DestroyWindow(app);
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

// The engine's explanation requests, one row a state of the private block:
// whether the explanation window opens and whether the tip's wait starts.
// (The reference window's requests reach its own window, tested with it.)
TEST_F(QuibUIWindow, TheExplanationRequestsOfTheEngine) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  struct Explain {
    DWORD has, window, mode;
    bool opens;
    bool waits;  // the explanation tip's timer runs after
  };
  const Explain explains[] = {
      {0, 0, 2, false, false}, {0, 0, 0, false, false}, {0, 1, 1, false, false}, {1, 1, 1, true, false},
      {1, 1, 3, true, false},  {1, 1, 0, false, false}, {1, 0, 2, false, false},
      {1, 0, 0, false, true},  // the tip comes after a wait
  };
  for (const Explain& e : explains) {
    SCOPED_TRACE(std::to_string(e.has) + std::to_string(e.window) + std::to_string(e.mode));
    WithInfo([&](_tagQUIBINFO* i) {
      i->bHasExplain = e.has;
      i->bExplainWnd = e.window;
      i->dwExplainMode = e.mode;
    });
    g_nExplainTipTimerID = 0;
    SendMessageA(window_, WM_IME_NOTIFY, IMN_PRIVATE, 15);
    _tagUIEXTRA* block = UIExtraOf(window_);
    EXPECT_EQ(e.opens, block->pExplainWnd && IsWindowVisible(block->hWndExplain));
    DestroyExplainWindow(block);
    EXPECT_EQ(e.waits ? static_cast<UINT_PTR>(kUITimerExplainTip) : 0u, g_nExplainTipTimerID);
    KillTimer(window_, kUITimerExplainTip);
  }
  g_nExplainTipTimerID = 0;
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

// A moved composition form: the navigation and the explanation window
// follow, and a pending information tip waits anew unless tips were hidden.
TEST_F(QuibUIWindow, AMovedCompositionFormMovesTheWindowsBesideIt) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  auto pending = [this](DWORD on) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))->bProof = on;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  };
  struct Case {
    DWORD pending;
    int hidden;
    bool waits;
  };
  const Case cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}};
  // An explanation window to be shown comes back.
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  auto* explained = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
  explained->bHasExplain = explained->bExplainWnd = 1;
  ImmUnlockIMCC(input->hPrivate);
  ImmUnlockIMC(context_);
  _tagUIEXTRA* block = UIExtraOf(window_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pending * 10 + c.hidden);
    pending(c.pending);
    bHideInfoTip = c.hidden;
    nInfoTipTimerID = 0;
    HideExplainWindow(block);
    SendMessageA(window_, WM_IME_NOTIFY, IMN_SETCOMPOSITIONWINDOW, 0);
    EXPECT_TRUE(block->pExplainWnd && IsWindowVisible(block->hWndExplain));
    EXPECT_EQ(c.waits ? static_cast<UINT_PTR>(kUITimerInfoTip) : 0u, nInfoTipTimerID);
    KillTimer(window_, kUITimerInfoTip);
  }
  nInfoTipTimerID = 0;
  bHideInfoTip = 0;
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, TheZorvetStartAndTheAssociationTipWait) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  std::vector<BYTE> shared(sizeof(tag_SharedData), 0);
  tag_SharedData* kept = lpShared;
  lpShared = reinterpret_cast<tag_SharedData*>(shared.data());
  const size_t zorvetDelay = 1280 + 384;
  nZORVETTimerID = 0;
  SendMessageA(window_, WM_IME_NOTIFY, IMN_PRIVATE, 6);
  EXPECT_EQ(0u, nZORVETTimerID) << "no delay: run at once";
  SetSharedField<DWORD>(lpShared, zorvetDelay, 300);
  SendMessageA(window_, WM_IME_NOTIFY, IMN_PRIVATE, 6);
  EXPECT_EQ(static_cast<UINT_PTR>(kUITimerZorvet), nZORVETTimerID) << "after the delay";
  SendMessageA(window_, WM_IME_NOTIFY, IMN_PRIVATE, 6);
  EXPECT_EQ(static_cast<UINT_PTR>(kUITimerZorvet), nZORVETTimerID) << "its timer runs already";
  KillTimer(window_, kUITimerZorvet);
  nZORVETTimerID = 0;
  lpShared = kept;

  auto associate = [this](DWORD code) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))->dwAssociateCode = code;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
    SendMessageA(window_, WM_IME_NOTIFY, IMN_PRIVATE, 14);
  };
  g_nAssociateTimerID = 0;
  g_dwAssociateCode = 0;
  fIsMSWord60 = 1;
  associate(0);
  EXPECT_EQ(0u, g_nAssociateTimerID) << "the old word processor without a code";
  fIsMSWord60 = 0;
  associate(2);
  EXPECT_EQ(2u, g_dwAssociateCode);
  EXPECT_EQ(static_cast<UINT_PTR>(kUITimerAssociate), g_nAssociateTimerID);
  associate(1);
  EXPECT_EQ(1u, g_dwAssociateCode) << "the code follows; the wait runs on";
  KillTimer(window_, kUITimerAssociate);
  g_nAssociateTimerID = 0;
  g_dwAssociateCode = 0;
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, AnOpeningCandidateListIsPlacedOnlyWithTheCandidateEventsSetting) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  CandidateList(1);
  std::vector<BYTE> shared(sizeof(tag_SharedData), 0);
  tag_SharedData* kept = lpShared;
  lpShared = reinterpret_cast<tag_SharedData*>(shared.data());
  const size_t candidateEvents = 1280 + 924;
  _tagUIEXTRA* block = UIExtraOf(window_);
  for (DWORD events : {DWORD{0}, DWORD{1}}) {
    SetSharedField<DWORD>(lpShared, candidateEvents, events);
    DestroyCandWindow(block);
    SendMessageA(window_, WM_IME_NOTIFY, IMN_OPENCANDIDATE, 1);
    ASSERT_NE(nullptr, block->pCandWnd) << events;
    EXPECT_TRUE(IsWindow(block->hWndCand)) << events;
    EXPECT_EQ(CANDKIND_HORZ, block->pCandWnd->GetListKind()) << "sized for the list";
    EXPECT_EQ(events != 0, IsWindowVisible(block->hWndCand) != 0) << events;
  }
  SendMessageA(window_, WM_IME_NOTIFY, IMN_CHANGECANDIDATE, 1);
  EXPECT_TRUE(IsWindowVisible(block->hWndCand));
  EXPECT_EQ(1, block->bCandShow);
  EXPECT_EQ(nullptr, block->pBusyuWnd) << "not a radical list";
  // A closed list hides the window instead.
  CandidateList(0);
  SendMessageA(window_, WM_IME_NOTIFY, IMN_CHANGECANDIDATE, 1);
  EXPECT_FALSE(IsWindowVisible(block->hWndCand));
  EXPECT_EQ(0, block->bCandShow);
  DestroyCandWindow(block);
  lpShared = kept;
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, AnApplicationBecomingActiveOrNot) {
  g_hWndLastContext = hWndNotifyParent = nullptr;
  g_bCheckReset = 0;
  quibtest::TrayManagerWindow tray;
  tray.Serve();
  SendMessageA(window_, WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(window_, g_hWndLastContext);
  EXPECT_EQ(window_, hWndNotifyParent);
  EXPECT_TRUE(tray.Got(kMsgTrayOwner, 0, reinterpret_cast<LPARAM>(window_))) << "the tray is told who is in front";
  tray_testing::Reset();
  EXPECT_EQ(1, g_bCheckReset) << "no context: the settings are read again later";
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  SendMessageA(window_, WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(0, g_bCheckReset) << "the context's shared settings were looked at";
  UIExtraOf(window_)->hWndTegaki = window_;
  SendMessageA(window_, WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(nullptr, UIExtraOf(window_)->hWndTegaki) << "the context's windows close";
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

TEST_F(QuibUIWindow, SystemColoursAndTheSessionsEnd) {
  _tagUIEXTRA* block = UIExtraOf(window_);
  HWND guideWindow = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
  RecordingGuide guide;
  block->pFKG = &guide;
  block->hWndFKG = guideWindow;
  SendMessageA(window_, WM_SYSCOLORCHANGE, 0, 0);
  const std::pair<UINT, UINT> colours{15, 0};
  EXPECT_NE(guide.commands.end(), std::find(guide.commands.begin(), guide.commands.end(), colours))
      << "the guide reads the system colours again";
  block->pFKG = nullptr;
  block->hWndFKG = nullptr;
  DestroyWindow(guideWindow);
  fIsEndSession = 0;
  SendMessageA(window_, WM_ENDSESSION, 0, 0);
  EXPECT_EQ(1, fIsEndSession);
  fIsEndSession = 0;
}

TEST_F(QuibUIWindow, SettingsOfTheCaretTipAndTheCompletionTip) {
  PrivateBlock(kQuibMinorSignature);
  SetWindowLongA(window_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  std::vector<BYTE> shared(sizeof(tag_SharedData), 0);
  tag_SharedData* kept = lpShared;
  lpShared = reinterpret_cast<tag_SharedData*>(shared.data());
  auto setting = [](size_t field, DWORD value) { SetSharedField<DWORD>(lpShared, 1280 + field, value); };
  // The mode tip at the caret shown everywhere marks every context.
  setting(364, 1);
  SendMessageA(window_, WM_IME_SETCONTEXT, 1, 0);
  WithInfo([](_tagQUIBINFO* i) { EXPECT_EQ(1u, i->bCtxActive); });

  // The completion tip forced to the input position asks the caret tip's
  // place even when it follows typing.
  setting(424, 1);
  WithInfo([](_tagQUIBINFO* i) {
    i->dwAutoAbbrevMode = 1;
    i->wzAutoAbbrev[0] = u'a';
  });
  SendMessageA(window_, 1137, 0, 0);
  SendMessageA(window_, 1137, 1, 0);  // skipped once
  SendMessageA(window_, 1137, 1, 0);
  ReleaseConjToolTip();
  lpShared = kept;
  SetWindowLongA(window_, kUIWndLongContext, 0);
}

}  // namespace
