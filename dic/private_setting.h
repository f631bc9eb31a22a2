// The dictionary engine's private setting: the user data folder, exported
// for the host; nothing in the system calls it. (The core's namesake gives
// back a text of the caller's.)
#ifndef QUIB_DIC_PRIVATE_SETTING_H
#define QUIB_DIC_PRIVATE_SETTING_H

#include "platform/quib_export.h"

// 1 always. For a non-null out and a size above 0: the user data folder
// (made when `create`), cut to size - 1 bytes and terminated, or the empty
// text when the folder is not known.
QUIB_EXPORT int GetPrivateSetting(char* out, int size, int create);
int GetPrivateSetting(char* out, int size);

#endif  // QUIB_DIC_PRIVATE_SETTING_H
