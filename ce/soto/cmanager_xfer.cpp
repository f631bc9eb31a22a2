// CManager: the transfer of the chosen candidate into the notation of the
// focused clause (XferChg kind 0): the candidate's notation, then the
// notation of the reading tail it does not cover, in place of the clause's
// old notation, with the following clauses kept in step and the whole
// composition within its 200 bytes of notation. The script transfers of
// the after-conversion (kinds 3 to 7) belong to that family and stand in.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr int kNotationBytes = 200;  // notation of a composition
constexpr int kClauseUnits = 100;    // notation of one clause
constexpr int kTailUnits = 2 * CE_MAX_ROMA + 2;

bool HighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }

// A byte length of `text` cut to `room`, never inside a surrogate pair.
int CutNotation(const WCHAR* text, int bytes, int room) {
  if (bytes <= room) return bytes;
  bytes = room & ~1;
  if (bytes >= 2 && HighSurrogate(text[bytes / 2 - 1])) bytes -= 2;
  return bytes;
}

}  // namespace

short CManager::XferChg(short kind) {
  CConvertEngine* ce = m_pConvertEngine;
  if (kind != 0) return XferChgScript(kind);
  if (!ReadingReady() || ce->CurBunsetuNum <= 0) return 0;
  const short clauseEnd = ce->pKanaStopTbl[1];
  const bool noCandidate = m_editState == 3 || m_kohoCurrent >= m_kohoCount ||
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
      if (at >= 2 && at <= ce->CurMentionLen && HighSurrogate(text[at / 2 - 1])) cut -= 2;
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
        // Cut to nothing: this clause and those after it go.
        ce->CurBunsetuNum = static_cast<short>(i);
        hyoki = stop[i];
        ce->CurKanaLen = ce->pKanaStopTbl[i];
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
    // The candidate alone passes the limit: it is the only clause.
    ce->CurBunsetuNum = 1;
    ce->CurMentionLen = static_cast<short>(outBytes);
    stop[1] = static_cast<short>(outBytes);
    if (m_editState != 1 && m_editState != 8) {
      ce->CurKanaLen = clauseEnd;
      const short roma = ce->pRomaAdjust[clauseEnd];
      if (roma >= 0) ce->CurRomaLen = roma;
      if (m_yomiCsr > ce->CurKanaLen) m_yomiCsr = ce->CurKanaLen;
    }
  }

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
  return 0;
}
