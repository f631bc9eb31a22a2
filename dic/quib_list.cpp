#include "dic/quib_list.h"

#include <cstring>
#include <new>

#include "dic/dic_bytes.h"
#include "dic/exception_table.h"

namespace {

constexpr BYTE kEntryLength = 0x7F;

}  // namespace

CQuibList::CQuibList()
    : m_pLevel(nullptr),
      m_wLevelCount(0),
      m_pCells(nullptr),
      m_wStateCount(0),
      m_pRules(nullptr),
      m_wRuleCount(0),
      m_pCancel(nullptr),
      m_wCancelWrite(0),
      m_wCancelOldest(0) {}

CQuibList::~CQuibList() { Clear(); }

void CQuibList::Clear() {
  delete[] m_pLevel;
  delete[] m_pCells;
  delete[] m_pRules;
  m_pLevel = nullptr;
  m_pCells = nullptr;
  m_pRules = nullptr;
  m_wLevelCount = 0;
  m_wStateCount = 0;
  m_wRuleCount = 0;
  m_wCancelWrite = 0;
  m_wCancelOldest = 0;
}

int CQuibList::Load(const BYTE* table, DWORD size) {
  if (table == nullptr || size < kExcTableHeadSize || table[0] != kExcTableFormat) return 0;
  if (table[1] != kExcLevelSize || table[3] != kExcStateSize || table[6] != kExcRuleSize) return 0;
  WORD levels = table[2];
  WORD states = Byte2Word_BE(table + 4);
  WORD rules = Byte2Word_BE(table + 7);
  DWORD stateAt = kExcTableHeadSize + kExcLevelSize * static_cast<DWORD>(levels);
  DWORD ruleAt = stateAt + kExcStateSize * static_cast<DWORD>(states);
  if (levels == 0 || states == 0 || states >= kExcStateLimit ||
      ruleAt + kExcRuleSize * static_cast<DWORD>(rules) > size) {
    return 0;
  }

  Clear();
  m_pLevel = new (std::nothrow) WORD[levels];
  m_pCells = new (std::nothrow) CQuibCell[states];
  m_pRules = new (std::nothrow) BYTE[rules == 0 ? 1 : rules * kExcRuleSize];
  if (m_pLevel == nullptr || m_pCells == nullptr || m_pRules == nullptr) {
    Clear();
    return -1;
  }
  for (WORD d = 0; d < levels; ++d) m_pLevel[d] = Byte2Word_BE(table + kExcTableHeadSize + 2 * d);
  for (WORD s = 0; s < states; ++s) m_pCells[s].Load(table + stateAt + kExcStateSize * s);
  memcpy(m_pRules, table + ruleAt, static_cast<size_t>(rules) * kExcRuleSize);

  // The searches follow successors and fallbacks without further checks:
  // successors lie after their state and inside the table, fallbacks before
  // it (so every fallback chain ends at the start state), depths ascend.
  bool sound = m_pLevel[0] == 0 && m_pLevel[levels - 1] == states - 1;
  for (WORD d = 1; sound && d < levels; ++d) sound = m_pLevel[d] >= m_pLevel[d - 1];
  for (WORD s = 0; sound && s < states; ++s) {
    const CQuibCell& cell = m_pCells[s];
    if (cell.m_byCount != 0) {
      sound = cell.m_wFirst > s && static_cast<DWORD>(cell.m_wFirst) + cell.m_byCount <= states;
    }
    sound =
        sound && (s == 0 ? cell.m_wFallback == 0 : cell.m_wFallback < s) && cell.m_wRule <= rules;
  }
  if (!sound) {
    Clear();
    return 0;
  }
  m_wLevelCount = levels;
  m_wStateCount = states;
  m_wRuleCount = rules;
  return 1;
}

const BYTE* CQuibList::GetRule(WORD rule) const {
  if (rule == 0 || rule > m_wRuleCount) return nullptr;
  return m_pRules + kExcRuleSize * (rule - 1);
}

WORD CQuibList::Goto(WORD state, BYTE character) const {
  if (state >= m_wStateCount) return 0;
  const CQuibCell& cell = m_pCells[state];
  int low = cell.m_wFirst;
  int high = cell.m_wFirst + cell.m_byCount - 1;
  while (low <= high) {
    int mid = (low + high) / 2;
    BYTE c = m_pCells[mid].m_byChar;
    if (c == character) return static_cast<WORD>(mid);
    if (c < character) {
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return 0;
}

WORD CQuibList::Search(WORD state, BYTE code) const {
  if (m_wStateCount == 0) return 0;
  if ((state & kExcStateLimit) != 0 || state >= m_wStateCount) state = 0;
  BYTE character = static_cast<BYTE>(code + kExcTableCharOffset);
  for (;;) {
    WORD next = Goto(state, character);
    if (next != 0) return next;
    if (state == 0) return 0;
    state = m_pCells[state].m_wFallback;
  }
}

WORD CQuibList::Adjust(WORD state) const {
  if (state >= m_wStateCount) return 0;
  while (state != 0 && m_pCells[state].m_byCount == 0) state = m_pCells[state].m_wFallback;
  return state;
}

WORD CQuibList::Length(WORD state) const {
  // The first depth whose last state is at or after this one.
  int low = 0;
  int high = m_wLevelCount - 1;
  int found = m_wLevelCount;
  while (low <= high) {
    int mid = (low + high) / 2;
    if (m_pLevel[mid] >= state) {
      found = mid;
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  return static_cast<WORD>(found < m_wLevelCount ? found : 0);
}

// --- Cancel list ------------------------------------------------------------

void CQuibList::SetCancelPositions(WORD oldest, WORD write) {
  if (oldest > kExcRingSize || write > kExcRingSize) oldest = write = 0;
  m_wCancelOldest = oldest;
  m_wCancelWrite = write;
}

int CQuibList::SearchCancel(WORD from, WORD to, const BYTE* word, WORD length) const {
  if (m_pCancel == nullptr || word == nullptr) return -1;
  if (to > kExcRingSize) to = kExcRingSize;
  // The ring comes from the user's file: an entry is looked at only when it
  // lies whole inside the part searched.
  DWORD at = from;
  while (at < to) {
    BYTE head = m_pCancel[at];
    DWORD size = head & kEntryLength;
    if (size == 0 || at + size > to) break;
    if ((head & kExcCancelOff) == 0 && size == static_cast<DWORD>(length) + 1 &&
        memcmp(m_pCancel + at + 1, word, length) == 0) {
      return static_cast<int>(at);
    }
    at += size;
  }
  return -1;
}

int CQuibList::FindCancel(const BYTE* word, WORD length) const {
  WORD oldest = m_wCancelOldest;
  WORD write = m_wCancelWrite;
  if (oldest > write) {
    int found = SearchCancel(oldest, kExcRingSize, word, length);
    if (found >= 0) return found;
    return SearchCancel(0, write, word, length);
  }
  return SearchCancel(oldest, write, word, length);
}

WORD CQuibList::NextOldest(WORD at, WORD end) const {
  DWORD size = m_pCancel[at] & kEntryLength;
  DWORD next = static_cast<DWORD>(at) + size;
  if (size == 0 || next >= end || (m_pCancel[next] & kEntryLength) == 0) return 0;
  return static_cast<WORD>(next);
}

void CQuibList::AppendCancel(const BYTE* word, WORD length) {
  if (m_pCancel == nullptr || word == nullptr || length == 0 || length > kExcWordMax) return;
  SetCancelPositions(m_wCancelOldest, m_wCancelWrite);
  const WORD size = static_cast<WORD>(length + 1);
  WORD write = m_wCancelWrite;
  WORD oldest = m_wCancelOldest;

  // 1. The ring has wrapped: the oldest entries in the new entry's way go
  //    (an entry ending right at the oldest one would make the ring look
  //    empty, so it needs one byte more).
  while (write < oldest && write + size >= oldest) oldest = NextOldest(oldest, kExcRingSize);

  // 2. No room up to the end of the ring: the rest becomes filler, writing
  //    starts again at 0, and the oldest entries there go until the oldest
  //    one lies beyond the new entry.
  if (write + size > kExcRingSize) {
    m_pCancel[write] = kExcCancelOff;
    WORD end = write;  // the older entries now end here
    write = 0;
    while (oldest <= size) {
      DWORD step = m_pCancel[oldest] & kEntryLength;
      if (oldest >= end || step == 0 || oldest + step >= end) {
        oldest = 0;  // none of them is left: the new entry is the oldest
        break;
      }
      oldest = static_cast<WORD>(oldest + step);
    }
  }

  // 3. The entry.
  m_pCancel[write] = static_cast<BYTE>(size);
  memcpy(m_pCancel + write + 1, word, length);
  m_wCancelWrite = static_cast<WORD>(write + size);
  m_wCancelOldest = oldest;
}
