// CRepLearn: the store of learned replacement cancels, owned by the
// context analyser. Declared with what its owner's creation and
// destruction need; its records and section format come with the
// replacement learning.
#ifndef QUIB_CE_NAKA_REP_LEARN_H
#define QUIB_CE_NAKA_REP_LEARN_H

class CRepLearn {};

#endif  // QUIB_CE_NAKA_REP_LEARN_H
