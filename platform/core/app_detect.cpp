#include "platform/core/app_detect.h"

#include "platform/prof_registry.h"
#include "platform/windows.h"

// Written by the start-up before any request runs and only read later, so
// they take no lock.
int fIsWINLOGON = 0;
int fIsSystemUser = 0;

int GetUpdateLayeredSecFromIni() {
  constexpr int kDefault = 500;
  char path[PROFILE_PATH_SIZE] = {};
  if (!GetLocalProfile(path, 0)) return kDefault;
  const int value = static_cast<int>(
      GetPrivateProfileInt("ＱＵＩＢパレット", "半透明パレット更新", kDefault, path));
  return value < 0 ? kDefault : value;
}
