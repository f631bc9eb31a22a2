// CBunmyaku: the user's moves of the first clause boundary. Before a move
// the analyser records how the first clause stood: one half of a division,
// or a clause that could have been divided. After the move the
// re-conversion recognises the two moves that say something: the halves
// joined back into one clause, or a clause split exactly where the
// division step would have divided it. A split at the division point
// keeps the first half's word (the keep-stem step) and, for that
// conversion only, gives the second half the first kanji row of its type.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/rep_pack.h"
#include "ce/naka/session_link.h"
#include "common/hinsi_view.h"

namespace {

constexpr DWORD kLearnOrder = 0xA000000;      // read by the field memory's commit
constexpr DWORD kStemLenDiffers = 0xB000000;  // read by the analyser's learning
// The upper half of a replacement id is its kind, the lower half its value; 0xA000000 is thus a
// kind with value 0.
constexpr DWORD kIdKindBits = 0xFFFF0000u;

bool CarriesKind(const HTBL2& w, DWORD kind) {
  for (DWORD id : w.BunRep.Ids) {
    if (BUN_REP::HasKind(id, kind)) return true;
  }
  return false;
}

// Callers use pWordInfo straight after this test, so it covers the pointer as well as the flag.
bool Valid(const BUN_PAR_INFO* r) {
  return r != nullptr && (r->wChkDone & kParValid) != 0 && r->pWordInfo != nullptr;
}

std::vector<DWORD> KindedIds(const HTBL2& w) {
  std::vector<DWORD> out;
  w.BunRep.BunRepGetAll(&out, kIdKindBits);
  return out;
}

// The reading field holds at most this many bytes and a terminator.
constexpr short YomiRoom(const KUGIRIMAE_INFO& k) { return static_cast<short>(sizeof k.aucYomi - 1); }

}  // namespace

// ---- Before the move ---------------------------------------------------------------

void CBunmyaku::RepKgrSetKugirimaeInfo() {
  m_nPassKind = kPassDivide;
  CConvertEngine* ce = m_pEngine;
  KUGIRIMAE_INFO* k = m_pKugirimaeInfo;
  if (ce == nullptr || k == nullptr) return;
  if (ce->Manager != nullptr && SessionDicClosed(ce->Manager) == 1) return;
  // Cleared ahead of the later exits, so an old keep-stem request does not outlive a new
  // conversion.
  k->bKeepStem = 0;
  BunSetConvEngInfo();
  m_nCurPar = m_nTopPar;
  if (!BunSetParInfo(m_apParInfo[0], m_nTopPar) || !Valid(m_apParInfo[0])) return;
  const BUN_PAR_INFO* first = m_apParInfo[0];
  const bool divided = CarriesKind(*first->pWordInfo, kDivFirst);
  // Goes on only if the recorded boundary is the first clause's length or the clause is already a
  // first half. Otherwise the earlier record stays as it is.
  if (m_nKugiriYomiLen != first->nParYomiLen && !divided) return;
  k->bKgrInfo = 0;
  k->bCnn2Div = 0;
  // A clause that is half of a division is recorded for a possible join first; only if that fails
  // is it checked for a division.
  if (divided && RepKgrSetDiv2Cnn() == 1) {
    k->bKgrInfo = 1;
    k->bDiv2Cnn = 1;
    return;
  }
  if (RepKgrSetCnn2Div() != 1) {
    // bKgrInfo is still 0 here, so RepKgrChkOperationMain will do nothing after the move.
    k->nNoOpYomiLen = m_apParInfo[0]->nParYomiLen;
    return;
  }
  k->bKgrInfo = 1;
  k->bCnn2Div = 1;
  const bool chosen = ce->Manager != nullptr && SessionHostCompositionCandidate(ce->Manager) >= 1;
  const bool learned = ce->bunGakuTbl != nullptr && ce->bunGakuTbl[m_nTopPar] != 0;
  // The word is worth keeping only if the host reports a candidate number of at least 1 or the
  // clause has a nonzero bunGakuTbl entry.
  if (chosen || learned) {
    k->bKeepStem = 1;
    // Without candidates the ancillary length counts as 0 and the whole reading as stem. With a
    // reading of 6 and an ancillary part of 2 the kept stem is 4, which RepKpsMark compares later.
    const short fuzo = ce->KohoTable != nullptr && ce->KohoTableMax > 0 ? ce->KohoTable[0].FuzoYomiLen : 0;
    k->nKeepStemLen = static_cast<short>(m_apParInfo[0]->nParYomiLen - fuzo);
  }
}

int CBunmyaku::RepKgrSetDiv2Cnn() {
  KUGIRIMAE_INFO* k = m_pKugirimaeInfo;
  BUN_PAR_INFO* first = m_apParInfo[0];
  BUN_PAR_INFO* next = m_apParInfo[5];
  if (k == nullptr || !Valid(first) || next == nullptr) return 0;
  // The next clause goes into slot 5, so that slot 0 keeps the first one and both can be read
  // together.
  if (!BunSetParInfo(next, static_cast<short>(m_nTopPar + 1)) || !Valid(next)) return 0;
  // Both marks are needed: a first half whose neighbour is not the second half is no pair to join.
  if (!CarriesKind(*first->pWordInfo, kDivFirst) || !CarriesKind(*next->pWordInfo, kDivSecond)) return 0;
  const short total = static_cast<short>(first->nParYomiLen + next->nParYomiLen);
  // A pair whose reading does not fit the record is not recorded.
  if (total > YomiRoom(*k) || first->pucParYomi == nullptr) return 0;
  k->nPreYomiLen = first->nParYomiLen;
  k->nPreStemLen = first->nStemYomiLen;
  k->nPreFuzoLen = first->nFuzoYomiLen;
  k->vecPreRepId = KindedIds(*first->pWordInfo);
  k->nPostYomiLen = next->nParYomiLen;
  k->nPostStemLen = next->nStemYomiLen;
  k->nPostFuzoLen = next->nFuzoYomiLen;
  k->vecPostRepId = KindedIds(*next->pWordInfo);
  k->nYomiLen = total;
  k->nStemYomiLen = k->nPreStemLen;
  // In the joined clause all that follows the first stem counts as ancillary. A first half of 4
  // with stem 3 and a second half of 5 give a total of 9 and an ancillary length of 6.
  k->nFuzoYomiLen = static_cast<short>(total - k->nPreStemLen);
  // One copy takes both readings, which relies on the second clause's reading lying directly
  // behind the first's.
  std::memcpy(k->aucYomi, first->pucParYomi, total);
  k->aucYomi[total] = 0;
  return 1;
}

int CBunmyaku::RepKgrSetCnn2Div() {
  KUGIRIMAE_INFO* k = m_pKugirimaeInfo;
  if (k == nullptr) return 0;
  m_nCurPar = m_nTopPar;
  if (!BunSetParInfo(m_apParInfo[0], m_nTopPar)) return 0;
  // The check works with this buffer through m_pBunsetuBack. The member is set to null before the
  // buffer is freed, so no stale pointer remains.
  std::unique_ptr<BUNSETU_INFO_BACK> back(new (std::nothrow) BUNSETU_INFO_BACK());
  if (back == nullptr) return 0;
  m_pBunsetuBack = back.get();
  k->bCnn2Div = RepDivCheckMain(&k->wDivType, 1, 0);
  m_pBunsetuBack = nullptr;
  back.reset();
  BUN_PAR_INFO* first = m_apParInfo[0];
  // Slot 0 is loaded again after the check, so what is saved below describes the clause as it
  // stands now.
  if (!BunSetParInfo(first, m_nTopPar) || !Valid(first) || k->bCnn2Div != 1) return 0;
  // A clause whose reading does not fit the record is not recorded.
  if (first->nParYomiLen > YomiRoom(*k) || first->pucParYomi == nullptr || first->nStemHyokiLen < 0 ||
      first->nStemHyokiLen > static_cast<short>(sizeof k->awzStemHyoki)) {
    // The check had set this to 1; it is taken back because the data that a later split needs was
    // not saved.
    k->bCnn2Div = 0;
    return 0;
  }
  // RepKpsChk tries this word on the first half after the split, and RepKeepStemMain takes its
  // form and ending length from it.
  k->SaveWordInfo = *first->pWordInfo;
  k->nYomiLen = first->nParYomiLen;
  k->nStemYomiLen = first->nStemYomiLen;
  k->nFuzoYomiLen = first->nFuzoYomiLen;
  k->vecRepId = KindedIds(*first->pWordInfo);
  std::memcpy(k->aucYomi, first->pucParYomi, k->nYomiLen);
  k->aucYomi[k->nYomiLen] = 0;
  k->nStemHyokiLen = first->nStemHyokiLen;
  std::memset(k->awzStemHyoki, 0, sizeof k->awzStemHyoki);
  if (first->pucParHyoki != nullptr) std::memcpy(k->awzStemHyoki, first->pucParHyoki, k->nStemHyokiLen);
  // nPostYomiLen must already hold the second half's length. With a reading of 9, a second half of
  // 4 and a stem of 3, the first half is 5 and its ancillary part 2.
  k->nPreYomiLen = static_cast<short>(k->nYomiLen - k->nPostYomiLen);
  k->nPreStemLen = k->nStemYomiLen;
  k->nPreFuzoLen = static_cast<short>(k->nPreYomiLen - k->nStemYomiLen);
  return 1;
}

// ---- After the move ----------------------------------------------------------------

int CBunmyaku::RepKgrChkOperationMain() {
  m_nPassKind = kPassKugiri;
  KUGIRIMAE_INFO* k = m_pKugirimaeInfo;
  CConvertEngine* ce = m_pEngine;
  // Acts only on a boundary edit for which something was recorded before the move.
  if (k == nullptr || ce == nullptr || m_nMgrState != kEditKugiri || k->bKgrInfo == 0) return 0;
  if (k->bCnn2Div == 1 && RepKgrIsCnn2Div() == 1) {
    // RepKgrIsCnn2Div has made sure of two clauses, so both entries exist. RepKpsChk later looks
    // for the first mark.
    ce->WordInfo[m_nTopPar].BunRep.Ids.push_back(kUserSplitFirst);
    ce->WordInfo[m_nTopPar + 1].BunRep.Ids.push_back(kUserSplitSecond);
    return 1;
  }
  if (k->bDiv2Cnn == 1 && RepKgrIsDiv2Cnn() == 1) {
    ce->WordInfo[m_nTopPar].BunRep.Ids = k->vecPostRepId;
    return 1;
  }
  return 0;
}

int CBunmyaku::RepKgrIsDiv2Cnn() {
  if (m_pnParNum == nullptr || *m_pnParNum < 1) return 0;
  // The halves are joined only if the first clause now has exactly their total length, for example
  // 9 for 4 and 5.
  return BunGetParYomiLen(m_nTopPar) == m_pKugirimaeInfo->nYomiLen ? 1 : 0;
}

int CBunmyaku::RepKgrIsCnn2Div() {
  // The count is tested first because the second clause's length is read below. Both lengths must
  // equal the recorded division; a split anywhere else says nothing.
  if (m_pnParNum == nullptr || *m_pnParNum < 2) return 0;
  const KUGIRIMAE_INFO& k = *m_pKugirimaeInfo;
  return BunGetParYomiLen(m_nTopPar) == k.nPreYomiLen &&
                 BunGetParYomiLen(static_cast<short>(m_nTopPar + 1)) == k.nPostYomiLen
             ? 1
             : 0;
}

// ---- Keep-stem -----------------------------------------------------------------------

int CBunmyaku::RepKpsChk() {
  // Answers kResFits if the saved word already stands there, 1 if it can be put in, and
  // kResNotApplicable otherwise.
  BUN_PAR_INFO* t = m_apParInfo[0];
  const KUGIRIMAE_INFO* k = m_pKugirimaeInfo;
  if (!Valid(t) || k == nullptr || !CarriesKind(*t->pWordInfo, kUserSplitFirst)) return kResNotApplicable;
  // The part of speech must agree and the notation begin with the saved stem. The length is
  // compared before the bytes so that memcmp stays within the notation.
  if (RepCommonChkHinsi(t->pWordInfo->HinsiInfo, k->SaveWordInfo.HinsiInfo) == 1 &&
      t->pucParHyoki != nullptr && k->nStemHyokiLen <= t->nParHyokiLen &&
      std::memcmp(t->pucParHyoki, k->awzStemHyoki, k->nStemHyokiLen) == 0)
    return kResFits;
  // RepKpsMark sets kind 2, so a clause that is already settled is not exchanged again.
  if (t->nParKind == 2) return kResNotApplicable;
  // The ancillary length of the shortened clause with the saved stem: a reading of 5 and a stem of
  // 3 leave 2. It goes into a BYTE, hence the range test.
  const int fuzo = t->nParYomiLen - k->nPreStemLen;
  if (fuzo < 0 || fuzo > 0xFF) return kResNotApplicable;
  const HTBL2 own = *t->pWordInfo;
  *t->pWordInfo = k->SaveWordInfo;
  // The saved length belongs to the undivided clause and would reach past the new boundary.
  t->pWordInfo->FuzoYomiLen = static_cast<BYTE>(fuzo);
  const int parsed = BunChkFuzoParse(t->nParPos);
  *t->pWordInfo = own;
  return parsed ? 1 : kResNotApplicable;
}

// Needs a valid clause and the record; RepKpsChk has tested both before either caller gets here.
void CBunmyaku::RepKpsMark(BUN_PAR_INFO* t) {
  const KUGIRIMAE_INFO& k = *m_pKugirimaeInfo;
  BUN_REP& rep = t->pWordInfo->BunRep;
  rep.Ids.push_back(kKeptStem);
  // Reads bKeepStem, so callers clear that flag only after this call.
  if (k.bKeepStem == 1 && t->nParPos == m_nTopPar) {
    rep.Ids.push_back(kLearnOrder);
    if (t->nStemYomiLen != k.nKeepStemLen) rep.Ids.push_back(kStemLenDiffers);
  }
  t->nParKind = 2;
}

short CBunmyaku::RepKeepStemMain() {
  m_nPassKind = kPassKeepStem;
  const int r = RepKpsChk();
  BUN_PAR_INFO* t = m_apParInfo[0];
  KUGIRIMAE_INFO* k = m_pKugirimaeInfo;
  if (r == 1) {
    // On failure nothing is marked and bKeepStem stays set.
    if (!RepCommonReplace(nullptr, t->nParPos)) return kResExchangeFailed;
    HTBL2& w = *t->pWordInfo;
    HinsiView(w.HinsiInfo).Form() = HinsiView(k->SaveWordInfo.HinsiInfo).Form();
    // The ending is part of the ancillary reading, so its length is taken over only if it fits: a
    // saved 2 is dropped when only 1 byte is left.
    if (k->SaveWordInfo.EnchoLen != 0 && w.FuzoYomiLen >= k->SaveWordInfo.EnchoLen)
      w.EnchoLen = k->SaveWordInfo.EnchoLen;
    RepKpsMark(t);
    k->bKeepStem = 0;
    RepKpsChgAuxFmlLearn();
    return kResExchanged;
  }
  // The right word is already there, so it is marked like an exchanged one but its form and
  // lengths are not touched.
  if (r == kResFits) {
    RepKpsMark(t);
    k->bKeepStem = 0;
    RepKpsChgAuxFmlLearn();
    return kResFits;
  }
  return kResNotApplicable;
}

int CBunmyaku::RepKpsChgAuxFmlLearn() {
  BUN_LEARN_DATA* d = m_pBunLearn;
  const KUGIRIMAE_INFO* k = m_pKugirimaeInfo;
  if (d == nullptr || k == nullptr) return 0;
  // The mark bits choose between the two packs; the low nine bits are the type looked up in the
  // chosen one.
  const WORD m = RepLrnDivType2AuxFmlType(k->wDivType);
  BYTE* flags = nullptr;
  int count = 0;
  const REP_PACK* const* view = nullptr;
  RepCommonInitSpdData();
  if (m & kDivAuxMark) {
    // Both kinds share one save buffer, so the kind is noted for RepKpsPopAuxFmlLearn to copy back
    // to the right list.
    d->nSaveKind = static_cast<short>(kLrnAuxKind);
    flags = d->abyAuxCancel;
    count = kAuxFlags;
    view = m_apAuxPack;
  } else if (m & kDivFmlMark) {
    d->nSaveKind = static_cast<short>(kLrnFmlKind);
    flags = d->abyFmlCancel;
    count = kFmlFlags;
    view = m_apFmlPack;
  } else {
    return 0;
  }
  // The flags are saved before any is changed. If no row range is found below, a later restore
  // just puts back the same values.
  std::memcpy(d->abySaveCancel, flags, count);
  std::memcpy(d->abySaveDivCancel, d->abyDivCancel, kDivFlags);
  short min = -1, max = -1;
  if (!RepLrnGetSameTypeMinMax(static_cast<WORD>(m & 0x1FF), view, &min, &max, nullptr)) return 0;
  // The row after the first (its first kanji notation) is the only one
  // allowed for this conversion.
  for (short i = min; i <= max; ++i) flags[i] = 1;
  // With rows 4 to 7, all four are cancelled and row 5 is opened again. If the type has a single
  // row, it stays cancelled.
  if (min + 1 <= max) flags[min + 1] = 0;
  // The division type itself is switched off for this conversion too; the test keeps the index
  // inside the array.
  if (k->wDivType < kDivFlags) d->abyDivCancel[k->wDivType] = 1;
  return 1;
}

// Runs when the clause before the current one carries the kept-stem mark, and puts the cancel
// lists back as they were. Slot 1 is used, so slot 0 is left alone.
void CBunmyaku::RepKpsPopAuxFmlLearn() {
  BUN_LEARN_DATA* d = m_pBunLearn;
  BUN_PAR_INFO* before = m_apParInfo[1];
  if (d == nullptr || before == nullptr) return;
  if (!BunSetParInfo(before, static_cast<short>(m_nCurPar - 1)) || !Valid(before) ||
      !CarriesKind(*before->pWordInfo, kKeptStem))
    return;
  if (d->nSaveKind == kLrnAuxKind)
    std::memcpy(d->abyAuxCancel, d->abySaveCancel, kAuxFlags);
  else if (d->nSaveKind == kLrnFmlKind)
    std::memcpy(d->abyFmlCancel, d->abySaveCancel, kFmlFlags);
  else
    return;
  // Reached only after one of the two lists was restored, so the division flags are never taken
  // from a save that was not made.
  std::memcpy(d->abyDivCancel, d->abySaveDivCancel, kDivFlags);
}
