/*
 * Tests the named mutexes, shared files and memory-backed file access on a platform where none of
 * the named objects can be made: each attempt must fail quietly, and an access object bound to no
 * file must refuse its operations. Name building is plain text work and is checked in full, from
 * the prefix through the raised path to the serial at the end. Some tests preset the last error,
 * because the code reports through it as well as through its results.
 */
#include "dic/mm_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dic/dic_error.h"
#include "dic/quib_memory_access.h"
#include "dic/quib_mutex.h"

namespace {

TEST(QuibMutex, NoNamedMutexIsMadeOnThisPlatform) {
  CQuibMutex mutex;
  EXPECT_EQ(0, mutex.Create("MMF_MTX_QUIB20DE_COMMON_NAME"));
  EXPECT_EQ(0, mutex.IsOwner());
  // The wait has to return with no handle; blocking here would hang the test run.
  mutex.WaitForSingle();
  EXPECT_EQ(0, mutex.IsOwner()) << "no handle, no lock";
  EXPECT_EQ(0, mutex.Open("MMF_MTX_QUIB20DE_COMMON_NAME"));
  mutex.Close();
}

TEST(MMFile, NamesFollowTheVersionPathAndSerial) {
  struct Case {
    MMFNameKind kind;
    // 16, 17 and 20 appear in the name as numbers and 40960 as PLAIN, while 15 shares the name of
    // 20.
    DWORD version;
    const char* prefix;
  } cases[] = {
      {MMF_NAME_LIST_MUTEX, 20, "MMF_MTX_QUIB20DE_COMMON_NAME"},
      {MMF_NAME_OP_MUTEX, 17, "MMF_MTX_QUIB17DE_"},
      {MMF_NAME_PRESENCE_MUTEX, 20, "MMF_MTX_DIC_QUIB20DE_"},
      {MMF_NAME_COMMON, 40960, "MMF_CMN_QUIBPLAINDE_"},
      {MMF_NAME_INDEX, 15, "MMF_IDX_QUIB20DE_"},
      {MMF_NAME_DATA, 16, "MMF_DIC_QUIB16DE_"},
  };
  for (const Case& c : cases) {
    char prefix[MMF_NAME_SIZE];
    MMFNamePrefix(c.kind, c.version, prefix, sizeof prefix);
    EXPECT_STREQ(c.prefix, prefix);
  }

  struct Serial {
    DWORD serial;
    const char* part;
  } serials[] = {{1, "_00000001"}, {16, "_00000140"}, {255, "_00003???"}, {0, "_00000000"}};
  // The expected digits fit four-bit values taken two bits apart, each written as '0' plus the
  // value: 16 gives 0, 4, 1 from the right, and 255 gives 15 three times, then 3, where '0' + 15
  // is '?'.
  for (const Serial& s : serials) {
    char part[10];
    MMFSerialPart(s.serial, part);
    EXPECT_STREQ(s.part, part) << s.serial;
  }

  CShareName name("MMF_DIC_QUIB20DE_");
  // 0x5C is the backslash, but after 0x82 it is the second byte of a pair and must not become an
  // underscore.
  ASSERT_EQ(1, name.Set("c:\\dic\\main\x82\x5c.dic", 1));
  EXPECT_STREQ("MMF_DIC_QUIB20DE_C:_DIC_MAIN\x82\x5c.DIC_00000001", name.Get())
      << "letters raised, separators turned, a double-byte character kept whole";
  EXPECT_EQ(1u, name.SetSerialNo(16));
  EXPECT_STREQ("MMF_DIC_QUIB20DE_C:_DIC_MAIN\x82\x5c.DIC_00000140", name.Get());

  CShareName longName("MMF_CMN_QUIB20DE_");
  EXPECT_EQ(0, longName.Set(std::string(240, 'a').c_str(), 0xFFFFFFFFu))
      << "17 + 240 + 14 is past 260";
  EXPECT_STREQ("MMF_CMN_QUIB20DE_", longName.Get()) << "the bare prefix, which names no file";
  CShareName fits("MMF_CMN_QUIB20DE_");
  // 17 + 229 + 14 is exactly 260, which must still be accepted.
  EXPECT_EQ(1, fits.Set(std::string(229, 'a').c_str(), 0xFFFFFFFFu));
}

TEST(MMFile, NoSharedFileExistsOnThisPlatform) {
  for (DWORD mode : {MMF_OPEN, MMF_OPEN_OR_CREATE, MMF_CREATE}) {
    dSetLastError(DICERR_NOT_FOUND);
    EXPECT_EQ(nullptr, CMMFile::Instance("/tmp/x.dic", 20, mode)) << mode;
    EXPECT_EQ(DICERR_NONE, dGetLastError()) << mode;
  }
  EXPECT_EQ(0, CMMFile::IsSharedFile("/tmp/x.dic", 20));
}

TEST(QuibMemoryAccess, EveryOperationNeedsABoundFile) {
  CQuibMemoryAccess access(nullptr, 0, 20);
  const unsigned char path[] = "/tmp/x.dic";
  HANDLE handle = INVALID_HANDLE_VALUE;
  BYTE buffer[4] = {};
  EXPECT_EQ(STORAGE_KIND_MEMORY, access.IsKindOf());
  EXPECT_EQ(0, access.SetFileName(path));
  EXPECT_EQ(0, access.SetFileName(reinterpret_cast<const unsigned char*>("")));
  EXPECT_EQ(0, access.Open(path, DIC_ACCESS_READ, &handle));
  EXPECT_EQ(0, access.Create(path, &handle));
  tagFILEINFO info{};
  EXPECT_EQ(0, access.GetFileInfo(path, &info));

  HANDLE some = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(DIC_ACCESS_READ));
  // The calls run here, in list order, while the array is filled; the loop below only checks their
  // results.
  struct Call {
    const char* name;
    int result;
  } calls[] = {
      {"Read", access.Read(some, buffer, 4)},
      {"Write", access.Write(some, buffer, 4)},
      {"Seek", access.Seek(some, 8)},
      {"SeekToBegin", access.SeekToBegin(some)},
      {"SeekToEnd", access.SeekToEnd(some)},
      {"SetLength", access.SetLength(some, 8)},
      {"Lock", access.Lock(some, 0, 4)},
      {"Unlock", access.Unlock(some, 0, 4)},
      {"Flush", access.Flush(some)},
      {"SetEndOfFile", access.SetEndOfFile(some, 4)},
      {"SwitchToReadOnly", access.SwitchToReadOnly(&some)},
  };
  for (const Call& c : calls) EXPECT_EQ(0, c.result) << c.name;
  dSetLastError(DICERR_NONE);
  // Failure is all bits set, since 0 could be a real length.
  EXPECT_EQ(0xFFFFFFFFu, access.GetLength(some));
  EXPECT_EQ(DICERR_BAD_ARGUMENT, dGetLastError());
  EXPECT_EQ(0, access.Close(some));
  EXPECT_EQ(0, access.Copy(path, 20, reinterpret_cast<const unsigned char*>("/tmp/y.dic"), 20));
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, access.Copy(path, 20, reinterpret_cast<const unsigned char*>(""), 20));
  EXPECT_EQ(DICERR_BAD_ARGUMENT, dGetLastError());
}

}  // namespace
