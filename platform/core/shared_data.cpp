#include "platform/core/shared_data.h"

// Process-wide pointers to the mapped blocks of the process start-up. Nothing
// maps the blocks on this platform, so they stay null; the desktops keep
// their own blocks and pass them by argument.
tag_SharedData* lpShared = nullptr;
tag_Shared_CommonData* lpShared_Common = nullptr;
