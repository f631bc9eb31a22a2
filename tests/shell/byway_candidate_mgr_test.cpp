#include "ce/byway_candidate_mgr.h"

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

namespace {

CBywayCandidateMgr ThreeEntries(WORD noSelection) {
  CBywayCandidateMgr list;
  list.m_wNoSelection = noSelection;
  for (const char16_t* text : {u"a", u"b", u"c"}) list.Add(text, 1, 0, 0, nullptr, 0, 0, 0);
  return list;
}

TEST(BywayCandidateMgr, CursorMovesOverThreeEntries) {
  struct Case {
    const char* name;
    WORD noSelection;
    int from;
    bool next;
    int expected;
  };
  const Case cases[] = {
      {"next past the last wraps to the first", 0, 2, true, 0},
      {"previous before the first wraps to the last", 0, 0, false, 2},
      {"next past the last rests on no selection", 1, 2, true, -1},
      {"previous before the first rests on no selection", 1, 0, false, -1},
      {"next from no selection takes the first", 1, -1, true, 0},
      {"previous from no selection takes the last", 1, -1, false, 2},
      {"next in the middle", 1, 0, true, 1},
  };
  for (const Case& c : cases) {
    CBywayCandidateMgr list = ThreeEntries(c.noSelection);
    EXPECT_EQ(c.noSelection ? -1 : 0, list.GetCursor()) << c.name << ": the first entry's cursor";
    ASSERT_EQ(1, list.SetCursorPos(c.from)) << c.name;
    EXPECT_EQ(1, c.next ? list.CursorNext() : list.CursorPrev()) << c.name;
    EXPECT_EQ(c.expected, list.GetCursor()) << c.name;
  }
}

TEST(BywayCandidateMgr, TypeBitsCompareAsWholeWords) {
  CBywayCandidateMgr list;
  EXPECT_EQ(1, list.Add(u"明日", BYWAY_PREDICT, 0, 0, nullptr, 0, 0, 0));
  EXPECT_EQ(1, list.Add(u"明日", BYWAY_PREDICT | BYWAY_DATE, 0, 0, nullptr, 0, 0, 0))
      << "128 against 384 is another entry";
  EXPECT_EQ(0, list.isAdded(u"明日", BYWAY_PREDICT, 0, 0, u"", 0, 0))
      << "a comment passed empty never matches an entry without one";
  EXPECT_EQ(1, list.isAdded(u"明日", BYWAY_PREDICT, 0, 0, nullptr, 0, 0));
  EXPECT_EQ(1, list.IsInType(BYWAY_DATE));
  EXPECT_EQ(0, list.IsInType(0));
  EXPECT_EQ(0, list.IsInType(BYWAY_DOUONGO));
}

TEST(BywayCandidateMgr, EntriesStoreEmptyCommentsAsNoneAndCutLongTexts) {
  CBywayCandidateStr withEmptyComment(u"語", 1, 0, 0, u"", 0, 0);
  EXPECT_EQ(nullptr, withEmptyComment.m_pComment);
  CBywayCandidateStr empty(u"", 1, 2, 3, u"c", 4, 5);
  EXPECT_EQ(nullptr, empty.m_pText);
  EXPECT_EQ(0u, empty.m_dwType);
  EXPECT_EQ(0u, empty.m_dwPosition);

  const std::u16string longText(40000, u'x');
  CBywayCandidateStr cut(longText.c_str(), 1, 0, 0, nullptr, 0, 0);
  EXPECT_EQ(std::u16string(32767, u'x'), std::u16string(cut.m_pText))
      << "a text past 32,767 units is cut there";
}

void FillSetInfo(CDicSetInfo& info) {
  info.nSetNo = 3;
  info.pMainDic = new CDicInfo{"ｱ", u"亜", 7, 2, 1};
  info.DicList.push_back(new CDicInfo{"ｲ", u"以", 8, 5, 0});
  info.DicList.push_back(new CDicInfo{"ｳ", u"宇", 9, 6, 1});
  info.nHitTotal = 11;
  info.fNonAbbrev = 1;
  info.nEndValue = 255;
}

TEST(BywayCandidateMgr, ResetKeepsTheSetInformationAndClearingKeepsTheNonAbbreviationFlag) {
  CBywayCandidateMgr list;
  FillSetInfo(list.m_DicSetInfo);
  list.Add(u"a", 1, 0, 0, nullptr, 0, 0, 0);
  list.m_wNoSelection = 1;
  list.Reset();
  EXPECT_EQ(0, list.GetDataNum());
  EXPECT_EQ(-1, list.GetCursor());
  EXPECT_EQ(0, list.m_wNoSelection);
  EXPECT_EQ(3, list.m_DicSetInfo.nSetNo);
  EXPECT_EQ(2u, list.m_DicSetInfo.DicList.size());

  list.m_DicSetInfo.Clear();
  EXPECT_EQ(-1, list.m_DicSetInfo.nSetNo);
  EXPECT_EQ(nullptr, list.m_DicSetInfo.pMainDic);
  EXPECT_TRUE(list.m_DicSetInfo.DicList.empty());
  EXPECT_EQ(0, list.m_DicSetInfo.nHitTotal);
  EXPECT_EQ(-1, list.m_DicSetInfo.nEndValue);
  EXPECT_EQ(1, list.m_DicSetInfo.fNonAbbrev);
}

TEST(BywayCandidateMgr, ACopyIsDeepAndIndependent) {
  CBywayCandidateMgr source;
  source.Add(u"a", 1, 0, 0, u"c", 0, 0, 0);
  source.Add(u"a", 1, 0, 0, u"c", 0, 0, 1);
  source.Add(u"b", BYWAY_DOUONGO, 2, 5, nullptr, -1, 7, 0);
  source.m_wNoSelection = 1;
  source.SetCursorPos(-1);
  FillSetInfo(source.m_DicSetInfo);

  CBywayCandidateMgr copy;
  copy.Add(u"old", 1, 0, 0, nullptr, 0, 0, 0);
  copy = source;
  ASSERT_EQ(3, copy.GetDataNum()) << "duplicates are kept";
  EXPECT_EQ(-1, copy.GetCursor());
  EXPECT_EQ(1, copy.m_wNoSelection);
  EXPECT_EQ(std::u16string(u"b"), std::u16string(copy.GetBywayCandidateStr(2)->m_pText));
  EXPECT_EQ(5u, copy.GetBywayCandidateStr(2)->m_dwPosition);
  EXPECT_EQ(-1, copy.GetBywayCandidateStr(2)->m_nValue1);
  const CDicSetInfo& info = copy.m_DicSetInfo;
  ASSERT_NE(nullptr, info.pMainDic);
  EXPECT_NE(source.m_DicSetInfo.pMainDic, info.pMainDic);
  EXPECT_EQ(u"亜", info.pMainDic->Hyoki);
  ASSERT_EQ(2u, info.DicList.size());
  EXPECT_EQ("ｳ", info.DicList[1]->Yomi);
  EXPECT_EQ(6, info.DicList[1]->HitCnt);
  EXPECT_EQ(1, info.DicList[1]->DicNo);
  EXPECT_EQ(3, info.nSetNo);
  EXPECT_EQ(11, info.nHitTotal);
  EXPECT_EQ(1, info.fNonAbbrev);
  EXPECT_EQ(255, info.nEndValue);

  copy.Reset();
  copy.m_DicSetInfo.Clear();
  copy.m_DicSetInfo.fNonAbbrev = 0;
  EXPECT_EQ(3, source.GetDataNum());
  EXPECT_EQ(std::u16string(u"c"), std::u16string(source.GetBywayCandidateStr(0)->m_pComment));
  EXPECT_EQ(2u, source.m_DicSetInfo.DicList.size());
  EXPECT_EQ(1, source.m_DicSetInfo.fNonAbbrev);

  const CBywayCandidateMgr& self = source;
  source = self;
  EXPECT_EQ(3, source.GetDataNum()) << "a list assigned to itself";
}

}  // namespace
