// CDrmIF: the session's dictionary-reference interface. Over the lists of
// its base CDrmMng it keeps what searches leave behind: one search slot per
// candidate of the open list (a search-info word, a result and a join
// count), one result for a free keyword, the range of slots the user
// interface shows, and the search status through which the session's
// thread and its reference worker coordinate.
//
// Threads: the session's thread owns the object; the worker writes slot
// results, search-info words, join counts and the keyword result during a
// run and reads the lists. The session stops or waits for the worker (status
// -1) before it reallocates or frees the slot buffers or changes the lists,
// and SetIndexBuf refuses to reallocate unless the status is -1 or no
// buffers are held. The status itself is the one word both threads read
// and write at any time.
#ifndef QUIB_REFERENCE_DRM_IF_H
#define QUIB_REFERENCE_DRM_IF_H

#include <atomic>
#include <memory>
#include <vector>

#include "reference/drm_mng.h"
#include "reference/drm_reg.h"
#include "reference/drm_search_result.h"

// Search status.
enum {
  DRM_STATUS_OFF = -2,        // switched off, or no dictionary in either list
  DRM_STATUS_STOPPED = -1,    // stopped or aborted
  DRM_STATUS_REQUESTED = 0,   // a search run is due
  DRM_STATUS_RESTART = 1,     // search every slot again from slot 0
  DRM_STATUS_INCOMPLETE = 2,  // a shown slot has no result yet
  DRM_STATUS_NOT_FOUND = 3,   // finished without a hit
  DRM_STATUS_FOUND = 4,       // finished with a hit
};

// Search-info word of a slot.
enum : DWORD {
  DRM_INFO_NONE = 0xFFFFFFFFu,      // the slot is not searched
  DRM_INFO_ENGLISH = 0x10000000u,   // searched as English
  DRM_INFO_CLASS_C = 0x8000000u,    // only dictionaries with search target 16
  DRM_INFO_CLASS_B = 0x4000000u,    // ... 8
  DRM_INFO_CLASS_A = 0x2000000u,    // ... 2
  DRM_INFO_INFLECTED = 0x1000000u,  // bits 0-20 name conjugation classes
};

enum : WORD { DRM_JOIN_UNSET = 0xFFFF };
enum : unsigned { DRM_RANGE_UNSET = 0xFFFFFFFFu };

class CDrmIF : public CDrmMng {
 public:
  CDrmIF(const char* userFolder, NSIO_MNG* mng, NSIO_FLAG flag) : CDrmMng(userFolder, mng, flag) {}
  ~CDrmIF() override;

  // Empties the lists, the slots and the keyword result, then takes the
  // settings as CDrmMng::Init does.
  int Init(const char* richModule, const char* recordModule, WORD enabledType,
           int sharedMem) override;
  // Without a title the registered dictionaries give it: when any is
  // registered, a name that is not among them is refused (0).
  int AddDic(int list, const char* name, const char* title, DWORD use) override;
  // While one lives, the AddDic calls without a title take the registered
  // dictionaries from one read of the registry's lists, made at the first
  // of them: a session adds its dictionaries one after another, and each
  // read is some dozen registry reads and file checks.
  class AddingRun {
   public:
    explicit AddingRun(CDrmIF& drm);
    ~AddingRun();
    AddingRun(const AddingRun&) = delete;
    AddingRun& operator=(const AddingRun&) = delete;

   private:
    CDrmIF& m_drm;
  };

  // Slot buffers for n slots (search info -1, join counts unset, no
  // results); 0 and nothing changed while a run may use the held ones
  // (buffers held and the status not -1) or when memory is short.
  int SetIndexBuf(unsigned n);
  // Frees the slot buffers; the old number of slots.
  unsigned ClearIndexBuf();
  // Drops every slot's result and the number of slots; the arrays stay.
  void ClearBufSize();
  unsigned GetIndexBufSize() const { return m_nSlots; }

  DWORD GetSearchInfo(unsigned slot) const;
  int SetSearchInfo(DWORD info, unsigned slot);
  CDrmSearchResult* GetSearchResult(unsigned slot) const;
  // A null result clears the slot; a held result is replaced or cleared
  // only with overwrite. 1 on success, 0 out of range, refused or short of
  // memory (the held result stays).
  int SetSearchResult(unsigned slot, const CDrmSearchResult* result, int overwrite);
  // The slots the user interface shows, [start, end): 1 when a search run
  // is due for them (status 2, or -1 kept), 0 when all have results
  // (status 3) or the reference is off.
  int SetSearchRange(unsigned start, unsigned end);
  unsigned GetSearchRangeStart() const { return m_nRangeStart; }
  unsigned GetSearchRangeEnd() const { return m_nRangeEnd; }

  void SetSearchStatus(int status);
  // -2 while switched off or with no dictionary in either list, else the
  // status stored.
  int GetSearchStatus();
  void SetEnabled(int flag);
  int GetEnabled() const { return m_bEnabled; }
  bool IsSearchThreadRunning();

  void SetUIRequest(int request) { m_nUIRequest = request; }
  int GetUIRequest() const { return m_nUIRequest; }
  void SetQuibStatus(short status) { m_sQuibStatus = status; }
  short GetQuibStatus() const { return m_sQuibStatus; }

  // How many consecutive clauses a keyword may span.
  int GetTargetCompCount() const;
  // temporary: the count for now (-1 clears it); else the default (-1
  // keeps it), clearing the temporary one. Returns count.
  int SetTargetCompCount(int count, int temporary);
  int SetTargetComp(WORD count, unsigned slot);
  WORD GetTargetComp(unsigned slot) const;

  // Makes the dictionary's hit current in every searched slot of the
  // language; the last answer of CDrmSearchResult::SetCurrentInfo.
  int ChangeCurrentSearchResult(int language, const char* dicName);

  int SetKeywordSearchInfo(DWORD info) {
    m_dwKeywordInfo = info;
    return 1;
  }
  DWORD GetKeywordSearchInfo() const { return m_dwKeywordInfo; }
  CDrmSearchResult* GetKeywordSearchResult() const { return m_pKeywordResult.get(); }
  // A held result is replaced only with overwrite; 1 on success.
  int SetKeywordSearchResult(const CDrmSearchResult* result, int overwrite);
  void ClearKeywordSearch();

 private:
  // Replaces or creates a held result from a copy of `result`; false (the
  // held one unchanged) when memory is short.
  static bool CopyInto(std::unique_ptr<CDrmSearchResult>& held, const CDrmSearchResult* result);
  // AddDic of a dictionary without a title over the registry's lists `reg`
  // read with `count` dictionaries.
  int AddRegistered(CDrmReg& reg, int count, int list, const char* name, DWORD use);

  // The registry's lists of the AddingRun that lives (null: none), and
  // their size once read (-1: not read yet).
  std::unique_ptr<CDrmReg> m_pRunRegistry;
  int m_nRunRegistered = -1;

  std::vector<std::unique_ptr<CDrmSearchResult>> m_Results;
  unsigned m_nSlots = 0;
  std::vector<DWORD> m_SearchInfo;
  unsigned m_nRangeStart = DRM_RANGE_UNSET;
  unsigned m_nRangeEnd = DRM_RANGE_UNSET;
  int m_nUIRequest = 0;
  int m_bEnabled = 1;
  short m_sQuibStatus = 0;
  int m_nDefaultJoin = 3;
  int m_nTemporaryJoin = -1;
  std::vector<WORD> m_JoinCounts;
  // Read by the worker during a run; starts stopped until a set-up asks
  // for a search.
  std::atomic<int> m_nStatus{DRM_STATUS_STOPPED};
  DWORD m_dwKeywordInfo = DRM_INFO_NONE;
  std::unique_ptr<CDrmSearchResult> m_pKeywordResult;
};

#endif  // QUIB_REFERENCE_DRM_IF_H
