#include "common/text_units.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using quibtext::UnitLength;

// The generators check their texts' lengths at compile time.
static_assert(UnitLength(u"語ab") == 3);
// A bounded count comes in the bound's type, so callers keep their own.
static_assert(std::is_same_v<decltype(UnitLength(u"ab", short{5})), short>);
static_assert(std::is_same_v<decltype(UnitLength(u"ab", 5u)), unsigned>);

TEST(UnitLength, CountsToTheTerminatorTheBoundOrNothing) {
  const char16_t unended[3] = {u'a', u'b', u'c'};  // no terminator: only the bound stops it
  const struct {
    const char* name;
    const char16_t* text;
    int most;
    int expected;
  } cases[] = {
      {"the terminator comes first", u"ab\0cd", 5, 2},
      {"the bound comes first", u"abcd", 2, 2},
      {"the bound on the terminator", u"ab", 2, 2},
      {"a text that lacks its terminator", unended, 3, 3},
      {"a bound of 0", u"ab", 0, 0},
      {"a bound below 0", u"ab", -1, 0},
      {"a null text", nullptr, 5, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, UnitLength(c.text, c.most)) << c.name;
  EXPECT_EQ(0u, UnitLength(static_cast<const char16_t*>(nullptr)));
  EXPECT_EQ(4u, UnitLength(reinterpret_cast<const unsigned char*>("\xB6\xB7\xB8\xB9")))
      << "the bytes of a reading count alike";
}

}  // namespace
