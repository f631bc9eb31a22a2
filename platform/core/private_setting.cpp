#include "platform/core/private_setting.h"

#include <cstring>

int GetPrivateSetting(char* out, int size, int, const char* value) {
  if (!out || size <= 0) return 1;
  size_t length = value ? std::strlen(value) : 0;
  // A value that fills the buffer is cut so that the text stays
  // terminated: callers use it as a path.
  if (length > static_cast<size_t>(size) - 1) length = static_cast<size_t>(size) - 1;
  if (length) std::memcpy(out, value, length);
  out[length] = 0;
  return 1;
}

int GetPrivateSetting(char* out, int size, const char* value) {
  return GetPrivateSetting(out, size, 1, value);
}
