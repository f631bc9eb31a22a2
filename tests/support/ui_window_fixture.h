// Fixtures for the tests of the UI library's windows: the off-screen window
// layer with the library's window classes, and a UI window over an input
// context of its own, for an application window or beside a candidate
// window.
#ifndef QUIB_TESTS_SUPPORT_UI_WINDOW_FIXTURE_H
#define QUIB_TESTS_SUPPORT_UI_WINDOW_FIXTURE_H

#include <vector>

#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/hosted_test.h"
#include "ui/ui_extra.h"

namespace quibtest {

class UIWindowTest : public HostedTest {
 protected:
  // The off-screen layer, the library's classes and an application class.
  // A test's own set-up calls this first (ASSERT_NO_FATAL_FAILURE), its
  // tear-down the tear-down here last.
  void SetUp() override;
  void TearDown() override;

  // The context (its private block marked as the engine's and kept locked
  // in info_) for `application`, and the UI window over it (ui_, block_).
  // Without an application a visible one is made at (50, 60), 200 by 100.
  // The application window is the fixture's from here on.
  void OpenUIWindow(HWND application = nullptr);
  // The context's guide-line block, cleared and kept locked in line_.
  void LockGuideLine();
  // The UI window, the application window and the context go; nothing
  // happens when none was opened.
  void CloseUIWindow();
  // A visible pop-up window of the application class.
  static HWND ApplicationWindow(int x, int y, int width, int height, const char* title = "");

  HIMC context_ = nullptr;
  HWND app_ = nullptr;
  HWND ui_ = nullptr;
  _tagUIEXTRA* block_ = nullptr;
  _tagQUIBINFO* info_ = nullptr;
  QuibGuideLineBlock* line_ = nullptr;
};

// The drag outline the screen shows, as the rectangle its four bands frame;
// empty when the screen shows no outline of four bands.
RECT DragOutline();

// Zeroed shared blocks in the place of the process's own: Clear puts them
// in, Restore brings the process's back.
class ClearedSharedBlocks {
 public:
  void Clear();
  void Restore();

 private:
  std::vector<BYTE> shared_, common_;
  tag_SharedData* keptShared_ = nullptr;
  tag_Shared_CommonData* keptCommon_ = nullptr;
};

// The windows beside the candidate list: on one 1024 x 768 monitor, over
// cleared shared blocks, a UI window over a bare input context and a
// stand-in candidate window at (100, 100), 200 by 150. A test's own
// set-up calls this first, its tear-down the tear-down here last.
class CandidateSideTest : public HostedTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  ClearedSharedBlocks blocks_;
  HIMC context_ = nullptr;
  HWND ui_ = nullptr;
  HWND cand_ = nullptr;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_UI_WINDOW_FIXTURE_H
