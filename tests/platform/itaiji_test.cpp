/*
 * Checks the swap between the two forms of a character, the search for second forms, and two small
 * UTF-16 string helpers. The swap cases go through one helper that prepares the output buffer,
 * checks its tail and returns the written text. Lengths count UTF-16 units, so a surrogate pair
 * takes two.
 */
#include "platform/itaiji.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Swap(const std::u16string& s, int outMax) {
  // The question marks let the loop below tell zeros the function wrote from units it left alone.
  // When the text fills the buffer, n equals outMax and the loop checks nothing, so no terminator
  // is required.
  std::u16string out(static_cast<size_t>(outMax), u'?');
  int n = GetItaijiSwapStr(s.c_str(), static_cast<int>(s.size()), out.data(), outMax);
  for (int i = n; i < outMax; ++i) EXPECT_EQ(0, out[i]) << "padding at " << i;
  return out.substr(0, static_cast<size_t>(n));
}

struct SwapCase {
  const char* name;
  std::u16string in;
  int outMax;
  std::u16string expected;
};

TEST(ItaijiTest, SwapsBothWays) {
  // In the row with outMax 2, the first る takes one unit, the two-unit partner of 叱 no longer fits
  // and is skipped, and the last る takes the unit still free.
  const SwapCase cases[] = {
      {"first form to second", u"啞", 4, u"唖"},
      {"second form to first", u"唖", 4, u"啞"},
      {"surrogate pair to its partner", u"𠮟る", 4, u"叱る"},
      {"partner to the surrogate pair", u"叱る", 4, u"𠮟る"},
      {"characters in no row are kept", u"a唖b", 8, u"a啞b"},
      {"a pair that does not fit is dropped, the walk goes on", u"る叱る", 2, u"るる"},
      {"exactly full", u"鷗外", 2, u"鴎外"},
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, Swap(c.in, c.outMax));
  }
  WCHAR out[4] = {1, 1, 1, 1};
  EXPECT_EQ(0, GetItaijiSwapStr(nullptr, 3, out, 4));
  EXPECT_EQ(0, GetItaijiSwapStr(u"唖", 0, out, 4));
  EXPECT_EQ(1, out[0]) << "nothing written for an empty input";
}

TEST(ItaijiTest, NonPrintStandardIsTheSecondForm) {
  const std::u16string second = u"漢唖字";
  const std::u16string first = u"漢啞字";
  EXPECT_EQ(1, HasNonPrintStandard(second.c_str(), static_cast<short>(second.size())));
  EXPECT_EQ(0, HasNonPrintStandard(first.c_str(), static_cast<short>(first.size())));
  EXPECT_EQ(0, HasNonPrintStandard(second.c_str(), 1)) << "only n units are looked at";
  // The surrogate pair U+20B9F is a first form; its partner 叱 is not.
  const std::u16string pair = u"𠮟";
  EXPECT_EQ(0, HasNonPrintStandard(pair.c_str(), 2));
  EXPECT_EQ(1, HasNonPrintStandard(u"叱", 1));
  // Half of a pair is not the pair.
  EXPECT_EQ(0, HasNonPrintStandard(pair.c_str(), 1));
  EXPECT_EQ(0, HasNonPrintStandard(nullptr, 4));
}

TEST(ItaijiTest, StringHelpers) {
  EXPECT_EQ(1, itaijiIsEqualStr(u"唖", u"唖"));
  EXPECT_EQ(0, itaijiIsEqualStr(u"唖", u"唖a"));
  EXPECT_EQ(0, itaijiIsEqualStr(u"ab", u"a"));
  EXPECT_EQ(2, itaijiStrLen(u"𠮟"));
  EXPECT_EQ(0, itaijiStrLen(u""));
}

}  // namespace
