// The session's edit state: what the composition shows while the session
// composes. The session manager keeps it; the context analyser gets a copy
// before each pass, since it must leave the boundary the user is moving in
// place. The values index the key-group tables, travel in the host's status
// word and in composition snapshots, so they never change.
#ifndef QUIB_CE_EDIT_STATE_H
#define QUIB_CE_EDIT_STATE_H

enum EditState : short {
  kEditEmpty = 0,          // nothing typed
  kEditReading = 1,        // a reading typed, not converted
  kEditConverted = 2,      // converted: a candidate shows in every clause
  kEditClauseReading = 3,  // stepping candidates reached the clause's own reading
  kEditKanaForm = 4,       // the clause after-converted to a kana form
  kEditTypedForm = 5,      // the clause after-converted to the keys as typed
  kEditHalfWidthForm = 6,  // the clause after-converted to half-width
  kEditCandidateList = 7,  // the candidate list is open
  kEditKugiri = 8,         // the clause boundary is being moved
};

#endif  // QUIB_CE_EDIT_STATE_H
