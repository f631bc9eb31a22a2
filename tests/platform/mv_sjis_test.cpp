/*
 * Checks the conversion of text between UCS-2 and Shift-JIS in both directions. Both functions
 * take an input length and an output capacity, and return how many units they wrote, bytes one way
 * and UCS-2 units the other. With a null output they return the size the text needs. The tests
 * compare by the returned count, because a full output carries no terminator.
 */
#include "platform/core/mv_sjis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/hosted_test.h"

namespace {

class SjisTest : public quibtest::HostedTest {};

const unsigned char* B(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

struct RoundTripCase {
  const char* name;
  std::u16string text;
  std::string sjis;
};

TEST_F(SjisTest, RoundTrips) {
  const RoundTripCase cases[] = {
      {"kana and kanji", u"あ漢", "\x82\xA0\x8A\xBF"},
      {"ASCII", u"dic01", "dic01"},
      {"half-width katakana are single bytes", u"ｱｶﾞ", "\xB1\xB6\xDE"},
      {"full-width forms", u"～－", "\x81\x60\x81\x7C"},
      {"vendor rows", u"①髙", "\x87\x40\xFB\xFC"},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    unsigned char sjis[32] = {};
    DWORD bytes = UCS2toSJIS(c.text.c_str(), kSjisWholeText, sjis, sizeof sjis);
    EXPECT_EQ(c.sjis, std::string(reinterpret_cast<char*>(sjis), bytes));
    EXPECT_EQ(bytes, UCS2toSJIS(c.text.c_str(), kSjisWholeText, nullptr, 0)) << "size query";

    WCHAR back[16] = {};
    DWORD units = SJIStoUCS2(sjis, bytes, back, 16);
    EXPECT_EQ(c.text, std::u16string(back, units));
    // Reading the whole text depends on a zero byte after it; the zeroed 32-byte buffer supplies
    // one.
    EXPECT_EQ(units, SJIStoUCS2(sjis, kSjisWholeText, nullptr, 0)) << "size query";
  }
}

TEST_F(SjisTest, LengthsLimitTheInput) {
  WCHAR out[8] = {};
  // The length counts input units: two bytes here make one character, while one UCS-2 unit below
  // makes two bytes.
  EXPECT_EQ(1u, SJIStoUCS2(B("\x82\xA0\x8A\xBF"), 2, out, 8));
  EXPECT_EQ(u'あ', out[0]);
  unsigned char bytes[8] = {};
  EXPECT_EQ(2u, UCS2toSJIS(u"あ漢", 1, bytes, 8));
  EXPECT_EQ(0, memcmp(bytes, "\x82\xA0", 2));
  // A length past the terminator stops at it.
  EXPECT_EQ(2u, SJIStoUCS2(B("\x82\xA0\x8A\xBF"), 100, nullptr, 0));
}

TEST_F(SjisTest, FullOutputIsNotTerminatedAndNeverOverrun) {
  WCHAR units[3] = {0x1111, 0x1111, 0x1111};
  EXPECT_EQ(2u, SJIStoUCS2(B("\x82\xA0\x8A\xBF\x82\xA2"), kSjisWholeText, units, 2));
  EXPECT_EQ(u'あ', units[0]);
  EXPECT_EQ(u'漢', units[1]);
  EXPECT_EQ(0x1111, units[2]);

  unsigned char bytes[4] = {0x55, 0x55, 0x55, 0x55};
  // Three bytes of room cut the second character in half: its lead byte 0x8A is written and
  // counted without its trail byte.
  EXPECT_EQ(3u, UCS2toSJIS(u"あ漢", kSjisWholeText, bytes, 3));
  EXPECT_EQ(0, memcmp(bytes, "\x82\xA0\x8A", 3));
  EXPECT_EQ(0x55, bytes[3]);

  unsigned char untouched[2] = {0x55, 0x55};
  // A real buffer of size 0 gives 0, unlike a null buffer, which asks for the size.
  EXPECT_EQ(0u, UCS2toSJIS(u"あ", kSjisWholeText, untouched, 0));
  EXPECT_EQ(0x55, untouched[0]);
}

TEST_F(SjisTest, EmptyAndUnconvertibleText) {
  WCHAR out[4] = {0x1111};
  EXPECT_EQ(0u, SJIStoUCS2(B(""), kSjisWholeText, out, 4));
  EXPECT_EQ(0, out[0]);
  EXPECT_EQ(0u, SJIStoUCS2(nullptr, 5, out, 4));
  unsigned char bytes[4] = {0x55};
  EXPECT_EQ(0u, UCS2toSJIS(u"", kSjisWholeText, bytes, 4));
  EXPECT_EQ(0, bytes[0]);

  // A character without a Shift-JIS code becomes "?", a byte that is no
  // Shift-JIS character "・". The text is UCS-2: each half of a surrogate
  // pair is a character of its own.
  EXPECT_EQ(1u, UCS2toSJIS(u"啞", kSjisWholeText, bytes, 4));
  EXPECT_EQ('?', bytes[0]);
  EXPECT_EQ(2u, UCS2toSJIS(u"𠮟", kSjisWholeText, bytes, 4));
  EXPECT_EQ(0, memcmp(bytes, "??", 2));
  EXPECT_EQ(1u, SJIStoUCS2(B("\xFF"), kSjisWholeText, out, 4));
  EXPECT_EQ(u'・', out[0]);
}

}  // namespace
