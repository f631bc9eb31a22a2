// CWickettEngine: the module binding, the state block and its lock, the
// files of a dictionary and opening them.
#include "reference/wickett_engine.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/cm_functable.h"
#include "platform/core/user_setup.h"
#include "platform/windows.h"


namespace {

// LoadDRMLib stores the addresses in this order, so a new name needs its take line at the same
// place. Each of these entries is required.
const char* const kEntries[] = {"RM_Error",  "RM_Close",  "RM_Stat",       "RM_Login2",
                                "RM_Logout2", "RM_Create2", "RM_Open2",     "RM_Drop2",
                                "RM_Insert", "RM_Update", "RM_Delete",     "RM_Get",
                                "RM_Step",   "RM_GetPosition", "RM_GetDirect"};
constexpr int kEntryCount = sizeof kEntries / sizeof kEntries[0];

// The open words the dictionaries are made with, unless the configuration
// names others.
const char kFirstWordDefault[] = "Vadavoze";
// Open and Drop turn to this one only after the first word has failed.
const char kSecondWordDefault[] = "Q's";

// A setting of the configuration's section "Reference", else `def`.
const char* ReferenceSetting(const char* key, const char* def) {
  // Falls back to `def` when the host offers no function table or no configuration call. An empty
  // setting counts as absent too.
  if (!cmft_FuncTablep) return def;
  auto getConfig = cmft::Entry<CMFT_GetConfigFn>(CMFT_GETCONFIG);
  char* answer = nullptr;
  if (getConfig) getConfig(0, "Reference", key, def, &answer);
  return answer && *answer ? answer : def;
}

// The position of `suffix` at the end of `path` ignoring case, or -1.
int SuffixAt(const char* path, const char* suffix) {
  // For "ABCD.DIC" and "d.dic" the lengths are 8 and 5, so the answer is 3 and the stem is "ABC".
  // The length test comes first, as path + n - m would otherwise point before the text.
  const size_t n = std::strlen(path), m = std::strlen(suffix);
  return n >= m && strcasecmp(path + n - m, suffix) == 0 ? static_cast<int>(n - m) : -1;
}

// The user file's suffix in the letter case of the index file's.
void UserSuffix(const char* indexSuffix, char* out) {
  // Goes letter by letter: "I.IDX" gives "U.UDC" and "I.idx" gives "U.udc". `indexSuffix` must
  // have five characters and `out` room for six.
  const char plain[] = "u.udc";
  for (int i = 0; i < 5; ++i) {
    const bool upper = indexSuffix[i] >= 'A' && indexSuffix[i] <= 'Z';
    out[i] = upper ? static_cast<char>(plain[i] - 'a' + 'A') : plain[i];
  }
  out[5] = 0;
}

// The index file's free text with the user file's kind in place of the
// index's, cut to fit its field at a character boundary.
std::string UserFileText(const char* indexText) {
  static const char kIndexKind[] = "索引ﾌｧｲﾙ";
  static const char kUserKind[] = "ﾕｰｻﾞ書込辞書";
  std::string text(indexText);
  const size_t at = text.find(kIndexKind);
  // Only the first occurrence is replaced; a text without it is kept as it is. The - 1 leaves out
  // the literal's terminator.
  if (at != std::string::npos) text.replace(at, sizeof kIndexKind - 1, kUserKind);
  size_t cut = std::min(text.size(), static_cast<size_t>(wickett::kFileTextSize - 1));
  // Bytes of the form 10xxxxxx continue a UTF-8 character. The cut moves back until it stands
  // before a first byte, so no character is split; a text that fits whole is not touched.
  while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return text.substr(0, cut);
}

}  // namespace

// The state lives in a movable memory block, so it has an address only between Dic_Lock and
// Dic_Unlock. If the allocation fails, m_hState is null and m_pState stays null even under the
// lock.
CWickettEngine::CWickettEngine(NSIO_MNG* mng, NSIO_FLAG flag) : CDrmEngineRep(mng, flag) {
  m_hState = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(tagDRMSTATE));
  if (auto* state = static_cast<tagDRMSTATE*>(m_hState ? GlobalLock(m_hState) : nullptr)) {
    state->list = nullptr;
    state->listCount = 0;
    state->listIndex = 0;
    GlobalUnlock(m_hState);
  }
}

CWickettEngine::~CWickettEngine() {
  // Brings m_pState and m_pList up to date, as the list can be reached only through the locked
  // state block.
  Dic_Lock();
  if (m_pState) {
    if (m_pList) {
      // A locked list is unlocked before it is freed. The other branch is for a list whose lock
      // failed, which has nothing to unlock.
      GlobalUnlock(m_pState->list);
      GlobalFree(m_pState->list);
      m_pList = nullptr;
      m_pState->list = nullptr;
    } else if (m_pState->list) {
      GlobalFree(m_pState->list);
      m_pState->list = nullptr;
    }
  }
  // Forces the depth to one, so the next call really unlocks the block however many locks were
  // still open.
  m_nLockCount = 1;
  Dic_Unlock();
  // Only after the unlock above, which still uses the block's handle.
  if (m_hState) GlobalFree(m_hState);
  FreeDRMLib();
  m_bLoadTried = 0;
}

// Has to run before the first call that loads the module, since LoadDRMLib reads the path and
// option only once. A null path keeps the former one.
int CWickettEngine::Init(const char* module, WORD option, int) {
  if (module) std::snprintf(m_szModulePath, sizeof m_szModulePath, "%s", module);
  m_wOption = option;
  return 1;
}

int CWickettEngine::LoadDRMLib() {
  // Later calls repeat the first result, so a failed load is not tried again.
  if (m_bLoadTried) return m_hModule != nullptr;
  m_bLoadTried = 1;
  if (!(m_wOption & DRM_ENABLE_RECORD)) return 0;
  // A bare name would be looked for along the loader's search path: only a
  // module named by its absolute path is loaded.
  HMODULE module = m_szModulePath[0] == '/' ? LoadLibrary(m_szModulePath) : nullptr;
  if (!module) {
    // Marks only a module that could not be loaded; a switched-off option or a missing entry
    // leaves m_nStatus as it was.
    m_nStatus = -2;
    return 0;
  }
  void* found[kEntryCount] = {};
  for (int i = 0; i < kEntryCount; ++i) {
    found[i] = reinterpret_cast<void*>(GetProcAddress(module, kEntries[i]));
    // One missing entry gives up the whole module, so callers need no null test for single
    // functions.
    if (!found[i]) {
      FreeLibrary(module);
      return 0;
    }
  }
  Module* entries = new (std::nothrow) Module();
  if (!entries) {
    FreeLibrary(module);
    return 0;
  }
  int i = 0;
  // Each call takes the next address, so the lines below must keep the order of kEntries; the cast
  // would hide a wrong pairing.
  auto take = [&found, &i](auto& slot) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(found[i++]);
  };
  take(entries->Error);
  take(entries->Close);
  take(entries->Stat);
  take(entries->Login2);
  take(entries->Logout2);
  take(entries->Create2);
  take(entries->Open2);
  take(entries->Drop2);
  take(entries->Insert);
  take(entries->Update);
  take(entries->Delete);
  take(entries->Get);
  take(entries->Step);
  take(entries->GetPosition);
  take(entries->GetDirect);
  // Both members are set only here, at the end, so a non-null m_hModule means that the table is
  // complete.
  m_hModule = module;
  m_pModule = entries;
  return 1;
}

// m_bLoadTried is left set, so LoadDRMLib answers 0 from here on and does not load again.
void CWickettEngine::FreeDRMLib() {
  if (m_hModule) FreeLibrary(static_cast<HMODULE>(m_hModule));
  m_hModule = nullptr;
  delete m_pModule;
  m_pModule = nullptr;
}

// Locks can be nested: the memory is locked once, and further calls only raise the depth that is
// returned. Each call needs its own Dic_Unlock.
int CWickettEngine::Dic_Lock() {
  if (!m_pState && m_hState) m_pState = static_cast<tagDRMSTATE*>(GlobalLock(m_hState));
  // Tested apart from the state block, so a list that came into being under an outer lock is
  // picked up by the next Dic_Lock.
  if (m_pState && m_pState->list && !m_pList) {
    m_pList = static_cast<tagLIST*>(GlobalLock(m_pState->list));
  }
  return ++m_nLockCount;
}

int CWickettEngine::Dic_Unlock() {
  // An inner unlock leaves the memory locked and the pointers valid.
  if (m_nLockCount >= 2) return --m_nLockCount;
  // The list goes first, because its handle is read from the state block that is unlocked after
  // it. Pointers into either block must not be used after this.
  if (m_pList && m_pState) GlobalUnlock(m_pState->list);
  m_pList = nullptr;
  if (m_pState) GlobalUnlock(m_hState);
  m_pState = nullptr;
  m_nLockCount = 0;
  return 0;
}

int CWickettEngine::Dic_Login() {
  // A second login without a logout answers 0 and does not reach the module.
  if (!LoadDRMLib() || m_bLogin) return 0;
  if (m_pModule->Login2(0, 2) == -1) return 0;
  m_bLogin = 1;
  return 1;
}

int CWickettEngine::Dic_Logout() {
  if (!LoadDRMLib() || !m_bLogin) return 0;
  const int answer = m_pModule->Logout2(0, 2);
  // Cleared whatever the module answered, so a new login is possible even after a failed logout.
  m_bLogin = 0;
  return answer;
}

int CWickettEngine::Dic_GetIndexType() {
  // The two bytes are combined only to see whether either is set. Without a lock there is no state
  // block and the answer is 0.
  return m_pState && (m_pState->header[wickett::kHeaderIndexType] |
                      m_pState->header[wickett::kHeaderIndexType + 1]) != 0
             ? 1
             : 0;
}

// The attribute is not used: this engine has one background and one text colour for all texts.
DWORD CWickettEngine::GetBkColor(DWORD) { return GetSysColor(24); }
DWORD CWickettEngine::GetTextColor(DWORD) { return GetSysColor(23); }

// The short-buffer error also comes back as -1 but does not count as a failure here.
bool CWickettEngine::Failed(int rc) { return rc == -1 && m_pModule->Error() != recordmgr::kErrShort; }

// The path buffer holds stem + suffix; a path that does not fit is cut
// (its file then does not open).
const char* CWickettEngine::PathOf(const char* stem, const char* suffix) {
  // The result always lies in m_szPath, so the next path built overwrites the one before. A caller
  // that needs two paths has to copy the first.
  const std::string path = std::string(stem) + suffix;
  const size_t n = std::min(path.size(), sizeof m_szPath - 1);
  std::memcpy(m_szPath, path.data(), n);
  m_szPath[n] = 0;
  return m_szPath;
}

const char* CWickettEngine::idxPathName() {
  return m_pState ? PathOf(m_pState->indexStem, m_szIndexSuffix) : nullptr;
}
const char* CWickettEngine::orgPathName() {
  return m_pState ? PathOf(m_pState->dataStem, m_szDataSuffix) : nullptr;
}
// The user file stands beside the index file and shares its stem: ABCI.IDX goes with ABCU.UDC.
const char* CWickettEngine::usrPathName() {
  if (!m_pState) return nullptr;
  char suffix[6];
  UserSuffix(m_szIndexSuffix, suffix);
  return PathOf(m_pState->indexStem, suffix);
}

short CWickettEngine::Open(const char* path, int mode) {
  short h = m_pModule->Open2(path, ReferenceSetting("OpenWord", kFirstWordDefault), mode, 500, 2);
  // The second word is tried after any failure of the first, so a later Error() speaks of this
  // second attempt.
  if (h == -1) h = m_pModule->Open2(path, ReferenceSetting("OpenWord2", kSecondWordDefault), mode, 500, 2);
  return h;
}

// True as soon as one of the two words lets the file be dropped.
bool CWickettEngine::Drop(const char* path) {
  if (m_pModule->Drop2(path, ReferenceSetting("OpenWord", kFirstWordDefault), 2) != -1) return true;
  return m_pModule->Drop2(path, ReferenceSetting("OpenWord2", kSecondWordDefault), 2) != -1;
}

int CWickettEngine::openIdxDic(int mode) {
  if (!Ready()) return 0;
  // The index is changed in place: the record manager writes every change
  // atomically, so no probe of the file comes first.
  m_pState->indexHandle = Open(idxPathName(), mode);
  // The handle is stored even when it is -1, so a failed open replaces the former number.
  return m_pState->indexHandle != -1;
}

void CWickettEngine::closeIdxDic() {
  // Only the module's side is closed; the number stays in the state block, where Dic_Open still
  // reads it.
  if (Ready()) m_pModule->Close(m_pState->indexHandle);
}

int CWickettEngine::openDatDic(int user, int mode) {
  if (!Ready()) return 0;
  const short h = Open(user ? usrPathName() : orgPathName(), mode);
  // On failure the stored handle is not touched, unlike in openIdxDic.
  if (h != -1) {
    (user ? m_pState->userHandle : m_pState->originalHandle) = h;
    return 1;
  }
  // Only a missing user file that is wanted for update is created. Reading one that does not exist
  // fails, so counting its records never makes a file.
  if (m_pModule->Error() != recordmgr::kErrNoFile || !user || mode != recordmgr::kModeUpdate) {
    return 0;
  }
  return createUserDic();
}

void CWickettEngine::closeDatDic(int user) {
  if (Ready()) m_pModule->Close(user ? m_pState->userHandle : m_pState->originalHandle);
}

// Creates the file, writes its free text directly, inserts a first record through the module and
// leaves the file open for update. The state must be locked, as the paths and the handle live
// there.
int CWickettEngine::createUserDic() {
  // Records of varying length with a 6-byte fixed part; one key, the
  // record number, an integer.
  static const uint8_t kFile[recordmgr::kFileDescSize] = {6, 0, 0x00, 0x08, 1, 0, 0, 0,
                                                          0, 0, 1, 0, 0, 0, 0, 0};
  static const uint8_t kKey[recordmgr::kKeyDescSize] = {1, 0, 4, 0, 0x00, 0x01, 0, 0,
                                                        0, 0, 1, 0, 0, 0, 0, 0};
  // Copied because idxPathName below builds its path in the same m_szPath.
  char userPath[sizeof m_szPath];
  std::snprintf(userPath, sizeof userPath, "%s", usrPathName());
  if (m_pModule->Create2(userPath, kFile, 1, kKey, nullptr, recordmgr::kCreateKeep, 2) == -1) return 0;
  // The index's free text names the dictionary; the user file's says it
  // holds the user's texts.
  char text[wickett::kFileTextSize + 1] = {};
  // Reads the text at its offset in the file, past the module. The extra byte of `text` keeps it
  // terminated even when the whole field is filled.
  const int in = open(idxPathName(), O_RDONLY | O_CLOEXEC);
  if (in >= 0) {
    const ssize_t got = pread(in, text, wickett::kFileTextSize, wickett::kFileTextOffset);
    close(in);
    // The text is an extra: if it cannot be read or written, the creation goes on without it.
    if (got > 0) {
      // The whole zero-filled field is written, so no bytes follow the text's end as leftovers.
      char field[wickett::kFileTextSize] = {};
      const std::string changed = UserFileText(text);
      std::memcpy(field, changed.data(), changed.size());
      const int out = open(userPath, O_WRONLY | O_CLOEXEC);
      if (out >= 0) {
        (void)!pwrite(out, field, sizeof field, wickett::kFileTextOffset);
        close(out);
      }
    }
  }
  // The first record names the dictionary with a "u".
  char name[DRM_NAME_SIZE];
  // Takes away the folder, the extension and the suffix letter: ABCu.udc gives ABC, and the record
  // then says ABCu.
  Dic_GetFileName(userPath, name, sizeof name);
  // The record begins with zero bytes for its head; the size passed to Insert counts them, the
  // name, the "u" and the terminator.
  std::string first(wickett::kRecordHead, '\0');
  first += name;
  first += "u";
  first += '\0';
  short h = Open(userPath, recordmgr::kModeUpdate);
  if (h == -1) return 0;
  const int inserted = m_pModule->Insert(h, first.data(), static_cast<int>(first.size()), 0);
  // Closed before the result is tested, so a failed insert does not leave the file open.
  m_pModule->Close(h);
  if (inserted == -1) return 0;
  // Opened again, and this handle is the one that stays in the state for the caller.
  h = Open(userPath, recordmgr::kModeUpdate);
  if (h == -1) return 0;
  m_pState->userCount = 0;
  m_pState->userHandle = h;
  return 1;
}

// Opens the file, asks for its statistics and closes it again. A file that cannot be opened or
// asked counts as 0 records.
int CWickettEngine::getRecordCount(int user) {
  if (!Ready() || !openDatDic(user, recordmgr::kModeRead)) return 0;
  uint8_t stat[recordmgr::kStatSize] = {};
  uint8_t extra[recordmgr::kStatSize] = {};
  int length = 0;
  const int rc = m_pModule->Stat(user ? m_pState->userHandle : m_pState->originalHandle, stat, &length, extra);
  closeDatDic(user);
  if (rc == -1) return 0;
  // The count is stored low byte first: 0x2C, 0x01, 0, 0 is 300. The top byte is made unsigned
  // before the shift, as a value from 0x80 up would not fit an int.
  return static_cast<int>(stat[6] | stat[7] << 8 | stat[8] << 16 | static_cast<uint32_t>(stat[9]) << 24);
}

// Keeps the part after the last separator and drops the extension with the letter before it:
// "C:\DIC\ABCD.DIC" gives "ABC".
void CWickettEngine::Dic_GetFileName(const char* path, char* out, size_t size) {
  if (!out || size == 0) return;
  out[0] = 0;
  if (!path) return;
  const char* name = path;
  for (const char* p = path; *p; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  }
  std::string part(name);
  const size_t dot = part.rfind('.');
  if (dot != std::string::npos) {
    // A name that starts with its only dot has no letter to drop and becomes empty.
    part.resize(dot > 0 ? dot - 1 : 0);
  } else if (!part.empty()) {
    part.pop_back();
  }
  std::snprintf(out, size, "%s", part.c_str());
}

// Gives the data file's path without its suffix, not a folder. `out` must have room for
// DRM_NAME_SIZE characters, and the state must be locked.
int CWickettEngine::Dic_GetPathName(char* out) {
  if (!out || !m_pState || !m_pState->dataStem[0]) return 0;
  std::snprintf(out, DRM_NAME_SIZE, "%s", m_pState->dataStem);
  return 1;
}

// Tries the configured folders first and then the name as a path of its own. "ABC" stands for
// ABCD.DIC in the data folder and ABCI.IDX in the index folder.
int CWickettEngine::OpenDic(const char* name, int* error) {
  if (!name) name = m_DicType.Name();
  char base[DRM_NAME_SIZE] = {};
  _splitpath(name, nullptr, nullptr, base, nullptr);
  char dataFolder[DRM_NAME_SIZE] = {};
  char indexFolder[DRM_NAME_SIZE] = {};
  // For this one name both files are looked for in the same folder.
  const bool multi2 = strcasecmp(base, "RARORUV") == 0;
  // Both folders have to be configured; without them the second attempt below is not made either.
  if (GetMVPath(multi2 ? "MVDICMULTIDIC2" : "MVDICMULTIDIC", dataFolder, sizeof dataFolder) <= 0 ||
      GetMVPath(multi2 ? "MVDICMULTIDIC2" : "MVDICMULTIDICIDX", indexFolder, sizeof indexFolder) <= 0) {
    return 0;
  }
  const auto joined = [](const char* folder, const std::string& file) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    return path + file;
  };
  int result = Dic_Open(joined(dataFolder, std::string(name) + "D.DIC").c_str(),
                        joined(indexFolder, std::string(name) + "I.IDX").c_str(), error);
  if (!result) {
    // This attempt sets `error` anew, so after two failures the caller sees the reason of the
    // second.
    result = Dic_Open((std::string(name) + "D.DIC").c_str(), (std::string(name) + "I.IDX").c_str(), error);
  }
  return result;
}

// Checks both files by opening and closing them and fills the state block. The error is 1 for a
// data path that does not fit the pattern or a missing data file, 2 for the same with the index, 3
// for another failure with the index and 4 for one with the data file.
int CWickettEngine::Dic_Open(const char* dataPath, const char* indexPath, int* error) {
  int ignored = 0;
  if (!error) error = &ignored;
  if (!dataPath || !indexPath || !Ready()) return 0;
  tagDRMSTATE* s = m_pState;
  if (s->indexHandle != -1 && s->originalHandle != -1 && s->dataStem[0] && s->indexStem[0] &&
      std::strncmp(dataPath, s->dataStem, std::strlen(s->dataStem)) == 0 &&
      std::strncmp(indexPath, s->indexStem, std::strlen(s->indexStem)) == 0) {
    return 1;
  }
  *error = 0;
  // The suffixes are found without regard to case; the paths are opened in
  // their own case.
  const int dataCut = SuffixAt(dataPath, "d.dic");
  // The stem has to fit its field with the terminator, so a stem exactly as long as the field is
  // refused too.
  if (dataCut < 0 || dataCut >= static_cast<int>(sizeof s->dataStem)) {
    *error = 1;
    return 0;
  }
  const int indexCut = SuffixAt(indexPath, "i.idx");
  if (indexCut < 0 || indexCut >= static_cast<int>(sizeof s->indexStem)) {
    *error = 2;
    return 0;
  }
  // Copies the first dataCut characters only. The suffixes are kept apart so that the path
  // functions can join them again in their own letter case.
  std::snprintf(s->dataStem, sizeof s->dataStem, "%.*s", dataCut, dataPath);
  std::snprintf(s->indexStem, sizeof s->indexStem, "%.*s", indexCut, indexPath);
  std::snprintf(m_szDataSuffix, sizeof m_szDataSuffix, "%s", dataPath + dataCut);
  std::snprintf(m_szIndexSuffix, sizeof m_szIndexSuffix, "%s", indexPath + indexCut);

  int result = 0;
  int indexCount = 0;
  unsigned char header[wickett::kHeaderRecord] = {};
  if (!openIdxDic(recordmgr::kModeRead)) {
    *error = m_pModule->Error() == recordmgr::kErrNoFile ? 2 : 3;
  } else {
    uint8_t stat[recordmgr::kStatSize] = {};
    uint8_t extra[recordmgr::kStatSize] = {};
    int length = 0;
    // If the statistics cannot be had, the count stays 0 and the opening goes on.
    if (m_pModule->Stat(s->indexHandle, stat, &length, extra) == 0) {
      indexCount = static_cast<int>(stat[6] | stat[7] << 8 | stat[8] << 16 |
                                    static_cast<uint32_t>(stat[9]) << 24);
    }
    closeIdxDic();
    if (!openDatDic(0, recordmgr::kModeRead)) {
      *error = m_pModule->Error() == recordmgr::kErrNoFile ? 1 : 4;
    } else {
      int length2 = sizeof header;
      m_pModule->GetDirect(s->originalHandle, header, &length2, 1, 0, 0);
      closeDatDic(0);
      result = 1;
    }
  }
  // From here on the state is set after a failure too, so nothing of the former dictionary's
  // header, entry or keywords is left.
  std::memcpy(s->header, header + wickett::kRecordHead, sizeof s->header);
  std::memset(s->entry, 0, sizeof s->entry);
  std::memset(s->head, 0, sizeof s->head);
  s->indexCount = indexCount;
  s->position = getStartPosition();
  s->listValid = 0;
  getIndexHead();
  std::memset(s->keyword, 0, sizeof s->keyword);
  std::memset(s->keyword2, 0, sizeof s->keyword2);
  s->condition = 0;
  s->listValid = 0;
  // The counts come late because getRecordCount opens the files by the stems and suffixes stored
  // above. A dictionary without a user file gets 0 there.
  s->originalCount = getRecordCount(0);
  s->userCount = getRecordCount(1);
  return result;
}
