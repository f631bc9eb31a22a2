// CCatMng: one side of a co-occurrence pair: the answer whose candidates
// it examines and the candidate under examination. The analyser keeps two
// (answer sets 21 and 22 read through them). The constructor sets the
// links; selection sets the rest before use.
#ifndef QUIB_CE_NAKA_CAT_MNG_H
#define QUIB_CE_NAKA_CAT_MNG_H

#include "ce/naka/tango_inf.h"

class CAnalysis;
class CConvertEngine;
struct KHSUB;

class CCatMng {
 public:
  CCatMng(CConvertEngine* engine, CAnalysis* analysis) : pEngine(engine), pAnalysis(analysis) {}

  CConvertEngine* pEngine;
  CAnalysis* pAnalysis;
  SHORT nAnsSet = 0;                   // the answer set whose candidates this side examines
  KHSUB* pAns = nullptr;               // that answer
  KHSUB* pKoho = nullptr;              // the candidate being examined
  WCHAR wzAnsHyoki[kHyokiUnits] = {};  // the answer's notation
  SHORT nKyoRowFirst = 0;              // first co-occurrence table row of this side
};

#endif  // QUIB_CE_NAKA_CAT_MNG_H
