// The result of one reference search: the keyword that was searched, its
// language and one hit per dictionary that holds it (CDrmFindInfo), in the
// order of the dictionary list, one of them current.
#ifndef QUIB_REFERENCE_DRM_SEARCH_RESULT_H
#define QUIB_REFERENCE_DRM_SEARCH_RESULT_H

#include <memory>
#include <string>
#include <vector>

#include "common/win_type.h"

enum { DRM_DIC_NAME_SIZE = 260 };
enum { DRM_LANG_JAPANESE = 0, DRM_LANG_ENGLISH = 1 };

// One hit: the dictionary (by the name it was added to its list under) and
// the record position there.
class CDrmFindInfo {
 public:
  CDrmFindInfo() = default;
  explicit CDrmFindInfo(const CDrmFindInfo* other) {
    if (other) Copy(other);
  }
  CDrmFindInfo(const CDrmFindInfo& other) { Copy(other); }
  CDrmFindInfo& operator=(const CDrmFindInfo& other) {
    Copy(other);
    return *this;
  }
  virtual ~CDrmFindInfo() = default;

  void Copy(const CDrmFindInfo* other) {
    if (other) Copy(*other);
  }
  void Copy(const CDrmFindInfo& other);
  // Same dictionary (ASCII case ignored) and same position; the exact flag
  // is not compared.
  bool IsSame(const CDrmFindInfo* other) const { return other && IsSame(*other); }
  bool IsSame(const CDrmFindInfo& other) const;
  bool operator==(const CDrmFindInfo& other) const { return IsSame(other); }
  bool operator!=(const CDrmFindInfo& other) const { return !IsSame(other); }

  // At most 259 bytes are kept; the lists hold shorter names only.
  void SetDicName(const char* name);
  const char* GetDicName() const { return m_szDicName; }
  int GetPosition() const { return m_nPosition; }
  void SetPosition(int position) { m_nPosition = position; }
  int GetExact() const { return m_bExact; }
  void SetExact(int exact) { m_bExact = exact ? 1 : 0; }

 private:
  char m_szDicName[DRM_DIC_NAME_SIZE] = {};
  int m_nPosition = -1;  // -1: none
  int m_bExact = 0;      // the hit's keyword is the searched text as typed
};

class CDrmSearchResult {
 public:
  CDrmSearchResult() = default;
  CDrmSearchResult(const CDrmSearchResult& other) { Copy(&other); }
  CDrmSearchResult& operator=(const CDrmSearchResult& other) {
    if (this != &other) Copy(&other);
    return *this;
  }
  virtual ~CDrmSearchResult() = default;

  // A null text is ignored; otherwise the keyword becomes a copy of it.
  void SetSearchKeyword(const WCHAR* text);
  // The keyword, or null when none was set.
  const WCHAR* GetSearchKeyword() const { return m_bHasKeyword ? m_Keyword.c_str() : nullptr; }
  int GetLanguage() const { return m_nLanguage; }
  void SetLanguage(int language) { m_nLanguage = language; }

  // Appends a copy; the first hit becomes current when none is. The new
  // hit's index, -1 for a null hit or when no copy could be made.
  int AddFindInfo(const CDrmFindInfo* hit);
  void ClearFindInfo();
  // Takes the other's hits, current index and language, and its keyword
  // when it has one (an own keyword stays otherwise). 1.
  int Copy(const CDrmSearchResult* other);

  int GetFindInfoCount() const { return static_cast<int>(m_Hits.size()); }
  // Null outside the list.
  CDrmFindInfo* GetFindInfo(int index) const;
  CDrmFindInfo* GetFindInfo(const char* dicName) const;
  // The first hit of the dictionary (ASCII case ignored), -1 when none.
  int searchFindInfo(const char* dicName) const;
  CDrmFindInfo* GetCurrentInfo() const { return GetFindInfo(m_nCurrent); }
  int GetCurrentInfoIndex() const { return m_nCurrent; }
  // 0 for an index outside the list.
  int SetCurrentInfoIndex(int index);
  // 0 when no hit has that dictionary.
  int SetCurrentInfo(const char* dicName);
  bool IsEmpty() const { return m_Hits.empty(); }
  // Equal hits, current index and language, and, when both have one,
  // keywords equal once narrowed to half width with ASCII and full-width
  // capitals folded to small letters.
  bool IsSame(const CDrmSearchResult* other) const;

 private:
  std::u16string m_Keyword;
  bool m_bHasKeyword = false;
  int m_nCurrent = -1;
  int m_nLanguage = DRM_LANG_JAPANESE;
  std::vector<std::unique_ptr<CDrmFindInfo>> m_Hits;
};

#endif  // QUIB_REFERENCE_DRM_SEARCH_RESULT_H
