// CAgnCat: the case and dependency re-analyser of the context analysis.
// STAND-IN until the context analysis lands: declared with the members the
// analyser reads (the readings of the two clauses its co-occurrence pair
// compares, which answer sets 21 and 22 start at).
#ifndef QUIB_CE_NAKA_AGN_CAT_H
#define QUIB_CE_NAKA_AGN_CAT_H

class CAgnCat {
 public:
  const unsigned char* m_pKakariYomi = nullptr;  // the dependent clause's reading
  const unsigned char* m_pUkeYomi = nullptr;     // the governing clause's reading

  // The context re-selection over the buffers the engine's SepAgain names.
  short SepAgain();
};

#endif  // QUIB_CE_NAKA_AGN_CAT_H
