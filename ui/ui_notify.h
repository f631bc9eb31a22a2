// What the user-interface window does with the messages it does not handle
// itself.
#ifndef QUIB_UI_UI_NOTIFY_H
#define QUIB_UI_UI_NOTIFY_H

#include "common/win_type.h"
#include "platform/win_define.h"

// What a notification of the input-method framework does to the windows of
// the user interface; always 0.
LRESULT NotifyCommand(HIMC context, HWND uiWindow, UINT message, WPARAM code, LPARAM lParam);
// Answers the framework's queries of the candidate position (7), the
// composition form (11) and the status window's position (15) into the
// buffer lParam names: 0 when answered, 1 otherwise.
LRESULT ControlCommand(HIMC context, HWND uiWindow, UINT message, WPARAM command, LPARAM lParam);
// 1 when the message was the extra-translation engine's result, which is
// then reported; 0 for every other message.
int registerMessageEvent(HIMC context, HWND uiWindow, UINT message, WPARAM wParam, LPARAM lParam);

// Whether the palette went with the status window the last time the
// notifications closed it (1 while the palette is to stay shown or the
// context was open then); opening the status window clears it. The guide
// and the status synchronisation read it; one for the process.
extern int bPltHidden;

#endif  // QUIB_UI_UI_NOTIFY_H
