// CCorrectByHistory: learns from the correction history of a session.
// STAND-IN until the editing and learning subsystem lands: the session
// makes one at open and destroys it at close.
#ifndef QUIB_CE_SOTO_CORRECT_BY_HISTORY_H
#define QUIB_CE_SOTO_CORRECT_BY_HISTORY_H

class CCorrectByHistory {};

#endif  // QUIB_CE_SOTO_CORRECT_BY_HISTORY_H
