// Host-facing exports of the dictionary reference: the results a session's
// reference interface holds (DRMIF_), the history of results the user
// stepped through (DRMHISTORY_), the explanation of the current candidate
// (EXPLAIN_), its usage-example comments (GetYourei*) and closing the
// dictionaries.
//
// Every handle is checked against the open sessions before use: a null or
// unknown handle gives the function's neutral value, and nothing throws
// out of an export. A record is read through its dictionary's engine
// bracketed by Dic_Lock/Dic_Unlock and OpenDic/CloseDic.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ce/explain_view.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/if.h"
#include "ce/soto/if_drm.h"
#include "ce/soto/if_eng_unix.h"
#include "ce/yourei_comment.h"
#include "platform/quib_export.h"
#include "reference/drm_engine.h"
#include "reference/drm_if.h"
#include "reference/history_manager.h"

// Compares the handle with the address of the comment manager's list and does not dereference it.
// A session without a comment manager owns no list.
bool CManager::OwnsYoureiList(const void* handle) const {
  return handle != nullptr && m_pCmntManager != nullptr && handle == m_pCmntManager->getYoureiCmnt();
}

namespace {

// The cast is made only after an open session's OwnsDrmIF has accepted the handle, so null and
// unknown handles both come out as null and callers need one test.
CDrmIF* LiveDrmIF(void* handle) {
  return QuibSessionOwning(handle, &CManager::OwnsDrmIF) != nullptr ? static_cast<CDrmIF*>(handle)
                                                                     : nullptr;
}

// A null session gives null here and not the session opened last, because QuibLiveSession does not
// apply that fallback.
CHistoryManager* LiveHistory(void* session) {
  CManager* manager = QuibLiveSession(session);
  return manager != nullptr ? manager->DrmHistory() : nullptr;
}

// Same ownership test as LiveDrmIF, with OwnsExplainView as the predicate. The view is handed out
// const because the exports only read it.
const CExplainView* LiveExplainView(void* handle) {
  return QuibSessionOwning(handle, &CManager::OwnsExplainView) != nullptr
             ? static_cast<const CExplainView*>(handle)
             : nullptr;
}

const CYoureiComment* YoureiAt(void* handle, int index) {
  // Ownership has to be settled before the index, since the size check below already dereferences
  // the handle. With three comments, indexes 0 to 2 pass, while -1 and 3 give null.
  if (QuibSessionOwning(handle, &CManager::OwnsYoureiList) == nullptr) return nullptr;
  const auto* list = static_cast<const std::vector<CYoureiComment*>*>(handle);
  if (index < 0 || static_cast<size_t>(index) >= list->size()) return nullptr;
  return (*list)[static_cast<size_t>(index)];
}

// Accepts null so that callers can pass LiveDrmIF's answer straight in; a dead handle then simply
// looks like a missing result.
const CDrmSearchResult* KeywordResult(CDrmIF* drm) {
  return drm != nullptr ? drm->GetKeywordSearchResult() : nullptr;
}

// The current entry's or the origin's result of a session's history.
const CDrmSearchResult* HistoryResult(const CHistory* entry) {
  return entry != nullptr ? entry->GetSearchResult() : nullptr;
}

// The engine of a result's hit: the named dictionary's when a name is given,
// else the hit's own, in the result's language list (or `language` when it
// is not -1).
CDrmEngine* HitEngine(CDrmIF* drm, const CDrmSearchResult* result, const CDrmFindInfo* hit,
                      const char* named, int language = -1) {
  if (drm == nullptr || result == nullptr || hit == nullptr) return nullptr;
  // Only -1 means "take the result's own language". An explicit 0 is honoured: for a result in
  // list 1, passing 0 searches list 0.
  const int list = language != -1 ? language : result->GetLanguage();
  return drm->GetDrmEngine(list, named != nullptr ? named : hit->GetDicName());
}

// Opens the engine's dictionary at the position and runs `op` on it when
// its texts are UTF-16; `neutral` when it could not.
template <typename T, typename Op>
T RecordAccess(CDrmEngine* engine, int position, T neutral, Op op) {
  // A null engine is allowed so that HitEngine's answer can be passed in unchecked.
  if (engine == nullptr) return neutral;
  T out = neutral;
  engine->Dic_Lock();
  int error = 0;
  // CloseDic pairs only with an OpenDic that succeeded, while Dic_Unlock below pairs with Dic_Lock
  // whether or not the dictionary opened.
  if (engine->OpenDic(nullptr, &error)) {
    // The position must be set before `op` runs: operations such as Dic_GetRecordLengthW take no
    // position and work on the current record.
    engine->Dic_SetCurrentIndex(position);
    // For a dictionary with other texts `op` is skipped and `out` keeps the neutral value, but the
    // dictionary is still closed and unlocked.
    if (engine->IsUnicode()) out = op(engine);
    engine->CloseDic(0);
  }
  engine->Dic_Unlock();
  return out;
}

// Record access on the current hit of a result.
template <typename T, typename Op>
T OnCurrentHit(CDrmIF* drm, const CDrmSearchResult* result, const char* named, T neutral, Op op) {
  const CDrmFindInfo* hit = result != nullptr ? result->GetCurrentInfo() : nullptr;
  // Covers both a missing result and a result without a current hit, so the position can be read
  // from `hit` below.
  if (hit == nullptr) return neutral;
  return RecordAccess(HitEngine(drm, result, hit, named), hit->GetPosition(), neutral, op);
}

int RecordLength(CDrmIF* drm, const CDrmSearchResult* result, const char* named) {
  // 0 is also the answer when there is no hit, no engine, or the dictionary does not open, so it
  // does not say which of these happened.
  return OnCurrentHit(drm, result, named, 0,
                      [](CDrmEngine* e) { return e->Dic_GetRecordLengthW(); });
}

int RecordText(CDrmIF* drm, const CDrmSearchResult* result, WCHAR* buffer, int size,
               const char* named) {
  // Tested before any engine is looked up, so an unusable buffer never causes a dictionary to be
  // locked and opened.
  if (buffer == nullptr || size <= 0) return 0;
  return OnCurrentHit(drm, result, named, 0,
                      [&](CDrmEngine* e) { return e->Dic_GetRecordW(buffer, size); });
}

// The result's searched keyword (which 0: the result's own text) or the
// current hit's own keyword (which 1: a copy the caller frees with free).
WCHAR* SearchKeyword(CDrmIF* drm, const CDrmSearchResult* result, int which) {
  if (result == nullptr) return nullptr;
  // The const is dropped only to share a return type with the copy made for which 1. This text
  // stays the result's, so the caller must not free it.
  if (which == 0) return const_cast<WCHAR*>(result->GetSearchKeyword());
  if (which != 1) return nullptr;
  const CDrmFindInfo* hit = result->GetCurrentInfo();
  // The -1 never reaches the engine: without a hit, OnCurrentHit returns null before it runs the
  // lambda.
  const int position = hit != nullptr ? hit->GetPosition() : -1;
  return OnCurrentHit(drm, result, nullptr, static_cast<WCHAR*>(nullptr), [&](CDrmEngine* e) {
    // One element more than the longest keyword; a maximum of 20 gives 21 WCHARs. If the sum is
    // not positive, one element is allocated. calloc zeroes the copy, so it reads as an empty
    // string should the engine write nothing.
    const int room = e->GetKeywordMaxLen() + 1;
    auto* copy = static_cast<WCHAR*>(std::calloc(room > 0 ? room : 1, sizeof(WCHAR)));
    if (copy != nullptr) e->Dic_GetKeyWordW(position, copy);
    return copy;
  });
}

const char* CurrentDic(const CDrmSearchResult* result) {
  const CDrmFindInfo* hit = result != nullptr ? result->GetCurrentInfo() : nullptr;
  // Hands out the hit's own name pointer, not a copy, so the caller must not free it.
  return hit != nullptr ? hit->GetDicName() : nullptr;
}

int CurrentDicModeEnglish(CDrmIF* drm, const CDrmSearchResult* result) {
  if (result == nullptr) return 0;
  // An empty result has no hit whose engine could be asked, so its language is given in place of
  // the dictionary type.
  if (result->IsEmpty()) return result->GetLanguage();
  CDrmEngine* engine = HitEngine(drm, result, result->GetCurrentInfo(), nullptr);
  if (engine == nullptr) return 0;
  // No name or title buffers are passed because only the returned type is wanted.
  return engine->GetDicType(nullptr, 0, nullptr, 0);
}

int ResultInDic(const CDrmSearchResult* result, const char* name) {
  // Asks for a hit by dictionary name, so the answer does not depend on which hit is current.
  return result != nullptr && name != nullptr && result->GetFindInfo(name) != nullptr ? 1 : 0;
}

// The title of a dictionary: index -1 the current hit's, else the one at
// the index of the list. The title is emptied first.
int DicTitle(CDrmIF* drm, const CDrmSearchResult* result, int language, int index, WCHAR* out) {
  if (out == nullptr) return 0;
  // Done before the remaining checks so that the host can read `out` as a string after a failure
  // too.
  out[0] = 0;
  if (drm == nullptr) return 0;
  CDrmEngine* engine = nullptr;
  if (index == -1) {
    const CDrmFindInfo* hit = result != nullptr ? result->GetCurrentInfo() : nullptr;
    // `language` may be -1 here, which HitEngine replaces by the result's own. The index branch
    // passes it on unchanged, so there it has to name a list itself.
    engine = HitEngine(drm, result, hit, nullptr, language);
  } else {
    engine = drm->GetDrmEngine(language, index);
  }
  if (engine == nullptr) return 0;
  engine->Dic_Lock();
  int error = 0, got = 0;
  if (engine->OpenDic(nullptr, &error)) {
    // Read without going through RecordAccess: a title belongs to the dictionary and not to a
    // record, so no position is set, and IsUnicode is not consulted.
    got = engine->Dic_GetDicTitle(out);
    engine->CloseDic(0);
  }
  engine->Dic_Unlock();
  return got;
}

int Copyright(CDrmIF* drm, const CDrmSearchResult* result, WCHAR* out) {
  // Unlike DicTitle, this does not empty `out`: when there is no engine or the dictionary does not
  // open, the buffer keeps what the caller had in it. The host should look at the return value
  // first.
  if (out == nullptr) return 0;
  const CDrmFindInfo* hit = result != nullptr ? result->GetCurrentInfo() : nullptr;
  CDrmEngine* engine = HitEngine(drm, result, hit, nullptr);
  if (engine == nullptr) return 0;
  engine->Dic_Lock();
  int error = 0, got = 0;
  if (engine->OpenDic(nullptr, &error)) {
    got = engine->Dic_GetCopyright(out);
    engine->CloseDic(0);
  }
  engine->Dic_Unlock();
  return got;
}

// Runs an export's body; its neutral value when anything throws.
template <typename T, typename Body>
T Guard(T neutral, Body body) {
  // T is deduced from the neutral value, and the body's value is converted to it. That is why
  // exports returning pointers pass a cast null: a bare nullptr would make T std::nullptr_t.
  try {
    return body();
  } catch (...) {
    return neutral;
  }
}

}  // namespace

// ---- Reference results -------------------------------------------------------

QUIB_EXPORT int DRMIF_IsEnableSearch(void* handle) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    // Any status other than DRM_STATUS_OFF counts as enabled, whether or not a search has given a
    // result yet.
    return drm != nullptr && drm->GetSearchStatus() != DRM_STATUS_OFF ? 1 : 0;
  });
}

QUIB_EXPORT int DRMIF_IsThereKeywordSearchResult(void* handle) {
  return Guard(0, [&] {
    const CDrmSearchResult* r = KeywordResult(LiveDrmIF(handle));
    // A result object alone is not enough; it must also have a current hit.
    return r != nullptr && r->GetCurrentInfo() != nullptr ? 1 : 0;
  });
}

QUIB_EXPORT int DRMIF_IsThereKeywordSearchResult_Exact(void* handle) {
  return Guard(0, [&] {
    const CDrmSearchResult* r = KeywordResult(LiveDrmIF(handle));
    const CDrmFindInfo* hit = r != nullptr ? r->GetCurrentInfo() : nullptr;
    // Looks at the current hit alone, so selecting another hit can change the answer.
    return hit != nullptr && hit->GetExact() ? 1 : 0;
  });
}

QUIB_EXPORT int DRMIF_GetRecordLengthW(void* handle, const char* dicName) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    // The handle needs no test of its own: a dead one makes KeywordResult null, and OnCurrentHit
    // then gives 0. A null `dicName` selects the current hit's dictionary.
    return RecordLength(drm, KeywordResult(drm), dicName);
  });
}

QUIB_EXPORT int DRMIF_GetRecordLengthW2(void* handle, int language, const char* dicName) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    const CDrmSearchResult* r = KeywordResult(drm);
    // The hit is found by dictionary name and not taken from the current one, so the name is
    // required here and the current hit is left as it is. A `language` of -1 falls back to the
    // result's own.
    const CDrmFindInfo* hit = r != nullptr && dicName != nullptr ? r->GetFindInfo(dicName) : nullptr;
    if (hit == nullptr) return 0;
    return RecordAccess(HitEngine(drm, r, hit, dicName, language), hit->GetPosition(), 0,
                        [](CDrmEngine* e) { return e->Dic_GetRecordLengthW(); });
  });
}

QUIB_EXPORT int DRMIF_GetRecordW(void* handle, WCHAR* buffer, int size, const char* dicName) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    return RecordText(drm, KeywordResult(drm), buffer, size, dicName);
  });
}

QUIB_EXPORT int DRMIF_GetRecordW2(void* handle, int language, const char* dicName, WCHAR* buffer,
                                  int size) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    const CDrmSearchResult* r = KeywordResult(drm);
    const CDrmFindInfo* hit = r != nullptr && dicName != nullptr ? r->GetFindInfo(dicName) : nullptr;
    // Reads the record that DRMIF_GetRecordLengthW2 measures for the same language and name. A bad
    // buffer is refused before the dictionary is locked.
    if (hit == nullptr || buffer == nullptr || size <= 0) return 0;
    return RecordAccess(HitEngine(drm, r, hit, dicName, language), hit->GetPosition(), 0,
                        [&](CDrmEngine* e) { return e->Dic_GetRecordW(buffer, size); });
  });
}

QUIB_EXPORT WCHAR* DRMIF_GetExtTagW(void* handle, const WCHAR* tag, const char* dicName) {
  return Guard(static_cast<WCHAR*>(nullptr), [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    // The engine closes the dictionary again before the host receives this pointer. Null covers a
    // dead handle, no hit, a dictionary that did not open and one whose texts are not UTF-16.
    return OnCurrentHit(drm, KeywordResult(drm), dicName, static_cast<WCHAR*>(nullptr),
                        [&](CDrmEngine* e) { return e->Dic_GetExtTag(tag); });
  });
}

// The engine is looked up again on this call. Pass the same `dicName` as when the data was
// obtained: with null the current hit decides, and it may have changed since, which would hand the
// data to another dictionary's engine.
QUIB_EXPORT void DRMIF_FreeData(void* handle, void* data, const char* dicName) {
  Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    const CDrmSearchResult* r = KeywordResult(drm);
    CDrmEngine* engine = nullptr;
    if (drm != nullptr && dicName != nullptr) {
      // A named dictionary can be found even when there is no result; list 0 is then searched.
      engine = drm->GetDrmEngine(r != nullptr ? r->GetLanguage() : 0, dicName);
    } else if (r != nullptr) {
      engine = HitEngine(drm, r, r->GetCurrentInfo(), nullptr);
    }
    // Without an engine nothing is released, and the void return does not tell the host.
    if (engine == nullptr || data == nullptr) return 0;
    engine->Dic_Lock();
    engine->Dic_FreeData(data);
    engine->Dic_Unlock();
    // The value serves only to give Guard a type to return; the export itself returns nothing.
    return 0;
  });
}

QUIB_EXPORT int DRMIF_GetDicTitle(void* handle, int language, int index, WCHAR* out) {
  return Guard(0, [&] {
    // Emptied ahead of the handle lookup, so the title is also empty if that lookup throws.
    if (out != nullptr) out[0] = 0;
    CDrmIF* drm = LiveDrmIF(handle);
    return DicTitle(drm, KeywordResult(drm), language, index, out);
  });
}

QUIB_EXPORT int DRMIF_GetCopyright(void* handle, WCHAR* out) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    return Copyright(drm, KeywordResult(drm), out);
  });
}

QUIB_EXPORT int DRMIF_GetDicCount(void* handle, int language) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    // Asks the interface directly, so it works without any search having been made.
    return drm != nullptr ? drm->GetDicCount(language) : 0;
  });
}

QUIB_EXPORT int DRMIF_GetDic(void* handle, int language, int index, char* name, DWORD* use) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    return drm != nullptr ? drm->GetDic(language, index, name, use) : 0;
  });
}

QUIB_EXPORT int DRMIF_GetCurrentIndex(void* handle) {
  // The neutral value is -1 and not 0, which leaves 0 free as a position. The number is the hit's
  // position in its dictionary, as given to Dic_SetCurrentIndex, and not its place among the hits.
  return Guard(-1, [&] {
    const CDrmSearchResult* r = KeywordResult(LiveDrmIF(handle));
    const CDrmFindInfo* hit = r != nullptr ? r->GetCurrentInfo() : nullptr;
    return hit != nullptr ? hit->GetPosition() : -1;
  });
}

QUIB_EXPORT const char* DRMIF_GetCurrentDic(void* handle) {
  return Guard(static_cast<const char*>(nullptr),
               [&] { return CurrentDic(KeywordResult(LiveDrmIF(handle))); });
}

QUIB_EXPORT int DRMIF_GetCurrentDicType(void* handle) {
  return Guard(0, [&] {
    const CDrmSearchResult* r = KeywordResult(LiveDrmIF(handle));
    // This is the result's language list, not the type that GetDicType of an engine reports. 0
    // also stands for no result.
    return r != nullptr ? r->GetLanguage() : 0;
  });
}

QUIB_EXPORT int DRMIF_IsCurrentDicModeEnglish(void* handle) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    // Not a strict 0 or 1: the host gets the engine's dictionary type, or the language when the
    // result is empty.
    return CurrentDicModeEnglish(drm, KeywordResult(drm));
  });
}

QUIB_EXPORT int DRMIF_IsThereResultInThisDic(void* handle, const char* dicName) {
  return Guard(0, [&] { return ResultInDic(KeywordResult(LiveDrmIF(handle)), dicName); });
}

QUIB_EXPORT int DRMIF_GetDicType(void* handle, int language, int index, char* name, int nameLength,
                                 char* title, int titleLength) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    // The dictionary is addressed by list and index, so neither a search result nor a current hit
    // is needed.
    CDrmEngine* engine = drm != nullptr ? drm->GetDrmEngine(language, index) : nullptr;
    return engine != nullptr ? engine->GetDicType(name, nameLength, title, titleLength) : 0;
  });
}

QUIB_EXPORT int DRMIF_MoveDic(void* handle, int language, const char* dicName, int position) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    return drm != nullptr ? drm->MoveDic(language, dicName, position) : 0;
  });
}

QUIB_EXPORT int DRMIF_ChangeCurrentSearchResult(void* handle, int language, const char* dicName) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    // The other exports fetch the keyword result anew on each call, so none of them holds a
    // pointer across this change.
    return drm != nullptr ? drm->ChangeCurrentSearchResult(language, dicName) : 0;
  });
}

QUIB_EXPORT int DRMIF_GetUIRequest(void* handle) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    return drm != nullptr ? drm->GetUIRequest() : 0;
  });
}

QUIB_EXPORT int DRMIF_SetCurrentInfo(void* handle, const char* dicName) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    // Fetched without KeywordResult because that returns a const result, and SetCurrentInfo
    // changes it. Exports that work on the current hit read it afresh on their next call.
    CDrmSearchResult* r = drm != nullptr ? drm->GetKeywordSearchResult() : nullptr;
    return r != nullptr && dicName != nullptr ? r->SetCurrentInfo(dicName) : 0;
  });
}

QUIB_EXPORT WCHAR* DRMIF_GetSearchKeyword(void* handle, int which) {
  return Guard(static_cast<WCHAR*>(nullptr), [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    return SearchKeyword(drm, KeywordResult(drm), which);
  });
}

QUIB_EXPORT int DRMIF_GetResourceW(void* handle, int id, DWORD* a, DWORD* b, const char* dicName) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    // `a` and `b` are passed to the engine and not set here, so they keep the caller's values when
    // no record could be opened.
    return OnCurrentHit(drm, KeywordResult(drm), dicName, 0,
                        [&](CDrmEngine* e) { return e->Dic_GetResource(id, a, b); });
  });
}

// ---- The history of results ----------------------------------------------------

QUIB_EXPORT void CManager_DRMHISTORY_Clear(void* session) {
  Guard(0, [&] {
    if (CHistoryManager* h = LiveHistory(session)) h->Clear();
    return 0;
  });
}

QUIB_EXPORT int CManager_DRMHISTORY_AddHistory(void* session, const CDrmSearchResult* result) {
  return Guard(-1, [&] {
    CHistoryManager* h = LiveHistory(session);
    if (h == nullptr || result == nullptr) return -1;
    // The entry lives only until this call returns, so AddHistory has to copy whatever the history
    // is to keep.
    const CHistory entry(result);
    return h->AddHistory(&entry);
  });
}

// Null for a session that is null or not open; otherwise the history manager's pointer is passed
// on without a copy. The other exports that return an entry follow the same rule.
QUIB_EXPORT CHistory* CManager_DRMHISTORY_MoveNext(void* session) {
  return Guard(static_cast<CHistory*>(nullptr), [&] {
    CHistoryManager* h = LiveHistory(session);
    return h != nullptr ? h->MoveNext() : nullptr;
  });
}

QUIB_EXPORT CHistory* CManager_DRMHISTORY_MovePrev(void* session) {
  return Guard(static_cast<CHistory*>(nullptr), [&] {
    CHistoryManager* h = LiveHistory(session);
    return h != nullptr ? h->MovePrev() : nullptr;
  });
}

QUIB_EXPORT CHistory* CManager_DRMHISTORY_MoveOrg(void* session) {
  return Guard(static_cast<CHistory*>(nullptr), [&] {
    CHistoryManager* h = LiveHistory(session);
    return h != nullptr ? h->MoveOrg() : nullptr;
  });
}

QUIB_EXPORT CHistory* CManager_DRMHISTORY_GetCurrentHistory(void* session) {
  return Guard(static_cast<CHistory*>(nullptr), [&] {
    CHistoryManager* h = LiveHistory(session);
    return h != nullptr ? h->GetCurrentHistory() : nullptr;
  });
}

QUIB_EXPORT int CManager_DRMHISTORY_GetNextHistoryCount(void* session) {
  return Guard(0, [&] {
    CHistoryManager* h = LiveHistory(session);
    // A session that is not open also gives 0, so the host cannot tell it from a history with
    // nothing ahead.
    return h != nullptr ? h->GetNextHistoryCount() : 0;
  });
}

QUIB_EXPORT int CManager_DRMHISTORY_GetPrevHistoryCount(void* session) {
  return Guard(0, [&] {
    CHistoryManager* h = LiveHistory(session);
    return h != nullptr ? h->GetPrevHistoryCount() : 0;
  });
}

QUIB_EXPORT CHistory* CManager_DRMHISTORY_GetOrgHistory(void* session) {
  return Guard(static_cast<CHistory*>(nullptr), [&] {
    CHistoryManager* h = LiveHistory(session);
    return h != nullptr ? h->GetOrgHistory() : nullptr;
  });
}

QUIB_EXPORT int CManager_DRMHISTORY_CheckStartHistoryIsOrgHistory(void* session) {
  return Guard(0, [&] {
    CHistoryManager* h = LiveHistory(session);
    return h != nullptr ? h->CheckStartHistoryIsOrgHistory() : 0;
  });
}

// The DRMHISTORY_ exports that take only a session forward to their CManager_ twins. The session
// check and the guard are there, so they are not repeated here.
QUIB_EXPORT void DRMHISTORY_Clear(void* session) { CManager_DRMHISTORY_Clear(session); }

QUIB_EXPORT int DRMHISTORY_AddHistory(void* session, void* handle) {
  return Guard(-1, [&] {
    // The two handles play different parts: `handle` supplies the result to add and `session` the
    // history that receives it. Each is looked up on its own, and either one failing gives -1.
    const CDrmSearchResult* r = KeywordResult(LiveDrmIF(handle));
    return r != nullptr ? CManager_DRMHISTORY_AddHistory(session, r) : -1;
  });
}

QUIB_EXPORT CHistory* DRMHISTORY_MoveNext(void* session) {
  return CManager_DRMHISTORY_MoveNext(session);
}
QUIB_EXPORT CHistory* DRMHISTORY_MovePrev(void* session) {
  return CManager_DRMHISTORY_MovePrev(session);
}
QUIB_EXPORT CHistory* DRMHISTORY_MoveOrg(void* session) { return CManager_DRMHISTORY_MoveOrg(session); }
QUIB_EXPORT CHistory* DRMHISTORY_GetCurrentHistory(void* session) {
  return CManager_DRMHISTORY_GetCurrentHistory(session);
}

QUIB_EXPORT int DRMHISTORY_AddHistory_History(void* session, void* handle) {
  return Guard(-1, [&] {
    // The interface is only tested for being live; the result comes from the session's current
    // history entry, which is thereby added once more.
    if (LiveDrmIF(handle) == nullptr) return -1;
    const CDrmSearchResult* r = HistoryResult(CManager_DRMHISTORY_GetCurrentHistory(session));
    return r != nullptr ? CManager_DRMHISTORY_AddHistory(session, r) : -1;
  });
}

QUIB_EXPORT WCHAR* DRMHISTORY_GetCurrentKeyword(void* session, void* handle, int which) {
  return Guard(static_cast<WCHAR*>(nullptr), [&] {
    // The interface matters only for which 1, where an engine must read the keyword. For which 0
    // SearchKeyword returns the entry's text before it looks at the interface, so a dead `handle`
    // still gives the keyword.
    return SearchKeyword(LiveDrmIF(handle),
                         HistoryResult(CManager_DRMHISTORY_GetCurrentHistory(session)), which);
  });
}

QUIB_EXPORT int DRMHISTORY_GetNextHistoryCount(void* session) {
  return CManager_DRMHISTORY_GetNextHistoryCount(session);
}
QUIB_EXPORT int DRMHISTORY_GetPrevHistoryCount(void* session) {
  return CManager_DRMHISTORY_GetPrevHistoryCount(session);
}
QUIB_EXPORT CHistory* DRMHISTORY_GetOrgHistory(void* session) {
  return CManager_DRMHISTORY_GetOrgHistory(session);
}

QUIB_EXPORT WCHAR* DRMHISTORY_GetOrgKeyword(void* session, void* handle, int which) {
  return Guard(static_cast<WCHAR*>(nullptr), [&] {
    // Works as DRMHISTORY_GetCurrentKeyword does, including who frees the text, but on the origin
    // entry, so moving through the history does not by itself select another entry here.
    return SearchKeyword(LiveDrmIF(handle), HistoryResult(CManager_DRMHISTORY_GetOrgHistory(session)),
                         which);
  });
}

QUIB_EXPORT int DRMHISTORY_CheckStartHistoryIsOrgHistory(void* session) {
  return CManager_DRMHISTORY_CheckStartHistoryIsOrgHistory(session);
}

QUIB_EXPORT int DRMHISTORY_GetRecordLengthW(void* session, void* handle, const char* dicName) {
  return Guard(0, [&] {
    // The history entry supplies the hit and its position, and the interface supplies the engine
    // that reads it. Both are needed; with either missing the length is 0.
    return RecordLength(LiveDrmIF(handle),
                        HistoryResult(CManager_DRMHISTORY_GetCurrentHistory(session)), dicName);
  });
}

QUIB_EXPORT int DRMHISTORY_GetRecordW(void* session, void* handle, WCHAR* buffer, int size,
                                      const char* dicName) {
  return Guard(0, [&] {
    // Uses whichever entry is current at this call. Moving through the history after asking for
    // the length therefore selects another record, and the buffer may no longer fit it.
    return RecordText(LiveDrmIF(handle),
                      HistoryResult(CManager_DRMHISTORY_GetCurrentHistory(session)), buffer, size,
                      dicName);
  });
}

QUIB_EXPORT const char* DRMHISTORY_GetDic(void* session, void* handle) {
  return Guard(static_cast<const char*>(nullptr), [&]() -> const char* {
    // CurrentDic never looks at the interface, so a dead handle has to be turned away here.
    if (LiveDrmIF(handle) == nullptr) return nullptr;
    return CurrentDic(HistoryResult(CManager_DRMHISTORY_GetCurrentHistory(session)));
  });
}

QUIB_EXPORT const char* DRMHISTORY_GetCurrentDic(void* session, void* handle) {
  return DRMHISTORY_GetDic(session, handle);
}

QUIB_EXPORT int DRMHISTORY_IsCurrentDicModeEnglish(void* session, void* handle) {
  return Guard(0, [&] {
    CDrmIF* drm = LiveDrmIF(handle);
    // Needed because an empty result makes CurrentDicModeEnglish answer with the language before
    // it looks at the interface; a dead handle would then give that language and not 0.
    if (drm == nullptr) return 0;
    return CurrentDicModeEnglish(drm, HistoryResult(CManager_DRMHISTORY_GetCurrentHistory(session)));
  });
}

QUIB_EXPORT int DRMHISTORY_IsThereResultInThisDic(void* session, void* handle, const char* dicName) {
  return Guard(0, [&] {
    // ResultInDic takes no interface either, so the handle is tested here.
    if (LiveDrmIF(handle) == nullptr) return 0;
    return ResultInDic(HistoryResult(CManager_DRMHISTORY_GetCurrentHistory(session)), dicName);
  });
}

QUIB_EXPORT int DRMHISTORY_GetDicTitle(void* session, void* handle, int language, int index,
                                       WCHAR* out) {
  return Guard(0, [&] {
    if (out != nullptr) out[0] = 0;
    // The history entry counts only for index -1. With any other index the title comes from the
    // interface's own list, whatever entry is current.
    return DicTitle(LiveDrmIF(handle), HistoryResult(CManager_DRMHISTORY_GetCurrentHistory(session)),
                    language, index, out);
  });
}

QUIB_EXPORT int DRMHISTORY_GetCopyright(void* session, void* handle, WCHAR* out) {
  return Guard(0, [&] {
    // As with DRMIF_GetCopyright, `out` is left untouched when no engine is found or the
    // dictionary does not open.
    return Copyright(LiveDrmIF(handle),
                     HistoryResult(CManager_DRMHISTORY_GetCurrentHistory(session)), out);
  });
}

// ---- Explanations and usage examples --------------------------------------------

QUIB_EXPORT int EXPLAIN_GetDataNum(void* handle) {
  return Guard(0, [&] {
    const CExplainView* view = LiveExplainView(handle);
    return view != nullptr ? view->GetDataNum() : 0;
  });
}

// Each output pointer is optional and is skipped when null. A live view gives 1 whatever the
// index, so the return value does not tell whether the line exists; compare with
// EXPLAIN_GetDataNum for that.
QUIB_EXPORT int EXPLAIN_GetEachData(void* handle, int index, int* length, WCHAR** text,
                                    WORD** attributes, DWORD* kind) {
  return Guard(0, [&] {
    const CExplainView* view = LiveExplainView(handle);
    if (view == nullptr) return 0;
    // A line index that is no line's reads as an empty line.
    CExplainViewLn line;
    view->GetDataLn(index, &line);
    // A line without text counts as length 0 even if m_nLength says otherwise, so its attributes
    // are not copied either.
    const int n = line.m_pText != nullptr ? line.m_nLength : 0;
    if (length != nullptr) *length = n;
    if (text != nullptr) *text = QuibHostCopy(line.m_pText);
    if (attributes != nullptr) {
      // The caller owns this copy and frees it with free. At least one element is allocated, so an
      // empty line still gives a pointer and null means the allocation failed. If the line has no
      // attributes, the zeros from calloc stand.
      auto* copy = static_cast<WORD*>(std::calloc(n > 0 ? n : 1, sizeof(WORD)));
      if (copy != nullptr && n > 0 && line.m_pAttr != nullptr) {
        std::memcpy(copy, line.m_pAttr, n * sizeof(WORD));
      }
      *attributes = copy;
    }
    if (kind != nullptr) *kind = line.m_dwKind;
    return 1;
  });
}

QUIB_EXPORT const WCHAR* EXPLAIN_GetExplainToolTip(void* handle) {
  return Guard(static_cast<const WCHAR*>(nullptr), [&]() -> const WCHAR* {
    const CExplainView* view = LiveExplainView(handle);
    // This is the view's own pointer and not a copy, unlike the attributes from
    // EXPLAIN_GetEachData, so the host must not free it.
    return view != nullptr ? view->GetExplainToolTip() : nullptr;
  });
}

QUIB_EXPORT int GetYoureiTotalNum(void* handle) {
  return Guard(0, [&] {
    // The handle is treated as a vector only after a session has claimed it. YoureiAt cannot be
    // used here because there is no index to check.
    if (QuibSessionOwning(handle, &CManager::OwnsYoureiList) == nullptr) return 0;
    return static_cast<int>(static_cast<const std::vector<CYoureiComment*>*>(handle)->size());
  });
}

QUIB_EXPORT int GetYoureiID(void* handle, int index) {
  return Guard(0, [&] {
    const CYoureiComment* c = YoureiAt(handle, index);
    // 0 also stands for an unknown list or an index out of range, so callers should keep the index
    // below GetYoureiTotalNum. The sub ID and line count exports behave the same way.
    return c != nullptr ? static_cast<int>(c->GetYoureiID()) : 0;
  });
}

QUIB_EXPORT int GetYoureiSubID(void* handle, int index) {
  return Guard(0, [&] {
    const CYoureiComment* c = YoureiAt(handle, index);
    return c != nullptr ? static_cast<int>(c->GetYoureiSubID()) : 0;
  });
}

QUIB_EXPORT int GetYoureiLineNum(void* handle, int index) {
  return Guard(0, [&] {
    const CYoureiComment* c = YoureiAt(handle, index);
    return c != nullptr ? static_cast<int>(c->GetYoureiLineNum()) : 0;
  });
}

QUIB_EXPORT const WCHAR* GetYoureiLine(void* handle, int index, int line) {
  return Guard(static_cast<const WCHAR*>(nullptr), [&]() -> const WCHAR* {
    const CYoureiComment* c = YoureiAt(handle, index);
    // YoureiAt checks `index` only; `line` goes to GetYoureiStr as given. The text is passed on
    // without a copy.
    return c != nullptr ? c->GetYoureiStr(line) : nullptr;
  });
}

QUIB_EXPORT const WCHAR* GetYoureiTitle(void* handle, int index) {
  return Guard(static_cast<const WCHAR*>(nullptr), [&]() -> const WCHAR* {
    const CYoureiComment* c = YoureiAt(handle, index);
    // The title is passed on without a copy as well, and null also covers an unknown list or a bad
    // index.
    return c != nullptr ? c->GetMidashiStr() : nullptr;
  });
}

// ---- Session services -------------------------------------------------------------

QUIB_EXPORT void CManager_Unix_CloseDic(void* session) {
  Guard(0, [&] {
    CManager* manager = QuibLiveSession(session);
    // A session that is open but not usable is left alone. The value of CloseDicForHost only feeds
    // Guard and does not reach the host.
    return manager != nullptr && manager->IsUsable() ? manager->CloseDicForHost() : 0;
  });
}

QUIB_EXPORT void UNIX_CloseDic(void* session) { CManager_Unix_CloseDic(session); }
