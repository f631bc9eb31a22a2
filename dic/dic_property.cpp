/*
 * Keeps the properties of ten dictionary sets in heap strings and plain fields, and mirrors the
 * set-related ones in a block that other code can read back. Setters check the index, change the
 * local copy and then write the block when m_pShare is not null; getters read the local copy only.
 * The way back is explicit: CheckSharedDic compares the block with the local names and reloads
 * them. Init must store the user names before it builds the block's name, and map the block before
 * it sets the defaults, since each step uses the result of the one before.
 */
#include "dic/dic_property.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

#include "common/text_units.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

const char kShareBaseDic[] = "SHARE_DATA_QUIB20_SHARED_DIC";
const char kShareBaseReg[] = "SHARE_DATA_QUIB20_SHARE_REG";

namespace {

// Means "no handle". It is told apart from a missing block, which is a null m_pShare, so the two
// are tested separately. Plain const, because a reinterpret_cast cannot stand in a constant
// expression.
void* const kNoMapping = reinterpret_cast<void*>(-1);

// Longest base of a share name that is kept; the bases in use are 28
// bytes, so a name with two users and a folder tail fits kShareNameSize.
constexpr size_t kShareBaseMax = 64;

// Every printable ASCII sign except the letters, the digits and < = >.
const char kDefaultHankaku[] = " !\"#$%&'()*+,-./:;?@[\\]^_`{|}~";

// Modes of a new set: learning on, automatic registration by sub-kind
// (segmentation, compound, unregistered word, alphanumerics, katakana and
// hiragana after conversion, alphanumeric compound), AI learning 2,
// append-caps 1, take-in off.
constexpr DWORD kDefaultGakuMode = 1;
// Indexed by sub-kind, with the AUTOAPPEND_ values: segmentation and alphanumeric compounds (3)
// register the second time, the other five (1) at once.
constexpr DWORD kDefaultAutoAppend[kDicAutoAppendKinds] = {3, 1, 1, 1, 1, 1, 3};
constexpr DWORD kDefaultAiGakuMode = 2;
constexpr DWORD kDefaultAppendCaps = 1;

// "辞書１" to "辞書９" for sets 0 to 8, "辞書０" for set 9.
void DefaultTitle(DWORD set, WCHAR* out) {
  // Writes four units, terminator included. The digit wraps by the remainder: set 0 gives (0 + 1)
  // % 10 = 1, set 8 gives 9, and set 9 gives 10 % 10 = 0. The full-width digits are consecutive
  // code units, so adding to the zero is enough.
  out[0] = u'辞';
  out[1] = u'書';
  out[2] = static_cast<WCHAR>(u'０' + (set + 1) % 10);
  out[3] = 0;
}

// Copies at most `units` - 1 units and terminates.
void WCopyN(WCHAR* out, const WCHAR* in, size_t units) {
  // `units` counts the terminator and must be at least 1, because out[n] is written even when
  // nothing is copied. With 66 units at most 65 are kept; a null input gives an empty string.
  size_t n = 0;
  if (in != nullptr)
    for (; n + 1 < units && in[n] != 0; ++n) out[n] = in[n];
  out[n] = 0;
}

// Copies a path into a 261-byte buffer, keeping at most 260 bytes.
void PathCopy(unsigned char* out, const unsigned char* in) {
  // `out` must have room for all kDicPathBufferSize bytes. The bound also holds for an input
  // without a terminator, which matters for text read from the shared block. A null input gives an
  // empty string.
  size_t n = 0;
  if (in != nullptr)
    for (; n + 1 < kDicPathBufferSize && in[n] != 0; ++n) out[n] = in[n];
  out[n] = 0;
}

bool IsEmpty(const unsigned char* s) { return s == nullptr || s[0] == 0; }

// A set index from a caller past the ten sets: no such set.
int NoSuchSet() {
  // Returns 0 so that a caller can set the error and leave in one statement. The name functions
  // also come here for a null record.
  dSetLastError(DICERR_NO_DICSET);
  return 0;
}

// Stands in for a name that was never set, so that the name getters return a readable string
// instead of null.
const unsigned char kEmpty[1] = {0};

const unsigned char* OrEmpty(const unsigned char* s) { return s != nullptr ? s : kEmpty; }

// Stores a name into a heap string of `size` bytes made on first use; an
// empty name empties the string without freeing it. false when the
// allocation fails.
bool StoreName(unsigned char*& stored, const unsigned char* name, size_t size) {
  // A buffer made earlier is reused without a check of its size, so each stored pointer must be
  // given the same `size` on every call. One byte goes to the terminator: size 261 keeps 260
  // bytes, size 260 keeps 259.
  if (IsEmpty(name)) {
    if (stored != nullptr) stored[0] = 0;
    return true;
  }
  if (stored == nullptr) {
    stored = new (std::nothrow) unsigned char[size];
    if (stored == nullptr) return false;
  }
  size_t n = 0;
  for (; n + 1 < size && name[n] != 0; ++n) stored[n] = name[n];
  stored[n] = 0;
  return true;
}

// Null and "" compare equal. A name never set is null locally but an empty string in the block,
// and without this IsDicFileChanged would report a change for it.
int NameCompare(const unsigned char* a, const unsigned char* b) {
  return strcmp(reinterpret_cast<const char*>(OrEmpty(a)),
                reinterpret_cast<const char*>(OrEmpty(b)));
}

}  // namespace

// The pointers have to be null before the body runs: ClearNames tests each name buffer before
// writing to it, and SetDefaultProperty writes to the block unless m_pShare is null.
CDicProperty::CDicProperty()
    : m_dwActiveDic(0),
      m_dwDefaultDic(0),
      m_HyokiMode(),
      m_aDicName(),
      m_aMode(),
      m_aFwdName(),
      m_apszModeDepend(),
      m_awModeDependMask(),
      m_dwShare(0),
      m_hShare(kNoMapping),
      m_pShare(nullptr),
      m_pwzUserName(nullptr),
      m_pwzUserName2(nullptr),
      m_szUserFolder(),
      m_szSystemFolder(),
      m_dwOnMemory(0) {
  ResetHyokiMode();
  ClearNames();
  for (DWORD set = 0; set < kDicSetCount; ++set) SetDefaultProperty(set);
}

CDicProperty::~CDicProperty() {
  FreeNames();
  // FreeNames covers the two set tables only, so the mode-dependent names are released here.
  for (unsigned char*& name : m_apszModeDepend) {
    delete[] name;
    name = nullptr;
  }
  FreeUserNames();
  DisableSharedMemory();
}

void CDicProperty::ResetHyokiMode() {
  // Value-initialisation zeroes every field first, so only the defaults other than zero are
  // written after it. The sign list is copied with its terminator.
  m_HyokiMode = tagHYOKIMODE{};
  memcpy(m_HyokiMode.szHankaku, kDefaultHankaku, sizeof kDefaultHankaku);
  m_HyokiMode.dwUnifyKind = 1;
  m_HyokiMode.dwZenCode = 1;
}

// Empties every name record, keeping the buffers already made.
void CDicProperty::ClearNames() {
  // Works on the local tables alone; the block is not touched. StoreName finds the kept buffers
  // and fills them again without a new allocation.
  for (DicNames* table : {m_aDicName, m_aFwdName}) {
    for (int set = 0; set < kDicSetCount; ++set) {
      DicNames& names = table[set];
      if (names.pszUserDic != nullptr) names.pszUserDic[0] = 0;
      for (int j = 0; j < kDicSetFileCount; ++j) {
        if (names.apszSysDic[j] != nullptr) names.apszSysDic[j][0] = 0;
        names.adwDicFlag[j] = 0;
      }
    }
  }
}

// The pointers are set to null after the delete, since StoreName takes a non-null pointer for a
// usable buffer. The use flags stay as they were.
void CDicProperty::FreeNames() {
  for (DicNames* table : {m_aDicName, m_aFwdName}) {
    for (int set = 0; set < kDicSetCount; ++set) {
      DicNames& names = table[set];
      delete[] names.pszUserDic;
      names.pszUserDic = nullptr;
      for (unsigned char*& name : names.apszSysDic) {
        delete[] name;
        name = nullptr;
      }
    }
  }
}

// Nulling both pointers lets SetUserName leave early with a name simply unset, and lets the
// destructor run after it without a double delete.
void CDicProperty::FreeUserNames() {
  delete[] m_pwzUserName;
  delete[] m_pwzUserName2;
  m_pwzUserName = nullptr;
  m_pwzUserName2 = nullptr;
}

// Can be called again on a used object. The folders given to SetFolders are not reset here.
int CDicProperty::Init(const WCHAR* userName, const WCHAR* userName2, const unsigned char* folder) {
  m_dwActiveDic = 0;
  m_dwDefaultDic = 0;
  m_dwShare = 0;
  m_dwOnMemory = 0;
  ResetHyokiMode();
  SetUserName(userName, userName2);

  // The block's name: the base and the users, then a tail of the folder,
  // so that each user and dictionary folder has a block of its own.
  unsigned char name[kShareNameSize];
  // Reads the stored user names, so it has to follow SetUserName.
  MakeShareName(name, nullptr);
  if (!IsEmpty(folder)) {
    size_t length = strlen(reinterpret_cast<char*>(name));
    size_t folderLength = strlen(reinterpret_cast<const char*>(folder));
    size_t tail;
    // The end of the folder is kept, so that long folders with a common beginning still differ.
    // With the 28-byte base and no users, 28 + 15 is within 260 and the tail is at most 257 - 28 =
    // 229 bytes, making 257 in all. From a length of 246 on, that rule would leave 11 bytes or
    // fewer, so up to 260 are taken instead. The longest result, 28 + 260 + 260 + 260 bytes and a
    // terminator, fits kShareNameSize.
    if (length + 15 > 260)
      tail = folderLength <= 260 ? folderLength : 260;
    else
      tail = folderLength < 257 - length ? folderLength : 257 - length;
    unsigned char* out = name + length;
    for (size_t i = 0; i < tail; ++i) {
      unsigned char c = folder[folderLength - tail + i];
      out[i] = c == '\\' ? '_' : c;
    }
    out[tail] = 0;
  }
  // A block from an earlier Init is released before its pointer is overwritten, otherwise it would
  // be lost.
  DisableSharedMemory();
  void* handle = kNoMapping;
  void* block = nullptr;
  if (MapSharedMem(handle, &block, reinterpret_cast<char*>(name), sizeof(tagDICPROPSHARE)) &&
      block != nullptr) {
    // The handle may still be kNoMapping although a block was obtained. Users of the block
    // therefore test m_pShare, and only SetOnMemoryDic asks for the handle as well.
    m_hShare = handle;
    // Zeroed already by MapSharedMem; clearing it again would only touch
    // pages of the forward-match half that nothing writes at start.
    m_pShare = static_cast<tagDICPROPSHARE*>(block);
  } else {
    m_hShare = kNoMapping;
    m_pShare = nullptr;
  }

  for (unsigned char*& path : m_apszModeDepend) {
    delete[] path;
    path = nullptr;
  }
  for (WORD& mask : m_awModeDependMask) mask = 0;
  ClearNames();
  // Runs after m_pShare is set, so that the defaults reach the new block too.
  for (DWORD set = 0; set < kDicSetCount; ++set) SetDefaultProperty(set);
  return 1;
}

void CDicProperty::SetDefaultProperty(DWORD set) {
  if (set >= kDicSetCount) return;
  SetModes& modes = m_aMode[set];
  modes.dwGakuMode = kDefaultGakuMode;
  for (int k = 0; k < kDicAutoAppendKinds; ++k) modes.adwAutoAppend[k] = kDefaultAutoAppend[k];
  modes.dwAiGakuMode = kDefaultAiGakuMode;
  modes.dwAppendCaps = kDefaultAppendCaps;
  modes.dwTakeInMode = 0;
  modes.adwReserved[0] = modes.adwReserved[1] = 0;
  DefaultTitle(set, modes.wzTitle);
  if (m_pShare != nullptr) {
    // Must come before the write to slot 10: StoreModes puts the local take-in mode, 0, there, and
    // the next statement turns it into 1. The local value stays 0 until LoadDicShareInfo reads the
    // block.
    StoreModes(set);
    // The block starts its sets with taking in on.
    m_pShare->aSet[set].adwMode[10] = 1;
  }
}

// Mirrors a set's modes and title into the block.
void CDicProperty::StoreModes(DWORD set) {
  // The slot numbers are the block's layout and must match those in LoadDicShareInfo: 0 learning,
  // 1 to 7 automatic registration, 8 AI learning, 9 append-caps, 10 take-in. The whole record is
  // written even when one mode changed.
  if (m_pShare == nullptr || set >= kDicSetCount) return;
  const SetModes& modes = m_aMode[set];
  DWORD* out = m_pShare->aSet[set].adwMode;
  out[0] = modes.dwGakuMode;
  for (int k = 0; k < kDicAutoAppendKinds; ++k) out[1 + k] = modes.adwAutoAppend[k];
  out[8] = modes.dwAiGakuMode;
  out[9] = modes.dwAppendCaps;
  out[10] = modes.dwTakeInMode;
  memcpy(m_pShare->aSet[set].wzTitle, modes.wzTitle, sizeof modes.wzTitle);
}

// --- Names and titles ------------------------------------------------------

int CDicProperty::GetNames(const DicNames& names, tagDICFILESET* out) {
  // Each buffer that is not null must hold kDicPathBufferSize bytes, as no size comes with the
  // record. The use flags are written whether or not there is a buffer for the name.
  if (out->pszUserDic != nullptr)
    PathCopy(reinterpret_cast<unsigned char*>(out->pszUserDic), names.pszUserDic);
  for (int j = 0; j < kDicSetFileCount; ++j) {
    if (out->apszDic[j] != nullptr)
      PathCopy(reinterpret_cast<unsigned char*>(out->apszDic[j]), names.apszSysDic[j]);
    out->adwDicFlag[j] = names.adwDicFlag[j];
  }
  return 1;
}

int CDicProperty::SetNames(DicNames& names, const tagDICFILESET* in, unsigned char* shareUser,
                           unsigned char (*shareSys)[kDicPathBufferSize], DWORD* shareFlags) {
  // Each name is stored locally first and copied to the block only if that worked. A failed
  // allocation stops the loop: names before it are already replaced in both places, those after it
  // keep their old values. `shareSys` and `shareFlags` must be both null or both given.
  const auto* user = reinterpret_cast<const unsigned char*>(in->pszUserDic);
  if (!StoreName(names.pszUserDic, user, kDicPathBufferSize)) return 0;
  if (shareUser != nullptr) PathCopy(shareUser, user);
  for (int j = 0; j < kDicSetFileCount; ++j) {
    const auto* path = reinterpret_cast<const unsigned char*>(in->apszDic[j]);
    if (!StoreName(names.apszSysDic[j], path, kDicPathBufferSize)) return 0;
    names.adwDicFlag[j] = in->adwDicFlag[j];
    if (shareSys != nullptr) {
      PathCopy(shareSys[j], path);
      shareFlags[j] = in->adwDicFlag[j];
    }
  }
  return 1;
}

int CDicProperty::GetDicName(tagDICFILESET* names) const {
  if (names == nullptr || names->dwDicSetNo >= kDicSetCount) return NoSuchSet();
  return GetNames(m_aDicName[names->dwDicSetNo], names);
}

// The names of a set or of a forward-match set, and their copy in the
// shared block when there is one.
template <typename Share>
int CDicProperty::SetNamesShared(DicNames& stored, const tagDICFILESET* names, Share* share) {
  // One template serves both record types because their name and flag members are called alike.
  // Without a block the three null pointers tell SetNames to store locally only.
  if (share == nullptr) return SetNames(stored, names, nullptr, nullptr, nullptr);
  return SetNames(stored, names, share->szUserDic, share->aszSysDic, share->adwDicFlag);
}

int CDicProperty::SetDicName(const tagDICFILESET* names) {
  if (names == nullptr || names->dwDicSetNo >= kDicSetCount) return NoSuchSet();
  DWORD set = names->dwDicSetNo;
  // The conditional has the type of the record's address even when it yields null, so the template
  // argument can be deduced without a block.
  return SetNamesShared(m_aDicName[set], names, m_pShare ? &m_pShare->aSet[set] : nullptr);
}

int CDicProperty::GetFwdMatchDic(tagDICFILESET* names) const {
  if (names == nullptr || names->dwDicSetNo >= kDicSetCount) return NoSuchSet();
  return GetNames(m_aFwdName[names->dwDicSetNo], names);
}

int CDicProperty::SetFwdMatchDic(const tagDICFILESET* names) {
  if (names == nullptr || names->dwDicSetNo >= kDicSetCount) return NoSuchSet();
  DWORD set = names->dwDicSetNo;
  return SetNamesShared(m_aFwdName[set], names, m_pShare ? &m_pShare->aFwd[set] : nullptr);
}

void CDicProperty::SetDicSetTitle(DWORD set, const WCHAR* title) {
  if (set >= kDicSetCount) return;
  // The title is cut and terminated locally, then the whole array is copied, so the block gets the
  // same cut text.
  WCopyN(m_aMode[set].wzTitle, title, kDicSetTitleUnits);
  if (m_pShare != nullptr)
    memcpy(m_pShare->aSet[set].wzTitle, m_aMode[set].wzTitle, sizeof m_aMode[set].wzTitle);
}

const WCHAR* CDicProperty::GetDicSetTitle(DWORD set) const {
  // Unlike the file-name getters, this gives null for a set past the last. The pointer leads into
  // the object, so a later title change shows through it.
  return set < kDicSetCount ? m_aMode[set].wzTitle : nullptr;
}

int CDicProperty::GetModeDependDic(unsigned char** names, WORD* masks) const {
  for (int j = 0; j < kDicSetFileCount; ++j) {
    if (names != nullptr && names[j] != nullptr) {
      // Each buffer needs kDicModeDependPathSize bytes, one fewer than the buffers of the set
      // names.
      const unsigned char* stored = OrEmpty(m_apszModeDepend[j]);
      size_t n = 0;
      for (; n + 1 < kDicModeDependPathSize && stored[n] != 0; ++n) names[j][n] = stored[n];
      names[j][n] = 0;
    }
    // The mask counts only while a name is stored; for an empty slot 0 is reported, whatever mask
    // was passed in with it.
    if (masks != nullptr) masks[j] = m_apszModeDepend[j] != nullptr ? m_awModeDependMask[j] : 0;
  }
  return 1;
}

int CDicProperty::SetModeDependDic(const unsigned char* const* names, const WORD* masks) {
  for (int j = 0; j < kDicSetFileCount; ++j) {
    const unsigned char* name = names != nullptr ? names[j] : nullptr;
    // The string is freed, not just emptied, because a null pointer is what marks the slot as
    // unset for the mask getters. A null `names` clears all ten slots. These names have no place
    // in the block.
    if (IsEmpty(name)) {
      delete[] m_apszModeDepend[j];
      m_apszModeDepend[j] = nullptr;
    } else if (!StoreName(m_apszModeDepend[j], name, kDicModeDependPathSize)) {
      // Slots before this one have already taken their new names and masks.
      return 0;
    }
    m_awModeDependMask[j] = masks != nullptr ? masks[j] : 0;
  }
  return 1;
}

// A set's names and those of its forward-match set are read alike.
const unsigned char* CDicProperty::UserName(const DicNames* names, DWORD set) {
  // The table is a parameter so that the range check is written once for both the sets and the
  // forward-match sets.
  return set < kDicSetCount ? OrEmpty(names[set].pszUserDic) : kEmpty;
}
const unsigned char* CDicProperty::SystemName(const DicNames* names, DWORD set, DWORD j) {
  return set < kDicSetCount && j < kDicSetFileCount ? OrEmpty(names[set].apszSysDic[j]) : kEmpty;
}
int CDicProperty::NameFlag(const DicNames* names, DWORD set, DWORD j) {
  return set < kDicSetCount && j < kDicSetFileCount ? static_cast<int>(names[set].adwDicFlag[j])
                                                    : 0;
}

// The string still belongs to the object. SetDicName rewrites it in place and LoadDicFileShareInfo
// may free it, so a caller that needs it beyond such a call must copy it.
const unsigned char* CDicProperty::GetUserDicName(DWORD set) const {
  return UserName(m_aDicName, set);
}
const unsigned char* CDicProperty::GetSystemDicName(DWORD set, DWORD j) const {
  return SystemName(m_aDicName, set, j);
}
int CDicProperty::GetDicFlag(DWORD set, DWORD j) const { return NameFlag(m_aDicName, set, j); }
const unsigned char* CDicProperty::GetFwdUserDicName(DWORD set) const {
  return UserName(m_aFwdName, set);
}
const unsigned char* CDicProperty::GetFwdSystemDicName(DWORD set, DWORD j) const {
  return SystemName(m_aFwdName, set, j);
}
int CDicProperty::GetFwdDicFlag(DWORD set, DWORD j) const { return NameFlag(m_aFwdName, set, j); }
const unsigned char* CDicProperty::GetModeDependName(DWORD j) const {
  return j < kDicSetFileCount ? OrEmpty(m_apszModeDepend[j]) : kEmpty;
}
WORD CDicProperty::GetModeDependMask(DWORD j) const {
  return j < kDicSetFileCount && m_apszModeDepend[j] != nullptr ? m_awModeDependMask[j] : 0;
}

// --- Indexes and modes -------------------------------------------------

int CDicProperty::SetActiveDic(DWORD set, DWORD* old) {
  if (set >= kDicSetCount) return NoSuchSet();
  if (old != nullptr) *old = m_dwActiveDic;
  // Local only: the block has no active index, and LoadDicShareInfo later sets this one to the
  // block's default index.
  m_dwActiveDic = set;
  return 1;
}

int CDicProperty::SetDefaultDic(DWORD set, DWORD* old) {
  if (set >= kDicSetCount) return NoSuchSet();
  // `old` receives the former default index, not the former active one, although both change. With
  // active 3 and default 1, a call for set 5 reports 1 and leaves both at 5.
  if (old != nullptr) *old = m_dwDefaultDic;
  m_dwActiveDic = set;
  m_dwDefaultDic = set;
  if (m_pShare != nullptr) m_pShare->dwDefaultDic = set;
  return 1;
}

int CDicProperty::SetShareDic(int flag, int* old) {
  // The old value is reported and 1 returned even without a block, when nothing changes;
  // GetShareDic tells whether the switch took.
  if (old != nullptr) *old = static_cast<int>(m_dwShare);
  if (m_pShare != nullptr) {
    m_dwShare = static_cast<DWORD>(flag);
    m_pShare->dwShare = static_cast<DWORD>(flag);
  }
  return 1;
}

int CDicProperty::SetGakuMode(DWORD set, DWORD value, DWORD* old) {
  // The mode setters refuse with a plain 0 and leave the last error alone, unlike the index
  // setters, which go through NoSuchSet. The check precedes the write to `old`, so a refused call
  // leaves that untouched too.
  if (set >= kDicSetCount || value > 1) return 0;
  if (old != nullptr) *old = m_aMode[set].dwGakuMode;
  m_aMode[set].dwGakuMode = value;
  StoreModes(set);
  return 1;
}

int CDicProperty::SetAutoAppendMode(DWORD set, DWORD type, DWORD value, DWORD* old) {
  if (set >= kDicSetCount || type >= kDicAutoAppendKinds || value > AUTOAPPEND_SECOND_TIME)
    return 0;
  if (old != nullptr) *old = m_aMode[set].adwAutoAppend[type];
  m_aMode[set].adwAutoAppend[type] = value;
  StoreModes(set);
  return 1;
}

int CDicProperty::SetAiGakuMode(DWORD set, DWORD value, DWORD* old) {
  if (set >= kDicSetCount || value > 2) return 0;
  if (old != nullptr) *old = m_aMode[set].dwAiGakuMode;
  m_aMode[set].dwAiGakuMode = value;
  StoreModes(set);
  return 1;
}

int CDicProperty::SetAppendCaps(DWORD set, DWORD value, DWORD* old) {
  // Only the set is checked here; the value is stored as given.
  if (set >= kDicSetCount) return 0;
  if (old != nullptr) *old = m_aMode[set].dwAppendCaps;
  m_aMode[set].dwAppendCaps = value;
  StoreModes(set);
  return 1;
}

int CDicProperty::SetTakeInMode(DWORD set, DWORD value, DWORD* old) {
  if (set >= kDicSetCount || value > 1) return 0;
  if (old != nullptr) *old = m_aMode[set].dwTakeInMode;
  m_aMode[set].dwTakeInMode = value;
  StoreModes(set);
  return 1;
}

int CDicProperty::SetOnMemoryDic(int value, int* old) {
  if (old != nullptr) *old = static_cast<int>(m_dwOnMemory);
  // A block without a valid handle is not enough. In that case the switch is forced to 0 and 1 is
  // still returned, so the effect has to be read from GetOnMemoryDic.
  if (m_pShare != nullptr && m_hShare != kNoMapping) {
    m_dwOnMemory = static_cast<DWORD>(value);
    m_pShare->dwOnMemory = static_cast<DWORD>(value);
  } else {
    m_dwOnMemory = 0;
  }
  return 1;
}

DWORD CDicProperty::GetGakuMode(DWORD set) const {
  // 0 is also a valid mode, so the result alone does not tell a missing set from a mode that is
  // off. The same goes for the getters below.
  return set < kDicSetCount ? m_aMode[set].dwGakuMode : 0;
}
DWORD CDicProperty::GetAutoAppendMode(DWORD set, DWORD type) const {
  return set < kDicSetCount && type < kDicAutoAppendKinds ? m_aMode[set].adwAutoAppend[type] : 0;
}
DWORD CDicProperty::GetAiGakuMode(DWORD set) const {
  return set < kDicSetCount ? m_aMode[set].dwAiGakuMode : 0;
}
DWORD CDicProperty::GetAppendCaps(DWORD set) const {
  return set < kDicSetCount ? m_aMode[set].dwAppendCaps : 0;
}
DWORD CDicProperty::GetTakeInMode(DWORD set) const {
  return set < kDicSetCount ? m_aMode[set].dwTakeInMode : 0;
}

// --- Users, folders and sharing ------------------------------------------

int CDicProperty::GetUserName(WCHAR* name, WCHAR* name2) const {
  if (name != nullptr) WCopyN(name, m_pwzUserName, kUserNameUnits + 1);
  if (name2 != nullptr) WCopyN(name2, m_pwzUserName2, kUserNameUnits + 1);
  return 1;
}

int CDicProperty::SetUserName(const WCHAR* name, const WCHAR* name2) {
  // Both old names go first, so a failure never leaves an old name beside a new one. If the second
  // name is refused, the first stays stored.
  FreeUserNames();
  for (auto [in, out] : {std::pair{name, &m_pwzUserName}, std::pair{name2, &m_pwzUserName2}}) {
    size_t n = quibtext::UnitLength(in);
    if (n == 0) continue;
    if (n > kUserNameUnits) {
      // A name that is too long leaves no error code behind; only the return value shows the
      // failure.
      dSetLastError(DICERR_NONE);
      return 0;
    }
    *out = new (std::nothrow) WCHAR[n + 1];
    if (*out == nullptr) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    WCopyN(*out, in, n + 1);
  }
  return 1;
}

void CDicProperty::MakeShareName(unsigned char* out, const char* base) const {
  if (out == nullptr) return;
  // The base is cut at kShareBaseMax bytes. With two converted names of 260 bytes the result is at
  // most 64 + 520 bytes and a terminator, which leaves room for the folder tail Init adds.
  const char* start = base != nullptr ? base : kShareBaseDic;
  size_t length = 0;
  for (; start[length] != 0 && length < kShareBaseMax; ++length)
    out[length] = static_cast<unsigned char>(start[length]);
  for (const WCHAR* user : {m_pwzUserName, m_pwzUserName2}) {
    if (quibtext::UnitLength(user) == 0) continue;
    unsigned char converted[kUserNameUnits + 1] = {};
    DWORD n = dWideCharStrToMultiByteStr(converted, kUserNameUnits, user);
    // The count is held to the room that was offered, so the copy below cannot read past
    // `converted`.
    if (n > kUserNameUnits) n = kUserNameUnits;
    memcpy(out + length, converted, n);
    length += n;
    // A conversion stops at a NUL of its own.
    length = strnlen(reinterpret_cast<char*>(out), length);
  }
  out[length] = 0;
}

void CDicProperty::SetFolders(const unsigned char* systemFolder, const unsigned char* userFolder) {
  // The system folder comes first in the parameters. Both are kept locally and are not mirrored in
  // the block.
  PathCopy(m_szSystemFolder, systemFolder);
  PathCopy(m_szUserFolder, userFolder);
}

void CDicProperty::DisableSharedMemory() {
  // Tests the pointer and not the handle, since a block may be held while the handle is
  // kNoMapping. After the reset a repeated call releases nothing.
  if (m_pShare != nullptr) UnmapSharedMem(m_hShare, m_pShare);
  m_hShare = kNoMapping;
  m_pShare = nullptr;
}

void CDicProperty::LoadDicShareInfo() {
  if (m_pShare == nullptr) return;
  m_dwShare = m_pShare->dwShare;
  // An index outside the sets is ignored and both local indexes stay, because they are meant to
  // select one of the ten sets.
  if (m_pShare->dwDefaultDic < kDicSetCount) {
    m_dwActiveDic = m_pShare->dwDefaultDic;
    m_dwDefaultDic = m_pShare->dwDefaultDic;
  }
  for (int set = 0; set < kDicSetCount; ++set) {
    const tagDICPROPSHARESET& share = m_pShare->aSet[set];
    SetModes& modes = m_aMode[set];
    modes.dwGakuMode = share.adwMode[0];
    for (int k = 0; k < kDicAutoAppendKinds; ++k) modes.adwAutoAppend[k] = share.adwMode[1 + k];
    modes.dwAiGakuMode = share.adwMode[8];
    modes.dwAppendCaps = share.adwMode[9];
    modes.dwTakeInMode = share.adwMode[10];
    // Copied with a bound, so the local title is terminated even if the one in the block is not.
    WCopyN(modes.wzTitle, share.wzTitle, kDicSetTitleUnits);
  }
}

int CDicProperty::LoadDicFileShareInfo() {
  if (m_pShare == nullptr) return 1;
  auto take = [](unsigned char*& stored, const unsigned char* shared) {
    unsigned char name[kDicPathBufferSize];
    // Goes through a local buffer so that the name is bounded and terminated before it is tested
    // and stored.
    PathCopy(name, shared);
    if (name[0] == 0) {
      // An empty name in the block frees the local string, where StoreName would only empty it.
      delete[] stored;
      stored = nullptr;
      return true;
    }
    return StoreName(stored, name, kDicPathBufferSize);
  };
  for (int set = 0; set < kDicSetCount; ++set) {
    // Gives the two record types one shape, so a single loop handles both. The array is const, but
    // `names` is a reference and can still be written through.
    struct Pair {
      DicNames& names;
      const unsigned char* user;
      const unsigned char (*sys)[kDicPathBufferSize];
      const DWORD* flags;
    } const pairs[] = {
        {m_aDicName[set], m_pShare->aSet[set].szUserDic, m_pShare->aSet[set].aszSysDic,
         m_pShare->aSet[set].adwDicFlag},
        {m_aFwdName[set], m_pShare->aFwd[set].szUserDic, m_pShare->aFwd[set].aszSysDic,
         m_pShare->aFwd[set].adwDicFlag},
    };
    for (const Pair& p : pairs) {
      if (!take(p.names.pszUserDic, p.user)) return 0;
      for (int j = 0; j < kDicSetFileCount; ++j) {
        if (!take(p.names.apszSysDic[j], p.sys[j])) return 0;
        p.names.adwDicFlag[j] = p.flags[j];
      }
    }
  }
  return 1;
}

int CDicProperty::IsDicFileChanged() const {
  if (m_pShare == nullptr) return 0;
  for (int set = 0; set < kDicSetCount; ++set) {
    struct Pair {
      const DicNames& names;
      const unsigned char* user;
      const unsigned char (*sys)[kDicPathBufferSize];
      const DWORD* flags;
    } const pairs[] = {
        {m_aDicName[set], m_pShare->aSet[set].szUserDic, m_pShare->aSet[set].aszSysDic,
         m_pShare->aSet[set].adwDicFlag},
        {m_aFwdName[set], m_pShare->aFwd[set].szUserDic, m_pShare->aFwd[set].aszSysDic,
         m_pShare->aFwd[set].adwDicFlag},
    };
    for (const Pair& p : pairs) {
      // The block's text is cut to the same 260 bytes as a stored name before comparing, so a long
      // or unterminated text is not read past its field. The first difference ends the search.
      unsigned char shared[kDicPathBufferSize];
      PathCopy(shared, p.user);
      if (NameCompare(p.names.pszUserDic, shared) != 0) return 1;
      for (int j = 0; j < kDicSetFileCount; ++j) {
        PathCopy(shared, p.sys[j]);
        if (NameCompare(p.names.apszSysDic[j], shared) != 0) return 1;
        if (p.names.adwDicFlag[j] != p.flags[j]) return 1;
      }
    }
  }
  return 0;
}

int CDicProperty::CheckSharedDic() {
  // The block's own switch decides here, not m_dwShare, which LoadDicShareInfo refreshes only
  // afterwards.
  if (m_pShare == nullptr || m_pShare->dwShare == 0) return 0;
  // Indexes, modes and titles are taken over even when the names turn out unchanged and the result
  // is 0.
  LoadDicShareInfo();
  // Has to be asked before the names are loaded, as after that both sides would be equal.
  if (!IsDicFileChanged()) return 0;
  LoadDicFileShareInfo();
  return 1;
}

// --- CDicPath ----------------------------------------------------------------

void CDicPath::Init() {
  // All bits set is -1 when read as a signed number, the mark of an unset number.
  m_dwNumber = 0xFFFFFFFF;
  m_szPath[0] = 0;
}

void CDicPath::SetFilePath(const char* path) {
  // Replaces the text only; a number set earlier stays.
  PathCopy(reinterpret_cast<unsigned char*>(m_szPath),
           reinterpret_cast<const unsigned char*>(path));
}
