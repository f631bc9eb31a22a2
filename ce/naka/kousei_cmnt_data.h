// CKouseiCmntData: one proof-reading comment record of a dictionary word,
// kept for one clause of the current conversion, and CKouseiCmntDataList,
// all such records of a conversion ordered by clause.
//
// The records of the proof-reading kinds (kana usage, misuse, misreading,
// name change, correction tip, how-to, homophone, colloquial) are not shown
// as they stand: the proof-reading pass asks each object whether its
// condition holds on the converted text (DoCheck) and, when it does, has it
// write its comment (SetComment) and build its replacement record. The
// classes of the single kinds derive from this one (kousei_cmnt_kinds.h,
// douongo_cmnt_data.h).
#ifndef QUIB_CE_NAKA_KOUSEI_CMNT_DATA_H
#define QUIB_CE_NAKA_KOUSEI_CMNT_DATA_H

#include "common/win_type.h"

class CAnalysis;
class CBunsetu;
class CConvertEngine;
struct tagCMNTGET;
struct tag_KEITAISO;
struct tag_PRF_EXPLAININFO;
struct tag_PRFREPLACE;

class CKouseiCmntData {
 public:
  // The record's kind is kept (0 for a record with more than five
  // substitution strings, which the kinds' classes then do not read); the
  // match state starts clear.
  CKouseiCmntData(const CAnalysis* analysis, short clause, const tagCMNTGET& record);
  virtual ~CKouseiCmntData();
  CKouseiCmntData(const CKouseiCmntData&) = delete;
  CKouseiCmntData& operator=(const CKouseiCmntData&) = delete;

  // Whether the comment's condition holds on the clause.
  virtual int DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
                      const CBunsetu& clause) = 0;
  // Writes the comment of a clause whose check passed (count morphemes of
  // the clause's ancillary part); non-zero when a comment was set.
  virtual int SetComment(const CAnalysis* analysis, const CConvertEngine* engine,
                         const CBunsetu& clause, tag_PRF_EXPLAININFO& explain, int count,
                         const tag_KEITAISO* morphemes) = 0;
  // A correction of the clause, or (with the two comment marks) the record
  // that inserts a misuse comment into the text; non-zero when built.
  virtual int getReplaceInfo(CAnalysis* analysis, CConvertEngine* engine, const CBunsetu& clause,
                             tag_PRFREPLACE& record, int replaced);
  virtual int getReplaceInfo(WCHAR open, WCHAR close, const CBunsetu& clause,
                             tag_PRFREPLACE& record);
  // Whether the kind is one the class serves.
  virtual bool IsValidID() const = 0;
  // The match records the object carries, by index.
  virtual bool isAvailChkMatch() const { return false; }
  virtual const WCHAR* getComment() const { return nullptr; }
  virtual int getMatchDataNum() const { return 0; }
  virtual int getMatchType(int) const { return 0; }
  virtual const unsigned char* getMatchFuzo(int) const { return nullptr; }
  virtual const unsigned char* getMatchYomi(int) const { return nullptr; }
  virtual const WCHAR* getMatchHyoki(int) const { return nullptr; }
  virtual int IsRenyoSyusyokuOK(int) const { return 0; }

  // Checks the clause the view stands on: the match ends there; 1 when the
  // condition holds.
  int DoProof(const CAnalysis* analysis, const CConvertEngine* engine, const CBunsetu& clause);
  short getMatchStartPos() const { return m_nMatchStart; }
  // The replacement record of the clause: mode 0 the comment insertion of
  // a misuse (kind 5), otherwise a correction (kinds 10, 11, 12, 14, 16;
  // only 12 and 14 in automatic conversion). 0 when none.
  int GetReplaceInfo(CAnalysis* analysis, CConvertEngine* engine, const CBunsetu& clause,
                     tag_PRFREPLACE& record, int mode, int replaced);
  // The comment goes to the clause where the match ended.
  int PrfSetResult(const CAnalysis* analysis, const CBunsetu& clause, const WCHAR* text) const;
  // head, middle and tail joined into one comment; 0 when one is missing.
  int PrfSetTypicalComment(const CAnalysis* analysis, const CBunsetu& clause, const WCHAR* head,
                           const WCHAR* middle, const WCHAR* tail) const;
  static short Yomi2Hyoki(const CAnalysis* analysis, const unsigned char* reading,
                          unsigned short length, WCHAR* out, unsigned short capacity, short a,
                          short b, const unsigned char* extra);
  // Units before the first "," of a field list (or its end).
  static int GetKouseiDataField(const WCHAR* p);
  // The engine a check reads its settings from: the one handed in, else
  // the analyser's.
  static const CConvertEngine* EngineOf(const CAnalysis* analysis, const CConvertEngine* engine);
  // n units of printable ASCII or half-width katakana as a new reading
  // (the caller frees it with delete[]); null for any other unit.
  static unsigned char* HalfWidthWideCharToChar(const WCHAR* p, int n);

  // The match records against the clause (kousei_cmnt_match.cpp): 1 when
  // one matches; the match state then says where and how.
  int ChkMatchData(const CAnalysis* analysis, const CBunsetu& clause);
  // The ancillary-word pattern against the clause's ancillary part; a
  // negation found in the next clause moves *matchEnd there.
  int bChkMatchFuzo(const CAnalysis* analysis, const CBunsetu& clause,
                    const unsigned char* pattern, short* matchEnd);
  // The reading and notation patterns against the text that ends with the
  // clause at *pos of the view, clause by clause backwards; *pos is left
  // where the matching ended.
  int bChkMatch(const CAnalysis* analysis, const CBunsetu& view, short* pos, int type,
                const unsigned char* yomi, const WCHAR* hyoki);
  // 1 when the last n characters of text and pattern agree (the engine's
  // kana filter applied to both).
  static int bMatchHyoki(const WCHAR* text, int textLen, const WCHAR* pattern, int patLen, int n,
                         const CConvertEngine* engine);
  // 1 when the text up to the clause's word already ends with one of the
  // "/"-separated forms of the comment text.
  int bIsSeikaiInclude(const CAnalysis* analysis, const CBunsetu& clause) const;
  LONG GetKatuCount() const { return m_nKatuCount; }
  LONG GetFuzoCount() const { return m_nFuzoCount; }
  LONG IsModifierSkipped() const { return m_bModifierSkipped; }
  const BYTE* GetMatchHinsiTbl() const { return m_byHinsiTbl; }
  short getMatchEndPos() const { return m_nMatchEnd; }

  short GetClause() const { return m_nClause; }
  WORD GetKind() const { return m_wKind; }
  int IsReplaceAvailable() const { return m_bReplaceAvail; }

 protected:
  friend class CKouseiCmntDataList;
  // Lowers the analyser's comment-match limit to this match's start, so
  // that a match over several clauses is reported once.
  void LowerCmntLimit(const CAnalysis* analysis) const;

  SHORT m_nClause;  // the clause within the conversion (0 to 99): the list's order
  WORD m_wKind;
  CKouseiCmntData* m_pNext;  // the list's link
  const CAnalysis* m_pAnalysis;
  SHORT m_nMatchEnd;    // clause-view position of the match's last clause
  SHORT m_nMatchStart;  // and of its first
  SHORT m_nMatchRec;    // the match record that matched; -1 none
  LONG m_bModifierSkipped;
  LONG m_nKatuCount;  // inflection characters the ancillary pattern claimed
  LONG m_nFuzoCount;  // ancillary characters it matched literally
  BYTE m_byHinsiTbl[20];
  LONG m_bReplaceAvail;  // DoCheck found a replacement for this match
};

class CKouseiCmntDataList {
 public:
  CKouseiCmntDataList() = default;
  ~CKouseiCmntDataList() { init(); }
  CKouseiCmntDataList(const CKouseiCmntDataList&) = delete;
  CKouseiCmntDataList& operator=(const CKouseiCmntDataList&) = delete;

  // Cursor moves; each answers the new current object or null.
  CKouseiCmntData* first();
  CKouseiCmntData* next();
  // Unlinks and deletes the current object; its successor becomes current.
  CKouseiCmntData* remove();
  // Inserts after the current object (at the head of an empty list), or at
  // the head; the new object becomes current.
  void append(CKouseiCmntData* data);
  void appendFirst(CKouseiCmntData* data);
  void init();

  // The objects of one clause, in the order they were added.
  CKouseiCmntData* getFirst(int index);
  CKouseiCmntData* getNext(int index);
  void clearAt(int index);
  void clearFrom(int index);
  // The conversion dropped its first n clauses.
  void moveLeft(int n);
  // Makes the object of the record's kind for a clause and puts it behind
  // the clause's others; other kinds make nothing.
  void appendAt(const CAnalysis* analysis, int index, const tagCMNTGET& record);

 private:
  CKouseiCmntData* m_pFirst = nullptr;
  CKouseiCmntData* m_pPrev = nullptr;
  CKouseiCmntData* m_pCur = nullptr;
};

// The object for a proof-reading record's kind, or null for another kind.
CKouseiCmntData* NewKouseiCmntData(const CAnalysis* analysis, short clause,
                                   const tagCMNTGET& record);

#endif  // QUIB_CE_NAKA_KOUSEI_CMNT_DATA_H
