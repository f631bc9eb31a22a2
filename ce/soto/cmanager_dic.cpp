// CManager: the dictionary operations that opening and closing a session
// use. Each builds a request record of zeros and calls one command of the
// dictionary engine through the session's handle, and of the
// prediction-dictionary module when the session has one (the module takes
// the engine's common command codes).
#include "ce/naka/analysis.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/cmanager.h"
#include "platform/core/quib_dar.h"
#include "platform/core/quib_dic.h"

// Passes a session's dictionary commands to the engine handles and turns the records that come
// back into plain return values. The closing calls first end the searches that still use the
// dictionaries, then mark the session closed, and only then send the engine its close command. The
// numeric getters go through CallDic and give 0 when the command fails, so a caller cannot tell a
// failure from a real 0. The setters for the active set, the learning mode and the okuri mode
// answer with a fresh read from the engine, not with the value asked for.
int CManager::DicInit(unsigned short* name, unsigned short* name2, unsigned char* suffix) {
  if (m_pQuibDic == nullptr) return 0;
  tagCMNPAC record = {};
  record.pData1 = name;
  record.pData2 = name2;
  record.pData3 = PointerOrNull(suffix);
  return m_pQuibDic->CallDicCmn(DICCMN_INIT, &record);
}

int CManager::DarInit(unsigned short* name, unsigned short* name2, unsigned char* suffix) {
  if (m_pQuibDar == nullptr) return 0;
  tagCMNPAC_AE record = {};
  record.pData1 = name;
  record.pData2 = name2;
  record.pData3 = PointerOrNull(suffix);
  return m_pQuibDar->CallDarCmn(DICCMN_INIT, &record);
}

void CManager::setOnMemoryDelay(unsigned short flag) {
  // Zero sends nothing, so this call can request the delay but not withdraw it.
  if (flag == 0) return;
  if (m_pQuibDic != nullptr) {
    tagCMNPAC record = {};
    m_pQuibDic->CallDicCmn(DICCMN_DELAY_ON_MEMORY_DIC, &record);
  }
  if (m_pQuibDar != nullptr) {
    tagCMNPAC_AE record = {};
    m_pQuibDar->CallDarCmn(DICCMN_DELAY_ON_MEMORY_DIC, &record);
  }
}

int CManager::DicFileClose() {
  try {
    if (m_pDsyEngine != nullptr && m_pDsyContext != nullptr) {
      DsyCloseSearch();
      // Clearing the context makes a repeated close skip this step; RegisterWord closes several
      // times in one request.
      m_pDsyContext = nullptr;
    }
    if (m_pAutoAbbrev != nullptr) m_pAutoAbbrev->CloseForwardMatchDic();
    if (m_pAnalysis != nullptr) m_pAnalysis->AnalysisLearnSetState(0);
    // Set before the engine is called, so the mark stays 1 even when the close command fails and
    // -1 is returned.
    m_dicClosed = 1;
    tagCMNPAC record = {};
    return m_pQuibDic != nullptr && m_pQuibDic->CallDicCmn(DICCMN_CLOSE, &record) ? 1 : -1;
  } catch (...) {
    return -1;
  }
}

// Differs from DicFileClose in leaving the analysis learning state alone and in sending the lite
// close command.
int CManager::DicFileCloseLite() {
  try {
    if (m_pDsyEngine != nullptr && m_pDsyContext != nullptr) {
      DsyCloseSearch();
      m_pDsyContext = nullptr;
    }
    if (m_pAutoAbbrev != nullptr) m_pAutoAbbrev->CloseForwardMatchDic();
    m_dicClosed = 1;
    tagCMNPAC record = {};
    return m_pQuibDic != nullptr && m_pQuibDic->CallDicCmn(DICCMN_CLOSE_LITE, &record) ? 1 : -1;
  } catch (...) {
    return -1;
  }
}

int CManager::dicSetClose() {
  // The next key re-reads the default and active sets; while composing,
  // the next conversion also starts its segmentation afresh and writes
  // out pending learning.
  if (m_inputState == 2) {
    m_sepaInitReq = 1;
    m_gakuFlushPending = 1;
  }
  // The marks are set before the close and stay set whatever it returns.
  m_dicChangePending = 1;
  return DicFileClose();
}

int CManager::DicFileOpen() { return -1; }

// Sends only the engine command: the searches, the learning state and m_dicClosed stay untouched,
// and the engine's own result is returned.
int CManager::Unix_CloseDic() {
  if (m_pQuibDic == nullptr) return 0;
  tagCMNPAC record = {};
  return m_pQuibDic->CallDicCmn(DICCMN_CLOSE, &record);
}

void CManager::notifyDicKanjiOn() {
  if (m_pQuibDic != nullptr) m_pQuibDic->CallDicCmn(DICCMN_IME_SET_KANJI_ON, nullptr);
  if (m_pQuibDar != nullptr) m_pQuibDar->CallDarCmn(DICCMN_IME_SET_KANJI_ON, nullptr);
  initDsyEngine();
  // The engine pointer is tested only after initDsyEngine, which may have just bound it.
  if (m_pDsyEngine != nullptr) DsyKanjiOn();
}

short CManager::getSystemDicNo() {
  tagCMNPAC record = {};
  return CallDic(DICCMN_GET_DEFAULT_DIC, &record) ? static_cast<short>(record.dwParam) : 0;
}

short CManager::getActiveDicNo() {
  tagCMNPAC record = {};
  return CallDic(DICCMN_GET_ACTIVE_DIC, &record) ? static_cast<short>(record.dwParam) : 0;
}

short CManager::setActiveDicNo(short n) {
  tagCMNPAC record = {};
  record.dwParam = static_cast<DWORD>(n);
  CallDic(DICCMN_SET_ACTIVE_DIC, &record);
  // If the engine refuses n, this yields the set still active, which MakeDicSetActive then stores
  // as ActDicFileNo.
  return getActiveDicNo();
}

short CManager::getDicGakuMode(short n) {
  tagDICFILESET names = {};
  names.dwDicSetNo = static_cast<DWORD>(n);
  tagCMNPAC record = {};
  record.pDicFileSet = &names;
  // Only a stored value of exactly 1 counts as on; a 2 would read as 0.
  return CallDic(DICCMN_GET_GAKU_MODE, &record) && record.dwParam == 1 ? 1 : 0;
}

short CManager::setDicGakuMode(short n, short v) {
  tagDICFILESET names = {};
  names.dwDicSetNo = static_cast<DWORD>(n);
  tagCMNPAC record = {};
  record.pDicFileSet = &names;
  record.dwParam = static_cast<DWORD>(v);
  CallDic(DICCMN_SET_GAKU_MODE, &record);
  // Refreshes the convert engine's copy from the default set, which need not be set n.
  SyncRepLearnSwitch();
  return getDicGakuMode(n);
}

short CManager::getOkriMode() {
  tagCMNPAC record = {};
  return CallDic(DICCMN_GET_OKURI, &record) ? static_cast<short>(record.dwParam) : 0;
}

short CManager::setOkriMode(short mode) {
  tagCMNPAC record = {};
  record.dwParam = static_cast<DWORD>(mode);
  // The session's copy changes only when the engine accepts the mode, so the two stay in step.
  if (CallDic(DICCMN_SET_OKURI, &record)) m_okuriMode = mode;
  return getOkriMode();
}

long CManager::CheckActiveDicContent() {
  tagCMNPAC record = {};
  return CallDic(DICCMN_IS_ACTIVE_DIC_CHANGED, &record) ? record.lParam : 0;
}

// RegisterWord and DeleteWord both take their type from here, so under mode 1 both send 0 whatever
// the expression mode.
unsigned long CManager::getDicHenkanType(unsigned long mode, unsigned long type) {
  return mode == 1 ? 0 : type;
}

// Swaps letter case in place and returns the number of letters changed: "Ab1" becomes "aB1" and
// gives 2. A second call restores the text. RegisterWord appends the word again only when the
// count is above 0.
short CManager::CheckEijiYomiXor(unsigned char* reading) {
  if (reading == nullptr) return 0;
  short n = 0;
  for (unsigned char* c = reading; *c != 0; ++c) {
    // The range test matters because flipping the bit would damage other bytes: '1' (0x31) would
    // become 0x11.
    if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z')) {
      *c ^= 0x20;
      ++n;
    }
  }
  return n;
}
