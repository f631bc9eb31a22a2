/*
 * Answers installation folders and module paths, kept in process-wide slots once they are worked
 * out. A folder getter asks the host's configuration through the function table and copies the
 * answer; a module getter joins its file name to the server-modules folder. One mutex guards the
 * slots and is not recursive, so the folder lookup has to finish before a module slot is locked. A
 * getter's pointer is borrowed from a slot or a literal, and one from a slot lasts until a
 * CFreeMemory is destroyed.
 */
#include "platform/cm_conf.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/cm_functable.h"

namespace {

const char kSection[] = "ModulePath";
const char kDefaultModulesDir[] = "/opt/quibx3/lib/server/";

// The caches of this library: process-wide because the configuration is
// the server's, one answer for every session. Filled on first use, freed
// only by CFreeMemory. The mutex guards filling and freeing: the first
// calls may come from a session's worker thread as well as from the
// host's thread.
std::mutex g_cacheMutex;
char* g_pszAenFileName = nullptr;
char* g_pszGuestUserDirName = nullptr;
char* g_pszServerModulesDir = nullptr;
char* g_pszSystemdicDir = nullptr;
char* g_pszOriginalDir = nullptr;
char* g_pszUsersDir = nullptr;
char* g_pszDkdPath = nullptr;
char* g_pszGuestUserDir = nullptr;
char* g_pszConfigSoPath = nullptr;
char* g_pszCoreSoPath = nullptr;
char* g_pszDeSoPath = nullptr;
char* g_pszAeSoPath = nullptr;
char* g_pszTeSoPath = nullptr;
char* g_pszRtSoPath = nullptr;
char* g_pszDrSoPath = nullptr;
char* g_pszDr0SoPath = nullptr;
char* g_pszDr1SoPath = nullptr;
char* g_pszDr2SoPath = nullptr;

// Frees the caches when the library is unloaded.
CFreeMemory g_FreeMemory;

// One folder getter: the cached copy, else the configured value (cached),
// else the default (not cached).
const char* GetFolder(char** cache, const char* key, const char* def) {
  // Held across the host's call too, so two first callers cannot both fill the slot; the host's
  // entry must not call back into a getter on this thread.
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  if (*cache != nullptr) return *cache;
  if (cmft_FuncTablep == nullptr) return def;
  auto getConfig = cmft::Entry<CMFT_GetConfigFn>(CMFT_GETCONFIG);
  if (getConfig == nullptr) return def;
  char* answer = nullptr;
  getConfig(0, kSection, key, def, &answer);
  // An empty string is not null, so it is cached like any other answer; AllocAndMakePath then
  // refuses it as a folder and the module getters give their fixed paths.
  if (answer == nullptr) return def;
  // The host's string stays the host's; the cache holds a copy.
  char* copy = strdup(answer);
  if (copy == nullptr) return def;
  *cache = copy;
  return copy;
}

const char* GetModule(char** cache, const char* name, const char* fallback) {
  // The slot is read after the lock is released, which relies on a filled slot changing only when
  // a CFreeMemory is destroyed.
  return GetCustomModulePath(name, cache) ? *cache : fallback;
}

void FreeSlot(char** slot) {
  free(*slot);
  *slot = nullptr;
}

}  // namespace

const char* GetQuibServerModulesDir() {
  return GetFolder(&g_pszServerModulesDir, "ServerModules", kDefaultModulesDir);
}
const char* GetQuibSystemdicDir() {
  return GetFolder(&g_pszSystemdicDir, "SystemdicDir", "/opt/quibx3/share/systemdic/");
}
const char* GetQuibOriginalDir() {
  return GetFolder(&g_pszOriginalDir, "OriginalDir", "/opt/quibx3/share/original/");
}
const char* GetQuibUsersDir() {
  return GetFolder(&g_pszUsersDir, "UsersDir", "/var/lib/iiim/le/quibx3/users/");
}
const char* GetQuibDkdPath() {
  return GetFolder(&g_pszDkdPath, "DkdPath", "/opt/quibx3/share/systemdic/quib20.dkd");
}

char* AllocAndMakePath(const char* folder, const char* name) {
  if (folder == nullptr || folder[0] == '\0' || name == nullptr) return nullptr;
  size_t folderLen = strlen(folder);
  size_t nameLen = strlen(name);
  bool needSlash = folder[folderLen - 1] != '/';
  // The last byte stays zero from calloc and ends the string: "/a" and "b.so" take 2 + 1 + 4 + 1 =
  // 8 bytes.
  char* path = static_cast<char*>(calloc(folderLen + (needSlash ? 1 : 0) + nameLen + 1, 1));
  if (path == nullptr) return nullptr;
  memcpy(path, folder, folderLen);
  if (needSlash) path[folderLen] = '/';
  memcpy(path + folderLen + (needSlash ? 1 : 0), name, nameLen);
  return path;
}

int GetCustomModulePath(const char* name, char** slot) {
  if (slot == nullptr) return 0;
  // The folder getter takes the lock itself, so ask it first.
  const char* folder = GetQuibServerModulesDir();
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  // Another thread may have filled the slot since the folder was asked for. A path is kept
  // whatever folder it was built on, the default included, so a folder configured later does not
  // change a filled slot.
  if (*slot != nullptr) return 1;
  *slot = AllocAndMakePath(folder, name);
  return *slot != nullptr ? 1 : 0;
}

const char* GetQuibConfigSoPath() {
  return GetModule(&g_pszConfigSoPath, "quibx3config.so", "/opt/quibx3/lib/server/quibx3config.so");
}
const char* GetQuibCoreSoPath() {
  return GetModule(&g_pszCoreSoPath, "quibx3core.so", "/opt/quibx3/lib/server/quibx3core.so");
}
const char* GetQuibDeSoPath() {
  return GetModule(&g_pszDeSoPath, "quibx3de.so", "/opt/quibx3/lib/server/quibx3de.so");
}
const char* GetQuibAeSoPath() {
  return GetModule(&g_pszAeSoPath, "quibx3ae.so", "/opt/quibx3/lib/server/quibx3ae.so");
}
const char* GetQuibTeSoPath() {
  return GetModule(&g_pszTeSoPath, "quibx3te.so", "/opt/quibx3/lib/server/quibx3te.so");
}
const char* GetQuibRtSoPath() {
  return GetModule(&g_pszRtSoPath, "quibx3rt.so", "/opt/quibx3/lib/server/quibx3rt.so");
}
const char* GetQuibDrSoPath() {
  return GetModule(&g_pszDrSoPath, "quibx3dr.so", "/opt/quibx3/lib/server/quibx3dr.so");
}
const char* GetQuibDr0SoPath() {
  return GetModule(&g_pszDr0SoPath, "quibdr0.so", "/opt/quibx3/lib/server/quibdr0.so");
}
const char* GetQuibDr1SoPath() {
  return GetModule(&g_pszDr1SoPath, "quibdr1.so", "/opt/quibx3/lib/server/quibdr1.so");
}
const char* GetQuibDr2SoPath() {
  return GetModule(&g_pszDr2SoPath, "quibdr2.so", "/opt/quibx3/lib/server/quibdr2.so");
}

const char* GetAenFileName() { return "quibx3.aen"; }
const char* GetQuibGuestUserDir() { return nullptr; }
const char* GetGuestUserDirName() { return nullptr; }

// Pointers handed out from the slots dangle after this, so no caller may still hold one.
CFreeMemory::~CFreeMemory() {
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  // A new cache has to be added to this list, or it is neither freed at unload nor asked for again
  // after a reset.
  for (char** slot :
       {&g_pszAenFileName, &g_pszGuestUserDirName, &g_pszServerModulesDir, &g_pszSystemdicDir,
        &g_pszOriginalDir, &g_pszUsersDir, &g_pszDkdPath, &g_pszGuestUserDir, &g_pszConfigSoPath,
        &g_pszCoreSoPath, &g_pszDeSoPath, &g_pszAeSoPath, &g_pszTeSoPath, &g_pszRtSoPath,
        &g_pszDrSoPath, &g_pszDr0SoPath, &g_pszDr1SoPath, &g_pszDr2SoPath}) {
    FreeSlot(slot);
  }
}
