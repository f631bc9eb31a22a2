#include "platform/core/shared_mem.h"

// Written by the start-up before any request runs and only read later.
char g_szSharedNameExt[SHARED_NAME_EXT_SIZE] = "";
