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

#include "platform/nsio.h"

namespace quibhost {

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

 private:
  std::atomic<long> writes_{0};
  // The write number from which writes fail; 0 when none fail.
  std::atomic<long> fail_from_{0};
};

}  // namespace quibhost

#endif  // QUIB_HOST_HOST_FILE_MANAGER_H
