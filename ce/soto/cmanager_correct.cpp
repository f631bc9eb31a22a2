// CManager: learning the user's typing errors. The session hands the
// recorder (CCorrectByHistory) the conversions thrown away, the commits and
// the BackSpaces after a commit; a typing error found between them goes
// into the correction history, the ring in the session data block that
// the host exchanges with the desktop. After a conversion the history is
// asked whether the reading holds a recorded error, and the corrected
// conversion is offered beside the composition.
#include <algorithm>
#include <string>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/correct_history.h"
#include "ce/naka/recover.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/correct_by_history.h"
#include "ce/soto/session_data_block.h"

namespace {

constexpr int kSideTextUnits = 1000;  // a longer correction text is not offered

}  // namespace

bool CManager::CorrectHistoryOn(bool anyHenMode) const {
  const CConvertEngine* ce = m_pConvertEngine;
  return ce != nullptr && ce->UseCorrectHistory == 1 && (anyHenMode || ce->HenMode != 2) &&
         m_pCorrectByHistory != nullptr;
}

bool CManager::PlaceCorrectHistory(CCorrectHistory& ring) {
  // The area comes from the host: it is used only while its valid flag is
  // set and the ring's frame checks out.
  return m_pMapData != nullptr && m_pMapData->dwCorrectValid &&
         ring.SetData(m_pMapData->CorrectHistory, SESSION_CORRECT_SIZE);
}

void CManager::CorrectHistory_SetCancelConvertString() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!CorrectHistoryOn(false) || !ReadingReady() || m_pMapData == nullptr ||
      !m_pMapData->dwCorrectValid) {
    return;
  }
  const int kana = ce->PreKanaLen + ce->CurKanaLen;
  m_pCorrectByHistory->SetCancelConvertString(ce->RomaString, ce->PreRomaLen + ce->CurRomaLen,
                                              ce->RomaAdjust, ce->KanaString, kana);
}

void CManager::SetCorrectedString() {
  CConvertEngine* ce = m_pConvertEngine;
  CCorrectHistory ring;
  if (!CorrectHistoryOn(false) || !ReadingReady() || !PlaceCorrectHistory(ring)) return;
  const int clauses = std::min<int>(ce->PreBunsetuNum + ce->CurBunsetuNum, CE_MAX_BUNSETU);
  // A commit typed in a fixed mode or under the alphabet shift, or taken
  // from a correction text, is not what the user typed as kana.
  const int skip = m_fixedMode != 0 || m_romanShiftLock != 0 || m_prfCorrectFlg != 0 ? 1 : 0;
  m_pCorrectByHistory->SetKakuteiString(
      ce->RomaString, ce->PreRomaLen + ce->CurRomaLen, ce->RomaAdjust, ce->KanaString,
      ce->PreKanaLen + ce->CurKanaLen, ce->KanaStopTbl,
      reinterpret_cast<const unsigned short*>(ce->MentionString),
      (ce->PreMentionLen + ce->CurMentionLen) / 2, ce->MentionStopTbl, ce->WordInfo, clauses, skip,
      ring);
}

void CManager::RecordBackspace() {
  CCorrectHistory ring;
  if (!CorrectHistoryOn(false) || !PlaceCorrectHistory(ring)) return;
  m_pCorrectByHistory->RecordCorrection();
}

void CManager::StopRecordBackspace() {
  if (CorrectHistoryOn(true)) m_pCorrectByHistory->StopRecordBackspace();
}

void CManager::StopRecordCorrection() {
  if (CorrectHistoryOn(true)) m_pCorrectByHistory->StopRecordCorrection();
}

int CManager::LearnCorrectHistory(int index) {
  CCorrectHistory ring;
  if (!CorrectHistoryOn(false) || !PlaceCorrectHistory(ring)) return 0;
  return m_pCorrectByHistory->LearnCorrectHistory(index, ring);
}

int CManager::UpdateCorrectHistoryString() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!CorrectHistoryOn(false) || m_pBywayCandidateMgr == nullptr || m_fixedMode != 0 ||
      m_romanShiftLock != 0 || !ReadingReady()) {
    return 0;
  }
  if (m_pBywayCandidateMgr->GetDataNum() != 0) return 0;
  std::u16string text;
  int record = 0;
  CCorrectHistory ring;
  if (PlaceCorrectHistory(ring)) {
    CRecover recover(ce, m_pAnalysis);
    tagREC_RESULT result;
    const short savedKana = ce->CurKanaLen, savedRoma = ce->CurRomaLen;
    // The recovery looks at the clauses not yet committed, without a fed
    // text behind them.
    const int open = GetRealMikakuteiWordNum() - ce->PreBunsetuNum;
    if (open >= 0 && open <= ce->CurBunsetuNum) {
      const short kana = ce->pKanaStopTbl[open];
      if (kana >= 0 && kana <= savedKana) {
        ce->CurKanaLen = kana;
        ce->CurRomaLen = ce->pRomaAdjust[kana];
        if (recover.RecHistory(ring, result) == 1) {
          const int before = std::clamp<int>(ce->MentionStopTbl[ce->PreBunsetuNum] / 2, 0,
                                             kSideTextUnits + 1);
          const char16_t* notation = reinterpret_cast<const char16_t*>(ce->MentionString);
          text.assign(notation, notation + before);
          text += result.Hyoki;
          if (!result.Records.empty()) record = result.Records.front().nIndex;
        }
      }
    }
    ce->CurKanaLen = savedKana;
    ce->CurRomaLen = savedRoma;
  }
  if (text.empty() || text.size() > kSideTextUnits) return 0;
  std::u16string shown = text;
  int units = static_cast<int>(shown.size());
  int filtered = units;
  if (ce->FilterKanaString(reinterpret_cast<WCHAR*>(&shown[0]), units, &filtered, 1) != 0) {
    units = std::clamp(filtered, 0, units);
  }
  shown.resize(units);
  if (shown.empty()) return 0;
  return m_pBywayCandidateMgr->Add(reinterpret_cast<const WCHAR*>(shown.c_str()),
                                   BYWAY_CORRECT_HISTORY, 0, static_cast<DWORD>(record), nullptr,
                                   0, 0, 0) != 0
             ? 1
             : 0;
}
