// Module loading of the Win32 emulation, over the host's loader.
#include "platform/cm_dlopen.h"

#include <cstdint>

#include "platform/cm_functable.h"

namespace {

// Windows passes an ordinal in the name pointer as a number below 0x10000.
bool IsOrdinal(const char* name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

}  // namespace

HMODULE LoadLibrary(const char* path) { return cmft::Entry<CMFT_DlopenFn>(CMFT_DLOPEN)(path, 1); }

// The host looks exports up by name only; handing it an ordinal would make
// it read a string at a small address. Features reached by ordinal are off.
FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (!module || IsOrdinal(name)) return nullptr;
  return reinterpret_cast<FARPROC>(cmft::Entry<CMFT_DlsymFn>(CMFT_DLSYM)(module, name));
}

// Releases nothing: code and data of a module loaded here stay in place.
BOOL FreeLibrary(HMODULE) { return 0; }
HMODULE GetModuleHandle(LPCSTR) { return nullptr; }
DWORD GetModuleFileName(HMODULE, LPSTR, DWORD) { return 0; }
