/*
 * Owns the association candidates and broader terms of a session and answers which candidate
 * starts the neighbouring group. Candidates enter through Add, which merges a find into an already
 * held candidate of the same word where it can and otherwise hands a temporary to AddData, which
 * stores a deep copy. The store keeps raw owning pointers in vectors, so an entry is built
 * completely before it is put in or replaces another, and Clear deletes them. Group navigation
 * works on the caller's row list, whose values are indexes into the store, and compares the group
 * ids of the entries they name.
 */
#include "ce/associate_data_mgr.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "common/text_units.h"
#include "platform/ucs_width.h"

namespace {

// A terminated copy of n units of s; null for an empty text. `ok` turns
// false when the copy could not be made.
template <typename T>
T* Copy(const T* s, size_t n, bool& ok) {
  // One extra element is allocated for the terminator, so the source need not be terminated at n.
  // An empty text is not a failure: it gives null and leaves `ok` alone.
  if (s == nullptr || n == 0) return nullptr;
  T* p = new (std::nothrow) T[n + 1];
  if (p == nullptr) {
    ok = false;
    return nullptr;
  }
  std::memcpy(p, s, n * sizeof(T));
  p[n] = 0;
  return p;
}

template <typename T>
T* Copy(const T* s, bool& ok) {
  return Copy(s, quibtext::UnitLength(s), ok);
}

// Setting the pointer to null lets Clear run repeatedly, for example once from an assignment and
// again from the destructor.
template <typename T>
void Free(T*& p) {
  delete[] p;
  p = nullptr;
}

// "\n" as the displays take it: a backslash and the letter n.
bool IsLineMark(const WCHAR* s, size_t at, size_t n) {
  return at + 1 < n && s[at] == u'\\' && s[at + 1] == u'n';
}

// Where the part starting at `from` ends: the next "\n" or U+001C, or n.
size_t PartEnd(const WCHAR* s, size_t from, size_t n) {
  for (size_t i = from; i < n; ++i) {
    if (s[i] == kAssocPartSeparator || IsLineMark(s, i, n)) return i;
  }
  return n;
}

// Looks for `part` as a whole part of text (delimited by the text's ends,
// "\n" or U+001C): the position after it and its separator (n when it ends
// the text), 0 when it is not there.
size_t FindPart(const WCHAR* text, size_t n, const WCHAR* part, size_t len) {
  // In the text AB\nCD (6 units, the line mark counting as two), the part AB gives 4, the index of
  // C, and CD gives 6, the text's length. A match at the very start still returns more than 0, so
  // 0 can mean "not found".
  size_t i = 0;
  while (n - i >= 2 && n - i >= len) {
    const size_t end = PartEnd(text, i, n);
    if (end - i == len && std::equal(part, part + len, text + i)) {
      if (end == n) return n;
      return end + (text[end] == kAssocPartSeparator ? 1 : 2);
    }
    if (end == n) break;
    i = end + (text[end] == kAssocPartSeparator ? 1 : 2);
  }
  return 0;
}

}  // namespace

// ---- CAssociateData -----------------------------------------------------------------------

CAssociateData::CAssociateData() = default;

CAssociateData::CAssociateData(const WCHAR* notation, const unsigned char* reading, LONG hinsiNo,
                               LONG stemLen, const WCHAR* endForm, DWORD groupId,
                               const WCHAR* explanation, DWORD flags)
    : lHinsiNo(hinsiNo), lStemLen(stemLen), dwGroupId(groupId), dwFlags(flags) {
  bool ok = true;
  pHyoki = Copy(notation, ok);
  pYomi = Copy(reading, ok);
  pWide = Copy(explanation, ok);
  pWide2 = Copy(endForm, ok);
}

// The members start out null through their default initialisers, which meets Set's need for an
// empty object.
CAssociateData::CAssociateData(const CAssociateData& other) { Set(other); }

CAssociateData& CAssociateData::operator=(const CAssociateData& other) {
  if (this != &other) {
    // Set overwrites the pointers without freeing them, so the old strings must go first. The
    // self-assignment test keeps this from destroying the source.
    Clear();
    Set(other);
  }
  return *this;
}

CAssociateData::~CAssociateData() { Clear(); }

void CAssociateData::Clear() {
  Free(pHyoki);
  Free(pYomi);
  Free(pWide);
  Free(pWide2);
  lHinsiNo = 0;
  lStemLen = 0;
  dwGroupId = 0;
  dwFlags = 0;
}

// The numbers are copied even when a string fails, so a 0 result leaves a partly filled object
// that the caller should discard, as AddData does.
int CAssociateData::Set(const CAssociateData& other) {
  bool ok = true;
  pHyoki = Copy(other.pHyoki, ok);
  pYomi = Copy(other.pYomi, ok);
  pWide = Copy(other.pWide, ok);
  pWide2 = Copy(other.pWide2, ok);
  lHinsiNo = other.lHinsiNo;
  lStemLen = other.lStemLen;
  dwGroupId = other.dwGroupId;
  dwFlags = other.dwFlags;
  return ok ? 1 : 0;
}

int CAssociateData::AppendData(const unsigned char* reading, DWORD groupId,
                               const WCHAR* explanation, DWORD flags) {
  bool ok = true;
  // Fields already filled win over the new find. These three are settled before the explanation is
  // looked at, so they may change even when the result is 0.
  if (pYomi == nullptr) pYomi = Copy(reading, ok);
  if (dwGroupId == 0) dwGroupId = groupId;
  if (dwFlags == 0) dwFlags = flags;
  const size_t n = quibtext::UnitLength(explanation);
  if (n == 0) return 1;

  std::u16string joined;
  if (pWide == nullptr) {
    joined.assign(explanation, explanation + n);
  } else {
    const size_t old = quibtext::UnitLength(pWide);
    // The new explanation's heading and the rest after its separator.
    const size_t headEnd = PartEnd(explanation, 0, n);
    size_t restFrom = headEnd;
    if (headEnd < n) restFrom += explanation[headEnd] == kAssocPartSeparator ? 1 : 2;
    // With HH\nAA held and HH\nBB arriving, the heading HH is found and `at` points to AA. BB is
    // not among the parts from there on, so the result is HH\nAA, U+001C, BB. An unknown heading
    // is instead added whole, behind U+001C, U+3000 and a line mark.
    const size_t at = FindPart(pWide, old, explanation, headEnd);
    joined.assign(pWide, pWide + old);
    joined += kAssocPartSeparator;
    if (at != 0) {
      const size_t restLen = n - restFrom;
      // Nothing new to add: the find brought only a known heading, or its rest already stands
      // somewhere behind that heading.
      if (restLen == 0 || (at < old && FindPart(pWide + at, old - at, explanation + restFrom, restLen) != 0))
        return 0;
      joined.append(explanation + restFrom, explanation + n);
    } else {
      joined += kIdeographicSpace;
      joined += u"\\n";
      joined.append(explanation, explanation + n);
    }
  }
  // The joined text is copied before the old one is freed, so a failed allocation leaves the old
  // explanation in place.
  WCHAR* made = Copy(reinterpret_cast<const WCHAR*>(joined.c_str()), joined.size(), ok);
  if (made == nullptr) return 0;
  delete[] pWide;
  pWide = made;
  return 1;
}

// ---- CSupConceptData ----------------------------------------------------------------------

CSupConceptData::CSupConceptData(const CSupConceptData& other) { *this = other; }

CSupConceptData& CSupConceptData::operator=(const CSupConceptData& other) {
  if (this != &other) {
    Clear();
    bool ok = true;
    pHyoki = Copy(other.pHyoki, ok);
    dwPos = other.dwPos;
  }
  return *this;
}

CSupConceptData::~CSupConceptData() { Clear(); }

void CSupConceptData::Clear() {
  Free(pHyoki);
  dwPos = 0;
}

// ---- CAssociateDataMgr --------------------------------------------------------------------

CAssociateDataMgr::~CAssociateDataMgr() { Clear(); }

// The vectors hold plain pointers, so the objects have to be deleted before the vectors are
// emptied.
void CAssociateDataMgr::Clear() {
  for (CAssociateData* d : m_data) delete d;
  for (CSupConceptData* s : m_scpt) delete s;
  m_data.clear();
  m_scpt.clear();
}

void CAssociateDataMgr::SetEndForm(const WCHAR* text, int units) {
  // One element is kept for the terminator, which makes 100 units the most that fit; a longer text
  // is cut there.
  constexpr int kMax = static_cast<int>(sizeof m_endForm / sizeof m_endForm[0]) - 1;
  if (text == nullptr || units < 0) units = 0;
  if (units > kMax) units = kMax;
  for (int i = 0; i < units; ++i) m_endForm[i] = text[i];
  m_endForm[units] = 0;
}

unsigned long CAssociateDataMgr::GetDataNum() const { return static_cast<unsigned long>(m_data.size()); }

int CAssociateDataMgr::GetData(unsigned long index, CAssociateData& out) const {
  if (index >= m_data.size()) return 0;
  // The caller's object may hold strings from an earlier call, and Set expects an empty one.
  out.Clear();
  return out.Set(*m_data[index]);
}

int CAssociateDataMgr::GetScptData(unsigned long index, CSupConceptData& out) const {
  if (index >= m_scpt.size()) return 0;
  out = *m_scpt[index];
  // The assignment cannot report failure itself. A null copy of a text that is not null shows that
  // the allocation failed.
  return m_scpt[index]->pHyoki == nullptr || out.pHyoki != nullptr ? 1 : 0;
}

int CAssociateDataMgr::Add(long position, const WCHAR* notation, const unsigned char* reading,
                           LONG hinsiNo, LONG stemLen, const WCHAR* endForm, DWORD groupId,
                           const WCHAR* explanation, DWORD flags) {
  const size_t n = quibtext::UnitLength(notation);
  if (n == 0) return 0;
  // The first held candidate that matches takes the merge. With a stem length of 2, ABCD and ABEF
  // are merged if the held one also has stem length 2; with a held stem length of 3 they stay
  // apart unless the notations are equal.
  for (CAssociateData* d : m_data) {
    const size_t held = quibtext::UnitLength(d->pHyoki);
    const bool same = held == n && std::equal(notation, notation + n, d->pHyoki);
    // Two inflections of one word share its stem. A stem of no units would
    // merge every word, so it never counts.
    const size_t stem = stemLen > 0 ? static_cast<size_t>(stemLen) : 0;
    const bool sameStem = stem > 0 && d->lStemLen == stemLen && held >= stem && n >= stem &&
                          std::equal(notation, notation + stem, d->pHyoki);
    if (same || sameStem) {
      d->AppendData(reading, groupId, explanation, flags);
      return 0;
    }
  }
  CAssociateData made(notation, reading, hinsiNo, stemLen, endForm, groupId, explanation, flags);
  // The temporary dies on return, so the store needs the copy that AddData makes.
  return AddData(position, made) >= 0 ? 1 : 0;
}

long CAssociateDataMgr::AddData(long position, const CAssociateData& data) {
  CAssociateData* copy = new (std::nothrow) CAssociateData();
  if (copy == nullptr) return -1;
  if (!copy->Set(data)) {
    delete copy;
    return -1;
  }
  const long count = static_cast<long>(m_data.size());
  // A position equal to the count, beyond it or negative means append; the index returned is the
  // one actually used.
  const long at = position >= 0 && position < count ? position : count;
  // Until the insertion succeeds nothing else owns the copy, so it is deleted when the vector
  // cannot grow.
  try {
    m_data.insert(m_data.begin() + at, copy);
  } catch (const std::bad_alloc&) {
    delete copy;
    return -1;
  }
  return at;
}

long CAssociateDataMgr::SetData(long position, const CAssociateData& data) {
  if (position < 0 || position >= static_cast<long>(m_data.size())) return AddData(-1, data);
  CAssociateData* copy = new (std::nothrow) CAssociateData();
  if (copy == nullptr) return -1;
  if (!copy->Set(data)) {
    delete copy;
    return -1;
  }
  // The old entry goes only after the copy is complete. A failure therefore leaves the store
  // unchanged, and `data` may even be the entry being replaced.
  delete m_data[position];
  m_data[position] = copy;
  return position;
}

int CAssociateDataMgr::AddSupConcept(const WCHAR* text, DWORD position) {
  if (quibtext::UnitLength(text) == 0) return 0;
  CSupConceptData* s = new (std::nothrow) CSupConceptData();
  if (s == nullptr) return 0;
  bool ok = true;
  s->pHyoki = Copy(text, ok);
  s->dwPos = position;
  if (!ok) {
    delete s;
    return 0;
  }
  try {
    m_scpt.push_back(s);
  } catch (const std::bad_alloc&) {
    delete s;
    return 0;
  }
  return 1;
}

bool CAssociateDataMgr::IsIndex(long entry) const {
  return entry >= 0 && entry < static_cast<long>(m_data.size());
}

DWORD CAssociateDataMgr::GroupOf(long entry) const { return m_data[entry]->dwGroupId; }

// Takes the first later row of another group, up to a -1 row, and otherwise wraps to the rows
// before start. With rows naming entries 0 to 4 in groups 5, 5, 7, 7, 9, start 1 gives 2 and start
// 4 wraps to 0. A current entry without a group gives -1.
int CAssociateDataMgr::GetNextIndex(int start, const short* list, int length) const {
  if (list == nullptr || start < 0 || start >= length || !IsIndex(list[start])) return -1;
  const DWORD g = GroupOf(list[start]);
  if (g == 0) return -1;
  for (int r = start + 1; r < length; ++r) {
    if (list[r] == -1) break;
    if (IsIndex(list[r]) && GroupOf(list[r]) != g) return list[r];
  }
  if (start == 0) return -1;
  for (int r = 0; r < start; ++r) {
    if (IsIndex(list[r]) && GroupOf(list[r]) != g) return list[r];
  }
  return -1;
}

// Finds a row of another group going backwards, then backs up to that group's first row. With
// groups 5, 5, 7, 7, 9 in rows naming entries 0 to 4, start 4 finds row 3 and returns 2; start 0
// wraps to the end and returns 4.
int CAssociateDataMgr::GetPrevIndex(int start, const short* list, int length) const {
  if (list == nullptr || start < 0 || start >= length || !IsIndex(list[start])) return -1;
  const DWORD g = GroupOf(list[start]);
  if (g == 0) return -1;
  int find = -1;
  bool fromEnd = list[start] == 0;
  if (!fromEnd) {
    bool ended = false;
    for (int r = start - 1; r >= 0; --r) {
      if (list[r] == -1) {
        ended = true;
        break;
      }
      if (IsIndex(list[r]) && GroupOf(list[r]) != g) {
        find = r;
        break;
      }
    }
    // Reaching row 0 without another group or a -1 row gives store index 0. The scan wraps to the
    // end only after meeting -1, or when the current row names entry 0.
    if (find < 0 && !ended) return 0;
    fromEnd = find < 0;
  }
  if (fromEnd) {
    // The list may hold fewer rows than the store holds candidates: the
    // scan starts at the last row both have.
    const int last = std::min(static_cast<int>(m_data.size()), length) - 1;
    for (int r = last; r >= start; --r) {
      if (list[r] == -1) return -1;
      if (IsIndex(list[r]) && GroupOf(list[r]) != g) {
        find = r;
        break;
      }
    }
    if (find < 0) return -1;
  }
  // The scan found the group's last row; the loop below walks on to its first and stops at a valid
  // row of a different group.
  const DWORD g2 = GroupOf(list[find]);
  int at = find;
  for (int r = find - 1; r >= 0; --r) {
    if (!IsIndex(list[r])) {
      if (r == 0) return list[0];
      continue;
    }
    if (GroupOf(list[r]) != g2) break;
    at = r;
  }
  return list[at];
}
