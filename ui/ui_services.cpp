#include "shell/ui_services.h"

#include "platform/win_api.h"
#include "shell/context.h"
#include "shell/ime_blocks.h"
#include "ui/locked_context.h"

// Only a block that carries both signatures is this input method's live
// block; a torn-down one has them cleared and its pointer is stale.
void* GetAbsEngContext(HIMC inputContext) {
  if (!inputContext) return nullptr;
  LockedContext locked(inputContext, true);
  const _tagQUIBINFO* info = locked.info;
  if (!info || info->dwMinorSignature != kQuibMinorSignature || !info->pEngineContext) return nullptr;
  return info->pEngineContext->GetExtensionContext();
}
