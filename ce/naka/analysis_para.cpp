// CAnalysis: phrase assembly. For the slot the segmentation tries, every
// word that starts at the phrase start is looked up at each length the
// dictionaries allow, each hit becomes candidate rows, the grammar parses
// extend every open row as the length grows, and the picker settles the
// slot's answer from the rows.
#include <cstdint>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

using namespace yomi;

constexpr short kMaxPhrase = 60;   // reading a phrase looks at
constexpr short kNameLimit = 100;  // length limit of a pick without a third trial

// Variants of the retry of KaiBun: after the stop flag, at the end.
enum class Retry { kStop, kEnd };

// A row the parsers still extend: a stem (3), a complete word (4), or a
// state with one of the low three bits.
bool IsOpenRow(const KHTBL& row) { return row.byState != KHSTATE_FREE && (row.byState & 0x07); }

}  // namespace

void CAnalysis::ParaInit(short type) {
  if (type == 0) {
    for (int s = 0; s < kSlotCount; ++s) {
      m_nAnsRow[s] = -1;
      std::memset(m_aHinVecRow[s], 0, kHinVecLen);
      m_byKoyuNot[s] = 0;
      TANGO_INF& word = m_aTangoKh[s];
      word.wzHyoki[0] = 0;
      word.byHyokiKind = 0;
      word.dwInfo = 0;
      word.data.clear();
      word.byTotalHin = 0;
    }
    m_nDicChkRow = -1;
    m_nDicChkCls = -1;
    if (m_pKhTbl != nullptr) std::memset(m_pKhTbl, 0, sizeof(KHTBL) * kKhTblRows);
    m_dwSymbolSeeds = 0;
  }
  m_nAffix = 0;
  m_nExtraMode = 0;
  m_nParaStop = 0;
  m_nStepCnt = 0;
  m_nMaxLen = 0;
  m_nCurLen = 0;
  m_nKohoCur = 0;
  ParseFuzoInit();
  m_nAffixFreeLen = 0;
  m_nSuusiLen = 0;
  m_nSuusiState = -2;
}

// A reading that begins with ancillary words (after a committed clause)
// gets a seed row in the route's third clause.
void CAnalysis::ParaInitFuzo() {
  // After a committed clause the route's third clause holds the new
  // reading's start; without one its first clause does.
  const short k = m_bLooseSeed ? m_nRouteSlot[0] : m_nRouteSlot[2];
  if (!SlotOkIndex(k) || m_pKhTbl == nullptr) return;
  if (GetKnblst(k) != 0 || m_nParaOfs != 0) return;
  // The seed of the route's third clause stands for the committed clause's
  // last word, which only particles follow when the clause ends with it.
  // The loose seed after a committed clause leaves the committed clause's
  // dependency code in place for the boundary rules.
  const bool afterCommit = m_bLooseSeed && m_pEngine != nullptr && m_pEngine->PreKakuFlg != 0;
  if (!m_bLooseSeed && m_AnsSp.byGobiEnd != m_AnsSp.realln) return;
  if (!afterCommit) {
    m_aAnsB[k].byKakari = 0;
    m_aAnsB[k].byKind = 0x80;
  }
  KHTBL& seed = m_pKhTbl[kKhTblSlotRows * k];
  seed.byState = KHSTATE_COMPLETE;
  seed.byKind = 0x80;
  HinsiView(seed.abyHinsi).NounClass() = hinbit::kNoun;
}

short CAnalysis::ParaLooseSeedWanted() const {
  if (m_pEngine == nullptr || m_pYomi == nullptr || m_nYomiLen <= 0) return 0;
  const CConvertEngine& ce = *m_pEngine;
  // Only the first clause of a reading typed afresh: nothing converted or
  // committed in front of it, no committed clause put before it, not the
  // list of one clause.
  if (ce.m_nSepKind == 2 || ce.HenMode == 1 || ce.PreKakuFlg != 0 || ce.m_nFuzoPreLen != 0 ||
      ce.PreBunsetuNum != 0 || ce.CurBunsetuNum != 0 || m_nKnblst[0] != 0 || m_nKnbNext != 0)
    return 0;
  return SeedableAt(0);
}

short CAnalysis::ParaSeedAfterCommitWanted() const {
  if (m_pEngine == nullptr || m_pYomi == nullptr || m_nYomiLen <= 0) return 0;
  const CConvertEngine& ce = *m_pEngine;
  if (ce.m_nSepKind == 2 || ce.HenMode == 1 || ce.m_nFuzoPreLen != 0 || ce.PreBunsetuNum != 0 ||
      ce.CurBunsetuNum != 0 || m_nKnblst[0] != 0 || m_nKnbNext != 0)
    return 0;
  // The committed record holds the clause's part-of-speech vector but not
  // the number of its last ending, which says what may follow it (た after
  // 読ま+れ), and the seed of the third clause alone loses to a path whose
  // first clause takes a word inside the particles (学校 + に|いく as
  // 二|行く): the first clause is seeded as for a piece typed afresh, whose
  // run gives way to a word that reads beyond it.
  if (m_AnsSp.realln == 0) return 0;
  return SeedableAt(0);
}

short CAnalysis::ParaSeedAtFrontWanted(short pos) const {
  if (m_pEngine == nullptr || m_pYomi == nullptr || pos <= 0 || pos >= m_nYomiLen) return 0;
  const CConvertEngine& ce = *m_pEngine;
  if (ce.m_nSepKind == 2 || ce.HenMode == 1 || pos != ce.m_nFuzoPreLen) return 0;
  return SeedableAt(pos);
}

short CAnalysis::ParaSeedAfterSymbolWanted(short pos) const {
  if (m_pEngine == nullptr || m_pYomi == nullptr || pos <= 0 || pos >= m_nYomiLen) return 0;
  const CConvertEngine& ce = *m_pEngine;
  if (ce.m_nSepKind == 2 || ce.HenMode == 1 || pos < ce.m_nFuzoPreLen) return 0;
  // Kana, their marks and the long vowel lie at 0xA6 and above; below are
  // ASCII and the kana punctuation. A numeral before takes particles
  // (2かいを) and so does a kana word.
  const unsigned char before = m_pYomi[pos - 1];
  if (before >= kWo || (before >= '0' && before <= '9')) return 0;
  return SeedableAt(pos);
}

bool CAnalysis::LooseSeedRow(const KHTBL* row) const {
  // Rows parsed outside the slot table (proof-reading's own) are no seeds.
  const auto at = reinterpret_cast<std::uintptr_t>(row);
  const auto first = reinterpret_cast<std::uintptr_t>(m_pKhTbl);
  if (m_pKhTbl == nullptr || at < first || at >= first + sizeof(KHTBL) * kKhTblRows) return false;
  const std::size_t index = (at - first) / sizeof(KHTBL);
  if (index % kKhTblSlotRows != 0 || row->byKind != 0x80 || row->byStemEnd != 0) return false;
  const short l = static_cast<short>(index / kKhTblSlotRows);
  return (m_bLooseSeed && l == m_nRouteSlot[0]) || SymbolSeeded(l);
}

short CAnalysis::SeedableAt(short pos) const {
  const unsigned char first = m_pYomi[pos];
  if (!(first == kWo || (first >= kA && first <= kN))) return 0;
  if (m_pYomiAtr != nullptr && (m_pYomiAtr[pos] & 0x10)) return 0;
  return 1;
}

short CAnalysis::ParaKinshiSet(short clause) {
  const int k = SlotOkIndex(clause) ? m_aAnsB[clause].byKakari : 0;
  int level = 0;
  if (k == 2 || k == 3)
    level = 1;
  else if (k == 4 || k == 6 || k == 22)
    level = 2;
  else if (k == 16)
    level = 3;
  else if (k == 8)
    level = 4;
  if (m_pEngine != nullptr && m_pEngine->HenMode == 1) level = 5;
  const short kind = m_pEngine != nullptr ? m_pEngine->m_nSepKind : 0;
  if (kind == 2) {
    m_byKinshiMask = 0xFF;
    m_byKinshiHin = 0x0C;
    m_nKinshiFlag = 1;
  } else if (k == 4 || k == 22) {
    m_byKinshiMask = 0xFC;
    m_byKinshiHin = 0x08;
    m_nKinshiFlag = 1;
  } else if (k == 16) {
    m_byKinshiMask = 0xFC;
    m_byKinshiHin = 0x04;
    m_nKinshiFlag = 0;
  } else {
    m_byKinshiMask = 0xF3;
    m_byKinshiHin = 0x0C;
    m_nKinshiFlag = 0;
  }
  return static_cast<short>(k * 256 + level);
}

short CAnalysis::ParaMake() {
  const short slot = m_nParaStep;
  const short l = static_cast<short>(slot - 1);
  if (!SlotOkIndex(l) || m_pKhTbl == nullptr) return 1;
  const short levels = ParaKinshiSet(l);
  short remaining = static_cast<short>(m_nYomiLen - ParaPos());
  if (remaining < 0) return 1;
  if (remaining > kMaxPhrase) remaining = kMaxPhrase;
  if (remaining == 0 && l % kRouteSlots == kRouteSlots - 1) return 1;
  m_nMaxLen = remaining;
  m_nKohoFirst = static_cast<SHORT>(kKhTblSlotRows * l);
  m_nKohoEnd = static_cast<SHORT>(m_nKohoFirst + kKhTblSlotRows);
  KHTBL& first = m_pKhTbl[m_nKohoFirst];
  if (first.byState == KHSTATE_FREE && !(m_bLooseSeed && l == m_nRouteSlot[0]) &&
      (ParaSeedAfterSymbolWanted(ParaPos()) || ParaSeedAtFrontWanted(ParaPos()))) {
    first.byState = KHSTATE_COMPLETE;
    first.byKind = 0x80;
    HinsiView(first.abyHinsi).NounClass() = hinbit::kNoun;
    m_dwSymbolSeeds |= 1u << l;
  }
  if (KaiBun() == 0) return 0;

  if (m_pEngine != nullptr && m_pEngine->m_nSepKind == 2) {
    for (int r = m_nKohoFirst; r < m_nKohoEnd; ++r) KillKoho(&m_pKhTbl[r]);
    return Jikoho();
  }

  m_nAltPick = 0;
  for (;;) {
    std::memset(m_byKohoRow[l], kNoRow, kKohoRowCount);
    m_nNameLen = 0;
    m_nNameFlag = 0;
    short limit = kNameLimit;
    if (l % kRouteSlots == kRouteSlots - 1) {
      if (m_nUraLen[l] >= 1 || GetYomiLen(ANS_B, l) != 0) {
        m_bNameSwitch = 1;
        if (m_nUraFlag[l] & 0x01) limit = static_cast<short>(m_nUraLen[l] + 1);
      } else {
        m_bNameSwitch = 0;
      }
    }
    const short chosen = PickHyoki(limit, levels);
    m_nAnsRow[l] = chosen;
    m_bNameSwitch = 0;
    if (chosen < 0) return 1;

    // The picked word becomes the slot's word.
    TakeCurrentWord(m_aTangoKh[l]);
    std::memcpy(m_aHinVecRow[l], m_byAnsHit, kHinVecLen);
    m_byKoyuNot[l] = m_byHitKoyu;
    LeadKohoList(chosen);
    std::memcpy(m_byKohoRow[l], m_byKohoList, m_nKohoListCnt);

    // A numeral the dictionary does not confirm loses its row.
    KHTBL& row = m_pKhTbl[chosen];
    if ((row.bySettouCode & kNumeralMode) == kNumeralMode && JosusiChk(&row, 1) != 1) {
      std::memset(&row, 0, sizeof row);
      continue;
    }
    if (m_nNameLen > row.realln) {
      m_nUraLen[l] = m_nNameLen;
      m_nUraFlag[l] = m_nNameFlag;
    }
    SetTangoTotalHinInfo(ANS_ROW, l);
    return 1;
  }
}

// The chosen row leads the order list when its stem is as long as that
// of the list's first row.
void CAnalysis::LeadKohoList(short chosen) {
  if (m_pKhTbl == nullptr || chosen < 0 || chosen >= kKhTblRows || m_nKohoListCnt <= 0 ||
      m_byKohoList[0] == chosen ||
      m_pKhTbl[chosen].byStemEnd < m_pKhTbl[m_byKohoList[0]].byStemEnd)
    return;
  for (int i = 1; i < m_nKohoListCnt; ++i) {
    if (m_byKohoList[i] != chosen) continue;
    std::memmove(m_byKohoList + 1, m_byKohoList, i);
    m_byKohoList[0] = static_cast<BYTE>(chosen);
    return;
  }
}

// The lookup loop over lengths, one syllable at a time.
short CAnalysis::KaiBun() {
  const short start = ParaPos();
  const short restart = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  const short restartWord = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen2 : 0;
  const short kind = m_pEngine != nullptr ? m_pEngine->m_nSepKind : 0;
  if (start + m_nMaxLen < restart) return 0;
  if (m_nParaOfs > 0 && start < restart) return 0;
  for (;;) {  // loop A
    m_nSuusiState = -2;
    short f = 1;
    Retry retry;
    for (;;) {  // loop B
      if (start < restart && m_nCurLen == 0) {
        ++m_nStepCnt;
        m_nCurLen = restartWord;
        f = YomiMake();
        if (f == 0) return 1;
      }
      const short n = static_cast<short>(m_nMaxLen - m_nCurLen + 1);
      bool end = true;
      for (short i = 1; i <= n; ++i) {
        if (Onsetu(static_cast<short>(start + m_nCurLen), i) == 2) {
          m_nCurLen = static_cast<SHORT>(m_nCurLen + i - 1);
          ++m_nStepCnt;
          f = YomiMake();
          end = i == n;
          break;
        }
      }
      if (f < 0) continue;
      if (f == 0 && m_nParaStop) {
        retry = Retry::kStop;
        break;
      }
      if ((kind == 1 && end) || m_nCurLen > kLookYomiMax - 1) {
        retry = Retry::kEnd;
        break;
      }
      if (end) return kind == 0 ? 0 : 1;
    }
    // The retry: a numeral prefix, or a numeral followed by a counter.
    if (start < restart) return 1;
    m_nSaveLen = 0;
    m_nSaveAffix = 0;
    if (retry == Retry::kEnd || (kind != 2 && kind != 3)) {
      if (SettouTest()) {
        m_nSaveLen = m_nCurLen;
        m_nSaveAffix = m_nAffix;
        m_nCurLen = 0;
        m_nAffix = 0;
      }
    }
    if (JosusiTest() == 1) continue;
    if (m_nSaveLen == 0 && m_nSaveAffix == 0) return 1;
    m_nCurLen = m_nSaveLen;
    m_nAffix = m_nSaveAffix;
  }
}

// One lookup step at the current length: the open rows of the slot, plus 1
// when no entry of this length was found but longer ones may follow.
short CAnalysis::YomiMake() {
  const short start = ParaPos();
  const short restart = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  const short restartWord = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen2 : 0;
  const short kind = m_pEngine != nullptr ? m_pEngine->m_nSepKind : 0;
  short affix = 0;
  if ((m_nAffix & kNumeralMode) == kNumeralMode) affix = m_nSuusiLen;
  affix = static_cast<short>(affix + PrefixLength(m_nAffix & 0x0F));
  m_nLookStart = static_cast<SHORT>(start + affix);
  m_nLookEnd = static_cast<SHORT>(start + m_nCurLen - 1);
  const short marked = AtrCheck(0x10);
  if ((marked == -2 || marked == 2) && kind != 3) {
    m_nParaStop = 1;
    if (marked == -2) return 0;
  }
  if (m_nLookEnd - m_nLookStart > kLookYomiMax - 1) {
    const int last = m_nLookEnd;
    const bool punctuation = m_pYomi != nullptr && KutouCheck(m_pYomi[last]) &&
                             m_pYomiAtr != nullptr && (m_pYomiAtr[last] & 0x20);
    if (!punctuation) m_nParaStop = 1;
  }
  short result = 0;
  if (!m_nParaStop) {
    std::memset(m_byLookHin, 0, sizeof m_byLookHin);
    m_nLookMode = 1;
    short r = -1;
    if (!(start < restart && m_nCurLen != restartWord))
      r = ReadDic(affix, static_cast<short>(m_nCurLen - 1), 1);
    if (r == 0 || kind == 2) m_nGokanLen = 0;
    if (r > 0) {
      KohoMake(1);
      if (m_nAffix == 0) m_nAffixFreeLen = m_nCurLen;
    }
    if (r == 0) result = 1;
    if (r == -1) m_nParaStop = 1;
  }
  // Every open row is extended to the current length.
  const unsigned char* phrase = m_pYomi != nullptr ? m_pYomi + start : nullptr;
  for (int r = m_nKohoFirst; r < m_nKohoEnd && m_pKhTbl != nullptr; ++r) {
    KHTBL& row = m_pKhTbl[r];
    if (row.byState == KHSTATE_FREE || row.byParseEnd >= m_nCurLen) continue;
    if (marked == 1) {
      row.byState = KHSTATE_CLOSED;
      continue;
    }
    if ((marked != -1 && marked != 2) || !IsOpenRow(row)) continue;
    row.byParseEnd = static_cast<BYTE>(m_nCurLen);
    m_nKohoCur = static_cast<SHORT>(r);
    if (row.byState == KHSTATE_STEM)
      ParseKatuGobi(&row, phrase);
    else
      ParseFuzokugo(&row, phrase);
  }
  for (int r = m_nKohoFirst; r < m_nKohoEnd && m_pKhTbl != nullptr; ++r) {
    if (IsOpenRow(m_pKhTbl[r])) ++result;
  }
  return result;
}

short CAnalysis::JosusiTest() {
  const short kind = m_pEngine != nullptr ? m_pEngine->m_nSepKind : 0;
  if (kind == 2 || kind == 3 || m_pKhTbl == nullptr || m_pYomiAtr == nullptr) return 0;
  const short start = ParaPos();
  const bool compound =
      m_pEngine != nullptr && m_pEngine->HenMode == 1 && m_pEngine->FukugougoTransKind == 1;
  for (int r = m_nKohoFirst; r < m_nKohoEnd; ++r) {
    const KHTBL& row = m_pKhTbl[r];
    if (!(HinsiView(row.abyHinsi).NounClass() & hinbit::kNumeral)) continue;
    const int ws = row.bySettouLen, we = row.byStemEnd;
    if (compound) {
      const bool marked = m_pYomiAtr[start + ws] & 0x90;
      const unsigned char c = m_pYomi[start + ws];
      if (!marked && !(we - ws == 1 && (c == kNi || c == kYo))) continue;
    }
    if ((m_nAffix & kNumeralMode) == kNumeralMode && m_nSuusiLen >= we - ws) continue;
    if ((m_nAffix & 0x0F) != 0 && ws == 0) continue;
    if (m_pYomiAtr[start + we] & 0x90) continue;
    if (m_nSaveLen != 0 && m_nSaveLen >= we - ws) continue;
    m_nCurLen = static_cast<SHORT>(we);
    m_nParaStop = 0;
    m_nExtraMode = 1;
    m_nAffix |= kNumeralMode;
    m_nSuusiLen = static_cast<SHORT>(we - ws);
    return 1;
  }
  return 0;
}

short CAnalysis::JosusiChk(KHTBL* row, short withPrefix) {
  m_nLookMode = 2;
  m_dwWordInfo = 0;
  const short base = static_cast<short>(GetKnblst(m_nRouteSlot[0]) + (withPrefix ? m_nParaOfs : 0));
  WCHAR tail[kHyokiUnits + 1];
  const short tailLen = m_pYomi != nullptr && row->realln > row->byStemEnd
                            ? Yomi2Hyoki(m_pYomi + base + row->byStemEnd,
                                         static_cast<unsigned short>(row->realln - row->byStemEnd),
                                         tail, kHyokiMax, 0, 1, nullptr)
                            : 0;
  m_nHyokiMax = static_cast<SHORT>(kHyokiMax - tailLen);
  std::memset(m_byKkrHin, 0, sizeof m_byKkrHin);
  HinsiView(m_byKkrHin).Attr2() = 0x80;
  HinsiView(m_byKkrHin).NounClass() = hinbit::kNumeral;
  const short f = withPrefix ? row->bySettouLen : 0;
  return ReadDic(f, static_cast<short>(f + row->bySuusiLen - 1), withPrefix) == 1 ? 1 : 0;
}
