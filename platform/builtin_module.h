// Modules of a library itself, found by their Windows names before the
// host's loader is asked (LoadLibrary, GetProcAddress).
#ifndef QUIB_PLATFORM_BUILTIN_MODULE_H
#define QUIB_PLATFORM_BUILTIN_MODULE_H

#include <cstddef>

#include "common/win_type.h"

// One built-in module: `lookup` answers an entry point by name, or null.
struct BuiltinModule {
  const char* name;
  FARPROC (*lookup)(const char* name);
};

// Sets the library's built-in modules (a table that lives as long as the
// library); a name is matched case-insensitively. The core sets the
// windows' system module; the dictionary engine has none.
void SetBuiltinModules(const BuiltinModule* modules, size_t count);

#endif  // QUIB_PLATFORM_BUILTIN_MODULE_H
