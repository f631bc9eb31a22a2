// CManager: undo of the last commit. The committed text has already left
// the session, so undo takes two answers: the first asks the host to
// delete the text just committed (result kind 4), the second puts the
// committed clauses back into the composition as they were converted,
// from the decision buffers the commit filled, in front of what the
// composition holds now. Undo is possible only until the composition is
// edited again: every other key ends the record.
//
// A restore is all or nothing: it is refused before the host is asked to
// delete anything when the clauses would not fit the composition's
// buffers beside what it holds now.
#include <algorithm>
#include <cstring>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr short kUndoAsked = 2, kUndoReady = 1;
constexpr short kAskDelete = 4;         // result kind: delete the text just committed
constexpr short kAskDecisionData = 17;  // result kind: send the decision data (request 294)
constexpr short kApplyUndo = 2;         // decision-history apply mode of this undo
constexpr short kMaxClausesBeforeUndo = 99;
constexpr int kCatTextMax = 200;

}  // namespace

void CManager::UndoSav() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  // A commit that emptied the composition is restored with the focus
  // where it stood (UndoSplitSav kept it).
  if (ce->CurKanaLen == 0) m_undoAllSav = 1;
  m_undoHyokiHead = reinterpret_cast<const WCHAR*>(ce->DEC_MentionString)[0];
  m_undoJyflg = m_editState;
  m_undoCmd = kUndoReady;
}

void CManager::UndoSplitSav() {
  // The split before the focus and the analysis positions at a commit,
  // before the commit makes the whole composition one part.
  CConvertEngine* ce = m_pConvertEngine;
  m_undoKakuBunsetuCnt = ce->PreBunsetuNum;
  m_undoKnblst = ce->Knblst;
  m_undoKnyest = ce->Knyest;
  m_undoBstSiftReq = m_bstSiftReq;
}

bool CManager::UndoFits() const {
  const CConvertEngine* ce = m_pConvertEngine;
  const bool empty = m_editState == kEditEmpty;
  const int clauses = empty ? 0 : ce->PreBunsetuNum + ce->CurBunsetuNum;
  const int reading = empty ? 0 : ce->PreKanaLen + ce->CurKanaLen;
  const int romaji = empty ? 0 : ce->PreRomaLen + ce->CurRomaLen;
  const int notation = empty ? 0 : ce->PreMentionLen + ce->CurMentionLen;
  return ce->DecBunsetuCnt >= 0 && ce->DecYomiLen >= 0 && ce->DecRomaLen >= 0 &&
         ce->DecHyokiLen >= 0 && clauses + ce->DecBunsetuCnt <= CE_MAX_BUNSETU &&
         reading + ce->DecYomiLen <= CE_MAX_KANA && romaji + ce->DecRomaLen <= CE_MAX_ROMA &&
         notation + ce->DecHyokiLen <= CE_MAX_KANA;
}

void CManager::UndoProc(short keep) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  if (m_undoCmd == kUndoReady) {
    // Step 1: the host deletes the text just committed.
    const int shown = m_compDisplayLen + m_resultHyokiLen;
    if (m_inputMachine != 1 || shown > 2 * m_inpMax ||
        ce->PreBunsetuNum + ce->CurBunsetuNum > kMaxClausesBeforeUndo || !UndoFits()) {
      m_undoBubun = 0;
      m_undoCmd = 0;
      return;
    }
    m_undoCmd = kUndoAsked;
    m_resultKind = kAskDelete;
    SysDisp();
    return;
  }
  if (m_undoCmd != kUndoAsked) return;
  if (!UndoFits()) {
    m_undoCmd = m_undoBubun = m_undoAllSav = 0;
    return;
  }
  // Step 2: the clauses come back.
  reinterpret_cast<WCHAR*>(ce->DEC_MentionString)[0] = m_undoHyokiHead;
  if (m_editState != kEditEmpty || !m_undoAllSav) {
    BrsiftUndo(0);
    m_editState = m_undoJyflg == kEditReading && ce->CurBunsetuNum > 0 ? kEditConverted : m_undoJyflg;
  } else {
    RestoreDecided();
    m_editState = m_undoJyflg;
    m_resultHyokiLen = 0;
    // The focus and the analysis stand where they stood at the commit.
    const short focus = std::clamp<short>(m_undoKakuBunsetuCnt, 0,
                                          static_cast<short>(std::max(0, ce->CurBunsetuNum - 1)));
    if (focus > 0) {
      ShiftFocus(focus);
      ce->PreBunsetuNum = focus;
    }
    ce->Knblst = std::clamp<short>(m_undoKnblst, 0, ce->CurKanaLen);
    ce->Knyest = std::clamp<short>(m_undoKnyest, 0, ce->CurKanaLen);
    m_bstSiftReq = m_undoBstSiftReq;
    m_yomiCsr = ce->CurKanaLen;
    if (keep == 1 && ce->CurBunsetuNum > 0) {
      const short end = ce->pKanaStopTbl[1];
      m_svfkactr = end;
      m_svfkactrRm = SetSvfkactr_rm(ce->pRomaAdjust[0], ce->pRomaAdjust[end]);
      m_svMaxJiritsuLen = ce->pWordInfo[0].MaxJiritsuLen;
      m_svJiritsuLen = ce->pWordInfo[0].JiritsuLen;
      m_svMaxJiritsuLenPrev = m_svJiritsuLenPrev = 0;
    }
    if (ce->HenMode == 2) BstSift(ce->Knblst);
  }
  // 3.
  JikohoInit();
  if (m_editState == kEditReading) {
    IbufBack();
    BstSift(0);
    ce->CurBunsetuNum = 0;
    ce->CurMentionLen = 0;
  } else if (m_editState == kEditKugiri) {
    m_henYomiLen = m_yomiCsr = ce->CurKanaLen;
    ce->CurBunsetuNum = 0;
    ce->CurMentionLen = 0;
  } else {
    m_editState = kEditConverted;
  }
  // 4-5.
  if (keep == 0) {
    m_svfkactr = 0;
    m_svMaxJiritsuLen = m_svJiritsuLen = 0;
    m_svMaxJiritsuLenPrev = m_svJiritsuLenPrev = 0;
  }
  m_undoAllSav = m_undoBubun = m_undoCmd = 0;
  m_resultKind = 0;
  m_inputState = 2;
  // 6. Comments, proof-reading and the correction history of the clauses.
  if (ce->CurBunsetuNum > 0 && (ce->pWordInfo[0].TangoNo & kCompletionWord)) {
    if (m_pCmntManager != nullptr) m_pCmntManager->initCmnt(0);
    if (ce->pWordInfo[0].WordSrc == 0) CompRound1Bunsetu(0, 0);
  }
  if (m_pCmntManager != nullptr) {
    m_pCmntManager->initCmnt(0);
    m_pCmntManager->updateAllCmnt(1);
  }
  // A correction the commit made (見れる written 見られる) is taken back:
  // the clauses return as they were converted, over the reading typed.
  if (m_pAnalysis != nullptr) {
    const int all = std::min<int>(ce->PreBunsetuNum + ce->CurBunsetuNum, CE_MAX_BUNSETU);
    for (int i = 0; i < all; ++i) m_pAnalysis->SepProofRead(4, static_cast<short>(i), nullptr);
  }
  SepProofAllCall();
  UpdateCorrectHistoryString();
  if (m_editState != kEditReading && m_editState != kEditCandidateList) AssociateConvRequest();
  SysDisp();
}

void CManager::RestoreDecided() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce->PreBunsetuNum > 0) {
    ShiftFocus(0);
    ce->PreBunsetuNum = 0;
  }
  const short dy = ce->DecYomiLen, dr = ce->DecRomaLen, dh = ce->DecHyokiLen,
              dn = ce->DecBunsetuCnt;
  if (m_editState == kEditEmpty) {
    // Nothing of the composition is left: the clauses come back alone.
    ce->CurBunsetuNum = ce->CurKanaLen = ce->CurRomaLen = ce->CurMentionLen = 0;
    ce->RomaAdjust[0] = 0;
    ce->KanaStopTbl[0] = ce->MentionStopTbl[0] = 0;
  }
  const short n = ce->CurBunsetuNum, y = ce->CurKanaLen, r = ce->CurRomaLen, h = ce->CurMentionLen;
  // 2. Room in front of the current conversion.
  std::memmove(ce->KanaString + dy, ce->KanaString, y);
  std::memmove(ce->KanaAttribute + dy, ce->KanaAttribute, y);
  std::memmove(ce->KanaReadSource + dy, ce->KanaReadSource, y);
  std::memmove(ce->RomaString + dr, ce->RomaString, r);
  for (int j = y; j >= 0; --j) ce->RomaAdjust[j + dy] = RomaRebase(ce->RomaAdjust[j], static_cast<short>(-dr));
  std::memmove(ce->MentionString + dh, ce->MentionString, h);
  for (int i = n; i >= 0; --i) {
    ce->KanaStopTbl[i + dn] = static_cast<short>(ce->KanaStopTbl[i] + dy);
    ce->MentionStopTbl[i + dn] = static_cast<short>(ce->MentionStopTbl[i] + dh);
    if (i < n) ce->WordInfo[i + dn] = ce->WordInfo[i];
  }
  ce->WideTblLastCnt = 0;
  for (int i = 0; i < CE_WIDE_ENTRIES; ++i) ce->WideTblLast[i].clear();
  // 3. The committed clauses in front.
  std::memcpy(ce->KanaString, ce->DEC_KanaString, dy);
  std::memcpy(ce->KanaAttribute, ce->DEC_KanaAttribute, dy);
  std::memcpy(ce->KanaReadSource, m_decReadSource, std::min<int>(dy, sizeof m_decReadSource));
  std::memcpy(ce->RomaString, ce->DEC_RomaString, dr);
  for (int j = 0; j < dy; ++j) ce->RomaAdjust[j] = ce->DEC_RomaAdjust[j];
  std::memcpy(ce->MentionString, ce->DEC_MentionString, dh);
  for (int i = 0; i < dn; ++i) {
    ce->KanaStopTbl[i] = ce->DEC_KanaStopTbl[i];
    ce->MentionStopTbl[i] = ce->DEC_MentionStopTbl[i];
    ce->WordInfo[i] = ce->DEC_WordInfo[i];
  }
  ce->KanaStopTbl[0] = ce->MentionStopTbl[0] = 0;
  // 4.
  m_resultClauseCount = 0;
  ce->CurKanaLen = static_cast<short>(y + dy);
  ce->CurBunsetuNum = static_cast<short>(n + dn);
  ce->CurMentionLen = static_cast<short>(h + dh);
  ce->CurRomaLen = static_cast<short>(r + dr);
  BufPtrReset();
  ce->RomaAdjust[0] = dy > 0 ? ce->DEC_RomaAdjust[0] : ce->RomaAdjust[0];
  m_yomiCsr = std::min<short>(static_cast<short>(m_yomiCsr + dy), ce->CurKanaLen);
  // 5. Co-occurrence: the current clauses' records move up behind the
  // committed ones, their texts behind the committed texts.
  if (ce->CatStatetbl != nullptr && ce->CatValbuf != nullptr) {
    int decEnd = 0;
    for (int i = 0; i < dn; ++i) {
      if (ce->DEC_CatStatetbl[i]) decEnd = ce->DEC_CatOthptbl[i] + ce->DEC_CatOthLentbl[i];
    }
    int curEnd = 0;
    for (int i = 0; i < n; ++i) {
      if (ce->CatStatetbl[i]) curEnd = std::max(curEnd, ce->CatOthptbl[i] + ce->CatOthLentbl[i]);
    }
    if (decEnd + curEnd > kCatTextMax) decEnd = 0;  // the texts would not fit: no restore of them
    for (int i = n - 1; i >= 0; --i) {
      const int to = i + dn;
      ce->CatStatetbl[to] = ce->CatStatetbl[i];
      ce->CatPostbl[to] = ce->CatPostbl[i];
      ce->CatOwnptbl[to] = static_cast<unsigned char>(ce->CatOwnptbl[i] + decEnd);
      ce->CatOthptbl[to] = static_cast<unsigned char>(ce->CatOthptbl[i] + decEnd);
      ce->CatOwnLentbl[to] = ce->CatOwnLentbl[i];
      ce->CatOthLentbl[to] = ce->CatOthLentbl[i];
    }
    if (decEnd > 0) {
      std::memmove(ce->CatValbuf + decEnd, ce->CatValbuf, curEnd);
      std::memcpy(ce->CatValbuf, ce->DEC_CatValbuf, decEnd);
    }
    for (int i = 0; i < dn; ++i) {
      ce->CatStatetbl[i] = decEnd > 0 ? ce->DEC_CatStatetbl[i] : 0;
      ce->CatPostbl[i] = ce->DEC_CatPostbl[i];
      ce->CatOwnptbl[i] = ce->DEC_CatOwnptbl[i];
      ce->CatOthptbl[i] = ce->DEC_CatOthptbl[i];
      ce->CatOwnLentbl[i] = ce->DEC_CatOwnLentbl[i];
      ce->CatOthLentbl[i] = ce->DEC_CatOthLentbl[i];
    }
  }
}

void CManager::BrsiftUndo(short /*unused*/) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce->PreBunsetuNum > 0) {
    ShiftFocus(0);
    ce->PreBunsetuNum = 0;
  }
  BrsiftGaku(0, 0);
  const short dn = ce->DecBunsetuCnt;
  RestoreDecided();
  // 6.
  ce->Knblst = ce->Knyest = ce->CurKanaLen;
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  m_editState = kEditConverted;
  JikohoInit();
  if (dn > 1) MoveCurrentWord(static_cast<short>(dn - 1));
}

void CManager::RUndoPreProc() {
  if (m_editState == kEditEmpty) {
    setDecHisApplyMode(kApplyUndo);
    m_resultKind = kAskDecisionData;
  } else if ((m_editState == kEditConverted || m_editState == kEditCandidateList) && getDecHisApplyMode() == kApplyUndo &&
             m_decHisReplicaFlg) {
    NextHen(0, 0);
  }
}

void CManager::RUndoProc(void* history, void* learning) {
  InitDecHisReplica(history, learning, 1);
  const bool emptied = m_undoCmd == kUndoReady && m_undoAllSav;
  if (!m_decHisReplicaFlg) {
    setDecHisApplyMode(0);
    if (emptied) {
      m_undoCmd = kUndoAsked;
      UndoProc(0);
    }
    return;
  }
  if (!m_pDecHisWork) {
    m_pDecHisWork.reset(new (std::nothrow) short[cmanager::kDecHisWorkEntries]());
    if (!m_pDecHisWork) return;
  }
  if (GetDecHis1stComposition(1)) {
    m_noKohoDsp = 1;
    m_undoAllSav = m_undoBubun = m_undoCmd = 0;
    m_inputState = 2;
    m_editState = kEditConverted;
    JikohoInit();
    NextHen(0, 0);
    m_noKohoDsp = 0;
    m_kohoCurrent = 0;
    JikohoDsp();
    return;
  }
  if (emptied) {
    m_undoCmd = kUndoAsked;
    UndoProc(0);
  } else {
    VlInit();
    m_editState = kEditEmpty;
  }
  DeInitDecHisReplicaCall(1);
}
