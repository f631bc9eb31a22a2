/*
 * Exercises the Windows file calls on a POSIX system, where a HANDLE carries a descriptor number.
 * The calls come in two forms: one takes the handle and a manager each time, the other takes a
 * _MV_FHANDLE record that holds both. Without a manager they fail. Files are made in a temporary
 * folder and checked through the disk as well as through return values, because a failed open must
 * not create or empty anything.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/windows.h"
#include "support/hosted_test.h"

namespace {

using quibtest::ReadText;
using quibtest::WriteText;

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
// Distinct from the empty string, so that a file that does not exist can be told from one that was
// emptied.
const char kMissing[] = "<missing>";

class WinFileTest : public quibtest::HostedTest {
 protected:
  // Uses the form of CreateFile that returns the descriptor as a HANDLE; the caller has to close
  // it with CloseFileHandle.
  HANDLE Open(const std::string& path, DWORD access, DWORD disposition) {
    return CreateFile(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr,
                      mng(), 0);
  }
  static std::string Contents(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? ReadText(path) : kMissing;
  }

  quibtest::TempDir dir_;
};

// opens and after are checked separately: a refused open must also leave the file, or its absence,
// as it was.
struct DispositionCase {
  const char* name;
  DWORD disposition;
  DWORD access;
  bool present;  // the file exists with "old contents" before the open
  bool opens;
  const char* after;  // the file's contents after the open, or kMissing
};

// The dispositions keep their Windows meaning; in particular a plain open
// never creates, and the emptying ones leave no stale tail.
const DispositionCase kDispositions[] = {
    {"create new makes a missing file", CREATE_NEW, kReadWrite, false, true, ""},
    {"create new refuses an existing file", CREATE_NEW, kReadWrite, true, false, "old contents"},
    {"create always makes a missing file", CREATE_ALWAYS, kReadWrite, false, true, ""},
    {"create always empties an existing file", CREATE_ALWAYS, kReadWrite, true, true, ""},
    {"open existing fails on a missing file", OPEN_EXISTING, kReadWrite, false, false, kMissing},
    {"open existing for reading never creates", OPEN_EXISTING, GENERIC_READ, false, false,
     kMissing},
    {"open existing keeps the contents", OPEN_EXISTING, kReadWrite, true, true, "old contents"},
    {"open always makes a missing file", OPEN_ALWAYS, kReadWrite, false, true, ""},
    {"open always keeps the contents", OPEN_ALWAYS, kReadWrite, true, true, "old contents"},
    {"truncate existing fails on a missing file", TRUNCATE_EXISTING, kReadWrite, false, false,
     kMissing},
    {"truncate existing empties the file", TRUNCATE_EXISTING, kReadWrite, true, true, ""},
    {"an unknown disposition fails", 0, kReadWrite, true, false, "old contents"},
};

TEST_F(WinFileTest, DispositionsOnPresentAndMissingFiles) {
  // Numbers the files so that a row never finds what an earlier row left behind.
  int n = 0;
  for (const DispositionCase& c : kDispositions) {
    SCOPED_TRACE(c.name);
    std::string path = dir_.File("file" + std::to_string(n++));
    if (c.present) WriteText(path, "old contents");
    HANDLE h = Open(path, c.access, c.disposition);
    EXPECT_EQ(c.opens, h != INVALID_HANDLE_VALUE);
    // Closed before the contents are read, and only if the open succeeded, since
    // INVALID_HANDLE_VALUE is no descriptor.
    if (h != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseFileHandle(h, mng()));
    }
    EXPECT_EQ(c.after, Contents(path));
  }
}

TEST_F(WinFileTest, WriteSeekReadTruncateAndClose) {
  std::string path = dir_.File("data.bin");
  HANDLE h = Open(path, kReadWrite, CREATE_ALWAYS);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);

  DWORD count = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &count, nullptr, mng()));
  EXPECT_EQ(11u, count);

  char buffer[16] = {};
  EXPECT_EQ(0u, SetFilePointer(h, 0, nullptr, FILE_BEGIN, mng()));
  ASSERT_TRUE(ReadFile(h, buffer, 5, &count, nullptr, mng()));
  EXPECT_EQ(5u, count);
  EXPECT_EQ("hello", std::string(buffer, 5));

  // The file has 11 bytes, so 5 back from the end is 6, and 2 further is 8. Three bytes remain,
  // and the read of 16 returns just "rld". SetFilePointer returns the new absolute position in
  // each of these cases.
  EXPECT_EQ(6u, SetFilePointer(h, -5, nullptr, FILE_END, mng()));
  EXPECT_EQ(8u, SetFilePointer(h, 2, nullptr, FILE_CURRENT, mng()));
  ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &count, nullptr, mng()));
  EXPECT_EQ("rld", std::string(buffer, count)) << "a short read is success";

  // Set to 99 so that the 0 below must come from the call. Callers recognise the end of the file
  // by this count, not by a failure.
  count = 99;
  EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &count, nullptr, mng()));
  EXPECT_EQ(0u, count) << "reading at the end gives success with no bytes";

  // The new length is an argument here. The position, by now at 11, plays no part, unlike in the
  // Windows call of this name, which cuts at the position.
  EXPECT_TRUE(SetEndOfFile(h, 3, mng()));
  EXPECT_TRUE(CloseFileHandle(h, mng()));
  EXPECT_EQ("hel", ReadText(path));
  EXPECT_FALSE(ReadFile(h, buffer, 1, &count, nullptr, mng())) << "closed descriptor";
}

// Each call reports failure with its own value: INVALID_HANDLE_VALUE, FALSE,
// INVALID_SET_FILE_POINTER or INVALID_FILE_ATTRIBUTES. The file exists, so the missing manager is
// the one reason for the failed open and lookups.
TEST_F(WinFileTest, EveryCallFailsWithoutAManager) {
  std::string path = dir_.File("x");
  WriteText(path, "x");
  char buffer[4];
  DWORD count = 0;
  // A bare descriptor number that this test never opened; the calls have to refuse it for want of
  // a manager.
  HANDLE any = reinterpret_cast<HANDLE>(static_cast<intptr_t>(3));
  EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFile(path.c_str(), kReadWrite, 0, nullptr, OPEN_EXISTING, 0,
                                             nullptr, nullptr, 0));
  EXPECT_FALSE(ReadFile(any, buffer, 1, &count, nullptr, nullptr));
  EXPECT_FALSE(WriteFile(any, buffer, 1, &count, nullptr, nullptr));
  EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(any, 0, nullptr, FILE_BEGIN, nullptr));
  EXPECT_FALSE(SetEndOfFile(any, 0, nullptr));
  EXPECT_FALSE(CloseFileHandle(any, nullptr));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes(path.c_str(), nullptr, 0));
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFileA(path.c_str(), nullptr, nullptr, 0));
}

// An attribute word of 0 still means that something exists at the path; only
// INVALID_FILE_ATTRIBUTES means failure.
TEST_F(WinFileTest, AttributesAndExistence) {
  std::string file = dir_.File("plain");
  std::string fifo = dir_.File("fifo");
  std::string dangling = dir_.File("dangling");
  WriteText(file, "x");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  ASSERT_EQ(0, symlink(dir_.File("nowhere").c_str(), dangling.c_str()));

  EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributes(dir_.path().c_str(), mng(), 0));
  EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, GetFileAttributes(file.c_str(), mng(), 0));
  EXPECT_EQ(0u, GetFileAttributes(fifo.c_str(), mng(), 0)) << "neither folder nor file";
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes(dir_.File("none").c_str(), mng(), 0));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes(nullptr, mng(), 0));

  WIN32_FIND_DATAA data;
  // A match is reported as a null handle, so a caller must compare with INVALID_HANDLE_VALUE and
  // not test for null. The search looks at the link itself, so one whose target is missing is
  // still found.
  EXPECT_EQ(nullptr, FindFirstFileA(file.c_str(), &data, mng(), 0));
  EXPECT_EQ(nullptr, FindFirstFileA(dangling.c_str(), &data, mng(), 0)) << "the link exists";
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFileA(dir_.File("none").c_str(), &data, mng(), 0));
}

// Follows a file reference and the handle record opened from it through their whole life.
// Descriptor and record end separately: CloseHandle closes the descriptor, and the record stays
// allocated until CMFT_FREE_FHANDLE frees it.
TEST_F(WinFileTest, FileReferenceAndHandleRecord) {
  std::string path = dir_.File("ref.bin");
  MV_FILEREF ref = {};
  ASSERT_TRUE(cmft::Entry<CMFT_MakeFileRefFn>(CMFT_MAKE_FILEREF)(&ref, mng(), 0, path.c_str()));

  // Has to start null, because an open through a variable that already holds a record replaces
  // that record. A failed open leaves it null.
  _MV_FHANDLE* handle = nullptr;
  EXPECT_FALSE(CreateFile(&ref, kReadWrite, 0, nullptr, OPEN_EXISTING, 0, nullptr, &handle));
  EXPECT_EQ(nullptr, handle);
  EXPECT_EQ(kMissing, Contents(path));

  ASSERT_TRUE(CreateFile(&ref, kReadWrite, 0, nullptr, CREATE_ALWAYS, 0, nullptr, &handle));
  ASSERT_NE(nullptr, handle);
  DWORD count = 0;
  // The descriptor in the record also works with the calls that take a HANDLE and a manager. Both
  // forms share one file position: the write ends at 6, the seek through the record goes back to
  // 2, and the read gives "cde".
  HANDLE fd = reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle->fd));
  ASSERT_TRUE(WriteFile(fd, "abcdef", 6, &count, nullptr, mng()));
  EXPECT_EQ(2u, SetFilePointer(handle, 2, nullptr, FILE_BEGIN));
  char buffer[8] = {};
  ASSERT_TRUE(ReadFile(handle, buffer, 3, &count, nullptr));
  EXPECT_EQ("cde", std::string(buffer, count));

  // A second open through the same handle variable replaces the record
  // (only the record: closing the descriptor is the holder's business).
  EXPECT_TRUE(CloseHandle(handle));
  // The file was closed and is opened again for reading, so the position starts at 0 and all six
  // bytes written earlier come back.
  ASSERT_TRUE(CreateFile(&ref, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr, &handle));
  ASSERT_TRUE(ReadFile(handle, buffer, 6, &count, nullptr));
  EXPECT_EQ("abcdef", std::string(buffer, count));

  EXPECT_TRUE(CloseHandle(handle));
  EXPECT_FALSE(CloseHandle(handle)) << "the descriptor is gone after the first close";

  // The record holds the manager first and the descriptor second. With a null manager the record
  // form fails just as the plain calls do.
  _MV_FHANDLE noManager = {nullptr, 3};
  EXPECT_FALSE(ReadFile(&noManager, buffer, 1, &count, nullptr));
  EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(&noManager, 0, nullptr, FILE_BEGIN));
  EXPECT_FALSE(CloseHandle(&noManager));

  // Frees the record after its last use, which includes the failed second close above; the
  // reference is released last.
  cmft::Entry<CMFT_FreeFHandleFn>(CMFT_FREE_FHANDLE)(handle);
  ref.release(&ref);
}

}  // namespace
