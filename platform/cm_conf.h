// Installation folders and sibling-module paths, from the server
// configuration.
//
// Every getter asks the host's configuration entry (section "ModulePath")
// once, keeps a heap copy of the answer for the life of the library and
// falls back to a built-in default while the configuration has no answer
// (a default is not cached, so the next call asks again). Each library has
// its own copy of this code and of its caches; `CFreeMemory`'s one global
// instance frees them when the library is unloaded.
#ifndef QUIB_PLATFORM_CM_CONF_H
#define QUIB_PLATFORM_CM_CONF_H

// Folders; never null. Configured values are returned as written (with or
// without a trailing '/').
const char* GetQuibServerModulesDir();
const char* GetQuibSystemdicDir();
const char* GetQuibOriginalDir();
const char* GetQuibUsersDir();
const char* GetQuibDkdPath();

// Paths of the module files in the server-modules folder; a fixed path
// under the default folder when the path cannot be built.
const char* GetQuibConfigSoPath();
const char* GetQuibCoreSoPath();
const char* GetQuibDeSoPath();
const char* GetQuibAeSoPath();
const char* GetQuibTeSoPath();
const char* GetQuibRtSoPath();
const char* GetQuibDrSoPath();
const char* GetQuibDr0SoPath();
const char* GetQuibDr1SoPath();
const char* GetQuibDr2SoPath();

// The profile-file name, "quibx3.aen".
const char* GetAenFileName();
// There is no guest-user folder on this platform: both answer null.
const char* GetQuibGuestUserDir();
const char* GetGuestUserDirName();

// folder + '/' (unless the folder already ends with one) + name, in a new
// calloc'ed string that the caller frees; null for a null or empty folder,
// a null name, or when memory runs out.
char* AllocAndMakePath(const char* folder, const char* name);

// Fills *slot with the path of `name` in the server-modules folder unless it
// is filled already. 0 for a null slot or when the path cannot be built.
int GetCustomModulePath(const char* name, char** slot);

// Frees every cache of the getters above and sets each back to null. The
// library's global instance does this at unload; a test may destroy an
// instance of its own to make the getters ask the configuration again.
class CFreeMemory {
 public:
  CFreeMemory() = default;
  ~CFreeMemory();
  CFreeMemory(const CFreeMemory&) = delete;
  CFreeMemory& operator=(const CFreeMemory&) = delete;
};

#endif  // QUIB_PLATFORM_CM_CONF_H
