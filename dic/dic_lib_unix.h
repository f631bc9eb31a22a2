// The dictionary engine's operating-system layer.
//
// The engine never touches the file system, modules or configuration
// itself: every such service goes through the small free functions below,
// which work on the host's file manager (NSIO_MNG with its NSIO_FLAG) and
// the host's common function table. Results are 1 for success and 0 for
// failure unless stated; none of these functions throws, and none sets
// the engine's last error (callers store dConvertErrorCode(), which is 0,
// for a failure reported here).
//
// Files. One process-wide list of open paths lets a dictionary file be
// open either by one writer or by any number of readers. Between processes
// every open handle holds an advisory whole-file lock on its own open file
// description (shared for reading, exclusive otherwise), taken through the
// host's file control; such a lock belongs to its handle, so closing
// another descriptor of the same file in this process never drops it (a
// reader taken back from parking takes its lock when it first reads). A
// lock that another process holds is tried again for up to a second before
// the open fails; a refusal by the list is at once.
//
// Paths are confined to the allowed folders (dic_path.h): a path outside
// them, with a ".." component, or whose file turns out after the open to
// be another file than the one checked, is refused with errno EACCES.
#ifndef QUIB_DIC_DIC_LIB_UNIX_H
#define QUIB_DIC_DIC_LIB_UNIX_H

#include <sys/stat.h>

#include "common/nsio.h"
#include "common/win_type.h"
#include "dic/dic_error.h"
#include "platform/win_define.h"

// File information: seven 32-bit words.
struct tagFILEINFO {
  DWORD dwRecorded;    // 1 when words 1 to 5 hold what the last GetFileInfo found (CQuibFile)
  DWORD dwAttributes;  // FILEINFO_ATTR_* bits
  DWORD dwTimeHigh;    // modification time, high word (always 0)
  DWORD dwTimeLow;     // modification time in seconds since 1970-01-01 00:00 UTC
  DWORD dwSizeHigh;    // size, high word (always 0)
  DWORD dwSizeLow;     // size in bytes
  DWORD dwReserved;    // not filled
};
static_assert(sizeof(tagFILEINFO) == 28, "seven words");

enum : DWORD {
  FILEINFO_ATTR_READONLY = 0x01,
  FILEINFO_ATTR_FOLDER = 0x10,
  FILEINFO_ATTR_NORMAL = 0x80,
};

// Access masks of dOpenFile (and of CQuibFile's open mode).
enum : DWORD {
  DIC_ACCESS_READ = 0x80000000u,
  DIC_ACCESS_WRITE = 0x40000000u,
  DIC_ACCESS_READWRITE = 0xC0000000u,
};

// Origins of dSetFilePointer.
enum : DWORD { DIC_SEEK_BEGIN = 0, DIC_SEEK_CURRENT = 1, DIC_SEEK_END = 2 };

// A file handle is the host's descriptor carried in a pointer; null and
// INVALID_HANDLE_VALUE (-1) mean no file.
inline bool dIsValidHandle(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// --- Files -------------------------------------------------------------

// The status of the regular file open as `handle`: 1 with `st`, else 0.
int dFileStatus(HANDLE handle, struct stat* st);
// Opens an existing regular file, waiting up to a second for a lock that
// another process holds. `access`: DIC_ACCESS_WRITE write only,
// DIC_ACCESS_READWRITE read and write, anything else read only. `share` is
// ignored. `folder` is the caller's permitted folder (empty: the allowed
// folders only).
int dOpenFile(const char* path, DWORD access, DWORD share, HANDLE* handle, const char* folder,
              NSIO_MNG* mng, NSIO_FLAG flag);
// Creates a file for writing in an existing folder that the owner may
// write, or empties an existing regular file once this handle holds the
// exclusive lock on it. `attributes` is ignored.
int dCreateFile(const char* path, HANDLE* handle, const char* folder, NSIO_MNG* mng, NSIO_FLAG flag,
                DWORD attributes);
// Closes the handle and updates the list; 1 only when the handle was in the
// list and the host closed it (a parked handle is closed too, answering 0).
// A null handle answers 1 at once.
int dCloseFile(HANDLE handle, NSIO_MNG* mng);
// Between two commands a file may stay open without holding it: parking a
// listed handle gives up its lock and its place in the list (another
// engine object or process may then open and write the file), keeping the
// descriptor. `snapshot` is the file's status for the resume: taken now,
// under the lock, unless it is already known (st_ino not 0: nothing was
// written since the resume that took it). 0 when the handle is not listed
// or its status cannot be had (the handle stays as it was).
int dParkFile(HANDLE handle, struct stat* snapshot, NSIO_MNG* mng);
// Takes a parked handle back for `access`, under the list's rule and the
// lock as an open would, waiting up to a second for another process's
// lock. 1 when `path` (absolute) still names the file of `snapshot` and
// nothing changed it on disk (its status, as `snapshot` now); otherwise the
// handle is closed and the answer is 0 (the caller opens the file afresh),
// or -1 when another process held the lock all the while (as an open that
// waited in vain, errno set).
int dResumeFile(HANDLE handle, const char* path, DWORD access, struct stat* snapshot,
                NSIO_MNG* mng, NSIO_FLAG flag);
// Takes a parked handle back for reading without its lock: what the caller
// keeps in memory of the file it may use as it is, for nothing can have
// changed it while `path` still names the file of `snapshot` unchanged
// (1, `snapshot` the status now) and the caller's own check of the file's
// change count agrees. Before the handle reads the file itself, it takes
// its lock (dTakeDeferredLock). 0 when the path names another file or a
// changed one, or the list refuses (the handle is closed).
int dResumeFileUnlocked(HANDLE handle, const char* path, struct stat* snapshot, NSIO_MNG* mng,
                        NSIO_FLAG flag);
// The shared lock of a handle taken back without it, waiting up to a second
// for another process's lock: 1 once held (at once when it is held) and the
// file's status still `snapshot`'s; 0 when the file changed meanwhile or
// the handle is not listed (the lock, if taken, stays until the park or
// close); -1 when another process held the lock all the while (errno
// EAGAIN).
int dTakeDeferredLock(HANDLE handle, const struct stat& snapshot, NSIO_MNG* mng);
// 1 when no file is at `path` or an empty regular file is: a look at the
// name alone (no open, no folder check), for a file whose mere presence
// sends the caller the long way.
int dIsAbsentOrEmpty(const char* path, NSIO_MNG* mng, NSIO_FLAG flag);
// Reads exactly `length` bytes at the current position; a short read (the
// end of the file first) is a failure.
int dReadFile(HANDLE handle, void* buffer, DWORD length, NSIO_MNG* mng);
// Reads exactly `length` bytes at `offset`, leaving the position alone
// (unless the manager lacks a positioned read: then it ends after them).
int dReadFileAt(HANDLE handle, DWORD offset, void* buffer, DWORD length, NSIO_MNG* mng);
// Writes exactly `length` bytes at the current position.
int dWriteFile(HANDLE handle, const void* buffer, DWORD length, NSIO_MNG* mng);
// Writes exactly `length` bytes at `offset`, leaving the position alone
// (unless the manager lacks a positioned write: then it ends after them).
int dWriteFileAt(HANDLE handle, DWORD offset, const void* buffer, DWORD length, NSIO_MNG* mng);
// Moves the position; `newPos` (may be null) receives the new position.
int dSetFilePointer(HANDLE handle, LONG offset, DWORD origin, DWORD* newPos, NSIO_MNG* mng);
// Truncates or extends the file to `length` bytes.
int dSetEndOfFile(HANDLE handle, DWORD length, NSIO_MNG* mng);
// Makes what was written through the handle durable (fdatasync: the bytes
// and the length, not the times); 1, or 0 for no handle or a failing
// synchronisation.
int dFlushFileBuf(HANDLE handle, NSIO_MNG* mng);
// Exclusive lock, and unlock, of the whole file on this handle (whatever
// offset and length are given) without waiting; the file position is left
// where it was. 0 when the host refuses.
int dLockFile(HANDLE handle, DWORD offset, DWORD length, NSIO_MNG* mng);
int dUnlockFile(HANDLE handle, DWORD offset, DWORD length, NSIO_MNG* mng);
// Fills words 1 to 5 of `info` for a regular file (words 0 and 6 untouched);
// `search` is left alone.
int dFindFirstFile(const char* path, tagFILEINFO* info, HANDLE* search, const char* folder,
                   NSIO_MNG* mng, NSIO_FLAG flag);
// Nothing to release; 1.
int dFindClose(HANDLE search);
// Reports 0 and 0x7FFFFFFF bytes free; 1.
int dGetDiskFreeSpace(const char* path, DWORD* high, DWORD* low);
// Status of a regular file with the engine's link rule: a symbolic link is
// taken as the file of the same base name in the system-dictionary folder,
// and only when the link points at that very file. The st_mode of the file
// (never 0), with the write bits cleared when the file lies in a fixed
// read-only folder; 0 for anything else. `st` (may be null) receives the
// whole status record.
DWORD dLinkPathCheck(const char* path, const char* folder, struct stat* st, NSIO_MNG* mng,
                     NSIO_FLAG flag);
// 1 when the path is admitted (dic_path.h) and lies inside `folder` when
// that is not empty; 0 for a null path or folder.
int dUserPathCheck(const char* path, const char* folder);
// Removes a file the engine made and could not finish (a path admitted
// for writing, inside `folder` when that is not empty); 1 when removed.
// The host's file manager has no remove operation, so this one goes to the
// operating system on the same checked path.
int dDeleteFile(const char* path, const char* folder);
// Renames a file the engine must not use but keeps for the user (a path
// admitted for writing, inside `folder` when that is not empty) to its name
// followed by `suffix`, replacing a file of that name; 1 when renamed.
int dSetFileAside(const char* path, const char* suffix, const char* folder);
// Copying files is not supported: 0.
int dCopyFile(const char* from, const char* to);
// No file is shared or remote on this platform: 0.
int IsSharedFile(const char* path, DWORD version);
int IsRemoteFile(const char* path);

// --- Strings -----------------------------------------------------------
// 8-bit strings are byte strings in reading code or Shift-JIS; comparisons
// use unsigned bytes or unsigned 16-bit units and answer -1, 0 or 1.

unsigned char* dStrCopy(unsigned char* target, const unsigned char* source);
// Copies at most n - 1 bytes and always terminates (n > 0); the target.
unsigned char* dStrCopyN(unsigned char* target, const unsigned char* source, int n);
unsigned char* dStrCat(unsigned char* target, const unsigned char* source);
DWORD dStrLength(const unsigned char* s);
int dStrCompare(const unsigned char* a, const unsigned char* b);
// 1 when a equals b, 0 when a is a proper beginning of b, -1 when they
// differ within a.
int dStrCompareInc(const unsigned char* a, const unsigned char* b);
// At most n bytes; 0 when n is 0.
int dStrCompareN(const unsigned char* a, const unsigned char* b, DWORD n);
// Case-insensitive (ASCII letters) forms.
int dStriCompare(const unsigned char* a, const unsigned char* b);
int dStriCompareN(const unsigned char* a, const unsigned char* b, DWORD n);
WCHAR* dWStrCopy(WCHAR* target, const WCHAR* source);
DWORD dWStrLength(const WCHAR* s);
int dWStrCompare(const WCHAR* a, const WCHAR* b);
int dWStrCompareN(const WCHAR* a, const WCHAR* b, DWORD n);

// Code conversion through the host. Each answers the number of units or
// bytes stored (at most the target's size; a target filled completely is
// not terminated, so callers size it one larger), 0 when the host gives
// nothing.
DWORD SJIStoUCS2(const unsigned char* source, DWORD sourceLength, WCHAR* target, DWORD targetUnits);
DWORD UCS2toSJIS(const WCHAR* source, DWORD sourceUnits, unsigned char* target, DWORD targetBytes);
// An empty source stores an empty target and answers 0.
DWORD dMultiByteStrToWideCharStr(WCHAR* target, DWORD targetUnits, const unsigned char* source);
DWORD dWideCharStrToMultiByteStr(unsigned char* target, DWORD targetBytes, const WCHAR* source);

// --- Memory ------------------------------------------------------------
// Null pointers are ignored.

void dZeroMemory(void* block, DWORD n);
void dFillMemory(void* block, DWORD n, BYTE value);
void dCopyMemory(void* target, const void* source, DWORD n);
void dMoveMemory(void* target, const void* source, DWORD n);
// Writes units as big-endian byte pairs for n bytes (n even).
void dCopyWtoBMemory(BYTE* target, const WCHAR* source, DWORD n);
// Reads n bytes of big-endian pairs into units; the target.
WCHAR* dCopyBtoWMemory(WCHAR* target, const BYTE* source, DWORD n);
// Zeroed memory (null on failure); *heap becomes null.
void* dHeapAlloc(HANDLE* heap, DWORD size);
void dHeapFree(HANDLE heap, void* block);

// --- Time and arithmetic ------------------------------------------------

// The local time; milliseconds 0.
void dGetSystemTime(SYSTEMTIME* time);
// The date and time taken as local time, as a file time (100-nanosecond
// steps since 1601-01-01 UTC, low word first); 0 when the date is not one.
int dSystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime);

// The 64-bit product of two 32-bit values, in two halves.
void dMultipl32(DWORD a, DWORD b, DWORD* high, DWORD* low);

// --- Last error ------------------------------------------------------------

// The engine's last error (DicError codes). Process-wide, not per thread
// and not guarded: a reader after a failing call sees the most recent
// failure of any thread.
DWORD dGetLastError();
void dSetLastError(DWORD code);
// A failed system call is not translated: both answer 0.
DWORD dGetErrorCode();
DicError dConvertErrorCode();

// Process-wide switches of the engine, shared by every caller without a
// lock. Readings are tested by the relaxed rule while the first is set;
// words of system dictionaries are hidden from listings and word searches
// while the second is set.
extern int g_bEaseYomiLimitation;
extern int g_bSysTangoInaccessible;

// --- Modules and built-in resources ------------------------------------

// The library's own installed path, by which it finds its built-in blocks.
extern const char szMyDllName[];

HMODULE dLoadLibrary(const char* path);
void* dGetProcAddress(HMODULE module, const char* name);
// 1 when the host released the module.
int dFreeLibrary(HMODULE module);
// A non-null pseudo handle for szMyDllName, null for any other name.
HMODULE dGetModuleHandle(const char* name);
// The resource handle is the name itself.
HRSRC dLoadResource(HMODULE module, const char* name);
// The built-in block of that name, null for any other name.
const BYTE* dLockResource(HRSRC resource);

// --- Shared memory (process-private on this platform) -------------------

// Allocates a zeroed private block of `size` bytes; the handle and the name
// are not used, so two calls with one name give two blocks. 1 when made.
int MapSharedMem(void*& handle, void** block, const char* name, DWORD size);
void UnmapSharedMem(void* handle, void* block);
// File mappings are not available: the first three answer null or 0.
HANDLE CreateMMFHandle(const char* name, DWORD size);
void* MapViewOfMMFile(HANDLE mapping, DWORD access);
int dFlushViewOfFile(void* view, DWORD size);
void UnmapViewOfMMFile(void* view);
void CloseMMFHandle(HANDLE mapping);

// --- System queries and configuration -----------------------------------

DWORD dGetMemoryLoad();
DWORD dGetTotalVirtual();
DWORD dGetAvailVirtual();
int dVirtualLock(void* block, DWORD size);
int dVirtualUnlock(void* block, DWORD size);
DWORD dGetPageSize();
DWORD dGetTimeoutValue();
// The process never runs in the mode the user dictionary checks for: 0.
int dIsLIProcess();
int dAenValidityCheck(const char* path);
// 1 when the server configuration's "ServerMode" / "Dic16Access" is exactly
// "permit".
int dGetVer16DicRead();

#endif  // QUIB_DIC_DIC_LIB_UNIX_H
