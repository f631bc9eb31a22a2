// CAssociateDataMgr: the association candidates of a session and their
// broader-term groups. The association search fills it; the session layer
// reads, inserts and replaces candidates and moves from group to group; the
// analyser's learning reads the candidate a clause was converted to.
#ifndef QUIB_CE_ASSOCIATE_DATA_MGR_H
#define QUIB_CE_ASSOCIATE_DATA_MGR_H

#include <vector>

#include "common/win_type.h"

// Separates the parts of an explanation; a part that starts a new heading
// follows it as U+3000, "\n" (backslash, n), the heading.
constexpr WCHAR kAssocPartSeparator = 0x001C;

// One association candidate. Every string is owned, copied in, and null
// when absent or empty.
class CAssociateData {
 public:
  CAssociateData();
  CAssociateData(const WCHAR* notation, const unsigned char* reading, LONG hinsiNo, LONG stemLen,
                 const WCHAR* endForm, DWORD groupId, const WCHAR* explanation, DWORD flags);
  CAssociateData(const CAssociateData& other);
  CAssociateData& operator=(const CAssociateData& other);
  virtual ~CAssociateData();

  void Clear();
  // Copies every field of `other` into this empty object; 0 when a string
  // could not be copied (it stays null).
  int Set(const CAssociateData& other);
  // Merges the data of another find of the same word: the reading, group
  // and flags fill what this one lacks, and the explanation parts it does
  // not hold yet are appended. 0 when the explanation was there whole (or
  // the joined one could not be made), else 1.
  int AppendData(const unsigned char* reading, DWORD groupId, const WCHAR* explanation, DWORD flags);

  WCHAR* pHyoki = nullptr;          // the candidate, inflected to the clause
  unsigned char* pYomi = nullptr;   // its reading (reading code)
  WCHAR* pWide = nullptr;           // its explanation, parts separated by U+001C
  LONG lHinsiNo = 0;                // its part-of-speech number
  LONG lStemLen = 0;                // units of the width-unified word before inflection
  WCHAR* pWide2 = nullptr;          // the word in its dictionary form
  DWORD dwGroupId = 0;              // the headword it was found under; 0: none
  DWORD dwFlags = 0;                // the thesaurus's flags of the word
};

// One broader term: its text and the number of candidates that stood in
// the store when its group began.
class CSupConceptData {
 public:
  CSupConceptData() = default;
  CSupConceptData(const CSupConceptData& other);
  CSupConceptData& operator=(const CSupConceptData& other);
  virtual ~CSupConceptData();
  void Clear();

  WCHAR* pHyoki = nullptr;
  DWORD dwPos = 0;
};

class CAssociateDataMgr {
 public:
  CAssociateDataMgr() = default;
  CAssociateDataMgr(const CAssociateDataMgr&) = delete;
  CAssociateDataMgr& operator=(const CAssociateDataMgr&) = delete;
  virtual ~CAssociateDataMgr();

  // Empties the store.
  void Clear();
  unsigned long GetDataNum() const;
  // Copies entry `index`; 0 when it is out of range or the copy failed.
  int GetData(unsigned long index, CAssociateData& out) const;
  int GetScptData(unsigned long index, CSupConceptData& out) const;
  // Stores a candidate before `position` (appends for -1 or a position
  // outside the store), or merges it into a candidate of the same word
  // already held. 1 when a new candidate was stored.
  int Add(long position, const WCHAR* notation, const unsigned char* reading, LONG hinsiNo,
          LONG stemLen, const WCHAR* endForm, DWORD groupId, const WCHAR* explanation,
          DWORD flags);
  // A copy of `data` before `position` (or appended); its index, -1 on failure.
  long AddData(long position, const CAssociateData& data);
  // Replaces entry `position` by a copy of `data` (appends outside the
  // store); the index, -1 on failure.
  long SetData(long position, const CAssociateData& data);
  int AddSupConcept(const WCHAR* text, DWORD position);
  // `list` holds, for each row of the candidate table the user sees, the
  // store index of its candidate or -1; `start` is the current row. The
  // store index of the first candidate of the next (previous) group, -1
  // when there is none.
  int GetNextIndex(int start, const short* list, int length) const;
  int GetPrevIndex(int start, const short* list, int length) const;

  // The end form that the search's end-form mode found for a clause (at
  // most 100 units; null or 0 units empties it). Clear leaves it.
  void SetEndForm(const WCHAR* text, int units);
  const WCHAR* GetEndForm() const { return m_endForm; }

 private:
  bool IsIndex(long entry) const;
  DWORD GroupOf(long entry) const;

  std::vector<CAssociateData*> m_data;
  std::vector<CSupConceptData*> m_scpt;
  WCHAR m_endForm[101] = {};
};

#endif  // QUIB_CE_ASSOCIATE_DATA_MGR_H
