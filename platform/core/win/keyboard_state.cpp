// The keyboard state of the window layer: one 256-byte table, as Win32
// keeps per thread (the layer has one owning thread), with the pressed bit
// (0x80) and the toggle bit (0x01) of every virtual key. Whoever feeds
// keys (the system side of a host) writes it; the input method reads and
// changes it as a Windows input method does. Synthetic keys (keybd_event,
// SendInput) wait in a queue until whoever feeds keys takes them and sends
// them down the same path as typed ones.
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/win_api.h"

namespace {

// Process-wide: the layer's keyboard; the mutex lets other threads read it.
std::mutex g_keyboardMutex;
BYTE g_keyboard[256];
std::vector<quibwin::SyntheticKey> g_synthetic;

// Whether one more synthetic key fits; a queue nobody drains would
// otherwise grow without end.
bool Room() { return g_synthetic.size() < quibwin::kSyntheticKeyLimit; }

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

void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR) {
  std::lock_guard<std::mutex> lock(g_keyboardMutex);
  if (Room()) g_synthetic.push_back({virtualKey, scanCode, flags});
}

UINT SendInput(UINT count, LPINPUT inputs, int size) {
  if (inputs == nullptr || size != static_cast<int>(sizeof(INPUT))) return 0;
  std::lock_guard<std::mutex> lock(g_keyboardMutex);
  UINT queued = 0;
  for (UINT i = 0; i < count && Room(); ++i) {
    // Only keyboard input is queued; this layer has no mouse to move.
    if (inputs[i].type != INPUT_KEYBOARD) continue;
    const KEYBDINPUT& k = inputs[i].ki;
    g_synthetic.push_back({static_cast<BYTE>(k.wVk), static_cast<BYTE>(k.wScan), k.dwFlags});
    ++queued;
  }
  return queued;
}

namespace quibwin {

std::vector<SyntheticKey> TakeSyntheticKeys() {
  std::lock_guard<std::mutex> lock(g_keyboardMutex);
  std::vector<SyntheticKey> keys;
  keys.swap(g_synthetic);
  return keys;
}

}  // namespace quibwin
