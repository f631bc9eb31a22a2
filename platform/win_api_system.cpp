// Memory, time and system calls of the Win32 emulation.
#include <sys/time.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/tick_clock.h"
#include "platform/win_api.h"

void RtlCopyMemory(void* dest, const void* source, SIZE_T length) { memcpy(dest, source, length); }

void RtlZeroMemory(void* dest, SIZE_T length) { memset(dest, 0, length); }

namespace {

// Global and local memory blocks. A fixed block is handed out as its own
// address; a movable block as a handle that names an entry of the table
// below, so that the block can move (GlobalReAlloc) while its handle stays.
// A handle carries the entry's generation: a freed handle reads as invalid,
// never as another block. Process-wide, as Win32's heap is, and guarded by
// one mutex because memory calls work on every thread.
struct MovableBlock {
  unsigned char* data = nullptr;  // null while the block is discarded (size 0)
  SIZE_T size = 0;
  SIZE_T capacity = 0;
  UINT lockCount = 0;
  UINT flags = 0;
  uint32_t generation = 0;
  bool used = false;
};

struct FixedBlock {
  SIZE_T size;
  UINT flags;
};

// Movable handles: 0xA000'0000'0000'0000 | generation << 24 | index + 1.
// The high tag keeps them apart from any address malloc hands out here.
constexpr uintptr_t kMovableTag = uintptr_t{0xA} << 60;
constexpr uintptr_t kIndexMask = (uintptr_t{1} << 24) - 1;
constexpr UINT kLockCountMask = 0x00FF;
constexpr UINT kDiscarded = 0x4000;
constexpr UINT kModify = 0x0080;

struct MemoryTable {
  std::mutex mutex;
  std::vector<MovableBlock> movable;
  std::vector<size_t> freeSlots;
  std::unordered_map<void*, FixedBlock> fixed;
};

MemoryTable& Memory() {
  // Never destroyed: blocks may be freed by static destructors of either
  // library after this table's own destructor would have run.
  static MemoryTable* table = new MemoryTable;
  return *table;
}

bool IsMovableHandle(HGLOBAL mem) {
  return (reinterpret_cast<uintptr_t>(mem) & (uintptr_t{0xF} << 60)) == kMovableTag;
}

HGLOBAL MakeHandle(size_t index, uint32_t generation) {
  return reinterpret_cast<HGLOBAL>(kMovableTag | (uintptr_t{generation & 0xFFFFFF} << 24) |
                                   (index + 1));
}

// The live entry a movable handle names, or null. Caller holds the mutex.
MovableBlock* FindMovable(MemoryTable& table, HGLOBAL mem) {
  if (!IsMovableHandle(mem)) return nullptr;
  uintptr_t v = reinterpret_cast<uintptr_t>(mem);
  size_t index = (v & kIndexMask);
  if (index == 0 || index > table.movable.size()) return nullptr;
  MovableBlock& block = table.movable[index - 1];
  if (!block.used || (block.generation & 0xFFFFFF) != ((v >> 24) & 0xFFFFFF)) return nullptr;
  return &block;
}

void* AllocateBytes(SIZE_T bytes, bool zero) {
  // malloc(0) may answer null; a block of no bytes still has an address.
  SIZE_T n = bytes ? bytes : 1;
  return zero ? calloc(1, n) : malloc(n);
}

HGLOBAL AllocBlock(UINT flags, SIZE_T bytes) {
  const bool zero = (flags & GMEM_ZEROINIT) != 0;
  MemoryTable& table = Memory();
  if (!(flags & GMEM_MOVEABLE)) {
    void* p = AllocateBytes(bytes, zero);
    if (!p) return nullptr;
    std::lock_guard<std::mutex> lock(table.mutex);
    table.fixed[p] = FixedBlock{bytes, flags};
    return p;
  }
  unsigned char* data = nullptr;
  if (bytes > 0) {
    data = static_cast<unsigned char*>(AllocateBytes(bytes, zero));
    if (!data) return nullptr;
  }
  std::lock_guard<std::mutex> lock(table.mutex);
  size_t index;
  if (!table.freeSlots.empty()) {
    index = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    if (table.movable.size() >= kIndexMask - 1) {
      free(data);
      return nullptr;
    }
    table.movable.emplace_back();
    index = table.movable.size() - 1;
  }
  MovableBlock& block = table.movable[index];
  block.data = data;
  block.size = bytes;
  block.capacity = bytes;
  block.lockCount = 0;
  block.flags = flags;
  block.used = true;
  return MakeHandle(index, block.generation);
}

HGLOBAL FreeBlock(HGLOBAL mem) {
  if (!mem) return nullptr;
  MemoryTable& table = Memory();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (MovableBlock* block = FindMovable(table, mem)) {
    free(block->data);
    size_t index = static_cast<size_t>(block - table.movable.data());
    *block = MovableBlock{nullptr, 0, 0, 0, 0, block->generation + 1, false};
    table.freeSlots.push_back(index);
    return nullptr;
  }
  auto it = table.fixed.find(mem);
  if (it == table.fixed.end()) return mem;  // not a block of ours: failure
  table.fixed.erase(it);
  free(mem);
  return nullptr;
}

LPVOID LockBlock(HGLOBAL mem) {
  if (!mem) return nullptr;
  MemoryTable& table = Memory();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (MovableBlock* block = FindMovable(table, mem)) {
    if (!block->data) return nullptr;  // discarded
    if ((block->lockCount & kLockCountMask) != kLockCountMask) ++block->lockCount;
    return block->data;
  }
  return table.fixed.count(mem) ? mem : nullptr;
}

BOOL UnlockBlock(HGLOBAL mem) {
  MemoryTable& table = Memory();
  std::lock_guard<std::mutex> lock(table.mutex);
  MovableBlock* block = FindMovable(table, mem);
  if (!block || block->lockCount == 0) return 0;
  --block->lockCount;
  return block->lockCount != 0;
}

UINT BlockFlags(HGLOBAL mem) {
  MemoryTable& table = Memory();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (MovableBlock* block = FindMovable(table, mem)) {
    return (block->lockCount & kLockCountMask) | (block->data ? 0 : kDiscarded);
  }
  return 0;
}

SIZE_T BlockSize(HGLOBAL mem) {
  MemoryTable& table = Memory();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (MovableBlock* block = FindMovable(table, mem)) return block->size;
  auto it = table.fixed.find(mem);
  return it == table.fixed.end() ? 0 : it->second.size;
}

// Resizes a block. A movable block keeps its handle; its bytes move only
// while it is unlocked, or locked and GMEM_MOVEABLE is asked for, as Win32
// does, so that a pointer a caller still holds never dangles unasked. A
// fixed block moves only with GMEM_MOVEABLE (and then answers its new
// address). New bytes are zeroed with GMEM_ZEROINIT.
HGLOBAL ReAllocBlock(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  if (!mem) return nullptr;
  const bool zero = (flags & GMEM_ZEROINIT) != 0;
  MemoryTable& table = Memory();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (MovableBlock* block = FindMovable(table, mem)) {
    if (flags & kModify) return mem;
    if (bytes <= block->capacity && block->data) {
      if (zero && bytes > block->size) memset(block->data + block->size, 0, bytes - block->size);
      block->size = bytes;
      return mem;
    }
    if (block->lockCount != 0 && !(flags & GMEM_MOVEABLE)) return nullptr;
    unsigned char* data = static_cast<unsigned char*>(realloc(block->data, bytes ? bytes : 1));
    if (!data) return nullptr;
    if (zero && bytes > block->size) memset(data + block->size, 0, bytes - block->size);
    block->data = data;
    block->size = bytes;
    block->capacity = bytes;
    return mem;
  }
  auto it = table.fixed.find(mem);
  if (it == table.fixed.end()) return nullptr;
  const SIZE_T old = it->second.size;
  if (bytes <= old) {
    it->second.size = bytes;
    return mem;
  }
  if (!(flags & GMEM_MOVEABLE)) return nullptr;
  void* moved = realloc(mem, bytes);
  if (!moved) return nullptr;
  FixedBlock info{bytes, it->second.flags};
  table.fixed.erase(it);
  table.fixed[moved] = info;
  if (zero) memset(static_cast<unsigned char*>(moved) + old, 0, bytes - old);
  return moved;
}

// The process heap is a name only: its blocks are the C library's.
int g_processHeap;

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) { return AllocBlock(flags, bytes); }
HGLOBAL GlobalFree(HGLOBAL mem) { return FreeBlock(mem); }
LPVOID GlobalLock(HGLOBAL mem) { return LockBlock(mem); }
BOOL GlobalUnlock(HGLOBAL mem) { return UnlockBlock(mem); }
UINT GlobalFlags(HGLOBAL mem) { return BlockFlags(mem); }
SIZE_T GlobalSize(HGLOBAL mem) { return BlockSize(mem); }
HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  return ReAllocBlock(mem, bytes, flags);
}
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) { return AllocBlock(flags, bytes); }
// A pointer that no allocation call of this layer handed out is left alone
// and answered back, Win32's failure.
HLOCAL LocalFree(HLOCAL mem) { return FreeBlock(mem); }

HANDLE GetProcessHeap() { return &g_processHeap; }
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  if (!heap) return nullptr;
  return AllocateBytes(bytes, (flags & HEAP_ZERO_MEMORY) != 0);
}
BOOL HeapFree(HANDLE heap, DWORD, LPVOID mem) {
  if (!heap) return 0;
  free(mem);
  return 1;
}

// ---------------------------------------------------------------------------
// The tick clock.

namespace {
std::atomic<quib::TickSource> g_tickSource{nullptr};

uint64_t MonotonicMilliseconds() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}
}  // namespace

namespace quib {
uint64_t TickNow() {
  TickSource source = g_tickSource.load();
  return source ? source() : MonotonicMilliseconds();
}
TickSource SetTickSource(TickSource source) { return g_tickSource.exchange(source); }
bool TickClockIsMonotonic() { return g_tickSource.load() == nullptr; }
}  // namespace quib

DWORD GetTickCount() { return static_cast<DWORD>(quib::TickNow()); }

void GetLocalTime(SYSTEMTIME* time) {
  if (!time) return;
  struct timeval now;
  if (gettimeofday(&now, nullptr) != 0) return;
  time_t seconds = now.tv_sec;
  struct tm local;
  if (!localtime_r(&seconds, &local)) return;
  time->wYear = static_cast<WORD>(local.tm_year + 1900);
  time->wMonth = static_cast<WORD>(local.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time->wDay = static_cast<WORD>(local.tm_mday);
  time->wHour = static_cast<WORD>(local.tm_hour);
  time->wMinute = static_cast<WORD>(local.tm_min);
  time->wSecond = static_cast<WORD>(local.tm_sec);
  time->wMilliseconds = static_cast<WORD>(now.tv_usec / 1000);
}

// ---------------------------------------------------------------------------
// Stubs: they do nothing and answer 0. Named mutexes and file mappings are
// never created, GetLastError is always 0 and SetLastError forgets.
// memory
BOOL VirtualLock(LPVOID, SIZE_T) { return 0; }
BOOL VirtualUnlock(LPVOID, SIZE_T) { return 0; }
void GlobalMemoryStatus(LPMEMORYSTATUS) {}
extern "C" void CoTaskMemFree(LPVOID) {}
void RtlMoveMemory(void*, const void*, SIZE_T) {}
void RtlFillMemory(void*, SIZE_T, BYTE) {}

// atoms
ATOM GlobalAddAtomA(LPCSTR) { return 0; }
ATOM GlobalDeleteAtom(ATOM) { return 0; }

// synchronisation and handles
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR) { return nullptr; }
HANDLE OpenMutex(DWORD, BOOL, LPCSTR) { return nullptr; }
BOOL ReleaseMutex(HANDLE) { return 0; }
DWORD WaitForSingleObject(HANDLE, DWORD) { return 0; }
DWORD WaitForInputIdle(HANDLE, DWORD) { return 0; }
BOOL CloseHandle(void*) { return 0; }

// file mappings
HANDLE CreateFileMapping(HANDLE, LPSECURITY_ATTRIBUTES, DWORD, DWORD, DWORD, LPCSTR) {
  return nullptr;
}
HANDLE OpenFileMapping(DWORD, BOOL, LPCSTR) { return nullptr; }
LPVOID MapViewOfFile(HANDLE, DWORD, DWORD, DWORD, SIZE_T) { return nullptr; }
BOOL UnmapViewOfFile(LPCVOID) { return 0; }
BOOL FlushViewOfFile(LPCVOID, SIZE_T) { return 0; }

// processes and shell
BOOL CreateProcess(LPCSTR, LPSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID,
                   LPCSTR, LPSTARTUPINFOA, LPPROCESS_INFORMATION) {
  return 0;
}
void GetStartupInfo(LPSTARTUPINFOA) {}
DWORD GetPriorityClass(HANDLE) { return 0; }
BOOL SetPriorityClass(HANDLE, DWORD) { return 0; }
HANDLE GetCurrentProcess() { return nullptr; }
DWORD GetCurrentProcessId() { return 0; }
DWORD GetProcessVersion(DWORD) { return 0; }
HINSTANCE ShellExecute(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) { return nullptr; }
UINT WinExec(LPCSTR, UINT) { return 0; }
BOOL WinHelp(HWND, LPCSTR, UINT, ULONG_PTR) { return 0; }
HWND HtmlHelp(HWND, LPCSTR, UINT, DWORD_PTR) { return nullptr; }

// system
BOOL GetUserNameA(LPSTR, LPDWORD) { return 0; }
DWORD GetLastError() { return 0; }
void SetLastError(DWORD) {}
UINT SetErrorMode(UINT) { return 0; }
BOOL GetVersionExA(LPOSVERSIONINFOA) { return 0; }
void GetSystemTime(LPSYSTEMTIME) {}
void GetSystemInfo(LPSYSTEM_INFO) {}
UINT GetWindowsDirectoryA(LPSTR, UINT) { return 0; }
UINT GetSystemDirectory(LPSTR, UINT) { return 0; }
DWORD FormatMessageA(DWORD, LPCVOID, DWORD, DWORD, LPSTR, DWORD, va_list*) { return 0; }
void OutputDebugStringA(LPCSTR) {}
extern "C" BOOL SHGetSpecialFolderPathA(HWND, LPSTR, int, BOOL) { return 0; }
DWORD ExpandEnvironmentStringsA(LPCSTR, LPSTR, DWORD) { return 0; }
void Sleep(DWORD) {}

// version information
DWORD GetFileVersionInfoSize(LPCSTR, LPDWORD) { return 0; }
BOOL GetFileVersionInfo(LPCSTR, DWORD, DWORD, LPVOID) { return 0; }
BOOL VerQueryValue(LPCVOID, LPCSTR, LPVOID*, PUINT) { return 0; }

// security
BOOL ConvertStringSecurityDescriptorToSecurityDescriptorA(LPCSTR, DWORD, PSECURITY_DESCRIPTOR*,
                                                          PULONG) {
  return 0;
}
BOOL GetSecurityDescriptorSacl(PSECURITY_DESCRIPTOR, LPBOOL, PACL*, LPBOOL) { return 0; }
BOOL GetTokenInformation(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID, DWORD, PDWORD) { return 0; }
DWORD SetNamedSecurityInfoA(LPSTR, SE_OBJECT_TYPE, SECURITY_INFORMATION, PSID, PSID, PACL, PACL) {
  return 0;
}
PSID_IDENTIFIER_AUTHORITY GetSidIdentifierAuthority(PSID) { return nullptr; }
PDWORD GetSidSubAuthority(PSID, DWORD) { return nullptr; }
PUCHAR GetSidSubAuthorityCount(PSID) { return nullptr; }
BOOL OpenProcessToken(HANDLE, DWORD, PHANDLE) { return 0; }
