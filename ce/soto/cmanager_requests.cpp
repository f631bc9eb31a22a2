// CManager: request handlers of families not built yet (reconversion,
// associate conversion, dictionaries and registration, dictionary
// reference, code input and the symbol table, word deletion and
// typing-code input).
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
// Dictionary sets: the active set stays the one asked for.
short CManager::setActiveDicNo(short n) {
  m_standIns.Note("setActiveDicNo", n);
  return n;
}

// Dictionaries, registration and learning.
QUIB_REQUEST_STAND_IN(setgakuMode)
QUIB_REQUEST_STAND_IN(setOkuriMode)
QUIB_PACKET_STAND_IN(DICopen)
QUIB_PACKET_STAND_IN(DICclose)
QUIB_REQUEST_STAND_IN(DICmake)
QUIB_REQUEST_STAND_IN(setDICSharedMode)
QUIB_REQUEST_STAND_IN(SetOnMemoryDic)
QUIB_REQUEST_STAND_IN(SetDicTakeInMode)
QUIB_PACKET_STAND_IN(CheckDicShared)
QUIB_REQUEST_STAND_IN(setFilename)
QUIB_REQUEST_STAND_IN(setSysDFileNo)
QUIB_REQUEST_STAND_IN(setJappMode)
QUIB_REQUEST_STAND_IN(setEijiRegType)
QUIB_PACKET_STAND_IN(getFileToTitle)
QUIB_PACKET_STAND_IN(getFileTitle)
QUIB_REQUEST_STAND_IN(setLinkDicFile)
QUIB_REQUEST_STAND_IN(setGakuFile)
QUIB_REQUEST_STAND_IN(setDicFolder)
QUIB_REQUEST_STAND_IN(setFileUserTitle)
QUIB_PACKET_STAND_IN(CheckDicFileName)
QUIB_REQUEST_STAND_IN(setCatLearnSw)
QUIB_PACKET_STAND_IN(getActDFileNo)
QUIB_REQUEST_STAND_IN(CheckDicSetValid)
QUIB_PACKET_STAND_IN(clearLearnData)
QUIB_REQUEST_STAND_IN(setZenkakuCodeRule)
QUIB_REQUEST_STAND_IN(setAbbrevFilename)
QUIB_REQUEST_STAND_IN(setAssociateDicFilename)
QUIB_REQUEST_STAND_IN(setAbbrevFilenameEx)
QUIB_PACKET_STAND_IN(TanToroku)
QUIB_PACKET_STAND_IN(TanDelete)
QUIB_PACKET_STAND_IN(getTanHinNum)
QUIB_PACKET_STAND_IN(getTanHinSet)
QUIB_REQUEST_STAND_IN(TanTorokuEx)
QUIB_REQUEST_STAND_IN(TanDeleteEx)
QUIB_PACKET_STAND_IN(DisableSharedMem)
QUIB_PACKET_STAND_IN(Process16Report)
QUIB_NOTE_STAND_IN(notifyDicKanjiOn)
QUIB_NOTE_STAND_IN(DicFileCloseLite)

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
