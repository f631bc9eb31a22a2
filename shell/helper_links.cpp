/*
 * Passes texts, window handles and settings between this process and its helper programs, through
 * two named file mappings and fixed offsets of the common block. A sender looks for a live target
 * window, fills a mailbox and then wakes the target by a message or by bringing it to the front;
 * the receiver checks that the mail is meant for its window, commits it and empties the mailbox.
 * Handles travel as 32-bit words and pass IsWindow before they are used as windows. The
 * translation engine's view has to be mapped before its process starts, and reports go out only
 * after both succeeded.
 */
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
#include "platform/core/system_query.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/shared_item.h"
#include "shell/ui_services.h"
#include "shell/win_ui_ctrlr.h"

namespace {

constexpr char kZorvetMapping[] = "MvMmfQuib20wZorvetControlerVer.2.x";
constexpr char kZorvetController[] = "QUIB20AC.EXE";
constexpr DWORD kMapWrite = 2;
constexpr size_t kProfZorvetValue = 388;  // the controller's clipboard preference
// The fields lie back to back: the reading at 8 takes 100 characters and a NUL, 202 bytes, which
// ends at 210 where the text begins; the text ends at 412 in the same way. Changing a room or an
// offset moves its neighbour.
constexpr size_t kReadingAt = 8, kTextAt = 210, kReadEntriesAt = 412, kCompEntriesAt = 416;
constexpr size_t kReadClausesAt = 420, kClauseEndsAt = 820, kValueAt = 1220, kWindowAt = 1224;
constexpr size_t kClauseEndsBytes = 400;
constexpr size_t kHelperTextUnits = 100;  // room of each text before its NUL

// Attributes 9 and 10 mark characters that are left out of what the helpers get. Without an
// attribute array every character counts as kept.
bool Kept(const BYTE* attributes, size_t i) {
  const BYTE a = attributes != nullptr ? attributes[i] : 0;
  return a != 9 && a != 10;
}

// `inclusive`: the character at a boundary counts towards it.
std::vector<DWORD> ClauseEnds(const BYTE* attributes, size_t length, const DWORD* clauses, size_t entries,
                              bool inclusive) {
  // Turns clause boundaries, given as positions in the full text, into counts of kept characters.
  // For 5 characters with boundaries {0, 2, 5} and nothing hidden the result is {2, 5}, or {3, 5}
  // when inclusive; with character 1 hidden the exclusive result is {1, 4}.
  std::vector<DWORD> ends;
  if (clauses == nullptr || entries < 2) return ends;
  DWORD kept = 0;
  // Entry 0 is the start of the text and gives no end. The boundaries must rise strictly, since at
  // most one of them is passed per character.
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
  // The last boundary normally equals the length, which the loop never reaches, so the final end
  // is added here.
  if (next < entries) ends.push_back(kept);
  return ends;
}

// Copying the bytes avoids the need for an aligned DWORD at the offset. The caller has checked the
// size of the view.
void Put(BYTE* view, size_t at, DWORD value) { std::memcpy(view + at, &value, sizeof value); }

// The composition's first `units` characters without the hidden ones, at
// most `room` of them and a NUL, at `out`.
void PutKeptText(BYTE* out, const QuibWideCompStr& w, size_t units, size_t room) {
  // Only kept characters use up the room: three characters with the middle one hidden give two and
  // the NUL. The destination needs room + 1 characters, as the NUL is written behind the last kept
  // one.
  size_t kept = 0;
  for (size_t i = 0; i < units && kept < room; ++i) {
    if (!Kept(w.abCompAttr, i)) continue;
    std::memcpy(out + kept * sizeof(WCHAR), &w.wzCompStr[i], sizeof(WCHAR));
    ++kept;
  }
  std::memset(out + kept * sizeof(WCHAR), 0, sizeof(WCHAR));
}

// The text palette's fields of the common block.
constexpr size_t kTpTarget = 28588, kTpPrevious = 28592, kTpPending = 28604, kTpTitle = 28612;
// The title at 28612 holds 2048 characters and a NUL, 4098 bytes, and so ends at 32710 where the
// text starts; the text ends at 36808, where the 8-bit text starts, and its 32 bytes end at the
// area at 36840.
constexpr size_t kTpText = 32710, kTpAnsiText = 36808, kTpSent = 37048, kTpNoTitle = 37060, kTpValue = 37072;
constexpr size_t kTpProcess = 28600, kTpArea = 36840, kTpPaletteValue = 37044, kTpValueChanged = 37052;
constexpr size_t kTpNotify = 28596;
// The example-sentence helper's: its process, its window, the window it is
// told through, and its value.
constexpr size_t kEsProcess = 39708, kEsWindow = 39712, kEsNotify = 39716, kEsValue = 39720;
// Whether its text goes through the clipboard (0/1): a word of the
// block's cleared area that no layout names (see shared_data.h).
constexpr size_t kEsCopy = 39724;
constexpr size_t kTpUnits = 2048;      // room of the title and the text before their NUL
constexpr size_t kTpAnsiBytes = 31;    // room of the 8-bit text before its NUL
constexpr DWORD kIdlePriority = 64;
constexpr UINT kCodePage = 932;

// The helpers built on this do not test for null; their callers must have checked lpShared_Common
// first.
BYTE* Common() { return reinterpret_cast<BYTE*>(lpShared_Common); }

// A window another process wrote into the block: taken only when it is one.
HWND WindowAt(size_t at) {
  // The block holds the low 32 bits of a handle, which is all that a window handle uses on 64-bit
  // Windows too. Zero and the handle of a window that is gone both give null.
  DWORD value = 0;
  std::memcpy(&value, Common() + at, sizeof value);
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
  return value != 0 && IsWindow(window) ? window : nullptr;
}

// Cuts the text at `units` characters and always ends it, so the field must have room for units +
// 1. A null text writes just the NUL, which is how a field is emptied.
void PutWide(size_t at, const WCHAR* text, size_t units) {
  size_t n = 0;
  while (text != nullptr && n < units && text[n] != 0) ++n;
  if (n != 0) std::memcpy(Common() + at, text, n * sizeof(WCHAR));
  std::memset(Common() + at + n * sizeof(WCHAR), 0, sizeof(WCHAR));
}

}  // namespace

// Counts inclusively: the character standing at a boundary is added before the end is recorded, so
// a boundary at 2 gives 3 when nothing is hidden.
std::vector<DWORD> ZorvetClauseEnds(const WCHAR*, const BYTE* attributes, size_t length, const DWORD* clauses,
                                    size_t entries) {
  return ClauseEnds(attributes, length, clauses, entries, true);
}

// Counts exclusively: only the characters before a boundary are in its end, so a boundary at 2
// gives 2. The two helpers need different counts and must not share one result.
std::vector<DWORD> ExtraEngineClauseEnds(const WCHAR*, const BYTE* attributes, size_t length,
                                         const DWORD* clauses, size_t entries) {
  return ClauseEnds(attributes, length, clauses, entries, false);
}

// Fills the controller's view from a composition block. Lengths in the header are bytes and are
// halved to characters; an empty reading or an empty text leaves its own fields as they were,
// while the profile value is written in both cases.
int WriteZorvetData(BYTE* view, size_t size, const QuibWideCompStr& w, DWORD profileValue) {
  if (view == nullptr || size < kZorvetMapBytes) return 0;
  const size_t readUnits = std::min<size_t>(w.header.dwCompReadStrLen / sizeof(WCHAR), kHelperTextUnits);
  if (readUnits != 0) {
    std::memcpy(view + kReadingAt, w.wzCompReadStr, readUnits * sizeof(WCHAR));
    std::memset(view + kReadingAt + readUnits * sizeof(WCHAR), 0, sizeof(WCHAR));
    // The clause list is cut to the 100 words its array holds. A list of 12 bytes has 3 entries,
    // which bound 2 clauses.
    const size_t entries = std::min<size_t>(w.header.dwCompReadClauseLen / 4, kClauseEndsBytes / 4);
    Put(view, kReadEntriesAt, static_cast<DWORD>(entries));
    std::memcpy(view + kReadClausesAt, w.adwCompReadClause, entries * 4);
  }
  // The attribute array has one byte per character, so its size also limits how far the text may
  // be read.
  const size_t units = std::min<size_t>(w.header.dwCompStrLen / sizeof(WCHAR), sizeof w.abCompAttr);
  if (units != 0) {
    PutKeptText(view + kTextAt, w, units, kHelperTextUnits);
    const size_t entries = std::min<size_t>(w.header.dwCompClauseLen / 4, kClauseEndsBytes / 4);
    Put(view, kCompEntriesAt, static_cast<DWORD>(entries));
    const std::vector<DWORD> ends =
        ZorvetClauseEnds(w.wzCompStr, w.abCompAttr, units, w.adwCompClause, entries);
    // Slot 0 stands for the start and is not written. The ends {3, 5} go to slots 1 and 2, at 824
    // and 828; the bound stops at slot 99, the last one before the value at 1220.
    for (size_t j = 0; j < ends.size() && j + 1 < kClauseEndsBytes / 4; ++j) Put(view, kClauseEndsAt + 4 * (j + 1), ends[j]);
  }
  Put(view, kValueAt, profileValue);
  return 1;
}

// Opens the mapping but never creates it, so null means that no controller has made one yet. The
// caller closes the handle.
HANDLE ZorvetOpenFileMapping() { return QbOpenFileMapping(kMapWrite, FALSE, kZorvetMapping, TRUE); }

// Nothing is started from the logon process, where fIsWINLOGON is set.
void CreateZorvetCtlrProcess() {
  if (fIsWINLOGON) return;
  LaunchQuibProgramEx(kZorvetController, nullptr, 1, 0);
}

// A view too small for the full layout gives 0, the same answer as a controller that has not
// stored its window.
DWORD ZorvetWindowWord(const BYTE* view, size_t size) {
  if (view == nullptr || size < kZorvetMapBytes) return 0;
  DWORD value = 0;
  std::memcpy(&value, view + kWindowAt, sizeof value);
  return value;
}

// Maps the view just long enough to copy one word out, and releases both the view and the handle
// on every path. The result is borrowed: it is the controller's window and may close at any time.
HWND GetZorvetWindow() {
  HANDLE mapping = ZorvetOpenFileMapping();
  if (mapping == nullptr) return nullptr;
  HWND window = nullptr;
  if (void* view = MapViewOfFile(mapping, kMapWrite, 0, 0, kZorvetMapBytes)) {
    const DWORD value = ZorvetWindowWord(static_cast<const BYTE*>(view), kZorvetMapBytes);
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
  HANDLE mapping = ZorvetOpenFileMapping();
  if (mapping == nullptr) {
    // The controller is started only when its mapping is missing, and the mapping is tried just
    // once more. If it is still not there, this composition is dropped and 0 is returned; a later
    // call tries again.
    CreateZorvetCtlrProcess();
    mapping = ZorvetOpenFileMapping();
  }
  if (mapping == nullptr) return 0;
  // The mapping is the controller's: only a view of its full size is
  // written.
  void* view = MapViewOfFile(mapping, kMapWrite, 0, 0, kZorvetMapBytes);
  int written = 0;
  if (view != nullptr) {
    // The profile's clipboard preference goes along with each composition, so a changed setting
    // reaches the controller with the next one.
    written = WriteZorvetData(static_cast<BYTE*>(view), kZorvetMapBytes, block->wide,
                              SharedField<DWORD>(Prof, kProfZorvetValue));
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return written != 0 ? 1 : 0;
}

namespace {

// The profile's text-palette settings: copy instead of sending into the
// word processor (0 never, 1 always, 2 by its edition), and into the
// product's tools that take no sent text (0/1).
constexpr size_t kProfTpWordCopy = 1280 + 472, kProfTpToolCopy = 1280 + 476;
// The word processor's edition year (16-bit) and the last one that needs
// the workarounds.
constexpr size_t kHostVersion = 39732;
constexpr WORD kLastWorkaroundVersion = 2001;

constexpr char kTransEngMapping[] = "QUIB_EXTRATRANSENGINE5_MAPNAME";
constexpr DWORD kPageReadWrite = 4;
constexpr int kShowNormal = 1;

// The common block's value for the engine, and where the mapping keeps it.
constexpr size_t kCommonTransEngValue = 37640, kTransEngValueAt = 5036;

// Process-wide, on the user-interface thread.
char g_szExtraEngFile[MAX_PATH];
// Set at the first launch attempt and kept whatever its outcome, so a program that fails to start
// is not launched again on each call; g_nTransEngStarted remembers the answer.
bool g_bTransEngTried = false;
int g_nTransEngStarted = 0;
int g_nTransEngAttempts = 0;
bool g_bTransEngReady = false;
// The handle and the view are set together once mapping has succeeded and cleared together by
// UnmapTransSharedMem. A null view means that nothing is mapped.
HANDLE g_hTransEngMap = nullptr;
void* g_pTransEngView = nullptr;

}  // namespace

// Clearing the whole buffer and copying one byte less than its size keeps the name terminated,
// even when it is cut. A null path leaves the name empty, and CreateTransEngProcess then starts
// nothing.
void SetExtraEngFilename(const char* path) {
  std::memset(g_szExtraEngFile, 0, sizeof g_szExtraEngFile);
  if (path != nullptr) std::strncpy(g_szExtraEngFile, path, sizeof g_szExtraEngFile - 1);
}

// Launches the engine at most once; later calls return the first result. A missing file name or
// the logon process returns before the attempt is marked, so a name set afterwards can still be
// started.
int CreateTransEngProcess() {
  if (g_szExtraEngFile[0] == 0 || fIsWINLOGON) return 0;
  if (g_bTransEngTried) return g_nTransEngStarted;
  g_bTransEngTried = true;
  ++g_nTransEngAttempts;
  const char* folder = lpShared != nullptr ? lpShared->szInstallFolder : "";
  g_nTransEngStarted = StartProgramInFolder(folder, g_szExtraEngFile, nullptr, kShowNormal, 1);
  return g_nTransEngStarted;
}

// Returns 1 at once when the view exists, so repeated calls do not wipe what the engine has
// written. Otherwise an existing mapping is opened, or a new one created, and its contents are
// reset.
int MapTransSharedMem() {
  if (g_pTransEngView != nullptr) return 1;
  HANDLE mapping = QbOpenFileMapping(kMapWrite, FALSE, kTransEngMapping, TRUE);
  if (mapping == nullptr) {
    // Creating succeeds with a valid handle even when the name already exists, and only the last
    // error tells the two apart. It has to be read before another call can change it.
    mapping = QbCreateFileMapping(INVALID_HANDLE_VALUE, nullptr, kPageReadWrite, 0, kTransEngBytes,
                                  kTransEngMapping, TRUE);
    // Made by someone else between the two calls: its size is not known,
    // so it is not taken.
    if (mapping != nullptr && GetLastError() == static_cast<DWORD>(ERROR_ALREADY_EXISTS)) {
      CloseHandle(mapping);
      mapping = nullptr;
    }
  }
  if (mapping == nullptr) return 0;
  // Asking for the full size makes the call fail on a smaller mapping, so the writes below stay
  // inside the view.
  void* view = MapViewOfFile(mapping, kMapWrite, 0, 0, kTransEngBytes);
  if (view == nullptr) {
    CloseHandle(mapping);
    return 0;
  }
  auto* bytes = static_cast<BYTE*>(view);
  // Zeroing also clears the engine's window word at 3024. ReportExtraTransEng therefore sends
  // nothing until the engine has stored its window, and this must not run after the engine has
  // done so.
  std::memset(bytes, 0, kTransEngBytes);
  // The first word tells the reader the size of the block.
  Put(bytes, 0, kTransEngBytes);
  Put(bytes, 4, 1);
  if (lpShared_Common != nullptr) Put(bytes, kTransEngValueAt, SharedField<DWORD>(lpShared_Common, kCommonTransEngValue));
  g_hTransEngMap = mapping;
  g_pTransEngView = view;
  // The report reads the engine's answers from the same view.
  g_lpEngShared = bytes;
  return 1;
}

// May be called when nothing is mapped or only partly set. g_lpEngShared points into the same
// view, so it has to be dropped here too, or it would be left pointing at unmapped memory.
int UnmapTransSharedMem() {
  if (g_pTransEngView != nullptr) UnmapViewOfFile(g_pTransEngView);
  if (g_hTransEngMap != nullptr) CloseHandle(g_hTransEngMap);
  g_pTransEngView = nullptr;
  g_lpEngShared = nullptr;
  g_hTransEngMap = nullptr;
  return 1;
}

void InitExtraTransEng() {
  // The order matters: the engine may store its window as soon as it runs, and mapping afterwards
  // would erase it. When mapping fails the engine is not started.
  if (MapTransSharedMem() && CreateTransEngProcess()) g_bTransEngReady = true;
}

bool IsExtraTransEngReady() { return g_bTransEngReady; }

int TransEngStartAttemptsForTest() { return g_nTransEngAttempts; }

// Puts the once-only state back to its start, so that the next InitExtraTransEng maps and launches
// anew once a file name has been set.
void ResetTransEngForTest() {
  UnmapTransSharedMem();
  SetExtraEngFilename(nullptr);
  g_bTransEngTried = false;
  g_nTransEngStarted = 0;
  g_nTransEngAttempts = 0;
  g_bTransEngReady = false;
}

void DeclareTpProcess() {
  // AimHelper compares this id with its own process, so that the text palette does not become its
  // own target.
  if (lpShared_Common != nullptr) Put(Common(), kTpProcess, GetCurrentProcessId());
}

DWORD GetTpValue() { return lpShared_Common != nullptr ? SharedField<DWORD>(lpShared_Common, kTpPaletteValue) : 0; }

void SetTpValue(DWORD value) {
  if (lpShared_Common == nullptr) return;
  // The value is stored before the mark that announces the change, in that order for a process
  // polling the mark.
  Put(Common(), kTpPaletteValue, value);
  Put(Common(), kTpValueChanged, 1);
}

// The pointer leads straight into the common block: it is not the caller's to free and is valid
// only while the block is mapped. The area ends at the palette value, 204 bytes on.
void* TpArea() { return lpShared_Common != nullptr ? Common() + kTpArea : nullptr; }

void PutTpText(const WCHAR* text) {
  if (lpShared_Common == nullptr) return;
  // The area runs from 36840 to 37044: 204 bytes or 102 characters, so at most 101 are copied and
  // one is left for the NUL.
  constexpr size_t kRoom = (kTpPaletteValue - kTpArea) / sizeof(WCHAR);
  size_t n = 0;
  while (text != nullptr && n + 1 < kRoom && text[n] != 0) ++n;
  BYTE* area = Common() + kTpArea;
  if (n != 0) std::memcpy(area, text, n * sizeof(WCHAR));
  std::memset(area + n * sizeof(WCHAR), 0, sizeof(WCHAR));
}

void DeclareEsProcess() {
  if (lpShared_Common != nullptr) Put(Common(), kEsProcess, GetCurrentProcessId());
}

DWORD GetEsWindowWord() { return lpShared_Common != nullptr ? SharedField<DWORD>(lpShared_Common, kEsWindow) : 0; }

DWORD GetEsValue() { return lpShared_Common != nullptr ? SharedField<DWORD>(lpShared_Common, kEsValue) : 0; }

void AimExampleSentence(HWND contextWindow) {
  if (lpShared_Common == nullptr) return;
  // A context window that is missing or gone is replaced by the focus window of the calling
  // thread. GetFocus may return null, which is stored as 0, meaning no window.
  HWND target = contextWindow != nullptr && IsWindow(contextWindow) ? contextWindow : GetFocus();
  Put(Common(), kEsWindow, static_cast<DWORD>(reinterpret_cast<uintptr_t>(target)));
  Put(Common(), kEsNotify, static_cast<DWORD>(reinterpret_cast<uintptr_t>(hWndNotifyParent)));
  Put(Common(), kEsValue, 0);
  // Written either way: a host that needs the clipboard leaves no mark
  // on the next one.
  Put(Common(), kEsCopy, IsTpResultCopy() != 0 ? 1 : 0);
}

int SendEsResultString(const tagESRESULTSTRING* record) {
  if (lpShared_Common == nullptr || record == nullptr) return 0;
  // The helper's own windows become the text palette's target and the
  // window it wakes; the send takes them only if they are windows.
  Put(Common(), kTpTarget, SharedField<DWORD>(lpShared_Common, kEsWindow));
  Put(Common(), kTpNotify, SharedField<DWORD>(lpShared_Common, kEsNotify));
  static const WCHAR kNoTitle[] = {0};
  const tagTPRESULTSTRING result{kNoTitle, record->pText, record->pAnsiText, record->bCopy, record->dwExtra};
  // The result is sent without a title. PutTpResult then leaves the text in the block and does not
  // take its clipboard branch, whatever bCopy says.
  return SendTpResultString(&result, TRUE, record->dwValue);
}

namespace {

// As large and as aligned as its largest member, so that one buffer can receive whichever item is
// asked for. A new item id needs a member here as well as a case in SharedItemSize, or its read
// could run past the buffer.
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
    // Zero marks an unknown id, which ExchangeSharedItem refuses before it touches any buffer.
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
  // Only the bytes both sides have are exchanged. With an item of 12 bytes and a buffer of 4, a
  // store replaces the first 4 and keeps the other 8 as just read; a larger buffer is used only up
  // to the item's size.
  const size_t n = std::min<size_t>(size, request->dwSize);
  if (!store) {
    std::memcpy(request->pBuffer, item.get(), n);
    return 1;
  }
  std::memcpy(item.get(), request->pBuffer, n);
  return SetSharedData(id, item.get(), request->dwIndex);
}

// Applies only in hosts flagged by fIsMSWord95. Setting 0 gives 0, 1 gives 1, and 2 depends on the
// version: 2001 gives 1 and 2002 gives 0. Without the common block the version counts as 0, so the
// automatic setting gives 1.
int WordProcessorWorkaround(size_t profileOffset) {
  if (!fIsMSWord95 || lpShared == nullptr) return 0;
  const INT setting = SharedField<INT>(lpShared, profileOffset);
  if (setting == 1) return 1;
  // "Automatic": the editions up to 2001 need it.
  const WORD version = lpShared_Common != nullptr ? SharedField<WORD>(lpShared_Common, kHostVersion) : 0;
  return setting == 2 && version <= kLastWorkaroundVersion ? 1 : 0;
}

int IsTpResultCopyWordVer() { return WordProcessorWorkaround(kProfTpWordCopy); }

// Two separate reasons lead to the clipboard: the word processor's setting, or a host flagged as
// taking no sent text together with the tools' setting.
int IsTpResultCopy() {
  if (lpShared == nullptr) return 0;
  if (IsTpResultCopyWordVer() != 0) return 1;
  return fIsNoTpSendStr && SharedField<INT>(lpShared, kProfTpToolCopy) != 0 ? 1 : 0;
}

// Chooses the target and leaves the delivery to PutTpResult. When the target is gone, the previous
// one moves into its place and its old slot is cleared, so it is not offered twice.
int SendTpResultString(const tagTPRESULTSTRING* record, BOOL noTitle, DWORD value) {
  if (lpShared_Common == nullptr || record == nullptr) return 0;
  HWND target = WindowAt(kTpTarget);
  if (target == nullptr) {
    target = WindowAt(kTpPrevious);
    if (target == nullptr) return 0;
    Put(Common(), kTpTarget, static_cast<DWORD>(reinterpret_cast<uintptr_t>(target)));
    Put(Common(), kTpPrevious, 0);
  }
  return PutTpResult(target, record, noTitle, value);
}

// The first character of the text field doubles as the mark that the mailbox is full. It is tested
// before anything is written, so a refused result leaves the waiting one whole.
int PutTpResult(HWND target, const tagTPRESULTSTRING* record, BOOL noTitle, DWORD value) {
  if (lpShared_Common == nullptr || record == nullptr) return 0;
  if (record->pText == nullptr || record->pText[0] == 0) return 0;
  // A result the target has not taken yet stays; this one is dropped.
  if (SharedField<WCHAR>(lpShared_Common, kTpText) != 0) return 0;
  Put(Common(), kTpNoTitle, noTitle ? 1 : 0);
  Put(Common(), kTpValue, value);
  // Without a title the title field keeps its old content, so a reader must look at kTpNoTitle
  // before using it.
  if (!noTitle) PutWide(kTpTitle, record->pTitle, kTpUnits);
  PutWide(kTpText, record->pText, kTpUnits);
  const char* ansi = record->pAnsiText != nullptr ? record->pAnsiText : "";
  const size_t n = strnlen(ansi, kTpAnsiBytes);
  std::memcpy(Common() + kTpAnsiText, ansi, n);
  Common()[kTpAnsiText + n] = 0;
  // On this way the clipboard has the result. The text field is emptied at once, so that the
  // mailbox is free for the next result, and no pending mark is set.
  if (!noTitle && (record->bCopy || IsTpResultCopy())) {
    SetDataToClipboard(target, reinterpret_cast<const WCHAR*>(Common() + kTpText));
    PutWide(kTpText, nullptr, 0);
    return 1;
  }
  Put(Common(), kTpSent, 1);
  // Set after the texts are complete, since RecieveTpString goes by this mark. The target comes to
  // the front only after that.
  Put(Common(), kTpPending, 1);
  SetPriorityClass(GetCurrentProcess(), kIdlePriority);
  SetForegroundWindow(target);
  return 1;
}

// Returns 2 to refuse and 0 to let pass; only mode 2 checks at all. Bit 1 of `kinds` refuses what
// code page 932 cannot express, bit 2 the ranges 0x8540 to 0x889E and from 0xEB40, and bit 4 the
// range 0xF040 to 0xF9FC.
int CharKindVerdict(int mode, DWORD kinds, const char* ansi, const WCHAR* wide) {
  if (mode != 2) return 0;
  std::string bytes = ansi != nullptr ? ansi : "";
  if (wide != nullptr && wide[0] != 0) {
    // At most three units into four bytes, no best-fit character.
    int units = 0;
    while (units < 3 && wide[units] != 0) ++units;
    // Four bytes hold two double-byte characters. Three of them would need six, so the conversion
    // returns 0 and counts as failed.
    char converted[4] = {};
    BOOL defaulted = FALSE;
    const int made = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, units, converted, sizeof converted,
                                         nullptr, &defaulted);
    if ((made <= 0 || defaulted) && (kinds & 1) != 0) return 2;
    // An 8-bit text given by the caller is the one examined; the converted text only stands in
    // when there is none.
    if (bytes.empty() && made > 0) bytes.assign(converted, static_cast<size_t>(made));
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    const BYTE lead = static_cast<BYTE>(bytes[i]);
    // A lead byte forms a pair only when another byte follows. A lone one at the end stays a
    // single-byte code, below every range tested here.
    const bool pair = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && i + 1 < bytes.size();
    const unsigned code = pair ? (lead << 8) | static_cast<BYTE>(bytes[i + 1]) : lead;
    // This range also lies above 0xEB40, so it must be tested first: 0xF040 with only bit 2 set
    // passes, because bit 4 alone decides here.
    if (code >= 0xF040 && code <= 0xF9FC) return (kinds & 4) != 0 ? 2 : 0;
    if (((code >= 0x8540 && code <= 0x889E) || code >= 0xEB40) && (kinds & 2) != 0) return 2;
    // Skips the second byte of a pair, which could otherwise be taken for the lead of another
    // character.
    if (pair) ++i;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Mailboxes of the common block, the helpers' declarations and the aiming
// of a helper at the active context.

namespace {

// Message delivery and the browser's protected mode.
constexpr size_t kDelivery = 26500, kProtectedSetting = 26504;
// The character palette's fields.
constexpr size_t kCpProcess = 26920, kCpTarget = 26924, kCpPrevious = 26928, kCpNotify = 26932;
constexpr size_t kCpWindow = 26936, kCpMessage = 26940, kCpProtected = 26944, kCpSending = 26948;
// Packed without gaps: two characters at 26952, a closing word at 26956, four bytes and a NUL at
// 26958, then 31 bytes and a NUL at 26963.
constexpr size_t kCpChar = 26952, kCpCharEnd = 26956, kCpAnsi = 26958, kCpExtra = 26963;
constexpr size_t kCpCharUnits = 2, kCpAnsiBytes = 4, kCpExtraBytes = 31;
// The controller's fields.
constexpr size_t kZvProcess = 27108, kZvWindow = 27112, kZvNext = 27116, kZvSwitching = 27124;
// The text's 100 characters and NUL take 202 bytes, from 27128 up to the 8-bit field at 27330.
constexpr size_t kZvText = 27128, kZvAnsi = 27330;
constexpr size_t kZvUnits = 100, kZvAnsiBytes = 31;
constexpr UINT kCharPaletteMessage = 3044, kZorvetMessage = 3046, kTpMessage = 3047;
constexpr int kWindowLongTarget = 24;
constexpr UINT kCharPalTimer = 1, kCharPalTimerMs = 200;
constexpr UINT kZorvetErrorEscape = 2100;
constexpr uintptr_t kZorvetErrorMessage = 30;
constexpr DWORD kZorvetErrorCommand = 10;
constexpr unsigned kCharKindsRequest = 241, kCharModeRequest = 240;
// Put into the packet before a request. If the engine leaves it there, the mode reads as 0xFFFE,
// which is not 2, and the character is let through unchecked.
constexpr WORD kNoAnswer = 0xFFFE;
constexpr size_t kOpToolCharCheck = 660;  // the profile's check applies to the tools' characters
// The palette's dialog: class and title (in the 8-bit code page).
constexpr char kDialogClass[] = "#32770";
constexpr char kCharPaletteTitle[] = "QUIB \x95\xB6\x8E\x9A\x83" "p\x83\x8C\x83" "b\x83" "g";

// Id of the latest timer, or 0 when none runs; MyCharPalTimerProc compares it with the id it is
// called for.
UINT_PTR g_nCharPalTimer = 0;

DWORD Word(size_t at) { return SharedField<DWORD>(lpShared_Common, at); }
DWORD WordOf(HWND window) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(window)); }

// The target, or the previous target moved in its place when only that is
// still a window; null when neither is.
HWND LiveTarget(size_t target, size_t previous) {
  // A live target is returned without touching the block; only the fallback rewrites it.
  if (HWND window = WindowAt(target)) return window;
  HWND window = WindowAt(previous);
  if (window == nullptr) return nullptr;
  Put(Common(), target, WordOf(window));
  Put(Common(), previous, 0);
  return window;
}

// Writes bytes + 1 in all: with a field of 4, "A" is followed by four NULs. Nothing of a longer
// earlier text remains, and the terminator is where ReadAnsi expects it.
void PutAnsi(size_t at, const char* text, size_t bytes) {
  const size_t n = text != nullptr ? strnlen(text, bytes) : 0;
  if (n != 0) std::memcpy(Common() + at, text, n);
  std::memset(Common() + at + n, 0, bytes + 1 - n);
}

void ClearPaletteMail() {
  // Covers six bytes, the two characters and the closing word behind them.
  std::memset(Common() + kCpChar, 0, kCpCharEnd + sizeof(WORD) - kCpChar);
  std::memset(Common() + kCpAnsi, 0, kCpAnsiBytes + 1);
  std::memset(Common() + kCpExtra, 0, kCpExtraBytes + 1);
}

void ClearZorvetMail() {
  std::memset(Common() + kZvAnsi, 0, kZvAnsiBytes + 1);
  std::memset(Common() + kZvText, 0, (kZvUnits + 1) * sizeof(WCHAR));
  // With the window cleared too, ReceiveZorvetResultString no longer finds mail addressed to its
  // window.
  Put(Common(), kZvWindow, 0);
}

// An 8-bit field of `bytes` and its terminator: false when the terminator
// is not where the writer had to put it.
bool ReadAnsi(const BYTE* common, size_t at, size_t bytes, std::string* out) {
  const char* text = reinterpret_cast<const char*>(common + at);
  // Looks one byte past the text, at the terminator's last place. A field of 4 with no NUL among
  // its 5 bytes gives 5 and is refused, with `out` left untouched.
  const size_t n = strnlen(text, bytes + 1);
  if (n > bytes) return false;
  out->assign(text, n);
  return true;
}

// Stops at a NUL or after `units` characters, whichever comes first. The limit may include the
// terminator's place, which lets the caller notice a text that was never ended.
std::u16string ReadWide(const BYTE* common, size_t at, size_t units) {
  std::u16string text;
  for (size_t i = 0; i < units; ++i) {
    WCHAR unit = 0;
    std::memcpy(&unit, common + at + i * sizeof(WCHAR), sizeof unit);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

// The calling process is the helper declared at `at` (an undeclared helper
// is nobody).
bool IsProcess(size_t at) {
  const DWORD id = Word(at);
  return id != 0 && id == GetCurrentProcessId();
}

// Brings the window to the front at idle priority and puts the previous
// front window and priority back.
void BringForward(HWND window, size_t flag) {
  HWND front = GetForegroundWindow();
  // The flag is up exactly while the windows change places, so that other code can tell this
  // switch from one made by the user.
  Put(Common(), flag, 1);
  const DWORD priority = GetPriorityClass(GetCurrentProcess());
  SetPriorityClass(GetCurrentProcess(), kIdlePriority);
  SetForegroundWindow(window);
  // GetPriorityClass returns 0 on failure, and then there is no earlier class to restore.
  if (priority != 0) SetPriorityClass(GetCurrentProcess(), priority);
  if (front != nullptr) SetForegroundWindow(front);
  Put(Common(), flag, 0);
}

// Wakes the window by the message; the previous front window comes back
// when the window answered.
LRESULT Wake(HWND window, UINT message) {
  HWND front = GetForegroundWindow();
  // SendMessageA returns only after the window has handled the message, so the sender may empty
  // its mailbox afterwards.
  const LRESULT answer = window != nullptr ? SendMessageA(window, message, 0, 0) : 0;
  if (answer != 0 && front != nullptr) SetForegroundWindow(front);
  return answer;
}

bool DeliveredByMessage() { return Word(kDelivery) != 0; }

// Aims the palette (or the text palette) at the controller's context.
void AimHelper(CWinUICtrlr& controller, bool palette) {
  // Records the context's window as the target of a helper and moves the old target to the
  // previous slot. It leaves the block alone when the context has no live window, when the palette
  // is meant but input is closed, or when this process is the helper itself.
  if (lpShared_Common == nullptr) return;
  const LPINPUTCONTEXT input = controller.GetInputContext();
  if (input == nullptr || input->hWnd == nullptr || !IsWindow(input->hWnd)) return;
  if (palette && !input->fOpen) return;
  if (palette ? IsProcess(kCpProcess) || IsProcess(kZvProcess) : IsProcess(kTpProcess)) return;
  HWND focus = input->hWnd;
  if (fIsMSWorks) {
    // Hosts flagged by fIsMSWorks skip the focus test, but must not be aimed anew while a
    // character is being sent.
    if (IsSendingChar() || (palette && Word(kCpSending) != 0)) return;
  } else {
    focus = GetFocus();
    // Elsewhere the context's window must hold the focus itself; a focused child or another window
    // is not aimed at.
    if (focus != input->hWnd) return;
  }
  const size_t target = palette ? kCpTarget : kTpTarget;
  const size_t previous = palette ? kCpPrevious : kTpPrevious;
  // Done before the test for an unchanged target, so the notify window is kept current even when
  // the target stays the same.
  if (hWndNotifyParent != nullptr && IsWindow(hWndNotifyParent)) {
    Put(Common(), palette ? kCpNotify : kTpNotify, WordOf(hWndNotifyParent));
    SetWindowLongA(hWndNotifyParent, kWindowLongTarget, reinterpret_cast<LONG_PTR>(input->hWnd));
  }
  // Without this return a repeated call would copy the target into the previous slot and lose the
  // real fallback.
  if (Word(target) == WordOf(focus)) return;
  if (WindowAt(target) != nullptr) Put(Common(), previous, Word(target));
  Put(Common(), target, WordOf(focus));
  if (palette) Put(Common(), kCpProtected, IsRunOnVistaorLater() && fIsIE && Word(kProtectedSetting) != 0 ? 1 : 0);
}

}  // namespace

// Returns 1 for mail, 0 for an empty mailbox and -1 when an 8-bit field lacks its terminator. The
// block is only read; emptying it is left to the caller.
int ReadPaletteMail(const BYTE* common, HelperMail* mail) {
  if (common == nullptr || mail == nullptr) return 0;
  *mail = HelperMail{};
  mail->text = ReadWide(common, kCpChar, kCpCharUnits);
  const bool ansi = ReadAnsi(common, kCpAnsi, kCpAnsiBytes, &mail->ansi);
  const bool extra = ReadAnsi(common, kCpExtra, kCpExtraBytes, &mail->extra);
  // Decided before `extra` is judged, so a broken extra field without any character counts as
  // empty and not as an error.
  if (mail->text.empty() && ansi && mail->ansi.empty()) return 0;
  if (!ansi || !extra) return -1;
  return mail->text.empty() && mail->ansi.empty() ? 0 : 1;
}

int ReadZorvetMail(const BYTE* common, HelperMail* mail) {
  if (common == nullptr || mail == nullptr) return 0;
  *mail = HelperMail{};
  // Reads one character beyond the room. A properly ended text has at most 100, so a size of 101
  // shows that the terminator is missing.
  mail->text = ReadWide(common, kZvText, kZvUnits + 1);
  if (mail->text.empty()) return 0;
  if (mail->text.size() > kZvUnits) return -1;
  return ReadAnsi(common, kZvAnsi, kZvAnsiBytes, &mail->ansi) ? 1 : -1;
}

void DeclareZorvetCtlrProcess() {
  if (lpShared_Common != nullptr) Put(Common(), kZvProcess, GetCurrentProcessId());
}

void CopyZorvetCommandNames(char* slots) {
  if (lpShared == nullptr || slots == nullptr) return;
  static_assert(SHARED_ZORVET_ID_SIZE == kZorvetNameSlot, "a name fills one slot");
  for (size_t i = 0; i < SHARED_ZORVET_COUNT; ++i) {
    // Empty names leave the caller's slot as it was. `slots` must have room for
    // SHARED_ZORVET_COUNT slots of kZorvetNameSlot bytes.
    if (lpShared->szZorvetId[i][0] != 0) std::memcpy(slots + i * kZorvetNameSlot, lpShared->szZorvetId[i], kZorvetNameSlot);
  }
}

void DeclareCharPaletteProcess(const tagCHARPALDECLARE* declare) {
  if (lpShared_Common == nullptr) return;
  // The process is declared even without a record; the palette's window and message are then left
  // as they are.
  Put(Common(), kCpProcess, GetCurrentProcessId());
  if (declare == nullptr) return;
  Put(Common(), kCpWindow, declare->dwWindow);
  Put(Common(), kCpMessage, declare->dwMessage);
}

void SetZorvetCtlrTarget(CWinUICtrlr&) {}

void SetCharPaletteTarget(CWinUICtrlr& controller) { AimHelper(controller, true); }

void SetTpTarget(CWinUICtrlr& controller) { AimHelper(controller, false); }

// Needs a live target and at least one of the two character forms. Returns 1 once the character
// was handed over, whether or not the receiver commits it.
int SendCharPaletteString(const WCHAR* character, const char* ansi, const char* extra) {
  if (lpShared_Common == nullptr) return 0;
  HWND target = LiveTarget(kCpTarget, kCpPrevious);
  if (target == nullptr) return 0;
  const bool wide = character != nullptr && character[0] != 0;
  const bool narrow = ansi != nullptr && ansi[0] != 0;
  if (!wide && !narrow) return 0;
  // Every field is written, so that nothing of an earlier character is
  // committed with this one.
  ClearPaletteMail();
  if (wide) {
    // A second unit is taken along, so that a surrogate pair stays whole; a third one is ignored.
    const size_t units = character[1] != 0 ? 2 : 1;
    std::memcpy(Common() + kCpChar, character, units * sizeof(WCHAR));
  }
  PutAnsi(kCpAnsi, ansi, kCpAnsiBytes);
  PutAnsi(kCpExtra, extra, kCpExtraBytes);
  // A protected target goes the way of the foreground switch even when delivery by message is on.
  // RecieveCharPaletteString tests the same pair of conditions, so both must change together.
  if (DeliveredByMessage() && Word(kCpProtected) == 0) {
    Wake(WindowAt(kCpNotify), kCharPaletteMessage);
    // The receiver has had its turn when Wake returns. Mail it did not take must not be committed
    // later.
    ClearPaletteMail();
    return 1;
  }
  // Both sending marks are up during the switch: AimHelper tests them for fIsMSWorks hosts before
  // it aims anew.
  SetSendingChar(1);
  BringForward(target, kCpSending);
  SetSendingChar(0);
  return 1;
}

int CheckCharKind(CWinUICtrlr& controller, const char* ansi, const WCHAR* wide, DWORD* out) {
  if (out != nullptr) *out = 0;
  // Returns 0, which lets the character pass, unless the profile word is exactly 1.
  if (lpShared == nullptr || SharedField<WORD>(lpShared->OpenParm, kOpToolCharCheck) != 1) return 0;
  // Each request gets a fresh packet, so the first answer cannot be mistaken for the second.
  auto ask = [&controller](unsigned request) {
    QUIBCEPACKET packet{};
    packet.wArg[0] = kNoAnswer;
    controller.CallEngineDirect(request, &packet);
    return packet.wArg[0];
  };
  const DWORD kinds = ask(kCharKindsRequest);
  const int mode = ask(kCharModeRequest);
  return CharKindVerdict(mode, kinds, ansi, wide);
}

int RecieveCharPaletteString(CWinUICtrlr& controller) {
  if (lpShared_Common == nullptr) return 0;
  const LPINPUTCONTEXT input = controller.GetInputContext();
  if (input == nullptr || input->hWnd == nullptr || !IsWindow(input->hWnd)) return 0;
  // The window must be the recorded target unless mail comes by message to an unprotected one; in
  // that case any live context may take it.
  if (!(DeliveredByMessage() && Word(kCpProtected) == 0) && WindowAt(kCpTarget) != input->hWnd) return 0;
  HelperMail mail;
  const int state = ReadPaletteMail(Common(), &mail);
  if (state == 0) return 0;
  // Starts as refused, so that damaged mail is reported to the palette like a character that
  // failed the check.
  int verdict = 2;
  int committed = 0;
  if (state > 0) {
    // The texts as their own strings: the mailbox is emptied below.
    DWORD out = 0;
    verdict = CheckCharKind(controller, mail.ansi.c_str(), mail.text.empty() ? nullptr : mail.text.c_str(), &out);
    const char* font = mail.extra.empty() ? nullptr : mail.extra.c_str();
    if (verdict == 0 && !mail.text.empty()) {
      committed = controller.SetResultString(mail.text.c_str(), mail.ansi.empty() ? nullptr : mail.ansi.c_str(), font);
    } else if (verdict == 0) {
      // An 8-bit character alone counts only when it is a character here
      // (a stray byte is not made a stand-in mark).
      WCHAR converted[kCpAnsiBytes + 1] = {};
      const int n = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, mail.ansi.c_str(), static_cast<int>(mail.ansi.size()),
                                        converted, kCpAnsiBytes);
      if (n > 0) committed = controller.SetResultString(nullptr, mail.ansi.c_str(), font);
    }
  }
  // Emptied after refused and damaged mail as well, or the same mail would be found again at the
  // next call.
  ClearPaletteMail();
  // A timer without a window gets an id chosen by the system, so the returned id is kept and not
  // kCharPalTimer.
  g_nCharPalTimer = SetTimer(nullptr, kCharPalTimer, kCharPalTimerMs, MyCharPalTimerProc);
  HWND palette = WindowAt(kCpWindow);
  // Posted, not sent, so this thread does not wait for the palette. The verdict, 0 or 2, travels
  // as the message's first parameter.
  if (palette != nullptr && Word(kCpMessage) != 0) PostMessage(palette, Word(kCpMessage), verdict, 0);
  return committed != 0 ? 1 : 0;
}

void MyCharPalTimerProc(HWND window, UINT, UINT_PTR id, DWORD) {
  // System timers repeat until killed, so this makes it run once. The sending marks are then
  // lowered, whichever timer called.
  KillTimer(window, id);
  SetSendingChar(0);
  if (lpShared_Common != nullptr) Put(Common(), kCpSending, 0);
  // Only the latest timer brings the palette back; one that was replaced by a newer character just
  // ends.
  if (id == g_nCharPalTimer && id != 0) {
    if (HWND dialog = FindWindowA(kDialogClass, kCharPaletteTitle)) {
      // A box open above the dialog is raised in its place; without one the call returns the
      // dialog itself.
      HWND popup = GetLastActivePopup(dialog);
      SetForegroundWindow(popup != nullptr ? popup : dialog);
    }
  }
  g_nCharPalTimer = 0;
}

int SendZorvetResultString(const WCHAR* text, const char* ansi, HWND window) {
  if (lpShared_Common == nullptr || window == nullptr || !IsWindow(window)) return 0;
  if (text == nullptr || text[0] == 0) return 0;
  // The receiver compares this window with its own, so it is stored before the window is woken.
  Put(Common(), kZvWindow, WordOf(window));
  Put(Common(), kZvNext, 0);
  PutWide(kZvText, text, kZvUnits);
  PutAnsi(kZvAnsi, ansi, kZvAnsiBytes);
  if (DeliveredByMessage()) {
    Wake(window, kZorvetMessage);
  } else {
    BringForward(window, kZvSwitching);
  }
  return 1;
}

int ReceiveZorvetResultString(CWinUICtrlr& controller) {
  if (lpShared_Common == nullptr) return 0;
  const LPINPUTCONTEXT input = controller.GetInputContext();
  // A result for another window waits for that window.
  if (input == nullptr || input->hWnd == nullptr || WindowAt(kZvWindow) != input->hWnd) return 0;
  HelperMail mail;
  int committed = 0;
  if (ReadZorvetMail(Common(), &mail) > 0) {
    // The 8-bit field goes in as the third argument, the place where the character palette passes
    // its extra text, and not as an 8-bit form of the result.
    committed = controller.SetResultString(mail.text.c_str(), nullptr, mail.ansi.empty() ? nullptr : mail.ansi.c_str());
  }
  ClearZorvetMail();
  return committed != 0 ? 1 : 0;
}

// Commits nothing itself: it checks that a result is pending for this context and passes the word
// to the notify window. Without a live notify window it returns 0.
int RecieveTpString(CWinUICtrlr& controller) {
  if (lpShared_Common == nullptr || Word(kTpPending) == 0) return 0;
  const LPINPUTCONTEXT input = controller.GetInputContext();
  if (input == nullptr || input->hWnd == nullptr || !IsWindow(input->hWnd)) return 0;
  if (!DeliveredByMessage() && WindowAt(kTpTarget) != input->hWnd) return 0;
  HWND notify = WindowAt(kTpNotify);
  if (notify == nullptr) return 0;
  SendMessageA(notify, kTpMessage, 0, 0);
  return 1;
}

// The static is filled at the first call and reused. Windows gives the same number for the same
// string in each process of a session, which is how both sides agree.
const ZorvetMessageSet& ZorvetMessages() {
  // Registered together, the exit message too: the controller knows all
  // three by these names, though the core never posts the exit message.
  static const ZorvetMessageSet messages{RegisterWindowMessage("Zorvet Controler Ver.2.x Exec Message"),
                                         RegisterWindowMessage("Zorvet Controler Ver.2.x Exit Message"),
                                         RegisterWindowMessage("Zorvet Controler Ver.2.x Check Message")};
  return messages;
}

// Posts the command stored in the context's private data to the controller. The inner lock depends
// on the outer one, so they are released in reverse order, and each only if it was taken.
void ZorvetExec(HIMC context) {
  const UINT exec = ZorvetMessages().exec;
  LPINPUTCONTEXT input = context != nullptr ? ImmLockIMC(context) : nullptr;
  if (input == nullptr) return;
  const auto* info = input->hPrivate != nullptr ? static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate)) : nullptr;
  if (info != nullptr) {
    if (HWND controller = GetZorvetWindow()) {
      const DWORD command = info->dwZorvetChar;
      // The context's window goes along so that the controller knows where its answer belongs. A
      // failed post is reported to the user interface only for kZorvetErrorCommand.
      if (!PostMessage(controller, exec, command, reinterpret_cast<LPARAM>(input->hWnd)) &&
          command == kZorvetErrorCommand) {
        ImmEscapeA(GetKeyboardLayout(0), context, kZorvetErrorEscape, reinterpret_cast<LPVOID>(kZorvetErrorMessage));
      }
    }
    ImmUnlockIMCC(input->hPrivate);
  }
  ImmUnlockIMC(context);
}

void ZorvetTerminate() {
  if (HWND controller = GetZorvetWindow()) PostMessage(controller, ZorvetMessages().check, 0, 0);
}

// ---------------------------------------------------------------------------
// The extra translation engine's reports.

namespace {

// The text's 199 characters and NUL take 400 bytes, from 16 to 416; the reading takes the same,
// from 1216 to 1616.
constexpr size_t kTeContextAt = 8, kTeValueAt = 12, kTeTextAt = 16, kTeEndsAt = 416, kTeReadingAt = 1216;
constexpr size_t kTeReadClausesAt = 1616, kTeClauseBytesAt = 2416, kTeEntriesAt = 3016, kTeCursorAt = 3020;
constexpr size_t kTeWindowAt = 3024;
constexpr size_t kTeTextUnits = 199, kTeReadingUnits = 199, kTeClauseArray = 100;
UINT g_uTransEngReportMessage = 0;

}  // namespace

int WriteTransEngData(BYTE* view, size_t size, const QuibWideCompStr& w, DWORD value, DWORD contextWindow) {
  if (view == nullptr || size < kTransEngBytes) return 0;
  Put(view, kTeContextAt, contextWindow);
  const size_t readUnits = std::min<size_t>(w.header.dwCompReadStrLen / sizeof(WCHAR), kTeReadingUnits);
  if (readUnits != 0) {
    std::memcpy(view + kTeReadingAt, w.wzCompReadStr, readUnits * sizeof(WCHAR));
    std::memset(view + kTeReadingAt + readUnits * sizeof(WCHAR), 0, sizeof(WCHAR));
    // Rounded down to whole entries: 14 bytes count as 12. The array is cleared first, so a
    // shorter list leaves no old entries behind it.
    const size_t bytes = std::min<size_t>(w.header.dwCompReadClauseLen, kClauseEndsBytes) / 4 * 4;
    std::memset(view + kTeReadClausesAt, 0, kClauseEndsBytes);
    std::memcpy(view + kTeReadClausesAt, w.adwCompReadClause, bytes);
  } else {
    std::memset(view + kTeReadClausesAt, 0, kClauseEndsBytes);
    std::memset(view + kTeReadingAt, 0, sizeof(WCHAR));
  }
  const size_t entries = std::min<size_t>(w.header.dwCompClauseLen / 4, kClauseEndsBytes / 4);
  // The entries are boundaries, one more than the clauses: 3 entries give 2 clauses. No entries
  // must give 0, as the subtraction would wrap around.
  const size_t clauses = entries > 0 ? std::min(entries - 1, kTeClauseArray) : 0;
  const BYTE* arrays[] = {w.clauses.abClauseBytesA, w.clauses.abClauseBytesB, w.clauses.abClauseBytesC};
  for (size_t k = 0; k < 3; ++k) {
    // The three arrays start 200 bytes apart, at 2416, 2616 and 2816, and 100 bytes of each are
    // used.
    BYTE* out = view + kTeClauseBytesAt + k * 200;
    std::memset(out, 0, kTeClauseArray);
    std::memcpy(out, arrays[k], clauses);
  }
  const size_t units = std::min<size_t>(w.header.dwCompStrLen / sizeof(WCHAR), sizeof w.abCompAttr);
  // Without a composition the reading and clause fields are already updated, but 0 makes
  // ReportExtraTransEng post nothing.
  if (units == 0) return 0;
  PutKeptText(view + kTeTextAt, w, units, kTeTextUnits);
  const std::vector<DWORD> ends = ExtraEngineClauseEnds(w.wzCompStr, w.abCompAttr, units, w.adwCompClause, entries);
  for (size_t k = 0; k < ends.size() && k + 1 < kClauseEndsBytes / 4; ++k) Put(view, kTeEndsAt + 4 * (k + 1), ends[k]);
  Put(view, kTeEntriesAt, static_cast<DWORD>(entries));
  Put(view, kTeCursorAt, w.header.dwCursorPos);
  Put(view, kTeValueAt, value);
  return 1;
}

// Fills the shared view first and posts the message after, since the message itself carries no
// data. Returns 1 only when it was posted.
int ReportExtraTransEng(DWORD value, const QuibCompStrBlock* block) {
  if (!g_bTransEngReady || block == nullptr) return 0;
  // Zero means not registered yet. This is done before the engine's window is looked up, so the
  // result message is known even when this report cannot be sent.
  if (g_uTransEngResultMessage == 0) {
    g_uTransEngResultMessage = RegisterWindowMessage("QUIB ExtraTrans Message for Trans Result");
  }
  auto* view = static_cast<BYTE*>(g_pTransEngView);
  // UnmapTransSharedMem leaves g_bTransEngReady as it is, so the view needs a test of its own.
  if (view == nullptr) return 0;
  DWORD word = 0;
  std::memcpy(&word, view + kTeWindowAt, sizeof word);
  HWND engine = reinterpret_cast<HWND>(static_cast<uintptr_t>(word));
  if (word == 0 || !IsWindow(engine)) return 0;
  if (!WriteTransEngData(view, kTransEngBytes, block->wide, value, WordOf(g_hWndLastContext))) return 0;
  if (g_uTransEngReportMessage == 0) {
    g_uTransEngReportMessage = RegisterWindowMessage("QUIB ExtraTrans Message for Composition Report");
  }
  return PostMessage(engine, g_uTransEngReportMessage, 0, 0) ? 1 : 0;
}
