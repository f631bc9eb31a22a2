// The phrase and category stores of a text-palette collection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/tp_category.h"
#include "ui/tp_text.h"

namespace {

// Exercises the phrase store and the category store on their own, with no file or window. The
// phrase half adds, deletes, renumbers and copies entries, with the order read back by index. The
// category half covers names, identifiers and positions, then the member lists. A category lists
// phrases by bare identifier and the two stores are never joined here, so a test can list phrase 5
// without having made it.
std::vector<DWORD> Ids(CTPText& texts) {
  std::vector<DWORD> ids;
  for (int i = 0; i < texts.GetDataNum(); ++i) ids.push_back(texts.GetDataFromIndex(i)->id);
  return ids;
}

std::vector<int> Members(const tag_CATEGORY_DATA* record) {
  return std::vector<int>(record->members, record->members + CTPCategory::kMembers);
}

TEST(TpTextTest, PhrasesAndTheirIdentifiers) {
  CTPText texts;
  int index = 0;
  for (DWORD id : {3u, 7u, 9u}) ASSERT_EQ(index++, texts.AppendTextData(u"x", id, 0));
  EXPECT_EQ(1, texts.DeleteTextData(7));
  EXPECT_EQ((std::vector<DWORD>{3, 9}), Ids(texts));
  // The lowest free identifier is given, not the highest plus one: with 3 and 9 held, 1 comes
  // back.
  EXPECT_EQ(1u, texts.GetNewDataID());
  EXPECT_EQ(0, texts.DeleteTextData(7));
  // Texts of 1,000 units are taken, longer ones not.
  EXPECT_EQ(2, texts.AppendTextData(std::u16string(1000, u'a').c_str(), 4, 0));
  EXPECT_EQ(-1, texts.AppendTextData(std::u16string(1001, u'a').c_str(), 5, 0));
  EXPECT_EQ(-1, texts.AppendTextData(nullptr, 5, 0));
  // Updates by flag.
  ASSERT_EQ(1, texts.UpdateTextData(3, u"new", 30, 77, 1 | 4));
  // Flags 1 and 4 take the text and the value. The identifier argument 30 is passed but not
  // applied, so the phrase still answers to 3.
  EXPECT_EQ(u"new", std::u16string(*texts.GetData(3)));
  EXPECT_EQ(77u, texts.GetDataFromIndex(0)->value);
  // Flag 2 alone changes the identifier; the empty text and the 0 beside it are ignored.
  ASSERT_EQ(1, texts.UpdateTextData(3, u"", 30, 0, 2));
  EXPECT_EQ(nullptr, texts.GetData(3));
  EXPECT_EQ(u"new", std::u16string(*texts.GetData(30)));
  EXPECT_EQ(0, texts.UpdateTextData(99, u"x", 1, 0, 1));
  // A copy owns its texts.
  CTPText copy;
  copy = texts;
  texts.InitData();
  EXPECT_EQ(0, texts.GetDataNum());
  // Renumbering kept the phrase's place, so 30 stands first where 3 was.
  EXPECT_EQ((std::vector<DWORD>{30, 9, 4}), Ids(copy));
  // 200 phrases at most; identifiers stop at 254.
  CTPText full;
  for (int i = 0; i < CTPText::kEntries; ++i) ASSERT_EQ(i, full.AppendTextData(u"p", full.GetNewDataID(), 0));
  // 250 is unused and within range, so the refusal comes from the count.
  EXPECT_EQ(-1, full.AppendTextData(u"p", 250, 0));
  EXPECT_EQ(201u, full.GetNewDataID());
}

TEST(TpCategoryTest, NamesIdentifiersAndDeleting) {
  CTPCategory categories;
  categories.InitDefMk();
  ASSERT_EQ(1, categories.GetDataNum());
  EXPECT_EQ(255u, categories.GetData(0)->id);
  int reason = 0;
  EXPECT_EQ(0, categories.CheckString(u"ユーザー定義", &reason));
  EXPECT_EQ(CTPCategory::kNameInUse, reason);
  EXPECT_EQ(-1, categories.AppendCategoryData(u"ユーザー定義", 0xFFFFFFFFu, nullptr));
  EXPECT_EQ(0, categories.CheckString(std::u16string(31, u'n').c_str(), &reason));
  EXPECT_EQ(CTPCategory::kNameTooLong, reason);
  EXPECT_EQ(1, categories.CheckString(std::u16string(30, u'n').c_str(), &reason));
  ASSERT_EQ(1, categories.AppendCategoryData(u"挨拶", 0xFFFFFFFFu, nullptr));
  // The identifier 0xFFFFFFFF asks the store to pick one, here 1.
  EXPECT_EQ(1u, categories.GetData(1)->id);
  EXPECT_EQ(-1, categories.AppendCategoryData(u"other", 1, nullptr)) << "identifier in use";
  EXPECT_EQ(-1, categories.AppendCategoryData(u"other", 0, nullptr));
  ASSERT_EQ(2, categories.AppendCategoryData(u"住所", 0xFFFFFFFFu, nullptr));
  // Deleting: the default category never, one with phrases not, an empty
  // one moves the later ones down.
  EXPECT_EQ(-2, categories.DeleteCategory(0));
  // Takes a category identifier, while DeleteCategory and GetData take a position; the two agree
  // here because the default category, 255, sits at position 0.
  ASSERT_EQ(1, categories.SetTextMember(1, 5));
  EXPECT_EQ(-1, categories.DeleteCategory(1));
  EXPECT_EQ(3, categories.GetDataNum());
  EXPECT_EQ(-3, categories.DeleteCategory(3));
  EXPECT_EQ(0, categories.DeleteCategory(2));
  EXPECT_EQ(2, categories.GetDataNum());
  EXPECT_EQ(0, categories.UpdateCategoryText(1, u"ユーザー定義"));
  EXPECT_EQ(1, categories.UpdateCategoryText(1, u"季節"));
  EXPECT_EQ(1, categories.MoveCategoryData(0, 1));
  EXPECT_EQ(u"季節", std::u16string(categories.GetData(0)->name));
  EXPECT_EQ(0, categories.MoveCategoryData(0, 2));
}

TEST(TpCategoryTest, MemberLists) {
  CTPCategory categories;
  ASSERT_EQ(0, categories.AppendCategoryData(u"a", 1, nullptr));
  ASSERT_EQ(1, categories.AppendCategoryData(u"b", 2, nullptr));
  for (DWORD id : {5u, 6u, 7u, 8u}) ASSERT_EQ(1, categories.SetTextMember(1, id));
  tag_CATEGORY_DATA* a = categories.GetData(0);
  // Positions in the list, not phrase identifiers: of 5, 6, 7, 8 they remove 5 and 7, the rest
  // close up and freed places become 0xFF.
  const int positions[] = {0, 2};
  EXPECT_EQ(1, CTPCategory::DeleteTextInCategory(a, positions, 2));
  std::vector<int> expected(CTPCategory::kMembers, 0xFF);
  expected[0] = 6;
  expected[1] = 8;
  EXPECT_EQ(expected, Members(a));
  const int empty[] = {5};
  EXPECT_EQ(0, CTPCategory::DeleteTextInCategory(a, empty, 1)) << "nothing there";
  EXPECT_EQ(1, CTPCategory::GetTextIndexInCategory(a, 8));
  EXPECT_EQ(-1, CTPCategory::GetTextIndexInCategory(a, 5));
  EXPECT_EQ(1, CTPCategory::MoveTextDataInCategory(a, 0, 1));
  EXPECT_EQ(0, CTPCategory::MoveTextDataInCategory(a, 0, 2));
  // Moving a phrase to another category.
  tag_CATEGORY_DATA* b = categories.GetData(1);
  // The target comes first, then the source.
  EXPECT_EQ(1, categories.MoveTextToCategory(b, a, 6));
  EXPECT_EQ(1, categories.GetTextMemNum(0));
  EXPECT_EQ(1, categories.GetTextMemNum(1));
  EXPECT_EQ(0, categories.MoveTextToCategory(b, a, 6)) << "no longer in a";
  // A full list takes nothing more.
  for (int i = 1; i < CTPCategory::kMembers; ++i) ASSERT_EQ(1, categories.SetTextMember(2, 100 + static_cast<DWORD>(i)));
  // The moved phrase 6 already held one place, hence the loop from 1.
  EXPECT_EQ(CTPCategory::kMembers, categories.GetTextMemNum(1));
  EXPECT_EQ(0, categories.SetTextMember(2, 9));
  EXPECT_EQ(0, categories.SetTextMember(3, 9)) << "no such category";
  // 8 is still in a, so it is the full target that refuses.
  EXPECT_EQ(0, categories.MoveTextToCategory(b, a, 8));
  EXPECT_EQ(-1, categories.GetTextMemNum(20));
}

}  // namespace
