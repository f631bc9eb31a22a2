// CRecover: the record keeping. Saving and putting back the reading state,
// recording steps, the kept prefix and the snapshot, the marks of
// recovered clauses, and the manager's operations on them (restore the
// typed reading, drop, confirm).
#include <algorithm>
#include <cstring>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/recover.h"
#include "ce/naka/recover_text.h"

using namespace recover_text;

namespace {

// RecoverMark packs several things: the low five bits name step slots, one bit each; bits 8 to 10
// hold the clause record's number plus one, with 0 for none; 0x2000 marks a checked clause.
constexpr WORD kSlotBits = 0x001F;
constexpr WORD kParBits = 0x0700;
constexpr WORD kChecked = 0x2000;

// These marks modify the character before them, so RecSetInf records one more neighbour when it
// meets one.
bool IsExtender(unsigned char c) { return c == kChoon || c == kDakuten || c == kHandakuten; }

// The first key of the character at p, or of the next one that starts a
// key run (the key count at the end).
int FirstKey(const short* index, int len, int keys, int p) {
  // The low 12 bits are the key index and the high four are stripped. With indexes 0, -1, 2,
  // position 1 gives 2; a position equal to len gives the key count, so ends of ranges can be
  // passed too.
  for (int i = p; i < len; ++i) {
    if (index[i] != -1) return index[i] & 0x0FFF;
  }
  return keys;
}

// Length up to the first zero byte, at most room; text[room] itself is not read.
int Bounded(const unsigned char* text, int room) {
  int n = 0;
  while (n < room && text[n] != 0) ++n;
  return n;
}

}  // namespace

// ---- Steps and states ---------------------------------------------------------

int CRecover::RecSetInf(short srcPos, short newPos, int kind, int rule, short matched, short diff) {
  REC_INF* r = Inf(m_nInfCnt);
  if (r == nullptr) return 0;
  *r = REC_INF();
  const CONV_STATE& src = *m_pSrc;
  const unsigned char* y = m_pEngine->pKanaString;
  // Neighbours outside the source reading are recorded as 0.
  auto srcAt = [&](int p) -> unsigned char { return p >= 0 && p < src.YomiLen ? src.Yomi[p] : 0; };
  r->SrcPos = srcPos;
  r->Kind = kind;
  r->LenDiff = diff;
  if (kind == REC_INF::kEiji) {
    r->Rule = 0;
    // For this kind newPos is the last character of the stretch: newPos 7 with 3 matched gives a
    // start of 5. For the other kinds newPos is the first character, and the new length is matched
    // plus diff, such as 2 + 1 = 3.
    r->NewPos = static_cast<short>(newPos - matched + 1);
    r->NewLen = matched;
    r->Src1Before = srcAt(srcPos - 1);
    r->Src2Before = srcAt(srcPos - 2);
    r->SrcAfter = srcAt(srcPos);
    r->Src2After = srcAt(srcPos + 1);
    r->New2Before = newPos >= 2 ? y[newPos - 2] : 0;
    r->New1Before = newPos >= 1 ? y[newPos - 1] : 0;
    r->NewAt = y[newPos];
    r->NewAfter = y[newPos + 1];
  } else {
    r->Rule = rule;
    r->NewPos = newPos;
    r->NewLen = static_cast<short>(matched + diff);
    r->Src1Before = srcAt(srcPos - 1);
    r->Src2Before = IsExtender(r->Src1Before) ? srcAt(srcPos - 2) : 0;
    r->SrcAfter = srcAt(srcPos + matched);
    const unsigned char two = srcAt(srcPos + matched + 1);
    r->Src2After = IsExtender(two) ? two : 0;
  }
  // Differs only when an earlier step changed the character just before this one; that changed
  // character is then kept as well.
  if (newPos > 0 && srcPos > 0 && y[newPos - 1] != srcAt(srcPos - 1)) r->Replaced = y[newPos - 1];
  return 1;
}

// Copies reading, attributes, keys, indexes and stops, with lengths capped to the state's buffers.
// No clause count is stored, which matters to RecSetPopConvState.
void CRecover::RecSetPushConvState(CONV_STATE* state) {
  const CConvertEngine& ce = *m_pEngine;
  const int len = std::clamp<int>(ce.CurKanaLen, 0, kYomiMax);
  const int keys = std::clamp<int>(ce.CurRomaLen, 0, kKeyMax);
  state->YomiLen = static_cast<short>(len);
  state->RomaLen = static_cast<short>(keys);
  std::memcpy(state->Yomi, ce.pKanaString, len);
  std::memcpy(state->Attr, ce.pKanaAttribute, len);
  if (ce.pKanaReadSource != nullptr) std::memcpy(state->InAttr, ce.pKanaReadSource, len);
  std::memcpy(state->Roma, ce.pRomaString, keys);
  // One index more than there are characters is saved, because the entry behind the last character
  // is used as the end of the key runs.
  std::memcpy(state->RomaAdjust, ce.pRomaAdjust, (len + 1) * sizeof(short));
  // n clauses have n + 1 stops, so 3 clauses save 4 entries.
  const int stops = std::clamp<int>(ce.CurBunsetuNum, 0, CONV_STATE::kStops - 1) + 1;
  if (ce.pKanaStopTbl != nullptr) std::memcpy(state->StopTbl, ce.pKanaStopTbl, stops * sizeof(short));
  state->Yomi[len] = 0;
  state->Roma[keys] = 0;
}

void CRecover::RecSetPopConvState(const CONV_STATE* state) {
  CConvertEngine& ce = *m_pEngine;
  const int len = state->YomiLen, keys = state->RomaLen;
  ce.CurKanaLen = static_cast<short>(len);
  ce.CurRomaLen = static_cast<short>(keys);
  std::memcpy(ce.pKanaString, state->Yomi, len);
  std::memcpy(ce.pKanaAttribute, state->Attr, len);
  if (ce.pKanaReadSource != nullptr) std::memcpy(ce.pKanaReadSource, state->InAttr, len);
  std::memcpy(ce.pRomaString, state->Roma, keys);
  std::memcpy(ce.pRomaAdjust, state->RomaAdjust, (len + 1) * sizeof(short));
  // The number of stops comes from the engine and not from the state, so CurBunsetuNum must be the
  // same as when the state was saved.
  const int stops = std::clamp<int>(ce.CurBunsetuNum, 0, CONV_STATE::kStops - 1) + 1;
  if (ce.pKanaStopTbl != nullptr) std::memcpy(ce.pKanaStopTbl, state->StopTbl, stops * sizeof(short));
  // The analysis holds the reading's length too, and is set to the restored one so that the two
  // agree.
  if (m_pAnalysis != nullptr) {
    m_pAnalysis->SetKnblst(0, static_cast<short>(len));
    m_pAnalysis->m_nKnblst[1] = static_cast<short>(len);
    m_pAnalysis->m_nKnbNext = static_cast<short>(len);
  }
}

// Copies the untouched rest of the source behind the last written text and moves both cursors to
// the end. It does not test the reading buffer's room; steps that lengthen the text have to do
// that first, as RecHistorySub does with Room.
void CRecover::RecSetPushRestState() {
  CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  const int from = m_nSrcCsr, n = src.YomiLen - from;
  if (n <= 0) return;
  const int firstKey = FirstKey(src.RomaAdjust, src.YomiLen, src.RomaLen, from);
  for (int i = 0; i < n; ++i) {
    const int s = from + i, d = m_nNewCsr + i;
    ce.pKanaString[d] = src.Yomi[s];
    ce.pKanaAttribute[d] = src.Attr[s];
    if (ce.pKanaReadSource != nullptr) ce.pKanaReadSource[d] = src.InAttr[s];
    const short v = src.RomaAdjust[s];
    // The high four bits are kept and only the 12-bit index moves: 0x1004 with an offset of 1
    // becomes 0x1005. The value -1 has to be tested first, or it would turn into an ordinary
    // index.
    ce.pRomaAdjust[d] =
        v == -1 ? static_cast<short>(-1) : static_cast<short>((v & 0xF000) | ((KeyIndex(v) + m_nKeyOfs) & 0x0FFF));
  }
  for (int k = firstKey; k < src.RomaLen && m_nKeyCsr < kKeyMax; ++k) ce.pRomaString[m_nKeyCsr++] = src.Roma[k];
  m_nNewCsr = static_cast<short>(m_nNewCsr + n);
  m_nSrcCsr = src.YomiLen;
}

// Orders the steps of the present pass by source position, then corrects the kEiji ones, whose
// NewPos does not yet include length changes made in front of them.
void CRecover::RecSetSortRecInfo() {
  const int from = m_nInfStart, to = m_nInfCnt;
  if (to - from < 1) return;
  std::stable_sort(m_pInf + from, m_pInf + to, [](const REC_INF* a, const REC_INF* b) {
    return a != nullptr && b != nullptr && a->SrcPos < b->SrcPos;
  });
  int shift = 0;
  for (int i = from; i < to; ++i) {
    REC_INF* r = m_pInf[i];
    if (r == nullptr) continue;
    if (r->Kind == REC_INF::kEiji) {
      // With an earlier step of LenDiff 1, a kEiji step at 5 moves to 6. The running sum is right
      // only because the steps are already in source order.
      r->NewPos = static_cast<short>(r->NewPos + shift);
    } else {
      shift += r->LenDiff;
    }
  }
}

// Takes the furthest of several limits, so that recovery does not touch text in front of it: the
// clauses already checked, a held leading clause and the first clause while delimiting. With stops
// 0, 4, 7 and two checked clauses in mode 2, the start is 7.
void CRecover::RecSetChkStart() {
  const CConvertEngine& ce = *m_pEngine;
  const int count = ce.CurBunsetuNum;
  short start = 0;
  if (ce.HenMode == 2) start = ce.pKanaStopTbl[std::clamp<int>(m_nChkBun, 0, count)];
  const short first = count > 0 ? ce.pKanaStopTbl[1] : 0;
  if (LeadingClauseHeld() && start < first) start = first;
  if (m_nBstctr == kDelimiting && start < first) start = first;
  m_nStartPos = start;
}

// ---- Snapshot and kept prefix ---------------------------------------------------

void CRecover::RecSetCopyToRecChg(short n) {
  const CConvertEngine& ce = *m_pEngine;
  REC_CHG& chg = *pRecChg;
  n = static_cast<short>(std::clamp<int>(n, 0, std::min<int>(ce.CurBunsetuNum, REC_CHG::kClauses)));
  const int pre = ce.PreBunsetuNum;
  chg.RecBunCnt = n;
  const int bytes = std::clamp<int>(ce.pMentionStopTbl[n], 0, REC_CHG::kHyokiBytes);
  chg.RecHyokiLen = static_cast<short>(bytes);
  std::memcpy(chg.RecHyoki, ce.pMentionString, bytes);
  // The notation is held as bytes, so two zero bytes are needed to end it as UTF-16.
  chg.RecHyoki[bytes] = chg.RecHyoki[bytes + 1] = 0;
  chg.RecKanaStop[0] = 0;
  chg.RecMentionStop[0] = 0;
  for (int i = 1; i <= n; ++i) {
    chg.RecKanaStop[i] = ce.pKanaStopTbl[i];
    chg.RecMentionStop[i] = ce.pMentionStopTbl[i];
  }
  // pWordInfo is indexed from the current part, the category and wide tables from the start of the
  // whole text, hence pre + i. If one of those tables is null, the snapshot keeps its former
  // values for it.
  for (int i = 0; i < n; ++i) {
    chg.RecHtbl[i] = ce.pWordInfo[i];
    if (ce.CatStatetbl != nullptr) chg.RecCatKind[i] = ce.CatStatetbl[pre + i];
    if (ce.CatPostbl != nullptr) chg.RecKyokiFlag[i] = ce.CatPostbl[pre + i];
    if (ce.WideTbl != nullptr) chg.RecWide[i] = ce.WideTbl[pre + i];
  }
  // The top table is taken only when it was made for the clause the current part starts with, and
  // the last one only when the copy reaches the engine's last clause.
  if (ce.WideTblTopNo == pre && ce.WideTblTop != nullptr)
    std::copy(ce.WideTblTop, ce.WideTblTop + CE_WIDE_ENTRIES, chg.RecWideTop);
  if (n == ce.CurBunsetuNum && ce.WideTblLast != nullptr) {
    chg.RecWideSet = 1;
    std::copy(ce.WideTblLast, ce.WideTblLast + CE_WIDE_ENTRIES, chg.RecWideLast);
  }
}

// The reverse copy covers clause count, notation, stops and word records, but not the category and
// wide tables. n is limited by the clause room left behind the earlier clauses.
void CRecover::RecSetCopyFromRecChg(short n) {
  CConvertEngine& ce = *m_pEngine;
  const REC_CHG& chg = *pRecChg;
  n = static_cast<short>(std::clamp<int>(n, 0, std::min<int>(chg.RecBunCnt, CE_MAX_BUNSETU - ce.PreBunsetuNum)));
  const int bytes = std::clamp<int>(chg.RecMentionStop[n], 0, REC_CHG::kHyokiBytes - ce.PreMentionLen);
  ce.CurBunsetuNum = n;
  ce.CurMentionLen = static_cast<short>(bytes);
  std::memcpy(ce.pMentionString, chg.RecHyoki, bytes);
  ce.pMentionString[bytes] = 0;
  for (int i = 1; i <= n; ++i) {
    ce.pKanaStopTbl[i] = chg.RecKanaStop[i];
    // If the notation had to be cut, no stop may point behind what was copied.
    ce.pMentionStopTbl[i] = std::min<short>(chg.RecMentionStop[i], static_cast<short>(bytes));
  }
  for (int i = 0; i < n; ++i) ce.pWordInfo[i] = chg.RecHtbl[i];
}

// Decides how many clauses in front of the first change are kept and not segmented again, then
// copies them to the snapshot. Needs the final NewPos values, so RecSetSortRecInfo must have run.
void CRecover::RecSetNewYomiRecStart() {
  const CConvertEngine& ce = *m_pEngine;
  const int count = ce.CurBunsetuNum, pre = ce.PreBunsetuNum;
  // Without any step the change is taken to be at the end of the reading.
  int b = ce.CurKanaLen;
  for (int i = m_nInfStart; i < m_nInfCnt; ++i) {
    if (m_pInf[i] != nullptr) b = std::min<int>(b, m_pInf[i]->NewPos);
  }
  int c = ClauseAt(b);
  if (c < 0) c = count - 1;
  int k = 0;
  // The walk goes back at least two clauses, so the changed text is segmented with some context:
  // from clause 5 with no flags, k goes 5, 4, 3 and stops. Flagged clauses push it further back,
  // by two or by one. A change in clauses 0 to 2 starts from the front.
  if (c >= 3) {
    k = c;
    while (k > 0 && ce.pKanaStopTbl[k] != m_nStartPos) {
      const BYTE flag = ce.CatStatetbl != nullptr ? ce.CatStatetbl[pre + k] : 0;
      const BYTE flag2 = ce.CatPostbl != nullptr ? ce.CatPostbl[pre + k] : 0;
      if (flag != 0 && (flag2 & 0x08)) {
        k -= 2;
      } else if ((flag != 0 && (flag2 & 0x04)) || k > c - 2) {
        k -= 1;
      } else {
        break;
      }
    }
    // A step of two from clause 1 would give -1.
    k = std::max(k, 0);
  } else if (LeadingClauseHeld()) {
    k = 1;
  }
  // Checked clauses are kept even if the walk went behind them.
  if (k < m_nChkBun) k = m_nChkBun;
  if (m_nBstctr == kDelimiting && pre >= k) k = pre + 1;
  // The prefix never reaches into the changed text.
  k = std::min(k, count);
  while (k > 0 && ce.pKanaStopTbl[k] > b) --k;
  RecStartBun = static_cast<short>(k);
  RecStartPos = ce.pKanaStopTbl[k];
  RecSetCopyToRecChg(static_cast<short>(k));
}

// A jump search changes no text, so only a held leading clause is kept. With k at 0 the copy also
// empties the snapshot of an earlier analysis.
void CRecover::RecSetNewYomiJmpStart() {
  const CConvertEngine& ce = *m_pEngine;
  const int k = LeadingClauseHeld() ? 1 : 0;
  RecStartBun = static_cast<short>(k);
  RecStartPos = ce.pKanaStopTbl[k];
  RecSetCopyToRecChg(static_cast<short>(k));
}

// Stores a clause's text and keys before and after recovery, so that RecSetOrgParInfoOne can put
// the typed ones back. The typed side is read from m_pSave, the new side from the engine. On a
// return of 0 par is unchanged.
int CRecover::RecSetBothParInfo(REC_PAR* par, int newStart, int newEnd, int srcStart, int srcEnd) {
  const CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSave;
  const int srcLen = srcEnd - srcStart, newLen = newEnd - newStart;
  if (srcStart < 0 || srcEnd > src.YomiLen || srcLen < 0 || newLen < 0) return 0;
  // A clause's keys run from its first key to the first key of what follows, so a clause ending
  // inside a key run takes the whole run.
  const int sk0 = FirstKey(src.RomaAdjust, src.YomiLen, src.RomaLen, srcStart);
  const int sk1 = FirstKey(src.RomaAdjust, src.YomiLen, src.RomaLen, srcEnd);
  const int nk0 = FirstKey(ce.pRomaAdjust, ce.CurKanaLen, ce.CurRomaLen, newStart);
  const int nk1 = FirstKey(ce.pRomaAdjust, ce.CurKanaLen, ce.CurRomaLen, newEnd);
  // A part that does not fit the record is not kept: the clause then
  // cannot be restored, which is better than a cut-off typed reading.
  if (srcLen > REC_PAR::kYomi - 1 || newLen > REC_PAR::kYomi - 1 || sk1 - sk0 > REC_PAR::kKeys - 1 ||
      nk1 - nk0 > REC_PAR::kKeys - 1 || sk1 < sk0 || nk1 < nk0)
    return 0;
  *par = REC_PAR();
  std::memcpy(par->OrgYomi, src.Yomi + srcStart, srcLen);
  std::memcpy(par->OrgAttr, src.Attr + srcStart, srcLen);
  std::memcpy(par->OrgInAttr, src.InAttr + srcStart, srcLen);
  std::memcpy(par->OrgKeys, src.Roma + sk0, sk1 - sk0);
  std::memcpy(par->OrgKeyIndex, src.RomaAdjust + srcStart, (srcLen + 1) * sizeof(short));
  std::memcpy(par->NewYomi, ce.pKanaString + newStart, newLen);
  std::memcpy(par->NewAttr, ce.pKanaAttribute + newStart, newLen);
  if (ce.pKanaReadSource != nullptr) std::memcpy(par->NewInAttr, ce.pKanaReadSource + newStart, newLen);
  std::memcpy(par->NewKeys, ce.pRomaString + nk0, nk1 - nk0);
  std::memcpy(par->NewKeyIndex, ce.pRomaAdjust + newStart, (newLen + 1) * sizeof(short));
  // New minus typed: 3 typed characters that became 4 give 1.
  par->YomiDiff = static_cast<short>(newLen - srcLen);
  par->KeyDiff = static_cast<short>((nk1 - nk0) - (sk1 - sk0));
  return 1;
}

// Marks the clauses of the new analysis that contain steps and stores a record for each. Kept
// clauses lie before the changes, so source and new positions agree where the loop starts and
// shift can begin at 0.
void CRecover::RecSetRecMask() {
  REC_CHG& chg = *pRecChg;
  int shift = 0;
  for (int i = RecStartBun; i < chg.RecBunCnt; ++i) {
    const int ns = chg.RecKanaStop[i], ne = chg.RecKanaStop[i + 1];
    int diffs = 0;
    bool any = false;
    for (int j = m_nInfStart; j < m_nInfCnt; ++j) {
      const REC_INF* r = m_pInf[j];
      // A step belongs to the clause in which it starts, even if it runs on into the next.
      if (r == nullptr || r->NewPos < ns || r->NewPos >= ne) continue;
      RecSetSetRecInfoIndex(&chg.RecHtbl[i], j);
      diffs += r->LenDiff;
      any = true;
    }
    // Taking the length changes away gives the typed length: a new clause from 0 to 4 with LenDiff
    // 1 had 3 characters, shift becomes -1, and a next clause starting at 4 began at 3 in the
    // typed reading.
    const int srcLen = (ne - ns) - diffs;
    const int srcStart = ns + shift;
    if (any && RecSetIsRecovered(&chg.RecHtbl[i])) {
      if (m_nParCnt >= kRecords) break;
      if (m_pPar[m_nParCnt] == nullptr) m_pPar[m_nParCnt] = new (std::nothrow) REC_PAR();
      REC_PAR* par = m_pPar[m_nParCnt];
      if (par == nullptr) break;
      // If the parts do not fit, the clause stays marked as recovered but names no record, so it
      // cannot be put back.
      if (RecSetBothParInfo(par, ns, ne, srcStart, srcStart + srcLen)) {
        RecSetSetRecParIndex(&chg.RecHtbl[i], m_nParCnt);
        ++m_nParCnt;
      }
    }
    shift += srcLen - (ne - ns);
  }
}

// ---- Clause marks -----------------------------------------------------------------

void CRecover::RecSetSetRecInfoIndex(HTBL2* record, int slot) {
  if (record == nullptr || slot < 0 || slot >= kRecords) return;
  record->RecoverMark = static_cast<WORD>(record->RecoverMark | (1u << slot) | HTBL2::kRecoverApplied);
}

void CRecover::RecSetSetRecParIndex(HTBL2* record, int slot) {
  if (record == nullptr || slot < 0 || slot >= kRecords) return;
  // The old number is cleared before the new one is set. Slot 2 is stored as 3, giving 0x0300, so
  // that 0 can mean no record.
  record->RecoverMark = static_cast<WORD>((record->RecoverMark & ~kParBits) | ((slot + 1) << 8));
}

int CRecover::RecSetIsRecovered(const HTBL2* record) {
  return record != nullptr && (record->RecoverMark & HTBL2::kRecoverApplied) ? 1 : 0;
}

// With no record stored the field is 0 and the result is -1, the same as for a null pointer.
int CRecover::RecSetGetRecParIndex(const HTBL2* record) {
  return record == nullptr ? -1 : ((record->RecoverMark & kParBits) >> 8) - 1;
}

// Lists the slots in ascending order, on which the moving in RecSetDeleteRecParInfo depends. out
// needs room for kRecords entries, and no slot gives -1 rather than 0.
int CRecover::RecSetGetRecInfoIndex(const HTBL2* record, int* out) {
  if (record == nullptr) return -1;
  int n = 0;
  for (int b = 0; b < kRecords; ++b) {
    if (record->RecoverMark & (1u << b)) out[n++] = b;
  }
  return n > 0 ? n : -1;
}

// Clears the whole mark, the checked and confirmed bits included.
void CRecover::RecSetDelRecover(HTBL2* record) {
  if (record != nullptr) record->RecoverMark = 0;
}

void CRecover::RecSetSetConfed(HTBL2* record) {
  if (record == nullptr) return;
  record->RecoverMark =
      static_cast<WORD>((record->RecoverMark & ~HTBL2::kRecoverApplied) | HTBL2::kRecoverConfirmed);
}

// ---- The manager's operations ----------------------------------------------------

void CRecover::RecSetAutoBstctr(short counter) {
  m_nBstctr = counter;
  m_nChkBun = 0;
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->pWordInfo == nullptr || ce->HenMode != 2 || counter == kDelimiting) return;
  while (m_nChkBun < ce->CurBunsetuNum && (ce->pWordInfo[m_nChkBun].RecoverMark & kChecked)) ++m_nChkBun;
}

// Marks clauses from first up to but not including end, counted from the start of the whole text.
void CRecover::RecSetRecChkMask(short first, short end) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->WordInfo == nullptr) return;
  for (int i = std::max<int>(0, first); i < std::min<int>(end, CE_MAX_BUNSETU); ++i)
    ce->WordInfo[i].RecoverMark = static_cast<WORD>(ce->WordInfo[i].RecoverMark | kChecked);
}

// Frees the steps and record of clause k and renumbers those of the later clauses. It reads the
// slots from the mark of clause k and leaves that mark set, so the caller must clear or confirm it
// afterwards.
void CRecover::RecSetDeleteRecParInfo(short k) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->WordInfo == nullptr || k < 0 || k >= CE_MAX_BUNSETU) return;
  HTBL2& w = ce->WordInfo[k];
  int slots[kRecords];
  const int n = RecSetGetRecInfoIndex(&w, slots);
  if (!RecSetIsRecovered(&w) || n < 0) return;
  for (int i = 0; i < n; ++i) FreeInf(slots[i]);
  m_nInfCnt = static_cast<short>(std::max(0, m_nInfCnt - n));
  const int par = RecSetGetRecParIndex(&w);
  if (par >= 0 && par < kRecords) {
    FreePar(par);
    m_nParCnt = static_cast<short>(std::max(0, m_nParCnt - 1));
  }
  // The later clauses' records close up, so that the counts keep naming
  // the first free slots (also when this clause kept no clause record).
  const int total = std::min<int>(ce->PreBunsetuNum + ce->CurBunsetuNum, CE_MAX_BUNSETU);
  for (int j = k + 1; j < total; ++j) {
    HTBL2& later = ce->WordInfo[j];
    int own[kRecords];
    const int m = RecSetGetRecInfoIndex(&later, own);
    if (!RecSetIsRecovered(&later) || m < 0) continue;
    WORD bits = 0;
    for (int i = 0; i < m; ++i) {
      // Slots are handed out in clause order, so later ones drop by the number freed: if clause k
      // held slots 0 and 1, a later slot 2 becomes 0. Going through clauses and slots upwards
      // means that each target has been emptied before.
      const int to = own[i] - n;
      if (to < 0) continue;
      if (to != own[i]) {
        m_pInf[to] = m_pInf[own[i]];
        m_pInf[own[i]] = nullptr;
      }
      bits = static_cast<WORD>(bits | (1u << to));
    }
    later.RecoverMark = static_cast<WORD>((later.RecoverMark & ~kSlotBits) | bits);
    const int lp = RecSetGetRecParIndex(&later);
    // The records move down one place, but only if clause k had one; otherwise their numbers are
    // already right.
    if (par >= 0 && lp > 0 && lp < kRecords) {
      m_pPar[lp - 1] = m_pPar[lp];
      m_pPar[lp] = nullptr;
      RecSetSetRecParIndex(&later, lp - 1);
    }
  }
  // The start of the present pass must not lie behind the shortened counts.
  m_nInfStart = std::min(m_nInfStart, m_nInfCnt);
  m_nParStart = std::min(m_nParStart, m_nParCnt);
}

// Puts the typed reading of clause k back and returns the clause's length afterwards, or -1 if it
// has nothing to restore. k counts from the start of the whole text, and offset is where the
// clause stops are measured from.
short CRecover::RecSetOrgParInfoOne(short offset, short k) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->WordInfo == nullptr || k < 0 || k >= CE_MAX_BUNSETU ||
      k >= ce->PreBunsetuNum + ce->CurBunsetuNum || m_nInfCnt <= 0 || m_nParCnt <= 0)
    return -1;
  m_nRestoreOfs = offset;
  HTBL2& w = ce->WordInfo[k];
  const int p = RecSetGetRecParIndex(&w);
  if (p < 0 || p >= kRecords) return -1;
  const short* stop = ce->KanaStopTbl;
  const REC_PAR* par = m_pPar[p];
  if (par == nullptr) return static_cast<short>(stop[k + 1] - stop[k]);
  int slots[kRecords];
  const int n = RecSetGetRecInfoIndex(&w, slots);
  short answer = -1;
  if (n > 0) {
    bool eiji = false;
    // A step of kind kEiji rules out putting the text back, yet the records are still deleted and
    // the mark cleared, so the clause keeps its present reading.
    for (int i = 0; i < n; ++i) eiji = eiji || (m_pInf[slots[i]] != nullptr && m_pInf[slots[i]]->Kind == REC_INF::kEiji);
    unsigned char* y = ce->pKanaString + offset;
    unsigned char* attr = ce->pKanaAttribute + offset;
    unsigned char* in = ce->pKanaReadSource != nullptr ? ce->pKanaReadSource + offset : nullptr;
    short* index = ce->pRomaAdjust + offset;
    const int start = stop[k], end = stop[k + 1];
    const int total = ce->CurKanaLen - offset;
    const int orgLen = Bounded(par->OrgYomi, REC_PAR::kYomi - 1);
    const int newLen = Bounded(par->NewYomi, REC_PAR::kYomi - 1);
    const int orgKeys = Bounded(par->OrgKeys, REC_PAR::kKeys - 1);
    // The clause must still read exactly as recovery left it; after an edit the stored lengths and
    // keys would no longer match the buffers.
    const bool same = end - start == newLen && start >= 0 && end <= total &&
                      std::memcmp(y + start, par->NewYomi, newLen) == 0;
    // Both growths may be negative: 3 typed characters that became 4 give -1, and the text behind
    // the clause moves one place forward.
    const int grow = orgLen - newLen;
    const int keyStart = same ? FirstKey(index, total, ce->CurRomaLen, start) : 0;
    const int keyEnd = same ? FirstKey(index, total, ce->CurRomaLen, end) : 0;
    const int keyGrow = orgKeys - (keyEnd - keyStart);
    const bool room = ce->CurKanaLen + grow <= kYomiMax - ce->PreKanaLen &&
                      ce->CurRomaLen + keyGrow <= kKeyMax - ce->PreRomaLen && keyEnd >= keyStart;
    if (!eiji && same && room) {
      // What follows the clause moves first, since writing a longer typed reading would otherwise
      // destroy it. The index table moves one entry more, to take its end entry along.
      const int after = total - end;
      std::memmove(y + end + grow, y + end, after);
      std::memmove(attr + end + grow, attr + end, after);
      if (in != nullptr) std::memmove(in + end + grow, in + end, after);
      std::memmove(index + end + grow, index + end, (after + 1) * sizeof(short));
      std::memcpy(y + start, par->OrgYomi, orgLen);
      std::memcpy(attr + start, par->OrgAttr, orgLen);
      if (in != nullptr) std::memcpy(in + start, par->OrgInAttr, orgLen);
      ce->CurKanaLen = static_cast<short>(ce->CurKanaLen + grow);
      const int all = std::min<int>(ce->PreBunsetuNum + ce->CurBunsetuNum, CE_MAX_BUNSETU);
      // The start of clause k stays; its end and all later stops move, including the closing one.
      for (int j = k + 1; j <= all; ++j) ce->KanaStopTbl[j] = static_cast<short>(ce->KanaStopTbl[j] + grow);
      // The keys, and the first-key indexes relative to where the clause's
      // keys begin.
      unsigned char* keys = ce->pRomaString;
      std::memmove(keys + keyEnd + keyGrow, keys + keyEnd, ce->CurRomaLen - keyEnd);
      std::memcpy(keys + keyStart, par->OrgKeys, orgKeys);
      ce->CurRomaLen = static_cast<short>(ce->CurRomaLen + keyGrow);
      keys[ce->CurRomaLen] = 0;
      // The stored indexes refer to the old key buffer and are rebased to the clause's present
      // first key: 6, -1, 8 with keyStart 4 become 4, -1, 6.
      const int base = KeyIndex(par->OrgKeyIndex[0]);
      for (int i = 0; i < orgLen; ++i) {
        const short v = par->OrgKeyIndex[i];
        index[start + i] = v == -1 ? static_cast<short>(-1) : static_cast<short>(keyStart + KeyIndex(v) - base);
      }
      // Indexes behind the clause follow the change in key count and keep their high four bits.
      // The loop includes the end entry.
      for (int i = start + orgLen; i <= total + grow; ++i) {
        if (index[i] != -1) index[i] = static_cast<short>((index[i] & 0xF000) | ((KeyIndex(index[i]) + keyGrow) & 0x0FFF));
      }
    }
    // The deletion needs the mark to find the slots, so it has to come before the mark is cleared.
    RecSetDeleteRecParInfo(k);
    RecSetDelRecover(&w);
    answer = static_cast<short>(stop[k + 1] - stop[k]);
  }
  return answer;
}

// Restores the recovered clauses from front to back and returns the cursor's new place. Each call
// moves the later stops, so start and before have to be read anew for each clause.
short CRecover::RecSetOrgParInfoAll(short offset, short cursor) {
  CConvertEngine* ce = m_pEngine;
  m_byOrgRestored = 0;
  if (ce == nullptr || ce->WordInfo == nullptr || m_nInfCnt <= 0 || m_nParCnt <= 0) return cursor;
  const int pre = ce->PreBunsetuNum;
  for (int k = pre; k < std::min<int>(pre + ce->CurBunsetuNum, CE_MAX_BUNSETU); ++k) {
    if (!RecSetIsRecovered(&ce->WordInfo[k])) continue;
    const int start = offset + ce->KanaStopTbl[k];
    const int before = ce->KanaStopTbl[k + 1] - ce->KanaStopTbl[k];
    const short length = RecSetOrgParInfoOne(offset, static_cast<short>(k));
    if (length < 0) continue;
    if (length != before) m_byOrgRestored = 1;
    // A cursor inside or behind the clause follows the change; one at its
    // start or before it stays.
    if (cursor > start) cursor = static_cast<short>(cursor + length - before);
  }
  const short len = ce->CurKanaLen;
  if (m_pAnalysis != nullptr) {
    // The analysis and the engine each keep the reading's length and are told the restored one.
    m_pAnalysis->SetKnblst(0, len);
    m_pAnalysis->m_nKnblst[1] = len;
    m_pAnalysis->m_nKnbNext = len;
  }
  ce->Knblst = len;
  return cursor;
}

// Copies a clause's record to out only if the typed reading could be offered again: a clause with
// a kEiji step, or with a step that is gone, gives 0 and leaves out unchanged.
int CRecover::RecSetGetParInfoOne(short k, REC_PAR& out) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->WordInfo == nullptr || ce->InputSupportMode == 0 || m_nInfCnt <= 0 ||
      m_nParCnt <= 0 || k < 0 || k > 100 || k >= CE_MAX_BUNSETU)
    return 0;
  const HTBL2& w = ce->WordInfo[k];
  if (!RecSetIsRecovered(&w)) return 0;
  const int p = RecSetGetRecParIndex(&w);
  if (p < 0 || p >= kRecords || m_pPar[p] == nullptr) return 0;
  int slots[kRecords];
  const int n = RecSetGetRecInfoIndex(&w, slots);
  if (n < 0) return 0;
  for (int i = 0; i < n; ++i) {
    if (m_pInf[slots[i]] == nullptr || m_pInf[slots[i]]->Kind == REC_INF::kEiji) return 0;
  }
  out = *m_pPar[p];
  return 1;
}

// Accepts the recoveries of the first n clauses: their records are freed, so the typed reading can
// no longer be put back.
void CRecover::RecSetRecConfirmed(short n) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->WordInfo == nullptr) return;
  for (int k = 0; k < std::min<int>(n, CE_MAX_BUNSETU); ++k) {
    HTBL2& w = ce->WordInfo[k];
    if (!RecSetIsRecovered(&w)) continue;
    // Comes before the confirmation, which clears the applied bit without which the deletion
    // returns at once. Renumbering alters the marks of later clauses, and the loop reads those
    // only when it reaches them.
    RecSetDeleteRecParInfo(static_cast<short>(k));
    RecSetSetConfed(&w);
  }
}
