#include "dic/dic_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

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

// The canonical forms of the allowed folders, kept between checks: every
// dictionary of a set is checked at every commit, against up to five
// folders, and canonicalising a folder walks each of its components. A
// kept form stands while the folder's name still leads to the directory it
// was made for (one stat, which follows the links of the name); a folder
// re-pointed or replaced is canonicalised afresh. Process-wide, since the
// folders are; the lock guards the table only.
struct KeptFolder {
  std::string canonical;  // "" for a folder that did not exist
  dev_t dev = 0;
  ino_t ino = 0;
};
std::mutex g_keptFoldersLock;
// An object, not a pointer to one: the library may be unloaded, and the
// table must go with it.
std::unordered_map<std::string, KeptFolder> g_keptFolders;
constexpr size_t kKeptFoldersMax = 64;

// A folder's name without the slashes that end it ("/" stays): "a/b/" and
// "a/b" name one directory, or both fail to.
std::string FolderName(const char* folder) {
  size_t length = strlen(folder);
  while (length > 1 && folder[length - 1] == '/') --length;
  return std::string(folder, length);
}

std::string FolderCanonical(const char* folder) {
  if (folder == nullptr || folder[0] == '\0') return std::string();
  struct stat now;
  const bool exists = stat(folder, &now) == 0 && S_ISDIR(now.st_mode);
  // Kept under the folder's name without its ending slashes: a dictionary's
  // folder comes without one, the configured folder it is compared with
  // ends in one, and both name the same directory (a kept form is used
  // only while the name leads to a directory, the one it was made for).
  const std::string name = FolderName(folder);
  {
    std::lock_guard<std::mutex> lock(g_keptFoldersLock);
    auto kept = g_keptFolders.find(name);
    if (kept != g_keptFolders.end() && kept->second.canonical.empty() != exists &&
        (!exists || (kept->second.dev == now.st_dev && kept->second.ino == now.st_ino))) {
      return kept->second.canonical;
    }
  }
  KeptFolder fresh;
  fresh.canonical = DicCanonicalPath(folder);
  struct stat made;
  // The identity is taken from the canonical form itself, so that the pair
  // kept always names one directory even if the folder changed meanwhile.
  if (!fresh.canonical.empty()) {
    if (stat(fresh.canonical.c_str(), &made) != 0 || !S_ISDIR(made.st_mode)) return fresh.canonical;
    fresh.dev = made.st_dev;
    fresh.ino = made.st_ino;
  }
  std::lock_guard<std::mutex> lock(g_keptFoldersLock);
  if (g_keptFolders.size() >= kKeptFoldersMax) g_keptFolders.clear();
  g_keptFolders[name] = fresh;
  return fresh.canonical;
}

// The folder a path check has canonicalised already: the folder a
// dictionary lies in is nearly always one of the allowed folders, which
// the same check would otherwise look up again a moment later.
struct CheckedFolder {
  std::string name;  // as FolderName gives it; empty for none
  std::string canonical;
};

bool IsChecked(const char* folder, const CheckedFolder& checked) {
  return folder != nullptr && folder[0] != '\0' && !checked.name.empty() &&
         FolderName(folder) == checked.name;
}

bool InsideFolder(const std::string& path, const char* folder, const CheckedFolder& checked) {
  if (IsChecked(folder, checked)) return Inside(path, checked.canonical);
  return Inside(path, FolderCanonical(folder));
}

DicPathAccess Classify(const std::string& path, const char* folder, const CheckedFolder& checked) {
  if (folder != nullptr && folder[0] != '\0' && !InsideFolder(path, folder, checked)) {
    return DICPATH_REFUSED;
  }
  // Either configured folder admits for reading and writing: the one the
  // check has canonicalised already is asked first, so that a system
  // dictionary's check does not take the status of the user folder too.
  const char* users = GetQuibUsersDir();
  const char* systemdic = GetQuibSystemdicDir();
  const char* first = IsChecked(systemdic, checked) ? systemdic : users;
  const char* second = first == systemdic ? users : systemdic;
  if (InsideFolder(path, first, checked) || InsideFolder(path, second, checked)) {
    return DICPATH_READWRITE;
  }
  for (const char* fixed : kDicFixedSystemFolders) {
    if (InsideFolder(path, fixed, checked)) return DICPATH_READONLY;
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
  // The folder a dictionary lies in is, nearly always, one of the allowed
  // folders themselves, checked at every commit: its canonical form is
  // kept as theirs is.
  CheckedFolder checked;
  checked.canonical = FolderCanonical(dir.c_str());
  if (checked.canonical.empty()) return DICPATH_REFUSED;
  checked.name = FolderName(dir.c_str());
  std::string canon = checked.canonical;
  if (canon != "/") canon += '/';
  canon += base;
  DicPathAccess access = Classify(canon, folder, checked);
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
  DicPathAccess access = Classify(path, folder, CheckedFolder());
  if (access != DICPATH_REFUSED && canonical != nullptr) *canonical = path;
  return access;
}
