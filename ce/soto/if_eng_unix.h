// Host-facing set-up of the core library.
#ifndef QUIB_CE_SOTO_IF_ENG_UNIX_H
#define QUIB_CE_SOTO_IF_ENG_UNIX_H

#include "platform/cm_functable.h"

// The registry table the host handed over; null until SetWinRegFuncTbl has
// run. Only the dictionary-reference registry code passes it on; other
// callers pass their own table to the emulated registry calls.
extern tagWINREG_FUNCTBL* g_pWinRegFuncTbl;

#endif  // QUIB_CE_SOTO_IF_ENG_UNIX_H
