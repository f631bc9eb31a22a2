// CSiji: the demonstrative resolver, owned by the analyser. Declared with
// what the conversion loop calls of it and the state the co-occurrence
// adjacency test reads (while a resolution runs, a pair of clauses counts
// as adjacent when the governing clause directly follows the
// demonstrative); the context analysis and replacement subsystem defines
// it.
#ifndef QUIB_CE_NAKA_SIJI_H
#define QUIB_CE_NAKA_SIJI_H

#include "platform/win_type.h"

// The ring of decided clauses that the resolver keeps; the commit adds
// the clauses of the DEC or KAI buffers from..to-1.
class CRingBunsetuBuf {
 public:
  void AddDEC(short from, short to);
  void AddKAI(short from, short to);
};

class CSiji {
 public:
  // The ring, when the resolver keeps one.
  CRingBunsetuBuf* m_pRing = nullptr;

  // Resolves demonstratives against the ring of decided clauses.
  void Entry();

  LONG m_bRunning = 0;   // 1 while the resolver's pass runs
  SHORT m_sSijiPos = 0;  // clause of the demonstrative
  SHORT m_sUkePos = 0;   // clause it attaches to
};

#endif  // QUIB_CE_NAKA_SIJI_H
