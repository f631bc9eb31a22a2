// CAutoAbbrev, the completion object of a session (made on first use), and
// CDicAutoAbbrev, its dictionary form. Declared with what the session layer
// calls of them; the prediction subsystem defines them.
#ifndef QUIB_CE_SOTO_AUTO_ABBREV_H
#define QUIB_CE_SOTO_AUTO_ABBREV_H

class CAutoAbbrev {
 public:
  virtual ~CAutoAbbrev();
  // A status change: 0 outside kanji input, 1 before a function number,
  // 2 before a character.
  void NotifyCeStatus(int status);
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
};

#endif  // QUIB_CE_SOTO_AUTO_ABBREV_H
