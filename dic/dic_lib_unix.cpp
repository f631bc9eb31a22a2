// Strings, code conversion, memory, arithmetic, last error, modules,
// built-in blocks, shared-memory substitutes, system queries and
// configuration of the engine's OS layer.
#include "dic/dic_lib_unix.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/text_units.h"
#include "dic/dic_res_blocks.h"
#include "platform/cm_functable.h"
#include "platform/win_api.h"

// dGetModuleHandle compares names with this text byte for byte, so a caller must pass this very
// path to get the handle.
const char szMyDllName[] = "/opt/quibx3/lib/server/quibx3de.so";

int g_bEaseYomiLimitation = 0;
// Starts set, so system words stay hidden until some caller clears it.
int g_bSysTangoInaccessible = 1;

namespace {

// The engine's last error: one value for the whole process, as every layer
// of the engine and every caller shares it (atomic only so that threads
// that race on it read some stored code).
std::atomic<DWORD> g_lastError{0};

// A pseudo handle for the library's own module.
HMODULE const kOwnModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(1));

// Brings a difference to exactly -1, 0 or 1: 0x82 against 0x7A differs by 8 and gives 1.
int Sign(int d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Folds only A to Z by adding 32 ('Q' 0x51 becomes 'q' 0x71) and ignores the locale, so bytes from
// 0x80 up pass unchanged.
int AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

}  // namespace

// --- Strings -----------------------------------------------------------

unsigned char* dStrCopy(unsigned char* target, const unsigned char* source) {
  return reinterpret_cast<unsigned char*>(
      strcpy(reinterpret_cast<char*>(target), reinterpret_cast<const char*>(source)));
}

unsigned char* dStrCopyN(unsigned char* target, const unsigned char* source, int n) {
  return reinterpret_cast<unsigned char*>(
      lstrcpyn(reinterpret_cast<char*>(target), reinterpret_cast<const char*>(source), n));
}

unsigned char* dStrCat(unsigned char* target, const unsigned char* source) {
  return reinterpret_cast<unsigned char*>(
      strcat(reinterpret_cast<char*>(target), reinterpret_cast<const char*>(source)));
}

DWORD dStrLength(const unsigned char* s) {
  return static_cast<DWORD>(strlen(reinterpret_cast<const char*>(s)));
}

int dStrCompare(const unsigned char* a, const unsigned char* b) {
  // The loop needs no test for the end of b: where b ends first, its zero differs from a's byte
  // and stops the walk. "ab" against "abc" compares 0 with 'c' and gives -1.
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return Sign(static_cast<int>(*a) - static_cast<int>(*b));
}

// A b that ends inside a counts as a difference: "ab" against "abc" gives 0, but "abc" against
// "ab" gives -1, so -1 says nothing about order.
int dStrCompareInc(const unsigned char* a, const unsigned char* b) {
  for (; *a != 0; ++a, ++b) {
    if (*a != *b) return -1;
  }
  return *b == 0 ? 1 : 0;
}

int dStrCompareN(const unsigned char* a, const unsigned char* b, DWORD n) {
  for (DWORD i = 0; i < n; ++i) {
    if (a[i] != b[i]) return Sign(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    // Both strings end here, since the bytes are equal; going on would read past their
    // terminators.
    if (a[i] == 0) break;
  }
  return 0;
}

int dStriCompare(const unsigned char* a, const unsigned char* b) {
  while (*a != 0 && AsciiLower(*a) == AsciiLower(*b)) {
    ++a;
    ++b;
  }
  return Sign(AsciiLower(*a) - AsciiLower(*b));
}

int dStriCompareN(const unsigned char* a, const unsigned char* b, DWORD n) {
  for (DWORD i = 0; i < n; ++i) {
    int d = AsciiLower(a[i]) - AsciiLower(b[i]);
    if (d != 0) return Sign(d);
    if (a[i] == 0) break;
  }
  return 0;
}

WCHAR* dWStrCopy(WCHAR* target, const WCHAR* source) {
  WCHAR* t = target;
  // The terminator is copied before the test sees it, so the target needs dWStrLength(source) + 1
  // units.
  while ((*t++ = *source++) != 0) {
  }
  return target;
}

DWORD dWStrLength(const WCHAR* s) { return static_cast<DWORD>(quibtext::UnitLength(s)); }

// Order is by 16-bit unit, not by code point: a surrogate pair starting with 0xD840 sorts before
// the single unit 0xFF01, though its character has the higher code point.
int dWStrCompare(const WCHAR* a, const WCHAR* b) {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return Sign(static_cast<int>(*a) - static_cast<int>(*b));
}

int dWStrCompareN(const WCHAR* a, const WCHAR* b, DWORD n) {
  for (DWORD i = 0; i < n; ++i) {
    if (a[i] != b[i]) return Sign(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    if (a[i] == 0) break;
  }
  return 0;
}

// --- Code conversion -----------------------------------------------------

DWORD SJIStoUCS2(const unsigned char* source, DWORD /*sourceLength*/, WCHAR* target,
                 DWORD targetUnits) {
  // Without the host's function table no conversion is possible; the target is left untouched
  // then, as it is when the host hands back nothing.
  if (source == nullptr || cmft_FuncTablep == nullptr) return 0;
  WCHAR* converted = nullptr;
  cmft::Entry<CMFT_SjisToWcsFn>(CMFT_SJIS_TO_WCS)(reinterpret_cast<const char*>(source), &converted,
                                                  nullptr, 0);
  if (converted == nullptr) return 0;
  DWORD length = static_cast<DWORD>(cmft::Entry<CMFT_WcslenFn>(CMFT_WCSLEN)(converted));
  // With a null target the full length is answered, which lets a caller size its buffer. A text of
  // 5 units into a target of 4 answers 4.
  DWORD stored = length;
  if (target != nullptr) {
    cmft::Entry<CMFT_WcsncpyFn>(CMFT_WCSNCPY)(target, converted, targetUnits);
    if (stored > targetUnits) stored = targetUnits;
  }
  // The host's buffer is this function's to release; both outcomes above, with or without a
  // target, reach this line.
  free(converted);
  return stored;
}

DWORD UCS2toSJIS(const WCHAR* source, DWORD /*sourceUnits*/, unsigned char* target,
                 DWORD targetBytes) {
  if (source == nullptr || cmft_FuncTablep == nullptr) return 0;
  char* converted = nullptr;
  cmft::Entry<CMFT_WcsToSjisFn>(CMFT_WCS_TO_SJIS)(source, &converted, nullptr, 0);
  if (converted == nullptr) return 0;
  DWORD length = static_cast<DWORD>(strlen(converted));
  DWORD stored = length;
  if (target != nullptr) {
    // strncpy fills the rest of a larger target with zeros, so targetBytes must not exceed the
    // target's real size even for a short text.
    strncpy(reinterpret_cast<char*>(target), converted, targetBytes);
    if (stored > targetBytes) stored = targetBytes;
  }
  free(converted);
  return stored;
}

DWORD dMultiByteStrToWideCharStr(WCHAR* target, DWORD targetUnits, const unsigned char* source) {
  // Answered here without the host, so an empty text still terminates the target when no function
  // table is set.
  if (source == nullptr || source[0] == 0) {
    if (target != nullptr && targetUnits > 0) target[0] = 0;
    return 0;
  }
  return SJIStoUCS2(source, dStrLength(source), target, targetUnits);
}

DWORD dWideCharStrToMultiByteStr(unsigned char* target, DWORD targetBytes, const WCHAR* source) {
  if (source == nullptr || source[0] == 0) {
    if (target != nullptr && targetBytes > 0) target[0] = 0;
    return 0;
  }
  return UCS2toSJIS(source, dWStrLength(source), target, targetBytes);
}

// --- Memory ------------------------------------------------------------

void dZeroMemory(void* block, DWORD n) {
  if (block != nullptr) memset(block, 0, n);
}

void dFillMemory(void* block, DWORD n, BYTE value) {
  if (block != nullptr) memset(block, value, n);
}

void dCopyMemory(void* target, const void* source, DWORD n) {
  if (target != nullptr && source != nullptr) memcpy(target, source, n);
}

void dMoveMemory(void* target, const void* source, DWORD n) {
  if (target != nullptr && source != nullptr) memmove(target, source, n);
}

void dCopyWtoBMemory(BYTE* target, const WCHAR* source, DWORD n) {
  if (target == nullptr || source == nullptr) return;
  // n counts bytes, not units: with n = 4 the units 0x3042 0x3044 become 30 42 30 44. An odd last
  // byte stays unwritten.
  for (DWORD i = 0; i + 1 < n; i += 2) {
    WCHAR unit = source[i / 2];
    target[i] = static_cast<BYTE>(unit >> 8);
    target[i + 1] = static_cast<BYTE>(unit);
  }
}

WCHAR* dCopyBtoWMemory(WCHAR* target, const BYTE* source, DWORD n) {
  if (target == nullptr || source == nullptr) return target;
  for (DWORD i = 0; i + 1 < n; i += 2) {
    // The high byte comes first whatever the machine's byte order, so this undoes dCopyWtoBMemory:
    // 30 42 gives 0x3042.
    target[i / 2] = static_cast<WCHAR>((source[i] << 8) | source[i + 1]);
  }
  return target;
}

void* dHeapAlloc(HANDLE* heap, DWORD size) {
  if (heap != nullptr) *heap = nullptr;
  // Blocks come from the C heap, so dHeapFree must release them and needs no heap handle for it.
  return calloc(1, size);
}

void dHeapFree(HANDLE /*heap*/, void* block) { free(block); }

// --- Time and arithmetic ----------------------------------------------------

void dGetSystemTime(SYSTEMTIME* time) {
  if (time == nullptr) return;
  time_t now = ::time(nullptr);
  struct tm local = {};
  localtime_r(&now, &local);
  // struct tm counts years from 1900 and months from 0, so 124 and 0 become January 2024.
  time->wYear = static_cast<WORD>(local.tm_year + 1900);
  time->wMonth = static_cast<WORD>(local.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time->wDay = static_cast<WORD>(local.tm_mday);
  time->wHour = static_cast<WORD>(local.tm_hour);
  time->wMinute = static_cast<WORD>(local.tm_min);
  time->wSecond = static_cast<WORD>(local.tm_sec);
  time->wMilliseconds = 0;
}

int dSystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime) {
  if (time == nullptr || fileTime == nullptr) return 0;
  struct tm local = {};
  local.tm_year = time->wYear - 1900;
  local.tm_mon = time->wMonth - 1;
  local.tm_mday = time->wDay;
  local.tm_hour = time->wHour;
  local.tm_min = time->wMinute;
  local.tm_sec = time->wSecond;
  // Lets mktime find out whether summer time holds on that date; a fixed 0 would shift summer
  // dates by an hour.
  local.tm_isdst = -1;
  time_t seconds = mktime(&local);
  if (seconds == static_cast<time_t>(-1)) return 0;
  // Seconds from 1601-01-01 to 1970-01-01, in 100-nanosecond steps.
  constexpr int64_t kEpochDifference = 11644473600LL;
  // The sum is made in signed arithmetic, so dates between 1601 and 1970 stay positive. 1970-01-01
  // 00:00 UTC gives 116444736000000000, stored as high 0x019DB1DE and low 0xD53E8000.
  uint64_t value =
      static_cast<uint64_t>(static_cast<int64_t>(seconds) + kEpochDifference) * 10000000ULL;
  fileTime->dwLowDateTime = static_cast<DWORD>(value);
  fileTime->dwHighDateTime = static_cast<DWORD>(value >> 32);
  return 1;
}

void dMultipl32(DWORD a, DWORD b, DWORD* high, DWORD* low) {
  // Widening a first keeps the upper half: 0xFFFFFFFF times 2 gives high 1 and low 0xFFFFFFFE.
  uint64_t product = static_cast<uint64_t>(a) * b;
  if (high != nullptr) *high = static_cast<DWORD>(product >> 32);
  if (low != nullptr) *low = static_cast<DWORD>(product);
}

DWORD dGetLastError() { return g_lastError.load(std::memory_order_relaxed); }
void dSetLastError(DWORD code) { g_lastError.store(code, std::memory_order_relaxed); }
DWORD dGetErrorCode() { return 0; }
DicError dConvertErrorCode() { return DICERR_NONE; }

// --- Modules and built-in resources ----------------------------------------

HMODULE dLoadLibrary(const char* path) {
  if (path == nullptr || cmft_FuncTablep == nullptr) return nullptr;
  return cmft::Entry<CMFT_DlopenFn>(CMFT_DLOPEN)(path, 1);
}

void* dGetProcAddress(HMODULE module, const char* name) {
  if (module == nullptr || name == nullptr || cmft_FuncTablep == nullptr) return nullptr;
  return cmft::Entry<CMFT_DlsymFn>(CMFT_DLSYM)(module, name);
}

int dFreeLibrary(HMODULE module) {
  if (module == nullptr || cmft_FuncTablep == nullptr) return 0;
  return cmft::Entry<CMFT_DlcloseFn>(CMFT_DLCLOSE)(module) == 0 ? 1 : 0;
}

HMODULE dGetModuleHandle(const char* name) {
  return (name != nullptr && strcmp(name, szMyDllName) == 0) ? kOwnModule : nullptr;
}

// No copy of the name is made: its text must stay alive until dLockResource has searched for it.
HRSRC dLoadResource(HMODULE /*module*/, const char* name) { return const_cast<char*>(name); }

const BYTE* dLockResource(HRSRC resource) {
  if (resource == nullptr) return nullptr;
  const char* name = static_cast<const char*>(resource);
  // A linear search by exact name; the answer points at the built-in data itself, so the caller
  // must not free it.
  for (const tagRESBLOCK& block : g_ResBlocks) {
    if (strcmp(block.pszName, name) == 0) return block.pData;
  }
  return nullptr;
}

// --- Shared memory ---------------------------------------------------------

int MapSharedMem(void*& /*handle*/, void** block, const char* /*name*/, DWORD size) {
  if (block == nullptr) return 0;
  // Zeroed: callers take a block whose attach count is 0 as new.
  *block = calloc(1, size);
  return *block != nullptr ? 1 : 0;
}

// Takes the very pointer MapSharedMem stored; null is allowed, as free ignores it.
void UnmapSharedMem(void* /*handle*/, void* block) { free(block); }

// Callers must treat null as the normal answer and do without a mapping.
HANDLE CreateMMFHandle(const char* /*name*/, DWORD /*size*/) { return nullptr; }
void* MapViewOfMMFile(HANDLE /*mapping*/, DWORD /*access*/) { return nullptr; }
int dFlushViewOfFile(void* /*view*/, DWORD /*size*/) { return 0; }
void UnmapViewOfMMFile(void* /*view*/) {}
void CloseMMFHandle(HANDLE /*mapping*/) {}

// --- System queries and configuration ----------------------------------------

DWORD dGetMemoryLoad() { return 0; }
DWORD dGetTotalVirtual() { return 0; }
DWORD dGetAvailVirtual() { return 0; }
int dVirtualLock(void* /*block*/, DWORD /*size*/) { return 0; }
int dVirtualUnlock(void* /*block*/, DWORD /*size*/) { return 0; }
DWORD dGetPageSize() { return 0; }
DWORD dGetTimeoutValue() { return 0; }
int dIsLIProcess() { return 0; }
int dAenValidityCheck(const char* /*path*/) { return 0; }

// Nothing is cached: each call asks the host again. The comparison is case-sensitive, so "Permit"
// answers 0.
int dGetVer16DicRead() {
  if (cmft_FuncTablep == nullptr) return 0;
  char* value = nullptr;
  cmft::Entry<CMFT_GetConfigFn>(CMFT_GETCONFIG)(0, "ServerMode", "Dic16Access", "", &value);
  // The host's string stays the host's.
  return (value != nullptr && strcmp(value, "permit") == 0) ? 1 : 0;
}
