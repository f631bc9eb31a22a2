// CAgnCat: the case and dependency re-analyser of the context analysis.
// STAND-IN until the context analysis lands: declared with the members the
// analyser reads (the readings of the two clauses its co-occurrence pair
// compares, which answer sets 21 and 22 start at) and the two operations
// that co-occurrence result recording hands a match to in the re-analysis
// passes, with their neutral answer 2 (nothing changed, matching goes on).
#ifndef QUIB_CE_NAKA_AGN_CAT_H
#define QUIB_CE_NAKA_AGN_CAT_H

#include <functional>

struct tag_PRFREPLACE;

class CAgnCat {
 public:
  const unsigned char* m_pKakariYomi = nullptr;  // the dependent clause's reading
  const unsigned char* m_pUkeYomi = nullptr;     // the governing clause's reading

  // The context re-selection over the buffers the engine's SepAgain names.
  short SepAgain();

  // The dependency pass's record of a match: 1 when it re-linked the
  // clauses, else 2.
  int AgnChgKkrMain() { return 2; }
  // The correction pass's record of a match: always 2.
  int AgnChgKouseiMain() { return 2; }
  // The context correction that proof-reading offers for the first clause
  // (with a record: its text and the lengths it replaces): none applies,
  // unless a test's script answers in its place.
  int AgnKouseiMain(tag_PRFREPLACE* record) { return kouseiScript ? kouseiScript(record) : 0; }
  std::function<int(tag_PRFREPLACE*)> kouseiScript;
};

#endif  // QUIB_CE_NAKA_AGN_CAT_H
