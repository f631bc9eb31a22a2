// CHistoryManager: the history of dictionary-reference results of a
// session. STAND-IN until the dictionary reference lands: it keeps only its
// capacity.
#ifndef QUIB_REFERENCE_HISTORY_MANAGER_H
#define QUIB_REFERENCE_HISTORY_MANAGER_H

class CHistoryManager {
 public:
  explicit CHistoryManager(int capacity) : m_nCapacity(capacity) {}
  int GetCapacity() const { return m_nCapacity; }

 private:
  int m_nCapacity;
};

#endif  // QUIB_REFERENCE_HISTORY_MANAGER_H
