// An input context and its private block, locked for as long as the object
// lives: what the user-interface windows read and write of a context.
#ifndef QUIB_UI_LOCKED_CONTEXT_H
#define QUIB_UI_LOCKED_CONTEXT_H

#include "common/win_type.h"
#include "platform/imm.h"

struct _tagQUIBINFO;

class LockedContext {
 public:
  // The private block is taken only when it is large enough to be this
  // input method's and, with checkSignature, carries its signature.
  explicit LockedContext(HIMC context, bool checkSignature = false);
  ~LockedContext();
  LockedContext(const LockedContext&) = delete;
  LockedContext& operator=(const LockedContext&) = delete;

  HIMC context = nullptr;
  LPINPUTCONTEXT input = nullptr;
  _tagQUIBINFO* info = nullptr;
};

#endif  // QUIB_UI_LOCKED_CONTEXT_H
