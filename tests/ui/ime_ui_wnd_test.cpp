// What the user-interface window answers every window of the interface:
// which messages are the input method's, and which input contexts it
// serves (by the private block's signatures).
#include "ui/ime_ui_wnd.h"

#include <gtest/gtest.h>

#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/hosted_test.h"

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

}  // namespace
