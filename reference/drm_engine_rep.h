// CDrmEngineRep: what a reference-dictionary engine offers. One engine
// serves one dictionary file; the front CDrmEngine (drm_engine.h) makes the
// engine that suits the file on first use and forwards every dictionary
// operation to it. Two engines exist: the record/index engine
// (CWickettEngine) and the rich-dictionary engine (CRmExIF).
//
// Entry positions that cross this interface are 1-based; 0 or -1 means
// none. Texts of the W operations are UTF-16, the others 8-bit. Callers
// bracket every use of a dictionary with Dic_Lock and Dic_Unlock; what the
// lock holds is the engine's affair.
#ifndef QUIB_REFERENCE_DRM_ENGINE_REP_H
#define QUIB_REFERENCE_DRM_ENGINE_REP_H

#include "common/nsio.h"
#include "common/win_type.h"

enum { DRM_NAME_SIZE = 260 };

// Bits of the option word (the enabled type of the reference settings).
enum : WORD {
  DRM_ENABLE_RICH = 0x0001,    // the rich-dictionary module and its file test
  DRM_ENABLE_RECORD = 0x0002,  // the record-manager module
};

// The name, title and type (the number of the list that holds it: 0
// Japanese, 1 English) of one dictionary, as the front and its engine keep
// them.
class CDrmDicType {
 public:
  // 0 for a null name; otherwise takes the name, and the title when one is
  // given, each only when it differs from the held one beyond ASCII case
  // (a text that does not fit is cut to 259 bytes). 1.
  int Set(const char* name, const char* title);
  int Set(int type) {
    m_nType = type;
    return 1;
  }
  // Copies name and title into the buffers given with a positive length,
  // cut to length - 1 bytes and terminated; the type.
  int Get(char* name, int nameLength, char* title, int titleLength) const;
  const char* Name() const { return m_szName; }
  const char* Title() const { return m_szTitle; }
  int Type() const { return m_nType; }

 private:
  char m_szName[DRM_NAME_SIZE] = {};
  char m_szTitle[DRM_NAME_SIZE] = {};
  int m_nType = 0;
};

class CDrmEngineRep {
 public:
  CDrmEngineRep(NSIO_MNG* mng, NSIO_FLAG flag) : m_pMng(mng), m_Flag(flag) {}
  CDrmEngineRep(const CDrmEngineRep&) = delete;
  CDrmEngineRep& operator=(const CDrmEngineRep&) = delete;
  virtual ~CDrmEngineRep() = default;

  // The module (a name or path), the option word and the shared-memory
  // value handed to the module.
  virtual int Init(const char* module, WORD option, int sharedMem) = 0;
  virtual int SetDicType(const char* name, const char* title) { return m_DicType.Set(name, title); }
  virtual int SetDicType(int type) { return m_DicType.Set(type); }
  virtual int GetDicType(char* name, int nameLength, char* title, int titleLength) {
    return m_DicType.Get(name, nameLength, title, titleLength);
  }
  // A null path opens the dictionary the engine was given.
  virtual int OpenDic(const char* path, int* error) = 0;
  virtual int CloseDic(int flag) = 0;
  virtual int GetSearchMode() = 0;
  virtual int GetLoginStatus() = 0;
  virtual int Dic_Lock() = 0;
  virtual int Dic_Unlock() = 0;
  virtual int Dic_Login() = 0;
  virtual int Dic_Logout() = 0;
  virtual int Dic_GetRecordLength() = 0;
  virtual int Dic_GetRecord(char* buffer, int size) = 0;
  virtual int Dic_GetIndexType() = 0;
  virtual int Dic_GetCurrentIndex() = 0;
  virtual int Dic_SetCurrentIndex(int position) = 0;
  virtual int Dic_GetNextIndex() = 0;
  virtual int Dic_GetCurrentKeyWord(char* out) = 0;
  virtual int Dic_GetCurrentKKeyWord(char* out) = 0;
  virtual int Dic_GetPathName(char* out) = 0;
  virtual int Dic_SearchCondition(const char* keyword) = 0;
  virtual int Dic_SearchCount() = 0;
  virtual int Dic_SearchKeyword(const char* keyword, int mode) = 0;
  virtual int Dic_IsKeywordExact(const char* keyword) = 0;
  virtual int LoadResourceFile(HWND window, LPARAM a, LPARAM b, LPARAM c, LPARAM d, LPARAM e,
                               LPARAM f) = 0;
  virtual int GetResourceSize(HWND window, int id, int* width, int* height, LPARAM a, LPARAM b,
                              LPARAM c) = 0;
  // Colours as 0x00BBGGRR of a character attribute word (top byte: the
  // extension-tag number).
  virtual DWORD GetBkColor(DWORD attribute) = 0;
  virtual DWORD GetTextColor(DWORD attribute) = 0;
  virtual int GetFontInfo(DWORD attribute, char* face, int* size) = 0;
  // Bits 0x1000, 0x2000, 0x4000 of the attribute select indent levels 1-3.
  virtual int GetIndentWidth(DWORD attribute) = 0;
  virtual int GetKeywordMaxLen() = 0;
  virtual int IsValid() = 0;
  virtual int IsUnicode() = 0;
  virtual int Dic_GetRecordLengthW() = 0;
  virtual int Dic_GetRecordW(WCHAR* buffer, int size) = 0;
  virtual int Dic_GetDicTitle(WCHAR* out) {
    if (out) out[0] = 0;
    return 0;
  }
  virtual int Dic_GetCopyright(WCHAR* out) {
    if (out) out[0] = 0;
    return 0;
  }
  virtual int Dic_GetResource(int /*id*/, DWORD* /*a*/, DWORD* /*b*/) { return 0; }
  // A tag text that the engine's module allocated (freed with
  // Dic_FreeData), or null.
  virtual WCHAR* Dic_GetExtTag(const WCHAR* /*tag*/) { return nullptr; }
  virtual void Dic_FreeData(void* /*data*/) {}
  virtual int Dic_GetCurrentKeyWordW(WCHAR* out) = 0;
  virtual int Dic_GetCurrentKKeyWordW(WCHAR* out) = 0;
  virtual int Dic_SearchConditionW(const WCHAR* keyword) = 0;
  virtual int Dic_SearchKeywordW(const WCHAR* keyword, int mode) = 0;
  virtual int Dic_IsKeywordExactW(const WCHAR* keyword) = 0;
  // The search-target bits the dictionary adds, -1 for none.
  virtual int GetExtSearchTargetAdd() = 0;
  virtual int Resize(HWND window, int number, int x, int y, int* width, int* height, LPARAM c,
                     LPARAM d) = 0;
  virtual int Paint(HDC device, int x, int y) = 0;
  virtual int MouseEvent(HWND window, UINT message, WPARAM w, LPARAM l, int* count) = 0;
  virtual int CopyDataToClipboard(HWND window) = 0;
  virtual int GetKwicSize(int line) = 0;
  virtual int GetKwic(int line, WCHAR* out) = 0;
  virtual int CopyKwicToClipboard(HWND window, int line) = 0;
  virtual int CheckDicChanged(HWND window, const char* path) = 0;
  virtual int GetSelectStringSize() = 0;
  virtual int GetSelectString(WCHAR* out) = 0;
  virtual int SelectAll(HWND window, int flag) = 0;
  virtual int Dic_GetKeyWord(int position, char* out) = 0;
  virtual int Dic_GetKeyWordW(int position, WCHAR* out) = 0;
  virtual int Dic_GetKKeyWord(int position, char* out) = 0;
  virtual int Dic_GetKKeyWordW(int position, WCHAR* out) = 0;

  // The search loops of the engines end when it is -1, 3 or -2.
  int GetStatus() const { return m_nStatus; }
  // The file manager later file operations go through (the process-wide
  // engine of the file test takes its caller's).
  void SetFileManager(NSIO_MNG* mng, NSIO_FLAG flag) {
    m_pMng = mng;
    m_Flag = flag;
  }

 protected:
  int m_nStatus = 0;
  WORD m_wOption = 0;
  int m_nSharedMem = 1;
  CDrmDicType m_DicType;
  NSIO_MNG* m_pMng;
  NSIO_FLAG m_Flag;
};

#endif  // QUIB_REFERENCE_DRM_ENGINE_REP_H
