// Opening an engine context from the shared blocks (EngOpenCtx).
//
// The per-profile block keeps a template of the open parameters at offset
// 3156: a 32-bit image whose pointer slots hold -1 ("not given") or an
// offset into the block. The template is read slot by slot into the native
// QUIBOPENPARM, never cast onto it; the records the parameters point to are
// built here from the block's areas, and everything built is freed after
// the open (the session copies what it keeps).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ce/soto/if.h"
#include "common/drm_if_data.h"
#include "common/quib_openparm.h"
#include "platform/core/app_detect.h"
#include "platform/core/shared_data.h"
#include "platform/core/user_setup.h"
#include "shell/eng.h"

namespace {

constexpr size_t kTemplate = 3156;
constexpr DWORD kNone32 = 0xFFFFFFFF;
constexpr int kPathBuffer = 261;
constexpr size_t kAppListOffset = 1848;
constexpr size_t kAppListMax = 260;
constexpr int kAppRecords = 50;
constexpr int kAppSlots = 54;

// The blocks and what the open builds; freed when the open is done.
class OpenBuilder {
 public:
  OpenBuilder() : m_shared(reinterpret_cast<BYTE*>(lpShared)), m_tmpl(m_shared + kTemplate) {}

  BYTE* Shared(size_t offset) const { return m_shared + offset; }
  char* SharedText(size_t offset) const { return reinterpret_cast<char*>(Shared(offset)); }
  DWORD SharedDword(size_t offset) const { return SharedField<DWORD>(m_shared, offset); }
  DWORD Tmpl(size_t offset) const { return SharedField<DWORD>(m_tmpl, offset); }
  void CopyTmpl(void* target, size_t offset, size_t bytes) const {
    std::memcpy(target, m_tmpl + offset, bytes);
  }

  // A pointer slot of the template: -1 stays "not given"; an offset is
  // relocated into the block, and one that lies outside it is not given.
  void* Relocated(size_t offset) const {
    const DWORD v = Tmpl(offset);
    if (v == kNone32 || v >= SHARED_DATA_SIZE) return QuibOpNoPointer();
    return Shared(v);
  }
  // A slot the open does not build: -1 stays "not given"; any other value
  // of the 32-bit image is no address of this process.
  void* Unrelocated(size_t offset) const {
    return Tmpl(offset) == kNone32 ? QuibOpNoPointer() : nullptr;
  }

  // A zero-filled block that lives until the open is done, or null.
  template <typename T>
  T* New(size_t count = 1) {
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[sizeof(T) * count]());
    if (block == nullptr) return nullptr;
    T* p = reinterpret_cast<T*>(block.get());
    try {
      m_owned.push_back(std::move(block));
    } catch (...) {
      return nullptr;
    }
    return p;
  }

  // A 261-byte buffer with `folder` and `name` joined by a separator, or
  // null. The folders of the block are this platform's paths.
  char* Path(const char* folder, const char* name) {
    char* buffer = New<char>(kPathBuffer);
    if (buffer == nullptr) return nullptr;
    const size_t n = strnlen(folder, SHARED_PATH_SIZE);
    const bool separated = n == 0 || folder[n - 1] == '/' || folder[n - 1] == '\\';
    std::snprintf(buffer, kPathBuffer, "%.*s%s%s", static_cast<int>(n), folder,
                  separated ? "" : "/", name);
    return buffer;
  }
  // A copy of a 260-byte path of the block, or null.
  char* PathCopy(size_t offset) {
    char* buffer = New<char>(SHARED_PATH_SIZE);
    if (buffer != nullptr) {
      std::memcpy(buffer, Shared(offset), SHARED_PATH_SIZE);
      buffer[SHARED_PATH_SIZE - 1] = 0;
    }
    return buffer;
  }

 private:
  BYTE* m_shared;
  const BYTE* m_tmpl;
  std::vector<std::unique_ptr<BYTE[]>> m_owned;
};

const char* DicFolder() { return lpShared->szInstallFolder; }
const char* UserFolder() { return lpShared->szUserFolder; }

// Everything of the template that is no pointer: the option areas and the
// reserved bytes, at their 32-bit offsets.
void CopyTemplateWords(const OpenBuilder& b, QUIBOPENPARM* parm) {
  b.CopyTmpl(parm, 0, offsetof(QUIBOPENPARM, pDicSet));
  b.CopyTmpl(parm->byReserved296, 296, sizeof parm->byReserved296);
  b.CopyTmpl(parm->byReserved328, 328, sizeof parm->byReserved328);
  b.CopyTmpl(parm->byReserved396, 396, sizeof parm->byReserved396);
  b.CopyTmpl(parm->byReserved432, 432, sizeof parm->byReserved432);
  b.CopyTmpl(parm->wDicOption, 560, sizeof parm->wDicOption);
  b.CopyTmpl(parm->wOption3, 612, sizeof parm->wOption3);
  b.CopyTmpl(parm->byReserved668, 668, sizeof parm->byReserved668);
  b.CopyTmpl(parm->byReserved736, 736, sizeof parm->byReserved736);
}

void RelocateSlots(const OpenBuilder& b, QUIBOPENPARM* parm) {
  parm->pSuffix = static_cast<char*>(b.Relocated(392));
  parm->pCmntMark[0] = static_cast<WCHAR*>(b.Relocated(400));
  parm->pCmntMark[1] = static_cast<WCHAR*>(b.Relocated(404));
  parm->pCmntIndexMark = static_cast<WCHAR*>(b.Relocated(408));
  parm->pKigo1 = static_cast<WCHAR*>(b.Relocated(412));
  parm->pKigo0 = static_cast<WCHAR*>(b.Relocated(416));
  parm->pKigo2 = static_cast<WCHAR*>(b.Relocated(420));
  parm->pExpressionDisabled = static_cast<WORD*>(b.Relocated(424));
  parm->pFormerKanaKeys = static_cast<WORD*>(b.Relocated(428));
}

char* PathOrNone(char* path) {
  return path[0] != 0 ? path : static_cast<char*>(QuibOpNoPointer());
}

void BuildDicSets(QUIBOPENPARM* parm, QUIBOPENDICSET* sets) {
  for (int j = 0; j < QUIBOP_DICSET_COUNT; ++j) {
    tag_SharedDicSet& area = lpShared->DicSet[j];
    QUIBOPENDICSET& set = sets[j];
    set.pUserTitle = area.wzTitle;
    // An empty path of the block names no file, which the engine takes as
    // "not given" rather than a file without a name.
    set.pSetFile = PathOrNone(area.szUserDic);
    for (int k = 0; k < QUIBOP_DICSET_FILES; ++k) set.pFile[k] = PathOrNone(area.szSysDic[k]);
    for (int k = 0; k < QUIBOP_DICSET_FILES; ++k) {
      set.dwFileFlag[k] = SharedField<DWORD>(area.Switch, 4 * k);
    }
    set.byGakuFile = area.bLearn[0];
    set.byEijiRegType = area.bLearn[1];
    set.byCatLearn = area.bLearn[2];
    std::memcpy(set.byJapp, area.bLearn + 3, sizeof set.byJapp);
    set.dwTakeIn = static_cast<DWORD>(area.nLast);
    set.pDicFolder = lpShared->szInstallFolder;
    // The dictionary engine takes the second folder as an 8-bit path.
    set.pDicFolder2 = reinterpret_cast<WCHAR*>(lpShared->szUserFolder);
    parm->pDicSet[j] = &set;
  }
}

// Ten paths of the block and their ten values.
QUIBOPENDICLIST* DicList(OpenBuilder& b, size_t paths, size_t values) {
  auto* list = b.New<QUIBOPENDICLIST>();
  if (list == nullptr) return nullptr;
  for (int k = 0; k < QUIBOP_LIST_COUNT; ++k) {
    list->pPath[k] = b.Shared(paths + SHARED_PATH_SIZE * k);
    list->dwValue[k] = b.SharedDword(values + 4 * k);
  }
  return list;
}

SPELLCHECKDATA* SpellCheck(OpenBuilder& b) {
  auto* spell = b.New<SPELLCHECKDATA>();
  if (spell == nullptr) return nullptr;
  spell->pDicPath[0] = b.Path(DicFolder(), "QUIB20SP.DSS");
  spell->pDicPath[1] = b.Path(DicFolder(), "QUIB20SJ.DSS");
  spell->pDicPath[2] = b.Path(UserFolder(), "QUIB20SU.DSS");
  spell->pLibPath = b.Path(DicFolder(), "QUIB20SP.DLL");
  for (int k = 0; k < 4; ++k) spell->dwOption[k] = b.SharedDword(55024 + 4 * k);
  spell->dwKind = b.SharedDword(55040);
  return spell;
}

char** KanjiInfo(OpenBuilder& b) {
  char** paths = b.New<char*>(2);
  if (paths == nullptr) return nullptr;
  paths[0] = b.Path(DicFolder(), "QUIB20TE.DLL");
  paths[1] = b.Path(DicFolder(), "QUIB20.DKD");
  return paths;
}

DRMIFDATA_EX* Reference(OpenBuilder& b) {
  auto* drm = b.New<DRMIFDATA_EX>();
  if (drm == nullptr) return nullptr;
  char folder[MV_PATH_SIZE + 1] = {};
  GetMVPath("MVLIB32", folder, MV_PATH_SIZE);
  size_t n = strnlen(folder, MV_PATH_SIZE);
  if (n > 0 && (folder[n - 1] == '\\' || folder[n - 1] == '/')) folder[--n] = 0;
  char* recordModule = b.Path(folder, "MVDRM.DLL");
  for (int k = 0; k < DRMIF_DIC_COUNT; ++k) {
    drm->pJpnDic[k] = b.PathCopy(70024 + SHARED_PATH_SIZE * k);
    drm->pEngDic[k] = b.PathCopy(77824 + SHARED_PATH_SIZE * k);
    drm->dwJpnFlag[k] = b.SharedDword(85624 + 4 * k);
    drm->dwEngFlag[k] = b.SharedDword(85744 + 4 * k);
  }
  drm->pRichModule = b.Path(DicFolder(), "QUIB20RT.DLL");
  drm->dwSearchTarget = b.SharedDword(85864);
  drm->dwEngStatus = b.SharedDword(85868);
  drm->dwEnable = b.SharedDword(70020);
  drm->pRecordModule = recordModule;
  drm->wEnabledType = SharedField<WORD>(lpShared, 85878);
  return drm;
}

QUIBOPENABBREV* Abbreviation(OpenBuilder& b) {
  auto* abbrev = b.New<QUIBOPENABBREV>();
  if (abbrev == nullptr) return nullptr;
  abbrev->pHead = b.Shared(55052);
  for (int k = 0; k < QUIBOP_ABBREV_FILES; ++k) {
    abbrev->pPath[k] = b.SharedText(55312 + SHARED_PATH_SIZE * k);
    abbrev->dwValue[k] = b.SharedDword(63112 + 4 * k);
  }
  return abbrev;
}

std::string Upper(const char* text, size_t max) {
  std::string s(text, strnlen(text, max));
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The correction of confirmed text is off in the programs the block lists.
// The comparison works on upper-cased copies; the block stays as it is.
void ApplyApplicationList(const OpenBuilder& b, QUIBOPENPARM* parm) {
  const std::string list = Upper(b.SharedText(kAppListOffset), kAppListMax);
  const std::string self = Upper(g_szProcessFileName, sizeof g_szProcessFileName);
  if (!list.empty() && !self.empty() && list.find(self) != std::string::npos) {
    QuibOpSetWord(parm, 244, 0);
  }
}

AUTO_ALPHAINPUT_DATA** ApplicationRecords(OpenBuilder& b) {
  auto** records = b.New<AUTO_ALPHAINPUT_DATA*>(kAppSlots);
  if (records == nullptr) return nullptr;
  for (int k = 0; k < kAppRecords; ++k) {
    const char* name = b.SharedText(89240 + 33 * k);
    if (name[0] == 0) break;
    auto* record = b.New<AUTO_ALPHAINPUT_DATA>();
    if (record == nullptr) break;
    record->dwValue1 = b.SharedDword(88840 + 4 * k);
    record->dwValue2 = b.SharedDword(89040 + 4 * k);
    std::strncpy(record->szText, name, AUTO_ALPHAINPUT_TEXT_MAX);
    records[k] = record;
  }
  return records;
}

}  // namespace

namespace {

// The host's file manager, through which engine contexts reach their
// files; set by whoever drives the shell, used by its one thread.
NSIO_MNG* g_pEngFileManager = nullptr;
constexpr NSIO_FLAG kEngOpenFlag = 2;

void* OpenWithQUIBopen(QUIBOPENPARM* parm, void*) {
  return QUIBopen(parm, nullptr, g_pEngFileManager, kEngOpenFlag);
}

}  // namespace

void EngSetFileManager(NSIO_MNG* io) { g_pEngFileManager = io; }
NSIO_MNG* EngFileManager() { return g_pEngFileManager; }

namespace {

std::vector<EngOption> g_openOptions;

}  // namespace

void EngSetOpenOptions(const std::vector<EngOption>& options) { g_openOptions = options; }

void* EngOpenCtx() {
  void* context = EngOpenCtxWith(OpenWithQUIBopen, nullptr);
  if (context == nullptr) return nullptr;
  for (const EngOption& option : g_openOptions) {
    QUIBCEPACKET packet = {};
    EngSetMode(context, option.request, option.value, &packet);
  }
  return context;
}

void* EngOpenCtxWith(EngOpenFn open, void* data) {
  if (lpShared == nullptr || lpShared_Common == nullptr) return nullptr;
  OpenBuilder b;
  auto* parm = b.New<QUIBOPENPARM>();
  auto* sets = b.New<QUIBOPENDICSET>(QUIBOP_DICSET_COUNT);
  if (parm == nullptr || sets == nullptr) return nullptr;

  CopyTemplateWords(b, parm);
  // Pointer slots start as the template has them; each record built below
  // replaces its slot, and one that cannot be built leaves it so.
  parm->pLinkDic = static_cast<QUIBOPENDICLIST*>(b.Unrelocated(320));
  parm->pSynDic = static_cast<QUIBOPENDICLIST*>(b.Unrelocated(324));
  parm->pSpellCheck = static_cast<SPELLCHECKDATA*>(b.Unrelocated(704));
  parm->pKseData = static_cast<char**>(b.Unrelocated(708));
  parm->pDrmData = b.Unrelocated(712);
  parm->pAbbrevData = static_cast<QUIBOPENABBREV*>(b.Unrelocated(716));
  parm->pCorrectHistory = b.Unrelocated(728);
  RelocateSlots(b, parm);
  BuildDicSets(parm, sets);
  parm->pName = reinterpret_cast<WCHAR*>(b.Shared(offsetof(tag_SharedData, wzUserName)));
  parm->pName2 = reinterpret_cast<WCHAR*>(b.Shared(offsetof(tag_SharedData, wzOrganization)));
  parm->dwSharedMap = fIsNOSHARED == 0 ? 1 : 0;
  parm->pCommonData = VarAzCommonData(lpShared_Common);
  parm->pNaviData = b.Shared(65904);
  if (auto* list = DicList(b, 63248, 65848)) parm->pLinkDic = list;
  if (auto* spell = SpellCheck(b)) parm->pSpellCheck = spell;
  if (auto* kse = KanjiInfo(b)) parm->pKseData = kse;
  if (auto* drm = Reference(b)) parm->pDrmData = drm;
  if (auto* abbrev = Abbreviation(b)) parm->pAbbrevData = abbrev;
  if (auto* list = DicList(b, 86184, 88784)) parm->pSynDic = list;
  ApplyApplicationList(b, parm);
  parm->pFuncDisable =
      reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(lpShared_Common) + 37656);
  parm->pAutoAlpha = ApplicationRecords(b);
  if (lpShared_Common->bCorrectPresent != 0) {
    parm->pCorrectHistory = lpShared_Common->CorrectHistory;
  }
  auto* dates = b.New<S_VARAZ_DATEFORMATLIST>();
  if (dates != nullptr) std::memcpy(dates, b.Shared(90892), sizeof *dates);
  parm->pDateFormat = dates;
  return open(parm, data);
}
