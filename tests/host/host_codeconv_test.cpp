/*
 * Exercises the host's text converters: Shift JIS (code page 932) and UCS-2 through functions
 * fetched with Entry, and the UTF-8 and UTF-16 helpers called directly. A fetched function hands
 * back an allocated string through an out pointer, which the caller must free; Take does so while
 * turning it into a std::string to compare. The Shift JIS functions take a replacement for what
 * they cannot convert, the UCS-2 ones use U+FFFD.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host_test_util.h"

using quibhost::Utf16ToUtf8;
using quibhost::Utf8ToUtf16;
using quibhost_test::Entry;

namespace {

// Takes a converted string out of the host's allocation; "<null>" when the
// out pointer stayed null.
std::string Take(char* s) {
  // A std::string must not be built from null, and the marker keeps this case apart from an empty
  // result.
  if (!s) return "<null>";
  std::string out = s;
  free(s);
  return out;
}

std::string Take(WCHAR* s) {
  if (!s) return "<null>";
  std::string out = Utf16ToUtf8(s);
  free(s);
  return out;
}

const char kNihongoSjis[] = "\x93\xFA\x96\x7B\x8C\xEA";  // 日本語 in code page 932

TEST(HostCodeConv, ShiftJisRoundTrip) {
  quibhost::Host host;
  auto to_sjis = Entry<CMFT_WcsToSjisFn>(host, CMFT_WCS_TO_SJIS);
  auto from_sjis = Entry<CMFT_SjisToWcsFn>(host, CMFT_SJIS_TO_WCS);
  std::u16string text = Utf8ToUtf16("日本語");
  char* sjis = nullptr;
  // The count is in bytes, two per character here, without the terminator; the way back counts 3
  // UTF-16 units.
  EXPECT_EQ(6, to_sjis(text.c_str(), &sjis, "?", 0));
  std::string bytes = Take(sjis);
  EXPECT_EQ(std::string(kNihongoSjis), bytes);

  WCHAR* wide = nullptr;
  EXPECT_EQ(3, from_sjis(bytes.c_str(), &wide, "・", 0));
  EXPECT_EQ("日本語", Take(wide));
}

TEST(HostCodeConv, CodePage932ExtensionsConvert) {
  quibhost::Host host;
  char* sjis = nullptr;
  // A circled digit and a roman numeral (the vendor rows of code page 932)
  // and the yen sign's ASCII neighbour, the backslash, kept as it is.
  Entry<CMFT_WcsToSjisFn>(host, CMFT_WCS_TO_SJIS)(Utf8ToUtf16("①Ⅰ\\").c_str(), &sjis, "?", 0);
  EXPECT_EQ(std::string("\x87\x40\x87\x54\x5C"), Take(sjis));
}

// One conversion to code page 932. A null `replacement` means that unconvertible characters are
// dropped; `expected` holds the raw bytes, or Take's "<null>".
struct ToSjisCase {
  const char* what;
  const char* utf8;
  const char* replacement;
  std::string expected;
};

TEST(HostCodeConv, WideToShiftJisReplacesWhatCodePage932Lacks) {
  const ToSjisCase cases[] = {
      {"a character outside the basic plane becomes one replacement", "a😀b", "?", "a?b"},
      {"a rare kanji outside code page 932", "𠮟る", "?", "?\x82\xE9"},
      {"a character of the basic plane that code page 932 lacks", "a€b", "?", "a?b"},
      {"without replacement the character is dropped", "a😀b", nullptr, "ab"},
      {"nothing convertible and no replacement: out stays null", "😀", nullptr, "<null>"},
      {"empty text: out stays null", "", "?", "<null>"},
  };
  quibhost::Host host;
  auto to_sjis = Entry<CMFT_WcsToSjisFn>(host, CMFT_WCS_TO_SJIS);
  for (const ToSjisCase& c : cases) {
    // Null again for each row: Take has freed the last result, and the rows expecting "<null>"
    // need a pointer the call left alone.
    char* out = nullptr;
    to_sjis(Utf8ToUtf16(c.utf8).c_str(), &out, c.replacement, 0);
    EXPECT_EQ(c.expected, Take(out)) << c.what;
  }
  char* out = nullptr;
  // Spelled out in units because well-formed UTF-8 cannot encode a lone surrogate. The b behind it
  // must survive.
  const WCHAR lone_surrogate[] = {u'a', 0xD800, u'b', 0};
  to_sjis(lone_surrogate, &out, "?", 0);
  EXPECT_EQ("a?b", Take(out)) << "a lone surrogate is replaced";
}

struct FromSjisCase {
  const char* what;
  std::string sjis;
  const char* replacement;
  std::string expected_utf8;
};

// A lead byte takes the next byte with it only if that can be a trail byte: 0x85 0x40 gives one
// replacement, but after 0x81 the space 0x20 is kept, as trail bytes start at 0x40.
TEST(HostCodeConv, ShiftJisToWideReplacesBadBytes) {
  // Some literals are split before B, which the hex escape would otherwise take in as another
  // digit.
  const FromSjisCase cases[] = {
      {"a byte that is no character", "A\xFF" "B", "・", "A・B"},
      {"an unassigned double-byte code is one character", "A\x85\x40" "B", "・", "A・B"},
      {"a lead byte cut off at the end", "A\x81", "・", "A・"},
      {"a lead byte without a trail byte keeps the next byte", "A\x81 B", "・", "A・ B"},
      {"half-width katakana", "\xB6\xC5", "・", "ｶﾅ"},
      {"without replacement the bytes are dropped", "A\xFF", nullptr, "A"},
      {"nothing convertible and no replacement: out stays null", "\xFF", nullptr, "<null>"},
      {"empty text: out stays null", "", "・", "<null>"},
  };
  quibhost::Host host;
  auto from_sjis = Entry<CMFT_SjisToWcsFn>(host, CMFT_SJIS_TO_WCS);
  for (const FromSjisCase& c : cases) {
    WCHAR* out = nullptr;
    from_sjis(c.sjis.c_str(), &out, c.replacement, 0);
    EXPECT_EQ(c.expected_utf8, Take(out)) << c.what;
  }
}

// The converters are kept between calls: threads converting at once must
// never share one, and a call cut off by a bad byte must leave nothing
// behind for the next.
TEST(HostCodeConv, ThreadsConvertingAtOnceEachGetWholeResults) {
  quibhost::Host host;
  auto to_sjis = Entry<CMFT_WcsToSjisFn>(host, CMFT_WCS_TO_SJIS);
  auto from_sjis = Entry<CMFT_SjisToWcsFn>(host, CMFT_SJIS_TO_WCS);
  const std::u16string text = Utf8ToUtf16("日本語のかな漢字変換");
  std::atomic<int> wrong{0};
  auto work = [&] {
    for (int i = 0; i < 300; ++i) {
      char* sjis = nullptr;
      to_sjis(text.c_str(), &sjis, "?", 0);
      const std::string bytes = Take(sjis);
      WCHAR* cut = nullptr;
      // The added 0x81 is a lead byte with nothing after it. Were it kept in the converter, the
      // next call would join it to 0x93, the first byte of 日.
      from_sjis((bytes + "\x81").c_str(), &cut, "・", 0);
      if (Take(cut) != "日本語のかな漢字変換・") ++wrong;
      WCHAR* wide = nullptr;
      from_sjis(bytes.c_str(), &wide, "・", 0);
      if (Take(wide) != "日本語のかな漢字変換") ++wrong;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(work);
  // The threads refer to locals of this test, so they must end before the total is read and the
  // locals go away.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(0, wrong.load());
}

TEST(HostCodeConv, Ucs2KeepsTheBasicPlaneAndReplacesTheRest) {
  quibhost::Host host;
  auto to_ucs2 = Entry<CMFT_WcsUcs2Fn>(host, CMFT_WCS_TO_UCS2);
  auto from_ucs2 = Entry<CMFT_WcsUcs2Fn>(host, CMFT_UCS2_TO_WCS);

  WCHAR* ucs2 = nullptr;
  EXPECT_EQ(4, to_ucs2(Utf8ToUtf16("かな漢字").c_str(), &ucs2));
  ASSERT_NE(nullptr, ucs2);
  WCHAR* back = nullptr;
  EXPECT_EQ(4, from_ucs2(ucs2, &back));
  // Freed by hand, as this string went into from_ucs2 and not through Take.
  free(ucs2);
  EXPECT_EQ("かな漢字", Take(back));

  ucs2 = nullptr;
  to_ucs2(Utf8ToUtf16("a😀b").c_str(), &ucs2);
  EXPECT_EQ("a\uFFFDb", Take(ucs2)) << "a surrogate pair has no UCS-2 form";

  const WCHAR with_surrogate[] = {u'a', 0xDC00, 0};
  back = nullptr;
  from_ucs2(with_surrogate, &back);
  EXPECT_EQ("a\uFFFD", Take(back)) << "a surrogate unit is no UCS-2 character";

  // A non-null marker that is never dereferenced: finding null afterwards proves that the call
  // itself wrote it.
  ucs2 = reinterpret_cast<WCHAR*>(1);
  to_ucs2(u"", &ucs2);
  EXPECT_EQ(nullptr, ucs2) << "nothing produced: out is null";
  back = reinterpret_cast<WCHAR*>(1);
  from_ucs2(u"", &back);
  EXPECT_EQ(nullptr, back);
}

TEST(HostUtf, Utf8AndUtf16HelpersRoundTripAndReplaceBadInput) {
  EXPECT_EQ(u"日本\U0001F600", Utf8ToUtf16("日本😀"));
  EXPECT_EQ("日本😀", Utf16ToUtf8(u"日本\U0001F600"));
  // Each byte of the overlong form gets its own U+FFFD, but the cut-off sequence below gets one
  // for its two bytes.
  EXPECT_EQ(u"a\uFFFD\uFFFDb", Utf8ToUtf16("a\xC0\xAF" "b")) << "an overlong form";
  EXPECT_EQ(u"\uFFFDb", Utf8ToUtf16("\xE6\x97" "b")) << "a cut-off sequence";
  EXPECT_EQ("\xEF\xBF\xBD", Utf16ToUtf8(std::u16string(1, char16_t(0xD800))));
}

// The upper limit is tried from both sides: F4 8F BF BF is U+10FFFF and passes, F4 90 80 80 would
// be the next code point and fails.
TEST(HostUtf, OnlyWellFormedUtf8PassesAndLongOrUnprintableArgumentsAreNamedByLength) {
  const struct {
    const char* what;
    std::string bytes;
    bool valid;
  } cases[] = {
      {"ASCII and kana", "a\xE3\x81\x82", true},
      {"four bytes up to U+10FFFF", "\xF4\x8F\xBF\xBF", true},
      {"an invalid lead", "\xC3\x28", false},
      {"an overlong form", "\xC0\xAF", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"a cut-off sequence", "\xE6\x97", false},
      {"a stray continuation byte", "\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.valid, quibhost::IsUtf8(c.bytes)) << c.what;

  EXPECT_EQ(" 'かみ'", quibhost::Described("かみ"));
  EXPECT_EQ(" --frob", quibhost::Described("--frob", false));
  // Text that is too long or holds a control character is given by its length alone; bytes that
  // are not UTF-8 are counted as bytes, since they have no characters to count.
  EXPECT_EQ(" of 65 characters", quibhost::Described(std::string(65, 'x')));
  EXPECT_EQ(" of 3 characters", quibhost::Described("a\x1B" "b")) << "a control character";
  EXPECT_EQ(" of 2 bytes that are not UTF-8", quibhost::Described("\xC3\x28"));
}

}  // namespace
