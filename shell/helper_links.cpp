#include "shell/helper_links.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/core/app_detect.h"
#include "platform/core/launch.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/shared_name.h"
#include "platform/windows.h"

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
