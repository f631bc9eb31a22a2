/*
 * Keeps the entries in a vector with m_nCurrent as a cursor: AddHistory cuts off what lies ahead
 * of it, and the move calls shift it and return the entry reached. The origin is a separate copy,
 * tied to its entry by an equal serial number, so it outlives that entry's removal.
 */
#include "reference/history_manager.h"

#include <new>

CHistory* CHistory::Duplicate() const {
  CHistory* copy = new (std::nothrow) CHistory(&m_Result);
  if (copy) copy->m_nSerial = m_nSerial;
  return copy;
}

int CHistoryManager::AddHistory(const CHistory* entry) {
  if (!entry) return -1;
  std::unique_ptr<CHistory> added(entry->Duplicate());
  std::unique_ptr<CHistory> origin(m_pOrigin ? nullptr : entry->Duplicate());
  if (!added || (!m_pOrigin && !origin)) return -1;
  try {
    // With both copies made and the room reserved before the list is touched, a return of -1
    // leaves the history as it was.
    m_Entries.reserve(m_Entries.size() + 1);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (m_nCurrent >= 0) m_Entries.resize(static_cast<size_t>(m_nCurrent) + 1);
  added->SetSerial(++m_nSerial);
  m_Entries.push_back(std::move(added));
  while (m_Entries.size() > m_nCapacity) m_Entries.erase(m_Entries.begin());
  // With capacity 3 and three entries, the fourth pushes out the oldest and the cursor lands on 2;
  // with capacity 0 it ends at -1.
  m_nCurrent = GetHistoryCount() - 1;
  if (!m_pOrigin) {
    origin->SetSerial(m_nSerial);
    m_pOrigin = std::move(origin);
  }
  return GetHistoryCount();
}

CHistory* CHistoryManager::MovePrev() {
  if (m_nCurrent <= 0 || m_Entries.empty()) return nullptr;
  return At(--m_nCurrent);
}

CHistory* CHistoryManager::MoveNext() {
  if (m_nCurrent < 0 || m_nCurrent + 1 >= GetHistoryCount()) return nullptr;
  return At(++m_nCurrent);
}

CHistory* CHistoryManager::MoveOrg() {
  if (!m_pOrigin) return nullptr;
  if (!m_Entries.empty() && m_Entries.front()->GetSerial() == m_pOrigin->GetSerial()) {
    m_nCurrent = 0;
    return At(0);
  }
  m_Entries.clear();
  m_nCurrent = -1;
  // The duplicate keeps the origin's serial number, so the next MoveOrg finds it at the front and
  // keeps the entries added since.
  std::unique_ptr<CHistory> copy(m_pOrigin->Duplicate());
  if (!copy) return nullptr;
  try {
    m_Entries.push_back(std::move(copy));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  m_nCurrent = 0;
  return At(0);
}

int CHistoryManager::GetPrevHistoryCount() const {
  return m_Entries.empty() || m_nCurrent < 0 ? 0 : m_nCurrent;
}

int CHistoryManager::GetNextHistoryCount() const {
  return m_Entries.empty() || m_nCurrent < 0 ? 0 : GetHistoryCount() - m_nCurrent - 1;
}

CHistory* CHistoryManager::GetPrevHistory(int n) const {
  // With the cursor at 3, n = 0 gives entry 2, n = 2 gives entry 0 and n = 3 gives null.
  return n >= 0 && n < GetPrevHistoryCount() ? At(m_nCurrent - n - 1) : nullptr;
}

CHistory* CHistoryManager::GetNextHistory(int n) const {
  return n >= 0 && n < GetNextHistoryCount() ? At(m_nCurrent + n + 1) : nullptr;
}

int CHistoryManager::CheckStartHistoryIsOrgHistory() const {
  const CHistory* start = GetStartHistory();
  return start && m_pOrigin && start->GetSerial() == m_pOrigin->GetSerial() ? 1 : 0;
}

void CHistoryManager::Clear() {
  m_Entries.clear();
  m_pOrigin.reset();
  m_nCurrent = -1;
}
