// The process attach and detach of the core library in the Windows form:
// the start of the platform (application detection, shared blocks), the
// user interface, the keyboard tables, the text library and the IME
// shell's engine, and their end. Nothing calls it on this platform, where
// the host drives the library through the session exports.
#ifndef QUIB_SHELL_DLL_MAIN_H
#define QUIB_SHELL_DLL_MAIN_H

#include "common/win_type.h"

// Reason 1 attaches (1 when the library may stay), 0 detaches (saving the
// settings of a mapping process); other reasons answer 1.
BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

#endif  // QUIB_SHELL_DLL_MAIN_H
