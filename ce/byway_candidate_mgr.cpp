/*
 * Builds, copies and walks a list of heap-allocated side candidates. Add wraps its arguments in an
 * entry that owns its strings and hands the pointer to m_List; Reset and the destructor free the
 * entries. The cursor is an index into that list, with -1 for no candidate: Add places it when the
 * first entry arrives, and the cursor methods keep it within bounds. Copying a manager goes back
 * through Add entry by entry, then restores the cursor, the dictionary-set information and the
 * no-selection flag.
 */
#include "ce/byway_candidate_mgr.h"

#include <memory>

#include "ce/owned_text.h"

CBywayCandidateStr::CBywayCandidateStr(const WCHAR* text, DWORD type, WORD kind, DWORD position,
                                       const WCHAR* comment, SHORT value1, SHORT value2) {
  SetBywayData(text, type, kind, position, comment, value1, value2);
}

CBywayCandidateStr::CBywayCandidateStr(const CBywayCandidateStr& other) { *this = other; }

CBywayCandidateStr& CBywayCandidateStr::operator=(const CBywayCandidateStr& other) {
  if (this == &other) return *this;
  // Cleared here because an empty source has a null text, for which SetBywayData would return
  // without changing anything.
  Clear();
  if (other.m_pText != nullptr) {
    SetBywayData(other.m_pText, other.m_dwType, other.m_wKind, other.m_dwPosition, other.m_pComment,
                 other.m_nValue1, other.m_nValue2);
  }
  return *this;
}

CBywayCandidateStr::~CBywayCandidateStr() { Clear(); }

void CBywayCandidateStr::SetBywayData(const WCHAR* text, DWORD type, WORD kind, DWORD position,
                                      const WCHAR* comment, SHORT value1, SHORT value2) {
  if (text == nullptr) return;
  Clear();
  if (text[0] == 0) return;
  // Both copies are made before either is kept, so that running out of
  // memory leaves the entry empty rather than leaking the text.
  std::unique_ptr<WCHAR[]> ownText(NewOwnedText(text));
  std::unique_ptr<WCHAR[]> ownComment(
      comment != nullptr && comment[0] != 0 ? NewOwnedText(comment) : nullptr);
  m_pText = ownText.release();
  m_pComment = ownComment.release();
  m_dwType = type;
  m_wKind = kind;
  m_dwPosition = position;
  m_nValue1 = value1;
  m_nValue2 = value2;
}

void CBywayCandidateStr::Clear() {
  delete[] m_pText;
  delete[] m_pComment;
  m_pText = nullptr;
  m_pComment = nullptr;
  m_dwType = 0;
  m_wKind = 0;
  m_dwPosition = 0;
  m_nValue1 = 0;
  m_nValue2 = 0;
}

void CDicSetInfo::Clear() {
  for (CDicInfo* info : DicList) delete info;
  DicList.clear();
  delete pMainDic;
  pMainDic = nullptr;
  nSetNo = -1;
  nHitTotal = 0;
  nEndValue = -1;
}

void CDicSetInfo::CopyFrom(const CDicSetInfo& other) {
  if (this == &other) return;
  Clear();
  if (other.pMainDic != nullptr) pMainDic = new CDicInfo(*other.pMainDic);
  // With room reserved, push_back does not reallocate below, so a throw in the loop can come only
  // from copying a CDicInfo, and DicList then holds finished entries alone.
  DicList.reserve(other.DicList.size());
  for (const CDicInfo* info : other.DicList) {
    auto copy = std::make_unique<CDicInfo>(*info);
    DicList.push_back(copy.get());
    copy.release();
  }
  nSetNo = other.nSetNo;
  nHitTotal = other.nHitTotal;
  fNonAbbrev = other.fNonAbbrev;
  nEndValue = other.nEndValue;
}

CBywayCandidateMgr::CBywayCandidateMgr(const CBywayCandidateMgr& other) { *this = other; }

CBywayCandidateMgr& CBywayCandidateMgr::operator=(const CBywayCandidateMgr& other) {
  if (this == &other) return *this;
  // Reset also zeroes m_wNoSelection, so Add puts the cursor on 0 for the first entry whatever the
  // source's flag; the real cursor and flag follow afterwards.
  Reset();
  CBywayCandidateStr entry;
  for (int i = 0; i < other.GetDataNum(); ++i) {
    if (other.GetBywayCandidateStr(i, &entry)) {
      // Forced, because isAdded would otherwise drop equal entries and shift the indices that the
      // copied cursor refers to.
      Add(entry.m_pText, entry.m_dwType, entry.m_wKind, entry.m_dwPosition, entry.m_pComment,
          entry.m_nValue1, entry.m_nValue2, 1);
    }
  }
  SetCursorPos(other.m_nCursor);
  try {
    m_DicSetInfo.CopyFrom(other.m_DicSetInfo);
  } catch (...) {
    // Out of memory: the copy keeps the candidates and what it could take
    // of the set information.
  }
  m_wNoSelection = other.m_wNoSelection;
  return *this;
}

CBywayCandidateMgr::~CBywayCandidateMgr() { Reset(); }

int CBywayCandidateMgr::Add(const WCHAR* text, DWORD type, WORD kind, DWORD position,
                            const WCHAR* comment, SHORT value1, SHORT value2, int force) {
  if (text == nullptr || text[0] == 0) return 0;
  if (!force && isAdded(text, type, kind, position, comment, value1, value2)) return 0;
  try {
    // The list stores raw pointers, so the unique_ptr keeps the entry until push_back has taken
    // it. If either step throws, the entry is freed and the list is unchanged.
    auto entry =
        std::make_unique<CBywayCandidateStr>(text, type, kind, position, comment, value1, value2);
    m_List.push_back(entry.get());
    entry.release();
  } catch (...) {
    return 0;
  }
  if (m_List.size() == 1) m_nCursor = m_wNoSelection ? -1 : 0;
  return 1;
}

int CBywayCandidateMgr::isAdded(const WCHAR* text, DWORD type, WORD kind, DWORD position,
                                const WCHAR* comment, SHORT value1, SHORT value2) const {
  for (const CBywayCandidateStr* e : m_List) {
    if (e->m_dwType != type || e->m_wKind != kind || e->m_dwPosition != position ||
        e->m_nValue1 != value1 || e->m_nValue2 != value2) {
      continue;
    }
    const bool commentsAgree = e->m_pComment == nullptr
                                   ? comment == nullptr
                                   : comment != nullptr && SameOwnedText(e->m_pComment, comment);
    if (commentsAgree && SameOwnedText(e->m_pText, text)) return 1;
  }
  return 0;
}

int CBywayCandidateMgr::SetCursorPos(int index) {
  if (index < -1 || index >= GetDataNum()) return 0;
  m_nCursor = index;
  return 1;
}

int CBywayCandidateMgr::CursorNext() {
  const int n = GetDataNum();
  if (n == 0) return 0;
  if (m_nCursor + 1 < n) {
    ++m_nCursor;
  } else {
    // Wraps after the last entry: with three entries and the cursor on 2, the next stop is 0, or
    // -1 when m_wNoSelection is set. From -1 the branch above leads to 0.
    m_nCursor = m_wNoSelection ? -1 : 0;
  }
  return 1;
}

int CBywayCandidateMgr::CursorPrev() {
  const int n = GetDataNum();
  if (n == 0) return 0;
  // With three entries and m_wNoSelection set, the cursor goes 2, 1, 0, -1, 2; without the flag, 0
  // leads straight to 2. The value -1 has its own branch because SetCursorPos accepts it whatever
  // the flag says, and decrementing it would give -2.
  if (m_nCursor == 0) {
    m_nCursor = m_wNoSelection ? -1 : n - 1;
  } else if (m_nCursor == -1) {
    m_nCursor = n - 1;
  } else {
    --m_nCursor;
  }
  return 1;
}

const CBywayCandidateStr* CBywayCandidateMgr::GetBywayCandidateStr(int index) const {
  if (index == -1) index = m_nCursor;
  if (index < 0 || index >= GetDataNum()) return nullptr;
  return m_List[static_cast<size_t>(index)];
}

int CBywayCandidateMgr::GetBywayCandidateStr(int index, CBywayCandidateStr* out) const {
  const CBywayCandidateStr* entry = GetBywayCandidateStr(index);
  if (entry == nullptr || out == nullptr) return 0;
  try {
    *out = *entry;
  } catch (...) {
    return 0;
  }
  return 1;
}

int CBywayCandidateMgr::IsInType(DWORD mask) const {
  for (const CBywayCandidateStr* e : m_List) {
    if (e->m_dwType & mask) return 1;
  }
  return 0;
}

// m_DicSetInfo is left as it is; operator= replaces it through CopyFrom.
void CBywayCandidateMgr::Reset() {
  for (CBywayCandidateStr* e : m_List) delete e;
  m_List.clear();
  m_nCursor = -1;
  m_wNoSelection = 0;
}
