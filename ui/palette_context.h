// The palettes' states copied into an input context's private block, so
// that the context brings them back when it becomes active again: whether
// the function-key guide is open, and where the status window and the guide
// are docked.
#ifndef QUIB_UI_PALETTE_CONTEXT_H
#define QUIB_UI_PALETTE_CONTEXT_H

#include "platform/imm.h"

struct _tagUIEXTRA;

// The guide's open state of the window block; an open guide also follows
// the context from then on. Nothing without the block's input context.
void SetFKGModeToContext(_tagUIEXTRA* block, INPUTCONTEXT* context);
// The common docked state and edge of the status window, and of the guide.
void SetTaskBarModeToContext(INPUTCONTEXT* context);
void SetFKGTaskBarModeToContext(INPUTCONTEXT* context);

#endif  // QUIB_UI_PALETTE_CONTEXT_H
