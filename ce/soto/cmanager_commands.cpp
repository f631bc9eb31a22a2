// CManager: the conversion commands besides the convert key itself: the
// reverse key, convert-and-show-the-list, the direct list, light
// conversion, re-conversion of the current clause and of a delimited
// reading, commit of one clause or up to the focus, escape and cancel.
//
// The conversion keys that may use decision histories work in two steps:
// when the host keeps them and the session asks, the key only records
// which command waits and answers result kind 17; the host's request 294
// then brings the decision data and runs the command's result handler.
#include <algorithm>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr DWORD kCompletionKinds = 0x700000;

}  // namespace

bool CManager::FocusedHoldsOtherWord() const {
  const CConvertEngine* ce = m_pConvertEngine;
  const DWORD w = ReadingReady() && ce->CurBunsetuNum > 0 ? ce->pWordInfo[0].TangoNo : 0;
  return (w & kOtherWordKinds) && !(w & kCompletionKinds);
}

bool CManager::AskDecisionDataForList() const {
  const CConvertEngine* ce = m_pConvertEngine;
  return ce != nullptr && (m_kohoWndCtl & 0x02) && m_wndRequest != kWndDirect &&
         ce->DecHisCnvSw != 0 && m_kohoCount == 0 && m_decHisReplicaFlg == 0;
}

void CManager::AfterConvertCommand() {
  if (m_editState == kEditConverted) {
    AssociateConvRequest();
  } else if (m_editState == kEditClauseReading) {
    ClearAssociateCheck();
  }
}

// ---- The reverse key ------------------------------------------------------------

void CManager::CnvPrevMainPreProc() {
  if (AskDecisionDataFirst()) {
    setDecHisApplyMode(kApplyCnvPrev);
    m_resultKind = kResultDecisionData;
  } else {
    CnvPrevProc();
    AfterConvertCommand();
  }
  SaveDicPtrCnt();
}

void CManager::CnvPrevMainProc(void* block1, void* block2) {
  TakeDecisionData(block1, block2);
  CnvPrevProc();
  AfterConvertCommand();
}

void CManager::CnvPrevProc() {
  switch (m_editState) {
    case kEditConverted:
      if (FocusedHoldsOtherWord()) {
        XhenProc();
      } else {
        NextHenProc();
        if (m_kohoCount > 1) {
          // The first step backwards shows the last candidate.
          const WORD was = m_kohoCurrent;
          m_kohoCurrent = static_cast<WORD>(m_kohoCount - m_kohoCurrent);
          JikohoDsp();
          if (m_wndRequest != kWndOpen) m_kohoCurrent = was;
        }
      }
      break;
    case kEditClauseReading:
    case kEditCandidateList:
      PrevHen();
      break;
    default:
      CnvProc();
      break;
  }
}

// ---- Convert and show the list, and the direct list ------------------------------

void CManager::CnvZCandMainPreProc() {
  if (m_wndRequest == kWndDirect) {
    SaveDicPtrCnt();
    return;
  }
  if (!(m_kohoWndCtl & 0x02)) {
    CnvProc();
  } else if (AskDecisionDataForList()) {
    setDecHisApplyMode(kApplyCnvZCand);
    m_resultKind = kResultDecisionData;
  } else {
    CnvZCandProc();
    ClearRomanShiftMode();
  }
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce != nullptr && ce->KohoTable != nullptr && ce->KohoCount > 0)
    m_abbrevFirstTangoNo = ce->KohoTable[0].TangoNo;
  SaveDicPtrCnt();
}

void CManager::CnvZCandMainProc(void* block1, void* block2) {
  TakeDecisionData(block1, block2);
  CnvZCandProc();
  ClearRomanShiftMode();
  ResetDrmSearchInfo();
}

void CManager::CnvZCandProc() {
  if (m_wndRequest < kWndNone) m_wndRequest = kWndNone;
  if (m_kohoCount == 0) {
    // The list is made without being shown: in reading input the first
    // press converts, the second builds the list, and the step back keeps
    // the first candidate.
    m_noKohoDsp = 1;
    m_kohoListDirect = 1;
    CnvProc();
    if (m_kohoCount == 0) {
      CnvProc();
      if (m_wndRequest != kWndDirect && m_kohoCount > 0) PrevHen();
    }
    m_noKohoDsp = 0;
    m_kohoListDirect = 0;
  }
  if (m_kohoCount > 0) {
    const bool forced = m_wndRequest == kWndDirect;
    if (!forced) {
      if (m_editState == kEditClauseReading && m_spellDecoration) {
        m_wndRequest = kWndDirect;
      } else if (m_kohoCount < 3) {
        CnvProc();
        SysDisp();
        return;
      }
    }
    if (m_editState == kEditClauseReading) {
      m_kohoCurrent = 0;
      JikohoDsp();
    }
    m_wndRequest = kWndDirect;
    m_editState = kEditCandidateList;
    syscl2();
  }
  SysDisp();
}

void CManager::CandDirectMainPreProc() { CandDirect(); }

void CManager::CandDirectMainProc(void* block1, void* block2) {
  TakeDecisionData(block1, block2);
  CandDirect();
}

void CManager::CandDirect() {
  short k = 0;
  auto current = [this] { return m_kohoCurrent < m_kohoCount ? static_cast<short>(m_kohoCurrent) : short{0}; };
  if (m_editState == kEditCandidateList) {
    if (m_wndRequest != kWndDirect) return;
    k = current();
    KohoSelEsc();
  }
  if (m_kohoCount > 0) {
    k = current();
    KohoSelEsc();
  }
  const short sw1 = m_kohoSw1;
  m_kohoSw1 = 2;
  m_noKohoDsp = 1;
  if (m_editState != kEditCandidateList) {
    if (m_kohoCount == 0) CnvProc();
    if ((m_editState != kEditCandidateList && m_kohoCount == 0) || (m_editState == kEditClauseReading && m_kohoCount == 1)) CnvProc();
  }
  m_noKohoDsp = 0;
  if (m_kohoCount > 0) {
    m_kohoCurrent = static_cast<WORD>(std::min<int>(k, m_kohoCount - 1));
    JikohoDsp();
  }
  m_kohoSw1 = sw1;
}

// ---- Light conversion, re-conversion and the delimited reading -----------------

void CManager::HenProcLight() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->HenMode != 2) return;
  if (m_yomiCsr < ce->CurKanaLen) YomiPut();
  Sorenari();
  SysDisp();
}

void CManager::resetKanaAtohenMode() {
  CConvertEngine* ce = m_pConvertEngine;
  if (m_kanaAtohenMode == 1 && m_kanaAtohenActive == 1 && ce != nullptr && ce->KanaInputMode)
    CnvReadAxK(0);
  m_kanaAtohenActive = 0;
}

void CManager::XhenProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  resetKanaAtohenMode();
  m_henYomiLen = 0;
  m_kohoCount = 0;
  m_kohoPageEnd = 0;
  m_kohoPageTop = 0;
  m_kohoCurrent = 0;
  m_yomiCsr = ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[1] : 0;
  ToKugiriSub(ce->HenMode == 2 && ce->Knblst < ce->CurKanaLen ? static_cast<short>(ce->CurBunsetuNum + 1)
                                                              : short{1});
  m_editState = kEditKugiri;
  m_gakuTblKeep = 1;
  const int clause = ce->PreBunsetuNum;
  if (ce->bunGakuTbl != nullptr && clause < CE_MAX_BUNSETU) {
    ce->bunGakuTbl[clause] = 0;
    ce->bunGakuTblDic[clause] = static_cast<unsigned char>(ce->SysDicFileNo);
    ce->Yl1stKohoTbl[clause] = 0;
    ce->PastYlmaxDicKohoTbl[clause] = 0;
    ce->PastYlmaxAllKohoTbl[clause] = 0;
  }
  KgHenProc();
}

void CManager::ReHenProc() {
  if (m_editState != kEditKugiri) YomiPut();
  XhenProc();
  AfterConvertCommand();
}

void CManager::KgHenProc() {
  KgHenProcSub();
  SysDisp();
}

void CManager::KgHenProcSub() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  // 1. A lone n before the cursor, typed as a letter, is the kana n.
  if (ce->KanaInputMode != 1 && m_yomiCsr > 0 && m_yomiCsr <= ce->CurKanaLen) {
    unsigned char& b = ce->pKanaString[m_yomiCsr - 1];
    const BYTE a = ce->pKanaAttribute[m_yomiCsr - 1];
    if ((b == 'n' || b == 'N') && !(a & 0x20) && (a & 0x14) != 0x14) b = 0xDD;
  }
  // 2. The clauses behind the delimited reading stay as they are, with the
  // candidates chosen for them: the analysis covers the delimited reading
  // only, and each clause it makes goes in front of them (their boundaries
  // move back by its reading). Without such clauses the whole reading is
  // converted, so that no typed reading is cut off.
  const short hyoki = ce->CurMentionLen, count = ce->CurBunsetuNum;
  BstSift(0);
  ce->CurMentionLen = hyoki;
  ce->CurBunsetuNum = count;
  m_stcHyokiLen = 0;
  m_stcBunsetuCnt = 0;
  ce->SepaYomiEnd = m_yomiCsr;
  if (count > 0 && m_henYomiLen > 0 && m_henYomiLen < ce->CurKanaLen) {
    ce->CurKanaLen = m_henYomiLen;
    const short roma = ce->pRomaAdjust[m_henYomiLen];
    if (roma >= 0) ce->CurRomaLen = roma;
  } else {
    ce->CurBunsetuNum = 0;
    ce->CurMentionLen = 0;
  }
  // 3.
  if (ce->HenMode == 2) {
    ce->PreKakuFlg = 0;
    ce->PreKariFlg = 0;
  }
  // 4.
  SepamainCall(3, 0);
  LoopStc(ce->CurBunsetuNum);
  // 5.
  m_stcHyokiLen = 0;
  m_stcBunsetuCnt = 0;
  m_henYomiLen = 0;
  const short end = ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[ce->CurBunsetuNum] : 0;
  ce->Knblst = ce->Knyest = end;
  m_yomiCsr = end;
  ce->CurKanaLen = std::max(end, short{0});
  const short roma = ce->pRomaAdjust[end];
  if (roma >= 0) ce->CurRomaLen = roma;
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  m_editState = kEditConverted;
}

// ---- Commit ---------------------------------------------------------------------

void CManager::KakuOneProc() {
  if (m_editState == kEditReading || m_editState == kEditKugiri) {
    KakuteiOne();
  } else {
    DecisionOneProc();
  }
}

void CManager::KakuBubunF() {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  KakuteiBun(static_cast<short>(ce->PreBunsetuNum + 1));
}

// ---- Escape and cancel ------------------------------------------------------------

void CManager::RecordCancel() {
  SubstLearn_SetCancelConvertString();
  CorrectHistory_SetCancelConvertString();
}

void CManager::EscProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  // 1. A reconversion the host started gives the application its text back.
  if (m_reCnvFlg) {
    if (m_pCmntManager != nullptr) m_pCmntManager->initCmnt(0);
    CnvFake(m_reconvYomiLen, m_reconvYomi, m_reconvHyokiLen, m_reconvHyoki, 0, nullptr, nullptr);
    CompRound1Bunsetu(0, 0);
    ZenkakuteiProc();
    SysDisp();
    m_historyBits = 0;
    return;
  }
  if (m_editState != kEditReading) RecordCancel();
  // 3.
  if (m_canclKugiriSw == 1 && m_editState == kEditReading) {
    if (ce->PreKanaLen != 0) {
      m_canclKugiriFlg = 0;
      CnvCanclAllProc();
      return;
    }
    if (m_canclKugiriFlg && m_yomiCsr != ce->CurKanaLen) {
      m_canclKugiriFlg = 0;
      CurTailProc();
      return;
    }
  }
  // 4. The whole composition is discarded.
  VlInit();
  m_editState = kEditEmpty;
  SysDisp();
}

void CManager::CnvCanclProc() {
  RecordCancel();
  resetKanaAtohenMode();
  if (m_canclKugiriSw == 1) {
    KugiPreProc();
    m_editState = kEditKugiri;
    KugiDispProc();
    m_canclKugiriFlg = 1;
  }
  ToJyflg1_2(0, 0);
}

void CManager::CnvCanclAllProc() {
  resetKanaAtohenMode();
  RecordCancel();
  ToJyflg1_2(1, 0);
}

void CManager::RevertFlushProc() {
  if (m_editState == kEditReading) {
    EscProc();
  } else {
    CnvCanclProc();
  }
}

int CManager::JidoBsState() {
  const CConvertEngine* ce = m_pConvertEngine;
  if (m_editState == kEditKugiri) return 1;
  if (ce == nullptr) return 0;
  if ((m_pendingRoma > 0 && m_ibufPos != 0) || m_yomiCsr == 0 || m_yomiCsr != ce->Knblst) return 0;
  return 1;
}

// ---- Radical input ----------------------------------------------------------------

void CManager::BusyuProc() {
  YomiPut();
  m_codeInputFlg = 1;
  m_codeInputFlg = busyu();
}
