// CSiji: the demonstrative resolver, owned by the analyser. Declared with
// what the conversion loop calls of it and the state the co-occurrence
// adjacency test reads (while a resolution runs, a pair of clauses counts
// as adjacent when the governing clause directly follows the
// demonstrative); the context analysis and replacement subsystem defines
// it.
#ifndef QUIB_CE_NAKA_SIJI_H
#define QUIB_CE_NAKA_SIJI_H

#include "ce/header/htbl.h"
#include "platform/win_type.h"

// A byte view: where the bytes start and how many there are.
struct CPUChar {
  unsigned char* pData = nullptr;
  short nLen = 0;
};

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
  // While a substitution runs: the governing word must be able to take
  // the substitute (1), and its partner notation is marked as one (1, or 0
  // when it does not fit).
  int CheckRentaiKeitai(const BYTE* pos);
  int InsertSharpInHyoki(WCHAR* notation);

  LONG m_bRunning = 0;   // 1 while the resolver's pass runs
  SHORT m_sSijiPos = 0;  // clause of the demonstrative
  SHORT m_sUkePos = 0;   // clause it attaches to
  // Matching mode of the action under way; with kModeSubstitute the
  // re-analyser's view answers for the demonstrative's clause with the
  // substitute clause below (its reading, attribute bytes, notation in
  // bytes and word information).
  static constexpr SHORT kModeSubstitute = 8;
  SHORT m_sMode = 0;
  CPUChar m_SubYomi;
  CPUChar m_SubAttr;
  CPUChar m_SubHyoki;
  HTBL2 m_SubWordInfo;
};

#endif  // QUIB_CE_NAKA_SIJI_H
