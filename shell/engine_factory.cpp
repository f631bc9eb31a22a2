#include "shell/engine_factory.h"

CEngine* NewEngine(const CDualString&) { return nullptr; }

void ZorvetTerminate() {}
