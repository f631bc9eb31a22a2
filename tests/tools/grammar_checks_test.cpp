/*
 * Checks two yes/no rules against tables of hand-picked bytes: whether a word may follow what
 * stands before it, and whether a phrase may end after a word. Both FirstWordAccepts and
 * MayEndPhrase take a style value, and some byte patterns are tried under two styles because the
 * answer changes with it. The cases do not depend on each other, and a failing one is reported by
 * its name.
 */
#include "tools/mkgrammar/grammar_checks.h"

#include <gtest/gtest.h>

namespace mkgrammar {
namespace {

// The generator decides which word of a row the analyser takes from the same
// connection test the analyser runs; these cases pin that test.
TEST(GrammarChecks, FirstWordTestFollowsTheConnectionRules) {
  constexpr int kStandard = 0, kColloquial = 0x1000;
  // `f` holds the class bytes of the word to be attached and `j` those of what stands before it.
  // In the pair た and 書い both last bytes are 0x42. For 書き the second is 0x40, so the 0x02 bit
  // differs and the word is refused. た and 読ん, 0x42 and 0x82, share only 0x02, which is not
  // enough.
  struct Case {
    const char* name;
    ClassBytes f;
    std::array<uint8_t, 5> j;
    int style;
    bool accepts;
  } cases[] = {
      {"noun particle after a noun", {0x31, 0, 0, 0, 0}, {0x20, 0, 0, 0, 0}, kStandard, true},
      {"noun bit is cleared without 0x01", {0x30, 0, 0, 0, 0}, {0x20, 0, 0, 0, 0}, kStandard, false},
      {"た after 書い (unvoiced euphonic)", {0, 0x02, 0xFE, 0xD8, 0x42}, {0, 0, 0x80, 0, 0x42}, kStandard, true},
      {"た not after 書き (ren'you): the variant bit differs", {0, 0x02, 0xFE, 0xD8, 0x42}, {0, 0, 0x80, 0, 0x40},
       kStandard, false},
      {"ます after 書き", {0, 0, 0xFC, 0xD8, 0x40}, {0, 0, 0x80, 0, 0x40}, kStandard, true},
      {"ます not after 書い", {0, 0, 0xFC, 0xD8, 0x40}, {0, 0, 0x80, 0, 0x42}, kStandard, false},
      {"た after 食べ (ichidan needs no variant)", {0, 0x02, 0xFE, 0xD8, 0x42}, {0, 0, 0x40, 0, 0xC0}, kStandard, true},
      {"た not after 読ん (voiced)", {0, 0x02, 0xFE, 0xD8, 0x42}, {0, 0, 0x80, 0, 0x82}, kStandard, false},
      {"no common form", {0, 0, 0xFC, 0xD8, 0x80}, {0, 0, 0x80, 0, 0x40}, kStandard, false},
      {"the ha row takes only words marked for it", {0, 0, 0xFC, 0xD8, 0x80}, {0, 0x08, 0x80, 0, 0x80}, kStandard,
       false},
      {"a word marked for the ha row", {0, 0x08, 0xFC, 0xD8, 0x80}, {0, 0x08, 0x80, 0, 0x80}, kStandard, true},
      {"wa-euphony verbs pass on F3 0x20", {0, 0, 0xFC, 0xF8, 0x42}, {0, 0, 0, 0x20, 0x40}, kStandard, true},
      {"a bare stem", {0, 0x02, 0x02, 0, 0x01}, {0, 0, 0x02, 0, 0x01}, kStandard, true},
      {"colloquial: a contracted hypothetical takes 0x0A words", {0, 0x02, 0xFE, 0xD8, 0x0A}, {0, 0, 0x40, 0, 0x0A},
       kColloquial, true},
      {"colloquial: ... and not plain hypothetical ones", {0, 0x0A, 0xFE, 0xD8, 0x08}, {0, 0, 0x40, 0, 0x0A},
       kColloquial, false},
      {"standard: the same pair passes on the forms", {0, 0x0A, 0xFE, 0xD8, 0x08}, {0, 0, 0x40, 0, 0x0A}, kStandard,
       true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.accepts, FirstWordAccepts(c.f, c.j, c.style)) << c.name;
}

TEST(GrammarChecks, WhichWordsMayEndAPhrase) {
  // The style can turn a refusal around: 0x08 ends a phrase only with 0x2000 and 0x0A only with
  // 0x1000. The last case sets `fin`, which marks a stem that cannot stand alone.
  struct Case {
    const char* name;
    uint8_t end, fin;
    int style;
    bool ends;
  } cases[] = {
      {"conclusive", 0x30, 0, 0, true},
      {"case particle", 0x81, 0, 0, true},
      {"mizen", 0x80, 0, 0, false},
      {"hypothetical", 0x08, 0, 0, false},
      {"hypothetical in the literary style", 0x08, 0, 0x2000, true},
      {"euphonic", 0x42, 0, 0, false},
      {"contracted hypothetical", 0x0A, 0, 0, false},
      {"contracted hypothetical in speech", 0x0A, 0, 0x1000, true},
      {"a stem that needs its ending", 0x01, 1, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.ends, MayEndPhrase(c.end, c.fin, c.style)) << c.name;
}

}  // namespace
}  // namespace mkgrammar
