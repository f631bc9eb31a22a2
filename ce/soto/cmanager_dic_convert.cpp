// CManager: conversion with a chosen dictionary set (function numbers 17 to
// 26 for sets 0 to 9). The chosen set stays active while the following
// commands carry the mark (DicPtrCnt); a set holding a person-name
// dictionary converts in the person-name mode, and a set holding an
// address dictionary converts the whole reading as one delimited part.
#include <cstring>
#include <memory>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/soto/cmanager.h"
#include "common/dic_request.h"

namespace {

constexpr short kFirstDicFunction = 17;
constexpr WCHAR kPersonName[] = {0x4EBA, 0x540D, 0};  // 人名
constexpr WCHAR kAddress[] = {0x4F4F, 0x6240, 0};     // 住所

bool Contains(const WCHAR* title, const WCHAR* word) {
  if (title[0] == 0) return false;
  const size_t n = std::char_traits<char16_t>::length(reinterpret_cast<const char16_t*>(word));
  if (n == 0) return true;
  for (const WCHAR* p = title; *p != 0; ++p) {
    if (std::memcmp(p, word, n * sizeof(WCHAR)) == 0) return true;
  }
  return false;
}

}  // namespace

int CManager::IsSettingDicName(short setNo, const WCHAR* word) {
  auto paths = std::make_unique<char[]>(kDicSetFileCount * kDicPathBufferSize + kDicPathBufferSize);
  tagDICFILESET names = {};
  names.dwDicSetNo = static_cast<DWORD>(setNo);
  names.pszUserDic = paths.get() + kDicSetFileCount * kDicPathBufferSize;
  for (int i = 0; i < kDicSetFileCount; ++i) names.apszDic[i] = paths.get() + i * kDicPathBufferSize;
  tagCMNPAC record = {};
  record.pDicFileSet = &names;
  if (!CallDic(DICCMN_GET_DIC_NAME, &record)) return 0;
  for (int i = 0; i < kDicSetFileCount; ++i) {
    if (names.apszDic[i][0] == 0) continue;
    WCHAR title[kDicTitleUnits + 1] = {};
    tagCMNPAC r = {};
    r.pszDicPath = names.apszDic[i];
    r.pData1 = title;
    if (!CallDic(DICCMN_GET_FILE_TITLE, &r)) return 0;
    title[kDicTitleUnits] = 0;
    if (Contains(title, word)) return 1;
  }
  return 0;
}

int CManager::SetDicSetDicNameFlg() {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return 1;
  if (ce->ActDicFileNo == 1 && IsSettingDicName(1, kPersonName)) m_dicNameFlg = 1;
  if (ce->ActDicFileNo == 2 && IsSettingDicName(2, kAddress)) m_dicAddrFlg = 1;
  return 1;
}

void CManager::MakeDicSetActive(short n) {
  CConvertEngine* ce = m_pConvertEngine;
  DicFileClose();
  ce->ActDicFileNo = setActiveDicNo(n);
  SetDicSetDicNameFlg();
}

void CManager::CnvDicMainPreProc() {
  const short n = static_cast<short>(m_fno - kFirstDicFunction);
  if (AskDecisionDataFirst()) {
    m_dicSetWaiting = n;
    setDecHisApplyMode(kApplyCnvDic);
    m_resultKind = kResultDecisionData;
  } else {
    CnvDicProc(n);
  }
  SaveDicPtrCnt();
}

void CManager::CnvDicMainProc(void* block1, void* block2) {
  TakeDecisionData(block1, block2);
  CnvDicProc(m_dicSetWaiting);
}

void CManager::CnvDicProc(short n) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  // 1. A completion word shown by a replica goes back to the reading first.
  if (m_decHisReplicaFlg && (m_editState == kEditConverted || m_editState == kEditClauseReading || m_editState == kEditCandidateList) &&
      ce->CurBunsetuNum > 0 && (ce->pWordInfo[0].TangoNo & kCompletionWord)) {
    if (ce->pKanaStopTbl[1] == 1 && ce->pKanaString[0] == ' ') return;
    m_noKohoDsp = 1;
    ToJyflg1_2(0, 0);
    m_noKohoDsp = 0;
    if (ce->DecHisCnvSw) {
      setDecHisApplyMode(kApplyCnvDic);
    } else {
      DeInitDecHisReplica();
      m_decHisReplicaFlg = 0;
    }
  }
  // 2-3.
  resetKanaAtohenMode();
  m_dicPtrCnt = 1;
  if (n < 0 || n >= getDicNoMax()) return;
  // 4.
  if (n != ce->ActDicFileNo) {
    if (ce->PreKakuFlg == 1) ce->PreKakuFlg = 2;
    if (ce->PreKariFlg == 1) ce->PreKariFlg = 2;
  }
  if (m_editState == kEditReading) {
    // 5. The reading is converted afresh with set n.
    MakeDicSetActive(n);
    if (m_pAnalysis != nullptr) m_pAnalysis->AnalysisLearnDataRead();
    BstSift(0);
    YomiPut();
    if (n == 2 && m_dicAddrFlg) {
      m_yomiCsr = m_henYomiLen = ce->CurKanaLen;
      m_editState = kEditKugiri;
      KgHenProc();
    } else {
      CnvProc();
    }
  } else if (m_editState == kEditKugiri) {
    // 6. The delimited reading with the normal set, then the current clause
    // again with set n.
    if (n == ce->ActDicFileNo) {
      CnvProc();
      return;
    }
    DicFileClose();
    ce->ActDicFileNo = setActiveDicNo(ce->SysDicFileNo);
    KgHenProcSub();
    MakeDicSetActive(n);
    ReHenProc();
  } else {
    // 7.
    if (n == ce->ActDicFileNo) {
      CnvProc();
      return;
    }
    if (ce->HenMode == 2 && ce->Knblst < ce->CurKanaLen) NokriHen();
    MakeDicSetActive(n);
    ReHenProc();
  }
}
