// The palettes' states copied into a context's private block: only a
// context with a window and a block of this input method's takes them.
#include "ui/palette_context.h"

#include <gtest/gtest.h>

#include "platform/core/prof_item_table.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "ui/ui_extra.h"

namespace {

// Fixture that gives each test a fresh input context with its own window and private block, and a
// UI block tied to that context. The setters under test write into the private block, and the
// tests read the result back through Info().
class PaletteContextCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    // PltState is global, so it is saved here and put back in TearDown; otherwise the docked
    // states set by one test would leak into the next.
    kept_ = PltState;
    context_ = ImmCreateContext();
    // The lock is held until TearDown, which lets the tests use input_ directly.
    input_ = ImmLockIMC(context_);
    // The private block must be large enough for a whole _tagQUIBINFO, because Info() copies that
    // many bytes out of it.
    input_->hPrivate = ImmReSizeIMCC(input_->hPrivate, sizeof(_tagQUIBINFO));
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "QuibPaletteContextTest";
    RegisterClassExA(&wc);
    window_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window_);
    input_->hWnd = window_;
    block_.hIMC = context_;
  }
  void TearDown() override {
    ImmUnlockIMC(context_);
    ImmDestroyContext(context_);
    // The window goes before its class, since a class with a live window cannot be unregistered.
    // window_ keeps the handle even when a test clears input_->hWnd.
    DestroyWindow(window_);
    UnregisterClassA("QuibPaletteContextTest", nullptr);
    PltState = kept_;
  }
  // Returns a snapshot, so call it again after each setter to see the change.
  _tagQUIBINFO Info() {
    _tagQUIBINFO copy = *static_cast<_tagQUIBINFO*>(ImmLockIMCC(input_->hPrivate));
    ImmUnlockIMCC(input_->hPrivate);
    return copy;
  }

  tag_PltState kept_{};
  HIMC context_ = nullptr;
  INPUTCONTEXT* input_ = nullptr;
  HWND window_ = nullptr;
  _tagUIEXTRA block_{};
};

TEST_F(PaletteContextCopies, TheGuideAndTheDockedStates) {
  block_.bFKGOpen = 1;
  SetFKGModeToContext(&block_, input_);
  EXPECT_EQ(1u, Info().bGuideOpen);
  EXPECT_EQ(1u, Info().bGuideFollow) << "an open guide follows the context";
  block_.bFKGOpen = 0;
  SetFKGModeToContext(&block_, input_);
  EXPECT_EQ(0u, Info().bGuideOpen);
  EXPECT_EQ(1u, Info().bGuideFollow) << "closing leaves the following as it was";

  PltState.bTaskbar = 1;
  // The two edges differ, 2 and 1, so a mix-up between status and guide would show.
  PltState.nTaskbarPos = 2;
  PltState.bGuideTaskbar = 1;
  PltState.nGuideTaskbarPos = 1;
  SetTaskBarModeToContext(input_);
  SetFKGTaskBarModeToContext(input_);
  EXPECT_EQ(1u, Info().bStatusTaskBar);
  EXPECT_EQ(2u, Info().dwStatusTaskBarEdge);
  EXPECT_EQ(1u, Info().bGuideTaskBar);
  EXPECT_EQ(1u, Info().dwGuideTaskBarEdge);
}

TEST_F(PaletteContextCopies, NothingWithoutAWindowOrAContextOfTheBlock) {
  block_.bFKGOpen = 1;
  block_.hIMC = nullptr;
  SetFKGModeToContext(&block_, input_);
  EXPECT_EQ(0u, Info().bGuideOpen) << "the block serves no context";
  // Restoring the context leaves the null window as the only reason for the next calls to copy
  // nothing.
  block_.hIMC = context_;
  input_->hWnd = nullptr;
  PltState.bTaskbar = 1;
  SetFKGModeToContext(&block_, input_);
  SetTaskBarModeToContext(input_);
  EXPECT_EQ(0u, Info().bGuideOpen);
  EXPECT_EQ(0u, Info().bStatusTaskBar);
  // A null context has no result to check; the call only has to return.
  SetTaskBarModeToContext(nullptr);
}

}  // namespace
