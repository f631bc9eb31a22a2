// CManager: the convert key and its reverse. In reading input the key
// converts the reading; on a converted clause it steps to the next
// candidate (or back, for the reverse). When the host keeps decision
// histories and the session asks for them, the key first records what
// waits and asks the host for its decision data (result kind 17); the
// host's request 294 then finishes the command.
//
// The other conversion commands are in cmanager_commands.cpp.
#include "ce/associate_data_mgr.h"
#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/recover.h"
#include "ce/soto/code_warming.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr DWORD kCompletionKinds = 0x700000;  // completion words

}  // namespace

void CManager::EditInitProc() {
  CConvertEngine* ce = m_pConvertEngine;
  SetInpMax();
  // A new composition: its segmentation starts afresh.
  m_emesegNo = 0;
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  m_editState = kEditEmpty;
  if (ce != nullptr) {
    ce->CurRomaLen = 0;
    ce->CurBunsetuNum = 0;
    ce->RecMode = 2;
  }
  m_pendingRoma = 0;
  m_ibufPos = 0;
  m_kakuMojiFlg = 0;
  m_compDisplayLen = 0;
  m_undoCmd = 0;
  m_codeInputFlg = 0;
  if (m_pCmntManager != nullptr) m_pCmntManager->initCmnt(0);
  if (m_pAnalysis != nullptr && m_pAnalysis->m_pRecover != nullptr) m_pAnalysis->m_pRecover->SepRecover();
  m_recoverFlg = 0;
  m_prfCorrectLen = 0;
  // No clause is left to hold an association record, and the last commit
  // can no longer be undone.
  if (m_pAssocBunStore != nullptr) m_pAssocBunStore->Clear();
}

bool CManager::AskDecisionDataFirst() const {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || m_editState != kEditConverted || !ReadingReady() || ce->CurBunsetuNum <= 0) return false;
  return !(ce->pWordInfo[0].TangoNo & kOtherWordKinds) && ce->DecHisCnvSw != 0 &&
         m_kohoCount == 0 && m_decHisReplicaFlg == 0;
}

void CManager::CnvMainPreProc() {
  if (m_sepaInitReq) {
    if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
    m_sepaInitReq = 0;
  }
  if (m_pAnalysis != nullptr) m_pAnalysis->AnalysisLearnDataRead();
  if (AskDecisionDataFirst()) {
    setDecHisApplyMode(kApplyCnvMain);
    m_resultKind = kResultDecisionData;
  } else {
    CnvProc();
  }
  SaveDicPtrCnt();
}

void CManager::TakeDecisionData(void* block1, void* block2) {
  InitDecHisReplica(block1, block2, 1);
  if (!m_decHisReplicaFlg) setDecHisApplyMode(0);
}

void CManager::CnvMainProc(void* block1, void* block2) {
  TakeDecisionData(block1, block2);
  CnvProc();
}

void CManager::CnvProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  WarmCode(WarmPath::kConversion);
  switch (m_editState) {
    case kEditReading:
      HenProc(ce->HenMode);
      break;
    case kEditConverted: {
      const DWORD w = ReadingReady() && ce->CurBunsetuNum > 0 ? ce->pWordInfo[0].TangoNo : 0;
      if ((w & kOtherWordKinds) && !(w & kCompletionKinds)) {
        XhenProc();
      } else {
        NextHenProc();
      }
      break;
    }
    case kEditClauseReading:
    case kEditCandidateList:
      NextHenProc();
      break;
    case kEditKugiri:
      KgHenProc();
      break;
    default:
      XhenProc();
      break;
  }
  if (m_editState == kEditConverted) {
    AssociateConvRequest();
  } else if (m_editState == kEditClauseReading) {
    ClearAssociateCheck();
  }
}

void CManager::HenProc(short mode) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  if (m_editState == kEditReading && m_pBywayCandidateMgr != nullptr) m_pBywayCandidateMgr->Reset();
  if (mode != 2 && ce->PreBunsetuNum == 0 && m_incrementalMode == 1) {
    ce->Knblst = 0;
    ce->Knyest = 0;
    ce->CurBunsetuNum = 0;
    ce->CurMentionLen = 0;
    if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  }
  YomiPut();
  if (mode == 2 && m_yomiCsr < ce->CurKanaLen) {
    Sorenari();
    SysDisp();
    return;
  }
  if (m_bstSiftReq) BstSift(m_yomiCsr);
  if (ce->bDocFeedAddMode) {
    DocFeedLoopStc();
  } else {
    LoopStc(ce->CurBunsetuNum);
  }
  if (ce->CurBunsetuNum == 0) {
    // The analysis made no clause: the reading stays as it was typed.
    SysDisp();
    return;
  }
  if (mode == 2) {
    BstOverChk();
    if (ce->CurBunsetuNum > 0 && ce->pKanaStopTbl[ce->CurBunsetuNum] < ce->CurKanaLen)
      m_bstSiftReq = 1;
  } else {
    const short end = ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[ce->CurBunsetuNum] : 0;
    m_yomiCsr = end;
    ce->CurKanaLen = end;
    const short roma = ce->pRomaAdjust[end];
    if (roma >= 0) ce->CurRomaLen = roma;
  }
  m_editState = ce->CurBunsetuNum > 0 ? kEditConverted : kEditReading;
  m_kakariReq = 1;
  m_kohoCurrent = 0;
  m_kohoCount = 0;
  SysDisp();
}

void CManager::NextHenProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  if (ce->HenMode == 2 && ce->Knblst < ce->CurKanaLen) {
    NokriHen();
  } else {
    NextHen(0, 0);
  }
}

void CManager::NokriHen() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  const short n = ce->CurBunsetuNum;
  LoopStc(n);
  BstOverChk();
  if (n != 0 && ce->CurBunsetuNum > CE_MAX_BUNSETU - 1)
    BlsiftKaku(static_cast<short>(ce->PreBunsetuNum + 1));
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  m_yomiCsr = ce->CurKanaLen;
  SetJy();
  SysDisp();
}

void CManager::BstOverChk() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  const short end = ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[ce->CurBunsetuNum] : 0;
  if (end >= ce->CurKanaLen) return;
  const int room = kNotationBytes - (ce->CurMentionLen + ce->PreMentionLen);
  if (InHychk_w(end, static_cast<short>(ce->CurKanaLen - end), static_cast<unsigned short>(room > 0 ? room : 0)) == 0)
    return;
  ce->Knblst = ce->Knyest = end;
  m_yomiCsr = end;
  ce->CurKanaLen = end;
  const short roma = ce->pRomaAdjust[end];
  if (roma >= 0) ce->CurRomaLen = roma;
  if (ce->HenMode == 2) PreKariSet();
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
}
