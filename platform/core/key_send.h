// Keys the input method sends on the user's behalf: taking back characters
// of a result and setting the kana lock. Over the emulated window and
// keyboard calls, which send nothing on this platform.
#ifndef QUIB_PLATFORM_CORE_KEY_SEND_H
#define QUIB_PLATFORM_CORE_KEY_SEND_H

#include "platform/win_type.h"

// Clears the pressed bit of Shift, Control and Alt in the keyboard state.
void ClearShiftKeyState();
// Removes the last `count` characters of a result in the window.
void SendBackSpace(HWND window, int count);
// Remembers the context and lock mode and starts a 100 ms kana-key timer.
UINT_PTR SendKanaKeyTimer(HIMC inputContext, int lockMode);
// Sets the kana lock to `wanted` by a press and release of the kana key.
void SendKanaKey(int wanted);
void SendKanaKeyTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

#endif  // QUIB_PLATFORM_CORE_KEY_SEND_H
