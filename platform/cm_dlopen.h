// Module loading of the Win32 emulation, over the host table.
//
// The libraries never load a module by themselves: LoadLibrary and
// GetProcAddress go to the host's loader (entries 512 and 516). Modules
// loaded here are never released (FreeLibrary releases nothing), which the
// callers rely on: code and data of a module stay in place.
#ifndef QUIB_PLATFORM_CM_DLOPEN_H
#define QUIB_PLATFORM_CM_DLOPEN_H

#include "common/win_type.h"

// The module handle, or null when the host cannot load it.
HMODULE LoadLibrary(const char* path);
// The address of an exported name, or null for a null module. A name that
// is an ordinal N (a number below 0x10000 in the pointer) is looked up as
// the exported name "ordinal_N".
FARPROC GetProcAddress(HMODULE module, const char* name);

// Stubs.
BOOL FreeLibrary(HMODULE module);
HMODULE GetModuleHandle(LPCSTR name);
DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);

#endif  // QUIB_PLATFORM_CM_DLOPEN_H
