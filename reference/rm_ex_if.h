// CRmExIF: the rich-dictionary engine, over an outside module that serves
// rich reference dictionaries. STAND-IN until the rich-dictionary engine
// lands: it never loads its module, so it answers every operation as an
// engine whose module is not loaded (0, -1, null, empty texts, the system
// colours), and IsValid turns false once an operation has tried the load.
#ifndef QUIB_REFERENCE_RM_EX_IF_H
#define QUIB_REFERENCE_RM_EX_IF_H

#include "reference/drm_engine_rep.h"

class CRmExIF : public CDrmEngineRep {
 public:
  enum { kKeywordMaxLen = 64 };

  CRmExIF(NSIO_MNG* mng, NSIO_FLAG flag) : CDrmEngineRep(mng, flag) {}

  int Init(const char* module, WORD option, int sharedMem) override;
  int OpenDic(const char* path, int* error) override;
  int CloseDic(int flag) override;
  int GetSearchMode() override { return 0; }
  int GetLoginStatus() override { return m_bLogin; }
  int Dic_Lock() override { return 0; }
  int Dic_Unlock() override { return 0; }
  int Dic_Login() override {
    m_bLogin = 1;
    return 1;
  }
  int Dic_Logout() override {
    m_bLogin = 0;
    return 1;
  }
  int Dic_GetRecordLength() override { return 0; }
  int Dic_GetRecord(char* buffer, int size) override;
  int Dic_GetIndexType() override { return 0; }
  int Dic_GetCurrentIndex() override;
  int Dic_SetCurrentIndex(int position) override;
  int Dic_GetNextIndex() override { return -1; }
  int Dic_GetCurrentKeyWord(char*) override { return 0; }
  int Dic_GetCurrentKKeyWord(char*) override { return 0; }
  int Dic_GetPathName(char* out) override;
  int Dic_SearchCondition(const char*) override { return -1; }
  int Dic_SearchCount() override;
  int Dic_SearchKeyword(const char*, int) override { return -1; }
  int Dic_IsKeywordExact(const char*) override { return 0; }
  int LoadResourceFile(HWND, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) override;
  int GetResourceSize(HWND, int, int*, int*, LPARAM, LPARAM, LPARAM) override;
  DWORD GetBkColor(DWORD attribute) override;
  DWORD GetTextColor(DWORD attribute) override;
  int GetFontInfo(DWORD, char*, int*) override { return 0; }
  int GetIndentWidth(DWORD attribute) override;
  int GetKeywordMaxLen() override { return kKeywordMaxLen; }
  int IsValid() override { return !m_bLoadTried; }
  int IsUnicode() override { return 1; }
  int Dic_GetRecordLengthW() override;
  int Dic_GetRecordW(WCHAR* buffer, int size) override;
  int Dic_GetDicTitle(WCHAR* out) override;
  int Dic_GetCopyright(WCHAR* out) override;
  int Dic_GetResource(int id, DWORD* a, DWORD* b) override;
  WCHAR* Dic_GetExtTag(const WCHAR* tag) override;
  void Dic_FreeData(void* data) override;
  int Dic_GetCurrentKeyWordW(WCHAR* out) override;
  int Dic_GetCurrentKKeyWordW(WCHAR* out) override { return Dic_GetCurrentKeyWordW(out); }
  int Dic_SearchConditionW(const WCHAR* keyword) override;
  int Dic_SearchKeywordW(const WCHAR* keyword, int) override {
    return Dic_SearchConditionW(keyword);
  }
  int Dic_IsKeywordExactW(const WCHAR* keyword) override;
  int GetExtSearchTargetAdd() override;
  int Resize(HWND, int, int, int, int*, int*, LPARAM, LPARAM) override { return 0; }
  int Paint(HDC, int, int) override { return 0; }
  int MouseEvent(HWND, UINT, WPARAM, LPARAM, int*) override { return 0; }
  int CopyDataToClipboard(HWND) override { return 0; }
  int GetKwicSize(int) override { return 0; }
  int GetKwic(int, WCHAR*) override { return 0; }
  int CopyKwicToClipboard(HWND, int) override { return 0; }
  int CheckDicChanged(HWND, const char*) override;
  int GetSelectStringSize() override { return 0; }
  int GetSelectString(WCHAR*) override { return 0; }
  int SelectAll(HWND, int) override { return 0; }
  int Dic_GetKeyWord(int, char*) override { return 0; }
  int Dic_GetKeyWordW(int position, WCHAR* out) override;
  int Dic_GetKKeyWord(int, char*) override { return 0; }
  int Dic_GetKKeyWordW(int position, WCHAR* out) override { return Dic_GetKeyWordW(position, out); }

  // Whether the module serves the file: 0 when it is not loaded.
  int CheckDic(const char* path);

 private:
  // Whether the module is loaded; the first call marks the load as tried.
  int LoadRTLib();

  char m_szModule[256] = {};
  int m_bLogin = 0;
  int m_nCurrent = -1;  // 0-based entry of the module; -1 none
  int m_bLoadTried = 0;
};

#endif  // QUIB_REFERENCE_RM_EX_IF_H
