// CManager: the explanation data of the candidate window. STAND-IN until
// the shell's explanation view lands: no data is made, so there is nothing
// to release.
#include "ce/soto/cmanager.h"

void CManager::deinitExplainData() {}
