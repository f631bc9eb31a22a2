// CManager: the notation of the focused clause. Kind 0 writes the chosen
// candidate's notation, then the notation of the reading tail it does not
// cover; kinds 3 to 7 write a script form of what was typed (hiragana,
// katakana, the romaji, half width), converting at most 32 bytes at a time
// and delimiting the rest. Either way the new notation takes the place of
// the clause's old one, the following clauses are kept in step and the
// whole composition stays within its 200 bytes of notation.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/recover.h"
#include "ce/soto/cmanager.h"
#include "common/text_units.h"

using quibtext::IsHighSurrogate;

namespace {

constexpr int kClauseUnits = 100;    // notation of one clause
constexpr int kTailUnits = 2 * CE_MAX_ROMA + 2;
constexpr short kScriptMax = 32;     // source bytes one script transfer converts

// A byte length of `text` cut to `room`, never inside a surrogate pair.
int CutNotation(const WCHAR* text, int bytes, int room) {
  if (bytes <= room) return bytes;
  bytes = room & ~1;
  if (bytes >= 2 && IsHighSurrogate(text[bytes / 2 - 1])) bytes -= 2;
  return bytes;
}

}  // namespace

short CManager::XferChg(short kind) {
  CConvertEngine* ce = m_pConvertEngine;
  if (kind != 0) return XferChgScript(kind);
  if (!ReadingReady() || ce->CurBunsetuNum <= 0) return 0;
  const short clauseEnd = ce->pKanaStopTbl[1];
  const bool noCandidate = m_editState == kEditClauseReading || m_kohoCurrent >= m_kohoCount ||
                           ce->KohoTable == nullptr || m_kohoCurrent >= ce->KohoCount;

  // 1. The candidate part and the tail of the reading it leaves.
  WCHAR out[kClauseUnits + 1] = {};
  int units = 0, tailLen = clauseEnd;
  if (!noCandidate) {
    const HTBL& e = ce->KohoTable[m_kohoCurrent];
    const int pos = Hpcal(static_cast<short>(m_kohoCurrent));
    units = std::min<int>(e.WordHyoLen / 2, kClauseUnits);
    if (pos < 0 || pos + 2 * units > ce->KohoBufMax) units = 0;
    if (units > 0) std::memcpy(out, ce->KohoBuf + pos, 2 * units);
    tailLen = std::min<int>(e.FuzoYomiLen, clauseEnd);
  }
  WCHAR tail[kTailUnits] = {};
  int tailUnits = 0;
  if (tailLen > 0) ce->inhyget_w(clauseEnd - tailLen, tailLen, tail, &tailUnits);
  tailUnits = std::min(tailUnits, kClauseUnits);
  const bool fixedReading = noCandidate && (ce->pKanaAttribute[0] & 0x10);
  WCHAR work[kClauseUnits + 1] = {};
  if (!fixedReading) {
    if (ce->ZnhnUnityType != 0 && tailUnits > 0) {
      short n = 0;
      const short room = static_cast<short>(kClauseUnits - units);
      if (ce->UCSZenOrHanUnityString(tail, static_cast<short>(tailUnits), work, &n, room, 1) >= 0 &&
          n <= room) {
        std::memcpy(tail, work, 2 * n);
        tailUnits = n;
      }
    }
    int filtered = tailUnits;
    if (tailUnits > 0 && ce->FilterKanaString(tail, tailUnits, &filtered, 1) != 0 &&
        filtered <= kClauseUnits)
      tailUnits = filtered;
  } else if (ce->ZnhnUnityType != 0) {
    // A reading typed in a fixed mode keeps its form up to the notation
    // the clause had; only what lies beyond it is unified.
    const int kept = std::min(ce->pWordInfo[0].WordHyoLen / 2, tailUnits);
    short n = 0;
    const short room = static_cast<short>(kClauseUnits - units - kept);
    if (tailUnits > kept &&
        ce->UCSZenOrHanUnityString(tail + kept, static_cast<short>(tailUnits - kept), work, &n, room,
                                   1) >= 0 &&
        n <= room) {
      std::memcpy(tail + kept, work, 2 * n);
      tailUnits = kept + n;
    }
  }
  tailUnits = std::min(tailUnits, kClauseUnits - units);
  std::memcpy(out + units, tail, 2 * tailUnits);
  units += tailUnits;
  const int outBytes = 2 * units;

  // 3. The clause keeps its reading; the clauses after it follow.
  XferFollow(outBytes, clauseEnd, 0);
  XferFinish(out, outBytes);
  return 0;
}

void CManager::XferFollow(int outBytes, short clauseEnd, short readingShift) {
  CConvertEngine* ce = m_pConvertEngine;
  const int pre = ce->PreMentionLen;
  short* stop = ce->pMentionStopTbl;
  const int oldLen = stop[1] - stop[0];
  const int diff = outBytes - oldLen;
  if (m_yomiCsr > ce->CurKanaLen) m_yomiCsr = ce->CurKanaLen;
  if (ce->Knblst > m_yomiCsr) ce->Knblst = m_yomiCsr;
  if (ce->Knyest > m_yomiCsr) ce->Knyest = m_yomiCsr;
  if (pre + outBytes <= kNotationBytes) {
    const WCHAR* text = reinterpret_cast<const WCHAR*>(ce->pMentionString);
    int hyoki = ce->CurMentionLen + diff;
    if (pre + hyoki > kNotationBytes) {
      // The following notation is cut where the composition ends.
      int cut = kNotationBytes - pre;
      const int at = cut - diff;  // the same place in the old notation
      if (at >= 2 && at <= ce->CurMentionLen && IsHighSurrogate(text[at / 2 - 1])) cut -= 2;
      hyoki = cut;
    }
    const int follow = std::max(0, hyoki - outBytes);
    std::memmove(ce->pMentionString + outBytes, ce->pMentionString + oldLen, follow);
    stop[1] = static_cast<short>(outBytes);
    for (int i = 1; i < ce->CurBunsetuNum; ++i) {
      int end = stop[i + 1] + diff;
      if (end <= hyoki) {
        stop[i + 1] = static_cast<short>(end);
        continue;
      }
      end = hyoki;
      if (end <= stop[i]) {
        // Cut to nothing: this clause and those after it go, reading and
        // all (a delimited reading in front of them stays whole).
        ce->CurBunsetuNum = static_cast<short>(i);
        hyoki = stop[i];
        ce->CurKanaLen = static_cast<short>(ce->pKanaStopTbl[i] + readingShift);
        const short roma = ce->pRomaAdjust[ce->CurKanaLen];
        if (roma >= 0) ce->CurRomaLen = roma;
        if (m_yomiCsr > ce->CurKanaLen) m_yomiCsr = ce->CurKanaLen;
        break;
      }
      stop[i + 1] = static_cast<short>(end);
      ce->pWordInfo[i].WordHyoLen = static_cast<BYTE>(end - stop[i]);
      SetSotoWordInfoAll(static_cast<short>(ce->PreBunsetuNum + i));
    }
    ce->CurMentionLen = static_cast<short>(hyoki);
  } else {
    // The new notation alone passes the limit: it is the only clause.
    ce->CurBunsetuNum = 1;
    ce->CurMentionLen = static_cast<short>(outBytes);
    stop[1] = static_cast<short>(outBytes);
    if (m_editState != kEditReading && m_editState != kEditKugiri) {
      ce->CurKanaLen = clauseEnd;
      const short roma = ce->pRomaAdjust[clauseEnd];
      if (roma >= 0) ce->CurRomaLen = roma;
      if (m_yomiCsr > ce->CurKanaLen) m_yomiCsr = ce->CurKanaLen;
    }
  }
}

void CManager::XferFinish(const WCHAR* out, int outBytes) {
  CConvertEngine* ce = m_pConvertEngine;
  const int pre = ce->PreMentionLen;
  short* stop = ce->pMentionStopTbl;
  // 4-5. Over the limit the clause's notation is cut; the buffer never
  // holds more than the composition's 200 bytes.
  if (pre + ce->CurMentionLen > kNotationBytes) {
    Bst1stOverProc(out);
    m_bstOverFlg = 1;
    const int room = std::max(0, kNotationBytes - pre);
    const int cut = CutNotation(out, outBytes, room);
    ce->CurBunsetuNum = 1;
    ce->CurMentionLen = static_cast<short>(cut);
    stop[1] = static_cast<short>(cut);
  }
  std::memcpy(ce->pMentionString, out, CutNotation(out, outBytes, kNotationBytes - pre));
}

short CManager::XferChgScript(short kind) {
  if (!ReadingReady() || kind < 3 || kind > 7) return 0;
  CConvertEngine* ce = m_pConvertEngine;
  const bool readingInput = m_editState == kEditReading;
  if (!readingInput && m_editState != kEditKugiri && ce->CurBunsetuNum <= 0) return 0;
  const short* adjust = ce->pRomaAdjust;
  // The romaji is the source of the typed-letter kind, and of half width
  // asked for over the romaji.
  const bool fromRoma =
      kind == 5 || (kind == 6 && (m_editState == kEditTypedForm || (m_editState == kEditHalfWidthForm && m_atHenKind == 5)));
  // Romaji bytes up to reading position p, p first moved to a unit start.
  auto romaTo = [&](short p) {
    while (p < ce->CurKanaLen && adjust[p] == kRomaInUnit) ++p;
    const int n = RomaValue(adjust[p]) - RomaValue(adjust[0]);
    return static_cast<short>(std::clamp(n, 0, static_cast<int>(ce->CurRomaLen)));
  };

  // 1. The source: the focused clause's reading (all of it in reading
  // input, up to the delimiter in the delimiting state) or its romaji.
  short len = readingInput ? ce->CurKanaLen : m_editState == kEditKugiri ? m_yomiCsr : ce->pKanaStopTbl[1];
  if (len <= 0) return 0;  // nothing typed to take a form
  short roma = fromRoma ? (readingInput ? ce->CurRomaLen : romaTo(len)) : 0;
  if ((fromRoma ? roma : len) > kScriptMax) {
    // A long source is converted in parts: the delimiting state takes
    // the reading, and only its first 32 bytes are converted now.
    if (readingInput) {
      BstSift(0);
      m_henYomiLen = ce->CurKanaLen;
    } else if (m_editState != kEditKugiri) {
      m_henYomiLen = 0;
      const bool unfinished = ce->HenMode == 2 && ce->Knblst < ce->CurKanaLen;
      ToKugiriSub(unfinished ? static_cast<short>(ce->CurBunsetuNum + 1) : 1);
    }
    m_editState = kEditKugiri;
    short at = 0;
    if (fromRoma) {
      // The last unit start whose romaji ends within the 32 bytes.
      for (short p = 1; p <= m_henYomiLen; ++p) {
        if (adjust[p] == kRomaInUnit) continue;
        if (romaTo(p) > kScriptMax) break;
        at = p;
      }
    } else {
      at = kScriptMax;
      while (at > 0 && adjust[at] == kRomaInUnit) --at;
    }
    m_yomiCsr = len = at;
    roma = fromRoma ? romaTo(at) : 0;
  }

  // 2. Convert: the head takes the kind's form, a rest left by a shortened
  // katakana head stays hiragana.
  const unsigned char* source = fromRoma ? ce->pRomaString : ce->pKanaString;
  const short n = fromRoma ? roma : len;
  short head = n;
  if (!fromRoma && m_atHenCutFlg != 0 && m_atHenCutLen > 0 && m_atHenCutLen < n)
    head = m_atHenCutLen;
  const bool unify = ce->ZnhnHykExtraflg[2] != 0 && ce->ZnhnUnityType != 0;
  WCHAR out[kClauseUnits + 1] = {};
  int units = 0;
  // Appends what `convert` writes, width-unified when the settings ask.
  auto put = [&](auto convert) {
    WCHAR part[kScriptMax + 1] = {};
    int got = std::max(convert(part), 0);
    if (unify && got > 0) {
      WCHAR wide[kClauseUnits + 1] = {};
      short m = 0;
      const short room = static_cast<short>(kClauseUnits - units);
      if (ce->UCSZenOrHanUnityString(part, static_cast<short>(got), wide, &m, room, 1) >= 0 &&
          m <= room) {
        std::memcpy(out + units, wide, 2 * m);
        units += m;
        return;
      }
    }
    got = std::min(got, kClauseUnits - units);
    std::memcpy(out + units, part, 2 * got);
    units += got;
  };
  put([&](WCHAR* part) {
    if (kind == 6 || kind == 7) return ce->HanCvts_w(source, head, part);
    return ce->hkcvt_w(kind == 3 ? 1 : 0, source, head, part);
  });
  m_atHenHyokiLen = static_cast<short>(2 * units);
  if (head < n) put([&](WCHAR* part) { return ce->hkcvt_w(1, source + head, n - head, part); });
  const int outBytes = 2 * units;

  // A form that does not fit the notation limit is not written at all.
  if (ce->PreMentionLen + outBytes > kNotationBytes) {
    m_bstOverFlg = 1;
    return 1;
  }

  // 3. Place it.
  short* kana = ce->pKanaStopTbl;
  short* stop = ce->pMentionStopTbl;
  if (m_editState == kEditReading) {
    // The whole reading becomes one clause.
    ce->CurBunsetuNum = 1;
    kana[0] = 0;
    kana[1] = ce->CurKanaLen;
    stop[0] = 0;
    stop[1] = static_cast<short>(outBytes);
    ce->CurMentionLen = static_cast<short>(outBytes);
    if (ce->HenMode == 2) {
      if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
      m_yomiCsr = ce->Knblst = ce->Knyest = ce->CurKanaLen;
    }
  } else if (m_editState == kEditKugiri) {
    // The delimited reading up to the delimiter becomes a new first clause
    // in front of the clauses behind.
    EndBstDelCheck(1, static_cast<short>(outBytes));
    const int base = ce->PreBunsetuNum;
    const short count = ce->CurBunsetuNum;
    for (short j = count; j >= 0; --j) {
      kana[j + 1] = static_cast<short>(kana[j] + m_yomiCsr);
      stop[j + 1] = stop[j];
    }
    kana[0] = stop[0] = 0;
    for (short j = count; j > 0; --j) ce->pWordInfo[j] = ce->pWordInfo[j - 1];
    ce->pWordInfo[0].clear();
    if (m_pAnalysis != nullptr && m_pAnalysis->m_pRecover != nullptr)
      m_pAnalysis->m_pRecover->RecSetDelRecover(&ce->pWordInfo[0]);
    ce->pWordInfo[0].WordHyoLen = static_cast<BYTE>(outBytes);
    if (ce->CatStatetbl != nullptr) {
      for (int j = base + count; j > base; --j) {
        ce->CatStatetbl[j] = ce->CatStatetbl[j - 1];
        ce->CatPostbl[j] = ce->CatPostbl[j - 1];
        ce->CatOwnptbl[j] = ce->CatOwnptbl[j - 1];
        ce->CatOthptbl[j] = ce->CatOthptbl[j - 1];
        ce->CatOwnLentbl[j] = ce->CatOwnLentbl[j - 1];
        ce->CatOthLentbl[j] = ce->CatOthLentbl[j - 1];
      }
      ce->CatStatetbl[base] = 0;
      ce->CatOwnLentbl[base] = ce->CatOthLentbl[base] = 0;
    }
    ce->CurBunsetuNum = static_cast<short>(count + 1);
    XferFollow(outBytes, m_yomiCsr, static_cast<short>(m_henYomiLen - m_yomiCsr));
  } else {
    XferFollow(outBytes, len, 0);
  }
  XferFinish(out, outBytes);
  return 0;
}
