/*
 * Keeps two ordered lists of dictionaries, one per keyword language, and gives each dictionary
 * added by name a front set up with the current settings. The settings are stored here as well as
 * in the fronts, so a dictionary added later starts with the same values as those already listed.
 * Init empties both lists, so it has to run before dictionaries are added. MoveDic can leave an
 * empty entry in a list, which is why the code that walks or indexes the lists tests an entry
 * before using it.
 */
#include "reference/drm_mng.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// A null or overlong name becomes empty text, which OrNull later hands to the fronts as null.
std::string ModuleName(const char* name) {
  return name && std::strlen(name) < DRM_NAME_SIZE ? std::string(name) : std::string();
}

const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

CDrmMng::CDrmMng(const char* userFolder, NSIO_MNG* mng, NSIO_FLAG flag)
    : m_UserFolder(userFolder ? userFolder : ""), m_pMng(mng), m_Flag(flag) {}

CDrmMng::~CDrmMng() { ClearAllDic(); }

int CDrmMng::Init(const char* richModule, const char* recordModule, WORD enabledType,
                  int sharedMem) {
  // The existing fronts were set up with the former modules, so they go first. The search-target
  // and English status bits are not reset and still reach dictionaries added afterwards.
  ClearAllDic();
  m_RichModule = ModuleName(richModule);
  m_RecordModule = ModuleName(recordModule);
  m_wEnabledType = enabledType;
  m_nSharedMem = sharedMem;
  return 1;
}

int CDrmMng::AddDic(int list, const char* name, const char* title, DWORD use) {
  if (!name || std::strlen(name) >= DRM_NAME_SIZE) return 0;
  List& entries = getVecDic(list);
  for (const auto& entry : entries) {
    if (entry && strcasecmp(entry->GetDicName(), name) == 0) return 1;
  }
  std::unique_ptr<CDrmDicInfo> entry(new (std::nothrow) CDrmDicInfo());
  std::unique_ptr<CDrmEngine> front(new (std::nothrow) CDrmEngine(m_pMng, m_Flag));
  if (!entry || !front) return 1;
  // The front receives all its settings before it enters the list, because the setters below reach
  // only fronts already listed.
  front->Init(OrNull(m_RichModule), OrNull(m_RecordModule), m_wEnabledType, m_nSharedMem);
  front->SetDicType(name, title);
  front->SetDicType(list == 1 ? 1 : 0);
  front->SetSearchTargetAdd(m_dwSearchTarget);
  front->SetEnglishDicStatus(m_dwEnglishStatus);
  front->SetUseFlag(static_cast<int>(use));
  entry->SetDicName(name);
  entry->SetDrmEngine(std::move(front));
  try {
    entries.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
  }
  return 1;
}

int CDrmMng::MoveDic(int list, const char* name, int position) {
  List& entries = getVecDic(list);
  // The range is tested against the length before removal, so a position one past the end is
  // refused.
  if (position < 0 || static_cast<size_t>(position) >= entries.size()) return 0;
  std::unique_ptr<CDrmDicInfo> moved;
  for (auto it = entries.begin(); name && it != entries.end(); ++it) {
    if (*it && strcasecmp((*it)->GetDicName(), name) == 0) {
      moved = std::move(*it);
      entries.erase(it);
      break;
    }
  }
  // Taking the entry out shortens the list by one, so the last position may now be its end. Moving
  // A to position 2 in A, B, C leaves B, C, and inserting at 2 gives B, C, A. If no name matched,
  // moved is null and the list grows by an empty entry.
  const size_t at = static_cast<size_t>(position) < entries.size() ? static_cast<size_t>(position)
                                                                   : entries.size();
  entries.insert(entries.begin() + static_cast<long>(at), std::move(moved));
  return 1;
}

int CDrmMng::GetDic(int list, int index, char* name, DWORD* use) {
  List& entries = getVecDic(list);
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return 0;
  const CDrmDicInfo* entry = entries[static_cast<size_t>(index)].get();
  if (!entry) return 0;
  if (name) std::snprintf(name, DRM_NAME_SIZE, "%s", entry->GetDicName());
  // The caller's value stays untouched when the entry has no front.
  if (use && entry->GetDrmEngine()) *use = static_cast<DWORD>(entry->GetDrmEngine()->GetUseFlag());
  return 1;
}

int CDrmMng::GetDicCount(int list) { return static_cast<int>(getVecDic(list).size()); }

CDrmEngine* CDrmMng::GetDrmEngine(int list, const char* name) {
  if (!name) return nullptr;
  for (const auto& entry : getVecDic(list)) {
    if (entry && strcasecmp(entry->GetDicName(), name) == 0) return entry->GetDrmEngine();
  }
  return nullptr;
}

CDrmEngine* CDrmMng::GetDrmEngine(int list, int index) {
  List& entries = getVecDic(list);
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return nullptr;
  const CDrmDicInfo* entry = entries[static_cast<size_t>(index)].get();
  return entry ? entry->GetDrmEngine() : nullptr;
}

void CDrmMng::ClearAllDic() {
  ClearDic(1);
  ClearDic(0);
}

void CDrmMng::ClearDic(int list) { getVecDic(list).clear(); }

template <typename Fn>
void CDrmMng::ForEachEngine(Fn fn) {
  for (List* entries : {&m_Japanese, &m_English}) {
    for (const auto& entry : *entries) {
      if (entry && entry->GetDrmEngine()) fn(entry->GetDrmEngine());
    }
  }
}

void CDrmMng::SetSearchTargetAdd(DWORD bits) {
  m_dwSearchTarget = bits;
  ForEachEngine([bits](CDrmEngine* front) { front->SetSearchTargetAdd(bits); });
}

void CDrmMng::SetEnglishDicStatus(DWORD bits) {
  m_dwEnglishStatus = bits;
  ForEachEngine([bits](CDrmEngine* front) { front->SetEnglishDicStatus(bits); });
}

void CDrmMng::SetEnabledType(WORD type) {
  m_wEnabledType = type;
  ForEachEngine([type](CDrmEngine* front) { front->SetOption(type); });
}
