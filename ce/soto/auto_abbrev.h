// CAutoAbbrev: the completion shown by itself while the user types. On every
// change of the reading it searches the decision histories (CAbbrev) and
// decides whether the first completion is worth showing now: the reading
// must be long enough, the completion must add enough, and its notation
// must pass a test that depends on whether it is Latin letters, katakana or
// alphanumerics, or kanji. It remembers what it showed, so that accepting
// it gives exactly that candidate, and it learns from completions passed
// over: one from history 1 shown and passed over twice gives way to history
// 0's best until the user commits it. A romaji that found nothing is not
// searched again while the user types on after it.
//
// CDicAutoAbbrev (abbdic1/dic_auto_abbrev.h), the session's completion
// object, adds the dictionary completions over it.
#ifndef QUIB_CE_SOTO_AUTO_ABBREV_H
#define QUIB_CE_SOTO_AUTO_ABBREV_H

#include <vector>

#include "ce/soto/abbrev.h"
#include "common/win_type.h"

// Per automatic-completion mode (0-2), the show-now thresholds: 0 typed
// length before a search or a display; 1 typed length for an alphanumeric
// or katakana completion without further proof, below which a kanji one is
// not shown; 2 least gain in kana; 3/4 the gain ratio; 5 least notation
// length; 6 unused; 7 least occurrences for the letter tests; 8 for kanji.
extern const int caAutoAbbrevParameter[3][9];

// One completion the user passed over.
struct S_DISABLED_KOHO {
  WORD wCount;
  short nYomiLen;
  WCHAR* pHyoki;  // owned, NUL-terminated
  short nHyokiLen;
};

class CAutoAbbrev : public CAbbrev {
 public:
  static constexpr int kMaxDisabled = 20;

  CAutoAbbrev(CConvertEngine* engine, CDecisionHistory* history0, CDecisionHistory* history1,
              CAbbrevDeleteWord* deleteList, int mode);
  ~CAutoAbbrev() override;

  void SetAutoAbbrevMode(int mode);
  int GetAutoAbbrevMode() const { return m_nMode; }
  void Init();
  void SuspendAutoAbbrev();
  // A status change: nothing to do here.
  void NotifyCeStatus(int status);
  // After a commit: the committed notation is offered again.
  void NotifyConfirmation(const WCHAR* notation, int length);

  int GetAutoAbbrevString(const unsigned char* reading, const unsigned char* attributes, int length,
                          const unsigned char* romaji, int romajiLength, int pending,
                          const std::vector<unsigned char*>* possibleKana, WCHAR* notation);
  int GetAbbrevFirst(const unsigned char* reading, int length, const unsigned char* attributes,
                     const unsigned char* romaji, int romajiLength, int pending,
                     const std::vector<unsigned char*>* possibleKana, WCHAR* notation,
                     HTBL2* info, int checkSame);
  int GetAbbrevList(const unsigned char* reading, int length, const unsigned char* attributes,
                    const unsigned char* romaji, int romajiLength, short* textUsed);

  static int getWcharKanaLen(const unsigned char* reading, int n);

  void clearAutoAbbrevResult();
  void setAutoAbbrevResult(const WCHAR* notation, int n);
  int chkSameAutoAbbrevHyoki() const;
  int chkDisplayAutoAbbrevStringNow(const unsigned char* reading, const unsigned char* attributes,
                                    int n, const unsigned char* romaji, int m,
                                    const std::vector<unsigned char*>* possibleKana,
                                    const WCHAR* notation, const HTBL2* info);
  int chkAutoAbbrevLen(const unsigned char* reading, int n, const WCHAR* notation);
  int calculateGainYomiLen(int typed, int possible) const;
  int isProperAbbrevYomiLen(int typed, int possible, int total) const;
  int isExistPossibleKana() const { return PossibleKanaFlag(); }
  int chkAlphabetMode(const unsigned char* attributes, int n) const;
  int chkAnkAutoAbbrevHyoki(const unsigned char* reading, int n, int kana) const;
  int chkKanjiAutoAbbrevHyoki(int n, int kana);
  void setSearchFailRomaString(const unsigned char* romaji, int m);
  int chkSearchFailRomaString(const unsigned char* romaji, int m);
  void clearSearchFailRomaString();
  int searchDisabledKoho(const WCHAR* notation, int n) const;
  int isDisabledKoho(const WCHAR* notation, int n) const;
  void disableKoho(const WCHAR* notation, int n, int readingLength);
  void reEnableKoho(const WCHAR* notation, int n);
  const std::vector<S_DISABLED_KOHO>& DisabledList() const { return m_disabled; }

 protected:
  const int* Param() const { return caAutoAbbrevParameter[m_nMode]; }

  int m_nMode = 0;
  int m_bSuspend = 0;
  int m_nFirstDispLen = 0;
  std::vector<S_DISABLED_KOHO> m_disabled;
  int m_nDispHistory = -1;
  int m_nDispPos = -1;
  // The result shown, as the search left it.
  int m_nSavedSuffixLen = -1;
  int m_nSavedYomiLen = -1;
  int m_nSavedRomaLen = -1;
  int m_nSavedHistory = -1;
  int m_aSavedPos[2] = {-1, -1};
  int m_aSavedWordNum[2] = {};
  int m_aSavedUsed[2] = {};
  int m_aSavedStatus[2] = {1, 1};
  int m_aSavedExtraKana[2] = {};
  DWORD m_aSavedEval[2] = {};
  WCHAR m_savedHyoki[kMaxHyoki + 1] = {};
  int m_nSavedHyokiLen = 0;
  unsigned char m_failRoma[kMaxRoma + 1] = {};
  int m_nFailRomaLen = 0;
};

// The session's completion object, which the session's files reach through
// this header.
#include "ce/soto/abbdic1/dic_auto_abbrev.h"  // IWYU pragma: export

#endif  // QUIB_CE_SOTO_AUTO_ABBREV_H
