// CManager: request handlers of families not built yet (reconversion,
// associate conversion, dictionary reference, code input and the symbol
// table, word deletion and typing-code input).
//
// STAND-INS until their families land: each notes its call and answers as a
// code without a handler does (the argument word as it came), so the
// dispatch reaches every handler by its name already. The code-input
// machine maps its key and answers an empty packet.
#include "ce/soto/cmanager.h"

// Reconversion and document feed.
QUIB_REQUEST_STAND_IN(CheckReConvertString)
QUIB_REQUEST_STAND_IN(SetReConvertString)
QUIB_REQUEST_STAND_IN(SetChangeRead)
QUIB_REQUEST_STAND_IN(SetDocumentFeedString)

// Associate conversion.
void CManager::AssociateConvCheck(int /*kind*/) { m_standIns.Note("AssociateConvCheck"); }
QUIB_PROC_STAND_IN(AssociateConvProc)
QUIB_NOTE_STAND_IN(ReportAssociateChangeCandidate)
QUIB_NOTE_STAND_IN(AssociateConvRequest)
QUIB_NOTE_STAND_IN(ClearAssociateCheck)
// Dictionary reference.
QUIB_SHORT_REQUEST_STAND_IN(consultDrmDic)
QUIB_SHORT_REQUEST_STAND_IN(checkDrmMode)

// Code input and the symbol table. Starting a machine sets it and
// initialises its state; it is never busy; no code is refused.
void CManager::CodmStart(short machine) {
  m_standIns.Note("CodmStart", machine);
  m_inputMachine = static_cast<BYTE>(machine);
  statusInit();
}
void CManager::CodmEnd() {
  m_standIns.Note("CodmEnd");
  sysclr();
}
short CManager::CodmStatSence() { return 0; }
QUIB_NOTE_STAND_IN(kigouDsp)
short CManager::checkSft(WORD /*code*/, WORD* /*normalised*/) { return 0; }

unsigned long CManager::CodmGetFngStateBit() {
  switch (m_inputState) {
    case 4:
      return 0x10000;
    case 5:
      return 0x20000;
    case 6:
      return 0x8000;
    case 9:
      return 0x40000;
    default:
      return 0;
  }
}

short CManager::CodmKeyToFno(short key) {
  const WORD k = static_cast<WORD>(key);
  if (IsMojiKey(k) == 1) return -1;
  const short n = GetFkeyNo(k, CodmGetFngStateBit());
  if ((n == -1 || n == -2) && (k & 0xFF) == 0x20) return -1;  // an unassigned space types
  return n;
}

void CManager::CodmInt(QUIBCEPACKET* packet) {
  m_standIns.Note("CodmInt");
  packet->nResultKind = 0;
  m_resultKind = 0;
  m_keyCode = packet->wKeyCode;
  if (m_keyCode == QUIBCE_KEY_DIRECT_CHAR) {
    m_directChar = packet->wcDirectChar;
    m_fno = -1;
  } else {
    m_keyCode = static_cast<WORD>(m_keyCode & ~QUIBCE_KEY_CAPS_LOCK);
    m_fno = CodmKeyToFno(static_cast<short>(m_keyCode));
  }
  NonFixWritePackR(packet);
}

QUIB_NOTE_STAND_IN(kigouinit)
QUIB_NOTE_STAND_IN(codeInDisp)

// Word deletion and typing-code input.
void CManager::TKInit(BYTE han) { m_standIns.Note("TKInit", han); }
QUIB_PROC_STAND_IN(TanDelChkStart)
QUIB_PROC_STAND_IN(TanDelProc)
short CManager::ChkTKOpe(unsigned short /*key*/) { return 0; }
unsigned short CManager::GetTKcode(unsigned short /*key*/) { return 1; }
