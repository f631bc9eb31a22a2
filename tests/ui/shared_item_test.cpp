/*
 * Stores and fetches shared items by id through SetSharedData and GetSharedData, and checks where
 * the values land in two zero-filled blocks. The fixture owns the blocks and points lpShared and
 * lpShared_Common at them, so the tests can also read and write the same memory directly, by named
 * field or byte offset. Both calls answer 1 for success and 0 for a refusal, except that the
 * usage-example store answers 0 even though it writes its data.
 */
#include "shell/shared_item.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/core/system_query.h"

namespace {

// Points the process globals at zero-filled blocks for one test.
class SharedBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    shared_ = std::make_unique<tag_SharedData>();
    common_ = std::make_unique<tag_Shared_CommonData>();
    // Some tests expect 0 at raw offsets where nothing was stored, such as the changed mark at
    // 26848, so the whole block is cleared, whether or not a named member covers the byte.
    std::memset(shared_.get(), 0, sizeof(tag_SharedData));
    std::memset(common_.get(), 0, sizeof(tag_Shared_CommonData));
    lpShared = shared_.get();
    lpShared_Common = common_.get();
  }
  void TearDown() override {
    // The globals are cleared while the fixture still owns the blocks; its members are freed
    // later, and a global left set would then dangle.
    lpShared = nullptr;
    lpShared_Common = nullptr;
    g_bPaletteShow = 0;
  }
  // The offset counts bytes, not ints: the fourth int of a group at 27488 is read at 27488 + 12 =
  // 27500.
  int CommonInt(size_t offset) { return SharedField<INT>(common_.get(), offset); }

  std::unique_ptr<tag_SharedData> shared_;
  std::unique_ptr<tag_Shared_CommonData> common_;
};

TEST_F(SharedBlocks, ProfileItemStoresPaletteShownAsZeroOrOne) {
  QBSD_ProfileItem item = {};
  item.nKeyboardType = 7;
  item.dwHistorySaveMode = 3;
  item.nPaletteShow = 5;
  for (int i = 0; i < 6; ++i) item.nSetting[i] = 100 + i;
  ASSERT_EQ(1, SetSharedData(QBSD_PROFILE, &item, 0));
  EXPECT_EQ(1, shared_->nPaletteShow) << "a palette-shown value of 5 is stored as 1";
  EXPECT_EQ(7, shared_->nKeyboardType);
  EXPECT_EQ(3u, shared_->dwHistorySaveMode);
  EXPECT_EQ(100, shared_->nPalette1644);
  EXPECT_EQ(103, shared_->nTxiLibMode);
  EXPECT_EQ(105, shared_->nPalette1768);

  // The stored 1 is replaced by -1 while the process's own flag is 1, so the 1 read back must come
  // from that flag.
  shared_->nPaletteShow = -1;
  g_bPaletteShow = 1;
  QBSD_ProfileItem back = {};
  ASSERT_EQ(1, GetSharedData(QBSD_PROFILE, &back, 0));
  EXPECT_EQ(1, back.nPaletteShow) << "-1 reads the process's own palette state";
  EXPECT_EQ(104, back.nSetting[4]);
}

TEST_F(SharedBlocks, DictionarySetIndexRunsFromZeroToNine) {
  std::memcpy(shared_->DicSet[9].szUserDic, "/u/tenth.dic", 13);
  shared_->DicSet[9].nLast = 42;
  tag_SharedDicSet set;
  EXPECT_EQ(0, GetSharedData(QBSD_DICSET, &set, 10)) << "index 10 is past the ten sets";
  ASSERT_EQ(1, GetSharedData(QBSD_DICSET, &set, 9));
  EXPECT_STREQ("/u/tenth.dic", set.szUserDic);
  EXPECT_EQ(42, set.nLast);
  EXPECT_EQ(0, SetSharedData(QBSD_DICSET, &set, 9)) << "dictionary sets are read only";
}

TEST_F(SharedBlocks, SoftKeyboardMarksChangedOnlyWhenSomethingDiffers) {
  // Left uninitialised because the fetch fills it; the store that follows then hands back what the
  // block already holds.
  QBSD_SoftKbdItem item;
  ASSERT_EQ(1, GetSharedData(QBSD_SOFTKBD, &item, 0));
  ASSERT_EQ(1, SetSharedData(QBSD_SOFTKBD, &item, 0));
  EXPECT_EQ(0, CommonInt(26848)) << "storing the same state changes nothing";
  item.nWord = 3;
  item.Next[35] = 9;
  ASSERT_EQ(1, SetSharedData(QBSD_SOFTKBD, &item, 0));
  EXPECT_EQ(1, CommonInt(26848));
  EXPECT_EQ(3, CommonInt(26844));
  EXPECT_EQ(9, reinterpret_cast<BYTE*>(common_.get())[26752 + 48 + 35]);
}

TEST_F(SharedBlocks, UsageExampleStoreMarksGrowthAndReportsZero) {
  struct Case {
    const char* what;
    INT after[4];
    int changed;
  };
  const Case cases[] = {
      {"same words", {10, 20, 30, 40}, 0},
      {"first word differs", {11, 20, 30, 40}, 1},
      {"third word grows", {10, 20, 31, 40}, 1},
      {"fourth word shrinks", {10, 20, 30, 39}, 0},
  };
  for (const Case& c : cases) {
    const INT before[4] = {10, 20, 30, 40};
    std::memcpy(reinterpret_cast<BYTE*>(common_.get()) + 27488, before, sizeof before);
    // The mark is cleared for each case, otherwise the 1 from the growing word could carry over
    // into the shrinking case, which expects 0.
    SetSharedField<INT>(common_.get(), 27504, 0);
    QBSD_YoureiItem item = {};
    std::memcpy(item.nWord, c.after, sizeof item.nWord);
    EXPECT_EQ(0, SetSharedData(QBSD_YOUREI, &item, 0)) << c.what;
    EXPECT_EQ(c.changed, CommonInt(27504)) << c.what;
    EXPECT_EQ(c.after[3], CommonInt(27500)) << c.what;
  }
}

TEST_F(SharedBlocks, ItemsRoundTripThroughTheirPlaces) {
  QBSD_NaviItem navi = {};
  navi.nWord[0] = 1;
  navi.Area3[63] = 0x55;
  navi.nWord37244 = 77;
  ASSERT_EQ(1, SetSharedData(QBSD_NAVI, &navi, 0));
  EXPECT_EQ(1, CommonInt(37232));
  EXPECT_EQ(0x55, reinterpret_cast<BYTE*>(common_.get())[37223]);
  EXPECT_EQ(77, CommonInt(37244));

  QBSD_TegakiItem pad = {};
  std::strcpy(pad.szFont, "Pad Font");
  pad.nWord27456 = 5;
  ASSERT_EQ(1, SetSharedData(QBSD_TEGAKI, &pad, 0));
  EXPECT_STREQ("Pad Font", reinterpret_cast<char*>(common_.get()) + 27416);
  // Nothing set in the item supplies this 1; the store writes it as a mark after the font.
  EXPECT_EQ(1, CommonInt(27452));

  QBSD_DatePaletteItem date = {};
  date.nFormat[0] = 0x0004FFFF;
  ASSERT_EQ(1, SetSharedData(QBSD_DATEPALETTE, &date, 0));
  EXPECT_EQ(0x0004FFFF, CommonInt(43880));
  EXPECT_EQ(1, CommonInt(43896));

  SetSharedField<WORD>(shared_.get(), 3816, 0x1234);
  reinterpret_cast<BYTE*>(shared_.get())[3192] = 8;
  QBSD_OptionItem options;
  ASSERT_EQ(1, GetSharedData(QBSD_OPTIONS, &options, 0));
  EXPECT_EQ(0x1234, options.wOption[4]);
  EXPECT_EQ(8, options.bOption[4]);
  EXPECT_EQ(0, SetSharedData(QBSD_OPTIONS, &options, 0));
}

TEST_F(SharedBlocks, MissingBlocksAndUnknownIdsFail) {
  QBSD_DatePaletteItem date = {};
  EXPECT_EQ(0, GetSharedData(static_cast<QBSHAREDDATAID>(10), &date, 0));
  EXPECT_EQ(0, SetSharedData(static_cast<QBSHAREDDATAID>(10), &date, 0));
  // The blocks go one at a time to show which item needs which: the date item fails now, the
  // profile item not until lpShared is null too.
  lpShared_Common = nullptr;
  EXPECT_EQ(0, GetSharedData(QBSD_DATEPALETTE, &date, 0));
  QBSD_ProfileItem profile;
  EXPECT_EQ(1, GetSharedData(QBSD_PROFILE, &profile, 0)) << "the profile item needs only its block";
  lpShared = nullptr;
  EXPECT_EQ(0, GetSharedData(QBSD_PROFILE, &profile, 0));
}

}  // namespace
