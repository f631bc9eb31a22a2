// The shared mapping of the two data blocks and the start and end of the
// library in a process of the Windows form.
#ifndef QUIB_PLATFORM_CORE_SHARED_MEM_H
#define QUIB_PLATFORM_CORE_SHARED_MEM_H

enum { SHARED_NAME_EXT_SIZE = 260 };

// The shared-name suffix of the process's profile: set by the start-up,
// empty unless the profile is an application profile.
extern char g_szSharedNameExt[SHARED_NAME_EXT_SIZE];

#endif  // QUIB_PLATFORM_CORE_SHARED_MEM_H
