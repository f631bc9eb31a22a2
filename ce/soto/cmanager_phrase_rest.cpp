// CManager: taking text out of a shown conversion without going back to
// reading input: a whole clause (its reading, romaji, notation and
// records; the clauses after it close up), the first character of the
// notation, and the first character committed alone. A removal ends what
// an undo of the last commit could restore, so each clears the undo state.
//
// The engine's tables count from the focused clause, so a clause before
// the focus is removed with the focus moved onto it first, and the focus
// is put back afterwards.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/sep_addr.h"
#include "ce/soto/cmanager.h"
#include "platform/char_kind.h"

namespace {

constexpr int kUnit = 2;                // bytes of one notation unit
constexpr BYTE kEditedNotation = 0x08;  // byte 9 of the word class: the notation was cut

}  // namespace

void CManager::ClearUndoState() {
  m_undoCmd = 0;
  m_undoBubun = 0;
  m_undoAllSav = 0;
}

void CManager::StateAfterRemoval() {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce->PreBunsetuNum + ce->CurBunsetuNum > 0) {
    m_editState = kEditConverted;
  } else {
    m_editState = ce->PreKanaLen + ce->CurKanaLen > 0 ? kEditReading : kEditEmpty;
  }
}

void CManager::CutFirstClause(short notation) {
  CConvertEngine* ce = m_pConvertEngine;
  const short k = ce->pKanaStopTbl[1];
  const short r = std::clamp<short>(RomaValue(ce->pRomaAdjust[k]), 0, ce->CurRomaLen);
  const short count = ce->CurBunsetuNum;
  KanaMov(0, k, static_cast<short>(ce->CurKanaLen - k));
  RomaMov(0, r, static_cast<short>(ce->CurRomaLen - r));
  std::memmove(ce->pMentionString, ce->pMentionString + notation, ce->CurMentionLen - notation);
  for (short j = 0; j <= ce->CurKanaLen - k; ++j) ce->pRomaAdjust[j] = RomaRebase(ce->pRomaAdjust[j + k], r);
  for (short j = 0; j < count; ++j) {
    ce->pKanaStopTbl[j] = static_cast<short>(ce->pKanaStopTbl[j + 1] - k);
    ce->pMentionStopTbl[j] = static_cast<short>(ce->pMentionStopTbl[j + 1] - notation);
    if (j + 1 < count) ce->pWordInfo[j] = ce->pWordInfo[j + 1];
  }
  ce->pKanaStopTbl[count] = 0;
  ce->pMentionStopTbl[count] = 0;
  m_yomiCsr = static_cast<short>(std::max(0, m_yomiCsr - k));
  ce->Knblst = static_cast<short>(std::max(0, ce->Knblst - k));
  ce->Knyest = static_cast<short>(std::max(0, ce->Knyest - k));
  ce->m_nSepShift = static_cast<short>(ce->m_nSepShift + k);
  ce->CurBunsetuNum = static_cast<short>(count - 1);
  ce->CurKanaLen = static_cast<short>(ce->CurKanaLen - k);
  ce->CurRomaLen = static_cast<short>(ce->CurRomaLen - r);
  ce->CurMentionLen = static_cast<short>(ce->CurMentionLen - notation);
  m_totalHyokiLen = static_cast<short>(m_totalHyokiLen - notation);
}

void CManager::PhraseRest(short n) {
  if (!ReadingReady()) return;
  CConvertEngine* ce = m_pConvertEngine;
  m_totalBunsetuCnt = static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum);
  m_totalHyokiLen = static_cast<short>(ce->PreMentionLen + ce->CurMentionLen);
  const short total = m_totalBunsetuCnt;
  if (total <= 0 || n < 0 || n >= total) return;
  JikohoInit();
  for (int i = 0; i < CE_WIDE_ENTRIES; ++i) ce->WideTblLast[i].clear();
  ce->WideTblLastCnt = 0;
  if (m_pAnalysis != nullptr && m_pAnalysis->m_pAddrMgr != nullptr)
    m_pAnalysis->m_pAddrMgr->initializeClauseCacheFocus(ce->PreBunsetuNum);

  if (total == 1) {
    // The only clause.
    if (ce->HenMode == 2 && ce->CurKanaLen > ce->pKanaStopTbl[1]) {
      // The reading typed behind it stays as reading input.
      m_editState = kEditReading;
      GakuFlashProc(1);
      CutFirstClause(ce->pMentionStopTbl[1]);
      m_totalBunsetuCnt = 0;
      m_totalYomiLen = ce->CurKanaLen;
      m_totalRomaLen = ce->CurRomaLen;
      ClearUndoState();
    } else {
      VlInit();
    }
    return;
  }

  short removedReading = 0;
  if (n == total - 1) {
    // The last clause: the one before it takes the focus and is the only
    // clause of the window.
    GakuFlashLiteProc();
    if (n - 1 <= ce->PreBunsetuNum) {
      BrsiftMove(static_cast<short>(n - 1));
    } else {
      ShiftFocus(static_cast<short>(n - 1));
    }
    ce->PreBunsetuNum = static_cast<short>(n - 1);
    if (ce->CurBunsetuNum != 2) return;
    const short k = ce->pKanaStopTbl[1], h = ce->pMentionStopTbl[1];
    removedReading = static_cast<short>(ce->CurKanaLen - k);
    m_totalHyokiLen = static_cast<short>(m_totalHyokiLen - (ce->CurMentionLen - h));
    ce->CurBunsetuNum = 1;
    ce->CurRomaLen = std::clamp<short>(RomaValue(ce->pRomaAdjust[k]), 0, ce->CurRomaLen);
    ce->CurKanaLen = k;
    ce->CurMentionLen = h;
    ce->pKanaStopTbl[2] = 0;
    ce->pMentionStopTbl[2] = 0;
  } else {
    // A clause with others behind it.
    GakuFlashLiteProc();
    const short focus = ce->PreBunsetuNum;
    if (n < focus) {
      ShiftFocus(n);
      ce->PreBunsetuNum = n;
    }
    const short i = static_cast<short>(n - ce->PreBunsetuNum);
    const short count = ce->CurBunsetuNum;
    const short k0 = ce->pKanaStopTbl[i], k1 = ce->pKanaStopTbl[i + 1];
    const short r0 = RomaValue(ce->pRomaAdjust[k0]), r1 = RomaValue(ce->pRomaAdjust[k1]);
    const short h0 = ce->pMentionStopTbl[i], h1 = ce->pMentionStopTbl[i + 1];
    const short kl = static_cast<short>(k1 - k0), rl = static_cast<short>(r1 - r0),
                hl = static_cast<short>(h1 - h0);
    KanaMov(k0, k1, static_cast<short>(ce->CurKanaLen - k1));
    RomaMov(r0, r1, static_cast<short>(ce->CurRomaLen - r1));
    std::memmove(ce->pMentionString + h0, ce->pMentionString + h1, ce->CurMentionLen - h1);
    for (short j = k0; j <= ce->CurKanaLen - kl; ++j)
      ce->pRomaAdjust[j] = RomaRebase(ce->pRomaAdjust[j + kl], rl);
    HTBL2* wide = ce->WideTbl != nullptr ? ce->WideTbl + ce->PreBunsetuNum : nullptr;
    for (short j = i; j < count - 1; ++j) {
      ce->pKanaStopTbl[j + 1] = static_cast<short>(ce->pKanaStopTbl[j + 2] - kl);
      ce->pMentionStopTbl[j + 1] = static_cast<short>(ce->pMentionStopTbl[j + 2] - hl);
      ce->pWordInfo[j] = ce->pWordInfo[j + 1];
      if (wide != nullptr) wide[j] = wide[j + 1];
    }
    ce->pKanaStopTbl[count] = 0;
    ce->pMentionStopTbl[count] = 0;
    ce->CurBunsetuNum = static_cast<short>(count - 1);
    ce->CurKanaLen = static_cast<short>(ce->CurKanaLen - kl);
    ce->CurRomaLen = static_cast<short>(ce->CurRomaLen - rl);
    ce->CurMentionLen = static_cast<short>(ce->CurMentionLen - hl);
    m_totalHyokiLen = static_cast<short>(m_totalHyokiLen - hl);
    removedReading = kl;
    // The focus stays on its clause (on the one behind a removed focus).
    if (n < focus) {
      ShiftFocus(static_cast<short>(focus - 1));
      ce->PreBunsetuNum = static_cast<short>(focus - 1);
    }
  }
  m_yomiCsr = ce->CurKanaLen;
  ce->Knblst = static_cast<short>(std::max(0, ce->Knblst - removedReading));
  ce->Knyest = static_cast<short>(std::max(0, ce->Knyest - removedReading));
  ce->m_nSepShift = static_cast<short>(ce->m_nSepShift + removedReading);
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  m_totalBunsetuCnt = static_cast<short>(m_totalBunsetuCnt - 1);
  m_totalYomiLen = static_cast<short>(ce->PreKanaLen + ce->CurKanaLen);
  m_totalRomaLen = static_cast<short>(ce->PreRomaLen + ce->CurRomaLen);
  ClearUndoState();
}

void CManager::StuffRest() {
  if (!ReadingReady()) return;
  CConvertEngine* ce = m_pConvertEngine;
  m_totalBunsetuCnt = static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum);
  m_totalHyokiLen = static_cast<short>(ce->PreMentionLen + ce->CurMentionLen);
  if (m_totalBunsetuCnt <= 0 || ce->PreBunsetuNum != 0) return;
  JikohoInit();
  for (int i = 0; i < CE_WIDE_ENTRIES; ++i) ce->WideTblLast[i].clear();
  ce->WideTblLastCnt = 0;
  StopRecordCorrection();
  if (ce->pMentionStopTbl[1] <= kUnit) {
    // The clause's only unit: the whole clause goes.
    if (ce->CurBunsetuNum == 1) {
      if (ce->HenMode != 2 || ce->CurKanaLen <= ce->pKanaStopTbl[1]) {
        VlInit();
        return;
      }
      m_editState = kEditReading;  // the reading behind it stays
    }
    GakuFlashProc(0);
    CutFirstClause(static_cast<short>(ce->pMentionStopTbl[1]));
    m_totalBunsetuCnt = static_cast<short>(m_totalBunsetuCnt - 1);
    m_totalYomiLen = ce->CurKanaLen;
    m_totalRomaLen = ce->CurRomaLen;
    ClearUndoState();
    if (m_pCmntManager != nullptr) m_pCmntManager->updateAllCmnt(1);
    SepProofAllCall();
    return;
  }
  // Only the unit goes.
  std::memmove(ce->pMentionString, ce->pMentionString + kUnit, ce->CurMentionLen - kUnit);
  for (short j = 1; j <= ce->CurBunsetuNum; ++j)
    ce->pMentionStopTbl[j] = static_cast<short>(ce->pMentionStopTbl[j] - kUnit);
  ce->CurMentionLen = static_cast<short>(ce->CurMentionLen - kUnit);
  m_totalHyokiLen = static_cast<short>(m_totalHyokiLen - kUnit);
  HTBL2& word = ce->pWordInfo[0];
  word.WordHyoLen = static_cast<BYTE>(ce->pMentionStopTbl[1]);
  word.FuzoYomiLen = 0;
  word.EnchoLen = 0;
  m_fukuFlg = m_fukuKind = m_gakuKind = 0;
  m_svfkactr = 0;
  m_svMaxJiritsuLen = m_svMaxJiritsuLenPrev = m_svJiritsuLen = m_svJiritsuLenPrev = 0;
  if (ce->CatStatetbl != nullptr) ce->CatStatetbl[0] = 0;
  SetSotoWordInfoAll(0);
  if (m_pCmntManager != nullptr) m_pCmntManager->clearWordCmntStr(0);
  SepProofAllCall();
  word.HinsiInfo[9] |= kEditedNotation;
  ClearUndoState();
  if (m_decHisReplicaFlg) DeInitDecHisReplicaCall(1);
}

// Takes the first character of the composition out (both halves of a
// surrogate pair) and shows what is left with the given result kind.
void CManager::RemoveFirstCharacter(int resultKind) {
  CConvertEngine* ce = m_pConvertEngine;
  const WCHAR* text = reinterpret_cast<const WCHAR*>(ce->pMentionString);
  const bool pair = ce->pMentionStopTbl[1] >= 2 * kUnit && IsSurrogatePair(text[0], text[1]);
  StuffRest();
  if (pair) StuffRest();
  StateAfterRemoval();
  AssociateConvRequest();
  SysDisp();
  m_resultKind = resultKind;
}

void CManager::DestructionOneProc() {
  if (!ReadingReady() || m_editState <= kEditReading || m_editState == kEditKugiri) return;
  CConvertEngine* ce = m_pConvertEngine;
  if (ce->PreBunsetuNum != 0 || ce->CurBunsetuNum <= 0) return;
  RemoveFirstCharacter(0);
}

void CManager::DecisionOneProc() {
  if (!ReadingReady() || m_editState <= kEditReading || m_editState == kEditKugiri) return;
  CConvertEngine* ce = m_pConvertEngine;
  if (ce->PreBunsetuNum != 0 || ce->CurBunsetuNum <= 0) return;
  PickOne();
  ce->KaiWideCnt = 0;
  RemoveFirstCharacter(5);
}

