/*
 * Drives the host's file manager through the `nsio` wrappers against real files in a temporary
 * folder. The tests cover what a call returns, what ends up on disk, how locks behave between
 * descriptors and between processes, and what the host keeps about a refused call. Two things are
 * state of the host and not of a descriptor: the record of the last failures, whose numbers grow,
 * and the write counter with its injected faults. Lock tests fork a child through
 * `TryLockInChild`, since only another process can show what a second program would meet.
 */
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "common/nsio.h"
#include "host_test_util.h"

using quibhost_test::ReadText;
using quibhost_test::TempDir;
using quibhost_test::WriteText;

namespace {

// One row of the open test: `exists` says whether the file is there beforehand, and the two `can_`
// fields say what the descriptor must then allow. They are not looked at when `opens` is false.
struct OpenCase {
  const char* what;
  int mode;
  bool exists;
  bool opens;
  bool can_read;
  bool can_write;
};

TEST(HostFileManager, OpenModes) {
  const OpenCase cases[] = {
      {"read", NSIO_OPEN_READ, true, true, true, false},
      {"write", NSIO_OPEN_WRITE, true, true, false, true},
      {"read and write", NSIO_OPEN_READWRITE, true, true, true, true},
      {"read of a missing file", NSIO_OPEN_READ, false, false, false, false},
      {"write of a missing file", NSIO_OPEN_WRITE, false, false, false, false},
      {"create a missing file", NSIO_OPEN_READWRITE | NSIO_OPEN_CREATE, false, true, true, true},
      {"create bit on an existing file keeps it", NSIO_OPEN_READ | NSIO_OPEN_CREATE, true, true,
       true, false},
      {"access 3 is no mode", 3, true, false, false, false},
  };
  TempDir dir;
  quibhost::Host host;
  NSIO_MNG* m = host.FileManager();
  for (const OpenCase& c : cases) {
    std::string path = dir.File("f");
    // Each row starts from a known state. The result is ignored because there may be no file to
    // remove.
    unlink(path.c_str());
    if (c.exists) WriteText(path, "abc");
    int fd = nsio::Open(m, 0, path.c_str(), c.mode, 0600);
    if (!c.opens) {
      EXPECT_EQ(-1, fd) << c.what;
      continue;
    }
    ASSERT_GT(fd, 0) << c.what;
    char buffer[8];
    // A count of 0 passes as readable, which the freshly created, empty file needs; a descriptor
    // without read access gives -1.
    EXPECT_EQ(c.can_read, nsio::Read(m, fd, buffer, sizeof buffer) >= 0) << c.what;
    EXPECT_EQ(c.can_write, nsio::Write(m, fd, "z", 1) == 1) << c.what;
    EXPECT_EQ(0, nsio::Close(m, fd)) << c.what;
  }
  EXPECT_EQ("abc", ReadText(dir.File("f"))) << "opening never truncates";
}

TEST(HostFileManager, CreatedFilesTakeTheGivenPermission) {
  TempDir dir;
  quibhost::Host host;
  NSIO_MNG* m = host.FileManager();
  // A fixed mask makes the outcome independent of the caller's. 022 takes away write access for
  // group and others, which neither 0600 nor 0640 grants, so both must arrive unchanged.
  mode_t old_mask = umask(022);
  int fd = nsio::Open(m, 0, dir.File("a").c_str(), NSIO_OPEN_WRITE | NSIO_OPEN_CREATE, 0600);
  int fd2 = nsio::Create(m, 0, dir.File("b").c_str(), 0640);
  // Put back before the first ASSERT, which would leave the test on failure and let the changed
  // mask reach later tests.
  umask(old_mask);
  ASSERT_GT(fd, 0);
  ASSERT_GT(fd2, 0);
  nsio::Close(m, fd);
  nsio::Close(m, fd2);
  struct stat st;
  ASSERT_EQ(0, stat(dir.File("a").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  ASSERT_EQ(0, stat(dir.File("b").c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 0777);
}

TEST(HostFileManager, CreateEmptiesSeekReadWriteTruncate) {
  TempDir dir;
  quibhost::Host host;
  NSIO_MNG* m = host.FileManager();
  std::string path = dir.File("f");
  WriteText(path, "old contents");
  int fd = nsio::Create(m, 0, path.c_str(), 0600);
  ASSERT_GT(fd, 0);
  EXPECT_EQ("", ReadText(path)) << "create empties an existing file";
  EXPECT_EQ(6, nsio::Write(m, fd, "abcdef", 6));
  // The last argument is the origin: 0 start, 1 current position, 2 end. After six bytes, 2 from
  // the start gives 2, 2 more gives 4, and one back from the end gives 6 - 1 = 5.
  EXPECT_EQ(2, nsio::Seek(m, fd, 2, 0));
  EXPECT_EQ(4, nsio::Seek(m, fd, 2, 1));
  EXPECT_EQ(5, nsio::Seek(m, fd, -1, 2));
  EXPECT_EQ(0, nsio::Truncate(m, fd, 3));
  EXPECT_EQ(0, nsio::Close(m, fd));
  EXPECT_EQ("abc", ReadText(path));

  fd = nsio::Open(m, 0, path.c_str(), NSIO_OPEN_READ, 0);
  char buffer[8] = {};
  EXPECT_EQ(3, nsio::Read(m, fd, buffer, sizeof buffer)) << "a short read is a count";
  EXPECT_EQ(0, nsio::Read(m, fd, buffer, sizeof buffer)) << "end of file";
  nsio::Close(m, fd);
}

TEST(HostFileManager, StatusOfPathsAndLinks) {
  TempDir dir;
  quibhost::Host host;
  NSIO_MNG* m = host.FileManager();
  WriteText(dir.File("file"), "x");
  ASSERT_EQ(0, symlink(dir.File("file").c_str(), dir.File("link").c_str()));
  struct stat st;
  ASSERT_EQ(0, nsio::Stat(m, 0, dir.path().c_str(), &st));
  // The mask 0xF000 keeps the file type bits of the mode: 0x4000 is a folder, 0x8000 a regular
  // file and 0xA000 a symbolic link.
  EXPECT_EQ(0x4000u, st.st_mode & 0xF000);
  ASSERT_EQ(0, nsio::Stat(m, 0, dir.File("link").c_str(), &st));
  EXPECT_EQ(0x8000u, st.st_mode & 0xF000) << "status follows the link";
  ASSERT_EQ(0, nsio::LStat(m, 1, dir.File("link").c_str(), &st));
  EXPECT_EQ(0xA000u, st.st_mode & 0xF000) << "link status does not";
}

TEST(HostFileManager, FailuresAnswerMinusOne) {
  TempDir dir;
  quibhost::Host host;
  NSIO_MNG* m = host.FileManager();
  // The descriptor from Create is write-only, which the row that reads from it relies on.
  int fd = nsio::Create(m, 0, dir.File("f").c_str(), 0600);
  ASSERT_GT(fd, 0);
  char buffer[4];
  struct stat st;
  // A well-formed lock, so that the refusals below come from the command or the descriptor and not
  // from the lock itself.
  NSIO_LOCK lock = {NSIO_LOCK_WRITE, 0, 0, 0};
  // The calls run in row order while the table is filled, all before the loop checks them. They
  // share `fd`, so a refused call must leave it usable for the next row.
  const struct {
    const char* what;
    long rc;
  } cases[] = {
      {"open in a missing folder",
       nsio::Open(m, 0, dir.File("no/f").c_str(), NSIO_OPEN_WRITE | NSIO_OPEN_CREATE, 0600)},
      {"create in a missing folder", nsio::Create(m, 0, dir.File("no/f").c_str(), 0600)},
      {"read of a bad descriptor", nsio::Read(m, 9999, buffer, 4)},
      {"read of a write-only file", nsio::Read(m, fd, buffer, 4)},
      {"write of a bad descriptor", nsio::Write(m, 9999, "x", 1)},
      {"status of a missing path", nsio::Stat(m, 0, dir.File("none").c_str(), &st)},
      {"link status of a missing path", nsio::LStat(m, 0, dir.File("none").c_str(), &st)},
      {"seek with a bad origin", nsio::Seek(m, fd, 0, 3)},
      {"seek before the start", nsio::Seek(m, fd, -5, 0)},
      {"control with an unknown command", nsio::Fcntl(m, fd, 7, &lock)},
      {"lock of a bad descriptor", nsio::Fcntl(m, 9999, NSIO_FCNTL_SETLK, &lock)},
      {"truncate to a negative length", nsio::Truncate(m, fd, -1)},
      {"close of a bad descriptor", nsio::Close(m, 9999)},
  };
  for (const auto& c : cases) EXPECT_EQ(-1, c.rc) << c.what;
  nsio::Close(m, fd);
}

TEST(HostFileManager, HandleIsNeverZero) {
  TempDir dir;
  WriteText(dir.File("f"), "x");
  quibhost::Host host;
  NSIO_MNG* m = host.FileManager();
  int saved_stdin = dup(0);  // -1 when standard input is closed already
  // POSIX hands out the lowest free number, so without care in the host the open below would
  // return 0, which callers could take for no handle.
  close(0);                  // the next descriptor the system hands out is 0
  int fd = nsio::Open(m, 0, dir.File("f").c_str(), NSIO_OPEN_READ, 0);
  if (fd > 0) nsio::Close(m, fd);
  int fd2 = nsio::Create(m, 0, dir.File("g").c_str(), 0600);
  if (saved_stdin >= 0) {
    // dup2 replaces whatever sits at 0 by then, so standard input is back before the results are
    // reported.
    dup2(saved_stdin, 0);
    close(saved_stdin);
  }
  EXPECT_GT(fd, 0) << "open";
  EXPECT_GT(fd2, 0) << "create";
  // A handle of 0 must not be closed here: after the dup2 that number is standard input again.
  if (fd2 > 0) nsio::Close(m, fd2);
}

// In a child process: opens the file anew (its own open file description)
// and tries a write lock of the whole file. Exit code 0 when the lock was
// granted, 1 when it was refused, 2 when the open failed.
int TryLockInChild(NSIO_MNG* m, const std::string& path) {
  pid_t pid = fork();
  if (pid == 0) {
    // A descriptor inherited over the fork shares the parent's open file description and with it
    // the parent's lock, so using `holder` here would prove nothing.
    int fd = nsio::Open(m, 0, path.c_str(), NSIO_OPEN_READWRITE, 0);
    if (fd < 0) _exit(2);
    NSIO_LOCK lock = {NSIO_LOCK_WRITE, 0, 0, 0};
    // _exit skips the destructors and exit handlers inherited from the parent, such as the one of
    // the temporary folder. The end of the child also closes its descriptor, so a lock it was
    // granted does not outlive the probe.
    _exit(nsio::Fcntl(m, fd, NSIO_FCNTL_SETLK, &lock) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // -1 stands for a child that did not exit normally, which matches none of the expected codes.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HostFileManager, LockBelongsToTheOpenFile) {
  TempDir dir;
  std::string path = dir.File("dic");
  WriteText(path, "dictionary");
  quibhost::Host host;
  NSIO_MNG* m = host.FileManager();
  int holder = nsio::Open(m, 0, path.c_str(), NSIO_OPEN_READWRITE, 0);
  ASSERT_GT(holder, 0);
  EXPECT_EQ(0, TryLockInChild(m, path)) << "nobody holds it yet";

  NSIO_LOCK lock = {NSIO_LOCK_WRITE, 0, 0, 0};  // whole file
  ASSERT_EQ(0, nsio::Fcntl(m, holder, NSIO_FCNTL_SETLK, &lock));
  EXPECT_EQ(1, TryLockInChild(m, path)) << "a second writer in another process is refused";

  // These steps tell a lock of the open file from a classic POSIX record lock. The latter belongs
  // to the process: the second open would be granted it, and closing `second` would drop the lock
  // of `holder`.
  int second = nsio::Open(m, 0, path.c_str(), NSIO_OPEN_READWRITE, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(-1, nsio::Fcntl(m, second, NSIO_FCNTL_SETLK, &lock))
      << "another open of the same file in the holding process is refused too";
  EXPECT_EQ(0, nsio::Close(m, second));
  EXPECT_EQ(1, TryLockInChild(m, path))
      << "closing an unrelated descriptor of the file keeps the lock";

  NSIO_LOCK unlock = {NSIO_LOCK_UNLOCK, 0, 0, 0};
  ASSERT_EQ(0, nsio::Fcntl(m, holder, NSIO_FCNTL_SETLK, &unlock));
  EXPECT_EQ(0, TryLockInChild(m, path)) << "free again after the unlock";

  // The probe asks for a write lock, which conflicts with a shared one as well.
  NSIO_LOCK shared = {NSIO_LOCK_READ, 0, 0, 0};
  ASSERT_EQ(0, nsio::Fcntl(m, holder, NSIO_FCNTL_SETLK, &shared));
  EXPECT_EQ(1, TryLockInChild(m, path)) << "a shared lock refuses a writer";
  EXPECT_EQ(0, nsio::Close(m, holder));
  EXPECT_EQ(0, TryLockInChild(m, path)) << "the holder's close releases it";
}

// A lock refused for another holder is kept as EAGAIN with its file, so that
// a failed open can be named "in use", never "damaged"; once a lock of the
// file is taken after all, the refusal no longer stands.
TEST(HostFileManager, ARefusedLockIsNotedUntilTheFileIsLocked) {
  TempDir dir;
  std::string path = dir.File("dic");
  WriteText(path, "dictionary");
  quibhost::Host host;
  NSIO_MNG* m = host.FileManager();
  int holder = nsio::Open(m, 0, path.c_str(), NSIO_OPEN_READWRITE, 0);
  // Opened for reading alone, which is enough for the shared lock it asks for below.
  int second = nsio::Open(m, 0, path.c_str(), NSIO_OPEN_READ, 0);
  ASSERT_GT(holder, 0);
  ASSERT_GT(second, 0);
  NSIO_LOCK exclusive = {NSIO_LOCK_WRITE, 0, 0, 0};
  NSIO_LOCK shared = {NSIO_LOCK_READ, 0, 0, 0};
  NSIO_LOCK unlock = {NSIO_LOCK_UNLOCK, 0, 0, 0};
  ASSERT_EQ(0, nsio::Fcntl(m, holder, NSIO_FCNTL_SETLK, &exclusive));
  // Taken first so that the test depends on the growth of the number and not on its start.
  const long before = host.LastFileFailure().number;
  EXPECT_EQ(-1, nsio::Fcntl(m, second, NSIO_FCNTL_SETLK, &shared));
  quibhost::FileFailure failure = host.LastFileFailure();
  EXPECT_EQ(before + 1, failure.number);
  EXPECT_EQ(EAGAIN, failure.error);
  EXPECT_EQ(path, failure.path);
  EXPECT_FALSE(failure.write);
  ASSERT_EQ(0, nsio::Fcntl(m, holder, NSIO_FCNTL_SETLK, &unlock));
  ASSERT_EQ(0, nsio::Fcntl(m, second, NSIO_FCNTL_SETLK, &shared));
  // `failure` is a copy, so it has to be fetched again to show the cleared error. The number
  // stays, which lets a caller still see that no further refusal came.
  failure = host.LastFileFailure();
  EXPECT_EQ(before + 1, failure.number) << "no new failure";
  EXPECT_EQ(0, failure.error) << "the refusal was waited out";
  nsio::Close(m, second);
  nsio::Close(m, holder);
}

TEST(HostFileManager, FaultInjectionFailsTheChosenWriteAndLater) {
  // The same faults whether a write goes at the position or at a place of
  // its own: the dictionary's stores write at places, and a crash test that
  // never failed those would test nothing.
  for (bool positioned : {false, true}) {
    SCOPED_TRACE(positioned ? "positioned writes" : "writes at the position");
    TempDir dir;
    quibhost::Host host;
    NSIO_MNG* m = host.FileManager();
    int fd = nsio::Create(m, 0, dir.File("f").c_str(), 0600);
    ASSERT_GT(fd, 0);
    // The offset of the next positioned write. It moves on after a success only, so "d" lands
    // directly behind "a" and both modes give the same file.
    long end = 0;
    auto write = [&](const char* c) {
      long n = positioned ? nsio::PWrite(m, fd, c, 1, end) : nsio::Write(m, fd, c, 1);
      if (n == 1) ++end;
      return n;
    };
    // The counter belongs to the host, so the count is taken relative to this point. Writes a, b
    // and c make it 3 higher, though one of them reached the file.
    long start = host.WriteCount();
    // The argument counts from this call on: with 2, "a" passes and everything from "b" on fails
    // until the setting changes. 0 switches the faults off.
    host.FailWritesFrom(2);
    EXPECT_EQ(1, write("a")) << "the first write from now passes";
    // Cleared so that ENOSPC can only come from the write that follows.
    errno = 0;
    EXPECT_EQ(-1, write("b")) << "the second fails";
    EXPECT_EQ(ENOSPC, errno);
    EXPECT_EQ(-1, write("c")) << "and so do later ones";
    EXPECT_EQ(start + 3, host.WriteCount()) << "failed writes count too";
    host.FailWritesFrom(0);
    EXPECT_EQ(1, write("d")) << "switched off";
    host.FailWritesFrom(1);
    EXPECT_EQ(-1, write("e")) << "1 = the very next write";
    if (positioned) EXPECT_EQ(0, nsio::Seek(m, fd, 0, SEEK_CUR)) << "the position stays";
    nsio::Close(m, fd);
    EXPECT_EQ("ad", ReadText(dir.File("f"))) << "failed writes wrote nothing";
  }
}

// A refused call is kept with its cause and its file, so that a message
// can name them; a refused open is no refused write.
TEST(HostFileManager, RefusedCallsAreKeptWithTheirFileAndCause) {
  TempDir dir;
  quibhost::Host host;
  NSIO_MNG* m = host.FileManager();
  EXPECT_EQ(0, host.LastFileFailure().number) << "none yet";
  const std::string missing = dir.File("none/f");
  EXPECT_EQ(-1, nsio::Open(m, 0, missing.c_str(), NSIO_OPEN_READ, 0));
  quibhost::FileFailure failure = host.LastFileFailure();
  EXPECT_EQ(1, failure.number);
  EXPECT_EQ(ENOENT, failure.error);
  EXPECT_EQ(missing, failure.path);
  EXPECT_FALSE(failure.write);
  // The failed open raised the number of the last file failure to 1 but left the record of writes
  // empty. Both records draw on one numbering, so the failed write below is number 2 in each of
  // them.
  EXPECT_EQ(0, host.LastWriteFailure().number);

  const std::string path = dir.File("f");
  int fd = nsio::Create(m, 0, path.c_str(), 0600);
  ASSERT_GT(fd, 0);
  host.FailWritesFrom(1);
  EXPECT_EQ(-1, nsio::Write(m, fd, "a", 1));
  host.FailWritesFrom(0);
  // The file is closed before the record is read: the path must be kept with the failure and not
  // looked up from the descriptor later.
  nsio::Close(m, fd);
  failure = host.LastWriteFailure();
  EXPECT_EQ(2, failure.number);
  EXPECT_EQ(ENOSPC, failure.error);
  EXPECT_EQ(path, failure.path) << "the descriptor's file";
  EXPECT_TRUE(failure.write);
  EXPECT_EQ(2, host.LastFileFailure().number);

  const struct {
    int error;
    const char* text;
    // Whether the cause counts as a file fault. A missing file has a text of its own but is no
    // fault.
    bool fault;
  } causes[] = {
      {EACCES, "permission denied", true},
      {ENOSPC, "no space left on the device", true},
      {EROFS, "the file system is read-only", true},
      {ENOENT, "no such file or directory", false},
  };
  for (const auto& c : causes) {
    EXPECT_EQ(c.text, quibhost::FileErrorText(c.error));
    EXPECT_EQ(c.fault, quibhost::IsFileFault(c.error)) << c.text;
  }
}

}  // namespace
