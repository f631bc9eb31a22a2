// Queries and actions of the IME shell over the input method's own state:
// whether it is the default input language, and the proof-reading add-in
// for the window an input context writes to.
#ifndef QUIB_SHELL_IME_QUERY_H
#define QUIB_SHELL_IME_QUERY_H

#include "common/win_type.h"

// Whether this input method is the default input language; 1 also when
// either layout cannot be had.
int IsDefIME();
// Whether the add-in may run: no busy extension engine context, and the
// context's conversion state 0, 1 or 7 to 10.
int IsMVProofEnableState(HIMC inputContext);
// Starts the add-in, by its path in its folder, for the window the context
// writes to; 1 when started.
int ExecMVProofAddIn(HWND window, HIMC inputContext);

#endif  // QUIB_SHELL_IME_QUERY_H
