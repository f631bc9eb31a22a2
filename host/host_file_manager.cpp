/*
 * Carries out the libraries' file operations with POSIX calls and remembers why the system refused
 * one. Operations builds a table of the functions here, and the HostFileManager constructor
 * installs it; each function receives the manager back as its NSIO_MNG argument. Refusals go
 * through Refused to NoteFailure, which keeps the last failure and the last failed write under one
 * mutex. Writes are also counted in atomics, so that failures can be injected from a chosen write
 * on. Wrong arguments, and failures of stat, seek and close, are left in errno alone.
 */
#include "host/host_file_manager.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace quibhost {

namespace {

// The cast holds only for an `m` that is a HostFileManager, whose constructor is what installs
// this table.
HostFileManager* Self(NSIO_MNG* m) { return static_cast<HostFileManager*>(m); }

// The libraries take a handle of 0 as a failure, so a descriptor that came
// out as 0 (standard input was closed) is moved up.
// Notes a refused call for the messages and answers -1, errno kept.
int Refused(NSIO_MNG* m, const char* path, int fd, bool write) {
  // Taken first because NoteFailure may call readlink, which can overwrite errno.
  const int error = errno;
  Self(m)->NoteFailure(error, path, fd, write);
  errno = error;
  return -1;
}

// Duplicates descriptor 0 to the lowest free number from 1 up and closes the original; -1 and
// other descriptors pass through unchanged.
int NeverZero(int fd) {
  if (fd != 0) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 1);
  // close may change errno, and the caller needs the one fcntl left if the duplication failed.
  int saved = errno;
  close(fd);
  errno = saved;
  return moved;
}

int OpenFile(NSIO_MNG* m, NSIO_FLAG, const char* path, int mode, int perm) {
  if (!path) {
    errno = EFAULT;
    return -1;
  }
  int flags;
  // The low two bits choose the access; a value without a case is refused before anything is
  // opened.
  switch (mode & 3) {
    case NSIO_OPEN_READ:
      flags = O_RDONLY;
      break;
    case NSIO_OPEN_WRITE:
      flags = O_WRONLY;
      break;
    case NSIO_OPEN_READWRITE:
      flags = O_RDWR;
      break;
    default:
      errno = EINVAL;
      return -1;
  }
  if (mode & NSIO_OPEN_CREATE) flags |= O_CREAT;
  int fd;
  do {
    fd = open(path, flags | O_CLOEXEC, static_cast<mode_t>(perm));
  } while (fd < 0 && errno == EINTR);
  // Noted as no write even when the mode asked for writing or creation, so LastWriteFailure is not
  // touched by a failed open.
  if (fd < 0) return Refused(m, path, -1, false);
  return NeverZero(fd);
}

long ReadFile(NSIO_MNG* m, int fd, void* buffer, long count) {
  if (count < 0 || (!buffer && count > 0)) {
    errno = EINVAL;
    return -1;
  }
  ssize_t n;
  do {
    n = read(fd, buffer, static_cast<size_t>(count));
  } while (n < 0 && errno == EINTR);
  // A short count, or 0 at the end of the file, is passed on as it is; only an error is noted.
  return n < 0 ? Refused(m, nullptr, fd, false) : static_cast<long>(n);
}

// Reads at `offset` without moving the file position, so it does not disturb ReadFile or SeekFile
// on the same descriptor.
long PReadFile(NSIO_MNG* m, int fd, void* buffer, long count, long offset) {
  if (count < 0 || offset < 0 || (!buffer && count > 0)) {
    errno = EINVAL;
    return -1;
  }
  ssize_t n;
  do {
    n = pread(fd, buffer, static_cast<size_t>(count), static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  return n < 0 ? Refused(m, nullptr, fd, false) : static_cast<long>(n);
}

// Writes everything or fails: the callers check only for -1, so a short
// count would pass for success while data was lost.
long WriteFile(NSIO_MNG* m, int fd, const void* buffer, long count) {
  // Counted before the arguments are checked and once per call, however many write calls the loop
  // below makes.
  if (Self(m)->CountWriteAndCheckFailure()) {
    errno = ENOSPC;
    return Refused(m, nullptr, fd, true);
  }
  if (count < 0 || (!buffer && count > 0)) {
    errno = EINVAL;
    return -1;
  }
  const char* p = static_cast<const char*>(buffer);
  size_t left = static_cast<size_t>(count);
  // The system may take only part: of 10 bytes, a write that returns 6 leaves p advanced by 6 and
  // 4 to go. A count of 0 skips the loop and returns 0.
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Refused(m, nullptr, fd, true);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return count;
}

// As WriteFile, at `offset`: the file position stays where it was.
long PWriteFile(NSIO_MNG* m, int fd, const void* buffer, long count, long offset) {
  if (Self(m)->CountWriteAndCheckFailure()) {
    errno = ENOSPC;
    return Refused(m, nullptr, fd, true);
  }
  if (count < 0 || offset < 0 || (!buffer && count > 0)) {
    errno = EINVAL;
    return -1;
  }
  const char* p = static_cast<const char*>(buffer);
  size_t left = static_cast<size_t>(count);
  off_t at = static_cast<off_t>(offset);
  while (left > 0) {
    ssize_t n = pwrite(fd, p, left, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Refused(m, nullptr, fd, true);
    }
    // The offset must advance with the buffer: 6 of 10 bytes written at 100 leave 4 to write at
    // 106.
    p += n;
    at += n;
    left -= static_cast<size_t>(n);
  }
  return count;
}

// A failure is not noted, so probing for a missing file does not replace the last failure.
int StatPath(NSIO_MNG*, NSIO_FLAG, const char* path, struct stat* st) {
  if (!path || !st) {
    errno = EFAULT;
    return -1;
  }
  return stat(path, st) == 0 ? 0 : -1;
}

// Describes a symbolic link itself, where StatPath follows it to its target.
int LStatPath(NSIO_MNG*, NSIO_FLAG, const char* path, struct stat* st) {
  if (!path || !st) {
    errno = EFAULT;
    return -1;
  }
  return lstat(path, st) == 0 ? 0 : -1;
}

// Not repeated on EINTR: Linux has released the descriptor by then, and a second close could hit
// one that another thread has just opened.
int CloseFile(NSIO_MNG*, int fd) { return close(fd) == 0 ? 0 : -1; }

int CreateFile(NSIO_MNG* m, NSIO_FLAG, const char* path, int perm) {
  if (!path) {
    errno = EFAULT;
    return -1;
  }
  int fd;
  do {
    // An existing file is emptied, which is why a refusal here is noted as a write.
    fd = open(path, O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(perm));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Refused(m, path, -1, true);
  return NeverZero(fd);
}

// Maps the libraries' origins 0, 1 and 2 to start, current position and end, for both seeks and
// locks; anything else sets EINVAL.
bool Origin(int origin, int* whence) {
  switch (origin) {
    case 0:
      *whence = SEEK_SET;
      return true;
    case 1:
      *whence = SEEK_CUR;
      return true;
    case 2:
      *whence = SEEK_END;
      return true;
    default:
      errno = EINVAL;
      return false;
  }
}

long SeekFile(NSIO_MNG*, int fd, long offset, int origin) {
  int whence;
  if (!Origin(origin, &whence)) return -1;
  off_t pos = lseek(fd, static_cast<off_t>(offset), whence);
  return pos < 0 ? -1 : static_cast<long>(pos);
}

// Command 6 sets a record lock without waiting. The lock record's types are
// 0 shared, 1 exclusive and 2 unlock; a length of 0 runs to the end of the
// file and beyond.
int ControlFile(NSIO_MNG* m, int fd, int cmd, void* arg) {
  if (cmd != NSIO_FCNTL_SETLK || !arg) {
    errno = EINVAL;
    return -1;
  }
  const NSIO_LOCK* lock = static_cast<const NSIO_LOCK*>(arg);
  struct flock fl = {};
  switch (lock->l_type) {
    case NSIO_LOCK_READ:
      fl.l_type = F_RDLCK;
      break;
    case NSIO_LOCK_WRITE:
      fl.l_type = F_WRLCK;
      break;
    case NSIO_LOCK_UNLOCK:
      fl.l_type = F_UNLCK;
      break;
    default:
      errno = EINVAL;
      return -1;
  }
  int whence;
  if (!Origin(lock->l_whence, &whence)) return -1;
  fl.l_whence = static_cast<short>(whence);
  fl.l_start = lock->l_start;
  fl.l_len = lock->l_len;
  fl.l_pid = 0;  // required for open-file-description locks
  int rc;
  do {
    rc = fcntl(fd, F_OFD_SETLK, &fl);
  } while (rc < 0 && errno == EINTR);
  // An unlock leaves here, before the notes below: it neither records a refusal nor clears one.
  if (fl.l_type == F_UNLCK) return rc < 0 ? -1 : 0;
  if (rc < 0 && (errno == EAGAIN || errno == EACCES)) {
    // Another open file holds a conflicting lock: noted as EAGAIN, so that
    // a caller whose open fails for it can say the file is busy (EACCES,
    // which the system may give too, would read as a permission).
    errno = EAGAIN;
    return Refused(m, nullptr, fd, false);
  }
  // Clears an earlier refusal on the same file, so that a retry that succeeded is not reported as
  // a busy file.
  if (rc == 0) Self(m)->NoteLockTaken(fd);
  return rc < 0 ? -1 : 0;
}

int TruncateFile(NSIO_MNG* m, int fd, long length) {
  if (length < 0) {
    errno = EINVAL;
    return -1;
  }
  int rc;
  do {
    rc = ftruncate(fd, static_cast<off_t>(length));
  } while (rc < 0 && errno == EINTR);
  return rc < 0 ? Refused(m, nullptr, fd, true) : 0;
}

// The slots are untyped, so naming Fn at each call makes the compiler check the function against
// the slot's expected signature before the cast discards it.
template <typename Fn>
void Put(NSIO_OPS* ops, NSIO_OP pos, Fn fn) {
  ops->slot[pos] = reinterpret_cast<void*>(fn);
}

const NSIO_OPS* Operations() {
  // Built once, on first use, and shared by all managers; slots not filled below stay null.
  static const NSIO_OPS ops = [] {
    NSIO_OPS t = {};
    Put<NSIO_OpenFn>(&t, NSIO_OP_OPEN, OpenFile);
    Put<NSIO_ReadFn>(&t, NSIO_OP_READ, ReadFile);
    Put<NSIO_StatFn>(&t, NSIO_OP_STAT, StatPath);
    Put<NSIO_WriteFn>(&t, NSIO_OP_WRITE, WriteFile);
    Put<NSIO_CloseFn>(&t, NSIO_OP_CLOSE, CloseFile);
    Put<NSIO_StatFn>(&t, NSIO_OP_LSTAT, LStatPath);
    Put<NSIO_CreateFn>(&t, NSIO_OP_CREATE, CreateFile);
    Put<NSIO_SeekFn>(&t, NSIO_OP_SEEK, SeekFile);
    Put<NSIO_FcntlFn>(&t, NSIO_OP_FCNTL, ControlFile);
    Put<NSIO_TruncateFn>(&t, NSIO_OP_TRUNCATE, TruncateFile);
    Put<NSIO_PReadFn>(&t, NSIO_OP_PREAD, PReadFile);
    Put<NSIO_PWriteFn>(&t, NSIO_OP_PWRITE, PWriteFile);
    return t;
  }();
  return &ops;
}

}  // namespace

std::string FileErrorText(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "permission denied";
    case ENOSPC:
      return "no space left on the device";
    case EDQUOT:
      return "the disk quota is used up";
    case EROFS:
      return "the file system is read-only";
    case EIO:
      return "an input/output error of the device";
    case EFBIG:
      return "the file is too large";
    case EMFILE:
    case ENFILE:
      return "too many open files";
    default: {
      std::string text = strerror(error);
      // Lowers the first letter so that the text fits inside a sentence, as the fixed ones above
      // do.
      if (!text.empty()) text[0] = static_cast<char>(tolower(static_cast<unsigned char>(text[0])));
      return text;
    }
  }
}

// Lists the same errors that FileErrorText words itself, so a change to one belongs in the other.
// ENOENT, EINVAL and the EAGAIN of a busy lock give false.
bool IsFileFault(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case EIO:
    case EFBIG:
    case EMFILE:
    case ENFILE:
      return true;
    default:
      return false;
  }
}

namespace {

// The file a descriptor of this process has open; "" when it cannot be told.
std::string FileOfDescriptor(int fd) {
  if (fd < 0) return "";
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  // readlink does not terminate the text, so the string is built from the returned length.
  const ssize_t n = readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

}  // namespace

HostFileManager::HostFileManager() { ops = Operations(); }

void HostFileManager::NoteFailure(int error, const char* path, int fd, bool write) {
  // Resolved before the mutex is taken, so the system call does not hold up other threads.
  const std::string file = path != nullptr ? std::string(path) : FileOfDescriptor(fd);
  std::lock_guard<std::mutex> hold(failures_mutex_);
  // The number only grows, so a caller can tell a new failure from one already seen. If failure 5
  // is a write and 6 a read, LastWriteFailure still answers with number 5.
  last_failure_ = FileFailure{last_failure_.number + 1, error, write, file};
  if (write) last_write_failure_ = last_failure_;
}

void HostFileManager::NoteLockTaken(int fd) {
  {
    // A lock is taken at every command on a dictionary: the descriptor is
    // resolved (a system call) only when a refusal waits to be cleared.
    std::lock_guard<std::mutex> hold(failures_mutex_);
    if (last_failure_.error != EAGAIN) return;
  }
  const std::string file = FileOfDescriptor(fd);
  std::lock_guard<std::mutex> hold(failures_mutex_);
  // Tested again because another thread may have noted a different failure while the mutex was
  // free. Only the error is reset; number and path remain.
  if (last_failure_.error == EAGAIN && !file.empty() && last_failure_.path == file) last_failure_.error = 0;
}

// Returns a copy taken under the mutex, so its fields belong to one and the same failure.
FileFailure HostFileManager::LastFailure() const {
  std::lock_guard<std::mutex> hold(failures_mutex_);
  return last_failure_;
}

FileFailure HostFileManager::LastWriteFailure() const {
  std::lock_guard<std::mutex> hold(failures_mutex_);
  return last_write_failure_;
}

void HostFileManager::FailWritesFrom(long n) {
  // After 7 writes, n = 1 stores 8, the number the next write will get, and n = 3 stores 10.
  fail_from_.store(n > 0 ? writes_.load() + n : 0);
}

bool HostFileManager::CountWriteAndCheckFailure() {
  // The atomic increment gives each write its own number even when threads write at once.
  long number = ++writes_;
  long from = fail_from_.load();
  return from > 0 && number >= from;
}

}  // namespace quibhost
