#include "platform/core/user_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <syslog.h>
#include <unistd.h>

#include <string>

namespace {

// Makes what was written to `path` durable; false, with errno, when the
// file cannot be opened or the system cannot write it out.
bool SyncPath(const char* path, int flags) {
  int fd = open(path, flags | O_CLOEXEC);
  if (fd < 0) return false;
  // A file system that cannot sync (EINVAL) has nothing to write out.
  bool synced = fsync(fd) == 0 || errno == EINVAL;
  const int error = errno;
  close(fd);
  errno = error;
  return synced;
}

std::string FolderOf(const char* path) {
  const char* slash = strrchr(path, '/');
  if (!slash) return ".";
  if (slash == path) return "/";
  return std::string(path, static_cast<size_t>(slash - path));
}

}  // namespace

void UserFileTempPath(const char* path, char* out, unsigned size) {
  if (!out || size == 0) return;
  if (snprintf(out, size, "%s.new", path ? path : "") >= static_cast<int>(size)) out[0] = 0;
}

bool UserFileReplace(const char* temp, const char* path) {
  if (!temp || !path || !*temp || !*path) return false;
  // A new file that may not be on the disk whole must not take the old
  // one's name: after a crash the name would hold the gap.
  if (!SyncPath(temp, O_RDONLY)) {
    syslog(LOG_WARNING, "quibx3core: %s is not saved (%s); the file as it was is kept", path, strerror(errno));
    unlink(temp);
    return false;
  }
  if (rename(temp, path) != 0) {
    syslog(LOG_WARNING, "quibx3core: %s is not saved (%s); the file as it was is kept", path, strerror(errno));
    return false;
  }
  // Until the folder is written out, the rename itself may be lost.
  if (!SyncPath(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY)) {
    syslog(LOG_WARNING, "quibx3core: %s may not be saved (%s)", path, strerror(errno));
    return false;
  }
  return true;
}

bool UserFileRemove(const char* path) {
  if (!path || !*path) return false;
  return unlink(path) == 0 || errno == ENOENT;
}

bool UserFileKeepAside(const char* path) {
  if (!path || !*path) return false;
  std::string aside = std::string(path) + ".damaged";
  std::string link_temp = aside + ".new";
  unlink(link_temp.c_str());
  // A second name for the same file: the damaged bytes are kept without a
  // copy, and the later replacement of `path` leaves them under this name.
  if (link(path, link_temp.c_str()) != 0) return false;
  bool kept = rename(link_temp.c_str(), aside.c_str()) == 0;
  // When both names already were the same file the rename does nothing and
  // leaves the temporary name behind.
  unlink(link_temp.c_str());
  return kept;
}
