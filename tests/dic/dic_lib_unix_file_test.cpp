// Files of the engine's OS layer: the open-file list, locks between
// processes, reads and writes, file information and the folders a
// dictionary path may name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "dic/dic_lib_unix.h"
#include "support/host_fixture.h"

namespace {

using quibtest::DicFolders;

std::vector<unsigned char> Bytes(size_t n) {
  std::vector<unsigned char> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(i);
  return bytes;
}

class DicFileTest : public ::testing::Test {
 protected:
  void SetUp() override { quibtest::WriteBytes(dic_.User("a.dic"), Bytes(32)); }

  int Open(const std::string& path, DWORD access, HANDLE* handle) {
    return dOpenFile(path.c_str(), access, 0, handle, "", dic_.mng(), 0);
  }
  int Create(const std::string& path, HANDLE* handle) {
    return dCreateFile(path.c_str(), handle, "", dic_.mng(), 0, 0);
  }
  int Close(HANDLE handle) { return dCloseFile(handle, dic_.mng()); }

  DicFolders dic_;
};

// Runs `hold` in a child process, which then keeps what it opened until the
// test calls Release() (or goes away). The child exits with 0 only when
// `hold` succeeded.
class OtherProcess {
 public:
  explicit OtherProcess(const std::function<bool()>& hold) {
    if (pipe(ready_) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Only the test keeps the write end, so the child sees the end of the
      // pipe when the test is gone, whatever happened to it.
      close(ready_[0]);
      close(release_[1]);
      bool ok = hold();
      char c = ok ? 'y' : 'n';
      (void)!write(ready_[1], &c, 1);
      (void)!read(release_[0], &c, 1);
      _exit(ok ? 0 : 1);
    }
    close(ready_[1]);
    close(release_[0]);
    ready_[1] = release_[0] = -1;
    char c = 0;
    held_ = pid_ > 0 && read(ready_[0], &c, 1) == 1 && c == 'y';
  }
  ~OtherProcess() { Release(); }

  bool held() const { return held_; }
  // Lets the child close everything and exit; true when it exited cleanly.
  bool Release() {
    if (pid_ <= 0) return false;
    close(release_[1]);
    close(ready_[0]);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool held_ = false;
};

// What another process does to hold `path` as its writer.
std::function<bool()> Writer(const std::string& path, NSIO_MNG* mng) {
  return [path, mng] {
    HANDLE w = nullptr;
    return dOpenFile(path.c_str(), DIC_ACCESS_READWRITE, 0, &w, "", mng, 0) == 1;
  };
}

TEST_F(DicFileTest, ReadersShareAPathAndAWriterIsAlone) {
  std::string path = dic_.User("a.dic");
  HANDLE r1 = nullptr;
  HANDLE r2 = nullptr;
  HANDLE w = nullptr;
  ASSERT_EQ(1, Open(path, DIC_ACCESS_READ, &r1));
  ASSERT_EQ(1, Open(path, DIC_ACCESS_READ, &r2)) << "a second reader joins";
  EXPECT_EQ(0, Open(path, DIC_ACCESS_READWRITE, &w)) << "no writer while readers hold it";
  EXPECT_EQ(0, Open(path, DIC_ACCESS_WRITE, &w));
  EXPECT_EQ(0, Create(path, &w)) << "no create of a path that is open";
  EXPECT_EQ(32u, quibtest::ReadBytes(path).size()) << "the refused create emptied nothing";
  EXPECT_EQ(1, Close(r1));
  EXPECT_EQ(0, Open(path, DIC_ACCESS_READWRITE, &w)) << "one reader is still there";
  EXPECT_EQ(1, Close(r2));
  ASSERT_EQ(1, Open(path, DIC_ACCESS_READWRITE, &w)) << "the last reader has gone";
  HANDLE r3 = nullptr;
  EXPECT_EQ(0, Open(path, DIC_ACCESS_READ, &r3)) << "no reader while the writer holds it";
  EXPECT_EQ(INVALID_HANDLE_VALUE, r3);
  EXPECT_EQ(1, Close(w));
  EXPECT_EQ(1, Close(nullptr)) << "a null handle closes at once";
}

TEST_F(DicFileTest, ClosingAnUnlistedHandleStillClosesIt) {
  int fd = nsio::Open(dic_.mng(), 0, dic_.User("a.dic").c_str(), NSIO_OPEN_READ, 0);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(0, Close(reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd))));
  EXPECT_EQ(-1, fcntl(fd, F_GETFD)) << "the descriptor was closed through the host";
}

TEST_F(DicFileTest, AnotherSpellingOfThePathIsAnotherEntryButTheLockStillGuards) {
  HANDLE r = nullptr;
  HANDLE w = nullptr;
  ASSERT_EQ(1, Open(dic_.users() + "//a.dic", DIC_ACCESS_READ, &r));
  EXPECT_EQ(0, Open(dic_.User("a.dic"), DIC_ACCESS_READWRITE, &w))
      << "the reader's lock refuses the writer even under another spelling";
  EXPECT_EQ(1, Close(r));
  ASSERT_EQ(1, Open(dic_.User("a.dic"), DIC_ACCESS_READWRITE, &w));
  EXPECT_EQ(1, Close(w));
}

TEST_F(DicFileTest, PermissionBitsRefuseBeforeTheListIsTouched) {
  std::string path = dic_.User("a.dic");
  chmod(path.c_str(), 0400);
  HANDLE h = nullptr;
  errno = 0;
  EXPECT_EQ(0, Open(path, DIC_ACCESS_READWRITE, &h));
  EXPECT_EQ(EACCES, errno);
  errno = 0;
  EXPECT_EQ(0, Open(path, DIC_ACCESS_WRITE, &h));
  EXPECT_EQ(EACCES, errno);
  ASSERT_EQ(1, Open(path, DIC_ACCESS_READ, &h)) << "reading is allowed";
  EXPECT_EQ(1, Close(h));
}

TEST_F(DicFileTest, CreateNeedsAWritableFolder) {
  HANDLE h = nullptr;
  errno = 0;
  EXPECT_EQ(0, Create(dic_.User("missing/new.dic"), &h));
  EXPECT_EQ(EACCES, errno);

  std::string locked = dic_.User("locked");
  mkdir(locked.c_str(), 0500);
  errno = 0;
  EXPECT_EQ(0, Create(locked + "/new.dic", &h));
  EXPECT_EQ(EACCES, errno);

  // A bare file name is made in the current folder, which must itself be an
  // allowed folder.
  char cwd[4096];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
  ASSERT_EQ(0, chdir(dic_.users().c_str()));
  int created = Create("bare.dic", &h);
  if (created) Close(h);
  ASSERT_EQ(0, chdir(cwd));
  EXPECT_EQ(1, created);
  EXPECT_EQ(0, access(dic_.User("bare.dic").c_str(), F_OK));
}

TEST_F(DicFileTest, CreateEmptiesAnExistingFileItHolds) {
  HANDLE h = nullptr;
  ASSERT_EQ(1, Create(dic_.User("a.dic"), &h));
  EXPECT_EQ(1, dWriteFile(h, "abc", 3, dic_.mng()));
  EXPECT_EQ(1, Close(h));
  EXPECT_EQ(3u, quibtest::ReadBytes(dic_.User("a.dic")).size());
  struct stat st;
  ASSERT_EQ(1, Create(dic_.User("fresh.dic"), &h));
  EXPECT_EQ(1, Close(h));
  ASSERT_EQ(0, stat(dic_.User("fresh.dic").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
}

TEST_F(DicFileTest, ReadsAndWritesAreWholeOrFail) {
  HANDLE h = nullptr;
  ASSERT_EQ(1, Open(dic_.User("a.dic"), DIC_ACCESS_READWRITE, &h));
  BYTE buffer[64] = {};
  EXPECT_EQ(0, dReadFile(h, buffer, 64, dic_.mng())) << "a short read is a failure";
  DWORD pos = 0;
  ASSERT_EQ(1, dSetFilePointer(h, 30, DIC_SEEK_BEGIN, &pos, dic_.mng()));
  EXPECT_EQ(30u, pos);
  EXPECT_EQ(0, dReadFile(h, buffer, 3, dic_.mng())) << "two bytes left, three asked";
  ASSERT_EQ(1, dSetFilePointer(h, 30, DIC_SEEK_BEGIN, nullptr, dic_.mng()));
  EXPECT_EQ(1, dReadFile(h, buffer, 2, dic_.mng()));
  EXPECT_EQ(30, buffer[0]);
  ASSERT_EQ(1, dSetFilePointer(h, 0, DIC_SEEK_END, &pos, dic_.mng()));
  EXPECT_EQ(32u, pos);
  EXPECT_EQ(0, dSetFilePointer(h, -100, DIC_SEEK_BEGIN, &pos, dic_.mng()));
  EXPECT_EQ(32u, pos) << "a failed seek stores nothing";
  EXPECT_EQ(1, dSetEndOfFile(h, 8, dic_.mng()));
  EXPECT_EQ(1, Close(h));
  EXPECT_EQ(8u, quibtest::ReadBytes(dic_.User("a.dic")).size());

  ASSERT_EQ(1, Open(dic_.User("a.dic"), DIC_ACCESS_READ, &h));
  EXPECT_EQ(0, dSetEndOfFile(h, 4, dic_.mng())) << "the host's refusal is reported";
  EXPECT_EQ(0, dWriteFile(h, "x", 1, dic_.mng()));
  EXPECT_EQ(1, Close(h));
}

TEST_F(DicFileTest, FailedWritesOfTheHostAreReported) {
  HANDLE h = nullptr;
  ASSERT_EQ(1, Open(dic_.User("a.dic"), DIC_ACCESS_READWRITE, &h));
  dic_.fixture().host().FailWritesFrom(1);
  EXPECT_EQ(0, dWriteFile(h, "abc", 3, dic_.mng()));
  dic_.fixture().host().FailWritesFrom(0);
  EXPECT_EQ(1, dWriteFile(h, "abc", 3, dic_.mng()));
  EXPECT_EQ(1, Close(h));
}

TEST_F(DicFileTest, LockKeepsThePositionAndReportsTheHostsAnswer) {
  HANDLE h = nullptr;
  ASSERT_EQ(1, Open(dic_.User("a.dic"), DIC_ACCESS_READWRITE, &h));
  ASSERT_EQ(1, dSetFilePointer(h, 5, DIC_SEEK_BEGIN, nullptr, dic_.mng()));
  EXPECT_EQ(1, dLockFile(h, 20, 4, dic_.mng()));
  EXPECT_EQ(1, dUnlockFile(h, 20, 4, dic_.mng()));
  DWORD pos = 0;
  ASSERT_EQ(1, dSetFilePointer(h, 0, DIC_SEEK_CURRENT, &pos, dic_.mng()));
  EXPECT_EQ(5u, pos);
  EXPECT_EQ(1, Close(h));

  // An exclusive lock cannot be taken on a handle opened for reading.
  ASSERT_EQ(1, Open(dic_.User("a.dic"), DIC_ACCESS_READ, &h));
  ASSERT_EQ(1, dSetFilePointer(h, 7, DIC_SEEK_BEGIN, nullptr, dic_.mng()));
  EXPECT_EQ(0, dLockFile(h, 0, 0, dic_.mng()));
  ASSERT_EQ(1, dSetFilePointer(h, 0, DIC_SEEK_CURRENT, &pos, dic_.mng()));
  EXPECT_EQ(7u, pos);
  EXPECT_EQ(1, Close(h));
}

TEST_F(DicFileTest, FileInformationOfRegularFiles) {
  const struct {
    const char* what;
    mode_t mode;
    DWORD attributes;
  } cases[] = {
      {"writable", 0600, FILEINFO_ATTR_NORMAL},
      {"read only", 0400, FILEINFO_ATTR_NORMAL | FILEINFO_ATTR_READONLY},
      {"no owner bits", 0044, FILEINFO_ATTR_READONLY},
  };
  std::string path = dic_.User("a.dic");
  struct stat st;
  for (const auto& c : cases) {
    chmod(path.c_str(), c.mode);
    ASSERT_EQ(0, stat(path.c_str(), &st));
    tagFILEINFO info = {77, 0, 9, 9, 9, 9, 66};
    HANDLE search = INVALID_HANDLE_VALUE;
    ASSERT_EQ(1, dFindFirstFile(path.c_str(), &info, &search, "", dic_.mng(), 0)) << c.what;
    EXPECT_EQ(c.attributes, info.dwAttributes) << c.what;
    EXPECT_EQ(0u, info.dwTimeHigh) << c.what;
    EXPECT_EQ(static_cast<DWORD>(st.st_mtime), info.dwTimeLow) << c.what;
    EXPECT_EQ(0u, info.dwSizeHigh) << c.what;
    EXPECT_EQ(32u, info.dwSizeLow) << c.what;
    EXPECT_EQ(77u, info.dwRecorded) << c.what << ": word 0 is the caller's";
    EXPECT_EQ(66u, info.dwReserved) << c.what << ": word 6 is the caller's";
    EXPECT_EQ(INVALID_HANDLE_VALUE, search) << c.what;
    EXPECT_EQ(1, dFindClose(search));
  }
  tagFILEINFO info = {};
  HANDLE search = nullptr;
  errno = 0;
  EXPECT_EQ(0, dFindFirstFile(dic_.User("missing.dic").c_str(), &info, &search, "", dic_.mng(), 0));
  EXPECT_EQ(EACCES, errno);
  EXPECT_EQ(0, dFindFirstFile(dic_.users().c_str(), &info, &search, "", dic_.mng(), 0))
      << "only regular files";

  DWORD high = 1;
  DWORD low = 0;
  EXPECT_EQ(1, dGetDiskFreeSpace(dic_.users().c_str(), &high, &low));
  EXPECT_EQ(0u, high);
  EXPECT_EQ(0x7FFFFFFFu, low);
}

TEST_F(DicFileTest, PathsOutsideTheDictionaryFoldersAreRefused) {
  quibtest::WriteBytes(dic_.Outside("x.dic"), Bytes(32));
  quibtest::WriteBytes(dic_.System("sys.dic"), Bytes(32));
  quibtest::WriteBytes(dic_.System("other.dic"), Bytes(32));
  ASSERT_EQ(0, symlink(dic_.Outside("x.dic").c_str(), dic_.User("out-link.dic").c_str()));
  ASSERT_EQ(0, symlink(dic_.Outside("").c_str(), dic_.User("out-folder").c_str()));
  // A link named like a system dictionary that points elsewhere.
  ASSERT_EQ(0, symlink(dic_.System("other.dic").c_str(), dic_.User("sys.dic").c_str()));
  // The name check alone cannot see where a link as the last component
  // points; the file check and the open can.
  const struct {
    const char* what;
    std::string path;
    bool nameAdmitted;
  } refused[] = {
      {"a folder no configuration names", dic_.Outside("x.dic"), false},
      {"a '..' component, even one that comes back inside", dic_.users() + "/../users/a.dic",
       false},
      {"a '..' component leading out", dic_.users() + "/../outside/x.dic", false},
      {"a link pointing outside", dic_.User("out-link.dic"), true},
      {"a folder link pointing outside", dic_.User("out-folder/x.dic"), false},
      {"a link not pointing at the system dictionary of its name", dic_.User("sys.dic"), true},
      {"the folder itself", dic_.users(), false},
      {"a prefix without a '/' boundary", dic_.users() + "-not/a.dic", false},
      {"an empty path", "", false},
  };
  for (const auto& c : refused) {
    HANDLE h = nullptr;
    errno = 0;
    EXPECT_EQ(0, Open(c.path, DIC_ACCESS_READ, &h)) << c.what;
    EXPECT_EQ(EACCES, errno) << c.what;
    EXPECT_EQ(c.nameAdmitted ? 1 : 0, dUserPathCheck(c.path.c_str(), "")) << c.what;
    tagFILEINFO info = {};
    EXPECT_EQ(0, dFindFirstFile(c.path.c_str(), &info, &h, "", dic_.mng(), 0)) << c.what;
    EXPECT_EQ(0u, dLinkPathCheck(c.path.c_str(), "", nullptr, dic_.mng(), 0)) << c.what;
  }
  EXPECT_EQ(32u, quibtest::ReadBytes(dic_.Outside("x.dic")).size());
  HANDLE h = nullptr;
  EXPECT_EQ(0, Create(dic_.Outside("new.dic"), &h));
  EXPECT_NE(0, access(dic_.Outside("new.dic").c_str(), F_OK)) << "nothing made outside";
  EXPECT_EQ(0, Create(dic_.User("out-link.dic"), &h)) << "a create never writes through a link";
  EXPECT_EQ(32u, quibtest::ReadBytes(dic_.Outside("x.dic")).size());
  EXPECT_EQ(0, dUserPathCheck(nullptr, ""));
  EXPECT_EQ(0, dUserPathCheck(dic_.User("a.dic").c_str(), nullptr));

  // The caller's own folder narrows the allowed folders further.
  EXPECT_EQ(1, dUserPathCheck(dic_.User("a.dic").c_str(), dic_.users().c_str()));
  EXPECT_EQ(0, dUserPathCheck(dic_.System("sys.dic").c_str(), dic_.users().c_str()));
}

// The allowed folders are canonicalised once and kept; a configured folder
// that is a link re-pointed between checks must be judged by where it
// points now, never by where it pointed at the last check.
TEST_F(DicFileTest, AFolderLinkRePointedBetweenChecksIsFollowedAnew) {
  const std::string users = dic_.users();
  const std::string first = users + "-first", second = users + "-second";
  ASSERT_EQ(0, rename(users.c_str(), first.c_str()));
  ASSERT_EQ(0, mkdir(second.c_str(), 0700));
  ASSERT_EQ(0, symlink(first.c_str(), users.c_str()));
  quibtest::WriteBytes(first + "/a.dic", Bytes(32));
  quibtest::WriteBytes(second + "/b.dic", Bytes(32));
  EXPECT_EQ(1, dUserPathCheck((first + "/a.dic").c_str(), ""));
  EXPECT_EQ(0, dUserPathCheck((second + "/b.dic").c_str(), ""));

  ASSERT_EQ(0, unlink(users.c_str()));
  ASSERT_EQ(0, symlink(second.c_str(), users.c_str()));
  EXPECT_EQ(0, dUserPathCheck((first + "/a.dic").c_str(), "")) << "the folder it left";
  EXPECT_EQ(1, dUserPathCheck((second + "/b.dic").c_str(), ""));
  EXPECT_EQ(1, dUserPathCheck((users + "/b.dic").c_str(), users.c_str()));

  // A folder that goes away stops admitting; one that comes back does again.
  ASSERT_EQ(0, unlink(users.c_str()));
  EXPECT_EQ(0, dUserPathCheck((second + "/b.dic").c_str(), ""));
  ASSERT_EQ(0, symlink(second.c_str(), users.c_str()));
  EXPECT_EQ(1, dUserPathCheck((second + "/b.dic").c_str(), ""));
}

// A folder named with and without its ending slash is one directory, and
// its kept canonical form serves both spellings: re-pointed, it is followed
// anew whichever spelling comes first.
TEST_F(DicFileTest, AFolderNamedWithOrWithoutItsSlashIsFollowedAnewUnderBoth) {
  const std::string users = dic_.users();
  const std::string first = users + "-first", second = users + "-second";
  ASSERT_EQ(0, rename(users.c_str(), first.c_str()));
  ASSERT_EQ(0, mkdir(second.c_str(), 0700));
  ASSERT_EQ(0, symlink(first.c_str(), users.c_str()));
  quibtest::WriteBytes(first + "/a.dic", Bytes(32));
  quibtest::WriteBytes(second + "/b.dic", Bytes(32));
  const std::string a = first + "/a.dic", b = second + "/b.dic";
  for (const std::string& folder : {users, users + "/", users + "//"}) {
    EXPECT_EQ(1, dUserPathCheck(a.c_str(), folder.c_str())) << folder;
    EXPECT_EQ(0, dUserPathCheck(b.c_str(), folder.c_str())) << folder;
  }
  ASSERT_EQ(0, unlink(users.c_str()));
  ASSERT_EQ(0, symlink(second.c_str(), users.c_str()));
  for (const std::string& folder : {users + "/", users}) {
    EXPECT_EQ(0, dUserPathCheck(a.c_str(), folder.c_str())) << folder << ": the folder it left";
    EXPECT_EQ(1, dUserPathCheck(b.c_str(), folder.c_str())) << folder;
  }
  ASSERT_EQ(0, unlink(users.c_str()));
  EXPECT_EQ(0, dUserPathCheck(b.c_str(), users.c_str())) << "gone";
  EXPECT_EQ(0, dUserPathCheck(b.c_str(), (users + "/").c_str())) << "gone";
}

// The folder a dictionary is named in is kept canonical between checks as
// the allowed folders are: a link among its components re-pointed outside,
// or replaced by a real folder, is judged by what it leads to now.
TEST_F(DicFileTest, ADictionarysFolderLinkRePointedBetweenChecksIsFollowedAnew) {
  const std::string inside = dic_.User("kept"), via = dic_.User("via");
  ASSERT_EQ(0, mkdir(inside.c_str(), 0700));
  ASSERT_EQ(0, symlink(inside.c_str(), via.c_str()));
  const std::string path = via + "/a.dic";
  quibtest::WriteBytes(inside + "/a.dic", Bytes(32));
  quibtest::WriteBytes(dic_.Outside("a.dic"), Bytes(32));
  EXPECT_EQ(1, dUserPathCheck(path.c_str(), ""));
  EXPECT_EQ(1, dUserPathCheck(path.c_str(), "")) << "kept";

  ASSERT_EQ(0, unlink(via.c_str()));
  ASSERT_EQ(0, symlink(dic_.Outside("").c_str(), via.c_str()));
  EXPECT_EQ(0, dUserPathCheck(path.c_str(), "")) << "the link now leads outside";

  ASSERT_EQ(0, unlink(via.c_str()));
  EXPECT_EQ(0, dUserPathCheck(path.c_str(), "")) << "the folder is gone";
  ASSERT_EQ(0, mkdir(via.c_str(), 0700));
  quibtest::WriteBytes(path, Bytes(32));
  EXPECT_EQ(1, dUserPathCheck(path.c_str(), "")) << "a real folder inside";
}

TEST_F(DicFileTest, ALinkToTheSystemDictionaryOfItsNameOpensThatFile) {
  quibtest::WriteBytes(dic_.System("main.dic"), Bytes(40));
  ASSERT_EQ(0, symlink(dic_.System("main.dic").c_str(), dic_.User("main.dic").c_str()));
  struct stat st;
  DWORD mode = dLinkPathCheck(dic_.User("main.dic").c_str(), "", &st, dic_.mng(), 0);
  EXPECT_TRUE(S_ISREG(mode));
  EXPECT_EQ(40, st.st_size) << "the status is the system dictionary's";
  HANDLE h = nullptr;
  ASSERT_EQ(1, Open(dic_.User("main.dic"), DIC_ACCESS_READ, &h));
  BYTE buffer[40];
  EXPECT_EQ(1, dReadFile(h, buffer, 40, dic_.mng()));
  EXPECT_EQ(1, Close(h));
}

TEST_F(DicFileTest, AWriterInAnotherProcessIsRefusedWhileTheFileIsHeld) {
  std::string path = dic_.User("a.dic");
  NSIO_MNG* mng = dic_.mng();
  // The other process opens the path twice for reading, closes the first
  // handle, and opens and closes a probe: its remaining handle must still
  // keep writers out.
  OtherProcess holder([&] {
    HANDLE first = nullptr;
    HANDLE second = nullptr;
    HANDLE probe = nullptr;
    if (!dOpenFile(path.c_str(), DIC_ACCESS_READ, 0, &first, "", mng, 0)) return false;
    if (!dOpenFile(path.c_str(), DIC_ACCESS_READ, 0, &second, "", mng, 0)) return false;
    if (!dCloseFile(first, mng)) return false;
    if (!dOpenFile(path.c_str(), DIC_ACCESS_READ, 0, &probe, "", mng, 0)) return false;
    return dCloseFile(probe, mng) == 1;
  });
  ASSERT_TRUE(holder.held());
  HANDLE w = nullptr;
  EXPECT_EQ(0, Open(path, DIC_ACCESS_READWRITE, &w));
  EXPECT_EQ(0, Create(path, &w));
  EXPECT_EQ(32u, quibtest::ReadBytes(path).size()) << "a refused create empties nothing";
  HANDLE r = nullptr;
  ASSERT_EQ(1, Open(path, DIC_ACCESS_READ, &r)) << "readers in two processes share";
  EXPECT_EQ(1, Close(r));
  EXPECT_TRUE(holder.Release());
  ASSERT_EQ(1, Open(path, DIC_ACCESS_READWRITE, &w)) << "free once the other process let go";
  EXPECT_EQ(1, Close(w));
}

TEST_F(DicFileTest, AReaderInAnotherProcessIsRefusedWhileAWriterHoldsTheFile) {
  std::string path = dic_.User("a.dic");
  NSIO_MNG* mng = dic_.mng();
  OtherProcess writer(Writer(path, mng));
  ASSERT_TRUE(writer.held());
  HANDLE r = nullptr;
  EXPECT_EQ(0, Open(path, DIC_ACCESS_READ, &r));
  EXPECT_TRUE(writer.Release());
}

TEST_F(DicFileTest, AnOpenWaitsForAnotherProcessThatLetsGoSoon) {
  std::string path = dic_.User("a.dic");
  NSIO_MNG* mng = dic_.mng();
  OtherProcess writer(Writer(path, mng));
  ASSERT_TRUE(writer.held());
  // The other process ends its work a moment after this open has begun.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(writer.Release());
  });
  HANDLE w = nullptr;
  EXPECT_EQ(1, Open(path, DIC_ACCESS_READWRITE, &w)) << "the open waited for the lock";
  release.join();
  EXPECT_EQ(1, Close(w));
}

// Between two commands a handle is parked: the file is free for every other
// opener, and the handle comes back only while nothing changed the file.
TEST_F(DicFileTest, AParkedHandleHoldsNothingAndComesBackWhileTheFileIsUnchanged) {
  const std::string path = dic_.User("a.dic");
  NSIO_MNG* mng = dic_.mng();
  HANDLE w = nullptr;
  ASSERT_EQ(1, Open(path, DIC_ACCESS_READWRITE, &w));
  struct stat snapshot = {};
  ASSERT_EQ(1, dParkFile(w, &snapshot, mng));
  HANDLE other = nullptr;
  ASSERT_EQ(1, Open(path, DIC_ACCESS_READWRITE, &other)) << "another writer of this process";
  EXPECT_EQ(1, Close(other));
  OtherProcess writer(Writer(path, mng));
  ASSERT_TRUE(writer.held()) << "a writer of another process";
  EXPECT_TRUE(writer.Release());
  ASSERT_EQ(1, dResumeFile(w, path.c_str(), DIC_ACCESS_READWRITE, &snapshot, mng, 0));
  unsigned char bytes[4] = {};
  ASSERT_EQ(1, dSetFilePointer(w, 4, DIC_SEEK_BEGIN, nullptr, mng));
  ASSERT_EQ(1, dReadFile(w, bytes, sizeof bytes, mng));
  EXPECT_EQ(4, bytes[0]);
  EXPECT_EQ(0, Open(path, DIC_ACCESS_READ, &other)) << "the resumed writer holds the file again";
  // Parked again with the status the resume took (nothing written since).
  ASSERT_EQ(1, dParkFile(w, &snapshot, mng));
  ASSERT_EQ(1, dResumeFile(w, path.c_str(), DIC_ACCESS_READWRITE, &snapshot, mng, 0));
  EXPECT_EQ(1, Close(w)) << "listed again";
}

// What happened to the file while its handle was parked sends the caller
// through a full open: the handle is closed and the resume answers 0.
TEST_F(DicFileTest, AParkedHandleOfAChangedFileIsClosedAtTheResume) {
  const std::string path = dic_.User("a.dic");
  NSIO_MNG* mng = dic_.mng();
  HANDLE held = nullptr;
  const struct {
    const char* what;
    std::function<void()> change;
    std::function<void()> undo;
  } cases[] = {
      {"rewritten by another program", [&] { quibtest::WriteBytes(path, Bytes(40)); }, [] {}},
      {"another file renamed over it",
       [&] {
         quibtest::WriteBytes(dic_.User("b.dic"), Bytes(32));
         ASSERT_EQ(0, rename(dic_.User("b.dic").c_str(), path.c_str()));
       },
       [] {}},
      {"made read-only", [&] { chmod(path.c_str(), 0400); }, [&] { chmod(path.c_str(), 0600); }},
      {"removed", [&] { unlink(path.c_str()); },
       [&] { quibtest::WriteBytes(path, Bytes(32)); }},
      {"held by a writer of this process",
       [&] { ASSERT_EQ(1, Open(path, DIC_ACCESS_READWRITE, &held)); },
       [&] { EXPECT_EQ(1, Close(held)); }},
  };
  for (bool reader : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(reader ? "a reader taken back without its lock" : "a writer");
      HANDLE w = nullptr;
      ASSERT_EQ(1, Open(path, reader ? DIC_ACCESS_READ : DIC_ACCESS_READWRITE, &w));
      struct stat snapshot = {};
      ASSERT_EQ(1, dParkFile(w, &snapshot, mng));
      c.change();
      EXPECT_EQ(0, reader ? dResumeFileUnlocked(w, path.c_str(), &snapshot, mng, 0)
                          : dResumeFile(w, path.c_str(), DIC_ACCESS_READWRITE, &snapshot, mng, 0));
      const int fd = static_cast<int>(reinterpret_cast<intptr_t>(w));
      EXPECT_EQ(-1, fcntl(fd, F_GETFD)) << "the parked handle was closed";
      c.undo();
    }
  }
}

// A reader taken back without its lock keeps its place in the list but
// leaves the file free for other processes until it takes the lock, which
// it gets once the file is as the resume found it; the park releases it.
TEST_F(DicFileTest, AReaderTakenBackWithoutItsLockTakesItLaterIfTheFileIsUnchanged) {
  const std::string path = dic_.User("a.dic");
  // The other processes are forked from this one, whose list they copy:
  // they name the file under another spelling, as a list of their own
  // would not know this one's.
  const std::string elsewhere = dic_.users() + "//a.dic";
  NSIO_MNG* mng = dic_.mng();
  HANDLE r = nullptr;
  ASSERT_EQ(1, Open(path, DIC_ACCESS_READ, &r));
  struct stat snapshot = {};
  ASSERT_EQ(1, dParkFile(r, &snapshot, mng));
  ASSERT_EQ(1, dResumeFileUnlocked(r, path.c_str(), &snapshot, mng, 0));
  HANDLE other = nullptr;
  EXPECT_EQ(0, Open(path, DIC_ACCESS_READWRITE, &other)) << "listed: this process's writer is refused";
  {
    OtherProcess writer(Writer(elsewhere, mng));
    EXPECT_TRUE(writer.held()) << "no lock yet: another process's writer gets the file";
    // It lets go a moment after the lock is asked for.
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_TRUE(writer.Release());
    });
    EXPECT_EQ(1, dTakeDeferredLock(r, snapshot, mng)) << "waited; the writer changed nothing";
    release.join();
  }
  EXPECT_EQ(1, dTakeDeferredLock(r, snapshot, mng)) << "held already";
  {
    OtherProcess writer(Writer(elsewhere, mng));
    EXPECT_FALSE(writer.held()) << "the reader's lock keeps writers out";
  }
  ASSERT_EQ(1, dParkFile(r, &snapshot, mng));
  {
    OtherProcess writer(Writer(elsewhere, mng));
    EXPECT_TRUE(writer.held()) << "the park released the lock";
  }

  // A change another process makes after the resume is found when the
  // lock is taken.
  ASSERT_EQ(1, dResumeFileUnlocked(r, path.c_str(), &snapshot, mng, 0));
  {
    OtherProcess writer([&] {
      HANDLE w = nullptr;
      if (!dOpenFile(elsewhere.c_str(), DIC_ACCESS_READWRITE, 0, &w, "", mng, 0)) return false;
      const std::vector<unsigned char> bytes = Bytes(40);
      const bool written = dWriteFile(w, bytes.data(), static_cast<DWORD>(bytes.size()), mng);
      return dCloseFile(w, mng) == 1 && written;
    });
    ASSERT_TRUE(writer.held());
  }
  EXPECT_EQ(0, dTakeDeferredLock(r, snapshot, mng));
  ASSERT_EQ(1, dParkFile(r, &snapshot, mng)) << "still listed";
  EXPECT_EQ(0, dResumeFileUnlocked(r, path.c_str(), &snapshot, mng, 0)) << "and closed here";

  // Another process that holds the file for longer than an open waits.
  ASSERT_EQ(1, Open(path, DIC_ACCESS_READ, &r));
  snapshot = {};
  ASSERT_EQ(1, dParkFile(r, &snapshot, mng));
  ASSERT_EQ(1, dResumeFileUnlocked(r, path.c_str(), &snapshot, mng, 0));
  OtherProcess writer(Writer(elsewhere, mng));
  ASSERT_TRUE(writer.held());
  errno = 0;
  EXPECT_EQ(-1, dTakeDeferredLock(r, snapshot, mng));
  EXPECT_EQ(EAGAIN, errno);
  EXPECT_EQ(1, Close(r));
  EXPECT_TRUE(writer.Release());
}

TEST_F(DicFileTest, AResumeWaitsForAnotherProcessAsAnOpenDoes) {
  const std::string path = dic_.User("a.dic");
  NSIO_MNG* mng = dic_.mng();
  HANDLE w = nullptr;
  ASSERT_EQ(1, Open(path, DIC_ACCESS_READ, &w));
  struct stat snapshot = {};
  ASSERT_EQ(1, dParkFile(w, &snapshot, mng));
  {
    OtherProcess writer(Writer(path, mng));
    ASSERT_TRUE(writer.held());
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_TRUE(writer.Release());
    });
    EXPECT_EQ(1, dResumeFile(w, path.c_str(), DIC_ACCESS_READ, &snapshot, mng, 0))
        << "the resume waited for the lock";
    release.join();
  }
  ASSERT_EQ(1, dParkFile(w, &snapshot, mng));
  OtherProcess writer(Writer(path, mng));
  ASSERT_TRUE(writer.held());
  EXPECT_EQ(-1, dResumeFile(w, path.c_str(), DIC_ACCESS_READ, &snapshot, mng, 0))
      << "held for longer than an open waits";
  const int fd = static_cast<int>(reinterpret_cast<intptr_t>(w));
  EXPECT_EQ(-1, fcntl(fd, F_GETFD));
  EXPECT_TRUE(writer.Release());
}

}  // namespace
