// CRmExIF: the rich-dictionary engine. Keyword look-up, contents, styled
// texts, resources, drawing, KWIC lines and selections are the work of a
// rich-dictionary module (modules/api/rich_module.h; modules/richdic is ours),
// which the engine loads on first use through the host's loader, by an
// absolute path only, when bit DRM_ENABLE_RICH of its option word is set.
// Without the module every operation answers as for a module that is not
// loaded (0, -1, null, empty texts, the system colours), and IsValid turns
// false once the load was tried.
//
// The engine also keeps the styles of the dictionary's extension tags
// (colours, font size and weight, italic, underline, vertical alignment)
// and its indent widths, read from the module's tag texts on first use
// after each OpenDic.
//
// Entry numbers across the engine interface are 1-based; the module's are
// 0-based. The engine has no lock of its own (one thread uses it at a
// time; the process-wide file-test engine is guarded by its front).
#ifndef QUIB_REFERENCE_RM_EX_IF_H
#define QUIB_REFERENCE_RM_EX_IF_H

#include <memory>
#include <vector>

#include "modules/api/rich_module.h"
#include "reference/drm_engine_rep.h"

// The value of an attribute of a tag in a tag text such as
//   <EXT01 color="navy" font-weight="bold">
// Without out: the length of the value from its first character (an
// opening quote counted). With out: the value without quotes, cut to
// outLength - 1 characters and terminated; the number copied. 0 when a text
// is null, the tag or the attribute is absent, or the value is not closed
// before the tag's ">".
extern "C" int GetAttrValue(const WCHAR* tagText, const WCHAR* tagName, const WCHAR* attributeName,
                            WCHAR* out, int outLength);

// The style of one extension tag (0 the base tag): 0xFF bytes or -1 mean
// not set.
struct tag_ExtTagInfo {
  DWORD dwTag;
  DWORD crText;  // 0x00BBGGRR
  DWORD crBack;
  char szFace[32];
  int nSize;
  int nWeight;
  BYTE bItalic;
  BYTE bUnderline;
  BYTE bVAlign;  // 1 superscript, 2 subscript
  BYTE bSpare;
};

class CRmExIF : public CDrmEngineRep {
 public:
  enum { kKeywordMaxLen = 64 };

  CRmExIF(NSIO_MNG* mng, NSIO_FLAG flag) : CDrmEngineRep(mng, flag) {}
  ~CRmExIF() override;

  int Init(const char* module, WORD option, int sharedMem) override;
  int OpenDic(const char* path, int* error) override;
  int CloseDic(int flag) override;
  int GetSearchMode() override { return m_nSearchMode; }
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
  int IsValid() override { return !m_bLoadTried || m_hModule != nullptr; }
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
  int Resize(HWND window, int number, int x, int y, int* width, int* height, LPARAM c,
             LPARAM d) override;
  int Paint(HDC device, int x, int y) override;
  int MouseEvent(HWND window, UINT message, WPARAM w, LPARAM l, int* count) override;
  int CopyDataToClipboard(HWND window) override;
  int GetKwicSize(int number) override;
  int GetKwic(int number, WCHAR* out) override;
  int CopyKwicToClipboard(HWND window, int number) override;
  int CheckDicChanged(HWND window, const char* path) override;
  int GetSelectStringSize() override;
  int GetSelectString(WCHAR* out) override;
  int SelectAll(HWND window, int flag) override;
  int Dic_GetKeyWord(int, char*) override { return 0; }
  int Dic_GetKeyWordW(int position, WCHAR* out) override;
  int Dic_GetKKeyWord(int, char*) override { return 0; }
  int Dic_GetKKeyWordW(int position, WCHAR* out) override { return Dic_GetKeyWordW(position, out); }

  // Whether the module serves the file: 0 when it is not loaded, 1 for a
  // null or empty name.
  int CheckDic(const char* path);
  // No font is checked on this platform: none is accepted, so a style's
  // face stays empty.
  int IsValidFont(const char*) { return 0; }
  // The index in the style cache of the attribute's tag (its top byte),
  // read from the module on first use; -1 when no dictionary is open or
  // the module is not loaded.
  int getExtTagInfo(DWORD attribute);
  const tag_ExtTagInfo* ExtTagInfo(int index) const {
    return index >= 0 && index < static_cast<int>(m_Tags.size()) ? m_Tags[index].get() : nullptr;
  }
  void clearExtTagInfo();

 private:
  // Whether the module is loaded; the first call marks the load as tried.
  int LoadRTLib();
  // A call through a file reference made by the host for `path`.
  template <typename Call>
  int WithFileRef(const char* path, Call call);

  char m_szModule[256] = {};
  int m_nSearchMode = 0;
  int m_bLogin = 0;
  int m_nCurrent = -1;  // 0-based entry of the module; -1 none
  int m_bLoadTried = 0;
  HMODULE m_hModule = nullptr;
  int m_nDicHandle = -1;
  int m_bFound = 0;
  std::vector<std::unique_ptr<tag_ExtTagInfo>> m_Tags;
  std::vector<short> m_Indents;  // levels 1 to 3; -1 unknown

  // The entry points, in the module's table order (kRtEntries).
  RT_OpenFn m_pOpen = nullptr;
  RT_CloseFn m_pClose = nullptr;
  RT_CheckDicFn m_pCheckDic = nullptr;
  RT_GetDicTitleFn m_pGetDicTitle = nullptr;
  RT_GetCopyrightFn m_pGetCopyright = nullptr;
  RT_GetResourceFn m_pGetResource = nullptr;
  RT_GetContentsLenMaxFn m_pGetContentsLenMax = nullptr;
  RT_IsKeywordExistFn m_pIsKeywordExist = nullptr;
  RT_GetContentsFn m_pGetContents = nullptr;
  RT_GetKeywordFn m_pGetKeyword = nullptr;
  RT_LoadResourceFn m_pLoadResource = nullptr;
  RT_GetResourceSizeFn m_pGetResourceSize = nullptr;
  RT_GetExtTagFn m_pGetExtTag = nullptr;
  RT_FreeDataFn m_pFreeData = nullptr;
  RT_GetSearchTargetFn m_pGetSearchTarget = nullptr;
  RT_NotifyUseSharedMemFn m_pNotifyUseSharedMem = nullptr;
  RT_CheckDrtUpdateFn m_pCheckDrtUpdate = nullptr;
  RT_ResizeFn m_pResize = nullptr;
  RT_PaintFn m_pPaint = nullptr;
  RT_MouseEventFn m_pMouseEvent = nullptr;
  RT_CopyDataToClipboardFn m_pCopyDataToClipboard = nullptr;
  RT_Open2Fn m_pOpen2 = nullptr;
  RT_GetKwicSizeFn m_pGetKwicSize = nullptr;
  RT_GetKwicFn m_pGetKwic = nullptr;
  RT_CopyKwicToClipboardFn m_pCopyKwicToClipboard = nullptr;
  RT_CheckDicChangedFn m_pCheckDicChanged = nullptr;
  RT_GetSelectStringSizeFn m_pGetSelectStringSize = nullptr;
  RT_GetSelectStringFn m_pGetSelectString = nullptr;
  RT_SelectAllFn m_pSelectAll = nullptr;
};

#endif  // QUIB_REFERENCE_RM_EX_IF_H
