// CKseIF: the session's link to the kanji-information library. STAND-IN
// until the editing subsystem lands: the session never makes one yet.
#ifndef QUIB_CE_SOTO_KSE_IF_H
#define QUIB_CE_SOTO_KSE_IF_H

class CKseIF {
 public:
  // Ends the library's work before the link is destroyed.
  void Term() {}
};

#endif  // QUIB_CE_SOTO_KSE_IF_H
