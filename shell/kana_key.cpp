/*
 * Brings the kana lock to a wanted state, at once or after a delay. SendKanaKeyTimer leaves a
 * context and lock mode in shared variables and starts a timer, whose procedure uses them once.
 * The key is a toggle, so the lock is read before each press made here.
 */
#include "shell/kana_key.h"

#include "platform/windows.h"
#include "shell/win_ui_ctrlr.h"

namespace {

constexpr UINT kKanaDelay = 100;

// The pending kana-key timer, its context and lock mode: used from the
// user-interface thread only.
UINT_PTR g_nKanaTimer = 0;
HIMC g_hKanaContext = nullptr;
int g_nKanaLockMode = 0;

void PressKanaKey() {
  INPUT inputs[2] = {};
  const WORD scan = static_cast<WORD>(MapVirtualKey(VK_KANA, 0));
  for (int i = 0; i < 2; ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = VK_KANA;
    inputs[i].ki.wScan = scan;
    inputs[i].ki.dwFlags = i == 1 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(2, inputs, sizeof(INPUT));
  Sleep(kKanaDelay);
}

bool KanaLocked() { return (GetKeyState(VK_KANA) & 1) != 0; }

}  // namespace

UINT_PTR SendKanaKeyTimer(HIMC inputContext, int lockMode) {
  g_hKanaContext = inputContext;
  g_nKanaLockMode = lockMode;
  if (g_nKanaTimer) KillTimer(nullptr, g_nKanaTimer);
  g_nKanaTimer = SetTimer(nullptr, 0u, kKanaDelay, SendKanaKeyTimerProc);
  return g_nKanaTimer;
}

void SendKanaKey(int wanted) {
  if (g_nKanaTimer) {
    // A pending timer of mode 0 wins over this request; one of another mode is cancelled below.
    if (g_nKanaLockMode == 0) return;
    KillTimer(nullptr, g_nKanaTimer);
    g_nKanaTimer = 0;
  }
  if (KanaLocked() != (wanted != 0)) PressKanaKey();
}

void SendKanaKeyTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  // A late tick of a replaced timer must not use up the newer timer's context and mode.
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
  } catch (CWinUICError* error) {
    delete error;
  }
}
