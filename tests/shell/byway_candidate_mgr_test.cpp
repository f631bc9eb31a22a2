#include "shell/byway_candidate_mgr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BywayCandidateMgr, AddRefusesEmptyTextsAndDuplicatesUnlessForced) {
  CBywayCandidateMgr list;
  EXPECT_EQ(-1, list.GetCursor());
  EXPECT_EQ(0, list.Add(nullptr, 1, 0, 0, nullptr, 0, 0, 0));
  EXPECT_EQ(0, list.Add(u"", 1, 0, 0, nullptr, 0, 0, 0));
  EXPECT_EQ(1, list.Add(u"a", 1, 0, 0, u"c", 0, 0, 0));
  EXPECT_EQ(0, list.GetCursor()) << "the first candidate takes the cursor";
  EXPECT_EQ(0, list.Add(u"a", 1, 0, 0, u"c", 0, 0, 0)) << "an equal candidate";
  EXPECT_EQ(1, list.Add(u"a", 2, 0, 0, u"c", 0, 0, 0)) << "other type bits";
  EXPECT_EQ(1, list.Add(u"a", 1, 0, 0, nullptr, 0, 0, 0)) << "no comment";
  EXPECT_EQ(1, list.Add(u"a", 1, 0, 0, u"c", 0, 0, 1)) << "forced";
  EXPECT_EQ(4, list.GetDataNum());
}

TEST(BywayCandidateMgr, CursorWrapsAndMayRestOnNoSelection) {
  CBywayCandidateMgr list;
  EXPECT_EQ(0, list.CursorNext()) << "empty list";
  list.Add(u"a", 1, 0, 0, nullptr, 0, 0, 0);
  list.Add(u"b", 1, 0, 0, nullptr, 0, 0, 0);
  list.CursorNext();
  EXPECT_EQ(1, list.GetCursor());
  list.CursorNext();
  EXPECT_EQ(0, list.GetCursor()) << "past the last entry";
  list.CursorPrev();
  EXPECT_EQ(1, list.GetCursor()) << "before the first entry";
  list.m_wNoSelection = 1;
  list.CursorNext();
  EXPECT_EQ(-1, list.GetCursor());
  list.CursorPrev();
  EXPECT_EQ(1, list.GetCursor());
  EXPECT_EQ(0, list.SetCursorPos(2));
  EXPECT_EQ(1, list.SetCursorPos(-1));
  EXPECT_EQ(nullptr, list.GetBywayCandidateStr(-1));
}

TEST(BywayCandidateMgr, CopiesOwnTheirTexts) {
  CBywayCandidateMgr list;
  list.Add(u"語", BYWAY_DOUONGO, 3, 9, u"説明", 1, 2, 0);
  CBywayCandidateStr copy;
  ASSERT_EQ(1, list.GetBywayCandidateStr(0, &copy));
  list.Reset();
  EXPECT_EQ(0, list.GetDataNum());
  EXPECT_EQ(std::u16string(u"語"), std::u16string(copy.m_pText));
  EXPECT_EQ(std::u16string(u"説明"), std::u16string(copy.m_pComment));
  EXPECT_EQ(9u, copy.m_dwPosition);
  EXPECT_EQ(0, list.GetBywayCandidateStr(0, &copy));
  EXPECT_EQ(1, list.IsInType(0) + 1) << "no candidates, no types";
}

}  // namespace
