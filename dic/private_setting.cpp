#include "dic/private_setting.h"

#include <cstring>

#include "platform/folder.h"

QUIB_EXPORT int GetPrivateSetting(char* out, int size, int create) {
  if (!out || size <= 0) return 1;
  char folder[FOLDER_PATH_SIZE] = {};
  if (!GetUserDataFolder(folder, create)) folder[0] = 0;
  // A folder that fills the buffer is cut, so that the text stays
  // terminated: callers use it as a path.
  size_t length = strnlen(folder, sizeof folder - 1);
  if (length > static_cast<size_t>(size) - 1) length = static_cast<size_t>(size) - 1;
  std::memcpy(out, folder, length);
  out[length] = 0;
  return 1;
}

int GetPrivateSetting(char* out, int size) { return GetPrivateSetting(out, size, 1); }
