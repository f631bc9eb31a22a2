// A text-palette collection: loading with and without files, the built-in
// fixed tags, merging and splitting the tag stores, expanding phrases,
// editing, saving and the backups.
#include "ui/tp_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/clipboard.h"
#include "platform/windows.h"
#include "data_header_fixture.h"
#include "support/host_fixture.h"
#include "support/test_files.h"
#include "ui/tp_data_file.h"

namespace {

// Two passes over the same phrase: a null buffer only counts the units, and the second call fills
// a buffer of that size plus a terminator. Both must return the same number, or the buffer would
// not fit.
std::u16string Expand(CTPData& data, const std::u16string& phrase) {
  const int n = data.TextDataExpand(nullptr, phrase.c_str());
  std::vector<WCHAR> out(static_cast<size_t>(n) + 1);
  EXPECT_EQ(n, data.TextDataExpand(out.data(), phrase.c_str()));
  return out.data();
}

class TpDataTest : public quibtest::HostedTest {
 protected:
  void SetUp() override { ASSERT_EQ(1, data_.SetUserFolder(dir_.path().c_str())); }
  // Declared before data_, so it is destroyed after it and the folder is there for as long as the
  // collection lives.
  quibtest::TempDir dir_;
  CTPData data_{mng()};
};

TEST_F(TpDataTest, WithoutFilesTheBuiltInFixedTags) {
  // The result is 0 because no file was read, but the collection is usable: it holds nine built-in
  // tags with ids 0x101 to 0x109.
  EXPECT_EQ(0, data_.LoadData());
  CTagData& tags = data_.GetTagDataObj();
  ASSERT_EQ(9, tags.GetDataNum());
  for (int i = 0; i < 9; ++i) EXPECT_EQ(0x101u + static_cast<DWORD>(i), tags.GetData(i)->id);
  WCHAR out[CTagData::kClipboardMax + 1];
  tags.GetFormatStr(0x101, out, 0);
  EXPECT_EQ(u"『名前』", std::u16string(out));
  EXPECT_EQ(0, data_.GetFixedTagFlag());
  EXPECT_EQ(0, data_.GetCategoryDataNum());
  // A folder whose paths do not fit is refused.
  EXPECT_EQ(0, data_.SetUserFolder(std::string(250, 'f').c_str()));
  EXPECT_EQ(0, data_.SetUserFolder(nullptr));
  // A refused folder leaves the paths set earlier in force.
  EXPECT_EQ(dir_.File("quibtp.tpu"), data_.GetUserFilePath());
}

TEST_F(TpDataTest, ExpandingPhrases) {
  data_.LoadData();
  // The clipboard tag before and after a fetch.
  const std::u16string clip = {u'A', 0x1F, 0x0401, u'B'};
  // 0x1F marks a tag and the next unit is its id, here 0x0401. Until clipboard text has been
  // fetched the tag expands to a bracketed label.
  EXPECT_EQ(u"A（クリップボード）B", Expand(data_, clip));
  ASSERT_EQ(1, SetDataToClipboard(nullptr, u"XY"));
  // The expansion takes the clipboard text from the tag store, which this call fills.
  data_.GetTagDataObj().GetClipboardString();
  EXPECT_EQ(u"AXYB", Expand(data_, clip));
  // A tag of no kind gives nothing; adjusting turns it into two spaces.
  std::u16string unknown = {0x1F, 0x0099};
  EXPECT_EQ(u"", Expand(data_, unknown));
  // Works in place and keeps the length, so the two units of the tag become two spaces.
  data_.AdjustTextDataLine(&unknown[0]);
  EXPECT_EQ(u"  ", unknown);
  // The last 0x1F has no id after it. Adjusting leaves it alone, and the expansion gives nothing
  // for it.
  std::u16string known = {0x1F, 0x0101, 0x1F};
  data_.AdjustTextDataLine(&known[0]);
  EXPECT_EQ((std::u16string{0x1F, 0x0101, 0x1F}), known) << "a valid tag and a mark at the end stay";
  EXPECT_EQ(u"『名前』", Expand(data_, known));
  data_.SetCompStr(u"今日");
  // Tag 0x0400 gives the text last set with SetCompStr.
  EXPECT_EQ(u"[今日]", Expand(data_, {u'[', 0x1F, 0x0400, u']'}));
  // An expansion stops after the step that passes 1,999 units.
  const std::u16string many(2500, u'x');
  // Each x adds one unit, so the step that makes 2000 is the last and the other 500 are dropped.
  // The counting pass stops at the same place as the filling one.
  EXPECT_EQ(2000, data_.TextDataExpand(nullptr, many.c_str()));
  EXPECT_EQ(-1, data_.TextDataExpand(nullptr, nullptr));
}

TEST_F(TpDataTest, ExpandingIntoABoundedBuffer) {
  CTagData tags;
  const std::u16string text(600, u'c');
  ASSERT_EQ(1, SetDataToClipboard(nullptr, text.c_str()));
  tags.GetClipboardString();
  // n = 4: at most 12 units, whatever the clipboard holds.
  const std::u16string phrase = {u'a', 0x1F, 0x0401, u'b'};
  // Three units for each of the n = 4 asked for, plus the terminator.
  WCHAR out[13];
  DWORD attributes[12];
  const int n = CTPData::TextDataExpandEx(out, phrase.c_str(), tags, attributes, 4);
  // The 'a' takes one unit and the clipboard text the other 11 of its 600, so nothing is left for
  // the 'b'.
  ASSERT_EQ(12, n);
  EXPECT_EQ(u"a" + std::u16string(11, u'c'), std::u16string(out));
  EXPECT_EQ(0u, attributes[0]);
  // The attributes run parallel to the output: each unit carries the id of the tag it came from,
  // or 0 for plain text.
  EXPECT_EQ(0x401u, attributes[11]);
  EXPECT_EQ(2, CTPData::TextDataExpandEx(nullptr, u"ab", tags, nullptr, 4));
}

TEST_F(TpDataTest, EditingPhrasesAndCategories) {
  data_.InitDefDataMk();
  tag_CATEGORY_DATA* category = data_.GetCategoryData(0);
  ASSERT_NE(nullptr, category);
  // A category has 20 places. AppendNewText returns 0 on failure, so a phrase that was added has
  // an id other than 0.
  for (int i = 0; i < 20; ++i) ASSERT_NE(0u, data_.AppendNewText(category, u"p", 0));
  EXPECT_EQ(0u, data_.AppendNewText(category, u"p", 0)) << "the category is full";
  // The limit flag stops at 100 phrases in the store.
  CTPCategory& categories = data_.GetCategoryObject();
  // 20 phrases are already there and 4 * 20 more make exactly 100, the most that can be added with
  // the flag at 1.
  for (int c = 0; c < 4; ++c) {
    std::u16string name = u"c";
    name += static_cast<char16_t>(u'0' + c);
    const int at = categories.AppendCategoryData(name.c_str(), 0xFFFFFFFFu, nullptr);
    ASSERT_GE(at, 0);
    for (int i = 0; i < 20; ++i) ASSERT_NE(0u, data_.AppendNewText(categories.GetData(at), u"q", 1));
  }
  const int extra = categories.AppendCategoryData(u"extra", 0xFFFFFFFFu, nullptr);
  // The category is empty, so only the limit on the store can refuse this phrase. With the flag at
  // 0 the same category accepts one, and the store reaches 101.
  EXPECT_EQ(0u, data_.AppendNewText(categories.GetData(extra), u"r", 1));
  EXPECT_NE(0u, data_.AppendNewText(categories.GetData(extra), u"r", 0));
  EXPECT_EQ(101, data_.GetTextObject().GetDataNum());
  // Deleting: a position without a phrase changes nothing.
  category = data_.GetCategoryData(0);
  // Position 0 holds a phrase and 5 is emptied by hand. The call must check every position before
  // it deletes, since a refusal may not leave the first phrase gone.
  const int withEmpty[] = {0, 5};
  category->members[5] = CTPCategory::kEmpty;
  EXPECT_EQ(0, data_.DeleteText(category, withEmpty, 2));
  EXPECT_EQ(101, data_.GetTextObject().GetDataNum());
  // The first and the last place of the category: 101 - 2 = 99.
  const int two[] = {0, 19};
  EXPECT_EQ(1, data_.DeleteText(category, two, 2));
  EXPECT_EQ(99, data_.GetTextObject().GetDataNum());
}

TEST_F(TpDataTest, MergingAndSplittingTheTags) {
  // 20 user tags in the user file, 20 fixed tags in the fixed-tag file.
  CTPData maker(mng());
  maker.SetUserFolder(dir_.path().c_str());
  // Position -1 adds a tag. The ids run from 0x181 to 0x194.
  for (int i = 0; i < 20; ++i) {
    maker.GetTagDataObj().SetDataMem(-1, (u"u" + std::u16string(1, static_cast<char16_t>(u'a' + i))).c_str(), u"U",
                                     0x181 + static_cast<DWORD>(i), 0);
  }
  maker.GetTagDataObj().SetCompDetailData(0x0208);
  // Splits the one tag store into fixed and user tags, which has to happen after the tags and the
  // detail value are set and before the user file is made.
  maker.DevisionTagData();
  ASSERT_EQ(1, maker.MakeNewUserData(maker.GetUserFilePath(), quibtest::UsableHeader("TPU")));
  CFixedTagFile fixed(mng());
  fixed.SetDataFilePath(maker.GetFixedFilePath());
  fixed.Header() = quibtest::UsableHeader("TPF");
  // MakeNewHeader writes the header alone; the save after it adds the rest, so that the next
  // object can load the file.
  ASSERT_EQ(1, fixed.MakeNewHeader());
  ASSERT_EQ(1, fixed.Save()) << "an empty fixed-tag file";
  // The fixed tags into the file through a save with the flag set.
  CFixedTagFile filled(mng());
  filled.SetDataFilePath(maker.GetFixedFilePath());
  ASSERT_EQ(1, filled.Load());
  // All 20 share one name and differ only in their ids, 0x110 to 0x123.
  for (int i = 0; i < 20; ++i) filled.Tags().SetDataMem(-1, u"f", u"F", 0x110 + static_cast<DWORD>(i), 0);
  filled.SetFlag(1);
  ASSERT_EQ(1, filled.Save());

  ASSERT_EQ(1, data_.LoadData());
  EXPECT_EQ(1, data_.GetFixedTagFlag());
  CTagData& merged = data_.GetTagDataObj();
  // 20 + 20, with the fixed tags in front: positions 0 to 19 are fixed and 20 is the first user
  // tag.
  ASSERT_EQ(40, merged.GetDataNum());
  EXPECT_EQ(1, merged.IsFixedTag(19));
  EXPECT_EQ(0, merged.IsFixedTag(20));
  EXPECT_EQ(0x0208u, merged.GetCompDetailData());
  // A change saved and loaded again.
  ASSERT_EQ(1, merged.ChangeData(20, u"changed", u"C", 0));
  data_.SaveData();
  CTPData again(mng());
  again.SetUserFolder(dir_.path().c_str());
  ASSERT_EQ(1, again.LoadData());
  // Still 40: saving splits the merged store again and puts each tag back into its own file.
  // Without that the next load would count some of them twice or lose them.
  ASSERT_EQ(40, again.GetTagDataObj().GetDataNum());
  EXPECT_EQ(u"changed", std::u16string(again.GetTagDataObj().GetData(20)->name));
}

TEST_F(TpDataTest, Backups) {
  CTPData maker(mng());
  maker.SetUserFolder(dir_.path().c_str());
  maker.InitDefDataMk();
  maker.AppendNewText(maker.GetCategoryData(0), u"old", 0);
  ASSERT_EQ(1, maker.MakeNewUserData(maker.GetUserFilePath(), quibtest::UsableHeader("TPU")));
  const auto before = quibtest::ReadBytes(maker.GetUserFilePath());
  ASSERT_EQ(1, data_.LoadData());
  // The backup is taken from the file before the edit, so its bytes must equal the ones read
  // above.
  data_.MakeBackupData();
  const std::string backup = dir_.File("quibtpu.t$$");
  EXPECT_EQ(before, quibtest::ReadBytes(backup));
  data_.AppendNewText(data_.GetCategoryData(0), u"new", 0);
  data_.SaveData();
  // Shows that the save really changed the file, so that the restore has something to undo.
  EXPECT_NE(before, quibtest::ReadBytes(maker.GetUserFilePath()));
  data_.RestoreBackupData();
  EXPECT_EQ(before, quibtest::ReadBytes(maker.GetUserFilePath()));
  data_.DeleteBackupData();
  EXPECT_TRUE(quibtest::ReadBytes(backup).empty());
}

}  // namespace
