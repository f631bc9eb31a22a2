#include "shell/engine_factory.h"

void ZorvetTerminate() {}
