// CBunmyaku: the context analyser of a session, owned by the analyser.
// Declared with what the conversion loop calls of it; the context analysis
// and replacement subsystem defines it.
#ifndef QUIB_CE_NAKA_BUNMYAKU_H
#define QUIB_CE_NAKA_BUNMYAKU_H

class CBunmyaku {
 public:
  // The edit state of the request, set by the caller before a pass.
  short m_nEditState = 0;
  // The context replacement pass over the clauses of the composition.
  void SepBunyaCall();
  // The field-of-discourse score block: copied out, or loaded (non-zero
  // when taken).
  void BunGetScore(void* block);
  int BunSetScore(const void* block);
};

#endif  // QUIB_CE_NAKA_BUNMYAKU_H
