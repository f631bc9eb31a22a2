// CRmExIF. STAND-IN (see rm_ex_if.h): the answers of an engine whose module
// is not loaded.
#include "reference/rm_ex_if.h"

#include <cstdio>
#include <cstring>

#include "platform/windows.h"

int CRmExIF::LoadRTLib() {
  m_bLoadTried = 1;
  return 0;
}

int CRmExIF::Init(const char* module, WORD option, int sharedMem) {
  if (module) std::snprintf(m_szModule, sizeof m_szModule, "%s", module);
  m_wOption = option;
  m_nSharedMem = sharedMem;
  return 1;
}

int CRmExIF::OpenDic(const char*, int*) { return LoadRTLib(); }
int CRmExIF::CloseDic(int) { return LoadRTLib(); }

int CRmExIF::Dic_GetRecord(char*, int) { return 0; }

int CRmExIF::Dic_GetCurrentIndex() { return LoadRTLib() ? m_nCurrent + 1 : -1; }

int CRmExIF::Dic_SetCurrentIndex(int position) {
  if (LoadRTLib()) m_nCurrent = position - 1;
  return 0;
}

int CRmExIF::Dic_GetPathName(char* out) {
  if (!out) return 0;
  std::strcpy(out, m_DicType.Name());
  return 1;
}

int CRmExIF::Dic_SearchCount() { return LoadRTLib(); }

int CRmExIF::LoadResourceFile(HWND, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) {
  return LoadRTLib();
}
int CRmExIF::GetResourceSize(HWND, int, int*, int*, LPARAM, LPARAM, LPARAM) { return LoadRTLib(); }

// No dictionary is ever open, so no tag style exists.
DWORD CRmExIF::GetBkColor(DWORD) { return GetSysColor(24); }
DWORD CRmExIF::GetTextColor(DWORD) { return GetSysColor(23); }

int CRmExIF::GetIndentWidth(DWORD) {
  LoadRTLib();
  return -1;
}

int CRmExIF::Dic_GetRecordLengthW() { return LoadRTLib(); }

int CRmExIF::Dic_GetRecordW(WCHAR* buffer, int size) {
  if (buffer && size > 0) std::memset(buffer, 0, sizeof(WCHAR) * static_cast<size_t>(size));
  LoadRTLib();
  return 0;
}

int CRmExIF::Dic_GetDicTitle(WCHAR* out) {
  if (out) out[0] = 0;
  return LoadRTLib();
}

int CRmExIF::Dic_GetCopyright(WCHAR* out) {
  if (out) out[0] = 0;
  return LoadRTLib();
}

int CRmExIF::Dic_GetResource(int, DWORD*, DWORD*) { return LoadRTLib(); }

WCHAR* CRmExIF::Dic_GetExtTag(const WCHAR*) {
  LoadRTLib();
  return nullptr;
}

void CRmExIF::Dic_FreeData(void*) { LoadRTLib(); }

int CRmExIF::Dic_GetCurrentKeyWordW(WCHAR*) { return LoadRTLib(); }

int CRmExIF::Dic_SearchConditionW(const WCHAR*) {
  LoadRTLib();
  return -1;
}

int CRmExIF::Dic_IsKeywordExactW(const WCHAR*) { return LoadRTLib(); }

int CRmExIF::GetExtSearchTargetAdd() {
  LoadRTLib();
  return -1;
}

int CRmExIF::CheckDicChanged(HWND, const char*) {
  LoadRTLib();
  return -1;
}

int CRmExIF::Dic_GetKeyWordW(int, WCHAR*) { return LoadRTLib(); }

int CRmExIF::CheckDic(const char*) { return LoadRTLib(); }
