// CSubstLearn: learning from clause substitutions, made on use. STAND-IN
// until the editing and learning subsystem lands.
#ifndef QUIB_CE_SOTO_SUBST_LEARN_H
#define QUIB_CE_SOTO_SUBST_LEARN_H

class CSubstLearn {};

#endif  // QUIB_CE_SOTO_SUBST_LEARN_H
