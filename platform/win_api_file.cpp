// Files of the Win32 emulation, over the host's file manager.
#include <sys/stat.h>

#include <cstdint>

#include "common/nsio.h"
#include "platform/cm_functable.h"
#include "platform/win_api.h"

namespace {

// The permission of every file the emulation creates.
constexpr int kCreatePermission = 0600;

// Widening through intptr_t keeps the sign, so descriptor -1 turns into INVALID_HANDLE_VALUE
// without a separate branch. Descriptor 0 turns into a null HANDLE, which is a valid file here:
// test for INVALID_HANDLE_VALUE, not for null.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }
int DescriptorOf(void* file) { return static_cast<int>(reinterpret_cast<intptr_t>(file)); }

// Only the two generic bits count. An access word with neither of them opens for reading.
int OpenMode(DWORD access) {
  bool write = (access & GENERIC_WRITE) != 0;
  bool read = (access & GENERIC_READ) != 0;
  if (write && read) return NSIO_OPEN_READWRITE;
  if (write) return NSIO_OPEN_WRITE;
  return NSIO_OPEN_READ;
}

// Opens `path` with the Windows meaning of `disposition` and answers the
// descriptor, or -1. The host's open knows only "create when missing", so
// CREATE_NEW first asks whether the path exists (a symbolic link counts,
// even a dangling one) and the emptying dispositions truncate after the
// open. Opening a missing file for reading must never create it: a file that
// exists only because someone looked for it reads as saved data later.
int OpenWithDisposition(NSIO_MNG* mng, NSIO_FLAG flag, const char* path, DWORD access,
                        DWORD disposition) {
  int mode = OpenMode(access);
  bool truncate = false;
  switch (disposition) {
    case CREATE_NEW: {
      struct stat st;
      // Any LStat failure is taken as "no such file"; if the cause was something else, the open
      // below has to report it.
      if (nsio::LStat(mng, flag, path, &st) != -1) return -1;
      mode |= NSIO_OPEN_CREATE;
      break;
    }
    case CREATE_ALWAYS:
      mode |= NSIO_OPEN_CREATE;
      truncate = true;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      mode |= NSIO_OPEN_CREATE;
      break;
    case TRUNCATE_EXISTING:
      truncate = true;
      break;
    default:
      // An unknown disposition is refused before the open, so it cannot create or empty anything.
      return -1;
  }
  int fd = nsio::Open(mng, flag, path, mode, kCreatePermission);
  if (fd < 0) return -1;
  // Emptying is part of the open: when it fails, the descriptor is closed here and the caller gets
  // -1, never a file that still holds its old bytes.
  if (truncate && nsio::Truncate(mng, fd, 0) == -1) {
    nsio::Close(mng, fd);
    return -1;
  }
  return fd;
}

// Shared by both ReadFile forms. With 100 bytes asked and 30 left, the answer is TRUE with *read
// at 30; the next call answers TRUE with 0. The end of the file therefore shows in the count, not
// in the result.
BOOL Read(NSIO_MNG* mng, int fd, void* buffer, DWORD count, DWORD* read) {
  long n = nsio::Read(mng, fd, buffer, static_cast<long>(count));
  if (n < 0) {
    if (read) *read = 0;
    return FALSE;
  }
  if (read) *read = static_cast<DWORD>(n);
  return TRUE;
}

DWORD Seek(NSIO_MNG* mng, int fd, LONG offset, DWORD method) {
  // 0, 1 and 2 are the usual seek origins: start, current position, end. Any method other than
  // FILE_CURRENT and FILE_END counts from the start. The offset is signed, so -10 with FILE_END
  // lands ten bytes before the end.
  int origin = method == FILE_CURRENT ? 1 : method == FILE_END ? 2 : 0;
  long pos = nsio::Seek(mng, fd, offset, origin);
  return pos < 0 ? INVALID_SET_FILE_POINTER : static_cast<DWORD>(pos);
}

}  // namespace

HANDLE CreateFile(const char* path, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD disposition,
                  DWORD, void*, NSIO_MNG* mng, NSIO_FLAG flag) {
  if (!mng || !path) return INVALID_HANDLE_VALUE;
  return HandleOf(OpenWithDisposition(mng, flag, path, access, disposition));
}

BOOL ReadFile(void* file, void* buffer, DWORD count, DWORD* read, OVERLAPPED*, NSIO_MNG* mng) {
  if (!mng) return FALSE;
  return Read(mng, DescriptorOf(file), buffer, count, read);
}

// A short write also answers TRUE, so a caller that needs all its bytes stored must compare
// *written with count.
BOOL WriteFile(void* file, const void* buffer, DWORD count, DWORD* written, OVERLAPPED*,
               NSIO_MNG* mng) {
  if (!mng) return FALSE;
  long n = nsio::Write(mng, DescriptorOf(file), buffer, static_cast<long>(count));
  if (n < 0) {
    if (written) *written = 0;
    return FALSE;
  }
  if (written) *written = static_cast<DWORD>(n);
  return TRUE;
}

DWORD SetFilePointer(void* file, LONG offset, LONG*, DWORD method, NSIO_MNG* mng) {
  if (!mng) return INVALID_SET_FILE_POINTER;
  return Seek(mng, DescriptorOf(file), offset, method);
}

// The new size comes from `length` alone; the file position is not consulted, unlike in the
// Windows call.
BOOL SetEndOfFile(void* file, DWORD length, NSIO_MNG* mng) {
  if (!mng) return FALSE;
  return nsio::Truncate(mng, DescriptorOf(file), static_cast<long>(length)) != -1;
}

BOOL CloseFileHandle(void* file, NSIO_MNG* mng) {
  if (!mng) return FALSE;
  return nsio::Close(mng, DescriptorOf(file)) == 0;
}

DWORD GetFileAttributes(const char* path, NSIO_MNG* mng, NSIO_FLAG flag) {
  if (!path || !mng) return INVALID_FILE_ATTRIBUTES;
  struct stat st;
  // Stat looks through a symbolic link, so a dangling one has no attributes here although
  // FindFirstFileA reports it as existing.
  if (nsio::Stat(mng, flag, path, &st) == -1) return INVALID_FILE_ATTRIBUTES;
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  if (S_ISREG(st.st_mode)) return FILE_ATTRIBUTE_NORMAL;
  return 0;
}

HANDLE FindFirstFileA(const char* path, WIN32_FIND_DATAA*, NSIO_MNG* mng, NSIO_FLAG flag) {
  if (!path || !mng) return INVALID_HANDLE_VALUE;
  struct stat st;
  if (nsio::LStat(mng, flag, path, &st) == -1) return INVALID_HANDLE_VALUE;
  // Null is the success answer here, the reverse of the usual pointer test.
  return nullptr;
}

BOOL CreateFile(MV_FILEREF* ref, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD disposition,
                DWORD, void*, _MV_FHANDLE** handle) {
  if (!ref || !handle) return FALSE;
  // *handle is read before it is written: it must hold null or a record from the host's table,
  // never an uninitialised pointer. An old record is released first, so after any later failure
  // *handle is null.
  if (*handle) {
    cmft::Entry<CMFT_FreeFHandleFn>(CMFT_FREE_FHANDLE)(*handle);
    *handle = nullptr;
  }
  // The record starts with descriptor -1 and gets the real one only after the open succeeds.
  _MV_FHANDLE* made = cmft::Entry<CMFT_MakeFHandleFn>(CMFT_MAKE_FHANDLE)(ref->mng, -1);
  if (!made) return FALSE;
  int fd = -1;
  if (ref->mng && ref->path) {
    fd = OpenWithDisposition(ref->mng, ref->flag, ref->path, access, disposition);
  }
  if (fd < 0) {
    // The new record has not reached the caller yet, so it must be freed here or it would leak.
    cmft::Entry<CMFT_FreeFHandleFn>(CMFT_FREE_FHANDLE)(made);
    return FALSE;
  }
  made->fd = fd;
  *handle = made;
  return TRUE;
}

BOOL ReadFile(_MV_FHANDLE* handle, void* buffer, DWORD count, DWORD* read, OVERLAPPED*) {
  if (!handle || !handle->mng) return FALSE;
  return Read(handle->mng, handle->fd, buffer, count, read);
}

DWORD SetFilePointer(_MV_FHANDLE* handle, LONG offset, LONG*, DWORD method) {
  if (!handle || !handle->mng) return INVALID_SET_FILE_POINTER;
  return Seek(handle->mng, handle->fd, offset, method);
}

// The descriptor is forgotten after the close, so that a second close
// cannot reach a file that reused the number.
BOOL CloseHandle(_MV_FHANDLE* handle) {
  if (!handle || !handle->mng || handle->fd < 0) return FALSE;
  int rc = nsio::Close(handle->mng, handle->fd);
  // Cleared even when the close reports failure, so the descriptor is never tried twice.
  handle->fd = -1;
  return rc == 0;
}

// ---------------------------------------------------------------------------
// Stubs: they do nothing and answer 0.
// files
HFILE _lopen(LPCSTR, int) { return 0; }
HFILE _lclose(HFILE) { return 0; }
BOOL CreateDirectory(LPCSTR, LPSECURITY_ATTRIBUTES) { return 0; }
BOOL CopyFile(LPCSTR, LPCSTR, BOOL) { return 0; }
BOOL DeleteFile(LPCSTR) { return 0; }
// 0 looks the same as an empty file. SetFilePointer with offset 0 and FILE_END does give the
// length, but it moves the position.
DWORD GetFileSize(HANDLE, LPDWORD, NSIO_MNG*, NSIO_FLAG) { return 0; }
BOOL FlushFileBuffers(HANDLE, NSIO_MNG*) { return 0; }
// No lock is taken, and the 0 tells the caller so.
BOOL LockFile(HANDLE, DWORD, DWORD, DWORD, DWORD, NSIO_MNG*) { return 0; }
BOOL UnlockFile(HANDLE, DWORD, DWORD, DWORD, DWORD, NSIO_MNG*) { return 0; }
BOOL GetDiskFreeSpaceA(LPCSTR, LPDWORD, LPDWORD, LPDWORD, LPDWORD) { return 0; }
// 0 ends a search loop after the one path that FindFirstFileA tested.
BOOL FindNextFileA(HANDLE, LPWIN32_FIND_DATAA) { return 0; }
BOOL FindClose(HANDLE) { return 0; }
BOOL SystemTimeToFileTime(const SYSTEMTIME*, LPFILETIME) { return 0; }
BOOL SetFileTime(HANDLE, const FILETIME*, const FILETIME*, const FILETIME*) { return 0; }
UINT GetDriveTypeA(LPCSTR) { return 0; }
