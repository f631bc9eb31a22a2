/*
 * Drives a dictionary file object, and at the end the handle-based access object it resembles,
 * against real files in temporary test folders, and checks return codes, the last error and the
 * bytes that come back. Each fixture test starts from two small files whose bytes mostly equal
 * their own offsets, so a value read back tells where the read took place. A forwarding file
 * manager can sit between the object and the host to count opens, seeks and positioned reads,
 * which shows whether a result came from disk or from memory. The last error is shared state, so
 * several tests plant a known code first and then look whether a call replaced it.
 */
#include "dic/quib_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "dic/dic_error.h"
#include "dic/quib_storage_access.h"
#include "dic/shared_reads.h"
#include "support/host_fixture.h"

namespace {

// The pointer borrows the string's buffer. When the argument is a temporary, it stays valid until
// the end of the full expression, which is long enough for the call it is passed to.
const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.c_str());
}

// A file of `size` bytes whose byte 19 (the low byte of the common header's
// version word) is `version`.
void WriteDic(const std::string& path, BYTE version, size_t size = 64) {
  // The size must be at least 20, because byte 19 is written whatever the size is.
  std::vector<unsigned char> bytes(size);
  // Each byte holds its offset modulo 256, so offset 40 reads as 40 and offset 300 as 44. Offset
  // 19 is the exception, as the version replaces it.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i);
  bytes[19] = version;
  quibtest::WriteBytes(path, bytes);
}

class QuibFileTest : public ::testing::Test {
 protected:
  // Runs before each test, so a test may overwrite or resize user.dic without disturbing the next.
  // 15 makes an ordinary file, and 0xA0 one that IsPlainDic reports as plain.
  void SetUp() override {
    WriteDic(dic_.User("user.dic"), 15);
    WriteDic(dic_.User("plain.dic"), 0xA0);
  }

  quibtest::DicFolders dic_;
};

TEST_F(QuibFileTest, OpenTwiceIsRefusedAndCloseOfAClosedFileSucceeds) {
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  EXPECT_EQ(1, file.Close()) << "nothing open";
  ASSERT_EQ(1, file.Open(U(dic_.User("user.dic")), DIC_ACCESS_READ));
  // Cleared so that the code checked after the refused open must have been set by that open.
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, file.Open());
  EXPECT_EQ(DICERR_ALREADY_OPEN, dGetLastError());
  EXPECT_TRUE(file.IsOpen()) << "the handle is kept";
  EXPECT_EQ(0, file.Create());
  EXPECT_EQ(DICERR_ALREADY_OPEN, dGetLastError());
  BYTE byte = 0;
  // Reading the version byte through the handle shows that the two refusals left it usable, not
  // merely marked as open.
  ASSERT_EQ(1, file.Seek(19));
  EXPECT_EQ(1, file.Read(&byte, 1));
  EXPECT_EQ(15, byte);
  EXPECT_EQ(1, file.Close());
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(QuibFileTest, ANewOpenModeClosesTheFileAndTheSameModeKeepsItOpen) {
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.Open(U(dic_.User("user.dic")), DIC_ACCESS_READ));
  EXPECT_EQ(1, file.SetOpenMode(DIC_ACCESS_READ));
  EXPECT_TRUE(file.IsOpen());
  // A handle opened for reading cannot serve the new mode, so the object drops it, and the caller
  // has to open again before any further access.
  EXPECT_EQ(1, file.SetOpenMode(DIC_ACCESS_READWRITE));
  EXPECT_FALSE(file.IsOpen());
  // Open without arguments uses the name and mode the object holds, here user.dic and the
  // read-write mode just set.
  ASSERT_EQ(1, file.Open());
  EXPECT_EQ(1, file.Seek(0));
  EXPECT_EQ(1, file.Write("Q", 1)) << "reopened for reading and writing";
}

// GetFileInfo hands out the record left by the previous call and then takes a new one from disk.
// The sizes run: nothing, 64, then 64 again after the file has grown to 128, then 128.
TEST_F(QuibFileTest, FileInformationComesBackOneCallLater) {
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  file.SetFileName(U(dic_.User("user.dic")));
  tagFILEINFO out = {};
  // A marker value: if it survives the call, the structure was not written to, although the call
  // returned 1 because the file exists.
  out.dwAttributes = 0xDEAD;
  ASSERT_EQ(1, file.GetFileInfo(&out));
  EXPECT_EQ(0xDEADu, out.dwAttributes) << "the first call has nothing recorded to give";
  ASSERT_EQ(1, file.GetFileInfo(&out));
  EXPECT_EQ(1u, out.dwRecorded);
  EXPECT_EQ(FILEINFO_ATTR_NORMAL, out.dwAttributes);
  EXPECT_EQ(64u, out.dwSizeLow);

  // The file grows on disk: the next call still gives what was recorded,
  // the one after that the new size.
  WriteDic(dic_.User("user.dic"), 15, 128);
  ASSERT_EQ(1, file.GetFileInfo(&out));
  EXPECT_EQ(64u, out.dwSizeLow);
  ASSERT_EQ(1, file.GetFileInfo(&out));
  EXPECT_EQ(128u, out.dwSizeLow);

  CQuibFile missing(dic_.mng(), 0, kDicVersionStandard);
  missing.SetFileName(U(dic_.User("missing.dic")));
  tagFILEINFO untouched = {};
  untouched.dwSizeLow = 5;
  EXPECT_EQ(0, missing.GetFileInfo(&untouched));
  EXPECT_EQ(DICERR_FILE_NOT_FOUND, dGetLastError());
  // The second call matters: had the failed first one left a record, this one would copy it over
  // the 5.
  EXPECT_EQ(0, missing.GetFileInfo(&untouched));
  EXPECT_EQ(5u, untouched.dwSizeLow) << "nothing recorded, nothing copied";
  EXPECT_EQ(0, missing.GetFileInfo(nullptr)) << "a plain existence test";
}

TEST_F(QuibFileTest, ReadsAndWritesOfNothingFailWithoutAnError) {
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.Open(U(dic_.User("user.dic")), DIC_ACCESS_READWRITE));
  BYTE buffer[4];
  // A code these calls have no reason to set. Finding it afterwards shows that empty requests are
  // turned away without touching the last error, unlike the read at the end of the file further
  // down, which resets it to DICERR_NONE.
  dSetLastError(DICERR_RECORD_FULL);
  EXPECT_EQ(0, file.Read(buffer, 0));
  EXPECT_EQ(0, file.Read(nullptr, 4));
  EXPECT_EQ(0, file.Write(buffer, 0));
  EXPECT_EQ(DICERR_RECORD_FULL, dGetLastError());

  EXPECT_EQ(64u, file.GetLength());
  EXPECT_EQ(0, file.Read(buffer, 1)) << "GetLength leaves the position at the end";
  EXPECT_EQ(DICERR_NONE, dGetLastError()) << "a failure of the OS layer";
  // Cuts the file from 64 to 16 bytes, so the 16-byte read below takes exactly what is left and
  // one more byte fails.
  ASSERT_EQ(1, file.SetLength(16));
  EXPECT_EQ(16u, file.GetLength());
  // Needed because GetLength has just moved the position to the end, where a read would fail.
  ASSERT_EQ(1, file.SeekToBegin());
  BYTE whole[16];
  EXPECT_EQ(1, file.Read(whole, 16));
  EXPECT_EQ(0, file.Read(whole, 1)) << "past the end";
  EXPECT_EQ(1, file.Lock(0, 0));
  EXPECT_EQ(1, file.Unlock(0, 0));
  EXPECT_EQ(1, file.Flush());
}

TEST_F(QuibFileTest, CreateMakesANewFileAsItsOneWriter) {
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.Create(U(dic_.User("new.dic"))));
  EXPECT_EQ(1, file.Write("DIC", 3));
  CQuibFile reader(dic_.mng(), 0, kDicVersionStandard);
  // The creator still has the file open, and that shuts out even a reader.
  EXPECT_EQ(0, reader.Open(U(dic_.User("new.dic")), DIC_ACCESS_READ));
  EXPECT_EQ(1, file.Close());
  // The refused open left its name and mode in the object, so the retry needs no arguments once
  // the creator has closed.
  EXPECT_EQ(1, reader.Open());
}

TEST_F(QuibFileTest, PathsOutsideTheFoldersFailWithABadArgument) {
  // The file really exists, so the refusals below come from where it lies and not from its
  // absence.
  WriteDic(dic_.Outside("x.dic"), 15);
  // The second path begins with the users folder and climbs out through "..", so comparing the
  // start of the path is not enough to refuse it.
  const std::string refused[] = {
      dic_.Outside("x.dic"),
      dic_.users() + "/../outside/x.dic",
  };
  for (const std::string& path : refused) {
    CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(0, file.Open(U(path), DIC_ACCESS_READ)) << path;
    EXPECT_EQ(DICERR_BAD_ARGUMENT, dGetLastError()) << path;
    EXPECT_EQ(0, file.GetFileInfo(nullptr)) << path;
    EXPECT_EQ(DICERR_BAD_ARGUMENT, dGetLastError()) << path;
    EXPECT_EQ(0, file.Create()) << path;
    EXPECT_EQ(DICERR_BAD_ARGUMENT, dGetLastError()) << path;
  }
  // An ordinary failure inside the folders keeps the OS layer's code.
  CQuibFile missing(dic_.mng(), 0, kDicVersionStandard);
  // The loop left DICERR_BAD_ARGUMENT behind, so DICERR_NONE here shows that the failed open reset
  // the code. Callers can thus tell a missing file from a forbidden path.
  EXPECT_EQ(0, missing.Open(U(dic_.User("missing.dic")), DIC_ACCESS_READ));
  EXPECT_EQ(DICERR_NONE, dGetLastError());
}

TEST_F(QuibFileTest, ALongPathNamesNoFileAtAll) {
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  // The name part alone is 300 characters. The object ends up with an empty name, not a shortened
  // one, since a cut-off path could point to some other file.
  std::string longPath = dic_.users() + "/" + std::string(300, 'a');
  EXPECT_EQ(0, file.SetFileName(U(longPath)));
  EXPECT_EQ(DICERR_BAD_ARGUMENT, dGetLastError());
  EXPECT_STREQ("", reinterpret_cast<const char*>(file.GetFileName()));
}

TEST_F(QuibFileTest, TheVersionFollowsTheFile) {
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  // Neither of the two answers, so the first check cannot pass on a leftover value. The return
  // value says whether the byte could be read, and the answer itself comes back through the
  // argument.
  int plain = -1;
  ASSERT_EQ(1, file.IsPlainDic(U(dic_.User("plain.dic")), plain));
  EXPECT_EQ(1, plain);
  ASSERT_EQ(1, file.IsPlainDic(U(dic_.User("user.dic")), plain));
  EXPECT_EQ(0, plain);
  EXPECT_EQ(0, file.IsPlainDic(U(dic_.User("missing.dic")), plain));
  quibtest::WriteBytes(dic_.User("short.dic"), std::vector<unsigned char>(10));
  EXPECT_EQ(0, file.IsPlainDic(U(dic_.User("short.dic")), plain)) << "no byte 19";

  file.SetFileName(U(dic_.User("plain.dic")));
  EXPECT_EQ(kDicVersionPlain, file.GetVersion()) << "made with 20, the file says plain";
  file.SetFileName(U(dic_.User("user.dic")));
  EXPECT_EQ(kDicVersionStandard, file.GetVersion()) << "an ordinary file turns 40960 back";
  CQuibFile plainMade(dic_.mng(), 0, kDicVersionPlain);
  plainMade.SetFileName(U(dic_.User("missing.dic")));
  EXPECT_EQ(kDicVersionPlain, plainMade.GetVersion())
      << "a file that cannot be read changes nothing";

  // With the file open the version is read through its own handle, and the
  // position is left after the byte.
  ASSERT_EQ(1, file.Open(U(dic_.User("plain.dic")), DIC_ACCESS_READ));
  // Naming a file while one is open moves the position: the probe reads byte 19 and leaves the
  // handle at 20, so the next byte read is 20.
  file.SetFileName(U(dic_.User("plain.dic")));
  EXPECT_EQ(kDicVersionPlain, file.GetVersion());
  BYTE next = 0;
  EXPECT_EQ(1, file.Read(&next, 1));
  EXPECT_EQ(20, next);
}

// The host's file manager seen through another that counts the seeks, with
// or without the positioned read and write.
class CountingManager : public NSIO_MNG {
 public:
  // Copies the host's table first, then replaces the slots to be counted or forwarded. The object
  // must stay where it is built, because ops points into it, and a copy would still point at the
  // first object's table.
  CountingManager(NSIO_MNG* inner, bool positioned) : inner_(inner) {
    ops_ = *inner->ops;
    // The plus sign turns a lambda without captures into a plain function pointer, which can then
    // be cast to void*. The cast drops the type, so each signature must match what the caller of
    // that slot expects, and state is reached through the manager argument.
    ops_.slot[NSIO_OP_OPEN] = reinterpret_cast<void*>(
        +[](NSIO_MNG* m, NSIO_FLAG f, const char* p, int mode, int perm) {
          // Counted before forwarding, so a failed attempt counts as well.
          ++static_cast<CountingManager*>(m)->opens;
          return nsio::Open(In(m), f, p, mode, perm);
        });
    ops_.slot[NSIO_OP_READ] = reinterpret_cast<void*>(
        +[](NSIO_MNG* m, int fd, void* b, long n) { return nsio::Read(In(m), fd, b, n); });
    ops_.slot[NSIO_OP_WRITE] = reinterpret_cast<void*>(
        +[](NSIO_MNG* m, int fd, const void* b, long n) { return nsio::Write(In(m), fd, b, n); });
    ops_.slot[NSIO_OP_CLOSE] =
        reinterpret_cast<void*>(+[](NSIO_MNG* m, int fd) { return nsio::Close(In(m), fd); });
    ops_.slot[NSIO_OP_FCNTL] = reinterpret_cast<void*>(+[](NSIO_MNG* m, int fd, int c, void* a) {
      return nsio::Fcntl(In(m), fd, c, a);
    });
    ops_.slot[NSIO_OP_TRUNCATE] = reinterpret_cast<void*>(
        +[](NSIO_MNG* m, int fd, long n) { return nsio::Truncate(In(m), fd, n); });
    ops_.slot[NSIO_OP_SEEK] =
        reinterpret_cast<void*>(+[](NSIO_MNG* m, int fd, long offset, int origin) {
          ++static_cast<CountingManager*>(m)->seeks;
          return nsio::Seek(In(m), fd, offset, origin);
        });
    // A null slot stands for a manager without positioned reads, which makes the file object seek
    // and then read. The tests run both ways to hold the two paths to the same results.
    ops_.slot[NSIO_OP_PREAD] =
        positioned ? reinterpret_cast<void*>(+[](NSIO_MNG* m, int fd, void* b, long n, long at) {
          ++static_cast<CountingManager*>(m)->preads;
          return nsio::PRead(In(m), fd, b, n, at);
        })
                   : nullptr;
    ops_.slot[NSIO_OP_PWRITE] =
        positioned
            ? reinterpret_cast<void*>(+[](NSIO_MNG* m, int fd, const void* b, long n, long at) {
                return nsio::PWrite(In(m), fd, b, n, at);
              })
            : nullptr;
    ops = &ops_;
  }

  // Running totals that nothing resets by itself. The tests zero them just before the step they
  // measure.
  int opens = 0;
  int seeks = 0;
  int preads = 0;

 private:
  // Gets back from the manager a slot was called with to the wrapped one. The cast holds because
  // these slots are installed in this class's table alone.
  static NSIO_MNG* In(NSIO_MNG* m) { return static_cast<CountingManager*>(m)->inner_; }

  NSIO_OPS ops_;
  // Borrowed, not owned: the wrapped manager must outlive this object.
  NSIO_MNG* inner_;
};

// Naming a file opens nothing: a session names each dictionary several
// times before it reads one. The version comes from the file as it is when
// it is first asked for, through the handle once the file is open, and the
// place the next read takes stays where it was.
TEST_F(QuibFileTest, TheVersionIsReadWhenFirstAskedFor) {
  for (bool positioned : {true, false}) {
    SCOPED_TRACE(positioned ? "positioned read" : "seek and read");
    WriteDic(dic_.User("user.dic"), 15);
    CountingManager mng(dic_.mng(), positioned);
    CQuibFile named(&mng, 0, kDicVersionStandard);
    named.SetFileName(U(dic_.User("user.dic")));
    named.SetFileName(U(dic_.User("user.dic")));
    EXPECT_EQ(0, mng.opens) << "naming a file does not open it";
    // Changed after both namings, so a version remembered from the naming would come out as
    // standard and fail the next check.
    WriteDic(dic_.User("user.dic"), 0xA0);
    EXPECT_EQ(kDicVersionPlain, named.GetVersion()) << "the file as it is when asked";
    EXPECT_EQ(1, mng.opens) << "by its name, the file being closed";
    EXPECT_EQ(kDicVersionPlain, named.GetVersion());
    EXPECT_EQ(1, mng.opens) << "once";

    WriteDic(dic_.User("user.dic"), 15);
    // Made with the opposite version to the file's, so the standard answer below can only have
    // come from the file.
    CQuibFile file(&mng, 0, kDicVersionPlain);
    mng.opens = 0;
    ASSERT_EQ(1, file.Open(U(dic_.User("user.dic")), DIC_ACCESS_READ));
    BYTE one = 0;
    ASSERT_EQ(1, file.Read(&one, 1));
    EXPECT_EQ(kDicVersionStandard, file.GetVersion()) << "an ordinary file turns 40960 back";
    EXPECT_EQ(1, mng.opens) << "through the open handle";
    ASSERT_EQ(1, file.Read(&one, 1));
    // Byte 0 was read before the version check and byte 1 comes after it, although the version
    // sits at 19. GetVersion keeps the place, while SetFileName on an open file moves it.
    EXPECT_EQ(1, one) << "the handle's own place is kept";
    ASSERT_EQ(1, file.Close());

    CQuibFile noted(&mng, 0, kDicVersionStandard);
    ASSERT_EQ(1, noted.Open(U(dic_.User("plain.dic")), DIC_ACCESS_READ));
    ASSERT_EQ(1, noted.Seek(40));
    EXPECT_EQ(kDicVersionPlain, noted.GetVersion());
    ASSERT_EQ(1, noted.Read(&one, 1));
    EXPECT_EQ(40, one) << "a noted place is kept";
    ASSERT_EQ(1, noted.Close());
  }
}

TEST_F(QuibFileTest, ReadsGoOnFromTheSeekAndWhatNeedsThePositionFindsItThere) {
  for (bool positioned : {true, false}) {
    SCOPED_TRACE(positioned ? "positioned read" : "seek and read");
    WriteDic(dic_.User("user.dic"), 15);
    CountingManager mng(dic_.mng(), positioned);
    CQuibFile file(&mng, 0, kDicVersionStandard);
    ASSERT_EQ(1, file.Open(U(dic_.User("user.dic")), DIC_ACCESS_READWRITE));
    mng.seeks = 0;  // the version probe of the name's file has its own
    BYTE two[2] = {};
    // The position runs 10, 12, 14 through the two reads, the write puts A and B at 14 and 15, and
    // the read after it starts at 16.
    ASSERT_EQ(1, file.Seek(10));
    ASSERT_EQ(1, file.Read(two, 2));
    EXPECT_EQ(10, two[0]);
    ASSERT_EQ(1, file.Read(two, 2));
    EXPECT_EQ(12, two[0]) << "the second read goes on after the first";
    if (positioned) EXPECT_EQ(0, mng.seeks) << "a seek and its reads take no seek of their own";
    ASSERT_EQ(1, file.Write("AB", 2));
    ASSERT_EQ(1, file.Read(two, 2));
    EXPECT_EQ(16, two[0]) << "a read after a write goes on after it";
    // The position stood at 18, so this steps back one byte: C lands on 17 and D on 18.
    ASSERT_EQ(1, file.Seek(17));
    ASSERT_EQ(1, file.Write("C", 1));
    ASSERT_EQ(1, file.Write("D", 1));
    if (positioned) EXPECT_EQ(0, mng.seeks) << "nor do the writes at the noted place";

    // Locking and the version check look at the handle's own position.
    BYTE one = 0;
    ASSERT_EQ(1, file.Seek(30));
    ASSERT_EQ(1, file.Lock(0, 0));
    ASSERT_EQ(1, file.Unlock(0, 0));
    ASSERT_EQ(1, file.Read(&one, 1));
    EXPECT_EQ(30, one) << "a lock leaves the position where the seek put it";
    ASSERT_EQ(1, file.Seek(40));
    file.SetFileName(U(dic_.User("user.dic")));
    ASSERT_EQ(1, file.Read(&one, 1));
    EXPECT_EQ(20, one) << "the version check leaves the position after its byte";

    // A new length puts the position at the end; a write there extends.
    ASSERT_EQ(1, file.Seek(5));
    // Shortens the file from 64 to 50 bytes and overrides the noted place 5, so Z goes to offset
    // 50 and the length becomes 51.
    ASSERT_EQ(1, file.SetLength(50));
    ASSERT_EQ(1, file.Write("Z", 1));
    EXPECT_EQ(51u, file.GetLength());
    dSetLastError(DICERR_RECORD_FULL);
    // One more than the largest signed 32-bit value. The refusal also replaces the planted code
    // with DICERR_NONE, like other failures of the OS layer.
    EXPECT_EQ(0, file.Seek(0x80000000u)) << "a place beyond what the handle takes";
    EXPECT_EQ(DICERR_NONE, dGetLastError());
    ASSERT_EQ(1, file.Close());

    const std::vector<unsigned char> bytes = quibtest::ReadBytes(dic_.User("user.dic"));
    ASSERT_EQ(51u, bytes.size());
    EXPECT_EQ('A', bytes[14]) << "the write landed after the two reads";
    EXPECT_EQ('B', bytes[15]);
    EXPECT_EQ(16, bytes[16]);
    EXPECT_EQ('C', bytes[17]) << "a write at the place a seek noted";
    EXPECT_EQ('D', bytes[18]) << "the next write goes on after it";
    EXPECT_EQ(20, bytes[20]);
    EXPECT_EQ(49, bytes[49]);
    EXPECT_EQ('Z', bytes[50]);
  }
}

TEST_F(QuibFileTest, KeptReadsLastUntilTheFileChangesThroughTheObject) {
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  file.KeepReads();
  ASSERT_EQ(1, file.Open(U(dic_.User("user.dic")), DIC_ACCESS_READWRITE));
  BYTE one = 0;
  ASSERT_EQ(1, file.Seek(10));
  ASSERT_EQ(1, file.Read(&one, 1));
  EXPECT_EQ(10, one);
  ASSERT_EQ(1, file.Read(&one, 1));
  EXPECT_EQ(11, one) << "kept or not, the position moves on";

  // A change that bypasses the object is not seen until the object is told.
  int fd = nsio::Open(dic_.mng(), 0, dic_.User("user.dic").c_str(), NSIO_OPEN_READWRITE, 0);
  ASSERT_GT(fd, 0);
  // Written through a separate handle at 10 and 11, so the object gets no notice and its kept
  // bytes 10 and 11 no longer match the disk.
  const BYTE changed[2] = {0x7A, 0x7B};
  ASSERT_EQ(10, nsio::Seek(dic_.mng(), fd, 10, 0));
  ASSERT_EQ(2, nsio::Write(dic_.mng(), fd, changed, 2));
  nsio::Close(dic_.mng(), fd);
  ASSERT_EQ(1, file.Seek(10));
  ASSERT_EQ(1, file.Read(&one, 1));
  EXPECT_EQ(10, one) << "kept";
  // Goes past the kept reads and also sets the position, so the plain read that follows takes byte
  // 12.
  ASSERT_EQ(1, file.ReadFromFile(11, &one, 1));
  EXPECT_EQ(0x7B, one) << "read from the file itself";
  ASSERT_EQ(1, file.Read(&one, 1));
  EXPECT_EQ(12, one) << "after the bytes read from the file";
  file.ForgetKeptReads();
  ASSERT_EQ(1, file.Seek(10));
  ASSERT_EQ(1, file.Read(&one, 1));
  EXPECT_EQ(0x7A, one);

  // The object's own write forgets the reads it overlaps, and only those.
  auto readAt = [&](DWORD at) {
    // EXPECT is used because an ASSERT returns without a value, which does not compile in a lambda
    // that returns a byte. After a failure the result is 0.
    BYTE b = 0;
    EXPECT_EQ(1, file.Seek(at));
    EXPECT_EQ(1, file.Read(&b, 1));
    return b;
  };
  // Changes one byte without the object knowing. A failed ASSERT leaves just this lambda, and the
  // test itself goes on.
  auto changeBehind = [&](DWORD at, BYTE b) {
    int fd = nsio::Open(dic_.mng(), 0, dic_.User("user.dic").c_str(), NSIO_OPEN_READWRITE, 0);
    ASSERT_GT(fd, 0);
    ASSERT_EQ(static_cast<long>(at), nsio::Seek(dic_.mng(), fd, at, 0));
    ASSERT_EQ(1, nsio::Write(dic_.mng(), fd, &b, 1));
    nsio::Close(dic_.mng(), fd);
  };
  BYTE two[2] = {};
  ASSERT_EQ(1, file.Seek(29));
  ASSERT_EQ(1, file.Read(two, 2));  // 29 and 30: overlapped by the write below
  EXPECT_EQ(40, readAt(40));
  EXPECT_EQ(31, readAt(31));
  changeBehind(40, 0x40);
  // Byte 29 lies outside the coming write but inside the kept read of 29 and 30. Seeing 0x29 later
  // proves the whole read was dropped, not just byte 30 patched.
  changeBehind(29, 0x29);
  ASSERT_EQ(1, file.Seek(30));
  ASSERT_EQ(1, file.Write("W", 1));
  // The disk holds 0x40 here by now, so 40 can only be the kept value.
  EXPECT_EQ(40, readAt(40)) << "a read the write does not touch stays kept";
  EXPECT_EQ(31, readAt(31)) << "so does the one right after it";
  ASSERT_EQ(1, file.Seek(29));
  ASSERT_EQ(1, file.Read(two, 2));
  EXPECT_EQ(0x29, two[0]) << "the read the write overlapped comes from the file";
  EXPECT_EQ('W', two[1]);

  // A close and an open afresh set the reads aside: the file may have
  // changed meanwhile. They serve again only once they are taken back.
  ASSERT_EQ(1, file.Close());
  ASSERT_EQ(1, file.Open());
  changeBehind(40, 0x41);
  changeBehind(31, 0x31);
  EXPECT_EQ(0x41, readAt(40)) << "opened afresh: the file's as it is";
  // Byte 40 has been read since the open and stays 0x41. Byte 31 has not, so its old value 31
  // comes back although the disk holds 0x31.
  file.TakeBackKeptReads();
  EXPECT_EQ(0x41, readAt(40)) << "a read since the open stays before one set aside";
  EXPECT_EQ(31, readAt(31)) << "taken back";
  ASSERT_EQ(1, file.Close());
  ASSERT_EQ(1, file.Open());
  EXPECT_EQ(0x31, readAt(31)) << "set aside again at the close";

  // A new length forgets everything, what is set aside too.
  ASSERT_EQ(1, file.Close());
  ASSERT_EQ(1, file.Open());
  changeBehind(40, 0x42);
  // The file is already 64 bytes long, so the call alone drops the reads, even when the length
  // stays the same.
  ASSERT_EQ(1, file.SetLength(64));
  file.TakeBackKeptReads();
  EXPECT_EQ(0x42, readAt(40));

  // Nothing read of one file is taken back for another name.
  ASSERT_EQ(1, file.Close());
  file.SetFileName(U(dic_.User("plain.dic")));
  ASSERT_EQ(1, file.Open());
  // The reads set aside at the close belong to user.dic, where byte 40 is 0x42. Serving them here
  // would give that instead of 40.
  file.TakeBackKeptReads();
  EXPECT_EQ(40, readAt(40)) << "the other file's byte";
  ASSERT_EQ(1, file.Close());
  WriteDic(dic_.User("user.dic"), 15);
}

// Every session reads the same blocks of the system dictionaries: what one
// file object read of a file open for reading only, the next finds without
// going to the file. A writer, and a reader of a file changed since, always
// read the file itself.
TEST_F(QuibFileTest, ReadsOfAFileOpenForReadingAreSharedUntilItChanges) {
  // Shared reads outlive the file objects that made them, so the test begins by emptying them.
  shared_reads::ForgetAll();
  const std::string path = dic_.User("shared.dic");
  WriteDic(path, 15, 512);
  // Only a file left alone for a while is shared (its times move in ticks).
  std::this_thread::sleep_for(std::chrono::milliseconds(shared_reads::kSettledSeconds * 1000 + 200));
  CountingManager mng(dic_.mng(), true);
  auto readAt = [](CQuibFile& file, DWORD at, BYTE* out, DWORD n) {
    return file.Seek(at) == 1 && file.Read(out, n) == 1;
  };
  BYTE first[64] = {}, second[64] = {};
  CQuibFile one(&mng, 0, kDicVersionStandard), other(&mng, 0, kDicVersionStandard);
  ASSERT_EQ(1, one.Open(U(path), DIC_ACCESS_READ));
  ASSERT_EQ(1, other.Open(U(path), DIC_ACCESS_READ));
  mng.preads = 0;
  ASSERT_TRUE(readAt(one, 100, first, 64));
  EXPECT_EQ(1, mng.preads);
  ASSERT_TRUE(readAt(other, 100, second, 64));
  EXPECT_EQ(1, mng.preads) << "found in what the first object read";
  EXPECT_EQ(0, memcmp(first, second, 64));
  EXPECT_EQ(100, second[0]);
  // The 32 bytes lie wholly inside the 64 already shared, yet they are fetched again: a match
  // needs the same place and the same size.
  ASSERT_TRUE(readAt(other, 100, second, 32));
  EXPECT_EQ(2, mng.preads) << "another size at the same place is another read";
  BYTE next = 0;
  ASSERT_EQ(1, other.Read(&next, 1));
  EXPECT_EQ(132, next) << "the position moves on after a shared read";
  ASSERT_EQ(1, one.Close());
  ASSERT_EQ(1, other.Close());

  CQuibFile writer(&mng, 0, kDicVersionStandard);
  ASSERT_EQ(1, writer.Open(U(path), DIC_ACCESS_READWRITE));
  mng.preads = 0;
  ASSERT_TRUE(readAt(writer, 100, second, 64));
  EXPECT_EQ(1, mng.preads) << "a writer reads the file itself";
  ASSERT_EQ(1, writer.Seek(100));
  // Replaces bytes 100 to 102, so a new reader must see N at 100 and the untouched 103 right after
  // the three letters.
  ASSERT_EQ(1, writer.Write("NEW", 3));
  ASSERT_EQ(1, writer.Close());

  CQuibFile reader(&mng, 0, kDicVersionStandard);
  ASSERT_EQ(1, reader.Open(U(path), DIC_ACCESS_READ));
  ASSERT_TRUE(readAt(reader, 100, second, 64));
  EXPECT_EQ('N', second[0]) << "the changed file is read anew";
  EXPECT_EQ(103, second[3]) << "past the written bytes, the file as it was";
}

TEST_F(QuibFileTest, ProbingAPathDoesNotDropTheLockOfItsHolder) {
  CQuibFile holder(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, holder.Open(U(dic_.User("user.dic")), DIC_ACCESS_READ));
  int plain = 0;
  // The probe opens and closes the same file a second time. With POSIX record locks, closing any
  // descriptor of a file gives up the process's locks on it, so the holder's lock has to be shown
  // to survive.
  ASSERT_EQ(1, holder.IsPlainDic(U(dic_.User("user.dic")), plain));
  // The probe closed its own handle; the holder's lock still refuses a
  // writer that does not go through this process's list.
  int fd = nsio::Open(dic_.mng(), 0, dic_.User("user.dic").c_str(), NSIO_OPEN_READWRITE, 0);
  ASSERT_GT(fd, 0);
  // By the fcntl convention, zero start and length cover the whole file, and SETLK reports a
  // conflict at once with -1 instead of waiting.
  NSIO_LOCK lock = {NSIO_LOCK_WRITE, 0, 0, 0};
  EXPECT_EQ(-1, nsio::Fcntl(dic_.mng(), fd, NSIO_FCNTL_SETLK, &lock));
  nsio::Close(dic_.mng(), fd);
}

TEST_F(QuibFileTest, FolderNamesAreKeptOnlyWhenGiven) {
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  // A null folder is accepted, and these setters succeed with no file named or open.
  EXPECT_EQ(1, file.SetFolderName(nullptr, U("")));
  EXPECT_EQ(1, file.SetFolderName(U("/a"), U("b")));
  EXPECT_EQ(1, file.MakeFullPath());
  EXPECT_EQ(1, file.SetShareMode(3));
}

// The access object is given the handle on each call, and a path where no handle is needed. No
// fixture is used, so the test makes its own folders and file.
TEST(QuibFileAccess, ClosingNoFileAndReadingNothing) {
  quibtest::DicFolders dic;
  CQuibFileAccess access(dic.mng(), 0);
  EXPECT_EQ(1, access.Close(INVALID_HANDLE_VALUE));
  EXPECT_EQ(STORAGE_KIND_FILE, access.IsKindOf());
  WriteDic(dic.User("a.dic"), 15);
  HANDLE handle = INVALID_HANDLE_VALUE;
  ASSERT_EQ(1, access.Open(U(dic.User("a.dic")), DIC_ACCESS_READ, &handle));
  BYTE byte = 0;
  EXPECT_EQ(0, access.Read(handle, &byte, 0));
  EXPECT_EQ(64u, access.GetLength(handle));
  // GetLength has moved the handle to the end, so the one-byte read needs this first.
  EXPECT_EQ(1, access.SeekToBegin(handle));
  EXPECT_EQ(1, access.Read(handle, &byte, 1));
  // Reports success yet leaves the length at 64, so a return of 1 does not mean the file was cut.
  EXPECT_EQ(1, access.SetEndOfFile(handle, 0)) << "nothing done";
  EXPECT_EQ(64u, access.GetLength(handle));
  EXPECT_EQ(1, access.Close(handle));
  tagFILEINFO info = {};
  EXPECT_EQ(1, access.GetFileInfo(U(dic.User("a.dic")), &info));
  EXPECT_EQ(0, access.GetFileInfo(U(dic.User("b.dic")), &info));
  EXPECT_EQ(DICERR_FILE_NOT_FOUND, dGetLastError());
  // Refused although the source exists and the target name is free, so callers cannot rely on Copy
  // to produce a file.
  EXPECT_EQ(0, access.Copy(U(dic.User("a.dic")), U(dic.User("b.dic"))));
  EXPECT_EQ(0, access.Copy(U(dic.User("a.dic")), U("")));
}

}  // namespace
