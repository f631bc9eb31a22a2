// CManager: the conversion loop. The analyser's segmentation entry writes
// out at most one clause per call and says by result bits what else it
// wants; the loop takes each clause into the engine's clause buffers
// (Xxstc) and runs the recovery and context passes that the bits ask for,
// then the width unification, comments, proof-reading, correction history
// and kana filter over the result.
//
// The clause buffers are bounded by the composition: 100 clauses and 200
// bytes of notation. A clause that does not fit is cut at a character
// boundary (never inside a surrogate pair) or left out.
#include <algorithm>
#include <cstring>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/recover.h"
#include "ce/naka/siji.h"
#include "ce/soto/cmanager.h"
#include "common/text_units.h"
#include "platform/core/quib_dic.h"

using quibtext::IsHighSurrogate;

namespace {

// Result bits of one segmentation call.
constexpr short kSepaReplace = 0x08;
// LoopStc answers this bit by cutting the reading back to the last clause before it starts the
// recovery.
constexpr short kSepaRecover = 0x40;
constexpr short kSepaAgain = 0x80;

constexpr int kLoopCalls = 100;  // segmentation calls of one conversion at most
// Room for 101 two-byte units. Xxstc clamps the analyser's length to this first, so later sums and
// copies work on a bounded, even byte count.
constexpr int kOutHyokiBytes = 2 * 101;
// Xxstc also stores this word number in a clause whose notation it had to cut, since the original
// word no longer matches the text.
constexpr DWORD kPlainClause = 0x84000000;  // a clause made by the editing code

// A notation length in bytes cut so that it ends on a character boundary:
// two bytes less when the last unit kept opens a surrogate pair.
int CutAtCharacter(const WCHAR* text, int bytes) {
  // Lengths are in bytes and a unit takes two, so an odd count is rounded down first. With 7 bytes
  // the result is 6, or 4 when text[2] is a high surrogate. A result of 0 or less means that
  // nothing fits, and the text is then not read.
  bytes &= ~1;
  if (bytes >= 2 && IsHighSurrogate(text[bytes / 2 - 1])) bytes -= 2;
  return bytes;
}

// The end of the co-occurrence text of clause i (offset and length of its
// second word), 0 for a clause without co-occurrence data.
int CatFill(const CConvertEngine* ce, int i) {
  // With an offset of 10 and a length of 6 the text ends at byte 16, which is where the next
  // clause's words may start.
  return ce->CatStatetbl[i] ? ce->CatOthptbl[i] + ce->CatOthLentbl[i] : 0;
}

}  // namespace

// A step function in m_segmentStep replaces the analyser. Otherwise the user dictionary is held
// for just this one call. Without an analyser the result is 0, which callers read as no clause and
// not finished.
short CManager::CallSepamain() {
  if (m_segmentStep) return m_segmentStep();
  CUserDicHold hold(m_pQuibDic);
  return m_pAnalysis != nullptr ? m_pAnalysis->sepamain() : 0;
}

bool CManager::NameBonusApplies() const {
  const CConvertEngine* ce = m_pConvertEngine;
  return ce->ActDicFileNo == 1 && m_dicNameFlg && (ce->ExpressionStyle & 0x2000) == 0;
}

// Runs one segmentation step, either here or on the analysis thread, and returns its result bits.
// A step handed to the thread returns 0 here, so the caller must not take 0 to mean that no clause
// will come.
short CManager::SepamainCall(short type, short background) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return 0;
  if (type == 2 && m_pCmntManager != nullptr) m_pCmntManager->initYoureiCmnt();
  const short henMode = ce->HenMode, henModeSub = ce->FukugougoTransKind;
  const bool bonus = NameBonusApplies();
  short r = 0;
  const bool inPlace = m_useThreadMode == 0 || m_incrementalMode == 1;
  // The person-name bonus changes the conversion mode for the call; a step
  // on the analysis thread would read the mode while this thread puts it
  // back, so such a step runs here.
  if (!inPlace && background == 1 && !bonus) {
    WakeupSepaThread();
  } else {
    // A step run here works on the same engine fields as one on the analysis thread, so any such
    // step has to end first.
    if (!inPlace) WaitSepaThread();
    if (bonus) {
      ce->HenMode = 1;
      ce->FukugougoTransKind = 1;
    }
    ce->m_nSepKind = type;
    r = CallSepamain();
  }
  // The pending segment number is used once, behind the step, and cleared so that the next step
  // does not apply it again. This happens while the bonus mode is still set.
  if (m_emesegNo != 0) {
    emeseg(m_emesegNo);
    m_emesegNo = 0;
  }
  // The caller's mode comes back only after emeseg has run, so the step and emeseg see the same
  // mode.
  if (bonus) {
    ce->HenMode = henMode;
    ce->FukugougoTransKind = henModeSub;
  }
  return r;
}

// Gives up the reading behind the last clause and pulls the cursor and both analysis positions
// back inside it. With a clause end of 6, a reading of 9 and the cursor at 4, the reading becomes
// 6; Knblst and Knyest are then limited to 4 when cursorFirst is set, otherwise to 6.
void CManager::CapReadingAtLastClause(bool cursorFirst) {
  CConvertEngine* ce = m_pConvertEngine;
  const short end = ce->pKanaStopTbl[ce->CurBunsetuNum];
  if (end < ce->CurKanaLen) {
    ce->CurKanaLen = end;
    const short roma = ce->pRomaAdjust[end];
    // A negative table entry gives no romaji position for this kana, so the old length stays.
    // Without cursorFirst the romaji length may only shrink; with it, the entry is taken as it is.
    if (roma >= 0 && (cursorFirst || ce->CurRomaLen > roma)) ce->CurRomaLen = roma;
  }
  if (m_yomiCsr > ce->CurKanaLen) m_yomiCsr = ce->CurKanaLen;
  const short cap = cursorFirst ? m_yomiCsr : ce->CurKanaLen;
  if (ce->Knblst > cap) ce->Knblst = cap;
  if (ce->Knyest > cap) ce->Knyest = cap;
}

// Repeats segmentation steps until the analyser reports the end, the clause table is full or the
// call limit is reached, then runs the closing passes over the result. The clauses come out in the
// engine's buffers, not as a return value. The argument n matters only to SepAgainCall.
void CManager::LoopStc(short n) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  WaitSepaThread();  // no step of the analysis thread under way from here on
  CUserDicHold hold(m_pQuibDic);
  // The end of the reading is fixed before the first step; the capping below shortens CurKanaLen
  // but leaves this value alone.
  ce->SepaYomiEnd = ce->CurKanaLen;
  m_recoverFlg = 0;
  CRecover* recover = m_pAnalysis != nullptr ? m_pAnalysis->m_pRecover : nullptr;
  if (recover != nullptr) recover->RecSetAutoBstctr(m_editState);
  for (int calls = 0; calls < kLoopCalls; ++calls) {
    const short r = SepamainCall(1, 0);
    // The clause goes in before the other bits are looked at, because the capping reads the end of
    // the last clause and Xxstc has just moved it.
    if (r & CAnalysis::kSepaClause) Xxstc();
    if (r & CAnalysis::kSepaFinished) CapReadingAtLastClause(false);
    if (r & kSepaRecover) {
      CapReadingAtLastClause(true);
      ce->RecMode = 1;
      if (recover != nullptr) {
        recover->RecSetAutoBstctr(m_editState);
        recover->SepRecover();
        // XxstcChg reads the recovery result in place, so the result is released only after the
        // clauses have been copied out of it.
        if (recover->pRecChg != nullptr) {
          XxstcChg();
          recover->RecDeleteMemory();
        }
      }
    }
    if (r & kSepaAgain) {
      SepAgainCall(n);
      if (m_pAnalysis != nullptr && m_pAnalysis->m_pSiji != nullptr && ce->SijiSyououMode == 1) {
        m_pAnalysis->m_pSiji->Entry();
      }
    }
    if ((r & kSepaReplace) && m_pAnalysis != nullptr && m_pAnalysis->m_pBunmyaku != nullptr) {
      m_pAnalysis->m_pBunmyaku->m_nMgrState = m_editState;
      m_pAnalysis->m_pBunmyaku->SepBunyaCall();
    }
    // The end is tested behind the passes, so recovery and context work asked for by the last step
    // still runs.
    if (r & CAnalysis::kSepaFinished) break;
    if (ce->PreBunsetuNum + ce->CurBunsetuNum >= CE_MAX_BUNSETU) {
      // A full clause table ends the conversion: the reading behind the
      // last clause it holds is given up.
      CapReadingAtLastClause(false);
      break;
    }
  }
  if (ce->HenMode == 2) PreKariSet();
  if (m_pAnalysis != nullptr) m_pAnalysis->SepUnifyZnhnMain();
  const int all = std::min<int>(ce->PreBunsetuNum + ce->CurBunsetuNum, CE_MAX_BUNSETU);
  // The index runs over the clauses in front of the current part as well, so their candidate
  // information is refreshed too.
  for (int i = 0; i < all; ++i) {
    HTBL2& info = ce->WordInfo[i];
    info.KohoInfo = CConvertEngine::GetKohoInfo(info.TangoNo, info.HinsiInfo, 0);
  }
  if (m_pCmntManager != nullptr) {
    m_pCmntManager->initCmnt(0);
    m_pCmntManager->updateAllCmnt(1);
  }
  if (m_pAnalysis != nullptr) m_pAnalysis->SepProofRead(7, 0, nullptr);
  SepProofAllCall();
  UpdateCorrectHistoryString();
  if (recover != nullptr) {
    // The recovery mask covers just the current part: with 3 clauses in front and 4 current ones
    // the bounds passed are 3 and 7.
    recover->RecSetRecChkMask(ce->PreBunsetuNum,
                              static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum));
  }
  FilterKanaComposition();
  // The analyser's state is reset once the passes are done; the clauses themselves stay in the
  // engine's buffers.
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  m_emesegNo = 0;
}

// Converts the rest of the reading, after the candidate list state is cleared. In mode 2 it takes
// at most one further clause; in the other modes it leaves the whole work to LoopStc.
void CManager::Sorenari() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  WaitSepaThread();
  m_yomiCsr = ce->CurKanaLen;
  ce->Knblst = 0;
  ce->Knyest = 0;
  m_kohoPageTop = 0;
  m_kohoPageEnd = 0;
  m_kohoCurrent = 0;
  m_kohoCount = 0;
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  // The end of the last clause is noted before a new one is taken, because BstSift below needs the
  // old boundary and Xxstc changes the count.
  const short e = ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[ce->CurBunsetuNum] : 0;
  if (ce->HenMode == 2) {
    ce->SepaYomiEnd = ce->CurKanaLen;
    // A step can end with neither a clause nor the finished bit, so a few are tried. The loop
    // stops at the first that brings either, and running out of tries just leaves the clauses as
    // they were.
    for (int i = 0; i < 4; ++i) {
      const short r = SepamainCall(0, 0);
      if (r & CAnalysis::kSepaClause) Xxstc();
      if (r & (CAnalysis::kSepaClause | CAnalysis::kSepaFinished)) break;
    }
    if (m_useThreadMode) WaitSepaThread();
    if (ce->CurBunsetuNum > 0 && PreCheckOverflowSysDisp()) BstSift(e);
  } else {
    LoopStc(ce->CurBunsetuNum);
  }
  m_editState = ce->CurBunsetuNum > 0 ? kEditConverted : kEditReading;
}

// Makes one segmentation step during input. The return value is 0 in every case, so callers learn
// about a new clause from the engine's buffers.
short CManager::S_Sepam() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return 0;
  const bool inPlace = m_useThreadMode == 0 || m_incrementalMode == 1;
  // Only a step run in place needs the end of the reading set here; SepamainBackGroundCall sets it
  // for itself.
  if (inPlace) ce->SepaYomiEnd = ce->CurKanaLen;
  const short r = SepamainCall(0, 1);
  if (inPlace && (r & CAnalysis::kSepaClause)) TakeStepClause();
  return 0;
}

// Shared by the in-place step and SepamainBackGroundCall, so that a clause is taken the same way
// on both paths. The association request comes last because it should see the clause already in
// the buffers.
void CManager::TakeStepClause() {
  Xxstc();
  if (m_pConvertEngine->HenMode == 2) FilterKanaComposition();
  AssociateConvRequest();
}

// Calls CallSepamain directly and so avoids the waking and waiting of SepamainCall. The name bonus
// and the pending emeseg are not handled on this path.
void CManager::SepamainBackGroundCall() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  ce->SepaYomiEnd = ce->CurKanaLen;
  ce->m_nSepKind = 0;
  const short r = CallSepamain();
  if (r & CAnalysis::kSepaClause) TakeStepClause();
}

// Fills a clause entry from the analyser's output. The whole record is copied first and single
// fields are overwritten after, so the order matters. The wide entry is placed by m_stcBunsetuCnt,
// not by the entry passed in, so Xxstc must call this before it raises that count.
void CManager::SetHentbl2(HTBL2* entry) {
  CConvertEngine* ce = m_pConvertEngine;
  *entry = ce->OutWordInfo;
  entry->MaxJiritsuLen = static_cast<BYTE>(ce->OutMaxJiritsuLen);
  entry->JiritsuLen = static_cast<BYTE>(ce->OutJiritsuLen);
  entry->BunRep.Clear();
  entry->WordSrc = 0;
  entry->RecoverMark = 0;
  const int wide = ce->PreBunsetuNum + m_stcBunsetuCnt;
  if (ce->WideTbl != nullptr && wide >= 0 && wide <= CE_MAX_BUNSETU) ce->WideTbl[wide] = ce->OutAgnWordInfo;
  // A clause built anew has not been taken by the contextual word adjuster.
  // Its numeral class stays: the context passes tell a counter after a
  // numeral (二台, 三曲) by it.
  entry->CwaStatus = 0;
}

// Takes the analyser's output clause into the buffers at position m_stcBunsetuCnt and byte
// m_stcHyokiLen, and returns the bytes of notation taken, or 0 when the clause is left out.
// Everything that can refuse the clause comes before the first change to the tables.
short CManager::Xxstc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->OutHyokiLen <= 0) return 0;
  ce->OutHyokiLen = static_cast<short>(std::min<int>(ce->OutHyokiLen, kOutHyokiBytes) & ~1);
  // Outside the kugiri state the clause is appended. In that state both positions are kept from
  // before, which is the one way a clause can land in front of existing ones.
  if (m_editState != kEditKugiri) {
    m_stcBunsetuCnt = ce->CurBunsetuNum;
    m_stcHyokiLen = ce->CurMentionLen;
  }
  const short s = m_stcBunsetuCnt;
  // Two index bases are in use: the pWordInfo, pKanaStopTbl and pMentionStopTbl tables count from
  // the current part, while WideTbl and the Cat tables count from the start of the composition and
  // need pre added.
  const int pre = ce->PreBunsetuNum, preBytes = ce->PreMentionLen;
  if (s < 0 || s > ce->CurBunsetuNum) return 0;
  // 3. The clause within the composition's limits.
  if (pre + 1 + s > CE_MAX_BUNSETU || preBytes + m_stcHyokiLen + ce->OutHyokiLen > kNotationBytes) {
    // With 180 bytes in front, 10 already placed and a clause of 14, the sum is 204; room is 10
    // and the clause is cut to that, or to 8 if it would split a pair.
    const int room = kNotationBytes - (preBytes + m_stcHyokiLen);
    ce->OutHyokiLen = static_cast<short>(CutAtCharacter(ce->OutHyoki, std::min<int>(room, ce->OutHyokiLen)));
    if (pre + 1 + s > CE_MAX_BUNSETU || ce->OutHyokiLen <= 0) {
      ce->OutHyokiLen = 0;
      return 0;
    }
    // These fields described the uncut notation, so they are reset to match the shorter text.
    HTBL2& cut = ce->OutWordInfo;
    cut.WordHyoLen = static_cast<BYTE>(ce->OutHyokiLen);
    cut.FuzoYomiLen = 0;
    cut.EnchoLen = 0;
    cut.TangoNo = kPlainClause;
    ce->OutCatKind = 0;
  }
  const short out = ce->OutHyokiLen;
  // 4. A clause of another dictionary set has no co-occurrence data.
  if (ce->ActDicFileNo != ce->SysDicFileNo) {
    ce->OutCatKind = 0;
    if (ce->HenMode == 2 && pre < CE_MAX_BUNSETU && ce->bunGakuTblDic != nullptr) {
      ce->bunGakuTblDic[pre] = static_cast<unsigned char>(ce->ActDicFileNo);
    }
  }
  // 5. A clause made in front of existing ones.
  bool dropped = false;
  const bool insert = s < ce->CurBunsetuNum;
  if (insert) {
    if (pre + ce->CurBunsetuNum + 1 > CE_MAX_BUNSETU ||
        preBytes + ce->CurMentionLen + out > kNotationBytes) {
      // The clauses behind s stay up to the first whose notation would
      // begin at byte 200 or later, and within the clause limit.
      short keep = s;
      // pMentionStopTbl[keep] is where clause keep begins. With 100 bytes in front, a new clause
      // of 20, s at 0 and clauses beginning at 0, 40 and 80, the first two pass (120, 160) and the
      // third gives 200, so keep ends at 2.
      while (keep < ce->CurBunsetuNum && pre + keep + 1 < CE_MAX_BUNSETU &&
             ce->pMentionStopTbl[keep] + preBytes + out <= kNotationBytes - 1) {
        ++keep;
      }
      if (keep < ce->CurBunsetuNum) {
        ce->CurBunsetuNum = keep;
        ce->CurMentionLen = ce->pMentionStopTbl[keep];
        dropped = true;
      }
      if (preBytes + ce->CurMentionLen + out > kNotationBytes && keep > s) {
        // The last clause kept loses the end of its notation.
        const int last = keep - 1;
        const WCHAR* text = reinterpret_cast<const WCHAR*>(ce->pMentionString);
        // With 100 bytes in front and 20 new ones the kept text must end by byte 80. A last clause
        // running from 78 to 88 is shortened to 2 bytes; the maximum below stops the pair rule
        // from giving it a negative length.
        const int end = CutAtCharacter(text, kNotationBytes - preBytes - out);
        ce->pMentionStopTbl[keep] = static_cast<short>(std::max<int>(end, ce->pMentionStopTbl[last]));
        ce->CurMentionLen = ce->pMentionStopTbl[keep];
        HTBL2& info = ce->pWordInfo[last];
        info.WordHyoLen = static_cast<BYTE>(ce->pMentionStopTbl[keep] - ce->pMentionStopTbl[last]);
        info.FuzoYomiLen = 0;
        info.EnchoLen = 0;
        info.TangoNo = kPlainClause;
        if (ce->CatStatetbl != nullptr) ce->CatStatetbl[pre + last] = 0;
        dropped = true;
      }
    }
    // Copies from the back, so that no entry is overwritten before it has been moved.
    for (int i = ce->CurBunsetuNum - 1; i >= s; --i) ce->pWordInfo[i + 1] = ce->pWordInfo[i];
    const int tail = ce->CurMentionLen - m_stcHyokiLen;
    // Limits the move to the bytes left behind the new clause, so the shifted notation cannot run
    // past the 200-byte buffer limit.
    const int fits = kNotationBytes - preBytes - m_stcHyokiLen - out;
    std::memmove(ce->pMentionString + m_stcHyokiLen + out, ce->pMentionString + m_stcHyokiLen,
                 std::max(0, std::min(tail, fits)));
  }
  // 6-7.
  SetHentbl2(&ce->pWordInfo[s]);
  if (pre + s == ce->WideTblTopNo) {
    for (int i = 0; i < CE_WIDE_ENTRIES; ++i) ce->WideTblTop[i] = ce->wwht_WideLast[i];
  }
  // The last wide entries belong to the clause at the end, so an inserted clause must not replace
  // them.
  if (!insert && !(ce->bDocFeedAddMode && ce->Knblst == ce->CurKanaLen)) {
    ce->WideTblLastCnt = 1;
    for (int i = 0; i < CE_WIDE_ENTRIES; ++i) ce->WideTblLast[i] = ce->wwht_WideLast[i];
  }
  // 8-10. Co-occurrence data of the clause.
  TakeCatData(pre + s, insert);
  // 11-12. Clause boundaries and the notation.
  if (insert) {
    // The shift is the reading length of the new clause. With boundaries 0, 4, 9, s at 1 and
    // Knblst at 6, the shift is 2 and the old end 9 moves to 11; boundary 2 is then set to 6
    // further down.
    const short shift = static_cast<short>(ce->Knblst - ce->pKanaStopTbl[s]);
    for (int i = ce->CurBunsetuNum; i > s; --i) {
      ce->pKanaStopTbl[i + 1] = static_cast<short>(ce->pKanaStopTbl[i] + shift);
      ce->pMentionStopTbl[i + 1] = static_cast<short>(
          std::min<int>(ce->pMentionStopTbl[i] + out, kNotationBytes - preBytes));
    }
  }
  // Raised only now, because TakeCatData and the shifting loops above count the clauses without
  // the new one.
  ++ce->CurBunsetuNum;
  ++m_stcBunsetuCnt;
  ce->pKanaStopTbl[s + 1] = ce->Knblst;
  std::memcpy(ce->pMentionString + m_stcHyokiLen, ce->OutHyoki, out);
  ce->CurMentionLen =
      static_cast<short>(std::min<int>(ce->CurMentionLen + out, kNotationBytes - preBytes));
  // Moves the insert position behind this clause, so the next one in the kugiri state follows it.
  m_stcHyokiLen = static_cast<short>(m_stcHyokiLen + out);
  ce->pMentionStopTbl[s + 1] = m_stcHyokiLen;
  // Clauses or notation were lost, so the reading is cut to the end of the last clause left and
  // the positions are pulled back with it.
  if (dropped) {
    ce->CurKanaLen = ce->pKanaStopTbl[ce->CurBunsetuNum];
    const short roma = ce->pRomaAdjust[ce->CurKanaLen];
    if (roma >= 0) ce->CurRomaLen = roma;
    if (m_yomiCsr > ce->CurKanaLen) m_yomiCsr = ce->CurKanaLen;
    if (ce->Knblst > ce->CurKanaLen) ce->Knblst = ce->CurKanaLen;
    if (ce->Knyest > ce->CurKanaLen) ce->Knyest = ce->CurKanaLen;
  }
  // 13. The first-clause record of a one-clause conversion.
  if (m_editState != kEditKugiri && ce->CurBunsetuNum == 1) {
    m_svfkactr = static_cast<short>(ce->pKanaStopTbl[1] - ce->pKanaStopTbl[0]);
    m_svfkactrRm =
        SetSvfkactr_rm(ce->pRomaAdjust[ce->pKanaStopTbl[0]], ce->pRomaAdjust[ce->pKanaStopTbl[1]]);
    m_svMaxJiritsuLen = ce->OutMaxJiritsuLen;
    m_svJiritsuLen = ce->OutJiritsuLen;
  }
  if (pre > 0 && ce->CurBunsetuNum == 1 && preBytes + ce->CurMentionLen > kNotationBytes) {
    Bst1stOverProc(reinterpret_cast<const WCHAR*>(ce->pMentionString));
  }
  return out;
}

// Stores the clause's two co-occurrence words in CatValbuf. The words of all clauses lie there one
// after another in clause order, and the tables hold their byte offsets and lengths. Data that
// does not fit is left out whole, never in part.
void CManager::TakeCatData(int clause, bool insert) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce->CatStatetbl == nullptr || ce->CatValbuf == nullptr) return;
  const int all = ce->PreBunsetuNum + ce->CurBunsetuNum;  // clauses before this one is taken
  int l1 = ce->OutKyokiLen1, l2 = ce->OutKyokiLen2;
  int b = 0;
  // Looks back for the nearest clause with data; its end is where the new words go. Clauses
  // without data take no room and are skipped.
  for (int i = clause - 1; i >= 0; --i) {
    if (ce->CatStatetbl[i]) {
      b = CatFill(ce, i);
      break;
    }
  }
  int filled = 0;
  for (int i = 0; i < all; ++i) filled = std::max(filled, CatFill(ce, i));
  const bool keep = ce->OutCatKind != 0 && l1 >= 0 && l2 >= 0 && l1 <= 2 * 101 && l2 <= 2 * 101 &&
                    b + l1 + l2 <= kCatValBytes && filled + l1 + l2 <= kCatValBytes;
  if (!keep) l1 = l2 = 0;
  const int size = l1 + l2;
  if (insert) {
    for (int i = all - 1; i >= clause; --i) {
      const int to = i + 1;
      ce->CatStatetbl[to] = ce->CatStatetbl[i];
      ce->CatPostbl[to] = ce->CatPostbl[i];
      ce->CatOwnLentbl[to] = ce->CatOwnLentbl[i];
      ce->CatOthLentbl[to] = ce->CatOthLentbl[i];
      const bool data = ce->CatStatetbl[i] != 0;
      // Only clauses with data have an offset to move. If the new words take 4 and 6 bytes at
      // offset 12, a following clause that began at 12 now begins at 22.
      ce->CatOwnptbl[to] = static_cast<unsigned char>(ce->CatOwnptbl[i] + (data ? size : 0));
      ce->CatOthptbl[to] = static_cast<unsigned char>(ce->CatOthptbl[i] + (data ? size : 0));
    }
    if (size > 0) {
      std::memmove(ce->CatValbuf + b + size, ce->CatValbuf + b,
                   std::max(0, std::min(filled - b, kCatValBytes - b - size)));
    }
  }
  if (keep) {
    std::memcpy(ce->CatValbuf + b, ce->OutKyokiHyoki1, l1);
    std::memcpy(ce->CatValbuf + b + l1, ce->OutKyokiHyoki2, l2);
  }
  // State 0 marks a clause without data, and CatFill then ignores its offsets.
  ce->CatStatetbl[clause] = keep ? ce->OutCatKind : 0;
  ce->CatPostbl[clause] = keep ? ce->OutKyokiFlag : 0;
  ce->CatOwnptbl[clause] = static_cast<unsigned char>(keep ? b : 0);
  ce->CatOthptbl[clause] = static_cast<unsigned char>(keep ? b + l1 : 0);
  ce->CatOwnLentbl[clause] = static_cast<unsigned char>(l1);
  ce->CatOthLentbl[clause] = static_cast<unsigned char>(l2);
}

// Replaces the clauses of the current part with the recovery result. It changes nothing in the
// kugiri state or when the result holds no clause that fits.
void CManager::XxstcChg() {
  CConvertEngine* ce = m_pConvertEngine;
  CRecover* recover = m_pAnalysis != nullptr ? m_pAnalysis->m_pRecover : nullptr;
  if (m_editState == kEditKugiri || recover == nullptr || recover->pRecChg == nullptr || !ReadingReady()) {
    return;
  }
  const REC_CHG& res = *recover->pRecChg;
  const int pre = ce->PreBunsetuNum, preBytes = ce->PreMentionLen;
  int c = res.RecBunCnt, t = res.RecHyokiLen;
  if (c == 0 || c == -1 || c < 0) return;
  // Within 100 clauses and 200 bytes of notation for the whole composition.
  c = std::min<int>(c, std::min<int>(CE_MAX_BUNSETU - pre, REC_CHG::kClauses));
  while (c > 0 && preBytes + res.RecMentionStop[c] > kNotationBytes) --c;
  // When clauses were dropped, the byte count has to follow. With 150 bytes in front and ends at
  // 30 and 60, the second gives 210, so one clause and 30 bytes remain.
  if (c != res.RecBunCnt) t = res.RecMentionStop[c];
  t = std::min(t, kNotationBytes - preBytes);
  if (c <= 0) return;
  m_yomiCsr = ce->CurKanaLen;
  ce->CurBunsetuNum = static_cast<short>(c);
  ce->CurMentionLen = static_cast<short>(t);
  for (int k = 0; k <= c; ++k) {
    ce->pKanaStopTbl[k] = res.RecKanaStop[k];
    ce->pMentionStopTbl[k] = static_cast<short>(std::min<int>(res.RecMentionStop[k], t));
  }
  for (int k = 0; k < c; ++k) {
    ce->pWordInfo[k] = res.RecHtbl[k];
    ce->WideTbl[pre + k] = res.RecWide[k];
  }
  std::memcpy(ce->pMentionString, res.RecHyoki, t);
  if (ce->WideTblTopNo == pre) {
    for (int i = 0; i < CE_WIDE_ENTRIES; ++i) ce->WideTblTop[i] = res.RecWideTop[i];
  }
  if (res.RecWideSet) {
    for (int i = 0; i < CE_WIDE_ENTRIES; ++i) ce->WideTblLast[i] = res.RecWideLast[i];
  }
  // The co-occurrence data from the first changed clause on, rebased on
  // the fill level in front of it.
  const int first = std::max(0, std::min<int>(recover->RecStartBun, c));
  int base = 0;
  for (int i = pre + first - 1; i >= 0; --i) {
    if (ce->CatStatetbl[i]) {
      base = CatFill(ce, i);
      break;
    }
  }
  // All entries are cleared before any is filled, because the copy below can stop early and the
  // clauses behind that point must show no data.
  for (int k = first; k < c; ++k) {
    const int i = pre + k;
    ce->CatStatetbl[i] = ce->CatPostbl[i] = ce->CatOwnptbl[i] = ce->CatOthptbl[i] = 0;
    ce->CatOwnLentbl[i] = ce->CatOthLentbl[i] = 0;
  }
  for (int k = first; k < c; ++k) {
    const int i = pre + k;
    const int l1 = res.RecKyokiLen1[k], l2 = res.RecKyokiLen2[k];
    if (!res.RecCatKind[k]) continue;
    // Both the target and the two source ranges are checked. The loop stops here instead of
    // skipping, so later clauses get no data either.
    if (base + l1 + l2 > kCatValBytes || res.RecKyokiOff[k] + l1 > kCatValBytes ||
        res.RecKyokiEnd1[k] + l2 > kCatValBytes) {
      break;
    }
    std::memcpy(ce->CatValbuf + base, res.RecKyokiStr + res.RecKyokiOff[k], l1);
    std::memcpy(ce->CatValbuf + base + l1, res.RecKyokiStr + res.RecKyokiEnd1[k], l2);
    ce->CatStatetbl[i] = res.RecCatKind[k];
    ce->CatPostbl[i] = res.RecKyokiFlag[k];
    ce->CatOwnptbl[i] = static_cast<unsigned char>(base);
    ce->CatOthptbl[i] = static_cast<unsigned char>(base + l1);
    ce->CatOwnLentbl[i] = static_cast<unsigned char>(l1);
    ce->CatOthLentbl[i] = static_cast<unsigned char>(l2);
    base += l1 + l2;
  }
  m_svfkactr = static_cast<short>(res.RecKanaStop[1] - res.RecKanaStop[0]);
  m_svfkactrRm = SetSvfkactr_rm(ce->pRomaAdjust[ce->pKanaStopTbl[0]],
                                ce->pRomaAdjust[std::min<int>(ce->pKanaStopTbl[1], ce->CurKanaLen)]);
  m_svMaxJiritsuLen = res.RecHtbl[0].MaxJiritsuLen;
  m_svJiritsuLen = res.RecHtbl[0].JiritsuLen;
  // Tells later code that a recovery result was taken; LoopStc clears it at the start of each
  // conversion.
  m_recoverFlg = 1;
}

short CManager::SepAgainCall(short n) {
  if (m_pAnalysis == nullptr || m_pAnalysis->m_pAgnCat == nullptr) return 0;
  m_pAnalysis->m_pAgnCat->AgnSetCurrentView(n);
  return m_pAnalysis->m_pAgnCat->SepAgain();
}

void CManager::SepProofAllCall() {
  if (m_pAnalysis != nullptr) m_pAnalysis->SepProofRead(1, 0, nullptr);
}

// Resets the analyser, then starts it from the clause in front of position n. n counts from 1 over
// the whole composition: 3 reads WordInfo[2], and a value out of range starts without a preceding
// clause.
void CManager::KakariReport(short n) {
  if (m_pAnalysis == nullptr) return;
  m_pAnalysis->sepainit(0, 0, 0);
  const CConvertEngine* ce = m_pConvertEngine;
  if (n > 0 && n <= CE_MAX_BUNSETU && ce != nullptr && ce->WordInfo != nullptr) {
    const HTBL2& before = ce->WordInfo[n - 1];
    m_pAnalysis->sepainit(1, before.Kakari, before.Route);
  } else {
    m_pAnalysis->sepainit(1, 0, 0);
  }
}

// Commits the composition with the correction string currently chosen. Returns 0 with nothing
// changed when there are no candidates, and 1 once the commit has been made.
int CManager::DecPrfCorrectString() {
  CConvertEngine* ce = m_pConvertEngine;
  if (m_pBywayCandidateMgr == nullptr || m_pBywayCandidateMgr->GetDataNum() == 0 || ce == nullptr) {
    return 0;
  }
  CBywayCandidateStr current;
  // Without a current string the type is 0, so no history is learned but the correction flag is
  // still set.
  const DWORD type =
      m_pBywayCandidateMgr->GetBywayCandidateStr(-1, &current) ? current.m_dwType : 0;
  if (type & BYWAY_CORRECT_HISTORY) {
    LearnCorrectHistory(static_cast<int>(current.m_dwPosition));
    // The marks go on every clause of the composition, and before ProofCorrectMain and KakuteiAll
    // run, so that both work on marked clauses.
    const int all = std::min<int>(ce->PreBunsetuNum + ce->CurBunsetuNum, CE_MAX_BUNSETU);
    for (int i = 0; i < all; ++i) {
      ce->WordInfo[i].TangoNo |= 0x80000000;
      ce->WordInfo[i].HinsiInfo[9] |= 0x08;
    }
  }
  if (!(type & BYWAY_INCREMENTAL)) m_prfCorrectFlg = 1;
  m_prfCorrectResult = m_pAnalysis != nullptr ? m_pAnalysis->ProofCorrectMain() : 0;
  int len = 0;
  while (m_pCorrectStrBuf != nullptr && m_pCorrectStrBuf[len] != 0) ++len;
  // Counted in units up to the terminating zero, not in bytes; a missing buffer gives 0.
  m_prfCorrectLen = static_cast<short>(len);
  m_svfkactr = 0;
  m_svfkactrRm = 0;
  m_svMaxJiritsuLen = 0;
  m_svJiritsuLen = 0;
  KakuteiAll();
  m_prfCorrectWord = 0;
  ce->PreKakuFlg = 0;
  return 1;
}
