// Module loading of the Win32 emulation, over the host's loader.
#include "platform/cm_dlopen.h"

#include <strings.h>

#include <cstdint>
#include <cstdio>

#include "platform/builtin_module.h"
#include "platform/cm_functable.h"

namespace {

// Windows passes an ordinal in the name pointer as a number below 0x10000.
bool IsOrdinal(const char* name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

}  // namespace

namespace {

// Set once at library start-up, before any thread runs; read only after.
const BuiltinModule* g_builtin = nullptr;
size_t g_builtinCount = 0;

const BuiltinModule* Builtin(const void* module) {
  for (size_t i = 0; i < g_builtinCount; ++i) {
    if (module == &g_builtin[i]) return &g_builtin[i];
  }
  return nullptr;
}

}  // namespace

void SetBuiltinModules(const BuiltinModule* modules, size_t count) {
  g_builtin = modules;
  g_builtinCount = modules ? count : 0;
}

HMODULE LoadLibrary(const char* path) {
  if (path) {
    for (size_t i = 0; i < g_builtinCount; ++i) {
      if (strcasecmp(path, g_builtin[i].name) == 0) {
        return const_cast<BuiltinModule*>(&g_builtin[i]);
      }
    }
  }
  return cmft::Entry<CMFT_DlopenFn>(CMFT_DLOPEN)(path, 1);
}

// The host looks exports up by name only, so an ordinal N is asked for as
// the name "ordinal_N" (N in decimal), under which a module of ours that is
// bound by ordinal exports the entry too.
FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (!module || name == nullptr) return nullptr;
  char ordinalName[32];
  if (IsOrdinal(name)) {
    std::snprintf(ordinalName, sizeof ordinalName, "ordinal_%u",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
    name = ordinalName;
  }
  if (const BuiltinModule* builtin = Builtin(module)) return builtin->lookup(name);
  return reinterpret_cast<FARPROC>(cmft::Entry<CMFT_DlsymFn>(CMFT_DLSYM)(module, name));
}

// Releases nothing: code and data of a module loaded here stay in place.
BOOL FreeLibrary(HMODULE) { return 0; }
// A built-in module is always loaded; no other module is known by name.
HMODULE GetModuleHandle(LPCSTR name) {
  for (size_t i = 0; name != nullptr && i < g_builtinCount; ++i) {
    if (strcasecmp(name, g_builtin[i].name) == 0) return const_cast<BuiltinModule*>(&g_builtin[i]);
  }
  return nullptr;
}
DWORD GetModuleFileName(HMODULE, LPSTR, DWORD) { return 0; }
