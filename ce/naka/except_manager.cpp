/*
 * Steers clause making by the pending exception rule. ApplyRule searches the reading and turns the
 * rule's state into a separation kind, an end position and a target length. exceptParaMake runs
 * the analyser under those values, so it needs ApplyRule first, and checkResult then compares the
 * selected clause with the rule and advances or cancels it. The rule itself lives in the shared
 * EXCEPT, whose state changes with every success or cancel.
 */
#include "ce/naka/except_manager.h"

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

CExceptManager::CExceptManager(EXCEPT& except, CConvertEngine* engine, CAnalysis* analysis)
    : m_Except(except), m_pEngine(engine), m_pAnalysis(analysis) {}

short CExceptManager::ApplyRule() {
  CAnalysis& an = *m_pAnalysis;
  const short kind = m_pEngine->m_nSepKind;
  nParaKind = kind;
  nParaEnd = an.m_nYomiLen;
  if (kind > 1) {
    if (kind == 3) m_Except.skip(an.m_pYomi, static_cast<WORD>(an.m_nYomiLen));
    return kGoOn;
  }
  // A repeat after kAgain must not search again, or nSavedExpect and nAdvance would lose what the
  // first search found.
  if (bSearched == 0) {
    nSavedExpect = static_cast<SHORT>(m_Except.nExpect);
    nAdvance = static_cast<SHORT>(
        m_Except.search(an.m_pYomi, static_cast<WORD>(an.m_nYomiLen), kind == 1 ? 1 : 0));
    bSearched = 1;
  }
  const int expect = m_Except.nExpect;
  const int restart = m_pEngine->m_nFuzoPreLen;
  const int next = an.m_nKnbNext;
  switch (m_Except.nState) {
    case 1:
      if (expect < restart || expect < next) {
        m_Except.cancel();
        return kAgain;
      }
      if (expect == next) {
        m_Except.success();
        return kAgain;
      }
      break;
    case 2:
      if (expect < restart) {
        m_Except.cancel();
        return kAgain;
      }
      break;
    case 4:
      if (expect < restart || expect < next) {
        m_Except.cancel();
        return kAgain;
      }
      nExpect4 = m_Except.nExpect;
      nParaKind = 0;
      return kGoOn;
    default:
      // With no rule active, nExpect is where rules may still begin, so clauses are made only up
      // to there.
      nParaEnd = static_cast<SHORT>(expect);
      // Nothing new for the kernel: the reading grew, but only by codes
      // that may still begin a rule.
      if (nSavedExpect == expect && nAdvance != 0 && kind != 1) return kGiveUp;
      nTargetLen = 0;
      return kGoOn;
  }
  nParaKind = 1;
  nParaEnd = static_cast<SHORT>(expect);
  nTargetLen = static_cast<SHORT>(m_Except.nStepLen);
  return kGoOn;
}

short CExceptManager::exceptParaMake() {
  CAnalysis& an = *m_pAnalysis;
  const short kind = m_pEngine->m_nSepKind;
  const SHORT end = an.m_nYomiLen;
  // The analyser reads its limits from these shared fields, so both are swapped for the call and
  // restored before returning.
  m_pEngine->m_nSepKind = nParaKind;
  an.m_nYomiLen = nParaEnd;
  short result = an.ParaMake();
  // State 4 runs as kind 0; if that yields nothing on a final reading, it is retried as kind 1.
  if (result == 0 && m_Except.nState == 4 && kind == 1) {
    m_pEngine->m_nSepKind = 1;
    result = an.ParaMake();
  }
  m_pEngine->m_nSepKind = kind;
  an.m_nYomiLen = end;
  return result;
}

short CExceptManager::uraMakeOK() {
  return m_Except.nLastHit != m_pAnalysis->m_nKnbNext && m_Except.nState != 2 ? 1 : 0;
}

short CExceptManager::checkResult() {
  CAnalysis& an = *m_pAnalysis;
  const short b = an.m_nSelSlot[0];
  const CKohoCommon* r = an.GetAns(ANS_ROW, b);
  const int phraseStart = an.GetKnblst(b) + an.GetYomiLen(ANS_B, b);
  switch (m_Except.nState) {
    case 2:
      if (r == nullptr || r->realln != nTargetLen) {
        m_Except.cancel();
        return kFailed;
      }
      m_Except.success();
      return kStands;
    case 1:
      if (r != nullptr && phraseStart + r->realln == nParaEnd) {
        // The clause must begin before the rule does. With a rule at 5 and a first length of 2,
        // the boundary is 7, and a clause ending there needs at least 3 codes.
        if (r->realln <= nTargetLen) {
          m_Except.cancel();
          return kFailed;
        }
        m_Except.success();
      }
      return kStands;
    case 4:
      if (nExpect4 == phraseStart) {
        m_Except.success();
        return kFulfilled;
      }
      // A start already past the expected boundary ends the rule; one still before it leaves the
      // rule waiting.
      if (nExpect4 < phraseStart) m_Except.cancel();
      return kStands;
    default:
      return kStands;
  }
}
