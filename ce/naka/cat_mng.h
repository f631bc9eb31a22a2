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

  // 0 for answer sets 10, 21 and 22 (read by their own readings), else 1.
  int IsNormalCat() const;
  // The candidates of the answer at `index` in nAnsSet (for set 3 without
  // those marked in byte 34 bit 0x08); with `same` non-zero only those
  // whose bytes 4 to 6 equal the answer's.
  short GetPeakCntKoho(short index, int same) const;

  CConvertEngine* pEngine;
  CAnalysis* pAnalysis;
  SHORT nAnsSet = 0;                   // the answer set whose candidates this side examines
  KHSUB* pAns = nullptr;               // that answer
  KHSUB* pKoho = nullptr;              // the candidate being examined
  WCHAR wzAnsHyoki[kHyokiUnits] = {};  // the answer's notation
  SHORT nKyoRowFirst = 0;              // first co-occurrence table row of this side
};

#endif  // QUIB_CE_NAKA_CAT_MNG_H
