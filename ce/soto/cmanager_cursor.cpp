// CManager: the cursor in the reading being typed, the output of the head
// clause, and the one way back from any conversion display to reading
// input (ToJyflg1_2) that cancel, deletion and the cursor keys share.
//
// The cursor lives in two places at once: the reading position (m_yomiCsr)
// and, while letters wait in m_ibuf, the insertion point among them
// (m_ibufPos). Moving across kana typed in romaji re-opens them as letters,
// so that the cursor can stand between the letters of a kana.
#include <algorithm>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/recover.h"
#include "ce/naka/sep_addr.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr short kRecFindError = 3;  // the recovery finds the next reading error

}  // namespace

BYTE CManager::CurrentInputAttr() const {
  const CConvertEngine* ce = m_pConvertEngine;
  return static_cast<BYTE>(m_fixedMode != 0 ? (m_fixedMode | kAttrFixed) : ce->InputAttr);
}

bool CManager::RomajiUnitAt(short pos) const {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce->KanaInputMode != 0 || m_fixedMode != 0 || pos < 0 || pos >= ce->CurKanaLen) return false;
  const BYTE a = ce->pKanaAttribute[pos];
  return a == CurrentInputAttr() && RomajiTyped(a);
}

short CManager::RomajiOfUnit(short pos) {
  const CConvertEngine* ce = m_pConvertEngine;
  const short next = OnLong(pos);
  const short r1 = next < ce->CurKanaLen ? ce->pRomaAdjust[next] : ce->CurRomaLen;
  return static_cast<short>(r1 - ce->pRomaAdjust[pos]);
}

// Re-opens the run that holds the unit at `pos` so that the insertion
// point stands after `letters` letters of that unit; the cursor stays at
// `pos` when nothing could be re-opened.
void CManager::ReopenAt(short pos, short letters) {
  const short units = RomajiOfUnit(pos);
  m_yomiCsr = OnLong(pos);
  m_ibufPos = 0;
  if (IbufBack()) {
    m_ibufPos = static_cast<short>(std::max(0, m_ibufPos - units + letters));
  } else {
    m_yomiCsr = pos;
    m_ibufPos = 0;
  }
}

void CManager::CurRight() {
  if (!ReadingReady()) return;
  CConvertEngine* ce = m_pConvertEngine;
  m_bstSiftReq = 1;
  if (m_pendingRoma > 0 && m_ibufPos < m_pendingRoma) {
    // 1. One letter on; past the last letter the next kana opens.
    ++m_ibufPos;
    if (m_ibufPos == m_pendingRoma && m_yomiCsr < ce->CurKanaLen && RomajiUnitAt(m_yomiCsr)) {
      AmriPut();
      ReopenAt(m_yomiCsr, 0);
    }
  } else if (m_yomiCsr < ce->CurKanaLen) {
    // 2. One unit on, or one letter into a kana typed in romaji.
    AmriPut();
    const short c0 = m_yomiCsr;
    if (c0 < ce->CurKanaLen && RomajiUnitAt(c0) && RomajiOfUnit(c0) > 1) {
      ReopenAt(c0, 1);
    } else {
      m_yomiCsr = OnLong(c0);
      m_ibufPos = 0;
    }
  }
  // 3. At the end the last run comes back as letters.
  if (m_pendingRoma == 0 && m_yomiCsr >= ce->CurKanaLen) {
    m_yomiCsr = ce->CurKanaLen;
    IbufBack();
  }
  SysDisp();
}

void CManager::CurLeft() {
  if (!ReadingReady()) return;
  CConvertEngine* ce = m_pConvertEngine;
  if (ce->HenMode == 2) BstSift(0);
  m_bstSiftReq = 1;
  if (m_yomiCsr == 0 && m_ibufPos == 0) {
    // 1. At the head the clauses kept before the focus come back into the
    // reading; without them nothing happens.
    if (ce->PreBunsetuNum > 0) {
      const short boundary = ce->PreKanaLen;
      YomiPut();
      BstDumyMake();
      BrsiftMove(0);
      ce->PreBunsetuNum = 0;
      m_yomiCsr = std::min(boundary, ce->CurKanaLen);
      m_editState = kEditReading;
      ToJyflg1_2(1, 0);
    }
    return;
  }
  const BYTE cur = CurrentInputAttr();
  const BYTE a = (m_pendingRoma > 0 && m_ibufPos > 0) ? m_ibufAttr[0]
                 : m_yomiCsr > 0                        ? ce->pKanaAttribute[OnShort(m_yomiCsr)]
                                                        : cur;
  if ((m_pendingRoma > 0 && m_fixedMode != 0) || a != cur) AmriPut();
  if (m_pendingRoma > 0 && m_ibufPos > 0) {
    --m_ibufPos;
  } else if (m_yomiCsr > 0) {
    AmriPut();
    const bool romaji = ce->KanaInputMode == 0 && a == cur && m_fixedMode == 0 && RomajiTyped(a);
    if (romaji && IbufBack()) {
      // The cursor now stands before the last letter of that kana.
      if (m_ibufPos > 0) --m_ibufPos;
    } else {
      m_yomiCsr = OnShort(m_yomiCsr);
      if (m_romanShiftMode) ClearRomanShiftMode();
    }
  }
  SysDisp();
}

void CManager::CurTailProc() {
  if (!ReadingReady()) return;
  BstSift(0);
  YomiPut();
  m_yomiCsr = m_pConvertEngine->CurKanaLen;
  m_ibufPos = 0;
  if (m_romanShiftMode) ClearRomanShiftMode();
  IbufBack();
  SysDisp();
}

void CManager::CurHeadProc() {
  if (!ReadingReady()) return;
  BstSift(0);
  YomiPut();
  if (RomajiTyped(CurrentInputAttr()) && m_pConvertEngine->CurKanaLen > 0) {
    m_yomiCsr = OnLong(0);
    IbufBack();
  }
  if (m_romanShiftMode) ClearRomanShiftMode();
  m_yomiCsr = 0;
  m_ibufPos = 0;
  SysDisp();
}

void CManager::CurErrYomiProc() {
  if (!ReadingReady()) return;
  CConvertEngine* ce = m_pConvertEngine;
  m_noKohoDsp = 1;
  if (m_editState != kEditReading) {
    CorrectHistory_SetCancelConvertString();
    ToJyflg1_2(0, 0);
  }
  YomiPut();
  m_yomiCsr = ce->CurKanaLen;
  ce->SepaYomiEnd = ce->CurKanaLen;
  ce->RecMode = kRecFindError;
  ce->RecJumpPos = ce->CurKanaLen;
  if (m_pAnalysis != nullptr && m_pAnalysis->m_pRecover != nullptr) m_pAnalysis->m_pRecover->SepRecover();
  ToJyflg1_2(0, 0);
  BstSift(0);
  // The return to reading input re-opens the romaji run before the cursor
  // into pending letters, and a reading typed as one run leaves the cursor
  // at its start with the whole reading pending. The jump position counts
  // reading bytes, so the letters go back into the reading first: the
  // cursor can then reach it, and no letters wait at a place it left.
  YomiPut();
  // Never past the end, whatever the recovery reports.
  m_yomiCsr = static_cast<short>(std::clamp<short>(ce->RecJumpPos, 0, ce->CurKanaLen));
  m_noKohoDsp = 0;
  SysDisp();
}

void CManager::OutHead(short mark) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->PreBunsetuNum != 0 || m_editState == kEditKugiri) return;
  m_csrMoveMark = mark;
  // The head clause goes out without being learned.
  const short set = getActiveDicNo();
  const short mode = getDicGakuMode(set);
  setDicGakuMode(set, 0);
  KakuteiBun(1);
  m_fukuFlg = 0;
  m_fukuKind = 0;
  m_gakuKind = 0;
  setDicGakuMode(set, mode);
}

void CManager::OutHeadProc() { OutHead(1); }
void CManager::OutTailProc() { OutHead(2); }

void CManager::BstDumyMake() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  ce->CurBunsetuNum = 1;
  ce->pKanaStopTbl[1] = ce->CurKanaLen;
  ce->pMentionStopTbl[1] = ce->CurKanaLen;
}

void CManager::ToJyflg1_2(short whole, short noRevert) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  // 1. A replayed decision whose first clause is a lone space ends here.
  if (m_decHisReplicaFlg && m_decHisApplyMode == kApplyRedo && ce->CurBunsetuNum > 0 &&
      ce->pKanaStopTbl[1] == 1 && ce->pKanaString[0] == ' ') {
    VlInit();
    m_editState = kEditEmpty;
    SysDisp();
    return;
  }
  // 2.
  if (whole == 1 && ce->PreBunsetuNum > 0) {
    BrsiftMove(0);
    ce->PreBunsetuNum = 0;
  }
  // 3. The recovery puts typed readings back in place of its corrections.
  CRecover* recover = m_pAnalysis != nullptr ? m_pAnalysis->m_pRecover : nullptr;
  if (recover != nullptr) {
    m_yomiCsr = recover->RecSetOrgParInfoAll(m_editState == kEditKugiri ? m_henYomiLen : 0, m_yomiCsr);
    if (whole == 1) recover->RecInit();
  }
  // 4.
  if (m_pCmntManager != nullptr) m_pCmntManager->initCmnt(ce->PreBunsetuNum);
  if (m_pAnalysis != nullptr && m_pAnalysis->m_pAddrMgr != nullptr)
    m_pAnalysis->m_pAddrMgr->initializeClauseCache(ce->PreBunsetuNum);
  // 5.
  if (!noRevert) RevertOverCheck(1);
  ClampCursor();
  IbufBack();
  m_bstSiftReq = 1;
  // 6. The clause division stays where the reading is shown as it was
  // converted; elsewhere it is dropped.
  if (m_editState == kEditConverted && ce->HenMode != 2 && m_kohoCurrent == 0) {
    m_yomiCsr = ce->CurKanaLen;
  } else if (!(m_editState == kEditReading && ce->HenMode != 2)) {
    BstSift(0);
  }
  // 7.
  ClearAssociateCheck();
  m_kanaAtohenActive = 0;
  if (m_pBywayCandidateMgr != nullptr && m_pBywayCandidateMgr->GetDataNum() > 0) {
    m_pBywayCandidateMgr->Reset();
    m_bywayDspStat = (m_bywayDspStat == 0 || m_bywayDspStat == 2) ? 0 : 2;
  }
  // 9.
  m_kohoCurrent = 0;
  m_kohoCount = 0;
  m_editState = kEditReading;
  SysDisp();
  GetSnapShotHistory();
}
