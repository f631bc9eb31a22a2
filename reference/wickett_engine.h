// CWickettEngine: the record/index engine, over an outside record-manager
// module that keeps a dictionary's index, original data and user data
// files. STAND-IN until the record/index engine lands: it never loads its
// module, so it answers every operation as an engine whose module is not
// loaded (0 and empty results, the system colours, no search targets of its
// own); a load asked for with the module allowed fails as a missing module
// does (status -2), and IsValid turns false once an operation has tried it.
#ifndef QUIB_REFERENCE_WICKETT_ENGINE_H
#define QUIB_REFERENCE_WICKETT_ENGINE_H

#include "reference/drm_engine_rep.h"

class CWickettEngine : public CDrmEngineRep {
 public:
  enum { kKeywordMaxLen = 32 };

  CWickettEngine(NSIO_MNG* mng, NSIO_FLAG flag) : CDrmEngineRep(mng, flag) {}

  int Init(const char* module, WORD option, int sharedMem) override;
  int OpenDic(const char*, int*) override { return LoadDRMLib(); }
  int CloseDic(int) override { return 0; }
  int GetSearchMode() override { return 0; }
  int GetLoginStatus() override { return 0; }
  int Dic_Lock() override { return ++m_nLockCount; }
  int Dic_Unlock() override;
  int Dic_Login() override { return LoadDRMLib(); }
  int Dic_Logout() override { return LoadDRMLib(); }
  int Dic_GetRecordLength() override { return LoadDRMLib(); }
  int Dic_GetRecord(char*, int) override { return LoadDRMLib(); }
  int Dic_GetIndexType() override { return 0; }
  int Dic_GetCurrentIndex() override { return 0; }
  int Dic_SetCurrentIndex(int) override { return LoadDRMLib(); }
  int Dic_GetNextIndex() override { return LoadDRMLib(); }
  int Dic_GetCurrentKeyWord(char*) override { return LoadDRMLib(); }
  int Dic_GetCurrentKKeyWord(char*) override { return LoadDRMLib(); }
  int Dic_GetPathName(char*) override { return 0; }
  int Dic_SearchCondition(const char*) override { return LoadDRMLib(); }
  int Dic_SearchCount() override { return LoadDRMLib(); }
  int Dic_SearchKeyword(const char*, int) override { return LoadDRMLib(); }
  int Dic_IsKeywordExact(const char*) override { return LoadDRMLib(); }
  int LoadResourceFile(HWND, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) override { return 0; }
  int GetResourceSize(HWND, int, int*, int*, LPARAM, LPARAM, LPARAM) override { return 0; }
  DWORD GetBkColor(DWORD attribute) override;
  DWORD GetTextColor(DWORD attribute) override;
  int GetFontInfo(DWORD, char*, int*) override { return 0; }
  int GetIndentWidth(DWORD) override { return 0; }
  int GetKeywordMaxLen() override { return kKeywordMaxLen; }
  int IsValid() override { return !m_bLoadTried; }
  int IsUnicode() override { return 0; }
  int Dic_GetRecordLengthW() override { return 0; }
  int Dic_GetRecordW(WCHAR*, int) override { return 0; }
  int Dic_GetCurrentKeyWordW(WCHAR*) override { return LoadDRMLib(); }
  int Dic_GetCurrentKKeyWordW(WCHAR*) override { return LoadDRMLib(); }
  int Dic_SearchConditionW(const WCHAR*) override { return LoadDRMLib(); }
  int Dic_SearchKeywordW(const WCHAR*, int) override { return LoadDRMLib(); }
  int Dic_IsKeywordExactW(const WCHAR*) override { return LoadDRMLib(); }
  int GetExtSearchTargetAdd() override { return -1; }
  int Resize(HWND, int, int, int, int*, int*, LPARAM, LPARAM) override { return 0; }
  int Paint(HDC, int, int) override { return 0; }
  int MouseEvent(HWND, UINT, WPARAM, LPARAM, int*) override { return 0; }
  int CopyDataToClipboard(HWND) override { return 0; }
  int GetKwicSize(int) override { return 0; }
  int GetKwic(int, WCHAR*) override { return 0; }
  int CopyKwicToClipboard(HWND, int) override { return 0; }
  int CheckDicChanged(HWND, const char*) override { return 0; }
  int GetSelectStringSize() override { return 0; }
  int GetSelectString(WCHAR*) override { return 0; }
  int SelectAll(HWND, int) override { return 0; }
  int Dic_GetKeyWord(int, char*) override { return LoadDRMLib(); }
  int Dic_GetKeyWordW(int, WCHAR*) override { return LoadDRMLib(); }
  int Dic_GetKKeyWord(int, char*) override { return LoadDRMLib(); }
  int Dic_GetKKeyWordW(int, WCHAR*) override { return LoadDRMLib(); }

 private:
  // Whether the module is loaded; the first call marks the load as tried.
  int LoadDRMLib();

  char m_szModulePath[DRM_NAME_SIZE] = {};
  int m_bLoadTried = 0;
  int m_nLockCount = 0;
};

#endif  // QUIB_REFERENCE_WICKETT_ENGINE_H
