// CBywayCandidateStr, one side candidate, and CBywayCandidateMgr, the list
// of side candidates of a session: short texts offered beside the
// composition (corrections, homophones, completions, predictions), each
// with type bits that say where it came from, and a cursor over them.
//
// The host reads a session's list through the side-candidate exports; the
// user-interface controller keeps a deep copy of it in an input context.
// The list also carries the dictionary-set information of the incremental
// search (CDicSetInfo of CDicInfo entries), which travels with a copy.
#ifndef QUIB_CE_BYWAY_CANDIDATE_MGR_H
#define QUIB_CE_BYWAY_CANDIDATE_MGR_H

#include <string>
#include <vector>

#include "common/win_type.h"

// Type bits of a side candidate.
enum : DWORD {
  BYWAY_NORMAL = 1,
  BYWAY_CORRECT = 2,
  BYWAY_PROOF = 4,
  BYWAY_CORRECT_HISTORY = 16,
  BYWAY_POSTAL = 32,
  BYWAY_INCREMENTAL = 64,
  BYWAY_PREDICT = 128,
  BYWAY_DATE = 256,
  BYWAY_DOUONGO = 512,
  BYWAY_USER_DEFINED = 4096,
};

class CBywayCandidateStr {
 public:
  CBywayCandidateStr() = default;
  CBywayCandidateStr(const WCHAR* text, DWORD type, WORD kind, DWORD position, const WCHAR* comment,
                     SHORT value1, SHORT value2);
  CBywayCandidateStr(const CBywayCandidateStr& other);
  CBywayCandidateStr& operator=(const CBywayCandidateStr& other);
  virtual ~CBywayCandidateStr();

  // With no text nothing changes; an empty text leaves the entry empty.
  // Otherwise the entry takes copies of the text and of a non-empty
  // comment and the numbers.
  void SetBywayData(const WCHAR* text, DWORD type, WORD kind, DWORD position, const WCHAR* comment,
                    SHORT value1, SHORT value2);
  void Clear();

  WCHAR* m_pText = nullptr;  // owned, NUL-terminated; null when empty
  DWORD m_dwType = 0;
  WORD m_wKind = 0;
  DWORD m_dwPosition = 0;
  WCHAR* m_pComment = nullptr;  // owned; null when there is none
  SHORT m_nValue1 = 0;
  SHORT m_nValue2 = 0;
};

// One dictionary of the incremental search's set, as the forward-match
// search reports it.
struct CDicInfo {
  std::string Yomi;     // reading, in the reading code
  std::u16string Hyoki;  // notation
  int HitValue = 0;     // the value the search reports with the two strings
  int HitCnt = 0;       // hits in this dictionary
  int DicNo = 0;        // the entry's number in the set (0 to 29)
};

// The dictionary-set information of the incremental search. Clearing keeps
// the non-abbreviation flag: the filler sets it apart from the hits.
class CDicSetInfo {
 public:
  CDicSetInfo() = default;
  CDicSetInfo(const CDicSetInfo&) = delete;
  CDicSetInfo& operator=(const CDicSetInfo&) = delete;
  ~CDicSetInfo() { Clear(); }

  void Clear();
  // A deep copy of `other` (its own main entry and entries).
  void CopyFrom(const CDicSetInfo& other);

  int nSetNo = -1;
  CDicInfo* pMainDic = nullptr;  // owned; the search's current dictionary
  std::vector<CDicInfo*> DicList;  // owned
  int nHitTotal = 0;
  int fNonAbbrev = 0;  // an offered entry comes from outside the abbreviations
  int nEndValue = -1;  // 255, or the dictionary a session setting narrows to
};

class CBywayCandidateMgr {
 public:
  CBywayCandidateMgr() = default;
  // Deep copies: entries in order with their duplicates, the cursor, the
  // dictionary-set information and the no-selection flag.
  CBywayCandidateMgr(const CBywayCandidateMgr& other);
  CBywayCandidateMgr& operator=(const CBywayCandidateMgr& other);
  virtual ~CBywayCandidateMgr();

  // Appends a candidate; 0 for a null or empty text and, unless `force`,
  // for one equal to a candidate in the list. The first candidate puts the
  // cursor on 0 (on -1 when the list allows no selection).
  int Add(const WCHAR* text, DWORD type, WORD kind, DWORD position, const WCHAR* comment,
          SHORT value1, SHORT value2, int force);
  int isAdded(const WCHAR* text, DWORD type, WORD kind, DWORD position, const WCHAR* comment,
              SHORT value1, SHORT value2) const;
  int GetDataNum() const { return static_cast<int>(m_List.size()); }
  int GetCursor() const { return m_nCursor; }
  // Takes -1 or an index of the list; 0 for anything else.
  int SetCursorPos(int index);
  int CursorNext();
  int CursorPrev();
  // The candidate at `index` (-1: the cursor's); null when there is none.
  const CBywayCandidateStr* GetBywayCandidateStr(int index) const;
  // Copies it; 0 when there is none (`out` is then untouched).
  int GetBywayCandidateStr(int index, CBywayCandidateStr* out) const;
  int IsInType(DWORD mask) const;
  void Reset();

  WORD m_wNoSelection = 0;  // the cursor may rest on -1 between the ends
  CDicSetInfo m_DicSetInfo;

 private:
  std::vector<CBywayCandidateStr*> m_List;
  int m_nCursor = -1;
};

#endif  // QUIB_CE_BYWAY_CANDIDATE_MGR_H
