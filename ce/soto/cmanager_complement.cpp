// CManager: completion conversion and the commit of a side candidate.
// Completion conversion completes the reading from what the user committed
// before instead of converting it: the first press asks the host for its
// histories, the host's answer makes the first completion the composition
// with the others as its list, and further presses step through them. The
// side-candidate command commits the side candidate chosen beside the
// composition: a single completion through the histories, a candidate that
// points at a clause by moving there, any other as a correction text.
// Case expansion lists alphabetic completions (and spelling suggestions)
// with all their case forms, or back without them.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/fwdmatch/dic_engine.h"

namespace {

constexpr short kSideCandRefused = 0x2019;  // the side candidate could not be taken
constexpr short kShowAgain = static_cast<short>(0x8010);
constexpr BYTE kAttrAlnum = 0x04;
constexpr int kCorrectionUnits = 1000;  // the correction text buffer, 2,002 bytes
constexpr int kIncreReadingRoom = 200, kIncrePendingRoom = 100;
constexpr int kCompletionUnits = 100;
// Word bits of a dictionary completion, and its kind of a date word.
constexpr DWORD kDictionaryWord = 0x80000;
constexpr DWORD kWordKind = 0xF000, kDateKind = 0x3000;

}  // namespace

void CManager::CnvComplPreProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->PreBunsetuNum > 0) {
    // Clauses committed earlier are shown: nothing to complete.
    SaveDicPtrCnt();
    return;
  }
  if (m_editState == kEditReading) {
    setDecHisApplyMode(kApplyCompletion);
    m_resultKind = kResultDecisionData;
    m_spellDecoration = 0;
    m_kohoDecoStr[0] = 0;
    return;
  }
  if ((m_editState == kEditConverted || m_editState == kEditClauseReading || m_editState == kEditCandidateList) &&
      m_decHisApplyMode == kApplyCompletion && m_decHisReplicaFlg) {
    NextHen(0, 0);
    return;
  }
  SaveDicPtrCnt();
}

void CManager::CnvComplement(void* history, void* learning) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  EmptyBywayList();
  InitDecHisReplica(history, learning, 1);
  if (!m_decHisReplicaFlg) {
    setDecHisApplyMode(0);
    return;
  }
  if (GetDecHis1stComposition(1) == 0) {
    // No completion: back to the reading as typed.
    ToJyflg1_2(0, 1);
    DeInitDecHisReplicaCall(0);
    return;
  }
  DWORD width = 0;
  SetHnznTypeTemp(&width, 1, ce->pKanaAttribute, ce->CurKanaLen);
  m_noKohoDsp = 1;
  m_editState = kEditConverted;
  JikohoInit();
  NextHen(1, 0);
  m_noKohoDsp = 0;
  m_kohoCurrent = 0;
  JikohoDsp();
  SetHnznTypeTemp(&width, 0, nullptr, 0);
}

void CManager::DecisionAutoabbrevProc() {
  CBywayCandidateMgr* list = m_pBywayCandidateMgr;
  m_abbrevBywaySel = -1;
  auto refuse = [&] {
    m_wndRequest = kSideCandRefused;
    SaveDicPtrCnt();
    m_abbrevBywaySel = -1;
  };
  // Nothing to take: the word the substitution learning noted, if any.
  auto substitution = [&] {
    if (SubstLearn_IsExistTango()) SubstLearn_RegisterWord();
    if (m_editState == kEditEmpty) {
      m_abbrevBywaySel = -1;
    } else {
      refuse();
    }
  };
  if (list == nullptr || m_editState == kEditEmpty) {
    if (m_editState == kEditEmpty) {
      substitution();
    } else {
      refuse();
    }
    return;
  }
  int taken = list->GetCursor();
  if (list->GetBywayCandidateStr(taken) == nullptr) {
    // A list that lets its cursor rest on nothing gives its first one.
    if (m_incrementalMode && m_bywayNoSelSw && m_editState == kEditReading && list->GetDataNum() > 0 &&
        list->GetCursor() == -1) {
      taken = 0;
    } else {
      refuse();
      return;
    }
  }
  m_abbrevBywaySel = static_cast<short>(taken);
  CBywayCandidateStr side;
  if (!list->GetBywayCandidateStr(taken, &side)) {
    refuse();
    return;
  }
  int r = 0;
  if (list->GetDataNum() == 1 && (side.m_dwType & BYWAY_PREDICT)) {
    r = DecAutoAbbrevProc();
  } else if (side.m_dwType & BYWAY_DOUONGO) {
    // A candidate that points at a clause: its similar homophones there.
    const short clause = static_cast<short>(side.m_dwPosition);
    MoveBunProc(clause);
    if (m_assocShown) {
      m_assocShown = 0;
      m_assocAvailable = 0;
      clearKohoGroupList();
    }
    CConvertEngine* ce = m_pConvertEngine;
    if (ce != nullptr && ce->PreBunsetuNum == clause && m_pAnalysis != nullptr) {
      m_pAnalysis->StartYokunitaDouongoKohoMode();
      const int keep = m_douongoModeKeep;
      m_douongoModeKeep = 1;
      NextHen(1, 0);
      m_douongoModeKeep = keep;
      m_kohoListDirect = 0;
      m_kohoCurrent = 0;
      m_noKohoDsp = 0;
      JikohoDsp();
      if (m_kohoDspReq != -1) m_kohoDspReq = kShowAgain;
      if (m_wndRequest < 0) m_busyuWndKey = 1;
      ResetDrmSearchInfo();
      r = 1;
    }
  } else {
    if (m_pCorrectStrBuf == nullptr) {
      m_pCorrectStrBuf = new (std::nothrow) WCHAR[kCorrectionUnits + 1]();
    }
    if (m_pCorrectStrBuf != nullptr && side.m_pText != nullptr) {
      int n = 0;
      while (n < kCorrectionUnits && side.m_pText[n] != 0) ++n;
      std::memcpy(m_pCorrectStrBuf, side.m_pText, n * sizeof(WCHAR));
      m_pCorrectStrBuf[n] = 0;
      r = DecPrfCorrectString();
    }
  }
  if (r == 1) {
    m_abbrevBywaySel = -1;
  } else {
    refuse();
  }
}

int CManager::DecAutoAbbrevProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return 0;
  DWORD width = 0;
  SetHnznTypeTemp(&width, 1, ce->pKanaAttribute, ce->CurKanaLen);
  int r = 0;
  CBywayCandidateStr only;
  if (m_editState == kEditReading && m_pBywayCandidateMgr != nullptr &&
      m_pBywayCandidateMgr->GetDataNum() == 1 &&
      m_pBywayCandidateMgr->GetBywayCandidateStr(0, &only) && (only.m_dwType & BYWAY_PREDICT) &&
      m_pAutoAbbrev != nullptr && m_pDecHisReplica != nullptr && m_decHisApplyMode == 0) {
    setDecHisApplyMode(kApplyCompletion);
    if (GetDecHis1stComposition(1)) {
      m_editState = kEditConverted;
      ZenkakuteiProc();
      SysDisp();
      r = 1;
    } else {
      ToJyflg1_2(0, 0);
    }
  }
  SetHnznTypeTemp(&width, 0, nullptr, 0);
  return r;
}

// ---- Incremental candidates --------------------------------------------------------------------

int CManager::MakeIncrementalKoho(int narrow, unsigned long dicNo, int funcMode, int full) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->HenMode == 2) return 0;
  if (SetIncrementalKohoSubMode(narrow, dicNo, funcMode) == 0) return 0;
  // Has the reading or the pending input changed since the last list?
  const int len = ce->CurKanaLen;
  const int pending = std::clamp<int>(m_pendingRoma, 0, kIncrePendingRoom);
  const bool samePending =
      m_increIbufLen == pending && std::memcmp(m_increIbuf, m_ibuf, pending) == 0;
  const bool sameReading = m_increYomiLen == len && len <= kIncreReadingRoom &&
                           std::memcmp(m_increYomi, ce->pKanaString, len) == 0;
  bool changed = !(sameReading && samePending);
  if (len == 0) {
    EmptyBywayList();
    changed = false;
  } else if (len == 1 && m_ibufPos == 0 && changed) {
    EmptyBywayList();
  }
  if (narrow || (full && len > 0)) changed = true;
  if (m_editState != kEditReading || ce->PreBunsetuNum != 0 || m_yomiCsr != len ||
      m_pDecHisReplica == nullptr) {
    EmptyBywayList();
    return 0;
  }
  if (!changed || len > kIncreReadingRoom) {
    if (m_bywayDspStat == 0) EmptyBywayList();
    return 1;
  }
  // The completion search and its list run over the editing state, which
  // is put back afterwards.
  const short savedLen = ce->CurKanaLen, savedRoma = ce->CurRomaLen, savedCount = m_pendingRoma,
              savedPos = m_ibufPos, savedCursor = m_yomiCsr, savedSift = m_bstSiftReq;
  std::vector<unsigned char> ibuf(m_ibuf, m_ibuf + cmanager::kIbufSize), ibufAttr(m_ibufAttr,
                                                                         m_ibufAttr + cmanager::kIbufSize),
      ibufSrc(m_ibufSrc, m_ibufSrc + cmanager::kIbufSize);
  std::memset(m_increYomi, 0, sizeof m_increYomi);
  std::memcpy(m_increYomi, ce->pKanaString, len);
  m_increYomiLen = static_cast<short>(len);
  std::memset(m_increIbuf, 0, sizeof m_increIbuf);
  std::memcpy(m_increIbuf, m_ibuf, pending);
  m_increIbufLen = static_cast<short>(pending);
  CDicAutoAbbrev* a = m_pAutoAbbrev;
  if (a != nullptr) {
    a->Init();
    a->ClearHitDicListAe();
  }
  if (m_pBywayCandidateMgr != nullptr) m_pBywayCandidateMgr->Reset();
  m_abbrevBywayCnt = 0;

  WCHAR text[kCompletionUnits + 1] = {};
  m_autoAbbrevFlg = GetAutoAbbrevString(text, nullptr);
  setDecHisApplyMode(kApplyCompletion);
  DWORD width = 0;
  SetHnznTypeTemp(&width, 1, ce->pKanaAttribute, ce->CurKanaLen);
  if (GetDecHis1stComposition(1)) NextHenDecHis1st();
  SetHnznTypeTemp(&width, 0, nullptr, 0);

  CBywayCandidateMgr* list = m_pBywayCandidateMgr;
  const int count = std::min<int>(m_kohoCount, ce->KohoCount);
  if (list != nullptr && count > 0) {
    // A new list of the dictionaries the prediction searches hit replaces
    // the block's; without one the block keeps its entries.
    if (const dicmatch::tagDARSETINFO* hit = a != nullptr ? a->TakeNewHitDicList() : nullptr)
      CDicAutoAbbrev::FillHitDicBlock(*hit, &list->m_DicSetInfo);
    list->m_DicSetInfo.nEndValue = m_increNarrowFlg ? m_increNarrowDic : 0xFF;
    bool outsideDictionaries = false;
    const int fill = std::clamp<int>(ce->KohoBufUsed, 0, ce->KohoBufMax);
    for (int i = 0; i < count; ++i) {
      const HTBL& e = ce->KohoTable[i];
      const int at = e.HyokiPos;
      const int units = e.WordHyoLen / 2;
      if (units <= 0 || at < 0 || at + 2 * units > fill) continue;
      WCHAR notation[kCompletionUnits + 1] = {};
      const int n = std::min(units, kCompletionUnits);
      std::memcpy(notation, ce->KohoBuf + at, n * sizeof(WCHAR));
      // The candidate's own text lies behind its notation and its extra
      // word bytes, read only within what the buffer holds.
      WCHAR own[kCompletionUnits + 1] = {};
      const int from = at + e.WordHyoLen + e.CmntLen;
      const int ownUnits = std::min<int>(e.KohoYomiTextLen, kCompletionUnits);
      if (ownUnits > 0 && from + 2 * ownUnits <= fill) {
        std::memcpy(own, ce->KohoBuf + from, ownUnits * sizeof(WCHAR));
      }
      const bool dictionary = (e.TangoNo & kCompletionWord) && (e.TangoNo & kDictionaryWord);
      const bool date = dictionary && (e.TangoNo & kWordKind) == kDateKind;
      if (!dictionary) outsideDictionaries = true;
      const DWORD type = BYWAY_INCREMENTAL | (date ? DWORD{BYWAY_DATE} : 0);
      list->Add(notation, type, 0, 0,
                own[0] != 0 ? own : nullptr, e.GroupTop, e.GroupSub, m_aaExpandMode);
    }
    m_abbrevBywayCnt = static_cast<short>(count);
    if (!narrow && !funcMode) {
      // The hit counts per dictionary of the last prediction search, by
      // position; none when the search made no prediction object.
      int hits[dicmatch::kHitDicCount] = {};
      const bool counted = a != nullptr && a->CopyHitDicList(hits) != 0;
      int at = 0;
      for (CDicInfo* info : list->m_DicSetInfo.DicList) {
        if (info != nullptr) info->HitCnt = counted && at < dicmatch::kHitDicCount ? hits[at] : 0;
        ++at;
      }
      list->m_DicSetInfo.fNonAbbrev = outsideDictionaries ? 1 : 0;
      list->m_DicSetInfo.nHitTotal = 0;
    }
  }
  // Back to the reading as it was typed.
  m_kohoCount = 0;
  ce->KohoCount = 0;
  IbufBack();
  ce->CurKanaLen = savedLen;
  ce->CurRomaLen = savedRoma;
  m_pendingRoma = savedCount;
  m_ibufPos = savedPos;
  m_yomiCsr = savedCursor;
  m_bstSiftReq = savedSift;
  std::memcpy(m_ibuf, ibuf.data(), cmanager::kIbufSize);
  std::memcpy(m_ibufAttr, ibufAttr.data(), cmanager::kIbufSize);
  std::memcpy(m_ibufSrc, ibufSrc.data(), cmanager::kIbufSize);
  setDecHisApplyMode(0);
  ce->Knblst = ce->Knyest = 0;
  ce->CurBunsetuNum = 0;
  ce->CurMentionLen = 0;
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  return 1;
}

void CManager::AaExpandProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  bool relist = false;
  if (m_decHisReplicaFlg && m_decHisApplyMode == kApplyCompletion) {
    // A completion list is shown: it is built again with the other case
    // forms, unless the user sorted it.
    m_atHenLastKind = 0;
    m_atHenRepeat = 0;
    if (m_kohoSortKind != 0) return;
    m_abbrevExpandFlg = 1;
    if (GetDecHis1stComposition(0)) {
      relist = true;
    } else {
      ToJyflg1_2(0, 0);
      DeInitDecHisReplicaCall(0);
    }
  } else if (m_spellChkMode) {
    m_spellDecoration = kDecoShown;
    relist = true;
  } else if (m_editState == kEditReading && m_incrementalMode == 1 && m_excelFuncMode == 0 &&
             ce->HenMode != 2 && m_pBywayCandidateMgr != nullptr &&
             m_pBywayCandidateMgr->GetDataNum() > 0) {
    // The incremental side candidates, with the side cursor kept on the
    // same candidate where the rebuild finds it.
    m_abbrevExpandFlg = 1;
    m_aaExpandMode = m_aaExpandMode ? 0 : 1;
    const int side = m_pBywayCandidateMgr->GetCursor();
    m_aaExpandPos = static_cast<short>(side > 0 ? side : 0);
    m_kohoCsrInit = 0;
    MakeIncrementalKoho(0, 0, static_cast<int>(m_excelFuncMode), 1);
    if (m_aaExpandPos != 0) m_pBywayCandidateMgr->SetCursorPos(m_kohoCsrInit);
    m_aaExpandPos = 0;
    m_kohoCsrInit = 0;
  }
  if (relist) {
    m_aaExpandMode = m_aaExpandMode ? 0 : 1;
    m_editState = (CurrentInputAttr() & kAttrAlnum) ? kEditTypedForm : kEditHalfWidthForm;
    m_aaExpandPos = static_cast<short>(m_kohoCurrent);
    m_kohoCsrInit = 0;
    m_kohoDspReq = kShowAgain;
    const short listDirect = m_kohoListDirect;
    if (m_wndRequest == kWndDirect) m_kohoListDirect = 1;
    JikohoInit();
    NextHen(1, 0);
    m_aaExpandPos = 0;
    m_kohoCsrInit = 0;
    m_kohoListDirect = listDirect;
  }
  SaveDicPtrCnt();
  ResetDrmSearchInfo();
}
