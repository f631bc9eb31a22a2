// The dictionaries that the utility commands open by handle: making and
// releasing a handle, opening and closing what it names, and the file test
// of a selector.
#include <cstring>
#include <memory>
#include <new>

#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_file_user.h"
#include "dic/dic_manager.h"
#include "dic/dic_old.h"
#include "dic/dic_set.h"

namespace {

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// LONG is signed, so the lower bound matters: -1 is refused here and then serves OpenDicUseHandle
// and CheckQuibDic as the mark of a selector that names a path or a file list.
bool IsSetIndex(LONG index) { return index >= 0 && index < kDicSetCount; }

}  // namespace

// --- Handle targets ----------------------------------------------------------------

CDicSet* CDicManager::HandleSet(DWORD handle, DWORD kind) const {
  // The masked handle has to equal the kind asked for, so a read handle gives null where a write
  // set is wanted, and callers can try one target after another. The index of the set is in the
  // bits of kDicHandleSetMask.
  if ((handle & kDicHandleMask) != kind) return nullptr;
  return GetSet(handle & kDicHandleSetMask);
}

CDicSet* CDicManager::WriteTargetSet(DWORD handle) const {
  if ((handle & kDicHandleMask) == DICHANDLE_WRITE_LIST) return m_pWriteList;
  return HandleSet(handle, DICHANDLE_WRITE_SET);
}

CDicSet* CDicManager::ReadTargetSet(DWORD handle) const {
  if ((handle & kDicHandleMask) == DICHANDLE_READ_LIST) return m_pReadList;
  return HandleSet(handle, DICHANDLE_READ_SET);
}

CDicFile* CDicManager::WriteTargetFile(DWORD handle) const {
  return (handle & kDicHandleMask) == DICHANDLE_WRITE_FILE ? m_pWriteFile : nullptr;
}

CDicFile* CDicManager::ReadTargetFile(DWORD handle) const {
  return (handle & kDicHandleMask) == DICHANDLE_READ_FILE ? m_pReadFile : nullptr;
}

CDicOld* CDicManager::OldTarget(DWORD handle) const {
  return (handle & kDicHandleMask) == DICHANDLE_OLD ? m_pDicOld : nullptr;
}

// --- Objects behind a handle ----------------------------------------------------

CDicSet* CDicManager::NewListSet(const tagDICFILESET* list, DWORD version, int& placed) {
  placed = 0;
  if (list == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return nullptr;
  }
  // nothrow turns exhausted memory into null, which becomes a last error like the other failures.
  // The new set belongs to this method until it is returned, so the early exit below has to delete
  // it.
  auto* set = new (std::nothrow) CDicSet(m_pMng, m_Flag, version);
  if (set == nullptr) {
    dSetLastError(DICERR_NO_MEMORY);
    return nullptr;
  }
  // A failure of the user dictionary gives up the whole list, while the result of the system
  // dictionaries goes out through placed for the caller to judge.
  if (!set->SetUserDic(U(list->pszUserDic), m_Property.GetUserFolder())) {
    delete set;
    return nullptr;
  }
  const unsigned char* paths[kDicSetFileCount];
  int flags[kDicSetFileCount];
  for (int j = 0; j < kDicSetFileCount; ++j) {
    paths[j] = U(list->apszDic[j]);
    flags[j] = static_cast<int>(list->adwDicFlag[j]);
  }
  placed =
      set->SetSystemDic(paths, flags, m_Property.GetSystemFolder(), m_Property.GetUserFolder());
  return set;
}

CDicFile* CDicManager::NewHandleFile(const unsigned char* path, DWORD version) {
  // The file is tested first because its user flag decides the class to build: 1 gives a
  // CDicFileUser, any other value a CDicFile. The caller owns the result.
  tagDICCHECK check{};
  if (!CheckQuibDic(path, &check, nullptr, nullptr, nullptr)) return nullptr;
  CDicFile* file;
  if (check.dwUserFlag == 1) {
    if (version == kDicVersionPlain) {
      dSetLastError(DICERR_WRONG_VERSION);
      return nullptr;
    }
    file = new (std::nothrow) CDicFileUser(m_pMng, m_Flag, version);
  } else {
    file = new (std::nothrow) CDicFile(m_pMng, m_Flag, version);
  }
  if (file == nullptr) {
    dSetLastError(DICERR_NO_MEMORY);
    return nullptr;
  }
  if (!file->SetFileName(path)) {
    delete file;
    return nullptr;
  }
  return file;
}

// --- Making and releasing handles ------------------------------------------------

int CDicManager::OpenDicUseHandle(tagDICSET* selector, DWORD version, DWORD access) {
  // The target is picked in this order: a set number in range, a read with a version below
  // kDicVersionStandard, a file list when the path is null, and last a single file. Success fills
  // dwHandle. The old, list and file slots hold one object each and must be released before they
  // are used again.
  if (selector == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  const bool read = access == kDicOpenRead;
  const LONG index = selector->lDicSetNo;
  if (IsSetIndex(index)) {
    DWORD& held = read ? m_dwReadSetHandle : m_dwWriteSetHandle;
    // The handle is the base of the kind plus the index, so set 2 opened for writing is
    // DICHANDLE_WRITE_SET + 2. Reading and writing are tracked apart, which lets one set be held
    // once for each.
    const DWORD handle =
        (read ? DICHANDLE_READ_SET : DICHANDLE_WRITE_SET) + static_cast<DWORD>(index);
    if (held == handle) return FailWith(DICERR_ALREADY_OPEN);
    held = handle;
    selector->dwHandle = handle;
    // The set stays open past any run of commands: its changes end one by
    // one from now on (a run's change still running ends here).
    if (m_apDicSet[index] != nullptr) m_apDicSet[index]->BatchUserChanges(false);
    return 1;
  }
  if (index != -1) return FailWith(DICERR_NO_DICSET);

  if (read && version < kDicVersionStandard) {
    if (m_pDicOld != nullptr) return FailWith(DICERR_ALREADY_OPEN);
    auto* old = new (std::nothrow) CDicOld(m_pMng, m_Flag);
    if (old == nullptr) return FailWith(DICERR_NO_MEMORY);
    WCHAR name1[kUserNameUnits + 1] = {};
    WCHAR name2[kUserNameUnits + 1] = {};
    m_Property.GetUserName(name1, name2);
    if (!old->Init(reinterpret_cast<const char*>(m_Property.GetSystemFolder()), name1, name2)) {
      // The error is read before the delete, since the destructor may set its own, and FailWith
      // then puts it back.
      const DicError error = DicLastError();
      delete old;
      return FailWith(error);
    }
    m_pDicOld = old;
    selector->dwHandle = DICHANDLE_OLD;
    return 1;
  }

  if (selector->pszDicPath == nullptr) {
    // list is a reference to the member of the chosen access. It is assigned last, once the file
    // test has passed, so a failed open leaves the slot empty; until then unique_ptr frees the set
    // on each early return.
    CDicSet*& list = read ? m_pReadList : m_pWriteList;
    if (list != nullptr) return FailWith(DICERR_ALREADY_OPEN);
    if (version == kDicVersionPlain) return FailWith(DICERR_WRONG_VERSION);
    int placed = 0;
    std::unique_ptr<CDicSet> set(NewListSet(selector->pDicFileSet, version, placed));
    if (!set) return 0;
    DWORD kind = 0;
    int writable = 0;
    if (!set->CheckQuibDic(access, &kind, &writable)) return 0;
    list = set.release();
    selector->dwHandle = read ? DICHANDLE_READ_LIST : DICHANDLE_WRITE_LIST;
    return 1;
  }

  CDicFile*& file = read ? m_pReadFile : m_pWriteFile;
  if (file != nullptr) return FailWith(DICERR_ALREADY_OPEN);
  file = NewHandleFile(U(selector->pszDicPath), version);
  if (file == nullptr) return 0;
  selector->dwHandle = read ? DICHANDLE_READ_FILE : DICHANDLE_WRITE_FILE;
  return 1;
}

int CDicManager::CloseDicUseHandle(tagDICSET* selector) {
  // The kind in the handle decides what is released. Set kinds reset just the held handle, because
  // the numbered sets live on in m_apDicSet; the old, file and list objects were made for their
  // handle and are deleted here.
  if (selector == nullptr) return 0;
  switch (selector->dwHandle & kDicHandleMask) {
    case DICHANDLE_OLD:
      delete m_pDicOld;
      m_pDicOld = nullptr;
      break;
    case DICHANDLE_WRITE_SET:
      m_dwWriteSetHandle = kDicNoSetHandle;
      break;
    case DICHANDLE_READ_SET:
      m_dwReadSetHandle = kDicNoSetHandle;
      break;
    case DICHANDLE_WRITE_FILE:
      delete m_pWriteFile;
      m_pWriteFile = nullptr;
      break;
    case DICHANDLE_WRITE_LIST:
      delete m_pWriteList;
      m_pWriteList = nullptr;
      break;
    case DICHANDLE_READ_FILE:
      delete m_pReadFile;
      m_pReadFile = nullptr;
      break;
    case DICHANDLE_READ_LIST:
      delete m_pReadList;
      m_pReadList = nullptr;
      break;
    default:
      return 0;
  }
  selector->dwHandle = 0;
  return 1;
}

// --- Opening and closing what a handle names --------------------------------------

int CDicManager::Open(tagDICSET* selector, DWORD version, DWORD access, DWORD* count) {
  // Takes the handle, then opens what it names. If the second part fails the handle is released
  // again, so a caller has something to close only after a success.
  if (!OpenDicUseHandle(selector, version, access)) return 0;
  const DWORD handle = selector->dwHandle;
  int ok = 0;
  DWORD blocks = 0;
  CDicSet* set = nullptr;
  CDicFile* file = nullptr;
  switch (handle & kDicHandleMask) {
    case DICHANDLE_READ_SET:
    case DICHANDLE_WRITE_SET:
      set = GetSet(handle & kDicHandleSetMask);
      // OpenDicUseHandle accepts an index in range without asking whether the set exists; a
      // missing one is found here, ok stays 0 and the handle is released below.
      if (set == nullptr) dSetLastError(DICERR_NO_DICSET);
      break;
    case DICHANDLE_READ_LIST:
      set = m_pReadList;
      break;
    case DICHANDLE_WRITE_LIST:
      set = m_pWriteList;
      break;
    case DICHANDLE_READ_FILE:
      file = m_pReadFile;
      break;
    case DICHANDLE_WRITE_FILE:
      file = m_pWriteFile;
      break;
    case DICHANDLE_OLD:
      ok = m_pDicOld->Open(selector, version, &blocks);
      break;
    default:
      dSetLastError(DICERR_NONE);
      break;
  }
  if (set != nullptr) {
    set->SetDicOpenMode(access);
    set->InitTables();
    ok = set->Open(1);
    CDicFile* user = set->GetDic(kDicSlotUser);
    if (ok && user != nullptr) blocks = static_cast<DWORD>(user->GetBlockKosu());
  } else if (file != nullptr) {
    ok = file->SetOpenMode(access) && file->DicOpen(1);
    if (ok) blocks = static_cast<DWORD>(file->GetBlockKosu());
  }
  if (!ok) {
    const DicError error = DicLastError();
    CloseDicUseHandle(selector);
    return FailWith(error);
  }
  if (count != nullptr) *count = blocks;
  return 1;
}

int CDicManager::Close(tagDICSET* selector) {
  // Closes what the handle names, then releases the handle even if closing failed. The result and
  // the last error still tell of the failure, but the selector cannot be used to try again.
  if (selector == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  const DWORD handle = selector->dwHandle;
  int closed;
  switch (handle & kDicHandleMask) {
    case DICHANDLE_OLD:
      closed = m_pDicOld != nullptr ? m_pDicOld->Close() : FailWith(DICERR_NONE);
      break;
    case DICHANDLE_READ_SET:
    case DICHANDLE_WRITE_SET: {
      CDicSet* set = GetSet(handle & kDicHandleSetMask);
      closed = set != nullptr ? set->Close() : FailWith(DICERR_NO_DICSET);
      break;
    }
    case DICHANDLE_READ_LIST:
    case DICHANDLE_WRITE_LIST: {
      CDicSet* set = (handle & kDicHandleMask) == DICHANDLE_READ_LIST ? m_pReadList : m_pWriteList;
      closed = set != nullptr ? set->Close() : FailWith(DICERR_NONE);
      break;
    }
    case DICHANDLE_READ_FILE:
    case DICHANDLE_WRITE_FILE: {
      CDicFile* file =
          (handle & kDicHandleMask) == DICHANDLE_READ_FILE ? m_pReadFile : m_pWriteFile;
      closed = file != nullptr ? file->DicClose() : FailWith(DICERR_NONE);
      break;
    }
    default:
      return FailWith(DICERR_NONE);
  }
  const DicError error = DicLastError();
  CloseDicUseHandle(selector);
  dSetLastError(error);
  return closed;
}

// --- The file test of a selector -----------------------------------------------------

int CDicManager::CheckQuibDic(const tagDICSET* selector, DWORD access, DWORD* kind, int& writable,
                              int* update, int* userFlag, int* notStandard, int* exists,
                              DWORD* typeBits) {
  // Answers for a numbered set, a file list or a single file. update, userFlag, notStandard,
  // exists and typeBits are filled for a single file alone; with a set or a list they keep the
  // caller's values.
  if (selector == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  const LONG index = selector->lDicSetNo;
  if (IsSetIndex(index)) {
    CDicSet* set = GetSet(static_cast<DWORD>(index));
    if (set == nullptr) return FailWith(DICERR_NO_DICSET);
    return set->CheckQuibDic(access, kind, &writable);
  }
  if (index != -1) return FailWith(DICERR_NO_DICSET);

  if (selector->pszDicPath == nullptr) {
    int placed = 0;
    std::unique_ptr<CDicSet> set(NewListSet(selector->pDicFileSet, kDicVersionStandard, placed));
    if (!set) return 0;
    // A list without a dictionary to search is no set, as its open says.
    if (!placed) return FailWith(DICERR_NO_DICSET);
    return set->CheckQuibDic(access, kind, &writable);
  }

  tagDICCHECK check{};
  int fileUpdate = 0, fileNotStandard = 0;
  DWORD fileTypeBits = 0;
  if (!CheckQuibDic(U(selector->pszDicPath), &check, &fileUpdate, &fileNotStandard, &fileTypeBits))
    return 0;
  // A file that is not there is an answer, not an error: the result is 1 with *exists at 0, and
  // writable and the other outputs stay as the caller left them, so they need a value before the
  // call.
  if (exists != nullptr) *exists = static_cast<int>(check.bExist);
  if (!check.bExist) return 1;
  if (check.bQuibDic) {
    // 0 comes out just when the file is read-only and read-write access is asked for; the same
    // file with read access gives 1.
    writable = (check.dwAttributes & FILEINFO_ATTR_READONLY) && access == kDicOpenReadWrite ? 0 : 1;
    if (update != nullptr) *update = fileUpdate;
    if (kind != nullptr) *kind = check.dwKind;
    if (userFlag != nullptr) *userFlag = static_cast<int>(check.dwUserFlag);
    if (notStandard != nullptr) *notStandard = fileNotStandard;
    if (typeBits != nullptr) *typeBits = fileTypeBits;
  } else if (kind != nullptr) {
    *kind = 0;
  }
  return 1;
}
