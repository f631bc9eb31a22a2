// CAnalysis: the proof-reading driver: one entry for every proof-reading
// request of the session, and the pass that walks the clauses of the
// composition from the last to the first, runs the checks on each in a
// fixed order (each switched by its setting), attaches their comments,
// gathers their explanations and has the corrections offered.
#include <cstring>
#include <vector>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/explain_view.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/recover.h"
#include "ce/naka/session_link.h"
#include "common/hinsi_view.h"

namespace {

// What the checks accept of a clause: its independent reading at most 32
// codes, its stem notation at most 200 bytes.
constexpr int kJiritsuYomiMax = 32;
constexpr int kStemHyokiMax = 200;

// A clause with no word record or no reading fails, so a true result lets callers use
// GetWordInfo() without a null test. The independent part is the whole reading less FuzoYomiLen:
// 40 codes with 8 attached leave 32 and pass, while 41 with 8 leave 33 and fail.
bool WithinLimits(const CBunsetu& clause) {
  const HTBL2* w = clause.GetWordInfo();
  if (w == nullptr || clause.GetKanaString() == nullptr) return false;
  return clause.GetKanaLen() - w->FuzoYomiLen <= kJiritsuYomiMax && w->WordHyoLen <= kStemHyokiMax;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsSentenceStop(unsigned char c) { return c == 0xA1 || c == '.'; }

// The first reading code of the clause after p (0 after the last one).
unsigned char NextFirst(const CBunsetu& view, short p) {
  // The 0 also stands for a missing or empty next reading. It equals no stop, digit or letter, so
  // callers can compare it without a separate test.
  if (p + 1 >= view.GetTotal()) return 0;
  const unsigned char* r = view.GetKanaString(static_cast<short>(p + 1));
  return r != nullptr && view.GetKanaLen(static_cast<short>(p + 1)) > 0 ? r[0] : 0;
}

}  // namespace

// Mode 1 checks from clause 0 and mode 2 from the given clause on; modes 3 to 8 go to one helper
// each. Only mode 5 uses info. An unknown mode or a null engine gives 0.
short CAnalysis::SepProofRead(short mode, short clause, unsigned char* info) {
  try {
    CConvertEngine* ce = m_pEngine;
    if (ce == nullptr) return 0;
    if ((mode == 1 || mode == 2) && ce->GetDecCorrectMode() != 0 && ce->HenMode != 2)
      sepainit(0, 0, 0);
    // The table is built on the first request that finds it null. Modes 1 and 2 give up with 0 if
    // it is still null afterwards.
    if (m_pFuzoTbl == nullptr) ParseFuzoInit();
    const CBunsetu view(ce, m_pManager);
    switch (mode) {
      case 1:
        if (m_pCmntMng != nullptr) {
          for (short k = 0; k < view.GetCount(); ++k) m_pCmntMng->clearKouseiCmntStr(k);
        }
        return m_pFuzoTbl != nullptr ? ProofReadMain(mode, 0) : 0;
      case 2:
        // Comments before the given clause stay, since this pass attaches new ones only from there
        // on. A negative clause clears from 0.
        if (clause < view.GetCount() && m_pCmntMng != nullptr) {
          for (short k = clause < 0 ? 0 : clause; k < view.GetCount(); ++k)
            m_pCmntMng->clearKouseiCmntStr(k);
        }
        return m_pFuzoTbl != nullptr ? ProofReadMain(mode, clause) : 0;
      case 3:
        return ProofReadCorrect(clause);
      case 4:
        return ProofReadUndo(clause);
      case 5:
        return ProofReadSetInfo(clause, info);
      case 6:
        return ProofReadJumpPos();
      case 7:
        return PrfAlignAllKakko(view.GetCount());
      case 8:
        return PrfAlignKakko(clause);
      case 9: {
        const CBywayCandidateMgr* side =
            m_pManager != nullptr ? SessionBywayCandidateMgr(m_pManager) : nullptr;
        if (clause == 0 || (clause == 1 && side != nullptr && side->GetDataNum() > 0))
          ClearProofCorrectString();
        return 1;
      }
      default:
        return 0;
    }
  } catch (...) {
    // A failure anywhere below ends here as 0, which the caller cannot tell from "nothing found".
    return 0;
  }
}

short CAnalysis::ProofReadMain(short, short start) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr) return 0;
  CBunsetu view(ce, m_pManager);
  const short F = view.GetKakuteiCount();
  const short E = static_cast<short>(
      F + (m_pManager != nullptr ? SessionGetRealMikakuteiWordNum(m_pManager) : 0));
  // Clause numbers from the caller count from F, while the walk uses positions in the whole
  // composition. With F = 2, three more clauses and start = 1, S is 3 and E is 5: positions 4 and
  // 3 are in range, and 2 down to 0 are visited only for context.
  const short S = static_cast<short>(start + F);
  m_nKouseiCmntLimit = E;

  short found = 0, replaceable = 0, insertable = 0;
  // Declared outside the loop because it carries what later clauses showed back to the earlier
  // ones.
  tag_PRF_STATE state;
  tag_KEITAISO morphemes[tag_KEITAISO::kListSize];
  tag_PRF_EXPLAININFO explain;
  std::vector<tag_PRF_EXPLAININFO> explains;
  std::vector<unsigned char> recordRoom(sizeof(tag_PRFREPLACE));
  // Points into recordRoom, so it is valid only as long as that vector lives and is not resized.
  auto* record = reinterpret_cast<tag_PRFREPLACE*>(recordRoom.data());

  const int buntai = ce->GetKouseiBuntaiMode();
  for (short p = static_cast<short>(E - 1); p >= 0; --p) {
    view.SetCurrentPos(p);
    const HTBL2* w = view.GetWordInfo();
    const unsigned char* reading = view.GetKanaString();
    const short len = view.GetKanaLen();
    // This ends the whole walk, not just the clause, but what was found so far is still delivered
    // below. The length test also protects the read of the last code.
    if (w == nullptr || reading == nullptr || len <= 0) break;
    const unsigned char last = reading[len - 1];
    explain.kind = PRF_EXPL_NONE;
    explain.first.clear();

    // A launchable address says so at the start of the range.
    if (p >= S) {
      WCHAR label[8] = {};
      if (ce->IsExecBunsetuStr(view.GetMentionString(), view.GetMentionLen() / 2, w->TangoNo,
                               p - S, label) == 1)
        PrfSetResult(view, p, 0, label);
    }

    const bool within = WithinLimits(view);
    if (!within) {
      // An over-limit clause before S ends the walk at once. At S it gets the character check and
      // then ends the walk; after S it goes on to the remaining checks.
      if (p < S) break;
      if (ce->GetKouseiEnvDepCharMode() == 2 && PrfChkCharCode(view)) found = 1;
      if (p <= S) break;
    }

    std::memset(morphemes, 0, sizeof morphemes);
    const short count = PrfParseFuzokugo(view, morphemes);
    const unsigned char next = NextFirst(view, p);

    if (buntai != 0) {
      // The walk runs backwards, so a stop at the end of this clause or at the head of the next
      // means the remembered style belongs to a later sentence. It must be dropped before
      // PrfChkBuntai compares against it.
      if (IsSentenceStop(last) || IsSentenceStop(next) || next == '!' || next == '?' ||
          next == 0xA3)
        state.buntaiKind = 0;
      // Clauses before S take part only in mode 1 while kind 2 is still open.
      if ((p >= S || (buntai == 1 && state.buntaiKind == 2)) &&
          PrfChkBuntai(view, count, morphemes, state))
        found = 1;
    }
    // A sentence ends here unless the clause ends in a word character and
    // no closing mark follows: the chains of the checks with state end.
    const bool inSentence =
        (last > 0xA5 || IsDigit(last) || IsAsciiLetter(last)) && !PrfIsMigi(next);
    // The reset has to come before the three checks that read these fields, or a chain would run
    // across a sentence end. A clause ending in '!' (0x21) is neither above 0xA5 nor a digit or
    // letter, so it clears them.
    if (!inSentence) {
      state.syusyokuLen = state.syusyokuNi = state.syusyokuNo = 0;
      state.jyoshiCount = 0;
      state.hiteiPending = state.hiteiSecond = 0;
    }
    // The checks with state run before S as well, because a chain found in range may begin in an
    // earlier clause.
    if (ce->GetKouseiJosiType() != 0 && PrfChkJyoshiRenzoku(view, count, morphemes, state))
      found = 1;
    if (ce->GetKouseiSyusyokuMode() != 0 && PrfChkSyusyoku(view, count, morphemes, state))
      found = 1;
    if (ce->GetKouseiHiteiMode() != 0 && PrfChkHitei(view, count, morphemes, state)) found = 1;
    if (ce->GetDecCorrectMode() != 0 && m_pAgnCat != nullptr &&
        m_pAgnCat->AgnKouseiMain(nullptr) != 0)
      found = replaceable = 1;

    // From here on the checks apply to clauses in range only; those visited for context get none
    // of them.
    if (p >= S) {
      if (ce->GetKouseiUkemiMode() != 0 && PrfChkUkemi(view, count, morphemes)) found = 1;
      // With this bit set, the next two checks still report and explain a finding but do not make
      // it replaceable. Their setting 1 offers a replacement here, whereas setting 2 is the one
      // ProofReadCorrect and ProofReadUndo act on.
      const bool substituted = (w->TangoNo & 0x01000000) != 0;
      explain.kind = PRF_EXPL_NONE;
      if (ce->GetKouseiRanukiMode() != 0 && PrfChkRanuki(view, explain)) {
        explains.push_back(explain);
        found = 1;
        if (ce->GetKouseiRanukiMode() == 1 && !substituted) replaceable = 1;
      }
      explain.kind = PRF_EXPL_NONE;
      if (ce->GetKouseiSaireMode() != 0 && PrfChkSaire(view, explain)) {
        explains.push_back(explain);
        found = 1;
        if (ce->GetKouseiSaireMode() == 1 && !substituted) replaceable = 1;
      }
      if (ce->GetKouseiBrokenMode() != 0 && PrfChkBroken(view, count, morphemes))
        found = replaceable = 1;
      // Zeroed before each check that fills it, so a non-empty wzText afterwards is that check's
      // own replacement. A hit without text counts as found but offers nothing.
      std::memset(record, 0, sizeof *record);
      explain.kind = PRF_EXPL_NONE;
      if (ce->GetKouseiKeigoMode() != 0 &&
          PrfChkKeigo(view, count, morphemes, *record, explain, 1)) {
        explains.push_back(explain);
        found = 1;
        if (record->wzText[0] != 0) replaceable = 1;
      }
      std::memset(record, 0, sizeof *record);
      explain.kind = PRF_EXPL_NONE;
      if (ce->GetKouseiKenjougoKondouMode() == 1 &&
          PrfChkKenjougoKondou(view, count, morphemes, *record, explain, 1)) {
        explains.push_back(explain);
        found = 1;
        if (record->wzText[0] != 0) replaceable = 1;
      }
      explain.kind = PRF_EXPL_NONE;
      if (p < m_nKouseiCmntLimit) {
        DWORD flags = 0;
        if (PrfChkKouseiCmnt(view, flags, count, morphemes, explain)) {
          // Unlike the checks above, this one can hit without an explanation; kind then keeps the
          // NONE set before the call and nothing is queued.
          if (explain.kind != PRF_EXPL_NONE) explains.push_back(explain);
          found = 1;
          if (flags & 0x1) replaceable = 1;
          if (flags & 0x2) insertable = 1;
        }
      }
      // Only the last clause is tried, and found is left alone, so corrections may be offered
      // although the pass returns 0.
      if (p == E - 1 && ce->DateFormatConv == 1 && PrfChkDateFormatConv(view)) replaceable = 1;
      // A long clause had its character check above.
      if (within && ce->GetKouseiEnvDepCharMode() == 2 && PrfChkCharCode(view)) found = 1;
    }

    // Clauses after S always continue. From S downwards the walk goes on only while some enabled
    // check still has an open chain, and stops at the first clause that leaves none.
    if (p > S) continue;
    const bool pending = (ce->GetKouseiHiteiMode() != 0 && (state.hiteiPending || state.hiteiSecond)) ||
                         (ce->GetKouseiSyusyokuMode() != 0 && state.syusyokuLen != 0) ||
                         (ce->GetKouseiJosiType() != 0 && state.jyoshiCount != 0) ||
                         (buntai == 1 && state.buntaiKind == 2);
    if (!pending) break;
  }

  // Automatic conversion that has not reached the end of the reading
  // offers nothing yet.
  const bool partial = ce->HenMode == 2 && ce->pKanaStopTbl != nullptr &&
                       ce->pKanaStopTbl[ce->CurBunsetuNum] < ce->CurKanaLen;
  // With a stop of 6 and a CurKanaLen of 9 the conversion is partial, so earlier offers are
  // cleared even if something replaceable was found. The return value and the explanations are not
  // affected.
  if (partial || (!replaceable && !insertable)) {
    ClearProofCorrectString();
  } else {
    // The argument is 0 when the findings only allow an insertion.
    UpdateProofCorrectString(replaceable);
  }
  if (m_pManager != nullptr) {
    // An empty list clears the session's data so that explanations from an earlier pass do not
    // linger. Otherwise they are handed over in walk order, last clause first.
    if (explains.empty()) {
      SessionClearExplainData(m_pManager);
    } else {
      CExplainView ev;
      PrfSetExplanation(ev, explains);
      SessionSetExplainData(m_pManager, ev);
    }
  }
  return found;
}

// Applies at most one correction: the second kind is tried only when the first changed nothing.
// Returns 1 if either did.
short CAnalysis::ProofReadCorrect(short clause) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr) return 0;
  CBunsetu view(ce, m_pManager);
  view.SetCurrentPos(static_cast<short>(view.GetKakuteiCount() + clause));
  if (!WithinLimits(view)) return 0;
  int done = 0;
  if (ce->GetKouseiRanukiMode() == 2) done = PrfCorrectRanuki(view, nullptr);
  if (!done && ce->GetKouseiSaireMode() == 2) done = PrfCorrectSaire(view, nullptr);
  return done ? 1 : 0;
}

// Mirrors ProofReadCorrect with the same settings and the same order, restoring instead of
// correcting.
short CAnalysis::ProofReadUndo(short clause) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr) return 0;
  CBunsetu view(ce, m_pManager);
  view.SetCurrentPos(static_cast<short>(view.GetKakuteiCount() + clause));
  if (!WithinLimits(view)) return 0;
  int done = 0;
  if (ce->GetKouseiRanukiMode() == 2) done = PrfRestoreRanuki(view);
  if (!done && ce->GetKouseiSaireMode() == 2) done = PrfRestoreSaire(view);
  return done ? 1 : 0;
}

short CAnalysis::ProofReadSetInfo(short clause, unsigned char* info) {
  if (m_pEngine == nullptr || info == nullptr) return 0;
  unsigned char work[20];
  // info must hold at least 20 bytes. The class bits are gathered in this copy; the caller's
  // buffer changes only through the 0x80 below.
  std::memcpy(work, info, sizeof work);
  CBunsetu view(m_pEngine, m_pManager);
  // The clause number is 1-based here, unlike in ProofReadCorrect: with a count of 2, clause 1 is
  // position 2.
  const short position = static_cast<short>(view.GetKakuteiCount() + clause - 1);
  if (position < 0) return 0;
  view.SetCurrentPos(position);
  if (!WithinLimits(view)) return 0;
  tag_KEITAISO morphemes[tag_KEITAISO::kListSize] = {};
  const short count = PrfParseFuzokugo(view, morphemes);
  if (PrfIsRanuki(view)) {
    work[5] |= 0x30;
  } else if (const short v = PrfIsJyoshi(view, count, morphemes); v >= 0) {
    // The result v lands in the high four bits: 0 gives 0x40 and 3 gives 0x70. Negative means no
    // match and lets the style test run.
    work[5] |= static_cast<unsigned char>((v + 4) * 16);
  } else if (PrfGetBuntai(view, count, morphemes) == 1) {
    work[5] |= 0x10;
  }
  PrfIsSyusyoku(view, count, morphemes);
  // True only if the byte came in as 0 and no test above set a bit. The clause is then marked and
  // reported if it has an attached part, or if it neither passes IsMeishi nor has the single-kanji
  // bit; otherwise the result is 0.
  if (work[5] == info[5] && work[5] == 0) {
    const HTBL2* w = view.GetWordInfo();
    if ((!IsMeishi(view) && (HinsiView(w->HinsiInfo).OtherClass() & hinbit::kSingleKanji) == 0) ||
        w->FuzoYomiLen != 0) {
      info[5] |= 0x80;
      return 1;
    }
    return 0;
  }
  return 1;
}

short CAnalysis::ProofReadJumpPos() {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_pRecover == nullptr) return 0;
  CBunsetu view(ce, m_pManager);
  const short C = static_cast<short>(view.GetKakuteiCount() + ce->PreBunsetuNum);
  const short total = view.GetTotal();
  short added = 0;
  auto add = [&](int position) {
    // The position checks use 0 for "no finding", so only positive values are recorded.
    if (position > 0) {
      m_pRecover->RecJmpSetJumpPos(static_cast<short>(position));
      added = 1;
    }
  };
  // Two full passes, so the positions of the first check are all recorded before those of the
  // second.
  for (int pass = 0; pass < 2; ++pass) {
    const bool on = pass == 0 ? ce->GetKouseiRanukiMode() != 0 : ce->GetKouseiSaireMode() != 0;
    if (!on) continue;
    for (short p = C; p < total; ++p) {
      view.SetCurrentPos(p);
      if (WithinLimits(view)) add(pass == 0 ? PrfChkRanukiPos(view) : PrfChkSairePos(view));
    }
  }
  const int buntai = ce->GetKouseiBuntaiMode();
  const bool keigo = ce->GetKouseiKeigoMode() != 0;
  const bool kondou = ce->GetKouseiKenjougoKondouMode() != 0;
  if (buntai == 0 && !keigo && !kondou) return added;
  tag_PRF_STATE state;
  // Backwards for the same reason as in ProofReadMain: the style state comes from later clauses.
  // An over-limit clause is skipped and does not end this walk.
  for (short p = static_cast<short>(total - 1); p >= 0; --p) {
    view.SetCurrentPos(p);
    if (!WithinLimits(view)) continue;
    tag_KEITAISO morphemes[tag_KEITAISO::kListSize] = {};
    const short count = PrfParseFuzokugo(view, morphemes);
    if (buntai != 0) {
      const unsigned char last = view.GetKanaString()[view.GetKanaLen() - 1];
      const unsigned char next = NextFirst(view, p);
      if (IsSentenceStop(last) || next == '!' || next == '.' || next == '?' || next == 0xA1)
        state.buntaiKind = 0;
      if ((p >= C || (buntai == 1 && state.buntaiKind == 2)) &&
          PrfChkBuntai(view, count, morphemes, state)) {
        // The style check leaves the position of its finding inside the
        // clause it comments: the plain end that a style change points to,
        // or the clause itself.
        if (buntai == 1 && m_nBuntaiPosSaved != 0) {
          // The finding may lie in another clause than the one being walked, so the offset is
          // taken from the clause in buntaiPos. A saved position of 3 in a clause at offset 10 is
          // recorded as 13.
          CBunsetu named(ce, m_pManager, static_cast<short>(state.buntaiPos));
          add(m_nBuntaiPosSaved + PrfClauseOffset(ce, named));
        } else if (buntai != 1 && m_nBuntaiPos != 0) {
          add(m_nBuntaiPos + PrfClauseOffset(ce, view));
        }
      }
    }
    if (keigo) add(PrfChkKeigoPos(view, count, morphemes));
    if (kondou) add(PrfChkKenjougoKondouPos(view, count, morphemes));
    // The walk passes below C only in style mode 1 while kind 2 is still open.
    if (p <= C && (buntai != 1 || state.buntaiKind != 2)) break;
  }
  return added;
}
