// CWickettEngine: the record/index engine. A dictionary is three record
// files (reference/wickett_layout.h) kept by the record-manager module
// (modules/recordmgr), which the engine loads by its absolute path and
// drives through fifteen RM_ entry points: the index, the original texts and
// the user's texts, made on the first write. The engine never reads the
// files itself, but for the free text of the index, which names the
// dictionary in the user file it makes.
//
// Its state (current entry, search keywords, counts, stems) lives in a
// movable memory block, locked by Dic_Lock and unlocked by Dic_Unlock;
// every dictionary operation needs it locked. Files are opened and closed
// around each operation; a search run keeps the index open from its start
// to its end.
//
// The two open words of the dictionary files are settings of the
// configuration (section "Reference", OpenWord and OpenWord2), with the
// words the dictionaries were first made with as defaults; they are never
// logged.
#ifndef QUIB_REFERENCE_WICKETT_ENGINE_H
#define QUIB_REFERENCE_WICKETT_ENGINE_H

#include <cstdint>

#include "modules/api/recordmgr_api.h"
#include "reference/drm_engine_rep.h"
#include "reference/wickett_layout.h"

// The engine's state block (movable memory).
struct tagDRMSTATE {
  int32_t position;      // current index entry, 0 none
  int32_t indexCount;    // records of the index file
  int32_t originalCount;
  int32_t userCount;     // also the highest user record number in use
  char dataStem[256];    // lower-cased, cut before "d.dic"
  char indexStem[256];   // lower-cased, cut before "i.idx"
  short indexHandle;
  short originalHandle;
  short userHandle;
  char keyword[33];
  char keyword2[33];
  DWORD condition;
  short listValid;
  HGLOBAL list;          // the search list
  int32_t listCount;
  int32_t listIndex;
  unsigned char entry[80];  // the current index entry's fixed part
  unsigned char head[wickett::kRecordHead];  // the last data record's head
  unsigned char header[wickett::kHeaderCopy];
};

// An item of the search list.
struct tagLIST {
  int32_t indexNumber;
  int32_t position;
};

class CWickettEngine : public CDrmEngineRep {
 public:
  enum { kKeywordMaxLen = wickett::kKeywordBytes };
  // Search-condition bits.
  enum : DWORD { kExact = 0x0001, kSecondKeyword = 0x0010, kGreater = 0x0020 };

  CWickettEngine(NSIO_MNG* mng, NSIO_FLAG flag);
  ~CWickettEngine() override;

  int Init(const char* module, WORD option, int sharedMem) override;
  int OpenDic(const char* name, int* error) override;
  int CloseDic(int) override { return 0; }
  int GetSearchMode() override { return 0; }
  int GetLoginStatus() override { return m_bLogin; }
  int Dic_Lock() override;
  int Dic_Unlock() override;
  int Dic_Login() override;
  int Dic_Logout() override;
  int Dic_GetRecordLength() override;
  int Dic_GetRecord(char* out, int length) override;
  int Dic_GetIndexType() override;
  int Dic_GetCurrentIndex() override { return m_pState ? m_pState->position : 0; }
  int Dic_SetCurrentIndex(int position) override;
  int Dic_GetNextIndex() override;
  int Dic_GetCurrentKeyWord(char* out) override;
  int Dic_GetCurrentKKeyWord(char* out) override;
  int Dic_GetPathName(char* out) override;
  int Dic_SearchCondition(const char* keyword) override;
  int Dic_SearchCount() override;
  int Dic_SearchKeyword(const char* keyword, int nearMatch) override;
  int Dic_IsKeywordExact(const char* keyword) override;
  int LoadResourceFile(HWND, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) override { return 0; }
  int GetResourceSize(HWND, int, int*, int*, LPARAM, LPARAM, LPARAM) override { return 0; }
  DWORD GetBkColor(DWORD attribute) override;
  DWORD GetTextColor(DWORD attribute) override;
  int GetFontInfo(DWORD, char*, int*) override { return 0; }
  int GetIndentWidth(DWORD) override { return 0; }
  int GetKeywordMaxLen() override { return kKeywordMaxLen; }
  int IsValid() override { return !m_bLoadTried || m_hModule != nullptr; }
  int IsUnicode() override { return 0; }
  int Dic_GetRecordLengthW() override { return 0; }
  int Dic_GetRecordW(WCHAR*, int) override { return 0; }
  int Dic_GetCurrentKeyWordW(WCHAR* out) override;
  int Dic_GetCurrentKKeyWordW(WCHAR* out) override;
  int Dic_SearchConditionW(const WCHAR* keyword) override;
  int Dic_SearchKeywordW(const WCHAR* keyword, int nearMatch) override;
  int Dic_IsKeywordExactW(const WCHAR* keyword) override;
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
  int Dic_GetKeyWord(int position, char* out) override;
  int Dic_GetKeyWordW(int position, WCHAR* out) override;
  int Dic_GetKKeyWord(int position, char* out) override;
  int Dic_GetKKeyWordW(int position, WCHAR* out) override;

  // Opening by paths; the error codes of OpenDic.
  int Dic_Open(const char* dataPath, const char* indexPath, int* error);

  // Search (keyword and current entry).
  int Dic_SearchStart(int direction);
  int Dic_SearchNext(int direction);
  void Dic_SearchEnd() { findEnd(); }
  int Dic_SearchSingle(int startDirection, int nextDirection);
  int Dic_GetBeforeIndex();
  int Dic_GetIndexNo();
  int Dic_SetIndexNo(int number);
  int Dic_GetTopIndex();
  int Dic_GetBottomIndex();
  int Dic_GetIndexCount() { return m_pState ? m_pState->indexCount - 1 : 0; }
  int Dic_IsCorrectIndex(int position) { return position != 0; }
  int Dic_SearchList(int reset);
  void Dic_SearchListInit();
  int Dic_SearchListIndex(int index);
  int Dic_SearchListGetIndex() { return m_pState ? m_pState->listIndex : 0; }
  int Dic_SearchListCount() { return m_pState ? m_pState->listCount : 0; }
  int Dic_SearchListGet(int index, char* out);

  // Record texts and user edits.
  int Dic_PutRecord(const char* text, int length);
  int Dic_AppendRecord(const char* keyword, const char* keyword2, const char* text, int length);
  int Dic_RemoveRecord();
  int Dic_OriginalRecord(int dropData);
  int Dic_RestoreOriginal(int dropData);
  int Dic_IsUpdateRecord();
  int Dic_GetExsample();
  int Dic_GetIndexLength();
  int Dic_GetIndex(char* out, int length);
  int Dic_PutIndex(const char* data, int length);
  int getRecord(int number, char* out, int length);
  int getRecordHead(int user, int number, unsigned char* head);
  int putRecord(int number, const char* text, int length);
  int delRecord(int number);
  int getIndex(int position, char* out, int length);
  int putIndex(int position, const char* data, int length);
  int delIndex(int position);
  int step(int position);
  int searchIndex(const char* keyword, int operation, int extra);
  int getStartPosition();
  int getLastPosition();

  // The name of a dictionary file (after the last separator, without the
  // file-kind letter and the extension).
  static void Dic_GetFileName(const char* path, char* out, size_t size);

 private:
  // The fifteen entry points, in the order they are looked up.
  struct Module {
    RM_ErrorFn Error;
    RM_CloseFn Close;
    RM_StatFn Stat;
    RM_Login2Fn Login2;
    RM_Logout2Fn Logout2;
    RM_Create2Fn Create2;
    RM_Open2Fn Open2;
    RM_Drop2Fn Drop2;
    RM_InsertFn Insert;
    RM_UpdateFn Update;
    RM_DeleteFn Delete;
    RM_GetFn Get;
    RM_StepFn Step;
    RM_GetPositionFn GetPosition;
    RM_GetDirectFn GetDirect;
  };

  int LoadDRMLib();
  void FreeDRMLib();
  bool Ready() { return LoadDRMLib() && m_pState != nullptr; }
  const char* PathOf(const char* stem, const char* suffix);
  const char* idxPathName();
  const char* orgPathName();
  const char* usrPathName();
  // Opens with the first open word, then the second; the handle or -1.
  short Open(const char* path, int mode);
  // Deletes a file, with the first open word, then the second.
  bool Drop(const char* path);
  int openIdxDic(int mode);
  void closeIdxDic();
  int openDatDic(int user, int mode);
  void closeDatDic(int user);
  int createUserDic();
  int getRecordCount(int user);
  // Whether the last module call failed; a record cut to the buffer (22)
  // is no failure.
  bool Failed(int rc);
  bool Stopped() const { return m_nStatus == -1 || m_nStatus == 3 || m_nStatus == -2; }

  // Search internals.
  int setSearchCondition(const char* keyword);
  int findStart(const char* keyword, const char* keyword2, DWORD condition, int start);
  int findNext(const char* keyword, const char* keyword2, DWORD condition, int direction);
  void findEnd();
  int getIndexHead();
  int getIndexByNo(int number);
  int TakePosition();
  bool EntryRemoved() const;
  // Whether the entry just read has `keyword` as its keyword of `key`
  // (letter case aside).
  bool Equal(int key, const char* keyword) const;
  int AddToList(int32_t indexNumber, int32_t position);
  template <typename Take>
  int AtPosition(int position, Take take);

  // Fields of the current entry at the offsets of the index type.
  const wickett::IndexLayout& Layout() const;
  int getIndexStatus() const;
  int32_t getIndexUsrNo() const;
  int32_t getIndexOrgNo() const;
  int getIndexRecSize() const;
  void putIndexStatus(int status);
  void putIndexUsrNo(int32_t number);
  void putIndexOrgNo(int32_t number);
  void putIndexRecSize(int size);
  int getCurrentRecordNo(int user) const;
  int putIndexOnly(int position, const char* data, int length);
  int getIndexOnly(int position, char* out, int length);

  char m_szModulePath[DRM_NAME_SIZE] = {};
  int m_bLoadTried = 0;
  void* m_hModule = nullptr;
  Module* m_pModule = nullptr;
  HGLOBAL m_hState = nullptr;
  char m_szPath[256] = {};
  // The files' suffixes as the paths given to Dic_Open spell them.
  char m_szDataSuffix[8] = {};
  char m_szIndexSuffix[8] = {};
  tagDRMSTATE* m_pState = nullptr;
  tagLIST* m_pList = nullptr;
  int m_bLogin = 0;
  int m_nLockCount = 0;
  // Buffers of the running search.
  unsigned char m_Record[80 + 4096] = {};
};

#endif  // QUIB_REFERENCE_WICKETT_ENGINE_H
