// CManager: the dictionary, registration and learning requests.
//
// Each handler turns one request into commands of the dictionary engine
// (through the session's CQuibDic), and for the completion dictionaries of
// the prediction-dictionary module (CQuibDar, skipped when the session has
// none) or of the association engine (skipped while none is bound). A
// handler builds its request record from zeros and reads its answer back
// out of the record; the answer word is the previous value, the result, or
// 0xFFFF for a refusal or a failed command.
//
// Paths in these requests are the host's texts. They go to the engine as
// they are: the engine admits a path only inside the configured folders
// (dic_path), so a path outside them is refused there and nothing is
// created. Texts the session itself reads (a reading to register, the
// names it tests for the postal-code dictionary) are read only up to the
// size of the buffers they belong in.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/soto/cmanager.h"
#include "common/text_units.h"
#include "platform/core/quib_dar.h"
#include "platform/core/quib_dic.h"

namespace {

constexpr WORD kRefused = QUIBCE_ARG_REFUSED;
constexpr WORD kQuery = QUIBCE_ARG_QUERY;

// A reading to register: at most 256 bytes in reading code, from at most
// twice as many bytes of Shift-JIS (or as many UTF-16 units).
constexpr int kReadingMax = 256;
constexpr int kReadingSourceMax = 2 * kReadingMax;
// The engine's word kinds of registration and deletion.
constexpr DWORD kTangoKindRegister = 2;
constexpr DWORD kTangoKindDelete = 7;
// Entries of the registration part-of-speech list.
constexpr WORD kTanHinNum = 70;
// The prediction module's file-set block: a selector, a path, thirty names
// and thirty flags.
constexpr int kDarNames = 30;
struct DarFileSet {
  DWORD dwSelector;
  char* pszHead;
  char* apszName[kDarNames];
  DWORD adwFlag[kDarNames];
};
static_assert(kDarNames == QUIBOP_ABBREV_FILES, "the abbreviation record fills the block");

char* NameOf(void* p) { return static_cast<char*>(PointerOrNull(p)); }

// A mode request's record fields: the unsigned words (+32 in, +36 the
// previous value) or the signed ones (+12, +16).
enum ModeFlags : int {
  kModeBySet = 1,            // +8 names the set of word 258
  kModeSigned = 2,           // the value lies in lParam / lOldParam
  kModeWhileConverting = 4,  // a change is taken while converting
  kModeSubIndex = 8,         // +40 carries word 260
};

}  // namespace

// ---- Calls ------------------------------------------------------------------

int CManager::CallDic(unsigned long code, tagCMNPAC* record) {
  return m_pQuibDic != nullptr && m_pQuibDic->CallDicCmn(code, record) ? 1 : 0;
}

int CManager::CallDar(unsigned long code, tagCMNPAC_AE* record) {
  return m_pQuibDar != nullptr && m_pQuibDar->CallDarCmn(code, record) ? 1 : 0;
}

int CManager::DicModeRequest(QUIBCEPACKET* packet, unsigned short a, unsigned long get,
                             unsigned long set, int flags, DWORD* previous) {
  WORD& answer = packet->wArg[0];
  tagCMNPAC r = {};
  tagDICFILESET names = {};
  if (flags & kModeBySet) {
    names.dwDicSetNo = packet->wArg[1];
    r.pDicFileSet = &names;
  }
  if (flags & kModeSubIndex) r.dwParam2 = packet->wArg[2];
  const bool isSigned = (flags & kModeSigned) != 0;
  if (a == kQuery) {
    answer = CallDic(get, &r) ? static_cast<WORD>(isSigned ? r.lParam : r.dwParam) : kRefused;
    return 0;
  }
  if (!(flags & kModeWhileConverting) && chkstatus()) {
    answer = kRefused;
    return 0;
  }
  if (isSigned) {
    r.lParam = a;
  } else {
    r.dwParam = a;
  }
  if (!CallDic(set, &r)) {
    answer = kRefused;
    return 0;
  }
  const DWORD old = isSigned ? static_cast<DWORD>(r.lOldParam) : r.dwOldParam;
  if (previous != nullptr) *previous = old;
  answer = static_cast<WORD>(old);
  return 1;
}

// ---- Mode requests ------------------------------------------------------------

void CManager::setgakuMode(QUIBCEPACKET* packet, unsigned short a) {
  packet->wArg[1] = static_cast<WORD>(getSystemDicNo());
  setGakuFile(packet, a);
}

void CManager::setGakuFile(QUIBCEPACKET* packet, unsigned short a) {
  if (DicModeRequest(packet, a, DICCMN_GET_GAKU_MODE, DICCMN_SET_GAKU_MODE, kModeBySet)) {
    SyncRepLearnSwitch();
    modmsg();
  }
}

void CManager::setOkuriMode(QUIBCEPACKET* packet, unsigned short a) {
  if (DicModeRequest(packet, a, DICCMN_GET_OKURI, DICCMN_SET_OKURI, 0)) {
    m_okuriMode = static_cast<short>(a);
  }
}

void CManager::setDICSharedMode(QUIBCEPACKET* packet, unsigned short a) {
  DWORD previous = 0;
  if (DicModeRequest(packet, a, DICCMN_GET_SHARE_DIC, DICCMN_SET_SHARE_DIC, kModeSigned,
                     &previous) &&
      previous != a) {
    SetPreKakuFlg(0);
  }
}

void CManager::SetOnMemoryDic(QUIBCEPACKET* packet, unsigned short a) {
  if (!DicModeRequest(packet, a, DICCMN_GET_ON_MEMORY_DIC, DICCMN_SET_ON_MEMORY_DIC, kModeSigned)) {
    return;
  }
  tagCMNPAC_AE r = {};
  r.lParam = a;
  CallDar(DICCMN_SET_ON_MEMORY_DIC, &r);
  if (m_pDsyEngine != nullptr) {
    DsySetOnMemory(a != 0);
  } else {
    m_dsyOnMemoryPending = a;  // taken when the engine is bound
  }
}

void CManager::SetDicTakeInMode(QUIBCEPACKET* packet, unsigned short a) {
  DicModeRequest(packet, a, DICCMN_GET_TAKE_IN_MODE, DICCMN_SET_TAKE_IN_MODE, kModeBySet);
}

void CManager::setJappMode(QUIBCEPACKET* packet, unsigned short a) {
  DicModeRequest(packet, a, DICCMN_GET_AUTO_APPEND_MODE, DICCMN_SET_AUTO_APPEND_MODE,
                 kModeBySet | kModeSubIndex);
}

void CManager::setEijiRegType(QUIBCEPACKET* packet, unsigned short a) {
  DicModeRequest(packet, a, DICCMN_GET_APPEND_CAPS, DICCMN_SET_APPEND_CAPS, kModeBySet);
}

void CManager::setCatLearnSw(QUIBCEPACKET* packet, unsigned short a) {
  if (DicModeRequest(packet, a, DICCMN_GET_AI_GAKU_MODE, DICCMN_SET_AI_GAKU_MODE, kModeBySet))
    SyncCatSwitches();
}

void CManager::SyncCatSwitches() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  tagDICFILESET names = {};
  names.dwDicSetNo = static_cast<DWORD>(getSystemDicNo());
  tagCMNPAC record = {};
  record.pDicFileSet = &names;
  // A dictionary engine that does not answer leaves them off. The
  // re-analysis of a converted sentence re-chooses pairs through the same
  // co-occurrence data, so it follows the selection's switch.
  const BYTE on = CallDic(DICCMN_GET_AI_GAKU_MODE, &record) && record.dwParam != 0 ? 1 : 0;
  ce->m_byCatMode = on;
  ce->CatGakuSw = on;
  ce->m_byRepAgain = on;
}

void CManager::SyncRepLearnSwitch() {
  if (m_pConvertEngine == nullptr) return;
  m_pConvertEngine->RepGakuMode = getDicGakuMode(getSystemDicNo());
}

void CManager::setZenkakuCodeRule(QUIBCEPACKET* packet, unsigned short a) {
  // Three bits; taken while converting too. The engine's copy of the rule
  // follows the dictionary engine's.
  WORD& answer = packet->wArg[0];
  CConvertEngine* ce = m_pConvertEngine;
  tagCMNPAC r = {};
  if (a == kQuery) {
    if (!CallDic(DICCMN_GET_ZEN_CODE, &r)) {
      answer = kRefused;
      return;
    }
    answer = static_cast<WORD>(r.dwParam & 7);
    if (ce != nullptr) ce->ZenkakuCodeRule = static_cast<short>(answer);
    return;
  }
  r.dwParam = a & 7;
  if (!CallDic(DICCMN_SET_ZEN_CODE, &r)) {
    answer = kRefused;
    return;
  }
  answer = static_cast<WORD>(r.dwOldParam & 7);
  if (ce != nullptr) ce->ZenkakuCodeRule = static_cast<short>(a & 7);
}

void CManager::setSysDFileNo(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  if (a == kQuery) {
    answer = static_cast<WORD>(getSystemDicNo());
    return;
  }
  if (chkstatus()) {
    answer = kRefused;
    return;
  }
  dicSetClose();
  tagCMNPAC r = {};
  r.dwParam = a;
  if (!CallDic(DICCMN_SET_DEFAULT_DIC, &r)) {
    answer = kRefused;
    return;
  }
  answer = static_cast<WORD>(r.dwOldParam);
  if (r.dwOldParam == a) return;
  SetPreKakuFlg(0);
  if (CConvertEngine* ce = m_pConvertEngine) {
    ce->SysDicFileNo = static_cast<short>(a);
    ce->ActDicFileNo = static_cast<short>(a);
  }
  SyncCatSwitches();
  SyncRepLearnSwitch();
  ClearGakuTbl(0);
}

// ---- Opening, closing and making dictionaries -----------------------------------

void CManager::DICopen(QUIBCEPACKET* /*packet*/) {
  // The engine opens the dictionaries on demand.
}

void CManager::DICclose(QUIBCEPACKET* /*packet*/) { dicSetClose(); }

void CManager::DICmake(QUIBCEPACKET* packet, unsigned short a) {
  if (chkstatus()) {
    packet->wArg[0] = kRefused;
    return;
  }
  tagCMNPAC r = {};
  r.pszDicPath = NameOf(packet->pArg[0]);
  r.lParam = a;
  r.pData1 = PointerOrNull(packet->pArg[1]);
  if (!CallDic(DICCMN_MAKE_DIC_FILE, &r)) packet->wArg[0] = kRefused;
}

void CManager::CheckDicShared(QUIBCEPACKET* packet) {
  WORD& answer = packet->wArg[0];
  tagCMNPAC r = {};
  if (chkstatus() || m_pQuibDic == nullptr || !CallDic(DICCMN_CHECK_SHARED_DIC, &r)) {
    answer = kRefused;
    return;
  }
  // The engine reports nothing more than success here.
  answer = 0;
  BYTE buffer[256] = {};
  tagCMNPAC_AE m = {};
  m.pDicFileSet = reinterpret_cast<tagDICFILESET*>(buffer);
  CallDar(DICCMN_CHECK_SHARED_DIC, &m);
}

void CManager::DisableSharedMem(QUIBCEPACKET* /*packet*/) {
  tagCMNPAC r = {};
  CallDic(DICCMN_DISABLE_SHARED_MEMORY, &r);
  tagCMNPAC_AE m = {};
  CallDar(DICCMN_DISABLE_SHARED_MEMORY, &m);
}

void CManager::Process16Report(QUIBCEPACKET* /*packet*/) {
  CheckCreateThread();
  if (m_useThreadMode && !fEnableThread) m_useThreadMode = 0;
  SetDrmIFEnable(0);
}

// ---- Names of the dictionaries ----------------------------------------------------

bool CManager::IsPostalDicName(const char* path) {
  static constexpr char kName[] = "QUIBY7.DIC";
  constexpr size_t m = sizeof kName - 1;
  const size_t n = strnlen(path, kDicPathBufferSize);
  if (n < m || n >= kDicPathBufferSize) return false;
  for (size_t i = 0; i < m; ++i) {
    char c = path[n - m + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kName[i]) return false;
  }
  return n == m || path[n - m - 1] == '\\' || path[n - m - 1] == '/';
}

void CManager::FillDicFileSet(QUIBCEPACKET* packet, tagDICFILESET* names) {
  *names = tagDICFILESET{};
  names->dwDicSetNo = packet->wArg[1];
  names->pszUserDic = NameOf(packet->pArg[0]);
  for (int i = 0; i < kDicSetFileCount; ++i) names->apszDic[i] = NameOf(packet->pArg[1 + i]);
  const DWORD* flags = static_cast<const DWORD*>(PointerOrNull(packet->pArg[11]));
  for (int i = 0; i < kDicSetFileCount; ++i) {
    names->adwDicFlag[i] = flags != nullptr ? flags[i] : i == 0 ? 1 : 0;
  }
}

void CManager::setFilename(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  tagDICFILESET names;
  FillDicFileSet(packet, &names);
  DWORD* flags = static_cast<DWORD*>(PointerOrNull(packet->pArg[11]));
  tagCMNPAC r = {};
  r.pDicFileSet = &names;
  if (a == kQuery) {
    if (!CallDic(DICCMN_GET_DIC_NAME, &r)) {
      answer = kRefused;
      return;
    }
    if (flags != nullptr) std::memcpy(flags, names.adwDicFlag, sizeof names.adwDicFlag);
    return;
  }
  if (chkstatus()) {
    answer = kRefused;
    return;
  }
  // A set that names the postal-code dictionary also gives it to the
  // completion dictionaries first. (The names of a query are buffers for
  // the engine to fill, so they are read only when they are given.)
  for (const char* name : names.apszDic) {
    if (name == nullptr || !IsPostalDicName(name)) continue;
    char copy[kDicPathBufferSize] = {};
    std::memcpy(copy, name, strnlen(name, kDicPathBufferSize - 1));
    OpenAbbrevZipSet(copy, nullptr);
    break;
  }
  if (!CallDic(DICCMN_SET_DIC_NAME, &r)) {
    answer = kRefused;
    return;
  }
  SetPreKakuFlg(0);
}

void CManager::setAbbrevFilename(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  DWORD* flags = static_cast<DWORD*>(PointerOrNull(packet->pArg[11]));
  if (packet->wArg[1] == 0) {
    // The engine's forward-match dictionary.
    tagDICFILESET names;
    FillDicFileSet(packet, &names);
    names.dwDicSetNo = 0;
    tagCMNPAC r = {};
    r.pDicFileSet = &names;
    if (a == kQuery) {
      if (!CallDic(DICCMN_GET_FWD_MATCH_DIC, &r)) {
        answer = kRefused;
        return;
      }
      if (flags != nullptr) std::memcpy(flags, names.adwDicFlag, sizeof names.adwDicFlag);
      return;
    }
    if (chkstatus() || !CallDic(DICCMN_SET_FWD_MATCH_DIC, &r)) answer = kRefused;
    return;
  }
  // The prediction module's dictionaries: ten names of the packet, twenty
  // more left empty.
  DarFileSet block = {};
  block.dwSelector = packet->wArg[1];
  block.pszHead = NameOf(packet->pArg[0]);
  for (int i = 0; i < kDicSetFileCount; ++i) {
    block.apszName[i] = NameOf(packet->pArg[1 + i]);
    block.adwFlag[i] = flags != nullptr ? flags[i] : i == 0 ? 1 : 0;
  }
  tagCMNPAC_AE r = {};
  r.pDicFileSet = reinterpret_cast<tagDICFILESET*>(&block);
  if (a == kQuery) {
    if (!CallDar(DICCMN_GET_FWD_MATCH_DIC, &r)) {
      answer = kRefused;
      return;
    }
    if (flags != nullptr) std::memcpy(flags, block.adwFlag, kDicSetFileCount * sizeof(DWORD));
    return;
  }
  if (chkstatus() || !CallDar(DICCMN_SET_FWD_MATCH_DIC, &r)) answer = kRefused;
}

void CManager::setAbbrevFilenameEx(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  // The abbreviation record: a head path, thirty names and thirty flags.
  auto* record = static_cast<QUIBOPENABBREV*>(PointerOrNull(packet->pArg[0]));
  if (packet->wArg[1] == 0 || record == nullptr) {
    answer = kRefused;
    return;
  }
  DarFileSet block = {};
  block.dwSelector = packet->wArg[1];
  block.pszHead = NameOf(record->pHead);
  for (int i = 0; i < kDarNames; ++i) {
    block.apszName[i] = NameOf(record->pPath[i]);
    block.adwFlag[i] = record->dwValue[i];
  }
  tagCMNPAC_AE r = {};
  r.pDicFileSet = reinterpret_cast<tagDICFILESET*>(&block);
  if (a == kQuery) {
    if (!CallDar(DICCMN_GET_FWD_MATCH_DIC, &r)) {
      answer = kRefused;
      return;
    }
    std::memcpy(record->dwValue, block.adwFlag, sizeof block.adwFlag);
    return;
  }
  if (chkstatus() || !CallDar(DICCMN_SET_FWD_MATCH_DIC, &r)) answer = kRefused;
}

void CManager::setLinkDicFile(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  DWORD* given = static_cast<DWORD*>(PointerOrNull(packet->pArg[11]));
  tagDICFILESET names = {};
  for (int i = 0; i < kDicSetFileCount; ++i) names.apszDic[i] = NameOf(packet->pArg[1 + i]);
  WORD flags[kDicSetFileCount] = {};
  if (given != nullptr) {
    for (int i = 0; i < kDicSetFileCount; ++i) flags[i] = static_cast<WORD>(given[i]);
  }
  tagCMNPAC r = {};
  r.pDicFileSet = &names;
  r.pData1 = flags;
  if (a == kQuery) {
    if (!CallDic(DICCMN_GET_MODE_DEPEND_DIC, &r)) {
      answer = kRefused;
      return;
    }
    if (given != nullptr) {
      for (int i = 0; i < kDicSetFileCount; ++i) given[i] = flags[i];
    }
    return;
  }
  if (chkstatus() || !CallDic(DICCMN_SET_MODE_DEPEND_DIC, &r)) answer = kRefused;
}

void CManager::setAssociateDicFilename(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  initDsyEngine();
  if (m_pDsyEngine == nullptr) {
    answer = kRefused;
    return;
  }
  DWORD* flags = static_cast<DWORD*>(PointerOrNull(packet->pArg[11]));
  if (a == kQuery) {
    for (int i = 0; i < kDicSetFileCount; ++i) {
      char name[kDicPathBufferSize] = {};
      DWORD flag = 0;
      if (!DsyGetDic(i, name, &flag)) continue;
      if (char* out = NameOf(packet->pArg[1 + i])) std::memcpy(out, name, sizeof name);
      if (flags != nullptr) flags[i] = flag;
    }
    return;
  }
  if (chkstatus()) {
    answer = kRefused;
    return;
  }
  for (int i = 0; i < kDicSetFileCount; ++i) {
    const char* name = NameOf(packet->pArg[1 + i]);
    if (name == nullptr) continue;
    if (!DsySetDic(i, name, flags != nullptr ? flags[i] : 0)) {
      answer = kRefused;
      return;
    }
  }
}

// ---- Titles, folders and file checks ------------------------------------------------

void CManager::getFileToTitle(QUIBCEPACKET* packet) {
  tagCMNPAC r = {};
  r.pszDicPath = NameOf(packet->pArg[0]);
  r.pData1 = PointerOrNull(packet->pArg[1]);
  if (!CallDic(DICCMN_GET_FILE_TITLE, &r)) packet->wArg[0] = kRefused;
}

void CManager::getFileTitle(QUIBCEPACKET* packet) {
  tagDICTITLESET titles = {};
  titles.dwDicSetNo = packet->wArg[1];
  titles.pwzUserTitle = static_cast<WCHAR*>(PointerOrNull(packet->pArg[0]));
  for (int i = 0; i < kDicSetFileCount; ++i) {
    titles.apwzTitle[i] = static_cast<WCHAR*>(PointerOrNull(packet->pArg[1 + i]));
  }
  tagCMNPAC r = {};
  r.pData1 = &titles;
  if (!CallDic(DICCMN_GET_DIC_TITLE, &r)) packet->wArg[0] = kRefused;
}

void CManager::setDicFolder(QUIBCEPACKET* packet, unsigned short a) {
  tagCMNPAC r = {};
  r.pData1 = PointerOrNull(packet->pArg[0]);
  r.pData2 = PointerOrNull(packet->pArg[1]);
  if (!CallDic(a == kQuery ? DICCMN_GET_FOLDERS : DICCMN_SET_FOLDERS, &r)) {
    packet->wArg[0] = kRefused;
  }
}

void CManager::setFileUserTitle(QUIBCEPACKET* packet, unsigned short a) {
  tagDICFILESET names = {};
  names.dwDicSetNo = packet->wArg[1];
  tagCMNPAC r = {};
  r.pDicFileSet = &names;
  r.pData1 = PointerOrNull(packet->pArg[0]);
  if (!CallDic(a == kQuery ? DICCMN_GET_SET_TITLE : DICCMN_SET_SET_TITLE, &r)) {
    packet->wArg[0] = kRefused;
  }
}

void CManager::CheckDicFileName(QUIBCEPACKET* packet) {
  tagCMNPAC r = {};
  r.pszDicPath = NameOf(packet->pArg[0]);
  r.pData1 = PointerOrNull(packet->pArg[1]);
  if (!CallDic(DICCMN_CHECK_FILE, &r)) packet->wArg[0] = kRefused;
}

void CManager::getTanHinSet(QUIBCEPACKET* packet) {
  tagCMNPAC r = {};
  r.pData1 = PointerOrNull(packet->pArg[0]);
  if (!CallDic(DICCMN_GET_REGISTER_WORD_STYLE, &r)) packet->wArg[0] = kRefused;
}

void CManager::getTanHinNum(QUIBCEPACKET* packet) { packet->wArg[0] = kTanHinNum; }

void CManager::getActDFileNo(QUIBCEPACKET* packet) {
  const short n = getActiveDicNo();
  if (m_pConvertEngine != nullptr) m_pConvertEngine->ActDicFileNo = n;
  packet->wArg[0] = static_cast<WORD>(n);
}

void CManager::CheckDicSetValid(QUIBCEPACKET* packet, unsigned short /*a*/) {
  tagDICFILESET names = {};
  names.dwDicSetNo = packet->wArg[1];
  tagCMNPAC r = {};
  r.pDicFileSet = &names;
  packet->wArg[0] = CallDic(DICCMN_IS_DIC_SET_EXIST, &r) ? (r.lParam != 0 ? 1 : 0) : kRefused;
}

// ---- Learning ---------------------------------------------------------------------------

void CManager::clearLearnData(QUIBCEPACKET* /*packet*/) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || !ce->BigBufAllocated) return;
  if (m_pAnalysis != nullptr) m_pAnalysis->clearLearnData();
  ce->clearLearnData();
  ce->CeData2VarAzCommonData();
  if (m_pMapData != nullptr) ce->SyncVarAzCommonGakuData(&m_pMapData->CommonData);
}

// ---- Words ------------------------------------------------------------------------------

int CManager::RequestReading(const unsigned char* sjis, unsigned char* reading) {
  reading[0] = 0;
  if (sjis == nullptr) return 0;
  const int n = quibtext::UnitLength(sjis, kReadingSourceMax + 1);
  if (n > kReadingSourceMax) return -1;
  const int len = MbyteKstrToHstr(sjis, n, reading, kReadingMax);
  reading[len] = 0;
  return len;
}

int CManager::RequestReadingW(const WCHAR* text, unsigned char* reading) {
  reading[0] = 0;
  if (text == nullptr) return 0;
  const int n = quibtext::UnitLength(text, kReadingMax + 1);
  if (n > kReadingMax) return -1;
  unsigned char sjis[kReadingSourceMax + 1] = {};
  const int bytes = WideCharStrToMultiByteStr(text, n, sjis, kReadingMax);
  sjis[bytes] = 0;
  return RequestReading(sjis, reading);
}

void CManager::TanToroku(QUIBCEPACKET* packet) {
  unsigned char reading[kReadingMax + 1];
  RegisterWord(packet, RequestReading(static_cast<unsigned char*>(packet->pArg[0]), reading),
               reading);
}

void CManager::TanTorokuEx(QUIBCEPACKET* packet, unsigned short /*a*/) {
  unsigned char reading[kReadingMax + 1];
  RegisterWord(packet, RequestReadingW(static_cast<WCHAR*>(packet->pArg[0]), reading), reading);
}

void CManager::TanDelete(QUIBCEPACKET* packet) {
  unsigned char reading[kReadingMax + 1];
  DeleteWord(packet, RequestReading(static_cast<unsigned char*>(packet->pArg[0]), reading),
             reading);
}

void CManager::TanDeleteEx(QUIBCEPACKET* packet, unsigned short /*a*/) {
  unsigned char reading[kReadingMax + 1];
  DeleteWord(packet, RequestReadingW(static_cast<WCHAR*>(packet->pArg[0]), reading), reading);
}

void CManager::RegisterWord(QUIBCEPACKET* packet, int length, unsigned char* reading) {
  WORD& answer = packet->wArg[0];
  if (length < 0) {
    answer = kRefused;
    return;
  }
  tagTANGO word = {};
  word.pYomi = reading;
  word.pwzHyoki = static_cast<WCHAR*>(packet->pArg[1]);
  word.dwHinsi = packet->wArg[3];
  word.dwKind = kTangoKindRegister;
  CConvertEngine* ce = m_pConvertEngine;
  const DWORD type = ce != nullptr ? getDicHenkanType(ce->HenMode, ce->ExpressionMode) : 0;
  // The registration's own error code is the answer. A command the engine
  // never received leaves no code behind; that is no success either.
  auto append = [&]() {
    tagCMNPAC r = {};
    r.pData1 = &word;
    r.dwParam = type;
    if (CallDic(DICCMN_APPEND_WORD, &r)) return true;
    answer = r.dwError != 0 ? static_cast<WORD>(r.dwError) : kRefused;
    return false;
  };
  DicFileClose();
  if (!append()) {
    DicFileClose();
    return;
  }
  DicFileClose();
  const short set = getSystemDicNo();
  if (ce != nullptr) ce->SysDicFileNo = set;
  tagDICFILESET names = {};
  names.dwDicSetNo = static_cast<DWORD>(set);
  tagCMNPAC r = {};
  r.pDicFileSet = &names;
  // A set that registers letters in one case only gets the reading with
  // every letter's case swapped as well.
  if (CallDic(DICCMN_GET_APPEND_CAPS, &r) && r.dwParam == 0 && CheckEijiYomiXor(reading) > 0) {
    append();
  }
  DicFileClose();
}

void CManager::DeleteWord(QUIBCEPACKET* packet, int length, unsigned char* reading) {
  WORD& answer = packet->wArg[0];
  if (length < 0) {
    answer = kRefused;
    return;
  }
  tagTANGO word = {};
  word.pYomi = reading;
  word.pwzHyoki = static_cast<WCHAR*>(packet->pArg[1]);
  word.dwHinsi = packet->wArg[3] == 0xFFFF ? kAnyHinsi : packet->wArg[3];
  word.dwKind = kTangoKindDelete;
  CConvertEngine* ce = m_pConvertEngine;
  tagCMNPAC r = {};
  r.pData1 = &word;
  r.dwParam = ce != nullptr ? getDicHenkanType(ce->HenMode, ce->ExpressionMode) : 0;
  DicFileClose();
  if (!CallDic(DICCMN_DELETE_WORD, &r)) answer = kRefused;
  DicFileClose();
}
