// CDicOld: access to dictionaries of the formats before version 20.
//
// The engine does not read these formats itself: a separate old-format
// module, loaded by its fixed path, does, through two entry points that
// take the engine's own request records ("CallDicCmnOld" and
// "CallDicUtlOld", each called with a request code, the record, the file
// manager and its flag, non-zero for success). This object loads the
// module, fills the records and takes the answers. Where the module is not
// installed, these dictionaries cannot be opened (last error 18).
#ifndef QUIB_DIC_DIC_OLD_H
#define QUIB_DIC_DIC_OLD_H

#include <memory>

#include "common/dic_request.h"
#include "common/nsio.h"
#include "dic/list_tango.h"

// The module's path and entry points.
extern const char kDicOldModulePath[];
typedef int (*DicOldEntryFn)(DWORD code, void* record, NSIO_MNG* mng, NSIO_FLAG flag);

// Utility requests of the module.
enum : DWORD {
  DICOLD_OPEN = 1,
  DICOLD_CLOSE = 2,
  DICOLD_LIST = 3,
  DICOLD_LIST_USER_KYOKI = 4,
  DICOLD_LIST_CATGET = 5,
  DICOLD_CMNT = 6,
  DICOLD_HEADER = 7,
  DICOLD_BUFFER = 8,
  DICOLD_RECORD = 9,
  DICOLD_BLOCK_INDEX = 10,
  DICOLD_BLOCK_KOSU = 11,
};

class CDicOld {
 public:
  CDicOld(NSIO_MNG* mng, NSIO_FLAG flag);
  ~CDicOld();
  CDicOld(const CDicOld&) = delete;
  CDicOld& operator=(const CDicOld&) = delete;

  // Loads the module (once) and hands it the system-dictionary folder and
  // the two user names; 0 with last error 18 when the module or one of its
  // entries is missing, else the module's answer.
  int Init(const char* systemFolder, const WCHAR* name1, const WCHAR* name2);
  // Opens the dictionary the selector names; the selector keeps its own
  // first word (the engine's handle) whatever the module writes into it.
  int Open(tagDICSET* selector, DWORD version, DWORD* count);
  int Close();

  // The listings of request 3 (one entry per call), the same collected per
  // reading into the word list (Search2), the user co-occurrence pairs and
  // the co-occurrence data (read from the older form into the caller's
  // record in the current form).
  int Search(const tagSRCHPAC* request, tagTANGO* word, tagKGRINF* kugiri, DWORD* options,
             DWORD* count, DWORD* progress, int* state);
  int Search2(tagSRCHPAC* request, tagTANGO* word, tagKGRINF* kugiri, DWORD* options, DWORD* count,
              DWORD* progress, int* state);
  int SearchUserKyoki(const tagSRCHPAC* request, tagTANGO* word1, tagTANGO* word2, BYTE* data1,
                      BYTE* data2, DWORD* progress, int* state);
  int SearchCatGet(const tagSRCHPAC* request, tagTANGO* word, tagCATGET* cat, DWORD* progress,
                   int* reserved, int* state);
  int GetCmnt(tagTANGO* word, DWORD next, tagCMNTPAC* cmnt, int& state);
  int GetDicHeader(BYTE* buffer, DWORD& size);
  int GetBuffer(BYTE* buffer, DWORD& size);
  int SearchRecord(tagSEARCH* range, DWORD mode, BYTE* key, BYTE* record, DWORD* size,
                   DWORD* progress, BYTE* subKind, int* state);
  int GetBlockIndex(DWORD block, BYTE* buffer);
  int GetBlockKosu(DWORD& count);

  int IsLoaded() const { return m_hModule != nullptr ? 1 : 0; }
  int IsOpen() const { return m_dwHandle != kClosed ? 1 : 0; }

 private:
  static constexpr DWORD kClosed = 0xFFFFFFFFu;
  // One utility request on the open dictionary: the record is zeroed, its
  // selector names the module's handle; `fill` sets the request's fields.
  // On failure the module's error code becomes the last error.
  template <typename Fill>
  int Utility(DWORD code, tagUTPAC& record, Fill fill);

  HMODULE m_hModule;
  DicOldEntryFn m_pCmn;
  DicOldEntryFn m_pUtl;
  DWORD m_dwHandle;
  std::unique_ptr<CListTango> m_pList;
  DWORD m_dwListPos;
  NSIO_MNG* m_pMng;
  NSIO_FLAG m_Flag;
};

#endif  // QUIB_DIC_DIC_OLD_H
