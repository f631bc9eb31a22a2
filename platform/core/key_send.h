// Keys the input method sends on the user's behalf: taking back characters
// of a result. Over the emulated window and keyboard calls, which send
// nothing on this platform. (The kana-lock keys are the IME shell's,
// shell/kana_key.h.)
#ifndef QUIB_PLATFORM_CORE_KEY_SEND_H
#define QUIB_PLATFORM_CORE_KEY_SEND_H

#include "common/win_type.h"

// Clears the pressed bit of Shift, Control and Alt in the keyboard state.
void ClearShiftKeyState();
// Removes the last `count` characters of a result in the window.
void SendBackSpace(HWND window, int count);

#endif  // QUIB_PLATFORM_CORE_KEY_SEND_H
