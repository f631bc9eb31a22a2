/*
 * Lists a folder in one pass, checking entries through the open directory's descriptor rather than
 * through joined paths.
 */
#include "platform/folder_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

bool ListFolderFiles(const char* folder, size_t most, std::vector<std::string>* names) {
  if (!names) return false;
  names->clear();
  if (!folder || !folder[0]) return false;
  DIR* dir = opendir(folder);
  if (!dir) return false;
  const int fd = dirfd(dir);
  size_t seen = 0;
  while (seen < most) {
    const dirent* entry = readdir(dir);
    if (!entry) break;
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    // Subfolders use up the limit too: with most 2, two of them listed first hide a later file.
    ++seen;
    struct stat st;
    // An entry that vanished or a link that leads nowhere is no folder.
    if (fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) continue;
    names->emplace_back(entry->d_name);
  }
  // Also closes fd, which dir owns.
  closedir(dir);
  return true;
}
