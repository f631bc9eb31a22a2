// CManager: the small operations that the conversion and commit
// procedures share: choosing the candidate of the open list, the
// co-occurrence learning record of a clause, the provisional pre-commit
// clause of conversion while typing, and the composition's limits of 100
// clauses and 200 notation bytes.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "common/text_units.h"

using quibtext::IsHighSurrogate;
using quibtext::IsLowSurrogate;

namespace {

constexpr int kCatLastIndex = 98;    // the tables' last entry a record is taken from
constexpr DWORD kCutNotation = 0x84000000;    // a candidate cut at the notation limit
constexpr DWORD kChosenInList = 5;            // KohoSrc of a candidate chosen in the list

}  // namespace

void CManager::KohoSelKaku() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->CurBunsetuNum <= 0) return;
  if (FukuKakChk(0)) {
    m_gakuKind = 1;
    SetCatLearnK(1);
  }
  SetKoho2WordInfo(static_cast<short>(m_kohoCurrent));
  ce->pWordInfo[0].KohoSrc = kChosenInList;
  SepProofAllCall();
  SetGakuInfo(0);
  m_kohoCount = 0;
  m_kohoCurrent = 0;
  m_editState = kEditConverted;
  SysDisp();
}

void CManager::SetCatLearnK(short prev) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  const int i = ce->PreBunsetuNum - (prev ? 1 : 0);
  if (i < 0) {
    // The clause committed last in an earlier composition.
    ce->CatLearnKState = m_kakuCatInfo[0];
    if (ce->CatLearnKState == 0) return;
    const int l1 = m_kakuCatInfo[3], l2 = m_kakuCatLen - l1;
    if (l1 > m_kakuCatLen || m_kakuCatLen > cmanager::kCatTextBytes) {
      ce->CatLearnKState = 0;
      return;
    }
    ce->CatLearnKPos = m_kakuCatInfo[1];
    ce->CatLearnKLen1 = static_cast<BYTE>(l1);
    ce->CatLearnKLen2 = static_cast<BYTE>(l2);
    std::memcpy(ce->CatLearnKText1, m_kakuCatText, l1);
    std::memcpy(ce->CatLearnKText2, m_kakuCatText + l1, l2);
    return;
  }
  if (i > kCatLastIndex || ce->CatStatetbl == nullptr || ce->CatValbuf == nullptr) return;
  ce->CatLearnKState = ce->CatStatetbl[i];
  if (ce->CatLearnKState == 0) return;
  const int own = ce->CatOwnptbl[i], other = ce->CatOthptbl[i];
  const int l1 = other - own, l2 = ce->CatOthLentbl[i];
  // Texts that do not lie within the buffer, or would not fit the record,
  // leave nothing to learn: never a longer copy.
  if (l1 < 0 || l1 > cmanager::kCatTextBytes || l2 > cmanager::kCatTextBytes || own + l1 > kCatValBytes ||
      other + l2 > kCatValBytes) {
    ce->CatLearnKState = 0;
    return;
  }
  ce->CatLearnKPos = ce->CatPostbl[i];
  ce->CatLearnKLen1 = static_cast<BYTE>(l1);
  ce->CatLearnKLen2 = static_cast<BYTE>(l2);
  std::memcpy(ce->CatLearnKText1, ce->CatValbuf + own, l1);
  std::memcpy(ce->CatLearnKText2, ce->CatValbuf + other, l2);
}

void CManager::PreKariSet() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  PRE_KAKU& p = ce->m_PreKaku[1];
  int i = -1;
  if (ce->HenMode == 2 && ce->CurBunsetuNum >= 1) {
    i = ce->PreBunsetuNum + ce->CurBunsetuNum - 1;
  } else if (ce->PreBunsetuNum > 0) {
    i = ce->PreBunsetuNum - 1;
  }
  ce->PreKariFlg = 0;
  if (i >= 0) {
    // Stops count from the focus: a kept clause's are negative.
    const int from = ce->KanaStopTbl[i], len = ce->KanaStopTbl[i + 1] - from;
    if (len > kPreKakuYomiMax || len < 0) {
      SetPreKakuFlg(0);
    } else {
      const HTBL2& w = ce->WordInfo[i];
      p.dwInfo = w.TangoNo;
      p.byHyokiLen = w.WordHyoLen;
      p.byFuzoLen = w.FuzoYomiLen;
      p.byYomiLen = static_cast<BYTE>(len);
      std::memcpy(p.abyYomi, ce->pKanaString + from, len);
      std::memcpy(p.abyAtr, ce->pKanaAttribute + from, len);
      // The word's notation, within the record and its terminator.
      const int bytes = std::min<int>(w.WordHyoLen, sizeof p.wzHyoki - 2) & ~1;
      std::memset(p.wzHyoki, 0, sizeof p.wzHyoki);
      std::memcpy(p.wzHyoki, ce->pMentionString + ce->MentionStopTbl[i], bytes);
      std::memcpy(p.abyHinsi, w.HinsiInfo, sizeof p.abyHinsi);
      ce->PreKariFlg = (w.TangoNo & kOtherWordKinds) ? 2 : 1;
    }
  }
  if (ce->PreKariFlg != 1) std::memset(p.abyHinsi, 0, sizeof p.abyHinsi);
}

void CManager::EndBstDelCheck(short extra, short /*unused*/) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  while (ce->CurBunsetuNum > 0 && ce->PreBunsetuNum + ce->CurBunsetuNum + extra > CE_MAX_BUNSETU) {
    const short n = ce->CurBunsetuNum;
    ce->CurMentionLen = static_cast<short>(
        ce->CurMentionLen - (ce->pMentionStopTbl[n] - ce->pMentionStopTbl[n - 1]));
    ce->CurKanaLen =
        static_cast<short>(ce->CurKanaLen - (ce->pKanaStopTbl[n] - ce->pKanaStopTbl[n - 1]));
    const short roma = ce->pRomaAdjust[ce->CurKanaLen];
    if (roma >= 0) ce->CurRomaLen = roma;
    ce->CurBunsetuNum = static_cast<short>(n - 1);
  }
}

void CManager::Bst1stOverProc(const WCHAR* hyoki) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->CurBunsetuNum <= 0) return;
  if (ce->PreMentionLen + ce->CurMentionLen > kNotationBytes) {
    int len = kNotationBytes - ce->PreMentionLen;
    // No cut leaves half a surrogate pair, not even at the full 200 bytes.
    if (len >= 2 && hyoki != nullptr && IsHighSurrogate(hyoki[len / 2 - 1]) &&
        IsLowSurrogate(hyoki[len / 2]))
      len -= 2;
    ce->CurMentionLen = static_cast<short>(len);
  }
  if (ce->CurMentionLen < 1) ce->CurMentionLen = 0;
  ce->pMentionStopTbl[1] = ce->CurMentionLen;
  SetSotoWordInfoAll(ce->PreBunsetuNum);
  if (m_kohoCurrent != 0 && ce->KohoTable != nullptr && m_kohoCurrent < ce->KohoCount)
    ce->KohoTable[m_kohoCurrent].TangoNo |= kCutNotation;
}
