// STAND-INS of the context passes, the replacement steps, the learning of
// the context analysis and the input-error recovery, until their
// subsystems land. Each gives its neutral answer: a pass does not apply
// (2), the keep-stem step replaces nothing (0),
// no learning is kept and nothing is recovered. The passes and steps that
// the context driver calls note their call with the clause position
// (m_standIns), so that the driver's order can be watched.
#include "ce/naka/bunmyaku.h"
#include "ce/naka/recover.h"

// Division, boundary changes, keep-stem and the part-of-speech step.
// The boundary record before a clause boundary moves: nothing recorded.
// The keep-stem step keeps nothing.
short CBunmyaku::RepKeepStemMain() {
  m_standIns.Note("RepKeepStemMain", m_nCurPar);
  return 0;
}
void CBunmyaku::RepKgrSetKugirimaeInfo() { m_standIns.Note("RepKgrSetKugirimaeInfo", m_nKugiriYomiLen); }
int CBunmyaku::RepKgrChkOperationMain() {
  m_standIns.Note("RepKgrChkOperationMain", m_nCurPar);
  return 0;
}
int CBunmyaku::RepDivideMain() {
  m_standIns.Note("RepDivideMain", m_nCurPar);
  return 1;
}
void CBunmyaku::RepKpsPopAuxFmlLearn() { m_standIns.Note("RepKpsPopAuxFmlLearn", m_nCurPar); }
short CBunmyaku::RepHinsiMain() {
  m_standIns.Note("RepHinsiMain", m_nCurPar);
  return kResNotApplicable;
}

void CBunmyaku::RepLrnWithoutGakuType(WORD, DWORD, const WCHAR*, short) {}
void CBunmyaku::BunLrnGetDataToUserDic(BYTE* out) {
  for (int i = 0; out != nullptr && i < kDivideBytes; ++i) out[i] = 0;
}
void CBunmyaku::RepLrnSetDataFromUserDic(const BYTE*) {}
int CBunmyaku::RepLrnCanGakuKugiOff(short, WORD) { return 0; }
// The auxiliary-verb and formal-noun learning keeps nothing.
int CBunmyaku::RepLrnAuxFml(HTBL2*, const WCHAR*, int) { return 0; }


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
