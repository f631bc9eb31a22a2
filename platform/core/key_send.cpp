#include "platform/core/key_send.h"

#include <cstring>
#include <initializer_list>

#include "platform/core/app_detect.h"
#include "platform/core/shared_data.h"
#include "platform/windows.h"
#include "shell/win_ui_ctrlr.h"

namespace {

constexpr UINT kBackSpace = 8;
constexpr int kKanaKey = 0x15;
constexpr UINT kKanaDelay = 100;
const char kUndoMessage[] = "QUIB Message for Undo Previous Result String";

// The pending kana-key timer, its context and lock mode, and the undo
// message number: used from the user-interface thread only.
UINT_PTR g_nKanaTimer = 0;
HIMC g_hKanaContext = nullptr;
int g_nKanaLockMode = 0;
UINT g_nUndoMessage = 0;

void PressKanaKey() {
  INPUT inputs[2] = {};
  const WORD scan = static_cast<WORD>(MapVirtualKey(kKanaKey, 0));
  for (int i = 0; i < 2; ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = kKanaKey;
    inputs[i].ki.wScan = scan;
    inputs[i].ki.dwFlags = i == 1 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(2, inputs, sizeof(INPUT));
  Sleep(kKanaDelay);
}

bool KanaLocked() { return (GetKeyState(kKanaKey) & 1) != 0; }

}  // namespace

void ClearShiftKeyState() {
  BYTE state[256] = {};
  if (!GetKeyboardState(state)) return;
  for (int key : {0x10, 0x11, 0x12}) state[key] &= 0x7F;
  SetKeyboardState(state);
}

void SendBackSpace(HWND window, int count) {
  if (count <= 0) return;
  if (fIsMorv4xxApp) {
    if (!g_nUndoMessage) g_nUndoMessage = RegisterWindowMessage(kUndoMessage);
    if (g_nUndoMessage && SendMessageA(window, g_nUndoMessage, static_cast<WPARAM>(count), 0)) {
      return;
    }
  }
  if (fIsMSWord95) {
    for (int i = 0; i < count; ++i) PostMessage(window, WM_CHAR, kBackSpace, 0);
    return;
  }
  if (fIsMorv3xxApp) {
    for (int i = 0; i < count; ++i) SendMessageA(window, WM_CHAR, kBackSpace, 0);
    return;
  }
  const int mode = lpShared ? lpShared->nBackSpaceMode : 0;
  if (mode == 1) {
    BYTE saved[256] = {};
    const bool kept = GetKeyboardState(saved) != 0;
    ClearShiftKeyState();
    for (int i = 0; i < count; ++i) {
      SendMessageA(window, WM_KEYDOWN, kBackSpace, 1);
      SendMessageA(window, WM_CHAR, kBackSpace, 1);
      SendMessageA(window, WM_KEYUP, kBackSpace, static_cast<LPARAM>(0xC0000001u));
    }
    if (kept) SetKeyboardState(saved);
  } else if (mode == 2) {
    for (int i = 0; i < count; ++i) PostMessage(window, WM_CHAR, kBackSpace, 0);
  } else {
    ClearShiftKeyState();
    for (int i = 0; i < count; ++i) PostMessage(window, WM_KEYDOWN, kBackSpace, 1);
    PostMessage(window, WM_KEYUP, kBackSpace, static_cast<LPARAM>(0xC0000001u));
  }
}

UINT_PTR SendKanaKeyTimer(HIMC inputContext, int lockMode) {
  g_hKanaContext = inputContext;
  g_nKanaLockMode = lockMode;
  if (g_nKanaTimer) KillTimer(nullptr, g_nKanaTimer);
  g_nKanaTimer = SetTimer(nullptr, 0u, kKanaDelay, SendKanaKeyTimerProc);
  return g_nKanaTimer;
}

void SendKanaKey(int wanted) {
  if (g_nKanaTimer) {
    if (g_nKanaLockMode == 0) return;
    KillTimer(nullptr, g_nKanaTimer);
    g_nKanaTimer = 0;
  }
  if (KanaLocked() != (wanted != 0)) PressKanaKey();
}

void SendKanaKeyTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (id != g_nKanaTimer) return;
  g_nKanaTimer = 0;
  if (!g_hKanaContext) {
    if ((g_nKanaLockMode == 1 && KanaLocked()) || (g_nKanaLockMode == 2 && !KanaLocked())) {
      PressKanaKey();
    }
    return;
  }
  if (g_nKanaLockMode != 0) return;
  try {
    CWinUICtrlr controller(g_hKanaContext, 0, 0);
    controller.RestoreKanaLock();
    controller.FlushMessage();
  } catch (const CWinUICError&) {
  }
}
