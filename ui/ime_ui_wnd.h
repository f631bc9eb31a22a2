// The input method's user-interface window: what every window of the user
// interface asks of it.
#ifndef QUIB_UI_IME_UI_WND_H
#define QUIB_UI_IME_UI_WND_H

#include "platform/win_define.h"
#include "platform/win_type.h"

// 1 for the input-method messages a window of the user interface leaves
// alone: composition start, end and change, and set context to character.
int MyIsIMEMessage(UINT message);
// Whether the user interface may serve an input context: 1 unless its
// private block can be read and lacks this input method's signatures
// ("QUIB" and "QB20").
int CheckQuibContext(HIMC context);

#endif  // QUIB_UI_IME_UI_WND_H
