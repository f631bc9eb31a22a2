// CAnalysis: construction, the work memory and the error events of
// dictionary requests.
#include "ce/naka/analysis.h"

#include <new>

#include "ce/bunsetu_mng.h"
#include "ce/convert_engine.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/kyo_buf.h"
#include "ce/naka/kyo_tbl.h"
#include "ce/naka/recover.h"
#include "ce/naka/sep_addr.h"
#include "ce/naka/session_link.h"
#include "ce/naka/siji.h"

namespace {

// Capacity of the current word's dictionary data at construction.
constexpr short kWordDataInit = 64;

}  // namespace

CAnalysis::CAnalysis(CConvertEngine* engine, CManager* manager, CQuibDic* dic,
                     CCmntManager** cmntManager)
    : m_pEngine(engine), m_pManager(manager), m_pDic(dic) {
  m_pCmntMng = new (std::nothrow) CCmntManager(engine, this, dic);
  if (cmntManager != nullptr) *cmntManager = m_pCmntMng;
  m_pAgnCat = new (std::nothrow) CAgnCat(engine, this);
  // The resolver reads and changes clauses through the re-analyser's view
  // (it registers itself there).
  m_pSiji = new (std::nothrow) CSiji(engine, this, m_pAgnCat);
  m_pCatMng1 = new (std::nothrow) CCatMng(engine, this);
  m_pCatMng2 = new (std::nothrow) CCatMng(engine, this);
  m_ExcGak.InitExcGak(engine, dic, &m_Except);
  m_pBunmyaku = new (std::nothrow) CBunmyaku(engine, this);
  m_pRecover = new (std::nothrow) CRecover(engine, this);
  m_pAddrMgr = new (std::nothrow) CAddrMgr(engine, CAddrDerive::ENFORCE_SETTING);
  m_WordData.AllocateBuf(kWordDataInit);
  // The engine's clause views: the composition, the commit, the sentence.
  if (engine != nullptr) {
    for (int k = 0; k < CConvertEngine::kClauseMngCount; ++k)
      engine->ClauseMng[k] = new (std::nothrow) BunsetuMng(engine, static_cast<BunsetuMng::BNST_KIND>(k));
  }
  // No row answers and no candidate rows yet.
  for (SHORT& row : m_nAnsRow) row = -1;
  for (auto& list : m_byKohoRow) {
    for (BYTE& row : list) row = kNoRow;
  }
  for (SHORT& best : m_nRouteBest) best = -1;
  m_nFuzoCur = -1;
  for (int i = 0; i < 4; ++i) m_nPostalOrder[i] = i;
  AnalysisLearnDataRead();
}

CAnalysis::~CAnalysis() {
  delete m_pCmntMng;
  delete m_pSiji;
  delete m_pCatMng1;
  delete m_pCatMng2;
  delete m_pAgnCat;
  NakaDeleteMemory();
  delete m_pBunmyaku;
  delete m_pRecover;
  delete[] m_pLearnBlock;
  delete m_pAddrMgr;
  delete[] m_pKigouExData;
  delete[] m_pHenkanBuf;
  if (m_pEngine != nullptr) {
    for (BunsetuMng*& mng : m_pEngine->ClauseMng) {
      delete mng;
      mng = nullptr;
    }
  }
}

void CAnalysis::NakaInit() {
  m_nSepFirst = 0;
  m_nDicChk = 0;
  InitFuzoOut();
  InitKakkoHenkanData();
  m_bKouseiRep = 0;
  for (LONG& kind : m_nKouseiRepKind) kind = 0;
  // Postal learning the constructor read from the learning block stays:
  // the block is not read again until the dictionaries are closed.
  if (m_nLearnState != 1) {
    for (int i = 0; i < 4; ++i) m_nPostalOrder[i] = i;
    for (SHORT& f : m_nPostalFreq) f = 0;
  }
  for (int i = 0; i < kRouteSlots - 1; ++i) m_nRouteSlot[i] = static_cast<SHORT>(i);
  // The work memory is made at a segmentation start; nothing to reset here.
}

// ---- Work memory ------------------------------------------------------------

int CAnalysis::NakaNewMemory() {
  if (m_pKhTbl == nullptr) {
    m_pKhTbl = new (std::nothrow) KHTBL[kKhTblRows]();
    if (m_pKhTbl == nullptr) {
      if (m_pCatWork != nullptr) NakaDeleteMemory();
      return 0;
    }
  }
  if (m_pCatWork != nullptr) return 1;
  m_pKyoTbl = new (std::nothrow) KYO_BUF[kKyoBufCount]();
  m_pKyoBuf = new (std::nothrow) KYO_TBL[kKyoBufRows]();
  m_pKyoWork = new (std::nothrow) KYO_TBL[kKyoWorkRows]();
  m_pCatBufL = new (std::nothrow) BYTE[kCatBufLSize]();
  m_pCatBufS = new (std::nothrow) BYTE[kCatBufSSize]();
  if (m_pKyoTbl == nullptr || m_pKyoBuf == nullptr || m_pKyoWork == nullptr ||
      m_pCatBufL == nullptr || m_pCatBufS == nullptr) {
    // Without its buffers the co-occurrence selection stays off; the
    // candidate rows are all that segmentation needs.
    m_pCatWork = m_pKyoTbl;
    FreeCatBuffers();
    return 1;
  }
  m_pCatWork = m_pKyoTbl;
  return 1;
}

int CAnalysis::NakaDeleteMemory() {
  delete[] m_pKhTbl;
  m_pKhTbl = nullptr;
  if (m_pCatWork != nullptr) FreeCatBuffers();
  return 1;
}

void CAnalysis::FreeCatBuffers() {
  delete[] m_pKyoTbl;
  delete[] m_pKyoBuf;
  delete[] m_pKyoWork;
  delete[] m_pCatBufL;
  delete[] m_pCatBufS;
  m_pKyoTbl = nullptr;
  m_pKyoBuf = nullptr;
  m_pKyoWork = nullptr;
  m_pCatBufL = nullptr;
  m_pCatBufS = nullptr;
  m_pCatWork = nullptr;
}

// ---- Error events -----------------------------------------------------------

short CAnalysis::SepErrEvent(DWORD error, int flag) {
  switch (error) {
    case 0:
    case 6:
    case 7:
      return 2;
    case 1:
    case 5:
    case 8:
      return flag != 0 ? 3 : 0;
    case 2:
      return 10;
    case 3:
      return 1;
    case 16:
    case 17:
      return 4;
    case 19:
    case 20:
    case 21:
      return 17;
    case 24:
      return 19;
    case 25:
      return 11;
    default:
      return 0;
  }
}

int CAnalysis::NakaMsg(int flag) {
  if (m_pManager == nullptr) return 0;
  return SessionPostSepErrMesEvent(m_pManager, SepErrEvent(GetDicLastError(), flag));
}

int CAnalysis::NakaGakMsg() {
  if (m_pManager == nullptr) return 0;
  const DWORD error = GetDicLastError();
  const short event = error == 2 ? 10 : error == 25 ? 11 : 0;
  return SessionCallSepErrMesEvent(m_pManager, event);
}
