// CAutoAbbrev, the completion object of a session (made on first use), and
// CDicAutoAbbrev, its dictionary form. Declared with what the session layer
// calls of them; the prediction subsystem defines them.
#ifndef QUIB_CE_SOTO_AUTO_ABBREV_H
#define QUIB_CE_SOTO_AUTO_ABBREV_H

#include "platform/win_type.h"

class CAutoAbbrev {
 public:
  virtual ~CAutoAbbrev();
  // A status change: 0 outside kanji input, 1 before a function number,
  // 2 before a character.
  void NotifyCeStatus(int status);
  // The first candidate of the completion group after (before) the one of
  // candidate `from`.
  int GetNextKohoGroup(int from);
  int GetPrevKohoGroup(int from);
};

class CDicAutoAbbrev : public CAutoAbbrev {
 public:
  // The session's decision-history apply mode, copied in by the session.
  short AbbrevApplyMode = 0;

  // Closes the forward-match and prediction dictionaries; 1 when both
  // closed.
  int CloseForwardMatchDic();
  // Deletes a completion word by its candidate word.
  int DeleteDicAbbrevWord(unsigned long word);
  // A committed completion: a prediction-dictionary word by its candidate
  // word, any other by its notation (units).
  int LearnDicAbbrevWord(unsigned long word);
  void NotifyConfirmation(const WCHAR* notation, int units);
  // Whether a committed notation is a postal code's, and the decision data
  // of its reading; 1 when made.
  int IsZipHyoki(const WCHAR* notation, int units, int flag);
  int GetAutoDecisionData(const unsigned char* reading, short len, void* out);
};

#endif  // QUIB_CE_SOTO_AUTO_ABBREV_H
