// CRecover: the object, one recovery pass over the current clauses, the
// copy of unchanged units and the choice between the old analysis and the
// recovered one.
#include "ce/naka/recover.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/recover_text.h"

using namespace recover_text;

namespace {

// Values of the engine's RecMode. Mode 1 runs a pass and leaves its buffers allocated, mode 2
// drops records and buffers, mode 3 allocates only pRecChg and frees it in the same call.
// SepRecover ignores other values.
constexpr short kRecRecover = 1;
constexpr short kRecForget = 2;
constexpr short kRecJump = 3;

}  // namespace

CRecover::CRecover(CConvertEngine* engine, CAnalysis* analysis)
    : m_pEngine(engine), m_pAnalysis(analysis) {}

CRecover::~CRecover() {
  // The snapshot and the states go too: nothing else frees them when the
  // owner goes between a pass and the manager's take-over.
  RecDeleteMemory();
  for (int i = 0; i < kRecords; ++i) {
    FreeInf(i);
    FreePar(i);
  }
}

// The low 12 bits of an adjust entry are an index into the keys, the upper four are flags: 0x2005
// gives 5. The marker -1 has to be tested before masking, or it would come out as index 4095.
short CRecover::KeyIndex(short v) { return v == -1 ? static_cast<short>(-1) : static_cast<short>(v & 0x0FFF); }

void CRecover::FreeInf(int slot) {
  delete m_pInf[slot];
  m_pInf[slot] = nullptr;
}

void CRecover::FreePar(int slot) {
  delete m_pPar[slot];
  m_pPar[slot] = nullptr;
}

// Records are allocated on first use. An occupied slot comes back with its old contents, and the
// caller has to handle null, which stands for both a slot out of range and a failed allocation.
REC_INF* CRecover::Inf(int slot) {
  if (slot < 0 || slot >= kRecords) return nullptr;
  if (m_pInf[slot] == nullptr) m_pInf[slot] = new (std::nothrow) REC_INF();
  return m_pInf[slot];
}

void CRecover::SepRecover() {
  if (m_pEngine == nullptr) return;
  switch (m_pEngine->RecMode) {
    case kRecRecover:
      // After a failed pass the object stays allocated with a clause count of 0, so whoever reads
      // it finds no recovered clauses.
      if (RecNewMemory() && !RecMain() && pRecChg != nullptr) pRecChg->RecBunCnt = 0;
      break;
    case kRecForget:
      RecInit();
      break;
    case kRecJump:
      if (RecNewMemory()) {
        RecJmpMain();
        RecDeleteMemory();
      }
      break;
    default:
      break;
  }
}

void CRecover::RecInit() {
  RecMainDeleteRecParInfoAll();
  // The snapshot is freed, not only forgotten: nobody else holds it.
  RecDeleteMemory();
}

// All or nothing: either every buffer the current mode needs exists and 1 is returned, or all of
// them are freed and the answer is 0. An existing pRecChg is reset to its initial values, while
// the two saved states are reused as they are, since RecMainFirst fills them.
int CRecover::RecNewMemory() {
  if (pRecChg == nullptr) {
    pRecChg = new (std::nothrow) REC_CHG();
    if (pRecChg == nullptr) {
      RecDeleteMemory();
      return 0;
    }
  } else {
    *pRecChg = REC_CHG();
  }
  // The jump needs only pRecChg, so it leaves before the states are allocated.
  if (m_pEngine != nullptr && m_pEngine->RecMode == kRecJump) return 1;
  if (m_pSave == nullptr) m_pSave = new (std::nothrow) CONV_STATE();
  if (m_pSrc == nullptr) m_pSrc = new (std::nothrow) CONV_STATE();
  if (m_pEngine != nullptr && m_pEngine->RecMode == kRecRecover && m_pEijiMark == nullptr)
    m_pEijiMark = new (std::nothrow) unsigned char[kYomiMax + 1]();
  if (m_pSave == nullptr || m_pSrc == nullptr ||
      (m_pEngine != nullptr && m_pEngine->RecMode == kRecRecover && m_pEijiMark == nullptr)) {
    RecDeleteMemory();
    return 0;
  }
  return 1;
}

void CRecover::RecDeleteMemory() {
  delete pRecChg;
  pRecChg = nullptr;
  delete m_pSave;
  m_pSave = nullptr;
  delete m_pSrc;
  m_pSrc = nullptr;
  delete[] m_pEijiMark;
  m_pEijiMark = nullptr;
}

void CRecover::RecMainDeleteRecParInfoAll() {
  for (int i = 0; i < kRecords; ++i) {
    FreeInf(i);
    FreePar(i);
  }
  m_nInfCnt = m_nInfStart = 0;
  m_nParCnt = m_nParStart = 0;
}

// Undoes the records of the current pass only. With a start of 3 and a count of 5, slots 3 and up
// are freed and the count returns to 3. The loops run to the end of the table, so a slot allocated
// but not yet counted goes too.
void CRecover::RecMainDeleteRecParInfoCurr() {
  for (int i = std::max<int>(0, m_nInfStart); i < kRecords; ++i) FreeInf(i);
  m_nInfCnt = std::min<short>(m_nInfCnt, m_nInfStart);
  for (int i = std::max<int>(0, m_nParStart); i < kRecords; ++i) FreePar(i);
  m_nParCnt = std::min<short>(m_nParCnt, m_nParStart);
}

// ---- The pass ---------------------------------------------------------------

void CRecover::RecMainFirst() {
  CConvertEngine& ce = *m_pEngine;
  // Two copies with different lives: m_pSave stays as the state to restore when the pass fails,
  // while m_pSrc is what the steps read as they overwrite the engine's own buffers.
  RecSetPushConvState(m_pSave);
  RecSetPushConvState(m_pSrc);
  RecSetChkStart();
  const short count = ce.CurBunsetuNum;
  const short boundary =
      (ce.pKanaStopTbl != nullptr && count >= 0 && count <= REC_CHG::kClauses) ? ce.pKanaStopTbl[count] : 0;
  // Records of earlier passes are dropped only when no earlier clauses remain and the reading
  // reaches at least to the end of the last clause. This has to come before the start indexes are
  // taken from the counts below.
  if (ce.PreBunsetuNum == 0 && (ce.HenMode != 2 || m_nChkBun == 0) && ce.CurKanaLen >= boundary)
    RecMainDeleteRecParInfoAll();
  // From here the records of this pass are those from m_nInfStart up to m_nInfCnt; the choice and
  // the clean-up both rely on that range.
  m_nInfStart = m_nInfCnt;
  m_nParStart = m_nParCnt;
  m_nKeyOfs = 0;
  m_nSkip = 0;
  m_bKeyKana = 0;
  m_bEiji = 0;
  m_bInfFail = 0;
  if (m_pEijiMark != nullptr) std::memset(m_pEijiMark, 0, 4);
}

// Half-width kana begin at 0xA6 in JIS X 0201, so one key above 0xA5 means the keys are not plain
// romaji input. An empty key buffer passes.
int CRecover::RecChkRmbufKana(const unsigned char* keys, int n) {
  for (int i = 0; i < n; ++i) {
    if (keys[i] > 0xA5) return 0;
  }
  return 1;
}

int CRecover::RecChkRmbufEiji(const unsigned char* keys, int n) {
  for (int i = 0; i < n; ++i) {
    if (IsAsciiLetter(keys[i])) return 1;
  }
  return 0;
}

// Rewrites the reading in the engine's buffers, has it analysed again and keeps the result only if
// RecMainSelect prefers it. A return from the checks below happens before anything is saved or
// changed, so it needs no restoring.
int CRecover::RecMain() {
  CConvertEngine& ce = *m_pEngine;
  if (m_pAnalysis == nullptr || pRecChg == nullptr || m_pSave == nullptr || m_pSrc == nullptr ||
      ce.pKanaString == nullptr || ce.pRomaString == nullptr || ce.pRomaAdjust == nullptr ||
      ce.pKanaStopTbl == nullptr || ce.pWordInfo == nullptr || ce.CurKanaLen <= 0 ||
      ce.CurKanaLen > kYomiMax || ce.CurRomaLen < 0 || ce.CurRomaLen > kKeyMax ||
      ce.CurBunsetuNum <= 0 || ce.CurBunsetuNum > REC_CHG::kClauses)
    return 0;
  RecMainFirst();
  bool ok = true;
  // Outside kana input mode the keys decide the route: all up to 0xA5 take the romaji rules, kana
  // keys without a letter take the kana rules, and a mixture of kana and letters is given up.
  if (ce.KanaInputMode == 0) {
    if (RecChkRmbufKana(m_pSrc->Roma, m_pSrc->RomaLen)) {
      m_bEiji = RecEiji();
      // The English step has already rewritten the engine's buffers, so the source is taken again
      // and the romaji rules build on its result. After that step, a romaji pass that changes
      // nothing is no failure.
      if (m_bEiji) RecSetPushConvState(m_pSrc);
      if (!RecMainRoma() && !m_bEiji) ok = false;
    } else if (!RecChkRmbufEiji(m_pSrc->Roma, m_pSrc->RomaLen)) {
      m_bKeyKana = 1;
      if (!RecMainKana()) ok = false;
    } else {
      ok = false;
    }
  } else if (!RecMainKana()) {
    ok = false;
  }
  if (ok && !m_bInfFail && m_nInfCnt > m_nInfStart) {
    RecSetSortRecInfo();
    RecSetNewYomiRecStart();
    if (m_pAnalysis->SepRecNewYomi(*this) == 1 && RecMainSelect(m_bEiji) == 1) {
      ce.Knblst = m_pAnalysis->GetKnblst(0);
      ce.Knyest = m_pAnalysis->m_nKnbNext;
      RecSetRecMask();
      return 1;
    }
  }
  // Every failure after RecMainFirst ends here: the records of this pass go, and the engine gets
  // back the state saved before the first rewrite.
  RecMainDeleteRecParInfoCurr();
  RecSetPopConvState(m_pSave);
  return 0;
}

// Tells whether a step may add this many reading codes and keys. The rest of the source is counted
// as copied unchanged: with 10 source codes, the new cursor at 5, the source cursor at 4 and 1
// code to add, the reading would be 12 long. Text of the earlier clauses uses up part of the same
// limits.
bool CRecover::Room(int yomi, int keys) const {
  const CConvertEngine& ce = *m_pEngine;
  const int yomiRoom = std::min(kYomiMax, kYomiMax - ce.PreKanaLen);
  const int keyRoom = std::min(kKeyMax, kKeyMax - ce.PreRomaLen);
  return m_pSrc->YomiLen + (m_nNewCsr - m_nSrcCsr) + yomi <= yomiRoom &&
         m_pSrc->RomaLen + m_nKeyOfs + keys <= keyRoom;
}

// Walks the source once, building the new reading and keys in the engine's buffers. Each call of
// the step has to move m_nSrcCsr forward, by a rewrite or by RecMainSetOrg, or the loop does not
// end.
int CRecover::RecMainPass(const std::function<bool()>& step) {
  CConvertEngine& ce = *m_pEngine;
  m_nSrcCsr = m_nNewCsr = m_nKeyCsr = 0;
  bool changed = false;
  while (m_nSrcCsr < m_pSrc->YomiLen) {
    // With the record table full no further rewrite could be noted, so the remaining source is
    // handed over in one go and the walk stops.
    if (m_nInfCnt >= kRecords) {
      RecSetPushRestState();
      break;
    }
    if (m_nSrcCsr < m_nStartPos) {
      RecMainSetOrg();
      continue;
    }
    if (step()) changed = true;
  }
  if (!changed) return 0;
  ce.pKanaString[m_nNewCsr] = 0;
  ce.pRomaString[m_nKeyCsr] = 0;
  // The entry one past the reading holds the key length, which gives the last unit an end for its
  // keys.
  ce.pRomaAdjust[m_nNewCsr] = m_nKeyCsr;
  ce.CurKanaLen = m_nNewCsr;
  ce.CurRomaLen = m_nKeyCsr;
  return 1;
}

int CRecover::RecMainRoma() {
  if (m_pEngine->InputSupportMode != 1 || m_pSrc->YomiLen <= 0) return 0;
  return RecMainPass([this] {
    if (m_nSkip > 0) {
      --m_nSkip;
      RecMainSetOrg();
      return false;
    }
    // The order matters: a cut is tried only when no change applied, an addition only when neither
    // did, and the unit is copied as it stands when all three decline.
    int r = RecMainChkChg();
    if (r == 0) r = RecMainChkCut();
    if (r == 0) r = RecMainChkAdd();
    if (r == 0) RecMainSetOrg();
    // r == 2: the skip count copies the matched text unchanged.
    return r == 1 && m_nSkip == 0;
  });
}

int CRecover::RecMainKana() {
  if (m_pEngine->InputSupportMode != 1 || m_pSrc->YomiLen <= 0) return 0;
  return RecMainPass([this] {
    // The checks stop at the first one that applies, so at most one kana rule rewrites the text at
    // a given cursor position.
    if (RecMainChkHandaku() || RecMainChkDaku() || RecMainChkTu() || RecMainChkWa() || RecMainChkSmall())
      return true;
    RecMainSetOrg();
    return false;
  });
}

// Copies one unit, its reading codes together with the keys that produced them. With romaji keys,
// codes marked -1 belong to the code before: for entries 0, -1, 3 one call copies two codes and
// keys 0 to 2.
void CRecover::RecMainSetOrg() {
  CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  const bool kanaKeys = ce.KanaInputMode != 0 || m_bKeyKana != 0;
  const int first = m_nSrcCsr;
  do {
    const int s = m_nSrcCsr, n = m_nNewCsr;
    ce.pKanaString[n] = src.Yomi[s];
    ce.pKanaAttribute[n] = src.Attr[s];
    if (ce.pKanaReadSource != nullptr) ce.pKanaReadSource[n] = src.InAttr[s];
    const short v = src.RomaAdjust[s];
    if (v == -1) {
      ce.pRomaAdjust[n] = -1;
      // The skip count is in reading codes, and the caller has counted off only the first one, so
      // each further code of the unit is taken off here.
      if (m_nSkip > 0) --m_nSkip;
    } else {
      // The flag bits stay and only the index moves, by the number of keys that earlier steps
      // added or removed: 0x1005 with an offset of -1 becomes 0x1004.
      ce.pRomaAdjust[n] = static_cast<short>((v & 0xF000) | ((KeyIndex(v) + m_nKeyOfs) & 0x0FFF));
    }
    ++m_nSrcCsr;
    ++m_nNewCsr;
  } while (!kanaKeys && m_nSrcCsr < src.YomiLen && src.RomaAdjust[m_nSrcCsr] == -1);
  // The unit's keys.
  int from = KeyIndex(src.RomaAdjust[first]);
  // A unit's keys run up to the first key of the next unit, or to the end of the keys for the last
  // one.
  int to = m_nSrcCsr < src.YomiLen ? KeyIndex(src.RomaAdjust[m_nSrcCsr]) : src.RomaLen;
  if (to < 0) to = src.RomaLen;
  // With kana keys each code has exactly one key. A code without an index of its own takes the key
  // just before the next unit's.
  if (kanaKeys) {
    if (from < 0) from = to - 1;
    to = from + 1;
  }
  if (from < 0) return;
  to = std::min<int>(to, src.RomaLen);
  for (int k = from; k < to && m_nKeyCsr < kKeyMax; ++k) ce.pRomaString[m_nKeyCsr++] = src.Roma[k];
}

// ---- The choice ---------------------------------------------------------------

int CRecover::RecMainChkStopTblOver() const {
  // Each record of this pass has to lie within a single recovered clause, and an English word has
  // to start its clause. With stops 0, 3, 6 a record covering 2 to 4 crosses the stop at 3 and
  // fails. A record of length 0 is treated as covering one code.
  const REC_CHG& chg = *pRecChg;
  if (chg.RecBunCnt <= 0) return 0;
  for (int i = m_nInfStart; i < m_nInfCnt; ++i) {
    const REC_INF* r = m_pInf[i];
    if (r == nullptr) return 0;
    const int from = r->NewPos, to = r->NewPos + std::max<int>(r->NewLen, 1);
    bool inside = false;
    for (int c = 0; c < chg.RecBunCnt; ++c) {
      const int s = chg.RecKanaStop[c], e = chg.RecKanaStop[c + 1];
      if (r->Kind == REC_INF::kEiji ? from == s : (from >= s && from < e)) {
        inside = to <= e;
        break;
      }
    }
    if (!inside) return 0;
  }
  return 1;
}

int CRecover::LetterFreeAdjacent(const unsigned char* y, const unsigned char* attr, int len, int from,
                                 int to) const {
  for (int p = from; p < to; ++p) {
    if (!IsAsciiLetter(y[p]) || (attr[p] & kFixed)) continue;
    // Neighbours are looked up in the whole reading, not just in the given range, so a letter at
    // the edge of a clause also counts when the next clause starts with kana.
    const bool before = p > 0 && (IsAsciiLetter(y[p - 1]) || IsKana(y[p - 1]));
    const bool after = p + 1 < len && (IsAsciiLetter(y[p + 1]) || IsKana(y[p + 1]));
    if (before || after) return 1;
  }
  return 0;
}

// The unknown clauses beginning with kana (with English words also with a
// letter) of the old analysis or of the snapshot; `letters` counts those
// holding a free letter next to a letter or kana.
int CRecover::SelectCount(bool snapshot, int eiji, int* letters, bool* reject) const {
  // The old clauses have to be read against m_pSave, because the engine's buffers already hold the
  // rewritten reading, which belongs to the recovered clauses in pRecChg.
  const CConvertEngine& ce = *m_pEngine;
  const REC_CHG& chg = *pRecChg;
  const int count = snapshot ? chg.RecBunCnt : ce.CurBunsetuNum;
  const unsigned char* y = snapshot ? ce.pKanaString : m_pSave->Yomi;
  const unsigned char* attr = snapshot ? ce.pKanaAttribute : m_pSave->Attr;
  const int len = snapshot ? ce.CurKanaLen : m_pSave->YomiLen;
  int n = 0;
  *letters = 0;
  for (int c = 0; c < count; ++c) {
    const HTBL2& w = snapshot ? chg.RecHtbl[c] : ce.pWordInfo[c];
    const int s = snapshot ? chg.RecKanaStop[c] : ce.pKanaStopTbl[c];
    const int e = snapshot ? chg.RecKanaStop[c + 1] : ce.pKanaStopTbl[c + 1];
    if (s < 0 || s >= len || !IsUnknown(w)) continue;
    if (!(IsKana(y[s]) || (eiji && IsAsciiLetter(y[s])))) continue;
    ++n;
    if (!eiji) continue;
    const int free = LetterFreeAdjacent(y, attr, len, s, std::min(e, len));
    if (free) {
      ++*letters;
    } else if (snapshot && reject != nullptr) {
      // A word recovered right beside a clause that is left unknown and
      // has no letter to recover: the split went wrong.
      auto eijiIn = [&](int k) {
        if (k < 0 || k >= count) return false;
        for (int i = m_nInfStart; i < m_nInfCnt; ++i) {
          const REC_INF* r = m_pInf[i];
          if (r != nullptr && r->Kind == REC_INF::kEiji && r->NewPos >= chg.RecKanaStop[k] &&
              r->NewPos < chg.RecKanaStop[k + 1])
            return true;
        }
        return false;
      };
      auto wallEnd = [&](int k) {
        const int end = chg.RecKanaStop[k + 1];
        return end > 0 && end <= len && IsYomiKabe(y[end - 1]);
      };
      // The neighbour's index is checked in eijiIn first, so wallEnd is not reached with a clause
      // outside the table.
      if ((eijiIn(c - 1) && wallEnd(c - 1)) || (eijiIn(c + 1) && wallEnd(c))) *reject = true;
    }
  }
  return n;
}

int CRecover::RecMainSelect(int eiji) {
  const CConvertEngine& ce = *m_pEngine;
  if (pRecChg == nullptr || pRecChg->RecBunCnt <= 0 || !RecMainChkStopTblOver()) return 0;
  int oldLetters = 0, newLetters = 0;
  bool reject = false;
  const int oldCount = SelectCount(false, eiji, &oldLetters, nullptr);
  const int newCount = SelectCount(true, eiji, &newLetters, &reject);
  if (reject) return 0;
  // Fewer clauses and at least as many are judged by different rules. The new analysis wins
  // outright only if the old one had free letters, the new one has none and the unknown clauses
  // did not increase. Without an English step both letter counts are 0, so RecMainSelectInc
  // decides.
  if (pRecChg->RecBunCnt < ce.CurBunsetuNum) return RecMainSelectDec(oldCount, newCount);
  if (oldLetters < 1 || newLetters != 0 || oldCount < newCount)
    return RecMainSelectInc(oldCount, newCount);
  return 1;
}

int CRecover::RecMainSelectInc(int oldCount, int newCount) {
  const CConvertEngine& ce = *m_pEngine;
  const REC_CHG& chg = *pRecChg;
  auto doubleCut = [](const REC_INF* r) {
    return r != nullptr && r->Kind == REC_INF::kCut && (r->Rule == 26 || r->Rule == 27);
  };
  bool allCuts = m_nInfCnt > m_nInfStart;
  for (int i = m_nInfStart; i < m_nInfCnt; ++i) allCuts = allCuts && doubleCut(m_pInf[i]);
  // Unless the recovery removed every unknown clause, it has to keep the clause count, lower the
  // number of unknown ones, and either begin with an English word or consist of double cuts alone.
  if (oldCount < 1 || newCount != 0) {
    if (chg.RecBunCnt != ce.CurBunsetuNum || newCount >= oldCount) return 0;
    const REC_INF* first = m_nInfCnt > m_nInfStart ? m_pInf[m_nInfStart] : nullptr;
    return (first != nullptr && first->Kind == REC_INF::kEiji) || allCuts ? 1 : 0;
  }
  if (chg.RecBunCnt == ce.CurBunsetuNum) return 1;
  if (allCuts) return 1;
  // Each added clause has to be paid for by an acceptable step: going from 2 clauses to 4 takes
  // two of them. English words and double cuts count anywhere, additions and changes by rule 4 or
  // 5 only in an unknown clause that starts with kana.
  int acceptable = 0;
  for (int i = m_nInfStart; i < m_nInfCnt; ++i) {
    const REC_INF* r = m_pInf[i];
    if (r == nullptr) continue;
    if (r->Kind == REC_INF::kEiji || doubleCut(r)) {
      ++acceptable;
      continue;
    }
    const int c = ClauseAt(r->SrcPos);
    const int s = c >= 0 ? ClauseStart(c) : -1;
    const bool unknownKana = c >= 0 && IsUnknown(ce.pWordInfo[c]) && s >= 0 && s < m_pSave->YomiLen &&
                             IsKana(m_pSave->Yomi[s]);
    if (unknownKana &&
        (r->Kind == REC_INF::kAdd || (r->Kind == REC_INF::kChange && (r->Rule == 4 || r->Rule == 5))))
      ++acceptable;
  }
  return acceptable >= chg.RecBunCnt - ce.CurBunsetuNum ? 1 : 0;
}

// Restricts only a pass whose last record is a change by rule 3 or 6 and whose earlier ones are
// all English words; other passes get 1. The clause holding that change has to end in kNa and
// carry bit 0x02 of info 14, except that a first clause of three codes ending in kNa passes
// without the bit.
int CRecover::RecChkChgNNA() const {
  const CConvertEngine& ce = *m_pEngine;
  const REC_CHG& chg = *pRecChg;
  if (m_nInfCnt <= m_nInfStart) return 1;
  for (int i = m_nInfStart; i + 1 < m_nInfCnt; ++i) {
    if (m_pInf[i] == nullptr || m_pInf[i]->Kind != REC_INF::kEiji) return 1;
  }
  const REC_INF* last = m_pInf[m_nInfCnt - 1];
  if (last == nullptr || last->Kind != REC_INF::kChange || (last->Rule != 3 && last->Rule != 6)) return 1;
  for (int c = 0; c < chg.RecBunCnt; ++c) {
    const int s = chg.RecKanaStop[c], e = chg.RecKanaStop[c + 1];
    if (last->NewPos < s || last->NewPos >= e) continue;
    if (c == 0 && e - s == 3 && ce.pKanaString[s + 2] == kNa) return 1;
    return e > 0 && ce.pKanaString[e - 1] == kNa && (Info(chg.RecHtbl[c], 14) & 0x02) ? 1 : 0;
  }
  return 0;
}

bool CRecover::RecStepsTakeLoneKana() const {
  for (int i = m_nInfStart; i < m_nInfCnt; ++i) {
    const REC_INF* r = m_pInf[i];
    if (r == nullptr) continue;
    if (r->Kind == REC_INF::kEiji) return true;
    // LenDiff is how much the step lengthened the text, so taking it off NewLen gives the source
    // span: 3 new codes with a difference of 1 replaced 2. An insertion that matched nothing still
    // looks at one position.
    const int matched = std::max(1, r->NewLen - r->LenDiff);
    for (int p = r->SrcPos; p < r->SrcPos + matched; ++p) {
      const int c = ClauseAt(p);
      if (c >= 0 && ClauseEnd(c) - ClauseStart(c) == 1) return true;
    }
  }
  return false;
}

int CRecover::RecMainSelectDec(int oldCount, int newCount) {
  const CConvertEngine& ce = *m_pEngine;
  const REC_CHG& chg = *pRecChg;
  if (oldCount < newCount) return 0;
  // A reading that the analysis knows clause by clause was typed as the
  // user meant, as far as anyone can tell: fewer clauses alone make no
  // slip of it (持つ|患者 of もつかんじゃ is no 木管じゃ). A slip shows
  // as a kana standing alone where the rewrite takes it in (今|あ|日 of
  // こんあひ, which is こんな日).
  if (oldCount == 0 && !RecStepsTakeLoneKana()) return 0;
  // While unknown clauses remain, a single step of kind kKana is enough to refuse the result.
  if (newCount > 0) {
    for (int i = m_nInfStart; i < m_nInfCnt; ++i) {
      if (m_pInf[i] != nullptr && m_pInf[i]->Kind == REC_INF::kKana) return 0;
    }
  }
  if (!RecChkChgNNA()) return 0;
  int oldFlags = 0, newFlags = 0;
  // The engine's table also covers the earlier clauses, hence the offset. Without a table the old
  // count stays 0, and the comparison below cannot refuse anything.
  for (int c = 0; ce.CatStatetbl != nullptr && c < ce.CurBunsetuNum; ++c)
    oldFlags += ce.CatStatetbl[ce.PreBunsetuNum + c] != 0;
  for (int c = 0; c < chg.RecBunCnt; ++c) newFlags += chg.RecCatKind[c] != 0;
  if (newFlags < oldFlags && newCount >= oldCount) return 0;
  // A wa step whose clause and a neighbour both end with ｦ.
  auto endsWo = [&](int c) {
    if (c < 0 || c >= chg.RecBunCnt) return false;
    const int e = chg.RecKanaStop[c + 1];
    return e > 0 && ce.pKanaString[e - 1] == kWo;
  };
  for (int i = m_nInfStart; i < m_nInfCnt; ++i) {
    const REC_INF* r = m_pInf[i];
    if (r == nullptr || r->Kind != REC_INF::kKana || r->Rule != 3) continue;
    for (int c = 0; c < chg.RecBunCnt; ++c) {
      if (r->NewPos < chg.RecKanaStop[c] || r->NewPos >= chg.RecKanaStop[c + 1]) continue;
      if (endsWo(c) && (endsWo(c - 1) || endsWo(c + 1))) return 0;
    }
  }
  return 1;
}

// ---- Clauses of the engine -------------------------------------------------------

int CRecover::ClauseAt(int pos) const {
  // Searches the old clauses, with the end of each excluded: for stops 0, 3, 5 position 3 is in
  // clause 1 and position 5 gives -1.
  const CConvertEngine& ce = *m_pEngine;
  for (int c = 0; c < ce.CurBunsetuNum; ++c) {
    if (pos >= ce.pKanaStopTbl[c] && pos < ce.pKanaStopTbl[c + 1]) return c;
  }
  return -1;
}

// Neither this nor ClauseEnd checks the index, so a -1 from ClauseAt has to be sorted out before
// the call.
int CRecover::ClauseStart(int c) const { return m_pEngine->pKanaStopTbl[c]; }
int CRecover::ClauseEnd(int c) const { return m_pEngine->pKanaStopTbl[c + 1]; }

bool CRecover::IsUnknownClause(int c) const {
  return c >= 0 && c < m_pEngine->CurBunsetuNum && IsUnknown(m_pEngine->pWordInfo[c]);
}

bool CRecover::IsNumeralClause(int c) const {
  return c >= 0 && c < m_pEngine->CurBunsetuNum && IsNumeral(m_pEngine->pWordInfo[c]);
}

// True when the length in m_nFuzoPreLen covers exactly the first clause, whose end is stop 1. The
// clause count is tested before the first word's info is read.
bool CRecover::LeadingClauseHeld() const {
  const CConvertEngine& ce = *m_pEngine;
  return ce.PreKakuFlg != 0 && ce.m_nFuzoPreLen > 0 && ce.CurBunsetuNum > 0 &&
         (Info(ce.pWordInfo[0], 4) & 0x80) && ce.m_nFuzoPreLen == ce.pKanaStopTbl[1];
}
