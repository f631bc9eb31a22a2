/*
 * Writes the palettes' open and docked states into an input context's private block. Each setter
 * locks the block through a guard object for its own length and returns without a change when the
 * guard gets none.
 */
#include "ui/palette_context.h"

#include "platform/core/prof_item_table.h"
#include "shell/ime_blocks.h"
#include "ui/ui_extra.h"

namespace {

// The context's private block while it is this input method's; a context
// without a window has none to keep.
class PrivateBlock {
 public:
  explicit PrivateBlock(INPUTCONTEXT* context) : context_(context) {
    if (!context || !context->hWnd || !context->hPrivate) return;
    // The writes go through a _tagQUIBINFO pointer, so a smaller block would be overrun.
    if (ImmGetIMCCSize(context->hPrivate) < sizeof(_tagQUIBINFO)) return;
    info_ = static_cast<_tagQUIBINFO*>(ImmLockIMCC(context->hPrivate));
  }
  ~PrivateBlock() {
    // Unlocks only what was locked, to keep the lock count even; the context must outlive this
    // object.
    if (info_) ImmUnlockIMCC(context_->hPrivate);
  }
  PrivateBlock(const PrivateBlock&) = delete;
  PrivateBlock& operator=(const PrivateBlock&) = delete;
  _tagQUIBINFO* operator->() const { return info_; }
  explicit operator bool() const { return info_ != nullptr; }

 private:
  INPUTCONTEXT* context_;
  _tagQUIBINFO* info_ = nullptr;
};

}  // namespace

void SetFKGModeToContext(_tagUIEXTRA* block, INPUTCONTEXT* context) {
  if (!block || !block->hIMC) return;
  PrivateBlock info(context);
  if (!info) return;
  info->bGuideOpen = block->bFKGOpen ? 1 : 0;
  // Only set here: closing the guide leaves the follow mark as it was.
  if (block->bFKGOpen) info->bGuideFollow = 1;
}

void SetTaskBarModeToContext(INPUTCONTEXT* context) {
  PrivateBlock info(context);
  if (!info) return;
  info->bStatusTaskBar = static_cast<DWORD>(PltState.bTaskbar);
  info->dwStatusTaskBarEdge = static_cast<DWORD>(PltState.nTaskbarPos);
}

void SetFKGTaskBarModeToContext(INPUTCONTEXT* context) {
  PrivateBlock info(context);
  if (!info) return;
  info->bGuideTaskBar = static_cast<DWORD>(PltState.bGuideTaskbar);
  info->dwGuideTaskBarEdge = static_cast<DWORD>(PltState.nGuideTaskbarPos);
}
