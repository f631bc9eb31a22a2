#include "dic/dic_path.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cm_conf.h"

std::string DicCanonicalPath(const char* path) {
  if (path == nullptr || path[0] == '\0') return std::string();
  char buffer[PATH_MAX];
  if (realpath(path, buffer) == nullptr) return std::string();
  return std::string(buffer);
}

const char* const kDicFixedSystemFolders[2] = {
    "/usr/lib/locale/ja/quibserver/systemdic/",
    "/var/locale/ja/quibserver/systemdic/",
};

namespace {

bool HasDotDotComponent(const char* path) {
  const char* p = path;
  while (*p != '\0') {
    const char* end = strchr(p, '/');
    size_t len = end ? static_cast<size_t>(end - p) : strlen(p);
    if (len == 2 && p[0] == '.' && p[1] == '.') return true;
    if (end == nullptr) break;
    p = end + 1;
  }
  return false;
}

// True when `path` lies strictly inside `folder`, both canonical: the
// folder is a prefix that ends at a '/' of the path.
bool Inside(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.size() <= folder.size()) return false;
  if (path.compare(0, folder.size(), folder) != 0) return false;
  return folder == "/" || path[folder.size()] == '/';
}

bool InsideFolder(const std::string& path, const char* folder) {
  return Inside(path, DicCanonicalPath(folder));
}

DicPathAccess Classify(const std::string& path, const char* folder) {
  if (folder != nullptr && folder[0] != '\0' && !InsideFolder(path, folder)) {
    return DICPATH_REFUSED;
  }
  if (InsideFolder(path, GetQuibUsersDir()) || InsideFolder(path, GetQuibSystemdicDir())) {
    return DICPATH_READWRITE;
  }
  for (const char* fixed : kDicFixedSystemFolders) {
    if (InsideFolder(path, fixed)) return DICPATH_READONLY;
  }
  return DICPATH_REFUSED;
}

}  // namespace

DicPathAccess DicPathAdmit(const char* path, const char* folder, std::string* canonical) {
  if (path == nullptr || path[0] == '\0' || HasDotDotComponent(path)) return DICPATH_REFUSED;
  const char* slash = strrchr(path, '/');
  std::string dir;
  const char* base;
  if (slash == nullptr) {
    dir = ".";
    base = path;
  } else {
    dir = slash == path ? std::string("/") : std::string(path, static_cast<size_t>(slash - path));
    base = slash + 1;
  }
  if (base[0] == '\0' || strcmp(base, ".") == 0) return DICPATH_REFUSED;
  std::string canon = DicCanonicalPath(dir.c_str());
  if (canon.empty()) return DICPATH_REFUSED;
  if (canon != "/") canon += '/';
  canon += base;
  DicPathAccess access = Classify(canon, folder);
  if (access != DICPATH_REFUSED && canonical != nullptr) *canonical = canon;
  return access;
}

DicPathAccess DicPathAdmitDescriptor(int fd, const char* folder, std::string* canonical) {
  if (fd < 0) return DICPATH_REFUSED;
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[PATH_MAX];
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0 || target[0] != '/') return DICPATH_REFUSED;
  target[n] = '\0';
  static const char kDeleted[] = " (deleted)";
  size_t deletedLen = sizeof kDeleted - 1;
  if (static_cast<size_t>(n) > deletedLen && strcmp(target + n - deletedLen, kDeleted) == 0) {
    return DICPATH_REFUSED;
  }
  std::string path(target);
  DicPathAccess access = Classify(path, folder);
  if (access != DICPATH_REFUSED && canonical != nullptr) *canonical = path;
  return access;
}
