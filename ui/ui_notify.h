// What the user-interface window does with the messages it does not handle
// itself.
#ifndef QUIB_UI_UI_NOTIFY_H
#define QUIB_UI_UI_NOTIFY_H

#include "platform/win_define.h"
#include "platform/win_type.h"

// 1 when the message was the extra-translation engine's result, which is
// then reported; 0 for every other message.
int registerMessageEvent(HIMC context, HWND uiWindow, UINT message, WPARAM wParam, LPARAM lParam);

#endif  // QUIB_UI_UI_NOTIFY_H
