// Files and the open-file list of the engine's OS layer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "dic/dic_lib_unix.h"
#include "dic/dic_path.h"
#include "platform/cm_conf.h"

namespace {

// Kinds of a path entry.
constexpr DWORD kKindRead = 0;
constexpr DWORD kKindWrite = 2;

// Lock types of the host's lock record.
constexpr int16_t kLockShared = NSIO_LOCK_READ;
constexpr int16_t kLockExclusive = NSIO_LOCK_WRITE;
constexpr int16_t kLockRelease = NSIO_LOCK_UNLOCK;

// Owner permission bits of st_mode.
constexpr mode_t kOwnerRead = 0400;
constexpr mode_t kOwnerWrite = 0200;
constexpr mode_t kOwnerAll = 0700;
constexpr mode_t kAllWrite = 0222;

constexpr int kCreatePermission = 0600;

// How long an open waits for a lock that another process holds, and how
// often it tries again meanwhile.
constexpr std::chrono::milliseconds kLockWait(1000);
constexpr std::chrono::milliseconds kLockPoll(2);

struct HandleEntry {
  HANDLE handle;
  HandleEntry* next;
  // False while a reader taken back without its lock (dResumeFileUnlocked)
  // has not needed the file yet: parking it then has nothing to release.
  bool locked;
};

struct PathEntry {
  char* path;            // exactly as the caller gave it
  int32_t count;         // handles open on the path
  DWORD kind;            // kKindRead or kKindWrite
  HandleEntry* handles;  // newest first
  PathEntry* next;
};

// The open-file list. Process-wide because the rule it keeps (one writer
// or many readers per path) is the process's; guarded by g_listMutex, which
// open, create and close hold across their host calls, so two threads
// cannot both become the first opener of a path. Entries are kept in the
// order of first use; an entry whose count fell to 0 is removed.
std::mutex g_listMutex;
PathEntry* g_pathHead = nullptr;
PathEntry* g_pathTail = nullptr;

int FdOf(HANDLE handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }

// The entry of `path`, appended with `kind` when there is none; null when
// memory runs out.
PathEntry* FindOrAppendPath(const char* path, DWORD kind) {
  for (PathEntry* e = g_pathHead; e != nullptr; e = e->next) {
    if (strcmp(e->path, path) == 0) return e;
  }
  auto* entry = static_cast<PathEntry*>(calloc(1, sizeof(PathEntry)));
  if (entry == nullptr) return nullptr;
  entry->path = strdup(path);
  if (entry->path == nullptr) {
    free(entry);
    return nullptr;
  }
  entry->kind = kind;
  if (g_pathTail != nullptr) {
    g_pathTail->next = entry;
  } else {
    g_pathHead = entry;
  }
  g_pathTail = entry;
  return entry;
}

void RemovePath(PathEntry* entry) {
  PathEntry* prev = nullptr;
  for (PathEntry* e = g_pathHead; e != nullptr; prev = e, e = e->next) {
    if (e != entry) continue;
    if (prev != nullptr) {
      prev->next = e->next;
    } else {
      g_pathHead = e->next;
    }
    if (g_pathTail == e) g_pathTail = prev;
    free(e->path);
    free(e);
    return;
  }
}

// An entry that a failed open or create left without handles is dropped,
// so failed attempts do not pile up in the list.
void DropIfUnused(PathEntry* entry) {
  if (entry->count <= 0) RemovePath(entry);
}

bool AddHandle(PathEntry* entry, HANDLE handle, bool locked = true) {
  auto* h = static_cast<HandleEntry*>(calloc(1, sizeof(HandleEntry)));
  if (h == nullptr) return false;
  h->handle = handle;
  h->locked = locked;
  h->next = entry->handles;
  entry->handles = h;
  entry->count++;
  return true;
}

// A whole-file lock of this handle's open file description, without
// waiting: type 0 shared, 1 exclusive, 2 unlock.
int LockWholeFile(NSIO_MNG* mng, int fd, int16_t type) {
  NSIO_LOCK lock = {type, 0, 0, 0};
  return nsio::Fcntl(mng, fd, NSIO_FCNTL_SETLK, &lock);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file that passed the checks: the name to hand to the host, the flag for
// it, its status as checked and how it may be opened.
struct CheckedFile {
  std::string name;
  NSIO_FLAG flag;
  struct stat st;
  DicPathAccess access;
};

// The checks of dLinkPathCheck. A symbolic link is never followed to
// wherever it points: it stands for the file of the same base name in the
// system-dictionary folder, which must be a regular file and the very file
// the link points at. The caller opens that file by its own name.
bool CheckFile(const char* path, const char* folder, NSIO_MNG* mng, NSIO_FLAG flag,
               CheckedFile* out) {
  std::string canonical;
  DicPathAccess access = DicPathAdmit(path, folder, &canonical);
  if (access == DICPATH_REFUSED) return false;
  struct stat st;
  if (nsio::LStat(mng, flag, canonical.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    std::string name = GetQuibSystemdicDir();
    if (name.empty() || name.back() != '/') name += '/';
    name += BaseName(canonical);
    std::string target;
    access = DicPathAdmit(name.c_str(), folder, &target);
    if (access == DICPATH_REFUSED) return false;
    // Paths in the system-dictionary folder travel with flag 1.
    flag = 1;
    // The name must be a file, not another link: following links of links
    // would end only at the pass limit.
    if (nsio::LStat(mng, flag, target.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
    if (DicCanonicalPath(canonical.c_str()) != target) return false;
    canonical = target;
  }
  if (!S_ISREG(st.st_mode)) return false;
  if (access == DICPATH_READONLY) st.st_mode &= ~kAllWrite;
  out->name = canonical;
  out->flag = flag;
  out->st = st;
  out->access = access;
  return true;
}

// Checks, through the descriptor the host opened, that it is the file that
// was checked by name (no link or other file swapped in between) and that
// it lies in an allowed folder for the access asked. The host's descriptors
// are this process's descriptors.
bool VerifyOpenedFile(int fd, const CheckedFile& checked, const char* folder, bool write) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (st.st_dev != checked.st.st_dev || st.st_ino != checked.st.st_ino) return false;
  DicPathAccess access = DicPathAdmitDescriptor(fd, folder, nullptr);
  if (access == DICPATH_REFUSED) return false;
  return !write || access == DICPATH_READWRITE;
}

// A path or file the layer refuses: the failure is EACCES, which the file
// object reports as a bad argument.
int DenyAccess() {
  errno = EACCES;
  return 0;
}

}  // namespace

DWORD dLinkPathCheck(const char* path, const char* folder, struct stat* st, NSIO_MNG* mng,
                     NSIO_FLAG flag) {
  CheckedFile checked;
  if (path == nullptr || folder == nullptr || !CheckFile(path, folder, mng, flag, &checked)) {
    return 0;
  }
  if (st != nullptr) *st = checked.st;
  return static_cast<DWORD>(checked.st.st_mode);
}

int dUserPathCheck(const char* path, const char* folder) {
  if (path == nullptr || folder == nullptr) return 0;
  return DicPathAdmit(path, folder, nullptr) != DICPATH_REFUSED ? 1 : 0;
}

namespace {

// Outcomes of one attempt to open a file.
enum class OpenAttempt { kOpened, kFailed, kLockedElsewhere };

// Enters the open descriptor `fd` of `path` in the list and locks it for
// `mode`, or answers why not; the descriptor stays open either way. A
// reader may be listed without its lock (`lock` false), which it takes
// later (dTakeDeferredLock). Called with g_listMutex held.
OpenAttempt ListAndLock(const char* path, int mode, int fd, NSIO_MNG* mng, bool lock = true) {
  DWORD kind = mode == NSIO_OPEN_READ ? kKindRead : kKindWrite;
  PathEntry* entry = FindOrAppendPath(path, kind);
  if (entry == nullptr) return OpenAttempt::kFailed;
  // Readers share a path; a writer is alone.
  if (entry->count > 0 && !(entry->kind == kKindRead && mode == NSIO_OPEN_READ)) {
    return OpenAttempt::kFailed;
  }
  if (entry->count <= 0) {
    entry->count = 0;
    entry->kind = kind;
  }
  if (!lock && mode == NSIO_OPEN_READ) {
    if (!AddHandle(entry, HandleOf(fd), false)) {
      DropIfUnused(entry);
      return OpenAttempt::kFailed;
    }
    return OpenAttempt::kOpened;
  }
  // Every handle holds its own lock, so the file stays locked against other
  // processes until the last handle of the path is closed.
  errno = 0;
  if (LockWholeFile(mng, fd, mode == NSIO_OPEN_READ ? kLockShared : kLockExclusive) < 0) {
    // The host's descriptors are the process's own, and so is its errno.
    const bool elsewhere = errno == EAGAIN || errno == EACCES;
    DropIfUnused(entry);
    return elsewhere ? OpenAttempt::kLockedElsewhere : OpenAttempt::kFailed;
  }
  if (!AddHandle(entry, HandleOf(fd))) {
    LockWholeFile(mng, fd, kLockRelease);
    DropIfUnused(entry);
    return OpenAttempt::kFailed;
  }
  return OpenAttempt::kOpened;
}

OpenAttempt TryOpen(const char* path, int mode, const CheckedFile& checked, const char* folder,
                    NSIO_MNG* mng, HANDLE* handle) {
  std::lock_guard<std::mutex> lock(g_listMutex);
  int fd = nsio::Open(mng, checked.flag, checked.name.c_str(), mode, 0);
  if (fd == 0 || fd == -1) return OpenAttempt::kFailed;
  if (!VerifyOpenedFile(fd, checked, folder, mode != NSIO_OPEN_READ)) {
    nsio::Close(mng, fd);
    DenyAccess();
    return OpenAttempt::kFailed;
  }
  const OpenAttempt attempt = ListAndLock(path, mode, fd, mng);
  if (attempt != OpenAttempt::kOpened) {
    const int error = errno;
    nsio::Close(mng, fd);
    errno = error;
    return attempt;
  }
  *handle = HandleOf(fd);
  return OpenAttempt::kOpened;
}

int ModeOf(DWORD access) {
  return access == DIC_ACCESS_WRITE       ? NSIO_OPEN_WRITE
         : access == DIC_ACCESS_READWRITE ? NSIO_OPEN_READWRITE
                                          : NSIO_OPEN_READ;
}

// The list's entry of a handle, or null. Called with g_listMutex held.
HandleEntry* FindHandle(HANDLE handle) {
  for (PathEntry* e = g_pathHead; e != nullptr; e = e->next) {
    if (e->count <= 0) continue;
    for (HandleEntry* h = e->handles; h != nullptr; h = h->next) {
      if (h->handle == handle) return h;
    }
  }
  return nullptr;
}

// Takes the handle out of the list; false when it is not there. `locked`
// (may be null) tells whether the handle held its lock. Called with
// g_listMutex held.
bool Unlist(HANDLE handle, bool* locked = nullptr) {
  for (PathEntry* e = g_pathHead; e != nullptr; e = e->next) {
    if (e->count <= 0) continue;
    for (HandleEntry** link = &e->handles; *link != nullptr; link = &(*link)->next) {
      HandleEntry* h = *link;
      if (h->handle != handle) continue;
      *link = h->next;
      if (locked != nullptr) *locked = h->locked;
      free(h);
      if (--e->count == 0) RemovePath(e);
      return true;
    }
  }
  return false;
}

// Whether `path` still names the parked file, untouched since `parked`
// was taken: same identity, size, times and permissions. Anything else
// sends the caller through a full open.
bool UnchangedSinceParked(const struct stat& parked, const char* path, NSIO_MNG* mng,
                          NSIO_FLAG flag, struct stat* now) {
  if (path[0] != '/' || nsio::LStat(mng, flag, path, now) != 0 || !S_ISREG(now->st_mode)) {
    return false;
  }
  return nsio::SameFileStatus(*now, parked) && now->st_mode == parked.st_mode;
}

// Keeps a handle just listed again where its path still names the parked
// file (and takes the file's status now as its snapshot); otherwise takes it
// out of the list again. Called with g_listMutex held.
bool KeptIfUnchanged(HANDLE handle, const char* path, struct stat* snapshot, NSIO_MNG* mng,
                     NSIO_FLAG flag) {
  struct stat now;
  if (UnchangedSinceParked(*snapshot, path, mng, flag, &now)) {
    *snapshot = now;
    return true;
  }
  Unlist(handle);
  return false;
}

}  // namespace

int dOpenFile(const char* path, DWORD access, DWORD /*share*/, HANDLE* handle, const char* folder,
              NSIO_MNG* mng, NSIO_FLAG flag) {
  if (handle != nullptr) *handle = INVALID_HANDLE_VALUE;
  if (path == nullptr || handle == nullptr) return DenyAccess();
  int mode = ModeOf(access);
  mode_t need = mode == NSIO_OPEN_READ    ? kOwnerRead
                : mode == NSIO_OPEN_WRITE ? kOwnerWrite
                                     : (kOwnerRead | kOwnerWrite);
  CheckedFile checked;
  if (!CheckFile(path, folder ? folder : "", mng, flag, &checked)) return DenyAccess();
  if ((checked.st.st_mode & need) != need) return DenyAccess();

  // Another process holds a dictionary for the length of one of its
  // commands (a registration, a learning step, a lookup): a conflicting
  // lock is waited for, a little at a time and for kLockWait at most,
  // before the open fails.
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    OpenAttempt attempt = TryOpen(path, mode, checked, folder ? folder : "", mng, handle);
    if (attempt == OpenAttempt::kOpened) return 1;
    if (attempt == OpenAttempt::kFailed || std::chrono::steady_clock::now() >= deadline) {
      return 0;
    }
    std::this_thread::sleep_for(kLockPoll);
  }
}

int dCreateFile(const char* path, HANDLE* handle, const char* folder, NSIO_MNG* mng, NSIO_FLAG flag,
                DWORD /*attributes*/) {
  if (handle != nullptr) *handle = INVALID_HANDLE_VALUE;
  if (path == nullptr || handle == nullptr) return DenyAccess();
  if (folder == nullptr) folder = "";
  std::string canonical;
  if (DicPathAdmit(path, folder, &canonical) != DICPATH_READWRITE) return DenyAccess();
  std::string parent = canonical.substr(0, canonical.rfind('/'));
  if (parent.empty()) parent = "/";
  struct stat st;
  if (nsio::Stat(mng, flag, parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      (st.st_mode & kOwnerWrite) == 0) {
    return DenyAccess();
  }
  // An existing name must be a regular file: a link is never written
  // through.
  CheckedFile checked;
  checked.name = canonical;
  checked.flag = flag;
  checked.access = DICPATH_READWRITE;
  bool existed = nsio::LStat(mng, flag, canonical.c_str(), &checked.st) == 0;
  if (existed && !S_ISREG(checked.st.st_mode)) return DenyAccess();

  std::lock_guard<std::mutex> lock(g_listMutex);
  PathEntry* entry = FindOrAppendPath(path, kKindWrite);
  if (entry == nullptr) return 0;
  if (entry->count > 0) return 0;
  entry->count = 0;
  entry->kind = kKindWrite;
  // Opened without emptying it: the file is emptied only once it is known
  // to be the checked file and this handle holds the exclusive lock, so a
  // dictionary that another process holds is never emptied under it.
  int fd =
      nsio::Open(mng, flag, canonical.c_str(), NSIO_OPEN_WRITE | NSIO_OPEN_CREATE, kCreatePermission);
  if (fd == 0 || fd == -1) {
    DropIfUnused(entry);
    return 0;
  }
  struct stat opened;
  std::string openedPath;
  bool same =
      fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
      (!existed || (opened.st_dev == checked.st.st_dev && opened.st_ino == checked.st.st_ino)) &&
      DicPathAdmitDescriptor(fd, folder, &openedPath) == DICPATH_READWRITE &&
      openedPath == canonical;
  if (!same) {
    nsio::Close(mng, fd);
    DropIfUnused(entry);
    return DenyAccess();
  }
  if (LockWholeFile(mng, fd, kLockExclusive) < 0 || nsio::Truncate(mng, fd, 0) == -1 ||
      !AddHandle(entry, HandleOf(fd))) {
    nsio::Close(mng, fd);
    DropIfUnused(entry);
    return 0;
  }
  *handle = HandleOf(fd);
  return 1;
}

int dCloseFile(HANDLE handle, NSIO_MNG* mng) {
  if (handle == nullptr) return 1;
  std::lock_guard<std::mutex> lock(g_listMutex);
  const bool found = Unlist(handle);
  // Closed through the host whether or not it was listed; the close also
  // releases the lock of this handle.
  int closed = dIsValidHandle(handle) ? nsio::Close(mng, FdOf(handle)) : -1;
  return found && closed == 0 ? 1 : 0;
}

int dFileStatus(HANDLE handle, struct stat* st) {
  if (!dIsValidHandle(handle) || st == nullptr) return 0;
  return fstat(FdOf(handle), st) == 0 && S_ISREG(st->st_mode) ? 1 : 0;
}

int dParkFile(HANDLE handle, struct stat* snapshot, NSIO_MNG* mng) {
  if (!dIsValidHandle(handle)) return 0;
  std::lock_guard<std::mutex> lock(g_listMutex);
  // The status is taken while the lock is still held: a change another
  // writer makes after the release shows at the resume.
  bool locked = false;
  if ((snapshot->st_ino == 0 && fstat(FdOf(handle), snapshot) != 0) || !Unlist(handle, &locked)) {
    return 0;
  }
  if (locked) LockWholeFile(mng, FdOf(handle), kLockRelease);
  return 1;
}

int dResumeFileUnlocked(HANDLE handle, const char* path, struct stat* snapshot, NSIO_MNG* mng,
                        NSIO_FLAG flag) {
  if (!dIsValidHandle(handle) || path == nullptr) return 0;
  const int fd = FdOf(handle);
  std::lock_guard<std::mutex> lock(g_listMutex);
  if (ListAndLock(path, NSIO_OPEN_READ, fd, mng, false) == OpenAttempt::kOpened &&
      KeptIfUnchanged(handle, path, snapshot, mng, flag)) {
    return 1;
  }
  nsio::Close(mng, fd);
  return 0;
}

int dTakeDeferredLock(HANDLE handle, const struct stat& snapshot, NSIO_MNG* mng) {
  if (!dIsValidHandle(handle)) return 0;
  const int fd = FdOf(handle);
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(g_listMutex);
      HandleEntry* entry = FindHandle(handle);
      if (entry == nullptr) return 0;
      if (entry->locked) return 1;
      errno = 0;
      if (LockWholeFile(mng, fd, kLockShared) == 0) {
        entry->locked = true;
        // The file must be as the resume found it: a change another
        // process made since then may have moved what the caller read
        // from memory.
        struct stat now;
        return fstat(fd, &now) == 0 && nsio::SameFileStatus(now, snapshot) ? 1 : 0;
      }
      if ((errno != EAGAIN && errno != EACCES) || std::chrono::steady_clock::now() >= deadline) {
        if (errno == EACCES) errno = EAGAIN;
        return -1;
      }
    }
    std::this_thread::sleep_for(kLockPoll);
  }
}

int dResumeFile(HANDLE handle, const char* path, DWORD access, struct stat* snapshot,
                NSIO_MNG* mng, NSIO_FLAG flag) {
  if (!dIsValidHandle(handle) || path == nullptr) return 0;
  const int mode = ModeOf(access);
  const int fd = FdOf(handle);
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(g_listMutex);
      const OpenAttempt attempt = ListAndLock(path, mode, fd, mng);
      if (attempt == OpenAttempt::kOpened) {
        // Checked under the lock, so that no writer of the engine changes
        // the file between the check and the command.
        if (KeptIfUnchanged(handle, path, snapshot, mng, flag)) return 1;
        nsio::Close(mng, fd);
        return 0;
      }
      if (attempt != OpenAttempt::kLockedElsewhere ||
          std::chrono::steady_clock::now() >= deadline) {
        const int error = errno;
        nsio::Close(mng, fd);
        errno = error;
        return attempt == OpenAttempt::kLockedElsewhere ? -1 : 0;
      }
    }
    // Another process's command holds the file; the handle stays parked
    // meanwhile.
    std::this_thread::sleep_for(kLockPoll);
  }
}

int dIsAbsentOrEmpty(const char* path, NSIO_MNG* mng, NSIO_FLAG flag) {
  if (path == nullptr) return 0;
  struct stat st;
  errno = 0;
  if (nsio::LStat(mng, flag, path, &st) != 0) return errno == ENOENT ? 1 : 0;
  return S_ISREG(st.st_mode) && st.st_size == 0 ? 1 : 0;
}

int dReadFile(HANDLE handle, void* buffer, DWORD length, NSIO_MNG* mng) {
  if (!dIsValidHandle(handle) || (buffer == nullptr && length != 0)) return 0;
  auto* p = static_cast<BYTE*>(buffer);
  DWORD done = 0;
  while (done < length) {
    long n = nsio::Read(mng, FdOf(handle), p + done, static_cast<long>(length - done));
    // -1 is a failure, 0 the end of the file before `length` bytes.
    if (n <= 0) return 0;
    done += static_cast<DWORD>(n);
  }
  return 1;
}

int dReadFileAt(HANDLE handle, DWORD offset, void* buffer, DWORD length, NSIO_MNG* mng) {
  if (!dIsValidHandle(handle) || (buffer == nullptr && length != 0)) return 0;
  auto* p = static_cast<BYTE*>(buffer);
  DWORD done = 0;
  while (done < length) {
    long n = nsio::PRead(mng, FdOf(handle), p + done, static_cast<long>(length - done),
                         static_cast<long>(offset) + static_cast<long>(done));
    if (n <= 0) return 0;
    done += static_cast<DWORD>(n);
  }
  return 1;
}

int dWriteFile(HANDLE handle, const void* buffer, DWORD length, NSIO_MNG* mng) {
  if (!dIsValidHandle(handle) || (buffer == nullptr && length != 0)) return 0;
  auto* p = static_cast<const BYTE*>(buffer);
  DWORD done = 0;
  while (done < length) {
    long n = nsio::Write(mng, FdOf(handle), p + done, static_cast<long>(length - done));
    if (n <= 0) return 0;
    done += static_cast<DWORD>(n);
  }
  return 1;
}

int dWriteFileAt(HANDLE handle, DWORD offset, const void* buffer, DWORD length, NSIO_MNG* mng) {
  if (!dIsValidHandle(handle) || (buffer == nullptr && length != 0)) return 0;
  auto* p = static_cast<const BYTE*>(buffer);
  DWORD done = 0;
  while (done < length) {
    long n = nsio::PWrite(mng, FdOf(handle), p + done, static_cast<long>(length - done),
                          static_cast<long>(offset) + static_cast<long>(done));
    if (n <= 0) return 0;
    done += static_cast<DWORD>(n);
  }
  return 1;
}

int dSetFilePointer(HANDLE handle, LONG offset, DWORD origin, DWORD* newPos, NSIO_MNG* mng) {
  if (!dIsValidHandle(handle)) return 0;
  long pos = nsio::Seek(mng, FdOf(handle), offset, static_cast<int>(origin));
  if (pos == -1) return 0;
  if (newPos != nullptr) *newPos = static_cast<DWORD>(pos);
  return 1;
}

int dSetEndOfFile(HANDLE handle, DWORD length, NSIO_MNG* mng) {
  if (!dIsValidHandle(handle)) return 0;
  return nsio::Truncate(mng, FdOf(handle), static_cast<long>(length)) == -1 ? 0 : 1;
}

int dFlushFileBuf(HANDLE handle, NSIO_MNG* /*mng*/) {
  if (!dIsValidHandle(handle)) return 0;
  // The host's descriptors are the process's own; a descriptor that cannot
  // be synchronised (a pipe, a read-only file system) has nothing to flush.
  // The data and the size are what a reader after a crash needs; the times
  // only serve the change checks of running processes, which see them in
  // memory, so they are not waited for.
  return fdatasync(FdOf(handle)) == 0 || errno == EINVAL || errno == EROFS ? 1 : 0;
}

namespace {

int LockAt(HANDLE handle, DWORD offset, int16_t type, NSIO_MNG* mng) {
  if (!dIsValidHandle(handle)) return 0;
  int fd = FdOf(handle);
  long saved = nsio::Seek(mng, fd, 0, DIC_SEEK_CURRENT);
  nsio::Seek(mng, fd, static_cast<long>(offset), DIC_SEEK_BEGIN);
  int result = LockWholeFile(mng, fd, type);
  if (saved != -1) nsio::Seek(mng, fd, saved, DIC_SEEK_BEGIN);
  return result < 0 ? 0 : 1;
}

}  // namespace

int dLockFile(HANDLE handle, DWORD offset, DWORD /*length*/, NSIO_MNG* mng) {
  return LockAt(handle, offset, kLockExclusive, mng);
}

int dUnlockFile(HANDLE handle, DWORD offset, DWORD /*length*/, NSIO_MNG* mng) {
  return LockAt(handle, offset, kLockRelease, mng);
}

int dFindFirstFile(const char* path, tagFILEINFO* info, HANDLE* /*search*/, const char* folder,
                   NSIO_MNG* mng, NSIO_FLAG flag) {
  if (path == nullptr || info == nullptr) return DenyAccess();
  info->dwAttributes = 0;
  struct stat st;
  DWORD mode = dLinkPathCheck(path, folder ? folder : "", &st, mng, flag);
  if (mode == 0) return DenyAccess();
  DWORD attributes = 0;
  if (S_ISDIR(mode)) attributes |= FILEINFO_ATTR_FOLDER;
  if (mode & kOwnerAll) {
    attributes |= FILEINFO_ATTR_NORMAL | FILEINFO_ATTR_READONLY;
    if (mode & kOwnerWrite) attributes &= ~static_cast<DWORD>(FILEINFO_ATTR_READONLY);
  } else {
    attributes |= FILEINFO_ATTR_READONLY;
  }
  info->dwAttributes = attributes;
  info->dwTimeHigh = 0;
  info->dwTimeLow = static_cast<DWORD>(st.st_mtime);
  info->dwSizeHigh = 0;
  info->dwSizeLow = static_cast<DWORD>(st.st_size);
  return 1;
}

int dFindClose(HANDLE /*search*/) { return 1; }

int dGetDiskFreeSpace(const char* /*path*/, DWORD* high, DWORD* low) {
  if (high != nullptr) *high = 0;
  if (low != nullptr) *low = 0x7FFFFFFF;
  return 1;
}

int dDeleteFile(const char* path, const char* folder) {
  if (path == nullptr) return 0;
  std::string canonical;
  if (DicPathAdmit(path, folder, &canonical) != DICPATH_READWRITE) return 0;
  return unlink(canonical.c_str()) == 0 ? 1 : 0;
}

int dSetFileAside(const char* path, const char* suffix, const char* folder) {
  if (path == nullptr || suffix == nullptr || *suffix == 0) return 0;
  std::string canonical;
  if (DicPathAdmit(path, folder, &canonical) != DICPATH_READWRITE) return 0;
  return rename(canonical.c_str(), (canonical + suffix).c_str()) == 0 ? 1 : 0;
}

int dCopyFile(const char* /*from*/, const char* /*to*/) { return 0; }
int IsSharedFile(const char* /*path*/, DWORD /*version*/) { return 0; }
int IsRemoteFile(const char* /*path*/) { return 0; }
