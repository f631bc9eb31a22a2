// The engine's OS layer apart from files: strings, conversion, memory,
// arithmetic, last error, modules, built-in blocks, shared memory and
// configuration.
#include "dic/dic_lib_unix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dic/dic_error.h"
#include "support/host_fixture.h"
#include "quib_test_paths.h"

namespace {

// The tests call the engine's platform functions directly and compare their answers with fixed
// values, using U to pass plain literals as the unsigned bytes the string functions take. The
// string, memory, time, shared memory, built-in block and last error tests need no setup.
// Configuration, conversion and module loading work through a host, so those tests build a
// HostFixture first and keep it alive for the whole body.
const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

TEST(DicStrings, ComparisonsAnswerMinusOneZeroOrOne) {
  const struct {
    const char* a;
    const char* b;
    int compare;
    // Not an ordering: 1 means equal, 0 means a is a proper prefix of b, and -1 covers the other
    // rows. So "AB" against "ABC" gives 0, while "ABC" against "AB" gives -1.
    int compareInc;
    int icompare;
  } cases[] = {
      {"AB", "ABC", -1, 0, -1},
      {"AB", "AB", 0, 1, 0},
      {"AB", "AC", -1, -1, -1},
      {"ABC", "AB", 1, -1, 1},
      {"", "A", -1, 0, -1},
      {"ab", "AB", 1, -1, 0},
      // Bytes above 0x7F compare unsigned, and case folding leaves them.
      {"\xB1", "A", 1, -1, 1},
      {"\xE1", "\xC1", 1, -1, 1},
  };
  // The bytes 0xE1 and 0xC1 differ by 0x20, just as 'a' and 'A' do, so folding that ignored the
  // letter range would wrongly make the last row equal.
  for (const auto& c : cases) {
    EXPECT_EQ(c.compare, dStrCompare(U(c.a), U(c.b))) << c.a << " / " << c.b;
    EXPECT_EQ(c.compareInc, dStrCompareInc(U(c.a), U(c.b))) << c.a << " / " << c.b;
    EXPECT_EQ(c.icompare, dStriCompare(U(c.a), U(c.b))) << c.a << " / " << c.b;
  }
  // The strings part at their third byte, so a limit of 2 still finds them equal and a limit of 3
  // does not.
  EXPECT_EQ(0, dStrCompareN(U("ABX"), U("ABY"), 2));
  EXPECT_EQ(-1, dStrCompareN(U("ABX"), U("ABY"), 3));
  EXPECT_EQ(0, dStrCompareN(U("A"), U("B"), 0)) << "n = 0";
  EXPECT_EQ(0, dStriCompareN(U("quibX"), U("QUIBy"), 4));
  EXPECT_EQ(0, dWStrCompare(u"語", u"語"));
  // Read as a signed 16-bit value, 0xFF01 would be negative and sort below 'A'.
  EXPECT_EQ(1, dWStrCompare(u"\xFF01", u"A")) << "units compare unsigned";
  EXPECT_EQ(0, dWStrCompareN(u"ab", u"ac", 1));
  EXPECT_EQ(2u, dWStrLength(u"語a"));
}

TEST(DicStrings, BoundedCopyAlwaysTerminates) {
  unsigned char target[8];
  // The fill leaves no zero in the buffer, so the terminator found at index 3 must come from the
  // copy.
  memset(target, 'x', sizeof target);
  dStrCopyN(target, U("ABCDEFG"), 4);
  EXPECT_STREQ("ABC", reinterpret_cast<char*>(target)) << "at most n - 1 bytes";
  // The target still holds "ABC", so reading "AB" back needs a fresh terminator written over the
  // 'C'.
  dStrCopyN(target, U("AB"), 8);
  EXPECT_STREQ("AB", reinterpret_cast<char*>(target));
  unsigned char cat[8] = "AB";
  // dStrCat takes no size, so the caller must provide the room: 2 + 2 bytes and a terminator fit
  // in these 8.
  dStrCat(cat, U("CD"));
  EXPECT_STREQ("ABCD", reinterpret_cast<char*>(cat));
  EXPECT_EQ(4u, dStrLength(cat));
}

TEST(DicMemory, UnitsToBigEndianPairsAndBack) {
  const WCHAR units[] = {0x8A9E, 0x0041};
  BYTE bytes[4] = {};
  // The length counts bytes, not units: 4 covers both units, and 0x8A9E is stored as 0x8A, then
  // 0x9E.
  dCopyWtoBMemory(bytes, units, 4);
  EXPECT_EQ(0x8A, bytes[0]);
  EXPECT_EQ(0x9E, bytes[1]);
  EXPECT_EQ(0x00, bytes[2]);
  EXPECT_EQ(0x41, bytes[3]);
  WCHAR back[2] = {};
  EXPECT_EQ(back, dCopyBtoWMemory(back, bytes, 4));
  EXPECT_EQ(0x8A9E, back[0]);
  EXPECT_EQ(0x0041, back[1]);

  // Null blocks are ignored rather than written.
  dZeroMemory(nullptr, 4);
  dCopyMemory(nullptr, bytes, 4);
  dMoveMemory(bytes, nullptr, 4);
  dCopyWtoBMemory(nullptr, units, 4);

  // The handle starts as a non-null value so that the null expected below proves dHeapAlloc stored
  // it. Null is therefore a normal heap handle here and is passed on to dHeapFree.
  HANDLE heap = INVALID_HANDLE_VALUE;
  auto* block = static_cast<BYTE*>(dHeapAlloc(&heap, 64));
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(nullptr, heap);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(0, block[i]) << "heap blocks are zeroed";
  dHeapFree(heap, block);

  DWORD high = 0;
  DWORD low = 0;
  // The largest product: 0xFFFFFFFF squared is 0xFFFFFFFE00000001, which needs both halves.
  dMultipl32(0xFFFFFFFF, 0xFFFFFFFF, &high, &low);
  EXPECT_EQ(0xFFFFFFFEu, high);
  EXPECT_EQ(1u, low);
}

TEST(DicTime, LocalTimeAndFileTimes) {
  SYSTEMTIME now = {};
  dGetSystemTime(&now);
  EXPECT_GE(now.wYear, 2024);
  EXPECT_TRUE(now.wMonth >= 1 && now.wMonth <= 12);
  EXPECT_LE(now.wDayOfWeek, 6);
  EXPECT_EQ(0, now.wMilliseconds);

  // A day later is 864,000,000,000 steps of 100 ns later.
  SYSTEMTIME day1 = {2007, 5, 0, 9, 12, 0, 0, 0};
  // The third field is the weekday. It is 0 for both dates, though they fall on different days of
  // the week, and both must still convert.
  SYSTEMTIME day2 = {2007, 5, 0, 10, 12, 0, 0, 0};
  FILETIME f1 = {};
  FILETIME f2 = {};
  ASSERT_EQ(1, dSystemTimeToFileTime(&day1, &f1));
  ASSERT_EQ(1, dSystemTimeToFileTime(&day2, &f2));
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  uint64_t v1 = (static_cast<uint64_t>(f1.dwHighDateTime) << 32) | f1.dwLowDateTime;
  uint64_t v2 = (static_cast<uint64_t>(f2.dwHighDateTime) << 32) | f2.dwLowDateTime;
  EXPECT_EQ(864000000000ULL, v2 - v1);
  // 2007 lies between 2007-01-01 and 2008-01-01 UTC, give or take a day of
  // time zones.
  EXPECT_GT(v1, 128120832000000000ULL - 864000000000ULL);
  // The two limits stand 365 days apart before the allowance: 365 x 864,000,000,000 =
  // 315,360,000,000,000 steps.
  EXPECT_LT(v1, 128436192000000000ULL + 864000000000ULL);
}

TEST(DicSharedMemory, BlocksAreZeroedAndPrivate) {
  void* handle = nullptr;
  void* a = nullptr;
  void* b = nullptr;
  ASSERT_EQ(1, MapSharedMem(handle, &a, "SHARE_DATA_QUIB20_SHARE_REG0", 4152));
  ASSERT_EQ(1, MapSharedMem(handle, &b, "SHARE_DATA_QUIB20_SHARE_REG0", 4152));
  EXPECT_NE(a, b) << "one name gives two blocks";
  for (int i = 0; i < 4152; ++i) {
    ASSERT_EQ(0, static_cast<BYTE*>(a)[i]) << "an attach count of 0 must read as a new block";
  }
  UnmapSharedMem(handle, a);
  UnmapSharedMem(handle, b);
  UnmapSharedMem(handle, nullptr);
  // No handle is made here, and the mappings above must work with a null one.
  EXPECT_EQ(nullptr, CreateMMFHandle("x", 16));
}

TEST(DicResources, BuiltInBlocksAreFoundThroughTheLibrarysOwnName) {
  HMODULE self = dGetModuleHandle(szMyDllName);
  ASSERT_NE(nullptr, self);
  EXPECT_EQ(nullptr, dGetModuleHandle("/opt/quibx3/lib/server/quibx3core.so"));
  // Win32's GetModuleHandle answers null with the program's own module; this function does not.
  EXPECT_EQ(nullptr, dGetModuleHandle(nullptr));
  for (const char* name :
       {"RESBLOCKINFO", "RESCMNHEADER", "RESDICHINSISTRING", "RESDOUBLE", "USERDICTOPIC",
        "FWDMATCHUSERDICTOPIC", "RES16CMNHEADER", "16USERDICTOPIC", "RESPDICCMNHEADER"}) {
    EXPECT_NE(nullptr, dLockResource(dLoadResource(self, name))) << name;
  }
  // An unknown name may go through both calls unchecked, because the null shows up at the end of
  // the chain.
  EXPECT_EQ(nullptr, dLockResource(dLoadResource(self, "RESNOTHING")));
}

TEST(DicLastError, IsOneValueForTheProcess) {
  dSetLastError(DICERR_RECORD_FULL);
  // The number itself is compared, so renumbering the constant breaks this test.
  EXPECT_EQ(15u, dGetLastError());
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0u, dGetLastError());
  EXPECT_EQ(0u, dConvertErrorCode()) << "a failed system call has no specific cause";
}

TEST(DicConfiguration, SixteenBitDictionariesOnlyWhenExactlyPermitted) {
  quibtest::HostFixture fixture;
  EXPECT_EQ(0, dGetVer16DicRead()) << "not configured";
  const struct {
    const char* value;
    int expected;
  } cases[] = {{"permit", 1}, {"Permit", 0}, {"permitted", 0}, {"", 0}, {"deny", 0}};
  for (const auto& c : cases) {
    // The setting is changed under a living host, so each call must read the current value rather
    // than one kept from before.
    fixture.host().config().Set("ServerMode", "Dic16Access", c.value);
    EXPECT_EQ(c.expected, dGetVer16DicRead()) << '"' << c.value << '"';
  }
}

TEST(DicConversion, ShiftJisThroughTheHostWithTruncation) {
  quibtest::HostFixture fixture;
  const unsigned char sjis[] = {0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA, 0};  // 日本語
  WCHAR wide[8] = {};
  // The count leaves out the terminator: six bytes make three units.
  EXPECT_EQ(3u, dMultiByteStrToWideCharStr(wide, 8, sjis));
  EXPECT_EQ(std::u16string(u"日本語"), std::u16string(wide));

  // The third unit lies beyond the limit of 2 passed below and shows whether anything is written
  // past it.
  WCHAR narrow[3] = {u'x', u'x', u'x'};
  EXPECT_EQ(2u, SJIStoUCS2(sjis, 6, narrow, 2)) << "at most the target's units";
  EXPECT_EQ(u'日', narrow[0]);
  EXPECT_EQ(u'本', narrow[1]);
  EXPECT_EQ(u'x', narrow[2]) << "a filled target is not terminated";

  unsigned char back[8] = {};
  EXPECT_EQ(6u, dWideCharStrToMultiByteStr(back, 8, wide));
  // Seven bytes take in the terminator after the six converted ones.
  EXPECT_EQ(0, memcmp(back, sjis, 7));

  WCHAR empty[2] = {u'x', u'x'};
  EXPECT_EQ(0u, dMultiByteStrToWideCharStr(empty, 2, U("")));
  EXPECT_EQ(0, empty[0]) << "an empty source stores a single terminator";
}

TEST(DicModules, LoadThroughTheHost) {
  quibtest::HostFixture fixture;
  EXPECT_EQ(nullptr, dLoadLibrary("/nonexistent/quibx3old.so"));
  HMODULE module = dLoadLibrary(QUIB_TEST_LIB_DIR "/quibx3de.so");
  ASSERT_NE(nullptr, module);
  EXPECT_NE(nullptr, dGetProcAddress(module, "MV_SetCommonFuncTable"));
  EXPECT_EQ(nullptr, dGetProcAddress(module, "CallDicCmnOld"));
  EXPECT_EQ(1, dFreeLibrary(module));
}

}  // namespace
