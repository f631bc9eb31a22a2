#include "platform/core/user_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

void SyncPath(const char* path, int flags) {
  int fd = open(path, flags | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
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
  SyncPath(temp, O_RDONLY);
  if (rename(temp, path) != 0) return false;
  SyncPath(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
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
