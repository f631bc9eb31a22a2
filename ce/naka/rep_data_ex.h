// CRepDataEx: the reader of the system dictionary's replacement-rule
// block, made by the first context pass that finds a readable block.
// STAND-IN until the rule block lands: the reader reads nothing and
// reports that it could not read a block (m_bReady 0), so the pass drops
// it and every other pass runs.
#ifndef QUIB_CE_NAKA_REP_DATA_EX_H
#define QUIB_CE_NAKA_REP_DATA_EX_H

class CAnalysis;
class CBunmyaku;
class CConvertEngine;

class CRepDataEx {
 public:
  CRepDataEx(CConvertEngine* engine, CAnalysis* analysis, CBunmyaku* bunmyaku);
  int m_bReady = 0;  // 1 when the whole block was read
  // The rules for the target clause of the analyser's replacement step.
  short RepDataReplaceMain();
};

#endif  // QUIB_CE_NAKA_REP_DATA_EX_H
