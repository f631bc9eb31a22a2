// Whether another process could take a dictionary file's write lock right
// now: the tests of parking, holding and learning check which of them leave
// the file free for another writer between commands.
#ifndef QUIB_TESTS_DIC_FILE_LOCK_PROBE_H
#define QUIB_TESTS_DIC_FILE_LOCK_PROBE_H

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace quibtest {

// The write lock an open file description of its own would take is free.
inline bool FreeForAWriter(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool free = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
  close(fd);
  return free;
}

}  // namespace quibtest

#endif  // QUIB_TESTS_DIC_FILE_LOCK_PROBE_H
