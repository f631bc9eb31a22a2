// Built-in read-only data blocks, found by name as Windows resources are.
//
// The blocks are part of the library; a resource handle is the block's
// address, and loading or locking it answers the same address.
#ifndef QUIB_PLATFORM_MV_RESOURCE_H
#define QUIB_PLATFORM_MV_RESOURCE_H

#include "common/win_type.h"

// The block whose name equals `type` exactly (case-sensitive), or null.
// module and name are not used: every block lives in this library.
void* QbFindResource(void* module, const char* name, const char* type);
void* QbLoadResource(void* module, void* resource);
void* QbLockResource(void* resource);
void QbUnlockResource(void* resource);
void QbFreeResource(void* resource);
// 2,860 for "FKEYASSIGNDATA", 20 for "VFKEYASSIGNDATA", 0 for every other
// block.
DWORD QbSizeofResource(void* module, void* resource);

#endif  // QUIB_PLATFORM_MV_RESOURCE_H
