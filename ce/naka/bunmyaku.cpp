// CBunmyaku: the object, its work areas, the copy of the engine's state
// and the pass driver.
#include "ce/naka/bunmyaku.h"

#include <cstring>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/rep_data_ex.h"
#include "ce/naka/rep_learn.h"
#include "ce/naka/session_link.h"

namespace {

constexpr int kSpdIndexCount = 12;
// One entry for each reading byte from 0xB1 (ｱ) to 0xDC (ﾜ): byte b uses entry b - 0xB1, so ﾜ
// lands on 43, the last one.
constexpr int kSpdIndexLen = 44;
constexpr int kAuxChkCount = 11;
constexpr int kFmlChkCount = 13;

// Takes the pointer by reference and nulls it, so a repeated call does nothing and BunInitPointer
// can tell by the null what it has to make again.
template <typename T>
void Free(T*& p) {
  delete p;
  p = nullptr;
}

template <typename T>
void FreeArray(T*& p) {
  delete[] p;
  p = nullptr;
}

}  // namespace

// Allocates no work area; BunInitPointer does that on the first pass.
CBunmyaku::CBunmyaku(CConvertEngine* engine, CAnalysis* analysis)
    : m_pEngine(engine), m_pAnalysis(analysis) {
  BunSetConvEngInfo();
  m_bCwaHeld = CContextualWordAdjuster::initializeCwa();
}

CBunmyaku::~CBunmyaku() {
  BunDeleteMemory();
  // The reference is given back only if the constructor got one, which keeps the two calls paired.
  if (m_bCwaHeld) CContextualWordAdjuster::finalizeCwa();
}

// Each area is made only while its pointer is null, so a call after a failure or after
// BunDeleteLearnMemory fills just the gaps.
int CBunmyaku::BunInitPointer() {
  if (m_bPointerReady == 1) return 1;
  for (BUN_PAR_INFO*& rec : m_apParInfo) {
    if (rec == nullptr) rec = new (std::nothrow) BUN_PAR_INFO();
    if (rec == nullptr) return 0;
  }
  if (m_pBunLearn == nullptr) m_pBunLearn = new (std::nothrow) BUN_LEARN_DATA();
  if (m_pBunLearn == nullptr) return 0;
  if (m_pRepLearn == nullptr) m_pRepLearn = new (std::nothrow) CRepLearn();
  if (m_pRepLearn == nullptr) return 0;
  if (m_pBunyaData == nullptr) m_pBunyaData = new (std::nothrow) BUN_BUNYA_DATA();
  if (m_pBunyaData == nullptr) return 0;
  if (m_pfnAuxChk == nullptr) {
    m_pfnAuxChk = new (std::nothrow) RepChkFunc[kAuxChkCount]();
    if (m_pfnAuxChk == nullptr) return 0;
    // The setter runs only for a newly made table, whose entries are all null until then.
    RepAuxSetFunc();
  }
  if (m_pFmlChk == nullptr) {
    m_pFmlChk = new (std::nothrow) RepChkFunc[kFmlChkCount]();
    if (m_pFmlChk == nullptr) return 0;
    RepFmlSetFunc();
  }
  if (m_pKugirimaeInfo == nullptr) m_pKugirimaeInfo = new (std::nothrow) KUGIRIMAE_INFO();
  if (m_pKugirimaeInfo == nullptr) return 0;
  for (short*& index : m_apnSpdIndex) {
    if (index == nullptr) index = new (std::nothrow) short[kSpdIndexLen]();
    if (index == nullptr) return 0;
  }
  // Set last, because a ready flag over a half-made set would let the passes use null areas.
  m_bPointerReady = 1;
  m_bLearnSw = 1;
  m_nRepState = 1;
  return 1;
}

// Clears the ready flag although the other areas stay, which forces the next BunInitPointer to go
// through its null tests and remake these two.
void CBunmyaku::BunDeleteLearnMemory() {
  Free(m_pBunLearn);
  Free(m_pBunyaData);
  m_bPointerReady = 0;
  m_bLearnSw = 0;
  m_nRepState = 0;
}

void CBunmyaku::BunDeleteMemory() {
  BunDeleteLearnMemory();
  for (BUN_PAR_INFO*& rec : m_apParInfo) {
    // The record owns its candidate tables through raw pointers and has no destructor, so they
    // must go before the record does.
    if (rec != nullptr) BunFreeJikoho(rec);
    Free(rec);
  }
  Free(m_pBunsetuBack);
  Free(m_pBunsetuBack2);
  Free(m_pLearnBack);
  Free(m_pKugirimaeInfo);
  FreeArray(m_pfnAuxChk);
  FreeArray(m_pFmlChk);
  for (short*& index : m_apnSpdIndex) FreeArray(index);
  // The indexes are gone: a later set-up builds them again.
  m_bSpdIndexReady = 0;
  Free(m_pRepData);
  Free(m_pRepLearn);
}

void CBunmyaku::BunSetConvEngInfo() {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr) return;
  // This points at the engine's live count, whereas m_nProcParNum is a copy that can go stale.
  m_pnParNum = &ce->CurBunsetuNum;
  m_nProcParNum = ce->CurBunsetuNum;
  if (m_nMgrState == kEditKugiri && ce->Manager != nullptr)
    m_nProcParNum = SessionRecordedClauseCount(ce->Manager);
  m_nTopPar = ce->PreBunsetuNum;
  const bool confirmed = ce->PreKakuFlg != 0 && ce->KAI_WordInfo != nullptr;
  m_nConfParNum = confirmed && ce->KaiBunsetuCnt > 0 ? ce->KaiBunsetuCnt : 0;
  // The stops count from the focused clause, whose reading and notation
  // start where the engine's working pointers stand.
  m_pucYomi = ce->KanaString;
  // If the working pointer stands 6 bytes into the buffer, the base is 6 and a stop of 4 means
  // buffer offset 10.
  m_nYomiBase = ce->KanaString != nullptr && ce->pKanaString != nullptr
                    ? static_cast<short>(ce->pKanaString - ce->KanaString)
                    : 0;
  m_pnYomiStop = ce->KanaStopTbl;
  m_pnHyokiLen = &ce->CurMentionLen;
  m_pucHyoki = ce->MentionString;
  m_nHyokiBase = ce->MentionString != nullptr && ce->pMentionString != nullptr
                     ? static_cast<short>(ce->pMentionString - ce->MentionString)
                     : 0;
  m_pnHyokiStop = ce->MentionStopTbl;
  m_WordInfo = ce->WordInfo;
  m_pucCatState = ce->CatStatetbl;
  m_pucConfYomi = ce->KAI_KanaString;
  m_pnConfYomiStop = ce->KAI_KanaStopTbl;
  m_pucConfHyoki = ce->KAI_MentionString;
  m_pnConfHyokiStop = ce->KAI_MentionStopTbl;
  m_ConfWordInfo = ce->KAI_WordInfo;
}

int CBunmyaku::BunPassOff(WORD kind) const {
  return m_pEngine != nullptr && (m_pEngine->m_wBunPassOff & kind) != 0 ? 1 : 0;
}

// The code for a skipped pass, 2, shares no bit with kResFits or kResExchanged, so BunmyakuMain
// moves on to its next pass.
short CBunmyaku::BunRunPass(WORD kind, short (CBunmyaku::*pass)()) {
  return BunPassOff(kind) ? static_cast<short>(kResNotApplicable) : (this->*pass)();
}

void CBunmyaku::SepBunyaCall() {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || (ce->HenMode != 0 && ce->HenMode != 2)) return;
  if (!BunInitPointer()) return;
  BunSetConvEngInfo();
  if (m_pRepData == nullptr) {
    m_pRepData = new (std::nothrow) CRepDataEx(ce, m_pAnalysis, this);
    if (m_pRepData == nullptr) return;
    // A reader without a block is dropped, so that the next pass tries
    // anew.
    if (m_pRepData->m_bReady != 1) Free(m_pRepData);
  }
  if (!BunPassOff(kPassKugiri)) RepKgrChkOperationMain();
  // The indexes must exist before the division and replacement steps scan the built-in tables
  // through them.
  RepCommonInitSpdData();
  if (!BunPassOff(kPassDivide)) RepDivideMain();
  BunmyakuReplaceMain();
  if (m_pAnalysis != nullptr)
    std::memset(m_pAnalysis->m_byWordInfo, 0, sizeof m_pAnalysis->m_byWordInfo);
}

// Sweeps the clauses twice: synchronised words first over the whole conversion, then the
// replacement and context passes. Answers the code of the last pass run, or 0 when no clause
// qualified.
short CBunmyaku::BunmyakuReplaceMain() {
  if (m_bPointerReady == 0 || m_pEngine == nullptr) return 0;
  if (BunPassOff(kPassDriver)) return kResNotApplicable;
  m_nCurPar = m_nTopPar;
  m_nPassKind = kPassDriver;
  // Divisions and joins change the counts: they are read on every turn.
  for (short p = m_nTopPar; p < m_pEngine->PreBunsetuNum + m_nProcParNum; ++p) {
    m_nCurPar = p;
    if (BunSetParInfo(m_apParInfo[0], p)) SynchroLearnMain();
  }
  short last = 0;
  // With 2 leading clauses and a count of 3 this visits positions 2, 3 and 4; should a division
  // raise the count to 4, position 5 follows. The counter is a member because the passes work on
  // the clause it names.
  for (m_nCurPar = m_nTopPar; m_nCurPar < m_pEngine->PreBunsetuNum + m_nProcParNum; ++m_nCurPar) {
    if (!BunShiftParInfo()) continue;
    const WORD ready = 0x0001 | 0x0002;  // no protected character, no digit in the stem
    // Both bits are required: flags of 0x0001 alone mean a digit in the stem, and the clause is
    // passed over.
    if ((m_apParInfo[0]->wParFlags & ready) != ready) continue;
    const short r = ReplaceMain();
    if (m_nCurPar == m_nTopPar + 1) RepKpsPopAuxFmlLearn();
    last = BunmyakuMain();
    last = BunRunPass(kPassEnum, &CBunmyaku::EnumMain);
    last = BunRunPass(kPassYogen, &CBunmyaku::YogenBunmyakuMain);
    // A clause that ReplaceMain found not replaceable is spared the part-of-speech replacement
    // too.
    if (r != kResNotApplicable) last = BunRunPass(kPassHinsi, &CBunmyaku::RepHinsiMain);
  }
  for (int i = 0; i < 5; ++i) {
    if (m_apParInfo[i] != nullptr) BunFreeJikoho(m_apParInfo[i]);
  }
  return last;
}

// Tries the most specific context first and stops once a pass finds the present word fitting or
// exchanges it. The mask is 0x210, so a numeral result of 0x80 (nothing fits) goes on to the
// parallel pass, while 0x10 ends here.
short CBunmyaku::BunmyakuMain() {
  const short decided = kResFits | kResExchanged;
  short r = BunRunPass(kPassNumeral, &CBunmyaku::BunNumeralMain);
  if (r & decided) return r;
  r = BunRunPass(kPassParallel, &CBunmyaku::BunParallelMain);
  if (r & decided) return r;
  return BunRunPass(kPassNormal, &CBunmyaku::BunNormalMain);
}
