/*
 * Checks a comment record that starts with two ids and no heading or lines, then takes a heading
 * and lines appended in order. Reading a heading or line that is not there gives a null pointer,
 * and lengths count UTF-16 units.
 */
#include "ce/yourei_comment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(YoureiComment, ANewCommentHasNoHeading) {
  CYoureiComment comment(12, -3);
  EXPECT_EQ(12, comment.GetYoureiID());
  EXPECT_EQ(-3, comment.GetYoureiSubID());
  EXPECT_EQ(0, comment.GetMidashiLen());
  EXPECT_EQ(nullptr, comment.GetMidashiStr());
  EXPECT_EQ(0, comment.GetYoureiLineNum());
  EXPECT_EQ(nullptr, comment.GetYoureiStr(0));
  comment.SetMidashiStr(u"使い方");
  EXPECT_EQ(3, comment.GetMidashiLen());
  EXPECT_EQ(std::u16string(u"使い方"), std::u16string(comment.GetMidashiStr()));
}

TEST(YoureiComment, LinesDropTabsAndHoldOneWord) {
  struct Case {
    const char* name;
    const char16_t* text;
    const char16_t* kept;
    int attribute;
  };
  const Case cases[] = {
      {"a tab between two units", u"a\tb", u"ab", 0},
      {"tabs only", u"\t\t", u"", 0},
      {"no tab", u"例文です", u"例文です", 7},
  };
  CYoureiComment comment(1, 0);
  // All lines are added before any is read, so the loop below also checks that each index keeps
  // its own text and attribute.
  for (const Case& c : cases) comment.AddYoureiStr(c.text, c.attribute);
  ASSERT_EQ(3, comment.GetYoureiLineNum());
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    const SHORT length = static_cast<SHORT>(std::u16string(c.kept).size());
    EXPECT_EQ(std::u16string(c.kept), std::u16string(comment.GetYoureiStr(i))) << c.name;
    EXPECT_EQ(c.attribute, comment.GetYoureiStrAttrib(i)) << c.name;
    EXPECT_EQ(1, comment.GetYoureiWordNum(i)) << c.name;
    // Index 0 means the whole line and words count from 1. "a\tb" gives 2, as the tab is gone
    // before the length is taken.
    EXPECT_EQ(length, comment.GetYoureiLenAt(i, 0)) << c.name << ": the whole line";
    EXPECT_EQ(length, comment.GetYoureiLenAt(i, 1)) << c.name << ": the first word";
    EXPECT_EQ(0, comment.GetYoureiLenAt(i, 2)) << c.name << ": no second word";
  }
}

}  // namespace
