// CExceptManager: one kernel call's use of the segmentation exception
// rules. Built on the stack by CAnalysis::SepMainKernelSub, it searches
// the reading once, says before each phrase analysis where a pending rule
// wants the next clause to end (the call kind and reading end under which
// the phrase is analysed), and checks the selection's choice against the
// rule afterwards, reporting success or failure to the rules.
#ifndef QUIB_CE_NAKA_EXCEPT_MANAGER_H
#define QUIB_CE_NAKA_EXCEPT_MANAGER_H

#include "ce/naka/except.h"

class CAnalysis;
class CConvertEngine;

class CExceptManager {
 public:
  // Results of ApplyRule and checkResult.
  static constexpr short kGoOn = 0;
  static constexpr short kGiveUp = 1;
  static constexpr short kAgain = 2;        // a rule was cancelled or done: ask again
  static constexpr short kStands = 3;       // the selection stands
  static constexpr short kFailed = 4;       // the rule failed after the selection
  static constexpr short kFulfilled = 5;    // a rule that starts a clause was met

  CExceptManager(EXCEPT& except, CConvertEngine* engine, CAnalysis* analysis);

  short ApplyRule();
  // The phrase analysis under the rule's call kind and reading end.
  short exceptParaMake();
  // 1 when a third trial may be made.
  short uraMakeOK();
  short checkResult();

  // Read by the tests.
  SHORT TargetLen() const { return nTargetLen; }
  SHORT ParaKind() const { return nParaKind; }
  SHORT ParaEnd() const { return nParaEnd; }

 private:
  EXCEPT& m_Except;
  SHORT nTargetLen = 0;    // the clause length to check
  WORD nExpect4 = 0;       // the boundary of a rule that starts a clause
  SHORT nSavedExpect = 0;  // the expectation before this call's search
  SHORT nAdvance = 0;      // codes newly searched
  DWORD bSearched = 0;
  SHORT nParaKind = 0;
  SHORT nParaEnd = 0;
  CConvertEngine* m_pEngine;
  CAnalysis* m_pAnalysis;
};

#endif  // QUIB_CE_NAKA_EXCEPT_MANAGER_H
