// CHistoryManager: a bounded back-and-forward history of reference results
// (CHistory: a copy of one result with a serial number), with the origin of
// the series (a copy of the first entry added since the last Clear) to jump
// back to. The session keeps one of 30 entries for the host; only the
// session's thread uses it.
#ifndef QUIB_REFERENCE_HISTORY_MANAGER_H
#define QUIB_REFERENCE_HISTORY_MANAGER_H

#include <memory>
#include <vector>

#include "reference/drm_search_result.h"

class CHistory {
 public:
  CHistory() = default;
  explicit CHistory(const CDrmSearchResult* result) { SetSearchResult(result); }
  CHistory(const CHistory&) = delete;
  CHistory& operator=(const CHistory&) = delete;
  virtual ~CHistory() = default;

  // A copy of the entry, serial number included; null when memory is short.
  virtual CHistory* Duplicate() const;

  void SetSearchResult(const CDrmSearchResult* result) { m_Result.Copy(result); }
  const CDrmSearchResult* GetSearchResult() const { return &m_Result; }
  CDrmSearchResult* GetSearchResult() { return &m_Result; }
  // Entries stand for the same result exactly when their serial numbers are
  // equal; the history gives them.
  int GetSerial() const { return m_nSerial; }
  void SetSerial(int serial) { m_nSerial = serial; }

 private:
  CDrmSearchResult m_Result;
  int m_nSerial = 0;
};

class CHistoryManager {
 public:
  explicit CHistoryManager(unsigned capacity) : m_nCapacity(capacity) {}
  CHistoryManager(const CHistoryManager&) = delete;
  CHistoryManager& operator=(const CHistoryManager&) = delete;
  virtual ~CHistoryManager() { Clear(); }

  // Drops the entries after the current one, appends a copy of the entry
  // (the caller keeps its own) with the next serial number, drops the
  // oldest beyond the capacity and makes the new one current; the first
  // entry of a series also becomes its origin. The number of entries, -1
  // for a null entry or when memory is short.
  int AddHistory(const CHistory* entry);
  CHistory* MovePrev();
  CHistory* MoveNext();
  // Makes the origin current: the oldest entry when it is the origin, else
  // the history becomes the origin alone. Null without an origin.
  CHistory* MoveOrg();
  CHistory* GetCurrentHistory() const { return At(m_nCurrent); }
  int GetPrevHistoryCount() const;
  int GetNextHistoryCount() const;
  // The entry n + 1 places before (after) the current one, or null.
  CHistory* GetPrevHistory(int n) const;
  CHistory* GetNextHistory(int n) const;
  int GetHistoryCount() const { return static_cast<int>(m_Entries.size()); }
  CHistory* GetStartHistory() const { return At(0); }
  CHistory* GetEndHistory() const { return At(GetHistoryCount() - 1); }
  CHistory* GetOrgHistory() const { return m_pOrigin.get(); }
  int CheckStartHistoryIsOrgHistory() const;
  // Starts a new series; serial numbers go on.
  void Clear();
  unsigned GetCapacity() const { return m_nCapacity; }

 private:
  CHistory* At(int index) const {
    return index >= 0 && index < GetHistoryCount() ? m_Entries[static_cast<size_t>(index)].get()
                                                   : nullptr;
  }

  std::vector<std::unique_ptr<CHistory>> m_Entries;  // oldest first
  std::unique_ptr<CHistory> m_pOrigin;
  int m_nCurrent = -1;
  unsigned m_nCapacity;
  int m_nSerial = 0;
};

#endif  // QUIB_REFERENCE_HISTORY_MANAGER_H
