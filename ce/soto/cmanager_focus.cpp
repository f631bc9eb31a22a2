// CManager: the focus of a converted composition and the partial commit.
//
// The focused clause is the first clause of the current conversion: the
// clauses before it are kept as they are, the focused clause and those
// after it can be segmented and converted again. Moving the focus moves
// that split; committing the clauses before a clause takes them out of the
// composition. The engine's working pointers (pKanaString, pKanaStopTbl,
// ...) stand at the focus, and the clause tables and romaji offsets are
// counted from it, so those of kept clauses are negative: every move
// re-bases them all.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/recover.h"
#include "ce/naka/sep_addr.h"
#include "ce/soto/cmanager.h"

namespace {

// The four codes have the sign bit set, so as shorts they are negative and cannot be mistaken for
// a clause index, which MoveBunProc takes through the same parameter.
constexpr short kNextClause = static_cast<short>(0x8000);
constexpr short kPrevClause = static_cast<short>(0x8001);
constexpr short kLastClause = static_cast<short>(0x8002);
constexpr short kFirstClause = static_cast<short>(0x8003);
// 0x0C83 is 0x800 + 0x400 + 0x80 + 0x03: the compound, length and pending bits, plus the two low
// bits that SetGakuInfo copies from m_gakuKind. The bits for a chosen candidate lie outside the
// mask and survive a move.
constexpr short kMoveKeepsBits = 0x0C83;  // learning bits a focus move clears

}  // namespace

// Subtracts the shift from the value part of an offset only; the flag bits are carried over from
// the old offset, and the marker kRomaInUnit is no offset at all and stays as it is.
short CManager::RomaRebase(short offset, short by) {
  if (offset == kRomaInUnit) return kRomaInUnit;
  return static_cast<short>((offset & kRomaFlags) | ((offset - by) & ~kRomaFlags));
}

// Turns a stored offset back into a signed number. Offsets of kept clauses are negative, and after
// RomaRebase their upper bits may hold flags instead of the sign; a value with the four bits of
// 0x0F00 set is taken as negative and gets the flag bits filled in, otherwise they are dropped.
short CManager::RomaValue(short v) {
  return (v & 0x0F00) == 0x0F00 ? static_cast<short>(v | kRomaFlags) : static_cast<short>(v & ~kRomaFlags);
}

// Maps consecutive function numbers onto the move codes: m_fno 54 gives 0x8000 (next), 55 gives
// 0x8001 (previous), 56 the last clause and 57 the first.
void CManager::FocusBunProc() { MoveBunProc(static_cast<short>((m_fno - 54) | kNextClause)); }

// Takes a move code or a clause index counted from the start of the composition. Returns 1 only
// after the focus was moved; a refused move returns 0 and leaves the clause tables alone.
int CManager::MoveBunProc(short c) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || m_editState == kEditEmpty || m_editState == kEditKugiri || ce->CurBunsetuNum <= 0) {
    SaveDicPtrCnt();
    return 0;
  }
  // The number of clauses kept before the focus is also the index of the focused clause, so kaku
  // serves as both.
  const short kaku = ce->PreBunsetuNum, all = static_cast<short>(kaku + ce->CurBunsetuNum);
  short target = -1;
  if (c == kNextClause) {
    if (ce->CurBunsetuNum > 1) {
      // With m_bunMoveLoop at 1 the focus wraps round: next on the last clause goes to clause 0,
      // previous on clause 0 goes to the last. A single clause has nowhere to wrap to, so target
      // stays -1.
      target = static_cast<short>(kaku + 1);
    } else if (m_bunMoveLoop == 1 && kaku != 0) {
      target = 0;
    }
  } else if (c == kPrevClause) {
    if (kaku > 0) {
      target = static_cast<short>(kaku - 1);
    } else if (m_bunMoveLoop == 1 && all > 1) {
      target = static_cast<short>(all - 1);
    }
  } else if (c == kLastClause) {
    if (kaku != all - 1) target = static_cast<short>(all - 1);
  } else if (c == kFirstClause) {
    if (kaku != 0) target = 0;
  } else if (c >= 0 && c < all) {
    target = c;
  }
  if (target < 0) {
    SaveDicPtrCnt();
    return 0;
  }
  if (target > kaku) {
    // The notation up to the end of the target clause must fit the input.
    const short d = static_cast<short>(target - kaku);
    // pMentionStopTbl counts from the focus, so PreMentionLen is added to get the length from the
    // start of the composition. From clause 1 to clause 2, d is 1 and entry 2 is the end of the
    // target clause.
    const int upTo = ce->PreMentionLen + ce->pMentionStopTbl[std::min<short>(d + 1, ce->CurBunsetuNum)];
    if (m_inpMaxLen > 0 && upTo > m_inpMaxLen) {
      Bell();
      return 0;
    }
  }
  // In this mode the analysis may not have reached the end of the reading yet. The rest is dealt
  // with here, while the working pointers still stand at the old focus.
  if (ce->HenMode == 2 && ce->Knblst < ce->CurKanaLen) NokriHen();
  MoveCurrentWord(target);
  PreKariSet();
  m_kohoSortKind = 0;
  m_kohoSorted = 0;
  if (m_pAnalysis != nullptr) m_pAnalysis->EndYokunitaDouongoKohoMode();
  if (m_editState == kEditConverted) AssociateConvRequest();
  return 1;
}

// A target equal to the present focus goes to BrsiftMove: the shift is then zero, but the analysis
// positions and the candidate state are still reset.
void CManager::MoveCurrentWord(short c) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  if (c > ce->PreBunsetuNum) {
    BlsiftMove(c);
  } else {
    BrsiftMove(c);
  }
  // PreBunsetuNum changes only after the shift, because the move methods and the learning they
  // call measure the distance from the old focus.
  ce->PreBunsetuNum = c;
  SysDisp();
}

// Moves the split to clause c, either way; d and the lengths taken from the tables are negative
// for a move to the left. Example: clauses of 3, 4 and 2 kana with the focus on clause 1 have the
// stops -3, 0, 4, 6. Moving to clause 2 gives r = 4, the stops become -7, -4, 0, 2, PreKanaLen
// goes from 3 to 7 and CurKanaLen from 6 to 2.
void CManager::ShiftFocus(short c) {
  CConvertEngine* ce = m_pConvertEngine;
  const short d = static_cast<short>(c - ce->PreBunsetuNum);
  // Taken before CurBunsetuNum changes: PreBunsetuNum is updated later by the caller, so from then
  // until the caller's update their sum is not the clause count.
  const short total = static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum);
  const short totalYomi = static_cast<short>(ce->PreKanaLen + ce->CurKanaLen);
  // The three shifts must be read before any pointer or table below moves, since they are looked
  // up relative to the old focus. For a move to the left the index is negative and reaches the
  // kept clauses lying before the pointer.
  const short r = ce->pKanaStopTbl[d];
  const short h = ce->pMentionStopTbl[d];
  const short rr = RomaValue(ce->pRomaAdjust[r]);
  ce->PreKanaLen = static_cast<short>(ce->PreKanaLen + r);
  ce->PreMentionLen = static_cast<short>(ce->PreMentionLen + h);
  ce->PreRomaLen = static_cast<short>(ce->PreRomaLen + rr);
  ce->CurKanaLen = static_cast<short>(ce->CurKanaLen - r);
  ce->CurMentionLen = static_cast<short>(ce->CurMentionLen - h);
  ce->CurRomaLen = static_cast<short>(ce->CurRomaLen - rr);
  ce->CurBunsetuNum = static_cast<short>(ce->CurBunsetuNum - d);
  ce->pKanaString += r;
  ce->pKanaAttribute += r;
  ce->pKanaReadSource += r;
  ce->pRomaAdjust += r;
  ce->pRomaString += rr;
  ce->pMentionString += h;
  ce->pKanaStopTbl += d;
  ce->pMentionStopTbl += d;
  ce->pWordInfo += d;
  // Both loops go through the whole base arrays, not from the moved pointers, and include the
  // closing entry, so that kept clauses and the end stop share the new origin.
  for (int j = 0; j <= totalYomi; ++j) ce->RomaAdjust[j] = RomaRebase(ce->RomaAdjust[j], rr);
  for (int i = 0; i <= total; ++i) {
    ce->KanaStopTbl[i] = static_cast<short>(ce->KanaStopTbl[i] - r);
    ce->MentionStopTbl[i] = static_cast<short>(ce->MentionStopTbl[i] - h);
  }
  // The cursor is also counted from the focus. If it falls behind the new focus it is put at its
  // start: cursor 2 with a shift of 4 gives 0, not -2.
  m_yomiCsr = static_cast<short>(std::clamp<int>(m_yomiCsr - r, 0, ce->CurKanaLen));
  ce->Knblst = static_cast<short>(ce->Knblst - r);
  ce->Knyest = static_cast<short>(ce->Knyest - r);
}

// Runs after the learning records were written: JikohoInit resets the current candidate, which
// SetGakuInfo needs to tell whether the user chose one.
void CManager::AfterFocusMove() {
  m_editState = kEditConverted;
  m_undoCmd = 0;
  if (m_atHenMode) {
    m_atHenRepeat = 0;
    m_atHenLastKind = 0;
  }
  JikohoInit();
}

// Moves the focus to the right. A c equal to the clause count is accepted and leaves no current
// clause; a c at or before the focus is ignored.
void CManager::BlsiftMove(short c) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || c <= ce->PreBunsetuNum || c > ce->PreBunsetuNum + ce->CurBunsetuNum) return;
  // The learning is recorded first, while the tables and the candidate list still belong to the
  // clause being left.
  BlsiftGaku(c, 1);
  // Read before ShiftFocus, after which the same index expression would no longer give the
  // distance moved.
  const short r = ce->pKanaStopTbl[c - ce->PreBunsetuNum];
  ShiftFocus(c);
  ce->m_nSepShift = static_cast<short>(ce->m_nSepShift + r);
  AfterFocusMove();
}

void CManager::BrsiftMove(short c) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || c < 0 || c > ce->PreBunsetuNum) return;
  BrsiftGaku(c, 1);
  ShiftFocus(c);
  // The analysis goes on from the end of the composition.
  ce->Knblst = ce->Knyest = ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[ce->CurBunsetuNum] : 0;
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  AfterFocusMove();
}

// Remembers the length of the clause about to get the focus, so that a later boundary change can
// be told from it. It runs before the shift, so the stops are still counted from the old focus;
// PreKanaLen turns them into positions in the whole reading.
void CManager::TargetLearningContext(short c, bool keepPrevious) {
  CConvertEngine* ce = m_pConvertEngine;
  const short all = static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum);
  if (c >= 0 && c < all) {
    const short start = ce->KanaStopTbl[c], end = ce->KanaStopTbl[c + 1];
    const short* base = ce->pRomaAdjust - ce->PreKanaLen;  // the whole reading
    m_svfkactr = static_cast<short>(end - start);
    m_svfkactrRm = SetSvfkactr_rm(base[start + ce->PreKanaLen], base[end + ce->PreKanaLen]);
  } else {
    m_svfkactr = 0;
    m_svfkactrRm = 0;
  }
  // The old stem lengths are put aside before being overwritten; SetGakuInfo uses them when a
  // clause is recorded with m_gakuKind 1.
  if (keepPrevious) {
    m_svMaxJiritsuLenPrev = m_svMaxJiritsuLen;
    m_svJiritsuLenPrev = m_svJiritsuLen;
  }
  if (c >= 0 && c < all) {
    m_svMaxJiritsuLen = ce->WordInfo[c].MaxJiritsuLen;
    m_svJiritsuLen = ce->WordInfo[c].JiritsuLen;
  }
}

bool CManager::FocusedBoundaryChanged() {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce->CurBunsetuNum <= 0) return false;
  const short end = ce->pKanaStopTbl[1];
  return ChkSvfkactr(end, ce->pRomaAdjust[end]) != 0;
}

// The dictionary number goes back to the standard set rather than to 0, because BunGakuSameChk and
// CheckGakuFlash compare it with SysDicFileNo.
void CManager::ClearGakuEntry(int i) {
  CConvertEngine* ce = m_pConvertEngine;
  ce->bunGakuTbl[i] = 0;
  ce->bunGakuTblDic[i] = static_cast<unsigned char>(ce->SysDicFileNo);
  ce->Yl1stKohoTbl[i] = 0;
  ce->PastYlmaxDicKohoTbl[i] = 0;
  ce->PastYlmaxAllKohoTbl[i] = 0;
}

// Records what the focused clause teaches before the focus goes right. With shift 1 the clauses
// stay in the composition; with shift 0 they are being committed, so the records are learned at
// once and the remaining ones move up.
void CManager::BlsiftGaku(short c, short shift) {
  CConvertEngine* ce = m_pConvertEngine;
  const short kaku = ce->PreBunsetuNum;
  // Settles a compound that an earlier FukuPreChk left open in m_fukuKind. It must come before the
  // record is written, since SetGakuInfo reads m_fukuFlg and m_gakuKind.
  if (FukuKakChk(0)) {
    m_gakuKind = 1;
    SetCatLearnK(1);
  }
  SetGakuInfo(0);
  if (ce->bunGakuTbl != nullptr) {
    if (shift == 1) {
      // Example: 0x0501 becomes 0x0100, so the choice stays while the kind and length bits go.
      ce->bunGakuTbl[0] = static_cast<short>(ce->bunGakuTbl[0] & ~kMoveKeepsBits);
      ce->PastYlmaxDicKohoTbl[0] = 0;
      ce->PastYlmaxAllKohoTbl[0] = 0;
    } else {
      GakuMainKawa(static_cast<short>(kaku + 1));
      CBunmyaku* context = m_pAnalysis != nullptr ? m_pAnalysis->m_pBunmyaku : nullptr;
      if (ce->HenMode != 1 && ce->BunmyakuTransMode == 1 && context != nullptr && context->IsActive()) {
        context->m_nParNumConfirming = c;
        context->SetBunyaDataMain();
      }
      // Saved before the loop below overwrites the entry of the focused clause.
      ce->PreKakuGaku = kaku < CE_MAX_BUNSETU ? ce->bunGakuTbl[kaku] : 0;
      // The learning entries of the clauses left move to the front.
      for (int i = 0; i < CE_MAX_BUNSETU; ++i) {
        const int from = kaku + 1 + i;
        if (i < ce->CurBunsetuNum - 1 && from < CE_MAX_BUNSETU) {
          ce->bunGakuTbl[i] = ce->bunGakuTbl[from];
          ce->bunGakuTblDic[i] = ce->bunGakuTblDic[from];
          ce->Yl1stKohoTbl[i] = ce->Yl1stKohoTbl[from];
          ce->PastYlmaxDicKohoTbl[i] = ce->PastYlmaxDicKohoTbl[from];
          ce->PastYlmaxAllKohoTbl[i] = ce->PastYlmaxAllKohoTbl[from];
        } else {
          ClearGakuEntry(i);
        }
      }
    }
  }
  // FukuPreChk looks for a compound only while m_gakuKind is 0, so a moved boundary takes
  // precedence.
  m_gakuKind = FocusedBoundaryChanged() ? 1 : 0;
  if (FukuPreChk()) {
    m_gakuKind = 1;
    SetCatLearnK(0);
  }
  // A jump over more than one clause also records the clause after the old focus and then drops
  // the pending state. A single step keeps that state, because the same clause is the focus on the
  // next call and is recorded then.
  if (c > kaku + 1) {
    if (FukuKakChk(1)) {
      m_gakuKind = 1;
      SetCatLearnK(0);
    }
    SetGakuInfo(1);
    m_fukuFlg = 0;
    m_fukuKind = 0;
    m_gakuKind = 0;
  }
  TargetLearningContext(c, true);
}

// Counterpart of BlsiftGaku. With shift 1 it records the focused clause and the one after it
// before the focus goes left.
void CManager::BrsiftGaku(short c, short shift) {
  CConvertEngine* ce = m_pConvertEngine;
  if (shift == 1) {
    if (FukuKakChk(0)) {
      m_gakuKind = 1;
      SetCatLearnK(1);
    }
    SetGakuInfo(0);
    if (FocusedBoundaryChanged()) m_gakuKind = 1;
    // The last clause has no follower to record a boundary against, so the change is turned into
    // the one-clause flag and the focused clause is recorded again.
    if (ce->CurBunsetuNum == 1 && m_gakuKind) {
      m_gakuKind = 0;
      m_gakuOneBunFlg = 1;
      SetGakuInfo(0);
    }
    // The order matters: FukuKakChk runs only when the first check sets no flag, and it tests the
    // m_fukuKind that this check has just left.
    if (FukuPreChk() || FukuKakChk(1)) {
      m_gakuKind = 1;
      SetCatLearnK(0);
    }
    SetGakuInfo(1);
    TargetLearningContext(c, false);
  } else if (ce->bunGakuTbl != nullptr) {
    // Undo of a commit: the committed clauses come back in front, so the
    // learning entries of the current clauses move up behind them.
    const int d = std::clamp<int>(ce->DecBunsetuCnt, 0, CE_MAX_BUNSETU);
    // Runs from the top down so that an entry is not overwritten before it has been copied: with d
    // = 2 and three clauses, 2 goes to 4, 1 to 3 and 0 to 2. The bound keeps i + d inside the
    // tables.
    for (int i = std::min<int>(ce->CurBunsetuNum, CE_MAX_BUNSETU - d) - 1; i >= 0; --i) {
      ce->bunGakuTbl[i + d] = ce->bunGakuTbl[i];
      ce->bunGakuTblDic[i + d] = ce->bunGakuTblDic[i];
      ce->Yl1stKohoTbl[i + d] = ce->Yl1stKohoTbl[i];
      ce->PastYlmaxDicKohoTbl[i + d] = ce->PastYlmaxDicKohoTbl[i];
      ce->PastYlmaxAllKohoTbl[i + d] = ce->PastYlmaxAllKohoTbl[i];
    }
    for (int i = 0; i < d; ++i) ClearGakuEntry(i);
    m_svfkactr = ce->DEC_KanaStopTbl != nullptr
                     ? static_cast<short>(ce->DEC_KanaStopTbl[1] - ce->DEC_KanaStopTbl[0])
                     : 0;
    m_svfkactrRm = 0;
    if (ce->DEC_WordInfo != nullptr) {
      m_svMaxJiritsuLen = ce->DEC_WordInfo[0].MaxJiritsuLen;
      m_svJiritsuLen = ce->DEC_WordInfo[0].JiritsuLen;
    }
  }
  m_fukuFlg = 0;
  m_fukuKind = 0;
  m_gakuKind = 0;
}

// Commits the first n clauses, counted from the start of the composition and not from the focus.
// Returns 0 without changes when n is out of range.
int CManager::BlsiftKaku(short n) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || n <= 0 || n > ce->PreBunsetuNum + ce->CurBunsetuNum) return 0;
  // 1.
  BlsiftGaku(n, 0);
  if (m_pCmntManager != nullptr) m_pCmntManager->moveCmntLeft(n);
  if (m_pAnalysis != nullptr) {
    for (short i = 0; i < n; ++i) m_pAnalysis->SepProofRead(3, i, nullptr);
    if (m_pAnalysis->m_pAddrMgr != nullptr) m_pAnalysis->m_pAddrMgr->moveClauseCacheLeft(n);
    if (m_pAnalysis->m_pRecover != nullptr)
      m_pAnalysis->m_pRecover->RecSetRecConfirmed(static_cast<short>(ce->PreBunsetuNum + 1));
  }
  // 2-3. The clauses go into the decision buffers; the rest stays.
  const short r = ce->KanaStopTbl[n];  // from the focus
  // The totals describe the composition before the commit, the result fields after Set_DecisionBuf
  // only the part that was committed.
  m_totalBunsetuCnt = static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum);
  m_totalYomiLen = static_cast<short>(ce->PreKanaLen + ce->CurKanaLen);
  m_totalRomaLen = static_cast<short>(ce->PreRomaLen + ce->CurRomaLen);
  m_totalHyokiLen = static_cast<short>(ce->PreMentionLen + ce->CurMentionLen);
  Set_DecisionBuf(n);
  m_resultClauseCount = ce->DecBunsetuCnt;
  m_resultYomiLen = static_cast<WORD>(ce->DecYomiLen);
  m_resultHyokiLen = static_cast<WORD>(ce->DecHyokiLen);
  m_resultRomaLen = static_cast<WORD>(ce->DecRomaLen);
  UndoSav();
  // 4.
  m_yomiCsr = static_cast<short>(std::max(0, m_yomiCsr - r));
  m_henYomiLen = static_cast<short>(std::max(0, m_henYomiLen - r));
  Set_KAIDecisionBuf(ce->PreKakuFlg);
  PreKakuSet();
  if (!(ce->HenMode == 2 && ce->CurBunsetuNum > 0)) ce->PreKariFlg = 0;
  // 5.
  MoveCatDataLeft(n);
  // 6.
  ce->Knblst = static_cast<short>(std::max(0, ce->Knblst - r));
  ce->Knyest = static_cast<short>(std::max(0, ce->Knyest - r));
  ce->m_nSepShift = static_cast<short>(ce->m_nSepShift + r);
  m_editState = kEditConverted;
  TbrSet();
  ce->HankakuKakuteiCode = 0;
  if (ce->HenMode != 2) SepProofAllCall();
  UpdateCorrectHistoryString();
  StopRecordCorrection();
  if (ce->HenMode == 2) m_undoBubun = 1;
  JikohoInit();
  return 1;
}

// Takes the category data of the n committed clauses off the front of the tables. Only a commit of
// exactly one clause keeps its texts in the m_kakuCat fields; for more, just the number of bytes
// to remove is summed up.
void CManager::MoveCatDataLeft(short n) {
  CConvertEngine* ce = m_pConvertEngine;
  std::memset(m_kakuCatInfo, 0, sizeof m_kakuCatInfo);
  m_kakuCatLen = 0;
  if (ce->CatStatetbl == nullptr || ce->CatValbuf == nullptr || n <= 0) return;
  // The counts no longer include the committed clauses at this point, so n is added back: three
  // left after committing two gives 5 entries to go through.
  const int all = std::min<int>(ce->PreBunsetuNum + ce->CurBunsetuNum + n, CE_MAX_BUNSETU);
  if (n == 1) {
    if (ce->CatStatetbl[0] != 0) {
      const int own = ce->CatOwnptbl[0], other = ce->CatOthptbl[0];
      // The own text ends where the other begins, so its length is the distance between the
      // offsets. Own at 10, other at 16 and 4 bytes long give l1 = 6, l2 = 4 and 10 bytes copied
      // in one piece.
      const int l1 = other - own, l2 = ce->CatOthLentbl[0];
      m_kakuCatLen = static_cast<short>(std::max(0, l1) + l2);
      // Texts that would not fit the record are kept with nothing to learn.
      if (l1 >= 0 && l1 + l2 <= cmanager::kCatTextBytes && other + l2 <= kCatValBytes) {
        m_kakuCatInfo[0] = ce->CatStatetbl[0];
        m_kakuCatInfo[1] = ce->CatPostbl[0];
        m_kakuCatInfo[2] = 0;
        m_kakuCatInfo[3] = static_cast<BYTE>(l1);
        std::memcpy(m_kakuCatText, ce->CatValbuf + own, l1 + l2);
      }
    }
  } else {
    for (int i = 0; i < n && i < all; ++i) {
      if (ce->CatStatetbl[i] != 0)
        m_kakuCatLen = static_cast<short>(m_kakuCatLen + ce->CatOwnLentbl[i] + ce->CatOthLentbl[i]);
    }
  }
  // The remaining clauses' entries and texts move to the front.
  const int shift = std::min<int>(m_kakuCatLen, kCatValBytes);
  int end = 0;
  for (int i = 0; i + n < all; ++i) {
    const int from = i + n;
    const bool data = ce->CatStatetbl[from] != 0;
    ce->CatStatetbl[i] = ce->CatStatetbl[from];
    ce->CatPostbl[i] = ce->CatPostbl[from];
    ce->CatOwnLentbl[i] = ce->CatOwnLentbl[from];
    ce->CatOthLentbl[i] = ce->CatOthLentbl[from];
    // Offsets drop by the bytes removed: with a shift of 10, offset 14 becomes 4. An entry without
    // data gets 0, as its old offset means nothing.
    ce->CatOwnptbl[i] = data ? static_cast<unsigned char>(std::max(0, ce->CatOwnptbl[from] - shift)) : 0;
    ce->CatOthptbl[i] = data ? static_cast<unsigned char>(std::max(0, ce->CatOthptbl[from] - shift)) : 0;
    if (data) end = std::max(end, ce->CatOthptbl[i] + ce->CatOthLentbl[i]);
  }
  for (int i = std::max(0, all - n); i < all; ++i) {
    ce->CatStatetbl[i] = ce->CatPostbl[i] = ce->CatOwnptbl[i] = ce->CatOthptbl[i] = 0;
    ce->CatOwnLentbl[i] = ce->CatOthLentbl[i] = 0;
  }
  // Limits the move so that source start plus length stays inside CatValbuf. The ranges can
  // overlap, hence memmove.
  end = std::min(end, kCatValBytes - shift);
  if (shift > 0 && end > 0) std::memmove(ce->CatValbuf, ce->CatValbuf + shift, end);
}
