// STAND-INS of the context passes and the input-error recovery that the
// editing code and the analyser call, until their subsystems land: each
// pass has nothing to do, the context analysis is never active, its
// learning is empty and nothing is recovered.
#include "ce/naka/agn_cat.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/recover.h"
#include "ce/naka/siji.h"

void CBunmyaku::SepBunyaCall() {}
// No scores are kept: nothing to copy out, nothing taken.
void CBunmyaku::BunGetScore(void*) {}
int CBunmyaku::BunSetScore(const void*) { return 0; }
bool CBunmyaku::IsActive() const { return false; }
void CBunmyaku::SetBunyaDataMain() {}
void CBunmyaku::BunSetGakuNarabi(short) {}
void CBunmyaku::BunInitPointer() {}
void CBunmyaku::BunSetConvEngInfo() {}
void CBunmyaku::RepLrnWithoutGakuType(WORD, DWORD, const WCHAR*, short) {}
void CBunmyaku::BunDeleteLearnMemory() {}
void CBunmyaku::BunLrnGetDataToUserDic(BYTE* out) {
  for (int i = 0; out != nullptr && i < kDivideBytes; ++i) out[i] = 0;
}
void CBunmyaku::RepLrnSetDataFromUserDic(const BYTE*) {}
int CBunmyaku::RepLrnCanGakuKugiOff(short, WORD) { return 0; }
void CBunmyaku::BunLearn(HTBL2*, BYTE, const unsigned char*, const WCHAR*) {}
void CBunmyaku::RepLearn(HTBL2*, BYTE, const unsigned char*, const WCHAR*) {}
int CBunmyaku::RepLrnAllObject2ByteArray(BYTE* out) {
  // One count byte: no entries.
  if (out != nullptr) out[0] = 0;
  return 1;
}
void CBunmyaku::RepLrnByteArray2Object(const BYTE*, int) {}
void CBunmyaku::RepLrnClear() {}

void CContextualWordAdjuster::clearLearning() {}
void CContextualWordAdjuster::notifySelectionOfOtherCandidate(BYTE) {}

void CSiji::Entry() {}
void CRingBunsetuBuf::AddDEC(short, short) {}
void CRingBunsetuBuf::AddKAI(short, short) {}
short CAgnCat::SepAgain() { return 0; }

// The input-error recovery: nothing recovered, no result, nothing marked.
void CRecover::RecInit() {}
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
