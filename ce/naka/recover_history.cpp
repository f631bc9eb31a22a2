// CRecover: recovery by the correction history. The readings the user
// typed wrongly and corrected are put in place of what was typed again;
// the new reading is segmented, judged against the old analysis and handed
// back (reading, notation, clauses) for the session to offer as a side
// candidate. The engine is left as it was.
#include <algorithm>
#include <cstring>
#include <exception>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/recover.h"
#include "ce/naka/recover_text.h"

using namespace recover_text;

namespace {

constexpr DWORD kCorrectedWord = 0x4000000;  // not counted as unknown here
// Counted in bytes: 200 bytes are 100 UTF-16 units, which with a closing zero fill the 101-element
// buffer in UnifyZnhn.
constexpr int kNotationRoom = 200;

}  // namespace

// Returns 1 only for an accepted candidate. result.Records may already hold corrections from a
// reading that was then rejected, so go by the return value, not by what the lists hold.
int CRecover::RecHistory(CCorrectHistory& history, tagREC_RESULT& result) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_pAnalysis == nullptr || ce->pKanaString == nullptr || ce->pRomaString == nullptr ||
      ce->pRomaAdjust == nullptr || ce->pKanaStopTbl == nullptr || ce->pWordInfo == nullptr ||
      ce->CurKanaLen <= 0 || ce->CurKanaLen > kYomiMax || ce->CurRomaLen < 0 || ce->CurRomaLen > kKeyMax ||
      ce->CurBunsetuNum <= 0 || ce->CurBunsetuNum > REC_CHG::kClauses)
    return 0;
  const short mode = ce->RecMode;
  ce->RecMode = 1;
  if (!RecNewMemory()) {
    ce->RecMode = mode;
    return 0;
  }
  int answer = 0;
  bool started = false;
  try {
    RecMainFirst();
    // Set only after RecMainFirst returns: if that call throws, the restore below is skipped and
    // m_pSave is not copied over the engine's buffers.
    started = true;
    if (RecHistoryKana(history, result) && !m_bInfFail) {
      // Sorting can still move NewPos, and the kept prefix is chosen from the smallest NewPos, so
      // the sort comes first.
      RecSetSortRecInfo();
      RecSetNewYomiRecStart();
      if (m_pAnalysis->SepRecNewYomi(*this) == 1) {
        answer = RecHistoryEvaluate();
      } else {
        RecMainDeleteRecParInfoCurr();
      }
    }
    // The kept prefix may have left a positive clause count here; zeroing it stops the block below
    // from filling the result for a rejected candidate.
    if (!answer) pRecChg->RecBunCnt = 0;
    if (pRecChg->RecBunCnt > 0) {
      // Must run before the copy, because it can change notation and stops, and before the
      // restore, because it reads the new text still in pKanaString.
      UnifyZnhn();
      const REC_CHG& chg = *pRecChg;
      result.Yomi.assign(reinterpret_cast<const char*>(ce->pKanaString), ce->CurKanaLen);
      result.Hyoki.assign(reinterpret_cast<const char16_t*>(chg.RecHyoki), chg.RecHyokiLen / 2);
      result.WordInfo.clear();
      result.YomiStop.clear();
      result.HyokiStop.clear();
      // Stop tables have one entry more than there are clauses: 3 clauses give 3 word records and
      // 4 stops. Notation stops are byte offsets, so 12 becomes unit 6.
      for (int i = 0; i <= chg.RecBunCnt; ++i) {
        if (i < chg.RecBunCnt) result.WordInfo.push_back(chg.RecHtbl[i]);
        result.YomiStop.push_back(chg.RecKanaStop[i]);
        result.HyokiStop.push_back(static_cast<short>(chg.RecMentionStop[i] / 2));
      }
    }
  } catch (const std::exception&) {
    // What was reached stands; the engine is put back below.
  }
  if (started) RecSetPopConvState(m_pSave);
  RecMainDeleteRecParInfoCurr();
  RecDeleteMemory();
  ce->RecMode = mode;
  return answer;
}

int CRecover::RecHistoryKana(CCorrectHistory& history, tagREC_RESULT& result) {
  CCorrectHistory::SearchTable_tag table;
  if (!history.CreateSearchTable(table)) return 0;
  return RecMainPass([&] {
    CCorrectHistory::tag_Record record;
    if (RecHistorySub(history, table, &record)) {
      // RecHistorySub writes its step to slot m_nInfCnt without raising the count; this increment
      // is what keeps it.
      ++m_nInfCnt;
      result.Records.push_back(record);
      return true;
    }
    RecMainSetOrg();
    return false;
  });
}

// The tests all come before the first write to the reading and key buffers, so a return of 0
// leaves those buffers and the three cursors as they were.
int CRecover::RecHistorySub(const CCorrectHistory& history, const CCorrectHistory::SearchTable_tag& table,
                            CCorrectHistory::tag_Record* record) {
  CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  const int cur = m_nSrcCsr;
  if (!history.SearchByYomi(src.Yomi + cur, src.YomiLen - cur, *record, table)) return 0;
  const std::string& typed = record->strYomi;
  const std::string& corrected = record->strCorrectYomi;
  if (typed.empty() || corrected.empty() || record->strHyoki.empty()) return 0;
  const int tl = static_cast<int>(typed.size()), cl = static_cast<int>(corrected.size());
  if (cur + tl > src.YomiLen) return 0;
  // An index of -1 marks a character that shares the key run before it. With indexes 0, 2, -1, 4
  // and two typed characters from position 1, first becomes 2 and after 4, so two keys are
  // replaced. If no run follows, after is the key count.
  int after = src.RomaLen;
  for (int p = cur + tl; p < src.YomiLen; ++p) {
    if (src.RomaAdjust[p] != -1) {
      after = KeyIndex(src.RomaAdjust[p]);
      break;
    }
  }
  int first = after;
  for (int p = cur; p < cur + tl; ++p) {
    if (src.RomaAdjust[p] != -1) {
      first = KeyIndex(src.RomaAdjust[p]);
      break;
    }
  }
  // The corrected reading comes from a file: it is written only where the
  // reading and key buffers have room for it and for the rest.
  if (m_nNewCsr + cl > kYomiMax || m_nKeyCsr + cl > kKeyMax || !Room(cl - tl, cl - (after - first))) return 0;
  if (!RecSetInf(static_cast<short>(cur), m_nNewCsr, REC_INF::kHistory, 0, static_cast<short>(tl),
                 static_cast<short>(cl - tl))) {
    m_bInfFail = 1;
    return 0;
  }
  const unsigned char a = src.Attr[cur];
  const int d = m_nNewCsr;
  for (int i = 0; i < cl; ++i) {
    const unsigned char ch = static_cast<unsigned char>(corrected[i]);
    unsigned char at = a;
    // Applies to half-width kana bytes only, and turns an inherited attribute of 0x34 into 0x12.
    if (((a & 0x20) || (a & 0x14) == 0x14) && ch >= 0xA1 && ch <= 0xDF)
      at = static_cast<unsigned char>((at & ~(0x20 | 0x04 | 0x02)) | 0x02);
    at = ch >= '0' && ch <= '9' ? static_cast<unsigned char>(at | 0x80) : static_cast<unsigned char>(at & ~0x80);
    ce.pKanaString[d + i] = ch;
    ce.pKanaAttribute[d + i] = at;
    if (ce.pKanaReadSource != nullptr) ce.pKanaReadSource[d + i] = 0;
    // Each corrected byte becomes its own key run, with the byte itself as the key, which is why
    // the room test counts cl new keys.
    ce.pRomaAdjust[d + i] = static_cast<short>(m_nKeyCsr + i);
    ce.pRomaString[m_nKeyCsr + i] = ch;
  }
  m_nSrcCsr = static_cast<short>(cur + tl);
  m_nNewCsr = static_cast<short>(d + cl);
  m_nKeyCsr = static_cast<short>(m_nKeyCsr + cl);
  // RecSetPushRestState adds this to the key indexes of the text that follows: with after at 4 and
  // the key cursor now at 5, they move up by 1.
  m_nKeyOfs = static_cast<short>(m_nKeyCsr - after);
  return 1;
}

// Accepts the new reading only if each correction lies in the independent part of a clause and the
// count of unknown words compares well with the old analysis.
int CRecover::RecHistoryEvaluate() {
  const CConvertEngine& ce = *m_pEngine;
  const REC_CHG& chg = *pRecChg;
  const int count = chg.RecBunCnt;
  if (count <= 0) return 0;
  for (int i = m_nInfStart; i < m_nInfCnt; ++i) {
    const REC_INF* r = m_pInf[i];
    if (r == nullptr) return 0;
    const int from = r->NewPos, to = r->NewPos + r->NewLen;
    bool inside = false;
    for (int c = 0; c < count; ++c) {
      const int s = chg.RecKanaStop[c], e = chg.RecKanaStop[c + 1];
      if (from < s || from >= e) continue;
      // A correction may run into the clause's ending but not start there: for a clause from 0 to
      // 6 with FuzoYomiLen 2, it must start before 4 and end by 6.
      inside = to <= e && from < e - chg.RecHtbl[c].FuzoYomiLen;
      break;
    }
    if (!inside) return 0;
  }
  auto counted = [](const HTBL2& w, unsigned char first) {
    return IsUnknown(w) && !(w.TangoNo & kCorrectedWord) && (IsKana(first) || IsAsciiLetter(first));
  };
  // j counts unknown words in the old analysis, k in the new one. The old first characters come
  // from m_pSave because pKanaString already holds the new reading.
  int j = 0, k = 0;
  for (int c = 0; c < ce.CurBunsetuNum; ++c) {
    const int s = m_pSave->StopTbl[c];
    if (s >= 0 && s < m_pSave->YomiLen && counted(ce.pWordInfo[c], m_pSave->Yomi[s])) ++j;
  }
  for (int c = 0; c < count; ++c) {
    const int s = chg.RecKanaStop[c];
    if (s >= 0 && s < ce.CurKanaLen && counted(chg.RecHtbl[c], ce.pKanaString[s])) ++k;
  }
  // More clauses are accepted only if they remove all unknown words; fewer clauses need only not
  // add any. With equal counts and no such removal, the new analysis must have more flagged
  // clauses than the old.
  if (count > ce.CurBunsetuNum) return j > 0 && k == 0 ? 1 : 0;
  if (count < ce.CurBunsetuNum) return j >= k ? 1 : 0;
  if (j > 0 && k == 0) return 1;
  int oldFlags = 0, newFlags = 0;
  for (int c = 0; ce.CatStatetbl != nullptr && c < ce.CurBunsetuNum; ++c)
    oldFlags += ce.CatStatetbl[ce.PreBunsetuNum + c] != 0;
  for (int c = 0; c < count; ++c) newFlags += chg.RecCatKind[c] != 0;
  return j >= k && oldFlags < newFlags ? 1 : 0;
}

void CRecover::UnifyZnhn() {
  CConvertEngine& ce = *m_pEngine;
  REC_CHG& chg = *pRecChg;
  if (ce.ZnhnHykMode == 0 || m_pAnalysis == nullptr) return;
  for (int c = 0; c < chg.RecBunCnt; ++c) {
    HTBL2& w = chg.RecHtbl[c];
    const int s = chg.RecKanaStop[c], e = chg.RecKanaStop[c + 1];
    const int independent = (e - s) - w.FuzoYomiLen;
    const int at = chg.RecMentionStop[c];
    const int old = w.WordHyoLen;
    // These bounds keep the copy below inside both the local buffer and the used part of RecHyoki.
    if (independent <= 0 || old <= 0 || old > kNotationRoom || at < 0 || at + old > chg.RecHyokiLen) continue;
    WCHAR hyoki[101] = {};
    std::memcpy(hyoki, chg.RecHyoki + at, old);
    short bytes = static_cast<short>(old);
    DWORD tangoNo = w.TangoNo;
    if (!m_pAnalysis->SepUniExchgZnhnHyoki(ce.pKanaString + s, static_cast<short>(independent), hyoki, &bytes,
                                           &tangoNo, w.HinsiInfo, ce.pKanaAttribute + s,
                                           static_cast<short>(independent), w.TangoAttr))
      continue;
    const int t = bytes;
    if (t < 1 || t > kNotationRoom || (t & 1)) continue;
    if (t == old) {
      std::memcpy(chg.RecHyoki + at, hyoki, t);
      continue;
    }
    // A grown notation that would not fit keeps the clause's old one.
    const int diff = t - old;
    if (chg.RecHyokiLen + diff > kNotationRoom || w.WordHyoLen + diff > 255) continue;
    // The tail moves before the new notation is written, or a longer one would overwrite it. With
    // at 2, old 4, t 6 and 10 bytes in all, bytes 6 to 9 go to 8 to 11, and the later stops and
    // the length grow by 2.
    std::memmove(chg.RecHyoki + at + t, chg.RecHyoki + at + old, chg.RecHyokiLen - at - old);
    std::memcpy(chg.RecHyoki + at, hyoki, t);
    w.WordHyoLen = static_cast<BYTE>(t);
    for (int i = c + 1; i <= chg.RecBunCnt; ++i)
      chg.RecMentionStop[i] = static_cast<short>(chg.RecMentionStop[i] + diff);
    chg.RecHyokiLen = static_cast<short>(chg.RecHyokiLen + diff);
    chg.RecHyoki[chg.RecHyokiLen] = chg.RecHyoki[chg.RecHyokiLen + 1] = 0;
  }
}
