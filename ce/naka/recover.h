// CRecover: recovery of mistyped readings, owned by the analyser. Declared
// with what the session layer calls of it; the proof-reading and comments
// subsystem defines it.
#ifndef QUIB_CE_NAKA_RECOVER_H
#define QUIB_CE_NAKA_RECOVER_H

struct HTBL2;

class CRecover {
 public:
  // 1 when the word record carries the recovery mark.
  int RecSetIsRecovered(HTBL2* record);
  // Deletes the recovery parameters kept for the clause.
  void RecSetDeleteRecParInfo(short clause);
  // Clears the recovery mark of the record.
  void RecSetDelRecover(HTBL2* record);
};

#endif  // QUIB_CE_NAKA_RECOVER_H
