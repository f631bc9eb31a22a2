#include "shell/eng_exports.h"

#include <cstring>
#include <exception>

#include "platform/quib_export.h"
#include "shell/local_context.h"
#include "shell/local_engine.h"
#include "shell/ui_ctrlr.h"
#include "shell/win_ui_ctrlr.h"

QUIB_EXPORT PFN_QUIBCMMU ReplaceQUIBcmmu(PFN_QUIBCMMU entry, const char* moduleName) {
  try {
    // The hook is the process's one entry; the engine only passes it on,
    // so it is set the same way before the engine is made.
    auto* engine = dynamic_cast<CLocalEngine*>(pEngine);
    const PFN_QUIBCMMU previous =
        engine != nullptr ? engine->HookCEEntry(entry) : EngHookCEEntry(entry);
    if (moduleName != nullptr) {
      std::memset(szWorkImeFileName, 0, sizeof szWorkImeFileName - 1);
      std::strncpy(szWorkImeFileName, moduleName, sizeof szWorkImeFileName - 1);
    } else {
      szWorkImeFileName[0] = 0;
    }
    return previous;
  } catch (...) {
    return nullptr;
  }
}

QUIB_EXPORT int QUIBCtxUpdate(HIMC inputContext, QUIBCEPACKET* packet, void* messages) {
  try {
    CWinUICtrlr controller(inputContext, false, false);
    auto* context = dynamic_cast<CLocalContext*>(controller.GetEngCtx());
    if (context == nullptr || packet == nullptr) return 0;
    context->UpdateUI(packet, controller);
    return controller.FlushMessage(messages);
  } catch (CWinUICError* error) {
    delete error;
    return 0;
  } catch (...) {
    return 0;
  }
}
