// CSpellCheckIF: the session's link to a spell-check library outside the
// system. STAND-IN until the spell-check link lands: the session never
// makes one yet, so no spelling candidates appear.
#ifndef QUIB_CE_SPELL_CHECK_IF_H
#define QUIB_CE_SPELL_CHECK_IF_H

class CSpellCheckIF {
 public:
  virtual ~CSpellCheckIF() = default;
  // Ends the library's work before the link is destroyed.
  void Term() {}
};

#endif  // QUIB_CE_SPELL_CHECK_IF_H
