// Host-facing set-up and session exports of the core library.
//
// The host calls MV_SetCommonFuncTable and SetWinRegFuncTbl first, then
// opens a desktop (ini_soto_unix.h) and makes sessions on it. Every export
// takes null (and unknown) handles and then does nothing, answering 0 or
// null; nothing throws across them.
#ifndef QUIB_CE_SOTO_IF_ENG_UNIX_H
#define QUIB_CE_SOTO_IF_ENG_UNIX_H

#include "platform/cm_functable.h"

// The registry table the host handed over; null until SetWinRegFuncTbl has
// run. Only the dictionary-reference registry code passes it on; other
// callers pass their own table to the emulated registry calls.
extern tagWINREG_FUNCTBL* g_pWinRegFuncTbl;

#endif  // QUIB_CE_SOTO_IF_ENG_UNIX_H
