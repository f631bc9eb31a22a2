/*
 * Keeps search results in numbered slots and derives from them whether another search run is due.
 * SetIndexBuf sizes three parallel arrays, and m_nSlots is the bound the slot accessors check, so
 * setting it to 0 closes them all at once. SetSearchRange looks for gaps among the shown slots and
 * records the outcome in the status. Switching the status to off frees the slots, so the worker
 * must have stopped by then.
 */
#include "reference/drm_if.h"

#include <new>

#include "reference/drm_reg.h"

CDrmIF::~CDrmIF() {
  ClearIndexBuf();
  ClearKeywordSearch();
}

int CDrmIF::Init(const char* richModule, const char* recordModule, WORD enabledType,
                 int sharedMem) {
  const int done = CDrmMng::Init(richModule, recordModule, enabledType, sharedMem);
  ClearIndexBuf();
  ClearKeywordSearch();
  return done;
}

CDrmIF::AddingRun::AddingRun(CDrmIF& drm) : m_drm(drm) {
  // If this allocation fails the pointer stays null and AddDic reads the registry for each call
  // instead. Runs do not nest: the end of an inner one drops the registry for the outer one too.
  m_drm.m_pRunRegistry.reset(new (std::nothrow) CDrmReg(
      m_drm.UserFolder(), m_drm.FileManager(), m_drm.IoFlag(), DRM_LIST_OWN | DRM_LIST_SEARCH_APP));
  m_drm.m_nRunRegistered = -1;
}

CDrmIF::AddingRun::~AddingRun() {
  m_drm.m_pRunRegistry.reset();
  m_drm.m_nRunRegistered = -1;
}

int CDrmIF::AddDic(int list, const char* name, const char* title, DWORD use) {
  if (!name) return 0;
  if (title) return CDrmMng::AddDic(list, name, title, use);
  if (m_pRunRegistry != nullptr) {
    if (m_nRunRegistered < 0) m_nRunRegistered = m_pRunRegistry->ReadDrmDic();
    return AddRegistered(*m_pRunRegistry, m_nRunRegistered, list, name, use);
  }
  CDrmReg reg(UserFolder(), FileManager(), IoFlag(), DRM_LIST_OWN | DRM_LIST_SEARCH_APP);
  const int count = reg.ReadDrmDic();
  return AddRegistered(reg, count, list, name, use);
}

int CDrmIF::AddRegistered(CDrmReg& reg, int count, int list, const char* name, DWORD use) {
  // With nothing registered there is no list to check the name against, so it is passed on without
  // a title.
  if (count <= 0) return CDrmMng::AddDic(list, name, nullptr, use);
  const tagDRMDIC* registered = reg.GetDrmDic(name);
  if (!registered) return 0;
  return CDrmMng::AddDic(list, name, registered->szTitle, use);
}

int CDrmIF::SetIndexBuf(unsigned n) {
  if (m_nStatus != DRM_STATUS_STOPPED && m_nSlots > 0) return 0;
  ClearIndexBuf();
  try {
    m_Results.resize(n);
    m_SearchInfo.assign(n, DRM_INFO_NONE);
    m_JoinCounts.assign(n, DRM_JOIN_UNSET);
  } catch (const std::bad_alloc&) {
    // The former slots were released before the allocation, so a failure ends with no slots; this
    // call frees whichever arrays had already grown.
    ClearIndexBuf();
    return 0;
  }
  // Set last, once all three arrays have their full length.
  m_nSlots = n;
  return 1;
}

unsigned CDrmIF::ClearIndexBuf() {
  const unsigned old = m_nSlots;
  // swap with empty vectors: clear() would keep the capacity.
  std::vector<std::unique_ptr<CDrmSearchResult>>().swap(m_Results);
  std::vector<DWORD>().swap(m_SearchInfo);
  std::vector<WORD>().swap(m_JoinCounts);
  m_nSlots = 0;
  // Forgetting the range makes SetSearchRange scan again when the same bounds come back for new
  // slots.
  m_nRangeStart = DRM_RANGE_UNSET;
  m_nRangeEnd = DRM_RANGE_UNSET;
  return old;
}

void CDrmIF::ClearBufSize() {
  for (auto& result : m_Results) result.reset();
  // The accessors now treat every slot as out of range, and SetIndexBuf no longer refuses,
  // whatever the status.
  m_nSlots = 0;
}

DWORD CDrmIF::GetSearchInfo(unsigned slot) const {
  return slot < m_nSlots ? m_SearchInfo[slot] : DRM_INFO_NONE;
}

int CDrmIF::SetSearchInfo(DWORD info, unsigned slot) {
  if (slot >= m_nSlots) return 0;
  m_SearchInfo[slot] = info;
  return 1;
}

CDrmSearchResult* CDrmIF::GetSearchResult(unsigned slot) const {
  return slot < m_nSlots ? m_Results[slot].get() : nullptr;
}

bool CDrmIF::CopyInto(std::unique_ptr<CDrmSearchResult>& held, const CDrmSearchResult* result) {
  try {
    // The copy is complete before the held result is freed, so `result` may even be the held
    // object itself.
    auto copy = std::make_unique<CDrmSearchResult>(*result);
    held = std::move(copy);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

int CDrmIF::SetSearchResult(unsigned slot, const CDrmSearchResult* result, int overwrite) {
  if (slot >= m_nSlots) return 0;
  std::unique_ptr<CDrmSearchResult>& held = m_Results[slot];
  if (held && !overwrite) return 0;
  if (!result) {
    held.reset();
    return 1;
  }
  return CopyInto(held, result) ? 1 : 0;
}

int CDrmIF::SetSearchRange(unsigned start, unsigned end) {
  if (GetSearchStatus() == DRM_STATUS_OFF) return 0;
  // An unchanged range is answered from the status without a scan.
  if (start == m_nRangeStart && end == m_nRangeEnd) {
    return m_nStatus == DRM_STATUS_NOT_FOUND ? 0 : 1;
  }
  m_nRangeStart = start;
  m_nRangeEnd = end;
  for (unsigned slot = start; slot < end; ++slot) {
    // A slot past the end also reads as null and counts as missing. For the range 2 to 5 with
    // slots 2 and 3 filled and 4 empty, the status becomes 2 and the answer is 1; an empty range
    // falls through to 3 and 0.
    if (!GetSearchResult(slot)) {
      if (m_nStatus != DRM_STATUS_STOPPED) m_nStatus = DRM_STATUS_INCOMPLETE;
      return 1;
    }
  }
  m_nStatus = DRM_STATUS_NOT_FOUND;
  return 0;
}

void CDrmIF::SetSearchStatus(int status) {
  if (status == DRM_STATUS_OFF) ClearIndexBuf();
  m_nStatus = status;
}

int CDrmIF::GetSearchStatus() {
  // Off for want of dictionaries is worked out on each call and not stored, so the stored status
  // shows again once a dictionary is added.
  if (!m_bEnabled || (GetDicCount(1) == 0 && GetDicCount(0) == 0)) return DRM_STATUS_OFF;
  return m_nStatus;
}

void CDrmIF::SetEnabled(int flag) {
  m_bEnabled = flag;
  if (!flag) {
    SetSearchStatus(DRM_STATUS_OFF);
  } else if (m_nStatus == DRM_STATUS_OFF) {
    m_nStatus = DRM_STATUS_REQUESTED;
  }
}

bool CDrmIF::IsSearchThreadRunning() {
  // Read once, because the worker may change it between the comparisons: 4 seen by the first and 3
  // by the second would pass a finished search as running.
  const int status = m_nStatus;
  return status != DRM_STATUS_NOT_FOUND && status != DRM_STATUS_FOUND;
}

int CDrmIF::GetTargetCompCount() const {
  if (m_sQuibStatus == 1) return 1;
  // With default 3 and temporary 2 the answer is 2; clearing the temporary count with -1 brings
  // back 3.
  return m_nTemporaryJoin != -1 ? m_nTemporaryJoin : m_nDefaultJoin;
}

int CDrmIF::SetTargetCompCount(int count, int temporary) {
  if (temporary) {
    m_nTemporaryJoin = count;
  } else {
    if (count != -1) m_nDefaultJoin = count;
    m_nTemporaryJoin = -1;
  }
  return count;
}

int CDrmIF::SetTargetComp(WORD count, unsigned slot) {
  if (slot >= m_nSlots) return 0;
  m_JoinCounts[slot] = count;
  return 1;
}

WORD CDrmIF::GetTargetComp(unsigned slot) const {
  return slot < m_nSlots ? m_JoinCounts[slot] : static_cast<WORD>(DRM_JOIN_UNSET);
}

int CDrmIF::ChangeCurrentSearchResult(int language, const char* dicName) {
  int last = 0;
  for (unsigned slot = 0; slot < m_nSlots; ++slot) {
    const DWORD info = m_SearchInfo[slot];
    // Must come before the language test, since this value has every bit set and would pass as
    // English.
    if (info == DRM_INFO_NONE) continue;
    if (((info & DRM_INFO_ENGLISH) != 0) != (language != 0)) continue;
    if (CDrmSearchResult* result = m_Results[slot].get()) last = result->SetCurrentInfo(dicName);
  }
  return last;
}

int CDrmIF::SetKeywordSearchResult(const CDrmSearchResult* result, int overwrite) {
  // Unlike SetSearchResult, null does not clear here; ClearKeywordSearch does that.
  if (!result) return 0;
  if (m_pKeywordResult && !overwrite) return 0;
  return CopyInto(m_pKeywordResult, result) ? 1 : 0;
}

void CDrmIF::ClearKeywordSearch() {
  m_dwKeywordInfo = DRM_INFO_NONE;
  m_pKeywordResult.reset();
}
