// CCorrectByHistory: learns the user's typing errors. When a conversion is
// thrown away (or freshly committed clauses are taken back with BackSpace)
// and the text committed next differs from it by one typing error in the
// romaji (a character too many, one missing, one wrong, two neighbours
// swapped), the mistyped and the corrected reading of the word hit are
// stored with the word's notation in the correction history
// (CCorrectHistory), from which later conversions offer the corrected
// word.
//
// The session makes one at open. It keeps two watches: the discarded
// conversion (the Canceled* strings) that the next commit is checked
// against, and the last commit (the Kakutei* strings) that BackSpaces may
// take back clause by clause. Readings are reading-code bytes, notations
// UTF-16; every stop table is checked against its size before it is read.
#ifndef QUIB_CE_SOTO_CORRECT_BY_HISTORY_H
#define QUIB_CE_SOTO_CORRECT_BY_HISTORY_H

#include <string>
#include <vector>

#include "common/htbl.h"

class CCorrectHistory;

// Appends to `out` one romaji offset per kana position (and the end) of a
// reading, relative to the first, from `count` entries of the session's
// romaji adjustment array. An entry of -1 (a kana inside a romaji unit)
// repeats the previous offset; a 12-bit negative value is sign-extended.
// The table ends early at a value below the first.
void MakeRomaStopTable(std::vector<short>& out, const short* romaAdjust, int count);

class CCorrectByHistory {
 public:
  enum CorrectPattern {
    CorrectNone = 0,
    CorrectDelete = 1,   // the mistyped string has one character too many
    CorrectInsert = 2,   // it lacks one character
    CorrectReplace = 3,  // one character differs
    CorrectSwap = 4,     // two neighbouring characters are swapped
  };

  CCorrectByHistory() = default;
  virtual ~CCorrectByHistory() = default;

  // The conversion thrown away: its romaji, adjustment array and reading.
  int SetCancelConvertString(const unsigned char* roma, int romaLen, const short* romaAdjust,
                             const unsigned char* kana, int kanaLen);
  // A commit: checked against the conversion thrown away (a typing error
  // found is stored in `history`), then kept for the BackSpace watch. The
  // kana and notation stop tables have clauseCount + 1 entries, the
  // notation's in bytes. With `skip` (or anything missing) only the
  // discarded conversion is forgotten.
  int SetKakuteiString(const unsigned char* roma, int romaLen, const short* romaAdjust,
                       const unsigned char* kana, int kanaLen, const short* kanaStop,
                       const unsigned short* hyoki, int hyokiUnits, const short* hyokiStop,
                       const HTBL2* wordInfo, int clauseCount, int skip, CCorrectHistory& history);
  int CheckCorrect(const std::string& romaji, const std::vector<short>& romajiStop,
                   const std::string& reading, const std::vector<short>& readingStop,
                   const std::u16string& notation, const std::vector<short>& notationStop,
                   const std::vector<HTBL2>& wordInfo, CCorrectHistory& history);
  // Whether `mistyped` becomes `corrected` by one typing error; its kind,
  // its position in `mistyped` and its length (2 for a swap, else 1).
  static int IsCorrect(const std::string& mistyped, const std::string& corrected,
                       CorrectPattern& pattern, int& pos, int& len);
  // Stores the correction of clause `clause` of the commit (its stem, and
  // its conjugation ending with `withEnding`); 1 when a record was added.
  int AddCorrectItem(const std::string& romaji, const std::vector<short>& romajiStop,
                     const std::string& reading, const std::vector<short>& readingStop,
                     const std::u16string& notation, const std::vector<short>& notationStop,
                     const std::vector<HTBL2>& wordInfo, int clause, int withEnding,
                     CCorrectHistory& history);

  // One BackSpace after the commit: the clauses taken back whole become the
  // discarded conversion.
  void RecordCorrection();
  // Forgets the discarded conversion unless a commit is being watched.
  void StopRecordCorrection();
  // Ends the commit watch (and drops the commit once a BackSpace counted).
  void StopRecordBackspace();
  void ClearCanceledString();
  void ClearKakuteiString();
  int LearnCorrectHistory(int index, CCorrectHistory& history);

  const std::string& CanceledYomi() const { return m_canceledYomi; }
  const std::string& CanceledRoma() const { return m_canceledRoma; }
  const std::vector<short>& CanceledRomaStop() const { return m_canceledRomaStop; }
  const std::u16string& KakuteiHyoki() const { return m_kakuteiHyoki; }
  int KakuteiRecording() const { return m_kakuteiRecording; }

 private:
  std::string m_canceledYomi;
  std::string m_canceledRoma;
  std::vector<short> m_canceledRomaStop;
  std::string m_kakuteiRoma;
  std::string m_kakuteiYomi;
  std::u16string m_kakuteiHyoki;
  std::vector<short> m_kakuteiRomaStop;
  std::vector<short> m_kakuteiYomiStop;
  std::vector<short> m_kakuteiHyokiStop;
  std::vector<HTBL2> m_kakuteiWordInfo;
  int m_kakuteiRecording = 0;
  int m_backspaceCount = 0;
};

#endif  // QUIB_CE_SOTO_CORRECT_BY_HISTORY_H
