// The host's file manager: the NSIO_MNG the libraries receive, over POSIX
// file calls.
//
// Every operation answers -1 on failure (errno tells why). Handles are the
// POSIX descriptors, never 0: the dictionary engine takes 0 as a failed open.
// Record locks are open-file-description locks, which belong to the open
// file rather than to the process: closing some other descriptor of the same
// file does not drop them, and a second open of the file in the same process
// is refused like any other owner.
#ifndef QUIB_HOST_HOST_FILE_MANAGER_H
#define QUIB_HOST_HOST_FILE_MANAGER_H

#include <atomic>
#include <mutex>
#include <string>

#include "common/nsio.h"

namespace quibhost {

// A file call of the libraries that the operating system refused. The
// libraries pass on only that a call failed; the host keeps why, so that a
// message can name it (a file without permission, a full disk).
struct FileFailure {
  long number = 0;     // failures noted so far, this one included; 0: none
  int error = 0;       // the errno
  bool write = false;  // a write, creation or truncation (not an open)
  std::string path;    // the file, "" when it could not be told
};

// The cause of an errno in plain words ("permission denied", "no space
// left on the device").
std::string FileErrorText(int error);
// Whether an errno says why a file could not be used, as against a file
// that is not there or a wrong argument, which callers test for.
bool IsFileFault(int error);

class HostFileManager : public NSIO_MNG {
 public:
  HostFileManager();
  HostFileManager(const HostFileManager&) = delete;
  HostFileManager& operator=(const HostFileManager&) = delete;

  // Fault injection: the `n`-th write from now on (1 = the next) and every
  // later one fail with -1 and errno ENOSPC, until the next call; n <= 0
  // switches it off.
  void FailWritesFrom(long n);
  // Writes attempted since construction, failed ones included.
  long WriteCount() const { return writes_.load(); }

  // The write operation's bookkeeping: counts the write and says whether it
  // is to fail.
  bool CountWriteAndCheckFailure();

  // Notes a refused call on `path` (or, when null, on the file of
  // descriptor `fd`) with the errno it left.
  void NoteFailure(int error, const char* path, int fd, bool write);
  // A lock of descriptor `fd` was taken: a lock refused before on the same
  // file, when it is the last refused call, no longer stands (its error
  // becomes 0).
  void NoteLockTaken(int fd);
  // The last refused call, and the last refused write.
  FileFailure LastFailure() const;
  FileFailure LastWriteFailure() const;

 private:
  mutable std::mutex failures_mutex_;
  FileFailure last_failure_;
  FileFailure last_write_failure_;
  std::atomic<long> writes_{0};
  // The write number from which writes fail; 0 when none fail.
  std::atomic<long> fail_from_{0};
};

}  // namespace quibhost

#endif  // QUIB_HOST_HOST_FILE_MANAGER_H
