#include "ce/soto/if_eng_unix.h"

#include "platform/quib_export.h"

tagWINREG_FUNCTBL* g_pWinRegFuncTbl = nullptr;

QUIB_EXPORT void SetWinRegFuncTbl(tagWINREG_FUNCTBL* table) { g_pWinRegFuncTbl = table; }
