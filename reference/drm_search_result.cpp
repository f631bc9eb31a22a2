/*
 * Stores, finds and compares the hits of a search. A hit is its own heap object owned by the
 * result, so a pointer handed out survives later AddFindInfo calls but not ClearFindInfo or a Copy
 * into that result. Look-ups by name become an index in searchFindInfo and then pass the
 * range-checked index calls, where -1 means not found.
 */
#include "reference/drm_search_result.h"

#include <strings.h>

#include <cstdio>
#include <new>

#include "platform/ucs_width.h"

void CDrmFindInfo::Copy(const CDrmFindInfo& other) {
  // snprintf must not read from the buffer it writes to, so a copy onto itself stops here.
  if (this == &other) return;
  SetDicName(other.m_szDicName);
  m_nPosition = other.m_nPosition;
  m_bExact = other.m_bExact;
}

bool CDrmFindInfo::IsSame(const CDrmFindInfo& other) const {
  return strcasecmp(m_szDicName, other.m_szDicName) == 0 && m_nPosition == other.m_nPosition;
}

void CDrmFindInfo::SetDicName(const char* name) {
  std::snprintf(m_szDicName, sizeof m_szDicName, "%s", name ? name : "");
}

void CDrmSearchResult::SetSearchKeyword(const WCHAR* text) {
  if (!text) return;
  m_Keyword = text;
  m_bHasKeyword = true;
}

int CDrmSearchResult::AddFindInfo(const CDrmFindInfo* hit) {
  if (!hit) return -1;
  try {
    m_Hits.push_back(std::make_unique<CDrmFindInfo>(*hit));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (m_Hits.size() == 1 && m_nCurrent == -1) m_nCurrent = 0;
  return static_cast<int>(m_Hits.size()) - 1;
}

void CDrmSearchResult::ClearFindInfo() {
  m_Hits.clear();
  m_nCurrent = -1;
}

int CDrmSearchResult::Copy(const CDrmSearchResult* other) {
  // Copying onto itself would clear the very hits to be copied; a null source changes nothing.
  if (!other || other == this) return 1;
  m_Hits.clear();
  m_Hits.reserve(other->m_Hits.size());
  for (const auto& hit : other->m_Hits) {
    // An empty slot stays an empty slot, so that the copied current index still points at the same
    // hit.
    m_Hits.push_back(hit ? std::make_unique<CDrmFindInfo>(*hit) : nullptr);
  }
  m_nCurrent = other->m_nCurrent;
  m_nLanguage = other->m_nLanguage;
  if (other->m_bHasKeyword) {
    m_Keyword = other->m_Keyword;
    m_bHasKeyword = true;
  }
  return 1;
}

CDrmFindInfo* CDrmSearchResult::GetFindInfo(int index) const {
  if (index < 0 || index >= GetFindInfoCount()) return nullptr;
  return m_Hits[static_cast<size_t>(index)].get();
}

CDrmFindInfo* CDrmSearchResult::GetFindInfo(const char* dicName) const {
  return GetFindInfo(searchFindInfo(dicName));
}

int CDrmSearchResult::searchFindInfo(const char* dicName) const {
  if (!dicName) return -1;
  for (size_t i = 0; i < m_Hits.size(); ++i) {
    if (m_Hits[i] && strcasecmp(m_Hits[i]->GetDicName(), dicName) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int CDrmSearchResult::SetCurrentInfoIndex(int index) {
  if (index < 0 || index >= GetFindInfoCount()) return 0;
  m_nCurrent = index;
  return 1;
}

int CDrmSearchResult::SetCurrentInfo(const char* dicName) {
  const int index = searchFindInfo(dicName);
  return index < 0 ? 0 : SetCurrentInfoIndex(index);
}

namespace {

// A keyword character as results compare it: narrowed to half width (kana
// included) and with capitals folded. The sound marks a narrowed kana needs
// stay part of it, so that a voiced kana does not equal its plain one.
DWORD FoldedKeyChar(WCHAR c) {
  const DWORD narrowed = UCSZenToUCSHan(c, 1, 0);
  DWORD unit = narrowed & 0xFFFF;
  // Small letters lie 32 above capitals in both ranges: 0x41 becomes 0x61, and 0xFF21 becomes
  // 0xFF41.
  if ((unit >= u'A' && unit <= u'Z') || (unit >= 0xFF21 && unit <= 0xFF3A)) unit += 32;
  return unit | (narrowed & (kHanNeedsVoiced | kHanNeedsSemiVoiced));
}

bool SameKeyword(const std::u16string& a, const std::u16string& b) {
  // Lengths are compared before narrowing, so a voiced kana held as one unit differs from a
  // half-width kana followed by its separate sound mark, which takes two.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldedKeyChar(a[i]) != FoldedKeyChar(b[i])) return false;
  }
  return true;
}

}  // namespace

bool CDrmSearchResult::IsSame(const CDrmSearchResult* other) const {
  if (!other) return false;
  if (m_Hits.size() != other->m_Hits.size()) return false;
  for (size_t i = 0; i < m_Hits.size(); ++i) {
    if (!m_Hits[i] || !other->m_Hits[i] || !m_Hits[i]->IsSame(*other->m_Hits[i])) return false;
  }
  if (m_nCurrent != other->m_nCurrent) return false;
  // A missing keyword matches any other, so two results with different keywords can both be the
  // same as a third that has none.
  if (m_bHasKeyword && other->m_bHasKeyword && !SameKeyword(m_Keyword, other->m_Keyword)) {
    return false;
  }
  return m_nLanguage == other->m_nLanguage;
}
