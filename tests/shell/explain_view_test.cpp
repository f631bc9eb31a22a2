/*
 * Checks a list of explanation lines together with the kind, kind name and tool tip kept beside
 * it. Add copies text and attributes into numbered lines, GetDataLn puts one line into the
 * caller's object, and assignment and ClearExplainView act on lines, kind and tool tip together.
 * Each test builds its own views, so the tests share no state and can run in any order.
 */
#include "ce/explain_view.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Text(const WCHAR* s) { return s != nullptr ? std::u16string(s) : u"(none)"; }

TEST(ExplainView, AddAppendsLinesOfTheGivenLength) {
  CExplainView view;
  // Longer than the two units added first: the third entry is 1, so a 0 at m_pAttr[2] is the
  // terminator and not a copied value.
  const WORD attributes[] = {1, 0, 1, 1};
  // Add answers 0 for a text it drops and for one it stores alike, so the tests look at the number
  // of lines to tell which happened.
  EXPECT_EQ(0, view.Add(nullptr, nullptr, 3, 3, 0));
  EXPECT_EQ(0, view.Add(u"", nullptr, 0, 3, 0));
  EXPECT_EQ(0, view.GetDataNum()) << "null and empty texts add nothing";
  EXPECT_EQ(0, view.Add(u"誤用です", attributes, 2, 3, 9));
  EXPECT_EQ(0, view.Add(u"見出し", nullptr, 3, 2, 0));
  EXPECT_EQ(0, view.Add(u"x", nullptr, 0, 1, 0));
  ASSERT_EQ(3, view.GetDataNum()) << "a line of length 0 counts";

  CExplainViewLn line;
  ASSERT_EQ(1, view.GetDataLn(0, &line));
  EXPECT_EQ(u"誤用", Text(line.m_pText)) << "exactly `length` units";
  EXPECT_EQ(2, line.m_nLength);
  EXPECT_EQ(3u, line.m_dwKind);
  EXPECT_EQ(9u, line.m_dwValue);
  EXPECT_EQ(1, line.m_pAttr[0]);
  EXPECT_EQ(0, line.m_pAttr[1]);
  EXPECT_EQ(0, line.m_pAttr[2]) << "the attributes end in a 0";

  ASSERT_EQ(1, view.GetDataLn(1, &line));
  EXPECT_EQ(u"見出し", Text(line.m_pText));
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(0, line.m_pAttr[i]) << "no attributes given, unit " << i;

  ASSERT_EQ(1, view.GetDataLn(2, &line));
  EXPECT_EQ(nullptr, line.m_pText);
  EXPECT_EQ(0, line.m_nLength);
  EXPECT_EQ(0u, line.m_dwKind) << "an empty line keeps nothing";

  EXPECT_EQ(0, view.GetDataLn(3, &line));
  EXPECT_EQ(0, view.GetDataLn(-1, &line));
  EXPECT_EQ(nullptr, line.m_pText) << "a failed look-up leaves the line untouched";
}

TEST(ExplainView, ALengthPastTheTextIsNotReadPastItsEnd) {
  CExplainViewLn line(u"ab", nullptr, 5, 3, 0);
  EXPECT_EQ(5, line.m_nLength);
  EXPECT_EQ(u"ab", Text(line.m_pText));
  EXPECT_EQ(0, line.m_pText[4]);
}

// The name is cut at 30 units and the tool tip at 64. An empty text leaves the old one in place,
// but an empty name does not hold back the kind number, which still becomes 5.
TEST(ExplainView, KindNameAndToolTipAreCutAndKeptWhenEmpty) {
  CExplainView view;
  const std::u16string seventy(70, u'あ');
  view.SetExplainToolTip(seventy.c_str());
  EXPECT_EQ(std::u16string(64, u'あ'), Text(view.GetExplainToolTip()));
  view.SetExplainToolTip(u"");
  view.SetExplainToolTip(nullptr);
  EXPECT_EQ(std::u16string(64, u'あ'), Text(view.GetExplainToolTip()));

  view.SetExplainKind(4, std::u16string(40, u'k').c_str());
  EXPECT_EQ(std::u16string(30, u'k'), Text(view.GetExplainKindName()));
  view.SetExplainKind(5, u"");
  EXPECT_EQ(5u, view.GetExplainKind());
  EXPECT_EQ(std::u16string(30, u'k'), Text(view.GetExplainKindName()));
  view.SetExplainKind(6, u"短い");
  EXPECT_EQ(u"短い", Text(view.GetExplainKindName())) << "a shorter name replaces the whole field";

  view.Add(u"a", nullptr, 1, 3, 0);
  ClearExplainView(view);
  EXPECT_EQ(0, view.GetDataNum());
  EXPECT_EQ(0u, view.GetExplainKind());
  EXPECT_EQ(u"", Text(view.GetExplainKindName()));
  EXPECT_EQ(u"", Text(view.GetExplainToolTip()));
}

TEST(ExplainView, ACopyTakesLinesInOrderWithKindAndToolTipAndDropsEmptyLines) {
  CExplainView source;
  const WORD attributes[] = {0, 1};
  AppendExplainData(source, u"見出し", nullptr, 3, EXPLAIN_LINE_HEADING, 0);
  AppendExplainData(source, u"x", nullptr, 0, 3, 0);
  AppendExplainData(source, u"-", nullptr, 1, EXPLAIN_LINE_SEPARATOR, 0);
  AppendExplainData(source, u"本文", attributes, 2, 3, 0);
  source.SetExplainKind(7, u"誤用");
  source.SetExplainToolTip(u"ヒント");

  CExplainView copy;
  copy.Add(u"old", nullptr, 3, 3, 0);
  copy = source;
  ASSERT_EQ(3, copy.GetDataNum());
  CExplainViewLn line;
  const char16_t* expected[] = {u"見出し", u"-", u"本文"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(1, copy.GetDataLn(i, &line));
    EXPECT_EQ(expected[i], Text(line.m_pText)) << "line " << i;
  }
  EXPECT_EQ(1, line.m_pAttr[1]);
  EXPECT_EQ(7u, copy.GetExplainKind());
  EXPECT_EQ(u"誤用", Text(copy.GetExplainKindName()));
  EXPECT_EQ(u"ヒント", Text(copy.GetExplainToolTip()));

  ClearExplainView(copy);
  EXPECT_EQ(4, source.GetDataNum()) << "the source is independent of its copy";
  // Index 3 here is index 2 in the copy, because the zero-length line at index 1 was not taken
  // over.
  ASSERT_EQ(1, source.GetDataLn(3, &line));
  EXPECT_EQ(u"本文", Text(line.m_pText));
}

}  // namespace
