/*
 * Collects the words found for one reading in a singly linked list that holds each pair of text
 * and dwHinsi once. Add validates a word, lets IsExist merge it into a matching entry, and
 * otherwise links a new entry that owns copies of the text and of any attached data. Both GetAt
 * forms copy entries out by position, so callers never hold pointers into the list. Init frees
 * everything and also clears the reading, so SetKey has to follow it.
 */
#include "dic/list_tango.h"

#include <cstring>
#include <new>

#include "common/text_units.h"
#include "dic/dic_check.h"

namespace {

constexpr DWORD kListHinsiMax = 70;
// The upper 16 bits belong to the entry; GetAt replaces only these and keeps the caller's lower
// 16.
constexpr DWORD kAnswerFlags = 0xFFFF0000u;
constexpr DWORD kMergedFlags = LIST_F_USER_CMNT | LIST_F_KUGIRI;

bool SameText(const WCHAR* a, const WCHAR* b) {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  // The loop stops at the first difference or at the end of `a`, so equality here means both ended
  // together; "AB" against "ABC" compares 0 with C.
  return *a == *b;
}

}  // namespace

// One node of the list. Whoever unlinks it must free pCat before the node, as the struct has no
// destructor.
struct CListTango::Entry {
  WCHAR wzHyoki[kMaxHyokiLen + 1];
  DWORD dwHinsi;
  DWORD dwKind;
  DWORD dwFlags;
  BYTE abyKugiri[kListKugiriSize];
  BYTE* pCat;  // owned, kListCatSize bytes, or null
  DWORD dwCatSysLen;
  DWORD dwCatUserLen;
  int nValue;
  Entry* pNext;
};

CListTango::CListTango() : m_abyKey(), m_pHead(nullptr), m_pTail(nullptr), m_dwCount(0) {}

CListTango::~CListTango() { Init(); }

int CListTango::Init() {
  memset(m_abyKey, 0, sizeof m_abyKey);
  while (m_pHead != nullptr) {
    Entry* next = m_pHead->pNext;
    delete[] m_pHead->pCat;
    delete m_pHead;
    m_pHead = next;
  }
  m_pTail = nullptr;
  m_dwCount = 0;
  return 1;
}

void CListTango::SetKey(const unsigned char* reading) {
  memset(m_abyKey, 0, sizeof m_abyKey);
  if (reading == nullptr) return;
  size_t n = strnlen(reinterpret_cast<const char*>(reading), kMaxYomiLen);
  memcpy(m_abyKey, reading, n);
}

CListTango::Entry* CListTango::Find(const tagTANGO* word) const {
  for (Entry* e = m_pHead; e != nullptr; e = e->pNext) {
    // dwKind is not compared, so the same word arriving with another kind counts as already
    // present.
    if (e->dwHinsi == word->dwHinsi && SameText(e->wzHyoki, word->pwzHyoki)) return e;
  }
  return nullptr;
}

// Flags are only added, never cleared, and a value of 0 means keep the old one.
void CListTango::Merge(Entry& entry, const tagTANGO* word, DWORD flags, int updateKind, int value) {
  if (updateKind) entry.dwKind = word->dwKind;
  entry.dwFlags |= flags & kMergedFlags;
  if (value != 0) entry.nValue = value;
}

int CListTango::IsExist(const tagTANGO* word, const tagKGRINF* /*kugiri*/, DWORD flags,
                        int updateKind, int value) {
  if (word == nullptr || word->pwzHyoki == nullptr) return 0;
  Entry* e = Find(word);
  if (e == nullptr) return 0;
  Merge(*e, word, flags, updateKind, value);
  return 1;
}

int CListTango::Add(const tagTANGO* word, const tagKGRINF* kugiri, const tagCATGET* cat,
                    DWORD flags, int front, int updateKind, int value) {
  if (word == nullptr || word->pwzHyoki == nullptr) return 0;
  size_t length = quibtext::UnitLength(word->pwzHyoki, kMaxHyokiLen + 1);
  // Text that is too long is refused, not cut, before any existing entry can be changed.
  if (length > static_cast<size_t>(kMaxHyokiLen) || word->dwHinsi > kListHinsiMax) return 0;
  // A duplicate counts as success, but the entry keeps its place and its attached data; `cat` and
  // `front` are ignored.
  if (IsExist(word, kugiri, flags, updateKind, value)) return 1;

  // The parentheses zero the whole entry, which supplies the text's terminator, since only
  // `length` units are copied, and makes pCat null.
  Entry* e = new (std::nothrow) Entry();
  if (e == nullptr) return 0;
  memcpy(e->wzHyoki, word->pwzHyoki, length * sizeof(WCHAR));
  e->dwHinsi = word->dwHinsi;
  e->dwKind = word->dwKind;
  e->dwFlags = flags & kAnswerFlags;
  if (kugiri != nullptr && (flags & LIST_F_KUGIRI)) memcpy(e->abyKugiri, kugiri, kListKugiriSize);
  if (cat != nullptr) {
    e->pCat = new (std::nothrow) BYTE[kListCatSize]();
    // The entry is not linked yet, so deleting it leaves the list unchanged.
    if (e->pCat == nullptr) {
      delete e;
      return 0;
    }
    // Data beyond one entry's room is dropped part by part, the user part
    // first; a part is never cut.
    DWORD sys = cat->dwSysLen;
    DWORD user = cat->dwUserLen;
    // Added in 64 bits because a 32-bit sum could wrap: 0xFFFFFFFF + 2 would pass as 1.
    if (cat->pData == nullptr || static_cast<unsigned long long>(sys) + user > cat->dwSize) {
      sys = user = 0;
    }
    if (sys > kListCatSize) sys = 0;
    if (static_cast<unsigned long long>(sys) + user > kListCatSize) user = 0;
    if (sys + user != 0) memcpy(e->pCat, cat->pData, sys + user);
    e->dwCatSysLen = sys;
    e->dwCatUserLen = user;
  }
  e->nValue = value;
  // Only user words go to the front. An empty list takes the other branch, which sets both head
  // and tail, so this one can leave the tail alone.
  if (front && m_pHead != nullptr && word->dwKind == TANGO_KIND_USER) {
    e->pNext = m_pHead;
    m_pHead = e;
  } else {
    if (m_pTail != nullptr) {
      m_pTail->pNext = e;
    } else {
      m_pHead = e;
    }
    m_pTail = e;
  }
  ++m_dwCount;
  return 1;
}

// Walks from the head, so the cost grows with n; the answer is null at or past the count.
const CListTango::Entry* CListTango::At(DWORD n) const {
  const Entry* e = m_pHead;
  for (DWORD i = 0; e != nullptr && i < n; ++i) e = e->pNext;
  return e;
}

int CListTango::GetAt(DWORD n, tagTANGO* word, tagKGRINF* kugiri, DWORD& flags, int* value) const {
  const Entry* e = At(n);
  if (e == nullptr || word == nullptr) return 0;
  // Fixed sizes are copied whatever the length, so the caller needs room for kMaxYomiLen + 1 bytes
  // here and kMaxHyokiLen + 1 units for the text.
  if (word->pYomi != nullptr) memcpy(word->pYomi, m_abyKey, kMaxYomiLen + 1);
  if (word->pwzHyoki != nullptr) memcpy(word->pwzHyoki, e->wzHyoki, sizeof e->wzHyoki);
  word->dwHinsi = e->dwHinsi;
  word->dwKind = e->dwKind;
  flags = (flags & ~kAnswerFlags) | e->dwFlags;
  // Without the flag the caller's buffer is left untouched.
  if (kugiri != nullptr && (e->dwFlags & LIST_F_KUGIRI)) {
    memcpy(kugiri, e->abyKugiri, kListKugiriSize);
  }
  if (value != nullptr) *value = e->nValue;
  return 1;
}

int CListTango::GetAt(DWORD n, tagTANGO* word, tagCATGET* cat, int* value) const {
  DWORD flags = 0;
  if (!GetAt(n, word, nullptr, flags, value)) return 0;
  if (cat == nullptr) return 1;
  // Cannot be null, since the call above succeeded for the same n.
  const Entry* e = At(n);
  DWORD sys = e->pCat != nullptr ? e->dwCatSysLen : 0;
  DWORD user = e->pCat != nullptr ? e->dwCatUserLen : 0;
  if (cat->pData == nullptr || sys > cat->dwSize) sys = 0;
  if (cat->pData == nullptr || sys + user > cat->dwSize) user = 0;
  if (sys + user != 0) memcpy(cat->pData, e->pCat, sys + user);
  cat->dwSysLen = sys;
  cat->dwUserLen = user;
  return 1;
}

int CListTango::Delete(const tagTANGO* word) {
  if (word == nullptr || word->pwzHyoki == nullptr) return 0;
  Entry* previous = nullptr;
  for (Entry* e = m_pHead; e != nullptr; previous = e, e = e->pNext) {
    if (e->dwHinsi != word->dwHinsi || !SameText(e->wzHyoki, word->pwzHyoki)) continue;
    if (previous != nullptr) {
      previous->pNext = e->pNext;
    } else {
      m_pHead = e->pNext;
    }
    // When the last entry goes, the tail steps back. It becomes null if the list is now empty,
    // which makes the next Add set the head again.
    if (m_pTail == e) m_pTail = previous;
    delete[] e->pCat;
    delete e;
    --m_dwCount;
    return 1;
  }
  return 0;
}
