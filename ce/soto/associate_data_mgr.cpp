// CAssociateDataMgr. STAND-IN until the prediction subsystem lands: a store
// that holds no association candidates and has nothing to empty.
#include "ce/soto/associate_data_mgr.h"

int CAssociateDataMgr::GetData(unsigned long /*index*/, CAssociateData& /*out*/) { return 0; }
unsigned long CAssociateDataMgr::GetDataNum() { return 0; }
int CAssociateDataMgr::GetScptData(unsigned long /*index*/, CSupConceptData& /*out*/) { return 0; }
void CAssociateDataMgr::Clear() {}
int CAssociateDataMgr::GetNextIndex(int, const short*, int) { return -1; }
int CAssociateDataMgr::GetPrevIndex(int, const short*, int) { return -1; }
