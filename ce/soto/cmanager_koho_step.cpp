// CManager: stepping through the candidate list of the focused clause. The
// conversion key steps forward (and builds the list on its first step,
// from the one source in force), its reverse steps back, the page keys
// move by a page of the candidate window, and every step ends by showing
// the chosen candidate in the clause (JikohoDsp).
//
// The window request word (m_wndRequest) runs kWndNone, kWndOpen (reached
// forwards) or kWndShowAgain (backwards), then kWndHide once the host was
// told; kWndDirect marks a list opened at once.
#include <algorithm>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/soto/cmanager.h"
#include "platform/core/quib_dic.h"

namespace {

constexpr BYTE kDecHisOwnReading = 0x40;  // a decision-history candidate with its own reading

}  // namespace

bool CManager::KohoExtendable() const {
  const bool replica = m_decHisReplicaFlg != 0;
  return m_kohoSw2 != 0 && m_wndRequest != kWndDirect && !(replica && m_decHisApplyMode == 2) &&
         !m_atHenMode && !m_spellChkMode && !m_assocShown;
}

bool CManager::ExtendKohoList() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce->GetKohoExtendMode() != 0) return false;
  ce->SetKohoExtendMode(1);
  ResetDrmSearchInfo();
  m_drmIndex[0] = 0;
  m_drmIndex[1] = -1;
  NextHenNormal1st(0);
  if (m_decHisReplicaFlg && m_spellDecoration && GetCandAbbrevDecoration() == 0)
    m_spellDecoration = 0;
  return true;
}

void CManager::OpenListAtOnce(int* cursor) {
  m_wndRequest = kWndDirect;
  m_editState = kEditCandidateList;
  if (m_kohoCsrInit > 0 && m_kohoCsrInit < m_kohoCount) *cursor = m_kohoCsrInit;
  if (m_atHenKohoCsrInit > 0 && m_atHenKohoCsrInit < m_kohoCount) *cursor = m_atHenKohoCsrInit;
}

void CManager::NextHen(int restart, int listArg) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->CurBunsetuNum <= 0) return;
  CUserDicHold hold(m_pQuibDic);
  const short apply = m_decHisApplyMode;
  const bool replica = m_decHisReplicaFlg != 0;
  const bool historyFirst = replica && apply == 1;
  const bool extendable = KohoExtendable();
  bool openNow = restart != 0;
  int cursor = m_kohoCurrent;
  bool done = false;

  // Extension: a list that showed the clause's reading, or whose last
  // candidate was reached, is rebuilt once with more forms.
  if (restart == 0) {
    if (m_kohoCount == 0) ce->SetKohoExtendMode(0);
    const bool blocked = m_assocShown || m_atHenMode || m_spellChkMode ||
                         (replica && apply != 3 && apply != 5 && apply != 6) ||
                         m_kohoSortKind != 0;
    const bool extend = (extendable && m_editState == kEditClauseReading) ||
                        (!extendable && m_editState == kEditConverted && m_kohoCurrent + 1 == m_kohoCount);
    if (!blocked && m_kohoCount != 0 && extend && ExtendKohoList()) {
      if ((m_kohoCount >= m_kohoSw1 && m_kohoSw1 >= 2) || m_reCnvFlg) {
        m_kohoWndFlg = (m_kohoSw1 < m_kohoCount || m_reCnvFlg) ? 1 : 0;
        m_kohoWndReqFlg = 0;
        openNow = true;
      }
    }
  }

  // The first step builds the list from the one source in force.
  if (m_kohoCount == 0) {
    m_kohoWndReqFlg = 0;
    m_kohoSortKind = 0;
    m_kohoSorted = 0;
    ClearKohoSortOrg();  // an order kept for another list never comes back
    if (!m_douongoModeKeep && m_pAnalysis != nullptr) m_pAnalysis->EndYokunitaDouongoKohoMode();
    m_spellChkResult = 0;
    if (replica && (apply == 1 || apply == 2)) {
      NextHenDecHis1st();
    } else if (m_atHenMode && m_spellChkMode) {
      NextAtHenSpellCheck1st();
    } else if (m_atHenMode) {
      m_spellDecoration = 0;
      NextHenAaHen1st();
      if (AtHenGetSpellCheckDecoration() != 0) m_spellDecoration = 1;
    } else if (m_spellChkMode) {
      NextEijiHenSpellCheck1st();
    } else if (m_assocShown) {
      m_spellDecoration = 0;
      NextHenAssoHen1st();
    } else {
      m_spellDecoration = 0;
      m_kohoDecoStr[0] = 0;
      NextHenNormal1st(static_cast<short>(listArg));
      if (EijiGetSpellCheckDecoration() != 0) {
        if (m_spellChkResult == 2) {
          m_decHisReplicaFlg = 0;
          m_spellDecoration = 1;
        }
      } else if (ce->DecHisCnvSw && m_decHisReplicaFlg && apply >= 3 && apply <= 6 &&
                 GetCandAbbrevDecoration() != 0) {
        m_spellDecoration = 1;
      }
    }
    cursor = 0;
    m_kohoPageTop = 0;
    m_kohoPageEnd = 0;
    if (historyFirst || openNow) {
      m_kohoWndFlg = 1;
    } else if (m_kohoCount >= 2) {
      m_kohoWndFlg = (m_kohoSw1 >= 2 && m_kohoSw1 < m_kohoCount) ||
                             (m_kohoCount == 2 && m_kohoSw1 == 2 && SetJyflg2menu() != 0) ||
                             m_spellChkMode
                         ? 1
                         : 0;
    } else {
      // Nothing to step through: the clause shows its reading when it may.
      m_kohoWndFlg = 0;
      m_editState = extendable ? kEditClauseReading : kEditConverted;
      done = true;
    }
    if (!done) {
      if (m_kohoListDirect == 1 && (m_kohoWndFlg || m_kohoCount > 2)) {
        OpenListAtOnce(&cursor);
        done = true;
      } else if (m_kohoWndFlg) {
        m_wndRequest = kWndNone;
      }
    }
  }

  if (!done) {
    // The cursor: the conversion showed the first candidate, so the first
    // step shows the second; from the reading, the first.
    const short state = m_editState;
    if (restart == 0 && state != kEditClauseReading) {
      ++cursor;
    } else {
      cursor = 0;
      if (state == kEditClauseReading && m_spellDecoration) {
        openNow = true;
        m_kohoWndFlg = 1;
        if (m_kohoListDirect == 1) {
          OpenListAtOnce(&cursor);
          done = true;
        }
      }
    }
    if (!done) {
      if (m_kohoWndFlg && (m_wndRequest == kWndNone || m_wndRequest == kWndHide) &&
          (m_kohoWndCtl & 1)) {
        if ((openNow || cursor == m_kohoSw1 - 1) && !m_kohoWndReqFlg) {
          m_wndRequest = kWndOpen;
          m_kohoWndReqFlg = 1;
        } else if (state == kEditClauseReading && m_kohoWndReqFlg) {
          m_wndRequest = kWndShowAgain;
        }
        if (m_atHenMode && !m_spellChkMode) cursor = m_atHenRepeat;
      }
      if (cursor < m_kohoCount && (openNow || m_kohoCount > 1)) {
        if (m_kohoWndFlg) {
          if (m_kohoCsrInit > 0 && m_kohoCsrInit < m_kohoCount) cursor = m_kohoCsrInit;
          if (m_atHenKohoCsrInit > 0 && m_atHenKohoCsrInit < m_kohoCount)
            cursor = m_atHenKohoCsrInit;
          if (!(m_kohoWndCtl & 1) && cursor >= m_kohoSw1 - 1) m_kohoWndReqFlg = 1;
          m_editState = (cursor >= m_kohoSw1 || m_kohoWndReqFlg) ? kEditCandidateList : kEditConverted;
          if (ce->HenMode == 2 && m_editState == kEditCandidateList && m_wndRequest == kWndNone &&
              (m_kohoWndCtl & 1))
            m_wndRequest = kWndOpen;
        } else {
          m_editState = kEditConverted;
        }
      } else {
        // Past the last candidate: round again, by the reading when it may.
        cursor = 0;
        m_kohoPageTop = 0;
        m_kohoPageEnd = 0;
        if (state != kEditClauseReading) {
          if (extendable) m_editState = kEditClauseReading;
        } else if (m_kohoCount == 1 && m_kohoWndFlg && (historyFirst || m_reCnvFlg)) {
          m_editState = kEditCandidateList;
        } else {
          m_editState = kEditConverted;
        }
      }
    }
  }

  if (!m_atHenMode) {
    m_atHenLastKind = 0;
  } else if (!m_spellChkMode && !m_kohoWndFlg && m_editState != kEditCandidateList && m_editState != kEditKugiri) {
    if (m_atHenRepeat < m_kohoCount) {
      cursor = m_atHenRepeat;
    } else {
      cursor = 0;
      m_atHenRepeat = 0;
    }
  }
  m_kohoCurrent = static_cast<WORD>(std::max(0, std::min<int>(cursor, m_kohoCount)));
  JikohoDsp();
}

void CManager::PrevHen() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || m_kohoCount == 0) return;  // no list: not even a redisplay
  const short apply = m_decHisApplyMode;
  const bool replica = m_decHisReplicaFlg != 0;
  const bool backToReading = m_kohoSw2 != 0 && m_wndRequest != kWndDirect &&
                             !(replica && apply == 2) && !m_atHenMode && !m_assocShown;
  int cursor = m_kohoCurrent;
  if (m_editState == kEditClauseReading) {
    if (!m_atHenMode && !m_spellChkMode && (!replica || apply == 3 || apply == 5 || apply == 6) &&
        m_kohoSortKind == 0 && backToReading && ce->GetKohoExtendMode() == 0 &&
        (ce->KohoZnhnAddAutoMode & ~ce->KohoZnhnAddMode) != 0 && ExtendKohoList()) {
      if (((m_kohoCount < m_kohoSw1 || m_kohoSw1 < 2) && m_reCnvFlg) ||
          (m_kohoSw1 >= 2 && m_kohoSw1 < m_kohoCount)) {
        m_kohoWndFlg = 1;
        m_wndRequest = kWndOpen;
      }
    }
    // Back from the reading reaches the last candidate.
    cursor = m_kohoCount;
    if (m_kohoWndFlg && (m_wndRequest == kWndNone || m_wndRequest == kWndHide) &&
        (m_kohoWndCtl & 1))
      m_wndRequest = kWndShowAgain;
  }
  --cursor;
  if (cursor >= 0) {
    SetJy_27();
  } else if (backToReading) {
    cursor = 0;
    m_editState = kEditClauseReading;
  } else {
    cursor = m_kohoCount - 1;
  }
  m_kohoCurrent = static_cast<WORD>(cursor);
  JikohoDsp();
}

void CManager::XnextHen() {
  if (m_kohoCount == 0) return;
  if (m_kohoPageEnd < m_kohoCount) {
    m_kohoCurrent = m_kohoPageEnd;
  } else {
    m_kohoPageTop = m_kohoPageEnd = m_kohoCurrent = 0;
  }
  SnppSet();
  JikohoDsp();
}

void CManager::XprevHen() {
  if (m_kohoCount == 0) return;
  if (m_kohoPageTop == 0) m_kohoPageTop = m_kohoPageEnd = m_kohoCount;
  m_kohoCurrent = static_cast<WORD>(m_kohoPageTop - 1);
  SnppSet();
  m_kohoCurrent = m_kohoPageTop;
  JikohoDsp();
}

void CManager::KohoNextAtr() {
  if (JmpNextHinKoho(1) == 0) return;
  JikohoDsp();
  SaveDicPtrCnt();
}

void CManager::KohoPrevAtr() {
  if (JmpNextHinKoho(0) == 0) return;
  JikohoDsp();
  SaveDicPtrCnt();
}

void CManager::KohoSelEsc() {
  const short was = m_wndRequest;
  // The window is left: the host is told it closed.
  m_wndRequest = kWndNone;
  m_kohoCurrent = 0;
  JikohoDsp();
  m_kohoCount = 0;
  m_editState = kEditConverted;
  if (was == kWndDirect) m_dicPtrCnt = 1;
  SysDisp();
}

void CManager::BusyuWndCursorKey(short key) {
  m_busyuWndKey = static_cast<WORD>(key);
  m_candContentsChanged = 1;
  JikohoDsp();
  SaveDicPtrCnt();
}

void CManager::JikohoDsp() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->CurBunsetuNum <= 0) return;
  CUserDicHold hold(m_pQuibDic);
  const short clause = ce->PreBunsetuNum;
  m_bstOverFlg = 0;
  XferChg(0);
  HTBL2& w = ce->pWordInfo[0];
  if (m_kohoCurrent < ce->KohoCount && ce->KohoTable != nullptr &&
      (ce->KohoTable[m_kohoCurrent].RowFlag & kDecHisOwnReading) && m_decHisApplyMode == 2) {
    unsigned char reading[CE_MAX_KANA + 1] = {};
    const short n = GetDecHisKohoYomi(m_kohoCurrent, reading);
    if (n > 0) CnvReadAny(0x2000, n, reading);
    ce->pWordInfo[0].WordSrc = 1;
  }
  if (m_editState == kEditClauseReading) {
    // The transfer wrote the clause's reading as its notation.
    w.WordHyoLen = static_cast<BYTE>(ce->pMentionStopTbl[1] - ce->pMentionStopTbl[0]);
    w.FuzoYomiLen = 0;
    SetSotoWordInfoLight(clause);
    if (m_pCmntManager != nullptr) m_pCmntManager->clearWordCmntStr(clause);
    if (m_pBywayCandidateMgr != nullptr) m_pBywayCandidateMgr->Reset();
  } else {
    SetKoho2WordInfo(static_cast<short>(m_kohoCurrent));
  }
  if (m_bstOverFlg) {
    w.WordHyoLen = static_cast<BYTE>(std::min<int>(ce->CurMentionLen, 0xFF));
    w.FuzoYomiLen = 0;
    SetSotoWordInfoAll(clause);
  }
  if (m_pAnalysis != nullptr) m_pAnalysis->SepProofRead(8, 0, nullptr);
  SepProofAllCall();
  ReportAssociateChangeCandidate();
  if (ce->HenMode == 2) m_kakariReq = 1;
  if (m_editState == kEditCandidateList) SnppSet();
  SysDisp();
}
