#include "dic/dic_error.h"

#include <syslog.h>

#include <atomic>
#include <cstring>

#include "dic/dic_lib_unix.h"

namespace {

// Where the last damage was caught, until a file object reports it.
// Process-wide like the last error beside it; a report of one thread may
// name the place another thread's check noted, which only ever costs the
// accuracy of one log line.
std::atomic<const char*> g_damageFile{nullptr};
std::atomic<int> g_damageLine{0};

}  // namespace

DicError DicLastError() { return static_cast<DicError>(dGetLastError()); }

int FailWith(DicError error) {
  dSetLastError(error);
  return 0;
}

int FailDamaged(const char* file, int line) {
  g_damageLine.store(line, std::memory_order_relaxed);
  g_damageFile.store(file, std::memory_order_relaxed);
  return FailWith(DICERR_DAMAGED);
}

bool ReportDamage(const char* path) {
  const char* file = g_damageFile.exchange(nullptr, std::memory_order_relaxed);
  if (file == nullptr) return false;
  const char* base = std::strrchr(file, '/');
  syslog(LOG_WARNING, "quibx3de: %s is damaged (caught at %s:%d)", path != nullptr ? path : "?",
         base != nullptr ? base + 1 : file, g_damageLine.load(std::memory_order_relaxed));
  return true;
}
