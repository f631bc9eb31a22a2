/*
 * Checks the string, memory, byte order and character kind helpers, most of them both for bytes
 * and for UTF-16 units. The comparisons look alike but differ in what they do at the end of a
 * string, in folding case and in the sign they return, and the copy and fill helpers differ in
 * argument order. The expected values fix these differences, so one helper cannot simply stand in
 * for another.
 */
#include "platform/mstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/byte_order.h"
#include "platform/char_kind.h"

namespace {

// Lets plain literals be passed to functions that take unsigned bytes. Only the pointer type
// changes, so 0xB1 is read as 177 and sorts after 'a'.
const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// One pattern and reading with the result of ystrcmp, which is a kind of match and not an order: 1
// for equal, 0 when the pattern ends first or has the wildcard at the first difference, and -1
// otherwise. B6 B8 against B6 B7 gives -1 although B8 is the greater byte.
struct ReadingMatchCase {
  const char* name;
  const char* pattern;
  const char* reading;
  int expected;
};

// Readings in reading code; "\xFD" is the wildcard.
const ReadingMatchCase kReadingMatches[] = {
    {"equal readings", "\xB6\xB7", "\xB6\xB7", 1},
    {"the pattern is a proper prefix", "\xB6", "\xB6\xB7", 0},
    {"the empty pattern is a prefix", "", "\xB6", 0},
    {"wildcard where they differ", "\xB6\xFD", "\xB6\xB7", 0},
    {"wildcard against the end of the reading", "\xB6\xFD", "\xB6", 0},
    {"other difference", "\xB6\xB8", "\xB6\xB7", -1},
    {"the reading is a proper prefix", "\xB6\xB7", "\xB6", -1},
};

TEST(YstrcmpTest, ReadingMatchWithWildcard) {
  for (const ReadingMatchCase& c : kReadingMatches) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, ystrcmp(U(c.pattern), U(c.reading)));
    std::u16string p(c.pattern, c.pattern + std::char_traits<char>::length(c.pattern));
    std::u16string r(c.reading, c.reading + std::char_traits<char>::length(c.reading));
    // Where char is signed, widening 0xB6 gives 0xFFB6. Keeping the low byte makes it 0x00B6, so
    // the wildcard stays 0xFD in the UTF-16 text.
    for (auto& ch : p) ch = static_cast<unsigned char>(ch);
    for (auto& ch : r) ch = static_cast<unsigned char>(ch);
    EXPECT_EQ(c.expected, ystrcmp_w(p.c_str(), r.c_str())) << "UTF-16 twin";
  }
}

TEST(CompareTest, OrderFoldedAndCounted) {
  EXPECT_EQ(0, yystrcmp(U("abc"), U("abc")));
  EXPECT_EQ(-1, yystrcmp(U("ab"), U("abc"))) << "a shorter string sorts first";
  EXPECT_EQ(1, yystrcmp(U("\xB1"), U("a"))) << "units compare unsigned";
  EXPECT_EQ(-1, yystrcmp_w(u"ab", u"ac"));

  EXPECT_EQ(0, yystricmp(U(""), U("anything")));
  // The two sides are not equal partners: the end of the first string gives 0, the end of the
  // second gives 1. Swapping the arguments therefore changes the answer.
  EXPECT_EQ(0, yystricmp(U("AB"), U("abc"))) << "a prefix in any case compares equal";
  EXPECT_EQ(1, yystricmp(U("abc"), U("AB")));
  EXPECT_EQ(-1, yystricmp(U("abc"), U("ABD")));
  EXPECT_EQ(0, yystricmp_w(u"ＡＢc", u"ａｂC")) << "full-width letters fold too";
  EXPECT_EQ(0, yystricmp_w(u"", u"x"));

  EXPECT_EQ(0, yystrincmp(U("ABx"), U("aby"), 2));
  // Within the count, the terminator of "ab" meets 'c' and sorts lower. The uncounted yystricmp
  // would take the same pair as a match.
  EXPECT_EQ(-1, yystrincmp(U("ab"), U("abc"), 3)) << "the terminator takes part";
  EXPECT_EQ(0, yystrincmp(U("a"), U("b"), 0));
  EXPECT_EQ(0, yystrincmp_w(u"Ｘa", u"ｘA", 2));

  EXPECT_EQ(0, mstrncmp(U("abX"), U("abY"), 2));
  EXPECT_EQ(1, mstrncmp(U("abY"), U("abX"), 3));
  EXPECT_EQ(-1, mstrncmp_w(u"A", u"a", 1)) << "no folding";

  EXPECT_EQ(0, Compare2StringW(u"abc", u"abc"));
  EXPECT_EQ(-1, Compare2StringW(u"abc", u"abd"));
  // A longer string sorts before its own prefix here, the reverse of yystrcmp, while differing
  // units still compare in the usual way.
  EXPECT_EQ(-1, Compare2StringW(u"abc", u"ab"));
  EXPECT_EQ(1, Compare2StringW(u"ab", u"abc"));
}

TEST(CopyTest, CopiesFillsAndSearches) {
  unsigned char buf[16] = {};
  EXPECT_EQ(3, mstrcpy(buf, U("abc")));
  EXPECT_EQ(3, mstrlen(buf));
  unsigned char* end = mstrcat(buf, U("de"));
  EXPECT_EQ(buf + 5, end);
  EXPECT_EQ(0, *end);
  EXPECT_EQ(buf + 3, mstrchr(buf, 'd'));
  // Unlike the standard strchr, a search for 0 does not find the terminator.
  EXPECT_EQ(nullptr, mstrchr(buf, 0));

  unsigned char key[8];
  EXPECT_EQ(2, dstrcpy(key,
                       U("\xB6\xB7\xFD"
                         "rest"),
                       0xFD));
  EXPECT_EQ(0, memcmp(key, "\xB6\xB7\xFD", 3)) << "the end unit is copied too";
  // The same copy with the arguments as end unit, source, target.
  EXPECT_EQ(2, mstrcpy_(0xFD, U("\xB6\xB7\xFD"), key));

  WCHAR w[8] = {};
  EXPECT_EQ(2, mstrcpy_w(w, u"ab"));
  EXPECT_EQ(w + 3, mstrcat_w(w, u"c"));
  EXPECT_EQ(3, mstrlen_w(w));
  EXPECT_EQ(w + 1, mstrchr_w(w, u'b'));
  EXPECT_EQ(1, dstrcpy_w(w, u"x|y", u'|'));
  EXPECT_EQ(1, mstrcpy2_w(w, u"x|y", u'|'));

  mstring(buf, 3, 'z');
  // The variant with the underscore takes value, count, target, where mstring takes target, count,
  // value.
  mstring_('y', 1, buf + 3);
  EXPECT_EQ(0, memcmp(buf, "zzzy", 4));
  m0string(buf, 2);
  EXPECT_EQ(0, buf[0] | buf[1]);
  mstring_w(w, 2, u'q');
  mstring2_w(u'r', 1, w + 2);
  EXPECT_EQ(std::u16string(u"qqr"), std::u16string(w, 3));
  m0string_w(w, 3);
  EXPECT_EQ(0, w[0] | w[1] | w[2]);
}

TEST(CopyTest, CopynumHandlesOverlapBothWays) {
  unsigned char up[] = "abcdef";
  // The arguments are count, source, target. Copying forward here would read bytes already
  // overwritten and give "ababab", so the copy must run from the end.
  copynum(4, up, up + 2);  // target above the source
  EXPECT_STREQ("ababcd", reinterpret_cast<char*>(up));
  unsigned char down[] = "abcdef";
  // Source and target have the same type, so the compiler does not notice when the order of one
  // variant is used with the other. This overlap needs a forward copy, as a backward one would
  // give "efefef".
  copynum_(4, down, down + 2);  // (count, target, source)
  EXPECT_STREQ("cdefef", reinterpret_cast<char*>(down));
  // A negative count copies nothing.
  copynum(-1, down, up);
  EXPECT_STREQ("ababcd", reinterpret_cast<char*>(up));
  WCHAR w[] = u"abcdef";
  copynum_w(3, w + 1, w);
  EXPECT_EQ(std::u16string(u"bcddef"), std::u16string(w));
  unsigned char four[4];
  copynum4("wxyz", four);
  EXPECT_EQ(0, memcmp(four, "wxyz", 4));
}

TEST(ByteOrderTest, LittleEndianHelpers) {
  unsigned char b[4];
  Word2Byte_LE(b, 0x1234);
  EXPECT_EQ(0x34, b[0]);
  EXPECT_EQ(0x1234, Byte2Word_LE(b));
  Dword2Byte_LE(b, 0x89ABCDEFu);
  EXPECT_EQ(0xEF, b[0]);
  EXPECT_EQ(0x89, b[3]);
  EXPECT_EQ(0x89ABCDEFu, Byte2Dword_LE(b));

  const WCHAR units[2] = {0x3042, 0x0041};
  unsigned char bytes[4];
  // Each unit goes out low byte first, so 0x3042 becomes 42 30.
  CopyWchar2Uchar_LE(2, units, bytes);
  EXPECT_EQ(0, memcmp(bytes, "\x42\x30\x41\x00", 4));
  WCHAR back[2];
  CopyUchar2Wchar_LE(2, bytes, back);
  EXPECT_EQ(0x3042, back[0]);
  EXPECT_EQ(2, CopyUchar2Wchar(2, bytes, back));
  unsigned char again[4];
  CopyWchar2Uchar(2, back, again);
  EXPECT_EQ(0, memcmp(bytes, again, 4));
}

TEST(CharKindTest, ShiftJisAndUtf16Kinds) {
  EXPECT_EQ(1, IsSurrogatePair(0xD842, 0xDF9F));
  EXPECT_EQ(0, IsSurrogatePair(0xDF9F, 0xD842));
  EXPECT_EQ(1, MbyteKorH(0x81));
  EXPECT_EQ(0, MbyteKorH(0xB1)) << "half-width katakana";
  EXPECT_EQ(0, MbyteKorH('a'));

  // "a漢ｱ": 'a', 0x8A 0xBF, 0xB1.
  const unsigned char text[] = {'a', 0x8A, 0xBF, 0xB1, 0};
  EXPECT_EQ(0, StrnKorH(text, 1));
  // The second argument is a byte position counted from 1, and the result is 1 for a lead byte, 2
  // for a trail byte and 0 for a single one. The byte 0xBF alone would be half-width katakana, so
  // its kind follows from the bytes before it.
  EXPECT_EQ(1, StrnKorH(text, 2));
  EXPECT_EQ(2, StrnKorH(text, 3));
  EXPECT_EQ(0, StrnKorH(text, 4));
  EXPECT_EQ(0, StrnKorH(text, 9)) << "beyond the end";
  EXPECT_EQ(0, StrnKorH(text, 0));

  EXPECT_EQ(0, WcharKorH(u'a'));
  EXPECT_EQ(0, WcharKorH(u'ｱ'));
  EXPECT_EQ(1, WcharKorH(u'あ'));
  // The code 0x7F goes with the full-width あ, so a test for values below 0x80 would not give the
  // same answer.
  EXPECT_EQ(1, WcharKorH(0x7F));
}

}  // namespace
