// The host's file manager as the libraries see it.
//
// NSIO_MNG is an object of the host: its first word points to a table of
// operations, each taking the manager itself first. Only the positions named
// below are used; the table is an array of pointer-sized slots addressed by
// position, and the typed accessors below are the only way the system reads
// it. Results follow the POSIX convention of -1 on failure.
#ifndef QUIB_COMMON_NSIO_H
#define QUIB_COMMON_NSIO_H

#include <sys/stat.h>

#include "common/win_type.h"

// Opaque value that travels with a file manager to every open and status
// call. The dictionary engine passes 1 for paths inside the system-dictionary
// folder.
typedef DWORD NSIO_FLAG;
// The value the core library passes for its own data files (the histories,
// the text palette's data).
enum : NSIO_FLAG { NSIO_FLAG_CORE_FILE = 2 };

struct NSIO_MNG;

// Open modes of position 6 (the low two bits are the access).
enum : int {
  NSIO_OPEN_READ = 0,
  NSIO_OPEN_WRITE = 1,
  NSIO_OPEN_READWRITE = 2,
  NSIO_OPEN_CREATE = 0x40,
};

// Positions in the operation table.
enum NSIO_OP : int {
  NSIO_OP_OPEN = 6,
  NSIO_OP_READ = 7,
  NSIO_OP_STAT = 8,
  NSIO_OP_WRITE = 9,
  NSIO_OP_CLOSE = 10,
  NSIO_OP_LSTAT = 14,
  NSIO_OP_CREATE = 16,
  NSIO_OP_SEEK = 17,
  NSIO_OP_FCNTL = 22,
  NSIO_OP_TRUNCATE = 24,
  NSIO_OP_PREAD = 25,
  NSIO_OP_PWRITE = 26,
  NSIO_OP_COUNT = 32,
};

// Command of position 22 that sets a record lock, and the lock record it
// takes: 16-bit type (0 shared, 1 exclusive, 2 unlock), 16-bit origin,
// 32-bit start, 32-bit length (0 = to the end of the file).
enum : int { NSIO_FCNTL_SETLK = 6 };
enum : short { NSIO_LOCK_READ = 0, NSIO_LOCK_WRITE = 1, NSIO_LOCK_UNLOCK = 2 };
struct NSIO_LOCK {
  int16_t l_type;
  int16_t l_whence;
  int32_t l_start;
  int32_t l_len;
};
static_assert(sizeof(NSIO_LOCK) == 12, "lock record is 12 bytes");

typedef int (*NSIO_OpenFn)(NSIO_MNG*, NSIO_FLAG, const char* path, int mode, int perm);
typedef long (*NSIO_ReadFn)(NSIO_MNG*, int fd, void* buf, long count);
typedef int (*NSIO_StatFn)(NSIO_MNG*, NSIO_FLAG, const char* path, struct stat* st);
typedef long (*NSIO_WriteFn)(NSIO_MNG*, int fd, const void* buf, long count);
typedef int (*NSIO_CloseFn)(NSIO_MNG*, int fd);
typedef int (*NSIO_CreateFn)(NSIO_MNG*, NSIO_FLAG, const char* path, int perm);
typedef long (*NSIO_SeekFn)(NSIO_MNG*, int fd, long offset, int origin);
typedef int (*NSIO_FcntlFn)(NSIO_MNG*, int fd, int cmd, void* arg);
typedef int (*NSIO_TruncateFn)(NSIO_MNG*, int fd, long length);
typedef long (*NSIO_PReadFn)(NSIO_MNG*, int fd, void* buf, long count, long offset);
typedef long (*NSIO_PWriteFn)(NSIO_MNG*, int fd, const void* buf, long count, long offset);

struct NSIO_OPS {
  void* slot[NSIO_OP_COUNT];
};

struct NSIO_MNG {
  const NSIO_OPS* ops;
};

namespace nsio {

template <typename Fn>
inline Fn Op(const NSIO_MNG* m, NSIO_OP pos) {
  return reinterpret_cast<Fn>(m->ops->slot[pos]);
}

inline int Open(NSIO_MNG* m, NSIO_FLAG f, const char* path, int mode, int perm) {
  return Op<NSIO_OpenFn>(m, NSIO_OP_OPEN)(m, f, path, mode, perm);
}
inline long Read(NSIO_MNG* m, int fd, void* buf, long count) {
  return Op<NSIO_ReadFn>(m, NSIO_OP_READ)(m, fd, buf, count);
}
inline int Stat(NSIO_MNG* m, NSIO_FLAG f, const char* path, struct stat* st) {
  return Op<NSIO_StatFn>(m, NSIO_OP_STAT)(m, f, path, st);
}
inline long Write(NSIO_MNG* m, int fd, const void* buf, long count) {
  return Op<NSIO_WriteFn>(m, NSIO_OP_WRITE)(m, fd, buf, count);
}
inline int Close(NSIO_MNG* m, int fd) { return Op<NSIO_CloseFn>(m, NSIO_OP_CLOSE)(m, fd); }
inline int LStat(NSIO_MNG* m, NSIO_FLAG f, const char* path, struct stat* st) {
  return Op<NSIO_StatFn>(m, NSIO_OP_LSTAT)(m, f, path, st);
}
inline int Create(NSIO_MNG* m, NSIO_FLAG f, const char* path, int perm) {
  return Op<NSIO_CreateFn>(m, NSIO_OP_CREATE)(m, f, path, perm);
}
inline long Seek(NSIO_MNG* m, int fd, long offset, int origin) {
  return Op<NSIO_SeekFn>(m, NSIO_OP_SEEK)(m, fd, offset, origin);
}
inline int Fcntl(NSIO_MNG* m, int fd, int cmd, void* arg) {
  return Op<NSIO_FcntlFn>(m, NSIO_OP_FCNTL)(m, fd, cmd, arg);
}
inline int Truncate(NSIO_MNG* m, int fd, long length) {
  return Op<NSIO_TruncateFn>(m, NSIO_OP_TRUNCATE)(m, fd, length);
}
// Reads at `offset` without using or moving the file position: one call
// where a seek and a read took two. A manager without the operation gets
// the seek and the read (which do move the position).
inline long PRead(NSIO_MNG* m, int fd, void* buf, long count, long offset) {
  if (m->ops->slot[NSIO_OP_PREAD] == nullptr) {
    if (Seek(m, fd, offset, 0) == -1) return -1;
    return Read(m, fd, buf, count);
  }
  return Op<NSIO_PReadFn>(m, NSIO_OP_PREAD)(m, fd, buf, count, offset);
}
// Writes at `offset` without using or moving the file position, as PRead
// reads; a manager without the operation gets the seek and the write.
inline long PWrite(NSIO_MNG* m, int fd, const void* buf, long count, long offset) {
  if (m->ops->slot[NSIO_OP_PWRITE] == nullptr) {
    if (Seek(m, fd, offset, 0) == -1) return -1;
    return Write(m, fd, buf, count);
  }
  return Op<NSIO_PWriteFn>(m, NSIO_OP_PWRITE)(m, fd, buf, count, offset);
}

// Whether two statuses name the same file, unchanged between them: the same
// device, inode and size, and the same modification and status-change times
// to the nanosecond. Times alone can miss a write within one clock tick.
inline bool SameFileStatus(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace nsio

#endif  // QUIB_COMMON_NSIO_H
