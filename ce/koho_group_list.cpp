/*
 * Keeps candidate-group headings in a list that owns its groups, each of which owns a private copy
 * of its heading. Copying a list clears the target and adds every group anew, so two lists share
 * no storage.
 */
#include "ce/koho_group_list.h"

#include <memory>

#include "ce/owned_text.h"

CKohoGroup::CKohoGroup(const WCHAR* heading, DWORD first) : m_dwFirst(first) {
  if (heading != nullptr && heading[0] != 0) m_pHeading = NewOwnedText(heading);
}

// The assignment starts with Clear, which is harmless here because the member initializers have
// already set the heading pointer to null.
CKohoGroup::CKohoGroup(const CKohoGroup& other) { *this = other; }

CKohoGroup& CKohoGroup::operator=(const CKohoGroup& other) {
  // Clear would otherwise free the very heading that is to be copied.
  if (this == &other) return *this;
  Clear();
  if (other.m_pHeading != nullptr && other.m_pHeading[0] != 0) {
    m_pHeading = NewOwnedText(other.m_pHeading);
    m_dwFirst = other.m_dwFirst;
  }
  return *this;
}

CKohoGroup::~CKohoGroup() { Clear(); }

void CKohoGroup::Clear() {
  delete[] m_pHeading;
  m_pHeading = nullptr;
  m_dwFirst = 0;
}

CKohoGroupList::CKohoGroupList(const CKohoGroupList& other) { *this = other; }

CKohoGroupList& CKohoGroupList::operator=(const CKohoGroupList& other) {
  if (this == &other) return *this;
  Clear();
  for (const CKohoGroup* group : other.m_Groups) Add(group->m_pHeading, group->m_dwFirst);
  return *this;
}

CKohoGroupList::~CKohoGroupList() { Clear(); }

int CKohoGroupList::Add(const WCHAR* heading, DWORD first) {
  if (heading == nullptr || heading[0] == 0) return 0;
  try {
    // The unique_ptr holds the group until the vector has taken the pointer. If push_back throws,
    // the group is freed, the list stays as it was and the result is 0.
    auto group = std::make_unique<CKohoGroup>(heading, first);
    m_Groups.push_back(group.get());
    group.release();
  } catch (...) {
    return 0;
  }
  return 1;
}

int CKohoGroupList::GetData(int index, CKohoGroup** out) const {
  if (out == nullptr || index < 0 || index >= GetDataNum()) return 0;
  *out = m_Groups[static_cast<size_t>(index)];
  return 1;
}

// Deletes the groups, so pointers handed out by GetData are dangling afterwards.
void CKohoGroupList::Clear() {
  for (CKohoGroup* group : m_Groups) delete group;
  m_Groups.clear();
}
