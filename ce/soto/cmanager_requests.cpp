// CManager: request handlers of families not built yet (associate
// conversion, dictionary reference).
//
// STAND-INS until their families land: each notes its call and answers as a
// code without a handler does (the argument word as it came), so the
// dispatch reaches every handler by its name already.
#include "ce/soto/cmanager.h"

// Associate conversion.
void CManager::AssociateConvCheck(int /*kind*/) { m_standIns.Note("AssociateConvCheck"); }
QUIB_PROC_STAND_IN(AssociateConvProc)
QUIB_NOTE_STAND_IN(ReportAssociateChangeCandidate)
QUIB_NOTE_STAND_IN(AssociateConvRequest)
QUIB_NOTE_STAND_IN(ClearAssociateCheck)
// Dictionary reference.
QUIB_SHORT_REQUEST_STAND_IN(consultDrmDic)
QUIB_SHORT_REQUEST_STAND_IN(checkDrmMode)
