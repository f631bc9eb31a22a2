/*
 * Takes characters back by giving the window Back Space messages in a form that depends on the
 * application. The application flags decide first, then nBackSpaceMode in the shared block. The
 * ways that use key-down messages call ClearShiftKeyState beforehand, so that Back Space is not
 * read as a Shift, Control or Alt combination.
 */
#include "platform/core/key_send.h"

#include <cstring>
#include <initializer_list>

#include "platform/core/app_detect.h"
#include "platform/core/shared_data.h"
#include "platform/windows.h"

namespace {

const char kUndoMessage[] = "QUIB Message for Undo Previous Result String";

// The undo message number, registered once; used from the user-interface
// thread only.
UINT g_nUndoMessage = 0;

}  // namespace

void ClearShiftKeyState() {
  BYTE state[256] = {};
  // Writing back the zeroed array after a failed read would release every key.
  if (!GetKeyboardState(state)) return;
  for (int key : {0x10, 0x11, 0x12}) state[key] &= 0x7F;
  SetKeyboardState(state);
}

void SendBackSpace(HWND window, int count) {
  if (count <= 0) return;
  if (fIsMorv4xxApp) {
    if (!g_nUndoMessage) g_nUndoMessage = RegisterWindowMessage(kUndoMessage);
    // A zero reply means the window did not take the request, so the ways below are tried.
    if (g_nUndoMessage && SendMessageA(window, g_nUndoMessage, static_cast<WPARAM>(count), 0)) {
      return;
    }
  }
  if (fIsMSWord95) {
    for (int i = 0; i < count; ++i) PostMessage(window, WM_CHAR, VK_BACK, 0);
    return;
  }
  if (fIsMorv3xxApp) {
    for (int i = 0; i < count; ++i) SendMessageA(window, WM_CHAR, VK_BACK, 0);
    return;
  }
  const int mode = lpShared ? lpShared->nBackSpaceMode : 0;
  if (mode == 1) {
    BYTE saved[256] = {};
    const bool kept = GetKeyboardState(saved) != 0;
    ClearShiftKeyState();
    for (int i = 0; i < count; ++i) {
      SendMessageA(window, WM_KEYDOWN, VK_BACK, 1);
      SendMessageA(window, WM_CHAR, VK_BACK, 1);
      SendMessageA(window, WM_KEYUP, VK_BACK, static_cast<LPARAM>(0xC0000001u));
    }
    // SendMessageA returns only after the window has handled the message, so the modifiers can
    // come back now.
    if (kept) SetKeyboardState(saved);
  } else if (mode == 2) {
    for (int i = 0; i < count; ++i) PostMessage(window, WM_CHAR, VK_BACK, 0);
  } else {
    ClearShiftKeyState();
    for (int i = 0; i < count; ++i) PostMessage(window, WM_KEYDOWN, VK_BACK, 1);
    PostMessage(window, WM_KEYUP, VK_BACK, static_cast<LPARAM>(0xC0000001u));
  }
}
