// The kana-lock key of the IME shell: a timer that restores the lock of an
// input context, and the press and release that set it. Over the emulated
// keyboard and timer calls, which do nothing on this platform.
#ifndef QUIB_SHELL_KANA_KEY_H
#define QUIB_SHELL_KANA_KEY_H

#include "common/win_type.h"

// Remembers the context and lock mode and starts a 100 ms kana-key timer.
UINT_PTR SendKanaKeyTimer(HIMC inputContext, int lockMode);
// Sets the kana lock to `wanted` by a press and release of the kana key.
void SendKanaKey(int wanted);
void SendKanaKeyTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

#endif  // QUIB_SHELL_KANA_KEY_H
