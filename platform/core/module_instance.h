// The core library's module instance: the handle under which it registers
// its window classes, creates its windows and finds its own bitmaps,
// cursors and strings.
#ifndef QUIB_PLATFORM_CORE_MODULE_INSTANCE_H
#define QUIB_PLATFORM_CORE_MODULE_INSTANCE_H

#include "common/win_type.h"

// Non-null from load on (the library's own mark: the window layer takes
// any non-null instance for the library); the start-up may set the handle
// the loader gave.
extern HINSTANCE hInst;

#endif  // QUIB_PLATFORM_CORE_MODULE_INSTANCE_H
