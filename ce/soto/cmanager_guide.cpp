// CManager: guide line, mode text and messages. STAND-INS until the family
// lands: the session's mode text, guide line and display line stay empty,
// and each writer notes its call.
#include "ce/soto/cmanager.h"

void CManager::AplMessage(unsigned short /*kind*/, short /*position*/, WCHAR* /*text*/,
                          WORD* /*attributes*/) {
  m_standIns.Note("AplMessage");
}
void CManager::emeseg(short /*n*/) { m_standIns.Note("emeseg"); }
int CManager::CallSepErrMesEvent(short n) {
  m_standIns.Note("CallSepErrMesEvent", n);
  return 0;
}
int CManager::PostSepErrMesEvent(short n) {
  m_standIns.Note("PostSepErrMesEvent", n);
  return 0;
}
QUIB_NOTE_STAND_IN(SysDisp)
QUIB_NOTE_STAND_IN(sysclr)
QUIB_NOTE_STAND_IN(modmsg)
QUIB_NOTE_STAND_IN(Bell)
