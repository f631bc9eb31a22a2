// The status-mode commands: the escape and value each sends to the input
// method, the two-step compound commands, the letter-case commands'
// keyboard toggle, the open-status commands, and the user-interface
// window's message that runs one by its index in the fixed table.
#include "ui/status_mode.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/ui_services.h"
#include "support/hosted_test.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_extra.h"

namespace {

using Sent = std::vector<std::pair<UINT, UINT_PTR>>;
Sent g_sent;

LRESULT Recording(HIMC, UINT escape, LPVOID data) {
  g_sent.emplace_back(escape, reinterpret_cast<UINT_PTR>(data));
  return 7;
}

class StatusModeCommandTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    context_ = ImmCreateContext();
    ASSERT_NE(nullptr, context_);
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
    info_ = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    info_->dwSignature = kQuibSignature;
    info_->dwMinorSignature = kQuibMinorSignature;
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
    block_.hIMC = context_;
    g_sent.clear();
    ImmSetImeEscape(Recording);
    GetKeyboardState(keys_);
  }
  void TearDown() override {
    SetKeyboardState(keys_);
    ImmSetImeEscape(nullptr);
    ImmDestroyContext(context_);
  }
  BYTE CapsLock() {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    return keys[0x14];
  }
  void SetCapsLock(BYTE value) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[0x14] = value;
    SetKeyboardState(keys);
  }

  HIMC context_ = nullptr;
  _tagQUIBINFO* info_ = nullptr;  // the block stays where it is while the context lives
  _tagUIEXTRA block_{};
  BYTE keys_[256] = {};
};

TEST_F(StatusModeCommandTest, EachCommandSendsItsEscapeAndValue) {
  struct Case {
    void (*command)(_tagUIEXTRA*);
    const char* name;
    Sent sent;
  };
  // The values that do not follow the names' order, and the two-step ones.
  const Case cases[] = {
      {SetDBCS, "SetDBCS", {{0x810, 1}}},
      {SetDBCSF, "SetDBCSF", {{0x811, 1}}},
      {SetSD_KA, "SetSD_KA", {{0x812, 4}}},
      {SetDB_AN, "SetDB_AN", {{0x812, 3}}},
      {SetCF_SK, "SetCF_SK", {{0x813, 4}}},
      {SetCF_DA, "SetCF_DA", {{0x813, 3}}},
      {SetDB_AR, "SetDB_AR", {{0x814, 3}}},
      {SetRI_OF, "SetRI_OF", {{0x815, 0}}},
      {SetSM_GE, "SetSM_GE", {{0x818, 3}}},
      {SetSP_ST, "SetSP_ST", {{0x81C, 1}}},
      {SetKanaLock, "SetKanaLock", {{0x820, 0xA5}}},
      {SetCompound_Place, "SetCompound_Place", {{0x82E, 2}, {0x817, 1}}},
      {SetCompound_Normal, "SetCompound_Normal", {{0x82E, 0}, {0x817, 1}}},
      {SetCV_FIXEDOFF, "SetCV_FIXEDOFF", {{0x83A, 0}}},
      {ResetStatus, "ResetStatus", {{0x83B, 0}}},
      {SetCT_HK, "SetCT_HK", {{0x843, 3}}},
      {SetCT_WR, "SetCT_WR", {{0x843, 0x100}}},
      {SetPrfStrong, "SetPrfStrong", {{0x849, 2}}},
  };
  for (const Case& c : cases) {
    g_sent.clear();
    c.command(&block_);
    EXPECT_EQ(c.sent, g_sent) << c.name;
  }
  // The table's index runs the same command and answers the escape's result
  // (the last one's for a two-step command); past the table, nothing.
  g_sent.clear();
  EXPECT_EQ(7, StatusModeCommand(13, context_));
  EXPECT_EQ((Sent{{0x813, 4}}), g_sent) << "index 13 is SetCF_SK";
  g_sent.clear();
  EXPECT_EQ(0, StatusModeCommand(kStatusModeCommands, context_));
  EXPECT_EQ(nullptr, GetStatusModeHandler(kStatusModeCommands));
  EXPECT_EQ(nullptr, GetStatusModeHandler(static_cast<UINT_PTR>(-1)));
  EXPECT_TRUE(g_sent.empty());
}

TEST_F(StatusModeCommandTest, LetterCaseKeepsTheCapsLockToggleInStep) {
  SetCapsLock(0x81);  // held and toggled
  SetALBig(&block_);
  EXPECT_EQ(0x81, CapsLock()) << "already on: left as it was";
  EXPECT_EQ(1u, info_->bCapsLockOn);
  EXPECT_EQ((Sent{{0x820, 0xA6}}), g_sent);

  g_sent.clear();
  SetALSmall(&block_);
  EXPECT_EQ(0x80, CapsLock()) << "only the toggle bit goes";
  EXPECT_EQ(0u, info_->bCapsLockOn);
  EXPECT_EQ((Sent{{0x820, 0xA6}}), g_sent);

  // Without a context the keyboard still follows and the escape still goes.
  g_sent.clear();
  _tagUIEXTRA none{};
  SetALBig(&none);
  EXPECT_EQ(0x81, CapsLock());
  EXPECT_EQ(1u, g_sent.size());
}

TEST_F(StatusModeCommandTest, OpenStatusCommands) {
  ImmSetOpenStatus(context_, 0);
  SetKanjiONOFF(context_);
  EXPECT_TRUE(ImmGetOpenStatus(context_)) << "a closed context opens";
  SetKanjiONOFF(context_);
  EXPECT_FALSE(ImmGetOpenStatus(context_)) << "an open one closes";
  SetKanjiON(context_);
  EXPECT_TRUE(ImmGetOpenStatus(context_));
  SetKanjiOFF(context_);
  EXPECT_FALSE(ImmGetOpenStatus(context_));
  EXPECT_TRUE(g_sent.empty()) << "no escape";
}

// The window runs a command named by its index in the table, and nothing
// for an index past it (a sender never hands it an address to call).
TEST_F(StatusModeCommandTest, TheUserInterfaceWindowRunsACommandByItsIndex) {
  ASSERT_EQ(1, UIInit());
  HWND window = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  SetWindowLongA(window, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  g_sent.clear();
  SendMessageA(window, 1284, 0, 38);
  EXPECT_EQ((Sent{{0x82E, 2}, {0x817, 1}}), g_sent) << "index 38 is SetCompound_Place";
  g_sent.clear();
  SendMessageA(window, 1284, 0, kStatusModeCommands + 2);
  SendMessageA(window, 1284, 0, reinterpret_cast<LPARAM>(&SetDBCS));
  EXPECT_TRUE(g_sent.empty());
  ImmSetOpenStatus(context_, 0);
  SendMessageA(window, 1284, 0, kStatusModeCommands - 3);  // SetKanjiONOFF
  EXPECT_TRUE(ImmGetOpenStatus(context_));
  SetWindowLongA(window, kUIWndLongContext, 0);
  DestroyWindow(window);
  UIDeInit();
}

}  // namespace
