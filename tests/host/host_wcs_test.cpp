/*
 * Checks the wide string functions a host puts in its common function table: copying, comparing,
 * searching, number reading, tokenising and case change on 16-bit units. Each test builds its own
 * host, fetches an entry by table offset with Entry and calls it through the typed pointer, so the
 * host's function runs and not the C library's. Where many inputs share one check, rows of a case
 * struct are looped over and the row's text names the failure. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

#include "host_test_util.h"

using quibhost_test::Entry;

namespace {

// Prefills the target, so a unit the copy never wrote can be told from a terminator it did write.
const WCHAR kFill = u'x';

struct NcpyCase {
  const char* what;
  std::u16string source;
  size_t n;
  std::u16string expected;  // all 8 units of the target afterwards
};

TEST(HostWcs, BoundedCopyStopsAtTerminatorOrN) {
  // Rows with an embedded zero give their length, since building from the bare literal would stop
  // at the zero: "ab", terminator and five fill units make 8. With n of 5, units 3 and 4 must stay
  // 'x', where the standard wcsncpy would pad them with zeros.
  const NcpyCase cases[] = {
      {"short source: copied with its terminator, the rest untouched", u"ab", 5,
       std::u16string(u"ab\0xxxxx", 8)},
      {"source of exactly n units: no terminator", u"abc", 3, u"abcxxxxx"},
      {"long source: n units, no terminator", u"abcdef", 3, u"abcxxxxx"},
      {"n of 0 writes nothing", u"abc", 0, u"xxxxxxxx"},
      {"empty source: just the terminator", u"", 4, std::u16string(u"\0xxxxxxx", 8)},
  };
  quibhost::Host host;
  auto wcsncpy = Entry<CMFT_WcsncpyFn>(host, CMFT_WCSNCPY);
  for (const NcpyCase& c : cases) {
    WCHAR target[8];
    std::fill(target, target + 8, kFill);
    EXPECT_EQ(target, wcsncpy(target, c.source.c_str(), c.n)) << c.what;
    // Compares a fixed 8 units, because a target cut at n has no terminator to stop at.
    EXPECT_EQ(c.expected, std::u16string(target, 8)) << c.what;
  }
}

TEST(HostWcs, LengthCopyAppendAndDuplicate) {
  quibhost::Host host;
  EXPECT_EQ(3u, Entry<CMFT_WcslenFn>(host, CMFT_WCSLEN)(u"日本語"));
  EXPECT_EQ(0u, Entry<CMFT_WcslenFn>(host, CMFT_WCSLEN)(u""));

  WCHAR buffer[16] = {};
  Entry<CMFT_WcscpyFn>(host, CMFT_WCSCPY)(buffer, u"かな");
  Entry<CMFT_WcscatFn>(host, CMFT_WCSCAT)(buffer, u"漢字");
  EXPECT_EQ(u"かな漢字", std::u16string(buffer));
  // The bound counts units appended, not the size of the buffer: 4 units plus 2 give 6, with the
  // terminator at index 6.
  Entry<CMFT_WcsncatFn>(host, CMFT_WCSNCAT)(buffer, u"abcdef", 2);
  EXPECT_EQ(u"かな漢字ab", std::u16string(buffer)) << "bounded append stops at n, terminated";
  Entry<CMFT_WcsncatFn>(host, CMFT_WCSNCAT)(buffer, u"z", 5);
  EXPECT_EQ(u"かな漢字abz", std::u16string(buffer));

  // The duplicate is a separate allocation that the caller releases with free.
  WCHAR* copy = Entry<CMFT_WcsdupFn>(host, CMFT_WCSDUP)(buffer);
  ASSERT_NE(nullptr, copy);
  EXPECT_NE(buffer, copy);
  EXPECT_EQ(u"かな漢字abz", std::u16string(copy));
  free(copy);
}

struct CompareCase {
  const char* what;
  std::u16string a, b;
  size_t n;
  int sign;  // -1, 0, 1
};

// Reduces a result to -1, 0 or 1, as only the sign of a comparison is compared here: 7 gives 1 - 0
// = 1, -3 gives 0 - 1 = -1.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(HostWcs, ComparisonsOrderByUnsignedUnits) {
  // U+FF21 against 'A' catches signed comparison: as a signed 16-bit value it would be negative
  // and sort first.
  const CompareCase exact[] = {
      {"equal", u"abc", u"abc", 8, 0},
      {"prefix sorts first", u"ab", u"abc", 8, -1},
      {"units above 0x7FFF sort after ASCII", u"\uFF21", u"A", 8, 1},
      {"differ only after n", u"abX", u"abY", 2, 0},
      {"case counts", u"abc", u"ABC", 8, 1},
  };
  // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61), so its row would change sign if letters were
  // folded to upper case.
  const CompareCase folded[] = {
      {"ASCII case ignored", u"AbC", u"aBc", 8, 0},
      {"full-width letters keep their case", u"\uFF21", u"\uFF41", 8, -1},
      {"differ only after n", u"abX", u"ABY", 2, 0},
      {"letters fold to lower case, so '_' sorts before 'A'", u"_", u"A", 8, -1},
  };
  quibhost::Host host;
  auto wcscmp = Entry<CMFT_WcscmpFn>(host, CMFT_WCSCMP);
  auto wcsncmp = Entry<CMFT_WcsncmpFn>(host, CMFT_WCSNCMP);
  auto wcsicmp = Entry<CMFT_WcscmpFn>(host, CMFT_WCSICMP);
  auto wcsnicmp = Entry<CMFT_WcsncmpFn>(host, CMFT_WCSNICMP);
  for (const CompareCase& c : exact) {
    EXPECT_EQ(c.sign, Sign(wcsncmp(c.a.c_str(), c.b.c_str(), c.n))) << c.what;
    // An n of 8 exceeds every string here, so the unbounded function must agree; rows with n of 2
    // differ in the third unit and would not.
    if (c.n == 8) {
      EXPECT_EQ(c.sign, Sign(wcscmp(c.a.c_str(), c.b.c_str()))) << c.what;
    }
  }
  for (const CompareCase& c : folded) {
    EXPECT_EQ(c.sign, Sign(wcsnicmp(c.a.c_str(), c.b.c_str(), c.n))) << c.what;
    if (c.n == 8) {
      EXPECT_EQ(c.sign, Sign(wcsicmp(c.a.c_str(), c.b.c_str()))) << c.what;
    }
  }
}

TEST(HostWcs, SearchesFindFirstOccurrenceOrNull) {
  quibhost::Host host;
  const WCHAR* s = u"漢字かな漢字";
  EXPECT_EQ(s + 1, Entry<CMFT_WcschrFn>(host, CMFT_WCSCHR)(s, u'字'));
  EXPECT_EQ(nullptr, Entry<CMFT_WcschrFn>(host, CMFT_WCSCHR)(s, u'x'));
  EXPECT_EQ(s + 6, Entry<CMFT_WcschrFn>(host, CMFT_WCSCHR)(s, 0)) << "the terminator is found";
  EXPECT_EQ(s + 2, Entry<CMFT_WcsstrFn>(host, CMFT_WCSSTR)(s, u"かな"));
  EXPECT_EQ(nullptr, Entry<CMFT_WcsstrFn>(host, CMFT_WCSSTR)(s, u"かなa"));
  EXPECT_EQ(s, Entry<CMFT_WcsstrFn>(host, CMFT_WCSSTR)(s, u""));
  // The set lists な first, yet か at index 2 wins: position in the searched string decides, not
  // order in the set.
  EXPECT_EQ(s + 2, Entry<CMFT_WcspbrkFn>(host, CMFT_WCSPBRK)(s, u"なか"));
  EXPECT_EQ(nullptr, Entry<CMFT_WcspbrkFn>(host, CMFT_WCSPBRK)(s, u"xyz"));
}

struct NumberCase {
  const char* what;
  std::u16string text;
  int base;
  long value;
  size_t end;  // units read
};

TEST(HostWcs, NumberReadingFollowsStrtol) {
  // The end counts everything consumed, blanks and sign included: space, tab, '-', '4', '2' make
  // 5. A clamped number is still read through its last digit.
  const NumberCase cases[] = {
      {"plain", u"1234", 10, 1234, 4},
      {"blanks and sign, stops at a non-digit", u" \t-42x", 10, -42, 5},
      {"plus sign", u"+7", 10, 7, 2},
      {"no digits: 0 and nothing read", u"abc", 10, 0, 0},
      {"sign without digits reads nothing", u"-", 10, 0, 0},
      {"full-width digits are not digits", u"\uFF11", 10, 0, 0},
      {"hex prefix in base 16", u"0x1F", 16, 31, 4},
      {"hex prefix in base 10 reads the 0", u"0x1F", 10, 0, 1},
      {"base 0 reads octal", u"017", 0, 15, 3},
      {"overflow clamps", u"99999999999999999999999", 10, LONG_MAX, 23},
      {"underflow clamps", u"-99999999999999999999999", 10, LONG_MIN, 24},
  };
  quibhost::Host host;
  auto wcstol = Entry<CMFT_WcstolFn>(host, CMFT_WCSTOL);
  for (const NumberCase& c : cases) {
    WCHAR* end = nullptr;
    EXPECT_EQ(c.value, wcstol(c.text.c_str(), &end, c.base)) << c.what;
    EXPECT_EQ(c.end, static_cast<size_t>(end - c.text.c_str())) << c.what;
  }
  EXPECT_EQ(56, wcstol(u"56", nullptr, 10)) << "the end pointer may be null";
}

TEST(HostWcs, TokensSplitInPlace) {
  quibhost::Host host;
  auto wcstok = Entry<CMFT_WcstokFn>(host, CMFT_WCSTOK);
  // Needs a writable string that outlives the calls, since tokens are cut inside it. Both ',' and
  // ' ' separate, and runs of them yield no empty tokens.
  std::u16string text = u",,ab,,c d,";
  WCHAR* t = wcstok(text.data(), u", ");
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(u"ab", std::u16string(t));
  t = wcstok(nullptr, u", ");
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(u"c", std::u16string(t));
  t = wcstok(nullptr, u", ");
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(u"d", std::u16string(t));
  EXPECT_EQ(nullptr, wcstok(nullptr, u", "));
  EXPECT_EQ(nullptr, wcstok(nullptr, u", ")) << "stays finished";
}

TEST(HostWcs, TokenContinuationIsPerThread) {
  quibhost::Host host;
  auto wcstok = Entry<CMFT_WcstokFn>(host, CMFT_WCSTOK);
  std::u16string mine = u"a b c";
  ASSERT_EQ(u"a", std::u16string(wcstok(mine.data(), u" ")));
  // Another thread splits a string of its own to the end in between.
  std::thread other([&] {
    std::u16string theirs = u"x y";
    wcstok(theirs.data(), u" ");
    wcstok(nullptr, u" ");
    wcstok(nullptr, u" ");
  });
  // Joining first guarantees that the other thread has exhausted its string; with a shared
  // position the next call would return null instead of "b".
  other.join();
  WCHAR* t = wcstok(nullptr, u" ");
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(u"b", std::u16string(t));
}

TEST(HostWcs, CaseChangesAsciiLettersInPlace) {
  quibhost::Host host;
  std::u16string text = u"Ab\uFF41-z";
  EXPECT_EQ(text.data(), Entry<CMFT_WcscaseFn>(host, CMFT_WCSLWR)(text.data()));
  EXPECT_EQ(u"ab\uFF41-z", text);
  // U+FF41 is a full-width small letter, so this call is the one that shows only ASCII changes:
  // full Unicode mapping would give U+FF21.
  Entry<CMFT_WcscaseFn>(host, CMFT_WCSUPR)(text.data());
  EXPECT_EQ(u"AB\uFF41-Z", text);
}

}  // namespace
