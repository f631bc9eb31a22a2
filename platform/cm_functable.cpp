#include "platform/cm_functable.h"

#include "platform/quib_export.h"

tagCOMMON_FUNCTBL* cmft_FuncTablep = nullptr;

// The host calls this on each library before anything else; a later call
// replaces the table at once, since every user reads the global on each use.
QUIB_EXPORT void MV_SetCommonFuncTable(tagCOMMON_FUNCTBL* table) { cmft_FuncTablep = table; }
