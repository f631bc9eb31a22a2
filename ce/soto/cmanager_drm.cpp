// CManager: the dictionary-reference interface and its data thread.
// STAND-IN until the dictionary reference lands: the session makes no
// interface and starts no thread, so there is nothing to stop.
#include "ce/soto/cmanager.h"

int CManager::InitDrmIF(void* /*data*/) { return 0; }
void CManager::stopDrmDataThread() {}
void CManager::deleteDrmSyncObjects() {}
void CManager::checkDrmDeleteThread() {}
void CManager::SetDrmIFEnable(int /*on*/) {}
