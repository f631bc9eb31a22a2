// STAND-INS of the input-error recovery, until its subsystem lands. Each
// gives its neutral answer: nothing is recovered.
#include "ce/naka/recover.h"

// The input-error recovery: nothing recovered, no result, nothing marked.
void CRecover::RecInit() {}
void CRecover::RecJmpSetJumpPos(short) {}
void CRecover::RecDeleteMemory() {
  delete m_pResult;
  m_pResult = nullptr;
}
void CRecover::SepRecover() {}
void CRecover::RecSetAutoBstctr(short) {}
void CRecover::RecSetRecChkMask(short, short) {}
int CRecover::RecSetIsRecovered(HTBL2*) { return 0; }
void CRecover::RecSetDeleteRecParInfo(short) {}
void CRecover::RecSetDelRecover(HTBL2*) {}
void CRecover::RecSetRecConfirmed(short) {}
// No correction is kept to put back: the cursor stays.
short CRecover::RecSetOrgParInfoAll(short, short cursor) { return cursor; }
short CRecover::RecSetOrgParInfoOne(short, short) { return -1; }
