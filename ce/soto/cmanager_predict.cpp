// CManager: the association engine of prediction. STAND-IN until the
// prediction subsystem lands: no association engine is made, so there is
// nothing to end.
#include "ce/soto/cmanager.h"

void CManager::deinitDsyEngine() {}
