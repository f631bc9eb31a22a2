// CManager: the commands that work on a shown conversion or candidate list
// without starting a new conversion: after-conversion to another script,
// the clause-boundary keys, deleting the focused clause, candidate pages,
// copying the current candidate for the host, and the switch between the
// normal candidates and the other candidates (spelling suggestions or
// decision-history completions). The sort switches are in
// cmanager_koho_sort.cpp, the focus keys in cmanager_focus.cpp.
#include <algorithm>
#include <cstring>
#include <new>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/recover.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr short kCopyDone = 0x2016;      // a candidate was copied (or nothing to copy)
constexpr short kCopySideDone = 0x201B;  // a side candidate was copied into the copy buffer

// After-conversion kinds.
constexpr short kAtHenHiragana = 3;
constexpr short kAtHenKatakana = 4;
constexpr short kAtHenAsTyped = 5;
constexpr short kAtHenHalfWidth = 6;
constexpr short kAtHenHalfAsTyped = 7;  // the first step of half-width no-conversion

// Decision-history apply modes of the other-candidates switch.
constexpr short kApplyNormal = 3;

// The kinds of the list the switch toggles between.
constexpr WORD kDecoOffered = 1;

}  // namespace

// ---- After-conversion -----------------------------------------------------------------------

void CManager::ReadAsRomajiForAtHen() {
  const CConvertEngine* ce = m_pConvertEngine;
  if (m_kanaAtohenMode == 1 && ce != nullptr && ce->KanaInputMode) {
    CnvReadAxK(1);
    m_kanaAtohenActive = 1;
  }
}

void CManager::CnvHiraProc() {
  resetKanaAtohenMode();
  AtHenProc(kAtHenHiragana);
}

void CManager::CnvKanaProc() {
  resetKanaAtohenMode();
  AtHenProc(kAtHenKatakana);
}

void CManager::CnvHanProc() { AtHenProc(kAtHenHalfWidth); }

void CManager::CnvMuhenProc() {
  ReadAsRomajiForAtHen();
  AtHenProc(kAtHenAsTyped);
}

void CManager::CnvHanMuProc() {
  if (m_editState == kEditReading || m_editState == kEditConverted || m_editState == kEditKugiri) m_atHenLastKind = 0;
  ReadAsRomajiForAtHen();
  // After half width then as typed, the next press goes back to half width.
  const bool afterBoth = m_atHenLastKind == kAtHenHalfWidth && m_atHenKind == kAtHenAsTyped;
  AtHenProc(afterBoth ? kAtHenHalfWidth : kAtHenHalfAsTyped);
}

// ---- Clause boundaries, clause deletion, pages ------------------------------------------------

void CManager::FocusRightProc() { ToKugiri(0); }
void CManager::FocusLeftProc() { ToKugiri(1); }

void CManager::FocusBunDel() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || m_editState <= kEditReading || m_editState == kEditKugiri) return;
  PhraseRest(ce->PreBunsetuNum);
  const short clauses = static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum);
  if (clauses != 0) {
    if (m_pCmntManager != nullptr) {
      m_pCmntManager->initCmnt(0);
      m_pCmntManager->updateAllCmnt(1);
    }
    SepProofAllCall();
    UpdateCorrectHistoryString();
    StopRecordCorrection();
  }
  if (clauses != 0) {
    m_editState = kEditConverted;
  } else {
    m_editState = ce->PreKanaLen + ce->CurKanaLen > 0 ? kEditReading : kEditEmpty;
  }
  SysDisp();
  m_resultKind = 0;
}

void CManager::CnvPgNextProc() {
  if (m_editState == kEditClauseReading) NextHenProc();
  XnextHen();
  SaveDicPtrCnt();
}

void CManager::CnvPgPrevProc() {
  if (m_editState == kEditClauseReading) NextHenProc();
  XprevHen();
  SaveDicPtrCnt();
}

// ---- Copying the current candidate -----------------------------------------------------------

void CManager::KohoCopy() {
  CConvertEngine* ce = m_pConvertEngine;
  if ((m_editState == kEditConverted || m_editState == kEditCandidateList) && ReadingReady() && ce->CurBunsetuNum > 0) {
    // The candidate in the clause: its notation, and its reading without
    // the kana it leaves.
    int n = ce->pWordInfo[0].WordHyoLen, u = ce->pWordInfo[0].FuzoYomiLen;
    if (m_kohoCurrent != 0 && ce->KohoTable != nullptr && m_kohoCurrent < ce->KohoCount) {
      n = ce->KohoTable[m_kohoCurrent].WordHyoLen;
      u = ce->KohoTable[m_kohoCurrent].FuzoYomiLen;
    }
    const int units = std::min<int>({n / 2, cmanager::kCopyHyokiUnits,
                                     (ce->pMentionStopTbl[1] - ce->pMentionStopTbl[0]) / 2});
    std::memcpy(m_kohoCopyHyoki, ce->pMentionString, 2 * std::max(0, units));
    m_kohoCopyHyoki[std::max(0, units)] = 0;
    const int reading = std::clamp<int>(ce->pKanaStopTbl[1] - u, 0, cmanager::kCopyYomiBytes);
    std::memcpy(m_kohoCopyYomi, ce->pKanaString, reading);
    m_kohoCopyYomi[reading] = 0;
    m_wndRequest = kCopyDone;
  } else if (m_editState == kEditReading) {
    m_wndRequest = kCopyDone;
    CBywayCandidateMgr* side = m_pBywayCandidateMgr;
    const CBywayCandidateStr* candidate =
        m_incrementalMode == 1 && side != nullptr && side->GetDataNum() > 0
            ? side->GetBywayCandidateStr(-1)
            : nullptr;
    int units = 0;
    while (candidate != nullptr && candidate->m_pText != nullptr && units <= cmanager::kCopyTextUnits &&
           candidate->m_pText[units] != 0)
      ++units;
    if (candidate != nullptr && candidate->m_pText != nullptr && units < cmanager::kCopyTextUnits) {
      if (m_pCopyText == nullptr) m_pCopyText.reset(new (std::nothrow) WCHAR[cmanager::kCopyTextUnits + 1]);
      if (m_pCopyText != nullptr) {
        std::memcpy(m_pCopyText.get(), candidate->m_pText, 2 * units);
        m_pCopyText[units] = 0;
        m_copyTextLen = static_cast<DWORD>(units);
        m_wndRequest = kCopySideDone;
      }
    }
  } else {
    Bell();
  }
}

// ---- The other candidates ------------------------------------------------------------------

void CManager::CandOtherNextProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || m_kohoCount == 0 || m_kohoDecoStr[0] == 0 || m_spellDecoration == 0) return;
  const short listDirect = m_kohoListDirect;
  m_noKohoDsp = 1;
  if (m_wndRequest == kWndDirect) m_kohoListDirect = 1;
  const bool replica = m_decHisReplicaFlg != 0;
  // The first candidate of the list as it stands (the table keeps it until
  // a list is built again).
  const bool haveFirst = ce->KohoTable != nullptr && ce->KohoCount > 0;

  // 1.
  if (!replica) {
    m_kohoCurrent = 0;
    m_kohoCount = 0;
    m_editState = kEditReading;
    syscl2();
  } else {
    CRecover* recover = m_pAnalysis != nullptr ? m_pAnalysis->m_pRecover : nullptr;
    if (recover != nullptr && ce->CurBunsetuNum > 0 && recover->RecSetIsRecovered(&ce->pWordInfo[0]) == 1) {
      recover->RecSetDeleteRecParInfo(ce->PreBunsetuNum);
      recover->RecSetDelRecover(&ce->pWordInfo[0]);
    }
    ToJyflg1_2(0, 0);
  }
  // 2.
  if (m_pCmntManager != nullptr) m_pCmntManager->initCmnt(0);
  m_busyuNo = 0;
  m_busyuSubNo = 0;
  delete[] m_pBusyuData;
  m_pBusyuData = nullptr;
  ResetDrmSearchInfo();
  MarkKohoGroupRange();

  bool found = false;
  if (!replica) {
    // 3. Spelling suggestions.
    if (m_spellDecoration == kDecoOffered) {
      if (haveFirst) KeepFirstCandidate();
      m_spellChkMode = 1;
      m_aaExpandMode = 0;
      if (GetSpellCheck1stComposition()) {
        found = true;
      } else {
        // No suggestion: the clause converts as before, with its normal
        // candidates, not an empty spelling list.
        m_spellChkMode = 0;
        m_spellDecoration = 0;
        CnvProc();
        NextHen(0, 0);
      }
    } else {
      m_spellChkMode = 0;
      m_editState = kEditConverted;
      if (!m_atHenMode) {
        RestoreFirstCandidate();
        NextHen(1, 1);
      } else {
        ce->AtHenListKind = 0;
        m_atHenRepeat = 0;
        if (m_atHenLastKind == kAtHenHalfWidth && m_atHenKind == kAtHenAsTyped) m_editState = kEditTypedForm;
        AtHenProc(m_atHenLastKind);
      }
      m_kohoDspReq = kWndShowAgain;
    }
  } else {
    // 4. Completions from the decision history.
    if (m_spellDecoration == kDecoOffered) {
      if (haveFirst) KeepFirstNotation();
      setDecHisApplyMode(kApplyCompletion);
      if (GetDecHis1stComposition(1)) {
        found = true;
      } else {
        setDecHisApplyMode(0);
        m_spellDecoration = 0;
        CnvProc();
        NextHen(0, 0);
      }
    } else {
      setDecHisApplyMode(kApplyNormal);
      CnvProc();
      NextHen(1, 0);
      m_kohoDspReq = kWndShowAgain;
    }
  }
  // 5.
  if (found) {
    m_editState = kEditConverted;
    m_spellDecoration = kDecoShown;
    JikohoInit();
    NextHen(1, 0);
  }
  // 6.
  m_noKohoDsp = 0;
  m_kohoListDirect = listDirect;
  m_kohoCurrent = 0;
  JikohoDsp();
  if (m_wndRequest < 0) m_candContentsChanged = 1;
  SaveDicPtrCnt();
}

void CManager::KeepFirstNotation() {
  const CConvertEngine* ce = m_pConvertEngine;
  const HTBL& e = ce->KohoTable[0];
  int units = std::min<int>(e.WordHyoLen / 2, cmanager::kDecoUnits);
  if (e.HyokiPos + 2 * units > ce->KohoBufMax) units = 0;
  std::memcpy(m_kohoDecoStr, ce->KohoBuf + e.HyokiPos, 2 * units);
  m_kohoDecoStr[units] = 0;
}

void CManager::KeepFirstCandidate() {
  KeepFirstNotation();
  if (m_atHenMode) return;
  // The entry alone: no word bytes or text behind its notation, no clause
  // data, its notation at the start of the buffer when it comes back.
  m_kohoDecoEntry = m_pConvertEngine->KohoTable[0];
  m_kohoDecoEntry.CmntLen = 0;
  m_kohoDecoEntry.KohoYomiTextLen = 0;
  m_kohoDecoEntry.BunData.clear();
  m_kohoDecoEntry.HyokiPos = 0;
}

void CManager::RestoreFirstCandidate() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce->KohoTable == nullptr || ce->KohoBuf == nullptr) return;
  int units = 0;
  while (units < cmanager::kDecoUnits && m_kohoDecoStr[units] != 0) ++units;
  units = std::min(units, ce->KohoBufMax / 2);
  std::memcpy(ce->KohoBuf, m_kohoDecoStr, 2 * units);
  HTBL& e = ce->KohoTable[0];
  e = m_kohoDecoEntry;
  e.WordHyoLen = static_cast<BYTE>(2 * units);
  e.HyokiPos = 0;
  ce->KohoCount = 1;
  ce->KohoBufUsed = static_cast<short>(2 * units);
  m_kohoCount = 0;
}
