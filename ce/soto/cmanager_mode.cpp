// CManager: input modes and mode commands. STAND-INS until the family
// lands, apart from starting an input machine and the delayed request of
// the open status: the procedures note their call and leave the result
// kind of the stand-in record; the input-machine keys answer an empty
// packet (the key is taken and nothing changes).
#include "ce/soto/cmanager.h"

void CManager::InputM_Start(short machine) {
  m_standIns.Note("InputM_Start");
  if (machine == 1 || machine == 2) KanmStart(machine);
}

void CManager::DelayRequestforOpenStatus() { m_delayedRequest = 2; }

#define QUIB_MACHINE_KEY_STAND_IN(name)        \
  short CManager::name(QUIBCEPACKET* packet) { \
    m_standIns.Note(#name);                    \
    NonFixWritePackR(packet);                  \
    return 0;                                  \
  }
QUIB_MACHINE_KEY_STAND_IN(KanOnKeyProc)
QUIB_MACHINE_KEY_STAND_IN(KanOffKeyProc)
QUIB_MACHINE_KEY_STAND_IN(KtohKeyProc)
QUIB_MACHINE_KEY_STAND_IN(MenuImKeyProc)
QUIB_MACHINE_KEY_STAND_IN(SwtchRotKeyProc)
QUIB_MACHINE_KEY_STAND_IN(ToKanKeyProc)
QUIB_MACHINE_KEY_STAND_IN(ToHanKeyProc)
QUIB_MACHINE_KEY_STAND_IN(ToCodeKeyProc)
QUIB_MACHINE_KEY_STAND_IN(ToKigoKeyProc)
#undef QUIB_MACHINE_KEY_STAND_IN

void CManager::SetNaviFuncCount(short /*n*/) { m_standIns.Note("SetNaviFuncCount"); }
// No opinion on kana lock.
short CManager::GetExpectInputModeKanaState() { return 2; }
void CManager::AutoKanaLock(short /*request*/) { m_standIns.Note("AutoKanaLock"); }
bool CManager::isEnableKohoTangProc() { return false; }

QUIB_PROC_STAND_IN(MenuChgDicProc)
QUIB_PROC_STAND_IN(MenuAllProc)
QUIB_PROC_STAND_IN(MenuMojiProc)
QUIB_PROC_STAND_IN(MenuKutoProc)
QUIB_PROC_STAND_IN(SwtchKoteAllProc)
QUIB_PROC_STAND_IN(SwtchKoteAlphProc)
QUIB_PROC_STAND_IN(SwtchKoteKanaProc)
QUIB_PROC_STAND_IN(SwtchKutoProc)
QUIB_PROC_STAND_IN(OnOffHiraProc)
QUIB_PROC_STAND_IN(OnOffKanaProc)
QUIB_PROC_STAND_IN(OnOffHkanaProc)
QUIB_PROC_STAND_IN(OnOffMuhenProc)
QUIB_PROC_STAND_IN(OnOffHanProc)
QUIB_PROC_STAND_IN(OnOffAlphProc)
QUIB_PROC_STAND_IN(SwtchMojiZorH)
QUIB_PROC_STAND_IN(tangProc)
QUIB_PROC_STAND_IN(SwtchOkriProc)
QUIB_PROC_STAND_IN(SwtchKjimProc)
QUIB_PROC_STAND_IN(SwtchHenProc)
QUIB_PROC_STAND_IN(SwtchAllIndspProc)
QUIB_PROC_STAND_IN(SwtchAlphIndspProc)
QUIB_PROC_STAND_IN(SwtchKanaIndspProc)
QUIB_PROC_STAND_IN(ToIndspHiraProc)
QUIB_PROC_STAND_IN(ToIndspKanaProc)
QUIB_PROC_STAND_IN(ToIndspHkanaProc)
QUIB_PROC_STAND_IN(ToIndspMuhenProc)
QUIB_PROC_STAND_IN(ToIndspHanProc)
QUIB_PROC_STAND_IN(DicFileProc)
QUIB_PROC_STAND_IN(SwtchKougoProc)
QUIB_PROC_STAND_IN(MenuKougoProc)
QUIB_PROC_STAND_IN(MenuRomaProc)
QUIB_PROC_STAND_IN(MenuHenProc)
QUIB_PROC_STAND_IN(MenuOkriProc)
QUIB_PROC_STAND_IN(MenuCompAllProc)
QUIB_PROC_STAND_IN(MenuCandAllProc)
QUIB_PROC_STAND_IN(SwitchConvType)
QUIB_PROC_STAND_IN(MenuOpeProc)
QUIB_PROC_STAND_IN(MenuReYomiProc)
QUIB_PROC_STAND_IN(MenuHanProc)
QUIB_PROC_STAND_IN(MenuGuideAllProc)
QUIB_PROC_STAND_IN(NaviProc)
QUIB_PROC_STAND_IN(SwtchHanProc)
QUIB_PROC_STAND_IN(SwitchMojiHiraKata)
QUIB_PROC_STAND_IN(SwitchMojiHiraKataEi)
QUIB_PROC_STAND_IN(SwitchMojiHiKaEi)
QUIB_PROC_STAND_IN(SwitchMojiHiraEi)
QUIB_PROC_STAND_IN(SwitchMojiKataEi)
QUIB_PROC_STAND_IN(OnOffFixedProc)
QUIB_PROC_STAND_IN(MenuChgZorvetProc)
QUIB_PROC_STAND_IN(IncreRotProc)
QUIB_PROC_STAND_IN(ExtraTransProc)
QUIB_PROC_STAND_IN(KanaLockOn)
QUIB_PROC_STAND_IN(KanaLockOff)
QUIB_PROC_STAND_IN(KanaLockXor)
QUIB_PROC_STAND_IN(MenuHelpProc)
QUIB_PROC_STAND_IN(DrtSelectMenuProc)
QUIB_PROC_STAND_IN(ProofModeMenuProc)
QUIB_PROC_STAND_IN(SoloShiftKeyProc)
QUIB_PACKET_STAND_IN(GetKanjiInfo)
QUIB_REQUEST_STAND_IN(SetExcelFuncInputMode)
QUIB_REQUEST_STAND_IN(SetCorrectionStatus)
