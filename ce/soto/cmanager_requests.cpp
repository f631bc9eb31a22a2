// CManager: request handlers of families not built yet (dictionary
// reference).
//
// STAND-INS until their families land: each notes its call and answers as a
// code without a handler does (the argument word as it came), so the
// dispatch reaches every handler by its name already.
#include "ce/soto/cmanager.h"

// Dictionary reference.
QUIB_SHORT_REQUEST_STAND_IN(consultDrmDic)
QUIB_SHORT_REQUEST_STAND_IN(checkDrmMode)
