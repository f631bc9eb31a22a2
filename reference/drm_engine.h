// CDrmEngine: the front of one reference dictionary. It keeps the
// dictionary's settings (name, title, list, use flag, search-target and
// English status bits, option word) and, on the first operation that needs
// it, makes the engine that serves the file: the record/index engine
// (CWickettEngine) or the rich-dictionary engine (CRmExIF), each over its
// own outside module. Every dictionary operation is forwarded to that
// engine; a front without a usable engine answers with its defaults (0, -1
// for positions and searches, the system colours 23 and 24), and so never
// yields a hit.
//
// The engine is made on first use by whichever thread uses the front first
// (the session's thread or its reference worker); the worker and the
// session's thread never use one front at the same time (the session stops
// the worker before it touches the lists).
#ifndef QUIB_REFERENCE_DRM_ENGINE_H
#define QUIB_REFERENCE_DRM_ENGINE_H

#include <memory>

#include "reference/drm_engine_rep.h"

class CDrmEngine {
 public:
  CDrmEngine(NSIO_MNG* mng, NSIO_FLAG flag) : m_pMng(mng), m_Flag(flag) {}
  CDrmEngine(const CDrmEngine&) = delete;
  CDrmEngine& operator=(const CDrmEngine&) = delete;
  virtual ~CDrmEngine();

  // Takes each module name that is given (one that does not fit in 259
  // bytes is not taken: a cut path would name another module) and the two
  // values; an engine already made keeps what it was given.
  virtual int Init(const char* richModule, const char* recordModule, WORD option, int sharedMem);
  virtual int SetDicType(const char* name, const char* title) { return m_DicType.Set(name, title); }
  virtual int SetDicType(int type) { return m_DicType.Set(type); }
  virtual int GetDicType(char* name, int nameLength, char* title, int titleLength) {
    return m_DicType.Get(name, nameLength, title, titleLength);
  }
  virtual int OpenDic(const char* path, int* error);
  virtual int CloseDic(int flag);
  virtual int GetSearchMode();
  virtual int GetLoginStatus();
  virtual int Dic_Lock();
  virtual int Dic_Unlock();
  virtual int Dic_Login();
  virtual int Dic_Logout();
  virtual int Dic_GetRecordLength();
  virtual int Dic_GetRecord(char* buffer, int size);
  virtual int Dic_GetIndexType();
  virtual int Dic_GetCurrentIndex();
  virtual int Dic_SetCurrentIndex(int position);
  virtual int Dic_GetNextIndex();
  virtual int Dic_GetCurrentKeyWord(char* out);
  virtual int Dic_GetCurrentKKeyWord(char* out);
  virtual int Dic_GetPathName(char* out);
  virtual int Dic_SearchCondition(const char* keyword);
  virtual int Dic_SearchCount();
  virtual int Dic_SearchKeyword(const char* keyword, int mode);
  virtual int Dic_IsKeywordExact(const char* keyword);
  virtual void SetSearchTargetAdd(DWORD bits) { m_dwSearchTarget = bits; }
  virtual void SetEnglishDicStatus(DWORD bits) { m_dwEnglishStatus = bits; }
  // mask AND the own search-target bits together with those the
  // dictionary adds (none when the engine answers -1).
  virtual DWORD CheckTargetAdd(DWORD mask);
  virtual DWORD CheckEnglishDicStatus(DWORD mask) { return mask & m_dwEnglishStatus; }
  virtual DWORD GetSearchTargetAdd() { return m_dwSearchTarget; }
  virtual DWORD GetEnglishDicStatus() { return m_dwEnglishStatus; }
  virtual int LoadResourceFile(HWND window, LPARAM a, LPARAM b, LPARAM c, LPARAM d, LPARAM e,
                               LPARAM f);
  virtual int GetResourceSize(HWND window, int id, int* width, int* height, LPARAM a, LPARAM b,
                              LPARAM c);
  virtual DWORD GetBkColor(DWORD attribute);
  virtual DWORD GetTextColor(DWORD attribute);
  virtual int GetFontInfo(DWORD attribute, char* face, int* size);
  virtual int GetIndentWidth(DWORD attribute);
  virtual int GetKeywordMaxLen();
  virtual int IsValid();
  virtual int IsUnicode();
  virtual int Dic_GetRecordLengthW();
  virtual int Dic_GetRecordW(WCHAR* buffer, int size);
  virtual int Dic_GetDicTitle(WCHAR* out);
  virtual int Dic_GetCopyright(WCHAR* out);
  virtual int Dic_GetResource(int id, DWORD* a, DWORD* b);
  virtual WCHAR* Dic_GetExtTag(const WCHAR* tag);
  virtual void Dic_FreeData(void* data);
  virtual int Dic_GetCurrentKeyWordW(WCHAR* out);
  virtual int Dic_GetCurrentKKeyWordW(WCHAR* out);
  virtual int Dic_SearchConditionW(const WCHAR* keyword);
  virtual int Dic_SearchKeywordW(const WCHAR* keyword, int mode);
  virtual int Dic_IsKeywordExactW(const WCHAR* keyword);
  virtual int GetExtSearchTargetAdd();
  virtual int Resize(HWND window, int number, int x, int y, int* width, int* height, LPARAM c,
                     LPARAM d);
  virtual int Paint(HDC device, int x, int y);
  virtual int MouseEvent(HWND window, UINT message, WPARAM w, LPARAM l, int* count);
  virtual int CopyDataToClipboard(HWND window);
  virtual int GetKwicSize(int line);
  virtual int GetKwic(int line, WCHAR* out);
  virtual int CopyKwicToClipboard(HWND window, int line);
  virtual int CheckDicChanged(HWND window, const char* path);
  virtual int GetSelectStringSize();
  virtual int GetSelectString(WCHAR* out);
  virtual int SelectAll(HWND window, int flag);
  virtual int Dic_GetKeyWord(int position, char* out);
  virtual int Dic_GetKeyWordW(int position, WCHAR* out);
  virtual int Dic_GetKKeyWord(int position, char* out);
  virtual int Dic_GetKKeyWordW(int position, WCHAR* out);

  // The list's settings that reach the front after it was made.
  void SetOption(WORD option) { m_wOption = option; }
  WORD GetOption() const { return m_wOption; }
  void SetUseFlag(int use) { m_nUse = use; }
  // 0 keeps the dictionary out of every search.
  int GetUseFlag() const { return m_nUse; }

  // Whether the file is a record/index dictionary: with the rich module
  // allowed and named, whatever its module's file test does not claim;
  // otherwise a null path and any file whose extension is not ".DRT".
  bool isWickettDic(const char* path);
  // The engine, made on first use; null when none can serve the file.
  CDrmEngineRep* getEngine();

 private:
  DWORD m_dwSearchTarget = 0;
  DWORD m_dwEnglishStatus = 0;
  WORD m_wOption = 0;
  int m_nSharedMem = 1;
  CDrmDicType m_DicType;
  int m_nUse = 0;
  std::unique_ptr<CDrmEngineRep> m_pEngine;
  char m_szRichModule[DRM_NAME_SIZE] = {};
  char m_szRecordModule[DRM_NAME_SIZE] = {};
  NSIO_MNG* m_pMng;
  NSIO_FLAG m_Flag;
};

#endif  // QUIB_REFERENCE_DRM_ENGINE_H
