#include "shell/helper_links.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/app_detect.h"
#include "platform/core/clipboard.h"
#include "platform/core/launch.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/shared_name.h"
#include "platform/windows.h"
#include "ui/shared_item.h"

namespace {

constexpr char kZorvetMapping[] = "MvMmfQuib20wZorvetControlerVer.2.x";
constexpr char kZorvetController[] = "QUIB20AC.EXE";
constexpr DWORD kMapWrite = 2;
constexpr size_t kProfZorvetValue = 388;  // the controller's clipboard preference
constexpr size_t kReadingAt = 8, kTextAt = 210, kReadEntriesAt = 412, kCompEntriesAt = 416;
constexpr size_t kReadClausesAt = 420, kClauseEndsAt = 820, kValueAt = 1220, kWindowAt = 1224;
constexpr size_t kClauseBytes = 400;
constexpr size_t kTextUnits = 100;  // room of each text before its NUL

bool Kept(const BYTE* attributes, size_t i) {
  const BYTE a = attributes != nullptr ? attributes[i] : 0;
  return a != 9 && a != 10;
}

// `inclusive`: the character at a boundary counts towards it.
std::vector<DWORD> ClauseEnds(const BYTE* attributes, size_t length, const DWORD* clauses, size_t entries,
                              bool inclusive) {
  std::vector<DWORD> ends;
  if (clauses == nullptr || entries < 2) return ends;
  DWORD kept = 0;
  size_t next = 1;
  for (size_t i = 0; i < length && next < entries; ++i) {
    if (!inclusive && i == clauses[next]) {
      ends.push_back(kept);
      ++next;
    }
    if (Kept(attributes, i)) ++kept;
    if (inclusive && next < entries && i == clauses[next]) {
      ends.push_back(kept);
      ++next;
    }
  }
  if (next < entries) ends.push_back(kept);
  return ends;
}

void Put(BYTE* view, size_t at, DWORD value) { std::memcpy(view + at, &value, sizeof value); }

// The text palette's fields of the common block.
constexpr size_t kTpTarget = 28588, kTpPrevious = 28592, kTpPending = 28604, kTpTitle = 28612;
constexpr size_t kTpText = 32710, kTpAnsiText = 36808, kTpSent = 37048, kTpNoTitle = 37060, kTpValue = 37072;
constexpr size_t kTpProcess = 28600, kTpArea = 36840, kTpPaletteValue = 37044, kTpValueChanged = 37052;
// The example-sentence helper's: its process, its window, the window it is
// told through, and its value.
constexpr size_t kEsProcess = 39708, kEsWindow = 39712, kEsNotify = 39716, kEsValue = 39720;
constexpr size_t kTpUnits = 2048;      // room of the title and the text before their NUL
constexpr size_t kTpAnsiBytes = 31;    // room of the 8-bit text before its NUL
constexpr DWORD kIdlePriority = 64;
constexpr UINT kCodePage = 932;
constexpr DWORD kNoBestFit = 0x400;  // no look-alike in place of a missing character

BYTE* Common() { return reinterpret_cast<BYTE*>(lpShared_Common); }

// A window another process wrote into the block: taken only when it is one.
HWND WindowAt(size_t at) {
  DWORD value = 0;
  std::memcpy(&value, Common() + at, sizeof value);
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
  return value != 0 && IsWindow(window) ? window : nullptr;
}

void PutWide(size_t at, const WCHAR* text, size_t units) {
  size_t n = 0;
  while (text != nullptr && n < units && text[n] != 0) ++n;
  if (n != 0) std::memcpy(Common() + at, text, n * sizeof(WCHAR));
  std::memset(Common() + at + n * sizeof(WCHAR), 0, sizeof(WCHAR));
}

}  // namespace

std::vector<DWORD> ZorvetClauseEnds(const WCHAR*, const BYTE* attributes, size_t length, const DWORD* clauses,
                                    size_t entries) {
  return ClauseEnds(attributes, length, clauses, entries, true);
}

std::vector<DWORD> ExtraEngineClauseEnds(const WCHAR*, const BYTE* attributes, size_t length,
                                         const DWORD* clauses, size_t entries) {
  return ClauseEnds(attributes, length, clauses, entries, false);
}

int WriteZorvetData(BYTE* view, size_t size, const QuibWideCompStr& w, DWORD profileValue) {
  if (view == nullptr || size < kZorvetMapBytes) return 0;
  const size_t readUnits = std::min<size_t>(w.header.dwCompReadStrLen / sizeof(WCHAR), kTextUnits);
  if (readUnits != 0) {
    std::memcpy(view + kReadingAt, w.wzCompReadStr, readUnits * sizeof(WCHAR));
    std::memset(view + kReadingAt + readUnits * sizeof(WCHAR), 0, sizeof(WCHAR));
    const size_t entries = std::min<size_t>(w.header.dwCompReadClauseLen / 4, kClauseBytes / 4);
    Put(view, kReadEntriesAt, static_cast<DWORD>(entries));
    std::memcpy(view + kReadClausesAt, w.adwCompReadClause, entries * 4);
  }
  const size_t units = std::min<size_t>(w.header.dwCompStrLen / sizeof(WCHAR), sizeof w.abCompAttr);
  if (units != 0) {
    size_t out = 0;
    for (size_t i = 0; i < units && out < kTextUnits; ++i) {
      if (!Kept(w.abCompAttr, i)) continue;
      std::memcpy(view + kTextAt + out * sizeof(WCHAR), &w.wzCompStr[i], sizeof(WCHAR));
      ++out;
    }
    std::memset(view + kTextAt + out * sizeof(WCHAR), 0, sizeof(WCHAR));
    const size_t entries = std::min<size_t>(w.header.dwCompClauseLen / 4, kClauseBytes / 4);
    Put(view, kCompEntriesAt, static_cast<DWORD>(entries));
    const std::vector<DWORD> ends =
        ZorvetClauseEnds(w.wzCompStr, w.abCompAttr, units, w.adwCompClause, entries);
    for (size_t j = 0; j < ends.size() && j + 1 < kClauseBytes / 4; ++j) Put(view, kClauseEndsAt + 4 * (j + 1), ends[j]);
  }
  Put(view, kValueAt, profileValue);
  return 1;
}

HWND GetZorvetWindow() {
  HANDLE mapping = QbOpenFileMapping(kMapWrite, FALSE, kZorvetMapping, TRUE);
  if (mapping == nullptr) return nullptr;
  HWND window = nullptr;
  if (void* view = MapViewOfFile(mapping, kMapWrite, 0, 0, kZorvetMapBytes)) {
    DWORD value = 0;
    std::memcpy(&value, static_cast<const BYTE*>(view) + kWindowAt, sizeof value);
    UnmapViewOfFile(view);
    // Another process wrote it: only a window that exists is taken.
    HWND candidate = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
    if (value != 0 && IsWindow(candidate)) window = candidate;
  }
  CloseHandle(mapping);
  return window;
}

int ModifySendZorvetData(const QuibCompStrBlock* block) {
  if (block == nullptr) return 0;
  HANDLE mapping = QbOpenFileMapping(kMapWrite, FALSE, kZorvetMapping, TRUE);
  if (mapping == nullptr) {
    LaunchQuibProgramEx(kZorvetController, nullptr, 1, 0);
    mapping = QbOpenFileMapping(kMapWrite, FALSE, kZorvetMapping, TRUE);
  }
  if (mapping == nullptr) return 0;
  // The mapping is the controller's: only a view of its full size is
  // written.
  void* view = MapViewOfFile(mapping, kMapWrite, 0, 0, kZorvetMapBytes);
  int written = 0;
  if (view != nullptr) {
    written = WriteZorvetData(static_cast<BYTE*>(view), kZorvetMapBytes, block->wide,
                              SharedField<DWORD>(Prof, kProfZorvetValue));
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return written != 0 ? 1 : 0;
}

namespace {

constexpr char kTransEngMapping[] = "QUIB_EXTRATRANSENGINE5_MAPNAME";
constexpr DWORD kTransEngBytes = 5052;
constexpr DWORD kPageReadWrite = 4;
constexpr int kShowNormal = 1;

// Process-wide, on the user-interface thread.
char g_szExtraEngFile[MAX_PATH];
bool g_bTransEngTried = false;
int g_nTransEngStarted = 0;
int g_nTransEngAttempts = 0;
bool g_bTransEngReady = false;
HANDLE g_hTransEngMap = nullptr;
void* g_pTransEngView = nullptr;

}  // namespace

void SetExtraEngFilename(const char* path) {
  std::memset(g_szExtraEngFile, 0, sizeof g_szExtraEngFile);
  if (path != nullptr) std::strncpy(g_szExtraEngFile, path, sizeof g_szExtraEngFile - 1);
}

int CreateTransEngProcess() {
  if (g_szExtraEngFile[0] == 0 || fIsWINLOGON) return 0;
  if (g_bTransEngTried) return g_nTransEngStarted;
  g_bTransEngTried = true;
  ++g_nTransEngAttempts;
  const char* folder = lpShared != nullptr ? lpShared->szInstallFolder : "";
  g_nTransEngStarted = StartProgramInFolder(folder, g_szExtraEngFile, nullptr, kShowNormal, 1);
  return g_nTransEngStarted;
}

int MapTransSharedMem() {
  if (g_pTransEngView != nullptr) return 1;
  HANDLE mapping = QbOpenFileMapping(kMapWrite, FALSE, kTransEngMapping, TRUE);
  if (mapping == nullptr) {
    mapping = QbCreateFileMapping(INVALID_HANDLE_VALUE, nullptr, kPageReadWrite, 0, kTransEngBytes,
                                  kTransEngMapping, TRUE);
  }
  if (mapping == nullptr) return 0;
  void* view = MapViewOfFile(mapping, kMapWrite, 0, 0, kTransEngBytes);
  if (view == nullptr) {
    CloseHandle(mapping);
    return 0;
  }
  auto* bytes = static_cast<BYTE*>(view);
  std::memset(bytes, 0, kTransEngBytes);
  Put(bytes, 0, kTransEngBytes);
  Put(bytes, 4, 1);
  g_hTransEngMap = mapping;
  g_pTransEngView = view;
  return 1;
}

int UnmapTransSharedMem() {
  if (g_pTransEngView != nullptr) UnmapViewOfFile(g_pTransEngView);
  if (g_hTransEngMap != nullptr) CloseHandle(g_hTransEngMap);
  g_pTransEngView = nullptr;
  g_hTransEngMap = nullptr;
  return 1;
}

void InitExtraTransEng() {
  if (MapTransSharedMem() && CreateTransEngProcess()) g_bTransEngReady = true;
}

bool IsExtraTransEngReady() { return g_bTransEngReady; }

int TransEngStartAttemptsForTest() { return g_nTransEngAttempts; }

void ResetTransEngForTest() {
  UnmapTransSharedMem();
  SetExtraEngFilename(nullptr);
  g_bTransEngTried = false;
  g_nTransEngStarted = 0;
  g_nTransEngAttempts = 0;
  g_bTransEngReady = false;
}

void DeclareTpProcess() {
  if (lpShared_Common != nullptr) Put(Common(), kTpProcess, GetCurrentProcessId());
}

DWORD GetTpValue() { return lpShared_Common != nullptr ? SharedField<DWORD>(lpShared_Common, kTpPaletteValue) : 0; }

void SetTpValue(DWORD value) {
  if (lpShared_Common == nullptr) return;
  Put(Common(), kTpPaletteValue, value);
  Put(Common(), kTpValueChanged, 1);
}

void* TpArea() { return lpShared_Common != nullptr ? Common() + kTpArea : nullptr; }

void DeclareEsProcess() {
  if (lpShared_Common != nullptr) Put(Common(), kEsProcess, GetCurrentProcessId());
}

DWORD GetEsWindowWord() { return lpShared_Common != nullptr ? SharedField<DWORD>(lpShared_Common, kEsWindow) : 0; }

DWORD GetEsValue() { return lpShared_Common != nullptr ? SharedField<DWORD>(lpShared_Common, kEsValue) : 0; }

int SendEsResultString(const tagESRESULTSTRING* record) {
  if (lpShared_Common == nullptr || record == nullptr) return 0;
  // The helper's own windows become the text palette's targets; the send
  // takes them only if they are windows.
  Put(Common(), kTpTarget, SharedField<DWORD>(lpShared_Common, kEsWindow));
  Put(Common(), kTpPrevious, SharedField<DWORD>(lpShared_Common, kEsNotify));
  static const WCHAR kNoTitle[] = {0};
  const tagTPRESULTSTRING result{kNoTitle, record->pText, record->pAnsiText, record->bCopy, record->dwExtra};
  return SendTpResultString(&result, TRUE, record->dwValue);
}

namespace {

union SharedItem {
  QBSD_ProfileItem profile;
  QBSD_SoftKbdItem softKbd;
  QBSD_TegakiItem tegaki;
  QBSD_NaviItem navi;
  QBSD_OptionItem options;
  QBSD_PaletteItem palette;
  tag_SharedDicSet dicSet;
  QBSD_ZorvetItem zorvet;
  QBSD_YoureiItem yourei;
  QBSD_DatePaletteItem datePalette;
};

size_t SharedItemSize(DWORD id) {
  switch (id) {
    case QBSD_PROFILE: return sizeof(QBSD_ProfileItem);
    case QBSD_SOFTKBD: return sizeof(QBSD_SoftKbdItem);
    case QBSD_TEGAKI: return sizeof(QBSD_TegakiItem);
    case QBSD_NAVI: return sizeof(QBSD_NaviItem);
    case QBSD_OPTIONS: return sizeof(QBSD_OptionItem);
    case QBSD_PALETTE: return sizeof(QBSD_PaletteItem);
    case QBSD_DICSET: return sizeof(tag_SharedDicSet);
    case QBSD_ZORVET: return sizeof(QBSD_ZorvetItem);
    case QBSD_YOUREI: return sizeof(QBSD_YoureiItem);
    case QBSD_DATEPALETTE: return sizeof(QBSD_DatePaletteItem);
    default: return 0;
  }
}

}  // namespace

int ExchangeSharedItem(const tagQBSHAREDDATAREQUEST* request, bool store) {
  if (request == nullptr || request->pBuffer == nullptr) return 0;
  const size_t size = SharedItemSize(request->dwId);
  if (size == 0) return 0;
  const auto id = static_cast<QBSHAREDDATAID>(request->dwId);
  // The whole item is read first, so that a short buffer neither reads
  // past its end nor stores what it did not give.
  auto item = std::make_unique<SharedItem>();
  if (GetSharedData(id, item.get(), request->dwIndex) == 0) return 0;
  const size_t n = std::min<size_t>(size, request->dwSize);
  if (!store) {
    std::memcpy(request->pBuffer, item.get(), n);
    return 1;
  }
  std::memcpy(item.get(), request->pBuffer, n);
  return SetSharedData(id, item.get(), request->dwIndex);
}

int IsTpResultCopyWordVer() {
  // The word processor's copy setting and its version word have no place
  // in the blocks: read as off.
  return 0;
}

int IsTpResultCopy() {
  if (lpShared == nullptr) return 0;
  // The tools' own setting for the hosts that take no sent text has no
  // place either: only the word processor's test counts.
  return IsTpResultCopyWordVer() != 0 ? 1 : 0;
}

int SendTpResultString(const tagTPRESULTSTRING* record, BOOL noTitle, DWORD value) {
  if (lpShared_Common == nullptr || record == nullptr) return 0;
  HWND target = WindowAt(kTpTarget);
  if (target == nullptr) {
    target = WindowAt(kTpPrevious);
    if (target == nullptr) return 0;
    Put(Common(), kTpTarget, static_cast<DWORD>(reinterpret_cast<uintptr_t>(target)));
    Put(Common(), kTpPrevious, 0);
  }
  if (record->pText == nullptr || record->pText[0] == 0) return 0;
  // A result the target has not taken yet stays; this one is dropped.
  if (SharedField<WCHAR>(lpShared_Common, kTpText) != 0) return 0;
  Put(Common(), kTpNoTitle, noTitle ? 1 : 0);
  Put(Common(), kTpValue, value);
  if (!noTitle) PutWide(kTpTitle, record->pTitle, kTpUnits);
  PutWide(kTpText, record->pText, kTpUnits);
  const char* ansi = record->pAnsiText != nullptr ? record->pAnsiText : "";
  const size_t n = strnlen(ansi, kTpAnsiBytes);
  std::memcpy(Common() + kTpAnsiText, ansi, n);
  Common()[kTpAnsiText + n] = 0;
  if (!noTitle && (record->bCopy || IsTpResultCopy())) {
    SetDataToClipboard(target, reinterpret_cast<const WCHAR*>(Common() + kTpText));
    PutWide(kTpText, nullptr, 0);
    return 1;
  }
  Put(Common(), kTpSent, 1);
  Put(Common(), kTpPending, 1);
  SetPriorityClass(GetCurrentProcess(), kIdlePriority);
  SetForegroundWindow(target);
  return 1;
}

int CharKindVerdict(int mode, DWORD kinds, const char* ansi, const WCHAR* wide) {
  if (mode != 2) return 0;
  std::string bytes = ansi != nullptr ? ansi : "";
  if (wide != nullptr && wide[0] != 0) {
    // At most three units into four bytes, no best-fit character.
    int units = 0;
    while (units < 3 && wide[units] != 0) ++units;
    char converted[4] = {};
    BOOL defaulted = FALSE;
    const int made = WideCharToMultiByte(kCodePage, kNoBestFit, wide, units, converted, sizeof converted,
                                         nullptr, &defaulted);
    if ((made <= 0 || defaulted) && (kinds & 1) != 0) return 2;
    if (bytes.empty() && made > 0) bytes.assign(converted, static_cast<size_t>(made));
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    const BYTE lead = static_cast<BYTE>(bytes[i]);
    const bool pair = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && i + 1 < bytes.size();
    const unsigned code = pair ? (lead << 8) | static_cast<BYTE>(bytes[i + 1]) : lead;
    if (code >= 0xF040 && code <= 0xF9FC) return (kinds & 4) != 0 ? 2 : 0;
    if (((code >= 0x8540 && code <= 0x889E) || code >= 0xEB40) && (kinds & 2) != 0) return 2;
    if (pair) ++i;
  }
  return 0;
}
