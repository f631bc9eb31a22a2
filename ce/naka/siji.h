// CSiji: the demonstrative resolver, owned by the analyser. Declared with
// what the conversion loop calls of it; the context analysis and
// replacement subsystem defines it.
#ifndef QUIB_CE_NAKA_SIJI_H
#define QUIB_CE_NAKA_SIJI_H

class CSiji {
 public:
  // Resolves demonstratives against the ring of decided clauses.
  void Entry();
};

#endif  // QUIB_CE_NAKA_SIJI_H
