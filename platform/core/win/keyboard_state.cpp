// The keyboard state of the window layer: one 256-byte table, as Win32
// keeps per thread (the layer has one owning thread), with the pressed bit
// (0x80) and the toggle bit (0x01) of every virtual key. Whoever feeds
// keys (the system side of a host) writes it; the input method reads and
// changes it as a Windows input method does.
#include <cstring>
#include <mutex>

#include "platform/win_api.h"

namespace {

// Process-wide: the layer's keyboard; the mutex lets other threads read it.
std::mutex g_keyboardMutex;
BYTE g_keyboard[256];

}  // namespace

BOOL GetKeyboardState(PBYTE keyState) {
  if (keyState == nullptr) return 0;
  std::lock_guard<std::mutex> lock(g_keyboardMutex);
  std::memcpy(keyState, g_keyboard, sizeof g_keyboard);
  return 1;
}

BOOL SetKeyboardState(LPBYTE keyState) {
  if (keyState == nullptr) return 0;
  std::lock_guard<std::mutex> lock(g_keyboardMutex);
  std::memcpy(g_keyboard, keyState, sizeof g_keyboard);
  return 1;
}

// The high bit while the key is down, the low bit while it is toggled.
SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  std::lock_guard<std::mutex> lock(g_keyboardMutex);
  const BYTE b = g_keyboard[virtualKey];
  return static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
  return static_cast<SHORT>(GetKeyState(virtualKey) & 0x8000);
}
