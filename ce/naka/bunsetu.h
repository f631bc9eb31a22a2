// CBunsetu: a view over the converted clauses of the current composition.
// Declared with what the session layer calls of it; the analyser defines
// it.
#ifndef QUIB_CE_NAKA_BUNSETU_H
#define QUIB_CE_NAKA_BUNSETU_H

struct HTBL2;
class CConvertEngine;
class CManager;

class CBunsetu {
 public:
  CBunsetu(CConvertEngine* engine, CManager* manager);
  ~CBunsetu();

  void SetCurrentPos(short position);
  // The current clause's reading length and word-information entry.
  short GetKanaLen();
  HTBL2* GetWordInfo();
};

#endif  // QUIB_CE_NAKA_BUNSETU_H
