// An input context's private block made the size of this input method's
// and signed as its own, the way the controller leaves it when it takes a
// context: windows of the user interface serve only such a context.
#ifndef QUIB_TESTS_SUPPORT_SIGNED_CONTEXT_H
#define QUIB_TESTS_SUPPORT_SIGNED_CONTEXT_H

#include "platform/imm.h"
#include "shell/ime_blocks.h"

namespace quibtest {

// The block comes back locked; the caller unlocks input->hPrivate.
inline _tagQUIBINFO* SignPrivateBlock(LPINPUTCONTEXT input) {
  input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
  auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
  info->dwSignature = kQuibSignature;
  info->dwMinorSignature = kQuibMinorSignature;
  return info;
}

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_SIGNED_CONTEXT_H
