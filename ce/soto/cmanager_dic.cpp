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
    if (m_pAutoAbbrev != nullptr) m_pAutoAbbrev->CloseForwardMatchDic();
    if (m_pAnalysis != nullptr) m_pAnalysis->AnalysisLearnSetState(0);
    m_dicClosed = 1;
    tagCMNPAC record = {};
    return m_pQuibDic != nullptr && m_pQuibDic->CallDicCmn(DICCMN_CLOSE, &record) ? 1 : -1;
  } catch (...) {
    return -1;
  }
}

int CManager::Unix_CloseDic() {
  if (m_pQuibDic == nullptr) return 0;
  tagCMNPAC record = {};
  return m_pQuibDic->CallDicCmn(DICCMN_CLOSE, &record);
}

void CManager::setOkriMode(short mode) {
  QUIBCEPACKET packet = {};
  packet.wArg[0] = static_cast<WORD>(mode);
  setOkuriMode(&packet, static_cast<unsigned short>(mode));
}
