/*
 * Builds, keeps and retires the dictionary sets behind the engine's commands and routes requests
 * to them. The properties hold the stored names, flags and modes; NewSet turns them into a set
 * object, which then sits in one of two tables by set index, an empty slot meaning the set is
 * absent. BeginCommand and EndCommand bracket a command, taking the user dictionaries back and
 * parking them again, while nested holds and open utility handles change what is parked. Names,
 * folders and the share setting must be stored before a set is built, because the building steps
 * read them back from the properties.
 */
#include "dic/dic_manager.h"

#include <new>
#include <string>

#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_file_user.h"
#include "dic/dic_old.h"
#include "dic/dic_set.h"
#include "dic/dic_set_fwd_match.h"

namespace {

// Automatic kinds of the part-of-speech data run from 1 to 7; kind k
// selects the automatic-registration mode of kind k - 1.
constexpr int kAutoKindFirst = 1;
constexpr int kAutoKindLast = 7;

}  // namespace

// Both tables are value-initialised to null. The destructor deletes every slot and GetSet hands
// slots out as they are, so an absent set has to be null from the start.
CDicManager::CDicManager(NSIO_MNG* mng, NSIO_FLAG flag)
    : m_dwAppendWordError(0),
      m_apDicSet(),
      m_apFwdMatch(),
      m_pReadFile(nullptr),
      m_pWriteFile(nullptr),
      m_pReadList(nullptr),
      m_pWriteList(nullptr),
      m_dwReadSetHandle(kDicNoSetHandle),
      m_dwWriteSetHandle(kDicNoSetHandle),
      m_pDicOld(nullptr),
      m_dwMergeState(0),
      m_abyConvKey(),
      m_szPrefix(),
      m_pMng(mng),
      m_Flag(flag) {}

CDicManager::~CDicManager() {
  delete m_pReadFile;
  delete m_pWriteFile;
  delete m_pWriteList;
  delete m_pReadList;
  delete m_pDicOld;
  for (CDicSet*& set : m_apDicSet) {
    delete set;
    set = nullptr;
  }
  for (CDicSetFwdMatch*& set : m_apFwdMatch) {
    delete set;
    set = nullptr;
  }
}

// The special-process mode is a static of CDicFileUser, so it applies to the user dictionaries of
// all sets at once.
int CDicManager::Init(const WCHAR* name1, const WCHAR* name2, const unsigned char* folder) {
  m_Property.Init(name1, name2, folder);
  CDicFileUser::g_bLIProcessMode = dIsLIProcess();
  return 1;
}

// --- Sets ----------------------------------------------------------------------

CDicSet* CDicManager::GetSet(DWORD index) const {
  // DWORD is unsigned, so one comparison covers the whole range: kDicActiveSet (0xFFFFFFFF) also
  // ends up as null. The last error is left alone here; callers that need one set it themselves.
  return index < static_cast<DWORD>(kDicSetCount) ? m_apDicSet[index] : nullptr;
}

// Sets the last error itself, so callers only have to return 0 on null.
CDicSet* CDicManager::ActiveSet() const {
  CDicSet* set = GetSet(m_Property.GetActiveDic());
  if (set == nullptr) dSetLastError(DICERR_NO_DICSET);
  return set;
}

int CDicManager::IsDicSetExist(DWORD index) const { return GetSet(index) != nullptr ? 1 : 0; }

// The caller owns the result and has two outcomes to tell apart. Null means failure, with nothing
// left to delete. A non-null set with `placed` 0 is a complete object without other dictionaries,
// which the caller must delete if it does not keep it.
CDicSet* CDicManager::NewSet(DWORD index, bool fwdMatch, int& placed) {
  placed = 0;
  CDicSet* set = fwdMatch ? new (std::nothrow) CDicSetFwdMatch(m_pMng, m_Flag, kDicVersionStandard)
                          : new (std::nothrow) CDicSet(m_pMng, m_Flag, kDicVersionStandard);
  if (set == nullptr) {
    dSetLastError(DICERR_NO_MEMORY);
    return nullptr;
  }
  const unsigned char* user =
      fwdMatch ? m_Property.GetFwdUserDicName(index) : m_Property.GetUserDicName(index);
  if (!set->SetUserDic(user, m_Property.GetUserFolder())) {
    delete set;
    return nullptr;
  }
  // The twenty paths and flags are gathered by position, so entry j of both arrays describes the
  // same dictionary when SetSystemDic takes them.
  const unsigned char* paths[kDicSetFileCount];
  int flags[kDicSetFileCount];
  for (int j = 0; j < kDicSetFileCount; ++j) {
    paths[j] =
        fwdMatch ? m_Property.GetFwdSystemDicName(index, j) : m_Property.GetSystemDicName(index, j);
    flags[j] = fwdMatch ? m_Property.GetFwdDicFlag(index, j) : m_Property.GetDicFlag(index, j);
  }
  placed =
      set->SetSystemDic(paths, flags, m_Property.GetSystemFolder(), m_Property.GetUserFolder());
  return set;
}

// Reads the share setting at the time of the call, so it has to run again whenever that setting
// changes, as SetShareDic does. Callers in the set-building code ignore the answer: a temporary
// store that fails to start does not stop the set from being used.
int CDicManager::InitTmpAuto(CDicSet* set, DWORD index) {
  // One shared name per set index: the base and the index's digit.
  const std::string base = kShareBaseReg + std::to_string(index);
  unsigned char name[kShareNameSize];
  m_Property.MakeShareName(name, base.c_str());
  return set->InitTmpAuto(m_Property.GetShareDic(), index, name);
}

int CDicManager::HandModeDepend(CDicSet* set) {
  // An empty first path means that no mode-dependent dictionaries are stored; the other nine or
  // more entries are not looked at, so a list must start at position 0.
  if (m_Property.GetModeDependName(0)[0] == 0) return 1;
  const unsigned char* paths[kDicSetFileCount];
  WORD masks[kDicSetFileCount];
  for (int j = 0; j < kDicSetFileCount; ++j) {
    paths[j] = m_Property.GetModeDependName(j);
    masks[j] = m_Property.GetModeDependMask(j);
  }
  return set->SetModeDependDic(paths, masks, m_Property.GetSystemFolder(),
                               m_Property.GetUserFolder());
}

// A set handle is its kind plus the index, so set 3 is held by 0x20000003 for reading or
// 0x10000003 for writing. The unset value 0xFFFFFFFF matches no index from 0 to 9.
bool CDicManager::HeldByHandle(DWORD index) const {
  return m_dwReadSetHandle == DICHANDLE_READ_SET + index ||
         m_dwWriteSetHandle == DICHANDLE_WRITE_SET + index;
}

// Settles the batching of the ordinary sets first and then takes the parked user dictionaries
// back, so ResumeUserDic runs with the batching already in place. Forward-match sets are resumed
// but take no part in batching.
void CDicManager::BeginCommand() {
  // The changes of a held run (the learning after a commit, a dozen record
  // stores or so) are one change of the user dictionary's journal, made
  // durable at the let-go; a set a utility handle holds stays open past
  // the run, and its changes end one by one. Set again only when the hold
  // or the handles changed: a set made during a hold ends its changes one
  // by one until the next.
  const bool hold = m_nUserDicHolds > 0;
  // Example: during a hold, set 2 is opened for reading, so the read handle goes from unset to
  // 0x20000002. That differs from the remembered value, and the loop runs again: set 2 now gets
  // false while the other built sets, if no write handle holds them, get true.
  if (hold != m_bBatchedForHold || m_dwReadSetHandle != m_dwBatchedReadHandle ||
      m_dwWriteSetHandle != m_dwBatchedWriteHandle) {
    m_bBatchedForHold = hold;
    m_dwBatchedReadHandle = m_dwReadSetHandle;
    m_dwBatchedWriteHandle = m_dwWriteSetHandle;
    for (DWORD index = 0; index < static_cast<DWORD>(kDicSetCount); ++index) {
      if (m_apDicSet[index] != nullptr) {
        m_apDicSet[index]->BatchUserChanges(hold && !HeldByHandle(index));
      }
    }
  }
  for (DWORD index = 0; index < static_cast<DWORD>(kDicSetCount); ++index) {
    // A user dictionary that cannot be opened again now (another writer
    // holds it) stays closed; the command's own open reports it.
    if (m_apDicSet[index] != nullptr) m_apDicSet[index]->ResumeUserDic();
    if (m_apFwdMatch[index] != nullptr) m_apFwdMatch[index]->ResumeUserDic();
  }
}

// Sets held by a utility handle are passed over, since their holder still relies on them being
// open. Forward-match sets need no such test because utility handles only name ordinary sets. With
// a hold in force the sets are told to keep what they have open.
void CDicManager::EndCommand() {
  const bool keepReaders = m_nUserDicHolds > 0;
  for (DWORD index = 0; index < static_cast<DWORD>(kDicSetCount); ++index) {
    if (m_apDicSet[index] != nullptr && !HeldByHandle(index)) {
      m_apDicSet[index]->SuspendUserDic(keepReaders);
    }
    if (m_apFwdMatch[index] != nullptr) m_apFwdMatch[index]->SuspendUserDic(keepReaders);
  }
}

// Only counts. The batching follows at the next BeginCommand, which sees that the count is above
// zero.
int CDicManager::HoldUserDics() {
  ++m_nUserDicHolds;
  return 1;
}

int CDicManager::LetGoUserDics() {
  // Holds nest: after two holds the first let-go leaves 1 and parks nothing, the second reaches 0
  // and parks. The test keeps a surplus let-go from driving the count below zero, which would
  // swallow a later hold.
  if (m_nUserDicHolds > 0) --m_nUserDicHolds;
  // The count has to be 0 before EndCommand is called, because EndCommand reads it to decide
  // whether dictionaries may stay open.
  if (m_nUserDicHolds == 0) {
    // The park ends the run's change of every user dictionary.
    EndCommand();
    // Batching goes off only after the parking above, so the run's changes still end together.
    // Sets held by a handle were not parked but are switched off here as well.
    for (CDicSet* set : m_apDicSet) {
      if (set != nullptr) set->BatchUserChanges(false);
    }
    // Keeps the memory in step with the sets. If it stayed true and a new hold began before the
    // next BeginCommand, that call would see no difference and leave batching off for the whole
    // new run.
    m_bBatchedForHold = false;
  }
  return 1;
}

// A stale handle would still match in HeldByHandle, and EndCommand would then never park the user
// dictionary of the set built at the same index.
void CDicManager::ReleaseSetHandles(DWORD index) {
  if (m_dwReadSetHandle == DICHANDLE_READ_SET + index) m_dwReadSetHandle = kDicNoSetHandle;
  if (m_dwWriteSetHandle == DICHANDLE_WRITE_SET + index) m_dwWriteSetHandle = kDicNoSetHandle;
}

int CDicManager::GetDicName(tagDICFILESET* names) { return m_Property.GetDicName(names); }

// Replaces a set in a fixed order: retire the old object, store the names, build from the stored
// names, then add the temporary store and the mode-dependent dictionaries. The old set is gone
// before the names are stored, so a 0 from any step after the argument check leaves the slot
// empty.
int CDicManager::SetDicName(const tagDICFILESET* names) {
  if (names == nullptr || names->dwDicSetNo >= static_cast<DWORD>(kDicSetCount))
    return FailWith(DICERR_NO_DICSET);
  const DWORD index = names->dwDicSetNo;
  if (m_apDicSet[index] != nullptr) {
    // Has to come before the delete, since it works on the old set object.
    m_apDicSet[index]->RcvTmpAuto();
    delete m_apDicSet[index];
    m_apDicSet[index] = nullptr;
    ReleaseSetHandles(index);
  }
  if (!m_Property.SetDicName(names)) return 0;
  int placed = 0;
  CDicSet* set = NewSet(index, false, placed);
  if (set == nullptr) return 0;
  if (!placed) {
    // The names stay stored; the set stays absent until they name a
    // dictionary that can be placed.
    delete set;
    return 1;
  }
  InitTmpAuto(set, index);
  m_apDicSet[index] = set;
  // The set is already in the table at this point, so a failure must clear the slot as well as
  // delete the object; otherwise the slot would point to freed memory.
  if (!HandModeDepend(set)) {
    delete set;
    m_apDicSet[index] = nullptr;
    return 0;
  }
  return 1;
}

// A set that cannot be built is skipped and its slot stays null, so the answer 1 does not say how
// many sets exist; IsDicSetExist tells that for each index.
int CDicManager::CheckSharedDic() {
  for (DWORD index = 0; index < static_cast<DWORD>(kDicSetCount); ++index) {
    if (m_apDicSet[index] != nullptr) ReleaseSetHandles(index);
    delete m_apDicSet[index];
    m_apDicSet[index] = nullptr;
    int placed = 0;
    CDicSet* set = NewSet(index, false, placed);
    if (set == nullptr) continue;
    // The order of the test matters: mode-dependent dictionaries are handed only to a set that has
    // placed at least one dictionary of its own.
    if (!placed || !HandModeDepend(set)) {
      delete set;
      continue;
    }
    InitTmpAuto(set, index);
    m_apDicSet[index] = set;
  }
  return 1;
}

int CDicManager::GetDicTitle(tagDICTITLESET* titles) {
  if (titles == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  CDicSet* set = GetSet(titles->dwDicSetNo);
  if (set == nullptr) return FailWith(DICERR_NO_DICSET);
  return set->GetDicTitle(titles);
}

// --- Properties --------------------------------------------------------------

DWORD CDicManager::GetDefaultDic() const { return m_Property.GetDefaultDic(); }

int CDicManager::SetDefaultDic(DWORD index, DWORD* old) {
  return m_Property.SetDefaultDic(index, old);
}

void CDicManager::SetDicSetTitle(DWORD index, const WCHAR* title) {
  m_Property.SetDicSetTitle(index, title);
}

int CDicManager::SetActiveDic(DWORD index, DWORD* old) {
  return m_Property.SetActiveDic(index, old);
}

int CDicManager::SetAutoAppendMode(DWORD index, DWORD kind, DWORD mode, DWORD* old) {
  return m_Property.SetAutoAppendMode(index, kind, mode, old);
}

DWORD CDicManager::GetAutoAppendMode(DWORD index, DWORD kind) const {
  return m_Property.GetAutoAppendMode(index, kind);
}

int CDicManager::SetAiGakuMode(DWORD index, DWORD mode, DWORD* old) {
  return m_Property.SetAiGakuMode(index, mode, old);
}

int CDicManager::SetAppendCaps(DWORD index, DWORD value, DWORD* old) {
  return m_Property.SetAppendCaps(index, value, old);
}

int CDicManager::SetTakeInMode(DWORD index, DWORD mode, DWORD* old) {
  return m_Property.SetTakeInMode(index, mode, old);
}

int CDicManager::GetUserName(WCHAR* name1, WCHAR* name2) const {
  return m_Property.GetUserName(name1, name2);
}

int CDicManager::SetUserName(const WCHAR* name1, const WCHAR* name2) {
  return m_Property.SetUserName(name1, name2);
}

// --- Modes ---------------------------------------------------------------------

int CDicManager::GetGakuMode(DWORD index) {
  // Despite being a getter, this may write: for a built set without a user dictionary the stored
  // mode is changed to 0. For a set that is not built, the stored mode is returned unchanged.
  if (index >= static_cast<DWORD>(kDicSetCount)) return 0;
  CDicSet* set = m_apDicSet[index];
  if (set != nullptr && set->IsNoUserDic()) {
    // Nothing can be learned without a user dictionary.
    m_Property.SetGakuMode(index, 0, nullptr);
    return 0;
  }
  return static_cast<int>(m_Property.GetGakuMode(index));
}

int CDicManager::SetGakuMode(DWORD index, DWORD mode, DWORD* old) {
  // An index out of range gives null here and is passed on, leaving the properties to answer for
  // it.
  CDicSet* set = GetSet(index);
  if (set != nullptr && set->IsNoUserDic()) mode = 0;
  return m_Property.SetGakuMode(index, mode, old);
}

int CDicManager::GetAutoAppMode(const unsigned char* analysisForm) {
  CDicSet* set = GetSet(m_Property.GetActiveDic());
  if (set == nullptr || analysisForm == nullptr) return 0;
  const int kind = set->GetAutoKind(analysisForm);
  // Kind 3, for example, reads the mode stored for kind 2. Kinds 0 and 8 fall outside the range
  // and answer 0, which also keeps the subtraction below from wrapping round as a DWORD.
  if (kind < kAutoKindFirst || kind > kAutoKindLast) return 0;
  return static_cast<int>(m_Property.GetAutoAppendMode(m_Property.GetActiveDic(),
                                                       static_cast<DWORD>(kind - kAutoKindFirst)));
}

int CDicManager::SetShareDic(int share, int* old) {
  // Must be stored first, since InitTmpAuto reads the setting back. Sets not built now pick it up
  // when they are built.
  if (!m_Property.SetShareDic(share, old)) return 0;
  for (DWORD index = 0; index < static_cast<DWORD>(kDicSetCount); ++index)
    if (m_apDicSet[index] != nullptr) InitTmpAuto(m_apDicSet[index], index);
  return 1;
}

void CDicManager::DisableSharedMemory() {
  m_Property.DisableSharedMemory();
  for (CDicSet* set : m_apDicSet)
    if (set != nullptr) set->DisableSharedMemory();
}

int CDicManager::SetOnMemoryDic(int value, int* old) {
  m_Property.SetOnMemoryDic(value, old);
  return 1;
}

int CDicManager::ImeSetKanjiOn() { return 0; }

int CDicManager::DelayOnMemoryDic() { return 0; }

int CDicManager::SetSystemTangoAccess(int access) {
  // The global holds the opposite sense, so the value is turned round here and again in the
  // getter. Whatever non-zero value was given, the getter answers 1.
  g_bSysTangoInaccessible = access ? 0 : 1;
  return 1;
}

int CDicManager::GetSystemTangoAccess() const { return g_bSysTangoInaccessible ? 0 : 1; }

int CDicManager::SetEaseYomiLimitation(int eased) {
  // Stored as given, so the getter returns the caller's own value and not just 0 or 1.
  g_bEaseYomiLimitation = eased;
  return 1;
}

int CDicManager::GetEaseYomiLimitation() const { return g_bEaseYomiLimitation; }

int CDicManager::IsDicChanged(DWORD index) {
  // The active-set marker has to be replaced before GetSet, whose range check would turn it into
  // null.
  CDicSet* set = GetSet(index == kDicActiveSet ? m_Property.GetActiveDic() : index);
  if (set == nullptr) return 0;
  // The set answers whether everything is as it was.
  return set->IsDicChanged() ? 0 : 1;
}

// --- The active set --------------------------------------------------------------

int CDicManager::Open(DWORD mode) {
  CDicSet* set = ActiveSet();
  if (set == nullptr) return 0;
  // The mode is left with the set first, as the open call itself is not given it.
  set->SetDicOpenMode(mode);
  return set->Open(0);
}

int CDicManager::Close() {
  CDicSet* set = ActiveSet();
  if (set == nullptr) return 0;
  if (set->Close()) return 1;
  // What the set could not save must not be learned on top of.
  const DicError error = DicLastError();
  m_Property.SetGakuMode(m_Property.GetActiveDic(), 0, nullptr);
  dSetLastError(error);
  return 0;
}

// Unlike Close, a failure here leaves the learning mode as it is.
int CDicManager::CloseLite() {
  CDicSet* set = ActiveSet();
  return set != nullptr ? set->CloseLite() : 0;
}

int CDicManager::CheckDic() {
  CDicSet* set = ActiveSet();
  return set != nullptr ? set->CheckDic() : 0;
}

// --- Forward-match sets -------------------------------------------------------------

int CDicManager::GetFwdMatchDic(tagDICFILESET* names) { return m_Property.GetFwdMatchDic(names); }

// Follows the pattern of SetDicName, but without handles to release, a temporary store or
// mode-dependent dictionaries. The old set is deleted first, so a refusal of the names leaves the
// slot empty.
int CDicManager::SetFwdMatchDic(const tagDICFILESET* names) {
  if (names == nullptr || names->dwDicSetNo >= static_cast<DWORD>(kDicSetCount))
    return FailWith(DICERR_NO_DICSET);
  const DWORD index = names->dwDicSetNo;
  delete m_apFwdMatch[index];
  m_apFwdMatch[index] = nullptr;
  if (!m_Property.SetFwdMatchDic(names)) return 0;
  // Set 1 keeps its names but never has forward-match dictionaries.
  if (index == kDicNoFwdMatchSet) return 1;
  int placed = 0;
  CDicSet* set = NewSet(index, true, placed);
  if (set == nullptr) return 0;
  if (!placed) {
    delete set;
    return 1;
  }
  // The cast holds because NewSet was called with fwdMatch true and so created a CDicSetFwdMatch.
  m_apFwdMatch[index] = static_cast<CDicSetFwdMatch*>(set);
  return 1;
}

int CDicManager::CheckFwdMatchDic(DWORD index) {
  // Set 1 is absent by rule, so its absence counts as success; for other indexes an empty slot is
  // an error.
  if (index == kDicNoFwdMatchSet) return 1;
  CDicSetFwdMatch* set = index < static_cast<DWORD>(kDicSetCount) ? m_apFwdMatch[index] : nullptr;
  if (set == nullptr) return FailWith(DICERR_NO_DICSET);
  return set->CheckDic();
}

// The results of the single closes are dropped, so 1 does not tell whether each of them succeeded.
int CDicManager::CloseFwdMatchDic() {
  for (CDicSetFwdMatch* set : m_apFwdMatch)
    if (set != nullptr) set->Close();
  return 1;
}

// --- Mode-dependent dictionaries ----------------------------------------------------

int CDicManager::GetModeDependDic(unsigned char** paths, WORD* modes) {
  return m_Property.GetModeDependDic(paths, modes);
}

// Stores the new list and then works through the built sets in index order. It stops at the first
// set that fails: the sets before it already have the new dictionaries, those after it keep their
// earlier ones, and the list stays stored.
int CDicManager::SetModeDependDic(const unsigned char* const* paths, const WORD* modes) {
  if (!m_Property.SetModeDependDic(paths, modes)) return 0;
  for (DWORD index = 0; index < static_cast<DWORD>(kDicSetCount); ++index) {
    CDicSet* set = m_apDicSet[index];
    if (set == nullptr) continue;
    // The set's dictionaries are placed afresh first, so that the
    // mode-dependent dictionaries of an earlier call do not stay in front
    // of the new ones.
    const unsigned char* names[kDicSetFileCount];
    int flags[kDicSetFileCount];
    for (int j = 0; j < kDicSetFileCount; ++j) {
      names[j] = m_Property.GetSystemDicName(index, j);
      flags[j] = m_Property.GetDicFlag(index, j);
    }
    // The set is closed before its dictionaries are replaced, so it is not left open afterwards.
    set->Close();
    // Here a set that can place none of its dictionaries is a failure, while SetDicName answers 1
    // in that case. With an empty first path HandModeDepend adds nothing and answers 1, so passing
    // an empty list is the way to remove mode-dependent dictionaries.
    if (!set->SetSystemDic(names, flags, m_Property.GetSystemFolder(),
                           m_Property.GetUserFolder()) ||
        !HandModeDepend(set))
      return 0;
  }
  return 1;
}
