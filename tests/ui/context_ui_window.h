// A user-interface window serving an input context of this input method:
// the context with a signed private block and an application window, the
// window with the context in its long, and the window's block following
// the context. Made after UIInit, gone before UIDeInit.
#ifndef QUIB_TESTS_UI_CONTEXT_UI_WINDOW_H
#define QUIB_TESTS_UI_CONTEXT_UI_WINDOW_H

#include <functional>

#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/signed_context.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_extra.h"

namespace quibtest {

class ContextUIWindow {
 public:
  explicit ContextUIWindow(HWND application) {
    context = ImmCreateContext();
    LPINPUTCONTEXT input = ImmLockIMC(context);
    input->hWnd = application;
    SignPrivateBlock(input);
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context);
    ui = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongA(ui, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context));
    block = UIExtraOf(ui);
    if (block) block->hIMC = context;
  }
  ~ContextUIWindow() {
    SetWindowLongA(ui, kUIWndLongContext, 0);
    DestroyWindow(ui);
    ImmDestroyContext(context);
  }
  ContextUIWindow(const ContextUIWindow&) = delete;
  ContextUIWindow& operator=(const ContextUIWindow&) = delete;

  // Works on the context's private block while it is locked.
  void Info(const std::function<void(_tagQUIBINFO*)>& use) const {
    LPINPUTCONTEXT input = ImmLockIMC(context);
    use(static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate)));
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context);
  }

  HIMC context = nullptr;
  HWND ui = nullptr;
  _tagUIEXTRA* block = nullptr;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_UI_CONTEXT_UI_WINDOW_H
