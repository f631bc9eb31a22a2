// CCmntString: the comment texts of the composition's clauses, the base of
// the session's comment manager (CCmntManager).
//
// Every clause (positions 0 to 99) has one text of two parts: the
// proof-reading part (comments the proof-reading checks attach, newest
// first, each followed by a line feed when something follows) and the
// word-comment part (the comments of the clause's dictionary word, each
// preceded by a line feed when something precedes). The line feed between
// the two parts belongs to the proof-reading part. The texts of all
// clauses lie back to back in one buffer of 201 units, clause 0 first,
// ended by a 0 unit; the start table tells where each begins.
//
// The texts are shown in the composition or in the guide line, so one
// place (insertCmntBuf) keeps them within what the display can hold: the
// buffer, and a budget of 100 characters for the composition with its
// comments (inline: a comment costs its length and the two comment marks;
// in the guide line: one mark).
//
// The reading side (cmnt_string_read.cpp) fills the word-comment part from
// the dictionaries' comment records after each conversion step.
#ifndef QUIB_CE_NAKA_CMNT_STRING_H
#define QUIB_CE_NAKA_CMNT_STRING_H

#include "common/dic_request.h"
#include "common/win_type.h"

class CAnalysis;
class CConvertEngine;
class CQuibDic;

class CCmntString {
 public:
  static constexpr int kBufUnits = 201;  // all texts and their end
  static constexpr int kClauseMax = 100;
  static constexpr int kTextMax = 100;  // units of one display text

  // Texts of the substitution comments.
  static const WCHAR* const cwzCmntSyouhyou;       // 商標名
  static const WCHAR* const pwzCmntSubst;          // 置換：
  static const WCHAR* const pwzCmntSubstOnly;      // 置換候補有り
  static const WCHAR* const pwzCmntSubstMark;      // →
  static const WCHAR* const pwzCmntSubstDelimiter; // ，

  // A lookup of a clause's word for its comments, with room for its
  // part-of-speech condition and the hit's information bytes (the record
  // points into the object, which is therefore never copied).
  struct Lookup {
    BYTE condition[kHinsiAnlSize + 1] = {};
    BYTE info[kHinsiAnlSize + 1] = {};
    tagDICGET get{};
    Lookup() {
      get.pHinsi = condition;
      get.pWordInfo = info;
    }
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;
  };

  CCmntString(CConvertEngine* engine, CAnalysis* analysis, CQuibDic* dic);
  virtual ~CCmntString();
  CCmntString(const CCmntString&) = delete;
  CCmntString& operator=(const CCmntString&) = delete;

  // Clears the word-comment part of a clause (the manager also drops the
  // clause's proof-reading comment data): what deleteCmntBuf answered, or
  // the text's length when there was nothing to clear.
  virtual int clearWordCmntStr(short k);
  // Takes one valid comment record of clause k: a word comment, or the
  // clause's stem replaced when autoSubstitute allows a marked user
  // comment; *shown becomes 1 when it showed or substituted. 1 to go on
  // with the next record, 0 to stop (cmnt_string_read.cpp).
  virtual int SetCmntInfo(short k, const tagCMNTGET* record, int autoSubstitute,
                          const unsigned char (*info)[20], int* shown);

  // Clears the texts from clause k on (0: all); nothing above 99.
  void initCmnt(short k);
  int isCmntMode() const { return 1; }

  // The clause's text (its proof-reading part first), its word-comment
  // part, and their lengths in units; null or 0 when the clause has none.
  const WCHAR* getCmntStr(short k) const;
  const WCHAR* getKouseiCmntStr(short k) const { return getCmntStr(k); }
  const WCHAR* getWordCmntStr(short k) const;
  int getCmntStrLen(short k) const;
  int getKouseiCmntStrLen(short k) const;
  int getWordCmntStrLen(short k) const;

  // Opens (n > 0) or closes (n < 0) a gap of n units at pos inside clause
  // k's text: the units moved, 0 when refused. A gap that would pass the
  // buffer or the display budget is clipped (the caller copies in only
  // what the answer allows) or refused.
  short insertCmntBuf(short k, short pos, short n);
  short deleteCmntBuf(short k, short pos, short n) {
    return insertCmntBuf(k, static_cast<short>(pos + n), static_cast<short>(-n));
  }

  // 1 when stored (also when the text was there already, or for an empty
  // text), 0 when the buffer refused it.
  int addKouseiCmntStr(short k, const WCHAR* text);
  int clearKouseiCmntStr(short k);
  int addWordCmntStr(short k, const WCHAR* text);
  int setWordCmntStr(short k, const WCHAR* text);

  // The first n clauses were committed: their texts go, the others move to
  // the front.
  void moveCmntLeft(short n);

  // The built-in text of a record's kind (only trademarks have one), or
  // null.
  static const WCHAR* getSystemCmntStr(const tagCMNTGET& record);
  // Appends "→" and the record's substitutions (at most five, "，" between
  // them, repeats and unusable ones left out) to text, cut to 100 units;
  // text holds at least 101 units.
  int MakeSubstStr(const tagCMNTGET& record, WCHAR* text) const;
  // The display text of one record into out (101 units): the built-in text
  // of a trademark or a user comment's own text, with its substitution
  // list when withSubstitutions; withPrefix makes the text of an automatic
  // substitution ("置換：" and the text, or "置換候補有り"). 1 when made.
  int MakeCmntStr(const tagCMNTGET& record, WCHAR* out, int withPrefix,
                  int withSubstitutions) const;

  // ---- Reading the dictionaries' comments (cmnt_string_read.cpp) ---------
  // Reads the comment records of clause k's word: 1 when one was shown.
  int SearchAllCmntAt(short k, int oneClause);
  // Replaces clause k's stem by the record's first substitution and notes
  // it in the clause: 1 when done.
  int SetAutoSubstWord(short k, const tagCMNTGET* record, WCHAR* text);
  // Replaces the stem notation of clause k in the composition: 1 when
  // done, 0 when the clause or the composition would grow too long.
  int SubstituteGokanString(short k, const WCHAR* stem);
  // 1 while a comment text set by the reading side stands for clause k.
  int IsCmntShown(short k) const;

 protected:
  // The engine's clause count (the current clause position plus the
  // clauses of the conversion), at most 100.
  short ClauseCount() const;
  // Whether comments go to the guide line (the session's comment position
  // 1) rather than into the composition.
  int GuideLineMode() const;
  int HasText(short k) const { return getCmntStrLen(k) > 0; }

  CConvertEngine* m_pEngine;  // not owned
  CAnalysis* m_pAnalysis;     // not owned
  CQuibDic* m_pDic;           // not owned
  WCHAR m_wzCmntBuf[kBufUnits];
  SHORT m_nCmntPos[kClauseMax + 1];  // start of each clause's text
  SHORT m_nKouseiLen[kClauseMax];    // units of each proof-reading part
  LONG m_bGuideLine;                 // word comments carry their substitution list
  // Kept beside the texts rather than in the clause records, whose layout
  // the host reads.
  BYTE m_byCmntShown[kClauseMax];
};

#endif  // QUIB_CE_NAKA_CMNT_STRING_H
