// CManager: construction, Init in its fixed order, the analyser, and the
// destructor.
#include "ce/soto/cmanager.h"

#include <cstring>
#include <new>

#include "ce/abbrev_delete_word.h"
#include "ce/associate_data_mgr.h"
#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/correct_history.h"
#include "ce/koho_group_list.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/roma_kana.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/correct_by_history.h"
#include "ce/soto/kse_if.h"
#include "ce/soto/subst_learn.h"
#include "ce/spell_check_if.h"
#include "platform/core/quib_dar.h"
#include "platform/core/quib_dic.h"
#include "reference/drm_if.h"
#include "reference/history_manager.h"

namespace {

char* CopyPath(const char* path) {
  if (path == nullptr) return nullptr;
  size_t n = std::strlen(path) + 1;
  char* copy = new (std::nothrow) char[n];
  if (copy != nullptr) std::memcpy(copy, path, n);
  return copy;
}

template <typename T>
void Release(T*& p) {
  delete p;
  p = nullptr;
}

template <typename T>
void ReleaseArray(T*& p) {
  delete[] p;
  p = nullptr;
}

}  // namespace

CManager::CManager(const char* path, NSIO_MNG* io, NSIO_FLAG flag) {
  // Every function number starts enabled; the host disables numbers by
  // request.
  std::memset(m_fkValid, 0xFF, sizeof m_fkValid);
  CreateSyncObjects();
  m_pPath = CopyPath(path);
  m_pMng = io;
  m_Flag = flag;
}

CManager::~CManager() {
  // The worker threads go first: they use the members below, and the
  // analysis thread waits on the events and the mutex until it has ended.
  CheckDeleteThread();
  DeleteSyncObjects();
  stopDrmDataThread();
  deleteDrmSyncObjects();
  checkDrmDeleteThread();
  m_dwSignature = 0;

  DeInitDecHisReplica();
  Release(m_pAutoAbbrev);
  Release(m_pAbbrevDeleteWord);
  ClearKohoSortOrg();

  Release(m_pQuibDar);
  Release(m_pQuibDic);
  Release(m_pAnalysis);
  m_pCmntManager = nullptr;  // the analyser's
  Release(m_pConvertEngine);
  Release(m_pRomaKana);

  if (m_pSpellCheckIF != nullptr) m_pSpellCheckIF->Term();
  Release(m_pSpellCheckIF);
  deinitDsyEngine();

  for (HTBL2*& table : m_pSaveComposition) ReleaseArray(table);
  Release(m_pAssociateDataMgr);
  Release(m_pAssocBunStore);
  Release(m_pBywayCandidateMgr);
  Release(m_pKohoGroupList);

  deinitExplainData();
  m_prfCorrectFlg = 0;
  FreeCorrectStrBuf();
  ReleaseArray(m_pBusyuData);
  Release(m_pCorrectByHistory);
  Release(m_pSubstLearn);
  setAutoAlphaInputList(nullptr);

  if (m_pMapData != nullptr) CloseMapMem();

  ReleaseArray(m_pDrmSearchBuf);
  if (m_pKseIF != nullptr) m_pKseIF->Term();
  Release(m_pKseIF);
  Release(m_pDrmIF);

  initializeAutoDecisionData();
  ReleaseArray(m_pDirectCommitText);
  ReleaseArray(m_pCandCmdText);
  Release(m_pDrmHistory);
  ReleaseArray(m_pPath);
}

int CManager::Init(QUIBOPENPARM* parm) {
  if (parm == nullptr) return 0;
  if (!OpenMapMem(parm->pName, parm->pSuffix, static_cast<int>(parm->dwSharedMap))) return 0;

  // The converter starts from the rule area of the block; an area without
  // rules asks for the built-in rules and starts again.
  m_pRomaKana = new (std::nothrow) CRomaKanaAbbrevA();
  if (m_pRomaKana == nullptr) return 0;
  m_pRomaKana->Init(&m_pMapData->RomaKana);
  if (m_pRomaKana->GetNumber() == 0) {
    m_pMapData->RomaKana.dwFlags |= kRKFlagFillDefault;
    m_pRomaKana->EraseAll();
    m_pRomaKana->Init(&m_pMapData->RomaKana);
  }

  m_pQuibDic = new (std::nothrow) CQuibDic(m_pMng, m_Flag);
  if (m_pQuibDic == nullptr) {
    Release(m_pRomaKana);
    return 0;
  }
  m_pConvertEngine = new (std::nothrow) CConvertEngine(this);
  if (m_pConvertEngine == nullptr) {
    Release(m_pQuibDic);
    Release(m_pRomaKana);
    return 0;
  }
  m_pConvertEngine->SetVarAzCommonData(parm->pCommonData);
  m_desktopHistories = QuibOpGiven(parm->pCommonData) ? 1 : 0;
  std::memcpy(&m_pMapData->CommonData, m_pConvertEngine->GetVarAzCommonData(),
              sizeof m_pMapData->CommonData);
  m_pAnalysis = nullptr;

  // The names are outside strings handed to the engine as they are; -1
  // stands for "none" and goes as null.
  unsigned short* name = reinterpret_cast<unsigned short*>(PointerOrNull(parm->pName));
  unsigned short* name2 = reinterpret_cast<unsigned short*>(PointerOrNull(parm->pName2));
  unsigned char* suffix = reinterpret_cast<unsigned char*>(parm->pSuffix);
  // A dictionary engine that cannot be reached fails every later request on
  // its own; the session still opens.
  DicInit(name, name2, suffix);
  SotoAllDataInit();

  // The prediction-dictionary module lies outside the system and is
  // optional: without it the session runs with no handle, and every call
  // to the module is skipped.
  m_pQuibDar = new (std::nothrow) CQuibDar(m_pMng, m_Flag);
  if (m_pQuibDar != nullptr && !DarInit(name, name2, suffix)) Release(m_pQuibDar);

  m_pAssociateDataMgr = new (std::nothrow) CAssociateDataMgr();
  m_pAssocBunStore = new (std::nothrow) CAssociateDataMgr();

  OpenDicFileSet(parm);
  SyncCatSwitches();
  SyncRepLearnSwitch();
  OpenFlagSet(parm);
  OpenAdjust();
  OpenHardAdjust(parm->wKeyboardType);
  OpenAbbrevDataSet(parm);
  OpenSynDataSet(parm);

  if (QuibOpGiven(parm->pSpellCheck)) InitSpellCheckIF(parm->pSpellCheck);
  if (QuibOpGiven(parm->pKseData)) InitKseIF(parm->pKseData[0], parm->pKseData[1]);
  if (QuibOpGiven(parm->pDrmData)) InitDrmIF(parm->pDrmData);
  if (QuibOpGiven(parm->pNaviData)) {
    std::memcpy(m_pMapData->NaviData, parm->pNaviData, sizeof m_pMapData->NaviData);
  }

  m_pBywayCandidateMgr = new (std::nothrow) CBywayCandidateMgr();
  m_pKohoGroupList = new (std::nothrow) CKohoGroupList();
  if (QuibOpGiven(parm->pFuncDisable)) {
    std::memcpy(m_funcDisable, parm->pFuncDisable, sizeof m_funcDisable);
  }

  // The correction history given (the desktop's) is taken when it is a
  // valid ring; anything else leaves an empty one.
  CCorrectHistory ring;
  BYTE* area = m_pMapData->CorrectHistory;
  int valid = 0;
  if (QuibOpGiven(parm->pCorrectHistory)) {
    std::memcpy(area, parm->pCorrectHistory, SESSION_CORRECT_SIZE);
    valid = ring.SetData(area, SESSION_CORRECT_SIZE);
  }
  m_pMapData->dwCorrectValid = valid ? 1 : ring.Initialize(area, SESSION_CORRECT_SIZE);

  m_pCorrectByHistory = new (std::nothrow) CCorrectByHistory();
  m_dwSignature = kSignature;
  m_pDrmHistory = new (std::nothrow) CHistoryManager(kDrmHistoryCount);
  return 1;
}

int CManager::InitCAnalysis(CConvertEngine* engine, CManager* manager, CQuibDic* dic,
                            CCmntManager** cmntManager) {
  if (m_pAnalysis != nullptr) return 1;
  m_pAnalysis = new (std::nothrow) CAnalysis(engine, manager, dic, cmntManager);
  if (m_pAnalysis == nullptr || m_pCmntManager == nullptr) {
    // The session can no longer convert: it refuses every request from now
    // on, and only closing it is left.
    m_dwSignature = 0;
    m_bAnalysisFailed = 1;
    return 0;
  }
  m_pCmntManager->initCmnt(0);
  m_pAnalysis->NakaInit();
  m_dwSignature = kSignature;
  return 1;
}
