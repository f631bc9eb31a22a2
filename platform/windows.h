// The Windows API as code of this system sees it: types, constants,
// records and the calls of the emulation layer (files, registry, modules,
// strings, memory, time, and the inert window, drawing and system calls).
// The input-method calls are in imm.h and the multibyte string calls in
// mbstring.h, as on Windows.
#ifndef QUIB_PLATFORM_WINDOWS_H
#define QUIB_PLATFORM_WINDOWS_H

#include "common/win_type.h"
#include "platform/win_api.h"
#include "platform/win_define.h"
#include "platform/winnls.h"
#include "platform/winreg.h"

#endif  // QUIB_PLATFORM_WINDOWS_H
