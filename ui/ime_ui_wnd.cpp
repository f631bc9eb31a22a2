#include "ui/ime_ui_wnd.h"

#include "platform/imm.h"
#include "shell/ime_blocks.h"

int MyIsIMEMessage(UINT message) {
  return (message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_COMPOSITION) ||
         (message >= WM_IME_SETCONTEXT && message <= WM_IME_CHAR);
}

int CheckQuibContext(HIMC context) {
  if (!context) return 1;
  LPINPUTCONTEXT input = ImmLockIMC(context);
  if (!input) return 1;
  int served = 1;
  if (const auto* info = static_cast<const _tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))) {
    // A block too small to hold the signatures is not this input method's.
    const bool whole = ImmGetIMCCSize(input->hPrivate) >= sizeof(_tagQUIBINFO);
    served = whole && info->dwSignature == kQuibSignature && info->dwMinorSignature == kQuibMinorSignature ? 1 : 0;
    ImmUnlockIMCC(input->hPrivate);
  }
  ImmUnlockIMC(context);
  return served;
}
