// CManager: the document feed. The text that follows the composition in the
// document (request 293 hands it over with its reading) takes part in the
// conversion, so that the last clause is chosen as it joins what follows;
// the fed text is then removed again when the analysis kept it as a clause
// of its own, and otherwise the conversion runs once more without it.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/soto/cmanager.h"

namespace {

// Co-occurrence positions that tie a clause to the one before it.
constexpr BYTE kTiedToPrevious = 0x0C;

}  // namespace

void CManager::DocFeedLoopStc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  const short reading = ce->CurKanaLen, romaji = ce->CurRomaLen, cursor = m_yomiCsr;
  const BYTE correctHistory = ce->UseCorrectHistory;
  auto dropClauses = [&] {
    ce->CurBunsetuNum = 0;
    ce->CurMentionLen = 0;
    ce->Knblst = ce->Knyest = 0;
    if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  };
  dropClauses();
  if (m_sfixYomiLen <= 0 || m_sfixYomiLen > kSfixReading ||
      SetFakeRead(m_sfixYomiLen, m_sfixYomi, reading) == 0) {
    LoopStc(0);
    return;
  }
  // The fed text is no typing of the user's: nothing of it goes to the
  // correction history.
  ce->UseCorrectHistory = 0;
  LoopStc(0);
  ce->UseCorrectHistory = correctHistory;
  short kept = 0;
  const bool fedClause = CheckDocFeedResult(reading, &kept) != 0;
  ce->CurKanaLen = reading;
  ce->CurRomaLen = romaji;
  m_yomiCsr = fedClause ? reading : std::min(cursor, reading);
  if (fedClause) {
    ce->CurBunsetuNum = kept;
    ce->CurMentionLen = ce->pMentionStopTbl[kept];
    ce->Knblst = ce->Knyest = reading;
    if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
    return;
  }
  // The analysis joined the fed text to the composition's own clauses:
  // convert the composition alone.
  dropClauses();
  ce->bDocFeedAddMode = 0;
  LoopStc(0);
  ce->bDocFeedAddMode = 1;
}

int CManager::CheckDocFeedResult(short start, short* count) const {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || count == nullptr) return 0;
  const int n = ce->CurBunsetuNum;
  *count = static_cast<short>(n);
  if (n <= 0 || n > CE_MAX_BUNSETU || ce->pKanaStopTbl[n - 1] != start) return 0;
  *count = static_cast<short>(n - 1);
  const int at = ce->PreBunsetuNum + n - 1;
  if (at < 0 || at >= CE_MAX_BUNSETU || ce->CatStatetbl[at] == 0 ||
      !(ce->CatPostbl[at] & kTiedToPrevious)) {
    return 0;
  }
  // The fed notation is compared within the length it came with.
  const int bytes = ce->pMentionStopTbl[n] - ce->pMentionStopTbl[n - 1];
  if (m_sfixHyokiLen <= 0 || m_sfixHyokiLen > 2 * kSfixNotation || bytes != m_sfixHyokiLen) {
    return 0;
  }
  return std::memcmp(ce->pMentionString + ce->pMentionStopTbl[n - 1], m_sfixHyoki, bytes) == 0
             ? 1
             : 0;
}

short CManager::GetRealMikakuteiWordNum() const {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return 0;
  int n = std::min<int>(ce->PreBunsetuNum + ce->CurBunsetuNum, CE_MAX_BUNSETU);
  short kept = 0;
  if (ce->bDocFeedAddMode && m_editState < kEditClauseReading && ce->CurBunsetuNum > 0 &&
      ce->CurBunsetuNum <= CE_MAX_BUNSETU &&
      CheckDocFeedResult(ce->pKanaStopTbl[ce->CurBunsetuNum - 1], &kept)) {
    --n;
  }
  return static_cast<short>(n);
}
