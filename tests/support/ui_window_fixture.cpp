/*
 * Brings the user-interface library up around a test and takes it down again. One fixture joins an
 * interface window to an application window and a signed input context, whose blocks stay locked
 * so that tests can use the pointers directly. The other sets a second window beside the interface
 * window, on one fixed monitor and zeroed shared blocks.
 */
#include "support/ui_window_fixture.h"

#include <cstring>

#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/shape_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "support/signed_context.h"
#include "ui/ime_ui_wnd.h"

namespace quibtest {

namespace {
constexpr char kApplicationClass[] = "QuibTestApplication";
}  // namespace

void UIWindowTest::SetUp() {
  quibwin::testing::ForceMode(true);
  ASSERT_EQ(1, UIInit());
  WNDCLASSEXA app{};
  app.cbSize = sizeof app;
  app.lpfnWndProc = DefWindowProcA;
  app.lpszClassName = kApplicationClass;
  RegisterClassExA(&app);
}

void UIWindowTest::TearDown() {
  // The windows go first, since a class cannot be unregistered while one of its windows exists.
  CloseUIWindow();
  UnregisterClassA(kApplicationClass, nullptr);
  UIDeInit();
}

HWND UIWindowTest::ApplicationWindow(int x, int y, int width, int height, const char* title) {
  return CreateWindowExA(0, kApplicationClass, title, WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, nullptr,
                         nullptr, nullptr);
}

// Takes over the application window, which CloseUIWindow destroys. The private block stays locked,
// so info_ is valid until then.
void UIWindowTest::OpenUIWindow(HWND application) {
  app_ = application ? application : ApplicationWindow(50, 60, 200, 100);
  context_ = ImmCreateContext();
  ASSERT_NE(nullptr, context_);
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  input->hWnd = app_;
  info_ = SignPrivateBlock(input);
  ImmUnlockIMC(context_);
  ui_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, ui_);
  SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  block_ = UIExtraOf(ui_);
  block_->hIMC = context_;
}

// Needs the context from OpenUIWindow; call it once per context, as CloseUIWindow undoes a single
// lock.
void UIWindowTest::LockGuideLine() {
  LPINPUTCONTEXT input = ImmLockIMC(context_);
  input->hGuideLine = ImmReSizeIMCC(input->hGuideLine, sizeof(QuibGuideLineBlock));
  line_ = static_cast<QuibGuideLineBlock*>(ImmLockIMCC(input->hGuideLine));
  std::memset(line_, 0, sizeof *line_);
  ImmUnlockIMC(context_);
}

// Tests each handle and clears it at the end, so it also serves a half-finished set-up, and a
// second call does nothing.
void UIWindowTest::CloseUIWindow() {
  if (ui_) {
    SetWindowLongA(ui_, kUIWndLongContext, 0);
    DestroyWindow(ui_);
  }
  if (app_) DestroyWindow(app_);
  if (context_) {
    // The block handles are read from the context, so both are unlocked before it is destroyed.
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    if (line_) ImmUnlockIMCC(input->hGuideLine);
    if (info_) ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
    ImmDestroyContext(context_);
  }
  context_ = nullptr;
  app_ = ui_ = nullptr;
  block_ = nullptr;
  info_ = nullptr;
  line_ = nullptr;
}

// Bands {10,20,110,22} and {10,68,110,70} with the two sides between them give {10,20,110,70}. Any
// count but four gives an empty rectangle.
RECT DragOutline() {
  const std::vector<RECT> bands = quibwin::testing::DragBands();
  if (bands.size() != 4) return RECT{};
  RECT outline = bands[0];
  for (const RECT& band : bands) UnionRect(&outline, &outline, &band);
  return outline;
}

// Follow with Restore before clearing again, or the kept pointers would be this object's own
// buffers.
void ClearedSharedBlocks::Clear() {
  shared_.assign(sizeof(tag_SharedData), 0);
  common_.assign(sizeof(tag_Shared_CommonData), 0);
  keptShared_ = lpShared;
  keptCommon_ = lpShared_Common;
  lpShared = reinterpret_cast<tag_SharedData*>(shared_.data());
  lpShared_Common = reinterpret_cast<tag_Shared_CommonData*>(common_.data());
}

void ClearedSharedBlocks::Restore() {
  lpShared = keptShared_;
  lpShared_Common = keptCommon_;
}

void CandidateSideTest::SetUp() {
  quibwin::testing::ForceMode(true);
  const RECT area{0, 0, 1024, 768};
  quibwin::testing::SetMonitors(&area, &area, 1);
  // Cleared before UIInit and restored after UIDeInit, so the library sees only these blocks while
  // it runs.
  blocks_.Clear();
  ASSERT_EQ(1, UIInit());
  context_ = ImmCreateContext();
  ui_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, ui_);
  SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
  cand_ = CreateWindowExA(0, "QUIB20Guide", "", WS_POPUP, 100, 100, 200, 150, nullptr, nullptr, nullptr, nullptr);
}

void CandidateSideTest::TearDown() {
  DestroyWindow(cand_);
  DestroyWindow(ui_);
  ImmDestroyContext(context_);
  UIDeInit();
  blocks_.Restore();
  quibwin::testing::SetMonitors(nullptr, nullptr, 0);
}

}  // namespace quibtest
