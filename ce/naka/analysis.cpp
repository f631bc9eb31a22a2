// CAnalysis. STAND-IN until the analyser lands: it owns the comment manager
// that its constructor makes and analyses nothing.
#include "ce/naka/analysis.h"

#include <new>

#include "ce/naka/cmnt_manager.h"

CAnalysis::CAnalysis(CConvertEngine*, CManager*, CQuibDic*, CCmntManager** cmntManager) {
  m_pCmntManager = new (std::nothrow) CCmntManager();
  if (cmntManager != nullptr) *cmntManager = m_pCmntManager;
}

CAnalysis::~CAnalysis() { delete m_pCmntManager; }

void CAnalysis::NakaInit() {}

void CAnalysis::AnalysisLearnSetState(short) {}
