// CManager: the decision buffers. A commit copies the committed clauses out
// of the composition into the engine's DEC buffers (exactly the text of the
// last commit: the request writer reports it, undo restores it) and appends
// them to the KAI buffers (the clauses of the sentence still open, across
// commits; the last of them is the clause the next analysis may join to).
//
// Every copy is bounded by its buffer: 100 clauses, 200 reading bytes, 200
// notation bytes, 300 romaji bytes and 200 bytes of co-occurrence text; a
// limit is met by stopping or by emptying the sentence, never by writing
// past it.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/siji.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr int kReadingBytes = CE_MAX_KANA;
constexpr int kRomaBytes = CE_MAX_ROMA;
constexpr DWORD kBareFragment = 0x80000000;
constexpr short kUnitInside = -1;          // a romaji offset inside a typed unit

bool Digit(unsigned char b) { return b >= '0' && b <= '9'; }

// A sentence ends at '!' or '?', and at '.' or the kana full stop unless a
// digit stands before it ("3.5").
bool SentenceEnd(const unsigned char* reading, int pos) {
  const unsigned char b = reading[pos];
  if (b == '!' || b == '?') return true;
  if (b == '.' || b == 0xA1) return pos == 0 || !Digit(reading[pos - 1]);
  return false;
}

// The end of a clause's co-occurrence text, 0 when it has none.
int CatEnd(const unsigned char* state, const unsigned char* oth, const unsigned char* othLen,
           int i) {
  return state[i] ? oth[i] + othLen[i] : 0;
}

short Rebase(short offset, short base) {
  if (offset == kUnitInside) return kUnitInside;
  return static_cast<short>((offset & kRomaFlags) | ((offset - base) & ~kRomaFlags));
}

}  // namespace

short CManager::Set_UnDecisionBuf() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return 0;
  m_totalBunsetuCnt = static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum);
  m_totalYomiLen = static_cast<short>(ce->PreKanaLen + ce->CurKanaLen);
  m_totalRomaLen = static_cast<short>(ce->PreRomaLen + ce->CurRomaLen);
  m_totalHyokiLen = static_cast<short>(ce->PreMentionLen + ce->CurMentionLen);
  m_resultYomiLen = static_cast<WORD>(ce->PreKanaLen);
  m_resultHyokiLen = static_cast<WORD>(ce->PreMentionLen);
  m_resultClauseCount = ce->PreBunsetuNum;
  if (m_editState == kEditKugiri) KbstcSet18(0, m_henYomiLen);
  if (m_editState > kEditReading && ce->CurBunsetuNum > 0) {
    m_resultClauseCount = static_cast<short>(m_resultClauseCount + ce->CurBunsetuNum);
    m_resultYomiLen = static_cast<WORD>(m_resultYomiLen + ce->pKanaStopTbl[ce->CurBunsetuNum]);
    m_resultHyokiLen = static_cast<WORD>(m_resultHyokiLen + ce->pMentionStopTbl[ce->CurBunsetuNum]);
  }
  const auto putPending = [&] {
    if (m_pendingRoma == 0) return;
    if (ce->InputAttr & 0x04) {
      YomiPut();
    } else {
      YomiAmri();
    }
  };
  if (ce->HenMode == 2) putPending();
  const short converted = static_cast<short>(m_resultYomiLen - ce->PreKanaLen);
  if (m_editState == kEditReading ||
      (ce->HenMode == 2 && m_editState != kEditKugiri && converted < ce->CurKanaLen)) {
    putPending();
    KbstcSet18(ce->HenMode == 2 ? converted : 0, ce->CurKanaLen);
  }
  m_resultRomaLen = static_cast<short>(ce->CurRomaLen + ce->PreRomaLen);
  m_totalBunsetuCnt = m_resultClauseCount;
  return m_resultRomaLen;
}

void CManager::KbstcSet18(short from, short to) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || from >= to || m_resultClauseCount > CE_MAX_BUNSETU - 1) return;
  to = std::min<short>(to, ce->CurKanaLen);
  const unsigned char* attr = ce->pKanaAttribute;
  short i = std::max<short>(from, 0);
  while (i < to && m_resultClauseCount < CE_MAX_BUNSETU) {
    // A run of reading bytes typed alike (in a fixed input mode or not).
    const bool fixed = (attr[i] & kAttrFixed) != 0;
    short end = static_cast<short>(i + 1);
    while (end < to && ((attr[end] & kAttrFixed) != 0) == fixed) {
      if (m_editState == kEditKugiri && end == m_yomiCsr && i != m_yomiCsr) break;
      ++end;
    }
    WCHAR text[2 * CE_MAX_ROMA + 2] = {};
    int units = 0;
    ce->inhyget_w(i, end - i, text, &units);
    const int bytes = 2 * units;
    const int clause = m_resultClauseCount;  // its index in the composition
    const int at = m_resultHyokiLen;          // where its notation goes
    if (bytes > kNotationBytes || at + bytes > kNotationBytes) break;
    // In the delimiting state the converted clauses move up to make room.
    const int converted = ce->CurBunsetuNum;
    if (m_editState == kEditKugiri && converted > 0) {
      if (clause + converted >= CE_MAX_BUNSETU) break;
      const int base = ce->PreBunsetuNum;
      for (int k = clause + converted; k > clause; --k) {
        const int src = k - 1 - base, dst = k - base;
        ce->pKanaStopTbl[dst + 1] = ce->pKanaStopTbl[src + 1];
        ce->pMentionStopTbl[dst + 1] = static_cast<short>(ce->pMentionStopTbl[src + 1] + bytes);
        ce->pWordInfo[dst] = ce->pWordInfo[src];
        ce->WideTbl[k] = ce->WideTbl[k - 1];
        ce->CatStatetbl[k] = ce->CatStatetbl[k - 1];
        ce->CatPostbl[k] = ce->CatPostbl[k - 1];
        ce->CatOwnptbl[k] = ce->CatOwnptbl[k - 1];
        ce->CatOthptbl[k] = ce->CatOthptbl[k - 1];
        ce->CatOwnLentbl[k] = ce->CatOwnLentbl[k - 1];
        ce->CatOthLentbl[k] = ce->CatOthLentbl[k - 1];
      }
      const int rel = at - ce->PreMentionLen;
      const int tail = std::max(0, ce->CurMentionLen - rel);
      if (at + bytes + tail > kNotationBytes) break;
      std::memmove(ce->pMentionString + rel + bytes, ce->pMentionString + rel, tail);
      ce->CurMentionLen = static_cast<short>(ce->CurMentionLen + bytes);
    }
    m_resultClauseCount = static_cast<short>(clause + 1);
    m_resultYomiLen = static_cast<WORD>(m_resultYomiLen + (end - i));
    m_resultClauseAttr[clause] = attr[i];
    std::memcpy(ce->MentionString + at, text, bytes);
    ce->KanaStopTbl[clause + 1] =
        static_cast<short>(m_resultYomiLen + ce->KanaStopTbl[0] - ce->KanaStopTbl[ce->PreBunsetuNum]);
    ce->MentionStopTbl[clause + 1] = static_cast<short>(
        at + bytes + ce->MentionStopTbl[0] - ce->MentionStopTbl[ce->PreBunsetuNum]);
    m_resultHyokiLen = static_cast<WORD>(at + bytes);
    HTBL2& w = ce->WordInfo[clause];
    w.WordHyoLen = static_cast<BYTE>(bytes);
    w.FuzoYomiLen = 0;
    w.EnchoLen = 0;
    SetSotoWordInfoAll(static_cast<short>(clause));
    if (ce->CatStatetbl != nullptr) ce->CatStatetbl[clause] = 0;
    i = end;
  }
}

void CManager::Set_DecisionBuf(short n) {
  CConvertEngine* ce = m_pConvertEngine;
  const int total = m_totalBunsetuCnt;
  if (!ReadingReady()) return;
  if (total == 0) {
    // A commit of no clause commits no text: the last commit's text is
    // not reported again.
    ce->DecBunsetuCnt = ce->DecYomiLen = ce->DecHyokiLen = ce->DecRomaLen = 0;
    return;
  }
  if (total < n || n < 0 || total > CE_MAX_BUNSETU) return;
  UndoSplitSav();
  // 1. Positions from the base of the tables again.
  if (ce->PreBunsetuNum > 0) {
    for (int i = 0; i <= total; ++i) {
      ce->KanaStopTbl[i] = static_cast<short>(ce->KanaStopTbl[i] + ce->PreKanaLen);
      ce->MentionStopTbl[i] = static_cast<short>(ce->MentionStopTbl[i] + ce->PreMentionLen);
    }
    for (int j = 0; j <= std::min<int>(m_totalYomiLen, kReadingBytes); ++j) {
      short& r = ce->RomaAdjust[j];
      if (r != kUnitInside) r = Rebase(r, static_cast<short>(-ce->PreRomaLen));
    }
  }
  // From here the whole composition is the current part.
  ce->CurBunsetuNum = static_cast<short>(total);
  ce->CurKanaLen = m_totalYomiLen;
  ce->CurRomaLen = m_totalRomaLen;
  ce->CurMentionLen = m_totalHyokiLen;
  ce->PreBunsetuNum = ce->PreKanaLen = ce->PreRomaLen = ce->PreMentionLen = 0;
  BufPtrReset();

  // 2-3. The notation and the clause tables of the committed clauses.
  const int hyoki = std::max(0, std::min<int>(ce->MentionStopTbl[n] - ce->MentionStopTbl[0], kNotationBytes));
  ce->DecBunsetuCnt = n;
  ce->DecHyokiLen = static_cast<short>(hyoki);
  std::memset(ce->DEC_MentionString, 0, sizeof ce->DEC_MentionString);
  std::memcpy(ce->DEC_MentionString, ce->MentionString + ce->MentionStopTbl[0], hyoki);
  for (int i = 0; i <= n; ++i) {
    ce->DEC_KanaStopTbl[i] = static_cast<short>(ce->KanaStopTbl[i] - ce->KanaStopTbl[0]);
    ce->DEC_MentionStopTbl[i] = static_cast<short>(ce->MentionStopTbl[i] - ce->MentionStopTbl[0]);
    if (i < n) {
      ce->DEC_WordInfo[i] = ce->WordInfo[i];
      const int first = std::max(0, std::min<int>(ce->KanaStopTbl[i], kReadingBytes));
      m_resultClauseAttr[i] = ce->KanaAttribute[first];
    }
  }
  // 4. The reading, its attributes, sources and romaji.
  const int yomi = std::max(0, std::min<int>(ce->KanaStopTbl[n], std::min<int>(ce->CurKanaLen, kReadingBytes)));
  const short romaEnd = ce->RomaAdjust[yomi];
  const int roma = romaEnd == kUnitInside ? ce->CurRomaLen
                                          : std::min<int>(romaEnd & ~kRomaFlags, ce->CurRomaLen);
  ce->DecYomiLen = static_cast<short>(yomi);
  ce->DecRomaLen = static_cast<short>(std::max(0, std::min(roma, kRomaBytes)));
  std::memset(ce->DEC_KanaString, 0, sizeof ce->DEC_KanaString);
  std::memcpy(ce->DEC_KanaString, ce->KanaString, yomi);
  std::memcpy(ce->DEC_KanaAttribute, ce->KanaAttribute, yomi);
  // The source bytes of the commit, which its undo puts back.
  std::memcpy(m_decReadSource, ce->KanaReadSource, std::min<int>(yomi, sizeof m_decReadSource));
  std::memcpy(ce->DEC_RomaString, ce->RomaString, ce->DecRomaLen);
  const short base = ce->RomaAdjust[0] == kUnitInside ? 0 : ce->RomaAdjust[0];
  for (int j = 0; j <= yomi; ++j) ce->DEC_RomaAdjust[j] = Rebase(ce->RomaAdjust[j], base);

  // 5. The rest of the composition moves to the front.
  const int restYomi = std::max(0, ce->CurKanaLen - yomi);
  const int restRoma = std::max(0, ce->CurRomaLen - ce->DecRomaLen);
  m_totalYomiLen = static_cast<short>(m_totalYomiLen - yomi);
  m_totalRomaLen = static_cast<short>(m_totalRomaLen - ce->DecRomaLen);
  ce->CurKanaLen = static_cast<short>(restYomi);
  ce->CurRomaLen = static_cast<short>(restRoma);
  std::memmove(ce->KanaString, ce->KanaString + yomi, restYomi);
  std::memmove(ce->KanaAttribute, ce->KanaAttribute + yomi, restYomi);
  std::memmove(ce->KanaReadSource, ce->KanaReadSource + yomi, restYomi);
  std::memmove(ce->RomaString, ce->RomaString + ce->DecRomaLen, restRoma);
  const short cut = romaEnd == kUnitInside ? 0 : static_cast<short>(romaEnd & ~kRomaFlags);
  for (int j = 0; j <= restYomi; ++j) ce->RomaAdjust[j] = Rebase(ce->RomaAdjust[j + yomi], cut);
  ce->KanaString[restYomi] = 0;

  // 6. The clauses left, when a part was committed.
  if (n == total) {
    ce->CurMentionLen = 0;
    m_totalHyokiLen = 0;
    ce->CurBunsetuNum = 0;
    m_totalBunsetuCnt = 0;
  } else {
    const int restHyoki = std::max(0, ce->CurMentionLen - hyoki);
    std::memmove(ce->MentionString, ce->MentionString + hyoki, restHyoki);
    ce->CurMentionLen = static_cast<short>(restHyoki);
    m_totalHyokiLen = static_cast<short>(restHyoki);
    const int rest = total - n;
    for (int i = 0; i <= rest; ++i) {
      ce->KanaStopTbl[i] = static_cast<short>(ce->KanaStopTbl[i + n] - yomi);
      ce->MentionStopTbl[i] = static_cast<short>(ce->MentionStopTbl[i + n] - hyoki);
      if (i < rest) ce->WordInfo[i] = ce->WordInfo[i + n];
    }
    ce->CurBunsetuNum = static_cast<short>(rest);
    m_totalBunsetuCnt = static_cast<short>(rest);
  }
  // 7.
  BufPtrReset();
  // 8. The co-occurrence tables and the texts they point into.
  int text = 0;
  for (int i = 0; i <= n; ++i) {
    ce->DEC_CatStatetbl[i] = ce->CatStatetbl[i];
    ce->DEC_CatPostbl[i] = ce->CatPostbl[i];
    ce->DEC_CatOwnptbl[i] = ce->CatOwnptbl[i];
    ce->DEC_CatOthptbl[i] = ce->CatOthptbl[i];
    ce->DEC_CatOwnLentbl[i] = ce->CatOwnLentbl[i];
    ce->DEC_CatOthLentbl[i] = ce->CatOthLentbl[i];
    if (i < n && ce->CatStatetbl[i]) {
      const int sum = text + ce->CatOwnLentbl[i] + ce->CatOthLentbl[i];
      if (sum <= kCatValBytes) text = sum;
    }
  }
  std::memcpy(ce->DEC_CatValbuf, ce->CatValbuf, text);
  // 9.
  ce->DecWideCnt = ce->WideTblLastCnt;
  for (int i = 0; i < CE_WIDE_ENTRIES; ++i) ce->DEC_WideTblLast[i] = ce->WideTblLast[i];
}

void CManager::Set_KAIDecisionBuf(short keep) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  const int dec = std::max(0, std::min<int>(ce->DecBunsetuCnt, CE_MAX_BUNSETU));
  if (keep == 0) ce->KaiBunsetuCnt = 0;
  CRingBunsetuBuf* ring = m_pAnalysis != nullptr && m_pAnalysis->m_pSiji != nullptr
                              ? m_pAnalysis->m_pSiji->m_pRing
                              : nullptr;

  // 2. Where the sentences of the commit end.
  bool report = true;
  int start = 0, d = 0;
  const unsigned char* reading = ce->DEC_KanaString;
  for (int i = 1; i <= dec; ++i) {
    const int from = ce->DEC_KanaStopTbl[i - 1], to = ce->DEC_KanaStopTbl[i];
    if (from < 0 || to > ce->DecYomiLen || from >= to) continue;
    bool ended = false;
    if (ce->DEC_WordInfo[i - 1].TangoNo & kOtherWordKinds) {
      // A word of its own kind may hold a sentence end anywhere; that
      // sentence is not reported.
      for (int p = to - 1; p >= from && !ended; --p) ended = SentenceEnd(reading, p);
      if (ended) report = false;
    } else if (SentenceEnd(reading, to - 1)) {
      ended = true;
      if (ring != nullptr) ring->AddDEC(static_cast<short>(start), static_cast<short>(i));
    }
    if (ended) start = d = i;
  }

  // 3. A new sentence keeps what follows its start.
  if (d > 0) ce->KaiBunsetuCnt = 0;
  int first = d, count = dec - d;
  // 4. The co-occurrence texts to append and those the sentence holds.
  auto kaiText = [&] {
    int end = 0;
    for (int i = 0; i < ce->KaiBunsetuCnt; ++i)
      end = std::max(end, CatEnd(ce->KAI_CatStatetbl, ce->KAI_CatOthptbl, ce->KAI_CatOthLentbl, i));
    return end;
  };
  int added = 0;
  for (int i = first; i < dec; ++i) {
    if (!ce->DEC_CatStatetbl[i]) continue;
    const int sum = added + ce->DEC_CatOwnLentbl[i] + ce->DEC_CatOthLentbl[i];
    if (sum <= kCatValBytes) added = sum;
  }
  if (ce->KaiBunsetuCnt > 0 && added + kaiText() > kCatValBytes) ce->KaiBunsetuCnt = 0;

  // 5. The first clause joined to the last clause of the sentence: that
  // clause is replaced by the joined one and the fragment is not appended.
  if (d == 0 && count > 0 && ce->KaiBunsetuCnt > 0 && ce->m_nFuzoBunFlag &&
      ce->m_nFuzoNewLen == ce->DEC_KanaStopTbl[1] - ce->DEC_KanaStopTbl[0]) {
    const HTBL2& w = ce->DEC_WordInfo[0];
    if (w.TangoNo == kBareFragment && (w.HinsiInfo[4] & 0x80) && ce->m_nFuzoNewLen > 0) {
      const int y = ce->DEC_KanaStopTbl[1] - ce->DEC_KanaStopTbl[0];
      const int h = ce->DEC_MentionStopTbl[1] - ce->DEC_MentionStopTbl[0];
      if (ce->KaiYomiLen + y > kReadingBytes || ce->KaiHyokiLen + h > kNotationBytes) {
        ce->KaiBunsetuCnt = 0;
      } else if (Set_KAI_LastSave()) {
        first = 1;
        --count;
      }
    }
  }
  // 6.
  ce->m_nFuzoBunFlag = 0;
  if (ce->KaiBunsetuCnt == 0) {
    ce->KaiYomiLen = 0;
    ce->KaiHyokiLen = 0;
  }
  const int yFrom = ce->DEC_KanaStopTbl[first], yTo = ce->DEC_KanaStopTbl[first + count];
  const int hFrom = ce->DEC_MentionStopTbl[first], hTo = ce->DEC_MentionStopTbl[first + count];
  if (ce->KaiBunsetuCnt + count > CE_MAX_BUNSETU || ce->KaiYomiLen + (yTo - yFrom) > kReadingBytes ||
      ce->KaiHyokiLen + (hTo - hFrom) > kNotationBytes) {
    ce->KaiBunsetuCnt = 0;
    ce->KaiYomiLen = 0;
    ce->KaiHyokiLen = 0;
  }
  if (count <= 0 || yTo - yFrom > kReadingBytes || hTo - hFrom > kNotationBytes) {
    ce->KaiWideCnt = ce->DecWideCnt;
    for (int i = 0; i < CE_WIDE_ENTRIES; ++i) ce->KAI_WideTblLast[i] = ce->DEC_WideTblLast[i];
    return;
  }

  // 7. The clauses go behind the sentence's, their texts behind its texts.
  const int k0 = ce->KaiBunsetuCnt;
  if (k0 == 0) {
    ce->KAI_KanaStopTbl[0] = 0;
    ce->KAI_MentionStopTbl[0] = 0;
  }
  std::memcpy(ce->KAI_KanaString + ce->KaiYomiLen, ce->DEC_KanaString + yFrom, yTo - yFrom);
  std::memcpy(ce->KAI_KanaAttribute + ce->KaiYomiLen, ce->DEC_KanaAttribute + yFrom, yTo - yFrom);
  std::memcpy(ce->KAI_MentionString + ce->KaiHyokiLen, ce->DEC_MentionString + hFrom, hTo - hFrom);
  const int textBase = k0 > 0 ? kaiText() : 0;
  int textEnd = textBase;
  for (int c = 0; c < count; ++c) {
    const int s = first + c, t = k0 + c;
    ce->KAI_WordInfo[t] = ce->DEC_WordInfo[s];
    ce->KAI_KanaStopTbl[t + 1] = static_cast<short>(ce->KaiYomiLen + ce->DEC_KanaStopTbl[s + 1] - yFrom);
    ce->KAI_MentionStopTbl[t + 1] =
        static_cast<short>(ce->KaiHyokiLen + ce->DEC_MentionStopTbl[s + 1] - hFrom);
    ce->KAI_CatStatetbl[t] = 0;
    ce->KAI_CatPostbl[t] = ce->KAI_CatOwnptbl[t] = ce->KAI_CatOthptbl[t] = 0;
    ce->KAI_CatOwnLentbl[t] = ce->KAI_CatOthLentbl[t] = 0;
    if (!ce->DEC_CatStatetbl[s]) continue;
    // A text is kept at its offset plus the sentence's texts, when it fits.
    const int own = ce->DEC_CatOwnptbl[s], oth = ce->DEC_CatOthptbl[s];
    const int ownEnd = own + ce->DEC_CatOwnLentbl[s], othEnd = oth + ce->DEC_CatOthLentbl[s];
    if (std::max(ownEnd, othEnd) > kCatValBytes || textBase + std::max(ownEnd, othEnd) > kCatValBytes)
      continue;
    ce->KAI_CatStatetbl[t] = ce->DEC_CatStatetbl[s];
    ce->KAI_CatPostbl[t] = ce->DEC_CatPostbl[s];
    ce->KAI_CatOwnptbl[t] = static_cast<unsigned char>(textBase + own);
    ce->KAI_CatOthptbl[t] = static_cast<unsigned char>(textBase + oth);
    ce->KAI_CatOwnLentbl[t] = ce->DEC_CatOwnLentbl[s];
    ce->KAI_CatOthLentbl[t] = ce->DEC_CatOthLentbl[s];
    std::memcpy(ce->KAI_CatValbuf + textBase + own, ce->DEC_CatValbuf + own, ownEnd - own);
    std::memcpy(ce->KAI_CatValbuf + textBase + oth, ce->DEC_CatValbuf + oth, othEnd - oth);
    textEnd = std::max(textEnd, textBase + std::max(ownEnd, othEnd));
  }
  ce->KaiBunsetuCnt = static_cast<short>(k0 + count);
  ce->KaiYomiLen = static_cast<short>(ce->KaiYomiLen + yTo - yFrom);
  ce->KaiHyokiLen = static_cast<short>(ce->KaiHyokiLen + hTo - hFrom);
  ce->KaiWideCnt = ce->DecWideCnt;
  for (int i = 0; i < CE_WIDE_ENTRIES; ++i) ce->KAI_WideTblLast[i] = ce->DEC_WideTblLast[i];
  // 8.
  if (ring != nullptr && report)
    ring->AddKAI(static_cast<short>(ce->KaiBunsetuCnt - count), ce->KaiBunsetuCnt);
}

int CManager::Set_KAI_LastSave() {
  CConvertEngine* ce = m_pConvertEngine;
  const int k = ce->KaiBunsetuCnt - 1;
  if (k < 0 || k >= CE_MAX_BUNSETU) return 0;
  const int oldY = ce->KAI_KanaStopTbl[k + 1] - ce->KAI_KanaStopTbl[k];
  const int oldH = ce->KAI_MentionStopTbl[k + 1] - ce->KAI_MentionStopTbl[k];
  const int newY = ce->LastSaveYomiLen, newH = ce->LastSaveHyokiLen;
  // The joined clause replaces the last one only when it is whole and fits.
  if (newY <= 0 || newY > static_cast<int>(sizeof ce->LastSaveYomi) || newH < 0 ||
      newH > static_cast<int>(sizeof ce->LastSaveHyoki) - 2 || (newH & 1) ||
      ce->KaiYomiLen - oldY + newY > kReadingBytes || ce->KaiHyokiLen - oldH + newH > kNotationBytes)
    return 0;
  ce->KaiYomiLen = static_cast<short>(ce->KaiYomiLen + newY - oldY);
  ce->KaiHyokiLen = static_cast<short>(ce->KaiHyokiLen + newH - oldH);
  const int y = ce->KAI_KanaStopTbl[k], h = ce->KAI_MentionStopTbl[k];
  std::memcpy(ce->KAI_KanaString + y, ce->LastSaveYomi, newY);
  std::memcpy(ce->KAI_KanaAttribute + y, ce->LastSaveAttr, newY);
  std::memcpy(ce->KAI_MentionString + h, ce->LastSaveHyoki, newH);
  ce->KAI_KanaStopTbl[k + 1] = static_cast<short>(y + newY);
  ce->KAI_MentionStopTbl[k + 1] = static_cast<short>(h + newH);
  ce->KAI_WordInfo[k] = ce->LastSaveWordInfo;
  ce->KaiWideCnt = ce->LastSaveWideCnt;
  for (int i = 0; i < CE_WIDE_ENTRIES; ++i) ce->KAI_WideTblLast[i] = ce->LastSaveWide[i];
  return 1;
}
