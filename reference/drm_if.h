// CDrmIF: the session's dictionary-reference interface, with the reference
// dictionaries of its base CDrmMng. STAND-IN until the dictionary reference
// lands: the session never makes one yet, and one made by hand holds no
// dictionaries and searches nothing.
#ifndef QUIB_REFERENCE_DRM_IF_H
#define QUIB_REFERENCE_DRM_IF_H

#include "platform/win_type.h"

class CDrmIF {
 public:
  // -2 when the reference is off or has no dictionary; 0 requested, -1
  // stopped or failed, 2 results incomplete, 3 and 4 finished.
  int GetSearchStatus() const { return -2; }
  void ClearIndexBuf() {}
  void ClearKeywordSearch() {}
  // The two lists of reference dictionaries, Japanese and English.
  int GetJapaneseDicCount() const { return 0; }
  int GetEnglishDicCount() const { return 0; }
  int GetJapaneseDic(int /*index*/, char* /*name*/, DWORD* /*flag*/) const { return 0; }
  int GetEnglishDic(int /*index*/, char* /*name*/, DWORD* /*flag*/) const { return 0; }
  int AddJapaneseDic(const char* /*name*/, const char* /*text*/, DWORD /*flag*/) { return 1; }
  int AddEnglishDic(const char* /*name*/, const char* /*text*/, DWORD /*flag*/) { return 1; }
  void ClearAllDic() {}
  void SetEnabledType(WORD type) { m_enabledType = type; }
  WORD GetEnabledType() const { return m_enabledType; }
  DWORD GetSearchTargetAdd() const { return m_searchTargetAdd; }
  void SetSearchTargetAdd(DWORD value) { m_searchTargetAdd = value; }
  DWORD GetEnglishDicStatus() const { return m_englishDicStatus; }
  void SetEnglishDicStatus(DWORD value) { m_englishDicStatus = value; }

 private:
  WORD m_enabledType = 0;
  DWORD m_searchTargetAdd = 0;
  DWORD m_englishDicStatus = 0;
};

#endif  // QUIB_REFERENCE_DRM_IF_H
