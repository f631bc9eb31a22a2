// The exports of the engine command layer.
#ifndef QUIB_SHELL_ENG_EXPORTS_H
#define QUIB_SHELL_ENG_EXPORTS_H

#include "shell/eng.h"

// Hooks the engine entry (null restores the engine's own) and keeps at
// most 16 characters of the working module's name; the entry replaced.
extern "C" PFN_QUIBCMMU ReplaceQUIBcmmu(PFN_QUIBCMMU entry, const char* moduleName);
// Applies an answer packet to an input context and flushes its
// notifications into `messages`; 0 when the context cannot be reached.
extern "C" int QUIBCtxUpdate(HIMC inputContext, QUIBCEPACKET* packet, void* messages);

#endif  // QUIB_SHELL_ENG_EXPORTS_H
