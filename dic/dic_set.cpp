/*
 * Builds and runs one set of dictionaries: it fills the slots, tests and opens the files, parks
 * the user dictionary between commands and sets up the temporary store. Slots 0 to 19 are searched
 * in order and slot 20 is the user dictionary, so a loop over all slots meets the user dictionary
 * last, and the closing loops run downwards to meet it first. The usual order is SetSystemDic and
 * SetUserDic, SetModeDependDic once the system files are in place, a check, the open mode, Open
 * and a close. Slots may be null, so loops test the pointer as well as the use flag.
 */
#include "dic/dic_set.h"

#include <cstring>
#include <new>

#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_file_null.h"
#include "dic/dic_file_user.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_record.h"
#include "dic/dic_resource.h"
#include "dic/dic_set_list.h"
#include "dic/quib_dic_except.h"
#include "dic/tmp_auto_index.h"

// A const array at namespace scope has internal linkage unless an extern declaration comes first.
// The one in dic_set.h gives this array the external linkage that other users of the header need,
// so that include must stay above it.
const unsigned char cszYomiTo[] = {0xE5, 0};

namespace {

// Type bits of the kind test that mark a system dictionary other than a
// main one.
constexpr DWORD kNotMainTypeBits = 0xF0;
// A dictionary title in the common header: 64 bytes.
constexpr size_t kDicTitleBytes = 65;

// A null pointer counts as empty, so the path lists may end with either a null entry or an empty
// string.
bool IsEmpty(const unsigned char* s) { return s == nullptr || s[0] == 0; }

// Converts an 8-bit title into a title buffer of kDicTitleUnits units.
void TitleToWide(WCHAR* out, const unsigned char* title) {
  if (out == nullptr) return;
  // One unit more than the conversion may fill, and all zero, so the text stays terminated even
  // when the title takes every unit.
  WCHAR wide[kDicTitleUnits + 1] = {};
  DWORD n = dMultiByteStrToWideCharStr(wide, kDicTitleUnits, title);
  // Keeps the last unit of the caller's buffer for the terminator: a title that fills
  // kDicTitleUnits units loses its last one.
  if (n > kDicTitleUnits - 1) n = kDicTitleUnits - 1;
  memcpy(out, wide, n * sizeof(WCHAR));
  out[n] = 0;
}

}  // namespace

// A main system index of -1 means not yet known, and Open fills it in. The exception object is
// made without throwing, so it may be null and has to be tested before use. The work word takes
// the standard version whatever version the set is given.
CDicSet::CDicSet(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version)
    : m_apDic(),
      m_anUseFlag(),
      m_awModeMask(),
      m_nMainSystem(-1),
      m_anHit(),
      m_Lineup(),
      m_dwCursor(0),
      m_pList(nullptr),
      m_pExcept(new (std::nothrow) CQuibDicExcept),
      m_pExcArea(nullptr),
      m_pTmpAuto(nullptr),
      m_bLrnOpen(0),
      m_bUserSuspended(0),
      m_dwSuspendedMode(0),
      m_bNoUserDic(0),
      m_wCmntPos(0),
      m_dwCmntFilter(0),
      m_Work(kDicVersionStandard),
      m_dwCatConv(0),
      m_dwVersion(version),
      m_pMng(mng),
      m_Flag(flag) {}

// The set owns the dictionaries, the listing, the temporary store and the exception object. The
// cancel list is not written back here, so Close has to run first when its changes are to be kept.
CDicSet::~CDicSet() {
  for (CDicFile*& dic : m_apDic) {
    delete dic;
    dic = nullptr;
  }
  delete m_pList;
  delete m_pTmpAuto;
  if (m_pExcept != nullptr) {
    // The cancel buffer is freed by the set, not by the exception object. Its pointer is cleared
    // before the object goes, so that nothing reaches the freed memory through it.
    delete[] m_pExcept->GetCancelBuffer();
    m_pExcept->SetCancelBuffer(nullptr);
    delete m_pExcept;
  }
}

// --- Slots ---------------------------------------------------------------------

CDicFile* CDicSet::GetDic(int slot) const {
  return slot >= 0 && slot < kDicSlotCount ? m_apDic[slot] : nullptr;
}

// The user slot has no entry in m_anUseFlag and counts as used even while it is empty. Slots out
// of range count as unused.
int CDicSet::GetUseFlag(int slot) const {
  if (slot == kDicSlotUser) return 1;
  return slot >= 0 && slot < kDicSlotSystem ? m_anUseFlag[slot] : 0;
}

WORD CDicSet::GetModeMask(int slot) const {
  return slot >= 0 && slot < kDicSlotSystem ? m_awModeMask[slot] : 0;
}

CDicRecord& CDicSet::Record(int slot) const { return m_apDic[slot]->GetRecord(); }

// The cast holds because SetUserDic alone fills slot 20 here, with either a user dictionary or its
// placeholder.
CDicFileUser* CDicSet::UserDic() const { return static_cast<CDicFileUser*>(m_apDic[kDicSlotUser]); }

CTmpAutoIndex* CDicSet::GetTmpAutoIndex() const {
  return m_pTmpAuto != nullptr ? m_pTmpAuto->GetIndex() : nullptr;
}

// Key 0x5403 gives 21 after the shift, hence slot 20. The mask drops the chain bit, so 0xD403
// gives the same slot. A slot field of 0 gives -1, and 0x7C00 would be slot 30, which is out of
// range and also answers -1.
int CDicSet::KeySlot(WORD key) {
  int slot = ((key & kKeyMask) >> kKeySlotShift) - 1;
  return slot >= 0 && slot < kDicSlotCount ? slot : -1;
}

CTangoInfoEdit* CDicSet::KeyWord(WORD key) const {
  int slot = KeySlot(key);
  // A key may come from a caller and be older than the records now loaded. The slot must hold a
  // dictionary that has the current reading, and the position must lie within its record.
  if (slot < 0 || m_apDic[slot] == nullptr || !m_anHit[slot]) return nullptr;
  CDicContEdit& cont = Record(slot).GetCont();
  WORD pos = KeyPos(key);
  return pos < cont.GetTangoCount() ? cont.GetTango(pos) : nullptr;
}

int CDicSet::AnyHit() const {
  for (int hit : m_anHit)
    if (hit) return 1;
  return 0;
}

// A mask of 0 admits every mode; otherwise one common bit is enough: mask 6 admits mode 2 but not
// mode 1. The user dictionary is consulted whatever the mode. The slot is not range-checked, so it
// must be 0 to 20.
bool CDicSet::Consulted(int slot, WORD mode) const {
  if (m_apDic[slot] == nullptr) return false;
  if (slot == kDicSlotUser) return true;
  if (!m_anUseFlag[slot]) return false;
  return m_awModeMask[slot] == 0 || (m_awModeMask[slot] & mode) != 0;
}

// --- Set-up ----------------------------------------------------------------------

int CDicSet::SetSystemDic(const unsigned char* const* paths, const int* useFlags,
                          const unsigned char* folder, const unsigned char* folder2) {
  for (int slot = 0; slot < kDicSlotSystem; ++slot) {
    delete m_apDic[slot];
    m_apDic[slot] = nullptr;
    m_anUseFlag[slot] = 0;
    m_awModeMask[slot] = 0;
    m_anHit[slot] = 0;
  }
  // The old index would point into slots that were just replaced; -1 makes the next Open look for
  // the main dictionary again.
  m_nMainSystem = -1;
  int placed = 0;
  // Only slots 0 to 9 are filled from the paths, which leaves 10 to 19 as room for
  // SetModeDependDic to move them up.
  for (int j = 0; paths != nullptr && j < kDicSlotSystemMax && !IsEmpty(paths[j]); ++j) {
    auto* dic = new (std::nothrow) CDicFile(m_pMng, m_Flag, m_dwVersion);
    if (dic == nullptr) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    dic->SetFolderName(folder, folder2);
    dic->SetFileName(paths[j]);
    m_apDic[j] = dic;
    m_anUseFlag[j] = useFlags != nullptr ? useFlags[j] : 0;
    ++placed;
  }
  return placed > 0 ? 1 : 0;
}

int CDicSet::SetUserDic(const unsigned char* path, const unsigned char* folder) {
  // The area belongs to the file object in slot 20, so the pointer is dropped before that object
  // is deleted.
  m_pExcArea = nullptr;
  m_bUserSuspended = 0;
  delete m_apDic[kDicSlotUser];
  m_apDic[kDicSlotUser] = nullptr;
  m_anHit[kDicSlotUser] = 0;
  size_t length = path != nullptr ? strlen(reinterpret_cast<const char*>(path)) : 0;
  CDicFileUser* dic;
  // A null path has length 0 and gets the placeholder, as does one of 261 bytes or more. A path
  // that is too long is therefore not an error.
  if (length > 0 && length <= kUserPathMax) {
    dic = new (std::nothrow) CDicFileUser(m_pMng, m_Flag, m_dwVersion);
    if (dic != nullptr) {
      dic->SetFolderName(nullptr, folder);
      dic->SetFileName(path);
    }
  } else {
    dic = new (std::nothrow) CDicFileNull(m_pMng, m_Flag, m_dwVersion);
    m_bNoUserDic = 1;
  }
  if (dic == nullptr) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  m_apDic[kDicSlotUser] = dic;
  return 1;
}

int CDicSet::SetModeDependDic(const unsigned char* const* paths, const WORD* masks,
                              const unsigned char* folder, const unsigned char* folder2) {
  // Without a main dictionary there is no place to insert at, and this counts as success. The
  // position is read from the files themselves, so the system dictionaries must be in their slots
  // already.
  int main = GetMainSystem();
  if (main < 0) return 1;
  int firstEmpty = kDicSlotSystemMax;
  for (int slot = 0; slot < kDicSlotSystemMax; ++slot) {
    if (m_apDic[slot] == nullptr) {
      firstEmpty = slot;
      break;
    }
  }
  // Number of dictionaries to move up: the main one and those behind it. With the main one in slot
  // 1 and slots 0 to 2 filled, tail is 2; the first insertion moves slots 1 and 2 to 2 and 3, the
  // next moves 2 and 3 to 3 and 4. The inserted ones end up in the order of their paths.
  const int tail = firstEmpty - main;
  for (int j = 0; paths != nullptr && j < kDicSlotSystemMax && !IsEmpty(paths[j]); ++j) {
    const int at = main + j;
    // With ten system dictionaries at + tail is 10 + j, at most 19, so ten insertions just fill
    // the slots.
    if (at + tail >= kDicSlotSystem) break;
    // Runs from the top down, so that each slot is copied before it is overwritten.
    for (int k = at + tail - 1; k >= at; --k) {
      m_apDic[k + 1] = m_apDic[k];
      m_anUseFlag[k + 1] = m_anUseFlag[k];
      m_awModeMask[k + 1] = m_awModeMask[k];
    }
    // The pointer now stands in the next slot too; clearing this one keeps a single owner for each
    // file object.
    m_apDic[at] = nullptr;
    // The main dictionary has just moved up one slot, so an index that is already known moves with
    // it.
    if (m_nMainSystem != -1) ++m_nMainSystem;
    auto* dic = new (std::nothrow) CDicFile(m_pMng, m_Flag, m_dwVersion);
    if (dic == nullptr) {
      // Close the gap again, so that no slot stays empty between others.
      for (int k = at; k < at + tail; ++k) {
        m_apDic[k] = m_apDic[k + 1];
        m_anUseFlag[k] = m_anUseFlag[k + 1];
        m_awModeMask[k] = m_awModeMask[k + 1];
      }
      m_apDic[at + tail] = nullptr;
      m_anUseFlag[at + tail] = 0;
      m_awModeMask[at + tail] = 0;
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    dic->SetFolderName(folder, folder2);
    dic->SetFileName(paths[j]);
    m_apDic[at] = dic;
    m_awModeMask[at] = masks != nullptr ? masks[j] : 0;
  }
  return 1;
}

// Judges by the type bits in the files, not by m_nMainSystem, which it neither reads nor sets. A
// file that fails the kind test is passed over, while a refused open mode ends the search with -1.
int CDicSet::GetMainSystem() {
  for (int slot = 0; slot < kDicSlotSystemMax; ++slot) {
    CDicFile* dic = m_apDic[slot];
    if (dic == nullptr) continue;
    if (!dic->SetOpenMode(kDicOpenRead)) break;
    int kind = 0;
    // Older kinds report no type bits: they are never the main dictionary.
    DWORD subKind = 0, user = 0, typeBits = kNotMainTypeBits;
    int notStandard = 0;
    if (dic->CheckQuibDic(&kind, &subKind, &user, &typeBits, &notStandard) &&
        (typeBits & kNotMainTypeBits) == 0)
      return slot;
  }
  return -1;
}

// Only the user dictionary's answer decides the result. When it refuses the mode, the system
// dictionaries are left as they were.
int CDicSet::SetDicOpenMode(DWORD mode) {
  if (m_apDic[kDicSlotUser] != nullptr && !m_apDic[kDicSlotUser]->SetOpenMode(mode)) return 0;
  for (int slot = 0; slot < kDicSlotSystem; ++slot)
    if (m_apDic[slot] != nullptr) m_apDic[slot]->SetOpenMode(kDicOpenRead);
  return 1;
}

namespace {

bool AnyUsedSystem(CDicFile* const* dics, const int* useFlags) {
  for (int slot = 0; slot < kDicSlotSystem; ++slot)
    if (dics[slot] != nullptr && useFlags[slot]) return true;
  return false;
}

}  // namespace

int CDicSet::Open(int withTables, bool justChecked) {
  if (!AnyUsedSystem(m_apDic, m_anUseFlag)) {
    dSetLastError(DICERR_NO_DICSET);
    return 0;
  }
  // Closes again what was opened before the failure. The error is saved around CloseLite because
  // closing may set another one, and the caller should see why the open failed.
  auto fail = [this]() {
    DWORD error = dGetLastError();
    CloseLite();
    dSetLastError(error);
    return 0;
  };
  // The mark lasts for the one call, so that no later open skips its check.
  auto open = [withTables, justChecked](CDicFile* dic) {
    dic->SetStatusJustChecked(justChecked);
    const int opened = dic->DicOpen(withTables);
    dic->SetStatusJustChecked(false);
    return opened;
  };
  if (m_apDic[kDicSlotUser] != nullptr && !open(m_apDic[kDicSlotUser])) return fail();
  for (int slot = 0; slot < kDicSlotSystem; ++slot) {
    if (m_apDic[slot] != nullptr && m_anUseFlag[slot] && !open(m_apDic[slot])) return fail();
  }
  // Looked for only while unknown. Once found, the index is kept over later opens until
  // SetSystemDic resets it.
  if (m_nMainSystem == -1) {
    for (int slot = 0; slot < kDicSlotSystem; ++slot) {
      if (m_apDic[slot] != nullptr && m_anUseFlag[slot] && m_apDic[slot]->IsStdSystemDic()) {
        m_nMainSystem = slot;
        break;
      }
    }
  }
  return 1;
}

void CDicSet::ClearLineup() {
  m_Lineup.Init();
  m_Lineup.SetYomi(nullptr);
}

// Copies the cancel list only when InitExc took an area, a buffer exists and the list changed. It
// writes into memory of the user dictionary, so it must run before that dictionary is saved or
// closed.
void CDicSet::StoreExcCancel() {
  CDicFileUser* user = UserDic();
  if (user != nullptr && m_pExcArea != nullptr && m_pExcept != nullptr &&
      m_pExcept->GetCancelBuffer() != nullptr && user->IsExcChanged())
    m_pExcept->StoreCancelArea(m_pExcArea);
}

// A dictionary that fails to close does not stop the others; the result just becomes 0. The
// line-up is emptied because its keys refer to records of the files now closed.
int CDicSet::Close() {
  int result = 1;
  m_bUserSuspended = 0;
  StoreExcCancel();
  for (int slot = kDicSlotUser; slot >= 0; --slot)
    if (m_apDic[slot] != nullptr && !m_apDic[slot]->DicClose()) result = 0;
  ClearLineup();
  return result;
}

int CDicSet::CloseUserDic(bool parkForReading) {
  m_bUserSuspended = 0;
  StoreExcCancel();
  CDicFileUser* user = UserDic();
  const bool ended =
      user == nullptr || (parkForReading ? user->DicSuspendForReading() : user->DicClose()) != 0;
  ClearLineup();
  return ended ? 1 : 0;
}

// Unlike the closes, this leaves the line-up in place, so that an enumeration can go on in the
// next command.
int CDicSet::SuspendUserDic(bool held) {
  CDicFileUser* user = UserDic();
  if (user == nullptr) return 1;
  if (!user->IsOpen()) {
    // A reader whose lock, taken late, found the file changed was closed
    // in the command: the next command's start opens it afresh, as it
    // takes a parked one back.
    if (user->TakeClosedOnChange()) {
      m_bUserSuspended = 1;
      m_dwSuspendedMode = user->GetOpenMode();
    }
    return 1;
  }
  // Read before the handle is parked, since ResumeUserDic has to ask for this same mode again.
  const DWORD mode = user->GetOpenMode();
  if (held && (mode & DIC_ACCESS_WRITE) == 0 && !user->IsExcChanged()) return 1;
  StoreExcCancel();
  // A writer that the run holds saves what the command changed and keeps
  // its handle and exclusive lock, as a held reader keeps its own.
  if (held && (mode & DIC_ACCESS_WRITE) != 0) return user->DicSave();
  // A close that cannot save keeps the file open and what it still has to
  // save; the next end of a command tries again. The handle is parked, so
  // that the next command takes it back without opening the file again
  // unless another writer changed it meanwhile.
  if (!user->DicSuspend()) return 0;
  m_bUserSuspended = 1;
  m_dwSuspendedMode = mode;
  return 1;
}

void CDicSet::SetUserBatching(bool on) {
  m_bBatchUser = on;
  CDicFileUser* user = UserDic();
  if (user != nullptr) user->BatchChanges(on ? 1 : 0);
}

int CDicSet::ResumeUserDic() {
  if (!m_bUserSuspended) return 1;
  // Cleared before the attempt, so a reopen that fails is not tried again by the next call.
  m_bUserSuspended = 0;
  CDicFileUser* user = UserDic();
  if (user == nullptr || user->IsOpen()) return 1;
  return user->SetOpenMode(m_dwSuspendedMode) && user->DicOpen(0);
}

// The short form of Close: it neither stores the exception cancel list nor empties the line-up.
// Open uses it to undo a partial open.
int CDicSet::CloseLite() {
  int result = 1;
  m_bUserSuspended = 0;
  for (int slot = kDicSlotUser; slot >= 0; --slot)
    if (m_apDic[slot] != nullptr && !m_apDic[slot]->DicCloseLite()) result = 0;
  return result;
}

// Writes a new user dictionary from the built-in template into a file
// that is missing.
static int MakeUserFile(CDicFileUser* user) {
  CDicResource resource;
  const BYTE* topic = resource.GetUserDicTopic();
  if (topic == nullptr || !user->Create()) return 0;
  int written = user->WriteNewFile(topic, nullptr, nullptr);
  // Closes the new file whether or not the template could be written, so that the check after it
  // starts from a closed file.
  user->Close();
  return written;
}

int CDicSet::CheckDic() {
  if (!AnyUsedSystem(m_apDic, m_anUseFlag)) {
    dSetLastError(DICERR_NO_DICSET);
    return 0;
  }
  for (int slot = 0; slot < kDicSlotCount; ++slot) {
    CDicFile* dic = m_apDic[slot];
    if (dic == nullptr || dic->CheckDic()) continue;
    if (slot != kDicSlotUser) {
      // A system dictionary that fails its check is dropped and its slot stays empty. The use flag
      // may remain set, which is why it counts only together with the pointer.
      delete dic;
      m_apDic[slot] = nullptr;
      m_anHit[slot] = 0;
      continue;
    }
    CDicFileUser* user = UserDic();
    // The user dictionary is written from the template and checked once more; only a second
    // failure makes the whole check fail.
    if (!MakeUserFile(user) || !user->CheckDic()) return 0;
  }
  return 1;
}

int CDicSet::CheckQuibDic(DWORD mode, DWORD* kind, int* writable) {
  // Kind of the dictionary tested last. The system slots come first, so when the loop reaches the
  // user slot this holds the kind of the system dictionaries.
  DWORD running = 0;
  for (int slot = 0; slot < kDicSlotCount; ++slot) {
    CDicFile* dic = m_apDic[slot];
    if (dic == nullptr || (slot != kDicSlotUser && !m_anUseFlag[slot])) continue;
    const bool user = slot == kDicSlotUser;
    const unsigned char* name = dic->GetFileName();
    if (IsEmpty(name)) {
      if (!user) {
        dSetLastError(DICERR_NO_USER_DIC);
        return 0;
      }
      // The placeholder has no file to write to, so a set without a user dictionary answers 0 for
      // a read-write open and 1 for a read-only one.
      if (writable != nullptr) *writable = mode == kDicOpenReadWrite ? 0 : 1;
      continue;
    }
    tagFILEINFO info{};
    HANDLE search = nullptr;
    const char* path = reinterpret_cast<const char*>(name);
    int found = dFindFirstFile(path, &info, &search, "", m_pMng, m_Flag);
    dFindClose(search);
    if (!found) {
      // A missing system file is dropped from the set. A missing user file is made afresh only
      // beside system dictionaries of the standard kind, since the template is of that kind;
      // beside others it is dropped too.
      if (!user || running != kDicVersionStandard) {
        // The exception area lies in the user dictionary that is about to be deleted.
        if (user) m_pExcArea = nullptr;
        delete dic;
        m_apDic[slot] = nullptr;
        m_anHit[slot] = 0;
        continue;
      }
      if (!MakeUserFile(UserDic())) {
        dSetLastError(DICERR_FILE_NOT_FOUND);
        return 0;
      }
      search = nullptr;
      found = dFindFirstFile(path, &info, &search, "", m_pMng, m_Flag);
      dFindClose(search);
      if (!found) {
        dSetLastError(DICERR_FILE_NOT_FOUND);
        return 0;
      }
    }
    if (info.dwAttributes & FILEINFO_ATTR_FOLDER) {
      dSetLastError(DICERR_NOT_DICTIONARY);
      return 0;
    }
    if (writable != nullptr) {
      *writable =
          user && mode == kDicOpenReadWrite && (info.dwAttributes & FILEINFO_ATTR_READONLY) ? 0 : 1;
    }
    int fileKind = 0;
    // Each file is tested with read access, even when the set is to be opened for writing.
    if (!dic->SetOpenMode(kDicOpenRead) ||
        !dic->CheckQuibDic(&fileKind, nullptr, nullptr, nullptr, nullptr))
      return 0;
    running = fileKind == DICKIND_PLAIN ? kDicVersionStandard : static_cast<DWORD>(fileKind);
  }
  if (kind != nullptr) *kind = running;
  return 1;
}

int CDicSet::IsDicChanged() {
  int unchanged = 1;
  for (CDicFile* dic : m_apDic) {
    if (dic == nullptr) continue;
    tagFILEINFO opened{}, now{};
    bool same = dic->GetFileInfo(&opened) && dic->GetFileInfo(&now) && opened.dwRecorded == 1 &&
                opened.dwAttributes == now.dwAttributes && opened.dwTimeHigh == now.dwTimeHigh &&
                opened.dwTimeLow == now.dwTimeLow && opened.dwSizeHigh == now.dwSizeHigh &&
                opened.dwSizeLow == now.dwSizeLow;
    if (!same) {
      dic->Init();
      unchanged = 0;
    }
  }
  return unchanged;
}

void CDicSet::InitTables() {
  for (CDicFile* dic : m_apDic)
    if (dic != nullptr) dic->Init();
}

int CDicSet::DisableSharedMemory() {
  CTmpAutoIndex* index = GetTmpAutoIndex();
  // Without a temporary store there is nothing to detach, which counts as success.
  return index != nullptr ? index->DisableSharedMemory() : 1;
}

int CDicSet::GetDicTitle(tagDICTITLESET* titles) {
  if (titles == nullptr) return 0;
  unsigned char title[kDicTitleBytes + 1] = {};
  if (m_apDic[kDicSlotUser] != nullptr) {
    if (!m_apDic[kDicSlotUser]->GetDicTitle(reinterpret_cast<char*>(title))) return 0;
    TitleToWide(titles->pwzUserTitle, title);
  } else if (titles->pwzUserTitle != nullptr) {
    titles->pwzUserTitle[0] = 0;
  }
  int next = 0;
  for (int slot = 0; slot < kDicSlotSystem && next < kDicTitleSetFileCount; ++slot) {
    // Mode-dependent dictionaries are known by their mask and left out. The titles are packed:
    // with one of them in slot 1, slots 0 and 2 fill titles 0 and 1.
    if (m_apDic[slot] == nullptr || m_awModeMask[slot] != 0) continue;
    // Clears the title before it, so that a shorter one does not keep the end of a longer one.
    memset(title, 0, sizeof title);
    if (!m_apDic[slot]->GetDicTitle(reinterpret_cast<char*>(title))) return 0;
    TitleToWide(titles->apwzTitle[next++], title);
  }
  return 1;
}

// --- The temporary store ------------------------------------------------------

int CDicSet::InitTmpAuto(int shared, DWORD setIndex, const unsigned char* name) {
  if (m_pTmpAuto == nullptr) {
    m_pTmpAuto = new (std::nothrow) CTmpAuto;
    if (m_pTmpAuto == nullptr) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
  }
  // The former index is let go before the new one is made, so the store starts empty even when it
  // existed before.
  m_pTmpAuto->SetIndex(nullptr);
  CTmpAutoIndex* index =
      shared ? new (std::nothrow) CTmpAutoIndexShared : new (std::nothrow) CTmpAutoIndex;
  if (index != nullptr && index->Init(setIndex, name)) {
    m_pTmpAuto->SetIndex(index);
    return 1;
  }
  // A failure removes the whole store, so GetTmpAutoIndex answers null afterwards and its users
  // skip their work. Deleting a null index is harmless.
  delete index;
  delete m_pTmpAuto;
  m_pTmpAuto = nullptr;
  return 0;
}

void CDicSet::RcvTmpAuto() {
  CTmpAutoIndex* index = GetTmpAutoIndex();
  if (index != nullptr) index->Recovery();
}
