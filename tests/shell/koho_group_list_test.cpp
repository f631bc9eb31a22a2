/*
 * Checks how a group list takes, hands out and copies its groups: entries without a heading are
 * refused, a bad index leaves the caller's pointer alone, and copies own their headings.
 */
#include "ce/koho_group_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KohoGroupList, AddsGroupsWithHeadingsOnly) {
  CKohoGroupList list;
  EXPECT_EQ(0, list.Add(nullptr, 1));
  EXPECT_EQ(0, list.Add(u"", 1));
  EXPECT_EQ(1, list.Add(u"動物", 0));
  EXPECT_EQ(1, list.Add(u"植物", 12));
  ASSERT_EQ(2, list.GetDataNum());
  CKohoGroup* group = nullptr;
  ASSERT_EQ(1, list.GetData(1, &group));
  EXPECT_EQ(std::u16string(u"植物"), std::u16string(group->m_pHeading));
  EXPECT_EQ(12u, group->m_dwFirst);
  CKohoGroup* untouched = group;
  EXPECT_EQ(0, list.GetData(2, &group)) << "an index equal to the count";
  EXPECT_EQ(0, list.GetData(-1, &group));
  EXPECT_EQ(untouched, group);
  list.Clear();
  EXPECT_EQ(0, list.GetDataNum());
}

TEST(KohoGroupList, CopiesAreDeep) {
  CKohoGroupList source;
  source.Add(u"a", 0);
  source.Add(u"b", 4);
  CKohoGroupList copy(source);
  // Clearing the source first shows that the copy has headings of its own; a shared pointer would
  // dangle in the checks below.
  source.Clear();
  ASSERT_EQ(2, copy.GetDataNum());
  CKohoGroup* group = nullptr;
  ASSERT_EQ(1, copy.GetData(1, &group));
  EXPECT_EQ(std::u16string(u"b"), std::u16string(group->m_pHeading));
  EXPECT_EQ(4u, group->m_dwFirst);
}

TEST(KohoGroupList, AGroupWithoutHeadingCopiesEmpty) {
  CKohoGroup noHeading(u"", 5);
  EXPECT_EQ(nullptr, noHeading.m_pHeading);
  EXPECT_EQ(5u, noHeading.m_dwFirst);
  CKohoGroup target(u"t", 3);
  // A source without a heading copies as an empty group, so its m_dwFirst of 5 arrives as 0, and
  // the target's old heading goes.
  target = noHeading;
  EXPECT_EQ(nullptr, target.m_pHeading);
  EXPECT_EQ(0u, target.m_dwFirst);
  CKohoGroup withHeading(u"h", 8);
  target = withHeading;
  EXPECT_EQ(std::u16string(u"h"), std::u16string(target.m_pHeading));
  EXPECT_EQ(8u, target.m_dwFirst);
}

}  // namespace
