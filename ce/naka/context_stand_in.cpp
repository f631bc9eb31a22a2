// STAND-INS of the context passes that the editing code calls, until their
// subsystems land: the analyser makes none of these objects yet, and each
// pass has nothing to do.
#include "ce/naka/agn_cat.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/recover.h"
#include "ce/naka/siji.h"

void CBunmyaku::SepBunyaCall() {}
// No scores are kept: nothing to copy out, nothing taken.
void CBunmyaku::BunGetScore(void*) {}
int CBunmyaku::BunSetScore(const void*) { return 0; }
void CSiji::Entry() {}
short CAgnCat::SepAgain() { return 0; }

// The input-error recovery: nothing recovered, no result.
void CRecover::RecInit() {}
void CRecover::RecDeleteMemory() {
  delete m_pResult;
  m_pResult = nullptr;
}
void CRecover::SepRecover() {}
void CRecover::RecSetAutoBstctr(short) {}
void CRecover::RecSetRecChkMask(short, short) {}
