// CKohoGroupList: the headings that divide a candidate list into groups
// during association conversion, each CKohoGroup naming the index of its
// group's first candidate. The session fills its list; the candidate window
// offers the headings and jumps to a group; the controller keeps a copy in
// an input context.
#ifndef QUIB_CE_KOHO_GROUP_LIST_H
#define QUIB_CE_KOHO_GROUP_LIST_H

#include <vector>

#include "common/win_type.h"

class CKohoGroup {
 public:
  // The heading is copied when given and not empty.
  CKohoGroup(const WCHAR* heading, DWORD first);
  CKohoGroup(const CKohoGroup& other);
  // A group without a heading copies as an empty group (first candidate 0).
  CKohoGroup& operator=(const CKohoGroup& other);
  virtual ~CKohoGroup();

  void Clear();

  WCHAR* m_pHeading = nullptr;  // owned; null when empty
  DWORD m_dwFirst = 0;          // index of the group's first candidate
};

class CKohoGroupList {
 public:
  CKohoGroupList() = default;
  CKohoGroupList(const CKohoGroupList& other);
  CKohoGroupList& operator=(const CKohoGroupList& other);
  virtual ~CKohoGroupList();

  // 1 when a group was appended; 0 for a null or empty heading.
  int Add(const WCHAR* heading, DWORD first);
  int GetDataNum() const { return static_cast<int>(m_Groups.size()); }
  // The group at `index` (it stays the list's); 0 when there is none.
  int GetData(int index, CKohoGroup** out) const;
  void Clear();

 private:
  std::vector<CKohoGroup*> m_Groups;  // owned, in the order added
};

#endif  // QUIB_CE_KOHO_GROUP_LIST_H
