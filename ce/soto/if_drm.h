// Host-facing exports of the dictionary reference (ce/soto/if_drm.cpp).
//
// Handles: `handle` is a session's reference interface (the CDrmIF that
// every packet of the session carries), `session` the session, the
// explanation handle a session's CExplainView and the usage-example handle
// its list of CYoureiComment (both handed out through the packet). A null or
// unknown handle gives 0, -1 (history additions, DRMIF_GetCurrentIndex) or
// null, and does nothing. Texts are UTF-16; dictionary names 8-bit. Copies
// made with calloc (DRMIF_GetSearchKeyword(h, 1), the attributes of
// EXPLAIN_GetEachData) are released by the host with free; the text of
// EXPLAIN_GetEachData is the host's own wide-string duplicate.
#ifndef QUIB_CE_SOTO_IF_DRM_H
#define QUIB_CE_SOTO_IF_DRM_H

#include "common/win_type.h"
#include "platform/quib_export.h"

// Gives the host flat functions over untyped handles for reading dictionary results, walking a
// lookup history and fetching explanations and usage examples. The DRMIF_ calls work on the
// reference interface and the CManager_DRMHISTORY_ calls on a session, while the DRMHISTORY_ calls
// take a session and, where they need one, a handle beside it. As the handles are void pointers,
// the compiler can't catch a session passed where a reference handle belongs. CHistory and
// CDrmSearchResult are only forward declared, so a host with just this header can test such
// pointers for null but not read through them.
class CDrmSearchResult;
class CHistory;

QUIB_EXPORT int DRMIF_IsEnableSearch(void* handle);
QUIB_EXPORT int DRMIF_IsThereKeywordSearchResult(void* handle);
QUIB_EXPORT int DRMIF_IsThereKeywordSearchResult_Exact(void* handle);
// Use the same dictionary name here as in the DRMIF_GetRecordW call that follows, since the length
// belongs to one dictionary's record.
QUIB_EXPORT int DRMIF_GetRecordLengthW(void* handle, const char* dicName);
QUIB_EXPORT int DRMIF_GetRecordLengthW2(void* handle, int language, const char* dicName);
QUIB_EXPORT int DRMIF_GetRecordW(void* handle, WCHAR* buffer, int size, const char* dicName);
// The argument order differs from DRMIF_GetRecordW: language and dictionary name come before the
// buffer here, while there the name comes last.
QUIB_EXPORT int DRMIF_GetRecordW2(void* handle, int language, const char* dicName, WCHAR* buffer,
                                  int size);
QUIB_EXPORT WCHAR* DRMIF_GetExtTagW(void* handle, const WCHAR* tag, const char* dicName);
// The data pointer is untyped, so any pointer compiles. Blocks that the notes above describe as
// calloc copies go to free, not here.
QUIB_EXPORT void DRMIF_FreeData(void* handle, void* data, const char* dicName);
// No capacity is passed for the output, so the caller must provide a buffer with room for the
// whole title and its terminator.
QUIB_EXPORT int DRMIF_GetDicTitle(void* handle, int language, int index, WCHAR* out);
QUIB_EXPORT int DRMIF_GetCopyright(void* handle, WCHAR* out);
QUIB_EXPORT int DRMIF_GetDicCount(void* handle, int language);
// The name buffer has no length argument either; DRMIF_GetDicType is the call that takes a
// capacity for each of its two text buffers.
QUIB_EXPORT int DRMIF_GetDic(void* handle, int language, int index, char* name, DWORD* use);
// Test for a negative result, not for zero: failure is -1 here, whereas most neighbouring calls
// fail with 0.
QUIB_EXPORT int DRMIF_GetCurrentIndex(void* handle);
QUIB_EXPORT const char* DRMIF_GetCurrentDic(void* handle);
QUIB_EXPORT int DRMIF_GetCurrentDicType(void* handle);
QUIB_EXPORT int DRMIF_IsCurrentDicModeEnglish(void* handle);
QUIB_EXPORT int DRMIF_IsThereResultInThisDic(void* handle, const char* dicName);
QUIB_EXPORT int DRMIF_GetDicType(void* handle, int language, int index, char* name, int nameLength,
                                 char* title, int titleLength);
QUIB_EXPORT int DRMIF_MoveDic(void* handle, int language, const char* dicName, int position);
QUIB_EXPORT int DRMIF_ChangeCurrentSearchResult(void* handle, int language, const char* dicName);
QUIB_EXPORT int DRMIF_GetUIRequest(void* handle);
QUIB_EXPORT int DRMIF_SetCurrentInfo(void* handle, const char* dicName);
// Ownership depends on the argument: only the result for 1 is documented as a copy to free, so the
// host must remember which value it passed.
QUIB_EXPORT WCHAR* DRMIF_GetSearchKeyword(void* handle, int which);
QUIB_EXPORT int DRMIF_GetResourceW(void* handle, int id, DWORD* a, DWORD* b, const char* dicName);
QUIB_EXPORT void CManager_DRMHISTORY_Clear(void* session);
// Takes the search result itself, where DRMHISTORY_AddHistory takes a handle. A failed addition
// gives -1, which a plain truth test would read as success.
QUIB_EXPORT int CManager_DRMHISTORY_AddHistory(void* session, const CDrmSearchResult* result);
QUIB_EXPORT CHistory* CManager_DRMHISTORY_MoveNext(void* session);
QUIB_EXPORT CHistory* CManager_DRMHISTORY_MovePrev(void* session);
QUIB_EXPORT CHistory* CManager_DRMHISTORY_MoveOrg(void* session);
QUIB_EXPORT CHistory* CManager_DRMHISTORY_GetCurrentHistory(void* session);
QUIB_EXPORT int CManager_DRMHISTORY_GetNextHistoryCount(void* session);
QUIB_EXPORT int CManager_DRMHISTORY_GetPrevHistoryCount(void* session);
QUIB_EXPORT CHistory* CManager_DRMHISTORY_GetOrgHistory(void* session);
QUIB_EXPORT int CManager_DRMHISTORY_CheckStartHistoryIsOrgHistory(void* session);
QUIB_EXPORT void DRMHISTORY_Clear(void* session);
QUIB_EXPORT int DRMHISTORY_AddHistory(void* session, void* handle);
QUIB_EXPORT CHistory* DRMHISTORY_MoveNext(void* session);
QUIB_EXPORT CHistory* DRMHISTORY_MovePrev(void* session);
QUIB_EXPORT CHistory* DRMHISTORY_MoveOrg(void* session);
QUIB_EXPORT CHistory* DRMHISTORY_GetCurrentHistory(void* session);
QUIB_EXPORT int DRMHISTORY_AddHistory_History(void* session, void* handle);
QUIB_EXPORT WCHAR* DRMHISTORY_GetCurrentKeyword(void* session, void* handle, int which);
QUIB_EXPORT int DRMHISTORY_GetNextHistoryCount(void* session);
QUIB_EXPORT int DRMHISTORY_GetPrevHistoryCount(void* session);
QUIB_EXPORT CHistory* DRMHISTORY_GetOrgHistory(void* session);
QUIB_EXPORT WCHAR* DRMHISTORY_GetOrgKeyword(void* session, void* handle, int which);
QUIB_EXPORT int DRMHISTORY_CheckStartHistoryIsOrgHistory(void* session);
QUIB_EXPORT int DRMHISTORY_GetRecordLengthW(void* session, void* handle, const char* dicName);
QUIB_EXPORT int DRMHISTORY_GetRecordW(void* session, void* handle, WCHAR* buffer, int size,
                                      const char* dicName);
QUIB_EXPORT const char* DRMHISTORY_GetDic(void* session, void* handle);
QUIB_EXPORT const char* DRMHISTORY_GetCurrentDic(void* session, void* handle);
QUIB_EXPORT int DRMHISTORY_IsCurrentDicModeEnglish(void* session, void* handle);
QUIB_EXPORT int DRMHISTORY_IsThereResultInThisDic(void* session, void* handle, const char* dicName);
QUIB_EXPORT int DRMHISTORY_GetDicTitle(void* session, void* handle, int language, int index,
                                       WCHAR* out);
QUIB_EXPORT int DRMHISTORY_GetCopyright(void* session, void* handle, WCHAR* out);
QUIB_EXPORT int EXPLAIN_GetDataNum(void* handle);
// One entry can hand over two blocks with different release rules, so the host must release text
// and attributes separately, each by its own route.
QUIB_EXPORT int EXPLAIN_GetEachData(void* handle, int index, int* length, WCHAR** text,
                                    WORD** attributes, DWORD* kind);
QUIB_EXPORT const WCHAR* EXPLAIN_GetExplainToolTip(void* handle);
QUIB_EXPORT int GetYoureiTotalNum(void* handle);
QUIB_EXPORT int GetYoureiID(void* handle, int index);
QUIB_EXPORT int GetYoureiSubID(void* handle, int index);
QUIB_EXPORT int GetYoureiLineNum(void* handle, int index);
// The first index picks the example and the second a line in it. Line counts belong to one
// example, so ask GetYoureiLineNum again for each index.
QUIB_EXPORT const WCHAR* GetYoureiLine(void* handle, int index, int line);
QUIB_EXPORT const WCHAR* GetYoureiTitle(void* handle, int index);
QUIB_EXPORT void CManager_Unix_CloseDic(void* session);
QUIB_EXPORT void UNIX_CloseDic(void* session);

#endif  // QUIB_CE_SOTO_IF_DRM_H
