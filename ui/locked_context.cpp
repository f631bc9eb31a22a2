#include "ui/locked_context.h"

#include "shell/ime_blocks.h"

LockedContext::LockedContext(HIMC handle, bool checkSignature) : context(handle) {
  input = context ? ImmLockIMC(context) : nullptr;
  if (!input || !input->hPrivate) return;
  // A block too small to hold the record is not this input method's.
  if (ImmGetIMCCSize(input->hPrivate) < sizeof(_tagQUIBINFO)) return;
  info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
  if (info && checkSignature && info->dwSignature != kQuibSignature) {
    ImmUnlockIMCC(input->hPrivate);
    info = nullptr;
  }
}

LockedContext::~LockedContext() {
  if (info) ImmUnlockIMCC(input->hPrivate);
  if (input) ImmUnlockIMC(context);
}
