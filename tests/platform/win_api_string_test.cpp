/*
 * Pins the exact results of the emulated string, path, number, time and module calls, including
 * what they do with null, empty and oversized input. Most cases are tables of inputs and expected
 * results run through one loop, with targets pre-filled so that a missing write or terminator
 * shows. The suites derived from quibtest::HostedTest cover calls that go through the host; the
 * plain tests run without one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "platform/mbstring.h"
#include "platform/windows.h"
#include "support/hosted_test.h"

namespace {

// The expected parts of one path. The extension starts at the first dot after the last '/', so
// "help.tar.gz" gives "help" and ".tar.gz", ".profile" is all extension, and the dot in
// "dir.d/file" belongs to the folder.
struct SplitCase {
  const char* path;
  const char* folder;
  const char* name;
  const char* extension;
};

// The whole path is scanned: without a '/' the folder is empty, and a file
// in the root keeps "/" as its folder.
const SplitCase kSplits[] = {
    {"/opt/x/help.tar.gz", "/opt/x", "help", ".tar.gz"},
    {"help.chm", "", "help", ".chm"},
    {"/x.chm", "/", "x", ".chm"},
    {"a/b", "a", "b", ""},
    {"dir.d/file", "dir.d", "file", ""},
    {".profile", "", "", ".profile"},
    {"folder/", "folder", "", ""},
};

TEST(SplitPathTest, PartsOfAPath) {
  for (const SplitCase& c : kSplits) {
    SCOPED_TRACE(c.path);
    // The "?" in each buffer shows that every part is written, the empty ones as "".
    char drive[8] = "?";
    char folder[64] = "?";
    char name[64] = "?";
    char extension[64] = "?";
    _splitpath(c.path, drive, folder, name, extension);
    EXPECT_STREQ("", drive);
    EXPECT_STREQ(c.folder, folder);
    EXPECT_STREQ(c.name, name);
    EXPECT_STREQ(c.extension, extension);

    // Joining the parts again gives the path back.
    char joined[128] = "?";
    // The separator is added only where the folder lacks one: "/" and "x" give "/x.chm", not
    // "//x.chm", while "folder" with an empty name becomes "folder/" again. An empty folder adds
    // none, so "help.chm" stays relative.
    _makepath(joined, drive, folder, name, extension);
    EXPECT_STREQ(c.path, joined);
  }
}

TEST(SplitPathTest, EmptyPathAndNullOutputs) {
  char folder[8] = "keep";
  // An empty or null path returns before any output is touched, unlike a path whose folder part is
  // empty, which would set the buffer to "".
  _splitpath("", nullptr, folder, nullptr, nullptr);
  _splitpath(nullptr, nullptr, folder, nullptr, nullptr);
  EXPECT_STREQ("keep", folder);
  char name[8] = "?";
  _splitpath("/a/b.c", nullptr, nullptr, name, nullptr);
  EXPECT_STREQ("b", name);
}

TEST(MakePathTest, AddsTheSeparatorAndTheDot) {
  char path[64];
  _makepath(path, nullptr, "/usr/share", "main", "dic");
  EXPECT_STREQ("/usr/share/main.dic", path);
  // The dot is supplied only when the extension lacks it, so "dic" above and ".dic" here both end
  // in "main.dic".
  _makepath(path, "", "", "main", ".dic");
  EXPECT_STREQ("main.dic", path);
  _makepath(path, nullptr, nullptr, nullptr, nullptr);
  EXPECT_STREQ("", path) << "the target is always a terminated string";
}

// n is the size of the target including the terminator, so n = 4 copies three letters of "abcdef"
// and n = 1 gives an empty string.
TEST(LstrcpynTest, CopiesAtMostNMinusOneAndTerminates) {
  struct Case {
    const char* source;
    int n;
    const char* expected;
  };
  const Case cases[] = {
      {"abcdef", 4, "abc"},
      {"abc", 4, "abc"},
      {"abc", 10, "abc"},
      {"abc", 1, ""},
  };
  for (const Case& c : cases) {
    char target[16];
    // Without this fill a missing terminator could go unnoticed, as a stray zero byte might
    // already end the text.
    memset(target, 'x', sizeof target);
    EXPECT_EQ(target, lstrcpyn(target, c.source, c.n));
    EXPECT_STREQ(c.expected, target) << c.source << " n=" << c.n;
  }
  char untouched[4] = "old";
  // With n = 0 there is no room even for a terminator, so nothing is written, yet the target is
  // still returned.
  EXPECT_EQ(untouched, lstrcpyn(untouched, "abc", 0));
  EXPECT_STREQ("old", untouched);
  EXPECT_EQ(nullptr, lstrcpyn(nullptr, "abc", 4));
}

// The size argument sets the limit, not the real array, and it is checked before the first byte is
// written. A failing call returns 34 for too little room or 22 for a null pointer and leaves "old"
// in place.
TEST(StrcpySTest, ErrorsLeaveTheTargetAlone) {
  char target[8] = "old";
  EXPECT_EQ(34, strcpy_s(target, 3, "abc")) << "three letters need four bytes";
  EXPECT_STREQ("old", target);
  EXPECT_EQ(34, strcpy_s(target, 0, ""));
  EXPECT_EQ(22, strcpy_s(nullptr, 8, "abc"));
  EXPECT_EQ(22, strcpy_s(target, 8, nullptr));
  EXPECT_STREQ("old", target);
  EXPECT_EQ(0, strcpy_s(target, 4, "abc"));
  EXPECT_STREQ("abc", target);
}

TEST(CompareTest, ComparisonsCompareForReal) {
  // Results are exactly -1, 0 or 1, not just a sign. "ABC" against "abc" is -1 when compared
  // exactly, since 'A' (0x41) is below 'a' (0x61), and 0 once case is folded.
  struct Case {
    const char* a;
    const char* b;
    int exact;   // lstrcmp and _mbscmp
    int folded;  // lstrcmpi
  };
  const Case cases[] = {
      {"abc", "abc", 0, 0},  {"abc", "abd", -1, -1}, {"abd", "abc", 1, 1},
      {"ab", "abc", -1, -1}, {"ABC", "abc", -1, 0},  {"", "a", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    auto ua = reinterpret_cast<const unsigned char*>(c.a);
    auto ub = reinterpret_cast<const unsigned char*>(c.b);
    EXPECT_EQ(c.exact, lstrcmp(c.a, c.b));
    EXPECT_EQ(c.exact, _mbscmp(ua, ub));
    EXPECT_EQ(c.folded, lstrcmpi(c.a, c.b));
    // The count of 10 is longer than every text here, so the comparison has to stop at the
    // terminator.
    EXPECT_EQ(c.folded, _mbsnicmp(ua, ub, 10));
  }
  // A null pointer sorts before a text and equals another null.
  EXPECT_EQ(-1, lstrcmp(nullptr, "a"));
  EXPECT_EQ(0, lstrcmp(nullptr, nullptr));
  EXPECT_EQ(0, stricmp("Dic", "dIC"));
  EXPECT_EQ(0, strnicmp("DicX", "dicY", 3));
}

TEST(CompareTest, MbsnicmpCountsDoubleByteCharactersAsOne) {
  // "漢A" and "漢B" in Shift-JIS: 0x8A 0xBF then the letter.
  const unsigned char a[] = {0x8A, 0xBF, 'A', 0};
  const unsigned char b[] = {0x8A, 0xBF, 'b', 0};
  EXPECT_EQ(0, _mbsnicmp(a, b, 1)) << "one character: the kanji";
  // The second character decides: 'A' folds to 'a', which is below 'b'. If the count meant bytes,
  // 2 would cover only the kanji and the result would be 0.
  EXPECT_EQ(-1, _mbsnicmp(a, b, 2));
  // The second byte of a double-byte character is never folded: 0x8A 0x41
  // and 0x8A 0x61 are different characters.
  const unsigned char c[] = {0x8A, 0x41, 0};
  const unsigned char d[] = {0x8A, 0x61, 0};
  EXPECT_NE(0, _mbsnicmp(c, d, 1));
}

TEST(MbsTest, FindFirstAndLastByte) {
  const unsigned char text[] = "a/b/c";
  EXPECT_EQ(text + 1, _mbschr(text, '/'));
  EXPECT_EQ(text + 3, _mbsrchr(text, '/'));
  EXPECT_EQ(nullptr, _mbschr(text, 'x'));
  // The standard strrchr would return the address of the terminator here; code that looks for the
  // end of a text this way gets null instead.
  EXPECT_EQ(nullptr, _mbsrchr(text, 0)) << "the terminator is not searched";
  EXPECT_EQ(nullptr, _mbschr(nullptr, 'a'));
  unsigned char copy[8];
  EXPECT_EQ(copy, _mbscpy(copy, text));
  EXPECT_STREQ("a/b/c", reinterpret_cast<char*>(copy));
}

TEST(LstrTest, LengthCopyAppendAndFormat) {
  char buffer[32];
  EXPECT_EQ(0, lstrlenA(nullptr));
  EXPECT_EQ(buffer, lstrcpyA(buffer, "ab"));
  EXPECT_EQ(buffer, lstrcat(buffer, "cd"));
  EXPECT_EQ(4, lstrlenA(buffer));
  // The return value leaves out the terminator: "abcd", "-" and "0007" make 4 + 1 + 4 = 9.
  EXPECT_EQ(9, wsprintf(buffer, "%s-%04d", "abcd", 7));
  EXPECT_STREQ("abcd-0007", buffer);
}

// Adds nothing to HostedTest; it only gives these cases a suite that has the host.
class WideStringTest : public quibtest::HostedTest {};

TEST_F(WideStringTest, WorkingCallsGoThroughTheHost) {
  WCHAR buffer[16];
  EXPECT_EQ(3u, wcslen(u"abc"));
  EXPECT_EQ(buffer, wcscpy(buffer, u"ab"));
  EXPECT_EQ(buffer, wcscat(buffer, u"cd"));
  EXPECT_EQ(0, wcscmp(buffer, u"abcd"));
  EXPECT_GT(0, wcscmp(u"abc", u"abd"));
  EXPECT_EQ(0, wcsncmp(u"abcX", u"abcY", 3));
  EXPECT_EQ(0, wcsicmp(u"ABCD", buffer));
  EXPECT_EQ(0, wcsnicmp(u"ABx", u"aby", 2));
  // The fill makes the last unit nonzero, so a terminator written by wcsncpy would be seen. The
  // check below passes the length 4 explicitly, because reading up to a terminator would run past
  // the array.
  WCHAR four[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(four, wcsncpy(four, u"abcdef", 4));
  EXPECT_EQ(std::u16string(u"abcd"), std::u16string(four, 4)) << "no terminator when full";
}

TEST(WideStringStandaloneTest, FindAndDigits) {
  const WCHAR* text = u"a,b";
  EXPECT_EQ(text + 1, wcschr(text, u','));
  EXPECT_EQ(nullptr, wcschr(text, 0)) << "the terminator is not searched";
  EXPECT_EQ(nullptr, wcschr(nullptr, u'a'));
  EXPECT_EQ(1, MV_iswdigit(u'0'));
  // Full-width digits count as digits too. 0xFF1A below is the code right after the full-width
  // nine, so it checks the upper end of that range.
  EXPECT_EQ(1, MV_iswdigit(u'９'));
  EXPECT_EQ(0, MV_iswdigit(u'a'));
  EXPECT_EQ(0, MV_iswdigit(0xFF1A));
}

TEST(MemoryAndTimeTest, CopyZeroFreeAndLocalTime) {
  char a[4] = "abc";
  char b[4] = {};
  RtlCopyMemory(b, a, 4);
  EXPECT_STREQ("abc", b);
  RtlZeroMemory(b, 4);
  EXPECT_EQ(0, memcmp(b, "\0\0\0\0", 4));
  // The argument is an array on the stack, so this LocalFree must not pass it to an allocator; it
  // just returns the pointer it was given.
  EXPECT_EQ(a, LocalFree(a));

  time_t before = time(nullptr);
  SYSTEMTIME st = {};
  GetLocalTime(&st);
  struct tm local;
  localtime_r(&before, &local);
  // struct tm counts years from 1900 and months from 0, while SYSTEMTIME holds the full year and
  // months from 1. Weekdays start at Sunday = 0 in both.
  EXPECT_EQ(local.tm_year + 1900, st.wYear);
  EXPECT_EQ(local.tm_mon + 1, st.wMonth);
  EXPECT_EQ(local.tm_wday, st.wDayOfWeek);
  EXPECT_LT(st.wMilliseconds, 1000);
  GetLocalTime(nullptr);
}

// The product is taken at 64 bits and the quotient rounded, halves going away from zero. -1
// reports both a zero denominator and a quotient too large for an int, as 0x7FFFFFFF * 2 is.
TEST(NumbersAndCaseTest, MulDivRoundsAndRefuses) {
  struct Case {
    int number, numerator, denominator, result;
  };
  const Case cases[] = {
      {10, 3, 4, 8},           // 7.5 rounds up
      {-10, 3, 4, -8},         // and away from zero
      {9, 96, 72, 12},         // points to pixels
      {0x40000000, 4, 4, 0x40000000},  // the product needs 64 bits
      {1, 1, 0, -1},           // no denominator
      {0x7FFFFFFF, 2, 1, -1},  // overflow
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, MulDiv(c.number, c.numerator, c.denominator))
        << c.number << " * " << c.numerator << " / " << c.denominator;
  }
}

TEST(NumbersAndCaseTest, DigitsAndUpperCase) {
  // No size is passed to _itoa, so the buffer must fit the longest result: 32 binary digits and a
  // terminator.
  char text[40];
  EXPECT_STREQ("-42", _itoa(-42, text, 10));
  EXPECT_STREQ("ff", _itoa(255, text, 16));
  EXPECT_STREQ("ffffffff", _itoa(-1, text, 16)) << "other radixes show the bit pattern";
  EXPECT_STREQ("101", itoa(5, text, 2));
  WCHAR wide[40];
  // The smallest int has no positive counterpart in 32 bits, so converting it by plain negation
  // would overflow. Its text is the longest in radix 10, with 11 characters.
  EXPECT_EQ(std::u16string(u"-2147483648"), std::u16string(_itow(INT32_MIN, wide, 10)));
  EXPECT_EQ(11, lstrlenW(wide));
  EXPECT_EQ(0, lstrlenW(nullptr));
  WCHAR copy[40];
  EXPECT_EQ(copy, lstrcpyW(copy, wide));
  EXPECT_EQ(std::u16string(wide), std::u16string(copy));

  // The trail byte of a double-byte character (here 0x61, 'a') is not a letter.
  char sjis[] = "ab\x83" "a" "c";
  EXPECT_EQ(sjis, CharUpperA(sjis));
  // The literals are split after \x83 because a hex escape takes in every hex digit that follows,
  // and 'a' is one.
  EXPECT_STREQ("AB\x83" "a" "C", sjis);
  char part[] = "abcd";
  // The count alone sets the end: two letters change, "cd" stays, and the count is returned.
  EXPECT_EQ(2u, CharUpperBuffA(part, 2));
  EXPECT_STREQ("ABcd", part);
  // A value whose high part is zero is a character, not an address, so it must be recognised
  // before anything is read through it. The upper-case letter comes back in the same form.
  EXPECT_EQ(reinterpret_cast<LPSTR>(static_cast<uintptr_t>('Q')),
            CharUpperA(reinterpret_cast<LPSTR>(static_cast<uintptr_t>('q'))))
      << "a character in the pointer's low word";
}

TEST(NumbersAndCaseTest, WideFormatting) {
  WCHAR out[128];
  // %s takes a 16-bit string and %S a narrow one. %-3S pads "ab" on the right to three places, %5s
  // pads on the left to five, and %% gives a single percent sign.
  const std::u16string expected = u"\u6F22=-7 00ab [ab ] \u3042%   ab";
  EXPECT_EQ(static_cast<int>(expected.size()),
            swprintf(out, u"%s=%d %04x [%-3S] %c%%%5s", u"\u6F22", -7, 0xAB, "ab", u'\u3042', u"ab"));
  EXPECT_EQ(expected, std::u16string(out));
  // 'l' is 32 bits wide, as on Windows.
  swprintf(out, u"%.2s|%lu|%I64d", u"abc", static_cast<DWORD>(4000000000u), 1LL << 40);
  EXPECT_EQ(std::u16string(u"ab|4000000000|1099511627776"), std::u16string(out));
}

class ModuleTest : public quibtest::HostedTest {};

TEST_F(ModuleTest, LoadAndLookUpByName) {
  HMODULE libc = LoadLibrary("libc.so.6");
  ASSERT_NE(nullptr, libc);
  EXPECT_NE(nullptr, GetProcAddress(libc, "strlen"));
  EXPECT_EQ(nullptr, GetProcAddress(libc, "no_such_symbol_here"));
  // MAKEINTRESOURCEA stores the number in the pointer itself, so GetProcAddress has to tell it
  // from a name before reading it as a string.
  EXPECT_EQ(nullptr, GetProcAddress(libc, MAKEINTRESOURCEA(43)))
      << "ordinal 43 is the name ordinal_43, which the library lacks";
  EXPECT_EQ(nullptr, GetProcAddress(nullptr, "strlen"));
  EXPECT_EQ(nullptr, LoadLibrary("/nonexistent/module.so"));
  EXPECT_EQ(0, FreeLibrary(libc)) << "nothing is released";
}

}  // namespace
